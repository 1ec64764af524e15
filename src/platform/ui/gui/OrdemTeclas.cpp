#include "platform/ui/gui/OrdemTeclas.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWindow>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#if __has_include(<xcb/xproto.h>)
#include <dlfcn.h>
#include <xcb/xproto.h>
#include <cstdlib>
#include <cstring>
#include <QtGui/qguiapplication_platform.h>
#define ZORV_TECLAS_XCB 1
#endif

namespace {

// Whether the modal window `modal` keeps the keys from `janela`: an
// application-modal one every window but itself and those it owns, a
// window-modal one the windows it stands on.
bool Bloqueada(QWindow *janela, QWindow *modal)
{
    for (QWindow *w = janela; w; w = w->transientParent())
        if (w == modal)
            return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (QWindow *w = modal->transientParent(); w; w = w->transientParent())
        if (w == janela)
            return true;
    return false;
}

// The window that takes a key now: the focus window while it is shown,
// unless a modal dialog shown since blocks it. The window manager gives
// such a dialog the keyboard a moment after it is shown, and until then
// the window system still reads the keys typed into it for the window
// below, which Qt drops as blocked: they are the dialog's.
QWindow *JanelaDoFoco()
{
    QWindow *janela = QGuiApplication::focusWindow();
    if (janela && !janela->isVisible())
        janela = nullptr;
    QWindow *modal = QGuiApplication::modalWindow();
    if (modal && modal->isVisible() && (!janela || Bloqueada(janela, modal)))
        return modal;
    return janela;
}

} // namespace

OrdemTeclas &OrdemTeclas::Instancia()
{
    static OrdemTeclas *ordem = new OrdemTeclas;
    return *ordem;
}

OrdemTeclas::OrdemTeclas() : QObject(qApp)
{
    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher *despacho = QAbstractEventDispatcher::instance(qApp->thread()))
        despacho->installNativeEventFilter(this);
    // Keys held while no window had the focus go on once one has it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        ReenviaRetidas();
        if (pendentes_ == 0 && !fila_.empty())
            LiberaDepois();
    });
}

void OrdemTeclas::LiberaDepois()
{
    // Held like the keys themselves: a key read before the hand-on runs
    // waits behind those held.
    ++pendentes_;
    QTimer::singleShot(0, this, [this] {
        --pendentes_;
        Libera();
    });
}

OrdemTeclas::Segura::Segura()
{
    ++Instancia().pendentes_;
}

OrdemTeclas::Segura::~Segura()
{
    OrdemTeclas &o = Instancia();
    --o.pendentes_;
    // Handed on once the event being handled is over, or by the next key,
    // never from inside the handling of the key that made the program wait.
    if (o.pendentes_ == 0 && !o.fila_.empty())
        o.LiberaDepois();
}

OrdemTeclas::AteDialogo::AteDialogo()
{
    OrdemTeclas &o = Instancia();
    ++o.pendentes_;
    ++o.ateDialogo_;
}

OrdemTeclas::AteDialogo::~AteDialogo()
{
    OrdemTeclas &o = Instancia();
    if (o.ateDialogo_ == 0)
        return; // let go when the dialog came up
    --o.ateDialogo_;
    --o.pendentes_;
    if (o.pendentes_ == 0 && !o.fila_.empty())
        o.LiberaDepois();
}

void OrdemTeclas::DialogoAberto()
{
    pendentes_ -= ateDialogo_;
    ateDialogo_ = 0;
    // Handed on from the dialog's own event loop, to the dialog (it blocks
    // the window that has the focus until the window manager moves it).
    if (pendentes_ == 0 && !fila_.empty())
        LiberaDepois();
}

OrdemTeclas::Aviso::Aviso(QWidget *caixa)
{
    OrdemTeclas &o = Instancia();
    ++o.pendentes_;
    anterior_ = o.caixa_;
    passagemAnterior_ = o.caixaDePassagem_;
    o.caixa_ = caixa;
    o.caixaDePassagem_ = o.passagem_ > 0;
}

