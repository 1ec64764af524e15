// The lookup combo over an in-memory lookup table of a few thousand codes,
// its drop-down list, and the incremental search edit.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdblook.h"
#include "platform/ui/gui/FocusGuard.h"

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Codes 1000 to 3999, each described as "Item <code>".
struct Tables {
    TuxClientDataSet codes;
    TuxClientDataSet data;
    TDataSource dataSource{&data};
    Tables()
    {
        codes.AddFieldDef(QStringLiteral("CODIGO"), ftString, 4);
        codes.AddFieldDef(QStringLiteral("DESCRICAO"), ftString, 30);
        codes.CreateDataSet();
        codes.DisableControls();
        for (int c = 1000; c < 4000; ++c)
            codes.AppendRecord({QString::number(c), QStringLiteral("Item %1").arg(c)});
        codes.EnableControls();
        codes.First();
        data.AddFieldDef(QStringLiteral("CODIGO"), ftString, 4);
        data.AddFieldDef(QStringLiteral("NOME"), ftString, 20);
        data.CreateDataSet();
        data.AppendRecord({QStringLiteral("1500"), QStringLiteral("primeiro")});
        data.AppendRecord({QStringLiteral("2500"), QStringLiteral("segundo")});
        data.First();
    }
    QString stored() const { return data.FieldByName(QStringLiteral("CODIGO"))->AsString(); }
};

struct Window {
    QWidget top;
    TuxDBLookupCombo *combo = new TuxDBLookupCombo(&top);
    TuxDBEdit *other = new TuxDBEdit(&top);
    explicit Window(Tables &t, bool bound = true)
    {
        combo->setObjectName(QStringLiteral("cbCodigo"));
        auto *l = new QFormLayout(&top);
        l->addRow(QStringLiteral("Código:"), combo);
        l->addRow(QStringLiteral("Nome:"), other);
        combo->SetLookupTable(&t.codes);
        combo->SetSelected({QStringLiteral("DESCRICAO\t20\tDescrição"), QStringLiteral("CODIGO\t6\tCódigo")});
        combo->SetLookupField(QStringLiteral("CODIGO"));
        if (bound) {
            combo->SetDataSource(&t.dataSource);
            combo->SetDataField(QStringLiteral("CODIGO"));
        }
        top.resize(320, 90);
        top.move(40, 40);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        combo->setFocus();
        settle();
    }
    TuxPopupGrid *list() const { return combo->PopupGrid(); }
};

void waitSearch(TuxDBCustomLookupCombo *combo)
{
    QTRY_VERIFY_WITH_TIMEOUT(!combo->SearchTimer()->isActive(), 2000);
    settle();
}

// A search edit over the codes' descriptions, shown and focused, that counts
// its searches and keeps whether the last one found a record.
struct SearchWindow {
    QWidget top;
    TuxIncrementalSearch *search = new TuxIncrementalSearch(&top);
    TDataSource codes;
    int searches = 0;
    bool lastFound = false;
    explicit SearchWindow(Tables &t) : codes(&t.codes)
    {
        search->SetDataSource(&codes);
        search->SetSearchField(QStringLiteral("DESCRICAO"));
        search->OnAfterSearch = [this](QObject *, bool found) {
            ++searches;
            lastFound = found;
        };
        top.resize(200, 40);
        top.show();
        search->setFocus();
        settle();
    }
};

// Runs `dialog` with `edit` above its OK and Cancel buttons and presses `key`
// in the edit once the dialog shows; returns how the dialog ended (99 when
// nothing closed it within two seconds).
int pressInDialog(QDialog &dialog, QWidget *edit, Qt::Key key)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *l = new QVBoxLayout(&dialog);
    l->addWidget(edit);
    l->addWidget(buttons);
    QTimer::singleShot(0, &dialog, [&] {
        edit->setFocus();
        QTest::keyClick(edit, key);
    });
    QTimer::singleShot(2000, &dialog, [&] { dialog.done(99); });
    return dialog.exec();
}

} // namespace

TEST(DBLookupCombo, ResolvesStoredAndShownValuesBothWays)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    // Stored code to shown description.
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
    EXPECT_EQ(w.combo->GetLookupValue(), QStringLiteral("1500"));
    t.data.Next();
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 2500"));
    // A code the lookup table lacks shows nothing.
    t.data.Edit();
    t.data.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("9999"));
    EXPECT_EQ(w.combo->text(), QString());
    t.data.Cancel();

    // Shown description to stored code: chosen in the list, written on leaving.
    t.data.First();
    w.combo->setFocus();
    settle();
    QTest::keyClick(w.combo, Qt::Key_F4);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    QTest::keyClicks(w.combo, QStringLiteral("Item 3210"));
    waitSearch(w.combo);
    EXPECT_TRUE(w.combo->MatchFlag());
    QTest::keyClick(w.combo, Qt::Key_Return);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 3210"));
    EXPECT_EQ(t.stored(), QStringLiteral("3210"));

    // Unbound: the value set shows its description; the value is read back.
    Tables u;
    Window free(u, false);
    free.combo->SetLookupValue(QStringLiteral("2001"));
    EXPECT_EQ(free.combo->text(), QStringLiteral("Item 2001"));
    EXPECT_EQ(free.combo->GetLookupValue(), QStringLiteral("2001"));
}

TEST(DBLookupCombo, TypingAPrefixFindsOrFindsNothing)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    QTest::keyClick(w.combo, Qt::Key_F4);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    // The search runs once, after the timer, not per key.
    QTest::keyClicks(w.combo, QStringLiteral("item 27"));
    EXPECT_TRUE(w.combo->SearchTimer()->isActive());
    waitSearch(w.combo);
    EXPECT_TRUE(w.combo->MatchFlag()); // case does not matter by default
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("2700"));

    // A prefix that names no record: no match, the lookup table stays where it was.
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("Zz"));
    waitSearch(w.combo);
    EXPECT_FALSE(w.combo->MatchFlag());
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("2700"));
    // Enter on a miss brings the saved text and value back; nothing is written.
    QTest::keyClick(w.combo, Qt::Key_Return);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
    EXPECT_EQ(t.stored(), QStringLiteral("1500"));

    // Case-sensitive searching refuses the lower-case text.
    w.combo->SetSeqSearchOptions(ssoBit(ssoEnabled) | ssoBit(ssoCaseSensitive));
    QTest::keyClick(w.combo, Qt::Key_F4);
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("item 3"));
    waitSearch(w.combo);
    EXPECT_FALSE(w.combo->MatchFlag());
    QTest::keyClick(w.combo, Qt::Key_Escape);
}

TEST(DBLookupCombo, EachKeyAndTheButtonDropDown)
{
    testsupport::TempProgramDir home;
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"F4", Qt::Key_F4, Qt::NoModifier},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier},
        {"Alt+PgDn", Qt::Key_PageDown, Qt::AltModifier},
        {"button", Qt::Key_unknown, Qt::NoModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        Window w(t);
        if (c.key == Qt::Key_unknown)
            QTest::mouseClick(w.combo->Button(), Qt::LeftButton);
        else
            QTest::keyClick(w.combo, c.key, c.mods);
        settle();
        ASSERT_TRUE(w.combo->IsDroppedDown());
        // The list shows the current value's record, the combo keeps the focus.
        EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("1500"));
        EXPECT_TRUE(w.combo->hasFocus());
        EXPECT_TRUE(w.list()->isWindow());
        // F4 on an open list leaves it open.
        QTest::keyClick(w.combo, Qt::Key_F4);
        EXPECT_TRUE(w.combo->IsDroppedDown());
        QTest::keyClick(w.combo, Qt::Key_Escape);
        EXPECT_FALSE(w.combo->IsDroppedDown());
    }
}

TEST(DBLookupCombo, ChoosingByKeysAndByMouse)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    // Keys: Down twice, Enter.
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::keyClick(w.combo, Qt::Key_Down);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1502"));
    QTest::keyClick(w.combo, Qt::Key_Return);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), QStringLiteral("1502"));
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1502"));

    // Tab on an open list accepts its row before the focus moves.
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_Up);
    QTest::keyClick(w.combo, Qt::Key_Tab);
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), QStringLiteral("1501"));

    // The button on an open list accepts its row and closes it.
    w.combo->setFocus();
    settle();
    QTest::mouseClick(w.combo->Button(), Qt::LeftButton);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::mouseClick(w.combo->Button(), Qt::LeftButton);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), QStringLiteral("1502"));

    // Mouse: a click on the list's third row chooses it and closes the list.
    w.combo->setFocus();
    settle();
    QTest::mouseClick(w.combo->Button(), Qt::LeftButton);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    TuxPopupGrid *list = w.list();
    const int firstRow = list->TitleRowCount();
    const QRect cell = list->CellRect(0, firstRow + 2);
    const QString expected = [&] {
        QString code;
        list->DataLink()->ReadBufferRecord(2, [&] { code = t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(); });
        return code;
    }();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), expected);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item ") + expected);
    EXPECT_TRUE(w.combo->hasFocus());
}

// The code shown in a row of the open list.
QString codeOfRow(TuxPopupGrid *list, int dataRow)
{
    QString code;
    list->DataLink()->ReadBufferRecord(dataRow, [&] { code = list->LookupTable()->FieldByName(QStringLiteral("CODIGO"))->AsString(); });
    return code;
}

