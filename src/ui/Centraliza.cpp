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
#include <QWidget>
#include <QWindow>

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

// The window manager shifts a window by its frame when it maps it: a few
// pixels across, a title bar down. Anything beyond that is the user's move.
bool PertoDe(QPoint posta, QPoint agora)
{
    const QPoint d = agora - posta;
    return qAbs(d.x()) <= 10 && qAbs(d.y()) <= 40;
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
    QPoint canto = alvo.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2);
    if (area.isValid()) {
        canto.setX(qBound(area.left(), canto.x(), qMax(area.left(), area.right() - tamanho.width() + 1)));
        canto.setY(qBound(area.top(), canto.y(), qMax(area.top(), area.bottom() - tamanho.height() + 1)));
    }
    // move() marks the position as chosen, so that neither Qt nor the
    // platform places the window again when it is mapped.
    dialogo->move(canto);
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
    if (const QWindow *w = janela->windowHandle(); w && !w->frameMargins().isNull())
        return w->frameMargins();
    const auto moldura = [](const QWidget *w) {
        const QRect quadro = w->frameGeometry();
        const QRect g = w->geometry();
        return QMargins(g.left() - quadro.left(), g.top() - quadro.top(), quadro.right() - g.right(),
                        quadro.bottom() - g.bottom());
    };
    if (janela->isVisible() && janela->frameGeometry() != janela->geometry())
        return moldura(janela);
    // Before its first framing a window is likely to get what the others got.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != janela && w->isVisible() && !(w->windowFlags() & Qt::FramelessWindowHint)
            && w->frameGeometry() != w->geometry())
            return moldura(w);
    // Platforms without a window manager draw no frame.
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
        return {};
    const int borda = 4;
    return QMargins(borda, borda + janela->style()->pixelMetric(QStyle::PM_TitleBarHeight), borda, borda);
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
    QPoint canto = quadro.topLeft();
    canto.setX(qBound(area.left(), canto.x(), qMax(area.left(), area.right() - quadro.width() + 1)));
    canto.setY(qBound(area.top(), canto.y(), qMax(area.top(), area.bottom() - quadro.height() + 1)));
    if (canto != quadro.topLeft()) {
        janela->move(canto);
        if (janela->property(kCentradaEm).isValid())
            janela->setProperty(kCentradaEm, canto);
    }
}

bool TCentralizaJanelas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Show && !evento->spontaneous() && objeto->isWidgetType()
        && !mostrando_.contains(objeto)) {
        auto *w = static_cast<QWidget *>(objeto);
        const Qt::WindowType tipo = w->windowType();
        if (w->isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog)
            && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            // The first time, a dialog grows to what its layout needs, then
            // every window is centred, unless its code chose where it goes
            // (it called move() before showing it).
            if (!w->property(kCentrada).toBool()) {
                w->setProperty(kCentrada, true);
                if (qobject_cast<QDialog *>(w))
                    CresceAoLeiaute(w);
                AjustaTamanho(w);
                if (!w->testAttribute(Qt::WA_Moved))
                    Centraliza(w, Referencia(w));
            } else {
                AjustaTamanho(w);
            }
            // A window that places itself when shown (at the foot of the
            // main window, say) does so now; what it chose is then brought
            // inside the screen before the window is mapped.
            QPointer<QWidget> janela(w);
            mostrando_.insert(objeto);
            QCoreApplication::sendEvent(objeto, evento);
            mostrando_.remove(objeto);
            if (janela) {
                AjustaTamanho(janela);
                TrazParaDentro(janela);
            }
            return true;
        }
    }
    // The window manager places the main window after it is shown, so a
    // dialog opened at start-up was centred on where it was before; it
    // follows the main window until the user moves it.
    if (evento->type() == QEvent::Move && objeto->isWidgetType() && qobject_cast<QMainWindow *>(objeto)) {
        auto *principal = static_cast<QWidget *>(objeto);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const QVariant em = w->property(kCentradaEm);
            if (w != principal && w->isVisible() && em.isValid() && PertoDe(em.toPoint(), w->pos()) && Referencia(w) == principal)
                Centraliza(w, principal);
        }
    }
    return QObject::eventFilter(objeto, evento);
}

void InstalaCentralizacaoJanelas()
{
    static TCentralizaJanelas *filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new TCentralizaJanelas(qApp);
    qApp->installEventFilter(filtro);
}