OrdemTeclas::Aviso::~Aviso()
{
    OrdemTeclas &o = Instancia();
    o.caixa_ = anterior_;
    o.caixaDePassagem_ = passagemAnterior_;
    --o.pendentes_;
    o.capturada_ = 0;
    // The page's keys were typed before those still waiting: they go first.
    while (!o.daPagina_.empty()) {
        o.fila_.push_front(std::move(o.daPagina_.back()));
        o.daPagina_.pop_back();
    }
    if (!o.caixa_)
        o.antes_.clear();
    // The keys read after the one that closed the box are handed on once it
    // is gone and the window below has the focus.
    if (o.pendentes_ == 0 && !o.fila_.empty())
        o.LiberaDepois();
}

OrdemTeclas::Passagem::Passagem()
{
    ++Instancia().passagem_;
}

OrdemTeclas::Passagem::~Passagem()
{
    --Instancia().passagem_;
}

void OrdemTeclas::MarcaAntes(quint64 quando, quint32 codigo)
{
    antes_.emplace_back(quando, codigo);
    if (antes_.size() > 256)
        antes_.pop_front();
}

bool OrdemTeclas::DaPagina(const QKeyEvent *tecla) const
{
    if (!caixaDePassagem_)
        return false;
    // What is typed into the fields: text, Tab and Backspace. Enter and Esc
    // are the box's answer, typed by a clerk who knew it comes; a command
    // key is the box's as for any box.
    const int k = tecla->key();
    const bool texto = !tecla->text().isEmpty() && tecla->text().at(0).isPrint()
                       && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!texto && k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Backspace)
        return false;
    const std::pair<quint64, quint32> esta(tecla->timestamp(), tecla->nativeScanCode());
    return std::find(antes_.begin(), antes_.end(), esta) != antes_.end();
}

namespace {

// Whether `objeto` (a widget or a window) belongs to the box `caixa`.
bool DaCaixa(const QWidget *caixa, QObject *objeto)
{
    if (objeto->isWindowType())
        return objeto == caixa->windowHandle();
    auto *widget = qobject_cast<QWidget *>(objeto);
    return widget && (widget == caixa || caixa->isAncestorOf(widget));
}

} // namespace

void OrdemTeclas::Inicia()
{
    Instancia();
}

bool OrdemTeclas::Retendo()
{
    const OrdemTeclas &o = Instancia();
    return o.pendentes_ > 0 || !o.fila_.empty();
}

