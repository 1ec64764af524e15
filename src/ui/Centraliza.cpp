#include "ui/Centraliza.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <optional>

namespace {
QRect &AreaDefinida()
{
    static QRect area;
    return area;
}

const char *const kCentrada = "zorvCentrada";
// Where the program put a dialog: while it is still there, the user has not
// moved it and it may follow its main window.
const char *const kCentradaEm = "zorvCentradaEm";
// The frame the window manager told (its sides as a rectangle's fields),
// with which the window was placed again.
const char *const kEmoldurada = "zorvEmoldurada";
// How often the frame was asked for, whether an ask is pending, and how many
// asks in a row found it as the window was placed with.
const char *const kEsperasMoldura = "zorvEsperasMoldura";
const char *const kEsperandoMoldura = "zorvEsperandoMoldura";
const char *const kMolduraIgual = "zorvMolduraIgual";

// The window manager shifts a window by its frame when it maps it: a few
// pixels across, a title bar down. Anything beyond that is the user's move.
bool PertoDe(QPoint posta, QPoint agora)
{
    const QPoint d = agora - posta;
    return qAbs(d.x()) <= 10 && qAbs(d.y()) <= 40;
}

// The frame the platform knows of a window, empty while it knows none: a
// window manager reparents a window into a frame before it sizes the frame,
// and a frame smaller than its window gives sides below zero meanwhile.
QMargins MolduraConhecida(const QWindow *w)
{
    const QMargins m = w ? w->frameMargins() : QMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return {};
    return m;
}

// Puts the window's frame (title bar and borders) at `canto`. A window that
// already exists is placed by its client area, `moldura` inside the frame:
// move() would take the frame Qt last saw around it, none for a moment after
// the window manager told a new one, and the title bar would go where the
// frame's corner was meant to be, above the screen's edge.
void PoeQuadro(QWidget *janela, QPoint canto, const QMargins &moldura)
{
    if (janela->testAttribute(Qt::WA_WState_Created) && janela->windowHandle())
        janela->setGeometry(QRect(canto + QPoint(moldura.left(), moldura.top()), janela->size()));
    else
        janela->move(canto);
}

// Where a frame of `tamanho` cornered at `canto` goes to be whole inside
// `area` (its top-left corner first when it is larger).
QPoint CantoDentro(const QRect &area, QPoint canto, QSize tamanho)
{
    if (!area.isValid())
        return canto;
    canto.setX(qBound(area.left(), canto.x(), qMax(area.left(), area.right() - tamanho.width() + 1)));
    canto.setY(qBound(area.top(), canto.y(), qMax(area.top(), area.bottom() - tamanho.height() + 1)));
    return canto;
}

// A dialog designed smaller than its layout needs (its designed size is its
// minimum) grows to what the layout needs, within its maximum: no control is
// squeezed below its size or laid over its neighbour.
void CresceAoLeiaute(QWidget *dialogo)
{
    QLayout *leiaute = dialogo->layout();
    if (!leiaute || leiaute->sizeConstraint() == QLayout::SetFixedSize)
        return;
    const QSize precisa = leiaute->totalMinimumSize().boundedTo(dialogo->maximumSize());
    if (!precisa.isValid())
        return;
    dialogo->setMinimumSize(dialogo->minimumSize().expandedTo(precisa));
    if (dialogo->width() < dialogo->minimumWidth() || dialogo->height() < dialogo->minimumHeight())
        dialogo->resize(dialogo->size().expandedTo(dialogo->minimumSize()));
}
}

TCentralizaJanelas::TCentralizaJanelas(QObject *parent) : QObject(parent) {}

