/*
 * Lays out a banded report and records it as drawing operations on pages, which are then handed to
 * the printer. prepare() resets the run and calls runLevel(), which pulls records, compares group
 * keys and sends bands to placeBand(); that measures a band, breaks the page when it doesn't fit
 * and lets each visible element record itself. Elements write through a RecordContext, which
 * appends to the page in page_, so a page must be open before anything records. The position y_,
 * footerReserve_ and pageHasBody_ are shared by the page and band steps and decide where a break
 * falls. Text is measured on one fixed 96 dpi device, whatever printer is used later.
 */
#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/os/Clock.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPrint.h"
#include "platform/ui/TrabalhoProprio.h"

namespace {

// The device every text is measured on: 96 dpi, as the design units.
QPaintDevice *measureDevice()
{
    // One image serves the whole process; only its resolution matters, its pixels are never drawn
    // on. 3780 dots per metre times 0.0254 gives the 96.012 dpi.
    static QImage *device = [] {
        auto *image = new QImage(8, 8, QImage::Format_ARGB32);
        image->setDotsPerMeterX(3780); // 96.012 dpi
        image->setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

QRgb rgba(const QColor &color)
{
    // An invalid QColor still returns opaque black from rgba(), so an unset pen or brush is turned
    // into 0, fully transparent, here.
    return color.isValid() ? color.rgba() : 0;
}

} // namespace

// --- RecordContext -------------------------------------------------------------

QFont RecordContext::recordFont(QFont font)
{
    // Measuring, wrapping and the font stored with the pages all pass through here. If one of them
    // skipped it, recorded text would no longer match the widths it was laid out with.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

namespace {

// Metrics of the last font measured: most labels of a band share their font.
const QFontMetricsF &metrics(const QFont &font)
{
    // A cache of one entry, compared with the font as the caller gave it, before recordFont()
    // changes it. The reference returned is good only until a call with another font, so read the
    // value at once. The statics have no lock, so measuring belongs on one thread.
    static QFont last;
    static std::unique_ptr<QFontMetricsF> cached;
    if (!cached || !(last == font)) {
        last = font;
        cached = std::make_unique<QFontMetricsF>(RecordContext::recordFont(font), measureDevice());
    }
    return *cached;
}

} // namespace

qreal RecordContext::textWidth(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text);
}

qreal RecordContext::ascent(const QFont &font)
{
    return metrics(font).ascent();
}

qreal RecordContext::lineHeight(const QFont &font)
{
    return metrics(font).height();
}

// Gives at least one line per paragraph. Empty paragraphs stay as blank lines, and a width of zero
// or less turns wrapping off.
QStringList RecordContext::wrap(const QFont &font, const QString &text, qreal width)
{
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &paragraph : paragraphs) {
        // A row of columns keeps its columns on one line.
        if (paragraph.isEmpty() || width <= 0 || paragraph.contains(u'\t')) {
            out.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, recordFont(font), measureDevice());
        QTextOption option;
        // Breaks between words where possible, but inside a word that is wider than the line by
        // itself.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width must be set before textStart() and textLength() are read, since setting it
            // is what decides how much text the line takes.
            line.setLineWidth(width);
            QString fragment = paragraph.mid(line.textStart(), line.textLength());
            // Blanks left at the break would count in textWidth() and shift right-aligned or
            // centred lines.
            while (fragment.endsWith(u' '))
                fragment.chop(1);
            out.append(fragment);
        }
        layout.endLayout();
    }
    return out;
}

