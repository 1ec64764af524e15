#include "controlsuite/Uxdbgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxstr.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextFile.h"
#include "platform/text/Win1252.h"
#include "platform/ui/MessageService.h"

namespace {

void warn(const QString &text)
{
    MessageService::instance().show(text, QStringLiteral("Warning"), MessageService::IconWarning);
}

// The program's base name: no folder, nothing from its first ".".
QString programBaseName()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot >= 0 ? name.left(dot) : name;
}

} // namespace

// ---------------------------------------------------------------------------
// TuxIniAttributes

QString TuxIniAttributes::EffectiveFileName() const
{
    if (!fileName_.isEmpty())
        return fileName_;
    TuxIntl *intl = uxDefaultIntl();
    if (!intl || !intl->Connected())
        return QString();
    if (!intl->IniFileName().isEmpty())
        return intl->IniFileName();
    return saveToRegistry_ ? QString() : programBaseName() + QStringLiteral(".ini");
}

QString TuxIniAttributes::EffectiveSectionName() const
{
    return sectionName_.isEmpty() ? formName_ + grid_->objectName() : sectionName_;
}

QString TuxIniAttributes::RegistryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zorv2014/registro.ini");
}

// ---------------------------------------------------------------------------
// TuxDBGrid

const TPropertyTable &TuxDBGrid::ClassTable()
{
    static const TPropertyTable table(QStringLiteral("TuxDBGrid"), &TuxCustomDBGrid::ClassTable());
    return table;
}

TuxDBGrid::TuxDBGrid(QWidget *parent)
    : TuxCustomDBGrid(parent)
{
}

TuxDBGrid::~TuxDBGrid()
{
    destroying_ = true;
    if (iniAttributes_.Enabled()) {
        try {
            SaveLayout();
        } catch (...) {
            // A layout that cannot be written is not worth a crash on the way out.
        }
    }
}

void TuxDBGrid::showEvent(QShowEvent *event)
{
    TuxCustomDBGrid::showEvent(event);
    if (!restored_) {
        restored_ = true;
        if (iniAttributes_.Enabled())
            Guarded([this] { RestoreLayout(); });
    }
}

void TuxDBGrid::LinkActive(bool active)
{
    TuxCustomDBGrid::LinkActive(active);
    if (active) {
        anchorActive_ = false;
        anchor_ = NullBookmark;
    }
}

// --- Multi-selection ------------------------------------------------------------

bool TuxDBGrid::Ask(bool selecting)
{
    bool accept = true;
    if (OnMultiSelectRecord)
        OnMultiSelectRecord(*this, selecting, accept);
    return accept;
}

int TuxDBGrid::FindSelected(TBookmark b) const
{
    if (b == NullBookmark)
        return -1;
    for (int i = 0; i < int(selectedList_.size()); ++i)
        if (selectedList_[size_t(i)] == b)
            return i;
    return -1;
}

bool TuxDBGrid::IsSelectedRow(int dataRow)
{
    if (dataRow < 0 || selectedList_.empty())
        return false;
    TDataSet *ds = DataLink()->DataSet();
    // A record being edited is drawn unselected until it is posted.
    if (ds && (ds->State() == dsEdit || ds->State() == dsInsert) && dataRow == DataLink()->ActiveRecord())
        return false;
    return FindSelected(DataLink()->BufferBookmark(dataRow)) >= 0;
}

bool TuxDBGrid::IsCurrentRecordSelected()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !ds->Active() || ds->State() == dsEdit || ds->State() == dsInsert)
        return false;
    return FindSelected(ds->GetBookmark()) >= 0;
}

bool TuxDBGrid::IsSelected()
{
    return IsSelectedRow(DataLink()->ActiveRecord());
}

void TuxDBGrid::SelectRecord()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !ds->Active())
        return;
    if (anchorActive_) {
        ds->CheckBrowseMode();
        anchor_ = ds->GetBookmark();
    }
    ds->CheckBrowseMode();
    if (IsCurrentRecordSelected())
        return;
    if (!Ask(true))
        return;
    const TBookmark b = ds->GetBookmark();
    if (b == NullBookmark)
        return;
    selectedList_.push_back(b);
    InvalidateRow(Row());
}

