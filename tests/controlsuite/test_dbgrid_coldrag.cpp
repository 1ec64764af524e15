// Dragging columns of the published grid by their titles with the mouse:
// plain columns, a whole group, one column inside its group, the drops that
// are refused, the small moves that stay clicks, the automatic scrolling and
// the picture of a drag under way (image and arrows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "GridFixture.h"
#include "GravaTela.h"

namespace {

using gridtest::settle;

// Builds a grid of five text columns, with NOME and CIDADE under the shared header Pessoa, and
// drives it with mouse events. A test takes points from title(), then either calls drag() or
// splits it into press(), moveTo() and release() to look at the grid while the button is still
// down. order() reads the columns back as they stand now, and clicks collects the names the grid
// reports for title clicks, which is how a drag is told from a click. Points come from the present
// column order, so they have to be taken again after a drop.
struct Fixture : gridtest::GridFixture<> {
    std::vector<QString> clicks;

    explicit Fixture(int width = 520)
    {
        for (const char *name : {"CODIGO", "NOME", "CIDADE", "UF", "VALOR"})
            ds.AddFieldDef(name, ftString, 10);
        ds.CreateDataSet();
        for (int i = 1; i <= 5; ++i)
            ds.AppendRecord({QString::number(i), QString("NOME %1").arg(i), QString("CIDADE %1").arg(i), "SP",
                             QString::number(i * 10)});
        ds.First();
        grid = new TuxDBGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->SetUseTFields(false);
        // The fifth part names the title group. NOME and CIDADE stand side by side with the same
        // name and so share one header.
        grid->SetSelected({"CODIGO\t8\tCódigo", "NOME\t10\tNome\tF\tPessoa", "CIDADE\t10\tCidade\tF\tPessoa",
                           "UF\t6\tUF", "VALOR\t8\tValor"});
        // With title buttons on, a press that does not turn into a drag is reported as a click.
        grid->SetTitleButtons(true);
        grid->SetTitleLines(2); // the group header above, the column titles below
        grid->OnTitleButtonClick = [this](const QString &name) { clicks.push_back(name); };
        grid->SetDataSource(&source);
        showExposed(width, 220, grid);
    }
    QWidget *vp() const { return grid->viewport(); }
    QStringList order() const
    {
        QStringList out;
        for (int c = 0; c < grid->FieldCount(); ++c)
            out << grid->Fields(c)->FieldName();
        return out;
    }
    // Goes by the order at the time of the call and adds the indicator. A name that is not shown
    // gives -1 + 1 = 0, the indicator column, so the field must be in the grid.
    int colOf(const QString &field) const { return int(order().indexOf(field)) + grid->IndicatorColCount(); }
    // A point of a column's title: the upper or lower half, or the middle.
    QPoint title(const QString &field, char where = 'm') const
    {
        const QRect r = grid->CellRect(colOf(field), 0);
        // For a title 40 pixels high starting at 0, 'u' gives y 10, 'l' gives 29 and any other
        // letter 19. In a grouped column the upper point lies on the group header and the lower
        // one on the column's own title.
        const int y = where == 'u' ? r.top() + r.height() / 4 : where == 'l' ? r.bottom() - r.height() / 4 : r.center().y();
        return QPoint(r.center().x(), y);
    }
    void press(QPoint p) { QTest::mousePress(vp(), Qt::LeftButton, {}, p); }
    // Moves in small steps, as a hand does, so the direction of the drag is known.
    void moveTo(QPoint from, QPoint to)
    {
        const int steps = 6;
        // Multiplying before dividing makes the last step, 6/6, land exactly on the target. Over
        // 60 pixels the mouse moves 10 at a time.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(vp(), from + (to - from) * i / steps);
        settle();
    }
    void release(QPoint p)
    {
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, p);
        settle();
    }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        moveTo(from, to);
        release(to);
    }
};

} // namespace

