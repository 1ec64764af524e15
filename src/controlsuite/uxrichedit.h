#pragma once
// The suite's rich-text edit: a QTextEdit whose content is read and written
// as RTF through the program's codec, with the suite's edit frame, the gutter,
// the keys a grid cell editor hands to its grid, and the hook operations the
// data-aware descendant (TuxDBRichEdit) overrides. It formats the selection
// and the current paragraph, finds and replaces, brings its own popup menu,
// opens links through the desktop, prints (to PDF or a printer) and opens the
// editor window on its content (uxricheditform.h). Its operations live in
// uxricheditops.cpp, their arithmetic in uxrichmeasure.h.
//
// Embedded objects are switched off: inserting one or showing its properties
// answers false, and an object inside a loaded text shows as its result text.
// Spell checking through another program is not part of this control; its
// hook is there for a later descendant.
#include <QPointer>
#include <QRect>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <vector>

#include "controlsuite/uxframe.h"

class QAction;
class QMenu;
class TField;
class TuxCustomRichEdit;
class TuxFindDialog;
class TuxRichEditForm;
struct TuxParagraphFormat;
struct TuxSearchState;

enum TuxRichEditWidth { rewWindowSize, rewPrinterSize };
enum TuxMeasurementUnits { muInches, muCentimeters };
enum TuxRichEditOleOption { reoAdjustPopupMenu, reoDisableOLE };
enum TuxRichEditOption {
    reoShowLoad, reoShowSaveAs, reoShowSaveExit, reoShowPrint, reoShowPageSetup, reoShowFormatBar,
    reoShowToolBar, reoShowStatusBar, reoShowHints, reoShowRuler, reoShowInsertObject, reoCloseOnEscape,
    reoFlatButtons, reoShowSpellCheck, reoShowMainMenuIcons, reoShowJustifyButton, reoUseBackColor,
    reoNoConfirmation,
};
enum TuxRichEditPopupOption {
    rpoPopupEdit, rpoPopupCut, rpoPopupCopy, rpoPopupPaste, rpoPopupBold, rpoPopupItalic, rpoPopupUnderline,
    rpoPopupFont, rpoPopupBullet, rpoPopupParagraph, rpoPopupTabs, rpoPopupFind, rpoPopupReplace,
    rpoPopupInsertObject, rpoPopupMSWordSpellCheck,
};
// Sets of the options above, one bit per member.
using TuxRichEditOleOptions = unsigned;
using TuxRichEditOptions = unsigned;
using TuxRichEditPopupOptions = unsigned;
constexpr unsigned uxBit(int member) { return 1u << member; }

struct TuxPrintMargins {
    double Left = 1.0, Top = 1.0, Right = 1.0, Bottom = 1.0;
};
struct TuxFormPosition {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// (sender, link, use the default handling)
using TuxURLOpenEvent = std::function<void(TuxCustomRichEdit *, const QString &, bool &)>;

// Search options of SearchText.
enum TuxSearchOption { soWholeWord = 1, soMatchCase = 2 };

// The built-in popup menu's entries (separators included), in their order.
enum TuxPopupItem {
    rpiEdit, rpiSep1, rpiCut, rpiCopy, rpiPaste, rpiSep2, rpiBold, rpiItalic, rpiUnderline, rpiSep3, rpiFont,
    rpiBullet, rpiParagraph, rpiTabs, rpiSep4, rpiFind, rpiReplace, rpiSep5, rpiInsertObject, rpiSpellCheck,
    rpiCount
};
// What the popup menu depends on when it opens.
struct TuxPopupState {
    bool readOnly = false, hasSelection = false, canPaste = false, oleDisabled = true, spellClass = false;
    bool bullet = false, bold = false, italic = false, underline = false;
};
struct TuxPopupItemState {
    QString caption;
    bool visible = false, enabled = true, checked = false;
};
// The popup menu's entries for the options and the state.
std::vector<TuxPopupItemState> uxPopupMenuItems(TuxRichEditPopupOptions options, const TuxPopupState &state);

// Events of the editor window's commands: (window, its rich-text control, go on).
using TuxRichEditMenuEvent = std::function<void(QWidget *, TuxCustomRichEdit *, bool &)>;

class TuxCustomRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TuxCustomRichEdit(QWidget *parent = nullptr);
    ~TuxCustomRichEdit() override;

