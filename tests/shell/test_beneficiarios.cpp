// The beneficiaries screen of the declarant's own items, driven with keys on a
// new declaration: beneficiaries typed under two revenue codes with monthly
// amounts, moved over, stored and found again after reopening; the declarant
// refused as its own beneficiary; a change of code with loss of deductions
// refused; a company beneficiary without deduction columns; undo and delete;
// the exempt columns by code and declarant.
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "controlsuite/uxdblook.h"
#include "database/IBColecaoZorvItem.h"
#include "delivery/ZorvGravacao.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisar.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/Uxdbcomb.h"
#include "ui_FPesquisarZorv.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvCustomGrid.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/Resumo.h"
#include "ui/Excecoes.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

class BeneficiariosTest : public shellteste::JanelaPrincipalTeste {
protected:
    // A new declaration of a person, or of a company of legal nature 0 (with
    // the sports-event indicator when asked).
    void CriaDeclaracao(bool pessoa = true, bool copa = false)
    {
        AbreNovaDeclaracao({1180, 860}, pessoa, copa);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    }

    TFrBeneficiarios *Tela() const { return janela->Declaracao()->FrBeneficiariosZorv(); }
    Ui::TFrBeneficiarios *ui() const { return Tela()->Interface(); }

    // The beneficiaries page, as the tree's node 201 shows it.
    void AbreBeneficiarios()
    {
        TFrDeclaracao *frame = janela->Declaracao();
        AbreNo(201);
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv());
    }

    // Number, name and code typed in their fields; the focus ends on the
    // first grid that takes it.
    void DigitaChave(const QString &ni, const QString &nome, const QString &codigo)
    {
        ASSERT_EQ(Foco(), ui()->DeCpfCnpjBenef);
        Digita(ni);
        ASSERT_EQ(Foco(), ui()->DeNomeBenef) << qPrintable(dir.messages.lastText());
        Digita(nome);
        ASSERT_EQ(Foco(), ui()->DblcCodRet) << qPrintable(dir.messages.lastText());
        Digita(codigo);
    }

    // Income of January and February typed in the taxable grid.
    void DigitaRendimentos(const QString &janeiro, const QString &fevereiro)
    {
        ASSERT_EQ(Foco(), ui()->DgrRendimentosDeducoes) << qPrintable(dir.messages.lastText());
        ui()->DgrRendimentosDeducoes->SelecionaCelula(1, 1);
        DigitaGrade(janeiro);
        Tecla(Qt::Key_Down);
        DigitaGrade(fevereiro);
        Tecla(Qt::Key_Return);
    }

    // Another code typed over the item's, the question it raises answered
    // with `resposta`; only that question's messages are kept.
    void TrocaCodigo(const QString &codigo, int resposta)
    {
        ui()->DblcCodRet->setFocus();
        Processa();
        dir.messages.clear();
        dir.messages.answers = {resposta};
        Digita(codigo);
    }

    // Ana under 0561 and Beto under 0588, each with January and February.
    void DigitaAnaEBeto()
    {
        DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"));
        DigitaRendimentos(QStringLiteral("10"), QStringLiteral("20"));
        Clica(ui()->BbAdd);
        DigitaChave(kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("0588"));
        DigitaRendimentos(QStringLiteral("30"), QStringLiteral("40"));
    }
};

TEST_F(BeneficiariosTest, ThreeBeneficiariesUnderTwoCodesAreStoredAndFoundAgain)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(ui()->btnPesqBen->isEnabled()); // no search window to answer it
    // The tree shows the beneficiaries' pages now.
    EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), 201);

    dir.messages.clear();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"));
    EXPECT_EQ(ui()->edtCdDescricao->text(), QStringLiteral("Rendimento do trabalho assalariado"));
    DigitaRendimentos(QStringLiteral("1000"), QStringLiteral("2000,5"));
    SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("tributaveis_preenchido"));
    Clica(ui()->BbAdd);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(ui()->DeCpfCnpjBenef->text().isEmpty());
    EXPECT_TRUE(ui()->DblcCodRet->text().isEmpty());

    DigitaChave(kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("0588"));
    DigitaRendimentos(QStringLiteral("300"), QStringLiteral("400"));
    Clica(ui()->BbAdd);
    DigitaChave(kCaio, QStringLiteral("CAIO LIMA"), QStringLiteral("0561"));
    DigitaRendimentos(QStringLiteral("50"), QStringLiteral("60"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    // Moving stores the item on screen and shows the others.
    Clica(ui()->BbFirst);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/3"));
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->DblcCodRet->text(), QStringLiteral("0561"));
    EXPECT_FALSE(ui()->BbPrior->isEnabled());
    Clica(ui()->BbNext);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/3"));
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(ui()->DblcCodRet->text(), QStringLiteral("0588"));
    Clica(ui()->BbLast);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("CAIO LIMA"));
    EXPECT_FALSE(ui()->BbNext->isEnabled());
    Clica(ui()->BbPrior);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    // An amount still in the grid's editor when the declaration is closed is kept.
    ui()->DgrRendimentosDeducoes->setFocus();
    Processa();
    ui()->DgrRendimentosDeducoes->SelecionaCelula(1, 3);
    DigitaGrade(QStringLiteral("77"));
    ASSERT_NE(Foco(), ui()->DgrRendimentosDeducoes); // the cell's editor has it

    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText()) << " " << qPrintable(Foco() ? Foco()->objectName() : QString());
    const QString arquivo = ArquivoDeclaracao();
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select count(*) from ZORV_ITENS")).asInt(), 3);
    const struct {
        QString ni, codigo;
        int janeiro, fevereiro; // centavos
    } esperados[] = {{kAna, QStringLiteral("0561"), 100000, 200050},
                     {kBeto, QStringLiteral("0588"), 30000, 40000},
                     {kCaio, QStringLiteral("0561"), 5000, 6000}};
    for (const auto &e : esperados) {
        const QString onde = QStringLiteral(" from ZORV_ITENS where E_NR_PF_PJ = '%1'").arg(e.ni.left(9));
        EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TRIB_TRIBU") + onde).asString(), e.codigo) << qPrintable(e.ni);
        EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_JAN * 100 as integer)") + onde).asInt(),
                  e.janeiro)
            << qPrintable(e.ni);
        EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_FEV * 100 as integer)") + onde).asInt(),
                  e.fevereiro)
            << qPrintable(e.ni);
    }

    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_MAR * 100 as integer) from ZORV_ITENS"
                                                 " where E_NR_PF_PJ = '%1'").arg(kBeto.left(9)))
                  .asInt(),
              7700);

    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreBeneficiarios();
    Clica(ui()->BbFirst);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/3"));
    // The field has the focus, but the number brought up is read before it
    // is edited: formatted until the clerk types.
    EXPECT_EQ(Foco(), ui()->DeCpfCnpjBenef);
    EXPECT_EQ(ui()->DeCpfCnpjBenef->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(Tela()->Item->Beneficiario().GetNiFormatado(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->DgrRendimentosDeducoes->GetCelula(1, 2), QStringLiteral("2.000,50"));
    EXPECT_EQ(ui()->DgrRendimentosDeducoes->GetCelula(1, TZorvGridMesesBase::LinhaTotais), QStringLiteral("3.000,50"));
    SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("reaberto"));
}

// The item's court pages, reached by clicking their tree nodes as a user
// does: each shows its page with the focus on its grid, the title follows,
// and what is typed there is stored with the item and found again.
TEST_F(BeneficiariosTest, TheTreeLeadsToTheCourtPagesAndWhatIsTypedThereIsKept)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    dir.messages.clear();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"));
    DigitaRendimentos(QStringLiteral("1000"), QStringLiteral("2000"));
    const struct {
        int no;
        QWidget *pagina;
        TZorvCustomGrid *grade;
        const char *titulo;
        const char *valor;
    } paginas[] = {
        {202, ui()->TSCompensacao, ui()->DgcCompensacao, "Compensação de imposto por decisão judicial", "150"},
        {203, ui()->TSSubJudice, ui()->DgsSubJudiceDeducoes, "Tributação com exigibilidade suspensa", "300"},
    };
    for (const auto &p : paginas) {
        ClicaNo(p.no);
        EXPECT_EQ(FichaAtual, p.no);
        EXPECT_EQ(ui()->PCZorvItem->currentWidget(), p.pagina) << p.no;
        ASSERT_EQ(Foco(), p.grade) << p.no << qPrintable(dir.messages.lastText());
        EXPECT_EQ(ui()->pnlDesc->text(), QStringLiteral("Beneficiário do declarante - ") + QString::fromUtf8(p.titulo));
        EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), p.no);
        p.grade->SelecionaCelula(1, 1);
        DigitaGrade(QString::fromLatin1(p.valor));
        Tecla(Qt::Key_Down);
        SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("pagina_%1").arg(p.no));
    }
    ClicaNo(201);
    EXPECT_EQ(ui()->PCZorvItem->currentWidget(), ui()->TSRendimentosTrib);
    EXPECT_EQ(Foco(), ui()->DgrRendimentosDeducoes);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    const QString arquivo = ArquivoDeclaracao();
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select count(*) from JUDICIAIS")).asInt(), 1);
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreBeneficiarios();
    Clica(ui()->BbFirst);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->DgcCompensacao->GetCelula(2, 1), QStringLiteral("150,00")); // the calendar year's column
    EXPECT_EQ(ui()->DgsSubJudiceDeducoes->GetCelula(1, 1), QStringLiteral("300,00"));
    EXPECT_EQ(ui()->DgrRendimentosDeducoes->GetCelula(1, 2), QStringLiteral("2.000,00"));
}

