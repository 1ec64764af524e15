// Painting of the data-aware grid: line styles, the pad column, the footer
// band, the drawing events and their cell information, title images, image
// and bitmap cells, copies of controls in cells, the indicator button,
// proportional columns, the whole-row height, redraw locks, the footer
// refresh and fast record scrolling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "GridFixture.h"
#include "GravaTela.h"
#include "controlsuite/uxibutton.h"
#include "controlsuite/uximagelist.h"

namespace {

using gridtest::settle;

// Stores a picture of the widget under the group name shared by this suite. Calls differ only in
// the last argument, and no assertion here reads the picture back.
void saveScreen(QWidget &w, const QString &name)
{
    testsupport::GravaTela(&w, QStringLiteral("controlsuite_dbgrid_paint"), name);
}

// Gives an opaque one-colour picture. The constructor leaves the pixels uninitialised, so the fill
// is what makes every later pixel comparison meaningful.
QImage solid(const QColor &c, int w = 8, int h = 8)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Encodes in memory: the buffer writes straight into the byte array, which is declared first and
// therefore outlives it. The buffer must be open for writing before the image is saved into it.
QByteArray pngOf(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The colours differ from one another so that a single pixel tells which part of the painting
// produced it. Line tests depend on that: equal shadow and fixed colours, for instance, would let
// a wrong line pass.
const QColor kData(0xC0, 0xC0, 0xC0);
const QColor kShadow(0x20, 0x30, 0x40);
const QColor kLight(0xF0, 0xE0, 0xD0);
const QColor kFixed(0x05, 0x06, 0x07);
const QColor kTitle(0xD4, 0xD0, 0xC8);

// Tab-separated lines: field name, width in characters, title, a flag and the group name. NOME and
// SIT carry the same group name and stand side by side, which makes them grid columns 2 and 3
// under one header.
const QStringList kGroupedColumns = {"CPF_CNPJ\t11\tCPF/CNPJ", "NOME\t12\tNome\tF\tPessoa", "SIT\t6\tSit.\tF\tPessoa",
                                     "VALOR\t9\tValor"};

// A shown grid over generated records. Grid column 0 is the indicator and row 0 the titles, so
// data column n is grid column n + 1 and data row n is grid row n + 1. FOTO exists in the dataset
// but has no column until a test selects it.
struct Fixture : gridtest::GridFixture<> {
    // Takes the focus away from the grid when the window is shown; a test that needs a focused
    // grid must call setFocus itself.
    QLineEdit *other = nullptr;

    explicit Fixture(int records = 30, int width = 700, int height = 260)
    {
        ds.AddFieldDef("CPF_CNPJ", ftString, 14);
        ds.AddFieldDef("NOME", ftString, 40);
        ds.AddFieldDef("SIT", ftInteger);
        ds.AddFieldDef("VALOR", ftFloat);
        ds.AddFieldDef("FOTO", ftBlob);
        ds.CreateDataSet();
        // Every value follows from the record number, so tests can compute what a row must show.
        // Record 3 holds "00000000003", "NOME 3", 2 and 31.5. SIT runs 0, 1, 2, 0 and so on, and
        // FOTO starts out null.
        for (int i = 1; i <= records; ++i)
            ds.AppendRecord({QString("%1").arg(i, 11, 10, QChar('0')), QString("NOME %1").arg(i), (i - 1) % 3,
                             i * 10.5, QVariant()});
        ds.First();
        auto *layout = new QVBoxLayout(&window);
        grid = new TuxDBGrid(&window);
        grid->setObjectName("DBGrPagamentos");
        layout->addWidget(grid);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        // With this off the grid reads its columns from the Selected lines below and leaves the
        // dataset's fields as they are.
        grid->SetUseTFields(false);
        grid->SetSelected({"CPF_CNPJ\t11\tCPF/CNPJ", "NOME\t12\tNome", "SIT\t4\tSit.", "VALOR\t9\tValor"});
        grid->SetTitleColor(kTitle);
        grid->LineColors()->DataColor = kData;
        grid->LineColors()->ShadowColor = kShadow;
        grid->LineColors()->HighlightColor = kLight;
        grid->LineColors()->FixedColor = kFixed;
        grid->SetDataSource(&source);
        showActive(width, height, other); // the grid unfocused: no current-cell highlight
    }
    // NOME and SIT under the group header "Pessoa", above their titles.
    void groupNomeAndSit()
    {
        // The second title line gives the header room above the titles. Any columns set before are
        // replaced, since the whole Selected list is assigned.
        grid->SetSelected(kGroupedColumns);
        grid->SetTitleLines(2);
    }
    // Renders the viewport, not the whole grid, so the image has the same origin as CellRect. Each
    // call paints once more and thus runs the drawing handlers again.
    QImage shot() { return grid->viewport()->grab().toImage(); }
    // Coordinates are image pixels, which agree with CellRect while the device pixel ratio is 1.
    // The colour built from the pixel is always opaque, so it compares equal to the plain
    // constants.
    QColor at(const QImage &img, int x, int y) { return QColor(img.pixel(x, y)); }
};

} // namespace

// The dynamic style chooses by the grid's colour: single lines on white, shadow and light lines on
// a tint. The last two cases fix the style against that choice, 3D on white and single on a tint.
TEST(DBGridPaint, LineStylesOnWhiteAndTintedGrids)
{
    struct Case {
        TuxGridLineStyle style;
        QColor color;
        bool single;
    } cases[] = {
        {glsDynamic, Qt::white, true},
        {glsDynamic, QColor(0xFF, 0xFF, 0xE0), false},
        {gls3D, Qt::white, false},
        {glsSingle, QColor(0xFF, 0xFF, 0xE0), true},
    };
    Fixture f;
    TuxDBGrid &g = *f.grid;
    for (const Case &c : cases) {
        g.SetColor(c.color);
        g.SetLineStyle(c.style);
        settle();
        const QImage img = f.shot();
        const QRect a = g.CellRect(2, 3); // a data cell away from the current one
        // The height added to the top gives the first pixel below the cell: a cell with top 20 and
        // height 17 covers 20 to 36, and its line is at 37. The offset of 4 keeps the sample clear
        // of the crossing lines.
        const int x = a.left() + 4, y = a.top() + a.height();
        const int vx = a.left() + a.width(), vy = a.top() + 4;
        if (c.single) {
            EXPECT_EQ(f.at(img, x, y), kData) << "single bottom line, style " << c.style;
            EXPECT_EQ(f.at(img, vx, vy), kData) << "single column line";
            EXPECT_EQ(f.at(img, x, a.top() + 1), c.color) << "no light line inside the cell";
        } else {
            EXPECT_EQ(f.at(img, x, y), kShadow) << "shadow under the cell, style " << c.style;
            EXPECT_EQ(f.at(img, x, a.top()), kLight) << "light line along the top";
            EXPECT_EQ(f.at(img, vx, vy), kShadow) << "shadow column line";
            // This pixel already belongs to the next column: the light line is drawn inside the
            // neighbouring cell, just as the one along the top is drawn inside this cell.
            EXPECT_EQ(f.at(img, vx + 1, vy), kLight) << "light line beside it";
        }
    }
    saveScreen(f.window, "lines-3d");
}

TEST(DBGridPaint, SelectedRowsOnWhiteKeepSingleLinesAndFixedColumnsFollowTheirOptions)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    g.SetColor(Qt::white);
    g.SetOptions(g.Options() | dgBit(dgRowSelect));
    // The fixture left the focus in the edit below the grid, so the grid has to take it before the
    // highlight is checked.
    g.setFocus();
    settle();
    QImage img = f.shot();
    const QRect current = g.CellRect(2, g.Row());
    // The line check below only means something on a row that really is painted as selected, hence
    // the assertion that stops the test.
    ASSERT_EQ(f.at(img, current.left() + 1, current.top() + 1), g.palette().color(QPalette::Highlight));
    EXPECT_EQ(f.at(img, current.left() + 4, current.top() + current.height()), kData)
        << "the selection counts as white";

