// Accumulated-income items, health-plan registrations and the dependant's
// date routines: the checks with their codes.
#include <gtest/gtest.h>

#include "model/RegistroAns.h"
#include "model/qmtDependentePlanoSaude.h"
#include "model/qmtRra.h"
#include "model/qmtRraFactory.h"

namespace {

// Completes a nine-digit base with its computed check digits, so the tests hold valid numbers
// without spelling them out: 123456789 becomes 12345678909.
QString Cpf(const QString &base)
{
    return base + TCpf::CalculaDV(base);
}

// The same for a twelve-digit base, which ends up with fourteen digits.
QString Cnpj(const QString &base)
{
    return base + TCnpj::CalculaDV(base);
}

// Stands in for the declaration an item consults, with fixed answers. Items point back to this
// object, so a change to its fields is seen by items made earlier as well as later.
class TDeclaracaoFalsa : public IqmtDeclaracao {
public:
    // Mutable because GetContribuinte is const in the interface yet hands out a pointer through
    // which the taxpayer can be changed.
    mutable TContribuinte declarante;
    quint8 natureza = 8;
    QString ano = QStringLiteral("2013");
    TContribuinte *GetContribuinte() const override { return &declarante; }
    int GetCodigoNatureza() const override { return natureza; }
    QString GetAnoCalendario() const override { return ano; }
    bool AdministradorFC() const override { return false; }
    bool GetIndicadorCopa() const override { return false; }
    bool EmVerificacao() const override { return false; }
    QString NomesFundoRaiz(const QString &) override { return QStringLiteral("SemErro"); }
};

struct Achado {
    quint16 codigo;
    QString chave;
    quint8 gravidade;
};

// Copies code, key and severity out of the list, so the result does not depend on the list
// afterwards.
std::vector<Achado> Achados(const TErros &erros)
{
    std::vector<Achado> out;
    for (int i = 0; i < erros.Quantidade(); ++i)
        out.push_back({erros.Item(i)->Codigo(), erros.Item(i)->QuemEh(), erros.Item(i)->Gravidade()});
    return out;
}

// An empty chave matches a finding with any key; given a key, code and key must agree in the same
// finding.
bool Tem(const TErros &erros, quint16 codigo, const QString &chave = QString())
{
    for (const Achado &a : Achados(erros))
        if (a.codigo == codigo && (chave.isEmpty() || a.chave == chave))
            return true;
    return false;
}

// The pending-items switch is a global that outlives a test, so it is turned off before and after
// each one; TearDown runs even when a failed assertion leaves the test early. The declarant's
// number differs from the beneficiary's in Item(), since equal numbers are an error of their own.
class Rra : public ::testing::Test {
protected:
    void SetUp() override
    {
        VerificacaoPendenciasAtiva = false;
        declaracao.declarante.AtribuiNi(Cpf(QStringLiteral("111444777")));
    }
    void TearDown() override { VerificacaoPendenciasAtiva = false; }

    // A complete kind-2 item with one month of income.
    std::unique_ptr<TqmtRra> Item(quint8 tipo = 2)
    {
        auto item = TRraTipoFactory::CriaRra(&declaracao, tipo);
        item->SetId(7);
        item->Beneficiario()->AtribuiNi(Cpf(QStringLiteral("123456789")));
        item->Beneficiario()->Nome().AtribuiNome(QStringLiteral("Maria da Silva"));
        item->Natureza()->AtribuiTexto(QStringLiteral("Diferenças salariais"));
        item->Processo()->AtribuiTexto(QStringLiteral("12345678901234567890"));
        item->Valores()->Rendimento(3)->SetValor(1000 * MoneyUnidade);
        // Income and month count go into the same month: during the verification, one without the
        // other gives a finding, 283 or 284.
        item->Valores()->GetQuantidadeMeses(3)->SetQuantidade(2 * MoneyUnidade);
        return item;
    }

