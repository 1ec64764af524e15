#pragma once
// The main window: the one window of the program. It holds at most one open
// declaration (the declaration object and the catalogue of declarations are
// its own), lets every form ask whether it may open (PodeAbrirForm), keeps its
// commands enabled by state (atualizaMenus), and runs the start-up (settings,
// installation databases, stray declaration files, the start dialog) and the
// exit (confirmation, closing the declaration and the collections).
//
// A command whose screen or wizard is not part of the program yet stays
// disabled whatever the state says.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "shell/DespachoImpressao.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QFrame;
class TZorv;
class TErros;
class TColecaoZorv;
class TTqmtTree;
class TFrDeclaracao;

// The title handed to the wizard for a print kind (TipoImpressao 1 to 10).
QString TituloImpressao(int tipo);

// Program-wide flags of the main window's unit.
extern bool Ocupado;        // a command, the start dialog or the exit question runs
extern bool InicioRecusado; // start-up refused: the entry sequence ends the program
// The report the user picked last (1 to 10; 0 before any), set by the print entries.
extern int TipoImpressao;

class TZorv2014 : public QMainWindow {
    Q_OBJECT
public:
    explicit TZorv2014(QWidget *parent = nullptr);
    ~TZorv2014() override;

    // The window's start-up work (what the window does when it is created):
    // settings, installation databases, the catalogue and the scan of stray
    // declaration files. False when start-up was refused or the catalogue
    // failed: the program ends.
    bool FormCreate();
    // After the window is shown: what's new, the backup reminder, the start dialog.
    void AbrirDialogoInicial();

    // --- the open declaration's life cycle ------------------------------------------
    TColecaoZorv *ColecaoDeclaracoes();
    TZorv *DeclaracaoAtual();
    bool DeclaracaoAberta() const { return declaracaoAberta_; }
    bool AbrirDeclaracao();
    bool FecharDeclaracao();
    void FecharColecoes();
    // The end asked from outside (a termination signal, the end of the
    // session): the open dialogs are closed, what is typed in the open
    // screen is stored when it passes its checks, the connections are
    // closed and the window closes, without the exit question.
    void Encerra();
    // Shows the window as the user left it last time: maximised, or at its
    // normal size. The state is kept per user when the window closes.
    void MostraComoDeixada();
    void GravaEstadoJanela() const;
    bool PodeAbrirForm(const QString &nome);
    void atualizaMenus();
    void HabilitaMenus(bool valor);

    // Stray declaration files of the data folder offered to the catalogue.
    void VerificaExistenciaBancos();
    // The files VerificaExistenciaBancos looks at: "ZORV2014" + at least 15
    // characters + ".FDB", neither the catalogue nor the template.
    static QStringList ArquivosDeclaracao();
    void VerificaCopiaDeSeguranca();

    // The commands (named as in the command table; public for the tests).
    QAction *Acao(const QString &nome) const { return acoes_.value(nome); }
    void MiNovaClick();
    void MiAbrirClick();
    // The import of a declaration text file (the open declaration is closed first).
    void MiImportarClick();
    void MiImportarAnosAnterioresExecute();
    void MiFecharDeclaracaoClick();
    void MiExcluirClick();
    void MiCalculadoraClick();
    void MiGravarCopiaClick();
    void MiRestaurarCopiaClick();
    void MiReparaBancodeDadosClick();
    void Ouehdenovo1Click();
    void MiSobreClick();
    void MiConteudoClick();
    void MiManualClick();
    void actHabilitarAnalisadorExecute();
    // The print: the tool bar's pop-up, the entries (which set TipoImpressao)
    // and the dispatch of the report wizard's choice.
    void MiImprimirExecute();
    void ImprimeTipo(int tipo);
    void MiImprimirClick();
    // Receipt printing with the printer checks of the print commands.
    void ImprimeRecibos(const QStringList &lista, bool umArquivo, const QString &arquivo);
    // The transmission wizard (the open declaration is closed first).
    void MiTransmitirviaInternetClick();
    void MiConfigurarImpressoraClick();
    void MiPesquisarTodosClick();
    // The beneficiary search of a kind (0 funds, 1 processes, 2 declarant, 3 all).
    void PesquisarTipo(int tipo);
    void MiResumoClick();
    void MiSincronizarClick();
    // The head-office alteration of a company declaration.
    void ActAlteraExecute();
    // The internet commands: the address of each, opened by the desktop.
    void AbreEnderecoInternet(const QString &acao);
    static QString EnderecoInternet(const QString &acao);
    static int ContextoAjuda(const QString &nome);
    QMenu *PmImpressao() const { return pmImpressao_; }
    void SetIgnorarComando(bool valor) { ignorarComando_ = valor; }

    // The report wizard (the reports subsystem's, for the kind TipoImpressao):
    // fills the names for receipts, answers its choice (0: nothing) and the
    // chosen beneficiary's number. Tests replace it.
    std::function<int(QStringList &nomes, TZorv &trabalho, TColecaoZorv &catalogo, const QString &titulo,
                      QString &beneficiario)>
        AssistRelatorios;
    // What runs for each of the wizard's result codes (TabelaImpressao).
    TDespachoImpressao Despacho = TabelaImpressao();
    // Whether the working declaration has anything a declaration report prints.
    std::function<bool(TZorv &trabalho)> TemDadosImpressao;

