// The published grid: multi-selection (clicks, Shift ranges, vetoes, sorting,
// bookmarks of records that are gone or of a dataset closed and refreshed)
// and the layout kept in an INI file.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

#include "GridFixture.h"
#include "GravaTela.h"
#include "platform/ini/IniFile.h"

namespace {

using gridtest::settle;

// Fixes the group name for this suite, so a caller supplies only the widget and a name of its own.
// Nothing is compared here, and the tests that call it decide pass or fail by their own
// expectations.
void saveScreen(QWidget &w, const QString &name)
{
    testsupport::GravaTela(&w, QStringLiteral("controlsuite_dbgrid"), name);
}

// Forty records whose CPF_CNPJ equals their position, so an expected list can be read as record
// numbers. The grid has CPF_CNPJ in column 1 and NOME in column 2, with multi-selection added to
// its existing options.
struct Fixture : gridtest::GridFixture<> {

    Fixture()
    {
        ds.AddFieldDef("CPF_CNPJ", ftString, 14);
        ds.AddFieldDef("NOME", ftString, 40);
        ds.CreateDataSet();
        for (int i = 1; i <= 40; ++i)
            ds.AppendRecord({QString::number(i), QString("NOME %1").arg(i)});
        // Back to the first record before the grid is attached, so that data row n shows record n
        // + 1. The row numbers in the tests depend on this.
        ds.First();
        grid = new TuxDBGrid(&window);
        grid->setObjectName("DBGrContribu");
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->SetUseTFields(false);
        // Each entry is field name, display width and title, separated by tabs. Later tests add a
        // T or F flag and a group title as fourth and fifth parts.
        grid->SetSelected({"CPF_CNPJ\t6\tCPF", "NOME\t20\tNome"});
        grid->SetOptions(grid->Options() | dgBit(dgMultiSelect));
        grid->SetMultiSelectOptions(msoBit(msoAutoUnselect) | msoBit(msoShiftSelect));
        grid->SetDataSource(&source);
        showActive(400, 300);
    }
    // Takes a zero-based data row and adds 1 to step over the title row: click(5) hits grid row 6,
    // which shows record 6 while the grid is not scrolled. It clicks the middle of the NOME cell
    // in column 2.
    void click(int dataRow, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->CellRect(2, dataRow + 1).center());
        settle();
    }
    // The CPF_CNPJ of each selected record, in list order.
    std::vector<int> selected()
    {
        std::vector<int> out;
        for (TBookmark b : grid->SelectedList()) {
            // A bookmark whose record no longer exists is reported as -1 instead of being
            // followed, so a test can see both that it is still listed and where it stands.
            if (!ds.BookmarkValid(b)) {
                out.push_back(-1);
                continue;
            }
            // Reading a field means moving the dataset to that record. The position is put back
            // after each read, so asking for the selection does not change the current record that
            // the tests check afterwards.
            const TBookmark here = ds.GetBookmark();
            ds.GotoBookmark(b);
            out.push_back(ds.FieldByName("CPF_CNPJ")->AsInteger());
            ds.GotoBookmark(here);
        }
        return out;
    }
};

} // namespace

