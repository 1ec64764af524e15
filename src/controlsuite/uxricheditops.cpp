// The rich-text control's formatting, search, popup menu, links and printing.
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <memory>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/uxfinddialog.h"
#include "controlsuite/uxrichedit.h"
#include "controlsuite/uxrichmeasure.h"
#include "platform/os/Desktop.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPrint.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageService.h"

namespace {

// The character format of the selection's first character (of the caret's
// position without a selection), as the platform reports the selection's format.
QTextCharFormat selectionFormat(const QTextEdit *edit)
{
    // QTextCursor::charFormat() describes the character before the cursor, so the selection's
    // first character is read from one position past its start: for a selection from 5 to 9 the
    // cursor goes to 6 and reports the character at 5. A separate cursor is used so that the
    // control's own selection does not move.
    QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        return c.charFormat();
    QTextCursor first(edit->document());
    first.setPosition(c.selectionStart());
    first.movePosition(QTextCursor::NextCharacter);
    return first.charFormat();
}

// Runs `apply` on each paragraph of the selection as one undo step.
template <typename F>
void forEachSelectedBlock(QTextEdit *edit, F apply)
{
    // Without a selection both ends are the caret, so only its paragraph is visited. An end that
    // sits on the first position of a paragraph still counts that paragraph as selected. The
    // working cursor reaches `apply` without a selection, so its block changes touch that one
    // paragraph.
    QTextCursor sel = edit->textCursor();
    QTextCursor c(edit->document());
    c.beginEditBlock();
    const QTextBlock last = edit->document()->findBlock(sel.selectionEnd());
    for (QTextBlock b = edit->document()->findBlock(sel.selectionStart()); b.isValid(); b = b.next()) {
        c.setPosition(b.position());
        apply(c, b);
        // The test follows the call so that the last paragraph is changed too, and so that a range
        // of one paragraph runs exactly once.
        if (b == last)
            break;
    }
    c.endEditBlock();
}

} // namespace

// ---- formatting ----

void TuxCustomRichEdit::ApplySelectionFont(const QString &name, double size, const QColor &color, unsigned style)
{
    // All four effects are set here, on or off, so a flag missing from `style` removes that effect
    // from the whole selection. The colour is different: an invalid one is left out of the format,
    // and the merge then keeps whatever colour each run of text has. Face names are cut to 31
    // characters.
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name.left(31)});
    f.setFontPointSize(size);
    f.setFontWeight((style & fsBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style & fsItalic);
    f.setFontUnderline(style & fsUnderline);
    f.setFontStrikeOut(style & fsStrikeOut);
    if (color.isValid())
        f.setForeground(color);
    mergeCurrentCharFormat(f);
}

// Effects are 0 bold, 1 italic, 2 underline and 3 strikeout; another number changes nothing. The
// format carries just the one property, so merging it leaves face, size and the other effects as
// they are. It does not call BeginFieldEdit, so the caller has to do that first, as the three
// setters below do.
void TuxCustomRichEdit::ToggleSelectionEffect(int effect, bool on)
{
    QTextCharFormat f;
    switch (effect) {
    case 0: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case 1: f.setFontItalic(on); break;
    case 2: f.setFontUnderline(on); break;
    case 3: f.setFontStrikeOut(on); break;
    default: return;
    }
    mergeCurrentCharFormat(f);
}

void TuxCustomRichEdit::SetSelectionBold(bool on)
{
    BeginFieldEdit();
    ToggleSelectionEffect(0, on);
}

void TuxCustomRichEdit::SetSelectionItalic(bool on)
{
    BeginFieldEdit();
    ToggleSelectionEffect(1, on);
}

void TuxCustomRichEdit::SetSelectionUnderline(bool on)
{
    BeginFieldEdit();
    ToggleSelectionEffect(2, on);
}

void TuxCustomRichEdit::ApplySelectionHighlight(const QColor &color)
{
    if (!color.isValid()) {
        // Clearing leaves no background at all, rather than the window's
        // colour painted over the text as a highlight of its own.
        ClearSelectionHighlight();
    } else if (richEditVersion_ >= 2) {
        QTextCharFormat f;
        f.setBackground(color);
        textCursor().mergeCharFormat(f);
    }
    // Below version 2 the selection stays as it was; from version 2 on it collapses to its start,
    // whether the highlight was set or cleared.
    if (richEditVersion_ < 2)
        return;
    // textCursor() returns a copy, so the moved caret has no effect on the control until
    // setTextCursor hands it back.
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    setTextCursor(c);
}

