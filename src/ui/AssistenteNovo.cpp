#include "ui/AssistenteNovo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/geral.h"
#include "ui_AssistenteNovo.h"

// --- steps ----------------------------------------------------------------------------

void TEstadoBase::MostraPagina()
{
    dono_->MostraPagina(pagina_);
}

void TEstadoBase::Executa()
{
    do {
        MostraPagina();
        if (!SemMarca())
            Repete();
    } while (!SemMarca());
    AoEntrar();
}

TEstadoNovo::TEstadoNovo(TFormAssistNovo *dono, int pagina) : TEstadoBase(dono, pagina) {}

TFormAssistNovo *TEstadoNovo::Dono() const
{
    return static_cast<TFormAssistNovo *>(DonoBase());
}

// --- the protocol -------------------------------------------------------------------

TAssistenteBase::TAssistenteBase(QWidget *dono) : QDialog(dono)
{
    // Enter and Esc reach the wizard before the control with the focus: an
    // editable combo, a list or an edit that keeps Enter for itself must not
    // leave the clerk without a key to go on.
    qApp->installEventFilter(this);
}

TAssistenteBase::~TAssistenteBase() = default;

void TAssistenteBase::EntraEstado()
{
    if (cancelado_ || indiceAtual_ == -1)
        SetModalResult(ResultadoCancela);
    else if (indiceAtual_ == 0)
        SetModalResult(ResultadoOk);
    else if (indiceAtual_ >= 1 && indiceAtual_ <= quantidade_) {
        estadoAtual_ = estados_[indiceAtual_ - 1].get();
        estadoAtual_->Executa();
    }
}

bool TAssistenteBase::PodeAvancar(int)
{
    return true;
}

void TAssistenteBase::AdicionaEstado(TEstadoBase *estado)
{
    if (quantidade_ >= MaximoEstados) {
        delete estado;
        throw std::logic_error("A wizard holds at most 15 steps");
    }
    estados_[quantidade_++].reset(estado);
}

void TAssistenteBase::SetMarca(bool marca)
{
    if (estadoAtual_)
        estadoAtual_->SetMarca(marca);
}

void TAssistenteBase::AdicionaPagina(QWidget *pagina)
{
    if (quantidadePaginas_ >= MaximoEstados)
        throw std::logic_error("A wizard holds at most 15 pages");
    paginas_[quantidadePaginas_++] = pagina;
    if (areaPaginas_ && pagina->parentWidget() != areaPaginas_) {
        pagina->setParent(areaPaginas_);
        areaPaginas_->layout()->addWidget(pagina);
    }
    pagina->setVisible(quantidadePaginas_ == 1);
}

QWidget *TAssistenteBase::Pagina(int n) const
{
    return n >= 1 && n <= quantidadePaginas_ ? paginas_[n - 1] : nullptr;
}

void TAssistenteBase::TrocaPagina(int n)
{
    if (QWidget *mostrada = Pagina(paginaMostrada_))
        mostrada->hide();
    if (QWidget *nova = Pagina(n)) {
        nova->show();
        FocaPagina(nova);
    }
    paginaMostrada_ = n;
}

void TAssistenteBase::FocaPagina(QWidget *pagina)
{
    // The page's first control takes the focus unless the focus is on the
    // page already (a page that focuses a control of its own does so after
    // this): the clerk starts typing on the page, not on Cancelar. The
    // chosen one of a group of radio buttons stands for the group.
    QWidget *atual = focusWidget();
    if (atual && pagina->isAncestorOf(atual) && atual->isVisibleTo(pagina))
        return;
    QWidget *primeiro = nullptr;
    for (QWidget *w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain()) {
        if (!pagina->isAncestorOf(w))
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(pagina))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->autoExclusive() && b->isCheckable() && !b->isChecked())
            continue;
        primeiro = w;
        break;
    }
    if (primeiro)
        primeiro->setFocus(Qt::TabFocusReason);
}

TEstadoBase *TAssistenteBase::Estado(int indice) const
{
    return indice >= 1 && indice <= quantidade_ ? estados_[indice - 1].get() : nullptr;
}