QPoint rowCentre(TuxPopupGrid *list, int dataRow)
{
    return list->viewport()->mapToGlobal(list->CellRect(list->LeftCol(), list->TitleRowCount() + dataRow).center());
}

TEST(DBLookupCombo, PressingTheButtonAndDraggingIntoTheListChoosesOnRelease)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    QWidget *button = w.combo->Button();
    // The press opens the list at once; a move inside the button changes nothing.
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    QTest::mouseMove(button, button->rect().center() + QPoint(0, 1));
    EXPECT_TRUE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("1500"));
    TuxPopupGrid *list = w.list();
    // Into the list: the row under the pointer follows the held button.
    QTest::mouseMove(button, button->mapFromGlobal(rowCentre(list, 2)));
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), codeOfRow(list, 2));
    const QString chosen = codeOfRow(list, 4);
    QTest::mouseMove(button, button->mapFromGlobal(rowCentre(list, 4)));
    EXPECT_TRUE(w.combo->IsDroppedDown());
    // Released there: that row is chosen and stored, the list closes.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->mapFromGlobal(rowCentre(list, 4)));
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), chosen);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item ") + chosen);
    EXPECT_TRUE(w.combo->hasFocus());

    // A press on the button of an open list closes it keeping the value.
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), chosen);
}

TEST(DBLookupCombo, DraggingPastTheListScrollsItAndTheScrollBarMovesByLines)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    QTest::keyClick(w.combo, Qt::Key_F4);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    TuxPopupGrid *list = w.list();
    QWidget *vp = list->viewport();
    const int rows = list->DataLink()->RecordCount();
    ASSERT_EQ(rows, 8);
    const QString lastShown = codeOfRow(list, rows - 1);
    // Pressed on the last row and held below the list: it scrolls on, a record every 60 ms.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFromGlobal(rowCentre(list, rows - 1)));
    QTest::mouseMove(vp, QPoint(10, vp->height() + 20));
    QTRY_VERIFY_WITH_TIMEOUT(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsInteger() > lastShown.toInt() + 2, 3000);
    // Back inside, released on a row: that row is chosen.
    const QString chosen = codeOfRow(list, 3);
    QTest::mouseMove(vp, vp->mapFromGlobal(rowCentre(list, 3)));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFromGlobal(rowCentre(list, 3)));
    settle();
    EXPECT_FALSE(list->SelectScrollTimer()->isActive());
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), chosen);

    // The scroll bar's line commands show the record after the last visible
    // one (or before the first); the value stays until a row is chosen.
    QTest::keyClick(w.combo, Qt::Key_F4);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    const QString after = QString::number(codeOfRow(list, rows - 1).toInt() + 1);
    list->ModifyScrollBar(Qt::Vertical, scLineDown, 0);
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), after);
    const QString before = QString::number(codeOfRow(list, 0).toInt() - 1);
    list->ModifyScrollBar(Qt::Vertical, scLineUp, 0);
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), before);
    QTest::keyClick(w.combo, Qt::Key_Return);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.stored(), chosen);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item ") + chosen);
    // A key moves on from the chosen row, not from where the bar left the table.
    QTest::keyClick(w.combo, Qt::Key_F4);
    list->ModifyScrollBar(Qt::Vertical, scLineDown, 0);
    QTest::keyClick(w.combo, Qt::Key_Down);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item %1").arg(chosen.toInt() + 1));
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_EQ(t.stored(), chosen);
}

// Esc on a closed list-style combo on a form: bound to a field it restores
// the value and hands the focus to its parent control, as inside grids;
// bound to nothing it leaves the key to its window (a dialog's Cancel). An
// open list takes the Esc that closes it; a bound combo then hands the focus
// on as well.
TEST(DBLookupCombo, EscOnAClosedListStyleComboOnAForm)
{
    struct ContaEsc : QObject {
        int vezes = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
                ++vezes;
            return false;
        }
    };
    for (const bool ligado : {true, false}) {
        SCOPED_TRACE(ligado ? "bound" : "unbound");
        testsupport::TempProgramDir home;
        Tables t;
        Window w(t, ligado);
        w.combo->SetStyle(csDropDownList);
        ContaEsc janela;
        w.top.installEventFilter(&janela);
        w.top.setFocusPolicy(Qt::StrongFocus);
        // An open list first: Esc closes it, nothing else.
        QTest::keyClick(w.combo, Qt::Key_F4);
        ASSERT_TRUE(w.combo->IsDroppedDown());
        QTest::keyClick(w.combo, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(w.combo->IsDroppedDown());
        EXPECT_EQ(w.combo->hasFocus(), !ligado);
        EXPECT_EQ(janela.vezes, 0);
        w.combo->setFocus();
        settle();
        QTest::keyClick(w.combo, Qt::Key_Escape);
        settle();
        EXPECT_EQ(janela.vezes, ligado ? 0 : 1);
        EXPECT_EQ(QApplication::focusWidget() == &w.top, ligado);
    }
}

TEST(DBLookupCombo, EscRestoresAndAClickOutsideClosesWithoutChoosing)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_PageDown);
    EXPECT_NE(w.combo->text(), QStringLiteral("Item 1500"));
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
    EXPECT_EQ(w.combo->GetLookupValue(), QStringLiteral("1500"));
    EXPECT_EQ(t.stored(), QStringLiteral("1500"));

    // Typed text, then Esc with the list closed: the saved text comes back.
    QTest::keyClicks(w.combo, QStringLiteral("xyz"));
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));

    // A press outside the combo and its list closes the list; the value stays.
    QTest::keyClick(w.combo, Qt::Key_F4);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    QTest::mousePress(w.other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
    EXPECT_EQ(t.stored(), QStringLiteral("1500"));
    QTest::mouseRelease(w.other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A press inside the list does not close it.
    w.combo->setFocus();
    settle();
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::mousePress(w.list()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_TRUE(w.combo->IsDroppedDown());
    QTest::keyClick(w.combo, Qt::Key_Escape);

    // A typed text that matches nothing, then a press outside: the text is dropped.
    QTest::keyClick(w.combo, Qt::Key_F4);
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("Zz"));
    waitSearch(w.combo);
    ASSERT_FALSE(w.combo->MatchFlag());
    QTest::mousePress(w.other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    QTest::mouseRelease(w.other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
    EXPECT_EQ(t.stored(), QStringLiteral("1500"));
}

TEST(DBLookupCombo, NotInList)
{
    testsupport::TempProgramDir home;
    // Refused: text and value return to the saved ones, no close-up event.
    {
        Tables t;
        Window w(t);
        int closeUps = 0;
        QString offered;
        w.combo->OnCloseUp = [&](QObject *, TDataSet *, TDataSet *, bool) { ++closeUps; };
        w.combo->OnNotInList = [&](QObject *, TDataSet *, const QString &v, bool &accept) {
            offered = v;
            accept = false;
        };
        QTest::keyClick(w.combo, Qt::Key_F4);
        w.combo->selectAll();
        QTest::keyClicks(w.combo, QStringLiteral("Nada"));
        waitSearch(w.combo);
        QTest::keyClick(w.combo, Qt::Key_Return);
        EXPECT_EQ(offered, QStringLiteral("Nada"));
        EXPECT_FALSE(w.combo->IsDroppedDown());
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
        EXPECT_EQ(w.combo->GetLookupValue(), QStringLiteral("1500"));
        EXPECT_EQ(closeUps, 0);
        EXPECT_EQ(t.stored(), QStringLiteral("1500"));
    }
    // Accepted on a combo whose display field is its lookup field: the typed text is stored.
    {
        Tables t;
        Window w(t);
        w.combo->SetSelected({});
        w.combo->SetLookupField(QStringLiteral("CODIGO"));
        t.data.First();
        w.combo->setFocus();
        settle();
        EXPECT_EQ(w.combo->text(), QStringLiteral("1500"));
        w.combo->OnNotInList = [&](QObject *, TDataSet *, const QString &, bool &accept) { accept = true; };
        QTest::keyClick(w.combo, Qt::Key_F4);
        w.combo->selectAll();
        QTest::keyClicks(w.combo, QStringLiteral("0042"));
        waitSearch(w.combo);
        QTest::keyClick(w.combo, Qt::Key_Return);
        EXPECT_EQ(w.combo->text(), QStringLiteral("0042"));
        w.other->setFocus();
        settle();
        EXPECT_EQ(t.stored(), QStringLiteral("0042"));
    }
}

TEST(DBLookupCombo, NotInListWithTheListClosed)
{
    testsupport::TempProgramDir home;
    // Typed into the closed list and left: refused, the text and the stored value stay.
    {
        Tables t;
        Window w(t);
        QString offered;
        w.combo->OnNotInList = [&](QObject *, TDataSet *, const QString &v, bool &accept) {
            offered = v;
            accept = false;
        };
        w.combo->selectAll();
        QTest::keyClicks(w.combo, QStringLiteral("Nada"));
        w.other->setFocus();
        settle();
        EXPECT_EQ(offered, QStringLiteral("Nada"));
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
        EXPECT_EQ(t.stored(), QStringLiteral("1500"));
    }
    // Accepted on a combo whose display field is its lookup field: the typed text is stored.
    {
        Tables t;
        Window w(t);
        w.combo->SetSelected({});
        w.combo->SetLookupField(QStringLiteral("CODIGO"));
        w.combo->setFocus();
        settle();
        QString offered;
        w.combo->OnNotInList = [&](QObject *, TDataSet *, const QString &v, bool &) { offered = v; };
        w.combo->selectAll();
        QTest::keyClicks(w.combo, QStringLiteral("0042"));
        w.other->setFocus();
        settle();
        EXPECT_EQ(offered, QStringLiteral("0042"));
        EXPECT_EQ(t.stored(), QStringLiteral("0042"));
        EXPECT_EQ(w.combo->text(), QStringLiteral("0042"));
    }
}

TEST(DBLookupCombo, TextTypedIntoTheClosedListIsResolvedOnLeaving)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    // A whole description: its code is stored.
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("item 2222"));
    w.other->setFocus();
    settle();
    EXPECT_EQ(t.stored(), QStringLiteral("2222"));
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 2222"));
    // Anything else is dropped: the edit shows what the field holds.
    w.combo->setFocus();
    settle();
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("Item 22"));
    w.other->setFocus();
    settle();
    EXPECT_EQ(t.stored(), QStringLiteral("2222"));
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 2222"));
}

