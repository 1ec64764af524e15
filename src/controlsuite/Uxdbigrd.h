#pragma once
// The control suite's data-aware grid base.
//
// The grid is cursor-based: it never holds more records than it shows. Its
// data link keeps a window of exactly as many records as there are visible
// data rows, and data row r shows window record r; vertical scrolling moves
// the dataset (and the window follows), never TopRow. Horizontal scrolling is
// the platform grid's own. Columns come from the dataset's visible fields
// (UseTFields) or from the `Selected` list: one line per column, "field TAB
// width-in-characters TAB title TAB flag TAB group", a "~" in the title
// starting a new title line, flag "T" making the column read-only.
#include <QFont>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "controlsuite/uxgriddatalink.h"
#include "controlsuite/uxgridhint.h"
#include "controlsuite/uximagelist.h"
#include "controlsuite/uxpaintoptions.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Published.h"
#include "platform/grid/gui/Grids.h"

class TuxCustomDBGrid;
class TuxIButton;
class QTimer;

enum TuxDBGridOption : unsigned {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgWordWrap,
    dgPerfectRowFit,
    dgMultiSelect,
    dgShowFooter,
    dgFooter3DCells,
    dgNoLimitColSize,
    dgTrailingEllipsis,
    dgShowCellHint,
    dgTabExitsOnLastCol,
    dgFixedResizable,
    dgFixedEditable,
    dgProportionalColResize,
    dgRowResize,
    dgRowLinesDisableFixed,
    dgColLinesDisableFixed,
    dgFixedProportionalResize,
    dgHideBottomDataLine,
    dgDblClickColSizing,
};
using TuxDBGridOptions = unsigned; // bit n = option n
constexpr TuxDBGridOptions dgBit(TuxDBGridOption o) { return 1u << unsigned(o); }

enum TuxDBGridKeyOption : unsigned { dgEnterToTab, dgAllowDelete, dgAllowInsert };
using TuxDBGridKeyOptions = unsigned;
constexpr TuxDBGridKeyOptions dgKeyBit(TuxDBGridKeyOption o) { return 1u << unsigned(o); }

enum TuxEditControlOption : unsigned {
    ecoCheckboxSingleClick,
    ecoSearchOwnerForm,
    ecoDisableCustomControls,
    ecoDisableDateTimePicker,
    ecoDisableEditorIfReadOnly,
};
using TuxEditControlOptions = unsigned;

enum TuxGridLineStyle { glsSingle, gls3D, glsDynamic };
enum TIndicatorColorType { icBlack, icYellow };

// What fills the space right of the last column.
enum TuxPadColumnStyle { pcsPlain, pcsPadHeader, pcsPadHeaderAndData };

// Filled before each cell is drawn and handed to OnBeforeDrawCell and
// OnAfterDrawCell; a handler clears a flag to keep the grid from that step.
struct TuxCustomDrawGridCellInfo {
    QRect Rect;
    TField *Field = nullptr;
    TGridDrawState State = 0;
    int DataCol = -1; // -1: the indicator column
    int DataRow = -1; // -1: the title row
    bool DefaultDrawBackground = true;
    bool DrawHighlightLine = true; // the light line along the top (3D lines)
    bool DrawHorzLine = true;      // the line under the cell
    bool DefaultDrawText = true;
};

// The picture of a title cell, asked for by OnCalcTitleImage.
struct TuxTitleImageAttributes {
    int ImageIndex = -1; // -1: none
    Qt::Alignment Alignment = Qt::AlignRight;
    int Margin = 3;
};

// The colours of the grid's lines.
struct TuxGridLineColors {
    QColor DataColor = QColor(0xC0, 0xC0, 0xC0);
    QColor HighlightColor; // invalid = the palette's light colour
    QColor ShadowColor;    // invalid = the palette's dark colour
    QColor FixedColor;     // invalid = the palette's mid colour
};

