#pragma once
// What the system's answer to a failed file operation means to the user: one
// Portuguese sentence that names the folder, says what went wrong and what to
// do. Every writer of the program words its failures through here, so that a
// full disk reads the same wherever it happens and the system's own English
// text ("No space left on device", "Unknown error") never reaches a box.
#include <QString>

namespace errosistema {

// The cause of a failed write (or creation) in `pasta`, from the system's
// error number (errno).
QString CausaGravacao(int erro, const QString &pasta);

// Whether the error number means that the volume is full (no room or the
// user's quota used up).
bool SemEspaco(int erro);

} // namespace errosistema