QColor TuxCustomRichEdit::GetSelectionHighlight() const
{
    const QColor base = palette().color(QPalette::Base);
    if (richEditVersion_ < 2)
        return base;
    const QTextCharFormat f = selectionFormat(this);
    // Text without a background brush reports the window's base colour, the same answer that
    // versions below 2 give for any text. A caller therefore can't tell "no highlight" from a
    // highlight in exactly that colour.
    return f.background().style() == Qt::NoBrush ? base : f.background().color();
}

void TuxCustomRichEdit::GetParagraphIndents(int &offset, int &rightIndent, int &startIndent) const
{
    // The values come from the paragraph holding the caret, which in a selection over several
    // paragraphs may be its first or its last, depending on the direction of selecting.
    const TuxParagraphFormat p = uxParagraphFormatOf(textCursor().block());
    offset = p.offset;
    rightIndent = p.rightIndent;
    startIndent = p.startIndent;
}

TuxParagraphFormat TuxCustomRichEdit::GetParagraphFormat() const
{
    TuxParagraphFormat p = uxParagraphFormatOf(textCursor().block());
    // Spacing reads as zero below version 2, matching SetParagraphFormat, which drops the same
    // spacing bits from its mask for those versions.
    if (richEditVersion_ < 2) {
        p.spaceBefore = p.spaceAfter = p.lineSpacing = p.lineSpacingRule = 0;
    }
    return p;
}

// Only the properties named in `mask` are written, so each selected paragraph keeps its own values
// for the rest. The alignment is taken from `alignText` and not from `values`, and the text is
// read only when pmAlignment is set; callers that leave that bit out can pass an empty string, as
// SetBullet does.
void TuxCustomRichEdit::SetParagraphFormat(unsigned mask, const QString &alignText, const TuxParagraphFormat &values)
{
    BeginFieldEdit();
    TuxParagraphFormat v = values;
    if (mask & TuxParagraphFormat::pmAlignment)
        v.alignment = uxAlignmentOfText(alignText);
    if (richEditVersion_ < 2)
        mask &= ~unsigned(TuxParagraphFormat::pmSpaceBefore | TuxParagraphFormat::pmSpaceAfter |
                          TuxParagraphFormat::pmLineSpacing);
    // Shared by all calls of the lambda: the first paragraph that needs a bullet creates the list
    // and later ones join it, so they form one list instead of one list each.
    QTextList *list = nullptr;
    forEachSelectedBlock(this, [&](QTextCursor &c, const QTextBlock &b) {
        QTextBlockFormat bf = b.blockFormat();
        uxApplyParagraphFormat(bf, mask, v);
        c.setBlockFormat(bf);
        // A return inside the lambda ends the work on this paragraph only; the loop goes on with
        // the next one.
        if (!(mask & TuxParagraphFormat::pmNumbering))
            return;
        if (v.bullet) {
            // A paragraph that is already in a list stays in that list.
            if (b.textList())
                return;
            if (list) {
                list->add(b);
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                list = c.createList(lf);
            }
        } else if (QTextList *l = b.textList()) {
            l->remove(b);
            // Taking a block out of a list makes Qt add the list's indent to the block's own. The
            // format is therefore read again after remove() and its indent set to 0, or the former
            // bullet would stay shifted to the right.
            QTextBlockFormat keep = c.blockFormat();
            keep.setIndent(0);
            c.setBlockFormat(keep);
        }
    });
}

// Turning bullets on also sets an offset of 720 twips, half an inch. Turning them off passes
// pmNumbering alone, so the offset value in `p` is not applied; this path relies on a default
// TuxParagraphFormat having no bullet.
void TuxCustomRichEdit::SetBullet(bool on)
{
    BeginFieldEdit();
    TuxParagraphFormat p;
    if (on) {
        p.bullet = true;
        p.offset = 720;
        SetParagraphFormat(TuxParagraphFormat::pmNumbering | TuxParagraphFormat::pmOffset, QString(), p);
    } else {
        SetParagraphFormat(TuxParagraphFormat::pmNumbering, QString(), p);
    }
}

