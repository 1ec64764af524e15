#pragma once
// The main window's Alt-key layer over the declaration's pages, as two pure
// steps: which page an Alt+letter brings forward, then, on the page shown
// after that, which record-bar button the key presses and whether the key
// passes on to the focused control and the menus or is consumed.
#include <QString>
#include <functional>

#include "shell/Posicionar.h"

// What the page keys need to know of the open declaration.
struct TEstadoPaginas {
    bool comprovantePermitido = false; // calendar year not below the base year, the page on
    bool fundosLigados = false;
    bool processosLigados = false;
};

// The page an Alt+letter (Qt key) brings forward; Nenhuma when none.
TPagina PaginaDoAtalho(int tecla, const TEstadoPaginas &estado);

struct TRespostaAlt {
    QString botao;             // the button of the page's frame to press (when enabled); empty: none
    bool passa = true;         // the key goes on to the focused control
    bool naturezaPJ = false;   // bring the statement's "NaturezaPJ" tab forward
    bool focaIdentificacao = false; // Alt+C reached the statement: its Panel2 takes the focus
};

// The key (Qt key code, with keypad telling the numeric keypad's plus and
// minus) on the active page. `blocoFundo`: the focus is in the fund's or
// process's identification. `naturezaVisivel`: the statement shows that tab.
TRespostaAlt RespostaAlt(TPagina ativa, int tecla, bool teclado, bool blocoFundo, bool naturezaVisivel);
