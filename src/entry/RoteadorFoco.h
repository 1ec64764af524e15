#pragma once
// One place where the entry screens hang their exit and enter steps on top of
// the focus guard. When the focus leaves a field, the field's own check runs
// first (the own edits store their text there), then the screen's step for
// the field, then the step of the panel the field sits in (only when the
// focus leaves that panel), then the step of the whole screen (only when the
// focus leaves the screen). The first step that asks to stay puts the focus
// back on the field; the enter steps of the control the focus was going to
// do not run then. A step's error never reaches Qt: a TErro is shown as the
// catalogue message and counts as "stay", anything else is shown as an error.
#include <QPointer>
#include <QWidget>
#include <functional>

class TRoteadorFoco {
public:
    // Given the widget the focus goes to (the field itself when a command
    // checks it); true: the focus may go.
    using Passo = std::function<bool(QWidget *destino)>;
    using Entrada = std::function<void()>;

    // The screen's exit step of one field (after the field's own check).
    static void AoSair(QWidget *campo, Passo passo);
    // The exit step of a panel or a screen: runs when the focus leaves
    // `area` from any watched field inside it.
    static void AoSairDaArea(QWidget *area, Passo passo);
    // The enter step of a control, run as the focus reaches it (before the
    // keys typed after the one that moved it); not while the focus is being
    // put back after a refused exit, nor when it comes back from another
    // window while an exit check runs (its message box). A control an exit
    // step sends the focus to is entered once the chain is over.
    static void AoEntrar(QWidget *controle, Entrada passo);
    // For an exit step: work that follows the whole chain (the focus sent on
    // to a field of the screen's choosing), run as soon as the chain is over
    // and lets the user go, within the same move, so that the guard spends
    // the key that asked and the keys typed after it reach that field;
    // dropped when the chain keeps the user. Outside a chain it runs at once.
    static void AoFimDaSaida(std::function<void()> trabalho);

    // The exit step of a record's panel on screen `tela`, for the focus
    // going to `destino`: `salva` stores the record, or refuses it with its
    // message and the cursor sent to the field to mend, which spends the
    // move. When that field is the one being left, a move off the screen
    // (the tree, another page) is refused outright, so that the click or key
    // that asked goes nowhere and the next attempt is told again; within the
    // screen (its record bar) the move goes on, its commands deciding.
    static bool SaiDoRegistro(QWidget *tela, QWidget *destino, const std::function<bool()> &salva);

    // Runs `trabalho`, showing any error through the message service; false
    // when it raised.
    static bool Protege(const std::function<void()> &trabalho);
};
