// The date-time picker widget: drop-down accept and cancel, the data link's
// write-back (NULL when cleared), and how it looks closed and dropped down.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdbedit.h"
#include "controlsuite/uxmonthcalendar.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"

namespace {

// Handlers in one pass may post further events (focus changes, shows, closes), so several passes
// run before a test looks at the result. The count is fixed: nothing here waits for time to pass,
// so a timer that isn't due yet stays pending.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The day number that pickers and calendars take and return as a double; 1.0 is 31/12/1899. In the
// case tables below a plain 0 stands for no date or no limit, which is why the tests compare
// Value() with 0 for an empty picker.
double D(int y, int m, int d) { return datetimevalue::fromDate(QDate(y, m, d)); }

// A shown, active window with the picker under test and a plain edit to move the focus to. Both
// editors are children of top and are deleted with it. The clock stands at 10/03/2014 09:30, so
// "today" is known to every test that uses it, and a test may move it through the clock member.
struct PickerWindow {
    FixedClock clock{QDateTime(QDate(2014, 3, 10), QTime(9, 30))};
    QWidget top;
    TuxDBDateTimePicker *picker = new TuxDBDateTimePicker(&top);
    TuxDBEdit *other = new TuxDBEdit(&top);
    PickerWindow()
    {
        // The member initialisers have already built both editors here, so only what they read
        // after construction comes from the fixed clock.
        Clock::setInstance(&clock);
        auto *l = new QFormLayout(&top);
        l->addRow(QStringLiteral("Data do evento:"), picker);
        l->addRow(QStringLiteral("Nome:"), other);
        top.resize(300, 80);
        top.show();
        top.activateWindow();
        // Key presses and focus changes need an active window. It has to be EXPECT: the ASSERT
        // macros return from the function and can't be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    }
    // The destructor body runs before the members are destroyed, so the clock is unregistered
    // while it still exists.
    ~PickerWindow() { Clock::setInstance(nullptr); }
};

} // namespace

// Both ways out of the calendar in one run: a move followed by Escape gives the old date back, and
// a move followed by Enter keeps the new one. The second half starts from the date the first half
// restored.
TEST(DBDateTimePicker, DropDownAcceptsAndCancels)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    // With no field bound, the picker has to be told what kind of value it holds.
    w.picker->SetUnboundDataType(uxDTEdtDate);
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.picker->SetDate(D(2014, 2, 5));
    w.picker->setFocus();
    settle();

    // Escape restores the value from before the drop-down.
    QTest::keyClick(w.picker, Qt::Key_F4);
    settle();
    // Fatal on failure, because the next keys are sent to Calendar(), which has to be showing.
    ASSERT_TRUE(w.picker->IsDroppedDown());
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Right); // the picker follows the calendar
    EXPECT_EQ(w.picker->Value(), D(2014, 2, 6));
    // Sent to the calendar, not to the picker: while dropped down, it is the calendar that takes
    // the keys. The step to 06/02 is undone in both the value and the text.
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(w.picker->IsDroppedDown());
    EXPECT_EQ(w.picker->Value(), D(2014, 2, 5));
    EXPECT_EQ(w.picker->text(), QStringLiteral("05/02/2014"));

    // Enter accepts.
    QTest::keyClick(w.picker, Qt::Key_Down, Qt::AltModifier);
    settle();
    ASSERT_TRUE(w.picker->IsDroppedDown());
    // One month on from the restored date: 05/02/2014 becomes 05/03/2014. Had Escape left the 6th
    // in place, the final check would see 06/03/2014.
    QTest::keyClick(w.picker->Calendar(), Qt::Key_PageDown);
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(w.picker->IsDroppedDown());
    EXPECT_EQ(w.picker->Value(), D(2014, 3, 5));
    // Neither cancelling nor accepting may tell the user anything; the text of the last message is
    // printed if one was.
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

