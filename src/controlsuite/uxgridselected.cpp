// The data-aware grid's reading of its `Selected` list: one line per column,
// "field TAB width TAB title TAB flag TAB group", and what a data column's
// line says (its title, its read-only flag, its group).
#include "controlsuite/uxgridselected_p.h"

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxdbigrd.h"

namespace uxgridselected {

QString tabItem(const QString &line, int n)
{
    const QStringList items = line.split(QLatin1Char('\t'));
    return n - 1 < items.size() ? items.at(n - 1) : QString();
}

int tabItemCount(const QString &line)
{
    return int(line.split(QLatin1Char('\t')).size());
}

int selectedWidth(const QString &line)
{
    const QStringList items = line.split(QLatin1Char('\t'));
    if (items.size() < 2)
        throw EInvalidGridOperation(QStringLiteral("List index out of bounds (1)"));
    bool ok = false;
    const int w = items.at(1).trimmed().toInt(&ok);
    if (!ok)
        throw EInvalidGridOperation(QStringLiteral("'%1' is not a valid integer value").arg(items.at(1)));
    return w;
}

} // namespace uxgridselected

using uxgridselected::tabItem;
using uxgridselected::tabItemCount;

QString TuxCustomDBGrid::SelectedItem(int line, int item) const
{
    if (line < 0 || line >= selected_.size())
        return QString();
    return tabItem(selected_.at(line), item);
}

// The Selected line of a data column: by field name when fields are mapped.
static int selectedLineOf(const QStringList &selected, TField *field, int dataCol)
{
    if (field) {
        int index = -1;
        if (uxFindSelectedEntry(&selected, field->FieldName(), index))
            return index;
        return -1;
    }
    return dataCol < selected.size() ? dataCol : -1;
}

QString TuxCustomDBGrid::ColumnTitle(int dataCol) const
{
    TField *f = Fields(dataCol);
    QString title = f ? f->DisplayLabel() : QString();
    const int line = selectedLineOf(selected_, f, dataCol);
    if (line >= 0 && tabItemCount(selected_.at(line)) > 2)
        title = SelectedItem(line, 3);
    return title;
}

bool TuxCustomDBGrid::ColumnReadOnlyFlag(int dataCol) const
{
    const int line = selectedLineOf(selected_, Fields(dataCol), dataCol);
    return line >= 0 && SelectedItem(line, 4) == QLatin1String("T");
}

QString TuxCustomDBGrid::ColumnGroup(int dataCol) const
{
    const int line = selectedLineOf(selected_, Fields(dataCol), dataCol);
    return line >= 0 ? SelectedItem(line, 5) : QString();
}
