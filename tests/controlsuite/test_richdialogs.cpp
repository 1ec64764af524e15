// The paragraph, tab and page-setup dialogs of the rich-text control, driven
// as a user would: fields typed, buttons pressed, the paragraph read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "GravaTela.h"
#include "RichEditTeste.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/uxpagesetup.h"
#include "controlsuite/uxrichedit.h"
#include "controlsuite/uxrichmeasure.h"
#include "controlsuite/uxrichparagraph.h"
#include "controlsuite/uxrichtab.h"
#include "platform/os/Printers.h"

namespace {

struct DialogWindow : testsupport::RichEditWindow {
    DialogWindow() { edit->setPlainText(QStringLiteral("primeiro parágrafo\nsegundo")); }
    // Measures are in twips, 1440 to the inch. The start indent places the first line and the
    // offset moves the following lines further from there, so 720 and 360 put the first line at
    // 0.5 inch and the rest at 0.75.
    void setParagraph(int start, int offset, QList<int> tabs = {})
    {
        TuxParagraphFormat p;
        p.startIndent = start;
        p.offset = offset;
        p.tabs = tabs;
        // The flags name the fields to apply, so the other values of the fresh format are not
        // meant to reach the paragraph.
        edit->SetParagraphFormat(TuxParagraphFormat::pmStartIndent | TuxParagraphFormat::pmOffset |
                                     TuxParagraphFormat::pmTabStops,
                                 QString(), p);
    }
};


// Looks a control up by its object name, which must match the dialog's exactly. ADD_FAILURE is
// used because the fatal assertions of GoogleTest cannot stand in a function that returns a value.
template <typename T>
T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no " << name;
    return w;
}

// Replaces the whole text in one go. setText does not emit textEdited, so reactions to real typing
// need QTest::keyClicks instead, as in the line spacing test.
void type(QLineEdit *e, const QString &text)
{
    e->setText(text);
}

} // namespace

TEST(RichParagraphDialog, ShowsTheParagraphAndAppliesTheFields)
{
    DialogWindow w;
    // The dialog shows this differently: the left field is the sum, 1080 / 1440 = 0,75, and the
    // first line is given relative to it, -360 / 1440 = -0,25.
    w.setParagraph(720, 360);
    // Has to be armed before ShowParagraphDialog, which does not return until the dialog is
    // closed.
    testsupport::WhenModal<TuxRichParagraphDialog>([](TuxRichParagraphDialog *d) {
        EXPECT_EQ(child<QLineEdit>(d, "LeftEdit")->text(), QStringLiteral("0,75''"));
        EXPECT_EQ(child<QLineEdit>(d, "FirstLineEdit")->text(), QStringLiteral("-0,25''"));
        EXPECT_EQ(child<QComboBox>(d, "AlignmentCombo")->count(), 3) << "Justify only with its option";
        testsupport::GravaTela(d, QStringLiteral("RichParagraphDialog"), QStringLiteral("paragraph"));
        // Left 1'' is 1440 and first line -0,5'' is -720, so reading back gives an offset of 720
        // and a start indent of 1440 - 720 = 720.
        type(child<QLineEdit>(d, "LeftEdit"), QStringLiteral("1''"));
        type(child<QLineEdit>(d, "FirstLineEdit"), QStringLiteral("-0,5''"));
        child<QComboBox>(d, "AlignmentCombo")->setCurrentIndex(2);
        // Entry 5 is Multiple, where the number counts lines. The paragraph stores twentieths of a
        // line, so 1,5 comes back as 30.
        child<QComboBox>(d, "LineSpacingComboBox")->setCurrentIndex(5);
        type(child<QLineEdit>(d, "WithinParagraphEdit"), QStringLiteral("1,5"));
        child<QPushButton>(d, "OKBtn")->click();
    });
    ASSERT_TRUE(w.edit->ShowParagraphDialog());
    const TuxParagraphFormat p = w.edit->GetParagraphFormat();
    EXPECT_EQ(p.offset, 720);
    EXPECT_EQ(p.startIndent, 720);
    EXPECT_EQ(p.alignment, TuxParagraphFormat::paRight);
    EXPECT_EQ(p.lineSpacingRule, 5);
    EXPECT_EQ(p.lineSpacing, 30);
}

