#pragma once
// The paragraph dialog of the rich-text control: indents, alignment, spacing
// before and after, and line spacing of the current paragraph, in the
// control's unit. A field that is no length within 22 inches either way
// keeps the dialog open with the focus on it.
#include <QDialog>
#include <memory>

class TuxCustomRichEdit;
namespace Ui {
class uxRichParagraphDlg;
}

class TuxRichParagraphDialog : public QDialog {
    Q_OBJECT
public:
    TuxRichParagraphDialog(QWidget *parent, TuxCustomRichEdit *target);
    ~TuxRichParagraphDialog() override;
    TuxCustomRichEdit *TargetRichEdit() const { return target_; }
    Ui::uxRichParagraphDlg *Form() const { return ui_.get(); }

    // Fills the fields from the target's current paragraph.
    void ReadParagraph();
    // Applies the fields to the target's paragraph (EConvertError for a field
    // that is no number).
    void ApplyParagraph();
    // Checks the fields; false puts the focus on the first wrong one.
    bool OKClick();
    void LineSpacingComboBoxChange(int index);

    void accept() override;

private:
    std::unique_ptr<Ui::uxRichParagraphDlg> ui_;
    TuxCustomRichEdit *target_;
};
