#pragma once
// The published data-aware grid the screens place: multi-selection of
// records (a list of bookmarks, which are plain values: a bookmark of a record
// that is gone, or of a dataset that was closed or refreshed, simply matches
// nothing), the layout kept in an INI file between runs, and the export.
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "controlsuite/Uxdbigrd.h"
#include "controlsuite/Uxmemo.h"
#include "controlsuite/uxexport.h"

class TuxDBGrid;

enum TuxMultiSelectOption : unsigned { msoAutoUnselect, msoShiftSelect };

class TuxDBDateTimePicker;
using TuxMultiSelectOptions = unsigned;
constexpr TuxMultiSelectOptions msoBit(TuxMultiSelectOption o) { return 1u << unsigned(o); }

// Where a grid keeps its layout: an INI file, or the per-user "registry"
// stand-in (an INI file in the user's configuration folder whose sections are
// named after the registry key and subkey).
class TuxIniAttributes {
public:
    explicit TuxIniAttributes(TuxDBGrid *grid) : grid_(grid) {}
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool SaveToRegistry() const { return saveToRegistry_; }
    void SetSaveToRegistry(bool on) { saveToRegistry_ = on; }
    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &name) { fileName_ = name; }
    const QString &SectionName() const { return sectionName_; }
    void SetSectionName(const QString &name) { sectionName_ = name; }
    const QString &Delimiter() const { return delimiter_; }
    void SetDelimiter(const QString &d) { delimiter_ = d; }
    bool CheckNewFields() const { return checkNewFields_; }
    void SetCheckNewFields(bool on) { checkNewFields_ = on; }
    const QString &FormName() const { return formName_; }
    void SetFormName(const QString &name) { formName_ = name; }

    QString EffectiveFileName() const;
    QString EffectiveSectionName() const;
    // The file that stands for the registry.
    static QString RegistryFile();

private:
    TuxDBGrid *grid_;
    QString formName_;
    QString fileName_;
    QString sectionName_;
    QString delimiter_ = QStringLiteral(";;");
    bool enabled_ = false;
    bool saveToRegistry_ = false;
    bool checkNewFields_ = false;
};

class TuxDBGrid : public TuxCustomDBGrid {
    Q_OBJECT
public:
    explicit TuxDBGrid(QWidget *parent = nullptr);
    ~TuxDBGrid() override;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    // --- Multi-selection ---
    TuxMultiSelectOptions MultiSelectOptions() const { return multiSelectOptions_; }
    void SetMultiSelectOptions(TuxMultiSelectOptions o) { multiSelectOptions_ = o; }
    const std::vector<TBookmark> &SelectedList() const { return selectedList_; }
    int SelectedCount() const { return int(selectedList_.size()); }
    bool IsSelected();
    bool IsCurrentRecordSelected();
    void SelectRecord();
    void UnselectRecord();
    void UnselectAll();
    virtual void SelectRecordRange(TBookmark current, TBookmark anchor);
    virtual void UnselectRecordRange(TBookmark a, TBookmark b);
    void SortSelectedList();
    std::function<void(TuxDBGrid &, bool selecting, bool &accept)> OnMultiSelectRecord;
    std::function<void(TuxDBGrid &, bool selecting, bool &accept)> OnMultiSelectAllRecords;

    // --- Fields and columns ---
    TField *GetCurrentField() const { return SelectedField(); }
    int GetCurrentCol() const { return Col(); }
    // Data columns kept fixed at the left (the indicator column not counted).
    int FixedCols() const { return fixedDataCols_; }
    void SetFixedCols(int n);
    TuxMemoAttributes MemoAttributes() const { return memoAttributes_; }
    void SetMemoAttributes(TuxMemoAttributes a);