TEST(RichParagraphDialog, AWrongOrEmptyFieldKeepsTheDialogOpen)
{
    DialogWindow w;
    w.setParagraph(720, 360);
    int attempts = 0;
    testsupport::WhenModal<TuxRichParagraphDialog>([&attempts](TuxRichParagraphDialog *d) {
        // Nothing at all, a unit without a number, a word, and a number that is refused as well:
        // each has to stop OK in the same way.
        for (const char *wrong : {"", "''", " cm", "abc", "23"}) {
            type(child<QLineEdit>(d, "RightEdit"), QString::fromUtf8(wrong));
            child<QPushButton>(d, "OKBtn")->click();
            EXPECT_TRUE(d->isVisible()) << wrong;
            EXPECT_EQ(d->focusWidget(), child<QLineEdit>(d, "RightEdit")) << wrong;
            // Moves the focus away, so that in the next round the dialog itself must have brought
            // it back to the refused field.
            child<QLineEdit>(d, "LeftEdit")->setFocus();
            ++attempts;
        }
        // Makes the right indent valid again, so that the empty spacing field is the only thing
        // left to hold OK back.
        type(child<QLineEdit>(d, "RightEdit"), QStringLiteral("0"));
        child<QComboBox>(d, "LineSpacingComboBox")->setCurrentIndex(5);
        child<QLineEdit>(d, "WithinParagraphEdit")->clear();
        child<QPushButton>(d, "OKBtn")->click();
        EXPECT_TRUE(d->isVisible()) << "Multiple without a number";
        child<QPushButton>(d, "CancelBtn")->click();
    });
    EXPECT_FALSE(w.edit->ShowParagraphDialog());
    // Shows that the loop ran through each wrong value and did not end early.
    EXPECT_EQ(attempts, 5);
    EXPECT_EQ(w.edit->GetParagraphFormat().startIndent, 720) << "Cancel leaves the paragraph";
    EXPECT_EQ(w.edit->GetParagraphFormat().offset, 360);
}

TEST(RichParagraphDialog, LineSpacingChoicesAndTheFirstGeneration)
{
    DialogWindow w;
    w.edit->SetMeasurementUnits(muCentimeters);
    // Adds the option to those already set; with it the alignment list grows from three entries to
    // four.
    w.edit->SetEditorOptions(w.edit->EditorOptions() | uxBit(reoShowJustifyButton));
    testsupport::WhenModal<TuxRichParagraphDialog>([](TuxRichParagraphDialog *d) {
        EXPECT_EQ(child<QComboBox>(d, "AlignmentCombo")->count(), 4);
        child<QComboBox>(d, "LineSpacingComboBox")->setCurrentIndex(4);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make the dialog fill in its default. 0,42 cm is a sixth of an
        // inch: 2.54 / 6 = 0.423.
        emit child<QComboBox>(d, "LineSpacingComboBox")->activated(4);
        EXPECT_EQ(child<QLineEdit>(d, "WithinParagraphEdit")->text(), QStringLiteral("0,42 cm"));
        child<QComboBox>(d, "LineSpacingComboBox")->setCurrentIndex(0);
        emit child<QComboBox>(d, "LineSpacingComboBox")->activated(0);
        EXPECT_EQ(child<QLineEdit>(d, "WithinParagraphEdit")->text(), QString());
        // Real key presses are needed here, because the switch from entry 0 to Multiple is a
        // reaction to typing.
        QTest::keyClicks(child<QLineEdit>(d, "WithinParagraphEdit"), QStringLiteral("2"));
        EXPECT_EQ(child<QComboBox>(d, "LineSpacingComboBox")->currentIndex(), 5) << "typing switches to Multiple";
        EXPECT_EQ(child<QLineEdit>(d, "WithinParagraphEdit")->text(), QStringLiteral("2"));
        child<QPushButton>(d, "OKBtn")->click();
    });
    ASSERT_TRUE(w.edit->ShowParagraphDialog());
    // Two lines at 20 units each.
    EXPECT_EQ(w.edit->GetParagraphFormat().lineSpacing, 40);

    // With version 1 the spacing controls are disabled, yet OK must still go through with them in
    // that state.
    w.edit->SetRichEditVersion(1);
    testsupport::WhenModal<TuxRichParagraphDialog>([](TuxRichParagraphDialog *d) {
        EXPECT_EQ(child<QLineEdit>(d, "BeforeParagraphEdit")->text(), QStringLiteral("0"));
        EXPECT_FALSE(child<QLineEdit>(d, "BeforeParagraphEdit")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "LineSpacingComboBox")->isEnabled());
        child<QPushButton>(d, "OKBtn")->click();
    });
    EXPECT_TRUE(w.edit->ShowParagraphDialog());
}