// The largest amount the model takes, eleven integer digits with cents,
// typed key by key into a month cell (plain, and over the shown text with its
// grouping separators), stored, read back, opened again in the cell's editor
// uncut and written to the delivery file unchanged; one cent more is refused
// and the stored amount stays.
TEST_F(BeneficiariosTest, TheLargestAmountGoesFromTheGridToTheDeliveryFileUnchanged)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    dir.messages.clear();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"));
    TZorvGridRendimentosDeducoes *g = ui()->DgrRendimentosDeducoes;
    ASSERT_EQ(Foco(), g) << qPrintable(dir.messages.lastText());
    g->SelecionaCelula(1, 1);
    DigitaGrade(QStringLiteral("99999999999,99")); // the second decimal moves on to the next cell
    Processa();
    ASSERT_EQ(Foco(), g);
    EXPECT_EQ(g->Col(), 2);
    // February: the shown form pasted in, as a user copies a cell's text.
    g->SelecionaCelula(1, 2);
    DigitaGrade(QStringLiteral("1"));
    ASSERT_NE(Foco(), g); // the cell's editor
    auto *editor = qobject_cast<QLineEdit *>(Foco());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(QStringLiteral("99.999.999.999,99"));
    EXPECT_EQ(editor->text(), QStringLiteral("99.999.999.999,99"));
    Tecla(Qt::Key_Return);
    g->SelecionaCelula(1, 3);
    // March: one cent above the limit is refused with the amount message.
    DigitaGrade(QStringLiteral("9999999999999")); // the thirteenth integer digit is dropped
    editor = qobject_cast<QLineEdit *>(Foco());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("99999999999"));
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(g->GetCelula(1, 1), QStringLiteral("99.999.999.999,99"));
    EXPECT_EQ(g->GetCelula(1, 2), QStringLiteral("99.999.999.999,99"));
    EXPECT_EQ(g->GetCelula(1, 3), QStringLiteral("99.999.999.999,00"));
    SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("maior_valor"));

    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    const QString arquivo = ArquivoDeclaracao();
    const QString onde = QStringLiteral(" from ZORV_ITENS where E_NR_PF_PJ = '%1'").arg(kAna.left(9));
    for (const char *mes : {"JAN", "FEV"})
        EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_%1 * 100 as bigint)").arg(QLatin1String(mes)) +
                                          onde)
                      .asString(),
                  QStringLiteral("9999999999999"))
            << mes;

    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreBeneficiarios();
    Clica(ui()->BbFirst);
    g = ui()->DgrRendimentosDeducoes;
    EXPECT_EQ(g->GetCelula(1, 1), QStringLiteral("99.999.999.999,99"));
    EXPECT_EQ(g->GetCelula(1, 2), QStringLiteral("99.999.999.999,99"));
    // The cell's editor holds the whole amount; leaving it untouched stores nothing.
    g->setFocus();
    Processa();
    g->SelecionaCelula(1, 1);
    Tecla(Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(Foco());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("99999999999,99"));
    // One cent more, typed over it, is refused and the stored amount stays.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("100000000000"));
    EXPECT_EQ(editor->text(), QStringLiteral("10000000000")); // eleven digits at most
    dir.messages.clear();
    dir.messages.answers = {MessageService::Ok};
    editor->setText(QStringLiteral("100.000.000.000,00")); // pasted
    editor->setModified(true);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(g->GetCelula(1, 1), QStringLiteral("99.999.999.999,99"));
    if (QWidget *f = Foco(); f && f != g)
        QTest::keyClick(f, Qt::Key_Escape);
    Processa();

    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_JAN * 100 as bigint)") + onde).asString(),
              QStringLiteral("9999999999999"));

    // The delivery file carries the amounts in centavos, digit for digit.
    TfoGravacao w;
    w.ArquivoBanco = arquivo;
    w.AnoCalendario = w.AnoCodigos = 2013;
    w.Retificadora = QStringLiteral("O");
    w.UF = QStringLiteral("DF");
    const QString pasta = dir.file(QStringLiteral("entrega"));
    QDir().mkpath(pasta);
    QString caminho = pasta + QStringLiteral("/MAIOR.dec");
    TProgressoGravacao progresso;
    progresso.Maximo = 100;
    bool cancelado = false;
    ASSERT_EQ(w.GravaDeclaracao(caminho, cancelado, progresso, true), TfoGravacao::Gravado)
        << qPrintable(w.MensagemErro);
    const QString texto = QString::fromLatin1(testsupport::readBytes(caminho.left(caminho.size() - 3) + QStringLiteral("TXT")));
    QString rtrt;
    for (const QString &linha : texto.split(QStringLiteral("\r\n")))
        if (linha.startsWith(QLatin1String("RTRT|")))
            rtrt = linha;
    EXPECT_TRUE(rtrt.startsWith(QStringLiteral("RTRT|9999999999999|9999999999999|9999999999900|"))) << qPrintable(rtrt);
}

// The positioning the pending-error list and the search use: an item brought
// up by its key, with its counter and buttons; an unknown key changes nothing.
TEST_F(BeneficiariosTest, AnItemIsBroughtUpByItsKey)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"));
    DigitaRendimentos(QStringLiteral("1000"), QStringLiteral("2000"));
    Clica(ui()->BbAdd);
    DigitaChave(kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("0588"));
    DigitaRendimentos(QStringLiteral("300"), QStringLiteral("400"));
    Clica(ui()->BbFirst);
    ASSERT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    const QString chaveAna = Tela()->Item->GetChave();
    ASSERT_FALSE(chaveAna.isEmpty());
    Clica(ui()->BbLast);
    ASSERT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));

    dir.messages.clear();
    Protegido([&] { Tela()->PosicionaZorvItem(chaveAna); });
    Processa();
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->DblcCodRet->text(), QStringLiteral("0561"));
    EXPECT_EQ(ui()->DgrRendimentosDeducoes->GetCelula(1, 2), QStringLiteral("2.000,00"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));
    EXPECT_FALSE(ui()->BbPrior->isEnabled());
    EXPECT_TRUE(ui()->BbNext->isEnabled());
    EXPECT_FALSE(Tela()->Item->FoiAlterado());

    Protegido([&] { Tela()->PosicionaZorvItem(QStringLiteral("999999")); });
    Processa();
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(Tela()->Item->GetChave(), chaveAna);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(BeneficiariosTest, ThePersonDeclarantIsRefusedAsItsOwnBeneficiary)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    dir.messages.clear();
    ASSERT_EQ(Foco(), ui()->DeCpfCnpjBenef);
    Digita(kCpfDeclarante);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("O declarante não pode ser beneficiário dele mesmo: 12345678909."));
    EXPECT_EQ(Foco(), ui()->DeCpfCnpjBenef);
    EXPECT_TRUE(ui()->DeCpfCnpjBenef->text().isEmpty());
    EXPECT_TRUE(Tela()->Item->Beneficiario().GetNi().isEmpty());
    // Another number goes on.
    dir.messages.clear();
    Digita(kAna);
    EXPECT_EQ(Foco(), ui()->DeNomeBenef);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// A new item with its number and name but no code, left from the name (as
// Ctrl+I does): the code is what is missing, and the caret waits in its box,
// not in CPF/CNPJ, whose selected number the clerk's next keys would replace.
TEST_F(BeneficiariosTest, ANewItemLeftWithoutItsCodeKeepsTheCaretInTheCodeBox)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_EQ(Foco(), ui()->DeCpfCnpjBenef);
    Digita(kAna);
    ASSERT_EQ(Foco(), ui()->DeNomeBenef) << qPrintable(dir.messages.lastText());
    QTest::keyClicks(ui()->DeNomeBenef, QStringLiteral("ANA PEREIRA"));
    dir.messages.clear();
    EXPECT_FALSE(janela->Declaracao()->PodeSair());
    Processa();
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Preenchimento do código de receita é obrigatório."));
    EXPECT_EQ(Foco(), ui()->DblcCodRet);
    EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), 0);
}

