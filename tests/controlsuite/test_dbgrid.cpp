// The data-aware grid over an in-memory dataset of 300 records: the layout
// from Selected, the record window that follows the dataset at both ends, the
// key table (append and cancel at the end, a read-only grid), editing with a
// picture mask and its write-back, Ctrl+Delete, title buttons and a column
// drag, and the picture of a grid in use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "GridFixture.h"
#include "GravaTela.h"

namespace {

using gridtest::hoverCell;
using gridtest::settle;

void saveScreen(QWidget &w, const QString &name)
{
    testsupport::GravaTela(&w, QStringLiteral("controlsuite_dbgrid"), name);
}

const QStringList kSelected = {
    "CPF_CNPJ\t14\tCPF/CNPJ",
    "NOME\t24\tNome do~Beneficiário",
    "data_nasc\t10\tNascimento",
    "VALOR\t12\tValor",
};

struct Fixture : gridtest::GridFixture<TuxCustomDBGrid> {
    QLineEdit *after = nullptr;

    explicit Fixture(int records = 300)
    {
        ds.AddFieldDef("CPF_CNPJ", ftString, 14);
        ds.AddFieldDef("NOME", ftString, 60);
        ds.AddFieldDef("data_nasc", ftDate);
        ds.AddFieldDef("VALOR", ftFloat);
        ds.AddFieldDef("SELECTED", ftString, 5);
        ds.CreateDataSet();
        for (int i = 1; i <= records; ++i)
            ds.AppendRecord({QString("%1").arg(i, 11, 10, QChar('0')), QString("BENEFICIÁRIO %1").arg(i),
                             QDate(1970, 1, 1).addDays(i * 37), i * 10.5, i % 3 == 0 ? "True" : "False"});
        ds.First();
        auto *layout = new QVBoxLayout(&window);
        grid = new TuxCustomDBGrid(&window);
        after = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(after);
        grid->SetUseTFields(false);
        grid->SetSelected(kSelected);
        grid->SetDataSource(&source);
        showActive(620, 260);
    }
    void type(const QString &text)
    {
        for (QChar c : text) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QTest::keyClick(target, c.toLatin1());
            settle();
        }
    }
    QString id() { return ds.FieldByName("CPF_CNPJ")->AsString(); }
    // The CPF_CNPJ of window record i as the grid draws it.
    QString windowId(int i)
    {
        QString v;
        grid->DataLink()->ReadBufferRecord(i, [&] { v = ds.FieldByName("CPF_CNPJ")->AsString(); });
        return v;
    }
    static QString idOf(int n) { return QString("%1").arg(n, 11, 10, QChar('0')); }
};

} // namespace

TEST(DBGrid, LayoutFromSelected)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    ASSERT_EQ(g.ColCount(), 5); // indicator + 4
    const int w0 = QFontMetrics(g.font()).horizontalAdvance('0');
    EXPECT_EQ(g.ColWidths(1), 14 * w0 + 4);
    EXPECT_EQ(g.ColWidths(3), 10 * w0 + 4);
    EXPECT_EQ(g.ColumnTitle(1), "Nome do~Beneficiário");

    // A narrow column is widened to the wider line of its title; an empty first piece does not.
    g.SetSelected({"CPF_CNPJ\t1\tIdentificação~X", "NOME\t1\t~Nome longo demais", "data_nasc\t2\tData\tT",
                   "AUSENTE\t5\tSem campo"});
    const QFontMetrics tfm(g.TitleFont());
    EXPECT_EQ(g.ColWidths(1), tfm.horizontalAdvance("Identificação") + 4);
    EXPECT_EQ(g.ColWidths(2), 1 * w0 + 4);
    EXPECT_FALSE(g.TabStops(3)) << "flag T makes the column read-only";
    EXPECT_TRUE(g.TabStops(1));
    EXPECT_EQ(g.Selected()->size(), 3) << "a line whose field the dataset lacks is removed";
    EXPECT_EQ(g.ColCount(), 4);

    // A malformed width fails with a clear error and the grid lays out again afterwards.
    EXPECT_THROW(g.SetSelected({"NOME\tlargo\tNome"}), EInvalidGridOperation);
    EXPECT_THROW(g.SetSelected({"NOME"}), EInvalidGridOperation);
    g.SetSelected(kSelected);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.ColWidths(1), 14 * w0 + 4);

    // Sizing a column writes its width in characters back into Selected.
    g.SetColWidths(2, 20 * w0 + 4);
    EXPECT_TRUE(g.Selected()->at(1).startsWith("NOME\t20\t")) << g.Selected()->at(1).toStdString();
}

