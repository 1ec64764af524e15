#include "platform/ui/gui/InicioVisivel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

namespace {

// Where the caret was before it was moved to the start, and the text it was
// in: a text changed since (a record loaded) has its own caret.
constexpr const char *kCursor = "zorvInicioVisivelCursor";
constexpr const char *kTexto = "zorvInicioVisivelTexto";
// The field's text changes are followed.
constexpr const char *kLigado = "zorvInicioVisivelLigado";
// Keys reach the field while the focus is on its owner (a grid hands the
// first key to its cell editor): it is being typed into, and its caret stays
// where the keys leave it until the focus next comes or goes.
constexpr const char *kDigitado = "zorvInicioVisivelDigitado";

// A spin box's field keeps its caret: its own steps read and set it. So
// does the cell editor of a grid or a list (any scrolled view but a page's
// scroll area): the grid shows it only while a cell is typed, moves it from
// cell to cell and sets its text and caret itself.
bool Vigiado(const QLineEdit *campo)
{
    if (qobject_cast<const QAbstractSpinBox *>(campo->parentWidget()))
        return false;
    // Up to its window, the window itself included (a grid or a list that is
    // a window of its own: a drop-down list, a grid shown alone).
    for (const QWidget *p = campo->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p))
            return false;
    return true;
}

} // namespace

namespace {
QPointer<InicioVisivel> gInstalado;
} // namespace

void InicioVisivel::Instala()
{
    if (gInstalado || !qApp)
        return;
    gInstalado = new InicioVisivel(qApp);
}

void InicioVisivel::Remove()
{
    if (gInstalado && qApp)
        qApp->removeEventFilter(gInstalado);
    delete gInstalado.data();
}

InicioVisivel::InicioVisivel(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool InicioVisivel::Deixado(const QLineEdit *campo)
{
    // The widget that takes the field's focus (a list box's text field gives
    // it to the list box).
    const QWidget *dono = campo;
    while (dono->focusProxy())
        dono = dono->focusProxy();
    return campo->window()->focusWidget() != dono;
}

void InicioVisivel::Liga(QLineEdit *campo)
{
    if (campo->property(kLigado).toBool())
        return;
    campo->setProperty(kLigado, true);
    // A text put in while the clerk is elsewhere (a record loaded, a value
    // stored in its display form after the exit) is shown from its start;
    // so is the same text put in again, which moves the caret to its end
    // without changing the text.
    // A selection made while the clerk is elsewhere is meant for the next
    // entry (typing replaces it) and is kept.
    const auto aoMudar = [campo] {
        if (Deixado(campo) && !campo->property(kDigitado).toBool() && !campo->hasSelectedText())
            MostraInicio(campo);
    };
    connect(campo, &QLineEdit::textChanged, campo, aoMudar);
    connect(campo, &QLineEdit::cursorPositionChanged, campo, aoMudar);
    if (Deixado(campo))
        MostraInicio(campo);
}

void InicioVisivel::MostraInicio(QLineEdit *campo)
{
    if (campo->cursorPosition() == 0 && !campo->hasSelectedText())
        return;
    campo->setProperty(kCursor, campo->cursorPosition());
    campo->setProperty(kTexto, campo->text());
    campo->home(false);
}

void InicioVisivel::DevolveCursor(QLineEdit *campo)
{
    const QVariant cursor = campo->property(kCursor);
    if (!cursor.isValid())
        return;
    const bool mesmoTexto = campo->property(kTexto).toString() == campo->text();
    campo->setProperty(kCursor, QVariant());
    campo->setProperty(kTexto, QVariant());
    if (mesmoTexto && campo->cursorPosition() == 0 && !campo->hasSelectedText())
        campo->setCursorPosition(cursor.toInt());
}

bool InicioVisivel::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::Show && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut && tipo != QEvent::KeyPress
        && tipo != QEvent::InputMethod)
        return false;
    auto *campo = qobject_cast<QLineEdit *>(objeto);
    if (!campo || !Vigiado(campo))
        return false;
    Liga(campo);
    if (tipo == QEvent::KeyPress || tipo == QEvent::InputMethod) {
        if (Deixado(campo))
            campo->setProperty(kDigitado, true);
        return false;
    }
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut)
        campo->setProperty(kDigitado, QVariant());
    if (tipo == QEvent::FocusOut && Deixado(campo)) {
        MostraInicio(campo);
    } else if (tipo == QEvent::FocusIn) {
        // Tab and Backtab select the text (or go to a mask's first blank),
        // a click and a shortcut place the caret themselves; any other
        // entry finds the caret where the clerk left it.
        const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
        if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason || razao == Qt::MouseFocusReason
            || razao == Qt::ShortcutFocusReason) {
            campo->setProperty(kCursor, QVariant());
            campo->setProperty(kTexto, QVariant());
        } else {
            DevolveCursor(campo);
        }
    }
    return false;
}
