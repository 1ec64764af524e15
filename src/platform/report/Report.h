#pragma once
// The band report engine.
//
// A `Report` is a page set-up and a tree of bands; each band holds elements
// (labels, memos, shapes, images, system data). `prepare()` runs the report
// into pages recorded in a `ReportPages` object (see ReportPages.h), which the
// preview shows while they are produced; `print()` runs it and sends the pages
// to the current printer.
//
// Units: design pixels of 1/96 inch; band and element geometry is relative to
// the band's top-left corner inside the page margins.
//
// The run, in order:
//   report `beforePrint` (once per run);
//   for every record the report's `needData` hands out (more = true; without a
//   handler the detail prints once):
//     groups whose key changed: the footers of the old groups (innermost
//       first), then the headers of the new ones (outermost first);
//     the detail band;
//     every sub-detail of the report, in the order they were added: it is asked
//       for its first record BEFORE its header prints, so a first "no" prints
//       nothing at all (unless its printIfEmpty is set); then header, its records
//       (each with its own groups and nested sub-details), footer;
//   the open groups' footers; the summary band; report `afterPrint`.
// Pages:
//   - a page starts only when a band is about to be placed (a run that prints
//     nothing has no page; a page break at the very end leaves no blank page);
//   - every page gets the page header (with its children), on the first page the
//     title, then the column header; the page footer goes to the foot of every
//     page, the last one included; its height is kept free on the page (the
//     options firstPageHeader and lastPageFooter leave them out there);
//   - a band taller than the room left moves to the next page (on a fresh page it
//     is placed anyway, clipped by the paper); with a `linkBand` set the room
//     must also hold the linked band (kept with it on one page);
//   - `forceNewPage` on a band and `newPage()` from any handler start a new page
//     before the next band is placed, unless the current page has nothing below
//     its headers yet (no blank pages).
// Bands:
//   - a disabled band does not print and its handlers do not run (a disabled
//     sub-detail is still asked for its records: its handler decides);
//   - `beforePrint(band, print)`: set `print` to false to leave the band out this
//     time only; `afterPrint(band, printed)` tells whether it printed;
//   - a child band is offered right after its parent, whether the parent printed,
//     was left out or is disabled.
// Between records the run lets pending window messages run (`idle`), so the
// preview's buttons stay live, and tests the cancel flag: `cancel()` ends the
// run before the next record; the pages produced stay.
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/report/ReportPages.h"

class QWidget;

class Report;
class ReportBand;
class RecordContext;

// A failure of the report run or of its printing.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// --- Elements ------------------------------------------------------------------

class ReportElement {
public:
    explicit ReportElement(const QString &name) : name_(name) {}
    virtual ~ReportElement() = default;
    ReportElement(const ReportElement &) = delete;
    ReportElement &operator=(const ReportElement &) = delete;

    QString name() const { return name_; }
    QRectF geometry() const { return geometry_; }
    void setGeometry(const QRectF &rect) { geometry_ = rect; }
    void setGeometry(qreal left, qreal top, qreal width, qreal height) { geometry_ = QRectF(left, top, width, height); }
    qreal left() const { return geometry_.left(); }
    qreal top() const { return geometry_.top(); }
    void setLeft(qreal left) { geometry_.moveLeft(left); }
    void setTop(qreal top) { geometry_.moveTop(top); }
    void setWidth(qreal width) { geometry_.setWidth(width); }
    void setHeight(qreal height) { geometry_.setHeight(height); }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // Height the element takes on the band this time (stretching elements grow).
    virtual qreal layoutHeight(RecordContext &) { return geometry_.height(); }
    // Records the element with the band's top-left corner at `origin`.
    virtual void record(RecordContext &context, const QPointF &origin, qreal bandHeight) = 0;

private:
    QString name_;
    QRectF geometry_;
    bool visible_ = true;
};

