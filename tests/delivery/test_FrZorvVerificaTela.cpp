// The verification frame on screen at the limits of its list: the error limit
// stops the run and says so in place of the explanation, the counters show
// what was counted, the warning-limit row is drawn as a title; "Mostrar
// avisos" unticked counts warnings without listing them and is remembered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>

#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbgrid.h"
#include "delivery/gui/FrZorvVerifica.h"
#include "model/Erros.h"
#include "ui_FrZorvVerifica.h"

namespace {

TErro Pendencia(quint8 gravidade)
{
    return TErro::CreatePendencia(34, QString(), gravidade, TErro::BotaoOk, 0, QStringLiteral("1"), QString(),
                                  gravidade == TErro::Erro ? 9 : 22);
}

class FrZorvVerificaTela : public ::testing::Test {
protected:
    void SetUp() override
    {
        tela.resize(610, 500);
        tela.show();
        tela.Verifica().IniciaVerificacao(&erros);
        tela.Verifica().IncluiTituloDeclaracao(QStringLiteral("11.222.333/0001-81"), QStringLiteral("EMPRESA"),
                                               QStringLiteral("2013"));
    }
    Ui::TFrZorvVerificaTela *I() { return tela.Interface(); }

    testsupport::TempProgramDir dir;
    TErros erros{true};
    TFrZorvVerificaTela tela;
};

TEST_F(FrZorvVerificaTela, TheErrorLimitStopsTheRunOnScreen)
{
    EXPECT_TRUE(I()->BbStop->isEnabled());
    EXPECT_FALSE(I()->BbImprimir->isEnabled());
    for (int i = 0; i < TErros::LimiteErros() + 2; ++i)
        erros.Adiciona(Pendencia(TErro::Erro));
    tela.Verifica().TransfereErros();
    tela.Verifica().SetConcluida(true);
    EXPECT_EQ(I()->PanelNumErros->text(), QStringLiteral("5000"));
    EXPECT_EQ(tela.Verifica().CdsVerifica().RecordCount(), 1 + TErros::LimiteErros() - 1);
    EXPECT_TRUE(I()->LbParada->isVisible());
    EXPECT_FALSE(I()->LbExplicacao->isVisible());
    EXPECT_EQ(I()->LbParada->text(), QStringLiteral("Verificação interrompida! Limite de 5000 erros para uma declaração"));
    EXPECT_FALSE(I()->BbStop->isEnabled());
    EXPECT_TRUE(I()->BbImprimir->isEnabled());
    testsupport::GravaTela(&tela, QStringLiteral("FrZorvVerifica"), QStringLiteral("limite_erros"));
}

TEST_F(FrZorvVerificaTela, TheWarningLimitRowAndHiddenWarnings)
{
    for (int i = 0; i < TErros::LimiteAvisos() + 3; ++i)
        erros.Adiciona(Pendencia(TErro::Aviso));
    EXPECT_TRUE(tela.Verifica().TransfereErros());
    tela.Verifica().SetConcluida(true);
    EXPECT_EQ(I()->PanelNumAvisos->text(), QStringLiteral("5000"));
    TClientDataSet &cds = tela.Verifica().CdsVerifica();
    cds.Last();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
              QStringLiteral("08ATINGIDOS 5000 AVISOS! AGORA SOMENTE ERROS SERÃO MOSTRADOS."));
    testsupport::GravaTela(&tela, QStringLiteral("FrZorvVerifica"), QStringLiteral("limite_avisos"));

    // Unticked: counted, not listed, and kept for the next window.
    I()->CkbAvisos->click();
    EXPECT_FALSE(TFrZorvVerifica::LeMostraAvisos());
    TErros outros(true);
    tela.Verifica().IniciaVerificacao(&outros);
    outros.Adiciona(Pendencia(TErro::Aviso));
    outros.Adiciona(Pendencia(TErro::Erro));
    tela.Verifica().TransfereErros();
    EXPECT_EQ(tela.Verifica().NumAvisos(), 1);
    EXPECT_EQ(tela.Verifica().CdsVerifica().RecordCount(), 1);
    TFrZorvVerificaTela outra;
    EXPECT_FALSE(outra.Interface()->CkbAvisos->isChecked());
    I()->CkbAvisos->click();
    EXPECT_TRUE(TFrZorvVerifica::LeMostraAvisos());
}

