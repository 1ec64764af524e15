// The writing wizard on a temporary program folder and home: the unit page,
// the check (a declaration with mistakes ends on the error page without a
// file), the place page's checks and messages (volumes fixed by the test),
// the writing into the default folder and its result, a receipt already
// present, a cancel during the writing by button and by Escape, which
// leaves no file, and the transmission at once with its receipt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QProcess>

#include "AssistGeracaoTeste.h"
#include "VerificaTela.h"
#include "SqlTeste.h"
#include "CatalogoTeste.h"
#include "DiscoDeTeste.h"
#include "GravaTela.h"
#include "RecepcaoTeste.h"
#include "ReciboTeste.h"
#include "delivery/FRelatoRecibo.h"
#include "delivery/gui/FPesquisaDeclaracoes.h"
#include "delivery/gui/FResultTrans.h"
#include "platform/ui/FileDialogs.h"
#include "database/IBColecao.h"
#include "delivery/ZorvGravacao.h"
#include "delivery/gui/AssistGeracao.h"
#include "delivery/gui/FrZorvVerifica.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Volumes.h"
#include "platform/ui/MessageService.h"
#include "ui_AssistGeracao.h"

namespace {

const QString CnpjDeclarante = QStringLiteral("112223330001");

class AssistGeracao : public bancos::CatalogoTeste {
protected:
    void SetUp() override
    {
        bancos::CatalogoTeste::SetUp();
        homeAntigo = qgetenv("HOME");
        home = programa.dir.file(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        volumes.volumes.insert(QStringLiteral("/"), FakeVolumes::Volume{qint64(1) << 40, false});
        Volumes::setInstance(&volumes);
        GravacaoCancelada = false;
        FalhaGravacao = false;
    }
    void TearDown() override
    {
        assistente.reset();
        Volumes::setInstance(nullptr);
        qputenv("HOME", homeAntigo);
        GravacaoCancelada = false;
        bancos::CatalogoTeste::TearDown();
    }

    // A company declaration in the catalogue; `completa` gives it what a
    // declaration without errors holds (responsible persons, a beneficiary
    // with an item).
    void Cria(bool completa)
    {
        declaracao.ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao.GetContribuinte()->SetNiSemDV(CnpjDeclarante);
        declaracao.GetContribuinte()->Nome().SetTexto(QStringLiteral("EMPRESA EXEMPLO LTDA"));
        declaracao.SelecionaNaturezas();
        declaracao.SetCodigoNatureza(0);
        if (completa) {
            declaracao.GetResponsavel()->SetNiSemDV(QStringLiteral("123456789"));
            declaracao.GetResponsavel()->Nome().SetTexto(QStringLiteral("JOSE DA SILVA"));
            declaracao.GetResponsavel()->Fone().DDD().SetTexto(QStringLiteral("11"));
            declaracao.GetResponsavel()->Fone().Numero().SetTexto(QStringLiteral("12345678"));
            declaracao.GetResponsavel()->Email().SetTexto(QStringLiteral("jose@empresa.com.br"));
            declaracao.GetRespCnpj()->SetNiSemDV(QStringLiteral("123456789"));
        }
        catalogo->NovaDeclaracao(declaracao);
        if (completa) {
            catalogo->GravaDeclaracao(declaracao);
            Executa({"INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '111444777', 'JOAO DA SILVA')",
                     "INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, "
                     "VL_RENDIME_JAN, VL_RETIDO_JAN) VALUES (1, 1, '0561', '1', '111444777', 5000, 500)"});
        }
    }

    void Executa(const QStringList &sqls)
    {
        fb::Database *banco = TColecao::BancoDeclaracao();
        ASSERT_NE(banco, nullptr);
        testsupport::ExecutaSql(*banco, sqls);
    }

    void Abre()
    {
        assistente = std::make_unique<TFoAssistGeracao>(nullptr, &declaracao, catalogo.get());
        assistente->show();
        QApplication::processEvents();
    }
    Ui::TFoAssistGeracao *I() const { return assistente->Interface(); }

    void Foto(const QString &nome)
    {
        QApplication::processEvents();
        testsupport::GravaTela(assistente.get(), QStringLiteral("AssistGeracao"), nome);
    }

    // Page 1 with the unit, then the check.
    void AteVerificacao()
    {
        Abre();
        I()->DBLCUF->setEditText(QStringLiteral("sp"));
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 2);
    }

