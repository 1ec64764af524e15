// The suite's table over a database made in a temporary folder: its indexes,
// the index that serves a field, the search by typed text and the narrowing
// search, lookup fields, the compiled filter against the same filter run as
// SQL and as the dataset's filter text, the record filter stopped by Escape,
// query lines, and the mask check before post.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "controlsuite/Uxtable.h"
#include "platform/dataset/Field.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbTransaction.h"

namespace {

// Builds a new database for each test, because googletest makes a new fixture object every time.
// Rows that one test adds or changes therefore never reach another.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a database.
        ASSERT_TRUE(dir.isValid());
        db.setDatabaseName(dir.filePath(QStringLiteral("tabela.fdb")));
        db.createDatabase(4096, QStringLiteral("WIN1252"), false);
        // The primary key brings an index of its own, so this table ends up with three: the key
        // and the two created next.
        fb::WholeOperation::executeImmediate(db, "create table CIDADE (ID integer not null primary key, NOME varchar(30), UF char(2))");
        fb::WholeOperation::executeImmediate(db, "create index IX_CIDADE_NOME on CIDADE (NOME)");
        fb::WholeOperation::executeImmediate(db, "create index IX_CIDADE_UF_NOME on CIDADE (UF, NOME)");
        fb::WholeOperation::executeImmediate(db, "create table PESSOA (ID integer not null primary key, NOME varchar(30), COD_CIDADE integer)");
        // The orders differ on purpose: by ID the first city is Santos, by name it is Belo
        // Horizonte, and by UF it is the one in MG. The first record thus tells which order is in
        // force.
        const char *cities[][3] = {{"1", "Santos", "SP"},       {"2", "Rio de Janeiro", "RJ"}, {"3", "Campinas", "SP"},
                                   {"4", "Niteroi", "RJ"},      {"5", "Sorocaba", "SP"},       {"6", "Belo Horizonte", "MG"}};
        for (const auto &c : cities)
            fb::WholeOperation::executeImmediate(db, QString("insert into CIDADE values (%1, '%2', '%3')").arg(c[0], c[1], c[2]));
        fb::WholeOperation::executeImmediate(db, "insert into PESSOA values (1, 'Ana', 3)");
        fb::WholeOperation::executeImmediate(db, "insert into PESSOA values (2, 'Bruno', 2)");
        // No city has the ID 99, which gives the lookup test a link that leads nowhere.
        fb::WholeOperation::executeImmediate(db, "insert into PESSOA values (3, 'Carla', 99)");
    }

    // Collects one field over the records the dataset currently shows, in its current order. It
    // moves the cursor and leaves it at the end, so a caller that needs a position must set it
    // again.
    QStringList names(TDataSet &ds, const char *field = "NOME")
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(field)->AsString();
        return out;
    }

    testsupport::TempProgramDir home;
    QTemporaryDir dir;
    // Declared after the folder and so destroyed before it: the database object is gone by the
    // time the folder with its file is removed.
    fb::Database db;
};

