#include "platform/ui/gui/OrdemTeclas.h"

#include "platform/ui/gui/EntregaTeclado.h"
#include "platform/ui/gui/FocusGuard.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xproto.h>

namespace {

// Whether Qt hands a key for `janela` to no one: none, off the screen, or
// kept from it by a modal window (a list dropped down takes the keys all the
// same).
bool SemDestino(QWindow *janela)
{
    QWindow *modal = QGuiApplication::modalWindow();
    return !janela || !janela->isVisible()
           || (modal && modal->isVisible() && !QApplication::activePopupWidget() && EntregaTeclado::Bloqueada(janela, modal));
}

xcb_connection_t *X()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

QWindow *JanelaX(quint32 id)
{
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (id && w->handle() && w->winId() == id)
            return w;
    return nullptr;
}

std::pair<quint64, quint32> MarcaDe(const char *cru) // its time, and its key code and kind
{
    const auto *t = reinterpret_cast<const xcb_key_press_event_t *>(cru);
    return {t->time, t->detail | ((t->response_type & 0x7f) == XCB_KEY_RELEASE ? 0x10000u : 0u)};
}

// What the key of `codigo` types without Shift.
xcb_keysym_t Simbolo(quint8 codigo)
{
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapa(
        xcb_get_keyboard_mapping_reply(X(), xcb_get_keyboard_mapping(X(), codigo, 1), nullptr), &std::free);
    return mapa && mapa->keysyms_per_keycode ? xcb_get_keyboard_mapping_keysyms(mapa.get())[0] : 0;
}

} // namespace

OrdemTeclas &OrdemTeclas::Instancia()
{
    static OrdemTeclas *ordem = new OrdemTeclas;
    return *ordem;
}

OrdemTeclas::OrdemTeclas() : QObject(qApp)
{
    FocusGuard::instance(); // its filter after this one: a key taken is not the guard's
    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher *despacho = QAbstractEventDispatcher::instance(qApp->thread())) {
        despacho->installNativeEventFilter(this);
        // Nothing left to handle: Qt has handled, or dropped, the key let through; or a work has ended.
        connect(despacho, &QAbstractEventDispatcher::aboutToBlock, this, [this] { voo_ ? Chegou(true) : Reenvia(); });
    }
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *janela) {
        if (janela && janela->handle()) // Qt may give it before the X server does
            foco_ = static_cast<quint32>(janela->winId());
        Reenvia();
    });
}

void OrdemTeclas::Inicia()
{
    EntregaTeclado::Instala();
    Instancia();
}

bool OrdemTeclas::Retendo()
{
    return !Instancia().tomadas_.empty() || !Instancia().daPagina_.empty() || Instancia().fora_ || Instancia().voo_;
}

bool OrdemTeclas::nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *)
{
    auto *evento = static_cast<xcb_generic_event_t *>(mensagem);
    const uint8_t t = evento && tipo == "xcb_generic_event_t" ? evento->response_type & 0x7f : 0;
    if (t == XCB_FOCUS_IN || t == XCB_FOCUS_OUT) { // as Qt follows it
        const auto *foco = reinterpret_cast<xcb_focus_in_event_t *>(evento);
        if (foco->detail != XCB_NOTIFY_DETAIL_POINTER)
            foco_ = t == XCB_FOCUS_IN ? foco->event : 0;
        Reenvia();
        return false;
    }
    if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
        return false;
    // A key for a window destroyed since (a dialog closed while the program
    // was busy) Qt would drop unread: it goes to a window that lives.
    auto *tecla = reinterpret_cast<xcb_key_press_event_t *>(evento);
    if (!JanelaX(tecla->event)) {
        QWindow *substituta = QGuiApplication::focusWindow();
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w->handle() && (!substituta || (w->isVisible() && !substituta->isVisible())))
                substituta = w;
        if (substituta && substituta->handle())
            tecla->event = static_cast<xcb_window_t>(substituta->winId());
    }
    Cru cru;
    std::memcpy(cru.data(), evento, cru.size());
    return Tecla(cru);
}

// A key read from the X server: let through to Qt, or held.
bool OrdemTeclas::Tecla(Cru cru)
{
    const Destino destino = Obra ? Obra(cru.data()) : Destino::SemObra;
    // A key of the window at work passes those held for after it; a release never passes its press.
    const auto prensa = [&cru](const Cru &c) { return (c[0] & 0x7f) == XCB_KEY_PRESS && c[1] == cru[1]; };
    const bool daJanela = destino == Destino::DaJanela && std::none_of(tomadas_.begin(), tomadas_.end(), prensa);
    const bool nossa = (cru[0] & 0x80) && fora_ == MarcaDe(cru.data());
    if (nossa) {
        fora_.reset();
    } else if (fora_ || voo_ || (!tomadas_.empty() && !daJanela)) { // behind keys not read yet
        Guarda(cru, false);
        Reenvia();
        return true;
    }
    const auto *t = reinterpret_cast<const xcb_key_press_event_t *>(cru.data());
    QWindow *alvo = JanelaX(foco_) ? JanelaX(foco_) : JanelaX(t->event);
    if (SemDestino(alvo) || destino == Destino::DepoisDaObra) {
        Guarda(cru, nossa);
        Reenvia();
        return true;
    }
    voo_ = cru;
    alvoVoo_ = alvo;
    if (tomada_ == MarcaDe(cru.data()))
        tomada_ = {}; // the copy of a key taken: Qt's own is done with
    return false;
}

