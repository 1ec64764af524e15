// The transmission wizard and its results frame driven through the local
// reception: each answer the reception can give (accepted, accepted with
// warnings, refused), the window closed while the file goes, the
// transmission program missing or outdated, the certificate notice, the
// folder checks of the first page, the offer to print the receipts on
// closing, several files with different answers, a stop between files, a
// path too long for the library and a failure while sending.
#include "VerificaTela.h"
#include "RecepcaoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "GravaTela.h"
#include "controlsuite/Uxdbgrid.h"
#include "delivery/gui/AssistTransmissao.h"
#include "delivery/gui/FPesquisaDeclaracoes.h"
#include "delivery/gui/FResultTrans.h"
#include "platform/dataset/ClientDataSet.h"
#include "ui_AssistTransmissao.h"
#include "platform/ui/FileDialogs.h"
#include "ui_FResultTrans.h"

namespace {

using entregateste::RecepcaoTeste;

class AssistTransmissaoTeste : public RecepcaoTeste {
protected:
    void SetUp() override
    {
        // The standard folder lies in the home folder: a home of the test's own.
        homeAntigo = qgetenv("HOME");
        const QString home = programa.file(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        RecepcaoTeste::SetUp();
        UsaCertificadoDigital = false;
    }
    void TearDown() override
    {
        assistente.reset();
        QDir::setCurrent(AppPaths::programDir());
        RecepcaoTeste::TearDown();
        qputenv("HOME", homeAntigo);
    }

    void Abre()
    {
        assistente = std::make_unique<TFoAssistTransmissao>(nullptr);
        assistente->Interface()->EdArquivo->setText(pasta + u'/');
        assistente->show();
        QApplication::processEvents();
    }

    void Foto(const QString &nome)
    {
        QApplication::processEvents();
        testsupport::GravaTela(assistente.get(), QStringLiteral("AssistTransmissao"), nome);
    }

    // Page 1, page 2 with the folder searched and every file found chosen.
    void AteSelecao()
    {
        Abre();
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 2);
        TFrPesquisaDeclaracoes *pesquisa = assistente->FrPesquisaDeclaracoes();
        TClientDataSet &cds = pesquisa->CdsGeradas();
        ASSERT_GE(cds.RecordCount(), 1);
        // The first file found is chosen: Avançar is on without a click.
        EXPECT_EQ(pesquisa->QtdSelecionadas, 1);
        EXPECT_TRUE(assistente->BotaoAvancar()->isEnabled());
        for (int r = 1; r <= cds.RecordCount(); ++r) {
            cds.SetRecNo(r);
            pesquisa->DbgGeradas()->SelectRecord();
        }
        EXPECT_TRUE(assistente->BotaoAvancar()->isEnabled());
    }

    TFrResultTrans *Frame() const { return assistente->FrResultTrans(); }

