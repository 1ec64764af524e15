// The restore wizard from the main window: a whole database over another, a
// declaration deleted and brought back, and the failures that must leave the
// current files as they were (another version, a damaged archive, a backup
// that lacks a file, a cancelled unpacking).
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTreeView>

#include "ShellTeste.h"
#include "platform/archive/Compression.h"
#include "platform/fb/FbDatabase.h"
#include "platform/os/AppPaths.h"
#include "shell/FAssistCopSeg.h"
#include "shell/FAssistRestCopSeg.h"
#include "shell/RestauraCopia.h"
#include "ui/Qmt_FileDialogBox.h"
#include "ui_FAssistCopSeg.h"
#include "ui_FAssistRestCopSeg.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

// Fixture that drives the backup and restore wizards through the main window's menu, then compares
// what is on disk (Declaracoes) with what the catalogue lists (Catalogados). A test takes both
// before and after a restore, so a file without its row, or a row without its file, shows up.
class RestauraCopiaTeste : public JanelaPrincipalTeste {
protected:
    static QStringList Declaracoes()
    {
        // Sorted by name, so that two listings can be compared whole and first() names the same
        // file each time.
        QStringList nomes = QDir(AppPaths::dataDir()).entryList({QStringLiteral("ZORV2014*.FDB")}, QDir::Files, QDir::Name);
        // This name also fits the pattern ZORV2014*.FDB, so it has to be taken out or it would
        // count as one more declaration.
        nomes.removeAll(QStringLiteral("ZORV2014PD.FDB"));
        return nomes;
    }
    static int Catalogados()
    {
        return bancos::Le(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")),
                          QStringLiteral("select count(*) from ZORVS"))
            .asInt();
    }

    // A backup through the backup wizard: the whole database, or the one
    // declaration of the catalogue; answers its path.
    QString Grava(bool banco)
    {
        QString destino;
        // The handler is registered before the menu click that opens the wizard. It fills destino
        // by reference, so it has to have run by the time Grava returns.
        QuandoAbrir<TFormAssistCopSeg>([&](TFormAssistCopSeg *a) {
            if (!banco) {
                // The one-declaration route has one page more: it takes three advances to reach
                // the success page, the whole database two.
                a->Interface()->RBCopDec->click();
                a->BtnAvancarClick();
            }
            a->BtnAvancarClick();
            a->BtnAvancarClick();
            // The path is read while the wizard is still open, before OK ends it.
            destino = a->Destino();
            EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaSucesso);
            a->BtnOKClick();
        });
        janela->MiGravarCopiaClick();
        Processa();
        return destino;
    }

    // Runs the restore of `arquivo` from the menu; `antes` answers the
    // question page (when shown), `fim` looks at the last page.
    void Restaura(const QString &arquivo, bool banco, std::function<void(TFormAssistRestCopSeg *)> fim,
                  const QString &tela = QString())
    {
        // The arguments are captured by copy, but the callbacks the tests pass in hold references
        // to their own locals, so the wizard must be done before Restaura returns.
        QuandoAbrir<TFormAssistRestCopSeg>([=](TFormAssistRestCopSeg *a) {
            if (!tela.isEmpty())
                SalvaTela(a, QStringLiteral("RestauraCopia"), QStringLiteral("pagina1_opcao"));
            // Only the one-declaration option is clicked; for the whole database the wizard's
            // initial choice is relied on.
            if (!banco)
                a->Interface()->RBCopDec->click();
            a->BtnAvancarClick();
            a->Interface()->EdArquivo->setText(arquivo);
            if (!tela.isEmpty())
                SalvaTela(a, QStringLiteral("RestauraCopia"), QStringLiteral("pagina2_arquivo"));
            a->BtnAvancarClick();
            // Pending events run before the page is read, because the page shown decides whether
            // there is a question to answer.
            Processa();
            // When the question page appears, fim is called twice, here and again on the last
            // page. A callback must therefore look at PaginaMostrada before it checks anything
            // about the result.
            if (a->PaginaMostrada() == TFormAssistRestCopSeg::PaginaQuestao) {
                if (!tela.isEmpty())
                    SalvaTela(a, QStringLiteral("RestauraCopia"), QStringLiteral("pagina6_questao"));
                fim(a);
                // The callback may have closed the wizard; the restore goes on only if it is still
                // on screen.
                if (a->isVisible())
                    a->BtnAvancarClick();
            }
            Processa();
            if (!tela.isEmpty())
                SalvaTela(a, QStringLiteral("RestauraCopia"), tela);
            fim(a);
            if (a->isVisible())
                a->BtnOKClick();
        });
        janela->MiRestaurarCopiaClick();
        Processa();
    }
};

