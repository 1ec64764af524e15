// The effect bitmap: sizes and row layout, the effects' pixel rules, and the
// bilinear stretch at the image's edges (one pixel wide or high included).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <set>

#include "controlsuite/uxbitmap.h"

namespace {

// Fills row by row from the left: value number i goes to column i % w and row i / w, so with w = 3
// the fifth value lands at (1, 1). Values are 0xRRGGBB. A non-empty list needs w above zero
// because of the modulo, and pixels beyond the end of the list keep what NewImage gave them.
TuxBitmap make(int w, int h, std::initializer_list<int> pixels)
{
    TuxBitmap b;
    b.NewImage(w, h);
    int i = 0;
    for (int v : pixels) {
        b.SetPixel(i % w, i / w, v);
        ++i;
    }
    return b;
}

} // namespace

TEST(UxBitmap, SizesAndRows)
{
    TuxBitmap b;
    EXPECT_TRUE(b.Empty());
    // One zero dimension is enough to leave the bitmap empty, even with a height of 5.
    b.NewImage(0, 5);
    EXPECT_TRUE(b.Empty());
    b.SetSize(3, 2);
    EXPECT_EQ(b.Pixel(2, 1), 0xFFFFFF) << "a new image is white";
    b.SetPixel(1, 1, 0x123456);
    b.SetSize(3, 2);
    EXPECT_EQ(b.Pixel(1, 1), 0x123456) << "the same size keeps the pixels";
    // Changing one dimension keeps the other, so the size goes from 3x2 to 3x4 here and to 5x4
    // below.
    b.SetHeight(4);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 4);
    b.SetWidth(5);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 4);
    // Three bytes per pixel, rounded up to a multiple of four: one pixel takes 3 bytes and is
    // padded to 4, while four pixels take 12 and need no padding.
    EXPECT_EQ(TuxBitmap::RowStride(1), 4);
    EXPECT_EQ(TuxBitmap::RowStride(4), 12);
}

TEST(UxBitmap, EffectRules)
{
    // Each effect runs on a bitmap of one pixel, so the expected value is the pure colour rule
    // with no neighbours involved. ReplaceColor takes the new colour first and the colour to look
    // for second.
    struct Case {
        const char *name;
        std::function<void(TuxBitmap &)> effect;
        // Both are 0xRRGGBB. For brightness +128, a channel moves half of its distance to 255,
        // rounded down: 0 gives 127 (0x7F) and 128 gives 128 + 63 = 191 (0xBF). Grayscale spreads
        // the mean of the channels, 255 / 3 = 85 (0x55). AddColor clamps: 250 + 10 stops at 255
        // and 5 - 10 stops at 0.
        int before, after;
    } cases[] = {
        {"tint white", [](TuxBitmap &b) { b.Tint(255, 255, 255); }, 0xFFFFFF, 0xFEFEFE},
        {"tint black", [](TuxBitmap &b) { b.Tint(0, 0, 0); }, 0x808080, 0x000000},
        {"brightness up", [](TuxBitmap &b) { b.AdjustBrightness(128); }, 0x000080, 0x7F7FBF},
        {"brightness down", [](TuxBitmap &b) { b.AdjustBrightness(-128); }, 0xFF0080, 0x800040},
        {"contrast", [](TuxBitmap &b) { b.AdjustContrast(256); }, 0x0A7FF0, 0x0080FF}, // 127 belongs to the upper half
        {"grayscale", [](TuxBitmap &b) { b.Grayscale(); }, 0xFF0000, 0x555555},
        {"saturation 0", [](TuxBitmap &b) { b.AdjustSaturation(0); }, 0xFF0000, 0x555555},
        {"saturation 256", [](TuxBitmap &b) { b.AdjustSaturation(256); }, 0x336699, 0x336699},
        {"invert", [](TuxBitmap &b) { b.Invert(); }, 0x0F80F0, 0xF07F0F},
        {"add colour", [](TuxBitmap &b) { b.AddColor(10, -10, 300); }, 0xFA0505, 0xFF00FF},
        {"replace", [](TuxBitmap &b) { b.ReplaceColor(0x00FF00, 0x123456); }, 0x123456, 0x00FF00},
        {"mask", [](TuxBitmap &b) { b.MakeMask(0x123456); }, 0x123456, 0x000000},
    };
    for (const Case &c : cases) {
        // A fresh bitmap per case, because the effects change it in place.
        TuxBitmap b = make(1, 1, {c.before});
        c.effect(b);
        EXPECT_EQ(b.Pixel(0, 0), c.after) << c.name;
    }

    // A set mask colour keeps its pixels out of the tint.
    TuxBitmap keyed = make(2, 1, {0xFF00FF, 0xFFFFFF});
    keyed.SetMaskColor(QColor(0xFF, 0x00, 0xFF));
    keyed.Tint(255, 255, 255);
    EXPECT_EQ(keyed.Pixel(0, 0), 0xFF00FF);
    EXPECT_EQ(keyed.Pixel(1, 0), 0xFEFEFE);

    // The rows are 1 2 and 3 4. Flip(true) mirrors left to right, giving 2 1 and 4 3; Flip(false)
    // then turns that result upside down, giving 4 3 and 2 1, so the corner reads 2 and then 4.
    TuxBitmap f = make(2, 2, {1, 2, 3, 4});
    f.Flip(true);
    EXPECT_EQ(f.Pixel(0, 0), 2);
    f.Flip(false);
    EXPECT_EQ(f.Pixel(0, 0), 4);

    TuxBitmap r = make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // An angle of zero must leave the picture where it was, which two opposite corners are enough
    // to show.
    r.Rotate(QPointF(-1, -1), 0);
    EXPECT_EQ(r.Pixel(0, 0), 1);
    EXPECT_EQ(r.Pixel(2, 2), 9);
    r.Wave(false, 3, 0, 5);
    EXPECT_EQ(r.Pixel(1, 1), 5) << "a zero period does nothing";
}

