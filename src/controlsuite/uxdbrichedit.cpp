/*
 * Binds a rich text control to a dataset field through a field link. The link's callbacks bring
 * new field content into DataChange, switch the control between read-only and writable, and fetch
 * the text through StoreFieldValue. Blob text is loaded late, by LoadContent, and contentLoaded_
 * tells whether the control holds the real text; until then nothing is typed or stored. User
 * changes pass through BeginFieldEdit, which asks the dataset to edit before the document changes.
 * muteChange_ is raised while code fills the document, so that Change does not take loading for
 * typing.
 */
#include "controlsuite/uxdbrichedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/uxdbedit.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/text/Win1252.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {

// The hourglass while a text is loaded or copied.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Sets a flag for a scope and gives back the value it had.
struct Raise {
    bool &flag;
    bool was;
    explicit Raise(bool &f) : flag(f), was(f) { flag = true; }
    // Restoring the old value rather than false lets scopes nest: LoadContent raises the flag and
    // LoadFromField raises it again without ending the outer scope.
    ~Raise() { flag = was; }
};

} // namespace

TuxDBRichEdit::TuxDBRichEdit(QWidget *parent) : TuxCustomRichEdit(parent), link_(std::make_unique<TFieldDataLink>())
{
    SetGutterWidth(3);
    SetOleOptions(uxBit(reoAdjustPopupMenu) | uxBit(reoDisableOLE));
    link_->OnDataChange = [this] { uxShowException([this] { DataChange(); }); };
    link_->OnEditingChange = [this] { EditingChange(); };
    // Not wrapped in uxShowException: an error while storing must reach whoever asked for the
    // update, as CheckExit relies on it to keep the focus.
    link_->OnUpdateData = [this] { StoreFieldValue(); };
    link_->OnFocusRequest = [this] { setFocus(Qt::OtherFocusReason); };
    FocusGuard::instance().watch(this, [this](QWidget *) { return CheckExit(); });
}

TuxDBRichEdit::~TuxDBRichEdit()
{
    FocusGuard::instance().unwatch(this);
    // The callbacks go before the data source, so that detaching does not refill a control that is
    // being destroyed.
    link_->OnDataChange = nullptr;
    link_->OnEditingChange = nullptr;
    link_->OnUpdateData = nullptr;
    link_->OnFocusRequest = nullptr;
    link_->SetDataSource(nullptr);
}

void TuxDBRichEdit::SetDataSource(TDataSource *source)
{
    link_->SetDataSource(source);
}

void TuxDBRichEdit::SetDataField(const QString &name)
{
    if (!name.isEmpty() && name != link_->FieldName()) {
        // Read-only until the content is loaded and the link edits.
        setReadOnly(true);
        hasDataField_ = true;
    } else if (name.isEmpty()) {
        setReadOnly(EffectiveReadOnly());
        hasDataField_ = false;
    }
    link_->SetFieldName(name);
}

void TuxDBRichEdit::SetAutoDisplay(bool v)
{
    // Only while a field is bound, as a value read before the binding would
    // otherwise change what a newly bound control shows.
    if (!link_->Field() || autoDisplay_ == v)
        return;
    autoDisplay_ = v;
    if (v && IsBlobBound())
        LoadContent();
}

void TuxDBRichEdit::SetReadOnly(bool v)
{
    // The link's flag is the lasting setting. The widget's own setReadOnly is only its present
    // state, which EditingChange derives again for a bound control.
    link_->SetReadOnly(v);
    if (!link_->Field())
        setReadOnly(v);
    else
        EditingChange();
}

bool TuxDBRichEdit::IsBlobBound() const
{
    TField *f = link_->Field();
    return f && f->IsBlob();
}

bool TuxDBRichEdit::EffectiveReadOnly() const
{
    TField *f = link_->Field();
    // An unbound control answers with its own state. A field name that has no field or dataset
    // behind it counts as read-only.
    if (!f && link_->FieldName().isEmpty())
        return isReadOnly();
    if (link_->ReadOnly())
        return true;
    TDataSet *ds = link_->DataSet();
    if (!f || !ds)
        return true;
    return ds->CanModify() ? f->ReadOnly() : true;
}

