#pragma once
// The glyphs of the entry screens' button bars.
#include <QImage>

// first 'f', previous 'p', next 'n', last 'l', add 'a', delete 'd', undo 'u',
// search 's'.
QImage Glifo(char tipo);

class TZorvButton;
// A record-bar button: the house scheme, the glyph without a caption; a tab
// stop (not a click's) with a dotted frame where the cursor is, so that the
// clerk gets to every button of every bar from the keyboard, Alt key or not.
void PreparaBotaoBarra(TZorvButton *botao, char glifo);
