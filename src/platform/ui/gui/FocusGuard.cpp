#include "platform/ui/gui/FocusGuard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <exception>

#include "platform/ui/MessageService.h"
#include "platform/os/ErroSistema.h"
#include "platform/ui/gui/InicioVisivel.h"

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

// The widget that takes the focus given to `w`: the end of its focus proxies.
QWidget *FocusTaker(QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// Whether Tab in `w` is its own: a text box that takes tabs, a control with
// its list or calendar dropped down (Tab takes the choice first), or a widget
// in (or being) one that decides its Tab itself: an item view moving between
// its cells, or one that carries the property.
bool OwnTab(const QWidget *w)
{
    for (const QObject *child : w->children())
        if (const auto *list = qobject_cast<const QWidget *>(child); list && list->isWindow() && list->isVisible())
            return true;
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w); plain && !plain->tabChangesFocus())
        return true;
    if (const auto *rich = qobject_cast<const QTextEdit *>(w); rich && !rich->tabChangesFocus())
        return true;
    for (; w; w = w->parentWidget()) {
        if (w->property(FocusGuard::TabProprio).toBool())
            return true;
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w); view && view->tabKeyNavigation())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

namespace {
QPointer<FocusGuard> gGuard;

// The combo box whose open list `objeto` is part of, or none.
QComboBox *ComboDaLista(QObject *objeto)
{
    for (auto *w = qobject_cast<QWidget *>(objeto); w; w = w->parentWidget())
        if (w->isWindow()) {
            auto *combo = qobject_cast<QComboBox *>(w->parentWidget());
            return combo && combo->view() && combo->view()->window() == w ? combo : nullptr;
        }
    return nullptr;
}

// Tab and Shift+Tab in a combo box's open list: the line it shows chosen is
// taken, as Return takes it, the list closes and the keyboard goes on from
// the combo box as a Tab from it would (its exit check first). Left to the
// list, the key did nothing and the list stayed open over the page.
bool TabNaLista(QObject *objeto, const QKeyEvent *tecla)
{
    const bool tab = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab;
    if (!tab || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QComboBox *combo = ComboDaLista(objeto);
    if (!combo)
        return false;
    QAbstractItemView *lista = combo->view();
    const QModelIndex linha = lista->currentIndex();
    if (linha.isValid() && (linha.flags() & Qt::ItemIsEnabled) && (linha.flags() & Qt::ItemIsSelectable)) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(lista, &enter);
    }
    if (lista->isVisible())
        combo->hidePopup();
    const bool adiante = tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & Qt::ShiftModifier);
    if (combo->hasFocus())
        FocusGuard::moveOn(combo, adiante);
    return true;
}
} // namespace

FocusGuard &FocusGuard::instance()
{
    if (!gGuard)
        gGuard = new FocusGuard(qApp);
    return *gGuard;
}

void FocusGuard::remove()
{
    delete gGuard.data();
    InicioVisivel::Remove();
}

FocusGuard::~FocusGuard()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

FocusGuard::FocusGuard(QObject *parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusGuard::onFocusChanged);
    qApp->installEventFilter(this);
    // Whatever field the focus leaves shows its text from the start.
    InicioVisivel::Instala();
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
    // A new check of a field a command asked decides its leaving anew.
    if (!inPlace_ && widget == asked_)
        forgetAsked();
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
    // At once, inside the event or the focus change itself: the keys typed
    // after the one that would have moved the focus are read after it, and
    // reach the field with nothing held for them. A window left inactive by
    // the check's message box gets the field back as the focus it returns to.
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
    refusal_.widget = widget;
    refusal_.target = target;
    refusal_.value = valueOf(widget);
    refusal_.edited = false;
    refusal_.asked = false;
}

