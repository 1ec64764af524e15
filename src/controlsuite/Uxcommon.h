#pragma once
// The suite's shared routines over datasets and controls. Optional members of
// datasets, data sources and controls are read by name through their published
// properties (platform/dataset/Published.h): a property a class does not
// publish reads as nil, false, 0 or an empty text, never as an error. The four
// per-dataset lists have fixed entry formats:
//   ControlType   Field;ControlType;Parameters
//   PictureMasks  Field<TAB>Mask<TAB>AutoFill T/F<TAB>fourth flag T/F
//   LookupFields  Field;DatabaseName;TableName;LookupField;IndexName
//   LookupLinks   MasterField1;LookupField1;MasterField2;LookupField2;...
// and the Selected list of a grid: Field<TAB>Width<TAB>Title[<TAB>...].
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "platform/dataset/DataSet.h"

class QLineEdit;
class QObject;
class TDataSource;
class TPublishedObject;

// The platform's conversion error (a malformed number in a list entry).
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &Message() const { return message_; }

private:
    QString message_;
};

// The dataset's handler for a field that failed its picture mask.
using TuxInvalidValueEvent = std::function<void(TDataSet &, TField &)>;

// ---- property access by name ----
TDataSource *uxDataSourceOf(const TPublishedObject *object);
bool uxSetDataSourceOf(TPublishedObject *control, TDataSource *source);
QString uxDataFieldOf(const TPublishedObject *control);
bool uxSetDataFieldOf(TPublishedObject *control, const QString &field);
TDataSource *uxMasterSourceOf(const TPublishedObject *dataSet);
QStringList *uxControlTypeOf(const TPublishedObject *object);
QStringList *uxPictureMasksOf(const TPublishedObject *object);
QStringList *uxLookupFieldsOf(const TPublishedObject *object);
QStringList *uxLookupLinksOf(const TPublishedObject *object);
QString uxDatabaseNameOf(const TPublishedObject *dataSet);
bool uxPictureMaskFromDataSetOf(const TPublishedObject *grid); // true when the grid lacks the switch
TuxInvalidValueEvent uxOnInvalidValueOf(const TPublishedObject *dataSet);
unsigned uxFilterOptionsOf(const TPublishedObject *object);   // bit 0: filtering enabled
void uxSetFilterEnabled(TPublishedObject *object, bool enabled);
bool uxHasBorderStyle(const TPublishedObject *control);
bool uxSetBorderStyle(TPublishedObject *control, bool single);
bool uxWantReturnsOf(const TPublishedObject *control);
bool uxEditCalculatedOf(const TPublishedObject *object);
int uxOrdPropOf(const TPublishedObject *object, const QString &name); // 0 when absent
// Whether themes apply: a control's own DisableThemes, else its parent's.
bool uxThemesEnabledFor(const TPublishedObject *control);
// The class or one of its ancestors has that name (either registry or Qt's meta-objects).
bool uxInheritsFromClassName(const TPublishedObject *object, const QString &className);
bool uxInheritsFromClassName(const QObject *object, const QString &className);

// ---- control types, picture masks and fields ----
// The object whose lists apply to a grid's editors: the dataset (the grid's
// data source's dataset when nil) when the grid takes masks from datasets and
// the dataset publishes PictureMasks; otherwise the grid.
const TPublishedObject *uxControlInfoSource(const TPublishedObject *grid, const TPublishedObject *dataSet);
// The last ControlType entry of the field (compared exactly): its word and parameters.
void uxControlTypeOfField(const TPublishedObject *component, const QString &fieldName, QString &controlType, QString &parameters);
bool uxIsEditControlType(const QString &controlType);
bool uxIsRichTextField(const TField *field, bool lookIntoData);
// Mask empty and flags true unless a PictureMasks entry names the field (without regard to case).
void uxPictureMaskOfField(const TPublishedObject *dataSet, const QString &fieldName, bool consultTable, QString &mask,
                          bool &autoFill, bool &fourthFlag);
void uxSetPictureMaskOfField(TPublishedObject *dataSet, const QString &fieldName, const QString &mask, bool autoFill,
                             bool fourthFlag, bool setMask, bool setAutoFill, bool setFourthFlag);
// An empty text matches; otherwise only a text the mask finds complete.
bool uxTextMatchesMask(const QString &mask, const QString &text);
// Raises EDatabaseError ("Invalid characters. Field : " + the field's display
// name) for the first masked, writable field whose text fails its mask, after
// asking its control to take the focus and calling the handler.
void uxValidateWithMask(TDataSet *dataSet, const TuxInvalidValueEvent &handler);
// A key typed at the end of a masked edit: checked and auto-filled; true when handled (key set to 0).
bool uxPictureKeyPress(QLineEdit *edit, const QString &mask, bool autoFill, QChar &key);
bool uxIsValidTextForFieldType(TFieldType type, const QString &text);
bool uxIsValidFieldText(const TField *field, const QString &text);
bool uxDataSetHasField(const TPublishedObject *dataSet, const QString &name);
bool uxIsCalculatedOrLookup(const TField *field);
// Whether a typed printable character suits the kind of field: digits and
// signs for integers, and the decimal separator and exponent for numbers too.
bool uxFieldAcceptsChar(const TField *field, QChar key);
bool uxNeedsRecordScan(const TField *field);
bool uxIsCompatibleDataSet(const TDataSet *dataSet);
// Drops LookupFields entries (with the LookupLinks line of the same index) and
// ControlType entries whose field the dataset lacks; nil lists are skipped.
void uxRemoveMissingFieldEntries(const TDataSet *dataSet, QStringList *lookupFields, QStringList *lookupLinks, QStringList *controlTypes);
void uxSelectedFromFields(TDataSet *dataSet, QStringList &list);
// Hides every field, then shows the fields of the entries in their order with
// their width and title (EConvertError for a malformed width).
void uxApplySelectedToFields(TDataSet *dataSet, const QStringList *selected);
bool uxFindSelectedEntry(const QStringList *list, const QString &fieldName, int &index);
QString uxLookupLinkOfField(const TPublishedObject *dataSet, const QString &fieldName);
QString uxLookupResultFieldOf(const TPublishedObject *dataSet, const QString &fieldName);
int uxCompareBookmarks(TDataSet *dataSet, TBookmark a, TBookmark b);
int uxMaxInt(int a, int b);
int uxMinInt(int a, int b);
int uxClamp(int value, int low, int high); // below low gives low, else at most high
int uxScaleFrom96Dpi(int value, int pixelsPerInch);
// Virtual-key codes that edit text: backspace, space, delete, 0x30 to 0x6F, above 0x91.
bool uxIsEditingKey(int virtualKey);
// The control's parent descends (by class name) from the grid base or the data inspector.
bool uxParentIsGrid(const QObject *control);
bool uxParentIsInspector(const QObject *control);
