#pragma once
// A read-only list in a window of its own (a search's results, the
// declarations to open or delete, the pending errors): the list has no cell
// to edit and nothing of its own to cancel, so Esc there closes the window
// as Esc does from the window's other controls (choosing nothing), and
// Return does what the window's default button does. The grids take every
// key they are sent, so the window would never see these two otherwise.
#include <functional>

class QWidget;

namespace teclasdalista {

// Esc on `lista` closes its window (a dialog is rejected, as its own Esc
// does); Return and Enter run `aoEnter` when one is given, else they are
// left to the list.
void Liga(QWidget *lista, std::function<void()> aoEnter = {});

} // namespace teclasdalista