// Breaks only at blanks, unless a word is wider than the line. Text made of blanks alone gives an
// empty list, which layoutLines() turns back into one empty line.
QStringList RecordContext::linesAtBlanks(const QFont &font, const QString &text, qreal width)
{
    QStringList lines;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        if (textWidth(font, rest) <= width) {
            lines << rest;
            break;
        }
        // At least one character is taken per line even when none fits, so the rest gets shorter
        // on each pass and the loop ends for a zero width too.
        qsizetype fits = 1;
        while (fits < rest.size() && textWidth(font, rest.left(fits + 1)) <= width)
            ++fits;
        // The search starts at index `fits`, the first character that doesn't fit, so a blank
        // right after the fitting text counts. For "AB CD EF" with five characters fitting, index
        // 5 is a blank: the line is "AB CD" and "EF" remains.
        qsizetype cut = rest.lastIndexOf(u' ', fits);
        if (cut <= 0)
            cut = fits;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

void RecordContext::addOp(ReportOp op)
{
    // Needs an open page: page_ is dereferenced unchecked. Operations keep the order in which they
    // are added.
    report_.page_->ops.push_back(std::move(op));
}

quint16 RecordContext::fontIndex(const QFont &font)
{
    // Saves a lookup in the pages while consecutive labels share a font. The index belongs to the
    // current pages_, which is why prepare() builds a new context after clearing them.
    if (haveLastFont_ && lastFont_ == font)
        return lastFontIndex_;
    lastFont_ = font;
    lastFontIndex_ = report_.pages_->fontIndex(recordFont(font));
    haveLastFont_ = true;
    return lastFontIndex_;
}

int RecordContext::imageIndex(const QImage &image)
{
    return report_.pages_->imageIndex(image);
}

// --- Elements --------------------------------------------------------------------

ReportLabel::ReportLabel(const QString &name, const QString &text)
    : ReportElement(name), text_(text), font_(QStringLiteral("Arial"), 10)
{
}

// For the data kinds text_ acts as a prefix: "Pag. " on the third page prints "Pag. 3". The value
// is read at each call, so it follows the page that is open then.
QString ReportLabel::printText(const RecordContext &context) const
{
    switch (data_) {
    case NoData:
        return text_;
    case PageNumber:
        return text_ + QString::number(context.pageNumber());
    case Date:
        return text_ + Clock::instance().today().toString(QStringLiteral("dd/MM/yyyy"));
    case Time:
        return text_ + Clock::instance().now().time().toString(QStringLiteral("hh:mm"));
    case DateTime:
        return text_ + Clock::instance().now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }
    return text_;
}

// Runs for measuring as well as recording: a stretching label in a body band comes here twice
// through layout() and once more through record(). An onPrint handler must therefore give the same
// text each time and not count or add up on its calls, or the measured height won't match the
// printed lines.
QStringList ReportLabel::layoutLines(RecordContext &context)
{
    QString text = printText(context);
    if (onPrint)
        onPrint(*this, text);
    const QStringList paragraphs = text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    // Growing takes precedence over word wrap when both are set. An auto-sized label does neither,
    // as its width follows its text.
    if (grows_ && !autoSize_) {
        QStringList lines;
        for (const QString &paragraph : paragraphs) {
            const QStringList broken = paragraph.contains(u'\t')
                                           ? QStringList{paragraph}
                                           : RecordContext::linesAtBlanks(font_, paragraph, geometry().width());
            // A paragraph with nothing in it keeps its line, so blank lines still add to the
            // height.
            lines += broken.isEmpty() ? QStringList{QString()} : broken;
        }
        return lines;
    }
    if (wordWrap_ && !autoSize_)
        return RecordContext::wrap(font_, text, geometry().width());
    return paragraphs;
}

// Returns the first stop past x, so tabStops_ must be in ascending order. With stops 50 and 120, x
// = 60 gives 120. Past the last stop, columns go on at multiples of kTabDistance counted from it:
// x = 130 gives 120 plus the first multiple above 10.01.
qreal ReportLabel::nextTabStop(qreal x) const
{
    // A column starts right of the text before it, never on it.
    const qreal apos = x + 0.01;
    for (qreal stop : tabStops_)
        if (stop > apos)
            return stop;
    const qreal from = tabStops_.isEmpty() ? 0 : std::max<qreal>(tabStops_.back(), 0);
    return from + (std::floor((apos - from) / kTabDistance) + 1) * kTabDistance;
}

// Never less than the designed height, so a label can push its neighbours down but not pull them
// up.
qreal ReportLabel::layoutHeight(RecordContext &context)
{
    if (!autoStretch_ && !grows_)
        return geometry().height();
    const qreal needed = layoutLines(context).size() * RecordContext::lineHeight(font_);
    return std::max(geometry().height(), needed);
}

namespace {

// `line` cut to `width` at a word's end, an ellipsis after it (by characters
// when not even its first word fits).
QString CortaNaPalavra(const QFont &font, const QString &line, qreal width)
{
    if (RecordContext::textWidth(font, line) <= width)
        return line;
    const QString reticencias = QStringLiteral("\u2026");
    QString parte = line;
    // Drops one word per pass, trying the rest with a blank and an ellipsis. "Rua das Flores"
    // tries "Rua das …", then "Rua …"; after that the first word is cut by characters, "Rua…",
    // "Ru…", with no blank. In the narrowest box the ellipsis alone remains.
    for (qsizetype espaco = parte.lastIndexOf(u' '); espaco > 0; espaco = parte.lastIndexOf(u' ')) {
        parte = parte.left(espaco).trimmed();
        if (RecordContext::textWidth(font, parte + u' ' + reticencias) <= width)
            return parte + u' ' + reticencias;
    }
    while (!parte.isEmpty() && RecordContext::textWidth(font, parte + reticencias) > width)
        parte.chop(1);
    return parte + reticencias;
}

} // namespace

// The order matters: lines are broken and elided at the designed font, then the font may shrink,
// then an auto-sized box takes its width from the final font, and only then are background and
// text recorded.
void ReportLabel::record(RecordContext &context, const QPointF &origin, qreal)
{
    QStringList lines = layoutLines(context);
    if (elide_ && !autoSize_)
        for (QString &line : lines)
            if (!line.contains(u'\t'))
                line = CortaNaPalavra(font_, line, geometry().width());
    const qreal lh = RecordContext::lineHeight(font_);
    QRectF box = geometry().translated(origin);
    // A text wider than its box, when the label may shrink it, is printed
    // in the size that fits with a blank to spare (the next column's text
    // may end where this box begins), on the same baseline.
    QFont fonte = font_;
    const qreal room = box.width() - RecordContext::textWidth(font_, QStringLiteral(" "));
    if (shrinkToFit_ && !autoSize_ && room > 0) {
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, RecordContext::textWidth(font_, line));
        // Starts from the size the width ratio suggests, rounded down to a tenth: 10 pt with 100
        // of text in 80 of room starts at 8.0. It then measures and steps down by 0.1 until the
        // widest line fits or 1 pt is reached. Text that already fits never enters the loop, nor
        // does a font sized in pixels, whose pointSizeF() is -1. The lines aren't broken again at
        // the smaller size.
        for (qreal size = std::floor(font_.pointSizeF() * room / std::max(widest, qreal(1)) * 10) / 10;
             widest > room && size >= 1; size -= 0.1) {
            fonte.setPointSizeF(size);
            widest = 0;
            for (const QString &line : lines)
                widest = std::max(widest, RecordContext::textWidth(fonte, line));
        }
    }
    if (autoSize_) {
        qreal width = 0;
        for (const QString &line : lines)
            width = std::max(width, RecordContext::textWidth(fonte, line));
        // The edge the text is aligned to stays where it was designed: the right edge, the centre
        // or, otherwise, the left edge.
        if (alignment_ & Qt::AlignRight)
            box.setLeft(box.right() - width);
        else if (alignment_ & Qt::AlignHCenter)
            box = QRectF(box.center().x() - width / 2, box.top(), width, box.height());
        else
            box.setWidth(width);
    }
    const bool stretches = autoStretch_ || grows_;
    const qreal height = stretches ? std::max(box.height(), lines.size() * lh) : box.height();
    if (background_.isValid() && background_.alpha() > 0) {
        ReportOp fill;
        fill.kind = ReportOp::Rect;
        fill.penWidthTenths = 0;
        fill.rect = QRectF(box.left(), box.top(), box.width(), height);
        fill.fill = background_.rgba();
        context.addOp(std::move(fill));
    }
    const quint16 font = context.fontIndex(fonte);
    const int horizontal = (alignment_ & Qt::AlignHorizontal_Mask).toInt();
    // Taken from font_ and not from the shrunk font, as is lh, so shrunk text lines up with its
    // neighbours on the row.
    const float ascent = float(RecordContext::ascent(font_));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line is recorded even if the box is lower than it. With lines of 15 in a fixed
        // box of 31, the second ends at 30 and stays, while the third would end at 45 and is
        // dropped.
        const qreal top = box.top() + i * lh;
        // Lines below a fixed box are cut, as the box clips them.
        if (i > 0 && !stretches && top + lh > box.top() + height + 0.5)
            break;
        if (lines.at(i).isEmpty())
            continue;
        const quint16 opFont = font;
        const auto addText = [&](qreal left, qreal width, const QString &text) {
            ReportOp op;
            op.kind = ReportOp::Text;
            op.font = opFont;
            op.alignment = horizontal | Qt::AlignTop;
            op.baseline = ascent;
            op.rect = QRectF(left, top, width, lh);
            op.color = color_.rgba();
            op.text = text;
            context.addOp(std::move(op));
        };
        if (lines.at(i).contains(u'\t')) {
            // Each column at its stop, from the box's left edge.
            qreal x = 0;
            const QStringList columns = lines.at(i).split(u'\t');
            for (qsizetype c = 0; c < columns.size(); ++c) {
                // The first column starts at the box itself, not at a stop. Text beginning with a
                // tab has an empty first column, so its first words land on the first stop. Each
                // rectangle is as wide as its text, so the label's alignment doesn't move columns.
                if (c > 0)
                    x = nextTabStop(x);
                const qreal width = RecordContext::textWidth(fonte, columns.at(c));
                if (!columns.at(c).isEmpty())
                    addText(box.left() + x, width, columns.at(c));
                x += width;
            }
            continue;
        }
        // Left-aligned text starts at the box; only the others need its width.
        qreal left = box.left();
        qreal width = box.width();
        if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
            // The rectangle is narrowed to the text and placed by hand: 40 of text centred in a
            // box of 100 starts 30 from its left.
            width = RecordContext::textWidth(fonte, lines.at(i));
            left = (horizontal & Qt::AlignRight) ? box.right() - width : box.left() + (box.width() - width) / 2;
        }
        addText(left, width, lines.at(i));
    }
}

