#pragma once
// The suite's data-aware edit: a single-line edit that shows and edits one
// field of a dataset (through a field data link) or an unbound value, with the
// suite's picture masks checked on every key and on exit, date auto-fill by
// the space key, key filters by field kind, right-aligned display, read-only
// rules and the keys a grid cell editor hands to its grid.
//
//   TuxCustomMaskEdit   picture object, frame, check-value event
//   TuxDBCustomEdit     data link, editing rules, keys, date auto-fill, painting
//   TuxDBEdit           the class the screens place
//
// Leaving the edit runs its exit check through the program's focus guard: the
// field's record update (an exception is shown and keeps the focus) and the
// picture check (an incomplete or wrong text beeps and keeps the focus unless
// AllowInvalidExit). What the field held stays there until a valid text is
// written.
#include <QLineEdit>
#include <functional>
#include <memory>

#include "controlsuite/uxframe.h"
#include "platform/dataset/DataSource.h"

class TuxCustomMaskEdit;
class TuxDBCustomEdit;

enum TuxEditDataType { uxDefault, uxEdtDate, uxEdtTime, uxEdtDateTime };
enum TuxEditAlignment { eaLeftAlignEditing, eaRightAlignEditing };
// (sender, the text passes its picture)
using TuxValidateEvent = std::function<void(QObject *, bool)>;

// ---- picture typing, shared with the grid's in-place editor ----

// An edit's text and selection (start and length; the caret is at the start
// when nothing is selected).
struct TuxEditText {
    QString text;
    int selStart = 0;
    int selLength = 0;
};

enum TuxPictureKeyOutcome {
    pkPassOn,   // the key goes on to the edit's own handling
    pkHandled,  // the text and caret were changed here; the key is dropped
    pkRefused,  // the key is dropped with a beep
};

struct TuxPictureKeyResult {
    TuxPictureKeyOutcome outcome = pkPassOn;
    bool passes = true; // the text passes its picture after the key
};

// One printable key typed into a masked text (the check of every key): the
// candidate (text with the selection replaced by the key) is checked with
// auto-fill; with AutoFill a key refused where the mask wants a literal blank
// is tried after that blank. A complete or incomplete candidate becomes the
// text and the caret moves past it; a wrong key at the end of the text is
// refused (the caller beeps), one inside the text passes on.
TuxPictureKeyResult uxPictureKey(const QString &mask, bool autoFill, int maxLength, TuxEditText &state, QChar key);

// Runs a step of an event handler; an exception it raises is shown through
// the message service instead of crossing the event loop.
void uxShowException(const std::function<void()> &step);

// Whether the grid that holds a cell editor shows its editor always: its Qt
// property "alwaysShowEditor" or its published "AlwaysShowEditor".
bool uxGridAlwaysShowsEditor(const QWidget *grid);

// A field's edit mask ("!99/99/0000;1;_") as a Qt input mask ("00/00/9999;_").
QString uxEditMaskToInputMask(const QString &editMask);

// The picture of an edit: its mask, auto-fill and whether an invalid text may
// be left. With PictureMaskFromDataSet the mask and auto-fill of a bound edit
// come from its dataset's PictureMasks list.
class TuxDBPicture {
public:
    explicit TuxDBPicture(TuxCustomMaskEdit *owner) : owner_(owner) {}

    QString PictureMask() const;
    void SetPictureMask(const QString &v);
    bool AutoFill() const;
    void SetAutoFill(bool v);
    bool AllowInvalidExit() const;
    void SetAllowInvalidExit(bool v);
    bool PictureMaskFromDataSet() const { return fromDataSet_; }
    void SetPictureMaskFromDataSet(bool v) { fromDataSet_ = v; }
    // The mask comes from the bound dataset's PictureMasks list.
    bool MaskFromDataSet() const;
    void Assign(const TuxDBPicture &source);

private:
    void writeBack();
    TuxDBCustomEdit *edit() const;

    TuxCustomMaskEdit *owner_;
    QString mask_;
    bool autoFill_ = true;
    bool allowInvalidExit_ = false;
    bool fromDataSet_ = true;
};

class TuxCustomMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TuxCustomMaskEdit(QWidget *parent = nullptr);
    ~TuxCustomMaskEdit() override;

    TuxDBPicture *Picture() { return picture_.get(); }
    TuxEditFrame *Frame() { return frame_.get(); }
    const TuxEditFrame *Frame() const { return frame_.get(); }
    bool UsePictureMask() const { return usePictureMask_; }
    void SetUsePictureMask(bool v) { usePictureMask_ = v; }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    // An edit taller than one line shows its text wrapped at words over its
    // lines (a one-line edit, or one in a grid, keeps one line).
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v)
    {
        wordWrap_ = v;
        update();
    }
    bool MaskStoreLiteralTemplate() const { return maskStoreLiteralTemplate_; }
    void SetMaskStoreLiteralTemplate(bool v) { maskStoreLiteralTemplate_ = v; }
    // The edit's own modified flag (setText does not clear it).
    bool Modified() const { return modified_; }

    TuxValidateEvent OnCheckValue;

    // A picture is in use: UsePictureMask and a non-empty mask.
    bool PictureInUse() const;
    // True for an empty text or without a picture; else only a complete text.
    // Fires the check-value event with the result.
    bool ValidatePicture(const QString &text);
    // Checks the text with auto-fill (by AutoFill) and keeps the completed text.
    void ApplyAutoFill();
    // Whether the last exit found a picture error.
    bool ExitPictureError() const { return exitPictureError_; }