void TuxDBRichEdit::DataChange()
{
    TField *f = link_->Field();
    if (!f) {
        contentLoaded_ = false;
        Raise mute(muteChange_);
        clear();
        return;
    }
    if (!f->IsBlob()) {
        contentLoaded_ = false;
        // The edit text is shown only while the control has the focus and the field may be
        // changed, otherwise the formatted display text.
        const QString text = hasFocus_ && link_->CanModify() ? f->Text() : f->DisplayText();
        // The same text again (the edit state this control started) keeps
        // the caret and the selection.
        if (text != toPlainText() || document()->isModified()) {
            Raise mute(muteChange_);
            setPlainText(text);
            document()->setModified(false);
        }
        contentLoaded_ = true;
        EditingChange();
        return;
    }
    if (autoDisplay_ || (link_->Editing() && contentLoaded_)) {
        // The edit state this control asked for: the content is the same.
        if (!editStartValue_.isEmpty() && editStartValue_ == f->AsString())
            return;
        contentLoaded_ = false;
        // A hidden control is not loaded; showEvent or paintEvent does it later.
        if (!isHidden())
            LoadContent();
        return;
    }
    contentLoaded_ = false;
    Raise mute(muteChange_);
    // Shows the field's label in brackets, such as "(Notes)". With contentLoaded_ false this
    // placeholder can't be stored into the field.
    setPlainText(QStringLiteral("(%1)").arg(f->DisplayLabel()));
    document()->setModified(false);
    EditingChange();
}

void TuxDBRichEdit::EditingChange()
{
    if (link_->Field())
        setReadOnly(!(link_->Editing() && contentLoaded_) || EffectiveReadOnly());
}

void TuxDBRichEdit::LoadContent()
{
    TField *f = link_->Field();
    if (!f || !f->IsBlob() || contentLoaded_)
        return;
    {
        Raise mute(muteChange_);
        WaitCursor wait;
        // Set before loading, so that a call coming back in during the load returns at once.
        contentLoaded_ = true;
        LoadFromField(f);
        if (f->AsString().isEmpty()) {
            // A new text starts plain: no bullets, left-aligned, the font's colour.
            QTextCursor c(document());
            QTextBlockFormat bf;
            bf.setAlignment(Qt::AlignLeft);
            c.setBlockFormat(bf);
            if (QTextList *l = c.block().textList())
                l->remove(c.block());
            QTextCharFormat cf;
            cf.setForeground(palette().text());
            c.setCharFormat(cf);
            setCurrentCharFormat(cf);
        }
    }
    // Needs contentLoaded_ set, as a control without its content stays read-only.
    EditingChange();
    document()->setModified(false);
}

void TuxDBRichEdit::LoadFromField(TField *field)
{
    if (!field)
        return;
    Raise mute(muteChange_);
    LoadFromBytes(field->AsBytes());
}

void TuxDBRichEdit::LoadFieldPreview(TField *field, int chunkLimit)
{
    if (!field)
        return;
    StreamInContent(field->AsBytes(), false, chunkLimit);
    // A preview may be cut off at the chunk limit, so it does not count as loaded and
    // StoreFieldValue will not write it back.
    contentLoaded_ = false;
}

void TuxDBRichEdit::CopyRichText(TuxCustomRichEdit *source, TuxCustomRichEdit *target)
{
    if (!source || !target)
        return;
    WaitCursor wait;
    TField *f = source->BoundField();
    if (f && !source->IsContentLoaded()) {
        // A source that is not loaded yet can stay so: a bound target type reads the source's
        // field directly. For other targets the source has to load first.
        if (auto *t = qobject_cast<TuxDBRichEdit *>(target)) {
            t->LoadFromField(f);
            return;
        }
        source->LoadContent();
    }
    target->LoadFromBytes(source->SaveToBytes());
}

void TuxDBRichEdit::BeginFieldEdit()
{
    TField *f = link_->Field();
    if (!f)
        return;
    if (!link_->Editing()) {
        if (f->IsBlob())
            editStartValue_ = f->AsString();
        // An edit starts only from browse state with AutoEdit on. Otherwise the link does not
        // edit, the control stays read-only and the key or paste that led here changes nothing.
        TDataSource *src = link_->DataSource();
        // As the field link edits: only a field that may be changed.
        if (src && src->State() == dsBrowse && src->AutoEdit() && link_->CanModify()) {
            try {
                link_->Edit();
            } catch (...) {
                // A start value left behind would make DataChange skip a later reload of the same
                // content.
                editStartValue_.clear();
                throw;
            }
        }
        editStartValue_.clear();
    }
    if (ParentGrid() && !EffectiveReadOnly() && link_->Editing())
        link_->Modified();
}

void TuxDBRichEdit::StoreFieldValue()
{
    TField *f = link_->Field();
    if (!f || !contentLoaded_)
        return;
    if (f->IsBlob()) {
        const QByteArray bytes = SaveToBytes();
        // A memo field takes a string, so the saved bytes are decoded as Windows-1252; other blobs
        // keep the bytes unchanged.
        if (f->DataType() == ftMemo)
            f->SetAsString(win1252::decode(bytes));
        else
            f->SetAsBytes(bytes);
    } else {
        f->SetAsString(toPlainText());
    }
    document()->setModified(false);
}

