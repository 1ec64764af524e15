#pragma once
// Export of a grid to plain text (delimited or fixed width), an HTML table or
// a SYLK spreadsheet. The writers are pure functions over TuxExportSource:
// the grid's columns, its look (fonts and colours) and its records as it
// shows them. TuxExportOptions runs an export of a data-aware grid into a
// file (Windows-1252, CR LF) or onto the clipboard (text/plain, text/html,
// and the SYLK text under application/x-sylk).
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/dataset/Field.h"

enum TuxGridExportType { uxgetTxt, uxgetHTML, uxgetSYLK, uxgetXML };

enum TuxExportSaveOption : unsigned {
    esoShowHeader,
    esoShowFooter,
    esoDynamicColors,
    esoShowTitle,
    esoDblQuoteFields,
    esoSaveSelectedOnly,
    esoAddControls,
    esoBestColFit,
    esoShowRecordNo,
    esoEmbedURL,
    esoShowAlternating,
    esoTransparentGrid,
    esoClipboard,
};
using TuxExportSaveOptions = unsigned;
constexpr TuxExportSaveOptions esoBit(TuxExportSaveOption o) { return 1u << unsigned(o); }

struct TuxExportSettings {
    QString Delimiter = QStringLiteral(",");
    TuxGridExportType ExportType = uxgetTxt;
    QString FileName;
    int HTMLBorderWidth = 1;
    TuxExportSaveOptions Options = esoBit(esoShowHeader) | esoBit(esoShowTitle) | esoBit(esoDblQuoteFields) |
                                   esoBit(esoShowAlternating);
    int OutputWidthinTwips = 0;
    QString TitleName;
    bool Has(TuxExportSaveOption o) const { return (Options & esoBit(o)) != 0; }
};

// One data-link field of the grid, exported or not.
struct TuxExportColumn {
    QString FieldName;
    QString Title;  // "~" breaks lines
    QString Group;  // group header name, empty when none
    TFieldType DataType = ftString;
    Qt::Alignment Alignment = Qt::AlignLeft;
    int FieldDisplayWidth = 10; // the field's width in characters
    int DisplayWidth = 10;      // the grid column's width in characters
    int PixelWidth = 64;
    QString FooterValue;
    QString ControlType;   // "CheckBox", "URL-Link", ...
    QString ControlParams; // ";"-separated parameters
    // A column edited by a combo box of the form: its items ("display TAB
    // stored value" with MapList), written as a list with esoAddControls.
    bool Combo = false;
    bool ComboMapList = false;
    QStringList ComboItems;
    bool Exported = true;
};

struct TuxExportLook {
    QFont Font;
    QFont TitleFont;
    QColor FontColor = Qt::black;
    QColor TitleFontColor = Qt::black;
    QColor Color = Qt::white;
    QColor TitleColor = QColor(0xF0, 0xF0, 0xF0);
    QColor FooterColor = QColor(0xF0, 0xF0, 0xF0);
    QColor FooterCellColor = QColor(0xF0, 0xF0, 0xF0);
    QColor AlternatingRowColor; // invalid = none
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    int TitleLines = 1;
    bool ShowFooter = false;
    bool RightToLeft = false;
    int PixelsPerInch = 96;
    bool MemoGridShow = false; // memo cells show their text (not "(Memo)")
};

class TuxExportSource {
public:
    virtual ~TuxExportSource() = default;
    virtual const std::vector<TuxExportColumn> &Columns() const = 0;
    virtual const TuxExportLook &Look() const = 0;
    // Moves to the next record to export (the first one on the first call);
    // false when there is none left.
    virtual bool NextRecord() = 0;
    virtual QString CellText(int column) = 0; // as the grid shows it
    virtual QVariant CellValue(int column) = 0; // an invalid variant for null
    // The SYLK number format of a column (default by its type); a source may change it.
    virtual void SYLKFormat(int column, QString &format) { Q_UNUSED(column); Q_UNUSED(format); }
    // With esoDynamicColors: the grid's colour events.
    virtual void CalcTitleAttributes(int column, QFont &font, QColor &fontColor, QColor &background,
                                     Qt::Alignment &alignment)
    {
        Q_UNUSED(column); Q_UNUSED(font); Q_UNUSED(fontColor); Q_UNUSED(background); Q_UNUSED(alignment);
    }
    virtual void CalcCellColors(int column, QFont &font, QColor &fontColor, QColor &background)
    {
        Q_UNUSED(column); Q_UNUSED(font); Q_UNUSED(fontColor); Q_UNUSED(background);
    }
};

QString uxExportQuoteValue(const TuxExportSettings &settings, const QString &text);
QString uxExportText(TuxExportSource &source, const TuxExportSettings &settings);
QString uxExportHTML(TuxExportSource &source, const TuxExportSettings &settings);
QString uxExportSYLK(TuxExportSource &source, const TuxExportSettings &settings);
// The writer of the settings' type (XML writes nothing).
QString uxExportRun(TuxExportSource &source, const TuxExportSettings &settings);

class TuxDBGrid;

// The grid's ExportOptions: the settings and the run over the grid.
class TuxExportOptions : public TuxExportSettings {
public:
    explicit TuxExportOptions(TuxDBGrid *grid) : grid_(grid) {}
    // The file name, the program's base name with ".txt" while none was set.
    QString EffectiveFileName() const;
    // Writes the grid's records to the file or the clipboard. The current
    // record and its grid row are the same afterwards, also on an error.
    void ExportGrid();

private:
    TuxDBGrid *grid_;
};