bool FocusGuard::askInPlace(QWidget *field, QWidget *destino)
{
    if (!field || busy())
        return true;
    // Asked again within the same command (closing the declaration asks
    // the page, which asks the field): its answer stands.
    if (field == letGo_)
        return true;
    forgetAsked();
    QPointer<QWidget> campo(field);
    asked_ = field;
    inPlace_ = true;
    const bool mayLeave = runCheck(field, destino);
    inPlace_ = false;
    if (!campo) {
        forgetAsked();
        return mayLeave;
    }
    // The clerk asked: a refusal is told each time, never kept quiet as a
    // repeat of the last one.
    if (mayLeave) {
        if (refusal_.widget == field)
            forgetRefusal();
    } else {
        rememberRefusal(field, destino);
    }
    // A check that sent the cursor on itself (to the field to mend) has let
    // the field be left. Which field has the cursor is asked of the field's
    // own window: while another window has the keyboard (one just closed,
    // before the window manager gives this one back) the application has no
    // focus field here, yet the field kept the cursor.
    QWidget *const janela = field->window();
    if (janela->focusWidget() != field) {
        runLeaving();
        // A grid's editor closed into its grid by its check: the grid holds
        // the cursor where the editor was, let go as the editor was.
        if (QWidget *agora = janela->focusWidget(); mayLeave && agora && agora->isAncestorOf(field))
            letGo_ = agora;
        return mayLeave;
    }
    if (!mayLeave) {
        forgetAsked();
        return false;
    }
    letGo_ = field;
    return true;
}

void FocusGuard::afterLeaving(std::function<void()> work)
{
    if (!work)
        return;
    if (inPlace_)
        onLeaving_.push_back(std::move(work));
    else
        work();
}

void FocusGuard::forgetAsked()
{
    asked_ = nullptr;
    letGo_ = nullptr;
    onLeaving_.clear();
}

void FocusGuard::runLeaving()
{
    std::vector<std::function<void()>> trabalhos;
    trabalhos.swap(onLeaving_);
    forgetAsked();
    for (const auto &trabalho : trabalhos) {
        try {
            trabalho();
        } catch (const std::exception &e) {
            MessageService::instance().show(errosistema::TextoExcecao(e), QStringLiteral("Erro"),
                                            MessageService::IconError);
        }
    }
}

void FocusGuard::forgetRefusal()
{
    refusal_ = Refusal{};
}

bool FocusGuard::repeatsRefusal(const QWidget *widget, const QWidget *target) const
{
    return refusal_.widget && refusal_.widget == widget && refusal_.target == target && !refusal_.edited
           && !refusal_.asked && refusal_.value == valueOf(widget);
}

// Keys that may change the refused value (a widget without a user property,
// such as a grid, tells its changes only so); moving keys do not count, but
// a key to leave the field again is the clerk asking again, and is told.
void FocusGuard::noteEdit(QObject *watched, QEvent *event)
{
    if (!refusal_.widget || watched != refusal_.widget)
        return;
    if (event->type() == QEvent::InputMethod) {
        refusal_.edited = true;
        return;
    }
    if (event->type() != QEvent::KeyPress)
        return;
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
}

QWidget *FocusGuard::nextInTabOrder(QWidget *from, bool next)
{
    // As Qt walks the focus chain of the window (QWidget::focusNextPrevChild):
    // the first widget after (or the last before) `from` that takes the focus
    // by Tab, is shown and is enabled; a compound widget is entered at its
    // proxy, never looped in; the focus goes to the end of its proxies.
    if (!from)
        return nullptr;
    QWidget *top = from->window();
    QWidget *found = from;
    for (QWidget *test = from->nextInFocusChain(); test && test != from; test = test->nextInFocusChain()) {
        QWidget *proxy = test->focusProxy() ? FocusTaker(test) : nullptr;
        const QWidget *taker = proxy ? proxy : test;
        const bool takes = taker->isEnabled() && (taker->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        const bool compound = proxy && (next ? proxy->isAncestorOf(test) : test->isAncestorOf(proxy));
        if (takes && !compound && test->isVisibleTo(top) && test->isEnabled()
            && !(found->windowType() == Qt::SubWindow && !found->isAncestorOf(test))
            && (top->windowType() != Qt::SubWindow || top->isAncestorOf(test)) && from != proxy) {
            found = test;
            if (next)
                break;
        }
    }
    return found == from ? nullptr : FocusTaker(found);
}

QWidget *FocusGuard::leaving(QWidget *destino) const
{
    QWidget *field = QApplication::focusWidget();
    if (!field || !destino || field == destino || !checks_.contains(field))
        return nullptr;
    if (field->isAncestorOf(destino) || destino->window() != field->window())
        return nullptr;
    return field;
}

QWidget *FocusGuard::tabTarget(QObject *receiver, QEvent *event) const
{
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return nullptr;
    const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!backtab && key->key() != Qt::Key_Tab)
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || receiver != focus || QApplication::activePopupWidget() || OwnTab(focus))
        return nullptr;
    return nextInTabOrder(focus, !backtab);
}

