#include "shell/FPrincipal.h"

#include <QDialog>

#include <QAction>
#include <filesystem>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "database/IBColecao.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FPlanoSaude.h"
#include "entry/FComprovante.h"
#include "entry/FDeclaracao.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvCustomGrid.h"
#include "ui/ZorvEdit.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Responsavel.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Encerramento.h"
#include "platform/os/ErroSistema.h"
#include "platform/os/Registro.h"
#include "platform/os/WaitCursor.h"
#include "platform/report/ReportRun.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/Acelerador.h"
#include "ui/Aparencia.h"
#include "shell/Emblema.h"
#include "ui/Excecoes.h"
#include "shell/FAbreDeclaracao.h"
#include "ui/FAguarde.h"
#include "validador/gui/FAssistImportacao.h"
#include "validador/gui/FAssistImportacao2010.h"
#include "shell/FAssistCopSeg.h"
#include "shell/FAssistRestCopSeg.h"
#include "shell/FCalcula.h"
#include "shell/FConfiguraImpressora.h"
#include "shell/AssistAlteracao.h"
#include "shell/AplicacaoZorv.h"
#include "entry/FPesquisar.h"
#include "delivery/FRelatoRecibo.h"
#include "delivery/gui/AssistGeracao.h"
#include "delivery/gui/AssistTransmissao.h"
#include "delivery/gui/FPendencias.h"
#include "platform/os/Desktop.h"
#include "platform/os/Printers.h"
#include "platform/ui/gui/FocusGuard.h"
#include "shell/FCopSegAuto.h"
#include "shell/FoRepararBanco.h"
#include "delivery/ArquivoZorv.h"
#include "shell/CopiaSeguranca.h"
#include "shell/RestauraCopia.h"
#include "entry/FCalculaResumo.h"
#include "shell/FExcluiDeclaracao.h"
#include "shell/FInicial.h"
#include "shell/QuadrosImpressao.h"
#include "reports/gui/FAssistRelatorios.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FNovidade.h"
#include "shell/Sobreu.h"
#include "shell/TQMTTreeView.h"
#include "shell/AtalhosAlt.h"
#include "shell/QuadroDeclaracao.h"
#include "ui/geral.h"

bool Ocupado = false;
bool InicioRecusado = false;
int TipoImpressao = 0;

namespace {

// The undo button of the panel that holds the field: of the page's undo
// buttons, the one that shares the innermost panel with it.
TZorvButton *DesfazerDoPainel(QWidget *pagina, QWidget *campo)
{
    if (!pagina || !campo || !pagina->isAncestorOf(campo))
        return nullptr;
    TZorvButton *escolhido = nullptr;
    int maisFundo = 0;
    for (TZorvButton *botao : pagina->findChildren<TZorvButton *>()) {
        if (!botao->objectName().contains(QLatin1String("Desfaz")))
            continue;
        // The accumulated income's lawyer has an undo of its own inside the
        // record's panel: it is the lawyer's fields' only; the record's bar
        // undoes the rest.
        if (botao->objectName().endsWith(QLatin1String("Advogado"))
            && !campo->objectName().contains(QLatin1String("Advogado")))
            continue;
        QWidget *comum = botao->parentWidget();
        while (comum && comum != pagina && !comum->isAncestorOf(campo))
            comum = comum->parentWidget();
        int profundidade = 0;
        for (QWidget *w = comum; w && w != pagina; w = w->parentWidget())
            ++profundidade;
        if (profundidade > maisFundo) {
            maisFundo = profundidade;
            escolhido = botao;
        } else if (profundidade == maisFundo)
            escolhido = nullptr; // two panels as near: none is the field's
    }
    return escolhido;
}

// The width the tree pane needs to show its longest label whole, with the
// indentation of its level, the item's icon and the scroll bar.
int LarguraArvore(QTreeWidget *arvore)
{
    const QFontMetrics medidas(arvore->font());
    int maior = 0;
    for (QTreeWidgetItemIterator it(arvore, QTreeWidgetItemIterator::NotHidden); *it; ++it) {
        int nivel = 0;
        for (QTreeWidgetItem *pai = (*it)->parent(); pai; pai = pai->parent())
            ++nivel;
        const int icone = (*it)->icon(0).isNull() ? 0 : arvore->iconSize().width() + 4;
        maior = qMax(maior, (nivel + 1) * arvore->indentation() + icone + medidas.horizontalAdvance((*it)->text(0)));
    }
    return maior + 2 * arvore->frameWidth() + arvore->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
}

QPointer<TZorv2014> &Principal()
{
    static QPointer<TZorv2014> janela;
    return janela;
}

QString &PastaInstalacaoDefinida()
{
    static QString pasta;
    return pasta;
}

const QString kComum = QStringLiteral("Zorv.FDB");
const QString kModelo = QStringLiteral("ZORV2014PD.FDB");

bool Ligado(const QString &valor)
{
    return valor == QLatin1String("1") || valor.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The empty area of the main window: its background picture.
class TFundo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, FundoPrincipal(size(), devicePixelRatioF()));
    }
};

} // namespace

TZorv2014 *Zorv2014()
{
    return Principal();
}

// --- construction ---------------------------------------------------------------------------

TZorv2014::TZorv2014(QWidget *parent) : QMainWindow(parent)
{
    Principal() = this;
    setObjectName(QStringLiteral("Zorv2014"));
    setWindowTitle(TituloPrograma(QString()));
    setWindowIcon(EmblemaZorv(QSize(64, 64)));
    // Printed report headers carry the program's emblem.
    SetReportEmblem(EmblemaZorv(QSize(128, 128)).toImage());
    InstalaQuadrosRelatorios();
    AssistRelatorios = [this](QStringList &nomes, TZorv &trabalho, TColecaoZorv &catalogo, const QString &titulo,
                              QString &beneficiario) {
        return ExecutaAssistRelatorios(nomes, trabalho, catalogo, titulo, beneficiario, TipoImpressao, declaracaoAberta_,
                                       this);
    };
    setMinimumSize(800, 600);
    resize(1016, 700);
    CriaAcoes();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panel2 = new QFrame(central);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(2);
    panel2->setStyleSheet(QStringLiteral("background: #5CA0C7;"));
    layout->addWidget(panel2);

    splDivisor_ = new QSplitter(central);
    splDivisor_->setObjectName(QStringLiteral("splDivisor"));
    splDivisor_->setHandleWidth(3);
    splDivisor_->setStyleSheet(QStringLiteral("QSplitter::handle { background: #5CA0C7; }"));
    // The navigation tree of the declaration's sections: a page of the
    // declaration frame for each node; nodes of pages not in the program stay
    // hidden.
    arvore_ = new TTqmtTree(splDivisor_);
    arvore_->TemPagina = [](int codigo) { return TFrDeclaracao::TemPagina(codigo); };
    arvore_->SetMostra(TTqmtTree::mostraExpandido, true);
    arvore_->SelecionaNo(101);
    arvore_->setMinimumWidth(150);
    TTqmtTree::SetArvore(arvore_);
    frDeclaracao_ = new QFrame(splDivisor_);
    frDeclaracao_->setObjectName(QStringLiteral("FrDeclaracao"));
    frDeclaracao_->setStyleSheet(QStringLiteral("QFrame#FrDeclaracao { background: #F2F2F2; }"));
    auto *layoutFrame = new QVBoxLayout(frDeclaracao_);
    // Narrow side margins: the pages' width goes to their fields and grids
    // (on the smallest screen the month grid's least width fills the view).
    layoutFrame->setContentsMargins(6, 12, 6, 12);
    lbDeclaracao_ = new QLabel(frDeclaracao_);
    lbDeclaracao_->setObjectName(QStringLiteral("lbDeclaracao"));
    lbDeclaracao_->setStyleSheet(QStringLiteral("QLabel { color: #094181; font-weight: bold; font-size: 11pt;"
                                                " border-bottom: 1px solid #B9D0DE; padding-bottom: 6px; }"));
    // A long name wraps rather than being cut at the smaller window sizes.
    lbDeclaracao_->setWordWrap(true);
    layoutFrame->addWidget(lbDeclaracao_);
    declaracaoFrame_ = new TFrDeclaracao(frDeclaracao_);
    layoutFrame->addWidget(declaracaoFrame_, 1);
    // The window sees every Alt key before the focused control.
    qApp->installEventFilter(this);
    declaracaoFrame_->SelecionaNoArvore = [this](qint32 codigo) { return arvore_->SelecionaNo(codigo); };
    declaracaoFrame_->DeixaCampo = [this] { return DeixaCampo(); };
    declaracaoFrame_->IgnorarComando = [this](bool valor) { SetIgnorarComando(valor); };
    LigaBeneficiarios();
    arvore_->onChangeCE = [this](TTqmtTree *arvore) { ArvoreMudou(arvore->UltimoClicado()); };
    arvore_->PodeAbrir = [this](int codigo) { return PodeIrPara(codigo); };
    declaracaoFrame_->AoMudarDeclarante = [this] {
        AtualizaAreaDeclaracao();
        atualizaMenus();
    };
    declaracaoFrame_->OnChange = [this] {
        // The summary page shows current totals: rebuilt first when they are
        // not; a cancelled rebuild goes back to the page shown before.
        if (declaracaoFrame_->PgDeclaracao()->currentWidget() == declaracaoFrame_->TsResumo() && declaracao_
            && declaracao_->GetResumoDeclaracao()->Ok() == 0 && !Ocupado) {
            Ocupado = true;
            int resultado = 0;
            Protegido([&] { resultado = ExecutaCalculaResumo(declaracao_.get(), this); });
            Ocupado = false;
            if (resultado != 1) {
                declaracaoFrame_->VoltaPagina();
                return;
            }
        }
        // A page no node leads to (the summary): the tree shows no choice.
        if (FichaAtual == 0) {
            const QSignalBlocker bloqueio(arvore_->tArvore());
            arvore_->tArvore()->setCurrentItem(nullptr);
        }
    };
    frDeclaracao_->hide();
    splDivisor_->setCollapsible(0, false);
    connect(splDivisor_, &QSplitter::splitterMoved, this, [this] { larguraArvore_ = splDivisor_->sizes().value(0); });
    splDivisor_->hide();
    layout->addWidget(splDivisor_, 1);

    panelImg_ = new TFundo(central);
    panelImg_->setObjectName(QStringLiteral("PanelImg"));
    layout->addWidget(panelImg_, 1);
    setCentralWidget(central);
    setStyleSheet(QStringLiteral("QMainWindow { background: #F2F2F2; }"
                                 "QToolBar { background: #BED0DC; border: none; spacing: 2px; padding: 2px; }"
                                 "QToolBar QToolButton { padding: 3px; }"
                                 "QMenuBar { background: #F2F2F2; }"));
    atualizaMenus();
}

TZorv2014::~TZorv2014()
{
    // The screens are children of the window and go after this body: they
    // let go of the declaration's collections first, which work in its
    // transactions and would otherwise outlive them.
    if (declaracaoFrame_ && declaracaoFrame_->Aberta()) {
        Protegido([this] {
            declaracaoFrame_->FecharDeclaracao();
            declaracaoFrame_->AssociaZorv(nullptr);
            declaracaoFrame_->AssociaColecao(nullptr);
        });
    }
    declaracao_.reset();
    catalogo_.reset();
    // A value refused in one of this window's edits goes with the window:
    // left behind, it would hold the next window on its declarant page.
    TErroEdit::RetiraCodigo();
    if (Principal() == this)
        Principal() = nullptr;
}

QWidget *TZorv2014::FrDeclaracao() const
{
    return frDeclaracao_;
}

QAction *TZorv2014::NovaAcao(const QString &nome, const QString &texto, int imagem, const QString &atalho, bool construida)
{
    auto *acao = new QAction(texto, this);
    acao->setObjectName(nome);
    if (imagem >= 0)
        acao->setIcon(TDmGeral::Instancia().IlCor().value(imagem));
    if (!atalho.isEmpty())
        acao->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + atalho));
    acoes_.insert(nome, acao);
    construidas_.insert(nome, construida);
    acao->setEnabled(construida);
    return acao;
}

template <class F>
void TZorv2014::Comando(F &&trabalho)
{
    // A command started while another runs does nothing.
    if (Ocupado)
        return;
    if (!DeixaCampo())
        return;
    Ocupado = true;
    Protegido(trabalho);
    Ocupado = false;
    // The clerk types on where the command found the cursor: the field it
    // asked kept the focus, and a window the command left open (the pending
    // errors' list) gives it back to this window's field when it goes.
    // A dialog that closes right after its own box (the deletion of a
    // declaration) can leave no window of the program with the keyboard:
    // the window manager hands it back to none. The main window asks for it
    // now, as the command ends, so that the clerk's next keys are not lost;
    // the window the program last saw active may be the dialog just hidden.
    QWidget *ativa = QApplication::activeWindow();
    if (isVisible() && !QApplication::activeModalWidget() && (!ativa || !ativa->isVisible()))
        activateWindow();
}