    // --- Cell kinds ---
    // The control of the form named by a "CustomEdit" entry, or the grid's own
    // date-time picker for a date column, that edits a cell; nullptr when none.
    QWidget *GetCellControl(int col, int row);
    // The control a "CustomEdit" entry names: a plain name on the grid's form
    // (or frame), "Frame.Control" inside a frame of the form, "Owner.Control"
    // among the components of the dataset's owner; nullptr when none.
    QWidget *FindEditControl(const QString &name) const;
    // Takes the named controls into the grid again and lays the grid out;
    // true when the current cell's control may show now.
    bool ResetCustomEditControls();
    // Rich-text cells read the whole document, not only its beginning.
    bool LoadAllRTF() const { return loadAllRTF_; }
    void SetLoadAllRTF(bool on) { loadAllRTF_ = on; InvalidateGrid(); }
    // The bytes of a rich-text document that a cell reads without LoadAllRTF.
    static constexpr int kRtfPreviewBytes = 2048;
    QWidget *ActiveControl() const { return activeControl_; }
    TuxDBDateTimePicker *DateTimePicker() const { return picker_; }
    bool IsControlCell(int col, int row) override;
    bool CanShowCellControls();
    // Lays the current cell's control over it (shown when the grid has the focus).
    void PlaceCellControl();
    void HideControl() override;
    void ToggleCheckBox(int col, int row);
    // Opens the current memo cell in the memo window (F2, double click).
    void ShowMemoDialog();
    std::function<void(TuxDBGrid &, TuxMemoDialog &)> OnMemoOpen;
    std::function<void(TuxDBGrid &, bool cancel)> OnMemoClose;
    std::function<void(QObject *, TuxDBDateTimePicker *)> OnCreateDateTimePicker;
    // A column was sized with the mouse: the grid column under the pointer when the sizing began.
    std::function<void(int column)> OnColWidthChanged;
    // Makes the column of the named field current; false when no column shows it.
    bool SetActiveFieldByName(const QString &fieldName);
    // Pushes Selected into the dataset's fields (width, title, order, visibility).
    void ApplySelected();

    // --- Layout ---
    TuxIniAttributes *IniAttributes() { return &iniAttributes_; }
    virtual void SaveLayout();
    virtual void RestoreLayout();

    // --- Export ---
    TuxExportOptions *ExportOptions() { return &exportOptions_; }
    std::function<void(TuxDBGrid &, TField *, bool &accept)> OnExportField;
    std::function<void(TuxDBGrid &, TField *, QString &format)> OnExportSYLKFormat;
    // The text a data column shows on the current record, as the export writes it.
    QString ExportCellText(int dataCol) { return GetCellText(dataCol); }

    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void DblClick() override;

    // Whether the record shown on a data row is selected.
    bool IsSelectedRow(int dataRow) override;

protected:
    void LinkActive(bool active) override;
    void showEvent(QShowEvent *event) override;
    QString GetCellText(int dataCol) override;
    void InitColumnWidths() override;
    void ColEnter() override;
    void ColExit() override;
    void Scroll(int distance) override;
    void DataChanged() override;
    void TopLeftChanged() override;
    void DoEnter() override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool CanEditShow() override;
    QColor GetColumnColor(int dataCol) override;
    QWidget *CellCopyControl(int col, int row) override;
    bool CellControlShown() const override;

private:
    bool Ask(bool selecting);
    int FindSelected(TBookmark b) const;
    void ToggleSelectedCheckBox();
    // The field of a data cell that may carry an edit control, with its control word and parameters;
    // null for title and indicator cells, an inactive link, or when custom controls are turned off.
    TField *ControlCellField(int col, int row, QString &word, QString &params);

    TuxMultiSelectOptions multiSelectOptions_ = 0;
    std::vector<TBookmark> selectedList_;
    TBookmark anchor_ = NullBookmark;
    bool anchorActive_ = false;
    TuxIniAttributes iniAttributes_{this};
    TuxExportOptions exportOptions_{this};
    bool restored_ = false;
    bool applying_ = false;
    int sizingPressCol_ = -1;
    int fixedDataCols_ = 0;
    TuxMemoAttributes memoAttributes_ = memoBit(mSizeable) | memoBit(mWordWrap);
    QWidget *activeControl_ = nullptr;
    TuxDBDateTimePicker *picker_ = nullptr;
    bool placing_ = false;
    bool destroying_ = false;
    QStringList savedSelected_;
    bool loadAllRTF_ = false;
    bool controlsAttached_ = false;
    // The controls found by name, still found once the grid has taken them in.
    mutable QHash<QString, QPointer<QWidget>> foundControls_;
    void AttachEditControls();
    // Hands a key to the cell's control; a key the control leaves comes back
    // to the grid and is dropped there.
    void SendToControl(QKeyEvent &event);
    // The key being handed to the cell's control, 0 when none.
    int keyToControl_ = 0;
};
