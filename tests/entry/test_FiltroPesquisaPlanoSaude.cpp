// The filters of the health-plan searches, and what they find in a list like
// the screen's.
#include <gtest/gtest.h>

#include "controlsuite/uxClientDataSet.h"
#include "entry/FiltroPesquisaPlanoSaude.h"
#include "platform/dataset/Field.h"

namespace {

TEST(FiltroPesquisaPlanoSaude, EachFilledBoxGivesAPrefixComparison)
{
    // Each condition begins with a space and ends in '*', hence the two spaces after "and". Five
    // ANS digits stay as typed, but a sixth gets a hyphen before it: "123455" becomes '12345-5*'.
    // An apostrophe is doubled so that it does not close the quoted text.
    const struct {
        const char *cnpj, *ans, *nome, *filtro;
    } operadoras[] = {
        {"", "", "", ""},
        {"114", "", "", " CNPJ = '114*'"},
        {"", "12345", "", " RegistroANS = '12345*'"},
        {"", "123455", "", " RegistroANS = '12345-5*'"},
        {"11", "1234", "SAUDE D'OESTE", " CNPJ = '11*' and  RegistroANS = '1234*' and  Nome = 'SAUDE D''OESTE*'"},
    };
    for (const auto &c : operadoras)
        EXPECT_EQ(MontaFiltroOperadora(QString::fromLatin1(c.cnpj), QString::fromLatin1(c.ans),
                                       QString::fromLatin1(c.nome)),
                  QString::fromLatin1(c.filtro))
            << c.filtro;
    EXPECT_EQ(MontaFiltroTitular(QString(), QString()), QString());
    EXPECT_EQ(MontaFiltroTitular(QStringLiteral("111"), QStringLiteral("ANA")),
              QStringLiteral(" CPF = '111*' and  Nome = 'ANA*'"));
}

TEST(FiltroPesquisaPlanoSaude, TheFilterFindsByTheStartOfTheStoredTexts)
{
    TuxClientDataSet lista;
    lista.AddFieldDef(QStringLiteral("id"), ftInteger);
    // Twelve characters hold a CNPJ without its two check digits; the seven of RegistroANS hold
    // five digits, the hyphen and the last digit.
    lista.AddFieldDef(QStringLiteral("CNPJ"), ftString, 12);
    lista.AddFieldDef(QStringLiteral("RegistroANS"), ftString, 7);
    lista.AddFieldDef(QStringLiteral("Nome"), ftString, 150);
    lista.CreateDataSet();
    lista.AppendRecord({1, QStringLiteral("114447770001"), QStringLiteral("12345-5"), QStringLiteral("SAUDE UM")});
    lista.AppendRecord({2, QStringLiteral("112223330001"), QStringLiteral("54321-7"), QStringLiteral("VIDA DOIS")});
    // Both rows start with "11", so in the case that joins "11" and "SAUDE" it is the name that
    // narrows the result to one. "123455" finds the first row only because the filter adds the
    // hyphen the stored text has.
    const struct {
        const char *cnpj, *ans, *nome;
        int linhas;
    } casos[] = {
        {"", "", "", 2},
        {"1144", "", "", 1},
        {"11444777000161", "", "", 0}, // the list holds the number without check digits
        {"", "123455", "", 1},
        {"", "5432", "", 1},
        {"", "", "VIDA", 1},
        {"11", "", "SAUDE", 1},
        {"", "", "ZECA", 0},
    };
    for (const auto &c : casos) {
        // Filtering is off while the text changes, so each count comes from the new filter alone.
        // With an empty text, switching it on hides nothing and both rows remain.
        lista.SetFiltered(false);
        lista.SetFilter(MontaFiltroOperadora(QString::fromLatin1(c.cnpj), QString::fromLatin1(c.ans),
                                             QString::fromLatin1(c.nome)));
        lista.SetFiltered(true);
        EXPECT_EQ(lista.RecordCount(), c.linhas) << c.cnpj << c.ans << c.nome;
    }
}

} // namespace
