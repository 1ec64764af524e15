// The main window's start and life: the installation databases copied into an
// empty program folder (or a clear message when there are none), the server
// configuration, the settings read at start, stray declaration files taken in
// or deleted, and a declaration created, closed, opened and deleted through
// the menus with the files and the catalogue following.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "ShellTeste.h"
#include "BancosInstalados.h"
#include "DiscoDeTeste.h"
#include "TestSupport.h"
#include "VerificaTela.h"
#include "database/IBColecaoZorv.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Desktop.h"
#include "platform/os/Printers.h"
#include "platform/os/Registro.h"
#include "platform/report/ReportRun.h"
#include "model/Erros.h"
#include "shell/FAbreDeclaracao.h"
#include "ui/FAguarde.h"
#include "shell/FExcluiDeclaracao.h"
#include "shell/FNovaDeclaracao.h"
#include "ui/Excecoes.h"
#include "shell/FPrincipal.h"
#include "shell/AtalhosAlt.h"
#include "shell/AssistAlteracao.h"
#include "shell/FConfiguraImpressora.h"
#include "ui_FConfiguraImpressora.h"
#include <QComboBox>
#include "model/Contribuinte.h"
#include "ui_AssistAlteracao.h"
#include <QPushButton>
#include "shell/Posicionar.h"
#include "ui_FExcluiDeclaracao.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using shellteste::QuandoAbrir;
using shellteste::Processa;
using shellteste::SalvaTela;

namespace {

// Nine digits plus the two check digits 09. The window shows it as 123.456.789-09, while the data
// file carries the bare digits: ZORV2014 + 12345678909 + 2013.FDB.
const QString kCpf = QStringLiteral("12345678909");

// Tests of the main window that call FormCreate themselves, so that each can first put the folder,
// the settings or the scripted answers in the state it needs. What FormCreate finds at that moment
// decides the result; a change made afterwards needs another start, or atualizaMenus for the stop
// flags.
class PrincipalTest : public shellteste::JanelaPrincipalTeste {
protected:
    // The action is looked up by object name and dereferenced at once, so the name must belong to
    // an existing action. Tests that want a missing action reported fetch it with Acao and check
    // the pointer first.
    bool Habilitada(const char *nome) const { return janela->Acao(QString::fromLatin1(nome))->isEnabled(); }
};

// Start-up over an empty data folder. One FormCreate must copy both databases, write the server
// configuration, ask nothing, and leave the menus in the state that fits a catalogue with no
// declaration.
TEST_F(PrincipalTest, AnEmptyProgramFolderTakesTheInstalledDatabases)
{
    // The precondition that gives the later checks their meaning: were the database already there,
    // its existence after FormCreate would prove no copy.
    ASSERT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB"))));
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB"))));
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB"))));
    // Compared byte for byte, so the CRLF endings and the blank line after the entry count too.
    // For a program folder /tmp/z the whole file must be "RootDirectory = /tmp/z", CRLF, CRLF, in
    // UTF-8.
    EXPECT_EQ(testsupport::readBytes(dir.file(QStringLiteral("Firebird.conf"))),
              QStringLiteral("RootDirectory = %1\r\n\r\n").arg(AppPaths::programDir()).toUtf8());
    EXPECT_TRUE(dir.messages.shown.empty());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Zorv 2014 - Versão 1.2"));
    // The year panel is blank until a declaration is open; the test of the whole cycle sees it
    // become "Ano-calendário: 2013".
    EXPECT_TRUE(janela->LbAnoRet()->text().isEmpty());
    // An empty catalogue: create, yes; open and delete, no; what is not built, never.
    EXPECT_TRUE(Habilitada("MiNova"));
    EXPECT_FALSE(Habilitada("MiAbrir"));
    EXPECT_FALSE(Habilitada("MiExcluir"));
    EXPECT_FALSE(Habilitada("MiFecharDeclaracao"));
    EXPECT_TRUE(Habilitada("MiCalculadora"));
    EXPECT_TRUE(Habilitada("MiImportar"));
    for (const char *nome : {"MiGravarVuz", "MiVerificarPendencias", "MiPesquisar", "MiGravarCopia"})
        EXPECT_FALSE(Habilitada(nome)) << nome;
    // The transmission looks for written files: it needs no declaration.
    EXPECT_TRUE(Habilitada("MiTransmitirviaInternet"));
    // The receipts are printed from the delivered files: no declaration needed.
    EXPECT_TRUE(Habilitada("actImpRecibo"));
    // The internet pages need nothing of the program's state.
    EXPECT_TRUE(Habilitada("ActExtrato"));
    // Report headers carry the emblem.
    EXPECT_FALSE(ReportEmblem().isNull());
    // A backup can be restored into an empty catalogue (the start-up reminder
    // points there), and the automatic backup can be switched.
    EXPECT_TRUE(Habilitada("MiRestaurarCopia"));
    EXPECT_TRUE(Habilitada("MiCopiaAuto"));
    // Automatic backup starts ticked when the setting is missing.
    EXPECT_TRUE(janela->Acao(QStringLiteral("MiCopiaAuto"))->isChecked());
    janela->show();
    SalvaTela(janela.get(), QStringLiteral("principal"), QStringLiteral("sem_declaracao"));
}

// The opposite start: the folder that should supply the databases is empty. FormCreate returns
// false, raises the global InicioRecusado and shows one message box, without going through the
// fatal error path.
TEST_F(PrincipalTest, AMissingInstallationDatabaseIsToldAndStartUpEnds)
{
    QTemporaryDir vazia;
    // The installation folder is a static setting of TZorv2014, so it has to be redirected before
    // FormCreate looks for the databases. The temporary folder lives to the end of the test, so it
    // still exists, and is still empty, during the search.
    TZorv2014::SetPastaInstalacao(vazia.path());
    EXPECT_FALSE(janela->FormCreate());
    EXPECT_TRUE(InicioRecusado);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    // Just the beginning of the text is compared; the streamed text shows the whole message when
    // the check fails.
    EXPECT_TRUE(dir.messages.shown[0].text.startsWith(QStringLiteral("Não foi encontrado o banco de dados de instalação ")))
        << qPrintable(dir.messages.shown[0].text);
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Erro"));
    EXPECT_FALSE(dir.fatal.called());
}

// The installation brought its databases but the data folder cannot take
// them (here a file stands where the folder should be; a read-only folder
// does the same for a user who is not the administrator): the message names
// the folder instead of asking for a new installation.
TEST_F(PrincipalTest, ADataFolderThatCannotBeWrittenIsNamed)
{
    // A make-believe installation. Five bytes of text serve as a database here because the start
    // must end at the copy, before any engine could open the files.
    QTemporaryDir instalacao;
    for (const char *nome : {"Zorv.FDB", "ZORV2014PD.FDB"})
        testsupport::writeBytes(instalacao.filePath(QLatin1String(nome)), "banco");
    TZorv2014::SetPastaInstalacao(instalacao.path());
    // The path is taken once and kept: it serves as the folder to remove, the file to create in
    // its place, the name expected in the message and the file to clean up.
    const QString dados = AppPaths::dataDir();
    // The folder has to go first, since a file cannot be created under a name that a folder holds.
    // With a plain file there, nothing can be written below that path whatever the user's rights,
    // so the case also works for an administrator.
    QDir(dados).removeRecursively();
    testsupport::writeBytes(dados, "não é uma pasta");
    EXPECT_FALSE(janela->FormCreate());
    EXPECT_TRUE(InicioRecusado);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("Não foi possível gravar na pasta ") + dados
                  + QStringLiteral(". Verifique se a pasta existe e se há permissão de gravação nela."));
    EXPECT_FALSE(dir.fatal.called());
    // Both steps undo what this test changed: the file standing in for the data folder goes, and
    // the static installation folder stops pointing at a temporary folder that is deleted when the
    // scope ends.
    QFile::remove(dados);
    TZorv2014::SetPastaInstalacao(QString());
}

// The settings are read during FormCreate, so every case writes its values first and then starts a
// window of its own. Only "1" ticks the automatic backup among the values tried; an empty value
// unticks it, unlike a missing one, which the first test finds ticked.
TEST_F(PrincipalTest, SettingsDecideTheAnalyserAndTheAutomaticBackup)
{
    const struct {
        const char *automatica;
        bool marcada;
    } casos[] = {{"1", true}, {"0", false}, {"", false}, {"sim", false}};
    for (const auto &caso : casos) {
        TArquivoIni::GravaValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QString::fromLatin1(caso.automatica));
        TArquivoIni::GravaValor(QStringLiteral("Analisador"), QStringLiteral("exibe"), QStringLiteral("1"));
        // A second window beside the fixture's, which has not run FormCreate in this test. It
        // lives for one turn of the loop, so no state of one case can reach the next.
        TZorv2014 outra;
        ASSERT_TRUE(outra.FormCreate());
        EXPECT_EQ(outra.Acao(QStringLiteral("MiCopiaAuto"))->isChecked(), caso.marcada) << caso.automatica;
        // The analyser's setting is "1" in all four cases, so its tick must not follow the backup
        // value that changes beside it.
        EXPECT_TRUE(outra.Acao(QStringLiteral("actHabilitarAnalisador"))->isChecked());
    }
}

// A declaration file made by a catalogue that is then replaced by a fresh one.
QString ArquivoAvulso(const QString &niSemDV, const QString &nome)
{
    // Works on whatever catalogue stands in the data folder, so the databases must have been
    // copied before the call. The caller then frees the connections and copies the installation
    // again: the catalogue row is lost while the declaration file stays, which is what makes it
    // stray.
    TColecaoZorv catalogo;
    TZorv d;
    d.ValidaESetAnoCalendario(QStringLiteral("2013"));
    d.GetContribuinte()->SetNiSemDV(niSemDV);
    d.GetContribuinte()->Nome().SetTexto(nome);
    // The order matters: the nature depends on the kind of declarant, so the number must be set
    // before Tipo() is asked. A person's number, as in the callers here, takes nature 9; any other
    // kind takes 0.
    d.SelecionaNaturezas();
    d.SetCodigoNatureza(d.GetContribuinte()->Tipo() == TipoNiCpf ? 9 : 0);
    catalogo.NovaDeclaracao(d);
    // The name is derived from the declaration's own fields, so it is asked for after number and
    // year are set, and before the declaration's database is closed and the object goes out of
    // scope.
    const QString arquivo = AppPaths::join(AppPaths::dataDir(), TColecaoZorv::NomeArquivo(d));
    TColecao::FechaBancoDeclaracao();
    return arquivo;
}

