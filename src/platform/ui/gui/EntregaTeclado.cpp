#include "platform/ui/gui/EntregaTeclado.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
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

class Entrega : public QObject {
public:
    using QObject::QObject;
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
