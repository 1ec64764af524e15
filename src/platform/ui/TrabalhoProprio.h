#pragma once
// The program's own work (a page painted before it reads its items, a step's
// progress, the writing of the delivery file) lets window messages run
// without reading the user's input: the window system's keys and clicks stay
// queued, in order, for after the work, wherever it leaves the focus.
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
// True while the program's own work runs them (tests that type ahead without
// a window system hold their keys meanwhile, as the window system does).
bool EmCurso();
} // namespace TrabalhoProprio
