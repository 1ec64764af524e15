// The print commands as a user runs them: with a declaration open, the
// statements and the summary go straight to the preview; printing with the
// options file set to "Imprimir" writes a PDF on a machine without printers;
// the statement of one beneficiary shows the wizard with the search frame.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecaoZorvItem.h"
#include "entry/FPesquisarZorv.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "reports/gui/FAssistRelatorios.h"
#include "ui/ImpressaoComprovante.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPesquisarZorv.h"
#include "ui_FTipoDeclarante.h"

using janelateste::QuandoAbrir;
using janelateste::Processa;

namespace {

// Runs the print commands against the real main window while a recording host takes the place of
// the print preview, so each test can count previews and read the text of the pages. A test first
// stores a declaration with one known person, then triggers a menu action or the wizard, and last
// compares the preview count, the page text and the state of the window. Wizards are driven by a
// handler registered with QuandoAbrir, which has to be done before the call that opens them. The
// preview, printer and file dialog hooks are shared by the whole process, so they are put back
// after each test.
class ImpressaoPrincipalTest : public shellteste::JanelaPrincipalTeste {
protected:
    // The base set-up runs first, then the host is installed; every preview a test causes
    // afterwards is counted from zero in this fixture's own host.
    void SetUp() override
    {
        JanelaPrincipalTeste::SetUp();
        PreviewHost::setInstance(&host);
    }
    // Undoes the hooks before the base tear-down. It also runs when an ASSERT leaves a test early,
    // so the next test does not inherit a host or a scripted dialog that belonged to this one.
    void TearDown() override
    {
        PreviewHost::setInstance(nullptr);
        Printers::setInstance(nullptr);
        FileDialogs::setInstance(nullptr);
        JanelaPrincipalTeste::TearDown();
    }
    // A company declaration with one salaried person.
    void DeclaracaoComItem()
    {
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void and leaves its results in the window.
        AbreNovaDeclaracao(QSize(1016, 700), false);
        ASSERT_TRUE(janela->DeclaracaoAberta());
        TZorv *z = janela->DeclaracaoAtual();
        TColecaoZorvItem *itens = z->GetColecaoItens();
        TZorvItem item(z, z);
        // Nine digits are given, without the two check digits; the search test later expects the
        // same person as 111.444.777-35.
        item.Beneficiario().AtribuiNiSemDV(QStringLiteral("111444777"));
        item.Beneficiario().Nome().AtribuiNome(QStringLiteral("ANA DA IMPRESSAO"));
        item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
        // The amount is scaled by MoneyUnidade, and the statement is expected to print it as
        // 4.200,00.
        item.Tributaveis().Rendimento(1)->SetValor(Money(4200) * MoneyUnidade);
        // A result below 1 counts as a failed save, and the reports would then have no person to
        // show.
        ASSERT_GE(itens->Grava(item), 1);
    }
    // Joins the recorded pages into one text, with a line break after each so that words of
    // neighbouring pages do not run together into a false match.
    QString Paginas() const
    {
        QString t;
        for (const QString &p : host.pageTexts())
            t += p + u'\n';
        return t;
    }