TEST_F(TableTest, IndexesComeFromTheDatabaseAndServeTheirFields)
{
    // Declared before the table, so that the transaction outlives the dataset that reads through
    // it.
    fb::Transaction t(&db);
    TuxTable table(&db, &t);
    table.SetTableName("cidade"); // found without regard to case
    table.Open();
    QStringList indexes;
    for (const TIndexDef &d : table.IndexDefs())
        indexes << d.Name + ":" + d.Fields + ((d.Options & ixPrimary) ? ":pk" : "");
    EXPECT_EQ(indexes.size(), 3);
    EXPECT_TRUE(indexes.contains("IX_CIDADE_NOME:NOME"));
    EXPECT_TRUE(indexes.contains("IX_CIDADE_UF_NOME:UF;NOME"));
    // Opening chooses no index; one is in use only after SetIndexForField.
    EXPECT_TRUE(uxIsIndexedTable(&table) == false);

    // A field is served when it leads an index, so UF gets the index on UF and NOME. ID is served
    // by the primary key, whose index name is left unchecked. An unknown or empty field name is
    // refused.
    struct Case {
        const char *field;
        bool served;
        const char *index;
        const char *first; // the first name in the index's order
    } cases[] = {
        {"nome", true, "IX_CIDADE_NOME", "Belo Horizonte"},
        {"UF", true, "IX_CIDADE_UF_NOME", "Belo Horizonte"}, // MG first
        {"NOME", true, "IX_CIDADE_NOME", "Belo Horizonte"},
        {"ID", true, nullptr, "Santos"},
        {"SIGLA", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(table.SetIndexForField(c.field), c.served);
        if (c.index) {
            EXPECT_EQ(table.IndexName(), c.index);
        }
        if (c.first) {
            table.First();
            EXPECT_EQ(table.FieldByName("NOME")->AsString(), c.first);
        }
    }
    table.SetIndexForField("UF");
    EXPECT_TRUE(uxIsIndexedTable(&table));
    // The index orders by UF first, so equal states come out side by side.
    EXPECT_EQ(names(table, "UF"), QStringList({"MG", "RJ", "RJ", "SP", "SP", "SP"}));
}

TEST_F(TableTest, SeekAndNarrowingSearchByTypedText)
{
    fb::Transaction t(&db);
    TuxTable table(&db, &t);
    table.SetTableName("CIDADE");
    table.Open();
    ASSERT_TRUE(table.SetIndexForField("NOME"));
    struct Case {
        const char *text;
        bool found;
        const char *at;
    } seeks[] = {{"So", true, "Sorocaba"}, {"Rio", true, "Rio de Janeiro"}, {"Xa", false, nullptr}, {"", false, "Belo Horizonte"}}; // an empty text matches an empty field only
    for (const auto &c : seeks) {
        SCOPED_TRACE(c.text);
        // The text only has to begin the key: "So" reaches Sorocaba and passes over Santos. For
        // the empty text the answer is false, yet the table stands on the first record of the
        // index.
        EXPECT_EQ(table.SeekByText(c.text, 0), c.found);
        if (c.at) {
            EXPECT_EQ(table.FieldByName("NOME")->AsString(), c.at);
        }
    }
    // Text that does not suit an integer key does nothing.
    ASSERT_TRUE(table.SetIndexForField("ID"));
    // Moves to a known record first, so that the refused text can be seen to leave the position
    // alone.
    table.Locate("ID", 4, 0);
    EXPECT_FALSE(table.SeekByText("abc", 0));
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 4);
    EXPECT_TRUE(table.SeekByText("2", 0));
    EXPECT_EQ(table.FieldByName("NOME")->AsString(), "Rio de Janeiro");

    // Narrowing: only the matching records, through a range of the query.
    table.SetNarrowSearch(true);
    ASSERT_TRUE(table.SetIndexForField("NOME"));
    EXPECT_TRUE(table.SeekByText("S", 0));
    EXPECT_TRUE(table.HasRange());
    // Only two names begin with S, and the range holds just those.
    EXPECT_EQ(names(table), QStringList({"Santos", "Sorocaba"}));
    EXPECT_EQ(table.IndexName(), "IX_CIDADE_NOME");
    // An empty text takes the range away and shows the six cities again, though the answer is
    // false.
    EXPECT_FALSE(table.SeekByText("", 0));
    EXPECT_FALSE(table.HasRange());
    EXPECT_EQ(table.RecordCount(), 6);
    // Key search on the index: the record of the values.
    table.SetNarrowSearch(false);
    ASSERT_TRUE(table.SetIndexForField("UF"));
    // Values are given in the order of the index fields, UF and then NOME. Both must fit: Recife
    // is no city in RJ here, so the second search fails.
    EXPECT_TRUE(table.FindLookupKey({"RJ", "Niteroi"}, 1));
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 4);
    EXPECT_FALSE(table.FindLookupKey({"RJ", "Recife"}, 1));
    EXPECT_FALSE(table.FindLookupKey({"RJ", "Niteroi", 1}, 2)); // more values than the index has fields
    EXPECT_EQ(home.messages.lastText(), "Table CIDADE: FindKey has too many lookup values for index IX_CIDADE_UF_NOME");
}

