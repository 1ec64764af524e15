/*
 * Runs a single-line edit whose typing can be steered by a picture mask and whose text can be
 * bound to a dataset field. A key passes from keyPress through HandleKeyDown, which may hand it to
 * a parent grid, then HandleKeyPress and PictureKeyPress, and falls through to QLineEdit when none
 * of them consumes it. Field text comes in through DataChange and goes back through UpdateData,
 * which CheckExit triggers by way of the link. The flags modified_, focused_, settingText_ and
 * beginningEdit_ tie these paths together: they decide which text is shown, whether a change
 * counts as the user's, and whether a reload may replace what is being typed.
 */
#include "controlsuite/uxdbedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <cmath>

#include "controlsuite/uxwrapedit.h"

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxpict.h"
#include "controlsuite/Uxstr.h"
#include "controlsuite/uxSystem.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/gui/SystemBeep.h"
#include "platform/os/ErroSistema.h"

// ---------------------------------------------------------------- picture typing

TuxPictureKeyResult uxPictureKey(const QString &mask, bool autoFill, int maxLength, TuxEditText &st, QChar key)
{
    // Works on the copy in st and touches no widget, so the caller decides what to put into the
    // edit. Both selection values are clamped to the text first, which keeps the left and mid cuts
    // below in range.
    TuxPictureKeyResult result;
    const QString &text = st.text;
    const int oldLen = int(text.size());
    const int selStart = std::clamp(st.selStart, 0, oldLen);
    const int selLength = std::clamp(st.selLength, 0, oldLen - selStart);
    const QString before = text.left(selStart);
    const QString after = text.mid(selStart + selLength);
    QString candidate = before + key + after;
    // The limit counts only when the key makes the text longer. With maxLength 5 and five
    // characters, a plain key gives a candidate of 6 and returns with st unchanged, while a key
    // replacing one selected character stays at 5 and goes on.
    if (maxLength > 0 && candidate.size() > maxLength && text.size() < candidate.size())
        return result; // the edit's own length limit decides

    // CheckPicture may change the candidate in place, adding literals when autoFill is on. This is
    // why the caret arithmetic below measures the length again afterwards.
    TuxPictureValidator validator(mask, autoFill);
    TuxPictureResult status = validator.CheckPicture(candidate, autoFill);
    if (autoFill && status == picError) {
        // Where the mask wants a literal blank, the key goes after the blank.
        QString blank = before + u' ' + after;
        // The blank is tried on its own first. The key is joined on and checked again only if the
        // mask takes the blank, and if that fails too, status stays picError and the changed
        // candidate is never stored.
        if (validator.CheckPicture(blank, autoFill) != picError) {
            candidate = blank + key;
            status = validator.CheckPicture(candidate, autoFill);
        }
    }
    const bool wholeSelected = selLength > 0 && selLength == oldLen;
    const int newLen = int(candidate.size());
    switch (status) {
    // The caret moves by the growth of the text, so it lands behind auto-filled literals: caret 2
    // in a text of 2 that becomes 4 long goes to 2 + (4 - 2) = 4. Without growth, as when a
    // selection was replaced, it stands just behind the typed key.
    case picComplete:
        st.text = candidate;
        if (wholeSelected)
            st.selStart = newLen;
        else if (newLen > oldLen)
            st.selStart = selStart + (newLen - oldLen);
        else
            st.selStart = selStart + 1;
        st.selLength = 0;
        result.outcome = pkHandled;
        result.passes = true;
        break;
    // The text is stored although the mask is not yet satisfied, because a value has to pass
    // through unfinished states while it is typed. The outcome is the same as for a complete text,
    // and passes tells them apart.
    case picIncomplete:
        st.text = candidate;
        if (wholeSelected)
            st.selStart = newLen;
        else if (selLength == 0)
            st.selStart = selStart + (newLen - oldLen);
        else
            st.selStart = selStart + 1;
        st.selLength = 0;
        result.outcome = pkHandled;
        result.passes = false;
        break;
    // Characters behind the caret or selection may make the candidate fail only for the moment, so
    // such a key is passed on. At the end of the text nothing that follows can explain the
    // failure, and the key is refused.
    case picError:
        if (selStart + selLength < oldLen) {
            result.outcome = pkPassOn; // typing inside the text: the edit's own handling
            result.passes = false;
        } else {
            result.outcome = pkRefused;
            result.passes = false;
        }
        break;
    default: // empty or a malformed mask: the key goes on and passes
        result.outcome = pkPassOn;
        result.passes = true;
        break;
    }
    st.selStart = std::clamp(st.selStart, 0, int(st.text.size()));
    return result;
}

// A Qt property on the grid is asked first, then the published property of the same meaning, with
// false as the fallback. HandleKeyDown uses the answer to let Home, End, Left and Right leave the
// cell at the ends of the text.
bool uxGridAlwaysShowsEditor(const QWidget *grid)
{
    if (!grid)
        return false;
    if (grid->property("alwaysShowEditor").toBool())
        return true;
    return PublishedValue<bool>(dynamic_cast<const TPublishedObject *>(grid), QStringLiteral("AlwaysShowEditor"), false);
}

// Turns the field's edit mask into Qt's input mask, character by character. For example,
// !99/99/0000;1;_ becomes 00/00/9999;_ when the date separator is a slash: the exclamation mark
// goes, and 0 and 9 change places because Qt uses 9 for a required digit and 0 for an optional
// one.
QString uxEditMaskToInputMask(const QString &editMask)
{
    if (editMask.isEmpty())
        return QString();
    // The mask, then ";save literals;blank" at the end.
    QString body = editMask;
    QChar blank = u'_';
    const QStringList parts = editMask.split(u';');
    // The trailer is recognised by position from the end, so a semicolon inside the mask body does
    // no harm. With only the save part present, as in 00;1, two characters are cut and the blank
    // stays an underscore.
    if (parts.size() >= 3 && editMask.size() >= 4 && editMask.at(editMask.size() - 4) == u';') {
        body = editMask.left(editMask.size() - 4);
        blank = editMask.at(editMask.size() - 1);
    } else if (editMask.size() >= 2 && editMask.at(editMask.size() - 2) == u';') {
        body = editMask.left(editMask.size() - 2);
    }
    // The separators are read at conversion time. A later change of the settings shows up only
    // when the mask is converted and set again, which DataChange does on a reload.
    const FormatSettings &fs = FormatSettings::global();
    // Characters that Qt would read as mask codes need a backslash to stand for themselves. A
    // literal D in the body, for instance, would otherwise become an input position.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!\\;{}[]");
    auto literal = [&](QChar c) { return qtSpecial.contains(c) ? QString(u'\\') + c : QString(c); };
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        switch (c.unicode()) {
        case '!': break; // blanks trimmed: no counterpart, the blank character does it
        case '>':
            if (i + 1 < body.size() && body.at(i + 1) == u'<') {
                out += u'!';
                ++i;
            } else {
                out += u'>';
            }
            break;
        case '<': out += u'<'; break;
        case '\\':
            // The character after a backslash is taken literally and skipped by the loop. A
            // backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < body.size())
                out += literal(body.at(++i));
            break;
        case 'L': out += u'A'; break;
        case 'l': out += u'a'; break;
        case 'A': out += u'N'; break;
        case 'a': out += u'n'; break;
        case 'C': out += u'X'; break;
        case 'c': out += u'x'; break;
        case '0': out += u'9'; break;
        case '9': out += u'0'; break;
        case '#': out += u'#'; break;
        case ':': out += literal(fs.TimeSeparator); break;
        case '/': out += literal(fs.DateSeparator); break;
        default: out += literal(c); break;
        }
    }
    return out + u';' + (blank == u' ' ? QChar(u' ') : blank);
}

