/*
 * Runs the content, keys, mouse, focus colour and text layout of the rich-text edit on top of
 * QTextEdit. Bytes enter through StreamInContent or LoadFromBytes and leave through SaveToBytes,
 * as RTF or, while plainText_ is set, as Windows-1252 text. QTextEdit's textChanged signal ends in
 * Change, so code that must not report its edits sets muteChange_ and then puts the former value
 * back, which lets such calls nest. Keys pass GridKeys before the editor sees them. Margins and
 * wrap width come together in UpdateFormatRect.
 */
#include "controlsuite/uxrichedit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/uxfinddialog.h"
#include "controlsuite/uxrichmeasure.h"
#include "platform/grid/gui/Grids.h"
#include "platform/text/RtfCodec.h"
#include "platform/text/Win1252.h"

namespace {

// The buffer a load asks for at a time; each chunk fills half of it.
constexpr int kStreamBuffer = 8192;

} // namespace

TuxCustomRichEdit::TuxCustomRichEdit(QWidget *parent)
    : QTextEdit(parent), frame_(std::make_unique<TuxEditFrame>(this))
{
    popupOptions_ = 0;
    // Relies on the enum running without gaps from the first to the last option: an option added
    // in between is on by default unless it is excluded here.
    for (int m = rpoPopupEdit; m <= rpoPopupMSWordSpellCheck; ++m)
        if (m != rpoPopupBold && m != rpoPopupItalic && m != rpoPopupUnderline)
            popupOptions_ |= uxBit(m);
    editorOptions_ = uxBit(reoShowSaveExit) | uxBit(reoShowPrint) | uxBit(reoShowPageSetup) |
                     uxBit(reoShowFormatBar) | uxBit(reoShowToolBar) | uxBit(reoShowStatusBar) |
                     uxBit(reoShowHints) | uxBit(reoShowRuler) | uxBit(reoShowInsertObject) |
                     uxBit(reoCloseOnEscape) | uxBit(reoFlatButtons) | uxBit(reoShowSpellCheck) |
                     uxBit(reoShowMainMenuIcons);
    printJobName_ = QApplication::applicationName();
    setAcceptRichText(true);
    // Matches the initial wantTabs_ of false; SetWantTabs keeps the two opposite from then on.
    setTabChangesFocus(true);
    connect(this, &QTextEdit::textChanged, this, [this] { Change(); });
    UpdateFormatRect();
}

TuxCustomRichEdit::~TuxCustomRichEdit()
{
    delete findDialog_;
    delete replaceDialog_;
}

TuxCustomRichEdit *TuxCustomRichEdit::NewInstance(QWidget *parent) const
{
    return new TuxCustomRichEdit(parent);
}

void TuxCustomRichEdit::ClearSelectionHighlight()
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    QTextCharFormat f;
    f.setBackground(Qt::NoBrush);
    const bool mute = muteChange_;
    muteChange_ = true;
    // Merging overwrites only the background, so fonts and text colours in the selection survive.
    c.mergeCharFormat(f);
    muteChange_ = mute;
}

bool TuxCustomRichEdit::EffectiveReadOnly() const
{
    return isReadOnly();
}

void TuxCustomRichEdit::DoURLOpen(const QString &link, bool &useDefault)
{
    if (OnURLOpen)
        OnURLOpen(this, link, useDefault);
}

bool TuxCustomRichEdit::IsTransparent() const
{
    return frame_->Transparent() && frame_->IsFrameEffective();
}

