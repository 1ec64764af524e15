/*
 * Prints a landscape A4 list with one row per person found in the statement run's log.
 * ImprimeComprNaoImpress opens the log, lends it to a new form and runs the report. The
 * constructor lays the bands out once and hooks the events. During the run, QuickRep1NeedData asks
 * LeProximoNaoImpresso for the next usable line, which goes straight into the detail labels, so
 * the labels themselves are the current record. The open file and the expected line count must be
 * in the form before the run starts.
 */
#include "reports/FRelCompRendNaoImp.h"

#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"

TFrRelCompRendNaoImp *FoRelComprRendNaoImp = nullptr;

namespace {

ReportLabel *texto(ReportBand *band, const QString &name, const QString &text, qreal left, qreal top, qreal width,
                   qreal size = 9, bool bold = false)
{
    return AddReportLabel(band, name, text, left, top, width, size, bold);
}

ReportShape *linha(ReportBand *band, const QString &name, qreal top, qreal width)
{
    ReportShape *shape = band->add<ReportShape>(name, ReportShape::HorizontalLine);
    shape->setGeometry(0, top, width, 1);
    return shape;
}

} // namespace

TFrRelCompRendNaoImp::TFrRelCompRendNaoImp()
{
    QuickRep1.setTitle(QStringLiteral("Comprovantes de rendimentos não impressos"));
    QuickRep1.setPaperSize(QPageSize::A4);
    QuickRep1.setOrientation(QPageLayout::Landscape);
    // Read after the paper size and orientation are set: the rules, the name column and the footer
    // are all placed from this width.
    const qreal largura = QuickRep1.usableWidth();

    PageHeaderBand1 = QuickRep1.band(BandType::PageHeader);
    PageHeaderBand1->setHeight(128);
    QRImage1 = PageHeaderBand1->add<ReportImage>(QStringLiteral("QRImage1"));
    QRImage1->setGeometry(0, 0, 64, 64);
    QRImage1->setCenter(true);
    texto(PageHeaderBand1, QStringLiteral("QRLabel1"), QStringLiteral("Comprovantes de rendimentos não impressos"), 80, 2, 0,
          14, true);
    texto(PageHeaderBand1, QStringLiteral("QRLabel2"), QStringLiteral("Declarante: "), 80, 36, 80, 10, true);
    vlrNiDeclarante = texto(PageHeaderBand1, QStringLiteral("vlrNiDeclarante"), QString(), 164, 36, 200, 10);
    texto(PageHeaderBand1, QStringLiteral("QRLabel3"), QStringLiteral("Relação de beneficiários com os valores zerados."), 80,
          58, 0, 10);
    linha(PageHeaderBand1, QStringLiteral("QRShape1"), 90, largura);
    texto(PageHeaderBand1, QStringLiteral("QRLabel4"), QStringLiteral("CPF"), 4, 100, 150, 10, true);
    texto(PageHeaderBand1, QStringLiteral("QRLabel5"), QStringLiteral("Nome"), 170, 100, 600, 10, true);
    linha(PageHeaderBand1, QStringLiteral("QRShape2"), 122, largura);
    PageHeaderBand1->beforePrint = [this](ReportBand &, bool &) { PageHeaderBand1BeforePrint(); };

    DetailBand1 = QuickRep1.band(BandType::Detail);
    DetailBand1->setHeight(20);
    vlrNiBeneficiario = texto(DetailBand1, QStringLiteral("vlrNiBeneficiario"), QString(), 4, 3, 150, 10);
    // Starts at 170 and is largura - 174 wide, so it ends 4 units short of the right edge.
    vlrNomeBeneficiario = texto(DetailBand1, QStringLiteral("vlrNomeBeneficiario"), QString(), 170, 3, largura - 174, 10);
    // A name wider than the page goes on in the lines below, and the row grows.
    vlrNomeBeneficiario->setGrows(true);

    PageFooterBand1 = QuickRep1.band(BandType::PageFooter);
    PageFooterBand1->setHeight(26);
    linha(PageFooterBand1, QStringLiteral("QRShape3"), 2, largura);
    qrlVersao = texto(PageFooterBand1, QStringLiteral("qrlVersao"), QString(), 4, 8, 0, 8);
    texto(PageFooterBand1, QStringLiteral("QRLabel6"), QStringLiteral("Página"), largura / 2 - 30, 8, 0, 8);
    ReportLabel *pagina = PageFooterBand1->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::PageNumber);
    pagina->setFontSize(8);
    // The height comes from the label's font, so the font size has to be set first.
    pagina->setGeometry(largura / 2 + 10, 8, 0, RecordContext::lineHeight(pagina->font()));
    texto(PageFooterBand1, QStringLiteral("QRLabel7"), QStringLiteral("Data:"), largura - 110, 8, 0, 8);
    ReportLabel *data = PageFooterBand1->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::Date);
    data->setFontSize(8);
    // Starts 80 from the right edge and is 80 wide; with the right alignment the date ends exactly
    // at the edge, whatever its length.
    data->setGeometry(largura - 80, 8, 80, RecordContext::lineHeight(data->font()));
    data->setAlignment(Qt::AlignRight);

    QuickRep1.beforePrint = [this](Report &) { QuickRep1BeforePrint(); };
    QuickRep1.needData = [this](bool &more) { QuickRep1NeedData(more); };
}