    std::unique_ptr<TFoAssistTransmissao> assistente;
    QByteArray homeAntigo;
};

// Every answer of the reception, through the wizard's pages.
TEST_F(AssistTransmissaoTeste, EachResultOfTheReception)
{
    struct Caso {
        const char *nome;
        const char *resultado; // nullptr: no settings file
        int versao;
        const char *status;    // nullptr: the download panel
        const char *texto;
        bool recibo;
        // The window closed (its close box) as the file goes: the sending
        // keeps its window and ends whole, then the wizard ends, cancelled.
        bool fechada = false;
    } casos[] = {
        {"aceita", "0", 201401, "20", "Declaração recebida com sucesso.", true},
        {"aceita-com-avisos", "1004", 201401, "40", "Declaração recebida com ressalvas.", true},
        {"recusada", "5", 201401, "10", "Declaração rejeitada.", false},
        {"sem-quorvex", nullptr, 201401, nullptr, "O Quorvex não está instalado no seu computador.", false},
        {"desatualizado", "0", 200800, nullptr, "A versão do Quorvex instalada no seu computador está desatualizada.",
         false},
        {"fechada-no-envio", "0", 201401, "20", "Declaração recebida com sucesso.", true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(Rec());
        if (c.resultado)
            Configura({{"Resultado", QString::fromLatin1(c.resultado)}}, c.versao);
        else
            QFile::remove(AppPaths::programDir() + QStringLiteral("/quorvex.ini"));
        AteSelecao();
        if (QByteArrayView(c.nome) == "aceita") {
            Foto(QStringLiteral("2_arquivos"));
            EXPECT_TRUE(assistente->FrPesquisaDeclaracoes()->TextoResultado().startsWith(
                QStringLiteral("O sistema encontrou no local informado")));
        }
        bool fechouNoEnvio = false;
        if (c.fechada)
            Frame()->AoEnviarArquivo = [&](int) {
                assistente->close();
                fechouNoEnvio = assistente->isVisible() && assistente->ModalResult() == TAssistenteBase::ResultadoNenhum;
            };
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 3);
        if (c.fechada) {
            EXPECT_TRUE(fechouNoEnvio) << "a janela fechou com o envio em curso";
            EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoCancela);
            EXPECT_FALSE(assistente->isVisible());
            EXPECT_EQ(Frame()->Arquivos(), QStringList{QLatin1String(c.status) + dec});
            EXPECT_TRUE(Frame()->HaRecibos());
            EXPECT_TRUE(QFile::exists(Rec()));
            assistente.reset();
            continue;
        }
        EXPECT_FALSE(assistente->BotaoCancelar()->isEnabled());
        EXPECT_TRUE(assistente->BotaoConcluir()->isEnabled());
        if (c.status) {
            EXPECT_TRUE(Frame()->ResultadoVisivel());
            ASSERT_EQ(Frame()->Arquivos().size(), 1);
            EXPECT_EQ(Frame()->Arquivos().front(), QLatin1String(c.status) + dec);
            EXPECT_EQ(Frame()->Interface()->MeErro->toPlainText(), QString::fromUtf8(c.texto));
            // Only the answers 0 and 2 promise a receipt.
            EXPECT_EQ(Frame()->HaRecibos(), QByteArrayView(c.resultado) == "0");
        } else {
            EXPECT_FALSE(Frame()->ResultadoVisivel());
            EXPECT_TRUE(Frame()->TextoDownLoad().startsWith(QString::fromUtf8(c.texto))) << qPrintable(Frame()->TextoDownLoad());
            EXPECT_FALSE(Frame()->HaRecibos());
        }
        EXPECT_TRUE(Frame()->Interface()->LbxResultado->isEnabled());
        EXPECT_EQ(QFile::exists(Rec()), c.recibo);
        Foto(QStringLiteral("3_") + QLatin1String(c.nome));
        assistente->BotaoConcluir()->click();
        EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoOk);
        assistente.reset();
    }
}

TEST_F(AssistTransmissaoTeste, CertificateNoticeAndFirstPage)
{
    Abre();
    Foto(QStringLiteral("1_inicio"));
    EXPECT_EQ(assistente->windowTitle(), QStringLiteral("Transmissão de declaração"));
    EXPECT_FALSE(assistente->BotaoVoltar()->isEnabled());
    assistente->Interface()->CheckCertDigi->setChecked(true);
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 4);
    EXPECT_TRUE(UsaCertificadoDigital);
    Foto(QStringLiteral("4_certificado"));
    assistente->BtnRetornarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 1);
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 4);
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 2);
    assistente.reset();

    // An empty folder asks to search the standard one; "Não" stays.
    Abre();
    assistente->Interface()->EdArquivo->clear();
    programa.messages.answers = {7};
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 1);
    ASSERT_FALSE(programa.messages.shown.empty());
    EXPECT_EQ(programa.messages.lastText(), QStringLiteral("Nenhum local foi informado. Procurar no local padrão do sistema?"));
    EXPECT_EQ(programa.messages.shown.back().caption, QStringLiteral("Procurar Declaração"));
    // A folder that does not exist is refused.
    assistente->Interface()->EdArquivo->setText(programa.file(QStringLiteral("nenhuma")));
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 1);
    EXPECT_TRUE(programa.messages.lastText().startsWith(QStringLiteral("Local inválido ou inexistente")));
    // "Sim" searches the standard folder, made when missing.
    assistente->Interface()->EdArquivo->clear();
    programa.messages.answers = {6};
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 2);
    EXPECT_TRUE(TFoAssistTransmissao::PastaPadrao().startsWith(programa.file(QStringLiteral("home/"))));
    EXPECT_TRUE(QFileInfo(TFoAssistTransmissao::PastaPadrao()).isDir());
    EXPECT_FALSE(assistente->BotaoAvancar()->isEnabled());
}