QByteArray TuxCustomRichEdit::NormalizeLineBreaks(const QByteArray &data)
{
    QByteArray out;
    // Leaves room for one added byte in sixteen; data with more lone breaks just makes the array
    // grow.
    out.reserve(data.size() + data.size() / 16);
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the LF of a pair that was already written, so CR LF does not become two
            // breaks.
            if (i + 1 < n && data[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// The chunks are read as the platform's stream loader reads them: each one
// half of the buffer asked for, its final CR dropped and its line breaks
// made CR LF. A positive limit counts two per chunk (one before the cut test,
// one after the chunk is delivered): a limit L reads ceil(L/2) chunks, and an
// odd L cuts the last chunk at the first "{" after "\pard", closing the
// group there, so that the document read so far stays well formed.
void TuxCustomRichEdit::StreamInContent(const QByteArray &data, bool selection, int chunkLimit)
{
    QByteArray read;
    if (chunkLimit <= 0) {
        read = NormalizeLineBreaks(data);
    } else {
        int count = 0;
        qsizetype pos = 0;
        while (pos < data.size() && count < chunkLimit) {
            // For example, limit 2 reads one chunk of 4096 bytes uncut, since the count is 1 at
            // the test and 2 after it. Limit 3 reads two, and the second meets the test with a
            // count of 3 and may be cut.
            QByteArray chunk = data.mid(pos, kStreamBuffer / 2);
            pos += chunk.size();
            // When a CR LF pair straddles two chunks, the LF opens the next one and becomes CR LF
            // there; keeping this CR as well would double the break.
            if (chunk.endsWith('\r'))
                chunk.chop(1);
            chunk = NormalizeLineBreaks(chunk);
            ++count;
            if (count >= chunkLimit) {
                // A chunk with no "\pard", or with no "{" after it, is kept whole.
                const qsizetype pard = chunk.indexOf("\\pard");
                const qsizetype brace = pard >= 0 ? chunk.indexOf('{', pard) : -1;
                if (brace >= 0) {
                    chunk.truncate(brace);
                    chunk += '}';
                }
            }
            read += chunk;
            ++count;
        }
    }
    const bool mute = muteChange_;
    muteChange_ = true;
    // This cursor carries the current selection, so inserted plain text replaces it. Without the
    // selection flag the document is emptied and a fresh cursor starts at its beginning.
    QTextCursor cursor = textCursor();
    if (!selection) {
        document()->clear();
        cursor = QTextCursor(document());
    }
    if (plainText_)
        cursor.insertText(win1252::decode(read).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else
        rtf::insert(read, cursor);
    muteChange_ = mute;
}

int TuxCustomRichEdit::SearchText(const QString &text, int start, int length, unsigned options) const
{
    QTextDocument::FindFlags flags;
    if (options & soWholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (options & soMatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    QTextCursor from(document());
    // characterCount includes the final paragraph separator, so the last valid position is one
    // less; an empty document gives 0.
    from.setPosition(qBound(0, start, document()->characterCount() - 1));
    const QTextCursor found = document()->find(text, from, flags);
    // The search itself has no upper end, so a match running past the range is refused here. With
    // start 10 and length 5 a match at 12 to 15 counts, and one at 13 to 16 gives -1. A negative
    // length means no limit.
    if (found.isNull() || (length >= 0 && found.selectionEnd() > start + length))
        return -1;
    return found.selectionStart();
}

QStringList TuxCustomRichEdit::Lines() const
{
    QStringList out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    // A last empty line is the end of the previous one, not a line.
    if (out.size() > 0 && out.back().isEmpty())
        out.removeLast();
    return out;
}

void TuxCustomRichEdit::SetLines(const QStringList &lines)
{
    // Muting the replacement and calling Change afterwards gives listeners one report, or none if
    // the caller had already muted changes.
    const bool mute = muteChange_;
    muteChange_ = true;
    setPlainText(lines.join(QLatin1Char('\n')));
    muteChange_ = mute;
    Change();
}

QByteArray TuxCustomRichEdit::SaveToBytes() const
{
    // Writes CR LF where the document has LF; LoadFromBytes turns it back.
    if (plainText_)
        return win1252::encode(toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    return rtf::write(document());
}

void TuxCustomRichEdit::LoadFromBytes(const QByteArray &data)
{
    const bool mute = muteChange_;
    muteChange_ = true;
    if (plainText_) {
        setPlainText(win1252::decode(data).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } else {
        rtf::read(data, document());
    }
    // Caret and modified flag are reset before the mute ends, so a load counts as unmodified.
    // GridKeys depends on that flag for Escape.
    moveCursor(QTextCursor::Start);
    document()->setModified(false);
    muteChange_ = mute;
}

bool TuxCustomRichEdit::Modified() const
{
    return document()->isModified();
}

void TuxCustomRichEdit::SetModified(bool v)
{
    document()->setModified(v);
}

void TuxCustomRichEdit::SetGutterWidth(int v)
{
    gutterWidth_ = v;
    UpdateFormatRect();
}

void TuxCustomRichEdit::SetWordWrap(bool v)
{
    wordWrap_ = v;
    // With printer width the paper sets the wrapping, so the value is only stored until
    // UpdateFormatRect next runs with window width.
    if (editWidth_ != rewPrinterSize)
        setLineWrapMode(v ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TuxCustomRichEdit::UpdateFormatRect()
{
    // The gutter is a left margin of the text inside the frame's margins.
    QMargins m = frame_->Enabled() ? frame_->GetTextMargins() : QMargins();
    // The first two pixels of the gutter add nothing: a width of 10 on a frame margin of 3 gives
    // 11, and widths up to 2 leave it at 3.
    m.setLeft(m.left() + qMax(0, gutterWidth_ - 2));
    setViewportMargins(m);
    if (editWidth_ == rewPrinterSize) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        // The rectangle is in twips, 1440 to the inch: 9360 twips at 96 dpi wrap at 624 pixels. At
        // least one pixel is kept when the margins use up the paper.
        setLineWrapColumnOrWidth(qMax(1, uxTwipsToPixels(GetPrintMarginRect().width(), ScreenDpi())));
    } else {
        setLineWrapMode(wordWrap_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    }
}

void TuxCustomRichEdit::SetEditWidth(TuxRichEditWidth v)
{
    editWidth_ = v;
    UpdateFormatRect();
}

void TuxCustomRichEdit::SetPrintPageSize(int v)
{
    printPageSize_ = v;
    if (editWidth_ == rewPrinterSize)
        UpdateFormatRect();
}

void TuxCustomRichEdit::SetPrintLandscape(bool v)
{
    printLandscape_ = v;
    if (editWidth_ == rewPrinterSize)
        UpdateFormatRect();
}

QWidget *TuxCustomRichEdit::ParentGrid() const
{
    return uxParentIsGrid(this) ? parentWidget() : nullptr;
}

bool TuxCustomRichEdit::HandKeyToGrid(QKeyEvent *e)
{
    QWidget *grid = ParentGrid();
    if (!grid)
        return false;
    // Focus moves first, and the key is sent on only if the grid really received it. Either way
    // the key counts as handled, so the editor does not act on it too.
    grid->setFocus(Qt::OtherFocusReason);
    if (grid->hasFocus()) {
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
        QCoreApplication::sendEvent(grid, &copy);
    }
    e->accept();
    return true;
}

bool TuxCustomRichEdit::GridKeys(QKeyEvent *e)
{
    if (!ParentGrid())
        return false;
    const int k = e->key();
    const auto mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    bool toGrid = false;
    // Escape leaves only while the content is unmodified, so with changes it stays in the editor.
    // Up, Down and the page keys leave unless navigation keys are wanted or Alt is held, Home and
    // End only with Ctrl. Ctrl+Enter leaves even when returns are wanted.
    if (k == Qt::Key_Escape)
        toGrid = !Modified();
    else if (k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Up || k == Qt::Key_Down)
        toGrid = !wantNavigationKeys_ && !alt;
    else if (k == Qt::Key_Home || k == Qt::Key_End)
        toGrid = ctrl;
    else if (k == Qt::Key_Return || k == Qt::Key_Enter)
        toGrid = !(wantReturns_ && !ctrl);
    else if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        // Tab moves to the next cell only in a grid that uses tabs.
        auto *grid = qobject_cast<TCustomGrid *>(ParentGrid());
        // A parent that is not a TCustomGrid gets Tab regardless. In a grid without goTabs the key
        // is swallowed, or with wantTabs_ set goes on to the editor.
        toGrid = !grid || (grid->Options() & goTabs);
        if (!toGrid && !wantTabs_) {
            e->accept(); // a cell editor keeps no tab character
            return true;
        }
    }
    return toGrid && HandKeyToGrid(e);
}

void TuxCustomRichEdit::keyPressEvent(QKeyEvent *e)
{
    // Must come first: the rules below are for keys the grid did not take.
    if (GridKeys(e))
        return;
    const int k = e->key();
    const auto mods = e->modifiers();
    if (k == Qt::Key_F2) {
        // F2 is consumed even when the option is off.
        if (popupOptions_ & uxBit(rpoPopupEdit))
            OpenEditorWindow();
        e->accept();
        return;
    }
    const bool paste = (k == Qt::Key_Insert && (mods & Qt::ShiftModifier)) ||
                       (k == Qt::Key_V && (mods & Qt::ControlModifier));
    // canPaste asks canInsertFromMimeData about the clipboard and is also false for a read-only
    // control; the key then ends here.
    if (paste && !canPaste()) {
        e->accept();
        return;
    }
    // Applies outside a grid, because GridKeys has already handed Enter on when returns are
    // unwanted. The caret jumps to the start instead of breaking the line.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !wantReturns_) {
        moveCursor(QTextCursor::Start);
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void TuxCustomRichEdit::insertFromMimeData(const QMimeData *source)
{
    // Pasted rich text comes through the program's codec when it is RTF;
    // anything else (HTML, pictures) arrives as its plain text only.
    if (source->hasFormat(QStringLiteral("text/rtf"))) {
        QTextCursor c = textCursor();
        rtf::insert(source->data(QStringLiteral("text/rtf")), c);
        // textCursor gives a copy, so the visible caret follows the insertion only once the copy
        // is set back.
        setTextCursor(c);
    } else if (source->hasText()) {
        insertPlainText(source->text());
    }
}

bool TuxCustomRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // Has to accept the same kinds of data that insertFromMimeData can insert.
    return source->hasFormat(QStringLiteral("text/rtf")) || (source->hasText() && !source->text().isEmpty());
}

void TuxCustomRichEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTextEdit::mouseDoubleClickEvent(e);
    if (uxInheritsFromClassName(parentWidget(), QStringLiteral("TuxDBGrid")))
        OpenEditorWindow();
}

void TuxCustomRichEdit::mousePressEvent(QMouseEvent *e)
{
    // Taken before the base class handles the press and moves the caret.
    const int pos = cursorForPosition(e->position().toPoint()).position();
    if (e->button() == Qt::RightButton) {
        // A right click inside the selection keeps it; elsewhere the caret goes there.
        const QTextCursor c = textCursor();
        if (!(c.hasSelection() && pos >= c.selectionStart() && pos <= c.selectionEnd())) {
            QTextCursor moved = c;
            moved.setPosition(pos);
            setTextCursor(moved);
        }
    }
    if (e->button() == Qt::LeftButton) {
        QString link;
        // With detection off LinkAt is not called and the flag is cleared, so no earlier link
        // press lingers.
        linkPressed_ = autoURLDetect_ && LinkAt(pos, link, linkStart_, linkLength_);
    }
    // Read and cleared before the test, so a press of any button uses it up. With a 400 ms
    // interval, a grid click at 1000 and a press at 1300 make a double click. A press stamped
    // earlier than the click wraps to a huge unsigned difference and does not.
    const quint64 clicked = GridClickTime;
    GridClickTime = 0;
    if (e->button() == Qt::LeftButton && clicked != 0 && uxInheritsFromClassName(parentWidget(), QStringLiteral("TuxDBGrid")) &&
        e->timestamp() - clicked < quint64(QApplication::doubleClickInterval())) {
        mouseDoubleClickEvent(e);
        return;
    }
    QTextEdit::mousePressEvent(e);
}

void TuxCustomRichEdit::paintEvent(QPaintEvent *e)
{
    QTextEdit::paintEvent(e);
}

void TuxCustomRichEdit::resizeEvent(QResizeEvent *e)
{
    QTextEdit::resizeEvent(e);
    // Printer width does not depend on the window, so a resize leaves its wrapping alone.
    if (editWidth_ == rewWindowSize)
        UpdateFormatRect();
}

void TuxCustomRichEdit::ApplyFocusColor(bool focused)
{
    // The frame's colour without focus, the control's own colour with it.
    if (!frame_->Enabled() || !frame_->NonFocusColor().isValid() || frame_->IsTransparentEffective())
        return;
    QPalette pal = viewport()->palette();
    if (focused) {
        // A valid normalColor_ means the non-focus colour is showing; without it there is nothing
        // to restore.
        if (!normalColor_.isValid())
            return;
        pal.setColor(QPalette::Base, normalColor_);
        normalColor_ = QColor();
    } else {
        // Saved only once: a second call without focus, such as from showEvent, would otherwise
        // store the non-focus colour as the normal one.
        if (!normalColor_.isValid())
            normalColor_ = pal.color(QPalette::Base);
        pal.setColor(QPalette::Base, frame_->NonFocusColor());
    }
    viewport()->setPalette(pal);
}

void TuxCustomRichEdit::showEvent(QShowEvent *e)
{
    QTextEdit::showEvent(e);
    // A control shown without having had a focus event gets its colour here.
    ApplyFocusColor(hasFocus());
}

void TuxCustomRichEdit::focusInEvent(QFocusEvent *e)
{
    hasFocus_ = true;
    ApplyFocusColor(true);
    QTextEdit::focusInEvent(e);
    if (autoSelect_)
        selectAll();
}

void TuxCustomRichEdit::focusOutEvent(QFocusEvent *e)
{
    hasFocus_ = false;
    ApplyFocusColor(false);
    QTextEdit::focusOutEvent(e);
}

void TuxCustomRichEdit::Change()
{
    // The one place where muting takes effect; textChanged still arrives during a muted load but
    // stops here.
    if (muteChange_)
        return;
    if (OnChange)
        OnChange(this);
}
