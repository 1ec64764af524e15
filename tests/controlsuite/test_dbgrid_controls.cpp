// The controls a grid lays over its cells: how a control name is found (the
// form, a frame of the form, the dataset's owner), taking them in again after
// a change, and how much of a rich-text document a cell reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "GridFixture.h"
#include "controlsuite/uxdbedit.h"
#include "platform/ui/gui/CustomFrame.h"

namespace {

using gridtest::cellText;
using gridtest::settle;

// A form with a grid, a control of its own, a frame with a control, a
// component that is no control, and a data module owning the dataset.
struct Fixture : gridtest::GridFixture<> {
    QWidget dataModule; // never shown
    TuxDBEdit *edtNome = nullptr, *edtCidade = nullptr, *edtUF = nullptr;
    TCustomFrame *frame = nullptr;

    explicit Fixture(bool gridInFrame = false)
    {
        ds.AddFieldDef("NOME", ftString, 30);
        ds.AddFieldDef("CIDADE", ftString, 30);
        ds.AddFieldDef("UF", ftString, 2);
        ds.AddFieldDef("Txt", ftMemo);
        ds.CreateDataSet();
        for (int i = 1; i <= 3; ++i)
            ds.AppendRecord({QString("NOME %1").arg(i), QString("CIDADE %1").arg(i), "SP", QString()});
        ds.First();
        dataModule.setObjectName("DmDados");
        edtUF = new TuxDBEdit(&dataModule);
        edtUF->setObjectName("edtUF");
        ds.SetOwner(&dataModule);

        auto *layout = new QVBoxLayout(&window);
        frame = new TCustomFrame(&window);
        frame->setObjectName("FrameEndereco");
        auto *frameLayout = new QVBoxLayout(frame);
        edtCidade = new TuxDBEdit(frame);
        edtCidade->setObjectName("edtCidade");
        frameLayout->addWidget(edtCidade);
        grid = new TuxDBGrid(gridInFrame ? static_cast<QWidget *>(frame) : &window);
        (gridInFrame ? static_cast<QBoxLayout *>(frameLayout) : layout)->addWidget(grid);
        layout->addWidget(frame);
        edtNome = new TuxDBEdit(&window);
        edtNome->setObjectName("edtNome");
        layout->addWidget(edtNome);
        (new QTimer(&window))->setObjectName("tmrBusca");
        grid->SetDataSource(&source);
        showExposed(500, 300);
    }
};

} // namespace

