#pragma once
// Fields of a dataset: kind, size, value of the current record, display and
// edit text, null apart from empty, required, read-only, visible, display label
// and width, edit mask. Values are QVariant: QString for strings and memos,
// int / qlonglong for integers, bool, double for ftFloat only, qlonglong
// ten-thousandths for ftCurrency, ftBCD and ftFMTBcd (money never passes
// through double), QDate / QTime / QDateTime, QByteArray for blobs.
// A null value is an invalid QVariant; an empty text is a valid one.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/dataset/Published.h"

class TDataSet;

// The database error of the dataset layer (and of the suite's checks before a post).
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString &Message() const { return message_; }

private:
    QString message_;
};

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftAutoInc,
    ftLargeint,
    ftMemo,
    ftBlob,
    ftTimeStamp,
    ftFMTBcd,
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

// What a dataset is made of before it is opened: name, kind, size, required.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;          // characters of a string; decimals shown of a BCD (at most 4)
    bool Required = false;
    TFieldKind Kind = fkData;
    // A lookup field: the record of LookupDataSet whose LookupKeyFields hold the
    // values of this dataset's KeyFields gives LookupResultField.
    QString KeyFields;
    TDataSet *LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;
};

class TField {
public:
    TField(TDataSet *dataSet, const TFieldDef &def, int index);

    TDataSet *DataSet() const { return dataSet_; }
    const QString &FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    TFieldKind FieldKind() const { return kind_; }
    int Size() const { return size_; }
    int Index() const { return index_; }        // position among the dataset's fields
    int FieldNo() const { return fieldNo_; }    // 1-based position in the record buffer
    bool IsBlob() const { return type_ == ftMemo || type_ == ftBlob; }
    bool IsNumeric() const;
    bool IsScaled() const { return type_ == ftCurrency || type_ == ftBCD || type_ == ftFMTBcd; }
    bool Calculated() const { return kind_ == fkCalculated || kind_ == fkInternalCalc; }
    bool Lookup() const { return kind_ == fkLookup; }

    bool Required() const { return required_; }
    void SetRequired(bool v) { required_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    QString DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void SetDisplayLabel(const QString &v);
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void SetDisplayWidth(int v);
    // How controls bound to the field align its text: right for numbers,
    // left for anything else, unless set.
    Qt::Alignment Alignment() const
    {
        return alignmentSet_ ? alignment_ : (IsNumeric() ? Qt::AlignRight : Qt::AlignLeft);
    }
    void SetAlignment(Qt::Alignment v)
    {
        alignment_ = v;
        alignmentSet_ = true;
    }
    const QString &EditMask() const { return editMask_; }
    void SetEditMask(const QString &v) { editMask_ = v; }
    const QString &DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString &v);
    const QString &EditFormat() const { return editFormat_; }
    void SetEditFormat(const QString &v) { editFormat_ = v; }
    // "True;False" by default: the texts of a boolean field.
    const QString &DisplayValues() const { return displayValues_; }
    void SetDisplayValues(const QString &v) { displayValues_ = v; }
    void SetIndex(int index);
    const QString &KeyFields() const { return lookup_.KeyFields; }
    TDataSet *LookupDataSet() const { return lookup_.LookupDataSet; }
    const QString &LookupKeyFields() const { return lookup_.LookupKeyFields; }
    const QString &LookupResultField() const { return lookup_.LookupResultField; }

    // The value of the current record.
    QVariant Value() const;
    void SetValue(const QVariant &value);
    bool IsNull() const { return !Value().isValid(); }
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    void SetAsString(const QString &text);
    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(v); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(v); }
    double AsFloat() const;      // not for money: see AsScaled
    void SetAsFloat(double v);
    qint64 AsScaled() const;     // ten-thousandths (money and BCD fields)
    void SetAsScaled(qint64 v);
    double AsDateTime() const;   // days since 30/12/1899, the fraction the time of day
    void SetAsDateTime(double v);
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray &v) { SetValue(v); }

    // What a grid or label shows (display format applied), and the text an
    // edit shows and writes back (edit format). Null shows as an empty text.
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString &text);

    // Turns a value of any variant type into this field's storage type;
    // false when it cannot be converted. A null stays null.
    bool Coerce(const QVariant &in, QVariant &out) const;
    // Text of a stored value in this field's kind without display format.
    QString TextOf(const QVariant &stored) const;

    // Asks the controls showing this field to take the focus.
    void FocusControl();

    std::function<void(TField &)> OnChange;
    std::function<void(TField &)> OnValidate;

private:
    friend class TDataSet;
    TDataSet *dataSet_;
    QString name_;
    TFieldType type_;
    TFieldKind kind_;
    int size_;
    int index_;
    int fieldNo_;
    bool required_;
    bool readOnly_ = false;
    bool visible_ = true;
    QString displayLabel_;
    int displayWidth_ = -1;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool alignmentSet_ = false;
    QString editMask_;
    QString displayFormat_;
    QString editFormat_;
    QString displayValues_ = QStringLiteral("True;False");
    TFieldDef lookup_; // lookup parameters only
};

const char *FieldTypeName(TFieldType type);
