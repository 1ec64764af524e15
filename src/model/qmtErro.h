#pragma once
// The error record of the newer business objects (payments abroad, health
// plans, accumulated income): they check themselves field by field and keep
// these records instead of raising.
#include <QString>
#include <QtGlobal>

class TqmtErro {
public:
    TqmtErro() = default;
    // Mensagem = the finished text of the code without arguments.
    TqmtErro(quint16 codigo, quint8 valor, qint32 campo);
    // Mensagem = the finished text of the code with the argument, kept in Argumento.
    TqmtErro(quint16 codigo, const QString &argumento, quint8 valor, qint32 campo);

    static TqmtErro Create(quint16 codigo, quint8 valor, qint32 campo) { return TqmtErro(codigo, valor, campo); }
    static TqmtErro CreateArgumento(quint16 codigo, const QString &argumento, quint8 valor, qint32 campo)
    {
        return TqmtErro(codigo, argumento, valor, campo);
    }

    // Number of the field that failed (the entry form places the cursor by it).
    qint32 Campo() const { return campo_; }
    QString Mensagem() const { return mensagem_; }
    void SetMensagem(const QString &texto) { mensagem_ = texto; }
    // Not 0: the entry screens show the error as a warning.
    quint8 Valor() const { return valor_; }
    quint16 Codigo() const { return codigo_; }
    QString Argumento() const { return argumento_; }

private:
    qint32 campo_ = 0;
    QString mensagem_;
    quint8 valor_ = 0;
    quint16 codigo_ = 0;
    QString argumento_;
};
