#pragma once
// The one place that decides whether the focus may leave a field.
//
// A field's exit check runs before the focus leaves it. One application
// event filter sees every event that would move the focus out of a watched
// field: Tab and Backtab (and Enter where a screen makes it go on: it sends
// the field a Tab through `moveOn`), a label's mnemonic that jumps to its
// buddy, a mouse press read at the window, before Qt gives the widget under
// it the focus. It works out where the focus would go as Qt would, and runs
// the field's exit check with that widget: when the check says "stay", the
// event is eaten and the field keeps the focus, its text selected so that
// typing replaces it. Nothing was moved, so nothing is put back and no key
// typed after it has to be held. A screen's own key that sends the focus to
// a widget of its choosing asks the same way through `moveTo`.
//
// Moves the filter cannot see are checked when Qt reports them, after the
// move, and a refusal puts the focus back at once, within the same move:
// the program's own setFocus calls, Tab inside a widget whose Tab its own
// code decides (a grid going from cell to cell, a field that goes on to a new
// row: they carry the property `TabProprio`), and a press sent straight to a
// widget rather than through its window (the press that follows such a
// refused move, and its release, are eaten so that the clicked cell opens no
// editor and the clicked button does not act). While a check runs (its
// message box takes the focus) and while the focus is being put back, no
// other check runs, so two failing fields never play ping-pong with their
// message boxes.
//
// A command of the window (a menu's, a shortcut's, closing) asks the
// focused field where it stands: its check runs with the window as the
// destination, and the focus stays in the field whatever the answer, so the
// field sees no focus-out nor focus-in. What a passing check does for the
// focus leaving the field waits until the focus leaves it.
//
// Each of the clerk's attempts to leave a refused field tells the refusal
// (Tab, a mnemonic, a click, Enter): a key refused without a word looks like
// a key lost. A move the clerk did not ask for (a step that passes the focus
// on when the field is entered, the window coming back after the message
// box) from the refused field to the same target, the value unchanged, runs
// the check without its notices and keeps the field without a second
// message; another value or another target runs the check as usual.
//
// Not checked: the focus going nowhere (the window was deactivated), into a
// child of the watched widget (a grid's in-place editor), or into another
// window (a dialog, a message box, a calendar or list dropped down by the
// control itself): the field's exit runs when the focus moves within its window.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

class FocusGuard : public QObject {
    Q_OBJECT
public:
    // Returns true when the focus may leave the widget for `destino`, the
    // widget the focus goes to (the widget itself when a command checks it
    // and the focus stays). It must not throw; an exception that escapes is
    // shown through the message service and counts as "stay".
    using ExitCheck = std::function<bool(QWidget *destino)>;

    // The boolean property of a widget whose Tab its own code decides.
    static constexpr const char *TabProprio = "zorvTabProprio";

    static FocusGuard &instance();
    // Takes the guard, and the start-of-text watch it installed, off the
    // application; the next instance() installs them again. For a test
    // program, whose cases must not find a filter a case before installed.
    static void remove();
    ~FocusGuard() override;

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

    // Enter that goes on as Tab does: `from` (the focused field) is sent a
    // Tab (Backtab when `next` is false), which the guard decides as the
    // clerk's own. True when the focus left `from`.
    static bool moveOn(QWidget *from, bool next = true);
    // A screen's own key sends the focus to `to`: the focused field's exit
    // check runs first, with `to` (its notices shown, as for Tab), and the
    // focus moves only when it passes. True when the focus is at `to` after.
    bool moveTo(QWidget *to, Qt::FocusReason reason = Qt::TabFocusReason);

    // A command of the window (closing the declaration, a menu's command,
    // a key of the window) asks the focused `field` whether the clerk may
    // leave it for `destino`, the window the command works in: the field's
    // exit check runs where the field stands, the focus never moving, its
    // notices told each time (the clerk asks). Refused: the field keeps the
    // focus with its text and selection as the check leaves them, or the
    // check sent the cursor to the field to mend. Let go: a move the command
    // then makes out of the field runs no second check;
    // the part of the check that belongs to the focus leaving the field
    // (`afterLeaving`) waits until it does, so that a field the command
    // leaves the focus in is still the field being typed in. Asked again
    // before the clerk's next key or press in the window, the answer stands.
    bool askInPlace(QWidget *field, QWidget *destino);

    // For a field's own check, once it lets the field go: what belongs to
    // the focus leaving it (its stored form shown, the caret at the start,
    // a grid's cell put back). Done now, or, while the field is asked in
    // place, when the focus leaves it for another widget of its window.
    void afterLeaving(std::function<void()> work);

    // True while a check runs or the focus is being put back.
    bool busy() const { return checking_ || restoring_; }

    // While a check runs, the widget the focus goes to (the checked widget
    // itself for a command's check); null otherwise. For the helpers that a
    // check and a command share, which ask where the user is.
    QWidget *destination() const { return checking_ ? destino_.data() : nullptr; }

    // The widget the guard is putting the focus back on (null when none).
    QWidget *pendingRestore() const { return pending_.data(); }

    // Where Tab (next) or Backtab would take the focus from `from`, as Qt
    // moves it; null when nowhere.
    static QWidget *nextInTabOrder(QWidget *from, bool next);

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
    void noteEdit(QObject *watched, QEvent *event);

    // The decision taken before the focus moves, on the clerk's attempt to
    // leave `field` for `destino`.
    enum class Decisao {
        Fica,    // refused: the field keeps the focus, the event is eaten
        Movido,  // passed, and a step moved the focus itself: the event is spent
        Pode,    // passed: the event may move the focus, with no second check
    };
    Decisao decide(QWidget *field, QWidget *destino);
    // The widget that the event would give the focus to (null when none).
    QWidget *tabTarget(QObject *receiver, QEvent *event) const;
    QWidget *pressTarget(QObject *receiver, QEvent *event) const;
    static QWidget *mnemonicTarget(QObject *receiver, QEvent *event);
    // The focused watched field that a move to `destino` leaves (null when
    // the move is no exit from one).
    QWidget *leaving(QWidget *destino) const;

    // The mouse press that moved the focus out of a field that kept it, and
    // its release, are still to come and are eaten (a press sent straight
    // to a widget, which moves the focus before any filter sees it).
    enum class Clique { Nenhum, Pressao, Soltura };
    Clique clique_ = Clique::Nenhum;

    QHash<const QWidget *, ExitCheck> checks_;
    QPointer<QWidget> pending_;
    QPointer<QWidget> destino_;
    bool checking_ = false;
    bool restoring_ = false;

    // The field a command asked in place while its check runs, and after
    // the check let it go; what its check left for the focus leaving it.
    bool inPlace_ = false;
    QPointer<QWidget> asked_;
    QPointer<QWidget> letGo_;
    std::vector<std::function<void()>> onLeaving_;
    void forgetAsked();
    void runLeaving();

    struct Refusal {
        QPointer<QWidget> widget;
        QPointer<QWidget> target;
        QString value;
        bool edited = false; // a key that may change the value reached the widget
        bool asked = false;  // the clerk pressed a key to leave it again: the refusal is told again
    };
    Refusal refusal_;

    // The field a move was decided for beforehand: Qt's report of that move
    // runs no check again.
    QPointer<QWidget> allowed_;
    // The button of a press eaten because the field kept the focus, whose
    // release is eaten too.
    Qt::MouseButtons eatRelease_ = Qt::NoButton;
    // The button of the press just eaten: a double click Qt makes of it
    // (a second press soon after the first) comes right after it, and is
    // that press, eaten too.
    Qt::MouseButton eatDouble_ = Qt::NoButton;
};
