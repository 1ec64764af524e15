/*
 * Edits a date, a time or both in a line edit whose text mirrors model_. The usual path is
 * syncBinding(), which copies the field's state into the model, then a change of the model, then
 * show_(), which copies text and selection back to the widget. Field changes arrive through link_
 * in dataChange(); the user's edits pass markModified() and are written by updateData(), with
 * CheckExit() asking for it before the focus leaves. DropDown() and CloseUp() run a calendar that
 * is made on demand and dropped after leaving. runSafely() turns a refused value into a message.
 */
#include "controlsuite/uxdbdatetimepicker.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <cmath>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxdbigrd.h"
#include "controlsuite/uxSystem.h"
#include "controlsuite/uxdbedit.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/os/ErroSistema.h"

namespace {

// The current field is marked by its selection: no caret is drawn unless the
// picker is empty or digits are being typed into a field.
class PickerCaretStyle : public QProxyStyle {
public:
    explicit PickerCaretStyle(TuxDBCustomDateTimePicker *picker) : picker_(picker) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // The style is the picker's alone; the edit asks without naming itself.
        if (metric == PM_TextCursorWidth && picker_ && (!widget || widget == picker_.data()) &&
            !picker_->Model().CaretVisible() && !picker_->text().isEmpty())
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    QPointer<TuxDBCustomDateTimePicker> picker_;
};

} // namespace

// Gives the global top-left corner for the calendar. screenWidth is compared with global x
// positions, so it must be the screen's right edge. For a picker at x 100, 120 wide, a calendar
// 200 wide and a button 17 wide, left alignment gives 101, right gives 100 + 120 - 17 - 200 - 1 +
// 1 = 3, and centre gives 100 - 49 + 1 = 52.
QPoint uxCalendarPosition(const QRect &picker, const QSize &calendar, const QRect &work, int screenWidth,
                          TuxDTCalAlignment alignment, int buttonWidth, bool borderless)
{
    const int L = picker.left(), W = picker.width(), w = calendar.width(), B = buttonWidth;
    int y = picker.top() + picker.height() - (borderless ? 0 : 1);
    // The calendar goes above only when it does not fit below and does fit above. bottom() is the
    // last row inside the area, hence the + 1. A framed picker 22 high at y 1000, with a work area
    // of rows 0 to 1079, gives y 1021; a calendar 160 high would end at 1181, so it moves to 840.
    if (y + calendar.height() > work.bottom() + 1 && picker.top() - calendar.height() >= work.top())
        y = picker.top() - calendar.height();
    const bool reachesEdge = L + w >= screenWidth;
    int x = L;
    switch (alignment) {
    case uxdtaLeft:
        x = reachesEdge ? L + W - w - 1 : L;
        break;
    case uxdtaRight:
        x = std::max(0, reachesEdge ? L + W - w - 1 : L + W - B - w - 1);
        break;
    case uxdtaCenter:
        x = std::max(0, reachesEdge ? L + W - w - 1 : L + (W - w - B - 1) / 2);
        break;
    }
    return QPoint(x + 1, y);
}

TuxDBCustomDateTimePicker::TuxDBCustomDateTimePicker(QWidget *parent) : QLineEdit(parent)
{
    auto *caretStyle = new PickerCaretStyle(this);
    // setStyle() takes no ownership; as a child, the style is deleted with the picker.
    caretStyle->setParent(this);
    setStyle(caretStyle);
    link_ = std::make_unique<TFieldDataLink>();
    link_->OnDataChange = [this] { dataChange(); };
    link_->OnUpdateData = [this] { updateData(); };
    link_->OnFocusRequest = [this] { setFocus(Qt::OtherFocusReason); };
    frame_ = std::make_unique<TuxEditFrame>(this);
    model_.OnStartEdit = [this] {
        // Putting the dataset in edit state re-reads the record: the key being
        // handled works on what the picker shows.
        if (Field() && !link_->Editing()) {
            startingEdit_ = true;
            link_->Edit();
            startingEdit_ = false;
        }
    };
    button_ = new TuxComboButton(this);
    button_->SetFaceKind(TuxComboButton::FaceArrow);
    connect(button_, &QToolButton::clicked, this, [this] {
        if (IsDroppedDown()) {
            CloseUp(true);
            return;
        }
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        // The button takes no focus itself. The focus may not arrive, as when another control's
        // exit check keeps it, and then no calendar opens.
        if (hasFocus())
            runSafely([this] { DropDown(); });
    });
    setContextMenuPolicy(Qt::DefaultContextMenu);
    layoutButton();
    FocusGuard::instance().watch(this, [this](QWidget *) { return CheckExit(); });
}