// A new item with a code the box refuses: the tree is refused as a click on
// it is (the code's message, the cursor in its box); undone, the item stays
// behind unstored and the page goes.
TEST_F(BeneficiariosTest, ANewItemWithAWrongCodeIsDroppedWhenTheUserLeaves)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    dir.messages.clear();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("9999"));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(Foco(), ui()->DblcCodRet);
    const QString recusa = dir.messages.lastText();
    dir.messages.clear();
    AbreNo(101);
    EXPECT_EQ(dir.messages.lastText(), recusa);
    EXPECT_EQ(Foco(), ui()->DblcCodRet);
    EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), 0);
    QTest::keyClick(janela->windowHandle(), Qt::Key_Backspace, Qt::AltModifier);
    Processa();
    // The declarant's page through the tree: the unfinished item stays behind.
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if (TTqmtTree::CodigoDe(*it) == 101) {
            arvore->setCurrentItem(*it);
            break;
        }
    Processa();
    TFrDeclaracao *frame = janela->Declaracao();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
    EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), 0);
}

TEST_F(BeneficiariosTest, ACodeChangeThatLosesDeductionsRefusedKeepsCodeAndAmounts)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("3208"));
    TZorvGridRendimentosDeducoes *g = ui()->DgrRendimentosDeducoes;
    EXPECT_FALSE(g->DeducaoPO());
    DigitaRendimentos(QStringLiteral("1000"), QStringLiteral("2000"));

    // 0561 admits everything 3208 does: 242, answered "Sim".
    TrocaCodigo(QStringLiteral("0561"), MessageService::Yes);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(242, QString()));
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Alterar código de receita"));
    EXPECT_EQ(Tela()->Item->CodigoRetencao().GetCodigo(), QStringLiteral("0561"));
    // The detailed deduction columns come in.
    EXPECT_TRUE(g->DeducaoPO());
    EXPECT_TRUE(g->MultiLinha());
    Tela()->Item->Tributaveis().PrevidenciaOficial(3)->SetValor(1500000);

    // Back to 3208, which admits no deduction: 243, answered "Não".
    TrocaCodigo(QStringLiteral("3208"), MessageService::No);
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(243, QString()));
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Alterar código de receita"));
    EXPECT_EQ(ui()->DblcCodRet->text(), QStringLiteral("0561"));
    EXPECT_EQ(Tela()->Item->CodigoRetencao().GetCodigo(), QStringLiteral("0561"));
    EXPECT_EQ(Tela()->Item->Tributaveis().PrevidenciaOficial(3)->GetValor(), 1500000);
    EXPECT_EQ(Tela()->Item->Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("1000,00"));
    EXPECT_TRUE(g->DeducaoPO());
}

TEST_F(BeneficiariosTest, ACompanyBeneficiaryHasNoDeductionColumnsAndNoLossQuestion)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    dir.messages.clear();
    DigitaChave(kEmpresa, QStringLiteral("OUTRA EMPRESA LTDA"), QStringLiteral("9385"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    TZorvGridRendimentosDeducoes *g = ui()->DgrRendimentosDeducoes;
    EXPECT_FALSE(g->Deducao() || g->DeducaoPO() || g->DeducaoPP() || g->DeducaoDP() || g->DeducaoPA());
    EXPECT_FALSE(g->MultiLinha());
    EXPECT_FALSE(g->DecimoTerceiro());
    EXPECT_EQ(g->GetTituloColuna(TZorvGridMesesDeducoes::ColImposto), QStringLiteral("Imposto Retido"));
    // The name of a company takes 150 characters.
    EXPECT_EQ(ui()->DeNomeBenef->maxLength(), 150);
    DigitaRendimentos(QStringLiteral("700"), QStringLiteral("800"));
    // Another code for a company counts as compatible: 242, never 243.
    TrocaCodigo(QStringLiteral("5204"), MessageService::Yes);
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(242, QString()));
    EXPECT_EQ(Tela()->Item->CodigoRetencao().GetCodigo(), QStringLiteral("5204"));
    SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("empresa"));
}

// The revenue codes offered follow the kind of beneficiary on screen as the
// steps go from a person to a company and back: a person's list holds the
// codes of persons and not those of companies, and the other way round.
TEST_F(BeneficiariosTest, TheCodesOfferedFollowTheKindOfTheBeneficiaryShown)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561")));
    ASSERT_NO_FATAL_FAILURE(DigitaRendimentos(QStringLiteral("10"), QStringLiteral("20")));
    Clica(ui()->BbAdd);
    ASSERT_NO_FATAL_FAILURE(DigitaChave(kEmpresa, QStringLiteral("OUTRA EMPRESA LTDA"), QStringLiteral("9385")));
    ASSERT_NO_FATAL_FAILURE(DigitaRendimentos(QStringLiteral("700"), QStringLiteral("800")));
    // The person code and the company code the list offers, in that order.
    auto oferecidos = [&] {
        TuxClientDataSet *lista = Tela()->ListaCodigos();
        const int marca = lista->RecNo();
        bool pessoa = false, empresa = false;
        for (lista->First(); !lista->Eof(); lista->Next()) {
            const QString codigo = lista->FieldByName(QStringLiteral("COD_RETENCAO"))->AsString();
            pessoa = pessoa || codigo == QLatin1String("0561");
            empresa = empresa || codigo == QLatin1String("1708");
        }
        if (marca > 0)
            lista->SetRecNo(marca);
        return std::make_pair(pessoa, empresa);
    };
    const struct {
        TZorvButton *botao;
        const char *nome;
        bool pessoa;
    } passos[] = {{ui()->BbFirst, "ANA PEREIRA", true},
                  {ui()->BbNext, "OUTRA EMPRESA LTDA", false},
                  {ui()->BbPrior, "ANA PEREIRA", true},
                  {ui()->BbLast, "OUTRA EMPRESA LTDA", false}};
    for (const auto &p : passos) {
        SCOPED_TRACE(p.nome);
        Clica(p.botao);
        ASSERT_EQ(ui()->DeNomeBenef->text(), QString::fromLatin1(p.nome));
        EXPECT_EQ(oferecidos(), std::make_pair(p.pessoa, !p.pessoa));
    }
}

// Code 5952 withholds contributions, not income tax: its withheld column is
// "Valor Retido" when typed, when the record comes back with Alt+Left or a
// button, and after the grid is laid out again (a window resized).
TEST_F(BeneficiariosTest, TheWithheldColumnOfCode5952ReadsValorRetidoWhereverTheRecordComesFrom)
{
    CriaDeclaracao(false);
    AbreBeneficiarios();
    dir.messages.clear();
    TZorvGridRendimentosDeducoes *g = ui()->DgrRendimentosDeducoes;
    const auto titulo = [&] { return g->GetTituloColuna(TZorvGridMesesDeducoes::ColImposto); };
    DigitaChave(kEmpresa, QStringLiteral("SERVICOS GERAIS LTDA"), QStringLiteral("5952"));
    DigitaRendimentos(QStringLiteral("700"), QStringLiteral("800"));
    EXPECT_EQ(titulo(), QStringLiteral("Valor Retido"));
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    Clica(ui()->BbAdd);
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    DigitaChave(QStringLiteral("12345678000195"), QStringLiteral("OUTRA EMPRESA LTDA"), QStringLiteral("1708"));
    DigitaRendimentos(QStringLiteral("300"), QStringLiteral("400"));
    EXPECT_EQ(titulo(), QStringLiteral("Imposto Retido"));
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    const auto alt = [&](int tecla) {
        QTest::keyClick(Foco(), Qt::Key(tecla), Qt::AltModifier);
        Processa();
    };
    const auto redimensiona = [&] {
        janela->resize(janela->size() + QSize(40, 30));
        Processa();
    };
    const struct {
        std::function<void()> passo;
        const char *como;
        const char *nome;
        const char *titulo;
    } passos[] = {
        {[&] { alt(Qt::Key_Left); }, "Alt+Left", "SERVICOS GERAIS LTDA", "Valor Retido"},
        {redimensiona, "resized", "SERVICOS GERAIS LTDA", "Valor Retido"},
        {[&] { alt(Qt::Key_Right); }, "Alt+Right", "OUTRA EMPRESA LTDA", "Imposto Retido"},
        {redimensiona, "resized", "OUTRA EMPRESA LTDA", "Imposto Retido"},
        {[&] { Clica(ui()->BbFirst); }, "first", "SERVICOS GERAIS LTDA", "Valor Retido"},
    };
    for (const auto &p : passos) {
        p.passo();
        EXPECT_EQ(ui()->DeNomeBenef->text(), QString::fromLatin1(p.nome)) << p.como;
        EXPECT_EQ(titulo(), QString::fromLatin1(p.titulo)) << p.como;
    }
    SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("valor_retido_5952"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(BeneficiariosTest, UndoShowsTheLastItemWithItsOwnPositionAndDeleteAsksFirst)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    Clica(ui()->BbFirst);
    ASSERT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));

    // Undo goes to the last item of the source: the counter says where it is.
    Clica(ui()->BbDesfazer);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    EXPECT_FALSE(ui()->BbNext->isEnabled());
    EXPECT_TRUE(ui()->BbPrior->isEnabled());

    // Undo of a new item half typed.
    Clica(ui()->BbAdd);
    ASSERT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    Digita(kCaio);
    Clica(ui()->BbDesfazer);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));

    // Previous from a new item goes back to the item it was added after.
    Clica(ui()->BbAdd);
    ASSERT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    Clica(ui()->BbPrior);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));

    // Delete asks message 13; "Não" keeps, "Sim" deletes.
    dir.messages.clear();
    dir.messages.answers = {MessageService::No};
    Clica(ui()->BbDelete);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("Confirma a exclusão do beneficiário 529.982.247-25 para o código 0588?"));
    EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), 2);
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->BbDelete);
    EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), 1);
    // The item left takes the screen.
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/1"));

    // The last one deleted: the income-statement pages go off.
    janela->Arvore()->SetMostra(TTqmtTree::mostraCompRendimentosTributaveis, true);
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->BbDelete);
    EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), 0);
    EXPECT_TRUE(ui()->DeCpfCnpjBenef->text().isEmpty());
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(janela->Arvore()->Mostra(TTqmtTree::mostraCompRendimentosTributaveis));
}