bool TuxDBRichEdit::CheckExit()
{
    if (link_->Field())
        link_->UpdateRecord(); // an exception keeps the focus here (the guard shows it)
    if (TField *f = link_->Field(); f && !f->IsBlob()) {
        // Runs once the focus has left, by which time the control may be gone, hence the QPointer.
        // hasFocus_ is cleared before Reset because DataChange picks the display text by it.
        FocusGuard::instance().afterLeaving([edit = QPointer<TuxDBRichEdit>(this)] {
            if (edit && edit->link_->Field()) {
                edit->hasFocus_ = false;
                edit->link_->Reset(); // the display text again
            }
        });
    }
    return true;
}

void TuxDBRichEdit::focusInEvent(QFocusEvent *e)
{
    // Set before Reset for the same reason, so that DataChange picks the edit text.
    hasFocus_ = true;
    if (TField *f = link_->Field(); f && !f->IsBlob())
        link_->Reset(); // the edit text in place of the display text
    TuxCustomRichEdit::focusInEvent(e);
}

void TuxDBRichEdit::keyPressEvent(QKeyEvent *e)
{
    if (GridKeys(e))
        return;
    TField *f = link_->Field();
    if (!f) {
        TuxCustomRichEdit::keyPressEvent(e);
        return;
    }
    const int k = e->key();
    const auto mods = e->modifiers();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (!contentLoaded_) {
        // Nothing is typed into a "(label)" placeholder; Enter loads the text.
        if (enter)
            LoadContent();
        if (!e->text().isEmpty() || enter)
            e->accept();
        else
            TuxCustomRichEdit::keyPressEvent(e);
        return;
    }
    if (k == Qt::Key_Escape) {
        link_->Reset(); // the field's content returns
        e->accept();
        return;
    }
    const bool paste = (k == Qt::Key_Insert && (mods & Qt::ShiftModifier)) ||
                       (k == Qt::Key_V && (mods & Qt::ControlModifier));
    const bool cut = k == Qt::Key_X && (mods & Qt::ControlModifier);
    // With nothing to paste the key ends here, before it could put the dataset into edit state.
    if (paste && !canPaste()) {
        e->accept();
        return;
    }
    if (enter && !WantReturns()) {
        moveCursor(QTextCursor::Start);
        e->accept();
        return;
    }
    const QString typed = e->text();
    // Control characters such as Tab (9) and Ctrl combinations are not printable and skip the
    // checks below.
    const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 32 && !(mods & Qt::ControlModifier);
    // A character the field refuses, or one past a text field's size, beeps.
    const bool tooLong = !f->IsBlob() && f->DataType() == ftString && f->Size() > 0 &&
                         toPlainText().size() - textCursor().selectedText().size() + typed.size() > f->Size();
    if (printable && (tooLong || !uxFieldAcceptsChar(f, typed.at(0)))) {
        systembeep::beep();
        e->accept();
        return;
    }
    // Has to precede the base handler: the edit state makes the control writable, and if it can't
    // be reached the handler meets a read-only control.
    uxShowException([&] {
        if (k == Qt::Key_Delete || k == Qt::Key_Backspace || paste || cut || enter || printable)
            BeginFieldEdit();
    });
    TuxCustomRichEdit::keyPressEvent(e);
}

void TuxDBRichEdit::insertFromMimeData(const QMimeData *source)
{
    // Pastes and drops arrive here without passing keyPressEvent. The read-only test follows,
    // because starting the edit may have lifted it.
    if (link_->Field())
        uxShowException([this] { BeginFieldEdit(); });
    if (!isReadOnly())
        TuxCustomRichEdit::insertFromMimeData(source);
}

void TuxDBRichEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (link_->Field() && !contentLoaded_) {
        uxShowException([this] { LoadContent(); });
        return;
    }
    TuxCustomRichEdit::mouseDoubleClickEvent(e);
}

void TuxDBRichEdit::paintEvent(QPaintEvent *e)
{
    // Whatever AutoDisplay says, a control that is painted shows its text.
    if (IsBlobBound() && !contentLoaded_ && !muteChange_)
        uxShowException([this] { LoadContent(); });
    TuxCustomRichEdit::paintEvent(e);
}

void TuxDBRichEdit::showEvent(QShowEvent *e)
{
    TuxCustomRichEdit::showEvent(e);
    if (IsBlobBound() && autoDisplay_ && !contentLoaded_)
        uxShowException([this] { LoadContent(); });
}

void TuxDBRichEdit::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ParentChange) {
        // A control moved to another parent reads its field again.
        contentLoaded_ = false;
        if (link_->Field())
            uxShowException([this] { DataChange(); });
    }
    TuxCustomRichEdit::changeEvent(e);
}

void TuxDBRichEdit::Change()
{
    if (muteChange_)
        return;
    if (link_->Field() && contentLoaded_ && !reparenting_ && !isReadOnly()) {
        uxShowException([this] { BeginFieldEdit(); });
        // Marks the link as changed, so that the next UpdateRecord fetches the text through
        // StoreFieldValue.
        link_->Modified();
    }
    TuxCustomRichEdit::Change();
}
