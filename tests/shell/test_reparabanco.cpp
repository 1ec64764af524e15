// The check and repair of a declaration's file from the main window: a
// completed run, a declined warning, and a run stopped between the backup's
// lines, which leaves the declaration's file whole.
#include <QDir>
#include <QPlainTextEdit>

#include "ShellTeste.h"
#include "platform/os/AppPaths.h"
#include "shell/FoRepararBanco.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"
#include "ui_FoRepararBanco.h"

using namespace shellteste;

namespace {

class ReparaBancoTeste : public JanelaPrincipalTeste {
protected:
    QString Arquivo() const
    {
        QStringList nomes = QDir(AppPaths::dataDir()).entryList({QStringLiteral("ZORV2014*.FDB")}, QDir::Files);
        nomes.removeAll(QStringLiteral("ZORV2014PD.FDB"));
        return nomes.size() == 1 ? AppPaths::join(AppPaths::dataDir(), nomes.first()) : QString();
    }
    // The file attaches and still holds its declaration.
    void Integro() const
    {
        EXPECT_EQ(bancos::Le(Arquivo(), QStringLiteral("select count(*) from ZORVS")).asInt(), 1);
        EXPECT_TRUE(QDir(AppPaths::dataDir()).entryList({QStringLiteral("*.GBK"), QStringLiteral("*.FBK")}, QDir::Files).isEmpty());
    }
    void Executa(std::function<void(TFoRepararBanco *)> roteiro)
    {
        QuandoAbrir<TFoRepararBanco>([=](TFoRepararBanco *f) {
            roteiro(f);
            if (f->isVisible())
                f->reject();
        });
        janela->MiReparaBancodeDadosClick();
        Processa();
    }
};

TEST_F(ReparaBancoTeste, Completa_FechaEArquivoIntegro)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    ASSERT_TRUE(janela->Acao(QStringLiteral("MiReparaBancodeDados"))->isEnabled());
    dir.messages.answers = {MessageService::Yes};
    Executa([&](TFoRepararBanco *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Verificação de consistência do banco de dados"));
        EXPECT_EQ(f->Interface()->DBGrDeclaracao->rowCount(), 1);
        SalvaTela(f, QStringLiteral("ReparaBanco"), QStringLiteral("inicio"));
        f->OKBtnClick();
        EXPECT_TRUE(f->Concluido());
        const QStringList linhas = f->Interface()->Memo1->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(linhas.size(), 7);
        EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("ARQUIVO: ")));
        EXPECT_EQ(linhas.mid(1), (QStringList{"Iniciando Validação", "   procurando registros corrompidos ...",
                                               "   validando estrutura de páginas ...", "Iniciando Cópia",
                                               "Iniciando Restauração", "... concluída !"}));
        EXPECT_EQ(f->Interface()->BitBtn2->text(), QStringLiteral("Fechar"));
        EXPECT_FALSE(f->Interface()->OKBtn->isEnabled());
        SalvaTela(f, QStringLiteral("ReparaBanco"), QStringLiteral("concluida"));
    });
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.back().caption, QStringLiteral("Verificação de consistência"));
    EXPECT_TRUE(dir.messages.shown.back().text.endsWith(QStringLiteral("Confirma verificação de consistência do banco?\n\n")));
    Integro();
}

TEST_F(ReparaBancoTeste, AvisoRecusadoOuParada_VoltaAoInicio)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    const QByteArray antes = testsupport::readBytes(Arquivo());
    dir.messages.answers = {MessageService::No, MessageService::Yes, MessageService::Yes};
    Executa([&](TFoRepararBanco *f) {
        f->OKBtnClick(); // declined
        EXPECT_TRUE(f->Interface()->OKBtn->isEnabled());
        EXPECT_EQ(f->Interface()->BitBtn2->text(), QStringLiteral("&Cancelar"));
        EXPECT_TRUE(f->Interface()->Memo1->toPlainText().isEmpty());
        bool parou = false;
        f->AoLerLinha = [&] {
            if (!parou) {
                parou = true;
                EXPECT_TRUE(f->Interface()->SpeedButton1->isVisible());
                QTest::keyClick(f, Qt::Key_Escape); // Esc asks the stop question
            }
        };
        f->OKBtnClick();
        EXPECT_TRUE(parou);
        EXPECT_FALSE(f->Concluido());
        EXPECT_TRUE(f->Interface()->Memo1->toPlainText().endsWith(QStringLiteral("   ... restauração cancelada !")));
        EXPECT_TRUE(f->Interface()->OKBtn->isEnabled());
        EXPECT_FALSE(f->Interface()->SpeedButton1->isVisible());
        SalvaTela(f, QStringLiteral("ReparaBanco"), QStringLiteral("parada"));
    });
    Integro();
}

} // namespace