    // The fixed columns' row lines: dark and light, or only light without the bottom data line.
    const QRect ind = g.CellRect(0, 3);
    // Row 3 is away from the current row. The dark line lies directly below the cell and the light
    // one a pixel lower, inside the next row.
    const int y = ind.top() + ind.height();
    EXPECT_EQ(f.at(img, ind.left() + 3, y), kFixed);
    EXPECT_EQ(f.at(img, ind.left() + 3, y + 1), kLight);
    g.SetOptions(g.Options() | dgBit(dgHideBottomDataLine));
    settle();
    img = f.shot();
    // The geometry is unchanged by the option, so the same y still serves: the dark line must be
    // gone there while the light one below it stays.
    EXPECT_NE(f.at(img, ind.left() + 3, y), kFixed);
    EXPECT_EQ(f.at(img, ind.left() + 3, y + 1), kLight);
}

// Uses a bare grid with no data source at all, so the title band and fixed column must be painted
// without any field or record behind them.
TEST(DBGridPaint, WithoutDataTheTitleBandAndTheDataArea)
{
    // Declared before the grid so that it is destroyed after it.
    testsupport::TempProgramDir home;
    TuxDBGrid g;
    g.SetTitleColor(kTitle);
    g.SetColor(Qt::white);
    g.resize(300, 150);
    g.show();
    settle();
    const QImage img = g.viewport()->grab().toImage();
    TGridDrawInfo info;
    g.CalcDrawInfo(info);
    EXPECT_EQ(QColor(img.pixel(3, 3)), kTitle) << "the corner";
    EXPECT_EQ(QColor(img.pixel(3, 100)), kTitle) << "the fixed column";
    // The fixed boundaries mark where the scrolling cells begin; 20 pixels beyond both is inside
    // the data area whatever the default row and column sizes are.
    EXPECT_EQ(QColor(img.pixel(info.Horz.FixedBoundary + 20, info.Vert.FixedBoundary + 20)), QColor(Qt::white));
}

TEST(DBGridPaint, HiddenLinesKeepTheCellBottomLinesAndHandlersCutRowLines)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    g.SetColor(Qt::white);
    g.SetLineStyle(glsDynamic);
    g.SetHideAllLines(true);
    settle();
    QImage img = f.shot();
    QRect a = g.CellRect(2, 3);
    EXPECT_EQ(f.at(img, a.left() + a.width(), a.top() + 4), QColor(Qt::white)) << "no column lines";
    EXPECT_EQ(f.at(img, a.left() + 4, a.top() + a.height()), kData) << "the line under each cell stays";

    // A handler that drops the line under data row 1 of the first column:
    // the fixed area's row line has a gap there, the other rows do not.
    g.SetHideAllLines(false);
    // Makes the first field's column fixed, so its row lines are drawn in the fixed colour and a
    // gap in them can be told from an ordinary data line.
    g.SetFixedCols(1);
    g.OnBeforeDrawCell = [](TuxCustomDrawGridCellInfo &info) {
        if (info.DataRow == 1 && info.DataCol == 0)
            info.DrawHorzLine = false;
    };
    g.viewport()->update();
    settle();
    img = f.shot();
    // Grid row 2 is data row 1, where the handler drops the line; grid row 3 is data row 2 and
    // serves as the control.
    const QRect cut = g.CellRect(1, 2), kept = g.CellRect(1, 3);
    EXPECT_NE(f.at(img, cut.left() + 4, cut.top() + cut.height()), kFixed);
    EXPECT_EQ(f.at(img, kept.left() + 4, kept.top() + kept.height()), kFixed);
    ASSERT_EQ(g.FindColumnByFieldName("CPF_CNPJ")->LineFlags().size(), 256u);
    // The flags are indexed by data row, and bit 0 records a dropped horizontal line. Entry 1 is
    // set by the handler's choice and entry 2 stays clear.
    EXPECT_EQ(g.FindColumnByFieldName("CPF_CNPJ")->LineFlags()[1] & 1, 1);
    EXPECT_EQ(g.FindColumnByFieldName("CPF_CNPJ")->LineFlags()[2] & 1, 0);
}