// Two stray files, one good and one damaged. The start must ask about both together, take in the
// good one, offer to delete the other, and leave the catalogue with exactly one declaration.
TEST_F(PrincipalTest, StrayDeclarationFilesAreTakenInAndIncompatibleOnesDeleted)
{
    ASSERT_TRUE(bancos::CopiaInstalacao());
    const QString avulso = ArquivoAvulso(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    // The catalogue just used is still connected; its connections are released before the second
    // copy puts a fresh file in its place.
    TColecao::LiberaConexoes();
    ASSERT_TRUE(bancos::CopiaInstalacao()); // an empty catalogue again
    // The name follows the pattern of a declaration file, so this file counts among the 2 of the
    // question, but 4096 letters x are no database. Being counted and being usable are thus tested
    // apart.
    const QString estragado = AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014000000000000002013.FDB"));
    testsupport::writeBytes(estragado, QByteArray(4096, 'x'));
    ASSERT_TRUE(QFile::exists(avulso));

    // Answers are used up in the order of the questions: the first Yes takes the files in, the
    // second agrees to delete the incompatible one.
    dir.messages.answers = {MessageService::Yes, MessageService::Yes};
    ASSERT_TRUE(janela->FormCreate());
    // An ASSERT, because the next checks index the first three messages. Two are questions; the
    // third is message 297, shown after the deletion was agreed to.
    ASSERT_GE(dir.messages.shown.size(), 3u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("Existem 2 arquivos de banco de dados de declaração no diretório de trabalho. Deseja que essas "
                             "declarações fiquem disponíveis para trabalho?"));
    EXPECT_TRUE(dir.messages.shown[1].text.startsWith(QStringLiteral("Deseja que os arquivos com versão do banco de dados")));
    EXPECT_EQ(dir.messages.shown[2].text, TErro::FormataMensagem(297, QString()));
    EXPECT_FALSE(QFile::exists(estragado));
    EXPECT_TRUE(QFile::exists(avulso));
    // The catalogue is counted afresh: 2 files found, 1 deleted as incompatible, 1 listed.
    EXPECT_EQ(janela->ColecaoDeclaracoes()->Recontar(), 1);
    EXPECT_TRUE(Habilitada("MiAbrir"));
    // The stray declaration opens like any other.
    TZorv &d = *janela->DeclaracaoAtual();
    // Just the number, without its check digits, and the year are given, which is enough to find
    // the declaration. The name compared below was not set here, so it must have come in through
    // AbrirDeclaracao.
    d.GetContribuinte()->SetNiSemDV(QStringLiteral("123456789"));
    d.SetAnoCalendario(QStringLiteral("2013"));
    EXPECT_TRUE(janela->ColecaoDeclaracoes()->AbrirDeclaracao(d));
    EXPECT_EQ(d.GetContribuinte()->Nome().Nome(), QStringLiteral("JOSE DA SILVA"));
}

// One file, refused. The first answer, No, declines to list it and leads to a second question
// about deleting it; Yes there removes the file. The texts also use the singular, where two files
// are told in the plural.
TEST_F(PrincipalTest, OneStrayFileRefusedCanBeDeleted)
{
    ASSERT_TRUE(bancos::CopiaInstalacao());
    const QString avulso = ArquivoAvulso(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    TColecao::LiberaConexoes();
    ASSERT_TRUE(bancos::CopiaInstalacao());
    dir.messages.answers = {MessageService::No, MessageService::Yes};
    ASSERT_TRUE(janela->FormCreate());
    ASSERT_EQ(dir.messages.shown.size(), 2u);
    EXPECT_TRUE(dir.messages.shown[0].text.startsWith(QStringLiteral("Existe 1 arquivo de banco de dados")));
    EXPECT_EQ(dir.messages.shown[1].text, QStringLiteral("Deseja que este arquivo seja excluído?"));
    EXPECT_FALSE(QFile::exists(avulso));
    EXPECT_TRUE(janela->ColecaoDeclaracoes()->Vazia());
}

// A stray declaration file the engine refuses as read-only (a namespace of the
// child's own shows it so, as root ignores a file's mode) is not incompatible:
// it is neither counted nor offered for deletion, the clerk is told why it is
// not listed and what to do, and the start after it can be written lists it.
const char *const kVarAvulsoSomenteLeitura = "ZORV_TESTE_AVULSO_SOMENTE_LEITURA";
// These variables carry paths from the parent test to its child process: this one the parent's
// program folder, the next one the file in which the child writes what it saw.
const char *const kVarPastaAvulso = "ZORV_TESTE_AVULSO_PASTA";
const char *const kVarSaidaAvulso = "ZORV_TESTE_AVULSO_SAIDA";

// The child's half of the read-only test. It runs in a process of its own where the stray file is
// mounted read-only, starts the program on the parent's folder and writes down the outcome for the
// parent to compare. In an ordinary run the output variable is unset and it skips.
TEST_F(PrincipalTest, AvulsoSomenteLeituraFilho)
{
    const QString saida = qEnvironmentVariable(kVarSaidaAvulso);
    if (saida.isEmpty())
        GTEST_SKIP() << "run by PrincipalTest.AReadOnlyStrayFileIsNeitherIncompatibleNorDeleted only";
    // The fixture has already set up a folder of its own; this points the program at the parent's
    // folder, where the stray file and the fresh catalogue are. It must come before FormCreate.
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaAvulso));
    // Yes to take the files in, yes to any deletion offered.
    dir.messages.answers = {MessageService::Yes, MessageService::Yes};
    // FormCreate runs while the list is being built, so the messages gathered next already exist.
    // The first line gives the outcome, followed by one message after another: an extra question,
    // such as an offer to delete, would change the text the parent compares.
    QStringList linhas{janela->FormCreate() ? QStringLiteral("iniciado") : QStringLiteral("recusado")};
    for (const auto &m : dir.messages.shown)
        linhas << m.text;
    testsupport::writeBytes(saida, linhas.join(u'\n').toUtf8());
}

// The parent's half: it prepares a stray file, has the child start the program with that file
// read-only, compares the child's report, and then starts the program itself with the file
// writable again.
TEST_F(PrincipalTest, AReadOnlyStrayFileIsNeitherIncompatibleNorDeleted)
{
    // The read-only view needs a user namespace. Where the system gives none the test skips, since
    // changing the file's mode would not stop root from writing.
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a read-only file of the test's own cannot be mounted";
    ASSERT_TRUE(bancos::CopiaInstalacao());
    const QString avulso = ArquivoAvulso(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    TColecao::LiberaConexoes();
    ASSERT_TRUE(bancos::CopiaInstalacao()); // an empty catalogue again
    // Kept to prove later that the refused start did not change a single byte of the file.
    const QByteArray antes = testsupport::readBytes(avulso);
    const QString saida = dir.file(QStringLiteral("saida.txt"));
    // Takes the name of the child test, the read-only mount and the variables for the child. The
    // mount learns the file's path from the first variable by its name. A result other than 0 ends
    // the test here, since the report might then be missing.
    ASSERT_EQ(discoteste::FilhoComMontagem(QStringLiteral("PrincipalTest.AvulsoSomenteLeituraFilho"),
                                           discoteste::SomenteLeitura(QLatin1String(kVarAvulsoSomenteLeitura)),
                                           {QLatin1String(kVarAvulsoSomenteLeitura) + u'=' + avulso,
                                            QLatin1String(kVarPastaAvulso) + u'=' + dir.path(),
                                            QLatin1String(kVarSaidaAvulso) + u'=' + saida}),
              0);
    // The child had a second Yes ready for a deletion, yet the report holds just the one question
    // and the notice: nothing was offered for deletion. Both sides are turned into std::string,
    // which gtest prints as readable text when they differ.
    EXPECT_EQ(QString::fromUtf8(testsupport::readBytes(saida)).toStdString(),
              (QStringLiteral("iniciado\nExiste 1 arquivo de banco de dados de declaração no diretório de trabalho. "
                              "Deseja que essa declaração fique disponível para trabalho?\nO arquivo ")
               + avulso
               + QStringLiteral(" não foi incluído na lista de declarações: não pode ser aberto para gravação agora "
                                "(está somente para leitura, sem permissão de gravação para o seu usuário ou numa "
                                "unidade que só permite leitura). Ele não foi alterado nem apagado. Dê permissão de "
                                "gravação a esse arquivo e abra este programa novamente: a declaração que ele contém "
                                "será incluída na lista."))
                  .toStdString());
    EXPECT_EQ(testsupport::readBytes(avulso), antes);
    // Writable again: the next start lists it, whatever else the list holds by then.
    dir.messages.clear();
    // This start runs in the parent, outside the child's mount, so the file can be written. It is
    // listed without any question, as the Yes was already given in the child's start.
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(janela->ColecaoDeclaracoes()->Recontar(), 1);
    // No file ending in .INCLUSAO may remain once the declaration is listed; one left behind would
    // mean the pending inclusion was not finished.
    EXPECT_EQ(QDir(AppPaths::dataDir()).entryList({QStringLiteral("*.INCLUSAO")}, QDir::Files), QStringList());
}

// ZORV2014PD.FDB starts with ZORV2014 just as declaration files do, so a search by name alone
// could take it for one. After a plain start the list must be empty and no question asked.
TEST_F(PrincipalTest, OnlyTheInstallationFilesAskNothing)
{
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(TZorv2014::ArquivosDeclaracao().isEmpty());
    EXPECT_TRUE(dir.messages.shown.empty());
}

// One declaration through its whole life: created, closed, opened again and deleted. After each
// step the window title, the menus, the file and the catalogue are compared, because each command
// has to keep all of them in agreement. The steps build on one another and cannot be reordered.
TEST_F(PrincipalTest, ADeclarationIsCreatedClosedOpenedAndDeletedThroughTheMenus)
{
    ASSERT_TRUE(janela->FormCreate());
    janela->show();

    // Nova: the picker (person), then the dialog.
    QuandoAbrir<TfrmTipoDeclarante>([](TfrmTipoDeclarante *tipo) {
        tipo->Interface()->rbPF->setChecked(true);
        // Armed inside the picker's handler and before its OK is clicked, because that click is
        // what leads to the second dialog. Each handler has to be in place before the action that
        // opens its dialog.
        QuandoAbrir<TFoNovaDeclaracao>([](TFoNovaDeclaracao *nova) {
            nova->Interface()->edtNI->setText(kCpf);
            nova->Interface()->DeNome->setText(QStringLiteral("JOSE DA SILVA"));
            SalvaTela(nova, QStringLiteral("principal"), QStringLiteral("nova_pessoa"));
            Protegido([&] { nova->BbOkClick(); });
            // If the dialog refused the data it is still on screen and would hold up the command.
            // Rejecting it lets MiNovaClick return, so the failure shows up at the
            // DeclaracaoAberta check together with the last message.
            if (nova->isVisible())
                nova->reject();
        });
        tipo->Interface()->bbOK->click();
    });
    dir.messages.answers = {MessageService::Yes}; // "Confirma a criação da declaração CPF: ...?"
    janela->MiNovaClick();
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.shown.back().caption, QStringLiteral("Criar nova Zorv"));
    EXPECT_EQ(dir.messages.shown.back().text, QStringLiteral("Confirma a criação da declaração CPF: 123.456.789-09?"));
    // The waiting window must be gone once the command returns; the same is checked after opening.
    EXPECT_EQ(FrmAguarde(), nullptr);
    TZorv &d = *janela->DeclaracaoAtual();
    // The file name is ZORV2014, the digits of the number and the year: here
    // ZORV2014123456789092013.FDB. The name is used again after opening and after deletion, to
    // show that it is the same file throughout.
    const QString arquivo = QStringLiteral("ZORV2014") + kCpf + QStringLiteral("2013.FDB");
    // Opened as the open dialog opens one: key and file name known.
    EXPECT_EQ(d.Arquivo(), arquivo);
    EXPECT_FALSE(d.GetChaveDeclaracao().isEmpty());
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), arquivo)));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Zorv 2014 - 123.456.789-09 - JOSE DA SILVA - Versão 1.2"));
    EXPECT_EQ(janela->LbAnoRet()->text(), QStringLiteral("Ano-calendário: 2013"));
    EXPECT_TRUE(Habilitada("MiFecharDeclaracao"));
    EXPECT_FALSE(janela->Acao(QStringLiteral("ActAltera"))->isVisible()); // a person
    SalvaTela(janela.get(), QStringLiteral("principal"), QStringLiteral("com_declaracao"));

    janela->MiFecharDeclaracaoClick();
    EXPECT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Zorv 2014 - Versão 1.2"));
    // Closing must also let go of the declaration's database, not just change the window: while
    // the connection still names the file, a later deletion or replacement of it would be at risk.
    EXPECT_EQ(TColecao::BancoDeclaracao()->databaseName(), QString());
    EXPECT_TRUE(Habilitada("MiAbrir"));

    QuandoAbrir<TFoAbreDeclaracao>([](TFoAbreDeclaracao *abre) {
        EXPECT_EQ(abre->windowTitle(), QStringLiteral("Abrir declaração"));
        EXPECT_EQ(abre->Modelo()->rowCount(), 1);
        EXPECT_EQ(abre->Modelo()->Campo(0, QStringLiteral("CPF_CNPJ")).toString(), QStringLiteral("123.456.789-09"));
        SalvaTela(abre, QStringLiteral("principal"), QStringLiteral("abrir"));
        // Row 0 is the sole row, as checked above; it is chosen explicitly so that Confirma does
        // not depend on what the dialog preselects.
        abre->SetLinhaAtual(0);
        Protegido([&] { abre->Confirma(); });
    });
    janela->MiAbrirClick();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    EXPECT_EQ(janela->DeclaracaoAtual()->Arquivo(), arquivo);
    EXPECT_EQ(FrmAguarde(), nullptr);
    // No wait cursor may be left behind. Override cursors form a stack in Qt, so one set without a
    // matching restore would stay over the whole program.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // OK stays off until a row is marked, so nothing can be deleted by merely confirming the
    // dialog.
    QuandoAbrir<TFoExcluiDeclaracao>([](TFoExcluiDeclaracao *exclui) {
        EXPECT_FALSE(exclui->OkHabilitado());
        exclui->Marca(0);
        EXPECT_TRUE(exclui->OkHabilitado());
        SalvaTela(exclui, QStringLiteral("principal"), QStringLiteral("excluir"));
        Protegido([&] { exclui->Confirma(); });
    });
    // The earlier messages are dropped so that index 0 is the deletion's own question. The
    // declaration is open at this point: the command must close it, remove its file and its
    // catalogue row, and switch off MiAbrir, as nothing is left to open.
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    janela->MiExcluirClick();
    EXPECT_FALSE(janela->DeclaracaoAberta());
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Deseja excluir a declaração selecionada?"));
    EXPECT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), arquivo)));
    EXPECT_TRUE(janela->ColecaoDeclaracoes()->Vazia());
    EXPECT_FALSE(Habilitada("MiAbrir"));
}