void OrdemTeclas::Guarda(const Cru &cru, bool primeira)
{
    // Typed before a notice the clerk types past had the keyboard: the text,
    // Tab and Backspace are the page's, once the notice is gone; Enter or
    // Esc answers it, and what follows is typed after the answer.
    bool daPagina = false;
    if (aviso_ && aviso_->isVisible() && aviso_ != QGuiApplication::focusWindow()) {
        const auto *t = reinterpret_cast<const xcb_key_press_event_t *>(cru.data());
        const xcb_keysym_t s = Simbolo(t->detail);
        respondeu_ = respondeu_ || ((t->response_type & 0x7f) == XCB_KEY_PRESS && (s == 0xff0d || s == 0xff8d || s == 0xff1b));
        daPagina = !respondeu_ && !(t->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1))
                   && ((s >= 0x20 && s <= 0xff) || s == 0xff09 || s == 0xfe20 || s == 0xff08);
    }
    std::deque<Cru> &fila = daPagina ? daPagina_ : tomadas_;
    primeira ? fila.push_front(cru) : fila.push_back(cru);
}

// The key let through was read by Qt, or its turn is over (`perdida`): Qt
// dropped it if a modal window blocks its window since.
void OrdemTeclas::Chegou(bool perdida)
{
    if (perdida && SemDestino(alvoVoo_)) {
        tomada_ = MarcaDe(voo_->data());
        Guarda(*voo_, true);
    }
    voo_.reset();
    Reenvia();
}

void OrdemTeclas::Reenvia()
{
    QWindow *janela = QGuiApplication::focusWindow();
    if (fora_ || voo_ || tomadas_.empty() || !X() || SemDestino(janela) || !janela->handle()
        || (JanelaX(foco_) && SemDestino(JanelaX(foco_))) || (Obra && Obra(tomadas_.front().data()) == Destino::DepoisDaObra))
        return; // kept, in order, for the window that has the keyboard next (after the work)
    Cru cru = tomadas_.front();
    tomadas_.pop_front();
    auto *t = reinterpret_cast<xcb_key_press_event_t *>(cru.data());
    t->event = static_cast<xcb_window_t>(janela->winId());
    t->child = XCB_NONE;
    fora_ = MarcaDe(cru.data());
    xcb_send_event(X(), 0, t->event, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE, cru.data());
    xcb_flush(X());
}

bool OrdemTeclas::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (!objeto->isWindowType())
        return false;
    auto *janela = static_cast<QWindow *>(objeto);
    if (tipo == QEvent::Show && passagem_ > 0 && janela->modality() != Qt::NonModal) {
        aviso_ = janela; // the keys held behind the one that brought it are the page's
        respondeu_ = false;
        for (const Cru &cru : std::exchange(tomadas_, {}))
            Guarda(cru, false);
    } else if (tipo == QEvent::Hide && janela == aviso_) {
        // The page's keys were typed before those that answered it.
        tomadas_.insert(tomadas_.begin(), daPagina_.begin(), daPagina_.end());
        daPagina_.clear();
        aviso_ = nullptr;
    }
    // A window shown again keeps the keyboard it had; a modal window may go
    // before it had the keyboard.
    if (tipo == QEvent::Show || tipo == QEvent::WindowUnblocked)
        Reenvia();
    if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return false;
    // Qt's shortcut stage comes first, and tells no key code.
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    const bool atalho = tipo == QEvent::ShortcutOverride;
    const Marca esta(tecla->timestamp(), tecla->nativeScanCode() | (tipo == QEvent::KeyRelease ? 0x10000u : 0u));
    const auto mesma = [&](const Marca &m) { return atalho ? m.first == esta.first && m.second < 0x10000u : m == esta; };
    if (voo_ && mesma(MarcaDe(voo_->data()))) {
        if (janela->isVisible()) {
            Chegou(false);
            return false;
        }
        tomada_ = MarcaDe(voo_->data()); // for a window gone: the next one's
        Guarda(*voo_, true);
        voo_.reset();
        Reenvia();
    } else if (tomada_ == Marca{} || !mesma(tomada_)) {
        return false;
    }
    evento->accept();
    return true;
}
