#pragma once
#include <vector>

#include "platform/dataset/DataSource.h"

class TuxCustomDBGrid;

// The link of the grid to its data source: the field map (dataset field
// indexes per data column) and the Modified flag of the in-place text.
class TuxGridDataLink : public TDataLink {
public:
    explicit TuxGridDataLink(TuxCustomDBGrid *grid) : grid_(grid) {}

    // Maps a field by name (without regard to case); false when the dataset lacks it.
    bool AddMapping(const QString &fieldName);
    void ClearMapping() { map_.clear(); }
    int FieldCount() const { return int(map_.size()); }
    // The dataset field of a mapped column, nullptr at or beyond the count.
    TField *Fields(int index) const;
    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }
    // Esc: drops the typed text, or cancels the record (asking when it was changed).
    void Reset();

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void LayoutChanged() override;
    void RecordChanged(TField *field) override;
    void EditingChanged() override;
    void UpdateData() override;
    void FocusControl(TField *field) override;

private:
    TuxCustomDBGrid *grid_;
    std::vector<int> map_;
    bool modified_ = false;
    bool inUpdateData_ = false;
};