// An amount still in a cell's editor goes with the beneficiary deleted. In a
// real window the question takes the keyboard, and once it is answered the
// program's window has it back only when the window manager gives it: until
// then the focus tells nothing of what was being typed.
TEST_F(BeneficiariosTest, AnAmountBeingTypedGoesWithTheDeletedBeneficiary)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    Clica(ui()->BbAdd);
    ASSERT_NO_FATAL_FAILURE(DigitaChave(kCaio, QStringLiteral("CAIO LIMA"), QStringLiteral("0561")));
    ui()->DgrRendimentosDeducoes->SelecionaCelula(1, 1);
    DigitaGrade(QStringLiteral("777"));
    ASSERT_NE(Foco(), ui()->DgrRendimentosDeducoes); // the cell's editor has it

    struct SemTecladoDepois : ScriptedMessageService {
        int show(const QString &texto, const QString &titulo, unsigned botoes) override
        {
            const int resposta = ScriptedMessageService::show(texto, titulo, botoes);
            QApplication::setActiveWindow(nullptr);
            return resposta;
        }
    } caixa;
    caixa.answers = {MessageService::Yes};
    {
        const ScopedMessageService usa(&caixa);
        QTest::keyClick(Foco(), Qt::Key_Delete, Qt::AltModifier);
        Processa();
    }
    ASSERT_EQ(caixa.shown.size(), 1u);
    QApplication::setActiveWindow(janela.get());
    Processa();
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    for (QWidget *editor : ui()->DgrRendimentosDeducoes->findChildren<QWidget *>(QStringLiteral("InplaceEdit")))
        EXPECT_FALSE(editor->isVisible()) << qPrintable(editor->property("text").toString());
    // The clerk goes back to the amounts shown, and closes.
    ui()->DgrRendimentosDeducoes->setFocus();
    Processa();
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    const QString arquivo = ArquivoDeclaracao();
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select count(*) from ZORV_ITENS")).asInt(), 2);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_JAN * 100 as integer) from ZORV_ITENS "
                                                 "where E_NR_PF_PJ = '%1'")
                                      .arg(kBeto.left(9)))
                  .asInt(),
              3000);
}

TEST_F(BeneficiariosTest, ExemptColumnsFollowTheCodeTheNatureAndTheSportsEvent)
{
    CriaDeclaracao(false, true);
    ASSERT_EQ(janela->DeclaracaoAtual()->GetCodigoNatureza(), 0);
    AbreBeneficiarios();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0588"));
    TZorvGridIsentos *isentos = ui()->DgsRendimentosIsentos;
    const struct {
        const char *codigo;
        bool colunas[7]; // 1 to 6
    } casos[] = {
        {"0588", {false, true, true, true, true, true, true}},
        {"0561", {false, true, true, true, true, true, false}},
        {"3533", {false, true, false, false, false, false, false}},
    };
    for (const auto &c : casos) {
        ui()->DblcCodRet->setFocus();
        Processa();
        dir.messages.answers = {MessageService::Yes, MessageService::Yes};
        Digita(QString::fromLatin1(c.codigo));
        ASSERT_EQ(Tela()->Item->CodigoRetencao().GetCodigo(), QString::fromLatin1(c.codigo));
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(isentos->ColunaVisivel(col), c.colunas[col]) << c.codigo << " column " << col;
    }
    // The illness panel: a company paying a person under a code that admits it.
    EXPECT_TRUE(ui()->pnlMolestia->isVisible());
    ui()->chkMolestia->click();
    Processa();
    EXPECT_TRUE(ui()->DgrRendimentosDeducoes->Molestia());
    EXPECT_TRUE(janela->Arvore()->Mostra(TTqmtTree::mostraMolestia));
    janela->Declaracao()->MostraFicha(206);
    Processa();
    EXPECT_TRUE(ui()->pnlDtMolestia->isVisible());
    EXPECT_FALSE(ui()->pnlChkMolestia->isVisible());
    SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("molestia"));

    // Clearing the box empties the report date and the deduction totals of the 13 periods.
    TZorvItem *item = Tela()->Item.get();
    item->DataLaudo().SetTexto(QStringLiteral("15/03/2013"));
    for (quint8 p = 1; p <= 13; ++p)
        item->Tributaveis().Deducoes(p)->SetValor(10000 * p);
    janela->Declaracao()->MostraFicha(201);
    Processa();
    ASSERT_TRUE(ui()->chkMolestia->isVisible());
    ui()->chkMolestia->click();
    Processa();
    EXPECT_FALSE(ui()->chkMolestia->isChecked());
    EXPECT_TRUE(item->DataLaudo().GetTexto().isEmpty());
    for (quint8 p = 1; p <= 13; ++p)
        EXPECT_EQ(item->Tributaveis().Deducoes(p)->GetValor(), 0) << int(p);
    EXPECT_EQ(item->InMolestia().GetTexto(), QStringLiteral("N"));
    EXPECT_FALSE(janela->Arvore()->Mostra(TTqmtTree::mostraMolestia));

    // The exempt page with the annual panel (0588 admits profits and other income).
    ui()->DblcCodRet->setFocus();
    Processa();
    dir.messages.answers = {MessageService::Yes};
    Digita(QStringLiteral("0588"));
    janela->Declaracao()->MostraFicha(204);
    Processa();
    EXPECT_EQ(ui()->PCZorvItem->currentWidget(), ui()->TsRendimentosIsentos);
    EXPECT_TRUE(ui()->Panel6->isVisible());
    EXPECT_TRUE(ui()->pnlLucros->isVisible());
    EXPECT_TRUE(ui()->pnlOutros->isVisible());
    SalvaTela(janela.get(), QStringLiteral("beneficiarios"), QStringLiteral("isentos"));
    {
        // The screen's own colours: a navy title row over light blue-grey cells.
        TZorvGridIsentos *g = ui()->DgsRendimentosIsentos;
        const QImage imagem = g->grab().toImage();
        const qreal escala = imagem.devicePixelRatio();
        auto cor = [&](int col, int lin) {
            const QRect r = g->CellRect(col, lin);
            return imagem.pixelColor(QPointF(r.right() - 3, r.bottom() - 3).toPoint() * escala);
        };
        EXPECT_EQ(cor(1, 0), QColor(0, 0, 128));
        EXPECT_EQ(cor(2, 3), QColor(220, 229, 236));
        EXPECT_EQ(cor(0, 5), QColor(220, 229, 236));
    }

    // Other exempt income: an amount needs a readable description and a
    // description needs an amount; both are told and neither holds the user.
    ui()->edtAnualOutros->setFocus();
    Processa();
    dir.messages.clear();
    Digita(QStringLiteral("100"));
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(235, QString()));
    EXPECT_NE(Foco(), ui()->edtAnualOutros);
    ui()->edtAnualEspecificarOutros->setFocus();
    Processa();
    dir.messages.clear();
    QTest::keyClicks(Foco(), QStringLiteral("Bolsa|"));
    EXPECT_EQ(ui()->edtAnualEspecificarOutros->text(), QStringLiteral("Bolsa")); // no bar
    Digita(QStringLiteral("Bolsa de estudo"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tela()->Item->Isentos().EspecificarOutros()->GetTexto(), QStringLiteral("Bolsa de estudo"));
    ui()->edtAnualOutros->setFocus();
    Processa();
    Digita(QStringLiteral("0"));
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(236, QString()));

    // A code without exempt kinds folds the exempt page away (letters typed
    // into the code are dropped).
    ui()->DblcCodRet->setFocus();
    Processa();
    dir.messages.answers = {MessageService::Yes};
    Digita(QStringLiteral("32x0a8"));
    ASSERT_EQ(Tela()->Item->CodigoRetencao().GetCodigo(), QStringLiteral("3208"));
    EXPECT_EQ(ui()->PCZorvItem->maximumHeight(), 0);
    EXPECT_FALSE(ui()->Panel6->isVisible());
    dir.messages.answers = {MessageService::Yes};
    ui()->DblcCodRet->setFocus();
    Processa();
    Digita(QStringLiteral("0588"));
    EXPECT_GT(ui()->PCZorvItem->maximumHeight(), 0);

    // The code list open.
    ui()->DblcCodRet->setFocus();
    Processa();
    ui()->DblcCodRet->OpenDropDown();
    Processa();
    EXPECT_TRUE(ui()->DblcCodRet->IsDroppedDown());
    SalvaTela(ui()->DblcCodRet->PopupGrid(), QStringLiteral("beneficiarios"), QStringLiteral("codigos_lista"));
    {
        // The list is a window of its own: drawn over the main window's picture.
        QImage tela = janela->grab().toImage();
        QPainter p(&tela);
        TuxPopupGrid *lista = ui()->DblcCodRet->PopupGrid();
        p.drawPixmap(janela->mapFromGlobal(lista->mapToGlobal(QPoint(0, 0))), lista->grab());
        p.end();
        const QString pasta = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screens/beneficiarios");
        QDir().mkpath(pasta);
        tela.save(pasta + QStringLiteral("/codigos_aberto.png"));
    }
    ui()->DblcCodRet->CloseDropDown(false);
}