void TuxDBGrid::UnselectRecord()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !IsCurrentRecordSelected())
        return;
    if (!Ask(false))
        return;
    const int i = FindSelected(ds->GetBookmark());
    if (i >= 0) {
        selectedList_.erase(selectedList_.begin() + i);
        InvalidateRow(Row());
    }
}

void TuxDBGrid::UnselectAll()
{
    if (OnMultiSelectAllRecords) {
        bool accept = true;
        OnMultiSelectAllRecords(*this, false, accept);
        if (!accept)
            return;
    }
    selectedList_.clear();
    InvalidateGrid();
}

void TuxDBGrid::UnselectRecordRange(TBookmark a, TBookmark b)
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds)
        return;
    size_t i = 0;
    while (i < selectedList_.size()) {
        const TBookmark q = selectedList_[i];
        // A bookmark of a record that is gone lies in no range.
        const bool inRange = ds->BookmarkValid(q) && ds->CompareBookmarks(q, a) >= 0 && ds->CompareBookmarks(b, q) >= 0;
        if (inRange && Ask(false)) {
            selectedList_.erase(selectedList_.begin() + long(i));
            continue;
        }
        ++i;
    }
    InvalidateGrid();
}

void TuxDBGrid::SelectRecordRange(TBookmark current, TBookmark anchor)
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !ds->BookmarkValid(current) || !ds->BookmarkValid(anchor))
        return;
    const int formerRow = DataLink()->ActiveRecord();
    ds->DisableControls();
    try {
        TBookmark from = anchor, to = current;
        if (ds->CompareBookmarks(current, anchor) < 0) {
            from = current;
            to = anchor;
        }
        UnselectRecordRange(from, to);
        ds->GotoBookmark(from);
        try {
            while (!ds->Eof() || ds->GetBookmark() == to) {
                const TBookmark b = ds->GetBookmark();
                if (FindSelected(b) < 0 && Ask(true))
                    selectedList_.push_back(b);
                if (b == to)
                    break;
                ds->Next();
                if (ds->Eof() && ds->GetBookmark() != to)
                    break;
            }
        } catch (...) {
            // The records added so far stay selected.
        }
        ds->GotoBookmark(current);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    // The clicked record stays on the row it was shown on.
    const int now = DataLink()->ActiveRecord();
    if (formerRow >= 0 && now != formerRow) {
        ds->DisableControls();
        const int back = ds->MoveBy(-formerRow);
        ds->MoveBy(-back);
        ds->EnableControls();
    }
    InvalidateGrid();
}

void TuxDBGrid::SortSelectedList()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds)
        return;
    // Records that are gone go last, in their old order.
    std::stable_sort(selectedList_.begin(), selectedList_.end(), [ds](TBookmark a, TBookmark b) {
        const bool va = ds->BookmarkValid(a), vb = ds->BookmarkValid(b);
        if (va != vb)
            return va;
        if (!va)
            return false;
        return ds->CompareBookmarks(a, b) < 0;
    });
}

void TuxDBGrid::ToggleSelectedCheckBox()
{
    if (IsCurrentRecordSelected())
        UnselectRecord();
    else
        SelectRecord();
}

void TuxDBGrid::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Space && HasOption(dgRowSelect) && HasOption(dgMultiSelect) && DataLink()->Active()) {
        ToggleSelectedCheckBox();
        key = 0;
        return;
    }
    TuxCustomDBGrid::KeyDown(key, shift);
}

void TuxDBGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    const bool oldAnchorActive = anchorActive_;
    const TBookmark oldAnchor = anchor_;
    TuxCustomDBGrid::MouseDown(button, shift, x, y);
    const TGridCoord cell = MouseCoord(x, y);
    if (!HasOption(dgMultiSelect) || !DataLink()->Active() || cell.Y < TitleRowCount() || cell.X < 0)
        return;
    TDataSet *ds = DataLink()->DataSet();
    const bool ctrlOrShift = shift & (Qt::ControlModifier | Qt::ShiftModifier);
    TField *field = Fields(DataColOf(cell.X));
    QString word, params;
    if (field)
        GetControlInfo(field->FieldName(), word, params);
    const bool selectedColumn = field && uxTextEquals(field->FieldName(), QStringLiteral("selected")) &&
                                uxTextEquals(word, QStringLiteral("CheckBox"));
    if (selectedColumn) {
        if (field->Calculated())
            ToggleSelectedCheckBox();
        return;
    }
    const bool shiftRange = (shift & Qt::ShiftModifier) && (multiSelectOptions_ & msoBit(msoShiftSelect)) &&
                            oldAnchorActive && oldAnchor != NullBookmark && ds->BookmarkValid(oldAnchor);
    if (shiftRange) {
        SelectRecordRange(ds->GetBookmark(), oldAnchor);
        return;
    }
    if (ctrlOrShift) {
        if (IsCurrentRecordSelected())
            UnselectRecord();
        else
            SelectRecord();
    } else if ((multiSelectOptions_ & msoBit(msoAutoUnselect)) && button == Qt::LeftButton) {
        UnselectAll();
        SelectRecord();
    }
    if ((ctrlOrShift || (multiSelectOptions_ & msoBit(msoAutoUnselect))) &&
        (multiSelectOptions_ & msoBit(msoShiftSelect))) {
        anchorActive_ = true;
        ds->CheckBrowseMode();
        if (anchor_ == oldAnchor)
            anchor_ = ds->GetBookmark();
    }
}

// --- Fields ---------------------------------------------------------------------------

bool TuxDBGrid::SetActiveFieldByName(const QString &fieldName)
{
    for (int c = 0; c < FieldCount(); ++c)
        if (TField *f = Fields(c); f && uxTextEquals(f->FieldName(), fieldName)) {
            SelectColumnByIndex(c);
            return true;
        }
    return false;
}

void TuxDBGrid::ApplySelected()
{
    uxApplySelectedToFields(DataLink()->DataSet(), Selected());
}

// --- Layout -------------------------------------------------------------------------------

void TuxDBGrid::SaveLayout()
{
    const TuxIniAttributes &a = iniAttributes_;
    const QString fileName = a.EffectiveFileName();
    if (a.SaveToRegistry() && fileName.isEmpty()) {
        if (!destroying_)
            warn(QStringLiteral("FileName required when saving to registry"));
        return;
    }
    if (!a.SaveToRegistry()) {
        const QString folder = QFileInfo(fileName).path();
        if (fileName.contains(QLatin1Char('/')) && !QDir(folder).exists()) {
            if (!destroying_)
                warn(QStringLiteral("Directory does not exist"));
            return;
        }
    }
    if (a.Delimiter().isEmpty()) {
        warn(QStringLiteral("Key delimiter required"));
        return;
    }
    const QString d = a.Delimiter();
    QList<QPair<QString, QString>> entries;
    if (UseTFields()) {
        for (int c = 0; c < FieldCount(); ++c) {
            TField *f = Fields(c);
            if (!f)
                continue;
            const bool ro = f->ReadOnly() || ColumnReadOnlyFlag(c);
            entries.append({f->FieldName(), QString::number(f->DisplayWidth()) + d + f->DisplayLabel() + d +
                                                (ro ? QStringLiteral("T") : QStringLiteral("F"))});
        }
    } else {
        for (const QString &line : *Selected()) {
            const QStringList items = line.split(QLatin1Char('\t'));
            QString value = items.value(1) + d + items.value(2) + d +
                            (items.size() < 4 ? QStringLiteral("F") : items.at(3));
            if (items.size() == 5 && !items.at(4).isEmpty())
                value += d + items.at(4);
            entries.append({items.value(0), value});
        }
    }
    const QString file = a.SaveToRegistry() ? TuxIniAttributes::RegistryFile() : fileName;
    const QString section = a.SaveToRegistry() ? fileName + QLatin1Char('\\') + a.EffectiveSectionName()
                                               : a.EffectiveSectionName();
    if (a.SaveToRegistry())
        QDir().mkpath(QFileInfo(file).path());
    IniFile ini(file);
    ini.load();
    if (!entries.isEmpty())
        ini.eraseSection(section);
    for (const auto &e : entries)
        ini.writeString(section, e.first, e.second);
    ini.save();
}