TEST(RichTabDialog, SetClearAndApplyTheStops)
{
    DialogWindow w;
    // Half an inch and one inch, which the dialog lists as 0,5'' and 1''.
    w.setParagraph(0, 0, {720, 1440});
    testsupport::WhenModal<TuxRichTabDialog>([](TuxRichTabDialog *d) {
        EXPECT_EQ(d->Entries(), (QStringList{QStringLiteral("0,5''"), QStringLiteral("1''")}));
        // Typed without a unit, the position is listed with the suffix, in order between the two
        // others, and the field is emptied for the next one.
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("0,75"));
        child<QPushButton>(d, "Button1")->click();
        EXPECT_EQ(d->Entries(), (QStringList{QStringLiteral("0,5''"), QStringLiteral("0,75''"), QStringLiteral("1''")}));
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), QString());
        // Compared as a position and not as text: "1" is the same stop as the listed 1'', so the
        // list does not grow.
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("1"));
        child<QPushButton>(d, "Button1")->click();
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("1")) << "a listed position stays typed";
        EXPECT_EQ(d->Entries().size(), 3);
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("3"));
        QTest::keyClick(child<QLineEdit>(d, "Edit1"), Qt::Key_Return); // Enter with text sets it
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->Entries().size(), 4);
        // The list now reads 0,5'', 0,75'', 1'' and 3'', so rows 0 and 2 are the half-inch and
        // one-inch stops that Button2 removes.
        child<QListWidget>(d, "ListBox1")->item(0)->setSelected(true);
        child<QListWidget>(d, "ListBox1")->item(2)->setSelected(true);
        child<QPushButton>(d, "Button2")->click();
        EXPECT_EQ(d->Entries(), (QStringList{QStringLiteral("0,75''"), QStringLiteral("3''")}));
        testsupport::GravaTela(d, QStringLiteral("RichTabDialog"), QStringLiteral("tabs"));
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("''"));
        child<QPushButton>(d, "OKButton")->click();
        EXPECT_TRUE(d->isVisible()) << "only the suffix is no position";
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("-1"));
        child<QPushButton>(d, "OKButton")->click(); // passes the length test, dropped by Set, closes
    });
    ASSERT_TRUE(w.edit->ShowTabDialog());
    // 0.75 * 1440 = 1080 and 3 * 1440 = 4320. The -1 left in the field when OK was pressed added
    // no stop.
    EXPECT_EQ(w.edit->GetParagraphFormat().tabs, (QList<int>{1080, 4320}));

    testsupport::WhenModal<TuxRichTabDialog>([](TuxRichTabDialog *d) {
        // Empties the whole list without a selection, and confirming must then clear the
        // paragraph's own stops.
        child<QPushButton>(d, "Button4")->click();
        QTest::keyClick(child<QLineEdit>(d, "Edit1"), Qt::Key_Return); // Enter in the empty edit confirms
    });
    ASSERT_TRUE(w.edit->ShowTabDialog());
    EXPECT_TRUE(w.edit->GetParagraphFormat().tabs.isEmpty());

    testsupport::WhenModal<TuxRichTabDialog>([](TuxRichTabDialog *d) {
        for (int i = 1; i <= 40; ++i) {
            // Gives 0,25 to 10 in quarter inches. QString::number writes a decimal point whatever
            // the locale, while the dialog is given a comma here.
            child<QLineEdit>(d, "Edit1")->setText(QString::number(i * 0.25).replace(QLatin1Char('.'), QLatin1Char(',')));
            d->SetButtonClick();
        }
        EXPECT_EQ(d->Entries().size(), 40);
        // Cancels, so the 40 entries are thrown away and the next dialog has to be filled again.
        child<QPushButton>(d, "Button3")->click();
    });
    EXPECT_FALSE(w.edit->ShowTabDialog());
    testsupport::WhenModal<TuxRichTabDialog>([](TuxRichTabDialog *d) {
        for (int i = 1; i <= 40; ++i) {
            child<QLineEdit>(d, "Edit1")->setText(QString::number(i * 0.25).replace(QLatin1Char('.'), QLatin1Char(',')));
            d->SetButtonClick();
        }
        child<QPushButton>(d, "OKButton")->click();
    });
    ASSERT_TRUE(w.edit->ShowTabDialog());
    // The list holds all 40 positions, but the paragraph ends up with 32: the limit applies when
    // the stops are set, not while they are collected.
    EXPECT_EQ(w.edit->GetParagraphFormat().tabs.size(), 32);
}

