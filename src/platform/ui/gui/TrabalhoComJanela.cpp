#include "platform/ui/gui/TrabalhoComJanela.h"

#include "platform/ui/TrabalhoProprio.h"
#include "platform/ui/gui/OrdemTeclas.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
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

// A window at work: entered by each run of the work's events (nested work
// is another window on top), and the time it was on the screen from, kept
// from one run to the next.
struct Obra {
    VistaDaPagina vista;
    int nivel = 0; // runs of its events under way
};

class VigiaDoX final : public QObject, public QAbstractNativeEventFilter, public TrabalhoProprio::Vigia {
public:
    explicit VigiaDoX(xcb_connection_t *x);
    void Entra(QWidget *janela) override;
    void Sai(QWidget *janela) override;
    bool nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    OrdemTeclas::Destino Tecla(const xcb_key_press_event_t *tecla) const;

private:
    void Marca(VistaDaPagina &vista);
    const Obra *Atual() const; // the innermost work under way

    xcb_connection_t *x_;
    xcb_atom_t marca_ = XCB_NONE;
    std::vector<Obra> pilha_; // the windows at work, the innermost last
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
    // An inner work that has ended is over: the window entered again keeps
    // its time on the screen, another goes on top.
    while (!pilha_.empty() && pilha_.back().nivel == 0 && pilha_.back().vista.pagina != janela)
        pilha_.pop_back();
    if (pilha_.empty() || pilha_.back().vista.pagina != janela) {
        pilha_.emplace_back();
        pilha_.back().vista.Muda(janela);
    }
    ++pilha_.back().nivel;
}

void VigiaDoX::Sai(QWidget *janela)
{
    // The innermost run of `janela`; of any window, when it went during the run.
    auto obra = std::find_if(pilha_.rbegin(), pilha_.rend(), [janela](const Obra &o) { return o.nivel > 0 && o.vista.pagina == janela; });
    if (obra == pilha_.rend())
        obra = std::find_if(pilha_.rbegin(), pilha_.rend(), [](const Obra &o) { return o.nivel > 0; });
    if (obra == pilha_.rend())
        return;
    --obra->nivel;
    Marca(obra->vista); // the events just run painted what was pending
}

const Obra *VigiaDoX::Atual() const
{
    const auto obra = std::find_if(pilha_.rbegin(), pilha_.rend(), [](const Obra &o) { return o.nivel > 0; });
    return obra == pilha_.rend() ? nullptr : &*obra;
}

bool VigiaDoX::nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *)
{
    auto *evento = static_cast<xcb_generic_event_t *>(mensagem);
    const uint8_t t = evento && tipo == "xcb_generic_event_t" ? evento->response_type & 0x7f : 0;
    if (t != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *aviso = reinterpret_cast<xcb_property_notify_event_t *>(evento);
    if (aviso->atom != marca_)
        return false;
    for (Obra &obra : pilha_)
        if (obra.vista.pedida && !obra.vista.desde && aviso->window == obra.vista.xid)
            obra.vista.desde = aviso->time;
    return true;
}

bool VigiaDoX::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::Hide: // shown again, a page is on the screen again from a new time
        for (Obra &obra : pilha_)
            if (objeto == obra.vista.pagina)
                obra.vista.Muda(obra.vista.pagina);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // A click elsewhere while the work runs is for no one.
        return Atual() && objeto->isWidgetType() && Atual()->vista.pagina
               && static_cast<QWidget *>(objeto)->window() != Atual()->vista.pagina->window();
    default:
        return false;
    }
}

// The keeper's question (OrdemTeclas::Obra). A key's release goes where its
// press went: the keeper holds it behind a press it holds.
OrdemTeclas::Destino VigiaDoX::Tecla(const xcb_key_press_event_t *tecla) const
{
    using Destino = OrdemTeclas::Destino;
    const Obra *obra = Atual();
    if (!obra)
        return Destino::SemObra;
    const bool solta = (tecla->response_type & 0x7f) == XCB_KEY_RELEASE;
    return solta || obra->vista.Depois(tecla) ? Destino::DaJanela : Destino::DepoisDaObra;
}

OrdemTeclas::Destino RegraDaObra(const void *tecla)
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