TEST(DBLookupCombo, PasteAndCutFollowTheEditingRules)
{
    testsupport::TempProgramDir home;
    struct Case {
        const char *name;
        QKeySequence keys;
        std::function<void(Window &, Tables &)> setup;
        bool done;
    };
    const QKeySequence paste(Qt::CTRL | Qt::Key_V), pasteIns(Qt::SHIFT | Qt::Key_Insert);
    const QKeySequence cut(Qt::CTRL | Qt::Key_X), cutDel(Qt::SHIFT | Qt::Key_Delete);
    auto nothing = [](Window &, Tables &) {};
    auto noAutoEdit = [](Window &, Tables &t) { t.dataSource.SetAutoEdit(false); };
    auto readOnly = [](Window &w, Tables &) { w.combo->SetReadOnly(true); };
    auto listStyle = [](Window &w, Tables &) { w.combo->SetStyle(csDropDownList); };
    auto listStyleOpen = [](Window &w, Tables &) {
        w.combo->SetStyle(csDropDownList);
        QTest::keyClick(w.combo, Qt::Key_F4);
    };
    auto autoDrop = [](Window &w, Tables &) { w.combo->SetAutoDropDown(true); };
    auto autoDropOpen = [](Window &w, Tables &) {
        w.combo->SetAutoDropDown(true);
        QTest::keyClick(w.combo, Qt::Key_F4);
    };
    auto autoDropListStyle = [](Window &w, Tables &) {
        w.combo->SetAutoDropDown(true);
        w.combo->SetStyle(csDropDownList);
    };
    auto autoDropListStyleClear = [](Window &w, Tables &) {
        w.combo->SetAutoDropDown(true);
        w.combo->SetStyle(csDropDownList);
        w.combo->SetAllowClearKey(true);
    };
    const Case cases[] = {
        {"paste while browsing (auto edit)", paste, nothing, true},
        {"paste, data source without auto edit", paste, noAutoEdit, false},
        {"paste, read-only combo", pasteIns, readOnly, false},
        {"paste into a closed list-style combo", paste, listStyle, false},
        {"Shift+Insert into a closed list-style combo", pasteIns, listStyle, false},
        {"paste into an open list-style combo", paste, listStyleOpen, true},
        {"paste while AutoDropDown waits (closed)", paste, autoDrop, false},
        {"paste into an open AutoDropDown combo", pasteIns, autoDropOpen, true},
        {"cut while browsing (auto edit)", cut, nothing, true},
        {"cut, data source without auto edit", cutDel, noAutoEdit, false},
        {"cut, read-only combo", cutDel, readOnly, false},
        {"cut from a closed list-style combo", cut, listStyle, false},
        {"cut, AutoDropDown list style without the clear key", cut, autoDropListStyle, false},
        {"cut, AutoDropDown list style with the clear key", cutDel, autoDropListStyleClear, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        Window w(t);
        QGuiApplication::clipboard()->setText(QStringLiteral("Item 2"));
        c.setup(w, t);
        w.combo->selectAll();
        const QString before = w.combo->text();
        QKeyEvent press(QEvent::KeyPress, c.keys[0].key(), c.keys[0].keyboardModifiers());
        QCoreApplication::sendEvent(w.combo, &press);
        settle();
        if (!c.done) {
            EXPECT_EQ(w.combo->text(), before);
            EXPECT_EQ(t.stored(), QStringLiteral("1500"));
            continue;
        }
        const bool isPaste = c.keys == paste || c.keys == pasteIns;
        EXPECT_EQ(w.combo->text(), isPaste ? QStringLiteral("Item 2") : QString());
        EXPECT_TRUE(w.combo->Modified());
        EXPECT_EQ(t.data.State(), dsEdit);
        if (isPaste && w.combo->IsDroppedDown()) {
            // Pasted into the open list: searched at once.
            EXPECT_FALSE(w.combo->SearchTimer()->isActive());
            EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("2000"));
        }
    }
}

TEST(DBLookupCombo, ClearKeyAndListStyle)
{
    testsupport::TempProgramDir home;
    // A list-style combo without the clear key ignores Backspace and Delete while closed.
    {
        Tables t;
        Window w(t);
        w.combo->SetStyle(csDropDownList);
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
            w.combo->selectAll();
            QTest::keyClick(w.combo, key);
            EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
        }
        // Typing does not reach a closed list-style combo either.
        QTest::keyClicks(w.combo, QStringLiteral("abc"));
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
    }
    // With the clear key, deleting the whole text clears the value, which is stored.
    {
        Tables t;
        Window w(t);
        w.combo->SetAllowClearKey(true);
        w.combo->selectAll();
        QTest::keyClick(w.combo, Qt::Key_Delete);
        EXPECT_EQ(w.combo->text(), QString());
        EXPECT_EQ(w.combo->GetLookupValue(), QString());
        w.other->setFocus();
        settle();
        EXPECT_EQ(t.stored(), QString());
    }
    // With the list open as well: the emptied text clears the value and the list's row.
    {
        Tables t;
        Window w(t);
        w.combo->SetAllowClearKey(true);
        QTest::keyClick(w.combo, Qt::Key_F4);
        w.combo->selectAll();
        QTest::keyClick(w.combo, Qt::Key_Delete);
        EXPECT_EQ(w.combo->GetLookupValue(), QString());
        EXPECT_EQ(w.list()->SelectedRow(), -1);
        QTest::keyClick(w.combo, Qt::Key_Return);
        w.other->setFocus();
        settle();
        EXPECT_EQ(t.stored(), QString());
        EXPECT_EQ(w.combo->text(), QString());
    }
    // A list-style combo with AutoDropDown: typing opens the list on the match.
    {
        Tables t;
        Window w(t);
        w.combo->SetStyle(csDropDownList);
        w.combo->SetAutoDropDown(true);
        w.combo->selectAll();
        QTest::keyClicks(w.combo, QStringLiteral("item 33"));
        waitSearch(w.combo);
        ASSERT_TRUE(w.combo->IsDroppedDown());
        EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("3300"));
        QTest::keyClick(w.combo, Qt::Key_Return);
        EXPECT_EQ(t.stored(), QStringLiteral("3300"));
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 3300"));
    }
}

TEST(DBLookupCombo, ShowMatchTextCompletesOnceAndBackspaceDoesNotBringItBack)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    w.combo->SetShowMatchText(true);
    QTest::keyClick(w.combo, Qt::Key_F4);
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("Item 12"));
    waitSearch(w.combo);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1200"));
    EXPECT_EQ(w.combo->selectedText(), QStringLiteral("00"));
    QTest::keyClick(w.combo, Qt::Key_Backspace);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 12"));
    w.combo->SetOptions(loBit(loSearchOnBackspace));
    QTest::keyClick(w.combo, Qt::Key_Backspace);
    waitSearch(w.combo);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1"));
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
}

TEST(DBLookupCombo, ACharacterThePictureTakesIsSearchedAtOnce)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t, false);
    w.combo->SetSelected({});
    w.combo->SetLookupField(QStringLiteral("CODIGO"));
    w.combo->Picture()->SetPictureMask(QStringLiteral("####"));
    QTest::keyClick(w.combo, Qt::Key_F4);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("27"));
    // No wait for the timer: the lookup table is there already.
    EXPECT_FALSE(w.combo->SearchTimer()->isActive());
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("2700"));
    EXPECT_EQ(w.combo->cursorPosition(), 2);
    // A character the picture refuses changes nothing and searches nothing.
    QTest::keyClicks(w.combo, QStringLiteral("x"));
    EXPECT_EQ(w.combo->text(), QStringLiteral("27"));
    QTest::keyClicks(w.combo, QStringLiteral("3"));
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("2730"));
    QTest::keyClick(w.combo, Qt::Key_Escape);
}

