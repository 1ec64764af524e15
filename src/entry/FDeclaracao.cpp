#include "entry/FDeclaracao.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

#include "entry/FBeneficiariosZorv.h"
#include "entry/FComprovante.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FPesquisarRra.h"
#include "entry/FPlanoSaude.h"
#include "entry/FRemessa.h"
#include "entry/FValoresRemessa.h"
#include "entry/FRra.h"
#include "database/qmtRemessaControlador.h"
#include "entry/FResumo.h"
#include "entry/LeituraConsulta.h"
#include "database/IBColecao.h"
#include "platform/fb/FbStatement.h"
#include "ui/FormMessageZorv.h"
#include "entry/RoteadorFoco.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvCustomGrid.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui_FComprovante.h"
#include "ui_FInformacoesZorv.h"

qint32 FichaAtual = 0;

namespace {

// The button tabs of the pages a clerk moves between by hand. On a page that
// has no tab of its own (the court's, the health plan's, ...) no tab is drawn
// as the current one: the bar shows where the clerk is, or nothing.
class TAbasDeclaracao : public QTabBar {
public:
    using QTabBar::QTabBar;
    void SetSemAtual(bool valor)
    {
        if (semAtual_ == valor)
            return;
        semAtual_ = valor;
        update();
    }
    bool SemAtual() const { return semAtual_; }

protected:
    void initStyleOption(QStyleOptionTab *opcao, int indice) const override
    {
        QTabBar::initStyleOption(opcao, indice);
        if (semAtual_) {
            opcao->state &= ~QStyle::State_Selected;
            opcao->selectedPosition = QStyleOptionTab::NotAdjacent;
        }
    }

private:
    bool semAtual_ = false;
};

// What the scroll area of the pages scrolls: the page shown and nothing
// else. Its least size is the page's own, with the height of its wrapped texts
// taken at the width the view gives the page (a layout's minimum takes them
// at their narrowest, which would make a page that fits scroll all the same).
// That width comes from the view alone, never from this widget's own width:
// the scroll area sets that width from this answer, and an answer that
// followed it would turn the scroll bar on and off without end (a wrapped
// text one line taller at the narrower width).
class TConteudoPaginas : public QWidget {
public:
    TConteudoPaginas(QStackedWidget *paginas, QScrollArea *area) : QWidget(area), paginas_(paginas), area_(area)
    {
        setObjectName(QStringLiteral("ConteudoPaginas"));
        paginas->setParent(this);
    }
    QSize minimumSizeHint() const override
    {
        QWidget *pagina = paginas_->currentWidget();
        if (!pagina)
            return QSize(0, 0);
        QSize minimo = pagina->minimumSizeHint().expandedTo(pagina->minimumSize());
        if (!pagina->hasHeightForWidth())
            return minimo;
        // The whole view when the page then fits its height; else the view
        // less the vertical scroll bar the page will have.
        const QSize vista = area_->maximumViewportSize();
        const int alturaVista =
            vista.height() - (minimo.width() > vista.width() ? area_->horizontalScrollBar()->sizeHint().height() : 0);
        int altura = pagina->heightForWidth(qMax(vista.width(), minimo.width()));
        if (altura > alturaVista)
            altura = pagina->heightForWidth(
                qMax(vista.width() - area_->verticalScrollBar()->sizeHint().width(), minimo.width()));
        if (altura > 0)
            minimo.setHeight(qMax(altura, pagina->minimumHeight()));
        return minimo;
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override { paginas_->setGeometry(rect()); }
    // A page shown or changed: the scroll area takes its new least size.
    bool event(QEvent *evento) override
    {
        if (evento->type() == QEvent::LayoutRequest) {
            updateGeometry();
            QEvent pedido(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(area_, &pedido);
        }
        return QWidget::event(evento);
    }

private:
    QStackedWidget *paginas_;
    QScrollArea *area_;
};

// The house colours of the entry screens, in one place: backgrounds, field
// panels and their borders, labels, group headings and the screen title. An
// editor laid over a grid cell has the cell's height: it takes no border or
// padding of a field, which would cut the foot of its text (a comma would
// read as a point).
const char *const kEstiloTelas = R"(
TFrDeclaracao, TFrDeclaracao QStackedWidget, TFrDeclaracao QStackedWidget > QWidget { background: #F2F2F2; }
TFrDeclaracao QLabel { color: #525252; font-family: Arial; }
TFrDeclaracao QLineEdit, TFrDeclaracao QComboBox { color: #525252; font-family: Arial; background: white;
    border: 1px solid #B9D0DE; padding: 2px; }
TFrDeclaracao QLineEdit:read-only, TFrDeclaracao QLineEdit:disabled { background: #E1E1E1; }
TFrDeclaracao QLabel[papel="titulo"] { color: #002D52; font-family: Arial; font-size: 11pt; font-weight: bold;
    border-bottom: 2px solid #002D52; padding: 6px 4px; }
TFrDeclaracao QFrame[papel="grupo"] { background: #F2F2F2; border: 1px solid #B9D0DE; }
TFrDeclaracao QFrame[papel="grupo"] QFrame { border: none; }
TFrDeclaracao QLabel[papel="grupo"] { color: #57879F; font-weight: bold; border: none; }
TFrDeclaracao QFrame[papel="indicador"] { background: #DFE8ED; border: 1px solid #B9D0DE; }
TFrDeclaracao QFrame[papel="indicador"] QFrame, TFrDeclaracao QFrame[papel="indicador"] QLabel { background: #DFE8ED; border: none; }
TFrDeclaracao QLabel[papel="simnao"] { color: #57879F; font-weight: bold; }
TFrDeclaracao QRadioButton { color: #525252; background: #DFE8ED; }
TFrDeclaracao QGroupBox { color: #57879F; font-weight: bold; }
TFrDeclaracao QGroupBox QLabel, TFrDeclaracao QGroupBox QLineEdit { font-weight: normal; }
TFrDeclaracao QComboBox:focus { border: 1px solid #336EB1; background: #E4EEF5; }
TFrDeclaracao TCustomGrid QLineEdit, TFrDeclaracao TCustomGrid QComboBox,
TFrDeclaracao TCustomGrid QComboBox:focus { border: none; padding: 0px 2px; }
TFrDeclaracao QScrollArea#RolagemPaginas, TFrDeclaracao QScrollArea#RolagemPaginas > QWidget,
TFrDeclaracao QWidget#ConteudoPaginas { background: #F2F2F2; }
)";

} // namespace

TFrDeclaracao::TFrDeclaracao(QWidget *parent)
    : QFrame(parent), pgDeclaracao_(new QStackedWidget(this)), tsInformacoes_(new QWidget),
      tsResponsavel_(new QWidget), frInformacoesZorv_(new TFrInformacoesZorv), tsBeneficiariosZorv_(new QWidget),
      frBeneficiariosZorv_(new TFrBeneficiarios), tsResumo_(new QWidget),
      frResumo_(new TFrResumo), abas_(new TAbasDeclaracao(this)), tsPlanoSaude_(new QWidget), tsRemessa_(new QWidget), tsRraDeclarante_(new QWidget), tsRraJustica_(new QWidget)
{
    setObjectName(QStringLiteral("FrDeclaracao"));
    pgDeclaracao_->setObjectName(QStringLiteral("PgDeclaracao"));
    tsInformacoes_->setObjectName(QStringLiteral("TsInformacoes"));
    tsResponsavel_->setObjectName(QStringLiteral("tsResponsavel"));
    frInformacoesZorv_->setObjectName(QStringLiteral("FrInformacoesZorv"));
    tsBeneficiariosZorv_->setObjectName(QStringLiteral("TsBeneficiariosZorv"));
    frBeneficiariosZorv_->setObjectName(QStringLiteral("FrBeneficiariosZorv"));
    frBeneficiariosZorv_->DeixaCampo = [this] { return !DeixaCampo || DeixaCampo(); };
    tsResumo_->setObjectName(QStringLiteral("TsResumo"));
    frResumo_->setObjectName(QStringLiteral("FrResumo"));
    tsPlanoSaude_->setObjectName(QStringLiteral("tsPlanoSaude"));
    tsRemessa_->setObjectName(QStringLiteral("tsRemessa"));
    tsRraDeclarante_->setObjectName(QStringLiteral("tsRraDeclarante"));
    tsRraJustica_->setObjectName(QStringLiteral("tsRraJustica"));
    abas_->setObjectName(QStringLiteral("AbasDeclaracao"));
    abas_->addTab(QStringLiteral("&Informações"));
    abas_->addTab(QStringLiteral("&Beneficiários"));
    abas_->addTab(QStringLiteral("&Resumo"));
    abas_->setDrawBase(false);
    abas_->setExpanding(false);
    abas_->setFocusPolicy(Qt::NoFocus);
    connect(abas_, &QTabBar::currentChanged, this, [this](int indice) {
        QWidget *pagina = indice == 2 ? tsResumo_ : (indice == 1 ? tsBeneficiariosZorv_ : tsInformacoes_);
        TRoteadorFoco::Protege([&] { MudaPagina(pagina); });
    });
    auto *layout = new QVBoxLayout(this);
    // The pages without a tab (accumulated income) leave the first tab
    // current: clicking it must still go back to the declarant's page.
    connect(abas_, &QTabBar::tabBarClicked, this, [this](int indice) {
        if (indice == 0 && abas_->currentIndex() == 0 && pgDeclaracao_->currentWidget() != tsInformacoes_)
            TRoteadorFoco::Protege([&] { MudaPagina(tsInformacoes_); });
    });
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(abas_);
    // A page taller or wider than the window scrolls: no layout squeezes a
    // control below its size. Only the page shown counts for the scrolled
    // size, so a short page does not scroll by the height of a long one.
    rolagem_ = new QScrollArea(this);
    rolagem_->setObjectName(QStringLiteral("RolagemPaginas"));
    rolagem_->setFrameShape(QFrame::NoFrame);
    rolagem_->setWidgetResizable(true);
    rolagem_->setFocusPolicy(Qt::NoFocus);
    rolagem_->setWidget(new TConteudoPaginas(pgDeclaracao_, rolagem_));
    layout->addWidget(rolagem_, 1);
    connect(pgDeclaracao_, &QStackedWidget::currentChanged, this, [this] { AjustaRolagem(); });
    // The field that takes the focus is scrolled into view, however it got it.
    // A move refused on the way in (the field left put the focus back while
    // it was arriving) is reported after the field that kept it: only the
    // control that holds the focus now is brought into view.
    rolagemAoFoco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        if (agora && agora == QApplication::focusWidget() && agora->isVisible() && pgDeclaracao_->isAncestorOf(agora))
            MostraControle(agora);
    });
    auto *layoutResumo = new QVBoxLayout(tsResumo_);
    layoutResumo->setContentsMargins(0, 0, 0, 0);
    layoutResumo->addWidget(frResumo_);
    auto *layoutInformacoes = new QVBoxLayout(tsInformacoes_);
    layoutInformacoes->setContentsMargins(0, 0, 0, 0);
    layoutInformacoes->addWidget(frInformacoesZorv_);
    auto *layoutBeneficiarios = new QVBoxLayout(tsBeneficiariosZorv_);
    layoutBeneficiarios->setContentsMargins(0, 0, 0, 0);
    layoutBeneficiarios->addWidget(frBeneficiariosZorv_);
    frBeneficiariosZorv_->SelecionaNoArvore = [this](qint32 codigo) {
        return SelecionaNoArvore ? SelecionaNoArvore(codigo) : QString();
    };
    pgDeclaracao_->addWidget(tsInformacoes_);
    pgDeclaracao_->addWidget(tsResponsavel_);
    pgDeclaracao_->addWidget(tsBeneficiariosZorv_);
    pgDeclaracao_->addWidget(tsResumo_);
    for (QWidget *pagina : {tsPlanoSaude_, tsRemessa_, tsRraDeclarante_, tsRraJustica_}) {
        auto *layoutPagina = new QVBoxLayout(pagina);
        layoutPagina->setContentsMargins(0, 0, 0, 0);
        pgDeclaracao_->addWidget(pagina);
    }
    CriaPaginasAnexos();
    CriaPaginaComprovante();
    AjustaRolagem();
    setStyleSheet(QString::fromLatin1(kEstiloTelas));
    hide();
    setEnabled(false);
}

TFrDeclaracao::~TFrDeclaracao() = default;

void TFrDeclaracao::MostraControle(QWidget *controle)
{
    // A control bigger than the view (a wide grid) shows its top-left corner,
    // where its first column and first row are, rather than its middle.
    const int margem = 8;
    const QSize vista = rolagem_->viewport()->size();
    QRect area(controle->mapTo(rolagem_->widget(), QPoint(0, 0)), controle->size());
    area.setWidth(qMax(1, qMin(area.width(), vista.width() - 2 * margem)));
    area.setHeight(qMax(1, qMin(area.height(), vista.height() - 2 * margem)));
    // Back up to a control of the page's first screenful (a new record's
    // first field after the payments grid, the field a message names), the
    // page shows from its top, heading and record buttons included, not
    // from just above that control.
    QScrollBar *barra = rolagem_->verticalScrollBar();
    if (area.top() - margem < barra->value() && area.bottom() + margem < vista.height())
        barra->setValue(0);
    rolagem_->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + margem,
                            area.height() / 2 + margem);
}

void TFrDeclaracao::AjustaRolagem()
{
    QWidget *atual = pgDeclaracao_->currentWidget();
    for (int i = 0; i < pgDeclaracao_->count(); ++i) {
        QWidget *pagina = pgDeclaracao_->widget(i);
        const auto politica = pagina == atual ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pagina->setSizePolicy(politica, politica);
    }
    pgDeclaracao_->updateGeometry();
    rolagem_->widget()->updateGeometry();
    QEvent pedido(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(rolagem_, &pedido);
    rolagem_->horizontalScrollBar()->setValue(0);
    rolagem_->verticalScrollBar()->setValue(0);
    // The pages hand the focus over while they switch, before the page shown
    // has its size: the control that holds it now (the field it had on that
    // page) is brought into view over the page's new measure, or it would
    // stay below the view, or be cut, with the page at its top.
    if (QWidget *foco = QApplication::focusWidget(); foco && atual && atual->isAncestorOf(foco) && foco->isVisible())
        MostraControle(foco);
    // The bar marks the page's own tab; the pages without one mark none.
    static_cast<TAbasDeclaracao *>(abas_)->SetSemAtual(atual != tsInformacoes_ && atual != tsBeneficiariosZorv_
                                                       && atual != tsResumo_);
}

// The funds' and the court's beneficiaries: the same screen as the
// declarant's, each with the identification of its paying source.
void TFrDeclaracao::CriaPaginasAnexos()
{
    const auto cria = [this](QWidget *&pagina, TFrBeneficiarios *&frame, const char *nomePagina, const char *nomeFrame) {
        pagina = new QWidget;
        pagina->setObjectName(QString::fromLatin1(nomePagina));
        frame = new TFrBeneficiarios;
        frame->setObjectName(QString::fromLatin1(nomeFrame));
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        frame->SelecionaNoArvore = [this](qint32 codigo) {
            return SelecionaNoArvore ? SelecionaNoArvore(codigo) : QString();
        };
        frame->DeixaCampo = [this] { return !DeixaCampo || DeixaCampo(); };
        pgDeclaracao_->addWidget(pagina);
        pagina->setEnabled(false);
    };
    cria(tsFundos_, frBeneficiariosAnexo_, "TsFundos", "FrBeneficiariosAnexo");
    cria(tsAdvogado_, frBeneficiariosAdv_, "TsAdvogado", "FrBeneficiariosAdv");
}

// The income statements: a page of their own, off until the calendar year
// has statements (the main window decides).
void TFrDeclaracao::CriaPaginaComprovante()
{
    tsComprovante_ = new QWidget;
    tsComprovante_->setObjectName(QStringLiteral("TsComprovante"));
    frComprovante_ = new TFrComprovante;
    frComprovante_->setObjectName(QStringLiteral("FrComprovante"));
    auto *layout = new QVBoxLayout(tsComprovante_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frComprovante_);
    pgDeclaracao_->addWidget(tsComprovante_);
    tsComprovante_->setEnabled(false);
}

QWidget *TFrDeclaracao::ControleAtivo() const
{
    // Inside an exit check, where the focus goes.
    if (QWidget *destino = FocusGuard::instance().destination())
        return destino;
    QWidget *janela = window();
    return janela ? janela->focusWidget() : nullptr;
}

void TFrDeclaracao::AssociaZorv(TZorv *zorv)
{
    zorv_ = zorv;
    frInformacoesZorv_->Zorv = zorv;
    frResumo_->Zorv = zorv;
    frBeneficiariosZorv_->Zorv = zorv;
    frBeneficiariosAnexo_->Zorv = zorv;
    frBeneficiariosAdv_->Zorv = zorv;
    frComprovante_->AssociaZorv(zorv);
}

void TFrDeclaracao::AssociaColecao(TColecaoZorv *colecao)
{
    colecao_ = colecao;
    frInformacoesZorv_->Colecao = colecao;
}

void TFrDeclaracao::AbrirDeclaracao(TPosicionar aoPosicionar)
{
    aoPosicionar_ = std::move(aoPosicionar);
    EscondeAbas();
    FichaAtual = 101;
    frInformacoesZorv_->Abrir(this);
    if (!tsComprovante_->isEnabled() && comprovanteHabilitado_) {
        tsComprovante_->setEnabled(true);
        frComprovante_->Inicializa();
    }
    frBeneficiariosZorv_->Abrir(0, aoPosicionar_, window());
    frResumo_->Abrir();
    CriaPlanoSaude();
    CriaRemessa();
    CriaRraDeclarante();
    CriaRraJustica();
    aberta_ = true;
    show();
    setEnabled(true);
    pgDeclaracao_->setEnabled(true);
}

void TFrDeclaracao::FecharDeclaracao()
{
    frInformacoesZorv_->Fechar();
    frBeneficiariosZorv_->Fechar();
    frResumo_->Fechar();
    // The screens go with the declaration: their data-access objects hold
    // transactions on its file.
    for (TfrmRra **form : {&formRraDeclarante_, &formRraJustica_}) {
        delete *form;
        *form = nullptr;
    }
    delete formPlanoSaude_;
    formPlanoSaude_ = nullptr;
    controladorRemessa_.reset();
    delete formRemessa_;
    formRemessa_ = nullptr;
    HabilitaFundos(false);
    HabilitaProcessos(false);
    // The statement page goes with the declaration (its memo written first);
    // the flag stays, since the print entries follow it with no declaration open.
    const bool comprovante = comprovanteHabilitado_;
    HabilitaComprovante(false);
    comprovanteHabilitado_ = comprovante;
    hide();
    setEnabled(false);
    pgDeclaracao_->setEnabled(false);
    aberta_ = false;
}

// The funds' and the court's pages open their screens when they go on and
// close them when they go off (the declarant page comes back then).
void TFrDeclaracao::HabilitaFundos(bool on)
{
    if (on && !tsFundos_->isEnabled() && aberta_) {
        tsFundos_->setEnabled(true);
        frBeneficiariosAnexo_->Abrir(1, aoPosicionar_, window());
    } else if (!on) {
        MostraPagina(tsInformacoes_);
        if (tsFundos_->isEnabled())
            frBeneficiariosAnexo_->Fechar();
        tsFundos_->setEnabled(false);
    }
    fundosHabilitados_ = on;
    frResumo_->Fundos = on;
}

void TFrDeclaracao::HabilitaProcessos(bool on)
{
    if (on && !tsAdvogado_->isEnabled() && aberta_) {
        tsAdvogado_->setEnabled(true);
        frBeneficiariosAdv_->Abrir(1, aoPosicionar_, window());
    } else if (!on) {
        MostraPagina(tsInformacoes_);
        if (tsAdvogado_->isEnabled())
            frBeneficiariosAdv_->Fechar();
        tsAdvogado_->setEnabled(false);
    }
    processosHabilitados_ = on;
    frResumo_->Processos = on;
}

void TFrDeclaracao::HabilitaComprovante(bool on)
{
    if (on && !tsComprovante_->isEnabled() && aberta_) {
        tsComprovante_->setEnabled(true);
        frComprovante_->Inicializa();
    } else if (!on) {
        MostraPagina(tsInformacoes_);
        if (tsComprovante_->isEnabled()) {
            // What was typed in a memo is written before the statements go.
            frComprovante_->SalvaComprovante();
            frComprovante_->Libera();
        }
        tsComprovante_->setEnabled(false);
    }
    comprovanteHabilitado_ = on;
}

bool TFrDeclaracao::PodeSair(qint32 ficha)
{
    // The field the cursor is in is left first, through the one function
    // every way off the page asks (its whole exit check, its message told
    // once); a refusal keeps the cursor on the value to mend.
    if (DeixaCampo && !DeixaCampo())
        return false;
    if (!frInformacoesZorv_->PodeSair())
        return false;
    // The statement never holds the user; it stores its memos.
    if (tsComprovante_->isEnabled())
        frComprovante_->PodeSair();
    if (formRraDeclarante_ && !formRraDeclarante_->PodeSair())
        return false;
    if (formPlanoSaude_ && !formPlanoSaude_->PodeSair())
        return false;
    if (formRemessa_ && !formRemessa_->PodeSair())
        return false;
    if (!PodeDeixar(frBeneficiariosZorv_, tsBeneficiariosZorv_))
        return false;
    if (fundosHabilitados_ && !PodeDeixar(frBeneficiariosAnexo_, tsFundos_))
        return false;
    // Another of the court page's item pages keeps the process on the screen.
    if (processosHabilitados_ && !PodeDeixar(frBeneficiariosAdv_, tsAdvogado_, PaginaDaFicha(ficha) != tsAdvogado_))
        return false;
    return !processosHabilitados_ || !formRraJustica_ || formRraJustica_->PodeSair();
}

TfrmRra *TFrDeclaracao::CriaRra(QWidget *pagina, const QString &nome, quint8 tipo)
{
    auto *form = new TfrmRra(pagina);
    form->setObjectName(nome);
    pagina->layout()->addWidget(form);
    form->SelecionaNoArvore = [this](qint32 codigo) {
        return SelecionaNoArvore ? SelecionaNoArvore(codigo) : QString();
    };
    form->OnPesquisar = [this](int modo) { PesquisaRra(modo); };
    form->AssociaZorv(zorv_, tipo);
    form->show();
    return form;
}

void TFrDeclaracao::CriaPlanoSaude()
{
    formPlanoSaude_ = new TfrmPlanoSaude(tsPlanoSaude_);
    formPlanoSaude_->setObjectName(QStringLiteral("FormPlanoSaude"));
    tsPlanoSaude_->layout()->addWidget(formPlanoSaude_);
    formPlanoSaude_->SelecionaNoArvore = [this](qint32 codigo) {
        return SelecionaNoArvore ? SelecionaNoArvore(codigo) : QString();
    };
    formPlanoSaude_->AssociaZorv(zorv_);
    formPlanoSaude_->show();
}

void TFrDeclaracao::PosicionaPlanoSaude(const QString &chave, const QString &local, const QString &campo)
{
    if (!formPlanoSaude_)
        return;
    MostraFicha(local == QLatin1String("53") || local == QLatin1String("54") ? 800 : 801);
    formPlanoSaude_->Posiciona(chave, local, campo);
}

void TFrDeclaracao::CriaRemessa()
{
    formRemessa_ = new TfrmRemessa(tsRemessa_);
    formRemessa_->setObjectName(QStringLiteral("FormRemessa"));
    tsRemessa_->layout()->addWidget(formRemessa_);
    formRemessa_->SelecionaNoArvore = [this](qint32 codigo) {
        return SelecionaNoArvore ? SelecionaNoArvore(codigo) : QString();
    };
    formRemessa_->IgnoraComando = [this] {
        if (IgnorarComando)
            IgnorarComando(true);
    };
    formRemessa_->IgnoraComandoLimpa = [this] {
        if (IgnorarComando)
            IgnorarComando(false);
    };
    formRemessa_->AssociaZorv(zorv_);
    formRemessa_->show();
    // The controller fills the countries and starts the screen on a new record.
    controladorRemessa_ = std::make_unique<TqmtRemessaControlador>(formRemessa_, [](IqmtDeclaracao *declaracao) {
        auto valores = std::make_unique<TfrmValoresRemessa>();
        valores->AssociaZorv(declaracao);
        return std::unique_ptr<IqmtValoresRemessaVisao>(std::move(valores));
    });
}

void TFrDeclaracao::AtualizaRemessa()
{
    if (formRemessa_)
        formRemessa_->atualizaFormExterno();
}

void TFrDeclaracao::PosicionaRemessa(const QString &chave, const QString &local, const QString &campo)
{
    if (!formRemessa_ || !controladorRemessa_)
        return;
    MostraFicha(600);
    controladorRemessa_->Posicionar(chave, local, campo);
}

void TFrDeclaracao::CriaRraDeclarante()
{
    formRraDeclarante_ = CriaRra(tsRraDeclarante_, QStringLiteral("FormRraDeclarante"), 1);
}

void TFrDeclaracao::CriaRraJustica()
{
    formRraJustica_ = CriaRra(tsRraJustica_, QStringLiteral("FormRraJustica"), 2);
}

void TFrDeclaracao::PosicionaRra(qint32 chave, const QString &campo, qint32 local)
{
    TfrmRra *form = local == 57 ? formRraDeclarante_ : local == 58 ? formRraJustica_ : nullptr;
    if (!form)
        return;
    MostraFicha(local == 57 ? 150 : 450);
    form->Posiciona(chave, campo);
}

void TFrDeclaracao::PesquisaRra(int modo)
{
    TfrmPesquisarRra::Abre(
        modo, [this](qint32 chave, const QString &campo, qint32 local) { PosicionaRra(chave, campo, local); }, window());
}

bool TFrDeclaracao::TemPagina(qint32 codigo)
{
    return codigo == 100 || codigo == 101 || codigo == 102 || (codigo >= 201 && codigo <= 206) || codigo == 150
           || codigo == 450 || codigo == 800 || codigo == 801 || (codigo >= 300 && codigo <= 306)
           || (codigo >= 400 && codigo <= 406 && codigo != 404) || (codigo >= 600 && codigo <= 602)
           || (codigo >= 700 && codigo <= 707);
}

void TFrDeclaracao::EscondeAbas()
{
    MostraPagina(tsInformacoes_);
}

void TFrDeclaracao::MostraPagina(QWidget *pagina)
{
    if (pgDeclaracao_->currentWidget() == pagina)
        return;
    if (!PgDeclaracaoChanging(pagina))
        return;
    paginaAnterior_ = pgDeclaracao_->currentWidget();
    if (paginaAnterior_ == tsComprovante_)
        frComprovante_->PodeSair();
    pgDeclaracao_->setCurrentWidget(pagina);
    // The stack gives the page itself the keyboard the page left had when
    // the page has no control to take it (the statements with no
    // beneficiary): there it shows nowhere and types nothing. It goes on as
    // Tab would take it, to the tree.
    if (QApplication::focusWidget() == pagina)
        if (QWidget *proximo = FocusGuard::nextInTabOrder(pagina, true))
            proximo->setFocus(Qt::TabFocusReason);
    {
        const QSignalBlocker bloqueio(abas_);
        abas_->setCurrentIndex(pagina == tsResumo_ ? 2 : (pagina == tsBeneficiariosZorv_ ? 1 : 0));
    }
    // The node held as shown is always one of the page shown. A page reached
    // by its tab, a shortcut, a pending item or a summary given up holds its
    // first node: the node of the page left behind, held on, would make a
    // click on it look like a click on the page already shown and open
    // nothing. No node of the tree shows the summary.
    if (PaginaDaFicha(FichaAtual) != pagina) {
        FichaAtual = PrimeiraFicha(pagina);
        // The tree marks it too: its next move starts from the page shown.
        if (FichaAtual != 0 && SelecionaNoArvore)
            SelecionaNoArvore(FichaAtual);
    }
    if (pagina == tsBeneficiariosZorv_)
        frBeneficiariosZorv_->FrameEnter();
    if (pagina == tsFundos_)
        frBeneficiariosAnexo_->FrameEnter();
    if (pagina == tsAdvogado_)
        frBeneficiariosAdv_->FrameEnter();
    // The main window may bring the summaries up to date first, or go back.
    if (OnChange)
        OnChange();
    if (pagina == tsResumo_ && pgDeclaracao_->currentWidget() == tsResumo_)
        frResumo_->FrameEnter();
}

void TFrDeclaracao::VoltaPagina()
{
    QWidget *volta = paginaAnterior_ && paginaAnterior_ != pgDeclaracao_->currentWidget() ? paginaAnterior_.data()
                                                                                           : tsInformacoes_;
    MostraPagina(volta);
    if (volta == tsInformacoes_ && SelecionaNoArvore)
        SelecionaNoArvore(101);
    if (volta == tsBeneficiariosZorv_) {
        FichaAtual = 201;
        frBeneficiariosZorv_->MostraFicha(201);
        frBeneficiariosZorv_->SincronizaArvore();
    }
}

// A beneficiaries page that holds a change it may not store comes forward
// before it says why: the field its message names is then on the screen,
// the cursor in it, and the page's undo at hand. Told from behind another
// page, the refusal would come back at every click and every close, with
// nothing on the screen to mend it. (Brought forward as it stands: entering
// it would read a stored beneficiary again over the change.)
bool TFrDeclaracao::PodeDeixar(TFrBeneficiarios *frame, QWidget *pagina, bool deixaProcesso)
{
    if (pgDeclaracao_->currentWidget() != pagina && frame->TemAlteracao()) {
        paginaAnterior_ = pgDeclaracao_->currentWidget();
        pgDeclaracao_->setCurrentWidget(pagina);
        {
            const QSignalBlocker bloqueio(abas_);
            abas_->setCurrentIndex(pagina == tsBeneficiariosZorv_ ? 1 : 0);
        }
        FichaAtual = PrimeiraFicha(pagina);
        if (SelecionaNoArvore)
            SelecionaNoArvore(FichaAtual);
    }
    return frame->PodeSair(deixaProcesso);
}

bool TFrDeclaracao::MudaPagina(QWidget *pagina)
{
    // The statements are prepared as the tree's statement node does.
    if (pagina == tsComprovante_ && pgDeclaracao_->currentWidget() != pagina) {
        if (!tsComprovante_->isEnabled() || !PodeSair())
            return false;
        MostraFicha(700);
        return pgDeclaracao_->currentWidget() == pagina;
    }
    if (pgDeclaracao_->currentWidget() != pagina && !PodeSair()) {
        const QSignalBlocker bloqueio(abas_);
        QWidget *atual = pgDeclaracao_->currentWidget();
        abas_->setCurrentIndex(atual == tsResumo_ ? 2 : (atual == tsBeneficiariosZorv_ ? 1 : 0));
        return false;
    }
    MostraPagina(pagina);
    if (pagina == tsInformacoes_ && SelecionaNoArvore)
        SelecionaNoArvore(101);
    if (pagina == tsBeneficiariosZorv_) {
        FichaAtual = 201;
        frBeneficiariosZorv_->MostraFicha(201);
        frBeneficiariosZorv_->SincronizaArvore();
    }
    return pgDeclaracao_->currentWidget() == pagina;
}

bool TFrDeclaracao::PgDeclaracaoChanging(QWidget *)
{
    // A company must say its legal nature before any other page.
    if (pgDeclaracao_->currentWidget() == tsInformacoes_ && zorv_ && aberta_
        && zorv_->GetContribuinte()->Tipo() == TipoNiCnpj
        && (!zorv_->GetNatureza() || zorv_->GetNatureza()->Descricao().isEmpty())) {
        TErro::ExibeMensagem(TErro::FormataMensagem(10, QString()), TErro::Informacao);
        return false;
    }
    return true;
}

bool TFrDeclaracao::AcionaAba(int tecla)
{
    if (!aberta_ || !abas_->isVisible())
        return false;
    const QKeySequence atalho(QKeyCombination(Qt::AltModifier, Qt::Key(tecla)));
    for (int i = 0; i < abas_->count(); ++i) {
        if (!abas_->isTabVisible(i) || !abas_->isTabEnabled(i) || QKeySequence::mnemonic(abas_->tabText(i)) != atalho)
            continue;
        QWidget *pagina = i == 2 ? tsResumo_ : (i == 1 ? tsBeneficiariosZorv_ : tsInformacoes_);
        if (pgDeclaracao_->currentWidget() != pagina) {
            if (abas_->currentIndex() != i)
                abas_->setCurrentIndex(i);
            else
                TRoteadorFoco::Protege([&] { MudaPagina(pagina); });
        }
        return true;
    }
    return false;
}

QWidget *TFrDeclaracao::PaginaDaFicha(qint32 codigo) const
{
    if (codigo >= 100 && codigo <= 102)
        return tsInformacoes_;
    if (codigo == 150)
        return tsRraDeclarante_;
    if (codigo == 450)
        return tsRraJustica_;
    if (codigo >= 201 && codigo <= 206)
        return tsBeneficiariosZorv_;
    if (codigo >= 300 && codigo <= 306)
        return tsFundos_;
    if (codigo >= 400 && codigo <= 406)
        return tsAdvogado_;
    if (codigo >= 600 && codigo <= 602)
        return tsRemessa_;
    if (codigo >= 700 && codigo <= 707)
        return tsComprovante_;
    if (codigo == 800 || codigo == 801)
        return tsPlanoSaude_;
    return nullptr;
}

qint32 TFrDeclaracao::PrimeiraFicha(const QWidget *pagina) const
{
    for (qint32 codigo : {101, 201, 300, 400, 150, 450, 600, 700, 800})
        if (pagina && PaginaDaFicha(codigo) == pagina)
            return codigo;
    return 0;
}

void TFrDeclaracao::MostraFicha(qint32 codigo)
{
    const qint32 anterior = FichaAtual;
    MostraFichaDaPagina(codigo);
    // A page that refused to be left (the company's legal nature missing) or
    // that is off keeps the node it held.
    if (PaginaDaFicha(codigo) != pgDeclaracao_->currentWidget())
        FichaAtual = PaginaDaFicha(anterior) == pgDeclaracao_->currentWidget() ? anterior
                                                                                : PrimeiraFicha(pgDeclaracao_->currentWidget());
}

void TFrDeclaracao::MostraFichaDaPagina(qint32 codigo)
{
    FichaAtual = codigo;
    Ui::TFrInformacoesZorv *inf = frInformacoesZorv_->Interface();
    const auto foca = [](QWidget *w) {
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            w->setFocus(Qt::OtherFocusReason);
    };
    switch (codigo) {
    case 100:
    case 101:
        MostraPagina(tsInformacoes_);
        foca(inf->DeNome);
        break;
    case 102:
        // The responsible person sits on the declarant's page.
        MostraPagina(tsInformacoes_);
        foca(inf->DblcResponsavel);
        break;
    case 150:
    case 450:
        MostraPagina(codigo == 150 ? tsRraDeclarante_ : tsRraJustica_);
        frBeneficiariosZorv_->MostraFicha(codigo);
        if (TfrmRra *form = codigo == 150 ? formRraDeclarante_ : formRraJustica_)
            form->MostraFicha();
        break;
    case 201:
    case 202:
    case 203:
    case 204:
    case 206:
        MostraPagina(tsBeneficiariosZorv_);
        frBeneficiariosZorv_->MostraFicha(codigo);
        break;
    case 205:
        MostraPagina(tsBeneficiariosZorv_);
        frBeneficiariosZorv_->Foca(frBeneficiariosZorv_->findChild<QWidget *>(QStringLiteral("DeCpfCnpjBenef")));
        break;
    case 300:
    case 301:
    case 302:
    case 303:
    case 304:
    case 305:
    case 306:
    case 400:
    case 401:
    case 402:
    case 403:
    case 405:
    case 406: {
        const bool fundo = codigo < 400;
        if (!(fundo ? tsFundos_ : tsAdvogado_)->isEnabled())
            break;
        TFrBeneficiarios *frame = fundo ? frBeneficiariosAnexo_ : frBeneficiariosAdv_;
        MostraPagina(fundo ? tsFundos_ : tsAdvogado_);
        auto *campoFonte = frame->findChild<QWidget *>(fundo ? QStringLiteral("DeCnpjFundo") : QStringLiteral("DeNrProcesso"));
        auto *campoBenef = frame->findChild<QWidget *>(QStringLiteral("DeCpfCnpjBenef"));
        const int resto = codigo % 100;
        if (resto == 0)
            frame->Foca(campoFonte);
        else if (resto == 5)
            frame->Foca(static_cast<QLineEdit *>(campoFonte)->text().isEmpty() ? campoFonte : campoBenef);
        else
            frame->MostraFicha(codigo);
        break;
    }
    case 600:
    case 601:
    case 602:
        MostraPagina(tsRemessa_);
        if (formRemessa_) {
            if (codigo == 601)
                formRemessa_->MostraBeneficiario();
            else
                formRemessa_->MostraFicha();
            formRemessa_->update();
        }
        break;
    case 700:
    case 701:
    case 702:
    case 703:
    case 704:
    case 705:
    case 706:
    case 707: PreparaComprovante(codigo); break;
    case 800:
    case 801:
        MostraPagina(tsPlanoSaude_);
        if (formPlanoSaude_)
            formPlanoSaude_->MostraFicha();
        break;
    default:
        break;
    }
}

void TFrDeclaracao::PreparaComprovante(qint32 codigo)
{
    if (!tsComprovante_->isEnabled())
        return;
    const bool entra = pgDeclaracao_->currentWidget() != tsComprovante_;
    MostraPagina(tsComprovante_);
    if (pgDeclaracao_->currentWidget() != tsComprovante_)
        return;
    // The preparation below reloads the statement.
    if (entra)
        frComprovante_->FrameEnter(false);
    // A big declaration asks before its statements are put together.
    qint64 total = 0;
    qint64 rraDeclarante = 0;
    qint64 rraJustica = 0;
    LeLinhasConsulta(TColecao::BancoDeclaracao(), QStringLiteral("select sum(tot_benef) as total from resumos"),
                     [&](const fb::Statement &q) { total = q.field(QStringLiteral("TOTAL")).asInt(); });
    bool primeira = true;
    LeLinhasConsulta(TColecao::BancoDeclaracao(), QStringLiteral("select rt.rradec, rt.rrajus from rra_item_total rt"),
                     [&](const fb::Statement &q) {
                         if (!primeira)
                             return;
                         primeira = false;
                         rraDeclarante = q.field(QStringLiteral("RRADEC")).asInt();
                         rraJustica = q.field(QStringLiteral("RRAJUS")).asInt();
                     });
    frComprovante_->Gerado = true;
    if (total + rraDeclarante + rraJustica > 50000
        && TFormMessageZorv::MostraMensagem(
               QStringLiteral("A geração de comprovante pode demorar vários minutos. Deseja continuar?"),
               QStringLiteral("Geração de Comprovante"), 0x20 | 4)
            != 6)
        frComprovante_->Gerado = false;
    frComprovante_->AtualizaColecao();
    frComprovante_->Entrou = true;
    frComprovante_->Sincroniza();
    frComprovante_->MostraFicha(codigo);
    // The tree follows; its description of a statement node is not a page
    // of the beneficiaries, whose title stays theirs.
    if (SelecionaNoArvore)
        SelecionaNoArvore(codigo);
    // Coming to the page, or to another of its sheets from outside it (the
    // tree's Enter), the first amount of the person or the company's lines
    // take the focus, else the sheet's complementary information (a sheet
    // with no statement yet); a sheet with none of them (the company's sheet
    // of a person) gives it to the print button.
    QWidget *foco = QApplication::focusWidget();
    if (entra || !foco || !frComprovante_->isAncestorOf(foco)) {
        Ui::TFrComprovante *c = frComprovante_->Interface();
        const auto pode = [&](QWidget *w) {
            return w->isVisibleTo(frComprovante_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
        };
        QWidget *alvo = nullptr;
        for (QWidget *w : {static_cast<QWidget *>(c->edtPrevOficial), static_cast<QWidget *>(c->grdNatRendPJ),
                           static_cast<QWidget *>(c->edtInfComplPF), static_cast<QWidget *>(c->edtInfComplPJ)})
            if (pode(w) && c->PageControl1->currentWidget()->isAncestorOf(w)) {
                alvo = w;
                break;
            }
        if (!alvo && pode(c->btnImprimirComprovante))
            alvo = c->btnImprimirComprovante;
        if (alvo)
            alvo->setFocus(Qt::OtherFocusReason);
    }
}
