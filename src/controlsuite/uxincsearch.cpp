// The incremental search edit: the typed text under its picture mask, the
// text drawn in its frame while unfocused, and the search after the last key.
#include "controlsuite/uxincsearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxlocate.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/SystemBeep.h"

TuxIncrementalSearch::TuxIncrementalSearch(QWidget *parent) : TuxCustomMaskEdit(parent)
{
    link_ = std::make_unique<TDataLink>();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(200);
    // The search is skipped when the text is back to what was last searched for.
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        if (text() != lastSearched_)
            uxShowException([this] { DoSearch(); });
    });
}

TuxIncrementalSearch::~TuxIncrementalSearch()
{
    link_->SetDataSource(nullptr);
}

// Has two paths: the line edit paints itself and the frame goes on top, or background, text and
// frame are all drawn here.
void TuxIncrementalSearch::paintEvent(QPaintEvent *e)
{
    const TuxEditFrame *fr = Frame();
    if (!PaintsOwnText()) {
        QLineEdit::paintEvent(e);
        if (fr->IsFrameEffective()) {
            // Opened only after the base class has finished, as a widget can have just one active
            // painter.
            QPainter p(this);
            uxDrawEditFrame(this, *fr, p, hasFocus());
        }
        return;
    }
    QPainter p(this);
    const bool transparent = fr->IsTransparentEffective();
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    if (!transparent)
        p.fillRect(rect(), fr->NonFocusColor().isValid() ? fr->NonFocusColor() : palette().color(QPalette::Base));
    // A disabled edit keeps the palette's disabled colour; the frame's own font colours apply only
    // when enabled.
    if (isEnabled()) {
        if (transparent && fr->NonFocusTransparentFontColor().isValid())
            ink = fr->NonFocusTransparentFontColor();
        else if (!transparent && fr->NonFocusFontColor().isValid())
            ink = fr->NonFocusFontColor();
    }
    int x = 2, y = 1;
    if (fr->IsFrameEffective())
        fr->GetTextOffsets(x, y, false);
    p.setPen(ink);
    p.setFont(font());
    // Vertically where the focused edit puts it, so that the text does not jump.
    p.drawText(QRect(x - 1, fr->NonFocusTextOffsetY(), std::max(width() - x, 1), height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, displayText());
    if (fr->IsFrameEffective())
        uxDrawEditFrame(this, *fr, p, false);
}

void TuxIncrementalSearch::focusInEvent(QFocusEvent *e)
{
    SetEditRect();
    TuxCustomMaskEdit::focusInEvent(e);
    // Entered other than by a click into it, the whole text is selected (a new search).
    if (!(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    update();
}

void TuxIncrementalSearch::focusOutEvent(QFocusEvent *e)
{
    TuxCustomMaskEdit::focusOutEvent(e);
    if (Frame()->Enabled())
        Frame()->InvalidateParentArea();
    update();
}

void TuxIncrementalSearch::resizeEvent(QResizeEvent *e)
{
    TuxCustomMaskEdit::resizeEvent(e);
    SetEditRect();
}

void TuxIncrementalSearch::changeEvent(QEvent *e)
{
    TuxCustomMaskEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        SetEditRect();
}

void TuxIncrementalSearch::Clear()
{
    clear();
    // Emptied together with the text, so the two are equal and the next key release does not start
    // a search for an empty text, which would move the dataset to its first record.
    lastSearched_.clear();
}

void TuxIncrementalSearch::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    // Keys without a printable character and Ctrl combinations bypass the picture mask.
    if (typed.isEmpty() || typed.at(0).unicode() < 32 || (e->modifiers() & Qt::ControlModifier)) {
        TuxCustomMaskEdit::keyPressEvent(e);
        return;
    }
    QChar key = typed.at(0);
    QString mask = pictureMask_;
    bool autoFill = pictureAutoFill_;
    TDataSet *ds = link_->DataSet();
    // The edit's own mask comes first; the mask of the searched field is asked for only when there
    // is none and the dataset is active.
    if (mask.isEmpty() && pictureFromField_ && ds && ds->Active()) {
        bool fourth = true;
        uxPictureMaskOfField(ds, resolveSearchField(ds), true, mask, autoFill, fourth);
    }
    if (mask.isEmpty()) {
        TuxCustomMaskEdit::keyPressEvent(e);
        return;
    }
    TuxEditText st;
    st.text = text();
    // With a selection, the key acts at its start and not at the cursor, which may stand at either
    // end.
    st.selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    st.selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const TuxPictureKeyResult r = uxPictureKey(mask, autoFill, maxLength(), st, key);
    switch (r.outcome) {
    case pkRefused:
        systembeep::beep();
        e->accept();
        return;
    case pkHandled:
        // setText() puts the cursor at the end, so the position has to be set after it.
        setText(st.text);
        setCursorPosition(st.selStart);
        e->accept();
        return;
    case pkPassOn:
        TuxCustomMaskEdit::keyPressEvent(e);
        return;
    }
}

void TuxIncrementalSearch::keyReleaseEvent(QKeyEvent *e)
{
    TuxCustomMaskEdit::keyReleaseEvent(e);
    if (text() == lastSearched_ || !uxIsEditKey(e))
        return;
    // After a deletion, a search would fill the removed part in again, and the user could never
    // shorten the text.
    if (showMatchText_ && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete))
        return;
    // Each editing key restarts the wait, so one search follows a run of quick keys.
    timer_->stop();
    if (!link_->DataSource()) {
        MessageService::instance().show(QStringLiteral("DataSource not defined - object ") + objectName(), QString(),
                                        MessageService::IconWarning);
        return;
    }
    if (!link_->DataSet()) {
        MessageService::instance().show(QStringLiteral("Dataset not defined for DataSource"), QString(),
                                        MessageService::IconWarning);
        return;
    }
    // A delay of 0 leaves the timer's present interval, which is 200 ms from the constructor on.
    if (searchDelay_ != 0)
        timer_->setInterval(searchDelay_);
    timer_->start();
}

// Takes the search field that was set, else the first name of the dataset's index ("City;Name"
// gives "City"), else the first field; the result is empty for a dataset without fields. The
// dataset must not be null.
QString TuxIncrementalSearch::resolveSearchField(TDataSet *ds) const
{
    if (!searchField_.isEmpty())
        return searchField_;
    const QString indexNames = PublishedValue<QString>(ds, QStringLiteral("IndexFieldNames"));
    if (!indexNames.isEmpty())
        return indexNames.section(QLatin1Char(';'), 0, 0);
    return ds->FieldCount() > 0 ? ds->Fields(0)->FieldName() : QString();
}

void TuxIncrementalSearch::DoSearch()
{
    TDataSet *ds = link_->DataSet();
    // A custom search handler is called even for a closed dataset; the built-in search needs an
    // open one.
    if (!ds || (!ds->Active() && !OnPerformCustomSearch)) {
        lastSearched_ = text();
        return;
    }
    const QString typed = text();
    // An empty text goes to the first record, and OnAfterSearch is not called.
    if (typed.isEmpty()) {
        ds->First();
        lastSearched_ = typed;
        return;
    }
    // No index description is kept by the in-memory datasets: auto-detect ignores case.
    const bool caseSensitive = caseSensitivity_ == uxcsCaseSensitive;
    bool found = false;
    QString fieldName;
    if (OnPerformCustomSearch) {
        fieldName = !searchField_.isEmpty() ? searchField_ : (ds->FieldCount() ? ds->Fields(0)->FieldName() : QString());
        QString value = typed;
        if (TField *f = ds->FindField(fieldName))
            if (f->DataType() == ftString && f->Size() > 0 && f->Size() < value.size())
                value = value.left(f->Size());
        OnPerformCustomSearch(this, ds, fieldName, value, false, found);
    } else {
        fieldName = resolveSearchField(ds);
        TField *f = ds->FindField(fieldName);
        // Text that is not valid for the field is not searched for, and found stays false.
        if (f && uxIsValidFieldText(f, typed)) {
            TuxIntl *intl = uxDefaultIntl();
            if (!intl || intl->UseLocateMethodForSearch()) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // Puts the cursor back even if Locate throws.
                struct Restore {
                    ~Restore() { QApplication::restoreOverrideCursor(); }
                } restore;
                found = ds->Locate(fieldName, typed, loPartialKey | (caseSensitive ? 0u : unsigned(loCaseInsensitive)));
            } else {
                found = uxLocateFieldValue(ds, typed, fieldName,
                                           caseSensitivity_ == uxcsAutoDetect ? false : caseSensitive, uxmtStart);
            }
        }
    }
    if (OnAfterSearch)
        OnAfterSearch(this, found);
    if (showMatchText_ && found) {
        if (TField *f = ds->FindField(fieldName)) {
            const QString full = f->Text();
            setText(full);
            // Only the part added to the typed text is selected, so that the next key replaces it:
            // "Ham" completed to "Hamburg" selects 4 characters from position 3.
            setSelection(int(typed.size()), int(full.size() - typed.size()));
        }
    }
    // Reads the text again, so that a completed value counts as searched and does not start
    // another search.
    lastSearched_ = text();
}