TEST_F(BeneficiariosTest, LeavingTheCodeLeadsIntoTheItemAndARefusedCodeKeepsTheFocus)
{
    // A company paying a person under 0561: the illness option is offered.
    CriaDeclaracao(false);
    AbreBeneficiarios();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"));
    ASSERT_TRUE(ui()->chkMolestia->isVisible());
    EXPECT_EQ(Foco(), ui()->DgrRendimentosDeducoes); // page 201: the taxable grid

    // Going back to the name, the cursor goes there: the lead into the
    // item is for a code typed on the way forward (else Shift+Tab would
    // never reach the name from the item).
    ui()->DblcCodRet->setFocus();
    Processa();
    QTest::keyClick(Foco(), Qt::Key_Backtab);
    Processa();
    EXPECT_EQ(Foco(), ui()->DeNomeBenef);

    // The report date in place of the option: the date takes the focus.
    ui()->chkMolestia->click();
    Processa();
    janela->Declaracao()->MostraFicha(206);
    Processa();
    ASSERT_TRUE(ui()->edtDataMolestia->isVisible());
    ui()->DblcCodRet->setFocus();
    Processa();
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), ui()->edtDataMolestia);

    // The report date typed whole, up to the last day of the calendar year.
    const QString ano = janela->DeclaracaoAtual()->GetAnoCalendario();
    dir.messages.clear();
    QTest::keyClicks(Foco(), QStringLiteral("3112") + QString::number(ano.toInt() - 3));
    EXPECT_EQ(ui()->edtDataMolestia->text(), QStringLiteral("31/12/") + QString::number(ano.toInt() - 3));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    QTest::keyClick(Foco(), Qt::Key_Left); // back to the day
    QTest::keyClick(Foco(), Qt::Key_Left);
    QTest::keyClicks(Foco(), QStringLiteral("1506") + QString::number(ano.toInt() + 1));
    EXPECT_EQ(ui()->edtDataMolestia->text(), QStringLiteral("15/06/") + QString::number(ano.toInt() + 1));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Data excedeu máximo permitido: 31/12/") + ano);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), ui()->edtDataMolestia); // a date past the limit is not left behind
    QTest::keyClick(Foco(), Qt::Key_Escape);
    Processa();

    // A code the declarant may not use: its message, the focus back on the
    // box, the error marked; Escape brings the old code back and Enter on the
    // box clears the mark.
    ui()->DblcCodRet->setFocus();
    Processa();
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes, MessageService::Yes};
    Tela()->ErroExibido = false;
    Digita(QStringLiteral("5936"));
    EXPECT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(Foco(), ui()->DblcCodRet);
    EXPECT_TRUE(Tela()->ErroExibido);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(ui()->DblcCodRet->text(), QStringLiteral("0561"));
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(Tela()->ErroExibido);
    EXPECT_NE(Foco(), ui()->DblcCodRet);

    // An empty box is not left for the number, the name or the grids.
    ui()->DblcCodRet->setFocus();
    Processa();
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Foco(), Qt::Key_Delete);
    ui()->DeNomeBenef->setFocus();
    Processa();
    EXPECT_EQ(Foco(), ui()->DblcCodRet);
}

// A code the declarant's nature does not allow keeps the cursor in the box
// and says why at every Tab, not only at the first.
TEST_F(BeneficiariosTest, ACodeTheNatureRefusesIsToldAtEveryTab)
{
    CriaDeclaracao(false);
    AbreBeneficiarios();
    dir.messages.clear();
    DigitaChave(QStringLiteral("11222333000181"), QStringLiteral("FORNECEDOR UM SA"), QStringLiteral("3280"));
    const QString texto = TErro::FormataMensagem(72, QStringLiteral("3280"));
    EXPECT_EQ(texto, QStringLiteral("Código de receita inválido ou não deve ser informado na Zorv: 3280."));
    for (size_t vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        if (vez > 1)
            Tecla(Qt::Key_Tab);
        ASSERT_EQ(dir.messages.shown.size(), vez);
        EXPECT_EQ(dir.messages.shown.back().text, texto);
        EXPECT_EQ(Foco(), ui()->DblcCodRet);
    }
}

// Alt with an arrow (or Page Up, Page Down, Home, End) moves one record, as
// the record bar's buttons do, also as the window system hands the key: the
// shortcut stage first, then the press, held while the record left is still
// being put away and then handed on, when Qt asks its shortcut stage again.
TEST_F(BeneficiariosTest, AltArrowsFromTheWindowSystemMoveOneRecord)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    Clica(ui()->BbAdd);
    DigitaChave(kCaio, QStringLiteral("CAIO LIMA"), QStringLiteral("0561"));
    DigitaRendimentos(QStringLiteral("50"), QStringLiteral("60"));
    ASSERT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    dir.messages.clear();
    QWindow *janelaX = janela->windowHandle();
    ASSERT_NE(janelaX, nullptr);
    const struct {
        Qt::Key tecla;
        const char *contador;
        const char *nome;
    } passos[] = {
        {Qt::Key_Left, "2/3", "BETO SOUZA"},  {Qt::Key_Left, "1/3", "ANA PEREIRA"},
        {Qt::Key_Right, "2/3", "BETO SOUZA"}, {Qt::Key_Right, "3/3", "CAIO LIMA"},
        {Qt::Key_PageUp, "2/3", "BETO SOUZA"}, {Qt::Key_PageDown, "3/3", "CAIO LIMA"},
        {Qt::Key_Home, "1/3", "ANA PEREIRA"}, {Qt::Key_End, "3/3", "CAIO LIMA"},
    };
    for (const auto &p : passos) {
        QTest::keyClick(janelaX, p.tecla, Qt::AltModifier);
        Processa();
        EXPECT_EQ(ui()->lblContador->text(), QLatin1String(p.contador)) << p.tecla;
        EXPECT_EQ(ui()->DeNomeBenef->text(), QLatin1String(p.nome)) << p.tecla;
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(BeneficiariosTest, AltKeysBringPagesForwardAndPressTheRecordBar)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    ASSERT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    auto alt = [&](int tecla, Qt::KeyboardModifiers mais = Qt::NoModifier) {
        QTest::keyClick(Foco(), Qt::Key(tecla), Qt::AltModifier | mais);
        Processa();
    };
    const struct {
        int tecla;
        QString contador;
        QString nome;
    } barra[] = {
        {Qt::Key_Home, QStringLiteral("1/2"), QStringLiteral("ANA PEREIRA")},
        {Qt::Key_PageDown, QStringLiteral("2/2"), QStringLiteral("BETO SOUZA")},
        {Qt::Key_Left, QStringLiteral("1/2"), QStringLiteral("ANA PEREIRA")},
        {Qt::Key_Right, QStringLiteral("2/2"), QStringLiteral("BETO SOUZA")},
        {Qt::Key_PageDown, QStringLiteral("2/2"), QStringLiteral("BETO SOUZA")}, // Next is off: nothing
        {Qt::Key_PageUp, QStringLiteral("1/2"), QStringLiteral("ANA PEREIRA")},
        {Qt::Key_End, QStringLiteral("2/2"), QStringLiteral("BETO SOUZA")},
    };
    for (const auto &c : barra) {
        alt(c.tecla);
        EXPECT_EQ(ui()->lblContador->text(), c.contador) << c.tecla;
        EXPECT_EQ(ui()->DeNomeBenef->text(), c.nome) << c.tecla;
    }
    // The keypad's plus adds, Backspace undoes, Insert adds.
    alt(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    EXPECT_TRUE(ui()->DeNomeBenef->text().isEmpty());
    alt(Qt::Key_Backspace);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    alt(Qt::Key_Insert);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    alt(Qt::Key_Backspace);
    // Delete and the keypad's minus ask before deleting.
    dir.messages.clear();
    dir.messages.answers = {MessageService::No, MessageService::No};
    alt(Qt::Key_Delete);
    alt(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(dir.messages.shown.size(), 2u);
    EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), 2);

    // Pages: I the declarant, B the beneficiaries, C the income statements;
    // U and J lead to pages this declaration has off, so nothing changes.
    TFrDeclaracao *f = janela->Declaracao();
    alt(Qt::Key_I);
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsInformacoes());
    alt(Qt::Key_U);
    alt(Qt::Key_J);
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsInformacoes());
    alt(Qt::Key_C);
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsComprovante());
    alt(Qt::Key_B);
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsBeneficiariosZorv());

    // What passes on and what is consumed.
    EXPECT_TRUE(janela->FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    EXPECT_FALSE(janela->FormKeyDown(Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier));
    EXPECT_TRUE(janela->FormKeyDown(Qt::Key_D, Qt::AltModifier)); // the menus keep their letters
    EXPECT_TRUE(janela->FormKeyDown(Qt::Key_Home, Qt::NoModifier));
    EXPECT_FALSE(janela->FormKeyDown(Qt::Key_Home, Qt::AltModifier));
    f->MudaPagina(f->TsInformacoes());
    Processa();
    EXPECT_TRUE(janela->FormKeyDown(Qt::Key_Home, Qt::AltModifier));
}