namespace {

// The internet commands and the pages they open: the authority's pages on
// each subject (placeholder pages of its site).
struct PaginaInternet {
    const char *acao;
    const char *texto;
    int ajuda;
    const char *endereco;
    bool visivel;
};
constexpr PaginaInternet kPaginasInternet[] = {
    {"ActExtrato", "Consultar declarações &recepcionadas pela VRQ...", 50010, "https://www.vrq.example/zorv/consulta-declaracoes", true},
    {"ActAjudaVUZ", "&Legislação", 50020, "https://www.vrq.example/zorv/legislacao", true},
    {"ActManualFonte", "&Manual do imposto sobre a renda retido na fonte", 50060, "https://www.vrq.example/zorv/manual-retencao-fonte", true},
    {"ActQMTAnt", "QM&T de anos anteriores", 50070, "https://www.vrq.example/zorv/anos-anteriores", true},
    {"ActSuporte", "S&uporte Zorv", 50030, "https://www.vrq.example/zorv/suporte", true},
    {"LeiautedoArquivo1", "L&eiaute do arquivo da declaração", 18000, "https://www.vrq.example/zorv/leiaute", true},
    {"ActPergResp", "Per&guntas e respostas", 50050, "https://www.vrq.example/zorv/perguntas-respostas", false},
    {"ActQuorvex", "&Quorvex", 50040, "https://www.vrq.example/quorvex", true},
    {"ActCertificacao", "&Certificação digital", 50095, "https://www.vrq.example/certificacao-digital", true},
};

// The print entries: the report each one asks the wizard for.
struct EntradaImpressao {
    const char *acao;
    const char *texto;
    int tipo;
};
constexpr EntradaImpressao kImpressao[] = {
    {"actImpDecComp", "&Declaração completa", 1},
    {"actImpRecibo", "&Recibo de entrega", 2},
    {"actImpCompRendTodos", "&Todos os comprovantes", 3},
    {"actImpCompRendUmBenef", "&Comprovante de um beneficiário", 4},
    {"actImpListaBenef", "&Lista de beneficiários", 5},
    {"actImpTotCodAnalitico", "&Analítico", 6},
    {"actImpTotCodSintetico", "&Sintético", 7},
    {"actImpTotMensCod", "&Mensal", 8},
    {"actImpGerencial", "&Gerencial", 9},
    {"actImpResumoDeclaracao", "R&esumo da declaração", 10},
};

// The help contexts of the commands (the manual's sections).
const QHash<QString, int> &ContextosAjuda()
{
    static const QHash<QString, int> contextos = {
        {QStringLiteral("MiNova"), 11005}, {QStringLiteral("MiAbrir"), 11010}, {QStringLiteral("MiFecharDeclaracao"), 11086},
        {QStringLiteral("MiExcluir"), 11020}, {QStringLiteral("MiImportar"), 11030}, {QStringLiteral("MiImprimir"), 12600},
        {QStringLiteral("MiConfigurarImpressora"), 11001}, {QStringLiteral("MiVerificarPendencias"), 11050},
        {QStringLiteral("MiGravarVuz"), 11060}, {QStringLiteral("MiTransmitirviaInternet"), 11040},
        {QStringLiteral("MiSair"), 11085}, {QStringLiteral("MiPesquisar"), 11070}, {QStringLiteral("MiResumo"), 12030},
        {QStringLiteral("MiCalculadora"), 11080}, {QStringLiteral("MiSincronizar"), 16500},
        {QStringLiteral("MiReparaBancodeDados"), 11095}, {QStringLiteral("MiIndexador"), 11095},
        {QStringLiteral("MiGravarCopia"), 11090}, {QStringLiteral("MiRestaurarCopia"), 11091},
        {QStringLiteral("MiCopiaAuto"), 11090}, {QStringLiteral("ActAltera"), 50080}, {QStringLiteral("MiConteudo"), 10000},
        {QStringLiteral("MiManual"), 12050}, {QStringLiteral("MiAjudaCampo"), 10000}, {QStringLiteral("UsodoTeclado1"), 15000},
        {QStringLiteral("Ouehdenovo1"), 102}};
    return contextos;
}

} // namespace

QString TZorv2014::EnderecoInternet(const QString &acao)
{
    for (const PaginaInternet &p : kPaginasInternet)
        if (acao == QLatin1String(p.acao))
            return QString::fromLatin1(p.endereco);
    return QString();
}

int TZorv2014::ContextoAjuda(const QString &nome)
{
    for (const PaginaInternet &p : kPaginasInternet)
        if (nome == QLatin1String(p.acao))
            return p.ajuda;
    return ContextosAjuda().value(nome, 0);
}

