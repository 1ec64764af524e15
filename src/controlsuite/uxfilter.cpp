/*
 * Turns a filter expression into a binary descriptor, and tests a record against one. A recursive
 * descent parser folds operands from a stack into a tree, typing a right-hand operand after the
 * field to its left. The writer lays the tree out as fixed-size records followed by a pool of
 * names and constants; the evaluator walks them from the root and gets field values by name from a
 * callback. Both sides share record layout, operator codes and type codes, so they must change
 * together. ParseError carries failures to the public entry points, which return an empty
 * descriptor or false.
 */
#include "controlsuite/uxfilter.h"

#include <QDate>
#include <QDateTime>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <memory>

#include "controlsuite/uxStacks.h"
#include "controlsuite/uxSystem.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/Win1252.h"

namespace {

// Set by the longest record, a constant: two 32-bit and three 16-bit numbers. Field and operator
// records use 12 of the 14 bytes.
constexpr int kNodeSize = 14;
// Five 16-bit numbers, written last by DescriptorWriter::run.
constexpr int kHeaderSize = 10;
constexpr int kLiteralArea = 1000;
constexpr int kMaxOperand = 64;
// Days from 1 January of year 1 (day 1) to 30 December 1899, the zero of the
// program's date values.
constexpr qint64 kDateDelta = 693594;
constexpr qint64 kMsPerDay = 86400000;

enum NodeKind : unsigned char { nkComparison, nkLogical, nkArithmetic, nkOperand };

// A node of the parse tree. Text holds the operator or the operand as typed, quotes included. An
// operand whose ValueType stays fvtNone is written as a field reference, any other as a constant.
struct TNode {
    NodeKind Kind = nkOperand;
    TuxFilterValueType ValueType = fvtNone;
    int Size = 0; // decimals of a BCD field
    QString Text;
    // Set when the node is written and read by its parent's record, so children have to be written
    // first.
    int Offset = 0;
    std::unique_ptr<TNode> Left, Right;
};

// These codes go into the operator records, and truth, operand and compare switch on the same
// numbers. An unknown operator gives 0.
int operatorCode(const QString &op)
{
    static const struct {
        const char *text;
        int code;
    } codes[] = {{"=", 3},  {"<>", 4},  {">", 5},  {"<", 6},  {">=", 7}, {"<=", 8},
                 {"AND", 10}, {"OR", 11}, {"-", 15}, {"+", 16}, {"*", 18}, {"/", 19}};
    for (const auto &c : codes)
        if (op.compare(QLatin1String(c.text), Qt::CaseInsensitive) == 0)
            return c.code;
    return 0;
}

// Signs count as name characters, so "-5" comes through peek as one operand and "PART-NO" as one
// name.
bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return u == '!' || u == '#' || u == '$' || u == '*' || u == '+' || u == '-' || u == '/' || u == '@' ||
           u == '_' || u == '`' || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x92 && u <= 0xFF);
}

// Blanks are allowed inside a name, so "First Name = 1" yields "First Name" once peek has trimmed
// the end. An unquoted word therefore also swallows a following AND; a text value before AND needs
// its quotes.
bool isNameChar(QChar c)
{
    return isNameStart(c) || c == u' ' || (c >= u'0' && c <= u'9');
}

// A failed step of the parse: the reason, or an empty one for a text that
// does not parse (the caller says so in its own words).
struct ParseError {
    QString message;
};

// The node stack holds raw pointers that the parser owns until they are popped. The field list is
// held by reference and must outlive the parser.
class Parser {
public:
    Parser(const QString &text, const QList<TuxFilterField> &fields) : input_(text), fields_(fields) {}

    std::unique_ptr<TNode> parse()
    {
        if (!logical())
            throw ParseError{};
        // Whatever is left after a complete expression is ignored.
        if (nodes_.Count() != 1)
            throw ParseError{};
        return std::unique_ptr<TNode>(static_cast<TNode *>(nodes_.Pop()));
    }