ReportMemo::ReportMemo(const QString &name) : ReportLabel(name)
{
    // Long paragraphs break through wrap(), and the box then stretches to hold the lines, which
    // makes the band taller in layout().
    setWordWrap(true);
    setAutoStretch(true);
}

ReportSysData::ReportSysData(const QString &name, Data data, const QString &prefix) : ReportLabel(name, prefix)
{
    // The prefix is stored as the label's text, which printText() puts before the value. The box
    // sizes itself because the value is known only when it prints.
    setData(data);
    setAutoSize(true);
}

ReportShape::ReportShape(const QString &name, Shape shape) : ReportElement(name), shape_(shape) {}

void ReportShape::record(RecordContext &context, const QPointF &origin, qreal)
{
    const QRectF box = geometry().translated(origin);
    // Pen widths are stored as tenths in one byte: 1.5 becomes 15, and anything from 25.5 up
    // becomes 255.
    const quint8 width = quint8(std::clamp(qRound(penWidth_ * 10), 0, 255));
    auto line = [&](QPointF from, QPointF to) {
        ReportOp op;
        op.kind = ReportOp::Line;
        op.penWidthTenths = width;
        op.color = rgba(pen_);
        // For a line the rectangle is just a pair of points, from its top left to its bottom
        // right, so a width or height of zero is normal.
        op.rect = QRectF(from, to);
        context.addOp(std::move(op));
    };
    switch (shape_) {
    case Rectangle: {
        ReportOp op;
        op.kind = ReportOp::Rect;
        op.penWidthTenths = width;
        op.color = rgba(pen_);
        op.fill = rgba(brush_);
        op.rect = box;
        context.addOp(std::move(op));
        break;
    }
    case HorizontalLine:
        line({box.left(), box.center().y()}, {box.right(), box.center().y()});
        break;
    case VerticalLine:
        line({box.center().x(), box.top()}, {box.center().x(), box.bottom()});
        break;
    case TopAndBottom:
        line(box.topLeft(), box.topRight());
        line(box.bottomLeft(), box.bottomRight());
        break;
    case LeftAndRight:
        line(box.topLeft(), box.bottomLeft());
        line(box.topRight(), box.bottomRight());
        break;
    }
}

