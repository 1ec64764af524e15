// The grid export writers (plain text delimited and fixed, HTML, SYLK) against
// small golden files: values, quoting and escaping of special characters,
// accented text, refused columns, group headers and record numbers; and the
// export of a grid to a file and to the clipboard, which leaves the current
// record where it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include "GridFixture.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "platform/text/Win1252.h"

namespace {

// Feeds the grid export writers from small in-memory sources and compares their text, HTML and
// SYLK output with golden files and short fragments. A source works as a forward-only cursor: the
// writer reads the columns and the look, steps with NextRecord, and asks for the values and texts
// of the current record. A source used for a second export must therefore be rewound first. The
// later tests export a real grid over a dataset, to a file and to the clipboard, and check the
// selection, the colour events and the current record.
struct Row {
    QString cpf, nome;
    QVariant valor, nasc, ativo;
};

class FakeSource : public TuxExportSource {
public:
    FakeSource()
    {
        // Display width and pixel width both derive from one number: a width of 14 gives 14 * 7 +
        // 4 = 102 pixels. An empty group means the column stands under no group header.
        auto col = [](QString name, QString title, TFieldType t, Qt::Alignment a, int w, QString group = {}) {
            TuxExportColumn c;
            c.FieldName = name;
            c.Title = title;
            c.DataType = t;
            c.Alignment = a;
            c.FieldDisplayWidth = w;
            c.DisplayWidth = w;
            c.PixelWidth = w * 7 + 4;
            c.Group = group;
            return c;
        };
        // The refused column is the last one, which lets the delimiter check below see whether a
        // trailing delimiter is left behind.
        cols_ = {
            col("CPF_CNPJ", "CPF/CNPJ", ftString, Qt::AlignLeft, 14),
            col("NOME", "Nome~Completo", ftString, Qt::AlignLeft, 20),
            col("VALOR", "Valor", ftCurrency, Qt::AlignRight, 10, "Rendimentos"),
            col("data_nasc", "Nascimento", ftDate, Qt::AlignLeft, 10, "Rendimentos"),
            col("SELECTED", "Sel.", ftBoolean, Qt::AlignLeft, 5),
        };
        cols_[4].Exported = false; // refused by the grid's OnExportField
        look_.Font = QFont("Liberation Sans", 9);
        look_.TitleFont = QFont("Liberation Sans", 9);
        look_.TitleFont.setBold(true);
        look_.Color = QColor(0xD1, 0xDC, 0xE2);
        look_.TitleColor = QColor(0x63, 0x8F, 0xC0);
        look_.TitleFontColor = Qt::white;
        look_.FontColor = QColor(0x52, 0x52, 0x52);
        look_.AlternatingRowColor = QColor(0xDC, 0xE5, 0xEC);
        look_.TitleLines = 2;
        // The three records cover the hard values: characters special to each format, nulls, a
        // line break inside a name and a negative amount. Amounts are integers scaled by 10,000,
        // so 12345000 stands for 1234.5.
        rows_ = {
            {"00000000191", "Ação; \"Cônjuge\" <b>&", qint64(12345000), QDate(2014, 1, 1), true},
            {"12345678909", "", QVariant(), QVariant(), false},
            {"11222333000181", "Linha 1\r\nLinha 2", qint64(-50000), QDate(1980, 3, 15), QVariant()},
        };
    }
    const std::vector<TuxExportColumn> &Columns() const override { return cols_; }
    const TuxExportLook &Look() const override { return look_; }
    // Starts at -1, so the first call lands on record 0. Once this returns false the index is past
    // the end, and no cell may be read until reset.
    bool NextRecord() override { return ++at_ < int(rows_.size()); }
    QVariant CellValue(int c) override
    {
        const Row &r = rows_[size_t(at_)];
        switch (c) {
        case 0: return r.cpf;
        // An empty name is handed out as an invalid variant, so the writers meet it as a null and
        // not as an empty string.
        case 1: return r.nome.isEmpty() ? QVariant() : QVariant(r.nome);
        case 2: return r.valor;
        case 3: return r.nasc;
        default: return r.ativo;
        }
    }
    QString CellText(int c) override
    {
        const QVariant v = CellValue(c);
        // A null of whatever type gives empty text, and the conversions below never see one.
        if (!v.isValid())
            return QString();
        // Undoes the scaling and formats the Brazilian way: 12345000 becomes 1.234,50. CellValue
        // still returns the scaled integer, so a writer that uses the raw value has to scale it
        // itself.
        if (c == 2)
            return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toLongLong() / 10000.0, 'f', 2);
        if (c == 3)
            return v.toDate().toString("dd/MM/yyyy");
        return v.toString();
    }
    // Goes back to before the first record, not onto it, because each export begins by calling
    // NextRecord.
    void reset() { at_ = -1; }

private:
    std::vector<TuxExportColumn> cols_;
    TuxExportLook look_;
    std::vector<Row> rows_;
    int at_ = -1;
};

