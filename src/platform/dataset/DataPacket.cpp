/*
 * Converts between field definitions with rows of values and the XML text of a data packet. Write
 * emits the field list and then one element per row, turning values into text through valueText;
 * Read walks the XML as a stream, collects the field list, and parses each row's attributes
 * through valueFromText. Both directions share the type table kTypes, and each text helper has a
 * counterpart that reads its format back. A row holds one slot per data field in definition order,
 * so the position of a field in the list is what ties a value to its type.
 */
#include "platform/dataset/DataPacket.h"

#include "platform/text/Win1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace datapacket {
namespace {

// Surrogate pairs are joined into one code point before the test, so a character beyond the basic
// plane becomes a single reference. Quotes are escaped because the text ends up inside
// double-quoted attributes.
void appendEscaped(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Tabs and line breaks also go out as references, since an XML reader turns literal
            // ones inside an attribute into spaces.
            if (c < 0x20 || c > 0x7E)
                out += "&#" + QByteArray::number(uint(c)) + ';';
            else
                out += char(c);
        }
    }
}

// Formats ten-thousandths without going through floating point: 125000 splits into 12 and "5000",
// loses its trailing zeros and becomes "12.5", while 120000 becomes "12" with no point.
QString scaledText(qint64 v)
{
    const bool neg = v < 0;
    // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing.
    const quint64 a = neg ? quint64(0) - quint64(v) : quint64(v);
    QString s = QString::number(a / 10000);
    QString frac = QString::number(a % 10000).rightJustified(4, u'0');
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        s += u'.' + frac;
    return neg ? u'-' + s : s;
}

// Works on the digit string rather than on a double, so decimal amounts are not disturbed by
// binary rounding. Text without a digit before or after the point is refused, as is a number too
// large for 64 bits; out is then left alone.
bool scaledFromText(const QString &text, qint64 &out)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([-+]?\\d+))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    QString digits = m.captured(2) + m.captured(3);
    // The exponent shifts the scale: "1.5E2" gives digits "15" and scale 1 - 2 = -1, so five zeros
    // are appended and the result is 1500000, which is 150 in ten-thousandths.
    int scale = int(m.captured(3).size()) - (m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
    // Value = digits * 10^-scale; bring to four decimals, rounding half away from zero.
    while (scale < 4) {
        digits += u'0';
        ++scale;
    }
    bool roundUp = false; // from the last digit dropped, the fifth decimal
    while (scale > 4) {
        // Each pass overwrites the flag, so the fifth decimal decides: "1.23456" drops the 6 and
        // 12345 becomes 12346. Once the digits run out the flag turns false, which makes "9e-9"
        // zero and not 0.0001.
        roundUp = digits.isEmpty() ? false : digits.back() >= u'5';
        digits.chop(1);
        --scale;
    }
    bool ok = true;
    qint64 v = digits.isEmpty() ? 0 : digits.toLongLong(&ok);
    if (!ok)
        return false;
    if (roundUp)
        ++v;
    // The sign is applied after rounding, which is what makes negative amounts round away from
    // zero too.
    out = m.captured(1) == u"-" ? -v : v;
    return true;
}

// Milliseconds follow the seconds with no separator and are always three digits, as in
// "08:05:09007".
QString timeText(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss")) + QString::number(t.msec()).rightJustified(3, u'0');
}

bool timeFromText(const QString &text, QTime &out)
{
    // "HH:MM:SSmmm" (milliseconds optional)
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2}):(\\d{2})(\\d{0,3})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    // Short millisecond parts are padded on the right, so they read as a decimal fraction: "5"
    // means 500 ms. Hours, minutes or seconds out of range give an invalid QTime and so a false
    // result.
    out = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, u'0').toInt());
    return out.isValid();
}

// Expects eight characters in yyyyMMdd order. QDate does the calendar check, so "20230230" fails.
bool dateFromText(const QString &text, QDate &out)
{
    const QString t = text.trimmed();
    if (t.size() != 8)
        return false;
    out = QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    return out.isValid();
}

struct TypeName {
    const char *fieldtype;
    const char *subtype;
    TFieldType type;
};