// Closing the window passes three cases: the user says No, a command is running, and the user says
// Yes. Only the last lets close() return true and disconnects the common database.
TEST_F(PrincipalTest, ExitAsksAndClosesTheCollections)
{
    ASSERT_TRUE(janela->FormCreate());
    janela->show();
    dir.messages.answers = {MessageService::No};
    EXPECT_FALSE(janela->close());
    EXPECT_EQ(dir.messages.shown.back().text, QStringLiteral("Confirma sair do programa?"));
    EXPECT_EQ(dir.messages.shown.back().caption, QStringLiteral("Sair do programa"));
    // Refused silently while a command runs.
    Ocupado = true;
    // The count is taken before the attempt, so an unchanged count shows that the busy program
    // refused without asking. Ocupado is a global, so it must be cleared before the last close can
    // succeed.
    const size_t antes = dir.messages.shown.size();
    EXPECT_FALSE(janela->close());
    EXPECT_EQ(dir.messages.shown.size(), antes);
    Ocupado = false;
    dir.messages.answers = {MessageService::Yes};
    EXPECT_TRUE(janela->close());
    // Both outcomes are accepted: the common database object may be gone altogether, or be there
    // without a connection. The pointer is tested first for that reason.
    EXPECT_FALSE(TColecao::BancoComum() && TColecao::BancoComum()->connected());
}

TEST_F(PrincipalTest, FormsMayOpenByTheStopFlags)
{
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(janela->PodeAbrirForm(QStringLiteral("FoNovaDeclaracao")));
    // With the common database marked as failed, the form that creates a declaration is refused
    // while the calculator still opens: the flag is judged form by form.
    FalhaBancoComum = true;
    EXPECT_FALSE(janela->PodeAbrirForm(QStringLiteral("FoNovaDeclaracao")));
    EXPECT_TRUE(janela->PodeAbrirForm(QStringLiteral("FoCalcula")));
    // Setting the flag does not touch the menus by itself; they follow when they are refreshed.
    // The flag is a global, so it is cleared at the end and cannot block forms in later tests.
    janela->atualizaMenus();
    EXPECT_FALSE(Habilitada("MiNova"));
    FalhaBancoComum = false;
}

// --- the command table ------------------------------------------------------------------------------

struct Entrada {
    // The action's object name, by which Acao and ContextoAjuda find it.
    const char *acao;
    // The caption in UTF-8, with & before the accelerator letter. The letters must stay distinct
    // within a menu, which a later test checks on the open menus.
    const char *texto;
    // The shortcut as QKeySequence::toString gives it, such as "Ctrl+N"; an empty text expects no
    // shortcut at all.
    const char *atalho;
    // The help context expected from ContextoAjuda; 0 is the value expected for entries such as
    // MiSobre.
    int ajuda;
    // Whether the entry is shown after a start with no declaration open. This is apart from being
    // enabled: MiImprimir is shown but switched off at that moment.
    bool visivel;
};

// Every entry of the main window: caption, Ctrl shortcut, help context, shown.
const Entrada kEntradas[] = {
    {"MiNova", "&Nova...", "Ctrl+N", 11005, true},
    {"MiAbrir", "&Abrir...", "Ctrl+A", 11010, true},
    {"MiFecharDeclaracao", "&Fechar", "Ctrl+F", 11086, true},
    {"MiExcluir", "&Excluir...", "", 11020, true},
    {"MiImportar", "I&mportar dados...", "Ctrl+I", 11030, true},
    {"MiImprimir", "&Imprimir", "Ctrl+M", 12600, true},
    {"MiConfigurarImpressora", "&Configurar impressora...", "", 11001, true},
    {"MiVerificarPendencias", "&Verificar pendências...", "Ctrl+E", 11050, true},
    {"MiGravarVuz", "&Gravar declaração para entrega à VRQ...", "Ctrl+G", 11060, true},
    {"MiTransmitirviaInternet", "&Transmitir via internet...", "Ctrl+T", 11040, true},
    {"MiSair", "&Sair do programa", "", 11085, true},
    {"MiPesquisar", "&Pesquisar beneficiário", "Ctrl+S", 11070, true},
    {"MiImportarAnosAnteriores", "Importar &declaração de anos anteriores", "", 0, false},
    {"MiResumo", "Atualizar o resumo da &declaração", "", 12030, false},
    {"MiCalculadora", "&Calculadora", "Ctrl+L", 11080, true},
    {"MiSincronizar", "&Sincronizar o comprovante de rendimentos", "", 16500, true},
    {"MiReparaBancodeDados", "Verificação de consistência do &banco de dados", "", 11095, true},
    {"MiIndexador", "&Reorganizar tabelas de dados", "", 11095, false},
    {"actHabilitarAnalisador", "&Habilitar analisador", "", 0, false},
    {"MiGravarCopia", "&Gravar...", "", 11090, true},
    {"MiRestaurarCopia", "&Restaurar...", "", 11091, true},
    {"MiCopiaAuto", "Cópia de segurança &automática", "", 11090, true},
    {"ActAltera", "A&lteração de indicação de matriz do CNPJ", "", 50080, true},
    {"ActExtrato", "Consultar declarações &recepcionadas pela VRQ...", "", 50010, true},
    {"ActAjudaVUZ", "&Legislação", "", 50020, true},
    {"ActManualFonte", "&Manual do imposto sobre a renda retido na fonte", "", 50060, true},
    {"ActQMTAnt", "QM&T de anos anteriores", "", 50070, true},
    {"ActSuporte", "S&uporte Zorv", "", 50030, true},
    {"LeiautedoArquivo1", "L&eiaute do arquivo da declaração", "", 18000, true},
    {"ActPergResp", "Per&guntas e respostas", "", 50050, false},
    {"ActCertificacao", "&Certificação digital", "", 50095, true},
    {"MiConteudo", "&Conteúdo", "", 10000, true},
    {"MiManual", "&Instruções de preenchimento", "", 12050, false},
    {"MiAjudaCampo", "&Ajuda contextual                 F1", "", 10000, false},
    {"UsodoTeclado1", "Uso do &teclado", "", 15000, false},
    {"Ouehdenovo1", "&Novidades", "", 102, true},
    {"MiSobre", "&Sobre a Zorv", "", 0, true},
    {"actImpDecComp", "&Declaração completa", "", 0, true},
    {"actImpResumoDeclaracao", "R&esumo da declaração", "", 0, true},
};

// Turns the tool bar into a list of object names, with | for each separator, so that order and
// grouping can be compared in one step.
QStringList AcoesDaBarra(const TZorv2014 &janela)
{
    QStringList nomes;
    auto *barra = janela.findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
    for (QAction *acao : barra->actions())
        nomes << (acao->isSeparator() ? QStringLiteral("|") : acao->objectName());
    // Nameless items are cut from the end alone. One that slipped in between the buttons would
    // stay as an empty text and make the comparison fail.
    while (!nomes.isEmpty() && nomes.last().isEmpty())
        nomes.removeLast(); // the spacer and the year panel
    return nomes;
}

