// The Firebird layer on databases made in a temporary folder: named
// parameters, data types, both cursor kinds, dataset moves and locate.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbStoredProc.h"
#include "platform/fb/FbTransaction.h"

using fb::Value;

namespace {

// Gives each test its own new database with four committed rows in PESSOA, so tests may delete,
// alter or disconnect without touching one another. Expected counts and names throughout the tests
// rest on these rows: IDs 1 to 4, with two people in SP.
class FbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.setDatabaseName(dir.filePath(QStringLiteral("teste.fdb")));
        // 4096 is the page size; QuickCheckOfADatabaseFile cuts the file in steps of the same
        // number, so the two must change together.
        db.createDatabase(4096, QStringLiteral("WIN1252"), false);
        fb::WholeOperation::executeImmediate(db, QStringLiteral(
            "create table PESSOA (ID integer not null primary key, NOME varchar(40), UF char(2), "
            "VALOR numeric(15,2), NASC date)"));
        fb::WholeOperation operacao(&db);
        fb::Transaction &t = operacao.transaction();
        fb::Statement ins(&db, &t);
        ins.setSql(QStringLiteral("insert into PESSOA values (:ID, :NOME, :UF, :VALOR, :NASC)"));
        // `valor` is in hundredths: 1050 is stored as 10.50 and -1 as -0.01. The names mix cases
        // and an accent on purpose, for the locate and code page checks.
        const struct {
            int id;
            const char *nome;
            const char *uf;
            qint64 valor;
        } rows[] = {{1, "Ana", "SP", 1050}, {2, "Bruno", "RJ", 0}, {3, "ana maria", "SP", -1}, {4, "Célia", "MG", 99999}};
        // One statement serves all the rows, with only its values changing. The names are given in
        // mixed case, `nome` and `Uf`, against :NOME and :UF in the text, so every test also leans
        // on names matching without regard to case.
        for (const auto &r : rows) {
            ins.setParam(QStringLiteral("ID"), r.id);
            ins.setParam(QStringLiteral("nome"), r.nome);
            ins.setParam(QStringLiteral("Uf"), r.uf);
            ins.setParam(QStringLiteral("VALOR"), Value::scaled(r.valor, 2));
            ins.setParam(QStringLiteral("NASC"), QDate(1980, 1, r.id));
            ins.execute();
        }
        // The tests read through transactions of their own, which would not see these rows
        // uncommitted.
        operacao.commit();
    }

    // The procedure DOBRO run on 21 with its input named `entrada`: its R.
    int Dobro(const QString &entrada)
    {
        // A new transaction and procedure object on each call, so anything reused between calls is
        // held by the connection and not by these objects. The caller names the input because the
        // tests rename it with alter procedure.
        fb::Transaction t(&db);
        fb::StoredProc p(&db, &t);
        p.setStoredProcName(QStringLiteral("DOBRO"));
        p.setParam(entrada, 21);
        p.execProc();
        return p.param(QStringLiteral("R")).asInt();
    }

    // Declared before db, so it is destroyed after it: the connection is gone before the folder is
    // removed.
    QTemporaryDir dir;
    fb::Database db;
};

// Checks the rewriting of :name into the ? that the server takes. `names` holds each name once, in
// capitals, in order of appearance; `positionName` has one entry for each ?, so a repeated name
// shows up there again.
TEST(FbNamedParams, RewritesNamesAndSkipsQuotesAndComments)
{
    // In the second case :V, :v and :w give the names V, W but the places V, V, W. Colons inside
    // quotes and comments stay as they are, a doubled quote does not end the literal, and a ?
    // already in the text counts as a place with an empty name.
    const struct {
        const char *sql;
        const char *rewritten;
        QStringList names;
        std::vector<QString> places;
    } cases[] = {
        {"select * from T where A = :a and B = :B", "select * from T where A = ? and B = ?", {"A", "B"}, {"A", "B"}},
        {"update T set X = :V where Y = :v or Z = :w", "update T set X = ? where Y = ? or Z = ?", {"V", "W"}, {"V", "V", "W"}},
        {"select ':no', \"C:x\" from T -- :c\n where A = :Yes /* :d */",
         "select ':no', \"C:x\" from T -- :c\n where A = ? /* :d */", {"YES"}, {"YES"}},
        {"select 'it''s :x' from T where A = ?", "select 'it''s :x' from T where A = ?", {}, {QString()}},
        {"insert into T values (:P_1, :p$2)", "insert into T values (?, ?)", {"P_1", "P$2"}, {"P_1", "P$2"}},
    };
    for (const auto &c : cases) {
        const fb::NamedParams p = fb::NamedParams::parse(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.rewritten)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
        EXPECT_EQ(p.positionName, c.places) << c.sql;
    }
}