// Compares with the golden file; ZORV_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(const QString &text, const QString &name)
{
    const QString path = testsupport::fixture("grid_export/" + name);
    // The comparison is made on Windows-1252 bytes, so the golden files hold one byte for each
    // accented letter.
    const QByteArray bytes = win1252::encode(text);
    // Only the presence of the variable counts, not its value. In that mode nothing is compared,
    // so a run with it set proves nothing about the output.
    if (qEnvironmentVariableIsSet("ZORV_UPDATE_GOLDEN")) {
        testsupport::writeBytes(path, bytes);
        return;
    }
    EXPECT_EQ(bytes.toStdString(), testsupport::readBytes(path).toStdString()) << name.toStdString();
}

} // namespace

// Runs one source through three layouts. Clearing the delimiter is what switches from delimited to
// fixed-width text, while the other settings stay the same.
TEST(GridExport, PlainTextDelimitedAndFixed)
{
    FakeSource src;
    TuxExportSettings s; // the defaults: header, double quotes, comma
    s.Options |= esoBit(esoShowRecordNo);
    expectGolden(uxExportText(src, s), "delimited.txt");

    src.reset();
    s.Delimiter.clear();
    expectGolden(uxExportText(src, s), "fixed.txt");

    // Without quotes an empty value stays empty between two delimiters.
    src.reset();
    TuxExportSettings plain;
    plain.Options = esoBit(esoShowHeader);
    plain.Delimiter = ";";
    const QStringList lines = uxExportText(src, plain).split("\r\n");
    // Four columns are written, the last three of them null, which gives three delimiters after
    // the number.
    EXPECT_EQ(lines.at(2), "12345678909;;;") << "a refused last column leaves no delimiter";
    // With quotes on, an empty value is quoted only while the delimiter is empty, as in the fixed
    // layout. Once a comma is set the same value comes back as nothing.
    EXPECT_EQ(uxExportQuoteValue(s, ""), "\"\"");
    s.Delimiter = ",";
    EXPECT_EQ(uxExportQuoteValue(s, ""), "");
}

TEST(GridExport, HtmlTableWithGroupsAndAlternatingRows)
{
    FakeSource src;
    TuxExportSettings s;
    s.ExportType = uxgetHTML;
    s.FileName = "beneficiarios.html";
    s.TitleName = "Beneficiários";
    s.Options |= esoBit(esoShowRecordNo);
    const QString table = uxExportHTML(src, s);
    expectGolden(table, "grid.html");
    EXPECT_TRUE(table.contains(">Ação; &quot;Cônjuge&quot; &lt;b&gt;&amp;</TD>")) << "a value is text, not markup";

    // Only the selection, which is empty: the no-records row.
    struct Empty : FakeSource {
        // Only the cursor is replaced, so the columns and the look stay as in the base and just
        // the records are missing.
        bool NextRecord() override { return false; }
    } empty;
    s.Options = esoBit(esoShowHeader) | esoBit(esoSaveSelectedOnly) | esoBit(esoTransparentGrid);
    const QString html = uxExportHTML(empty, s);
    EXPECT_TRUE(html.contains("<TH colspan=5 scope=colgroup>No Records Selected</TH>"));
    EXPECT_TRUE(html.contains("CELLSPACING=\"0\" dir=\"LTR\">\r\n")) << "a transparent grid has no table colour";
}