TEST(DBGridColumnDrag, DropsMoveColumnsGroupsAndRefuse)
{
    struct Case {
        const char *what;
        const char *from;
        char part;
        const char *to;
        QStringList expected;
    };
    const QStringList start{"CODIGO", "NOME", "CIDADE", "UF", "VALOR"};
    // The direction decides the side: a drag to the left lands before the target, a drag to the
    // right after it. A group met by a plain column counts as a whole, so CODIGO dropped on NOME
    // lands behind CIDADE, and VALOR dropped on CIDADE lands before NOME.
    const Case cases[] = {
        {"a plain column onto a plain one to its left", "UF", 'm', "CODIGO",
         {"UF", "CODIGO", "NOME", "CIDADE", "VALOR"}},
        {"a plain column onto a plain one to its right", "CODIGO", 'm', "UF",
         {"NOME", "CIDADE", "UF", "CODIGO", "VALOR"}},
        {"a plain column onto a group lands after it", "CODIGO", 'm', "NOME",
         {"NOME", "CIDADE", "CODIGO", "UF", "VALOR"}},
        {"a plain column onto a group lands before it", "VALOR", 'm', "CIDADE",
         {"CODIGO", "VALOR", "NOME", "CIDADE", "UF"}},
        {"the whole group by its header, to the right", "NOME", 'u', "VALOR",
         {"CODIGO", "UF", "VALOR", "NOME", "CIDADE"}},
        {"the whole group by its header, to the left", "CIDADE", 'u', "CODIGO",
         {"NOME", "CIDADE", "CODIGO", "UF", "VALOR"}},
        {"one column inside its group", "CIDADE", 'l', "NOME", {"CODIGO", "CIDADE", "NOME", "UF", "VALOR"}},
        {"one column of a group dropped outside it stays", "NOME", 'l', "VALOR", start},
        {"a group dropped on itself stays", "NOME", 'u', "CIDADE", start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh grid, since a drop changes the order the next case starts from.
        Fixture f;
        ASSERT_EQ(f.order(), start);
        f.drag(f.title(c.from, c.part), f.title(c.to));
        EXPECT_EQ(f.order(), c.expected);
        EXPECT_FALSE(f.grid->ColumnDragging());
        EXPECT_TRUE(f.clicks.empty()) << "a drag never reports a title click";
        // The layout follows the moved columns (the group stays together).
        QStringList groups;
        for (int i = 0; i < f.grid->FieldCount(); ++i)
            groups << f.grid->ColumnGroup(i);
        EXPECT_EQ(groups.count("Pessoa"), 2);
        // Neighbouring positions differ by 1, so this fails if a column has come between the two.
        EXPECT_EQ(groups.lastIndexOf("Pessoa") - groups.indexOf("Pessoa"), 1);
    }
}

TEST(DBGridColumnDrag, SmallMovesStayClicks)
{
    struct Case {
        QPoint move;
        bool drags;
    };
    // A drag begins at 3 pixels on one axis. The move of -2, 2 adds up to 4 and is still a click,
    // so the axes are not summed.
    const Case cases[] = {{{2, 0}, false}, {{0, 2}, false}, {{-2, 2}, false}, {{3, 0}, true}, {{0, 3}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x() << "," << c.move.y());
        Fixture f;
        const QPoint p = f.title("UF");
        f.press(p);
        QTest::mouseMove(f.vp(), p + c.move);
        EXPECT_EQ(f.grid->ColumnDragging(), c.drags);
        f.release(p + c.move);
        EXPECT_EQ(f.clicks.size(), c.drags ? 0u : 1u);
        if (!c.drags) {
            EXPECT_EQ(f.clicks.front(), "UF");
        }
        // Even the moves that count as drags end on the title they started from, so nothing
        // changes place.
        EXPECT_EQ(f.order(), QStringList({"CODIGO", "NOME", "CIDADE", "UF", "VALOR"}));
    }
}

TEST(DBGridColumnDrag, DropTargetArrowsAndPicture)
{
    Fixture f;
    const QPoint from = f.title("VALOR");
    f.press(from);
    f.moveTo(from, f.title("NOME", 'l'));
    ASSERT_TRUE(f.grid->ColumnDragging());
    // A plain column over a group moving left marks the group's first column.
    EXPECT_EQ(f.grid->DragDropTarget(), f.colOf("NOME"));
    const QImage image = f.grid->DragImage();
    EXPECT_EQ(image.height(), f.grid->RowHeights(0));
    EXPECT_GE(image.width(), f.grid->ColWidths(f.colOf("VALOR")));
    EXPECT_EQ(f.grid->DragImagePos().y(), f.grid->DragVertOffset());
    // The picture shows the arrows at the left edge of the group and the image below the titles.
    const QImage shot = f.grid->viewport()->grab().toImage();
    const int edge = f.grid->CellRect(f.colOf("NOME"), 0).left();
    // Centres a height of 14 pixels in the title row; a row of 40 gives 13.
    const int ay = (f.grid->RowHeights(0) - 14) / 2;
    EXPECT_EQ(shot.pixelColor(edge - 13, ay), QColor(Qt::white)) << "right-pointing arrow ends at the edge";
    EXPECT_EQ(shot.pixelColor(edge + 1, ay), QColor(Qt::white)) << "left-pointing arrow starts past it";
    testsupport::GravaTela(&f.window, "DBGridColumnDrag", "plain_column_over_group");
    f.release(f.title("NOME", 'l'));
    EXPECT_EQ(f.order(), QStringList({"CODIGO", "VALOR", "NOME", "CIDADE", "UF"}));

    // A whole group carries its header and both titles.
    const QPoint header = f.title("NOME", 'u');
    f.press(header);
    f.moveTo(header, f.title("UF"));
    ASSERT_TRUE(f.grid->GroupDragging());
    // Moving right over a plain column, the target is the column under the mouse itself, and the
    // group lands behind it.
    EXPECT_EQ(f.grid->DragDropTarget(), f.colOf("UF"));
    EXPECT_GE(f.grid->DragImage().width(),
              f.grid->ColWidths(f.colOf("NOME")) + f.grid->ColWidths(f.colOf("CIDADE")));
    testsupport::GravaTela(&f.window, "DBGridColumnDrag", "group_drag");
    f.release(f.title("UF"));
    EXPECT_EQ(f.order(), QStringList({"CODIGO", "VALOR", "UF", "NOME", "CIDADE"}));
}

TEST(DBGridColumnDrag, ScrollsNearTheEdgesWhileDragging)
{
    // At this width the five columns do not fit, so there is something to scroll.
    Fixture f(260);
    ASSERT_EQ(f.grid->LeftCol(), 1);
    const QPoint from = f.title("CODIGO");
    const QPoint edge(f.vp()->width() - 3, from.y());
    f.press(from);
    f.moveTo(from, edge);
    ASSERT_TRUE(f.grid->ColumnDragging());
    // Read only after the move, since the grid may already have scrolled on the way. The wait then
    // spans about three ticks of the timer.
    const int before = f.grid->LeftCol();
    QTest::qWait(350); // the drag's timer scrolls every 100 ms
    EXPECT_GT(f.grid->LeftCol(), before);
    testsupport::GravaTela(&f.window, "DBGridColumnDrag", "scrolled_while_dragging");
    // Back to the left edge: the grid scrolls back.
    const int right = f.grid->LeftCol();
    f.moveTo(edge, QPoint(f.grid->ColWidths(0) + 3, from.y()));
    // Calls the timer's step directly instead of waiting for it. The limit of 20 ends the loop if
    // the grid does not scroll, and the checks below then fail.
    for (int i = 0; i < 20 && f.grid->LeftCol() > 1; ++i)
        f.grid->DragScrollTick();
    EXPECT_LT(f.grid->LeftCol(), right);
    EXPECT_EQ(f.grid->LeftCol(), 1);
    f.release(QPoint(f.grid->ColWidths(0) + 3, from.y()));
    EXPECT_FALSE(f.grid->ColumnDragging());
}

TEST(DBGridColumnDrag, TitleClicksOfAGroupReportTheGroupOrTheField)
{
    Fixture f;
    for (auto [where, expected] : {std::pair{'u', "Pessoa"}, std::pair{'l', "CIDADE"}}) {
        // Both rounds use the same grid, so the click of the first must not be counted in the
        // second.
        f.clicks.clear();
        QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.title("CIDADE", where));
        settle();
        ASSERT_EQ(f.clicks.size(), 1u) << where;
        EXPECT_EQ(f.clicks.front(), expected) << where;
    }
}