TEST_F(RestauraCopiaTeste, BancoInteiro_SobreOutro_PerguntaComNumerosPorExtenso)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    // Taken while there is one declaration, which is also what the backup holds. The second
    // declaration, created after the backup, is what the restore has to remove.
    const QStringList antes = Declaracoes();
    const QString copia = Grava(true);
    ASSERT_TRUE(QFileInfo::exists(copia));
    AbreNovaDeclaracao(QSize(1000, 700), false);
    // Two files and two rows before the restore; without them the question would not speak of two
    // declarations and the drop to one would prove nothing.
    ASSERT_EQ(Declaracoes().size(), 2);
    ASSERT_EQ(Catalogados(), 2);

    QString questao;
    Restaura(copia, true, [&](TFormAssistRestCopSeg *a) {
        // First call: keep the question's text. Second call: the last page must be the success
        // page, and if it is not, the cause in Label3 goes into the test's output.
        if (a->PaginaMostrada() == TFormAssistRestCopSeg::PaginaQuestao)
            questao = a->Interface()->Label9->text();
        else
            EXPECT_EQ(a->PaginaMostrada(), TFormAssistRestCopSeg::PaginaSucesso) << a->Interface()->Label3->text().toStdString();
    }, QStringLiteral("pagina4_sucesso"));
    // Both counts are written in words: the 2 current declarations as "duas declarações", the 1 in
    // the backup as "uma declaração".
    EXPECT_EQ(questao, QStringLiteral("A base de dados atual contém duas declarações.\nAo restaurar a cópia de segurança haverá a "
                                      "substituição por outra base contendo uma declaração.\n\nCaso não deseje efetuar o "
                                      "procedimento clique em cancelar."));
    // The file of the second declaration must be gone as well, not just its row in the catalogue.
    EXPECT_EQ(Declaracoes(), antes);
    EXPECT_EQ(Catalogados(), 1);
    EXPECT_TRUE(QDir(AppPaths::tempDir()).isEmpty());
    // No ANTERIOR folder may stay behind in the data folder once the restore has succeeded.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ANTERIOR"))));
    // The open window must follow too: its collection shows the restored catalogue without a
    // restart.
    EXPECT_EQ(janela->ColecaoDeclaracoes()->Total(), 1);
}

TEST_F(RestauraCopiaTeste, UmaDeclaracao_ExcluidaEVolta)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    const QStringList antes = Declaracoes();
    const QString copia = Grava(false);
    // The suffix tells the two kinds of backup apart: .dbk holds one declaration, .cmp the whole
    // database.
    ASSERT_TRUE(copia.endsWith(QLatin1String(".dbk")));
    // The declaration goes: its row and its file.
    bancos::Executa(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")), QStringLiteral("delete from ZORVS"));
    ASSERT_TRUE(QFile::remove(AppPaths::join(AppPaths::dataDir(), antes.first())));
    // Row and file were removed behind the window's back, so its collection is brought up to date
    // before the wizard opens.
    janela->ColecaoDeclaracoes()->Atualizar();

    Restaura(copia, false, [&](TFormAssistRestCopSeg *a) {
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistRestCopSeg::PaginaSucesso) << a->Interface()->Label3->text().toStdString();
    });
    EXPECT_EQ(Declaracoes(), antes);
    EXPECT_EQ(Catalogados(), 1);
    // The restored row must point at the file that came back; trimmed, so that padding of the
    // column does not matter.
    EXPECT_EQ(bancos::Le(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")), QStringLiteral("select ARQUIVO from ZORVS"))
                  .asString()
                  .trimmed(),
              antes.first());
    EXPECT_TRUE(QDir(AppPaths::tempDir()).isEmpty());

    // Restoring it again over itself asks first; Não keeps everything.
    dir.messages.clear();
    // The answer is queued before the wizard runs, and the list was cleared just above, so that
    // front() below is the first message of this second restore.
    dir.messages.answers = {MessageService::No};
    // Restaura does not fit here: after a No the wizard stays on the file page, and Restaura would
    // go on to press OK.
    QuandoAbrir<TFormAssistRestCopSeg>([&](TFormAssistRestCopSeg *a) {
        a->Interface()->RBCopDec->click();
        a->BtnAvancarClick();
        // Everything is put in upper case, then the suffix and the folder are put back, so only
        // the base name can differ: /tmp/a/zorv1.dbk becomes /tmp/a/ZORV1.dbk. The overwrite
        // question must come up for that spelling too.
        a->Interface()->EdArquivo->setText(copia.toUpper().replace(QStringLiteral(".DBK"), QStringLiteral(".dbk")).replace(
            QFileInfo(copia).path().toUpper(), QFileInfo(copia).path()));
        a->BtnAvancarClick();
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistRestCopSeg::PaginaArquivo);
        a->reject();
    });
    janela->MiRestaurarCopiaClick();
    Processa();
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.front().text, QStringLiteral("Esta declaração já consta no banco, deseja sobrescrevê-la?"));
}