// A name used twice is set in both places by one call, and the values stay with the statement from
// one open to the next.
TEST_F(FbTest, RepeatedNameSetsEveryPlaceAndValuesSurviveRuns)
{
    fb::Transaction t(&db, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    fb::Statement q(&db, &t);
    // With K = 1 this matches ID 1 and ID 1 + 2 = 3, hence a count of 2. The ':K' in quotes is
    // plain text that no row holds, not a third place.
    q.setSql(QStringLiteral("select count(*) from PESSOA where ID = :K or ID = :k + 2 or NOME = ':K'"));
    q.setParam(QStringLiteral("k"), 1);
    q.open();
    EXPECT_EQ(q.field(0).asInt(), 2);
    q.open(); // the same value again
    EXPECT_EQ(q.field(0).asInt(), 2);
    // A name that the text lacks is an error rather than being ignored, so a misspelled parameter
    // cannot leave a null behind unnoticed.
    EXPECT_THROW(q.setParam(QStringLiteral("NOPE"), 1), fb::Error);
    q.setParam(0, 2); // by position: only the first place
    q.open();
    EXPECT_EQ(q.field(0).asInt(), 2); // ID 2, ID 3
}

// Writes three rows and reads them back: one with limits and awkward values, one with nulls in
// everything but ID, and one whose values need converting to the column's type.
TEST_F(FbTest, EveryTypeRoundTripsWithNulls)
{
    fb::WholeOperation::executeImmediate(db, QStringLiteral(
        "create table TIPOS (ID integer not null, S smallint, I integer, B bigint, C char(4), V varchar(30), "
        "N numeric(15,2), D4 decimal(18,4), DP double precision, F float, DT date, TS timestamp, TM time, "
        "TX blob sub_type text, BN blob sub_type 0)"));
    fb::WholeOperation operacao(&db);
    fb::Transaction &t = operacao.transaction();
    fb::Statement ins(&db, &t);
    ins.setSql(QStringLiteral("insert into TIPOS values (:ID, :S, :I, :B, :C, :V, :N, :D4, :DP, :F, :DT, :TS, :TM, :TX, :BN)"));
    const QString longText = QStringLiteral("Declaração de imposto € ").repeated(3000); // > one blob segment
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    ins.setParam(QStringLiteral("ID"), 1);
    // The lowest smallint, followed by the highest integer. The bigint is -(2^53 + 1), which a
    // double cannot hold, so it survives only if no step passes through floating point.
    ins.setParam(QStringLiteral("S"), -32768);
    ins.setParam(QStringLiteral("I"), 2147483647);
    ins.setParam(QStringLiteral("B"), qint64(-9007199254740993LL));
    ins.setParam(QStringLiteral("C"), QStringLiteral("ção"));
    ins.setParam(QStringLiteral("V"), QStringLiteral("Açaí, pão € œ"));
    ins.setParam(QStringLiteral("N"), Value::money(12345678901235)); // 1234567890.1235 -> .12 at scale 2
    // Money values count ten-thousandths, so -10001 is -1.0001 and fits decimal(18,4) without
    // rounding.
    ins.setParam(QStringLiteral("D4"), Value::money(-10001));
    ins.setParam(QStringLiteral("DP"), 0.1);
    // 1.5 is exact in binary, so the narrower float column gives back the same number.
    ins.setParam(QStringLiteral("F"), 1.5);
    ins.setParam(QStringLiteral("DT"), QDate(2014, 2, 28));
    // 1899-12-30 is day zero of the numeric date form read below, which leaves only the time of
    // day as a fraction.
    ins.setParam(QStringLiteral("TS"), QDateTime(QDate(1899, 12, 30), QTime(13, 14, 15, 160)));
    ins.setParam(QStringLiteral("TM"), QTime(23, 59, 59));
    ins.setParam(QStringLiteral("TX"), longText);
    ins.setParam(QStringLiteral("BN"), bytes);
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    // Clearing turns the parameters to null; without it the second row would repeat the values of
    // the first.
    ins.clearParams();
    ins.setParam(QStringLiteral("ID"), 2);
    ins.execute();
    // Text converted by the server into a numeric column, and a scaled value into a double column.
    ins.setParam(QStringLiteral("ID"), 3);
    ins.setParam(QStringLiteral("N"), QStringLiteral("10.005"));
    // 25 with one decimal is 2.5; the scale has to be applied on the way into a double column, or
    // 25 would be stored.
    ins.setParam(QStringLiteral("DP"), Value::scaled(25, 1));
    ins.execute();
    operacao.commit();

    // The commit above ended the transaction that this statement uses; opening the query starts it
    // again.
    fb::Statement q(&db, &t);
    q.setSql(QStringLiteral("select * from TIPOS order by ID"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("S")).asInt(), -32768);
    EXPECT_EQ(q.field(QStringLiteral("I")).asInt64(), 2147483647);
    EXPECT_EQ(q.field(QStringLiteral("B")).asInt64(), -9007199254740993LL);
    EXPECT_EQ(q.field(QStringLiteral("C")).asString(), QStringLiteral("ção")); // trailing blanks of CHAR dropped
    EXPECT_EQ(q.field(QStringLiteral("V")).asString(), QStringLiteral("Açaí, pão € œ"));
    // A numeric column arrives as an integer with a scale, not as a double, which keeps the sums
    // in the following lines exact.
    EXPECT_EQ(q.field(QStringLiteral("N")).kind(), Value::Kind::Integer);
    EXPECT_EQ(q.field(QStringLiteral("N")).asMoney(), 12345678901200);
    EXPECT_EQ(q.field(QStringLiteral("N")).asString(), QStringLiteral("1234567890.12"));
    EXPECT_EQ(q.field(QStringLiteral("D4")).asMoney(), -10001);
    EXPECT_EQ(q.field(QStringLiteral("D4")).asString(), QStringLiteral("-1.0001"));
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("DP")).asDouble(), 0.1);
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("F")).asDouble(), 1.5);
    EXPECT_EQ(q.field(QStringLiteral("DT")).asDate(), QDate(2014, 2, 28));
    EXPECT_EQ(q.field(QStringLiteral("TS")).asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(13, 14, 15, 160)));
    // The time 13:14:15.160 is 47655.16 seconds, about 0.5516 of a day; the whole part is zero
    // because the date is day zero.
    EXPECT_NEAR(q.field(QStringLiteral("TS")).asDateTimeValue(), (13 * 3600 + 14 * 60 + 15.16) / 86400.0, 1e-9);
    EXPECT_EQ(q.field(QStringLiteral("TM")).asTime(), QTime(23, 59, 59));
    // A time without a date is given day zero, 1899-12-30, when it is read as a date and time.
    EXPECT_EQ(q.field(QStringLiteral("TM")).asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)));
    EXPECT_EQ(q.field(QStringLiteral("TX")).asString(), longText);
    EXPECT_EQ(q.field(QStringLiteral("BN")).asBytes(), bytes);
    ASSERT_TRUE(q.next());
    // Starts at 1 because column 0 is ID, which the table does not allow to be null.
    for (int i = 1; i < q.fieldCount(); ++i)
        EXPECT_TRUE(q.field(i).isNull()) << q.fieldName(i).toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field(QStringLiteral("N")).asMoney(), 100100); // 10.005 rounded by the server to 10.01
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("DP")).asDouble(), 2.5);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());

    // The stored text really is Windows-1252: one byte per character.
    q.setSql(QStringLiteral("select octet_length(V), octet_length(TX) from TIPOS where ID = 1"));
    q.open();
    // The text has 13 characters, so 13 bytes are expected; in UTF-8 its accents, the euro sign
    // and the ligature would bring it to 19.
    EXPECT_EQ(q.field(0).asInt(), QStringLiteral("Açaí, pão € œ").size());
    // 24 characters repeated 3000 times make 72000 bytes, which shows that the blob was converted
    // to the code page as well.
    EXPECT_EQ(q.field(1).asInt(), longText.size());

    // A character outside the code page is refused by the server, not mangled.
    ins.clearParams();
    ins.setParam(QStringLiteral("ID"), 4);
    ins.setParam(QStringLiteral("V"), QStringLiteral("日本"));
    EXPECT_THROW(ins.execute(), fb::Error);
}