// SYLK puts each cell on its own line with semicolons between the fields. A semicolon inside a
// value is therefore doubled and a line break becomes a space. The amount is written as a plain
// number, 12345000 / 10000 = 1234.5, whatever the locale.
TEST(GridExport, SylkSpreadsheet)
{
    FakeSource src;
    TuxExportSettings s;
    s.ExportType = uxgetSYLK;
    s.Options |= esoBit(esoShowRecordNo);
    const QString sylk = uxExportSYLK(src, s);
    expectGolden(sylk, "grid.slk");
    EXPECT_TRUE(sylk.contains("C;K41640\r\n")) << "1 January 2014 as a serial date";
    EXPECT_TRUE(sylk.contains("C;K1234.5\r\n"));
    EXPECT_TRUE(sylk.contains("C;K\"Ação;; \"Cônjuge\" <b>&\"\r\n")) << "semicolons doubled";
    EXPECT_TRUE(sylk.contains("C;K\"Linha 1 Linha 2\"\r\n"));
    // The closing E has no line break after it.
    EXPECT_TRUE(sylk.endsWith("\r\nE"));
}

// Columns edited by combo boxes and check boxes, and a grid whose colour
// events change the look of a title and of a cell.
class ControlsSource : public TuxExportSource {
public:
    ControlsSource()
    {
        TuxExportColumn tipo;
        tipo.FieldName = "TIPO";
        tipo.Title = "Tipo";
        tipo.DataType = ftInteger;
        tipo.ControlType = "CustomEdit";
        tipo.ControlParams = "cbTipo;F";
        tipo.Combo = true;
        // With a mapped list each item is the shown name, a tab and the stored value, so the
        // stored number 2 stands for the second name.
        tipo.ComboMapList = true;
        tipo.ComboItems = {"Pessoa Física\t1", "Pessoa Jurídica\t2", "Outros & <demais>\t3"};
        TuxExportColumn situacao;
        situacao.FieldName = "SITUACAO";
        situacao.Title = "Situação";
        situacao.ControlType = "CustomEdit";
        situacao.ControlParams = "cbSituacao;F";
        situacao.Combo = true;
        // Without a map the item text is both the name and the value.
        situacao.ComboItems = {"Ativo", "Inativo"};
        TuxExportColumn pf;
        pf.FieldName = "PF";
        pf.Title = "PF";
        pf.ControlType = "CheckBox";
        // The two texts are the checked and unchecked values; the records give "true" and "False",
        // so the case does not always agree with them.
        pf.ControlParams = "True;False";
        cols_ = {tipo, situacao, pf};
        look_.Font = QFont("Liberation Sans", 9);
        look_.TitleFont = QFont("Liberation Sans", 9);
    }
    const std::vector<TuxExportColumn> &Columns() const override { return cols_; }
    const TuxExportLook &Look() const override { return look_; }
    bool NextRecord() override { return ++at_ < 2; }
    QVariant CellValue(int c) override
    {
        if (c == 0)
            return at_ + 1;
        // The second record differs from the list item "Inativo" in case on purpose, to test the
        // matching.
        if (c == 1)
            return at_ == 0 ? "Ativo" : "inativo";
        return at_ == 0 ? "true" : "False";
    }
    // For the mapped column this gives the shown name while CellValue gives the number, so the
    // output reveals which of the two a writer used.
    QString CellText(int c) override
    {
        if (c == 0)
            return at_ == 0 ? "Pessoa Física" : "Pessoa Jurídica";
        return CellValue(c).toString();
    }
    void CalcTitleAttributes(int column, QFont &font, QColor &fontColor, QColor &background,
                             Qt::Alignment &alignment) override
    {
        // Returning early leaves the arguments untouched, and the title keeps the look it was
        // passed in with.
        if (cols_[size_t(column)].FieldName != "SITUACAO")
            return;
        font.setItalic(true);
        fontColor = Qt::red;
        background = QColor(0xFF, 0xFF, 0xC0);
        alignment = Qt::AlignHCenter;
    }
    void CalcCellColors(int column, QFont &font, QColor &fontColor, QColor &background) override
    {
        // The colours depend on the current record, so the call must come while the cursor stands
        // on it. Only the first column of the second record is changed.
        if (column != 0 || at_ != 1)
            return;
        font.setBold(true);
        fontColor = QColor(0x80, 0, 0);
        background = QColor(0xFF, 0xE0, 0xE0);
    }
    void reset() { at_ = -1; }

private:
    std::vector<TuxExportColumn> cols_;
    TuxExportLook look_;
    int at_ = -1;
};