TEST(DBLookupCombo, DropDownLimitsAndACustomSearch)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    int before = 0;
    w.combo->OnBeforeDropDown = [&](QObject *) { ++before; };
    // 20 pixels wide or less: never opens, after the before-drop-down event.
    const QSize size = w.combo->size();
    w.combo->setMinimumWidth(0);
    w.combo->setFixedWidth(20);
    w.combo->OpenDropDown();
    EXPECT_EQ(before, 1);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    w.combo->setMinimumSize(0, 0);
    w.combo->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w.combo->resize(size);
    // The list takes its looks from the combo's drop-down options.
    w.combo->DropDownGridOptions()->TitleLines = 2;
    w.combo->DropDownGridOptions()->TitleAlignment = Qt::AlignHCenter;
    w.combo->DropDownGridOptions()->Color = QColor(0xDF, 0xE8, 0xED);
    w.combo->SetOptions(loBit(loTitles));
    w.combo->OpenDropDown();
    ASSERT_TRUE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.list()->TitleLines(), 2);
    EXPECT_EQ(w.list()->TitleAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(w.list()->Color(), QColor(0xDF, 0xE8, 0xED));
    w.combo->CloseDropDown(false);
    // DropDownCount 0 counts as one row.
    w.combo->SetDropDownCount(0);
    w.combo->SetOptions(loBit(loFixedDropDownHeight));
    w.combo->OpenDropDown();
    ASSERT_TRUE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.list()->DataLink()->BufferCount(), 1);
    w.combo->CloseDropDown(false);

    // A custom search replaces Locate: told the typed value, not asked to look up.
    TuxDBLookupCombo custom(&w.top);
    custom.SetLookupTable(&t.codes);
    custom.SetSelected({QStringLiteral("DESCRICAO	20	Descrição")});
    custom.SetLookupField(QStringLiteral("CODIGO"));
    QStringList calls;
    custom.OnPerformCustomSearch = [&](QObject *, TDataSet *table, const QString &field, const QString &value,
                                       bool performLookup, bool &found) {
        calls << field + u'=' + value + (performLookup ? QStringLiteral(" lookup") : QString());
        found = table->Locate(field, value, loCaseInsensitive | loPartialKey);
    };
    custom.setGeometry(10, 10, 150, 25);
    custom.show();
    custom.setFocus();
    settle();
    custom.OpenDropDown();
    custom.selectAll();
    QTest::keyClicks(&custom, QStringLiteral("item 3333"));
    waitSearch(&custom);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("DESCRICAO=item 3333"));
    EXPECT_TRUE(custom.MatchFlag());
    QTest::keyClick(&custom, Qt::Key_Return);
    EXPECT_EQ(custom.GetLookupValue(), QStringLiteral("3333"));
    EXPECT_EQ(custom.text(), QStringLiteral("Item 3333"));
}

TEST(DBLookupCombo, ButtonWidthShowButtonAndSearchOptions)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    // Without the button the text runs to the right edge.
    w.combo->SetShowButton(false);
    settle();
    EXPECT_FALSE(w.combo->Button()->isVisible());
    EXPECT_LE(w.combo->textMargins().right(), 2);
    w.combo->SetShowButton(true);
    settle();
    EXPECT_TRUE(w.combo->Button()->isVisible());
    // A set width, and 0 for the default (at least 15 pixels); the text stops at the button.
    w.combo->SetButtonWidth(30);
    settle();
    EXPECT_EQ(w.combo->Button()->width(), 30);
    EXPECT_GE(w.combo->textMargins().right(), 30);
    w.combo->SetButtonWidth(0);
    settle();
    EXPECT_GE(w.combo->Button()->width(), 15);

    // Searching switched off: typing into the open list searches nothing.
    w.combo->SetSeqSearchOptions(0);
    QTest::keyClick(w.combo, Qt::Key_F4);
    w.combo->selectAll();
    QTest::keyClicks(w.combo, QStringLiteral("Item 27"));
    EXPECT_FALSE(w.combo->SearchTimer()->isActive());
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("1500"));
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));

    // A custom search is asked to look up the exact value set while the lookup table is closed.
    Tables u;
    u.codes.Close();
    TuxDBLookupCombo custom(&w.top);
    custom.SetLookupTable(&u.codes);
    custom.SetSelected({QStringLiteral("DESCRICAO\t20\tDescrição")});
    custom.SetLookupField(QStringLiteral("CODIGO"));
    QStringList calls;
    custom.OnPerformCustomSearch = [&](QObject *, TDataSet *table, const QString &field, const QString &value,
                                       bool performLookup, bool &) {
        EXPECT_EQ(table, &u.codes);
        calls << field + u'=' + value + (performLookup ? QStringLiteral(" lookup") : QString());
    };
    custom.SetLookupValue(QStringLiteral("1234"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("CODIGO=1234 lookup")});
    EXPECT_EQ(custom.GetLookupValue(), QStringLiteral("1234"));
}

TEST(DBLookupCombo, SeveralKeyFieldsFindTheRecordByAllOfThem)
{
    testsupport::TempProgramDir home;
    // One code, described differently per calendar year.
    TuxClientDataSet codes;
    codes.AddFieldDef(QStringLiteral("CODIGO"), ftString, 4);
    codes.AddFieldDef(QStringLiteral("ANO"), ftInteger);
    codes.AddFieldDef(QStringLiteral("DESCRICAO"), ftString, 30);
    codes.CreateDataSet();
    codes.AppendRecord({QStringLiteral("0561"), 2013, QStringLiteral("Trabalho assalariado 2013")});
    codes.AppendRecord({QStringLiteral("0561"), 2014, QStringLiteral("Trabalho assalariado 2014")});
    codes.AppendRecord({QStringLiteral("0588"), 2013, QStringLiteral("Trabalho sem vínculo 2013")});
    codes.AppendRecord({QStringLiteral("0588"), 2014, QStringLiteral("Trabalho sem vínculo 2014")});
    codes.First();
    TuxClientDataSet data;
    data.AddFieldDef(QStringLiteral("CODIGO"), ftString, 4);
    data.AddFieldDef(QStringLiteral("ANO"), ftInteger);
    data.CreateDataSet();
    data.AppendRecord({QStringLiteral("0561"), 2014});
    data.AppendRecord({QStringLiteral("0588"), 2013});
    data.First();
    TDataSource source(&data);

    QWidget top;
    auto *combo = new TuxDBLookupCombo(&top);
    combo->setGeometry(10, 10, 220, 25);
    combo->SetLookupTable(&codes);
    combo->SetSelected({QStringLiteral("DESCRICAO\t28\tDescrição")});
    combo->SetLookupField(QStringLiteral("CODIGO;ANO"));
    combo->SetDataSource(&source);
    combo->SetDataField(QStringLiteral("CODIGO"));
    top.resize(260, 60);
    top.show();
    combo->setFocus();
    settle();
    // Shown: the description of the code in the record's own year.
    EXPECT_EQ(combo->text(), QStringLiteral("Trabalho assalariado 2014"));
    data.Next();
    EXPECT_EQ(combo->text(), QStringLiteral("Trabalho sem vínculo 2013"));
    QString mapped;
    ASSERT_TRUE(combo->GetMappedDisplayText(QStringLiteral("0588"), mapped));
    EXPECT_EQ(mapped, QStringLiteral("Trabalho sem vínculo 2013"));
    // The list opens on that record; a row chosen writes both keys.
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_TRUE(combo->IsDroppedDown());
    EXPECT_EQ(codes.RecNo(), 3);
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->text(), QStringLiteral("Trabalho assalariado 2013"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(data.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("0561"));
    EXPECT_EQ(data.FieldByName(QStringLiteral("ANO"))->AsInteger(), 2013);
    data.Post();
    data.First();
    EXPECT_EQ(combo->text(), QStringLiteral("Trabalho assalariado 2014"));
    data.Next();
    EXPECT_EQ(combo->text(), QStringLiteral("Trabalho assalariado 2013"));
    // A pair the lookup table lacks shows nothing.
    data.Edit();
    data.FieldByName(QStringLiteral("ANO"))->SetAsInteger(2012);
    data.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("0588"));
    EXPECT_EQ(combo->text(), QString());
    data.Cancel();
}

TEST(DBLookupCombo, NavigatorFollowsTheLookupTable)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t, false);
    w.combo->SetNavigator(true);
    t.codes.Locate(QStringLiteral("CODIGO"), QStringLiteral("3100"), 0);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 3100"));
    w.combo->SetNavigator(false);
    t.codes.Next();
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 3100"));
}

