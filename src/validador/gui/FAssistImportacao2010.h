#pragma once
// The import wizard for declaration text files in the '|'-separated layouts.
// It asks for the file and recognises its layout from the first line, shows
// the declarant that the header pre-scan read (the user may change the
// calendar year and the option flags), runs the analysis pass and, when it
// ran to its end, the import pass with their progress bars, asks how to treat
// each beneficiary item the declaration already holds, and ends on a page of
// counters. The run state of the import (TArquivoDados) carries everything
// between the wizard and the passes and outlives the wizard: the caller shows
// the import report and then frees it.
//
// It lives beside the import engine it drives; its duplicate-item page is
// TFrDecideAcaoBeneficiario, shown over the progress page while the import
// pass waits for the answer.
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/ui/TrabalhoProprio.h"
#include "ui/AssistenteNovo.h"

class TColecaoZorv;
class TErros;
class TFachadaAnalise;
class TFrDecideAcaoBeneficiario;
class TZorv;
class TZorvItem;
namespace Ui { class TFoAssistImportacao2010; }

class TFoAssistImportacao2010 : public TFormAssistNovo {
    Q_OBJECT
public:
    // The steps, in the order they are added (step n shows page n).
    enum : int { PassoArquivo = 1, PassoDeclarante = 2, PassoAnalise = 3, PassoResultado = 4, PaginaDuplicado = 5 };

    TFoAssistImportacao2010(QWidget *dono, TColecaoZorv *colecao);
    ~TFoAssistImportacao2010() override;

    // --- the framework -----------------------------------------------------------
    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int) override { return true; }
    bool PodeAvancar(int indice) override;
    void EntraEstado() override;

    // --- the steps' work (public for the steps and the tests) -------------------
    void EntraArquivo();
    void EntraDeclarante();
    void ExecutaAnaliseImportacao();
    bool TransicaoArquivo();

    // --- handlers ------------------------------------------------------------------
    void EdArquivoChange();
    void btLocalizarClick();
    void CbAnoCalendarioChange();
    void CheckOpcoes();
    void BotaoCancelarOnClick();
    void BotaoAvancarOnClick();
    // The duplicate-item question: shows the three items and waits for the
    // user (or the cancel); answers 1 keep, 2 replace, 3 sum. `todos` and the
    // run state's EscolhaConflito get the answer when it applies to all.
    quint8 DecideAcaoBeneficiario(TZorvItem &atual, TZorvItem &importado, TZorvItem &consolidado, quint8 &todos);

    // The name check of the file-name edit: false (Avançar off) for an empty
    // name, one with "*", or a backup copy (".cmp", ".dbk": the message says so).
    bool VerificaNome(const QString &nome);
    // The layout from the file's first line; an empty line changes nothing.
    void DetectaLeiaute();
    // The red line under the file name: the file's state, or hidden when empty.
    void MostraEstadoArquivo(const QString &texto);
    void MostraResumo();
    // The result page's line saying where the imported data went.
    void MostraDestino();

    int Versao() const { return versao_; }
    QString NomeArquivo() const { return arquivo_; }
    int EstadoPasso() const { return estadoPasso_; }
    // The import pass ended on a database failure.
    bool ImportacaoFalhou() const { return falhou_; }
    bool EsperandoDecisao() const { return esperaDecisao_.Aguardando(); }
    TFrDecideAcaoBeneficiario *Duplicado() const { return duplicado_; }
    Ui::TFoAssistImportacao2010 *Interface() const { return ui.get(); }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void TeclaEnter() override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

public:
    void reject() override;

private:
    bool AtribuiDeclarante(const QString &ano, bool especial);
    void MostraDadosDeclarante();
    void CarregaAnosCalendario();
    void FechaAnalise();
    void MostraErroResumo(bool mostra);
    void Protege(void (TFoAssistImportacao2010::*acao)());

    std::unique_ptr<Ui::TFoAssistImportacao2010> ui;
    TFrDecideAcaoBeneficiario *duplicado_ = nullptr;
    TColecaoZorv *colecao_;
    std::unique_ptr<TErros> erros_;
    std::unique_ptr<TZorv> declaracao_;
    std::unique_ptr<TFachadaAnalise> analise_;
    QString arquivo_;
    QString primeiraLinha_;
    QString textoLeiaute_;
    int versao_ = 0;
    int estadoPasso_ = 0; // 0 none, 1 analysis reader open, 2 import
    bool passoExecutando_ = false;
    bool mesmaRaiz_ = false;
    bool suprimeOpcoes_ = false;
    bool falhou_ = false;
    // The import pass of this run reached its end and committed: only then
    // does the declaration's file hold what the counts say was brought in.
    bool gravou_ = false;
    // The import's wait on the duplicate-item page.
    TrabalhoProprio::Espera esperaDecisao_;
};

// Runs the wizard modally. True when it ended with Concluir after a run that
// was neither aborted nor stopped. `mostraRelatorio`: the report box was
// visible and checked; `quantidade`: rejected records plus warnings. False
// at once when the wizard is open already or the catalogue cannot be read.
bool ExecutaAssistImportacao2010(QString &arquivo, TColecaoZorv *colecao, bool &mostraRelatorio, int &quantidade,
                                 QWidget *dono = nullptr);
// The wizard while it is open (tests drive it).
TFoAssistImportacao2010 *FoAssistImportacao2010();
// The catalogue query both import wizards open before they show anything:
// false when the catalogue cannot be read (the query has told the user).
bool CatalogoImportacaoLegivel();

// What the main window and the start dialog do with an import: the wizard,
// then (when asked for and a printer exists) the import report in the
// preview, then the run state freed. True when the import ended well;
// `ni`/`ano` then name the declaration imported, for the start dialog to open.
bool ImportaDeclaracao(TColecaoZorv &colecao, QWidget *dono, QString *ni = nullptr, QString *ano = nullptr,
                       quint8 *tipoNi = nullptr);
