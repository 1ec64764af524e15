#pragma once
// Filter expressions of the suite's table, compiled into the binary filter
// descriptor the table's record filter evaluates:
//
//   header   version 1, total size, node count N, first node 10, literals 10 + 14N
//   nodes    14 bytes each, the root first
//   literals field names and constant values, at most 1000 bytes
//
// The text is a field compared with a constant ('NOME = "Silva"'), combined by
// AND and OR, with + - * / and parentheses. Names may hold blanks and the
// arithmetic signs, so 'A * B' is one name and '(A) * (B)' a product. Every
// operand on the left of an operator names a field; the constant on its right
// is typed by that field. Nothing here touches a widget or a table: the
// fields are given as a list, and errors come back as text.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/dataset/Field.h"

// A field the expression may name: its type types the constants, its
// decimals size a BCD constant.
struct TuxFilterField {
    QString Name;
    TFieldType DataType = ftString;
    int Decimals = 0;
};

// The value types an operand takes from the field on the other side.
enum TuxFilterValueType : unsigned char {
    fvtNone, fvtString, fvtFloat, fvtDateTime, fvtDate, fvtTime, fvtBoolean, fvtInteger, fvtBCD, fvtSmallInt,
};
TuxFilterValueType uxFilterValueTypeOf(TFieldType type);

// The descriptor (a zero-filled buffer of 14N + 1010 bytes), or an empty
// array with the reason in *error: a text that does not parse (no message:
// the table says "Fail to set filter"), an operand on the left of an operator
// that is not a field (operand, CR, "Field not found in Table. "), an operand
// longer than 64 characters, literals past 1000 bytes, a constant that does
// not convert to its field's type.
QByteArray uxBuildFilterDescriptor(const QString &expression, const QList<TuxFilterField> &fields,
                                   QString *error = nullptr);

// Whether a record passes a descriptor; `value` gives a field's value by the
// name the descriptor holds (an invalid QVariant for null). A comparison with
// a null field is false. A damaged descriptor passes nothing.
bool uxEvaluateFilterDescriptor(const QByteArray &descriptor, const std::function<QVariant(const QString &)> &value);

// The uxFilter lines as one expression: each line without trailing blanks and
// tabs, empty ones skipped, the first as it is and every further one as
// " AND (" + line + ")".
QString uxCombineFilterLines(const QStringList &lines);