TEST_F(TableTest, LookupFieldsOpenTheirOwnTables)
{
    fb::Transaction t(&db);
    TuxTable people(&db, &t);
    people.SetTableName("PESSOA");
    people.AddCalculatedField("CIDADE_NOME", ftString, 30);
    // The entry names the field to fill, the table to look in and the field to show; the parts
    // left empty are the database and the index. The link set next pairs COD_CIDADE of this table
    // with ID of the other.
    people.SetLookupFields({"CIDADE_NOME;;CIDADE;NOME;"});
    people.SetLookupLinks({"COD_CIDADE;ID"});
    people.Open();
    // Ana's code 3 gives Campinas, Bruno's 2 gives Rio de Janeiro, and Carla's 99 has no match and
    // gives an empty text.
    EXPECT_EQ(names(people, "CIDADE_NOME"), QStringList({"Campinas", "Rio de Janeiro", ""}));

    // A link field the table lacks hides the lookup field instead of failing.
    TuxTable other(&db, &t);
    other.SetTableName("PESSOA");
    other.AddCalculatedField("CIDADE_NOME", ftString, 30);
    other.SetLookupFields({"CIDADE_NOME;;CIDADE;NOME;"});
    // PESSOA has no field called CIDADE, so this link cannot be made.
    other.SetLookupLinks({"CIDADE;ID"});
    other.Open();
    EXPECT_FALSE(other.FieldByName("CIDADE_NOME")->Visible());
    EXPECT_EQ(names(other, "CIDADE_NOME"), QStringList({"", "", ""}));
}

