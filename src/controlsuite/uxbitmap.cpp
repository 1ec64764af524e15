/*
 * Holds one picture as 24-bit RGB rows, paints it plain, stretched, tiled or with a key colour
 * left out, and changes its pixels through table, per-pixel and neighbourhood effects. Pictures
 * enter through LoadFromImage, which converts them, or LoadFromSource, which also remembers the
 * format and colour table that SaveToImage converts back to. Draw chooses how to paint from the
 * target size and the transparency and resampling switches. The mask is a cache built from pixels
 * and key colour when a transparent draw needs it, so code that changes either must reset mask_,
 * or the next draw uses the old one.
 */
#include "controlsuite/uxbitmap.h"

#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// A store into uchar keeps just the low 8 bits, so an unclamped 260 would come out as 4 and turn a
// bright pixel dark.
inline int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Applies one 256-entry table to every channel.
void applyTable(QImage &img, const int (&table)[256])
{
    for (int y = 0; y < img.height(); ++y) {
        uchar *p = img.scanLine(y);
        // Counts bytes, not pixels, and stops before the padding at the end of the row.
        for (int i = 0; i < img.width() * 3; ++i)
            p[i] = uchar(table[p[i]]);
    }
}

// 2.5 gives 2 and 3.5 gives 4.
long roundHalfEven(double v)
{
    return std::lrint(v); // the default rounding mode: ties to even
}

// Walks a 24-bit picture in place, row by row, handing the step each pixel's row and the rows r above
// and below (clamped at the edges) with the byte offsets of the pixels r to the left, itself and r to
// the right. Rows above are read as already changed.
template <class PixelStep>
void eachPixelInPlace(QImage &img, int r, PixelStep step)
{
    const int w = img.width(), h = img.height();
    auto cx = [w](int x) { return std::clamp(x, 0, w - 1); };
    auto cy = [h](int y) { return std::clamp(y, 0, h - 1); };
    for (int y = 0; y < h; ++y) {
        // scanLine comes first because it detaches pixels shared with another QImage; up and down
        // then point into the buffer being written.
        uchar *p = img.scanLine(y);
        const uchar *up = img.constScanLine(cy(y - r));
        const uchar *down = img.constScanLine(cy(y + r));
        // Offsets are in bytes: with w = 10 and r = 2, x = 9 passes 21, 27 and 27. Pixels further
        // left on this row are already changed too.
        for (int x = 0; x < w; ++x)
            step(p, up, down, 3 * cx(x - r), 3 * x, 3 * cx(x + r));
    }
}

} // namespace

// The old picture goes first, so a side of 0 or less leaves the bitmap empty. The key colour, the
// switches, the parked copy and the remembered source format stay.
void TuxBitmap::NewImage(int width, int height)
{
    image_ = QImage();
    mask_ = QImage();
    if (width <= 0 || height <= 0)
        return;
    image_ = QImage(width, height, QImage::Format_RGB888);
    image_.fill(Qt::white);
}

// A different size throws the pixels away; Resample is the call that keeps the picture.
void TuxBitmap::SetSize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    NewImage(width, height);
}

void TuxBitmap::LoadFromImage(const QImage &image)
{
    image_ = image.convertToFormat(QImage::Format_RGB888);
    mask_ = QImage();
}

