#pragma once
// The report "Total mensal por código" of one declaration: the month-by-month
// totals of every value family per revenue code and paying source (the
// declarant, each fund or club, each judicial process), one summary of the
// accumulated income and, per code, the payments abroad. A4 landscape. Every
// figure is read in one pass before the report runs (TotalMensalCodigo.h);
// the bands only walk the maps.
#include <QString>
#include <functional>
#include <memory>

#include "platform/report/Report.h"
#include "reports/RelatorioComum.h"
#include "reports/TotalMensalCodigo.h"

class TColecaoZorv;
class TZorv;

namespace fb {
class Database;
}

// Reads every figure of the report from a declaration file, on a read-only
// transaction of its own. Database failures raise fb::Error.
void MontaTotalMensal(fb::Database *banco, const QString &ano, TDadosTotalMensal &dados);

class TFoRelatoTotalMensalCodigo2010 {
public:
    TFoRelatoTotalMensalCodigo2010();
    ~TFoRelatoTotalMensalCodigo2010();

    QString Name() const { return QStringLiteral("FoRelatoTotalMensalCodigo2010"); }
    Report &report() { return QRRelatoTotMensalCodigo; }

    // What one run prints: the declaration (declarant block, heading) and its figures.
    void Prepara(TZorv *declaracao, TDadosTotalMensal *dados, const TProgressoRelatorio &progresso,
                 int tipoImpressao);

    bool Visualizar = false;           // the next preparation binds the preview
    bool PrimeiraPreparacao = true;    // the declarant block prints in the first one only
    int DeslocamentoPagina = 0;        // page offset of the 500-page blocks (never moved here)

    Report QRRelatoTotMensalCodigo;

private:
    void BeforePrint();
    void NeedData(bool &more);
    void CabecalhoBeforePrint();
    void ProximoBloco();
    void CriaBandas();
    const TLinhaGrupo *Atual() const;

    struct Bandas;
    std::unique_ptr<Bandas> b_;
    TZorv *declaracao_ = nullptr;
    TDadosTotalMensal *dados_ = nullptr;
    TProgressoRelatorio progresso_;
    int tipoImpressao_ = 8;
    int indice_ = -1;
    int passoJudicial_ = 0, passoIsento_ = 0, passoRRA_ = 0;
    QString tituloRRA_;
    bool declaranteNestaPreparacao_ = false;
};

extern TFoRelatoTotalMensalCodigo2010 *FoRelatoTotalMensalCodigo2010;

// Prints or previews the monthly totals by revenue code of the declaration (a
// copy is loaded through the catalogue). `tipoImpressao` is the report kind
// that decides how the responsible person's name is normalised (8 for this
// report). A second call while a run is open does nothing. A failure while
// the figures are read goes to the caller; the form and everything it held
// are released either way, so the next run starts afresh.
void ImprimeTotalMensalCodigo(TZorv &declaracao, TColecaoZorv &colecao, bool visualizar,
                              const TProgressoRelatorio &progresso = {}, int tipoImpressao = 8);

// The same run with another reading of the figures.
using TMontagemTotalMensal = std::function<void(fb::Database *banco, const QString &ano, TDadosTotalMensal &dados)>;
void ImprimeTotalMensalCodigoCom(TZorv &declaracao, TColecaoZorv &colecao, bool visualizar,
                                 const TProgressoRelatorio &progresso, int tipoImpressao,
                                 const TMontagemTotalMensal &montagem);