bool OrdemTeclas::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::Show && objeto->isWindowType()) {
        // Told before the window system is told to take it off the screen.
        auto *janela = static_cast<QWindow *>(objeto);
        connect(janela, &QWindow::visibleChanged, this, &OrdemTeclas::Saindo, Qt::UniqueConnection);
    }
    if (tipo == QEvent::Hide && objeto == saiu_) {
        // Off the screen now. The window manager, late, may have given it the
        // keyboard again meanwhile (it had asked for it when it came up), and
        // X then gave it to no window of the program: the window below takes
        // it once more.
        saiu_ = nullptr;
        if (saiuPara_ && saiuPara_->isVisible())
            PassaTeclado(saiuPara_);
    }
    if (tipo == QEvent::WindowBlocked && objeto->isWindowType())
        Resgata(static_cast<QWindow *>(objeto));
    if ((tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress) && objeto->isWindowType()
        && evento->spontaneous()) {
        auto *k = static_cast<QKeyEvent *>(evento);
        Entregue(k);
        if (Resgatada(k)) {
            evento->accept();
            return true; // its copy, sent again, is the one read
        }
    }
    if (tipo == QEvent::Shortcut) {
        // A button's accelerator (Alt+A, "Avançar") clicks it now, as the key
        // is handled: Qt holds the button down and clicks it a tenth of a
        // second later, and the keys typed meanwhile would reach the page it
        // leaves, or be dropped (a second Alt+A while it is down).
        auto *botao = qobject_cast<QAbstractButton *>(objeto);
        auto *atalho = static_cast<QShortcutEvent *>(evento);
        if (botao && botao->isEnabled() && !atalho->isAmbiguous()
            && atalho->key() == QKeySequence::mnemonic(botao->text())) {
            botao->click();
            return true;
        }
    }
    if (ateDialogo_ > 0 && tipo == QEvent::Show && objeto->isWidgetType()) {
        auto *janela = static_cast<QWidget *>(objeto);
        if (janela->isWindow() && janela->isModal())
            DialogoAberto();
    }
    if (caixa_ && tipo == QEvent::Show && objeto == caixa_) {
        // The keys held until the box came up were typed after what raised
        // it: they are its own, once it takes keys (but for a notice the
        // typing goes past, whose keys typed before it was up are the page's).
        if (caixaDePassagem_)
            for (const auto &k : fila_)
                MarcaAntes(k->timestamp(), k->nativeScanCode());
        return false;
    }
    if (caixa_ && tipo == QEvent::Expose && objeto == caixa_->windowHandle() && !fila_.empty()) {
        // On the screen: the box is drawn first (its own handling of this
        // expose), then takes the keys it waited for within the same event,
        // so that a key closing it hides it once its drawing is over.
        static_cast<QObject *>(objeto)->event(evento);
        EntregaNaCaixa();
        return true;
    }
    if (caixa_ && (tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease)) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // A key read for the box with none waiting before it goes to it as
        // the window system hands it (its mnemonics tried first).
        const bool livre = fila_.empty() && caixa_->isVisible();
        if (tipo == QEvent::ShortcutOverride) {
            if (DaEntrega(k))
                return false;
            if (caixaDePassagem_ && !objeto->isWindowType() && !DaCaixa(caixa_, objeto) && k->timestamp() != 0)
                MarcaAntes(k->timestamp(), k->nativeScanCode()); // read for a window the box blocks
            if (DaPagina(k)) {
                // The page's: its press, should Qt hand it to the box, is taken already.
                daPagina_.emplace_back(new QKeyEvent(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(),
                                                     k->nativeVirtualKey(), k->nativeModifiers(), k->text(),
                                                     k->isAutoRepeat(), static_cast<quint16>(k->count())));
                daPagina_.back()->setTimestamp(k->timestamp());
                capturada_ = k->key();
                capturadaEm_ = k->timestamp();
                evento->accept();
                return true;
            }
            if (livre && DaCaixa(caixa_, objeto))
                return false;
            // Typed for a window the box blocks, whose press Qt never hands
            // out, or behind keys that wait: taken from its shortcut stage.
            auto *copia = new QKeyEvent(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(),
                                        k->nativeVirtualKey(), k->nativeModifiers(), k->text(), k->isAutoRepeat(),
                                        static_cast<quint16>(k->count()));
            copia->setTimestamp(k->timestamp());
            fila_.emplace_back(copia);
            capturada_ = k->key();
            capturadaEm_ = k->timestamp();
            evento->accept();
            EntregaNaCaixa();
            return true;
        }
        if (!objeto->isWindowType() || evento == entregando_)
            return false;
        if (tipo == QEvent::KeyPress && capturada_ == k->key() && capturadaEm_ == k->timestamp()) {
            capturada_ = 0;
            return true; // taken already
        }
        if (DaPagina(k)) {
            daPagina_.emplace_back(static_cast<QKeyEvent *>(evento->clone()));
            return true;
        }
        if (livre && DaCaixa(caixa_, objeto))
            return false;
        fila_.emplace_back(static_cast<QKeyEvent *>(evento->clone()));
        EntregaNaCaixa();
        return true;
    }
    if (tipo == QEvent::ShortcutOverride) {
        // The window system asks the focus whether a key is a shortcut before
        // it hands the key to the window. While keys are held, the focus takes
        // it: the key is held with them, and its shortcut is tried when its
        // turn comes (also while a held key is handed on: a key read then
        // was typed after it).
        auto *k = static_cast<QKeyEvent *>(evento);
        if (DaEntrega(k))
            return false;
        if (pendentes_ == 0 && fila_.empty()) {
            // Let through: the keys held while its shortcut stage runs (a
            // step there that lets the program handle events) were read
            // after it. Only the window system's stage comes before the
            // press; a key sent by the program is asked after it.
            if (evento->spontaneous()) {
                emCurso_ = k->key();
                emCursoEm_ = k->timestamp();
            }
            return false;
        }
        evento->accept();
        return true;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return false;
    // Only a key the window system hands to a window: the keys the program
    // sends to its controls itself (a grid handing the key that opened its
    // editor on to it, the Tab of a full cell) go at once.
    if (!objeto->isWindowType() || evento == entregando_)
        return false;
    // A key read for a window no longer shown (a dialog just closed) is
    // meant for the window that has the focus once the program is done.
    const bool janelaOculta = !static_cast<QWindow *>(objeto)->isVisible();
    auto *k = static_cast<QKeyEvent *>(evento);
    // The press of a key whose shortcut stage was let through goes before the
    // keys held since: they were typed after it.
    const bool primeira = tipo == QEvent::KeyPress && emCurso_ != 0 && k->key() == emCurso_
                          && k->timestamp() == emCursoEm_;
    if (primeira)
        emCurso_ = 0;
    if (pendentes_ == 0 && fila_.empty() && !janelaOculta)
        return false;
    if (primeira)
        fila_.emplace_front(static_cast<QKeyEvent *>(evento->clone()));
    else
        fila_.emplace_back(static_cast<QKeyEvent *>(evento->clone()));
    if (pendentes_ == 0)
        Libera(); // those held before it first, then this one
    return true;
}