    QString Pasta() const
    {
        return AppPaths::join(home, QStringLiteral("Declaracoes Gravadas VRQ/Zorv2014/11222333000181/2013"));
    }

    QString Erros() { return ErrosDaGeracao(*assistente); }

    QByteArray homeAntigo;
    QString home;
    FakeVolumes volumes;
    ScriptedMessageService mensagens;
    ScopedMessageService guarda{&mensagens};
    TZorv declaracao;
    std::unique_ptr<TFoAssistGeracao> assistente;
};

TEST(AssistGeracaoUF, TheTwentySevenUnitsInAnyCase)
{
    for (const char *uf : {"sp", "SP", " df", "to", "AC"})
        EXPECT_TRUE(TFoAssistGeracao::UFValida(QString::fromLatin1(uf))) << uf;
    for (const char *uf : {"XX", "", "S", "SPP", "BR"})
        EXPECT_FALSE(TFoAssistGeracao::UFValida(QString::fromLatin1(uf))) << uf;
}

TEST_F(AssistGeracao, ADeclarationWithMistakesEndsOnTheErrorPageWithoutAFile)
{
    Cria(false);
    Abre();
    EXPECT_EQ(assistente->windowTitle(), QStringLiteral("Gravação da declaração"));
    EXPECT_FALSE(assistente->BotaoAvancar()->isEnabled());
    Foto(QStringLiteral("1_uf"));
    I()->DBLCUF->setEditText(QStringLiteral("XX"));
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 1);
    I()->DBLCUF->setEditText(QStringLiteral("sp"));
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 2);
    EXPECT_GT(assistente->FrZorvVerifica()->Verifica().NumErros(), 0);
    Foto(QStringLiteral("2_verificacao"));
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 6);
    EXPECT_EQ(I()->LErro->text(), QStringLiteral("A declaração apresentou erros e não pode ser gravada."));
    EXPECT_FALSE(I()->LbPrimeiraParteErro->isVisible());
    Foto(QStringLiteral("6_erros"));
    assistente->BotaoConcluir()->click();
    EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoOk);
    EXPECT_FALSE(QDir(Pasta()).exists());
}

TEST_F(AssistGeracao, WritesIntoTheDefaultFolderAndSaysWhere)
{
    Cria(true);
    AteVerificacao();
    ASSERT_EQ(assistente->FrZorvVerifica()->Verifica().NumErros(), 0) << qPrintable(Erros());
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 3);
    EXPECT_EQ(I()->EdArquivo->text(), Pasta() + u'/');
    Foto(QStringLiteral("3_local"));
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 8) << qPrintable(I()->LErro->text());
    EXPECT_EQ(assistente->Resultado, 0);
    // The writer names the file in capitals.
    const QString arquivo = Pasta() + QStringLiteral("/11222333000181-ZORV-2014-2013-ORIGI-NORMAL.DEC");
    EXPECT_EQ(assistente->Caminho, arquivo);
    EXPECT_TRUE(QFile::exists(arquivo)) << qPrintable(QDir(Pasta()).entryList().join(u' '));
    EXPECT_TRUE(I()->RBSim->isEnabled());
    EXPECT_TRUE(I()->RBNao->isChecked());
    Foto(QStringLiteral("8_transmitir"));
    assistente->BotaoConcluir()->click();
    ASSERT_EQ(assistente->PaginaMostrada(), 5);
    EXPECT_TRUE(I()->Label16->text().startsWith(QStringLiteral("Declaração gravada com sucesso.\r\n")));
    EXPECT_TRUE(I()->Label16->text().endsWith(QStringLiteral("A declaração foi gravada em: ") + Pasta() + u'/'));
    EXPECT_FALSE(I()->CBRecibo->isChecked());
    Foto(QStringLiteral("5_sucesso"));
    assistente->BotaoConcluir()->click();
    EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoOk);

    // The settings go to the program's one settings file, no file of another case.
    assistente->GravaDadosIni();
    EXPECT_EQ(IniFile(AppPaths::settingsFile()).readString(QStringLiteral("AssistG"), QStringLiteral("diretorio")),
              Pasta() + u'/');
    EXPECT_EQ(QDir(AppPaths::programDir()).entryList({QStringLiteral("*.ini"), QStringLiteral("*.INI")}, QDir::Files),
              QStringList{QStringLiteral("Zorv2014.ini")});
}

