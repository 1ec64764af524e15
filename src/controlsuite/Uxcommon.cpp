/*
 * Reads and writes optional published properties by name, and builds on that the handling of the
 * text lists a dataset or grid carries: control types, picture masks, lookups and selected
 * columns. The list getters hand back pointers, so a null means the property is absent and
 * uxSetPictureMaskOfField edits the list in place. Masks found there feed the picture validator,
 * for one key in an edit or for every field of a dataset. The remaining routines test field types,
 * class names and key codes. Nothing is remembered between calls.
 */
#include "controlsuite/Uxcommon.h"

#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxpict.h"
#include "controlsuite/Uxstr.h"
#include "controlsuite/uxSystem.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Published.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/gui/SystemBeep.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <algorithm>

// ---- property access by name ----

TDataSource *uxDataSourceOf(const TPublishedObject *object)
{
    return PublishedValue<TDataSource *>(object, QStringLiteral("DataSource"), nullptr);
}

bool uxSetDataSourceOf(TPublishedObject *control, TDataSource *source)
{
    return SetPublishedValue<TDataSource *>(control, QStringLiteral("DataSource"), source);
}

QString uxDataFieldOf(const TPublishedObject *control)
{
    return PublishedValue<QString>(control, QStringLiteral("DataField"));
}

bool uxSetDataFieldOf(TPublishedObject *control, const QString &field)
{
    return SetPublishedValue<QString>(control, QStringLiteral("DataField"), field);
}

TDataSource *uxMasterSourceOf(const TPublishedObject *dataSet)
{
    return PublishedValue<TDataSource *>(dataSet, QStringLiteral("MasterSource"), nullptr);
}

QStringList *uxControlTypeOf(const TPublishedObject *object)
{
    return PublishedValue<QStringList *>(object, QStringLiteral("ControlType"), nullptr);
}

QStringList *uxPictureMasksOf(const TPublishedObject *object)
{
    return PublishedValue<QStringList *>(object, QStringLiteral("PictureMasks"), nullptr);
}

QStringList *uxLookupFieldsOf(const TPublishedObject *object)
{
    return PublishedValue<QStringList *>(object, QStringLiteral("LookupFields"), nullptr);
}

QStringList *uxLookupLinksOf(const TPublishedObject *object)
{
    return PublishedValue<QStringList *>(object, QStringLiteral("LookupLinks"), nullptr);
}

QString uxDatabaseNameOf(const TPublishedObject *dataSet)
{
    return PublishedValue<QString>(dataSet, QStringLiteral("DatabaseName"));
}

bool uxPictureMaskFromDataSetOf(const TPublishedObject *grid)
{
    return PublishedValue<bool>(grid, QStringLiteral("PictureMaskFromDataSet"), true);
}

TuxInvalidValueEvent uxOnInvalidValueOf(const TPublishedObject *dataSet)
{
    return PublishedValue<TuxInvalidValueEvent>(dataSet, QStringLiteral("OnInvalidValue"));
}

unsigned uxFilterOptionsOf(const TPublishedObject *object)
{
    return unsigned(uxOrdPropOf(object, QStringLiteral("OnFilterOptions")));
}

void uxSetFilterEnabled(TPublishedObject *object, bool enabled)
{
    // The whole option word is read first and only bit 0 changes, so the other options survive: 6
    // becomes 7 when enabling, and 7 becomes 6 when disabling.
    const unsigned options = uxFilterOptionsOf(object);
    SetPublishedValue<unsigned>(object, QStringLiteral("OnFilterOptions"), enabled ? (options | 1u) : (options & ~1u));
}

bool uxHasBorderStyle(const TPublishedObject *control)
{
    return uxOrdPropOf(control, QStringLiteral("BorderStyle")) != 0;
}

bool uxSetBorderStyle(TPublishedObject *control, bool single)
{
    return SetPublishedValue<int>(control, QStringLiteral("BorderStyle"), single ? 1 : 0);
}

bool uxWantReturnsOf(const TPublishedObject *control)
{
    return PublishedValue<bool>(control, QStringLiteral("WantReturns"), false);
}

