// The platform grid: geometry and hit tests, the keys of a string grid, the
// in-place editor writing cells, and the mouse sizing and moving columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "TestSupport.h"
#include "platform/grid/gui/Grids.h"
#include "platform/ui/gui/FocusGuard.h"

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void saveScreen(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZORV_BUILD_DIR", QDir::tempPath()) + "/screens/platform_grids";
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name + ".png");
}

// A 6 × 20 string grid, one fixed row and column, 50-pixel columns and
// 20-pixel rows (lines of 1 pixel), 300 × 150 pixels of viewport.
struct Fixture {
    testsupport::TempProgramDir home;
    TStringGrid grid;
    Fixture()
    {
        grid.SetColCount(6);
        grid.SetRowCount(20);
        grid.SetDefaultColWidth(50);
        grid.SetDefaultRowHeight(20);
        grid.SetScrollBars(ssNone);
        grid.viewport()->setFixedSize(300, 150);
        grid.setFixedSize(300 + 2 * grid.frameWidth(), 150 + 2 * grid.frameWidth());
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 20; ++r)
                grid.SetCells(c, r, c == 0 || r == 0 ? QString("H%1.%2").arg(c).arg(r) : QString("%1,%2").arg(c).arg(r));
        grid.show();
        grid.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid)) << "a window that never became ready";
        grid.setFocus();
        settle();
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, Qt::Key(k), m);
        settle();
    }
};

} // namespace

TEST(Grids, GeometryAndHitTests)
{
    Fixture f;
    TStringGrid &g = f.grid;
    EXPECT_EQ(g.CellRect(0, 0), QRect(0, 0, 50, 20));
    EXPECT_EQ(g.CellRect(2, 3), QRect(102, 63, 50, 20));
    EXPECT_EQ(g.VisibleColCount(), 4);   // 51 + 4 × 51 = 255 ≤ 300, a fifth would end at 306
    EXPECT_EQ(g.VisibleRowCount(), 6);   // 21 + 6 × 21 = 147 ≤ 150
    EXPECT_EQ(g.MouseCoord(120, 70), (TGridCoord{2, 3}));
    EXPECT_EQ(g.MouseCoord(10, 10), (TGridCoord{0, 0}));
    EXPECT_EQ(g.MouseCoord(299, 149).X, 5); // the partly shown column still hits

    g.SetLeftCol(2);
    EXPECT_TRUE(g.CellRect(1, 1).isNull()) << "a column scrolled out has no rectangle";
    EXPECT_EQ(g.CellRect(2, 1).left(), 51);
    EXPECT_EQ(g.MouseCoord(60, 30), (TGridCoord{2, 1}));
    g.SetLeftCol(99);
    EXPECT_EQ(g.LeftCol(), 2) << "LeftCol stops where the last column is the last one shown";

    g.SetColWidths(2, 0);
    EXPECT_EQ(g.ColWidths(2), 0);
    EXPECT_THROW(g.SetFixedCols(6), EInvalidGridOperation);
}

TEST(Grids, KeysMoveTheCurrentCellAsAStringGridDoes)
{
    Fixture f;
    TStringGrid &g = f.grid;
    g.SetOptions(g.Options() | goTabs);
    g.SetTabStops(3, false);
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int col, row;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 2, 1},
        {Qt::Key_Tab, Qt::NoModifier, 4, 1},       // column 3 is no tab stop
        {Qt::Key_Tab, Qt::NoModifier, 5, 1},
        {Qt::Key_Tab, Qt::NoModifier, 1, 2},       // wraps to the next row
        {Qt::Key_Backtab, Qt::ShiftModifier, 5, 1},
        {Qt::Key_Down, Qt::NoModifier, 5, 2},
        {Qt::Key_PageDown, Qt::NoModifier, 5, 8},
        {Qt::Key_End, Qt::ControlModifier, 5, 19},
        {Qt::Key_Home, Qt::NoModifier, 1, 19},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {Qt::Key_Up, Qt::NoModifier, 1, 1},        // never into the fixed row
        {Qt::Key_Left, Qt::NoModifier, 1, 1},
    };
    for (const Step &s : steps) {
        f.key(s.key, s.mods);
        EXPECT_EQ(g.Col(), s.col) << "after key " << s.key;
        EXPECT_EQ(g.Row(), s.row) << "after key " << s.key;
    }
    f.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.TopRow(), 14) << "the last row is shown as the last full row";
    const QRect last = g.CellRect(5, 19);
    EXPECT_LE(last.bottom(), 149);
}

TEST(Grids, EditorWritesTheCellAndEnterClosesIt)
{
    Fixture f;
    TStringGrid &g = f.grid;
    g.SetOptions(g.Options() | goEditing);
    std::vector<QString> edits;
    g.OnSetEditText = [&](int, int, const QString &v) { edits.push_back(v); };
    f.key(Qt::Key_Down);
    QTest::keyClick(&g, 'x');
    QTest::keyClicks(QApplication::focusWidget(), "y");
    settle();
    ASSERT_TRUE(g.InplaceEditor());
    EXPECT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_TRUE(g.InplaceEditor()->hasFocus());
    EXPECT_EQ(g.InplaceEditor()->geometry(), g.CellRect(1, 2));
    EXPECT_EQ(g.Cells(1, 2), "xy") << "typing replaces the cell";
    saveScreen(g, "editor-open");
    f.key(Qt::Key_Return);
    EXPECT_FALSE(g.InplaceEditor()->isVisible());
    EXPECT_TRUE(g.hasFocus());
    EXPECT_EQ(g.Cells(1, 2), "xy");
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back(), "xy");

    // F2 opens the editor on the cell's text; Down leaves it and moves on.
    f.key(Qt::Key_F2);
    ASSERT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.InplaceEditor()->text(), "xy");
    f.key(Qt::Key_End);
    QTest::keyClicks(g.InplaceEditor(), "z");
    f.key(Qt::Key_Down);
    EXPECT_EQ(g.Cells(1, 2), "xyz");
    EXPECT_EQ(g.Row(), 3);
    EXPECT_FALSE(g.InplaceEditor()->isVisible());
}

