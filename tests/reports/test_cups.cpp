// Printing to a real system printer: a print server of the test's own (CUPS
// on a private socket and configuration) with a PDF queue; the statements go
// there through the program's system printers, and the PDF the queue makes is
// read back with pdftotext.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ServidorCups.h"
#include "TestSupport.h"
#include "model/BeneficiarioZorv.h"
#include "model/Comprovante.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/os/Printers.h"
#include "platform/os/gui/QtPrinters.h"
#include "reports/FImprComprovante.h"

namespace {
using testsupport::kFila;
using testsupport::ServidorCups;
} // namespace

// Takes one print job from a declaration in memory to text read back from paper-ready PDFs. The
// private server and its queue come first, then QtPrinters becomes the program's printers, and a
// local source of statements supplies the only beneficiary, so no database is opened. CUPS_SERVER
// has to be set before the printers are listed, and the start time has to be taken before
// printing, because the wait for the PDFs works from it. A missing server only skips the test,
// while a queue that cannot be added fails it.
TEST(ImpressoraCups, TheStatementsGoThroughARealPrintServerToItsPdfQueue)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the PDF queue's backend (cups-pdf) runs only for root; ./test.sh runs the tests as root";
    ServidorCups servidor;
    const QString falha = servidor.Inicia();
    if (!falha.isEmpty())
        GTEST_SKIP() << "no print server for this test: " << qPrintable(falha);
    const QString fila = testsupport::AdicionaFilaPdf(servidor);
    ASSERT_TRUE(fila.isEmpty()) << qPrintable(fila);

    // The program's system printers, on this server.
    qputenv("CUPS_SERVER", servidor.Socket().toLocal8Bit());
    QtPrinters impressoras;
    Printers::setInstance(&impressoras);
    // Runs on each way out, including the return inside a failed ASSERT, so later tests keep
    // neither a pointer to the local impressoras nor this test's socket. Being declared after
    // impressoras, it is destroyed before it, and the instance is cleared while the object still
    // exists.
    struct Restaura {
        ~Restaura()
        {
            Printers::setInstance(nullptr);
            qunsetenv("CUPS_SERVER");
        }
    } restaura;
    ASSERT_TRUE(impressoras.installedPrinters().contains(kFila)) << qPrintable(impressoras.installedPrinters().join(u','));
    EXPECT_TRUE(impressoras.isAvailable(kFila));
    impressoras.setCurrentPrinter(kFila);

    testsupport::TempProgramDir home;
    TErros erros(false);
    TZorv zorv;
    zorv.SetErros(&erros);
    zorv.SetAnoCalendario(QStringLiteral("2013"));
    zorv.GetContribuinte()->SetTipo(2);
    zorv.GetContribuinte()->AtribuiNi(QStringLiteral("11222333000181"));
    zorv.GetContribuinte()->Nome().AtribuiNome(QStringLiteral("FONTE DA FILA LTDA"));

    // One person with a salary.
    class Fonte : public TFonteComprovantes {
    public:
        explicit Fonte(TZorv &z) : z_(z) {}
        void Primeiro(TBeneficiarioZorv &b) override
        {
            // Resetting the flag lets the source be walked more than once. The first Proximo sets
            // it, so a loop over Primeiro, Fim and Proximo meets one beneficiary, the number
            // TotalBeneficiarios gives.
            fim_ = false;
            b.SetTipo(1);
            b.AtribuiNi(QStringLiteral("11144477735"));
            b.Nome().AtribuiNome(QStringLiteral("BENEFICIARIA DA FILA CUPS"));
        }
        void Proximo(TBeneficiarioZorv &) override { fim_ = true; }
        bool Fim() override { return fim_; }
        void Carrega(TBeneficiarioZorv &) override {}
        void Posiciona(TBeneficiarioZorv &) override {}
        QString NomeRra(const QString &) override { return {}; }
        void CarregaComprovante(TComprovante &c) override
        {
            // Held in a member so that the item is still alive after this call returns; the next
            // call destroys it and puts a new one in its place.
            item_ = std::make_unique<TZorvItem>(&z_, &z_);
            item_->CodigoRetencao().SetCodigo(QStringLiteral("0561"));
            item_->CodigoRetencao().SetRegime(QStringLiteral("C"));
            // 98765 whole units, printed as 98.765,00, which the checks at the end look for.
            item_->Tributaveis().Rendimento(1)->SetValor(Money(98765) * MoneyUnidade);
            c.AdicionaItem(*item_);
        }
        int TotalBeneficiarios() override { return 1; }

    private:
        TZorv &z_;
        bool fim_ = false;
        std::unique_ptr<TZorvItem> item_;
    } fonte(zorv);

    // The second of slack is for file times kept in whole seconds: for a job started at
    // 10:00:05.7, a file stamped 10:00:05 still falls after 10:00:04.7.
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), false, &fonte));

    // The queue makes its PDF: wait for it, read it back, remove it.
    const QStringList pdfs = testsupport::EsperaPdfs(inicio);
    ASSERT_FALSE(pdfs.isEmpty()) << "no PDF from the queue; the server said:\n" << qPrintable(servidor.Registro());
    QString texto;
    // The texts are joined, so the checks hold however many files the queue makes of the job.
    for (const QString &pdf : pdfs) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        texto += QString::fromUtf8(p.readAllStandardOutput());
        // Setting the variable to any value, even an empty one, keeps the PDFs for a look by eye.
        if (!qEnvironmentVariableIsSet("ZORV_GUARDA_PDF"))
            QFile::remove(pdf);
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("BENEFICIARIA DA FILA CUPS"))) << qPrintable(texto) << qPrintable(pdfs.join(u','));
    EXPECT_TRUE(texto.contains(QStringLiteral("98.765,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FONTE DA FILA LTDA")));
}