void TuxDBGrid::RestoreLayout()
{
    savedSelected_ = *Selected();
    const TuxIniAttributes &a = iniAttributes_;
    const QString fileName = a.EffectiveFileName();
    if (a.SaveToRegistry() && fileName.isEmpty()) {
        warn(QStringLiteral("FileName required when saving to registry"));
        return;
    }
    if (a.Delimiter().isEmpty()) {
        warn(QStringLiteral("Key delimiter required"));
        return;
    }
    if (!a.SaveToRegistry() && fileName.contains(QLatin1Char('/')) && !QDir(QFileInfo(fileName).path()).exists()) {
        warn(QStringLiteral("Directory does not exist"));
        return;
    }
    const QStringList design = *Selected();
    const QString file = a.SaveToRegistry() ? TuxIniAttributes::RegistryFile() : fileName;
    const QString section = a.SaveToRegistry() ? fileName + QLatin1Char('\\') + a.EffectiveSectionName()
                                               : a.EffectiveSectionName();
    IniFile ini(file);
    if (!ini.load())
        return;
    const auto pairs = ini.sectionValues(section);
    if (pairs.isEmpty())
        return;
    QStringList restored;
    for (const auto &p : pairs) {
        if (!p.second.contains(a.Delimiter())) {
            warn(QStringLiteral("Key Delimiter Not Found"));
            SetSelected(UseTFields() ? QStringList() : design);
            return;
        }
        restored << p.first + QLatin1Char('\t') + QString(p.second).replace(a.Delimiter(), QStringLiteral("\t"));
    }
    if (a.CheckNewFields()) {
        for (const QString &line : design) {
            const QString name = line.section(QLatin1Char('\t'), 0, 0);
            bool known = false;
            for (const QString &r : restored)
                if (uxTextEquals(r.section(QLatin1Char('\t'), 0, 0), name))
                    known = true;
            if (!known)
                restored << line;
        }
    }
    SetSelected(restored);
}

// --- Export -----------------------------------------------------------------------------------

