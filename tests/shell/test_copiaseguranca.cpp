// The backup wizard and the automatic backup at exit, started from the main
// window on a program folder of the test's own: what is written, where it is
// remembered, and what a failure leaves behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ShellTeste.h"
#include "platform/archive/Compression.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Registro.h"
#include "platform/os/Volumes.h"
#include "platform/os/Registro.h"
#include "model/Util.h"
#include "shell/FAssistCopSeg.h"
#include "shell/FCopSegAuto.h"
#include "ui_FAssistCopSeg.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

// Drives the backup wizard and the exit backup through the program's windows and checks the file,
// settings and registry values they leave. A wizard test creates a declaration, hands Executa a
// script that walks the pages with Avanca, and afterwards looks at the disk, where Conteudo
// unpacks a backup to list its files. Answers to message boxes are queued in dir.messages before
// the step that asks. The failure and cancel tests first plant a file of known bytes at the
// destination, then expect those same bytes and no .tmp file beside it.
class CopiaSegurancaTeste : public JanelaPrincipalTeste {
protected:
    // The wizard's default destination and the exit backup are both expected in this folder.
    QString PastaCopSeg() const { return dir.file(QStringLiteral("CopSeg")); }

    // The file of the one declaration in the data folder.
    static QString ColecaoArquivo()
    {
        // The pattern also matches ZORV2014PD.FDB, which is no declaration of the test and is
        // taken out below. With none or several left the result is an empty string, so a caller
        // must not take the name for granted.
        QStringList nomes = QDir(AppPaths::dataDir()).entryList({QStringLiteral("ZORV2014*.FDB")}, QDir::Files);
        nomes.removeAll(QStringLiteral("ZORV2014PD.FDB"));
        return nomes.size() == 1 ? nomes.first() : QString();
    }

    // The names inside a backup file.
    static QStringList Conteudo(const QString &arquivo)
    {
        // Unpacks into a folder that is deleted on return, so the names are read before then. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        QTemporaryDir destino;
        EXPECT_EQ(Compression().decompress(arquivo, destino.path()), Compression::Done) << arquivo.toStdString();
        QStringList nomes = QDir(destino.path()).entryList(QDir::Files);
        // The order matters to callers that compare whole lists: ignoring case, "Zorv.FDB" sorts
        // before "ZORV2014...FDB", since the full stop comes before the digit 2.
        nomes.sort(Qt::CaseInsensitive);
        return nomes;
    }

    // Runs the wizard from the menu; `roteiro` drives it once shown.
    void Executa(std::function<void(TFormAssistCopSeg *)> roteiro)
    {
        // Registered before the menu click below, because the script has to be waiting when the
        // wizard appears. The script is copied into the handler, but what it captured by reference
        // still belongs to the calling test.
        QuandoAbrir<TFormAssistCopSeg>([=](TFormAssistCopSeg *a) {
            roteiro(a);
            // A failed ASSERT in a script only leaves the script, and some scripts never press OK.
            // Closing the wizard here ends the run in those cases too.
            if (a->isVisible())
                a->reject();
        });
        janela->MiGravarCopiaClick();
        Processa();
    }

    // Must return void for ASSERT_TRUE to compile. That ASSERT leaves Avanca alone, so after a
    // failure the script carries on, still on the same page.
    static void Avanca(TFormAssistCopSeg *a)
    {
        // The click handler is called directly below, which would run even with the button
        // disabled, so the button's state is checked first.
        ASSERT_TRUE(a->BotaoAvancar()->isEnabled());
        a->BtnAvancarClick();
        Processa();
    }
};