TuxDBCustomDateTimePicker::~TuxDBCustomDateTimePicker()
{
    // No exit check may run on a half-destroyed control.
    FocusGuard::instance().unwatch(this);
    // The handlers go before the data source is dropped, so that dropping it cannot call back into
    // the control.
    link_->OnDataChange = nullptr;
    link_->OnUpdateData = nullptr;
    link_->SetDataSource(nullptr);
}

// Returns whether the step ran to its end, which callers use to mark a change only when the value
// was accepted. EAbort ends the step without a message. A message can move the focus, so callers
// must not count on state they read before the call.
bool TuxDBCustomDateTimePicker::runSafely(const std::function<void()> &step)
{
    // An exception never crosses the event loop: a refused value is shown.
    try {
        step();
        return true;
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        MessageService::instance().show(errosistema::TextoExcecao(e), QStringLiteral("Erro"), MessageService::IconError);
    }
    return false;
}

// Refreshes the model's copy of the field state, which does not follow the dataset by itself: call
// it before using the model, and again after a step that may change the dataset's state. Without a
// field the picker is editable, but a source or field name that leads to no field sets notReady,
// which stops DropDown().
void TuxDBCustomDateTimePicker::syncBinding()
{
    TuxDateTimePickerModel::Binding &b = model_.binding();
    TField *f = Field();
    b.hasField = f != nullptr;
    b.notReady = !f && (link_->DataSource() || !link_->FieldName().isEmpty());
    if (f) {
        b.fieldType = f->DataType();
        b.fieldDisplayFormat = f->DisplayFormat();
        b.fieldEditFormat = f->EditFormat();
        b.fieldIsNull = f->IsNull();
        b.fieldValue = f->IsNull() ? 0 : f->AsDateTime();
        b.fieldRequired = f->Required();
        b.editable = !link_->ReadOnly() && !f->ReadOnly() && link_->DataSet() && link_->DataSet()->CanModify();
        TDataSource *s = link_->DataSource();
        if (s && !s->AutoEdit() && s->State() != dsEdit && s->State() != dsInsert)
            b.editable = false;
    } else {
        b.editable = true;
    }
    b.calendarShowing = IsDroppedDown();
}

void TuxDBCustomDateTimePicker::show_()
{
    mirroring_ = true;
    // setText() drops the selection and the undo history, so an unchanged text is left alone. The
    // selection comes after it because its positions count in the new text.
    if (text() != model_.Text())
        setText(model_.Text());
    if (model_.SelLength() > 0)
        setSelection(model_.SelStart(), model_.SelLength());
    else
        setCursorPosition(model_.SelStart());
    mirroring_ = false;
    update();
}

void TuxDBCustomDateTimePicker::SetDataSource(TDataSource *source)
{
    link_->SetDataSource(source);
    if (!source)
        model_.SetUnboundDataType(uxDTEdtDateTime);
    syncBinding();
    dataChange();
}

void TuxDBCustomDateTimePicker::SetDataField(const QString &name)
{
    link_->SetFieldName(name);
    if (name.isEmpty())
        model_.SetUnboundDataType(uxDTEdtDateTime);
    syncBinding();
}

void TuxDBCustomDateTimePicker::SetReadOnly(bool v)
{
    link_->SetReadOnly(v);
    model_.SetReadOnly(v);
    setReadOnly(v);
}

double TuxDBCustomDateTimePicker::Date()
{
    syncBinding();
    const double d = model_.Date();
    show_();
    return d;
}

void TuxDBCustomDateTimePicker::SetDate(double v)
{
    syncBinding();
    // The destructor runs show_() even when the model refuses the value with an exception, which
    // goes on to the caller; the text still matches the model.
    struct Mirror {
        TuxDBCustomDateTimePicker *p;
        ~Mirror() { p->show_(); }
    } mirror{this};
    model_.SetDate(v);
}

double TuxDBCustomDateTimePicker::Time()
{
    syncBinding();
    const double t = model_.Time();
    show_();
    return t;
}

void TuxDBCustomDateTimePicker::SetTime(double v)
{
    syncBinding();
    struct Mirror {
        TuxDBCustomDateTimePicker *p;
        ~Mirror() { p->show_(); }
    } mirror{this};
    model_.SetTime(v);
}