QString TFrRelCompRendNaoImp::ArquivoNaoImpressos()
{
    // Folder and file are looked up one after the other without regard to case, so the log is also
    // found on file systems that tell upper from lower case.
    const QString pasta = AppPaths::findNoCase(AppPaths::withoutTrailingSeparators(AppPaths::dataDir()),
                                               QStringLiteral("ErroImp"));
    return AppPaths::findNoCase(pasta, QStringLiteral("ImprComp.err"));
}

void TFrRelCompRendNaoImp::QuickRep1BeforePrint()
{
    QuickRep1.setPaperSize(QPageSize::A4);
    QuickRep1.setOrientation(QPageLayout::Landscape);
    // Restarts the progress count, which would otherwise carry on from an earlier run of the same
    // form.
    LinhasLidas = 0;
    // The flag serves one run: it is cleared before the preview is attached, so a later run of
    // this report does not attach it again.
    if (Visualizar) {
        Visualizar = false;
        AttachPreviewPrinter(QuickRep1);
    }
    vlrNiDeclarante->setText(NiDeclarante);
}

void TFrRelCompRendNaoImp::QuickRep1NeedData(bool &more)
{
    more = LeProximoNaoImpresso();
    if (more) {
        ++LinhasLidas;
        // The guard avoids a division by zero when no count was given. The third of 12 lines gives
        // 3 * 100 / 12 = 25; the product is made in 64 bits so that a long log cannot overflow it.
        if (QtdLinhas > 0)
            QuickRep1.setProgress(int(qint64(LinhasLidas) * 100 / QtdLinhas));
    } else {
        // Closes the progress at 100 even when the expected count was zero or differed from the
        // lines found.
        QuickRep1.setProgress(100);
    }
}

void TFrRelCompRendNaoImp::PageHeaderBand1BeforePrint()
{
    QRImage1->setImage(ReportEmblem());
}

bool TFrRelCompRendNaoImp::LeProximoNaoImpresso()
{
    // Without a log the report simply has no rows.
    if (!Arquivo)
        return false;
    for (;;) {
        bool falhou = false;
        if (FimDeArquivo(*Arquivo, falhou))
            return false;
        QString linha;
        if (!LeLinha(*Arquivo, linha))
            return false; // an unreadable file ends the list rather than looping on it
        // Splits at the first ";" only, so a name may hold one itself: "A;B;C" gives the number
        // "A" and the name "B;C".
        const qsizetype p = linha.indexOf(u';');
        // A line without ";", such as an empty one, is passed over; it makes no row and does not
        // count in the progress.
        if (p < 0)
            continue;
        vlrNiBeneficiario->setText(linha.left(p));
        vlrNomeBeneficiario->setText(linha.mid(p + 1));
        return true;
    }
}

void ImprimeComprNaoImpress(const QString &niDeclarante, bool visualizar, int qtdLinhas)
{
    ReportRunFrame<TFrRelCompRendNaoImp> frame(FoRelComprRendNaoImp, ReportInstance::AlwaysNew);
    TFrRelCompRendNaoImp &form = *frame.form();
    form.NiDeclarante = niDeclarante;

    TextFile arquivo;
    if (!AbreArquivoTexto(arquivo, TFrRelCompRendNaoImp::ArquivoNaoImpressos()))
        return; // nothing to read: no report
    form.Arquivo = &arquivo;
    form.QtdLinhas = qtdLinhas;
    // The string is the name the constructor gives the footer label; the two have to change
    // together.
    PrepareReportForm(form.report(), false, QStringLiteral("qrlVersao"));

    // Has to be set before RunReport, because QuickRep1BeforePrint reads and clears it.
    form.Visualizar = visualizar;
    RunReport(form.report(), visualizar);
    // Closed only now because the rows are read from the file while the report runs.
    arquivo.close();
}
