#pragma once
// Keys typed ahead reach the field in order.
//
// A clerk types without looking at the screen: every key must reach the
// control that has the focus once the program has handled the keys typed
// before it, whatever the program does between them. The screens move the
// focus within the key that asks (the focus guard decides where a key goes
// before the focus moves), so no work is left for later that a key could
// overtake. What is left to hold is what the window system does on its own
// time: a modal window the program opens gets the keyboard only when the
// window manager gives it, and until then the X server reads the keys typed
// into it for the window below, which Qt drops as blocked; such keys are
// held as read and sent again, in order, to the window once it has the
// keyboard. Nested event loops run for the program's own reasons (`Segura`)
// hold the keys read meanwhile and hand them on once the key being handled
// is over. Keys the program sends to a control itself are never held.
//
// The window system addresses a key to the window that had the keyboard when
// it was typed, which may be gone or hidden by the time the program reads it
// (a dialog closed, the wait window of a long task): such a key is not
// dropped but held like the others and handed to the window that has the
// focus then; while no window of the program has it (between a dialog's
// closing and the activation of the window below), the held keys wait for
// one. A window that closes with the keyboard (or is hidden: a dialog
// answered) hands it to the window below itself, before it goes: left to the
// window manager, which may run late, the keys typed meanwhile would reach no
// window of the program at all.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <array>
#include <deque>
#include <memory>
#include <utility>

class QKeyEvent;
class QWidget;
class QWindow;

class OrdemTeclas : public QObject, public QAbstractNativeEventFilter {
public:
    // Holds the keys that arrive while it lives (around a processEvents that
    // the program runs while it handles a key).
    class Segura {
    public:
        Segura();
        ~Segura();
        Segura(const Segura &) = delete;
        Segura &operator=(const Segura &) = delete;
    };

    // Holds the keys that arrive while it lives, or until a modal dialog
    // comes up meanwhile: the keys typed after a command's key are the
    // dialog it opens, once that is up, and are not handed to the window
    // the command started from while the dialog is being built.
    class AteDialogo {
    public:
        AteDialogo();
        ~AteDialogo();
        AteDialogo(const AteDialogo &) = delete;
        AteDialogo &operator=(const AteDialogo &) = delete;
    };

    // While it lives, the message box `caixa` is up, and every key typed
    // is its own, as on every desktop: those read for it go to it, and so
    // do those held or read for a window it blocks (typed after what raised
    // it, before it had the keyboard), once it is on the screen. The box
    // answers the keys it knows and ignores the others: none of them is kept
    // for the field behind it. Keys read after the one that closed it go on
    // as before.
    class Aviso {
    public:
        explicit Aviso(QWidget *caixa);
        ~Aviso();
        Aviso(const Aviso &) = delete;
        Aviso &operator=(const Aviso &) = delete;

    private:
        QPointer<QWidget> anterior_; // a box below this one
        bool passagemAnterior_ = false;
    };

    // While it lives, the box that comes up is a notice the clerk's typing
    // goes past (told once, it stops nothing: the move that raised it goes
    // on). What was typed into the fields before it was up (text, Tab,
    // Backspace) was meant for the page, not for a box the clerk did not
    // know would come: it is held and handed to the field once the box is
    // gone. Enter and Esc typed ahead answer it, and the keys typed once it
    // is up are its own, as for any box.
    class Passagem {
    public:
        Passagem();
        ~Passagem();
        Passagem(const Passagem &) = delete;
        Passagem &operator=(const Passagem &) = delete;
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
    // Hands the held keys on once the event being handled is over.
    void LiberaDepois();
    // Whether `tecla` (a shortcut stage) belongs to the hand-on of a held
    // key rather than to a key the window system read meanwhile.
    bool DaEntrega(const QKeyEvent *tecla) const;

    // Hands the first held key to `janela`, as the window system would.
    void EntregaPrimeira(QWindow *janela);
    // Hands the held keys, in order, to the box that is up, while it is.
    void EntregaNaCaixa();

    // A notice the typing goes past is up (see Passagem): whether `tecla`
    // was typed before it had the keyboard and is not one that answers it.
    bool DaPagina(const QKeyEvent *tecla) const;
    // The key typed at `quando` on `codigo` was read for a window the box
    // blocks, before the box had the keyboard.
    void MarcaAntes(quint64 quando, quint32 codigo);

    // Keys were held until a dialog came up; hands them on once it is.
    void DialogoAberto();

    // A window is about to be taken off the screen (closed or hidden): if
    // it has the keyboard, the window below it takes it now.
    void Saindo(bool visivel);
    // Whether the window system's keyboard is with `janela`.
    static bool TemTeclado(QWindow *janela);
    // Gives the window system's keyboard to `janela` at once.
    static void PassaTeclado(QWindow *janela);
    QPointer<QWindow> saiu_;     // going off the screen, the keyboard handed on
    QPointer<QWindow> saiuPara_; // to this window

    // Sends the keys the window system read for a window a modal dialog
    // blocks to the window that has the keyboard, once that is not blocked.
    void ReenviaRetidas();

    std::deque<std::array<char, 32>> retidas_; // the window system's keys held, as read
    int reenviadas_ = 0;                       // of those, sent again and not read back yet
    // A key let through to Qt waits in its queue behind the keys read before
    // it until the program has handled those; if one of them brings up a
    // modal box, Qt drops it, its window blocked by then. Such a key is sent
    // again to the box, and kept from its window should Qt hand it out all
    // the same (the box gone before its turn came).
    void Resgata(QWindow *bloqueada);
    void Entregue(const QKeyEvent *tecla); // Qt hands it out: no longer watched
    bool Resgatada(const QKeyEvent *tecla) const;
    std::deque<std::array<char, 32>> emVoo_;    // let through, not handed out yet
    std::deque<std::array<char, 32>> resgatadas_; // sent again, as read the first time
    int pendentes_ = 0;                     // Segura's, AteDialogo's and Aviso's alive, and a hand-on due
    int ateDialogo_ = 0;                    // AteDialogo's alive with no dialog up since
    QPointer<QWidget> caixa_;               // the message box up
    int passagem_ = 0;                      // Passagem's alive
    bool caixaDePassagem_ = false;          // the box up is such a notice
    std::deque<std::pair<quint64, quint32>> antes_; // keys typed before it was up: time stamp, key code
    std::deque<std::unique_ptr<QKeyEvent>> daPagina_; // of those, the page's, held until it is gone
    // The key taken from its shortcut stage while a box is up: its press
    // that may follow is already taken.
    int capturada_ = 0;
    quint64 capturadaEm_ = 0;
    // The key whose shortcut stage was let through with nothing held, until
    // its press comes.
    int emCurso_ = 0;
    quint64 emCursoEm_ = 0;
    std::deque<std::unique_ptr<QKeyEvent>> fila_;
    QKeyEvent *entregando_ = nullptr;       // the held key being handed on now
};
