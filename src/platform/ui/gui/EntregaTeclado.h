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
// Asks the window manager to put `janela` on top with the keyboard as the
// clerk's own act: the window answers what the clerk just did (started the
// program), however recently another program's window took keys.
void AtivaPeloUsuario(QWindow *janela);
} // namespace EntregaTeclado