// ---------------------------------------------------------------- picture object

TuxDBCustomEdit *TuxDBPicture::edit() const
{
    // The cast is made at each call because the picture object is created in the TuxCustomMaskEdit
    // constructor, when the derived part does not exist yet and a stored cast would be null. For
    // an owner that is not data-aware the result is null and the object uses its own settings.
    return dynamic_cast<TuxDBCustomEdit *>(owner_);
}

// Decides for the accessors below whether the dataset or the object's own fields supply the mask.
// It is worked out afresh each time, so a new data source, dataset or field name takes effect
// without any notification.
bool TuxDBPicture::MaskFromDataSet() const
{
    TuxDBCustomEdit *e = edit();
    if (!fromDataSet_ || !e)
        return false;
    TDataSource *src = e->DataSource();
    TDataSet *ds = src ? src->DataSet() : nullptr;
    return ds && !e->DataField().isEmpty() && uxPictureMasksOf(ds) != nullptr;
}

QString TuxDBPicture::PictureMask() const
{
    // Once the dataset supplies masks, mask_ is not consulted, even if the dataset has none for
    // this field. The result is then empty and PictureInUse reports false.
    if (MaskFromDataSet()) {
        QString mask;
        bool autoFill = true, fourth = true;
        uxPictureMaskOfField(edit()->DataSource()->DataSet(), edit()->DataField(), true, mask, autoFill, fourth);
        return mask;
    }
    return mask_;
}

void TuxDBPicture::SetPictureMask(const QString &v)
{
    mask_ = v;
    writeBack();
}

bool TuxDBPicture::AutoFill() const
{
    if (MaskFromDataSet()) {
        QString mask;
        bool autoFill = true, fourth = true;
        uxPictureMaskOfField(edit()->DataSource()->DataSet(), edit()->DataField(), true, mask, autoFill, fourth);
        // Unlike PictureMask, this falls back to the object's own setting when the dataset holds
        // no mask for the field.
        if (!mask.isEmpty())
            return autoFill;
    }
    return autoFill_;
}

void TuxDBPicture::SetAutoFill(bool v)
{
    autoFill_ = v;
    writeBack();
}

bool TuxDBPicture::AllowInvalidExit() const
{
    // A mask from the dataset is binding, so leaving with an invalid text is refused whatever
    // allowInvalidExit_ holds.
    return MaskFromDataSet() ? false : allowInvalidExit_;
}

void TuxDBPicture::SetAllowInvalidExit(bool v)
{
    // The setting is ignored while the dataset supplies the mask. The stored value stays as it was
    // and counts again once the dataset no longer supplies one.
    if (!MaskFromDataSet())
        allowInvalidExit_ = v;
}

// Carries the object's own mask and auto-fill over to the dataset. An empty mask_ is not written,
// so clearing the mask here leaves the dataset's mask in place.
void TuxDBPicture::writeBack()
{
    if (!MaskFromDataSet() || mask_.isEmpty())
        return;
    uxSetPictureMaskOfField(edit()->DataSource()->DataSet(), edit()->DataField(), mask_, autoFill_, true, true, true,
                            false);
}

void TuxDBPicture::Assign(const TuxDBPicture &s)
{
    // Reads the source through its accessors, so a mask that the source takes from its dataset is
    // copied as a plain value. The target's fromDataSet_ and allowInvalidExit_ are left alone.
    mask_ = s.PictureMask();
    autoFill_ = s.AutoFill();
    writeBack();
}

// ---------------------------------------------------------------- mask edit

TuxCustomMaskEdit::TuxCustomMaskEdit(QWidget *parent) : QLineEdit(parent)
{
    frame_ = std::make_unique<TuxEditFrame>(this);
    picture_ = std::make_unique<TuxDBPicture>(this);
}

TuxCustomMaskEdit::~TuxCustomMaskEdit() = default;

bool TuxCustomMaskEdit::PictureInUse() const
{
    return usePictureMask_ && picture_ && !picture_->PictureMask().isEmpty();
}

void TuxCustomMaskEdit::DoCheckValue(bool passed)
{
    if (OnCheckValue)
        OnCheckValue(this, passed);
}

// An empty text passes, as does any text when no picture is in use; otherwise the mask must be
// complete. The check runs on a copy without auto-fill, so the edit's text is not changed.
// OnCheckValue is told the result on each call, and some callers validate just for that
// notification.
bool TuxCustomMaskEdit::ValidatePicture(const QString &text)
{
    bool ok = true;
    if (!text.isEmpty() && PictureInUse()) {
        TuxPictureValidator v(picture_->PictureMask(), picture_->AutoFill());
        QString t = text;
        ok = v.CheckPicture(t, false) == picComplete;
    }
    DoCheckValue(ok);
    return ok;
}

// Used after a paste, where the text arrives in one piece and the key-by-key filling has not run.
// The check's verdict is ignored because only the filled text matters here.
void TuxCustomMaskEdit::ApplyAutoFill()
{
    if (!PictureInUse())
        return;
    TuxPictureValidator v(picture_->PictureMask(), picture_->AutoFill());
    QString t = text();
    v.CheckPicture(t, picture_->AutoFill());
    // setText moves the caret to the end, so it is skipped when the mask added nothing.
    if (t != text())
        setText(t);
}

void TuxCustomMaskEdit::SetEditRect()
{
    if (frame_->Enabled())
        setTextMargins(frame_->GetTextMargins());
    else
        setTextMargins(QMargins());
}

