/*
 * Builds the condition and the parameters of the payments-abroad search side by side, so that each
 * :NAME in the text has its value in the list. The kind always gives the first comparison, which
 * lets the later ones simply begin with " and ".
 */
#include "entry/FiltroPesquisaRemessa.h"

QString NiGuardado(const QString &ni)
{
    const QString texto = ni.trimmed();
    // 12345678901 gives 123456789; a part of a number passes untouched and works as a prefix.
    return texto.size() == 11 ? texto.left(9) : texto.size() == 14 ? texto.left(12) : texto;
}

TFiltroRemessa MontaFiltroRemessa(const TCriteriosPesquisaRemessa &c)
{
    const QString ni = NiGuardado(c.ni);
    TFiltroRemessa f;
    if (c.tipo != 0) {
        f.condicao = QStringLiteral("TREM_IN_TIPO_BENEFICIARIO = :TIPO");
        f.parametros.append({QStringLiteral("TIPO"), QString::number(c.tipo)});
    } else {
        f.condicao = QStringLiteral("TREM_IN_TIPO_BENEFICIARIO <> '0'");
    }
    if (!c.pais.isEmpty()) {
        f.condicao += QStringLiteral(" and TREM_CD_PAIS = :PAIS");
        f.parametros.append({QStringLiteral("PAIS"), c.pais});
    }
    // Prefix matches: the typed text followed by "%".
    const struct {
        // References, not copies: c and the local ni both outlive the loop.
        const QString &valor;
        const char *coluna;
        const char *parametro;
    } prefixos[] = {{c.nif, "TREM_NIF", "NIF"}, {ni, "TREM_NI", "NI"}, {c.nome, "TREM_NOME", "NOME"}};
    for (const auto &p : prefixos) {
        if (p.valor.isEmpty())
            continue;
        f.condicao += QStringLiteral(" and %1 like :%2").arg(QLatin1String(p.coluna), QLatin1String(p.parametro));
        f.parametros.append({QString::fromLatin1(p.parametro), p.valor + QLatin1Char('%')});
    }
    return f;
}
