#pragma once
// The grid's paint options: the colours of alternating rows and of the active
// record, and a background picture (tiled, stretched, at the top left or
// centred) that data cells may show and that tinted copies of give the title
// row, the fixed columns and the alternating rows their look. The picture is
// rendered and tinted only when something changed or the grid was resized;
// painting a cell is then a copy of a rectangle.
#include <QColor>
#include <QImage>
#include <QSize>
#include <memory>

#include "controlsuite/uxbitmap.h"

enum TuxAlternatingRowRegion : unsigned { arrFixedColumns = 1, arrDataColumns = 2, arrActiveDataColumn = 4 };
enum TuxBackgroundDrawStyle { bdsTile, bdsStretch, bdsTopLeft, bdsCenter };
enum TuxBackgroundOption : unsigned {
    coFillDataCells = 1,
    coBlendFixedRow = 2,
    coBlendFixedColumn = 4,
    coBlendActiveRecord = 8,
    coBlendAlternatingRow = 16,
};

class TuxGridPaintOptions {
public:
    using Invalidate = std::function<void()>;
    explicit TuxGridPaintOptions(Invalidate invalidate = {}) : invalidate_(std::move(invalidate)) {}

    // Invalid colour = not set (clNone).
    QColor AlternatingRowColor() const { return alternatingRowColor_; }
    void SetAlternatingRowColor(const QColor &c) { Set(alternatingRowColor_, c); }
    unsigned AlternatingRowRegions() const { return alternatingRowRegions_; }
    void SetAlternatingRowRegions(unsigned r) { Set(alternatingRowRegions_, r); }
    QColor ActiveRecordColor() const { return activeRecordColor_; }
    void SetActiveRecordColor(const QColor &c) { Set(activeRecordColor_, c); }
    bool FastRecordScrolling() const { return fastRecordScrolling_; }
    void SetFastRecordScrolling(bool on) { fastRecordScrolling_ = on; }
    const QImage &BackgroundBitmap() const { return background_; }
    void SetBackgroundBitmap(const QImage &image)
    {
        background_ = image;
        Changed();
    }
    TuxBackgroundDrawStyle BackgroundDrawStyle() const { return drawStyle_; }
    void SetBackgroundDrawStyle(TuxBackgroundDrawStyle s) { Set(drawStyle_, s); }
    unsigned BackgroundOptions() const { return backgroundOptions_; }
    void SetBackgroundOptions(unsigned o) { Set(backgroundOptions_, o); }
    // Tints of the title row and fixed columns (the grid gives its title colour).
    void SetBlendColors(const QColor &titleRow, const QColor &fixedColumn)
    {
        titleRowBlendColor_ = titleRow;
        fixedColumnBlendColor_ = fixedColumn;
    }
    void MarkRebuild() { rebuildPending_ = true; }
    bool RebuildPending() const { return rebuildPending_; }

    // Renders the picture at the grid's size and prepares the tinted copies.
    void RebuildBackground(bool force, QSize gridSize, int titleRowHeight, bool fixedColorSet);
    bool FillsDataCells() const { return !backgroundCopy_.isNull() && (backgroundOptions_ & coFillDataCells); }
    const QImage &BackgroundCopy() const { return backgroundCopy_; }
    const TuxBitmap *AlternatingBlend() const { return alternatingBlend_.get(); }
    const TuxBitmap *ActiveRecordBlend() const { return activeRecordBlend_.get(); }
    const TuxBitmap *TitleRowBlend() const { return titleRowBlend_.get(); }
    const TuxBitmap *FixedColumnBlend() const { return fixedColumnBlend_.get(); }
    const QImage &PaintBitmap() const { return paintBitmap_; }

private:
    template <class T>
    void Set(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    void Changed()
    {
        rebuildPending_ = true;
        if (invalidate_)
            invalidate_();
    }

    Invalidate invalidate_;
    QColor alternatingRowColor_;
    unsigned alternatingRowRegions_ = arrFixedColumns | arrDataColumns | arrActiveDataColumn;
    QColor activeRecordColor_;
    bool fastRecordScrolling_ = true;
    QImage background_;
    TuxBackgroundDrawStyle drawStyle_ = bdsTile;
    unsigned backgroundOptions_ = 0;
    QColor titleRowBlendColor_;
    QColor fixedColumnBlendColor_;
    bool rebuildPending_ = true;
    QImage paintBitmap_;
    QImage backgroundCopy_;
    std::unique_ptr<TuxBitmap> alternatingBlend_, activeRecordBlend_, titleRowBlend_, fixedColumnBlend_;
};
