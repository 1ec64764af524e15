/*
 * Feeds typed text to the program through Qt's event queue, one key at a time. Posta turns the
 * text into press and release events addressed to this object, not to a window, so the destination
 * is still open when each is queued. As the event loop delivers them, event moves copies into a
 * first-in, first-out list, and Entrega passes them to the window focused at that moment or tries
 * again later. A shared count of undelivered events tells Espera when to stop pumping the loop.
 */
#include "DigitacaoAntecipada.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/ui/TrabalhoProprio.h"

namespace testsupport {

namespace {

struct Nomeada {
    const char *nome;
    int tecla;
    Qt::KeyboardModifiers modificadores;
    const char *texto;
};

// Names match exactly, case included. The text is the character the key produces, empty where
// there is none; a Ctrl letter gives its control code, so V, the 22nd letter, gives 0x16.
const Nomeada kNomeadas[] = {
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
    {"BackTab", Qt::Key_Backtab, Qt::ShiftModifier, ""},
    {"Enter", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {"Up", Qt::Key_Up, Qt::NoModifier, ""},
    {"Down", Qt::Key_Down, Qt::NoModifier, ""},
    {"Left", Qt::Key_Left, Qt::NoModifier, ""},
    {"Right", Qt::Key_Right, Qt::NoModifier, ""},
    {"Home", Qt::Key_Home, Qt::NoModifier, ""},
    {"End", Qt::Key_End, Qt::NoModifier, ""},
    {"Del", Qt::Key_Delete, Qt::NoModifier, "\x7f"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, "\x01"},
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, "\x16"},
    {"AltInsert", Qt::Key_Insert, Qt::AltModifier, ""},
    {"AltB", Qt::Key_B, Qt::AltModifier, "b"},
    {"AltU", Qt::Key_U, Qt::AltModifier, "u"},
    {"AltJ", Qt::Key_J, Qt::AltModifier, "j"},
    {"F6", Qt::Key_F6, Qt::NoModifier, ""},
    {"ShiftF6", Qt::Key_F6, Qt::ShiftModifier, ""},
};

// The key code of a typed character, as the window system reports it.
int TeclaDe(QChar c)
{
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    // Qt's codes for Latin letters are those of the capitals: 'a' gives 65, Qt::Key_A, while the
    // event's text keeps the small letter.
    return c.toUpper().unicode();
}

} // namespace

DigitacaoAntecipada::DigitacaoAntecipada(QObject *parent) : QObject(parent) {}

void DigitacaoAntecipada::PostaTecla(int tecla, Qt::KeyboardModifiers modificadores, const QString &texto)
{
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, tecla, modificadores, texto));
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, tecla, modificadores, texto));
    pendentes_ += 2;
}

void DigitacaoAntecipada::Posta(const QString &teclas)
{
    for (qsizetype i = 0; i < teclas.size(); ++i) {
        const QChar c = teclas.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype fim = teclas.indexOf(QLatin1Char('}'), i);
            // With no closing brace, or with an unknown word, the brace is typed as itself and the
            // rest follows letter by letter: "{tab}" makes five keys.
            const QString nome = fim > i ? teclas.mid(i + 1, fim - i - 1) : QString();
            const Nomeada *achada = nullptr;
            for (const Nomeada &n : kNomeadas)
                if (nome == QLatin1String(n.nome))
                    achada = &n;
            if (achada) {
                PostaTecla(achada->tecla, achada->modificadores, QString::fromLatin1(achada->texto));
                // For "{Tab}" at 0 this is 4, the closing brace, which the loop's increment then
                // steps over.
                i = fim;
                continue;
            }
        }
        PostaTecla(TeclaDe(c), Qt::NoModifier, QString(c));
    }
}

bool DigitacaoAntecipada::event(QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
        return QObject::event(evento);
    // Qt deletes a posted event once this handler returns, so a key that may have to wait needs a
    // copy.
    esperando_.emplace_back(static_cast<QKeyEvent *>(evento->clone()));
    Entrega();
    return true;
}

void DigitacaoAntecipada::Entrega()
{
    while (!esperando_.empty()) {
        // The window system hands a key to the window that has the focus,
        // which gives it to its focused control.
        QWindow *janela = QGuiApplication::focusWindow();
        if (!janela) {
            if (QWidget *foco = QApplication::focusWidget())
                janela = foco->window()->windowHandle();
        }
        const QWidget *modal = QApplication::activeModalWidget();
        // An open popup lifts the modal check, since its window differs from the modal one.
        if (TrabalhoProprio::EmCurso() || !janela || !janela->isVisible()
            || (modal && modal->windowHandle() != janela && !QApplication::activePopupWidget())) {
            QTimer::singleShot(1, this, &DigitacaoAntecipada::Entrega); // again once the program has moved on
            return;
        }
        std::unique_ptr<QKeyEvent> tecla = std::move(esperando_.front());
        // Taken off before sending: a key that opens a dialog with its own event loop re-enters
        // here, and the next key must then be at the front.
        esperando_.pop_front();
        --pendentes_;
        tecla->setAccepted(true);
        QCoreApplication::sendEvent(janela, tecla.get());
    }
}

bool DigitacaoAntecipada::Espera(int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    while (pendentes_ > 0 && relogio.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // What the last keys started (a focus moved on, a row written).
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    // Read after the settling rounds, so keys handed on during them count as delivered.
    return pendentes_ == 0;
}

} // namespace testsupport