// Exports the same source four times, as HTML and SYLK, first with controls and dynamic colours
// and then without. The second pair shows that each extra comes from its option, because the
// source itself has not changed.
TEST(GridExport, CombosCheckBoxesAndDynamicColours)
{
    ControlsSource src;
    TuxExportSettings s;
    s.ExportType = uxgetHTML;
    s.FileName = "controles.html";
    s.Options |= esoBit(esoAddControls) | esoBit(esoDynamicColors);
    const QString html = uxExportHTML(src, s);
    expectGolden(html, "controls.html");
    EXPECT_TRUE(html.contains("<Select Name=\"uxCombo2\">")) << "one list per record, named by its number";
    EXPECT_TRUE(html.contains("<Option Value=\"2\" selected>Pessoa Jurídica")) << "MapList: value and name";
    EXPECT_TRUE(html.contains("<Option Value=\"Inativo\" selected>Inativo")) << "the text matches in any case";
    EXPECT_TRUE(html.contains("<Option Value=\"3\">Outros &amp; &lt;demais&gt;"));

    src.reset();
    s.ExportType = uxgetSYLK;
    const QString sylk = uxExportSYLK(src, s);
    expectGolden(sylk, "controls.slk");
    EXPECT_TRUE(sylk.contains("C;K\"Pessoa Jurídica\"\r\n")) << "a mapped number is written as its name";

    // Without esoAddControls the combo writes its number, and dynamic colours stay off.
    src.reset();
    // This assignment replaces the whole option set, which drops both the controls and the dynamic
    // colours.
    s.Options = esoBit(esoShowHeader);
    const QString plain = uxExportSYLK(src, s);
    EXPECT_TRUE(plain.contains("C;K2\r\n"));
    EXPECT_FALSE(plain.contains(";SB")) << "no bold font without esoDynamicColors";
    src.reset();
    s.ExportType = uxgetHTML;
    const QString table = uxExportHTML(src, s);
    EXPECT_FALSE(table.contains("<Select"));
    // This is the title background the source sets for SITUACAO, so its absence shows that the
    // title colours depend on the option as well.
    EXPECT_FALSE(table.contains("ffffc0"));
}

