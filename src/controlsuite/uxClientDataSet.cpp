/*
 * Publishes the properties of the client dataset and the data source through static tables chained
 * to the base class's table, and adds the mask check to posting. Each table is built once, on the
 * first ClassTable call, and is shared by all instances. Its entries go through the class's
 * accessors, so a filter assigned by property name also reaches the dataset's own filter handler.
 */
#include "controlsuite/uxClientDataSet.h"

const TPropertyTable &TuxClientDataSet::ClassTable()
{
    static const TPropertyTable table = [] {
        TPropertyTable t(QStringLiteral("TuxClientDataSet"), &TClientDataSet::ClassTable());
        // Read-only entry that hands out the live list, so edits through the pointer change the
        // dataset; the cast is needed because the accessor is not const.
        t.Add<TuxClientDataSet, QStringList *>(QStringLiteral("ControlType"),
                                               [](const TuxClientDataSet &d) { return const_cast<TuxClientDataSet &>(d).ControlType(); });
        t.Add<TuxClientDataSet, QStringList *>(QStringLiteral("PictureMasks"),
                                               [](const TuxClientDataSet &d) { return const_cast<TuxClientDataSet &>(d).PictureMasks(); });
        t.Add<TuxClientDataSet, bool>(QStringLiteral("ValidateWithMask"), [](const TuxClientDataSet &d) { return d.ValidateWithMask(); },
                                      [](TuxClientDataSet &d, const bool &v) { d.SetValidateWithMask(v); });
        t.Add<TuxClientDataSet, TFilterRecordEvent>(QStringLiteral("OnFilter"), [](const TuxClientDataSet &d) { return d.OnFilter(); },
                                                    [](TuxClientDataSet &d, const TFilterRecordEvent &v) { d.SetOnFilter(v); });
        t.Add<TuxClientDataSet, TuxInvalidValueEvent>(QStringLiteral("OnInvalidValue"),
                                                      [](const TuxClientDataSet &d) { return d.OnInvalidValue; },
                                                      [](TuxClientDataSet &d, const TuxInvalidValueEvent &v) { d.OnInvalidValue = v; });
        return t;
    }();
    return table;
}

void TuxClientDataSet::SetOnFilter(TFilterRecordEvent handler)
{
    // Copy before the move: IsSequenced tests onFilter_, which must not end up empty.
    onFilter_ = handler;
    SetOnFilterRecord(std::move(handler));
}

void TuxClientDataSet::DoBeforePost()
{
    TClientDataSet::DoBeforePost();
    if (validateWithMask_)
        uxValidateWithMask(this, OnInvalidValue);
}

const TPropertyTable &TuxDataSource::ClassTable()
{
    static const TPropertyTable table(QStringLiteral("TuxDataSource"), &TDataSource::ClassTable());
    return table;
}
