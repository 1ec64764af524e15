#pragma once
// One value read from or written to the database: null, an exact integer with
// a decimal scale (SMALLINT, INTEGER, BIGINT, NUMERIC, DECIMAL: 1234 with
// scale 2 is 12.34), a double (FLOAT, DOUBLE PRECISION), text (CHAR, VARCHAR,
// text BLOB), bytes (OCTETS, binary BLOB), date, time, timestamp, boolean.
// Conversions between kinds follow what a dataset field offers; money goes
// through asScaled(4)/scaled(v, 4) without passing through a double.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>

namespace fb {

class Value {
public:
    enum class Kind { Null, Integer, Double, Text, Bytes, Date, Time, Timestamp, Boolean };

    Value() = default; // null
    Value(int v) : kind_(Kind::Integer), int_(v) {}
    Value(qint64 v) : kind_(Kind::Integer), int_(v) {}
    Value(double v) : kind_(Kind::Double), double_(v) {}
    Value(bool v) : kind_(Kind::Boolean), int_(v ? 1 : 0) {}
    Value(const QString &v) : kind_(Kind::Text), text_(v) {}
    Value(const char *utf8) : kind_(Kind::Text), text_(QString::fromUtf8(utf8)) {}
    Value(const QByteArray &v) : kind_(Kind::Bytes), bytes_(v) {}
    Value(const QDate &v);
    Value(const QTime &v);
    Value(const QDateTime &v);

    // An exact decimal: `units` counted in 10^-scale (scale 0..18).
    static Value scaled(qint64 units, int scale);
    // Ten-thousandths of the currency (the program's money type).
    static Value money(qint64 tenThousandths) { return scaled(tenThousandths, 4); }
    // The platform's date-time value (days since 30/12/1899, fraction = time).
    static Value fromDateTimeValue(double value);
    static Value null() { return Value(); }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    int scale() const { return scale_; }

    // Conversions; a null gives 0, "", an invalid date or false.
    qint64 asInt64() const;     // scaled and double values rounded half away from zero
    int asInt() const { return static_cast<int>(asInt64()); }
    double asDouble() const;
    qint64 asScaled(int scale) const; // exact for integers, rounded half away from zero
    qint64 asMoney() const { return asScaled(4); }
    QString asString() const;   // numbers with '.' as decimal point; dates as ISO text
    QByteArray asBytes() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const; // a time alone stands on the zero date 30/12/1899
    double asDateTimeValue() const; // 0 for null
    bool asBool() const;

    // Same kind-insensitive value (1.50 scale 2 equals 1.5 scale 1; text compares exactly).
    bool operator==(const Value &o) const;
    bool operator!=(const Value &o) const { return !(*this == o); }

private:
    Kind kind_ = Kind::Null;
    qint64 int_ = 0; // integer units (with scale_), boolean 0/1
    int scale_ = 0;
    double double_ = 0;
    QString text_;
    QByteArray bytes_;
    QDate date_; // date, and the date of a timestamp
    QTime time_; // time, and the time of a timestamp
};

} // namespace fb
