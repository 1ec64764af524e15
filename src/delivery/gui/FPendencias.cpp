#include "delivery/gui/FPendencias.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "delivery/FRelPendencias.h"
#include "delivery/gui/FrZorvVerifica.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/Printers.h"
#include "platform/ui/gui/OrdemTeclas.h"
#include "ui/Centraliza.h"
#include "ui/Excecoes.h"
#include "ui/TeclasDaLista.h"
#include "ui_FPendencias.h"

namespace {
QPointer<TFoPendencias> &Janela()
{
    static QPointer<TFoPendencias> janela;
    return janela;
}
} // namespace

TFoPendencias *FoPendencias()
{
    return Janela().data();
}

TFoPendencias::TFoPendencias(QWidget *principal)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TFoPendencias>()),
      principal_(principal)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoPendencias"));
    // Not a child of the main window, which is disabled while the check runs
    // and would disable this window with it, "Parar" first. It stays over
    // the main window for the window manager, and goes with it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (principal) {
        winId();
        if (QWindow *dono = principal->window()->windowHandle())
            windowHandle()->setTransientParent(dono);
        connect(principal, &QObject::destroyed, this, [this] { delete this; });
    }
    resize(610, 500);
    Timer1.setInterval(100);
    Timer1.setSingleShot(true);
    Timer2.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Protegido([this] { Timer1Timer(); }); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Protegido([this] { Timer2Timer(); }); });
    // The list follows "Mostrar avisos" at once: the declaration is checked again.
    FrZorvVerifica()->AoMudarAvisos = [this] { Timer1.start(); };
    FrZorvVerifica()->AoImprimir = [this] {
        TFrZorvVerifica &v = FrZorvVerifica()->Verifica();
        ImprimeListaPendencias(v.Visualizar);
    };
    // Keys reach the window before its controls.
    qApp->installEventFilter(this);
}

TFoPendencias::~TFoPendencias()
{
    qApp->removeEventFilter(this);
}

TFrZorvVerificaTela *TFoPendencias::FrZorvVerifica() const
{
    return ui->FrZorvVerifica;
}

void TFoPendencias::PedidaDaPrincipal()
{
    pedida_ = true;
    campo_ = nullptr;
    // From its show to the check's start the window is at work already: the
    // keys typed behind the command wait in the key keeper, as they do while
    // the check runs, for the window that has the keyboard after it.
    vespera_.Abre(this);
}

void TFoPendencias::Terminou()
{
    if (!std::exchange(pedida_, false))
        return;
    // The field goes on from where its caret was (enabled again, the window
    // selected it whole): a key typed meanwhile adds to what the clerk typed
    // instead of replacing it.
    auto *linha = qobject_cast<QLineEdit *>(campo_.data());
    if (linha && principal_ && principal_->focusWidget() == linha) {
        if (selecao_ >= 0)
            linha->setSelection(selecao_, selecionados_);
        else
            linha->setCursorPosition(cursor_);
    }
    // A key typed after the command waits in the key keeper, which sends it
    // to the window with the keyboard: that stays the main window, whose
    // field it was typed for. Nothing typed meanwhile: the clerk reads the
    // list, ticks "Mostrar avisos" or jumps from it without the mouse. A key
    // still on its way to the main window gives it the keyboard back
    // (eventFilter).
    if (!OrdemTeclas::Retendo() && isVisible()) {
        raise();
        activateWindow();
        vigia_ = true;
    }
}

void TFoPendencias::Timer1Timer()
{
    Timer1.stop();
    vespera_.Fecha(); // the check goes on as the work itself
    // Last, once the main window is enabled again.
    struct Termina {
        QPointer<TFoPendencias> janela;
        ~Termina()
        {
            if (janela)
                janela->Terminou();
        }
    } termina{this};
    if (!Declaracao)
        return;
    TFrZorvVerifica &v = FrZorvVerifica()->Verifica();
    v.Declaracoes = {Declaracao->GetAnoCalendario() + Declaracao->GetContribuinte()->GetNiSemDV()};
    // The main window waits while the check runs; this window stays usable.
    // Disabled, it forgets its field with the cursor, and active again it
    // would give the keyboard to its first control: the field takes it back.
    struct Reabilita {
        QPointer<QWidget> w, campo;
        ~Reabilita()
        {
            if (!w)
                return;
            w->setEnabled(true);
            if (campo && !w->focusWidget() && campo->isVisible() && campo->isEnabled())
                campo->setFocus(Qt::OtherFocusReason);
        }
    } reabilita{principal_, principal_ ? principal_->focusWidget() : nullptr};
    if (pedida_) {
        campo_ = reabilita.campo;
        if (auto *linha = qobject_cast<QLineEdit *>(campo_.data())) {
            cursor_ = linha->cursorPosition();
            selecao_ = linha->selectionStart();
            selecionados_ = linha->selectionLength();
        }
    }
    if (principal_)
        principal_->setEnabled(false);
    int verificados = 0;
    FrZorvVerifica()->VerificaDeclaracoes(verificados);
}

void TFoPendencias::Timer2Timer()
{
    if (!FrZorvVerifica()->Verifica().Concluida())
        return;
    Timer2.stop();
    close();
}

