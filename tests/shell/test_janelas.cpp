// The small windows of the shell: what's new (notes folding and unfolding,
// the setting written at each click, any key closing it), the wait window with
// its hourglass, the about box (its animation's phases, the credits, the keys
// that close it) and the bundled icons.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "ui/Excecoes.h"
#include "ui/FAguarde.h"
#include "shell/FNovidade.h"
#include "shell/Sobreu.h"
#include "ui/geral.h"
#include "ui_FNovidade.h"
#include "ui_Sobreu.h"

namespace {

// Headings are numbered from zero, so CliqueCabecalho(3) opens the fourth note, the same index
// that Notas()[3] uses. One window goes through all the steps, each starting from the state the
// last one left.
TEST(Novidade, HeadingsFoldAndUnfoldTheirNotes)
{
    testsupport::TempProgramDir dir;
    TFoNovidade janela(nullptr);
    janela.show();
    // The pending events run first, so that the window is laid out before its picture is taken.
    QApplication::processEvents();
    shellteste::SalvaTela(&janela, QStringLiteral("novidade"), QStringLiteral("fechada"));
    janela.CliqueCabecalho(0);
    ASSERT_TRUE(janela.Nota()->isVisible());
    EXPECT_EQ(janela.Nota()->document()->blockCount(), 13);
    EXPECT_TRUE(janela.Nota()->toPlainText().contains(QStringLiteral("código 1889")));
    shellteste::SalvaTela(&janela, QStringLiteral("novidade"), QStringLiteral("nota1"));
    // Any heading while a note is open only closes it.
    janela.CliqueCabecalho(1);
    EXPECT_FALSE(janela.Nota()->isVisible());
    janela.CliqueCabecalho(1);
    EXPECT_TRUE(janela.Nota()->isVisible());
    EXPECT_GT(janela.Nota()->y(), janela.Interface()->lbl3->y());
    // The long fourth note counts five lines of height, whatever it wraps to.
    janela.CliqueCabecalho(3);
    // The first call only closes the second note; this one opens the fourth. With a single call no
    // note would be open when its height is measured.
    janela.CliqueCabecalho(3);
    const int linha = QFontMetrics(janela.Nota()->font()).lineSpacing();
    // The limit is in line heights of the note's own font, so it holds for whatever font is in
    // use: five lines of text and less than two more for frame and margins.
    EXPECT_LT(janela.Nota()->height(), 7 * linha);
    EXPECT_EQ(TFoNovidade::Notas()[3].size(), 5);
    EXPECT_EQ(TFoNovidade::Notas()[4].size(), 3);
}

TEST(Novidade, TheBoxWritesTheSettingAtEachClickAndAnyKeyCloses)
{
    testsupport::TempProgramDir dir;
    {
        // The inner block destroys this dialog before the next one is built, so the tick found
        // there can only come from the stored setting.
        TFoNovidade janela(nullptr);
        EXPECT_FALSE(janela.Interface()->chkNaoMostrar->isChecked());
        // click() toggles the box and emits clicked() as a user's click does; setChecked() would
        // not emit clicked().
        janela.Interface()->chkNaoMostrar->click();
        // The fallback is neither "1" nor "0", so a setting that was never written fails here and
        // below.
        EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("Geral"), QStringLiteral("JahMostrou"), QString()), QStringLiteral("1"));
    }
    // Ticked, the dialog still opens from the menu, showing the box ticked.
    TFoNovidade janela(nullptr);
    EXPECT_TRUE(janela.Interface()->chkNaoMostrar->isChecked());
    janela.Interface()->chkNaoMostrar->click();
    EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("Geral"), QStringLiteral("JahMostrou"), QString()), QStringLiteral("0"));
    // Tab and Space would otherwise move the focus or toggle the box. The same dialog is shown
    // again for each key, so closing must hide it and not delete it: it lives on the stack.
    for (Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_A, Qt::Key_Escape}) {
        janela.show();
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&janela, &evento);
        EXPECT_FALSE(janela.isVisible()) << tecla;
    }
}

TEST(Aguarde, ShowsOverTheWindowWithTheHourglassUntilClosed)
{
    QWidget principal;
    principal.setObjectName(QStringLiteral("Zorv2014"));
    principal.resize(1000, 700);
    principal.show();
    MostraAguarde();
    ASSERT_NE(FrmAguarde(), nullptr);
    EXPECT_EQ(FrmAguarde()->windowTitle(), QStringLiteral("Aguarde..."));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    MostraAguarde(); // one window only
    shellteste::SalvaTela(FrmAguarde(), QStringLiteral("aguarde"), QStringLiteral("aguarde"));
    FechaAguarde();
    EXPECT_EQ(FrmAguarde(), nullptr);
    // Qt stacks override cursors. Two calls to MostraAguarde and one to FechaAguarde must leave
    // none, so the second call may not push another hourglass.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    FechaAguarde(); // nothing shown: nothing happens
}