TEST_F(BeneficiariosTest, TheSearchFindsByNameAndNumberAndBringsTheBeneficiaryForward)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    ASSERT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    // The screen's search button opens the declarant's search.
    ASSERT_TRUE(ui()->btnPesqBen->isEnabled());
    QString titulo;
    int linhasNome = -1;
    int linhasNumero = -1;
    int linhasApostrofo = -1;
    QString nomePosicionado;
    QStringList mensagens;
    QuandoAbrir<TFoPesquisar>([&](TFoPesquisar *janelaPesquisa) {
        titulo = janelaPesquisa->windowTitle();
        TFrPesquisarZorv *frame = janelaPesquisa->FrPesquisarZorv();
        auto *fui = frame->Interface();
        EXPECT_FALSE(frame->PosicionarAtivo());
        SalvaTela(janelaPesquisa, QStringLiteral("pesquisa"), QStringLiteral("vazia"));
        // A name typed in lower case, with an accent, as a prefix.
        fui->DbcbNome->setEditText(QStringLiteral("ána"));
        Protegido([&] { frame->ExecutarClick(); });
        linhasNome = frame->Resultado()->RecordCount();
        EXPECT_TRUE(frame->PosicionarAtivo());
        EXPECT_EQ(frame->CpfCnpjSelecionado(), QStringLiteral("111.444.777-35"));
        SalvaTela(janelaPesquisa, QStringLiteral("pesquisa"), QStringLiteral("resultado"));
        Protegido([&] { frame->TbLocalizarClick(); });
        Processa();
        nomePosicionado = ui()->DeNomeBenef->text();
        EXPECT_TRUE(janelaPesquisa->isVisible());
        // The whole number, with its mask.
        Protegido([&] { frame->TbLimparClick(); });
        EXPECT_FALSE(frame->PosicionarAtivo());
        fui->DbcbCPFCNPJ->setEditText(QStringLiteral("529.982.247-25"));
        Protegido([&] { frame->ExecutarClick(); });
        linhasNumero = frame->Resultado()->RecordCount();
        EXPECT_EQ(frame->CpfCnpjSelecionado(), QStringLiteral("529.982.247-25"));
        // The keys: Ctrl+J searches, Ctrl+H clears; the number box takes digits only.
        Protegido([&] { frame->TbLimparClick(); });
        fui->DbcbNome->setEditText(QStringLiteral("beto"));
        QTest::keyClick(fui->DbcbNome->lineEdit(), Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(frame->Resultado()->RecordCount(), 1);
        EXPECT_EQ(frame->CpfCnpjSelecionado(), QStringLiteral("529.982.247-25"));
        QTest::keyClick(fui->DbcbNome->lineEdit(), Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(frame->Resultado()->RecordCount(), 0);
        EXPECT_TRUE(fui->DbcbNome->currentText().isEmpty());
        QTest::keyClicks(fui->DbcbCPFCNPJ->lineEdit(), QStringLiteral("52a9"));
        EXPECT_EQ(fui->DbcbCPFCNPJ->currentText(), QStringLiteral("529"));
        // A quote in a name is only a character: nothing found, no failure.
        Protegido([&] { frame->TbLimparClick(); });
        dir.messages.clear();
        fui->DbcbNome->setEditText(QStringLiteral("O'Brien"));
        fui->CbCriteriosNome->setCurrentIndex(3);
        Protegido([&] { frame->ExecutarClick(); });
        linhasApostrofo = frame->Resultado()->RecordCount();
        for (const auto &m : dir.messages.shown)
            mensagens << m.text;
        EXPECT_EQ(frame->CpfCnpjSelecionado(), QString());
        janelaPesquisa->close();
    });
    Clica(ui()->btnPesqBen);
    Processa();
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar beneficiários de declarante"));
    EXPECT_EQ(linhasNome, 1);
    EXPECT_EQ(nomePosicionado, QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(linhasNumero, 1);
    EXPECT_EQ(linhasApostrofo, 0);
    EXPECT_EQ(mensagens, QStringList{TErro::FormataMensagem(292, QString())});
    EXPECT_EQ(FoPesquisar(), nullptr);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));

    // Selection mode (the report wizard's page): no code, no positioning;
    // it lists each beneficiary with a statement (items or accumulated
    // income) once.
    {
        TFrPesquisarZorv selecao;
        selecao.SetSelBeneficiario(true);
        selecao.TipoPesquisa = 3;
        int duplos = 0;
        selecao.OnGridDblClick = [&] { ++duplos; };
        selecao.Inicializa(janela->DeclaracaoAtual(), nullptr, nullptr);
        EXPECT_FALSE(selecao.Interface()->PnCodigo->isVisibleTo(&selecao));
        EXPECT_EQ(selecao.Criterios().codigo, QString());
        selecao.Interface()->DbcbNome->setEditText(QStringLiteral("ana"));
        dir.messages.clear();
        Protegido([&] { selecao.ExecutarClick(); });
        EXPECT_EQ(selecao.Resultado()->RecordCount(), 1);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(selecao.CpfCnpjSelecionado(), QStringLiteral("111.444.777-35"));
        selecao.Interface()->DbgZorvItem->OnDblClick();
        EXPECT_EQ(duplos, 1);
        selecao.Finaliza();
    }

    // The menu's search covers every source; closing the declaration closes it.
    bool fechou = false;
    QuandoAbrir<TFoPesquisar>([&](TFoPesquisar *janelaPesquisa) {
        titulo = janelaPesquisa->windowTitle();
        fechou = janela->FecharDeclaracao();
        Processa();
        EXPECT_FALSE(janelaPesquisa->isVisible());
    });
    janela->Acao(QStringLiteral("MiPesquisar"))->trigger();
    Processa();
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar beneficiários"));
    EXPECT_TRUE(fechou);
    EXPECT_EQ(FoPesquisar(), nullptr);
    EXPECT_FALSE(janela->Acao(QStringLiteral("MiPesquisar"))->isEnabled());
}

TEST_F(BeneficiariosTest, LocationCodesBringThePagesOfTheProgramForward)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    Clica(ui()->BbFirst);
    const QString chaveAna = Tela()->Item->GetChave();
    Clica(ui()->BbLast);
    ASSERT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    TFrDeclaracao *f = janela->Declaracao();
    dir.messages.clear();

    // The declarant's page and its control.
    janela->Posicionar(QStringLiteral("1"), QString(), 10);
    Processa();
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsInformacoes());
    EXPECT_EQ(Foco()->objectName(), QStringLiteral("DeNome"));
    // An item, its name.
    janela->Posicionar(QStringLiteral("1"), chaveAna, 24);
    Processa();
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsBeneficiariosZorv());
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(Foco(), ui()->DeNomeBenef);
    // Codes of pages this declaration has off, and unknown codes, change
    // nothing (the health-plan, accumulated-income and statement codes have
    // their pages now: their screens' tests position them).
    for (int codigo : {4, 30, 47, 61}) {
        janela->Posicionar(QStringLiteral("1"), QStringLiteral("1"), static_cast<quint8>(codigo));
        Processa();
        EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsBeneficiariosZorv()) << codigo;
        EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA")) << codigo;
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(BeneficiariosTest, TheSummaryCommandRebuildsAndShowsTheSummary)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    TFrDeclaracao *f = janela->Declaracao();
    f->MudaPagina(f->TsInformacoes());
    Processa();
    janela->Acao(QStringLiteral("MiResumo"))->trigger();
    Processa();
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsResumo());
    EXPECT_EQ(janela->DeclaracaoAtual()->GetResumoDeclaracao()->Ok(), 1);
    EXPECT_FALSE(Ocupado);
}