// While the calendar shows, the keys other than its own go to it, and the
// picker's date is the calendar's: typed characters (digits of a date, a
// letter, a space) change neither, open no typed-date box of the calendar's
// own, and the calendar closed with Tab leaves the date it showed, within the
// limits, with nothing told. Unbound and bound pickers, with limits and
// without, dropped down with F4 and with Alt+Down, and F4 twice (closed and
// dropped down again).
TEST(DBDateTimePicker, TypedCharactersWhileTheCalendarShowsMakeNoDateOfTheirOwn)
{
    testsupport::TempProgramDir home;
    // One data set serves every case, and its single record is reset by each bound case. It and
    // src are declared outside the loop, so they outlive each case's window.
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("DATA"), ftDate);
    ds.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({QVariant(), QStringLiteral("ANA")});
    TDataSource src(&ds);
    // Today is 10/03/2014, outside the 2013 limits, so an empty picker with those limits opens on
    // 01/01/2013 and one without limits opens on today. A dated picker opens on its own date.
    // Three F4 presses open, close and open again, so the calendar ends up showing.
    const struct {
        const char *nome;
        bool ligado;
        double inicial, minimo, maximo;
        int vezesF4; // 0: Alt+Down
        double mostrada; // the date the calendar shows once dropped down
    } casos[] = {
        {"empty, a year's limits, F4", false, 0, D(2013, 1, 1), D(2013, 12, 31), 1, D(2013, 1, 1)},
        {"empty, a year's limits, F4 twice", false, 0, D(2013, 1, 1), D(2013, 12, 31), 3, D(2013, 1, 1)},
        {"dated, a year's limits, Alt+Down", false, D(2013, 6, 20), D(2013, 1, 1), D(2013, 12, 31), 0, D(2013, 6, 20)},
        {"dated, no limits, F4", false, D(2014, 2, 5), 0, 0, 1, D(2014, 2, 5)},
        {"bound, empty, a year's limits, F4", true, 0, D(2013, 1, 1), D(2013, 12, 31), 1, D(2013, 1, 1)},
        {"bound, empty, no limits, F4 twice", true, 0, 0, 0, 3, D(2014, 3, 10)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        PickerWindow w;
        w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        if (c.ligado) {
            // Edit() is called only from browse, as an earlier bound case may have left the record
            // in edit. Post() then ends the edit either way, and the field is NULL before the
            // picker is bound to it.
            if (ds.State() == dsBrowse)
                ds.Edit();
            ds.FieldByName(QStringLiteral("DATA"))->Clear();
            ds.Post();
            w.picker->SetDataSource(&src);
            w.picker->SetDataField(QStringLiteral("DATA"));
        } else {
            w.picker->SetUnboundDataType(uxDTEdtDate);
        }
        w.picker->SetMinDate(c.minimo);
        w.picker->SetMaxDate(c.maximo);
        // Zero leaves the picker untouched instead of setting a zero date. The limits are already
        // in place, so a starting date has to lie within them.
        if (c.inicial != 0)
            w.picker->SetDate(c.inicial);
        w.picker->setFocus();
        settle();
        // The Alt+Down case has a count of 0 but still needs one key press, hence the max. Keys go
        // to whichever widget has the focus: after the first F4 that is the calendar, so the
        // second F4 has to reach it there to close it.
        for (int i = 0; i < std::max(c.vezesF4, 1); ++i) {
            QTest::keyClick(QApplication::focusWidget(), c.vezesF4 ? Qt::Key_F4 : Qt::Key_Down,
                            c.vezesF4 ? Qt::NoModifier : Qt::AltModifier);
            settle();
        }
        ASSERT_TRUE(w.picker->IsDroppedDown());
        TuxPopupCalendar *calendario = w.picker->Calendar();
        // The focus may be on the calendar itself or on a widget inside it. isAncestorOf() is
        // false for the widget itself, so both are asked.
        ASSERT_TRUE(calendario->isAncestorOf(QApplication::focusWidget()) || calendario == QApplication::focusWidget());
        EXPECT_EQ(calendario->Date(), c.mostrada);
        // Merely dropping down already gives an empty picker the date shown, before any key is
        // pressed.
        EXPECT_EQ(w.picker->Value(), c.mostrada);
        // Typed as a clerk types a date, with the calendar's keys.
        for (const char *tecla : {"1", "5", "0", "3", "2", "0", "1", "3", "a", " ", "/"}) {
            // One character at a time, with both dates compared after each, so that a failure
            // names the character that moved the date and a later one can't hide it by moving it
            // back.
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(tecla));
            settle();
            EXPECT_EQ(calendario->Date(), c.mostrada) << "after " << tecla;
            EXPECT_EQ(w.picker->Value(), c.mostrada) << "after " << tecla;
        }
        // The calendar's own typed-date box never shows.
        for (QLabel *rotulo : calendario->findChildren<QLabel *>())
            EXPECT_FALSE(rotulo->isVisible() && rotulo->text().contains(u'/')) << rotulo->text().toStdString();
        // Tab closes the calendar and accepts, so the date shown when it opened becomes the
        // picker's value and text even where the picker was empty.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_FALSE(w.picker->IsDroppedDown());
        EXPECT_EQ(w.picker->Value(), c.mostrada);
        EXPECT_EQ(w.picker->text(), datetimevalue::toDate(c.mostrada).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
        home.messages.clear();
        // Unbinds the picker before its window goes; src and ds carry on into the next case.
        w.picker->SetDataSource(nullptr);
    }
}

// The fixed today, 10/03/2014, is past the upper limit of 31/12/2013, yet the calendar opens on
// the lower limit, 01/01/2013, not on the nearer one.
TEST(DBDateTimePicker, EmptyPickerDropsDownOnTheLowerLimitWhenTodayIsOutside)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    w.picker->SetUnboundDataType(uxDTEdtDate);
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.picker->SetMinDate(D(2013, 1, 1));
    w.picker->SetMaxDate(D(2013, 12, 31));
    w.picker->setFocus();
    settle();
    w.picker->DropDown();
    settle();
    EXPECT_EQ(w.picker->Value(), D(2013, 1, 1));
    // The window and its calendar are separate widgets, so each is captured on its own, and both
    // before CloseUp() while the calendar is showing.
    const QString closed = testsupport::GravaTela(&w.top, QStringLiteral("dbdatetimepicker"), QStringLiteral("window"));
    testsupport::GravaTela(w.picker->Calendar(), QStringLiteral("dbdatetimepicker"), QStringLiteral("dropped_down"));
    w.picker->CloseUp(true);
    // GravaTela returns the name of the picture; an image that can't be loaded from it is null.
    EXPECT_FALSE(QImage(closed).isNull());
}