// A one-declaration backup whose declaration the model refuses when it is
// read: the restore answers a failure (no error escapes), the wizard ends on
// its failure page, and the data folder is as it was.
TEST_F(RestauraCopiaTeste, UmaDeclaracao_RecusadaPeloModelo_PaginaDeFalha)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    const QStringList antes = Declaracoes();
    QString copia = Grava(false);
    // Unpacked into a folder of the test's own and not into AppPaths::tempDir(), which has to be
    // empty at the end.
    const QString temporaria = dir.file(QStringLiteral("montagem"));
    QDir().mkpath(temporaria);
    ASSERT_EQ(Compression().decompress(copia, temporaria), Compression::Done);
    // Inside the backup the database keeps the file name it has in the data folder.
    const QString banco = temporaria + QLatin1Char('/') + antes.first();
    // The last year without the special situation: the model refuses it.
    bancos::Executa(banco, QStringLiteral("update ZORVS set AN_RETENCA = '2014', IN_ENCERRA = '0'"));
    Compression c;
    ASSERT_TRUE(c.addFile(banco));
    // Packed over the same path, so the backup keeps the name that goes with its declaration; only
    // the content has changed.
    ASSERT_EQ(c.compress(copia), Compression::Done);
    const QString atual = AppPaths::join(AppPaths::dataDir(), antes.first());
    const QDateTime alterado = QFileInfo(atual).lastModified();
    // The declaration is still there, so the wizard asks about overwriting it. Without a Yes it
    // would stop on the file page, as in the test before, and the model would never read the
    // backup.
    dir.messages.answers = {MessageService::Yes, MessageService::Yes};
    // Set only on the last page. Checked after the restore, it proves that the callback got there
    // and saw the failure page, and did not merely return early.
    bool viuFalha = false;
    Restaura(copia, false, [&](TFormAssistRestCopSeg *a) {
        if (a->PaginaMostrada() == TFormAssistRestCopSeg::PaginaQuestao)
            return;
        viuFalha = a->PaginaMostrada() == TFormAssistRestCopSeg::PaginaFalha;
        EXPECT_EQ(a->Interface()->Label4->text(), QStringLiteral("Houve um erro na restauração de cópia de segurança."));
        // The cause, as the model words it.
        EXPECT_TRUE(a->Interface()->Label3->text().startsWith(
            QStringLiteral("A declaração da cópia de segurança não pôde ser restaurada: ")))
            << a->Interface()->Label3->text().toStdString();
    }, QStringLiteral("pagina5_recusada_pelo_modelo"));
    EXPECT_TRUE(viuFalha);
    EXPECT_EQ(Declaracoes(), antes);
    EXPECT_EQ(Catalogados(), 1);
    // The same modification time shows that the current file was not written to, not even with
    // equal content.
    EXPECT_EQ(QFileInfo(atual).lastModified(), alterado);
    // The backup's copy was set to 2014, so a count of 0 shows that it did not take the current
    // file's place.
    EXPECT_EQ(bancos::Le(atual, QStringLiteral("select count(*) from ZORVS where AN_RETENCA = '2014'")).asInt(), 0);
    EXPECT_TRUE(QDir(AppPaths::tempDir()).isEmpty());
}

