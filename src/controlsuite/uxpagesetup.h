#pragma once
// The page setup of a rich-text control: printer, paper, orientation and the
// four margins in the control's unit. The paper choice is open only when the
// control lays its lines out to the printer's width. Confirming writes the
// margins, the paper number and the orientation back to the control and
// makes the chosen printer the current one; cancelling changes nothing.
#include <QDialog>
#include <memory>

class TuxCustomRichEdit;
namespace Ui {
class uxPageSetupDlg;
}

class TuxPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TuxPageSetupDialog(QWidget *parent = nullptr);
    ~TuxPageSetupDialog() override;
    TuxCustomRichEdit *TargetRichEdit() const { return target_; }
    void SetTargetRichEdit(TuxCustomRichEdit *v) { target_ = v; }
    Ui::uxPageSetupDlg *Form() const { return ui_.get(); }

    // Shows the dialog on the target; true when the user confirmed.
    bool Execute();
    // Fills the fields from the target (what Execute does before showing).
    void Prepare();
    // Writes the fields back to the target (what Execute does after OK).
    void WriteBack();

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<Ui::uxPageSetupDlg> ui_;
    TuxCustomRichEdit *target_ = nullptr;
};
