// Cells of the published grid that the in-place editor does not serve:
// check boxes, memo and rich-text cells shown as plain text, URL cells,
// controls of the form laid over the current cell and the grid's own
// date-time picker; fixed data columns and the field accessors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "GridFixture.h"
#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxrtftext.h"
#include "platform/os/Desktop.h"

namespace {

using gridtest::cellText;
using gridtest::hoverCell;
using gridtest::settle;

// Passes the widget on under one fixed set name, so that a test only has to name its picture.
void saveScreen(QWidget &w, const QString &name)
{
    testsupport::GravaTela(&w, QStringLiteral("controlsuite_dbgrid"), name);
}

// A grid of eight columns over thirty records, with one control of the form ready to be laid over
// a cell. The dataset is defined, filled and put on its first record before the grid is built, and
// the grid gets its column list and the dataset its control list before the two are joined through
// the source. The record values are derived from the record number, which is why the tests can
// expect texts such as "nota 1" or "NOME 3". The last steps show the window, as the tests need
// real cell rectangles and focus.
struct Fixture : gridtest::GridFixture<> {
    QLineEdit *edtNome = nullptr;

    Fixture()
    {
        ds.AddFieldDef("CPF_CNPJ", ftString, 14);
        ds.AddFieldDef("NOME", ftString, 40);
        ds.AddFieldDef("PF", ftString, 5);
        ds.AddFieldDef("data_nasc", ftDate);
        ds.AddFieldDef("OBS", ftMemo);
        ds.AddFieldDef("Txt", ftMemo);
        ds.AddFieldDef("SITE", ftString, 60);
        ds.AddFieldDef("VALOR", ftFloat);
        ds.CreateDataSet();
        // Record 1 holds "00000000001", "NOME 1", "True" and 10/02/1980, forty days after 1
        // January. Even records hold "false" in lower case on purpose: it differs from the "False"
        // of the control list, and the check box test depends on that.
        for (int i = 1; i <= 30; ++i)
            ds.AppendRecord({QString("%1").arg(i, 11, 10, QChar('0')), QString("NOME %1").arg(i),
                             i % 2 ? "True" : "false", QDate(1980, 1, 1).addDays(i * 40), QString("nota %1").arg(i),
                             QString("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Linha \\'e1 %1\\par}").arg(i),
                             QString("Zorv#http://example.org/%1").arg(i), i * 1000.0});
        ds.First();
        auto *layout = new QVBoxLayout(&window);
        grid = new TuxDBGrid(&window);
        grid->setObjectName("DBGrBeneficiarios");
        edtNome = new QLineEdit(&window);
        // The control list below names the edit by this object name, so the two strings must stay
        // equal.
        edtNome->setObjectName("edtNome");
        layout->addWidget(grid);
        auto *other = new QLineEdit(&window);
        other->setObjectName("outro");
        layout->addWidget(other);
        // The edit is left out of the layout and starts hidden, since the grid decides where and
        // when it shows.
        edtNome->hide();
        grid->SetUseTFields(false);
        // The parts of an entry are split by tabs: field, width in characters, title, then
        // optionally T or F for read-only and the name of a title group. VALOR is writable and
        // stands in the group Totais.
        grid->SetSelected({"CPF_CNPJ\t11\tCPF/CNPJ", "NOME\t14\tNome", "PF\t4\tPF", "data_nasc\t11\tNascimento",
                           "OBS\t8\tObs.", "Txt\t12\tTexto", "SITE\t10\tSítio", "VALOR\t9\tValor\tF\tTotais"});
        // For a check box the last two parts are the checked and the unchecked value, so a toggle
        // writes exactly "True" or "False".
        ds.SetControlType({"PF;CheckBox;True;False", "NOME;CustomEdit;edtNome;F", "Txt;RichEdit;;F",
                           "SITE;URL-Link"});
        grid->SetDataSource(&source);
        showActive(900, 300);
    }
    QString text(int dataCol)
    {
        QString v;
        grid->DataLink()->ReadBufferRecord(grid->DataLink()->ActiveRecord(), [&] {
            v = grid->Fields(dataCol)->DisplayText();
        });
        return v;
    }
};

} // namespace

