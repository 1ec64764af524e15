#pragma once
// A button's accelerator (Alt+A, "Avançar") clicks it as its key is handled.
// Qt holds the button down and clicks it a tenth of a second later: the keys
// typed meanwhile would reach the page it leaves, and a second Alt+A typed
// while it is down would be dropped.
//
// An Alt+letter or Alt+digit is a command of the window (a menu, a page, a
// button, a field's label), never a character: one that names nothing in the
// window types nothing in the field with the caret, in every window; nor
// does Alt+Backspace erase in it (it is the undo of a page's record).
//
// Alt+F4 with a list open closes the list and then the window, as it does
// with none open.
class QKeyEvent;

namespace Acelerador {
// Installs both for every window of the program, once.
void Instala();
// Whether the key is an Alt+letter, Alt+digit or Alt+Backspace (a command,
// never text nor an edit of it).
bool TeclaDeComando(const QKeyEvent *tecla);
}