TEST_F(AssistGeracao, AReceiptAlreadyPresentIsNotOverwritten)
{
    Cria(true);
    QDir().mkpath(Pasta());
    testsupport::writeBytes(Pasta() + QStringLiteral("/11222333000181-ZORV-2014-2013-ORIGI-NORMAL.REC"),
                            reciboteste::ReciboInteiro("11222333000181"));
    AteVerificacao();
    assistente->BtnAvancarClick();
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 6);
    EXPECT_EQ(assistente->Resultado, 100);
    EXPECT_TRUE(I()->LbPrimeiraParteErro->isVisible());
    EXPECT_TRUE(I()->LbPrimeiraParteErro->text().startsWith(
        QStringLiteral("Existe  recibo  de  entrega  na  pasta  ") + home + QStringLiteral("/Declaracoes Gravadas VRQ, ")))
        << qPrintable(I()->LbPrimeiraParteErro->text());
    // The folder follows the notice after a blank line, in the one text.
    EXPECT_TRUE(I()->LbPrimeiraParteErro->text().endsWith(QStringLiteral("local seguro.\n\n") + Pasta() + u'/'))
        << qPrintable(I()->LbPrimeiraParteErro->text());
    EXPECT_FALSE(I()->LErro->isVisible());
    EXPECT_FALSE(QFile::exists(Pasta() + QStringLiteral("/11222333000181-ZORV-2014-2013-ORIGI-NORMAL.dec")));
    Foto(QStringLiteral("6_recibo"));
}

TEST_F(AssistGeracao, PlacePageChecks)
{
    Cria(true);
    AteVerificacao();
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 3);
    const QString usb = programa.dir.file(QStringLiteral("usb"));
    volumes.volumes.insert(usb, FakeVolumes::Volume{-1, true});
    const QString rede = programa.dir.file(QStringLiteral("rede"));
    volumes.volumes.insert(rede, FakeVolumes::Volume{-1, false});
    struct Caso {
        QString pasta;
        QString mensagem;
    };
    for (const Caso &c : {Caso{QStringLiteral("  "), QStringLiteral("O nome completo do arquivo deverá ser especificado.")},
                          Caso{QStringLiteral("relativa/pasta"), QStringLiteral("A unidade selecionada não existe.")},
                          Caso{home + QStringLiteral("//dupla"), QStringLiteral("O caminho selecionado não é válido")},
                          Caso{usb + QStringLiteral("/x"), QStringLiteral("Mídia não está pronta para gravação.")},
                          Caso{rede + QStringLiteral("/x"),
                               QStringLiteral("Mídia não está pronta para gravação. Verifique a unidade ") +
                                   (rede + QStringLiteral("/x")).toUpper()}}) {
        mensagens.clear();
        I()->EdArquivo->setText(c.pasta);
        assistente->EdArquivoChange();
        EXPECT_FALSE(assistente->VerificaLocal());
        EXPECT_EQ(mensagens.lastText(), c.mensagem) << qPrintable(c.pasta);
        EXPECT_FALSE(assistente->BotaoAvancar()->isEnabled());
    }
    // Leaving the page runs the same check and keeps the wizard there.
    I()->EdArquivo->setText(home + QStringLiteral("//dupla"));
    assistente->EdArquivoChange();
    assistente->BtnAvancarClick();
    EXPECT_EQ(assistente->PaginaMostrada(), 3);
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("O caminho selecionado não é válido"));
    // A folder of one's own is made when missing.
    const QString outra = programa.dir.file(QStringLiteral("entregas/2013"));
    mensagens.clear();
    I()->EdArquivo->setText(outra);
    EXPECT_TRUE(assistente->VerificaLocal());
    EXPECT_TRUE(QDir(outra).exists());
    EXPECT_TRUE(mensagens.shown.empty());
}

