#pragma once
// The beneficiaries screen: the items of one paying source, one at a time.
// An item is one beneficiary (CPF or CNPJ and name) under one revenue code,
// with its monthly amounts in four pages (taxable income, compensation by
// court decision, suspended liability, exempt income), the serious-illness
// option and the annual exempt amounts. The user moves over the source's
// items, adds, deletes and undoes; an item is written whenever the user
// leaves its panels or moves to another one.
//
// The screen is placed once per paying source, told apart by its object
// name: "FrBeneficiariosZorv" (the declarant's own items, kind 0),
// "FrBeneficiariosAnexo" (a fund or club) and "FrBeneficiariosAdv" (a
// judicial process). The attachment instances show their identification
// part (pnlIdentificacao) above the items: the fund or the process (with its
// lawyer) whose items are listed, with its own navigation, new, delete and
// undo; everything that differs between the instances asks
// EhAnexo()/EhAdv().
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/gui/LigacaoDoDono.h"

class QPainter;
class TAnexoFC;
class TColecaoAnexo;
class TZorv;
class TZorvAnexo;
class TZorvItem;
class TColecaoZorvItem;
class TCodigoRetencao;
class TuxClientDataSet;
namespace fb { class Dataset; }
namespace Ui { class TFrBeneficiarios; }

class TFrBeneficiarios : public QWidget {
    Q_OBJECT
public:
    // The main window's positioning: first key (an attachment, or the record
    // of a page), second key (an item, or a beneficiary's number), location code.
    using TPosicionar = std::function<void(const QString &chave1, const QString &chave2, quint8 local)>;

    explicit TFrBeneficiarios(QWidget *parent = nullptr);
    ~TFrBeneficiarios() override;

    Ui::TFrBeneficiarios *Interface() const { return ui.get(); }

    // --- state ----------------------------------------------------------------
    TZorv *Zorv = nullptr; // the open declaration; set before Abrir
    quint8 TipoFrame = 0;  // 0 the declarant's own source, else an attachment
    TPosicionar AoPosicionar;
    QWidget *FormPrincipal = nullptr;
    TZorvAnexo *AnexoItens = nullptr;
    TColecaoZorvItem *ColecaoItens = nullptr; // owned by AnexoItens
    std::unique_ptr<TZorvItem> Item;
    bool Navegando = false;
    qint32 PosicaoItem = 0;
    qint32 TotalItens = 0;
    // The key a beneficiary got when it was first stored after "Inclui
    // beneficiário" (empty once the user moves on): undo on it, while none of
    // its amounts was typed, takes the record back out instead of leaving a
    // beneficiary with zero amounts in the declaration.
    QString ChaveIncluida;
    QString CodigoAnterior;
    bool ErroExibido = false;
    bool AvisoJusticaExibido = false;
    bool EhProcesso = false;

    // Told after each redraw of the item: whether its code admits court
    // amounts and exempt income.
    std::function<void(bool judicial, bool isentos)> OnMudouCdRetencao;
    // Told when the serious-illness option changes.
    std::function<void(bool molestia)> OnMudouOpcaoMolestia;
    // The beneficiary search (0 funds, 1 processes, 2 declarant); while it is
    // not assigned the search button stays off.
    std::function<void(int tipo)> OnPesquisar;
    // Set by the declaration's frame: the one function that decides whether
    // the cursor may leave the focused field (false when a refused value
    // keeps it), asked before another record takes the screen.
    std::function<bool()> DeixaCampo;
    // Selects a node of the program's tree and answers its page description.
    std::function<QString(qint32 codigo)> SelecionaNoArvore;
    // The source has no item left: the income-statement pages go off.
    std::function<void()> AoFicarSemItens;

