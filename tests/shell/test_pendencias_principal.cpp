// The pending-error window from the main window: a new company declaration
// with its responsible person missing, "Verificar pendências" lists the
// mistakes, a double click on one takes the main window to its field, and
// closing the declaration closes the window. The writing and transmission
// commands run their wizards; the receipt printing says what it found; a
// declaration written and transmitted at once has its receipt printed when
// the writing wizard ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "RecepcaoTeste.h"
#include "SemImpressoras.h"
#include "ShellTeste.h"
#include "database/IBColecaoZorvItem.h"
#include "delivery/RelatoRecibo.h"
#include "delivery/gui/AssistGeracao.h"
#include "delivery/gui/AssistTransmissao.h"
#include "delivery/gui/FPendencias.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include "delivery/gui/FrZorvVerifica.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "ui/ZorvCustomGrid.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Printers.h"
#include "platform/os/Volumes.h"
#include "platform/ui/FileDialogs.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

namespace {

using namespace shellteste;

class PendenciasPrincipal : public JanelaPrincipalTeste {
protected:
    // "Verificar pendências" on the open declaration, once its check has ended.
    TFoPendencias *Verifica()
    {
        QAction *verificar = janela->Acao(QStringLiteral("MiVerificarPendencias"));
        EXPECT_TRUE(verificar->isEnabled());
        verificar->trigger();
        TFoPendencias *pendencias = FoPendencias();
        if (!pendencias)
            return nullptr;
        TFrZorvVerifica &v = pendencias->FrZorvVerifica()->Verifica();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && (pendencias->Timer1.isActive() || !v.Concluida()))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(v.Concluida());
        return pendencias;
    }

    void TearDown() override
    {
        LiberaPendencias();
        JanelaPrincipalTeste::TearDown();
    }
};

TEST_F(PendenciasPrincipal, ListsTheMistakesAndJumpsToTheField)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    TFoPendencias *pendencias = Verifica();
    ASSERT_NE(pendencias, nullptr);
    TFrZorvVerifica &v = pendencias->FrZorvVerifica()->Verifica();
    Processa();
    ASSERT_GT(v.NumErros(), 0);
    EXPECT_TRUE(janela->isEnabled());
    SalvaTela(pendencias, QStringLiteral("pendencias_principal"), QStringLiteral("lista"));

    // The responsible person's number: its field on the declarant's page.
    TClientDataSet &cds = v.CdsVerifica();
    for (cds.First(); !cds.Eof(); cds.Next())
        if (cds.FieldByName(QStringLiteral("OBJETO"))->AsInteger() == 15)
            break;
    ASSERT_FALSE(cds.Eof());
    EXPECT_EQ(cds.FieldByName(QStringLiteral("A_QUEM_PERTENCE"))->AsString(), QStringLiteral("1"));
    pendencias->FrZorvVerifica()->DbgErrosEncontradosDblClick();
    Processa();
    EXPECT_TRUE(pendencias->isMinimized());
    EXPECT_EQ(janela->Declaracao()->PgDeclaracao()->currentWidget(), janela->Declaracao()->TsInformacoes());
    // The main window's control that takes the focus when it is active again.
    ASSERT_NE(janela->focusWidget(), nullptr);
    EXPECT_EQ(janela->focusWidget()->objectName(), QStringLiteral("DblcResponsavel"));

    // Closing the declaration closes the window that lists it.
    janela->MiFecharDeclaracaoClick();
    Processa();
    EXPECT_EQ(FoPendencias(), nullptr);
}

