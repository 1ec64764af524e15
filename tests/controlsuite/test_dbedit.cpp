// The data-aware edit: picture masks on every key and on exit, date auto-fill
// with the space key, writing back to a bound field, and the focus it keeps
// when its exit check fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdotdot.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbedit.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {

// Drives the edit and its dialog combo with synthetic keys and clicks in an active window, then
// compares text, focus, beeps, messages and stored values. Two tests call the picture and mask
// functions directly, without a window. In the bound tests, typed text passes the mask key by key
// and reaches the field of an in-memory data set when the focus moves to another widget, which is
// where refusals show too. Focus changes and their follow-up work run through Qt's event queue, so
// a test calls settle() after setFocus() and before it checks; its five rounds also handle events
// posted by earlier rounds.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A small window with two edits and a dialog combo.
struct EditWindow {
    // Declared before the widgets because their initializers take its address as parent. It also
    // owns them: they go when the window is destroyed, so nothing deletes the raw pointers.
    QWidget top;
    TuxDBEdit *edit = new TuxDBEdit(&top);
    TuxDBEdit *other = new TuxDBEdit(&top);
    TuxDBComboDlg *combo = new TuxDBComboDlg(&top);
    EditWindow()
    {
        auto *l = new QFormLayout(&top);
        l->addRow(QStringLiteral("Data:"), edit);
        l->addRow(QStringLiteral("Nome:"), other);
        l->addRow(QStringLiteral("Processo:"), combo);
        top.resize(320, 110);
        top.show();
        top.activateWindow();
        // Keyboard focus needs an active window, so the tests depend on this wait. It is EXPECT
        // because gtest's fatal assertions return from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        // Tests that type straight away rely on the first edit holding the focus from here on.
        edit->setFocus();
        settle();
    }
};

// One record with a text, a date, a date with time, and a text field whose content looks like a
// date. The source is declared after the data set whose address it takes, so it is also destroyed
// first.
struct Declarants {
    TuxClientDataSet ds;
    TDataSource src{&ds};
    Declarants()
    {
        // The definitions must be complete before CreateDataSet(), and the values given to
        // AppendRecord() follow their order.
        ds.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
        ds.AddFieldDef(QStringLiteral("DATA"), ftDate);
        ds.AddFieldDef(QStringLiteral("DATAHORA"), ftDateTime);
        ds.AddFieldDef(QStringLiteral("CODIGO"), ftString, 10);
        ds.CreateDataSet();
        ds.AppendRecord({QStringLiteral("MARIA"), QDate(2013, 5, 6), QDateTime(QDate(2013, 5, 6), QTime(10, 30)),
                         QStringLiteral("01/01/2013")});
        ds.First();
    }
};

} // namespace

// uxPictureKey() edits the state it is given in place. pkHandled means it has made the change
// itself; with pkRefused and pkPassOn the text must come back untouched, and in the second case
// the key is left to the edit.
TEST(PictureKey, EveryKeyIsCheckedAndFilled)
{
    const QString mask = QStringLiteral("##/##/####");
    struct Case {
        QString text;
        int selStart, selLength;
        QChar key;
        TuxPictureKeyOutcome outcome;
        QString after;
        int caret;
    } cases[] = {
        {QString(), 0, 0, u'1', pkHandled, QStringLiteral("1"), 1},
        {QStringLiteral("1"), 1, 0, u'0', pkHandled, QStringLiteral("10/"), 3},            // literal filled in
        {QStringLiteral("10/01/2014"), 10, 0, u'5', pkRefused, QStringLiteral("10/01/2014"), 10}, // fifth year digit
        {QStringLiteral("10/01/2014"), 0, 10, u'3', pkHandled, QStringLiteral("3"), 1},   // all selected: replaced
        {QStringLiteral("10/01/2014"), 0, 1, u'x', pkPassOn, QStringLiteral("10/01/2014"), 0}, // inside: the edit decides
        {QStringLiteral("10/0"), 4, 0, u'a', pkRefused, QStringLiteral("10/0"), 4},
    };
    // Take "1" with the caret at 1 and the key '0': the digit completes the first group, the
    // mask's slash is added at once, and the result is "10/" with the caret at 3, behind the
    // slash.
    for (const Case &c : cases) {
        TuxEditText st{c.text, c.selStart, c.selLength};
        const TuxPictureKeyResult r = uxPictureKey(mask, true, 0, st, c.key);
        EXPECT_EQ(r.outcome, c.outcome) << c.text.toStdString() << " + " << QString(c.key).toStdString();
        EXPECT_EQ(st.text, c.after) << c.text.toStdString();
        // The caret is compared just for handled keys; in the other rows the caret column is not
        // checked.
        if (c.outcome == pkHandled) {
            EXPECT_EQ(st.selStart, c.caret) << c.text.toStdString();
        }
    }
    // A literal blank that the mask wants is put before the digit.
    TuxEditText st{QStringLiteral("123"), 3, 0};
    EXPECT_EQ(uxPictureKey(QStringLiteral("### ####"), true, 0, st, u'4').outcome, pkHandled);
    EXPECT_EQ(st.text, QStringLiteral("123 4"));
}