// There is no range check: the picture must not be empty and x and y must lie inside it. The bytes
// 0x12, 0x34, 0x56 give 0x123456.
int TuxBitmap::Pixel(int x, int y) const
{
    const uchar *p = image_.constScanLine(y) + 3 * x;
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

// Has the same precondition as Pixel. Bits of rgb above the low 24 are ignored.
void TuxBitmap::SetPixel(int x, int y, int rgb)
{
    uchar *p = image_.scanLine(y) + 3 * x;
    p[0] = uchar((rgb >> 16) & 0xFF);
    p[1] = uchar((rgb >> 8) & 0xFF);
    p[2] = uchar(rgb & 0xFF);
    mask_ = QImage();
}

// --- Drawing --------------------------------------------------------------------

void TuxBitmap::Draw(QPainter &painter, const QRect &rect) const
{
    if (Empty())
        return;
    if (rect.width() == Width() && rect.height() == Height()) {
        if (transparent_)
            DrawTransparent(painter, rect);
        else
            painter.drawImage(rect.topLeft(), image_);
        return;
    }
    if (resampling_)
        DrawSmoothStretched(painter, rect);
    else
        DrawStretched(painter, rect);
}

void TuxBitmap::DrawStretched(QPainter &painter, const QRect &rect) const
{
    if (Empty() || rect.width() < 1 || rect.height() < 1)
        return;
    if (transparent_) {
        // The key is resolved on the unstretched picture and handed to the copy, so it does not
        // depend on which pixel lands in the copy's corner.
        TuxBitmap copy;
        copy.LoadFromImage(image_.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        copy.maskColor_ = maskColor_.isValid() ? maskColor_ : QColor::fromRgb(QRgb(MaskKey()));
        copy.DrawTransparent(painter, rect);
        return;
    }
    painter.drawImage(rect, image_.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Works in fixed point with 32768 as 1. Three source columns stretched to four give an xstep of
// 16384, so the targets read at columns 0, 0.5, 1 and 1.5. An empty picture or a target side below
// 1 gives a null image, which DrawSmoothStretched tests for.
QImage TuxBitmap::SmoothStretched(int tw, int th) const
{
    if (Empty() || tw < 1 || th < 1)
        return QImage();
    const int w = Width(), h = Height();
    QImage out(tw, th, QImage::Format_RGB888);
    // Dividing by tw, not tw - 1, keeps the last position short of the last source column, so c0
    // stays inside the row. The 64-bit product leaves room for wide pictures.
    const qint64 xstep = (qint64(w - 1) * 32768) / tw;
    const qint64 ystep = (qint64(h - 1) * 32768) / th;
    for (int y = 0; y < th; ++y) {
        const qint64 sy = y * ystep;
        const int upper = int(sy / 32768);
        // The row below, never past the last one (an image one row high has none).
        const int lower = std::min(upper + 1, h - 1);
        const int fy = int(sy % 32768);
        const uchar *r0 = image_.constScanLine(upper);
        const uchar *r1 = image_.constScanLine(lower);
        uchar *o = out.scanLine(y);
        for (int x = 0; x < tw; ++x) {
            const qint64 sx = x * xstep;
            const int c0 = int(sx / 32768);
            const int c1 = std::min(c0 + 1, w - 1);
            const int fx = int(sx % 32768);
            // Each pair of weights is a part and its remainder, so the four add up to exactly
            // 32768 despite truncation and a flat area keeps its colour. The products stay below
            // 2^30, which fits an int. With fx = fy = 16384 each weight is 8192.
            const int a = 32768 - fy;
            const int ul = a - (fx * a) / 32768;
            const int ur = (fx * a) / 32768;
            const int ll = fy - (fx * fy) / 32768;
            const int lr = (fx * fy) / 32768;
            for (int ch = 0; ch < 3; ++ch) {
                const qint64 v = qint64(r0[3 * c0 + ch]) * ul + qint64(r0[3 * c1 + ch]) * ur +
                                 qint64(r1[3 * c0 + ch]) * ll + qint64(r1[3 * c1 + ch]) * lr;
                o[3 * x + ch] = uchar(clamp255(int(v / 32768)));
            }
        }
    }
    return out;
}

void TuxBitmap::DrawSmoothStretched(QPainter &painter, const QRect &rect) const
{
    const QImage scaled = SmoothStretched(rect.width(), rect.height());
    if (scaled.isNull())
        return;
    if (transparent_) {
        TuxBitmap copy;
        copy.LoadFromImage(scaled);
        copy.maskColor_ = maskColor_.isValid() ? maskColor_ : QColor::fromRgb(QRgb(MaskKey()));
        copy.DrawTransparent(painter, rect);
        return;
    }
    painter.drawImage(rect.topLeft(), scaled);
}

void TuxBitmap::DrawTiled(QPainter &painter, const QRect &rect) const
{
    // Without this test the loops below would step by 0 and not end.
    if (Empty())
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // QRect::bottom() is the last row inside, hence the + 1. A rectangle 100 wide gets a 30 wide
    // picture at offsets 0, 30, 60 and 90, and the clip cuts the last one to 10.
    for (int y = rect.top(); y < rect.bottom() + 1; y += Height())
        for (int x = rect.left(); x < rect.right() + 1; x += Width())
            painter.drawImage(QPoint(x, y), image_);
    painter.restore();
}

// A valid mask colour wins, stripped of its alpha so that it compares with Pixel. Otherwise the
// top-left pixel decides, so an effect that changes pixels can change the key as well.
int TuxBitmap::MaskKey() const
{
    if (maskColor_.isValid())
        return int(maskColor_.rgb() & 0xFFFFFF);
    return Empty() ? 0 : Pixel(0, 0);
}

QImage TuxBitmap::Mask() const
{
    if (mask_.isNull() && !Empty()) {
        // Key pixels black (transparent), all others white.
        const int key = MaskKey();
        mask_ = QImage(Width(), Height(), QImage::Format_Grayscale8);
        for (int y = 0; y < Height(); ++y) {
            uchar *m = mask_.scanLine(y);
            for (int x = 0; x < Width(); ++x)
                m[x] = Pixel(x, y) == key ? 0 : 255;
        }
    }
    return mask_;
}

void TuxBitmap::DrawTransparent(QPainter &painter, const QRect &rect) const
{
    if (Empty())
        return;
    const QImage mask = Mask();
    QImage argb(Width(), Height(), QImage::Format_ARGB32);
    for (int y = 0; y < Height(); ++y) {
        QRgb *d = reinterpret_cast<QRgb *>(argb.scanLine(y));
        const uchar *m = mask.constScanLine(y);
        // Key pixels get alpha 0 and the others 255, so what was painted under the key pixels
        // stays visible.
        for (int x = 0; x < Width(); ++x)
            d[x] = m[x] ? (0xFF000000u | QRgb(Pixel(x, y))) : 0u;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(rect.topLeft(), argb); // its own size, clipped to the rectangle
    painter.restore();
}

void TuxBitmap::Resample(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    // The copy must be taken before NewImage wipes the pixels. It keeps resampling_, so Draw picks
    // the bilinear or the fast way, and drops transparency so that key pixels are carried over
    // instead of staying white.
    TuxBitmap plain = *this;
    plain.transparent_ = false;
    NewImage(width, height);
    if (Empty() || plain.Empty())
        return;
    QPainter p(&image_);
    plain.Draw(p, QRect(0, 0, width, height));
}

// --- Effects -----------------------------------------------------------------------

void TuxBitmap::AdjustBrightness(int a)
{
    // Moves each value a share of a/256 towards 255, or towards 0 when a is negative: 100 becomes
    // 177 with a = 128 and 50 with a = -128. At 256 all is white, at -256 black.
    int t[256];
    for (int v = 0; v < 256; ++v)
        t[v] = clamp255(a <= 0 ? v - (v * (-a)) / 256 : v + (a * (255 - v)) / 256);
    applyTable(image_, t);
    mask_ = QImage();
}

void TuxBitmap::AdjustContrast(int a)
{
    // Pushes values away from 128 by a/256 of their distance, or towards it when a is negative:
    // with a = 128, 100 becomes 86 and 200 becomes 236.
    int t[256];
    for (int v = 0; v < 256; ++v)
        t[v] = clamp255(v < 127 ? v - (std::abs(128 - v) * a) / 256 : v + (std::abs(128 - v) * a) / 256);
    applyTable(image_, t);
    mask_ = QImage();
}

void TuxBitmap::AdjustSaturation(int a)
{
    for (int y = 0; y < Height(); ++y) {
        uchar *p = image_.scanLine(y);
        for (int x = 0; x < Width(); ++x) {
            uchar *px = p + 3 * x;
            // The grey level is taken before the channels change, then each channel's distance
            // from it is scaled by a/256: 0 gives grey, 256 leaves the colour, more strengthens
            // it. With a = 128, a red of 200 over a grey of 115 becomes 115 + 100 - 57 = 158.
            const int g = px[2] / 3 + px[1] / 3 + px[0] / 3;
            for (int ch = 0; ch < 3; ++ch)
                px[ch] = uchar(clamp255(g + (a * px[ch]) / 256 - (a * g) / 256));
        }
    }
    mask_ = QImage();
}

void TuxBitmap::Grayscale()
{
    for (int y = 0; y < Height(); ++y) {
        uchar *p = image_.scanLine(y);
        for (int x = 0; x < Width(); ++x) {
            uchar *px = p + 3 * x;
            // The thirds are truncated one by one: 200, 100, 50 gives 66 + 33 + 16 = 115, and
            // plain white stays 255.
            const uchar g = uchar(px[2] / 3 + px[1] / 3 + px[0] / 3);
            px[0] = px[1] = px[2] = g;
        }
    }
    mask_ = QImage();
}

void TuxBitmap::Invert()
{
    image_.invertPixels();
    mask_ = QImage();
}

void TuxBitmap::AddColor(int r, int g, int b)
{
    for (int y = 0; y < Height(); ++y) {
        uchar *p = image_.scanLine(y);
        for (int x = 0; x < Width(); ++x) {
            uchar *px = p + 3 * x;
            px[0] = uchar(clamp255(px[0] + r));
            px[1] = uchar(clamp255(px[1] + g));
            px[2] = uchar(clamp255(px[2] + b));
        }
    }
    mask_ = QImage();
}

void TuxBitmap::Tint(int r, int g, int b)
{
    // Pixels of a mask colour that was set keep it, so they still match the key afterwards. With
    // no mask colour set, every pixel is tinted.
    const bool keyed = maskColor_.isValid();
    const int key = keyed ? int(maskColor_.rgb() & 0xFFFFFF) : -1;
    for (int y = 0; y < Height(); ++y) {
        uchar *p = image_.scanLine(y);
        for (int x = 0; x < Width(); ++x) {
            uchar *px = p + 3 * x;
            if (keyed && ((px[0] << 16) | (px[1] << 8) | px[2]) == key)
                continue;
            // Half the tint is added and 128 taken off: a red of 200 with r = 100 becomes 200 + 50
            // - 128 = 122.
            px[0] = uchar(clamp255(px[0] + (r / 2) - 128));
            px[1] = uchar(clamp255(px[1] + (g / 2) - 128));
            px[2] = uchar(clamp255(px[2] + (b / 2) - 128));
        }
    }
    mask_ = QImage();
}

void TuxBitmap::MakeMask(int rgb)
{
    // The black and white result replaces the picture itself, not mask_. Pixel yields no bits
    // above 24, so an rgb that carries alpha matches nothing and all turns white.
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            SetPixel(x, y, Pixel(x, y) == rgb ? 0x000000 : 0xFFFFFF);
}

void TuxBitmap::ReplaceColor(int newRgb, int oldRgb)
{
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            if (Pixel(x, y) == oldRgb)
                SetPixel(x, y, newRgb);
}

void TuxBitmap::Flip(bool horizontal)
{
    image_ = image_.mirrored(horizontal, !horizontal);
    mask_ = QImage();
}

void TuxBitmap::Emboss()
{
    // Reads come from an untouched copy, as the neighbour below right must not be embossed yet.
    // Flat areas become (255 - v + v) / 2 = 127; a 200 next to a 100 becomes (155 + 200) / 2 =
    // 177.
    const QImage before = image_;
    const int w = Width(), h = Height();
    for (int y = 0; y < h; ++y) {
        uchar *p = image_.scanLine(y);
        const uchar *q = before.constScanLine(std::min(y + 1, h - 1));
        const uchar *self = before.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int qx = std::min(x + 1, w - 1);
            for (int ch = 0; ch < 3; ++ch)
                p[3 * x + ch] = uchar(((255 - q[3 * qx + ch]) + self[3 * x + ch]) / 2);
        }
    }
    mask_ = QImage();
}

void TuxBitmap::Rotate(QPointF centre, double angle)
{
    if (Empty())
        return;
    const int w = Width(), h = Height();
    // A negative coordinate stands for the middle of the picture, separately for x and y.
    const int cx = centre.x() < 0 ? w / 2 : int(centre.x());
    const int cy = centre.y() < 0 ? h / 2 : int(centre.y());
    QImage out(w, h, QImage::Format_RGB888);
    out.fill(QColor::fromRgb(QRgb(Pixel(0, 0))));
    // The sign is turned because the loop goes backwards, from each target pixel to its source,
    // which leaves no holes. A positive angle turns the picture clockwise on the screen.
    const double t = -angle * M_PI / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    for (int y = 0; y < h; ++y) {
        uchar *o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Doubled odd coordinates address pixel centres without fractions. At 90 degrees the
            // pixel dx right of and dy below the centre reads from cx + dy, cy - dx - 1. Targets
            // whose source lies outside keep the fill, the old top-left colour.
            const long l = 2 * (x - cx) + 1, k = 2 * (y - cy) + 1;
            const long sx = cx + (roundHalfEven(l * c - k * s) - 1) / 2;
            const long sy = cy + (roundHalfEven(l * s + k * c) - 1) / 2;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
                const uchar *src = image_.constScanLine(int(sy)) + 3 * sx;
                o[3 * x] = src[0];
                o[3 * x + 1] = src[1];
                o[3 * x + 2] = src[2];
            }
        }
    }
    image_ = out;
    mask_ = QImage();
}

void TuxBitmap::Wave(bool wrap, double a, double pr, double pc)
{
    // Both periods are divisors below.
    if (pr == 0 || pc == 0 || Empty())
        return;
    const int w = Width(), h = Height();
    QImage out(w, h, QImage::Format_RGB888);
    out.fill(Qt::white);
    for (int y = 0; y < h; ++y) {
        // Rows shift sideways and columns up or down, by at most a pixels. A full wave takes 2 *
        // pi * pr rows, about 63 for pr = 10.
        const long sShift = roundHalfEven(a * std::sin(y / pr));
        uchar *o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            long sx = x + sShift;
            long sy = y + roundHalfEven(a * std::sin(x / pc));
            if (wrap) {
                // % keeps the sign of a negative number, so w is added: with w = 10, -3 becomes 7.
                sx = ((sx % w) + w) % w;
                sy = ((sy % h) + h) % h;
            } else if (sx < 0 || sx >= w || sy < 0 || sy >= h)
                continue;
            const uchar *src = image_.constScanLine(int(sy)) + 3 * sx;
            o[3 * x] = src[0];
            o[3 * x + 1] = src[1];
            o[3 * x + 2] = src[2];
        }
    }
    image_ = out;
    mask_ = QImage();
}

// --- Blur, sharpen, scatter ------------------------------------------------------------

void TuxBitmap::BlurStep(int r)
{
    if (Empty())
        return;
    // In place, row by row: rows above are read as already blurred.
    eachPixelInPlace(image_, r, [](uchar *p, const uchar *up, const uchar *down, int l, int m, int rr) {
        // The pixel's own value is not part of the average.
        for (int ch = 0; ch < 3; ++ch)
            p[m + ch] = uchar((up[l + ch] + up[rr + ch] + down[l + ch] + down[rr + ch]) / 4);
    });
    mask_ = QImage();
}

void TuxBitmap::Blur(int amount)
{
    // Each pass works on the result of the one before, the widest first. An amount below 1 changes
    // nothing.
    for (int r = amount; r >= 1; --r)
        BlurStep(r);
}

void TuxBitmap::Sharpen(int r)
{
    if (Empty())
        return;
    eachPixelInPlace(image_, r, [](uchar *p, const uchar *up, const uchar *down, int l, int m, int rr) {
        for (int ch = 0; ch < 3; ++ch) {
            const int s = up[l + ch] + up[m + ch] + up[rr + ch] + p[l + ch] + p[rr + ch] + down[l + ch] +
                          down[m + ch] + down[rr + ch];
            // This is twice the pixel less the mean of its eight neighbours, so a flat area stays
            // as it is. A 100 among 80s becomes (25600 - 10240) / 128 = 120.
            p[m + ch] = uchar(clamp255((256 * p[m + ch] - 16 * s) / 128));
        }
    });
    mask_ = QImage();
}

// Answers 0 to k - 1; a k of 0 or less answers 0 without advancing the state. The state must not
// be 0, as the shifts would then give 0 for ever, which is why SetRandomSeed turns 0 into 1.
int TuxBitmap::Random(int k)
{
    if (k <= 0)
        return 0;
    // xorshift32: small, fast and the same on every machine.
    std::uint32_t v = randomState_;
    v ^= v << 13;
    v ^= v >> 17;
    v ^= v << 5;
    randomState_ = v;
    return int(v % std::uint32_t(k));
}

void TuxBitmap::Scatter(int amount)
{
    if (Empty())
        return;
    const int w = Width(), h = Height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The reach c is drawn first, 0 to amount - 1, then a shift from -(c - 1) to c for
            // each axis: c = 4 gives -3 to 4, and c = 0 keeps the pixel. The order of the draws
            // decides the result for a given seed.
            const int c = Random(amount);
            const int sx = std::clamp(x + c - Random(2 * c), 0, w - 1);
            const int sy = std::clamp(y + c - Random(2 * c), 0, h - 1);
            const uchar *src = image_.constScanLine(sy) + 3 * sx;
            uchar *p = image_.scanLine(y) + 3 * x;
            const uchar r = src[0], g = src[1], b = src[2];
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
    }
    mask_ = QImage();
}