// From the keyboard alone: Tab reaches the list, and "Posicionar" (its Alt
// letter, or Enter on the line) takes a finding of one month of a beneficiary to that month's line
// of the item's grid, whichever line the grid was on and whichever
// beneficiary the screen showed (the 13th salary, the grid's last line,
// included).
TEST_F(PendenciasPrincipal, TheKeyboardReachesTheListAndAMonthlyFindingGoesToItsMonth)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    TZorv *z = janela->DeclaracaoAtual();
    // Tax above twenty thousand in a month: a warning of that month.
    const auto grava = [&](const char *ni, const char *nome, std::initializer_list<quint8> meses) {
        TZorvItem item(z, z);
        item.Beneficiario().AtribuiNiSemDV(QString::fromLatin1(ni));
        item.Beneficiario().Nome().AtribuiNome(QString::fromLatin1(nome));
        item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
        for (const quint8 mes : meses) {
            item.Tributaveis().Rendimento(mes)->SetValor(Money(100000) * MoneyUnidade);
            item.Tributaveis().ImpostoRetido(mes)->SetValor(Money(25000) * MoneyUnidade);
        }
        ASSERT_GE(z->GetColecaoItens()->Grava(item), 1);
    };
    grava("111444777", "ANA DO RECIBO", {3, 10});
    grava("529982247", "BETO DO DECIMO", {13});

    const struct {
        int mes;
        const char *rotulo;
        const char *ni;
        const char *nome;
        const char *linha;
        bool enter;
    } casos[] = {{3, "Mar.", "111.444.777-35", "ANA DO RECIBO", "Março", false},
                 {10, "Out.", "111.444.777-35", "ANA DO RECIBO", "Outubro", true},
                 {13, "13º.", "529.982.247-25", "BETO DO DECIMO", "13º Salário", false}};
    for (const auto &[mes, rotulo, ni, nome, linha, enter] : casos) {
        SCOPED_TRACE(mes);
        TFoPendencias *pendencias = Verifica();
        ASSERT_NE(pendencias, nullptr);
        TFrZorvVerifica &v = pendencias->FrZorvVerifica()->Verifica();
        pendencias->showNormal();
        pendencias->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pendencias));

        auto *lista = pendencias->findChild<QWidget *>(QStringLiteral("DbgErrosEncontrados"));
        ASSERT_NE(lista, nullptr);
        bool chegou = false;
        for (int i = 0; i < 8 && !chegou; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            chegou = QApplication::focusWidget() == lista;
        }
        ASSERT_TRUE(chegou) << "Tab never reached the list";

        // Down through the list to the month's finding.
        TClientDataSet &cds = v.CdsVerifica();
        const auto achou = [&] {
            const QString descricao = cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString();
            return cds.FieldByName(QStringLiteral("OBJETO"))->AsInteger() == 25
                && descricao.endsWith(QString::fromUtf8(rotulo)) && descricao.contains(QLatin1String(ni));
        };
        QTest::keyClick(lista, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < cds.RecordCount() && !achou(); ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        ASSERT_TRUE(achou());
        auto *posicionar = pendencias->findChild<QPushButton *>(QStringLiteral("BbPosicionar"));
        ASSERT_NE(posicionar, nullptr);
        EXPECT_TRUE(posicionar->isEnabled());
        EXPECT_TRUE(posicionar->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), pendencias);
        // A button answering its letter is pressed for a moment before it clicks.
        if (enter)
            QTest::keyClick(lista, Qt::Key_Return);
        else
            QTest::keyClick(lista, Qt::Key_S, Qt::AltModifier);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && !pendencias->isMinimized())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(pendencias->isMinimized());
        Processa();
        EXPECT_EQ(janela->Declaracao()->PgDeclaracao()->currentWidget(), janela->Declaracao()->TsBeneficiariosZorv());
        auto *grade = qobject_cast<TZorvCustomGrid *>(janela->focusWidget());
        ASSERT_NE(grade, nullptr) << qPrintable(janela->focusWidget() ? janela->focusWidget()->objectName() : QString());
        EXPECT_EQ(grade->objectName(), QStringLiteral("DgrRendimentosDeducoes"));
        auto *nomeNaTela = janela->Declaracao()->FrBeneficiariosZorv()->findChild<QLineEdit *>(QStringLiteral("DeNomeBenef"));
        ASSERT_NE(nomeNaTela, nullptr);
        EXPECT_EQ(nomeNaTela->text(), QLatin1String(nome));
        // The month's own line (the 13th salary's stands below the totals).
        EXPECT_EQ(grade->GetCelula(0, grade->Row()), QString::fromUtf8(linha));
        EXPECT_GE(grade->Col(), grade->FixedCols());
    }
}

// The window open once its check has ended, the clerk works on in the main
// window: a record that refuses to be left (the declarant's name erased)
// tells its refusal at a click on the tree, as without the window, which
// steps aside (minimised) so that the box is not under it; the page, the
// tree's node and the cursor stay, and the name erased is still there to
// mend. Silent, the click did nothing the clerk could see.
TEST_F(PendenciasPrincipal, ARefusalInTheMainWindowIsToldWhileTheWindowIsOpen)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    AbreNo(101);
    TFoPendencias *pendencias = Verifica();
    ASSERT_NE(pendencias, nullptr);
    Processa();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    auto *nome = janela->Declaracao()->findChild<QLineEdit *>(QStringLiteral("DeNome"));
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    Processa();
    QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(nome, Qt::Key_Delete);
    dir.messages.clear();
    ClicaNo(205);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Nome empresarial incompleto ou inválido")))
        << qPrintable(dir.messages.lastText());
    EXPECT_TRUE(pendencias->isMinimized());
    EXPECT_EQ(FichaAtual, 101);
    EXPECT_EQ(Foco(), nome) << qPrintable(Foco() ? Foco()->objectName() : QString());
    EXPECT_TRUE(nome->text().isEmpty());
}

