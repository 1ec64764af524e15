#pragma once
// What the system's answer to a failed file operation means to the user: one
// Portuguese sentence that names the folder, says what went wrong and what to
// do. Every writer of the program words its failures through here, so that a
// full disk reads the same wherever it happens and the system's own English
// text ("No space left on device", "Unknown error") never reaches a box.
#include <QString>
#include <exception>

namespace errosistema {

// The cause of a failed write (or creation) in `pasta`, from the system's
// error number (errno).
QString CausaGravacao(int erro, const QString &pasta);

// The cause of a failed opening or reading of `arquivo`, from the system's
// error number (errno; 0 when the system gave none).
QString CausaLeitura(int erro, const QString &arquivo);

// The text for the user of an exception that reached a box: the program's
// own exceptions keep their Portuguese texts (the database layer's in the
// user's words), the system's and the standard library's (a file operation
// refused, memory exhausted, a program fault) are worded here; their English
// goes to the log.
QString TextoExcecao(const std::exception &e);

// Whether the error number means that the volume is full (no room or the
// user's quota used up).
bool SemEspaco(int erro);

} // namespace errosistema
