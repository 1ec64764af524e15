// The dataset over a database query, on a database made in a temporary folder:
// field kinds and values, moves, filter and locate over the fetched rows, and
// changes written back through the update statements.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/dataset/FbQueryDataSet.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbTransaction.h"

namespace {

// Each test gets a new folder and a new database, so the rows one test inserts, changes or deletes
// are not there for the next.
class FbQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.setDatabaseName(dir.filePath(QStringLiteral("consulta.fdb")));
        db.createDatabase(4096, QStringLiteral("WIN1252"), false);
        // Firebird lets a statement use a table only once its creation is committed, so the table
        // is made in a call of its own, ahead of the inserts.
        fb::WholeOperation::executeImmediate(db, QStringLiteral(
            "create table PESSOA (ID integer not null primary key, NOME varchar(40), VALOR numeric(15,2), "
            "NASC date, ATUALIZADO timestamp, OBS blob sub_type 1)"));
        // The first row has a value in every column. The second has a negative amount smaller than
        // one unit and nulls, the third has empty text beside a null, so that empty and null can
        // be told apart.
        fb::WholeOperation::executeImmediate(db, QStringLiteral(
            "insert into PESSOA values (1, 'Ana', 10.50, '1980-01-31', '2014-05-02 10:30:00', 'linha 1')"));
        fb::WholeOperation::executeImmediate(db, QStringLiteral("insert into PESSOA values (2, 'João Conceição', -0.01, null, null, null)"));
        fb::WholeOperation::executeImmediate(db, QStringLiteral("insert into PESSOA values (3, '', 999999.99, '2014-12-31', null, '')"));
    }

    // Members are destroyed in reverse order: the database object goes first, while the folder
    // that holds its file is still there.
    QTemporaryDir dir;
    fb::Database db;
};

TEST_F(FbQueryTest, FieldsAndValues)
{
    fb::WholeOperation operacao(&db);
    fb::Transaction &t = operacao.transaction();
    TFbQueryDataSet q(&db, &t);
    q.SetSQL(QStringLiteral("select * from PESSOA where ID >= :MINIMO order by ID"));
    // The name is given in lower case against :MINIMO in the statement, so this also checks that
    // parameters are matched whatever the case.
    q.SetParam(QStringLiteral("minimo"), 1);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    const struct {
        const char *name;
        TFieldType type;
    } kinds[] = {{"ID", ftInteger}, {"NOME", ftString}, {"VALOR", ftBCD}, {"NASC", ftDate}, {"ATUALIZADO", ftDateTime}, {"OBS", ftMemo}};
    for (const auto &k : kinds)
        EXPECT_EQ(q.FieldByName(QString::fromLatin1(k.name))->DataType(), k.type) << k.name;
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME"))->Size(), 40);
    // AsScaled gives the amount as a whole number of ten-thousandths: 10.50 is 105000, -0.01 is
    // -100, and 999999.99 is 9999999900, which no longer fits in 32 bits.
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR"))->AsScaled(), 105000);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NASC"))->Value().toDate(), QDate(1980, 1, 31));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ATUALIZADO"))->Value().toDateTime(), QDateTime(QDate(2014, 5, 2), QTime(10, 30)));
    EXPECT_EQ(q.FieldByName(QStringLiteral("OBS"))->AsString(), QStringLiteral("linha 1"));
    q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("João Conceição"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR"))->AsScaled(), -100);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("NASC"))->IsNull());
    q.Next();
    EXPECT_FALSE(q.FieldByName(QStringLiteral("NOME"))->IsNull()); // empty, not null
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR"))->AsScaled(), 9999999900);

    // The rows stay after the transaction ends; filter and locate work on them.
    operacao.commit();
    // Both options are needed, as the text differs from the stored name in case and is only its
    // beginning.
    EXPECT_TRUE(q.Locate(QStringLiteral("NOME"), QStringLiteral("joão"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    // Row 2 (-0.01) fails the condition, rows 1 and 3 pass it.
    q.SetFilter(QStringLiteral("VALOR > 0"));
    q.SetFiltered(true);
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_FALSE(q.CanModify()); // no update statements

    // Refresh runs the query again and keeps the record number.
    fb::WholeOperation::executeImmediate(db, QStringLiteral("insert into PESSOA (ID, NOME, VALOR) values (4, 'Davi', 1)"));
    // The filter comes off first: with it on, the second record would be ID 3, and the count after
    // the refresh would be 3 (IDs 1, 3 and 4).
    q.SetFiltered(false);
    q.SetRecNo(2);
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    EXPECT_THROW(q.Edit(), EDatabaseError);
}

TEST_F(FbQueryTest, ChangesGoThroughTheUpdateStatements)
{
    fb::WholeOperation operacao(&db);
    fb::Transaction &t = operacao.transaction();
    TFbQueryDataSet q(&db, &t);
    q.SetSQL(QStringLiteral("select ID, NOME, VALOR from PESSOA order by ID"));
    q.SetModifySQL(QStringLiteral("update PESSOA set NOME = :NOME, VALOR = :VALOR where ID = :OLD_ID"));
    q.SetInsertSQL(QStringLiteral("insert into PESSOA (ID, NOME, VALOR) values (:ID, :NOME, :VALOR)"));
    q.SetDeleteSQL(QStringLiteral("delete from PESSOA where ID = :OLD_ID"));
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Ana Lúcia"));
    q.FieldByName(QStringLiteral("VALOR"))->SetAsString(QStringLiteral("1234,56"));
    q.Post();
    // Values follow the order of the select list. The whole number 5000 is read as
    // ten-thousandths, so 0.5 is stored.
    q.AppendRecord({7, QStringLiteral("Novo"), qlonglong(5000)});
    // Delete takes the current row, so the dataset is moved to ID 2 first. A wrong row deleted
    // would show in the list compared at the end.
    q.Locate(QStringLiteral("ID"), 2, 0);
    q.Delete();
    operacao.commit();

    // Read through a second transaction and dataset after the commit, so that the rows come from
    // the database and not from those q holds.
    fb::Transaction t2(&db);
    TFbQueryDataSet check(&db, &t2);
    check.SetSQL(QStringLiteral("select ID, NOME, VALOR from PESSOA order by ID"));
    check.Open();
    std::vector<QString> rows;
    for (check.First(); !check.Eof(); check.Next())
        rows.push_back(check.FieldByName(QStringLiteral("ID"))->AsString() + u' ' + check.FieldByName(QStringLiteral("NOME"))->AsString()
                       + u' ' + check.FieldByName(QStringLiteral("VALOR"))->AsString());
    // ID 2 is gone, and ID 3 has two spaces in a row because its name is empty.
    EXPECT_EQ(rows, (std::vector<QString>{QStringLiteral("1 Ana Lúcia 1234,56"), QStringLiteral("3  999999,99"), QStringLiteral("7 Novo 0,5")}));
}

} // namespace
