#pragma once
// The rich-text control's find and replace dialogs: modeless, the find text,
// whole word and match case, and for replacing the new text. Find Next,
// Replace and Replace All call back; the dialog stays open after a search.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class uxFindDlg;
}

class TuxFindDialog : public QDialog {
    Q_OBJECT
public:
    TuxFindDialog(QWidget *parent, bool replace);
    ~TuxFindDialog() override;

    bool IsReplace() const { return replace_; }
    QString FindText() const;
    void SetFindText(const QString &v);
    QString ReplaceText() const;
    void SetReplaceText(const QString &v);
    // soWholeWord and soMatchCase as ticked.
    unsigned Options() const;
    void SetOptions(unsigned options);

    // The buttons, as a user presses them.
    void ClickFindNext();
    void ClickReplace();
    void ClickReplaceAll();

    std::function<void()> OnFind;
    std::function<void(bool all)> OnReplace;

private:
    std::unique_ptr<Ui::uxFindDlg> ui_;
    bool replace_;
};
