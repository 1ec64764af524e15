#pragma once
// A telephone (or fax) number in three parts: area code, number, extension.
// Each part checks itself when typed (SetTexto raises EFoneInvalido) and
// stores whatever comes when loaded (the Atribui... setters report a failure
// to the linked error list, when one is linked).
#include <QString>
#include <QtGlobal>

#include "model/DadoBasico.h"
#include "model/Erros.h"

// What the three parts share: one text and a link to an error list.
class TFoneParte : public TDadoBasico {
public:
    QString GetTexto() const override { return texto_; }
    virtual quint16 Valida(const QString &texto) const = 0;
    virtual void SetErros(TErros *erros) { erros_ = erros; }
    TErros *Erros() const { return erros_; }
    // Empties the text without notifying.
    void Limpa() { texto_.clear(); }

protected:
    // Stores, notifies, and reports a failure to the linked list.
    void Atribui(const QString &texto, bool comArgumento);
    // Checks; on failure empties the part, notifies and raises (no argument).
    void SetTextoEsvaziando(const QString &texto);

    QString texto_;

private:
    TErros *erros_ = nullptr;
};

class TFoneDDD : public TFoneParte {
public:
    // "(" + area code + ")", or empty.
    QString GetTextoExibicao() const override;
    void SetTexto(const QString &texto) override { SetTextoEsvaziando(texto); }
    // 0, or 53 unless the trimmed text is two digits not starting with "0"
    // (or empty with AceitaVazio).
    quint16 Valida(const QString &texto) const override;
    void AtribuiDDD(const QString &texto) { Atribui(texto, false); }
    QString DDD() const { return texto_; }
};

class TFoneNumero : public TFoneParte {
public:
    // The number with a "-" before its last four characters.
    QString GetTextoExibicao() const override;
    void SetTexto(const QString &texto) override { SetTextoEsvaziando(texto); }
    // 239 when it starts with "0"; 0 for 8 or more digits (or empty with
    // AceitaVazio); otherwise 85.
    quint16 Valida(const QString &texto) const override;
    // With AceitaVazio a number of zeros only is stored as empty.
    void AtribuiNumero(const QString &texto);
    QString Numero() const { return texto_; }
};

class TFoneRamal : public TFoneParte {
public:
    // A refused extension raises 87 and keeps the previous one.
    void SetTexto(const QString &texto) override;
    // 0 when every character is a digit (empty included); otherwise 87.
    quint16 Valida(const QString &texto) const override;
    void AtribuiRamal(const QString &texto) { Atribui(texto, true); }
    QString Ramal() const { return texto_; }
};

class TFone {
public:
    TFone() = default;
    TFone(const TFone &) = delete;
    TFone &operator=(const TFone &) = delete;

    TFoneDDD &DDD() { return ddd_; }
    TFoneNumero &Numero() { return numero_; }
    TFoneRamal &Ramal() { return ramal_; }
    const TFoneDDD &DDD() const { return ddd_; }
    const TFoneNumero &Numero() const { return numero_; }
    const TFoneRamal &Ramal() const { return ramal_; }

    void SetErros(TErros *erros);
    TErros *Erros() const { return erros_; }
    // Empties the three parts without notifying.
    void Limpa();
    // Pending error (EFoneInvalido, severity 1) of the area code / the number.
    void VerificaDDD(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto) const;
    void VerificaNumero(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto) const;

private:
    TFoneDDD ddd_;
    TFoneNumero numero_;
    TFoneRamal ramal_;
    TErros *erros_ = nullptr;
};
