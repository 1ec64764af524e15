// The check and repair of a declaration's file from the main window: a
// completed run, a declined warning, and a run stopped between the backup's
// lines or while an engine service stays silent, which leaves the
// declaration's file whole.
#include <QDir>
#include <QPlainTextEdit>
#include <QtEndian>

#include "ServicoParadoTeste.h"
#include "ShellTeste.h"
#include "SqlTeste.h"
#include "database/IBColecao.h"
#include "platform/os/AppPaths.h"
#include "shell/FAbreDeclaracao.h"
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
    // A new declaration made, closed and let go by the engine: its file's path
    // (empty when it was not left closed).
    QString NovaDeclaracaoFechada()
    {
        AbreNovaDeclaracao(QSize(1000, 700));
        const QString arquivo = Arquivo();
        janela->MiFecharDeclaracaoClick();
        if (janela->DeclaracaoAberta())
            return {};
        TColecao::FechaBancoDeclaracao();
        return arquivo;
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

// An engine service that stops answering (the check, the copy or the
// restore) does not hold the window: it stays alive while nothing comes, and
// its Cancel (here Esc, then Yes) ends the run.
TEST_F(ReparaBancoTeste, ServicoQueNaoResponde_CancelarEncerra)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    // After the stop the silent service is waited for a second only.
    const auto limite = fb::Services::silenceLimit();
    fb::Services::setSilenceLimit(std::chrono::seconds(1));
    for (const auto acao : {fb::Services::Action::ValidateOnline, fb::Services::Action::Backup,
                            fb::Services::Action::Restore}) {
        SCOPED_TRACE(int(acao));
        servicoteste::Registro r;
        servicoteste::ServicosDeTeste servicos(r, acao);
        dir.messages.answers = {MessageService::Yes, MessageService::Yes};
        Executa([&](TFoRepararBanco *f) {
            int perguntas = 0;
            f->AoLerLinha = [&] {
                if (++perguntas == 3)
                    QTest::keyClick(f, Qt::Key_Escape);
            };
            f->OKBtnClick();
            EXPECT_GE(perguntas, 3);
            EXPECT_FALSE(r.esgotado) << "the run waited for the silent service until the test's limit";
            EXPECT_FALSE(f->Concluido());
            EXPECT_TRUE(f->Interface()->Memo1->toPlainText().endsWith(QStringLiteral("   ... restauração cancelada !")))
                << f->Interface()->Memo1->toPlainText().toStdString();
            EXPECT_TRUE(f->Interface()->OKBtn->isEnabled());
        });
        EXPECT_EQ(int(r.acao), int(acao));
    }
    fb::Services::setSilenceLimit(limite);
    Integro();
}

// Overwrites 4 bytes at `onde` in the first record of the first data page
// of `tabela` in the (detached) database file; answers whether one was found.
bool DanificaPagina(const QString &arquivo, const QString &tabela, int onde)
{
    const int relacao =
        bancos::Le(arquivo, QStringLiteral("select RDB$RELATION_ID from RDB$RELATIONS where RDB$RELATION_NAME = '") +
                                tabela + u'\'')
            .asInt();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray cabecalho = f.read(32);
    const int pagina = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(cabecalho.constData()) + 16);
    for (qint64 p = 2; (p + 1) * pagina <= f.size(); ++p) {
        f.seek(p * pagina);
        const QByteArray pg = f.read(pagina);
        const auto *b = reinterpret_cast<const uchar *>(pg.constData());
        if (b[0] != 5 || qFromLittleEndian<quint16>(b + 20) != relacao || qFromLittleEndian<quint16>(b + 22) == 0)
            continue;
        const int deslocamento = qFromLittleEndian<quint16>(b + 24);
        f.seek(p * pagina + deslocamento + onde);
        f.write(QByteArray("\xde\xad\xbe\xef", 4));
        return true;
    }
    return false;
}

// A really damaged file (4 bytes overwritten in a data page of the
// beneficiaries, in a record's header or its data, which the engine's
// validation reports as a read error or as a summary of validation errors):
// the repair goes on past the validation's findings through the backup and
// the restore, the file is replaced by the rebuilt one and the user is
// told, in Portuguese, what could not be saved.
class ReparaDanificado : public ReparaBancoTeste, public ::testing::WithParamInterface<int> {};