    RecordingPreviewHost host;
};

TEST_F(ImpressaoPrincipalTest, WithADeclarationOpenTheStatementsAndTheSummaryGoStraightToThePreview)
{
    DeclaracaoComItem();
    // The statement screen's printing is installed with the window.
    EXPECT_TRUE(bool(ImprimeComprovanteInstalado()));
    ASSERT_TRUE(janela->Acao(QStringLiteral("actImpCompRendTodos"))->isEnabled());
    janela->Acao(QStringLiteral("actImpCompRendTodos"))->trigger();
    Processa();
    EXPECT_EQ(host.previews, 1);
    EXPECT_TRUE(Paginas().contains(QStringLiteral("ANA DA IMPRESSAO"))) << qPrintable(Paginas()) << qPrintable(dir.messages.lastText());
    EXPECT_TRUE(Paginas().contains(QStringLiteral("4.200,00")));

    janela->Acao(QStringLiteral("actImpResumoDeclaracao"))->trigger();
    Processa();
    // The host's count runs on through the test: 1 after the statements, 2 after the summary.
    EXPECT_EQ(host.previews, 2);
    EXPECT_TRUE(Paginas().contains(QStringLiteral("Resumo da declaração")));
    EXPECT_TRUE(Paginas().contains(QStringLiteral("EMPRESA UM LTDA")));
    EXPECT_TRUE(janela->DeclaracaoAberta());
    EXPECT_FALSE(Ocupado);
}

// The reports of the open declaration leave it open, the totals by code
// among them; the management report, over every declaration of the
// catalogue, closes it before its preview.
TEST_F(ImpressaoPrincipalTest, TheDeclarationsReportsLeaveItOpenAndTheManagementReportClosesIt)
{
    DeclaracaoComItem();
    const char *const relatorios[] = {"actImpTotCodAnalitico", "actImpTotCodSintetico", "actImpTotMensCod",
                                      "actImpListaBenef", "actImpDecComp"};
    // Raised inside each expectation, so the five reports must bring the count to 1, 2, 3, 4 and
    // 5, and the management report to 6. A report that shows no preview, or two, fails at its own
    // name.
    int previas = 0;
    for (const char *acao : relatorios) {
        // Cleared on each round so that the text shown on a failure comes from this report and not
        // from an earlier one.
        dir.messages.clear();
        janela->Acao(QLatin1String(acao))->trigger();
        Processa();
        EXPECT_EQ(host.previews, ++previas) << acao << ": " << qPrintable(dir.messages.lastText());
        EXPECT_TRUE(janela->DeclaracaoAberta()) << acao;
        // The unchanged title shows that it is still the same declaration that is open, not just
        // some declaration.
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Zorv 2014 - 11.222.333/0001-81 - EMPRESA UM LTDA - Versão 1.2"))
            << acao;
    }
    janela->Acao(QStringLiteral("actImpGerencial"))->trigger();
    Processa();
    EXPECT_EQ(host.previews, ++previas) << qPrintable(dir.messages.lastText());
    EXPECT_FALSE(janela->DeclaracaoAberta());
    EXPECT_FALSE(Ocupado);
}

TEST_F(ImpressaoPrincipalTest, PrintingWithoutPrintersWritesAPdf)
{
    DeclaracaoComItem();
    // Written when the window already exists, so the test passes only if the option is read after
    // the window was created.
    testsupport::writeBytes(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.ini")),
                            QByteArrayLiteral("[Relatorio]\r\nImpressao=Imprimir\r\n"));
    const QString pdf = dir.file(QStringLiteral("comprovantes.pdf"));
    ScriptedFileDialogs dialogos;
    // The scripted answer stands for the file name a user would choose; without it the command
    // would have no path to write to.
    dialogos.answers.push_back(pdf);
    FileDialogs::setInstance(&dialogos);
    janela->Acao(QStringLiteral("actImpCompRendTodos"))->trigger();
    Processa();
    // Printing must go around the preview altogether, so the host records nothing.
    EXPECT_EQ(host.previews, 0);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess texto;
    // The external pdftotext writes the text to standard output because of the final "-". If the
    // tool is not installed or takes over 30 seconds, waitForFinished returns false and the test
    // fails there.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains(QStringLiteral("ANA DA IMPRESSAO")));
}

TEST_F(ImpressaoPrincipalTest, OneBeneficiarysStatementAsksForTheBeneficiary)
{
    DeclaracaoComItem();
    bool viu = false;
    QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios *a) {
        // The checks sit in an inner lambda because a failed ASSERT returns only from that lambda;
        // the cancel after it still runs and the wizard is not left open.
        [&] {
            Processa();
            EXPECT_EQ(a->PaginaMostrada(), 4);
            EXPECT_EQ(a->windowTitle(), QStringLiteral("Impressão"));
            QWidget *quadro = a->findChild<QWidget *>(QStringLiteral("FrPesquisarZorv"));
            ASSERT_NE(quadro, nullptr);
            EXPECT_TRUE(quadro->isVisible());
            janelateste::SalvaTela(a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina4_pesquisa_beneficiario"));
            // Reached only when no ASSERT stopped the steps, so false at the end means either that
            // the wizard never opened or that its frame was not found.
            viu = true;
        }();
        a->CancelBtnClick();
    });
    janela->Acao(QStringLiteral("actImpCompRendUmBenef"))->trigger();
    Processa();
    EXPECT_TRUE(viu);
    EXPECT_EQ(host.previews, 0);
}

