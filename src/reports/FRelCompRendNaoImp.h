#pragma once
// The list of income statements not printed: the persons whose statements the
// last statement run skipped because none of their amounts is above zero, read
// from the run's log "ErroImp/ImprComp.err" of the data folder (one line per
// person: formatted CPF, ";", name). A4 landscape.
#include <QString>

#include "platform/report/Report.h"
#include "platform/text/TextFile.h"

class TFrRelCompRendNaoImp {
public:
    TFrRelCompRendNaoImp();

    QString Name() const { return QStringLiteral("FoRelComprRendNaoImp"); }
    Report &report() { return QuickRep1; }

    // The log of the last statement run.
    static QString ArquivoNaoImpressos();

    // Report events.
    void QuickRep1BeforePrint();
    void QuickRep1NeedData(bool &more);
    void PageHeaderBand1BeforePrint();
    // Reads the next line that holds a ";" into the detail labels; false at the end.
    bool LeProximoNaoImpresso();

    QString NiDeclarante;
    TextFile *Arquivo = nullptr;     // the open log; not owned
    int QtdLinhas = 0;               // lines the caller expects (progress base)
    int LinhasLidas = 0;             // lines handed out in this run
    bool Visualizar = false;         // the next run binds the preview

    Report QuickRep1;
    ReportBand *PageHeaderBand1 = nullptr;
    ReportBand *DetailBand1 = nullptr;
    ReportBand *PageFooterBand1 = nullptr;
    ReportImage *QRImage1 = nullptr;
    ReportLabel *vlrNiDeclarante = nullptr;
    ReportLabel *vlrNiBeneficiario = nullptr;
    ReportLabel *vlrNomeBeneficiario = nullptr;
    ReportLabel *qrlVersao = nullptr;
};

// The one form of this report while a run lasts (every call makes its own).
extern TFrRelCompRendNaoImp *FoRelComprRendNaoImp;

// Prints or previews the list. `niDeclarante` is the declarant's formatted NI,
// `qtdLinhas` the number of lines the statement run logged. When the log cannot
// be opened and the user gives up retrying, nothing is shown.
void ImprimeComprNaoImpress(const QString &niDeclarante, bool visualizar, int qtdLinhas);