TEST(DBGridPaint, PadColumnStyles)
{
    struct Case {
        TuxPadColumnStyle style;
        QColor title, data;
    } cases[] = {
        {pcsPlain, Qt::white, Qt::white},
        {pcsPadHeader, kTitle, Qt::white},
        {pcsPadHeaderAndData, kTitle, kTitle},
    };
    // The window is wider than the four columns need, which leaves an empty strip to the right of
    // the last one for the pad column.
    Fixture f(30, 900);
    TuxDBGrid &g = *f.grid;
    g.SetColor(Qt::white);
    for (const Case &c : cases) {
        g.SetPadColumnStyle(c.style);
        settle();
        const QImage img = f.shot();
        const QRect last = g.CellRect(g.ColCount() - 1, 2);
        // A point 20 pixels past the last column. The assertion after it stops the test before a
        // pixel outside the image is read, should the columns ever fill the width.
        const int x = last.left() + last.width() + 20;
        ASSERT_LT(x, img.width());
        EXPECT_EQ(f.at(img, x, g.RowHeights(0) / 2), c.title) << "title part, style " << c.style;
        EXPECT_EQ(f.at(img, x, last.center().y()), c.data) << "data part, style " << c.style;
    }
    saveScreen(f.window, "pad-header-and-data");
}

// Takes x positions from the title cells and y positions from the footer band, because the footer
// cells line up with their columns but have no grid row of their own.
TEST(DBGridPaint, FooterBandCellsAndFrames)
{
    Fixture f(30, 700);
    TuxDBGrid &g = *f.grid;
    g.SetOptions(g.Options() | dgBit(dgShowFooter));
    g.SetFooterColor(QColor(0xE0, 0xE0, 0xE0));
    g.SetFooterCellColor(QColor(0xFF, 0xFF, 0xC0));
    g.FindColumnByFieldName("VALOR")->SetFooterValue("3.255,50");
    g.FindColumnByFieldName("NOME")->SetFooterValue("Total");
    // Clears the value set just before, so this also checks that a column returns to the look of
    // an empty footer cell.
    g.FindColumnByFieldName("NOME")->SetFooterValue("");
    int drawn = 0;
    QString seen;
    g.OnDrawFooterCell = [&](QPainter &, const QRect &, TField *field, const QString &text, bool &) {
        ++drawn;
        if (field && field->FieldName() == "VALOR")
            seen = text;
    };
    settle();
    // Settling may already have painted the grid any number of times; counting restarts here so
    // that the number covers exactly the one paint made by the shot.
    drawn = 0;
    const QImage img = f.shot(); // one paint
    const QRect band = g.GetFooterRect();
    ASSERT_FALSE(band.isEmpty());
    const QRect valor = g.CellRect(4, 0), nome = g.CellRect(2, 0);
    const int midY = band.top() + band.height() / 2;
    EXPECT_EQ(f.at(img, valor.left() + valor.width() / 2, band.top() + 2), kShadow) << "the cell's sunken frame";
    EXPECT_EQ(f.at(img, nome.left() + 3, midY), QColor(0xE0, 0xE0, 0xE0)) << "an empty value: band colour";
    // One call for each of the four columns shown.
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(seen, "3.255,50");
    // The band reaches the client's right edge, or ends with the last column (pcsPlain).
    const int beyond = valor.left() + valor.width() + 30;
    EXPECT_EQ(f.at(img, beyond, midY), QColor(0xE0, 0xE0, 0xE0));
    // Ending the band with the last column leaves the strip beyond it in the grid's own colour, so
    // that colour is made white to tell it from the band's grey.
    g.SetPadColumnStyle(pcsPlain);
    g.SetColor(Qt::white);
    settle();
    EXPECT_EQ(f.at(f.shot(), beyond, midY), QColor(Qt::white));
    g.SetPadColumnStyle(pcsPadHeaderAndData);
    // Two pixels taller with 3D cells.
    const int h = band.height();
    g.SetOptions(g.Options() | dgBit(dgFooter3DCells));
    EXPECT_EQ(g.GetFooterRect().height(), h + 2);
    settle();
    saveScreen(f.window, "footer-3d-cells");
}