// The input has up to three parts split by semicolons: pattern, literal flag, blank character. The
// flag has no place in Qt's mask and is dropped.
TEST(EditMask, TranslatesToQtInputMask)
{
    // The digit codes swap meaning: '9' is optional in the source and '0' required, while Qt has
    // it the other way round, so "99/99/0000" becomes "00/00/9999". A leading '!' disappears, 'L'
    // becomes 'A', an escaped letter stays escaped, and a missing blank character defaults to '_'.
    // An empty mask stays empty, without that default.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("!99/99/0000;1;_"), QStringLiteral("00/00/9999;_")},
        {QStringLiteral("000.000.000-00;0; "), QStringLiteral("999.999.999-99; ")},
        {QStringLiteral(">LL-0;1;_"), QStringLiteral(">AA-9;_")},
        {QStringLiteral("\\A00"), QStringLiteral("\\A99;_")},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(uxEditMaskToInputMask(in), out) << in.toStdString();
}

TEST(DBEdit, MaskedDateTypedKeyByKey)
{
    EditWindow w;
    // Counts from its construction, so it has to exist before the first key is sent.
    systembeep::ScopedCounter beeps;
    w.edit->Picture()->SetPictureMask(QStringLiteral("##/##/####"));
    // Eight digits give ten characters, since the mask supplies both slashes. Each entry of the
    // second array is the text after the key of the same index, so the two must be changed
    // together.
    const char *keys = "10012014";
    const char *after[] = {"1", "10/", "10/0", "10/01/", "10/01/2", "10/01/20", "10/01/201", "10/01/2014"};
    for (int i = 0; keys[i]; ++i) {
        QTest::keyClick(w.edit, keys[i]);
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(after[i])) << "after key " << i;
    }
    // Checked before the extra key, so that the single beep below can come from the refusal alone.
    EXPECT_EQ(beeps.count(), 0);
    QTest::keyClick(w.edit, '5'); // a fifth year digit is refused
    EXPECT_EQ(w.edit->text(), QStringLiteral("10/01/2014"));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(w.edit->ValidatePicture(w.edit->text()));
}

TEST(DBEdit, IncompletePictureKeepsTheFocusAndBeeps)
{
    EditWindow w;
    systembeep::ScopedCounter beeps;
    w.edit->Picture()->SetPictureMask(QStringLiteral("##/##/####"));
    // The four digits become "10/01/", which fits the mask so far but lacks the year, so the exit
    // check has something to refuse.
    QTest::keyClicks(w.edit, "1001");
    w.other->setFocus();
    settle();
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_TRUE(w.edit->ExitPictureError());
    // Exactly one beep: the failed exit must not be checked a second time while the focus returns.
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(w.edit->text(), QStringLiteral("10/01/"));

    // AllowInvalidExit lets it go.
    w.edit->Picture()->SetAllowInvalidExit(true);
    // The text is still the incomplete "10/01/", so the option is the one thing that differs from
    // the refused exit above.
    w.other->setFocus();
    settle();
    EXPECT_TRUE(w.other->hasFocus());
}

