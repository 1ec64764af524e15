#pragma once
// The right-hand side of the main window while a declaration is open: one
// page stack whose pages hold the entry screens, chosen by the navigation
// tree's node codes. The frame opens and closes the screens with the
// declaration, turns the optional pages on and off and answers whether the
// user may leave the declaration now.
//
// Pages whose screens are not part of the program yet are absent: their node
// codes change nothing, and the main window keeps their tree nodes hidden.
#include <QFrame>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/ui/gui/LigacaoDoDono.h"

class QScrollArea;
class QStackedWidget;
class QTabBar;
class TFrResumo;
class TFrComprovante;
class QWidget;
class TZorv;
class TColecaoZorv;
class TFrInformacoesZorv;
class TFrBeneficiarios;
class TfrmRra;
class TfrmPlanoSaude;
class TfrmRemessa;
class TqmtRemessaControlador;

// The node code the frame showed last (the beneficiaries screens read it).
extern qint32 FichaAtual;

class TFrDeclaracao : public QFrame {
    Q_OBJECT
public:
    // The main window's positioning: first key (an attachment, or the record
    // of a page), second key (an item, or a beneficiary's number), location code.
    using TPosicionar = std::function<void(const QString &chave1, const QString &chave2, quint8 local)>;
    // Selects a node of the program's tree and answers the page description.
    using TSelecionaNo = std::function<QString(qint32 codigo)>;

    explicit TFrDeclaracao(QWidget *parent = nullptr);
    ~TFrDeclaracao() override;

    QStackedWidget *PgDeclaracao() const { return pgDeclaracao_; }
    QWidget *TsInformacoes() const { return tsInformacoes_; }
    QWidget *tsResponsavel() const { return tsResponsavel_; }
    TFrInformacoesZorv *FrInformacoesZorv() const { return frInformacoesZorv_; }
    QWidget *TsBeneficiariosZorv() const { return tsBeneficiariosZorv_; }
    TFrBeneficiarios *FrBeneficiariosZorv() const { return frBeneficiariosZorv_; }
    QWidget *TsFundos() const { return tsFundos_; }
    TFrBeneficiarios *FrBeneficiariosAnexo() const { return frBeneficiariosAnexo_; }
    QWidget *TsAdvogado() const { return tsAdvogado_; }
    TFrBeneficiarios *FrBeneficiariosAdv() const { return frBeneficiariosAdv_; }
    QWidget *TsResumo() const { return tsResumo_; }
    TFrResumo *FrResumo() const { return frResumo_; }
    QWidget *TsComprovante() const { return tsComprovante_; }
    TFrComprovante *FrComprovante() const { return frComprovante_; }
    QWidget *tsPlanoSaude() const { return tsPlanoSaude_; }
    // The health-plan screen, made at each opening (nullptr while closed).
    TfrmPlanoSaude *FormPlanoSaude() const { return formPlanoSaude_; }
    QWidget *tsRraDeclarante() const { return tsRraDeclarante_; }
    QWidget *tsRraJustica() const { return tsRraJustica_; }
    // The accumulated-income screens, made at each opening (nullptr while
    // closed).
    TfrmRra *FormRraDeclarante() const { return formRraDeclarante_; }
    TfrmRra *FormRraJustica() const { return formRraJustica_; }
    QWidget *tsRemessa() const { return tsRemessa_; }
    // The payments-abroad screen, made at each opening (nullptr while closed).
    TfrmRemessa *FormRemessa() const { return formRemessa_; }
    TqmtRemessaControlador *ControladorRemessa() const { return controladorRemessa_.get(); }
    // The button tabs of the pages the user moves between by hand.
    QTabBar *Abas() const { return abas_; }
    // The scroll area around the pages: a page bigger than the window scrolls.
    QScrollArea *Rolagem() const { return rolagem_; }
    // Shows a page after the leave check of the one shown; false when refused.
    bool MudaPagina(QWidget *pagina);
    // The letter of a page's tab (Alt plus the underlined letter) brings its
    // page forward; false when no tab shown has that letter.
    bool AcionaAba(int tecla);

