#pragma once
// The items of the grid's `Selected` lines, for the grid's own files; not
// part of the suite's interface.
#include <QString>

namespace uxgridselected {

// Item n (1-based) of a tab-separated line; empty when the line is shorter.
QString tabItem(const QString &line, int n);
int tabItemCount(const QString &line);
// The width item of a Selected line as a number: a line without it or with a
// text that is not a decimal number fails, as the layout requires.
int selectedWidth(const QString &line);

} // namespace uxgridselected