bool uxEditCalculatedOf(const TPublishedObject *object)
{
    return PublishedValue<bool>(object, QStringLiteral("EditCalculated"), false);
}

// any_cast matches only the exact stored type, so the four integral kinds are tried in turn. A
// value of any other type, an enum for instance, reads as 0, just like a property that is absent.
int uxOrdPropOf(const TPublishedObject *object, const QString &name)
{
    const TPropertyInfo *info = uxFindProperty(object, name);
    if (!info)
        return 0;
    const std::any v = info->Get(*object);
    if (const int *i = std::any_cast<int>(&v))
        return *i;
    if (const bool *b = std::any_cast<bool>(&v))
        return *b ? 1 : 0;
    if (const unsigned *u = std::any_cast<unsigned>(&v))
        return int(*u);
    if (const qint64 *l = std::any_cast<qint64>(&v))
        return int(*l);
    return 0;
}

namespace {

// The parent link belongs to QObject, so the cast crosses over to it and back. The result is null
// when the object is no QObject, has no parent, or has a parent that publishes nothing.
const TPublishedObject *publishedParentOf(const TPublishedObject *object)
{
    const auto *qo = dynamic_cast<const QObject *>(object);
    return qo ? dynamic_cast<const TPublishedObject *>(qo->parent()) : nullptr;
}

bool platformThemesEnabled()
{
    return true; // the style of the platform draws every control
}

} // namespace

bool uxThemesEnabledFor(const TPublishedObject *control)
{
    if (!control)
        return platformThemesEnabled();
    bool disabled;
    // The test is whether the property exists, not whether it is set: a control that publishes
    // DisableThemes as false keeps its themes even under a parent that disables them. Only the
    // direct parent is asked, not the ancestors above it.
    if (uxFindProperty(control, QStringLiteral("DisableThemes")))
        disabled = PublishedValue<bool>(control, QStringLiteral("DisableThemes"), false);
    else
        disabled = PublishedValue<bool>(publishedParentOf(control), QStringLiteral("DisableThemes"), false);
    return !disabled && platformThemesEnabled();
}

bool uxInheritsFromClassName(const TPublishedObject *object, const QString &className)
{
    if (!object)
        return false;
    if (object->InheritsFrom(className))
        return true;
    // The published registry did not know the name, so Qt's meta-objects get their turn. An object
    // that is no QObject arrives there as null and gives false.
    return uxInheritsFromClassName(dynamic_cast<const QObject *>(object), className);
}

