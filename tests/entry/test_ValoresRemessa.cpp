// The hidden payments view of a beneficiary abroad: what its controller hands
// it becomes a list with sums, pick lists filtered by the kind of
// beneficiary and by the tax, and the limits of the calendar year.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "database/qmtValorRemessa.h"
#include "entry/FValoresRemessa.h"
#include "model/CodigoRetencao.h"
#include "model/Zorv.h"

namespace {

TqmtFormaTributacao Forma(int codigo, const char *zero, const char *naoZero)
{
    TqmtFormaTributacao f;
    f.Codigo = codigo;
    f.InZero = QString::fromLatin1(zero);
    f.InNaoZero = QString::fromLatin1(naoZero);
    return f;
}

TEST(ValoresRemessa, TheListSumsFiltersAndLimitsWhatItIsHanded)
{
    testsupport::TempProgramDir home;
    TZorv zorv;
    zorv.SetAnoCalendario(QStringLiteral("2013"));
    TfrmValoresRemessa v;
    v.AssociaZorv(&zorv);
    for (const auto &[codigo, tipo] : {std::pair{"0422", "J"}, {"0473", "A"}, {"9999", "F"}}) {
        TCodigoRetencao c;
        c.SetCodigo(QString::fromLatin1(codigo));
        c.SetPfPjAmbos(QString::fromLatin1(tipo));
        v.AdicionaCodigoRetencao(c);
    }
    v.AdicionaFormaTributacao(Forma(10, "F", "V"));
    v.AdicionaFormaTributacao(Forma(40, "V", "F"));

    // Nothing loaded: an empty list reads as a new row.
    v.LimpaValores();
    v.FimCarga();
    EXPECT_EQ(v.Contador(), QStringLiteral("1/1"));
    EXPECT_EQ(v.SomaRendimentoPago(), 0);
    EXPECT_EQ(v.GetId(), 0);
    EXPECT_EQ(v.DataMinima(), QDate(2013, 1, 1));
    EXPECT_EQ(v.DataMaxima(), QDate(2013, 12, 31));

    TqmtValorRemessa com, sem;
    com.SetId(7);
    com.SetData(QStringLiteral("20/03/2013"));
    com.SetCodigoRetencao(QStringLiteral("0422"));
    com.SetTipoRendimento(QStringLiteral("100"));
    com.SetFormaTributacao(QStringLiteral("10"));
    com.SetValorPago(QStringLiteral("1234,56"));
    com.SetValorIrrf(QStringLiteral("185,18"));
    sem.SetId(3);
    sem.SetData(QStringLiteral("05/01/2013"));
    sem.SetTipoRendimento(QStringLiteral("0"));
    sem.SetFormaTributacao(QStringLiteral("0"));
    sem.SetValorPago(QStringLiteral("100"));
    sem.SetValorIrrf(QStringLiteral("0"));
    v.LimpaValores();
    v.AdicionaValor(com);
    v.AdicionaValor(sem);
    v.FimCarga();
    // In date order, the first current.
    ASSERT_EQ(v.Linhas().size(), 2u);
    EXPECT_EQ(v.GetId(), 3);
    EXPECT_EQ(v.Contador(), QStringLiteral("1/2"));
    EXPECT_EQ(v.GetTipoRendimento(), 0); // "0" is no kind
    EXPECT_EQ(v.GetFormaTributacao(), 0);
    EXPECT_EQ(v.SomaRendimentoPago(), 13345600);
    EXPECT_EQ(v.SomaIRRF(), 1851800);
    // A zero tax offers the forms allowed with it; a tax the others.
    ASSERT_EQ(v.FormasVisiveis().size(), 1u);
    EXPECT_EQ(v.FormasVisiveis()[0].codigo, 40);
    v.Posicionar(QStringLiteral("7"), QStringLiteral("-1"));
    EXPECT_EQ(v.GetData(), QStringLiteral("20/03/2013"));
    EXPECT_DOUBLE_EQ(v.GetValorPago(), 1234.56);
    ASSERT_EQ(v.FormasVisiveis().size(), 1u);
    EXPECT_EQ(v.FormasVisiveis()[0].codigo, 10);
    // A person sees the codes marked F and A.
    v.SetTipoBeneficiario(QStringLiteral("F"));
    std::vector<QString> codigos;
    for (const auto &c : v.CodigosVisiveis())
        codigos.push_back(c.codigo);
    EXPECT_EQ(codigos, (std::vector<QString>{QStringLiteral("0473"), QStringLiteral("9999")}));
}

} // namespace

TEST(ValoresRemessa, FieldNumbersNameTheirControlsAndTheCheckSkipsTheButtons)
{
    const auto &mapa = TfrmValoresRemessa::MapaCampos();
    EXPECT_EQ(mapa.keys(), (QStringList{"0", "1", "2", "4", "6", "7"}));
    EXPECT_EQ(mapa.value("6"), QStringLiteral("edtIRRF"));
    EXPECT_EQ(mapa.value("7"), QStringLiteral("cbbTipoRendimento"));
    EXPECT_FALSE(mapa.contains("3"));

    TfrmValoresRemessa v;
    EXPECT_FALSE(v.VerificaCampo(0)) << "no handler registered";
    std::vector<int> checados;
    v.SetOnValidaCampo([&](quint8 campo) { checados.push_back(campo); });
    const struct {
        const char *destino;
        bool bitmap, checa;
    } casos[] = {{"edtRendimentoPago", false, true}, {"btnBbDesfazer", false, false}, {"btnPrimeiro", true, false},
                 {"", false, true}};
    for (const auto &c : casos)
        EXPECT_EQ(v.VerificaCampo(7, QString::fromLatin1(c.destino), c.bitmap), c.checa) << c.destino;
    EXPECT_EQ(checados, (std::vector<int>{7, 7}));
}