TEST(RtfText, PlainTextOfRichText)
{
    struct Case {
        const char *rtf;
        const char *text;
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0 Ol\\'e1 mundo\\par}", "Olá mundo"},
        {"{\\rtf1 a\\tab b\\par c\\par}", "a\tb\r\nc"},
        {"{\\rtf1\\uc1 Cora\\u231?\\u227?o}", "Coração"},
        {"{\\rtf1 {\\*\\generator Gerador;}chaves \\{ e \\} e \\\\}", "chaves { e } e \\"},
        {"texto simples", "texto simples"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(uxRtfToText(QByteArray(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(DBGridCells, CheckBoxesMemosRichTextAndLinks)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    // cellText counts data columns from 0, so 4 is OBS. IsControlCell and CellRect further down
    // count grid columns, where the indicator is 0 and PF, data column 2, is 3.
    EXPECT_EQ(cellText(g, 4), "(Memo)");
    g.SetMemoAttributes(g.MemoAttributes() | memoBit(mGridShow));
    EXPECT_EQ(cellText(g, 4), "nota 1");
    EXPECT_EQ(cellText(g, 5), "Linha á 1") << "rich text shows as plain text";
    EXPECT_EQ(cellText(g, 6), "Zorv") << "a link shows its display part";
    EXPECT_TRUE(g.IsControlCell(3, 1)) << "the check box";
    EXPECT_FALSE(g.IsControlCell(1, 1));

    // Check boxes: a single click does not toggle by default, a double click does; Space does.
    ASSERT_TRUE(g.SetActiveFieldByName("pf"));
    // The name was given as "pf": the lookup ignores case, and the result counts the indicator.
    EXPECT_EQ(g.GetCurrentCol(), 3);
    EXPECT_EQ(g.GetCurrentField()->FieldName(), "PF");
    QWidget *vp = g.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(3, 1).center());
    EXPECT_EQ(f.ds.FieldByName("PF")->AsString(), "True");
    QTest::mouseDClick(vp, Qt::LeftButton, {}, g.CellRect(3, 1).center());
    EXPECT_EQ(f.ds.FieldByName("PF")->AsString(), "False");
    f.key(Qt::Key_Space);
    EXPECT_EQ(f.ds.FieldByName("PF")->AsString(), "True");
    f.key(Qt::Key_Down);
    // This is the lower-case text the fixture stored in record 2, not yet touched by a toggle.
    EXPECT_EQ(f.ds.FieldByName("PF")->AsString(), "false");
    f.key(Qt::Key_Space);
    EXPECT_EQ(f.ds.FieldByName("PF")->AsString(), "True") << "\"false\" is not the checked value in any case";
    // Adds the one bit and keeps the other options. Record 2 is at "True" after the Space above,
    // so one click must now bring it to "False".
    g.SetEditControlOptions(g.EditControlOptions() | (1u << ecoCheckboxSingleClick));
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(3, 2).center());
    EXPECT_EQ(f.ds.FieldByName("PF")->AsString(), "False");
    // The fourth part T marks PF as read-only. The new list also moves it from grid column 3 to 2,
    // so the test goes back to it by name.
    g.SetSelected({"CPF_CNPJ\t11\tCPF/CNPJ", "PF\t4\tPF\tT"});
    g.SetActiveFieldByName("PF");
    f.key(Qt::Key_Space);
    EXPECT_EQ(f.ds.FieldByName("PF")->AsString(), "False") << "a read-only column keeps its value";
    EXPECT_FALSE(g.SetActiveFieldByName("AUSENTE"));
}

TEST(DBGridCells, ControlsOverTheCurrentCell)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    // The grid's own setter counts data columns only, while the base class counts the indicator
    // too. The qualified call therefore reads 1 + 1 = 2.
    g.SetFixedCols(1);
    EXPECT_EQ(g.TCustomGrid::FixedCols(), 2) << "the indicator and one data column";

    // The form's edit named in the control list lies over the current cell of its column.
    g.SetActiveFieldByName("NOME");
    settle();
    EXPECT_EQ(g.ActiveControl(), f.edtNome);
    // The edit was created as a child of the window, so the grid has taken it over as its own
    // child.
    EXPECT_EQ(f.edtNome->parentWidget(), &g);
    EXPECT_TRUE(f.edtNome->isVisible());
    // CellRect is relative to the viewport but the edit is a child of the grid, hence the shift by
    // the viewport's position.
    EXPECT_EQ(f.edtNome->geometry(), g.CellRect(g.Col(), g.Row()).translated(g.viewport()->pos()));
    // Covers both an editor that was never created and one that is merely hidden.
    EXPECT_FALSE(g.InplaceEditor() && g.InplaceEditor()->isVisible()) << "no in-place editor on a control cell";

    // Date columns get the grid's own picker, bound to the current field.
    f.key(Qt::Key_Tab);
    // The first Tab goes from NOME to PF, the second reaches data_nasc.
    f.key(Qt::Key_Tab);
    ASSERT_EQ(g.GetCurrentField()->FieldName(), "data_nasc");
    ASSERT_NE(g.DateTimePicker(), nullptr);
    EXPECT_EQ(g.ActiveControl(), g.DateTimePicker());
    EXPECT_TRUE(g.DateTimePicker()->isVisible());
    EXPECT_FALSE(f.edtNome->isVisible()) << "the column's control goes when the column is left";
    EXPECT_EQ(g.DateTimePicker()->DataField(), "data_nasc");
    EXPECT_EQ(g.DateTimePicker()->geometry(), g.CellRect(g.Col(), g.Row()).translated(g.viewport()->pos()));
    // For record 1 the text is 10/02/1980, day first and with a four-digit year.
    EXPECT_EQ(g.DateTimePicker()->text(), f.ds.FieldByName("data_nasc")->Value().toDate().toString("dd/MM/yyyy"));
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.ds.RecNo(), 2);
    EXPECT_EQ(g.DateTimePicker()->geometry().top(), g.CellRect(g.Col(), g.Row()).translated(g.viewport()->pos()).top())
        << "the picker follows the current row";

    // The picture: grouped title, footer, multi-selected records, fixed column and the picker.
    g.SetOptions(g.Options() | dgBit(dgMultiSelect) | dgBit(dgShowFooter));
    // VALOR belongs to a title group, so the titles need one line for the group name and one for
    // the column titles.
    g.SetTitleLines(2);
    g.SetTitleColor(QColor(0x63, 0x8F, 0xC0));
    g.SetTitleTextColor(Qt::white);
    g.PaintOptions()->SetAlternatingRowColor(QColor(0xDC, 0xE5, 0xEC));
    g.SetColor(QColor(0xD1, 0xDC, 0xE2));
    // The footer text is given by hand and not summed by the grid. It matches the data: 1000 times
    // the sum of 1 to 30, which is 465, makes 465.000,00.
    g.FindColumnByFieldName("VALOR")->SetFooterValue("465.000,00");
    g.SetMultiSelectOptions(msoBit(msoShiftSelect));
    // SelectRecord takes no argument and marks the current record, so each number is made current
    // first.
    for (int n : {4, 5, 7}) {
        f.ds.SetRecNo(n);
        g.SelectRecord();
    }
    // Marking left record 7 current. Going back to 2 puts the picker on a row that is not among
    // the marked ones, so both can be told apart in the picture.
    f.ds.SetRecNo(2);
    g.SetActiveFieldByName("data_nasc");
    g.setFocus();
    settle();
    ASSERT_TRUE(g.DateTimePicker()->isVisible());
    saveScreen(f.window, "published-grid");
}

TEST(DBGridCells, WheelLinkHoverAndFixedColumnSizing)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    QWidget *vp = g.viewport();
    // Qt reports one wheel notch as an angle of 120, positive when the wheel turns away from the
    // user. A count of -3 therefore sends -360 and steps three records ahead, from 1 to 4.
    auto wheel = [&](int notches) {
        const QPoint p = g.CellRect(1, 1).center();
        QWheelEvent e(QPointF(p), vp->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
        settle();
    };
    wheel(-3);
    EXPECT_EQ(f.ds.RecNo(), 4);
    wheel(1);
    EXPECT_EQ(f.ds.RecNo(), 3);
    f.ds.Last();
    wheel(-2);
    EXPECT_EQ(f.ds.State(), dsBrowse) << "the wheel never appends a record";
    // The state alone would not show a record that was appended and already posted, so the count
    // is checked as well.
    EXPECT_EQ(f.ds.RecordCount(), 30);
    f.ds.First();
    settle();

    // A link cell shows the hand while the mouse is over it, and the old cursor after.
    g.SetActiveFieldByName("SITE");
    // Col() gives the grid column of SITE only while that column is current. The test then goes
    // back to CPF_CNPJ, so the hover is tried on a cell that is not the current one.
    const int siteCol = g.Col();
    g.SetActiveFieldByName("CPF_CNPJ");
    settle();
    // The move is sent with no button down, as a plain hover, and straight to the viewport, so the
    // real mouse pointer plays no part.
    auto move = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
        settle();
    };
    // A column outside the visible part has a null rectangle, whose centre would be no use as a
    // mouse position.
    if (g.CellRect(siteCol, 2).isNull())
        g.SetLeftCol(siteCol);
    move(g.CellRect(siteCol, 2).center());
    EXPECT_EQ(g.URLHoverCell(), (TGridCoord{siteCol, 2}));
    EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
    move(g.CellRect(siteCol - 1, 2).center());
    // The pair -1, -1 stands for no link cell under the mouse.
    EXPECT_EQ(g.URLHoverCell(), (TGridCoord{-1, -1}));
    EXPECT_NE(vp->cursor().shape(), Qt::PointingHandCursor);

    // Fixed data columns are sized from their title only with dgFixedResizable.
    std::vector<int> sized;
    g.OnColWidthChanged = [&](int column) { sized.push_back(column); };
    // With one data column fixed, grid columns 0 and 1 stay in place and 2 is the first that
    // scrolls.
    g.SetLeftCol(2);
    g.SetFixedCols(1);
    const int before = g.ColWidths(1);
    const QRect title = g.CellRect(1, 0);
    auto drag = [&](int y) {
        // QRect::right() is the last pixel inside the rectangle, so the drag starts on the first
        // pixel past the title and goes 30 pixels to the right. The move event is built by hand so
        // that it carries the pressed left button.
        const QPoint from(title.right() + 1, y), to(title.right() + 31, y);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QMouseEvent m(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &m);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        settle();
    };
    drag(title.center().y());
    EXPECT_EQ(g.ColWidths(1), before);
    g.SetOptions(g.Options() | dgBit(dgFixedResizable));
    drag(g.CellRect(1, 3).center().y());
    EXPECT_EQ(g.ColWidths(1), before) << "below the titles nothing sizes";
    drag(title.center().y());
    // Asks for more than 20 of the 30 dragged pixels, which leaves some room for how the grid
    // takes the start of the drag.
    EXPECT_GT(g.ColWidths(1), before + 20);
    // Three drags were made and only the last changed a width. Column 1 is CPF_CNPJ, counted with
    // the indicator.
    EXPECT_EQ(sized, (std::vector<int>{1})) << "only a real sizing is reported, with the sized column";
}

