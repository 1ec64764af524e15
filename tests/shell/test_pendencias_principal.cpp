// The pending-error window from the main window: a new company declaration
// with its responsible person missing, "Verificar pendências" lists the
// mistakes, a double click on one takes the main window to its field, and
// closing the declaration closes the window. The writing and transmission
// commands run their wizards; the receipt printing says what it found.
#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "delivery/RelatoRecibo.h"
#include "delivery/gui/AssistGeracao.h"
#include "delivery/gui/AssistTransmissao.h"
#include "delivery/gui/FPendencias.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include "delivery/gui/FrZorvVerifica.h"
#include "entry/FDeclaracao.h"
#include "model/Erros.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

namespace {

using namespace shellteste;

class PendenciasPrincipal : public JanelaPrincipalTeste {
protected:
    void TearDown() override
    {
        LiberaPendencias();
        JanelaPrincipalTeste::TearDown();
    }
};

TEST_F(PendenciasPrincipal, ListsTheMistakesAndJumpsToTheField)
{
    AbreNovaDeclaracao(QSize(1000, 700), false);
    QAction *verificar = janela->Acao(QStringLiteral("MiVerificarPendencias"));
    ASSERT_TRUE(verificar->isEnabled());
    verificar->trigger();
    TFoPendencias *pendencias = FoPendencias();
    ASSERT_NE(pendencias, nullptr);
    TFrZorvVerifica &v = pendencias->FrZorvVerifica()->Verifica();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && (pendencias->Timer1.isActive() || !v.Concluida()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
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

} // namespace