    // ---- hooks the family plugs into, in their order ----
    virtual void ClearSelectionHighlight();
    virtual bool EffectiveReadOnly() const;
    virtual void BeginFieldEdit() {}
    virtual void StoreFieldValue() {}
    virtual bool IsContentLoaded() const { return true; }
    virtual TField *BoundField() const { return nullptr; }
    virtual void DoURLOpen(const QString &link, bool &useDefault);
    // Reads the data in chunks into the control (over the selection when
    // `selection`): RTF unless PlainText. With a positive chunk limit only
    // the beginning is read (see the definition).
    virtual void StreamInContent(const QByteArray &data, bool selection, int chunkLimit);
    virtual bool IsTransparent() const;
    virtual void LoadContent() {}
    // The position of the first match of `text` inside [start, start + length),
    // searching forward; -1 when none.
    virtual int SearchText(const QString &text, int start, int length, unsigned options) const;
    virtual bool InsertOleObject() { return false; }
    virtual bool ShowObjectProperties() { return false; }
    // Opens the editor window on the content; true when the user accepted it.
    virtual bool OpenEditorWindow();
    // A new control of this one's own class (the editor window's).
    virtual TuxCustomRichEdit *NewInstance(QWidget *parent) const;
    virtual bool SpellCheck() { return true; }