// Holds every entry of the table against the running window, then the order of the tool bar, the
// help button, the printing entries, the analyser's switch and the print pop-up. A command whose
// caption, shortcut, help context or visibility changes needs its row in kEntradas changed too.
TEST_F(PrincipalTest, EveryCommandHasItsCaptionShortcutHelpAndPlace)
{
    ASSERT_TRUE(janela->FormCreate());
    for (const Entrada &e : kEntradas) {
        QAction *acao = janela->Acao(QString::fromLatin1(e.acao));
        ASSERT_NE(acao, nullptr) << e.acao;
        EXPECT_EQ(acao->text(), QString::fromUtf8(e.texto)) << e.acao;
        EXPECT_EQ(acao->shortcut().toString(), QString::fromLatin1(e.atalho)) << e.acao;
        // The help context does not come from the action itself but from a static lookup by name,
        // so a renamed action has to be renamed there as well.
        EXPECT_EQ(TZorv2014::ContextoAjuda(QString::fromLatin1(e.acao)), e.ajuda) << e.acao;
        EXPECT_EQ(acao->isVisible(), e.visivel) << e.acao;
    }
    EXPECT_EQ(AcoesDaBarra(*janela),
              QStringList({"MiNova", "MiAbrir", "MiFecharDeclaracao", "|", "MiImportar", "|", "MiImprimir", "|",
                           "MiVerificarPendencias", "MiGravarVuz", "MiTransmitirviaInternet", "actAnalisarGravar", "|",
                           "MiPesquisar", "MiCalculadora", "|", "TbAjudaCampo"}));
    // The tool bar's help button is the hidden entry's twin, on F1.
    QAction *ajuda = janela->Acao(QStringLiteral("TbAjudaCampo"));
    EXPECT_TRUE(ajuda->isVisible());
    EXPECT_EQ(ajuda->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(ajuda->text(), QStringLiteral("A&juda Contextual"));
    // Printing waits for a declaration in the catalogue; every report's entry
    // is on. The analyser's writing shows only with the analyser.
    EXPECT_FALSE(Habilitada("MiImprimir"));
    // These stay enabled although their parent MiImprimir is off: the parent alone holds back
    // printing while the catalogue is empty.
    for (const char *nome : {"actImpCompRendTodos", "actImpCompRendUmBenef", "actImpResumoDeclaracao", "miResumoDeclaracao",
                             "actImpDecComp", "actImpRecibo", "actImpListaBenef", "actImpTotCodAnalitico",
                             "actImpTotCodSintetico", "actImpTotMensCod", "actImpGerencial"})
        EXPECT_TRUE(Habilitada(nome)) << nome;
    EXPECT_FALSE(janela->Acao(QStringLiteral("actAnalisarGravar"))->isVisible());
    // Triggered twice: the first shows the analyser's command, the second switches the analyser
    // off again, so the rest of the test sees the window as it started.
    janela->Acao(QStringLiteral("actHabilitarAnalisador"))->trigger();
    EXPECT_TRUE(janela->Acao(QStringLiteral("actAnalisarGravar"))->isVisible());
    janela->Acao(QStringLiteral("actHabilitarAnalisador"))->trigger();
    // The print pop-up holds the submenu's entries.
    QStringList popup;
    for (QAction *a : janela->PmImpressao()->actions())
        popup << a->text();
    EXPECT_EQ(popup, QStringList({"&Declaração completa", "&Recibo de entrega", "&Comprovante de rendimento",
                                  "&Lista de beneficiários", "&Totais por código", "R&esumo da declaração", "&Gerencial"}));
}

// Opens each main menu, the print submenu and the print pop-up, and takes a picture of each.
TEST_F(PrincipalTest, EachMenuOpensWithItsEntries)
{
    ASSERT_TRUE(janela->FormCreate());
    janela->resize(1016, 700);
    janela->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get())) << "a window that never became ready";
    // An ASSERT inside this lambda returns from the lambda alone, so a missing menu is reported
    // and the others are still tried. popup() does not wait for a choice, unlike exec(); the
    // events are then run so that the menu is drawn before the picture.
    const auto foto = [&](QMenu *menu, const QString &nome) {
        ASSERT_NE(menu, nullptr) << qPrintable(nome);
        menu->popup(janela->mapToGlobal(QPoint(10, 30)));
        Processa();
        SalvaTela(menu, QStringLiteral("principal_menus"), nome);
        menu->hide();
    };
    for (const char *nome : {"MenuDeclaracao", "MenuFerramentas", "MenuInternet", "MenuAjuda", "MiImprimir"})
        foto(janela->findChild<QMenu *>(QString::fromLatin1(nome)), QString::fromLatin1(nome));
    foto(janela->PmImpressao(), QStringLiteral("pmImpressao"));
}

// Replaces the desktop with one that records what it is asked to open. The internet commands must
// each open their own https address; the help commands must all open the same manual, or say why
// they cannot.
TEST_F(PrincipalTest, InternetCommandsOpenTheirPagesAndHelpOpensTheManual)
{
    ASSERT_TRUE(janela->FormCreate());
    RecordingDesktop desktop;
    Desktop::setInstance(&desktop);
    // Clears the instance in its destructor, so it also happens when an ASSERT leaves the test
    // early. Declared after desktop, it is destroyed first: the program never holds a pointer to a
    // desktop that is gone.
    struct Restaura {
        ~Restaura() { Desktop::setInstance(nullptr); }
    } restaura;
    QStringList esperados;
    for (const char *acao : {"ActExtrato", "ActAjudaVUZ", "ActManualFonte", "ActQMTAnt", "ActSuporte", "LeiautedoArquivo1",
                             "ActPergResp", "ActQuorvex", "ActCertificacao"}) {
        const QString endereco = TZorv2014::EnderecoInternet(QString::fromLatin1(acao));
        EXPECT_TRUE(endereco.startsWith(QLatin1String("https://"))) << acao;
        // Checked before the address is added, so it fails when two commands share a page. The
        // same list then serves as the expected record, which makes the order of opening count
        // too.
        EXPECT_FALSE(esperados.contains(endereco)) << acao;
        esperados << endereco;
        janela->Acao(QString::fromLatin1(acao))->trigger();
    }
    EXPECT_EQ(desktop.opened, esperados);

    // Help: the manual of the program folder, or a clear message.
    desktop.opened.clear();
    dir.messages.clear();
    janela->Acao(QStringLiteral("MiConteudo"))->trigger();
    // The manual has not been written yet, so the first attempt must give a message and open
    // nothing.
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Não foi encontrado o arquivo Zorv2014.pdf"));
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Ajuda"));
    const QString manual = dir.file(QStringLiteral("Zorv2014.pdf"));
    testsupport::writeBytes(manual, QByteArrayLiteral("%PDF-1.4\n"));
    dir.messages.clear();
    // Once the file exists, the four help commands lead to it, including MiManual and
    // UsodoTeclado1, which the window hides. Hence the same path is expected four times.
    for (const char *acao : {"MiConteudo", "TbAjudaCampo", "MiManual", "UsodoTeclado1"})
        janela->Acao(QString::fromLatin1(acao))->trigger();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(desktop.opened, QStringList(4, manual));
    // From here the desktop reports failure, as if no PDF reader were installed. The file is
    // present, so the message must speak of the reader, not of the file.
    desktop.succeed = false;
    janela->Acao(QStringLiteral("MiConteudo"))->trigger();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Não foi encontrado nenhum leitor de PDF instalado"));
}

// --- print dispatch --------------------------------------------------------------------------------

TEST(DespachoImpressao, TheTableRunsTheBuiltReportsAndLeavesTheOthersEmpty)
{
    const TDespachoImpressao t = TabelaImpressao();
    // Every report has its codes; 9, 13, 16 and 17 are no report of the table.
    const std::set<int> construidos = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 18, 19, 20, 21, 22, 23};
    // Runs over every code from 0 upwards, so a report added to the table without being added to
    // the set fails, and so does one removed from the table.
    for (int codigo = 0; codigo < TDespachoImpressao::Codigos; ++codigo) {
        const bool construido = construidos.count(codigo) > 0;
        EXPECT_EQ(t.Slot(codigo) != nullptr, construido) << codigo;
    }
    // A code beyond the table must give an empty slot instead of reading past its end.
    EXPECT_EQ(t.Slot(99), nullptr);
    EXPECT_TRUE(t.fechaDeclaracao[7]);
    // Pairs each kind of the print command with the code of its preview. The two numberings
    // differ: kind 7 leads to code 1, while code 7 belongs to kind 9.
    const struct {
        int tipo, codigo;
    } visualizacao[] = {{1, 10}, {2, 12}, {3, 14}, {4, 18}, {5, 5}, {6, 3}, {7, 1}, {8, 20}, {9, 7}, {10, 22}};
    for (const auto &v : visualizacao)
        EXPECT_EQ(CodigoVisualizacao(v.tipo), v.codigo) << v.tipo;
    EXPECT_EQ(TituloImpressao(1), QStringLiteral("Declaração completa"));
    // Kind 4 has a preview code but no title; kind 11 lies past the ten pairs above and gives an
    // empty title as well.
    EXPECT_EQ(TituloImpressao(4), QString());
    EXPECT_EQ(TituloImpressao(7), QStringLiteral("Totais por código - Sintético"));
    EXPECT_EQ(TituloImpressao(10), QStringLiteral("Resumo da declaração"));
    EXPECT_EQ(TituloImpressao(11), QString());
}

// Follows the print command through its gates in order: busy flag, ignored command, permission to
// open the form, the wizard, the check for data, and at last the report. The wizard and the
// reports are replaced by recorders, so each gate shows up as a call that did or did not happen.
TEST_F(PrincipalTest, ThePrintCommandGatesTheWizardAndChecksForData)
{
    ASSERT_TRUE(janela->FormCreate());
    FakePrinters impressoras;
    impressoras.systemPrinters = {QStringLiteral("Sala")};
    impressoras.systemDefault = QStringLiteral("Sala");
    Printers::setInstance(&impressoras);
    struct Restaura {
        ~Restaura() { Printers::setInstance(nullptr); }
    } restaura;
    int chamadas = 0;
    int resposta = 0;
    QString titulo;
    std::vector<int> impressos;
    // Stands in for the wizard. It takes resposta by reference, so setting that variable between
    // calls chooses the report code the wizard will "pick" next; 0 means none was chosen.
    janela->AssistRelatorios = [&](QStringList &nomes, TZorv &, TColecaoZorv &, const QString &t, QString &) {
        ++chamadas;
        titulo = t;
        nomes << QStringLiteral("um");
        return resposta;
    };
    // Every slot from 1 on gets a recorder, even those the real table leaves empty, so a wrong
    // code would be recorded instead of passing unseen. codigo is captured by value, since the
    // loop goes on changing it.
    for (int codigo = 1; codigo < TDespachoImpressao::Codigos; ++codigo)
        janela->Despacho.executa[size_t(codigo)] = [&impressos, codigo](const TPedidoImpressao &) { impressos.push_back(codigo); };

    // Busy: nothing; a command flag consumed once.
    Ocupado = true;
    janela->ImprimeTipo(1);
    Ocupado = false;
    // The flag is used up by the call it stops: this ImprimeTipo does nothing, and the following
    // one, without any reset in between, reaches the wizard.
    janela->SetIgnorarComando(true);
    janela->ImprimeTipo(1);
    EXPECT_EQ(chamadas, 0);

    // The wizard's choice: the title of the kind; 0 runs nothing.
    janela->ImprimeTipo(7);
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Totais por código - Sintético"));
    // The kind stays in the global TipoImpressao after the wizard ran, even though nothing was
    // printed, while Ocupado is clear again.
    EXPECT_EQ(TipoImpressao, 7);
    EXPECT_TRUE(impressos.empty());
    EXPECT_FALSE(Ocupado);

    // A list without beneficiaries: nothing to print, with a message.
    resposta = 5;
    dir.messages.clear();
    janela->ImprimeTipo(5);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Não existem dados a serem impressos."));
    EXPECT_TRUE(impressos.empty());

    // The receipts need no data; their work file goes afterwards. The
    // default printer out of order is told and the command goes on.
    impressoras.unavailable = {QStringLiteral("Sala")};
    resposta = 12;
    // Written beforehand, so its absence after the command shows that the receipt's work file is
    // removed once the report has run.
    const QString recibo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("Recibo.ini"));
    testsupport::writeBytes(recibo, QByteArrayLiteral("[Recibo]\r\n"));
    dir.messages.clear();
    janela->ImprimeTipo(2);
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0], 12);
    EXPECT_FALSE(QFile::exists(recibo));
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(301, QString()));

    // A refused form ends the command: the wizard does not run.
    const int antes = chamadas;
    FalhaBancoComum = true;
    janela->ImprimeTipo(1);
    FalhaBancoComum = false;
    EXPECT_EQ(chamadas, antes);
}

// --- positioning ---------------------------------------------------------------------------------