TEST(DBGridSelection, ClicksAndShiftRanges)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    f.click(5);
    EXPECT_EQ(f.selected(), (std::vector<int>{6})) << "a plain click selects exactly the clicked record";
    f.click(2);
    EXPECT_EQ(f.selected(), (std::vector<int>{3}));
    // Ctrl+click toggles one record and leaves the rest alone: row 7 adds record 8 to {3}, and the
    // same click again takes it out.
    f.click(7, Qt::ControlModifier);
    EXPECT_EQ(f.selected(), (std::vector<int>{3, 8}));
    f.click(7, Qt::ControlModifier);
    EXPECT_EQ(f.selected(), (std::vector<int>{3}));
    // Rows are zero-based here as in click(): row 2 is record 3, the only one still selected.
    EXPECT_TRUE(g.IsSelectedRow(2));
    EXPECT_FALSE(g.IsSelectedRow(3));

    // Shift+click before the anchor: the range, each record once; the clicked record stays current on its row.
    f.click(8);
    f.click(4, Qt::ShiftModifier);
    std::vector<int> got = f.selected();
    // Sorted because the order in which a backwards range enters the list is not part of this
    // check. SortSelectedList below is what must give record order, and there the list is compared
    // unsorted.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(f.ds.FieldByName("CPF_CNPJ")->AsInteger(), 5);
    // Row() counts the title row, so data row 4 with record 5 is grid row 5.
    EXPECT_EQ(g.Row(), 5);
    g.SortSelectedList();
    EXPECT_EQ(f.selected(), (std::vector<int>{5, 6, 7, 8, 9}));

    // A handler that refuses every other record leaves gaps.
    g.OnMultiSelectRecord = [](TuxDBGrid &grid, bool selecting, bool &accept) {
        // Unselecting is accepted whatever the record, so only additions are filtered. The handler
        // reads the field from the dataset itself, which gives the right answer only if the grid
        // has moved the dataset to the record in question before calling it.
        accept = !selecting || grid.DataLink()->DataSet()->FieldByName("CPF_CNPJ")->AsInteger() % 2 == 0;
    };
    g.UnselectAll();
    // Row 1 is record 2, which is even and so accepted as the anchor. The range to row 6 covers
    // records 2 to 7, of which 2, 4 and 6 pass the handler.
    f.click(1);
    f.click(6, Qt::ShiftModifier);
    got = f.selected();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{2, 4, 6}));

    // UnselectAll vetoed keeps everything.
    g.OnMultiSelectAllRecords = [](TuxDBGrid &, bool, bool &accept) { accept = false; };
    // The three records left from the range must all survive, since the veto covers the whole
    // operation.
    g.UnselectAll();
    EXPECT_EQ(g.SelectedCount(), 3);
    QWidget *vp = g.viewport();
    (void)vp;
    saveScreen(f.window, "multiselect");
}

TEST(DBGridSelection, BookmarksOfRecordsThatAreGone)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    f.click(3);
    f.click(5, Qt::ControlModifier);
    EXPECT_EQ(g.SelectedCount(), 2);

    // The anchor (the last record clicked) is deleted: Shift+click selects
    // nothing beyond its own gesture.
    f.ds.SetRecNo(6);
    f.ds.Delete();
    f.ds.First();
    settle();
    f.click(1, Qt::ShiftModifier);
    // Record 4 keeps its place, the deleted record shows as -1, and the newly clicked record 2 is
    // appended. With no anchor to start from, no range is filled in.
    EXPECT_EQ(f.selected(), (std::vector<int>{4, -1, 2})) << "the gone record's bookmark matches nothing";
    g.SortSelectedList();
    EXPECT_EQ(f.selected(), (std::vector<int>{2, 4, -1})) << "gone records sort last";

    // Closed and reopened, refreshed: painting and questions stay safe.
    f.ds.Close();
    // With the dataset closed there is no current record to look up, and the answer must be false
    // although bookmarks were listed before.
    EXPECT_FALSE(g.IsSelected());
    f.ds.Open();
    f.ds.Refresh();
    settle();
    // From here to the end no result is compared: the test passes if painting, the row queries and
    // the range removal run through with bookmarks taken before the dataset was closed.
    g.viewport()->repaint();
    for (int r = 0; r < g.DataLink()->RecordCount(); ++r)
        (void)g.IsSelectedRow(r);
    g.UnselectRecordRange(f.ds.BookmarkAt(1), f.ds.BookmarkAt(10));
    SUCCEED();
}