TEST(DBGrid, ScrollingMovesTheDatasetAndKeepsTheWindowFull)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    TDataLink &link = *g.DataLink();
    const int visible = g.VisibleRowCount();
    ASSERT_GE(visible, 4);
    EXPECT_EQ(link.BufferCount(), visible);
    EXPECT_EQ(link.RecordCount(), visible);
    EXPECT_EQ(g.RowCount(), visible + 1);
    EXPECT_EQ(f.windowId(0), Fixture::idOf(1));

    f.key(Qt::Key_PageDown);
    EXPECT_EQ(f.ds.RecNo(), 1 + visible) << "PgDn moves the dataset a page";
    EXPECT_EQ(g.TopRow(), 1) << "rows never scroll: the records do";
    EXPECT_EQ(link.ActiveRecord(), visible - 1);
    EXPECT_EQ(g.Row(), visible);
    EXPECT_EQ(f.windowId(0), Fixture::idOf(2));

    // One record down at the bottom shifts the window by one and flips the row parity.
    const bool parity = g.RowParity();
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.windowId(0), Fixture::idOf(3));
    EXPECT_NE(g.RowParity(), parity);

    f.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f.ds.RecNo(), 300);
    EXPECT_EQ(link.RecordCount(), visible);
    EXPECT_EQ(link.ActiveRecord(), visible - 1);
    EXPECT_EQ(f.windowId(0), Fixture::idOf(300 - visible + 1)) << "the window stays full at the end";
    EXPECT_EQ(f.windowId(visible - 1), Fixture::idOf(300));
    EXPECT_EQ(g.verticalScrollBar()->value(), 300);

    f.key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f.ds.RecNo(), 300 - visible + 1) << "Ctrl+Up: the first visible record";

    f.key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(f.ds.RecNo(), 1);
    EXPECT_EQ(link.ActiveRecord(), 0);
    EXPECT_EQ(f.windowId(0), Fixture::idOf(1));
    f.key(Qt::Key_PageUp);
    EXPECT_EQ(f.ds.RecNo(), 1);

    // The scroll bar's thumb sets the record number.
    g.ModifyScrollBar(Qt::Vertical, scPosition, 150);
    EXPECT_EQ(f.ds.RecNo(), 150);
    EXPECT_EQ(g.Row(), g.DataLink()->ActiveRecord() + 1);

    // A deleted record at the end pulls the window back so that it stays full.
    f.ds.Last();
    f.ds.Delete();
    EXPECT_EQ(link.RecordCount(), visible);
    EXPECT_EQ(f.windowId(visible - 1), Fixture::idOf(299));
}