void OrdemTeclas::Saindo(bool visivel)
{
    // A window that goes away with the keyboard (closed, or hidden: a box
    // answered) leaves it to the window manager, which gives it to the
    // window below once it runs: on a loaded machine, a good while after the
    // keys typed meanwhile were delivered to no window of the program, and
    // lost. The window below takes it before this one is off the screen, so
    // that the keys typed after the one that closed it are read for it.
    auto *propria = qobject_cast<QWindow *>(sender());
    if (visivel || !propria || propria->parent() || !propria->handle())
        return;
    const Qt::WindowType tipo = propria->type();
    if (tipo != Qt::Dialog && tipo != Qt::Window && tipo != Qt::Sheet)
        return; // a popup gives the keyboard back itself
    if (!TemTeclado(propria))
        return;
    QWindow *abaixo = propria->transientParent();
    if (!abaixo)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == propria && w->parentWidget())
                abaixo = w->parentWidget()->window()->windowHandle();
    while (abaixo && !abaixo->isVisible())
        abaixo = abaixo->transientParent();
    if (!abaixo)
        return;
    // A modal window still up that blocks it (the dialog this one was opened
    // from, its parent the main window) is the one that takes the keys.
    for (int volta = 0; volta < 8; ++volta) {
        const QWindowList janelas = QGuiApplication::topLevelWindows();
        const auto modal = std::find_if(janelas.begin(), janelas.end(), [propria, abaixo](QWindow *w) {
            return w != propria && w != abaixo && w->isVisible() && w->modality() != Qt::NonModal
                   && Bloqueada(abaixo, w);
        });
        if (modal == janelas.end())
            break;
        abaixo = *modal;
    }
    PassaTeclado(abaixo);
    saiu_ = propria;
    saiuPara_ = abaixo;
}

bool OrdemTeclas::DaEntrega(const QKeyEvent *tecla) const
{
    // Qt asks the shortcut stage again of a key sent to a control: the held
    // key handed on (same key and time stamp), and the keys the program
    // makes itself while handling it (no time stamp: a grid handing the key
    // on to its editor, the Tab of a full cell). A key the window system
    // reads meanwhile (in a loop the handling runs) is none of them.
    if (!entregando_)
        return false;
    if (tecla->timestamp() == 0)
        return true;
    return tecla->key() == entregando_->key() && tecla->modifiers() == entregando_->modifiers()
           && tecla->timestamp() == entregando_->timestamp();
}

void OrdemTeclas::EntregaPrimeira(QWindow *janela)
{
    std::unique_ptr<QKeyEvent> evento = std::move(fila_.front());
    fila_.pop_front();
    QKeyEvent *anterior = entregando_;
    entregando_ = evento.get();
    evento->setAccepted(true);
    QCoreApplication::sendEvent(janela, evento.get());
    entregando_ = anterior;
}

void OrdemTeclas::EntregaNaCaixa()
{
    // Until a key closes it: those after that key are the field's. Once it
    // is on the screen: the window manager maps it, on a loaded machine a
    // while after the program showed it, and a box answered before then is
    // mapped and given the keyboard all the same, a moment before the
    // window manager takes it away again, the keyboard with it.
    while (caixa_ && caixa_->isVisible() && caixa_->windowHandle() && caixa_->windowHandle()->isExposed()
           && !fila_.empty()) {
        if (DaPagina(fila_.front().get())) {
            daPagina_.push_back(std::move(fila_.front()));
            fila_.pop_front();
            continue;
        }
        EntregaPrimeira(caixa_->windowHandle());
    }
}

