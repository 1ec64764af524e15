/*
 * Builds a month calendar on QCalendarWidget, with the date held in value_ as a day number whose
 * fraction is a time of day. Choices in the grid arrive through Qt's selectionChanged and keys
 * through the event filter and HandleKey, and both report through NotifyChange; the date and range
 * setters report nothing themselves. The internal_ flag marks selection changes the class makes,
 * so that the selection handler ignores them. With multi-selection the date is the anchor of a
 * range, and selecaoMudou_ remembers a range change until it is reported. The pop-up offers keys
 * to its owner first and reports each closing through OnCloseUp.
 */
#include "controlsuite/uxmonthcalendar.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>
#include <cmath>

#include "controlsuite/uxdtpickermodel.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {
const QString kMax = QStringLiteral("Data excedeu máximo permitido: %1");
const QString kMin = QStringLiteral("Data é inferior ao limite permitido: %1");
// The time is dropped first, so a limit of 45000.75 is shown as day 45000.
QString dateText(double v) { return datetimevalue::toDate(std::trunc(v)).toString(QStringLiteral("dd/MM/yyyy")); }
double dayOf(const QDate &d) { return datetimevalue::fromDate(d); }
} // namespace

// ---------------------------------------------------------------- colours

TuxDateTimeColors::TuxDateTimeColors(TuxMonthCalendar *owner) : owner_(owner)
{
    // The calendar creates this object before its own constructor body runs, so only the base
    // widget's palette is read here. Nothing shows until that constructor calls ApplyColors.
    const QPalette p = owner ? owner->palette() : QPalette();
    cores_[ccBack] = p.color(QPalette::Base);
    cores_[ccText] = p.color(QPalette::Text);
    cores_[ccTitleBack] = p.color(QPalette::Active, QPalette::Highlight);
    cores_[ccTitleText] = Qt::white;
    cores_[ccMonthBack] = Qt::white;
    cores_[ccTrailingText] = p.color(QPalette::Disabled, QPalette::Text);
}

void TuxDateTimeColors::SetColor(int indice, const QColor &cor)
{
    // Index 6 equals ccQuantidade, one past the array, and is ignored like a negative one.
    if (indice < 0 || indice >= ccQuantidade)
        return;
    cores_[indice] = cor;
    // An object without an owner is a plain set of colours, with nothing to repaint.
    if (owner_)
        ApplyColors();
}

// The owner is not copied, so colours taken from another calendar still show on this one. They
// appear at the next ApplyColors or SetColor.
void TuxDateTimeColors::Assign(const TuxDateTimeColors &outro)
{
    for (int i = ccText; i < ccQuantidade; ++i)
        cores_[i] = outro.cores_[i];
}

void TuxDateTimeColors::ApplyColors()
{
    if (!owner_)
        return;
    // The area around the month.
    QPalette area = owner_->palette();
    area.setColor(QPalette::Window, cores_[ccBack]);
    area.setColor(QPalette::Base, cores_[ccBack]);
    owner_->setPalette(area);
    owner_->setAutoFillBackground(true);
    // The title: month and year with the navigation buttons.
    if (auto *titulo = owner_->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette p = titulo->palette();
        for (auto papel : {QPalette::Window, QPalette::Button, QPalette::Highlight})
            p.setColor(papel, cores_[ccTitleBack]);
        for (auto papel : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText})
            p.setColor(papel, cores_[ccTitleText]);
        titulo->setAutoFillBackground(true);
        titulo->setPalette(p);
        // The widgets inside the title get the palette directly, since one with colours of its own
        // would not take them all from its parent.
        for (QWidget *filho : titulo->findChildren<QWidget *>())
            filho->setPalette(p);
    }
    // The day names in the title's colour over the month's background.
    QTextCharFormat nomes;
    nomes.setForeground(cores_[ccTitleBack]);
    nomes.setBackground(cores_[ccMonthBack]);
    owner_->setHeaderTextFormat(nomes);
    // Qt gives the weekend a colour of its own, which would show in the header. The day cells do
    // not change, because paintCell reads only the format of each date.
    for (auto dia : {Qt::Saturday, Qt::Sunday})
        owner_->setWeekdayTextFormat(dia, nomes);
    owner_->update();
    if (auto *view = owner_->findChild<QAbstractItemView *>())
        view->viewport()->update();
}