TEST(DBGridCells, PublishedSwitches)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;

    // The dataset's control list wins unless the grid is told to use its own.
    g.SetControlType({"CPF_CNPJ;CheckBox;T;F"});
    // The two lists disagree on purpose: the dataset makes PF, grid column 3, a check box and the
    // grid makes CPF_CNPJ, grid column 1, one. Whichever answers true tells which list is in use.
    EXPECT_TRUE(g.IsControlCell(3, 1));
    EXPECT_FALSE(g.IsControlCell(1, 1));
    g.SetControlInfoInDataset(false);
    EXPECT_FALSE(g.IsControlCell(3, 1));
    EXPECT_TRUE(g.IsControlCell(1, 1));
    g.SetControlInfoInDataset(true);

    g.SetIndicatorColor(icYellow);
    EXPECT_EQ(g.IndicatorIconColor(), QColor(255, 255, 0));
    g.SetIndicatorColor(icBlack);
    EXPECT_EQ(g.IndicatorIconColor(), QColor(0, 0, 0));

    // The horizontal bar: on by default, off on request or while the columns share the width;
    // the vertical bar keeps its own setting.
    EXPECT_TRUE(g.ShowHorzScrollBar());
    EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    g.SetShowHorzScrollBar(false);
    EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    g.SetShowHorzScrollBar(true);
    EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // This option switches the bar off by itself, with the bar's own setting still true.
    g.SetOptions(g.Options() | dgBit(dgProportionalColResize));
    EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(g.ShowHorzScrollBar()) << "the setting itself is kept";

    // Values that do not fit fix no data column (the indicator stays fixed); a negative footer height is 0.
    g.SetFixedCols(1);
    ASSERT_EQ(g.TCustomGrid::FixedCols(), 2);
    g.SetFixedCols(-1);
    EXPECT_EQ(g.TCustomGrid::FixedCols(), 1);
    // A count that is too large is not cut down to the nearest possible one. It falls back to no
    // fixed data column, just like -1, and the 1 left over is the indicator.
    g.SetFixedCols(g.ColCount());
    EXPECT_EQ(g.TCustomGrid::FixedCols(), 1);
    g.SetFooterHeight(-5);
    EXPECT_EQ(g.FooterHeight(), 0);

    // The current column counts the indicator when there is one.
    g.SetFixedCols(0);
    g.SetActiveFieldByName("CPF_CNPJ");
    EXPECT_EQ(g.GetCurrentCol(), 1);
    // Without the indicator the data columns move one place to the left, so CPF_CNPJ goes from
    // grid column 1 to 0.
    g.SetOptions(g.Options() & ~dgBit(dgIndicator));
    g.SetActiveFieldByName("CPF_CNPJ");
    EXPECT_EQ(g.GetCurrentCol(), 0);
}