void OrdemTeclas::Libera()
{
    while (pendentes_ == 0 && !fila_.empty()) {
        // To the window that has the focus now, which hands it to its focus
        // as the window system's keys are.
        // A dialog just shown takes them once it has the keyboard: until the
        // window manager gives it, its mnemonics do not answer (Qt tries
        // them in the active window only), and Alt+A ("Avançar") typed
        // ahead after a path would reach the path's edit as an "a".
        QWindow *janela = JanelaDoFoco();
        if (!janela || janela != QGuiApplication::focusWindow())
            return; // kept, in order, for the window that takes the focus next
        EntregaPrimeira(janela);
    }
}

#ifdef ZORV_TECLAS_XCB
namespace {

// The window system's own sending of an event: libxcb is in the process
// when the program runs on X (the platform plugin loads it); the program
// does not link it, so that it runs on the other platforms too.
struct EnvioXcb {
    using Envia = xcb_void_cookie_t (*)(xcb_connection_t *, uint8_t, xcb_window_t, uint32_t, const char *);
    using Descarrega = int (*)(xcb_connection_t *);
    using Foca = xcb_void_cookie_t (*)(xcb_connection_t *, uint8_t, xcb_window_t, xcb_timestamp_t);
    using PerguntaFoco = xcb_get_input_focus_cookie_t (*)(xcb_connection_t *);
    using RespostaFoco = xcb_get_input_focus_reply_t *(*)(xcb_connection_t *, xcb_get_input_focus_cookie_t,
                                                          xcb_generic_error_t **);
    Envia envia = nullptr;
    Descarrega descarrega = nullptr;
    Foca foca = nullptr;
    PerguntaFoco perguntaFoco = nullptr;
    RespostaFoco respostaFoco = nullptr;
    xcb_connection_t *conexao = nullptr;
};

const EnvioXcb &Xcb()
{
    static const EnvioXcb xcb = [] {
        EnvioXcb x;
        auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11)
            return x;
        x.conexao = x11->connection();
        x.envia = reinterpret_cast<EnvioXcb::Envia>(dlsym(RTLD_DEFAULT, "xcb_send_event"));
        x.descarrega = reinterpret_cast<EnvioXcb::Descarrega>(dlsym(RTLD_DEFAULT, "xcb_flush"));
        x.foca = reinterpret_cast<EnvioXcb::Foca>(dlsym(RTLD_DEFAULT, "xcb_set_input_focus"));
        x.perguntaFoco = reinterpret_cast<EnvioXcb::PerguntaFoco>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus"));
        x.respostaFoco = reinterpret_cast<EnvioXcb::RespostaFoco>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus_reply"));
        if (!x.envia || !x.descarrega || !x.foca || !x.perguntaFoco || !x.respostaFoco)
            x.conexao = nullptr;
        return x;
    }();
    return xcb;
}

// Whether `cru`, a key as the window system read it, is the one typed at
// `quando` on the key `codigo`.
bool MesmaTecla(const std::array<char, 32> &cru, quint64 quando, quint32 codigo)
{
    const auto *lida = reinterpret_cast<const xcb_key_press_event_t *>(cru.data());
    return lida->time == quando && lida->detail == codigo;
}

} // namespace

void OrdemTeclas::ReenviaRetidas()
{
    const EnvioXcb &xcb = Xcb();
    QWindow *janela = QGuiApplication::focusWindow();
    QWindow *modal = QGuiApplication::modalWindow();
    if (retidas_.empty() || !xcb.conexao || !janela || !janela->isVisible() || !janela->handle()
        || (modal && modal->isVisible() && Bloqueada(janela, modal)))
        return; // kept until the window that takes them has the keyboard
    const auto destino = static_cast<xcb_window_t>(janela->winId());
    for (std::array<char, 32> &cru : retidas_) {
        auto *tecla = reinterpret_cast<xcb_key_press_event_t *>(cru.data());
        tecla->event = destino;
        tecla->child = XCB_NONE;
        xcb.envia(xcb.conexao, 0, destino, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE, cru.data());
        ++reenviadas_;
    }
    retidas_.clear();
    xcb.descarrega(xcb.conexao);
}