void TZorv2014::CriaAcoes()
{
    QMenuBar *barraMenu = menuBar();
    barraMenu->setObjectName(QStringLiteral("ActionMainMenuBar1"));

    QMenu *declaracao = barraMenu->addMenu(QStringLiteral("&Declaração"));
    declaracao->setObjectName(QStringLiteral("MenuDeclaracao"));
    declaracao->addAction(NovaAcao(QStringLiteral("MiNova"), QStringLiteral("&Nova..."), ImgNova, QStringLiteral("N"), true));
    declaracao->addAction(NovaAcao(QStringLiteral("MiAbrir"), QStringLiteral("&Abrir..."), ImgAbrir, QStringLiteral("A"), true));
    declaracao->addAction(NovaAcao(QStringLiteral("MiFecharDeclaracao"), QStringLiteral("&Fechar"), ImgFechar, QStringLiteral("F"), true));
    declaracao->addAction(NovaAcao(QStringLiteral("MiExcluir"), QStringLiteral("&Excluir..."), ImgExcluir, QString(), true));
    declaracao->addSeparator();
    declaracao->addAction(NovaAcao(QStringLiteral("MiImportar"), QStringLiteral("I&mportar dados..."), ImgImportar, QStringLiteral("I"), true));
    declaracao->addSeparator();

    // The print entries, in the menu's submenu and in the tool bar's pop-up.
    // They ask the report wizard, which is not part of the program yet.
    for (const EntradaImpressao &e : kImpressao) {
        // An entry is on once its report has a run in the dispatch table.
        QAction *acao = NovaAcao(QString::fromLatin1(e.acao), QString::fromUtf8(e.texto), -1, QString(),
                                 Despacho.Slot(CodigoVisualizacao(e.tipo)) != nullptr);
        const int tipo = e.tipo;
        connect(acao, &QAction::triggered, this, [this, tipo] { Protegido([&] { ImprimeTipo(tipo); }); });
    }
    QAction *resumoPopup = NovaAcao(QStringLiteral("miResumoDeclaracao"), QStringLiteral("R&esumo da declaração"), -1,
                                    QString(), Despacho.Slot(CodigoVisualizacao(10)) != nullptr);
    connect(resumoPopup, &QAction::triggered, this, [this] { Protegido([&] { ImprimeTipo(10); }); });
    const auto preencheImpressao = [this](QMenu *menu, QAction *resumo) {
        menu->addAction(Acao(QStringLiteral("actImpDecComp")));
        menu->addAction(Acao(QStringLiteral("actImpRecibo")));
        QMenu *comprovante = menu->addMenu(QStringLiteral("&Comprovante de rendimento"));
        comprovante->setObjectName(QStringLiteral("miCompRend"));
        comprovante->addAction(Acao(QStringLiteral("actImpCompRendTodos")));
        comprovante->addAction(Acao(QStringLiteral("actImpCompRendUmBenef")));
        menu->addAction(Acao(QStringLiteral("actImpListaBenef")));
        QMenu *totais = menu->addMenu(QStringLiteral("&Totais por código"));
        totais->setObjectName(QStringLiteral("miTotais"));
        totais->addAction(Acao(QStringLiteral("actImpTotCodAnalitico")));
        totais->addAction(Acao(QStringLiteral("actImpTotCodSintetico")));
        totais->addAction(Acao(QStringLiteral("actImpTotMensCod")));
        menu->addAction(resumo);
        menu->addAction(Acao(QStringLiteral("actImpGerencial")));
        // A submenu is usable when one of its entries is.
        for (QMenu *sub : {comprovante, totais}) {
            const auto segue = [sub] {
                bool algum = false;
                for (QAction *a : sub->actions())
                    algum = algum || a->isEnabled();
                sub->menuAction()->setEnabled(algum);
            };
            for (QAction *a : sub->actions())
                connect(a, &QAction::changed, sub, segue);
            segue();
        }
    };
    QMenu *imprimir = declaracao->addMenu(TDmGeral::Instancia().Icone(ImgImprimir), QStringLiteral("&Imprimir"));
    imprimir->setObjectName(QStringLiteral("MiImprimir"));
    preencheImpressao(imprimir, Acao(QStringLiteral("actImpResumoDeclaracao")));
    pmImpressao_ = new QMenu(this);
    pmImpressao_->setObjectName(QStringLiteral("pmImpressao"));
    preencheImpressao(pmImpressao_, resumoPopup);
    // The pop-up's own drawing: Arial, a light frame around the entry under the mouse.
    pmImpressao_->setStyleSheet(QStringLiteral(
        "QMenu { font-family: Arial; background: #F2F2F2; color: black; }"
        "QMenu::item { background: #F2F2F2; color: black; padding: 1px 20px 1px 4px; border: 1px solid #F2F2F2; }"
        "QMenu::item:selected { background: #C6D3EF; border: 1px solid #3169C6; color: black; }"
        "QMenu::item:disabled { color: #A0A0A0; }"));
    QAction *miImprimir =
        NovaAcao(QStringLiteral("MiImprimir"), QStringLiteral("&Imprimir"), ImgImprimir, QStringLiteral("M"), true);
    const auto segueImprimir = [imprimir, miImprimir] { imprimir->menuAction()->setEnabled(miImprimir->isEnabled()); };
    connect(miImprimir, &QAction::changed, imprimir, segueImprimir);
    segueImprimir();
    declaracao->addAction(NovaAcao(QStringLiteral("MiConfigurarImpressora"), QStringLiteral("&Configurar impressora..."), ImgImpressora,
                                   QString(), true));
    declaracao->addSeparator();
    declaracao->addAction(NovaAcao(QStringLiteral("MiVerificarPendencias"), QStringLiteral("&Verificar pendências..."), ImgPendencias, QStringLiteral("E"), true));
    declaracao->addAction(NovaAcao(QStringLiteral("MiGravarVuz"), QStringLiteral("&Gravar declaração para entrega à VRQ..."), ImgGravar, QStringLiteral("G"), true));
    declaracao->addSeparator();
    declaracao->addAction(NovaAcao(QStringLiteral("MiTransmitirviaInternet"), QStringLiteral("&Transmitir via internet..."), ImgTransmitir, QStringLiteral("T"), true));
    declaracao->addSeparator();
    declaracao->addAction(NovaAcao(QStringLiteral("MiSair"), QStringLiteral("&Sair do programa"), ImgSair, QString(), true));

    menuAnalisador_ = barraMenu->addMenu(QStringLiteral("A&nalisador"));
    menuAnalisador_->setObjectName(QStringLiteral("menuAnalisador"));
    for (const char *texto : {"&Analisar arquivo...", "&Gravar declaração para entrega à VRQ...", "&Transmitir via internet..."})
        menuAnalisador_->addAction(QString::fromUtf8(texto))->setEnabled(false);
    QMenu *imprimirAnalisador = menuAnalisador_->addMenu(QStringLiteral("&Imprimir"));
    for (const char *texto : {"&Declaração completa", "&Recibo de entrega", "&Lista de códigos/beneficiários"})
        imprimirAnalisador->addAction(QString::fromUtf8(texto))->setEnabled(false);
    QMenu *totaisAnalisador = imprimirAnalisador->addMenu(QStringLiteral("&Totais por código"));
    for (const char *texto : {"&Sintético", "&Analítico"})
        totaisAnalisador->addAction(QString::fromUtf8(texto))->setEnabled(false);
    imprimirAnalisador->menuAction()->setEnabled(false);
    menuAnalisador_->menuAction()->setVisible(false);

    QMenu *ferramentas = barraMenu->addMenu(QStringLiteral("&Ferramentas"));
    ferramentas->setObjectName(QStringLiteral("MenuFerramentas"));
    ferramentas->addAction(NovaAcao(QStringLiteral("MiPesquisar"), QStringLiteral("&Pesquisar beneficiário"), ImgPesquisar, QStringLiteral("S"), true));
    QAction *anosAnteriores = NovaAcao(QStringLiteral("MiImportarAnosAnteriores"), QStringLiteral("Importar &declaração de anos anteriores"), -1,
                                       QString(), true);
    anosAnteriores->setVisible(false);
    ferramentas->addAction(anosAnteriores);
    QAction *resumo = NovaAcao(QStringLiteral("MiResumo"), QStringLiteral("Atualizar o resumo da &declaração"), -1, QString(), true);
    resumo->setVisible(false);
    ferramentas->addAction(resumo);
    ferramentas->addAction(NovaAcao(QStringLiteral("MiCalculadora"), QStringLiteral("&Calculadora"), ImgCalculadora, QStringLiteral("L"), true));
    QAction *sincronizar = NovaAcao(QStringLiteral("MiSincronizar"), QStringLiteral("&Sincronizar o comprovante de rendimentos"), -1,
                                    QString(), true);
    sincronizar->setCheckable(true);
    ferramentas->addAction(sincronizar);
    ferramentas->addSeparator();
    ferramentas->addAction(NovaAcao(QStringLiteral("MiReparaBancodeDados"), QStringLiteral("Verificação de consistência do &banco de dados"), -1, QString(), true));
    QAction *indexador = NovaAcao(QStringLiteral("MiIndexador"), QStringLiteral("&Reorganizar tabelas de dados"));
    indexador->setVisible(false);
    ferramentas->addAction(indexador);
    QAction *analisador = NovaAcao(QStringLiteral("actHabilitarAnalisador"), QStringLiteral("&Habilitar analisador"), -1, QString(), true);
    analisador->setCheckable(true);
    analisador->setVisible(false);
    ferramentas->addAction(analisador);
    QMenu *copia = ferramentas->addMenu(TDmGeral::Instancia().Icone(ImgCopia), QStringLiteral("Cóp&ia de segurança"));
    copia->setObjectName(QStringLiteral("MiCopiaSeguranca"));
    copia->addAction(NovaAcao(QStringLiteral("MiGravarCopia"), QStringLiteral("&Gravar..."), -1, QString(), true));
    copia->addAction(NovaAcao(QStringLiteral("MiRestaurarCopia"), QStringLiteral("&Restaurar..."), ImgRestaurar, QString(), true));
    QAction *automatica = NovaAcao(QStringLiteral("MiCopiaAuto"), QStringLiteral("Cópia de segurança &automática"), -1, QString(), true);
    automatica->setCheckable(true);
    copia->addAction(automatica);
    ferramentas->addAction(NovaAcao(QStringLiteral("ActAltera"), QStringLiteral("A&lteração de indicação de matriz do CNPJ"), -1,
                                    QString(), true));

    QMenu *internet = barraMenu->addMenu(QStringLiteral("Consul&tas na internet"));
    internet->setObjectName(QStringLiteral("MenuInternet"));
    for (const PaginaInternet &p : kPaginasInternet) {
        QAction *acao = NovaAcao(QString::fromLatin1(p.acao), QString::fromUtf8(p.texto), ImgInternet, QString(), true);
        acao->setVisible(p.visivel);
        internet->addAction(acao);
        const QString nome = QString::fromLatin1(p.acao);
        connect(acao, &QAction::triggered, this, [this, nome] { Protegido([&] { AbreEnderecoInternet(nome); }); });
    }

    QMenu *ajuda = barraMenu->addMenu(QStringLiteral("&Ajuda"));
    ajuda->setObjectName(QStringLiteral("MenuAjuda"));
    ajuda->addAction(NovaAcao(QStringLiteral("MiConteudo"), QStringLiteral("&Conteúdo"), ImgConteudo, QString(), true));
    for (const auto &[nome, texto] : std::initializer_list<std::pair<const char *, const char *>>{
             {"MiManual", "&Instruções de preenchimento"},
             {"MiAjudaCampo", "&Ajuda contextual                 F1"},
             {"UsodoTeclado1", "Uso do &teclado"}}) {
        QAction *oculta = NovaAcao(QString::fromLatin1(nome), QString::fromUtf8(texto), ImgAjuda, QString(), true);
        oculta->setVisible(false);
        ajuda->addAction(oculta);
    }
    ajuda->addAction(NovaAcao(QStringLiteral("Ouehdenovo1"), QStringLiteral("&Novidades"), ImgNovidades, QString(), true));
    ajuda->addAction(NovaAcao(QStringLiteral("MiSobre"), QStringLiteral("&Sobre a Zorv"), ImgSobre, QString(), true));
    NovaAcao(QStringLiteral("MiPesquisarTodos"), QString());
    // The tool bar's help button: the hidden menu entry's twin, with F1.
    QAction *ajudaBarra = NovaAcao(QStringLiteral("TbAjudaCampo"), QStringLiteral("A&juda Contextual"), ImgAjuda, QString(), true);
    ajudaBarra->setShortcut(QKeySequence(Qt::Key_F1));
    ajudaBarra->setShortcutContext(Qt::ApplicationShortcut);
    // Writing from the analyser: shown with the analyser, not part of the program yet.
    QAction *analisarGravar = NovaAcao(QStringLiteral("actAnalisarGravar"), QStringLiteral("&Analisar e gravar"), ImgAnalisar);
    analisarGravar->setVisible(false);

    for (auto it = acoes_.cbegin(); it != acoes_.cend(); ++it)
        if (const int contexto = ContextoAjuda(it.key()); contexto != 0)
            it.value()->setProperty("ContextoAjuda", contexto);
    Acao(QStringLiteral("TbAjudaCampo"))->setProperty("ContextoAjuda", 10000);

    barra_ = addToolBar(QStringLiteral("Ferramentas"));
    barra_->setObjectName(QStringLiteral("ActionToolBar1"));
    barra_->setMovable(false);
    barra_->setIconSize(TDmGeral::TamanhoImagem);
    barra_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const char *nome : {"MiNova", "MiAbrir", "MiFecharDeclaracao", "|", "MiImportar", "|", "MiImprimir", "|",
                             "MiVerificarPendencias", "MiGravarVuz", "MiTransmitirviaInternet", "actAnalisarGravar", "|",
                             "MiPesquisar", "MiCalculadora", "|", "TbAjudaCampo"}) {
        if (QLatin1String(nome) == QLatin1String("|"))
            barra_->addSeparator();
        else if (QAction *acao = Acao(QString::fromLatin1(nome)))
            barra_->addAction(acao);
    }
    auto *espaco = new QWidget(barra_);
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra_->addWidget(espaco);
    panel1_ = new QWidget(barra_);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    auto *layoutAno = new QHBoxLayout(panel1_);
    layoutAno->setContentsMargins(8, 0, 8, 0);
    lbAnoRet_ = new QLabel(panel1_);
    lbAnoRet_->setObjectName(QStringLiteral("LbAnoRet"));
    lbAnoRet_->setStyleSheet(QStringLiteral("color: #094181; font-weight: bold;"));
    layoutAno->addWidget(lbAnoRet_);
    // The year panel is where a command parks the keyboard so that the field
    // left runs its exit check, and where the window puts it when no control
    // holds it (activated with nothing open, the field that held it gone), so
    // that keys typed then still reach the window. Tab and Shift+Tab pass
    // over it (eventFilter), where it would take the keyboard without showing it.
    panel1_->setFocusPolicy(Qt::StrongFocus);
    barra_->addWidget(panel1_);

    const auto liga = [this](const QString &nome, void (TZorv2014::*metodo)()) {
        connect(Acao(nome), &QAction::triggered, this, [this, metodo] { Protegido([&] { (this->*metodo)(); }); });
    };
    liga(QStringLiteral("MiNova"), &TZorv2014::MiNovaClick);
    liga(QStringLiteral("MiAbrir"), &TZorv2014::MiAbrirClick);
    liga(QStringLiteral("MiImportar"), &TZorv2014::MiImportarClick);
    liga(QStringLiteral("MiImportarAnosAnteriores"), &TZorv2014::MiImportarAnosAnterioresExecute);
    liga(QStringLiteral("MiFecharDeclaracao"), &TZorv2014::MiFecharDeclaracaoClick);
    liga(QStringLiteral("MiExcluir"), &TZorv2014::MiExcluirClick);
    liga(QStringLiteral("MiImprimir"), &TZorv2014::MiImprimirExecute);
    liga(QStringLiteral("MiConfigurarImpressora"), &TZorv2014::MiConfigurarImpressoraClick);
    liga(QStringLiteral("MiPesquisar"), &TZorv2014::MiPesquisarTodosClick);
    liga(QStringLiteral("MiResumo"), &TZorv2014::MiResumoClick);
    connect(Acao(QStringLiteral("MiGravarVuz")), &QAction::triggered, this, [this] {
        if (ignorarComando_) {
            ignorarComando_ = false;
            return;
        }
        Comando([this] {
            // Without a declaration open the user picks one first.
            if (!declaracaoAberta_ && PodeAbrirForm(QStringLiteral("FoAbreDeclaracao")) && FecharDeclaracao() &&
                ExecutaAbreDeclaracao(*DeclaracaoAtual(), *ColecaoDeclaracoes(),
                                      QStringLiteral("Abrir declaração para gravação"), this) &&
                PodeAbrirForm(QStringLiteral("FoInformacoesZORV")))
                AbrirDeclaracao();
            if (declaracaoAberta_ && PodeAbrirForm(QStringLiteral("FoAssistGeracao"))) {
                QString caminho;
                // Written, transmitted and "Imprimir Recibo" ticked: the
                // receipt of that file is printed at once.
                if (ExecutaAssistGeracao(caminho, DeclaracaoAtual(), ColecaoDeclaracoes(), this))
                    ImprimeRecibos({AppPaths::join(AppPaths::dataDir(), QStringLiteral("Recibo.Ini"))}, true, caminho);
                for (const char *nome : {"Recibo.ini", "Declar.txt"})
                    QFile::remove(AppPaths::findNoCase(AppPaths::dataDir(), QString::fromLatin1(nome)));
            }
            atualizaMenus();
        });
    });
    connect(Acao(QStringLiteral("MiVerificarPendencias")), &QAction::triggered, this, [this] {
        Comando([this] {
            if (!declaracaoAberta_ || !PodeAbrirForm(QStringLiteral("FoPendencias")))
                return;
            ExibePendencias(
                DeclaracaoAtual(),
                [this](const QString &chave1, const QString &chave2, int codigo, int periodo) {
                    Posicionar(chave1, chave2, static_cast<quint8>(codigo), periodo);
                },
                this);
        });
    });
    liga(QStringLiteral("MiTransmitirviaInternet"), &TZorv2014::MiTransmitirviaInternetClick);
    liga(QStringLiteral("ActAltera"), &TZorv2014::ActAlteraExecute);
    liga(QStringLiteral("MiCalculadora"), &TZorv2014::MiCalculadoraClick);
    liga(QStringLiteral("MiSincronizar"), &TZorv2014::MiSincronizarClick);
    liga(QStringLiteral("MiGravarCopia"), &TZorv2014::MiGravarCopiaClick);
    liga(QStringLiteral("MiRestaurarCopia"), &TZorv2014::MiRestaurarCopiaClick);
    liga(QStringLiteral("MiReparaBancodeDados"), &TZorv2014::MiReparaBancodeDadosClick);
    connect(Acao(QStringLiteral("MiCopiaAuto")), &QAction::triggered, this, [](bool ligada) {
        TArquivoIni::GravaValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"),
                                ligada ? QStringLiteral("1") : QStringLiteral("0"));
    });
    liga(QStringLiteral("Ouehdenovo1"), &TZorv2014::Ouehdenovo1Click);
    liga(QStringLiteral("MiSobre"), &TZorv2014::MiSobreClick);
    liga(QStringLiteral("MiConteudo"), &TZorv2014::MiConteudoClick);
    liga(QStringLiteral("MiAjudaCampo"), &TZorv2014::MiConteudoClick);
    liga(QStringLiteral("TbAjudaCampo"), &TZorv2014::MiConteudoClick);
    liga(QStringLiteral("MiManual"), &TZorv2014::MiManualClick);
    liga(QStringLiteral("UsodoTeclado1"), &TZorv2014::MiManualClick);
    liga(QStringLiteral("actHabilitarAnalisador"), &TZorv2014::actHabilitarAnalisadorExecute);
    connect(Acao(QStringLiteral("MiSair")), &QAction::triggered, this, &QWidget::close);
}

void TZorv2014::Habilita(const QString &nome, bool valor)
{
    if (QAction *acao = Acao(nome))
        acao->setEnabled(valor && construidas_.value(nome));
}

void TZorv2014::Mostra(const QString &nome, bool valor)
{
    if (QAction *acao = Acao(nome))
        acao->setVisible(valor);
}

// --- start-up -------------------------------------------------------------------------------------

QString TZorv2014::PastaInstalacao()
{
    if (!PastaInstalacaoDefinida().isEmpty())
        return PastaInstalacaoDefinida();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/DADOS");
}

void TZorv2014::SetPastaInstalacao(const QString &pasta)
{
    PastaInstalacaoDefinida() = pasta;
}

bool TZorv2014::VerificaBancosInstalacao()
{
    AppPaths::ensureFolders();
    const QString dados = AppPaths::dataDir();
    QStringList faltando;
    QString semEscrita;
    for (const QString &nome : {kComum, kModelo}) {
        if (AppPaths::existsNoCase(dados, nome))
            continue;
        // A program folder used for the first time takes the databases the
        // installation brought.
        const QString origem = AppPaths::findNoCase(PastaInstalacao(), nome);
        const QString destino = AppPaths::join(dados, nome);
        const bool haOrigem = QFileInfo(origem).isFile()
                              && QFileInfo(origem).absoluteFilePath() != QFileInfo(destino).absoluteFilePath();
        QFile copia(origem);
        if (haOrigem && copia.copy(destino)) {
            QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            continue;
        }
        // The installation's file is there but could not be copied: the
        // folder is what is wrong, not the installation.
        if (haOrigem && semEscrita.isEmpty())
            semEscrita = dados;
        faltando << destino;
    }
    if (faltando.isEmpty())
        return true;
    if (!semEscrita.isEmpty()) {
        CaixaMensagem(QStringLiteral("Não foi possível gravar na pasta ") + semEscrita
                          + QStringLiteral(". Verifique se a pasta existe e se há permissão de gravação nela."),
                      TErro::Erro);
        return false;
    }
    CaixaMensagem(QStringLiteral("Não foi encontrado o banco de dados de instalação ") + faltando.join(QStringLiteral(", "))
                      + QStringLiteral(". Reinstale o programa para recuperar os arquivos de banco de dados."),
                  TErro::Erro);
    return false;
}

