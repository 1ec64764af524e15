// The combo box with a value map and a history list kept in a settings file.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFormLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbedit.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Registro.h"

namespace {

// Handling one event can post others, such as focus changes, popups and repaints, so a single pass
// may leave work pending. Five passes let such chains run out; no time is waited for.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Each line is the display text, a tab and the stored value: "Pessoa Física\t1" shows "Pessoa
// Física" and stores "1".
const QStringList kinds = {QStringLiteral("Pessoa Física\t1"), QStringLiteral("Pessoa Jurídica\t2")};

// A shown window with the combo and a second field, which gives the focus somewhere to go when a
// test has to leave the combo. The window owns both controls, and it is declared first because
// their initialisers take its address.
struct ComboWindow {
    QWidget top;
    TuxDBComboBox *combo = new TuxDBComboBox(&top);
    TuxDBEdit *other = new TuxDBEdit(&top);
    ComboWindow()
    {
        auto *l = new QFormLayout(&top);
        l->addRow(QStringLiteral("Tipo:"), combo);
        l->addRow(QStringLiteral("Nome:"), other);
        top.resize(300, 80);
        top.show();
        top.activateWindow();
        // Keyboard focus is only given inside the active window, so the tests' setFocus calls
        // depend on this wait. A fatal ASSERT cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    }
};

} // namespace

TEST(DBComboBox, ValueMapShowsAndStoresBothWays)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("TIPO"), ftString, 1);
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("1")});
    TDataSource src(&ds);
    // Declared after the dataset and the source, so the combo is destroyed while both still exist.
    ComboWindow w;
    w.combo->SetStyle(csDropDownList);
    w.combo->SetMapList(true);
    w.combo->SetItems(kinds);
    w.combo->SetDataSource(&src);
    w.combo->SetDataField(QStringLiteral("TIPO"));
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("Pessoa Física"));
    EXPECT_EQ(w.combo->ItemIndex(), 0);
    EXPECT_EQ(w.combo->GetValue(), QStringLiteral("1"));

    // Any letter case of a display stores its value.
    EXPECT_EQ(w.combo->MapDisplayToValue(QStringLiteral("PESSOA JURÍDICA")), QStringLiteral("2"));
    // With MapList on, a text that no line has maps to an empty value; without it the text itself
    // comes back, as the two-column test shows.
    EXPECT_EQ(w.combo->MapDisplayToValue(QStringLiteral("outra")), QString());
    EXPECT_EQ(w.combo->MapValueToDisplay(QStringLiteral("2")), QStringLiteral("Pessoa Jurídica"));

    // Chosen on screen and written back when the combo is left.
    w.combo->setFocus();
    settle();
    QTest::keyClick(w.combo, Qt::Key_Down);
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("Pessoa Jurídica"));
    w.other->setFocus();
    settle();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TIPO"))->AsString(), QStringLiteral("2"));

    // An unknown stored value shows an empty text.
    ds.Edit();
    ds.FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("0"));
    // Checked before Post: the combo follows the change of the field itself and does not wait for
    // the record to be posted.
    EXPECT_EQ(w.combo->currentText(), QString());
    EXPECT_EQ(w.combo->ItemIndex(), -1);
    ds.Post();

    // The clear key empties the choice and writes an empty value.
    w.combo->SetAllowClearKey(true);
    ds.Edit();
    // A known value goes back first, so that there is a choice to clear; from the unknown "0" the
    // index would be -1 already and the checks below would prove nothing.
    ds.FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("1"));
    w.combo->setFocus();
    settle();
    QTest::keyClick(w.combo, Qt::Key_Delete);
    EXPECT_EQ(w.combo->ItemIndex(), -1);
    EXPECT_EQ(w.combo->currentText(), QString());
    w.other->setFocus();
    settle();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TIPO"))->AsString(), QString());
    EXPECT_TRUE(home.messages.shown.empty()) << home.messages.lastText().toStdString();
}