// A text: one line (clipped to its box unless auto-sized), or several lines
// (`\n` in the text) with word wrap at the box's width when `wordWrap` is on.
// With `autoStretch` the element grows to hold every line. A label that
// `grows` breaks its text at blanks by its measured width (a name reads
// whole, each word on one line) and grows to hold the lines. A label that
// grows at print time pushes down what stands below it in its band, and the
// band grows as much (see ReportBand::layout): a report only says which
// labels may grow, never where what follows them goes.
// A tab in a line starts the next column: the text after it goes to the next
// tab stop right of what is already on the line, placed by the label itself
// so that every device shows the columns where they were measured (a device's
// own tab expansion scales with its resolution). A line with tabs is a row of
// columns and is never wrapped.
class ReportLabel : public ReportElement {
public:
    // What the label shows besides its own text: nothing, or system data that
    // follows the text as a prefix.
    enum Data { NoData, PageNumber, Date, Time, DateTime };

    explicit ReportLabel(const QString &name, const QString &text = QString());

    QString text() const { return text_; }
    void setText(const QString &text) { text_ = text; }
    // The lines of a memo.
    QStringList lines() const { return text_.split(u'\n'); }
    void setLines(const QStringList &lines) { text_ = lines.join(u'\n'); }
    QFont font() const { return font_; }
    void setFont(const QFont &font) { font_ = font; }
    void setFontName(const QString &family) { font_.setFamily(family); }
    void setFontSize(qreal points) { font_.setPointSizeF(points); }
    void setBold(bool bold) { font_.setBold(bold); }
    QColor color() const { return color_; }
    void setColor(const QColor &color) { color_ = color; }
    // Background; an invalid or transparent colour leaves the band's showing.
    void setBackground(const QColor &color) { background_ = color; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    bool autoStretch() const { return autoStretch_; }
    void setAutoStretch(bool on) { autoStretch_ = on; }
    bool grows() const { return grows_; }
    void setGrows(bool on) { grows_ = on; }
    // A line wider than the box ends at the last whole word that fits, with
    // an ellipsis, instead of running over what stands beside the box.
    bool elide() const { return elide_; }
    void setElide(bool on) { elide_ = on; }
    // A line wider than the box is printed in a smaller size that fits it,
    // on the box's baseline: for figures, which must stay whole and must not
    // run into the next column.
    bool shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(bool on) { shrinkToFit_ = on; }
    Data data() const { return data_; }
    void setData(Data data) { data_ = data; }
    // Tab stops, in design pixels from the box's left edge, in ascending
    // order; past the last one (or without any) a stop every `kTabDistance`.
    QList<qreal> tabStops() const { return tabStops_; }
    void setTabStops(const QList<qreal> &stops) { tabStops_ = stops; }
    static constexpr qreal kTabDistance = 80;
    // Where a column that would start at `x` (from the box's left) starts.
    qreal nextTabStop(qreal x) const;

    // Called with the text about to print (system data included); may change it.
    std::function<void(ReportLabel &, QString &text)> onPrint;

    // The text this label prints now (system data included, before onPrint).
    QString printText(const RecordContext &context) const;
    // The lines it prints at its width (word wrap applied).
    QStringList layoutLines(RecordContext &context);

    qreal layoutHeight(RecordContext &context) override;
    void record(RecordContext &context, const QPointF &origin, qreal bandHeight) override;

private:
    QString text_;
    QFont font_;
    QColor color_ = Qt::black;
    QColor background_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool autoStretch_ = false;
    bool grows_ = false;
    bool elide_ = false;
    bool shrinkToFit_ = false;
    Data data_ = NoData;
    QList<qreal> tabStops_;
};

// A memo: a label with word wrap and stretch on.
class ReportMemo : public ReportLabel {
public:
    explicit ReportMemo(const QString &name);
};

// Page number or date, with the label's text as prefix.
class ReportSysData : public ReportLabel {
public:
    ReportSysData(const QString &name, Data data, const QString &prefix = QString());
};

class ReportShape : public ReportElement {
public:
    enum Shape { Rectangle, HorizontalLine, VerticalLine, TopAndBottom, LeftAndRight };
    ReportShape(const QString &name, Shape shape);

    Shape shape() const { return shape_; }
    void setShape(Shape shape) { shape_ = shape; }
    void setPen(const QColor &color, qreal width = 1.0) { pen_ = color; penWidth_ = width; }
    void setBrush(const QColor &color) { brush_ = color; }

