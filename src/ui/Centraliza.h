#pragma once
// Every window of the program opens inside the screen's available area.
// Dialogs open centred on the program's main window (the window manager and
// Qt's own placement put a dialog shown before its owner settled, or one made
// without a parent, at the screen's corner), the main window centred on its
// screen; a window whose code placed it keeps its place as far as the screen
// allows. A window larger than the screen is made as large as the screen's
// free area, its minimum size lowered to it if need be: a clerk on a small
// screen never has to reach for a title bar or a button beyond its edge.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

class TCentralizaJanelas : public QObject {
public:
    explicit TCentralizaJanelas(QObject *parent = nullptr);
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // The window a dialog is centred on: its parent's window when it has
    // one, else the visible main window; null when there is none.
    static QWidget *Referencia(QWidget *dialogo);
    // Centres `dialogo` on `referencia` (or on its screen when null), kept
    // inside the screen's available area.
    static void Centraliza(QWidget *dialogo, QWidget *referencia);

    // The part of the screen a window of `janela` may take: the screen's free
    // area (panels and docks left out), or the area set by DefineArea.
    static QRect AreaDisponivel(const QWidget *janela);
    // Every window is fitted to `area` instead of its screen's free area
    // (an empty rectangle goes back to the screen's): what a smaller screen
    // would give, for the checks that run on a screen of one size.
    static void DefineArea(const QRect &area);
    // What the window manager adds around the window's client area (title
    // bar and borders); known once a window was framed, guessed before.
    static QMargins Moldura(const QWidget *janela);
    // Makes `janela` no larger than the available area, frame included.
    static void AjustaTamanho(QWidget *janela);
    // Moves `janela`, frame included, inside the available area.
    static void TrazParaDentro(QWidget *janela);
    // Puts the frame of `janela` (title bar and borders) at `canto`, as far
    // as the available area allows: for a window whose code places it, each
    // time before it is mapped (shown, or restored from minimised).
    static void PoeDentro(QWidget *janela, QPoint canto);

    // Whether `janela` stays where it is: no longer waiting for the window
    // manager to tell its frame, after which it may be placed again.
    static bool Assentada(const QWidget *janela);

private:
    // A window about to be shown: grown, fitted and centred.
    static void AoMostrar(QWidget *janela);
    // A window moved: once the window manager told its frame, placed again.
    static void AoEmoldurar(QWidget *janela);
};

// Installs the placement for the whole application (once).
void InstalaCentralizacaoJanelas();

// While alive, every window is fitted to `area` (what a smaller screen would
// give, for the checks that run on a screen of one size); the area before
// comes back when it goes, whatever way its scope is left.
class TAreaDeTela {
public:
    explicit TAreaDeTela(const QRect &area);
    ~TAreaDeTela();
    TAreaDeTela(const TAreaDeTela &) = delete;
    TAreaDeTela &operator=(const TAreaDeTela &) = delete;

private:
    QRect anterior_;
};

// While alive, the placement is installed; when it goes, the placement goes
// too if it installed it: a check that needs it leaves none behind for the
// next one run in the same process.
class TCentralizacaoInstalada {
public:
    TCentralizacaoInstalada();
    ~TCentralizacaoInstalada();
    TCentralizacaoInstalada(const TCentralizacaoInstalada &) = delete;
    TCentralizacaoInstalada &operator=(const TCentralizacaoInstalada &) = delete;

private:
    bool instalou_;
};