bool TuxCustomRichEdit::CanPasteFromClipboard() const
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    // A picture alone cannot be pasted into the text.
    if (mime->hasImage())
        return false;
    // Whether the control is read-only is not tested here; uxPopupMenuItems combines this answer
    // with the read-only state before it enables Paste.
    return canInsertFromMimeData(mime);
}

bool TuxCustomRichEdit::CanUndo() const
{
    return document()->isUndoAvailable();
}

bool TuxCustomRichEdit::CanRedo() const
{
    return document()->isRedoAvailable();
}

bool TuxCustomRichEdit::CanFindNext() const
{
    // The search state is created on first use by the dialogs, FindWith or ReplaceNextMatch, so a
    // null pointer means that nothing has been searched for yet.
    return search_ && !search_->RecentSearchText.isEmpty();
}

bool TuxCustomRichEdit::HasSelection() const
{
    return textCursor().hasSelection();
}

// ---- units ----

QString TuxCustomRichEdit::FormatMeasurement(double value) const
{
    // This and the three conversions below pass on the control's units_, so texts and numbers that
    // go through them agree on the unit.
    return uxFormatMeasurement(units_, value);
}

QString TuxCustomRichEdit::FormatSnappedMeasurement(int step, double value) const
{
    return uxFormatSnappedMeasurement(units_, step, value);
}

int TuxCustomRichEdit::MeasurementToTwips(const QString &text) const
{
    return uxMeasurementToTwips(units_, text);
}

double TuxCustomRichEdit::TwipsToMeasurement(int twips) const
{
    return uxTwipsToMeasurement(units_, twips);
}

// ---- font dialog ----