TEST(UxBitmap, SmoothStretchStaysInsideTheImage)
{
    // Two columns black and white: the middle of the stretch blends, the edges keep their colour.
    TuxBitmap b = make(2, 1, {0x000000, 0xFFFFFF});
    QImage out = b.SmoothStretched(4, 3);
    ASSERT_EQ(out.size(), QSize(4, 3));
    EXPECT_EQ(QColor(out.pixel(0, 0)).red(), 0);
    EXPECT_EQ(QColor(out.pixel(0, 2)).red(), 0) << "the last target row reads the one source row";
    // 127 fits a step of (2 - 1) / 4 = 0.25 source pixels per target column: column 2 sits at 0.5,
    // halfway between black and white, and 127.5 is cut to 127.
    EXPECT_EQ(QColor(out.pixel(2, 1)).red(), 127);
    EXPECT_GT(QColor(out.pixel(3, 2)).red(), QColor(out.pixel(2, 2)).red());

    // One pixel wide and high: every target pixel is that pixel (no read past the edge).
    TuxBitmap one = make(1, 1, {0x336699});
    out = one.SmoothStretched(5, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(out.pixel(x, y) & 0xFFFFFF, 0x336699u) << x << "," << y;
    TuxBitmap column = make(1, 2, {0x000000, 0xFFFFFF});
    out = column.SmoothStretched(3, 4);
    EXPECT_EQ(out.pixel(2, 0) & 0xFFFFFF, 0x000000u);
    // The same blend going down: row 2 of 4 sits halfway between the two source rows.
    EXPECT_EQ(QColor(out.pixel(2, 2)).red(), 127);

    // Drawing: exact size with a key colour leaves the target visible under the key.
    TuxBitmap icon = make(2, 1, {0xFF00FF, 0x00FF00});
    // No mask colour is set on this bitmap, yet 0xFF00FF is the colour that must be left out when
    // it is drawn.
    icon.SetTransparent(true);
    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(Qt::blue);
    {
        // The inner block destroys the painter, which ends the painting before the target is read.
        QPainter p(&target);
        icon.Draw(p, QRect(0, 0, 2, 1));
    }
    EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
    // Stretched fast into a bigger rectangle, and tiled.
    TuxBitmap tile = make(1, 1, {0x112233});
    QImage big(3, 2, QImage::Format_RGB32);
    big.fill(Qt::white);
    {
        QPainter p(&big);
        tile.DrawTiled(p, QRect(0, 0, 3, 2));
    }
    // The corner farthest from the origin shows that the tile was repeated both across and down.
    EXPECT_EQ(big.pixel(2, 1) & 0xFFFFFF, 0x112233u);
}

TEST(UxBitmap, BlurAndSharpenAtTheEdges)
{
    // In place, rows top to bottom: neighbours above and to the left are
    // read as already rewritten, coordinates clamp to the image.
    TuxBitmap blur = make(2, 2, {0x000000, 0x404040, 0x808080, 0xFFFFFF});
    // Each pixel becomes the mean of its four diagonal neighbours at distance 1. In a 2x2 image
    // these clamp to the four pixels themselves, so each sum below has the same four places, with
    // earlier results already in them.
    blur.BlurStep(1);
    EXPECT_EQ(blur.Pixel(0, 0), 0x6F6F6F); // (0 + 64 + 128 + 255) / 4 = 111
    EXPECT_EQ(blur.Pixel(1, 0), 0x8B8B8B); // (111 + 64 + 128 + 255) / 4 = 139
    EXPECT_EQ(blur.Pixel(0, 1), 0x9E9E9E); // (111 + 139 + 128 + 255) / 4 = 158
    EXPECT_EQ(blur.Pixel(1, 1), 0xA5A5A5); // (111 + 139 + 158 + 255) / 4 = 165

    TuxBitmap single = make(1, 1, {0x336699});
    single.Blur(3);
    single.Sharpen(2);
    EXPECT_EQ(single.Pixel(0, 0), 0x336699) << "one pixel is its own neighbour every way";

    TuxBitmap row = make(3, 1, {0x000000, 0x646464, 0x000000});
    // The pixel weighs 256 and its eight neighbours 16 each, divided by 128, so a uniform area
    // keeps its value. In a single row the neighbours above and below clamp to the pixel itself,
    // which is where the 200 for the middle pixel comes from.
    row.Sharpen(1);
    EXPECT_EQ(row.Pixel(0, 0), 0x000000); // (0 - 16 * 300) / 128 is below 0
    EXPECT_EQ(row.Pixel(1, 0), 0xAFAFAF); // (256 * 100 - 16 * 200) / 128 = 175
    EXPECT_EQ(row.Pixel(2, 0), 0x000000);

    // An empty list sets no pixel; the colour is painted straight onto the canvas instead.
    TuxBitmap flat = make(3, 3, {});
    flat.Canvas().fill(QColor(0x40, 0x80, 0xC0));
    flat.Blur(2);
    flat.Sharpen(1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(flat.Pixel(x, y), 0x4080C0) << "a flat image stays flat";
}

TEST(UxBitmap, ScatterTakesOnlyColoursOfTheImage)
{
    const std::initializer_list<int> pixels{0x010101, 0x020202, 0x030303, 0x040404, 0x050505,
                                            0x060606, 0x070707, 0x080808, 0x090909};
    const std::set<int> palette(pixels);
    // Amounts 0 and 1 both leave the image as it was. The expected colour repeats i + 1 in the
    // three channels: i = 4 gives 0x050505.
    for (int amount : {0, 1}) {
        TuxBitmap b = make(3, 3, pixels);
        b.Scatter(amount);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(b.Pixel(i % 3, i / 3), i + 1 + (i + 1) * 256 + (i + 1) * 65536) << "amount " << amount;
    }
    TuxBitmap a = make(3, 3, pixels), b = make(3, 3, pixels);
    // The seed belongs to each bitmap, so both need it set before scattering to draw the same
    // sequence.
    a.SetRandomSeed(7);
    b.SetRandomSeed(7);
    a.Scatter(50); // far past every edge: clamped to the image
    b.Scatter(50);
    // Without this check a Scatter that did nothing would pass the palette and same-seed
    // comparisons.
    bool moved = false;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(palette.count(a.Pixel(i % 3, i / 3)));
        EXPECT_EQ(a.Pixel(i % 3, i / 3), b.Pixel(i % 3, i / 3)) << "the same seed scatters the same way";
        moved = moved || a.Pixel(i % 3, i / 3) != *(pixels.begin() + i);
    }
    EXPECT_TRUE(moved);
    TuxBitmap one = make(1, 1, {0xABCDEF});
    one.Scatter(9);
    EXPECT_EQ(one.Pixel(0, 0), 0xABCDEF);
}

TEST(UxBitmap, ParkAndUnpark)
{
    TuxBitmap b = make(2, 1, {0x112233, 0x445566});
    // While parked, the bitmap counts as empty and its pixels come back with Unpark.
    b.Park();
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.Parked());
    b.Unpark();
    ASSERT_FALSE(b.Empty());
    EXPECT_FALSE(b.Parked());
    EXPECT_EQ(b.Pixel(0, 0), 0x112233);
    EXPECT_EQ(b.Pixel(1, 0), 0x445566);
    b.Park();
    // Once the parked copy is discarded, Unpark has nothing to restore and the bitmap stays empty.
    b.DiscardParked();
    b.Unpark();
    EXPECT_TRUE(b.Empty());
}

