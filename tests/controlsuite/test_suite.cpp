/*
 * Checks the suite's free functions and its client dataset by calling them with small inputs and
 * comparing the answers. Several tests start from makeDependents, which returns an open dataset of
 * four records standing on the first, and current tells by one digit which record a search ended
 * on. FakePanel and FakeEdit publish a few properties by name, so the property helpers can be
 * asked about values that exist and values that do not. The instance returned by uxDefaultIntl
 * outlives each test, so the test that changes it puts the defaults back before it ends.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "TestSupport.h"
#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxlocate.h"
#include "controlsuite/Uxtypes.h"
#include "controlsuite/uxClientDataSet.h"

namespace {

// A control publishing what the suite's edits publish, child of a panel that
// may switch themes off.
class FakePanel : public QObject, public TPublishedObject {
public:
    // The published getter reads this member at each request, so flipping it directly changes the
    // next answer of uxThemesEnabledFor.
    bool disableThemes = false;
    // The table is built once, at the first call, and chained to the parent class's table.
    // Published hands it out through the virtual call, which is how a lookup by name on the base
    // class reaches this class's entries.
    static const TPropertyTable &ClassTable()
    {
        static const TPropertyTable t = [] {
            TPropertyTable p(QStringLiteral("TFakePanel"), &TPublishedObject::ClassTable());
            p.Add<FakePanel, bool>(QStringLiteral("DisableThemes"), [](const FakePanel &c) { return c.disableThemes; });
            return p;
        }();
        return t;
    }
    const TPropertyTable &Published() const override { return ClassTable(); }
};

// A stand-alone control with two unrelated bases: the QObject side gives it a parent, the
// TPublishedObject side gives it properties that can be read and written by name. The inherited
// constructors let a test place it inside a panel.
class FakeEdit : public QObject, public TPublishedObject {
public:
    using QObject::QObject;
    // Not owned: the data source has to outlive the edit's use of it.
    TDataSource *source = nullptr;
    QString field;
    // Starts non-zero so that uxHasBorderStyle first answers true and the change to false can be
    // seen.
    int borderStyle = 1;
    static const TPropertyTable &ClassTable()
    {
        static const TPropertyTable t = [] {
            // The published class name differs from the C++ name, so code that asks the table for
            // the name gets this one.
            TPropertyTable p(QStringLiteral("TuxDBEdit"), &TPublishedObject::ClassTable());
            p.Add<FakeEdit, TDataSource *>(QStringLiteral("DataSource"), [](const FakeEdit &c) { return c.source; },
                                           [](FakeEdit &c, TDataSource *const &s) { c.source = s; });
            p.Add<FakeEdit, QString>(QStringLiteral("DataField"), [](const FakeEdit &c) { return c.field; },
                                     [](FakeEdit &c, const QString &f) { c.field = f; });
            p.Add<FakeEdit, int>(QStringLiteral("BorderStyle"), [](const FakeEdit &c) { return c.borderStyle; },
                                 [](FakeEdit &c, const int &v) { c.borderStyle = v; });
            return p;
        }();
        return t;
    }
    const TPropertyTable &Published() const override { return ClassTable(); }
};

// Gives the tests a dataset whose rows differ in what the searches look at: letter case, a shared
// first word, a negative amount and null numbers. The caller owns the result, and anything linked
// to it must be released first.
std::unique_ptr<TuxClientDataSet> makeDependents()
{
    auto ds = std::make_unique<TuxClientDataSet>();
    ds->AddFieldDef(QStringLiteral("cpf"), ftString, 11);
    ds->AddFieldDef(QStringLiteral("nome"), ftString, 60);
    ds->AddFieldDef(QStringLiteral("data_nasc"), ftString, 10);
    ds->AddFieldDef(QStringLiteral("valor"), ftBCD, 2);
    ds->AddFieldDef(QStringLiteral("peso"), ftFloat);
    ds->CreateDataSet();
    // Amounts for valor are given in ten-thousandths: 50000 is 5.00, 12500 is 1.25 and -10000 is
    // -1.00. The third record leaves both numbers null, so searches on them also pass over a field
    // without a value.
    ds->AppendRecord({QStringLiteral("11111111111"), QStringLiteral("Ana Maria"), QString(), qlonglong(50000), 5.0});
    ds->AppendRecord({QStringLiteral("22222222222"), QStringLiteral("BRUNO ALVES"), QString(), qlonglong(12500), 72.5});
    ds->AppendRecord({QStringLiteral("33333333333"), QStringLiteral("Carla Souza"), QString(), QVariant(), QVariant()});
    ds->AppendRecord({QStringLiteral("44444444444"), QStringLiteral("Ana Paula"), QString(), qlonglong(-10000), 1.25});
    // Searches that compare texts see the formatted amount, so 12500 is found by the leading "1"
    // of "1,25".
    ds->FieldByName(QStringLiteral("valor"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // Callers rely on starting at record 1, whatever row the appends left current.
    ds->First();
    return ds;
}

// Each cpf repeats a single digit, 1 to 4 in the order of appending, so the first character is
// enough to identify the record.
QString current(TDataSet &ds) { return ds.FieldByName(QStringLiteral("cpf"))->AsString().left(1); }

} // namespace

TEST(SuiteLists, ControlTypesAndPictureMasks)
{
    TuxClientDataSet ds;
    // An entry reads field, control type, then parameters, split by semicolons. Everything after
    // the second semicolon comes back unsplit, so "Cd;RichEdit;;F" yields ";F". An entry with no
    // second semicolon, "Memo;RichEdit", comes back whole as its own parameters.
    ds.SetControlType({QStringLiteral("SELECTED;CheckBox;True;False"), QStringLiteral("cpf;CustomEdit;edtCPFDependente;F"),
                       QStringLiteral("cpf;CustomEdit;edtOutro;T"), QStringLiteral("Memo;RichEdit"), QStringLiteral("Cd;RichEdit;;F")});
    struct Case {
        const char *field;
        const char *word;
        const char *params;
    } cases[] = {
        {"SELECTED", "CheckBox", "True;False"},
        {"cpf", "CustomEdit", "edtOutro;T"}, // the last entry wins
        {"CPF", "", ""},                     // names compare exactly
        {"Memo", "RichEdit", "Memo;RichEdit"},
        {"Cd", "RichEdit", ";F"},
        {"nada", "", ""},
    };
    for (const Case &c : cases) {
        // Fresh strings for each case keep the answer for one field from passing as the answer for
        // the next, which matters where empty results are expected.
        QString word, params;
        uxControlTypeOfField(&ds, QString::fromLatin1(c.field), word, params);
        EXPECT_EQ(word, QString::fromLatin1(c.word)) << c.field;
        EXPECT_EQ(params, QString::fromLatin1(c.params)) << c.field;
    }
    EXPECT_TRUE(uxIsEditControlType(QStringLiteral("lookupcombo")));
    EXPECT_FALSE(uxIsEditControlType(QStringLiteral("CheckBox")));

    // Picture masks: set, read back, keep the parts not asked for, delete.
    uxSetPictureMaskOfField(&ds, QStringLiteral("data_nasc"), QStringLiteral("#[#]/#[#]/##[##]"), true, true, true, true, true);
    // One entry holds the field name, the mask and two T or F flags, separated by tabs.
    EXPECT_EQ(ds.PictureMasks()->value(0), QStringLiteral("data_nasc\t#[#]/#[#]/##[##]\tT\tT"));
    // An empty mask is passed here, but this call does not ask for the mask to be written, so the
    // stored one survives and the first flag turns to F. The entry is found although the name
    // differs in case, and it takes over the new spelling.
    uxSetPictureMaskOfField(&ds, QStringLiteral("DATA_NASC"), QString(), false, true, false, true, false);
    EXPECT_EQ(ds.PictureMasks()->value(0), QStringLiteral("DATA_NASC\t#[#]/#[#]/##[##]\tF\tT"));
    QString mask;
    // Both flags start opposite to the expected answers, so a read that left them untouched would
    // fail the checks below.
    bool autoFill = true, fourth = false;
    uxPictureMaskOfField(&ds, QStringLiteral("Data_Nasc"), true, mask, autoFill, fourth);
    EXPECT_EQ(mask, QStringLiteral("#[#]/#[#]/##[##]"));
    EXPECT_FALSE(autoFill);
    EXPECT_TRUE(fourth);
    // For a field with no entry the mask is emptied and autoFill, left false by the read before,
    // returns to true.
    uxPictureMaskOfField(&ds, QStringLiteral("outro"), true, mask, autoFill, fourth);
    EXPECT_TRUE(mask.isEmpty() && autoFill && fourth);
    uxSetPictureMaskOfField(&ds, QStringLiteral("outro"), QString(), true, true, true, true, true); // nothing to delete
    EXPECT_EQ(ds.PictureMasks()->size(), 1);
    // Now the empty mask is asked to be written, and that deletes the entire entry rather than
    // storing a blank mask.
    uxSetPictureMaskOfField(&ds, QStringLiteral("data_nasc"), QString(), true, true, true, true, true);
    EXPECT_TRUE(ds.PictureMasks()->isEmpty());
}

TEST(SuiteLists, SelectedLookupAndMissingFields)
{
    auto ds = makeDependents();
    QStringList selected;
    uxSelectedFromFields(ds.get(), selected);
    // Before anything is applied, the label is the field name and the width is the declared size
    // of 60.
    EXPECT_EQ(selected.value(1), QStringLiteral("nome\t60\tnome"));
    // The order of this list becomes the field order, so nome moves ahead of cpf. The fourth part
    // of the cpf entry is ignored, and sumiu, which the dataset lacks, is passed over without an
    // error.
    const QStringList chosen{QStringLiteral("nome\t30\tNome"), QStringLiteral("cpf\t14\tCPF\textra"), QStringLiteral("sumiu\t5\tX")};
    uxApplySelectedToFields(ds.get(), &chosen);
    EXPECT_EQ(ds->Fields(0)->FieldName(), QStringLiteral("nome"));
    EXPECT_EQ(ds->Fields(1)->FieldName(), QStringLiteral("cpf"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("nome"))->DisplayWidth(), 30);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("cpf"))->DisplayLabel(), QStringLiteral("CPF"));
    // A field the list leaves out is hidden, not removed, so it can still be reached by name.
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("valor"))->Visible());
    uxSelectedFromFields(ds.get(), selected);
    // Reading back gives the visible fields only, which is why the hidden valor does not appear
    // and two entries remain.
    EXPECT_EQ(selected, (QStringList{QStringLiteral("nome\t30\tNome"), QStringLiteral("cpf\t14\tCPF")}));
    // The width "x" is no number, so the conversion throws halfway through applying the list.
    const QStringList bad{QStringLiteral("nome\tx\tNome")};
    EXPECT_THROW(uxApplySelectedToFields(ds.get(), &bad), EConvertError);
    // The dataset's controls must be switched on again even when the call ends in an exception, or
    // linked controls would stay frozen.
    EXPECT_FALSE(ds->ControlsDisabled());
    int index = -1;
    EXPECT_TRUE(uxFindSelectedEntry(&selected, QStringLiteral("CPF"), index));
    EXPECT_EQ(index, 1);
    // A missing list counts as an empty one: the answer is false.
    EXPECT_FALSE(uxFindSelectedEntry(nullptr, QStringLiteral("cpf"), index));

    QStringList lookupFields{QStringLiteral("nome;BASE;PESSOAS;NM;IX1"), QStringLiteral("sumiu;BASE;T;R;I"),
                             QStringLiteral("cpf;BASE;T2;DESCR;IX2")};
    QStringList lookupLinks{QStringLiteral("nome;NM"), QStringLiteral("sumiu;X"), QStringLiteral("cpf;CPF")};
    QStringList controls{QStringLiteral("sumiu;CheckBox;T;F"), QStringLiteral("nome;CustomEdit;e;F")};
    // The lookup lists stay in step: the sumiu entry is the second in both and goes from both,
    // leaving two pairs. The control types are in another order, so there the same name has to be
    // found in first place.
    uxRemoveMissingFieldEntries(ds.get(), &lookupFields, &lookupLinks, &controls);
    EXPECT_EQ(lookupFields.size(), 2);
    EXPECT_EQ(lookupLinks, (QStringList{QStringLiteral("nome;NM"), QStringLiteral("cpf;CPF")}));
    EXPECT_EQ(controls, QStringList{QStringLiteral("nome;CustomEdit;e;F")});
    // Each list may be absent; the call must accept three nulls.
    uxRemoveMissingFieldEntries(ds.get(), nullptr, nullptr, nullptr);
    // Property access by name: the client dataset publishes no lookup lists.
    EXPECT_EQ(uxLookupFieldsOf(ds.get()), nullptr);
    EXPECT_EQ(uxLookupLinkOfField(ds.get(), QStringLiteral("nome")), QString());
}

TEST(SuiteProperties, AbsentPropertiesReadAsDefaults)
{
    auto ds = makeDependents();
    // Declared after the dataset and so destroyed before it, which keeps the source from pointing
    // at a dataset that is gone.
    TuxDataSource source(ds.get());
    FakePanel panel;
    // The edit must be declared after its parent. It is then destroyed first and leaves the
    // panel's list of children; the other way round the panel would delete an object that lives on
    // the stack.
    FakeEdit edit(&panel);
    EXPECT_EQ(uxDataSourceOf(&edit), nullptr);
    EXPECT_TRUE(uxSetDataSourceOf(&edit, &source));
    EXPECT_TRUE(uxSetDataFieldOf(&edit, QStringLiteral("nome")));
    EXPECT_EQ(uxDataSourceOf(&edit), &source);
    EXPECT_EQ(uxDataFieldOf(&edit), QStringLiteral("nome"));
    EXPECT_TRUE(uxHasBorderStyle(&edit));
    EXPECT_TRUE(uxSetBorderStyle(&edit, false));
    EXPECT_FALSE(uxHasBorderStyle(&edit));

    // Nothing of this is published by the panel or the dataset: defaults, no errors.
    EXPECT_FALSE(uxSetDataSourceOf(&panel, &source));
    EXPECT_EQ(uxDataFieldOf(&panel), QString());
    EXPECT_EQ(uxMasterSourceOf(ds.get()), nullptr);
    EXPECT_EQ(uxDatabaseNameOf(ds.get()), QString());
    EXPECT_FALSE(uxWantReturnsOf(&edit));
    EXPECT_FALSE(uxEditCalculatedOf(ds.get()));
    EXPECT_EQ(uxOrdPropOf(&panel, QStringLiteral("Qualquer")), 0);
    EXPECT_EQ(uxFilterOptionsOf(ds.get()), 0u);
    // This default is true, unlike the other switches read here: a control that does not publish
    // the property still takes its mask from the dataset.
    EXPECT_TRUE(uxPictureMaskFromDataSetOf(&edit));
    EXPECT_EQ(uxControlTypeOf(nullptr), nullptr);
    EXPECT_FALSE(uxOnInvalidValueOf(&panel));
    // The name is found without regard to case, and a boolean read as an ordinal gives 1 for true.
    // Mask checking is therefore on in a new client dataset.
    EXPECT_EQ(uxOrdPropOf(ds.get(), QStringLiteral("validatewithmask")), 1);
    ds->OnInvalidValue = [](TDataSet &, TField &) {};
    // An event handler is read by name like any other property: empty for the panel, which has
    // none, and callable here once it has been assigned.
    EXPECT_TRUE(bool(uxOnInvalidValueOf(ds.get())));

    EXPECT_EQ(uxControlInfoSource(&edit, nullptr), ds.get()); // the edit's dataset publishes masks
    EXPECT_EQ(uxControlInfoSource(&edit, &panel), &edit);

    EXPECT_TRUE(uxThemesEnabledFor(&edit));
    panel.disableThemes = true;
    EXPECT_FALSE(uxThemesEnabledFor(&edit)); // the parent decides for a control without the switch
    // Published class names compare without regard to case and match at each level of the
    // ancestry, so both the direct parent and the older TDataSet are found.
    EXPECT_TRUE(uxInheritsFromClassName(ds.get(), QStringLiteral("tclientdataset")));
    EXPECT_TRUE(uxInheritsFromClassName(ds.get(), QStringLiteral("TDataSet")));
    EXPECT_FALSE(uxInheritsFromClassName(ds.get(), QStringLiteral("TCustomADODataSet")));
    EXPECT_TRUE(uxInheritsFromClassName(static_cast<QObject *>(&edit), QStringLiteral("QObject")));
    EXPECT_TRUE(uxInheritsFromClassName(static_cast<TPublishedObject *>(&edit), QStringLiteral("QObject"))); // either registry
    EXPECT_TRUE(uxDataSetHasField(ds.get(), QStringLiteral("NOME")));
    EXPECT_FALSE(uxParentIsGrid(&edit));
    EXPECT_EQ(uxClamp(-3, 0, 10), 0);
    EXPECT_EQ(uxClamp(30, 0, 10), 10);
    // 77 * 120 / 96 is 96.25, and the result is the whole number 96.
    EXPECT_EQ(uxScaleFrom96Dpi(77, 120), 96);
    EXPECT_TRUE(uxIsEditingKey(0x41));
    EXPECT_FALSE(uxIsEditingKey(0x25)); // left arrow
    // An object that is not a dataset answers false instead of failing.
    EXPECT_FALSE(uxDataSetHasField(&panel, QStringLiteral("nome")));
}

TEST(SuiteClientDataSet, MaskCheckBeforePost)
{
    testsupport::TempProgramDir dir;
    auto ds = makeDependents();
    ds->PictureMasks()->append(QStringLiteral("data_nasc\t#[#]/#[#]/##[##]\tT\tT"));
    TField *data = ds->FieldByName(QStringLiteral("data_nasc"));
    int focusRequests = 0;
    QStringList invalid;
    TuxDataSource source(ds.get());
    TFieldDataLink link;
    // The chain runs from the dataset through the source to this link. When a post is refused over
    // data_nasc, the link bound to that field is the one asked to take the focus.
    link.SetDataSource(&source);
    link.SetFieldName(QStringLiteral("data_nasc"));
    link.OnFocusRequest = [&] { ++focusRequests; };
    ds->OnInvalidValue = [&](TDataSet &, TField &f) { invalid << f.FieldName(); };

    struct Case {
        QString text;
        bool posts;
    } cases[] = {{QString(), true}, {QStringLiteral("3113"), false}, {QStringLiteral("1/2/2014"), true}, {QStringLiteral("1/2"), false}};
    for (const Case &c : cases) {
        // Each case begins from browse state; the branches below make sure it is back there, by a
        // post or by a cancel.
        ds->Edit();
        data->SetAsString(c.text);
        if (c.posts) {
            EXPECT_NO_THROW(ds->Post()) << c.text.toStdString();
            EXPECT_EQ(ds->State(), dsBrowse);
        } else {
            try {
                ds->Post();
                ADD_FAILURE() << c.text.toStdString();
            } catch (const EDatabaseError &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Invalid characters. Field : data_nasc"));
            }
            // A refused post leaves the record in edit state with the bad text in it, so the user
            // could correct it. The cancel then drops that text before the next case.
            EXPECT_EQ(ds->State(), dsEdit);
            ds->Cancel();
        }
    }
    // Two of the four texts are refused, and each refusal asks for the focus once and raises the
    // event once.
    EXPECT_EQ(focusRequests, 2);
    EXPECT_EQ(invalid, (QStringList{QStringLiteral("data_nasc"), QStringLiteral("data_nasc")}));

    // A read-only masked field never blocks a post; nor does a dataset not checking.
    ds->Edit();
    data->SetAsString(QStringLiteral("xx"));
    // The text goes in while the field can still be written; only the post happens in the
    // read-only state.
    data->SetReadOnly(true);
    EXPECT_NO_THROW(ds->Post());
    data->SetReadOnly(false);
    // With checking off, "yy" is stored although the mask would refuse it.
    ds->SetValidateWithMask(false);
    ds->Edit();
    data->SetAsString(QStringLiteral("yy"));
    EXPECT_NO_THROW(ds->Post());

    EXPECT_TRUE(ds->IsSequenced());
    ds->SetOnFilter([](TDataSet &d, bool &accept) { accept = d.FieldByName(QStringLiteral("nome"))->AsString().startsWith(u'A'); });
    ds->SetFiltered(true);
    EXPECT_FALSE(ds->IsSequenced());
    // The filter keeps Ana Maria and Ana Paula. The test is for a capital A, so the other two
    // names drop out.
    EXPECT_EQ(ds->RecordCount(), 2);
}

TEST(SuiteTyping, PictureKeyPressOnTheDateMask)
{
    QLineEdit edit;
    const QString mask = QStringLiteral("#[#]/#[#]/##[##]");
    // Each row is a key and the text expected after it. The second digit of the day leaves only
    // the slash possible, so it is filled in: "3" then "1" gives "31/". A first month digit gives
    // "31/1" without a slash, since another digit may follow. Once "31/12/2014" is complete,
    // further keys change nothing.
    const struct {
        char key;
        const char *shown;
    } keys[] = {{'3', "3"}, {'1', "31/"}, {'1', "31/1"}, {'2', "31/12/"}, {'2', "31/12/2"}, {'0', "31/12/20"},
                {'1', "31/12/201"}, {'4', "31/12/2014"}, {'5', "31/12/2014"}, {'x', "31/12/2014"}};
    for (const auto &k : keys) {
        QChar key = QLatin1Char(k.key);
        EXPECT_TRUE(uxPictureKeyPress(&edit, mask, true, key)) << k.shown;
        // True with the key set to zero means the key has been dealt with, so the edit must not
        // insert it again. This holds for refused keys as well as accepted ones.
        EXPECT_EQ(key, QChar(0));
        EXPECT_EQ(edit.text(), QString::fromLatin1(k.shown));
        // The cursor has to end up behind any filled-in character, because the next key is only
        // handled when typed at the end.
        EXPECT_EQ(edit.cursorPosition(), edit.text().size()) << k.shown;
    }
    QChar control = QChar(8);
    // Backspace is a control character and is left to the edit's own handling.
    EXPECT_FALSE(uxPictureKeyPress(&edit, mask, true, control));
    edit.setText(QStringLiteral("31/12"));
    edit.setCursorPosition(1);
    QChar middle = u'5';
    EXPECT_FALSE(uxPictureKeyPress(&edit, mask, true, middle)); // typing inside the text
    edit.selectAll();
    QChar over = u'7';
    // With the whole text selected, the mask is tried on the new character alone, and "7" replaces
    // "31/12".
    EXPECT_TRUE(uxPictureKeyPress(&edit, mask, true, over));
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    QChar bad = u'a';
    EXPECT_TRUE(uxPictureKeyPress(&edit, QStringLiteral("#["), true, bad)); // malformed mask accepts nothing
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
}

TEST(SuiteFields, ValidTextForFieldType)
{
    auto ds = makeDependents();
    // The decimal sign is a comma and a thousands point is refused, so "1,5" suits a BCD field and
    // "1.000,5" does not. Dates must exist in the calendar, which rules out 31/2/14. A date and
    // time value may leave out the time, and an empty text passes for an integer type.
    struct Case {
        TFieldType type;
        const char *text;
        bool ok;
    } cases[] = {
        {ftInteger, "-12", true}, {ftInteger, "1,5", false}, {ftBCD, "1,5", true},      {ftBCD, "1.000,5", false},
        {ftDate, "1/2/14", true}, {ftDate, "31/2/14", false}, {ftTime, "10:30", true}, {ftDateTime, "1/2/14", true},
        {ftDateTime, "1/2/14 10:30", true}, {ftString, "qualquer", true}, {ftInteger, "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(uxIsValidTextForFieldType(c.type, QString::fromLatin1(c.text)), c.ok) << c.text;
    // Asked through a field the answer for an empty text depends on the field: the amount refuses
    // it while the name accepts it. A null field is refused outright.
    EXPECT_FALSE(uxIsValidFieldText(ds->FieldByName(QStringLiteral("valor")), QString()));
    EXPECT_TRUE(uxIsValidFieldText(ds->FieldByName(QStringLiteral("nome")), QString()));
    EXPECT_FALSE(uxIsValidFieldText(nullptr, QStringLiteral("1")));
    // An empty text matches before the mask is looked at, even a malformed one. A text that is not
    // empty needs a usable mask, so both the broken and the empty mask refuse "1".
    EXPECT_TRUE(uxTextMatchesMask(QStringLiteral("#["), QString()));
    EXPECT_FALSE(uxTextMatchesMask(QStringLiteral("#["), QStringLiteral("1")));
    EXPECT_FALSE(uxTextMatchesMask(QString(), QStringLiteral("1")));
}

TEST(SuiteIntl, DefaultsAndTheGlobalInstance)
{
    TuxIntl *global = uxDefaultIntl();
    // Stops the test here on null, since each check below goes through the pointer.
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->DefaultEpochYear(), 1950);
    EXPECT_EQ(global->IniFileName(), QString());
    EXPECT_EQ(global->UserMessages()->PictureValidateError(), QStringLiteral("Invalid characters. Field : "));
    EXPECT_EQ(global->UserMessages()->MemoChangesWarning(), QStringLiteral("Changes have been made!  Are you sure you wish to cancel?"));
    EXPECT_EQ(global->Navigator()->Hints()->PriorPageHint(), QStringLiteral("Move backward %d records"));
    EXPECT_EQ(global->RichEdit()->PopupMenuLabels()->ObjectPropertiesCaption(), QStringLiteral("Object P&roperties"));
    EXPECT_EQ(global->RichEdit()->MenuLabels()->RedoCaption(), QString());
    EXPECT_EQ(global->RichEdit()->ParagraphDialog()->AlignJustify(), QStringLiteral("Justify"));
    // The two dialogs differ only in where the shortcut letter is marked, so their captions are
    // not interchangeable.
    EXPECT_EQ(global->FilterDialog()->MatchAnyLabel(), QStringLiteral("Partial Match Any&where"));
    EXPECT_EQ(global->LocateDialog()->MatchAnyLabel(), QStringLiteral("Partial Match &Anywhere"));
    EXPECT_TRUE(global->ADO()->UseLocateWhenFindingValue());
    EXPECT_TRUE(global->UseLocateMethodForSearch());
    EXPECT_EQ(global->GridPaintStyle(), gpsDynamicDeviceContext);
    EXPECT_EQ(uxFilterMemoSize(), 65536);

    // Connecting adds ".ini" to whatever name was given, so "app.ini" becomes "app.ini.ini". A
    // name of just ".ini" counts as none. The last row is empty, which leaves the global name as
    // the test found it.
    const struct { const char *name; const char *global; } inis[] = {{"app", "app.ini"}, {"app.ini", "app.ini.ini"}, {".ini", ""}, {"", ""}};
    for (const auto &c : inis) {
        TuxIntl form;
        // Set before connecting: the value already held is what connecting carries over to the
        // global instance.
        form.SetIniFileName(QString::fromLatin1(c.name));
        form.SetConnected(true);
        EXPECT_EQ(global->IniFileName(), QString::fromLatin1(c.global)) << c.name;
    }
    {
        TuxIntl loose;
        // An instance that is never connected keeps its settings to itself, so the global style
        // stays at its default.
        loose.SetCheckBoxInGridStyle(cbStyleXmark);
        EXPECT_EQ(global->CheckBoxInGridStyle(), cbStyleAuto);
        TuxIntl form;
        form.UserMessages()->SetLocateNoMatches(QStringLiteral("Nenhum registro encontrado"));
        form.SetDefaultEpochYear(1930);
        form.SetConnected(true);
        // Once connected, a setter writes through at once, with no second connect.
        form.SetCheckBoxInGridStyle(cbStyleCheckmark);
        EXPECT_EQ(global->CheckBoxInGridStyle(), cbStyleCheckmark);
    }
    // What a connected instance wrote stays after it is gone.
    EXPECT_EQ(global->UserMessages()->LocateNoMatches(), QStringLiteral("Nenhum registro encontrado"));
    EXPECT_EQ(global->DefaultEpochYear(), 1930);
    // The global instance is shared by the whole test program, so the defaults are restored for
    // whichever test runs next.
    global->SetDefaultEpochYear(1950);
    global->UserMessages()->SetLocateNoMatches(QStringLiteral("No matches found"));
    global->SetCheckBoxInGridStyle(cbStyleAuto);

    try {
        // With no handler assigned, the default reaction is to throw, and it works with neither a
        // control nor a field.
        global->ReportInvalidValue(nullptr, nullptr);
        ADD_FAILURE();
    } catch (const EInvalidOperation &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data inválida."));
    }
    QString seen;
    // The handler receives the finished message and may switch the default reaction off, which
    // turns the exception into a plain return.
    global->OnValidationErrorUsingMask = [&](QObject *, TField *, QString &message, bool &defaultReaction) {
        seen = message;
        defaultReaction = false;
    };
    EXPECT_NO_THROW(global->ReportInvalidValue(nullptr, nullptr));
    EXPECT_EQ(seen, QStringLiteral("Data inválida."));
    // The handler refers to the local variable seen, so it has to be removed before that variable
    // goes out of scope.
    global->OnValidationErrorUsingMask = nullptr;
}

TEST(SuiteLocate, MatchText)
{
    // An empty value matches only an empty text, even for the start and anywhere kinds, where it
    // could be taken to match everything. A match kind outside the enumeration matches nothing.
    struct Case {
        const char *text;
        const char *value;
        TuxMatchType match;
        bool cs;
        bool hit;
    } cases[] = {
        {"", "", uxmtExact, true, true},          {"abc", "", uxmtStart, true, false},  {"abc", "", uxmtAnywhere, true, false},
        {"abc", "ABC", uxmtExact, false, true},   {"abc", "ABC", uxmtExact, true, false}, {"abcd", "ABC", uxmtExact, false, false},
        {"abcd", "ABC", uxmtStart, false, true},  {"xabc", "ABC", uxmtStart, false, false}, {"xabc", "ABC", uxmtAnywhere, false, true},
        {"abc", "a", static_cast<TuxMatchType>(7), false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(uxMatchText(QString::fromLatin1(c.text), QString::fromLatin1(c.value), c.match, c.cs), c.hit)
            << c.text << " " << c.value << " " << c.match;
    EXPECT_TRUE(uxMatchText(QStringLiteral("joão"), QStringLiteral("JOÃO"), uxmtExact, false)); // locale-aware upper case
}

TEST(SuiteLocate, LocateValueOptionsAndPosition)
{
    // Also collects the messages the helpers show, which the unknown field case reads further
    // down.
    testsupport::TempProgramDir dir;
    auto ds = makeDependents();
    // The same search is made with and without Locate and must end on the same record. A failed
    // search returns to the starting row: "ana paula" with case respected, begun at row 2, ends on
    // 2. Values that read as numbers compare as numbers for an exact match, so "5" finds 5,00,
    // while "abc" finds no amount.
    struct Case {
        bool fromBeginning;
        const char *field;
        bool useLocate;
        bool cs;
        TuxMatchType match;
        QString value;
        int startRow;
        const char *ends; // first digit of the cpf of the record it ends on
        bool found;
    } cases[] = {
        {true, "nome", false, false, uxmtExact, QStringLiteral("ana paula"), 2, "4", true},
        {true, "nome", true, false, uxmtExact, QStringLiteral("ana paula"), 2, "4", true},
        {true, "nome", true, true, uxmtExact, QStringLiteral("ana paula"), 2, "2", false},
        {true, "nome", true, true, uxmtStart, QStringLiteral("Ana"), 3, "1", true},
        {true, "nome", false, false, uxmtAnywhere, QStringLiteral("souza"), 1, "3", true},
        {false, "nome", false, false, uxmtStart, QStringLiteral("ana"), 1, "4", true}, // the current record is not tested
        {false, "nome", false, false, uxmtStart, QStringLiteral("ana"), 4, "4", false},
        {true, "valor", false, false, uxmtExact, QStringLiteral("5"), 3, "1", true},   // 5,00 shown: numbers compared
        {true, "valor", false, false, uxmtExact, QStringLiteral("-1"), 1, "4", true},
        {true, "valor", false, false, uxmtExact, QStringLiteral("abc"), 2, "2", false},
        {true, "peso", true, false, uxmtExact, QStringLiteral("72,5"), 1, "2", true},
        {true, "valor", false, false, uxmtStart, QStringLiteral("1"), 1, "2", true},   // texts from the start: "1,25"
    };
    for (const Case &c : cases) {
        ds->SetRecNo(c.startRow);
        const bool found = uxLocateValue(c.fromBeginning, ds.get(), QString::fromLatin1(c.field), c.useLocate, c.cs, c.match, c.value);
        EXPECT_EQ(found, c.found) << c.field << " " << c.value.toStdString();
        EXPECT_EQ(current(*ds), QString::fromLatin1(c.ends)) << c.field << " " << c.value.toStdString();
        EXPECT_FALSE(ds->ControlsDisabled());
    }
    ds->SetRecNo(2);
    // An unknown field brings one warning and the answer false, not an exception, and the current
    // record stays.
    EXPECT_FALSE(uxLocateValue(true, ds.get(), QStringLiteral("nada"), false, false, uxmtExact, QStringLiteral("x")));
    // The count must hold before the first message is indexed below.
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Field nada not found."));
    EXPECT_EQ(dir.messages.shown[0].flags, unsigned(MessageService::IconWarning));
    EXPECT_EQ(current(*ds), QStringLiteral("2"));

    // The current record already holds the value: no move, no scroll.
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet &) { ++scrolls; };
    EXPECT_TRUE(uxLocateFieldValue(ds.get(), QStringLiteral("bruno alves"), QStringLiteral("nome"), false, uxmtExact));
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(uxLocateFieldValue(ds.get(), QStringLiteral("Carla"), QStringLiteral("nome"), true, uxmtStart));
    EXPECT_EQ(current(*ds), QStringLiteral("3"));
    // Case is respected here, so "carla" misses "Carla" and the position is kept.
    EXPECT_FALSE(uxLocateFieldValue(ds.get(), QStringLiteral("carla"), QStringLiteral("nome"), true, uxmtStart));
    EXPECT_EQ(current(*ds), QStringLiteral("3"));

    // A pending edit is posted first.
    ds->Edit();
    ds->FieldByName(QStringLiteral("nome"))->SetAsString(QStringLiteral("Daniela"));
    // The name was changed on record 3 and is found from the beginning; browse state afterwards
    // shows that the edit was posted, not dropped.
    EXPECT_TRUE(uxLocateValue(true, ds.get(), QStringLiteral("nome"), true, false, uxmtExact, QStringLiteral("daniela")));
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST(SuiteLocate, AnErrorPassesAfterTheCleanUp)
{
    TClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("nome"), ftString, 20);
    ds.AddCalculatedField(QStringLiteral("rotulo"), ftString, 20);
    // Off while the records are appended, since the calculation runs for them too and would refuse
    // the third.
    bool fail = false;
    ds.OnCalcFields = [&](TDataSet &d) {
        if (fail && d.FieldByName(QStringLiteral("nome"))->AsString() == u"C")
            throw EDatabaseError(QStringLiteral("falhou"));
        d.FieldByName(QStringLiteral("rotulo"))->SetAsString(d.FieldByName(QStringLiteral("nome"))->AsString());
    };
    ds.CreateDataSet();
    for (const char *n : {"A", "B", "C"})
        ds.AppendRecord({QString::fromLatin1(n)});
    ds.First();
    fail = true;
    // No label equals "Z", so the search goes on past A and B until the calculation for C throws.
    EXPECT_THROW(uxLocateValue(true, &ds, QStringLiteral("rotulo"), true, true, uxmtExact, QStringLiteral("Z")), EDatabaseError);
    EXPECT_FALSE(ds.ControlsDisabled());
    // The error passes to the caller, but only after the controls are enabled, the wait cursor is
    // removed and the first record is current again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("A"));
}

TEST(SuiteIntl, DialogButtons)
{
    QDialog dialog;
    QPushButton *ok = uxCreateDialogButton(&dialog, uxbkOK);
    QPushButton *cancel = uxCreateDialogButton(&dialog, uxbkCancel);
    QPushButton *help = uxCreateDialogButton(&dialog, uxbkHelp);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(help->text(), QStringLiteral("Help"));
    // A button inside a dialog that has not been shown is not visible; click still works on it.
    EXPECT_FALSE(ok->isVisible());
    const qreal dpi = dialog.screen()->logicalDotsPerInch();
    // The product is cut to a whole number and then divided as integers. At 120 dpi the width is
    // 9240 / 96 = 96 and the height 3240 / 96 = 33.
    EXPECT_EQ(ok->width(), int(77 * dpi) / 96);
    EXPECT_EQ(ok->height(), int(27 * dpi) / 96); // bitmapped by default
    ok->click();
    EXPECT_EQ(dialog.result(), 1);
    cancel->click();
    // Cancel ends with 2, not with QDialog's own Rejected, which is 0, so callers must compare
    // with the right code.
    EXPECT_EQ(dialog.result(), 2);
}