TEST_F(TableTest, CompiledFilterAgreesWithSqlAndTheDatasetFilter)
{
    fb::Transaction t(&db);
    // Several lines are joined with "and": the first case keeps Campinas and Sorocaba, as Santos
    // has ID 1. The suite's own filter quotes texts with double quotes, the other two with single
    // quotes.
    struct Case {
        QStringList lines;
        const char *where;      // the same filter in SQL
        const char *filterText; // and in the dataset's filter text
    } cases[] = {
        {{"UF = \"SP\"", "ID > 1"}, "UF = 'SP' and ID > 1", "UF = 'SP' and ID > 1"},
        {{"UF <> \"SP\" OR ID = 1"}, "UF <> 'SP' or ID = 1", "UF <> 'SP' or ID = 1"},
        {{"NOME >= \"R\" AND NOME < \"T\""}, "NOME >= 'R' and NOME < 'T'", "NOME >= 'R' and NOME < 'T'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        TuxTable table(&db, &t);
        table.SetTableName("CIDADE");
        table.SetuxFilter(c.lines);
        table.Open();
        const QStringList ours = names(table);
        EXPECT_FALSE(table.IsSequenced());

        TuxTable query(&db, &t);
        // The lists are compared in order, so the SQL must sort by ID to match the table.
        query.SetQuery({"select * from CIDADE", QString("where %1").arg(c.where), "order by ID"});
        query.Open();
        EXPECT_TRUE(uxIsTableInQueryMode(&query));
        EXPECT_EQ(ours, names(query)) << ours.join(",").toStdString() << " / " << names(query).join(",").toStdString();

        TFbQueryDataSet plain(&db, &t);
        plain.SetSQL("select * from CIDADE order by ID");
        plain.Open();
        plain.SetFilter(c.filterText);
        plain.SetFiltered(true);
        EXPECT_EQ(ours, names(plain));
        // Without this, three filters that all returned nothing would count as agreeing.
        EXPECT_FALSE(ours.isEmpty());
    }
    // A filter that names no field of the table: the warnings, all records.
    TuxTable table(&db, &t);
    table.SetTableName("CIDADE");
    table.Open();
    // Drops earlier messages so that only those of the refused filter are compared.
    home.messages.clear();
    table.SetuxFilter({"SIGLA = \"SP\""});
    QStringList shown;
    for (const auto &m : home.messages.shown)
        shown << m.text;
    EXPECT_EQ(shown, QStringList({"SIGLA\rField not found in Table. ", "Fail to set filter"}));
    EXPECT_EQ(table.RecordCount(), 6);
}

TEST_F(TableTest, EscapeStopsTheRecordFilter)
{
    // Adds 300 rows, IDs 100 to 399, to the six cities, before the transaction that reads them
    // begins.
    fb::WholeOperation::executeImmediate(db, "execute block as declare i integer = 100; begin while (i < 400) do begin "
                        "insert into CIDADE values (:i, 'Cidade ' || :i, 'XX'); i = i + 1; end end");
    fb::Transaction t(&db);
    TuxTable table(&db, &t);
    table.SetTableName("CIDADE");
    int calls = 0, asked = 0, stopped = 0;
    // Accepting nothing makes the filter go on from record to record, since no match ends the
    // search early.
    table.SetOnFilter([&](TDataSet &, bool &accept) {
        ++calls;
        accept = false;
    });
    table.SetEscapeKeyState([&] { return ++asked == 2; }); // Escape is down at the second look
    table.OnFilterEscape = [&](TDataSet &) { ++stopped; };
    // The options are bit numbers, so each has to be shifted into place before they are combined.
    table.SetOnFilterOptions((1u << ofoEnabled) | (1u << ofoCancelOnEscape));
    table.Open();
    EXPECT_EQ(stopped, 1);
    // The key is looked at after 100 and after 200 records, and the second look stops the filter.
    EXPECT_EQ(calls, 200); // looked at every 100th record; stopped within 100 of the key
    EXPECT_EQ(asked, 2);
    // Stopping clears the enabled option itself, so the filter stays off until it is set again.
    EXPECT_FALSE(table.OnFilterOptions() & (1u << ofoEnabled));
    EXPECT_EQ(table.RecordCount(), 306); // every record shows again
    EXPECT_FALSE(table.IsSequenced());

    // Switched on again it filters; switched off every record shows.
    table.SetOnFilter([](TDataSet &ds, bool &accept) { accept = ds.FieldByName("UF")->AsString() == "RJ"; });
    table.SetOnFilterOptions(1u << ofoEnabled);
    // The added rows have UF XX, so only Rio de Janeiro and Niteroi pass.
    EXPECT_EQ(table.RecordCount(), 2);
    table.SetOnFilterOptions(0);
    EXPECT_EQ(table.RecordCount(), 306);
}

TEST_F(TableTest, QueryLinesAndTheirLimits)
{
    fb::Transaction t(&db);
    TuxTable table(&db, &t);
    table.SetTableName("CIDADE");
    table.SetQuery({"select NOME from CIDADE", "where UF = 'RJ'", "order by NOME"});
    // Setting query lines clears the table name: a table works from one or the other.
    EXPECT_TRUE(table.TableName().isEmpty());
    table.Open();
    EXPECT_EQ(names(table), QStringList({"Niteroi", "Rio de Janeiro"}));
    EXPECT_FALSE(table.SetIndexForField("NOME")); // no index in query mode
    table.Close();

    table.SetQuery({"Query", "CIDADE.DB | NOME |", "| Check |"});
    // The inner catch checks the text and throws again, so that the outer check can still see the
    // type.
    EXPECT_THROW(
        {
            try {
                table.Open();
            } catch (const EDatabaseError &e) {
                EXPECT_EQ(e.Message(), "Query-by-example queries are not supported; write the query in SQL");
                throw;
            }
        },
        EDatabaseError);
    QStringList longQuery{"select NOME from CIDADE where NOME in ("};
    // Each line has 12 characters, which makes about 84,000 in total. The final 'x' follows the
    // last comma and closes the list, so the statement is refused for its size and not for its
    // form.
    for (int i = 0; i < 7000; ++i)
        longQuery << QString("'nome %1',").arg(i, 4, 10, QChar('0'));
    longQuery << "'x')";
    table.SetQuery(longQuery);
    EXPECT_THROW(table.Open(), EDatabaseError);
    // A failed open must leave the table closed.
    EXPECT_FALSE(table.Active());
}

TEST_F(TableTest, PostsThroughThePrimaryKeyAfterTheMaskCheck)
{
    fb::Transaction t(&db);
    TuxTable table(&db, &t);
    table.SetTableName("CIDADE");
    table.SetPictureMasks({"UF\t&&\tT\tF"});
    table.Open();
    table.Locate("ID", 4, 0);
    table.Edit();
    table.FieldByName("UF")->SetAsString("1");
    // The digit does not fit the mask, so the post is refused. The table stays in edit state, and
    // the next lines correct the fields without a second Edit.
    EXPECT_THROW(table.Post(), EDatabaseError);
    table.FieldByName("UF")->SetAsString("PR");
    table.FieldByName("NOME")->SetAsString("Curitiba");
    table.Post();
    // Reads the row again through a separate dataset. It shares the transaction, so it sees the
    // posted change without a commit.
    TFbQueryDataSet check(&db, &t);
    check.SetSQL("select NOME, UF from CIDADE where ID = 4");
    check.Open();
    EXPECT_EQ(check.FieldByName("NOME")->AsString(), "Curitiba");
    EXPECT_EQ(check.FieldByName("UF")->AsString(), "PR");
}

} // namespace
