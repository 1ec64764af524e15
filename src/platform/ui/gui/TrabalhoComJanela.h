#pragma once
// The program's own work with a window of its own that stops it, on X
// (TrabalhoProprio::Processa(janela)): the clerk's clicks reach that window,
// and so do the keys typed after it (or its page, in a window already up)
// was on the screen, by the X server's clock; a key typed before, or for
// another window, is held by the keeper (OrdemTeclas) with the keys it holds,
// for the window that has the keyboard after the work. The moment on the
// screen is the time the X server stamps on an empty change of a property of
// the window, asked as the page is painted: it comes after every key typed
// before the page could be seen. (A page that replaces stored data waits
// longer, by the program's own clock: Resguardo.)
// A key typed within a quarter of a second of it counts as typed before: no
// clerk answers a window sooner.
namespace TrabalhoComJanela {
void Instala(); // after OrdemTeclas::Inicia(), before the first window is shown
} // namespace TrabalhoComJanela