// Changing the number of decimals is done on integers, and digits that are dropped round to the
// nearest, with halves going away from zero.
TEST(FbValue, ScaledConversionsAreExact)
{
    EXPECT_EQ(Value::scaled(12345, 2).asScaled(4), 1234500);
    // 1.2345 becomes 1.23, while 1.2355 becomes 1.24; the negative value below mirrors this as
    // -1.24.
    EXPECT_EQ(Value::scaled(12345, 4).asScaled(2), 123);
    EXPECT_EQ(Value::scaled(12355, 4).asScaled(2), 124);
    EXPECT_EQ(Value::scaled(-12355, 4).asScaled(2), -124);
    // A tie: -12.345 at two decimals lies halfway between -1234 and -1235, and the one farther
    // from zero is expected.
    EXPECT_EQ(Value(QStringLiteral("-12.345")).asScaled(2), -1235);
    // 0.285 has no exact binary form, and multiplied by 100 it lands just below 28.5. Plain
    // rounding of that product would give 28; the result must follow the decimal number as
    // written, 29.
    EXPECT_EQ(Value(0.285).asScaled(2), 29);
    EXPECT_EQ(Value::scaled(-5, 2).asString(), QStringLiteral("-0.05"));
    // Values compare by amount and not by digits: 1.50 equals 1.5.
    EXPECT_EQ(Value::scaled(150, 2), Value::scaled(15, 1));
    EXPECT_EQ(Value(7).asScaled(4), 70000);
}