// A list shorter than the window shows every row and no thumb on its bar: it
// does not read as a small list cut off with a bar of its own. A longer one
// keeps a thumb that says how much is out of view.
TEST_F(FrZorvVerificaTela, TheBarShowsAThumbOnlyWhenRowsAreOutOfView)
{
    TuxDBGrid *grade = I()->DbgErrosEncontrados;
    for (int i = 0; i < 11; ++i)
        erros.Adiciona(Pendencia(i % 2 ? TErro::Aviso : TErro::Erro));
    tela.Verifica().TransfereErros();
    tela.Verifica().SetConcluida(true);
    tela.Verifica().CdsVerifica().First();
    QApplication::processEvents();
    testsupport::GravaTela(&tela, QStringLiteral("FrZorvVerifica"), QStringLiteral("lista_curta"));
    const int linhas = tela.Verifica().CdsVerifica().RecordCount();
    ASSERT_LT(grade->CellRect(0, linhas - 1).bottom(), grade->viewport()->height() * 2 / 3) << "the list does not leave room";
    EXPECT_EQ(grade->RowCount() - grade->TitleRowCount(), linhas) << "every row on view";
    EXPECT_EQ(grade->verticalScrollBar()->maximum(), grade->verticalScrollBar()->minimum());

    for (int i = 0; i < 3 * linhas; ++i)
        erros.Adiciona(Pendencia(TErro::Erro));
    tela.Verifica().TransfereErros();
    tela.Verifica().CdsVerifica().First();
    QApplication::processEvents();
    EXPECT_GT(grade->verticalScrollBar()->maximum(), grade->verticalScrollBar()->minimum());
    EXPECT_LT(grade->verticalScrollBar()->pageStep(),
              grade->verticalScrollBar()->maximum() - grade->verticalScrollBar()->minimum() + grade->verticalScrollBar()->pageStep());
}

} // namespace

namespace {

// Every line of the list reads whole at any width of the window: a finding or
// a title longer than the list goes on below, word by word, in rows as tall as
// the longest line needs (no ellipsis, no tooltip needed); the one column
// fills the list; a list of short lines keeps rows of one line.
TEST_F(FrZorvVerificaTela, EveryLineReadsWholeAtAnyWidth)
{
    tela.Verifica().IniciaVerificacao(&erros);
    TClientDataSet &cds = tela.Verifica().CdsVerifica();
    tela.Verifica().IncluiTituloDeclaracao(
        QStringLiteral("11.222.333/0001-81"),
        QStringLiteral("COMPANHIA DE DESENVOLVIMENTO DOS VALES DO RIO NORTE E DO ALTO PLANALTO CENTRAL PARTICIPACOES "
                       "INDUSTRIAIS E COMERCIAIS SOCIEDADE ANONIMA"),
        QStringLiteral("2013"));
    const QStringList achados = {
        QStringLiteral("00Total [deduções + imposto retido] maior que o rendimento tributável. Verifique valores "
                       "informados: 0561 111.444.777-35 MARIA APARECIDA DOS SANTOS FERREIRA dezembro"),
        QStringLiteral("01Valor do rendimento tributável informado menor que o valor do imposto retido para o "
                       "beneficiário no mês indicado, verifique os valores informados: 0561 111.444.777-35 ANA "
                       "PEREIRA fevereiro"),
        QStringLiteral("00Total [deduções + imposto retido + IRRF compensado] maior que o rendimento tributável. "
                       "Verifique valores informados: 3533 222.333.444-05 BIANCA MARIA DE ALBUQUERQUE CAVALCANTI "
                       "novembro"),
    };
    for (const QString &a : achados) {
        cds.Append();
        cds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(a);
        cds.Post();
    }
    tela.Verifica().SetConcluida(true);
    QStringList inteiras;
    for (cds.First(); !cds.Eof(); cds.Next())
        inteiras << cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString().mid(2);
    cds.First();
    TuxDBGrid *grade = I()->DbgErrosEncontrados;
    const int umaLinha = QFontMetrics(grade->font()).height() + 3;
    for (const int largura : {420, 610, 800, 1340}) {
        tela.resize(largura, 500);
        QApplication::processEvents();
        grade->viewport()->repaint();
        testsupport::GravaTela(&tela, QStringLiteral("FrZorvVerifica"), QStringLiteral("linhas_longas_%1").arg(largura));
        EXPECT_NEAR(grade->ColWidths(0), grade->viewport()->width(), 8) << largura;
        EXPECT_FALSE(grade->horizontalScrollBar()->isVisible()) << largura;
        for (int linha = 0; linha < inteiras.size(); ++linha) {
            const QRect celula = grade->CellRect(0, linha);
            ASSERT_TRUE(grade->viewport()->rect().contains(celula)) << largura << ": row " << linha << " out of view";
            EXPECT_EQ(tela.TextoDesenhado(celula.center().y()), inteiras[linha]) << largura;
            EXPECT_TRUE(tela.TextoInteiro(celula.center().y()).isEmpty()) << largura << ": drawn shortened";
        }
        if (largura == 420) {
            EXPECT_GT(grade->CellRect(0, 1).height(), 2 * umaLinha) << "the rows did not grow for the long lines";
        }
    }

    // Short lines only: one line a row, as before.
    tela.Verifica().IniciaVerificacao(&erros);
    cds.Append();
    cds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("00Nome não informado"));
    cds.Post();
    tela.Verifica().SetConcluida(true);
    QApplication::processEvents();
    EXPECT_LE(grade->CellRect(0, 0).height(), umaLinha);
}

} // namespace
