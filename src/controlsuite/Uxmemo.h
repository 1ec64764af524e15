#pragma once
// The memo window: a long text of a field (memo or blob, or any field as
// text) or of the memo component's own lines, read or edited in a modal
// window. TuxMemoDialog is the component that a grid creates for a memo cell.
#include <QDialog>
#include <QFont>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/dataset/DataSource.h"

class QPlainTextEdit;
class QPushButton;
class TuxMemoDialog;
namespace Ui {
class uxMemoDlg;
}

class TuxMemoDlg : public QDialog {
    Q_OBJECT
public:
    TuxMemoDlg(QWidget *parent, TuxMemoDialog *component, bool editable);
    ~TuxMemoDlg() override;
    QPlainTextEdit *Memo() const;
    QPushButton *OKBtn() const { return okBtn_; }
    QPushButton *CancelBtn() const { return cancelBtn_; }
    QPushButton *UserButton1() const;
    QPushButton *UserButton2() const;
    bool Confirmed() const { return confirmed_; }
    // A close that is not OK asks first when the text was changed; false keeps the window open.
    bool CloseQuery();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OKBtnClick();
    std::unique_ptr<Ui::uxMemoDlg> ui_;
    TuxMemoDialog *component_;
    QPushButton *okBtn_ = nullptr;
    QPushButton *cancelBtn_ = nullptr;
    bool editable_ = true;
    bool shownOnce_ = false;
    bool okPressed_ = false;
    bool confirmed_ = false;
};

// Fills, shows and stores the memo window; true when the user confirmed with OK.
bool ShowMemoDlg(QWidget *activeForm, TuxMemoDialog *component, bool editable);

enum TuxMemoAttribute : unsigned { mSizeable, mWordWrap, mGridShow, mViewOnly, mDisableDialog };
using TuxMemoAttributes = unsigned;
constexpr TuxMemoAttributes memoBit(TuxMemoAttribute a) { return 1u << unsigned(a); }

class TuxMemoDialog {
public:
    TuxMemoDialog();
    ~TuxMemoDialog();

    TDataSource *DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource *source) { link_->SetDataSource(source); }
    QString DataField() const { return link_->FieldName(); }
    void SetDataField(const QString &name) { link_->SetFieldName(name); }
    TField *Field() const;
    QFont Font;
    TuxMemoAttributes MemoAttributes = memoBit(mSizeable) | memoBit(mWordWrap);
    QString Caption;
    QStringList Lines;
    int DlgLeft = 0, DlgTop = 0, DlgWidth = 561, DlgHeight = 396;
    QString UserButton1Caption, UserButton2Caption;
    std::function<void(TuxMemoDlg *, QPlainTextEdit *)> OnUserButton1Click, OnUserButton2Click;
    std::function<void(TuxMemoDlg *)> OnInitDialog, OnCloseDialog;
    TuxMemoDlg *Form() const { return form_; }

    // Shows the window over the active form; true when confirmed.
    virtual bool Execute(QWidget *activeForm = nullptr);

private:
    friend class TuxMemoDlg;
    friend bool ShowMemoDlg(QWidget *, TuxMemoDialog *, bool);
    std::unique_ptr<TFieldDataLink> link_;
    TuxMemoDlg *form_ = nullptr;
};
