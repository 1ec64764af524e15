/*
 * Stores a process number and checks it through ValidaNumero, which stops at the first rule
 * broken. Whether an empty number passes depends on AceitaVazio, so that has to be set before
 * checking.
 */
#include "model/qmtNrProcesso.h"

#include "model/Erros.h"

quint16 TNrProcesso::ValidaNumero(const QString &texto, bool aceitaVazio)
{
    if (texto.isEmpty())
        return aceitaVazio ? 0 : 40;
    // Length is judged before content: 21 dots give 37, not 173.
    if (texto.size() > 20)
        return 37;
    int digitos = 0;
    int letras = 0;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            ++digitos;
        else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            ++letras;
        else
            return 173;
    }
    // Equal counts pass: "12AB" gives 0, "1ABC" gives 174.
    return digitos < letras ? 174 : 0;
}

void TNrProcesso::SetTexto(const QString &texto)
{
    const quint16 codigo = ValidaNumero(texto, AceitaVazio());
    if (codigo != 0)
        throw TErro::Create(codigo, texto, 0);
    numero_ = texto;
    Notifica();
}

quint16 TNrProcesso::ValidaTexto(const QString &texto)
{
    numero_ = texto;
    return Valida();
}

quint16 TNrProcesso::Valida() const
{
    return ValidaNumero(numero_, AceitaVazio());
}

void TNrProcesso::AtribuiTexto(const QString &texto)
{
    numero_ = texto;
    Notifica();
}

void TNrProcesso::Limpa()
{
    numero_.clear();
    Notifica();
}