// The cancel during the writing: asked, then the writer stops and removes
// what it wrote; the wizard ends as cancelled. By the button and by Escape.
TEST_F(AssistGeracao, CancelDuringTheWritingLeavesNoFile)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancelar");
        assistente.reset();
        if (!escape)
            Cria(true);
        AteVerificacao();
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 3);
        mensagens.clear();
        mensagens.answers = {MessageService::Yes};
        bool pediu = false;
        // Runs at the writer's first look at the event queue.
        QTimer::singleShot(0, assistente.get(), [&] {
            pediu = assistente->PaginaMostrada() == 4;
            if (!escape)
                Foto(QStringLiteral("4_gravando"));
            if (escape) {
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(assistente.get(), &tecla);
            } else {
                assistente->BotaoCancelar()->click();
            }
        });
        assistente->BtnAvancarClick();
        EXPECT_TRUE(pediu);
        ASSERT_EQ(mensagens.shown.size(), 1u);
        EXPECT_EQ(mensagens.shown[0].caption, QStringLiteral("Cancelar"));
        EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoCancela);
        EXPECT_EQ(assistente->Resultado, 102);
        EXPECT_TRUE(QDir(Pasta()).entryList(QDir::Files).isEmpty()) << qPrintable(QDir(Pasta()).entryList().join(u' '));
    }
}

// The certificate notice, reached only once the transmission is part of the
// program: its page as it stands.
TEST_F(AssistGeracao, TheCertificateNoticePage)
{
    Cria(false);
    Abre();
    assistente->MostraPagina(10);
    EXPECT_TRUE(I()->Label11->text().startsWith(QStringLiteral("Para transmissão  da  Zorv  das pessoas jurídicas")));
    EXPECT_TRUE(assistente->BotaoVoltar()->isEnabled());
    Foto(QStringLiteral("10_certificado"));
}

TEST_F(AssistGeracao, CancelAsksAndNoKeepsTheWizard)
{
    Cria(false);
    AteVerificacao();
    mensagens.answers = {MessageService::No};
    assistente->BotaoCancelar()->click();
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Tem certeza de que deseja cancelar a gravação?"));
    EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoNenhum);
    EXPECT_EQ(assistente->PaginaMostrada(), 2);
}

// Once the declaration is written, Cancelar is off: Esc on the page's
// control, the close box and the end of the program (which closes the open
// dialogs) end the wizard as Concluir does, instead of leaving a window
// nothing but its own button can close.
TEST_F(AssistGeracao, TheSuccessPageEndsByEscAndByItsCloseBox)
{
    Cria(true);
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "caixa de fechar");
        assistente.reset();
        AteVerificacao();
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 3);
        mensagens.answers = {MessageService::Yes};
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 8) << qPrintable(I()->LErro->text());
        assistente->BotaoConcluir()->click();
        ASSERT_EQ(assistente->PaginaMostrada(), 5);
        ASSERT_FALSE(assistente->BotaoCancelar()->isEnabled());
        if (escape) {
            assistente->activateWindow();
            QApplication::processEvents();
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            assistente->close();
        }
        EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoOk);
        EXPECT_FALSE(assistente->isVisible());
    }
}

