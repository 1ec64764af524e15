/*
 * Edits a paragraph's tab stops as a list of texts and writes them back as twips. ShowTabDialog
 * loads the list with ReadTabs, runs the dialog and calls ApplyTabs after an accepted close. Until
 * then the list box is the working copy: the buttons change it alone, so Cancel drops every
 * change. A typed position enters the list through SetButtonClick, whether it comes from the Set
 * button, the Enter key or OK.
 */
#include "controlsuite/uxrichtab.h"

#include <QKeyEvent>

#include "controlsuite/Uxintl.h"
#include "controlsuite/uxrichedit.h"
#include "controlsuite/uxrichmeasure.h"
#include "ui_uxrichtab.h"

TuxRichTabDialog::TuxRichTabDialog(QWidget *parent, TuxCustomRichEdit *target)
    : QDialog(parent), ui_(std::make_unique<Ui::uxRichTabDlg>()), target_(target)
{
    ui_->setupUi(this);
    TuxIntl *intl = uxDefaultIntl();
    const TuxRichEditTabDlg *t = intl->RichEdit()->TabDialog();
    setWindowTitle(t->TabDlgCaption());
    ui_->GroupBox1->setTitle(t->TabGroupBoxCaption());
    ui_->Button1->setText(t->SetTabButtonCaption());
    ui_->Button2->setText(t->ClearTabButtonCaption());
    ui_->Button4->setText(t->ClearAllButtonCaption());
    ui_->OKButton->setText(intl->BtnOKCaption());
    ui_->Button3->setText(intl->BtnCancelCaption());
    if (target->EditorOptions() & uxBit(reoShowHints)) {
        ui_->Edit1->setToolTip(t->TabPositionEditHint());
        ui_->ListBox1->setToolTip(t->ListBoxHint());
        ui_->Button1->setToolTip(t->SetButtonHint());
        ui_->Button2->setToolTip(t->ClearButtonHint());
        ui_->Button4->setToolTip(t->ClearAllButtonHint());
    }
    connect(ui_->Button1, &QPushButton::clicked, this, &TuxRichTabDialog::SetButtonClick);
    connect(ui_->Button2, &QPushButton::clicked, this, &TuxRichTabDialog::Button2Click);
    connect(ui_->Button4, &QPushButton::clicked, this, &TuxRichTabDialog::Button4Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->OKButton, &QPushButton::clicked, this, &TuxRichTabDialog::accept);
    // The filter sees Enter before the line edit does, which lets eventFilter decide between
    // setting a tab and closing.
    ui_->Edit1->installEventFilter(this);
}

TuxRichTabDialog::~TuxRichTabDialog() = default;

QStringList TuxRichTabDialog::Entries() const
{
    QStringList out;
    for (int i = 0; i < ui_->ListBox1->count(); ++i)
        out << ui_->ListBox1->item(i)->text();
    return out;
}

void TuxRichTabDialog::SetEntries(const QStringList &list)
{
    ui_->ListBox1->clear();
    ui_->ListBox1->addItems(list);
}

void TuxRichTabDialog::ReadTabs()
{
    QStringList list;
    for (int t : target_->GetParagraphFormat().tabs)
        list << target_->FormatMeasurement(target_->TwipsToMeasurement(t));
    SetEntries(list);
}

void TuxRichTabDialog::ApplyTabs()
{
    TuxParagraphFormat p;
    // The other fields of p keep their defaults; the pmTabStops mask tells the target that the
    // tabs are the part to apply. An empty list is passed on as well, after Clear All for example.
    p.tabs = uxTabListTwips(target_->MeasurementUnits(), Entries());
    target_->SetParagraphFormat(TuxParagraphFormat::pmTabStops, QString(), p);
}

void TuxRichTabDialog::SetButtonClick()
{
    QStringList list = Entries();
    // The helper changes the copied list, and the box is refilled from it. When it answers false
    // the box and the typed text stay, so the user can correct the entry.
    if (uxTabListSet(target_->MeasurementUnits(), list, ui_->Edit1->text())) {
        SetEntries(list);
        ui_->Edit1->clear();
    }
}

void TuxRichTabDialog::Button2Click()
{
    // Deleting a QListWidgetItem also takes it out of its list widget, so no separate removal is
    // needed.
    qDeleteAll(ui_->ListBox1->selectedItems());
}

void TuxRichTabDialog::Button4Click()
{
    ui_->ListBox1->clear();
}

bool TuxRichTabDialog::OKButtonClick()
{
    // With nothing typed there is no pending position to check, and the list is taken as it
    // stands.
    if (ui_->Edit1->text().isEmpty())
        return true;
    if (!uxIsValidMeasurement(target_->MeasurementUnits(), ui_->Edit1->text())) {
        ui_->Edit1->setFocus();
        return false;
    }
    SetButtonClick();
    return true;
}

void TuxRichTabDialog::accept()
{
    if (OKButtonClick())
        QDialog::accept();
}

bool TuxRichTabDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter sets the typed position; in the empty edit it confirms.
            if (ui_->Edit1->text().isEmpty())
                QDialog::accept();
            else
                SetButtonClick();
            // Swallowing the key keeps the dialog from also pressing its default button, which
            // could close it right after a tab was set.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TuxCustomRichEdit::ShowTabDialog()
{
    TuxRichTabDialog dialog(window(), this);
    dialog.setObjectName(QStringLiteral("TuxRichTabDialog"));
    dialog.ReadTabs();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyTabs();
    return true;
}