    // ---- content ----
    // The content as lines (paragraphs); assigning replaces the content.
    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    // Whether the content is read and written as plain text instead of RTF.
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }
    // The content as RTF (as plain Windows-1252 text while PlainText).
    QByteArray SaveToBytes() const;
    // Replaces the content: RTF, or plain text when it does not start as RTF
    // or while PlainText. Fires no change handling.
    void LoadFromBytes(const QByteArray &data);
    // Whether the text was changed since the last load.
    bool Modified() const;
    void SetModified(bool v);

    // ---- formatting (the selection, or the current paragraph) ----
    // Colour invalid: keep the colours; style: TuxFontStyle bits.
    void ApplySelectionFont(const QString &name, double size, const QColor &color, unsigned style);
    // 0 bold, 1 italic, 2 underline, 3 strike-out; other values do nothing.
    void ToggleSelectionEffect(int effect, bool on);
    void SetSelectionBold(bool on);
    void SetSelectionItalic(bool on);
    void SetSelectionUnderline(bool on);
    // An invalid colour clears the highlight.
    void ApplySelectionHighlight(const QColor &color);
    QColor GetSelectionHighlight() const;
    // Offset, right indent and start indent of the current paragraph, in twips.
    void GetParagraphIndents(int &offset, int &rightIndent, int &startIndent) const;
    TuxParagraphFormat GetParagraphFormat() const;
    // Mask bits as TuxParagraphFormat::Mask; the alignment from the dialog's words.
    void SetParagraphFormat(unsigned mask, const QString &alignText, const TuxParagraphFormat &values);
    void SetBullet(bool on);
    bool CanPasteFromClipboard() const;
    bool CanUndo() const;
    bool CanRedo() const;
    bool CanFindNext() const;
    bool HasSelection() const;
    // The version of the rich-text engine the control imitates: version 1
    // has no highlight, paragraph spacing or line spacing.
    int RichEditVersion() const { return richEditVersion_; }
    void SetRichEditVersion(int v) { richEditVersion_ = v; }

    // ---- units ----
    QString FormatMeasurement(double value) const;
    QString FormatSnappedMeasurement(int step, double value) const;
    int MeasurementToTwips(const QString &text) const;
    double TwipsToMeasurement(int twips) const;

    // ---- dialogs ----
    void ShowFontDialog();
    // The font dialog's answer: the remembered colour means "keep the colours".
    void ApplyFontChoice(const QFont &font, const QColor &color, const QColor &remembered);
    void ShowFindDialog();
    void ShowReplaceDialog();
    bool FindNextMatch();
    bool ReplaceNextMatch(bool all = false);
    bool ReplaceTextAt(const QString &searchStr, const QString &replaceStr, unsigned options);
    TuxFindDialog *FindDialog() const { return findDialog_; }
    TuxFindDialog *ReplaceDialog() const { return replaceDialog_; }
    QString RecentSearchText() const;
    bool ShowParagraphDialog();
    bool ShowTabDialog();

    // ---- popup menu and links ----
    QMenu *BuiltInPopupMenu();
    void UpdatePopupMenuItems();
    QAction *PopupAction(TuxPopupItem item);
    // The link under a document position: its text and range; false when none.
    bool LinkAt(int position, QString &link, int &start, int &length) const;

    // ---- printing ----
    // The current printer of the Printers seam; the PDF printer asks for a file name.
    void Print(const QString &caption);
    // Prints to a PDF file; false when it cannot be written.
    bool PrintToPdf(const QString &fileName, const QString &caption);
    // The printable rectangle in twips of the paper in use (no printing offset).
    QRect GetPrintMarginRect() const;
    // In twips; when not empty it replaces the margins.
    QRect PageRect() const { return pageRect_; }
    void SetPageRect(const QRect &r) { pageRect_ = r; }
    // The number of pages Print gives.
    int PrintPageCount() const;

    // ---- the editor window while it is open ----
    TuxRichEditForm *EditorForm() const { return editorForm_; }
    TuxCustomRichEdit *EditorRichEdit() const { return editorRichEdit_; }
    int ScreenDpi() const;
    TuxRichEditMenuEvent OnMenuLoadClick, OnMenuSaveAsClick, OnMenuPrintClick, OnMenuSaveAndExitClick;
    std::function<void(QWidget *)> OnCreateDialog, OnCloseDialog, OnInitDialog;

    // CR LF stays; a lone CR or a lone LF becomes CR LF.
    static QByteArray NormalizeLineBreaks(const QByteArray &data);

    // ---- properties ----
    bool AutoURLDetect() const { return autoURLDetect_; }
    void SetAutoURLDetect(bool v) { autoURLDetect_ = v; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    int GutterWidth() const { return gutterWidth_; }
    void SetGutterWidth(int v);
    TuxEditFrame *Frame() { return frame_.get(); }
    const TuxEditFrame *Frame() const { return frame_.get(); }
    TuxRichEditOleOptions OleOptions() const { return oleOptions_; }
    void SetOleOptions(TuxRichEditOleOptions v) { oleOptions_ = v; }
    int PrintPageSize() const { return printPageSize_; }
    // With printer width the lines break again at once for the new paper.
    void SetPrintPageSize(int v);
    TuxPrintMargins &PrintMargins() { return printMargins_; }
    const TuxPrintMargins &PrintMargins() const { return printMargins_; }
    bool PrintLandscape() const { return printLandscape_; }
    void SetPrintLandscape(bool v);
    QString PrintJobName() const { return printJobName_; }
    void SetPrintJobName(const QString &v) { printJobName_ = v; }
    TuxRichEditWidth EditWidth() const { return editWidth_; }
    // rewPrinterSize: lines break where they will on paper (the paper's width
    // less the left and right margins), whatever the window's width.
    void SetEditWidth(TuxRichEditWidth v);
    bool UsesPrinterWidth() const { return editWidth_ == rewPrinterSize; }
    TuxMeasurementUnits MeasurementUnits() const { return units_; }
    void SetMeasurementUnits(TuxMeasurementUnits v) { units_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool WantNavigationKeys() const { return wantNavigationKeys_; }
    void SetWantNavigationKeys(bool v) { wantNavigationKeys_ = v; }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v)
    {
        wantTabs_ = v;
        setTabChangesFocus(!v);
    }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v; }
    QColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(const QColor &v) { highlightColor_ = v; }
    TuxRichEditPopupOptions PopupOptions() const { return popupOptions_; }
    void SetPopupOptions(TuxRichEditPopupOptions v) { popupOptions_ = v; }
    TuxRichEditOptions EditorOptions() const { return editorOptions_; }
    void SetEditorOptions(TuxRichEditOptions v) { editorOptions_ = v; }
    QString EditorCaption() const { return editorCaption_; }
    void SetEditorCaption(const QString &v) { editorCaption_ = v; }
    TuxFormPosition &EditorPosition() { return editorPosition_; }
    QString Title() const { return title_; }
    void SetTitle(const QString &v)
    {
        if (v != title_)
            title_ = v;
    }

    // When the mouse went down on the grid cell that holds this control (ms,
    // the event's timestamp); a press here within the double-click time
    // counts as a double click. The grid sets it; every press clears it.
    quint64 GridClickTime = 0;

    TuxURLOpenEvent OnURLOpen;
    std::function<void(TuxCustomRichEdit *)> OnChange;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

    // The text changed: a field edit starts (descendants) and OnChange fires.
    virtual void Change();
    // The grid that holds the control as a cell editor, or nullptr.
    QWidget *ParentGrid() const;
    // Gives a key to the parent grid; true when the grid took it.
    bool HandKeyToGrid(QKeyEvent *e);
    // The grid's rules for a key; true when the key was handed on.
    bool GridKeys(QKeyEvent *e);
    // The margins of the text inside the frame, with the gutter.
    void UpdateFormatRect();
    // The frame's NonFocusColor while the control has no focus.
    void ApplyFocusColor(bool focused);

    bool muteChange_ = false;
    bool hasFocus_ = false;