// --- Parking, sources and streams -----------------------------------------------------

void TuxBitmap::Park()
{
    // Parking an empty picture still discards what was parked before.
    parked_ = QImage();
    if (Empty())
        return;
    parked_ = image_.copy();
    Clear();
}

void TuxBitmap::Unpark()
{
    // With nothing parked the current picture stays; otherwise it is replaced and the parked copy
    // given up.
    if (parked_.isNull())
        return;
    image_ = parked_;
    mask_ = QImage();
    parked_ = QImage();
}

void TuxBitmap::LoadFromSource(const QImage &source)
{
    if (source.isNull()) {
        Clear();
        return;
    }
    // Both are read from the source itself, as LoadFromImage converts to 24 bits and the palette
    // is lost there. A null source leaves the remembered values alone.
    sourceFormat_ = source.format();
    colorTable_ = source.colorTable();
    if (colorTable_.size() > 256)
        colorTable_.resize(256);
    LoadFromImage(source);
}

QImage TuxBitmap::SaveToImage() const
{
    if (Empty())
        return QImage();
    // Palette formats are mapped back onto the source's own colours when it had a table, with
    // flags that prefer the closest colour to a dither pattern.
    if (sourceFormat_ == QImage::Format_Indexed8 || sourceFormat_ == QImage::Format_Mono ||
        sourceFormat_ == QImage::Format_MonoLSB) {
        if (!colorTable_.isEmpty())
            return image_.convertToFormat(sourceFormat_, colorTable_, Qt::ThresholdDither | Qt::AvoidDither);
        return image_.convertToFormat(sourceFormat_, Qt::ThresholdDither | Qt::AvoidDither);
    }
    return image_.convertToFormat(sourceFormat_);
}

bool TuxBitmap::LoadFromStream(QIODevice &stream)
{
    // Read into a local image first, so that a failed load leaves the current picture untouched.
    QImage image;
    if (!image.load(&stream, "BMP"))
        return false;
    LoadFromSource(image);
    return true;
}

bool TuxBitmap::SaveToStream(QIODevice &stream) const
{
    const QImage image = SaveToImage();
    return !image.isNull() && image.save(&stream, "BMP");
}