// Returns true when the key is used up and QLineEdit must not see it. textChanged separately
// reports that the text was replaced, which the caller needs to mark the edit as modified.
bool TuxCustomMaskEdit::PictureKeyPress(QChar key, bool &textChanged)
{
    textChanged = false;
    // Control characters are not checked against the mask. Enter is consumed here unless the edit
    // takes line breaks, and the others go back to the caller.
    if (key.unicode() < 32)
        return key == u'\r' && !wantReturns_;
    TuxEditText st;
    st.text = text();
    // With a selection the caret may stand at either end of it, so the start is taken from the
    // selection instead.
    st.selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    st.selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const TuxPictureKeyResult r = uxPictureKey(picture_->PictureMask(), picture_->AutoFill(), maxLength(), st, key);
    switch (r.outcome) {
    case pkRefused:
        systembeep::beep();
        return true;
    case pkHandled:
        // setText also works on a read-only QLineEdit, so the test has to be made here. When it
        // fails, the text stays, but the key is still consumed and OnCheckValue still hears the
        // result.
        if (!isReadOnly() || st.text == text()) {
            // setText does not emit textEdited, the signal that marks typed changes. This flag
            // makes the textChanged handler mark the edit as modified instead.
            setModifiedInChange_ = true;
            setText(st.text);
            setModifiedInChange_ = false;
            // The caret has to be placed after setText, which would otherwise leave it at the end
            // of the text.
            setCursorPosition(st.selStart);
            textChanged = true;
        }
        DoCheckValue(r.passes);
        return true;
    case pkPassOn:
        if (!isReadOnly())
            DoCheckValue(r.passes);
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- data-aware edit

TuxDBCustomEdit::TuxDBCustomEdit(QWidget *parent) : TuxCustomMaskEdit(parent)
{
    link_ = std::make_unique<TFieldDataLink>();
    link_->OnDataChange = [this] { DataChange(); };
    link_->OnEditingChange = [this] { EditingChange(); };
    link_->OnUpdateData = [this] { UpdateData(); };
    link_->OnFocusRequest = [this] { setFocus(Qt::OtherFocusReason); };
    // textChanged fires for typing and for setText alike. An unbound edit therefore becomes
    // modified by a text set in code too, unless settingText_ marks the change as the control's
    // own.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!settingText_ && !Field())
            modified_ = true;
        if (setModifiedInChange_)
            SetModifiedState(true);
        if (OnChange)
            OnChange(this);
    });
    connect(this, &QLineEdit::textEdited, this, [this] { SetModifiedState(true); });
    // The guard calls CheckExit before the focus leaves, and a result of false keeps the focus
    // here.
    FocusGuard::instance().watch(this, [this](QWidget *) { return CheckExit(); });
}

TuxDBCustomEdit::~TuxDBCustomEdit()
{
    // No exit check may run on a half-destroyed control.
    FocusGuard::instance().unwatch(this);
    // The callbacks are cleared before the source is detached, so that detaching cannot call
    // DataChange or UpdateData on an object being destroyed.
    link_->OnDataChange = nullptr;
    link_->OnEditingChange = nullptr;
    link_->OnUpdateData = nullptr;
    link_->SetDataSource(nullptr);
}

// With a new source the widget starts read-only, and EditingChange opens it if the link is already
// editing. Without a source EditingChange has nothing to decide, so the link's own read-only
// setting is applied directly.
void TuxDBCustomEdit::SetDataSource(TDataSource *source)
{
    if (source && source != link_->DataSource())
        setReadOnly(true);
    link_->SetDataSource(source);
    if (!source)
        setReadOnly(link_->ReadOnly());
    EditingChange();
}

void TuxDBCustomEdit::SetDataField(const QString &name)
{
    // Must run before the field name changes, because it compares the limit with the size of the
    // old field.
    clearMaxLengthIfFieldSize();
    link_->SetFieldName(name);
    EditingChange();
}

// Setting it locks the widget at once. Clearing it on a bound edit does not open the widget by
// itself: it stays read-only until the link is editing.
void TuxDBCustomEdit::SetReadOnly(bool v)
{
    link_->SetReadOnly(v);
    if (!Field() || !v)
        setReadOnly(v || (Field() && !link_->Editing()));
    else
        setReadOnly(true);
}

void TuxDBCustomEdit::SetUnboundAlignment(Qt::Alignment v)
{
    unboundAlignment_ = v;
    setAlignment(focused_ ? Qt::AlignLeft | Qt::AlignVCenter : PaintAlignment() | Qt::AlignVCenter);
}

