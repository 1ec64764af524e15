// The pending-error window over a catalogued declaration with mistakes: the
// check starts by itself, the list and counters show its findings, a double
// click on a finding jumps through the main window's navigation and a title
// row does not, a close request during a check is refused until the check has
// stopped, messages stay silent while its check runs; and the printed list
// with its row texts and totals.
#include <QTest>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "CatalogoTeste.h"
#include "GravaTela.h"
#include "JanelaTeste.h"
#include "controlsuite/Uxdbgrid.h"
#include "delivery/FRelPendencias.h"
#include "delivery/gui/FPendencias.h"
#include "delivery/gui/FrZorvVerifica.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/report/ReportPages.h"
#include "platform/ui/FileDialogs.h"
#include "ui/Centraliza.h"
#include <QFile>
#include <QProcess>
#include "ui_FrZorvVerifica.h"

namespace {

class Pendencias : public bancos::CatalogoTeste {
protected:
    void SetUp() override
    {
        bancos::CatalogoTeste::SetUp();
        // A company without responsible person: the check finds errors.
        declaracao.ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao.GetContribuinte()->SetNiSemDV(QStringLiteral("112223330001"));
        declaracao.GetContribuinte()->Nome().SetTexto(QStringLiteral("EMPRESA EXEMPLO LTDA"));
        declaracao.SelecionaNaturezas();
        declaracao.SetCodigoNatureza(0);
        catalogo->NovaDeclaracao(declaracao);
        principal.resize(900, 700);
        principal.show();
    }
    void TearDown() override
    {
        LiberaPendencias();
        FoPendenciasVerificando = nullptr;
        FoPendenciasMinimiza = nullptr;
        bancos::CatalogoTeste::TearDown();
    }

    // Waits until the window's check has run.
    static void EsperaVerificacao(TFoPendencias *janela)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 &&
               (janela->Timer1.isActive() || !janela->FrZorvVerifica()->Verifica().Concluida()))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        janelateste::Processa();
    }

    TZorv declaracao;
    QWidget principal;
    QStringList saltos;
};

TEST_F(Pendencias, ListsTheFindingsAndJumpsFromThemOnly)
{
    ExibePendencias(
        &declaracao,
        [this](const QString &a, const QString &b, int c, int) { saltos << a + u'|' + b + u'|' + QString::number(c); },
        &principal);
    TFoPendencias *janela = FoPendencias();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Verificação de pendências"));
    EXPECT_TRUE(janela->windowFlags() & Qt::WindowStaysOnTopHint);
    EsperaVerificacao(janela);
    EXPECT_TRUE(principal.isEnabled());
    // Its check ended, the program's messages are shown again (silent only
    // while it runs).
    ASSERT_TRUE(FoPendenciasVerificando);
    EXPECT_FALSE(FoPendenciasVerificando());

    TFrZorvVerificaTela *frame = janela->FrZorvVerifica();
    TFrZorvVerifica &v = frame->Verifica();
    ASSERT_GT(v.NumErros(), 0);
    EXPECT_EQ(frame->Interface()->PanelNumErros->text(), QString::number(v.NumErros()));
    EXPECT_TRUE(frame->Interface()->BbImprimir->isEnabled());
    EXPECT_FALSE(frame->Interface()->BbStop->isEnabled());
    testsupport::GravaTela(janela, QStringLiteral("FPendencias"), QStringLiteral("erros_e_avisos"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela));

    // Unticking "Mostrar avisos" checks again at once: the warnings leave
    // the list (still counted); ticking it brings them back.
    if (v.NumAvisos() > 0) {
        const int linhas = v.CdsVerifica().RecordCount();
        frame->Interface()->CkbAvisos->click();
        EXPECT_TRUE(janela->Timer1.isActive());
        EsperaVerificacao(janela);
        EXPECT_LT(v.CdsVerifica().RecordCount(), linhas);
        EXPECT_GT(v.NumAvisos(), 0);
        frame->Interface()->CkbAvisos->click();
        EsperaVerificacao(janela);
        EXPECT_EQ(v.CdsVerifica().RecordCount(), linhas);
        // Each check keeps "Posicionar" offered, whatever row was current
        // when the one before it ended.
        EXPECT_TRUE(frame->Interface()->BbPosicionar->isVisibleTo(janela));
    } else {
        ADD_FAILURE() << "the declaration of the test has no warning";
    }

    // A title row: nothing; an error row: the jump, with the window minimised.
    TClientDataSet &cds = v.CdsVerifica();
    cds.First();
    ASSERT_TRUE(cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString().startsWith(QStringLiteral("08")));
    frame->DbgErrosEncontradosDblClick();
    EXPECT_TRUE(saltos.isEmpty());
    while (!cds.Eof() && cds.FieldByName(QStringLiteral("GRAVIDADE"))->AsInteger() != TErro::Erro)
        cds.Next();
    ASSERT_FALSE(cds.Eof());
    EXPECT_TRUE(frame->Interface()->BbPosicionar->isEnabled());
    frame->DbgErrosEncontradosDblClick();
    ASSERT_EQ(saltos.size(), 1);
    EXPECT_EQ(saltos.first(), cds.FieldByName(QStringLiteral("A_QUEM_PERTENCE"))->AsString() + u'|' +
                                  cds.FieldByName(QStringLiteral("QUEM_EH"))->AsString() + u'|' +
                                  QString::number(cds.FieldByName(QStringLiteral("OBJETO"))->AsInteger()));
    EXPECT_TRUE(janela->isMinimized());

    // A second call restores the same window and checks again.
    ExibePendencias(&declaracao, {}, &principal);
    EXPECT_EQ(FoPendencias(), janela);
    EXPECT_FALSE(janela->isMinimized());
    EsperaVerificacao(janela);
    EXPECT_GT(v.NumErros(), 0);
}