    // --- called by the declaration frame and the main window -----------------------
    void Abrir(quint8 tipo, TPosicionar aoPosicionar, QWidget *principal);
    void Fechar();
    void AbrirItens();
    void FrameEnter();
    // `deixaProcesso`: the clerk leaves the court page's process (another
    // page, closing, another command), not just goes to another of its
    // item pages.
    bool PodeSair(bool deixaProcesso = true);
    // Whether the page holds changes not yet stored: the item's, or a
    // process number still waiting for its court.
    bool TemAlteracao() const;
    void MostraFicha(qint32 codigo);
    void PosicionaZorvItem(const QString &chave);
    // Brings a tab of the item forward (its grid and the exempt-income boxes follow).
    void MostraPaginaItem(QWidget *pagina);
    QWidget *ControleAtivo() const;
    bool Aberto() const { return aberto_; }

    void BbFirstClick(QObject *sender = nullptr);
    void BbPriorClick(QObject *sender = nullptr);
    void BbNextClick(QObject *sender = nullptr);
    void BbLastClick(QObject *sender = nullptr);
    void BbAddClick(QObject *sender = nullptr);
    void BbDeleteClick(QObject *sender = nullptr);
    void BbDesfazerClick(QObject *sender = nullptr);

    // --- the paying source of the attachment instances ------------------------------
    std::unique_ptr<TAnexoFC> AnexoTela;    // the source on screen
    std::unique_ptr<TAnexoFC> AnexoReserva; // copy taken before a new source starts
    TColecaoAnexo *ColecaoAnexos = nullptr;
    bool PrimeiraEntrada = true;
    // Positions count from 1; -1 while not known.
    qint32 PosicaoFundo = -1;
    qint32 TotalFundos = 0;
    qint32 PosicaoProcesso = -1;
    qint32 TotalProcessos = 0;
    int UltimaJustica = -1;
    QString AdvogadoNiGuardado;
    // A key was typed into this screen's lawyer fields since the last undo,
    // or a new fund began: each screen its own, so that a new fund never
    // lights the court page's lawyer undo, which would then stand as a Tab
    // stop between a new process's court and its lawyer's CPF.
    bool AdvogadoEditado = false;
    QString AdvogadoNomeGuardado;

    // Shows the stored source of that key (0 fund, 1 process); nothing
    // changes when it is not found.
    void PosicionaAnexo(const QString &chave, qint16 tipo);
    void AoPosicionarFundo(qint32 chave);
    void AoPosicionarProcesso(qint32 chave);
    void BbAddFundoClick(QObject *sender = nullptr);
    void BbDeleteFundoClick(QObject *sender = nullptr);
    void BbDesfazerFundoClick(QObject *sender = nullptr);
    // "PRI", "PREV", "NEXT" or "ULT".
    void NavegaAnexo(const QString &direcao);
    void btnPesquisarClick();
    void BbDeleteAdvClick();
    void BbDesfazerAdvClick();
    // The court's code given to the item on screen (empty: none).
    // Answers AtualizaCodigo's code (243: the clerk kept the old code).
    quint16 SetaJustica(const QString &codigo);
    // The code of the court of the process on screen given so.
    void AplicaJusticaDoProcesso();
    // Every stored item of the process on screen rewritten with `codigo`.
    void RecodificaItensProcesso(const QString &codigo);
    // Whether the focus is in the identification part (the main window's
    // Alt keys act on the source then).
    bool FocoNaIdentificacao() const;

    // --- the item ------------------------------------------------------------------
    quint16 SalvaZorvItem();
    void AtualizaBotoes();
    void AtualizaContador();
    void habdesabbotoesbenef(bool on);
    void Foca(QWidget *controle);
    void SincronizaArvore();
    // Applies the code typed in the code box to the item (0 accepted, 243
    // refused by the user, else the code rules' message code).
    quint16 AtualizaCodigo();
    void RefazTela();
    void RefazTelaDependeCodigo();
    void ExibeIsentosAnuais(bool mostra);
    // Whether the description of other exempt income reads as a description.
    static bool ValidaEspecificacao(const QString &texto);

