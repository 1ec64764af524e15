// The date-time picker widget: drop-down accept and cancel, the data link's
// write-back (NULL when cleared), and how it looks closed and dropped down.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QTest>
#include <QWidget>

#include "ScreenShots.h"
#include "TestSupport.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdbedit.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

double D(int y, int m, int d) { return datetimevalue::fromDate(QDate(y, m, d)); }

struct PickerWindow {
    FixedClock clock{QDateTime(QDate(2014, 3, 10), QTime(9, 30))};
    QWidget top;
    TuxDBDateTimePicker *picker = new TuxDBDateTimePicker(&top);
    TuxDBEdit *other = new TuxDBEdit(&top);
    PickerWindow()
    {
        Clock::setInstance(&clock);
        auto *l = new QFormLayout(&top);
        l->addRow(QStringLiteral("Data do evento:"), picker);
        l->addRow(QStringLiteral("Nome:"), other);
        top.resize(300, 80);
        top.show();
        top.activateWindow();
        QTest::qWaitForWindowActive(&top);
    }
    ~PickerWindow() { Clock::setInstance(nullptr); }
};

} // namespace

TEST(DBDateTimePicker, DropDownAcceptsAndCancels)
{
    testsupport::TempProgramDir home;
    PickerWindow w;
    w.picker->SetUnboundDataType(uxDTEdtDate);
    w.picker->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.picker->SetDate(D(2014, 2, 5));
    w.picker->setFocus();
    settle();

    // Escape restores the value from before the drop-down.
    QTest::keyClick(w.picker, Qt::Key_F4);
    settle();
    ASSERT_TRUE(w.picker->IsDroppedDown());
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Right); // the picker follows the calendar
    EXPECT_EQ(w.picker->Value(), D(2014, 2, 6));
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(w.picker->IsDroppedDown());
    EXPECT_EQ(w.picker->Value(), D(2014, 2, 5));
    EXPECT_EQ(w.picker->text(), QStringLiteral("05/02/2014"));

    // Enter accepts.
    QTest::keyClick(w.picker, Qt::Key_Down, Qt::AltModifier);
    settle();
    ASSERT_TRUE(w.picker->IsDroppedDown());
    QTest::keyClick(w.picker->Calendar(), Qt::Key_PageDown);
    QTest::keyClick(w.picker->Calendar(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(w.picker->IsDroppedDown());
    EXPECT_EQ(w.picker->Value(), D(2014, 3, 5));
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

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
    const QString closed = screenshots::save(&w.top, QStringLiteral("dbdatetimepicker"), QStringLiteral("window"));
    screenshots::save(w.picker->Calendar(), QStringLiteral("dbdatetimepicker"), QStringLiteral("dropped_down"));
    w.picker->CloseUp(true);
    EXPECT_FALSE(QImage(closed).isNull());
}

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
    w.other->SetDataSource(&src);
    w.other->SetDataField(QStringLiteral("NOME"));
    w.picker->SetDataSource(&src);
    w.picker->SetDataField(QStringLiteral("DATAEVENTO"));
    EXPECT_EQ(w.picker->text(), QStringLiteral("05/02/2014"));

    // Typed: day 20, then leave.
    w.picker->setFocus();
    settle();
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
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("DATAEVENTO"))->IsNull());

    // A date picker on a date-time field keeps the field's time when the day
    // changes, and writes NULL (not a bare time) when cleared.
    ds.FieldByName(QStringLiteral("DATAHORA"))->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    w.picker->SetDataField(QStringLiteral("DATAHORA"));
    w.picker->setFocus();
    settle();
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