// One record is taken through typing, clearing and stepping, first on a date field and then on a
// date-time field. Each write is checked only after the focus has moved to the other edit, since
// leaving the picker is what sends its value to the field.
TEST(DBDateTimePicker, WritesBackAndAClearedDateIsNull)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("DATAEVENTO"), ftDate);
    ds.AddFieldDef(QStringLiteral("DATAHORA"), ftDateTime);
    ds.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({QDate(2014, 2, 5), QDateTime(QDate(2014, 2, 5), QTime(10, 30)), QStringLiteral("ANA")});
    TDataSource src(&ds);
    PickerWindow w;
    // The edit is bound to another field of the same record, so moving the focus there leaves the
    // date fields to the picker.
    w.other->SetDataSource(&src);
    w.other->SetDataField(QStringLiteral("NOME"));
    w.picker->SetDataSource(&src);
    w.picker->SetDataField(QStringLiteral("DATAEVENTO"));
    EXPECT_EQ(w.picker->text(), QStringLiteral("05/02/2014"));

    // Typed: day 20, then leave.
    w.picker->setFocus();
    settle();
    // The day is the field being edited on entry, so two digits replace it alone: 05/02/2014
    // becomes 20/02/2014 with month and year kept.
    QTest::keyClicks(w.picker, "20");
    EXPECT_EQ(w.picker->text(), QStringLiteral("20/02/2014"));
    w.other->setFocus();
    settle();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATAEVENTO"))->Value(), QVariant(QDate(2014, 2, 20)));

    // Deleted and left: NULL.
    w.picker->setFocus();
    settle();
    QTest::keyClick(w.picker, Qt::Key_Delete);
    EXPECT_EQ(w.picker->text(), QString());
    w.other->setFocus();
    settle();
    // The empty text has to reach the field as NULL, not as a date of value zero.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("DATAEVENTO"))->IsNull());

    // A date picker on a date-time field keeps the field's time when the day
    // changes, and writes NULL (not a bare time) when cleared.
    ds.FieldByName(QStringLiteral("DATAHORA"))->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // Binds the same picker to the second field while the focus is on the other edit, so no typed
    // value is pending in it. The field's display format is set first and shows only the date
    // part.
    w.picker->SetDataField(QStringLiteral("DATAHORA"));
    w.picker->setFocus();
    settle();
    // Up adds one to the selected day: 05/02/2014 10:30 becomes 06/02/2014 10:30. The time isn't
    // shown, so it can only have come from the field's old value.
    QTest::keyClick(w.picker, Qt::Key_Up);
    w.other->setFocus();
    settle();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATAHORA"))->Value(),
              QVariant(QDateTime(QDate(2014, 2, 6), QTime(10, 30))));
    w.picker->setFocus();
    settle();
    QTest::keyClick(w.picker, Qt::Key_Delete);
    w.other->setFocus();
    settle();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("DATAHORA"))->IsNull());
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

// The calendar alone, driven through HandleKey() without being shown: first the keys against the
// limits, then the two ways of setting a date, one that clamps and one that throws.
TEST(MonthCalendar, KeysLimitsAndClamping)
{
    TuxMonthCalendar cal;
    cal.SetDateTimeClamped(D(2014, 3, 31));
    // A month step lands on the last day when the month is shorter (31/03 to 28/02) and stops at a
    // limit it would pass (20/01 back to 20/12 gives the minimum, 01/01). A week step isn't cut
    // short: Up from 10/01 would reach 03/01, below the minimum of 05/01, so the date stays at
    // 10/01.
    const struct {
        double from;
        int key;
        double min, max;
        double to;
    } cases[] = {
        {D(2014, 3, 31), Qt::Key_PageUp, 0, 0, D(2014, 2, 28)},
        {D(2014, 1, 15), Qt::Key_PageUp, 0, 0, D(2013, 12, 15)},
        {D(2014, 12, 15), Qt::Key_PageDown, 0, 0, D(2015, 1, 15)},
        {D(2014, 1, 20), Qt::Key_PageUp, D(2014, 1, 1), 0, D(2014, 1, 1)},
        {D(2014, 1, 20), Qt::Key_PageDown, 0, D(2014, 2, 10), D(2014, 2, 10)},
        {D(2014, 1, 10), Qt::Key_Left, D(2014, 1, 10), 0, D(2014, 1, 10)},
        {D(2014, 1, 10), Qt::Key_Up, D(2014, 1, 5), 0, D(2014, 1, 10)},
        {D(2014, 1, 10), Qt::Key_Down, 0, 0, D(2014, 1, 17)},
    };
    int changes = 0;
    cal.OnChange = [&](QObject *) { ++changes; };
    for (const auto &c : cases) {
        // The last case's limits are lifted before the start date is set, or they could clamp it.
        // The new limits come after it, so each start date in the table has to lie within its own
        // limits.
        cal.SetMinDate(0);
        cal.SetMaxDate(0);
        cal.SetDateTimeClamped(c.from);
        cal.SetMinDate(c.min);
        cal.SetMaxDate(c.max);
        // Setting up the case may itself report changes; only the key's own is to be counted.
        changes = 0;
        EXPECT_TRUE(cal.HandleKey(c.key, {}));
        EXPECT_EQ(cal.Date(), c.to) << datetimevalue::toDate(c.from).toString().toStdString() << " key " << c.key;
        // One change is reported for each key handled, even in the two cases where the date stays
        // at 10/01/2014.
        EXPECT_EQ(changes, 1);
    }
    cal.SetMinDate(0);
    cal.SetMaxDate(0);
    // With no limits set there is still a lowest date: a negative value is raised to day 1.
    cal.SetDateTimeClamped(-5);
    EXPECT_EQ(cal.Date(), 1.0) << "31/12/1899";

    cal.SetMinDate(D(2014, 1, 10));
    cal.SetMaxDate(D(2014, 12, 31));
    try {
        // SetDate() refuses a date past the limit where SetDateTimeClamped() would move it. If
        // nothing is thrown, FAIL() ends the test there.
        cal.SetDate(D(2015, 1, 1));
        FAIL();
    } catch (const EDateTimeError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data excedeu máximo permitido: 31/12/2014"));
    }
    // A minimum above the maximum of 31/12/2014 is refused, and the old one stays in force:
    // 05/01/2014 is then still clamped to 10/01/2014.
    EXPECT_THROW(cal.SetMinDate(D(2015, 1, 1)), EDateTimeError);
    cal.SetDateTimeClamped(D(2014, 1, 5));
    EXPECT_EQ(cal.Date(), D(2014, 1, 10));
}