    bool EhAnexo() const;
    bool EhAdv() const;
    // The text typed in the code box.
    QString TextoCodigo() const;
    // Puts a code into the box (and its description).
    void MostraCodigo(const QString &codigo);
    // The codes the box offers.
    TuxClientDataSet *ListaCodigos() const { return cdsCodigos_.get(); }

private:
    void AplicaCores();
    void CriaBotoes();
    void LigaEventos();
    void CarregaListaCodigos();
    void CopiaListaCodigos();
    QString ResumoDoCodigo(const QString &codigo) const;
    void SelecionaNo(qint32 codigo);
    QWidget *PrimeiraGrade() const;
    bool PodeFocar(QWidget *w) const;
    void Navega(int direcao);
    void DescreveTitulo(const QString &descricao);

    // the identification part of the attachment instances
    void CriaBotoesAnexo();
    void LigaEventosAnexo();
    void AbrirAnexo();
    void AjustaLayout();
    void FecharAnexo();
    void TrocaAnexo();
    void SoltaItem();
    void MostraRecusaItem(quint16 codigo);
    // The month grids' current cell back at the first amount, January.
    void GradesEmJaneiro();
    void ContaAnexos();
    void MostraAnexo();
    void AtualizaBotoesAnexo();
    void MostraContadorAnexo();
    bool CarregaAnexo(const QString &chave);
    void NavegaFundo(const QString &direcao);
    void NavegaProcesso(const QString &direcao);
    void MostraUltimoOuNovo();
    bool GravaIdentificacao(QWidget *destino);
    bool DeCnpjFundoExit(QWidget *destino);
    bool DeNomeFundoExit(QWidget *destino);
    bool DeNrProcessoExit(QWidget *destino);
    bool cmbTipoProcessoExit(QWidget *destino);
    void cmbTipoProcessoChange();
    bool DeCpfCnpjAdvogadoExit(QWidget *destino);
    bool DeNomeAdvogadoExit(QWidget *destino);
    void DeNomeAdvogadoEnter();
    bool PnIdentificacaoFundoExit(QWidget *destino);
    void PnIdentificacaoFundoEnter();
    // A process number typed whose court is still to be chosen.
    bool NumeroSemJustica() const;
    bool RecusaProcessoSemJustica();
    bool SemFonte() const;
    QWidget *CampoFonte() const;

    // handlers (true: the focus may go)
    bool DeCpfCnpjBenefExit(QWidget *destino);
    bool DeNomeBenefExit(QWidget *destino);
    bool Panel2Exit(QWidget *destino);
    bool DblcCodRetExit(QWidget *destino);
    bool PCZorvItemExit();
    bool Panel6Exit();
    bool pnlDtMolestiaExit();
    bool edtDataMolestiaExit();
    bool edtAnualEspecificarOutrosExit();
    bool edtAnualOutrosExit();
    void DeNomeBenefEnter();
    void DblcCodRetEnter();
    void DblcCodRetChange();
    // The withheld column of the taxable grid named after the code in the box.
    void NomeiaColunaRetido();
    void DblcCodRetCloseUp();
    void DgsRendimentosIsentosDrawCell(QPainter &p, int ACol, int ARow, const QRect &area, unsigned estado);
    void DeNomeBenefPressEnter();
    void PCZorvItemEnter();
    void chkMolestiaClick();
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    std::unique_ptr<Ui::TFrBeneficiarios> ui;
    std::unique_ptr<fb::Dataset> IBQryCodigos;
    // What the revenue-code list was read for (year, nature, screen, kind of
    // beneficiary); empty when it must be read again.
    QString chaveListaCodigos_;
    std::unique_ptr<TuxClientDataSet> cdsCodigos_;
    std::unique_ptr<TColecaoAnexo> colecaoAnexos_;
    std::unique_ptr<TAnexoFC> anexoItens_;
    bool aberto_ = false;
    bool ultimaFichaMolestia_ = false;
    bool redesenhando_ = false;
    // "+" is under way: the item on screen was stored and gives way to a new
    // one, so the code box emptied for it is no code left to check.
    bool incluindo_ = false;
    // The focus reached the code box from the item (the illness panel, the
    // grids): Shift+Tab, which the court's read-only box passes on back.
    bool codigoPeloItem_ = false;
    LigacaoDoDono origemDoCodigo_;
};
