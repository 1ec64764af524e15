#pragma once
// The tab dialog of the rich-text control: the tab stops of the current
// paragraph as a sorted list of positions in the control's unit.
#include <QDialog>
#include <memory>

class TuxCustomRichEdit;
namespace Ui {
class uxRichTabDlg;
}

class TuxRichTabDialog : public QDialog {
    Q_OBJECT
public:
    TuxRichTabDialog(QWidget *parent, TuxCustomRichEdit *target);
    ~TuxRichTabDialog() override;
    TuxCustomRichEdit *TargetRichEdit() const { return target_; }
    Ui::uxRichTabDlg *Form() const { return ui_.get(); }
    QStringList Entries() const;

    void ReadTabs();
    void ApplyTabs();
    void SetButtonClick();
    void Button2Click();
    void Button4Click();
    // OK with a typed position: a valid one is set first; an invalid one keeps the dialog open.
    bool OKButtonClick();

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetEntries(const QStringList &list);
    std::unique_ptr<Ui::uxRichTabDlg> ui_;
    TuxCustomRichEdit *target_;
};