// Three files answered 0, 1004 and 5; the receipts are offered on closing.
TEST_F(AssistTransmissaoTeste, SeveralFilesAndTheReceiptQuestion)
{
    QStringList arquivos{dec};
    for (const char *sub : {"b", "c"}) {
        const QString outra = pasta + u'/' + QLatin1String(sub);
        QDir().mkpath(outra);
        arquivos << outra + QStringLiteral("/12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec");
        ASSERT_TRUE(QFile::copy(dec, arquivos.back()));
    }
    Configura({{"Resultado", "0"}, {"Mensagem", "Primeira linha"}});
    QStringList impressos;
    bool concluido = false;
    QTimer::singleShot(0, [&] {
        auto *a = qobject_cast<TFoAssistTransmissao *>(QApplication::activeModalWidget());
        [&] {
            ASSERT_NE(a, nullptr);
            TFrResultTrans *frame = a->FrResultTrans();
            frame->AoEnviarArquivo = [this](int i) {
                if (i == 0)
                    Configura({{"Resultado", "1004"}});
                else if (i == 1)
                    Configura({{"Resultado", "5"}});
            };
            frame->SetArquivos(arquivos);
            frame->Transmite();
            const QStringList r = frame->Arquivos();
            ASSERT_EQ(r.size(), 3);
            EXPECT_EQ(r.at(0), QStringLiteral("20") + arquivos.at(0));
            EXPECT_EQ(r.at(1), QStringLiteral("40") + arquivos.at(1));
            EXPECT_EQ(r.at(2), QStringLiteral("10") + arquivos.at(2));
            EXPECT_EQ(frame->MensagensEnvio().size(), 3);
            EXPECT_EQ(frame->MensagensEnvio().at(0), QStringLiteral("Primeira linha"));
            EXPECT_TRUE(frame->HaRecibos());
            // A click shows the item's message.
            frame->Interface()->LbxResultado->setCurrentRow(2);
            EXPECT_EQ(frame->Interface()->MeErro->toPlainText(), QStringLiteral("Declaração rejeitada."));
            concluido = true;
        }();
        if (a)
            a->CancelBtnClick();
    });
    programa.messages.answers = {6};
    ExecutaAssistTransmissao(nullptr, [&](const QStringList &l) { impressos = l; });
    EXPECT_TRUE(concluido);
    EXPECT_EQ(programa.messages.lastText(), QStringLiteral("Deseja imprimir o(s) recibo(s) de entrega?"));
    EXPECT_EQ(impressos, arquivos.mid(0, 1));

    // A single file refused: no question.
    programa.messages.clear();
    Configura({{"Resultado", "3"}});
    impressos.clear();
    QTimer::singleShot(0, [&] {
        auto *a = qobject_cast<TFoAssistTransmissao *>(QApplication::activeModalWidget());
        if (!a)
            return;
        a->FrResultTrans()->SetArquivos({arquivos.at(2)});
        a->FrResultTrans()->Transmite();
        a->CancelBtnClick();
    });
    ExecutaAssistTransmissao(nullptr, [&](const QStringList &l) { impressos = l; });
    EXPECT_TRUE(programa.messages.shown.empty());
    EXPECT_TRUE(impressos.isEmpty());
}

