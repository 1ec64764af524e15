// The Firebird layer's connection life cycle, scripts, stored procedures,
// services and injected faults, on databases made in a temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbScript.h"
#include "platform/fb/FbServices.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbStoredProc.h"
#include "platform/fb/FbTransaction.h"

using fb::Value;

namespace {

// Row 1 comes from here, and the fixture adds row 2. The split test reads the pieces by position:
// table, generator, insert, two procedures, then COMMIT WORK, so adding or moving a statement
// shifts its indexes. The generator's first value plus 100 gives key 101, clear of the fixed keys,
// and RESULTADO tells the branches apart: 1 for an insert, 2 for an update.
const char *const kSchema = R"sql(
/* A small schema with a selectable and an executable procedure. */
CREATE TABLE CONTA (
  CONTA_DK INTEGER NOT NULL PRIMARY KEY,
  NOME VARCHAR(30),        -- a name; the ';' here is not a terminator
  SALDO NUMERIC(15,2) DEFAULT 0
);
CREATE GENERATOR GEN_CONTA;
INSERT INTO CONTA (CONTA_DK, NOME, SALDO) VALUES (1, 'Conta; com ''aspas''', 10.50);

SET TERM ^ ;
CREATE PROCEDURE INCLUI_ATU_CONTA (CONTA_DK INTEGER, NOME VARCHAR(30), SALDO NUMERIC(15,2))
RETURNS (CONTA_DK_OUT INTEGER, RESULTADO INTEGER)
AS
BEGIN
  RESULTADO = 0;
  IF (:CONTA_DK IS NULL) THEN
  BEGIN
    CONTA_DK_OUT = GEN_ID(GEN_CONTA, 1) + 100;
    INSERT INTO CONTA (CONTA_DK, NOME, SALDO) VALUES (:CONTA_DK_OUT, :NOME, :SALDO);
    RESULTADO = 1;
  END
  ELSE
  BEGIN
    UPDATE CONTA SET NOME = :NOME, SALDO = :SALDO WHERE CONTA_DK = :CONTA_DK;
    CONTA_DK_OUT = :CONTA_DK;
    RESULTADO = 2;
  END
END ^

CREATE PROCEDURE BUSCA_CONTA (NOME_IN VARCHAR(30))
RETURNS (CONTA_DK INTEGER, NOME VARCHAR(30), SALDO NUMERIC(15,2))
AS
BEGIN
  FOR SELECT CONTA_DK, NOME, SALDO FROM CONTA
      WHERE NOME STARTING WITH :NOME_IN ORDER BY CONTA_DK
      INTO :CONTA_DK, :NOME, :SALDO
  DO SUSPEND;
END ^
SET TERM ; ^
COMMIT WORK;
)sql";

// Each test starts with its own folder holding A.FDB and B.FDB, alike except for NOME in row 2,
// which is the database's own letter. Reading that row therefore tells which file a statement
// really reached.
class FbAdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        // Faults are armed through static calls and outlive the test that set them. One left over
        // would fire inside the make calls below, so they are cleared first.
        fb::Diagnostics::clearFaults();
        make(path(QStringLiteral("A.FDB")), QStringLiteral("A"));
        make(path(QStringLiteral("B.FDB")), QStringLiteral("B"));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A database with the schema and one marker row naming it.
    void make(const QString &file, const QString &marker)
    {
        fb::Database d(file);
        d.createDatabase(8192, QStringLiteral("WIN1252"), false);
        // The operation supplies the transaction the script runs in. Both are declared after the
        // database, so they are destroyed before it.
        fb::WholeOperation operacao(&d);
        fb::Script s(operacao);
        s.setScript(QString::fromUtf8(kSchema));
        s.execute();
        EXPECT_FALSE(operacao.transaction().active()) << "COMMIT WORK ended the transaction";
        // The script has already committed, so this insert goes straight through the database
        // rather than the ended operation. CONTA then holds exactly two rows, a count later tests
        // rely on.
        fb::WholeOperation::executeImmediate(d, QStringLiteral("insert into CONTA (CONTA_DK, NOME) values (2, '%1')").arg(marker));
    }

    // QTemporaryDir deletes the folder with its contents when the fixture is destroyed, so the
    // databases, backups and restored copies made by a test need no cleanup of their own.
    QTemporaryDir dir;
};