TEST(DBGrid, KeyTableAppendsAndCancelsAtTheEnd)
{
    Fixture f(5);
    TuxCustomDBGrid &g = *f.grid;
    std::vector<std::string> rows;
    g.OnRowChanged = [&] { rows.push_back(f.ds.State() == dsInsert ? "insert" : f.id().toStdString()); };

    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int recNo; // -1: inserting
        int dataCol;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_Tab, Qt::NoModifier, 1, 2},
        {Qt::Key_End, Qt::NoModifier, 1, 3},
        {Qt::Key_Tab, Qt::NoModifier, 2, 0},          // past the last column: next record
        {Qt::Key_Backtab, Qt::ShiftModifier, 1, 3},   // before the first: previous record, last column
        {Qt::Key_Home, Qt::NoModifier, 1, 0},
        {Qt::Key_End, Qt::ControlModifier, 5, 0},
        {Qt::Key_Down, Qt::NoModifier, -1, 0},        // past the last record: a new one
        {Qt::Key_Down, Qt::NoModifier, -1, 0},        // an untouched appended record stays
        {Qt::Key_Up, Qt::NoModifier, 5, 0},           // and Up drops it
    };
    for (const Step &s : steps) {
        f.key(s.key, s.mods);
        if (s.recNo < 0)
            EXPECT_EQ(f.ds.State(), dsInsert) << "after key " << s.key;
        else {
            EXPECT_EQ(f.ds.State(), dsBrowse) << "after key " << s.key;
            EXPECT_EQ(f.ds.RecNo(), s.recNo) << "after key " << s.key;
        }
        EXPECT_EQ(g.SelectedIndex(), s.dataCol) << "after key " << s.key;
    }
    EXPECT_EQ(f.ds.RecordCount(), 5);

    // Tab on the last column of the last record appends and lands on the first column.
    f.key(Qt::Key_End);
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.ds.State(), dsInsert);
    EXPECT_EQ(g.SelectedIndex(), 0);
    EXPECT_EQ(g.Row(), g.DataLink()->ActiveRecord() + 1);
    EXPECT_TRUE(g.DataLink()->IsInsertRecord(g.DataLink()->ActiveRecord()));
    f.key(Qt::Key_Escape); // an untouched new record goes at once
    EXPECT_EQ(f.ds.State(), dsBrowse);
    EXPECT_EQ(f.ds.RecordCount(), 5);

    // An insert in the middle that nobody changed is dropped by Down.
    f.key(Qt::Key_Home, Qt::ControlModifier);
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Insert);
    EXPECT_EQ(f.ds.State(), dsInsert);
    EXPECT_EQ(g.Row(), 2);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.ds.State(), dsBrowse);
    EXPECT_EQ(f.ds.RecordCount(), 5);

    // A read-only grid never appends, even over a dataset that could change.
    g.SetReadOnly(true);
    f.key(Qt::Key_End, Qt::ControlModifier);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.ds.State(), dsBrowse);
    EXPECT_EQ(f.ds.RecNo(), 5);
    f.key(Qt::Key_End);
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.ds.State(), dsBrowse);
    f.key(Qt::Key_Insert);
    EXPECT_EQ(f.ds.State(), dsBrowse);
    EXPECT_EQ(f.ds.RecordCount(), 5);

    // With dgTabExitsOnLastCol, Tab past the last column leaves the grid.
    g.SetReadOnly(false);
    g.SetOptions(g.Options() | dgBit(dgTabExitsOnLastCol));
    f.key(Qt::Key_End);
    f.key(Qt::Key_Tab);
    EXPECT_TRUE(f.after->hasFocus());
    EXPECT_EQ(f.ds.State(), dsBrowse);
}

TEST(DBGrid, EditingWithAPictureMaskWritesTheField)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    f.ds.SetPictureMasks({"data_nasc\t#[#]/#[#]/##[##]\tT\tT"}); // the dataset's list serves the grid
    std::vector<bool> checks;
    g.OnCheckValue = [&](QObject *, bool ok) { checks.push_back(ok); };

    f.key(Qt::Key_Right);
    f.key(Qt::Key_Right);
    ASSERT_EQ(g.SelectedField()->FieldName(), "data_nasc");
    f.type("15");
    auto *ed = qobject_cast<TuxInplaceEdit *>(g.InplaceEditor());
    ASSERT_TRUE(ed);
    ASSERT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->HasMask());
    EXPECT_EQ(ed->text(), "15/") << "the literal after the day is filled in";
    EXPECT_EQ(ed->cursorPosition(), 3);
    EXPECT_EQ(f.ds.State(), dsEdit);
    f.type("031980");
    EXPECT_EQ(ed->text(), "15/03/1980");
    ASSERT_FALSE(checks.empty());
    EXPECT_TRUE(checks.back());
    const size_t before = checks.size();
    f.type("x"); // nothing more fits: dropped with a beep, no check reported
    EXPECT_EQ(ed->text(), "15/03/1980");
    EXPECT_EQ(checks.size(), before);

    f.key(Qt::Key_Return); // writes and closes the editor
    EXPECT_EQ(f.ds.FieldByName("data_nasc")->Value().toDate(), QDate(1980, 3, 15));
    f.key(Qt::Key_Down); // posts
    EXPECT_EQ(f.ds.State(), dsBrowse);
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.ds.FieldByName("data_nasc")->Value().toDate(), QDate(1980, 3, 15));

    // An incomplete date is refused when written: the field keeps its value.
    f.type("1");
    EXPECT_EQ(ed->text(), "1");
    EXPECT_FALSE(checks.back());
    EXPECT_THROW(f.ds.Post(), std::exception);
    EXPECT_EQ(f.ds.FieldByName("data_nasc")->Value().toDate(), QDate(1980, 3, 15));
    f.key(Qt::Key_Escape); // the typed text goes
    EXPECT_EQ(ed->text(), "15/03/1980");
    f.key(Qt::Key_Escape); // the unchanged record leaves edit state
    EXPECT_EQ(f.ds.State(), dsBrowse);

    // A plain text column without a mask; a float with a display format.
    f.key(Qt::Key_Left);
    f.type("ANA");
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.ds.FieldByName("NOME")->AsString(), "ANA");
    f.ds.FieldByName("VALOR")->SetDisplayFormat("#,##0.00");
    f.key(Qt::Key_Tab);
    ASSERT_EQ(g.SelectedField()->FieldName(), "VALOR");
    f.type("1.234,5");
    f.key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.ds.FieldByName("VALOR")->AsFloat(), 1234.5);

    // Esc on a changed record asks before it throws the changes away.
    f.home.messages.answers = {MessageService::No};
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.ds.State(), dsEdit);
    EXPECT_EQ(f.home.messages.lastText(), "Discard changes to this record?");
    f.home.messages.answers = {MessageService::Yes};
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.ds.State(), dsBrowse);
    EXPECT_EQ(f.ds.FieldByName("NOME")->AsString(), "BENEFICIÁRIO 1");
}