// Saved keys are positions in the full list, before it is cut to MaxSize. Here NI 2 to NI 11 load
// as positions 0 to 9 and NI 12 is added at 10; the cut to ten drops position 0, so NI 3 is
// written under key 1 and NI 12 under key 10.
TEST(HistoryList, LoadsOlderNumberingAndSavesTheNewest)
{
    testsupport::TempProgramDir home;
    const QString file = home.file(QStringLiteral("Zorv2014.ini"));
    {
        IniFile ini(file);
        // Automatic saving is turned off so that the file is written by the save() below, whose
        // result can be asserted.
        ini.setAutoSave(false);
        for (int k = 2; k <= 11; ++k)
            ini.writeString(QStringLiteral("PesquisasNI"), QString::number(k), QStringLiteral("NI %1").arg(k));
        ini.writeString(QStringLiteral("Outra"), QStringLiteral("x"), QStringLiteral("y"));
        ASSERT_TRUE(ini.save());
    }
    {
        TuxHistoryList h;
        h.SetEnabled(true);
        h.SetSection(QStringLiteral("PesquisasNI"));
        h.SetFileName(file);
        h.SetMaxSize(10);
        QStringList list;
        h.LoadInto(list);
        EXPECT_EQ(h.Entries().size(), 10);
        EXPECT_EQ(list.first(), QStringLiteral("NI 2"));
        h.Entries().append(QStringLiteral("NI 12"));
        h.Save();
    }
    IniFile ini(file);
    ini.load();
    QStringList keys = ini.keys(QStringLiteral("PesquisasNI"));
    QStringList expected;
    for (int k = 1; k <= 10; ++k)
        expected << QString::number(k);
    // The comparison covers order and extent: "10" comes after "9", and the old key 11 must be
    // gone from the section.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(ini.readString(QStringLiteral("PesquisasNI"), QStringLiteral("10")), QStringLiteral("NI 12"));
    EXPECT_EQ(ini.readString(QStringLiteral("PesquisasNI"), QStringLiteral("1")), QStringLiteral("NI 3"));
    // Saving the history must leave the file's other sections as they were.
    EXPECT_EQ(ini.readString(QStringLiteral("Outra"), QStringLiteral("x")), QStringLiteral("y"));

    // Loaded again and saved: the steady state keeps keys 0..9 of 10 entries.
    {
        TuxHistoryList h;
        h.SetEnabled(true);
        h.SetSection(QStringLiteral("PesquisasNI"));
        h.SetFileName(file);
        h.SetMaxSize(10);
        QStringList list;
        h.LoadInto(list);
        EXPECT_EQ(h.Entries().size(), 10);
        h.Save();
    }
    // This object still holds what it read before the second history saved, so the file has to be
    // read again.
    ini.load();
    EXPECT_EQ(ini.keys(QStringLiteral("PesquisasNI")).size(), 10);

    // Without MaxSize every entry is written, keys from 0.
    TuxHistoryList all;
    all.SetSection(QStringLiteral("PesquisasNome"));
    all.SetFileName(file);
    all.Entries() << QStringLiteral("A") << QStringLiteral("B");
    // No LoadInto came before: an explicit Save writes without a load, unlike the saving on
    // destruction.
    all.Save();
    ini.load();
    EXPECT_EQ(ini.keys(QStringLiteral("PesquisasNome")), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));

    // MRUCount.
    all.SetEnabled(true);
    all.SetMRUEnabled(true);
    all.SetMRUMaxSize(1);
    // Two entries are held but the limit is 1, so the count is 1; switched off, it is 0 whatever
    // the entries.
    EXPECT_EQ(all.MRUCount(), 1);
    all.SetMRUEnabled(false);
    EXPECT_EQ(all.MRUCount(), 0);
}