TEST(FbScriptSplit, TerminatorsCommentsAndQuotes)
{
    const QStringList parts = fb::Script::split(QString::fromUtf8(kSchema));
    // The two SET TERM lines direct the splitter and are not returned as statements, which leaves
    // six. The check is fatal because the lines below index into the list.
    ASSERT_EQ(parts.size(), 6);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("CREATE TABLE CONTA")));
    EXPECT_FALSE(parts[0].contains(QStringLiteral("a name"))); // comment gone
    // A ';' inside a quoted literal does not split, and the doubled quotes come back as written.
    EXPECT_TRUE(parts[2].contains(QStringLiteral("'Conta; com ''aspas'''")));
    // The piece ends at END, so neither the '^' terminator nor the blank before it is part of the
    // statement.
    EXPECT_TRUE(parts[3].endsWith(QStringLiteral("END"))); // whole body, inner ';' kept
    EXPECT_TRUE(parts[3].contains(QStringLiteral("RESULTADO = 2;")));
    EXPECT_EQ(parts[5], QStringLiteral("COMMIT WORK"));
}

TEST_F(FbAdminTest, ScriptFailureNamesTheStatement)
{
    fb::Database d(path(QStringLiteral("A.FDB")));
    d.connect();
    fb::WholeOperation operacao(&d);
    fb::Transaction &t = operacao.transaction();
    fb::Script s(operacao);
    // A script can also be given as a list. The second entry names a table that does not exist, so
    // execution stops there with row 50 already inserted in the open transaction.
    s.setScript(QStringList{QStringLiteral("insert into CONTA (CONTA_DK) values (50);"),
                            QStringLiteral("insert into NADA values (1);"),
                            QStringLiteral("insert into CONTA (CONTA_DK) values (51);")});
    EXPECT_THROW(s.execute(), fb::Error);
    // The failed statement is reported without its terminator.
    EXPECT_EQ(s.failedStatement(), QStringLiteral("insert into NADA values (1)"));
    // The script does not undo what ran before the failure; this rollback removes row 50.
    t.rollback();

    // COMMIT RETAIN makes row 60 permanent but keeps the transaction going, so 61 belongs to work
    // still pending. COMMIT WORK, as in the schema, would have ended it.
    s.setScript(QStringLiteral("insert into CONTA (CONTA_DK) values (60); COMMIT RETAIN; insert into CONTA (CONTA_DK) values (61);"));
    s.execute();
    EXPECT_TRUE(t.active());
    t.rollback(); // 61 goes, 60 stays
    fb::Statement q(&d, &t);
    q.setSql(QStringLiteral("select list(CONTA_DK) from CONTA where CONTA_DK >= 50"));
    q.open();
    // One value settles both halves of the test: 50 was rolled back, 51 was not kept, 60 was
    // committed and 61 was undone.
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("60"));
}

