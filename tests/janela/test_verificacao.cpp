// The program's own long jobs started from the keyboard, with a key typed at
// once behind the command that starts them: the job is done whole, and what
// was typed lands where the cursor is once the job has ended. A job's stop
// button still stops it when the clerk clicks it.
#include "Passos.h"
#include "platform/os/Registro.h"

using janela::Condutor;

namespace {

const QString kDeclaracaoDaVerificacao = QStringLiteral("Zorv 2014 - .* - Versão 1\\.2");

// A declaration with a health plan, the cursor in the operator's name with
// "OPERADORA" typed.
void NoNomeDaOperadoraDaVerificacao(Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::NoOperadorDoPlano(c));
    // A full number moves the cursor on by itself.
    c.Digita(QStringLiteral("11444777000161123455OPERADORA"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeOperadora"), QStringLiteral("OPERADORA")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtNomeOperadora")));
}

// The pending-error check has run to its end, not stopped: its count of
// items checked is up and its stop notice is not shown.
::testing::AssertionResult VerificacaoInteira(Condutor &c)
{
    auto r = c.Ate(QStringLiteral("a verificação de pendências não terminou"), [&] {
        return QRegularExpression(QStringLiteral("[1-9]\\d*")).match(c.Pergunta(QStringLiteral("texto PnVerificados"))).hasMatch()
               && c.Pergunta(QStringLiteral("habilitado BbStop")) == QStringLiteral("0");
    });
    if (!r)
        return r;
    if (c.Pergunta(QStringLiteral("onde LbParada")) != QStringLiteral("-"))
        return c.Falha(QStringLiteral("a verificação foi interrompida: ") + c.Pergunta(QStringLiteral("texto LbParada")));
    return ::testing::AssertionSuccess();
}

// Once the keys typed so far have landed, `palavra` typed at the cursor
// lands in the field `campo` of the window `janela`, which then shows `mostra`.
::testing::AssertionResult PalavraNoCursor(Condutor &c, const QString &janela, const QString &campo, const QString &palavra,
                                           const QString &mostra)
{
    auto r = c.EsperaTeclas();
    if (!r)
        return r;
    const QString foco = c.Pergunta(QStringLiteral("foco"));
    if (foco != campo + u'\t' + janela)
        return c.Falha(QStringLiteral("o cursor não está em ") + campo + QStringLiteral(" de ") + janela + QStringLiteral(": ") + foco);
    c.Digita(palavra);
    return c.EsperaTexto(campo, mostra);
}

} // namespace

struct TeclasAdiante {
    const char *nome;
    QStringList teclas; // typed at once behind the command
    QString operadora;  // what the operator's name shows once they have landed
    QString campo;      // the field with the cursor then
    QString palavra;    // typed there, and what the field shows then
    QString mostra;
    // The window with the keyboard then, when a key typed ahead opens one
    // (its title, and its name): the main window's, whose check has run
    // whole, when none.
    QString titulo = {};
    QString janela = QStringLiteral("Zorv2014");
};

class VerificacaoComTeclas : public ::testing::TestWithParam<TeclasAdiante> {};