    void record(RecordContext &context, const QPointF &origin, qreal bandHeight) override;

private:
    Shape shape_;
    QColor pen_ = Qt::black;
    qreal penWidth_ = 1.0;
    QColor brush_;
};

class ReportImage : public ReportElement {
public:
    explicit ReportImage(const QString &name);
    QImage image() const { return image_; }
    void setImage(const QImage &image) { image_ = image; }
    // Stretch fills the box; otherwise the picture keeps its proportions, at
    // most its own size (1 image pixel = 1 design pixel), centred when asked.
    void setStretch(bool on) { stretch_ = on; }
    void setCenter(bool on) { center_ = on; }

    void record(RecordContext &context, const QPointF &origin, qreal bandHeight) override;

private:
    QImage image_;
    bool stretch_ = false;
    bool center_ = false;
};

// --- Bands -------------------------------------------------------------------------

enum class BandType { Title, PageHeader, ColumnHeader, Detail, SubDetail, GroupHeader, GroupFooter, Child, Summary, PageFooter };

class ReportBand {
public:
    ReportBand(Report *report, BandType type, const QString &name);
    virtual ~ReportBand();
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    Report *report() const { return report_; }
    BandType type() const { return type_; }
    QString name() const { return name_; }

    qreal height() const { return height_; }
    void setHeight(qreal height) { height_ = height; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool forceNewPage() const { return forceNewPage_; }
    void setForceNewPage(bool on) { forceNewPage_ = on; }
    // The band is placed only where the linked band fits after it too.
    ReportBand *linkBand() const { return linkBand_; }
    void setLinkBand(ReportBand *band) { linkBand_ = band; }
    // Background colour of the whole band (invalid: none).
    void setColor(const QColor &color) { color_ = color; }
    QColor color() const { return color_; }

    // The child band, made on the first call; offered right after this band.
    ReportBand *childBand(const QString &name = QString());
    ReportBand *child() const { return child_.get(); }

    // Elements, owned by the band, recorded in the order added.
    template <class T, class... Args> T *add(Args &&...args)
    {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T *raw = element.get();
        elements_.push_back(std::move(element));
        return raw;
    }
    ReportLabel *addLabel(const QString &name, const QString &text, qreal left, qreal top, qreal width = 0,
                          qreal height = 0);
    ReportElement *element(const QString &name) const;
    ReportLabel *label(const QString &name) const { return dynamic_cast<ReportLabel *>(element(name)); }
    const std::vector<std::unique_ptr<ReportElement>> &elements() const { return elements_; }

    std::function<void(ReportBand &, bool &print)> beforePrint;
    std::function<void(ReportBand &, bool printed)> afterPrint;

    // The band as it prints this time. A label that needs more height than
    // its box (a stretching label) grows, and the band flows: every element
    // whose top stands past the middle of that label's box moves down by the
    // growth, a shape that reaches down past it (a column line, a frame)
    // stretches as much, and the band grows as much. Two labels side by side
    // push what is below both by the larger growth.
    struct Layout {
        qreal height = 0;
        std::vector<QRectF> boxes; // of elements(), in order (visible ones meaningful)
    };
    Layout layout(RecordContext &context);
    qreal layoutHeight(RecordContext &context) { return layout(context).height; }

private:
    Report *report_;
    BandType type_;
    QString name_;
    qreal height_ = 20;
    bool enabled_ = true;
    bool forceNewPage_ = false;
    ReportBand *linkBand_ = nullptr;
    QColor color_;
    std::unique_ptr<ReportBand> child_;
    std::vector<std::unique_ptr<ReportElement>> elements_;
};

// A group: its header prints before the first record of each run of records
// with the same key, its footer after the last.
class ReportGroup {
public:
    ReportGroup(Report *report, const QString &name);
    ReportBand *header() const { return header_.get(); }
    // The footer, made on the first call.
    ReportBand *footer();
    ReportBand *footerIfAny() const { return footer_.get(); }
    // Evaluated after each record was handed out.
    std::function<QVariant()> key;

private:
    Report *report_;
    std::unique_ptr<ReportBand> header_;
    std::unique_ptr<ReportBand> footer_;
};

// A level of records: the report itself or a sub-detail.
class ReportDataLevel {
public:
    virtual ~ReportDataLevel() = default;
    // Asked before every record; set `more` to true to hand one out. Without a
    // handler the level has exactly one record.
    std::function<void(bool &more)> needData;
    ReportGroup *group(size_t index) const { return groups_.at(index).get(); }

protected:
    friend class Report;
    std::vector<std::unique_ptr<ReportGroup>> groups_;
    std::vector<class ReportSubDetail *> subDetails_; // owned by the report
};

class ReportSubDetail : public ReportBand, public ReportDataLevel {
public:
    ReportSubDetail(Report *report, const QString &name);
    ~ReportSubDetail() override;
    // Header and footer, made on the first call.
    ReportBand *header();
    ReportBand *footer();
    ReportBand *headerIfAny() const { return header_.get(); }
    ReportBand *footerIfAny() const { return footer_.get(); }
    // Header and footer print even when the first request finds no record.
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool on) { printIfEmpty_ = on; }

private:
    std::unique_ptr<ReportBand> header_;
    std::unique_ptr<ReportBand> footer_;
    bool printIfEmpty_ = false;
};

// --- The report ----------------------------------------------------------------------

class Report : public ReportDataLevel {
public:
    Report();
    ~Report() override;
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

