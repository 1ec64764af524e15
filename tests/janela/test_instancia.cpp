// A second start on the program folder of a running program: the clerk is
// told in a box that the program runs already for that folder, answers it
// from the keyboard, and the running program's window comes to the front
// with what was open over it, taking the keys again.
//
// The cases: the first program minimized at its start dialog, and at the
// start-up's box of the backups found (which has no owner window): the
// second's box names the folder, Enter answers it, the second ends with code
// 0, and the first is in front again with what was open over its window,
// taking the next keys. The first with the new declaration's dialog open
// and the cursor in its empty CNPJ: the second's box is on top of every
// window (the window manager's stacking order) with the keyboard, and after
// Enter the dialog is back with the cursor in the same field and no
// message; Tab then runs the field's check. The same with the first program
// stopped (SIGSTOP) until the second's box is mapped and on top, then
// running again: the box stays on top with the keyboard and the first shows
// no message.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Passos.h"
#include "platform/os/Registro.h"

namespace {

using janela::Condutor;

const QString kBoxDaSegunda = QStringLiteral("FormMessageZorv\tZorv 2014");
const QString kInicio = QStringLiteral("FoInicial\tZorv 2014");
const QString kCopia = QStringLiteral("FormMessageZorv\tInformação");

// The second start: the same program folder and the same user's runtime
// folder (where the running program listens), a test socket of its own.
void ComoSegunda(janela::Programa &segundo, const janela::Programa &programa)
{
    segundo.Define(QStringLiteral("ZORV_HOME"), programa.Pasta());
    segundo.Define(QStringLiteral("XDG_RUNTIME_DIR"), QFileInfo(programa.Sonda()).absolutePath());
}

// The title of the window on top of every other (the window manager's
// stacking order, bottom to top).
QString NoTopo(const janela::TelaX &tela)
{
    const QString lista = tela.X(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")})
                              .texto.section(u'#', 1)
                              .trimmed();
    const QString topo = lista.section(u',', -1).trimmed();
    if (topo.isEmpty())
        return QString();
    return tela.X(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), topo}).texto.trimmed();
}

// The clerk minimizes the program while `ativa` is open over its window,
// starts it again, answers the second's box with Enter, and finds `ativa`
// in front, taking the keys (Enter on it leads to the start dialog).
void SegundaExecucao(janela::TelaX &tela, janela::Programa &programa, const QString &ativa)
{
    Condutor c(tela, programa);
    janela::Programa segundo(tela);
    ComoSegunda(segundo, programa);
    Condutor c2(tela, segundo);
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Novidades")));
    c.Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(c.Ate(QStringLiteral("não ficou ativo: ") + ativa,
                      [&] { return c.Pergunta(QStringLiteral("ativa")) == ativa; }));
    c.Foto(QStringLiteral("aberto"));

    ASSERT_EQ(tela.X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("windowminimize")}).codigo,
              0);
    ASSERT_TRUE(c.EsperaSumir(ativa.section(u'\t', 1)));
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

    // Enter answers the box: the second ends, the first is in front again
    // with what was open over its window, and takes the next keys.
    c2.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c2.EsperaFim());
    EXPECT_EQ(segundo.Codigo(), 0);
    ASSERT_TRUE(c.Ate(QStringLiteral("o programa não voltou à frente com ") + ativa,
                      [&] { return c.Pergunta(QStringLiteral("ativa")) == ativa; }));
    ASSERT_TRUE(c.EsperaTeclas()); // its windows painted again, the keys its own
    c.Foto(QStringLiteral("de-volta"));
    EXPECT_TRUE(programa.Rodando());
    if (ativa != kInicio) {
        c.Tecla(QStringLiteral("Return"));
        ASSERT_TRUE(c.Ate(QStringLiteral("o diálogo inicial não veio"),
                          [&] { return c.Pergunta(QStringLiteral("ativa")) == kInicio; }));
    }
    c.Tecla(QStringLiteral("Return")); // "Criar uma nova declaração"
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Nova declaração")));
    c.Foto(QStringLiteral("nova-declaracao"));
}

