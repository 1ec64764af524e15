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
    // A menu opened by a key would have the keyboard in the menu bar.
    EXPECT_EQ(c.Pergunta(QStringLiteral("foco")).toStdString(), "Zorv2014\tZorv2014");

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