    // --- page set-up
    void setPaperSize(QPageSize::PageSizeId id) { paper_ = QPageSize(id); }
    // A paper code of the printer settings (1 letter, 5 legal, 9 A4, ...);
    // unknown codes give A4.
    void setPaperCode(int code);
    QPageSize paperSize() const { return paper_; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    QPageLayout::Orientation orientation() const { return orientation_; }
    void setMargins(const QMarginsF &margins) { margins_ = margins; } // design pixels
    QMarginsF margins() const { return margins_; }
    QSizeF pageSize() const;          // whole paper, design pixels
    qreal usableWidth() const;        // between the margins
    // The printer the report goes to (index among the installed printers; -1: the current one).
    void setPrinterIndex(int index) { printerIndex_ = index; }
    int printerIndex() const { return printerIndex_; }

    // Frame of the report forms: every label (memos and system data included)
    // takes this font family.
    void setLabelFontName(const QString &family);

    // --- bands
    // Title, page header and footer, column header, detail, summary: one each;
    // made on the first call.
    ReportBand *band(BandType type);
    ReportBand *bandIfAny(BandType type) const;
    // A sub-detail of the report (master nullptr) or of another sub-detail.
    ReportSubDetail *addSubDetail(const QString &name, ReportSubDetail *master = nullptr);
    // A group of the report's records (master nullptr) or of a sub-detail's.
    ReportGroup *addGroup(const QString &name, ReportSubDetail *master = nullptr);
    // Any band or element by name (nullptr when none).
    ReportBand *findBand(const QString &name) const;
    ReportElement *findElement(const QString &name) const;
    ReportLabel *findLabel(const QString &name) const { return dynamic_cast<ReportLabel *>(findElement(name)); }

    // Report-level events (once per run).
    std::function<void(Report &)> beforePrint;
    std::function<void(Report &)> afterPrint;

    // Whether a run whose report hands out no record at all still prints its
    // title, headers, footers and summary (default on).
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool on) { printIfEmpty_ = on; }

    // Whether the page header prints on the first page and the page footer on
    // the last one (both on by default).
    bool firstPageHeader() const { return firstPageHeader_; }
    void setFirstPageHeader(bool on) { firstPageHeader_ = on; }
    bool lastPageFooter() const { return lastPageFooter_; }
    void setLastPageFooter(bool on) { lastPageFooter_ = on; }

    // --- running
    // Runs the report into pages; true when it ran to its end, false when
    // cancelled. Handler exceptions pass through (the page in progress is
    // completed first, so the pages made so far stay readable).
    bool prepare();
    // Prepares into fresh pages and sends all of them to the report's printer.
    // Throws ReportError when the printer fails; false when the user gave up
    // (no PDF file name) or the run was cancelled.
    bool print();
    // Ends a run before its next record; no effect on a finished one.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    bool isRunning() const { return running_; }
    // The next band starts a new page (no blank page when the page is still empty).
    void newPage() { newPageRequested_ = true; }

