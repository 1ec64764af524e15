#pragma once
// A health-plan operator of the declaration (TB_PS_OPERADORA): key, ANS
// registration, CNPJ and company name.
#include <QtGlobal>

#include "model/Contribuinte.h"
#include "model/RegistroAns.h"
#include "model/qmtDeclaracao.h"

class TqmtPlanoSaude : public TDadoBasico {
public:
    // The operator's taxpayer is a CNPJ of kind 2 with code kind 3.
    explicit TqmtPlanoSaude(IqmtDeclaracao *declaracao);
    // The taxpayer and the registration only (the readers).
    static TqmtPlanoSaude *CreateSimples() { return new TqmtPlanoSaude(); }

    qint32 Id() const { return id_; }
    void SetId(qint32 id) { id_ = id; }
    TRegistroAns *Registro() { return &registro_; }
    TContribuinte *Operadora() { return &operadora_; }
    IqmtDeclaracao *Declaracao() const { return declaracao_; }
    void SetDeclaracao(IqmtDeclaracao *declaracao) { declaracao_ = declaracao; }
    // Key 0, registration emptied, taxpayer cleared.
    void Limpa();

private:
    TqmtPlanoSaude() = default;

    qint32 id_ = 0;
    TRegistroAns registro_;
    TContribuinte operadora_{TCriacaoNi::CreateCnpj};
    IqmtDeclaracao *declaracao_ = nullptr;
};
