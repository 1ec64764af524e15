#pragma once
// The income statements: every beneficiary's, or one's, printed one after
// another in one report. The walk decides which statements print, which are
// skipped and which are logged as not printed ("ErroImp/ImprComp.err" of the
// data folder, one line per person: formatted CPF, ";", name); the report
// runs in blocks of ReportBlockPages() pages, in the preview and when printing
// directly; each statement's pages are numbered from 1.
//
// Three documents share the report: the statement of a person, the annual
// statement of a company and the company's retention statement (the monthly
// lines of revenue codes with the IN4 flag), printed right after the ordinary
// one when the company has both kinds of lines.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "platform/report/Report.h"
#include "platform/text/TextFile.h"

class TZorv;
class TBeneficiarioZorv;
class TComprovante;
class TComprovantePF;
class TComprovantePJ;

// Where the walk reads the beneficiaries and their statements (the
// declaration's collections; tests give fakes).
class TFonteComprovantes {
public:
    virtual ~TFonteComprovantes() = default;
    // The first beneficiary that has a statement (items or accumulated
    // income), loaded into `b`.
    virtual void Primeiro(TBeneficiarioZorv &b) = 0;
    // The next one.
    virtual void Proximo(TBeneficiarioZorv &b) = 0;
    // Past the last beneficiary (or none at all).
    virtual bool Fim() = 0;
    // Loads the beneficiary of b's number and kind (the name stays empty when none is stored).
    virtual void Carrega(TBeneficiarioZorv &b) = 0;
    // Positions the walk on b's number again (a repeated run).
    virtual void Posiciona(TBeneficiarioZorv &b) = 0;
    // The name stored for an accumulated-income beneficiary (number without check digits).
    virtual QString NomeRra(const QString &niSemDv) = 0;
    // Fills the statement of its beneficiary.
    virtual void CarregaComprovante(TComprovante &comprovante) = 0;
    // The declaration's beneficiary count (progress base).
    virtual int TotalBeneficiarios() = 0;
};

// The source over the declaration's own collections.
std::unique_ptr<TFonteComprovantes> FonteComprovantesDeclaracao(TZorv &declaracao);

// What a direct print shows while its blocks are made: a window with the
// progress and a cancel button (installed by the program; without it nothing
// shows and nothing cancels). Cancelling stops the run before its next
// statement and nothing goes to the printer.
class TAndamentoImpressao {
public:
    virtual ~TAndamentoImpressao() = default;
    virtual void Inicia(const QString &titulo) { (void)titulo; }
    // Progress 0 to 100 of the run and the pages made so far; lets the window
    // live. False once the user cancelled.
    virtual bool Atualiza(int percentual, int paginas)
    {
        (void)percentual;
        (void)paginas;
        return true;
    }
    // A block was made (1, 2, ...); false once the user cancelled.
    virtual bool FimBloco(int bloco, int paginas)
    {
        (void)bloco;
        (void)paginas;
        return true;
    }
    virtual void Termina() {}

    static TAndamentoImpressao &Instancia();
    static void SetInstancia(TAndamentoImpressao *andamento); // not owned; nullptr: none
};

class TFoImprComprovante {
public:
    TFoImprComprovante();
    ~TFoImprComprovante();
    TFoImprComprovante(const TFoImprComprovante &) = delete;
    TFoImprComprovante &operator=(const TFoImprComprovante &) = delete;

    QString Name() const { return QStringLiteral("FoImprComprovante"); }
    Report &report() { return QRImprComprovante; }

    // The log of the statements not printed.
    static QString ArquivoNaoImpressos();

    // --- the walk
    bool ProximoComprovante();
    void CriaComprovante();
    bool ComprovanteComValores();
    void ProximoBloco();
    void QRImprComprovanteBeforePrint();
    void QRImprComprovanteNeedData(bool &more);

    // --- the layouts
    void PreencheComprovante();
    void AjustaCabecalho(bool pessoa);

    // The person statement's section 4 line 7 text height in lines (word wrap at 500).

    // --- run state
    TZorv *Declaracao = nullptr;
    TFonteComprovantes *Fonte = nullptr;
    std::unique_ptr<TBeneficiarioZorv> Beneficiario;
    std::unique_ptr<TComprovantePF> ComprovantePF;
    std::unique_ptr<TComprovantePJ> ComprovantePJ;
    TComprovante *Comprovante = nullptr;
    bool PrimeiraChamada = true;
    bool Unico = false;
    bool PassagemIN4 = false;
    int IndiceLinha = 0;
    bool Visualizar = false;
    bool VisualizacaoLigada = false;
    bool RegistraZerados = true;
    bool BlocoPendente = false;
    bool ImprimiuAlgum = false;
    int NaoImpressos = 0;
    TextFile *Log = nullptr;
    int TotalBeneficiarios = 0;
    int ItensFeitos = 0;
    QString NiLembrado;
    int ItensLembrados = 0;
    int ContadorRra = 0;
    // The page footer: the statement whose pages are being produced and the
    // page on which it began; the text of the next statement waits until its
    // first band is placed.
    QString RodapeAtual;
    QString RodapePendente;
    int PaginaInicial = 1;
    bool CancelaAoAtualizar = false; // set by the progress of a direct print

    // --- the report and the bands tests and layouts reach by name
    Report QRImprComprovante;
    ReportBand *PageHeader = nullptr;
    ReportBand *headerPJ = nullptr;
    ReportBand *headerIN4 = nullptr;
    ReportBand *Quadro01 = nullptr;
    ReportBand *PFQuadro02 = nullptr;
    ReportBand *PFQuadro03 = nullptr;
    ReportBand *PFQuadro04 = nullptr;
    ReportBand *PFQuadro05 = nullptr;
    ReportBand *PJQuadro02 = nullptr;
    ReportBand *IN4Quadro02 = nullptr;
    ReportSubDetail *QRSubDetail1 = nullptr;
    ReportBand *ChildBandRRA = nullptr;
    ReportSubDetail *PJRendimentos = nullptr;
    ReportBand *PJQuadro03 = nullptr;
    ReportSubDetail *QRSubDetail2 = nullptr;
    ReportBand *Quadro06 = nullptr;
    ReportBand *Quadro07 = nullptr;
    ReportBand *PageFooterBand1 = nullptr;

private:
    void MontaCabecalho();
    void MontaQuadro1();
    void MontaPessoa();
    void MontaRra();
    void MontaEmpresa();
    void MontaFinal();
    void PreencheRra(int bloco);
    void PreencheLinhaPJ();
    bool LinhaDaPassagem(int indice) const;
    bool TemLinhaDaPassagem(bool in4) const;
    QString FormataPagina(int pagina) const;

    bool sub2Dado_ = false;
};

// The one form while a run lasts (a second run reuses it).
extern TFoImprComprovante *FoImprComprovante;

// The statements of every beneficiary (empty `ni`) or of the beneficiary with
// that number (whatever its punctuation: 11 digits a person, else a company),
// in the preview or straight to the current printer. `fonte` replaces the
// declaration's collections (tests). Answers false when a direct print was
// cancelled.
bool ImprimeComprovantes(TZorv &declaracao, const QString &ni, bool visualizar, TFonteComprovantes *fonte = nullptr);

// The images of the statements' headers: the national coat of arms and the
// authority's emblem (our own drawings).
QImage ImagemBrasao();
QImage ImagemEmblemaVrq();
