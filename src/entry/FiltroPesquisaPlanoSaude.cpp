/*
 * Builds the text filters of the two health-plan searches: Parte adds a comparison to the list for
 * each box that holds text, and the list is joined at the end, so empty boxes give an empty
 * filter.
 */
#include "entry/FiltroPesquisaPlanoSaude.h"

#include <QStringList>

QString TextoFiltro(const QString &texto)
{
    QString t = texto;
    // Doubled before the outer quotes go on: O'Neil* becomes 'O''Neil*'.
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

namespace {

void Parte(QStringList &partes, const char *campo, const QString &texto)
{
    if (!texto.isEmpty())
        partes << QLatin1Char(' ') + QLatin1String(campo) + QStringLiteral(" = ") + TextoFiltro(texto + u'*');
}

} // namespace

QString MontaFiltroOperadora(const QString &cnpj, const QString &registroAns, const QString &nome)
{
    QStringList partes;
    Parte(partes, "CNPJ", cnpj);
    // 123456 becomes 12345-6; fewer than six characters are compared as typed.
    Parte(partes, "RegistroANS", registroAns.size() >= 6 ? registroAns.left(5) + u'-' + registroAns.mid(5, 1) : registroAns);
    Parte(partes, "Nome", nome);
    return partes.join(QStringLiteral(" and "));
}

QString MontaFiltroTitular(const QString &cpf, const QString &nome)
{
    QStringList partes;
    Parte(partes, "CPF", cpf);
    Parte(partes, "Nome", nome);
    return partes.join(QStringLiteral(" and "));
}
