// The main window's start and life: the installation databases copied into an
// empty program folder (or a clear message when there are none), the server
// configuration, the settings read at start, stray declaration files taken in
// or deleted, and a declaration created, closed, opened and deleted through
// the menus with the files and the catalogue following.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "database/IBColecaoZorv.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "shell/FAbreDeclaracao.h"
#include "ui/FAguarde.h"
#include "shell/FExcluiDeclaracao.h"
#include "shell/FNovaDeclaracao.h"
#include "ui/Excecoes.h"
#include "shell/FPrincipal.h"
#include "ui_FExcluiDeclaracao.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using shellteste::QuandoAbrir;
using shellteste::SalvaTela;

namespace {

const QString kCpf = QStringLiteral("12345678909");

class PrincipalTest : public shellteste::JanelaPrincipalTeste {
protected:
    bool Habilitada(const char *nome) const { return janela->Acao(QString::fromLatin1(nome))->isEnabled(); }
};

TEST_F(PrincipalTest, AnEmptyProgramFolderTakesTheInstalledDatabases)
{
    ASSERT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB"))));
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB"))));
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB"))));
    EXPECT_EQ(testsupport::readBytes(dir.file(QStringLiteral("Firebird.conf"))),
              QStringLiteral("RootDirectory = %1\r\n\r\n").arg(AppPaths::programDir()).toUtf8());
    EXPECT_TRUE(dir.messages.shown.empty());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Zorv 2014 - Versão 1.2"));
    EXPECT_TRUE(janela->LbAnoRet()->text().isEmpty());
    // An empty catalogue: create, yes; open and delete, no; what is not built, never.
    EXPECT_TRUE(Habilitada("MiNova"));
    EXPECT_FALSE(Habilitada("MiAbrir"));
    EXPECT_FALSE(Habilitada("MiExcluir"));
    EXPECT_FALSE(Habilitada("MiFecharDeclaracao"));
    EXPECT_TRUE(Habilitada("MiCalculadora"));
    EXPECT_TRUE(Habilitada("MiImportar"));
    for (const char *nome : {"MiGravarVuz", "MiVerificarPendencias", "MiTransmitirviaInternet",
                             "MiPesquisar", "MiGravarCopia", "ActExtrato"})
        EXPECT_FALSE(Habilitada(nome)) << nome;
    // A backup can be restored into an empty catalogue (the start-up reminder
    // points there), and the automatic backup can be switched.
    EXPECT_TRUE(Habilitada("MiRestaurarCopia"));
    EXPECT_TRUE(Habilitada("MiCopiaAuto"));
    // Automatic backup starts ticked when the setting is missing.
    EXPECT_TRUE(janela->Acao(QStringLiteral("MiCopiaAuto"))->isChecked());
    janela->show();
    SalvaTela(janela.get(), QStringLiteral("principal"), QStringLiteral("sem_declaracao"));
}

TEST_F(PrincipalTest, AMissingInstallationDatabaseIsToldAndStartUpEnds)
{
    QTemporaryDir vazia;
    TZorv2014::SetPastaInstalacao(vazia.path());
    EXPECT_FALSE(janela->FormCreate());
    EXPECT_TRUE(InicioRecusado);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(dir.messages.shown[0].text.startsWith(QStringLiteral("Não foi encontrado o banco de dados de instalação ")))
        << qPrintable(dir.messages.shown[0].text);
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Erro"));
    EXPECT_FALSE(dir.fatal.called());
}

TEST_F(PrincipalTest, SettingsDecideTheAnalyserAndTheAutomaticBackup)
{
    const struct {
        const char *automatica;
        bool marcada;
    } casos[] = {{"1", true}, {"0", false}, {"", false}, {"sim", false}};
    for (const auto &caso : casos) {
        TArquivoIni::GravaValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QString::fromLatin1(caso.automatica));
        TArquivoIni::GravaValor(QStringLiteral("Analisador"), QStringLiteral("exibe"), QStringLiteral("1"));
        TZorv2014 outra;
        ASSERT_TRUE(outra.FormCreate());
        EXPECT_EQ(outra.Acao(QStringLiteral("MiCopiaAuto"))->isChecked(), caso.marcada) << caso.automatica;
        EXPECT_TRUE(outra.Acao(QStringLiteral("actHabilitarAnalisador"))->isChecked());
    }
}

// A declaration file made by a catalogue that is then replaced by a fresh one.
QString ArquivoAvulso(const QString &niSemDV, const QString &nome)
{
    TColecaoZorv catalogo;
    TZorv d;
    d.ValidaESetAnoCalendario(QStringLiteral("2013"));
    d.GetContribuinte()->SetNiSemDV(niSemDV);
    d.GetContribuinte()->Nome().SetTexto(nome);
    d.SelecionaNaturezas();
    d.SetCodigoNatureza(d.GetContribuinte()->Tipo() == TipoNiCpf ? 9 : 0);
    catalogo.NovaDeclaracao(d);
    const QString arquivo = AppPaths::join(AppPaths::dataDir(), TColecaoZorv::NomeArquivo(d));
    TColecao::FechaBancoDeclaracao();
    return arquivo;
}

