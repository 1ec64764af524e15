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

// Lines longer than the list: the one column fills the list at any width (no
// fixed 857 pixels with an empty right part), a line too long for it keeps
// its end in sight and gives its whole text as the tooltip; "Mostrar avisos"
// asks the holding window to check again.
TEST_F(FrZorvVerificaTela, LongLinesFillTheListAndKeepTheirEnd)
{
    TClientDataSet &cds = tela.Verifica().CdsVerifica();
    const QString comeco = QStringLiteral("Valor do imposto retido maior que o rendimento tributável informado para o "
                                          "beneficiário no mês, verifique os valores R$ 171,97: 0561 111.444.777-35 ");
    for (const char *mes : {"janeiro", "fevereiro", "março"}) {
        cds.Append();
        cds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("00") + comeco + QString::fromUtf8(mes));
        cds.Post();
    }
    tela.Verifica().SetConcluida(true);
    cds.First();
    TuxDBGrid *grade = I()->DbgErrosEncontrados;
    const auto desenha = [&](const QString &nome) {
        QApplication::processEvents();
        testsupport::GravaTela(&tela, QStringLiteral("FrZorvVerifica"), nome);
    };
    desenha(QStringLiteral("linhas_longas_610"));
    EXPECT_NEAR(grade->ColWidths(0), grade->viewport()->width(), 8);
    EXPECT_FALSE(grade->horizontalScrollBar()->isVisible());
    // Each line drawn shortened gives its whole text, the month included.
    QStringList inteiras;
    for (int linha = 0; linha < 6; ++linha)
        if (const QString t = tela.TextoInteiro(grade->CellRect(0, linha).center().y()); !t.isEmpty())
            inteiras << t;
    EXPECT_EQ(inteiras, (QStringList{comeco + QStringLiteral("janeiro"), comeco + QStringLiteral("fevereiro"),
                                     comeco + QStringLiteral("março")}));

    tela.resize(1340, 700);
    desenha(QStringLiteral("linhas_longas_1340"));
    EXPECT_NEAR(grade->ColWidths(0), grade->viewport()->width(), 8);
    EXPECT_GT(grade->ColWidths(0), 1200);

    int pedidos = 0;
    tela.AoMudarAvisos = [&] { ++pedidos; };
    I()->CkbAvisos->click();
    EXPECT_EQ(pedidos, 1);
    I()->CkbAvisos->click();
    EXPECT_EQ(pedidos, 2);
}

} // namespace

namespace {

// A warning too long for the list is never drawn with a word cut in two: at
// any width the drawn line holds whole words of the warning around one
// ellipsis, its first word and its last (the month) among them, and the
// whole warning is its tooltip.
TEST_F(FrZorvVerificaTela, ALongWarningLosesWholeWordsNeverHalfOfOne)
{
    TClientDataSet &cds = tela.Verifica().CdsVerifica();
    const QString aviso = QStringLiteral("Valor do rendimento tributável informado menor que o valor do imposto retido "
                                         "para o beneficiário no mês indicado, verifique os valores informados: 0561 "
                                         "111.444.777-35 ANA PEREIRA dezembro");
    cds.Append();
    cds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("00") + aviso);
    cds.Post();
    tela.Verifica().SetConcluida(true);
    cds.First();
    TuxDBGrid *grade = I()->DbgErrosEncontrados;
    const QStringList palavras = aviso.split(QLatin1Char(' '));
    for (const int largura : {420, 610, 800}) {
        tela.resize(largura, 500);
        QApplication::processEvents();
        grade->viewport()->repaint();
        testsupport::GravaTela(&tela, QStringLiteral("FrZorvVerifica"), QStringLiteral("aviso_longo_%1").arg(largura));
        int linhaDoAviso = -1;
        for (int linha = 0; linha < 3 && linhaDoAviso < 0; ++linha)
            if (tela.TextoInteiro(grade->CellRect(0, linha).center().y()) == aviso)
                linhaDoAviso = linha;
        ASSERT_GE(linhaDoAviso, 0) << largura << ": the shortened warning gives its whole text as the tooltip";
        const QString desenhada = tela.TextoDesenhado(grade->CellRect(0, linhaDoAviso).center().y());
        ASSERT_NE(desenhada, aviso) << largura;
        const QStringList partes = desenhada.split(QLatin1Char(' '));
        EXPECT_EQ(partes.count(QStringLiteral("\u2026")), 1) << largura << ": " << qPrintable(desenhada);
        for (const QString &parte : partes)
            EXPECT_TRUE(parte == QStringLiteral("\u2026") || palavras.contains(parte))
                << largura << ": a cut word \"" << qPrintable(parte) << "\" in " << qPrintable(desenhada);
        EXPECT_EQ(partes.first(), palavras.first()) << largura << ": " << qPrintable(desenhada);
        EXPECT_EQ(partes.last(), palavras.last()) << largura << ": " << qPrintable(desenhada);
    }
}

// The declaration's title line with the longest company name is never
// drawn with words missing from the name's middle: at any width it holds the
// line's first words whole, in order, up to one ellipsis at its end (or the
// whole line), and the whole line is its tooltip.
TEST_F(FrZorvVerificaTela, TheDeclarationTitleKeepsTheNameWholeUpToAWordEnd)
{
    TClientDataSet &cds = tela.Verifica().CdsVerifica();
    cds.EmptyDataSet();
    const QString nome = QStringLiteral("COMPANHIA DE DESENVOLVIMENTO DOS VALES DO RIO NORTE E DO ALTO PLANALTO "
                                        "CENTRAL PARTICIPACOES INDUSTRIAIS E COMERCIAIS SOCIEDADE ANONIMA");
    tela.Verifica().IncluiTituloDeclaracao(QStringLiteral("11.222.333/0001-81"), nome, QStringLiteral("2013"));
    tela.Verifica().SetConcluida(true);
    cds.First();
    const QString titulo = cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString().mid(2);
    const QStringList palavras = titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TuxDBGrid *grade = I()->DbgErrosEncontrados;
    for (const int largura : {420, 610, 800, 1340}) {
        tela.resize(largura, 500);
        QApplication::processEvents();
        grade->viewport()->repaint();
        testsupport::GravaTela(&tela, QStringLiteral("FrZorvVerifica"), QStringLiteral("titulo_longo_%1").arg(largura));
        const int y = grade->CellRect(0, 0).center().y();
        const QString desenhada = tela.TextoDesenhado(y);
        if (desenhada == titulo)
            continue;
        EXPECT_EQ(tela.TextoInteiro(y), titulo) << largura;
        QStringList partes = desenhada.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_FALSE(partes.isEmpty()) << largura;
        EXPECT_EQ(partes.takeLast(), QStringLiteral("\u2026")) << largura << ": " << qPrintable(desenhada);
        EXPECT_EQ(partes, palavras.mid(0, partes.size())) << largura << ": " << qPrintable(desenhada);
        EXPECT_GE(partes.size(), 3) << largura << ": the number and the name's first word";
    }
}

} // namespace
