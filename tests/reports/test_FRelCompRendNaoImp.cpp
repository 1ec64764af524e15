// The list of income statements not printed: its line reader, its pages, its
// progress, printing to PDF, a missing log, and the preview window showing it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/os/Clock.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"
#include "platform/report/gui/FPreview.h"
#include "platform/report/gui/ReportPreviewWidget.h"
#include "platform/ui/FileDialogs.h"
#include "reports/FRelCompRendNaoImp.h"

namespace {

// Each test gets a temporary program folder with a copy of the log in it, and a clock that stands
// still. A test may therefore delete or read the log without touching the fixture file.
class NaoImpressosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock in use is global and points at a member of this fixture, so TearDown has to
        // take it back before the member is destroyed.
        Clock::setInstance(&clock);
        // QFile::copy does not create folders, so the path must exist first.
        QDir().mkpath(home.file(QStringLiteral("DADOS/ErroImp")));
        QFile::copy(testsupport::fixture(QStringLiteral("reports/ImprComp.err")), log());
    }
    void TearDown() override { Clock::setInstance(nullptr); }
    QString log() const { return home.file(QStringLiteral("DADOS/ErroImp/ImprComp.err")); }

    testsupport::TempProgramDir home;
    // The date is printed in the page footer, where the page test expects 27/02/2014.
    FixedClock clock{QDateTime(QDate(2014, 2, 27), QTime(9, 30))};
};

// Drives the reader by hand, without a report run: each call that returns true has left one person
// in the two labels. The semicolon in "Maria;Souza & Cia" stays in the name, so the first
// separator alone divides a line.
TEST_F(NaoImpressosTest, TheReaderSkipsLinesWithoutSeparatorAndKeepsTheRestOfTheName)
{
    TFrRelCompRendNaoImp form;
    TextFile arquivo(log());
    ASSERT_TRUE(arquivo.reset());
    form.Arquivo = &arquivo;
    QStringList lidas;
    while (form.LeProximoNaoImpresso())
        lidas << form.vlrNiBeneficiario->text() + QStringLiteral(" | ") + form.vlrNomeBeneficiario->text();
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("111.444.777-35 | João da Silva"),
                                  QStringLiteral("529.982.247-25 | Maria;Souza & Cia"),
                                  QStringLiteral("390.533.447-05 | Conceição Araújo")}));
    // Asking again after the end must go on answering false.
    EXPECT_FALSE(form.LeProximoNaoImpresso());
}

// The percentage is the lines handed out over QtdLinhas, with the fraction dropped: 1 of 3 gives
// 33, 2 of 3 gives 66 and 3 of 3 gives 100.
TEST_F(NaoImpressosTest, ProgressFollowsTheLinesHandedOut)
{
    TFrRelCompRendNaoImp form;
    TextFile arquivo(log());
    ASSERT_TRUE(arquivo.reset());
    form.Arquivo = &arquivo;
    form.QtdLinhas = 3;
    std::vector<int> progresso;
    // Read after each detail band, when the line it shows has already been counted.
    form.DetailBand1->afterPrint = [&](ReportBand &, bool) { progresso.push_back(form.QuickRep1.progress()); };
    form.QuickRep1.prepare();
    EXPECT_EQ(progresso, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(form.QuickRep1.progress(), 100);
}

// Compares the whole text of the page, so a change in a title, in the order of the people or in
// the footer shows here. The form's global pointer must be null again once the call returns.
TEST_F(NaoImpressosTest, ThePageListsEveryPersonUnderTheDeclarant)
{
    RecordingPreviewHost host;
    ScopedPreviewHost scoped(&host);
    ImprimeComprNaoImpress(QStringLiteral("12.345.678/0001-95"), true, 3);
    EXPECT_EQ(FoRelComprRendNaoImp, nullptr);
    EXPECT_TRUE(host.attached);
    const std::vector<QString> pages = host.pageTexts();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].toStdString(), QStringLiteral("Comprovantes de rendimentos não impressos\n"
                                       "Declarante: 12.345.678/0001-95\n"
                                       "Relação de beneficiários com os valores zerados.\n"
                                       "CPF Nome\n"
                                       "111.444.777-35 João da Silva\n"
                                       "529.982.247-25 Maria;Souza & Cia\n"
                                       "390.533.447-05 Conceição Araújo\n"
                                       "Versão 1.2 Página 1 Data: 27/02/2014").toStdString());
    // One block, whose page carries its own layout: that is what tells the preview and the printer
    // about the landscape sheet.
    ASSERT_EQ(host.blocks.size(), 1u);
    const ReportPage &page = host.blocks[0]->page(0);
    EXPECT_EQ(page.layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(page.layout.pageSize().id(), QPageSize::A4);
}

