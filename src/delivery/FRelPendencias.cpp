/*
 * Prints the verification list row by row, letting a two-character code at the head of each row
 * decide how that row looks. ImprimePendencias lends the caller's list and frame to a form and
 * runs its report; the report then calls back into the form, which steps through the list, styles
 * the detail band and fills in the totals. The four row labels overlap in one band, so their
 * visibility, the tick picture and the footer's declarant are state carried from row to row. Lista
 * and Frame must therefore be set before the run and outlive it.
 */
#include "delivery/FRelPendencias.h"

#include "delivery/ZorvVerifica.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"

TFoRelPendencias *FoRelPendencias = nullptr;

namespace {

ReportLabel *texto(ReportBand *band, const QString &name, const QString &text, qreal left, qreal top, qreal width,
                   qreal size = 9, bool bold = false)
{
    return AddReportLabel(band, name, text, left, top, width, size, bold);
}

// Pads to four digits but never cuts: 7 gives "0007" and 12345 stays "12345".
QString NumeroComZeros(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

TFoRelPendencias::TFoRelPendencias()
{
    QrpPendencias.setTitle(QStringLiteral("Verificação de Pendências"));
    QrpPendencias.setPaperSize(QPageSize::A4);
    QrpPendencias.setOrientation(QPageLayout::Landscape);
    const qreal largura = QrpPendencias.usableWidth();

    QRBCabecPagina = QrpPendencias.band(BandType::PageHeader);
    QRBCabecPagina->setHeight(72);
    QRImage1 = QRBCabecPagina->add<ReportImage>(QStringLiteral("QRImage1"));
    QRImage1->setGeometry(0, 0, 64, 64);
    QRImage1->setCenter(true);
    texto(QRBCabecPagina, QStringLiteral("QRLabel1"), QStringLiteral("Verificação de pendências"), 80, 18, 0, 16, true);
    QRBCabecPagina->beforePrint = [this](ReportBand &, bool &) { QRImage1->setImage(ReportEmblem()); };

    QRBand1 = QrpPendencias.band(BandType::Detail);
    QRBand1->setHeight(20);
    QriOk = QRBand1->add<ReportImage>(QStringLiteral("QriOk"));
    QriOk->setGeometry(20, 2, 16, 16);
    QriOk->setImage(QImage(QStringLiteral(":/icones/ok.png")));
    // The four row labels lie on top of each other at the same height, and QRBand1BeforePrint
    // leaves at most one visible. The left edge of 0, 20, 40 or 60 shows the level of the row, and
    // the width shrinks by the same amount so that the right edge stays put.
    QrdbDeclarantes = texto(QRBand1, QStringLiteral("QrdbDeclarantes"), QString(), 0, 2, largura, 10, true);
    QrdbFundos = texto(QRBand1, QStringLiteral("QrdbFundos"), QString(), 20, 2, largura - 20, 9, true);
    QrdbQuadros = texto(QRBand1, QStringLiteral("QrdbQuadros"), QString(), 40, 2, largura - 40, 8, true);
    QrdbErros = texto(QRBand1, QStringLiteral("QrdbErros"), QString(), 60, 2, largura - 60, 8, false);
    // A row is printed whole, a declarant's 150-character name and the
    // longest message too: its text wraps inside its column and the row grows.
    for (ReportLabel *l : {QrdbDeclarantes, QrdbFundos, QrdbQuadros, QrdbErros}) {
        l->setWordWrap(true);
        l->setAutoStretch(true);
    }
    QRBand1->beforePrint = [this](ReportBand &, bool &) { QRBand1BeforePrint(); };

    QRBand2 = QrpPendencias.band(BandType::Summary);
    QRBand2->setHeight(44);
    texto(QRBand2, QStringLiteral("QRLabel2"), QStringLiteral("Total de erros: "), 0, 8, 0, 10, true);
    QrlNumErros = texto(QRBand2, QStringLiteral("QrlNumErros"), QString(), 130, 8, 0, 10, false);
    texto(QRBand2, QStringLiteral("QRLabel3"), QStringLiteral("Total de avisos: "), 0, 24, 0, 10, true);
    QrlNumAvisos = texto(QRBand2, QStringLiteral("QrlNumAvisos"), QString(), 130, 24, 0, 10, false);
    QRBand2->beforePrint = [this](ReportBand &, bool &) { QRBand2BeforePrint(); };

    QRBand4 = QrpPendencias.band(BandType::PageFooter);
    QRBand4->setHeight(24);
    texto(QRBand4, QStringLiteral("QRLabel4"), QStringLiteral("Data:"), 0, 6, 0, 8, false);
    ReportLabel *data = QRBand4->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::Date);
    data->setFontSize(8);
    data->setGeometry(36, 6, 90, RecordContext::lineHeight(data->font()));
    ReportLabel *pagina = QRBand4->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::PageNumber);
    pagina->setFontSize(8);
    pagina->setGeometry(largura / 2 - 20, 6, 0, RecordContext::lineHeight(pagina->font()));
    qrlblFooterDeclarante = texto(QRBand4, QStringLiteral("qrlblFooterDeclarante"), QString(), largura / 2 + 80, 6, 0, 8, false);
    qrlVersao = texto(QRBand4, QStringLiteral("qrlVersao"), QString(), largura - 90, 6, 0, 8, false);

