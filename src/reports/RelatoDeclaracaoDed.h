#pragma once
// The complete declaration report ("Declaração completa"): the declarant and
// the person responsible, every item of the declarant, every fund, club or
// judicial process with its items, the accumulated income (RRA), the payments
// to residents abroad and the collective health plans. A4 landscape.
//
// The report has no dataset: its data handler walks the declaration one step
// a record (one item, one RRA row, one beneficiary abroad or one of its
// payments, one holder or one dependant), reading items and rows forward
// through cursors, so that a declaration of any size runs in bounded memory.
// In the preview the run is cut in blocks of ReportBlockPages() pages; the
// walk keeps its place between blocks, also inside the payments of a
// beneficiary abroad or the dependants of a holder, and the page numbers run
// on across blocks.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/Monetario.h"
#include "platform/report/Report.h"
#include "reports/DeclaracaoRelatorio.h"

class TZorv;
class TZorvItem;
class TAnexoFC;
class TColecaoZorv;
class TColecaoAnexo;
class TLeituraItens;
class TqmtRemessa;
class TqmtPlanoSaude;
class TqmtTitularPlanoSaude;
class TqmtDependentePlanoSaude;
namespace fb {
class Statement;
}

// Progress of a report run, 0 to 100, for whoever shows it; answering false
// cancels the run (the pages made so far stay).
using TAcompanhaRelatorio = std::function<bool(int percentual)>;

// --- Texts of the report, as pure functions -----------------------------------

// The text of a relation between the paying source and a beneficiary abroad
// (a code that is not a number counts as 900; unknown codes give no text).
QString TextoRelacaoFonteBeneficiario(const QString &codigo);
// Why a beneficiary abroad has no NIF: the country's waiver wins over the
// beneficiary's; empty when neither flag is "S".
QString MotivoSemNif(const QString &beneficiarioDispensa, const QString &paisDispensa);
// A date stored as "yyyymmdd" printed as "dd/mm/yyyy"; blank when empty or
// incomplete.
QString DataAnoMesDiaImpressa(const QString &aaaammdd);
// A stored date ("dd/mm/yyyy"); blank for the database's empty date.
QString DataArmazenadaImpressa(const QString &data);
// The event line of the page header of the complete declaration.
QString LinhaEventoDeclaracaoCompleta(bool situacaoEspecial, bool declaranteCnpj, const QString &dataEvento,
                                      int tipoEvento);
// "#,##0.00" with the program's separators.
QString FormataMoney(Money valor);

class TFoRelatoDeclaracaoDed {
public:
    TFoRelatoDeclaracaoDed();
    ~TFoRelatoDeclaracaoDed();
    TFoRelatoDeclaracaoDed(const TFoRelatoDeclaracaoDed &) = delete;
    TFoRelatoDeclaracaoDed &operator=(const TFoRelatoDeclaracaoDed &) = delete;

    QString Name() const { return QStringLiteral("FoRelatoDeclaracaoDed"); }
    Report &report() { return QRRelatoDeclaracaoDed; }

    // Loads a fresh copy of the chosen declaration and opens what the walk
    // reads. `tipoImpressao` is the report kind that decides how names are
    // normalised.
    bool Carrega(const TZorv &escolhida, TColecaoZorv &catalogo, int tipoImpressao);
    // Nothing to print: no item of the declarant, no beneficiary abroad, no
    // attachment, no health-plan operator, no accumulated income of either kind.
    bool SemDados();

    // --- report events ---------------------------------------------------------------
    void QRRelatoDeclaracaoDedBeforePrint();
    void QRRelatoDeclaracaoDedNeedData(bool &more);
    void QRBCabecPaginaBeforePrint();
    bool BlocoCompleto();
    void ProximoBloco();

    // --- the generated value grid ------------------------------------------------------
    static constexpr int Familias = 4;
    static constexpr int LinhasFamilia = 7;
    void LimpaLinhas();
    void PreencheLinhaMeses(int familia, int linha, bool mostra13, Money total, const std::array<Money, 13> &celulas);
    static void FormataValor(ReportLabel *label, Money valor);
    void PreencheMesesItem(TZorvItem &item);
    void PreencheSubJudice(TZorvItem &item);
    void MostraTitulo13(bool mostra);
    void PreencheNomeFundo(const QString &texto, const QString &antes = QString());
    void AbreValoresRemessa(const TqmtRemessa &beneficiario);

    // What one record of the walk prints.
    enum class TRegistro { Nenhum, Marca, Item, Rra, Remessa, Pagamento, Titular, Dependente };
    TRegistro Registro() const { return registro_; }

    // --- state read by the tests --------------------------------------------------------
    bool Visualizar = false;         // blocks are cut (preview)
    bool AnexarPreview = false;      // the next run binds the preview
    bool BlocoPendente = false;      // the last run stopped at a full block
    int DeslocamentoPagina = 0;      // added to printed page numbers
    int TotalProgresso = 0;
    int ContagemProgresso = 0;
    TAcompanhaRelatorio Acompanha;

    Report QRRelatoDeclaracaoDed;

private:
    void CriaCabecalho();
    void CriaDeclarante();
    void CriaSecao();
    void CriaRodape();
    void CriaGrade();
    void CriaItem();
    void CriaRra();
    void CriaRemessa();
    void CriaPlanoSaude();
    ReportBand *NovaBanda(ReportBand *pai, const QString &nome, qreal altura, const std::function<bool()> &imprime);
    void SecaoAnexo();
    void SecaoRra(const QString &tipo);
    void SecaoRemessa();
    void SecaoOperadora(TqmtPlanoSaude &operadora);
    void ImprimeItem(TZorvItem &item);
    void PreencheRra();
    void PreencheRemessa(TqmtRemessa &beneficiario);
    bool PreenchePagamento();
    void PreencheTitular(TqmtTitularPlanoSaude &titular);
    void PreencheDependente(TqmtDependentePlanoSaude &dependente);
    void AbreItensAnexo();
    void Progresso(bool more);
    QString NiDeclaranteFormatado() const;