void TuxCustomRichEdit::ShowFontDialog()
{
    // The dialog opens on the format of the selection's first character, even when the selection
    // mixes fonts.
    const QTextCharFormat f = selectionFormat(this);
    const QColor remembered = f.foreground().style() == Qt::NoBrush ? palette().color(QPalette::Text)
                                                                     : f.foreground().color();
    QFontDialog dialog(f.font(), this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    // With the edit width tied to the printer, the dialog is limited to scalable fonts.
    if (editWidth_ == rewPrinterSize)
        dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // QFontDialog offers no colour, so the same value goes in as both the chosen and the
    // remembered colour. ApplyFontChoice sees them equal and leaves the text's colours alone.
    ApplyFontChoice(dialog.selectedFont(), remembered, remembered);
}

// Translates a QFont into the style bits of ApplySelectionFont. A font sized in pixels reports a
// point size of -1, in which case 10 points are used.
void TuxCustomRichEdit::ApplyFontChoice(const QFont &font, const QColor &color, const QColor &remembered)
{
    BeginFieldEdit();
    unsigned style = 0;
    if (font.bold())
        style |= fsBold;
    if (font.italic())
        style |= fsItalic;
    if (font.underline())
        style |= fsUnderline;
    if (font.strikeOut())
        style |= fsStrikeOut;
    // The colour the selection started with means "keep each one's colour".
    ApplySelectionFont(font.family(), font.pointSizeF() > 0 ? font.pointSizeF() : 10, color == remembered ? QColor() : color,
                       style);
}

// ---- search ----

QString TuxCustomRichEdit::RecentSearchText() const
{
    return search_ ? search_->RecentSearchText : QString();
}

// Serves both dialogs. The dialog is built on first use, then kept and shown again, since closing
// must not delete it while the control still refers to it. `dialog` is a reference so that a newly
// built one gets back to the caller. The search state is created before the callbacks are wired,
// because SearchDialogFind and SearchDialogReplace use it without a null test.
void TuxCustomRichEdit::ShowSearchDialog(TuxFindDialog *&dialog, bool replace)
{
    if (!search_)
        search_ = std::make_unique<TuxSearchState>();
    if (!dialog) {
        dialog = new TuxFindDialog(window(), replace);
        dialog->setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        TuxFindDialog *d = dialog;
        d->OnFind = [this, d] { SearchDialogFind(d); };
        d->OnReplace = [this](bool all) { SearchDialogReplace(all); };
    }
    // selectedText() marks paragraph breaks with U+2029. A selection across paragraphs is no use
    // as a search text, so the last searched text is offered instead, as it is when nothing is
    // selected.
    const QString selected = textCursor().selectedText();
    dialog->SetFindText(selected.isEmpty() || selected.contains(QChar::ParagraphSeparator) ||
                                selected.contains(QLatin1Char('\r'))
                            ? search_->RecentSearchText
                            : selected);
    search_->Start(textCursor().selectionStart());
    dialog->show();
    dialog->raise();
}

void TuxCustomRichEdit::ShowFindDialog()
{
    // ShowSearchDialog needs a reference to a plain pointer, so the member is passed through a
    // local and stored again afterwards; without the last assignment a new dialog would be built
    // on each call.
    TuxFindDialog *d = findDialog_;
    ShowSearchDialog(d, false);
    findDialog_ = d;
}

void TuxCustomRichEdit::ShowReplaceDialog()
{
    TuxFindDialog *d = replaceDialog_;
    ShowSearchDialog(d, true);
    replaceDialog_ = d;
}

void TuxCustomRichEdit::NoMoreMatches()
{
    MessageService::instance().show(uxDefaultIntl()->UserMessages()->LocateNoMoreMatches(), windowTitle(),
                                    MessageService::IconInformation);
}

void TuxCustomRichEdit::SearchDialogFind(TuxFindDialog *dialog)
{
    // Stored before the search because FindWith takes its text from the search state and not from
    // the dialog.
    search_->RecentSearchText = dialog->FindText();
    // When Find Next was pressed in the replace dialog, the find dialog gets the same text, so the
    // two don't disagree when it is next used.
    if (findDialog_ && dialog != findDialog_)
        findDialog_->SetFindText(dialog->FindText());
    // Each dialog's Find Next searches with its own options.
    FindWith(dialog->Options());
}

void TuxCustomRichEdit::SearchDialogReplace(bool all)
{
    search_->RecentSearchText = replaceDialog_->FindText();
    ReplaceNextMatch(all);
}

bool TuxCustomRichEdit::FindNextMatch()
{
    // Repeats the last search with the find dialog's options, or with none if that dialog was
    // never opened.
    return FindWith(findDialog_ ? findDialog_->Options() : 0u);
}

bool TuxCustomRichEdit::FindWith(unsigned options)
{
    if (!search_)
        search_ = std::make_unique<TuxSearchState>();
    QTextCursor c = textCursor();
    // The last three arguments ask for a plain search: no replacing, no replacement text, not all
    // matches. The search moves the local cursor `c`, and setTextCursor then makes the result
    // visible before any message appears.
    const bool found = uxFindOrReplace(document(), c, *search_, search_->RecentSearchText, options, false, {}, false);
    setTextCursor(c);
    if (!found)
        NoMoreMatches();
    return found;
}

bool TuxCustomRichEdit::ReplaceNextMatch(bool all)
{
    if (!search_)
        search_ = std::make_unique<TuxSearchState>();
    // A read-only control returns false without the "no more matches" message, so false does not
    // always mean that the text was not found.
    if (EffectiveReadOnly())
        return false;
    BeginFieldEdit();
    QTextCursor c = textCursor();
    const unsigned options = replaceDialog_ ? replaceDialog_->Options() : 0u;
    const QString with = replaceDialog_ ? replaceDialog_->ReplaceText() : QString();
    // The edit block joins all replacements of a Replace All into a single undo step. It is closed
    // before the message is shown.
    c.beginEditBlock();
    const bool found = uxFindOrReplace(document(), c, *search_, search_->RecentSearchText, options, true, with, all);
    c.endEditBlock();
    setTextCursor(c);
    if (!found)
        NoMoreMatches();
    return found;
}

bool TuxCustomRichEdit::ReplaceTextAt(const QString &searchStr, const QString &replaceStr, unsigned options)
{
    // The search starts at the selection's start, so a match that is itself selected can be found
    // again. A negative result means no match, and then neither the field edit nor the text is
    // touched.
    const int at = uxSearchDocument(document(), searchStr, textCursor().selectionStart(), options);
    if (at < 0)
        return false;
    BeginFieldEdit();
    QTextCursor c = textCursor();
    c.setPosition(at);
    // The match is taken to be as long as the search text: "abc" found at 12 selects 12 to 15.
    // insertText then replaces that selection and leaves the caret behind the new text.
    c.setPosition(at + int(searchStr.size()), QTextCursor::KeepAnchor);
    c.insertText(replaceStr);
    setTextCursor(c);
    return true;
}

// ---- popup menu ----

std::vector<TuxPopupItemState> uxPopupMenuItems(TuxRichEditPopupOptions options, const TuxPopupState &s)
{
    // Works out the menu from the options and the state alone, without touching a control. Options
    // that can't apply are removed first; visibility of items and separators is then derived from
    // what is left, so a removed item can't leave its separator behind.
    const TuxRichEditPopupMenuLabels *l = uxDefaultIntl()->RichEdit()->PopupMenuLabels();
    if (!s.spellClass)
        options &= ~uxBit(rpoPopupMSWordSpellCheck);
    // Read-only keeps at most Edit, Cut, Copy, Paste and Find. Cut and Paste stay visible but are
    // disabled further down.
    if (s.readOnly)
        options &= uxBit(rpoPopupEdit) | uxBit(rpoPopupCut) | uxBit(rpoPopupCopy) | uxBit(rpoPopupPaste) |
                   uxBit(rpoPopupFind);
    auto has = [options](std::initializer_list<int> members) {
        for (int m : members)
            if (options & uxBit(m))
                return true;
        return false;
    };
    // True if an option numbered `first` or higher is left. The separators after the clipboard and
    // style groups use it to see whether anything follows, so the order of the option numbers must
    // match the order of the menu groups.
    auto from = [options](int first) { return (options >> first) != 0; };
    std::vector<TuxPopupItemState> items(rpiCount);
    // A separator shows only with something on both sides. With Edit as the sole option, for
    // example, removing its bit leaves 0 and the first separator stays hidden.
    auto set = [&](TuxPopupItem i, const QString &caption, bool visible) {
        items[i].caption = caption;
        items[i].visible = visible;
    };
    const QString sep = QStringLiteral("-");
    // Inserting objects needs both the option and OLE enabled. The combined value also decides the
    // two separators near it.
    const bool insertObject = has({rpoPopupInsertObject}) && !s.oleDisabled;
    set(rpiEdit, s.readOnly ? l->ViewCaption() : l->EditCaption(), has({rpoPopupEdit}));
    set(rpiSep1, sep, has({rpoPopupEdit}) && (options & ~uxBit(rpoPopupEdit)) != 0);
    set(rpiCut, l->CutCaption(), has({rpoPopupCut}));
    set(rpiCopy, l->CopyCaption(), has({rpoPopupCopy}));
    set(rpiPaste, l->PasteCaption(), has({rpoPopupPaste}));
    set(rpiSep2, sep, has({rpoPopupCut, rpoPopupCopy, rpoPopupPaste}) && from(rpoPopupBold));
    set(rpiBold, l->BoldCaption(), has({rpoPopupBold}));
    set(rpiItalic, l->ItalicCaption(), has({rpoPopupItalic}));
    set(rpiUnderline, l->UnderlineCaption(), has({rpoPopupUnderline}));
    set(rpiSep3, sep, has({rpoPopupBold, rpoPopupItalic, rpoPopupUnderline}) && from(rpoPopupFont));
    set(rpiFont, l->FontCaption(), has({rpoPopupFont}));
    set(rpiBullet, l->BulletStyleCaption(), has({rpoPopupBullet}));
    set(rpiParagraph, l->ParagraphCaption(), has({rpoPopupParagraph}));
    set(rpiTabs, l->TabsCaption(), has({rpoPopupTabs}));
    set(rpiSep4, sep,
        has({rpoPopupFont, rpoPopupBullet, rpoPopupParagraph, rpoPopupTabs}) &&
            (has({rpoPopupFind, rpoPopupReplace}) || insertObject || has({rpoPopupMSWordSpellCheck})));
    set(rpiFind, l->FindCaption(), has({rpoPopupFind}));
    set(rpiReplace, l->ReplaceCaption(), has({rpoPopupReplace}));
    set(rpiSep5, sep, insertObject && has({rpoPopupFind, rpoPopupReplace}));
    set(rpiInsertObject, l->InsertObjectCaption(), insertObject);
    set(rpiSpellCheck, l->SpellCheckCaption(), has({rpoPopupMSWordSpellCheck}));
    items[rpiCut].enabled = s.hasSelection && !s.readOnly;
    // Copy needs only a selection, since it does not change the text.
    items[rpiCopy].enabled = s.hasSelection;
    items[rpiPaste].enabled = s.canPaste && !s.readOnly;
    items[rpiBullet].checked = s.bullet;
    items[rpiBold].checked = s.bold;
    items[rpiItalic].checked = s.italic;
    items[rpiUnderline].checked = s.underline;
    return items;
}

QMenu *TuxCustomRichEdit::BuiltInPopupMenu()
{
    if (popup_)
        return popup_;
    // The member is set before UpdatePopupMenuItems runs below. That method calls back into this
    // one and must find the menu already there, or the two would call each other without end.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("BuiltInPopupMenu"));
    // Actions are added in the order of TuxPopupItem, separators and hidden items included, so an
    // action's index equals its item number. PopupAction and UpdatePopupMenuItems depend on this.
    for (int i = 0; i < rpiCount; ++i) {
        auto *a = new QAction(popup_);
        const auto item = TuxPopupItem(i);
        if (item == rpiSep1 || item == rpiSep2 || item == rpiSep3 || item == rpiSep4 || item == rpiSep5)
            a->setSeparator(true);
        if (item == rpiBold || item == rpiItalic || item == rpiUnderline || item == rpiBullet)
            a->setCheckable(true);
        a->setData(i);
        popup_->addAction(a);
        // For a checkable item Qt has already flipped the check mark, so `checked` is the state
        // wanted and goes straight to the setter. The item is captured by value because the loop
        // variable is gone when the action fires.
        connect(a, &QAction::triggered, this, [this, item](bool checked) {
            // A conversion error is turned into a message here, so that it does not travel up
            // through Qt's signal delivery.
            try {
                switch (item) {
                case rpiEdit: OpenEditorWindow(); break;
                case rpiCut: cut(); break;
                case rpiCopy: copy(); break;
                case rpiPaste: paste(); break;
                case rpiBold: SetSelectionBold(checked); break;
                case rpiItalic: SetSelectionItalic(checked); break;
                case rpiUnderline: SetSelectionUnderline(checked); break;
                case rpiFont: ShowFontDialog(); break;
                case rpiBullet: SetBullet(checked); break;
                case rpiParagraph: ShowParagraphDialog(); break;
                case rpiTabs: ShowTabDialog(); break;
                case rpiFind: ShowFindDialog(); break;
                case rpiReplace: ShowReplaceDialog(); break;
                case rpiInsertObject: InsertOleObject(); break;
                case rpiSpellCheck: SpellCheck(); break;
                default: break;
                }
            } catch (const EConvertError &e) {
                MessageService::instance().show(e.Message(), windowTitle(), MessageService::IconError);
            }
        });
    }
    UpdatePopupMenuItems();
    return popup_;
}

QAction *TuxCustomRichEdit::PopupAction(TuxPopupItem item)
{
    // Building the menu on demand lets this work before the menu was ever opened. A number outside
    // the list gives null.
    return BuiltInPopupMenu()->actions().value(item);
}

void TuxCustomRichEdit::UpdatePopupMenuItems()
{
    TuxPopupState s;
    s.readOnly = EffectiveReadOnly();
    s.hasSelection = HasSelection();
    s.canPaste = CanPasteFromClipboard();
    s.oleDisabled = oleOptions_ & uxBit(reoDisableOLE);
    s.spellClass = uxInheritsFromClassName(this, QStringLiteral("TuxDBRichEditMSWord"));
    // The bullet mark follows the caret's paragraph, while bold, italic and underline follow the
    // first selected character.
    s.bullet = GetParagraphFormat().bullet;
    const QTextCharFormat f = selectionFormat(this);
    // Weights of 700 and above count as bold, so a black face is checked and a demi-bold one is
    // not.
    s.bold = f.fontWeight() >= QFont::Bold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    const auto items = uxPopupMenuItems(popupOptions_, s);
    const auto actions = BuiltInPopupMenu()->actions();
    for (int i = 0; i < rpiCount && i < actions.size(); ++i) {
        QAction *a = actions[i];
        if (!a->isSeparator())
            a->setText(items[size_t(i)].caption);
        a->setVisible(items[size_t(i)].visible);
        a->setEnabled(items[size_t(i)].enabled);
        // setChecked() emits toggled() but not triggered(), so bringing the check marks up to date
        // does not run the formatting commands connected above.
        if (a->isCheckable())
            a->setChecked(items[size_t(i)].checked);
    }
}

void TuxCustomRichEdit::contextMenuEvent(QContextMenuEvent *e)
{
    if (contextMenuPolicy() != Qt::DefaultContextMenu) {
        QTextEdit::contextMenuEvent(e);
        return;
    }
    // Selection, clipboard and caret may have changed since the last opening, so the states are
    // worked out again each time. popup() returns at once and does not wait for a choice.
    UpdatePopupMenuItems();
    BuiltInPopupMenu()->popup(e->globalPos());
    e->accept();
}

// ---- links ----

bool TuxCustomRichEdit::LinkAt(int position, QString &link, int &start, int &length) const
{
    static const QRegularExpression url(QStringLiteral(
        R"((?:(?:https?|ftp|file|mailto|news):|www\.)[^\s<>"]+)"), QRegularExpression::CaseInsensitiveOption);
    const QTextBlock b = document()->findBlock(position);
    if (!b.isValid())
        return false;
    const QString text = b.text();
    // Matches are counted from the start of the paragraph, positions from the start of the
    // document, so the block's position is subtracted here and added back for `start`.
    const int inBlock = position - b.position();
    for (auto it = url.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString found = m.captured();
        // Closing punctuation after an address belongs to the sentence.
        while (!found.isEmpty() && QStringLiteral(".,;:!?)'").contains(found.back()))
            found.chop(1);
        const int s = int(m.capturedStart());
        // The test uses the shortened text. In a block at 100, a match at 4 with 12 characters and
        // a closing full stop keeps 11: positions 104 to 114 hit, 115 does not, and the result is
        // start 104, length 11. The output arguments are written only on a hit.
        if (inBlock >= s && inBlock < s + found.size()) {
            link = found;
            start = b.position() + s;
            length = int(found.size());
            return true;
        }
    }
    return false;
}

void TuxCustomRichEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QTextEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !linkPressed_)
        return;
    // Cleared before the position is checked, so that a left release away from the link also ends
    // the press.
    linkPressed_ = false;
    QString link;
    int start = 0, length = 0;
    const int pos = cursorForPosition(e->position().toPoint()).position();
    // The release must land on a link that starts where the pressed one did; dragging from one
    // link to another opens neither.
    if (!autoURLDetect_ || !LinkAt(pos, link, start, length) || start != linkStart_)
        return;
    bool useDefault = true;
    // DoURLOpen can handle the link itself by switching useDefault off; otherwise the desktop
    // opens it under a wait cursor.
    DoURLOpen(link, useDefault);
    if (useDefault) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Desktop::instance().openUrl(link);
        QApplication::restoreOverrideCursor();
    }
}