void TuxDBCustomEdit::SetEditAlignment(TuxEditAlignment v)
{
    editAlignment_ = v;
    if (focused_)
        setAlignment((v == eaRightAlignEditing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// Takes back a length limit that came from the field; 32767 is Qt's own default. Going from a
// field of size 20 to one of size 50, the limit returns to 32767 and DataChange can then set 50.
// Without this step it would stay at 20, since DataChange replaces only 32767 or 0.
void TuxDBCustomEdit::clearMaxLengthIfFieldSize()
{
    TField *f = Field();
    if (f && f->DataType() == ftString && maxLength() == f->Size())
        setMaxLength(32767);
}

// The edit's own format wins. The field's format is used for numeric fields only, so an empty
// result tells UpdateData to write through the field's text instead.
QString TuxDBCustomEdit::GetDisplayFormat() const
{
    if (!displayFormat_.isEmpty())
        return displayFormat_;
    TField *f = Field();
    if (f && f->IsNumeric())
        return f->DisplayFormat();
    return QString();
}

// True when typing must not start an edit by itself: the source has AutoEdit off and its dataset
// is neither editing nor inserting. A link without a source is never blocked.
bool TuxDBCustomEdit::EditingBlocked() const
{
    TDataSource *s = link_->DataSource();
    return s && !s->AutoEdit() && s->State() != dsEdit && s->State() != dsInsert;
}

bool TuxDBCustomEdit::IsMemoField() const
{
    TField *f = Field();
    return f && f->DataType() == ftMemo;
}

QRect TuxDBCustomEdit::GetTextRect() const
{
    QRect r = rect();
    if (ShowButton())
        r.setRight(r.right() - GetButtonWidth() - (Frame()->Enabled() ? 1 : 0));
    return r;
}

bool TuxDBCustomEdit::startEdit()
{
    // Putting the dataset in edit state re-reads the record; what is being
    // typed (text, caret and selection) stays.
    if (link_->Editing())
        return true;
    // DataChange returns at once while this flag is set, so a reload raised from inside Edit()
    // leaves the text alone.
    beginningEdit_ = true;
    const bool ok = link_->Edit();
    beginningEdit_ = false;
    return ok;
}

// True does not prove that the dataset is editing: a blocked or unbound edit also returns true.
// Callers that must not change the text test EditingBlocked themselves.
bool TuxDBCustomEdit::BeginEdit()
{
    if (EditingBlocked())
        return true;
    if (!Field())
        return true;
    return startEdit();
}

// Setting the flag is refused for a read-only field or link, so nothing is written for them later.
// The link is told only outside browse state, which is why callers start the edit first. Clearing
// changes modified_ alone and leaves the link as it is.
void TuxDBCustomEdit::SetModifiedState(bool value)
{
    if (value) {
        TField *f = Field();
        if (f && (f->ReadOnly() || link_->ReadOnly()))
            return;
        if (link_->DataSource() && link_->DataSource()->State() != dsBrowse)
            link_->Modified();
    }
    modified_ = value;
}

Qt::Alignment TuxDBCustomEdit::PaintAlignment() const
{
    if (uxParentIsInspector(this))
        return Qt::AlignLeft;
    return Field() ? fieldAlignment_ : unboundAlignment_;
}

// Loads the field into the edit and ends with modified_ cleared, since text and field then agree.
// SetFocused also calls it, because the text to show depends on the focus.
void TuxDBCustomEdit::DataChange()
{
    if (closingUp_ || beginningEdit_)
        return;
    TField *f = Field();
    // Tells the textChanged handler that the setText calls below are the control's own.
    settingText_ = true;
    if (!f) {
        fieldAlignment_ = Qt::AlignLeft;
        setInputMask(QString());
        // A truly unbound edit, with neither source nor field name, keeps its text. One that is
        // bound but finds no field is emptied, so it does not show a stale value.
        if (link_->DataSource() || !link_->FieldName().isEmpty())
            setText(QString());
    } else {
        const Qt::Alignment a = f->Alignment() & Qt::AlignHorizontal_Mask;
        if (a != fieldAlignment_) {
            setText(QString());
            fieldAlignment_ = a;
        }
        // Picture and input mask are alternatives: with a picture in use the field's edit mask is
        // not applied.
        if (!PictureInUse())
            setInputMask(uxEditMaskToInputMask(f->EditMask()));
        // The field's size is taken only while no other limit is set, so a limit given by the
        // program survives.
        if (f->DataType() == ftString && f->Size() > 0 && (maxLength() == 32767 || maxLength() == 0))
            setMaxLength(f->Size());
        QString t;
        // A focused edit of a changeable field shows the editable text. Otherwise a mapped text
        // comes first and the formatted display text second. Memo fields use the raw string in
        // both cases.
        if ((focused_ || IsMemoField()) && link_->CanModify()) {
            t = IsMemoField() ? f->AsString() : f->Text();
        } else {
            QString mapped;
            if (GetMappedDisplayText(f->AsString(), mapped))
                t = mapped;
            else
                t = IsMemoField() ? f->AsString() : f->DisplayText();
        }
        setText(t);
        modified_ = false;
    }
    settingText_ = false;
    setAlignment((focused_ ? (editAlignment_ == eaRightAlignEditing ? Qt::AlignRight : Qt::AlignLeft)
                           : PaintAlignment()) |
                 Qt::AlignVCenter);
}

// An unbound edit is left alone here, so the read-only state given by SetReadOnly stays in force.
void TuxDBCustomEdit::EditingChange()
{
    // Writable only while the link edits a field that may be changed.
    if (Field() || link_->DataSource())
        setReadOnly(!link_->Editing() || (Field() && !link_->CanModify()));
}

// Gives the text in the form the field stores. With the mask 00/00;0;_ and 12/3_ on screen, the
// walk keeps 1, 2 and 3, skips the slash, turns the underscore into a space and trims it, giving
// 123.
QString TuxDBCustomEdit::GetStoredText() const
{
    const QString mask = Field() ? Field()->EditMask() : QString();
    // The text is used as it stands unless the mask's save part is 0 and an input mask is really
    // active. A picture keeps its literals in the text and takes this way out too.
    if (inputMask().isEmpty() || PictureInUse() || mask.size() < 4 || mask.at(mask.size() - 4) != u';' ||
        mask.at(mask.size() - 3) != u'0')
        return text();
    // "mask;0;blank": the literals are not stored.
    const QString body = mask.left(mask.size() - 4);
    const QChar blank = mask.at(mask.size() - 1);
    const QString shown = displayText();
    static const QString maskChars = QStringLiteral("0ACL#9acl");
    static const QString directives = QStringLiteral("!<>");
    QString out;
    int pos = 0;
    for (int i = 0; i < body.size() && pos < shown.size(); ++i) {
        const QChar c = body.at(i);
        if (c == u'\\') {
            ++i;
            ++pos;
            continue;
        }
        // Directives take no place in the shown text, so pos must not advance for them. Otherwise
        // the characters after them would be read one place too far.
        if (directives.contains(c))
            continue;
        if (maskChars.contains(c))
            out += shown.at(pos) == blank ? QChar(u' ') : shown.at(pos);
        ++pos;
    }
    while (out.endsWith(u' '))
        out.chop(1);
    return out;
}

// Tells whether the user has filled in nothing, by removing the mask's literals and then its
// blanks. With !(999) 000;1;_ the shown (___) ___ shrinks to six underscores and then to nothing,
// so it is blank, while (1__) ___ leaves a 1 and is not.
bool TuxDBCustomEdit::IsBlankMaskText() const
{
    const QString mask = Field() ? Field()->EditMask() : QString();
    if (MaskStoreLiteralTemplate() || PictureInUse() || mask.isEmpty())
        return false;
    // The mask's own fields: "mask;save;blank".
    QString body = mask;
    QChar blank = u'_';
    if (mask.size() >= 4 && mask.at(mask.size() - 4) == u';') {
        body = mask.left(mask.size() - 4);
        blank = mask.at(mask.size() - 1);
    }
    // With an input mask the shown text keeps its blank characters.
    QString t = inputMask().isEmpty() ? text() : displayText();
    static const QString maskChars = QStringLiteral("0ACL#9acl");
    static const QString directives = QStringLiteral("!<>\\");
    int pos = 0;
    for (int i = 0; i < body.size() && pos <= t.size(); ++i) {
        const QChar c = body.at(i);
        if (c == u'\\') {
            ++i; // the escaped character is a literal
            if (pos < t.size())
                t.remove(pos, 1);
            continue;
        }
        if (directives.contains(c))
            continue;
        // An input position is stepped over, but a literal is cut out of t. After a cut the next
        // character has moved to pos, so pos stays where it is.
        if (maskChars.contains(c))
            ++pos;
        else if (pos < t.size())
            t.remove(pos, 1);
    }
    if (body.contains(u'!')) {
        while (!t.isEmpty() && t.front() == blank)
            t.remove(0, 1);
    } else {
        while (!t.isEmpty() && t.back() == blank)
            t.chop(1);
    }
    if (blank != u' ')
        t.replace(blank, u' ');
    return t.trimmed().isEmpty();
}

void TuxDBCustomEdit::ReportInvalidValue(TField *field)
{
    if (TuxIntl *intl = uxDefaultIntl())
        intl->ReportInvalidValue(this, field);
}

// Called by the link to write the text to the field. Validation comes first and runs even for an
// unmodified text; the write itself needs modified_. After that the kinds are tried from the most
// special to the plain SetText at the end, so the order of the branches matters.
void TuxDBCustomEdit::UpdateData()
{
    if (isReadOnly())
        return;
    TField *f = Field();
    if (PictureInUse()) {
        if (!ValidatePicture(text())) {
            TDataSet *ds = link_->DataSet();
            // A handler set on the dataset replaces the suite's own message, so the user is not
            // told twice.
            TuxInvalidValueEvent handler = uxOnInvalidValueOf(ds);
            if (handler && ds && f)
                handler(*ds, *f);
            else
                ReportInvalidValue(f);
            // Whatever the handler did, the refused text is not written: the
            // field keeps the value it held.
            return;
        }
    } else if (!inputMask().isEmpty() && !IsBlankMaskText() && !hasAcceptableInput()) {
        ReportInvalidValue(f);
        return;
    }
    if (!modified_ || !f)
        return;
    // Memo text is written as a plain string before the later branches, so an emptied memo stores
    // an empty text and is not cleared to NULL.
    if (IsMemoField()) {
        f->SetAsString(GetStoredText());
        return;
    }
    // Calculated and lookup fields may be written without the link being in edit state. For other
    // fields a text left over outside an edit is dropped.
    if (!link_->Editing() && !uxIsCalculatedOrLookup(f))
        return;
    const QString stored = GetStoredText();
    if (stored.isEmpty()) {
        // An empty string field holds an empty text; any other kind becomes NULL.
        if (f->DataType() == ftString)
            f->SetAsString(QString());
        else
            f->Clear();
        return;
    }
    const TFieldType type = f->DataType();
    if ((type == ftDate || type == ftDateTime || type == ftTimeStamp) && uxIsDateText(stored)) {
        // Read once, by the suite's reader, with the edit's epoch: the date alone.
        double date = 0;
        if (uxTextToDateEpoch(stored, date, epochYear_ ? epochYear_ : uxDefaultEpoch))
            f->SetAsDateTime(date);
        return;
    }
    // Reached when the mask stores its literals: an unfilled text still holds the separators and
    // is not empty, yet it means no value.
    if (IsBlankMaskText()) {
        f->Clear();
        return;
    }
    const QString fmt = GetDisplayFormat();
    if (f->IsNumeric() && !fmt.isEmpty()) {
        double v = 0;
        if (uxFormattedTextToFloat(stored, v, fmt)) {
            // A scaled field takes the value in ten-thousandths, so 12.34 is written as 123400.
            // Rounding, not truncation, keeps a binary fraction just below the whole number from
            // losing one unit. A text that cannot be read as a number leaves the field unchanged.
            if (f->IsScaled())
                f->SetAsScaled(qint64(std::llround(v * 10000.0)));
            else if (type == ftFloat)
                f->SetAsFloat(v);
            else
                f->SetAsInteger(int(std::lround(v)));
        }
        return;
    }
    f->SetText(stored);
}

void TuxDBCustomEdit::SetFocused(bool value)
{
    if (focused_ == value)
        return;
    // Must be set before DataChange, which chooses between editable and display text by this flag.
    focused_ = value;
    if (Field()) {
        DataChange();
    } else {
        // Remembers the text at entry, because an unbound edit has no field from which Reset could
        // restore it.
        if (value)
            startValue_ = text();
        setAlignment((value ? (editAlignment_ == eaRightAlignEditing ? Qt::AlignRight : Qt::AlignLeft)
                            : PaintAlignment()) |
                     Qt::AlignVCenter);
    }
    update();
}

// Puts back the field's value, or the text from entry when unbound. HandleKeyPress calls it for
// Escape.
void TuxDBCustomEdit::Reset()
{
    settingText_ = true;
    if (Field()) {
        link_->Reset();
    } else {
        setText(startValue_);
    }
    settingText_ = false;
    selectAll();
    modified_ = false;
    // The result is not used; the call is made so that OnCheckValue learns about the restored
    // text.
    if (OnCheckValue)
        ValidatePicture(text());
}

// Writes the record, tells OnExit and checks the picture, in that order. False keeps the focus,
// and exitPictureError_ then tells that the picture was the cause.
bool TuxDBCustomEdit::CheckExit()
{
    exitPictureError_ = false;
    // The failed update may have reloaded the edit and cleared the flag. Restoring it keeps the
    // text counted as unsaved, so the next exit tries again.
    const bool wasModified = modified_;
    if (Field()) {
        try {
            link_->UpdateRecord();
        } catch (...) {
            selectAll();
            modified_ = wasModified;
            throw; // the focus guard shows it and keeps the focus here
        }
    }
    // Runs before the picture check below, so a text corrected by the handler is the one that gets
    // checked. It also runs when that check then refuses the exit.
    if (OnExit)
        OnExit(this);
    if (PictureInUse() && modified_ && !Picture()->AllowInvalidExit() && !ValidatePicture(text())) {
        selectAll();
        modified_ = true;
        systembeep::beep();
        exitPictureError_ = true;
        return false;
    }
    // The stored form and the caret at the start once the focus is gone: a
    // command that asked the edit where it stands may leave the focus in it.
    FocusGuard::instance().afterLeaving([edit = QPointer<TuxDBCustomEdit>(this)] {
        // The edit may be destroyed before this runs, which is why it is held by a QPointer and
        // tested.
        if (edit) {
            edit->SetFocused(false);
            edit->setCursorPosition(0);
        }
    });
    return true;
}

bool TuxDBCustomEdit::isDateKind() const
{
    if (TField *f = Field())
        return f->DataType() == ftDate || f->DataType() == ftTime || f->DataType() == ftDateTime ||
               f->DataType() == ftTimeStamp;
    return unboundDataType_ != uxDefault;
}

// Adds the next piece of the current date or time at the end of the text. On the 15th of March
// with the format dd/mm/yyyy, an empty edit becomes 15/, and a month piece then makes it 15/03/.
// True means the key is used up even if nothing was added; false lets the space be typed.
bool TuxDBCustomEdit::AutoFillDateTime()
{
    if (!isDateKind() || (isReadOnly() && !Field()))
        return false;
    const QString cur = text();
    const bool allSelected = hasSelectedText() && selectedText().size() == cur.size();
    // Filling works only at the end of the text, or on a full selection, which counts as empty and
    // is replaced.
    if (!allSelected && cursorPosition() != cur.size())
        return false;
    if (link_->ReadOnly()) {
        systembeep::beep();
        return false;
    }
    QString t = allSelected ? QString() : cur;
    const QDateTime now = Clock::instance().now();
    if (EditingBlocked())
        return true;
    if (Field())
        startEdit();
    const FormatSettings &fs = FormatSettings::global();
    const QString sep(fs.DateSeparator);
    const QString tsep(fs.TimeSeparator);
    const TFieldType ft = Field() ? Field()->DataType() : ftUnknown;
    const bool timeEdit = ft == ftTime || (!Field() && unboundDataType_ == uxEdtTime);
    const bool dateOnly = ft == ftDate || (!Field() && unboundDataType_ == uxEdtDate);
    const QString shortFmt = fs.ShortDateFormat;
    const QString lowFmt = shortFmt.toLower();
    auto finish = [&](const QString &nt) {
        setModifiedInChange_ = true;
        setText(nt);
        setModifiedInChange_ = false;
        setCursorPosition(int(nt.size()));
        SetModifiedState(true);
        return true;
    };
    // Complete means two separators with something behind the second: 15/03/ is not complete,
    // 15/03/2 is.
    auto dateComplete = [&](const QString &s) { return uxCountChar(s, fs.DateSeparator) >= 2 && !s.endsWith(sep); };
    int part;
    if (timeEdit) {
        part = uxTimePartAt(int(t.size()), t);
    } else if (t.isEmpty()) {
        // The first piece follows the order of the short date format. In dd/mm/yyyy the d stands
        // at 0 before the m at 3, giving the day; in yyyy-mm-dd the y leads, giving the year;
        // otherwise the month comes first.
        const int d = int(lowFmt.indexOf(u'd')), m = int(lowFmt.indexOf(u'm')), y = int(lowFmt.indexOf(u'y'));
        part = (d >= 0 && d < m) ? uxdpDay : (y >= 0 && y < m && y < d) ? uxdpYear : uxdpMonth;
    } else {
        // A part typed without its separator gets just the separator on this key, so 15 becomes
        // 15/. The next piece follows with the next key.
        if (!dateComplete(t) && !t.endsWith(sep))
            return finish(t + sep);
        part = uxDateTimePartAt(int(t.size()), t, false);
    }
    // Once the date is complete, or in a time edit, a date part makes no sense and filling goes on
    // with the hour. The comparison relies on the date parts being ordered up to uxdpYear, with
    // the time parts after it.
    if ((!timeEdit && dateComplete(t)) || timeEdit)
        if (part <= uxdpYear)
            part = uxdpHour;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    if (part <= uxdpYear) {
        QString piece;
        if (part == uxdpDay)
            piece = lowFmt.contains(QStringLiteral("dd")) ? two(now.date().day()) : QString::number(now.date().day());
        else if (part == uxdpMonth)
            piece = lowFmt.contains(QStringLiteral("mm")) ? two(now.date().month()) : QString::number(now.date().month());
        else
            piece = shortFmt.contains(QStringLiteral("yyyy")) ? QString::number(now.date().year())
                                                               : two(now.date().year() % 100);
        t += piece;
        // Day, month or year gets a separator only while fewer than two are present, so the last
        // part of the date ends without one.
        if (!t.endsWith(sep) && uxCountChar(t, fs.DateSeparator) < 2)
            t += sep;
        return finish(t);
    }
    if (dateOnly)
        return true; // nothing to add after a complete date
    const bool ampm = !fs.TimeAMString.isEmpty() && !fs.TimePMString.isEmpty();
    const QString up = t.toUpper();
    // A text that already contains the first letter of either marker counts as finished, and the
    // key is consumed without a change.
    if (ampm && (up.contains(fs.TimeAMString.left(1).toUpper()) || up.contains(fs.TimePMString.left(1).toUpper())))
        return true;
    // Looks only at the word after the last blank, so the date does not count. 10:30:15 is
    // complete, while 10:30: still lacks its seconds.
    const bool timeComplete = uxCountChar(t.mid(t.lastIndexOf(u' ') + 1), fs.TimeSeparator) >= 2 && !t.endsWith(tsep);
    if (!ampm && timeComplete)
        return true;
    if (part == uxdpSecond && timeComplete)
        part = uxdpAmPm;
    // After a date the first key adds just the blank, and the hour follows with the next one.
    if (part == uxdpHour && !timeEdit && !t.endsWith(u' '))
        return finish(t + u' ');
    if (part == uxdpMinute && !t.endsWith(tsep))
        return finish(t + tsep);
    switch (part) {
    case uxdpHour: {
        int h = now.time().hour();
        if (ampm) {
            // Converts to the twelve-hour clock: 13 becomes 1, and both 0 and 12 give 12.
            h %= 12;
            if (h == 0)
                h = 12;
        }
        t += QString::number(h) + tsep;
        break;
    }
    case uxdpMinute: t += two(now.time().minute()) + tsep; break;
    case uxdpSecond: t += two(now.time().second()); break;
    default:
        if (!t.endsWith(u' '))
            t += u' ';
        t += now.time().hour() < 12 ? fs.TimeAMString : fs.TimePMString;
        break;
    }
    return finish(t);
}

bool TuxDBCustomEdit::GridParent() const
{
    return uxParentIsGrid(this);
}

// Moves the focus to the grid and repeats the key there. The key goes to the grid only if it
// really got the focus, since the exit check may have kept it here. The result is true in either
// case, so the edit does not act on the key as well.
bool TuxDBCustomEdit::KeyToGrid(QKeyEvent *event)
{
    QWidget *grid = parentWidget();
    if (!grid)
        return false;
    if (grid->isVisible())
        grid->setFocus(Qt::OtherFocusReason);
    if (grid->hasFocus()) {
        // A copy is sent because the original event is still being handled and its accepted state
        // belongs to this edit.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(grid, &copy);
    }
    return true;
}

// Sorts out the keys that belong to the grid when the edit serves as its cell editor. True means
// the key is finished with; outside a grid it returns false at once.
bool TuxDBCustomEdit::HandleKeyDown(QKeyEvent *e)
{
    if (!GridParent())
        return false;
    // A memo needs the arrow and page keys to move within its text, so they reach the grid only
    // while the whole text is selected.
    if (IsMemoField() && !(hasSelectedText() && selectedText().size() == text().size()))
        return false;
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alwaysShowEditor = uxGridAlwaysShowsEditor(parentWidget());
    const int len = int(text().size());
    const int selS = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selE = hasSelectedText() ? selectionEnd() : cursorPosition();
    const bool inspector = uxParentIsInspector(this);
    switch (key) {
    case Qt::Key_Escape:
        // An unchanged cell hands Escape to the grid. With changes the key goes on to
        // HandleKeyPress, which restores the value first.
        if (!modified_)
            return KeyToGrid(e);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!alt)
            return KeyToGrid(e);
        break;
    case Qt::Key_Home:
    case Qt::Key_Left:
        if (key == Qt::Key_Left && inspector)
            break;
        // Left and Home leave the cell with Ctrl, with the caret at the start or with the whole
        // text selected. Under an input mask, a selection of just the first character also counts
        // as standing at the start.
        if (alwaysShowEditor &&
            (ctrl || (selS == 0 && (selE == 0 || selE == len || (selE == 1 && !inputMask().isEmpty())))))
            return KeyToGrid(e);
        break;
    case Qt::Key_End:
    case Qt::Key_Right:
        if (key == Qt::Key_Right && inspector)
            break;
        // The mirror case: the selection or caret must end at the end of the text and be either
        // empty or begin at 0. With abc, selecting only bc keeps the key in the edit.
        if (alwaysShowEditor && (ctrl || ((selS == 0 || selS == selE) && selE == len)))
            return KeyToGrid(e);
        break;
    case Qt::Key_Insert:
        if (!(e->modifiers() & Qt::ShiftModifier))
            return KeyToGrid(e);
        break;
    case Qt::Key_Delete:
        if (ctrl)
            return KeyToGrid(e);
        break;
    case Qt::Key_F2:
        if (IsTextEditable())
            deselect();
        return true;
    default:
        break;
    }
    // Without editable text there is no use for a moving caret, so these keys go to the grid even
    // when its editor is not permanently shown.
    if (!IsTextEditable() &&
        (key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Right))
        return KeyToGrid(e);
    return false;
}

// Decides about one character. True means it is used up; false lets QLineEdit carry it out, with
// the dataset already in edit state where a field is bound.
bool TuxDBCustomEdit::HandleKeyPress(QChar &key, Qt::KeyboardModifiers mods)
{
    const ushort k = key.unicode();
    const bool printable = k >= 32;
    if (k == u'\t')
        return true;
    TField *f = Field();
    if (printable || k == 8 || (k == u'\r' && WantReturns())) {
        if (EditingBlocked())
            return true;
        if (!f) {
            if (isReadOnly())
                return true;
        } else if (!uxIsCalculatedOrLookup(f) && !link_->CanModify()) {
            return true; // a field that may not be changed takes no typing
        } else if (uxIsCalculatedOrLookup(f) && !link_->ReadOnly()) {
            // The link does not open such a field for editing, so the dataset is put in edit state
            // directly and the widget is unlocked by hand.
            if (f->ReadOnly() || !link_->DataSet() || !link_->DataSet()->CanModify())
                return true;
            link_->DataSet()->Edit();
            setReadOnly(false);
        }
    }
    // Date auto-fill with the space key.
    if (AutoFillDate() && key == u' ' && !(PictureInUse() && Picture()->AutoFill())) {
        BeginEdit();
        if (!(mods & Qt::ControlModifier) && AutoFillDateTime()) {
            ValidatePicture(text());
            return true;
        }
    }
    bool dropped = false;
    if (PictureInUse()) {
        if (k == 8) {
            BeginEdit();
            if (OnCheckValue && !isReadOnly()) {
                // QLineEdit deletes the character only later, so the check runs on a copy that
                // shows the result in advance: from 123 with the caret at 3, it is 12 that is
                // validated.
                QString t = text();
                const int c = cursorPosition();
                if (hasSelectedText())
                    t.remove(selectionStart(), int(selectedText().size()));
                else if (c > 0)
                    t.remove(c - 1, 1);
                ValidatePicture(t);
            }
        } else {
            bool changed = false;
            // The edit must begin before the picture puts in its text, because PictureKeyPress
            // does not change a read-only widget and SetModifiedState does not notify the link in
            // browse state.
            if (printable)
                BeginEdit();
            dropped = PictureKeyPress(key, changed);
            if (changed)
                SetModifiedState(true);
            if (dropped)
                return true;
        }
    }
    // Key filters by the kind of field.
    QString mapped;
    // A mapped field is exempt, since its shown text need not look like the stored kind; a number
    // may appear as a word, for example.
    if (printable && f && !GetMappedDisplayText(f->AsString(), mapped) && !uxFieldAcceptsChar(f, key)) {
        systembeep::beep();
        return true;
    }
    if (printable || k == 8 || k == 0x16 || k == 0x18) {
        if (f) {
            // The order matters: the edit is started first, so that SetModifiedState finds the
            // dataset out of browse state and notifies the link.
            startEdit();
            SetModifiedState(true);
        }
        if (!IsTextEditable())
            return true;
        return false;
    }
    if (k == u'\r') {
        if (WantReturns()) {
            startEdit();
            SetModifiedState(true);
            return false;
        }
        return true;
    }
    if (k == 0x1b) {
        Reset();
        update();
        if (GridParent())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Runs a step and turns what it throws into a message box. EAbort ends the step silently, and
// anything that is not a standard exception gets a general text.
void uxShowException(const std::function<void()> &step)
{
    try {
        step();
    } catch (const EAbort &) {
    } catch (const std::exception &ex) {
        MessageService::instance().show(errosistema::TextoExcecao(ex), QStringLiteral("Erro"), MessageService::IconError);
    } catch (...) {
        MessageService::instance().show(QStringLiteral("Erro inesperado."), QStringLiteral("Erro"),
                                        MessageService::IconError);
    }
}

void TuxDBCustomEdit::keyPressEvent(QKeyEvent *e)
{
    // A refusal of the dataset (it cannot be edited now) is shown, never thrown into the event loop.
    uxShowException([&] { keyPress(e); });
}

// Takes the grid's keys out first, then turns the key into a character for OnKeyPress and
// HandleKeyPress. Delete, cut and paste yield no character and have a branch of their own, which
// prepares the dataset before QLineEdit acts.
void TuxDBCustomEdit::keyPress(QKeyEvent *e)
{
    if (HandleKeyDown(e)) {
        e->accept();
        return;
    }
    QChar ch;
    switch (e->key()) {
    case Qt::Key_Backspace: ch = QChar(8); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: ch = QChar(u'\r'); break;
    case Qt::Key_Escape: ch = QChar(0x1b); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: QLineEdit::keyPressEvent(e); return;
    default:
        if (!e->text().isEmpty() && !(e->modifiers() & Qt::ControlModifier) && e->text().at(0).unicode() >= 32)
            ch = e->text().at(0);
        break;
    }
    if (!ch.isNull()) {
        if (OnKeyPress) {
            // The handler gets the character by reference; setting it to null drops the key before
            // HandleKeyPress can start an edit.
            OnKeyPress(this, ch);
            if (ch.isNull()) {
                e->accept();
                return;
            }
        }
        if (HandleKeyPress(ch, e->modifiers())) {
            e->accept();
            return;
        }
        if (ch == u'\r') {
            e->ignore(); // a dialog's default button may take Enter
            return;
        }
    } else if (e->key() == Qt::Key_Delete || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
               (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier))) {
        if (!Field()) {
            if (ReadOnly())
                return;
        } else {
            // Returning here drops the key, so a record that may not be changed also keeps its
            // text on screen.
            if (EditingBlocked() || (!uxIsCalculatedOrLookup(Field()) && !link_->CanModify()))
                return;
            BeginEdit();
            SetModifiedState(true);
        }
        const bool paste = e->matches(QKeySequence::Paste) || e->key() == Qt::Key_Insert;
        const int oldCaret = cursorPosition();
        const int oldLen = int(text().size());
        QLineEdit::keyPressEvent(e);
        if (paste) {
            ApplyAutoFill();
            // If the caret ended up at the start, it is moved behind the inserted text by the
            // growth: caret 2 with the length going from 5 to 8 gives 5.
            if (cursorPosition() == 0)
                setCursorPosition(oldCaret + int(text().size()) - oldLen);
        }
        if (OnCheckValue)
            ValidatePicture(text());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TuxDBCustomEdit::SetEditRect()
{
    // In a grid cell the margins are fixed, whatever the frame settings say.
    if (GridParent())
        setTextMargins(2, 1, 0, 0);
    else
        TuxCustomMaskEdit::SetEditRect();
}

void TuxDBCustomEdit::focusInEvent(QFocusEvent *e)
{
    // focused_ stays true until the exit has succeeded, not just until Qt takes the focus away.
    // This separates a real entry from a return, so OnEnter does not run twice and startValue_ is
    // not overwritten.
    const bool entering = !focused_;
    QLineEdit::focusInEvent(e);
    if (!entering)
        return; // the focus came back (a failed exit check, a closed dialog)
    SetEditRect();
    EditingChange();
    SetFocused(true);
    // Selecting is left out while the left button is down, so that a click can place the caret.
    if (autoSelect_ && !(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    if (OnEnter)
        OnEnter(this);
    if (uxInheritsFromClassName(parentWidget(), QStringLiteral("TuxDBGrid")))
        selectAll();
    // An unbound edit counts its changes from entry, the point to which Reset also returns.
    if (!Field())
        modified_ = false;
    update();
}

// Leaves focused_ untouched; the callback registered by CheckExit resets it once the exit is
// granted.
void TuxDBCustomEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    update();
}

void TuxDBCustomEdit::DrawFrame(QPainter &painter)
{
    uxDrawEditFrame(this, *Frame(), painter, hasFocus() || (hovered_ && Frame()->MouseEnterSameAsFocus()));
}

void TuxDBCustomEdit::PaintText(QPainter &painter, const QRect &rect, const QString &text, int x, int y)
{
    painter.drawText(rect.adjusted(x, y, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void TuxDBCustomEdit::paintEvent(QPaintEvent *event)
{
    const bool focusedNow = hasFocus();
    const TuxEditFrame *fr = Frame();
    QPalette pal = palette();
    const QPalette saved = pal;
    // The non-focus colours go into a copy of the palette. Transparency comes last, so it
    // overrides a non-focus background set just before.
    if (!focusedNow && fr->Enabled()) {
        if (fr->NonFocusColor().isValid())
            pal.setColor(QPalette::Base, fr->NonFocusColor());
        if (fr->IsTransparentEffective() && fr->NonFocusTransparentFontColor().isValid())
            pal.setColor(QPalette::Text, fr->NonFocusTransparentFontColor());
        else if (fr->NonFocusFontColor().isValid())
            pal.setColor(QPalette::Text, fr->NonFocusFontColor());
        if (fr->IsTransparentEffective())
            pal.setColor(QPalette::Base, Qt::transparent);
    }
    // QLineEdit paints a single line, so wrapped text is drawn here in full, panel and frame
    // included, and its own painting is skipped.
    if (WordWrap() && !GridParent() && uxEditHasSeveralLines(this)) {
        QPainter p(this);
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        opt.palette = pal;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
        uxPaintWrappedText(this, p);
        if (fr->IsFrameEffective())
            DrawFrame(p);
        return;
    }
    // QLineEdit paints from the widget's palette, so the colours are swapped in for the call and
    // the saved palette is put back afterwards.
    if (pal != saved) {
        // Painting colours only: no palette-change events while painting.
        const bool blocked = signalsBlocked();
        blockSignals(true);
        setAttribute(Qt::WA_SetPalette, true);
        QWidget::setPalette(pal);
        QLineEdit::paintEvent(event);
        QWidget::setPalette(saved);
        blockSignals(blocked);
    } else {
        QLineEdit::paintEvent(event);
    }
    if (fr->IsFrameEffective()) {
        // Opened only after QLineEdit has finished painting, because a widget cannot have two
        // active painters; it also puts the frame on top.
        QPainter p(this);
        DrawFrame(p);
    }
}

void TuxDBCustomEdit::DoMouseEnter()
{
    if (OnMouseEnter) {
        // An exception from the handler must not reach Qt's event delivery. It is swallowed, and
        // the repaint is skipped.
        try {
            OnMouseEnter(this);
        } catch (...) {
            return;
        }
    }
    // A repaint is needed only where hovering changes the frame, that is, where it looks the same
    // as with focus and the edit does not have the focus already.
    if (Frame()->IsFrameEffective() && !hasFocus() && Frame()->MouseEnterSameAsFocus())
        update();
}

void TuxDBCustomEdit::DoMouseLeave()
{
    if (OnMouseLeave) {
        try {
            OnMouseLeave(this);
        } catch (...) {
            return;
        }
    }
    if (Frame()->IsFrameEffective() && !hasFocus() && Frame()->MouseEnterSameAsFocus())
        update();
}

void TuxDBCustomEdit::enterEvent(QEnterEvent *e)
{
    QLineEdit::enterEvent(e);
    hovered_ = true;
    DoMouseEnter();
}

void TuxDBCustomEdit::leaveEvent(QEvent *e)
{
    QLineEdit::leaveEvent(e);
    // A leave event with the cursor still inside the edit is ignored, so the hover frame does not
    // flicker.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && underMouse())
        return;
    hovered_ = false;
    DoMouseLeave();
}

void TuxDBCustomEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    SetEditRect();
}

void TuxDBCustomEdit::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        SetEditRect();
}

void TuxDBCustomEdit::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu's cut and paste do not pass through keyPress, where blocked editing is tested, so
    // the menu is not shown at all.
    if (EditingBlocked())
        return;
    QLineEdit::contextMenuEvent(e);
}
