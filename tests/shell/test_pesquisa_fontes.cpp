// The fund and process search dialogs over a declaration holding two funds
// and two processes: each criterion left out while its box is empty, the
// CNPJ cut to its root and branch, the court and the lawyer's kind, rows
// formatted, "Posicionar" handing the key over and keeping the dialog open,
// an empty result reported with "Posicionar" off, and Enter and Esc on the
// list of each search (the statements' one too).
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "database/IBColecaoAnexo.h"
#include "BancosInstalados.h"
#include "entry/FPesquisarComprovante.h"
#include "entry/FPesquisarFundo.h"
#include "entry/FPesquisarProcesso.h"
#include "model/AnexoFC.h"
#include "model/Zorv.h"
#include "shell/FPrincipal.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPesquisarComprovante.h"
#include "ui_FPesquisarFundo.h"
#include "ui_FPesquisarProcesso.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {


// Drives the search windows against a real open declaration and checks the row counts, the current
// row, the message shown and the key handed to the callback. SetUp opens the declaration through
// the base fixture, stores the funds and processes through TColecaoAnexo and notes their keys in
// storing order, so a test names a record by its position in chaves. Tests fill the criteria
// widgets directly, run the search handler and read the result from the dataset behind the grid.
// The statement tests also insert their own rows by SQL into the declaration's data file, since
// SetUp stores no beneficiaries.
class PesquisaFontesTest : public shellteste::JanelaPrincipalTeste {
protected:
    void SetUp() override
    {
        // Has to come first: janela and dir, used from the next lines on, are set up by the base
        // fixture.
        JanelaPrincipalTeste::SetUp();
        AbreNovaDeclaracao({1180, 860}, false);
        // A fatal failure here ends SetUp and keeps the test body from running, so no test meets a
        // null zorv or an empty chaves.
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        zorv = janela->DeclaracaoAtual();
        TColecaoAnexo fundos(zorv, AnexoFundoClube);
        // Twelve digits, the CNPJ without its two check digits, as SetNiSemDV takes it. The
        // apostrophe in the second name is there for the name search.
        for (const auto &[cnpj, nome] : {std::pair{"778889990001", "FUNDO ALFA"}, std::pair{"445556660001", "CLUBE D'OURO"}}) {
            TAnexoFC f(zorv, AnexoFundoClube);
            f.Titular()->SetNiSemDV(QString::fromLatin1(cnpj));
            f.Titular()->Nome().SetTexto(QString::fromLatin1(nome));
            fundos.Grava(f);
            // Read after Grava, from the record just stored. The fund loop runs first, so FUNDO
            // ALFA is chaves.at(0) and CLUBE D'OURO chaves.at(1).
            chaves << f.GetChaveFonte().toInt();
        }
        TColecaoAnexo processos(zorv, AnexoProcesso);
        // The two differ in court and in the lawyer's kind: nine digits for a person's CPF, twelve
        // for a law office's CNPJ. Each of those criteria can therefore single out one process.
        for (const auto &[tribunal, advogado] : {std::pair{ProcessoFederal, "111444777"}, std::pair{ProcessoEstadual, "114447770001"}}) {
            TAnexoFC p(zorv, AnexoProcesso);
            // Both processes get the same number, so a search by number finds the two of them and
            // cannot tell them apart.
            p.Titular()->AtribuiNi(kProcesso);
            p.SetTipoProcesso(tribunal);
            p.Advogado()->SetNiSemDV(QString::fromLatin1(advogado));
            p.Advogado()->Nome().SetTexto(QStringLiteral("ADVOGADO UM"));
            processos.GravaProcesso(p);
            chaves << p.GetChaveFonte().toInt();
        }
    }

    // Reads the dataset's current record, not a painted cell. It needs a row to stand on, which is
    // why callers assert Linhas() first.
    static QString Celula(TuxDBGrid *grade, const char *campo)
    {
        return grade->DataSource()->DataSet()->FieldByName(QString::fromLatin1(campo))->AsString();
    }