TEST(DBGridColumnDrag, LosingTheFocusEndsTheDragWithoutADrop)
{
    Fixture f;
    const QPoint from = f.title("UF"), to = f.title("CODIGO");
    f.press(from);
    f.moveTo(from, to);
    ASSERT_TRUE(f.grid->ColumnDragging());
    // The loss of focus is sent to the grid by hand, so the test does not depend on a real change
    // of window.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.grid, &out);
    EXPECT_FALSE(f.grid->ColumnDragging());
    QTest::mouseMove(f.vp(), to + QPoint(5, 0));
    EXPECT_FALSE(f.grid->ColumnDragging()) << "a later move picks nothing up";
    f.release(to);
    // The button was released over CODIGO, where a live drag would have put UF first. The
    // unchanged order shows that the drop was given up.
    EXPECT_EQ(f.order(), QStringList({"CODIGO", "NOME", "CIDADE", "UF", "VALOR"}));
}

TEST(DBGridColumnDrag, WithTheDataSetsFieldsTheFieldsMove)
{
    Fixture f;
    // The columns now come from the dataset's fields and not from the Selected list, so a drop has
    // to move the fields themselves.
    f.grid->SetUseTFields(true);
    settle();
    ASSERT_EQ(f.order(), QStringList({"CODIGO", "NOME", "CIDADE", "UF", "VALOR"}));
    std::vector<std::pair<int, int>> moved;
    f.grid->OnColumnMoved = [&](int from, int to) { moved.emplace_back(from, to); };
    f.drag(f.title("VALOR"), f.title("NOME"));
    EXPECT_EQ(f.order(), QStringList({"CODIGO", "VALOR", "NOME", "CIDADE", "UF"}));
    EXPECT_EQ(f.ds.Fields(1)->FieldName(), "VALOR") << "the dataset's field order follows";
    ASSERT_EQ(moved.size(), 1u);
    // The event counts data columns from 0, without the indicator: VALOR goes from place 4 to
    // place 1.
    EXPECT_EQ(moved[0], std::make_pair(4, 1));
}