ReportImage::ReportImage(const QString &name) : ReportElement(name) {}

void ReportImage::record(RecordContext &context, const QPointF &origin, qreal)
{
    // Returning early also keeps an empty picture from being stored among the pages' images.
    if (image_.isNull())
        return;
    const QRectF box = geometry().translated(origin);
    QRectF target = box;
    if (!stretch_) {
        QSizeF size = QSizeF(image_.size());
        // Pictures are only ever scaled down, one pixel counting as one design unit otherwise. 200
        // by 100 in a box of 100 by 100 becomes 100 by 50, while 50 by 50 keeps its size.
        if (size.width() > box.width() || size.height() > box.height())
            size.scale(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.topLeft(), size);
        if (center_)
            target.moveCenter(box.center());
    }
    ReportOp op;
    op.kind = ReportOp::Image;
    op.rect = target;
    // An image operation uses the alignment field for the picture's index in the pages, not for
    // alignment flags.
    op.alignment = context.imageIndex(image_);
    context.addOp(std::move(op));
}

// --- Bands -----------------------------------------------------------------------------

ReportBand::ReportBand(Report *report, BandType type, const QString &name) : report_(report), type_(type), name_(name) {}

ReportBand::~ReportBand() = default;

// The child is made on the first call and owned by this band. The name counts only then; later
// calls return the same child whatever name they pass.
ReportBand *ReportBand::childBand(const QString &name)
{
    if (!child_)
        child_ = std::make_unique<ReportBand>(report_, BandType::Child, name.isEmpty() ? name_ + QStringLiteral("Child") : name);
    return child_.get();
}

ReportLabel *ReportBand::addLabel(const QString &name, const QString &text, qreal left, qreal top, qreal width,
                                  qreal height)
{
    auto *label = add<ReportLabel>(name, text);
    // A width of zero or less asks for a label as wide as its text. A missing height comes from
    // the font the label has now, so a font set afterwards doesn't change it.
    if (width <= 0)
        label->setAutoSize(true);
    if (height <= 0)
        height = RecordContext::lineHeight(label->font());
    label->setGeometry(left, top, std::max<qreal>(width, 0), height);
    return label;
}

// With duplicate names the first element added wins; null when there is none.
ReportElement *ReportBand::element(const QString &name) const
{
    for (const auto &element : elements_) {
        if (element->name() == name)
            return element.get();
    }
    return nullptr;
}