TEST(Sobre, AnimatesThroughItsPhasesAndShowsTheCredits)
{
    TFormSobre janela(nullptr);
    janela.Interface()->LabVersao->setText(QStringLiteral("Versão 1.2"));
    janela.show();
    TAnimacaoSobre *animacao = janela.Interface()->PaintBox1;
    EXPECT_EQ(animacao->FaseAtual(), TAnimacaoSobre::FaseLogo);
    QList<TAnimacaoSobre::Fase> vistas;
    // The phase is noted only when it changes, so many steps in one phase make one entry. The
    // limit of 5000 steps ends the loop if a phase never gives way, and the comparison below then
    // fails.
    for (int i = 0; i < 5000 && vistas.size() < 5; ++i) {
        animacao->Passo();
        if (vistas.isEmpty() || vistas.last() != animacao->FaseAtual()) {
            vistas << animacao->FaseAtual();
            if (animacao->FaseAtual() == TAnimacaoSobre::FaseOnda)
                shellteste::SalvaTela(&janela, QStringLiteral("sobre"), QStringLiteral("onda"));
        }
    }
    // Particles, wave, fade, and the loop starts again.
    EXPECT_EQ(vistas.mid(0, 5), (QList<TAnimacaoSobre::Fase>{TAnimacaoSobre::FaseLogo, TAnimacaoSobre::FaseParticulas,
                                                              TAnimacaoSobre::FaseOnda, TAnimacaoSobre::FaseEsmaece,
                                                              TAnimacaoSobre::FaseLogo}));
    QTest::mouseClick(animacao, Qt::LeftButton);
    EXPECT_TRUE(animacao->CreditosVisiveis());
    for (int i = 0; i < 20; ++i)
        animacao->PassoCreditos();
    // The top goes down from 1 as the credits scroll up. Closing them puts it back to 1, so the
    // next opening starts from the beginning.
    EXPECT_LT(animacao->TopoCreditos(), 1);
    shellteste::SalvaTela(&janela, QStringLiteral("sobre"), QStringLiteral("creditos"));
    QTest::mouseClick(animacao, Qt::LeftButton);
    EXPECT_FALSE(animacao->CreditosVisiveis());
    EXPECT_EQ(animacao->TopoCreditos(), 1);
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        janela.show();
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(&janela, &evento);
        EXPECT_FALSE(janela.isVisible()) << tecla;
    }
}

TEST(Excecoes, WhatEscapesAHandlerIsShownAsAnError)
{
    testsupport::TempProgramDir dir;
    EXPECT_FALSE(Protegido([] { throw EColecaoError::Create(98, QStringLiteral("12.345.678/0001-95")); }));
    EXPECT_FALSE(Protegido([] { throw std::runtime_error("Arquivo Corrompido"); }));
    EXPECT_TRUE(Protegido([] {}));
    // The handler that threw nothing adds no message. The check is fatal because the two entries
    // are read by index below.
    ASSERT_EQ(dir.messages.shown.size(), 2u);
    // An EColecaoError is shown through its code's message with the number filled in; a standard
    // exception shows its own text unchanged.
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(98, QStringLiteral("12.345.678/0001-95")));
    EXPECT_EQ(dir.messages.shown[1].text, QStringLiteral("Arquivo Corrompido"));
    for (const auto &m : dir.messages.shown)
        EXPECT_EQ(m.caption, QStringLiteral("Erro"));
}

TEST(Imagens, BothListsHoldEveryPictureAtTheirSize)
{
    const TDmGeral &dm = TDmGeral::Instancia();
    ASSERT_EQ(dm.IlCor().size(), int(QuantidadeImagens));
    ASSERT_EQ(dm.IlCor2().size(), int(QuantidadeImagens));
    for (int i = 0; i < QuantidadeImagens; ++i) {
        // An icon may give a pixmap smaller than the size asked for, so the size is checked as
        // well.
        const QPixmap imagem = dm.Icone(i).pixmap(TDmGeral::TamanhoImagem);
        EXPECT_EQ(imagem.size(), TDmGeral::TamanhoImagem) << i;
        // Not an empty cell: the bundled picture was found.
        const QImage pontos = imagem.toImage();
        // Both loops stop at the first pixel that is not fully transparent; a picture without one
        // fails, reported by its index.
        bool desenhado = false;
        for (int y = 0; y < pontos.height() && !desenhado; ++y)
            for (int x = 0; x < pontos.width() && !desenhado; ++x)
                desenhado = qAlpha(pontos.pixel(x, y)) > 0;
        EXPECT_TRUE(desenhado) << i;
    }
}

} // namespace