// Failures at each step leave the current set as it was and attaching.
struct CasoFalha {
    // Chooses the branch that builds the bad backup, and also becomes the end of the test's name
    // and of the screenshot's. It must be unique and use only ASCII letters, digits and
    // underscores, as GoogleTest demands of parameter names.
    const char *nome;
    const char *texto;           // the failure page's cause
    // Left null, the detail is not compared.
    const char *causa = nullptr; // its detail, when the case checks it
};

class RestauraCopiaFalhas : public RestauraCopiaTeste, public ::testing::WithParamInterface<CasoFalha> {};

// Starts from a good backup of one declaration, swaps it for one spoiled in the way the case
// names, restores it, and checks that files, catalogue and temporary folder are as before.
TEST_P(RestauraCopiaFalhas, ConjuntoAtualFica)
{
    const std::string caso = GetParam().nome;
    AbreNovaDeclaracao(QSize(1000, 700));
    const QStringList antes = Declaracoes();
    // A good backup at first. A case name that fits no branch below would restore this one and
    // fail on the expected failure page.
    QString copia = Grava(true);
    const QString temporaria = dir.file(QStringLiteral("montagem"));
    QDir().mkpath(temporaria);
    if (caso == "danificada") {
        copia = dir.file(QStringLiteral("danificada.cmp"));
        // Plain text is no archive, so this case stops at unpacking and has its own message. The
        // other cases unpack well and fail later, in the restore itself.
        testsupport::writeBytes(copia, "isto não é uma cópia");
    } else if (caso == "catalogo_de_outro_programa") {
        // A database of the right year whose catalogue lacks its columns: the
        // engine's English about them is for the log.
        ASSERT_EQ(Compression().decompress(copia, temporaria), Compression::Done);
        const QString estranho = temporaria + QStringLiteral("/Zorv.FDB");
        QFile::remove(estranho);
        {
            // The inner scope and the disconnect end this connection before bancos::Executa opens
            // the same file below.
            fb::Database d(estranho);
            d.createDatabase(8192, QStringLiteral("WIN1252"), false);
            fb::WholeOperation::executeImmediate(d, QStringLiteral("CREATE TABLE VERSAO (ANO INTEGER, VERSAO INTEGER, GERACAO VARCHAR(20))"));
            fb::WholeOperation::executeImmediate(d, QStringLiteral("CREATE TABLE ZORVS (ZORV_DK INTEGER)"));
            d.disconnect();
        }
        // The year is 2014, as in the current files, so the case gets past what outra_versao tests
        // and fails on the columns ZORVS lacks, such as ARQUIVO.
        bancos::Executa(estranho, QStringLiteral("INSERT INTO VERSAO VALUES (2014, 120, NULL)"));
        bancos::Executa(estranho, QStringLiteral("INSERT INTO ZORVS VALUES (1)"));
        Compression c;
        ASSERT_TRUE(c.addFile(estranho));
        // The declaration's database goes in unchanged, which leaves the catalogue as the only
        // thing wrong.
        ASSERT_TRUE(c.addFile(temporaria + QLatin1Char('/') + antes.first()));
        copia = dir.file(QStringLiteral("estranha.cmp"));
        ASSERT_EQ(c.compress(copia), Compression::Done);
    } else if (caso == "outra_versao" || caso == "falta_arquivo") {
        // A backup made by hand from the current files.
        ASSERT_EQ(Compression().decompress(copia, temporaria), Compression::Done);
        if (caso == "outra_versao")
            bancos::Executa(temporaria + QStringLiteral("/Zorv.FDB"), QStringLiteral("update VERSAO set ANO = 2013"));
        Compression c;
        ASSERT_TRUE(c.addFile(temporaria + QStringLiteral("/Zorv.FDB")));
        // In falta_arquivo the declaration's database is left out while the catalogue packed above
        // still lists it; in outra_versao both files are there and only the year, 2013, differs.
        if (caso == "outra_versao") {
            ASSERT_TRUE(c.addFile(temporaria + QLatin1Char('/') + antes.first()));
        }
        copia = dir.file(QStringLiteral("feita.cmp"));
        ASSERT_EQ(c.compress(copia), Compression::Done);
    }
    Restaura(copia, true, [&](TFormAssistRestCopSeg *a) {
        // Some bad backups may get as far as the question; the checks are for the last page.
        if (a->PaginaMostrada() == TFormAssistRestCopSeg::PaginaQuestao)
            return;
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistRestCopSeg::PaginaFalha);
        EXPECT_EQ(a->Interface()->Label4->text(), QString::fromUtf8(GetParam().texto));
        if (GetParam().causa) {
            EXPECT_EQ(a->Interface()->Label3->text(), QString::fromUtf8(GetParam().causa))
                << a->Interface()->Label3->text().toStdString();
        }
    }, QStringLiteral("pagina5_") + QString::fromStdString(caso));
    EXPECT_EQ(Declaracoes(), antes);
    EXPECT_EQ(Catalogados(), 1);
    // Reading a value from the declaration's database shows more than its name in the folder: the
    // file still opens, and still holds the current year.
    EXPECT_EQ(bancos::Le(AppPaths::join(AppPaths::dataDir(), antes.first()), QStringLiteral("select ANO from VERSAO")).asInt(), 2014);
    EXPECT_TRUE(QDir(AppPaths::tempDir()).isEmpty());
}