// At the foot of the main window, centred on it, as far as the screen's
// free area allows: when it opens and again each time the clerk comes back
// to it from a field it took him to (restored from minimised, a show the
// window places itself in), a main window reaching below the screen too.
TEST_F(Pendencias, ShownAgainItSitsAtTheFootOfTheMainWindowInsideTheScreen)
{
    TCentralizacaoInstalada centralizacao;
    const QRect area(0, 0, 1024, 700);
    TAreaDeTela tela(area);
    // Where the window's foot goes: 12 points above the main window's, or
    // the screen's foot.
    struct Caso {
        QRect principal;
        bool acimaDoPrincipal;
    };
    const Caso casos[] = {
        {QRect(100, 40, 800, 620), true},
        {QRect(0, 0, 1024, 800), false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.principal.height());
        principal.setGeometry(caso.principal);
        janelateste::Processa();
        for (int vez = 1; vez <= 3; ++vez) {
            SCOPED_TRACE(vez);
            ExibePendencias(&declaracao, {}, &principal);
            TFoPendencias *janela = FoPendencias();
            ASSERT_NE(janela, nullptr);
            EsperaVerificacao(janela);
            EXPECT_FALSE(janela->isMinimized());
            const QRect quadro = janela->frameGeometry();
            EXPECT_TRUE(area.contains(quadro)) << quadro.y() << "+" << quadro.height();
            const int margem = int(janela->logicalDpiY() / 96.0 * 12);
            const QRect p = principal.frameGeometry();
            EXPECT_EQ(quadro.bottom() + 1, caso.acimaDoPrincipal ? p.bottom() + 1 - margem : area.bottom() + 1)
                << p.y() << "+" << p.height() << " dpi " << janela->logicalDpiY();
            EXPECT_EQ(quadro.center().x(), principal.frameGeometry().center().x());
            janela->showMinimized();
            janelateste::Processa();
        }
    }
}

// "Relatório" with the PDF printer: the list goes to the file the user names.
TEST_F(Pendencias, TheListPrintsToPdf)
{
    ExibePendencias(&declaracao, {}, &principal);
    TFoPendencias *janela = FoPendencias();
    EsperaVerificacao(janela);
    ScriptedFileDialogs dialogos;
    const QString pdf = programa.dir.file(QStringLiteral("pendencias.pdf"));
    dialogos.answers = {pdf};
    ScopedFileDialogs guarda(&dialogos);
    janela->FrZorvVerifica()->Verifica().Visualizar = false;
    janela->FrZorvVerifica()->BbImprimirClick();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(20000));
    const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(conteudo.contains(QStringLiteral("Verificação de pendências"))) << qPrintable(conteudo);
    EXPECT_TRUE(conteudo.contains(QStringLiteral("ERRO : CPF não informado."))) << qPrintable(conteudo);
    EXPECT_TRUE(conteudo.contains(QStringLiteral("Declarante: 11.222.333/0001-81")));
}