bool uxInheritsFromClassName(const QObject *object, const QString &className)
{
    if (!object)
        return false;
    // Walks from the object's own class up to the root. A class declared without Q_OBJECT does not
    // appear under its own name here, since metaObject then answers for its nearest ancestor that
    // has one.
    for (const QMetaObject *m = object->metaObject(); m; m = m->superClass())
        if (QString::fromLatin1(m->className()).compare(className, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---- control types, picture masks and fields ----

const TPublishedObject *uxControlInfoSource(const TPublishedObject *grid, const TPublishedObject *dataSet)
{
    if (!dataSet) {
        TDataSource *source = uxDataSourceOf(grid);
        dataSet = source ? source->DataSet() : nullptr;
    }
    // Only the presence of the PictureMasks list counts, so a dataset with an empty list is still
    // chosen over the grid.
    if (dataSet && uxPictureMaskFromDataSetOf(grid) && uxPictureMasksOf(dataSet))
        return dataSet;
    return grid;
}

void uxControlTypeOfField(const TPublishedObject *component, const QString &fieldName, QString &controlType, QString &parameters)
{
    controlType.clear();
    parameters.clear();
    const QStringList *list = uxControlTypeOf(component);
    if (!list)
        return;
    for (const QString &entry : *list) {
        int pos = 1;
        if (uxNextToken(entry, QStringLiteral(";"), pos) != fieldName)
            continue;
        controlType = uxNextToken(entry, QStringLiteral(";"), pos);
        // pos counts characters from 1 while mid counts from 0, hence the subtraction: with pos at
        // 12 the parameters start at index 11. They keep their own semicolons and are cut at 255
        // characters.
        parameters = pos == -1 ? entry : entry.mid(pos - 1).left(255);
    }
}

bool uxIsEditControlType(const QString &controlType)
{
    static const char *words[] = {"CustomEdit", "LookupCombo", "Combo", "RichEdit"};
    for (const char *w : words)
        if (controlType.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool uxIsRichTextField(const TField *field, bool lookIntoData)
{
    if (!field || !field->IsBlob())
        return false;
    // The ControlType list is consulted before the data, so a field marked there counts as rich
    // text even while its blob is empty. The match is a case-sensitive prefix, which lets
    // parameters follow the word.
    if (const QStringList *list = uxControlTypeOf(field->DataSet())) {
        const QString marker = field->FieldName() + QStringLiteral(";RichEdit");
        for (const QString &entry : *list)
            if (entry.startsWith(marker))
                return true;
    }
    if (!lookIntoData)
        return false;
    // An RTF document opens with these five bytes, so no more are compared. A shorter or empty
    // blob is filled up with spaces and does not match.
    QByteArray head = field->AsBytes().left(5);
    while (head.size() < 5)
        head += ' ';
    return head == "{\\rtf";
}

namespace {

// index stays -1 until an entry is found, and callers test it before using the rest. The flags
// start as true because that is what a field without an entry gets.
struct MaskEntry {
    int index = -1;
    QString mask;
    bool autoFill = true;
    bool fourth = true;
};

MaskEntry findMaskEntry(const QStringList *list, const QString &fieldName)
{
    MaskEntry e;
    if (!list)
        return e;
    // The first entry naming the field wins. value() gives an empty text past the end of the
    // parts, so an entry that holds only a name and a mask reads both flags as false, whereas a
    // field with no entry at all has both true.
    for (int i = 0; i < list->size(); ++i) {
        const QStringList items = list->at(i).split(u'\t');
        if (items.value(0).toLower() != fieldName.toLower())
            continue;
        e.index = i;
        e.mask = items.value(1);
        e.autoFill = items.value(2) == u"T";
        e.fourth = items.value(3) == u"T";
        return e;
    }
    return e;
}

} // namespace

void uxPictureMaskOfField(const TPublishedObject *dataSet, const QString &fieldName, bool /*consultTable*/, QString &mask,
                          bool &autoFill, bool &fourthFlag)
{
    // The table of the suite that defines pictures of its own is not part of
    // this program; the PictureMasks list alone decides.
    mask.clear();
    autoFill = true;
    fourthFlag = true;
    const MaskEntry e = findMaskEntry(uxPictureMasksOf(dataSet), fieldName);
    if (e.index >= 0) {
        mask = e.mask;
        autoFill = e.autoFill;
        fourthFlag = e.fourth;
    }
}

void uxSetPictureMaskOfField(TPublishedObject *dataSet, const QString &fieldName, const QString &mask, bool autoFill,
                             bool fourthFlag, bool setMask, bool setAutoFill, bool setFourthFlag)
{
    QStringList *list = uxPictureMasksOf(dataSet);
    if (!list)
        return;
    const MaskEntry e = findMaskEntry(list, fieldName);
    QString m = mask;
    bool a = autoFill, f = fourthFlag;
    // A part whose set flag is false keeps its stored value: with only setAutoFill given and
    // autoFill false, an entry with flags T and T becomes F and T under the same mask. When the
    // field has no entry yet, the arguments are used whatever the set flags say.
    if (e.index >= 0) {
        if (!setMask)
            m = e.mask;
        if (!setAutoFill)
            a = e.autoFill;
        if (!setFourthFlag)
            f = e.fourth;
    }
    const QString line = fieldName + u'\t' + m + u'\t' + (a ? u'T' : u'F') + u'\t' + (f ? u'T' : u'F');
    if (e.index >= 0) {
        // An empty mask is never stored: it removes the existing entry, flags included, and for a
        // field without one nothing is added.
        if (m.isEmpty())
            list->removeAt(e.index);
        else
            (*list)[e.index] = line;
    } else if (!m.isEmpty()) {
        list->append(line);
    }
}

bool uxTextMatchesMask(const QString &mask, const QString &text)
{
    if (text.isEmpty())
        return true;
    TuxPictureValidator validator(mask, false);
    // CheckPicture takes its text by reference and may alter it, so it works on a copy. Filling is
    // off in both calls, so that a partial text is judged as typed and not completed first.
    QString copy = text;
    return validator.CheckPicture(copy, false) == picComplete;
}

void uxValidateWithMask(TDataSet *dataSet, const TuxInvalidValueEvent &handler)
{
    if (!dataSet)
        return;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        TField *field = dataSet->Fields(i);
        QString mask;
        bool autoFill = true, fourth = true;
        uxPictureMaskOfField(dataSet, field->FieldName(), true, mask, autoFill, fourth);
        if (mask.isEmpty() || field->ReadOnly() || uxTextMatchesMask(mask, field->Text()))
            continue;
        // Focus and handler come before the throw, which ends the loop at this field. A handler
        // that returns normally does not cancel the error; one that throws replaces it with its
        // own.
        field->FocusControl();
        if (handler)
            handler(*dataSet, *field);
        TuxIntl *intl = uxDefaultIntl();
        const QString prefix = intl ? intl->UserMessages()->PictureValidateError() : QStringLiteral("Invalid characters. Field : ");
        throw EDatabaseError(prefix + field->DisplayName());
    }
}

bool uxPictureKeyPress(QLineEdit *edit, const QString &mask, bool autoFill, QChar &key)
{
    // Control characters such as backspace and enter are left to the edit itself, with key
    // untouched.
    if (!edit || key.unicode() < 32 || key.unicode() == 255)
        return false;
    const QString text = edit->text();
    const int selLength = int(edit->selectedText().size());
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    // A selection that reaches the end still counts as typing at the end. In "ABCDE" with "DE"
    // selected, 3 + 2 is not below 5 and the key is handled; with the cursor after "C" and no
    // selection, 3 is below 5 and it is not.
    if (selStart + selLength < text.size())
        return false; // typing inside the text is ordinary editing
    QString candidate = text.left(selStart) + key + text.mid(selStart + selLength);
    TuxPictureValidator validator(mask, autoFill);
    const TuxPictureResult r = validator.CheckPicture(candidate, autoFill);
    const bool wholeSelected = selLength == text.size();
    // The validator may append literal characters to candidate, so the growth can exceed one. If a
    // key typed after "12" yields a candidate of four characters, grew is 2 and the cursor goes to
    // 4. Replacing a longer selection makes grew negative, and the cursor then moves one past the
    // selection's start.
    const int grew = int(candidate.size() - text.size());
    switch (r) {
    case picComplete:
        edit->setText(candidate);
        edit->setCursorPosition(wholeSelected ? int(candidate.size()) : selStart + (grew > 0 ? grew : 1));
        edit->deselect();
        break;
    case picIncomplete:
        edit->setText(candidate);
        if (wholeSelected)
            edit->setCursorPosition(int(candidate.size()));
        else
            edit->setCursorPosition(selStart + (selLength == 0 ? grew : 1));
        break;
    case picError:
        systembeep::beep();
        break;
    default:
        break;
    }
    // The key is consumed in every outcome. After setText the character is already in the edit and
    // would otherwise be inserted twice; after an error it must not get in at all.
    key = QChar(0);
    return true;
}

bool uxIsValidTextForFieldType(TFieldType type, const QString &text)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return uxIsIntegerText(text);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return uxIsFloatText(text);
    case ftDate:
        return uxIsDateText(text);
    case ftTime:
        return uxIsTimeText(text);
    case ftDateTime:
    case ftTimeStamp:
        return uxIsDateTimeText(text) || uxIsDateText(text);
    default:
        return true;
    }
}

bool uxIsValidFieldText(const TField *field, const QString &text)
{
    if (!field)
        return false;
    // Numbers and dates have no empty form, so an empty text is refused for them here. For the
    // other types it goes on to the check by type, which accepts it.
    if (text.isEmpty()) {
        switch (field->DataType()) {
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftFloat: case ftCurrency: case ftBCD:
        case ftFMTBcd: case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
            return false;
        default:
            break;
        }
    }
    return uxIsValidTextForFieldType(field->DataType(), text);
}

bool uxDataSetHasField(const TPublishedObject *dataSet, const QString &name)
{
    const auto *ds = dynamic_cast<const TDataSet *>(dataSet);
    return ds && ds->FindField(name);
}

bool uxIsCalculatedOrLookup(const TField *field)
{
    return field && (field->Calculated() || field->Lookup());
}

// The null test has to stand before field->DataSet(), because uxIsCalculatedOrLookup answers false
// for a null field and lets evaluation continue.
bool uxNeedsRecordScan(const TField *field)
{
    // No dataset of the desktop engine exists here: every search scans records.
    return uxIsCalculatedOrLookup(field) || !field || !uxInheritsFromClassName(field->DataSet(), QStringLiteral("TBDEDataSet"));
}

bool uxIsCompatibleDataSet(const TDataSet *dataSet)
{
    return dataSet != nullptr;
}

void uxRemoveMissingFieldEntries(const TDataSet *dataSet, QStringList *lookupFields, QStringList *lookupLinks, QStringList *controlTypes)
{
    auto fieldOf = [](const QString &entry) {
        int pos = 1;
        return uxNextToken(entry, QStringLiteral(";"), pos);
    };
    if (lookupFields) {
        // Going backwards keeps the indexes still to be visited valid after a removal. The two
        // lists are paired by position, so a link must leave together with its field; the size
        // test covers a links list that is shorter.
        for (int i = int(lookupFields->size()) - 1; i >= 0; --i) {
            if (uxDataSetHasField(dataSet, fieldOf(lookupFields->at(i))))
                continue;
            lookupFields->removeAt(i);
            if (lookupLinks && i < lookupLinks->size())
                lookupLinks->removeAt(i);
        }
    }
    if (controlTypes) {
        for (int i = int(controlTypes->size()) - 1; i >= 0; --i)
            if (!uxDataSetHasField(dataSet, fieldOf(controlTypes->at(i))))
                controlTypes->removeAt(i);
    }
}

// Writes the entries uxApplySelectedToFields reads back, in the dataset's field order and for
// visible fields only. The list is emptied even when there is no dataset.
void uxSelectedFromFields(TDataSet *dataSet, QStringList &list)
{
    list.clear();
    if (!dataSet)
        return;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const TField *f = dataSet->Fields(i);
        if (f->Visible())
            list << f->FieldName() + u'\t' + QString::number(f->DisplayWidth()) + u'\t' + f->DisplayLabel();
    }
}

void uxApplySelectedToFields(TDataSet *dataSet, const QStringList *selected)
{
    if (!dataSet)
        return;
    // The destructor turns the controls back on along every way out, including the early return
    // for a null list and the EConvertError thrown inside the loop.
    struct Controls {
        TDataSet *ds;
        explicit Controls(TDataSet *d) : ds(d) { ds->DisableControls(); }
        ~Controls() { ds->EnableControls(); }
    } controls(dataSet);
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        dataSet->Fields(i)->SetVisible(false);
    if (!selected)
        return;
    for (int i = 0; i < selected->size(); ++i) {
        const QStringList items = selected->at(i).split(u'\t');
        TField *f = dataSet->FindField(items.value(0));
        // Unknown names are skipped before their width is parsed, so a malformed width raises an
        // error only for a field that exists. By then the earlier entries are already applied and
        // the later fields remain hidden.
        if (!f)
            continue;
        bool ok = false;
        const int width = items.value(1).trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(items.value(1)));
        f->SetDisplayWidth(width);
        f->SetDisplayLabel(items.value(2));
        // The index is the entry's place in the list, skipped entries included: if the second of
        // three names no field, the third still gets index 2.
        f->SetIndex(i);
        f->SetVisible(true);
    }
}