// A registry history is kept in the registry's stand-in: one value of CR LF
// lines under its key, the newest MaxSize written, read back by another
// history; a value never written leaves the entries as they are.
TEST(HistoryList, ARegistryHistoryIsKeptInTheRegistryStandIn)
{
    testsupport::TempProgramDir home;
    TRegistro::SetArquivo(home.file(QStringLiteral("registro.ini")));
    // The registry file is set for the whole process, so it has to be reset even when a test ends
    // early. Being declared after the temporary directory and before the histories, this guard
    // runs once the histories are destroyed and while the directory still exists.
    struct Restaura {
        ~Restaura() { TRegistro::SetArquivo(QString()); }
    } restaura;
    const QString chave = QStringLiteral("\\Software\\Teste\\Historico");
    {
        TuxHistoryList h;
        h.SetStorageType(stRegistry);
        h.SetSection(QStringLiteral("PesquisasNome"));
        h.SetFileName(chave);
        h.SetMaxSize(2);
        // The list starts with a line of its own to show that LoadInto appends to what the caller
        // passes and does not replace it.
        QStringList lista{QStringLiteral("já na lista")};
        h.Entries() << QStringLiteral("antes");
        h.LoadInto(lista); // nothing stored yet: the entries stay
        EXPECT_EQ(h.Entries(), QStringList{QStringLiteral("antes")});
        EXPECT_EQ(lista, (QStringList{QStringLiteral("já na lista"), QStringLiteral("antes")}));
        // The entries are now "antes", "JOSÉ" and "MARIA"; with MaxSize 2 the oldest is cut, which
        // is why the second history reads back only the last two.
        h.Entries() << QStringLiteral("JOSÉ") << QStringLiteral("MARIA");
    } // saved on destruction, once loaded
    EXPECT_FALSE(TRegistro::LeValor(chave, QStringLiteral("PesquisasNome")).isEmpty());
    TuxHistoryList outra;
    outra.SetStorageType(stRegistry);
    outra.SetSection(QStringLiteral("PesquisasNome"));
    outra.SetFileName(chave);
    QStringList lista;
    outra.LoadInto(lista);
    EXPECT_EQ(outra.Entries(), (QStringList{QStringLiteral("JOSÉ"), QStringLiteral("MARIA")}));
    EXPECT_EQ(lista, outra.Entries());
}

TEST(DBComboBox, HistoryHeadsTheListAboveASeparatorAndIsSavedOnExit)
{
    testsupport::TempProgramDir home;
    const QString file = home.file(QStringLiteral("Zorv2014.ini"));
    ComboWindow w;
    TuxHistoryList *h = w.combo->HistoryList();
    h->SetEnabled(true);
    h->SetSection(QStringLiteral("PesquisasNome"));
    h->SetFileName(file);
    h->SetMaxSize(10);
    h->SetMRUEnabled(true);
    h->SetMRUMaxSize(1);
    {
        IniFile ini(file);
        ini.writeString(QStringLiteral("PesquisasNome"), QStringLiteral("0"), QStringLiteral("ANA"));
        ini.writeString(QStringLiteral("PesquisasNome"), QStringLiteral("1"), QStringLiteral("JOSE"));
    }
    // The history is loaded when the combo is entered. Putting the focus elsewhere first makes the
    // next setFocus a real entry, after the file has been written; on a combo that already had the
    // focus it would do nothing.
    w.other->setFocus();
    settle();
    w.combo->setFocus();
    settle();
    // One newest line, the separator and the two stored entries: 1 + 1 + 2 = 4.
    ASSERT_EQ(w.combo->count(), 4);
    EXPECT_EQ(w.combo->itemText(0), QStringLiteral("JOSE")); // the newest on top
    // Qt's combo box marks the items it inserts as separators with this description, so the role
    // tells one from an ordinary empty line.
    EXPECT_EQ(w.combo->itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    EXPECT_EQ(w.combo->itemText(2), QStringLiteral("ANA"));

    QTest::keyClicks(w.combo, "MARIA");
    w.other->setFocus();
    settle();
    IniFile ini(file);
    ini.load();
    // Keys 0 and 1 are taken by ANA and JOSE, so the text typed is stored under 2 when the combo
    // is left.
    EXPECT_EQ(ini.readString(QStringLiteral("PesquisasNome"), QStringLiteral("2")), QStringLiteral("MARIA"));

    w.combo->setFocus();
    settle();
    // With an MRU limit of 1 the head holds a single line, so MARIA takes the place of JOSE there.
    EXPECT_EQ(w.combo->itemText(0), QStringLiteral("MARIA"));
    w.combo->showPopup();
    settle();
    testsupport::GravaTela(w.combo->view()->window(), QStringLiteral("dbcombobox"), QStringLiteral("history_dropped"));
    w.combo->hidePopup();
}

TEST(DBComboBox, LooksInEveryState)
{
    QWidget top;
    auto *l = new QFormLayout(&top);
    auto make = [&](const QString &label) {
        auto *c = new TuxDBComboBox(&top);
        c->SetStyle(csDropDownList);
        c->SetMapList(true);
        c->SetItems(kinds);
        // No dataset is bound here: ShowValue picks the line by its stored value, so "1" shows
        // "Pessoa Física".
        c->ShowValue(QStringLiteral("1"));
        l->addRow(label, c);
        return c;
    };
    make(QStringLiteral("Normal:"));
    auto *focused = make(QStringLiteral("Com foco:"));
    make(QStringLiteral("Desabilitado:"))->setEnabled(false);
    make(QStringLiteral("Somente leitura:"))->SetReadOnly(true);
    // A custom glyph on the button (a small magnifier drawn here), enabled and disabled.
    QPixmap glyph(12, 12);
    // A new pixmap's contents are undefined until it is filled. The painter below lives in its own
    // block so that it has finished before the pixmap is handed to a button.
    glyph.fill(Qt::transparent);
    {
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::darkBlue, 2));
        p.drawEllipse(QRectF(1, 1, 7, 7));
        p.drawLine(QPointF(7.5, 7.5), QPointF(11, 11));
    }
    make(QStringLiteral("Com ícone:"))->SetButtonGlyph(glyph);
    auto *glyphOff = make(QStringLiteral("Ícone desabilitado:"));
    glyphOff->SetButtonGlyph(glyph);
    glyphOff->setEnabled(false);
    auto *editable = new TuxDBComboBox(&top);
    editable->setEditText(QStringLiteral("MARIA"));
    l->addRow(QStringLiteral("Editável:"), editable);
    top.resize(300, 230);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    focused->setFocus();
    settle();
    const QString file = testsupport::GravaTela(&top, QStringLiteral("dbcombobox"), QStringLiteral("combos"));
    // Proves only that a readable picture was written; the looks themselves are not compared.
    EXPECT_FALSE(QImage(file).isNull());
}