    // The declaration and what the walk reads.
    TDeclaracaoRelatorio dados_;
    TZorv *declaracao_ = nullptr;
    int tipoImpressao_ = 1;
    std::unique_ptr<TZorvItem> itemAtual_;
    std::unique_ptr<TLeituraItens> itensDeclarante_;
    bool temItemDeclarante_ = false;
    std::unique_ptr<TAnexoFC> anexoAtual_;
    TColecaoAnexo *anexos_ = nullptr;
    bool anexosFim_ = true;
    std::unique_ptr<TZorvItem> itemAnexo_;
    std::unique_ptr<TLeituraItens> itensAnexo_;
    bool temItemAnexo_ = false;
    std::vector<std::unique_ptr<TqmtRemessa>> remessas_;
    std::map<QString, QString> paises_;
    std::vector<std::unique_ptr<TqmtPlanoSaude>> operadoras_;
    std::vector<std::unique_ptr<TqmtTitularPlanoSaude>> titulares_;
    std::vector<std::unique_ptr<TqmtDependentePlanoSaude>> dependentes_;
    std::map<QString, QString> relacoesDependencia_;
    bool rraComDados_ = false;
    std::unique_ptr<fb::Statement> consultaRra_;
    std::unique_ptr<fb::Statement> consultaPagamentos_;

    // The walk.
    TRegistro registro_ = TRegistro::Nenhum;
    bool primeiraExecucao_ = true;
    bool primeiroBloco_ = true;
    bool itensNaoIniciados_ = true;
    bool cabecalhoAnexo_ = false;
    bool imprimeCabecalhoItem_ = false;
    bool imprimeJudicial_ = false;
    bool imprimeIsentos_ = false;
    bool compensacao_ = false;
    bool rraAberta_ = false;
    bool rraFim_ = false;
    QString rraUltimoTipo_;
    QStringList rraChaveGrupo_;
    QString rraUltimoBeneficiario_;
    bool rraPrimeiraLinha_ = false;
    bool rraCabecalhoProcesso_ = false;
    bool rraCabecalhoBeneficiario_ = false;
    std::array<bool, 12> rraMes_{};
    size_t proximaRemessa_ = 0;
    bool pagamentosAbertos_ = false;
    bool linhaPagamento_ = false;
    bool repeteCabecalhoRemessa_ = false;
    size_t proximaOperadora_ = 0;
    size_t proximoTitular_ = 0;
    size_t proximoDependente_ = 0;
    bool repeteTitular_ = false;
    bool cabecalhoDependentes_ = false;
    bool secaoVisivel_ = false;

    // Bands and labels.
    ReportBand *QRBCabecPagina = nullptr;
    ReportBand *bandaDadosDeclarante = nullptr;
    ReportBand *bandaFundoClube = nullptr;
    ReportBand *QRBand4 = nullptr;
    ReportBand *QRBDetalhe = nullptr;
    ReportBand *QRBCompensacaoJudicial = nullptr;
    ReportBand *QRCBSubJudice = nullptr;
    ReportBand *bandaRendIsentos = nullptr;
    ReportBand *bandaLucrosDividendosValores = nullptr;
    ReportBand *QRSubDetail2 = nullptr;
    ReportBand *QRSubDetailBenef = nullptr;
    ReportBand *QRSubDetail4 = nullptr;
    std::array<ReportBand *, 12> QRSubDetailMes{};
    ReportBand *QRSubDetailTotal = nullptr;
    ReportBand *QRBRemessa = nullptr;
    ReportBand *ChildBand2 = nullptr;
    ReportBand *QRSDRemessa = nullptr;
    ReportBand *QRBTitularPlanoSaude = nullptr;
    ReportBand *ChildBand1 = nullptr;
    ReportBand *QRSubDetail1 = nullptr;
    std::array<ReportBand *, Familias + 1> bandaFamilia_{};
    std::array<qreal, Familias + 1> topoFamilia_{};
    std::array<qreal, Familias + 1> inicioFamilia_{};
    ReportLabel *legenda_[Familias + 1][LinhasFamilia + 1] = {};
    ReportLabel *valor_[Familias + 1][LinhasFamilia + 1][15] = {};
    std::map<QString, ReportLabel *> l_; // every other label by name

public:
    // A label of the form by name (nullptr when none).
    ReportLabel *Label(const QString &nome) const;
};

// The one form of this report while a run lasts.
extern TFoRelatoDeclaracaoDed *FoRelatoDeclaracaoDed;

// Shows the complete declaration report of `declaracao` (the chosen
// declaration, of which a fresh copy is loaded through `catalogo`) in the
// preview, block by block, or prints it as one piece. `tipoImpressao` is the
// report kind of the print menu (1 for this report), which decides how names
// are normalised. A declaration without data gets the warning "Não existem
// dados a serem impressos." and no report. Does nothing while a run of this
// report is open.
void ImprimeDeclaracaoDed(const TZorv &declaracao, TColecaoZorv &catalogo, bool visualizar, int tipoImpressao,
                          const TAcompanhaRelatorio &acompanha = {});
