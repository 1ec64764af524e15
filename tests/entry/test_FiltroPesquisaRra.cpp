// The condition of the accumulated-income search, built from the boxes of the
// search window: each typed value a parameter, the criteria as they read.
#include <gtest/gtest.h>

#include "entry/FiltroPesquisaRra.h"
#include "model/Erros.h"

namespace {

using C = TCriteriosPesquisaRra;
using Parametros = QList<QPair<QString, QString>>;

// The value is read as UTF-8 and the name as Latin-1, so an accented value could be added to a row
// without being mangled, while names must stay plain.
QPair<QString, QString> P(const char *nome, const char *valor)
{
    return qMakePair(QString::fromLatin1(nome), QString::fromUtf8(valor));
}

TEST(FiltroPesquisaRra, EachBoxAndCriterionGivesItsConditionWithBoundValues)
{
    // One row: the boxes as filled in, the exact condition text expected, and the values bound to
    // it in the order in which the condition names them.
    struct Caso {
        const char *descricao;
        C criterios;
        const char *condicao;
        Parametros parametros;
    };
    // Starts from default criteria and lets the row change only what it is about. The rows
    // therefore also pin the defaults: a CPF typed with no criterion chosen is compared whole, and
    // a name is searched by its start.
    const auto com = [](auto muda) {
        C c;
        muda(c);
        return c;
    };
    const Caso casos[] = {
        {"empty, mode 0", C{}, "where rra.in_tipo_rra = 1", {}},
        {"empty, mode 1", com([](C &c) { c.modo = 1; }), "where rra.in_tipo_rra = 2", {}},
        {"whole CPF, without check digits",
         com([](C &c) { c.cpf = QStringLiteral("111.444.777-35"); }),
         "where rra.in_tipo_rra = 1 and rra.NR_PF_PJ = :CPF",
         {P("CPF", "111444777")}},
        {"start of a CPF typed with points",
         com([](C &c) {
             // Six digits are under nine, so all of them stay and only the points go: "111.444"
             // becomes "111444", then "%" is appended for the like.
             c.cpf = QStringLiteral("111.444");
             c.criterioCpf = C::ParteInicialCpf;
         }),
         "where rra.in_tipo_rra = 1 and rra.NR_PF_PJ like :CPF",
         {P("CPF", "111444%")}},
        {"names by each criterion, upper-cased, quotes kept as typed",
         com([](C &c) {
             c.nome = QStringLiteral("ana d'avila");
             c.criterioNome = C::Exato;
             c.nomeAdvogado = QStringLiteral("silva");
             c.criterioNomeAdvogado = C::TodasAsPalavras;
         }),
         "where rra.in_tipo_rra = 1 and UPPER(ben.nm_nm_empr) = :NOME and UPPER(ben1.nm_nm_empr) like :NOME_ADVOGADO",
         {P("NOME", "ANA D'AVILA"), P("NOME_ADVOGADO", "%SILVA%")}},
        {"start of a name and a process",
         com([](C &c) {
             c.modo = 1;
             // No name criterion is set here, so "ANA%" shows what the default one does.
             c.nome = QStringLiteral("Ana");
             c.processo = QStringLiteral("00012342013");
         }),
         "where rra.in_tipo_rra = 2 and UPPER(ben.nm_nm_empr) like :NOME and rra.RRA_PROCESSO = :PROCESSO",
         {P("NOME", "ANA%"), P("PROCESSO", "00012342013")}},
        {"start of a lawyer's CNPJ (ten to twelve digits keep nine)",
         com([](C &c) {
             // Twelve digits typed, yet nine are bound: "114447770001" is cut to "114447770"
             // before the "%". The whole CNPJ in the next row has fourteen digits and loses only
             // its last two.
             c.niAdvogado = QStringLiteral("11.444.777/0001");
             c.criterioNiAdvogado = C::ParteInicialCnpj;
         }),
         "where rra.in_tipo_rra = 1 and rra.NR_ADVOGADO like :NI_ADVOGADO and rra.IN_PF_PJ_ADVOGADO = 2",
         {P("NI_ADVOGADO", "114447770%")}},
        {"whole lawyer's CNPJ",
         com([](C &c) { c.niAdvogado = QStringLiteral("11444777000161"); }),
         "where rra.in_tipo_rra = 1 and rra.NR_ADVOGADO = :NI_ADVOGADO",
         {P("NI_ADVOGADO", "114447770001")}},
        {"only companies, even with no number",
         com([](C &c) { c.criterioNiAdvogado = C::SomentePJ; }),
         "where rra.in_tipo_rra = 1 and rra.IN_PF_PJ_ADVOGADO = 2",
         {}},
        {"only persons, the number typed ignored",
         com([](C &c) {
             // Were the typed number not ignored, an extra NR_ADVOGADO condition and a bound
             // NI_ADVOGADO would appear and fail both comparisons.
             c.niAdvogado = QStringLiteral("111");
             c.criterioNiAdvogado = C::SomentePF;
         }),
         "where rra.in_tipo_rra = 1 and rra.IN_PF_PJ_ADVOGADO = 1",
         {}},
    };
    for (const Caso &c : casos) {
        const TFiltroRra f = MontaFiltroRra(c.criterios);
        EXPECT_EQ(f.condicao, QString::fromLatin1(c.condicao)) << c.descricao;
        // List equality also checks order, so binding the right values in another sequence fails.
        EXPECT_EQ(f.parametros, c.parametros) << c.descricao;
    }
}

TEST(FiltroPesquisaRra, AWholeNumberThatIsNotValidRaisesItsError)
{
    C c;
    // Differs from the valid 111.444.777-35 only in the last check digit, so it is the digit check
    // that raises, not the length.
    c.cpf = QStringLiteral("11144477736");
    EXPECT_THROW(MontaFiltroRra(c), TErro);
    // A second, fresh criteria object, so that the bad CPF above cannot be what raises here.
    C a;
    a.niAdvogado = QStringLiteral("11444777000162");
    EXPECT_THROW(MontaFiltroRra(a), TErro);
}

TEST(FiltroPesquisaRra, OnlyDigitsOfANumberAreKept)
{
    // The cut depends on the count of digits: eleven lose the two check digits, fourteen become
    // twelve, ten or twelve become nine, and up to nine stay as typed. "1234567890" thus gives
    // "123456789".
    const struct {
        const char *texto, *digitos;
    } casos[] = {{"111.444", "111444"},           {"111.444.777-35", "111444777"},
                 {"11.444.777/0001-61", "114447770001"}, {"11.444.777/0001", "114447770"}, {"1234567890", "123456789"},
                 {"123", "123"}};
    for (const auto &c : casos)
        EXPECT_EQ(SomenteDigitosNi(QString::fromLatin1(c.texto)), QString::fromLatin1(c.digitos)) << c.texto;
}

} // namespace