// Six pickers in one window, one for each look, and then the selected-field and caret behaviour of
// the focused one. It builds its own window and clock because PickerWindow holds just one picker.
TEST(DBDateTimePicker, LooksInEveryState)
{
    FixedClock clock(QDateTime(QDate(2014, 3, 10), QTime(9, 30)));
    Clock::setInstance(&clock);
    QWidget top;
    auto *l = new QFormLayout(&top);
    // Adds a labelled picker dated 05/03/2014 and returns it, so the caller can put it into the
    // state its label names.
    auto make = [&](const QString &label) {
        auto *p = new TuxDBDateTimePicker(&top);
        p->SetUnboundDataType(uxDTEdtDate);
        p->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        p->SetDate(D(2014, 3, 5));
        l->addRow(label, p);
        return p;
    };
    make(QStringLiteral("Normal:"));
    auto *focused = make(QStringLiteral("Com foco:"));
    make(QStringLiteral("Desabilitado:"))->setEnabled(false);
    make(QStringLiteral("Somente leitura:"))->SetReadOnly(true);
    auto *dots = make(QStringLiteral("Reticências:"));
    dots->SetButtonStyle(cbsEllipsis);
    // Built without make(), which would give it a date.
    auto *empty = new TuxDBDateTimePicker(&top);
    empty->SetUnboundDataType(uxDTEdtDate);
    l->addRow(QStringLiteral("Vazio:"), empty);
    top.resize(300, 190);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    focused->setFocus();
    settle();
    QTest::keyClick(focused, Qt::Key_Right); // the month field selected
    settle();
    EXPECT_EQ(focused->selectedText(), QStringLiteral("03"));
    EXPECT_EQ(focused->style()->pixelMetric(QStyle::PM_TextCursorWidth), 0) << "no caret: the field is selected";
    // A 1 in the month could still become 10, 11 or 12, so the field stays open for a second digit
    // and the caret shows. Moving left closes the entry as month 1, and 05/03/2014 becomes
    // 05/01/2014.
    QTest::keyClick(focused, Qt::Key_1); // digit entry shows the caret
    EXPECT_GT(focused->style()->pixelMetric(QStyle::PM_TextCursorWidth), 0);
    QTest::keyClick(focused, Qt::Key_Left); // leaving the month takes January
    QTest::keyClick(focused, Qt::Key_Right);
    EXPECT_EQ(focused->Value(), D(2014, 1, 5));
    const QString file = testsupport::GravaTela(&top, QStringLiteral("dbdatetimepicker"), QStringLiteral("pickers"));
    EXPECT_FALSE(QImage(file).isNull());
    // Sundays bold through the picker's bold-day event.
    focused->OnCalcBoldDay = [](QObject *, const QDate &d, bool &accept) { accept = d.dayOfWeek() == Qt::Sunday; };
    // The bold-day handler is in place before the calendar drops down, and the page is January
    // 2014 because of the month typed above.
    focused->DropDown();
    settle();
    // 12/01/2014 is a Sunday and 13/01/2014 a Monday, so the pair shows that the handler's answer
    // is applied day by day.
    EXPECT_EQ(focused->Calendar()->dateTextFormat(QDate(2014, 1, 12)).fontWeight(), QFont::Bold);
    EXPECT_NE(focused->Calendar()->dateTextFormat(QDate(2014, 1, 13)).fontWeight(), QFont::Bold);
    testsupport::GravaTela(focused->Calendar(), QStringLiteral("dbdatetimepicker"), QStringLiteral("calendar_today"));
    focused->CloseUp(true);
    // The registered clock is a local, so it has to be unregistered before the function returns.
    // The checks above are EXPECTs for that reason: an ASSERT would leave early and skip this
    // line.
    Clock::setInstance(nullptr);
}

// Clipboard in and out: a date that can be read replaces the value, other text leaves it alone,
// and cutting the whole text empties the picker.
TEST(DBDateTimePicker, PasteReadsADateAndCutEmpties)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    w.picker->SetUnboundDataType(uxDTEdtDate);
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.picker->SetDate(D(2014, 2, 5));
    w.picker->setFocus();
    settle();
    // Spaces around the date and a month given by name are accepted although the display format is
    // dd/MM/yyyy; the text is then shown in that format.
    QApplication::clipboard()->setText(QStringLiteral(" 10/jan/2014 "));
    QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.picker->Value(), D(2014, 1, 10));
    EXPECT_EQ(w.picker->text(), QStringLiteral("10/01/2014"));
    QApplication::clipboard()->setText(QStringLiteral("não é data"));
    QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
    // Still the date from the first paste: text that isn't a date neither changes nor clears the
    // value.
    EXPECT_EQ(w.picker->Value(), D(2014, 1, 10));
    w.picker->selectAll();
    QTest::keyClick(w.picker, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.picker->Value(), 0);
    EXPECT_EQ(w.picker->text(), QString());
    // The clipboard held the unreadable text until now, so finding the date there shows that the
    // cut put it there, in display format.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10/01/2014"));
    EXPECT_TRUE(w.picker->Model().Cleared());
}

