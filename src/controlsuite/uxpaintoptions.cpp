/*
 * Renders the background picture once at the grid's size and derives tinted copies from it for
 * special rows and columns. RebuildBackground returns at once unless it is forced or a change has
 * marked a rebuild pending. A blend whose option or picture is missing is reset, so its accessor
 * then returns null.
 */
#include "controlsuite/uxpaintoptions.h"

#include <QPainter>

namespace {

// Reuses the bitmap of an earlier rebuild; an invalid tint leaves a plain copy.
void tintCopy(std::unique_ptr<TuxBitmap> &blend, const QImage &source, const QRect &area, const QColor &tint)
{
    if (!blend)
        blend = std::make_unique<TuxBitmap>();
    blend->LoadFromImage(source.copy(area));
    if (tint.isValid())
        blend->Tint(tint.red(), tint.green(), tint.blue());
}

} // namespace

void TuxGridPaintOptions::RebuildBackground(bool force, QSize gridSize, int titleRowHeight, bool fixedColorSet)
{
    if (!force && !rebuildPending_)
        return;
    rebuildPending_ = false;
    // A zero-sized image would be null and could not be painted on.
    const int w = std::max(1, gridSize.width()), h = std::max(1, gridSize.height());
    paintBitmap_ = QImage(w, h, QImage::Format_RGB888);
    paintBitmap_.fill(Qt::white);
    const bool picture = !background_.isNull() && background_.width() > 0;
    if (picture) {
        QPainter p(&paintBitmap_);
        const int pw = background_.width(), ph = background_.height();
        switch (drawStyle_) {
        case bdsTile:
            // The inclusive bounds cover a cut last tile: width 250 with 100-pixel tiles draws at
            // 0, 100 and 200.
            for (int c = 0; c <= w / pw; ++c)
                for (int r = 0; r <= h / ph; ++r)
                    p.drawImage(QPoint(pw * c, ph * r), background_);
            break;
        case bdsStretch: p.drawImage(QRect(0, 0, w, h), background_); break;
        case bdsTopLeft: p.drawImage(QPoint(0, 0), background_); break;
        case bdsCenter: p.drawImage(QPoint((w - pw) / 2, (h - ph) / 2), background_); break;
        }
    }
    // A null copy makes FillsDataCells answer false.
    backgroundCopy_ = picture ? paintBitmap_ : QImage();
    const QRect all(0, 0, w, h);
    if (activeRecordColor_.isValid() && picture && (backgroundOptions_ & coBlendActiveRecord))
        tintCopy(activeRecordBlend_, paintBitmap_, all, activeRecordColor_);
    else
        activeRecordBlend_.reset();
    if (alternatingRowColor_.isValid() && alternatingRowRegions_ != 0 && picture &&
        (backgroundOptions_ & coBlendAlternatingRow))
        tintCopy(alternatingBlend_, paintBitmap_, all, alternatingRowColor_);
    else
        alternatingBlend_.reset();
    if (picture && (backgroundOptions_ & coBlendFixedRow))
        tintCopy(titleRowBlend_, paintBitmap_, QRect(0, 0, w, std::max(1, titleRowHeight)), titleRowBlendColor_);
    else
        titleRowBlend_.reset();
    // Without a fixed colour the columns still get a copy, but untinted.
    if (picture && (backgroundOptions_ & coBlendFixedColumn))
        tintCopy(fixedColumnBlend_, paintBitmap_, all, fixedColorSet ? fixedColumnBlendColor_ : QColor());
    else
        fixedColumnBlend_.reset();
}