// Accepts every default: option page, file page, success. The backup must hold the catalogue and
// the declaration, and the folder and file name must be remembered.
TEST_F(CopiaSegurancaTeste, BancoInteiro_NoPadrao_GravaELembra)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    const QString arquivoDeclaracao = ColecaoArquivo();
    ASSERT_FALSE(arquivoDeclaracao.isEmpty());
    ASSERT_TRUE(janela->findChild<QAction *>(QStringLiteral("MiGravarCopia"))->isEnabled());

    Executa([&](TFormAssistCopSeg *a) {
        SalvaTela(a, QStringLiteral("CopiaSeguranca"), QStringLiteral("pagina1_opcao"));
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Gravação de cópia de segurança"));
        Avanca(a);
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaArquivo);
        EXPECT_EQ(a->Interface()->EdArquivo->text(), PastaCopSeg() + QStringLiteral("/CopSeg.cmp"));
        SalvaTela(a, QStringLiteral("CopiaSeguranca"), QStringLiteral("pagina2_arquivo"));
        Avanca(a);
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaSucesso);
        EXPECT_TRUE(a->Interface()->Label7->text().endsWith(PastaCopSeg() + QStringLiteral("/CopSeg.cmp")));
        SalvaTela(a, QStringLiteral("CopiaSeguranca"), QStringLiteral("pagina5_sucesso"));
        a->BtnOKClick();
    });

    const QString copia = PastaCopSeg() + QStringLiteral("/CopSeg.cmp");
    ASSERT_TRUE(QFileInfo::exists(copia));
    // The work file must not outlive a successful backup.
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".tmp")));
    EXPECT_EQ(Conteudo(copia), (QStringList{QStringLiteral("Zorv.FDB"), arquivoDeclaracao}));
    // The settings file keeps folder and name under separate keys: CopSeg.cmp in the CopSeg folder
    // is stored as that folder in DirCsDefault and the bare name in ArqCsUltimo. The registry is
    // checked for the folder too.
    EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsDefault"), QString()), PastaCopSeg());
    EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("ArqCsUltimo"), QString()),
              QStringLiteral("CopSeg.cmp"));
    EXPECT_EQ(TRegistro::LeValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault")), PastaCopSeg());
    // The catalogue is back for the main window.
    EXPECT_EQ(janela->ColecaoDeclaracoes()->Total(), 1);
}

// Choosing a single declaration adds the list page between the option and the file name. The
// resulting file has the declaration's own name and holds no catalogue.
TEST_F(CopiaSegurancaTeste, UmaDeclaracao_DaLista_GravaDbk)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    const QString arquivoDeclaracao = ColecaoArquivo();
    Executa([&](TFormAssistCopSeg *a) {
        a->Interface()->RBCopDec->click();
        Avanca(a);
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaDeclaracoes);
        EXPECT_EQ(a->Interface()->DBGrDeclaracao->rowCount(), 1);
        SalvaTela(a, QStringLiteral("CopiaSeguranca"), QStringLiteral("pagina7_declaracoes"));
        // A filter that matches nothing keeps the list and says so.
        dir.messages.clear();
        a->Interface()->edtCPFCNPJ->setFocus();
        // Typed as keystrokes so that the filter reacts as it does to a user. The row count stays
        // 1 although nothing matches, so the disabled Next button is what keeps the unmatched
        // filter from going on.
        QTest::keyClicks(a->Interface()->edtCPFCNPJ, QStringLiteral("99"));
        EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Não consta declaração para este CPF/CNPJ."));
        EXPECT_EQ(a->Interface()->DBGrDeclaracao->rowCount(), 1);
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        a->Interface()->edtCPFCNPJ->clear();
        // The first four characters of the declarant's own number match again. The list looks the
        // same as before, and the difference is that Next is enabled.
        QTest::keyClicks(a->Interface()->edtCPFCNPJ, kCnpjDeclarante.left(4));
        EXPECT_TRUE(a->BotaoAvancar()->isEnabled());
        EXPECT_EQ(a->Interface()->DBGrDeclaracao->rowCount(), 1);
        Avanca(a);
        // completeBaseName drops just the last suffix, so a declaration file ZORV2014x.FDB is
        // expected as ZORV2014x.dbk.
        const QString esperado = PastaCopSeg() + QLatin1Char('/') + QFileInfo(arquivoDeclaracao).completeBaseName() + QStringLiteral(".dbk");
        EXPECT_EQ(a->Interface()->EdArquivo->text(), esperado);
        Avanca(a);
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaSucesso);
        a->BtnOKClick();
    });
    const QString copia = PastaCopSeg() + QLatin1Char('/') + QFileInfo(arquivoDeclaracao).completeBaseName() + QStringLiteral(".dbk");
    ASSERT_TRUE(QFileInfo::exists(copia));
    EXPECT_EQ(Conteudo(copia), QStringList{arquivoDeclaracao});
    // Only a whole-database backup is remembered.
    EXPECT_TRUE(TRegistro::LeValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault")).isEmpty());
}