    QWidget *ControleAtivo() const;
    void AssociaZorv(TZorv *zorv);
    void AssociaColecao(TColecaoZorv *colecao);
    void AposCarregar() {}
    void AbrirDeclaracao(TPosicionar aoPosicionar);
    void FecharDeclaracao();
    void MarcaSincronizacao(bool valor) { sincronizado_ = valor; }
    void HabilitaFundos(bool on);
    void HabilitaProcessos(bool on);
    void HabilitaComprovante(bool on);
    bool FundosHabilitados() const { return fundosHabilitados_; }
    bool ProcessosHabilitados() const { return processosHabilitados_; }
    bool ComprovanteHabilitado() const { return comprovanteHabilitado_; }
    // `ficha`: the tree's node the user goes to (0: leaving the page, the
    // declaration or for another command).
    bool PodeSair(qint32 ficha = 0);
    void MostraFicha(qint32 codigo);
    void EscondeAbas();
    // The positioning of the accumulated-income screens: location code 57
    // reaches the kind-1 screen, 58 the kind-2 one; other codes do nothing.
    void PosicionaRra(qint32 chave, const QString &campo, qint32 local);
    // The positioning of the health-plan screen (location codes 53 to 56).
    void PosicionaPlanoSaude(const QString &chave, const QString &local, const QString &campo);
    // The positioning of the payments-abroad screen (location code 8).
    void PosicionaRemessa(const QString &chave, const QString &local, const QString &campo);
    bool Aberta() const { return aberta_; }
    // Shows again the page shown before the current one (the declarant's
    // page when there is none).
    void VoltaPagina();

    // Whether a node code leads to a page this program has.
    static bool TemPagina(qint32 codigo);

    // Set by the main window: selection of its tree node.
    TSelecionaNo SelecionaNoArvore;
    // Set by the main window: the one function that decides whether the
    // cursor may leave the focused field, for every way off a page; false
    // when the field keeps it (a refused value, its message told).
    std::function<bool()> DeixaCampo;
    // Raised when the declarant's name changed (the main window's captions).
    std::function<void()> AoMudarDeclarante;
    // Raised after the shown page changed (the main window binds it).
    std::function<void()> OnChange;
    // Set by the main window: true makes its next write, verify or print
    // command only clear the flag (a screen refused a record); false clears it.
    std::function<void(bool)> IgnorarComando;
    // The event date changed: the payments abroad read their limits again.
    void AtualizaRemessa();

private:
    void MostraPagina(QWidget *pagina);
    // The page a node of the tree shows (null for none), and the first node
    // of a page (0 for the summary, which no node shows).
    QWidget *PaginaDaFicha(qint32 codigo) const;
    qint32 PrimeiraFicha(const QWidget *pagina) const;
    bool PodeDeixar(TFrBeneficiarios *frame, QWidget *pagina, bool deixaProcesso = true);
    // MostraFicha's work; MostraFicha keeps the node held one of the page
    // that ends up shown.
    void MostraFichaDaPagina(qint32 codigo);
    // The page shown sets the scrolled size and the tab marked.
    void AjustaRolagem();
    // Scrolls the control that takes the focus into view.
    void MostraControle(QWidget *controle);
    void CriaPaginasAnexos();
    void CriaPaginaComprovante();
    // The statements of the declaration prepared for the node shown.
    void PreparaComprovante(qint32 codigo);
    void CriaPlanoSaude();
    void CriaRemessa();
    void CriaRraDeclarante();
    void CriaRraJustica();
    TfrmRra *CriaRra(QWidget *pagina, const QString &nome, quint8 tipo);
    void PesquisaRra(int modo);
    bool PgDeclaracaoChanging(QWidget *nova);

    QStackedWidget *pgDeclaracao_;
    QWidget *tsInformacoes_;
    QWidget *tsResponsavel_;
    TFrInformacoesZorv *frInformacoesZorv_;
    QWidget *tsBeneficiariosZorv_;
    TFrBeneficiarios *frBeneficiariosZorv_;
    QWidget *tsResumo_;
    TFrResumo *frResumo_;
    QTabBar *abas_;
    QScrollArea *rolagem_ = nullptr;
    LigacaoDoDono rolagemAoFoco_;
    QWidget *tsPlanoSaude_;
    TfrmPlanoSaude *formPlanoSaude_ = nullptr;
    QWidget *tsRemessa_;
    TfrmRemessa *formRemessa_ = nullptr;
    std::unique_ptr<TqmtRemessaControlador> controladorRemessa_;
    QWidget *tsRraDeclarante_;
    QWidget *tsRraJustica_;
    QWidget *tsFundos_ = nullptr;
    TFrBeneficiarios *frBeneficiariosAnexo_ = nullptr;
    QWidget *tsAdvogado_ = nullptr;
    TFrBeneficiarios *frBeneficiariosAdv_ = nullptr;
    QWidget *tsComprovante_ = nullptr;
    TFrComprovante *frComprovante_ = nullptr;
    TfrmRra *formRraDeclarante_ = nullptr;
    TfrmRra *formRraJustica_ = nullptr;

    TZorv *zorv_ = nullptr;
    TColecaoZorv *colecao_ = nullptr;
    bool fundosHabilitados_ = false;
    bool comprovanteHabilitado_ = true; // the statement page is on until a year before the base year turns it off
    bool processosHabilitados_ = false;
    bool sincronizado_ = false;
    bool aberta_ = false;
    TPosicionar aoPosicionar_;
    QPointer<QWidget> paginaAnterior_;
};
