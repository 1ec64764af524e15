#pragma once
// The rich-text editor window: menus, tool bar, format bar, ruler, the
// window's own rich-text control "RichEdit1" (of the source control's class)
// and a status bar. A rich-text control opens it on its content
// (OpenEditorWindow) and takes the content back when the window closes with OK.
#include <QDialog>
#include <QHash>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;
class TuxCustomRichEdit;
class TuxDBComboBox;
class TuxRulerPanel;

class TuxRichEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TuxRichEditForm(TuxCustomRichEdit *source, QWidget *parent = nullptr);
    ~TuxRichEditForm() override;

    TuxCustomRichEdit *SourceControl() const { return source_; }
    TuxCustomRichEdit *RichEdit1() const { return edit_; }
    TuxRulerPanel *RulerPanel() const { return ruler_; }
    QWidget *Toolbar() const { return toolbar_; }
    QWidget *FormatBar() const { return formatBar_; }
    QStatusBar *StatusBar() const { return statusBar_; }
    QMenuBar *MainMenu() const { return menuBar_; }
    TuxDBComboBox *FontNameCombo() const { return fontName_; }
    TuxDBComboBox *FontSizeCombo() const { return fontSize_; }
    QMenu *ColorMenu() const { return colorMenu_; }
    // A menu item or a button by its component name ("Load1", "BoldButton", ...).
    QAction *Action(const QString &name) const { return actions_.value(name); }
    QToolButton *Button(const QString &name) const { return buttons_.value(name); }

    // Copies the source's content in and shows, hides and labels by the
    // source's options (what showing the window does).
    void FormShow();
    // The buttons and menu items in step with the selection.
    void RefreshControls();
    void RichEdit1SelectionChange();

    // Commands.
    void NewButtonClick();
    void LoadClick();
    void SaveAsClick();
    void SaveExitClick();
    void PrintClick();
    void PageSetupClick();
    void ExitClick();
    void FindNextClick();
    // Bold, italic, underline: on unless the button was down.
    void StyleButtonClick(int effect);
    void BulletButtonClick();
    void AlignButtonClick(int alignment);
    void HighlightButtonClick();
    void ColorChosen(const QColor &color);
    void FontNameChosen(const QString &face);
    void FontSizeChosen(const QString &size);
    void ToggleBar(const QString &name);

    // Closing: OK closes; otherwise without reoNoConfirmation a changed text
    // asks whether to keep the changes (Yes accepts, Cancel stays open).
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QAction *AddItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key,
                     std::function<void()> command);
    QToolButton *AddButton(QWidget *bar, const QString &name, const QIcon &icon, std::function<void()> command,
                           bool checkable = false);
    void SetHints();
    bool Editable() const;
    // Runs a command; a conversion error or a failed action shows as a message.
    void Guard(const std::function<void()> &command);

    QPointer<TuxCustomRichEdit> source_;
    TuxCustomRichEdit *edit_ = nullptr;
    TuxRulerPanel *ruler_ = nullptr;
    QMenuBar *menuBar_ = nullptr;
    QWidget *toolbar_ = nullptr;
    QWidget *formatBar_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    QLabel *panels_[4] = {};
    TuxDBComboBox *fontName_ = nullptr;
    TuxDBComboBox *fontSize_ = nullptr;
    QMenu *colorMenu_ = nullptr;
    QColor automaticColor_;
    QHash<QString, QAction *> actions_;
    QHash<QString, QToolButton *> buttons_;
    QHash<QString, QMenu *> menus_;
    bool closing_ = false;
};