TEST(GridExport, FontKeysOfTheSylkHead)
{
    struct Fonts : FakeSource {
        QFont f;
        const TuxExportLook &Look() const override
        {
            // Look returns a reference, so the changed copy has to outlive the call. It is filled
            // again on every call and so follows the font set for the current case.
            static TuxExportLook look;
            look = FakeSource::Look();
            look.TitleFont = f;
            return look;
        }
    } src;
    TuxExportSettings s;
    s.Options = esoBit(esoShowHeader);
    struct Case {
        bool bold, italic, underline, strike;
        // The key is an S followed by one letter per style: bold and italic give SBI, and
        // strikeout alone gives SS because its own letter is S too. The line break in the expected
        // text makes sure no further letter follows.
        const char *key;
    } cases[] = {
        {true, true, false, false, ";SBI\r\n"},
        {false, true, false, true, ";SIS\r\n"},
        {false, false, false, true, ";SS\r\n"},
    };
    for (const Case &c : cases) {
        // A new font for each case keeps styles from carrying over.
        src.f = QFont("Liberation Sans", 10);
        src.f.setBold(c.bold);
        src.f.setItalic(c.italic);
        src.f.setUnderline(c.underline);
        src.f.setStrikeOut(c.strike);
        src.reset();
        const QString sylk = uxExportSYLK(src, s);
        // The size is written in twentieths of a point, so 10 points become M200.
        EXPECT_TRUE(sylk.contains(QString("P;FLiberation Sans;M200") + c.key)) << c.key;
    }
}

// The dataset and its source are declared before the window, so the window and the grid it owns
// are destroyed first, while the data they use still exists.
TEST(GridExport, AGridToAFileAndTheClipboard)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef("CPF_CNPJ", ftString, 14);
    ds.AddFieldDef("NOME", ftString, 40);
    ds.CreateDataSet();
    for (int i = 1; i <= 30; ++i)
        ds.AppendRecord({QString::number(i), QString("Conceição %1").arg(i)});
    TDataSource source(&ds);
    QWidget window;
    auto *grid = new TuxDBGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->SetUseTFields(false);
    // Each entry is the field name, the width and the title, separated by tabs. These titles, not
    // the field names, appear in the exported header.
    grid->SetSelected({"CPF_CNPJ\t11\tCPF", "NOME\t20\tNome"});
    grid->SetDataSource(&source);
    window.resize(400, 200);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << "a window that never became ready";
    ds.First();
    // Moves off the first record, so that an export which failed to restore the position would be
    // noticed.
    ds.MoveBy(12);
    // Both positions are kept, because the right record could come back on a different row of the
    // grid.
    const int row = grid->Row();
    const int recNo = ds.RecNo();

    TuxExportOptions &ex = *grid->ExportOptions();
    ex.FileName = home.file("saida.txt");
    ex.ExportGrid();
    const QString text = win1252::decode(testsupport::readBytes(ex.FileName));
    EXPECT_TRUE(text.startsWith("\"CPF\",\"Nome\"\r\n\"1\",\"Conceição 1\"\r\n"));
    // One header line and 30 records.
    EXPECT_EQ(text.count("\r\n"), 31);
    EXPECT_EQ(ds.RecNo(), recNo) << "the same record is current afterwards";
    EXPECT_EQ(grid->Row(), row) << "and shown on the same row";

    // Only the selected records, sorted into dataset order.
    for (int n : {20, 5}) {
        // Record 20 is selected before record 5, so the expected order, 5 then 20, cannot come
        // from the order of selection.
        ds.SetRecNo(n);
        grid->SelectRecord();
    }
    // Replacing the options also removes the header and the quotes, which is why the clipboard
    // text below has neither.
    ex.Options = esoBit(esoSaveSelectedOnly) | esoBit(esoClipboard);
    ex.ExportGrid();
    EXPECT_EQ(QApplication::clipboard()->text(), "5,Conceição 5\r\n20,Conceição 20\r\n");

    // Only the type changes between these exports; the options and the two selected records carry
    // over.
    ex.ExportType = uxgetHTML;
    ex.ExportGrid();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasHtml());
    EXPECT_TRUE(mime->html().contains(">Conceição 20</TD>"));
    ex.ExportType = uxgetSYLK;
    ex.ExportGrid();
    mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasFormat("application/x-sylk"));
    EXPECT_TRUE(mime->data("application/x-sylk").startsWith("ID;PQZB 3000;N;E\r\n"));

    // A file that cannot be made fails before anything is read.
    ex.Options = esoBit(esoShowHeader);
    // The folders in this path do not exist. The clipboard option is gone by now, so the export
    // has to open the file and throws.
    ex.FileName = home.file("sem/pasta/saida.txt");
    EXPECT_THROW(ex.ExportGrid(), EInvalidGridOperation);
}