// A key Qt hands the grid while no window of the program is active (the
// window manager moving the keyboard, keys typed before that moment still
// delivered to the window's focus) opens the cell's editor with it, as any
// typed key does, and the keys after it follow.
TEST(Grids, AKeyReadWhileNoWindowIsActiveOpensTheEditorWithIt)
{
    Fixture f;
    TStringGrid &g = f.grid;
    g.SetOptions(g.Options() | goEditing);
    f.key(Qt::Key_Down);
    QApplication::setActiveWindow(nullptr);
    settle();
    ASSERT_EQ(g.window()->focusWidget(), &g);
    QTest::keyClick(&g, '2');
    QTest::keyClicks(g.window()->focusWidget(), "00");
    settle();
    ASSERT_TRUE(g.InplaceEditor());
    EXPECT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.InplaceEditor()->text(), "200");
}

// A relayout that narrows the grid before fitting its columns again (a page
// laid out anew on a small screen) takes the editor's cell out of view for a
// moment: what was typed there stays, and the keys that follow go on from it.
TEST(Grids, AnEditorWhoseCellLeavesTheViewKeepsWhatWasTyped)
{
    Fixture f;
    TStringGrid &g = f.grid;
    g.SetOptions(g.Options() | goEditing);
    for (int i = 0; i < 3; ++i)
        f.key(Qt::Key_Right);
    ASSERT_EQ(g.Col(), 4);
    QTest::keyClick(&g, '2');
    settle();
    ASSERT_TRUE(g.InplaceEditor() && g.InplaceEditor()->isVisible());
    // Narrowed: column 4 (x 204 to 254) is out of the view, then the columns
    // are fitted to the new width.
    g.viewport()->setFixedSize(180, 150);
    g.setFixedSize(180 + 2 * g.frameWidth(), 150 + 2 * g.frameWidth());
    settle();
    g.SetDefaultColWidth(30);
    settle();
    QTest::keyClicks(QApplication::focusWidget(), "00");
    settle();
    ASSERT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.InplaceEditor()->text(), "200");
    f.key(Qt::Key_Return);
    EXPECT_EQ(g.Cells(4, 1), "200");
}

// Every window of the program has its focus machinery (the focus guard, and
// the start-of-text watch it installs, which follows every line edit): with
// it, a key typed on a cell still opens its editor with the key alone, in a
// grid on a page, inside its window, as in a grid that is a window itself.
TEST(Grids, TypingReplacesTheCellWithTheProgramsFocusMachinery)
{
    struct Remove {
        ~Remove() { FocusGuard::remove(); }
    } remove;
    FocusGuard::instance();
    for (const bool pagina : {true, false}) {
        SCOPED_TRACE(pagina ? "a grid inside its window" : "a grid that is a window");
        testsupport::TempProgramDir home;
        QWidget janela;
        auto *g = new TStringGrid(pagina ? &janela : nullptr);
        std::unique_ptr<TStringGrid> solta(pagina ? nullptr : g);
        new QLineEdit(&janela); // a field of the page before the grid
        g->SetColCount(3);
        g->SetRowCount(4);
        g->SetOptions(g->Options() | goEditing);
        for (int c = 1; c < 3; ++c)
            for (int r = 1; r < 4; ++r)
                g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        QWidget *topo = pagina ? &janela : g;
        if (pagina)
            g->setGeometry(0, 30, 250, 120);
        topo->show();
        topo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(topo)) << "a window that never became ready";
        g->setFocus();
        settle();
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, 'x');
        QTest::keyClicks(QApplication::focusWidget(), "y");
        settle();
        EXPECT_EQ(g->Cells(1, 2), "xy") << "typing replaces the cell";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        EXPECT_EQ(g->Cells(1, 2), "xy");
    }
}

TEST(Grids, MouseSizesAndMovesColumns)
{
    Fixture f;
    TStringGrid &g = f.grid;
    g.SetOptions(g.Options() | goColSizing | goColMoving);
    int colWidthChanges = 0;
    std::vector<std::pair<int, int>> moves;
    g.OnColumnMoved = [&](int from, int to) { moves.emplace_back(from, to); };
    (void)colWidthChanges;

    // Sizing: press on the line after column 1 (x = 101) and drag 30 pixels.
    QWidget *vp = g.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(101, 10));
    EXPECT_EQ(g.GridState(), gsColSizing);
    QMouseEvent move(QEvent::MouseMove, QPointF(131, 10), vp->mapToGlobal(QPointF(131, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(131, 10));
    EXPECT_EQ(g.ColWidths(1), 80);

    // Moving: drag the title of column 2 onto column 4.
    const QPoint from = g.CellRect(2, 0).center();
    const QPoint to = g.CellRect(4, 0).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    EXPECT_EQ(g.GridState(), gsColMoving);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &drag);
    EXPECT_EQ(g.MovePos(), 4);
    saveScreen(g, "column-moving");
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(2, 4));
    EXPECT_EQ(g.Cells(4, 1), "2,1") << "the cells move with their column";
    EXPECT_EQ(g.Cells(2, 1), "3,1");

    // A plain click on a data cell makes it current.
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(3, 4).center());
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 4);
    saveScreen(g, "after-click");
}