TEST(DBGridCells, NoHintOverTheCellsControl)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    // Three characters are too few for "NOME 1", and only a text that is cut off gives the hint
    // something to show.
    g.SetSelected({"CPF_CNPJ\t11\tCPF/CNPJ", "NOME\t3\tNome"});
    g.SetOptions(g.Options() | dgBit(dgShowCellHint));
    g.SetActiveFieldByName("NOME");
    settle();
    ASSERT_TRUE(f.edtNome->isVisible());
    EXPECT_EQ(hoverCell(g, g.Col(), g.Row()), nullptr) << "the control shows the whole text itself";
    // The current row is record 1, so two rows further down is record 3, where no control covers
    // the cell.
    TuxGridHintWindow *hint = hoverCell(g, g.Col(), g.Row() + 2);
    ASSERT_NE(hint, nullptr) << "the same column on another record has its hint";
    EXPECT_EQ(hint->Text(), "NOME 3");
}

TEST(DBGridCells, LinksOpenAndTypingGoesToTheCellControl)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    RecordingDesktop desktop;
    // From here the links that are clicked end up in the list of this object, where the test can
    // count and compare them.
    Desktop::setInstance(&desktop);
    g.SetActiveFieldByName("SITE");
    const int siteCol = g.Col();
    QWidget *vp = g.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(siteCol, 2).center());
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], "http://example.org/2");
    // The click has made record 2 current, so the edit changes the very cell that is clicked
    // again.
    f.ds.Edit();
    f.ds.FieldByName("SITE")->SetAsString("fulano@exemplo.com.br");
    f.ds.Post();
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(siteCol, 2).center());
    ASSERT_EQ(desktop.opened.size(), 2);
    // The new value has no # part and looks like a mail address, so it is opened whole behind
    // "MailTo:".
    EXPECT_EQ(desktop.opened[1], "MailTo:fulano@exemplo.com.br");
    Desktop::setInstance(nullptr);

    // A digit typed on a date cell goes to the picker over it.
    g.SetActiveFieldByName("data_nasc");
    g.setFocus();
    settle();
    ASSERT_TRUE(g.DateTimePicker() && g.DateTimePicker()->isVisible());
    // The key goes to the grid and not to the picker, so the grid has to pass on both the focus
    // and the character.
    QTest::keyClick(&g, '1');
    settle();
    EXPECT_TRUE(g.DateTimePicker()->hasFocus());
    EXPECT_TRUE(g.DateTimePicker()->text().startsWith("1")) << g.DateTimePicker()->text().toStdString();
}