// One object per mapped column, found by field name; the blank column (no
// field name) answers lookups that find nothing and ignores changes.
class TuxColumn {
public:
    explicit TuxColumn(const QString &fieldName = QString(), TuxCustomDBGrid *grid = nullptr)
        : fieldName_(fieldName), grid_(grid)
    {
    }
    const QString &FieldName() const { return fieldName_; }
    const QString &FooterValue() const { return footerValue_; }
    // Stores the footer text and repaints the footer band.
    void SetFooterValue(const QString &v);
    void CopyFooterValue(const QString &v) { footerValue_ = v; }
    int GetDisplayWidth() const;
    void SetDisplayWidth(int characters);
    // Per data row (the first 256): bit 0 = no line under the cell, bit 1 =
    // no light line along its top, as the drawing handlers asked.
    const std::vector<unsigned char> &LineFlags() const { return lineFlags_; }
    void SetLineFlags(int dataRow, bool horzLine, bool highlightLine);

private:
    QString fieldName_;
    TuxCustomDBGrid *grid_;
    QString footerValue_;
    std::vector<unsigned char> lineFlags_; // empty until a handler ran for the column
};

// The editor the grid lays over the current cell: picture-mask typing with
// auto-fill (the field's PictureMasks entry), Enter as Tab, Ctrl+Delete to
// the grid, and the check of the text through the grid's OnCheckValue.
class TuxInplaceEdit : public TInplaceEdit {
    Q_OBJECT
public:
    explicit TuxInplaceEdit(TuxCustomDBGrid *grid);

    const QString &PictureMask() const { return mask_; }
    bool AutoFill() const { return autoFill_; }
    bool MaskCheck() const { return maskCheck_; }
    bool AllowInvalidExit() const { return allowInvalidExit_; }
    bool HasMask() const { return maskCheck_ && !mask_.isEmpty(); }
    // Reads the current column's PictureMasks entry (as when the editor gets the focus).
    void LoadPictureMask();
    // True for an empty text or without a mask check; else whether the text is complete.
    bool CheckValue(const QString &text);
    void UpdateContents() override;
    void UpdateLoc(const QRect &rect) override;

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    TuxCustomDBGrid *dbGrid_;
    QString mask_;
    bool autoFill_ = true;
    bool maskCheck_ = true;
    bool allowInvalidExit_ = false;
};

class TuxCustomDBGrid : public TCustomGrid, public TPublishedObject {
    Q_OBJECT
public:
    explicit TuxCustomDBGrid(QWidget *parent = nullptr);
    ~TuxCustomDBGrid() override;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    // --- Data ---
    TDataSource *DataSource() const { return dataLink_->DataSource(); }
    void SetDataSource(TDataSource *source);
    TuxGridDataLink *DataLink() const { return dataLink_.get(); }
    int FieldCount() const { return dataLink_->FieldCount(); }
    TField *Fields(int dataCol) const { return dataLink_->Fields(dataCol); }
    TField *SelectedField() const;
    int SelectedIndex() const { return DataColOf(Col()); }
    void SetSelectedIndex(int index);
    void SelectColumnByIndex(int index);
    void SelectColumnOfField(TField *field);

