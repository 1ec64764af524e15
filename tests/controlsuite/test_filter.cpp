// The filter compiler's descriptor, byte for byte, and its evaluator against
// the same filter run through the dataset's own filter text.
#include <gtest/gtest.h>

#include <QDate>
#include <QtEndian>

#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxStacks.h"
#include "controlsuite/uxfilter.h"
#include "platform/dataset/Field.h"

namespace {

// Checks that filter text becomes a binary descriptor with an exact layout, and that evaluating
// the descriptor selects the same records as the dataset's own filter. Small readers pick header
// words, nodes and literals out of the bytes by offset, so expected values can be written as short
// strings. The field list here serves the tests that only build descriptors; the evaluation test
// declares its own list to match its dataset. Refusals show as an empty result plus the error
// text.
const QList<TuxFilterField> kFields = {
    {"NAME", ftString},      {"AGE", ftInteger},  {"CITY", ftSmallint}, {"FIRST NAME", ftString},
    {"A", ftFloat},          {"B", ftFloat},      {"C", ftFloat},       {"BORN", ftDate},
    {"PAID", ftBCD, 2},      {"OK", ftBoolean},   {"AT", ftDateTime},   {"HOUR", ftTime},
};

// Reads through a raw pointer with no bounds check, so the descriptor must be known to be
// non-empty first. This form accepts unaligned data, which matters because the nodes start at byte
// 10.
int u16(const QByteArray &d, int at) { return qFromLittleEndian<quint16>(d.constData() + at); }
int i32(const QByteArray &d, int at) { return qFromLittleEndian<qint32>(d.constData() + at); }

// One node as "class code a b c" (the last three 16-bit words).
QString node(const QByteArray &d, int slot)
{
    // A 10-byte header comes first, then 14 bytes per node: two 32-bit integers and three 16-bit
    // words. Slot 2 therefore starts at byte 38.
    const int at = 10 + 14 * slot;
    return QString("%1 %2 %3 %4 %5").arg(i32(d, at)).arg(i32(d, at + 4)).arg(u16(d, at + 8)).arg(u16(d, at + 10))
        .arg(u16(d, at + 12));
}

// The word at byte 8 is where the literals start and the one at byte 2 is the end of the used
// bytes. For NAME = "Smith" that gives 63 - 52 = 11 bytes.
QByteArray literals(const QByteArray &d) { return d.mid(u16(d, 8), u16(d, 2) - u16(d, 8)); }

} // namespace