TEST(Instancia, ASecondStartSaysTheProgramRunsAndBringsTheFirstToTheFront)
{
    janela::TelaX tela;
    ASSERT_TRUE(tela.Erro().isEmpty()) << tela.Erro().toStdString();
    janela::Programa programa(tela);
    ASSERT_TRUE(programa.Inicia()) << janela::Programa::Executavel().toStdString();
    SegundaExecucao(tela, programa, kInicio);
}

// The box of the start-up that lists the backups found has no owner window:
// minimized with the program, it comes back with the window.
TEST(Instancia, ABoxOfTheStartUpComesBackWithTheWindow)
{
    janela::TelaX tela;
    ASSERT_TRUE(tela.Erro().isEmpty()) << tela.Erro().toStdString();
    janela::Programa programa(tela);
    const QString copias = programa.Arquivo(QStringLiteral("CopSeg"));
    ASSERT_TRUE(QDir().mkpath(copias));
    QFile copia(copias + QStringLiteral("/copsegauto.cmp"));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.close();
    TRegistro::SetArquivo(programa.Home() + QStringLiteral("/.config/Zorv2014/registro.ini"));
    ASSERT_TRUE(TRegistro::GravaValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault"), copias));
    TRegistro::SetArquivo(QString());
    ASSERT_TRUE(programa.Inicia()) << janela::Programa::Executavel().toStdString();
    SegundaExecucao(tela, programa, kCopia);
}

// A second start while the clerk has just typed in a dialog of the running
// program (the new declaration's CNPJ, still empty): the second's box comes
// up on top of every window, with the keyboard. Enter answers it, and the
// first is in front again with its dialog, the cursor in the same field and
// no check of that field run: bringing the window to the front leaves no
// field. The field's check still runs when the clerk leaves it.
enum class Enquanto {
    Nada,
    // The first is stopped while the box comes up and runs again once it is
    // mapped (busy on a loaded machine): what it then handles late (losing
    // the keyboard to the box) puts nothing over the box and runs no check.
    PrimeiroParado,
    // The clerk brings the running window over the box (as its button in a
    // task bar does), then the box back: the dialog takes the keyboard and
    // gives it up again with no check of its field run.
    PrimeiroPorCima,
};

// Activates the visible window whose title matches `titulo` (xdotool's
// regular expression), as a task bar's button does.
void Ativa(const janela::TelaX &tela, const QString &titulo)
{
    ASSERT_EQ(tela.X(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                 titulo, QStringLiteral("windowactivate")})
                  .codigo,
              0);
}