TEST(DBLookupCombo, ListIsPlacedInsideTheWorkAreaAndSizedToItsRows)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    QTest::keyClick(w.combo, Qt::Key_F4);
    const QRect work = w.combo->screen()->availableGeometry();
    QRect g = w.list()->geometry();
    EXPECT_TRUE(work.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    EXPECT_GE(g.width(), w.combo->width() - 4);
    EXPECT_EQ(g.top(), w.combo->mapToGlobal(QPoint(0, 0)).y() + w.combo->height() - 1);
    QTest::keyClick(w.combo, Qt::Key_Escape);
    // A borderless combo has no lower border to overlap: its list opens one pixel lower.
    w.combo->setFrame(false);
    w.combo->setFocus();
    settle();
    QTest::keyClick(w.combo, Qt::Key_F4);
    ASSERT_TRUE(w.combo->IsDroppedDown());
    EXPECT_EQ(w.list()->geometry().top(), w.combo->mapToGlobal(QPoint(0, 0)).y() + w.combo->height());
    QTest::keyClick(w.combo, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(w.combo->IsDroppedDown());
    w.combo->setFrame(true);
    w.combo->setFocus();
    settle();

    // Right-aligned and wider than the combo: the list's right edge stays at the combo's.
    w.combo->SetDropDownAlignment(taRightJustify);
    w.combo->SetDropDownWidth(w.combo->width() + 80);
    QTest::keyClick(w.combo, Qt::Key_F4);
    g = w.list()->geometry();
    EXPECT_EQ(g.width(), w.combo->width() + 80);
    EXPECT_EQ(g.left() + g.width() - 1, w.combo->mapToGlobal(QPoint(w.combo->width(), 0)).x());
    QTest::keyClick(w.combo, Qt::Key_Escape);
    w.combo->SetDropDownAlignment(taLeftJustify);
    w.combo->SetDropDownWidth(0);

    // Near the bottom of the work area the list opens above the combo.
    w.top.move(work.left() + 10, work.bottom() - w.top.height() - 5);
    settle();
    QTest::keyClick(w.combo, Qt::Key_F4);
    g = w.list()->geometry();
    EXPECT_LT(g.top(), w.combo->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(work.contains(g));
    QTest::keyClick(w.combo, Qt::Key_Escape);

    // Fewer records than rows: the list is only as high as its records.
    TuxClientDataSet few;
    few.AddFieldDef(QStringLiteral("CODIGO"), ftString, 4);
    few.CreateDataSet();
    few.AppendRecord({QStringLiteral("1")});
    few.AppendRecord({QStringLiteral("2")});
    TuxDBLookupCombo small(&w.top);
    small.SetLookupTable(&few);
    small.SetLookupField(QStringLiteral("CODIGO"));
    small.setGeometry(10, 10, 120, 25);
    small.show();
    small.setFocus();
    settle();
    small.OpenDropDown();
    const int twoRows = small.PopupGrid()->height();
    small.CloseDropDown(false);
    small.SetOptions(loBit(loFixedDropDownHeight));
    small.OpenDropDown();
    EXPECT_GT(small.PopupGrid()->height(), twoRows * 3);
    small.CloseDropDown(false);
}

TEST(DBLookupCombo, SetupErrors)
{
    testsupport::TempProgramDir home;
    Tables t;
    TuxDBLookupCombo combo;
    combo.SetLookupTable(&t.codes);
    TDataSource same(&t.codes);
    EXPECT_THROW(combo.SetDataSource(&same), EInvalidOperation);
    try {
        combo.SetLookupField(QStringLiteral("NAOHA"));
        ADD_FAILURE();
    } catch (const EInvalidOperation &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Field 'NAOHA' not found"));
    }
    TuxDBLookupCombo none;
    none.resize(120, 25);
    none.OpenDropDown();
    EXPECT_FALSE(none.IsDroppedDown());
    EXPECT_EQ(home.messages.lastText(), QStringLiteral("No lookup table specified!"));
}

// A grid whose CODIGO column is edited by a lookup combo, the combo placed in
// the current cell; the grid's own key options unless `keys` says otherwise.
struct GridWindow {
    QWidget top;
    TuxDBGrid *grid = new TuxDBGrid(&top);
    TuxDBLookupCombo *combo = new TuxDBLookupCombo(&top);
    explicit GridWindow(Tables &t, std::optional<TuxDBGridKeyOptions> keys = std::nullopt)
    {
        auto *l = new QFormLayout(&top);
        combo->setObjectName(QStringLiteral("cbCodigo"));
        combo->hide();
        combo->SetLookupTable(&t.codes);
        combo->SetSelected({QStringLiteral("DESCRICAO\t20\tDescrição")});
        combo->SetLookupField(QStringLiteral("CODIGO"));
        combo->SetDataSource(&t.dataSource);
        combo->SetDataField(QStringLiteral("CODIGO"));
        l->addRow(grid);
        grid->SetOptions(dgBit(dgEditing) | dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColLines) |
                         dgBit(dgRowLines) | dgBit(dgTabs));
        if (keys)
            grid->SetKeyOptions(*keys);
        t.data.FieldByName(QStringLiteral("CODIGO"))->SetDisplayWidth(14);
        t.data.SetControlType({QStringLiteral("CODIGO;CustomEdit;cbCodigo")});
        grid->SetDataSource(&t.dataSource);
        top.resize(420, 220);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        grid->setFocus();
        settle();
        EXPECT_TRUE(grid->SetActiveFieldByName(QStringLiteral("CODIGO")));
        grid->PlaceCellControl();
        settle();
        EXPECT_EQ(grid->ActiveControl(), combo);
    }
    void focusCombo()
    {
        combo->setFocus();
        settle();
    }
};

TEST(DBLookupCombo, InsideAGridColumn)
{
    testsupport::TempProgramDir home;
    Tables t;
    GridWindow w(t);
    ASSERT_FALSE(::testing::Test::HasFailure()); // the window active, the combo placed in its cell
    TuxDBGrid *grid = w.grid;
    TuxDBLookupCombo *combo = w.combo;
    ASSERT_EQ(grid->ActiveControl(), combo);
    EXPECT_EQ(combo->parentWidget(), grid);
    // The cell shows the description of the stored code.
    EXPECT_EQ(combo->PaintedCellText(), QStringLiteral("Item 1500"));
    // Down with the list closed moves the grid's row; Alt+Down opens the list.
    combo->setFocus();
    settle();
    QTest::keyClick(combo, Qt::Key_Down);
    settle();
    EXPECT_EQ(t.data.RecNo(), 2);
    combo->setFocus();
    settle();
    EXPECT_EQ(combo->text(), QStringLiteral("Item 2500"));
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->IsDroppedDown());
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(t.stored(), QStringLiteral("2501"));
    settle();
    EXPECT_EQ(combo->text(), QStringLiteral("Item 2501"));
    // The other rows show the descriptions of their codes too.
    QString shown;
    EXPECT_TRUE(combo->GetMappedDisplayText(QStringLiteral("1500"), shown));
    EXPECT_EQ(shown, QStringLiteral("Item 1500"));
    EXPECT_FALSE(combo->GetMappedDisplayText(QStringLiteral("0001"), shown));
    testsupport::GravaTela(&w.top, QStringLiteral("DBLookupCombo"), QStringLiteral("in_grid"));
}

// Alt+Down pressed on the grid itself, its current cell showing the
// column's control: the control takes the focus with its list open.
TEST(DBLookupCombo, AltDownOnTheGridOpensTheEmbeddedControl)
{
    testsupport::TempProgramDir home;
    Tables t;
    GridWindow w(t);
    ASSERT_EQ(w.grid->ActiveControl(), w.combo);
    ASSERT_TRUE(w.combo->isVisible());
    w.grid->setFocus();
    settle();
    ASSERT_TRUE(w.grid->hasFocus());
    QTest::keyClick(w.grid, Qt::Key_Down, Qt::AltModifier);
    settle();
    EXPECT_TRUE(w.combo->hasFocus());
    EXPECT_TRUE(w.combo->IsDroppedDown());
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::keyClick(w.combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(t.stored(), QStringLiteral("1501"));
    // Without Alt, Down on the grid moves its row and opens nothing.
    w.grid->setFocus();
    settle();
    QTest::keyClick(w.grid, Qt::Key_Down);
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_EQ(t.data.RecNo(), 2);
}

TEST(DBLookupCombo, EnterAndEscInAGridCellWithTheListOpen)
{
    testsupport::TempProgramDir home;
    // Under dgEnterToTab, Enter accepts the row and moves on to the next column.
    {
        Tables t;
        GridWindow w(t, dgKeyBit(dgEnterToTab));
        w.focusCombo();
        QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(w.combo->IsDroppedDown());
        QTest::keyClick(w.combo, Qt::Key_Down);
        QTest::keyClick(w.combo, Qt::Key_Return);
        settle();
        EXPECT_FALSE(w.combo->IsDroppedDown());
        EXPECT_EQ(t.stored(), QStringLiteral("1501"));
        ASSERT_NE(w.grid->SelectedField(), nullptr);
        EXPECT_EQ(w.grid->SelectedField()->FieldName(), QStringLiteral("NOME"));
        EXPECT_FALSE(w.combo->hasFocus());
    }
    // Without it, Enter accepts and the combo keeps the focus.
    {
        Tables t;
        GridWindow w(t, 0);
        w.focusCombo();
        QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(w.combo, Qt::Key_Down);
        QTest::keyClick(w.combo, Qt::Key_Return);
        settle();
        EXPECT_EQ(t.stored(), QStringLiteral("1501"));
        EXPECT_TRUE(w.combo->hasFocus());
        EXPECT_EQ(w.grid->SelectedField()->FieldName(), QStringLiteral("CODIGO"));
        // Esc with the list open: closed, text and value back, the focus to the grid.
        QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(w.combo->IsDroppedDown());
        QTest::keyClick(w.combo, Qt::Key_Down);
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1502"));
        QTest::keyClick(w.combo, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(w.combo->IsDroppedDown());
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1501"));
        EXPECT_EQ(t.stored(), QStringLiteral("1501"));
        EXPECT_TRUE(w.grid->hasFocus());
        testsupport::GravaTela(&w.top, QStringLiteral("DBLookupCombo"), QStringLiteral("in_grid_grid_focused"));
        // Tab with the list open (a grid with dgTabs): the row is accepted, the next column entered.
        w.grid->SetActiveFieldByName(QStringLiteral("CODIGO"));
        w.grid->PlaceCellControl();
        w.combo->setFocus();
        settle();
        QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(w.combo->IsDroppedDown());
        QTest::keyClick(w.combo, Qt::Key_Up);
        QTest::keyClick(w.combo, Qt::Key_Tab);
        settle();
        EXPECT_FALSE(w.combo->IsDroppedDown());
        EXPECT_EQ(t.stored(), QStringLiteral("1500"));
        EXPECT_EQ(w.grid->SelectedField()->FieldName(), QStringLiteral("NOME"));
    }
}

TEST(DBLookupCombo, BorderlessComboLeavesEnterAndEscToItsDialog)
{
    testsupport::TempProgramDir home;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
        Tables t;
        QDialog dialog;
        auto *combo = new TuxDBLookupCombo(&dialog);
        combo->SetLookupTable(&t.codes);
        combo->SetSelected({QStringLiteral("DESCRICAO\t20\tDescrição")});
        combo->SetLookupField(QStringLiteral("CODIGO"));
        combo->setFrame(false);
        EXPECT_EQ(pressInDialog(dialog, combo, key),
                  key == Qt::Key_Return ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
    // With its border, Enter stays in the combo.
    Tables t;
    QDialog dialog;
    auto *combo = new TuxDBLookupCombo(&dialog);
    combo->SetLookupTable(&t.codes);
    combo->SetLookupField(QStringLiteral("CODIGO"));
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *l = new QVBoxLayout(&dialog);
    l->addWidget(combo);
    l->addWidget(ok);
    QTimer::singleShot(0, &dialog, [&] {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Return);
        QTimer::singleShot(50, &dialog, [&] { dialog.done(99); });
    });
    EXPECT_EQ(dialog.exec(), 99);
}

TEST(DBLookupCombo, Screens)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    w.combo->SetOptions(loBit(loTitles) | loBit(loColLines));
    w.other->setFocus();
    settle();
    testsupport::GravaTela(&w.top, QStringLiteral("DBLookupCombo"), QStringLiteral("closed"));
    w.combo->setFocus();
    settle();
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_Down);
    settle();
    ASSERT_TRUE(w.combo->IsDroppedDown());
    // The window and its list, side by side in one picture.
    const QRect frame = w.top.frameGeometry().united(w.list()->geometry());
    QPixmap shot(frame.size());
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        p.drawPixmap(w.top.geometry().topLeft() - frame.topLeft(), w.top.grab());
        p.drawPixmap(w.list()->geometry().topLeft() - frame.topLeft(), w.list()->grab());
    }
    QString root = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/zorv-screens");
    QDir().mkpath(root + QStringLiteral("/screens/DBLookupCombo"));
    EXPECT_TRUE(shot.save(root + QStringLiteral("/screens/DBLookupCombo/dropped_down.png")));
    QTest::keyClick(w.combo, Qt::Key_Escape);
    // A list-style combo, focused: its text highlighted.
    w.combo->SetStyle(csDropDownList);
    w.combo->update();
    settle();
    testsupport::GravaTela(&w.top, QStringLiteral("DBLookupCombo"), QStringLiteral("list_style_focused"));
}