TEST_F(Pendencias, ClosingDuringACheckWaitsForItToStop)
{
    ExibePendencias(&declaracao, {}, &principal);
    QPointer<TFoPendencias> janela = FoPendencias();
    janela->Timer1.stop();
    bool recusado = false;
    // Runs inside the check, at its first look at the event queue.
    QTimer::singleShot(0, janela, [&] {
        recusado = !janela->close();
        EXPECT_FALSE(principal.isEnabled());
    });
    janela->Timer1Timer();
    EXPECT_TRUE(recusado);
    EXPECT_TRUE(principal.isEnabled());
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->FrZorvVerifica()->Verifica().Interrompida());
    EXPECT_TRUE(janela->Timer2.isActive());
    QElapsedTimer t;
    t.start();
    while (janela && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(janela);
    EXPECT_EQ(FoPendencias(), nullptr);
    EXPECT_FALSE(FoPendenciasVerificando());
}

TEST_F(Pendencias, AltKeysOtherThanF4AreSwallowed)
{
    ExibePendencias(&declaracao, {}, &principal);
    QPointer<TFoPendencias> janela = FoPendencias();
    EsperaVerificacao(janela);
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    QKeyEvent altX(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier);
    QApplication::sendEvent(janela->FrZorvVerifica()->Interface()->DbgErrosEncontrados, &altX);
    janelateste::Processa();
    EXPECT_TRUE(janela && janela->isVisible());
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QApplication::sendEvent(janela->FrZorvVerifica()->Interface()->DbgErrosEncontrados, &altF4);
    janelateste::Processa();
    QApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela);
}

// The printed list: each row by its code, totals with four digits, the
// declarant of the page in the footer.
TEST(RelPendencias, RowsByCodeAndTotals)
{
    TFrZorvVerifica frame;
    TErros erros(true);
    frame.IniciaVerificacao(&erros);
    frame.IncluiTituloDeclaracao(QStringLiteral("11.222.333/0001-81"), QStringLiteral("EMPRESA EXEMPLO LTDA"),
                                 QStringLiteral("2013"));
    frame.IncluiLinha(QStringLiteral("20Identificação do declarante"));
    frame.IncluiLinha(QStringLiteral("10Beneficiários"));
    for (int i = 0; i < 3; ++i)
        erros.Adiciona(TErro::CreatePendencia(1, QString(), TErro::Erro, TErro::BotaoOk, 0, QStringLiteral("1"),
                                              QStringLiteral("X"), 23));
    for (int i = 0; i < 12; ++i)
        erros.Adiciona(TErro::CreatePendencia(263, QString(), TErro::Aviso, TErro::BotaoOk, 0, QStringLiteral("0"),
                                              QStringLiteral("cnpj"), 53));
    frame.TransfereErros();
    frame.SetConcluida(true);

    TFoRelPendencias form;
    form.Lista = &frame.CdsVerifica();
    form.Frame = &frame;
    ASSERT_TRUE(form.report().prepare());
    QString texto;
    for (int p = 0; p < form.report().pageCount(); ++p)
        texto += form.report().pages()->pageText(p) + u'\n';
    EXPECT_TRUE(texto.contains(QStringLiteral("Verificação de pendências"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("11.222.333/0001-81     EMPRESA EXEMPLO LTDA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Identificação do declarante")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ERRO : ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("AVISO: ") + TErro::FormataMensagem(263, QString())));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de erros: 0003")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de avisos: 0012")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Declarante: 11.222.333/0001-81")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Versão 1.2")));
    EXPECT_FALSE(texto.contains(QStringLiteral("01")+ TErro::FormataMensagem(1, QString())));

    // The first page's picture, to look at.
    QImage pagina(1123, 794, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    form.report().pages()->paintPage(pintor, 0);
    pintor.end();
    QWidget suporte;
    QLabel *l = new QLabel(&suporte);
    l->setPixmap(QPixmap::fromImage(pagina));
    l->resize(pagina.size());
    suporte.resize(pagina.size());
    testsupport::GravaTela(&suporte, QStringLiteral("RelPendencias"), QStringLiteral("pagina1"));
}

} // namespace