// Ctrl+E with a key typed at once: the check runs whole, no key reaches the
// main window's field while it starts or runs, and what was typed lands in
// the field that keeps the cursor once it has ended. (The main window was
// disabled at once and its keys lost, or the first reached the field as the
// check started.)
TEST_P(VerificacaoComTeclas, TheCheckRunsWholeAndTheKeysTypedAtOnceLandInTheField)
{
    const TeclasAdiante &a = GetParam();
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(NoNomeDaOperadoraDaVerificacao(c));
    c.Teclas(QStringList{QStringLiteral("ctrl+e")} + a.teclas, 30);
    // Shown, if not still on the screen: a command typed ahead may have
    // closed it once the check ended, before this looks.
    ASSERT_TRUE(c.Ate(QStringLiteral("a janela \"Verificação de pendências\" não apareceu"), [&] {
        return c.Pergunta(QStringLiteral("vistas")).split(u'\t').contains(QStringLiteral("Verificação de pendências"));
    }));
    if (a.titulo.isEmpty()) {
        ASSERT_TRUE(VerificacaoInteira(c));
    } else {
        // Given back once the check has ended, the command closes its window.
        ASSERT_TRUE(c.EsperaJanela(a.titulo));
    }
    c.Foto(QStringLiteral("verificada"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeOperadora"), a.operadora));
    EXPECT_TRUE(PalavraNoCursor(c, a.janela, a.campo, a.palavra, a.mostra));
    c.Foto(QStringLiteral("depois"));
}

INSTANTIATE_TEST_SUITE_P(
    Verificacao, VerificacaoComTeclas,
    ::testing::Values(
        // Enter goes on to the holder's number, as in the field.
        TeclasAdiante{"Enter", {QStringLiteral("Return")}, QStringLiteral("OPERADORA"), QStringLiteral("edtCPFTitular"),
                      QStringLiteral("45317828791"), QStringLiteral("453\\.?178\\.?287-?91")},
        TeclasAdiante{"Espaco", {QStringLiteral("space")}, QStringLiteral("OPERADORA "), QStringLiteral("edtNomeOperadora"),
                      QStringLiteral("SAUDE"), QStringLiteral("OPERADORA SAUDE")},
        // Esc shows the field's stored value again, selected: what is typed next replaces it.
        TeclasAdiante{"Esc", {QStringLiteral("Escape")}, QStringLiteral("OPERADORA"), QStringLiteral("edtNomeOperadora"),
                      QStringLiteral("SAUDE"), QStringLiteral("SAUDE")},
        TeclasAdiante{"Palavra",
                      {QStringLiteral("space"), QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("L"), QStringLiteral("V"),
                       QStringLiteral("A")},
                      QStringLiteral("OPERADORA SILVA"), QStringLiteral("edtNomeOperadora"), QStringLiteral(" SAUDE"),
                      QStringLiteral("OPERADORA SILVA SAUDE")},
        // The search's command opens its window, which asks the check's to
        // go first: the number typed behind it is the search's.
        TeclasAdiante{"Pesquisa",
                      {QStringLiteral("ctrl+s"), QStringLiteral("Tab"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
                      QStringLiteral("OPERADORA"), QStringLiteral("DbcbCPFCNPJ"), QStringLiteral("444"),
                      QStringLiteral("111\\.?444"), QStringLiteral("Pesquisar beneficiários.*"), QStringLiteral("FoPesquisar")}),
    [](const auto &info) { return std::string(info.param.nome); });

namespace {

// A company's declaration of 2013 whose check takes a while: `pessoas`
// persons under 0561, each with January's income.
QString DeclaracaoGrande(const QString &pasta, int pessoas)
{
    QByteArray texto = "ZORV|2014|2013|N||F8UCL6S|\n"
                       "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\n"
                       "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                       "IDREC|0561|\n";
    for (int i = 0; i < pessoas; ++i) {
        texto += "BPFDEC|" + janela::Cpf(100000000 + 7919 * i).toLatin1() + "|PESSOA " + janela::Letras(i)
                 + "||\nRTRT|200000|||||||||||||\n";
    }
    texto += "FIMZORV|\n";
    const QString caminho = pasta + QStringLiteral("/GRANDE.DEC");
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        return QString();
    return caminho;
}

} // namespace

// A click on "Parar" once the check shows stops it: the main window waits
// while the check runs, the check's own window does not. (Its buttons were
// grey with the main window's.)
TEST(Verificacao, AClickOnPararStopsTheCheck)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape")); // the start dialog, to the main window
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    const QString arquivo = DeclaracaoGrande(programa.Home(), 4000);
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_NO_FATAL_FAILURE(janela::Importa(c, arquivo));
    c.Tecla(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Abrir declaração")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(kDeclaracaoDaVerificacao));
    ASSERT_TRUE(c.EsperaTeclas());

    c.Tecla(QStringLiteral("ctrl+e"));
    ASSERT_TRUE(c.Ate(QStringLiteral("a verificação não começou"),
                      [&] { return c.Pergunta(QStringLiteral("habilitado BbStop")) == QStringLiteral("1"); }));
    c.Foto(QStringLiteral("verificando"));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("BbStop")));
    ASSERT_TRUE(c.Ate(QStringLiteral("a verificação não parou"), [&] {
        return c.Pergunta(QStringLiteral("habilitado BbStop")) == QStringLiteral("0")
               && c.Pergunta(QStringLiteral("onde LbParada")) != QStringLiteral("-");
    }));
    c.Foto(QStringLiteral("parada"));
    EXPECT_LT(c.Pergunta(QStringLiteral("texto PnVerificados")).toInt(), 4000);
}

struct PendenciasNaTela {
    const char *nome;
    const char *tela;
    bool maximizada; // the main window as the clerk left it
    int desce = 0;   // the main window moved down so far by the clerk first
};

class PendenciasDentro : public ::testing::TestWithParam<PendenciasNaTela> {};

// The pending-errors window, once its check has ended, stands whole inside
// the smallest screen, with room for its title bar, whatever the main
// window's place and state (its foot was seen 20 px below the screen).
TEST_P(PendenciasDentro, ThePendingErrorsWindowStandsInsideTheScreen)
{
    const PendenciasNaTela &p = GetParam();
    janela::TelaX tela(QString::fromLatin1(p.tela));
    ASSERT_TRUE(tela.Erro().isEmpty()) << tela.Erro().toStdString();
    janela::Programa programa(tela);
    if (p.maximizada) {
        TRegistro::SetArquivo(programa.Home() + QStringLiteral("/.config/Zorv2014/registro.ini"));
        ASSERT_TRUE(TRegistro::GravaValor(TRegistro::ChavePrograma(), QStringLiteral("JanelaMaximizada"), QStringLiteral("1")));
        TRegistro::SetArquivo(QString());
    }
    ASSERT_TRUE(programa.Inicia());
    Condutor c(tela, programa);
    ASSERT_NO_FATAL_FAILURE(NoNomeDaOperadoraDaVerificacao(c));
    if (p.desce > 0) {
        const auto s = tela.X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("windowmove"),
                                                          QStringLiteral("0"), QString::number(p.desce)});
        ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
        ASSERT_TRUE(c.Ate(QStringLiteral("a janela principal não desceu"), [&] {
            return c.Pergunta(QStringLiteral("assentadas")) == QLatin1String("1")
                   && Condutor::Retangulo(c.Pergunta(QStringLiteral("onde edtNomeOperadora"))).top() > p.desce;
        }));
    }
    c.Tecla(QStringLiteral("ctrl+e"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Verificação de pendências")));
    ASSERT_TRUE(VerificacaoInteira(c));
    ASSERT_TRUE(c.Ate(QStringLiteral("as janelas não assentaram"),
                      [&] { return c.Pergunta(QStringLiteral("assentadas")) == QLatin1String("1"); }));
    c.Foto(QStringLiteral("pendencias"));
    const QStringList lados = QString::fromLatin1(p.tela).split(u'x');
    const QRect area(0, 0, lados.value(0).toInt(), lados.value(1).toInt());
    const QRect janela = Condutor::Retangulo(c.Pergunta(QStringLiteral("onde FoPendencias")));
    ASSERT_FALSE(janela.isEmpty());
    // Its client area inside the screen, with room above it for its title.
    EXPECT_TRUE(area.contains(janela)) << janela.x() << ',' << janela.y() << ' ' << janela.width() << 'x' << janela.height();
    EXPECT_GE(janela.top(), 16) << janela.y();
}

INSTANTIATE_TEST_SUITE_P(Verificacao, PendenciasDentro,
                         ::testing::Values(PendenciasNaTela{"Menor", "800x600", false},
                                           PendenciasNaTela{"MenorMaximizada", "800x600", true},
                                           PendenciasNaTela{"MenorComAPrincipalAbaixo", "800x600", false, 120}),
                         [](const auto &info) { return std::string(info.param.nome); });
