/*
 * Searches the objects below a scope level by level, through a queue, for the first with a given
 * name.
 */
#include "platform/ui/gui/CustomFrame.h"

#include <deque>

QObject *uxFindOwnedComponent(QObject *scope, const QString &name)
{
    if (!scope || name.isEmpty())
        return nullptr;
    // Breadth first, so the nearest one of a name wins.
    std::deque<QObject *> pending(scope->children().begin(), scope->children().end());
    while (!pending.empty()) {
        QObject *o = pending.front();
        pending.pop_front();
        if (o->objectName() == name)
            return o;
        // Tested after the name, so a frame can be found but not its contents; a scope that is
        // itself a frame is searched.
        if (o->inherits("TCustomFrame"))
            continue;
        for (QObject *child : o->children())
            pending.push_back(child);
    }
    return nullptr;
}
