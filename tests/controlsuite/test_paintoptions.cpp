// The grid's paint options: the rendered background by draw style, the tinted
// copies and when they exist, and a grid that paints its cells from them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include "TestSupport.h"
#include "controlsuite/Uxdbigrd.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxpaintoptions.h"

namespace {

// Neighbouring pixels differ in colour, so a copy shifted by one pixel, across or down, shows up
// in a comparison. Where x + y is even the pixel is white: (0, 0) is white, (1, 0) is not.
QImage checker(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, (x + y) % 2 ? QColor(200, 220, 240) : QColor(255, 255, 255));
    return img;
}

} // namespace

TEST(PaintOptions, BackgroundAndBlends)
{
    int invalidations = 0;
    // The callback runs when a setter really changes something, which lets the test count the
    // repaints a grid would be asked for.
    TuxGridPaintOptions o([&] { ++invalidations; });
    // The size is that of the area to paint, and 3 is the title row's height, which TitleRowBlend
    // gives back below. The last argument tells whether the grid has a fixed colour.
    o.RebuildBackground(true, QSize(10, 8), 3, false);
    EXPECT_FALSE(o.FillsDataCells()) << "the defaults paint as if there were no options";
    EXPECT_EQ(o.AlternatingBlend(), nullptr);
    o.SetAlternatingRowColor(QColor());
    EXPECT_EQ(invalidations, 0) << "the same value changes nothing";

    // Smaller than the 10 by 8 area, so centring leaves a border: the red covers x 3 to 6 and y 2
    // to 5, and the corner stays white.
    QImage red(4, 4, QImage::Format_RGB888);
    red.fill(Qt::red);
    o.SetBackgroundBitmap(red);
    o.SetBackgroundDrawStyle(bdsCenter);
    // The setters only mark the copies as out of date; RebuildBackground does the work and clears
    // the mark.
    EXPECT_TRUE(o.RebuildPending());
    o.RebuildBackground(false, QSize(10, 8), 3, false);
    EXPECT_FALSE(o.RebuildPending());
    EXPECT_EQ(o.PaintBitmap().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(o.PaintBitmap().pixelColor(3, 2), QColor(Qt::red)) << "centred at ((10-4)/2, (8-4)/2)";
    EXPECT_FALSE(o.FillsDataCells()) << "no option: the copy exists but no cell shows it";
    EXPECT_EQ(o.TitleRowBlend(), nullptr);

    o.SetBackgroundOptions(coFillDataCells | coBlendFixedRow | coBlendFixedColumn | coBlendAlternatingRow);
    o.SetAlternatingRowColor(QColor(255, 255, 255));
    // Black makes the tint easy to follow: pixel (0, 0) lies in the white border, so each channel
    // becomes 255 + 0 - 128 = 127, which is 0x7F.
    o.SetBlendColors(QColor(0, 0, 0), QColor(0, 0, 0));
    o.RebuildBackground(false, QSize(10, 8), 3, false);
    EXPECT_TRUE(o.FillsDataCells());
    ASSERT_NE(o.TitleRowBlend(), nullptr);
    EXPECT_EQ(o.TitleRowBlend()->Height(), 3);
    EXPECT_EQ(o.TitleRowBlend()->Pixel(0, 0), 0x7F7F7F) << "white tinted with black: 255 + 0 - 128";
    ASSERT_NE(o.AlternatingBlend(), nullptr);
    EXPECT_EQ(o.AlternatingBlend()->Pixel(0, 0), 0xFEFEFE);
    ASSERT_NE(o.FixedColumnBlend(), nullptr);
    EXPECT_EQ(o.FixedColumnBlend()->Pixel(0, 0), 0xFFFFFF) << "untinted while the grid has no fixed colour";
    // Only the last argument changes and no setter has run since the previous rebuild, so the new
    // copies are asked for explicitly.
    o.MarkRebuild();
    o.RebuildBackground(false, QSize(10, 8), 3, true);
    EXPECT_EQ(o.FixedColumnBlend()->Pixel(0, 0), 0x7F7F7F);

    // A tiled picture larger than the grid: one tile at the origin.
    QImage big = checker(20, 20);
    o.SetBackgroundBitmap(big);
    o.SetBackgroundDrawStyle(bdsTile);
    o.SetBackgroundOptions(coFillDataCells);
    o.RebuildBackground(false, QSize(10, 8), 3, false);
    // Pixel (1, 0) is a coloured square with white ones beside it, so a tile starting one pixel
    // off would fail here.
    EXPECT_EQ(o.PaintBitmap().pixelColor(1, 0), big.pixelColor(1, 0));
    EXPECT_EQ(o.TitleRowBlend(), nullptr) << "switched off: the blend goes";
    // The fill option stays on, yet without a picture no cell is filled: FillsDataCells needs
    // both.
    o.SetBackgroundBitmap(QImage());
    o.RebuildBackground(false, QSize(10, 8), 3, false);
    EXPECT_FALSE(o.FillsDataCells());
}

TEST(PaintOptions, AGridWithABackgroundPicture)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef("CPF_CNPJ", ftString, 14);
    ds.AddFieldDef("NOME", ftString, 30);
    ds.CreateDataSet();
    for (int i = 1; i <= 6; ++i)
        ds.AppendRecord({QString::number(i), QString("NOME %1").arg(i)});
    TDataSource source(&ds);
    TuxCustomDBGrid grid;
    grid.SetDataSource(&source);
    QImage tile(16, 16, QImage::Format_RGB888);
    {
        // The enclosing block destroys the painter at its end, so painting on the tile is over
        // before the grid is given the image.
        tile.fill(QColor(0xDF, 0xE8, 0xED));
        QPainter p(&tile);
        p.setPen(QColor(0xB9, 0xD0, 0xDE));
        // Runs from corner to corner, so repeated tiles join into long diagonals and a misplaced
        // tile is visible in the saved picture.
        p.drawLine(0, 15, 15, 0);
    }
    grid.PaintOptions()->SetBackgroundBitmap(tile);
    grid.PaintOptions()->SetBackgroundOptions(coFillDataCells | coBlendFixedRow | coBlendFixedColumn |
                                              coBlendAlternatingRow);
    grid.PaintOptions()->SetAlternatingRowColor(QColor(0xFF, 0xFF, 0xE0));
    grid.SetTitleColor(QColor(0x63, 0x8F, 0xC0));
    grid.resize(360, 200);
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid)) << "a window that never became ready";
    const QImage shot = grid.viewport()->grab().toImage();
    // A data cell of the first (not alternating) row shows the picture.
    const QRect cell = grid.CellRect(2, 1);
    // Three pixels in from the bottom right corner keeps off the cell's edge; a pixel of text or
    // grid line there would not match the background.
    const QPoint inside = cell.topLeft() + QPoint(cell.width() - 3, cell.height() - 3);
    // The screenshot starts at the viewport's corner, the background copy at the grid's. With the
    // viewport at (1, 1), point (50, 30) of the screenshot is (51, 31) in the copy.
    const QPoint inGrid = inside + grid.viewport()->pos();
    EXPECT_EQ(shot.pixelColor(inside), grid.PaintOptions()->BackgroundCopy().pixelColor(inGrid));
    const QString dir = qEnvironmentVariable("ZORV_BUILD_DIR", QDir::tempPath()) + "/screens/controlsuite_dbgrid";
    QDir().mkpath(dir);
    // The picture is kept for looking at; no check depends on it being saved.
    grid.grab().save(dir + "/background.png");
}
