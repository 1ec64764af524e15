#pragma once
// Keys typed ahead reach the field in order.
//
// A clerk types without looking at the screen: every key must reach the
// control that has the focus once the program has handled the keys typed
// before it, whatever the program does between them. Qt delivers the keys
// that wait in the window system's queue (or were posted) before the work a
// control leaves for later (a focus put back after a refused exit, the step
// run on entering a field, the focus moved on by a screen once an exit is
// over, the Tab a full amount cell sends itself), so such work never goes
// through a bare zero timer: it goes through `Depois`, and the keys the
// window system hands to a window while any is pending are held and handed,
// in order, to the window that has the focus once it has run (which gives
// them to its focused control). Nested event loops run for the program's own
// reasons (`Segura`) hold them likewise. Keys the program sends to a
// control itself are never held.
//
// The window system addresses a key to the window that had the keyboard when
// it was typed, which may be gone or hidden by the time the program reads it
// (a dialog closed, the wait window of a long task): such a key is not
// dropped but held like the others and handed to the window that has the
// focus then; while no window of the program has it (between a dialog's
// closing and the activation of the window below), the held keys wait for
// one.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

class QKeyEvent;

class OrdemTeclas : public QObject, public QAbstractNativeEventFilter {
public:
    // Runs `trabalho` once the event being handled is over (as a zero timer
    // does; not when `contexto` was destroyed meanwhile), holding the keys
    // that arrive until then.
    static void Depois(QObject *contexto, std::function<void()> trabalho);

    // Holds the keys that arrive while it lives (around a processEvents that
    // the program runs while it handles a key).
    class Segura {
    public:
        Segura();
        ~Segura();
        Segura(const Segura &) = delete;
        Segura &operator=(const Segura &) = delete;
    };

    // While it lives, a notice that asks nothing (a box with OK alone) is
    // up: it takes only the keys that close it (Enter, Esc) and those with
    // Ctrl or Alt (its mnemonic, the window's commands); every other key
    // is kept, in order, for the field behind it, once it is closed, so that
    // a notice raised while the clerk types ahead eats none of the keys that
    // reach the program. (A key the window system reads for the window the
    // notice blocks, before the notice has the keyboard, Qt refuses before
    // any stage of it reaches the program.)
    class Aviso {
    public:
        Aviso();
        ~Aviso();
        Aviso(const Aviso &) = delete;
        Aviso &operator=(const Aviso &) = delete;
    };

    // Starts watching the keys (before the first window is shown, so that a
    // key addressed to a window closed since is read all the same).
    static void Inicia();

    // True while keys are being held or wait to be handed on.
    static bool Retendo();

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *resultado) override;

private:
    OrdemTeclas();
    static OrdemTeclas &Instancia();
    void Libera();
    // Whether `tecla` (a shortcut stage) belongs to the hand-on of a held
    // key rather than to a key the window system read meanwhile.
    bool DaEntrega(const QKeyEvent *tecla) const;

    int pendentes_ = 0;                     // deferred work not yet run, and Segura's and Aviso's alive
    int avisos_ = 0;                        // notices up
    // The key taken from its shortcut stage while a notice is up: its press
    // that may follow is already kept.
    int capturada_ = 0;
    quint64 capturadaEm_ = 0;
    std::deque<std::unique_ptr<QKeyEvent>> fila_;
    QKeyEvent *entregando_ = nullptr;       // the held key being handed on now
};
