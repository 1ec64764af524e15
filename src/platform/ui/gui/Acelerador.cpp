#include "platform/ui/gui/Acelerador.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>

namespace {

// The controls that would take a key's text: boxes and lists (a list or a
// closed combo goes to the first item with that letter).
bool TomaTexto(const QObject *objeto)
{
    return qobject_cast<const QLineEdit *>(objeto) || qobject_cast<const QTextEdit *>(objeto)
           || qobject_cast<const QPlainTextEdit *>(objeto) || qobject_cast<const QAbstractSpinBox *>(objeto)
           || qobject_cast<const QComboBox *>(objeto) || qobject_cast<const QAbstractItemView *>(objeto);
}

class CliqueImediato : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Alt+F4 closes the window, also while one of its lists is open: the
        // list has the keyboard then, and would only close itself, leaving
        // the clerk with a window that neither closed nor said why. The
        // list goes, and the window's close runs as the window manager's
        // would (its exit check and question included). A list closes on the
        // key's shortcut override, which comes first.
        if ((evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress)
            && QApplication::activePopupWidget()) {
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            if (tecla->key() == Qt::Key_F4 && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
                QWidget *popup = QApplication::activePopupWidget();
                QWidget *dono = popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
                for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
                    QApplication::activePopupWidget()->close();
                if (dono && dono->isVisible())
                    dono->close();
                return true;
            }
        }
        // No shortcut took the Alt+letter: the control passes it on as one
        // with no use for it, so that the window and pages around it still
        // read it, and types nothing.
        if (evento->type() == QEvent::KeyPress && TomaTexto(objeto)
            && Acelerador::TeclaDeComando(static_cast<QKeyEvent *>(evento))) {
            evento->ignore();
            return true;
        }
        if (evento->type() != QEvent::Shortcut)
            return false;
        auto *botao = qobject_cast<QAbstractButton *>(objeto);
        const auto *atalho = static_cast<QShortcutEvent *>(evento);
        if (!botao || !botao->isEnabled() || atalho->isAmbiguous()
            || atalho->key() != QKeySequence::mnemonic(botao->text()))
            return false;
        botao->click();
        return true;
    }
};

} // namespace

bool Acelerador::TeclaDeComando(const QKeyEvent *tecla)
{
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    // Alt+Backspace is the undo of a page's record, never a Backspace: an
    // edit would take it as one and erase the selected text.
    return tecla->key() == Qt::Key_Backspace || (!tecla->text().isEmpty() && tecla->text().at(0).isPrint());
}

void Acelerador::Instala()
{
    static CliqueImediato *filtro = nullptr;
    if (filtro)
        return;
    filtro = new CliqueImediato(qApp);
    qApp->installEventFilter(filtro);
}