TEST_F(FbAdminTest, DropDatabaseRemovesTheFile)
{
    const QString file = path(QStringLiteral("C.FDB"));
    make(file, QStringLiteral("C"));
    fb::Database d(file);
    d.connect();
    fb::Transaction t(&d);
    fb::Statement q(&d, &t);
    q.setSql(QStringLiteral("select * from CONTA"));
    // The cursor is left open on purpose, so the drop has to deal with a live statement and an
    // active transaction.
    q.open();
    d.dropDatabase();
    EXPECT_FALSE(d.connected());
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FbAdminTest, StoredProcedureObjectAndSelectableProcedure)
{
    fb::Database d(path(QStringLiteral("A.FDB")));
    d.connect();
    fb::WholeOperation operacao(&d, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    fb::Transaction &t = operacao.transaction();
    fb::StoredProc p(&d, &t);
    // The name is given in lower case and still finds the procedure; the parameter names come back
    // in upper case and in declared order.
    p.setStoredProcName(QStringLiteral("inclui_atu_conta"));
    p.prepare();
    EXPECT_EQ(p.inputNames(), (QStringList{QStringLiteral("CONTA_DK"), QStringLiteral("NOME"), QStringLiteral("SALDO")}));
    EXPECT_EQ(p.outputNames(), (QStringList{QStringLiteral("CONTA_DK_OUT"), QStringLiteral("RESULTADO")}));

    // A null key sends the procedure down its insert branch.
    p.setNull(QStringLiteral("CONTA_DK"));
    p.setParam(QStringLiteral("NOME"), QStringLiteral("Poupança"));
    p.setParam(QStringLiteral("SALDO"), Value::money(12345600));
    p.execProc();
    EXPECT_EQ(p.param(QStringLiteral("RESULTADO")).asInt(), 1);
    const int key = p.param(QStringLiteral("conta_dk_out")).asInt();
    // In a new database the generator yields 1, and 1 + 100 = 101.
    EXPECT_EQ(key, 101);
    // With a key set, the same procedure takes its update branch and renames row 101 instead of
    // adding another. SALDO keeps the value set before the first run.
    p.setParam(QStringLiteral("CONTA_DK"), key);
    p.setParam(QStringLiteral("NOME"), QStringLiteral("Poupança nova"));
    p.execProc(); // the same prepared statement, run again
    EXPECT_EQ(p.param(QStringLiteral("RESULTADO")).asInt(), 2);
    operacao.commit();

    fb::Dataset busca(&d, &t);
    busca.setSql(fb::StoredProc::selectSql(QStringLiteral("BUSCA_CONTA"), {QStringLiteral("NOME_IN")}));
    busca.setParam(QStringLiteral("NOME_IN"), QStringLiteral("Poup"));
    busca.open();
    // Rows 1 and 2 do not start with "Poup", so only row 101 matches, carrying the name from the
    // second run.
    ASSERT_EQ(busca.recordCount(), 1);
    EXPECT_EQ(busca.field(QStringLiteral("NOME")).asString(), QStringLiteral("Poupança nova"));
    EXPECT_EQ(busca.field(QStringLiteral("SALDO")).asMoney(), 12345600);

    fb::StoredProc missing(&d, &t);
    missing.setStoredProcName(QStringLiteral("NAO_EXISTE"));
    EXPECT_THROW(missing.execProc(), fb::Error);
}

TEST_F(FbAdminTest, RetargetEndsTransactionsAndStatementsPrepareAgain)
{
    fb::Database d(path(QStringLiteral("A.FDB")));
    d.connect();
    fb::WholeOperation operacao(&d, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    fb::Transaction &t = operacao.transaction();
    fb::Statement marker(&d, &t);
    marker.setSql(QStringLiteral("select NOME from CONTA where CONTA_DK = :K"));
    marker.setParam(QStringLiteral("K"), 2);
    fb::Statement ins(&d, &t);
    ins.setSql(QStringLiteral("insert into CONTA (CONTA_DK, NOME) values (:K, 'pendente')"));
    ins.setParam(QStringLiteral("K"), 7);
    fb::Dataset all(&d, &t);
    all.setSql(QStringLiteral("select CONTA_DK from CONTA order by CONTA_DK"));

    marker.open();
    EXPECT_EQ(marker.field(0).asString(), QStringLiteral("A"));
    ins.execute(); // uncommitted work: the move rolls it back, whatever the default action
    all.open();

    d.retarget(path(QStringLiteral("B.FDB")));
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(marker.prepared());
    EXPECT_FALSE(marker.cursorOpen());
    // Rows 1, 2 and the uncommitted 7, which the dataset saw because it shares the transaction
    // with the insert.
    EXPECT_EQ(all.recordCount(), 3); // the rows read before the move stay
    // The same object prepares again on the new connection, with its SQL and K = 2 kept, and
    // restarts the transaction.
    marker.open();
    EXPECT_EQ(marker.field(0).asString(), QStringLiteral("B"));

    d.retarget(path(QStringLiteral("A.FDB")));
    fb::Statement check(&d, &t);
    check.setSql(QStringLiteral("select count(*) from CONTA where CONTA_DK = 7"));
    check.open();
    // Back in A, row 7 is absent, so the move did not commit it.
    EXPECT_EQ(check.field(0).asInt(), 0);

    // A statement without a database of its own follows its transaction's.
    fb::Database other(path(QStringLiteral("B.FDB")));
    other.connect();
    fb::Transaction follow(&d);
    fb::Statement follower(nullptr, &follow);
    follower.setSql(QStringLiteral("select NOME from CONTA where CONTA_DK = 2"));
    follower.open();
    EXPECT_EQ(follower.field(0).asString(), QStringLiteral("A"));
    // Only the transaction is pointed elsewhere; the follower is not touched, yet its next open
    // reads B.
    follow.setDefaultDatabase(&other);
    follower.open();
    EXPECT_EQ(follower.field(0).asString(), QStringLiteral("B"));
    EXPECT_EQ(follower.database(), &other);

    // Renaming while connected is refused; a transaction its connection ends rolls back.
    EXPECT_THROW(d.setDatabaseName(path(QStringLiteral("B.FDB"))), fb::Error);
    ins.setParam(QStringLiteral("K"), 8);
    ins.execute();
    d.disconnect();
    d.connect();
    check.setSql(QStringLiteral("select count(*) from CONTA where CONTA_DK = 8"));
    check.open();
    EXPECT_EQ(check.field(0).asInt(), 0);
}

TEST_F(FbAdminTest, ClosingConnectionUnderLiveObjectsDoesNotCrash)
{
    // Held by pointer so the test can choose which object dies first while the others are still in
    // use.
    auto d = std::make_unique<fb::Database>(path(QStringLiteral("A.FDB")));
    d->connect();
    auto t = std::make_unique<fb::Transaction>(d.get());
    fb::Statement open(d.get(), t.get());
    open.setSql(QStringLiteral("select * from CONTA"));
    open.open();
    fb::Dataset ds(d.get(), t.get());
    ds.setSql(QStringLiteral("select * from CONTA order by CONTA_DK"));
    ds.open();
    fb::StoredProc proc(d.get(), t.get());
    proc.setStoredProcName(QStringLiteral("INCLUI_ATU_CONTA"));
    proc.prepare();

    d.reset(); // the connection goes first
    EXPECT_FALSE(open.prepared());
    EXPECT_EQ(open.database(), nullptr);
    EXPECT_FALSE(t->active());
    // The dataset's two rows were already fetched, so they outlive the connection, while anything
    // that needs the server throws.
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_THROW(open.open(), fb::Error);
    EXPECT_THROW(t->start(), fb::Error);
    EXPECT_THROW(proc.execProc(), fb::Error);

    // The other way round: the transaction goes first, the statement stays.
    fb::Database d2(path(QStringLiteral("B.FDB")));
    d2.connect();
    auto t2 = std::make_unique<fb::Transaction>(&d2);
    fb::Statement s2(&d2, t2.get());
    s2.setSql(QStringLiteral("select * from CONTA"));
    s2.open();
    // The statement lets go of the destroyed transaction, so its pointer reads null rather than
    // dangling.
    t2.reset();
    EXPECT_FALSE(s2.cursorOpen());
    EXPECT_EQ(s2.transaction(), nullptr);
    EXPECT_THROW(s2.open(), fb::Error);
}

TEST_F(FbAdminTest, InjectedFaultsAndStatementCounter)
{
    fb::Database d(path(QStringLiteral("A.FDB")));
    d.connect();
    fb::WholeOperation operacao(&d);
    fb::Transaction &t = operacao.transaction();
    fb::Statement ins(&d, &t);
    ins.setSql(QStringLiteral("insert into CONTA (CONTA_DK) values (:K)"));

    fb::Diagnostics::resetCounters();
    ins.setParam(QStringLiteral("K"), 10);
    ins.execute();
    ins.setParam(QStringLiteral("K"), 11);
    ins.execute();
    EXPECT_EQ(fb::Diagnostics::statementCount(), 2u);
    // Changing a parameter does not prepare again: two executions, one prepare.
    EXPECT_EQ(fb::Diagnostics::prepareCount(), 1u);

    fb::Diagnostics::failNextCommit(QStringLiteral("disco cheio"));
    try {
        operacao.commit();
        FAIL() << "commit did not fail";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("disco cheio"));
        EXPECT_EQ(e.sqlCode(), fb::Diagnostics::InjectedSqlCode);
    }
    EXPECT_TRUE(t.active()); // a failed commit leaves the work pending
    operacao.commit();               // the fault fires once

    fb::Diagnostics::failNextExecute();
    ins.setParam(QStringLiteral("K"), 12);
    EXPECT_THROW(ins.execute(), fb::Error);
    // The injected failure is not counted as an executed statement, so the count stays at 2.
    EXPECT_EQ(fb::Diagnostics::statementCount(), 2u);
    // The fault is spent, so this insert of 12 succeeds and gives the rollbacks below something to
    // undo. The first rollback throws and the second goes through.
    ins.execute();
    fb::Diagnostics::failNextRollback();
    EXPECT_THROW(t.rollback(), fb::Error);
    t.rollback();

    // A real server failure: duplicate key.
    ins.setParam(QStringLiteral("K"), 10);
    // Key 10 was committed above, so the server itself rejects it, with its own SQL code instead
    // of the injected one.
    try {
        ins.execute();
        FAIL() << "duplicate key accepted";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_TRUE(e.text().contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << e.text().toStdString();
    }
}

// A stop asked after the first line: no more lines reach the caller, the run
// answers false, and the engine is done with the files when it returns.
TEST_F(FbAdminTest, BackupAndRestoreStopBetweenLines)
{
    const QString source = path(QStringLiteral("A.FDB"));
    const QString backup = path(QStringLiteral("S.FBK"));
    int linhas = 0;
    const auto conta = [&](const QString &) { ++linhas; };
    // The stop condition reads the counter that the line callback raises, so it becomes true right
    // after the first line.
    const auto paraNaPrimeira = [&] { return linhas >= 1; };
    EXPECT_FALSE(fb::Services::backup(source, backup, conta, paraNaPrimeira));
    EXPECT_EQ(linhas, 1);
    // The stopped run leaves a partial file behind. Removing it clears the name for the full
    // backup that the restore needs.
    EXPECT_TRUE(QFile::remove(backup));
    EXPECT_TRUE(fb::Services::backup(source, backup, {}, [] { return false; }));
    // Without this reset the stop would be asked for before the restore delivered a line.
    linhas = 0;
    EXPECT_FALSE(fb::Services::restore(backup, path(QStringLiteral("S.FDB")), false, 0, conta, paraNaPrimeira));
    EXPECT_EQ(linhas, 1);
    EXPECT_TRUE(QFile::remove(path(QStringLiteral("S.FDB"))));
}

TEST_F(FbAdminTest, BackupRestoreRoundTripAndValidate)
{
    const QString source = path(QStringLiteral("A.FDB"));
    const QString backup = path(QStringLiteral("A.FBK"));
    const QString restored = path(QStringLiteral("R.FDB"));
    {
        // A connection open in this process does not stop the backup.
        fb::Database d(source);
        d.connect();
        QStringList lines;
        fb::Services::backup(source, backup, [&](const QString &l) { lines << l; });
        EXPECT_TRUE(QFile::exists(backup));
        EXPECT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("CONTA"))) << lines.join(QLatin1Char('\n')).toStdString();
    }
    QStringList restoreLines;
    fb::Services::restore(backup, restored, false, 8192, [&](const QString &l) { restoreLines << l; });
    EXPECT_FALSE(restoreLines.isEmpty());
    {
        fb::Database r(restored);
        r.connect();
        fb::Transaction t(&r);
        fb::Statement q(&r, &t);
        q.setSql(QStringLiteral("select NOME from CONTA where CONTA_DK = 2"));
        q.open();
        // The marker written by the fixture came through the backup and the restore.
        EXPECT_EQ(q.field(0).asString(), QStringLiteral("A"));
        fb::StoredProc p(&r, &t);
        p.setStoredProcName(QStringLiteral("INCLUI_ATU_CONTA"));
        p.setNull(QStringLiteral("CONTA_DK"));
        // Runs without an explicit prepare, and shows that the procedure still works in the
        // restored copy.
        p.execProc();
        EXPECT_EQ(p.param(QStringLiteral("RESULTADO")).asInt(), 1);
    }
    // Restoring over an existing file needs replace.
    EXPECT_THROW(fb::Services::restore(backup, restored, false), fb::Error);
    // The block above has closed its connection to the restored file by now, so the file can be
    // replaced.
    fb::Services::restore(backup, restored, true);

    fb::Services::validate(restored);
    fb::Services::mend(restored);
    EXPECT_THROW(fb::Services::backup(path(QStringLiteral("NADA.FDB")), backup), fb::Error);

    // Garbage is not a database.
    QFile junk(path(QStringLiteral("J.FDB")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(65536, 'x'));
    junk.close();
    EXPECT_THROW(fb::Services::validate(junk.fileName()), fb::Error);
    fb::Database j(junk.fileName());
    EXPECT_THROW(j.connect(), fb::Error);
    // A failed connect leaves the object disconnected.
    EXPECT_FALSE(j.connected());
}

} // namespace