void SegundaSobreDialogo(Enquanto enquanto)
{
    const bool primeiroParado = enquanto == Enquanto::PrimeiroParado;
    JANELA_INICIA();
    janela::PrimeiroInicio(c);
    c.Tecla(QStringLiteral("Return")); // "Criar uma nova declaração"
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Nova declaração")));
    c.Tecla(QStringLiteral("Return")); // "Pessoa jurídica"
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtNI")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("dialogo"));
    const QString dialogo = QStringLiteral("FoNovaDeclaracao\tNova declaração");

    janela::Programa segundo(tela);
    ComoSegunda(segundo, programa);
    Condutor c2(tela, segundo);
    if (primeiroParado) {
        ASSERT_TRUE(programa.Para(true));
    }
    ASSERT_TRUE(segundo.Inicia());
    ASSERT_TRUE(c2.Ate(QStringLiteral("a segunda execução não mostrou o aviso"),
                       [&] { return c2.Pergunta(QStringLiteral("ativa")) == kBoxDaSegunda; }));
    ASSERT_TRUE(c2.EsperaJanela(QStringLiteral("Zorv 2014")));
    ASSERT_TRUE(c2.Ate(QStringLiteral("o aviso não ficou por cima das janelas"),
                       [&] { return NoTopo(tela) == QLatin1String("Zorv 2014"); }));
    if (primeiroParado) {
        ASSERT_TRUE(programa.Para(false));
        // Its test socket answers once it has handled what waited for it.
        ASSERT_TRUE(c.Ate(QStringLiteral("o primeiro programa não voltou a responder"),
                          [&] { return !c.Pergunta(QStringLiteral("ativa")).isEmpty(); }));
        EXPECT_EQ(c.Pergunta(QStringLiteral("onde FormMessageZorv")).toStdString(), "-")
            << "uma mensagem apareceu no primeiro";
        EXPECT_EQ(NoTopo(tela).toStdString(), "Zorv 2014");
        EXPECT_TRUE(c2.EsperaJanela(QStringLiteral("Zorv 2014")));
    }
    c2.Foto(QStringLiteral("aviso-por-cima"));
    if (enquanto == Enquanto::PrimeiroPorCima) {
        ASSERT_NO_FATAL_FAILURE(Ativa(tela, QStringLiteral("^Zorv 2014 - Vers")));
        // A check run by the activation would show its box over the dialog.
        ASSERT_TRUE(c.Ate(QStringLiteral("o primeiro não veio à frente"), [&] {
            const QString ativa = c.Pergunta(QStringLiteral("ativa"));
            return (ativa == dialogo && NoTopo(tela) == QStringLiteral("Nova declaração"))
                   || ativa.startsWith(QLatin1String("FormMessageZorv\t"));
        }));
        ASSERT_TRUE(c.EsperaTeclas());
        c.Foto(QStringLiteral("primeiro-por-cima"));
        EXPECT_EQ(c.Pergunta(QStringLiteral("onde FormMessageZorv")).toStdString(), "-") << "uma mensagem apareceu no primeiro";
        EXPECT_EQ(c.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0).toStdString(), "edtNI");
        ASSERT_NO_FATAL_FAILURE(Ativa(tela, QStringLiteral("^Zorv 2014$")));
        ASSERT_TRUE(c2.Ate(QStringLiteral("o aviso não voltou para cima"), [&] {
            return c2.Pergunta(QStringLiteral("ativa")) == kBoxDaSegunda && NoTopo(tela) == QLatin1String("Zorv 2014");
        }));
        ASSERT_TRUE(c2.EsperaJanela(QStringLiteral("Zorv 2014")));
        c2.Foto(QStringLiteral("aviso-de-novo"));
    }

    c2.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c2.EsperaFim());
    EXPECT_EQ(segundo.Codigo(), 0);
    ASSERT_TRUE(c.Ate(QStringLiteral("o programa não voltou à frente com o diálogo"),
                      [&] { return c.Pergunta(QStringLiteral("ativa")) == dialogo; }));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("de-volta"));
    EXPECT_EQ(c.Pergunta(QStringLiteral("onde FormMessageZorv")).toStdString(), "-") << "uma mensagem apareceu";
    EXPECT_EQ(c.Pergunta(QStringLiteral("ativa")).toStdString(), dialogo.toStdString());
    EXPECT_EQ(c.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0).toStdString(), "edtNI");
    EXPECT_EQ(NoTopo(tela).toStdString(), "Nova declaração");

    c.Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(c.Ate(QStringLiteral("a verificação do CNPJ não correu ao sair do campo"),
                      [&] { return c.Pergunta(QStringLiteral("ativa")).startsWith(QLatin1String("FormMessageZorv\t")); }));
    EXPECT_TRUE(c.Pergunta(QStringLiteral("campos")).contains(QStringLiteral("Número de inscrição no CNPJ obrigatório")))
        << c.Pergunta(QStringLiteral("campos")).toStdString();
    c.Foto(QStringLiteral("verificacao-ao-sair"));
}

TEST(Instancia, ASecondStartOverADialogIsOnTopAndTheFirstComesBackWithoutAFieldCheck)
{
    SegundaSobreDialogo(Enquanto::Nada);
}

TEST(Instancia, ASecondStartWhileTheFirstIsStoppedOverADialogStaysOnTopAndRunsNoFieldCheck)
{
    SegundaSobreDialogo(Enquanto::PrimeiroParado);
}

// The running window's title begins as the box's does, and a search for
// "Zorv 2014" finds it first: brought over the box, it runs no check, and
// the box brought back and answered leaves the dialog as it was.
TEST(Instancia, TheRunningWindowBroughtOverTheSecondsBoxRunsNoFieldCheck)
{
    SegundaSobreDialogo(Enquanto::PrimeiroPorCima);
}

} // namespace