TEST_F(FbTest, ForwardCursorAndExecutedStatementReturningARow)
{
    fb::Transaction t(&db);
    fb::Statement q(&db, &t);
    q.setSql(QStringLiteral("select ID, NOME from PESSOA where UF = :UF order by ID"));
    q.setParam(QStringLiteral("UF"), QStringLiteral("SP"));
    QStringList seen;
    // open already stands on the first row, so eof is tested before any next; calling next first
    // would skip Ana.
    for (q.open(); !q.eof(); q.next())
        seen << q.field(QStringLiteral("nome")).asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Ana"), QStringLiteral("ana maria")}));
    q.setParam(QStringLiteral("UF"), QStringLiteral("XX"));
    q.open();
    EXPECT_TRUE(q.eof());
    // With no row under the cursor a field reads as null instead of failing.
    EXPECT_TRUE(q.field(0).isNull());

    fb::Statement ret(&db, &t);
    ret.setSql(QStringLiteral("update PESSOA set VALOR = VALOR + :D where ID = :ID returning VALOR"));
    // Money 25 is 0.0025. Added to 10.50 it vanishes in a column with two decimals, so the row
    // returned still holds 10.50, which is 105000 in ten-thousandths.
    ret.setParam(QStringLiteral("D"), Value::money(25));
    ret.setParam(QStringLiteral("ID"), 1);
    ret.execute();
    EXPECT_EQ(ret.field(QStringLiteral("VALOR")).asMoney(), 105000);
    // The row from `returning` counts as a current row, although the statement was executed and
    // not opened.
    EXPECT_FALSE(ret.eof());

    // Transaction control goes through Transaction, and an over-long text is
    // refused before it reaches the message buffer.
    fb::Statement control(&db, &t);
    control.setSql(QStringLiteral("commit"));
    EXPECT_THROW(control.execute(), fb::Error);
    // The refused commit must not have reached the server: the transaction goes on, and the
    // statements below still use it.
    EXPECT_TRUE(t.active());
    fb::Statement longo(&db, &t);
    longo.setSql(QStringLiteral("select count(*) from PESSOA where NOME = :N"));
    // 40000 characters are more than a Firebird varchar can hold, 32767 bytes at most.
    longo.setParam(QStringLiteral("N"), QString(40000, QLatin1Char('x')));
    EXPECT_THROW(longo.open(), fb::Error);

    fb::Statement bad(&db, &t);
    bad.setSql(QStringLiteral("select NADA from PESSOA"));
    try {
        // The unknown column is found at prepare, before anything runs. The error must keep the
        // server's codes and name the column, so that callers can tell the causes apart.
        bad.prepare();
        FAIL() << "prepared a bad statement";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.sqlCode(), -206);
        EXPECT_EQ(e.gdsCode(), 335544569); // dynamic SQL error
        EXPECT_TRUE(e.text().contains(QStringLiteral("NADA"))) << e.text().toStdString();
    }
}