    QrpPendencias.beforePrint = [this](Report &) { QrpPendenciasBeforePrint(); };
    QrpPendencias.needData = [this](bool &more) { QrpPendenciasNeedData(more); };
}

void TFoRelPendencias::QrpPendenciasBeforePrint()
{
    QrpPendencias.setPaperSize(QPageSize::A4);
    QrpPendencias.setOrientation(QPageLayout::Landscape);
    qrlVersao->setText(QStringLiteral("Versão 1.2"));
    primeiro_ = true;
    // The flag is used up here, so one request binds the preview once, even if this event fires
    // again for the same report.
    if (Visualizar) {
        Visualizar = false;
        AttachPreviewPrinter(QrpPendencias);
    }
}

void TFoRelPendencias::QrpPendenciasNeedData(bool &more)
{
    if (!Lista || !Lista->Active()) {
        more = false;
        return;
    }
    // The first request must position the list on its first row without skipping it; each later
    // request moves on by one. QrpPendenciasBeforePrint sets the flag again, so a new pass starts
    // from the top. An empty list is at its end right after First and yields no row.
    if (primeiro_) {
        Lista->First();
        primeiro_ = false;
    } else {
        Lista->Next();
    }
    more = !Lista->Eof();
}

void TFoRelPendencias::QRBand1BeforePrint()
{
    const QString linha = Lista->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
    const QString codigo = linha.left(2);
    const int gravidade = Lista->FieldByName(QStringLiteral("GRAVIDADE"))->AsInteger();
    // A code without a rule of its own keeps the element, and the picture,
    // of the row before it.
    ReportLabel *alvo = nullptr;
    // Starts from the present visibility so that a row with an unlisted code leaves the picture as
    // it was.
    bool ok = QriOk->isVisible();
    if (codigo == QLatin1String("08")) {
        alvo = QrdbDeclarantes;
        ok = false;
        QString ni;
        // A formatted CNPJ takes 18 characters and a CPF 14, so the slice may reach into the text
        // that follows a CPF; the filter drops letters and spaces from it. The footer keeps this
        // number until the next "08" row replaces it.
        for (QChar c : linha.mid(2, 18))
            if (c.isDigit() || c == u'-' || c == u'.' || c == u'/')
                ni += c;
        qrlblFooterDeclarante->setText(QStringLiteral("Declarante: ") + ni);
    } else if (codigo == QLatin1String("09") || codigo == QLatin1String("11") || codigo == QLatin1String("30")) {
        alvo = QrdbFundos;
        ok = false;
    } else if (codigo == QLatin1String("10") || codigo == QLatin1String("20")) {
        alvo = QrdbQuadros;
        // Of the two section codes only "20" shows the tick: "20Resumo" prints as "Resumo" with
        // the picture, "10Resumo" without it.
        ok = codigo == QLatin1String("20");
    } else if (codigo == QLatin1String("01") || codigo == QLatin1String("00")) {
        alvo = QrdbErros;
        ok = false;
    } else if (linha.isEmpty()) {
        ok = false;
        for (ReportLabel *l : {QrdbDeclarantes, QrdbFundos, QrdbQuadros, QrdbErros})
            l->setVisible(false);
    }
    if (alvo) {
        for (ReportLabel *l : {QrdbDeclarantes, QrdbFundos, QrdbQuadros, QrdbErros})
            l->setVisible(l == alvo);
    }
    QriOk->setVisible(ok);
    // All the labels get the text, not just the chosen one, because a row with an unlisted code
    // prints through whichever label was left visible.
    QrdbDeclarantes->setText(linha.mid(2));
    QrdbFundos->setText(linha.mid(2));
    QrdbQuadros->setText(linha.mid(2));
    // The severity comes from its own field, independent of the row code, and matters only when
    // QrdbErros is the visible label. With neither severity the label shows the whole row, code
    // included.
    if (gravidade == TErro::Erro)
        QrdbErros->setText(QStringLiteral("ERRO : ") + linha.mid(2));
    else if (gravidade == TErro::Aviso)
        QrdbErros->setText(QStringLiteral("AVISO: ") + linha.mid(2));
    else
        QrdbErros->setText(linha);
}

void TFoRelPendencias::QRBand2BeforePrint()
{
    // Without a frame the totals stay blank instead of showing zeros.
    QrlNumErros->setText(Frame ? NumeroComZeros(Frame->NumErros()) : QString());
    QrlNumAvisos->setText(Frame ? NumeroComZeros(Frame->NumAvisos()) : QString());
}

void ImprimePendencias(bool visualizar, TClientDataSet &lista, TFrZorvVerifica &frame)
{
    ReportRunFrame<TFoRelPendencias> run(FoRelPendencias, ReportInstance::ReturnWhenOpen);
    // A skipped run has to leave before run.form() is used, and it leaves the form of the open run
    // untouched.
    if (run.skipped())
        return;
    TFoRelPendencias &form = *run.form();
    // Both pointers are borrowed for the run; the form reads them from its event handlers while
    // RunReport works.
    form.Lista = &lista;
    form.Frame = &frame;
    PrepareReportForm(form.report(), true, QStringLiteral("qrlVersao"));
    form.Visualizar = visualizar;
    RunReport(form.report(), visualizar);
}