TEST(RichPageSetup, MarginsPaperAndPrinterComeBackUnchangedOrAsChosen)
{
    DialogWindow w;
    FakePrinters printers;
    printers.systemPrinters = {QStringLiteral("Laser")};
    // Installs a local object as the global instance, so it has to be taken out again before this
    // test returns and destroys it.
    Printers::setInstance(&printers);
    // The third value is the right margin and the fourth the bottom one. The bottom margin has a
    // digit more than its field shows: 1.2345 appears as 1.234, and WriteBack stores that shorter
    // value.
    w.edit->PrintMargins() = TuxPrintMargins{1.234, 1.0, 2.5, 1.2345};
    TuxPageSetupDialog d(&w.top);
    d.SetTargetRichEdit(w.edit);
    // Loads the fields from the target, so the target must be set first. Prepare and WriteBack are
    // called directly here to test them without running the dialog modally.
    d.Prepare();
    EXPECT_FALSE(child<QComboBox>((&d), "PaperCombo")->isEnabled()) << "paper only with printer width";
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>((&d), "BottomSpin")->value(), 1.234);
    d.show();
    testsupport::GravaTela(&d, QStringLiteral("RichPageSetup"), QStringLiteral("pagesetup"));
    d.WriteBack();
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Left, 1.234) << "an unchanged OK changes nothing";
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Right, 2.5);
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Bottom, 1.234);
    // The same object is run modally below, so it is taken off the screen first.
    d.hide();

    // Execute has to notice the new width by itself, as Prepare is not called again from here.
    w.edit->SetEditWidth(rewPrinterSize);
    testsupport::WhenModal<TuxPageSetupDialog>([](TuxPageSetupDialog *d) {
        EXPECT_TRUE(child<QComboBox>(d, "PaperCombo")->isEnabled());
        // The entry is found by the number stored with it and not by its place in the list; the
        // same number comes back from PrintPageSize.
        child<QComboBox>(d, "PaperCombo")->setCurrentIndex(child<QComboBox>(d, "PaperCombo")->findData(9));
        child<QRadioButton>(d, "LandscapeRadio")->setChecked(true);
        child<QDoubleSpinBox>(d, "LeftSpin")->setValue(2.54);
        child<QComboBox>(d, "PrinterCombo")->setCurrentText(QStringLiteral("Laser"));
        child<QPushButton>(d, "OKButton")->click();
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(w.edit->PrintPageSize(), 9);
    EXPECT_TRUE(w.edit->PrintLandscape());
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Left, 2.54);
    // The chosen printer goes to the shared Printers instance, while paper, orientation and
    // margins go to the editor.
    EXPECT_EQ(printers.currentPrinter(), QStringLiteral("Laser"));

    testsupport::WhenModal<TuxPageSetupDialog>([](TuxPageSetupDialog *d) {
        // Differs from the stored 2.54, so the last margin check would notice if Cancel wrote the
        // fields back.
        child<QDoubleSpinBox>(d, "LeftSpin")->setValue(5);
        child<QPushButton>(d, "CancelButton")->click();
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Left, 2.54);
    Printers::setInstance(nullptr);
}