// Reaching the first or last row does not set bof or eof; only a move that tries to go beyond it
// does, or a direct jump by first or last. Loops that run until eof depend on this to see the last
// row.
TEST_F(FbTest, DatasetMovesFollowBofEofRules)
{
    fb::Transaction t(&db);
    fb::Dataset ds(&db, &t);
    ds.setSql(QStringLiteral("select ID, NOME from PESSOA where ID <= :MAX order by ID"));
    ds.setParam(QStringLiteral("MAX"), 3);
    ds.open();
    // Compares the row and both flags after each move, since a move can leave the right row with a
    // wrong flag.
    const auto at = [&](int id, bool bof, bool eof) {
        EXPECT_EQ(ds.field(QStringLiteral("ID")).asInt(), id);
        EXPECT_EQ(ds.bof(), bof);
        EXPECT_EQ(ds.eof(), eof);
    };
    at(1, true, false);
    ds.next();
    at(2, false, false);
    ds.next();
    at(3, false, false); // onto the last row: not yet at the end
    ds.next();
    at(3, false, true); // past it: stays, end of data
    ds.prior();
    at(2, false, false);
    ds.prior();
    at(1, false, false); // onto the first row: not yet at the beginning
    ds.prior();
    at(1, true, false);
    ds.last();
    at(3, false, true);
    ds.first();
    at(1, true, false);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.field(1).asString(), QStringLiteral("Ana"));

    ds.close();
    // No ID is 0 or less, so the same query now comes back empty.
    ds.setParam(QStringLiteral("MAX"), 0);
    ds.open();
    // On an empty result no move changes anything: both flags stay set and fields read as null,
    // whichever way the caller goes.
    for (auto move : {&fb::Dataset::first, &fb::Dataset::next, &fb::Dataset::last, &fb::Dataset::prior}) {
        (ds.*move)();
        EXPECT_TRUE(ds.bof());
        EXPECT_TRUE(ds.eof());
        EXPECT_TRUE(ds.isEmpty());
        EXPECT_TRUE(ds.field(QStringLiteral("NOME")).isNull());
    }
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(FbTest, DatasetLocateAndLocalEdits)
{
    fb::Transaction t(&db);
    fb::Dataset ds(&db, &t);
    ds.setSql(QStringLiteral("select * from PESSOA order by ID"));
    ds.open();
    // Values pair with the field names in order, and all of them must match in the same row: ID 2
    // with UF MG finds nothing, because row 2 is in RJ. PartialKey lets "ana m" match "ana maria",
    // but "sp" still misses SP without CaseInsensitive. The amount 10.5 finds the stored 10.50.
    const struct {
        const char *fields;
        std::vector<Value> values;
        int options;
        int found; // ID, 0 = not found
    } cases[] = {
        {"NOME", {"ana"}, 0, 0},
        {"NOME", {"ana"}, fb::Dataset::CaseInsensitive, 1},
        {"NOME;UF", {"ANA", "SP"}, fb::Dataset::CaseInsensitive | fb::Dataset::PartialKey, 1},
        {"UF;NOME", {"sp", "ana m"}, fb::Dataset::CaseInsensitive | fb::Dataset::PartialKey, 3},
        {"UF;NOME", {"sp", "ana m"}, fb::Dataset::PartialKey, 0},
        {"ID", {4}, 0, 4},
        {"VALOR", {Value::scaled(105, 1)}, 0, 1},
        {"NASC", {QDate(1980, 1, 2)}, 0, 2},
        {"ID;UF", {2, "MG"}, 0, 0},
    };
    // Every search starts from ID 2, so the cases that expect ID 1 also show that rows before the
    // current one are searched.
    for (const auto &c : cases) {
        ds.first();
        ds.next(); // stands on ID 2; a miss leaves it there
        const bool found = ds.locate(QString::fromUtf8(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.found != 0) << c.fields;
        EXPECT_EQ(ds.field(QStringLiteral("ID")).asInt(), c.found ? c.found : 2) << c.fields;
    }
    // An unknown field is an error, not a plain miss, which would look like a value that is
    // absent.
    EXPECT_THROW(ds.locate(QStringLiteral("NADA"), {1}), fb::Error);

    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), {3}));
    ds.setField(QStringLiteral("NOME"), QStringLiteral("Outra"));
    ds.deleteRow();
    // After a delete the row that followed takes the place of the current one, so ID 4 is current
    // without a move.
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asInt(), 4);
    EXPECT_EQ(ds.recordCount(), 3);
    ds.first();
    ds.next();
    // With ID 3 gone, first and next stand on ID 2. Leaving the row and coming back shows that the
    // edit is kept in the dataset and not only in the current field.
    ds.setField(QStringLiteral("NOME"), QStringLiteral("Local"));
    ds.first();
    ds.next();
    EXPECT_EQ(ds.field(QStringLiteral("NOME")).asString(), QStringLiteral("Local"));
    // Nothing reached the database.
    fb::Statement q(&db, &t);
    // Runs in the dataset's own transaction, which would see even uncommitted changes. Only the
    // untouched row with ID 3 counts, so 1 is expected; a stored edit or delete would change that.
    q.setSql(QStringLiteral("select count(*) from PESSOA where NOME in ('Local', 'Outra') or ID = 3"));
    q.open();
    EXPECT_EQ(q.field(0).asInt(), 1);
}

// Contrasts the two commits: the retaining one leaves transaction and cursors working, while the
// hard one ends both the transaction and the forward cursor. The dataset has to outlive the hard
// commit with all its rows.
TEST_F(FbTest, DatasetKeepsRowsAfterHardCommitAndCommitRetainingKeepsCursor)
{
    fb::WholeOperation operacao(&db);
    fb::Transaction &t = operacao.transaction();
    fb::Dataset ds(&db, &t);
    ds.setSql(QStringLiteral("select ID from PESSOA order by ID"));
    ds.open(); // only the first row fetched so far
    fb::Statement forward(&db, &t);
    forward.setSql(QStringLiteral("select ID from PESSOA order by ID"));
    forward.open();
    operacao.commitRetaining();
    EXPECT_TRUE(t.active());
    EXPECT_TRUE(forward.cursorOpen());
    // Goes on to ID 2 from the row where the cursor stood before the commit, without opening
    // again.
    EXPECT_TRUE(forward.next());
    EXPECT_EQ(forward.field(0).asInt(), 2);

    operacao.commit();
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(forward.cursorOpen());
    EXPECT_TRUE(forward.eof());
    EXPECT_TRUE(ds.active());
    // Only the first row had been fetched when the dataset was opened, so rows 2 to 4 had to be
    // brought in before the commit closed the server's cursor.
    ds.last();
    EXPECT_EQ(ds.field(0).asInt(), 4);
    EXPECT_EQ(ds.recordCount(), 4);

    // Reopening starts the transaction again by itself.
    ds.reopen();
    EXPECT_TRUE(t.active());
    EXPECT_EQ(ds.recordCount(), 4);
}