    TZorv *zorv = nullptr;
    QList<int> chaves; // two funds, then two processes
};

TEST_F(PesquisaFontesTest, FundsAreFoundByCnpjAndNameAndPositionedWhileTheDialogStaysOpen)
{
    // Declared before the dialog because the callback holds it by reference; it must outlive the
    // window that calls it.
    QList<qint32> posicionados;
    TfrmPesquisarFundo janelaFundo(zorv, [&](qint32 chave) { posicionados << chave; }, janela.get());
    auto *ui = janelaFundo.Interface();
    janelaFundo.show();
    Processa();
    // "Posicionar" is two widgets: with no row to go to, the working button is hidden and
    // TbLocalizarInativo stands in its place.
    EXPECT_FALSE(ui->btnTbLocalizar->isVisible());
    EXPECT_TRUE(ui->TbLocalizarInativo->isVisible());
    EXPECT_EQ(ui->cbbCbCriteriosNome->currentIndex(), 1);

    // Nothing typed: every fund.
    janelaFundo.btnTbExecutarClick();
    EXPECT_EQ(janelaFundo.Linhas(), 2);
    SalvaTela(&janelaFundo, QStringLiteral("pesquisa_fontes"), QStringLiteral("fundos"));

    // A formatted CNPJ with its check digits: cut to root and branch.
    ui->cbbCNPJ->setCurrentText(QStringLiteral("77.888.999/0001-"));
    janelaFundo.btnTbExecutarClick();
    ASSERT_EQ(janelaFundo.Linhas(), 1);
    EXPECT_EQ(Celula(ui->grdDbgZorvItem, "NOME"), QStringLiteral("FUNDO ALFA"));
    // The last two digits are cut off, not compared: 77888999000191 becomes 778889990001, the
    // number stored. The check below stops at the hyphen for the same reason.
    ui->cbbCNPJ->setCurrentText(QStringLiteral("77888999000191"));
    janelaFundo.btnTbExecutarClick();
    ASSERT_EQ(janelaFundo.Linhas(), 1);
    EXPECT_TRUE(Celula(ui->grdDbgZorvItem, "CNPJ").startsWith(QStringLiteral("77.888.999/0001-")));

    // A name with an apostrophe, typed in lower case, from its start.
    janelaFundo.btnTbLimparClick();
    // Limpar empties the list as well as the boxes. The CNPJ typed above is gone too, so the next
    // search goes by name alone.
    EXPECT_EQ(janelaFundo.Linhas(), 0);
    ui->cbbNome->setCurrentText(QStringLiteral("clube d'o"));
    janelaFundo.btnTbExecutarClick();
    ASSERT_EQ(janelaFundo.Linhas(), 1);
    EXPECT_TRUE(ui->btnTbLocalizar->isEnabled());
    Clica(ui->btnTbLocalizar);
    // Comparing the whole list proves that one click calls the callback exactly once, with the
    // second fund's key.
    EXPECT_EQ(posicionados, QList<qint32>{chaves.at(1)});
    EXPECT_TRUE(janelaFundo.isVisible());

    // No row: message 292, "Posicionar" off.
    ui->cbbNome->setCurrentText(QStringLiteral("NENHUM"));
    // Cleared so that lastText() can only come from the search that follows.
    dir.messages.clear();
    janelaFundo.btnTbExecutarClick();
    EXPECT_EQ(janelaFundo.Linhas(), 0);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Nenhum registro encontrado para o critério de pesquisa informado")))
        << qPrintable(dir.messages.lastText());
    EXPECT_FALSE(ui->btnTbLocalizar->isVisible());
    SalvaTela(&janelaFundo, QStringLiteral("pesquisa_fontes"), QStringLiteral("fundos_vazio"));
}

