#pragma once
// An image kept as 24-bit pixels for effects that work on the bytes: tinted
// backgrounds of the grid's paint options, brightness, contrast, greyscale,
// masks, flips, rotation, waves; drawn plain, stretched (fast or bilinear),
// tiled or with a transparent key colour. A pixel value, where one is passed
// as an integer, is RRGGBB.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QVector>
#include <cstdint>

class QIODevice;

class QPainter;

class TuxBitmap {
public:
    TuxBitmap() = default;

    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // A new white image of that size (none when a side is 0), only when the size differs.
    void SetSize(int width, int height);
    void NewImage(int width, int height);
    void Clear() { image_ = QImage(); mask_ = QImage(); }
    // The bytes of one row as the pixel layout keeps it: 3 per pixel, padded to a multiple of 4.
    static int RowStride(int width) { return 3 * width + width % 4; }

    bool Resampling() const { return resampling_; }
    void SetResampling(bool on) { resampling_ = on; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    // The transparent colour; invalid = the colour of the top-left pixel.
    QColor MaskColor() const { return maskColor_; }
    void SetMaskColor(const QColor &c) { maskColor_ = c; mask_ = QImage(); }

    int Pixel(int x, int y) const;
    void SetPixel(int x, int y, int rgb);
    const QImage &Image() const { return image_; }
    void LoadFromImage(const QImage &image);
    // A painter on the pixels (end it before the next effect).
    QImage &Canvas() { mask_ = QImage(); return image_; }

    // Drawing: the exact size copies (transparently when asked); another size stretches.
    void Draw(QPainter &painter, const QRect &rect) const;
    void DrawStretched(QPainter &painter, const QRect &rect) const;
    void DrawSmoothStretched(QPainter &painter, const QRect &rect) const;
    void DrawTiled(QPainter &painter, const QRect &rect) const;
    void DrawTransparent(QPainter &painter, const QRect &rect) const;
    // The image bilinearly resampled to a size (what DrawSmoothStretched draws).
    QImage SmoothStretched(int width, int height) const;
    void Resample(int width, int height);

    // Effects.
    void AdjustBrightness(int amount);
    void AdjustContrast(int amount);
    void AdjustSaturation(int amount);
    void Grayscale();
    void Invert();
    void AddColor(int r, int g, int b);
    void Tint(int r, int g, int b);
    void MakeMask(int rgb);
    void ReplaceColor(int newRgb, int oldRgb);
    void Flip(bool horizontal);
    void Emboss();
    void Rotate(QPointF centre, double angle);
    void Wave(bool wrap, double amplitude, double rowPeriod, double columnPeriod);
    // Each pixel the average of its four diagonal neighbours at that distance.
    void BlurStep(int radius);
    // BlurStep with the radius amount, amount - 1, ..., 1.
    void Blur(int amount);
    void Sharpen(int radius);
    // Each pixel takes a neighbour's colour up to amount pixels away (a seeded
    // generator, so the same seed scatters the same way).
    void Scatter(int amount);
    void SetRandomSeed(std::uint32_t seed) { randomState_ = seed ? seed : 1; }

    // Parking: the pixels kept in plain memory while the image itself is freed.
    void Park();
    void Unpark();
    void DiscardParked() { parked_ = QImage(); }
    bool Parked() const { return !parked_.isNull(); }

    // Where the image came from: its pixel format and colour table are given
    // back when it is converted again (an 8-bit source stays 8-bit).
    void LoadFromSource(const QImage &source);
    QImage SaveToImage() const;
    QImage::Format SourceFormat() const { return sourceFormat_; }
    bool HasColorTable() const { return !colorTable_.isEmpty(); }
    // The palette a draw on a screen of few colours uses: the source's colour table.
    QVector<QRgb> BuildPalette() const { return colorTable_; }
    // Streams hold a bitmap file (BMP); false when the stream holds none.
    bool LoadFromStream(QIODevice &stream);
    bool SaveToStream(QIODevice &stream) const;

private:
    int MaskKey() const;
    QImage Mask() const;
    QImage image_;
    mutable QImage mask_;
    bool resampling_ = false;
    bool transparent_ = false;
    QColor maskColor_;
    QImage parked_;
    QImage::Format sourceFormat_ = QImage::Format_RGB888;
    QVector<QRgb> colorTable_;
    std::uint32_t randomState_ = 1;
    int Random(int k);
};