    // --- Options and lists ---
    TuxDBGridOptions Options() const { return dgOptions_; }
    void SetOptions(TuxDBGridOptions options);
    bool HasOption(TuxDBGridOption o) const { return (dgOptions_ & dgBit(o)) != 0; }
    TuxDBGridKeyOptions KeyOptions() const { return keyOptions_; }
    void SetKeyOptions(TuxDBGridKeyOptions o) { keyOptions_ = o; }
    bool HasKeyOption(TuxDBGridKeyOption o) const { return (keyOptions_ & dgKeyBit(o)) != 0; }
    TuxEditControlOptions EditControlOptions() const { return editControlOptions_; }
    void SetEditControlOptions(TuxEditControlOptions o) { editControlOptions_ = o; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool DefaultDrawing() const { return dbDefaultDrawing_; }
    void SetDefaultDrawing(bool on) { dbDefaultDrawing_ = on; }
    bool EditCalculated() const { return editCalculated_; }
    void SetEditCalculated(bool on) { editCalculated_ = on; }
    bool UseTFields() const { return useTFields_; }
    void SetUseTFields(bool on);
    QStringList *Selected() { return &selected_; }
    void SetSelected(const QStringList &lines);
    QStringList *ControlType() { return &controlType_; }
    void SetControlType(const QStringList &lines);
    QStringList *PictureMasks() { return &pictureMasks_; }
    void SetPictureMasks(const QStringList &lines) { pictureMasks_ = lines; }
    bool PictureMaskFromDataSet() const { return pictureMaskFromDataSet_; }
    void SetPictureMaskFromDataSet(bool on) { pictureMaskFromDataSet_ = on; }
    const QFont &TitleFont() const { return titleFont_; }
    void SetTitleFont(const QFont &font);
    Qt::Alignment TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(Qt::Alignment a);
    int TitleLines() const { return titleLines_; }
    void SetTitleLines(int n);
    bool TitleButtons() const { return titleButtons_; }
    void SetTitleButtons(bool on);
    QColor TitleColor() const { return titleColor_; }
    void SetTitleColor(const QColor &c);
    QColor TitleTextColor() const { return titleTextColor_; }
    void SetTitleTextColor(const QColor &c);
    int RowHeightPercent() const { return rowHeightPercent_; }
    void SetRowHeightPercent(int p);
    // With word wrap, the rows are as high as the tallest text of the records
    // needs wrapped in its column (as the current row draws it, in bold), so
    // that a long description reads whole in the grid instead of ending in
    // "…". Taken anew at each layout (the columns' widths change, the rows
    // are read), never in the middle of typing.
    bool RowsFitText() const { return rowsFitText_; }
    void SetRowsFitText(bool on);
    bool ShowVertScrollBar() const { return showVertScrollBar_; }
    void SetShowVertScrollBar(bool on);
    QColor IndicatorIconColor() const { return indicatorIconColor_; }
    void SetIndicatorIconColor(const QColor &c);
    // A shortcut to the two usual arrow colours; only the colour it sets is kept.
    void SetIndicatorColor(TIndicatorColorType t)
    {
        SetIndicatorIconColor(t == icYellow ? QColor(Qt::yellow) : QColor(Qt::black));
    }
    // The horizontal bar shows when the columns are wider than the grid, unless
    // the columns share the grid's width (proportional sizing).
    bool ShowHorzScrollBar() const { return showHorzScrollBar_; }
    void SetShowHorzScrollBar(bool on);
    // Whether a dataset's own control list (check boxes, embedded controls) wins over the grid's.
    bool ControlInfoInDataset() const { return controlInfoInDataset_; }
    void SetControlInfoInDataset(bool on);
    TuxGridPaintOptions *PaintOptions() { return &paintOptions_; }
    TuxGridLineColors *LineColors() { return &lineColors_; }
    TuxGridLineStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(TuxGridLineStyle s) { lineStyle_ = s; viewport()->update(); }
    bool HideAllLines() const { return hideAllLines_; }
    void SetHideAllLines(bool on) { hideAllLines_ = on; viewport()->update(); }
    QColor Color() const { return dbColor_; }
    void SetColor(const QColor &c);
    // The footer band (dgShowFooter): 0 = one text line plus 6 pixels.
    int FooterHeight() const { return footerHeight_; }
    void SetFooterHeight(int h);
    QColor FooterColor() const { return footerColor_; }
    void SetFooterColor(const QColor &c) { footerColor_ = c; InvalidateFooter(); }
    QColor FooterCellColor() const { return footerCellColor_; }
    void SetFooterCellColor(const QColor &c) { footerCellColor_ = c; InvalidateFooter(); }
    QRect GetFooterRect() const;
    void InvalidateFooter();
    TuxColumn *FindColumnByFieldName(const QString &name);
    // The group header over a grouped column (upper half of the title row),
    // its first and last grid column; only the visible columns when asked.
    QRect GetGroupHeaderRect(int gridCol, bool visibleOnly, int &first, int &last);
    // A title cell at the column's full width; the lower half for a grouped column.
    QRect GetTitleCellRect(int gridCol, int gridRow);
    // The title area a point of the title row hits (the group header in the
    // upper half of a grouped column); empty without titles.
    QRect GetTitleRectAt(int gridCol, int y);
    TuxColumn *GetColumnByIndex(int dataCol);

    // --- Painting ---
    TuxPadColumnStyle PadColumnStyle() const { return padColumnStyle_; }
    void SetPadColumnStyle(TuxPadColumnStyle s);
    // Pictures of "ImageIndex" cells and of the titles (not owned).
    TuxImageList *ImageList() const { return imageList_; }
    void SetImageList(TuxImageList *list);
    TuxImageList *TitleImageList() const { return titleImageList_; }
    void SetTitleImageList(TuxImageList *list);
    // The button over the top-left corner (owned by the grid once set).
    TuxIButton *IndicatorButton() const { return indicatorButton_; }
    void SetIndicatorButton(TuxIButton *button);
    int IndicatorWidth() const { return indicatorWidth_; }
    void SetIndicatorWidth(int width);
    // Where the title text and the button sit below the top of the title row.
    int IndicatorButtonOffset() const { return indicatorButtonOffset_; }
    // The cell being drawn, as the drawing events see it.
    const TuxCustomDrawGridCellInfo &CellInfo() const { return cellInfo_; }
    // Whether the last drawn data cell of a column counted as white.
    bool ColumnWhite(int gridCol) const;
    // Suspends repainting; nested; the last unlock repaints when asked.
    void LockRedraw();
    void UnlockRedraw(bool invalidate);
    int RedrawLockCount() const { return redrawLock_; }
    // Asks the form for new footer values when the master record moved or
    // the remembered current record is gone.
    void CheckFooterUpdate();

    // Titles drawn in the platform style's header look (pressed, hot, normal).
    bool DisableThemes() const { return disableThemes_; }
    void SetDisableThemes(bool on);
    bool ThemedTitles() const { return !disableThemes_; }
    // The title cell under the mouse, (-1, -1) when none; whether the mouse
    // is over the group header half of a grouped title.
    TGridCoord HotTitleCell() const { return hotTitle_; }
    bool OverGroupHeader() const { return overGroupHeader_; }

    // --- Column sizing ---
    bool IsProportionalResize() const { return HasOption(dgProportionalColResize) && !useTFields_; }
    // The widths the columns share the client width by (one per grid column).
    const std::vector<int> &ReferenceWidths() const { return referenceWidths_; }
    void ApplyProportionalWidths();
    // The column the user is sizing and its width when the sizing began (-1: none).
    void SetSizingColumn(int gridCol, int startWidth);
    // Height that ends the grid on a whole row (design-time helper; see Designing).
    int PerfectRowFitHeight();
    void ApplyPerfectRowFit();
    bool Designing() const { return designing_; }
    void SetDesigning(bool on) { designing_ = on; }

    // --- Layout ---
    void LayoutChanged();
    int TitleRowCount() const { return titleRowCount_; }
    int IndicatorColCount() const { return indicatorColCount_; }
    int DataColOf(int gridCol) const { return gridCol - indicatorColCount_; }
    int DataRowOf(int gridRow) const { return gridRow - titleRowCount_; }
    bool RowParity() const { return rowParity_; }
    const QString &EditText() const { return editText_; }
    TuxColumn *Columns(int dataCol);
    // The title of a data column as drawn ("~" kept).
    QString ColumnTitle(int dataCol) const;
    // The read-only flag ("T") of a column's Selected line.
    bool ColumnReadOnlyFlag(int dataCol) const;
    QString ColumnGroup(int dataCol) const;
    void GetControlInfo(const QString &fieldName, QString &typeWord, QString &parameters) const;

    // --- Moves ---
    void NextRow();
    void PriorRow();
    void TabToCell(bool forward);
    bool AcquireFocus();
    void ShowCellEditor();
    void UpdateData();
    void InvalidateCurrentRow();
    void UpdateRowCount();
    void UpdateActive();
    void UpdateScrollBar();

    // The platform grid's keys with the grid's own table in front.
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    // The hint shown for a cell whose text is cut (nullptr when none).
    TuxGridHintWindow *HintWindow() const { return hintWindow_; }
    void HideCellHint();
    TuxCreateHintWindowEvent OnCreateHintWindow;
    std::function<void(int newLeftCol)> OnLeftColChanged;
    // A click on a link cell: the handler may change the address or open it itself.
    std::function<void(QString &address, TField *, bool &useDefault)> OnURLOpen;
    // Splits a link text "display#address" (no address: the display text is the address).
    static void SplitURL(const QString &text, QString &display, QString &address);
    void OpenURLOfCurrentCell();
    // Sizes a column to the widest text of its visible records (never past half the grid).
    void BestFitColumn(int gridCol);
    void DblClick() override;
    // The "URL-Link" cell under the mouse, (-1, -1) when none.
    TGridCoord URLHoverCell() const { return urlHover_; }
    void ClearURLHover();
    void ModifyScrollBar(Qt::Orientation bar, TScrollCode code, int pos) override;
    void UpdateScrollRange() override;

    // --- Column dragging by the title ---
    // How far below the title the dragged title's image follows the pointer.
    int DragVertOffset() const { return dragVertOffset_; }
    void SetDragVertOffset(int pixels) { dragVertOffset_ = pixels; }
    // A title drag under way: what it carries, where it would drop.
    bool ColumnDragging() const { return drag_.Started; }
    bool GroupDragging() const { return drag_.Started && drag_.Group; }
    const QImage &DragImage() const { return drag_.Image; }
    QPoint DragImagePos() const { return drag_.ImagePos; }
    int DragDropTarget() const { return drag_.Target; }
    // The marks of the insertion point: 0 points right, 1 points left.
    static QImage DropArrow(int index);
    // One tick of the drag's automatic scrolling (its timer runs every 100 ms).
    void DragScrollTick();

    // --- Events ---
    std::function<void(int &key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(const QRect &, TField *, TGridDrawState)> OnDrawDataCell;
    std::function<void(TField *, TGridDrawState, bool highlight, QFont &, QColor &brush, QColor &text)> OnCalcCellColors;
    // The font, colours and alignment of a field's title (the export asks it
    // too); a group header asks with its group's name.
    std::function<void(const QString &fieldName, QFont &font, QColor &fontColor, QColor &brush,
                       Qt::Alignment &alignment)>
        OnCalcTitleAttributes;
    std::function<void(const QString &fieldName)> OnTitleButtonClick;
    std::function<void()> OnColEnter, OnColExit, OnRowChanged, OnCellChanged, OnTopRowChanged, OnUpdateFooter;
    std::function<void(int fromIndex, int toIndex)> OnColumnMoved;
    std::function<void(TField *)> OnFieldChanged;
    std::function<void(QObject *sender, bool passesPictureTest)> OnCheckValue;
    std::function<void(TuxCustomDrawGridCellInfo &)> OnBeforeDrawCell, OnAfterDrawCell;
    std::function<void(TField *, TuxTitleImageAttributes &)> OnCalcTitleImage;
    std::function<void(QPainter &, TField *, bool &defaultDrawing, const QRect &)> OnDrawTitleCell;
    std::function<void(QPainter &, const QString &group, bool &defaultDrawing, const QRect &)> OnDrawGroupHeaderCell;
    std::function<void()> OnBeforePaint;
    // After the columns were laid out again (data, options, a width change):
    // widths set here are the layout's own, not written back into `Selected`
    // in characters, so a column can take an exact pixel width.
    std::function<void()> OnAfterLayout;
    std::function<void(QPainter &, const QRect &, TField *, const QString &text, bool &defaultDrawing)>
        OnDrawFooterCell;

    // Where the indicator and the highlight come from (tests and painting).
    virtual bool IsCellHighlighted(int dataCol, int dataRow, TGridDrawState state);
    QPainter *GetCanvas() const { return canvas_; }
    void DefaultDrawDataCell(const QRect &rect, TField *field, TGridDrawState state);

protected:
    friend class TuxGridDataLink;
    friend class TuxInplaceEdit;

    // Forgets the proportions a user's sizing left (the next layout takes
    // the widths of Selected again).
    void DropReferenceWidths() { referenceWidths_.clear(); }

    // Set by GetCellText when the text is a control's display of the value
    // (a combo's name for a stored code): its hint reads from the left.
    bool cellTextFromControl_ = false;

    // Platform overrides.
    void DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state) override;
    void Paint(QPainter &painter, const QRect &clip) override;
    bool SelectCell(int col, int row) override;
    bool CanEditShow() override;
    QColor GridLineColor(bool fixedArea) const override;
    bool CanEditModify() override;
    bool CanEditAcceptKey(QChar key) override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString &value) override;
    int GetEditLimit() override;
    TInplaceEdit *CreateEditor() override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void ColWidthsChanged() override;
    void DoEnter() override;
    void DoExit() override;
    bool BeginColumnDrag(int &origin, int &destination, const QPoint &mousePt) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Leaving the grid writes the typed text (or drops an untouched new
    // record); false, after showing why, keeps the focus in the grid.
    bool ExitCheck(QWidget *destino);
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void TopLeftChanged() override;
    void CalcSizingState(int x, int y, TGridState &state, int &index, int &sizingPos, int &sizingOfs,
                         TGridDrawInfo &fixedInfo) override;

    // The grid's own overridables.
    virtual void LinkActive(bool active);
    virtual void DataChanged();
    virtual void RecordChanged(TField *field);
    virtual void Scroll(int distance);
    virtual void BuildFieldMap();
    virtual void InitColumnWidths();
    virtual void UpdateRowHeights();
    // The row height the records' texts ask for wrapped in their columns.
    int TextRowHeight();
    virtual void CheckRowChanged();
    virtual void DoRowChanged();
    virtual void DoCellChanged();
    virtual void DoTopRowChanged();
    virtual void DoFieldChanged(TField *field);
    virtual void DoTitleButtonClick(const QString &name);
    virtual void ColEnter();
    virtual void ColExit();
    virtual QString GetCellText(int dataCol);
    virtual bool IsSelectedRow(int dataRow) { Q_UNUSED(dataRow); return false; }
    virtual bool IsControlCell(int col, int row) { Q_UNUSED(col); Q_UNUSED(row); return false; }
    virtual bool IsMemoCell(int col, int row);
    virtual void HideControl() {}
    virtual bool ConfirmDelete();
    virtual void ShowPictureError(TField *field);
    virtual bool CanEditGrid() { return HasOption(dgEditing) && !readOnly_; }
    // The background of a data column.
    virtual QColor GetColumnColor(int dataCol);
    virtual void DrawCheckBox(QPainter &painter, const QRect &box, bool ticked, bool readOnly);
    // The lines of the grid, once per paint, and those under one cell.
    virtual void DrawGridLines(QPainter &p);
    void DrawCellLines(QPainter &p, const QRect &rect, int col, TGridDrawState state, int row);
    virtual void DrawTitleButtonFrame(QPainter &p);
    // A control whose painted copy shows in the cells of its column (nullptr: text).
    virtual QWidget *CellCopyControl(int col, int row) { Q_UNUSED(col); Q_UNUSED(row); return nullptr; }
    // An embedded control is shown over the current cell.
    virtual bool CellControlShown() const { return false; }
    // A grid that never takes the focus itself (a drop-down list) leaves it where it is.
    void SetGrabFocus(bool on) { grabFocus_ = on; }

private:
    void DrawTitleCell(QPainter &p, int dataCol, const QRect &rect, TGridDrawState state);
    void DrawAllCells(QPainter &p, const QRect &clip);
    void DrawCellsArea(QPainter &p, const QRect &clip, int aCol, int aRow, int startX, int startY, int stopX,
                       int stopY, TGridDrawState areaState);
    void PaintPadColumn(QPainter &p, const TGridDrawInfo &info);
    void DrawVertLines(QPainter &p, int dataBottom);
    void DrawColLine(QPainter &p, int y0, int y1, int gridCol);
    void DrawFocusFrame(QPainter &p, const TGridDrawInfo &info);
    void DrawFooter(QPainter &p);
    void DrawFooterCell(QPainter &p, int gridCol, const QRect &band, bool last);
    void DrawFooterCellFrame(QPainter &p, int a, int b, int c, int d);
    void PaintFixedBackground(QPainter &p, const QRect &rect, int dataRow, const QColor &color);
    void DrawImageCell(QPainter &p, TField *field, const QRect &rect, const QString &mode);
    void DrawBitmapCell(QPainter &p, TField *field, const QRect &rect, const QString &params, bool highlight);
    void DrawControlCopy(QPainter &p, QWidget *control, const QRect &rect);
    bool CellColors(QPainter &p, int col, int dataRow, TField *field, TGridDrawState state, const QRect &rect);
    // Sets the painter's font, pen and brush for one cell (highlight, then the screen's own colours) and
    // records whether the screen changed the brush; returns whether the cell is highlighted.
    bool SetCellPen(QPainter &p, int col, int dataRow, TField *field, TGridDrawState state, QColor brush);
    int RowBottomAt(const TGridDrawInfo &info, int row);
    int LastFullRowBottom(const TGridDrawInfo &info);
    QColor TitleColorOrDefault() const;
    QColor DataColorOrDefault() const;
    QColor HighlightLineColor() const;
    QColor ShadowLineColor() const;
    QColor FixedLineColor() const;
    bool WhiteGrid() const;
    void PlaceIndicatorButton();
    void ScrollDataRows(int distance);
    void HotTitleStep(int x, int y);
    void ClearHotTitle();
    void DrawThemedHeader(QPainter &p, const QRect &rect, bool pressed, bool hot);
    int EffectiveFooterHeight() const;
    QSize GridClientSize() const override;
    void DrawIndicatorCell(QPainter &p, int dataRow, const QRect &rect);
    void DrawDataCellAt(QPainter &p, int col, int dataRow, const QRect &rect, TGridDrawState state);
    bool DrawControlCell(QPainter &p, int col, int dataRow, const QRect &rect, TGridDrawState state);
    void PaintDataBackground(QPainter &p, const QRect &rect, int dataRow, bool fixed);
    // Paints the alternating colour (or its blend) when this row and region take it; false otherwise.
    bool PaintAlternatingRow(QPainter &p, const QRect &rect, int dataRow, unsigned region);
    void DrawGridText(QPainter &p, const QRect &r, int dx, int dy, unsigned flags, Qt::Alignment a, const QString &text);
    void UpdatePlatformOptions();
    void ResetTitleButtonState();
    int ColumnOfDataCol(int dataCol) const { return dataCol + indicatorColCount_; }
    QString SelectedItem(int line, int item) const;
    void MoveColumnToSelected(int from, int to);
    bool RowCountGuard();

    std::unique_ptr<TuxGridDataLink> dataLink_;
    TuxDBGridOptions dgOptions_ = 0;
    TuxDBGridKeyOptions keyOptions_ = 0;
    TuxEditControlOptions editControlOptions_ = 0;
    bool readOnly_ = false;
    bool dbDefaultDrawing_ = true;
    bool editCalculated_ = false;
    bool useTFields_ = true;
    QStringList selected_, controlType_, pictureMasks_;
    bool pictureMaskFromDataSet_ = true;
    QFont titleFont_;
    Qt::Alignment titleAlignment_ = Qt::AlignLeft;
    int titleLines_ = 1;
    bool titleButtons_ = false;
    QColor titleColor_;
    QColor titleTextColor_;
    int rowHeightPercent_ = 100;
    int referencePercent_ = 100;
    bool rowsFitText_ = false;
    int textRowHeight_ = 0; // what the records' wrapped texts ask for (0: one line)
    bool showVertScrollBar_ = true;
    bool showHorzScrollBar_ = true;
    bool controlInfoInDataset_ = true;
    QColor indicatorIconColor_ = Qt::black;
    TuxGridPaintOptions paintOptions_{[this] { viewport()->update(); }};
    // Copies the same area of a prepared background image into a cell.
    void DrawFromBackground(QPainter &p, const QImage &image, const QRect &rect, int top = 0);
    TuxGridLineColors lineColors_;
    TuxGridLineStyle lineStyle_ = glsDynamic;
    bool hideAllLines_ = false;
    QColor dbColor_;
    int footerHeight_ = 0;
    QColor footerColor_;
    QColor footerCellColor_;

    TuxPadColumnStyle padColumnStyle_ = pcsPadHeaderAndData;
    TuxImageList *imageList_ = nullptr;
    TuxImageList *titleImageList_ = nullptr;
    TuxIButton *indicatorButton_ = nullptr;
    int indicatorButtonOffset_ = 2;
    TuxCustomDrawGridCellInfo cellInfo_;
    bool lineDrawn_ = false;
    bool brushChanged_ = false;
    bool focusFrameWanted_ = false;
    std::vector<char> whiteCols_;
    int redrawLock_ = 0;
    TBookmark footerBookmark_ = NullBookmark;
    bool footerDirty_ = false;
    std::vector<int> referenceWidths_;
    int proportionalSizingCol_ = -1;
    int sizingStartWidth_ = 0;
    bool designing_ = false;
    bool inPerfectRowFit_ = false;
    // Every screen colours its titles: the platform look is asked for.
    bool disableThemes_ = true;
    TGridCoord hotTitle_{-1, -1};
    bool overGroupHeader_ = false;
    QRect updateRect_;
    int titleRowCount_ = 1;
    int indicatorColCount_ = 1;
    int indicatorWidth_ = 11;
    QString editText_;
    int layoutDepth_ = 0;
    int inLayout_ = 0;
    bool inRowCount_ = false;
    int lastCol_ = -1;
    bool deferredColEnter_ = false;
    TBookmark rowBookmark_ = NullBookmark;
    bool hasRowBookmark_ = false;
    bool rowChangeReported_ = false;
    bool rowParity_ = false;
    int indicatorRow_ = 0;
    bool hasFocus_ = false;
    bool skipEditorShow_ = false;
    bool inColExit_ = false;
    bool grabFocus_ = true;
    std::vector<TuxColumn> columns_;
    TuxColumn blankColumn_;
    QPainter *canvas_ = nullptr;
    // Title buttons and column drags.
    int pressedCol_ = -1;
    int pressedRow_ = -1;
    bool pressedGroup_ = false; // the group header over the pressed column is pressed
    bool columnDragged_ = false;
    int sizingCol_ = -1;
    QPoint lastPress_;
    // Cell hints.
    void HintStep(int x, int y);
    void HintTimerTick();
    TuxGridHintWindow *hintWindow_ = nullptr;
    QTimer *hintTimer_ = nullptr;
    int hintCol_ = 0;
    int hintRow_ = 0;
    int hintTicks_ = 0;
    TGridCoord urlHover_{-1, -1};
    bool urlHoverCursor_ = false;
    void URLHoverStep(int x, int y);
    // Column dragging by the title (what the press picked up, the image that
    // follows the pointer, the drop column the arrows mark).
    struct TitleDrag {
        bool Pending = false;  // a left press on a scrolling title, not moved far yet
        bool Started = false;
        bool Group = false;    // the whole group under the header
        bool InGroup = false;  // one column of a group, by its lower title half
        int Source = -1;
        int GroupFirst = -1, GroupLast = -1;
        int Target = -1;
        bool Right = true;     // the direction of the last move
        QPoint Press, Pointer;
        int PressOffset = 0;   // the press from the dragged title's left edge
        int PartTop = 0, PartHeight = 0;
        QImage Image;
        QPoint ImagePos;
    };
    TitleDrag drag_;
    int dragVertOffset_ = 15;
    QTimer *dragTimer_ = nullptr;
    void DragTitleColumn(int x, int y);
    void DragTitleStart();
    void DragTitleMove(int x, int y);
    void DragTitleRelease(int x, int y);
    void DragTitleEnd();
    QImage MakeDragImage(const QRect &part);
    void PaintDragTitle(QPainter &p, const QRect &r, const QString &text, bool centred);
    int DropColumnAt(int x);
    int AdjustDropTarget(int target);
    bool AllColumnsVisibleToEnd();
    void MoveDraggedColumns(const TitleDrag &d, int target);
    void DrawColumnDrag(QPainter &p);
    void DrawDropArrows(QPainter &p);
};
