// The calculator: the display pattern, typing and results in each
// decimal-place mode, the tape, memory, errors (too large, division by zero)
// and the amount carried by dragging.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "model/Monetario.h"
#include "shell/FCalcula.h"
#include "shell/VisorLed.h"
#include "ui_FCalcula.h"

namespace {

TEST(Calculadora, DisplayPattern)
{
    // The mask is 25 characters wide: 12 integer digits with three dots, a comma and nine
    // decimals. Each expected string keeps that width. A leading Z and any dot before the first
    // digit become blanks, while a 9 is written even for zero, so 0 gives 14 blanks and then
    // "0,000000000".
    const QString mascara = QStringLiteral("ZZZ.ZZZ.ZZZ.ZZ9,999999999");
    const struct {
        // The fractions used, 0.5 and 0.125, are exact in binary, so the nine decimals compare
        // without rounding noise.
        long double valor;
        const char *esperado;
    } casos[] = {
        {0, "              0,000000000"},
        {5, "              5,000000000"},
        {1234.5L, "          1.234,500000000"},
        {-1234.5L, "          1.234,500000000"}, // the sign is not written
        {99999999999.5L, " 99.999.999.999,500000000"},
        {999999999999.0L, "999.999.999.999,000000000"},
        {0.125L, "              0,125000000"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataMascara(mascara, c.valor), QString::fromLatin1(c.esperado)) << double(c.valor);
}

class CalculadoraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The calculator's state lives outside the window and outlasts it, so it is reset before
        // the window is built. Otherwise a value or memory left by an earlier test would show up
        // in this one.
        EstadoCalculadora() = TEstadoCalculadora();
        calc = std::make_unique<TFoCalcula>(nullptr);
    }
    void Digita(const QString &teclas)
    {
        // Keys go in one character at a time, so "M+" or "MR" reaches Tecla as two calls and the M
        // has to be remembered until the next one.
        for (QChar c : teclas)
            calc->Tecla(c);
    }
    QString Visor() const { return calc->TextoFita(); }

    // Declared before calc, so it is destroyed after the window.
    testsupport::TempProgramDir dir;
    std::unique_ptr<TFoCalcula> calc;
};

TEST_F(CalculadoraTest, TypesComputesAndRoundsByTheDecimalPlaces)
{
    Digita(QStringLiteral("1234,5"));
    EXPECT_EQ(Visor(), QStringLiteral("1.234,5"));
    // The entry continues from the 1234,5 above: 1234,5 + 10 = 1244,5, padded to two places once
    // it is a result.
    Digita(QStringLiteral("+10="));
    EXPECT_EQ(Visor(), QStringLiteral("1.244,50"));
    // Changing the mode rewrites the result already shown, with no new calculation. Four places
    // pad it with zeros and the free mode drops them.
    calc->Interface()->RbFixa4->click();
    EXPECT_EQ(Visor(), QStringLiteral("1.244,5000"));
    calc->Interface()->RbLivre->click();
    EXPECT_EQ(Visor(), QStringLiteral("1.244,5"));
    calc->Interface()->RbFixa2->click();
    Digita(QStringLiteral("C10/3="));
    EXPECT_EQ(Visor(), QStringLiteral("3,33")); // cut, not rounded
    // Operations chain from left to right: 2*3 gives 6, then 6-10 gives -4. A negative result also
    // turns the display red.
    Digita(QStringLiteral("C2*3-10="));
    EXPECT_EQ(Visor(), QStringLiteral("-4,00"));
    EXPECT_EQ(calc->Interface()->LlDisplay->CorAcesa(), QColor(0xFF, 0, 0));
    EXPECT_TRUE(calc->Fita().contains(QStringLiteral("-4,00 =")));
    // An 11-digit entry takes no twelfth digit.
    Digita(QStringLiteral("C123456789012"));
    EXPECT_EQ(Visor(), QStringLiteral("12.345.678.901"));
}

TEST_F(CalculadoraTest, DivisionByZeroIsAnErrorAndKeepsTheState)
{
    Digita(QStringLiteral("12/0="));
    EXPECT_TRUE(calc->VisorEmErro());
    EXPECT_TRUE(calc->Fita().contains(QStringLiteral("** Erro **")));
    EXPECT_EQ(EstadoCalculadora().acumulador, 12);
    EXPECT_EQ(EstadoCalculadora().operacao, QStringLiteral("/"));
    // A divisor typed next finishes the same division.
    Digita(QStringLiteral("4="));
    EXPECT_FALSE(calc->VisorEmErro());
    EXPECT_EQ(Visor(), QStringLiteral("3,00"));
}