// The file-name page's refusals and completions, one row a case.
struct CasoNome {
    const char *digitado; // "~" the test's program folder
    const char *mensagem; // "" none
    // Also decides the expected answer: an empty string means ValidaArquivo must refuse the name.
    const char *destino;  // relative to the program folder, "" none
};

// The fixture already brings the GoogleTest base class, so only the parameter interface is added.
// A class of its own keeps these parameterised cases in a separate suite from the plain TEST_F
// ones.
class CopiaSegurancaNomes : public CopiaSegurancaTeste, public ::testing::WithParamInterface<CasoNome> {};

TEST_P(CopiaSegurancaNomes, ValidaArquivo)
{
    const CasoNome c = GetParam();
    AbreNovaDeclaracao(QSize(1000, 700));
    Executa([&](TFormAssistCopSeg *a) {
        Avanca(a);
        // Without this, a message from an earlier step could be mistaken for one raised by the
        // validation.
        dir.messages.clear();
        a->Interface()->EdArquivo->setText(QString::fromUtf8(c.digitado).replace(QLatin1Char('~'), dir.path()));
        // Called directly instead of through Next, so the case stops at the validation and no
        // backup is started. Executa then closes the wizard.
        const bool ok = a->ValidaArquivo();
        EXPECT_EQ(ok, *c.destino != 0);
        // The table holds accented text as UTF-8 bytes, so it has to be decoded as such before
        // comparing. On accepted rows the empty string demands that no message text was recorded.
        EXPECT_EQ(dir.messages.lastText(), QString::fromUtf8(c.mensagem));
        if (ok) {
            EXPECT_EQ(a->Destino(), dir.path() + QLatin1Char('/') + QString::fromUtf8(c.destino));
        }
    });
}

// Three names are refused and three completed. "novas/copia" gains .cmp, "copia.CMP" keeps its
// capitals because the suffix is already there, and a path ending in a slash takes the default
// name CopSeg.cmp. The last row relies on Linux, where no folder can be created under /proc.
INSTANTIATE_TEST_SUITE_P(Casos, CopiaSegurancaNomes,
                         ::testing::Values(CasoNome{"   ", "O nome completo do arquivo deverá ser especificado.", ""},
                                           CasoNome{"relativo/copia.cmp", "O caminho selecionado não é válido", ""},
                                           CasoNome{"~/novas/copia", "", "novas/copia.cmp"},
                                           CasoNome{"~/novas/copia.CMP", "", "novas/copia.CMP"},
                                           CasoNome{"~/novas/", "", "novas/CopSeg.cmp"},
                                           CasoNome{"/proc/naopode/copia.cmp",
                                                    "Não é possível criar o diretório especificado. Verifique se o nome é válido",
                                                    ""}));

// The list is built while the declaration's file exists, and the file is removed before packing
// starts. The failure page and the last message must both name it, and the earlier backup must
// survive.
TEST_F(CopiaSegurancaTeste, ArquivoQueFalta_FalhaComONome_EAntigaFica)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    const QString copia = PastaCopSeg() + QStringLiteral("/CopSeg.cmp");
    // Recognisable bytes at the destination make the wizard ask about overwriting, and show
    // afterwards whether the old file was touched.
    testsupport::writeBytes(copia, "antiga");
    const QString arquivoDeclaracao = ColecaoArquivo();
    dir.messages.answers = {MessageService::Yes}; // overwrite
    Executa([&](TFormAssistCopSeg *a) {
        Avanca(a);
        // The declaration's file goes away between the list and the compression.
        ASSERT_TRUE(QFile::remove(AppPaths::join(AppPaths::dataDir(), arquivoDeclaracao)));
        Avanca(a);
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaFalha);
        EXPECT_TRUE(a->Interface()->Label1->text().contains(arquivoDeclaracao));
        SalvaTela(a, QStringLiteral("CopiaSeguranca"), QStringLiteral("pagina6_falha"));
        a->BtnOKClick();
    });
    EXPECT_EQ(testsupport::readBytes(copia), QByteArray("antiga"));
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".tmp")));
    EXPECT_TRUE(dir.messages.lastText().contains(arquivoDeclaracao));
}