TEST_F(NaoImpressosTest, PrintingGoesToTheCurrentPrinter)
{
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    const QString pdf = home.file(QStringLiteral("naoimpressos.pdf"));
    // The path is queued before printing starts, as the run asks the file dialog where to write
    // the PDF.
    dialogs.answers.push_back(pdf);
    RecordingPreviewHost host;
    ScopedPreviewHost scopedHost(&host);
    ImprimeComprNaoImpress(QStringLiteral("123.456.789-09"), false, 3);
    EXPECT_EQ(host.previews, 0);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Comprovantes de rendimentos não impressos")));
    EXPECT_TRUE(text.contains(QStringLiteral("Conceição Araújo")));
    // The -layout option keeps the columns apart with a varying number of spaces, hence the \s+
    // between label and number.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Declarante:\\s+123\\.456\\.789-09")))) << text.toStdString();
}

TEST_F(NaoImpressosTest, AMissingLogShowsNoReport)
{
    // The fixture has just copied the log, so it is taken away again before the run.
    QFile::remove(log());
    RecordingPreviewHost host;
    ScopedPreviewHost scoped(&host);
    home.messages.defaultYesNo = MessageService::No; // do not try again
    ImprimeComprNaoImpress(QStringLiteral("123.456.789-09"), true, 2);
    EXPECT_EQ(host.previews, 0);
    ASSERT_EQ(home.messages.shown.size(), 1u);
    EXPECT_TRUE(home.messages.shown[0].text.contains(QStringLiteral("ImprComp.err")));
    EXPECT_EQ(FoRelComprRendNaoImp, nullptr);
}

// The printing call does not return while the window is open, so the checks run from a timer that
// is started beforehand and fires inside the window's event loop.
TEST_F(NaoImpressosTest, ThePreviewWindowShowsTheList)
{
    InstallPreviewWindow();
    QImage emblema(64, 64, QImage::Format_ARGB32);
    emblema.fill(Qt::transparent);
    SetReportEmblem(emblema);
    bool shown = false;
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&shown, timer] {
        TFoPreview *form = QtPreviewHost::current();
        // Until the window is up and has a page, the handler just returns and looks again 20 ms
        // later.
        if (!form || form->isPreparing() || !form->isVisible() || form->preview()->availablePages() == 0)
            return;
        timer->stop();
        // The timer is running this very handler, so it is deleted later by the event loop and not
        // on the spot.
        timer->deleteLater();
        // Tells the end of the test that the checks in the handler really ran. Without it a window
        // that closed early would let the test pass.
        shown = true;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Visualizar Impressão"));
        EXPECT_EQ(form->pageIndicator(), QStringLiteral("Página 1/1"));
        const QString dir = QString::fromLocal8Bit(qgetenv("ZORV_BUILD_DIR")) + QStringLiteral("/screens/NaoImpressosTest");
        QDir().mkpath(dir);
        form->grab().save(dir + QStringLiteral("/visualizar.png"));
        form->button(QStringLiteral("ZoomFit"))->click();
        form->grab().save(dir + QStringLiteral("/pagina_inteira.png"));
        // Closes the window, which lets ImprimeComprNaoImpress return.
        form->reject();
    });
    timer->start();
    ImprimeComprNaoImpress(QStringLiteral("12.345.678/0001-95"), true, 3);
    // The preview host and the emblem are global, so both are put back for the tests that follow.
    PreviewHost::setInstance(nullptr);
    SetReportEmblem(QImage());
    EXPECT_TRUE(shown);
}

} // namespace