void TAssistenteBase::SetModalResult(int resultado)
{
    modalResult_ = resultado;
    done(resultado == ResultadoOk ? QDialog::Accepted : QDialog::Rejected);
}

void TAssistenteBase::Avanca(int evento)
{
    ocupado_ = true;
    try {
        do {
            if (!PodeAvancar(indiceAtual_))
                break;
            int antigo = 0;
            if (indiceAtual_ > 0) {
                antigo = indiceAtual_;
                continua_ = Estado(indiceAtual_) ? Estado(indiceAtual_)->Transicao(evento) : false;
            }
            if (indiceAtual_ > 0 && Estado(indiceAtual_))
                indiceAtual_ = Estado(indiceAtual_)->GetProximo();
            if (indiceAtual_ > 0 && Estado(indiceAtual_))
                Estado(indiceAtual_)->SetAnterior(antigo);
            EntraEstado();
        } while (continua_);
    } catch (...) {
        ocupado_ = false;
        cancelaAdiada_ = false;
        throw;
    }
    ocupado_ = false;
    // The window closed (Esc, its close box) while the step worked with no
    // Cancelar to stop it ends the wizard now that the step is done.
    if (std::exchange(cancelaAdiada_, false) && modalResult_ == ResultadoNenhum)
        CancelBtnClick();
}

void TAssistenteBase::BtnAvancarClick()
{
    if (!AvancarPermitido() || ocupado_)
        return;
    Avanca(TEstadoBase::EventoAvancar);
}

void TAssistenteBase::BtnOKClick()
{
    if (ocupado_)
        return;
    Avanca(TEstadoBase::EventoConcluir);
}

void TAssistenteBase::BtnRetornarClick()
{
    if (!ocupado_) {
        ocupado_ = true;
        try {
            // The step the wizard stands on tells where it came from, so
            // repeated Voltar walks back along the steps actually visited.
            if (TEstadoBase *aqui = Estado(indiceAtual_))
                indiceAtual_ = aqui->GetAnterior();
            if (TEstadoBase *anterior = Estado(indiceAtual_))
                anterior->MostraPagina();
        } catch (...) {
            ocupado_ = false;
            AposVoltar();
            throw;
        }
        ocupado_ = false;
    }
    AposVoltar();
}

namespace {

// A control that does something of its own with Enter: a button the clerk
// moved to, a text with several lines.
bool EnterDoControle(QWidget *w)
{
    if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w))
        return true;
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return !t->isReadOnly();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return !t->isReadOnly();
    // An editor open inside a grid or list takes Enter to end the edit.
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p) || p->inherits("TCustomGrid"))
            return true;
    return false;
}

} // namespace