// Records every handler call of one paint and then walks the list in pairs: each cell must give a
// before call followed directly by its after call, with the same column and row.
TEST(DBGridPaint, DrawEventsInOrderWithTheirCellInfo)
{
    Fixture f(30, 700);
    TuxDBGrid &g = *f.grid;
    struct Seen {
        char when;
        int dataCol, dataRow;
        QString field, nameOnRecord;
        bool fixed;
    };
    std::vector<Seen> seen;
    int beforePaint = 0;
    // The list is still empty when this runs, which proves that it comes ahead of every cell
    // handler.
    g.OnBeforePaint = [&] {
        ++beforePaint;
        EXPECT_TRUE(seen.empty()) << "before any cell";
    };
    auto record = [&](char when) {
        // The letter is captured by value because the parameter is gone once the outer lambda
        // returns; the list and the fixture outlive the handlers' use and are captured by
        // reference.
        return [&, when](TuxCustomDrawGridCellInfo &info) {
            // The name is read from the dataset itself, not from the cell, to see which record is
            // active during the call. Title cells have data row -1 and no record, so they store an
            // empty string.
            Seen s{when, info.DataCol, info.DataRow, info.Field ? info.Field->FieldName() : QString(),
                   info.DataRow >= 0 ? f.ds.FieldByName("NOME")->AsString() : QString(),
                   (info.State & gdFixed) != 0};
            seen.push_back(s);
        };
    };
    g.OnBeforeDrawCell = record('b');
    g.OnAfterDrawCell = record('a');
    // Paints at once instead of queueing, so the checks below see one complete paint and nothing
    // from the event loop in between.
    g.viewport()->repaint();
    EXPECT_EQ(beforePaint, 1);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.size() % 2, 0u);
    // An even count was asserted above, so the index i + 1 always has a partner.
    for (size_t i = 0; i + 1 < seen.size(); i += 2) {
        const Seen &b = seen[i], &a = seen[i + 1];
        EXPECT_EQ(b.when, 'b');
        EXPECT_EQ(a.when, 'a');
        EXPECT_EQ(b.dataCol, a.dataCol);
        EXPECT_EQ(b.dataRow, a.dataRow);
        if (b.dataCol < 0) {
            EXPECT_TRUE(b.field.isEmpty()) << "the indicator column has no field";
        }
        if (b.dataRow == -1) {
            EXPECT_TRUE(b.fixed) << "titles are fixed cells";
        }
        if (b.dataCol == 1 && b.dataRow >= 0) {
            EXPECT_EQ(b.nameOnRecord, QString("NOME %1").arg(b.dataRow + 1)) << "the record of the row";
        }
        // The upper bound keeps the index inside the four-name list.
        if (b.dataCol >= 0 && b.dataCol < 4) {
            EXPECT_EQ(b.field, QStringList({"CPF_CNPJ", "NOME", "SIT", "VALOR"})[b.dataCol]);
        }
    }
    EXPECT_EQ(f.ds.FieldByName("NOME")->AsString(), "NOME 1") << "the dataset is back on its record";

    // A handler that keeps the grid from the background and text.
    seen.clear();
    g.SetColor(Qt::white);
    // The recorder must go as well, or it would keep adding to the list during the paints that
    // follow.
    g.OnAfterDrawCell = nullptr;
    g.OnBeforeDrawCell = [&](TuxCustomDrawGridCellInfo &info) {
        if (info.DataCol == 1 && info.DataRow == 2) {
            // Only the text is switched off; the background is still painted, which is why the
            // cell must come out plain white and not unpainted.
            info.DefaultDrawText = false;
        }
    };
    g.viewport()->update();
    settle();
    const QImage img = f.shot();
    // Data column 1 and data row 2 are grid cell (2, 3). The scan leaves out one pixel on each
    // side so that the cell's lines do not count as text.
    const QRect r = g.CellRect(2, 3);
    bool onlyWhite = true;
    for (int x = r.left() + 1; x < r.left() + r.width() - 1; ++x)
        for (int y = r.top() + 1; y < r.top() + r.height() - 1; ++y)
            onlyWhite = onlyWhite && f.at(img, x, y) == QColor(Qt::white);
    EXPECT_TRUE(onlyWhite) << "no text drawn";
}