// index is written only on success, so the caller's value survives a failed search. Case is
// ignored here, unlike in the lookup list searches below.
bool uxFindSelectedEntry(const QStringList *list, const QString &fieldName, int &index)
{
    if (!list)
        return false;
    for (int i = 0; i < list->size(); ++i) {
        if (list->at(i).section(u'\t', 0, 0).compare(fieldName, Qt::CaseInsensitive) == 0) {
            index = i;
            return true;
        }
    }
    return false;
}

QString uxLookupLinkOfField(const TPublishedObject *dataSet, const QString &fieldName)
{
    const QStringList *fields = uxLookupFieldsOf(dataSet);
    const QStringList *links = uxLookupLinksOf(dataSet);
    if (!fields)
        return QString();
    // Fields and links are paired by position, and the first entry for the field decides. A links
    // list that is absent or too short gives an empty text.
    for (int i = 0; i < fields->size(); ++i)
        if (fields->at(i).section(u';', 0, 0) == fieldName)
            return links ? links->value(i) : QString();
    return QString();
}

QString uxLookupResultFieldOf(const TPublishedObject *dataSet, const QString &fieldName)
{
    const QStringList *fields = uxLookupFieldsOf(dataSet);
    if (!fields)
        return QString();
    for (const QString &entry : *fields)
        if (entry.section(u';', 0, 0) == fieldName)
            return entry.section(u';', 3, 3);
    return QString();
}