TEST(DBGrid, CtrlDeleteAsksAndDeletes)
{
    Fixture f(10);
    TuxCustomDBGrid &g = *f.grid;
    f.key(Qt::Key_Down);
    f.home.messages.answers = {MessageService::No};
    f.key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.ds.RecordCount(), 10);
    EXPECT_EQ(f.home.messages.lastText(), "Delete record?");
    f.home.messages.answers = {MessageService::Yes};
    f.key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.ds.RecordCount(), 9);
    EXPECT_EQ(f.id(), Fixture::idOf(3));

    // Without confirmation it deletes at once; a read-only grid consumes the key.
    g.SetOptions(g.Options() & ~dgBit(dgConfirmDelete));
    f.home.messages.clear();
    f.key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.ds.RecordCount(), 8);
    EXPECT_TRUE(f.home.messages.shown.empty());
    g.SetReadOnly(true);
    f.key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.ds.RecordCount(), 8);
}

TEST(DBGrid, MouseMovesRecordsClicksTitlesAndDragsColumns)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    QWidget *vp = g.viewport();
    int rowChanges = 0, cellChanges = 0;
    g.OnRowChanged = [&] { ++rowChanges; };
    g.OnCellChanged = [&] { ++cellChanges; };
    rowChanges = cellChanges = 0;

    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(2, 4).center());
    settle();
    EXPECT_EQ(f.ds.RecNo(), 4);
    EXPECT_EQ(g.SelectedIndex(), 1);
    EXPECT_EQ(rowChanges, 1);
    EXPECT_EQ(cellChanges, 1);

    // Title buttons: a release on the same title reports its field, elsewhere nothing.
    std::vector<QString> clicked;
    g.OnTitleButtonClick = [&](const QString &name) { clicked.push_back(name); };
    g.SetTitleButtons(true);
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(1, 0).center());
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], "CPF_CNPJ");
    QTest::mousePress(vp, Qt::LeftButton, {}, g.CellRect(1, 0).center());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, g.CellRect(1, 1).center());
    EXPECT_EQ(clicked.size(), 1u);

    // Dragging the third column's title before the first moves its Selected line.
    std::vector<std::pair<int, int>> moved;
    g.OnColumnMoved = [&](int from, int to) { moved.emplace_back(from, to); };
    const QPoint from = g.CellRect(3, 0).center();
    const QPoint to = g.CellRect(1, 0).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &drag);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], std::make_pair(2, 0));
    EXPECT_TRUE(g.Selected()->at(0).startsWith("data_nasc\t"));
    EXPECT_EQ(clicked.size(), 1u) << "a drag is no title click";
    EXPECT_EQ(g.ColumnTitle(0), "Nascimento");

    // A click on the current cell opens the editor; a right click does not.
    const QPoint current = g.CellRect(g.Col(), g.Row()).center();
    QTest::mouseClick(vp, Qt::RightButton, {}, current);
    EXPECT_FALSE(g.InplaceEditor() && g.InplaceEditor()->isVisible());
    QTest::mouseClick(vp, Qt::LeftButton, {}, current);
    ASSERT_TRUE(g.InplaceEditor());
    EXPECT_TRUE(g.InplaceEditor()->isVisible());
}