TEST(DBEdit, PictureErrorOnExitNeverLosesTheStoredValue)
{
    testsupport::TempProgramDir home;
    Declarants d;
    // Here the mask comes from the data set's list, matched by field name, instead of being set on
    // the edit. Tabs separate the parts of an entry.
    d.ds.SetPictureMasks({QStringLiteral("CODIGO\t##/##/####\tT\tF")});
    EditWindow w;
    systembeep::ScopedCounter beeps;
    w.other->SetDataSource(&d.src);
    w.other->SetDataField(QStringLiteral("NOME"));
    w.edit->SetDataSource(&d.src);
    w.edit->SetDataField(QStringLiteral("CODIGO"));
    w.edit->setFocus();
    settle();
    // Fatal on purpose: the later checks mean nothing unless the edit starts from the stored
    // value.
    ASSERT_EQ(w.edit->text(), QStringLiteral("01/01/2013"));
    // With everything selected, the first digit replaces the old date; otherwise the full mask
    // would refuse it.
    QTest::keyClick(w.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.edit, "0203");
    EXPECT_EQ(w.edit->text(), QStringLiteral("02/03/"));
    w.other->setFocus();
    settle();
    EXPECT_TRUE(w.edit->hasFocus()) << "the focus stays in the edit";
    EXPECT_GE(beeps.count(), 1);
    ASSERT_FALSE(home.messages.shown.empty());
    // The wording is about a date although CODIGO is a string field.
    EXPECT_EQ(home.messages.lastText(), QStringLiteral("Data inválida."));
    // The refused text must not reach the field, not even in part.
    EXPECT_EQ(d.ds.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("01/01/2013"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("02/03/")) << "what was typed stays to be mended";

    // End drops the selection and puts the caret behind "02/03/". Without it the '2' would replace
    // the text instead of starting the year.
    QTest::keyClick(w.edit, Qt::Key_End); // the refused text is selected
    QTest::keyClicks(w.edit, "2014");
    EXPECT_EQ(w.edit->text(), QStringLiteral("02/03/2014"));
    // Forgets the first refusal, so a message printed by the check below belongs to the second
    // exit.
    home.messages.clear();
    w.other->setFocus();
    settle();
    EXPECT_TRUE(w.other->hasFocus()) << home.messages.lastText().toStdString();
    EXPECT_EQ(d.ds.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("02/03/2014"));
}

TEST(DBEdit, WritesBackToTheBoundField)
{
    testsupport::TempProgramDir home;
    Declarants d;
    EditWindow w;
    // An invalid QVariant stands for NULL, whereas an empty string is a valid value. Dates are
    // read day first: " 1 / 2 / 2014 " is 1 February, and the two-digit year in "3/4/49" gives
    // 2049. A date alone in a date-time field gets midnight.
    struct Case {
        const char *field;
        QString typed;      // empty: the text is deleted
        QVariant stored;    // what the field holds afterwards
    } cases[] = {
        {"NOME", QStringLiteral("JOSE"), QStringLiteral("JOSE")},
        {"NOME", QString(), QStringLiteral("")},                 // an empty text, not NULL
        {"DATA", QString(), QVariant()},                          // NULL
        {"DATA", QStringLiteral(" 1 / 2 / 2014 "), QDate(2014, 2, 1)},
        {"DATA", QStringLiteral("10/jan/2014"), QDate(2014, 1, 10)},
        {"DATA", QStringLiteral("3/4/49"), QDate(2049, 4, 3)},
        {"DATAHORA", QStringLiteral("10/jan/2014"), QDateTime(QDate(2014, 1, 10), QTime(0, 0))},
        {"DATAHORA", QString(), QVariant()},
    };
    w.other->SetDataSource(&d.src);
    w.other->SetDataField(QStringLiteral("CODIGO"));
    w.edit->SetDataSource(&d.src);
    // With the auto-fill on, the blanks in " 1 / 2 / 2014 " would be taken as requests for parts
    // of today's date.
    w.edit->SetAutoFillDate(false); // blanks typed as they are
    // The cases share one record and run in order, each starting from what the previous one
    // stored. Deleting DATAHORA, for instance, removes the value written by the case before it.
    for (const Case &c : cases) {
        const QString field = QString::fromLatin1(c.field);
        w.edit->SetDataField(field);
        w.edit->setFocus();
        settle();
        ASSERT_TRUE(w.edit->hasFocus()) << c.field;
        QTest::keyClick(w.edit, Qt::Key_A, Qt::ControlModifier);
        // An empty string would send no key at all and leave the old text selected, so deletion
        // needs a key of its own.
        if (c.typed.isEmpty())
            QTest::keyClick(w.edit, Qt::Key_Delete);
        else
            QTest::keyClicks(w.edit, c.typed);
        // Leaving the edit triggers the write, and it has to happen before the next round binds
        // the edit to another field.
        w.other->setFocus();
        settle();
        EXPECT_TRUE(w.other->hasFocus()) << c.field << " " << c.typed.toStdString();
        TField *f = d.ds.FieldByName(field);
        // Tells the two kinds of empty apart: NOME must be non-NULL after deletion, DATA and
        // DATAHORA must be NULL.
        EXPECT_EQ(f->IsNull(), !c.stored.isValid()) << c.field << " " << c.typed.toStdString();
        if (c.stored.isValid()) {
            EXPECT_EQ(f->Value(), c.stored) << c.field << " " << c.typed.toStdString();
        }
        EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
    }
}

TEST(DBEdit, SpaceFillsTodaysDatePartByPart)
{
    // A fixed day keeps the expected texts independent of the date on which the test runs. The
    // single-digit day and month also show that they are padded to "07" and "03".
    FixedClock clock(QDateTime(QDate(2014, 3, 7), QTime(9, 5, 0)));
    Clock::setInstance(&clock);
    EditWindow w;
    // No field is bound, so the edit has to be told that it holds a date before the space key can
    // fill one.
    w.edit->SetUnboundDataType(uxEdtDate);
    QTest::keyClick(w.edit, Qt::Key_Space);
    EXPECT_EQ(w.edit->text(), QStringLiteral("07/"));
    QTest::keyClick(w.edit, Qt::Key_Space);
    EXPECT_EQ(w.edit->text(), QStringLiteral("07/03/"));
    QTest::keyClick(w.edit, Qt::Key_Space);
    EXPECT_EQ(w.edit->text(), QStringLiteral("07/03/2014"));
    QTest::keyClick(w.edit, Qt::Key_Space); // a complete date-only edit takes nothing more
    EXPECT_EQ(w.edit->text(), QStringLiteral("07/03/2014"));

    // A day typed by hand is kept: the space adds just the separator, giving "10/" and not today's
    // "07/".
    w.edit->setText(QStringLiteral("10"));
    w.edit->setCursorPosition(2);
    QTest::keyClick(w.edit, Qt::Key_Space);
    EXPECT_EQ(w.edit->text(), QStringLiteral("10/"));
    // The clock is a local object, so the global pointer to it must be cleared before the function
    // ends.
    Clock::setInstance(nullptr);
}

TEST(DBEdit, EscapeRestoresTheTextFromEntryAndFiltersKeysByField)
{
    testsupport::TempProgramDir home;
    EditWindow w;
    // The focus must be elsewhere while "ABC" is set, so that entering the edit afterwards records
    // it as the text Escape goes back to.
    w.other->setFocus();
    settle();
    w.edit->setText(QStringLiteral("ABC"));
    w.edit->setFocus();
    settle();
    QTest::keyClicks(w.edit, "DEF");
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_EQ(w.edit->text(), QStringLiteral("ABC"));

    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("QUANTIDADE"), ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({5});
    TDataSource src(&ds);
    w.other->SetDataSource(&src);
    w.other->SetDataField(QStringLiteral("QUANTIDADE"));
    systembeep::ScopedCounter beeps;
    w.other->setFocus();
    settle();
    // Places the caret behind the stored "5" and drops any selection, so the accepted digit is
    // appended and makes "57".
    QTest::keyClick(w.other, Qt::Key_End);
    QTest::keyClicks(w.other, "x7");
    EXPECT_EQ(w.other->text(), QStringLiteral("57"));
    // One beep for two keys: the integer field refuses 'x' and takes '7'.
    EXPECT_EQ(beeps.count(), 1);
    w.edit->setFocus();
    settle();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger(), 57);

    // A read-only field takes no typing, even while its record is edited.
    ds.FieldByName(QStringLiteral("QUANTIDADE"))->SetReadOnly(true);
    // Puts the record into edit state first, so a refused key can be blamed on the field's
    // read-only flag and not on the data set's state.
    ds.Edit();
    w.other->setFocus();
    settle();
    QTest::keyClick(w.other, Qt::Key_End);
    QTest::keyClicks(w.other, "9");
    EXPECT_EQ(w.other->text(), QStringLiteral("57"));
    EXPECT_TRUE(w.other->isReadOnly());
}