private:
    void SearchDialogFind(TuxFindDialog *dialog);
    void SearchDialogReplace(bool all);
    void NoMoreMatches();
    bool FindWith(unsigned options);
    void ShowSearchDialog(TuxFindDialog *&dialog, bool replace);
    friend class TuxRichEditForm;

    int richEditVersion_ = 2;
    std::unique_ptr<TuxSearchState> search_;
    TuxFindDialog *findDialog_ = nullptr, *replaceDialog_ = nullptr; // owned
    QMenu *popup_ = nullptr;
    QRect pageRect_;
    bool linkPressed_ = false;
    int linkStart_ = -1, linkLength_ = 0;
    TuxRichEditForm *editorForm_ = nullptr; // while the window is open
    QPointer<TuxCustomRichEdit> editorRichEdit_;

    std::unique_ptr<TuxEditFrame> frame_;
    bool plainText_ = false;
    bool autoURLDetect_ = false;
    bool autoSelect_ = false;
    int gutterWidth_ = 0;
    TuxRichEditOleOptions oleOptions_ = uxBit(reoDisableOLE);
    int printPageSize_ = 1;
    TuxPrintMargins printMargins_;
    bool printLandscape_ = false;
    QString printJobName_;
    TuxRichEditWidth editWidth_ = rewWindowSize;
    TuxMeasurementUnits units_ = muInches;
    bool wordWrap_ = true;
    bool wantNavigationKeys_ = false;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    int maxLength_ = 0;
    QColor highlightColor_ = QColor(255, 255, 0);
    TuxRichEditPopupOptions popupOptions_;
    TuxRichEditOptions editorOptions_;
    QString editorCaption_ = QStringLiteral("Edit Rich Text");
    TuxFormPosition editorPosition_;
    QString title_;
    QColor normalColor_; // the colour kept while NonFocusColor shows
};