TEST(DBGridControls, FindEditControlOnTheFormInFramesAndAtTheDataSetOwner)
{
    Fixture f;
    struct Case {
        const char *name;
        QWidget *found;
    } cases[] = {
        {"edtNome", f.edtNome},
        {"edtCidade", nullptr}, // a plain name does not reach inside a frame
        {"FrameEndereco.edtCidade", f.edtCidade},
        {"FrameEndereco.", nullptr},
        {"FrameEndereco.edtNome", nullptr},
        {"DmDados.edtUF", f.edtUF}, // not a frame of the form: the dataset's owner
        {"Qualquer.edtUF", f.edtUF},
        {"tmrBusca", nullptr}, // a component that is no control
        {"DmDados.edtNada", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.grid->FindEditControl(c.name), c.found) << c.name;
    f.ds.SetOwner(nullptr);
    EXPECT_EQ(f.grid->FindEditControl("DmDados.edtUF"), nullptr) << "a dataset without owner";
}

TEST(DBGridControls, AGridInAFrameSearchesItsFrameFirst)
{
    Fixture f(true);
    EXPECT_EQ(f.grid->FindEditControl("edtCidade"), f.edtCidade);
    EXPECT_EQ(f.grid->FindEditControl("edtNome"), nullptr);
    f.grid->SetEditControlOptions(f.grid->EditControlOptions() & ~(1u << ecoSearchOwnerForm));
    EXPECT_EQ(f.grid->FindEditControl("edtNome"), f.edtNome) << "without the option: the whole window";
}

TEST(DBGridControls, ResetCustomEditControlsTakesTheControlsIn)
{
    Fixture f;
    f.ds.SetControlType({"CIDADE;CustomEdit;FrameEndereco.edtCidade;F", "UF;CustomEdit;DmDados.edtUF;F"});
    f.grid->SetActiveFieldByName("NOME");
    EXPECT_FALSE(f.grid->ResetCustomEditControls()) << "the current column has no control";
    EXPECT_EQ(f.grid->ActiveControl(), nullptr);
    for (TuxDBEdit *e : {f.edtCidade, f.edtUF}) {
        EXPECT_EQ(e->parentWidget(), f.grid);
        EXPECT_TRUE(e->isHidden());
        EXPECT_EQ(e->DataSource(), &f.source);
    }
    EXPECT_EQ(f.edtCidade->DataField(), "CIDADE");
    EXPECT_EQ(f.edtUF->DataField(), "UF");
    f.grid->SetActiveFieldByName("CIDADE");
    EXPECT_TRUE(f.grid->ResetCustomEditControls());
    f.grid->SetEditControlOptions(f.grid->EditControlOptions() | (1u << ecoDisableCustomControls));
    EXPECT_FALSE(f.grid->ResetCustomEditControls());
    EXPECT_EQ(f.grid->ActiveControl(), nullptr);
}

TEST(DBGridControls, LoadAllRTFReadsTheWholeDocument)
{
    Fixture f;
    f.ds.SetControlType({"Txt;RichEdit;;F"});
    const QString filler(3000, QChar('a'));
    f.ds.First();
    f.ds.Edit();
    f.ds.FieldByName("Txt")->SetAsString("{\\rtf1\\ansi " + filler + " fim do texto\\par}");
    f.ds.Post();
    settle();
    const int col = 3;
    ASSERT_EQ(f.grid->Fields(col)->FieldName(), "Txt");
    f.grid->DataLink()->ReadBufferRecord(0, [&] {
        const QString preview = cellText(*f.grid, col);
        EXPECT_TRUE(preview.startsWith("aaaa"));
        EXPECT_FALSE(preview.contains("fim do texto")) << "only the document's beginning";
        EXPECT_LT(preview.size(), TuxDBGrid::kRtfPreviewBytes);
    });
    f.grid->SetLoadAllRTF(true);
    f.grid->DataLink()->ReadBufferRecord(0, [&] {
        EXPECT_TRUE(cellText(*f.grid, col).endsWith("fim do texto"));
    });
    // A text that is no RTF is shown whole either way.
    f.ds.Edit();
    f.ds.FieldByName("Txt")->SetAsString(filler + " fim");
    f.ds.Post();
    f.grid->SetLoadAllRTF(false);
    f.grid->DataLink()->ReadBufferRecord(0, [&] { EXPECT_TRUE(cellText(*f.grid, col).endsWith(" fim")); });
}

TEST(DBGridControls, ApplySelectedPushesTheLayoutIntoPlainFieldsOnly)
{
    Fixture f; // the fields' own layout, no Selected lines
    TuxDBGrid &g = *f.grid;
    ASSERT_EQ(g.FieldCount(), 4);
    g.SetMemoAttributes(g.MemoAttributes() | memoBit(mGridShow)); // applies Selected
    settle();
    EXPECT_EQ(g.FieldCount(), 4) << "no lines: every column stays";
    EXPECT_TRUE(f.ds.FieldByName("CIDADE")->Visible());

    // Lines: the fields take their widths, titles, order and visibility.
    g.SetSelected({"UF\t4\tEstado", "NOME\t20\tNome"});
    g.ApplySelected();
    settle();
    EXPECT_EQ(f.ds.FieldByName("UF")->DisplayLabel(), "Estado");
    EXPECT_FALSE(f.ds.FieldByName("CIDADE")->Visible());
    ASSERT_EQ(g.FieldCount(), 2);
    EXPECT_EQ(g.Fields(0)->FieldName(), "UF");

    // A grid that reads Selected itself leaves the fields alone.
    f.ds.FieldByName("UF")->SetDisplayLabel("UF");
    g.SetUseTFields(false);
    g.SetSelected({"UF\t4\tSigla", "CIDADE\t20\tCidade"});
    g.ApplySelected();
    settle();
    EXPECT_EQ(f.ds.FieldByName("UF")->DisplayLabel(), "UF");
    EXPECT_FALSE(f.ds.FieldByName("CIDADE")->Visible()) << "as the last push left it";
    EXPECT_EQ(g.ColumnTitle(0), "Sigla");

    // A dataset with a calculated field keeps its fields as they are; the columns follow Selected.
    TuxClientDataSet calc;
    calc.AddFieldDef("NOME", ftString, 30);
    calc.AddCalculatedField("SELECTED", ftBoolean);
    calc.CreateDataSet();
    calc.AppendRecord({"NOME 1"});
    f.source.SetDataSet(&calc);
    g.SetUseTFields(true);
    g.SetSelected({"NOME\t12\tPessoa"});
    g.ApplySelected();
    settle();
    EXPECT_EQ(calc.FieldByName("NOME")->DisplayLabel(), "NOME");
    EXPECT_TRUE(calc.FieldByName("SELECTED")->Visible());
    f.source.SetDataSet(&f.ds);
}