QWidget *TCentralizaJanelas::Referencia(QWidget *dialogo)
{
    if (QWidget *pai = dialogo->parentWidget()) {
        QWidget *janela = pai->window();
        if (janela != dialogo && janela->isVisible())
            return janela;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != dialogo && w->isVisible() && qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

void TCentralizaJanelas::Centraliza(QWidget *dialogo, QWidget *referencia)
{
    const QRect area = AreaDisponivel(referencia ? referencia : dialogo);
    const QRect alvo = referencia ? referencia->frameGeometry() : area;
    if (!alvo.isValid())
        return;
    const QSize tamanho = dialogo->size().grownBy(Moldura(dialogo));
    const QPoint canto = CantoDentro(area, alvo.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2), tamanho);
    // move() marks the position as chosen, so that neither Qt nor the
    // platform places the window again when it is mapped.
    PoeQuadro(dialogo, canto, Moldura(dialogo));
    dialogo->setProperty(kCentradaEm, canto);
}

QRect TCentralizaJanelas::AreaDisponivel(const QWidget *janela)
{
    if (AreaDefinida().isValid())
        return AreaDefinida();
    QScreen *tela = janela ? janela->screen() : nullptr;
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect();
}

void TCentralizaJanelas::DefineArea(const QRect &area)
{
    AreaDefinida() = area;
}

QMargins TCentralizaJanelas::Moldura(const QWidget *janela)
{
    if (janela->windowFlags() & Qt::FramelessWindowHint)
        return {};
    // What the platform knows of the window's frame (an X window manager
    // tells it once it framed the window).
    if (const QMargins m = MolduraConhecida(janela->windowHandle()); !m.isNull())
        return m;
    // While the window manager is still framing a window, its frame and
    // client area may be told at different moments: a frame that does not
    // hold the client area is no frame yet.
    const auto moldura = [](const QWidget *w) -> std::optional<QMargins> {
        const QRect quadro = w->frameGeometry();
        const QRect g = w->geometry();
        if (quadro == g || !quadro.contains(g))
            return std::nullopt;
        return QMargins(g.left() - quadro.left(), g.top() - quadro.top(), quadro.right() - g.right(),
                        quadro.bottom() - g.bottom());
    };
    if (janela->isVisible())
        if (const auto m = moldura(janela))
            return *m;
    // Before its first framing a window is likely to get what the others got.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != janela && w->isVisible() && !(w->windowFlags() & Qt::FramelessWindowHint))
            if (const auto m = moldura(w))
                return *m;
    // Platforms without a window manager draw no frame.
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
        return {};
    // A common window manager's frame, which it draws in the screen's
    // pixels whatever the program's scale: a guess until it tells the real
    // one (the window is then placed again).
    const qreal escala = janela->devicePixelRatioF() > 0 ? janela->devicePixelRatioF() : 1.0;
    const auto logico = [escala](int pixels) { return qCeil(pixels / escala); };
    return QMargins(logico(4), logico(28), logico(4), logico(4));
}

void TCentralizaJanelas::AjustaTamanho(QWidget *janela)
{
    const QRect area = AreaDisponivel(janela);
    if (!area.isValid())
        return;
    const QSize limite = area.size().shrunkBy(Moldura(janela)).expandedTo(QSize(1, 1));
    // A minimum beyond the screen would keep part of the window out of reach:
    // the window's layout then shares what there is (or its page scrolls).
    if (janela->minimumWidth() > limite.width() || janela->minimumHeight() > limite.height())
        janela->setMinimumSize(janela->minimumSize().boundedTo(limite));
    if (janela->width() > limite.width() || janela->height() > limite.height())
        janela->resize(janela->size().boundedTo(limite));
}

void TCentralizaJanelas::TrazParaDentro(QWidget *janela)
{
    const QRect area = AreaDisponivel(janela);
    if (!area.isValid())
        return;
    const QMargins moldura = Moldura(janela);
    const QRect quadro(janela->pos(), janela->size().grownBy(moldura));
    const QPoint canto = CantoDentro(area, quadro.topLeft(), quadro.size());
    if (canto != quadro.topLeft()) {
        PoeQuadro(janela, canto, moldura);
        if (janela->property(kCentradaEm).isValid())
            janela->setProperty(kCentradaEm, canto);
    }
}

void TCentralizaJanelas::PoeDentro(QWidget *janela, QPoint canto)
{
    // Its code chose the place: the window no longer follows its main
    // window as a centred one does.
    janela->setProperty(kCentradaEm, QVariant());
    const QMargins moldura = Moldura(janela);
    PoeQuadro(janela, CantoDentro(AreaDisponivel(janela), canto, janela->size().grownBy(moldura)), moldura);
}

bool TCentralizaJanelas::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipoEvento = evento->type();
    if ((tipoEvento == QEvent::Show || tipoEvento == QEvent::ShowToParent || tipoEvento == QEvent::Move)
        && objeto->isWidgetType()) {
        auto *w = static_cast<QWidget *>(objeto);
        const Qt::WindowType tipo = w->windowType();
        const bool janela = w->isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog);
        const bool janelaComum =
            janela && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
        if (janelaComum && tipoEvento == QEvent::Show && !evento->spontaneous())
            AoMostrar(w);
        // A window shown maximized (as the clerk left it) takes the size its
        // minimum allows, frame included, and gets back its own size when
        // the clerk restores it: both are fitted to the screen before the
        // window manager sees them, else the title bar or the foot of the
        // window stays beyond the screen's edge, maximized or not.
        else if (janela && tipoEvento == QEvent::Show && !evento->spontaneous()
                 && !(w->windowState() & Qt::WindowMinimized))
            AjustaTamanho(w);
        // The window's own show handling ran (a window may place itself at
        // the foot of the main window): what it chose is brought inside the
        // screen as the window is mapped.
        else if (janelaComum && tipoEvento == QEvent::ShowToParent && w->property(kCentrada).toBool()) {
            AjustaTamanho(w);
            TrazParaDentro(w);
        } else if (janelaComum && tipoEvento == QEvent::Move && w->isVisible())
            AoEmoldurar(w);
    }
    // The window manager places the main window after it is shown, so a
    // dialog opened at start-up was centred on where it was before; it
    // follows the main window until the user moves it.
    if (tipoEvento == QEvent::Move && objeto->isWidgetType() && qobject_cast<QMainWindow *>(objeto)) {
        auto *principal = static_cast<QWidget *>(objeto);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const QVariant em = w->property(kCentradaEm);
            if (w != principal && w->isVisible() && em.isValid() && PertoDe(em.toPoint(), w->pos()) && Referencia(w) == principal)
                Centraliza(w, principal);
        }
    }
    // The show goes on as Qt sends it: sent again from here, it would reach
    // the application's other filters twice.
    return QObject::eventFilter(objeto, evento);
}