namespace {

// The grid as an export source: its mapped fields, its look and the records
// of its dataset (or of its selection), walked from the first one.
class GridExportSource : public TuxExportSource {
public:
    GridExportSource(TuxDBGrid &grid, bool selectedOnly) : grid_(grid), selectedOnly_(selectedOnly)
    {
        ds_ = grid.DataLink()->DataSet();
        for (int c = 0; c < grid.FieldCount(); ++c) {
            TField *f = grid.Fields(c);
            TuxExportColumn col;
            if (f) {
                col.FieldName = f->FieldName();
                col.DataType = f->DataType();
                col.Alignment = f->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft;
                col.FieldDisplayWidth = f->DisplayWidth();
                grid.GetControlInfo(f->FieldName(), col.ControlType, col.ControlParams);
            }
            col.Title = grid.ColumnTitle(c);
            col.Group = grid.ColumnGroup(c);
            col.PixelWidth = grid.ColWidths(c + grid.IndicatorColCount());
            const int w0 = QFontMetrics(grid.font()).horizontalAdvance(QLatin1Char('0'));
            col.DisplayWidth = std::max(1, (col.PixelWidth - 4) / std::max(1, w0));
            col.FooterValue = grid.Columns(c)->FooterValue();
            bool accept = true;
            if (grid.OnExportField)
                grid.OnExportField(grid, f, accept);
            col.Exported = accept;
            columns_.push_back(col);
        }
        look_.Font = grid.font();
        look_.TitleFont = grid.TitleFont();
        look_.FontColor = grid.palette().color(QPalette::Text);
        look_.TitleFontColor = grid.TitleTextColor().isValid() ? grid.TitleTextColor()
                                                               : grid.palette().color(QPalette::ButtonText);
        look_.Color = grid.Color().isValid() ? grid.Color() : grid.palette().color(QPalette::Base);
        look_.TitleColor = grid.TitleColor().isValid() ? grid.TitleColor() : grid.palette().color(QPalette::Button);
        look_.AlternatingRowColor = grid.PaintOptions()->AlternatingRowColor();
        look_.TitleAlignment = grid.TitleAlignment();
        look_.TitleLines = grid.TitleLines();
        look_.ShowFooter = grid.HasOption(dgShowFooter);
        look_.PixelsPerInch = grid.logicalDpiX();
        if (selectedOnly_) {
            grid.SortSelectedList();
            list_ = grid.SelectedList();
        }
    }
    const std::vector<TuxExportColumn> &Columns() const override { return columns_; }
    const TuxExportLook &Look() const override { return look_; }
    bool NextRecord() override
    {
        if (!ds_)
            return false;
        if (selectedOnly_) {
            while (index_ < int(list_.size())) {
                const TBookmark b = list_[size_t(index_++)];
                if (ds_->BookmarkValid(b)) {
                    ds_->GotoBookmark(b);
                    return true;
                }
            }
            return false;
        }
        if (!started_) {
            started_ = true;
            ds_->First();
            return !ds_->IsEmpty();
        }
        ds_->Next();
        return !ds_->Eof();
    }
    QString CellText(int column) override
    {
        TField *f = grid_.Fields(column);
        return f ? f->DisplayText() : QString();
    }
    QVariant CellValue(int column) override
    {
        TField *f = grid_.Fields(column);
        return f ? f->Value() : QVariant();
    }
    void SYLKFormat(int column, QString &format) override
    {
        if (grid_.OnExportSYLKFormat)
            grid_.OnExportSYLKFormat(grid_, grid_.Fields(column), format);
    }

private:
    TuxDBGrid &grid_;
    bool selectedOnly_;
    TDataSet *ds_ = nullptr;
    std::vector<TuxExportColumn> columns_;
    TuxExportLook look_;
    std::vector<TBookmark> list_;
    int index_ = 0;
    bool started_ = false;
};

} // namespace

QString TuxExportOptions::EffectiveFileName() const
{
    return FileName.isEmpty() ? programBaseName() + QStringLiteral(".txt") : FileName;
}

void TuxExportOptions::ExportGrid()
{
    TuxExportSettings settings = *this;
    settings.FileName = EffectiveFileName();
    const bool toClipboard = Has(esoClipboard);
    // The file is made before anything is read: a name that cannot be used fails first.
    QFile f(settings.FileName);
    if (!toClipboard && !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInvalidGridOperation(QStringLiteral("Cannot create file \"%1\"").arg(settings.FileName));
    QString result;
    TDataSet *ds = grid_ && grid_->DataLink()->Active() ? grid_->DataLink()->DataSet() : nullptr;
    if (ds) {
        ds->DisableControls();
        const TBookmark current = ds->GetBookmark();
        const int row = grid_->DataLink()->ActiveRecord();
        auto restore = [&] {
            if (current != NullBookmark && ds->BookmarkValid(current)) {
                ds->GotoBookmark(current);
                // Back on the same grid row: move away by the row, then back.
                const int up = -ds->MoveBy(-row);
                ds->MoveBy(up);
            }
            ds->EnableControls();
        };
        try {
            GridExportSource source(*grid_, Has(esoSaveSelectedOnly));
            result = uxExportRun(source, settings);
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    if (toClipboard) {
        QClipboard *clip = QApplication::clipboard();
        clip->clear();
        auto *mime = new QMimeData;
        switch (ExportType) {
        case uxgetTxt: mime->setText(result); break;
        case uxgetHTML:
            mime->setHtml(result);
            mime->setText(result);
            break;
        case uxgetSYLK:
            mime->setData(QStringLiteral("application/x-sylk"), win1252::encode(result));
            mime->setText(result);
            break;
        case uxgetXML: break;
        }
        clip->setMimeData(mime);
        return;
    }
    f.write(win1252::encode(result));
}
