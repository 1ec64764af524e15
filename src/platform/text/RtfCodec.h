#pragma once
// Rich text (RTF) read into a QTextDocument and written back, so that the
// formatted texts kept in memo and blob fields survive an edit.
//
// The reader knows groups, the font and colour tables, character properties
// (font, size, bold, italic, underline, strike-through, text and highlight
// colour), paragraph properties (alignment, indents, spacing, line spacing, tab stops,
// bullets and numbering in the "\pn" form), tabs and line breaks, "\'hh"
// escapes of the program's code page (Windows-1252) and "\uN" escapes with
// their fallback characters. Destinations it does not show (style sheet,
// document information, pictures, headers, footers, list tables and every
// "\*" group it does not know) give no text; an embedded object gives the
// text of its result. Input that does not begin with "{\rtf" is plain
// Windows-1252 text whose CR LF, lone CR and lone LF all end a paragraph.
// A truncated document gives what was read up to its end.
//
// The writer emits what the reader reads, so that a document written and
// read again has the same text, paragraphs and formats.
#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace rtf {

// The five bytes "{\rtf" at the start.
bool isRtf(const QByteArray &data);

// Replaces the document's content with what the data holds.
void read(const QByteArray &data, QTextDocument *doc);
// Inserts what the data holds at the cursor (over its selection).
void insert(const QByteArray &data, QTextCursor &cursor);

// The whole document as RTF (Windows-1252 with "\uN" for the rest).
QByteArray write(const QTextDocument *doc);

// The plain text of the data: paragraphs joined by CR LF without a final
// one, tabs as tabs, a non-breaking space as U+00A0.
QString toPlainText(const QByteArray &data);

} // namespace rtf
