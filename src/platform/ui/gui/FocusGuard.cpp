#include "platform/ui/gui/FocusGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QTimer>
#include <QWidget>
#include <exception>

#include "platform/ui/MessageService.h"
#include "platform/os/ErroSistema.h"

namespace {

// Keeps the plain notices (an OK button alone) of a check quiet while it is
// installed; questions still reach the user, since their answer decides.
class QuietNotices : public MessageService {
public:
    QuietNotices() : previous_(&MessageService::instance()) { MessageService::setInstance(this); }
    ~QuietNotices() override { MessageService::setInstance(previous_); }
    int show(const QString &text, const QString &caption, unsigned flags) override
    {
        if (flags & (YesNo | YesNoCancel))
            return previous_->show(text, caption, flags);
        return Ok;
    }

private:
    MessageService *previous_;
};

} // namespace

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

bool FocusGuard::runCheck(QWidget *widget, QWidget *destino)
{
    auto it = checks_.constFind(widget);
    if (it == checks_.constEnd() || !*it)
        return true;
    ExitCheck check = *it; // the check may unwatch its own widget
    checking_ = true;
    destino_ = destino;
    bool mayLeave = false;
    try {
        mayLeave = check(destino);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        MessageService::instance().show(errosistema::TextoExcecao(e), QStringLiteral("Erro"),
                                        MessageService::IconError);
    } catch (...) {
        MessageService::instance().show(QStringLiteral("Erro inesperado."), QStringLiteral("Erro"),
                                        MessageService::IconError);
    }
    checking_ = false;
    destino_ = nullptr;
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
    // At once, inside the focus change itself: the keys typed after the one
    // that moved the focus are read after it, and reach the field again with
    // nothing held for them. A window left inactive by the check's message
    // box gets the field back as the focus it returns to.
    pending_ = widget;
    restoring_ = true;
    if (widget->isVisible() && widget->isEnabled()) {
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
        selectText(widget);
    }
    pending_ = nullptr;
    restoring_ = false;
}

bool FocusGuard::checkNow(QWidget *widget)
{
    if (busy())
        return false;
    if (runCheck(widget, widget)) {
        if (refusal_.widget == widget)
            forgetRefusal();
        return true;
    }
    restoreFocus(widget);
    return false;
}

// The value a widget shows: its user property (the text of an edit, the
// current text of a combo), empty for a widget without one.
QString FocusGuard::valueOf(const QWidget *widget)
{
    if (!widget)
        return QString();
    const QMetaProperty user = widget->metaObject()->userProperty();
    return user.isValid() ? user.read(widget).toString() : QString();
}

void FocusGuard::rememberRefusal(QWidget *widget, QWidget *target)
{
    if (refusal_.widget && refusal_.widget != widget)
        refusal_.widget->removeEventFilter(this);
    if (refusal_.widget != widget)
        widget->installEventFilter(this);
    refusal_.widget = widget;
    refusal_.target = target;
    refusal_.value = valueOf(widget);
    refusal_.edited = false;
    refusal_.asked = false;
}

void FocusGuard::forgetRefusal()
{
    if (refusal_.widget)
        refusal_.widget->removeEventFilter(this);
    refusal_ = Refusal{};
}

bool FocusGuard::repeatsRefusal(const QWidget *widget, const QWidget *target) const
{
    return refusal_.widget && refusal_.widget == widget && refusal_.target == target && !refusal_.edited
           && !refusal_.asked && refusal_.value == valueOf(widget);
}

// Keys that may change the refused value (a widget without a user property,
// such as a grid, tells its changes only so); moving keys do not count.
bool FocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (clique_ != Clique::Nenhum) {
        const QEvent::Type tipo = event->type();
        if (clique_ == Clique::Pressao && event->spontaneous()) {
            // The press that moved the focus is handed on right after the
            // move, before anything else the window system sends; anything
            // else first means it never came (its widget gone meanwhile),
            // and the clerk's next click is not taken for it.
            const bool pressao = tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick;
            // Its release is eaten too while the button is still down; one
            // already handled (during the check's message box) belongs to
            // this press, and the next one to a click of the clerk's own.
            esperaClique(pressao && QGuiApplication::mouseButtons() != Qt::NoButton ? Clique::Soltura : Clique::Nenhum);
            return pressao;
        }
        if (clique_ == Clique::Soltura && tipo == QEvent::MouseButtonRelease) {
            esperaClique(Clique::Nenhum);
            return true;
        }
    }
    if (watched == refusal_.widget && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            refusal_.asked = true;
            break;
        case Qt::Key_Escape:
            break;
        default:
            if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
                refusal_.edited = true;
        }
    } else if (watched == refusal_.widget && event->type() == QEvent::InputMethod) {
        refusal_.edited = true;
    }
    return QObject::eventFilter(watched, event);
}

void FocusGuard::esperaClique(Clique clique)
{
    if (clique_ == Clique::Nenhum && clique != Clique::Nenhum)
        qApp->installEventFilter(this);
    else if (clique_ != Clique::Nenhum && clique == Clique::Nenhum)
        qApp->removeEventFilter(this);
    clique_ = clique;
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
    // A mouse press moves the focus before the press itself is handed to
    // the widget clicked: when the field keeps the focus, the press that
    // follows is eaten, so that the clicked cell opens no editor and the
    // clicked button does not act.
    struct PorClique {
        FocusGuard &guarda;
        QPointer<QWidget> campo;
        const bool clique = QGuiApplication::mouseButtons() != Qt::NoButton;
        ~PorClique()
        {
            if (clique && campo && campo->window()->focusWidget() == campo)
                guarda.esperaClique(Clique::Pressao);
        }
    } porClique{*this, old};
    // The same refusal again, with nothing changed: the check runs without
    // its notices (what it depends on besides the value may have changed),
    // and a refusal puts the focus back without a second message.
    if (repeatsRefusal(old, now)) {
        bool mayLeave = false;
        {
            QuietNotices quiet;
            mayLeave = runCheck(old, now);
        }
        if (mayLeave)
            forgetRefusal();
        else
            restoreFocus(old);
        return;
    }
    if (runCheck(old, now)) {
        if (refusal_.widget == old)
            forgetRefusal();
        return;
    }
    rememberRefusal(old, now);
    restoreFocus(old);
}
