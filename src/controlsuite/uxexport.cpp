/*
 * Turns the rows of a source into one string that holds a whole document: plain text, an HTML page
 * or a SYLK sheet. uxExportRun picks the writer by ExportType. Each writer takes the column list
 * first, writes its headings if asked to, then calls NextRecord until it returns false and reads
 * the cells of the current row through CellText and CellValue. The source is read once, forwards,
 * and nothing here rewinds it, so the caller has to place it before the first row. Columns keep
 * their index in Columns() throughout; those not marked Exported are skipped while writing, not
 * removed.
 */
#include "controlsuite/uxexport.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace {

// Ends the lines in every format and is also what the HTML and SYLK writers look for inside cell
// text, so a lone line feed in a value is not treated as a line break there.
const QString CRLF = QStringLiteral("\r\n");

// Six hex digits without the "#", which the callers write themselves; 255, 128, 0 gives "ff8000".
// An invalid colour comes out as white.
QString hexColor(const QColor &c)
{
    if (!c.isValid())
        return QStringLiteral("ffffff");
    return QString::asprintf("%2.2x%2.2x%2.2x", c.red(), c.green(), c.blue());
}

QString bg(const QColor &c)
{
    return QStringLiteral("BGCOLOR=#") + hexColor(c);
}

int points(const QFont &f)
{
    return f.pointSize() > 0 ? f.pointSize() : int(std::lround(f.pointSizeF()));
}

QString style(const QFont &f, const QColor &color)
{
    return QStringLiteral("STYLE=\"font-family: ") + f.family() + QStringLiteral(";font-size: ") +
           QString::number(points(f)) + QStringLiteral(" pt;color:#") + hexColor(color) + QStringLiteral(";\"");
}