// A declaration frame that records what the positioning asks of it.
class QuadroGravador : public TQuadroDeclaracao {
public:
    // The page shown now. MostraPagina moves it, so the code under test sees the effect of its own
    // page changes. Tests set it first to choose the starting page.
    TPagina ativa = TPagina::Informacoes;
    bool colecaoAnexo = true;
    // The answer given by TipoFonte. In the cases below 0 leads codes such as 4 to the Fundos page
    // and 1 to the Advogado page.
    int tipoFonte = 0;
    // False imitates an income statement that may not be left, for instance with data still to be
    // settled.
    bool podeSairComprovante = true;
    bool anexoFalha = false;
    // What was asked, in order. The tests mostly compare the entire list, so an extra, missing or
    // misplaced call fails, not just a wrong one.
    QStringList chamadas;

    TPagina PaginaAtiva() const override { return ativa; }
    // Every page is present here, so the tests do not cover what happens when one is missing.
    bool TemPagina(TPagina) const override { return true; }
    void MostraPagina(TPagina p) override
    {
        // The page goes in as its number in TPagina; the tests build the same text with P, so
        // renumbering the enumeration does not break them.
        chamadas << QStringLiteral("pagina %1").arg(static_cast<int>(p));
        ativa = p;
    }
    bool PodeSairComprovante() override { return podeSairComprovante; }
    bool TemColecaoAnexo() const override { return colecaoAnexo; }
    int TipoFonte(qint32 chave) override
    {
        chamadas << QStringLiteral("tipo %1").arg(chave);
        return tipoFonte;
    }
    void PosicionaBeneficiarioComprovante(const QString &ni) override { chamadas << QStringLiteral("comprovante ") + ni; }
    // Always allows the reload, so whether "recarrega" appears depends on the positioning code
    // alone.
    bool PodeRecarregarComprovante() const override { return true; }
    void CarregaComprovante() override { chamadas << QStringLiteral("recarrega"); }
    void PosicionaZorvItem(TPagina q, const QString &chave) override
    {
        chamadas << QStringLiteral("item %1 %2").arg(static_cast<int>(q)).arg(chave);
    }
    void PosicionaAnexo(TPagina q, const QString &chave, int tipo) override
    {
        // Recorded before the possible exception, so a failed attempt still appears in the list
        // and can be told from one not made.
        chamadas << QStringLiteral("anexo %1 %2 %3").arg(static_cast<int>(q)).arg(chave).arg(tipo);
        if (anexoFalha)
            throw EAnexoInvalido::Create(1);
    }
    void PosicionaRemessa(const QString &a, const QString &c, const QString &b) override
    {
        chamadas << QStringLiteral("remessa %1 %2 %3").arg(a, c, b);
    }
    void PosicionaPlanoSaude(const QString &a, const QString &c, const QString &b) override
    {
        chamadas << QStringLiteral("plano %1 %2 %3").arg(a, c, b);
    }
    void PosicionaRra(const QString &a, const QString &b, quint8 c) override
    {
        chamadas << QStringLiteral("rra %1 %2 %3").arg(a, b).arg(c);
    }
    void FrameEnter(TPagina q) override { chamadas << QStringLiteral("entra %1").arg(static_cast<int>(q)); }
    void RefazTelaDependeCodigo(TPagina q) override { chamadas << QStringLiteral("refaz %1").arg(static_cast<int>(q)); }
    void EscolheAba(TPagina q, const QString &aba) override
    {
        chamadas << QStringLiteral("aba %1 %2").arg(static_cast<int>(q)).arg(aba);
    }
    void Foca(TPagina q, const QString &controle, int periodo) override
    {
        // The month is added when it is not 0: month 3 gives "foco ... mes 3", while a finding
        // without a month leaves the text as it is.
        chamadas << QStringLiteral("foco %1 %2").arg(static_cast<int>(q)).arg(controle)
                        + (periodo ? QStringLiteral(" mes %1").arg(periodo) : QString());
    }
    void ProcessaMensagens() override { chamadas << QStringLiteral("processa"); }
};

// The page's number as text, to build expected records such as "pagina " + P(page).
QString P(TPagina p)
{
    return QString::number(static_cast<int>(p));
}

// Runs each location code with the keys "7" and "12" and compares every call made on the frame.
// Having two different keys shows which one each call received: "anexo ... 7 0" and "item ... 12"
// take the first and the second.
TEST(PosicionarTeste, EachLocationCodeReachesItsPageRecordAndControl)
{
    const QString inf = P(TPagina::Informacoes), ben = P(TPagina::BeneficiariosZorv), fun = P(TPagina::Fundos),
                  adv = P(TPagina::Advogado), com = P(TPagina::Comprovante);
    const struct {
        int codigo;
        // What the frame answers when asked for the source type. It matters for codes like 4,
        // which go to either page; codes 36 and 40 go to the Advogado page although the answer is
        // 0.
        int tipoFonte;
        // The calls in order. Code 22 reads: show the beneficiaries, position item 12, process the
        // pending messages, focus DblcCodRet. The focus comes last, after the messages are
        // processed. An empty list means that the code must do nothing.
        QStringList esperado;
    } casos[] = {
        {0, 0, {"comprovante 12", "processa"}},
        {44, 0, {"pagina " + com, "comprovante 12", "recarrega", "processa"}},
        {2, 0, {"pagina " + ben, "item " + ben + " 12", "processa"}},
        {22, 0, {"pagina " + ben, "item " + ben + " 12", "processa", "foco " + ben + " DblcCodRet"}},
        {25, 0, {"pagina " + ben, "item " + ben + " 12", "processa", "aba " + ben + " TSRendimentosTrib",
                 "foco " + ben + " DgrRendimentosDeducoes"}},
        {51, 0, {"pagina " + ben, "item " + ben + " 12", "processa", "entra " + ben, "aba " + ben + " TsRendimentosIsentos",
                 "foco " + ben + " edtAnualOutros"}},
        {4, 0, {"tipo 7", "pagina " + fun, "processa"}},
        {4, 1, {"tipo 7", "pagina " + adv, "processa"}},
        // 29: the attachment of the second key, not the first.
        {29, 0, {"tipo 7", "pagina " + fun, "anexo " + fun + " 12 0", "processa", "foco " + fun + " DeNomeFundo"}},
        {31, 1, {"tipo 7", "pagina " + adv, "anexo " + adv + " 7 1", "item " + adv + " 12", "processa",
                 "foco " + adv + " DeCpfCnpjBenef"}},
        {59, 0, {"tipo 7", "pagina " + fun, "anexo " + fun + " 7 0", "item " + fun + " 12", "processa", "refaz " + fun,
                 "aba " + fun + " TsRendimentosIsentos", "foco " + fun + " edtAnualOutros"}},
        {36, 0, {"tipo 7", "pagina " + adv, "anexo " + adv + " 7 1", "processa", "foco " + adv + " DeCpfCnpjAdvogado"}},
        {40, 0, {"tipo 7", "pagina " + adv, "anexo " + adv + " 7 0", "item " + adv + " 12", "processa",
                 "foco " + adv + " DeNomeBenef"}},
        {7, 0, {"pagina " + P(TPagina::Remessa), "remessa 7 7 12"}},
        {10, 0, {"pagina " + inf, "foco " + inf + " DeNome"}},
        {11, 0, {"pagina " + inf}},
        {55, 0, {"pagina " + P(TPagina::PlanoSaude), "plano 7 55 12"}},
        {58, 0, {"pagina " + P(TPagina::RraJustica), "rra 7 12 58"}},
        {1, 0, {}}, {45, 0, {}}, {47, 0, {}}, {48, 0, {}}, {49, 0, {}}, {61, 0, {}}, {255, 0, {}},
    };
    for (const auto &c : casos) {
        QuadroGravador q;
        // Resumo is the target of none of these cases, so a page change cannot be skipped because
        // the page was already there. A new recorder for each case keeps the lists apart.
        q.ativa = TPagina::Resumo;
        q.tipoFonte = c.tipoFonte;
        ExecutaPosicionar(q, QStringLiteral("7"), QStringLiteral("12"), c.codigo);
        EXPECT_EQ(q.chamadas, c.esperado) << c.codigo;
    }
}

// The exceptions to the table above: starting on the income statement, an attachment that cannot
// be found, a month, a second key "0", no attachments at all, and a key that is no number.
TEST(PosicionarTeste, TheIncomeStatementAndTheAttachmentsHaveTheirOwnRules)
{
    const QString ben = P(TPagina::BeneficiariosZorv), adv = P(TPagina::Advogado), fun = P(TPagina::Fundos);
    // Code 2 on the income statement positions the item and stays.
    QuadroGravador dois;
    // Starting on the statement, code 2 makes no "pagina" call, whereas the same code from Resumo
    // first shows the beneficiaries.
    dois.ativa = TPagina::Comprovante;
    ExecutaPosicionar(dois, QStringLiteral("1"), QStringLiteral("12"), 2);
    EXPECT_EQ(dois.chamadas, QStringList({"item " + ben + " 12", "processa"}));
    // Code 5 there positions the process and its item, or goes to the court page when that fails.
    QuadroGravador cinco;
    cinco.ativa = TPagina::Comprovante;
    cinco.tipoFonte = 1;
    ExecutaPosicionar(cinco, QStringLiteral("3"), QStringLiteral("12"), 5);
    EXPECT_EQ(cinco.chamadas, QStringList({"tipo 3", "anexo " + adv + " 3 1", "item " + adv + " 12", "processa"}));
    cinco.chamadas.clear();
    // The attachment call now throws. The exception must be handled inside ExecutaPosicionar: the
    // item is not positioned, the court page is shown instead, and the messages are still
    // processed.
    cinco.anexoFalha = true;
    ExecutaPosicionar(cinco, QStringLiteral("3"), QStringLiteral("12"), 5);
    EXPECT_EQ(cinco.chamadas, QStringList({"tipo 3", "anexo " + adv + " 3 1", "pagina " + adv, "processa"}));
    // A statement that may not be left keeps its page; the record is still positioned, the focus not.
    QuadroGravador preso;
    preso.ativa = TPagina::Comprovante;
    preso.podeSairComprovante = false;
    ExecutaPosicionar(preso, QStringLiteral("1"), QStringLiteral("12"), 23);
    EXPECT_EQ(preso.chamadas, QStringList({"item " + ben + " 12", "processa"}));
    // A finding of one month takes the grid to that month's line.
    QuadroGravador mes;
    ExecutaPosicionar(mes, QStringLiteral("1"), QStringLiteral("12"), 25, 3);
    // Only the last call is compared, as just the month added to the focus is of interest here.
    EXPECT_EQ(mes.chamadas.last(), "foco " + ben + " DgrRendimentosDeducoes mes 3");
    // A second key "0" positions only the attachment.
    QuadroGravador zero;
    ExecutaPosicionar(zero, QStringLiteral("5"), QStringLiteral("0"), 30);
    EXPECT_EQ(zero.chamadas, QStringList({"tipo 5", "pagina " + fun, "anexo " + fun + " 5 0", "processa",
                                          "foco " + fun + " DblcCodRet"}));
    // Without an attachment collection the attachment codes do nothing.
    QuadroGravador semAnexo;
    semAnexo.colecaoAnexo = false;
    // Not even "tipo" may be recorded: the missing collection has to be noticed before the source
    // type is asked for.
    for (int codigo : {4, 5, 28, 33, 38, 43, 59, 60})
        ExecutaPosicionar(semAnexo, QStringLiteral("5"), QStringLiteral("1"), codigo);
    EXPECT_TRUE(semAnexo.chamadas.isEmpty());
    // A first key that is no number fails before anything moves.
    QuadroGravador texto;
    // The key is converted to a number before the frame is touched, so the exception leaves the
    // user on the page where he was.
    EXPECT_THROW(ExecutaPosicionar(texto, QStringLiteral("x"), QStringLiteral("1"), 30), std::exception);
    EXPECT_TRUE(texto.chamadas.isEmpty());
}