// The rightmost column of text ink left of `limit` (-1 when none).
int rightmostInk(const QImage &image, int limit, int top, int bottom)
{
    for (int x = limit - 1; x >= 0; --x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) < 110)
                return x;
    return -1;
}

TEST(DBLookupCombo, LooksOfTheButtonTheFrameAndAlignedText)
{
    testsupport::TempProgramDir home;
    Tables t;
    TuxClientDataSet numbers;
    numbers.AddFieldDef(QStringLiteral("NUMERO"), ftInteger);
    numbers.CreateDataSet();
    for (int n = 1; n <= 60; ++n)
        numbers.AppendRecord({n * 7});
    numbers.First();

    QWidget top;
    auto *form = new QFormLayout(&top);
    auto make = [&](const QString &label, TDataSet *table, const QString &field, const QString &value) {
        auto *c = new TuxDBLookupCombo(&top);
        c->SetLookupTable(table);
        if (table == &t.codes)
            c->SetSelected({QStringLiteral("DESCRICAO\t20\tDescrição")});
        c->SetLookupField(field);
        form->addRow(label, c);
        c->SetLookupValue(value);
        return c;
    };
    TuxDBLookupCombo *plain = make(QStringLiteral("Comum:"), &t.codes, QStringLiteral("CODIGO"), QStringLiteral("1500"));
    TuxDBLookupCombo *flat = make(QStringLiteral("Botão plano:"), &t.codes, QStringLiteral("CODIGO"), QStringLiteral("2100"));
    flat->ButtonEffects()->SetFlat(true);
    TuxDBLookupCombo *framed = make(QStringLiteral("Com moldura:"), &t.codes, QStringLiteral("CODIGO"), QStringLiteral("2200"));
    framed->Frame()->SetEnabled(true);
    framed->Frame()->SetNonFocusColor(QColor(0xDF, 0xE8, 0xED));
    framed->ButtonEffects()->SetFlat(true);
    TuxDBLookupCombo *right = make(QStringLiteral("Número:"), &numbers, QStringLiteral("NUMERO"), QStringLiteral("42"));
    TuxDBLookupCombo *classic = make(QStringLiteral("Sem temas:"), &t.codes, QStringLiteral("CODIGO"), QStringLiteral("3000"));
    classic->SetDisableThemes(true);
    TuxDBLookupCombo *custom = make(QStringLiteral("Botão próprio:"), &t.codes, QStringLiteral("CODIGO"), QStringLiteral("3100"));
    custom->SetDisableThemes(true);
    custom->SetButtonStyle(cbsCustom);
    QPixmap plus(9, 9);
    plus.fill(Qt::transparent);
    {
        QPainter gp(&plus);
        gp.fillRect(3, 0, 3, 9, QColor(0x33, 0x6E, 0xB1));
        gp.fillRect(0, 3, 9, 3, QColor(0x33, 0x6E, 0xB1));
    }
    custom->SetButtonGlyph(plus);
    auto *backing = new QWidget(&top);
    backing->setAutoFillBackground(true);
    QPalette pal = backing->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF2));
    backing->setPalette(pal);
    auto *inner = new QVBoxLayout(backing);
    auto *see = new TuxDBLookupCombo(backing);
    see->SetLookupTable(&t.codes);
    see->SetSelected({QStringLiteral("DESCRICAO\t20\tDescrição")});
    see->SetLookupField(QStringLiteral("CODIGO"));
    see->Frame()->SetEnabled(true);
    see->Frame()->SetTransparent(true);
    see->ButtonEffects()->SetTransparent(true);
    inner->addWidget(see);
    see->SetLookupValue(QStringLiteral("3200"));
    form->addRow(QStringLiteral("Transparente:"), backing);
    auto *other = new TuxDBEdit(&top);
    form->addRow(QStringLiteral("Outro:"), other);
    top.resize(340, 300);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    other->setFocus();
    settle();

    // A flat (or transparent) arrow button shows the small drop-down glyph.
    EXPECT_EQ(flat->Button()->Glyph().cacheKey(), uxDropDownGlyph().cacheKey());
    EXPECT_EQ(see->Button()->Glyph().cacheKey(), uxDropDownGlyph().cacheKey());
    EXPECT_TRUE(plain->Button()->Glyph().isNull());
    flat->ButtonEffects()->SetFlat(false);
    EXPECT_TRUE(flat->Button()->Glyph().isNull());
    flat->ButtonEffects()->SetFlat(true);

    // Without themes a custom glyph is drawn with a raised edge around it.
    const QImage b = custom->Button()->grab().toImage();
    const QPalette &bp = custom->Button()->palette();
    EXPECT_EQ(QColor(b.pixel(b.width() / 2, b.height() / 2)), QColor(0x33, 0x6E, 0xB1));
    EXPECT_EQ(b.pixel(0, 0), bp.color(QPalette::Light).rgb());
    EXPECT_EQ(b.pixel(b.width() - 1, b.height() - 1), bp.color(QPalette::Dark).rgb());

    // Unfocused, a numeric display field is drawn flush right against the button.
    EXPECT_TRUE(right->PaintsOwnText());
    EXPECT_FALSE(plain->PaintsOwnText());
    EXPECT_TRUE(framed->PaintsOwnText());
    const QImage rightImage = right->grab().toImage();
    const int ink = rightmostInk(rightImage, right->Button()->x() - 1, 4, right->height() - 4);
    EXPECT_GE(ink, right->Button()->x() - 8);
    const QImage leftImage = plain->grab().toImage();
    EXPECT_LT(rightmostInk(leftImage, plain->Button()->x() - 1, 4, plain->height() - 4), plain->Button()->x() - 30);
    testsupport::GravaTela(&top, QStringLiteral("DBLookupCombo"), QStringLiteral("closed_looks"));

    // Focused, the numeric one is edited as usual; the framed one shows its focused frame.
    right->setFocus();
    settle();
    EXPECT_FALSE(right->PaintsOwnText());
    framed->setFocus();
    settle();
    EXPECT_FALSE(framed->PaintsOwnText());
    testsupport::GravaTela(&top, QStringLiteral("DBLookupCombo"), QStringLiteral("framed_focused"));
    // The classic button, dropped down.
    classic->setFocus();
    settle();
    QTest::keyClick(classic, Qt::Key_F4);
    ASSERT_TRUE(classic->IsDroppedDown());
    const QRect frame = top.frameGeometry().united(classic->PopupGrid()->geometry());
    QPixmap shot(frame.size());
    shot.fill(Qt::white);
    {
        QPainter sp(&shot);
        sp.drawPixmap(top.geometry().topLeft() - frame.topLeft(), top.grab());
        sp.drawPixmap(classic->PopupGrid()->geometry().topLeft() - frame.topLeft(), classic->PopupGrid()->grab());
    }
    QString root = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/zorv-screens");
    QDir().mkpath(root + QStringLiteral("/screens/DBLookupCombo"));
    EXPECT_TRUE(shot.save(root + QStringLiteral("/screens/DBLookupCombo/classic_dropped_down.png")));
    QTest::keyClick(classic, Qt::Key_Escape);
}