// The search's criteria from the keyboard: Tab and Shift+Tab walk them in the
// order they are seen (number and name on top, their criteria below), and a
// criterion list with the cursor looks otherwise than without it.
// The search's code is chosen from its list, never typed free: keys that name
// no code leave nothing behind, Enter on a chosen code searches, and Esc in the
// box closes the window (after closing the open list first).
TEST_F(BeneficiariosTest, TheSearchCodeComesFromItsListAndEscInItClosesTheWindow)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    const auto naPesquisa = [&](const std::function<void(TFoPesquisar *, TuxDBLookupCombo *)> &script) {
        QuandoAbrir<TFoPesquisar>([&](TFoPesquisar *pesquisa) {
            pesquisa->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(pesquisa));
            TuxDBLookupCombo *codigo = pesquisa->FrPesquisarZorv()->Interface()->DblcCodRet;
            codigo->setFocus();
            Processa();
            script(pesquisa, codigo);
            if (pesquisa->isVisible())
                pesquisa->close();
        });
        Clica(ui()->btnPesqBen);
        Processa();
        EXPECT_EQ(FoPesquisar(), nullptr);
    };

    // Enter in the open list chooses the code found as it is typed; the next Enter searches.
    dir.messages.clear();
    QString escolhido, achado;
    int linhas = -1;
    naPesquisa([&](TFoPesquisar *pesquisa, TuxDBLookupCombo *codigo) {
        QTest::keyClick(codigo, Qt::Key_F4);
        ASSERT_TRUE(codigo->IsDroppedDown());
        QTest::keyClicks(codigo, QStringLiteral("0588"));
        QTRY_VERIFY_WITH_TIMEOUT(codigo->MatchFlag() && codigo->GetLookupValue() == QStringLiteral("0588"), 2000);
        QTest::keyClick(codigo, Qt::Key_Return);
        EXPECT_FALSE(codigo->IsDroppedDown());
        escolhido = codigo->text();
        QTest::keyClick(codigo, Qt::Key_Return);
        Processa();
        linhas = pesquisa->FrPesquisarZorv()->Resultado()->RecordCount();
        achado = pesquisa->FrPesquisarZorv()->CpfCnpjSelecionado();
    });
    EXPECT_EQ(escolhido, QStringLiteral("0588"));
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(achado, QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    struct Caso {
        const char *nome;
        bool abreLista;
        int escs; // the Escs that close the window
    };
    for (const Caso &caso : {Caso{"lista fechada", false, 1}, Caso{"lista aberta", true, 2}}) {
        SCOPED_TRACE(caso.nome);
        dir.messages.clear();
        QString depois;
        int escs = 0;
        naPesquisa([&](TFoPesquisar *pesquisa, TuxDBLookupCombo *codigo) {
            if (caso.abreLista)
                QTest::keyClick(codigo, Qt::Key_F4);
            QTest::keyClicks(codigo, QStringLiteral("an8."));
            Processa();
            if (!caso.abreLista)
                depois = codigo->text();
            while (pesquisa->isVisible() && escs < 3) {
                QTest::keyClick(codigo, Qt::Key_Escape);
                Processa();
                ++escs;
                if (caso.abreLista && escs == 1)
                    depois = codigo->text();
            }
        });
        EXPECT_EQ(depois, QString());
        EXPECT_EQ(escs, caso.escs);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }
}

TEST_F(BeneficiariosTest, TheSearchCriteriaAreWalkedInTheirOrderAndShowTheCursor)
{
    CriaDeclaracao();
    QStringList ida, volta;
    QStringList semMarca;
    QuandoAbrir<TFoPesquisar>([&](TFoPesquisar *pesquisa) {
        auto *fui = pesquisa->FrPesquisarZorv()->Interface();
        pesquisa->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pesquisa));
        const QList<QWidget *> campos = {fui->DblcCodRet, fui->DbcbCPFCNPJ, fui->DbcbNome, fui->CbCriteriosCPFCNPJ,
                                         fui->CbCriteriosNome};
        const auto campo = [&] {
            for (QWidget *w = Foco(); w; w = w->parentWidget())
                if (campos.contains(w))
                    return w->objectName();
            return Foco() ? Foco()->objectName() : QStringLiteral("-");
        };
        fui->DblcCodRet->setFocus();
        Processa();
        for (int i = 0; i < 4; ++i) {
            Tecla(Qt::Key_Tab);
            ida << campo();
        }
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
            Processa();
            volta << campo();
        }
        // Each criterion list, without and with the cursor.
        for (QComboBox *lista : {static_cast<QComboBox *>(fui->CbCriteriosCPFCNPJ), static_cast<QComboBox *>(fui->CbCriteriosNome)}) {
            fui->DblcCodRet->setFocus();
            Processa();
            const QImage sem = lista->grab().toImage();
            lista->setFocus();
            Processa();
            if (lista->grab().toImage() == sem)
                semMarca << lista->objectName();
        }
        SalvaTela(pesquisa, QStringLiteral("pesquisa"), QStringLiteral("criterio_com_cursor"));
        pesquisa->close();
    });
    janela->Acao(QStringLiteral("MiPesquisar"))->trigger();
    Processa();
    EXPECT_EQ(ida, (QStringList{QStringLiteral("DbcbCPFCNPJ"), QStringLiteral("DbcbNome"),
                                QStringLiteral("CbCriteriosCPFCNPJ"), QStringLiteral("CbCriteriosNome")}));
    EXPECT_EQ(volta, (QStringList{QStringLiteral("CbCriteriosCPFCNPJ"), QStringLiteral("DbcbNome"),
                                  QStringLiteral("DbcbCPFCNPJ"), QStringLiteral("DblcCodRet")}));
    EXPECT_TRUE(semMarca.isEmpty()) << qPrintable(semMarca.join(QStringLiteral(", ")));
}

// Every row of the tables that hold the beneficiaries, their amounts and the
// summaries, as text, read through a connection of its own: what a clerk's
// keys changed in the declaration file.
QStringList Gravado(const QString &arquivo)
{
    QStringList linhas;
    fb::Database banco(arquivo);
    banco.connect();
    fb::Transaction t(&banco);
    for (const char *tabela : {"BENEFICIARIOS", "ZORV_ITENS", "RESUMOS", "JUDICIAIS", "ISENTOS", "IMPCOMPS",
                               "COMPENSAVEIS", "FONTES"}) {
        fb::Statement q(&banco, &t);
        q.setSql(QStringLiteral("select * from ") + QLatin1String(tabela));
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList campos;
            for (int i = 0; i < q.fieldCount(); ++i)
                campos << q.fieldName(i) + u'=' + q.field(i).asString();
            linhas << QLatin1String(tabela) + u' ' + campos.join(u'|');
        }
    }
    linhas.sort();
    return linhas;
}

// Undo while a month's cell or the name is still being typed: what was typed
// goes nowhere (neither into the item on screen nor into the last one, which
// undo shows), and the counter tells which item is shown. Checked in the
// file, after the declaration is closed, so that no later save hides it.
TEST_F(BeneficiariosTest, UndoWhileACellOrFieldIsTypedChangesNothingStored)
{
    enum class Onde { Janeiro, Nome };
    const struct {
        const char *caso;
        bool novo;      // a beneficiary added with "+" (stored on entering its grid)
        Onde onde;
        bool tecla;     // Alt+Backspace instead of the button
    } casos[] = {
        {"new, January, button", true, Onde::Janeiro, false},
        {"new, January, Alt+Backspace", true, Onde::Janeiro, true},
        {"stored, January, button", false, Onde::Janeiro, false},
        {"stored, January, Alt+Backspace", false, Onde::Janeiro, true},
        {"stored, name, button", false, Onde::Nome, false},
    };
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    Clica(ui()->BbFirst);
    ASSERT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));
    const QString arquivo = ArquivoDeclaracao();
    const QStringList antes = Gravado(arquivo);
    ASSERT_FALSE(antes.isEmpty());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dir.messages.clear();
        if (ui()->BbFirst->isEnabled())
            Clica(ui()->BbFirst);
        if (c.novo) {
            Clica(ui()->BbAdd);
            ASSERT_NO_FATAL_FAILURE(DigitaChave(kCaio, QStringLiteral("CAIO LIMA"), QStringLiteral("3208")));
            ASSERT_EQ(Foco(), ui()->DgrRendimentosDeducoes) << qPrintable(dir.messages.lastText());
        } else {
            ASSERT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));
        }
        if (c.onde == Onde::Janeiro) {
            ui()->DgrRendimentosDeducoes->setFocus();
            Processa();
            ui()->DgrRendimentosDeducoes->SelecionaCelula(1, 1);
            DigitaGrade(QStringLiteral("4321"));
            ASSERT_NE(Foco(), ui()->DgrRendimentosDeducoes); // the cell's editor has it
        } else {
            ui()->DeNomeBenef->setFocus();
            Processa();
            QTest::keyClicks(Foco(), QStringLiteral(" JUNIOR"));
            Processa();
        }
        if (c.tecla) {
            QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
            Processa();
        } else {
            Clica(ui()->BbDesfazer);
        }
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        // The last item, counted as such, and nothing typed on it.
        EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
        EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
        EXPECT_EQ(Tela()->Item->Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("30,00"));
        EXPECT_FALSE(Tela()->Item->FoiAlterado());
        EXPECT_EQ(Foco(), ui()->DeCpfCnpjBenef);
        // Moving on stores nothing either.
        Clica(ui()->BbFirst);
        EXPECT_EQ(Gravado(arquivo), antes);
    }
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(Gravado(arquivo), antes);
}

