/*
 * Moves a dataset to a record whose field matches a value, and back to the starting record when
 * none does. uxLocateFieldValue looks at the current record first and otherwise hands over to
 * uxLocateValue, which goes on with either Locate or a loop over Next. The record tests made here
 * go through recordMatches, which picks a numeric comparison or uxMatchText. A SearchGuard spans
 * the search, so the wait cursor and disabled controls end only once the position is settled.
 */
#include "controlsuite/Uxlocate.h"

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/uxSystem.h"
#include "platform/dataset/DataSet.h"
#include "platform/text/FormatFloat.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/MessageService.h"

#include <QGuiApplication>

// Only the field text is upper-cased here, so a lower-case letter in the value cannot match unless
// caseSensitive is set.
bool uxMatchText(const QString &fieldText, const QString &value, TuxMatchType matchType, bool caseSensitive)
{
    const QString text = caseSensitive ? fieldText : fieldText.toUpper();
    switch (matchType) {
    case uxmtExact:
        // Equal sizes plus a matching start mean equality: "ABC" against "ABCD" fails on 3 and 4.
        // An empty value matches only an empty text, whereas the two partial kinds reject it.
        return text.size() == value.size() && (value.isEmpty() || text.startsWith(value));
    case uxmtStart:
        return !value.isEmpty() && text.startsWith(value);
    case uxmtAnywhere:
        return !value.isEmpty() && text.contains(value);
    default:
        return false;
    }
}

namespace {

bool isFloatKind(const TField *f)
{
    return f->DataType() == ftFloat || f->IsScaled();
}

// The test of one record: numbers compared as numbers for exact searches on
// float and money fields, texts otherwise.
bool recordMatches(TField *field, const QString &value, TuxMatchType matchType, bool caseSensitive)
{
    // An empty value skips the numeric test and is compared as text, so an exact search can still
    // find a blank field.
    if (matchType == uxmtExact && isFloatKind(field) && !value.isEmpty()) {
        if (!uxIsFloatText(value) || field->IsNull())
            return false;
        const FormatSettings &fs = FormatSettings::global();
        // Scaled fields compare as 64-bit integers, which avoids floating-point rounding.
        if (field->IsScaled()) {
            int64_t wanted = 0;
            return formatfloat::textToScaled(value, wanted, fs) && wanted == field->AsScaled();
        }
        double wanted = 0;
        return formatfloat::textToFloat(value, wanted, fs) && wanted == field->AsFloat();
    }
    return uxMatchText(field->Text(), value, matchType, caseSensitive);
}

// Restores controls and the screen cursor however the search ends.
struct SearchGuard {
    TDataSet *ds;
    bool controlsOff = false;
    bool cursorSet = false;
    explicit SearchGuard(TDataSet *d) : ds(d)
    {
        // The cast fails without a GUI application, and then no cursor is set or restored.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            cursorSet = true;
        }
    }
    void disableControls()
    {
        if (!controlsOff) {
            ds->DisableControls();
            controlsOff = true;
        }
    }
    ~SearchGuard()
    {
        if (controlsOff)
            ds->EnableControls();
        if (cursorSet)
            QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

bool uxLocateValue(bool fromBeginning, TDataSet *dataSet, const QString &fieldName, bool useLocate, bool caseSensitive,
                   TuxMatchType matchType, const QString &value)
{
    if (!dataSet)
        return false;
    // Stands outside the try block and before the bookmark, so an error here reaches the caller
    // with nothing to restore.
    dataSet->CheckBrowseMode();
    TField *field = dataSet->FindField(fieldName);
    if (!field) {
        MessageService::instance().show(QStringLiteral("Field ") + fieldName + QStringLiteral(" not found."),
                                        QStringLiteral("Warning"), MessageService::IconWarning);
        return false;
    }
    // Converted once for the whole search, in the form uxMatchText expects.
    const QString wanted = caseSensitive ? value : value.toUpper();
    const TBookmark start = dataSet->GetBookmark();
    bool found = false;
    {
        SearchGuard guard(dataSet);
        try {
            if (fromBeginning) {
                dataSet->First();
                // The emptiness test keeps the field from being read when there is no record.
                found = !dataSet->IsEmpty() && recordMatches(field, wanted, matchType, caseSensitive);
            }
            if (!found) {
                TuxIntl *intl = uxDefaultIntl();
                const bool adoLocate = uxInheritsFromClassName(dataSet, QStringLiteral("TCustomADODataSet")) && intl
                                       && intl->ADO()->UseLocateWhenFindingValue();
                const bool plainField = field->DataType() != ftMemo && !uxIsCalculatedOrLookup(field);
                // Locate serves only searches from the beginning with an exact or start match. For
                // example, a start match that ignores case passes both options, while uxmtAnywhere
                // always scans.
                if (fromBeginning && (matchType == uxmtExact || matchType == uxmtStart) && (useLocate || adoLocate) && plainField) {
                    TLocateOptions options = 0;
                    if (!caseSensitive)
                        options |= loCaseInsensitive;
                    if (matchType == uxmtStart)
                        options |= loPartialKey;
                    found = dataSet->Locate(fieldName, wanted, options);
                } else {
                    guard.disableControls();
                    // Next comes before the test because the current record is either the first
                    // one, tested above, or the one the caller wants to go on from.
                    for (;;) {
                        dataSet->Next();
                        if (dataSet->Eof())
                            break;
                        if (recordMatches(field, wanted, matchType, caseSensitive)) {
                            found = true;
                            break;
                        }
                    }
                }
            }
        } catch (...) {
            // A second error while going back is swallowed here so that the rethrow below still
            // carries the original one.
            try {
                if (start != NullBookmark && dataSet->BookmarkValid(start))
                    dataSet->GotoBookmark(start);
            } catch (...) {
                // the first error is the one the caller learns of
            }
            throw;
        }
        // Still inside the guard's block, so controls disabled by a scan are enabled after the
        // return to the starting record.
        if (!found && start != NullBookmark && dataSet->BookmarkValid(start))
            dataSet->GotoBookmark(start);
    }
    return found;
}

bool uxLocateFieldValue(TDataSet *dataSet, const QString &value, const QString &fieldName, bool caseSensitive,
                        TuxMatchType matchType)
{
    if (dataSet && dataSet->Active()) {
        if (TField *field = dataSet->FindField(fieldName)) {
            const QString text = field->Text();
            // Compares the whole text whatever the match type: "Smith" satisfies "SMITH" when case
            // is ignored, but "Smi" with uxmtStart goes on to the full search.
            if (caseSensitive ? text == value : text.toLower() == value.toLower())
                return true;
        }
    }
    return uxLocateValue(true, dataSet, fieldName, false, caseSensitive, matchType, value);
}
