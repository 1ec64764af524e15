#pragma once
// The database engine's common failures in the user's words: what happened
// to which file and what to do. The engine layer only tells the kind of a
// failure; every box that shows one takes its words from here.
#include <QString>

#include "platform/fb/FbError.h"

namespace falhamotor {

// The user's text of a failure of `tipo` on `arquivo` (the path, empty when
// the engine did not name it), given the system's error number the engine
// passed on (0 when none). Empty for a failure of no known kind.
QString Texto(fb::Error::Kind tipo, const QString &arquivo, int erroSistema);

} // namespace falhamotor