TEST_F(CalculadoraTest, AResultTooLargeClearsTheCalculator)
{
    // The product, 999999999990, has 12 digits, one more than an entry accepts. Unlike a division
    // by zero, this error drops both the value and the pending operation, so the next digit starts
    // afresh.
    Digita(QStringLiteral("99999999999*10="));
    EXPECT_TRUE(calc->VisorEmErro());
    EXPECT_EQ(EstadoCalculadora().valor, 0);
    EXPECT_TRUE(EstadoCalculadora().operacao.isEmpty());
    Digita(QStringLiteral("7"));
    EXPECT_FALSE(calc->VisorEmErro());
    EXPECT_EQ(Visor(), QStringLiteral("7"));
}

TEST_F(CalculadoraTest, MemoryClearEntryAndSign)
{
    Digita(QStringLiteral("25M+"));
    // The window is never shown in this test, so isVisible would be false regardless; isVisibleTo
    // asks whether the label would appear if its window did.
    EXPECT_TRUE(calc->Interface()->LbMemoria->isVisibleTo(calc.get()));
    // The C before the 5 clears the entry but not the memory, which goes from 25 to 25-5 = 20.
    Digita(QStringLiteral("C5M-"));
    Digita(QStringLiteral("C"));
    Digita(QStringLiteral("MR"));
    EXPECT_EQ(Visor(), QStringLiteral("20,00"));
    Digita(QStringLiteral("S"));
    EXPECT_EQ(Visor(), QStringLiteral("-20"));
    Digita(QStringLiteral("C123"));
    // Character 8 is backspace: it removes the 3 from 123.
    calc->Tecla(QChar(8));
    EXPECT_EQ(Visor(), QStringLiteral("12,00"));
    // AC with nothing pending clears the memory too.
    Digita(QStringLiteral("CC"));
    EXPECT_FALSE(calc->Interface()->LbMemoria->isVisibleTo(calc.get()));
    EXPECT_EQ(EstadoCalculadora().memoria, 0);
}

TEST_F(CalculadoraTest, EscClearsFirstAndClosesWhenNothingIsLeft)
{
    calc->show();
    // Leaves two things to clear, 7 in memory and 3 as the entry, so closing takes three Escs.
    Digita(QStringLiteral("7M+3"));
    QTest::keyClick(calc.get(), Qt::Key_Escape);
    EXPECT_TRUE(calc->isVisible()) << "the first Esc only clears the entry";
    QTest::keyClick(calc.get(), Qt::Key_Escape);
    EXPECT_TRUE(calc->isVisible()) << "the second clears the memory";
    EXPECT_EQ(EstadoCalculadora().memoria, 0);
    QTest::keyClick(calc.get(), Qt::Key_Escape);
    EXPECT_FALSE(calc->isVisible());
    // The keys' captions use a real dash, not two hyphens.
    EXPECT_EQ(calc->Interface()->BtMSub->text(), QStringLiteral("M\u2013"));
    EXPECT_EQ(calc->Interface()->BtSinal->text(), QStringLiteral("+/\u2013"));
}

TEST_F(CalculadoraTest, CopyPasteAndTheStateOutlivesTheWindow)
{
    // Pasted text acts like typed keys, operators included, so this computes 15. Copying gives
    // back the plain "15", without the padding zeros of the display.
    QApplication::clipboard()->setText(QStringLiteral("12+3="));
    calc->ColaEntrada();
    EXPECT_EQ(Visor(), QStringLiteral("15,00"));
    calc->CopiaEntrada();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("15"));
    calc->show();
    shellteste::SalvaTela(calc.get(), QStringLiteral("calculadora"), QStringLiteral("resultado"));
    // The first window is destroyed before the second is built, so the 15 can only come from the
    // shared state.
    calc.reset();
    TFoCalcula outra(nullptr);
    EXPECT_EQ(outra.TextoFita(), QStringLiteral("15,00"));
}

TEST_F(CalculadoraTest, OnlyOneWindowAndItOpensAgainWithTheSameValue)
{
    // The fixture's own window goes first, leaving only the one opened by ExibeCalculadora. The
    // value is then set directly in the state, and the new window must pick it up.
    calc.reset();
    EstadoCalculadora().valor = 42;
    ExibeCalculadora(nullptr);
    TFoCalcula *primeira = FoCalcula();
    ASSERT_NE(primeira, nullptr);
    ExibeCalculadora(nullptr);
    EXPECT_EQ(FoCalcula(), primeira);
    EXPECT_EQ(primeira->TextoFita(), QStringLiteral("42,00"));
    FechaCalculadora();
    // Pending events are run before checking that the window is gone, so primeira must not be used
    // from here on.
    QApplication::processEvents();
    EXPECT_EQ(FoCalcula(), nullptr);
}

TEST(CalculadoraArraste, CarriesTheAmountAsMoney)
{
    // The amount carried is read by a money field exactly as typed there.
    TDragMonetario arrastado(QStringLiteral("1234,56"));
    // Money built from an integer counts ten-thousandths: 1234,56 x 10000 = 12345600.
    EXPECT_EQ(arrastado.Monetario()->GetValor(), Money(12345600));
}

} // namespace
