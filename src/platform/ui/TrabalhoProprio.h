#pragma once
// The program's own work (a page painted before it reads its items, a step's
// progress, the writing of the delivery file) lets window messages run
// without reading the user's input: the window system's keys and clicks stay
// queued, in order, for after the work, wherever it leaves the focus.
namespace TrabalhoProprio {
// Runs the pending events but the user's input.
void Processa();
// True while the program's own work runs them (tests that type ahead without
// a window system hold their keys meanwhile, as the window system does).
bool EmCurso();
} // namespace TrabalhoProprio