void TZorv2014::EscreveConfiguracaoServidor()
{
    QFile arquivo(AppPaths::join(DiretorioPrograma(), QStringLiteral("Firebird.conf")));
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        arquivo.write(QStringLiteral("RootDirectory = %1\r\n\r\n").arg(DiretorioPrograma()).toUtf8());
}

bool TZorv2014::FormCreate()
{
    InicioRecusado = false;
    // A termination signal ends the start-up at its next step: each step
    // left (installing the databases, starting the engine and connecting,
    // the question about files found) is work the program would throw away
    // at once, and under a loaded machine it takes seconds the end of a
    // session does not give. The next start does it all.
    if (Encerramento::Pedido())
        return false;
    // A restore cut short by the end of the process gets the old files back
    // and leaves no unpacked files; a backup cut short, no work file.
    restauracopia::RecuperaNoInicio();
    copiaseguranca::RemoveTrabalhosDasPastasDeCopia();
    TArquivoZorv::RemoveTrabalhosAbandonados(TArquivoZorv::DrivePadrao());
    EscreveConfiguracaoServidor();
    FormatSettings::global().forceProgramValues();
    if (FormatSettings::global().ShortDateFormat.toUpper() != QLatin1String("DD/MM/YYYY")) {
        TErro::ExibeMensagem(TErro::FormataMensagem(186, QString()), TErro::Erro);
        FalhaBancoDeclaracao = true;
        InicioRecusado = true;
        return false;
    }
    FalhaBancoComum = false;
    FalhaBancoDeclaracao = false;
    declaracaoAberta_ = false;
    Ocupado = false;

    const bool analisador = Ligado(TArquivoIni::LeValor(QStringLiteral("Analisador"), QStringLiteral("exibe"), QStringLiteral("0")));
    Acao(QStringLiteral("actHabilitarAnalisador"))->setChecked(analisador);
    menuAnalisador_->menuAction()->setVisible(analisador);
    Mostra(QStringLiteral("actAnalisarGravar"), analisador);
    Acao(QStringLiteral("MiCopiaAuto"))
        ->setChecked(TArquivoIni::LeValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QStringLiteral("1"))
                     == QLatin1String("1"));
    Acao(QStringLiteral("MiSincronizar"))->setChecked(true);

    if (Encerramento::Pedido())
        return false;
    if (!VerificaBancosInstalacao()) {
        InicioRecusado = true;
        return false;
    }
    if (Encerramento::Pedido())
        return false;
    ColecaoDeclaracoes();
    if (FalhaBancoComum)
        return false;
    atualizaMenus();
    if (Encerramento::Pedido())
        return false;
    if (!FalhaBancoComum && ColecaoDeclaracoes()->Vazia())
        VerificaExistenciaBancos();
    TErro::DefineTratadorErro([] {});
    atualizaMenus();
    return !FalhaBancoComum;
}

QStringList TZorv2014::ArquivosDeclaracao()
{
    QDir dados(AppPaths::dataDir());
    QStringList arquivos;
    const QFileInfoList lista = dados.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : lista) {
        const QString nome = info.fileName().toUpper();
        if (!nome.startsWith(QLatin1String("ZORV2014")) || !nome.endsWith(QLatin1String(".FDB")))
            continue;
        // Left for the catalogue's start, which told why it is not listed yet.
        if (TColecaoZorv::InclusaoPendente(info.absoluteFilePath()))
            continue;
        if (nome.size() < 8 + 15 + 4 || nome == QLatin1String("ZORV.FDB") || nome == QLatin1String("ZORV2014PD.FDB"))
            continue;
        arquivos << info.absoluteFilePath();
    }
    return arquivos;
}

void TZorv2014::VerificaExistenciaBancos()
{
    const QStringList arquivos = ArquivosDeclaracao();
    if (arquivos.isEmpty())
        return;
    const bool um = arquivos.size() == 1;
    const QString pergunta = um
        ? QStringLiteral("Existe 1 arquivo de banco de dados de declaração no diretório de trabalho. Deseja que essa "
                         "declaração fique disponível para trabalho?")
        : QStringLiteral("Existem ") + QString::number(arquivos.size())
            + QStringLiteral(" arquivos de banco de dados de declaração no diretório de trabalho. Deseja que essas "
                             "declarações fiquem disponíveis para trabalho?");
    if (TErro::ExibeMensagem(pergunta, TErro::Confirmacao) != 6) {
        if (TErro::ExibeMensagem(um ? QStringLiteral("Deseja que este arquivo seja excluído?")
                                    : QStringLiteral("Deseja que estes arquivos sejam excluídos?"),
                                 TErro::Confirmacao, TErro::Substitui)
            == 6)
            for (const QString &arquivo : arquivos)
                QFile::remove(arquivo);
        return;
    }
    TErros erros;
    TZorv trabalho;
    trabalho.SetErros(&erros);
    int incompativeis = 0;
    bool excluiIncompativeis = false;
    QStringList exclusao;
    // Files the engine refuses now (read-only, in use) are not damaged: they
    // are neither counted as incompatible nor offered for deletion.
    QStringList retidos;
    {
        WaitCursor espera;
        for (const QString &arquivo : arquivos) {
            bool compativel = false;
            fb::Database banco;
            banco.setDatabaseName(arquivo);
            banco.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + QStringLiteral("plumtreed")});
            try {
                banco.connect();
                fb::Transaction transacao(&banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                                   QStringLiteral("nowait")});
                fb::Dataset versao(&banco, &transacao);
                versao.setSql(QStringLiteral("SELECT * FROM VERSAO"));
                versao.open();
                compativel = !versao.eof() && versao.field(QStringLiteral("ANO")).asInt() == 2014
                    && versao.field(QStringLiteral("VERSAO")).asInt() >= 100;
                versao.close();
                if (compativel) {
                    // A file that cannot be read or registered is left out silently.
                    try {
                        fb::Dataset linha(&banco, &transacao);
                        linha.setSql(QStringLiteral("SELECT * FROM ZORVS ORDER BY IN_PF_PJ, NR_PF_PJ, AN_RETENCA"));
                        linha.open();
                        if (!linha.eof()) {
                            TColecaoZorv::PreencheDoArquivo(trabalho, linha, arquivo);
                            linha.close();
                            ColecaoDeclaracoes()->GravaBancoComum(trabalho);
                        }
                    } catch (const std::exception &) {
                    }
                }
                if (transacao.active())
                    transacao.end();
                banco.disconnect();
            } catch (const fb::Error &e) {
                qWarning("%s: %s", qPrintable(arquivo), qPrintable(e.engineText()));
                try {
                    banco.disconnect();
                } catch (const fb::Error &) {
                }
                if (e.kind() == fb::Error::Kind::ReadOnly || e.kind() == fb::Error::Kind::InUse) {
                    retidos << TColecaoZorv::AdiaInclusao(arquivo, e.kind() == fb::Error::Kind::InUse);
                    continue;
                }
                // Any other file the engine cannot read counts as incompatible.
                compativel = false;
            }
            if (!compativel) {
                ++incompativeis;
                if (!excluiIncompativeis)
                    excluiIncompativeis
                        = TErro::ExibeMensagem(QStringLiteral("Deseja que os arquivos com versão do banco de dados incompatível "
                                                              "com esta versão do programa sejam excluídos?"),
                                               TErro::Confirmacao, TErro::Substitui)
                        == 6;
                if (excluiIncompativeis)
                    exclusao << arquivo;
            }
        }
    }
    for (const QString &texto : std::as_const(retidos))
        TErro::ExibeMensagem(texto, TErro::Informacao);
    if (incompativeis == 1)
        TErro::ExibeMensagem(TErro::FormataMensagem(297, QString()), TErro::Informacao);
    else if (incompativeis > 1)
        TErro::ExibeMensagem(TErro::FormataMensagem(298, QString::number(incompativeis)), TErro::Informacao);
    for (const QString &arquivo : exclusao)
        QFile::remove(arquivo);
    ColecaoDeclaracoes()->Recontar();
}

void TZorv2014::VerificaCopiaDeSeguranca()
{
    // The folder of the last backup, as the backup wizard and the automatic
    // backup record it in the registry (not in the settings file).
    const QString pasta = TRegistro::LeValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault"));
    if (pasta.isEmpty())
        return;
    const QFileInfoList arquivos = QDir(pasta).entryInfoList({QStringLiteral("*.cmp")}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty())
        return;
    QString lista;
    for (const QFileInfo &info : arquivos)
        lista += QStringLiteral("  - ") + info.fileName() + QStringLiteral(" de ")
            + info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char('\n');
    const QString texto = arquivos.size() == 1
        ? QStringLiteral("Um arquivo de cópia de segurança foi encontrado no diretório ") + pasta + QStringLiteral(":\n")
            + lista + QStringLiteral("\nSe desejar restaurá-lo utilize a opção Ferramentas/Cópia de segurança/Restaurar.")
        : QStringLiteral("Os seguintes arquivos de cópia de segurança foram encontrados no diretório ") + pasta
            + QStringLiteral(":\n\n") + lista
            + QStringLiteral("\nSe desejar restaurar algum arquivo utilize a opção Ferramentas/Cópia de segurança/Restaurar.");
    TErro::ExibeMensagem(texto, TErro::Informacao);
}

void TZorv2014::AbrirDialogoInicial()
{
    if (!Ligado(TArquivoIni::LeValor(QStringLiteral("Geral"), QStringLiteral("JahMostrou"), QStringLiteral("0")))) {
        Ouehdenovo1Click();
        if (ColecaoDeclaracoes()->Vazia())
            VerificaCopiaDeSeguranca();
    }
    if (!Ocupado) {
        Ocupado = true;
        Protegido([this] {
            if (PodeAbrirForm(QStringLiteral("FoInicial"))) {
                if (FecharDeclaracao() && ExecutaInicial(*DeclaracaoAtual(), *ColecaoDeclaracoes(), this))
                    AbrirDeclaracao();
                if (catalogo_)
                    catalogo_->Atualizar();
            }
        });
        Ocupado = false;
    }
    FechaAguarde();
    atualizaMenus();
}

// --- the open declaration ---------------------------------------------------------------------------

TColecaoZorv *TZorv2014::ColecaoDeclaracoes()
{
    if (!catalogo_)
        catalogo_ = std::make_unique<TColecaoZorv>();
    return catalogo_.get();
}

TZorv *TZorv2014::DeclaracaoAtual()
{
    if (!declaracao_) {
        declaracao_ = std::make_unique<TZorv>();
        TResponsavel &r = *declaracao_->GetResponsavel();
        for (TDadoBasico *dado : std::initializer_list<TDadoBasico *>{
                 &r.Fone().DDD(), &r.Fone().Numero(), &r.Fone().Ramal(), &r.Fax().DDD(), &r.Fax().Numero(),
                 &r.Fax().Ramal(), &r.Email(), declaracao_->GetRespCnpj()})
            dado->SetAceitaVazio(true);
        erros_ = std::make_unique<TErros>(false);
        declaracao_->SetErros(erros_.get());
    }
    return declaracao_.get();
}

bool TZorv2014::AbrirDeclaracao()
{
    // The wait window and hourglass of the dialog that loaded the declaration
    // go away however the opening ends.
    struct FechaAoSair {
        ~FechaAoSair() { FechaAguarde(); }
    } fecha;
    TZorv *d = DeclaracaoAtual();
    if (!FalhaBancoDeclaracao && !FalhaBancoComum)
        ColecaoDeclaracoes()->SincronizaIndicadores(*d);
    tipoPesquisa_ = 3;
    if (FalhaBancoDeclaracao || FalhaBancoComum) {
        TColecao::FechaBancoDeclaracao();
        FalhaBancoDeclaracao = false;
        FechaAguarde();
        return false;
    }
    // The whole summary of funds, clubs or processes adds up every source;
    // totals left behind (an import, a cancelled rebuild) are rebuilt first.
    if ((d->AdministradorFC() || d->Advogado()) && !FalhaBancoDeclaracao)
        Protegido([&] { SomaResumosDasFontes(d); });
    if (d->GetResumoDeclaracao()->Ok() == 0 && !FalhaBancoDeclaracao)
        Protegido([&] { ExecutaCalculaResumo(d, this); });
    {
        WaitCursor espera;
        declaracaoAberta_ = true;
        AtualizaAreaDeclaracao();
        atualizaMenus();
        arvore_->SetMostra(TTqmtTree::mostraFC, d->AdministradorFC());
        arvore_->SetMostra(TTqmtTree::mostraProcesso, d->Advogado());
        arvore_->SetMostra(TTqmtTree::mostraPlanoSaude, d->GetIndicadorPlanoSaude());
        arvore_->SetMostra(TTqmtTree::mostraRemessa, d->IndicadorRemessa());
        // The compensation and suspended pages come with an item whose code
        // has them; the screens say so as they show their items.
        for (TTqmtTree::Chave c : {TTqmtTree::mostraCompensacaoExigibilidade, TTqmtTree::mostraCompensacaoExigibilidadeFC,
                                   TTqmtTree::mostraCompensacaoExigibilidadeProc})
            if (arvore_->Mostra(c))
                arvore_->SetMostra(c, false);
        arvore_->SelecionaNo(101);
        declaracaoFrame_->AssociaZorv(d);
        declaracaoFrame_->AssociaColecao(ColecaoDeclaracoes());
        declaracaoFrame_->AposCarregar();
        declaracaoFrame_->AbrirDeclaracao(
            [this](const QString &chave1, const QString &chave2, quint8 codigo) { Posicionar(chave1, chave2, codigo); });
        declaracaoFrame_->MarcaSincronizacao(false);
        declaracaoFrame_->HabilitaFundos(d->AdministradorFC());
        declaracaoFrame_->HabilitaProcessos(d->Advogado());
        // The statements' page and entries follow the opened frame.
        atualizaMenus();
    }
    FechaAguarde();
    // The clerk starts typing in the declarant's name.
    if (QWidget *nome = declaracaoFrame_->FrInformacoesZorv()->findChild<QWidget *>(QStringLiteral("DeNome"));
        nome && nome->isEnabled() && nome->isVisibleTo(this) && nome->focusPolicy() != Qt::NoFocus)
        nome->setFocus(Qt::OtherFocusReason);
    return true;
}