QWidget *FocusGuard::pressTarget(QObject *receiver, QEvent *event) const
{
    // Read at the window, before Qt hands the press to the widget under it
    // and gives that widget the focus.
    if (!receiver->isWindowType() || !event->spontaneous() || QApplication::activePopupWidget()
        || QWidget::mouseGrabber())
        return nullptr;
    auto *window = static_cast<QWindow *>(receiver);
    QWidget *top = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) {
            top = w;
            break;
        }
    if (!top || !top->isEnabled())
        return nullptr;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    QWidget *under = top->childAt(mouse->position().toPoint());
    // As Qt gives the focus on a press: to the first enabled widget, from
    // the one under it up to its window, that takes the focus by a click
    // (its proxy too); none when one on the way has it already.
    for (QWidget *w = under ? under : top; w; w = w->parentWidget()) {
        QWidget *taker = FocusTaker(w);
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus
            && (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return taker;
        if (w->isWindow() || taker->hasFocus())
            break;
    }
    return nullptr;
}

QWidget *FocusGuard::mnemonicTarget(QObject *receiver, QEvent *event)
{
    // A label's mnemonic gives the focus to its buddy; a button's, to a
    // check box or radio button it toggles, or to any button when the letter
    // is ambiguous (as Qt does; a push button is clicked without the focus).
    if (const auto *label = qobject_cast<QLabel *>(receiver)) {
        QWidget *buddy = label->buddy();
        return buddy && buddy->focusPolicy() != Qt::NoFocus ? FocusTaker(buddy) : nullptr;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(receiver)) {
        const bool ambiguous = static_cast<QShortcutEvent *>(event)->isAmbiguous();
        const bool takes = ambiguous ? button->focusPolicy() != Qt::NoFocus
                                     : button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus);
        return takes && button->isEnabled() ? FocusTaker(button) : nullptr;
    }
    return nullptr;
}

FocusGuard::Decisao FocusGuard::decide(QWidget *field, QWidget *destino)
{
    // The clerk asks to leave: the check runs with its notices, every time.
    if (!runCheck(field, destino)) {
        rememberRefusal(field, destino);
        restoreFocus(field);
        return Decisao::Fica;
    }
    if (refusal_.widget == field)
        forgetRefusal();
    // A step that moved the focus itself chose where the user goes.
    if (field->window()->focusWidget() != field)
        return Decisao::Movido;
    allowed_ = field;
    return Decisao::Pode;
}

bool FocusGuard::moveOn(QWidget *from, bool next)
{
    if (!from)
        return false;
    QPointer<QWidget> campo(from);
    QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(from, &tab);
    return !campo || !campo->hasFocus();
}

bool FocusGuard::moveTo(QWidget *to, Qt::FocusReason reason)
{
    if (!to)
        return false;
    QWidget *taker = FocusTaker(to);
    if (!busy()) {
        if (QWidget *field = leaving(taker)) {
            switch (decide(field, taker)) {
            case Decisao::Fica:
                return false;
            case Decisao::Movido:
                return QApplication::focusWidget() == taker;
            case Decisao::Pode:
                break;
            }
        }
    }
    to->setFocus(reason);
    allowed_ = nullptr;
    return QApplication::focusWidget() == taker;
}