// The owner-draw styles: each list line and the edit area are drawn by the
// handler (a colour swatch before the text here), with the line's index and
// state; a handler that fails leaves the line prepared and the list alive.
TEST(DBComboBox, OwnerDrawnLinesAreDrawnByTheirHandler)
{
    ComboWindow w;
    const QList<QColor> cores{Qt::red, Qt::darkGreen, Qt::blue};
    w.combo->SetStyle(csDropDownList);
    w.combo->SetItems({QStringLiteral("Vermelho"), QStringLiteral("Verde"), QStringLiteral("Azul")});
    QList<std::pair<int, int>> chamadas; // index, state
    w.combo->OnDrawItem = [&](QObject *, QPainter &p, int indice, const QRect &r, int estado) {
        chamadas.append({indice, estado});
        if (indice == 1 && !(estado & odComboBoxEdit) && !(estado & odSelected))
            throw std::runtime_error("falha");
        // A negative index means there is no line to draw, and cores.at() accepts only valid
        // positions.
        if (indice < 0)
            return;
        p.fillRect(QRect(r.left() + 2, r.top() + 3, 14, r.height() - 6), cores.at(indice));
        p.drawText(r.adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, w.combo->itemText(indice));
    };
    w.combo->SetOwnerDraw(odOwnerDrawFixed);
    w.combo->SetItemIndex(2);
    w.combo->setFocus();
    settle();
    // Grabbing paints the combo at once, so the last recorded call is the one for the edit area.
    const QImage edit = w.combo->grab().toImage();
    ASSERT_FALSE(chamadas.isEmpty());
    EXPECT_EQ(chamadas.last().first, 2);
    EXPECT_TRUE(chamadas.last().second & odComboBoxEdit);
    EXPECT_TRUE(chamadas.last().second & odFocused);
    // The swatch of the chosen line in the edit area.
    bool azul = false;
    for (int x = 0; x < edit.width() && !azul; ++x)
        azul = edit.pixelColor(x, edit.height() / 2) == QColor(Qt::blue);
    EXPECT_TRUE(azul);
    testsupport::GravaTela(&w.top, QStringLiteral("dbcombobox"), QStringLiteral("desenhado_fechado"));

    chamadas.clear();
    w.combo->showPopup();
    settle();
    QWidget *lista = w.combo->view()->window();
    testsupport::GravaTela(lista, QStringLiteral("dbcombobox"), QStringLiteral("desenhado_lista"));
    QList<int> linhas;
    // The edit area may be repainted meanwhile and a line may be drawn more than once, in no
    // promised order. So edit calls are skipped, repeats dropped and the indices sorted before
    // they are compared.
    for (const auto &c : chamadas)
        if (!(c.second & odComboBoxEdit) && !linhas.contains(c.first))
            linhas.append(c.first);
    std::sort(linhas.begin(), linhas.end());
    EXPECT_EQ(linhas, (QList<int>{0, 1, 2}));
    w.combo->hidePopup();
    // Back to the list's own drawing.
    w.combo->SetOwnerDraw(odNone);
    chamadas.clear();
    w.combo->update();
    settle();
    // Forces a paint, so that an empty record means the handler was not used and not merely that
    // nothing was drawn.
    w.combo->grab();
    EXPECT_TRUE(chamadas.isEmpty());
}

