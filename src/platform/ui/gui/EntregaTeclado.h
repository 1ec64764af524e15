#pragma once
// A window that goes off the screen with the keyboard (closed, or a box
// answered) hands it to the window below before it goes, on X. The window
// manager would give it, late on a loaded machine, and the keys typed
// meanwhile would go to no window.
class QWindow;

namespace EntregaTeclado {
void Instala(); // once, before the first window is shown
// Whether the modal window `modal` keeps the keys from `janela`.
bool Bloqueada(QWindow *janela, QWindow *modal);
} // namespace EntregaTeclado
