#pragma once
// The grid's paint options: the colours of alternating rows and of the active
// record. (Background pictures and blends are not built yet.)
#include <QColor>

enum TuxAlternatingRowRegion : unsigned { arrDataColumns = 1, arrFixedColumns = 2 };

class TuxGridPaintOptions {
public:
    // Invalid colour = not set (clNone).
    QColor AlternatingRowColor() const { return alternatingRowColor_; }
    void SetAlternatingRowColor(const QColor &c) { alternatingRowColor_ = c; }
    unsigned AlternatingRowRegions() const { return alternatingRowRegions_; }
    void SetAlternatingRowRegions(unsigned r) { alternatingRowRegions_ = r; }
    QColor ActiveRecordColor() const { return activeRecordColor_; }
    void SetActiveRecordColor(const QColor &c) { activeRecordColor_ = c; }
    // Scroll the data rows' pixels on a record scroll instead of repainting.
    bool FastRecordScrolling() const { return fastRecordScrolling_; }
    void SetFastRecordScrolling(bool on) { fastRecordScrolling_ = on; }

private:
    QColor alternatingRowColor_;
    unsigned alternatingRowRegions_ = arrDataColumns;
    QColor activeRecordColor_;
    bool fastRecordScrolling_ = false;
};