// Agreeing to overwrite is not enough to lose the old backup: a cancel during packing must still
// leave its bytes in place.
TEST_F(CopiaSegurancaTeste, CancelarDuranteACompressao_NadaMuda)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    const QString copia = PastaCopSeg() + QStringLiteral("/CopSeg.cmp");
    testsupport::writeBytes(copia, "antiga");
    dir.messages.answers = {MessageService::Yes}; // overwrite
    // Filled in at the end of the script, while the wizard is still there to be asked; -1 remains
    // if the script never gets that far.
    int resultado = -1;
    Executa([&](TFormAssistCopSeg *a) {
        Avanca(a);
        // Pressed while the files are being packed (the progress lets it through).
        QTimer::singleShot(0, a, [a] { a->BotaoCancelar()->click(); });
        // The zero-delay click queued above fires when this call processes events while packing.
        // Queued after the call, it would come too late to interrupt anything.
        a->BtnAvancarClick();
        Processa();
        resultado = a->ModalResult();
    });
    EXPECT_EQ(resultado, TAssistenteBase::ResultadoCancela);
    EXPECT_EQ(testsupport::readBytes(copia), QByteArray("antiga"));
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".tmp")));
}

// A destination on a removable volume puts a warning page between the file name and the packing,
// so this path needs one more Next than the default one.
TEST_F(CopiaSegurancaTeste, Disquete_MostraOAviso)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    FakeVolumes volumes;
    // Keyed by the folder that the destination typed below lies in, which is how the wizard comes
    // to see that path as a diskette.
    volumes.volumes.insert(dir.file(QStringLiteral("disquete")), {1474560, true, true, false});
    Volumes::setInstance(&volumes);
    Executa([&](TFormAssistCopSeg *a) {
        Avanca(a);
        a->Interface()->EdArquivo->setText(dir.file(QStringLiteral("disquete/copia.cmp")));
        Avanca(a);
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaDisquete);
        // Only the opening words are compared, which leaves the amount that follows free to vary.
        EXPECT_TRUE(a->Interface()->Label5->text().startsWith(QStringLiteral("Você precisará aproximadamente de")));
        SalvaTela(a, QStringLiteral("CopiaSeguranca"), QStringLiteral("pagina3_disquete"));
        Avanca(a);
        EXPECT_EQ(a->PaginaMostrada(), TFormAssistCopSeg::PaginaSucesso);
        a->BtnOKClick();
    });
    // The fake lives on this test's stack, so it must be unregistered before the test returns. An
    // ASSERT added between the two setInstance calls could return early and leave a dangling
    // pointer.
    Volumes::setInstance(nullptr);
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("disquete/copia.cmp"))));
}

// The automatic backup at exit: replaces the previous one and points the
// registry at the program's backup folder, whatever the wizard wrote there.
TEST_F(CopiaSegurancaTeste, Saida_ComCopiaAutomatica_GravaEMarcaAPasta)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    // Precondition: with a declaration present the automatic backup is on and available without
    // the test switching it on.
    ASSERT_TRUE(janela->Acao(QStringLiteral("MiCopiaAuto"))->isChecked());
    ASSERT_TRUE(janela->Acao(QStringLiteral("MiCopiaAuto"))->isEnabled());
    const QString copia = PastaCopSeg() + QStringLiteral("/copsegauto.cmp");
    testsupport::writeBytes(copia, "anterior");
    // A different folder is planted so that the check after closing proves the exit backup rewrote
    // the value.
    TRegistro::GravaValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault"), dir.file(QStringLiteral("outra")));
    dir.messages.answers = {MessageService::Yes}; // "Confirma sair do programa?"
    janela->close();
    Processa();
    ASSERT_TRUE(QFileInfo::exists(copia));
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".tmp")));
    // The planted file already satisfies the existence check above. Unpacking to two names is what
    // shows that it was replaced by a real backup.
    EXPECT_EQ(Conteudo(copia).size(), 2);
    EXPECT_EQ(TRegistro::LeValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault")), PastaCopSeg());
    for (const auto &m : dir.messages.shown)
        EXPECT_FALSE(m.text.contains(QStringLiteral("falhou"))) << m.text.toStdString();
}

