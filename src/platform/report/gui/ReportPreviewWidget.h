#pragma once
// The preview control: shows one recorded page of a report's pages at a zoom
// (whole page, page width, or a percentage), and follows the pages while the
// report is still producing them.
#include <QAbstractScrollArea>
#include <memory>

class ReportPages;

class ReportPreviewWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { ZoomPercent, ZoomWholePage, ZoomPageWidth };

    explicit ReportPreviewWidget(QWidget *parent = nullptr);
    ~ReportPreviewWidget() override;

    // The bound pages (the report's printer object); nullptr unbinds.
    void setPages(std::shared_ptr<ReportPages> pages);
    std::shared_ptr<ReportPages> pages() const { return pages_; }
    int availablePages() const;

    // The page shown, 1-based; kept between 1 and the available pages (1 when none).
    int pageNumber() const { return pageNumber_; }
    void setPageNumber(int page);

    ZoomMode zoomMode() const { return mode_; }
    int zoom() const { return zoom_; } // percent of the natural size, as shown now
    void setZoom(int percent);
    void zoomToFit();
    void zoomToWidth();

    // The page shown scrolled down (negative: up) by `pixels`; false when it
    // stood at that edge already and nothing moved.
    bool scrollPage(int pixels);
    void scrollToTop();
    void scrollToBottom();
    int lineStep() const;
    int screenStep() const;

signals:
    // A page of the bound pages became available; `available` pages exist now.
    void pageAvailable(int available);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSizeShown() const; // design pixels of the page shown (A4 when none)
    qreal scale() const;
    void updateScrollBars();

    std::shared_ptr<ReportPages> pages_;
    QMetaObject::Connection connection_;
    int pageNumber_ = 1;
    ZoomMode mode_ = ZoomPageWidth;
    int zoom_ = 100;
};