TEST_P(ReparaDanificado, CopiaERestauraEDizOQueSePerdeu)
{
    AbreNovaDeclaracao(QSize(1000, 700));
    const QString arquivo = Arquivo();
    {
        fb::Database banco(arquivo);
        banco.connect();
        testsupport::ExecutaSql(banco, {QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 400) do begin "
            "insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV) values ('1', lpad(:i, 9, '0'), "
            "'BENEFICIARIO NUMERO ' || :i, 'BENEFICIARIO NUMERO ' || :i); i = i + 1; end end")});
    }

    dir.messages.answers = {MessageService::Yes, MessageService::Ok};
    Executa([&](TFoRepararBanco *f) {
        // The declaration is closed while the dialog is open.
        ASSERT_TRUE(DanificaPagina(arquivo, QStringLiteral("BENEFICIARIOS"), GetParam()));
        f->OKBtnClick();
        EXPECT_TRUE(f->Concluido());
        const QStringList linhas = f->Interface()->Memo1->toPlainText().split(QLatin1Char('\n'));
        EXPECT_EQ(linhas.mid(1), (QStringList{"Iniciando Validação", "   procurando registros corrompidos ...",
                                               "   validando estrutura de páginas ...", "Iniciando Cópia",
                                               "Iniciando Restauração", "... concluída !",
                                               "   registros danificados não puderam ser recuperados"}));
        EXPECT_EQ(f->Interface()->BitBtn2->text(), QStringLiteral("Fechar"));
        SalvaTela(f, QStringLiteral("ReparaBanco"), QStringLiteral("danificado"));
    });
    // The last box tells what was lost, in Portuguese; no engine text reaches the user.
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.back().caption, QStringLiteral("Verificação de consistência"));
    EXPECT_EQ(dir.messages.shown.back().text,
              QStringLiteral("O banco de dados da declaração estava danificado. Foram encontrados registros danificados "
                             "em: beneficiários. Os registros danificados não puderam ser recuperados e não constam "
                             "mais da declaração. Confira esses dados na declaração e, se faltarem, digite-os "
                             "novamente, restaure a última cópia de segurança ou importe os dados outra vez."));
    for (const auto &m : dir.messages.shown)
        EXPECT_FALSE(m.text.contains(QStringLiteral("validation")) || m.text.contains(QStringLiteral("error")))
            << m.text.toStdString();
    // The rebuilt file took the declaration's place: it attaches and keeps
    // every record but the damaged one.
    TColecao::LiberaConexoes();
    EXPECT_EQ(bancos::Le(Arquivo(), QStringLiteral("select count(*) from BENEFICIARIOS")).asInt(), 399);
    Integro();
}

INSTANTIATE_TEST_SUITE_P(Registro, ReparaDanificado, ::testing::Values(2, 14),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == 2 ? std::string("Cabecalho") : std::string("Dados");
                         });

// A declaration file cut short is refused by the open dialog of the main
// window before anything reads it: the user is sent to the repair, nothing
// opens, the program goes on and the file stays as it was.
TEST_F(ReparaBancoTeste, ArquivoCortado_NaoAbreEApontaOReparo)
{
    const QString arquivo = NovaDeclaracaoFechada();
    ASSERT_FALSE(arquivo.isEmpty());
    const QByteArray inteiro = testsupport::readBytes(arquivo);
    const QByteArray cortado = inteiro.left(inteiro.size() / 2 + 100);
    testsupport::writeBytes(arquivo, cortado);
    dir.messages.clear();
    QuandoAbrir<TFoAbreDeclaracao>([](TFoAbreDeclaracao *abre) {
        abre->SetLinhaAtual(0);
        Protegido([&] { abre->Confirma(); });
        if (abre->isVisible())
            abre->reject();
    });
    janela->MiAbrirClick();
    Processa();
    EXPECT_FALSE(janela->DeclaracaoAberta());
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("O arquivo da declaração ") + arquivo +
                  QStringLiteral(" está incompleto (danificado) e não pode ser aberto. Utilize a opção \"Verificação "
                                 "de consistência do banco de dados\" do menu Ferramentas para tentar recuperá-lo, ou "
                                 "restaure a última cópia de segurança."));
    EXPECT_FALSE(dir.fatal.called());
    EXPECT_EQ(testsupport::readBytes(arquivo), cortado);
    EXPECT_TRUE(janela->Acao(QStringLiteral("MiReparaBancodeDados"))->isEnabled());
}

// A declaration file the engine attaches but the program refuses (a version
// row it cannot use) is not shown as open: the open dialog tells it once and
// stays, so that the clerk may pick another declaration or cancel; the
// program goes on with no failure left behind, and the intact file opens.
TEST_F(ReparaBancoTeste, ArquivoRecusadoPeloMotor_NaoAbreEODialogoFica)
{
    const QString arquivo = NovaDeclaracaoFechada();
    ASSERT_FALSE(arquivo.isEmpty());
    const QByteArray inteiro = testsupport::readBytes(arquivo);
    bancos::Executa(arquivo, QStringLiteral("update VERSAO set ANO = ANO - 1"));
    dir.messages.clear();
    bool ficou = false;
    QuandoAbrir<TFoAbreDeclaracao>([&](TFoAbreDeclaracao *abre) {
        abre->SetLinhaAtual(0);
        Protegido([&] { abre->Confirma(); });
        ficou = abre->isVisible();
        if (abre->isVisible())
            abre->reject();
    });
    janela->MiAbrirClick();
    Processa();
    EXPECT_TRUE(ficou);
    EXPECT_FALSE(janela->DeclaracaoAberta());
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("A versão do banco de dados é incompatível com esta versão do programa."));
    EXPECT_FALSE(dir.fatal.called());
    EXPECT_FALSE(FalhaBancoDeclaracao || FalhaBancoComum);
    EXPECT_TRUE(janela->Acao(QStringLiteral("MiAbrir"))->isEnabled());

    testsupport::writeBytes(arquivo, inteiro);
    dir.messages.clear();
    Reabre();
    EXPECT_TRUE(janela->DeclaracaoAberta());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

} // namespace
