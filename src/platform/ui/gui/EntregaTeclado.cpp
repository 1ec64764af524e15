#include "platform/ui/gui/EntregaTeclado.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/xproto.h>

namespace {

xcb_connection_t *X()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void DaFoco(QWindow *janela)
{
    xcb_set_input_focus(X(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(janela->winId()), XCB_CURRENT_TIME);
    xcb_flush(X());
}

// The window below `propria` that takes the keyboard after it: the one it
// was opened over, or a modal window still up that blocks that one (the
// dialog this one was opened from).
QWindow *Abaixo(QWindow *propria)
{
    QWindow *abaixo = propria->transientParent();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!abaixo && w->windowHandle() == propria && w->parentWidget())
            abaixo = w->parentWidget()->window()->windowHandle();
    while (abaixo && !abaixo->isVisible())
        abaixo = abaixo->transientParent();
    for (bool subiu = true; abaixo && subiu;) {
        subiu = false;
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (!subiu && w != propria && w != abaixo && w->isVisible() && w->modality() != Qt::NonModal
                && EntregaTeclado::Bloqueada(abaixo, w)) {
                abaixo = w;
                subiu = true;
            }
    }
    return abaixo;
}

class Entrega : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Entrega(QObject *dono) : QObject(dono)
    {
        if (QAbstractEventDispatcher *despacho = QAbstractEventDispatcher::instance(qApp->thread())) {
            despacho->installNativeEventFilter(this);
            // Once the events read are handled, before the program waits for
            // the next: nothing of Qt's own is pending then.
            connect(despacho, &QAbstractEventDispatcher::aboutToBlock, this, &Entrega::Garante);
        }
        // Qt took a window as the focus (or none) since: a FocusIn of ours may
        // be needed again.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { avisado_ = false; });
    }
    bool nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *) override
    {
        auto *evento = static_cast<xcb_generic_event_t *>(mensagem);
        const uint8_t t = evento && tipo == "xcb_generic_event_t" ? evento->response_type & 0x7f : 0;
        if (t == XCB_FOCUS_IN || t == XCB_FOCUS_OUT) {
            const auto *foco = reinterpret_cast<xcb_focus_in_event_t *>(evento);
            if (foco->detail != XCB_NOTIFY_DETAIL_POINTER) {
                focoX_ = t == XCB_FOCUS_IN ? foco->event : 0;
                avisado_ = (evento->response_type & 0x80) && t == XCB_FOCUS_IN;
            }
        }
        return false;
    }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!objeto->isWindowType())
            return false;
        auto *janela = static_cast<QWindow *>(objeto);
        if (evento->type() == QEvent::Show) {
            connect(janela, &QWindow::visibleChanged, this, &Entrega::Saindo, Qt::UniqueConnection);
        } else if (evento->type() == QEvent::Hide && janela == saiu_) {
            // Off the screen: a late window manager may have given it the
            // keyboard back meanwhile, as it was asked to when it came up.
            saiu_ = nullptr;
            if (para_ && para_->isVisible())
                DaFoco(para_);
        }
        return false;
    }

private:
    // X gives the keyboard to a window of ours that cannot take it. Blocked
    // by a modal window (a window manager that handed the keyboard back to
    // the window below a box still up): Qt asks the window manager for the
    // box and ignores the keys; the box takes the keyboard now. Left by Qt
    // without a focus widget (that box gone, the main window holding the X
    // keyboard already, so no FocusIn comes): every key would go to no
    // widget, and those the keeper holds would wait for good. The window
    // takes the keyboard now, its focus going to the field that had it (or
    // its first); a FocusIn sent to ourselves, once, brings Qt's own record
    // of the focus window along, and with it the keys held.
    void Garante()
    {
        if (!focoX_ || QApplication::activePopupWidget() || (QApplication::focusWidget() && !QGuiApplication::modalWindow()))
            return; // the usual case, at every pause: nothing to look at
        QWidget *janela = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle() && w->windowHandle()->handle() && w->winId() == focoX_)
                janela = w;
        if (!janela || !janela->isEnabled() || !janela->windowHandle()->isExposed())
            return;
        // A modal window over it takes its keys: X gives it the keyboard,
        // which Qt asked of a window manager that has not given it.
        QWindow *modal = QGuiApplication::modalWindow();
        if (modal && modal->isVisible() && EntregaTeclado::Bloqueada(janela->windowHandle(), modal)) {
            if (modal->isExposed() && modal->handle() && !std::exchange(avisado_, true))
                DaFoco(modal);
            return;
        }
        if (QApplication::focusWidget())
            return;
        QApplication::setActiveWindow(janela);
        if (QGuiApplication::focusWindow() != janela->windowHandle() && !avisado_) {
            avisado_ = true;
            xcb_focus_in_event_t aviso{};
            aviso.response_type = XCB_FOCUS_IN;
            aviso.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
            aviso.event = focoX_;
            aviso.mode = XCB_NOTIFY_MODE_NORMAL;
            xcb_send_event(X(), 0, focoX_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&aviso));
            xcb_flush(X());
        }
    }

    void Saindo(bool visivel)
    {
        auto *propria = qobject_cast<QWindow *>(sender());
        const Qt::WindowType tipo = propria ? propria->type() : Qt::Widget;
        if (visivel || !propria || propria->parent() || !propria->handle() || !X()
            || (tipo != Qt::Dialog && tipo != Qt::Window))
            return;
        // Whether it has the keyboard is asked of the X server: the window
        // manager may have given it before the program has read so.
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> foco(
            xcb_get_input_focus_reply(X(), xcb_get_input_focus(X()), nullptr), &std::free);
        if (propria != QGuiApplication::focusWindow() && (!foco || foco->focus != propria->winId()))
            return;
        if (QWindow *abaixo = Abaixo(propria)) {
            DaFoco(abaixo);
            saiu_ = propria;
            para_ = abaixo;
        }
    }

    QPointer<QWindow> saiu_, para_;
    quint32 focoX_ = 0;    // the window X gives the keys to
    bool avisado_ = false; // the FocusIn to ourselves sent, or the one read ours
};

} // namespace

bool EntregaTeclado::Bloqueada(QWindow *janela, QWindow *modal)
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

void EntregaTeclado::AtivaPeloUsuario(QWindow *janela)
{
    if (!janela || !janela->handle() || !X())
        return;
    // _NET_ACTIVE_WINDOW with the source of a user's request (2): a window
    // manager that keeps a new window from stealing the keyboard (and maps it
    // under the window in use) raises it and gives it the keyboard.
    const char nome[] = "_NET_ACTIVE_WINDOW";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atomo(
        xcb_intern_atom_reply(X(), xcb_intern_atom(X(), 0, sizeof nome - 1, nome), nullptr), &std::free);
    const xcb_screen_t *tela = xcb_setup_roots_iterator(xcb_get_setup(X())).data;
    if (!atomo || !tela)
        return;
    xcb_client_message_event_t pedido{};
    pedido.response_type = XCB_CLIENT_MESSAGE;
    pedido.format = 32;
    pedido.window = static_cast<xcb_window_t>(janela->winId());
    pedido.type = atomo->atom;
    pedido.data.data32[0] = 2;
    pedido.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(X(), 0, tela->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&pedido));
    xcb_flush(X());
}

void EntregaTeclado::Instala()
{
    static Entrega *entrega = nullptr;
    if (!entrega) {
        entrega = new Entrega(qApp);
        qApp->installEventFilter(entrega);
    }
}