TEST(UxBitmap, StreamsKeepTheSourceFormatAndColourTable)
{
    QImage source(3, 2, QImage::Format_Indexed8);
    const QVector<QRgb> table{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(10, 20, 30)};
    source.setColorTable(table);
    // The indices run 0 1 2 in the first row and 3 0 1 in the second, so (1, 0) is red and (0, 1)
    // is entry 3, 10, 20, 30 or 0x0A141E.
    for (int i = 0; i < 6; ++i)
        source.setPixel(i % 3, i / 3, uint(i % 4));
    TuxBitmap b;
    b.LoadFromSource(source);
    EXPECT_EQ(b.Pixel(1, 0), 0xFF0000);
    EXPECT_EQ(b.Pixel(0, 1), 0x0A141E);
    EXPECT_EQ(b.BuildPalette(), table);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(b.SaveToStream(buffer));
    // Saving leaves the position at the end of the buffer, so it must go back before loading.
    buffer.seek(0);
    TuxBitmap back;
    ASSERT_TRUE(back.LoadFromStream(buffer));
    EXPECT_EQ(back.SourceFormat(), QImage::Format_Indexed8);
    // Just the first four entries are compared, so a longer table read back from the stream is
    // accepted.
    EXPECT_EQ(back.BuildPalette().mid(0, 4), table);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.Pixel(i % 3, i / 3), b.Pixel(i % 3, i / 3));

    QBuffer garbage;
    // The data must be set before opening, because QBuffer ignores setData while it is open.
    garbage.setData("not a bitmap");
    garbage.open(QIODevice::ReadOnly);
    TuxBitmap none;
    EXPECT_FALSE(none.LoadFromStream(garbage));
    EXPECT_TRUE(none.Empty());
}
