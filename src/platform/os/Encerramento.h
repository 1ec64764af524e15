#pragma once
// The end of the program asked from outside it: a termination signal
// (SIGTERM, SIGINT, SIGHUP) or the end of the desktop session. Noted once,
// and asked by whatever must not wait for a clerk then: the start-up stops at
// its next step, and a window that the end closes asks no question on its way
// (nobody is there to answer it, and the session gives the program seconds):
// the work it holds stops as its own Cancelar stops it.
namespace Encerramento {
// Notes the end; safe inside a signal handler.
void Pede();
// Whether the end was asked.
bool Pedido();
} // namespace Encerramento