// --- Alt keys ----------------------------------------------------------------------------------------

TEST(AtalhosAltTeste, PageKeysBringTheirPagesWhenTheyAreOn)
{
    // A default state has the three optional pages off. The informations and beneficiaries pages
    // answer their keys even so, while C, U and J give Nenhuma; N and D bring no page in this
    // state.
    TEstadoPaginas desligado;
    TEstadoPaginas ligado{true, true, true};
    EXPECT_EQ(PaginaDoAtalho(Qt::Key_I, desligado), TPagina::Informacoes);
    EXPECT_EQ(PaginaDoAtalho(Qt::Key_B, desligado), TPagina::BeneficiariosZorv);
    for (int tecla : {Qt::Key_C, Qt::Key_U, Qt::Key_J, Qt::Key_N, Qt::Key_D})
        EXPECT_EQ(PaginaDoAtalho(tecla, desligado), TPagina::Nenhuma) << tecla;
    EXPECT_EQ(PaginaDoAtalho(Qt::Key_C, ligado), TPagina::Comprovante);
    EXPECT_EQ(PaginaDoAtalho(Qt::Key_U, ligado), TPagina::Fundos);
    EXPECT_EQ(PaginaDoAtalho(Qt::Key_J, ligado), TPagina::Advogado);
}

// Each row gives a page, a key and its circumstances, then the button expected and whether the key
// goes on to the focused control. Those two answers are independent: a key may press a button and
// still pass, or press nothing and be held back.
TEST(AtalhosAltTeste, RecordBarKeysByPage)
{
    using T = TPagina;
    const struct {
        T pagina;
        int tecla;
        // teclado marks a key of the numeric pad: Plus and Minus act as BbAdd and BbDelete with
        // it, and Plus without it passes untouched. bloco switches Insert, Delete and Backspace on
        // the attachment pages to the fund's own buttons, so Delete gives BbDeleteFundo instead of
        // BbDelete.
        bool teclado, bloco;
        // The object name of the button to press, empty when the key presses none.
        const char *botao;
        // True lets the key go on. On the Fundos page PageUp presses BbPrior and still passes; on
        // the beneficiaries page the record keys stop there. On Remessa, D presses nothing and is
        // held back all the same.
        bool passa;
    } casos[] = {
        {T::Informacoes, Qt::Key_PageDown, false, false, "", true},
        {T::Resumo, Qt::Key_Delete, false, false, "", true},
        {T::BeneficiariosZorv, Qt::Key_PageDown, false, false, "BbNext", false},
        {T::BeneficiariosZorv, Qt::Key_Left, false, false, "BbPrior", false},
        {T::BeneficiariosZorv, Qt::Key_Home, false, false, "BbFirst", false},
        {T::BeneficiariosZorv, Qt::Key_End, false, false, "BbLast", false},
        {T::BeneficiariosZorv, Qt::Key_Backspace, false, false, "BbDesfazer", false},
        {T::BeneficiariosZorv, Qt::Key_Insert, false, false, "BbAdd", false},
        {T::BeneficiariosZorv, Qt::Key_Plus, true, false, "BbAdd", false},
        {T::BeneficiariosZorv, Qt::Key_Plus, false, false, "", true},
        {T::BeneficiariosZorv, Qt::Key_Minus, true, false, "BbDelete", false},
        {T::BeneficiariosZorv, Qt::Key_B, false, false, "", true},
        {T::Fundos, Qt::Key_PageUp, false, false, "BbPrior", true},
        {T::Advogado, Qt::Key_End, false, true, "BbLast", true},
        {T::Fundos, Qt::Key_Delete, false, true, "BbDeleteFundo", false},
        {T::Fundos, Qt::Key_Delete, false, false, "BbDelete", false},
        {T::Advogado, Qt::Key_Insert, false, true, "BbAddFundo", false},
        {T::Advogado, Qt::Key_Backspace, false, true, "BbDesfazerFundo", false},
        {T::Comprovante, Qt::Key_Right, false, false, "BbNext", false},
        {T::Comprovante, Qt::Key_Backspace, false, false, "BbCancel", false},
        {T::Comprovante, Qt::Key_Insert, false, false, "", true},
        {T::Comprovante, Qt::Key_C, false, false, "", true},
        {T::Remessa, Qt::Key_D, false, false, "", false},
        {T::Remessa, Qt::Key_F4, false, false, "", true},
        // The list keys reach the focused list on every page.
        {T::Remessa, Qt::Key_Down, false, false, "", true},
        {T::PlanoSaude, Qt::Key_Down, false, false, "", true},
        {T::RraDeclarante, Qt::Key_Up, false, false, "", true},
        {T::BeneficiariosZorv, Qt::Key_Down, false, false, "", true},
        {T::RraJustica, Qt::Key_PageDown, false, false, "", false},
    };
    for (const auto &c : casos) {
        const TRespostaAlt r = RespostaAlt(c.pagina, c.tecla, c.teclado, c.bloco, false);
        EXPECT_EQ(r.botao, QString::fromLatin1(c.botao)) << static_cast<int>(c.pagina) << " " << c.tecla;
        EXPECT_EQ(r.passa, c.passa) << static_cast<int>(c.pagina) << " " << c.tecla;
    }
    // These three lines change one condition at a time: the nature list answers to N when the page
    // is the income statement and the last flag is set, and to neither condition alone.
    EXPECT_TRUE(RespostaAlt(T::Comprovante, Qt::Key_N, false, false, true).naturezaPJ);
    EXPECT_FALSE(RespostaAlt(T::Comprovante, Qt::Key_N, false, false, false).naturezaPJ);
    EXPECT_FALSE(RespostaAlt(T::BeneficiariosZorv, Qt::Key_N, false, false, true).naturezaPJ);
}

// --- head-office alteration ---------------------------------------------------------------------

QString CnpjDaOrdem(const QString &ordem)
{
    // An eight-digit root, the four-digit order and two calculated check digits. Order 0001 gives
    // 11222333000181 and order 0003 gives 11222333000343, so numbers of one company differ in the
    // last six digits.
    const QString base = QStringLiteral("11222333") + ordem;
    return base + TCnpj::CalculaDV(base);
}

// Drives the wizard that changes a company's number. The handlers have to be armed before
// ActAltera is triggered, and each must close the wizard, by cancelling or by finishing, for the
// command to return.
class AlteracaoTest : public shellteste::JanelaPrincipalTeste {
protected:
    // The wizard driven to its third page on the first company of the list,
    // active, the cursor in the order number as a clerk finds it.
    static void NaOrdem(TFoAssistAlteracao *a)
    {
        // The first Avançar leads to the list of companies, the second, with a row chosen, to the
        // number.
        a->BtnAvancarClick();
        a->SetLinhaAtual(0);
        a->BtnAvancarClick();
        // Key events are sent to the focused widget, and focus exists only in an active window, so
        // the window is made active and waited for before the focus is checked.
        QApplication::setActiveWindow(a);
        // A failing ASSERT returns from this helper alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that they do not go on typing into a wizard that is not
        // ready.
        ASSERT_TRUE(QTest::qWaitForWindowActive(a));
        Processa();
        ASSERT_EQ(QApplication::focusWidget(), a->Interface()->DeCpfCnpj4);
    }

    // The wizard driven to its third page on the first company of the list,
    // `ordem` and `dv` typed (the former check digits when `dv` is empty);
    // answers what the last page says, after Concluir.
    QString Altera(const QString &ordem, QString dv, const QString &telas = QString())
    {
        // Filled in by the handler through a reference, which is sound because the handler runs
        // during the trigger and the event processing below, before this function returns.
        QString mensagem;
        QuandoAbrir<TFoAssistAlteracao>([&](TFoAssistAlteracao *a) {
            auto *ui = a->Interface();
            if (!telas.isEmpty())
                SalvaTela(a, QStringLiteral("alteracao"), telas + QStringLiteral("_1"));
            a->BtnAvancarClick();
            // Both establishments must be in the catalogue before Altera is called; row 0 is
            // expected to be 0001-81, which the original number shown on the third page confirms.
            EXPECT_EQ(a->Linhas(), 2);
            a->SetLinhaAtual(0);
            if (!telas.isEmpty())
                SalvaTela(a, QStringLiteral("alteracao"), telas + QStringLiteral("_2"));
            a->BtnAvancarClick();
            EXPECT_EQ(a->PaginaMostrada(), 3);
            EXPECT_EQ(ui->DeCpfCnpjOriginal->text(), QStringLiteral("11.222.333/0001-81"));
            EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
            // The text is set by the program, so the steps that a clerk's typing and leaving the
            // field would cause are called by hand: change, then exit, first for the order and
            // then for the check digits.
            ui->DeCpfCnpj4->setText(ordem);
            a->DeCpfCnpj4Change();
            a->DeCpfCnpj4Exit();
            ui->DeCpfCnpj5->setText(dv.isEmpty() ? QStringLiteral("81") : dv);
            a->DeCpfCnpj5Change();
            a->DeCpfCnpj5Exit();
            if (!telas.isEmpty())
                SalvaTela(a, QStringLiteral("alteracao"), telas + QStringLiteral("_3"));
            // The wizard did not accept the number. It has to be cancelled here to let the command
            // return; the text in brackets tells the caller that the last page was not reached.
            if (!a->BotaoAvancar()->isEnabled()) {
                mensagem = QStringLiteral("(avançar desligado)");
                a->CancelBtnClick();
                return;
            }
            a->BtnAvancarClick();
            EXPECT_EQ(a->PaginaMostrada(), 4);
            mensagem = ui->lblMensagem->text();
            // Done whole before the page says so: a program ended on this
            // page leaves the declaration under its new number.
            if (mensagem == QStringLiteral("Base de dados alterada com sucesso.")) {
                // Looked at while the wizard is still open on its last page, before BtnOKClick, to
                // show that the file had its new name by the time the success was announced.
                EXPECT_TRUE(QFile::exists(Arquivo(QStringLiteral("11222333") + ordem + dv)));
                EXPECT_FALSE(QFile::exists(Arquivo(QStringLiteral("11222333000181"))));
            }
            if (!telas.isEmpty())
                SalvaTela(a, QStringLiteral("alteracao"), telas + QStringLiteral("_4"));
            EXPECT_FALSE(a->BotaoCancelar()->isEnabled());
            a->BtnOKClick();
        });
        janela->Acao(QStringLiteral("ActAltera"))->trigger();
        Processa();
        return mensagem;
    }

    // For 11222333000181 the file is ZORV2014112223330001812013.FDB in the data folder. The year
    // is fixed, as the declarations of these tests are all of 2013.
    QString Arquivo(const QString &cnpj) const
    {
        return AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014") + cnpj + QStringLiteral("2013.FDB"));
    }
};