// Right is tested before centre, and whatever is neither, justified or purely vertical flags
// included, counts as left.
QString alignWord(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

QString alignLetter(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("R");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("C");
    return QStringLiteral("L");
}

// Wraps from the inside out: bold italic "x" gives <B><I>x</I></B>. The text goes in as it is, so
// it must be escaped before it gets here.
QString tags(QString text, const QFont &f)
{
    if (f.italic())
        text = QStringLiteral("<I>") + text + QStringLiteral("</I>");
    if (f.bold())
        text = QStringLiteral("<B>") + text + QStringLiteral("</B>");
    if (f.underline())
        text = QStringLiteral("<U>") + text + QStringLiteral("</U>");
    if (f.strikeOut())
        text = QStringLiteral("<STRIKE>") + text + QStringLiteral("</STRIKE>");
    return text;
}

// Style attribute for a cell that differs from the row around it, or nothing when it would only
// repeat the row's style. The leading blank lets callers append the result straight after a tag
// name. Bold, italic and the like are not compared, because tags() writes those for each cell
// anyway.
QString extra(const QFont &f, const QColor &color, const QFont &ref, const QColor &refColor)
{
    if (f.family() == ref.family() && points(f) == points(ref) && color == refColor)
        return QString();
    return QLatin1Char(' ') + style(f, color);
}

// "Unit~Price" gives "Price" for n = 2 and an empty string for n = 3. n must be at least 1, as a
// smaller one would index before the first piece.
QString piece(const QString &text, int n) // 1-based "~" piece
{
    const QStringList parts = text.split(QLatin1Char('~'));
    return n - 1 < parts.size() ? parts.at(n - 1) : QString();
}

// Only blanks at the end go; leading blanks, tabs and line breaks stay. A cell of nothing but
// blanks becomes empty and so gets the &nbsp; filler in the HTML table.
QString trimTrailingBlanks(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// Values, titles and names are text, not markup: a "<" or "&" in a name must
// not turn the rest of the table into tags.
QString htmlText(const QString &text)
{
    // Double quotes are escaped as well, so the result also fits inside a quoted attribute such as
    // href or Value.
    return text.toHtmlEscaped();
}

// The fewest digits that read back as the same double, so a value survives the trip through the
// file without trailing noise: 0.1 stays "0.1".
QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Days since 30/12/1899 with the time of day as the fraction: 1/1/1900 at 12:00 gives 2.5. A bare
// time has no date to count from, so it takes its own branch and gives just the fraction, 0.25 for
// 06:00.
double dateTimeSerial(const QVariant &v)
{
    const QDate epoch(1899, 12, 30);
    if (v.typeId() == QMetaType::QDate)
        return double(epoch.daysTo(v.toDate()));
    if (v.typeId() == QMetaType::QTime) {
        const QTime t = v.toTime();
        return t.msecsSinceStartOfDay() / 86400000.0;
    }
    const QDateTime dt = v.toDateTime();
    return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

bool isDateKind(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

} // namespace

// Puts quotes round a value when the option is on. Empty text stays empty, so two delimiters in a
// row mean an empty field; only fixed-width text, which has no delimiter to show the field, gets a
// visible pair of quotes.
QString uxExportQuoteValue(const TuxExportSettings &s, const QString &text)
{
    if (!s.Has(esoDblQuoteFields))
        return text;
    if (!text.isEmpty())
        return QLatin1Char('"') + text + QLatin1Char('"');
    if (s.Delimiter.isEmpty() && s.ExportType == uxgetTxt)
        return QStringLiteral("\"\"");
    return text;
}

// --- Plain text ---------------------------------------------------------------

QString uxExportText(TuxExportSource &source, const TuxExportSettings &s)
{
    const auto &cols = source.Columns();
    // An empty delimiter switches to fixed width: cells are padded to their column and parted by
    // one blank. Otherwise the cells go out unpadded with the delimiter between them.
    const bool fixed = s.Delimiter.isEmpty();
    // Room the two quotes take, added to every column width so that quoted values still line up.
    const int q = s.Has(esoDblQuoteFields) ? 2 : 0;
    // Padding never cuts: text longer than the width is written whole and pushes the rest of its
    // line to the right.
    auto pad = [](const QString &text, int width, bool right) {
        return right ? text.rightJustified(width, QLatin1Char(' ')) : text.leftJustified(width, QLatin1Char(' '));
    };
    // "~" marks a line break in a title, but the heading here is a single line, so it becomes a
    // blank. The replace works on a copy because it changes the string in place.
    auto titleOf = [](const TuxExportColumn &c) { return QString(c.Title).replace(QLatin1Char('~'), QLatin1Char(' ')); };
    QString out;
    // Builds one line for headings and records alike. The cell callback is asked only for exported
    // columns and gets the index in Columns(), not the position in the output.
    auto line = [&](const std::function<QString(int)> &cell, const QString &recNo) {
        QString l;
        bool first = true;
        // The number brings its own separator along, so "first" stays true and the first real
        // column adds no second one.
        if (s.Has(esoShowRecordNo)) {
            l += fixed ? pad(recNo, 8, true) + QLatin1Char(' ') : recNo + s.Delimiter;
        }
        for (int i = 0; i < int(cols.size()); ++i) {
            if (!cols[size_t(i)].Exported)
                continue;
            if (!first)
                l += fixed ? QStringLiteral(" ") : s.Delimiter;
            first = false;
            l += cell(i);
        }
        out += l + CRLF;
    };
    if (s.Has(esoShowHeader)) {
        line(
            [&](int i) {
                const TuxExportColumn &c = cols[size_t(i)];
                const QString t = uxExportQuoteValue(s, titleOf(c));
                // Padding can only go on one side, so centred columns are treated like
                // right-aligned ones, in the heading and in the rows.
                const bool right = (c.Alignment & Qt::AlignRight) || (c.Alignment & Qt::AlignHCenter);
                return fixed ? pad(t, c.DisplayWidth + q, right) : t;
            },
            fixed ? QStringLiteral("#") : uxExportQuoteValue(s, QStringLiteral("#")));
    }
    int recNo = 0;
    while (source.NextRecord()) {
        ++recNo;
        line(
            [&](int i) {
                const TuxExportColumn &c = cols[size_t(i)];
                const QString v = uxExportQuoteValue(s, source.CellText(i));
                if (!fixed)
                    return v;
                // Must match the heading's real width. A title of 8 characters over a DisplayWidth
                // of 5 is not cut by the padding, so the values below have to be padded to 8 as
                // well.
                const int w = std::max(int(titleOf(c).size()) + q, c.DisplayWidth + q);
                return pad(v, w, (c.Alignment & Qt::AlignRight) || (c.Alignment & Qt::AlignHCenter));
            },
            uxExportQuoteValue(s, QString::number(recNo)));
    }
    return out;
}

// --- HTML ---------------------------------------------------------------------

QString uxExportHTML(TuxExportSource &source, const TuxExportSettings &s)
{
    const auto &cols = source.Columns();
    const TuxExportLook &look = source.Look();
    const int n = int(cols.size()) + (s.Has(esoShowRecordNo) ? 1 : 0);
    QString out;
    out += QStringLiteral("<HTML>") + CRLF + QStringLiteral("<HEAD>") + CRLF + QStringLiteral("<TITLE>") + htmlText(s.FileName) +
           QStringLiteral("</TITLE>") + CRLF + QStringLiteral("</HEAD>") + CRLF + QStringLiteral("<BODY>") + CRLF;
    // The TABLE tag is left open here; the next statement closes it, with the background colour
    // or, for a transparent grid, without.
    out += QStringLiteral("<TABLE ALIGN=Center BORDER=\"") + QString::number(s.HTMLBorderWidth) +
           QStringLiteral("\" CELLPADDING=\"1\" CELLSPACING=\"0\"") +
           (look.RightToLeft ? QStringLiteral(" dir=\"RTL\"") : QStringLiteral(" dir=\"LTR\""));
    out += s.Has(esoTransparentGrid) ? QStringLiteral(">") : QStringLiteral(" ") + bg(look.Color) + QStringLiteral(">");
    out += CRLF + QStringLiteral("<THEAD>") + CRLF;
    // The title row is part of the heading: esoShowTitle has no effect unless esoShowHeader is set
    // too.
    if (s.Has(esoShowHeader) && s.Has(esoShowTitle)) {
        out += QStringLiteral("<TR ") + style(look.TitleFont, look.TitleFontColor) + QLatin1Char(' ') + bg(look.TitleColor) +
               QStringLiteral(">") + CRLF + QStringLiteral("<TH colspan=\"") + QString::number(n) +
               QStringLiteral("\" scope=\"colgroup\">") + htmlText(s.TitleName) + QStringLiteral("</TH>") + CRLF +
               QStringLiteral("</TR>") + CRLF;
    }
    if (s.Has(esoShowHeader)) {
        bool hasGroup = false;
        // The heading takes two table rows. The first holds the record number, the group names and
        // the ungrouped titles, which span both rows; the second holds the titles below the
        // groups. With columns A, B and C, where B and C share group G, the first row is A, G and
        // the second is B, C. Without any group the second pass is skipped.
        for (int pass = 1; pass <= 2; ++pass) {
            if (pass == 2 && !hasGroup)
                break;
            out += QStringLiteral("<TR ") + style(look.TitleFont, look.TitleFontColor) + QStringLiteral(" ALIGN=") +
                   alignWord(look.TitleAlignment) + QStringLiteral(">") + CRLF;
            if (pass == 1 && s.Has(esoShowRecordNo))
                out += QStringLiteral("<TD ALIGN=\"CENTER\" ") + style(look.TitleFont, look.TitleFontColor) +
                       QStringLiteral(" SCOPE=\"col\" bgcolor=#") + hexColor(look.TitleColor) +
                       QStringLiteral(" RowSpan=\"2\">") + tags(QStringLiteral("#"), look.TitleFont) +
                       QStringLiteral("</TD>") + CRLF;
            for (int i = 0; i < int(cols.size()); ++i) {
                const TuxExportColumn &c = cols[size_t(i)];
                if (!c.Exported)
                    continue;
                // Fresh copies for each column, so what the source changes for one title does not
                // carry over to the next.
                QFont f = look.TitleFont;
                QColor fc = look.TitleFontColor;
                QColor back = look.TitleColor;
                Qt::Alignment a = look.TitleAlignment;
                if (s.Has(esoDynamicColors))
                    source.CalcTitleAttributes(i, f, fc, back, a);
                const QString e = extra(f, fc, look.TitleFont, look.TitleFontColor);
                // Escaping comes first; the other way round the <BR> would itself be escaped and
                // show up as text.
                const QString title = htmlText(c.Title).replace(QLatin1Char('~'), QStringLiteral("<BR>"));
                if (pass == 1 && !c.Group.isEmpty()) {
                    // Runs over the neighbours with the same group name and counts the exported
                    // ones, so a hidden column inside a group does not widen it: B, hidden C and D
                    // give ColSpan 2. The same name further along, after another group, starts a
                    // new cell.
                    int last = i, count = 0;
                    while (last < int(cols.size()) && cols[size_t(last)].Group == c.Group) {
                        if (cols[size_t(last)].Exported)
                            ++count;
                        ++last;
                    }
                    if (count > 0) {
                        out += QStringLiteral("<TD") + e + QStringLiteral(" SCOPE=\"col\" bgcolor=#") + hexColor(back) +
                               QStringLiteral(" ALIGN=CENTER ColSpan=\"") + QString::number(count) +
                               QStringLiteral("\">") + tags(htmlText(c.Group), f) + QStringLiteral("</TD>") + CRLF;
                        hasGroup = true;
                    }
                    // "last" is one past the run, and the loop's own increment takes i there. The
                    // grouped titles are left for the second pass.
                    i = last - 1;
                } else if (pass == 1) {
                    out += QStringLiteral("<TD") + e + QStringLiteral(" ALIGN=\"") + alignWord(a) +
                           QStringLiteral("\" SCOPE=\"col\" bgcolor=#") + hexColor(back) +
                           QStringLiteral(" RowSpan=\"2\">") + tags(title, f) + QStringLiteral("</TD>") + CRLF;
                } else if (!c.Group.isEmpty()) {
                    out += QStringLiteral("<TD") + e + QStringLiteral(" ALIGN=\"") + alignWord(a) +
                           QStringLiteral("\" SCOPE=\"col\" bgcolor=#") + hexColor(back) + QStringLiteral(" >") +
                           tags(title, f) + QStringLiteral("</TD>") + CRLF;
                }
            }
            out += QStringLiteral("</TR>") + CRLF;
        }
        // The titles span two rows, so with no groups an empty second row is added for them to
        // span.
        if (!hasGroup)
            out += QStringLiteral("<TR></TR>") + CRLF;
    }
    out += QStringLiteral("</THEAD>") + CRLF;
    // The footer needs both the export option and a grid that shows one.
    if (s.Has(esoShowFooter) && look.ShowFooter) {
        out += QStringLiteral("<TFOOT ") + style(look.TitleFont, look.TitleFontColor) + QLatin1Char(' ') +
               bg(look.FooterColor) + QStringLiteral(">") + CRLF;
        // Each exported column, and the record number, needs a footer cell even without a value;
        // leaving one out would shift the later totals to the wrong column.
        if (s.Has(esoShowRecordNo))
            out += QStringLiteral("<TD>&nbsp;</TD>") + CRLF;
        for (const TuxExportColumn &c : cols) {
            if (!c.Exported)
                continue;
            if (!c.FooterValue.isEmpty())
                out += QStringLiteral("<TD ALIGN=") + alignWord(c.Alignment) + QLatin1Char(' ') +
                       style(look.Font, look.FontColor) + QLatin1Char(' ') + bg(look.FooterCellColor) +
                       QStringLiteral(">") + htmlText(c.FooterValue) + QStringLiteral("</TD>") + CRLF;
            else
                out += QStringLiteral("<TD>&nbsp;</TD>") + CRLF;
        }
        out += QStringLiteral("</TFOOT>") + CRLF;
    }
    out += QStringLiteral("<TBODY>") + CRLF;
    // Natural width of the grid in pixels, counting 5 extra for each exported column.
    double totalWidth = 0;
    for (const TuxExportColumn &c : cols)
        if (c.Exported)
            totalWidth += c.PixelWidth + 5;
    // Stretches the columns to the wanted width in twips, 1440 to the inch. Two columns of 91
    // pixels make 192, which at 96 pixels per inch is 2880 twips; a wanted width of 5760 gives a
    // factor of 2. A wanted width of 0 keeps the columns as they are, and the test on totalWidth
    // avoids a division by zero when no column has a width.
    const double factor = s.OutputWidthinTwips != 0 && totalWidth > 0
                              ? s.OutputWidthinTwips / (totalWidth / look.PixelsPerInch * 1440.0)
                              : 1.0;
    int recNo = 0;
    while (source.NextRecord()) {
        ++recNo;
        out += QStringLiteral("<TR VALIGN=\"TOP\" ") + style(look.Font, look.FontColor) + QStringLiteral(">") + CRLF;
        if (s.Has(esoShowRecordNo))
            out += QStringLiteral("<TD WIDTH=\"0*\" NOWRAP ALIGN=\"right\" scope=\"row\" ") +
                   style(look.TitleFont, look.TitleFontColor) + QLatin1Char(' ') + bg(look.TitleColor) +
                   QStringLiteral(">") + QString::number(recNo) + QStringLiteral("</TD>") + CRLF;
        for (int i = 0; i < int(cols.size()); ++i) {
            const TuxExportColumn &c = cols[size_t(i)];
            if (!c.Exported)
                continue;
            const bool checkBox = c.ControlType.compare(QLatin1String("CheckBox"), Qt::CaseInsensitive) == 0;
            const bool url = c.ControlType.compare(QLatin1String("URL-Link"), Qt::CaseInsensitive) == 0;
            // From here "text" is the plain value, kept for comparisons, while v is markup.
            // Comparing v instead would fail for values that hold "<" or "&".
            const QString text = trimTrailingBlanks(source.CellText(i));
            QString v = htmlText(text);
            if (s.Has(esoAddControls) && checkBox) {
                // The part of ControlParams before the first ";" is the value that counts as
                // checked: with "Yes;No" a cell showing "yes" is ticked, and any other text is
                // not.
                const QString checked = c.ControlParams.section(QLatin1Char(';'), 0, 0);
                v = text.compare(checked, Qt::CaseInsensitive) == 0
                        ? QStringLiteral("<input align=\"middle\" type=\"checkbox\" checked >")
                        : QStringLiteral("<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >");
            } else if (s.Has(esoAddControls) && c.Combo) {
                v = QStringLiteral("<Select Name=\"uxCombo") + QString::number(recNo) + QStringLiteral("\">") + CRLF;
                for (const QString &item : c.ComboItems) {
                    QString display = item, value = item;
                    // A mapped item is "shown name, tab, stored value": "Germany\tDE" offers
                    // Germany and submits DE. The current cell is matched by the shown name,
                    // ignoring case. Only the first tab splits, so a stored value may hold further
                    // ones.
                    if (c.ComboMapList && item.contains(QLatin1Char('\t'))) {
                        display = item.section(QLatin1Char('\t'), 0, 0);
                        value = item.section(QLatin1Char('\t'), 1);
                    }
                    v += QStringLiteral("<Option Value=\"") + htmlText(value) + QLatin1Char('"') +
                         (display.compare(text, Qt::CaseInsensitive) == 0 ? QStringLiteral(" selected") : QString()) +
                         QStringLiteral(">") + htmlText(display) + CRLF;
                }
                v += QStringLiteral("</Select>") + CRLF;
            } else if (v.isEmpty())
                v = QStringLiteral("&nbsp;");
            // Does not depend on esoAddControls. The link wraps whatever v already is, so the text
            // shown still comes from CellText, and the raw value supplies only the target.
            if (s.Has(esoEmbedURL) && url) {
                const QString whole = source.CellValue(i).toString();
                // The stored value is "display#address", cut at the first "#". "Shop#page" links
                // to "page"; "Shop#" and plain "Shop" both link to "Shop".
                const int hash = int(whole.indexOf(QLatin1Char('#')));
                const QString display = hash >= 0 ? whole.left(hash) : whole;
                QString address = hash >= 0 ? whole.mid(hash + 1) : whole;
                if (address.isEmpty())
                    address = display;
                const int at = int(address.indexOf(QLatin1Char('@')));
                const int dot = int(address.indexOf(QLatin1Char('.')));
                // Only a value whose address is the same as its display text is considered for the
                // mail prefix; an address given separately is used as it stands, as is one that
                // already has the prefix.
                if (display.compare(address, Qt::CaseInsensitive) == 0 && at > 0 && dot > at &&
                    !address.contains(QLatin1String("MAILTO:"), Qt::CaseInsensitive))
                    address.prepend(QStringLiteral("MailTo:"));
                v = QStringLiteral("<A href=\"") + htmlText(address) + QStringLiteral("\">") + v + QStringLiteral("</A>");
            }
            v.replace(CRLF, QStringLiteral("<BR>"));
            QString cell = QStringLiteral("<TD NOWRAP");
            if (!checkBox)
                cell += QStringLiteral(" ALIGN=\"") + alignWord(c.Alignment) + QLatin1Char('"');
            QFont f = look.Font;
            QColor fc = look.FontColor;
            QColor back = look.Color;
            // Records 2, 4, 6 and so on get the second colour. This comes before CalcCellColors,
            // so the source sees the alternating colour and has the last word on it.
            if (s.Has(esoShowAlternating) && recNo % 2 == 0 && look.AlternatingRowColor.isValid())
                back = look.AlternatingRowColor;
            if (s.Has(esoDynamicColors))
                source.CalcCellColors(i, f, fc, back);
            cell += extra(f, fc, look.Font, look.FontColor);
            // Cells in the grid's own colour say nothing, since the TABLE tag already sets it.
            // With a transparent grid they stay see-through and only the differing ones are
            // painted.
            if (back != look.Color)
                cell += QLatin1Char(' ') + bg(back);
            // The stretch factor applies only here, without best fit. With best fit, rich text and
            // shown memos keep their pixel width, as their text can be very long, and the other
            // columns ask for "0*", the least width their content needs.
            if (!s.Has(esoBestColFit))
                cell += QStringLiteral(" WIDTH=\"") + QString::number(int(c.PixelWidth * factor)) +
                        QStringLiteral("\" SCOPE=\"row\">");
            else if (c.ControlType.compare(QLatin1String("RichEdit"), Qt::CaseInsensitive) == 0 ||
                     (look.MemoGridShow && c.DataType == ftMemo))
                cell += QStringLiteral(" WIDTH=\"") + QString::number(c.PixelWidth) + QStringLiteral("\" SCOPE=\"row\">");
            else
                cell += QStringLiteral(" WIDTH=\"0*\" SCOPE=\"row\">");
            out += cell + tags(v, f) + QStringLiteral("</TD>") + CRLF;
        }
        out += QStringLiteral("</TR>") + CRLF;
    }
    // Covers a selected-only export that produced no rows, so that the page says why it is empty.
    if (s.Has(esoSaveSelectedOnly) && recNo == 0)
        out += QStringLiteral("<TR ") + bg(look.TitleColor) + QStringLiteral(">") + QStringLiteral("<TH colspan=") +
               QString::number(n) + QStringLiteral(" scope=colgroup>") + QStringLiteral("No Records Selected") +
               QStringLiteral("</TH>") + QStringLiteral("</TR>") + CRLF;
    out += QStringLiteral("</TBODY>") + CRLF + QStringLiteral("</BODY>") + CRLF + QStringLiteral("</TABLE>") + CRLF +
           QStringLiteral("</HTML>") + CRLF;
    return out;
}

// --- SYLK -----------------------------------------------------------------------

QString uxExportSYLK(TuxExportSource &source, const TuxExportSettings &s)
{
    const auto &cols = source.Columns();
    const TuxExportLook &look = source.Look();
    // ";" separates the fields of a SYLK record, so one inside a text has to be doubled: "a;b"
    // becomes "a;;b".
    auto esc = [](QString t) { return t.replace(QLatin1Char(';'), QStringLiteral(";;")); };
    QStringList fonts;
    // Gives a font's position in the font table, adding it on first use. Sizes are in twentieths
    // of a point, so bold italic at 10 points ends in ";M200;SBI". The style letters are always
    // added in the same order, otherwise one font could get two entries.
    auto fontIndex = [&](const QFont &f) {
        QString key = QStringLiteral("P;F") + f.family() + QStringLiteral(";M") + QString::number(points(f) * 20);
        QString styles;
        if (f.bold())
            styles += QLatin1Char('B');
        if (f.italic())
            styles += QLatin1Char('I');
        if (f.underline())
            styles += QLatin1Char('U');
        if (f.strikeOut())
            styles += QLatin1Char('S');
        if (!styles.isEmpty())
            key += QStringLiteral(";S") + styles;
        int i = int(fonts.indexOf(key));
        if (i < 0) {
            fonts << key;
            i = int(fonts.size()) - 1;
        }
        return i;
    };
    // The order matters: the title font must be entry 0 and the cell font comes next, because the
    // group headings write M0 outright and the record number picks between 0 and 1. If both fonts
    // give the same key they share entry 0.
    fontIndex(look.TitleFont);
    fontIndex(look.Font);

    // The head, font records, size and body are built separately. Fonts turn up while the rows are
    // written and the record count is known only at the end, yet both must stand before the cells.
    QString head = QStringLiteral("ID;PQZB 3000;N;E") + CRLF;
    // Number formats are shared like the fonts: each distinct one is listed once and columns refer
    // to it by position. Columns of type float, date, currency and date get 0, 1, 2 and 1 when the
    // source leaves the defaults alone.
    QStringList formats{QStringLiteral("General")};
    std::vector<int> formatOf(cols.size(), 0);
    for (int i = 0; i < int(cols.size()); ++i) {
        QString fmt;
        switch (cols[size_t(i)].DataType) {
        case ftCurrency: fmt = QStringLiteral("\"$\"#,##0.00_);;[Red]\\(\"$\"#,##0.00\\)"); break;
        case ftDate: fmt = QStringLiteral("m/d/yyyy"); break;
        case ftTime: fmt = QStringLiteral("h:mm\\ AM/PM"); break;
        case ftDateTime:
        case ftTimeStamp: fmt = QStringLiteral("m/d/yyyy\\ h:mm\\ AM/PM"); break;
        default: fmt = QStringLiteral("General"); break;
        }
        // The source may replace the default format, so this has to happen before the lookup;
        // otherwise the changed format would never reach the table.
        source.SYLKFormat(i, fmt);
        int idx = int(formats.indexOf(fmt));
        if (idx < 0) {
            formats << fmt;
            idx = int(formats.size()) - 1;
        }
        formatOf[size_t(i)] = idx;
    }
    // Written in list order, since the cells refer to these records by their position.
    for (const QString &f : formats)
        head += QStringLiteral("P;P") + f + CRLF;
    const int colCount = int(cols.size()) + (s.Has(esoShowRecordNo) ? 1 : 0);
    QString body = QStringLiteral("F;G;M255") + CRLF;
    // Column numbers of the exported columns.
    std::vector<int> xOf(cols.size(), 0);
    // Sheet columns count from 1 and the record number takes the first. With it, columns A, hidden
    // B and C get 2, 0 and 3; the 0 is never written because hidden columns are skipped.
    int x = s.Has(esoShowRecordNo) ? 1 : 0;
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[size_t(i)].Exported)
            xOf[size_t(i)] = ++x;
    if (s.Has(esoShowRecordNo))
        body += QStringLiteral("F;W1 1 10") + CRLF;
    for (int i = 0; i < int(cols.size()); ++i) {
        const TuxExportColumn &c = cols[size_t(i)];
        if (!c.Exported)
            continue;
        const int w = s.Has(esoBestColFit) ? c.FieldDisplayWidth : c.DisplayWidth;
        // The first marker is replaced in both places, giving a range from the column to itself,
        // followed by its width.
        body += QStringLiteral("F;W%1 %1 %2").arg(xOf[size_t(i)]).arg(w) + CRLF;
    }
    const int titleLines = std::max(1, look.TitleLines);
    if (s.Has(esoShowHeader)) {
        // The upper h lines belong to the group names and the rest to the titles of grouped
        // columns. Four lines give two and two; three give one for the group and two for the
        // title. With a single line h is 0, and a grouped column shows just its group name.
        const int h = titleLines / 2;
        for (int l = 0; l < titleLines; ++l) {
            if (s.Has(esoShowRecordNo)) {
                // The "#" goes on the first line only; the further lines just carry the border on
                // down the column.
                if (l == 0)
                    body += QStringLiteral("F;SLRTM0;FG0C;Y1;X1") + CRLF + QStringLiteral("C;K\"#\"") + CRLF;
                else
                    body += QStringLiteral("F;SLRBM0;FG0C;Y%1;X1").arg(l + 1) + CRLF;
            }
            for (int i = 0; i < int(cols.size()); ++i) {
                const TuxExportColumn &c = cols[size_t(i)];
                if (!c.Exported)
                    continue;
                QFont f = look.TitleFont;
                QColor fc = look.TitleFontColor, back = look.TitleColor;
                Qt::Alignment a = look.TitleAlignment;
                if (s.Has(esoDynamicColors))
                    source.CalcTitleAttributes(i, f, fc, back, a);
                const int m = fontIndex(f);
                const int cx = xOf[size_t(i)];
                QString text;
                if (!c.Group.isEmpty() && (l < h || l == 0)) {
                    // Unlike in the HTML heading, "last" is the final column of the run itself,
                    // not one past it.
                    int last = i;
                    while (last + 1 < int(cols.size()) && cols[size_t(last + 1)].Group == c.Group)
                        ++last;
                    const QString groupText = esc(piece(c.Group, l + 1));
                    if (l == 0) {
                        body += QStringLiteral("F;SLTM0;FG0C;Y1;X%1").arg(cx) + CRLF + QStringLiteral("C;K\"") +
                                groupText + QLatin1Char('"') + CRLF;
                    } else {
                        // The last line that belongs to the group closes the box at the bottom.
                        const QString b = l + 1 >= h ? QStringLiteral("B") : QString();
                        body += QStringLiteral("F;SL") + b + QStringLiteral("M0;FG0C;Y%1;X%2").arg(l + 1).arg(cx) +
                                CRLF + QStringLiteral("C;K\"") + groupText + QLatin1Char('"') + CRLF;
                    }
                    // The other columns of the group get empty cells with no left or right border,
                    // so the group looks like one wide box. They give no Y because SYLK stays on
                    // the row of the record before.
                    for (int j = i + 1; j <= last; ++j) {
                        if (!cols[size_t(j)].Exported)
                            continue;
                        const QString b = l > 0 && l + 1 >= h ? QStringLiteral("B") : QString();
                        body += (l == 0 ? QStringLiteral("F;STM0;FG0C;X%1").arg(xOf[size_t(j)])
                                        : QStringLiteral("F;S") + b + QStringLiteral("M0;FG0C;X%1").arg(xOf[size_t(j)])) +
                                CRLF + QStringLiteral("C;K\"\"") + CRLF;
                    }
                    i = last;
                    continue;
                }
                QString fmt = QStringLiteral("F;SLR");
                if (!c.Group.isEmpty()) {
                    // Holds only for l equal to h, the first title line below the group, as
                    // smaller lines have gone to the group branch above.
                    if (l - 1 < h)
                        fmt += QLatin1Char('T');
                    text = piece(c.Title, l - h + 1);
                } else {
                    if (l == 0)
                        fmt += QLatin1Char('T');
                    text = piece(c.Title, l + 1);
                }
                if (l == titleLines - 1)
                    fmt += QLatin1Char('B');
                fmt += QStringLiteral("M%1;FG0").arg(m) + alignLetter(a) + QStringLiteral(";Y%1;X%2").arg(l + 1).arg(cx);
                body += fmt + CRLF;
                if (!text.isEmpty())
                    body += QStringLiteral("C;K\"") + esc(text) + QLatin1Char('"') + CRLF;
            }
        }
    }
    body += CRLF;
    // Number of sheet rows above the data: with two heading lines the first record lands on row 3.
    const int t = s.Has(esoShowHeader) ? titleLines : 0;
    const QString decimal = QLocale().decimalPoint();
    int recNo = 0;
    while (source.NextRecord()) {
        ++recNo;
        const int y = recNo + t;
        if (s.Has(esoShowRecordNo)) {
            // The title font is always entry 0, so this asks whether the cell font shares it; if
            // not, the cell font is entry 1.
            const bool same = fontIndex(look.Font) == 0;
            body += QStringLiteral("F;SLRTBM%1;FG0L;Y%2;X1").arg(same ? 0 : 1).arg(y) + CRLF +
                    QStringLiteral("C;K%1").arg(recNo) + CRLF;
        }
        for (int i = 0; i < int(cols.size()); ++i) {
            const TuxExportColumn &c = cols[size_t(i)];
            if (!c.Exported)
                continue;
            QFont f = look.Font;
            QColor fc = look.FontColor, back = look.Color;
            if (s.Has(esoDynamicColors))
                source.CalcCellColors(i, f, fc, back);
            const int m = fontIndex(f);
            const TFieldType type = c.DataType;
            const bool numeric = type == ftFloat || type == ftCurrency || isDateKind(type);
            QString fmt = numeric ? QStringLiteral("F;P%1;SLTRBM%2").arg(formatOf[size_t(i)]).arg(m)
                                  : QStringLiteral("F;SLTRBM%1").arg(m);
            // This record formats the cell and also moves to it. The content record that follows
            // has no position of its own, so the two must stay together in this order.
            body += fmt + QStringLiteral(";FG0") + alignLetter(c.Alignment) +
                    QStringLiteral(";Y%1;X%2").arg(y).arg(xOf[size_t(i)]) + CRLF;
            const QVariant v = source.CellValue(i);
            const QString d = esc(source.CellText(i));
            QString value;
            // Tested before the conversions, which would turn a null number into 0; a null is
            // written as an empty string instead.
            if (!v.isValid() || v.isNull()) {
                value = QStringLiteral("\"\"");
            } else {
                // The column's declared type decides, not the type the variant happens to hold.
                switch (type) {
                case ftSmallint:
                case ftInteger:
                case ftWord:
                case ftLargeint:
                case ftAutoInc:
                    // A combo that maps stored numbers to names writes the name it shows.
                    value = c.Combo && c.ComboMapList && s.Has(esoAddControls) ? uxExportQuoteValue(s, d)
                                                                               : QString::number(v.toLongLong());
                    break;
                case ftBoolean:
                    value = uxExportQuoteValue(s, v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                    break;
                case ftFloat: value = shortest(v.toDouble()); break;
                // Currency arrives as a whole number of ten-thousandths: 12345 is written as
                // 1.2345.
                case ftCurrency: value = shortest(v.toLongLong() / 10000.0); break;
                case ftDate: value = QString::number(qint64(std::floor(dateTimeSerial(v)))); break;
                // Only the time of day is kept, even if the value also has a date: 18:00 on any
                // day gives 0.75.
                case ftTime: {
                    const double serial = dateTimeSerial(v);
                    value = shortest(serial - std::floor(serial));
                    break;
                }
                case ftDateTime:
                case ftTimeStamp: value = shortest(dateTimeSerial(v)); break;
                default: {
                    QString text = d;
                    // A line break would end the record in the middle of the text, so it becomes a
                    // blank.
                    text.replace(CRLF, QStringLiteral(" "));
                    text = text.left(255);
                    // uxExportQuoteValue leaves empty text empty in this format, so the pair of
                    // quotes is written here to give the record a value.
                    value = text.isEmpty() ? QStringLiteral("\"\"") : uxExportQuoteValue(s, text);
                    break;
                }
                }
                if (decimal != QLatin1String(".") &&
                    (type == ftFloat || type == ftCurrency || isDateKind(type)))
                    value.replace(decimal, QStringLiteral("."));
            }
            body += QStringLiteral("C;K") + value + CRLF;
        }
    }
    body += QLatin1Char('E');
    QString size = QStringLiteral("B;Y%1;X%2").arg(recNo + (s.Has(esoShowHeader) ? 1 : 0)).arg(colCount) + CRLF;
    QString fontRecords;
    for (const QString &f : fonts)
        fontRecords += f + CRLF;
    // Readers need the ID record first, and the formats and fonts before the cells that refer to
    // them.
    return head + fontRecords + size + body;
}

// XML gives an empty string without touching the source, and so does a value outside the enum. A
// text export with no heading and no rows is empty too, so an empty result alone does not tell a
// caller that the type is not handled.
QString uxExportRun(TuxExportSource &source, const TuxExportSettings &settings)
{
    switch (settings.ExportType) {
    case uxgetTxt: return uxExportText(source, settings);
    case uxgetHTML: return uxExportHTML(source, settings);
    case uxgetSYLK: return uxExportSYLK(source, settings);
    case uxgetXML: return QString();
    }
    return QString();
}