int uxCompareBookmarks(TDataSet *dataSet, TBookmark a, TBookmark b)
{
    // Without a dataset the answer is 1 and not 0, so two bookmarks are not reported as equal.
    return dataSet ? dataSet->CompareBookmarks(a, b) : 1;
}

int uxMaxInt(int a, int b) { return std::max(a, b); }
int uxMinInt(int a, int b) { return std::min(a, b); }

int uxClamp(int value, int low, int high)
{
    // low is tested first, which gives a defined result even for crossed bounds, where std::clamp
    // has none: between 8 and 3, a value of 5 gives 8 and a value of 9 gives 3.
    return value < low ? low : std::min(value, high);
}

int uxScaleFrom96Dpi(int value, int pixelsPerInch)
{
    // Multiplying before dividing keeps the precision: 10 at 120 pixels per inch is 1200 / 96, so
    // 12 after truncation, while 10 / 96 first would give 0.
    return value * pixelsPerInch / 96;
}

bool uxIsEditingKey(int virtualKey)
{
    // The arrow keys (0x25 to 0x28), the function keys from 0x70 and the two lock keys 0x90 and
    // 0x91 fall outside these ranges.
    return virtualKey == 0x08 || virtualKey == 0x20 || virtualKey == 0x2E || (virtualKey >= 0x30 && virtualKey <= 0x6F)
           || virtualKey > 0x91;
}