TEST(DBComboBox, TypingOpensTheListAndDropDownCountLimitsIt)
{
    testsupport::TempProgramDir home;
    ComboWindow w;
    w.combo->SetItems({QStringLiteral("ANA"), QStringLiteral("JOSE"), QStringLiteral("MARIA")});
    w.combo->SetDropDownCount(2);
    EXPECT_EQ(w.combo->maxVisibleItems(), 2);
    w.combo->SetAutoDropDown(true);
    // Counts runs of the handler, not lists shown: 1 after the typed letter, unchanged by closing,
    // and 2 after the opening that shows no list.
    int drops = 0;
    w.combo->OnDropDown = [&](QObject *) { ++drops; };
    w.combo->setFocus();
    settle();
    QTest::keyClick(w.combo, Qt::Key_J);
    settle();
    EXPECT_TRUE(w.combo->IsDroppedDown());
    EXPECT_EQ(drops, 1);
    w.combo->SetDroppedDown(false);
    EXPECT_FALSE(w.combo->IsDroppedDown());

    // With DisableDropDownList the handler runs but no list shows.
    w.combo->SetDisableDropDownList(true);
    w.combo->SetDroppedDown(true);
    EXPECT_EQ(drops, 2);
    EXPECT_FALSE(w.combo->IsDroppedDown());
}

TEST(DBComboBox, ListWidthAndMatchText)
{
    ComboWindow w;
    w.combo->resize(120, w.combo->height());
    EXPECT_EQ(w.combo->ListWidth(), 120);
    w.combo->SetColumn1Width(101);
    // The list is wider than its first column: 101 gives 151. A drop-down width set explicitly is
    // returned as it is.
    EXPECT_EQ(w.combo->ListWidth(), 151);
    w.combo->SetDropDownWidth(200);
    EXPECT_EQ(w.combo->ListWidth(), 200);
    // Qt gives an editable combo box a completer by default, so its absence here has to be
    // arranged by the combo.
    EXPECT_EQ(w.combo->completer(), nullptr) << "no completion unless ShowMatchText";
    w.combo->SetShowMatchText(true);
    EXPECT_NE(w.combo->completer(), nullptr);
}

TEST(DBComboBox, AReadOnlyComboKeepsItsChoice)
{
    ComboWindow w;
    w.combo->SetStyle(csDropDownList);
    w.combo->SetMapList(true);
    w.combo->SetItems(kinds);
    w.combo->ShowValue(QStringLiteral("1"));
    w.combo->SetReadOnly(true);
    w.combo->setFocus();
    settle();
    // Each of these keys would normally move to the second line: Down by a step, End by a jump to
    // the last, and P by searching on from the current line, as both texts begin with P.
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::keyClick(w.combo, Qt::Key_End);
    QTest::keyClick(w.combo, Qt::Key_P);
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("Pessoa Física"));
    w.combo->SetDroppedDown(true);
    EXPECT_FALSE(w.combo->IsDroppedDown());
    // Neither the value shown by the program nor the refused keys count as a change made by the
    // user.
    EXPECT_FALSE(w.combo->Modified());
}

