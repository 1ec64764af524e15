/*
 * Shows a text in a modal window and stores it back when the user confirms. TuxMemoDialog::Execute
 * calls ShowMemoDlg, which fills the window from the field or from Lines, runs it and writes the
 * text to the same place. TuxMemoDlg takes its captions and handlers from the component on first
 * show and sends its ways of closing through CloseQuery unless OK was chosen. The confirmed_ flag
 * and the result 1 together tell ShowMemoDlg to store.
 */
#include "controlsuite/Uxmemo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controlsuite/Uxintl.h"
#include "platform/ui/MessageService.h"
#include "ui_Uxmemo.h"

// ---------------------------------------------------------------------------
// TuxMemoDlg

TuxMemoDlg::TuxMemoDlg(QWidget *parent, TuxMemoDialog *component, bool editable)
    : QDialog(parent), ui_(std::make_unique<Ui::uxMemoDlg>()), component_(component), editable_(editable)
{
    ui_->setupUi(this);
    okBtn_ = uxCreateDialogButton(this, uxbkOK);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    cancelBtn_ = uxCreateDialogButton(this, uxbkCancel);
    cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    okBtn_->setMinimumSize(okBtn_->size());
    cancelBtn_->setMinimumSize(cancelBtn_->size());
    // Drops existing click connections from the button to this dialog, so that a click runs
    // OKBtnClick alone and the flags are set before the window closes.
    disconnect(okBtn_, &QPushButton::clicked, this, nullptr);
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    ui_->ButtonRow->addWidget(okBtn_);
    ui_->ButtonRow->addWidget(cancelBtn_);
    setTabOrder(ui_->Memo, okBtn_);
    setTabOrder(okBtn_, cancelBtn_);
    okBtn_->show();
    cancelBtn_->setVisible(editable);
    ui_->Memo->setReadOnly(!editable);
    ui_->Memo->installEventFilter(this);
    // The handler is looked up at click time, so it may be assigned or replaced after the window
    // is built.
    connect(ui_->UserButton1, &QPushButton::clicked, this, [this] {
        if (component_ && component_->OnUserButton1Click)
            component_->OnUserButton1Click(this, ui_->Memo);
    });
    connect(ui_->UserButton2, &QPushButton::clicked, this, [this] {
        if (component_ && component_->OnUserButton2Click)
            component_->OnUserButton2Click(this, ui_->Memo);
    });
}

// Defined here because the header only forward-declares Ui::uxMemoDlg, and unique_ptr needs the
// complete type to delete it.
TuxMemoDlg::~TuxMemoDlg() = default;

QPlainTextEdit *TuxMemoDlg::Memo() const
{
    return ui_->Memo;
}

QPushButton *TuxMemoDlg::UserButton1() const
{
    return ui_->UserButton1;
}

QPushButton *TuxMemoDlg::UserButton2() const
{
    return ui_->UserButton2;
}

void TuxMemoDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window appears; the flag keeps the setup and the
    // connection below from being repeated.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (component_) {
        ui_->Memo->setFont(component_->Font);
        setWindowTitle(component_->Caption);
        const bool user1 = !component_->UserButton1Caption.isEmpty();
        const bool user2 = !component_->UserButton2Caption.isEmpty();
        ui_->UserButton1->setText(component_->UserButton1Caption);
        ui_->UserButton2->setText(component_->UserButton2Caption);
        ui_->UserButton1->setVisible(user1);
        ui_->UserButton2->setVisible(user2);
        ui_->UserButtonPanel->setVisible(user1 || user2);
        // Read-only without user buttons: OK alone in the middle.
        if (!editable_ && !user1 && !user2) {
            ui_->ButtonRow->setStretch(1, 1);
            ui_->ButtonRow->addStretch(1);
        }
        layout()->invalidate();
        layout()->activate();
        // Set before OnInitDialog so that the handler can already reach the window through Form().
        component_->form_ = this;
        if (component_->OnInitDialog)
            component_->OnInitDialog(this);
    }
    // Comes after OnInitDialog, so text the handler puts in does not count as a change by the
    // user.
    ui_->Memo->document()->setModified(false);
    if (editable_) {
        // OK wakes on the first text change and stays enabled even if that change is undone. In a
        // read-only window it is enabled from the start.
        okBtn_->setEnabled(false);
        connect(ui_->Memo, &QPlainTextEdit::textChanged, this, [this] { okBtn_->setEnabled(true); });
    }
    ui_->Memo->setFocus();
}

// Both flags must be set before done(1), since closing ends the modal loop and ShowMemoDlg then
// reads Confirmed().
void TuxMemoDlg::OKBtnClick()
{
    okPressed_ = true;
    confirmed_ = true;
    done(1);
}

