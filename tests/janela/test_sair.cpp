// The exit question answered by keys: only Yes ends the program. No, by Esc
// or by its Alt letter, typed one after another or at once, leaves the
// program running with its window taking the keys; a last Yes then ends it
// with code 0.
#include "Passos.h"

namespace {

using janela::Condutor;

const QString kSair = QStringLiteral("Sair do programa");

struct Resposta {
    const char *nome;
    QStringList teclas; // typed at once while the question is up
    QStringList depois; // typed once the main window has the keyboard again
};

void PrintTo(const Resposta &r, std::ostream *os) { *os << r.nome; }

class Sair : public ::testing::TestWithParam<Resposta> {};

TEST_P(Sair, NoToTheExitQuestionKeepsTheProgram)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA SAIR LTDA")));
    const QString declaracao = c.JanelaAtiva();
    // Alt+F4 on the main window asks the question.
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(c.EsperaJanela(kSair));
    c.Foto(QStringLiteral("pergunta"));
    c.Teclas(GetParam().teclas);
    ASSERT_TRUE(c.EsperaJanela(QRegularExpression::escape(declaracao)));
    if (!GetParam().depois.isEmpty())
        c.Teclas(GetParam().depois);
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("depois"));
    ASSERT_TRUE(programa.Rodando()) << programa.Termino().toStdString() << "\n" << programa.FimDoLog().toStdString();
    EXPECT_EQ(c.JanelaAtiva().toStdString(), declaracao.toStdString());

    // The program still takes the keys: the question again, Yes this time.
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(c.EsperaJanela(kSair));
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaFim());
    EXPECT_EQ(programa.Codigo(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, Sair,
    ::testing::Values(Resposta{"EscAndAltNAtOnce", {QStringLiteral("Escape"), QStringLiteral("alt+n")}, {}},
                      Resposta{"EscThenAltN", {QStringLiteral("Escape")}, {QStringLiteral("alt+n")}},
                      Resposta{"AltN", {QStringLiteral("alt+n")}, {}}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