void TCentralizaJanelas::AoMostrar(QWidget *w)
{
    // The first time, a window grows to what its layout needs, then it is
    // centred, unless its code chose where it goes (it called move() before
    // showing it).
    if (!w->property(kCentrada).toBool()) {
        w->setProperty(kCentrada, true);
        // The main window's layout is its pages' business (they scroll).
        if (!qobject_cast<QMainWindow *>(w))
            CresceAoLeiaute(w);
        AjustaTamanho(w);
        // Qt's own centring of a dialog on its owner leaves the window to
        // the window manager's placement once the window exists (a corner
        // of the screen): the program places it.
        if (!w->testAttribute(Qt::WA_Moved))
            Centraliza(w, Referencia(w));
    } else {
        AjustaTamanho(w);
    }
}

void TCentralizaJanelas::AoEmoldurar(QWidget *w)
{
    // Once the window manager framed the window and told its frame, the
    // window is placed again with the real frame: a guess (at 150 % the
    // frame is drawn in the screen's pixels) puts a title bar beyond the
    // screen's edge.
    if (!w->property(kCentrada).toBool() || (w->windowFlags() & Qt::FramelessWindowHint))
        return;
    const QWindow *janela = w->windowHandle();
    if (!janela)
        return;
    // Once the window stays put, its frame is the window manager's business:
    // maximized and restored, the window gets the frame of its new state a
    // moment before its new size, and placed again then it would keep the
    // maximized size inside the restored frame, beyond the screen's edge.
    if (w->property(kMolduraIgual).toInt() >= 3 || w->property(kEsperasMoldura).toInt() >= 30)
        return;
    const QMargins m = MolduraConhecida(janela);
    const QRect lados(m.left(), m.top(), m.right(), m.bottom());
    if (!m.isNull() && w->property(kEmoldurada).toRect() == lados) {
        w->setProperty(kMolduraIgual, w->property(kMolduraIgual).toInt() + 1);
    } else if (!m.isNull()) {
        w->setProperty(kMolduraIgual, 0);
        w->setProperty(kEmoldurada, lados);
        const QVariant em = w->property(kCentradaEm);
        if (em.isValid() && PertoDe(em.toPoint(), w->pos()))
            Centraliza(w, Referencia(w));
        else
            TrazParaDentro(w);
    }
    // A busy window manager tells the frame after the window's last move,
    // or corrects it later without moving the window: it is asked again a
    // moment later, for a few seconds after the window is shown, until it
    // was found the same three times in a row (the window then stays put).
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
        return;
    const int vezes = w->property(kEsperasMoldura).toInt();
    if (vezes < 30 && w->property(kMolduraIgual).toInt() < 3 && !w->property(kEsperandoMoldura).toBool()) {
        w->setProperty(kEsperasMoldura, vezes + 1);
        w->setProperty(kEsperandoMoldura, true);
        QTimer::singleShot(100, w, [w] {
            w->setProperty(kEsperandoMoldura, false);
            if (w->isVisible())
                AoEmoldurar(w);
        });
    }
}

namespace {
TCentralizaJanelas *&FiltroInstalado()
{
    static TCentralizaJanelas *filtro = nullptr;
    return filtro;
}
}

void InstalaCentralizacaoJanelas()
{
    TCentralizaJanelas *&filtro = FiltroInstalado();
    if (filtro || !qApp)
        return;
    filtro = new TCentralizaJanelas(qApp);
    qApp->installEventFilter(filtro);
}

TAreaDeTela::TAreaDeTela(const QRect &area) : anterior_(AreaDefinida())
{
    AreaDefinida() = area;
}

TAreaDeTela::~TAreaDeTela()
{
    AreaDefinida() = anterior_;
}

TCentralizacaoInstalada::TCentralizacaoInstalada() : instalou_(!FiltroInstalado())
{
    InstalaCentralizacaoJanelas();
}

TCentralizacaoInstalada::~TCentralizacaoInstalada()
{
    TCentralizaJanelas *&filtro = FiltroInstalado();
    if (!instalou_ || !filtro)
        return;
    delete filtro;
    filtro = nullptr;
}

bool TCentralizaJanelas::Assentada(const QWidget *janela)
{
    return !janela->property(kEsperandoMoldura).toBool();
}
