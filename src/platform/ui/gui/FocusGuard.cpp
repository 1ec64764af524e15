#include "platform/ui/gui/FocusGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <exception>

#include "platform/ui/MessageService.h"
#include "platform/ui/gui/OrdemTeclas.h"

FocusGuard &FocusGuard::instance()
{
    static FocusGuard *guard = new FocusGuard(qApp);
    return *guard;
}

FocusGuard::FocusGuard(QObject *parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusGuard::onFocusChanged);
}

void FocusGuard::watch(QWidget *widget, ExitCheck check)
{
    if (!widget)
        return;
    if (!checks_.contains(widget))
        connect(widget, &QObject::destroyed, this, [this, widget] { checks_.remove(widget); });
    checks_.insert(widget, std::move(check));
}

void FocusGuard::unwatch(QWidget *widget)
{
    if (checks_.remove(widget))
        disconnect(widget, &QObject::destroyed, this, nullptr);
}

bool FocusGuard::isWatched(const QWidget *widget) const
{
    return checks_.contains(widget);
}

FocusGuard::ExitCheck FocusGuard::checkOf(const QWidget *widget) const
{
    return checks_.value(widget);
}

bool FocusGuard::runCheck(QWidget *widget)
{
    auto it = checks_.constFind(widget);
    if (it == checks_.constEnd() || !*it)
        return true;
    ExitCheck check = *it; // the check may unwatch its own widget
    checking_ = true;
    bool mayLeave = false;
    try {
        mayLeave = check();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        MessageService::instance().show(QString::fromUtf8(e.what()), QStringLiteral("Erro"),
                                        MessageService::IconError);
    } catch (...) {
        MessageService::instance().show(QStringLiteral("Erro inesperado."), QStringLiteral("Erro"),
                                        MessageService::IconError);
    }
    checking_ = false;
    return mayLeave;
}

// The refused text stays and is selected, so that typing replaces it.
void FocusGuard::selectText(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        spin->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void FocusGuard::restoreFocus(QWidget *widget)
{
    pending_ = widget;
    restoring_ = true;
    // After the event that moved the focus (and after a message box, which
    // hands the focus back to the window's last focus widget) has been handled;
    // the keys typed meanwhile wait for it and go to the field.
    OrdemTeclas::Depois(this, [this] {
        if (QWidget *w = pending_.data()) {
            if (w->isVisible() && w->isEnabled()) {
                w->activateWindow();
                w->setFocus(Qt::OtherFocusReason);
                selectText(w);
            }
        }
        pending_ = nullptr;
        restoring_ = false;
    });
}

bool FocusGuard::checkNow(QWidget *widget)
{
    if (busy())
        return false;
    if (runCheck(widget))
        return true;
    restoreFocus(widget);
    return false;
}

void FocusGuard::onFocusChanged(QWidget *old, QWidget *now)
{
    if (busy() || !old || !now || old == now)
        return;
    if (!checks_.contains(old))
        return;
    if (old->isAncestorOf(now))
        return;
    // Another window taking the focus (a dialog, a message box, a popup) is
    // no exit from the field: the focus comes back to it with its window.
    if (now->window() != old->window())
        return;
    if (!runCheck(old))
        restoreFocus(old);
}