TEST(DBGridSelection, TheSelectedBoxAndSpaceInAWholeRowGrid)
{
    // The delete-declarations list: whole-row selection, a calculated SELECTED check box.
    testsupport::TempProgramDir home;
    // The dataset, source and window are declared in this order because locals are destroyed in
    // reverse: the window takes its child grid with it while the source and dataset still exist.
    TuxClientDataSet ds;
    ds.AddFieldDef("CPF_CNPJ", ftString, 14);
    ds.AddCalculatedField("SELECTED", ftBoolean);
    ds.SetControlType({"SELECTED;CheckBox;True;False"});
    ds.CreateDataSet();
    for (int i = 1; i <= 10; ++i)
        ds.AppendRecord({QString::number(i)});
    ds.First();
    TDataSource source(&ds);
    QWidget window;
    auto *grid = new TuxDBGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->SetUseTFields(false);
    grid->SetSelected({"SELECTED\t2\t", "CPF_CNPJ\t10\tCPF/CNPJ"});
    // The options are replaced as a whole here, not added to the defaults as in the fixture, so
    // the set listed is exactly what the grid runs with.
    grid->SetOptions(dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgTabs) |
                     dgBit(dgRowSelect) | dgBit(dgAlwaysShowSelection) | dgBit(dgMultiSelect));
    grid->SetMultiSelectOptions(msoBit(msoAutoUnselect) | msoBit(msoShiftSelect));
    grid->SetDataSource(&source);
    window.resize(300, 260);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "a window that never became ready";
    grid->setFocus();
    settle();
    // Returns the selected records as sorted record numbers, so expectations do not depend on
    // click order. Bookmarks are followed without a validity check because this test deletes no
    // record. The current position is restored at the end, since the key presses act on it.
    auto recNo = [&] {
        std::vector<int> out;
        const TBookmark here = ds.GetBookmark();
        for (TBookmark b : grid->SelectedList()) {
            ds.GotoBookmark(b);
            out.push_back(ds.RecNo());
        }
        ds.GotoBookmark(here);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Keys go to the grid itself, while the mouse clicks below go to its viewport.
    auto key = [&](int k) {
        QTest::keyClick(grid, Qt::Key(k));
        settle();
    };

    // Space ticks and unticks the current record.
    key(Qt::Key_Space);
    EXPECT_EQ(recNo(), (std::vector<int>{1}));
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(recNo(), (std::vector<int>{1, 2}));
    key(Qt::Key_Space);
    EXPECT_EQ(recNo(), (std::vector<int>{1}));

    // A click on the box ticks its record and keeps the others.
    ASSERT_EQ(grid->Col(), 1) << "the box is the current column";
    QWidget *vp = grid->viewport();
    // CellRect takes grid rows with the titles as row 0, so row 4 is record 4. Record 1 must stay
    // selected although msoAutoUnselect is on, because the click lands on the box.
    QTest::mouseClick(vp, Qt::LeftButton, {}, grid->CellRect(1, 4).center());
    settle();
    EXPECT_EQ(recNo(), (std::vector<int>{1, 4}));

    // With single-click boxes one click ticks it once, not twice.
    grid->SetEditControlOptions(grid->EditControlOptions() | (1u << ecoCheckboxSingleClick));
    QTest::mouseClick(vp, Qt::LeftButton, {}, grid->CellRect(1, 6).center());
    settle();
    EXPECT_EQ(recNo(), (std::vector<int>{1, 4, 6}));
    QTest::mouseClick(vp, Qt::LeftButton, {}, grid->CellRect(1, 6).center());
    settle();
    EXPECT_EQ(recNo(), (std::vector<int>{1, 4}));

    // A click elsewhere on a row leaves that record alone selected.
    QTest::mouseClick(vp, Qt::LeftButton, {}, grid->CellRect(2, 3).center());
    settle();
    EXPECT_EQ(recNo(), (std::vector<int>{3}));
}