TEST(DBGridPaint, TitleAttributesImagesAndGroupHeaders)
{
    Fixture f(30, 700);
    TuxDBGrid &g = *f.grid;
    f.groupNomeAndSit();
    TuxImageList images(8, 8);
    images.Add(solid(QColor(0, 0, 255)));
    g.SetTitleImageList(&images);
    QStringList names;
    // Collects each name it is asked about: field names for titles and the group's name for a
    // header. Changing the brush for VALOR shows that the colour is taken from the handler.
    g.OnCalcTitleAttributes = [&](const QString &name, QFont &, QColor &, QColor &brush, Qt::Alignment &) {
        names << name;
        if (name == "VALOR")
            brush = QColor(255, 0, 0);
    };
    g.OnCalcTitleImage = [](TField *field, TuxTitleImageAttributes &a) {
        if (field->FieldName() == "CPF_CNPJ")
            a.ImageIndex = 0;
    };
    g.SetTitleButtons(true);
    g.viewport()->update();
    settle();
    const QImage img = f.shot();
    const QRect valor = g.CellRect(4, 0), cpf = g.CellRect(1, 0);
    EXPECT_EQ(f.at(img, valor.left() + valor.width() - 4, valor.top() + 3), QColor(255, 0, 0));
    // Centre of an 8-pixel image set 3 pixels from the right edge: with the cell ending at 110,
    // the image covers 99 to 106 and the sample is at 103.
    const int imageX = cpf.left() + cpf.width() - 3 - 4;
    EXPECT_EQ(f.at(img, imageX, cpf.top() + cpf.height() / 2), QColor(0, 0, 255)) << "image at the right, margin 3";
    EXPECT_TRUE(names.contains("Pessoa")) << "the group header asks with the group's name";
    EXPECT_TRUE(names.contains("NOME"));
    // The group header spans both columns; its title rectangle is the upper half.
    int first = 0, last = 0;
    // Asked for column 2, the first of the group; the last two arguments return the grid columns
    // the header covers.
    const QRect header = g.GetGroupHeaderRect(2, true, first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    // For a point in the upper part the expected rectangle has the header's corner and width, with
    // the height of the whole title row. Near the bottom the same column answers with its own
    // title rectangle.
    EXPECT_EQ(g.GetTitleRectAt(2, 1), QRect(header.topLeft(), QSize(header.width(), g.RowHeights(0))));
    EXPECT_EQ(g.GetTitleRectAt(2, g.RowHeights(0) - 2), g.GetTitleCellRect(2, 0));
    // A grouped column's title starts below the header, while an ungrouped one, checked next,
    // starts at the top of the row.
    EXPECT_GT(g.GetTitleCellRect(2, 0).top(), 0);
    EXPECT_EQ(g.GetTitleCellRect(1, 0).top(), 0);

    // A pressed title button sinks: black at its left and top edges.
    const QRect nome = g.GetTitleCellRect(2, 0);
    // Calls the handler directly and holds the button until the picture is taken; the release
    // comes only at the end, because it would raise the title again.
    g.MouseDown(Qt::LeftButton, Qt::NoModifier, nome.center().x(), nome.center().y());
    settle();
    const QImage pressed = f.shot();
    EXPECT_EQ(f.at(pressed, nome.left(), nome.center().y()), QColor(0, 0, 0));
    EXPECT_EQ(f.at(pressed, nome.center().x(), nome.top()), QColor(0, 0, 0));
    EXPECT_EQ(f.at(pressed, nome.left() + 1, nome.center().y()), QColor(128, 128, 128));
    saveScreen(f.window, "titles-images-groups-pressed");
    g.MouseUp(Qt::LeftButton, Qt::NoModifier, nome.center().x(), nome.center().y());
}

TEST(DBGridPaint, AGroupHeaderRunsUnbrokenOverItsColumns)
{
    Fixture f(30, 700);
    TuxDBGrid &g = *f.grid;
    f.groupNomeAndSit();
    settle();
    const QImage img = f.shot();
    const QRect nome = g.GetTitleCellRect(2, 0), valor = g.GetTitleCellRect(4, 0);
    // Adding the width gives the first pixel right of NOME's title, where the column line runs.
    // One sample in each half of the title row then shows where that line is drawn and where it is
    // not.
    const int between = nome.left() + nome.width(); // the line between NOME and SIT
    const int divider = nome.top() - 1;
    EXPECT_EQ(f.at(img, between, divider), kFixed) << "the divider crosses the column boundary";
    // Half the divider's height is the middle of the group header, well away from the divider
    // itself.
    EXPECT_NE(f.at(img, between, divider / 2), kFixed) << "no column line inside the group header";
    EXPECT_EQ(f.at(img, between, nome.top() + nome.height() / 2), kFixed) << "the lower titles are separate";
    EXPECT_EQ(valor.top(), 0) << "a column without group has a full-height title";
    EXPECT_EQ(f.at(img, valor.left() - 1, 3), kFixed) << "its left edge runs from the top";
    saveScreen(f.window, "group-header");
}

// Exercises picture cells from two sources: SIT holds an index into the image list, and FOTO holds
// the encoded picture, stored with or without a header.
TEST(DBGridPaint, ImageAndBitmapCells)
{
    Fixture f(6, 700, 300);
    TuxDBGrid &g = *f.grid;
    g.SetColor(Qt::white);
    TuxImageList images(10, 10);
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};
    for (const QColor &c : colours)
        images.Add(solid(c, 10, 10));
    g.SetImageList(&images);
    // Bitmaps with and without the stored 8-byte header.
    const QByteArray png = pngOf(solid(QColor(200, 100, 0), 6, 6));
    // The length is given explicitly because the bytes contain zeros, which would end a plain C
    // string. The picture's length follows, lowest byte first: 300 would be stored as 2C 01 00 00.
    QByteArray headed("\x01\x00\x00\x01", 4);
    const quint32 len = quint32(png.size());
    headed.append(char(len & 0xFF)).append(char((len >> 8) & 0xFF)).append(char((len >> 16) & 0xFF)).append(char(len >> 24));
    headed.append(png);
    f.ds.First();
    // Records 0 to 2 keep their indexes 0, 1 and 2; record 3 becomes null and record 4 negative.
    // Record 5 keeps index 2, which the checks below leave out. Even records get the plain
    // picture, odd ones the headed one.
    for (int i = 0; i < 6; ++i) {
        f.ds.Edit();
        if (i == 3)
            f.ds.FieldByName("SIT")->Clear();
        else if (i == 4)
            f.ds.FieldByName("SIT")->SetAsInteger(-1);
        f.ds.FieldByName("FOTO")->SetAsBytes(i % 2 ? headed : png);
        f.ds.Post();
        f.ds.Next();
    }
    f.ds.First();
    g.SetSelected({"NOME\t10\tNome", "SIT\t4\tSit.", "FOTO\t6\tFoto"});
    f.ds.SetControlType({"SIT;ImageIndex;Shrink To Fit", "FOTO;Bitmap;Stretch To Fit;Source Copy"});
    // Makes the grid take in the control types just given to the dataset before it is painted.
    g.LayoutChanged();
    settle();
    const QImage img = f.shot();
    for (int row = 0; row < 6; ++row) {
        const QRect sit = g.CellRect(2, row + 1);
        const QColor centre = f.at(img, sit.center().x(), sit.center().y());
        if (row < 3) {
            EXPECT_EQ(centre, colours[row]) << "image " << row;
        } else if (row == 3 || row == 4) {
            EXPECT_EQ(centre, QColor(Qt::white)) << "null or negative: background only";
        }
        const QRect foto = g.CellRect(3, row + 1);
        EXPECT_EQ(f.at(img, foto.center().x(), foto.center().y()), QColor(200, 100, 0))
            << "bitmap, row " << row << (row % 2 ? " with header" : " plain");
    }
    saveScreen(f.window, "image-and-bitmap-cells");
}

