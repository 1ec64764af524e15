#pragma once
// What the lookup combo and the incremental search share: the custom search
// event and the test for the keys that start a search.
#include <QString>
#include <functional>

class QKeyEvent;
class QObject;
class TDataSet;

// (sender, searched dataset, field, value, perform lookup, found in/out: comes in false)
using TuxPerformSearchEvent =
    std::function<void(QObject *, TDataSet *, const QString &, const QString &, bool, bool &)>;

// Keys that edit text: Backspace, Space, Delete, digits, letters, the numeric
// pad, and characters beyond the plain keyboard.
bool uxIsEditKey(const QKeyEvent *event);
