#pragma once
// The suite's client dataset, with per-field control types and picture masks
// that are checked before each post, and the suite's data source.
#include <QStringList>

#include "controlsuite/Uxcommon.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"

class TuxClientDataSet : public TClientDataSet {
public:
    TuxClientDataSet() = default;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    QStringList *ControlType() { return &controlType_; }
    void SetControlType(const QStringList &lines) { controlType_ = lines; }
    QStringList *PictureMasks() { return &pictureMasks_; }
    void SetPictureMasks(const QStringList &lines) { pictureMasks_ = lines; }
    bool ValidateWithMask() const { return validateWithMask_; }
    void SetValidateWithMask(bool v) { validateWithMask_ = v; }
    // The record filter; installed as the dataset's filter handler too.
    const TFilterRecordEvent &OnFilter() const { return onFilter_; }
    void SetOnFilter(TFilterRecordEvent handler);

    // Called with the dataset and the failing field before the mask error is raised.
    TuxInvalidValueEvent OnInvalidValue;

    bool IsSequenced() override { return TClientDataSet::IsSequenced() && !onFilter_; }

protected:
    void DoBeforePost() override;

private:
    QStringList controlType_;
    QStringList pictureMasks_;
    bool validateWithMask_ = true;
    TFilterRecordEvent onFilter_;
};

class TuxDataSource : public TDataSource {
public:
    explicit TuxDataSource(TDataSet *dataSet = nullptr) : TDataSource(dataSet) {}
    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }
};