TEST(DBLookupCombo, OpeningTheLookupTableLaterShowsTheBoundValue)
{
    testsupport::TempProgramDir home;
    // Both lookup tables closed while the combos are set up, then opened.
    Tables t;
    const QByteArray packet = t.codes.XMLData();
    t.codes.Close();
    Window bound(t);
    Tables u;
    u.codes.Close();
    Window unbound(u, false);
    unbound.combo->setText(QStringLiteral("abc"));
    t.codes.SetXMLData(packet);
    u.codes.SetXMLData(packet);
    settle();
    // The bound combo shows its value's description again; the unbound one loses its text.
    EXPECT_EQ(bound.combo->text(), QStringLiteral("Item 1500"));
    EXPECT_EQ(bound.combo->GetLookupValue(), QStringLiteral("1500"));
    EXPECT_EQ(unbound.combo->text(), QString());
    t.data.Next();
    EXPECT_EQ(bound.combo->text(), QStringLiteral("Item 2500"));
}

TEST(DBLookupCombo, TheWheelAndAClickIntoAListStyleCombo)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(5, 5), w.combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.combo, &e);
        return e.isAccepted();
    };
    // Closed: the wheel is left to the window (it scrolls what holds the combo).
    EXPECT_FALSE(wheel(-120));
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1500"));
    // Open: the wheel steps through the rows.
    QTest::keyClick(w.combo, Qt::Key_F4);
    EXPECT_TRUE(wheel(-120));
    EXPECT_TRUE(wheel(-120));
    EXPECT_TRUE(wheel(120));
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1501"));
    // Over the open list (a window of its own) the wheel does the same.
    QWidget *vp = w.list()->viewport();
    for (int delta : {-120, -120, -120, 120}) {
        QWheelEvent e(QPointF(5, 5), vp->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &e);
        EXPECT_TRUE(e.isAccepted());
    }
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1503"));
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("1503"));
    EXPECT_TRUE(w.combo->IsDroppedDown());
    QTest::keyClick(w.combo, Qt::Key_Up);
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1502"));
    QTest::keyClick(w.combo, Qt::Key_Up);
    QTest::keyClick(w.combo, Qt::Key_Return);
    EXPECT_EQ(t.stored(), QStringLiteral("1501"));

    // A click into a closed list-style combo takes the focus and opens the list.
    w.combo->SetStyle(csDropDownList);
    w.other->setFocus();
    settle();
    QTest::mouseClick(w.combo, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    settle();
    ASSERT_TRUE(w.combo->IsDroppedDown());
    EXPECT_TRUE(w.combo->hasFocus());
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::keyClick(w.combo, Qt::Key_Return);
    EXPECT_EQ(t.stored(), QStringLiteral("1502"));
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1502"));
    // Tab goes on to the next field, never to the button.
    QTest::keyClick(w.combo, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(w.other->hasFocus());

    // A field whose exit check fails keeps the focus: neither the click nor the button opens the list.
    FocusGuard::instance().watch(w.other, [](QWidget *) { return false; });
    QTest::mouseClick(w.combo, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    QTest::mouseClick(w.combo->Button(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_FALSE(w.list()->isVisible());
    EXPECT_TRUE(w.other->hasFocus());
    FocusGuard::instance().unwatch(w.other);
}

TEST(DBLookupCombo, DropDownAndCloseUpEventsAndAltF4)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    // Alt+F4 with the list closed is the window's.
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(w.combo, &altF4);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    EXPECT_FALSE(altF4.isAccepted());

    QStringList events;
    w.combo->OnBeforeDropDown = [&](QObject *) { events << QStringLiteral("before"); };
    w.combo->OnDropDown = [&](QObject *) { events << QStringLiteral("drop"); };
    w.combo->OnCloseUp = [&](QObject *sender, TDataSet *lookup, TDataSet *fill, bool modified) {
        EXPECT_EQ(sender, w.combo);
        EXPECT_EQ(lookup, &t.codes);
        EXPECT_EQ(fill, &t.data);
        events << (modified ? QStringLiteral("close changed") : QStringLiteral("close"));
    };
    // A new row chosen, then the same one kept, then Esc.
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::keyClick(w.combo, Qt::Key_Return);
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_Return);
    QTest::keyClick(w.combo, Qt::Key_F4);
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("drop"), QStringLiteral("close changed"),
                                   QStringLiteral("before"), QStringLiteral("drop"), QStringLiteral("close"),
                                   QStringLiteral("before"), QStringLiteral("drop"), QStringLiteral("close")}));
    EXPECT_EQ(t.stored(), QStringLiteral("1501"));
    EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1501"));

    // An unbound combo reports no fill table.
    Tables u;
    Window free(u, false);
    TDataSet *fill = &u.data;
    free.combo->OnCloseUp = [&](QObject *, TDataSet *, TDataSet *f, bool) { fill = f; };
    QTest::keyClick(free.combo, Qt::Key_F4);
    QTest::keyClick(free.combo, Qt::Key_Down);
    QTest::keyClick(free.combo, Qt::Key_Return);
    EXPECT_EQ(fill, nullptr);
}

TEST(DBLookupCombo, KeysInTheListMoveOnFromTheValue)
{
    testsupport::TempProgramDir home;
    // A list without a value: the first key selects the first record, wherever the table stood.
    {
        Tables t;
        Window w(t, false);
        t.codes.Last();
        QTest::keyClick(w.combo, Qt::Key_F4);
        // The list's key event hears the first key as key 0 (it chose the
        // first record, it moved nothing), the next one as itself.
        QList<int> teclas;
        w.list()->OnKeyDown = [&](int &tecla, Qt::KeyboardModifiers) { teclas.append(tecla); };
        QTest::keyClick(w.combo, Qt::Key_Down);
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1000"));
        ASSERT_FALSE(teclas.isEmpty());
        EXPECT_EQ(teclas.first(), 0);
        teclas.clear();
        QTest::keyClick(w.combo, Qt::Key_Down);
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1001"));
        EXPECT_FALSE(teclas.contains(0));
        w.list()->OnKeyDown = nullptr;
        QTest::keyClick(w.combo, Qt::Key_Return);
        EXPECT_EQ(w.combo->GetLookupValue(), QStringLiteral("1001"));
    }
    // The value's row scrolled out of sight: the key moves on from the value,
    // not from where the scrolling left the table.
    {
        Tables t;
        Window w(t);
        QTest::keyClick(w.combo, Qt::Key_F4);
        TuxPopupGrid *list = w.list();
        for (int i = 0; i < 20; ++i)
            list->ModifyScrollBar(Qt::Vertical, scLineDown, 0);
        ASSERT_EQ(list->SelectedRow(), -1);
        QTest::keyClick(w.combo, Qt::Key_Down);
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1501"));
        // Again, from the row chosen so far (the field does not hold it yet).
        for (int i = 0; i < 20; ++i)
            list->ModifyScrollBar(Qt::Vertical, scLineDown, 0);
        ASSERT_EQ(list->SelectedRow(), -1);
        QTest::keyClick(w.combo, Qt::Key_Down);
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1502"));
        for (int i = 0; i < 30; ++i)
            list->ModifyScrollBar(Qt::Vertical, scLineUp, 0);
        QTest::keyClick(w.combo, Qt::Key_Up);
        EXPECT_EQ(w.combo->text(), QStringLiteral("Item 1501"));
        QTest::keyClick(w.combo, Qt::Key_Return);
        EXPECT_EQ(t.stored(), QStringLiteral("1501"));
    }
}

