#include "ui/Centraliza.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace {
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
    QScreen *tela = referencia ? referencia->screen() : dialogo->screen();
    const QRect area = tela ? tela->availableGeometry() : QRect();
    const QRect alvo = referencia ? referencia->frameGeometry() : area;
    if (!alvo.isValid())
        return;
    // frameGeometry includes the title bar once the window manager framed the
    // window; before that it is the plain geometry, which is as good a guess.
    QSize tamanho = dialogo->frameGeometry().size();
    if (tamanho.isEmpty())
        tamanho = dialogo->size();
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

bool TCentralizaJanelas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        auto *w = static_cast<QWidget *>(objeto);
        // Only real dialogs, the first time, and never one whose code chose
        // where it goes (it called move() before showing it).
        if (w->isWindow() && qobject_cast<QDialog *>(w) && !w->property(kCentrada).toBool()) {
            w->setProperty(kCentrada, true);
            CresceAoLeiaute(w);
            if (!w->testAttribute(Qt::WA_Moved) && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                Centraliza(w, Referencia(w));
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
