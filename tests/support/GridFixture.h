#pragma once
// What the grid tests share: a program folder of their own, an in-memory
// dataset with its data source, a top-level window holding the grid, and the
// ways they show it, type into it, point at its cells and read back what it
// draws.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "TestSupport.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"

namespace gridtest {

inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Each test's fixture lays its grid out in `window` and fills `ds`.
template <class Grid = TuxDBGrid>
struct GridFixture {
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    TDataSource source{&ds};
    QWidget window;
    Grid *grid = nullptr;

    // The window at its size, shown and made active; then `focus` (the grid
    // unless told) takes the focus.
    void showActive(int width, int height, QWidget *focus = nullptr)
    {
        window.resize(width, height);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "a window that never became ready";
        (focus ? focus : grid)->setFocus();
        settle();
    }
    // The window at its size and shown, left inactive; `focus` takes the
    // focus when given.
    void showExposed(int width, int height, QWidget *focus = nullptr)
    {
        window.resize(width, height);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << "a window that never became ready";
        if (focus)
            focus->setFocus();
        settle();
    }
    // A key to whatever has the focus (the cell editor once it is open), else to the grid.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, Qt::Key(k), m);
        settle();
    }
};

// Exposes the cell text the grid draws.
struct CellText : TuxDBGrid {
    using TuxDBGrid::GetCellText;
};

inline QString cellText(TuxDBGrid &g, int dataCol)
{
    QString (TuxDBGrid::*get)(int) = &CellText::GetCellText;
    return (g.*get)(dataCol);
}

// The mouse moved over data cell (col, row): the hint window the grid then
// shows, if any. `placePointer` also puts the system pointer there, for the
// hint's timer, which watches where the pointer is.
inline TuxGridHintWindow *hoverCell(TuxCustomDBGrid &g, int col, int row, bool placePointer = false)
{
    QWidget *vp = g.viewport();
    const QPoint p = g.CellRect(col, row).center();
    if (placePointer)
        QCursor::setPos(vp->mapToGlobal(p));
    QMouseEvent move(QEvent::MouseMove, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    settle();
    return g.HintWindow();
}

// A grid laid out in `window` above the mapped combo "cbTipo", which shows 1
// and 2 as the two kinds of person: the control a column typed
// "TIPO;CustomEdit;cbTipo" takes its names from.
inline TuxDBGrid *gridAboveTipoCombo(QWidget &window)
{
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new TuxDBGrid(&window);
    layout->addWidget(grid);
    auto *combo = new TuxDBComboBox(&window);
    combo->setObjectName("cbTipo");
    combo->SetMapList(true);
    combo->SetItems({"Pessoa Física\t1", "Pessoa Jurídica\t2"});
    layout->addWidget(combo);
    return grid;
}

} // namespace gridtest
