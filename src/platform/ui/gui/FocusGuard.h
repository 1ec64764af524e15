#pragma once
// The one place that keeps a field's focus when its exit check fails.
//
// Qt cannot veto a focus change, so the guard watches
// QApplication::focusChanged: when the focus leaves a watched widget for
// another widget, the widget's exit check runs (it shows its own message); when
// the check says "stay", the focus is put back at once, within the same move,
// its text selected so that typing replaces it: the key read next already
// finds the field. While a check runs (its message box takes the focus) and while
// the focus is being put back, no other check runs, so two failing fields never
// play ping-pong with their message boxes.
//
// A refusal is shown once: while the refused widget keeps its value, the focus
// moving again from it to the same target (a step that passes the focus on
// when the field is entered, the window coming back after the message box)
// puts the focus back without running the check, so that no message box can
// raise itself again and again. Another value or another target runs the
// check as usual, and so does the clerk's own key to leave the field again
// (Tab, Enter): a key refused without a word looks like a key lost.
//
// Not checked: the focus going nowhere (the window was deactivated), into a
// child of the watched widget (a grid's in-place editor), or into another
// window (a dialog, a message box, a calendar or list dropped down by the
// control itself): the field's exit runs when the focus moves within its window.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class FocusGuard : public QObject {
    Q_OBJECT
public:
    // Returns true when the focus may leave the widget for `destino`, the
    // widget the focus goes to (the widget itself when a command checks it
    // and the focus stays). It must not throw; an exception that escapes is
    // shown through the message service and counts as "stay".
    using ExitCheck = std::function<bool(QWidget *destino)>;

    static FocusGuard &instance();

    // Watches a widget (again: replaces its check). Forgotten when destroyed.
    void watch(QWidget *widget, ExitCheck check);
    void unwatch(QWidget *widget);
    bool isWatched(const QWidget *widget) const;
    // The check a widget is watched with (empty when none), so that a screen
    // can run its own exit step after the control's.
    ExitCheck checkOf(const QWidget *widget) const;

    // Runs a watched widget's check now (for commands that save or close while
    // the focus is still in the field, which is the destination its check is
    // given); true when there is no check. A failing check puts the focus
    // back on the widget.
    bool checkNow(QWidget *widget);

    // True while a check runs or the focus is being put back.
    bool busy() const { return checking_ || restoring_; }

    // While a check runs, the widget the focus goes to (the checked widget
    // itself for a command's check); null otherwise. For the helpers that a
    // check and a command share, which ask where the user is.
    QWidget *destination() const { return checking_ ? destino_.data() : nullptr; }

    // The widget the guard is putting the focus back on (null when none).
    QWidget *pendingRestore() const { return pending_.data(); }

private:
    explicit FocusGuard(QObject *parent = nullptr);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool runCheck(QWidget *widget, QWidget *destino);
    void restoreFocus(QWidget *widget);
    static void selectText(QWidget *widget);
    static QString valueOf(const QWidget *widget);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The refusal last shown on leaving a widget for a target.
    void rememberRefusal(QWidget *widget, QWidget *target);
    void forgetRefusal();
    bool repeatsRefusal(const QWidget *widget, const QWidget *target) const;

    // The mouse press that moved the focus out of a field that kept it, and
    // its release, are still to come and are eaten.
    enum class Clique { Nenhum, Pressao, Soltura };
    void esperaClique(Clique clique);
    Clique clique_ = Clique::Nenhum;

    QHash<const QWidget *, ExitCheck> checks_;
    QPointer<QWidget> pending_;
    QPointer<QWidget> destino_;
    bool checking_ = false;
    bool restoring_ = false;

    struct Refusal {
        QPointer<QWidget> widget;
        QPointer<QWidget> target;
        QString value;
        bool edited = false; // a key that may change the value reached the widget
        bool asked = false;  // the clerk pressed a key to leave it again: the refusal is told again
    };
    Refusal refusal_;
};