// Two reasons for writing nothing: first a session with no declaration, then a fresh main window
// that has one but with the option switched off.
TEST_F(CopiaSegurancaTeste, Saida_SemDeclaracaoOuDesligada_NaoGrava)
{
    ASSERT_TRUE(janela->FormCreate());
    janela->show();
    dir.messages.answers = {MessageService::Yes};
    janela->close();
    Processa();
    EXPECT_FALSE(QFileInfo::exists(PastaCopSeg() + QStringLiteral("/copsegauto.cmp")));

    // Switched off from the menu: stored in the settings file.
    janela = std::make_unique<TZorv2014>();
    AbreNovaDeclaracao(QSize(1000, 700));
    // The option starts checked, so one trigger turns it off, and the settings file must then read
    // "0".
    janela->Acao(QStringLiteral("MiCopiaAuto"))->trigger();
    EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QString()), QStringLiteral("0"));
    // Queued again because the second window asks its own question on closing.
    dir.messages.answers = {MessageService::Yes};
    janela->close();
    Processa();
    EXPECT_FALSE(QFileInfo::exists(PastaCopSeg() + QStringLiteral("/copsegauto.cmp")));
}

// Cancelled, or a declaration file that cannot be read: the previous backup
// stays, no work file is left, and only the failure is told.
TEST_F(CopiaSegurancaTeste, Automatica_CanceladaOuFalha_AnteriorFica)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    janela->MiFecharDeclaracaoClick();
    // Asks the class for its own destination, so the planted file lies exactly where the backup
    // would go.
    const QString copia = TFormCopSegAuto::ArquivoDestino();
    testsupport::writeBytes(copia, "anterior");
    {
        TFormCopSegAuto janelaAuto(janela.get());
        // Set before Executa, which calls it as the work advances. Pressing Esc from inside the
        // callback cancels the backup while it is still running.
        janelaAuto.AoProgredir = [&](int) {
            SalvaTela(&janelaAuto, QStringLiteral("CopiaSeguranca"), QStringLiteral("automatica"));
            QTest::keyClick(&janelaAuto, Qt::Key_Escape);
        };
        janelaAuto.Executa();
        // The result is 2 after a cancel and, in the second half, 0 after a failure.
        EXPECT_EQ(janelaAuto.Resultado(), 2);
    }
    EXPECT_EQ(testsupport::readBytes(copia), QByteArray("anterior"));
    EXPECT_TRUE(dir.messages.shown.empty() || dir.messages.lastText() != QStringLiteral("A cópia de segurança automática falhou."));

    // Messages are counted from here, so the failure must add exactly one to whatever came before.
    const size_t antes = dir.messages.shown.size();
    // Removing the declaration's file is what makes the second run fail.
    ASSERT_TRUE(QFile::remove(AppPaths::join(AppPaths::dataDir(), ColecaoArquivo())));
    {
        TFormCopSegAuto janelaAuto(janela.get());
        janelaAuto.Executa();
        EXPECT_EQ(janelaAuto.Resultado(), 0);
    }
    EXPECT_EQ(testsupport::readBytes(copia), QByteArray("anterior"));
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".tmp")));
    // An ASSERT, so that the text below is read only when the one new message is really there.
    ASSERT_EQ(dir.messages.shown.size(), antes + 1);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("A cópia de segurança automática falhou.")));
}

} // namespace
