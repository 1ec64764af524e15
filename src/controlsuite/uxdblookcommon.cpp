// What the lookup combo and the incremental search share.
#include "controlsuite/uxdblookcommon.h"

#include <QKeyEvent>

// Modifiers other than the keypad flag are not looked at. Any pad key but its Enter passes, as
// does a first character above 127, such as 'é' (233).
bool uxIsEditKey(const QKeyEvent *e)
{
    const int k = e->key();
    if (k == Qt::Key_Backspace || k == Qt::Key_Space || k == Qt::Key_Delete)
        return true;
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return true;
    if (e->modifiers() & Qt::KeypadModifier)
        return k != Qt::Key_Enter;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).unicode() > 127;
}
