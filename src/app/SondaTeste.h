#pragma once
// What the program shows, told to the real-window tests that drive it.
//
// Built only into the program the real-window tests start (zorv2014-sonda),
// never into the shipped one. Off unless the environment names a local
// socket in ZORV_SONDA: then the program listens there, for this user alone
// (a place that holds anything but a socket, or lies in a folder others may
// write, is refused), and answers, one line a question, where a widget
// is, what it holds, which window is active and which widget has the focus,
// so that a test finds what it clicks and waits on the program's state
// instead of on pixels at fixed places. It reads; it never changes what the
// program shows.
//
// Questions (one line each, the answer one line; "-" when there is none):
//   ativa              the active window: object name TAB title
//   foco               the focus widget: object name TAB its window's object name
//   onde NOME          x y w h of the visible widget NOME, on the screen
//   texto NOME         the text the visible widget NOME shows or holds
//   celula NOME L C    x y w h of the cell (row L, column C) of the visible grid
//                      or list NOME, on the screen, "-" while scrolled out of it
//   item NOME A > B    x y w h of the item B under A of the visible tree or
//                      list NOME, on the screen, "-" while scrolled out of it
//   marcas             how many marks (the key Launch5, which nothing else
//                      uses) reached a widget: a test types one after its
//                      keys and waits for the count, so that it knows every
//                      key typed before has landed, the deferred steps they
//                      started included (keys are handed on in order)
//   paginas            the tree's nodes that lead to a page: "code A > B",
//                      joined by tabs, each code once, in the tree's order
//   aberto NOME A > B  1 when the item B under A of the tree shows its
//                      children, else 0
//   pagina             the code of the page shown, and 1 when the focus is
//                      inside it, else 0: "code 1"
//   vistas             the titles of the windows shown so far, in order,
//                      joined by tabs: a window that came and went in the
//                      time between two questions was shown all the same
//
// ZORV_SONDA_PASSO=<ms> makes each step of the program's own work with a
// window of its own (TrabalhoProprio::Processa(janela)) that much longer, so
// that a test clicks the work's stop button while it runs.
// ZORV_SONDA_VISUALIZACAO=<ms> makes the print preview start making its pages
// that long after it is shown instead of 100 ms, so that the window manager
// has given it the keyboard, and a key typed ahead has reached it, before.
namespace SondaTeste {

// Starts listening when ZORV_SONDA is set; nothing otherwise.
void Inicia();

} // namespace SondaTeste