TEST(DBGridLayout, SaveAndRestoreInAnIniFile)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    TuxIniAttributes &ini = *g.IniAttributes();
    ini.SetFormName("FoInicial");
    // With no section name set, the form name and the grid's object name are joined without a
    // separator.
    EXPECT_EQ(ini.EffectiveSectionName(), "FoInicialDBGrContribu");
    ini.SetFileName(f.home.file("grade.ini"));
    g.SetSelected({"CPF_CNPJ\t17\tCPF/CNPJ", "NOME\t20\tNome\tT\tPessoa"});
    g.SaveLayout();
    IniFile file(ini.FileName());
    ASSERT_TRUE(file.load());
    // One key per field, with width, title, flag and group joined by a double semicolon. The
    // layout gave no flag for this column, so F is written, and the missing group adds no trailing
    // part.
    EXPECT_EQ(file.readString("FoInicialDBGrContribu", "CPF_CNPJ"), "17;;CPF/CNPJ;;F");
    EXPECT_EQ(file.readString("FoInicialDBGrContribu", "NOME"), "20;;Nome;;T;;Pessoa");

    // Order, widths and titles all differ from the saved ones, so the restore must bring back each
    // of them. The restored text spells out the F flag that the saved layout had left out.
    g.SetSelected({"NOME\t5\tX", "CPF_CNPJ\t5\tY"});
    g.RestoreLayout();
    EXPECT_EQ(*g.Selected(), (QStringList{"CPF_CNPJ\t17\tCPF/CNPJ\tF", "NOME\t20\tNome\tT\tPessoa"}));

    // A column added after the save: listed after the restored ones with CheckNewFields only.
    f.ds.Close();
    f.ds.FieldDefs().clear();
    f.ds.AddFieldDef("CPF_CNPJ", ftString, 14);
    f.ds.AddFieldDef("NOME", ftString, 40);
    f.ds.AddFieldDef("VALOR", ftFloat);
    f.ds.CreateDataSet();
    g.SetSelected({"CPF_CNPJ\t5\tY", "VALOR\t8\tValor"});
    g.RestoreLayout();
    // Without the option, VALOR is dropped because the file has no key for it, and NOME returns
    // from the file although the current layout left it out.
    EXPECT_EQ(g.Selected()->size(), 2);
    ini.SetCheckNewFields(true);
    g.SetSelected({"CPF_CNPJ\t5\tY", "VALOR\t8\tValor"});
    g.RestoreLayout();
    // VALOR keeps the text it had in the layout, without a flag, because it did not pass through
    // the file.
    EXPECT_EQ(*g.Selected(), (QStringList{"CPF_CNPJ\t17\tCPF/CNPJ\tF", "NOME\t20\tNome\tT\tPessoa", "VALOR\t8\tValor"}));

    // A stored value without the delimiter brings the design layout back.
    file.writeString("FoInicialDBGrContribu", "NOME", "20;Nome");
    file.save();
    g.SetSelected({"VALOR\t8\tValor"});
    g.RestoreLayout();
    EXPECT_EQ(f.home.messages.lastText(), "Key Delimiter Not Found");
    EXPECT_EQ(*g.Selected(), (QStringList{"VALOR\t8\tValor"}));

    // An empty section leaves the layout alone; the registry needs a name.
    ini.SetSectionName("Vazia");
    g.RestoreLayout();
    EXPECT_EQ(*g.Selected(), (QStringList{"VALOR\t8\tValor"}));
    ini.SetSaveToRegistry(true);
    ini.SetFileName("");
    f.home.messages.clear();
    g.SaveLayout();
    EXPECT_EQ(f.home.messages.lastText(), "FileName required when saving to registry");
    // The folders sem and pasta do not exist under the temporary directory, and saving must report
    // that instead of creating them.
    ini.SetFileName(f.home.file("sem/pasta/grade.ini"));
    ini.SetSaveToRegistry(false);
    g.SaveLayout();
    EXPECT_EQ(f.home.messages.lastText(), "Directory does not exist");
}

