/*
 * Checks a fixed-point money type and the observable value cells built on it: typed amounts, whole
 * numbers, month counts, and totals made of other cells. A total observes its parts; when one
 * changes, it marks its sum stale, passes the notification on and adds up again at the next read.
 * Plain getters read a negative amount as zero, while the Bruto getters give the stored figure.
 * Observers are registered by address, so a counter that would die before the cell it watches has
 * to be removed first.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <limits>
#include <memory>

#include "model/Meses.h"
#include "model/Monetario.h"

namespace {

// Counts the notifications of a value.
struct Contador : IObservavel {
    // Runs on for the counter's whole life and is not reset, so later expectations in a test are
    // cumulative: one change followed by two clears reads 3.
    int atualizacoes = 0;
    // Goes up when a value is destroyed while this observer is still registered with it.
    int desligamentos = 0;
    void Atualiza(IDadoBasico *) override { ++atualizacoes; }
    void Desliga(IDadoBasico *) override { ++desligamentos; }
};

// Money keeps four decimal places, so a cent is 100 units and reais(1234, 56) is 12345600. The
// sign of inteiro does not reach the cents: reais(-7, 50) would be -6,50, so negative amounts are
// written by negating the result.
Money reais(qint64 inteiro, int centavos = 0)
{
    return inteiro * MoneyUnidade + centavos * 100;
}

struct CasoTexto {
    const char16_t *digitado;
    Money esperado;
};

const CasoTexto casosTexto[] = {
    {u"1.234,567", reais(1234, 56)},     // thousands removed, third decimal cut, not rounded
    {u"1234,569", reais(1234, 56)},
    {u"1,2", reais(1, 20)},
    {u"1,23456", reais(1, 23)},         // only three decimals are kept, the third cut
    {u"-5", reais(5)},                   // the minus sign cannot be typed
    {u" R$ 12,50 ", reais(12, 50)},
    {u"12,3,4", reais(12, 34)},          // a second separator is dropped
    {u",5", 5000},
    {u"7,", reais(7)},
    {u"99999999999,99", MoneyLimite},    // the limit itself passes
    {u"99.999.999.999,999", MoneyLimite}, // the third decimal is cut, so this passes too
    {u"0", 0},
};

} // namespace

TEST(TMonetario, SetTextoReadsTheProgramsFormat)
{
    for (const CasoTexto &c : casosTexto) {
        TMonetario m;
        m.SetTexto(QString::fromUtf16(c.digitado));
        // The typed text goes into the failure message because the rows share this one check, and
        // a failure would otherwise not say which row broke.
        EXPECT_EQ(m.GetValor(), c.esperado) << QString::fromUtf16(c.digitado).toStdString();
    }
}

// A text with no usable character is a request to clear, not an error. The first one takes 3,00 to
// zero; the second finds zero already there and still notifies, hence the count of 2.
TEST(TMonetario, EmptyCleanedTextClearsAndNotifies)
{
    TMonetario m;
    m.SetValor(reais(3));
    Contador obs;
    m.AdicionaObservador(&obs);
    m.SetTexto(QStringLiteral("abc"));
    EXPECT_EQ(m.GetValor(), 0);
    EXPECT_EQ(obs.atualizacoes, 1);
    m.SetTexto(QString());
    EXPECT_EQ(obs.atualizacoes, 2); // Limpa always notifies
    m.RemoveObservador(&obs);
}

// A refusal must be complete: the exception leaves the earlier 8,00 in place and reaches no
// observer.
TEST(TMonetario, RefusedTextsRaise108AndKeepTheValue)
{
    struct Caso {
        const char16_t *digitado;
        const char16_t *mensagem;
    };
    // The message has two forms. 100000000000 can be read but is above the limit, so the limit
    // alone is named; a lone comma, or twenty nines, which no 64-bit integer holds, gets the typed
    // text appended.
    const Caso casos[] = {
        {u"100000000000", u"Valor excede o máximo permitido pelo programa: 99.999.999.999,99."},
        {u",", u"Valor excede o máximo permitido pelo programa: 99.999.999.999,99: ,."},
        {u"99999999999999999999", u"Valor excede o máximo permitido pelo programa: 99.999.999.999,99: "
                                  u"99999999999999999999."},
    };
    for (const Caso &c : casos) {
        TMonetario m;
        m.SetValor(reais(8));
        Contador obs;
        m.AdicionaObservador(&obs);
        const QString texto = QString::fromUtf16(c.digitado);
        try {
            m.SetTexto(texto);
            // Reached only when SetTexto returns normally; without it a wrongly accepted text
            // could pass through the try block unnoticed.
            ADD_FAILURE() << "accepted " << texto.toStdString();
        } catch (const EMonetarioInvalido &e) {
            EXPECT_EQ(e.Codigo(), 108);
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.mensagem));
        }
        EXPECT_EQ(m.GetValor(), reais(8));
        EXPECT_EQ(obs.atualizacoes, 0);
        m.RemoveObservador(&obs);
    }
}

// The sign is hidden on reading, not on storing. EhZero and both texts follow the clamped reading,
// so a stored -7,00 counts as zero although GetValorBruto still returns it.
TEST(TMonetario, NegativeAmountsReadAsZeroButStayRaw)
{
    TMonetario m;
    m.SetValor(-reais(7));
    EXPECT_EQ(m.GetValor(), 0);
    EXPECT_EQ(m.GetValorBruto(), -reais(7));
    EXPECT_TRUE(m.EhZero());
    EXPECT_EQ(m.GetTexto(), QStringLiteral("0,00"));
    EXPECT_EQ(m.GetTextoExibicao(), QStringLiteral("0,00"));
}

// GetTexto gives the form for editing, without thousands separators, and GetTextoExibicao the form
// for display, with them. Rounding may carry into the whole part: 999950 is 99,995 and shows as
// 100,00.
TEST(TMonetario, DisplayAndEditingTexts)
{
    struct Caso {
        Money valor;
        bool umaDecimal;
        const char16_t *texto;
        const char16_t *exibicao;
    };
    const Caso casos[] = {
        {0, false, u"0,00", u"0,00"},
        {reais(1234567, 89), false, u"1234567,89", u"1.234.567,89"},
        {MoneyLimite, false, u"99999999999,99", u"99.999.999.999,99"},
        {12345, false, u"1,23", u"1,23"},   // 1,2345: the fourth decimal place is hidden
        {12350, false, u"1,24", u"1,24"},   // and rounds half away from zero
        {999950, false, u"100,00", u"100,00"},
        {reais(123, 45), true, u"123,5", u"123,5"},
        {reais(1000, 4), true, u"1000,0", u"1.000,0"},
        {reais(999), false, u"999,00", u"999,00"},
        {reais(1000), false, u"1000,00", u"1.000,00"},
    };
    for (const Caso &c : casos) {
        TMonetario m;
        m.SetUmaDecimal(c.umaDecimal);
        m.SetValor(c.valor);
        EXPECT_EQ(m.GetTexto(), QString::fromUtf16(c.texto)) << c.valor;
        EXPECT_EQ(m.GetTextoExibicao(), QString::fromUtf16(c.exibicao)) << c.valor;
    }
}

// The one-decimal setting affects the texts, not the stored amount: 12,34 is kept whole and shown
// as 12,3. Feeding the shown text back is therefore lossy and leaves 12,30.
TEST(TMonetario, OneDecimalCellsReadTwoDecimalsAndShowOne)
{
    TMonetario m;
    m.SetUmaDecimal(true);
    m.SetTexto(QStringLiteral("12,34"));
    EXPECT_EQ(m.GetValor(), reais(12, 34));
    EXPECT_EQ(m.GetTexto(), QStringLiteral("12,3"));
    m.SetTexto(m.GetTexto()); // editing the shown text keeps what is shown
    EXPECT_EQ(m.GetValor(), reais(12, 30));
}

// Only the texts drop the decimals, rounding the half up: 1234,50 shows as 1235.
TEST(TNumero, ShowsNoDecimals)
{
    TNumero n;
    n.SetValor(reais(1234, 50));
    EXPECT_EQ(n.GetTexto(), QStringLiteral("1235"));
    EXPECT_EQ(n.GetTextoExibicao(), QStringLiteral("1.235"));
    n.SetValor(reais(3));
    EXPECT_EQ(n.GetTexto(), QStringLiteral("3"));
}

// The first SetValor goes from 0 to 5,00 and counts one, the repeat counts none, and the two Limpa
// calls add one each although the second changes nothing, which makes 3.
TEST(TMonetario, SetValorNotifiesOnlyOnChangeLimpaAlways)
{
    TMonetario m;
    Contador obs;
    m.AdicionaObservador(&obs);
    m.SetValor(reais(5));
    m.SetValor(reais(5));
    EXPECT_EQ(obs.atualizacoes, 1);
    m.Limpa();
    m.Limpa();
    EXPECT_EQ(obs.atualizacoes, 3);
    m.RemoveObservador(&obs);
}

// The operand is taken as its clamped reading, but the result is stored raw. Neither call
// notifies, so an observer does not learn of the new amount from them.
TEST(TMonetario, SomaAndSubtraiUseTheOthersReadValueWithoutNotifying)
{
    TMonetario a, b, negativo;
    a.SetValor(reais(10));
    b.SetValor(reais(4));
    negativo.SetValor(-reais(100));
    Contador obs;
    a.AdicionaObservador(&obs);
    a.Soma(b);
    // Subtracting the raw -100,00 would have given 114,00; reading it as zero leaves 14,00.
    a.Subtrai(negativo); // reads 0
    EXPECT_EQ(a.GetValor(), reais(14));
    for (int i = 0; i < 4; ++i)
        a.Subtrai(b);
    // Four times 4,00 taken from 14,00 is -2,00; clamping the stored amount after each step would
    // have ended at 0.
    EXPECT_EQ(a.GetValorBruto(), -reais(2));
    EXPECT_EQ(obs.atualizacoes, 0);
    a.RemoveObservador(&obs);
}

// Here the text is a plain count of cents and a refusal comes back as a code instead of an
// exception: 0 accepted, 108 above the limit, 71 not readable as digits.
TEST(TMonetario, SetTextoCentavos)
{
    struct Caso {
        const char16_t *texto;
        quint16 codigo;
        Money valor;
    };
    const Caso casos[] = {
        {u"12345", 0, reais(123, 45)},
        {u"05", 0, reais(0, 5)},
        {u"5", 0, reais(0, 5)},             // five cents, not fifty
        {u"0", 0, 0},
        {u"9999999999999", 0, MoneyLimite},
        {u"10000000000000", 108, reais(1)}, // above the limit: unchanged
        {u"1a", 71, reais(1)},
        {u"-100", 71, reais(1)},
        {u"12,34", 71, reais(1)},
        {u"", 71, reais(1)},
        {u"99999999999999999999999", 71, reais(1)},
    };
    for (const Caso &c : casos) {
        TMonetario m;
        // Starting from 1,00 rather than 0 lets the refused rows show that the old amount was kept
        // and not cleared.
        m.SetValor(reais(1));
        EXPECT_EQ(m.SetTextoCentavos(QString::fromUtf16(c.texto)), c.codigo) << QString::fromUtf16(c.texto).toStdString();
        EXPECT_EQ(m.GetValor(), c.valor) << QString::fromUtf16(c.texto).toStdString();
    }
}

TEST(TDragMonetario, CarriesTheTypedAmount)
{
    TDragMonetario d(QStringLiteral("1.500,25"));
    EXPECT_EQ(d.Monetario()->GetValor(), reais(1500, 25));
    // The constructor reads the text by the same rules as a cell, so a text above the limit throws
    // and no object comes into being.
    EXPECT_THROW(TDragMonetario(QStringLiteral("1000000000000")), EMonetarioInvalido);
}

// ----------------------------------------------------------------- totals

TEST(TMonetarioTotal, AddedAndSubtractedPartsReadThroughGetValor)
{
    TMonetario a, b, c, negativo;
    a.SetValor(reais(10));
    b.SetValor(reais(3));
    c.SetValor(reais(20));
    negativo.SetValor(-reais(50));
    TMonetarioTotal t;
    t.AdicionaParcela(&a);
    t.SubtraiParcela(&c);
    t.AdicionaParcela(&b); // goes before the subtracted part
    t.AdicionaParcela(&negativo);
    // An assertion that stops the test, because the indexes read next need four parts to exist.
    ASSERT_EQ(t.Parcelas().size(), 4u);
    EXPECT_EQ(t.Parcelas()[2], &negativo);
    EXPECT_EQ(t.Parcelas()[3], &c);
    EXPECT_EQ(t.QuantidadeSomadas(), 3);
    // The parts read 10 + 3 + 0 - 20 = -7: negativo enters as zero, not as -50. The total is then
    // clamped in turn, so only the raw reading shows the -7,00.
    EXPECT_EQ(t.GetValor(), 0);
    EXPECT_EQ(t.GetValorBruto(), -reais(7));
    EXPECT_EQ(t.GetTexto(), QStringLiteral("0,00"));
    c.SetValor(reais(1));
    EXPECT_EQ(t.GetValor(), reais(12));
    EXPECT_EQ(t.GetTextoExibicao(), QStringLiteral("12,00"));
    t.SetValor(reais(99)); // a total is not set
    t.SetTexto(QStringLiteral("99"));
    t.SetTexto(QString()); // nor typed: it stays with its parts
    EXPECT_EQ(t.Parcelas().size(), 4u);
    EXPECT_EQ(t.GetValor(), reais(12));
}

// The totals are chained: a feeds t, t feeds tt, and tt has the observer. One change in a must
// travel through both totals before obs hears of it.
TEST(TMonetarioTotal, PartChangesMarkStaleAndPropagateTheNotification)
{
    TMonetario a, b;
    TMonetarioTotal t, tt;
    t.AdicionaParcela(&a);
    tt.AdicionaParcela(&t);
    tt.AdicionaParcela(&b);
    Contador obs;
    tt.AdicionaObservador(&obs);
    // This read also prepares what follows: summing tt reads t, which leaves both sums valid, so
    // that the next change can be seen to make them stale.
    EXPECT_EQ(tt.GetValor(), 0);
    EXPECT_TRUE(t.SomaValida());
    // Cleared by hand so that the flag found set further down can only come from the change in a.
    t.SetAlterado(false);

    a.SetValor(reais(5));
    EXPECT_FALSE(t.SomaValida()); // recomputed on the next read only
    EXPECT_FALSE(tt.SomaValida());
    EXPECT_TRUE(t.Alterado());
    EXPECT_EQ(obs.atualizacoes, 1);
    b.SetValor(reais(2));
    // tt was already stale when b changed, and it notified again all the same; a stale sum does
    // not hold back notifications.
    EXPECT_EQ(obs.atualizacoes, 2);
    EXPECT_EQ(tt.GetValor(), reais(7));
    EXPECT_TRUE(t.SomaValida());
    tt.RemoveObservador(&obs);
}

// Added parts come first in the list and a count marks where the subtracted ones begin, so the
// count must fall when an added part leaves. Without that, losing the 10 would turn 3 - 20 - 4 =
// -21 into 3 + 20 - 4 = 19.
TEST(TMonetarioTotal, DetachingPartsKeepsAddedAndSubtractedApart)
{
    // Which part goes away first, and the sum left: an added part leaving
    // must not make the first subtracted part count as added.
    struct Caso {
        int destruida; // index into {a10, b3, c20 (subtracted), d4 (subtracted)}
        Money bruto;
        int somadas;
    };
    const Caso casos[] = {
        {0, reais(3 - 20 - 4), 1},
        {1, reais(10 - 20 - 4), 1},
        {2, reais(10 + 3 - 4), 2},
        {3, reais(10 + 3 - 20), 2},
    };
    for (const Caso &caso : casos) {
        std::unique_ptr<TMonetario> p[4];
        const Money valores[4] = {reais(10), reais(3), reais(20), reais(4)};
        for (int i = 0; i < 4; ++i) {
            p[i] = std::make_unique<TMonetario>();
            p[i]->SetValor(valores[i]);
        }
        TMonetarioTotal t;
        t.AdicionaParcela(p[0].get());
        t.AdicionaParcela(p[1].get());
        t.SubtraiParcela(p[2].get());
        t.SubtraiParcela(p[3].get());
        EXPECT_EQ(t.GetValorBruto(), reais(10 + 3 - 20 - 4));
        Contador obs;
        t.AdicionaObservador(&obs);
        // Destroying the part is enough to detach it: the total drops it, corrects its count and
        // notifies once, with no call on the total itself.
        p[caso.destruida].reset();
        EXPECT_EQ(obs.atualizacoes, 1) << caso.destruida;
        EXPECT_EQ(t.Parcelas().size(), 3u);
        EXPECT_EQ(t.QuantidadeSomadas(), caso.somadas) << caso.destruida;
        EXPECT_EQ(t.GetValorBruto(), caso.bruto) << caso.destruida;
        // A part added after the detachment still lands among the added.
        TMonetario e;
        e.SetValor(reais(100));
        t.AdicionaParcela(&e);
        EXPECT_EQ(t.GetValorBruto(), caso.bruto + reais(100)) << caso.destruida;
        t.RemoveObservador(&obs);
        t.Limpa(); // before e goes
    }
}

TEST(TMonetarioTotal, LimpaAndDestroyStopObservingTheParts)
{
    TMonetario a;
    Contador externo;
    {
        TMonetarioTotal t;
        t.AdicionaParcela(&a);
        t.AdicionaParcela(&a); // the same part twice counts twice
        a.SetValor(reais(2));
        EXPECT_EQ(t.GetValor(), reais(4));
        // One registration per entry in the list, not per distinct part, so clearing has to undo
        // both.
        EXPECT_EQ(a.QuantidadeObservadores(), 2);
        Contador obs;
        t.AdicionaObservador(&obs);
        t.Limpa();
        EXPECT_EQ(obs.atualizacoes, 1);
        EXPECT_EQ(a.QuantidadeObservadores(), 0);
        EXPECT_TRUE(t.Parcelas().empty());
        EXPECT_EQ(t.QuantidadeSomadas(), 0);
        EXPECT_EQ(t.GetValor(), 0);
        t.RemoveObservador(&obs);

        // Registers with a once more, so that the end of the block tests the destructor and not
        // the Limpa above. externo is left registered on purpose: it outlives the total and must
        // receive its Desliga.
        t.SubtraiParcela(&a);
        t.AdicionaObservador(&externo);
    }
    EXPECT_EQ(a.QuantidadeObservadores(), 0);
    EXPECT_EQ(externo.desligamentos, 1);
    a.SetValor(reais(9)); // nobody left to call
}

// ------------------------------------------------------------------ months

TEST(TMeses, SetTexto)
{
    struct Caso {
        const char16_t *digitado;
        Money esperado;  // the count after the text (starting from 2,0)
        quint16 codigo;  // 0 accepted
    };
    const Caso casos[] = {
        {u"12,5", 125000, 0},
        {u"999,9", MesesLimite, 0},
        {u"999,99", 20000, 286},     // above 999,9
        {u"1000", 20000, 286},
        {u"100,555", 1005500, 0},      // seven characters: the third decimal is cut
        {u"1234567", 20000, 286},      // seven digits: refused, not zero
        {u"123,456", 1234500, 0},
        {u"1.234,567", 20000, 286},
        {u"99999999999999999999", 20000, 286},
        {u",", 20000, 108},
        {u"-3", 30000, 0},
        {u"x", 0, 0},                  // empty after cleaning: cleared
    };
    for (const Caso &c : casos) {
        TMeses m;
        // Starts at 2,0 so that a refused text (still 20000) differs from a cleared one (0).
        m.SetQuantidade(20000);
        const QString texto = QString::fromUtf16(c.digitado);
        quint16 codigo = 0;
        try {
            m.SetTexto(texto);
        } catch (const EMonetarioInvalido &e) {
            // Stays 0 when nothing is thrown, so accepted and refused rows share the checks below.
            codigo = e.Codigo();
        }
        EXPECT_EQ(codigo, c.codigo) << texto.toStdString();
        EXPECT_EQ(m.GetQuantidade(), c.esperado) << texto.toStdString();
        EXPECT_EQ(m.GetValor(), 0); // the inherited amount is not used
    }
}

TEST(TMeses, TextsShowOneDecimalAndTheLimitMessageNamesIt)
{
    TMeses m;
    m.SetTexto(QStringLiteral("12,5"));
    EXPECT_EQ(m.GetTexto(), QStringLiteral("12,5"));
    EXPECT_EQ(m.GetTextoExibicao(), QStringLiteral("12,5"));
    // SetQuantidade takes a negative count without complaint; as with amounts, it reads as zero
    // and stays visible in the raw getter.
    m.SetQuantidade(-10000);
    EXPECT_EQ(m.GetQuantidade(), 0);
    EXPECT_EQ(m.GetQuantidadeBruta(), -10000);
    try {
        m.SetTexto(QStringLiteral("1000"));
        ADD_FAILURE();
    } catch (const EMonetarioInvalido &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("999,9")));
    }
}

TEST(TMesesTotal, SumsItsPartsLiveAndForgetsDetachedOnes)
{
    auto a = std::make_unique<TMeses>();
    TMeses b;
    TMesesTotal t;
    t.AdicionaParcela(a.get());
    t.AdicionaParcela(&b);
    Contador obs;
    t.AdicionaObservador(&obs);
    a->SetTexto(QStringLiteral("10,5"));
    b.SetTexto(QStringLiteral("999,9"));
    EXPECT_EQ(obs.atualizacoes, 2);
    EXPECT_FALSE(t.SomaValida());
    EXPECT_EQ(t.GetQuantidade(), 105000 + MesesLimite);
    // The limit of 999,9 binds a single typed count, not a sum: 10,5 + 999,9 gives 1010,4.
    EXPECT_EQ(t.GetTexto(), QStringLiteral("1010,4"));
    t.SetQuantidade(0); // a total is not set
    t.SetTexto(QString());
    EXPECT_EQ(t.GetQuantidade(), 105000 + MesesLimite);
    // The part's own destruction removes it from the total, leaving b alone with its 999,9.
    a.reset();
    EXPECT_EQ(t.QuantidadeParcelas(), 1);
    EXPECT_EQ(t.QuantidadeSomadas(), 1);
    EXPECT_EQ(t.GetQuantidade(), MesesLimite);
    t.LimpaMeses();
    EXPECT_EQ(b.QuantidadeObservadores(), 0);
    EXPECT_EQ(t.GetQuantidade(), 0);
    t.RemoveObservador(&obs);
}

// Works in steps of 100 units: 3439449 is 343,9449 and falls to 343,94, while 3439450 is exactly
// half way and rises to 343,95. Negative halves move away from zero too, so -150 becomes -200.
TEST(Money, ArredondaCentavosHalfAwayFromZero)
{
    const std::pair<Money, Money> casos[] = {
        {3439449, 3439400}, {3439450, 3439500}, {-150, -200}, {-149, -100}, {0, 0}, {MoneyLimite, MoneyLimite},
    };
    for (const auto &[valor, esperado] : casos)
        EXPECT_EQ(ArredondaCentavos(valor), esperado) << valor;
}

// These conversions are stricter than a cell's SetTexto: they keep the sign, round past the fourth
// decimal instead of cutting at the third, and refuse separators, exponents and empty text. The
// range is that of qint64, and one unit above its maximum is refused.
TEST(Money, TextConversionsAreExact)
{
    struct Leitura {
        const char16_t *texto;
        bool ok;
        Money valor;
    };
    const Leitura leituras[] = {
        {u"0,0001", true, 1},
        {u"0,00005", true, 1},                // past the fourth decimal: half away from zero
        {u"-0,00005", true, -1},
        {u"0,00004", true, 0},
        {u"-12,5", true, -125000},
        {u" 3 ", true, 30000},
        {u"922337203685477,5807", true, std::numeric_limits<qint64>::max()},
        {u"922337203685477,5808", false, 0},
        {u"1.000", false, 0},                  // no thousands separators here
        {u"1e3", false, 0},
        {u"", false, 0},
        {u"-", false, 0},
    };
    for (const Leitura &l : leituras) {
        Money v = 0;
        EXPECT_EQ(TextoParaMoney(QString::fromUtf16(l.texto), v), l.ok) << QString::fromUtf16(l.texto).toStdString();
        // The output is compared only after success; what a failed conversion leaves in v is not
        // part of the check.
        if (l.ok) {
            EXPECT_EQ(v, l.valor) << QString::fromUtf16(l.texto).toStdString();
        }
    }
    EXPECT_EQ(MoneyParaTexto(-125000, 2, true), QStringLiteral("-12,50"));
    EXPECT_EQ(MoneyParaTexto(-49, 2, false), QStringLiteral("0,00")); // no "-0,00"
    EXPECT_EQ(MoneyParaTexto(12345678, 4, true), QStringLiteral("1.234,5678"));
    // The smallest qint64 has no positive counterpart in the type, so simply negating it to format
    // the digits would overflow. Its fraction ,5808 rounds the whole part from 477 up to 478.
    EXPECT_EQ(MoneyParaTexto(std::numeric_limits<qint64>::min(), 0, true),
              QStringLiteral("-922.337.203.685.478"));
}