    // Frees the nodes left behind when a ParseError or a false return abandons the parse. The loop
    // ends at the null Pop gives for an empty stack.
    ~Parser()
    {
        while (void *p = nodes_.Pop())
            delete static_cast<TNode *>(p);
    }

private:
    static QString trimRight(QString s)
    {
        while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'\t'))
            s.chop(1);
        return s;
    }

    void skipBlanks()
    {
        int i = 0;
        while (i < input_.size() && (input_[i] == u' ' || input_[i] == u'\t'))
            ++i;
        input_.remove(0, i);
    }

    // Returns the next token without removing it; only leading blanks are dropped from the input.
    // An empty result means the end of the text or something that starts no token.
    QString peek(bool logicalExpected = false)
    {
        skipBlanks();
        const QString &s = input_;
        if (s.isEmpty())
            return QString();
        const QChar c = s[0];
        if (c == u'(' || c == u')')
            return QString(c);
        auto isCmp = [](QChar ch) { return ch == u'<' || ch == u'=' || ch == u'>'; };
        if (isCmp(c))
            return s.size() > 1 && isCmp(s[1]) ? s.left(2) : s.left(1);
        // AND and OR are looked for only where an operator may stand, since elsewhere they could
        // begin a name. No blank is needed after them, so "AND(" works. The token keeps its typed
        // case because consume compares exactly.
        if (logicalExpected) {
            const QString up = s.left(3).toUpper();
            if (up.startsWith(QLatin1String("AND")))
                return s.left(3);
            if (up.startsWith(QLatin1String("OR")))
                return s.left(2);
        }
        if (isNameStart(c)) {
            int i = 1;
            while (i < s.size() && isNameChar(s[i]))
                ++i;
            return trimRight(s.left(i));
        }
        if (c >= u'0' && c <= u'9') {
            int i = 0;
            while (i < s.size() && s[i].isDigit())
                ++i;
            const QChar sep = FormatSettings::global().DecimalSeparator;
            // The separator belongs to the number only with a digit on both sides: with a decimal
            // comma "3,5" is one token, while "3," gives "3".
            if (i + 1 < s.size() && s[i] == sep && s[i + 1].isDigit()) {
                ++i;
                while (i < s.size() && s[i].isDigit())
                    ++i;
            }
            return s.left(i);
        }
        // The token includes both quotes, which unquote relies on. A quote cannot be escaped
        // inside, and an unclosed one gives an empty token, which factor rejects.
        if (c == u'"') {
            const int close = s.indexOf(u'"', 1);
            return close < 0 ? QString() : s.left(close + 1);
        }
        return QString();
    }

    void consume(const QString &token)
    {
        skipBlanks();
        if (token.isEmpty() || !input_.startsWith(token))
            throw ParseError{};
        input_.remove(0, token.size());
        texts_.Push(token);
    }

    // AND and OR have equal rank and group to the left: "A=1 OR B=2 AND C=3" means (A=1 OR B=2)
    // AND C=3. Brackets are needed for any other grouping.
    bool logical()
    {
        if (!comparison())
            return false;
        for (;;) {
            const QString op = peek(true);
            if (op.compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 &&
                op.compare(QLatin1String("OR"), Qt::CaseInsensitive) != 0)
                return true;
            consume(op);
            if (!comparison())
                return false;
            makeNode(nkLogical, op.toUpper());
        }
    }

    // The operator is optional, so a lone sum passes here as well; this lets brackets hold plain
    // arithmetic.
    bool comparison()
    {
        if (!sum())
            return false;
        const QString op = peek();
        static const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
        if (!ops.contains(op))
            return true;
        consume(op);
        if (!sum())
            return false;
        makeNode(nkComparison, op);
        return true;
    }

    // Differences group to the left. The operator must be a token of its own, as in "(A) + (5)",
    // where the bracket ends it.
    bool sum()
    {
        if (!term())
            return false;
        for (;;) {
            const QString op = peek();
            if (op != u"+" && op != u"-")
                return true;
            consume(op);
            if (!term())
                return false;
            makeNode(nkArithmetic, op);
        }
    }

    bool term()
    {
        if (!factor())
            return false;
        const QString op = peek();
        if (op != u"*" && op != u"/")
            return true;
        consume(op);
        if (!term()) // products group to the right
            return false;
        makeNode(nkArithmetic, op);
        return true;
    }

    // A bracket restarts at the lowest rank, so a whole condition may stand inside. Otherwise one
    // operand node is pushed, still untyped; makeNode settles later whether it is a field or a
    // constant.
    bool factor()
    {
        const QString tok = peek();
        if (tok == u"(") {
            consume(tok);
            if (!logical())
                return false;
            if (peek() != u")")
                return false;
            consume(QStringLiteral(")"));
            return true;
        }
        if (tok.isEmpty())
            return false;
        // The limit counts the quotes of a quoted value too.
        if (tok.size() > kMaxOperand)
            throw ParseError{QStringLiteral("Operand longer than %1 characters: %2").arg(kMaxOperand).arg(tok)};
        consume(tok);
        auto *n = new TNode;
        n->Kind = nkOperand;
        n->Text = tok;
        nodes_.Push(n);
        return true;
    }

    const TuxFilterField *fieldNamed(const QString &name) const
    {
        for (const auto &f : fields_)
            if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }

    // Replaces the top two nodes by an operator node over them. The right one was pushed last, so
    // it is popped first. The unique_ptrs free both if an error is thrown.
    void makeNode(NodeKind kind, const QString &op)
    {
        std::unique_ptr<TNode> right(static_cast<TNode *>(nodes_.Pop()));
        std::unique_ptr<TNode> left(static_cast<TNode *>(nodes_.Pop()));
        if (!left || !right)
            throw ParseError{};
        // A plain operand on the left must name a field, compared without case, and its type
        // decides how the right side is encoded: with an ftInteger Qty, "Qty = 5" makes 5 an
        // fvtInteger constant. On an operator node the type is set too but not read.
        if (left->Kind == nkOperand) {
            const TuxFilterField *f = fieldNamed(left->Text);
            if (!f)
                throw ParseError{left->Text + QStringLiteral("\rField not found in Table. ")};
            right->ValueType = uxFilterValueTypeOf(f->DataType);
            right->Size = f->Decimals;
        }
        auto *n = new TNode;
        n->Kind = kind;
        n->Text = op;
        n->Left = std::move(left);
        n->Right = std::move(right);
        nodes_.Push(n);
    }

    QString input_;
    const QList<TuxFilterField> &fields_;
    TStackStr texts_;
    TStackPtr nodes_;
};