// Each beneficiaries screen (the declarant's, the funds', the court's) tells
// which pages of its group in the tree its item has: a node shown is a page
// that opens, so the node marked, the page held as shown and the page's
// title never part. A switch is written only when it changes, since every
// write rebuilds the tree.
void TZorv2014::LigaBeneficiarios()
{
    TFrBeneficiarios *benef = declaracaoFrame_->FrBeneficiariosZorv();
    TFrBeneficiarios *fundos = declaracaoFrame_->FrBeneficiariosAnexo();
    TFrBeneficiarios *justica = declaracaoFrame_->FrBeneficiariosAdv();
    const auto muda = [this](TTqmtTree::Chave chave, bool valor) {
        if (arvore_->Mostra(chave) != valor)
            arvore_->SetMostra(chave, valor);
    };
    benef->OnMudouCdRetencao = [muda](bool judicial, bool isentos) {
        muda(TTqmtTree::mostraCompensacaoExigibilidade, judicial);
        muda(TTqmtTree::mostraRendimentosIsentos, isentos);
    };
    fundos->OnMudouCdRetencao = [muda](bool judicial, bool isentos) {
        muda(TTqmtTree::mostraCompensacaoExigibilidadeFC, judicial);
        muda(TTqmtTree::mostraRendimentosIsentosFC, isentos);
    };
    justica->OnMudouCdRetencao = [muda](bool judicial, bool isentos) {
        muda(TTqmtTree::mostraCompensacaoExigibilidadeProc, judicial);
        muda(TTqmtTree::mostraRendimentosIsentosProc, isentos);
    };
    benef->OnMudouOpcaoMolestia = [muda](bool molestia) { muda(TTqmtTree::mostraMolestia, molestia); };
    fundos->OnMudouOpcaoMolestia = [muda](bool molestia) { muda(TTqmtTree::mostraMolestiaAnexo, molestia); };
    justica->OnMudouOpcaoMolestia = [muda](bool molestia) { muda(TTqmtTree::mostraMolestiaProc, molestia); };
    for (TFrBeneficiarios *b : {benef, declaracaoFrame_->FrBeneficiariosAnexo(), declaracaoFrame_->FrBeneficiariosAdv()})
        b->OnPesquisar = [this](int tipo) { PesquisarTipo(tipo); };
    declaracaoFrame_->FrComprovante()->MostraNoArvore = [this](qint32 codigo, bool mostra) {
        static const QHash<qint32, TTqmtTree::Chave> chaves = {
            {701, TTqmtTree::mostraCompRendimentosTributaveis}, {702, TTqmtTree::mostraCompRendimentosIsentos},
            {703, TTqmtTree::mostraCompTributacaoExclusiva},   {704, TTqmtTree::mostraCompInformacoesComplementares},
            {705, TTqmtTree::mostraCompNaturezaRendimento},    {706, TTqmtTree::mostraCompInfCompRetencoes},
            {707, TTqmtTree::mostraCompInfCompRetencoesOrgaos}};
        if (chaves.contains(codigo) && arvore_->Mostra(chaves.value(codigo)) != mostra)
            arvore_->SetMostra(chaves.value(codigo), mostra);
    };
    benef->AoFicarSemItens = [muda] {
        for (TTqmtTree::Chave c : {TTqmtTree::mostraCompRendimentosTributaveis, TTqmtTree::mostraCompRendimentosIsentos,
                                   TTqmtTree::mostraCompTributacaoExclusiva, TTqmtTree::mostraCompInformacoesComplementares,
                                   TTqmtTree::mostraCompNaturezaRendimento, TTqmtTree::mostraCompInfCompRetencoes,
                                   TTqmtTree::mostraCompInfCompRetencoesOrgaos})
            muda(c, false);
    };
}

bool TZorv2014::PodeIrPara(int codigo)
{
    if (!declaracaoAberta_ || !TFrDeclaracao::TemPagina(codigo) || FichaAtual == codigo)
        return true;
    bool pode = false;
    // The page's check asks the field through the one function every way
    // off asks: a click on the tree has moved the cursor already (its check
    // ran then), a node chosen by the program has not.
    Protegido([&] { pode = declaracaoFrame_->PodeSair(codigo); });
    // Refused: the tree goes on showing the page's node.
    if (!pode)
        arvore_->SelecionaNo(FichaAtual);
    return pode;
}

void TZorv2014::ArvoreMudou(int codigo)
{
    if (!declaracaoAberta_ || !TFrDeclaracao::TemPagina(codigo) || FichaAtual == codigo || !PodeIrPara(codigo))
        return;
    Protegido([&] { declaracaoFrame_->MostraFicha(codigo); });
}

TZorv2014::TCampoDeixado TZorv2014::NotaCampo(QWidget *foco) const
{
    TCampoDeixado nota;
    nota.campo = foco && frDeclaracao_->isAncestorOf(foco) ? foco : nullptr;
    auto *edit = qobject_cast<QLineEdit *>(nota.campo.data());
    nota.caret = edit ? (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) : -1;
    nota.selecao = edit ? int(edit->selectedText().size()) : 0;
    return nota;
}

bool TZorv2014::VoltaAoCampo(const TCampoDeixado &nota)
{
    QWidget *volta = nota.campo.data();
    QStackedWidget *paginas = declaracaoFrame_ ? declaracaoFrame_->PgDeclaracao() : nullptr;
    QWidget *pagina = paginas ? paginas->currentWidget() : nullptr;
    if (!volta || !pagina || !pagina->isAncestorOf(volta) || !volta->isVisible() || !volta->isEnabled()
        || volta->focusPolicy() == Qt::NoFocus)
        return false;
    volta->setFocus(Qt::OtherFocusReason);
    // The caret where it was: what the clerk types next goes on from it.
    if (auto *edit = qobject_cast<QLineEdit *>(volta); edit && edit->hasFocus() && nota.caret >= 0) {
        if (nota.selecao > 0)
            edit->setSelection(nota.caret, nota.selecao);
        else {
            edit->deselect();
            edit->setCursorPosition(nota.caret);
        }
    }
    return true;
}

bool TZorv2014::AlternaArvore()
{
    if (!declaracaoAberta_ || !declaracaoFrame_ || !declaracaoFrame_->Aberta() || !arvore_->isVisible())
        return false;
    QTreeWidget *arvore = arvore_->tArvore();
    QWidget *foco = QApplication::focusWidget();
    if (foco != arvore) {
        // Whatever the field holds is checked on the way out, before the
        // cursor moves and with its message every time, as for a click on
        // the tree; a refusal keeps the cursor in the field.
        campoArvore_ = NotaCampo(foco);
        FocusGuard::instance().moveTo(arvore, Qt::ShortcutFocusReason);
        return true;
    }
    // Back to the field left, while it is on the page shown and can take the
    // cursor; else to the first field of the page the tree's node names.
    if (VoltaAoCampo(campoArvore_))
        return true;
    QStackedWidget *paginas = declaracaoFrame_->PgDeclaracao();
    QWidget *pagina = paginas ? paginas->currentWidget() : nullptr;
    if (FichaAtual != 0)
        declaracaoFrame_->MostraFicha(FichaAtual);
    if (QApplication::focusWidget() == arvore && pagina) {
        // A page no node leads to (the summary): its first field in Tab order.
        for (QWidget *w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain())
            if (pagina->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::ShortcutFocusReason);
                break;
            }
    }
    return true;
}

void TZorv2014::AtualizaAreaDeclaracao()
{
    if (declaracaoAberta_ && declaracao_) {
        const TContribuinte &declarante = *declaracao_->GetContribuinte();
        lbDeclaracao_->setText(declarante.GetNiFormatado() + QStringLiteral(" - ") + declarante.Nome().Nome()
                               + QStringLiteral("   (ano-calendário ") + declaracao_->GetAnoCalendario() + QLatin1Char(')'));
    }
    panelImg_->setVisible(!declaracaoAberta_);
    const bool abrindo = declaracaoAberta_ && !splDivisor_->isVisible();
    splDivisor_->setVisible(declaracaoAberta_);
    if (abrindo) {
        // The tree shows its labels whole while the window has room (up to a
        // quarter of it: the pages' fields and grids need the rest to show
        // their values whole on a small screen, and a long label goes on a
        // second line); a width the user chose stays for every declaration.
        // Measured once the declaration's nodes are in place.
        QTimer::singleShot(0, this, [this] { AjustaLarguraArvore(); });
    }
    frDeclaracao_->setVisible(declaracaoAberta_);
    frDeclaracao_->setEnabled(declaracaoAberta_);
}

namespace {
// The width an entry page's widest line of fields needs to show its values whole.
constexpr int kLarguraPaginaMinima = 640;
}

void TZorv2014::AjustaLarguraArvore()
{
    if (!splDivisor_->isVisible())
        return;
    const int total = splDivisor_->width();
    const int minimo = arvore_->minimumWidth();
    // On the smallest screen the page keeps the width its lines of fields
    // need (the tree gives way down to its least width).
    const int teto = qMin(total / 4, total - kLarguraPaginaMinima);
    const int largura =
        larguraArvore_ > 0 ? larguraArvore_ : qBound(minimo, LarguraArvore(arvore_->tArvore()), qMax(minimo, teto));
    splDivisor_->setSizes({largura, qMax(1, total - largura - splDivisor_->handleWidth())});
}

bool TZorv2014::PodeDeixarDeclaracao()
{
    if (FalhaBancoDeclaracao || !declaracaoAberta_ || !declaracao_ || !declaracaoFrame_->Aberta())
        return true;
    // What is typed in the open page is stored first, the field the cursor
    // is in left through the one check every way off asks; a refused value
    // keeps the declaration open with the focus on it (and the search too).
    bool pode = false;
    Protegido([&] { pode = declaracaoFrame_->PodeSair(); });
    return pode;
}

bool TZorv2014::FecharDeclaracao()
{
    // A declaration whose file has failed (its message was told then) has
    // nothing more to store: it is let go all the same, never left on the
    // screen by a "Fechar" that says nothing, and the next declaration opens
    // as if this one had not been tried.
    const bool falhou = FalhaBancoDeclaracao;
    if (falhou && !declaracaoAberta_)
        return true;
    if (declaracaoAberta_) {
        if (!PodeDeixarDeclaracao())
            return false;
        FechaPesquisar();
        // The pending-error window lists the declaration that closes.
        if (TFoPendencias *pendencias = FoPendencias()) {
            if (!pendencias->FormCloseQuery())
                return false;
            LiberaPendencias();
        }
        if (declaracao_ && declaracaoFrame_->Aberta()) {
            declaracaoFrame_->FecharDeclaracao();
            declaracaoFrame_->AssociaZorv(nullptr);
            declaracaoFrame_->AssociaColecao(nullptr);
        }
        declaracao_.reset();
        erros_.reset();
        TColecao::FechaBancoDeclaracao();
        declaracaoAberta_ = false;
        FalhaBancoDeclaracao = false;
        AtualizaAreaDeclaracao();
    }
    atualizaMenus();
    return true;
}

void TZorv2014::FecharColecoes()
{
    // The screens let go of the declaration before it goes: a screen that
    // refused to store what it holds (a signal closes the window anyway)
    // would keep collections on the freed declaration's transactions.
    if (declaracaoFrame_ && declaracaoFrame_->Aberta()) {
        declaracaoFrame_->FecharDeclaracao();
        declaracaoFrame_->AssociaZorv(nullptr);
        declaracaoFrame_->AssociaColecao(nullptr);
    }
    declaracao_.reset();
    erros_.reset();
    catalogo_.reset();
    TColecao::FechaBancoDeclaracao();
    if (fb::Database *comum = TColecao::BancoComum()) {
        try {
            comum->disconnect();
        } catch (const fb::Error &) {
        }
    }
}