bool FocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type tipo = event->type();
    const bool press = tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick;
    // A second click soon after the first is a press and then a double
    // click, handed on one after the other: a press eaten leaves the field
    // as it was, and so does its double click (without a check, which a
    // window just given back by a message box would not even start).
    if (press && event->spontaneous()) {
        const Qt::MouseButton botao = static_cast<QMouseEvent *>(event)->button();
        const bool dobro = tipo == QEvent::MouseButtonDblClick && botao == eatDouble_;
        eatDouble_ = Qt::NoButton;
        if (dobro)
            return true;
    }
    // A press sent straight to a widget moved the focus before any filter
    // saw it: when the field kept the focus, the press and its release are
    // eaten, so that the clicked cell opens no editor and the clicked button
    // does not act.
    if (clique_ == Clique::Pressao && event->spontaneous()) {
        // That press is handed on right after the move, before anything
        // else; anything else first means it never came (its widget gone
        // meanwhile), and the clerk's next click is not taken for it.
        clique_ = press && QGuiApplication::mouseButtons() != Qt::NoButton ? Clique::Soltura : Clique::Nenhum;
        if (press) {
            eatDouble_ = static_cast<QMouseEvent *>(event)->button();
            return true;
        }
    } else if (clique_ == Clique::Soltura && tipo == QEvent::MouseButtonRelease) {
        clique_ = Clique::Nenhum;
        return true;
    }
    if (letGo_ && (event->spontaneous() || tipo == QEvent::InputMethod)
        && (tipo == QEvent::KeyPress || press || tipo == QEvent::InputMethod)) {
        QWidget *janela = letGo_->window();
        if (watched->isWidgetType() ? static_cast<QWidget *>(watched)->window() == janela
                                    : watched == janela->windowHandle())
            letGo_ = nullptr;
    }
    switch (tipo) {
    case QEvent::Show:
        // A window opens with its focus mark drawn: the style draws the marks
        // of buttons, choices and boxes only once the keyboard has moved in
        // the window, and a clerk who works by keys must see at once which
        // control a key goes to (the answer Return gives in a question).
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            static_cast<QWidget *>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    case QEvent::KeyPress:
        if (TabNaLista(watched, static_cast<QKeyEvent *>(event)))
            return true;
        [[fallthrough]];
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
        // A move decided for an earlier event and not made (the widget kept
        // the key) allows nothing later; a press decided at its window moves
        // the focus when Qt hands it to the widget under it.
        if (allowed_ && !(watched->isWidgetType() && press))
            allowed_ = nullptr;
        break;
    case QEvent::MouseButtonRelease:
        if (eatRelease_ && watched->isWindowType() && (static_cast<QMouseEvent *>(event)->button() & eatRelease_)) {
            eatRelease_ = Qt::NoButton;
            return true;
        }
        break;
    case QEvent::InputMethod:
        noteEdit(watched, event);
        return false;
    default:
        return false; // nothing else moves the focus nor edits a value
    }

    if (!busy()) {
        QWidget *destino = nullptr;
        if (tipo == QEvent::KeyPress)
            destino = tabTarget(watched, event);
        else if (press)
            destino = pressTarget(watched, event);
        else if (tipo == QEvent::Shortcut)
            destino = mnemonicTarget(watched, event);
        if (QWidget *field = leaving(destino)) {
            const Qt::MouseButton button = press ? static_cast<QMouseEvent *>(event)->button() : Qt::NoButton;
            const Decisao decisao = decide(field, destino);
            if (decisao != Decisao::Pode) {
                // The release of an eaten press is eaten too while the button
                // is still down; one handled during the check's message box
                // belonged to it already.
                if (press && (QGuiApplication::mouseButtons() & button))
                    eatRelease_ = button;
                if (press)
                    eatDouble_ = button;
                event->accept();
                return true;
            }
        }
    }

    noteEdit(watched, event);
    return false;
}

// Qt reports a move made: one decided beforehand is let be; any other (the
// program's own, a press sent straight to a widget, Tab left to a widget
// that decides it) runs the check now and is undone on a refusal.
void FocusGuard::onFocusChanged(QWidget *old, QWidget *now)
{
    if (allowed_ && old == allowed_) {
        allowed_ = nullptr;
        return;
    }
    if (busy() || !old || old == now)
        return;
    // A field a command asked in place and let go, left now by the
    // command's own move (the page it shows, the declaration it closes, which
    // may have emptied it first), with no second check. The focus going
    // nowhere (the field, or what holds it, being destroyed) drops what
    // waited for the leaving: there is no field left to show it.
    if (old == letGo_) {
        if (!now)
            forgetAsked();
        else if (now->window() == old->window() && !old->isAncestorOf(now)) {
            runLeaving();
            return;
        }
    }
    if (!now || !checks_.contains(old))
        return;
    if (old->isAncestorOf(now))
        return;
    // Another window taking the focus (a dialog, a message box, a popup) is
    // no exit from the field: the focus comes back to it with its window.
    if (now->window() != old->window())
        return;
    // A press that asked for the move is eaten when the field kept the
    // focus, and when a step sent it elsewhere itself (a record refused with
    // the cursor on the field to mend): the press chose nothing then.
    struct PorClique {
        FocusGuard &guarda;
        QPointer<QWidget> campo;
        QPointer<QWidget> alvo;
        const bool clique = QGuiApplication::mouseButtons() != Qt::NoButton;
        ~PorClique()
        {
            if (clique && campo && campo->window()->focusWidget() != alvo)
                guarda.clique_ = Clique::Pressao;
        }
    } porClique{*this, old, now};
    // The same refusal again, with nothing changed and not asked for by the
    // clerk: the check runs without its notices (what it depends on besides
    // the value may have changed), and a refusal puts the focus back without
    // a second message. A press is the clerk asking, and is told.
    if (!porClique.clique && repeatsRefusal(old, now)) {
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