// ---------------------------------------------------------------- calendar

TuxMonthCalendar::TuxMonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    // Month and day names in the program's language, whatever the system's is.
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(Qt::Sunday);
    // A date is chosen with the mouse and the arrow and page keys, never
    // typed: Qt's own typed-date box would make a date of its own, outside
    // the limits and unseen by the picker that follows the calendar.
    setDateEditEnabled(false);
    // The date is set before selectionChanged is connected below, so building the calendar reports
    // no change.
    value_ = dayOf(Clock::instance().today());
    setSelectedDate(Clock::instance().today());
    markToday();
    if (auto *view = findChild<QAbstractItemView *>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // With tracking on, OnMouseMove also fires while no button is held.
        view->viewport()->setMouseTracking(true);
    }
    installEventFilter(this);
    selInicio_ = selFim_ = value_;
    cores_.ApplyColors();
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { RefreshBoldDays(); });
    // Handles a day chosen in Qt's grid. The time is kept: 45000.75 with day 45003 chosen becomes
    // 45003.75. A range shrinks to the new day, and choosing the current day again reports
    // nothing.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (internal_)
            return;
        const double d = dayOf(selectedDate());
        if (d != std::trunc(value_)) {
            value_ = d + (value_ - std::trunc(value_));
            selInicio_ = selFim_ = d;
            NotifyChange();
        }
    });
}

void TuxMonthCalendar::SetOptions(TuxMonthOptions v)
{
    options_ = v;
    // Without multi-selection the range is always the date alone, so a range left from before is
    // dropped.
    if (!(v & mdoMultiSelect))
        selInicio_ = selFim_ = Date();
    setVerticalHeaderFormat(v & mdoWeekNumbers ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
    // Today's mark depends on the options too, and markToday only adds it; the clearing in this
    // call is what removes it.
    RefreshBoldDays();
}

void TuxMonthCalendar::markToday()
{
    if (options_ & (mdoNoToday | mdoNoTodayCircle))
        return;
    // Starting from the day's present format adds to a bold mark set by OnCalcBoldDay instead of
    // replacing it.
    QTextCharFormat f = dateTextFormat(Clock::instance().today());
    f.setFontWeight(QFont::Bold);
    f.setFontUnderline(true);
    setDateTextFormat(Clock::instance().today(), f);
}

// Rebuilds the day formats from nothing. Today's mark comes last because the clearing removes it
// as well.
void TuxMonthCalendar::RefreshBoldDays()
{
    setDateTextFormat(QDate(), QTextCharFormat()); // clears every day's format
    if (OnCalcBoldDay) {
        // The page and the trailing days of the months before and after it.
        const QDate first = QDate(yearShown(), monthShown(), 1).addMonths(-1);
        // For a March page the loop runs from 1 February to 30 April: 1 March plus two months is 1
        // May, less one day.
        const QDate last = QDate(yearShown(), monthShown(), 1).addMonths(2).addDays(-1);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            // Reset for each day, so an accepted day does not carry over to the next. A handler
            // that throws counts as a refusal, and the loop goes on.
            bool accept = false;
            try {
                OnCalcBoldDay(this, d, accept);
            } catch (...) {
                accept = false;
            }
            if (accept)
                setDateTextFormat(d, bold);
        }
    }
    markToday();
}

double TuxMonthCalendar::Date() const
{
    return std::trunc(value_);
}

// Zero removes the limit. A new limit may not pass the opposite one, so order matters when both
// move: to go from 100..200 to 300..400 the maximum must be set first, because a minimum of 300 is
// above 200 and raises.
void TuxMonthCalendar::SetMinDate(double v)
{
    if (maxDate_ != 0 && v > maxDate_)
        throw EDateTimeError(kMax.arg(dateText(maxDate_)));
    minDate_ = v;
    // Qt moves its selection when a new limit excludes it and signals that; the flag keeps this
    // from being reported as a choice by the user.
    internal_ = true;
    setMinimumDate(v != 0 ? datetimevalue::toDate(v) : QDate(100, 1, 1));
    internal_ = false;
}

void TuxMonthCalendar::SetMaxDate(double v)
{
    if (v != 0 && minDate_ != 0 && v < minDate_)
        throw EDateTimeError(kMin.arg(dateText(minDate_)));
    maxDate_ = v;
    internal_ = true;
    setMaximumDate(v != 0 ? datetimevalue::toDate(v) : QDate(9999, 12, 31));
    internal_ = false;
}