void OrdemTeclas::Resgata(QWindow *bloqueada)
{
    if (emVoo_.empty() || !Xcb().conexao || !bloqueada->handle())
        return;
    const auto janela = static_cast<xcb_window_t>(bloqueada->winId());
    std::deque<std::array<char, 32>> resgate;
    for (auto it = emVoo_.begin(); it != emVoo_.end();) {
        const auto *lida = reinterpret_cast<const xcb_key_press_event_t *>(it->data());
        if (lida->event != janela) {
            ++it;
            continue;
        }
        if (caixaDePassagem_)
            MarcaAntes(lida->time, lida->detail);
        resgate.push_back(*it);
        resgatadas_.push_back(*it);
        if (resgatadas_.size() > 64)
            resgatadas_.pop_front(); // its copy lost on the way
        it = emVoo_.erase(it);
    }
    // Read before the keys held now (those are held behind the keys let
    // through), and sent to the box once it has the keyboard.
    retidas_.insert(retidas_.begin(), resgate.begin(), resgate.end());
    ReenviaRetidas();
}

void OrdemTeclas::Entregue(const QKeyEvent *tecla)
{
    // Qt hands the keys out in the order they were read: one read before
    // this one and still watched will not come out (Qt's compose step keeps
    // a dead key, for one), and is not to be sent again to a later box.
    // Keys typed together share their millisecond: a key typed with the
    // shortcut that brings up a box (Ctrl+S and the next key) is after it,
    // still in flight, and the box's; only those up to this very key go.
    const auto propria = std::find_if(emVoo_.begin(), emVoo_.end(), [tecla](const std::array<char, 32> &cru) {
        return MesmaTecla(cru, tecla->timestamp(), tecla->nativeScanCode());
    });
    if (propria != emVoo_.end()) {
        emVoo_.erase(emVoo_.begin(), propria + 1);
        return;
    }
    const auto quando = static_cast<quint32>(tecla->timestamp());
    const auto antes = [quando](const std::array<char, 32> &cru) {
        return static_cast<qint32>(reinterpret_cast<const xcb_key_press_event_t *>(cru.data())->time - quando) < 0;
    };
    emVoo_.erase(std::remove_if(emVoo_.begin(), emVoo_.end(), antes), emVoo_.end());
}

bool OrdemTeclas::Resgatada(const QKeyEvent *tecla) const
{
    return std::any_of(resgatadas_.begin(), resgatadas_.end(), [tecla](const std::array<char, 32> &cru) {
        return MesmaTecla(cru, tecla->timestamp(), tecla->nativeScanCode());
    });
}

bool OrdemTeclas::TemTeclado(QWindow *janela)
{
    // The window system may have given it the keyboard before the program
    // has read so (the window manager did, a moment ago): it is asked.
    if (janela == QGuiApplication::focusWindow())
        return true;
    const EnvioXcb &xcb = Xcb();
    if (!xcb.conexao)
        return false;
    xcb_get_input_focus_reply_t *foco = xcb.respostaFoco(xcb.conexao, xcb.perguntaFoco(xcb.conexao), nullptr);
    const bool tem = foco && foco->focus == static_cast<xcb_window_t>(janela->winId());
    std::free(foco);
    return tem;
}

void OrdemTeclas::PassaTeclado(QWindow *janela)
{
    const EnvioXcb &xcb = Xcb();
    if (!xcb.conexao || !janela || !janela->isVisible() || !janela->handle())
        return;
    xcb.foca(xcb.conexao, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(janela->winId()), XCB_CURRENT_TIME);
    xcb.descarrega(xcb.conexao);
}
#else
void OrdemTeclas::ReenviaRetidas()
{
}

void OrdemTeclas::Resgata(QWindow *)
{
}

void OrdemTeclas::Entregue(const QKeyEvent *)
{
}

bool OrdemTeclas::Resgatada(const QKeyEvent *) const
{
    return false;
}

bool OrdemTeclas::TemTeclado(QWindow *janela)
{
    return janela == QGuiApplication::focusWindow();
}

void OrdemTeclas::PassaTeclado(QWindow *)
{
}
#endif