TEST(DBGrid, PictureOfAGridInUse)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    g.SetSelected(kSelected + QStringList{"SELECTED\t6\tSel."});
    f.ds.SetControlType({"SELECTED;CheckBox;True;False"}); // the dataset's list serves the grid
    g.SetTitleColor(QColor(0x63, 0x8F, 0xC0));
    g.SetTitleTextColor(Qt::white);
    g.SetTitleLines(2);
    g.PaintOptions()->SetAlternatingRowColor(QColor(0xDC, 0xE5, 0xEC));
    g.SetColor(QColor(0xD1, 0xDC, 0xE2));
    f.window.resize(720, 300);
    settle();
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Right);
    saveScreen(f.window, "focused");
    f.type("MARIA");
    ASSERT_TRUE(g.InplaceEditor()->isVisible());
    saveScreen(f.window, "editing");
    f.key(Qt::Key_Escape);
    f.key(Qt::Key_Escape);
    f.after->setFocus();
    settle();
    saveScreen(f.window, "unfocused");
}

TEST(DBGrid, CellHintsOfTextsThatDoNotFit)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    g.SetSelected({"CPF_CNPJ\t14\tCPF/CNPJ", "NOME\t6\tNome", "VALOR\t3\tValor"});
    g.SetOptions(g.Options() | dgBit(dgShowCellHint));
    f.ds.Edit();
    f.ds.FieldByName("VALOR")->SetAsFloat(123456789.25);
    f.ds.Post();
    QWidget *vp = g.viewport();
    EXPECT_EQ(hoverCell(g, 1, 3), nullptr) << "a text that fits has no hint";
    TuxGridHintWindow *hint = hoverCell(g, 2, 3);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Text(), "BENEFICIÁRIO 3");
    EXPECT_EQ(hint->geometry().left(), vp->mapToGlobal(g.CellRect(2, 3).topLeft()).x())
        << "a left-aligned text grows to the right from the cell";
    saveScreen(*hint, "cell-hint");
    hint = hoverCell(g, 3, 1);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->geometry().right(), vp->mapToGlobal(g.CellRect(3, 1).topRight()).x())
        << "a right-aligned number ends at the cell's right edge";

    // A handler may suppress the hint; the current cell with its editor open has none.
    g.OnCreateHintWindow = [](TuxGridHintWindow *, TField *, const QRect &, bool &, int &, int &, bool &doDefault) {
        doDefault = false;
    };
    hint = hoverCell(g, 2, 5);
    EXPECT_TRUE(!hint || !hint->isVisible());
    g.OnCreateHintWindow = nullptr;
    f.key(Qt::Key_Right);
    f.key(Qt::Key_F2);
    ASSERT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_EQ(hoverCell(g, g.Col(), g.Row()), nullptr);
}

TEST(DBGrid, AHintStaysSeventeenTicksAndComesBackOnlyOnAnotherCell)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    g.SetSelected({"CPF_CNPJ\t14\tCPF/CNPJ", "NOME\t6\tNome"});
    g.SetOptions(g.Options() | dgBit(dgShowCellHint));
    QWidget *vp = g.viewport();
    ASSERT_NE(hoverCell(g, 2, 3, true), nullptr);
    QTimer *timer = nullptr;
    for (QTimer *t : g.findChildren<QTimer *>())
        if (t->interval() == 250 && t->isActive())
            timer = t;
    ASSERT_NE(timer, nullptr) << "the hint's timer runs";
    auto tick = [&] { QMetaObject::invokeMethod(timer, "timeout"); };
    if (QCursor::pos() != vp->mapToGlobal(g.CellRect(2, 3).center()))
        GTEST_SKIP() << "this platform does not move the pointer";
    for (int i = 0; i < 16; ++i) {
        tick();
        ASSERT_NE(g.HintWindow(), nullptr) << "tick " << i + 1;
    }
    tick();
    EXPECT_EQ(g.HintWindow(), nullptr) << "the 17th tick takes it away";
    EXPECT_EQ(hoverCell(g, 2, 3, true), nullptr) << "not again on the same cell";
    ASSERT_NE(hoverCell(g, 2, 4, true), nullptr) << "another cell whose text is cut shows its own at once";

    // The pointer leaves the cell: the hint goes, and the cell may hint again.
    QCursor::setPos(vp->mapToGlobal(g.CellRect(1, 1).center()));
    tick();
    EXPECT_EQ(g.HintWindow(), nullptr);
    EXPECT_NE(hoverCell(g, 2, 4, true), nullptr);
}

