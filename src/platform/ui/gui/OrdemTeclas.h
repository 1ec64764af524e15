#pragma once
// Keys typed ahead reach the window that has the keyboard, in order, on X.
// A key goes to the window that had the keyboard when it was typed; Qt drops
// one for a window a modal window blocks (a box without the keyboard yet) or
// loses it in a window gone. Such a key is held as the X server sends it,
// with every key after it, and sent again through the X server, one at a
// time, to the window that has the keyboard once one has it. One key at a
// time reaches Qt: the next goes round the X server again, so that a box the
// first brings up is up before the second is read.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <array>
#include <deque>
#include <optional>
#include <utility>

class QWindow;

class OrdemTeclas : public QObject, public QAbstractNativeEventFilter {
public:
    // While it lives, the box that comes up is a notice the clerk types past:
    // what was typed before it had the keyboard goes to the field once it is
    // gone, up to the Enter or Esc that answers it.
    class Passagem {
    public:
        Passagem() { ++Instancia().passagem_; }
        ~Passagem() { --Instancia().passagem_; }
        Passagem(const Passagem &) = delete;
        Passagem &operator=(const Passagem &) = delete;
    };
    static void Inicia();   // before the first window is shown
    static bool Retendo();  // keys held or on their way
    // Whose a key is while the program's own work runs (TrabalhoComJanela answers, and only answers): no work
    // runs; the work window's, typed after it was on the screen (or a release); the window's with the keyboard
    // after the work, in order.
    enum class Destino { SemObra, DaJanela, DepoisDaObra };
    static inline Destino (*Obra)(const void *tecla) = nullptr;

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *resultado) override;

private:
    using Cru = std::array<char, 32>;          // a key as the X server sends it
    using Marca = std::pair<quint64, quint32>; // its time, and its key code and kind
    OrdemTeclas();
    static OrdemTeclas &Instancia();
    bool Tecla(Cru cru);
    void Guarda(const Cru &cru, bool primeira);
    void Chegou(bool perdida);
    void Reenvia();

    std::deque<Cru> tomadas_, daPagina_; // held; of them, the notice's page's
    std::optional<Marca> fora_;          // the key sent again, not back yet
    std::optional<Cru> voo_;             // the key let through, not read by Qt yet
    QPointer<QWindow> alvoVoo_, aviso_;
    Marca tomada_{};                     // a key taken again: Qt's copy goes nowhere
    quint32 foco_ = 0;                   // the window X gives the keys to
    int passagem_ = 0;
    bool respondeu_ = false;             // an answer to the notice is held
};
