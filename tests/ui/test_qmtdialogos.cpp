// The program's own file and folder dialogs on temporary folder trees: what
// each shows first, the type filter, clicks, double clicks, the OK rules, and
// the service behind the file-dialog seam.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "JanelaTeste.h"
#include "TestSupport.h"
#include "ui/QmtFileDialogs.h"
#include "ui/Qmt_FileDialogBox.h"
#include "ui/Qmt_FolderDialogBox.h"
#include "ui_Qmt_FileDialogBox.h"
#include "ui_Qmt_FolderDialogBox.h"

using testsupport::TempProgramDir;
using testsupport::writeBytes;

namespace {

// The program folder with CopSeg holding backups of both kinds (any case of
// the extension), a text file and a sub-folder.
class QmtDialogos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both members last for one test: gtest builds a new fixture for each, so a file written
        // or rewritten by one test is not there for the next.
        copSeg = home.file(QStringLiteral("CopSeg"));
        // The top level ends with four files and the folder Sub, the five entries that the
        // unfiltered list is later counted against. The .cmp inside Sub must not show until that
        // folder is opened.
        for (const char *nome : {"CopSeg.cmp", "ANTIGA.CMP", "ZORV2014.dbk", "notas.txt", "Sub/dentro.cmp"})
            writeBytes(copSeg + QLatin1Char('/') + QString::fromLatin1(nome), "x");
    }

    // The names the list shows once the model has read the folder.
    static QStringList Nomes(TQmtFileDialogBase &d)
    {
        QTreeView *lista = d.Interface()->ShellListView1;
        QFileSystemModel *m = d.ModeloLista();
        QStringList nomes;
        QElapsedTimer espera;
        espera.start();
        // QFileSystemModel reads a folder in the background, so its row count starts at zero. The
        // loop keeps the event loop turning until a first row arrives; a folder with nothing to
        // show costs the full 5 seconds and gives an empty list.
        while (m->rowCount(lista->rootIndex()) == 0 && espera.elapsed() < 5000)
            QTest::qWait(20);
        // A first row does not mean that the last one has come, and after a change of filter the
        // old rows may still be counted. This further wait lets the model settle before the names
        // are read.
        QTest::qWait(150);
        for (int i = 0; i < m->rowCount(lista->rootIndex()); ++i)
            nomes << m->index(i, 0, lista->rootIndex()).data().toString();
        // Sorted here, so that the expected lists do not depend on the order of the view. The
        // comparison is case sensitive: "ANTIGA.CMP" comes before "CopSeg.cmp", then "Sub".
        nomes.sort();
        return nomes;
    }

    // Selects a row as a click would, but runs no click handler: a test that wants the handler's
    // effect calls it afterwards. The name is resolved against the folder now open in the tree, so
    // the same name means another file once the tree has moved.
    static void Seleciona(TQmtFileDialogBase &d, const QString &nome)
    {
        QTreeView *lista = d.Interface()->ShellListView1;
        const QModelIndex i = d.ModeloLista()->index(QDir(d.CaminhoArvore()).filePath(nome));
        // A fatal assertion leaves only this helper; the calling test goes on with its selection
        // unchanged.
        ASSERT_TRUE(i.isValid()) << nome.toStdString();
        lista->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        lista->setCurrentIndex(i);
    }

    TempProgramDir home;
    QString copSeg;
};

TEST_F(QmtDialogos, SalvarComeca_NaPastaDoNome_ComOTipoDaExtensao)
{
    TQmtSaveDialogBox d;
    // Set before show, because the dialog takes its first folder, name and type from it: the path
    // is split into CopSeg for the tree and "CopSeg.cmp" for the field.
    d.NomeArquivo = copSeg + QStringLiteral("/CopSeg.cmp");
    d.show();
    janelateste::Processa();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Salvar arquivo"));
    EXPECT_EQ(d.CaminhoArvore(), copSeg);
    EXPECT_EQ(d.Interface()->Edit1->text(), QStringLiteral("CopSeg.cmp"));
    EXPECT_EQ(d.Interface()->ComboBox2->currentIndex(), 1);
    // The type filter ignores the case of the extension, which keeps ANTIGA.CMP, and it does not
    // hide folders, which keeps Sub.
    EXPECT_EQ(Nomes(d), (QStringList{"ANTIGA.CMP", "CopSeg.cmp", "Sub"}));
    janelateste::SalvaTela(&d, QStringLiteral("QmtDialogos"), QStringLiteral("salvar_cmp"));

    d.Interface()->ComboBox2->setCurrentIndex(2);
    EXPECT_EQ(Nomes(d), (QStringList{"Sub", "ZORV2014.dbk"}));
    d.Interface()->ComboBox2->setCurrentIndex(0);
    EXPECT_EQ(Nomes(d).size(), 5);
    EXPECT_TRUE(home.messages.shown.empty());
}

