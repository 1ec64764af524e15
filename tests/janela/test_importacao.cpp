// The import wizard from the keyboard: a second import of beneficiaries the
// declaration holds already asks, in the middle of the import, what to do
// with each; the question is answered by keys, and what the import stores
// follows the answer.
//
// A file of two persons, then a second file with the same persons under the
// same code, at 800x600 and at 1024x700: the duplicate question that comes
// up in the middle of the import is answered by keys (Down twice, Tab, the
// space bar on "apply to all", Alt+A); the summary stays up after them, the
// main window has the keyboard after Concluir with no menu open, and the
// stored items are the sums.
#include "Passos.h"

namespace {

using janela::Condutor;
using janela::Escreve;
using janela::ImportaAte;
using janela::Linhas;

// A company's declaration of 2013 with two persons under 0561 (January's
// income; Beatriz also an exempt amount).
const char kPrimeira[] = "ZORV|2014|2013|N||F8UCL6S|\n"
                         "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\n"
                         "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                         "IDREC|0561|\n"
                         "BPFDEC|11144477735|MARIA SOUZA||\n"
                         "RTRT|200000|||||||||||||\n"
                         "BPFDEC|22233344405|BEATRIZ REIS||\n"
                         "RTRT|100000|||||||||||||\n"
                         "FIMZORV|\n";

// The same company and the same two persons under the same code again, with
// other amounts, and a third person new to the declaration.
const char kSegunda[] = "ZORV|2014|2013|N||F8UCL6S|\n"
                        "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\n"
                        "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                        "IDREC|0561|\n"
                        "BPFDEC|11144477735|MARIA SOUZA||\n"
                        "RTRT|100000|100000||||||||||||\n"
                        "BPFDEC|22233344405|BEATRIZ REIS||\n"
                        "RTRT|300000|||||||||||||\n"
                        "BPFDEC|33344455508|CARLOS LIMA||\n"
                        "RTRT|150000|||||||||||||\n"
                        "FIMZORV|\n";

// Whether the active window shows `campo` (a radio button or a check box)
// checked.
bool Marcado(Condutor &c, const QString &campo)
{
    return c.Pergunta(QStringLiteral("campos")).split(u'\t').contains(campo + QStringLiteral("=1"));
}

// The duplicate question takes no key in its first second on the screen,
// its choices greyed meanwhile: the clerk answers once they are not.
::testing::AssertionResult EsperaPergunta(Condutor &c)
{
    return c.EsperaHabilitado(QStringLiteral("RBManter"));
}

void RespondeDuplicadoPeloTeclado(const QString &tamanho)
{
    JANELA_INICIA_EM(tamanho);
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape")); // the start dialog, to the main window
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    const QString primeira = Escreve(programa.Home(), QStringLiteral("PRIMEIRA.DEC"), kPrimeira);
    const QString segunda = Escreve(programa.Home(), QStringLiteral("SEGUNDA.DEC"), kSegunda);
    ASSERT_FALSE(primeira.isEmpty());
    ASSERT_FALSE(segunda.isEmpty());

    // The first import stores the two persons; nothing to ask.
    ASSERT_NO_FATAL_FAILURE(ImportaAte(c, primeira));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnResultado")));
    c.Tecla(QStringLiteral("alt+o")); // "Concluir"
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Importação de declaração")));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    ASSERT_TRUE(c.EsperaTeclas());

    // The second: the import stops on Maria, stored already under 0561, with
    // the keyboard on the first choice.
    ASSERT_NO_FATAL_FAILURE(ImportaAte(c, segunda));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel13")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("LbBenefJaConsta"),
                              QStringLiteral("O beneficiário CPF 111\\.444\\.777-35 já consta na base para o código "
                                             "de receita 0561\\.")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("RBManter")));
    c.Foto(QStringLiteral("pergunta"));
    ASSERT_TRUE(EsperaPergunta(c));

    // Down twice: the sum of the two; Tab to "apply to all", the space bar
    // ticks it; each lands while the import waits on the answer.
    c.Teclas({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Tab"), QStringLiteral("space")});
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("CBTodosReg")));
    ASSERT_TRUE(c.Ate(QStringLiteral("a soma e \"aplicar a todos\" não ficaram marcadas"),
                      [&] { return Marcado(c, QStringLiteral("RBComplementa")) && Marcado(c, QStringLiteral("CBTodosReg")); }));
    c.Foto(QStringLiteral("respondida"));
    c.Tecla(QStringLiteral("alt+a")); // "Avançar": the import goes on

    // The summary stays up: no key of the question comes again to close it.
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnResultado")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("resumo"));
    EXPECT_TRUE(c.EsperaJanela(QStringLiteral("Importação de declaração")));
    EXPECT_TRUE(c.EsperaVisivel(QStringLiteral("PnResultado")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("VlConsolidados"), QStringLiteral("2")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("VlAdicionados"), QStringLiteral("1")));

    // Concluir: the main window takes the keys, no menu of it open.
    c.Tecla(QStringLiteral("alt+o"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Importação de declaração")));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("importada"));
    // A menu opened by a key would have the keyboard in the menu bar. The
    // command keeps the cursor where it found it outside the pages: the
    // window itself or its year panel, where the window's own activation puts
    // the keyboard when no field of a page holds it; keys typed on either
    // reach the window alike.
    const QString foco = c.Pergunta(QStringLiteral("foco"));
    EXPECT_EQ(foco.section(u'\t', 1).toStdString(), "Zorv2014") << foco.toStdString();
    const QString quem = foco.section(u'\t', 0, 0);
    EXPECT_TRUE(quem == QStringLiteral("Zorv2014") || quem == QStringLiteral("Panel1")) << foco.toStdString();

    // One question for both (applied to all): each stored item is the sum
    // of the two; Carlos is added as imported.
    const auto itens = Linhas(programa.Declaracao(QStringLiteral("12345678000195"), 2013),
                              QStringLiteral("SELECT E_NR_PF_PJ, TRIB_TRIBU, VL_RENDIME_JAN, VL_RENDIME_FEV "
                                             "FROM ZORV_ITENS ORDER BY E_NR_PF_PJ"));
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[0].join(u'|').toStdString(), "111444777|0561|3000.0000|1000.0000");
    EXPECT_EQ(itens[1].join(u'|').toStdString(), "222333444|0561|4000.0000|0.0000");
    EXPECT_EQ(itens[2].join(u'|').toStdString(), "333444555|0561|1500.0000|0.0000");
}

