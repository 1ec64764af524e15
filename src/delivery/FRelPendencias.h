#pragma once
// The printed pending-error list "Verificação de Pendências": one line per row
// of the verification list, each drawn by its row code (declaration, fund or
// process, section, finding), the totals of errors and warnings, and the
// declarant of the page in the footer. A4 landscape.
#include <QString>

#include "platform/report/Report.h"

class TClientDataSet;
class TFrZorvVerifica;

class TFoRelPendencias {
public:
    TFoRelPendencias();

    QString Name() const { return QStringLiteral("FoRelPendencias"); }
    Report &report() { return QrpPendencias; }

    // Report events.
    void QrpPendenciasBeforePrint();
    void QrpPendenciasNeedData(bool &more);
    void QRBand1BeforePrint();
    void QRBand2BeforePrint();

    TClientDataSet *Lista = nullptr;       // the verification list; not owned
    TFrZorvVerifica *Frame = nullptr;      // whose counters the summary prints
    bool Visualizar = false;               // the next run binds the preview
    bool primeiro_ = true;

    Report QrpPendencias;
    ReportBand *QRBCabecPagina = nullptr;
    ReportBand *QRBand1 = nullptr;
    ReportBand *QRBand2 = nullptr;
    ReportBand *QRBand4 = nullptr;
    ReportImage *QRImage1 = nullptr;
    ReportImage *QriOk = nullptr;
    ReportLabel *QrdbDeclarantes = nullptr;
    ReportLabel *QrdbFundos = nullptr;
    ReportLabel *QrdbQuadros = nullptr;
    ReportLabel *QrdbErros = nullptr;
    ReportLabel *QrlNumErros = nullptr;
    ReportLabel *QrlNumAvisos = nullptr;
    ReportLabel *qrlVersao = nullptr;
    ReportLabel *qrlblFooterDeclarante = nullptr;
};

// The one form of the printed list while a run lasts.
extern TFoRelPendencias *FoRelPendencias;

// Prints the list (or shows it in the preview); nothing when a run is open.
void ImprimePendencias(bool visualizar, TClientDataSet &lista, TFrZorvVerifica &frame);