bool TZorv2014::PodeAbrirForm(const QString &nome)
{
    static const QStringList semDeclaracao = {QStringLiteral("FoIndexa"), QStringLiteral("FormAssistCopSeg"),
                                              QStringLiteral("FoAssistTransmissao"), QStringLiteral("FoCalcula")};
    // Another form asks the pending-error window to go first (a check still
    // running stops, and the form waits for the next command).
    if (TFoPendencias *pendencias = FoPendencias();
        pendencias && nome != QLatin1String("FoPendencias") && nome != QLatin1String("FoAssistRelatorios")) {
        if (!pendencias->FormCloseQuery())
            return false;
        LiberaPendencias();
    }
    if (FalhaBancoComum) {
        if (semDeclaracao.contains(nome)) {
            FecharColecoes();
            return true;
        }
        return false;
    }
    if (declaracaoAberta_ && !FalhaBancoDeclaracao) {
        if (declaracaoFrame_->Aberta() && !declaracaoFrame_->PodeSair())
            return false;
        if (nome == QLatin1String("FoIndexa")) {
            FecharDeclaracao();
            FecharColecoes();
        }
        return true;
    }
    if (nome == QLatin1String("FoIndexa"))
        FecharColecoes();
    return true;
}

void TZorv2014::HabilitaMenus(bool valor)
{
    for (const char *nome : {"MiPesquisar", "MiResumo", "MiSincronizar", "MiGravarCopia", "MiCopiaAuto", "MiCalculadora"})
        Habilita(QString::fromLatin1(nome), valor);
}

void TZorv2014::atualizaMenus()
{
    if (FalhaBancoComum) {
        for (const char *nome : {"MiAbrir", "MiExcluir", "ActAltera", "MiGravarVuz", "MiImprimir", "MiImportar",
                                 "MiFecharDeclaracao", "MiResumo", "MiVerificarPendencias", "MiPesquisar", "MiSincronizar",
                                 "MiNova", "MiCopiaAuto", "MiGravarCopia", "MiReparaBancodeDados"})
            Habilita(QString::fromLatin1(nome), false);
        Mostra(QStringLiteral("MiSincronizar"), false);
        return;
    }
    HabilitaMenus(true);
    const bool vazia = !catalogo_ || catalogo_->Vazia();
    for (const char *nome : {"MiReparaBancodeDados", "MiAbrir", "MiExcluir", "ActAltera", "MiGravarVuz", "MiGravarCopia",
                             "MiImprimir"})
        Habilita(QString::fromLatin1(nome), !vazia);
    Habilita(QStringLiteral("MiRestaurarCopia"), true);
    Habilita(QStringLiteral("MiImportar"), true);
    Habilita(QStringLiteral("MiNova"), true);
    for (const char *nome : {"MiFecharDeclaracao", "MiResumo", "MiVerificarPendencias", "MiPesquisar"})
        Habilita(QString::fromLatin1(nome), declaracaoAberta_);
    if (declaracaoAberta_ && declaracao_) {
        const TContribuinte &declarante = *declaracao_->GetContribuinte();
        const QString titulo = TituloPrograma(declarante.GetNiFormatado() + QStringLiteral(" - ") + declarante.Nome().Nome());
        setWindowTitle(titulo);
        lbAnoRet_->setText(QStringLiteral("Ano-calendário: ") + declaracao_->GetAnoCalendario());
        Mostra(QStringLiteral("ActAltera"), declarante.Tipo() == TipoNiCnpj);
        // A calendar year before the base year has no income statements.
        const bool anterior = declaracao_->GetAnoCalendario() < declaracao_->GetAnoBase();
        if (declaracaoFrame_->ComprovanteHabilitado() == anterior)
            declaracaoFrame_->HabilitaComprovante(!anterior);
        Habilita(QStringLiteral("MiSincronizar"), !anterior);
        Mostra(QStringLiteral("MiSincronizar"), false);
    } else {
        setWindowTitle(TituloPrograma(QString()));
        lbAnoRet_->clear();
        Mostra(QStringLiteral("ActAltera"), true);
    }
    // The income statement's entries follow its page.
    const bool comprovante = declaracaoFrame_ && declaracaoFrame_->ComprovanteHabilitado();
    for (QMenu *menu : findChildren<QMenu *>(QStringLiteral("miCompRend")))
        menu->menuAction()->setVisible(comprovante);
    Habilita(QStringLiteral("actImpCompRendTodos"), comprovante);
    Habilita(QStringLiteral("actImpCompRendUmBenef"), comprovante);
    Mostra(QStringLiteral("MiSincronizar"), comprovante);
    if (arvore_ && arvore_->Mostra(TTqmtTree::mostraComprovante) != comprovante)
        arvore_->SetMostra(TTqmtTree::mostraComprovante, comprovante);
}

// --- commands -----------------------------------------------------------------------------------------

void TZorv2014::MiNovaClick()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoNovaDeclaracao")) && FecharDeclaracao()
            && ExecutaNovaDeclaracao(*DeclaracaoAtual(), *ColecaoDeclaracoes(), this)) {
            AbrirDeclaracao();
        }
        FechaAguarde();
        atualizaMenus();
    });
}

void TZorv2014::MiAbrirClick()
{
    HabilitaMenus(false);
    barra_->setEnabled(false);
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoAbreDeclaracao")) && FecharDeclaracao()
            && ExecutaAbreDeclaracao(*DeclaracaoAtual(), *ColecaoDeclaracoes(), QStringLiteral("Abrir declaração"), this)) {
            AbrirDeclaracao();
        }
        FechaAguarde();
    });
    barra_->setEnabled(true);
    HabilitaMenus(true);
    atualizaMenus();
}

void TZorv2014::MiImportarClick()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoAssistImportacao2010")) && FecharDeclaracao())
            ImportaDeclaracao(*ColecaoDeclaracoes(), this);
        atualizaMenus();
    });
}

namespace {
bool TemImpressora();
void AvisaImpressoraIndisponivel();
} // namespace

void TZorv2014::MiImportarAnosAnterioresExecute()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoAssistImportacao")) && FecharDeclaracao()) {
            QString arquivo;
            bool relatorio = false;
            int quantidade = 0;
            ExecutaAssistImportacao(arquivo, ColecaoDeclaracoes(), relatorio, quantidade, this);
            // The import of earlier years writes no report of its own: the
            // printer is only checked as for one, with the same messages as
            // the import of declaration files.
            if (relatorio) {
                if (!TemImpressora())
                    CaixaMensagem(TErro::FormataMensagem(104, QString()), TErro::Informacao);
                else
                    AvisaImpressoraIndisponivel();
            }
            ColecaoDeclaracoes()->Atualizar();
        }
        atualizaMenus();
    });
}

bool TZorv2014::DeixaCampo()
{
    // Asked now, through its exit check, whether the cursor may leave it for
    // the window, where it stands: the focus does not move, so the field is
    // neither left nor entered again by the question. A refused value keeps
    // the cursor (its message told once) and the command does not run.
    // Nothing waits for the event loop, so no key typed after the command's
    // overtakes the check.
    // The window's own field, also while another window (the pending
    // errors' just closed, a box) has the keyboard or none has it yet: the
    // window manager gives the window back in its own time, and a way off
    // taken meanwhile (Alt+F4, "Sim") must still store what the field shows.
    const auto doCampo = [this] {
        QWidget *w = QApplication::focusWidget();
        return w && w->window() == this ? w : focusWidget();
    };
    QPointer<QWidget> campo = doCampo();
    // Only a field of the declaration's pages has an exit check: the tree,
    // the tool bar or the window itself keep the cursor (the tree's arrow
    // keys go on working after a page was left by them), and what a command
    // noted before is kept for its end.
    if (!campo || campo == this || campo->window() != this || !frDeclaracao_->isAncestorOf(campo))
        return true;
    // Asked from within the field's own exit check (a page's step that
    // stores its record): that check is the one deciding.
    if (FocusGuard::instance().busy())
        return true;
    const bool pode = FocusGuard::instance().askInPlace(campo, this);
    // A check that sent the cursor on itself (a record refused, the cursor on
    // the field to mend) holds the command as one that kept it in the field.
    // A grid's editor closed into its grid keeps it where it was. A field its
    // own step locked (a process stored greys its court) could not keep the
    // cursor, which Qt handed on by itself: no one was sent anywhere, and
    // the command goes on.
    QWidget *agora = doCampo();
    return !campo || (pode && agora && (agora == campo || agora->isAncestorOf(campo) || !campo->isEnabled()));
}

void TZorv2014::MiFecharDeclaracaoClick()
{
    // A value the field refuses keeps the declaration open with the cursor on it.
    if (DeixaCampo())
        FecharDeclaracao();
}

void TZorv2014::MiExcluirClick()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoExcluiDeclaracao"))) {
            if (FecharDeclaracao())
                ExecutaExcluiDeclaracao(*ColecaoDeclaracoes(), this);
            ColecaoDeclaracoes()->Atualizar();
            atualizaMenus();
        }
    });
}

void TZorv2014::MiGravarCopiaClick()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FormAssistCopSeg")) && FecharDeclaracao()) {
            FecharColecoes();
            TFormAssistCopSeg assistente(this);
            assistente.exec();
        }
        ColecaoDeclaracoes()->Atualizar();
        atualizaMenus();
    });
}

void TZorv2014::MiRestaurarCopiaClick()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FormAssistRestCopSeg")) && FecharDeclaracao()) {
            FecharColecoes();
            Protegido([this] {
                TFormAssistRestCopSeg assistente(this);
                assistente.exec();
            });
            FalhaBancoComum = false;
            FalhaBancoDeclaracao = false;
        }
        ColecaoDeclaracoes()->Atualizar();
        atualizaMenus();
    });
}

void TZorv2014::MiReparaBancodeDadosClick()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoRepararBanco")) && FecharDeclaracao())
            ExecutaRepararBanco(*ColecaoDeclaracoes(), this);
        atualizaMenus();
    });
}

void TZorv2014::MiCalculadoraClick()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoCalcula")))
            ExibeCalculadora(this);
    });
}

void TZorv2014::Ouehdenovo1Click()
{
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoNovidade")))
            ExibeNovidades(this);
    });
}

void TZorv2014::MiSobreClick()
{
    // A value the field refuses keeps the cursor, as for every command.
    Comando([this] { ExibeSobre(Versao(), this); });
}

void TZorv2014::MiConteudoClick()
{
    const QString manual = AppPaths::findNoCase(DiretorioPrograma(), QStringLiteral("Zorv2014.pdf"));
    if (!QFile::exists(manual)) {
        MessageService::instance().show(QStringLiteral("Não foi encontrado o arquivo Zorv2014.pdf"), QStringLiteral("Ajuda"),
                                        MessageService::IconError);
        return;
    }
    if (!Desktop::instance().openPath(manual))
        MessageService::instance().show(QStringLiteral("Não foi encontrado nenhum leitor de PDF instalado"),
                                        QStringLiteral("Ajuda"), MessageService::IconError);
}

void TZorv2014::MiManualClick()
{
    // The filling-in instructions and the keyboard's use are chapters of the manual.
    if (DeixaCampo())
        MiConteudoClick();
}

void TZorv2014::AbreEnderecoInternet(const QString &acao)
{
    const QString endereco = EnderecoInternet(acao);
    if (!endereco.isEmpty())
        Desktop::instance().openUrl(endereco);
}

// --- print ------------------------------------------------------------------------------------------

QString TituloImpressao(int tipo)
{
    static const char *const titulos[] = {"Declaração completa",           "Recibo de entrega",
                                          "Comprovante de rendimento",     "",
                                          "Lista de beneficiários",        "Totais por código - Analítico",
                                          "Totais por código - Sintético", "Total mensal por código",
                                          "Gerencial",                     "Resumo da declaração"};
    return tipo >= 1 && tipo <= 10 ? QString::fromUtf8(titulos[tipo - 1]) : QString();
}

namespace {

// Printing needs a printer: the PDF printer counts, so this fails only
// where even that is missing.
bool TemImpressora()
{
    const Printers &impressoras = Printers::instance();
    return !impressoras.installedPrinters().isEmpty() && !impressoras.defaultPrinter().isEmpty();
}

// Whether the declaration file holds anything the declaration reports print:
// items, payments abroad, funds, clubs or processes, health-plan operators or
// accumulated-income items. Without a connection, the summary's count.
bool DeclaracaoTemDados(TZorv &trabalho)
{
    fb::Database *banco = TColecao::BancoDeclaracao();
    // A connection left from a declaration closed since is not this one's.
    if (!banco || trabalho.Arquivo().isEmpty())
        return !trabalho.GetResumoDeclaracao()->TotalBeneficiarios.EhZero();
    fb::Transaction t(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                              QStringLiteral("read")});
    for (const char *sql : {"select first 1 1 from ZORV_ITENS", "select first 1 1 from TB_REMESSA",
                            "select first 1 1 from FONTES where FONTE_DK > 1", "select first 1 1 from TB_PS_OPERADORA",
                            "select first 1 1 from RRA_ITEM where IN_TIPO_RRA in ('1', '2')"}) {
        fb::Statement q(banco, &t);
        q.setRawSql(QString::fromLatin1(sql));
        q.open();
        if (!q.eof())
            return true;
    }
    return false;
}