// Fechar (Ctrl+F) while CPF/CNPJ holds a number it refuses, or one typed
// and erased again: the declaration stays open with the cursor on the
// number, and the refusal is told once. (The field told it and the
// declarant's page told it again: one more box for each Ctrl+F, the same
// message back after every Enter.)
TEST_F(BeneficiariosTest, ClosingOnARefusedNumberTellsTheRefusalOnce)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    const struct {
        QString digitado;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("123"), QStringLiteral("CPF/CNPJ inválido: 123.")},
        {QStringLiteral("1\b"), QStringLiteral("Número de inscrição no CPF/CNPJ obrigatório.")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.digitado.toStdString());
        ASSERT_EQ(Foco(), ui()->DeCpfCnpjBenef);
        QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Foco(), Qt::Key_Delete);
        for (QChar c : caso.digitado) {
            if (c == u'\b')
                QTest::keyClick(Foco(), Qt::Key_Backspace);
            else
                QTest::keyClick(Foco(), c.toLatin1());
        }
        Processa();
        dir.messages.clear();
        janela->MiFecharDeclaracaoClick();
        Processa();
        EXPECT_TRUE(janela->DeclaracaoAberta());
        EXPECT_EQ(Foco(), ui()->DeCpfCnpjBenef);
        QStringList textos;
        for (const auto &m : dir.messages.shown)
            textos << m.text;
        EXPECT_EQ(textos.join(u'|').toStdString(), caso.mensagem.toStdString());
    }
}

// Alt+Insert starts the new beneficiary in CPF/CNPJ wherever the caret was,
// so that the number typed next is the new beneficiary's.
TEST_F(BeneficiariosTest, AltInsertStartsTheNewBeneficiaryInItsNumberWhereverTheCaretWas)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    // The grids of the item's other pages too, each shown as the tree's
    // Enter shows it: the new item opens on the taxable page, and the grid
    // that had the caret goes out of sight with its page.
    const struct {
        const char *onde;
        QWidget *campo;
        qint32 ficha;
    } casos[] = {{"code", ui()->DblcCodRet, 0},
                 {"name", ui()->DeNomeBenef, 0},
                 {"number", ui()->DeCpfCnpjBenef, 0},
                 {"taxable grid", ui()->DgrRendimentosDeducoes, 0},
                 {"compensation grid", ui()->DgcCompensacao, 202},
                 {"exempt grid", ui()->DgsRendimentosIsentos, 204}};
    int total = 2;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.onde);
        dir.messages.clear();
        if (c.ficha != 0) {
            Tela()->MostraFicha(c.ficha);
            Processa();
        }
        c.campo->setFocus();
        Processa();
        ASSERT_EQ(Foco(), c.campo);
        QTest::keyClick(Foco(), Qt::Key_Insert, Qt::AltModifier);
        Processa();
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(Foco(), ui()->DeCpfCnpjBenef) << (Foco() ? qPrintable(Foco()->objectName()) : "none");
        EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("%1/%1").arg(total + 1));
        // The company typed next is the new beneficiary, under its own code.
        QTest::keyClicks(Foco(), kEmpresa);
        Processa();
        EXPECT_EQ(ui()->DeCpfCnpjBenef->text().remove(QRegularExpression(QStringLiteral("\\D"))), kEmpresa);
        EXPECT_TRUE(ui()->DblcCodRet->text().isEmpty());
        // Undo drops it again before the next case.
        Clica(ui()->BbDesfazer);
        EXPECT_EQ(Tela()->ColecaoItens->TotalItens(), total);
    }
}

// Where the screen sends the cursor on a move or a key, it is there as soon
// as that move or key is handled, so that what is typed right after it
// lands there: the missing code before the item's grids, the taxable grid
// after an accepted code.
TEST_F(BeneficiariosTest, TheFieldTheScreenSendsTheCursorToTakesTheKeysTypedRightAfter)
{
    CriaDeclaracao(false);
    AbreBeneficiarios();
    Digita(kAna);
    Digita(QStringLiteral("ANA PEREIRA"));
    ASSERT_EQ(Foco(), ui()->DblcCodRet);
    dir.messages.clear();

    // From the name to the taxable grid (the program's own move, as the
    // tree's jumps make it): the code is missing.
    ui()->DeNomeBenef->setFocus();
    Processa();
    QWidget *grade = ui()->DgrRendimentosDeducoes;
    grade->setFocus();
    EXPECT_EQ(Foco(), ui()->DblcCodRet);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0561"));
    EXPECT_EQ(Foco(), ui()->DblcCodRet);
    EXPECT_EQ(ui()->DblcCodRet->text(), QStringLiteral("0561"));

    // The code accepted with Tab leads on into the taxable grid at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Foco(), grade) << (Foco() ? qPrintable(Foco()->objectName()) : "none");
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}


// A declaration opened again starts the page on an empty new item, whose
// tree has no court pages, with nothing to refuse; the stored item brought
// up shows its court pages at once, and the new item again hides them.
TEST_F(BeneficiariosTest, AReopenedDeclarationStartsOnACleanNewItemAndTheTreeFollowsTheItemShown)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    DigitaChave(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"));
    DigitaRendimentos(QStringLiteral("1000"), QStringLiteral("2000"));
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    dir.messages.clear();
    AbreBeneficiarios();
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    const auto visivel = [arvore](int codigo) {
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            if (TTqmtTree::CodigoDe(*it) == codigo && !(*it)->isHidden())
                return true;
        return false;
    };
    EXPECT_TRUE(ui()->DeCpfCnpjBenef->text().isEmpty());
    EXPECT_TRUE(ui()->DeNomeBenef->text().isEmpty());
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    EXPECT_FALSE(visivel(202));
    Clica(ui()->BbFirst);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_TRUE(visivel(202));
    EXPECT_TRUE(visivel(203));
    Clica(ui()->BbAdd);
    EXPECT_FALSE(visivel(202));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    janela->MiFecharDeclaracaoClick();
    EXPECT_FALSE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
}

struct BuscaRecusada {
    const char *nome;
    int criterioNumero;
    QString numero;
    int criterioNome;
    QString texto;
};

// Whatever is typed in the search's boxes, the engine's refusal of a search
// is the search's: a name or number longer than any stored finds nothing, and
// the declaration stays usable and closes (it was taken as a failed database,
// whose "Fechar" then did nothing at all).
TEST_F(BeneficiariosTest, ASearchTheEngineRefusesLeavesTheDeclarationWorking)
{
    CriaDeclaracao();
    AbreBeneficiarios();
    ASSERT_NO_FATAL_FAILURE(DigitaAnaEBeto());
    const QString longo = QString(160, QLatin1Char('A'));
    const BuscaRecusada casos[] = {
        {"NomeLongoIgual", 0, {}, 0, longo},        {"NomeLongoInicio", 0, {}, 2, longo},
        {"NomeLongoParte", 0, {}, 3, longo},        {"NomeLongoFim", 0, {}, 1, longo},
        {"NumeroLongo", 0, QString(30, u'9'), 1, {}}, {"NumeroFaixa", 1, QStringLiteral("99999999999999"), 1, {}},
        {"NumeroFaixaPJ", 2, QStringLiteral("9"), 1, {}}, {"Simbolos", 0, {}, 2, QStringLiteral("%_\\'\"")},
    };
    QStringList falhas;
    QuandoAbrir<TFoPesquisar>([&](TFoPesquisar *janelaPesquisa) {
        TFrPesquisarZorv *frame = janelaPesquisa->FrPesquisarZorv();
        auto *fui = frame->Interface();
        for (const BuscaRecusada &c : casos) {
            Protegido([&] { frame->TbLimparClick(); });
            fui->CbCriteriosCPFCNPJ->setCurrentIndex(c.criterioNumero);
            fui->DbcbCPFCNPJ->setEditText(c.numero);
            fui->CbCriteriosNome->setCurrentIndex(c.criterioNome);
            fui->DbcbNome->setEditText(c.texto);
            dir.messages.clear();
            Protegido([&] { frame->ExecutarClick(); });
            // Nothing has a name or number that long: nothing is found.
            if (FalhaBancoDeclaracao || dir.messages.shown.size() != 1
                || dir.messages.lastText() != TErro::FormataMensagem(292, QString()))
                falhas << QString::fromLatin1(c.nome) + QStringLiteral(": ") + dir.messages.lastText();
        }
        janelaPesquisa->close();
    });
    Clica(ui()->btnPesqBen);
    Processa();
    EXPECT_EQ(falhas.join(u'\n').toStdString(), "");
    // The declaration is stored and closed as before the searches.
    EXPECT_TRUE(janela->FecharDeclaracao());
    EXPECT_FALSE(janela->DeclaracaoAberta());
}

} // namespace