// The writer numbers its slots down from this count, so it must match the number of records
// written exactly.
int countNodes(const TNode *n)
{
    return n ? 1 + countNodes(n->Left.get()) + countNodes(n->Right.get()) : 0;
}

// Blanks inside quotes are kept. For numeric types the quotes stay in the text, so "5" in quotes
// for an integer field fails the conversion.
QString unquote(const QString &text, TuxFilterValueType type)
{
    const bool quotable = type == fvtString || type == fvtDateTime || type == fvtDate || type == fvtTime ||
                          type == fvtBoolean;
    if (quotable && text.startsWith(u'"'))
        return text.mid(1, text.size() - 2);
    QString s = text;
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

[[noreturn]] void conversionError(const QString &text)
{
    throw ParseError{QStringLiteral("'%1' is not a valid value").arg(text)};
}

// Fixes the byte order, so a descriptor reads the same on any host.
template <class T>
QByteArray le(T v)
{
    QByteArray b(sizeof(T), '\0');
    qToLittleEndian<T>(v, b.data());
    return b;
}

double toFloat(const QString &text)
{
    QString s = text;
    s.replace(FormatSettings::global().DecimalSeparator, u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        conversionError(text);
    return v;
}

// The engine's BCD: precision, sign and decimals, then the digits packed two
// to a byte, most significant first, the last `places` of them decimals.
QByteArray toBcd(double value, int places)
{
    constexpr int precision = 32;
    QByteArray b(34, '\0');
    places = qBound(0, places, precision);
    b[0] = char(precision);
    b[1] = char((value < 0 ? 0x80 : 0) | places);
    const QString digits = QString::number(std::fabs(value), 'f', places).remove(u'.');
    if (digits.size() > precision)
        conversionError(QString::number(value));
    // Leading zeros fill the 32 digits, which keeps the decimals at the end. For -12.5 with 2
    // places, byte 1 is 0x82, the digits are 1250, and bytes 16 and 17 hold 0x12 and 0x50.
    const QString padded = QString(precision - digits.size(), u'0') + digits;
    for (int i = 0; i < precision; ++i) {
        const int d = padded[i].digitValue();
        b[2 + i / 2] = char(uchar(b[2 + i / 2]) | (i % 2 == 0 ? d << 4 : d));
    }
    return b;
}

// A constant ready for the literal pool. The type code tells the evaluator how to decode the bytes
// and how to read the field compared with it.
struct Constant {
    int typeCode;
    QByteArray bytes;
};

// The unit chosen for each type must match the one fieldValue produces for the same code, or
// comparisons would mix scales.
Constant constantOf(const TNode &n)
{
    const QString text = unquote(n.Text, n.ValueType);
    switch (n.ValueType) {
    case fvtString:
        // The evaluator reads the text up to its zero byte, so the terminator is part of the
        // constant.
        return {1, win1252::encode(text) + '\0'};
    case fvtFloat:
        return {7, le<double>(toFloat(text))};
    case fvtDateTime: {
        double dt = 0;
        // A blank separates date from time. Text without one is read as a date at midnight. A
        // result of 0 from uxTextToDateTime counts as a failure.
        if (text.contains(u' ')) {
            dt = uxTextToDateTime(text);
            if (dt == 0)
                conversionError(text);
        } else if (!uxTextToDate(text, dt)) {
            conversionError(text);
        }
        // The whole days are shifted to the year 1 count and the fraction becomes milliseconds:
        // 1.25 gives day 693595 plus 21600000 ms, stored as a double because the sum exceeds 32
        // bits.
        const qint64 days = qint64(std::floor(dt));
        const qint64 ms = (kDateDelta + days) * kMsPerDay + qRound64((dt - days) * kMsPerDay);
        return {11, le<double>(double(ms))};
    }
    case fvtDate: {
        double d = 0;
        if (!uxTextToDate(text, d))
            conversionError(text);
        // Day number without time: 1 January 1900 has the date value 2 and is stored as 693596.
        return {2, le<qint32>(qint32(kDateDelta + qint64(std::floor(d))))};
    }
    case fvtTime: {
        // Checked beforehand because the result of uxTimeOfText is used without a test for
        // failure.
        if (!uxIsTimeText(text))
            conversionError(text);
        const double t = uxTimeOfText(text);
        return {10, le<qint32>(qint32(qRound64(t * kMsPerDay)))};
    }
    case fvtBoolean:
        // True is -1, as in fieldValue. Text that does not start with T or t counts as false.
        return {4, le<qint16>(text.startsWith(u'T', Qt::CaseInsensitive) ? -1 : 0)};
    case fvtInteger: {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok)
            conversionError(text);
        return {6, le<qint32>(v)};
    }
    case fvtBCD:
        return {8, toBcd(toFloat(text), n.Size)};
    // Accepts -32768 to 32767, which also bounds constants compared with an ftWord field, as that
    // type maps here too.
    case fvtSmallInt: {
        bool ok = false;
        const short v = text.toShort(&ok);
        if (!ok)
            conversionError(text);
        return {5, le<qint16>(v)};
    }
    case fvtNone:
        break;
    }
    return {0, {}};
}

// Fills a buffer laid out as header, n_ node records, then the literal pool. The pool has a fixed
// size, so the returned array keeps unused zero bytes after the recorded total.
class DescriptorWriter {
public:
    explicit DescriptorWriter(int nodes) : n_(nodes), buf_(kNodeSize * nodes + kHeaderSize + kLiteralArea, '\0') {}

    QByteArray run(TNode *root)
    {
        // The nodes go first, because the pool's final length is known only afterwards.
        write(root);
        const int literalStart = kHeaderSize + kNodeSize * n_;
        const int total = literalStart + literals_;
        // Sizes and offsets are stored in 16 bits; a larger total would wrap.
        if (total > 0xFFFF)
            throw ParseError{QStringLiteral("The filter expression is too long")};
        put16(0, 1);
        put16(2, total);
        put16(4, n_);
        put16(6, kHeaderSize);
        put16(8, literalStart);
        return buf_;
    }

private:
    void put16(int at, int v) { qToLittleEndian<quint16>(quint16(v), buf_.data() + at); }
    void put32(int at, int v) { qToLittleEndian<qint32>(v, buf_.data() + at); }

    // Appends bytes to the pool and returns their offset from its start, not from the start of the
    // descriptor. The size is checked before the copy, which would otherwise run past the buffer.
    int literal(const QByteArray &bytes)
    {
        if (literals_ + bytes.size() > kLiteralArea)
            throw ParseError{QStringLiteral("The filter's names and values pass %1 bytes").arg(kLiteralArea)};
        const int at = literals_;
        std::memcpy(buf_.data() + kHeaderSize + kNodeSize * n_ + at, bytes.constData(), size_t(bytes.size()));
        literals_ += int(bytes.size());
        return at;
    }

    // Children are written before their parent while slots count down, so the root lands in slot
    // 0, where evaluation starts. For "A = 1" the field gets offset 28, the constant 14 and the
    // comparison 0.
    void write(TNode *node)
    {
        if (node->Left)
            write(node->Left.get());
        if (node->Right)
            write(node->Right.get());
        ++written_;
        const int slot = n_ - written_;
        node->Offset = slot * kNodeSize;
        const int at = kHeaderSize + node->Offset;
        if (node->Kind == nkOperand && node->ValueType == fvtNone) {
            put32(at, 4);
            put32(at + 4, 13);
            // Counts field references in writing order, so a field used twice gets two numbers.
            // Evaluation goes by the name alone.
            put16(at + 8, ++fieldNumber_);
            put16(at + 10, literal(win1252::encode(node->Text) + '\0'));
        } else if (node->Kind == nkOperand) {
            const Constant c = constantOf(*node);
            put32(at, 5);
            put32(at + 4, 14);
            put16(at + 8, c.typeCode);
            put16(at + 10, int(c.bytes.size()));
            put16(at + 12, literal(c.bytes));
        } else {
            put32(at, 2);
            put32(at + 4, operatorCode(node->Text));
            put16(at + 8, node->Left->Offset);
            put16(at + 10, node->Right->Offset);
        }
    }

    int n_;
    QByteArray buf_;
    int written_ = 0;
    int literals_ = 0;
    int fieldNumber_ = 0;
};

// ---- evaluation ----

class Evaluator {
public:
    // Both arguments are kept by reference and must outlive the evaluator.
    Evaluator(const QByteArray &d, const std::function<QVariant(const QString &)> &value) : d_(d), value_(value) {}

    bool run()
    {
        // The header must be complete before it is read, and the node table must lie within the
        // array. An empty descriptor evaluates to false here.
        if (d_.size() < kHeaderSize || get16(0) != 1)
            return false;
        nodes_ = get16(4);
        first_ = get16(6);
        literals_ = get16(8);
        if (nodes_ <= 0 || literals_ > d_.size() || first_ + nodes_ * kNodeSize > d_.size())
            return false;
        return truth(0, 0);
    }

private:
    int get16(int at) const { return qFromLittleEndian<quint16>(d_.constData() + at); }
    int get32(int at) const { return qFromLittleEndian<qint32>(d_.constData() + at); }

    // A result of operand. Null is the starting state and also stands for arithmetic that has no
    // numeric result.
    struct Value {
        enum { Null, Number, Text } kind = Null;
        double number = 0;
        QString text;
        int typeCode = 0; // of a constant: how the field on the other side reads
    };

    // An offset must hit the start of a record inside the node table.
    bool valid(int offset) const { return offset >= 0 && offset % kNodeSize == 0 && offset < nodes_ * kNodeSize; }

    // Evaluates a field, a constant or an arithmetic node. otherTypeCode matters for a field only.
    Value operand(int offset, int otherTypeCode, int depth)
    {
        // The depth limit ends the recursion if records refer back to each other. Chained ANDs
        // nest one level each, so 64 plain comparisons in a row still fit.
        if (!valid(offset) || depth > 64)
            throw ParseError{};
        const int at = first_ + offset;
        const int cls = get32(at);
        if (cls == 4) {
            const int lit = literals_ + get16(at + 10);
            const QString name = win1252::decode(QByteArray(d_.constData() + lit));
            return fieldValue(value_(name), otherTypeCode);
        }
        if (cls == 5) {
            const int type = get16(at + 8);
            const char *p = d_.constData() + literals_ + get16(at + 12);
            Value v;
            v.kind = Value::Number;
            v.typeCode = type;
            switch (type) {
            case 1:
                v.kind = Value::Text;
                v.text = win1252::decode(QByteArray(p));
                break;
            case 7:
            case 11: v.number = qFromLittleEndian<double>(p); break;
            case 2:
            case 10:
            case 6: v.number = qFromLittleEndian<qint32>(p); break;
            case 4:
            case 5: v.number = qFromLittleEndian<qint16>(p); break;
            case 8: v.number = fromBcd(p); break;
            default: throw ParseError{};
            }
            return v;
        }
        if (cls == 2) {
            const int code = get32(at + 4);
            // Operands of arithmetic are read with code 0, since no constant type is imposed on
            // them. Null, text and a zero divisor all give Null, which makes the enclosing
            // comparison false.
            const Value l = operand(get16(at + 8), 0, depth + 1);
            const Value r = operand(get16(at + 10), 0, depth + 1);
            Value v;
            if (l.kind != Value::Number || r.kind != Value::Number)
                return v;
            v.kind = Value::Number;
            switch (code) {
            case 15: v.number = l.number - r.number; break;
            case 16: v.number = l.number + r.number; break;
            case 18: v.number = l.number * r.number; break;
            case 19:
                if (r.number == 0)
                    return Value{};
                v.number = l.number / r.number;
                break;
            default: throw ParseError{};
            }
            return v;
        }
        throw ParseError{};
    }

    // Reverses toBcd: digits 1250 with a second byte of 0x82 give 1250 / 100 with the sign bit
    // set, so -12.5.
    static double fromBcd(const char *p)
    {
        const int precision = uchar(p[0]);
        const int places = uchar(p[1]) & 0x3F;
        double v = 0;
        for (int i = 0; i < precision && i < 64; ++i) {
            const uchar b = uchar(p[2 + i / 2]);
            v = v * 10 + (i % 2 == 0 ? b >> 4 : b & 0xF);
        }
        v /= std::pow(10.0, places);
        return (uchar(p[1]) & 0x80) ? -v : v;
    }

    // A field's value read the way the constant on the other side is written.
    static Value fieldValue(const QVariant &q, int typeCode)
    {
        Value v;
        if (!q.isValid() || q.isNull())
            return v;
        // Preset for the numeric cases below; the text cases override it.
        v.kind = Value::Number;
        switch (typeCode) {
        case 2: v.number = double(kDateDelta) + double(zeroDays(q.toDate())); return v;
        case 11: {
            const QDateTime dt = q.toDateTime();
            v.number = double((kDateDelta + zeroDays(dt.date())) * kMsPerDay + dt.time().msecsSinceStartOfDay());
            return v;
        }
        case 10: v.number = q.toTime().msecsSinceStartOfDay(); return v;
        case 4: v.number = q.toBool() ? -1 : 0; return v;
        case 1: v.kind = Value::Text; v.text = q.toString(); return v;
        default: break;
        }
        bool ok = false;
        v.number = q.toDouble(&ok);
        // With code 0 a string stays text even if it looks like a number, so "007" and "7" differ
        // when two fields are compared. A value that cannot become a number is text as well.
        if (!ok || (typeCode == 0 && q.typeId() == QMetaType::QString)) {
            v.kind = Value::Text;
            v.text = q.toString();
        }
        return v;
    }

    // Negative for dates before 30 December 1899, so adding kDateDelta still gives the right day
    // number.
    static qint64 zeroDays(const QDate &d) { return QDate(1899, 12, 30).daysTo(d); }

    bool compare(int code, const Value &l, const Value &r)
    {
        // A null side fails even "<>": a record with an empty Qty does not pass "Qty <> 5".
        if (l.kind == Value::Null || r.kind == Value::Null)
            return false;
        // Two numbers compare by value. If either side is text, both compare as text with case, so
        // "10" sorts before "9".
        int c = 0;
        if (l.kind == Value::Number && r.kind == Value::Number)
            c = l.number < r.number ? -1 : (l.number > r.number ? 1 : 0);
        else
            c = QString::compare(l.kind == Value::Text ? l.text : QString::number(l.number),
                                 r.kind == Value::Text ? r.text : QString::number(r.number));
        switch (code) {
        case 3: return c == 0;
        case 4: return c != 0;
        case 5: return c > 0;
        case 6: return c < 0;
        case 7: return c >= 0;
        case 8: return c <= 0;
        default: throw ParseError{};
        }
    }

    // The type code of a constant operand, 0 for anything else.
    int constantType(int offset) const
    {
        if (!valid(offset))
            return 0;
        const int at = first_ + offset;
        return get32(at) == 5 ? get16(at + 8) : 0;
    }

    // Evaluates a condition node. A root that is a lone field or constant is not an operator
    // record and throws, so such a filter passes no record.
    bool truth(int offset, int depth)
    {
        if (!valid(offset) || depth > 64)
            throw ParseError{};
        const int at = first_ + offset;
        if (get32(at) != 2)
            throw ParseError{};
        const int code = get32(at + 4);
        const int left = get16(at + 8), right = get16(at + 10);
        // The right side is skipped once the left one decides, so its fields are not requested
        // then.
        if (code == 10)
            return truth(left, depth + 1) && truth(right, depth + 1);
        if (code == 11)
            return truth(left, depth + 1) || truth(right, depth + 1);
        // Each side is read in the form of the constant opposite: in a comparison with a date
        // constant, code 2, the field becomes a day number too.
        const Value l = operand(left, constantType(right), depth + 1);
        const Value r = operand(right, constantType(left), depth + 1);
        return compare(code, l, r);
    }

    const QByteArray &d_;
    const std::function<QVariant(const QString &)> &value_;
    int nodes_ = 0, first_ = 0, literals_ = 0;
};

} // namespace