void TuxDBCustomDateTimePicker::StoreDateTime(double v)
{
    syncBinding();
    struct Mirror {
        TuxDBCustomDateTimePicker *p;
        ~Mirror() { p->show_(); }
    } mirror{this};
    model_.StoreDateTime(v);
}

void TuxDBCustomDateTimePicker::ClearDate()
{
    syncBinding();
    model_.ClearDate();
    if (Field())
        link_->Modified();
    show_();
}

void TuxDBCustomDateTimePicker::UpdateDisplayText()
{
    syncBinding();
    model_.UpdateDisplayText();
    show_();
}

void TuxDBCustomDateTimePicker::SetDisplayFormat(const QString &v)
{
    syncBinding();
    model_.SetDisplayFormat(v);
    show_();
}

void TuxDBCustomDateTimePicker::SetUnboundDataType(TuxDTEditDataType v)
{
    syncBinding();
    model_.SetUnboundDataType(v);
    layoutButton();
    show_();
}

void TuxDBCustomDateTimePicker::SetDateFormat(TDTDateFormat v)
{
    syncBinding();
    model_.SetDateFormat(v);
    show_();
}

void TuxDBCustomDateTimePicker::markModified()
{
    model_.SetModified(true);
    if (Field() && !Field()->ReadOnly())
        link_->Modified();
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------- data link

void TuxDBCustomDateTimePicker::dataChange()
{
    // The re-read caused by the picker's own link_->Edit() must not replace what is being edited.
    if (startingEdit_)
        return;
    syncBinding();
    TField *f = Field();
    // The text stands as the bound field's stands (left without a field); a
    // change of side empties it first, as the edit does.
    const Qt::Alignment lado = f ? (f->Alignment() & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
    if ((alignment() & Qt::AlignHorizontal_Mask) != lado) {
        if (f)
            model_.SetText(QString());
        setAlignment(lado | Qt::AlignVCenter);
    }
    if (!f) {
        model_.UpdateDisplayText();
        show_();
        return;
    }
    model_.SetModified(false);
    if (f->IsNull()) {
        runSafely([&] { model_.StoreDateTime(0); });
        model_.SetText(QString());
    } else {
        // What the field holds is shown as it is, limits or not.
        model_.binding().fieldIsNull = true;
        runSafely([&] { model_.StoreDateTime(f->AsDateTime()); });
        model_.binding().fieldIsNull = false;
        model_.SetText(model_.DisplayText(model_.Value()));
    }
    // Cleared again after the store: a value loaded from the record is no user edit, and
    // updateData() goes by this flag.
    model_.SetModified(false);
    // Outside editing, the whole text is selected and the first field is current. During an edit
    // the current field stays selected, so that typing can go on in it.
    if (!focused_ || (link_->DataSource() && link_->DataSource()->State() == dsBrowse)) {
        model_.SetCurrentField(1);
        model_.SetSelection(0, int(model_.Text().size()));
    } else {
        model_.SelectCurrentField();
    }
    show_();
}

// Writes the model's value to the field when the link asks for it. The dataset must be in edit
// state, except for calculated and lookup fields, and an unmodified picker writes nothing, so
// merely passing through leaves the record alone.
void TuxDBCustomDateTimePicker::updateData()
{
    TField *f = Field();
    syncBinding();
    if (!f || ReadOnly() || !model_.Modified())
        return;
    if (!link_->Editing() && !f->Calculated() && !f->Lookup())
        return;
    if (model_.PendingValue() != 0)
        model_.CommitDigitEntry();
    double value = model_.Value();
    if (model_.IsDateWithoutTime()) {
        if (value != 0) {
            // A refused date leaves by an exception before the field is touched. Otherwise, with
            // the field at 45000.75 and the picker at 45010, the result is 45010.75; a null field
            // adds no time.
            model_.StoreDateTime(value); // limits tested
            // The field keeps its own time of day.
            value = std::trunc(value) + (f->IsNull() ? 0 : f->AsDateTime() - std::trunc(f->AsDateTime()));
        } else {
            model_.SetCleared(true); // an emptied date leaves nothing behind: NULL
        }
    } else if (model_.IsTimeOnly()) {
        // The day comes from the field: 45000.25 with a picked time of 0.5 becomes 45000.5. On a
        // null field midnight gives 0 as well, and the text tells it apart from an emptied picker,
        // which writes NULL.
        const double day = f->IsNull() ? 0 : std::trunc(f->AsDateTime());
        value = day + (value - std::trunc(value));
        if (value == 0 && model_.Text().isEmpty()) {
            f->Clear();
            return;
        }
        f->SetAsDateTime(value);
        return;
    }
    // Zero reaches the field as NULL only if the model was cleared; otherwise the field keeps what
    // it holds.
    if (value != 0)
        f->SetAsDateTime(value);
    else if (model_.Cleared())
        f->Clear();
}

// Runs after the focus has left, queued by CheckExit(). Resetting focused_ lets the next
// focusInEvent() count as an entry.
void TuxDBCustomDateTimePicker::Deixado()
{
    focused_ = false;
    // The calendar lives while the picker has the focus; it is made again at the next drop-down.
    if (calendar_ && !calendar_->isVisible()) {
        // deleteLater() waits for the event loop, so the callbacks into the picker are cut first.
        // With calendar_ null, DropDown() makes a new one.
        calendar_->OnCloseUp = nullptr;
        calendar_->OnDateMoved = nullptr;
        calendar_->OnKey = nullptr;
        calendar_->deleteLater();
        calendar_ = nullptr;
    }
}

// Called by the focus guard before the focus leaves: returning true lets it go, an exception keeps
// it here. The order matters: closing the calendar takes its date, pending digits are committed
// next, and the finished value is then tested against the limits and written.
bool TuxDBCustomDateTimePicker::CheckExit()
{
    syncBinding();
    if (IsDroppedDown())
        CloseUp(true);
    model_.CommitDigitEntry();
    show_();
    // A date typed outside the limits is never written: its message is shown
    // by the focus guard, which keeps the focus here to mend it.
    if (model_.OutsideLimits()) {
        model_.SelectCurrentField();
        show_();
        model_.CheckLimits();
    }
    if (Field() && model_.Modified()) {
        const bool wasModified = model_.Modified();
        try {
            link_->Modified();
            link_->UpdateRecord();
        } catch (...) {
            model_.SelectCurrentField();
            // The flag must stand after a failed write, because the next exit skips UpdateRecord()
            // for an unmodified picker.
            model_.SetModified(wasModified);
            show_();
            throw; // shown by the focus guard, which keeps the focus here
        }
    }
    if (OnExit)
        OnExit(this);
    FocusGuard::instance().afterLeaving([picker = QPointer<TuxDBCustomDateTimePicker>(this)] {
        if (picker)
            picker->Deixado();
    });
    if (!Field())
        model_.SetModified(false);
    update();
    return true;
}

// ---------------------------------------------------------------- drop-down

bool TuxDBCustomDateTimePicker::IsDroppedDown() const
{
    return calendar_ && calendar_->isVisible();
}

void TuxDBCustomDateTimePicker::DropDown()
{
    syncBinding();
    if (IsDroppedDown() || model_.binding().notReady || model_.IsTimeOnly())
        return;
    if (!model_.IsEditable()) {
        setReadOnly(true);
        return;
    }
    // Taken before pending digits are committed, so that cancelling the calendar drops those
    // digits too.
    valueBeforeDropDown_ = model_.Value();
    model_.CommitDigitEntry();
    if (!calendar_) {
        calendar_ = new TuxPopupCalendar(this);
        calendar_->OnCloseUp = [this](bool accept) { CloseUp(accept); };
        calendar_->OnDateMoved = [this] {
            // The picker follows the calendar while the user moves in it.
            if (!model_.IsEditable())
                return;
            model_.OnStartEdit();
            // Starting the edit can change the dataset's state, so the binding is read again
            // before the date is set.
            syncBinding();
            model_.binding().calendarShowing = true;
            if (runSafely([&] { model_.SetDate(calendar_->Date()); }))
                markModified();
            show_();
        };
        calendar_->OnKey = [this](QKeyEvent *e) { return dropKeys(e); };
    }
    calendar_->OnCalcBoldDay = OnCalcBoldDay;
    calendar_->SetOptions(calendarAttributes_.Options);
    calendar_->setFirstDayOfWeek(calendarAttributes_.FirstDayOfWeek);
    model_.SetFirstDayOfWeek(calendarAttributes_.FirstDayOfWeek);
    // Both limits go to 0 before the new pair is set, so that a new maximum does not meet the
    // minimum of an earlier drop-down.
    calendar_->SetMinDate(0);
    calendar_->SetMaxDate(0);
    calendar_->SetMaxDate(model_.EffectiveMax());
    calendar_->SetMinDate(model_.EffectiveMin());
    // An empty picker gets a starting date. With limits of 45000 to 45010 and today at 45100 it is
    // the minimum, 45000. Within the limits it is today, and the time of day is added only if
    // AutoFillDateAndTime() is on and the picker is neither date-only nor in default format mode.
    if (text().isEmpty() || model_.Value() == 0) {
        model_.OnStartEdit();
        markModified();
        const double today = datetimevalue::fromDate(Clock::instance().today());
        double v;
        if (today < std::trunc(model_.EffectiveMin()) || today > std::trunc(model_.EffectiveMax()))
            v = model_.EffectiveMin();
        else if (!model_.AutoFillDateAndTime() || model_.IsDateWithoutTime() || model_.IsDefaultFormatMode())
            v = today;
        else
            v = datetimevalue::fromDateTime(Clock::instance().now());
        syncBinding();
        runSafely([&] { model_.StoreDateTime(v); });
    }
    // The date filled in was refused and its message took the focus away:
    // the picker let its calendar go on leaving, and opens none.
    if (!calendar_)
        return;
    calendar_->SetDateTimeClamped(model_.Value());
    calendar_->RefreshBoldDays();
    if (OnDropDown)
        OnDropDown(this);
    calendar_->adjustSize();
    const QSize minimum = calendar_->minimumSizeHint().expandedTo(calendar_->sizeHint());
    const TuxCalendarOptions &opt = calendarAttributes_;
    // The configured size counts only from the minimum up: a width of 0 with a minimum of 180
    // gives 180, while 250 stays 250.
    const QSize calSize(opt.Width >= minimum.width() ? opt.Width : minimum.width(),
                        opt.Height >= minimum.height() ? opt.Height : minimum.height());
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int screenWidth = screen() ? screen()->geometry().right() + 1 : work.right() + 1;
    const QPoint at = uxCalendarPosition(QRect(mapToGlobal(QPoint(0, 0)), size()), calSize, work, screenWidth,
                                         opt.Alignment, TuxComboButton::DefaultWidth(this), !hasFrame());
    calendar_->setGeometry(QRect(at, calSize));
    calendar_->show();
    calendar_->setFocus();
    // syncBinding() last ran before the calendar was visible, so the flag is set by hand before
    // the text is formatted. The empty selection leaves no field marked while the calendar has the
    // focus.
    model_.binding().calendarShowing = true;
    model_.SetText(model_.FormatText(model_.Value()));
    model_.SetSelection(0, 0);
    show_();
}

void TuxDBCustomDateTimePicker::CloseUp(bool accept)
{
    // Closing a visible calendar calls this method again. The flag ends that inner call, and Guard
    // resets it even when a handler throws.
    if (inCloseUp_)
        return;
    inCloseUp_ = true;
    struct Guard {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{inCloseUp_};
    if (calendar_ && calendar_->isVisible())
        calendar_->Close(accept); // comes back here through the calendar's close-up
    syncBinding();
    model_.binding().calendarShowing = false;
    if (accept) {
        const double chosen = calendar_ ? calendar_->Date() : model_.Value();
        // Days are compared without their time: 45000.75 against a calendar date of 45000 is no
        // change, so the time of day is not disturbed. A date of 0 is no choice.
        if (chosen != 0 && std::trunc(chosen) != std::trunc(model_.Value()) && model_.IsEditable()) {
            if (runSafely([&] { model_.SetDate(chosen); }))
                markModified();
        }
    } else {
        runSafely([&] { model_.StoreDateTime(valueBeforeDropDown_); });
        // A picker that was empty becomes empty again, and the cleared mark lets updateData()
        // write NULL.
        if (valueBeforeDropDown_ == 0) {
            model_.SetText(QString());
            model_.SetCleared(true);
        }
    }
    if (OnCloseUp)
        OnCloseUp(this);
    model_.SetCurrentField(1);
    model_.SetSelection(0, int(model_.Text().size()));
    show_();
    // An inactive window does not pull the focus back. The popup reason makes focusInEvent() skip
    // its entry work, as the picker was not really left.
    if (window()->isActiveWindow())
        setFocus(Qt::PopupFocusReason);
}

// Handles the drop-down keys for the picker and for the open calendar, which calls it through
// OnKey; true means the key is used up. Alt+F4 is left alone, since it closes windows on common
// desktops.
bool TuxDBCustomDateTimePicker::dropKeys(QKeyEvent *e)
{
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    if ((key == Qt::Key_F4 && !alt) || ((key == Qt::Key_Up || key == Qt::Key_Down) && alt)) {
        if (IsDroppedDown())
            CloseUp(true);
        else
            runSafely([this] { DropDown(); });
        return true;
    }
    if (IsDroppedDown() && !alt && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        CloseUp(key != Qt::Key_Escape);
        return true;
    }
    if (IsDroppedDown() && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        // Tab takes the calendar's date and goes on, as from the closed
        // picker: the keys typed after it are the next field's.
        CloseUp(true);
        // CloseUp() asks for the focus only in an active window. With the calendar closed, the
        // copied Tab is no longer caught here and moves on as a normal Tab.
        if (hasFocus()) {
            QKeyEvent copia(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(),
                            static_cast<quint16>(e->count()));
            copia.setTimestamp(e->timestamp());
            QCoreApplication::sendEvent(this, &copia);
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- keys and mouse

bool TuxDBCustomDateTimePicker::keyToGrid(QKeyEvent *e)
{
    QWidget *grid = parentWidget();
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool whole = !text().isEmpty() && selectedText() == text();
    const bool alwaysShown = uxGridAlwaysShowsEditor(grid) && !IsDroppedDown();
    const bool editable = model_.IsEditable();
    bool hand = false;
    switch (key) {
    case Qt::Key_Escape: hand = !model_.Modified(); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: hand = !IsDroppedDown() && !alt; break;
    case Qt::Key_End: hand = (alwaysShown && (ctrl || (whole && selectionEnd() == text().size()))) || !editable; break;
    case Qt::Key_Home: hand = (alwaysShown && (ctrl || (whole && selectionStart() == 0))) || !editable; break;
    case Qt::Key_Left: hand = (alwaysShown && (ctrl || selectionStart() <= 0)) || !editable; break;
    case Qt::Key_Right: hand = (alwaysShown && (ctrl || selectionEnd() >= text().size())) || !editable; break;
    case Qt::Key_Up:
    case Qt::Key_Down: hand = !alt && (ctrl || whole); break;
    case Qt::Key_Insert: hand = !(e->modifiers() & Qt::ShiftModifier); break;
    case Qt::Key_Delete: hand = ctrl; break;
    case Qt::Key_F2:
        model_.SetCurrentField(1);
        model_.SelectCurrentField();
        show_();
        return true;
    default: break;
    }
    if (!hand)
        return false;
    // The grid takes the focus and the key.
    if (grid->isVisible())
        grid->setFocus(Qt::OtherFocusReason);
    // The exit check can refuse to let the focus go. The grid then gets no key and stays on its
    // cell, but the key still counts as handled.
    if (grid->hasFocus()) {
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
        QCoreApplication::sendEvent(grid, &copy);
    }
    return true;
}

void TuxDBCustomDateTimePicker::paste()
{
    syncBinding();
    if (!model_.IsEditable())
        return;
    model_.OnStartEdit();
    const QString before = model_.Text();
    const QString pasted = QApplication::clipboard() ? QApplication::clipboard()->text().trimmed() : QString();
    double v = 0;
    if (model_.IsTimeOnly()) {
        v = uxTimeOfText(pasted);
    } else {
        v = uxTextToDateTime(pasted);
        // A result without a day part, such as 0.5, is no usable date here, so the text is read
        // again as a date alone.
        if (std::trunc(v) == 0)
            v = uxDateOfText(pasted);
    }
    if (v != 0 && !runSafely([&] { model_.StoreDateTime(v); }))
        model_.SetText(before);
    model_.UpdateDisplayText();
    model_.SelectCurrentField();
    markModified();
    show_();
}

void TuxDBCustomDateTimePicker::cut()
{
    syncBinding();
    model_.OnStartEdit();
    // The copy comes before the editable test, so a picker that cannot be edited still fills the
    // clipboard. ClearDate() then takes the whole value, not just the selected part.
    if (QApplication::clipboard() && hasSelectedText())
        QApplication::clipboard()->setText(selectedText());
    if (!model_.IsEditable())
        return;
    model_.ClearDate();
    markModified();
    show_();
}

// Offers the key to its takers in a fixed order: drop-down, grid, clipboard, Tab, then the model.
// The drop-down must come before the grid, or Escape on an unmodified picker with an open calendar
// would go to the grid instead of closing the calendar.
void TuxDBCustomDateTimePicker::keyPressEvent(QKeyEvent *e)
{
    if (dropKeys(e))
        return;
    if (uxParentIsGrid(this) && keyToGrid(e))
        return;
    if (e->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    syncBinding();
    using M = TuxDateTimePickerModel;
    M::KeyInput in;
    in.shift = e->modifiers() & Qt::ShiftModifier;
    in.ctrl = e->modifiers() & Qt::ControlModifier;
    in.alt = e->modifiers() & Qt::AltModifier;
    const QString t = e->text();
    if (OnKeyPress && !t.isEmpty() && t.at(0).isPrint()) {
        QChar ch = t.at(0);
        OnKeyPress(this, ch);
        // A handler takes the key by setting ch to null, and the model then does not see it.
        if (ch.isNull()) {
            markModified();
            return;
        }
    }
    switch (e->key()) {
    case Qt::Key_Backspace: in.key = M::kBack; break;
    case Qt::Key_Delete: in.key = M::kDelete; break;
    case Qt::Key_Left: in.key = M::kLeft; break;
    case Qt::Key_Right: in.key = M::kRight; break;
    case Qt::Key_Up: in.key = M::kUp; break;
    case Qt::Key_Down: in.key = M::kDown; break;
    case Qt::Key_Home: in.key = M::kHome; break;
    case Qt::Key_End: in.key = M::kEnd; break;
    case Qt::Key_F2: in.key = M::kF2; break;
    case Qt::Key_Space: in.key = M::kSpace; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        model_.CommitDigitEntry();
        model_.SelectCurrentField();
        show_();
        e->ignore(); // a dialog's default button may take it
        return;
    case Qt::Key_Escape:
        // With nothing to undo, Escape is passed on, so that a dialog can close on it. Otherwise
        // the link is reset before the binding is read, so that the model resets with the field's
        // own state.
        if (!model_.Modified() && !IsDroppedDown()) {
            e->ignore();
            return;
        }
        if (Field())
            link_->Reset();
        syncBinding();
        model_.ResetToEntry();
        show_();
        return;
    default:
        if (!t.isEmpty() && t.at(0).isDigit()) {
            in.key = M::kDigit;
            in.ch = t.at(0);
        } else if (!t.isEmpty() && t.at(0).isLetter()) {
            in.key = M::kLetter;
            in.ch = t.at(0);
        } else if (!t.isEmpty() && t.at(0).isPrint()) {
            in.key = M::kChar;
            in.ch = t.at(0);
        }
        break;
    }
    // Keys without a meaning for the model stop here, apart from copy and select all. QLineEdit's
    // own editing commands would change the text behind the model's back.
    if (in.key == M::kNone) {
        if (in.ctrl && (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)))
            QLineEdit::keyPressEvent(e);
        return;
    }
    const bool wasModified = model_.Modified();
    const double before = model_.Value();
    bool consumed = false;
    runSafely([&] { consumed = model_.KeyDown(in); });
    // A key that changes neither the flag nor the value raises no OnChange.
    if (model_.Modified() && (!wasModified || model_.Value() != before))
        markModified();
    show_();
    if (!consumed && in.ctrl)
        QLineEdit::keyPressEvent(e);
}

void TuxDBCustomDateTimePicker::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // Focus coming back from the calendar, or a second focus event before Deixado(), is no new
    // entry: going on would replace the entry value and call OnEnter again.
    if (focused_ || e->reason() == Qt::PopupFocusReason)
        return;
    focused_ = true;
    syncBinding();
    if (Field() && Field()->IsNull()) {
        model_.SetText(QString());
    } else {
        model_.SetValueAtEntry(model_.Value());
        model_.SetText(model_.DisplayText(model_.Value()));
        model_.SetCurrentField(1);
    }
    if (OnEnter)
        OnEnter(this);
    // Set after OnEnter, so that a text changed by the handler is selected at its new length.
    model_.SetSelection(0, int(model_.Text().size()));
    if (!Field())
        model_.SetModified(false);
    show_();
}

// Turns a click into a field number instead of a caret position. The width of each field's located
// text is compared with the click: if fields 1, 2 and 3 give 16, 37 and 70 pixels, x = 30 picks
// field 2. A click beyond them picks the last field. An empty picker and the other mouse buttons
// keep the line edit's own handling.
void TuxDBCustomDateTimePicker::mousePressEvent(QMouseEvent *e)
{
    if (text().isEmpty() || e->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(e);
        return;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    syncBinding();
    const int x = int(e->position().x()) - textMargins().left() - 2;
    const QFontMetrics fm(font());
    const double v = IsDroppedDown() ? calendar_->Date() : model_.Value();
    int field = model_.FieldCount();
    for (int n = 1; n <= model_.FieldCount(); ++n) {
        const TuxDTFieldLocation loc = model_.LocateField(n, v);
        if (fm.horizontalAdvance(loc.text) > x || loc.text.size() >= text().size()) {
            field = n;
            break;
        }
    }
    runSafely([&] { model_.ClickAt(field); });
    show_();
    e->accept();
}

void TuxDBCustomDateTimePicker::mouseDoubleClickEvent(QMouseEvent *e)
{
    selectAll();
    // The model must hold the same selection, or the next show_() would bring its old one back.
    model_.SetSelection(0, int(text().size()));
    e->accept();
}

void TuxDBCustomDateTimePicker::contextMenuEvent(QContextMenuEvent *)
{
    // Free-text cut and paste would bypass the fields: no edit menu.
}

void TuxDBCustomDateTimePicker::SetShowButton(bool v)
{
    showButton_ = v;
    layoutButton();
}

void TuxDBCustomDateTimePicker::SetButtonStyle(TuxComboButtonStyle v)
{
    buttonStyle_ = v;
    button_->SetFaceKind(v == cbsEllipsis ? TuxComboButton::FaceEllipsis
                                          : v == cbsDownArrow ? TuxComboButton::FaceArrow : TuxComboButton::FaceNone);
}

void TuxDBCustomDateTimePicker::SetButtonWidth(int v)
{
    buttonWidth_ = v;
    layoutButton();
}

void TuxDBCustomDateTimePicker::layoutButton()
{
    const bool visible = showButton_ && !model_.IsTimeOnly();
    button_->setVisible(visible);
    const int w = buttonWidth_ > 0 ? buttonWidth_ : TuxComboButton::DefaultWidth(this);
    const int f = hasFrame() ? 2 : 0;
    // A framed picker of 120 by 22 with a button 17 wide places it at x 101, y 2, 18 high, and
    // keeps 19 pixels of right margin so that the text ends before it. A hidden button leaves the
    // frame's own margin.
    button_->setGeometry(width() - w - f, f, w, std::max(height() - 2 * f, 0));
    QMargins m = frame_->Enabled() ? frame_->GetTextMargins() : QMargins();
    m.setRight(visible ? w + f : m.right());
    setTextMargins(m);
}

void TuxDBCustomDateTimePicker::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    layoutButton();
}

void TuxDBCustomDateTimePicker::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    // setStyle() in the constructor sends a change event before button_ is made; the type test
    // keeps the button out of it.
    if (e->type() == QEvent::EnabledChange)
        button_->setEnabled(isEnabled());
}

void TuxDBCustomDateTimePicker::paintEvent(QPaintEvent *e)
{
    // The current cell of a focused grid, the picker not focused itself: it
    // paints as the grid's highlighted cell, in the colours the grid's
    // cell-colour event gives it.
    auto *grade = qobject_cast<TuxCustomDBGrid *>(parentWidget());
    if (grade && !hasFocus() && grade->hasFocus() && Field()) {
        QPainter p(this);
        QColor fundo = palette().color(QPalette::Active, QPalette::Highlight);
        QColor texto = palette().color(QPalette::Active, QPalette::HighlightedText);
        QFont fonte = font();
        if (grade->OnCalcCellColors) {
            try {
                // What the handler leaves in the font and colours is used for the cell. An
                // exception from it is dropped, as it must not leave a paint event.
                grade->OnCalcCellColors(Field(), gdSelected | gdFocused, true, fonte, fundo, texto);
            } catch (...) {
            }
        }
        p.fillRect(rect(), fundo);
        p.setFont(fonte);
        p.setPen(texto);
        QRect area = rect().adjusted(2, 1, -1, -1);
        if (button_->isVisible())
            area.setRight(button_->geometry().left() - 2);
        p.drawText(area, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text());
        return;
    }
    QLineEdit::paintEvent(e);
    // Drawn after the line edit, so that the frame lies on top. The base call's painter is
    // finished by then; two painters cannot work on one widget at once.
    if (frame_->IsFrameEffective()) {
        QPainter p(this);
        uxDrawEditFrame(this, *frame_, p, hasFocus());
    }
}