TEST(DBComboDlg, ButtonAndKeysRaiseTheDialogEventWithTheDatasetEditing)
{
    testsupport::TempProgramDir home;
    Declarants d;
    EditWindow w;
    w.combo->SetDataSource(&d.src);
    w.combo->SetDataField(QStringLiteral("NOME"));
    int calls = 0;
    // Starts from a state the handler should never see, so a handler that did not run is also
    // caught by the dsEdit check.
    TDataSetState during = dsInactive;
    // Runs while the dialog counts as dropped down. It writes the field without calling Edit()
    // itself, relying on the combo to have put the data set into edit state.
    w.combo->OnCustomDlg = [&](QObject *) {
        ++calls;
        during = d.ds.State();
        EXPECT_TRUE(w.combo->IsDroppedDown());
        d.ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("ESCOLHIDO"));
    };
    QTest::mouseClick(w.combo->Button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(during, dsEdit);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    // The value the handler wrote to the field must show in the combo without any typing.
    EXPECT_EQ(w.combo->text(), QStringLiteral("ESCOLHIDO"));
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
    // F4 and Alt+Down raise the event once each, on top of the one click: 1 + 2 = 3.
    EXPECT_EQ(calls, 3);
    QTest::keyClick(w.combo, Qt::Key_Escape); // nothing dropped down: an ordinary Escape
    EXPECT_EQ(calls, 3);

    // A drop-down list opens its dialog with a click anywhere on the text.
    w.combo->SetStyle(csDropDownList);
    // The point lies near the left edge, on the text and away from the button.
    QTest::mouseClick(w.combo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(TuxComboButton::DefaultWidth(w.combo) >= 15, true);
}

// Mainly produces pictures to be looked at. What it checks itself is that the window becomes
// active and that the first saved file loads as an image.
TEST(DBEdit, LooksInEveryState)
{
    QWidget top;
    top.setWindowTitle(QStringLiteral("Edits"));
    auto *l = new QFormLayout(&top);
    auto add = [&](const QString &label, QWidget *w) { l->addRow(label, w); };
    auto *normal = new TuxDBEdit(&top);
    normal->setText(QStringLiteral("MARIA DA SILVA"));
    auto *focused = new TuxDBEdit(&top);
    focused->setText(QStringLiteral("10/01/2014"));
    auto *disabled = new TuxDBEdit(&top);
    disabled->setText(QStringLiteral("Desabilitado"));
    disabled->setEnabled(false);
    auto *readOnly = new TuxDBEdit(&top);
    readOnly->setText(QStringLiteral("Somente leitura"));
    readOnly->SetReadOnly(true);
    auto *framed = new TuxDBEdit(&top);
    framed->setText(QStringLiteral("1.234,56"));
    framed->SetUnboundAlignment(Qt::AlignRight);
    framed->Frame()->SetEnabled(true);
    // This style applies without the focus, so the framed edit is captured twice: first unfocused,
    // later with the focus.
    framed->Frame()->SetNonFocusStyle(efsFrameSingle);
    auto *combo = new TuxDBComboDlg(&top);
    combo->setText(QStringLiteral("Processo 123"));
    auto *arrow = new TuxDBComboDlg(&top);
    arrow->SetButtonStyle(cbsDownArrow);
    arrow->setText(QStringLiteral("Pessoa Física"));
    auto *comboOff = new TuxDBComboDlg(&top);
    comboOff->setText(QStringLiteral("Desabilitado"));
    comboOff->setEnabled(false);
    add(QStringLiteral("Normal:"), normal);
    add(QStringLiteral("Com foco:"), focused);
    add(QStringLiteral("Desabilitado:"), disabled);
    add(QStringLiteral("Somente leitura:"), readOnly);
    add(QStringLiteral("Moldura:"), framed);
    add(QStringLiteral("Diálogo:"), combo);
    add(QStringLiteral("Seta:"), arrow);
    add(QStringLiteral("Combo desabilitado:"), comboOff);
    auto *comboRo = new TuxDBComboDlg(&top);
    comboRo->setText(QStringLiteral("Somente leitura"));
    comboRo->SetReadOnly(true);
    add(QStringLiteral("Combo somente leitura:"), comboRo);
    top.resize(360, 290);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    // Set after the window is active and before the first capture, so the row labelled as focused
    // really shows that look.
    focused->setFocus();
    settle();
    const QString file = testsupport::GravaTela(&top, QStringLiteral("dbedit"), QStringLiteral("edits"));
    EXPECT_FALSE(QImage(file).isNull());
    framed->setFocus();
    settle();
    testsupport::GravaTela(&top, QStringLiteral("dbedit"), QStringLiteral("framed_focused"));
    combo->setFocus();
    settle();
    testsupport::GravaTela(&top, QStringLiteral("dbedit"), QStringLiteral("dialog_combo_focused"));
}

TEST(DBEdit, NumbersShowRightAlignedAndABlankEditMaskStoresNull)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("VALOR"), ftBCD, 2);
    ds.AddFieldDef(QStringLiteral("CEP"), ftString, 9);
    ds.CreateDataSet();
    ds.AppendRecord({qlonglong(12345600), QStringLiteral("70000-000")});
    ds.FieldByName(QStringLiteral("CEP"))->SetEditMask(QStringLiteral("00000-000;1;_"));
    TDataSource src(&ds);
    EditWindow w;
    w.edit->SetDataSource(&src);
    w.edit->SetDataField(QStringLiteral("VALOR"));
    w.other->SetDataSource(&src);
    w.other->SetDataField(QStringLiteral("CEP"));
    // The alignment depends on the focus, so the amount is first checked with the focus in the
    // other edit, then again after entering it.
    w.other->setFocus();
    settle();
    EXPECT_TRUE(w.edit->alignment() & Qt::AlignRight) << "an unfocused amount shows right-aligned";
    w.edit->setFocus();
    settle();
    EXPECT_TRUE(w.edit->alignment() & Qt::AlignLeft) << "and is edited left-aligned";

    // A masked text left blank stores NULL.
    w.other->setFocus();
    settle();
    // The field's own edit mask has been translated for Qt: required '0' digits become '9' and the
    // literal flag is gone.
    EXPECT_EQ(w.other->inputMask(), QStringLiteral("99999-999;_"));
    QTest::keyClick(w.other, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.other, Qt::Key_Delete);
    // A masked edit is not empty after Delete, because the '-' literal remains in its text;
    // blankness needs this separate test.
    EXPECT_TRUE(w.other->IsBlankMaskText());
    w.edit->setFocus();
    settle();
    // Unlike the unmasked NOME field, which stores an empty text when cleared, a blank masked
    // string becomes NULL.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("CEP"))->IsNull());
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

