#pragma once
// The pages a report run produced, recorded as lists of drawing operations
// (the report's "printer object"). The same recorded page is replayed to the
// preview, a printer or a PDF file, so all three show the same lines: text is
// measured and wrapped once, when the page is recorded.
//
// Coordinates are design pixels of 1/96 inch from the page's top-left corner;
// fonts keep their point sizes. A page is replayed with paintPage() on any
// painter: the painter's device resolution is taken into account, the caller
// only gives the scale (1.0 = natural size on a 96-dpi device).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class QPainter;
class ReportPages;

// One page of some pages object (0-based index).
struct ReportPageRef {
    const ReportPages *pages = nullptr;
    int index = 0;
};

// One drawing operation of a recorded page.
struct ReportOp {
    enum Kind : quint8 { Text, Line, Rect, Image };
    Kind kind = Text;
    quint8 penWidthTenths = 10;     // Line and Rect: pen width in tenths of a design pixel (0: no pen)
    quint16 font = 0;               // Text: index in ReportPages::fonts()
    int alignment = 0;              // Text: Qt::Alignment flags as laid out; Image: the image's index
    float baseline = 0;             // Text: from the top of `rect` to the baseline
    QRectF rect;                    // Text: the measured text itself (aligned when recorded);
                                    // Rect, Image: the box; Line: from topLeft to bottomRight
    QRgb color = 0xff000000;        // text or pen colour
    QRgb fill = 0;                  // Rect: brush colour (alpha 0: none)
    QString text;
};

struct ReportPage {
    QPageLayout layout;             // paper, orientation (margins are inside the page drawing)
    QSizeF size;                    // full page in design pixels
    std::vector<ReportOp> ops;
};

class ReportPages : public QObject {
    Q_OBJECT
public:
    explicit ReportPages(QObject *parent = nullptr);

    // --- pages --------------------------------------------------------------
    // Pages produced so far ("available pages"); grows while the report runs.
    int availablePages() const { return int(pages_.size()); }
    const ReportPage &page(int index) const { return pages_.at(size_t(index)); } // 0-based
    void clear();

    // Every text of page `index` (0-based), one line per row of the page:
    // texts whose tops lie on the same row are joined by one blank, left to
    // right, each without its leading and trailing blanks.
    QString pageText(int index) const;

    // Replays page `index` on the painter at the painter's current origin;
    // `scale` is device pixels per design pixel divided by the device's
    // resolution over 96 (1.0 on a 96-dpi screen at 100 %).
    void paintPage(QPainter &painter, int index, qreal scale = 1.0) const;

    // Writes pages from..to (1-based, inclusive) to a PDF file; false with the
    // reason in *error when the file cannot be written.
    bool writePdf(const QString &fileName, int from, int to, const QString &title, QString *error) const;
    // Writes the listed pages, in order, to one PDF file (several blocks of a
    // report printed straight to the file).
    static bool writePdf(const std::vector<ReportPageRef> &pages, const QString &fileName, const QString &title,
                         QString *error);

    // --- printing range and progress (as the report's printer object keeps them)
    int firstPage() const { return firstPage_; }
    int lastPage() const { return lastPage_; }
    void setFirstPage(int page) { firstPage_ = page; }
    void setLastPage(int page) { lastPage_ = page; }
    int progress() const { return progress_; }
    void setProgress(int percent);

    // --- recording (the report engine) ---------------------------------------
    ReportPage &beginPage(const QPageLayout &layout, const QSizeF &size);
    // Tells the views that the last page begun is complete.
    void endPage();
    quint16 fontIndex(const QFont &font);
    int imageIndex(const QImage &image);
    const QList<QFont> &fonts() const { return fonts_; }
    const QList<QImage> &images() const { return images_; }

signals:
    // A page was completed; `available` is the new number of available pages.
    void pageAvailable(int available);
    void progressChanged(int percent);

private:
    std::deque<ReportPage> pages_; // pages never move once begun
    QList<QFont> fonts_;
    QList<QImage> images_;
    QList<qint64> imageKeys_;
    int firstPage_ = 0;
    int lastPage_ = 0;
    int progress_ = 0;
};
