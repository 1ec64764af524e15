#include "model/Email.h"

namespace {

bool ehLetra(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Printable ASCII but the blank and the specials, plus every character from
// code 128 on.
bool ehAtomo(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 128)
        return true;
    if (u <= 32 || u == 127)
        return false;
    static const QString especiais = QStringLiteral("@\"\\()<>,;:.[]/|");
    return !especiais.contains(c);
}

} // namespace

quint16 TEmail::Valida(const QString &texto) const
{
    if (texto.isEmpty() && AceitaVazio())
        return 0;
    if (texto.size() > 50)
        return 51;

    int estado = 0;
    int pontosDominio = 0;
    qsizetype i = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        int proximo = -1;
        switch (estado) {
        case 0: // start
        case 5: // after a dot of the local part
            if (c == u'"')
                proximo = 2;
            else if (ehAtomo(c))
                proximo = 1;
            break;
        case 1: // in a word of the local part
            if (c == u'@')
                proximo = 6;
            else if (c == u'.')
                proximo = 5;
            else if (ehAtomo(c))
                proximo = 1;
            break;
        case 2: // in a quoted string
            if (c == u'"')
                proximo = 4;
            else if (c == u'\\')
                proximo = 3;
            else if (c != u'\r')
                proximo = 2;
            break;
        case 3: // after a backslash in a quoted string
            proximo = 2;
            break;
        case 4: // after a closing quote
            if (c == u'@')
                proximo = 6;
            else if (c == u'.')
                proximo = 5;
            break;
        case 6: // at the start of a domain label
            if (ehLetra(c))
                proximo = 7;
            break;
        case 7: // in a domain label
            if (ehLetra(c) || ehDigito(c))
                proximo = 7;
            else if (c == u'-')
                proximo = 8;
            else if (c == u'.') {
                proximo = 6;
                ++pontosDominio;
            }
            break;
        case 8: // after a hyphen in a domain label
            if (ehLetra(c) || ehDigito(c))
                proximo = 7;
            else if (c == u'-')
                proximo = 8;
            break;
        }
        if (proximo < 0)
            break;
        estado = proximo;
    }
    return (i == texto.size() && estado == 7 && pontosDominio > 0) ? 0 : 51;
}

void TEmail::SetTexto(const QString &texto)
{
    if (Valida(texto) != 0) {
        email_.clear();
        Notifica();
        throw EEmailInvalido::Create(51, texto, 0);
    }
    email_ = texto;
    Notifica();
}

void TEmail::AtribuiEmail(const QString &texto)
{
    email_ = texto;
    Notifica();
    // Loading without a linked list is allowed: the verification finds it.
    if (Valida(texto) != 0 && erros_)
        erros_->Adiciona(EEmailInvalido::Create(51, texto, 0));
}

void TEmail::Verifica(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto) const
{
    if (!erros)
        return;
    if (Valida(email_) != 0)
        erros->Adiciona(EEmailInvalido::CreatePendencia(51, email_, TErro::Erro, TErro::BotaoOk, 0, aQuemPertence,
                                                        quemEh, objeto));
    else if (email_.isEmpty())
        erros->Adiciona(EEmailInvalido::CreatePendencia(52, QString(), TErro::Aviso, TErro::BotaoOk, 0,
                                                        aQuemPertence, quemEh, objeto));
}