// The list speaks the program's language and regional formats whatever the
// system locale is: dates "dd/mm/yyyy hh:nn", sizes in KB, kinds in Portuguese.
TEST_F(QmtDialogos, ListShowsDatesSizesAndKindsInTheProgramsFormats)
{
    // A default that would write this date month first and the kinds in English, so a list that
    // followed it would fail the checks below.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString arquivo = copSeg + QStringLiteral("/CopSeg.cmp");
    // 3000 bytes are 2.93 KB, expected in the list as "3 KB".
    writeBytes(arquivo, QByteArray(3000, 'x'));
    {
        // The inner block closes the file before the dialog lists it; setFileTime works only on an
        // open file.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Day 13 cannot pass for a month, so swapped fields would show, and 14:05 tells a 24-hour
        // clock from a 12-hour one.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5)), QFileDevice::FileModificationTime));
    }
    TQmtSaveDialogBox d;
    d.NomeArquivo = arquivo;
    d.show();
    janelateste::Processa();
    // Besides checking the name, this call waits for the model to load, so the cells read below
    // are filled.
    ASSERT_TRUE(Nomes(d).contains(QStringLiteral("CopSeg.cmp")));
    QTreeView *lista = d.Interface()->ShellListView1;
    const QModelIndex linha = d.ModeloLista()->index(arquivo);
    ASSERT_TRUE(linha.isValid());
    // The columns are those of QFileSystemModel: 0 name, 1 size, 2 kind, 3 date of change.
    const auto coluna = [&](int c) { return linha.siblingAtColumn(c).data().toString(); };
    EXPECT_EQ(coluna(3), QStringLiteral("13/12/2026 14:05"));
    EXPECT_EQ(coluna(1), QStringLiteral("3 KB"));
    EXPECT_EQ(coluna(2), QStringLiteral("Arquivo CMP"));
    EXPECT_EQ(d.ModeloLista()->index(copSeg + QStringLiteral("/Sub")).siblingAtColumn(2).data().toString(),
              QStringLiteral("Pasta de arquivos"));
    lista->setColumnWidth(0, 160);
    janelateste::SalvaTela(&d, QStringLiteral("QmtDialogos"), QStringLiteral("salvar_datas"));
    // The default locale belongs to the whole process and would otherwise carry over to the tests
    // that follow.
    QLocale::setDefault(QLocale::c());
}

// Enter in the name field acts as the dialog's own button, so the keyboard
// alone gets a file named and the dialog closed.
TEST_F(QmtDialogos, EnterNoNome_FazOQueOBotaoFaz)
{
    for (const bool salvar : {true, false}) {
        SCOPED_TRACE(salvar ? "salvar" : "abrir");
        std::unique_ptr<TQmtFileDialogBase> d;
        if (salvar)
            d = std::make_unique<TQmtSaveDialogBox>();
        else
            d = std::make_unique<TQmtOpenDialogBox>();
        d->DiretorioInicial = copSeg;
        d->show();
        janelateste::Processa();
        d->Interface()->Edit1->setFocus();
        // A file that exists, since the open dialog leaves NomeArquivo alone for a name it cannot
        // find.
        d->Interface()->Edit1->setText(QStringLiteral("notas.txt"));
        QTest::keyClick(d->Interface()->Edit1, Qt::Key_Return);
        janelateste::Processa();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->NomeArquivo, copSeg + QStringLiteral("/notas.txt"));
    }
}

TEST_F(QmtDialogos, SalvarComPastaInexistente_AvisaEVaiParaCopSeg)
{
    TQmtSaveDialogBox d;
    // Only the folder part is lost: the warning comes once, the tree falls back to CopSeg, and
    // "Copia.cmp" stays in the name field.
    d.NomeArquivo = home.file(QStringLiteral("nao/existe/Copia.cmp"));
    d.show();
    janelateste::Processa();
    ASSERT_EQ(home.messages.shown.size(), 1u);
    EXPECT_EQ(home.messages.lastText(), QStringLiteral("Diretório não localizado, será selecionado o diretório padrão."));
    EXPECT_EQ(d.CaminhoArvore(), copSeg);
    EXPECT_EQ(d.Interface()->Edit1->text(), QStringLiteral("Copia.cmp"));
}

