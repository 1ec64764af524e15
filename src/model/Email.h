#pragma once
// An e-mail address of at most 50 characters: a local part of words or
// quoted strings, "@", and a domain of at least two labels.
#include <QString>
#include <QtGlobal>

#include "model/DadoBasico.h"
#include "model/Erros.h"

class TEmail : public TDadoBasico {
public:
    // A refused address empties the value, notifies and raises
    // EEmailInvalido(51, text).
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return email_; }
    // Stores, notifies, and reports a failure to the linked list.
    void AtribuiEmail(const QString &texto);
    // Empties without notifying.
    void Limpa() { email_.clear(); }
    // 0 or 51.
    quint16 Valida(const QString &texto) const;
    // An invalid address adds a pending error 51; a valid empty one (with
    // AceitaVazio) a pending warning 52.
    void Verifica(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto) const;

    void SetErros(TErros *erros) { erros_ = erros; }
    TErros *Erros() const { return erros_; }
    QString Email() const { return email_; }

private:
    QString email_;
    TErros *erros_ = nullptr;
};