// Escape without a calendar goes back to the value held when the focus came in, however many steps
// were taken since. A calendar that is hidden, by contrast, keeps what was chosen.
TEST(DBDateTimePicker, EscapeRestoresTheEntryValueAndAClickElsewhereAccepts)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    w.picker->SetUnboundDataType(uxDTEdtDate);
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.picker->SetDate(D(2014, 2, 5));
    // The focus goes away and comes back after SetDate(), so 05/02/2014 is the value the picker
    // holds on entry and the one Escape has to restore.
    w.other->setFocus();
    settle();
    w.picker->setFocus();
    settle();
    QTest::keyClick(w.picker, Qt::Key_Up); // day 06
    QTest::keyClick(w.picker, Qt::Key_Up); // day 07
    EXPECT_EQ(w.picker->Value(), D(2014, 2, 7));
    QTest::keyClick(w.picker, Qt::Key_Escape);
    EXPECT_EQ(w.picker->Value(), D(2014, 2, 5));
    EXPECT_EQ(w.picker->text(), QStringLiteral("05/02/2014"));

    // The pop-up closed by a click elsewhere keeps the date chosen in it.
    w.picker->DropDown();
    settle();
    ASSERT_TRUE(w.picker->IsDroppedDown());
    // Down is one week: 05/02/2014 becomes 12/02/2014.
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Down);
    // Hiding the calendar directly stands for the click elsewhere, which makes a pop-up hide.
    // Neither CloseUp() nor a key is involved, so the picker has to notice the hiding by itself.
    w.picker->Calendar()->hide();
    settle();
    EXPECT_FALSE(w.picker->IsDroppedDown());
    EXPECT_EQ(w.picker->Value(), D(2014, 2, 12));
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

// The whole path from a NULL field: the calendar opens on the fixed today, 10/03/2014, Right moves
// to the 11th, Enter puts it in the picker, and leaving the picker writes it to the field.
TEST(DBDateTimePicker, ADateChosenInTheCalendarIsWrittenToTheField)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("DATAEVENTO"), ftDate);
    ds.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({QVariant(), QStringLiteral("ANA")});
    TDataSource src(&ds);
    PickerWindow w;
    w.other->SetDataSource(&src);
    w.other->SetDataField(QStringLiteral("NOME"));
    w.picker->SetDataSource(&src);
    w.picker->SetDataField(QStringLiteral("DATAEVENTO"));
    EXPECT_EQ(w.picker->text(), QString());
    w.picker->setFocus();
    settle();
    QTest::keyClick(w.picker, Qt::Key_F4); // an empty picker opens on today
    settle();
    ASSERT_TRUE(w.picker->IsDroppedDown());
    EXPECT_EQ(w.picker->Value(), D(2014, 3, 10));
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Right);
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Return);
    settle();
    EXPECT_EQ(w.picker->text(), QStringLiteral("11/03/2014"));
    // Enter only closes the calendar with the date accepted; the field is read once the focus has
    // left the picker.
    w.other->setFocus();
    settle();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATAEVENTO"))->Value(), QVariant(QDate(2014, 3, 11)));
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

// Pure arithmetic, with no window needed. Aligned left, the calendar starts one pixel in from the
// picker and overlaps its last row: x = 100 + 1, y = 100 + 21 - 1 = 120. It turns to the right
// edge, or above the picker, where it wouldn't fit.
TEST(DBDateTimePicker, CalendarPlacement)
{
    const QRect work(0, 0, 1024, 740);
    const QSize cal(180, 150);
    struct Case {
        QRect picker;
        TuxDTCalAlignment alignment;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 120, 21), uxdtaLeft, QPoint(101, 120)},
        {QRect(924, 100, 80, 21), uxdtaLeft, QPoint(824, 120)}, // 100 px from the edge: right-aligned
        {QRect(100, 100, 120, 21), uxdtaRight, QPoint(100 + 120 - 16 - 180 - 1 + 1, 120)},
        {QRect(300, 100, 120, 21), uxdtaCenter, QPoint(300 + (120 - 180 - 16 - 1) / 2 + 1, 120)},
        {QRect(100, 700, 120, 21), uxdtaLeft, QPoint(101, 550)}, // near the bottom: above the picker
    };
    for (const Case &c : cases)
        EXPECT_EQ(uxCalendarPosition(c.picker, cal, work, 1024, c.alignment, 16, false), c.at)
            << c.picker.x() << "," << c.picker.y() << " " << int(c.alignment);
}

// One click selects a whole field (day, month or year), whichever of its digits was hit.
TEST(DBDateTimePicker, AClickSelectsTheFieldUnderIt)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    w.picker->SetUnboundDataType(uxDTEdtDate);
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.picker->SetDate(D(2014, 2, 5));
    w.picker->setFocus();
    settle();
    const QFontMetrics fm(w.picker->font());
    // Where the left-aligned text starts: the picker's text margin plus 2 pixels. The click
    // positions are measured from here in the picker's own font, so they follow the font in use.
    const int left = w.picker->textMargins().left() + 2;
    // Each click falls between two digits of a field, not next to a separator: after "05/0" it is
    // in the middle of the 02, which leaves no doubt about the field meant.
    const struct {
        QString before; // the text left of the click
        QString selected;
    } cases[] = {
        {QStringLiteral("0"), QStringLiteral("05")},
        {QStringLiteral("05/0"), QStringLiteral("02")},
        {QStringLiteral("05/02/20"), QStringLiteral("2014")},
    };
    for (const auto &c : cases) {
        QTest::mouseClick(w.picker, Qt::LeftButton, {}, QPoint(left + fm.horizontalAdvance(c.before), 8));
        EXPECT_EQ(w.picker->selectedText(), c.selected) << c.before.toStdString();
    }
}

// The starting value of an empty picker comes from the clock: the day alone for a date, day and
// time for a date-time with auto-fill on. The argument of CloseUp() decides whether that value
// stays.
TEST(DBDateTimePicker, AnEmptyPickerDropsDownOnTodayOrNow)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    w.picker->SetUnboundDataType(uxDTEdtDate);
    w.picker->setFocus();
    settle();
    w.picker->DropDown();
    settle();
    EXPECT_EQ(w.picker->Value(), D(2014, 3, 10));
    // False cancels. The picker was empty before it dropped down, so today's date has to go again,
    // leaving value 0 and no text.
    w.picker->CloseUp(false);
    EXPECT_EQ(w.picker->Value(), 0) << "cancelled: empty again";
    EXPECT_EQ(w.picker->text(), QString());

    w.picker->SetUnboundDataType(uxDTEdtDateTime);
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy hh:nn"));
    // The time shown next, 09:30, is the fixed clock's; the picker was emptied by the cancel
    // above, so it can't be left over from an earlier value.
    w.picker->Model().SetAutoFillDateAndTime(true);
    w.picker->DropDown();
    settle();
    EXPECT_EQ(w.picker->text(), QStringLiteral("10/03/2014 09:30"));
    w.picker->CloseUp(true);
    EXPECT_EQ(w.picker->text(), QStringLiteral("10/03/2014 09:30"));
}

