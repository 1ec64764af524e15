#include "platform/report/ReportPages.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

ReportPages::ReportPages(QObject *parent) : QObject(parent) {}

void ReportPages::clear()
{
    pages_.clear();
    fonts_.clear();
    images_.clear();
    imageKeys_.clear();
    firstPage_ = lastPage_ = 0;
    progress_ = 0;
}

void ReportPages::setProgress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == progress_)
        return;
    progress_ = percent;
    emit progressChanged(percent);
}

ReportPage &ReportPages::beginPage(const QPageLayout &layout, const QSizeF &size)
{
    // Pages of a report look alike: room for as many operations as the last one.
    const size_t expected = pages_.empty() ? 64 : pages_.back().ops.size();
    pages_.emplace_back();
    ReportPage &page = pages_.back();
    page.ops.reserve(expected);
    page.layout = layout;
    page.size = size;
    return page;
}

void ReportPages::endPage()
{
    emit pageAvailable(availablePages());
}

quint16 ReportPages::fontIndex(const QFont &font)
{
    for (qsizetype i = fonts_.size() - 1; i >= 0; --i) {
        if (fonts_.at(i) == font)
            return quint16(i);
    }
    fonts_.append(font);
    return quint16(fonts_.size() - 1);
}

int ReportPages::imageIndex(const QImage &image)
{
    const qint64 key = image.cacheKey();
    const qsizetype at = imageKeys_.indexOf(key);
    if (at >= 0)
        return int(at);
    images_.append(image);
    imageKeys_.append(key);
    return int(images_.size() - 1);
}

QString ReportPages::pageText(int index) const
{
    if (index < 0 || index >= availablePages())
        return {};
    // Rows keyed by the rounded top; within a row, left to right.
    std::map<int, std::vector<std::pair<qreal, QString>>> rows;
    for (const ReportOp &op : page(index).ops) {
        if (op.kind != ReportOp::Text || op.text.isEmpty())
            continue;
        rows[qRound(op.rect.top())].emplace_back(op.rect.left(), op.text);
    }
    QStringList lines;
    for (auto &[top, fragments] : rows) {
        std::stable_sort(fragments.begin(), fragments.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList texts;
        for (const auto &fragment : fragments)
            texts.append(fragment.second.trimmed());
        lines.append(texts.join(u' '));
    }
    return lines.join(u'\n');
}

void ReportPages::paintPage(QPainter &painter, int index, qreal scale) const
{
    if (index < 0 || index >= availablePages())
        return;
    const ReportPage &pg = page(index);
    QPaintDevice *device = painter.device();
    const qreal dpiX = device ? device->logicalDpiX() : 96.0;
    const qreal dpiY = device ? device->logicalDpiY() : 96.0;
    // Fonts keep their physical size: the device turns points into its own
    // pixels, the painter's scale must not enlarge them a second time.
    const qreal fontFactor = 96.0 / dpiY;

    painter.save();
    painter.scale(scale * dpiX / 96.0, scale * dpiY / 96.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    int currentFont = -1;
    for (const ReportOp &op : pg.ops) {
        switch (op.kind) {
        case ReportOp::Text: {
            if (op.font != currentFont) {
                QFont font = fonts_.at(op.font);
                font.setPointSizeF(font.pointSizeF() * fontFactor);
                painter.setFont(font);
                currentFont = op.font;
            }
            painter.setPen(QColor::fromRgba(op.color));
            // Placed where it was measured: every device starts it at the same point.
            painter.drawText(QPointF(op.rect.left(), op.rect.top() + op.baseline), op.text);
            break;
        }
        case ReportOp::Line: {
            if (op.penWidthTenths == 0)
                break;
            painter.setPen(QPen(QColor::fromRgba(op.color), op.penWidthTenths / 10.0, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        }
        case ReportOp::Rect: {
            if (op.penWidthTenths == 0)
                painter.setPen(Qt::NoPen);
            else
                painter.setPen(QPen(QColor::fromRgba(op.color), op.penWidthTenths / 10.0, Qt::SolidLine, Qt::SquareCap,
                                    Qt::MiterJoin));
            if (qAlpha(op.fill) == 0)
                painter.setBrush(Qt::NoBrush);
            else
                painter.setBrush(QColor::fromRgba(op.fill));
            painter.drawRect(op.rect);
            break;
        }
        case ReportOp::Image:
            if (op.alignment >= 0 && op.alignment < images_.size())
                painter.drawImage(op.rect, images_.at(op.alignment));
            break;
        }
    }
    painter.restore();
}

namespace {

// The PDF engine compresses every page through buffers of a few hundred
// kilobytes that it allocates and frees per page; with glibc's default
// thresholds each of them is mapped, zeroed and given back to the system again,
// which triples the time of a long report. Keeping such blocks on the heap
// (and not trimming it at every free) removes that cost for the whole program.
void keepLargeBlocksOnTheHeap()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

} // namespace

bool ReportPages::writePdf(const QString &fileName, int from, int to, const QString &title, QString *error) const
{
    std::vector<ReportPageRef> list;
    for (int p = std::max(from, 1); p <= std::min(to, availablePages()); ++p)
        list.push_back({this, p - 1});
    return writePdf(list, fileName, title, error);
}

bool ReportPages::writePdf(const std::vector<ReportPageRef> &pages, const QString &fileName, const QString &title,
                           QString *error)
{
    keepLargeBlocksOnTheHeap();
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString cannotWrite = QStringLiteral("Não foi possível gravar o arquivo ") + fileName + QStringLiteral(".");
    if (pages.empty())
        return fail(QStringLiteral("Não há páginas para imprimir."));

    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zorv 2014"));
    writer.setPageLayout(pages.front().pages->page(pages.front().index).layout);
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(cannotWrite);
    bool first = true;
    for (const ReportPageRef &ref : pages) {
        if (!first) {
            writer.setPageLayout(ref.pages->page(ref.index).layout);
            if (!writer.newPage()) {
                painter.end();
                return fail(cannotWrite);
            }
        }
        first = false;
        // The recorded page includes its margins: draw from the paper's corner.
        painter.save();
        const QRectF paint = writer.pageLayout().paintRectPixels(writer.resolution());
        painter.translate(-paint.left(), -paint.top());
        ref.pages->paintPage(painter, ref.index, 1.0);
        painter.restore();
    }
    if (!painter.end())
        return fail(cannotWrite);
    if (!QFileInfo(fileName).exists() || QFileInfo(fileName).size() == 0)
        return fail(cannotWrite);
    return true;
}