// Searched from the top in both directions, so order matters. When reading, an entry without a
// subtype accepts any subtype and must follow the specific ones of the same fieldtype. When
// writing, the first entry of a type wins, so ftString goes out as "string" and ftMemo with the
// subtype "Text".
const TypeName kTypes[] = {
    {"string", nullptr, ftString},    {"string.uni", nullptr, ftString}, {"i2", nullptr, ftSmallint},
    {"i4", "Autoinc", ftAutoInc},     {"i4", nullptr, ftInteger},        {"ui2", nullptr, ftWord},
    {"i8", nullptr, ftLargeint},      {"boolean", nullptr, ftBoolean},   {"r8", "Money", ftCurrency},
    {"r8", nullptr, ftFloat},         {"fixed", nullptr, ftBCD},         {"fixedFMT", nullptr, ftFMTBcd},
    {"date", nullptr, ftDate},        {"time", nullptr, ftTime},         {"dateTime", nullptr, ftDateTime},
    {"SQLdateTime", nullptr, ftTimeStamp}, {"bin.hex", "Text", ftMemo},  {"bin.hex", "WideText", ftMemo},
    {"bin.hex", nullptr, ftBlob},
};

// Expects a value that is not null; Write leaves nulls out before calling it.
QString valueText(const TFieldDef &d, const QVariant &v)
{
    switch (d.DataType) {
    case ftBoolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ftFloat:
        // Seventeen significant digits are enough for a double to read back as exactly the same
        // value.
        return QString::number(v.toDouble(), 'g', 17);
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return scaledText(v.toLongLong());
    case ftDate:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case ftTime:
        return timeText(v.toTime());
    case ftDateTime:
    case ftTimeStamp: {
        const QDateTime dt = v.toDateTime();
        return dt.date().toString(QStringLiteral("yyyyMMdd")) + u'T' + timeText(dt.time());
    }
    case ftBlob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        return v.toString();
    }
}

// Returns false when the text does not fit the field's type, which makes Read reject the whole
// packet. The variant gets the type the dataset stores, for instance a 64-bit integer of
// ten-thousandths for the money and decimal types.
bool valueFromText(const TFieldDef &d, const QString &text, QVariant &out)
{
    bool ok = true;
    switch (d.DataType) {
    case ftString:
    case ftMemo:
        out = text;
        return true;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        out = text.trimmed().toInt(&ok);
        return ok;
    case ftLargeint:
        out = text.trimmed().toLongLong(&ok);
        return ok;
    case ftBoolean:
        // Any text other than TRUE, in either case, counts as false and is not an error.
        out = text.trimmed().compare(u"TRUE", Qt::CaseInsensitive) == 0;
        return true;
    case ftFloat:
        out = text.trimmed().toDouble(&ok);
        return ok;
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        qint64 v = 0;
        if (!scaledFromText(text, v))
            return false;
        out = qlonglong(v);
        return true;
    }
    case ftDate: {
        QDate dt;
        if (!dateFromText(text, dt))
            return false;
        out = dt;
        return true;
    }
    case ftTime: {
        QTime t;
        if (!timeFromText(text, t))
            return false;
        out = t;
        return true;
    }
    case ftDateTime:
    case ftTimeStamp: {
        const QString t = text.trimmed();
        QDate dt;
        // A value without a 'T' part is taken as midnight of that date.
        QTime tm(0, 0);
        const qsizetype sep = t.indexOf(u'T');
        if (!dateFromText(sep < 0 ? t : t.left(sep), dt))
            return false;
        if (sep >= 0 && !timeFromText(t.mid(sep + 1), tm))
            return false;
        out = QDateTime(dt, tm);
        return true;
    }
    case ftBlob:
        out = QByteArray::fromBase64(text.toLatin1());
        return true;
    default:
        out = text;
        return true;
    }
}

} // namespace

QByteArray Write(const std::vector<TFieldDef> &defs, const std::vector<QVector<QVariant>> &rows)
{
    QByteArray out = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    // Calculated and lookup fields are not written. The index into this list is also the index
    // into each row, so rows must hold the data fields alone, in this same order.
    std::vector<const TFieldDef *> data;
    for (const TFieldDef &d : defs)
        if (d.Kind == fkData)
            data.push_back(&d);
    for (const TFieldDef *d : data) {
        const TypeName *tn = nullptr;
        for (const TypeName &t : kTypes)
            if (t.type == d->DataType) {
                tn = &t;
                break;
            }
        out += "<FIELD attrname=\"";
        appendEscaped(out, d->Name);
        out += "\" fieldtype=\"";
        out += tn ? tn->fieldtype : "string";
        out += '"';
        if (d->DataType == ftBCD || d->DataType == ftFMTBcd)
            out += " DECIMALS=\"" + QByteArray::number(d->Size > 0 ? d->Size : 4) + "\" WIDTH=\"32\"";
        if (d->DataType == ftString)
            out += " WIDTH=\"" + QByteArray::number(d->Size) + '"';
        // "Binary" is not in kTypes; on reading it falls through to the "bin.hex" entry without a
        // subtype, which is ftBlob again.
        if (tn && tn->subtype)
            out += QByteArray(" SUBTYPE=\"") + tn->subtype + '"';
        else if (d->DataType == ftBlob)
            out += " SUBTYPE=\"Binary\"";
        if (d->Required)
            out += " required=\"true\"";
        out += "/>";
    }
    out += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (const QVector<QVariant> &row : rows) {
        out += "<ROW";
        for (size_t i = 0; i < data.size(); ++i) {
            // value() gives an invalid variant past the end, so a row shorter than the field list
            // is written as if its missing values were null.
            const QVariant &v = row.value(int(i));
            if (!v.isValid())
                continue;
            out += ' ';
            appendEscaped(out, data[i]->Name);
            out += "=\"";
            appendEscaped(out, valueText(*data[i], v));
            out += '"';
        }
        out += "/>";
    }
    out += "</ROWDATA></DATAPACKET>\r\n";
    return out;
}