TuxFilterValueType uxFilterValueTypeOf(TFieldType type)
{
    switch (type) {
    case ftString: return fvtString;
    case ftFloat:
    case ftCurrency: return fvtFloat;
    case ftDateTime: return fvtDateTime;
    case ftDate: return fvtDate;
    case ftTime: return fvtTime;
    case ftBoolean: return fvtBoolean;
    case ftInteger:
    case ftAutoInc: return fvtInteger;
    case ftBCD: return fvtBCD;
    case ftSmallint:
    case ftWord: return fvtSmallInt;
    default: return fvtNone;
    }
}

// On failure the result is empty and error, if given, receives the reason, which is empty for text
// that simply does not parse. On success error is left untouched, so callers should test the
// result.
QByteArray uxBuildFilterDescriptor(const QString &expression, const QList<TuxFilterField> &fields, QString *error)
{
    try {
        Parser parser(expression, fields);
        std::unique_ptr<TNode> root = parser.parse();
        return DescriptorWriter(countNodes(root.get())).run(root.get());
    } catch (const ParseError &e) {
        if (error)
            *error = e.message;
        return QByteArray();
    }
}

// A malformed descriptor and a record that fails the filter both give false. Exceptions of other
// types thrown by the callback pass through.
bool uxEvaluateFilterDescriptor(const QByteArray &descriptor, const std::function<QVariant(const QString &)> &value)
{
    try {
        return Evaluator(descriptor, value).run();
    } catch (const ParseError &) {
        return false;
    }
}

// Joins the lines that are not blank: "A=1", "" and "B=2 OR C=3" give "A=1 AND (B=2 OR C=3)".
// Without the brackets the equal rank of AND and OR would regroup the later lines; the first needs
// none because grouping runs from the left.
QString uxCombineFilterLines(const QStringList &lines)
{
    QString out;
    for (QString line : lines) {
        while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        out += out.isEmpty() ? line : QStringLiteral(" AND (") + line + u')';
    }
    return out;
}
