#include "platform/ui/gui/OrdemTeclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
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
            // What the work sends (the Tab of a full cell) goes before the
            // keys held; keys typed into a box it opens do not.
            const int nivelAnterior = o.nivelExecucao_;
            ++o.executando_;
            o.nivelExecucao_ = QThread::currentThread()->loopLevel();
            try {
                trabalho();
            } catch (const std::exception &) {
            } catch (...) {
            }
            --o.executando_;
            o.nivelExecucao_ = nivelAnterior;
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
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return false;
    // Only a key on its way to the focus: not one handed on here, nor its
    // way up to the parents, nor a key sent to another control.
    if (evento == entregando_ || !objeto->isWidgetType() || objeto != QApplication::focusWidget())
        return false;
    // A key the program sends itself while it handles a key (a grid hands
    // the key that opened its editor on to it) or in deferred work (the Tab
    // of a full cell) goes at once; a key typed into a box opened meanwhile
    // runs in a deeper event loop and takes its turn.
    const int nivel = QThread::currentThread()->loopLevel();
    if ((tecla_ > 0 && nivel == nivelTecla_) || (executando_ > 0 && nivel == nivelExecucao_))
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (pendentes_ == 0 && fila_.empty()) {
        // Handed on from here, so that the keys sent while it is handled
        // are known as the program's.
        Entrega(static_cast<QWidget *>(objeto), tecla);
        return true;
    }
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
        QWidget *foco = QApplication::focusWidget();
        if (!foco)
            foco = QApplication::activeWindow();
        if (foco) {
            evento->setAccepted(true);
            Entrega(foco, evento.get());
        }
    }
}

void OrdemTeclas::Entrega(QWidget *foco, QKeyEvent *evento)
{
    QKeyEvent *anterior = entregando_;
    const int nivelAnterior = nivelTecla_;
    entregando_ = evento;
    nivelTecla_ = QThread::currentThread()->loopLevel();
    ++tecla_;
    QCoreApplication::sendEvent(foco, evento);
    --tecla_;
    nivelTecla_ = nivelAnterior;
    entregando_ = anterior;
    // Its way up to the parents is over: the caller must not take it again.
    evento->setAccepted(true);
}