// Works out where each element goes for the current texts without touching the designed geometry.
// Take a band 40 high with a label at 0, 15 high, that grows by 30: a label at 20 moves to 50 and
// the band becomes 70. If that second label, also 15 high, grows by 15, what lies below it moves
// by 45 and the band becomes 85.
ReportBand::Layout ReportBand::layout(RecordContext &context)
{
    Layout out;
    out.boxes.reserve(elements_.size());
    // The labels that grow this time, with their boxes as designed.
    struct Growth {
        QRectF box;
        qreal by;
        qreal pushed = 0; // how far the label itself moved down
    };
    std::vector<Growth> growths;
    for (const auto &element : elements_) {
        // Hidden elements get a box too, so that boxes and elements_ share their indexes;
        // placeBand() relies on it.
        out.boxes.push_back(element->geometry());
        if (!element->isVisible())
            continue;
        out.boxes.back().setHeight(element->layoutHeight(context));
        const qreal by = out.boxes.back().height() - element->geometry().height();
        if (by > 0.01)
            growths.push_back({element->geometry(), by});
    }
    // An element stands below a label when it starts past the label's middle
    // (rows of a design may overlap their neighbours by a fraction).
    const auto middle = [](const Growth &g) { return g.box.top() + g.box.height() / 2; };
    std::sort(growths.begin(), growths.end(),
              [&](const Growth &a, const Growth &b) { return middle(a) < middle(b); });
    // How far a point at `y` of the design moves down.
    const auto offset = [&](qreal y) {
        qreal by = 0;
        // The largest push counts, not the sum: two labels side by side growing by 15 and 30 move
        // what is below them by 30.
        for (const Growth &g : growths)
            if (middle(g) < y)
                by = std::max(by, g.pushed + g.by);
        return by;
    };
    // Goes from top to bottom, hence the sort. A label is pushed only by labels whose middle lies
    // above its top, and those come earlier in the order, so their own `pushed` is already set.
    for (Growth &g : growths)
        g.pushed = offset(g.box.top());

    out.height = height_ + offset(height_);
    for (size_t i = 0; i < elements_.size(); ++i) {
        ReportElement *element = elements_[i].get();
        if (!element->isVisible())
            continue;
        QRectF &box = out.boxes[i];
        // Read before the box moves, as both offsets are meant for designed positions.
        const qreal bottom = box.bottom() + offset(box.bottom());
        box.moveTop(box.top() + offset(box.top()));
        // A shape's top and bottom move separately. A frame from 0 to 40 around a label that grows
        // by 30 then ends at 70, and a rule lying wholly below the label just moves down.
        if (dynamic_cast<ReportShape *>(element))
            box.setBottom(bottom);
        out.height = std::max(out.height, box.bottom());
    }
    return out;
}

ReportGroup::ReportGroup(Report *report, const QString &name)
    : report_(report), header_(std::make_unique<ReportBand>(report, BandType::GroupHeader, name))
{
}

ReportBand *ReportGroup::footer()
{
    // Made on first use. The printing code asks footerIfAny() instead, so that a group whose
    // footer was never requested prints none.
    if (!footer_)
        footer_ = std::make_unique<ReportBand>(report_, BandType::GroupFooter, header_->name() + QStringLiteral("Footer"));
    return footer_.get();
}

ReportSubDetail::ReportSubDetail(Report *report, const QString &name) : ReportBand(report, BandType::SubDetail, name) {}

ReportSubDetail::~ReportSubDetail() = default;

ReportBand *ReportSubDetail::header()
{
    // Made on first use. runLevel() prints it once per run of the sub-detail, ahead of the first
    // record and of the group headers.
    if (!header_)
        header_ = std::make_unique<ReportBand>(report(), BandType::GroupHeader, name() + QStringLiteral("Header"));
    return header_.get();
}

ReportBand *ReportSubDetail::footer()
{
    if (!footer_)
        footer_ = std::make_unique<ReportBand>(report(), BandType::GroupFooter, name() + QStringLiteral("Footer"));
    return footer_.get();
}

// --- Report ---------------------------------------------------------------------------

namespace {

// Every band of a chain (a band and its children).
template <class F> void forChain(ReportBand *band, F &&f)
{
    // A null band gives no calls, so the results of the ...IfAny() getters can be passed in
    // directly.
    for (ReportBand *b = band; b; b = b->child())
        f(b);
}

} // namespace

Report::Report() = default;
Report::~Report() = default;

void Report::setPaperCode(int code)
{
    // A code not listed, such as 0 or 9, gives A4.
    switch (code) {
    case 1: paper_ = QPageSize(QPageSize::Letter); break;
    case 3: paper_ = QPageSize(QPageSize::Tabloid); break;
    case 4: paper_ = QPageSize(QPageSize::Ledger); break;
    case 5: paper_ = QPageSize(QPageSize::Legal); break;
    case 7: paper_ = QPageSize(QPageSize::Executive); break;
    case 8: paper_ = QPageSize(QPageSize::A3); break;
    case 11: paper_ = QPageSize(QPageSize::A5); break;
    case 12: paper_ = QPageSize(QPageSize::B4); break;
    case 13: paper_ = QPageSize(QPageSize::B5); break;
    case 14: paper_ = QPageSize(QPageSize::Folio); break;
    default: paper_ = QPageSize(QPageSize::A4); break;
    }
}

QSizeF Report::pageSize() const
{
    // Converts to design units of 1/96 inch: A4 at 8.27 by 11.69 inches is about 794 by 1122,
    // swapped for landscape.
    const QSizeF inches = paper_.size(QPageSize::Inch) * 96.0;
    return orientation_ == QPageLayout::Landscape ? inches.transposed() : inches;
}

qreal Report::usableWidth() const
{
    return pageSize().width() - margins_.left() - margins_.right();
}