// The beneficiary page finds a beneficiary of the declaration's items, with
// or without a name typed, and the statement chosen there is the one printed.
TEST_F(ImpressaoPrincipalTest, TheBeneficiaryPageFindsTheItemsBeneficiaryAndPrintsHisStatement)
{
    DeclaracaoComItem();
    // The empty name must find the person without a filter, and "ANA" must match the start of "ANA
    // DA IMPRESSAO". Each round prints once, which gives the two previews expected after the loop.
    for (const QString &nome : {QString(), QStringLiteral("ANA")}) {
        SCOPED_TRACE(nome.toStdString());
        dir.messages.clear();
        QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios *a) {
            [&] {
                Processa();
                auto *quadro = a->findChild<TFrPesquisarZorv *>(QStringLiteral("FrPesquisarZorv"));
                ASSERT_NE(quadro, nullptr);
                quadro->Interface()->DbcbNome->setEditText(nome);
                quadro->ExecutarClick();
                Processa();
                EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
                ASSERT_EQ(quadro->Resultado()->RecordCount(), 1);
                EXPECT_EQ(quadro->CpfCnpjSelecionado(), QStringLiteral("111.444.777-35"));
                a->BtnAvancarClick();
                Processa();
            }();
            // Advancing can already have closed the wizard; it is cancelled only if still showing,
            // as when an assertion cut the steps short.
            if (a->isVisible())
                a->CancelBtnClick();
        });
        janela->Acao(QStringLiteral("actImpCompRendUmBenef"))->trigger();
        Processa();
    }
    EXPECT_EQ(host.previews, 2);
    EXPECT_TRUE(Paginas().contains(QStringLiteral("ANA DA IMPRESSAO"))) << qPrintable(Paginas());
}

TEST_F(ImpressaoPrincipalTest, TheReceiptsWizardPlacesTheFinderOfDeliveredFiles)
{
    // The receipts' wizard: the folder, then the finder.
    DeclaracaoComItem();
    EXPECT_TRUE(janela->Acao(QStringLiteral("actImpRecibo"))->isEnabled());
    bool viu = false;
    QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios *a) {
        [&] {
            Processa();
            EXPECT_EQ(a->PaginaMostrada(), 6);
            // A new folder with nothing in it lets the wizard move on to the finder without any
            // delivered file to list.
            const QString pasta = dir.file(QStringLiteral("vazia"));
            QDir().mkpath(pasta);
            a->findChild<QLineEdit *>(QStringLiteral("EdArquivo"))->setText(pasta);
            a->BtnAvancarClick();
            Processa();
            // Page numbers do not follow the order of the steps: this wizard starts on page 6 and
            // advances to page 3.
            EXPECT_EQ(a->PaginaMostrada(), 3);
            QWidget *quadro = a->findChild<QWidget *>(QStringLiteral("FrPesquisaDeclaracoes1"));
            ASSERT_NE(quadro, nullptr);
            EXPECT_TRUE(quadro->isVisible());
            janelateste::SalvaTela(a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina3_declaracoes_gravadas"));
            viu = true;
        }();
        a->CancelBtnClick();
    });
    QStringList arquivos;
    QString beneficiario;
    TZorv trabalho;
    // Called directly rather than through the menu action, so that the return value and the file
    // list can be checked: cancelling must give 0 and leave the list empty.
    EXPECT_EQ(ExecutaAssistRelatorios(arquivos, trabalho, *janela->ColecaoDeclaracoes(), QStringLiteral("Recibo de entrega"),
                                      beneficiario, 2, true, janela.get()),
              0);
    EXPECT_TRUE(viu);
    EXPECT_TRUE(arquivos.isEmpty());
}

TEST_F(ImpressaoPrincipalTest, TheStatementsWithoutADeclarationOpenHaveNothingToPrint)
{
    DeclaracaoComItem();
    ASSERT_TRUE(janela->FecharDeclaracao());
    // Drops whatever was shown up to the closing, so the single message counted below can only
    // come from the print command.
    dir.messages.clear();
    // The command stays enabled with no declaration open; the refusal comes as a message when it
    // runs.
    ASSERT_TRUE(janela->Acao(QStringLiteral("actImpCompRendTodos"))->isEnabled());
    janela->Acao(QStringLiteral("actImpCompRendTodos"))->trigger();
    Processa();
    EXPECT_EQ(host.previews, 0);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Não existem dados a serem impressos."));
    // The flag must not stay set when the command ends early without a preview.
    EXPECT_FALSE(Ocupado);
}

} // namespace