TEST(DBDateTimePicker, AWholeDateTypedIntoAnEmptyBoundPickerAndItsLimits)
{
    // A report date bound to an empty (NULL) field with an upper limit: the
    // first digit starts from the limit, and the typed date is shown whole.
    // A date past the limit tells the limit's message and keeps the focus.
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("DATALAUDO"), ftDate);
    ds.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({QVariant(), QStringLiteral("ANA")});
    TDataSource src(&ds);
    PickerWindow w;
    // Moves today far past the limit set below, so that today's date and the limit can't be
    // confused as the starting point for the typed digits.
    w.clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    w.other->SetDataSource(&src);
    w.other->SetDataField(QStringLiteral("NOME"));
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.picker->SetEpoch(1950);
    w.picker->SetDataSource(&src);
    w.picker->SetDataField(QStringLiteral("DATALAUDO"));
    w.picker->SetMaxDate(D(2013, 12, 31));
    // Eight digits without separators fill day, month and year in turn. The limit itself,
    // 31/12/2013, is accepted. 15/06/2014 is still shown whole, because the limit is applied on
    // leaving and not while typing.
    const struct {
        const char *keys;
        QString shown;
        QString message; // empty: the date is written on leaving
    } cases[] = {
        {"31122010", QStringLiteral("31/12/2010"), {}},
        {"31122013", QStringLiteral("31/12/2013"), {}},
        {"15062014", QStringLiteral("15/06/2014"), QStringLiteral("Data excedeu máximo permitido: 31/12/2013")},
    };
    for (const auto &c : cases) {
        // The focus leaves the picker before the field is emptied, so the picker holds no typed
        // date that could be written over the NULL.
        w.other->setFocus();
        settle();
        // The last case's write may have left the record in edit; Edit() is called only when it
        // isn't, and Post() closes it in both cases.
        if (ds.State() != dsEdit)
            ds.Edit();
        ds.FieldByName(QStringLiteral("DATALAUDO"))->Clear();
        ds.Post();
        settle();
        w.picker->setFocus();
        settle();
        // The typed digits have to start from an empty picker; a date left by the last case would
        // make the result meaningless, so the test stops here.
        ASSERT_EQ(w.picker->text(), QString()) << c.keys;
        home.messages.clear();
        QTest::keyClicks(w.picker, c.keys);
        EXPECT_EQ(w.picker->text(), c.shown) << c.keys;
        w.other->setFocus();
        settle();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(w.other->hasFocus()) << c.keys;
            EXPECT_EQ(ds.FieldByName(QStringLiteral("DATALAUDO"))->Value(),
                      QVariant(QDate::fromString(c.shown, QStringLiteral("dd/MM/yyyy"))))
                << c.keys;
        } else {
            // The attempt to leave is undone: the focus is back in the picker and the field is
            // still NULL, so the refused date never reached the record.
            EXPECT_TRUE(w.picker->hasFocus()) << c.keys;
            EXPECT_TRUE(ds.FieldByName(QStringLiteral("DATALAUDO"))->IsNull()) << c.keys;
            ASSERT_FALSE(home.messages.shown.empty()) << c.keys;
            EXPECT_EQ(home.messages.lastText(), c.message);
            // Drops the refused date. Without this a case added after this one couldn't move the
            // focus away at its start.
            QTest::keyClick(w.picker, Qt::Key_Escape); // back to the empty date
        }
    }
}

