#pragma once
// The glyphs of the entry screens' button bars.
#include <QImage>

// first 'f', previous 'p', next 'n', last 'l', add 'a', delete 'd', undo 'u',
// search 's'.
QImage Glifo(char tipo);

class TZorvButton;
// A record-bar button: the house scheme, the glyph without a caption, and
// no focus by Tab.
void PreparaBotaoBarra(TZorvButton *botao, char glifo);
// A bar button that no Alt key reaches: a tab stop, with a dotted frame
// where the cursor is, so that the clerk gets to it from the keyboard.
void BotaoBarraNoTab(TZorvButton *botao);