bool TuxMemoDlg::CloseQuery()
{
    bool close = true;
    // The question appears only for modified text in an editable window that OK did not close.
    if (ui_->Memo->document()->isModified() && !okPressed_ && editable_) {
        TuxIntl *intl = uxDefaultIntl();
        const QString text = intl ? intl->UserMessages()->MemoChangesWarning()
                                  : QStringLiteral("Changes have been made!  Are you sure you wish to cancel?");
        close = MessageService::instance().show(text, windowTitle(),
                                                MessageService::IconQuestion | MessageService::YesNo) ==
                MessageService::Yes;
    }
    // Cleared so that a later query judges the text afresh.
    okPressed_ = false;
    return close;
}

// Qt's accept and reject also arrive here. With changed text, done(2) answered with No returns
// before QDialog::done, so the modal loop keeps running.
void TuxMemoDlg::done(int result)
{
    if (result != 1 && !CloseQuery())
        return;
    if (result != 1)
        confirmed_ = false;
    QDialog::done(result);
}

void TuxMemoDlg::closeEvent(QCloseEvent *event)
{
    if (!CloseQuery()) {
        // Ignoring the event is what tells Qt to leave the window open.
        event->ignore();
        return;
    }
    confirmed_ = false;
    QDialog::closeEvent(event);
}

bool TuxMemoDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->Memo && event->type() == QEvent::ShortcutOverride) {
        // Esc belongs to the memo's own close (with its question), not to the Cancel button's shortcut.
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press, which the
            // branch below turns into done(2).
            ke->accept();
            return true;
        }
    }
    if (watched == ui_->Memo && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Covers the main and keypad Enter keys. The modifier is tested as a bit, so
        // Ctrl+Shift+Enter counts too.
        const bool ctrlEnter = (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
                               (ke->modifiers() & Qt::ControlModifier);
        if (ctrlEnter || ke->key() == Qt::Key_F2) {
            // Called directly rather than through the button, so the button's enabled state plays
            // no part.
            OKBtnClick();
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

bool ShowMemoDlg(QWidget *activeForm, TuxMemoDialog *component, bool editable)
{
    TField *field = component->Field();
    // Settled before the window is built, because the constructor fixes its mode; the same
    // variable later decides whether anything is stored.
    if (field && field->IsBlob() && field->ReadOnly())
        editable = false;
    TuxMemoDlg dlg(activeForm, component, editable);
    QPlainTextEdit *memo = dlg.Memo();
    if (field)
        memo->setPlainText(field->AsString());
    else
        memo->setPlainText(component->Lines.join(QLatin1Char('\n')));
    // The attributes are bits numbered by the enumeration: mWordWrap is 1, so its bit is 2, and
    // the default value 3 (1 | 2) turns wrapping on.
    memo->setLineWrapMode(component->MemoAttributes & memoBit(mWordWrap) ? QPlainTextEdit::WidgetWidth
                                                                        : QPlainTextEdit::NoWrap);
    dlg.setSizeGripEnabled(component->MemoAttributes & memoBit(mSizeable));
    dlg.resize(component->DlgWidth, component->DlgHeight);
    // With both at 0 the placement is left to Qt; 0 and 50 moves the window to (0, 50).
    if (component->DlgLeft > 0 || component->DlgTop > 0)
        dlg.move(component->DlgLeft, component->DlgTop);
    const bool confirmed = dlg.exec() == 1 && dlg.Confirmed();
    // Runs after every close, confirmed or not, and before the text is stored, so a handler can
    // still alter what gets saved.
    if (component->OnCloseDialog)
        component->OnCloseDialog(&dlg);
    if (editable && confirmed) {
        if (field) {
            TDataSet *ds = field->DataSet();
            // An edit or insert already under way is continued rather than started again. The
            // record is not posted here.
            if (ds->State() != dsEdit && ds->State() != dsInsert)
                ds->Edit();
            field->SetAsString(memo->toPlainText());
        } else {
            // Mirrors the join above: "a\nb" gives two lines, and an empty memo gives a list with
            // one empty string.
            component->Lines = memo->toPlainText().split(QLatin1Char('\n'));
        }
    }
    // The window is a local object, so the pointer is cleared before it is destroyed and Form()
    // does not dangle.
    component->form_ = nullptr;
    return confirmed;
}

// ---------------------------------------------------------------------------
// TuxMemoDialog

TuxMemoDialog::TuxMemoDialog()
    : link_(std::make_unique<TFieldDataLink>())
{
}

TuxMemoDialog::~TuxMemoDialog() = default;

// Looked up anew on each call. A null result makes ShowMemoDlg work on Lines instead.
TField *TuxMemoDialog::Field() const
{
    TDataSet *ds = link_->DataSet();
    if (!ds || link_->FieldName().isEmpty())
        return nullptr;
    return ds->FindField(link_->FieldName());
}

bool TuxMemoDialog::Execute(QWidget *activeForm)
{
    // May still be null when no window of the application is active; the dialog then has no
    // parent.
    if (!activeForm)
        activeForm = QApplication::activeWindow();
    return ShowMemoDlg(activeForm, this, !(MemoAttributes & memoBit(mViewOnly)));
}