bool OrdemTeclas::nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *)
{
#ifdef ZORV_TECLAS_XCB
    if (tipo != "xcb_generic_event_t" || !mensagem)
        return false;
    auto *evento = static_cast<xcb_generic_event_t *>(mensagem);
    const uint8_t t = evento->response_type & ~0x80;
    if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
        return false;
    // The X server addresses a key to the window that had the keyboard when
    // it was typed; a key for a window destroyed since (a dialog closed while
    // the program was busy) would be dropped unread. Readdressed to a window
    // that lives, it is read, and held for the window that has the focus.
    auto *tecla = reinterpret_cast<xcb_key_press_event_t *>(evento);
    // One of those held, back in its turn: not held again, unless the window
    // it was sent to (the one that had the keyboard then) is gone since (a
    // box closed by the key read before it) or blocked by a box brought up
    // since (see below).
    const bool devolvida = (evento->response_type & 0x80) != 0 && reenviadas_ > 0;
    if (devolvida) {
        --reenviadas_;
        // Sent again after Qt dropped it: Qt is done with the first one.
        const auto igual = [tecla](const std::array<char, 32> &cru) {
            return MesmaTecla(cru, tecla->time, tecla->detail);
        };
        resgatadas_.erase(std::remove_if(resgatadas_.begin(), resgatadas_.end(), igual), resgatadas_.end());
    }
    // A press let through to Qt is watched until Qt hands it out (see Resgata).
    const auto passa = [this, evento, t] {
        if (t == XCB_KEY_PRESS) {
            std::array<char, 32> cru{};
            std::memcpy(cru.data(), evento, cru.size());
            emVoo_.push_back(cru);
            if (emVoo_.size() > 64)
                emVoo_.pop_front(); // one Qt dropped for a reason of its own
        }
        return false;
    };
    QWindow *modal = QGuiApplication::modalWindow();
    if (modal && (!modal->isVisible() || !modal->handle()))
        modal = nullptr;
    // A key read for a window a modal dialog blocks was typed after what
    // opened the dialog, before the window manager gave it the keyboard; Qt
    // hands such a key to no one (it goes by the window that has the
    // keyboard, the blocked one). It is held, with the keys read after it,
    // and sent again, in order, to the dialog once it has the keyboard.
    const auto retem = [this, evento, devolvida] {
        std::array<char, 32> cru{};
        std::memcpy(cru.data(), evento, cru.size());
        // One sent again and held once more (its window gone on the way) was
        // typed before the keys read for the first time while it was on its
        // way, and held meanwhile: it goes back in front of them.
        auto lugar = retidas_.end();
        if (devolvida) {
            const auto quando = reinterpret_cast<const xcb_key_press_event_t *>(cru.data())->time;
            lugar = std::find_if(retidas_.begin(), retidas_.end(), [quando](const std::array<char, 32> &outra) {
                const auto *k = reinterpret_cast<const xcb_key_press_event_t *>(outra.data());
                return (k->response_type & 0x80) == 0 && static_cast<qint32>(k->time - quando) >= 0;
            });
        }
        retidas_.insert(lugar, cru);
        ReenviaRetidas();
        return true;
    };
    if (!devolvida && (!retidas_.empty() || reenviadas_ > 0)) {
        if (caixaDePassagem_ && modal && tecla->event != static_cast<xcb_window_t>(modal->winId()))
            MarcaAntes(tecla->time, tecla->detail); // read for a window the box blocks
        return retem();
    }
    QWindow *substituta = nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (!w->handle())
            continue;
        if (w->winId() == tecla->event) {
            // A key sent again comes back for the window it was sent to; a
            // box brought up meanwhile by a key before it blocks that window,
            // and Qt would drop it: it is the box's, sent again once the box
            // has the keyboard (or, for a notice the typing goes past, the
            // page's, typed before the box had it).
            if (modal && w->isVisible() && Bloqueada(w, modal) && Xcb().conexao) {
                if (caixaDePassagem_)
                    MarcaAntes(tecla->time, tecla->detail);
                return retem();
            }
            return passa();
        }
        if (!substituta || (w->isVisible() && !substituta->isVisible()))
            substituta = w;
    }
    // Gone: Qt would drop it. Sent again to the window that takes the
    // keyboard after the box, once one has it; handed to the window below
    // now, while none has the focus, it would reach the control there
    // without that control's exit being run.
    if (devolvida)
        return retem();
    if (QWindow *foco = JanelaDoFoco(); foco && foco->handle())
        substituta = foco;
    if (substituta)
        tecla->event = static_cast<xcb_window_t>(substituta->winId());
    return passa();
#else
    Q_UNUSED(tipo);
    Q_UNUSED(mensagem);
    return false;
#endif
}