TEST_F(PrincipalTest, StrayDeclarationFilesAreTakenInAndIncompatibleOnesDeleted)
{
    ASSERT_TRUE(bancos::CopiaInstalacao());
    const QString avulso = ArquivoAvulso(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    TColecao::LiberaConexoes();
    ASSERT_TRUE(bancos::CopiaInstalacao()); // an empty catalogue again
    const QString estragado = AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014000000000000002013.FDB"));
    testsupport::writeBytes(estragado, QByteArray(4096, 'x'));
    ASSERT_TRUE(QFile::exists(avulso));

    dir.messages.answers = {MessageService::Yes, MessageService::Yes};
    ASSERT_TRUE(janela->FormCreate());
    ASSERT_GE(dir.messages.shown.size(), 3u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("Existem 2 arquivos de banco de dados de declaração no diretório de trabalho. Deseja que essas "
                             "declarações fiquem disponíveis para trabalho?"));
    EXPECT_TRUE(dir.messages.shown[1].text.startsWith(QStringLiteral("Deseja que os arquivos com versão do banco de dados")));
    EXPECT_EQ(dir.messages.shown[2].text, TErro::FormataMensagem(297, QString()));
    EXPECT_FALSE(QFile::exists(estragado));
    EXPECT_TRUE(QFile::exists(avulso));
    EXPECT_EQ(janela->ColecaoDeclaracoes()->Recontar(), 1);
    EXPECT_TRUE(Habilitada("MiAbrir"));
    // The stray declaration opens like any other.
    TZorv &d = *janela->DeclaracaoAtual();
    d.GetContribuinte()->SetNiSemDV(QStringLiteral("123456789"));
    d.SetAnoCalendario(QStringLiteral("2013"));
    EXPECT_TRUE(janela->ColecaoDeclaracoes()->AbrirDeclaracao(d));
    EXPECT_EQ(d.GetContribuinte()->Nome().Nome(), QStringLiteral("JOSE DA SILVA"));
}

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

TEST_F(PrincipalTest, OnlyTheInstallationFilesAskNothing)
{
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(TZorv2014::ArquivosDeclaracao().isEmpty());
    EXPECT_TRUE(dir.messages.shown.empty());
}

TEST_F(PrincipalTest, ADeclarationIsCreatedClosedOpenedAndDeletedThroughTheMenus)
{
    ASSERT_TRUE(janela->FormCreate());
    janela->show();

    // Nova: the picker (person), then the dialog.
    QuandoAbrir<TfrmTipoDeclarante>([](TfrmTipoDeclarante *tipo) {
        tipo->Interface()->rbPF->setChecked(true);
        QuandoAbrir<TFoNovaDeclaracao>([](TFoNovaDeclaracao *nova) {
            nova->Interface()->edtNI->setText(kCpf);
            nova->Interface()->DeNome->setText(QStringLiteral("JOSE DA SILVA"));
            SalvaTela(nova, QStringLiteral("principal"), QStringLiteral("nova_pessoa"));
            Protegido([&] { nova->BbOkClick(); });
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
    EXPECT_EQ(FrmAguarde(), nullptr);
    TZorv &d = *janela->DeclaracaoAtual();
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
    EXPECT_EQ(TColecao::BancoDeclaracao()->databaseName(), QString());
    EXPECT_TRUE(Habilitada("MiAbrir"));

    QuandoAbrir<TFoAbreDeclaracao>([](TFoAbreDeclaracao *abre) {
        EXPECT_EQ(abre->windowTitle(), QStringLiteral("Abrir declaração"));
        EXPECT_EQ(abre->Modelo()->rowCount(), 1);
        EXPECT_EQ(abre->Modelo()->Campo(0, QStringLiteral("CPF_CNPJ")).toString(), QStringLiteral("123.456.789-09"));
        SalvaTela(abre, QStringLiteral("principal"), QStringLiteral("abrir"));
        abre->SetLinhaAtual(0);
        Protegido([&] { abre->Confirma(); });
    });
    janela->MiAbrirClick();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    EXPECT_EQ(janela->DeclaracaoAtual()->Arquivo(), arquivo);
    EXPECT_EQ(FrmAguarde(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QuandoAbrir<TFoExcluiDeclaracao>([](TFoExcluiDeclaracao *exclui) {
        EXPECT_FALSE(exclui->OkHabilitado());
        exclui->Marca(0);
        EXPECT_TRUE(exclui->OkHabilitado());
        SalvaTela(exclui, QStringLiteral("principal"), QStringLiteral("excluir"));
        Protegido([&] { exclui->Confirma(); });
    });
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
    const size_t antes = dir.messages.shown.size();
    EXPECT_FALSE(janela->close());
    EXPECT_EQ(dir.messages.shown.size(), antes);
    Ocupado = false;
    dir.messages.answers = {MessageService::Yes};
    EXPECT_TRUE(janela->close());
    EXPECT_FALSE(TColecao::BancoComum() && TColecao::BancoComum()->connected());
}

TEST_F(PrincipalTest, FormsMayOpenByTheStopFlags)
{
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(janela->PodeAbrirForm(QStringLiteral("FoNovaDeclaracao")));
    FalhaBancoComum = true;
    EXPECT_FALSE(janela->PodeAbrirForm(QStringLiteral("FoNovaDeclaracao")));
    EXPECT_TRUE(janela->PodeAbrirForm(QStringLiteral("FoCalcula")));
    janela->atualizaMenus();
    EXPECT_FALSE(Habilitada("MiNova"));
    FalhaBancoComum = false;
}

} // namespace