TEST(DBEdit, AnEditMaskThatKeepsNoLiteralsStoresTheDigitsAlone)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("CPF"), ftString, 11);
    ds.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("12345678901"), QStringLiteral("ANA")});
    // The '0' in the second part means that literals are not stored. The field is 11 characters
    // wide, enough for the digits but not for the 14 characters shown.
    ds.FieldByName(QStringLiteral("CPF"))->SetEditMask(QStringLiteral("000.000.000-00;0;_"));
    TDataSource src(&ds);
    EditWindow w;
    w.edit->SetDataSource(&src);
    w.edit->SetDataField(QStringLiteral("CPF"));
    w.other->SetDataSource(&src);
    w.other->SetDataField(QStringLiteral("NOME"));
    w.edit->setFocus();
    settle();
    EXPECT_EQ(w.edit->displayText(), QStringLiteral("123.456.789-01"));
    // Under a Qt input mask typed digits overwrite and the caret steps over literals, so starting
    // at the first position lets eleven digits replace the whole number.
    QTest::keyClick(w.edit, Qt::Key_Home);
    QTest::keyClicks(w.edit, "98765432100");
    // Checked before the focus leaves: the text to be stored already lacks the dots and the dash.
    EXPECT_EQ(w.edit->GetStoredText(), QStringLiteral("98765432100"));
    w.other->setFocus();
    settle();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CPF"))->AsString(), QStringLiteral("98765432100"));
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