TEST(DBLookupCombo, TheOutsidePressWatchLivesOnlyWhileAListIsOpen)
{
    testsupport::TempProgramDir home;
    Tables t;
    Window w(t);
    auto *second = new TuxDBLookupCombo(&w.top);
    second->SetLookupTable(&t.codes);
    second->SetSelected({QStringLiteral("DESCRICAO\t20\tDescrição")});
    second->SetLookupField(QStringLiteral("CODIGO"));
    w.top.layout()->addWidget(second);
    settle();
    EXPECT_FALSE(TuxDBCustomLookupCombo::OutsidePressWatchInstalled());
    QTest::keyClick(w.combo, Qt::Key_F4);
    EXPECT_TRUE(TuxDBCustomLookupCombo::OutsidePressWatchInstalled());
    // The other combo's button: the first list closes, the second opens; still watched.
    QTest::mouseClick(second->Button(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(w.combo->IsDroppedDown());
    ASSERT_TRUE(second->IsDroppedDown());
    EXPECT_TRUE(TuxDBCustomLookupCombo::OutsidePressWatchInstalled());
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_FALSE(TuxDBCustomLookupCombo::OutsidePressWatchInstalled());
    // A combo destroyed with its list open takes the watch along; a later press is harmless.
    QTest::mouseClick(second->Button(), Qt::LeftButton);
    ASSERT_TRUE(second->IsDroppedDown());
    delete second;
    EXPECT_FALSE(TuxDBCustomLookupCombo::OutsidePressWatchInstalled());
    QTest::mouseClick(w.other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_EQ(t.stored(), QStringLiteral("1500"));
}

TEST(IncrementalSearch, MovesTheDatasetAsTheUserTypes)
{
    testsupport::TempProgramDir home;
    Tables t;
    SearchWindow w(t);
    w.search->setObjectName(QStringLiteral("edPesquisa"));
    // Three quick keys: one search after the last, case ignored.
    QTest::keyClicks(w.search, QStringLiteral("ite"));
    QTest::keyClicks(w.search, QStringLiteral("m 3"));
    EXPECT_EQ(w.searches, 0);
    QTRY_COMPARE_WITH_TIMEOUT(w.searches, 1, 2000);
    EXPECT_TRUE(w.lastFound);
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("3000"));
    // Nothing found: the dataset stays.
    QTest::keyClicks(w.search, QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(w.searches, 2, 2000);
    EXPECT_FALSE(w.lastFound);
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("3000"));
    // The whole text deleted: the first record, no after-search event.
    w.search->selectAll();
    QTest::keyClick(w.search, Qt::Key_Delete);
    QTest::qWait(400);
    EXPECT_EQ(w.searches, 2);
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("1000"));

    // ShowMatchText completes the typed text, the completion selected.
    w.search->SetShowMatchText(true);
    w.search->SetSearchDelay(20);
    QTest::keyClicks(w.search, QStringLiteral("Item 25"));
    QTRY_COMPARE_WITH_TIMEOUT(w.searches, 3, 2000);
    EXPECT_EQ(w.search->text(), QStringLiteral("Item 2500"));
    EXPECT_EQ(w.search->selectedText(), QStringLiteral("00"));
    testsupport::GravaTela(&w.top, QStringLiteral("IncrementalSearch"), QStringLiteral("match_text"));

    // A letter typed into a search over a numeric field finds nothing.
    TuxClientDataSet nums;
    nums.AddFieldDef(QStringLiteral("NUMERO"), ftInteger);
    nums.CreateDataSet();
    nums.AppendRecord({10});
    TDataSource numSource(&nums);
    w.search->SetShowMatchText(false);
    w.search->Clear();
    w.search->SetSearchField(QString());
    w.search->SetDataSource(&numSource);
    QTest::keyClicks(w.search, QStringLiteral("a"));
    QTRY_COMPARE_WITH_TIMEOUT(w.searches, 4, 2000);
    EXPECT_FALSE(w.lastFound);

    // A picture mask drops what it does not take: digits only.
    w.search->SetDataSource(&w.codes);
    w.search->SetSearchField(QStringLiteral("CODIGO"));
    w.search->Clear();
    w.search->SetPictureMask(QStringLiteral("####"));
    QTest::keyClicks(w.search, QStringLiteral("3a4"));
    EXPECT_EQ(w.search->text(), QStringLiteral("34"));
    QTRY_COMPARE_WITH_TIMEOUT(w.search->LastSearched(), QStringLiteral("34"), 2000);
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("3400"));
    w.search->SetPictureMask(QString());

    // Without a data source a warning names the control.
    w.search->SetDataSource(nullptr);
    QTest::keyClicks(w.search, QStringLiteral("b"));
    EXPECT_EQ(home.messages.lastText(), QStringLiteral("DataSource not defined - object edPesquisa"));
}

TEST(IncrementalSearch, FrameAndTransparencyWhileUnfocused)
{
    testsupport::TempProgramDir home;
    Tables t;
    TDataSource codes(&t.codes);
    QWidget top;
    auto *form = new QFormLayout(&top);
    auto make = [&](const QString &label, QWidget *parent) {
        auto *s = new TuxIncrementalSearch(parent);
        s->SetDataSource(&codes);
        s->SetSearchField(QStringLiteral("DESCRICAO"));
        s->setText(QStringLiteral("Item 12"));
        if (parent == &top)
            form->addRow(label, s);
        return s;
    };
    TuxIncrementalSearch *plain = make(QStringLiteral("Comum:"), &top);
    TuxIncrementalSearch *framed = make(QStringLiteral("Com moldura:"), &top);
    framed->Frame()->SetEnabled(true);
    framed->Frame()->SetNonFocusColor(QColor(0xDF, 0xE8, 0xED));
    framed->Frame()->SetNonFocusFontColor(QColor(0x33, 0x6E, 0xB1));
    auto *backing = new QWidget(&top);
    backing->setAutoFillBackground(true);
    QPalette pal = backing->palette();
    pal.setColor(QPalette::Window, QColor(0xC6, 0xD8, 0xE4));
    backing->setPalette(pal);
    auto *inner = new QVBoxLayout(backing);
    TuxIncrementalSearch *clear = make(QString(), backing);
    clear->Frame()->SetEnabled(true);
    clear->Frame()->SetTransparent(true);
    inner->addWidget(clear);
    form->addRow(QStringLiteral("Transparente:"), backing);
    top.resize(300, 150);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    plain->setFocus();
    settle();
    EXPECT_FALSE(plain->PaintsOwnText());
    EXPECT_TRUE(framed->PaintsOwnText());
    // The unfocused colours: the frame's background and text colour; the
    // transparent one shows what lies under it.
    const QImage f = framed->grab().toImage();
    EXPECT_EQ(QColor(f.pixel(framed->width() - 6, 3)), QColor(0xDF, 0xE8, 0xED));
    const QImage c = clear->grab().toImage();
    EXPECT_EQ(QColor(c.pixel(clear->width() - 6, 3)), QColor(0xC6, 0xD8, 0xE4));
    testsupport::GravaTela(&top, QStringLiteral("IncrementalSearch"), QStringLiteral("frames_unfocused"));
    framed->setFocus();
    settle();
    EXPECT_FALSE(framed->PaintsOwnText());
    testsupport::GravaTela(&top, QStringLiteral("IncrementalSearch"), QStringLiteral("framed_focused"));
}

TEST(IncrementalSearch, BorderlessEditLeavesEnterAndEscToItsDialog)
{
    testsupport::TempProgramDir home;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
        QDialog dialog;
        auto *search = new TuxIncrementalSearch(&dialog);
        search->setFrame(false);
        EXPECT_EQ(pressInDialog(dialog, search, key),
                  key == Qt::Key_Return ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
}

TEST(IncrementalSearch, MatchTextCaseAndACustomSearch)
{
    testsupport::TempProgramDir home;
    Tables t;
    SearchWindow w(t);
    w.search->SetSearchDelay(20);
    // With the match text, Backspace removes the completion and does not search again.
    w.search->SetShowMatchText(true);
    QTest::keyClicks(w.search, QStringLiteral("Item 31"));
    QTRY_COMPARE_WITH_TIMEOUT(w.searches, 1, 2000);
    EXPECT_EQ(w.search->text(), QStringLiteral("Item 3100"));
    QTest::keyClick(w.search, Qt::Key_Backspace);
    QTest::qWait(100);
    EXPECT_EQ(w.searches, 1);
    EXPECT_EQ(w.search->text(), QStringLiteral("Item 31"));
    w.search->SetShowMatchText(false);

    // Case: sensitive refuses the upper-case text, insensitive finds it.
    struct Case {
        TuxSearchCaseSensitivity sensitivity;
        bool found;
    };
    for (const Case &c : {Case{uxcsCaseSensitive, false}, Case{uxcsCaseInsensitive, true}, Case{uxcsAutoDetect, true}}) {
        SCOPED_TRACE(int(c.sensitivity));
        t.codes.Last();
        w.search->Clear();
        w.search->SetCaseSensitivity(c.sensitivity);
        const int before = w.searches;
        QTest::keyClicks(w.search, QStringLiteral("ITEM 2"));
        QTRY_COMPARE_WITH_TIMEOUT(w.searches, before + 1, 2000);
        EXPECT_EQ(w.lastFound, c.found);
        EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(),
                  c.found ? QStringLiteral("2000") : QStringLiteral("3999"));
    }

    // A custom search replaces Locate; it is never asked to look up an exact value.
    QStringList calls;
    w.search->OnPerformCustomSearch = [&](QObject *, TDataSet *ds, const QString &field, const QString &value,
                                          bool performLookup, bool &found) {
        calls << field + u'=' + value + (performLookup ? QStringLiteral(" lookup") : QString());
        found = ds->Locate(QStringLiteral("CODIGO"), value, loPartialKey);
    };
    w.search->Clear();
    const int before = w.searches;
    QTest::keyClicks(w.search, QStringLiteral("35"));
    QTRY_COMPARE_WITH_TIMEOUT(w.searches, before + 1, 2000);
    EXPECT_EQ(calls, QStringList{QStringLiteral("DESCRICAO=35")});
    EXPECT_TRUE(w.lastFound);
    EXPECT_EQ(t.codes.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("3500"));

    // A data source without a dataset: a warning, nothing searched.
    TDataSource empty;
    w.search->SetDataSource(&empty);
    QTest::keyClicks(w.search, QStringLiteral("1"));
    EXPECT_EQ(home.messages.lastText(), QStringLiteral("Dataset not defined for DataSource"));
    EXPECT_FALSE(w.search->SearchTimer()->isActive());
}