// Changes the day and keeps the time: with value_ at 45000.75, asking for 45010 gives 45010.75.
// Limits are compared by whole days, so any time on the last allowed day passes. Both checks come
// before anything is stored, which is what preserves the old date when one raises.
void TuxMonthCalendar::SetDate(double v)
{
    if (std::trunc(v) == std::trunc(value_))
        return;
    const double candidate = std::trunc(v) + (value_ - std::trunc(value_));
    // A result of exactly zero is not taken as a date; the calendar keeps the one it has.
    if (candidate == 0) {
        update();
        return;
    }
    if (maxDate_ != 0 && std::trunc(maxDate_) < std::trunc(candidate))
        throw EDateTimeError(kMax.arg(dateText(maxDate_)));
    if (minDate_ != 0 && std::trunc(minDate_) > std::trunc(candidate))
        throw EDateTimeError(kMin.arg(dateText(minDate_)));
    SetDateTimeClamped(candidate);
}

// Unlike SetDate, takes the time from the argument and never raises for a limit. A date beyond a
// limit takes the limit's whole value: with MaxDate 45000, 45003.5 becomes 45000.
void TuxMonthCalendar::SetDateTimeClamped(double v)
{
    if (maxDate_ != 0 && std::trunc(v) > maxDate_)
        v = maxDate_;
    else if (minDate_ != 0 && std::trunc(v) < minDate_)
        v = minDate_;
    else if (minDate_ == 0 && std::trunc(v) < 0)
        v = 1.0;
    internal_ = true;
    setSelectedDate(datetimevalue::toDate(std::trunc(v)));
    internal_ = false;
    value_ = v;
    selInicio_ = selFim_ = std::trunc(v);
}

// A range that is too long loses days at its end: with 31 days at most, 100 to 150 becomes 100 to
// 130. A change only sets selecaoMudou_; the Shift keys or the mouse release turn it into a
// notification.
void TuxMonthCalendar::SetSelRange(double inicio, double fim)
{
    if (inicio > fim)
        std::swap(inicio, fim);
    inicio = std::trunc(inicio);
    fim = std::trunc(fim);
    if (minDate_ != 0 && inicio < minDate_)
        inicio = minDate_;
    if (maxDate_ != 0 && fim > maxDate_)
        fim = maxDate_;
    if (!(options_ & mdoMultiSelect))
        fim = inicio;
    if (fim - inicio + 1 > maxSelectCount_)
        fim = inicio + maxSelectCount_ - 1;
    if (inicio != selInicio_ || fim != selFim_)
        selecaoMudou_ = true;
    selInicio_ = inicio;
    selFim_ = fim;
    if (auto *view = findChild<QAbstractItemView *>())
        view->viewport()->update();
}

// Counts the allowed days from the anchor on both sides, because SetSelRange cuts only at the end.
// With the anchor at 100 and 31 days at most, day 50 gives 70 to 100; passing 50 to 100 on would
// give 50 to 80 and lose the anchor.
void TuxMonthCalendar::EstendeSelecao(double dia)
{
    // The date is the anchor; the range reaches the day on its side, and a
    // range longer than MaxSelectCount stops short of it.
    const double ancora = Date();
    dia = std::trunc(dia);
    if (dia >= ancora)
        SetSelRange(ancora, std::min(dia, ancora + maxSelectCount_ - 1));
    else
        SetSelRange(std::max(dia, ancora - maxSelectCount_ + 1), ancora);
}

QDate TuxMonthCalendar::DateAt(const QPoint &ponto) const
{
    auto *view = findChild<QTableView *>();
    if (!view)
        return QDate();
    const QPoint local = view->viewport()->mapFrom(this, ponto);
    if (!view->viewport()->rect().contains(local))
        return QDate();
    const QModelIndex i = view->indexAt(local);
    if (!i.isValid())
        return QDate();
    // When shown, the day names take row 0 and the week numbers column 0, so those cells hold no
    // day.
    const bool nomes = horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    const bool semanas = verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader;
    if ((nomes && i.row() == 0) || (semanas && i.column() == 0))
        return QDate();
    bool ok = false;
    const int dia = i.data(Qt::DisplayRole).toString().toInt(&ok);
    if (!ok)
        return QDate();
    const int linha = i.row() - (nomes ? 1 : 0);
    QDate mes(yearShown(), monthShown(), 1);
    // The cell gives only a day number, so its row decides the month. The first row holds at most
    // days 1 to 7 of the month shown, so a 28 there belongs to the month before. From the fifth
    // row on, the month's own days are above 20, so a 3 there belongs to the month after.
    if (linha == 0 && dia > 7)
        mes = mes.addMonths(-1);
    else if (linha >= 4 && dia < 15)
        mes = mes.addMonths(1);
    return QDate(mes.year(), mes.month(), dia);
}

