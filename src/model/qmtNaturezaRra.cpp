/*
 * Holds a free text and refuses filler in it. The static Valida does the judging; SetTexto asks it
 * before storing, ValidaTexto after storing, and AtribuiTexto not at all.
 */
#include "model/qmtNaturezaRra.h"

#include "model/Erros.h"

namespace {

constexpr quint16 NaturezaRraInvalida = 279;

bool pontuacaoVigiada(QChar c)
{
    return c == u',' || c == u'-' || c == u'.' || c == u'/' || c == u':' || c == u';';
}

} // namespace

void TNaturezaRra::SetTexto(const QString &texto)
{
    const quint16 codigo = Valida(texto);
    if (codigo != 0)
        throw TErro::Create(codigo, texto, 0);
    texto_ = texto;
    Notifica();
}

quint16 TNaturezaRra::ValidaTexto(const QString &texto)
{
    texto_ = texto;
    return Valida();
}

void TNaturezaRra::AtribuiTexto(const QString &texto)
{
    texto_ = texto;
    Notifica();
}

void TNaturezaRra::Limpa()
{
    texto_.clear();
    Notifica();
}

quint16 TNaturezaRra::Valida(const QString &texto)
{
    if (texto.isEmpty())
        return 0;
    // In capitals "a" and "A" count as equal, and the A-Z test below covers small letters too.
    const QString t = texto.toUpper();
    if (t.size() < 4 || t.size() > 50)
        return NaturezaRraInvalida;
    QChar anterior;
    int iguais = 0;
    bool temLetra = false;
    for (QChar c : t) {
        if (c == u'|')
            return NaturezaRraInvalida;
        // A blank leaves anterior and iguais untouched, so "a a a a" still counts as four in a row
        // and ". ." as a doubled mark. Blanks do count towards the length above.
        if (c == u' ')
            continue;
        if (c >= u'A' && c <= u'Z')
            temLetra = true;
        if (iguais > 0 && c == anterior) {
            ++iguais;
            if (iguais >= 4 || pontuacaoVigiada(c))
                return NaturezaRraInvalida;
        } else {
            iguais = 1;
        }
        anterior = c;
    }
    return temLetra ? 0 : NaturezaRraInvalida;
}