// ---- printing ----

QRect TuxCustomRichEdit::GetPrintMarginRect() const
{
    // At 1440 dots per inch the paper's size comes out in twips, the unit paintPage and pagedClone
    // expect. Landscape swaps the sides before the margins are taken off, so they apply to the
    // turned sheet.
    QSize paper = uxPageSizeOfPaper(printPageSize_).sizePixels(1440);
    if (printLandscape_)
        paper.transpose();
    return uxPrintMarginRect(printMargins_, units_, paper.width(), paper.height(), 0, 0, 1440, 1440);
}

namespace {

// The text laid out on pages of the print rectangle (pixels at 96 per inch).
std::unique_ptr<QTextDocument> pagedClone(const QTextDocument *doc, const QRect &twips)
{
    // Page size and margin are changed on a clone, so the text on screen is not laid out anew. The
    // document margin is 0 because the print rectangle already leaves the margins out.
    std::unique_ptr<QTextDocument> clone(doc->clone());
    clone->setDocumentMargin(0);
    // 1440 twips and 96 pixels both make an inch, hence the division by 15: 9360 by 12960 twips
    // become 624 by 864 pixels. qMax keeps both sides positive when the margins leave no room.
    clone->setPageSize(QSizeF(qMax(1, twips.width()) / 15.0, qMax(1, twips.height()) / 15.0));
    return clone;
}

// Page i of the laid-out text, at its place on the paper of a device of `dpi`.
void paintPage(QPainter &painter, QTextDocument &paged, const QRect &twips, int i, double dpi)
{
    const QSizeF page = paged.pageSize();
    painter.save();
    // The order matters. The first shift is in device dots: at 1200 dpi a left edge of 1440 twips
    // gives 1200. The scale, 12.5 there, then turns layout pixels into dots, and the last shift,
    // in layout pixels, brings page i to the top: for page index 2 with a height of 864 it is
    // -1728. save and restore keep the shifts from adding up over the pages.
    painter.translate(twips.left() * dpi / 1440.0, twips.top() * dpi / 1440.0);
    painter.scale(dpi / 96.0, dpi / 96.0);
    painter.translate(0, -i * page.height());
    paged.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
    painter.restore();
}

} // namespace

