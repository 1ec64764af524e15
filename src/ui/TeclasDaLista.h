#pragma once
// The one way a read-only list in a window of its own (a search's results,
// the catalogue's declarations, the findings of a check) answers Esc and
// Enter. The list has no cell to edit and nothing of its own to cancel, so
// Esc on it is its window's, answered as from any of the window's other
// controls: a dialog cancels, a wizard asks its Cancelar, a window of its own
// closes as its close box does. Enter goes to the line chosen, as the list's
// double click does, where the list has such a step; otherwise it is the
// window's too. The grids take every key they are sent, so the window would
// never see these two otherwise.
#include <functional>

class QKeyEvent;
class QWidget;

namespace teclasdalista {

// Esc on `lista`, and Return and Enter when no `aoEnter` is given, go on to
// the list's parents up to its window, as if the list had not taken them;
// with `aoEnter`, Return and Enter run it and go no further.
void Liga(QWidget *lista, std::function<void()> aoEnter = {});

// The window's side, for a list window that is not a dialog (a dialog
// rejects on Esc by itself): Esc closes `janela` as its close box does.
// Called from the window's keyPressEvent; true when the key was that Esc.
bool FechaNoEsc(QWidget *janela, QKeyEvent *tecla);

} // namespace teclasdalista
