// A second start on the program folder of a running program: the clerk is
// told in a box that the program runs already for that folder, answers it
// from the keyboard, and the running program's window comes to the front,
// taking the keys again.
#include <QFileInfo>

#include "Passos.h"

namespace {

using janela::Condutor;

const QString kBoxDaSegunda = QStringLiteral("FormMessageZorv\tZorv 2014");
const QString kInicio = QStringLiteral("FoInicial\tZorv 2014");

TEST(Instancia, ASecondStartSaysTheProgramRunsAndBringsTheFirstToTheFront)
{
    JANELA_INICIA();
    // The second start: the same program folder and the same user's runtime
    // folder (where the running program listens), a test socket of its own.
    janela::Programa segundo(tela);
    segundo.Define(QStringLiteral("ZORV_HOME"), programa.Pasta());
    segundo.Define(QStringLiteral("XDG_RUNTIME_DIR"), QFileInfo(programa.Sonda()).absolutePath());
    Condutor c2(tela, segundo);
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_TRUE(c.Ate(QStringLiteral("o diálogo inicial não ficou ativo"),
                      [&] { return c.Pergunta(QStringLiteral("ativa")) == kInicio; }));

    // The clerk put the program aside (minimized), and starts it again.
    ASSERT_EQ(tela.X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("windowminimize")}).codigo,
              0);
    ASSERT_TRUE(c.Ate(QStringLiteral("o programa continuou ativo depois de minimizado"),
                      [&] { return c.Pergunta(QStringLiteral("ativa")) == QStringLiteral("-"); }));
    c.Foto(QStringLiteral("minimizado"));
    ASSERT_TRUE(segundo.Inicia());
    ASSERT_TRUE(c2.Ate(QStringLiteral("a segunda execução não mostrou o aviso"),
                       [&] { return c2.Pergunta(QStringLiteral("ativa")) == kBoxDaSegunda; }));
    ASSERT_TRUE(c2.EsperaJanela(QStringLiteral("Zorv 2014")));
    c2.Foto(QStringLiteral("aviso"));
    // The test socket answers a text on one line, its line ends as blanks.
    EXPECT_EQ(c2.Pergunta(QStringLiteral("texto Label1")).toStdString(),
              (QStringLiteral("O Zorv 2014 já está em execução para a pasta do programa ") + programa.Pasta()
               + QStringLiteral(".  Use a janela que já está aberta; ela será trazida para a frente."))
                  .toStdString());

    // Enter answers the box: the second ends, the first is in front again,
    // its start dialog active, and takes the next keys.
    c2.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c2.EsperaFim());
    EXPECT_EQ(segundo.Codigo(), 0);
    ASSERT_TRUE(c.Ate(QStringLiteral("o programa não voltou à frente"),
                      [&] { return c.Pergunta(QStringLiteral("ativa")) == kInicio; }));
    ASSERT_TRUE(c.EsperaTeclas()); // its windows painted again, the keys its own
    c.Foto(QStringLiteral("de-volta"));
    EXPECT_TRUE(programa.Rodando());
    c.Tecla(QStringLiteral("Return")); // "Criar uma nova declaração"
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Nova declaração")));
    c.Foto(QStringLiteral("nova-declaracao"));
}

} // namespace