// As a new user: write the declaration, transmit it at once through the local
// reception (its notice switched on), print the receipt to PDF and find the
// file among those transmitted.
TEST_F(AssistGeracao, WrittenTransmittedPrintedAndListedAsTransmitted)
{
    entregateste::InstalaRecepcao({{QStringLiteral("Notificacao"), QStringLiteral("1")},
                                   {QStringLiteral("Multa"), QStringLiteral("50000")}});
    ASSERT_FALSE(HasFatalFailure());

    Cria(true);
    AteVerificacao();
    assistente->BtnAvancarClick();
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 8) << qPrintable(I()->LErro->text());
    EXPECT_FALSE(assistente->BotaoAvancar()->isEnabled());
    I()->RBSim->click();
    EXPECT_TRUE(I()->CheckCertDigi->isEnabled());
    EXPECT_TRUE(assistente->BotaoAvancar()->isEnabled());
    EXPECT_FALSE(assistente->BotaoConcluir()->isEnabled());
    Foto(QStringLiteral("8_transmitir_sim"));
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 7);
    TFrResultTrans *resultado = I()->FrResultTrans;
    EXPECT_EQ(resultado->Arquivos(), QStringList{QStringLiteral("20") + assistente->Caminho});
    EXPECT_TRUE(resultado->HaRecibos());
    EXPECT_TRUE(assistente->BotaoAvancar()->isEnabled());
    Foto(QStringLiteral("7_transmissao"));
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 5);
    EXPECT_TRUE(I()->CBRecibo->isVisibleTo(assistente.get()));
    EXPECT_TRUE(I()->CBRecibo->isChecked());
    Foto(QStringLiteral("5_sucesso_recibo"));
    assistente->BotaoConcluir()->click();
    EXPECT_EQ(assistente->ModalResult(), TAssistenteBase::ResultadoOk);

    // The receipt, as the main window prints it after the wizard.
    ScriptedFileDialogs dialogos;
    const QString recibo = programa.dir.file(QStringLiteral("recibo.pdf"));
    const QString guia = programa.dir.file(QStringLiteral("guia.pdf"));
    dialogos.answers = {recibo, guia};
    {
        ScopedFileDialogs guarda(&dialogos);
        mensagens.clear();
        ImprimeRecibo({AppPaths::join(AppPaths::dataDir(), QStringLiteral("Recibo.Ini"))}, true, assistente->Caminho);
    }
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Fim da Impressão."));
    ASSERT_TRUE(QFile::exists(recibo));
    EXPECT_TRUE(QFile::exists(guia));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {recibo, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QStringLiteral("RECIBO DE ENTREGA"))) << qPrintable(saida);
    EXPECT_TRUE(saida.contains(QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO- Zorv 2014")));
    EXPECT_TRUE(saida.contains(QStringLiteral("EMPRESA EXEMPLO LTDA")));

    // Among the files transmitted, not among those to transmit.
    for (bool transmitidas : {true, false}) {
        TFrPesquisaDeclaracoes pesquisa;
        pesquisa.Transmitidas = transmitidas;
        pesquisa.SetModo(transmitidas ? 1 : 0);
        QStringList lista;
        pesquisa.Pesquisar(&lista);
        EXPECT_EQ(pesquisa.CdsGeradas().RecordCount(), transmitidas ? 1 : 0);
    }
}

// The empty or cut receipt that a reception stopped while writing left beside
// the file: the declaration is written again (it was not sent), and after a
// transmission the reception refuses, "Imprimir Recibo" is neither shown nor
// ticked, the results naming no receipt.
TEST_F(AssistGeracao, AnEmptyOrCutReceiptIsNoReceipt)
{
    entregateste::InstalaRecepcao({{QStringLiteral("Resultado"), QStringLiteral("99")}});
    ASSERT_FALSE(HasFatalFailure());
    Cria(true);
    const QString recibo = Pasta() + QStringLiteral("/11222333000181-ZORV-2014-2013-ORIGI-NORMAL.REC");
    for (const QByteArray &incompleto : {QByteArray(), reciboteste::ReciboCortado("11222333000181")}) {
        SCOPED_TRACE(incompleto.size());
        QDir().mkpath(Pasta());
        testsupport::writeBytes(recibo, incompleto);
        AteVerificacao();
        assistente->BtnAvancarClick();
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 8) << qPrintable(I()->LErro->text() + I()->LbPrimeiraParteErro->text());
        I()->RBSim->click();
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 7);
        EXPECT_FALSE(I()->FrResultTrans->HaRecibos());
        assistente->BtnAvancarClick();
        ASSERT_EQ(assistente->PaginaMostrada(), 5);
        EXPECT_FALSE(I()->CBRecibo->isVisibleTo(assistente.get()));
        EXPECT_FALSE(I()->CBRecibo->isChecked());
        EXPECT_EQ(testsupport::readBytes(recibo), incompleto);
        assistente->BotaoConcluir()->click();
        assistente.reset();
        ASSERT_TRUE(QFile::remove(recibo.chopped(3) + QStringLiteral("DEC")));
    }
}