// The picker's text stands where the bound field's stands (left for dates
// unless the field says otherwise), and on the left without a field.
TEST(DBDateTimePicker, AlignmentFollowsTheBoundField)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    // Declared after the window, the data set and its source are destroyed before the picker. The
    // SetDataSource(nullptr) at the end is therefore needed for the order of destruction as well
    // as for the last check.
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("DATA"), ftDate);
    ds.CreateDataSet();
    ds.AppendRecord({QDate(2014, 3, 1)});
    ds.AppendRecord({QDate(2014, 4, 2)});
    ds.First();
    TDataSource fonte(&ds);
    w.picker->SetDataSource(&fonte);
    w.picker->SetDataField(QStringLiteral("DATA"));
    settle();
    // alignment() also carries the vertical part, so it is masked before the comparison.
    EXPECT_EQ(w.picker->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    ds.FieldByName(QStringLiteral("DATA"))->SetAlignment(Qt::AlignRight);
    ds.Next(); // the next data change reads the field's side
    settle();
    EXPECT_EQ(w.picker->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(w.picker->text(), QStringLiteral("02/04/2014"));
    testsupport::GravaTela(&w.top, QStringLiteral("dbdatetimepicker"), QStringLiteral("alinhado_direita"));
    // Without a field the picker goes back to the left, though the last field it showed was on the
    // right.
    w.picker->SetDataSource(nullptr);
    settle();
    EXPECT_EQ(w.picker->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// The grid's picker in the current cell of a focused grid, the picker not
// focused itself: it paints as the highlighted cell, in the colours the
// grid's cell-colour event gives it (asked with the highlight).
TEST(DBDateTimePicker, InAFocusedGridItPaintsAsTheHighlightedCell)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
    ds.AddFieldDef(QStringLiteral("DATA"), ftDate);
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("ANA"), QDate(2014, 3, 1)});
    ds.AppendRecord({QStringLiteral("BETO"), QDate(2014, 4, 2)});
    ds.First();
    TDataSource fonte(&ds);
    // The window comes after the data, so the grid is destroyed before the data set it shows.
    QWidget top;
    auto *l = new QVBoxLayout(&top);
    auto *grade = new TuxDBGrid(&top);
    l->addWidget(grade);
    grade->SetOptions(dgBit(dgEditing) | dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColLines) | dgBit(dgRowLines));
    grade->SetDataSource(&fonte);
    int chamadas = 0;
    bool comDestaque = false;
    // Answers only for the DATA column, and only changes colours when asked with the highlight.
    // The grid's other cells ask too, so one highlighted call is enough to set the flag, and later
    // plain calls don't clear it.
    grade->OnCalcCellColors = [&](TField *f, TGridDrawState, bool destaque, QFont &, QColor &fundo, QColor &texto) {
        if (f && f->FieldName() == QLatin1String("DATA")) {
            ++chamadas;
            comDestaque = comDestaque || destaque;
            if (destaque) {
                fundo = QColor(0xFF, 0xE0, 0x40);
                texto = Qt::darkBlue;
            }
        }
    };
    top.resize(360, 160);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    grade->setFocus();
    settle();
    ASSERT_TRUE(grade->SetActiveFieldByName(QStringLiteral("DATA")));
    // Puts the editor over the current cell, DATA in the first record, without moving the focus:
    // the grid has to keep it, which is the state being checked.
    grade->PlaceCellControl();
    settle();
    TuxDBDateTimePicker *picker = grade->DateTimePicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    ASSERT_TRUE(grade->hasFocus());
    // Counting starts again, so that only the calls made while the picker paints itself for the
    // grab are seen.
    chamadas = 0;
    const QImage imagem = picker->grab().toImage();
    EXPECT_GT(chamadas, 0);
    EXPECT_TRUE(comDestaque);
    // The top row of pixels lies above the text, so the colour found is the background and not
    // part of a letter.
    EXPECT_EQ(imagem.pixelColor(4, 0), QColor(0xFF, 0xE0, 0x40)); // above the text
    testsupport::GravaTela(&top, QStringLiteral("dbdatetimepicker"), QStringLiteral("na_grade"));
}

namespace {
// Where a day of the page stands in the calendar.
QPoint PontoDoDia(TuxMonthCalendar &cal, const QDate &dia)
{
    // Tries a point every 3 pixels and stops at the first on the wanted day, near the top left of
    // its cell. The result is in the calendar's own coordinates, so a click on the day table has
    // to map it first.
    for (int y = 2; y < cal.height(); y += 3)
        for (int x = 2; x < cal.width(); x += 3)
            if (cal.DateAt(QPoint(x, y)) == dia) {
                // The middle of that cell: walk on while the same day.
                int x2 = x, y2 = y;
                // For a cell that covers x 42 to 81, the first hit is 44, the walk ends at 81, and
                // the middle is (44 + 81) / 2 = 62.
                while (cal.DateAt(QPoint(x2 + 1, y)) == dia)
                    ++x2;
                while (cal.DateAt(QPoint(x, y2 + 1)) == dia)
                    ++y2;
                return QPoint((x + x2) / 2, (y + y2) / 2);
            }
    // The day isn't on the page shown; callers can tell by the negative x.
    return QPoint(-1, -1);
}
QWidget *Dias(TuxMonthCalendar &cal)
{
    // The day table inside the calendar receives its mouse events through its viewport, so clicks
    // have to be sent there and not to the calendar.
    return cal.findChild<QAbstractItemView *>()->viewport();
}
} // namespace

// The part colours: each shows where it belongs (the title, the month's
// background, the days of the month, the trailing days), set one by one.
TEST(MonthCalendar, PartColoursShowWhereTheyBelong)
{
    TuxMonthCalendar cal;
    cal.resize(300, 220);
    cal.SetDateTimeClamped(D(2014, 3, 12));
    cal.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&cal)) << "a window that never became ready";
    TuxDateTimeColors *c = cal.CalColors();
    c->SetTitleBackColor(QColor(0x20, 0x60, 0x20));
    c->SetTitleTextColor(Qt::yellow);
    c->SetMonthBackColor(QColor(0xFF, 0xF4, 0xD0));
    c->SetTextColor(Qt::darkBlue);
    c->SetTrailingTextColor(QColor(0xC0, 0x40, 0x40));
    settle();
    const QImage img = cal.grab().toImage();
    // One pixel of the exact colour is enough. Smoothed letter edges blend with the background, so
    // most pixels of a digit may have neither colour.
    const auto contem = [&](const QRect &r, const QColor &cor) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y) == cor)
                    return true;
        return false;
    };
    // A box of 17 by 13 pixels centred on the middle of the day, small so that it takes in the
    // digits and some background without reaching into the neighbouring days.
    const auto celula = [&](const QDate &d) {
        const QPoint p = PontoDoDia(cal, d);
        return QRect(p - QPoint(8, 6), QSize(17, 13));
    };
    // The title bar is found by the object name Qt gives it inside QCalendarWidget; there is no
    // public accessor for it.
    const QWidget *titulo = cal.findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    ASSERT_NE(titulo, nullptr);
    // The 20th serves twice, once for its background and once for its digits. 02/04/2014 stands on
    // the March page as a trailing day. The title is sampled near its top, a quarter of the way
    // along.
    const struct {
        const char *parte;
        QRect onde;
        QColor cor;
    } casos[] = {
        {"titulo", QRect(titulo->mapTo(&cal, QPoint(titulo->width() / 4, 2)), QSize(4, 4)), QColor(0x20, 0x60, 0x20)},
        {"fundo do mes", celula(QDate(2014, 3, 20)), QColor(0xFF, 0xF4, 0xD0)},
        {"dia do mes", celula(QDate(2014, 3, 20)), QColor(Qt::darkBlue)},
        {"dia de outro mes", celula(QDate(2014, 4, 2)), QColor(0xC0, 0x40, 0x40)},
    };
    for (const auto &k : casos)
        EXPECT_TRUE(contem(k.onde, k.cor)) << k.parte;
    // Assign copies the published colours only.
    TuxDateTimeColors outra;
    outra.Assign(*c);
    EXPECT_EQ(outra.TitleBackColor(), QColor(0x20, 0x60, 0x20));
    EXPECT_EQ(outra.TrailingTextColor(), QColor(0xC0, 0x40, 0x40));
    testsupport::GravaTela(&cal, QStringLiteral("monthcalendar"), QStringLiteral("cores"));
}

