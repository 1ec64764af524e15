// The file step of the import wizard when the file cannot be opened any more
// on Avançar (a removable disk taken out, a file moved): the retry question,
// answered Sim once the file is back, goes on; Não keeps the file step. And
// the result page, which says where the imported data went, and the help
// topic of the wizard's buttons.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "AssistenteImportacaoTeste.h"
#include "platform/ui/MessageService.h"
#include "platform/os/AppPaths.h"
#include "ui_FAssistImportacao2010.h"
#include "validador/gui/FAssistImportacao2010.h"

using namespace assistenteteste;

namespace {

// Answers the retry question after running `antes` (the file put back or not).
class RespondeNovaTentativa : public ScriptedMessageService {
public:
    std::function<void()> antes;
    int show(const QString &text, const QString &caption, unsigned flags) override
    {
        if (antes && (flags & YesNo))
            antes();
        return ScriptedMessageService::show(text, caption, flags);
    }
};

TEST_F(AssistenteImportacaoTest, NovaTentativaDeAbrirOArquivo)
{
    const QString arquivo = programa.dir.file(QStringLiteral("entrada.txt"));
    const QString afastado = programa.dir.file(QStringLiteral("afastado.txt"));
    // Sim with the file back: on to the declarant; Não: the file step stays.
    for (const int resposta : {int(MessageService::Yes), int(MessageService::No)}) {
        QFile::remove(arquivo);
        ASSERT_TRUE(QFile::copy(testsupport::fixture(QStringLiteral("validador/importa_b.txt")), arquivo));
        RespondeNovaTentativa mensagens;
        ScopedMessageService instalada(&mensagens);
        mensagens.answers.push_back(resposta);
        mensagens.antes = [&] {
            if (resposta == MessageService::Yes)
                QFile::rename(afastado, arquivo);
        };
        dialogos.answers.push_back(arquivo);
        QuandoAbrir<TFoAssistImportacao2010>([&](TFoAssistImportacao2010 *a) {
            [&] {
                a->btLocalizarClick();
                ASSERT_TRUE(a->BotaoAvancar()->isEnabled());
                ASSERT_TRUE(QFile::rename(arquivo, afastado));
                a->BotaoAvancarOnClick();
                ASSERT_EQ(mensagens.shown.size(), 1u);
                EXPECT_EQ(mensagens.shown[0].text.toStdString(),
                          ("Não foi possível abrir o arquivo.\r" + arquivo + "\rTentar novamente?").toStdString());
                EXPECT_EQ(a->IndiceAtual(), resposta == MessageService::Yes ? TFoAssistImportacao2010::PassoDeclarante
                                                                             : TFoAssistImportacao2010::PassoArquivo)
                    << resposta;
            }();
            // Whatever failed above, the wizard ends: a failed check never hangs the run.
            a->BotaoCancelarOnClick();
        });
        bool relatorio = false;
        EXPECT_FALSE(Executa(relatorio));
        QFile::remove(afastado);
    }
}

// The file gone between the analysis and the import (the analysis read it
// through the handle it held): the retry question, answered Não; nothing is
// written, the result page says so and offers the report (which says why),
// and the run is no success.
TEST_F(AssistenteImportacaoTest, ArquivoSumidoAntesDaImportacaoNaoEhSucesso)
{
    const QString arquivo = programa.dir.file(QStringLiteral("entrada.txt"));
    ASSERT_TRUE(QFile::copy(testsupport::fixture(QStringLiteral("validador/importa_b.txt")), arquivo));
    dialogos.answers.push_back(arquivo);
    QString destino;
    QuandoAbrir<TFoAssistImportacao2010>([&](TFoAssistImportacao2010 *a) {
        [&] {
            EscolheArquivo(a);
            ASSERT_TRUE(QFile::remove(arquivo));
            a->BotaoAvancarOnClick();
            ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoResultado);
            EXPECT_FALSE(a->Interface()->LbDestino->isHidden());
            destino = a->Interface()->LbDestino->text();
            EXPECT_EQ(a->Interface()->VlAdicionados->text().toStdString(), "0");
            SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("resultado_arquivo_sumido"));
        }();
        if (a->IndiceAtual() == TFoAssistImportacao2010::PassoResultado)
            a->BtnOKClick();
        else
            a->BotaoCancelarOnClick();
    });
    bool relatorio = false;
    EXPECT_FALSE(Executa(relatorio));
    EXPECT_TRUE(relatorio);
    EXPECT_EQ(destino.toStdString(), ("Nenhum dado foi gravado: o arquivo " + QDir::toNativeSeparators(arquivo) +
                                      " não pôde ser aberto para a importação.")
                                         .toStdString());
    const auto &mostradas = programa.dir.messages.shown;
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_TRUE(mostradas[0].text.startsWith(QStringLiteral("Não foi possível abrir o arquivo "))) << mostradas[0].text.toStdString();
    programa.dir.messages.clear();
    EXPECT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), kArquivoDeclaracao)));
    catalogo->Atualizar();
    EXPECT_TRUE(catalogo->Vazia());
}

TEST_F(AssistenteImportacaoTest, ResultadoDizOndeFicaramOsDados)
{
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_b.txt")));
    QString destino;
    QuandoAbrir<TFoAssistImportacao2010>([&destino](TFoAssistImportacao2010 *a) {
        // Every button leads to the import's help topic.
        for (QPushButton *b : {a->BotaoCancelar(), a->BotaoConcluir(), a->BotaoVoltar(), a->BotaoAvancar()})
            EXPECT_EQ(b->property("ContextoAjuda").toInt(), 11030) << b->text().toStdString();
        EscolheArquivo(a);
        EXPECT_TRUE(a->Interface()->LbDestino->isHidden());
        a->BotaoAvancarOnClick();
        ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoResultado);
        EXPECT_FALSE(a->Interface()->LbDestino->isHidden());
        destino = a->Interface()->LbDestino->text();
        SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("resultado_destino"));
        // Enter on the result page is Concluir.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(a, &enter);
        QCoreApplication::processEvents();
        if (a->isVisible()) {
            ADD_FAILURE() << "Enter did not end the wizard";
            a->BtnOKClick();
        }
    });
    bool relatorio = false;
    EXPECT_TRUE(Executa(relatorio));
    EXPECT_EQ(destino.toStdString(),
              ("Dados gravados na declaração de 12.345.678/0001-95, ano-calendário 2013, no arquivo " +
               QDir::toNativeSeparators(AppPaths::join(AppPaths::dataDir(), kArquivoDeclaracao)) + ".")
                  .toStdString());
}

} // namespace