TEST_F(AssistTransmissaoTeste, StopBetweenFilesLongPathsAndFailures)
{
    QDir::setCurrent(pasta);
    TFrResultTrans frame;
    // Nothing chosen.
    frame.Transmite();
    EXPECT_EQ(frame.TextoDownLoad(), QStringLiteral("Nenhuma declaração foi selecionada."));
    EXPECT_FALSE(frame.Interface()->LbSite->isVisibleTo(&frame));

    // Stopped after the first file: the second is not sent.
    const QString outra = pasta + QStringLiteral("/b/12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec");
    QDir().mkpath(pasta + QStringLiteral("/b"));
    ASSERT_TRUE(QFile::copy(dec, outra));
    frame.AoEnviarArquivo = [&frame](int) { frame.Parar(); };
    frame.SetArquivos({dec, outra});
    frame.Transmite();
    EXPECT_EQ(frame.Arquivos(), (QStringList{QStringLiteral("20") + dec, outra}));
    EXPECT_EQ(frame.MensagensEnvio().value(1), QStringLiteral("Transmissão interrompida: o arquivo não foi enviado."));
    EXPECT_FALSE(QFile::exists(outra.left(outra.size() - 3) + QStringLiteral("REC")));

    // A path longer than the library's buffer is refused without a call.
    QString longa = pasta;
    while (longa.size() < 300)
        longa += QStringLiteral("/pasta-de-nome-comprido");
    QDir().mkpath(longa);
    const QString arquivoLongo = longa + QStringLiteral("/12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec");
    ASSERT_TRUE(QFile::copy(dec, arquivoLongo));
    frame.AoEnviarArquivo = nullptr;
    frame.SetArquivos({arquivoLongo});
    frame.Transmite();
    EXPECT_EQ(frame.Arquivos(), QStringList{QStringLiteral("10") + arquivoLongo});
    EXPECT_TRUE(frame.MensagensEnvio().value(0).startsWith(QStringLiteral("O caminho do arquivo tem mais de 255 caracteres")));
    EXPECT_FALSE(QFile::exists(arquivoLongo.left(arquivoLongo.size() - 3) + QStringLiteral("REC")));

    // A failure while sending is shown and the list given back.
    frame.AoEnviarArquivo = [](int) { throw std::runtime_error("falha de teste"); };
    frame.SetArquivos({dec, outra});
    frame.Transmite();
    EXPECT_TRUE(frame.Interface()->LbxResultado->isEnabled());
    EXPECT_EQ(frame.Arquivos(), (QStringList{QStringLiteral("20") + dec, outra}));
    EXPECT_EQ(frame.MensagensEnvio().value(1), QStringLiteral("falha de teste"));
    EXPECT_EQ(frame.Interface()->MeErro->toPlainText(), QStringLiteral("falha de teste"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(frame.Enviando());
    // The current folder is the one before the sending.
    EXPECT_EQ(QDir::currentPath(), QDir(pasta).canonicalPath());
}

// The folder of the second page: picked with the folder button, typed, or
// invalid (the standard folder is offered); each new folder is searched again.
TEST_F(AssistTransmissaoTeste, TheFolderIsSearchedAgainWhenItChanges)
{
    const QString vazia = programa.file(QStringLiteral("vazia"));
    QDir().mkpath(vazia);
    AteSelecao();
    TFrPesquisaDeclaracoes *pesquisa = assistente->FrPesquisaDeclaracoes();
    ScriptedFileDialogs dialogos;
    dialogos.answers = {vazia};
    {
        ScopedFileDialogs guarda(&dialogos);
        assistente->SpeedButton1Click();
    }
    EXPECT_EQ(assistente->Interface()->EdArquivo->text(), vazia + u'/');
    EXPECT_EQ(pesquisa->CdsGeradas().RecordCount(), 0);
    EXPECT_FALSE(assistente->LocalAlterado);
    EXPECT_FALSE(assistente->BotaoAvancar()->isEnabled());

    // A folder that does not exist: "Sim" searches the standard one.
    assistente->Interface()->EdArquivo->setText(programa.file(QStringLiteral("nenhuma")));
    assistente->LocalAlterado = true;
    programa.messages.answers = {6};
    assistente->AtualizaPesquisa();
    EXPECT_EQ(programa.messages.lastText(),
              QStringLiteral("Local inválido ou não informado. Procurar no local padrão do sistema?"));
    EXPECT_EQ(assistente->Interface()->EdArquivo->text(), TFoAssistTransmissao::PastaPadrao());
    EXPECT_EQ(pesquisa->Pasta, TFoAssistTransmissao::PastaPadrao());

    // Typed back: the file is found again.
    assistente->Interface()->EdArquivo->setText(pasta);
    assistente->LocalAlterado = true;
    assistente->AtualizaPesquisa();
    EXPECT_EQ(pesquisa->CdsGeradas().RecordCount(), 1);
}

// The keyboard alone: Enter in the list of files found goes on as Avançar
// does, and Enter on the results page, where Concluir is the only way on,
// ends the wizard.
TEST_F(AssistTransmissaoTeste, EnterInTheListOfFilesGoesOnAndEnterOnTheResultsEnds)
{
    Configura({{"Resultado", QStringLiteral("0")}});
    AteSelecao();
    TuxDBGrid *grade = assistente->FrPesquisaDeclaracoes()->DbgGeradas();
    grade->setFocus();
    QApplication::processEvents();
    QTest::keyClick(grade, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(assistente->PaginaMostrada(), 3);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : assistente.get(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoOk);
}

// Every page of the transmission wizard fits a 1366x768 screen and shows
// its controls whole.
TEST_F(AssistTransmissaoTeste, EveryPageFits)
{
    Abre();
    const QStringList falhas = verificatela::VerificaPaginasAssistente(
        assistente.get(), [&](int pagina) { Foto(QStringLiteral("cabe_%1").arg(pagina)); });
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