    TDeclaracaoFalsa declaracao;
};

// The untouched item must leave the list empty, since the same list is used again and its size of
// 1 then proves that the bad number caused a single finding. The number ends in 00 where its check
// digits are 09.
TEST_F(Rra, CompleteItemPassesAndFindingsCarryOwnerKeyAndObject)
{
    auto item = Item();
    TErros erros;
    item->Valida(&erros);
    item->ValidaDatas(&erros);
    EXPECT_EQ(erros.Quantidade(), 0);

    item->Beneficiario()->AtribuiNi(QStringLiteral("12345678900"));
    item->Valida(&erros);
    ASSERT_EQ(erros.Quantidade(), 1);
    EXPECT_EQ(erros.Item(0)->Codigo(), 35);
    EXPECT_EQ(erros.Item(0)->QuemEh(), QStringLiteral("cpfBeneficiario"));
    // The owner is the item's id as text, here the 7 set in Item().
    EXPECT_EQ(erros.Item(0)->AQuemPertence(), QStringLiteral("7"));
    EXPECT_EQ(erros.Item(0)->Objeto(), 58);
}

// Both kinds go through the same steps with the process emptied; kind 2 alone reports code 40. The
// kind also decides the object number its findings carry.
TEST_F(Rra, ProcessIsMandatoryOnlyForCourtOrders)
{
    for (quint8 tipo : {1, 2}) {
        auto item = Item(tipo);
        item->Processo()->AtribuiTexto(QString());
        TErros erros;
        item->Valida(&erros);
        EXPECT_EQ(Tem(erros, 40, QStringLiteral("processo")), tipo == 2) << int(tipo);
        EXPECT_EQ(item->Objeto(), tipo == 1 ? 57 : 58);
    }
}

TEST_F(Rra, DeclarantCannotBeBeneficiaryNorLawyer)
{
    auto item = Item();
    item->Beneficiario()->AtribuiNi(declaracao.declarante.GetNi());
    TErros erros;
    item->Valida(&erros);
    EXPECT_TRUE(Tem(erros, 1, QStringLiteral("cpfBeneficiario")));

    // The declarant becomes a company here because the second half compares it with a law office.
    // The item made next points to the same declaration and so is checked against the new number.
    declaracao.declarante.AtribuiNi(Cnpj(QStringLiteral("112223330001")));
    auto outro = Item();
    outro->Advogado()->AtribuiNi(declaracao.declarante.GetNi());
    outro->Advogado()->Nome().AtribuiNome(QStringLiteral("Escritorio Alfa Ltda"));
    TErros erros2;
    outro->Valida(&erros2);
    // Must stop the test on failure: the loop below checks only findings with code 288 and would
    // pass silently if there were none.
    ASSERT_TRUE(Tem(erros2, 288, QStringLiteral("niAdvogado")));
    for (int i = 0; i < erros2.Quantidade(); ++i)
        if (erros2.Item(i)->Codigo() == 288) {
            EXPECT_EQ(erros2.Item(i)->Argumentos(), QStringLiteral("CNPJ;escritório de advocacia;CNPJ"));
        }
}

// Month 5 has a count and no income. The same call finds nothing while the switch is off and one
// error when it is on, so the list is still empty when the second call fills it.
TEST_F(Rra, MonthCountWithoutIncomeOnlyInTheVerification)
{
    auto item = Item();
    item->Valores()->GetQuantidadeMeses(5)->SetQuantidade(MoneyUnidade);
    TErros erros;
    item->ValidaValores(5, &erros);
    EXPECT_EQ(erros.Quantidade(), 0);
    VerificacaoPendenciasAtiva = true;
    item->ValidaValores(5, &erros);
    ASSERT_EQ(erros.Quantidade(), 1);
    EXPECT_EQ(erros.Item(0)->Codigo(), 283);
    EXPECT_EQ(erros.Item(0)->Argumentos(), QStringLiteral("1889 123.456.789-09 Mai"));
    // The error leads to the grid on its month's line.
    EXPECT_EQ(erros.Item(0)->QuemEh(), QStringLiteral("valores:5"));

    // The reverse case, income without a month count, is only a warning. Like the error above, its
    // key carries the month number after the colon.
    item->Valores()->Rendimento(6)->SetValor(MoneyUnidade);
    TErros avisos;
    item->ValidaValores(6, &avisos);
    ASSERT_EQ(avisos.Quantidade(), 1);
    EXPECT_EQ(avisos.Item(0)->Codigo(), 284);
    EXPECT_EQ(avisos.Item(0)->Gravidade(), TErro::Aviso);
    EXPECT_EQ(avisos.Item(0)->QuemEh(), QStringLiteral("valores:6"));
}

// The four deductions are compared as a sum: 400 + 300 + 200 + 100 equals the income of 1000 and
// gives 166. Another 100 units, one cent, tips it over to 165.
TEST_F(Rra, DeductionsEqualToIncomeWarn166AndOneCentMore165)
{
    auto item = Item();
    TValoresRra *v = item->Valores();
    v->PrevidenciaOficial(3)->SetValor(400 * MoneyUnidade);
    v->ImpostoRetido(3)->SetValor(300 * MoneyUnidade);
    v->PensaoAlimenticia(3)->SetValor(200 * MoneyUnidade);
    v->GetCustas(3)->SetValor(100 * MoneyUnidade);
    TErros igual;
    item->ValidaValores(3, &igual);
    EXPECT_TRUE(Tem(igual, 166));
    EXPECT_FALSE(Tem(igual, 165));
    // Only the costs change, and a new list receives the result, so 165 cannot be left over from
    // the first check.
    v->GetCustas(3)->SetValor(100 * MoneyUnidade + 100);
    TErros maior;
    item->ValidaValores(3, &maior);
    EXPECT_TRUE(Tem(maior, 165));
}

// An empty date and 30/12/1899 both count as no date and give 226, while the very next day is a
// real date. With a report of 15/07/2013, the amount in June comes too early and gives 224, but
// July passes although the month began before the report: the comparison goes by month, not by
// day.
TEST_F(Rra, ReportDateChecks)
{
    struct Caso {
        const char *data;
        bool aviso226;
        bool erro224;
    };
    for (const Caso &c : {Caso{"", true, false}, Caso{"30/12/1899", true, false}, Caso{"31/12/1899", false, false},
                          Caso{"15/07/2013", false, true}}) {
        auto item = Item();
        item->Molestia()->SetTexto(QStringLiteral("S"));
        item->DataLaudo()->SetTexto(QString::fromLatin1(c.data));
        item->Valores()->MolestiaGrave(6)->SetValor(MoneyUnidade);
        item->Valores()->MolestiaGrave(7)->SetValor(MoneyUnidade);
        TErros erros;
        item->ValidaDatas(&erros);
        EXPECT_EQ(Tem(erros, 226, QStringLiteral("data")), c.aviso226) << c.data;
        // Counted rather than merely looked for, so a second 224, for July, would fail the test.
        int meses224 = 0;
        for (int i = 0; i < erros.Quantidade(); ++i)
            if (erros.Item(i)->Codigo() == 224) {
                ++meses224;
                EXPECT_TRUE(erros.Item(i)->Argumentos().endsWith(QStringLiteral("Jun")));
            }
        EXPECT_EQ(meses224, c.erro224 ? 1 : 0) << c.data;
    }
}

TEST_F(Rra, EmptyValuesAndMonthCountTotal)
{
    // Made without a declaration and without values, which is enough for ValidaDatas to report 59.
    auto vazio = TRraTipoFactory::CriaRraTipo(1);
    TErros erros;
    vazio->ValidaDatas(&erros);
    EXPECT_TRUE(Tem(erros, 59));

    auto item = Item();
    // The loop also overwrites the count of 2 that Item() put in month 3; otherwise the nine
    // months would not add up to 999.
    for (quint8 mes = 1; mes <= 9; ++mes)
        item->Valores()->GetQuantidadeMeses(mes)->SetQuantidade(111 * MoneyUnidade);
    // 9 x 111 = 999 months; 0,9 more gives exactly 999,9.
    item->Valores()->GetQuantidadeMeses(10)->SetQuantidade(9000);
    TErros limite;
    item->ValidaDatas(&limite);
    EXPECT_FALSE(Tem(limite, 286));
    // Replaces the 0,9 with 1,0, so the total becomes 1000,0 and passes the limit of 999,9.
    item->Valores()->GetQuantidadeMeses(10)->SetQuantidade(MoneyUnidade);
    TErros acima;
    item->ValidaDatas(&acima);
    EXPECT_TRUE(Tem(acima, 286));
}

// An unknown kind yields a null pointer, not an exception, so callers have to test the result.
// Limpa resets the id and the illness answer to their defaults but keeps the kind, which is fixed
// at creation.
TEST_F(Rra, FactoryMakesOnlyKnownKinds)
{
    EXPECT_EQ(TRraTipoFactory::CriaRra(&declaracao, 3), nullptr);
    EXPECT_EQ(TRraTipoFactory::CriaRraTipo(0), nullptr);
    auto item = TRraTipoFactory::CriaRra(&declaracao, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Declaracao(), &declaracao);
    item->SetId(3);
    item->Molestia()->SetTexto(QStringLiteral("S"));
    item->Limpa();
    EXPECT_EQ(item->Id(), 0);
    EXPECT_EQ(item->Molestia()->GetTexto(), QStringLiteral("N"));
    EXPECT_EQ(item->Tipo(), 1);
}

// The expected digits agree with weights 6 to 2 from the left and a remainder by 11: 12345 sums to
// 50, remainder 6, and 11 - 6 = 5. The two results that are not single digits show up as 1 for 11
// (00000) and 0 for 10 (20000).
TEST(RegistroAns, CheckDigitAndMask)
{
    EXPECT_EQ(TRegistroAns::CalculaDigito(QStringLiteral("12345")), u'5');
    EXPECT_EQ(TRegistroAns::CalculaDigito(QStringLiteral("00000")), u'1');
    EXPECT_EQ(TRegistroAns::CalculaDigito(QStringLiteral("20000")), u'0');
    EXPECT_EQ(TRegistroAns::CalculaDigito(QStringLiteral("41234")), u'1');
    // An empty number is accepted, so whether one is required has to be decided elsewhere.
    EXPECT_EQ(TRegistroAns::Valida(QString()), 0);
    EXPECT_EQ(TRegistroAns::Valida(QStringLiteral("123455")), 0);
    EXPECT_EQ(TRegistroAns::Valida(QStringLiteral("123456")), 253);
    EXPECT_EQ(TRegistroAns::Valida(QStringLiteral("12345")), 253);
    EXPECT_EQ(TRegistroAns::Valida(QStringLiteral("1a3455")), 253);
    EXPECT_EQ(TRegistroAns::AplicaMascara(QStringLiteral("123455")), QStringLiteral("12345-5"));
    // The mask needs the full six digits; a shorter text comes back as it was.
    EXPECT_EQ(TRegistroAns::AplicaMascara(QStringLiteral("12345")), QStringLiteral("12345"));

    TRegistroAns r;
    // Spaces and hyphen are ignored for the check but kept in the stored text.
    r.SetTexto(QStringLiteral(" 12345-5 "));
    EXPECT_EQ(r.GetTexto(), QStringLiteral(" 12345-5 "));
    try {
        r.SetTexto(QStringLiteral("123456"));
        FAIL() << "no error raised";
    } catch (const TErro &e) {
        EXPECT_EQ(e.Codigo(), 253);
        EXPECT_EQ(e.Argumentos(), QStringLiteral("123456"));
    }
    // The refused number left the earlier text untouched, since the error is raised before
    // anything is stored.
    EXPECT_EQ(r.GetTexto(), QStringLiteral(" 12345-5 "));
    r.SetTexto(QString());
    EXPECT_EQ(r.GetTexto(), QString());
}

// The result is 0 or the code of the problem. 29 February of a common year has its own code, 271,
// apart from 251 for other impossible dates. A birth after the event gives 264 only when the
// special situation is flagged and the event date is a real one; a birth on the day itself passes.
TEST(DependentePlanoSaude, BirthDates)
{
    using D = TqmtDependentePlanoSaude;
    struct Caso {
        const char *data;
        const char *evento;
        bool especial;
        quint16 codigo;
    };
    for (const Caso &c : {Caso{"29022001", "", false, 271}, Caso{"29/02/2000", "", false, 0},
                          Caso{"31022000", "", false, 251}, Caso{"01011851", "", false, 265},
                          Caso{"01011850", "", false, 250}, Caso{"01012014", "", false, 250},
                          Caso{"010125", "", false, 0}, Caso{"010105", "", false, 0}, Caso{"1234567", "", false, 251},
                          Caso{"16032013", "15/03/2013", true, 264}, Caso{"15032013", "15/03/2013", true, 0},
                          Caso{"16032013", "", true, 0}, Caso{"16032013", "30/12/1899", true, 0},
                          Caso{"16032013", "15/03/2013", false, 0}})
        EXPECT_EQ(D::ValidaDataNascimento(QString::fromLatin1(c.data), 2013, QString::fromLatin1(c.evento), c.especial),
                  c.codigo)
            << c.data << " " << c.evento;
    EXPECT_EQ(D::DataParaAnoMesDia(QStringLiteral("01/02/2003")), QStringLiteral("20030201"));
    // Only the order of the parts changes here: a two-digit year stays at two digits, and adding
    // the century is left to ComSeculo.
    EXPECT_EQ(D::DataParaAnoMesDia(QStringLiteral("010225")), QStringLiteral("250201"));
    EXPECT_EQ(D::AnoMesDiaParaData(QStringLiteral("20030201")), QStringLiteral("01022003"));
    EXPECT_EQ(D::AplicaBarras(QStringLiteral("01022003")), QStringLiteral("01/02/2003"));
    EXPECT_EQ(D::AplicaMascaraCpf(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(D::RetiraMascaraCpf(QStringLiteral("123.456.789-09")), QStringLiteral("12345678909"));
    // Takes the date in year, month, day order. Born on 1 January 1995 gives 18 in 2013; a year
    // later gives 17, which is not above 17.
    EXPECT_TRUE(D::AcimaDe17Anos(QStringLiteral("19950101"), 2013));
    EXPECT_FALSE(D::AcimaDe17Anos(QStringLiteral("19960101"), 2013));
}

// A two-digit year gets one century for the check and for what is stored:
// 00 to 10 this century, 11 to 99 the last.
TEST(DependentePlanoSaude, TwoDigitYearCenturyCheckedAsStored)
{
    using D = TqmtDependentePlanoSaude;
    struct Caso {
        const char *digitado;
        const char *guardado;
    };
    for (const Caso &c : {Caso{"010203", "01022003"}, Caso{"010211", "01021911"}, Caso{"01/02/10", "01022010"},
                          Caso{"010200", "01022000"}, Caso{"311299", "31121999"}, Caso{"01022003", "01022003"}})
        EXPECT_EQ(D::ComSeculo(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.guardado)) << c.digitado;
    // The year 10 is checked as 2010, the year it is stored with: born after
    // the event of a special situation in 2010, or after the calendar year.
    EXPECT_EQ(D::ValidaDataNascimento(QStringLiteral("160310"), 2013, QStringLiteral("15/03/2010"), true), 264);
    EXPECT_EQ(D::ValidaDataNascimento(QStringLiteral("160310"), 2009, QString(), false), 250);
    // Born on the very day of the event: accepted, as with a four-digit year.
    EXPECT_EQ(D::ValidaDataNascimento(QStringLiteral("150310"), 2013, QStringLiteral("15/03/2010"), true), 0);
    // Validating the short form must give the same code as validating its expanded form. The list
    // takes years on both sides of the 10/11 boundary, 29 February in leap and common years, and
    // 310613, which is 1913 and so lies long before the event in June 2013.
    for (const char *d : {"010100", "290209", "290210", "311210", "010111", "290296", "310613"})
        EXPECT_EQ(D::ValidaDataNascimento(QString::fromLatin1(d), 2013, QStringLiteral("20/06/2013"), true),
                  D::ValidaDataNascimento(D::ComSeculo(QString::fromLatin1(d)), 2013, QStringLiteral("20/06/2013"),
                                          true))
            << d;
}

} // namespace