namespace {

// Looks at the direct parent only. Its name may be known to Qt's meta-objects or just to the
// published registry, so both are asked; a parent that is no TPublishedObject becomes null in the
// second call and gives false.
bool parentNamed(const QObject *control, const QString &className)
{
    const QObject *parent = control ? control->parent() : nullptr;
    if (!parent)
        return false;
    if (uxInheritsFromClassName(parent, className))
        return true;
    return uxInheritsFromClassName(dynamic_cast<const TPublishedObject *>(parent), className);
}

} // namespace

bool uxParentIsGrid(const QObject *control)
{
    return parentNamed(control, QStringLiteral("TCustomGrid"));
}

bool uxParentIsInspector(const QObject *control)
{
    return parentNamed(control, QStringLiteral("TuxDataInspector"));
}

// Judges one character without its position, so "1-2" passes key by key for an integer field;
// uxIsValidFieldText is what judges the whole text. With no field there is nothing to restrict and
// every key is accepted.
bool uxFieldAcceptsChar(const TField *field, QChar key)
{
    if (!field)
        return true;
    const TFieldType t = field->DataType();
    const bool integer = t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
    const bool real = t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
    if (integer)
        return key.isDigit() || key == u'+' || key == u'-';
    // The separator comes from the global format settings: where it is a comma, a typed point is
    // refused.
    if (real)
        return key.isDigit() || key == u'+' || key == u'-' || key == u'E' || key == u'e' ||
               key == FormatSettings::global().DecimalSeparator;
    return true;
}