TEST(DBGrid, AHandlerMayMakeATallerHint)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    g.SetSelected({"CPF_CNPJ\t14\tCPF/CNPJ", "NOME\t6\tNome"});
    g.SetOptions(g.Options() | dgBit(dgShowCellHint));
    TuxGridHintWindow *hint = hoverCell(g, 2, 3);
    ASSERT_NE(hint, nullptr);
    const int oneLine = hint->height();
    // Narrow and tall: the words wrap onto more lines.
    g.OnCreateHintWindow = [](TuxGridHintWindow *, TField *, const QRect &, bool &wordWrap, int &maxWidth,
                              int &maxHeight, bool &) {
        wordWrap = true;
        maxWidth = 1; // never narrower than the cell
        maxHeight = 200;
    };
    hint = hoverCell(g, 2, 4);
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->height(), oneLine) << "the name wraps inside the cell's width";
}

TEST(DBGrid, LeavingWithTextThatFailsItsMaskKeepsTheFocus)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    f.ds.SetPictureMasks({"data_nasc\t#[#]/#[#]/##[##]\tT\tT"});
    f.key(Qt::Key_Right);
    f.key(Qt::Key_Right);
    f.type("1");
    ASSERT_TRUE(g.InplaceEditor()->hasFocus());
    f.after->setFocus();
    settle();
    settle();
    EXPECT_EQ(f.home.messages.lastText(), "Data inválida.");
    EXPECT_TRUE(g.InplaceEditor()->hasFocus() || g.hasFocus()) << "the row whose writing failed keeps the user";
    f.key(Qt::Key_Escape);
    f.after->setFocus();
    settle();
    EXPECT_TRUE(f.after->hasFocus());

    // An appended record nobody changed goes when the grid is left.
    g.setFocus();
    settle();
    f.key(Qt::Key_End, Qt::ControlModifier);
    f.key(Qt::Key_Down);
    ASSERT_EQ(f.ds.State(), dsInsert);
    f.after->setFocus();
    settle();
    EXPECT_EQ(f.ds.State(), dsBrowse);
    EXPECT_EQ(f.ds.RecordCount(), 300);
}

TEST(DBGrid, LineColoursAndHiddenLines)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    g.SetColor(Qt::white);
    f.after->setFocus();
    settle();
    const QRect a = g.CellRect(2, 5);
    const QPoint vertical(a.right() + 1, a.center().y());   // the line after the cell
    const QPoint horizontal(a.center().x(), a.bottom() + 1);
    auto pixel = [&](QPoint p) { return QColor(g.viewport()->grab().toImage().pixel(p)); };
    EXPECT_EQ(pixel(vertical), QColor(0xC0, 0xC0, 0xC0)) << "single silver lines on a white grid";
    EXPECT_EQ(pixel(horizontal), QColor(0xC0, 0xC0, 0xC0));
    g.LineColors()->DataColor = QColor(0x12, 0x34, 0x56);
    g.SetLineStyle(glsSingle);
    EXPECT_EQ(pixel(vertical), QColor(0x12, 0x34, 0x56));
    g.SetHideAllLines(true);
    EXPECT_EQ(pixel(vertical), QColor(Qt::white)) << "no lines at all";
}

TEST(DBGrid, DoubleClickOnATitleEdgeFitsTheColumn)
{
    Fixture f;
    TuxCustomDBGrid &g = *f.grid;
    g.SetSelected({"CPF_CNPJ\t3\tCPF", "NOME\t40\tNome"});
    g.SetOptions(g.Options() | dgBit(dgDblClickColSizing));
    const QFontMetrics fm(g.font());
    int widest = 0;
    for (int r = 0; r < g.DataLink()->RecordCount(); ++r)
        g.DataLink()->ReadBufferRecord(r, [&] { widest = std::max(widest, fm.horizontalAdvance(f.id())); });
    const int w0 = fm.horizontalAdvance('0');
    QWidget *vp = g.viewport();
    const QRect title = g.CellRect(1, 0);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(title.right() - 2, title.center().y()));
    EXPECT_EQ(g.Selected()->at(0).section('\t', 1, 1).toInt(), (widest + 4) / w0) << "widened to the widest text";
    // A column wider than its texts is narrowed.
    const QRect nome = g.CellRect(2, 0);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(nome.right() - 2, nome.center().y()));
    EXPECT_LT(g.Selected()->at(1).section('\t', 1, 1).toInt(), 40);
}