TEST_F(PesquisaFontesTest, ProcessesAreFoundByNumberCourtAndLawyer)
{
    QList<qint32> posicionados;
    TfrmPesquisarProcesso janelaProcesso(zorv, [&](qint32 chave) { posicionados << chave; }, janela.get());
    auto *ui = janelaProcesso.Interface();
    janelaProcesso.show();
    Processa();

    janelaProcesso.btnTbExecutarClick();
    // Fatal, as the cells below are read from the current record, which after a search is the
    // first row: the federal process.
    ASSERT_EQ(janelaProcesso.Linhas(), 2);
    EXPECT_EQ(Celula(ui->grdDbgZorvItem, "Justica"), QStringLiteral("Federal"));
    // Stored as 111444777; the check digits 35 are worked out for display. The weighted sum 162
    // leaves 8 over 11, giving 3, and 204 leaves 6, giving 5.
    EXPECT_EQ(Celula(ui->grdDbgZorvItem, "CPFCNPJAdvogado"), QStringLiteral("111.444.777-35"));
    SalvaTela(&janelaProcesso, QStringLiteral("pesquisa_fontes"), QStringLiteral("processos"));

    // The option and court fields are combo box indexes; -1 in justica means no court chosen.
    struct Caso {
        const char *descricao;
        QString numero;
        int opcaoNumero;
        int justica;
        QString ni;
        int opcaoNi;
        QList<int> achados; // indexes into the keys
    };
    // Option 3 keeps persons and 4 law offices, whatever number is typed. The whole CNPJ
    // 11444777000161 is cut to 114447770001. The last case must leave the second process as the
    // current row, because the click after the loop expects chaves.at(3).
    const Caso casos[] = {
        {"the court alone", {}, 0, 2, {}, 0, {3}},
        {"the start of the number", QStringLiteral("000123"), 1, -1, {}, 0, {2, 3}},
        {"only lawyers that are persons, the text typed ignored", {}, 0, -1, QStringLiteral("999"), 3, {2}},
        {"only law offices", {}, 0, -1, QStringLiteral("1"), 4, {3}},
        {"a whole lawyer CNPJ with check digits", {}, 0, -1, QStringLiteral("11444777000161"), 0, {3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        // Limpar leaves the option boxes as they were, so every case sets both of them itself;
        // otherwise the previous case's option would carry over.
        janelaProcesso.btnTbLimparClick();
        ui->cbbNrProcesso->setCurrentText(c.numero);
        ui->cbbOpcaoFiltroNProcesso->setCurrentIndex(c.opcaoNumero);
        ui->cmbTipoProcesso->setCurrentIndex(c.justica);
        ui->cbbCPFCNPJAdv->setCurrentText(c.ni);
        ui->cbbOpcaoFiltroCPFCNPJAdv->setCurrentIndex(c.opcaoNi);
        janelaProcesso.btnTbExecutarClick();
        // Fatal because ChaveAtual() needs a row. The count covers the whole result, while the key
        // is compared for the first row alone.
        ASSERT_EQ(janelaProcesso.Linhas(), c.achados.size());
        EXPECT_EQ(janelaProcesso.ChaveAtual(), chaves.at(c.achados.first()));
    }
    Clica(ui->btnTbLocalizar);
    EXPECT_EQ(posicionados, QList<qint32>{chaves.at(3)});
    EXPECT_TRUE(janelaProcesso.isVisible());

    // Limpar empties the criteria and the court but keeps the options.
    ui->cbbOpcaoFiltroCPFCNPJAdv->setCurrentIndex(4);
    janelaProcesso.btnTbLimparClick();
    EXPECT_EQ(ui->cmbTipoProcesso->currentIndex(), -1);
    EXPECT_EQ(ui->cbbOpcaoFiltroCPFCNPJAdv->currentIndex(), 4);
    EXPECT_TRUE(ui->cbbCPFCNPJAdv->currentText().isEmpty());
    EXPECT_FALSE(ui->btnTbLocalizar->isVisible());
}

// The income-statement search over beneficiaries that have items: names with
// an apostrophe and accents found through bound values, the kinds and number
// starts, a refused whole number, and the pick handed over with the window
// left open.
TEST_F(PesquisaFontesTest, BeneficiariesWithAStatementAreFoundAndPicked)
{
    const QString arquivo = bancos::Dados(zorv->Arquivo());
    // Numbers are without check digits, and tipo is 1 for a CPF and 2 for a CNPJ. SEM ITENS gets
    // no statement item, so the search with no criteria must give three rows, not four.
    const struct {
        const char *tipo, *numero, *nome;
        bool item;
    } beneficiarios[] = {{"1", "111444777", "JOAO D'AVILA", true},
                         {"1", "529982247", "JOSE DA SILVA", true},
                         {"2", "114447770001", "EMPRESA DOIS SA", true},
                         {"1", "390533447", "SEM ITENS", false}};
    // Raised before use, so the three items get the keys 901, 902 and 903.
    int chave = 900;
    for (const auto &b : beneficiarios) {
        // The statement is built as text, so an apostrophe in the name is doubled: D'AVILA goes in
        // as D''AVILA.
        bancos::Executa(arquivo, QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) values ('%1', '%2', '%3')")
                                     .arg(QLatin1String(b.tipo), QLatin1String(b.numero), QString::fromLatin1(b.nome).replace(u'\'', QStringLiteral("''"))));
        if (b.item)
            bancos::Executa(arquivo, QStringLiteral("insert into ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                                                    "values (%1, 1, '0561', '%2', '%3')")
                                         .arg(++chave)
                                         .arg(QLatin1String(b.tipo), QLatin1String(b.numero)));
    }
    QList<QString> posicionados;
    auto *janelaBusca = new TFrmPesquisarComprovante(
        [&](int tipo, const QString &ni, const QString &nome) { posicionados << QString::number(tipo) + ni + u' ' + nome; },
        janela.get());
    auto *ui = janelaBusca->Interface();
    janelaBusca->show();
    Processa();
    EXPECT_TRUE(janelaBusca->windowFlags() & Qt::WindowStaysOnTopHint);

    using C = TCriteriosPesquisaComprovante;
    // "joão d'á" must match JOAO D'AVILA, and "jose silva" must match JOSE DA SILVA past the word
    // between. "111.4" loses its dot and matches 111444777, but not the company's 114447770001.
    // The last case leaves the company as the current row for the click after the loop.
    const struct {
        const char *descricao;
        const char *ni;
        int criterioNi;
        const char *nome;
        int criterioNome;
        int linhas;
    } casos[] = {
        {"everyone with items", "", C::Completo, "", C::Inicio, 3},
        {"an apostrophe and accents", "", C::Completo, "joão d'á", C::Inicio, 1},
        {"all words anywhere", "", C::Completo, "jose silva", C::TodasAsPalavras, 1},
        {"only companies, the number ignored", "999", C::SomentePJ, "", C::Inicio, 1},
        {"the start of a CPF", "111.4", C::ParteInicialCpf, "", C::Inicio, 1},
        {"a whole CNPJ", "11444777000161", C::Completo, "", C::Inicio, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.descricao);
        janelaBusca->TbLimparClick();
        ui->DbcbCPFCNPJ->setCurrentText(QString::fromUtf8(c.ni));
        ui->CbCriteriosCPFCNPJ->setCurrentIndex(c.criterioNi);
        ui->DbcbNome->setCurrentText(QString::fromUtf8(c.nome));
        ui->CbCriteriosNome->setCurrentIndex(c.criterioNome);
        dir.messages.clear();
        janelaBusca->TbExecutarClick();
        EXPECT_EQ(janelaBusca->Linhas(), c.linhas);
        // Each case finds something, so a message of any kind means the search was refused or came
        // back empty.
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }
    SalvaTela(janelaBusca, QStringLiteral("pesquisa_fontes"), QStringLiteral("comprovante"));
    Clica(ui->TbLocalizar);
    // The callback's text is the kind 2, the number without check digits, a space and the name.
    EXPECT_EQ(posicionados, QList<QString>{QStringLiteral("2114447770001 EMPRESA DOIS SA")});
    EXPECT_TRUE(janelaBusca->isVisible());

    // A wrong whole number stops the search with its message.
    ui->DbcbCPFCNPJ->setCurrentText(QStringLiteral("11144477700"));
    ui->CbCriteriosCPFCNPJ->setCurrentIndex(C::Completo);
    dir.messages.clear();
    Protegido([&] { janelaBusca->TbExecutarClick(); });
    EXPECT_FALSE(dir.messages.shown.empty());
    janelaBusca->close();
}

// A search's list is read only: Enter on it goes to the line chosen, as
// "Posicionar" and a double click do, the window staying open for the next
// one; Esc on it closes the window, choosing nothing. The fund and process
// searches are dialogs, the statements' a window of its own.
TEST_F(PesquisaFontesTest, EnterOnTheListGoesToItsLineAndEscClosesTheWindow)
{
    const QString arquivo = bancos::Dados(zorv->Arquivo());
    // The beneficiary needs the item inserted next, or the statement search would not list it.
    bancos::Executa(arquivo, QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) values ('1', '111444777', 'ANA')"));
    bancos::Executa(arquivo, QStringLiteral("insert into ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                                            "values (901, 1, '0561', '1', '111444777')"));
    QStringList posicionados;
    // One callback serves both dialogs. Keys are kept as text so that the three windows can share
    // one list.
    const auto chave = [&](qint32 c) { posicionados << QString::number(c); };
    TfrmPesquisarFundo fundo(zorv, chave, janela.get());
    TfrmPesquisarProcesso processo(zorv, chave, janela.get());
    auto *comprovante = new TFrmPesquisarComprovante(
        [&](int tipo, const QString &ni, const QString &) { posicionados << QString::number(tipo) + ni; }, janela.get());
    // Lets the same steps run on three unrelated window classes; pesquisa hides that their search
    // handlers have different names.
    const struct {
        const char *nome;
        QWidget *janela;
        TuxDBGrid *lista;
        QPushButton *posicionar;
        std::function<void()> pesquisa;
    } casos[] = {
        {"fundos", &fundo, fundo.Interface()->grdDbgZorvItem, fundo.Interface()->btnTbLocalizar, [&] { fundo.btnTbExecutarClick(); }},
        {"processos", &processo, processo.Interface()->grdDbgZorvItem, processo.Interface()->btnTbLocalizar,
         [&] { processo.btnTbExecutarClick(); }},
        {"comprovantes", comprovante, comprovante->Interface()->DbgZorvItem, comprovante->Interface()->TbLocalizar,
         [&] { comprovante->TbExecutarClick(); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The window may be destroyed when Esc closes it. The QPointer then turns null, whereas
        // c.janela would dangle, so the last check goes through vivo.
        const QPointer<QWidget> vivo(c.janela);
        c.janela->show();
        c.janela->activateWindow();
        // Keyboard focus exists only in an active window; without this wait focusWidget() could be
        // null and the focus check below would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.janela));
        c.pesquisa();
        ASSERT_TRUE(c.posicionar->isEnabled());
        c.lista->setFocus(Qt::TabFocusReason);
        Processa();
        ASSERT_EQ(QApplication::focusWidget(), c.lista);

        posicionados.clear();
        QTest::keyClick(c.lista, Qt::Key_Return);
        Clica(c.posicionar);
        // Enter and the button's click must each have called the callback once; equal entries show
        // that both went to the same line.
        ASSERT_EQ(posicionados.size(), 2) << qPrintable(posicionados.join(u' '));
        EXPECT_EQ(posicionados.first(), posicionados.last());
        EXPECT_TRUE(c.janela->isVisible());

        // Focus goes back to the list after the button's click, so that Esc is tried from the
        // list.
        c.lista->setFocus(Qt::TabFocusReason);
        Processa();
        dir.messages.clear();
        QTest::keyClick(c.lista, Qt::Key_Escape);
        Processa();
        // Either outcome counts as closed: the window destroyed, or still there but hidden, as a
        // dialog living on the stack is.
        EXPECT_TRUE(!vivo || !vivo->isVisible());
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }
}

} // namespace