// Both rollbacks bring the deleted row back; they differ in whether the transaction is still
// active afterwards.
TEST_F(FbTest, RollbackRetainingAndRollbackUndoWork)
{
    fb::Transaction t(&db, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    fb::Statement del(&db, &t);
    del.setSql(QStringLiteral("delete from PESSOA where ID = :ID"));
    fb::Statement count(&db, &t);
    count.setSql(QStringLiteral("select count(*) from PESSOA"));
    del.setParam(QStringLiteral("ID"), 1);
    del.execute();
    t.rollbackRetaining();
    EXPECT_TRUE(t.active());
    count.open();
    EXPECT_EQ(count.field(0).asInt(), 4);
    // The parameter still holds ID 1, and the row is there again to be deleted.
    del.execute();
    t.rollback();
    // The full rollback ended the transaction, so this open starts a new one before counting.
    count.open();
    EXPECT_EQ(count.field(0).asInt(), 4);

    fb::Transaction bad(&db, {QStringLiteral("read_committed"), QStringLiteral("snapshot_please")});
    // The parameter names are checked when the transaction starts; building the object with a
    // wrong one does not throw.
    EXPECT_THROW(bad.start(), fb::Error);
    fb::WholeOperation idle(&db);
    EXPECT_THROW(idle.commit(), fb::Error) << "commit with the transaction not active";
}

// Only an explicit commit stores. A transaction that wrote (a statement, a
// procedure that writes) is rolled back when it is destroyed or its
// connection closes, whatever its default action, and names what it held;
// reading, a procedure that only reads included, leaves nothing pending.
TEST_F(FbTest, ATransactionThatWroteIsNeverCommittedUnasked)
{
    fb::WholeOperation::executeImmediate(db, QStringLiteral("create procedure APAGA (X integer) as begin delete from PESSOA where ID = :X; end"));
    fb::WholeOperation::executeImmediate(db, QStringLiteral("create procedure CONTA returns (N integer) as begin "
                                       "select count(*) from PESSOA into :N; end"));
    // Counts in a transaction of its own, so it sees only what was really committed and not what
    // another transaction left pending.
    const auto pessoas = [this] {
        fb::WholeOperation operacao(&db);
        fb::Transaction &t = operacao.transaction();
        fb::Statement q(&db, &t);
        q.setSql(QStringLiteral("select count(*) from PESSOA"));
        q.open();
        const int n = q.field(0).asInt();
        q.close();
        operacao.commit();
        return n;
    };
    // Runs the reading procedure first and then two writes, a statement and a procedure. The check
    // between them shows that running a procedure is not in itself taken as a write; afterwards
    // the list holds one entry for each write, 2 in all. It expects all four rows to be there at
    // the start.
    const auto escreve = [](fb::Transaction &t) {
        fb::StoredProc conta(t.defaultDatabase(), &t);
        conta.setStoredProcName(QStringLiteral("CONTA"));
        conta.execProc();
        EXPECT_EQ(conta.param(QStringLiteral("N")).asInt(), 4);
        EXPECT_FALSE(t.hasPendingWrites());
        fb::Statement apaga(t.defaultDatabase(), &t);
        apaga.setSql(QStringLiteral("delete from PESSOA where ID = 1"));
        apaga.execute();
        fb::StoredProc procedimento(t.defaultDatabase(), &t);
        procedimento.setStoredProcName(QStringLiteral("APAGA"));
        procedimento.setParam(QStringLiteral("X"), 2);
        procedimento.execProc();
        EXPECT_EQ(t.pendingWrites().size(), 2) << qPrintable(t.pendingWrites().join(u'|'));
    };
    {
        // Leaving the block destroys the transaction with both deletes pending, which must undo
        // them.
        fb::Transaction t(&db);
        escreve(t);
    }
    EXPECT_EQ(pessoas(), 4) << "destroyed";
    {
        fb::Transaction t(&db);
        escreve(t);
        // Here the connection goes first while the transaction object still exists; it must end as
        // inactive, with its work undone.
        db.disconnect();
        EXPECT_FALSE(t.active());
        db.connect();
    }
    EXPECT_EQ(pessoas(), 4) << "its connection closed";
    fb::WholeOperation operacao(&db);
    fb::Transaction &t = operacao.transaction();
    escreve(t);
    // A retaining commit stores the work too, so the pending list empties although the transaction
    // stays open. The two deletes then leave 4 - 2 = 2 people.
    operacao.commitRetaining();
    EXPECT_FALSE(t.hasPendingWrites());
    operacao.commit();
    EXPECT_EQ(pessoas(), 2) << "committed";
}

// Two transactions update the same row. With nowait the second gets an error at once; if it
// waited, the test would hang, since the same thread holds the first lock.
TEST_F(FbTest, NowaitTransactionsConflictWithAServerMessage)
{
    const QStringList params{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    fb::Transaction a(&db, params);
    fb::Transaction b(&db, params);
    fb::Statement ua(&db, &a);
    fb::Statement ub(&db, &b);
    for (fb::Statement *s : {&ua, &ub}) {
        s->setSql(QStringLiteral("update PESSOA set NOME = :N where ID = 1"));
        s->setParam(QStringLiteral("N"), QStringLiteral("x"));
    }
    // Left uncommitted on purpose, so that its lock on row 1 is still held when ub runs.
    ua.execute();
    try {
        ub.execute();
        FAIL() << "no lock conflict";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.sqlCode(), -913);
        EXPECT_TRUE(e.text().contains(QStringLiteral("deadlock")) || e.text().contains(QStringLiteral("conflict")))
            << e.text().toStdString();
    }
}

// Gives an empty array both for an empty file and for one that cannot be opened.
QByteArray LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncating matters because the cases of QuickCheckOfADatabaseFile reuse one path: a shorter
// content would otherwise keep the tail of the one before. The file is closed, and so written out,
// when the function returns.
void GravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The quick check of a file before it is attached: a whole database passes
// (also with bytes flipped inside a data page: it is no validation); a file
// cut short, a text file or no file at all is told apart.
// A text prepared again on the same connection is not compiled again, while
// a change of metadata is neither kept from running by the statements the
// connection holds nor answered with what was compiled before it.
TEST_F(FbTest, ATextPreparedAgainIsReusedUntilTheMetadataChanges)
{
    const QString texto = QStringLiteral("select NOME from PESSOA where ID = :ID");
    // Uses a new transaction and a new statement each time, so a compiled text can be reused only
    // if the connection keeps it.
    const auto nome = [&](int id) {
        fb::Transaction t(&db);
        fb::Statement q(&db, &t);
        q.setSql(texto);
        q.setParam(QStringLiteral("ID"), id);
        q.open();
        return q.field(0).asString();
    };
    EXPECT_EQ(nome(1), QStringLiteral("Ana"));
    // Reset after the first run, which had to compile; the two runs that follow must add nothing.
    fb::Diagnostics::resetCounters();
    EXPECT_EQ(nome(2), QStringLiteral("Bruno"));
    EXPECT_EQ(nome(4), QStringLiteral("Célia"));
    EXPECT_EQ(fb::Diagnostics::prepareCount(), 0u);
    {
        // Two statements of one text at once each have their own.
        fb::Transaction t(&db);
        // The kept statement can serve only one of the two while both cursors are open, so the
        // other is compiled: one prepare in all. Sharing it would mix up their rows.
        fb::Statement a(&db, &t), b(&db, &t);
        a.setSql(texto);
        b.setSql(texto);
        a.setParam(QStringLiteral("ID"), 1);
        b.setParam(QStringLiteral("ID"), 2);
        a.open();
        b.open();
        EXPECT_EQ(a.field(0).asString(), QStringLiteral("Ana"));
        EXPECT_EQ(b.field(0).asString(), QStringLiteral("Bruno"));
        EXPECT_EQ(fb::Diagnostics::prepareCount(), 1u);
    }

    // A procedure run, then changed by a statement and by a text run at once:
    // each change takes effect, parameters included.
    fb::WholeOperation::executeImmediate(db, QStringLiteral("create procedure DOBRO (X integer) returns (R integer) as begin R = 2 * X; end"));
    EXPECT_EQ(Dobro(QStringLiteral("X")), 42);
    {
        fb::WholeOperation operacao(&db);
        fb::Transaction &t = operacao.transaction();
        fb::Statement muda(&db, &t);
        muda.setSql(QStringLiteral("alter procedure DOBRO (Y integer) returns (R integer) as begin R = 3 * Y; end"));
        muda.execute();
        // The new definition takes effect for others with the commit, so Dobro is called only
        // after it.
        operacao.commit();
    }
    // The result 3 * 21 = 63 shows the new body, and accepting Y shows that the parameter list was
    // read anew; what was kept from before knew only X.
    EXPECT_EQ(Dobro(QStringLiteral("Y")), 63);
    fb::WholeOperation::executeImmediate(db, QStringLiteral("alter procedure DOBRO (Z integer) returns (R integer) as begin R = 4 * Z; end"));
    EXPECT_EQ(Dobro(QStringLiteral("Z")), 84);

    // A new connection compiles again.
    db.disconnect();
    db.connect();
    // Counts only the next run. Its text was compiled earlier, but on the connection that was
    // closed, so one prepare is expected.
    fb::Diagnostics::resetCounters();
    EXPECT_EQ(nome(3), QStringLiteral("ana maria"));
    EXPECT_EQ(fb::Diagnostics::prepareCount(), 1u);
}

// Another connection to the same file changes a procedure's parameters and
// a table's columns: this connection's statements kept for their text are
// prepared again, so that the call finds its new parameter and the whole
// table is read.
TEST_F(FbTest, AnotherConnectionsChangeOfMetadataIsPreparedAgain)
{
    fb::WholeOperation::executeImmediate(db, QStringLiteral("create procedure DOBRO (X integer) returns (R integer) as begin R = 2 * X; end"));
    // A second connection to the same file, whose changes do not pass through the statements that
    // db keeps.
    fb::Database outra(db.databaseName());
    outra.connect();
    // Lists every column as name=value. The columns of `select *` are settled when the text is
    // prepared, so one kept from before the change would leave out the new column.
    const auto colunas = [&] {
        fb::Transaction t(&db);
        fb::Statement q(&db, &t);
        q.setSql(QStringLiteral("select * from PESSOA where ID = 1"));
        q.open();
        QStringList nomes;
        for (int i = 0; i < q.fieldCount(); ++i)
            nomes << q.fieldName(i) + u'=' + q.field(i).asString();
        return nomes.join(u' ');
    };
    // Each kept by this connection, once run.
    EXPECT_EQ(Dobro(QStringLiteral("X")), 42);
    EXPECT_EQ(colunas(), QStringLiteral("ID=1 NOME=Ana UF=SP VALOR=10.50 NASC=1980-01-01"));
    EXPECT_EQ(Dobro(QStringLiteral("X")), 42);

    fb::WholeOperation::executeImmediate(outra, QStringLiteral("alter procedure DOBRO (Y integer) returns (R integer) as begin R = 3 * Y; end"));
    fb::WholeOperation::executeImmediate(outra, QStringLiteral("alter table PESSOA add EXTRA integer default 7"));
    {
        fb::WholeOperation operacao(&outra);
        fb::Transaction &t = operacao.transaction();
        fb::Statement u(&outra, &t);
        // Sets the value outright, so the EXTRA=7 expected below does not hang on how rows that
        // already existed show a new column's default.
        u.setSql(QStringLiteral("update PESSOA set EXTRA = 7"));
        u.execute();
        operacao.commit();
    }
    EXPECT_EQ(Dobro(QStringLiteral("Y")), 63);
    EXPECT_EQ(colunas(), QStringLiteral("ID=1 NOME=Ana UF=SP VALOR=10.50 NASC=1980-01-01 EXTRA=7"));

    // And again, the other way round, while this connection holds its statements open.
    fb::WholeOperation operacao(&db);
    fb::Transaction &t = operacao.transaction();
    fb::StoredProc p(&db, &t);
    p.setStoredProcName(QStringLiteral("DOBRO"));
    p.setParam(QStringLiteral("Y"), 1);
    p.execProc();
    EXPECT_EQ(p.param(QStringLiteral("R")).asInt(), 3);
    // Ends the transaction that ran the procedure, while p itself stays alive and prepared during
    // the change made by the other connection.
    operacao.commit();
    fb::WholeOperation::executeImmediate(outra, QStringLiteral("alter procedure DOBRO (Z integer) returns (R integer) as begin R = 4 * Z; end"));
    EXPECT_EQ(Dobro(QStringLiteral("Z")), 84);
}

// checkFile has to tell a whole file, a cut one, a file of another kind and a missing one apart
// without attaching.
TEST_F(FbTest, QuickCheckOfADatabaseFile)
{
    const QString arquivo = db.databaseName();
    // The file is read as plain bytes below, so the connection is closed first to have its pages
    // written out.
    db.disconnect();
    const QByteArray inteiro = LeArquivo(arquivo);
    const int pagina = 4096;
    ASSERT_EQ(inteiro.size() % pagina, 0);
    QByteArray virado = inteiro;
    // Inverts four bytes, 100 to 103, in the first data page only. The size and the other pages
    // stay as they were, so the check should still answer Ok.
    for (int p = 0; p < inteiro.size() / pagina; ++p)
        if (inteiro.at(p * pagina) == 5) { // a data page
            for (int i = 100; i < 104; ++i)
                virado[p * pagina + i] = char(~virado.at(p * pagina + i));
            break;
        }
    using S = fb::Database::FileState;
    // The cut between pages rounds half the size down to whole pages: a file of 101 pages keeps
    // 50, so its size is still a multiple of the page. The text case is 20 bytes repeated 400
    // times, 8000 in all, longer than one page, so it has to be refused for its content and not
    // for being short.
    const struct {
        const char *nome;
        QByteArray bytes;
        S esperado;
    } casos[] = {
        {"inteiro", inteiro, S::Ok},
        {"virado", virado, S::Ok},
        {"cortado no meio de uma pagina", inteiro.left(inteiro.size() - 100), S::Truncated},
        {"cortado entre paginas", inteiro.left(inteiro.size() / 2 / pagina * pagina), S::Truncated},
        {"so o cabecalho", inteiro.left(pagina), S::Truncated},
        {"texto", QByteArray("ZORV|2014|2013|N||\r\n").repeated(400), S::NotDatabase},
        {"vazio", QByteArray(), S::NotDatabase},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = dir.filePath(QStringLiteral("caso.fdb"));
        GravaArquivo(caminho, c.bytes);
        QString detalhe;
        EXPECT_EQ(fb::Database::checkFile(caminho, &detalhe), c.esperado) << detalhe.toStdString();
        // The detail is filled in for every state but Ok, so callers have something to show
        // whenever a file is refused.
        EXPECT_EQ(detalhe.isEmpty(), c.esperado == S::Ok);
    }
    // The detail argument may be left out. A file that is not there has its own answer, distinct
    // from the empty file above, which is NotDatabase.
    EXPECT_EQ(fb::Database::checkFile(dir.filePath(QStringLiteral("nenhum.fdb"))), S::Missing);
    // The whole file still attaches.
    db.connect();
}

} // namespace