// The results are built in local vectors and handed over at the very end, so after a failure defs
// and rows still hold what the caller had. error may be null.
bool Read(const QByteArray &packet, std::vector<TFieldDef> &defs, std::vector<QVector<QVariant>> &rows, QString *error)
{
    // Packets written by older programs hold Windows-1252 bytes without saying so.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(packet);
    QString text = utf8.hasError() ? win1252::decode(packet) : asUtf8;
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^?]*\\?>"));
    // The text is already decoded here, so an encoding named in the declaration no longer
    // describes it.
    text.remove(decl);
    QXmlStreamReader xml(text);
    std::vector<TFieldDef> newDefs;
    std::vector<QVector<QVariant>> newRows;
    bool inFields = false, inRows = false, sawPacket = false;
    while (!xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == u"DATAPACKET") {
                sawPacket = true;
            } else if (name == u"FIELDS") {
                inFields = true;
            } else if (name == u"ROWDATA") {
                inRows = true;
            } else if (name == u"FIELD" && inFields) {
                const auto a = xml.attributes();
                TFieldDef d;
                d.Name = a.value(QStringLiteral("attrname")).toString();
                const QString ft = a.value(QStringLiteral("fieldtype")).toString();
                const QString st = a.value(QStringLiteral("SUBTYPE")).toString();
                bool known = false;
                for (const TypeName &t : kTypes) {
                    // Entries are tried in table order: "i4" with SUBTYPE "Autoinc" stops at
                    // ftAutoInc, and any other "i4" goes on to ftInteger.
                    if (ft == QLatin1String(t.fieldtype) && (!t.subtype || st == QLatin1String(t.subtype))) {
                        d.DataType = t.type;
                        known = true;
                        break;
                    }
                }
                if (!known || d.Name.isEmpty()) {
                    if (error)
                        *error = QStringLiteral("Unknown field type '%1' of field '%2'").arg(ft, d.Name);
                    return false;
                }
                if (d.DataType == ftString)
                    d.Size = a.value(QStringLiteral("WIDTH")).toInt();
                else if (d.DataType == ftBCD || d.DataType == ftFMTBcd)
                    d.Size = a.value(QStringLiteral("DECIMALS")).toInt();
                d.Required = a.value(QStringLiteral("required")).compare(u"true", Qt::CaseInsensitive) == 0;
                newDefs.push_back(d);
            } else if (name == u"ROW" && inRows) {
                const auto a = xml.attributes();
                // The row gets one slot for each field read so far, which is why the field list
                // has to come before the rows.
                QVector<QVariant> row(int(newDefs.size()));
                for (size_t i = 0; i < newDefs.size(); ++i) {
                    // The slot stays an invalid variant, which is the null value. Attributes that
                    // match no field are ignored.
                    if (!a.hasAttribute(newDefs[i].Name))
                        continue;
                    QVariant v;
                    if (!valueFromText(newDefs[i], a.value(newDefs[i].Name).toString(), v)) {
                        if (error)
                            *error = QStringLiteral("Invalid value '%1' of field '%2'")
                                         .arg(a.value(newDefs[i].Name).toString(), newDefs[i].Name);
                        return false;
                    }
                    row[int(i)] = v;
                }
                newRows.push_back(row);
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            if (xml.name() == u"FIELDS")
                inFields = false;
            else if (xml.name() == u"ROWDATA")
                inRows = false;
        }
    }
    // The loop also ends on a parse error, so the error state has to be checked here. Well-formed
    // XML without a DATAPACKET element is refused as well.
    if (xml.hasError() || !sawPacket) {
        if (error)
            *error = xml.hasError() ? xml.errorString() : QStringLiteral("Not a data packet");
        return false;
    }
    defs = std::move(newDefs);
    rows = std::move(newRows);
    return true;
}

} // namespace datapacket