// The OK rules of both dialogs, one row a case: what the name field holds and
// which list item is selected, what NomeArquivo ends as and whether it closed.
struct CasoOk {
    bool salvar;
    const char *campo;
    // Empty when no list item is to be selected.
    const char *selecionado;
    const char *esperado; // relative to CopSeg; "=" unchanged
    bool fecha;
    bool mensagem;
};

// WithParamInterface adds the parameter to the existing fixture, so each row gets its own folder
// tree and its own empty message record.
class QmtDialogosOk : public QmtDialogos, public ::testing::WithParamInterface<CasoOk> {};

TEST_P(QmtDialogosOk, Regras)
{
    const CasoOk c = GetParam();
    std::unique_ptr<TQmtFileDialogBase> d;
    if (c.salvar)
        d = std::make_unique<TQmtSaveDialogBox>();
    else
        d = std::make_unique<TQmtOpenDialogBox>();
    d->DiretorioInicial = copSeg;
    // A marker that no row expects as a file name: finding it afterwards proves that OK did not
    // write to NomeArquivo.
    d->NomeArquivo = QStringLiteral("anterior");
    d->show();
    janelateste::Processa();
    // Filled after show, which sets the field itself from NomeArquivo.
    d->Interface()->Edit1->setText(QString::fromUtf8(c.campo));
    if (*c.selecionado)
        Seleciona(*d, QString::fromUtf8(c.selecionado));
    d->SpeedButton2Click();
    EXPECT_EQ(d->result() == QDialog::Accepted && !d->isVisible(), c.fecha);
    const QString esperado = QString::fromUtf8(c.esperado);
    EXPECT_EQ(d->NomeArquivo, esperado == QLatin1String("=") ? QStringLiteral("anterior") : copSeg + QLatin1Char('/') + esperado);
    EXPECT_EQ(!home.messages.shown.empty(), c.mensagem);
    if (c.mensagem) {
        EXPECT_EQ(home.messages.lastText(), QStringLiteral("Selecione um arquivo."));
    }
}

// Only text in the field can change NomeArquivo. With the field empty, a selected item is enough
// to close without a message, yet "anterior" stays; with neither, the message shows and the dialog
// remains open. Opening a name that does not exist closes too, again leaving "anterior".
INSTANTIATE_TEST_SUITE_P(Casos, QmtDialogosOk,
                         ::testing::Values(CasoOk{true, "Nova.cmp", "", "Nova.cmp", true, false},
                                           CasoOk{true, "", "", "=", false, true},
                                           CasoOk{true, "", "CopSeg.cmp", "=", true, false},
                                           CasoOk{false, "", "", "=", false, true},
                                           CasoOk{false, "notas.txt", "", "notas.txt", true, false},
                                           CasoOk{false, "naoexiste.cmp", "", "=", true, false}));

TEST_F(QmtDialogos, CliquesNaLista_PreenchemONome)
{
    TQmtOpenDialogBox abrir;
    abrir.DiretorioInicial = copSeg;
    abrir.show();
    janelateste::Processa();
    EXPECT_EQ(abrir.windowTitle(), QStringLiteral("Abrir arquivo"));
    // Called only for its wait, so that the list is loaded before a row is selected.
    Nomes(abrir);
    Seleciona(abrir, QStringLiteral("notas.txt"));
    abrir.ShellListView1Click();
    EXPECT_EQ(abrir.Interface()->Edit1->text(), QStringLiteral("notas.txt"));
    Seleciona(abrir, QStringLiteral("Sub"));
    abrir.ShellListView1Click();
    EXPECT_EQ(abrir.Interface()->Edit1->text(), QString()); // a folder is not a file to open
    janelateste::SalvaTela(&abrir, QStringLiteral("QmtDialogos"), QStringLiteral("abrir"));

    // Double click on a folder opens it in the tree; on a file it is OK.
    abrir.ShellListView1DblClick();
    // Sub is still the selected row from the step above, so the double click acts on it.
    EXPECT_EQ(abrir.CaminhoArvore(), copSeg + QStringLiteral("/Sub"));
    EXPECT_EQ(Nomes(abrir), QStringList{"dentro.cmp"});
    Seleciona(abrir, QStringLiteral("dentro.cmp"));
    abrir.ShellListView1Click();
    abrir.ShellListView1DblClick();
    EXPECT_EQ(abrir.result(), QDialog::Accepted);
    EXPECT_EQ(abrir.NomeArquivo, copSeg + QStringLiteral("/Sub/dentro.cmp"));

    // The save dialog takes folders' names too, but not while the name is locked.
    TQmtSaveDialogBox salvar;
    salvar.DiretorioInicial = copSeg;
    salvar.show();
    janelateste::Processa();
    Nomes(salvar);
    Seleciona(salvar, QStringLiteral("Sub"));
    salvar.ShellListView1Click();
    EXPECT_EQ(salvar.Interface()->Edit1->text(), QStringLiteral("Sub"));
    salvar.Interface()->Edit1->setText(QStringLiteral("fixo.txt"));
    // Read-only is what locks the name: the click on CopSeg.cmp below must leave "fixo.txt" in
    // place.
    salvar.Interface()->Edit1->setReadOnly(true);
    Seleciona(salvar, QStringLiteral("CopSeg.cmp"));
    salvar.ShellListView1Click();
    EXPECT_EQ(salvar.Interface()->Edit1->text(), QStringLiteral("fixo.txt"));
}

