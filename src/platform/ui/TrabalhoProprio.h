#pragma once
// The program's own work (a page painted before it reads its items, a step's
// progress, the writing of the delivery file) lets window messages run
// without reading the user's input: the window system's keys and clicks stay
// queued, in order, for after the work, wherever it leaves the focus.
class QObject;
class QWidget;

namespace TrabalhoProprio {
// Runs the pending events but the user's input.
void Processa();
// Work that has a window of its own with a button that stops it ("Cancelar",
// "Parar"): the clerk's clicks reach `janela`, and so do the keys typed
// after `janela` was on the screen; a key typed before it was shown is not
// the window's, and waits, in order, for the window that has the keyboard
// after the work.
void Processa(QWidget *janela);
// A window whose work starts a moment after it is shown (from a timer): from
// Abre, as it is shown, until Fecha, as its work starts, it is at work
// already, so that a key typed before it was on the screen waits, in order,
// for the window that has the keyboard after the work, as it would during
// the work itself (an Esc typed behind the command that opened it is not
// refused by a window that cannot close yet: it closes it once it can).
class Vespera {
public:
    Vespera() = default;
    ~Vespera() { Fecha(); }
    Vespera(const Vespera &) = delete;
    Vespera &operator=(const Vespera &) = delete;
    void Abre(QWidget *janela);
    void Fecha();

private:
    QWidget *janela_ = nullptr;
};
// A step of the program's own work that stops in the middle for the clerk's
// answer on a page of its window (the import's question about a beneficiary
// it holds already): the window's messages run, the clerk's input included,
// until Termina() or until the page goes away whichever way it goes (hidden,
// its window closed by Esc, Alt+F4, the close box or the end of the program,
// destroyed). The step never waits on a window that is gone.
class Espera {
public:
    Espera() = default;
    ~Espera();
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;
    // True when Termina() ended the wait; false when the page went (or was
    // not shown): the step then stops as the page's Cancelar would stop it.
    bool Aguarda(QObject *pagina);
    void Termina();
    bool Aguardando() const { return estado_ != nullptr; }

private:
    struct Estado;
    Estado *estado_ = nullptr;
};
// True while the program's own work runs them (tests that type ahead without
// a window system hold their keys meanwhile, as the window system does).
bool EmCurso();

// The window system's side of Processa(janela), installed by the GUI before
// its first window: around the events run for the work it tells the keys
// and clicks of `janela` from those that wait. Without one, all the user's
// input waits, the window's own too.
class Vigia {
public:
    virtual ~Vigia() = default;
    virtual void Entra(QWidget *janela) = 0;
    virtual void Sai(QWidget *janela) = 0;
};
Vigia *Instala(Vigia *vigia); // the one it replaces
} // namespace TrabalhoProprio
