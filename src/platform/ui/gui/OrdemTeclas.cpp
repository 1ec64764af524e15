#include "platform/ui/gui/OrdemTeclas.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QTimer>
#include <exception>

OrdemTeclas &OrdemTeclas::Instancia()
{
    static OrdemTeclas *ordem = new OrdemTeclas;
    return *ordem;
}

OrdemTeclas::OrdemTeclas() : QObject(qApp)
{
    qApp->installEventFilter(this);
}

void OrdemTeclas::Depois(QObject *contexto, std::function<void()> trabalho)
{
    OrdemTeclas &o = Instancia();
    ++o.pendentes_;
    QPointer<QObject> alvo(contexto);
    const bool comContexto = contexto != nullptr;
    // The timer hangs on the keeper itself, so that the count always comes
    // down, whatever becomes of the context.
    QTimer::singleShot(0, &o, [&o, alvo, comContexto, trabalho = std::move(trabalho)] {
        --o.pendentes_;
        if (!comContexto || alvo) {
            try {
                trabalho();
            } catch (const std::exception &) {
            } catch (...) {
            }
        }
        o.Libera();
    });
}

OrdemTeclas::Segura::Segura()
{
    ++Instancia().pendentes_;
}

OrdemTeclas::Segura::~Segura()
{
    OrdemTeclas &o = Instancia();
    --o.pendentes_;
    // Handed on by the deferred work or the next key, never from inside the
    // handling of the key that made the program wait.
    if (o.pendentes_ == 0 && !o.fila_.empty())
        Depois(nullptr, [] {});
}

bool OrdemTeclas::Retendo()
{
    const OrdemTeclas &o = Instancia();
    return o.pendentes_ > 0 || !o.fila_.empty();
}

bool OrdemTeclas::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::ShortcutOverride) {
        // The window system asks the focus whether a key is a shortcut before
        // it hands the key to the window. While keys are held, the focus takes
        // it: the key is held with them, and its shortcut is tried when its
        // turn comes.
        if (entregando_ || (pendentes_ == 0 && fila_.empty()))
            return false;
        evento->accept();
        return true;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return false;
    // Only a key the window system hands to a window: the keys the program
    // sends to its controls itself (a grid handing the key that opened its
    // editor on to it, the Tab of a full cell) go at once.
    if (!objeto->isWindowType() || evento == entregando_)
        return false;
    if (pendentes_ == 0 && fila_.empty())
        return false;
    fila_.emplace_back(static_cast<QKeyEvent *>(evento->clone()));
    if (pendentes_ == 0)
        Libera(); // those held before it first, then this one
    return true;
}

void OrdemTeclas::Libera()
{
    while (pendentes_ == 0 && !fila_.empty()) {
        std::unique_ptr<QKeyEvent> evento = std::move(fila_.front());
        fila_.pop_front();
        // To the window that has the focus now, which hands it to its focus
        // as the window system's keys are.
        QWindow *janela = QGuiApplication::focusWindow();
        if (!janela)
            continue;
        QKeyEvent *anterior = entregando_;
        entregando_ = evento.get();
        evento->setAccepted(true);
        QCoreApplication::sendEvent(janela, evento.get());
        entregando_ = anterior;
    }
}
