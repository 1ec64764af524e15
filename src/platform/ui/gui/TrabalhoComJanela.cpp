#include "platform/ui/gui/TrabalhoComJanela.h"

#include "platform/ui/TrabalhoProprio.h"
#include "platform/ui/gui/OrdemTeclas.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <xcb/xproto.h>

namespace {

// No clerk answers a window sooner than this after it is on the screen: a
// key typed sooner was typed ahead, before the clerk could see the window
// (a Space typed on 30 ms after the Enter that brought the progress up).
constexpr qint32 kReacaoMs = 250;

// A page and the X time it was on the screen from.
struct VistaDaPagina {
    QPointer<QWidget> pagina;
    xcb_window_t xid = XCB_NONE;
    bool pedida = false;
    std::optional<xcb_timestamp_t> desde;

    void Muda(QWidget *nova)
    {
        *this = VistaDaPagina();
        pagina = nova;
    }
    bool Mostrada() const { return pagina && pagina->isVisible(); }
    // Typed after the page was on the screen, in its window.
    bool Depois(const xcb_key_press_event_t *tecla) const
    {
        return desde && Mostrada() && tecla->event == xid && static_cast<qint32>(tecla->time - *desde) >= kReacaoMs;
    }
};

class VigiaDoX final : public QObject, public QAbstractNativeEventFilter, public TrabalhoProprio::Vigia {
public:
    explicit VigiaDoX(xcb_connection_t *x);
    void Entra(QWidget *janela) override;
    void Sai(QWidget *janela) override;
    void Resguarda(QWidget *pagina) override;
    bool nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    int Tecla(const xcb_key_press_event_t *tecla);

private:
    void Marca(VistaDaPagina &vista);

    xcb_connection_t *x_;
    xcb_atom_t marca_ = XCB_NONE;
    VistaDaPagina trabalho_;   // the window, or page, at work
    VistaDaPagina resguardo_;  // the page that replaces stored data
    std::set<quint8> seguras_; // keys pressed before the work's window: their release waits too
    int nivel_ = 0;
};

VigiaDoX *vigiaDoX = nullptr;

VigiaDoX::VigiaDoX(xcb_connection_t *x) : QObject(qApp), x_(x)
{
    static const char nome[] = "_ZORV_NA_TELA";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atomo(
        xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, sizeof nome - 1, nome), nullptr), &std::free);
    if (atomo)
        marca_ = atomo->atom;
    if (QAbstractEventDispatcher *despacho = QAbstractEventDispatcher::instance(qApp->thread()))
        despacho->installNativeEventFilter(this);
    qApp->installEventFilter(this);
}

// Asks the X server's time once the page is painted on a window on the
// screen: the request goes after the painting's.
void VigiaDoX::Marca(VistaDaPagina &vista)
{
    QWindow *w = vista.Mostrada() ? vista.pagina->window()->windowHandle() : nullptr;
    if (vista.pedida || marca_ == XCB_NONE || !w || !w->isExposed())
        return;
    vista.xid = static_cast<xcb_window_t>(w->winId());
    vista.pedida = true;
    xcb_change_property(x_, XCB_PROP_MODE_APPEND, vista.xid, marca_, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(x_);
}

void VigiaDoX::Entra(QWidget *janela)
{
    if (janela != trabalho_.pagina) { // another window, or the same shown again
        trabalho_.Muda(janela);
        seguras_.clear();
    }
    ++nivel_;
}

void VigiaDoX::Sai(QWidget *)
{
    --nivel_;
    Marca(trabalho_); // the events just run painted what was pending
}

void VigiaDoX::Resguarda(QWidget *pagina)
{
    resguardo_.Muda(pagina); // its time is asked as it is painted
}

bool VigiaDoX::nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *)
{
    auto *evento = static_cast<xcb_generic_event_t *>(mensagem);
    if (tipo != "xcb_generic_event_t" || !evento || (evento->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *aviso = reinterpret_cast<xcb_property_notify_event_t *>(evento);
    if (aviso->atom != marca_)
        return false;
    for (VistaDaPagina *vista : {&trabalho_, &resguardo_})
        if (vista->pedida && !vista->desde && aviso->window == vista->xid)
            vista->desde = aviso->time;
    return true;
}

bool VigiaDoX::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::Hide: // shown again, a page is on the screen again from a new time
        for (VistaDaPagina *vista : {&trabalho_, &resguardo_})
            if (objeto == vista->pagina)
                vista->Muda(nullptr);
        return false;
    case QEvent::Paint:
        if (resguardo_.pagina && !resguardo_.pedida && objeto->isWidgetType()
            && (objeto == resguardo_.pagina || resguardo_.pagina->isAncestorOf(static_cast<QWidget *>(objeto))))
            Marca(resguardo_);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // A click elsewhere while the work runs is for no one.
        return nivel_ > 0 && objeto->isWidgetType() && trabalho_.pagina
               && static_cast<QWidget *>(objeto)->window() != trabalho_.pagina->window();
    default:
        return false;
    }
}

// The keeper's question (OrdemTeclas::Obra).
int VigiaDoX::Tecla(const xcb_key_press_event_t *tecla)
{
    if (tecla && resguardo_.Mostrada()) {
        Marca(resguardo_); // not seen painted: from now on
        if (!resguardo_.Depois(tecla))
            return 2;
    }
    if (nivel_ == 0)
        return -1;
    if (!tecla)
        return 0;
    if ((tecla->response_type & 0x7f) == XCB_KEY_RELEASE)
        return seguras_.erase(tecla->detail) > 0 ? 0 : 1;
    if (trabalho_.Depois(tecla))
        return 1;
    seguras_.insert(tecla->detail);
    return 0;
}

int RegraDaObra(const void *tecla)
{
    return vigiaDoX->Tecla(static_cast<const xcb_key_press_event_t *>(tecla));
}

} // namespace

void TrabalhoComJanela::Instala()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (vigiaDoX || !x11 || !x11->connection())
        return; // without X the work's keys all wait in Qt's queue
    vigiaDoX = new VigiaDoX(x11->connection());
    TrabalhoProprio::Instala(vigiaDoX);
    OrdemTeclas::Obra = &RegraDaObra;
}