// The close box of the window whose widget is `nome`, clicked: the
// rightmost button of the window manager's title bar, above the window's
// own area (which the program tells).
::testing::AssertionResult ClicaFechar(const janela::TelaX &tela, Condutor &c, const QString &nome)
{
    const QRect area = Condutor::Retangulo(c.Pergunta(QStringLiteral("onde ") + nome));
    const QString id =
        tela.X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).texto.trimmed();
    const QString bordas =
        tela.X(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}).texto;
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList e = bordas.section(u'=', 1).split(u',');
    if (area.isEmpty() || e.size() != 4 || e[2].trimmed().toInt() <= 0)
        return ::testing::AssertionFailure() << "sem janela ou barra de título: " << bordas.toStdString();
    const int topo = e[2].trimmed().toInt();
    const int x = area.right() - topo / 2;
    const int y = area.top() - topo / 2;
    const janela::Saida s = tela.X(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                                               QStringLiteral("click"), QStringLiteral("1")});
    if (s.codigo != 0)
        return ::testing::AssertionFailure() << "xdotool: " << s.texto.toStdString();
    return ::testing::AssertionSuccess();
}

// Ctrl+I, the file's path typed at once, Avançar to the declarant's data;
// then `avanca`, the keys that start the import (Alt+A, and what is typed
// on at once behind it).
void ImportaComTeclas(Condutor &c, const QString &caminho, const QStringList &avanca, int atraso)
{
    c.Tecla(QStringLiteral("ctrl+i"));
    c.Digita(caminho);
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Importação de declaração")));
    c.Tecla(QStringLiteral("alt+a"));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnDeclarante")));
    c.Teclas(avanca, atraso);
}