TEST(DBGridLayout, TheRegistryStandInAndTheDelimiter)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    // The per-user "registry" is a file of the user's configuration folder, here a temporary one.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before the first registry call, so the path is worked out from the temporary folder. The
    // environment belongs to the whole process, which is why the old value was kept first.
    qputenv("XDG_CONFIG_HOME", f.home.file("config").toUtf8());
    TuxIniAttributes &ini = *g.IniAttributes();
    ini.SetSaveToRegistry(true);
    ini.SetFileName("Software\\Zorv\\Grades");
    ini.SetSectionName("FoInicialDBGrContribu");
    g.SetSelected({"CPF_CNPJ\t17\tCPF/CNPJ", "NOME\t20\tNome\tT\tPessoa"});
    g.SaveLayout();
    EXPECT_TRUE(TuxIniAttributes::RegistryFile().startsWith(f.home.path())) << TuxIniAttributes::RegistryFile().toStdString();
    IniFile file(TuxIniAttributes::RegistryFile());
    ASSERT_TRUE(file.load());
    // In registry mode the file name acts as a key path, and the section is that path, a backslash
    // and the section name.
    EXPECT_EQ(file.readString("Software\\Zorv\\Grades\\FoInicialDBGrContribu", "NOME"), "20;;Nome;;T;;Pessoa");
    g.SetSelected({"NOME\t5\tX"});
    g.RestoreLayout();
    EXPECT_EQ(*g.Selected(), (QStringList{"CPF_CNPJ\t17\tCPF/CNPJ\tF", "NOME\t20\tNome\tT\tPessoa"}));

    // Without a delimiter nothing is written or read.
    ini.SetDelimiter("");
    f.home.messages.clear();
    g.SetSelected({"NOME\t5\tX"});
    g.SaveLayout();
    EXPECT_EQ(f.home.messages.lastText(), "Key delimiter required");
    f.home.messages.clear();
    g.RestoreLayout();
    EXPECT_EQ(f.home.messages.lastText(), "Key delimiter required");
    EXPECT_EQ(*g.Selected(), (QStringList{"NOME\t5\tX"}));
    // Loaded again to see what is on disk now: the refused save must have left the earlier
    // CPF_CNPJ value in place.
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.readString("Software\\Zorv\\Grades\\FoInicialDBGrContribu", "CPF_CNPJ"), "17;;CPF/CNPJ;;F");
    // A null array means the variable was not set at all, which differs from being set to an empty
    // string, so it is removed.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(DBGridLayout, EnabledGridsSaveWhenDestroyedAndRestoreWhenShown)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef("CPF_CNPJ", ftString, 14);
    ds.AddFieldDef("NOME", ftString, 40);
    ds.CreateDataSet();
    TDataSource source(&ds);
    const QString file = home.file("layout.ini");
    {
        // This grid is never shown and SaveLayout is never called: leaving the block destroys it,
        // and that alone must write the file.
        TuxDBGrid g;
        g.setObjectName("grade");
        g.SetUseTFields(false);
        g.SetSelected({"NOME\t30\tNome", "CPF_CNPJ\t14\tCPF"});
        g.SetDataSource(&source);
        g.IniAttributes()->SetEnabled(true);
        g.IniAttributes()->SetFileName(file);
        g.IniAttributes()->SetSectionName("S");
    }
    TuxDBGrid g;
    g.SetUseTFields(false);
    // The opposite column order and a NOME width of 10 instead of 30 make it visible whether the
    // layout came from the file. Showing the grid is what triggers the restore.
    g.SetSelected({"CPF_CNPJ\t14\tCPF", "NOME\t10\tNome"});
    g.SetDataSource(&source);
    g.IniAttributes()->SetEnabled(true);
    g.IniAttributes()->SetFileName(file);
    g.IniAttributes()->SetSectionName("S");
    g.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&g)) << "a window that never became ready";
    EXPECT_EQ(*g.Selected(), (QStringList{"NOME\t30\tNome\tF", "CPF_CNPJ\t14\tCPF\tF"}));
}