namespace {

// Stands in for a grid that holds the edit as its cell editor: it publishes
// the grid base's class name and records the keys it is handed.
class FakeGridWidget : public QWidget, public TPublishedObject {
public:
    // Built on the first call and shared by all instances. It is chained to the base class's
    // table, so the entries published there stay reachable.
    static const TPropertyTable &ClassTable()
    {
        static const TPropertyTable table(QStringLiteral("TCustomGrid"), &TPublishedObject::ClassTable());
        return table;
    }
    const TPropertyTable &Published() const override { return ClassTable(); }
    QList<int> keys;

protected:
    // Does not call the base class, so the event stays accepted and the key stops here instead of
    // going on to the parent window.
    void keyPressEvent(QKeyEvent *e) override { keys.append(e->key()); }
};

} // namespace

TEST(DBEdit, ACellEditorHandsGridKeysToItsGrid)
{
    QWidget top;
    auto *grid = new FakeGridWidget;
    grid->setParent(&top);
    // Without a focus policy of its own the check that the grid holds the focus after a
    // handed-over key would have less to rest on, as a plain QWidget takes none by click or Tab.
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setProperty("alwaysShowEditor", true);
    grid->setGeometry(0, 0, 200, 60);
    auto *edit = new TuxDBEdit(grid);
    edit->setGeometry(5, 5, 120, 22);
    top.resize(200, 60);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    const struct {
        Qt::Key key;
        bool toGrid;
    } cases[] = {
        {Qt::Key_Down, true}, {Qt::Key_PageUp, true}, {Qt::Key_Escape, true},
        {Qt::Key_Home, true}, // the caret at the start
        {Qt::Key_A, false},
    };
    for (const auto &c : cases) {
        // A key handed to the grid takes the focus with it, so each round has to give it back to
        // the edit. The caret goes to 0 because Home is expected to reach the grid from there.
        edit->setFocus();
        settle();
        edit->setCursorPosition(0);
        grid->keys.clear();
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(!grid->keys.isEmpty(), c.toGrid) << c.key;
        if (c.toGrid) {
            EXPECT_EQ(grid->keys.value(0), int(c.key));
            EXPECT_TRUE(grid->hasFocus());
        }
    }
    // Just the letter key stayed in the edit and typed something; the navigation keys left no
    // trace in the text.
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

TEST(DBEdit, SpaceFillsTheTimePartsOfADateTimeEdit)
{
    // An afternoon hour shows the 12-hour form: 14 becomes "2" without a leading zero, while
    // minutes and seconds are padded.
    FixedClock clock(QDateTime(QDate(2014, 3, 7), QTime(14, 5, 9)));
    Clock::setInstance(&clock);
    EditWindow w;
    w.edit->SetUnboundDataType(uxEdtDateTime);
    // Each entry is the text after one more press. The blank between date and time takes a press
    // of its own, and so does the closing "PM".
    const char *after[] = {"07/", "07/03/", "07/03/2014", "07/03/2014 ", "07/03/2014 2:", "07/03/2014 2:05:",
                           "07/03/2014 2:05:09", "07/03/2014 2:05:09 PM"};
    for (const char *expected : after) {
        QTest::keyClick(w.edit, Qt::Key_Space);
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(expected));
    }
    QTest::keyClick(w.edit, Qt::Key_Space); // nothing more to fill
    EXPECT_EQ(w.edit->text(), QStringLiteral("07/03/2014 2:05:09 PM"));
    Clock::setInstance(nullptr);
}