// The child's side of the next case: the delivery folder on a small disk of
// its own, filled to the last byte before the writing; what the error page
// shows goes to ZORV_SAIDA.
TEST_F(AssistGeracao, AFullDiskNamesTheFolderFilho)
{
    const QString disco = qEnvironmentVariable("ZORV_DISCO");
    if (disco.isEmpty())
        GTEST_SKIP() << "run by AssistGeracao.AFullDiskNamesTheFolderAndWhatToDo only";
    home = disco;
    qputenv("HOME", home.toLocal8Bit());
    Cria(true);
    ASSERT_TRUE(QDir().mkpath(Pasta()));
    discoteste::EnchePasta(disco, 0);
    AteVerificacao();
    assistente->BtnAvancarClick();
    assistente->BtnAvancarClick();
    const QString texto = QString::number(assistente->PaginaMostrada()) + u'\n' + I()->LErro->text() + u'\n' +
                          QDir(Pasta()).entryList(QDir::Files).join(u'|');
    ASSERT_TRUE(QFile::remove(disco + QStringLiteral("/enchimento")));
    testsupport::writeBytes(qEnvironmentVariable("ZORV_SAIDA"), texto.toUtf8());
}

// The disk of the delivery folder full while the file is written: the error
// page names the file, its folder and what to do, as every full disk of the
// program is told, and leaves nothing behind.
TEST_F(AssistGeracao, AFullDiskNamesTheFolderAndWhatToDo)
{
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a small disk of the test's own cannot be mounted";
    QTemporaryDir disco;
    QTemporaryDir fora;
    const QString saida = fora.filePath(QStringLiteral("saida.txt"));
    ASSERT_EQ(discoteste::FilhoComMontagem(QStringLiteral("AssistGeracao.AFullDiskNamesTheFolderFilho"),
                                           QStringLiteral("mount -t tmpfs -o size=4m tmpfs \"$ZORV_DISCO\""),
                                           {QStringLiteral("ZORV_DISCO=") + disco.path(),
                                            QStringLiteral("ZORV_SAIDA=") + saida}),
              0);
    const QString pasta = disco.path() + QStringLiteral("/Declaracoes Gravadas VRQ/Zorv2014/11222333000181/2013");
    EXPECT_EQ(QString::fromUtf8(testsupport::readBytes(saida)),
              QStringLiteral("6\nNão foi possível gravar o arquivo ") + pasta +
                  QStringLiteral("/11222333000181-ZORV-2014-2013-ORIGI-NORMAL.DEC. Não há espaço suficiente em disco na "
                                 "pasta ") +
                  pasta + QStringLiteral(". Libere espaço nessa unidade ou escolha outra pasta e tente novamente.\n"));
}

// Every page of the writing wizard fits a 1366x768 screen and shows its
// controls whole.
TEST_F(AssistGeracao, EveryPageFits)
{
    Abre();
    QStringList falhas = verificatela::VerificaPaginasAssistente(
        assistente.get(), [&](int pagina) { Foto(QStringLiteral("cabe_%1").arg(pagina)); });
    // The list of the check's findings is the pending-error window's own: how
    // it shows a line longer than itself is that window's to decide.
    falhas.removeIf([](const QString &f) { return f.contains(QLatin1String("DbgErrosEncontrados")); });
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
