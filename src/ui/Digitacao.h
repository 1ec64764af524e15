#pragma once
// What a clerk is typing and has not stored yet: the text of the focused own
// edit or memo, or of a grid's open cell editor. A record-bar command that
// replaces the record on screen decides first what becomes of it: stored
// into the record it was typed for (moving on, adding) or dropped (undo,
// delete), never posted afterwards into the record shown next.
class QComboBox;
class QWidget;

namespace digitacao {

// Stores the text being typed under `raiz` as leaving its field would; false
// when the field refused it (its message was shown and the focus stays).
bool Confirma(QWidget *raiz);

// Drops the text being typed under `raiz`: the field shows its stored value
// again and leaving it stores nothing.
void Descarta(QWidget *raiz);

// The control being typed in under `raiz` (the grid, for its open cell
// editor), or null. A command that asks first takes it before its box: once
// the box is answered the window may not have the keyboard back yet, and the
// focus tells nothing.
QWidget *Digitado(QWidget *raiz);
// Descarta for the control Digitado gave (nothing when it is gone).
void DescartaEm(QWidget *controle);

// A list whose closed box is searched by typing the name of an item (a
// country, "Estados Unidos"): a space typed there is part of the name
// sought, as every other character is, and does not open the list (which
// would take the keys typed after it, the Tab and the next field's included).
// The list opens with Alt+Down or F4.
void EspacoNaBusca(QComboBox *lista);

} // namespace digitacao