// Mouse events carry the day under the pointer (day 0 off the days), and
// the multi-selection: Shift with a click or the arrows stretches a range
// from the date, never past MaxSelectCount days; one change at mouse-up.
TEST(MonthCalendar, MouseEventsCarryTheDayAndShiftSelectsARange)
{
    TuxMonthCalendar cal;
    cal.resize(300, 220);
    // Adds the option to those already set, leaving the others as they are.
    cal.SetOptions(cal.Options() | mdoMultiSelect);
    cal.SetDateTimeClamped(D(2014, 3, 12));
    cal.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&cal)) << "a window that never became ready";
    settle();
    // The fields are in the order in which the events pass them: month, day, year.
    struct Evento {
        int mes, dia, ano;
    };
    QList<Evento> descidas, subidas;
    cal.OnMouseDown = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, int m, int d, int a) {
        descidas.append({m, d, a});
    };
    cal.OnMouseUp = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, int m, int d, int a) {
        subidas.append({m, d, a});
    };
    int mudancas = 0;
    cal.OnChange = [&](QObject *) { ++mudancas; };
    QWidget *dias = Dias(cal);
    // The ASSERT here leaves only the lambda: if the day isn't on the page the failure is
    // recorded, no click is sent, and the test goes on to its next check.
    const auto clica = [&](const QDate &d, Qt::KeyboardModifiers m = {}) {
        const QPoint p = PontoDoDia(cal, d);
        ASSERT_GE(p.x(), 0) << d.toString().toStdString();
        QTest::mouseClick(dias, Qt::LeftButton, m, dias->mapFrom(&cal, p));
        settle();
    };
    // A day of the month, and one of the next month on the same page.
    const struct {
        QDate dia;
    } clicados[] = {{QDate(2014, 3, 20)}, {QDate(2014, 4, 3)}};
    for (const auto &k : clicados) {
        descidas.clear();
        subidas.clear();
        // A click on 03/04/2014 selects a day outside March, so each round goes back to 12/03/2014
        // to have the same page and the same starting date.
        cal.SetDateTimeClamped(D(2014, 3, 12));
        settle();
        clica(k.dia);
        ASSERT_EQ(descidas.size(), 1);
        EXPECT_EQ(descidas[0].dia, k.dia.day());
        EXPECT_EQ(descidas[0].mes, k.dia.month());
        EXPECT_EQ(descidas[0].ano, 2014);
        ASSERT_EQ(subidas.size(), 1);
        EXPECT_EQ(subidas[0].dia, k.dia.day());
    }
    // Off the days (the day names): day 0, the month shown.
    descidas.clear();
    cal.SetDateTimeClamped(D(2014, 3, 12));
    settle();
    // Three pixels from the top is the row of day names, where there is no day to report.
    QTest::mouseClick(dias, Qt::LeftButton, {}, QPoint(dias->width() / 2, 3));
    ASSERT_EQ(descidas.size(), 1);
    EXPECT_EQ(descidas[0].dia, 0);
    EXPECT_EQ(descidas[0].mes, 3);

    // Shift and a click: the range from the date to that day, one change.
    cal.SetDateTimeClamped(D(2014, 3, 12));
    // Cleared after the date is set, so that a change reported by the setter isn't counted with
    // the click's.
    mudancas = 0;
    clica(QDate(2014, 3, 18), Qt::ShiftModifier);
    EXPECT_EQ(cal.SelStart(), D(2014, 3, 12));
    EXPECT_EQ(cal.SelEnd(), D(2014, 3, 18));
    EXPECT_EQ(cal.Date(), D(2014, 3, 12)); // the anchor
    EXPECT_EQ(mudancas, 1);
    testsupport::GravaTela(&cal, QStringLiteral("monthcalendar"), QStringLiteral("intervalo"));
    // Shift and the arrows move the loose end.
    EXPECT_TRUE(cal.HandleKey(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(cal.SelEnd(), D(2014, 3, 19));
    EXPECT_TRUE(cal.HandleKey(Qt::Key_Up, Qt::ShiftModifier));
    EXPECT_EQ(cal.SelEnd(), D(2014, 3, 12));
    EXPECT_TRUE(cal.HandleKey(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(cal.SelStart(), D(2014, 3, 11));
    EXPECT_EQ(cal.SelEnd(), D(2014, 3, 12));
    // Never longer than MaxSelectCount days.
    cal.SetMaxSelectCount(5);
    clica(QDate(2014, 3, 28), Qt::ShiftModifier);
    EXPECT_EQ(cal.SelStart(), D(2014, 3, 12));
    EXPECT_EQ(cal.SelEnd(), D(2014, 3, 16));
    // Without the option a Shift click selects the one day.
    cal.SetOptions(cal.Options() & ~mdoMultiSelect);
    clica(QDate(2014, 3, 25), Qt::ShiftModifier);
    EXPECT_EQ(cal.SelStart(), cal.SelEnd());
}