TEST(DBGridCells, TheGridsOwnPicker)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    int created = 0;
    // Set before a date column becomes current, because the event comes when the picker is made
    // and not again later.
    g.OnCreateDateTimePicker = [&](QObject *sender, TuxDBDateTimePicker *picker) {
        ++created;
        EXPECT_EQ(sender, &g);
        picker->setObjectName("dtpGrade");
    };
    g.SetActiveFieldByName("data_nasc");
    settle();
    f.key(Qt::Key_Down);
    ASSERT_NE(g.DateTimePicker(), nullptr);
    EXPECT_EQ(created, 1) << "made once, on first need";
    EXPECT_EQ(g.DateTimePicker()->objectName(), "dtpGrade");
    EXPECT_FALSE(g.DateTimePicker()->ReadOnly());

    // A column marked read-only in Selected gets a read-only picker.
    g.SetSelected({"CPF_CNPJ\t11\tCPF/CNPJ", "data_nasc\t11\tNascimento\tT"});
    g.SetActiveFieldByName("data_nasc");
    settle();
    // Read-only does not take the picker away from the cell; it only stops it from changing the
    // value.
    EXPECT_EQ(g.ActiveControl(), g.DateTimePicker());
    EXPECT_TRUE(g.DateTimePicker()->ReadOnly());

    // Switched off, a date column is a plain cell for the in-place editor.
    g.SetEditControlOptions(g.EditControlOptions() | (1u << ecoDisableDateTimePicker));
    // The column list is the same as before, so the option alone makes the difference.
    EXPECT_FALSE(g.IsControlCell(g.Col(), g.Row()));
    EXPECT_EQ(g.GetCellControl(g.Col(), g.Row()), nullptr);
    // Neither the new column list nor the switch made a second picker; the first one was kept
    // throughout.
    EXPECT_EQ(created, 1);
}