TEST(GridExport, AGridWithAComboColumnAndColourEvents)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef("NOME", ftString, 20);
    ds.AddFieldDef("TIPO", ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({"Ana", 1});
    ds.AppendRecord({"Bruno", 2});
    // The dataset names the control for the column, and the combo has to be found in the grid's
    // window under that name.
    ds.SetControlType({"TIPO;CustomEdit;cbTipo;F"});
    TDataSource source(&ds);
    QWidget window;
    TuxDBGrid *grid = gridtest::gridAboveTipoCombo(window);
    // The handler receives references and changes only the column it names; other titles keep the
    // values passed in.
    grid->OnCalcTitleAttributes = [](const QString &name, QFont &, QColor &, QColor &brush, Qt::Alignment &a) {
        if (name == "TIPO") {
            brush = QColor(0x12, 0x34, 0x56);
            a = Qt::AlignRight;
        }
    };
    // The background comes before the font colour here, the reverse of the title event above, so a
    // handler copied from one to the other would set the wrong colour.
    grid->OnCalcCellColors = [](TField *f, TGridDrawState, bool, QFont &, QColor &brush, QColor &) {
        if (f->FieldName() == "NOME" && f->AsString() == "Bruno")
            brush = QColor(0xAB, 0xCD, 0xEF);
    };
    grid->SetDataSource(&source);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << "a window that never became ready";

    TuxExportOptions &ex = *grid->ExportOptions();
    ex.ExportType = uxgetHTML;
    ex.Options = esoBit(esoShowHeader) | esoBit(esoAddControls) | esoBit(esoDynamicColors) | esoBit(esoClipboard);
    ex.ExportGrid();
    const QString html = QApplication::clipboard()->mimeData()->html();
    EXPECT_TRUE(html.contains("<Option Value=\"2\" selected>Pessoa Jurídica")) << html.toStdString();
    EXPECT_TRUE(html.contains("ALIGN=\"right\" SCOPE=\"col\" bgcolor=#123456"));
    EXPECT_TRUE(html.contains("BGCOLOR=#abcdef")) << "Bruno's row takes the event's colour";
    // One match shows that the colour reaches only the name cell of that record and not the number
    // beside it.
    EXPECT_EQ(html.count("BGCOLOR=#abcdef"), 1);
}

TEST(GridExport, BestColumnFitKeepsTheWidthOfShownTexts)
{
    // Rich text, and memos while the grid shows their text, keep their pixel
    // width; every other column gets a relative width.
    struct Source : ControlsSource {
        // These columns replace those of the base, whose two records are still used. The first is
        // a plain memo and the second a memo with a rich text control.
        Source()
        {
            TuxExportColumn obs;
            obs.FieldName = "OBS";
            obs.DataType = ftMemo;
            obs.PixelWidth = 123;
            TuxExportColumn txt;
            txt.FieldName = "Txt";
            txt.DataType = ftMemo;
            txt.ControlType = "RichEdit";
            txt.PixelWidth = 77;
            cols_ = {obs, txt};
        }
        const std::vector<TuxExportColumn> &Columns() const override { return cols_; }
        const TuxExportLook &Look() const override { return look; }
        QString CellText(int) override { return "x"; }
        std::vector<TuxExportColumn> cols_;
        TuxExportLook look;
    };
    TuxExportSettings s;
    s.ExportType = uxgetHTML;
    s.Options |= esoBit(esoBestColFit);
    for (bool gridShow : {false, true}) {
        // A new source for each pass starts before the first record again.
        Source src;
        src.look.MemoGridShow = gridShow;
        const QString html = uxExportHTML(src, s);
        // The plain memo keeps its 123 pixels only while the grid shows memo text; otherwise its
        // cells in both records get the relative width counted below.
        EXPECT_EQ(html.contains("WIDTH=\"123\" SCOPE=\"row\">"), gridShow);
        EXPECT_EQ(html.count("WIDTH=\"77\" SCOPE=\"row\">"), 2) << "two records";
        EXPECT_EQ(html.count("WIDTH=\"0*\" SCOPE=\"row\">"), gridShow ? 0 : 2);
    }
}