// The first three cases give no causa, so only their headline is compared. The lambda names each
// test after its case instead of a number.
INSTANTIATE_TEST_SUITE_P(Casos, RestauraCopiaFalhas,
                         ::testing::Values(CasoFalha{"danificada", "Houve um erro na descompressão do arquivo de cópia de segurança."},
                                           CasoFalha{"outra_versao", "Houve um erro na restauração de cópia de segurança."},
                                           CasoFalha{"falta_arquivo", "Houve um erro na restauração de cópia de segurança."},
                                           CasoFalha{"catalogo_de_outro_programa",
                                                     "Houve um erro na restauração de cópia de segurança.",
                                                     "O arquivo Zorv.FDB da cópia de segurança está danificado."}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Localizar on both wizards opens the program's own dialogs in the backup
// folder; the reminder of the start finds the backup through the registry.
TEST_F(RestauraCopiaTeste, Localizar_DialogosProprios_ELembrete)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    const QString pasta = dir.file(QStringLiteral("CopSeg"));
    QuandoAbrir<TFormAssistCopSeg>([&](TFormAssistCopSeg *a) {
        a->BtnAvancarClick();
        // Registered from inside the wizard's own handler and before btnLocalizarClick, the click
        // that opens the dialog.
        QuandoAbrir<TQmtSaveDialogBox>([&](TQmtSaveDialogBox *d) {
            EXPECT_EQ(d->CaminhoArvore(), pasta);
            EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QStringLiteral("CopSeg.cmp"));
            EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentIndex(), 1);
            QTest::qWait(300); // the folders read, the tree scrolled to the selected one
            SalvaTela(d, QStringLiteral("RestauraCopia"), QStringLiteral("localizar_salvar"));
            // Typed without a suffix: the path that comes back to the wizard must end in .cmp all
            // the same.
            d->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("Semanal"));
            d->SpeedButton2Click();
        });
        a->btnLocalizarClick();
        EXPECT_EQ(a->Interface()->EdArquivo->text(), pasta + QStringLiteral("/Semanal.cmp"));
        a->BtnAvancarClick();
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaSucesso);
        a->BtnOKClick();
    });
    janela->MiGravarCopiaClick();
    Processa();
    ASSERT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/Semanal.cmp")));
    // A file of another type beside the backup, so that the single row expected in the open dialog
    // proves that its filter works.
    testsupport::writeBytes(pasta + QStringLiteral("/notas.txt"), "x");

    QuandoAbrir<TFormAssistRestCopSeg>([&](TFormAssistRestCopSeg *a) {
        a->BtnAvancarClick();
        QuandoAbrir<TQmtOpenDialogBox>([&](TQmtOpenDialogBox *d) {
            EXPECT_EQ(d->CaminhoArvore(), pasta);
            EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentText(), QStringLiteral("Cópias de segurança da base de dados (*.cmp)"));
            // The file system model reads folders in the background, so the row count is retried
            // until it is 1: Semanal.cmp without notas.txt.
            QTRY_COMPARE(d->ModeloLista()->rowCount(d->findChild<QTreeView *>(QStringLiteral("ShellListView1"))->rootIndex()), 1);
            SalvaTela(d, QStringLiteral("RestauraCopia"), QStringLiteral("localizar_abrir"));
            d->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("Semanal.cmp"));
            d->SpeedButton2Click();
        });
        a->btnLocalizarClick();
        EXPECT_EQ(a->Interface()->EdArquivo->text(), pasta + QStringLiteral("/Semanal.cmp"));
        // Only the chosen path matters here; the wizard is dismissed without restoring.
        a->reject();
    });
    janela->MiRestaurarCopiaClick();
    Processa();

    dir.messages.clear();
    janela->VerificaCopiaDeSeguranca();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    // Only the start is compared, up to "Semanal.cmp de "; what follows it is left open.
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Um arquivo de cópia de segurança foi encontrado no diretório ")
                                                    + pasta + QStringLiteral(":\n  - Semanal.cmp de ")))
        << dir.messages.lastText().toStdString();
}