QPageLayout Report::pageLayout() const
{
    // The margins are zero because placeBand() already adds margins_ to the recorded positions;
    // set here too, they would count twice.
    return QPageLayout(paper_, orientation_, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

ReportBand *Report::bandIfAny(BandType type) const
{
    for (const auto &band : fixed_) {
        if (band->type() == type)
            return band.get();
    }
    return nullptr;
}

ReportBand *Report::band(BandType type)
{
    if (ReportBand *existing = bandIfAny(type))
        return existing;
    // Indexed by the value of BandType, so the order must follow the enum, and a new type needs
    // its name at the same place.
    static const char *names[] = {"Title", "PageHeader", "ColumnHeader", "Detail", "SubDetail",
                                  "GroupHeader", "GroupFooter", "Child", "Summary", "PageFooter"};
    fixed_.push_back(std::make_unique<ReportBand>(this, type, QString::fromLatin1(names[int(type)])));
    return fixed_.back().get();
}

ReportSubDetail *Report::addSubDetail(const QString &name, ReportSubDetail *master)
{
    // subs_ owns each sub-detail, however deep it is nested, while subDetails_ only holds pointers
    // that form the tree. Without a master it hangs from the report itself. The order of adding is
    // the order of printing within a level.
    subs_.push_back(std::make_unique<ReportSubDetail>(this, name));
    ReportSubDetail *sub = subs_.back().get();
    (master ? static_cast<ReportDataLevel *>(master) : this)->subDetails_.push_back(sub);
    return sub;
}

ReportGroup *Report::addGroup(const QString &name, ReportSubDetail *master)
{
    ReportDataLevel *level = master ? static_cast<ReportDataLevel *>(master) : this;
    // The order of adding is the nesting: the first group is the outermost, and a change of its
    // key also closes the ones after it.
    level->groups_.push_back(std::make_unique<ReportGroup>(this, name));
    return level->groups_.back().get();
}

void Report::forEachBand(const std::function<void(ReportBand *)> &f) const
{
    auto groupsOf = [&](const std::vector<std::unique_ptr<ReportGroup>> &groups) {
        for (const auto &group : groups) {
            forChain(group->header(), f);
            forChain(group->footerIfAny(), f);
        }
    };
    // Fixed bands come first, then the report's groups, then the sub-details in order of creation.
    // With duplicate names this order decides which band or element the find functions return.
    for (const auto &band : fixed_)
        forChain(band.get(), f);
    groupsOf(groups_);
    for (const auto &sub : subs_) {
        forChain(sub.get(), f);
        forChain(sub->headerIfAny(), f);
        forChain(sub->footerIfAny(), f);
        groupsOf(sub->groups_);
    }
}

ReportBand *Report::findBand(const QString &name) const
{
    ReportBand *found = nullptr;
    forEachBand([&](ReportBand *band) {
        if (!found && band->name() == name)
            found = band;
    });
    return found;
}

ReportElement *Report::findElement(const QString &name) const
{
    ReportElement *found = nullptr;
    forEachBand([&](ReportBand *band) {
        if (!found)
            found = band->element(name);
    });
    return found;
}

void Report::setLabelFontName(const QString &family)
{
    forEachBand([&](ReportBand *band) {
        for (const auto &element : band->elements()) {
            // Memos and system data labels are matched too, as they derive from ReportLabel.
            if (auto *label = dynamic_cast<ReportLabel *>(element.get()))
                label->setFontName(family);
        }
    });
}

void Report::setProgress(int percent)
{
    // Before the first prepare() there are no pages, and the value is dropped.
    if (pages_)
        pages_->setProgress(percent);
}

// Called for each record pulled and each page finished. A handler in `idle` gets all of those
// calls; without one, Processa() runs at most once per 20 ms, counted from the end of its last
// run.
void Report::runIdle()
{
    if (idle) {
        idle();
        return;
    }
    if (!idleTimer_.isValid() || idleTimer_.elapsed() >= 20) {
        if (idleWindow)
            TrabalhoProprio::Processa(idleWindow);
        else
            TrabalhoProprio::Processa();
        idleTimer_.start();
    }
}

// Doesn't ask beforePrint, so a footer band that later declines to print has its space kept free
// all the same.
qreal Report::chainHeight(ReportBand *band)
{
    // As the bands print: a page footer whose label grows keeps its whole
    // height free on the page.
    qreal height = 0;
    forChain(band, [&](ReportBand *b) {
        if (b->isEnabled())
            height += b->layoutHeight(*context_);
    });
    return height;
}

qreal Report::bottomLimit() const
{
    // With a page of 1122, a bottom margin of 38 and a footer of 40, body bands must end by 1044.
    return pageSize().height() - margins_.bottom() - footerReserve_;
}

void Report::startPage()
{
    // Counted before anything is placed, so that page number labels in the header and the footer's
    // measuring see the new number.
    ++pageNumber_;
    page_ = &pages_->beginPage(pageLayout(), pageSize());
    y_ = margins_.top();
    pageHasBody_ = false;
    ReportBand *footer = bandIfAny(BandType::PageFooter);
    // Reserved before the first band is placed, since bottomLimit() depends on it.
    footerReserve_ = footer ? chainHeight(footer) : 0;
    // Header, title and column bands go in as frame bands, which never break the page; otherwise
    // placing them could start another page from inside this one.
    if (ReportBand *header = bandIfAny(BandType::PageHeader); header && (pageNumber_ > 1 || firstPageHeader_))
        placeChain(header, true);
    if (!titleDone_) {
        titleDone_ = true;
        if (ReportBand *title = bandIfAny(BandType::Title)) {
            // A title that took up height counts as body, so a first record that doesn't fit below
            // it moves to the next page. Headers alone don't count, as the next page would have
            // them again.
            const qreal before = y_;
            placeChain(title, true);
            if (y_ > before)
                pageHasBody_ = true;
        }
    }
    if (ReportBand *columns = bandIfAny(BandType::ColumnHeader))
        placeChain(columns, true);
}

void Report::ensurePage()
{
    if (!page_)
        startPage();
}

void Report::finishPage(bool last)
{
    if (!page_)
        return;
    if (ReportBand *footer = bandIfAny(BandType::PageFooter); footer && (!last || lastPageFooter_)) {
        // The footer starts at the top of its reserved strip, however far down the body came.
        y_ = pageSize().height() - margins_.bottom() - footerReserve_;
        inFooter_ = true;
        try {
            placeChain(footer, true);
        } catch (...) {
            // The page is closed here before the exception goes on. With page_ null, the handler
            // in prepare() doesn't close it a second time.
            inFooter_ = false;
            page_ = nullptr;
            pages_->endPage();
            throw;
        }
        inFooter_ = false;
    }
    page_ = nullptr;
    pageHasBody_ = false;
    pages_->endPage();
    runIdle();
}

void Report::placeChain(ReportBand *band, bool frame)
{
    for (ReportBand *b = band; b; b = b->child())
        placeBand(b, frame);
}

// Frame bands are placed at y_ as it stands. Other bands may first close the page and open a new
// one. A disabled band triggers no handlers at all.
void Report::placeBand(ReportBand *band, bool frame)
{
    if (!band->isEnabled())
        return;
    bool print = true;
    // The handler can clear `print` to skip the band: it then takes no space, but afterPrint still
    // runs and is told so.
    if (band->beforePrint)
        band->beforePrint(*band, print);
    if (print) {
        ReportBand::Layout layout = band->layout(*context_);
        if (!frame) {
            // A new page is started only if this one has body, so a request on a fresh page leaves
            // no empty sheet. The request is used up by the next body band that prints, whether or
            // not it caused a break.
            if ((newPageRequested_ || band->forceNewPage()) && page_ && pageHasBody_)
                finishPage();
            newPageRequested_ = false;
            ensurePage();
            qreal needed = layout.height;
            // The linked band's height is only reserved, to keep the two on one page; it is placed
            // on its own turn.
            if (ReportBand *linked = band->linkBand(); linked && linked->isEnabled())
                needed += linked->layoutHeight(*context_);
            // At y 1000 a band of 60 passes a limit of 1044 and goes to a new page. On a page
            // without body it is placed regardless, so a band taller than the page runs past the
            // limit instead of leaving blank pages behind it.
            if (y_ + needed > bottomLimit() + 0.01 && pageHasBody_) {
                finishPage();
                ensurePage();
            }
            // The page header may have changed what the band shows.
            layout = band->layout(*context_);
        }
        const qreal height = layout.height;
        const QPointF origin(margins_.left(), y_);
        // Added ahead of the elements' operations, so that drawing in list order puts it behind
        // them.
        if (band->color().isValid() && band->color().alpha() > 0) {
            ReportOp fill;
            fill.kind = ReportOp::Rect;
            fill.penWidthTenths = 0;
            fill.rect = QRectF(origin, QSizeF(usableWidth(), height));
            fill.fill = band->color().rgba();
            context_->addOp(std::move(fill));
        }
        // Each element records in its box as the band flowed this time.
        for (size_t i = 0; i < band->elements().size(); ++i) {
            ReportElement *element = band->elements()[i].get();
            if (!element->isVisible())
                continue;
            // Puts the designed box back when the element is done, even if record() throws. Left
            // in place, the grown box would become the design for the next record, and heights
            // would never come down again.
            struct Designed {
                ReportElement *element;
                QRectF box;
                ~Designed() { element->setGeometry(box); }
            } designed{element, element->geometry()};
            element->setGeometry(layout.boxes[i]);
            element->record(*context_, origin, height);
        }
        y_ += height;
        if (!frame)
            pageHasBody_ = true;
    }
    if (band->afterPrint)
        band->afterPrint(*band, print);
}

void Report::printGroupFooters(ReportDataLevel &level, size_t from)
{
    // Innermost group first, down to and including `from`, the reverse of the headers.
    for (size_t i = level.groups_.size(); i > from; --i) {
        if (ReportBand *footer = level.groups_[i - 1]->footerIfAny())
            placeChain(footer, false);
    }
}

void Report::printGroupHeaders(ReportDataLevel &level, size_t from)
{
    for (size_t i = from; i < level.groups_.size(); ++i)
        placeChain(level.groups_[i]->header(), false);
}

// Runs one level to its end and returns how many records it had. It calls itself for the
// sub-details of each record, so a sub-detail's needData must be ready to start over for every
// master record.
int Report::runLevel(ReportDataLevel &level, ReportSubDetail *sub)
{
    int records = 0;
    std::vector<QVariant> lastKeys(level.groups_.size());
    for (;;) {
        runIdle();
        if (cancelled_)
            return records;
        bool more = false;
        // `more` starts as false, so a handler has to set it to go on. A level without a handler
        // has exactly one record.
        if (level.needData)
            level.needData(more);
        else
            more = records == 0;
        if (cancelled_ || !more)
            break;
        if (records == 0 && sub && sub->headerIfAny())
            placeChain(sub->headerIfAny(), false);

        std::vector<QVariant> keys(level.groups_.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            if (level.groups_[i]->key)
                keys[i] = level.groups_[i]->key();
        }
        // The outermost group whose key differs. Going from (A, 1) to (A, 2) gives 1 and only the
        // inner group closes and reopens; going to (B, 2) gives 0 and both do. A group without a
        // key compares equal each time, so it opens once at the first record.
        size_t changed = keys.size();
        if (records == 0) {
            changed = 0;
        } else {
            for (size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] != lastKeys[i]) {
                    changed = i;
                    break;
                }
            }
            // By now needData has already moved to the next record, so a footer that shows totals
            // or names of the closing group needs values kept from before.
            printGroupFooters(level, changed);
        }
        lastKeys = keys;
        printGroupHeaders(level, changed);

        if (sub)
            placeChain(sub, false);
        else if (ReportBand *detail = bandIfAny(BandType::Detail))
            placeChain(detail, false);
        for (ReportSubDetail *child : level.subDetails_) {
            runLevel(*child, child);
            if (cancelled_)
                return records + 1;
        }
        ++records;
    }
    // A cancelled run stops where it is, without closing the open groups.
    if (cancelled_)
        return records;
    if (records > 0)
        printGroupFooters(level, 0);
    // With printIfEmpty() a sub-detail without records still shows its header and footer, but no
    // group bands.
    if (sub && (records > 0 || sub->printIfEmpty())) {
        if (records == 0 && sub->headerIfAny())
            placeChain(sub->headerIfAny(), false);
        if (sub->footerIfAny())
            placeChain(sub->footerIfAny(), false);
    }
    return records;
}