// A picture red on its left half and blue on its right, fitted to a cell by
// one side: fitted by height it keeps its proportions and leaves the rest of
// a wide cell to the background, or shows only its left part in a narrow
// one; fitted by width it fills the cell's width and shows only its top in a
// low cell, or leaves the background below it in a high one.
TEST(DBGridPaint, BitmapCellsFitOneSide)
{
    // Twice as wide as high, with the colour change exactly in the middle; the size calculations
    // below depend on this 2:1 shape.
    QImage halves(40, 20, QImage::Format_ARGB32);
    halves.fill(QColor(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            halves.setPixelColor(x, y, QColor(0, 0, 255));
    const QColor red(255, 0, 0), blue(0, 0, 255), white(Qt::white);
    struct Case {
        const char *mode;
        int chars;   // the column's width
        int percent; // the rows' height
    } cases[] = {
        {"Fit Height", 14, 100}, // wide cell: the picture's own width, then background
        {"Fit Height", 2, 300},  // narrow cell: the left part only
        {"Fit Width", 14, 100},  // low cell: the whole width, the top part only
        {"Fit Width", 2, 300},   // high cell: the whole picture, then background below
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.chars));
        // A new fixture for each case, so no row height, control type or picture carries over from
        // the one before.
        Fixture f(2, 700, 300);
        TuxDBGrid &g = *f.grid;
        g.SetColor(Qt::white);
        g.SetRowHeightPercent(c.percent);
        f.ds.First();
        f.ds.Edit();
        f.ds.FieldByName("FOTO")->SetAsBytes(pngOf(halves));
        f.ds.Post();
        g.SetSelected({"NOME\t10\tNome", QStringLiteral("FOTO\t%1\tFoto").arg(c.chars)});
        f.ds.SetControlType({QStringLiteral("FOTO;Bitmap;%1").arg(QLatin1String(c.mode))});
        g.LayoutChanged();
        settle();
        const QImage img = f.shot();
        const QRect r = g.CellRect(2, 1);
        // R is the last pixel inside the cell, not the first beyond it, so samples counted back
        // from R stay within the cell.
        const int w = r.width(), h = r.height(), L = r.left(), T = r.top(), R = r.left() + r.width() - 1;
        const int midY = T + h / 2;
        if (QByteArray(c.mode) == "Fit Height") {
            // A height of 17 gives a width of 34: the sample at 8 is red, the one at 25 is blue,
            // and the one at 37 lies past the picture. The margin of 6 in the next line leaves
            // room for that last sample.
            const int scaled = h * 2; // the picture's width once its height fits
            if (w > scaled + 6) {
                EXPECT_EQ(f.at(img, L + scaled / 4, midY), red);
                EXPECT_EQ(f.at(img, L + scaled * 3 / 4, midY), blue);
                EXPECT_EQ(f.at(img, L + scaled + 3, midY), white) << "the cell's rest is background";
            } else {
                // The red half is as wide as the cell is high. Only in a cell narrower than that
                // must every sample be red, so the case stops if fonts or sizes make it wider.
                ASSERT_LT(w, scaled / 2) << "a cell narrower than half the picture";
                EXPECT_EQ(f.at(img, L + w / 2, midY), red);
                EXPECT_EQ(f.at(img, R - 2, midY), red) << "only the left part shows, to the cell's edge";
            }
        } else {
            // A width of 100 gives a height of 50, with the colours changing at 50 across. Samples
            // at a quarter and three quarters of the width therefore stay clear of the change.
            const int scaled = w / 2; // the picture's height once its width fits
            EXPECT_EQ(f.at(img, L + w / 4, T + 3), red);
            EXPECT_EQ(f.at(img, L + w * 3 / 4, T + 3), blue);
            if (h > scaled + 6) {
                EXPECT_EQ(f.at(img, L + w / 4, T + scaled / 2), red);
                EXPECT_EQ(f.at(img, L + w / 4, T + scaled + 3), white) << "background below the picture";
            } else {
                // Blue next to the right edge shows that the picture was scaled to the width; a
                // picture cut off at its left part would still be red there.
                EXPECT_EQ(f.at(img, R - 3, midY), blue) << "the whole width";
                EXPECT_EQ(f.at(img, L + w / 4, T + h - 3), red) << "the top part down to the cell's bottom";
            }
        }
    }
}

// Cells of NOME are painted as copies of a hidden edit. The edit holds text and a modified mark of
// its own, and painting must leave both unchanged and emit no change signal.
TEST(DBGridPaint, ControlCopiesLeaveTheControlAlone)
{
    Fixture f(10, 700);
    TuxDBGrid &g = *f.grid;
    auto *edt = new QLineEdit(&f.window);
    edt->setObjectName("edtNome");
    edt->hide();
    edt->setText("digitado");
    edt->setModified(true);
    int changes = 0;
    // Connected after the edit got its text, so the counter starts at zero and sees only changes
    // made while the grid is laid out and painted.
    QObject::connect(edt, &QLineEdit::textChanged, [&] { ++changes; });
    f.ds.SetControlType({"NOME;CustomEdit;edtNome;T"});
    g.LayoutChanged();
    g.viewport()->repaint();
    settle();
    EXPECT_EQ(edt->text(), "digitado");
    EXPECT_TRUE(edt->isModified());
    EXPECT_EQ(changes, 0) << "no signal left the control while its copies were painted";
    // Each copy shows its own record's text: dark pixels in every shown row.
    const QImage img = f.shot();
    for (int row = 1; row <= 3; ++row) {
        const QRect r = g.CellRect(2, row);
        int dark = 0;
        // Adds one for every pixel darker than grey level 100. More than ten are required, so a
        // stray dark pixel does not pass for text.
        for (int x = r.left(); x < r.left() + r.width(); ++x)
            for (int y = r.top(); y < r.top() + r.height(); ++y)
                dark += qGray(img.pixel(x, y)) < 100;
        EXPECT_GT(dark, 10) << "row " << row;
    }
    saveScreen(f.window, "control-copies");
}

TEST(DBGridPaint, IndicatorButtonSizesTheCorner)
{
    Fixture f(30, 700);
    TuxDBGrid &g = *f.grid;
    g.SetColor(QColor(0xF4, 0xF8, 0xFF));
    g.SetLineStyle(glsDynamic);
    g.SetSelected(kGroupedColumns);
    g.SetOptions(g.Options() | dgBit(dgShowFooter) | dgBit(dgMultiSelect) | dgBit(dgRowSelect));
    g.FindColumnByFieldName("VALOR")->SetFooterValue("315,00");
    auto *button = new TuxIButton(&g);
    button->setText("*");
    // Asks for a place off the corner on purpose: the position is forced to 0, 0 while the size is
    // kept.
    button->SetBounds(5, 4, 22, 26);
    EXPECT_EQ(button->Left(), 0) << "never right of the corner";
    EXPECT_EQ(button->Top(), 0);
    button->Loaded();
    settle();
    EXPECT_EQ(g.IndicatorButton(), button);
    // One pixel less than the button's width: 22 gives 21, and 30 gives 29 further down. The title
    // row may be higher than the button needs, so only a minimum is checked there.
    EXPECT_EQ(g.ColWidths(0), 21);
    EXPECT_GE(g.RowHeights(0), 25);
    button->SetBounds(0, 0, 30, 26);
    EXPECT_EQ(g.ColWidths(0), 29) << "a new size resizes the indicator column";
    // Multi-selected rows, group header, footer and 3D lines together.
    g.SelectRecord();
    f.ds.Next();
    f.ds.Next();
    g.SelectRecord();
    g.setFocus();
    settle();
    // The button is a child of the grid, not of the viewport, so its corner is compared with the
    // viewport's place inside the grid.
    EXPECT_EQ(button->geometry().topLeft(), g.viewport()->pos());
    saveScreen(f.window, "indicator-button-multiselect");
}