    // The printer object: the pages of the last run (made by the first run).
    std::shared_ptr<ReportPages> pages() const { return pages_; }
    // Frees the printer object; the next run starts on a fresh one.
    void releasePages() { pages_.reset(); }
    int pageCount() const { return pages_ ? pages_->availablePages() : 0; }
    // Number of the page being produced (1-based within this run).
    int pageNumber() const { return pageNumber_; }
    // The vertical print position on the current page, design pixels from the paper's top.
    qreal currentY() const { return y_; }

    // Progress of the run, 0 to 100, as the handlers set it.
    void setProgress(int percent);
    int progress() const { return pages_ ? pages_->progress() : 0; }
    bool showProgress() const { return showProgress_; }
    void setShowProgress(bool on) { showProgress_ = on; }

    // Called between records and after each page; by default lets pending
    // window messages run (at most every 20 ms) but the user's input, save
    // what goes to `idleWindow`, the window that shows the run and stops it
    // (the preview, while it makes its pages).
    std::function<void()> idle;
    QWidget *idleWindow = nullptr;

private:
    friend class RecordContext;
    void forEachBand(const std::function<void(ReportBand *)> &f) const;
    int runLevel(ReportDataLevel &level, ReportSubDetail *sub);
    void placeBand(ReportBand *band, bool frame = false);
    void placeChain(ReportBand *band, bool frame);
    void ensurePage();
    void startPage();
    void finishPage(bool last = false);
    void printGroupFooters(ReportDataLevel &level, size_t from);
    void printGroupHeaders(ReportDataLevel &level, size_t from);
    qreal chainHeight(ReportBand *band);
    qreal bottomLimit() const;
    void runIdle();
    QPageLayout pageLayout() const;

    QString title_;
    QPageSize paper_{QPageSize::A4};
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_{38, 38, 38, 38};
    int printerIndex_ = -1;
    bool printIfEmpty_ = true;
    bool showProgress_ = true;
    bool firstPageHeader_ = true;
    bool lastPageFooter_ = true;

    std::vector<std::unique_ptr<ReportBand>> fixed_;      // title, headers, footers, detail, summary
    std::vector<std::unique_ptr<ReportSubDetail>> subs_;

    std::shared_ptr<ReportPages> pages_;
    std::unique_ptr<RecordContext> context_;
    ReportPage *page_ = nullptr;
    bool running_ = false;
    bool cancelled_ = false;
    bool newPageRequested_ = false;
    bool pageHasBody_ = false;
    bool titleDone_ = false;
    bool inFooter_ = false;
    int pageNumber_ = 0;
    qreal y_ = 0;
    qreal footerReserve_ = 0;
    std::vector<std::vector<QVariant>> groupKeys_;
    QElapsedTimer idleTimer_;
};

// What elements record into: the page being produced and the text measurer.
class RecordContext {
public:
    explicit RecordContext(Report &report) : report_(report) {}
    Report &report() { return report_; }
    const Report &report() const { return report_; }
    int pageNumber() const { return report_.pageNumber(); }
    void addOp(ReportOp op);
    quint16 fontIndex(const QFont &font);
    int imageIndex(const QImage &image);

    // Text measured as every device draws it (96 dpi, no hinting).
    static qreal textWidth(const QFont &font, const QString &text);
    static qreal lineHeight(const QFont &font);
    static qreal ascent(const QFont &font);
    static QStringList wrap(const QFont &font, const QString &text, qreal width);
    // `text` in lines no wider than `width`, each broken at the last blank
    // that fits (never at a hyphen or a stop, as a word wrap may): a value
    // such as a name reads whole, each word on one line. Only a word wider
    // than a whole line is split where the line ends.
    static QStringList linesAtBlanks(const QFont &font, const QString &text, qreal width);
    // The font as recorded: hinting off, so that every device measures alike.
    static QFont recordFont(QFont font);

private:
    Report &report_;
    QFont lastFont_;
    quint16 lastFontIndex_ = 0;
    bool haveLastFont_ = false;
};
