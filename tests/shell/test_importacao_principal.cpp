// The import wizard reached from the shell: the start dialog's import choice
// and the main window's command.
#include <QAction>
#include <QKeyEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "AssistenteImportacaoTeste.h"
#include "ShellTeste.h"
#include "model/Zorv.h"
#include "shell/FInicial.h"
#include "shell/FPrincipal.h"
#include "ui_FAssistImportacao2010.h"
#include "validador/gui/FAssistImportacao.h"
#include "ui_FInicial.h"

using namespace assistenteteste;

namespace {

// The start dialog's import choice: the wizard, then the imported
// declaration loaded for the main window to open. Esc on the result page
// ends the wizard as Concluir: the import is not taken for a stopped one.
TEST_F(AssistenteImportacaoTest, DialogoInicialImportaEAbreADeclaracao)
{
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_b.txt")));
    QuandoAbrir<TFoInicial>([](TFoInicial *inicial) {
        EXPECT_TRUE(inicial->Interface()->RbImporta->isEnabled());
        inicial->Interface()->RbImporta->click();
        inicial->Confirma();
    });
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        a->BotaoAvancarOnClick();
        ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoResultado);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(a, &esc);
    });
    TZorv declaracao;
    ASSERT_TRUE(ExecutaInicial(declaracao, *catalogo));
    EXPECT_EQ(declaracao.GetContribuinte()->GetNi().toStdString(), "12345678000195");
    EXPECT_EQ(declaracao.GetAnoCalendario().toStdString(), "2013");
    EXPECT_EQ(declaracao.GetContribuinte()->Nome().Nome().toStdString(), "EMPRESA MODELO LTDA");
    EXPECT_FALSE(TArquivoDados::Existe());
}

// The main window's command: the open declaration closed, the wizard, the
// catalogue and the menus refreshed.
TEST_F(AssistenteImportacaoTest, ComandoDaJanelaPrincipal)
{
    TZorv2014::SetPastaInstalacao(bancos::DadosConstruidos());
    Ocupado = false;
    auto janela = std::make_unique<TZorv2014>();
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(janela->Acao(QStringLiteral("MiImportar"))->isEnabled());
    EXPECT_FALSE(janela->Acao(QStringLiteral("MiAbrir"))->isEnabled());
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_b.txt")));
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        a->BotaoAvancarOnClick();
        EXPECT_TRUE(a->Interface()->CheckMostrRel->isHidden());
        a->BtnOKClick();
    });
    janela->Acao(QStringLiteral("MiImportar"))->trigger();
    EXPECT_FALSE(Ocupado);
    EXPECT_FALSE(janela->DeclaracaoAberta());
    EXPECT_TRUE(janela->Acao(QStringLiteral("MiAbrir"))->isEnabled());
    EXPECT_FALSE(janela->ColecaoDeclaracoes()->Vazia());
    EXPECT_EQ(preview.previews, 0); // a clean run has nothing to report
    EXPECT_FALSE(TArquivoDados::Existe());
    janela.reset();
    TZorv2014::SetPastaInstalacao(QString());
}

// The hidden command for declarations of earlier years runs their wizard;
// it stays out of the menus.
TEST_F(AssistenteImportacaoTest, ComandoOcultoDeAnosAnteriores)
{
    TZorv2014::SetPastaInstalacao(bancos::DadosConstruidos());
    Ocupado = false;
    auto janela = std::make_unique<TZorv2014>();
    ASSERT_TRUE(janela->FormCreate());
    QAction *acao = janela->Acao(QStringLiteral("MiImportarAnosAnteriores"));
    EXPECT_FALSE(acao->isVisible());
    bool abriu = false;
    QuandoAbrir<TFoAssistImportacao>([&abriu](TFoAssistImportacao *a) {
        abriu = true;
        EXPECT_EQ(a->objectName(), QStringLiteral("FoAssistImportacao"));
        a->BotaoCancelarOnClick();
    });
    acao->trigger();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(FoAssistImportacao(), nullptr);
    EXPECT_FALSE(Ocupado);
    EXPECT_FALSE(acao->isVisible());
    janela.reset();
    TZorv2014::SetPastaInstalacao(QString());
}

} // namespace