TEST(DBComboBox, TwoColumnsShowTheLineAndItsValue)
{
    ComboWindow w;
    w.combo->SetStyle(csDropDownList);
    w.combo->SetMapList(true);
    w.combo->SetItems(kinds);
    w.combo->SetColumn1Width(120);
    w.combo->SetTwoColumnDisplay(true);
    // The second column changes the display only: a line is still found by its first part alone.
    EXPECT_EQ(w.combo->MapDisplayToValue(QStringLiteral("Pessoa Física")), QStringLiteral("1"));
    w.combo->showPopup();
    settle();
    testsupport::GravaTela(w.combo->view()->window(), QStringLiteral("dbcombobox"), QStringLiteral("two_columns"));
    w.combo->hidePopup();

    // Without MapList a text that no line has is stored as it is.
    TuxDBComboBox plain;
    plain.SetTwoColumnDisplay(true);
    plain.SetItems(kinds);
    EXPECT_EQ(plain.MapDisplayToValue(QStringLiteral("outro")), QStringLiteral("outro"));
    // The tab still separates text and value here although MapList was not set, since the
    // two-column display is on.
    EXPECT_EQ(plain.MapValueToDisplay(QStringLiteral("2")), QStringLiteral("Pessoa Jurídica"));
}

// A list with nothing chosen, opened from the keyboard (Alt+Down, F4): the
// first Down chooses the first line, in the suite's combo and in a plain one
// given the same behaviour.
TEST(DBComboBox, TheFirstDownInAListOpenedWithNothingChosenChoosesTheFirstLine)
{
    testsupport::TempProgramDir home;
    const QStringList linhas = {QStringLiteral("Primeira"), QStringLiteral("Segunda"), QStringLiteral("Terceira")};
    // Each case pairs a combo with a way of opening it: "propria" picks the suite's combo,
    // otherwise a plain QComboBox prepared by uxAbreSemEscolha is used.
    const struct {
        const char *nome;
        bool propria;
        Qt::Key abre;
        Qt::KeyboardModifiers modificador;
    } casos[] = {
        {"combo da suite, Alt+Down", true, Qt::Key_Down, Qt::AltModifier},
        {"combo da suite, F4", true, Qt::Key_F4, Qt::NoModifier},
        {"combo simples, Alt+Down", false, Qt::Key_Down, Qt::AltModifier},
        {"combo simples, F4", false, Qt::Key_F4, Qt::NoModifier},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ComboWindow w;
        QComboBox *combo = w.combo;
        // Declared after the window, so it is destroyed first and leaves its parent's children
        // before the window deletes those that remain.
        QComboBox simples(&w.top);
        if (caso.propria) {
            w.combo->SetStyle(csDropDownList);
            w.combo->SetItems(linhas);
        } else {
            simples.addItems(linhas);
            uxAbreSemEscolha(&simples);
            combo = &simples;
        }
        // Has to come after the lines are added, because a QComboBox chooses the first line when
        // an empty list is filled.
        combo->setCurrentIndex(-1);
        combo->show();
        combo->setFocus();
        settle();
        QTest::keyClick(combo, caso.abre, caso.modificador);
        settle();
        ASSERT_TRUE(combo->view()->isVisible());
        // Keys go to the view, which has the keyboard while the list is open. Counting starts
        // before the first line, so one Down must land on "Primeira" and not on "Segunda".
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        settle();
        EXPECT_EQ(combo->currentText().toStdString(), "Primeira");
        // Enter alone, with no line lit, takes the first line as well.
        combo->setCurrentIndex(-1);
        QTest::keyClick(combo, caso.abre, caso.modificador);
        settle();
        ASSERT_TRUE(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Return);
        settle();
        EXPECT_EQ(combo->currentText().toStdString(), "Primeira");
    }
}

