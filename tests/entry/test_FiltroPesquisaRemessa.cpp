// The condition of the payments-abroad search, built from its filter boxes:
// every typed value a parameter, the text matches prefixes.
#include <gtest/gtest.h>

#include "entry/FiltroPesquisaRemessa.h"

namespace {

using C = TCriteriosPesquisaRemessa;
using Parametros = QList<QPair<QString, QString>>;

QPair<QString, QString> P(const char *nome, const char *valor)
{
    return qMakePair(QString::fromLatin1(nome), QString::fromUtf8(valor));
}

TEST(FiltroPesquisaRemessa, EachBoxGivesItsConditionWithBoundValues)
{
    // Starts from default criteria and lets the lambda set just the boxes a case fills, so the
    // others keep the values that mean "not filled".
    const auto com = [](auto muda) {
        C c;
        muda(c);
        return c;
    };
    // Without a type the condition falls back to <> '0'; type 2 replaces that with an equality.
    // Country is compared whole, while NIF, NI and name get a '%' after the typed text. A 14-digit
    // CNPJ first loses its check digits: 11222333000181 is bound as 112223330001%.
    const struct {
        const char *descricao;
        C criterios;
        const char *condicao;
        Parametros parametros;
    } casos[] = {
        {"no filter: every beneficiary", C{}, "TREM_IN_TIPO_BENEFICIARIO <> '0'", {}},
        {"a company of a country", com([](C &c) {
             c.tipo = 2;
             c.pais = QStringLiteral("23");
         }),
         "TREM_IN_TIPO_BENEFICIARIO = :TIPO and TREM_CD_PAIS = :PAIS", {P("TIPO", "2"), P("PAIS", "23")}},
        {"two letters of a NIF", com([](C &c) { c.nif = QStringLiteral("DE"); }),
         "TREM_IN_TIPO_BENEFICIARIO <> '0' and TREM_NIF like :NIF", {P("NIF", "DE%")}},
        {"a whole CNPJ, as kept without its check digits", com([](C &c) { c.ni = QStringLiteral("11222333000181"); }),
         "TREM_IN_TIPO_BENEFICIARIO <> '0' and TREM_NI like :NI", {P("NI", "112223330001%")}},
        {"a name with an apostrophe, with the NI", com([](C &c) {
             c.ni = QStringLiteral("111");
             // The apostrophe stays single, since a bound value is not part of the SQL text.
             c.nome = QStringLiteral("D'AVILA");
         }),
         "TREM_IN_TIPO_BENEFICIARIO <> '0' and TREM_NI like :NI and TREM_NOME like :NOME",
         {P("NI", "111%"), P("NOME", "D'AVILA%")}},
    };
    for (const auto &caso : casos) {
        const TFiltroRemessa f = MontaFiltroRemessa(caso.criterios);
        EXPECT_EQ(f.condicao, QString::fromLatin1(caso.condicao)) << caso.descricao;
        // The lists compare in order, so parameters must follow the order of their conditions.
        EXPECT_EQ(f.parametros, caso.parametros) << caso.descricao;
    }
}

} // namespace