// Goes from the refusals to the success on one catalogue, in that order: each refusal must leave
// the original file in place, since the next attempt starts from it, and the last attempt takes it
// away.
TEST_F(AlteracaoTest, TheHeadOfficeIsAlteredAndTheDeclarationReopensUnderTheNewNumber)
{
    // The false asks for a company instead of a person; the declaration made is that of EMPRESA UM
    // LTDA, 11222333000181.
    AbreNovaDeclaracao({1016, 700}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    // Another establishment of the root declared in the same year (the new
    // declaration dialog refuses a second one of the root; an imported or
    // older catalogue may hold one).
    ASSERT_TRUE(janela->FecharDeclaracao());
    {
        // Declared before the declaration that points to it, so it is destroyed after it.
        TErros erros(false);
        TZorv outra;
        outra.SetErros(&erros);
        outra.GetContribuinte()->SetNi(CnpjDaOrdem(QStringLiteral("0002")));
        outra.GetContribuinte()->Nome().AtribuiNome(QStringLiteral("EMPRESA DOIS LTDA"));
        outra.SetAnoCalendario(QStringLiteral("2013"));
        // Made through the collection itself, which bypasses the dialog and its check of the root.
        // Its database is closed afterwards, so that just the catalogue knows of it when the
        // wizard starts.
        ASSERT_TRUE(Protegido([&] { janela->ColecaoDeclaracoes()->NovaDeclaracao(outra); }));
        TColecao::FechaBancoDeclaracao();
    }
    ASSERT_TRUE(QFile::exists(Arquivo(CnpjDaOrdem(QStringLiteral("0002"))))) << qPrintable(dir.messages.lastText());
    const QString original = Arquivo(QStringLiteral("11222333000181"));
    ASSERT_TRUE(QFile::exists(original));
    ASSERT_TRUE(janela->Acao(QStringLiteral("ActAltera"))->isEnabled());

    // A new order number with the former check digits asks nothing: Avançar stays off.
    dir.messages.clear();
    // Order 0003 with 81 left over from 0001 is not valid, as 0003 needs 43. Since the digits are
    // unchanged, the wizard takes them as not yet typed and stays silent; the next attempt, with
    // 00 typed, is told about it.
    EXPECT_EQ(Altera(QStringLiteral("0003"), QString()), QStringLiteral("(avançar desligado)"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    // Wrong check digits: message 220.
    EXPECT_EQ(Altera(QStringLiteral("0003"), QStringLiteral("00")), QStringLiteral("(avançar desligado)"));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.back().text,
              TErro::FormataMensagem(220, TFoAssistAlteracao::DevolveFormatadoNi(QStringLiteral("11222333000300"))));
    // The number of another declaration of the same year: nothing saved.
    const QString doisDv = CnpjDaOrdem(QStringLiteral("0002")).right(2);
    EXPECT_EQ(Altera(QStringLiteral("0002"), doisDv),
              QStringLiteral("CNPJ ") + TFoAssistAlteracao::DevolveFormatadoNi(CnpjDaOrdem(QStringLiteral("0002")))
                  + QStringLiteral(" já cadastrado na base."));
    EXPECT_TRUE(QFile::exists(original));
    // A data file of the new name left in the folder: refused, nothing moves.
    const QString estranho = Arquivo(CnpjDaOrdem(QStringLiteral("0004")));
    // The catalogue knows nothing of order 0004, but a file with its name exists. Renaming over it
    // would destroy that file, so the alteration has to stop with one message and the original
    // still in place.
    ASSERT_TRUE(QFile::copy(original, estranho));
    dir.messages.clear();
    EXPECT_EQ(Altera(QStringLiteral("0004"), CnpjDaOrdem(QStringLiteral("0004")).right(2)),
              QStringLiteral("Erro: Base de dados não foi alterada."));
    EXPECT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(QFile::exists(original));
    // Removed so that the folder holds just the two real declarations for the last attempt.
    QFile::remove(estranho);

    // A free number: the file follows, the declaration reopens under it.
    const QString novo = CnpjDaOrdem(QStringLiteral("0003"));
    // The only call that passes a name for pictures, giving pagina_1 to pagina_4, one for each
    // page of the wizard.
    EXPECT_EQ(Altera(QStringLiteral("0003"), novo.right(2), QStringLiteral("pagina")),
              QStringLiteral("Base de dados alterada com sucesso."));
    EXPECT_FALSE(QFile::exists(original));
    EXPECT_TRUE(QFile::exists(Arquivo(novo)));
    ASSERT_TRUE(janela->DeclaracaoAberta());
    EXPECT_EQ(janela->DeclaracaoAtual()->GetContribuinte()->GetNi(), novo);
    EXPECT_EQ(janela->DeclaracaoAtual()->GetContribuinte()->Nome().Nome(), QStringLiteral("EMPRESA UM LTDA"));
    // Searches by the former number and year: the catalogue row must have moved to the new number,
    // not been copied to it.
    TZorv busca;
    busca.GetContribuinte()->SetNi(QStringLiteral("11222333000181"));
    busca.SetAnoCalendario(QStringLiteral("2013"));
    EXPECT_FALSE(janela->ColecaoDeclaracoes()->LocalizaDeclaracao(busca));
}

// The catalogue holds a person alone, so the wizard's list of companies is empty and no step
// forward, back or to the end may be offered.
TEST_F(AlteracaoTest, WithoutCompanyDeclarationsOnlyCancelRemains)
{
    AbreNovaDeclaracao({1016, 700});
    ASSERT_TRUE(janela->DeclaracaoAberta());
    dir.messages.clear();
    // Gathered inside the handler, while the wizard exists, and checked after it has closed;
    // reading the buttons later would touch a dialog that is gone.
    bool somenteCancelar = false;
    QuandoAbrir<TFoAssistAlteracao>([&](TFoAssistAlteracao *a) {
        a->BtnAvancarClick();
        somenteCancelar = a->Linhas() == 0 && a->BotaoCancelar()->isEnabled() && !a->BotaoVoltar()->isEnabled()
            && !a->BotaoAvancar()->isEnabled() && !a->BotaoConcluir()->isEnabled();
        a->CancelBtnClick();
    });
    janela->Acao(QStringLiteral("ActAltera"))->trigger();
    Processa();
    EXPECT_TRUE(somenteCancelar);
    // The open declaration was closed for the wizard and stays closed.
    EXPECT_FALSE(janela->DeclaracaoAberta());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// Checks the manual made by the build, not one written by a test: it must exist, be a PDF and
// contain the main chapters as text that can be extracted.
TEST(ManualTeste, TheBuiltManualIsBesideTheProgram)
{
    const QString manual = QDir(bancos::DadosConstruidos()).absoluteFilePath(QStringLiteral("../Zorv2014.pdf"));
    ASSERT_TRUE(QFile::exists(manual)) << qPrintable(manual);
    EXPECT_TRUE(testsupport::readBytes(manual).startsWith("%PDF"));
    QProcess texto;
    // The "-" makes pdftotext write to standard output, from where the text is read. The tool must
    // be installed: if it cannot start or takes longer than 30 seconds, waitForFinished returns
    // false and the test fails there.
    texto.start(QStringLiteral("pdftotext"), {manual, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char *capitulo : {"Criar a declaração", "Importar", "Verificar", "Gravar para entrega", "Transmitir",
                                 "Imprimir", "Cópia de segurança"})
        EXPECT_TRUE(conteudo.contains(QString::fromUtf8(capitulo))) << capitulo;
}

// Chooses a printer in the set-up dialog and then shows that the same command, like MiNova, opens
// nothing while another command is running.
TEST_F(PrincipalTest, PrinterSetUpChoosesThePrinterAndBusyCommandsWait)
{
    ASSERT_TRUE(janela->FormCreate());
    FakePrinters impressoras;
    impressoras.systemPrinters = {QStringLiteral("Sala"), QStringLiteral("Contabilidade")};
    impressoras.systemDefault = QStringLiteral("Sala");
    impressoras.unavailable = {QStringLiteral("Contabilidade")};
    Printers::setInstance(&impressoras);
    struct Restaura {
        ~Restaura() { Printers::setInstance(nullptr); }
    } restaura;
    QStringList oferecidas;
    QuandoAbrir<TFoConfiguraImpressora>([&](TFoConfiguraImpressora *d) {
        QComboBox *lista = d->Interface()->CbImpressora;
        for (int i = 0; i < lista->count(); ++i)
            oferecidas << lista->itemText(i);
        // Index 1 is Contabilidade, the one marked unavailable. The dialog must show it as
        // "Indisponível" and still let it be chosen.
        lista->setCurrentIndex(1);
        SalvaTela(d, QStringLiteral("principal"), QStringLiteral("configurar_impressora"));
        EXPECT_EQ(d->Interface()->LbSituacao->text(), QStringLiteral("Indisponível"));
        d->accept();
    });
    ASSERT_TRUE(Habilitada("MiConfigurarImpressora"));
    janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
    Processa();
    // The names are gathered before the choice; the program's own PDF printer follows those of the
    // system, so it is there even where no printer is installed.
    EXPECT_EQ(oferecidas, QStringList({"Sala", "Contabilidade", Printers::pdfPrinterName()}));
    EXPECT_EQ(impressoras.currentPrinter(), QStringLiteral("Contabilidade"));
    EXPECT_FALSE(Ocupado);

    // While a command runs, the guarded ones do nothing; closing is not guarded.
    Ocupado = true;
    janela->Acao(QStringLiteral("MiNova"))->trigger();
    janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
    Processa();
    // No dialog may have opened. No handler was armed for one, so a dialog appearing here would be
    // left without anything to close it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Ocupado = false;
}

// The order number comes filled in and selected: the digits typed replace
// it, and then the check digits, without a word from the wizard.
TEST_F(AlteracaoTest, TheOrderNumberAndItsDigitsTypedReplaceTheFormerOnes)
{
    // Starts from a company, 11222333000181, since the wizard lists companies.
    AbreNovaDeclaracao({1016, 700}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    const QString novo = CnpjDaOrdem(QStringLiteral("0003"));
    QString selecionado, ordem, dv;
    QuandoAbrir<TFoAssistAlteracao>([&](TFoAssistAlteracao *a) {
        auto *ui = a->Interface();
        ASSERT_NO_FATAL_FAILURE(NaOrdem(a));
        selecionado = ui->DeCpfCnpj4->selectedText();
        // From position 8, after the root, come the six digits 000343: four for the order and two
        // check digits.
        for (const QChar c : novo.mid(8, 6)) {
            // The focused widget is asked for at each key, because the caret must move by itself
            // after the fourth digit: 0003 goes to the first field, 43 to the second. The events
            // processed after each key let that move happen.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            Processa();
        }
        ordem = ui->DeCpfCnpj4->text();
        dv = ui->DeCpfCnpj5->text();
        a->CancelBtnClick();
    });
    dir.messages.clear();
    janela->Acao(QStringLiteral("ActAltera"))->trigger();
    Processa();
    EXPECT_EQ(selecionado, QStringLiteral("0001"));
    EXPECT_EQ(ordem, QStringLiteral("0003"));
    EXPECT_EQ(dv, novo.right(2));
}

// Avançar and Concluir are off on the third page until the new number is
// valid: their Alt letters, typed in the order number, do nothing, and the
// edit does not take them for letters.
TEST_F(AlteracaoTest, TheLettersOfButtonsThatAreOffTypeNothing)
{
    AbreNovaDeclaracao({1016, 700}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    QString ordem;
    int pagina = 0;
    QuandoAbrir<TFoAssistAlteracao>([&](TFoAssistAlteracao *a) {
        auto *ui = a->Interface();
        ASSERT_NO_FATAL_FAILURE(NaOrdem(a));
        ASSERT_FALSE(a->BotaoAvancar()->isEnabled());
        ASSERT_FALSE(a->BotaoConcluir()->isEnabled());
        // The order number arrives selected, so this single 0 replaces 0001. A letter accepted by
        // the edit afterwards would stand beside it in the text compared below.
        QTest::keyClick(ui->DeCpfCnpj4, Qt::Key_0);
        for (const Qt::Key letra : {Qt::Key_A, Qt::Key_O}) {
            QTest::keyClick(QApplication::focusWidget(), letra, Qt::AltModifier);
            Processa();
        }
        ordem = ui->DeCpfCnpj4->text();
        // Read before cancelling: still being on page 3 shows that neither Alt key moved the
        // wizard on.
        pagina = a->PaginaMostrada();
        a->CancelBtnClick();
    });
    dir.messages.clear();
    janela->Acao(QStringLiteral("ActAltera"))->trigger();
    Processa();
    EXPECT_EQ(ordem, QStringLiteral("0"));
    EXPECT_EQ(pagina, 3);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// The declaration's file gone from the data folder before the last page:
// the page says nothing was altered, the message names the file, and the
// catalogue row stays on the former number and file.
TEST_F(AlteracaoTest, AMissingFileLeavesTheCatalogueOnTheFormerNumber)
{
    AbreNovaDeclaracao({1016, 700}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta());
    const QString original = Arquivo(QStringLiteral("11222333000181"));
    const QString novo = CnpjDaOrdem(QStringLiteral("0003"));
    const QString guardado = dir.file(QStringLiteral("guardado.FDB"));
    QString pagina;
    QuandoAbrir<TFoAssistAlteracao>([&](TFoAssistAlteracao *a) {
        a->BtnAvancarClick();
        a->SetLinhaAtual(0);
        a->BtnAvancarClick();
        a->Interface()->DeCpfCnpj4->setText(QStringLiteral("0003"));
        a->DeCpfCnpj4Exit();
        a->Interface()->DeCpfCnpj5->setText(novo.right(2));
        a->DeCpfCnpj5Exit();
        // The declaration's file taken away before the alteration.
        TColecao::FechaBancoDeclaracao();
        // Moved away after its database was closed, so the file is not held open. It goes to the
        // program folder under another name, and the wizard finds it missing when it comes to the
        // alteration.
        EXPECT_TRUE(QFile::rename(original, guardado));
        a->BtnAvancarClick();
        pagina = a->Interface()->lblMensagem->text();
        a->BtnOKClick();
    });
    dir.messages.clear();
    janela->Acao(QStringLiteral("ActAltera"))->trigger();
    Processa();
    EXPECT_EQ(pagina, QStringLiteral("Erro: Base de dados não foi alterada."));
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("O arquivo da declaração ") + original
                  + QStringLiteral(" não foi encontrado e a declaração não foi alterada. Restaure a cópia de segurança "
                                   "desta declaração pela opção Ferramentas/Cópia de segurança/Restaurar e tente "
                                   "novamente."));
    // Nothing names the new number: no file, no catalogue row, no journal.
    EXPECT_FALSE(QFile::exists(Arquivo(novo)));
    // Both the journal and any variation of its name count, hence the second asterisk.
    EXPECT_EQ(QDir(AppPaths::dataDir()).entryList({QStringLiteral("*.ALTERACAO*")}, QDir::Files), QStringList());
    EXPECT_FALSE(janela->DeclaracaoAberta());
    // Searching for both numbers tells two failures apart: a row already moved to the new number,
    // and a row lost altogether.
    TZorv busca;
    busca.GetContribuinte()->SetNi(novo);
    busca.SetAnoCalendario(QStringLiteral("2013"));
    EXPECT_FALSE(janela->ColecaoDeclaracoes()->LocalizaDeclaracao(busca));
    TZorv anterior;
    anterior.GetContribuinte()->SetNi(QStringLiteral("11222333000181"));
    anterior.SetAnoCalendario(QStringLiteral("2013"));
    ASSERT_TRUE(janela->ColecaoDeclaracoes()->LocalizaDeclaracao(anterior));
    // Asks the catalogue database directly for the file name in the row, independently of the
    // program's own search. There is one declaration, so one row; the text is trimmed because
    // blanks around it do not matter here.
    EXPECT_EQ(bancos::Le(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")),
                         QStringLiteral("SELECT ARQUIVO FROM ZORVS"))
                  .asString()
                  .trimmed(),
              QFileInfo(original).fileName());
}

// Every entry shown in every menu of the main window (submenus and the print
// pop-up included) answers a letter of its own within its menu, and the
// keyboard reaches the print submenu of "Declaração" with its letter.
TEST_F(PrincipalTest, EveryMenuEntryHasAnAcceleratorOfItsOwnWithinItsMenu)
{
    // An open declaration is needed for the menus to show their entries in full working state; the
    // print submenu, for one, is off while the catalogue is empty.
    AbreNovaDeclaracao(QSize(1016, 700));
    std::vector<QMenu *> menus;
    for (QAction *a : janela->menuBar()->actions())
        if (a->menu())
            menus.push_back(a->menu());
    menus.push_back(janela->PmImpressao());
    // Goes by index because the vector grows inside the loop: each submenu found is added at the
    // end and visited later. Iterators would become invalid when the vector reallocates.
    for (size_t i = 0; i < menus.size(); ++i) {
        QMenu *menu = menus[i];
        // One map for each menu: the same letter may serve in two menus, but not twice in one.
        // Separators and hidden entries are left out, as nobody can press them.
        std::map<QChar, QString> letras;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (a->menu())
                menus.push_back(a->menu());
            const QChar letra = verificatela::Acelerador(a->text());
            EXPECT_FALSE(letra.isNull()) << qPrintable(menu->title() + QStringLiteral(" / ") + a->text());
            if (letra.isNull())
                continue;
            // emplace does not replace an entry that exists, so on a repeated letter onde points
            // to the first entry that used it and the message can name both.
            const auto [onde, nova] = letras.emplace(letra, a->text());
            EXPECT_TRUE(nova) << qPrintable(menu->title() + QStringLiteral(": ") + a->text() + QStringLiteral(" and ") + onde->second);
        }
    }
    // Guards the loop itself: if menus or submenus were not found, the checks above would pass for
    // want of anything to check.
    EXPECT_GE(menus.size(), 9u);

    QMenu *declaracao = janela->findChild<QMenu *>(QStringLiteral("MenuDeclaracao"));
    QMenu *imprimir = janela->findChild<QMenu *>(QStringLiteral("MiImprimir"));
    ASSERT_TRUE(declaracao && imprimir);
    ASSERT_TRUE(imprimir->menuAction()->isEnabled());
    declaracao->popup(janela->mapToGlobal(QPoint(10, 30)));
    Processa();
    QTest::keyClick(declaracao, Qt::Key_I);
    Processa();
    EXPECT_EQ(declaracao->activeAction(), imprimir->menuAction());
    EXPECT_TRUE(imprimir->isVisible());
    SalvaTela(declaracao, QStringLiteral("principal_menus"), QStringLiteral("teclaI"));
    // The submenu is hidden before the menu it hangs from, so that no pop-up remains for the tests
    // that follow.
    imprimir->hide();
    declaracao->hide();
}

// A declaration just opened: the caret stands in the declarant's name, and
// keys typed go there.
TEST_F(PrincipalTest, AnOpenedDeclarationStartsOnTheDeclarantsName)
{
    AbreNovaDeclaracao(QSize(1016, 700));
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_EQ(foco->objectName(), QStringLiteral("DeNome"));
    auto *nome = qobject_cast<QLineEdit *>(foco);
    ASSERT_NE(nome, nullptr);
    // End removes any selection and puts the caret after the last letter, so the text typed is
    // added to the name instead of replacing it.
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QStringLiteral(" JR"));
    EXPECT_EQ(nome->text(), QStringLiteral("JOSE DA SILVA JR"));
    // The commands' Ctrl keys stay the commands' with the caret in a field,
    // also where the desktop's line editing keeps Ctrl+E (end of line) and
    // the like for the edit (stood for here by a filter that claims them).
    struct LinhaDoDesktop : QObject {
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Accepting a ShortcutOverride tells Qt that the focused widget wants the key, so the
            // shortcut would not run. Returning false lets the event go on, which gives the
            // program its chance to reverse the claim.
            if (e->type() == QEvent::ShortcutOverride)
                e->accept();
            return false;
        }
    } desktop;
    // Qt calls the filter installed last first, so this claim is made before any filter that the
    // program already has on the edit.
    nome->installEventFilter(&desktop);
    for (Qt::Key letra : {Qt::Key_E, Qt::Key_G, Qt::Key_N}) {
        QKeyEvent sobrepoe(QEvent::ShortcutOverride, letra, Qt::ControlModifier);
        QApplication::sendEvent(nome, &sobrepoe);
        // Not accepted means that the key is left to the shortcut: Ctrl+E, Ctrl+G and Ctrl+N run
        // their commands with the caret in a field.
        EXPECT_FALSE(sobrepoe.isAccepted()) << letra;
    }
    // The editing keys every desktop shares stay the edit's: select all,
    // copy, paste.
    for (Qt::Key letra : {Qt::Key_A, Qt::Key_C, Qt::Key_V}) {
        QKeyEvent edicao(QEvent::ShortcutOverride, letra, Qt::ControlModifier);
        QApplication::sendEvent(nome, &edicao);
        // Ctrl+A is also the shortcut of MiAbrir, but with the caret in a field it selects the
        // text. The claim on these keys must therefore stand.
        EXPECT_TRUE(edicao.isAccepted()) << letra;
    }
    nome->removeEventFilter(&desktop);
    SalvaTela(janela.get(), QStringLiteral("principal"), QStringLiteral("aberta_foco_nome"));
}

// The window left maximised opens maximised at the next start, and one left
// at its normal size opens so.
TEST_F(PrincipalTest, TheMaximisedStateIsKeptAcrossStarts)
{
    // The state goes through a whole cycle: maximised and closed, started again, made normal and
    // closed. Closing writes it to the registry, which is why it is read there after each close.
    ASSERT_TRUE(janela->FormCreate());
    janela->showMaximized();
    Processa();
    ASSERT_TRUE(janela->isMaximized());
    dir.messages.answers = {MessageService::Yes};
    EXPECT_TRUE(janela->close());
    Processa();
    EXPECT_EQ(TRegistro::LeValor(TRegistro::ChavePrograma(), QStringLiteral("JanelaMaximizada")), QStringLiteral("1"));
    // The first window is destroyed and its connections released before the next is built.
    // Assigning the new one directly would construct it while the old one still existed, which is
    // not how two starts follow each other.
    janela.reset();
    TColecao::LiberaConexoes();

    janela = std::make_unique<TZorv2014>();
    ASSERT_TRUE(janela->FormCreate());
    // FormCreate prepares the window; this call shows it in the state that was stored. The state
    // flag is then read, after the events have been processed.
    janela->MostraComoDeixada();
    Processa();
    EXPECT_TRUE(janela->windowState() & Qt::WindowMaximized);
    // The second half proves that the stored value is also taken back: a close at normal size must
    // overwrite "1" with "0", not leave it.
    janela->showNormal();
    Processa();
    dir.messages.answers = {MessageService::Yes};
    EXPECT_TRUE(janela->close());
    Processa();
    EXPECT_EQ(TRegistro::LeValor(TRegistro::ChavePrograma(), QStringLiteral("JanelaMaximizada")), QStringLiteral("0"));
}

} // namespace