// An open code list is as wide as its longest line, so that each line,
// the chosen one too, reads whole with no sideways bar; it stays on the
// screen, and a short list keeps the box's width.
TEST(DBComboBox, TheOpenListIsAsWideAsItsLongestLineWithinTheScreen)
{
    testsupport::TempProgramDir home;
    const QString longa = QStringLiteral("03 - Cônjuge/Companheiro com quem o contribuinte tenha filho");
    QStringList linhas = {QStringLiteral("01 - Filho(a)"), longa};
    // Adds "04 - Outro" to "12 - Outro", the number padded to two digits. With the two lines above
    // that makes 11, one more than Qt shows by default, so a vertical bar can take some of the
    // width as well.
    for (int i = 4; i <= 12; ++i)
        linhas << QStringLiteral("%1 - Outro").arg(i, 2, 10, QLatin1Char('0'));
    const struct {
        const char *nome;
        bool propria;
        bool editavel;
        QStringList linhas;
    } casos[] = {
        {"combo da suite", true, false, linhas},
        {"combo simples editável", false, true, linhas},
        {"combo simples", false, false, linhas},
        {"lista curta", false, true, {QStringLiteral("1"), QStringLiteral("2")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ComboWindow w;
        QComboBox simples(&w.top);
        QComboBox *combo = &simples;
        if (caso.propria) {
            w.combo->SetStyle(csDropDownList);
            w.combo->SetItems(caso.linhas);
            combo = w.combo;
        } else {
            simples.setEditable(caso.editavel);
            simples.addItems(caso.linhas);
            uxAbreSemEscolha(&simples);
        }
        // Holds the box far narrower than the long line, which then fits only if the open list
        // grows beyond the box.
        combo->setFixedWidth(120);
        combo->show();
        combo->setFocus();
        // The short list lacks the long line, so indexOf gives -1 and that case opens with nothing
        // chosen.
        combo->setCurrentIndex(caso.linhas.indexOf(longa));
        settle();
        QTest::keyClick(combo, Qt::Key_F4);
        settle();
        QAbstractItemView *vista = combo->view();
        ASSERT_TRUE(vista->isVisible());
        // The view sits inside the popup's own frame, a top-level window. Its geometry is
        // therefore in screen coordinates and can be compared with the screen's available area
        // below.
        QWidget *moldura = vista->parentWidget();
        if (caso.linhas.size() < 3) {
            EXPECT_EQ(moldura->width(), combo->width());
        } else {
            const int precisa = vista->fontMetrics().horizontalAdvance(longa);
            const QModelIndex escolhida = combo->model()->index(caso.linhas.indexOf(longa), 0);
            // Brings the chosen line into view before it is measured. Both its rectangle and the
            // visible viewport must hold the text, since a wide line in a narrow viewport would
            // still be cut.
            vista->scrollTo(escolhida);
            EXPECT_GE(vista->visualRect(escolhida).width(), precisa);
            EXPECT_GE(vista->viewport()->width(), precisa);
            EXPECT_FALSE(vista->horizontalScrollBar()->isVisible());
        }
        EXPECT_TRUE(combo->screen()->availableGeometry().contains(moldura->geometry()))
            << moldura->geometry().x() << "," << moldura->geometry().width();
        QTest::keyClick(vista, Qt::Key_Escape);
        settle();
    }
}

// A plain editable list emptied by hand for a new record (its text set, the
// line chosen before left current): Alt+Down, Down, Down and Enter count
// from the line of the empty text, as for the first record, not from the
// line chosen before.
TEST(DBComboBox, AListEmptiedByHandOpensOnTheLineOfItsText)
{
    QWidget top;
    auto *combo = new QComboBox(&top);
    combo->setEditable(true);
    // Keeps Enter from adding the typed text as a new line, which would shift the positions
    // counted below.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems({QString(), QStringLiteral("03 - A"), QStringLiteral("04 - B"), QStringLiteral("06 - C"),
                     QStringLiteral("08 - D")});
    uxAbreSemEscolha(combo);
    top.show();
    combo->setFocus();
    settle();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        settle();
        QAbstractItemView *vista = combo->view();
        ASSERT_TRUE(vista->isVisible());
        QTest::keyClick(vista, Qt::Key_Down);
        QTest::keyClick(vista, Qt::Key_Down);
        QTest::keyClick(vista, Qt::Key_Return);
        settle();
        EXPECT_EQ(combo->currentText(), QStringLiteral("04 - B"));
        // On an editable combo this changes the text alone and leaves the current index where it
        // was, which is the state the second pass needs.
        combo->setCurrentText(QString()); // the next record's empty box
    }
}