void AvisaImpressoraIndisponivel()
{
    const Printers &impressoras = Printers::instance();
    if (!impressoras.isAvailable(impressoras.defaultPrinter()))
        CaixaMensagem(TErro::FormataMensagem(301, QString()), TErro::Aviso);
}

} // namespace

void TZorv2014::ImprimeRecibos(const QStringList &lista, bool umArquivo, const QString &arquivo)
{
    if (!TemImpressora()) {
        CaixaMensagem(TErro::FormataMensagem(104, QString()), TErro::Informacao);
        return;
    }
    AvisaImpressoraIndisponivel();
    ImprimeRecibo(lista, umArquivo, arquivo);
}

void TZorv2014::MiTransmitirviaInternetClick()
{
    if (!DeixaCampo() || !PodeAbrirForm(QStringLiteral("FoAssistTransmissao")) || !FecharDeclaracao())
        return;
    ExecutaAssistTransmissao(this, [this](const QStringList &recebidos) {
        // The receipts go through the report wizard, where the user picks the
        // transmitted files; without it, those just received are printed.
        if (AssistRelatorios) {
            ImprimeTipo(2);
            return;
        }
        ImprimeRecibos(recebidos, false, QString());
        for (const char *nome : {"Recibo.ini", "Declar.txt"})
            QFile::remove(AppPaths::findNoCase(AppPaths::dataDir(), QString::fromLatin1(nome)));
    });
    atualizaMenus();
}

void TZorv2014::MiImprimirExecute()
{
    pmImpressao_->popup(mapToGlobal(QPoint(157, 55)));
}

void TZorv2014::ImprimeTipo(int tipo)
{
    TipoImpressao = tipo;
    MiImprimirClick();
}

void TZorv2014::MiImprimirClick()
{
    if (ignorarComando_) {
        setFocus();
        ignorarComando_ = false;
        return;
    }
    Comando([this] {
        QStringList nomes;
        TErros errosTrabalho(false);
        TZorv trabalho;
        trabalho.SetErros(&errosTrabalho);
        if (declaracaoAberta_ && declaracao_) {
            declaracao_->CopiaPara(trabalho);
            // The reports read the open declaration's own file.
            trabalho.SetArquivo(declaracao_->Arquivo());
        }
        if (!TemImpressora()) {
            CaixaMensagem(TErro::FormataMensagem(104, QString()), TErro::Informacao);
            return;
        }
        // A refused form ends the command as every other command does.
        if (!PodeAbrirForm(QStringLiteral("FoAssistRelatorios")) || !AssistRelatorios)
            return;
        AvisaImpressoraIndisponivel();
        QString beneficiario;
        const int resultado = AssistRelatorios(nomes, trabalho, *ColecaoDeclaracoes(), TituloImpressao(TipoImpressao), beneficiario);
        if (resultado == 0)
            return;
        const int tipo = TipoImpressao;
        const bool semVerificacao = tipo == 1 || tipo == 2 || tipo == 6 || tipo == 7 || tipo == 10;
        bool vazio = false;
        if (tipo == 9)
            vazio = ColecaoDeclaracoes()->Vazia();
        else if (!semVerificacao)
            vazio = TemDadosImpressao ? !TemDadosImpressao(trabalho) : !DeclaracaoTemDados(trabalho);
        if (vazio) {
            CaixaMensagem(QStringLiteral("Não existem dados a serem impressos."), TErro::Aviso);
            return;
        }
        const TExecutaImpressao *executa = Despacho.Slot(resultado);
        if (!executa)
            return;
        if (Despacho.fechaDeclaracao[size_t(resultado)] && !trabalho.GetContribuinte()->GetNi().isEmpty())
            FecharDeclaracao();
        (*executa)(TPedidoImpressao{trabalho, *ColecaoDeclaracoes(), nomes, beneficiario});
        if (resultado == 12)
            QFile::remove(AppPaths::findNoCase(AppPaths::dataDir(), QStringLiteral("Recibo.ini")));
    });
}

void TZorv2014::MiConfigurarImpressoraClick()
{
    Comando([this] {
        if (!TemImpressora()) {
            CaixaMensagem(TErro::FormataMensagem(105, QString()), TErro::Informacao);
            return;
        }
        TFoConfiguraImpressora dialogo(this);
        dialogo.exec();
    });
}

// --- tools --------------------------------------------------------------------------------------------

void TZorv2014::MiPesquisarTodosClick()
{
    PesquisarTipo(3);
}

void TZorv2014::PesquisarTipo(int tipo)
{
    tipoPesquisa_ = tipo;
    Comando([this] {
        if (PodeAbrirForm(QStringLiteral("FoPesquisar")) && declaracaoAberta_)
            ExibePesquisar(
                DeclaracaoAtual(), tipoPesquisa_,
                [this](const QString &chave1, const QString &chave2, quint8 codigo) { Posicionar(chave1, chave2, codigo); },
                this);
    });
}

void TZorv2014::MiResumoClick()
{
    if (!declaracaoAberta_)
        return;
    int resultado = 0;
    Comando([&] {
        if (PodeAbrirForm(QStringLiteral("FoCalculaResumo")))
            resultado = ExecutaCalculaResumo(declaracao_.get(), this);
    });
    if (resultado == 1)
        Protegido([this] { declaracaoFrame_->MudaPagina(declaracaoFrame_->TsResumo()); });
}

void TZorv2014::ActAlteraExecute()
{
    Comando([this] { AlteraMatriz(); });
}

void TZorv2014::AlteraMatriz()
{
    if (!PodeAbrirForm(QStringLiteral("FoAssistAlteracao")) || !FecharDeclaracao())
        return;
    TZorv *d = DeclaracaoAtual();
    bool reabre = false;
    QString novoNumero;
    {
        TFoAssistAlteracao assistente(this, ColecaoDeclaracoes(), d);
        assistente.exec();
        reabre = assistente.Alterada();
        novoNumero = assistente.NovoNumero();
    }
    const QString ano = d->GetAnoCalendario();
    TColecao::FechaBancoDeclaracao();
    FecharColecoes();
    ColecaoDeclaracoes();
    // The altered declaration opens again under its new number.
    if (reabre && !FalhaBancoComum) {
        TZorv *aberta = DeclaracaoAtual();
        aberta->GetContribuinte()->SetNi(novoNumero);
        aberta->SetAnoCalendario(ano);
        if (ColecaoDeclaracoes()->AbrirDeclaracao(*aberta))
            AbrirDeclaracao();
    }
    atualizaMenus();
}

void TZorv2014::MiSincronizarClick()
{
    declaracaoFrame_->MarcaSincronizacao(false);
}