TEST(DBGridPaint, ProportionalColumnsShareTheWidth)
{
    Fixture f(10, 500);
    TuxDBGrid &g = *f.grid;
    g.SetSelected({"CPF_CNPJ\t10\tCPF", "NOME\t20\tNome", "VALOR\t10\tValor"});
    g.SetOptions(g.Options() | dgBit(dgProportionalColResize));
    // Widths in characters become pixels as count times the width of a zero plus 4. At 7 pixels a
    // digit, 10 and 20 characters give 74 and 144, a ratio of about 1.95; the tolerance below also
    // covers rounding and the last column's remainder.
    const int w0 = QFontMetrics(g.font()).horizontalAdvance('0');
    // Grows the window and then shrinks it below the starting width, so that sharing is checked in
    // both directions.
    for (int width : {500, 800, 420}) {
        f.window.resize(width, 260);
        settle();
        const int client = g.viewport()->width();
        const int a = g.ColWidths(1), b = g.ColWidths(2), c = g.ColWidths(3);
        SCOPED_TRACE(width);
        EXPECT_GE(a, 2 * w0 + 4);
        EXPECT_NEAR(double(b) / a, 2.0, 0.35) << "twice as wide, as the references say";
        // The last column takes all that is left: the columns end at the client edge.
        EXPECT_EQ(g.ColWidths(0) + 1 + a + 1 + b + 1 + c + 1, client);
    }
    // The right edge of the last column cannot be dragged in the title row.
    const QRect last = g.CellRect(3, 0);
    TGridState state = gsNormal;
    int index = -1, pos = 0, ofs = 0;
    TGridDrawInfo info;
    // The using declaration only makes the name accessible. The member pointer still has the type
    // of the class that declares the method, so it can be applied to the real grid without a cast.
    struct Probe : TuxDBGrid {
        using TuxDBGrid::CalcSizingState;
    };
    (g.*(&Probe::CalcSizingState))(last.left() + last.width(), 3, state, index, pos, ofs, info);
    EXPECT_EQ(state, gsNormal);
    // Sizing the first column by hand: the columns right of it share the rest.
    f.window.resize(600, 260);
    settle();
    const int client = g.viewport()->width();
    const QRect first = g.CellRect(1, 0);
    const int edge = first.left() + first.width();
    g.MouseDown(Qt::LeftButton, Qt::NoModifier, edge, 4);
    // Without this the moves below would not be a column drag, and the width checks would fail for
    // a misleading reason.
    ASSERT_EQ(g.GridState(), gsColSizing);
    g.MouseMove(Qt::NoModifier, edge + 40, 4);
    g.MouseUp(Qt::LeftButton, Qt::NoModifier, edge + 40, 4);
    settle();
    // The tolerance is one character's width, as the result of the drag may be rounded to whole
    // characters.
    EXPECT_NEAR(g.ColWidths(1), first.width() + 40, w0);
    EXPECT_EQ(g.ColWidths(0) + 1 + g.ColWidths(1) + 1 + g.ColWidths(2) + 1 + g.ColWidths(3) + 1, client);
    EXPECT_NEAR(double(g.ColWidths(2)) / g.ColWidths(3), 2.0, 0.35);
    // ApplySelected drops the saved proportions: the references come from
    // Selected again (which the sizing wrote back in characters).
    const auto referenciasDeSelected = [&] {
        std::vector<int> r;
        for (const QString &linha : *g.Selected())
            r.push_back(linha.section(QLatin1Char('\t'), 1, 1).toInt() * w0 + 4);
        return r;
    };
    // (The last column takes what is left, so its own reference follows the layout.)
    const auto duas = [](const std::vector<int> &v) { return std::vector<int>(v.begin(), v.begin() + 2); };
    // The references must differ before ApplySelected; otherwise the equality afterwards would
    // hold even if the call did nothing.
    EXPECT_NE(duas(g.ReferenceWidths()), duas(referenciasDeSelected()));
    g.ApplySelected();
    settle();
    ASSERT_GE(g.ReferenceWidths().size(), 3u);
    EXPECT_EQ(duas(g.ReferenceWidths()), duas(referenciasDeSelected()));
    EXPECT_EQ(g.ColWidths(0) + 1 + g.ColWidths(1) + 1 + g.ColWidths(2) + 1 + g.ColWidths(3) + 1, client);
    // Without proportional sizing the widths follow Selected again.
    g.SetOptions(g.Options() & ~dgBit(dgProportionalColResize));
    EXPECT_TRUE(g.ReferenceWidths().empty());
}

TEST(DBGridPaint, PerfectRowFitEndsOnAWholeRow)
{
    Fixture f(30, 600, 400);
    // A grid placed freely, as on a form being designed.
    auto g = std::make_unique<TuxDBGrid>();
    g->SetDataSource(&f.source);
    g->SetOptions(g->Options() | dgBit(dgPerfectRowFit));
    g->resize(500, 237);
    g->show();
    settle();
    // Outside design mode the option leaves the given height alone.
    EXPECT_EQ(g->height(), 237) << "only while designing";
    g->SetDesigning(true);
    for (int h : {251, 237, 300}) {
        g->resize(500, h);
        settle();
        TGridDrawInfo info;
        g->CalcDrawInfo(info);
        const QRect lastRow = g->CellRect(0, info.Vert.LastFullVisibleCell);
        // The viewport must end with the line below the last fully visible row, hence the one
        // pixel added to that row's bottom.
        EXPECT_EQ(g->viewport()->height(), lastRow.top() + lastRow.height() + 1) << "from " << h;
        // Reaching a whole row may change the height by no more than one row and its line.
        EXPECT_LE(std::abs(g->height() - h), g->DefaultRowHeight() + 1);
    }
}