TEST_F(QmtDialogos, TipoDoItem_DaAExtensao)
{
    // The second item has no dot in its pattern, "*dbk", and must still give ".dbk"; the "*.*"
    // item gives no extension at all.
    const std::pair<const char *, const char *> casos[] = {
        {"Texto (*.txt)", ".txt"},
        {"Cópia de Segurança de Declaração (*dbk)", ".dbk"},
        {"Todos os arquivos (*.*)", ""},
        {"Arquivos PDF (*.pdf)", ".pdf"},
    };
    for (const auto &[item, extensao] : casos)
        EXPECT_EQ(TQmtFileDialogBase::ExtensaoDoTipo(QString::fromUtf8(item)), QString::fromUtf8(extensao)) << item;
    EXPECT_EQ(TQmtFileDialogs::FiltroDialogo(QStringLiteral("A (*.a);;B (*.b)")), QStringLiteral("A (*.a)|B (*.b)"));
}

TEST_F(QmtDialogos, Pasta_MostraAEscolhida_ECanceladoNaoMuda)
{
    // Registered before Executar, which returns only once the dialog has closed; the callback is
    // what works the dialog meanwhile.
    janelateste::QuandoAbrir<TQmtFolderDialogBox>([&](TQmtFolderDialogBox *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Selecione uma Pasta"));
        EXPECT_EQ(d->Interface()->lbFolder->text(), copSeg);
        EXPECT_TRUE(d->SelecionaPasta(copSeg + QStringLiteral("/Sub")));
        EXPECT_EQ(d->Interface()->lbFolder->text(), copSeg + QStringLiteral("/Sub"));
        janelateste::SalvaTela(d, QStringLiteral("QmtDialogos"), QStringLiteral("pasta"));
        d->Interface()->ZorvButton1->Click();
    });
    QString pasta;
    EXPECT_TRUE(TQmtFolderDialogBox::Executar(copSeg, pasta));
    EXPECT_EQ(pasta, copSeg + QStringLiteral("/Sub"));

    janelateste::QuandoAbrir<TQmtFolderDialogBox>([](TQmtFolderDialogBox *d) { d->Interface()->ZorvButton2->Click(); });
    QString nada;
    EXPECT_FALSE(TQmtFolderDialogBox::Executar(copSeg, nada));
    // Cancelling returns false and also leaves the caller's string untouched.
    EXPECT_TRUE(nada.isEmpty());
    EXPECT_TRUE(TQmtFolderDialogBox::NomeOculto(QStringLiteral("Lixeira")));
    EXPECT_FALSE(TQmtFolderDialogBox::NomeOculto(QStringLiteral("CopSeg")));
}

TEST_F(QmtDialogos, Servico_RespondeAoSeam)
{
    TQmtFileDialogs servico;
    janelateste::QuandoAbrir<TQmtSaveDialogBox>([&](TQmtSaveDialogBox *d) {
        EXPECT_EQ(d->CaminhoArvore(), copSeg);
        // The filter passed to the service replaces the dialog's own types and is already the
        // current one.
        EXPECT_EQ(d->Interface()->ComboBox2->currentText(), QStringLiteral("Arquivos PDF (*.pdf)"));
        d->Interface()->Edit1->setText(QStringLiteral("rel.pdf"));
        d->SpeedButton2Click();
    });
    EXPECT_EQ(servico.saveFileName(QStringLiteral("Salvar"), copSeg, QStringLiteral("Arquivos PDF (*.pdf)")),
              copSeg + QStringLiteral("/rel.pdf"));

    janelateste::QuandoAbrir<TQmtOpenDialogBox>([](TQmtOpenDialogBox *d) { d->SpeedButton3Click(); });
    // A cancelled dialog answers with an empty name, the caller's only sign that nothing was
    // chosen.
    EXPECT_EQ(servico.openFileName(QStringLiteral("Abrir"), copSeg, QString()), QString());
}

} // namespace
