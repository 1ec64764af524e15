// What the published grid adds to the painting of its cells: the painted
// copies of the form's controls in the cells of their columns.
#include "controlsuite/Uxdbgrid.h"

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxstr.h"
#include "controlsuite/uxdbdatetimepicker.h"

QWidget *TuxDBGrid::CellCopyControl(int col, int row)
{
    QString word, params;
    if (!ControlCellField(col, row, word, params))
        return nullptr;
    if (!uxTextEquals(word, QStringLiteral("CustomEdit")) && !uxTextEquals(word, QStringLiteral("RichEdit")))
        return nullptr;
    QWidget *control = FindEditControl(params.section(QLatin1Char(';'), 0, 0));
    if (!control || control == picker_)
        return nullptr;
    // "T": the other cells of the column show a copy of the control; a month
    // calendar always shows as itself.
    if (params.section(QLatin1Char(';'), 1, 1).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
        control->inherits("TuxMonthCalendar"))
        return control;
    return nullptr;
}

bool TuxDBGrid::CellControlShown() const
{
    return activeControl_ && activeControl_->isVisible();
}
