// The data-aware grid's link to its data source: the map of data columns to
// dataset fields, the dataset's notifications handed on to the grid, and Esc
// on the typed text or the edited record.
#include "controlsuite/uxgriddatalink.h"

#include "controlsuite/Uxdbigrd.h"
#include "controlsuite/Uxintl.h"
#include "platform/ui/MessageService.h"

namespace {

constexpr int kMaxMappedFields = 16379;

} // namespace

bool TuxGridDataLink::AddMapping(const QString &fieldName)
{
    // The limit is tested before the field is looked up, so a full map throws even for a name the
    // dataset lacks. An unknown name, or no dataset, only returns false and adds nothing.
    if (int(map_.size()) > kMaxMappedFields)
        throw EInvalidGridOperation(QStringLiteral("Grid requested to display more than 256 columns"));
    TDataSet *ds = DataSet();
    TField *f = ds ? ds->FindField(fieldName) : nullptr;
    if (!f)
        return false;
    // An index is kept, not a pointer; Fields() resolves it against the dataset linked at that
    // moment and gives nullptr once that dataset has too few fields.
    map_.push_back(f->Index());
    return true;
}

TField *TuxGridDataLink::Fields(int index) const
{
    TDataSet *ds = DataSet();
    if (!ds || index < 0 || index >= int(map_.size()))
        return nullptr;
    const int i = map_[size_t(index)];
    return i < ds->FieldCount() ? ds->Fields(i) : nullptr;
}

void TuxGridDataLink::ActiveChanged()
{
    grid_->LinkActive(Active());
}

void TuxGridDataLink::DataSetChanged()
{
    grid_->DataChanged();
    modified_ = false;
}

void TuxGridDataLink::DataSetScrolled(int distance)
{
    grid_->Scroll(distance);
}

void TuxGridDataLink::LayoutChanged()
{
    grid_->LayoutChanged();
}

void TuxGridDataLink::RecordChanged(TField *field)
{
    // While UpdateData() has the grid write its text, the field's own notification comes back
    // here. inUpdateData_ stops that echo from reloading the grid and clearing modified_; a null
    // field, meaning the whole record, passes even then.
    if (!field || !inUpdateData_) {
        grid_->RecordChanged(field);
        modified_ = false;
    }
    TDataSet *ds = DataSet();
    if (field && ds && (ds->State() == dsEdit || ds->State() == dsInsert))
        grid_->DoFieldChanged(field);
}

void TuxGridDataLink::EditingChanged()
{
    if (grid_->HasOption(dgIndicator))
        grid_->InvalidateCell(0, grid_->indicatorRow_);
}

void TuxGridDataLink::UpdateData()
{
    inUpdateData_ = true;
    try {
        if (modified_)
            grid_->UpdateData();
        // Reached only when the grid's write returned. If it throws, modified_ stays set and the
        // typed text still counts as pending, while inUpdateData_ is cleared on both ways out.
        modified_ = false;
    } catch (...) {
        inUpdateData_ = false;
        throw;
    }
    inUpdateData_ = false;
}

void TuxGridDataLink::FocusControl(TField *field)
{
    if (!field)
        return;
    grid_->SelectColumnOfField(field);
    // Focus is taken only if the selection really landed on the field, so a field that cannot be
    // selected leaves the focus where it was.
    if (grid_->SelectedField() == field)
        grid_->AcquireFocus();
}

void TuxGridDataLink::Reset()
{
    TDataSet *ds = DataSet();
    if (!ds)
        return;
    // Esc works in two steps: pending text is dropped first and the record stays in edit; only a
    // call with no pending text goes on to cancel the record.
    if (modified_) {
        // The typed text is dropped: the field's text comes back.
        RecordChanged(nullptr);
        modified_ = false;
        grid_->editText_ = grid_->GetEditText(grid_->Col(), grid_->Row());
        if (TInplaceEdit *ed = grid_->InplaceEditor()) {
            ed->setText(grid_->editText_);
            ed->selectAll();
        }
        return;
    }
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        return;
    // An unchanged record is cancelled without a question.
    if (ds->Modified()) {
        const QString text = uxDefaultIntl() ? uxDefaultIntl()->UserMessages()->uxDBGridDiscardChanges()
                                             : QStringLiteral("Discard changes to this record?");
        if (MessageService::instance().show(text, QStringLiteral("Confirm"),
                                            MessageService::IconQuestion | MessageService::YesNo) !=
            MessageService::Yes)
            return;
    }
    ds->Cancel();
}