bool TFoPendencias::Verificando() const
{
    return Timer1.isActive() || !ui->FrZorvVerifica->Verifica().Concluida();
}

bool TFoPendencias::FormCloseQuery()
{
    TFrZorvVerifica &v = FrZorvVerifica()->Verifica();
    v.SetInterrompida(true);
    if (v.Concluida())
        return true;
    // Off the screen at once, as asked: what the clerk types next is for the
    // window below. It is freed once its check has stopped.
    hide();
    Timer2.start();
    return false;
}

void TFoPendencias::closeEvent(QCloseEvent *evento)
{
    if (liberando_ || FormCloseQuery()) {
        evento->accept();
        // Closed before its check started: the keys held go to the field.
        Timer1.stop();
        vespera_.Fecha();
        hide();
        Terminou();
        if (!liberando_) {
            liberando_ = true;
            deleteLater();
            if (Janela() == this)
                Janela() = nullptr;
        }
    } else {
        evento->ignore();
    }
}

void TFoPendencias::PoeAoPe()
{
    if (!principal_)
        return;
    const QRect p = principal_->frameGeometry();
    const QSize quadro = size().grownBy(TCentralizaJanelas::Moldura(this));
    const int margem = int(logicalDpiY() / 96.0 * 12);
    const QPoint canto(p.left() + (p.width() - quadro.width()) / 2, p.bottom() + 1 - quadro.height() - margem);
    TCentralizaJanelas::PoeDentro(this, canto);
}

void TFoPendencias::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Shown by the program, it is placed before the window manager maps it.
    // Shown again from minimised, it was placed before it was restored
    // (ExibePendencias): placed from here, after the window manager mapped
    // it, it would be seen jumping.
    if (!evento->spontaneous())
        PoeAoPe();
}

bool TFoPendencias::eventFilter(QObject *objeto, QEvent *evento)
{
    // A key for the main window after this window was given the keyboard at
    // the check's end was typed before: the clerk is typing in the field,
    // which takes it and keeps the keyboard. A key here ends the watch.
    if (vigia_ && evento->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(objeto);
        if (w && w->window() == this) {
            vigia_ = false;
        } else if (w && principal_ && w->window() == principal_->window()) {
            vigia_ = false;
            principal_->activateWindow();
        }
    }
    // With Alt held every key but F4 is swallowed; Alt and D themselves too.
    if (evento->type() == QEvent::KeyPress && isActiveWindow()) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Alt || tecla->key() == Qt::Key_D)
            return true;
        if ((tecla->modifiers() & Qt::AltModifier) && tecla->key() != Qt::Key_F4)
            return true;
        if ((tecla->modifiers() & Qt::AltModifier) && tecla->key() == Qt::Key_F4) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFoPendencias::keyPressEvent(QKeyEvent *evento)
{
    // Esc from any of its controls, its list of findings included, closes
    // the window as its close box does (a running check is stopped first).
    if (!teclasdalista::FechaNoEsc(this, evento))
        QWidget::keyPressEvent(evento);
}

void ExibePendencias(TZorv *declaracao, TFoPendencias::TPosicionar posicionar, QWidget *principal)
{
    if (!Janela()) {
        auto *janela = new TFoPendencias(principal);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->Declaracao = declaracao;
        janela->FrZorvVerifica()->Verifica().AoPosicionar = std::move(posicionar);
        Janela() = janela;
        // Messages stay silent while its check runs: it lists them. Shown
        // once it has ended, they come with the window minimised, as the
        // jump from the list leaves it: it stays on top.
        FoPendenciasVerificando = [] { return Janela() && Janela()->Verificando(); };
        FoPendenciasMinimiza = [] {
            if (Janela() && Janela()->isVisible() && !Janela()->isMinimized())
                Janela()->showMinimized();
        };
    }
    TFoPendencias *janela = Janela();
    // Restored from minimised (the clerk went to a field from it), the window
    // goes back to the foot of the main window before the window manager
    // shows it again.
    if (janela->isMinimized())
        janela->PoeAoPe();
    janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
    // Shown without the keyboard: what the clerk types at once after the
    // command was meant for the field, and the window takes the keyboard
    // when the check has ended (Terminou).
    janela->PedidaDaPrincipal();
    janela->show();
    janela->raise();
    janela->Timer1.start();
}

void LiberaPendencias()
{
    if (TFoPendencias *janela = Janela()) {
        Janela() = nullptr;
        delete janela;
    }
}

void ImprimeListaPendencias(bool visualizar)
{
    TFoPendencias *janela = Janela();
    if (!janela)
        return;
    TFrZorvVerifica &v = janela->FrZorvVerifica()->Verifica();
    if (Printers::instance().installedPrinters().isEmpty() || ImpressoraPadrao().isEmpty()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(104, QString()), TErro::Informacao);
        return;
    }
    if (ImpressoraIndisponivel())
        CaixaMensagem(TErro::FormataMensagem(301, QString()), TErro::Aviso);
    ImprimePendencias(visualizar, v.CdsVerifica(), v);
}
