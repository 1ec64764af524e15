#pragma once
// The person responsible for the declaration: a CPF and a name, a telephone,
// a fax and an e-mail address.
#include "model/Contribuinte.h"
#include "model/Email.h"
#include "model/Fone.h"

class TResponsavel : public TContribuinte {
public:
    TResponsavel();

    void Limpa() override;
    void SetErros(TErros *erros) override;
    // Pending errors of the whole person, owner and subject its formatted
    // CPF: number (object 15), name (16), phone area code (17) and number
    // (18), both required; fax number (20) and e-mail (21), both optional.
    void Verifica(TErros *erros);

    TFone &Fone() { return fone_; }
    TFone &Fax() { return fax_; }
    TEmail &Email() { return email_; }
    const TFone &Fone() const { return fone_; }
    const TFone &Fax() const { return fax_; }
    const TEmail &Email() const { return email_; }

private:
    TFone fone_;
    TFone fax_;
    TEmail email_;
};