void TZorv2014::actHabilitarAnalisadorExecute()
{
    const bool ligado = Acao(QStringLiteral("actHabilitarAnalisador"))->isChecked();
    menuAnalisador_->menuAction()->setVisible(ligado);
    Mostra(QStringLiteral("actAnalisarGravar"), ligado);
    TArquivoIni::GravaValor(QStringLiteral("Analisador"), QStringLiteral("exibe"), ligado ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- exit -----------------------------------------------------------------------------------------------

bool TZorv2014::FormCloseQuery()
{
    if (Ocupado)
        return false;
    // Left as by every other way off the page, before the question: the
    // field's check and the page's store, so that a refused value keeps the
    // program open with the cursor on it and its message told once, and a
    // sound one is stored as "Fechar" stores it.
    if (!PodeDeixarDeclaracao())
        return false;
    bool pode = false;
    Ocupado = true;
    Protegido([&] {
        if (MessageService::instance().show(QStringLiteral("Confirma sair do programa?"), QStringLiteral("Sair do programa"),
                                            MessageService::IconQuestion | MessageService::YesNo)
            == MessageService::Yes)
            pode = FecharDeclaracao();
    });
    Ocupado = false;
    return pode;
}

namespace {
const QString kJanelaMaximizada = QStringLiteral("JanelaMaximizada");
}

void TZorv2014::GravaEstadoJanela() const
{
    // Kept beside the program's other per-user values; a file that cannot be
    // written only loses the state.
    TRegistro::GravaValor(TRegistro::ChavePrograma(), kJanelaMaximizada,
                          isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TZorv2014::MostraComoDeixada()
{
    if (TRegistro::LeValor(TRegistro::ChavePrograma(), kJanelaMaximizada, QStringLiteral("0")) == QLatin1String("1"))
        showMaximized();
    else
        show();
}

void TZorv2014::FormClose()
{
    if (isVisible())
        GravaEstadoJanela();
    if (FalhaBancoDeclaracao)
        return;
    WaitCursor espera;
    FecharCalculadora();
    const bool vazia = FalhaBancoComum || ColecaoDeclaracoes()->Vazia();
    FecharColecoes();
    // The automatic backup at exit, once the collections let go of the files.
    if (!vazia && !FalhaBancoComum && Acao(QStringLiteral("MiCopiaAuto"))->isChecked())
        ExecutaCopiaAutomatica(this);
}

void TZorv2014::Encerra()
{
    if (fechando_)
        return;
    // Modal dialogs first, innermost first: their loops end as if cancelled.
    for (int volta = 0; volta < 32; ++volta) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        if (auto *dialogo = qobject_cast<QDialog *>(modal))
            dialogo->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
    fechando_ = true;
    // The field and the page are left as by "Fechar" (the page's check asks
    // the field): a sound value is stored, a refused one is not, and the
    // window goes all the same.
    Protegido([this] { FecharDeclaracao(); });
    // A field that kept its refused value is let go without being asked
    // again (its message was told once): the window goes all the same.
    if (QWidget *campo = QApplication::focusWidget(); campo && frDeclaracao_->isAncestorOf(campo))
        campo->clearFocus();
    Protegido([this] { FormClose(); });
    close();
}

void TZorv2014::closeEvent(QCloseEvent *evento)
{
    if (fechando_) {
        evento->accept();
        return;
    }
    // A pending-error check still running stops first; the window goes when it has.
    if (TFoPendencias *pendencias = FoPendencias(); pendencias && !pendencias->FormCloseQuery()) {
        evento->ignore();
        return;
    }
    LiberaPendencias();
    if (!FormCloseQuery()) {
        evento->ignore();
        return;
    }
    fechando_ = true;
    Protegido([this] { FormClose(); });
    evento->accept();
}

// --- Alt-key shortcuts ----------------------------------------------------------------

bool TZorv2014::eventFilter(QObject *objeto, QEvent *evento)
{
    // A window made smaller or larger keeps the tree's share of it, unless
    // the clerk chose the tree's width.
    if (objeto == splDivisor_ && evento->type() == QEvent::Resize && larguraArvore_ == 0)
        AjustaLarguraArvore();
    // Tab and Shift+Tab go on past the year panel, whichever walk of the
    // Tab order brought them there (the window's, a grid's own way out).
    if (objeto == panel1_ && evento->type() == QEvent::FocusIn) {
        const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
        if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason)
            QMainWindow::focusNextPrevChild(razao == Qt::TabFocusReason);
    }
    if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(objeto, evento);
    auto *widget = qobject_cast<QWidget *>(objeto);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (evento->type() == QEvent::KeyPress) {
        // F6 and Shift+F6 go between the two panes, the tree and the page,
        // as in every desktop program with a side pane: nothing else takes
        // the cursor into the tree without the mouse.
        if (tecla->key() == Qt::Key_F6 && (tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
            bool feito = false;
            Protegido([&] { feito = AlternaArvore(); });
            if (feito)
                return true;
        }
        // The press of a key consumed at its shortcut stage never reaches the control.
        if (teclaConsumida_ != 0 && tecla->key() == teclaConsumida_) {
            teclaConsumida_ = 0;
            return true;
        }
        // An Alt letter or digit no menu took is a command key, never text:
        // it must not land in the focused field (nor search the tree).
        if (Acelerador::TeclaDeComando(tecla))
            return true;
        return QMainWindow::eventFilter(objeto, evento);
    }
    teclaConsumida_ = 0;
    // Ctrl plus a letter of the command table is the command's, also in an
    // edit that would keep it for the desktop's line-editing keys (Ctrl+E,
    // end of line): the caret stands in a field most of the time. The
    // editing keys every desktop shares (select all, copy, paste, cut,
    // undo) stay the field's.
    const bool edicao = tecla->matches(QKeySequence::SelectAll) || tecla->matches(QKeySequence::Copy) ||
                        tecla->matches(QKeySequence::Paste) || tecla->matches(QKeySequence::Cut) ||
                        tecla->matches(QKeySequence::Undo) || tecla->matches(QKeySequence::Redo);
    if (!edicao && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && tecla->key() >= Qt::Key_A &&
        tecla->key() <= Qt::Key_Z) {
        const QKeySequence sequencia(Qt::ControlModifier | Qt::Key(tecla->key()));
        for (QAction *acao : std::as_const(acoes_))
            if (acao->shortcut() == sequencia && acao->isEnabled()) {
                evento->ignore();
                return true;
            }
    }
    if (!(tecla->modifiers() & Qt::AltModifier))
        return QMainWindow::eventFilter(objeto, evento);
    bool passa = true;
    const bool repetida = tecla->timestamp() != 0 && teclaAlt_.quando == tecla->timestamp()
                          && teclaAlt_.tecla == tecla->key() && teclaAlt_.modificadores == tecla->modifiers();
    if (repetida) {
        // The same press asked again: answered already, nothing runs twice.
        if (teclaAlt_.passa)
            return QMainWindow::eventFilter(objeto, evento);
        evento->accept();
        teclaConsumida_ = tecla->key();
        return true;
    }
    Protegido([&] { passa = FormKeyDown(tecla->key(), tecla->modifiers()); });
    teclaAlt_ = {tecla->key(), tecla->modifiers(), tecla->timestamp(), passa};
    if (passa)
        return QMainWindow::eventFilter(objeto, evento);
    // Consumed: no menu or shortcut takes it, and its press is dropped. The
    // underlined letter of a page's tab still brings that page forward (the
    // summary's Alt+R from the payments abroad or the health plan), as it
    // does from every other page.
    // A key the field refused does neither.
    if (declaracaoFrame_ && declaracaoAberta_ && !altRecusada_
        && !(tecla->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        Protegido([&] { declaracaoFrame_->AcionaAba(tecla->key()); });
    evento->accept();
    teclaConsumida_ = tecla->key();
    return true;
}

bool TZorv2014::LetraDeMenu(int tecla) const
{
    if (tecla < Qt::Key_A || tecla > Qt::Key_Z)
        return false;
    for (QAction *menu : menuBar()->actions()) {
        if (!menu->isVisible() || !menu->isEnabled())
            continue;
        const QKeySequence letra = QKeySequence::mnemonic(menu->text());
        if (!letra.isEmpty() && letra[0].key() == Qt::Key(tecla))
            return true;
    }
    return false;
}

namespace {
// The field of the page shown that an Alt letter gives the cursor to: the
// buddy of a label underlining it, or a check box or radio button of its own.
QWidget *AlvoDaLetra(QWidget *pagina, int tecla)
{
    if (!pagina || !((tecla >= Qt::Key_A && tecla <= Qt::Key_Z) || (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)))
        return nullptr;
    const QKeySequence atalho(QKeyCombination(Qt::AltModifier, Qt::Key(tecla)));
    const auto pronto = [](const QWidget *w) { return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; };
    for (QLabel *rotulo : pagina->findChildren<QLabel *>())
        if (rotulo->isVisible() && pronto(rotulo->buddy()) && QKeySequence::mnemonic(rotulo->text()) == atalho)
            return rotulo->buddy();
    for (QAbstractButton *botao : pagina->findChildren<QAbstractButton *>())
        if (botao->isCheckable() && pronto(botao) && QKeySequence::mnemonic(botao->text()) == atalho)
            return botao;
    return nullptr;
}
} // namespace

namespace {
// The cursor already stands on a field of `pagina`. A page just shown gives
// the keyboard to its first tab stop, which may be a button of its record
// bars: that is no place its node puts the cursor, and what the clerk types
// next belongs to the page's first field.
bool NumCampo(const QWidget *pagina)
{
    QWidget *foco = QApplication::focusWidget();
    return foco && pagina->isAncestorOf(foco) && !qobject_cast<TZorvButton *>(foco);
}
} // namespace

bool TZorv2014::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    altRecusada_ = false;
    const bool alt = modificadores & Qt::AltModifier;
    const bool teclado = modificadores & Qt::KeypadModifier;
    if (alt && teclado && tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        return false; // Alt with a keypad digit would type a character code
    if (!alt)
        return true;
    switch (tecla) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
        return true; // a modifier alone: the menu bar's own business
    default: break;
    }
    TFrDeclaracao *f = declaracaoFrame_;
    // Without an open declaration there are no pages to act on.
    if (!f || !declaracaoAberta_ || !f->Aberta())
        return true;
    TQuadroPrincipal quadro(f);
    TEstadoPaginas estado;
    estado.fundosLigados = f->FundosHabilitados();
    estado.processosLigados = f->ProcessosHabilitados();
    estado.comprovantePermitido = declaracao_ && declaracao_->GetAnoCalendario() >= declaracao_->GetAnoBase();
    const TPagina destino = PaginaDoAtalho(tecla, estado);
    // The field being typed in is left as by every other way off it, before
    // the key acts: a refused value keeps the cursor where the value is, its
    // message told once, and the key does nothing more. Not asked here:
    // Alt+Backspace, the undo, drops what is being typed, however wrong;
    // Alt+Down and Alt+Up open and close the field's own list and leave the
    // clerk in the field, half-typed value and all; Alt+F4 asks as the close
    // box does; and a letter that takes the cursor to a field of the page
    // (its label's) is decided by the focus guard with that field as the
    // target, as Tab to it would be. A letter a menu shares is asked here:
    // the menu may be the one that takes it.
    const bool naPagina = destino == TPagina::Nenhuma && !LetraDeMenu(tecla)
                          && AlvoDaLetra(f->PgDeclaracao()->currentWidget(), tecla);
    if (tecla != Qt::Key_Backspace && tecla != Qt::Key_Down && tecla != Qt::Key_Up && tecla != Qt::Key_F4 && !naPagina) {
        // The key then acts from the field, which kept the cursor: the panel
        // the cursor is in, the menu that gives the cursor back when closed.
        if (!DeixaCampo()) {
            altRecusada_ = true;
            return false;
        }
    }
    QWidget *ativo = f->ControleAtivo();
    if (destino != TPagina::Nenhuma && quadro.TemPagina(destino) && quadro.PaginaAtiva() != destino) {
        quadro.MostraPagina(destino);
        // The cursor goes into the page shown, where its node in the tree
        // puts it, also when it stood outside the pages (on the window's
        // panel, where the last amount of a grid leaves it): the keys typed
        // next are the page's.
        QWidget *paginaMostrada = quadro.Pagina(destino);
        if (quadro.PaginaAtiva() == destino && paginaMostrada && !NumCampo(paginaMostrada)) {
            if (destino == TPagina::Fundos)
                quadro.Foca(destino, QStringLiteral("DeCnpjFundo"), 0);
            else if (destino == TPagina::Advogado)
                quadro.Foca(destino, QStringLiteral("DeNrProcesso"), 0);
        }
    }
    const TPagina pagina = quadro.PaginaAtiva();
    if (destino != TPagina::Nenhuma && pagina == destino) {
        // The page's first field takes the focus, as the page's node of the
        // tree gives it: what the clerk types next belongs to the page, not
        // to the tree or to a field of the page left behind.
        const int no = destino == TPagina::Informacoes         ? 101
                       : destino == TPagina::BeneficiariosZorv ? 201
                       : destino == TPagina::Fundos            ? 300
                       : destino == TPagina::Advogado          ? 400
                                                               : 0;
        QWidget *quadroPagina = quadro.Quadro(destino);
        if (no != 0 && quadroPagina && !NumCampo(quadroPagina)) {
            f->MostraFicha(no);
            arvore_->SelecionaNo(no);
            ativo = f->ControleAtivo();
        }
    }
    // The fund block: the focus in the fund's or process's identification.
    QWidget *frame = quadro.Quadro(pagina);
    QWidget *identificacao = frame ? frame->findChild<QWidget *>(QStringLiteral("grpFCProcesso")) : nullptr;
    const bool blocoFundo = identificacao && ativo && identificacao->isAncestorOf(ativo);
    auto *comprovante = qobject_cast<TFrComprovante *>(frame);
    QWidget *naturezaPJ = comprovante ? comprovante->findChild<QWidget *>(QStringLiteral("NaturezaPJ")) : nullptr;
    const bool naturezaVisivel = naturezaPJ && naturezaPJ->isEnabled();
    // The health plan's "+" buttons take no focus: Alt+Insert (or the
    // keypad's plus) presses the one of the panel the cursor is in.
    if (auto *plano = qobject_cast<TfrmPlanoSaude *>(frame);
        plano && (tecla == Qt::Key_Insert || (teclado && tecla == Qt::Key_Plus))) {
        plano->IncluiNoPainelAtivo();
        return false;
    }
    // On the payments abroad the beneficiary's "+" takes no focus either:
    // Alt+Insert (or the keypad's plus) presses it, also from the payments
    // grid, whose row being typed is written first as the button writes it.
    // The accumulated income's "+" as well, as on every other page of
    // records: a clerk who types a new item after Alt+Insert would otherwise
    // type it over the item shown.
    const bool rra = pagina == TPagina::RraDeclarante || pagina == TPagina::RraJustica;
    // On the pages whose panels each have their own bar (the health plan,
    // the payments abroad, the accumulated income) Alt+Backspace presses the
    // undo of the panel the cursor is in, as the other pages' undo; it never
    // reaches the field as a Backspace.
    if (tecla == Qt::Key_Backspace && (qobject_cast<TfrmPlanoSaude *>(frame) || pagina == TPagina::Remessa || rra)) {
        if (TZorvButton *desfaz = DesfazerDoPainel(frame, ativo); desfaz && desfaz->isEnabled() && desfaz->isVisible())
            desfaz->Click();
        return false;
    }
    if ((pagina == TPagina::Remessa || rra) && (tecla == Qt::Key_Insert || (teclado && tecla == Qt::Key_Plus))) {
        auto *mais = frame ? frame->findChild<TZorvButton *>(rra ? QStringLiteral("btnIncluiBeneficiario")
                                                                 : QStringLiteral("btnBbAdd"))
                           : nullptr;
        if (mais && mais->isEnabled() && mais->isVisible())
            mais->Click();
        return false;
    }
    const TRespostaAlt resposta = RespostaAlt(pagina, tecla, teclado, blocoFundo, naturezaVisivel);
    // The pages that keep their Alt keys to themselves do not keep the menu
    // bar's letters: Alt+D opens "Declaração" from the payments abroad or the
    // health plan as from every other page, or the menus are out of the
    // keyboard's reach there.
    if (!resposta.passa && resposta.botao.isEmpty() && !resposta.naturezaPJ && LetraDeMenu(tecla))
        return true;
    if (comprovante) {
        if (resposta.naturezaPJ)
            comprovante->findChild<QStackedWidget *>(QStringLiteral("PageControl1"))->setCurrentWidget(naturezaPJ);
        static const QHash<QString, void (TFrComprovante::*)(QObject *)> botoes = {
            {QStringLiteral("BbPrior"), &TFrComprovante::BbPriorClick},
            {QStringLiteral("BbNext"), &TFrComprovante::BbNextClick},
            {QStringLiteral("BbFirst"), &TFrComprovante::BbFirstClick},
            {QStringLiteral("BbLast"), &TFrComprovante::BbLastClick},
            {QStringLiteral("BbCancel"), &TFrComprovante::BbCancelClick}};
        auto *w = comprovante->findChild<QWidget *>(resposta.botao);
        if (!resposta.botao.isEmpty() && w && w->isEnabled() && botoes.contains(resposta.botao))
            (comprovante->*botoes.value(resposta.botao))(nullptr);
        return resposta.passa;
    }
    auto *b = qobject_cast<TFrBeneficiarios *>(frame);
    if (!resposta.botao.isEmpty() && b) {
        static const QHash<QString, void (TFrBeneficiarios::*)(QObject *)> cliques = {
            {QStringLiteral("BbPrior"), &TFrBeneficiarios::BbPriorClick},
            {QStringLiteral("BbNext"), &TFrBeneficiarios::BbNextClick},
            {QStringLiteral("BbFirst"), &TFrBeneficiarios::BbFirstClick},
            {QStringLiteral("BbLast"), &TFrBeneficiarios::BbLastClick},
            {QStringLiteral("BbAdd"), &TFrBeneficiarios::BbAddClick},
            {QStringLiteral("BbDelete"), &TFrBeneficiarios::BbDeleteClick},
            {QStringLiteral("BbDesfazer"), &TFrBeneficiarios::BbDesfazerClick},
            {QStringLiteral("BbAddFundo"), &TFrBeneficiarios::BbAddFundoClick},
            {QStringLiteral("BbDeleteFundo"), &TFrBeneficiarios::BbDeleteFundoClick},
            {QStringLiteral("BbDesfazerFundo"), &TFrBeneficiarios::BbDesfazerFundoClick}};
        // A disabled button does nothing; the key follows the table all the same.
        auto *w = b->findChild<QWidget *>(resposta.botao);
        if (w && w->isEnabled() && cliques.contains(resposta.botao))
            (b->*cliques.value(resposta.botao))(nullptr);
        // A record key pressed from the tree stops there: passed on, Home,
        // End or an arrow would also move the tree's node and open another
        // page under the clerk's record.
        if (!resposta.botao.isEmpty() && QApplication::focusWidget() == arvore_->tArvore())
            return false;
    }
    return resposta.passa;
}

// --- positioning -------------------------------------------------------------------------

void TZorv2014::Posicionar(const QString &chave1, const QString &chave2, quint8 codigo, int periodo)
{
    if (!declaracaoAberta_ || !declaracaoFrame_->Aberta())
        return;
    TQuadroPrincipal quadro(declaracaoFrame_);
    ExecutaPosicionar(quadro, chave1, chave2, codigo, periodo);
}