int TuxCustomRichEdit::PrintPageCount() const
{
    // A page rectangle that has been set wins over the margins. PrintToPdf and Print choose the
    // same way, so this count agrees with what they put out. An empty text still counts as one
    // page.
    const QRect r = pageRect_.isEmpty() ? GetPrintMarginRect() : pageRect_;
    return qMax(1, pagedClone(document(), r)->pageCount());
}

bool TuxCustomRichEdit::PrintToPdf(const QString &fileName, const QString &caption)
{
    const QRect r = pageRect_.isEmpty() ? GetPrintMarginRect() : pageRect_;
    auto clone = pagedClone(document(), r);
    const int pages = qMax(1, clone->pageCount());
    QPdfWriter writer(fileName);
    writer.setTitle(caption);
    writer.setResolution(1200);
    const auto orientation = printLandscape_ ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The layout has no margins of its own, because paintPage already shifts the text by the
    // rectangle's left and top; margins here would move it twice.
    writer.setPageLayout(QPageLayout(uxPageSizeOfPaper(printPageSize_), orientation, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int i = 0; i < pages; ++i) {
        // The writer starts with its first page open, so a new page is requested only from the
        // second one on.
        if (i > 0)
            writer.newPage();
        paintPage(painter, *clone, r, i, writer.resolution());
    }
    return painter.end();
}

void TuxCustomRichEdit::Print(const QString &caption)
{
    Printers &printers = Printers::instance();
    const QString printer = printers.currentPrinter();
    if (printer == Printers::pdfPrinterName()) {
        QString fileName = FileDialogs::instance().saveFileName(PdfFileCaption(), QDir::homePath(), PdfFileFilter());
        // An empty name means the file dialog was cancelled, which ends the printing without a
        // message.
        if (fileName.isEmpty())
            return;
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".pdf");
        if (!PrintToPdf(fileName, caption))
            MessageService::instance().show(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName),
                                            caption, MessageService::IconError);
        return;
    }
    const QRect r = pageRect_.isEmpty() ? GetPrintMarginRect() : pageRect_;
    // Shared because the paint callback below holds its own reference, which keeps the laid-out
    // copy alive for as long as the job may call it.
    std::shared_ptr<QTextDocument> clone = pagedClone(document(), r);
    PrintJob job;
    job.title = caption;
    // Page numbers start at 0, as paintPage expects.
    for (int i = 0; i < qMax(1, clone->pageCount()); ++i)
        job.pages.push_back(i);
    const QPageSize paper = uxPageSizeOfPaper(printPageSize_);
    const auto orientation = printLandscape_ ? QPageLayout::Landscape : QPageLayout::Portrait;
    job.layout = [paper, orientation](int) { return QPageLayout(paper, orientation, QMarginsF()); };
    // The resolution is asked of the device being painted on, so the same job fits a printer of
    // any resolution.
    job.paint = [clone, r](QPainter &painter, int i) { paintPage(painter, *clone, r, i, painter.device()->logicalDpiX()); };
    QString error;
    if (!printers.print(printer, job, &error))
        MessageService::instance().show(error, caption, MessageService::IconError);
}

int TuxCustomRichEdit::ScreenDpi() const
{
    return logicalDpiX();
}
