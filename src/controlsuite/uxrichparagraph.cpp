/*
 * Runs a modal dialog that carries a paragraph's format into text fields and back.
 * ShowParagraphDialog sets the order: the constructor fills captions and choices, ReadParagraph
 * loads the target's format, exec waits for the user, and ApplyParagraph writes the fields back
 * after an accepted close. In between, accept closes the dialog only if OKClick finds the fields
 * valid, so ApplyParagraph converts text that has been checked. The fields hold text in the
 * target's unit, while the indents in TuxParagraphFormat are twips.
 */
#include "controlsuite/uxrichparagraph.h"

#include "controlsuite/Uxintl.h"
#include "controlsuite/uxrichedit.h"
#include "controlsuite/uxrichmeasure.h"
#include "platform/ui/MessageService.h"
#include "controlsuite/Uxcommon.h"
#include "ui_uxrichparagraph.h"

namespace {
// Covers a caption that comes back empty, so that a list entry never appears blank; the fallback
// is read as UTF-8.
QString orDefault(const QString &text, const char *fallback)
{
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}
} // namespace

TuxRichParagraphDialog::TuxRichParagraphDialog(QWidget *parent, TuxCustomRichEdit *target)
    : QDialog(parent), ui_(std::make_unique<Ui::uxRichParagraphDlg>()), target_(target)
{
    ui_->setupUi(this);
    TuxIntl *intl = uxDefaultIntl();
    const TuxRichEditParagraphDlg *t = intl->RichEdit()->ParagraphDialog();
    setWindowTitle(t->ParagraphDlgCaption());
    ui_->GroupBox1->setText(t->IndentationGroupBoxCaption());
    ui_->Label1->setText(t->LeftEditCaption());
    ui_->Label2->setText(t->RightEditCaption());
    ui_->Label3->setText(t->FirstLineEditCaption());
    ui_->Label4->setText(t->AlignmentCaption());
    ui_->SpacingGroup->setText(t->SpacingGroupCaption());
    ui_->BeforeParagraphLabel->setText(t->BeforeParagraphCaption());
    ui_->AfterParagraphLabel->setText(t->AfterParagraphCaption());
    ui_->WithinParagraphLabel->setText(t->WithinParagraphCaption());
    ui_->WithinParagraphAt->setText(t->WithinParagraphAtCaption());
    ui_->OKBtn->setText(intl->BtnOKCaption());
    ui_->CancelBtn->setText(intl->BtnCancelCaption());
    const bool hints = target->EditorOptions() & uxBit(reoShowHints);
    if (hints) {
        ui_->LeftEdit->setToolTip(t->LeftEditHint());
        ui_->RightEdit->setToolTip(t->RightEditHint());
        ui_->FirstLineEdit->setToolTip(t->FirstLineEditHint());
        ui_->AlignmentCombo->setToolTip(t->AlignmentHint());
    }
    QStringList align{t->AlignLeft(), t->AlignCenter(), t->AlignRight()};
    // Without this option the list has no entry for justified text, and ReadParagraph then takes
    // its branch for a caption that is not found.
    if (target->EditorOptions() & uxBit(reoShowJustifyButton))
        align << t->AlignJustify();
    ui_->AlignmentCombo->SetStyle(csDropDownList);
    ui_->AlignmentCombo->SetAllowClearKey(false);
    ui_->AlignmentCombo->SetDropDownCount(8);
    ui_->AlignmentCombo->SetItems(align);
    ui_->AlignmentCombo->FillDropDownList();
    // The order of these entries is the numbering of lineSpacingRule: ReadParagraph and
    // ApplyParagraph use the index as the rule, so "Exactly" is rule 4. Moving or inserting an
    // entry would change the meaning of stored paragraphs.
    ui_->LineSpacingComboBox->addItems({orDefault(t->SpacingSingle(), "Single"), orDefault(t->Spacing1_5(), "1.5 Lines"),
                                        orDefault(t->SpacingDouble(), "Double"), orDefault(t->SpacingAtLeast(), "At least"),
                                        orDefault(t->SpacingExactly(), "Exactly"), orDefault(t->SpacingMultiple(), "Multiple")});
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so loading a
    // paragraph keeps its own spacing value instead of replacing it with a proposal.
    connect(ui_->LineSpacingComboBox, &QComboBox::activated, this, [this](int index) {
        ui_->WithinParagraphEdit->clear();
        LineSpacingComboBoxChange(index);
    });
    // Typing a number under a rule without one means a multiple of lines.
    connect(ui_->WithinParagraphEdit, &QLineEdit::textEdited, this, [this] {
        // Indexes 0 to 2 are single, 1.5 and double, which take no number; 5 is "Multiple". Typing
        // 3 under "Double" thus selects "Multiple" and keeps the 3. textEdited is not emitted for
        // setText or clear, so the proposals written by the program do not switch the rule.
        if (ui_->LineSpacingComboBox->currentIndex() < 3) {
            const QSignalBlocker block(ui_->LineSpacingComboBox);
            ui_->LineSpacingComboBox->setCurrentIndex(5);
        }
    });
    connect(ui_->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui_->AlignmentCombo->setFocus();
}

// Defined here because the header only forward-declares the form class, and unique_ptr needs the
// complete type to delete it.
TuxRichParagraphDialog::~TuxRichParagraphDialog() = default;

void TuxRichParagraphDialog::ReadParagraph()
{
    const TuxMeasurementUnits units = target_->MeasurementUnits();
    const TuxParagraphFormat p = target_->GetParagraphFormat();
    const TuxParagraphDialogTexts t = uxParagraphDialogTexts(units, p);
    ui_->LeftEdit->setText(t.Left);
    ui_->FirstLineEdit->setText(t.FirstLine);
    ui_->RightEdit->setText(t.Right);
    if (target_->RichEditVersion() > 1) {
        ui_->BeforeParagraphEdit->setText(t.Before);
        ui_->AfterParagraphEdit->setText(t.After);
        // A rule outside the list is clamped to its nearest end, so 7 shows as "Multiple" and -1
        // as "Single".
        ui_->LineSpacingComboBox->setCurrentIndex(qBound(0, p.lineSpacingRule, 5));
        ui_->WithinParagraphEdit->setText(t.Within);
    } else {
        // A version 1 control gets no spacing fields to edit. The disabled fields still hold a
        // number, because OKClick checks them and ApplyParagraph converts them whether they are
        // enabled or not.
        ui_->BeforeParagraphEdit->setText(QStringLiteral("0"));
        ui_->AfterParagraphEdit->setText(QStringLiteral("0"));
        ui_->WithinParagraphEdit->clear();
        ui_->LineSpacingComboBox->setCurrentIndex(0);
        for (QWidget *w : {static_cast<QWidget *>(ui_->BeforeParagraphEdit), static_cast<QWidget *>(ui_->AfterParagraphEdit),
                           static_cast<QWidget *>(ui_->WithinParagraphEdit), static_cast<QWidget *>(ui_->LineSpacingComboBox)})
            w->setEnabled(false);
    }
    const TuxRichEditParagraphDlg *d = uxDefaultIntl()->RichEdit()->ParagraphDialog();
    QString align;
    switch (p.alignment) {
    case TuxParagraphFormat::paJustify: align = d->AlignJustify(); break;
    case TuxParagraphFormat::paRight: align = d->AlignRight(); break;
    case TuxParagraphFormat::paCenter: align = d->AlignCenter(); break;
    // Left also stands in for an alignment value not listed above.
    default: align = d->AlignLeft(); break;
    }
    const int i = ui_->AlignmentCombo->findText(align);
    if (i >= 0)
        ui_->AlignmentCombo->setCurrentIndex(i);
    else
        ui_->AlignmentCombo->setEditText(align);
    ui_->AlignmentCombo->setCurrentText(align);
}

void TuxRichParagraphDialog::ApplyParagraph()
{
    const TuxMeasurementUnits units = target_->MeasurementUnits();
    TuxParagraphFormat p;
    // The results come back as offset first and startIndent second; both are ints, so swapping
    // them would compile and exchange the indents.
    uxIndentsOfDialog(units, ui_->LeftEdit->text(), ui_->FirstLineEdit->text(), p.offset, p.startIndent);
    p.rightIndent = uxMeasurementToTwips(units, ui_->RightEdit->text());
    p.spaceBefore = uxMeasurementToTwips(units, ui_->BeforeParagraphEdit->text());
    p.spaceAfter = uxMeasurementToTwips(units, ui_->AfterParagraphEdit->text());
    p.lineSpacingRule = ui_->LineSpacingComboBox->currentIndex();
    p.lineSpacing = uxLineSpacingOfDialog(units, p.lineSpacingRule, ui_->WithinParagraphEdit->text());
    // The alignment goes along as the caption the user sees, not in p.alignment, which keeps its
    // default here. The captions in the list must therefore be the ones the target compares with.
    target_->SetParagraphFormat(477, ui_->AlignmentCombo->currentText(), p);
}

bool TuxRichParagraphDialog::OKClick()
{
    const TuxMeasurementUnits units = target_->MeasurementUnits();
    // The loop stops at the first field that fails, so the focus lands on the topmost problem in
    // this order and later fields wait for the next OK.
    for (QLineEdit *e : {ui_->LeftEdit, ui_->FirstLineEdit, ui_->RightEdit, ui_->BeforeParagraphEdit, ui_->AfterParagraphEdit}) {
        if (!uxIsValidMeasurement(units, e->text())) {
            e->setFocus();
            return false;
        }
    }
    const QString within = ui_->WithinParagraphEdit->text();
    if (within.isEmpty() && ui_->LineSpacingComboBox->currentIndex() == 5) {
        // "Multiple" needs its number of lines.
        ui_->WithinParagraphEdit->setFocus();
        return false;
    }
    // An empty value is accepted under the other rules, such as "Single", which need no number.
    if (!within.isEmpty() && !uxIsValidMeasurement(units, within)) {
        ui_->WithinParagraphEdit->setFocus();
        return false;
    }
    return true;
}

// The OK button is connected to QDialog::accept, which is virtual, so a click arrives here and a
// failed check leaves the dialog open.
void TuxRichParagraphDialog::accept()
{
    if (OKClick())
        QDialog::accept();
}

void TuxRichParagraphDialog::LineSpacingComboBoxChange(int index)
{
    ui_->WithinParagraphEdit->setText(uxLineSpacingProposal(target_->MeasurementUnits(), index));
}

bool TuxCustomRichEdit::ShowParagraphDialog()
{
    // The dialog lives on the stack and is gone when this method returns, so the fields have to be
    // applied before that. A cancelled dialog leaves the paragraph untouched and answers false.
    TuxRichParagraphDialog dialog(window(), this);
    dialog.setObjectName(QStringLiteral("TuxRichParagraphDialog"));
    dialog.ReadParagraph();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyParagraph();
    return true;
}
