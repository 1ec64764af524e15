/*
 * Runs one modeless form as either a find or a replace dialog, the constructor's flag choosing the
 * title and whether the replace controls show. The Click methods only pass a button press on to
 * OnFind or OnReplace; no searching happens here. The texts and options live in the form's widgets
 * alone, so the getters report what is entered at the moment of the call.
 */
#include "controlsuite/uxfinddialog.h"

#include "controlsuite/uxrichedit.h"
#include "ui_uxfinddialog.h"

TuxFindDialog::TuxFindDialog(QWidget *parent, bool replace)
    : QDialog(parent), ui_(std::make_unique<Ui::uxFindDlg>()), replace_(replace)
{
    ui_->setupUi(this);
    setModal(false);
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    ui_->ReplaceLabel->setVisible(replace);
    ui_->ReplaceEdit->setVisible(replace);
    ui_->ReplaceButton->setVisible(replace);
    ui_->ReplaceAllButton->setVisible(replace);
    auto updateButtons = [this] {
        const bool any = !ui_->FindEdit->text().isEmpty();
        ui_->FindNextButton->setEnabled(any);
        ui_->ReplaceButton->setEnabled(any);
        ui_->ReplaceAllButton->setEnabled(any);
    };
    connect(ui_->FindEdit, &QLineEdit::textChanged, this, updateButtons);
    // Run once by hand, since textChanged has not fired yet and the empty field must start with
    // its buttons disabled.
    updateButtons();
    connect(ui_->FindNextButton, &QPushButton::clicked, this, &TuxFindDialog::ClickFindNext);
    connect(ui_->ReplaceButton, &QPushButton::clicked, this, &TuxFindDialog::ClickReplace);
    connect(ui_->ReplaceAllButton, &QPushButton::clicked, this, &TuxFindDialog::ClickReplaceAll);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// Defined here because the unique_ptr can only delete Ui::uxFindDlg where that type is complete;
// the header merely declares it.
TuxFindDialog::~TuxFindDialog() = default;

QString TuxFindDialog::FindText() const
{
    return ui_->FindEdit->text();
}

void TuxFindDialog::SetFindText(const QString &v)
{
    ui_->FindEdit->setText(v);
    ui_->FindEdit->selectAll();
}

QString TuxFindDialog::ReplaceText() const
{
    return ui_->ReplaceEdit->text();
}

void TuxFindDialog::SetReplaceText(const QString &v)
{
    ui_->ReplaceEdit->setText(v);
}

unsigned TuxFindDialog::Options() const
{
    unsigned options = 0;
    if (ui_->WholeWordCheck->isChecked())
        options |= soWholeWord;
    if (ui_->MatchCaseCheck->isChecked())
        options |= soMatchCase;
    return options;
}

// Bits other than these two are dropped, so Options() won't return them.
void TuxFindDialog::SetOptions(unsigned options)
{
    ui_->WholeWordCheck->setChecked(options & soWholeWord);
    ui_->MatchCaseCheck->setChecked(options & soMatchCase);
}

void TuxFindDialog::ClickFindNext()
{
    // Checked again despite the disabled button, as this method can be called directly.
    if (OnFind && !FindText().isEmpty())
        OnFind();
}

void TuxFindDialog::ClickReplace()
{
    if (OnReplace && !FindText().isEmpty())
        OnReplace(false);
}

void TuxFindDialog::ClickReplaceAll()
{
    if (OnReplace && !FindText().isEmpty())
        OnReplace(true);
}
