/*
 * Exercises a client-side dataset through GoogleTest: navigation, editing states, events,
 * bookmarks, searching, filters, indexes, aggregates, text conversion, XML storage, data links,
 * and calculated and lookup fields. Many of the tests start from the same five-record fixture,
 * whose IDs 1 to 5 match the record positions, so an expected ID also tells where the cursor
 * stands. A helper walks the visible records and returns their IDs, which turns filter and index
 * results into plain lists to compare. That walk moves the cursor to the end, so tests reposition
 * before going on. Decimal amounts appear as integers scaled by 10000, and texts use the decimal
 * comma and day-first dates.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/os/Clock.h"

namespace {

// ID, NOME (30), TIPO (1), VALOR (money), DATA, OBS (memo)
std::unique_ptr<TClientDataSet> makePeople()
{
    // The rows are chosen to collide in useful ways: three names begin with "mar" in different
    // letter case, two rows share a date, two share TIPO F and two share J. Changing a row shifts
    // expected results in several tests at once.
    auto ds = std::make_unique<TClientDataSet>();
    // The last argument makes ID required, which the state test relies on when it posts a record
    // without one.
    ds->AddFieldDef(QStringLiteral("ID"), ftInteger, 0, true);
    ds->AddFieldDef(QStringLiteral("NOME"), ftString, 30);
    ds->AddFieldDef(QStringLiteral("TIPO"), ftString, 1);
    // VALOR keeps four decimals, so its scaled integer is the amount times 10000: 1005000 is
    // 100.50, 12345600 is 1234.56 and -2500 is -0.25.
    ds->AddFieldDef(QStringLiteral("VALOR"), ftBCD, 4);
    ds->AddFieldDef(QStringLiteral("DATA"), ftDate);
    ds->AddFieldDef(QStringLiteral("OBS"), ftMemo);
    ds->CreateDataSet();
    struct Row { int id; const char16_t *nome; const char16_t *tipo; qint64 valor; QDate data; };
    const Row rows[] = {
        {1, u"MARIA DA SILVA", u"F", 1005000, QDate(2014, 12, 31)},
        {2, u"João Conceição", u"F", 50000, QDate(2014, 1, 10)},
        {3, u"ACME LTDA", u"J", 12345600, QDate(2013, 6, 1)},
        {4, u"maria souza", u"A", 0, QDate()},
        {5, u"Marcos", u"J", -2500, QDate(2014, 12, 31)},
    };
    for (const Row &r : rows) {
        ds->Append();
        ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(r.id);
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QString::fromUtf16(r.nome));
        ds->FieldByName(QStringLiteral("TIPO"))->SetAsString(QString::fromUtf16(r.tipo));
        ds->FieldByName(QStringLiteral("VALOR"))->SetAsScaled(r.valor);
        // An invalid QDate means the field is not assigned at all, so DATA stays null in record 4.
        // The null searches, the null filter and Count(DATA) depend on it.
        if (r.data.isValid())
            ds->FieldByName(QStringLiteral("DATA"))->SetValue(r.data);
        ds->Post();
    }
    // Appending leaves the last record current. Going back to the first gives each test the same
    // start, with Bof true and ID 1 current.
    ds->First();
    return ds;
}

int currentId(TDataSet &ds) { return ds.FieldByName(QStringLiteral("ID"))->AsInteger(); }

// The loop ends with Eof true and the last visible record current. Next also leaves any record
// being edited, so call this from browse state and set the position again afterwards.
std::vector<int> ids(TDataSet &ds)
{
    std::vector<int> out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out.push_back(currentId(ds));
    return out;
}

} // namespace

TEST(DataSet, BofEofFollowTheNavigationRules)
{
    // With no records Bof and Eof are both true, MoveBy reports that it moved by 0, and RecNo is
    // -1 instead of a position.
    TClientDataSet empty;
    empty.AddFieldDef(QStringLiteral("A"), ftInteger);
    empty.CreateDataSet();
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.MoveBy(1), 0);
    EXPECT_EQ(empty.RecNo(), -1);

    auto ds = makePeople();
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    ds->Next();
    EXPECT_FALSE(ds->Bof());
    // RecNo counts from 1, so one step from the first record gives 2.
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Last();
    // Last sets Eof at once, although the last record is still current and readable. Next behaves
    // differently: a loop sees Eof only after trying to step past that record.
    EXPECT_TRUE(ds->Eof());
    EXPECT_FALSE(ds->Bof());
    EXPECT_EQ(ds->RecNo(), 5);
    ds->Next(); // already at the end: stays on the last record
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(currentId(*ds), 5);
    ds->Prior();
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(currentId(*ds), 4);
    // MoveBy returns the signed distance really covered. From record 4 only three steps back
    // exist, so -10 yields -3 and the failed fourth step sets Bof.
    EXPECT_EQ(ds->MoveBy(-10), -3);
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(currentId(*ds), 1);
    // Jumping to a position clears the Bof flag left by the previous move.
    ds->SetRecNo(3);
    EXPECT_EQ(currentId(*ds), 3);
    EXPECT_FALSE(ds->Bof() || ds->Eof());
    EXPECT_EQ(ds->RecordCount(), 5);
}

TEST(DataSet, StatesEditInsertAppendCancelDelete)
{
    auto ds = makePeople();
    // The field object belongs to the dataset, not to one record: this pointer stays usable below
    // while the cursor moves, and reads whichever record is current.
    TField *nome = ds->FieldByName(QStringLiteral("NOME"));
    EXPECT_THROW(nome->SetAsString(QStringLiteral("X")), EDatabaseError); // browse

    ds->SetRecNo(2);
    ds->Edit();
    EXPECT_EQ(ds->State(), dsEdit);
    nome->SetAsString(QStringLiteral("Alterado"));
    ds->Cancel();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(nome->AsString(), QStringLiteral("João Conceição"));

    ds->Insert(); // before the current record
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_TRUE(nome->IsNull());
    // The refused Post leaves the dataset in insert state with the new record intact, so the
    // missing ID can be filled in and the same record posted again.
    EXPECT_THROW(ds->Post(), EDatabaseError); // ID is required
    ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(currentId(*ds), 9);
    // The new record took position 2 and pushed the old record 2 down to 3, giving the order 1, 9,
    // 2, 3, 4, 5.
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ids(*ds), (std::vector<int>{1, 9, 2, 3, 4, 5}));

    // ids left the cursor on the last record, so it has to be put back on record 9 before the
    // delete.
    ds->SetRecNo(2);
    ds->Delete();
    // After a delete in the middle, the record that followed moves into the position and becomes
    // current.
    EXPECT_EQ(currentId(*ds), 2);
    ds->Last();
    ds->Delete(); // the last record: the new last one becomes current
    EXPECT_EQ(currentId(*ds), 4);
    // Five records, plus one inserted, minus two deleted.
    EXPECT_EQ(ds->RecordCount(), 4);

    // Read-only is checked on assignment and applies even in edit state. The flag stays set on
    // NOME, so the rest of the test writes to TIPO instead.
    nome->SetReadOnly(true);
    ds->Edit();
    EXPECT_THROW(nome->SetAsString(QStringLiteral("x")), EDatabaseError);
    ds->Cancel();

    // Leaving a modified record posts it; an unmodified one is cancelled.
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("A"));
    ds->Next();
    ds->First();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TIPO"))->AsString(), QStringLiteral("A"));
}

TEST(DataSet, EventsAroundPostScrollAndChange)
{
    auto ds = makePeople();
    QStringList log;
    ds->BeforePost = [&](TDataSet &) { log << QStringLiteral("BeforePost"); };
    ds->AfterPost = [&](TDataSet &) { log << QStringLiteral("AfterPost"); };
    ds->BeforeScroll = [&](TDataSet &) { log << QStringLiteral("BeforeScroll"); };
    // This handler runs once the cursor has moved, so it logs the ID of the record arrived at, not
    // the one left.
    ds->AfterScroll = [&](TDataSet &d) { log << QStringLiteral("AfterScroll %1").arg(currentId(d)); };
    ds->FieldByName(QStringLiteral("NOME"))->OnChange = [&](TField &f) { log << QStringLiteral("Change ") + f.AsString(); };
    ds->Edit();
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Z"));
    ds->Next(); // posts first
    // The change is reported at the assignment, before any posting. Next then completes the whole
    // post before BeforeScroll fires, so scroll handlers see a record that is already stored.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Change Z"), QStringLiteral("BeforePost"), QStringLiteral("AfterPost"),
                                QStringLiteral("BeforeScroll"), QStringLiteral("AfterScroll 2")}));

    // A failing before-post check keeps the record in edit state.
    ds->BeforePost = [](TDataSet &) { throw EDatabaseError(QStringLiteral("no")); };
    ds->Edit();
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Y"));
    EXPECT_THROW(ds->Post(), EDatabaseError);
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST(DataSet, ReadingRowsWithoutMoving)
{
    auto ds = makePeople();
    ds->SetRecNo(2);
    ds->Edit();
    // The change is deliberately left unposted, to show that reading other rows neither posts nor
    // loses it.
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Pendente"));
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet &) { ++scrolls; };
    QStringList names;
    // ReadRecord makes the fields show the given row only while the callback runs. Row 2 is the
    // one being edited, so it yields the pending "Pendente" and not the stored name.
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(ds->ReadRecord(r, [&] { names << ds->FieldByName(QStringLiteral("NOME"))->DisplayText(); }));
    EXPECT_EQ(names, (QStringList{QStringLiteral("MARIA DA SILVA"), QStringLiteral("Pendente"), QStringLiteral("ACME LTDA")}));
    // Position 9 lies past the five records, which gives false instead of an exception.
    EXPECT_FALSE(ds->ReadRecord(9, [] {}));
    // No scroll event fired, and afterwards the fields show the edited record again, still in edit
    // state.
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Pendente"));
}

TEST(DataSet, Bookmarks)
{
    auto ds = makePeople();
    ds->SetRecNo(3);
    const TBookmark b3 = ds->GetBookmark();
    ds->First();
    const TBookmark b1 = ds->GetBookmark();
    // The comparison follows record order: negative when the first bookmark stands earlier, zero
    // for the same record.
    EXPECT_LT(ds->CompareBookmarks(b1, b3), 0);
    EXPECT_EQ(ds->CompareBookmarks(b3, b3), 0);
    ds->GotoBookmark(b3);
    EXPECT_EQ(currentId(*ds), 3);
    ds->Delete();
    // A bookmark names a record, not a position. Record 4 now stands at position 3, yet b3 is
    // invalid and going to it throws instead of landing on the neighbour.
    EXPECT_FALSE(ds->BookmarkValid(b3));
    EXPECT_THROW(ds->GotoBookmark(b3), EDatabaseError);
    EXPECT_TRUE(ds->BookmarkValid(b1));
}

TEST(DataSet, LocateWithOptions)
{
    auto ds = makePeople();
    struct Case {
        // Several field names are joined by semicolons, and their letter case does not matter.
        QString fields;
        // One value for a single field, or a list in the order of the names. Text is converted to
        // the field's type, so "5,00" finds the scaled 50000, while an integer is taken as already
        // scaled. A null QVariant finds a null field, here record 4.
        QVariant values;
        // Without options the whole text must match exactly. loPartialKey accepts a match at the
        // start of the text, and combined with loCaseInsensitive "maria s" passes over "MARIA DA
        // SILVA" and finds "maria souza".
        TLocateOptions options;
        int expected; // 0 = not found
    } cases[] = {
        {QStringLiteral("NOME"), QStringLiteral("ACME LTDA"), 0, 3},
        {QStringLiteral("NOME"), QStringLiteral("acme ltda"), 0, 0},
        {QStringLiteral("NOME"), QStringLiteral("acme ltda"), loCaseInsensitive, 3},
        {QStringLiteral("NOME"), QStringLiteral("MARIA"), 0, 0},
        {QStringLiteral("NOME"), QStringLiteral("MARIA"), loPartialKey, 1},
        {QStringLiteral("NOME"), QStringLiteral("maria s"), loPartialKey | loCaseInsensitive, 4},
        {QStringLiteral("NOME"), QStringLiteral("joão conceição"), loCaseInsensitive, 2},
        {QStringLiteral("TIPO;DATA"), QVariantList{QStringLiteral("J"), QDate(2014, 12, 31)}, 0, 5},
        {QStringLiteral("tipo;data"), QVariantList{QStringLiteral("J"), QStringLiteral("31/12/2014")}, 0, 5},
        {QStringLiteral("VALOR"), QStringLiteral("5,00"), 0, 2},
        {QStringLiteral("VALOR"), qlonglong(12345600), 0, 3},
        {QStringLiteral("DATA"), QVariant(), 0, 4},
        {QStringLiteral("ID"), 42, 0, 0},
    };
    for (const Case &c : cases) {
        // Starting from record 4 shows two things: matches are found in earlier records too, and a
        // failed search leaves the cursor where it was.
        ds->SetRecNo(4);
        const bool found = ds->Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != 0) << c.fields.toStdString() << " " << c.values.toString().toStdString();
        EXPECT_EQ(currentId(*ds), c.expected ? c.expected : 4) << c.fields.toStdString();
    }
    // An unknown field name is an error and not a mere "not found".
    EXPECT_THROW(ds->Locate(QStringLiteral("NADA"), 1, 0), EDatabaseError);
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), 3, QStringLiteral("NOME")).toString(), QStringLiteral("ACME LTDA"));
    EXPECT_EQ(currentId(*ds), 4); // Lookup does not move
}

TEST(DataSet, FilterText)
{
    auto ds = makePeople();
    struct Case {
        // A trailing star in a compared text matches by prefix: 'MAR*' finds only record 1 with
        // exact case, but 1, 4 and 5 when case is ignored. foNoPartialCompare turns that off.
        // Numbers use a decimal point here, unlike field texts, and a doubled quote stands for one
        // quote inside a text.
        QString filter;
        unsigned options;
        std::vector<int> expected;
    } cases[] = {
        {QStringLiteral("TIPO <> 'J'"), 0, {1, 2, 4}},
        {QStringLiteral(" NOME = 'MAR*'"), 0, {1}},
        {QStringLiteral(" NOME = 'MAR*'"), foCaseInsensitive, {1, 4, 5}},
        {QStringLiteral("NOME = 'MAR*'"), foNoPartialCompare, {}},
        {QStringLiteral("VALOR >= 100.5"), 0, {1, 3}},
        {QStringLiteral("DATA is null"), 0, {4}},
        {QStringLiteral("DATA = '31/12/2014' and TIPO = 'F'"), 0, {1}},
        {QStringLiteral("not (TIPO = 'F') or Upper(NOME) like 'JO%'"), 0, {2, 3, 4, 5}},
        {QStringLiteral("ID in (2, 4)"), 0, {2, 4}},
        {QStringLiteral("[NOME] = 'O''Hara'"), 0, {}},
    };
    // The filter is switched off after each case, so the next options and text are set while the
    // whole set is visible.
    for (const Case &c : cases) {
        ds->SetFilterOptions(c.options);
        ds->SetFilter(c.filter);
        ds->SetFiltered(true);
        EXPECT_EQ(ids(*ds), c.expected) << c.filter.toStdString();
        ds->SetFiltered(false);
    }
    ds->SetFilterOptions(0);
    ds->SetFilter(QStringLiteral("TIPO = 'J'"));
    ds->SetFiltered(true);
    // The text is parsed, and its field names are checked, when it is set. A refused text changes
    // nothing: the previous filter stays stored and active.
    EXPECT_THROW(ds->SetFilter(QStringLiteral("TIPO = ")), EDatabaseError);
    EXPECT_THROW(ds->SetFilter(QStringLiteral("NADA = 1")), EDatabaseError);
    EXPECT_EQ(ds->Filter(), QStringLiteral("TIPO = 'J'"));
    EXPECT_EQ(ids(*ds), (std::vector<int>{3, 5}));

    // A record posted that the filter hides leaves the view.
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("F"));
    ds->Post();
    // First had landed on record 3, the first with TIPO J. Once it is posted with F, only record 5
    // still passes.
    EXPECT_EQ(ids(*ds), (std::vector<int>{5}));
    // The filter handler works with the text.
    ds->SetOnFilterRecord([](TDataSet &d, bool &accept) { accept = d.FieldByName(QStringLiteral("ID"))->AsInteger() > 5; });
    // Both conditions must hold. Record 5 is the only one the text lets through, and 5 > 5 is
    // false, so the view becomes empty as soon as the handler is set.
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Bof() && ds->Eof());
}

// A filter nested past a fixed depth (brackets, NOT, functions) is refused
// with an error, not followed down until the stack runs out; a deep but
// reasonable nesting still filters.
TEST(DataSet, FilterNestedTooDeeplyIsRefused)
{
    auto ds = makePeople();
    // Wraps the inner text in the given number of opening and closing pieces: "(" taken twice
    // around x gives ((x)). An empty closing piece suits a plain chain of "not".
    const auto nested = [](const QString &open, int times, const QString &inner, const QString &close) {
        return open.repeated(times) + inner + close.repeated(times);
    };
    const QString tipoJ = QStringLiteral("TIPO = 'J'");
    struct Case {
        QString filter;
        // Ninety levels pass and 3883 do not, so the limit lies somewhere between. Ninety is also
        // even, so the chained "not" cancel out and the result is the same two J records as with
        // brackets.
        bool accepted;
    } cases[] = {
        {nested(QStringLiteral("("), 90, tipoJ, QStringLiteral(")")), true},
        {nested(QStringLiteral("not "), 90, tipoJ, QString()), true},
        {nested(QStringLiteral("("), 3883, tipoJ, QStringLiteral(")")), false},
        {nested(QStringLiteral("not ("), 20000, tipoJ, QStringLiteral(")")), false},
        {nested(QStringLiteral("not "), 20000, tipoJ, QString()), false},
        {nested(QStringLiteral("Upper("), 20000, QStringLiteral("NOME"), QStringLiteral(")")) + QStringLiteral(" = 'X'"),
         false},
    };
    for (const Case &c : cases) {
        // The filters can run to many thousands of characters, so only their beginning goes into a
        // failure message.
        SCOPED_TRACE(c.filter.left(40).toStdString());
        ds->SetFiltered(false);
        // Clearing the text first gives the check after a refusal a known value: if the filter is
        // still empty, the refused text was not kept.
        ds->SetFilter(QString());
        if (c.accepted) {
            ds->SetFilter(c.filter);
            ds->SetFiltered(true);
            EXPECT_EQ(ids(*ds), (std::vector<int>{3, 5}));
            continue;
        }
        // Caught by hand because the message matters too: it must be the nesting limit that
        // refused the text, not some other syntax error.
        try {
            ds->SetFilter(c.filter);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("nested too deeply"))) << e.what();
        }
        EXPECT_TRUE(ds->Filter().isEmpty());
    }
}

// A flat chain of OR or AND filters as a short one does: the chain is no
// deeper than its brackets, so neither its parsing, its evaluation nor its
// release runs out of stack. A text far longer than any screen writes is
// refused with an error, before its tree fills the memory.
TEST(DataSet, LongChainsOfOrAndAndFilterOrAreRefused)
{
    auto ds = makePeople();
    struct Case {
        // The repeated part never changes the outcome: "or ID = 0" adds no record and "and ID > 0"
        // removes none. The result therefore depends on the head and the tail, which shows that
        // the chain was evaluated to its far end.
        QString head, repeated, tail;
        std::vector<int> expected;
    } cases[] = {
        {QStringLiteral("ID = 3"), QStringLiteral(" or ID = 0"), QStringLiteral(" or ID = 5"), {3, 5}},
        {QStringLiteral("TIPO = 'J'"), QStringLiteral(" and ID > 0"), QStringLiteral(" and ID <> 3"), {5}},
        {QStringLiteral("ID = 1"), QStringLiteral(" or TIPO = 'X' and ID > 0"), QStringLiteral(" or (ID = 2 or ID = 4)"),
         {1, 2, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.head + c.repeated + c.tail).toStdString());
        ds->SetFiltered(false);
        // With " or ID = 0", ten characters long, 30000 repeats make a text of about 300000
        // characters, which must still be accepted.
        ds->SetFilter(c.head + c.repeated.repeated(30000) + c.tail);
        ds->SetFiltered(true);
        EXPECT_EQ(ids(*ds), c.expected);
    }
    ds->SetFiltered(false);
    // A short valid filter is set first, so that the last check can show it survived the refusal
    // of the long one.
    ds->SetFilter(QStringLiteral("ID = 1"));
    try {
        // A million repeats make about ten million characters. Filtering is off here, so the
        // refusal comes from setting the text, not from applying it.
        ds->SetFilter(cases[0].head + cases[0].repeated.repeated(1000000) + cases[0].tail);
        ADD_FAILURE() << "a million terms accepted";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Filter too long"))) << e.what();
    }
    EXPECT_EQ(ds->Filter(), QStringLiteral("ID = 1"));
}

TEST(DataSet, IndexesOrderTheRecords)
{
    auto ds = makePeople();
    ds->AddIndex(QStringLiteral("porNome"), QStringLiteral("NOME"), ixCaseInsensitive);
    ds->AddIndex(QStringLiteral("porValorDesc"), QStringLiteral("VALOR"), ixDescending);
    ds->SetIndexName(QStringLiteral("porNome"));
    // Ignoring case, "marcos" sorts before "maria da silva" because c comes before i, hence 5
    // before 1 and 4.
    EXPECT_EQ(ids(*ds), (std::vector<int>{3, 2, 5, 1, 4}));
    ds->SetIndexName(QStringLiteral("porValorDesc"));
    EXPECT_EQ(ids(*ds), (std::vector<int>{3, 1, 2, 4, 5}));
    // Values go to the fields in definition order, and the ones left out, DATA and OBS, get none.
    // The record is posted at once and takes its place in the active index: 60.00 falls between
    // 100.50 and 5.00, so it stands third, not last.
    ds->AppendRecord({6, QStringLiteral("Novo"), QStringLiteral("F"), qlonglong(600000)});
    EXPECT_EQ(currentId(*ds), 6);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(ids(*ds), (std::vector<int>{3, 1, 6, 2, 4, 5}));
    ds->SetIndexFieldNames(QStringLiteral("TIPO;ID"));
    // The fields compare in turn: TIPO first (A, F, J), then ID within the same TIPO.
    EXPECT_EQ(ids(*ds), (std::vector<int>{4, 1, 2, 6, 3, 5}));
    // An empty index name returns to the order in which the records were added.
    ds->SetIndexName(QString());
    EXPECT_EQ(ids(*ds), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_THROW(ds->SetIndexName(QStringLiteral("nenhum")), EDatabaseError);

    // A primary index forbids duplicate keys even though it is not the index chosen for ordering.
    // The cursor stands on record 6 after ids, so giving it ID 2 collides with another record and
    // Post throws.
    ds->AddIndex(QStringLiteral("pk"), QStringLiteral("ID"), ixPrimary);
    ds->Edit();
    ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
    EXPECT_THROW(ds->Post(), EDatabaseError);
    // The failed Post leaves the record in edit state, so the change has to be dropped explicitly.
    ds->Cancel();
}

TEST(DataSet, AggregatesOverTheVisibleRecords)
{
    auto ds = makePeople();
    ds->SetAggregatesActive(true);
    TAggregate *sum = ds->AddAggregate(QStringLiteral("total"), QStringLiteral("SUM(VALOR)"));
    TAggregate *avg = ds->AddAggregate(QStringLiteral("media"), QStringLiteral("AVG(VALOR)"));
    TAggregate *cnt = ds->AddAggregate(QStringLiteral("n"), QStringLiteral("COUNT(*)"));
    TAggregate *cntData = ds->AddAggregate(QStringLiteral("nd"), QStringLiteral("Count(DATA)"));
    TAggregate *mx = ds->AddAggregate(QStringLiteral("maior"), QStringLiteral("MAX(DATA)"));
    // SUM and AVG over a decimal field return scaled integers like the field itself: 13398100
    // stands for 1339.81.
    EXPECT_EQ(sum->Value().toLongLong(), 1005000 + 50000 + 12345600 + 0 - 2500);
    EXPECT_EQ(avg->Value().toLongLong(), 2679620); // 13398100 / 5
    EXPECT_EQ(cnt->Value().toInt(), 5);
    // Naming a field counts its non-null values only, so record 4 is left out, while COUNT(*)
    // includes it.
    EXPECT_EQ(cntData->Value().toInt(), 4);
    EXPECT_EQ(mx->Value().toDate(), QDate(2014, 12, 31));
    ds->SetFilter(QStringLiteral("TIPO = 'J'"));
    ds->SetFiltered(true);
    // The same aggregate objects follow the filter, so their values are read again without being
    // rebuilt.
    EXPECT_EQ(sum->Value().toLongLong(), 12345600 - 2500);
    ds->SetFilter(QStringLiteral("TIPO = 'X'"));
    // With no visible record a sum has no value, which is different from zero, whereas a count is
    // 0.
    EXPECT_FALSE(sum->Value().isValid());
    EXPECT_EQ(cnt->Value().toInt(), 0);
    // Aggregates are found by name without regard to letter case.
    EXPECT_EQ(ds->FindAggregate(QStringLiteral("TOTAL")), sum);
    EXPECT_THROW(ds->AddAggregate(QStringLiteral("x"), QStringLiteral("SUM(NOME)"))->Value(), EDatabaseError);
}

TEST(DataSet, FieldTexts)
{
    // Dates typed without a year take it from the clock, so the time is fixed at June 2014 to keep
    // the expected values stable: "10/3" becomes 10 March 2014.
    FixedClock clock(QDateTime(QDate(2014, 6, 1), QTime(10, 0)));
    Clock::setInstance(&clock);
    auto ds = makePeople();
    TField *valor = ds->FieldByName(QStringLiteral("VALOR"));
    TField *data = ds->FieldByName(QStringLiteral("DATA"));
    TField *nome = ds->FieldByName(QStringLiteral("NOME"));
    ds->Locate(QStringLiteral("ID"), 3, 0);
    EXPECT_EQ(valor->DisplayText(), QStringLiteral("1234,56"));
    // The pattern is written with a comma for thousands and a point for decimals, but the output
    // uses the local signs, giving 1.234,56.
    valor->SetDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(valor->DisplayText(), QStringLiteral("1.234,56"));
    // Text is the form used for editing and ignores the display format, so it has no thousands
    // separators. SetText refuses "1.234,56" in the cases below.
    EXPECT_EQ(valor->Text(), QStringLiteral("1234,56"));
    ds->Locate(QStringLiteral("ID"), 5, 0);
    EXPECT_EQ(valor->DisplayText(), QStringLiteral("-0,25"));
    // The part after the semicolon formats negative numbers and replaces the minus sign: -0.25
    // shows as (0,25).
    valor->SetDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_EQ(valor->DisplayText(), QStringLiteral("(0,25)"));
    EXPECT_EQ(data->DisplayText(), QStringLiteral("31/12/2014"));

    struct Case {
        TField *field;
        QString text;
        bool ok;
        // An invalid QVariant stands for null. Amounts are scaled, so "0,00005" is half a unit and
        // is stored as 1.
        QVariant stored;
    } cases[] = {
        {valor, QStringLiteral("1234,5678"), true, qlonglong(12345678)},
        {valor, QStringLiteral("0,00005"), true, qlonglong(1)},  // rounded half away from zero
        {valor, QStringLiteral("-1,23"), true, qlonglong(-12300)},
        {valor, QStringLiteral("1.234,56"), false, {}},
        {valor, QStringLiteral(""), true, QVariant()},           // empty = null for numbers
        {data, QStringLiteral("1/2/2014"), true, QDate(2014, 2, 1)},
        {data, QStringLiteral("31/12/49"), true, QDate(2049, 12, 31)},
        {data, QStringLiteral("31/12/80"), true, QDate(1980, 12, 31)},
        {data, QStringLiteral("10/3"), true, QDate(2014, 3, 10)},
        {data, QStringLiteral("31/04/2014"), false, {}},
        {nome, QStringLiteral(""), true, QStringLiteral("")},    // empty text is not null
        {nome, QString(31, u'x'), true, QString(30, u'x')},      // cut to the size
    };
    for (const Case &c : cases) {
        // Each case edits record 5 afresh and cancels afterwards, also after a refused text, so no
        // case sees the value left by another.
        ds->Edit();
        if (c.ok) {
            c.field->SetText(c.text);
            EXPECT_EQ(c.field->Value(), c.stored) << c.text.toStdString();
            EXPECT_EQ(c.field->IsNull(), !c.stored.isValid()) << c.text.toStdString();
        } else {
            EXPECT_THROW(c.field->SetText(c.text), EDatabaseError) << c.text.toStdString();
        }
        ds->Cancel();
    }
    // The clock object lives on this function's stack, so it has to be unregistered before the
    // function returns.
    Clock::setInstance(nullptr);
}

TEST(DataSet, XmlDataPacketRoundTrip)
{
    testsupport::TempProgramDir dir;
    auto ds = makePeople();
    EXPECT_THROW(ds->AddFieldDef(QStringLiteral("ATIVO"), ftBoolean), EDatabaseError); // not while open
    TClientDataSet full;
    // The rows pass no value for the auto-increment field. The dataset numbers them itself, which
    // gives 1 and 2 here.
    full.AddFieldDef(QStringLiteral("ID"), ftAutoInc);
    full.AddFieldDef(QStringLiteral("NOME"), ftString, 40);
    full.AddFieldDef(QStringLiteral("VALOR"), ftCurrency);
    full.AddFieldDef(QStringLiteral("QUANDO"), ftDateTime);
    full.AddFieldDef(QStringLiteral("HORA"), ftTime);
    full.AddFieldDef(QStringLiteral("ATIVO"), ftBoolean);
    full.AddFieldDef(QStringLiteral("OBS"), ftMemo);
    full.AddFieldDef(QStringLiteral("BIN"), ftBlob);
    full.AddFieldDef(QStringLiteral("R"), ftFloat);
    full.CreateDataSet();
    // Mixes characters that XML must escape with accented letters and a euro sign, which lies
    // outside Latin-1, so both escaping and encoding are exercised.
    const QString accented = QStringLiteral("Ação & <Cônjuge> \"ÇÃO\" ü €");
    // The explicit length of 3 keeps the zero byte at the start of the blob; without it the array
    // would end there and be empty.
    full.AppendRecord({QVariant(), accented, qlonglong(-12345678), QDateTime(QDate(2014, 1, 31), QTime(10, 30, 5, 120)),
                       QTime(23, 59, 59), true, QStringLiteral("linha 1\r\nlinha 2\ttab"), QByteArray("\x00\x01\xff", 3), 0.1});
    // Sets an empty text beside null values, since the packet has to keep the two apart.
    full.AppendRecord({QVariant(), QStringLiteral(""), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()});
    const QByteArray packet = full.XMLData();
    EXPECT_TRUE(packet.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>"));
    EXPECT_TRUE(packet.contains("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"));
    EXPECT_TRUE(packet.contains("<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"40\"/>"));
    EXPECT_TRUE(packet.contains("A&#231;&#227;o &amp; &lt;C&#244;njuge&gt;"));
    // Milliseconds follow the seconds as three digits with no separator: 10:30:05.120 is written
    // 10:30:05120.
    EXPECT_TRUE(packet.contains("QUANDO=\"20140131T10:30:05120\""));
    EXPECT_TRUE(packet.contains("VALOR=\"-1234.5678\""));
    // Other characters are written as numeric references, such as &#227; for ã, so the bytes read
    // the same in any ASCII-based encoding.
    for (char c : packet)
        EXPECT_LT(static_cast<unsigned char>(c), 128u);

    const QString file = dir.file(QStringLiteral("lista.xml"));
    full.SaveToFile(file);
    TClientDataSet back;
    back.LoadFromFile(file);
    // The loops below step through both datasets in parallel, so the test stops here if the counts
    // differ.
    ASSERT_EQ(back.RecordCount(), 2);
    ASSERT_EQ(back.FieldCount(), full.FieldCount());
    for (int i = 0; i < full.FieldCount(); ++i)
        EXPECT_EQ(back.Fields(i)->DataType(), full.Fields(i)->DataType()) << i;
    back.First();
    full.First();
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < full.FieldCount(); ++i) {
            EXPECT_EQ(back.Fields(i)->Value(), full.Fields(i)->Value()) << r << " " << i;
            EXPECT_EQ(back.Fields(i)->IsNull(), full.Fields(i)->IsNull()) << r << " " << i;
        }
        back.Next();
        full.Next();
    }
    back.Last();
    EXPECT_FALSE(back.FieldByName(QStringLiteral("NOME"))->IsNull()); // empty, not null
    EXPECT_TRUE(back.FieldByName(QStringLiteral("VALOR"))->IsNull());
    back.AppendRecord({QVariant(), QStringLiteral("três")});
    // Numbering goes on from the loaded records, so the third one gets 3 and not 1 again.
    EXPECT_EQ(back.FieldByName(QStringLiteral("ID"))->AsInteger(), 3); // auto-increment continues

    // The file of the dataset: saved on close, read on open.
    TClientDataSet listed;
    listed.SetFileName(dir.file(QStringLiteral("Verifica.xml")));
    listed.AddFieldDef(QStringLiteral("Msg"), ftString, 100);
    listed.CreateDataSet();
    listed.AppendRecord({QStringLiteral("Pendência nº 1")});
    listed.Close();
    TClientDataSet reread;
    // No fields are defined here: Open takes both the structure and the records from the file.
    reread.SetFileName(dir.file(QStringLiteral("Verifica.xml")));
    reread.Open();
    EXPECT_EQ(reread.FieldByName(QStringLiteral("MSG"))->AsString(), QStringLiteral("Pendência nº 1"));

    // Older packets: Windows-1252 bytes without a declared encoding.
    TClientDataSet legacy;
    // The byte E9 is é in Windows-1252 but is not valid UTF-8 at this place. The packet declares V
    // with two decimals, yet 1.005 keeps its third and reads as the scaled 10050.
    legacy.SetXMLData(QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                 "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"10\"/><FIELD attrname=\"V\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"32\"/>"
                                 "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW N=\"Jos\xe9\" V=\"1.005\"/></ROWDATA></DATAPACKET>"));
    EXPECT_EQ(legacy.FieldByName(QStringLiteral("N"))->AsString(), QStringLiteral("José"));
    EXPECT_EQ(legacy.FieldByName(QStringLiteral("V"))->AsScaled(), 10050);
    // A packet that is cut off raises an error instead of loading as an empty dataset.
    EXPECT_THROW(legacy.SetXMLData("<DATAPACKET><METADATA>"), EDatabaseError);
}

TEST(DataSet, DataSourcesAndFieldLinks)
{
    auto ds = makePeople();
    // The source only points at the dataset; ds keeps the ownership, which is what allows the
    // reset at the end.
    TDataSource src(ds.get());
    TFieldDataLink link;
    int changes = 0, states = 0;
    QString controlText;
    // Plays the part of an edit control that refreshes itself. Field can be null when the name
    // matches nothing, so it is checked before use.
    link.OnDataChange = [&] {
        ++changes;
        controlText = link.Field() ? link.Field()->Text() : QString();
    };
    // The opposite direction: the link calls this when the control has to hand its text over to
    // the field.
    link.OnUpdateData = [&] { link.Field()->SetText(controlText); };
    src.OnStateChange = [&](TDataSource &) { ++states; };
    link.SetDataSource(&src);
    link.SetFieldName(QStringLiteral("NOME"));
    EXPECT_EQ(controlText, QStringLiteral("MARIA DA SILVA"));
    ds->Next();
    EXPECT_EQ(controlText, QStringLiteral("João Conceição"));

    // The control's pending text is written into the field when the record is posted.
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(states, 1);
    controlText = QStringLiteral("Digitado");
    // Marks the control's text as newer than the field. Post then calls OnUpdateData before
    // storing the record, so "Digitado" is saved without any direct assignment to the field.
    link.Modified();
    ds->Post();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Digitado"));
    EXPECT_EQ(states, 2);

    // Controls disabled: no notices until enabled again.
    const int before = changes;
    ds->DisableControls();
    ds->Next();
    ds->Next();
    EXPECT_EQ(changes, before);
    ds->EnableControls();
    EXPECT_GT(changes, before);
    // The cursor went from record 2 to 4 while notices were off, and the control catches up with
    // the final position.
    EXPECT_EQ(controlText, QStringLiteral("maria souza"));

    // An unknown field name leaves the link without a field and does not throw, unlike the errors
    // from Locate.
    link.SetFieldName(QStringLiteral("NADA"));
    EXPECT_EQ(link.Field(), nullptr);
    ds.reset(); // the source forgets a dataset that goes away
    EXPECT_EQ(src.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
}

TEST(DataSet, CalculatedFieldsAndClones)
{
    TClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("Cd"), ftString, 4);
    ds.AddFieldDef(QStringLiteral("Descricao"), ftString, 150);
    ds.AddCalculatedField(QStringLiteral("codigodescricao"), ftString, 50);
    // Computes the field from the other fields of the record passed in, so it should depend on
    // nothing but that record.
    ds.OnCalcFields = [](TDataSet &d) {
        d.FieldByName(QStringLiteral("codigodescricao"))
            ->SetAsString(d.FieldByName(QStringLiteral("Cd"))->AsString() + u'-' + d.FieldByName(QStringLiteral("Descricao"))->AsString());
    };
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("0561"), QStringLiteral("Salário")});
    ds.AppendRecord({QStringLiteral("0588"), QStringLiteral("Trabalho")});
    EXPECT_EQ(ds.FieldByName(QStringLiteral("codigodescricao"))->AsString(), QStringLiteral("0588-Trabalho"));
    // Searching works on calculated values too, and finds the first record although the second is
    // current.
    EXPECT_TRUE(ds.Locate(QStringLiteral("codigodescricao"), QStringLiteral("0561-sal"), loPartialKey | loCaseInsensitive));
    EXPECT_EQ(ds.RecNo(), 1);

    TClientDataSet clone;
    // The clone shares the records but not the settings: the handler is assigned separately, and
    // its filter leaves the original's count at 2.
    clone.CloneCursor(ds);
    clone.OnCalcFields = ds.OnCalcFields;
    clone.SetFilter(QStringLiteral("Cd = '0588'"));
    clone.SetFiltered(true);
    EXPECT_EQ(clone.RecordCount(), 1);
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.AppendRecord({QStringLiteral("0588"), QStringLiteral("Outro")});
    // The record added through the original passes the clone's filter, so it appears there without
    // any refresh call.
    EXPECT_EQ(clone.RecordCount(), 2); // same records, own filter
}

TEST(DataSet, LookupFieldsFollowTheKey)
{
    TClientDataSet codes;
    codes.AddFieldDef(QStringLiteral("CdRetencao"), ftString, 4);
    codes.AddFieldDef(QStringLiteral("Descricao"), ftString, 150);
    codes.CreateDataSet();
    codes.AppendRecord({QStringLiteral("0561"), QStringLiteral("Trabalho assalariado")});
    codes.AppendRecord({QStringLiteral("1708"), QStringLiteral("Serviços profissionais")});
    codes.First();

    TClientDataSet items;
    items.AddFieldDef(QStringLiteral("Codigo"), ftString, 4);
    // The value of Codigo is looked up in CdRetencao of the other dataset, and Descricao of the
    // match becomes the value of Nome. The dataset is passed by pointer, so codes is declared
    // first and outlives items.
    items.AddLookupField(QStringLiteral("Nome"), ftString, 150, QStringLiteral("Codigo"), &codes, QStringLiteral("CdRetencao"),
                         QStringLiteral("Descricao"));
    items.CreateDataSet();
    items.AppendRecord({QStringLiteral("1708")});
    items.AppendRecord({QStringLiteral("9999")});
    items.AppendRecord({QVariant()});
    // A code with no match and a null code both give null, not an error or an empty text.
    const std::vector<QVariant> expected{QStringLiteral("Serviços profissionais"), QVariant(), QVariant()};
    std::vector<QVariant> shown;
    for (items.First(); !items.Eof(); items.Next())
        shown.push_back(items.FieldByName(QStringLiteral("Nome"))->Value());
    EXPECT_EQ(shown, expected);
    items.First();
    items.Edit();
    items.FieldByName(QStringLiteral("Codigo"))->SetAsString(QStringLiteral("0561"));
    // The looked-up text changes as soon as the key does, before the record is posted.
    EXPECT_EQ(items.FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Trabalho assalariado"));
    // The value comes from the key, so assigning it directly is refused even in edit state.
    EXPECT_THROW(items.FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("x")), EDatabaseError);
    items.Post();
    EXPECT_TRUE(items.Locate(QStringLiteral("Nome"), QStringLiteral("trabalho"), loCaseInsensitive | loPartialKey));
    // Code 1708 is the second record of codes, so resolving it had to read a row other than the
    // current one without moving the cursor.
    EXPECT_EQ(codes.RecNo(), 1); // the lookup dataset does not move
}