protected:
    virtual bool UseOwnTextPaint() const { return false; }
    virtual void SetEditRect();
    virtual void DoCheckValue(bool passed);
    // The picture key handling; true when the key was dropped.
    bool PictureKeyPress(QChar key, bool &textChanged);

    bool modified_ = false;
    bool setModifiedInChange_ = false;
    bool exitPictureError_ = false;
    bool closingUp_ = false; // a combo box closing up (its data change waits)

private:
    std::unique_ptr<TuxDBPicture> picture_;
    std::unique_ptr<TuxEditFrame> frame_;
    bool usePictureMask_ = true;
    bool wantReturns_ = false;
    bool wordWrap_ = false;
    bool maskStoreLiteralTemplate_ = false;
};

class TuxDBCustomEdit : public TuxCustomMaskEdit {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ AutoSize WRITE SetAutoSize)
public:
    explicit TuxDBCustomEdit(QWidget *parent = nullptr);
    ~TuxDBCustomEdit() override;

    TDataSource *DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource *source);
    QString DataField() const { return link_->FieldName(); }
    void SetDataField(const QString &name);
    TField *Field() const { return link_->Field(); }
    TFieldDataLink *DataLink() const { return link_.get(); }
    bool ReadOnly() const { return link_->ReadOnly() || (!Field() && isReadOnly()); }
    void SetReadOnly(bool v);
    bool AutoFillDate() const { return autoFillDate_; }
    void SetAutoFillDate(bool v) { autoFillDate_ = v; }
    TuxEditDataType UnboundDataType() const { return unboundDataType_; }
    void SetUnboundDataType(TuxEditDataType v) { unboundDataType_ = v; }
    Qt::Alignment UnboundAlignment() const { return unboundAlignment_; }
    void SetUnboundAlignment(Qt::Alignment v);
    TuxEditAlignment EditAlignment() const { return editAlignment_; }
    void SetEditAlignment(TuxEditAlignment v);
    // Two-digit years of typed dates (0 = 1950).
    int EpochYear() const { return epochYear_; }
    void SetEpochYear(int v) { epochYear_ = v; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    bool IsFocused() const { return focused_; }

    std::function<void(QObject *)> OnEnter, OnExit, OnChange, OnMouseEnter, OnMouseLeave;
    // (sender, key in/out: a key set to 0 is dropped)
    std::function<void(QObject *, QChar &)> OnKeyPress;

    virtual QString GetDisplayFormat() const;
    virtual void SetDisplayFormat(const QString &v) { displayFormat_ = v; }
    // The data source does not allow editing now (AutoEdit off and browsing).
    virtual bool EditingBlocked() const;
    virtual bool IsMemoField() const;
    virtual bool IsTextEditable() const { return true; }
    virtual QRect GetTextRect() const;
    // The text written into the field (a value-mapping combo maps it).
    // (An edit mask that does not keep its literals stores the typed characters alone.)
    virtual QString GetStoredText() const;
    virtual bool ShowButton() const { return false; }
    virtual void SetShowButton(bool) {}
    virtual bool IsDroppedDown() const { return false; }
    virtual bool GetMappedDisplayText(const QString &, QString &) const { return false; }
    virtual int GetButtonWidth() const { return 0; }
    virtual int GetButtonLeft() const { return width() - 1; }

    // True when editing is blocked; else the data link's edit.
    bool BeginEdit();
    // Marks the edit (and the link) modified; refused for a read-only field or link.
    void SetModifiedState(bool value);
    // Escape: the field's value again (the text from entry when unbound), all selected.
    void Reset();
    // Writes the text into the field (the data link's update).
    void UpdateData();
    // The text of the edit and its mask leave nothing but blanks.
    bool IsBlankMaskText() const;
    // The exit check (the focus guard's): record update and picture; false keeps the focus.
    bool CheckExit();
    // The date part typed with the space key (day, month, year, time parts).
    bool AutoFillDateTime();

protected:
    virtual void ReportInvalidValue(TField *field);
    virtual void DrawFrame(QPainter &painter);
    virtual void PaintText(QPainter &painter, const QRect &rect, const QString &text, int x, int y);
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // Key handling of the edit; true when the key was consumed.
    virtual bool HandleKeyDown(QKeyEvent *event);
    virtual bool HandleKeyPress(QChar &key, Qt::KeyboardModifiers modifiers);
    void SetEditRect() override;
    virtual void DataChange();
    void EditingChange();
    void SetFocused(bool value);
    Qt::Alignment PaintAlignment() const;
    bool GridParent() const;
    // Hands a key to the grid that holds this edit; true when it did.
    bool KeyToGrid(QKeyEvent *event);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    std::unique_ptr<TFieldDataLink> link_;
    bool hovered_ = false;

private:
    void keyPress(QKeyEvent *event);
    bool startEdit();
    void clearMaxLengthIfFieldSize();
    bool isDateKind() const;

    Qt::Alignment fieldAlignment_ = Qt::AlignLeft;
    Qt::Alignment unboundAlignment_ = Qt::AlignLeft;
    TuxEditAlignment editAlignment_ = eaLeftAlignEditing;
    QString startValue_;
    QString displayFormat_;
    bool autoFillDate_ = true;
    TuxEditDataType unboundDataType_ = uxDefault;
    int epochYear_ = 0;
    bool focused_ = false;
    bool autoSelect_ = true;
    bool autoSize_ = true;
    bool settingText_ = false;
    bool beginningEdit_ = false;
};

class TuxDBEdit : public TuxDBCustomEdit {
    Q_OBJECT
public:
    explicit TuxDBEdit(QWidget *parent = nullptr) : TuxDBCustomEdit(parent) {}
};