// Without a readable catalogue only the whole database can come back.
TEST(RestauraCopiaSemCatalogo, SoOBancoInteiro)
{
    bancos::ProgramaComBancos programa;
    ASSERT_TRUE(programa.ok);
    // A global flag, set before the wizard is built because the options are checked right after
    // construction. It must be cleared at the end or it would reach later tests, so the checks in
    // between are EXPECT: a failing ASSERT would return before the reset.
    FalhaBancoComum = true;
    TFormAssistRestCopSeg assistente(nullptr);
    EXPECT_FALSE(assistente.Interface()->RBCopDec->isEnabled());
    EXPECT_TRUE(assistente.Interface()->RBCopBanco->isChecked());
    FalhaBancoComum = false;
}

TEST(RestauraCopiaNumeros, PorExtenso)
{
    // Compared to the letter, capitals and trailing space included: 2000 gives "duas Mil e " and
    // 100 gives "Cem".
    const std::pair<double, const char *> casos[] = {
        {0, "zero"}, {1, "uma"}, {2, "duas"}, {21, "vinte e uma"}, {100, "Cem"}, {101, "cento e uma"},
        {115, "cento e quinze"}, {1500, "uma Mil e quinhentas"}, {2000, "duas Mil e "}, {1234567, "nove Mil e duzentas e ..."},
    };
    for (const auto &[valor, texto] : casos) {
        // Above 999999.99 the result is compared with the one for 9999: 1234567 must read the same
        // as 9999.
        if (valor > 999999.99) {
            EXPECT_EQ(restauracopia::NumeroPorExtenso(valor), restauracopia::NumeroPorExtenso(9999));
            continue;
        }
        EXPECT_EQ(restauracopia::NumeroPorExtenso(valor), QString::fromUtf8(texto)) << valor;
    }
    // After ZORV, the accepted names below have 19 digits (4 for the year, 11, 4 again) or 22 (4,
    // 14, 4). This one has 20, and the answer is an empty string.
    EXPECT_EQ(restauracopia::NomeBancoDeclaracao(QStringLiteral("/x/zorv20141234567890920140.dbk")), QString());
    // The folder is dropped, the name comes back in upper case whatever the case given, and .dbk
    // becomes .FDB.
    EXPECT_EQ(restauracopia::NomeBancoDeclaracao(QStringLiteral("/x/ZORV2014123456789092014.DBK")),
              QStringLiteral("ZORV2014123456789092014.FDB"));
    EXPECT_EQ(restauracopia::NomeBancoDeclaracao(QStringLiteral("/x/zorv2014112223330001812014.dbk")),
              QStringLiteral("ZORV2014112223330001812014.FDB"));
}

} // namespace