TEST(DBGridCells, AHintOfAComboNameReadsFromTheLeft)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef("TIPO", ftInteger);
    ds.AddFieldDef("VALOR", ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({1, 123456789});
    ds.AppendRecord({2, 987654321});
    ds.First();
    ds.SetControlType({"TIPO;CustomEdit;cbTipo;F"});
    TDataSource source(&ds);
    // Declared last, the window is destroyed first, while the source and the dataset still exist.
    QWidget window;
    TuxDBGrid *grid = gridtest::gridAboveTipoCombo(window);
    grid->SetUseTFields(false);
    // Both columns are too narrow for their texts, so both cells have a hint to compare.
    grid->SetSelected({"TIPO\t4\tTipo", "VALOR\t3\tValor"});
    grid->SetOptions(grid->Options() | dgBit(dgShowCellHint));
    grid->SetDataSource(&source);
    window.resize(400, 200);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << "a window that never became ready";
    settle();
    QWidget *vp = grid->viewport();
    TuxGridHintWindow *hint = hoverCell(*grid, 1, 2);
    ASSERT_NE(hint, nullptr);
    // The field holds 2, so the text must come from the combo's entry for that value.
    EXPECT_EQ(hint->Text(), "Pessoa Jurídica");
    EXPECT_EQ(hint->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(hint->geometry().left(), vp->mapToGlobal(grid->CellRect(1, 2).topLeft()).x())
        << "the combo's name starts at the cell's left edge, though the field is a number";
    // VALOR has no control of its own and serves as the counter-check: a plain number keeps its
    // hint on the right.
    hint = hoverCell(*grid, 2, 2);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}