TEST(DBGridPaint, HotTitlesFollowTheMouseWithThemes)
{
    Fixture f(30, 700);
    TuxDBGrid &g = *f.grid;
    f.groupNomeAndSit();
    // Both cells span the full title row, so NOME's rectangle takes in the group header as well as
    // the title. Only the mouse's y decides between them.
    const QRect cpf = g.CellRect(1, 0), nome = g.CellRect(2, 0);
    g.MouseMove(Qt::NoModifier, cpf.center().x(), cpf.center().y());
    EXPECT_EQ(g.HotTitleCell(), (TGridCoord{-1, -1})) << "no hot titles without the platform look";
    g.SetDisableThemes(false);
    g.MouseMove(Qt::NoModifier, cpf.center().x(), cpf.center().y());
    EXPECT_EQ(g.HotTitleCell(), (TGridCoord{1, 0}));
    EXPECT_FALSE(g.OverGroupHeader());
    g.MouseMove(Qt::NoModifier, nome.center().x(), nome.top() + 2);
    EXPECT_EQ(g.HotTitleCell(), (TGridCoord{2, 0}));
    EXPECT_TRUE(g.OverGroupHeader()) << "the upper half is the group header";
    g.MouseMove(Qt::NoModifier, nome.center().x(), nome.top() + nome.height() - 3);
    EXPECT_FALSE(g.OverGroupHeader());
    settle();
    saveScreen(f.window, "themed-titles-hot");
    // Sent to both the viewport and the grid, so the check does not depend on which of them
    // handles the event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(g.viewport(), &leave);
    QApplication::sendEvent(&g, &leave);
    EXPECT_EQ(g.HotTitleCell(), (TGridCoord{-1, -1}));
}

TEST(DBGridPaint, RedrawLocksNest)
{
    Fixture f;
    TuxDBGrid &g = *f.grid;
    // Updates stay off until each lock has been matched by an unlock: with two locks, the first
    // unlock changes nothing visible and the second turns painting on again.
    g.LockRedraw();
    g.LockRedraw();
    g.UnlockRedraw(true);
    EXPECT_FALSE(g.viewport()->updatesEnabled());
    g.UnlockRedraw(true);
    EXPECT_TRUE(g.viewport()->updatesEnabled());
    g.UnlockRedraw(true); // never below zero
    EXPECT_EQ(g.RedrawLockCount(), 0);
}

namespace {

// A detail dataset that names its master's data source.
class DetailDataSet : public TuxClientDataSet {
public:
    // A borrowed pointer, reachable from outside through the published property; it must stay
    // valid as long as a grid may ask for it.
    TDataSource *master = nullptr;
    static const TPropertyTable &ClassTable()
    {
        // Built once, on first use, on top of the base class's table, so the inherited properties
        // remain and only the master's source is added.
        static const TPropertyTable table = [] {
            TPropertyTable t(QStringLiteral("DetailDataSet"), &TuxClientDataSet::ClassTable());
            t.Add<DetailDataSet, TDataSource *>(QStringLiteral("MasterSource"),
                                                [](const DetailDataSet &d) { return d.master; });
            return t;
        }();
        return table;
    }
    // Returns this class's table even when called through a base reference, which is how
    // MasterSource can be found by name.
    const TPropertyTable &Published() const override { return ClassTable(); }
};

} // namespace

TEST(DBGridPaint, FooterRefreshFollowsTheMasterRecord)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet masterDs;
    masterDs.AddFieldDef("ID", ftInteger);
    masterDs.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        masterDs.AppendRecord({i});
    masterDs.First();
    TDataSource masterSource(&masterDs);
    DetailDataSet detail;
    detail.master = &masterSource;
    detail.AddFieldDef("VALOR", ftFloat);
    detail.CreateDataSet();
    detail.AppendRecord({1.5});
    detail.First();
    TDataSource source(&detail);
    TuxDBGrid g;
    int updates = 0;
    g.OnUpdateFooter = [&] { ++updates; };
    g.SetDataSource(&source);
    g.resize(300, 200);
    g.show();
    settle();
    // Loading and showing the grid may already have updated the footer, so later counts are
    // measured from here.
    const int atStart = updates;
    g.CheckFooterUpdate();
    EXPECT_EQ(updates, atStart) << "same master record: nothing to do";
    // Only the master moves; the detail keeps its single record. The update that follows can
    // therefore come only from the changed master record.
    masterDs.Next();
    g.CheckFooterUpdate();
    EXPECT_EQ(updates, atStart + 1);
    // The new master record has been noted by the call before, so asking again must not raise the
    // event a second time.
    g.CheckFooterUpdate();
    EXPECT_EQ(updates, atStart + 1);
}

TEST(DBGridPaint, FastRecordScrollingMatchesAFullRepaint)
{
    for (bool fast : {true, false}) {
        Fixture f(40, 600, 260);
        TuxDBGrid &g = *f.grid;
        g.SetColor(QColor(0xFF, 0xFF, 0xE8));
        g.SetLineStyle(glsDynamic);
        // Alternating row colours make a row that was moved but should have changed its stripe
        // stand out in the comparison below.
        g.PaintOptions()->SetAlternatingRowColor(QColor(0xE8, 0xF0, 0xFF));
        g.PaintOptions()->SetFastRecordScrolling(fast);
        settle();
        // What the last scroll repainted.
        struct PaintWatch : QObject {
            QRect last;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    last = static_cast<QPaintEvent *>(e)->rect();
                // Returning false lets the event go on to the viewport, so watching does not stop
                // the painting.
                return false;
            }
        } watch;
        g.viewport()->installEventFilter(&watch);
        const int rows = g.VisibleRowCount();
        // Starting on the first record, this many steps go past the last visible row, so the final
        // ones must scroll. Settling after each step keeps the paints separate, and the watch ends
        // up with the last scroll's rectangle.
        for (int i = 0; i < rows + 2; ++i) {
            g.NextRow();
            settle();
        }
        // Must come before the shots and the full repaint, because their paint events would
        // overwrite the recorded rectangle.
        g.viewport()->removeEventFilter(&watch);
        if (fast) {
            EXPECT_LT(watch.last.height(), g.viewport()->height() / 2) << "only the uncovered rows";
        } else {
            EXPECT_EQ(watch.last, g.viewport()->rect());
        }
        const QImage scrolled = f.shot();
        g.viewport()->repaint();
        const QImage full = f.shot();
        EXPECT_EQ(scrolled, full) << (fast ? "fast" : "plain");
        if (fast)
            saveScreen(f.window, "after-fast-scrolling");
    }
}