// "Gravar declaração para entrega à VRQ" runs the writing wizard over the open
// declaration; its mistakes end it on the error page, without a file.
TEST_F(PendenciasPrincipal, TheWritingCommandRunsTheWizard)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    QAction *gravar = janela->Acao(QStringLiteral("MiGravarVuz"));
    ASSERT_TRUE(gravar->isEnabled());
    QString erro;
    QuandoAbrir<TFoAssistGeracao>([&](TFoAssistGeracao *a) {
        a->findChild<QComboBox *>(QStringLiteral("DBLCUF"))->setEditText(QStringLiteral("DF"));
        a->BtnAvancarClick();
        a->BtnAvancarClick();
        erro = a->findChild<QLabel *>(QStringLiteral("LErro"))->text();
        a->BotaoConcluir()->click();
    });
    gravar->trigger();
    Processa();
    EXPECT_EQ(erro, QStringLiteral("A declaração apresentou erros e não pode ser gravada."));
    EXPECT_FALSE(QDir(QDir::homePath() + QStringLiteral("/Declaracoes Gravadas VRQ/Zorv2014/11222333000181")).exists());
}

// "Transmitir via internet" closes the open declaration and runs the
// transmission wizard, which needs none.
TEST_F(PendenciasPrincipal, TheTransmitCommandRunsTheWizard)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    QAction *transmitir = janela->Acao(QStringLiteral("MiTransmitirviaInternet"));
    ASSERT_TRUE(transmitir->isEnabled());
    bool aberto = false;
    QuandoAbrir<TFoAssistTransmissao>([&](TFoAssistTransmissao *a) {
        aberto = true;
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Transmissão de declaração"));
        EXPECT_EQ(a->PaginaMostrada(), 1);
        a->CancelBtnClick();
    });
    dir.messages.clear();
    transmitir->trigger();
    Processa();
    EXPECT_TRUE(aberto);
    EXPECT_FALSE(janela->Acao(QStringLiteral("MiFecharDeclaracao"))->isEnabled());
    EXPECT_TRUE(transmitir->isEnabled());
    // Nothing was sent: no question about receipts.
    for (const auto &m : dir.messages.shown)
        EXPECT_NE(m.text, QStringLiteral("Deseja imprimir o(s) recibo(s) de entrega?"));

    // A receipt asked for a file without one says so, then ends.
    dir.messages.clear();
    janela->ImprimeRecibos({dir.file(QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC"))}, false, QString());
    QStringList textos;
    for (const auto &m : dir.messages.shown)
        textos << m.text;
    EXPECT_EQ(textos, (QStringList{TFoRelatoRecibo::MensagemSituacao(TFoRelatoRecibo::ReciboInexistente),
                                   QStringLiteral("Fim da Impressão.")}));
}

// "Sim" to "Deseja transmitir a declaração agora?", the reception's answer,
// and "Concluir" with "Imprimir Recibo" as the clerk leaves it: ticked, the
// receipt of the file just written is printed (to the PDF file asked for on
// a machine with only the PDF printer), or message 104 tells that there is
// no printer; unticked, nothing is printed. The work files go in every case.
TEST_F(PendenciasPrincipal, AfterTransmittingTheReceiptTickedIsPrintedOnConcluir)
{
    entregateste::InstalaRecepcao();
    ASSERT_FALSE(HasFatalFailure());
    FakeVolumes volumes;
    volumes.volumes.insert(QStringLiteral("/"), FakeVolumes::Volume{qint64(1) << 40, false});
    Volumes::setInstance(&volumes);
    struct Restaura {
        ~Restaura()
        {
            Volumes::setInstance(nullptr);
            Printers::setInstance(nullptr);
        }
    } restaura;

    // A company declaration with what the check asks for and one item.
    AbreNovaDeclaracao(QSize(1000, 700), false);
    TZorv *z = janela->DeclaracaoAtual();
    z->GetResponsavel()->SetNiSemDV(QStringLiteral("123456789"));
    z->GetResponsavel()->Nome().SetTexto(QStringLiteral("JOSE DA SILVA"));
    z->GetResponsavel()->Fone().DDD().SetTexto(QStringLiteral("11"));
    z->GetResponsavel()->Fone().Numero().SetTexto(QStringLiteral("12345678"));
    z->GetResponsavel()->Email().SetTexto(QStringLiteral("jose@empresa.com.br"));
    z->GetRespCnpj()->SetNiSemDV(QStringLiteral("123456789"));
    janela->ColecaoDeclaracoes()->GravaDeclaracao(*z);
    TZorvItem item(z, z);
    item.Beneficiario().AtribuiNiSemDV(QStringLiteral("111444777"));
    item.Beneficiario().Nome().AtribuiNome(QStringLiteral("ANA DO RECIBO"));
    item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    item.Tributaveis().Rendimento(1)->SetValor(Money(4200) * MoneyUnidade);
    ASSERT_GE(z->GetColecaoItens()->Grava(item), 1);

    const struct {
        const char *nome;
        bool temImpressora;
        bool marcado;
        bool impresso;
        const char *mensagem; // the last message shown
    } casos[] = {
        {"impressora PDF", true, true, true, "Fim da Impressão."},
        {"sem impressora", false, true, false,
         "Para imprimir ou visualizar relatórios é necessário que exista pelo menos uma impressora instalada."},
        {"recibo desmarcado", true, false, false, ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        SemImpressoras nenhuma;
        PdfOnlyPrinters pdf;
        Printers::setInstance(caso.temImpressora ? static_cast<Printers *>(&pdf) : &nenhuma);
        ScriptedFileDialogs dialogos;
        const QString recibo = dir.file(QString::fromLatin1(caso.nome) + QStringLiteral(".pdf"));
        dialogos.answers = {recibo};
        ScopedFileDialogs guardaDialogos(&dialogos);
        QString caminho;
        bool concluiu = false;
        QuandoAbrir<TFoAssistGeracao>([&](TFoAssistGeracao *a) {
            [&] {
                a->findChild<QComboBox *>(QStringLiteral("DBLCUF"))->setEditText(QStringLiteral("SP"));
                a->BtnAvancarClick();
                a->BtnAvancarClick();
                a->BtnAvancarClick();
                ASSERT_EQ(a->PaginaMostrada(), 8) << qPrintable(a->findChild<QLabel *>(QStringLiteral("LErro"))->text());
                a->findChild<QRadioButton *>(QStringLiteral("RBSim"))->click();
                a->BtnAvancarClick();
                ASSERT_EQ(a->PaginaMostrada(), 7);
                a->BtnAvancarClick();
                ASSERT_EQ(a->PaginaMostrada(), 5);
                auto *caixa = a->findChild<QCheckBox *>(QStringLiteral("CBRecibo"));
                ASSERT_TRUE(caixa->isVisibleTo(a));
                ASSERT_TRUE(caixa->isChecked());
                caixa->setChecked(caso.marcado);
                caminho = a->Caminho;
                dir.messages.clear();
                a->BotaoConcluir()->click();
                concluiu = true;
            }();
            if (a->isVisible())
                a->CancelBtnClick();
        });
        janela->Acao(QStringLiteral("MiGravarVuz"))->trigger();
        Processa();
        ASSERT_TRUE(concluiu);
        // The reception left the receipt beside the file written.
        ASSERT_TRUE(QFile::exists(caminho.left(caminho.size() - 3) + QStringLiteral("REC"))) << qPrintable(caminho);
        EXPECT_EQ(dir.messages.lastText().toStdString(), caso.mensagem);
        EXPECT_EQ(dialogos.asked.size(), caso.impresso ? 1u : 0u);
        ASSERT_EQ(QFile::exists(recibo), caso.impresso);
        if (caso.impresso) {
            QProcess texto;
            texto.start(QStringLiteral("pdftotext"), {recibo, QStringLiteral("-")});
            ASSERT_TRUE(texto.waitForFinished(30000));
            const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
            EXPECT_TRUE(saida.contains(QStringLiteral("RECIBO DE ENTREGA"))) << qPrintable(saida);
            EXPECT_TRUE(saida.contains(QStringLiteral("EMPRESA UM LTDA"))) << qPrintable(saida);
        }
        for (const char *nome : {"Recibo.ini", "Declar.txt"})
            EXPECT_FALSE(QFile::exists(AppPaths::findNoCase(AppPaths::dataDir(), QString::fromLatin1(nome)))) << nome;
        EXPECT_FALSE(Ocupado);
        // Written again by the next case: a file with its receipt is not
        // overwritten.
        QDir(QFileInfo(caminho).absolutePath()).removeRecursively();
    }
}

} // namespace