bool Report::prepare()
{
    // Idle handling can lead back here in the middle of a run. The check stands before the guard
    // below, so the refused call doesn't clear the flag of the run in progress.
    if (running_)
        throw ReportError(QStringLiteral("O relatório já está sendo preparado."));
    running_ = true;
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{running_};

    // The same pages object is reused, so whoever shares the pointer sees the new run take the
    // place of the old one.
    if (!pages_)
        pages_ = std::make_shared<ReportPages>();
    else
        pages_->clear();
    context_ = std::make_unique<RecordContext>(*this);
    page_ = nullptr;
    cancelled_ = false;
    newPageRequested_ = false;
    pageHasBody_ = false;
    titleDone_ = false;
    pageNumber_ = 0;
    y_ = margins_.top();
    footerReserve_ = 0;
    idleTimer_.invalidate();

    try {
        if (beforePrint)
            beforePrint(*this);
        const int records = runLevel(*this, nullptr);
        if (!cancelled_ && (records > 0 || printIfEmpty_)) {
            if (ReportBand *summary = bandIfAny(BandType::Summary))
                placeChain(summary, false);
            // Does nothing if the summary has opened a page. Otherwise an empty report still gets
            // one page with its title and headers.
            if (records == 0)
                ensurePage();
        }
        // Also reached after a cancel, so the page in progress is closed and the pages made so far
        // stay complete.
        finishPage(true);
        if (afterPrint)
            afterPrint(*this);
    } catch (...) {
        // Keep what was produced readable: close the page in progress.
        if (page_) {
            page_ = nullptr;
            pages_->endPage();
        }
        throw;
    }
    return !cancelled_;
}

bool Report::print()
{
    if (!prepare())
        return false;
    // A report without pages is not a failure; false means only that the run was cancelled or that
    // printing reported it.
    if (pageCount() == 0)
        return true;
    QString printer;
    // An index past the end of the list yields an empty name, which falls back to the current
    // printer below.
    if (printerIndex_ >= 0)
        printer = Printers::instance().installedPrinters().value(printerIndex_);
    if (printer.isEmpty())
        printer = Printers::instance().currentPrinter();
    return PrintReportPages(*pages_, 1, pageCount(), printer, title_);
}
