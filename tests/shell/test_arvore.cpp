// The navigation tree: the sections and pages each set of switches shows,
// the group expanded by its switch, the descriptions of the pages, selection
// by code, and nodes of pages the program lacks kept hidden.
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "TestSupport.h"
#include "shell/TQMTTreeView.h"

namespace {

// "100[101,205[201]]": codes of the shown nodes, children in brackets.
QString Estrutura(QTreeWidgetItem *no)
{
    // A hidden child is skipped with its whole subtree, even if nodes below it are not flagged
    // hidden. A node whose children are all hidden prints as a bare code, "205" and not "205[]".
    QStringList filhos;
    for (int i = 0; i < no->childCount(); ++i)
        if (!no->child(i)->isHidden())
            filhos << Estrutura(no->child(i));
    const QString codigo = QString::number(TTqmtTree::CodigoDe(no));
    return filhos.isEmpty() ? codigo : codigo + QLatin1Char('[') + filhos.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Top-level nodes are joined by spaces in widget order, so the comparison also fails when sections
// appear in another order: "800[801] 600[601]" is not the same as "600[601] 800[801]".
QString Estrutura(const TTqmtTree &arvore)
{
    QStringList topo;
    for (int i = 0; i < arvore.tArvore()->topLevelItemCount(); ++i)
        if (!arvore.tArvore()->topLevelItem(i)->isHidden())
            topo << Estrutura(arvore.tArvore()->topLevelItem(i));
    return topo.join(QLatin1Char(' '));
}

// The iterator also visits hidden nodes, so nullptr means the code is not in the tree at all, not
// that its node is out of sight. Check the result before dereferencing it where the node may be
// absent.
QTreeWidgetItem *No(const TTqmtTree &arvore, int codigo)
{
    for (QTreeWidgetItemIterator it(arvore.tArvore()); *it; ++it)
        if (TTqmtTree::CodigoDe(*it) == codigo)
            return *it;
    return nullptr;
}

// One row of the table: `chaves` are applied in the order written, a switch left out keeps the
// tree's initial value, and `estrutura` is the exact text Estrutura must then give.
struct CasoChaves {
    const char *nome;
    std::vector<std::pair<TTqmtTree::Chave, bool>> chaves;
    const char *estrutura;
};

} // namespace

TEST(Arvore, TheSwitchesDecideTheSectionsAndPages)
{
    using T = TTqmtTree;
    // The first row sets nothing and is the baseline for the others. In the second, turning
    // compensation off takes 202 and 203 out of group 205 and turning illness on adds 206, which
    // gives 205[201,206].
    const CasoChaves casos[] = {
        {"at start", {}, "100[101,205[201,202,203],150]"},
        {"no compensation, illness on",
         {{T::mostraCompensacaoExigibilidade, false}, {T::mostraMolestia, true}},
         "100[101,205[201,206],150]"},
        {"exempt income of the declarant", {{T::mostraRendimentosIsentos, true}}, "100[101,205[201,202,203,204],150]"},
        {"funds and courts",
         {{T::mostraFC, true}, {T::mostraProcesso, true}, {T::mostraCompensacaoExigibilidadeProc, false}},
         "100[101,205[201,202,203],150] 300[305[301,302,303]] 400[405[401],450]"},
        {"exempt income of the courts has no page", {{T::mostraProcesso, true}, {T::mostraRendimentosIsentosProc, true}},
         "100[101,205[201,202,203],150] 400[405[401,402,403],450]"},
        {"health plan and payments abroad, in template order",
         {{T::mostraRemessa, true}, {T::mostraPlanoSaude, true}},
         "100[101,205[201,202,203],150] 800[801] 600[601]"},
        {"income statement: 705 is a page", {{T::mostraComprovante, true}, {T::mostraCompNaturezaRendimento, true},
                                              {T::mostraCompRendimentosTributaveis, true}},
         "100[101,205[201,202,203],150] 700[701,705]"},
        {"DERC only by its switch", {{T::mostraDERC, true}}, "100[101,205[201,202,203],150] 500[500]"},
    };
    for (const CasoChaves &caso : casos) {
        // A new tree for each row, so that no switch set by one case carries over into the next.
        TTqmtTree arvore;
        for (const auto &[chave, valor] : caso.chaves)
            arvore.SetMostra(chave, valor);
        EXPECT_EQ(Estrutura(arvore), QString::fromLatin1(caso.estrutura)) << caso.nome;
    }
}

TEST(Arvore, AGroupSwitchedOnIsExpandedAndOffIsGone)
{
    TTqmtTree arvore;
    arvore.SetmostraFC(true);
    ASSERT_NE(No(arvore, 305), nullptr);
    EXPECT_TRUE(No(arvore, 300)->isExpanded());
    EXPECT_TRUE(No(arvore, 305)->isExpanded());
    // Section 100 is shown from the start and no switch has just brought it in, so it stays folded
    // while 300 and 305 open.
    EXPECT_FALSE(No(arvore, 100)->isExpanded());
    arvore.SetmostraFC(false);
    EXPECT_EQ(No(arvore, 300), nullptr);
    EXPECT_EQ(No(arvore, 301), nullptr);
}

TEST(Arvore, SelectionByCodeGivesThePageDescription)
{
    TTqmtTree arvore;
    EXPECT_EQ(arvore.SelecionaNo(101), QString()); // 101 has none
    EXPECT_EQ(TTqmtTree::CodigoDe(arvore.NoSelecionado()), 101);

    // The rows share one tree and depend on their order: 150 sets the text that 999 and then 101
    // return, since neither supplies another.
    struct {
        int codigo;
        const char *descricao;
    } const casos[] = {
        {202, "Beneficiário do declarante - Compensação de imposto por decisão judicial"},
        {205, "Beneficiário do declarante"},
        {150, "Beneficiário do declarante - Rendimentos recebidos acumuladamente"},
        {999, "Beneficiário do declarante - Rendimentos recebidos acumuladamente"}, // absent: unchanged
        {101, "Beneficiário do declarante - Rendimentos recebidos acumuladamente"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(arvore.SelecionaNo(caso.codigo), QString::fromUtf8(caso.descricao)) << caso.codigo;
    // The selection did move to 101, although the text returned for it was still that of 150.
    EXPECT_EQ(TTqmtTree::CodigoDe(arvore.NoSelecionado()), 101);

    // Section 400 is absent until this switch is on, so 403 and 450 could not be selected before
    // it.
    arvore.SetmostraProcesso(true);
    EXPECT_EQ(arvore.SelecionaNo(403),
              QStringLiteral("Justiça do trabalho/federal/estadual/Distrito Federal - Tributação com exigibilidade suspensa"));
    EXPECT_EQ(arvore.SelecionaNo(450), QStringLiteral("Justiça - Rendimentos recebidos acumuladamente"));
}

TEST(Arvore, NodesOfPagesTheProgramLacksStayHidden)
{
    testsupport::TempProgramDir dir;
    TTqmtTree arvore;
    // The predicate says no to 205, yet 205 stays in the expected text because its page 201 is
    // shown; 150, 202 and 203 drop out.
    arvore.TemPagina = [](int codigo) { return codigo == 100 || codigo == 101 || codigo == 201; };
    arvore.SetMostra(TTqmtTree::mostraExpandido, true);
    EXPECT_EQ(Estrutura(arvore), QStringLiteral("100[101,205[201]]"));
    arvore.SelecionaNo(202);
    EXPECT_EQ(TTqmtTree::CodigoDe(arvore.NoSelecionado()), 101); // hidden: not selected

    int escolhido = 0;
    arvore.onChangeCE = [&](TTqmtTree *a) { escolhido = a->UltimoClicado(); };
    // The current item is changed through the widget and not by SelecionaNo, which checks that
    // onChangeCE fires on this route too and that UltimoClicado gives the code without a mouse
    // click.
    arvore.tArvore()->setCurrentItem(No(arvore, 201));
    EXPECT_EQ(escolhido, 201);

    arvore.resize(320, 240);
    arvore.show();
    shellteste::SalvaTela(&arvore, QStringLiteral("arvore"), QStringLiteral("declarante"));
}

// A click on another node asks first, before the view moves: refused (the
// page shown keeps the clerk), the press and its release are eaten, and the
// tree's current and selected node stay the page's, for a single and a double
// click alike; allowed, the node opens. A click on a node's expander asks
// nothing.
TEST(Arvore, AClickTheShownPageRefusesLeavesTheTreeOnItsNode)
{
    testsupport::TempProgramDir dir;
    TTqmtTree arvore;
    // The groups must be unfolded, because visualItemRect gives no usable rectangle for a node
    // inside a folded one and the clicks below would miss.
    arvore.SetMostra(TTqmtTree::mostraExpandido, true);
    arvore.resize(320, 480);
    arvore.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&arvore));
    QTreeWidget *vista = arvore.tArvore();
    // Selected before the two callbacks are installed, so this step leaves no trace in `pedidos`
    // or `aberto`.
    arvore.SelecionaNo(150);
    QList<int> pedidos;
    // Captured by reference: setting it to true further down changes the answer without installing
    // PodeAbrir again.
    bool pode = false;
    arvore.PodeAbrir = [&](int codigo) {
        pedidos << codigo;
        return pode;
    };
    int aberto = 0;
    arvore.onChangeCE = [&](TTqmtTree *a) { aberto = a->UltimoClicado(); };
    // The position is worked out at each call, since folding and unfolding move the rows.
    const auto centro = [&](int codigo) { return vista->visualItemRect(No(arvore, codigo)).center(); };
    const struct {
        bool duplo;
        int codigo;
    } cliques[] = {{false, 101}, {false, 201}, {true, 101}};
    for (const auto &c : cliques) {
        SCOPED_TRACE(c.codigo);
        pedidos.clear();
        if (c.duplo)
            QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, centro(c.codigo));
        else
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro(c.codigo));
        // Only the presence of the code is checked, not how often it was asked, because a double
        // click delivers more than one mouse event. `aberto` is not reset between rows, so it must
        // stay 0 through all of them.
        EXPECT_FALSE(pedidos.isEmpty());
        EXPECT_TRUE(pedidos.contains(c.codigo));
        EXPECT_EQ(aberto, 0);
        EXPECT_EQ(TTqmtTree::CodigoDe(vista->currentItem()), 150);
        EXPECT_EQ(TTqmtTree::CodigoDe(arvore.NoSelecionado()), 150);
    }
    // The expander of "Declarante" folds it without asking.
    pedidos.clear();
    const QRect rotulo = vista->visualItemRect(No(arvore, 100));
    // The expander is drawn in the strip one indentation wide to the left of the item's rectangle,
    // so half an indentation back hits its middle: with an indentation of 20 and a left edge at
    // 20, x is 10.
    const QPoint expansor(rotulo.left() - vista->indentation() / 2, rotulo.center().y());
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, expansor);
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_FALSE(No(arvore, 100)->isExpanded());
    // Unfolded again so that 101 has a place on screen for the click that follows.
    No(arvore, 100)->setExpanded(true);
    pode = true;
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro(101));
    EXPECT_EQ(pedidos, QList<int>{101});
    EXPECT_EQ(aberto, 101);
    EXPECT_EQ(TTqmtTree::CodigoDe(arvore.NoSelecionado()), 101);
}