// WordWrap: an edit taller than one line shows its text wrapped at words over
// its lines, focused (with the caret) or not; a one-line edit keeps one line.
TEST(DBEdit, WordWrapShowsTheTextOverTheLines)
{
    testsupport::TempProgramDir home;
    QWidget top;
    auto *l = new QFormLayout(&top);
    const QString texto = QStringLiteral("RUA DAS FLORES AMARELAS, NÚMERO MIL DUZENTOS E TRINTA E QUATRO, APARTAMENTO 56");
    auto *alta = new TuxDBEdit(&top);
    alta->SetWordWrap(true);
    alta->setFixedSize(180, 70);
    alta->setText(texto);
    l->addRow(QStringLiteral("Com quebra:"), alta);
    // The same text in the same size but without wrapping, as a control: it shows that the pixel
    // test below responds to wrapping and not to the box itself.
    auto *semQuebra = new TuxDBEdit(&top);
    semQuebra->setFixedSize(180, 70);
    semQuebra->setText(texto);
    l->addRow(QStringLiteral("Sem quebra:"), semQuebra);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    // Text in the lower half of the box only where it wraps.
    const auto linhasAbaixo = [](QWidget *w) {
        const QImage img = w->grab().toImage();
        const QColor fundo = img.pixelColor(img.width() - 6, img.height() - 6);
        for (int y = img.height() * 2 / 3; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x)
                if (img.pixelColor(x, y) != fundo)
                    return true;
        return false;
    };
    EXPECT_TRUE(linhasAbaixo(alta));
    EXPECT_FALSE(linhasAbaixo(semQuebra));
    alta->setFocus();
    // With the caret behind the last character, the focused edit must still spread its text over
    // the lower lines.
    alta->setCursorPosition(int(texto.size()));
    QApplication::processEvents();
    EXPECT_TRUE(linhasAbaixo(alta));
    testsupport::GravaTela(&top, QStringLiteral("dbedit"), QStringLiteral("quebra_de_linha"));
}
