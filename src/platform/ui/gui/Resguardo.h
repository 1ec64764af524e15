#pragma once
// A page or question that replaces stored data (the restore's warning, the
// import's question about a beneficiary it holds already, a box asked with
// `Substitui`) waits for a clerk who has read it: for its first second on
// the screen, timed by the program's own clock from when it is shown, it
// takes no key, and shows it: its answers are greyed. A key typed in that
// second (a Return typed behind the command that brought the page, a reflex
// Enter) is dropped; every key after it is the clerk's, and so is a key
// typed after the second whatever the timer that ungreys the answers has
// done yet.
//
// The answers are greyed without moving the focus: the one that holds it
// keeps it (Qt would pass the focus on from a widget disabled through
// setEnabled), so the clerk's first key after the second reaches the
// answer the page put the keyboard on.
#include <QtGlobal>
#include <functional>
#include <initializer_list>

class QWidget;

namespace Resguardo {
// How long a page that replaces stored data takes no key.
constexpr qint64 kLeituraMs = 1000;

// From when `pagina` is shown (from now, when it is on the screen already)
// until a second has passed, or it is hidden: keys to its window are dropped
// and `respostas` (those enabled) are greyed. Again for a page at work
// already: its second starts again.
void Aplica(QWidget *pagina, std::initializer_list<QWidget *> respostas);

// Whether `pagina` is in its first second on the screen.
bool Lendo(const QWidget *pagina);

// The program's clock, in milliseconds, monotonic: the system's steady clock,
// or a test's (an empty function puts the system's back).
void UsaRelogio(std::function<qint64()> relogio);
} // namespace Resguardo
