#pragma once
// What a clerk is typing and has not stored yet: the text of the focused own
// edit or memo, or of a grid's open cell editor. A record-bar command that
// replaces the record on screen decides first what becomes of it: stored
// into the record it was typed for (moving on, adding) or dropped (undo,
// delete), never posted afterwards into the record shown next.
class QWidget;

namespace digitacao {

// Stores the text being typed under `raiz` as leaving its field would; false
// when the field refused it (its message was shown and the focus stays).
bool Confirma(QWidget *raiz);

// Drops the text being typed under `raiz`: the field shows its stored value
// again and leaving it stores nothing.
void Descarta(QWidget *raiz);

} // namespace digitacao