void TuxMonthCalendar::DisparaMouse(const TmcMouseEvent &evento, QObject *origem, QMouseEvent *me)
{
    if (!evento)
        return;
    auto *w = qobject_cast<QWidget *>(origem);
    // The position comes relative to the watched widget; DateAt and the handlers work in the
    // calendar's coordinates.
    const QPoint ponto = w ? w->mapTo(this, me->position().toPoint()) : me->position().toPoint();
    const QDate d = DateAt(ponto);
    // Off the days: no day, and the month and year shown.
    const int mes = d.isValid() ? d.month() : monthShown();
    const int ano = d.isValid() ? d.year() : yearShown();
    try {
        evento(this, me->button(), me->modifiers(), ponto.x(), ponto.y(), mes, d.isValid() ? d.day() : 0, ano);
    } catch (...) {
        // A handler's failure leaves the calendar as it was.
    }
}

// Draws the whole cell in place of Qt's painting. Bold and underline come from the formats set by
// RefreshBoldDays and markToday. A day beyond a limit gets the disabled text colour even when
// selected.
void TuxMonthCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const bool doMes = date.month() == monthShown() && date.year() == yearShown();
    const double d = dayOf(date);
    const bool selecionado = (options_ & mdoMultiSelect) ? (d >= selInicio_ && d <= selFim_) : date == selectedDate();
    const bool foraDosLimites = (minDate_ != 0 && d < std::trunc(minDate_)) || (maxDate_ != 0 && d > std::trunc(maxDate_));
    painter->save();
    painter->fillRect(rect, selecionado ? palette().color(QPalette::Active, QPalette::Highlight) : cores_.MonthBackColor());
    QFont fonte = painter->font();
    const QTextCharFormat formato = dateTextFormat(date);
    if (formato.fontWeight() > QFont::Normal)
        fonte.setBold(true);
    fonte.setUnderline(formato.fontUnderline());
    painter->setFont(fonte);
    QColor texto = selecionado ? palette().color(QPalette::Active, QPalette::HighlightedText)
                   : doMes     ? cores_.TextColor()
                               : cores_.TrailingTextColor();
    if (foraDosLimites)
        texto = palette().color(QPalette::Disabled, QPalette::Text);
    painter->setPen(texto);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

void TuxMonthCalendar::NotifyChange()
{
    if (OnChange)
        OnChange(this);
}

