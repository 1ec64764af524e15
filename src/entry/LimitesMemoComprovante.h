#pragma once
// The typing limits of the two complementary-information memos of the income
// statement: which key goes through, which is refused with which text, and
// when a memo already over its line limit is cut back. Keys that only edit
// or move (Backspace, Delete, arrows, Home, End, page keys) always go
// through, so the user can bring an over-long text back under the limit.
#include <QString>

class QKeyEvent;

enum class TTeclaMemo {
    Acrescenta, // a character that adds text
    Enter,      // a new line
    Edita,      // deletes text or moves the caret; never adds
};

struct TRespostaTeclaMemo {
    bool aceita = true;
    QString mensagem;     // shown when not empty
    int linhasMantidas = -1; // the memo is cut to this many lines (-1: untouched)
};

TTeclaMemo ClassificaTeclaMemo(const QKeyEvent &tecla);

// The person's memo: at most 15 lines and 200 characters.
TRespostaTeclaMemo AvaliaTeclaInfComplPF(const QString &texto, TTeclaMemo tecla);
// The company's memo: at most 15 lines.
TRespostaTeclaMemo AvaliaTeclaInfComplPJ(const QString &texto, TTeclaMemo tecla);