// Operand words are byte offsets from the start of the node area, so 14 means slot 1. In the first
// case slot 0 holds 28 and 14: slot 2 is the field, its name at literal offset 0, and slot 1 is
// the constant, 6 bytes at literal offset 5. The right operand takes the lower slots, so a whole
// right-hand subtree comes before the left one.
TEST(FilterCompiler, WritesTheDescriptorByteForByte)
{
    struct Case {
        const char *text;
        QStringList nodes; // slot 0 first
        QByteArray literals;
    } cases[] = {
        {"NAME = \"Smith\"", {"2 3 28 14 0", "5 14 1 6 5", "4 13 1 0 0"}, QByteArray("NAME\0Smith\0", 11)},
        {"AGE > 30 AND CITY = 1",
         {"2 10 56 14 0", "2 3 42 28 0", "5 14 5 2 13", "4 13 2 8 0", "2 5 84 70 0", "5 14 6 4 4", "4 13 1 0 0"},
         QByteArray("AGE\0\x1e\0\0\0CITY\0\x01\0", 15)},
        // products group to the right: A * (B * 2)
        {"(A) *(B) *(2)", {"2 18 56 14 0", "2 18 42 28 0", "5 14 7 8 4", "4 13 2 2 0", "4 13 1 0 0"},
         QByteArray("A\0B\0", 4) + QByteArray::fromHex("0000000000000040")},
        // differences to the left: (A - 1) - C
        {"(A) -(1) -(C)", {"2 15 28 14 0", "4 13 2 10 0", "2 15 56 42 0", "5 14 7 8 2", "4 13 1 0 0"},
         QByteArray("A\0", 2) + QByteArray::fromHex("000000000000f03f") + QByteArray("C\0", 2)},
        {"FIRST NAME = \"Ana\"", {"2 3 28 14 0", "5 14 1 4 11", "4 13 1 0 0"}, QByteArray("FIRST NAME\0Ana\0", 15)},
        {"AGE = 5 )", {"2 3 28 14 0", "5 14 6 4 4", "4 13 1 0 0"}, QByteArray("AGE\0\x05\0\0\0", 8)},
        {"OK = \"True\"", {"2 3 28 14 0", "5 14 4 2 3", "4 13 1 0 0"}, QByteArray("OK\0\xff\xff", 5)},
        // 2 January 2000 is day 730121 counted from 1 January of year 1
        {"BORN = \"02/01/2000\"", {"2 3 28 14 0", "5 14 2 4 5", "4 13 1 0 0"}, QByteArray("BORN\0\x09\x24\x0b\0", 9)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const QByteArray d = uxBuildFilterDescriptor(QString::fromUtf8(c.text), kFields, &error);
        ASSERT_FALSE(d.isEmpty()) << error.toStdString();
        const int n = int(c.nodes.size());
        // The literal area has a fixed 1,000 bytes, so three nodes give 10 + 42 + 1000 = 1052
        // however few literals are used.
        EXPECT_EQ(d.size(), 14 * n + 1010);
        EXPECT_EQ(u16(d, 0), 1);
        EXPECT_EQ(u16(d, 4), n);
        EXPECT_EQ(u16(d, 6), 10);
        EXPECT_EQ(u16(d, 8), 10 + 14 * n);
        EXPECT_EQ(u16(d, 2), 10 + 14 * n + int(c.literals.size()));
        QStringList got;
        for (int s = 0; s < n; ++s)
            got << node(d, s);
        EXPECT_EQ(got, c.nodes);
        EXPECT_EQ(literals(d).toHex(), c.literals.toHex());
        // Past the used bytes the buffer stays zero.
        EXPECT_EQ(d.mid(u16(d, 2)).count('\0'), d.size() - u16(d, 2));
    }
}

TEST(FilterCompiler, BcdAndDateTimeConstants)
{
    const QByteArray d = uxBuildFilterDescriptor("PAID = 12,5 AND AT = \"02/01/2000 00:00:01\"", kFields);
    ASSERT_FALSE(d.isEmpty());
    const QByteArray lit = literals(d);
    // PAID, then the BCD: precision 32, 2 decimals, digits ...001250.
    const int bcd = 5;
    EXPECT_EQ(uchar(lit[bcd]), 32);
    EXPECT_EQ(uchar(lit[bcd + 1]), 2);
    // The 32 digits are packed two to a byte, so bytes 14 and 15 hold the last four: 1250 with 2
    // decimals is 12.50.
    EXPECT_EQ(lit.mid(bcd + 2 + 14, 2).toHex(), QByteArray("1250"));
    // AT, then day 2 and one second as milliseconds.
    const double ms = qFromLittleEndian<double>(lit.constData() + bcd + 34 + 3);
    // Adding 1 makes the first day of year 1 day 1. The day is 730121 and the expected value
    // 63082454401000, which a double holds exactly.
    const qint64 day = QDate(2000, 1, 2).toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1;
    EXPECT_EQ(ms, double(day) * 86400000 + 1000);
}

// Both kinds of refusal return an empty descriptor, but text that does not parse leaves the error
// empty. A caller must therefore test the result and not the error.
TEST(FilterCompiler, RefusesWithAClearReason)
{
    struct Case {
        QString text;
        QString error; // empty: does not parse
    } cases[] = {
        {"30 < AGE", "30\rField not found in Table. "},
        {"SALARY = 1", "SALARY\rField not found in Table. "},
        {"(AGE = 1", ""},
        {"AGE =", ""},
        {"", ""},
        {"AGE = \"x", ""},
        {"AGE = x1", "'x1' is not a valid value"},
        {"NAME = \"" + QString(65, 'x') + "\"", "Operand longer than 64 characters: \"" + QString(65, 'x') + "\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The marker proves that an empty error was written by the compiler and not just left
        // alone.
        QString error = "unset";
        EXPECT_TRUE(uxBuildFilterDescriptor(c.text, kFields, &error).isEmpty());
        EXPECT_EQ(error, c.error);
    }
    // Literals past the 1,000-byte area are refused, never cut.
    QStringList parts;
    // Each value has 60 characters, under the limit of 64 for one operand, so only the total can
    // fail: 20 values with their closing zeros need 1,220 bytes.
    for (int i = 0; i < 20; ++i)
        parts << "NAME = \"" + QString(60, QChar('a' + i)) + "\"";
    QString error;
    EXPECT_TRUE(uxBuildFilterDescriptor(parts.join(" OR "), kFields, &error).isEmpty());
    EXPECT_EQ(error, "The filter's names and values pass 1000 bytes");
    parts.resize(10);
    EXPECT_FALSE(uxBuildFilterDescriptor(parts.join(" OR "), kFields).isEmpty());
}

TEST(FilterCompiler, CombinesTheFilterLines)
{
    // The first line stays bare and the later one is joined in parentheses. Trailing blanks are
    // cut, leading ones stay, and blank lines add nothing.
    EXPECT_EQ(uxCombineFilterLines({"A = 1", "  B = 2  ", "", " \t"}), "A = 1 AND (  B = 2)");
    TStackStr texts;
    EXPECT_EQ(texts.Pop(), QString());
    texts.Push("x");
    EXPECT_EQ(texts.Count(), 1);
    TStackPtr ptrs;
    EXPECT_EQ(ptrs.Pop(), nullptr);
}

TEST(FilterCompiler, EvaluatesAsTheDatasetFilterDoes)
{
    TuxClientDataSet ds;
    ds.AddFieldDef("NAME", ftString, 20);
    ds.AddFieldDef("AGE", ftInteger);
    ds.AddFieldDef("CITY", ftSmallint);
    ds.AddFieldDef("BORN", ftDate);
    ds.CreateDataSet();
    ds.AppendRecord({"Ana", 25, 1, QDate(1999, 3, 1)});
    ds.AppendRecord({"Bruno", 31, 1, QDate(1993, 7, 9)});
    ds.AppendRecord({"Carla", 40, 2, QDate(1984, 1, 2)});
    // The missing date makes both sides show how they treat a null in the BORN comparison.
    ds.AppendRecord({"Davi", 31, 2, QVariant()});
    const QList<TuxFilterField> fields = {{"NAME", ftString}, {"AGE", ftInteger}, {"CITY", ftSmallint}, {"BORN", ftDate}};
    struct Case {
        const char *ours;
        const char *dataset; // the same filter in the dataset's filter text
    } cases[] = {
        {"AGE > 30 AND CITY = 1", "AGE > 30 AND CITY = 1"},
        {"AGE >= 31 OR NAME = \"Ana\"", "AGE >= 31 OR NAME = 'Ana'"},
        {"AGE = (CITY) + (30)", "AGE = 31 AND CITY = 1"},
        {"BORN < \"01/01/1995\"", "BORN < '1995-01-01'"},
        {"NAME <> \"Carla\"", "NAME <> 'Carla'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ours);
        const QByteArray d = uxBuildFilterDescriptor(c.ours, fields);
        ASSERT_FALSE(d.isEmpty());
        QStringList ours;
        // Turned off so that the descriptor is tried on all four records.
        ds.SetFiltered(false);
        for (ds.First(); !ds.Eof(); ds.Next())
            if (uxEvaluateFilterDescriptor(d, [&](const QString &n) { return ds.FieldByName(n)->Value(); }))
                ours << ds.FieldByName("NAME")->AsString();
        ds.SetFilter(c.dataset);
        ds.SetFiltered(true);
        QStringList theirs;
        for (ds.First(); !ds.Eof(); ds.Next())
            theirs << ds.FieldByName("NAME")->AsString();
        ds.SetFiltered(false);
        EXPECT_EQ(ours, theirs);
        // Two empty lists would also be equal, so each filter must pass some record.
        EXPECT_FALSE(ours.isEmpty());
    }
    // A damaged descriptor passes nothing.
    EXPECT_FALSE(uxEvaluateFilterDescriptor(QByteArray("\x01\0", 2), [](const QString &) { return QVariant(1); }));
}