// Returns false for keys left to Qt, which include every combination with Ctrl.
bool TuxMonthCalendar::HandleKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods & Qt::ControlModifier)
        return false;
    if ((options_ & mdoMultiSelect) && (mods & Qt::ShiftModifier)) {
        // The range grows or shrinks on its loose side; the date stays the anchor.
        int passo = 0;
        switch (key) {
        case Qt::Key_Left: passo = -1; break;
        case Qt::Key_Right: passo = 1; break;
        case Qt::Key_Up: passo = -7; break;
        case Qt::Key_Down: passo = 7; break;
        default: break;
        }
        if (passo != 0) {
            // The loose side is the end away from the date. With the date at 100, a range of 100
            // to 103 grows to 104 on Right, while 97 to 100 shrinks to 98 to 100.
            const double solto = Date() < selFim_ ? selFim_ : selInicio_;
            EstendeSelecao(solto + passo);
            // A range stopped by a limit or by its length has not changed, so the key is consumed
            // without a notification.
            if (selecaoMudou_) {
                selecaoMudou_ = false;
                NotifyChange();
            }
            return true;
        }
    }
    const QDate cur = datetimevalue::toDate(Date());
    double target;
    switch (key) {
    case Qt::Key_PageUp: {
        const QDate d = cur.addMonths(-1); // the day is clamped to the month
        target = dayOf(d);
        // A month step that reaches or passes the limit lands on it: with MinDate 100 and the date
        // at 110, Page Up goes to 100.
        if (minDate_ != 0 && !(target > minDate_))
            target = minDate_;
        break;
    }
    case Qt::Key_PageDown: {
        const QDate d = cur.addMonths(1);
        target = dayOf(d);
        if (maxDate_ != 0 && !(target < maxDate_))
            target = maxDate_;
        break;
    }
    case Qt::Key_Left:
        target = Date() == minDate_ ? Date() : Date() - 1;
        break;
    case Qt::Key_Right:
        target = Date() == maxDate_ ? Date() : Date() + 1;
        break;
    case Qt::Key_Up:
        // A week step does not land on the limit as the page keys do: with MinDate 100 and the
        // date at 105, Up would reach 98, so the date stays at 105.
        target = minDate_ <= Date() - 7 ? Date() - 7 : Date();
        break;
    case Qt::Key_Down:
        target = (maxDate_ == 0 || Date() + 7 <= maxDate_) ? Date() + 7 : Date();
        break;
    default:
        return false;
    }
    try {
        SetDate(target);
    } catch (const EDateTimeError &) {
        // The refused key still counts as consumed, so Qt does not apply its own movement to it.
        systembeep::beep();
        return true;
    }
    NotifyChange();
    return true;
}

bool TuxMonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    auto *view = findChild<QAbstractItemView *>();
    if (view && watched == view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            DisparaMouse(OnMouseDown, watched, me);
            const QDate d = DateAt(view->viewport()->mapTo(this, me->position().toPoint()));
            if ((options_ & mdoMultiSelect) && (me->modifiers() & Qt::ShiftModifier) && d.isValid()) {
                EstendeSelecao(dayOf(d)); // Shift and a click: the range reaches the day
                // Swallowing the press keeps Qt from selecting the clicked day, which would move
                // the anchor and shrink the range to one day.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            DisparaMouse(OnMouseUp, watched, static_cast<QMouseEvent *>(event));
            // The range is reported once the button is released, after the press has changed it.
            if ((options_ & mdoMultiSelect) && selecaoMudou_) {
                selecaoMudou_ = false;
                NotifyChange();
            }
            break;
        case QEvent::MouseMove:
            DisparaMouse(OnMouseMove, watched, static_cast<QMouseEvent *>(event));
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // A consumed key must stop here, or Qt's view would handle it again and move the date a
        // second time.
        if (HandleKey(ke->key(), ke->modifiers()))
            return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- pop-up

TuxPopupCalendar::TuxPopupCalendar(QWidget *owner) : TuxMonthCalendar(owner)
{
    setWindowFlags(Qt::Popup);
    if (auto *view = findChild<QAbstractItemView *>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    connect(this, &QCalendarWidget::clicked, this, [this] { Close(true); });
    connect(this, &QCalendarWidget::activated, this, [this] { Close(true); });
}

void TuxPopupCalendar::NotifyChange()
{
    TuxMonthCalendar::NotifyChange();
    if (OnDateMoved)
        OnDateMoved();
}

void TuxPopupCalendar::Close(bool accept)
{
    if (closing_)
        return;
    // Hiding runs hideEvent, which would report acceptance even when cancelling. The flag stops
    // that second notice, and also a call to Close from within OnCloseUp.
    closing_ = true;
    hide();
    if (OnCloseUp)
        OnCloseUp(accept);
    closing_ = false;
}

void TuxPopupCalendar::hideEvent(QHideEvent *event)
{
    TuxMonthCalendar::hideEvent(event);
    // Closed by a click elsewhere: the date chosen stays.
    if (!closing_) {
        closing_ = true;
        if (OnCloseUp)
            OnCloseUp(true);
        closing_ = false;
    }
}

void TuxPopupCalendar::keyPressEvent(QKeyEvent *event)
{
    if (OnKey && OnKey(event))
        return;
    TuxMonthCalendar::keyPressEvent(event);
}

bool TuxPopupCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The owner sees a key before HandleKey and Qt do, so one it takes has no effect on the
        // date.
        if (OnKey && OnKey(ke))
            return true;
    }
    return TuxMonthCalendar::eventFilter(watched, event);
}