bool TAssistenteBase::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType() || objeto == this)
        return QDialog::eventFilter(objeto, evento);
    auto *w = static_cast<QWidget *>(objeto);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    // Only the key as the focused control of this wizard receives it (not
    // on its way up to the parents, not in a list that drops down, not
    // while a box opened by the wizard is on top).
    if (w != QApplication::focusWidget() || w->window() != this || QApplication::activePopupWidget()
        || (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this))
        return QDialog::eventFilter(objeto, evento);
    // An Alt letter that reaches a control is a button's whose button is
    // off (Alt+A while Avançar waits for a valid number): it does nothing,
    // and the page's edit must not take it for its letter.
    if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) && !tecla->text().isEmpty()
        && tecla->text().at(0).isPrint())
        return true;
    if (mods != Qt::NoModifier)
        return QDialog::eventFilter(objeto, evento);
    const int k = tecla->key();
    try {
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !EnterDoControle(w)) {
            TeclaEnter();
            return true;
        }
        // Esc is the close box: a wizard's own Cancelar hook (which stops
        // the pass at work and ends its waits) runs, not the framework's
        // bare cancel under it.
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
    } catch (const std::exception &e) {
        MostraExcecao(e);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TAssistenteBase::reject()
{
    Protegido([this] { CancelBtnClick(); });
}

void TAssistenteBase::CancelBtnClick()
{
    if (cancelando_)
        return;
    // A step at work whose page offers no Cancelar (a transmission, whose
    // own "Parar" stops it between files) is not left behind by a closed
    // window, its stop button and its results gone while it goes on: the
    // wizard ends once the step is done.
    if (ocupado_ && !CancelarHabilitado()) {
        cancelaAdiada_ = true;
        return;
    }
    cancelando_ = true;
    try {
        cancelado_ = true;
        EntraEstado();
    } catch (...) {
        cancelando_ = false;
        SetModalResult(ResultadoCancela);
        throw;
    }
    cancelando_ = false;
    if (CancelaRepeteResultado())
        SetModalResult(ResultadoCancela);
}

// --- the newer form ---------------------------------------------------------------------

TFormAssistNovo::TFormAssistNovo(QWidget *dono) : TAssistenteBase(dono), ui(std::make_unique<Ui::TFormAssistNovo>())
{
    ui->setupUi(this);
    SetAreaPaginas(ui->PnPaginas);
    aparencia::AplicaDialogo(this);
    const TDmGeral &imagens = TDmGeral::Instancia();
    ui->btnCancel->setIcon(imagens.Icone(ImgCancelar));
    ui->btnPrior->setIcon(imagens.Icone(ImgVoltar));
    ui->btnNext->setIcon(imagens.Icone(ImgAvancar));
    ui->btnFinish->setIcon(imagens.Icone(ImgConcluir));
    // Handlers that raise must not cross the event loop: a step's failure
    // leaves the wizard on the page shown, its guards cleared.
    const auto protegido = [this](void (TAssistenteBase::*acao)()) {
        return [this, acao] {
            try {
                (this->*acao)();
            } catch (const std::exception &e) {
                MostraExcecao(e);
            }
        };
    };
    connect(ui->btnCancel, &QPushButton::clicked, this, protegido(&TAssistenteBase::CancelBtnClick));
    connect(ui->btnPrior, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnRetornarClick));
    connect(ui->btnNext, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnAvancarClick));
    connect(ui->btnFinish, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnOKClick));
}

TFormAssistNovo::~TFormAssistNovo() = default;

QPushButton *TFormAssistNovo::BotaoCancelar() const { return ui->btnCancel; }
QPushButton *TFormAssistNovo::BotaoVoltar() const { return ui->btnPrior; }
QPushButton *TFormAssistNovo::BotaoAvancar() const { return ui->btnNext; }
QPushButton *TFormAssistNovo::BotaoConcluir() const { return ui->btnFinish; }

void TFormAssistNovo::HabilitaCancelar(bool valor) { ui->btnCancel->setEnabled(valor); }
bool TFormAssistNovo::CancelarHabilitado() const { return ui->btnCancel->isEnabled(); }
void TFormAssistNovo::HabilitaVoltar(bool valor) { ui->btnPrior->setEnabled(valor); }
void TFormAssistNovo::HabilitaConcluir(bool valor) { ui->btnFinish->setEnabled(valor); }

void TFormAssistNovo::HabilitaAvancar(bool valor)
{
    ui->btnNext->setEnabled(valor);
    proximoPermitido_ = valor;
}

void TFormAssistNovo::TeclaEnter()
{
    // A page whose only way on is Concluir (the last one, often with
    // Cancelar off too) ends with Enter: the keyboard alone must be able to
    // leave every page.
    if (!proximoPermitido_ && ui->btnFinish->isEnabled() && !ui->btnNext->isEnabled())
        BtnOKClick();
    else
        BtnAvancarClick();
}

void TFormAssistNovo::keyPressEvent(QKeyEvent *evento)
{
    try {
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            TeclaEnter();
            return;
        }
        if (evento->key() == Qt::Key_Escape) {
            reject();
            return;
        }
    } catch (const std::exception &e) {
        MostraExcecao(e);
        return;
    }
    TAssistenteBase::keyPressEvent(evento);
}
