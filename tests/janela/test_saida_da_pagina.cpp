// The person responsible's CPF typed, the name not yet: the letter of a menu
// from the CPF's combo, Ctrl+F, the close box (Alt+F4) and a click on the
// tree each get the same answer, "Nome não informado." once, the cursor in
// the name, the program and the declaration open; the name typed, Ctrl+F
// closes the declaration and its file holds the person as the list of
// declarations does.
#include "Passos.h"

namespace {

using janela::Condutor;

TEST(SaidaDaPagina, EveryWayOffTheDeclarantPageAnswersTheMissingNameAlike)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA SAIDA LTDA")));
    const QString declaracao = c.JanelaAtiva();
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNome")));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("DblcResponsavel")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DblcResponsavel")));
    c.Digita(QStringLiteral("11144477735"));
    const struct {
        const char *nome;
        std::function<void()> sai;
    } saidas[] = {
        // The "Declaração" menu's letter: no menu drops down over the refusal.
        {"alt-d", [&] { c.Tecla(QStringLiteral("alt+d")); }},
        {"ctrl-f", [&] { c.Tecla(QStringLiteral("ctrl+f")); }},
        {"alt-f4", [&] { c.Tecla(QStringLiteral("alt+F4")); }},
        {"arvore", [&] { EXPECT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Rendimentos recebidos acumuladamente"))); }},
        {"ctrl-f-de-novo", [&] { c.Tecla(QStringLiteral("ctrl+f")); }},
    };
    for (const auto &s : saidas) {
        SCOPED_TRACE(s.nome);
        ASSERT_TRUE(c.EsperaTeclas());
        s.sai();
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
        c.Foto(QString::fromLatin1(s.nome));
        c.Tecla(QStringLiteral("Return"));
        ASSERT_TRUE(c.EsperaJanela(QRegularExpression::escape(declaracao)));
        EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeNomeResp")));
        ASSERT_TRUE(programa.Rodando()) << programa.FimDoLog().toStdString();
    }
    c.Digita(QStringLiteral("MARIA RESPONSAVEL"));
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    // The program ends (the list of declarations is its own while it runs).
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Sair do programa")));
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaFim());
    const auto doArquivo = janela::Linhas(programa.Declaracao(QStringLiteral("11222333000181"), 2013),
                                          QStringLiteral("SELECT RESP_PF, NM_RESP FROM ZORVS"));
    const auto doCatalogo = janela::Linhas(programa.Arquivo(QStringLiteral("DADOS/Zorv.FDB")),
                                           QStringLiteral("SELECT D.RESP_PF, R.NM_RESP FROM ZORVS D "
                                                          "JOIN RESPONSAVEIS R ON R.NR_PF = D.RESP_PF"));
    ASSERT_EQ(doArquivo.size(), 1u);
    ASSERT_EQ(doCatalogo.size(), 1u);
    EXPECT_EQ(doArquivo[0].join(u'|').toStdString(), "111444777|MARIA RESPONSAVEL");
    EXPECT_EQ(doCatalogo[0].join(u'|').toStdString(), "111444777|MARIA RESPONSAVEL");
}

} // namespace

namespace {

// A responsible CPF with wrong check digits in its field, a refused click on
// the tree answered at once, and a second click on the node soon after, its
// box answered by a key typed ahead: Qt makes a double click of the second
// press and hands it on right after the press refused, while the window
// manager has not yet given the main window back (no field of the program
// has the keyboard then). The double click is the press refused: it neither
// opens the node's page nor leaves the field, and the refused CPF stays on
// the screen, refused by "Fechar" too, never dropped in silence.
TEST(SaidaDaPagina, ADoubleClickOnTheTreeAfterARefusalLeavesTheRefusedFieldNeither)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA SAIDA LTDA")));
    const QString declaracao = c.JanelaAtiva();
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNome")));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("DeRespNoCnpj")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeRespNoCnpj")));
    c.Digita(QStringLiteral("75717264529"));
    ASSERT_TRUE(c.EsperaTeclas());
    const QString no = QStringLiteral("item tArvore Rendimentos recebidos acumuladamente");
    ASSERT_TRUE(c.Clica(no, -1, {QStringLiteral("Return")}));
    ASSERT_TRUE(c.Clica(no, -1, {QStringLiteral("Escape")}));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("depois-dos-cliques"));
    ASSERT_TRUE(c.EsperaJanela(QRegularExpression::escape(declaracao)));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeRespNoCnpj")));
    EXPECT_EQ(c.Pergunta(QStringLiteral("texto DeRespNoCnpj")).toStdString(), "75717264529");
    EXPECT_EQ(c.Pergunta(QStringLiteral("texto pnlDesc")).trimmed().toStdString(), "Declarante - Informações");
    c.Tecla(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QRegularExpression::escape(declaracao)));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeRespNoCnpj")));
    ASSERT_TRUE(programa.Rodando()) << programa.FimDoLog().toStdString();
}

} // namespace