TEST(GridExport, LinksFooterAndXml)
{
    struct Links : TuxExportSource {
        Links()
        {
            TuxExportColumn site;
            site.FieldName = "SITE";
            site.Title = "Sítio";
            site.ControlType = "URL-Link";
            site.FooterValue = "Total:";
            TuxExportColumn valor;
            valor.FieldName = "VALOR";
            valor.Title = "Valor";
            valor.DataType = ftFloat;
            valor.Alignment = Qt::AlignRight;
            cols = {site, valor};
            // The footer needs both this flag and the export option; the second half of the test
            // switches off this one alone.
            look.ShowFooter = true;
        }
        const std::vector<TuxExportColumn> &Columns() const override { return cols; }
        const TuxExportLook &Look() const override { return look; }
        bool NextRecord() override { return ++at < int(values.size()); }
        // The raw value carries the whole link, with the shown text before the # and the address
        // after it. CellText returns only the part before, so an address in the output must come
        // from this value.
        QVariant CellValue(int c) override { return c == 0 ? QVariant(values[size_t(at)]) : QVariant(1.5); }
        QString CellText(int c) override
        {
            const QString v = values[size_t(at)];
            return c == 0 ? v.section('#', 0, 0) : QStringLiteral("1,50");
        }
        std::vector<TuxExportColumn> cols;
        TuxExportLook look;
        std::vector<QString> values{"ana@exemplo.com", "Zorv#http://exemplo.org/?a=1&b=2", "joao.silva@exemplo.com"};
        int at = -1;
    } src;
    TuxExportSettings s;
    s.ExportType = uxgetHTML;
    s.Options = esoBit(esoShowHeader) | esoBit(esoShowFooter) | esoBit(esoEmbedURL);
    const QString html = uxExportHTML(src, s);
    EXPECT_TRUE(html.contains("<A href=\"MailTo:ana@exemplo.com\">ana@exemplo.com</A>")) << html.toStdString();
    // The ampersand in the address is escaped inside the attribute, and the # with the text before
    // it is left out.
    EXPECT_TRUE(html.contains("<A href=\"http://exemplo.org/?a=1&amp;b=2\">Zorv</A>"));
    EXPECT_TRUE(html.contains("<A href=\"joao.silva@exemplo.com\">")) << "a dot before the at sign: no MailTo:";
    EXPECT_TRUE(html.contains("<TFOOT "));
    EXPECT_TRUE(html.contains(">Total:</TD>"));
    // The footer is written ahead of the body, so its text is needed before the records are read.
    EXPECT_LT(html.indexOf("</TFOOT>"), html.indexOf("<TBODY>"));

    // Without the grid's footer there is none to write; links stay text without the option.
    src.at = -1;
    // The option stays set below, so the missing footer is due to the look and not to the
    // settings.
    src.look.ShowFooter = false;
    s.Options = esoBit(esoShowHeader) | esoBit(esoShowFooter);
    const QString plain = uxExportHTML(src, s);
    EXPECT_FALSE(plain.contains("<TFOOT"));
    EXPECT_FALSE(plain.contains("<A href"));

    src.at = -1;
    s.ExportType = uxgetXML;
    // The run picks the writer from the export type. An empty result is the expected outcome for
    // this type, not a failure, and no exception is thrown.
    EXPECT_EQ(uxExportRun(src, s), QString()) << "XML writes nothing";
}