TEST(DBGridColumns, GroupHeadersAndFooterValues)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    f.ds.Close();
    f.ds.FieldDefs().clear();
    f.ds.AddFieldDef("CPF_CNPJ", ftString, 14);
    f.ds.AddFieldDef("NOME", ftString, 40);
    f.ds.AddFieldDef("VALOR", ftFloat);
    f.ds.AddFieldDef("IRRF", ftFloat);
    f.ds.CreateDataSet();
    // The sums of 1 to 40 times 100 and times 7.5 are 82,000 and 6,150, the amounts set as footer
    // texts further down. The grid is handed these texts and does not add anything up.
    for (int i = 1; i <= 40; ++i)
        f.ds.AppendRecord({QString::number(i), QString("NOME %1").arg(i), i * 100.0, i * 7.5});
    f.ds.First();
    g.SetSelected({"CPF_CNPJ\t8\tCPF", "NOME\t16\tNome", "VALOR\t9\tRendimento\tF\tValores",
                   "IRRF\t9\tImposto\tF\tValores"});
    g.SetTitleLines(2);
    const int visibleBefore = g.VisibleRowCount();
    g.SetOptions(g.Options() | dgBit(dgShowFooter));
    EXPECT_LT(g.VisibleRowCount(), visibleBefore) << "the footer band takes room from the rows";
    // The data link must buffer as many records as there are rows left after the footer takes its
    // room.
    EXPECT_EQ(g.DataLink()->BufferCount(), g.VisibleRowCount());
    EXPECT_FALSE(g.GetFooterRect().isEmpty());
    EXPECT_EQ(g.GetFooterRect().bottom(), g.viewport()->height() - 1);

    int first = -1, last = -1;
    // Asked about column 4, the call reports the whole group through its last two arguments:
    // columns 3 and 4, VALOR and IRRF, which share the title Valores. The indicator is column 0.
    const QRect header = g.GetGroupHeaderRect(4, false, first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(header.left(), g.CellRect(3, 0).left());
    EXPECT_EQ(header.width(), g.ColWidths(3) + 1 + g.ColWidths(4)) << "across both columns and the line between";
    EXPECT_EQ(header.height(), g.RowHeights(0) / 2);

    // Footer values belong to columns by field name; the blank column takes none.
    g.FindColumnByFieldName("VALOR")->SetFooterValue("82.000,00");
    // The lower-case name must find the field IRRF. An unknown name such as AUSENTE yields a blank
    // column, not a null pointer, so the calls on it are harmless and its footer stays empty.
    g.FindColumnByFieldName("irrf")->SetFooterValue("6.150,00");
    g.FindColumnByFieldName("AUSENTE")->SetFooterValue("x");
    EXPECT_EQ(g.FindColumnByFieldName("AUSENTE")->FooterValue(), "");
    EXPECT_EQ(g.FindColumnByFieldName("AUSENTE")->GetDisplayWidth(), 0);
    EXPECT_EQ(g.FindColumnByFieldName("VALOR")->GetDisplayWidth(), 9);
    g.SetSelected(*g.Selected()); // a new layout keeps the footer values
    // Columns() is zero-based and leaves out the indicator, so index 2 is VALOR, which CellRect
    // and ColWidths call column 3.
    EXPECT_EQ(g.Columns(2)->FooterValue(), "82.000,00");
    g.FindColumnByFieldName("NOME")->SetDisplayWidth(22);
    // Changing the width through the column object must also rewrite the layout text, since that
    // is what gets saved.
    EXPECT_TRUE(g.Selected()->at(1).startsWith("NOME\t22\t"));

    g.SetTitleColor(QColor(0x63, 0x8F, 0xC0));
    g.SetTitleTextColor(Qt::white);
    g.PaintOptions()->SetAlternatingRowColor(QColor(0xDC, 0xE5, 0xEC));
    f.click(2);
    f.click(4, Qt::ControlModifier);
    f.click(5, Qt::ControlModifier);
    f.window.resize(520, 320);
    settle();
    saveScreen(f.window, "groups-footer");
}

TEST(DBGridColumns, NoSizingFromInsideAGroupHeader)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    g.SetSelected({"CPF_CNPJ\t8\tCPF\tF\tPessoa", "NOME\t16\tNome\tF\tPessoa"});
    g.SetTitleLines(2);
    settle();
    QWidget *vp = g.viewport();
    const QRect first = g.CellRect(1, 0);
    const int before = g.ColWidths(1);
    // Presses on the line just right of column 1 and drags it 20 pixels to the right at height y.
    // QRect::right() is the last pixel inside the cell, hence the + 1.
    auto drag = [&](int y) {
        const QPoint from(first.right() + 1, y), to(first.right() + 21, y);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // The move event is built by hand so that it carries the left button as held down, as in a
        // real drag.
        QMouseEvent m(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &m);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        settle();
    };
    (void)before;
    // Three pixels below the top lies in the upper half of the two-line title, where the shared
    // title Pessoa spans both columns.
    drag(first.top() + 3);
    EXPECT_EQ(g.FindColumnByFieldName("CPF_CNPJ")->GetDisplayWidth(), 8) << "the group header half does not size";
    EXPECT_EQ(g.FindColumnByFieldName("NOME")->GetDisplayWidth(), 16);
    // Both drags use the rectangle measured at the start, so the layout is put back to the same
    // widths before the second one.
    g.SetSelected({"CPF_CNPJ\t8\tCPF\tF\tPessoa", "NOME\t16\tNome\tF\tPessoa"});
    drag(first.bottom() - 3);
    EXPECT_GT(g.FindColumnByFieldName("CPF_CNPJ")->GetDisplayWidth(), 8) << "the column's own title half does";
}