    // The installation databases are copied from here into an empty program
    // folder on the first start (the build's bin/DADOS beside the executable).
    static QString PastaInstalacao();
    static void SetPastaInstalacao(const QString &pasta);
    // Copies missing installation databases from PastaInstalacao; then false
    // (after a clear message) when one is still missing.
    static bool VerificaBancosInstalacao();

    QLabel *LbAnoRet() const { return lbAnoRet_; }
    QWidget *FrDeclaracao() const;
    // The entry screens of the open declaration and the navigation tree.
    TFrDeclaracao *Declaracao() const { return declaracaoFrame_; }
    TTqmtTree *Arvore() const { return arvore_; }

    static QString Versao() { return QStringLiteral("Versão 1.2"); }

    // The Alt-key shortcuts over the declaration's pages, seen before the
    // focused control: Alt+I, Alt+B bring a page forward; Alt with Page Up,
    // Page Down, Left, Right, Home, End, Insert, Delete, Backspace and the
    // keypad's plus and minus press the record bar of the beneficiaries page.
    // Answers true when the key passes on to the focused control and the
    // menus, false when it is consumed.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    // Whether an Alt letter is the underlined letter of a menu of the bar.
    bool LetraDeMenu(int tecla) const;

    // Brings the open declaration to a location (first key, second key,
    // location code); the navigation event the pending-error list and the
    // beneficiary search are handed.
    void Posicionar(const QString &chave1, const QString &chave2, quint8 codigo, int periodo = 0);

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // The tree's width: its labels whole, up to a quarter of the window, or
    // the width the clerk chose.
    void AjustaLarguraArvore();

private:
    void CriaAcoes();
    // The alteration's work, under the usual opening.
    void AlteraMatriz();
    QAction *NovaAcao(const QString &nome, const QString &texto, int imagem = -1, const QString &atalho = QString(),
                      bool construida = false);
    void Habilita(const QString &nome, bool valor);
    void Mostra(const QString &nome, bool valor);
    // The usual opening of a command: false when another one runs.
    // Asks the field being left whether the cursor may leave it for the
    // window; false when it keeps the cursor (a refused value).
    bool DeixaCampo();
    template <class F>
    void Comando(F &&trabalho);
    bool FormCloseQuery();
    // Whether the open declaration's page may be left: the focused field's
    // check, then the page's store; true when no declaration is open.
    bool PodeDeixarDeclaracao();
    void FormClose();
    void AtualizaAreaDeclaracao();
    // The beneficiaries screen's hooks on the tree.
    void LigaBeneficiarios();
    // A node of the tree was chosen: its page shows once the current screen
    // may be left; otherwise the tree goes back to the page shown.
    void ArvoreMudou(int codigo);
    // Whether the page shown may be left for the tree's node `codigo`: its
    // leave check runs (its message, the cursor on the field to mend); a
    // refusal keeps the tree on the page's node.
    bool PodeIrPara(int codigo);
    // F6: the cursor goes from the page to the navigation tree, or from the
    // tree back to the field of the page it came from (the page's first
    // field when that one is gone). False when there is no declaration.
    bool AlternaArvore();
    void EscreveConfiguracaoServidor();

    bool declaracaoAberta_ = false;
    // The tree pane's width once the user dragged the divider (0 until then):
    // every declaration opened afterwards keeps it.
    int larguraArvore_ = 0;
    std::unique_ptr<TErros> erros_;
    std::unique_ptr<TZorv> declaracao_;
    std::unique_ptr<TColecaoZorv> catalogo_;
    int tipoPesquisa_ = 3;
    bool ignorarComando_ = false;
    bool fechando_ = false;
    // The key press whose shortcut the window consumed (its KeyPress follows).
    int teclaConsumida_ = 0;
    // The Alt key press last answered at its shortcut stage, and the answer:
    // a press held while the program was busy is handed on later and Qt asks
    // its shortcut stage again, which must not press a record-bar button a
    // second time (Alt+Left would move two records).
    struct TeclaAlt {
        int tecla = 0;
        Qt::KeyboardModifiers modificadores;
        quint64 quando = 0;
        bool passa = true;
    } teclaAlt_;
    // The Alt key just answered was refused by the field being left: it
    // brings no page forward either.
    bool altRecusada_ = false;
    // A field of the page the cursor left for the tree, and where its caret
    // stood (an edit's own entering selects its whole text).
    struct TCampoDeixado {
        QPointer<QWidget> campo;
        int caret = -1;
        int selecao = 0;
    };
    TCampoDeixado NotaCampo(QWidget *foco) const;
    // Back to the field noted, while it is on the page shown and can take the
    // cursor; false when it cannot.
    bool VoltaAoCampo(const TCampoDeixado &nota);
    // Left for the tree with F6.
    TCampoDeixado campoArvore_;

    QHash<QString, QAction *> acoes_;
    QHash<QString, bool> construidas_;
    QMenu *menuAnalisador_ = nullptr;
    QMenu *pmImpressao_ = nullptr;
    QToolBar *barra_ = nullptr;
    QLabel *lbAnoRet_ = nullptr;
    QWidget *panel1_ = nullptr;
    QSplitter *splDivisor_ = nullptr;
    TTqmtTree *arvore_ = nullptr;
    TFrDeclaracao *declaracaoFrame_ = nullptr;
    QWidget *frDeclaracao_ = nullptr;
    QLabel *lbDeclaracao_ = nullptr;
    QWidget *panelImg_ = nullptr;
};

// The main window of the running program (nullptr before it exists).
TZorv2014 *Zorv2014();