// The duplicate question taken away each way a clerk takes a window away,
// one program for the whole table: the import stops there, the wizard goes,
// the main window takes the next command at once (the next row's Ctrl+I),
// and the declaration's items are as they were before the import. Keys typed
// on behind Alt+A, before the question was on the screen, choose nothing:
// the question waits for the clerk. Last, the end of the session (SIGTERM)
// at the question, the first item answered already: the program ends and
// the declaration is as it was.
TEST(Importacao, TheDuplicateQuestionTakenAwayStopsTheImportAndKeepsTheDeclaration)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    const QString primeira = Escreve(programa.Home(), QStringLiteral("PRIMEIRA.DEC"), kPrimeira);
    const QString segunda = Escreve(programa.Home(), QStringLiteral("SEGUNDA.DEC"), kSegunda);
    ASSERT_FALSE(primeira.isEmpty());
    ASSERT_FALSE(segunda.isEmpty());
    ASSERT_NO_FATAL_FAILURE(janela::Importa(c, primeira));
    ASSERT_TRUE(c.EsperaTeclas());
    const QString arquivo = programa.Declaracao(QStringLiteral("12345678000195"), 2013);
    const QString consulta = QStringLiteral("SELECT E_NR_PF_PJ, VL_RENDIME_JAN, VL_RENDIME_FEV FROM ZORV_ITENS ORDER BY 1");
    const auto itens = [&] {
        std::string texto;
        for (const QStringList &l : Linhas(arquivo, consulta))
            texto += l.join(u'|').toStdString() + '\n';
        return texto;
    };
    const std::string antes = itens();
    ASSERT_EQ(antes, "111444777|2000.0000|0.0000\n222333444|1000.0000|0.0000\n");

    const QString pergunta = QStringLiteral("O beneficiário CPF 111\\.444\\.777-35 já consta na base para o código de "
                                            "receita 0561\\.");
    const struct {
        const char *modo;
        QStringList avanca; // the keys that start the import
        int atraso;         // between them, ms
        std::function<::testing::AssertionResult()> sai;
    } modos[] = {
        {"Esc", {QStringLiteral("alt+a")}, 0,
         [&] {
             c.Tecla(QStringLiteral("Escape"));
             return ::testing::AssertionSuccess();
         }},
        {"Alt+F4", {QStringLiteral("alt+a")}, 0,
         [&] {
             c.Tecla(QStringLiteral("alt+F4"));
             return ::testing::AssertionSuccess();
         }},
        {"caixa de fechar", {QStringLiteral("alt+a")}, 0, [&] { return ClicaFechar(tela, c, QStringLiteral("FoAssistImportacao2010")); }},
        {"Cancelar", {QStringLiteral("alt+a")}, 0,
         [&] {
             c.Tecla(QStringLiteral("alt+c"));
             return ::testing::AssertionSuccess();
         }},
        {"Esc 50 ms atrás de Alt+A", {QStringLiteral("alt+a"), QStringLiteral("Escape")}, 50,
         [&] {
             c.Tecla(QStringLiteral("Escape"));
             return ::testing::AssertionSuccess();
         }},
        {"Baixo, espaço e Enter atrás de Alt+A",
         {QStringLiteral("alt+a"), QStringLiteral("Down"), QStringLiteral("space"), QStringLiteral("Return")}, 30,
         [&] {
             c.Tecla(QStringLiteral("Escape"));
             return ::testing::AssertionSuccess();
         }},
    };
    for (const auto &m : modos) {
        SCOPED_TRACE(m.modo);
        ASSERT_NO_FATAL_FAILURE(ImportaComTeclas(c, segunda, m.avanca, m.atraso));
        ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel13")));
        ASSERT_TRUE(c.EsperaTexto(QStringLiteral("LbBenefJaConsta"), pergunta));
        ASSERT_TRUE(EsperaPergunta(c));
        // What was typed before the question was up chose nothing.
        EXPECT_FALSE(Marcado(c, QStringLiteral("RBSubstitui")));
        EXPECT_FALSE(Marcado(c, QStringLiteral("RBComplementa")));
        EXPECT_TRUE(c.EsperaVisivel(QStringLiteral("Panel13")));
        c.Foto(QStringLiteral("pergunta"));
        ASSERT_TRUE(m.sai());
        ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Importação de declaração")));
        ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
        ASSERT_TRUE(c.EsperaTeclas());
        c.Foto(QStringLiteral("depois"));
        EXPECT_EQ(itens(), antes);
    }

    // The end of the session at the second question, the first answered
    // "Substituir pelo importado": nothing of the import stays.
    ASSERT_NO_FATAL_FAILURE(ImportaComTeclas(c, segunda, {QStringLiteral("alt+a")}, 0));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("LbBenefJaConsta"), pergunta));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("RBManter")));
    ASSERT_TRUE(EsperaPergunta(c));
    c.Tecla(QStringLiteral("Down"));
    ASSERT_TRUE(c.Ate(QStringLiteral("\"Substituir pelo importado\" não ficou marcada"),
                      [&] { return Marcado(c, QStringLiteral("RBSubstitui")); }));
    c.Tecla(QStringLiteral("alt+a"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("LbBenefJaConsta"),
                              QStringLiteral("O beneficiário CPF 222\\.333\\.444-05 já consta na base para o código de "
                                             "receita 0561\\.")));
    ASSERT_TRUE(programa.Sinal(SIGTERM));
    ASSERT_TRUE(c.EsperaFim());
    EXPECT_EQ(programa.Codigo(), 0) << programa.Termino().toStdString();
    EXPECT_EQ(itens(), antes);
}

// The smallest screen the program takes, and a small laptop's.
TEST(Importacao, TheDuplicateQuestionIsAnsweredByKeysOnTheSmallestScreen)
{
    RespondeDuplicadoPeloTeclado(QStringLiteral("800x600"));
}

TEST(Importacao, TheDuplicateQuestionIsAnsweredByKeysOnASmallLaptop)
{
    RespondeDuplicadoPeloTeclado(QStringLiteral("1024x700"));
}

} // namespace
