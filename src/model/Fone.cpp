/*
 * Checks, stores and formats the parts of a telephone number. Valida returns a message code, 0
 * meaning valid, and the callers decide what a failure does: typed text raises an exception,
 * loaded text is stored anyway and reported to the linked list. Because loading keeps bad text,
 * the Verifica methods can check it again later and add a pending error.
 */
#include "model/Fone.h"

namespace {

// Compares with ASCII 0 to 9, whereas QChar::isDigit also accepts digits of other scripts. Empty
// text passes, which is what lets an extension be blank.
bool soDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void verifica(const TFoneParte &parte, TErros *erros, const QString &aQuemPertence, const QString &quemEh,
              quint8 objeto)
{
    const quint16 codigo = parte.Valida(parte.GetTexto());
    if (codigo != 0 && erros)
        erros->Adiciona(EFoneInvalido::CreatePendencia(codigo, parte.GetTexto(), TErro::Erro, TErro::BotaoOk, 0,
                                                       aQuemPertence, quemEh, objeto));
}

} // namespace

void TFoneParte::Atribui(const QString &texto, bool comArgumento)
{
    texto_ = texto;
    Notifica();
    const quint16 codigo = Valida(texto_);
    // Loading without a linked list is allowed: the failure is then only
    // found by the verification.
    if (codigo != 0 && erros_)
        erros_->Adiciona(EFoneInvalido::Create(codigo, comArgumento ? texto_ : QString(), 0));
}

void TFoneParte::SetTextoEsvaziando(const QString &texto)
{
    const quint16 codigo = Valida(texto);
    if (codigo != 0) {
        // Emptied and notified before the throw, so whoever is notified already sees the empty
        // part.
        texto_.clear();
        Notifica();
        throw EFoneInvalido::Create(codigo, QString(), 0);
    }
    // Trimming matters for the area code, whose check ignores outer spaces: " 11 " is stored as
    // "11".
    texto_ = texto.trimmed();
    Notifica();
}

QString TFoneDDD::GetTextoExibicao() const
{
    return texto_.isEmpty() ? QString() : QStringLiteral("(") + texto_ + QStringLiteral(")");
}

quint16 TFoneDDD::Valida(const QString &texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return AceitaVazio() ? 0 : 53;
    if (t.size() != 2 || !soDigitos(t) || t.startsWith(u'0'))
        return 53;
    return 0;
}

QString TFoneNumero::GetTextoExibicao() const
{
    if (texto_.size() < 5)
        return texto_;
    // "12345678" gives "1234-5678", and "12345" gives "1-2345".
    return texto_.left(texto_.size() - 4) + u'-' + texto_.right(4);
}

quint16 TFoneNumero::Valida(const QString &texto) const
{
    // Tested before the length, so "0123" gives 239 and not 85.
    if (texto.startsWith(u'0'))
        return 239;
    if (texto.isEmpty())
        return AceitaVazio() ? 0 : 85;
    if (texto.size() >= 8 && soDigitos(texto))
        return 0;
    return 85;
}

void TFoneNumero::AtribuiNumero(const QString &texto)
{
    // "00000000" would otherwise be reported as 239.
    if (AceitaVazio() && !texto.isEmpty() && texto == QString(texto.size(), u'0'))
        Atribui(QString(), false);
    else
        Atribui(texto, false);
}

void TFoneRamal::SetTexto(const QString &texto)
{
    // Checked before anything changes, so a refusal neither alters the text nor notifies.
    const quint16 codigo = Valida(texto);
    if (codigo != 0)
        throw EFoneInvalido::Create(codigo, texto, 0);
    texto_ = texto;
    Notifica();
}

quint16 TFoneRamal::Valida(const QString &texto) const
{
    return soDigitos(texto) ? 0 : 87;
}

void TFone::SetErros(TErros *erros)
{
    erros_ = erros;
    // Each part reports through its own pointer, so the link has to reach all three.
    ddd_.SetErros(erros);
    numero_.SetErros(erros);
    ramal_.SetErros(erros);
}

void TFone::Limpa()
{
    ddd_.Limpa();
    numero_.Limpa();
    ramal_.Limpa();
}

void TFone::VerificaDDD(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto) const
{
    verifica(ddd_, erros, aQuemPertence, quemEh, objeto);
}

void TFone::VerificaNumero(TErros *erros, const QString &aQuemPertence, const QString &quemEh,
                           quint8 objeto) const
{
    verifica(numero_, erros, aQuemPertence, quemEh, objeto);
}
