// The program's own message box: icon and buttons from the flag word, answers
// by key and mouse, and a size that follows the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DigitacaoAntecipada.h"
#include "GravaTela.h"
#include "TestSupport.h"
#include "platform/ui/MessageService.h"
#include "ui/MessageBoxZorv.h"

namespace {

// Runs `acao` on the box once it shows, then answers what Mostra returned.
template <class Acao>
int MostraE(MessageBoxZorv &box, Acao acao)
{
    QTimer::singleShot(0, &box, [&box, acao] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box)) << "a window that never became ready";
        acao(box);
    });
    return box.Mostra();
}

} // namespace

TEST(MessageBoxZorv, FlagsChooseIconAndButtons)
{
    struct Caso {
        unsigned flags;
        MessageBoxZorv::Icone icone;
        bool simNao;
        bool cancelar = false;
    } casos[] = {
        {16, MessageBoxZorv::IconeErro, false},
        {32, MessageBoxZorv::IconeDuvida, false},
        {36, MessageBoxZorv::IconeDuvida, true},
        {48, MessageBoxZorv::IconeAviso, false},
        {64, MessageBoxZorv::IconeInformacao, false},
        {0, MessageBoxZorv::SemIcone, false},
        {4, MessageBoxZorv::SemIcone, true},
        {35, MessageBoxZorv::IconeDuvida, true, true},
        {3, MessageBoxZorv::SemIcone, true, true},
    };
    for (const Caso &c : casos) {
        MessageBoxZorv box(QStringLiteral("Texto"), QStringLiteral("Aviso"), c.flags);
        EXPECT_EQ(box.IconeMostrado(), c.icone) << c.flags;
        EXPECT_EQ(box.SimNao(), c.simNao) << c.flags;
        EXPECT_EQ(box.findChild<QWidget *>(QStringLiteral("Panel2"))->isVisibleTo(&box), c.icone != MessageBoxZorv::SemIcone);
        EXPECT_EQ(box.BotaoSim()->isVisibleTo(&box), c.simNao);
        EXPECT_EQ(box.BotaoNao()->isVisibleTo(&box), c.simNao);
        EXPECT_EQ(box.BotaoOk()->isVisibleTo(&box), !c.simNao);
        EXPECT_EQ(box.BotaoCancelar()->isVisibleTo(&box), c.cancelar) << c.flags;
        EXPECT_EQ(box.Cancelar(), c.cancelar) << c.flags;
        if (c.cancelar) {
            EXPECT_GE(box.GeometriaAtual().largura, MessageBoxZorv::LarguraMinimaCancelar);
        }
    }
}

TEST(MessageBoxZorv, KeysAnswer)
{
    struct Caso {
        unsigned flags;
        Qt::Key tecla;
        int resposta;
    } casos[] = {
        {36, Qt::Key_Return, 6}, {36, Qt::Key_Space, 6}, {36, Qt::Key_Escape, 7}, {36, Qt::Key_Enter, 6},
        {16, Qt::Key_Return, 1}, {16, Qt::Key_Space, 1}, {16, Qt::Key_Escape, 1},
        {0, Qt::Key_Escape, 1},
        {35, Qt::Key_Return, 6}, {35, Qt::Key_Escape, 2}, {35, Qt::Key_N, 7}, {35, Qt::Key_C, 2},
    };
    // Each key where a clerk's goes, to the control with the keyboard, after
    // a Tab that moves nothing.
    for (const Caso &c : casos) {
        MessageBoxZorv box(QStringLiteral("Confirma sair do programa?"), QStringLiteral("Sair do programa"), c.flags);
        const int r = MostraE(box, [tecla = c.tecla](MessageBoxZorv &b) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), b.Padrao());
            QTest::keyClick(QApplication::focusWidget(), tecla);
        });
        EXPECT_EQ(r, c.resposta) << c.flags << " key " << c.tecla;
    }
}

// The answer Enter and Space give has the keyboard and shows its focus
// frame as soon as the box shows, so that a clerk sees what they answer.
TEST(MessageBoxZorv, TheAnswerOfEnterShowsItsFocusFrameAtOnce)
{
    for (const unsigned flags : {36u, 35u, 64u, 16u}) {
        MessageBoxZorv box(QStringLiteral("Confirma a exclusão?"), QStringLiteral("Confirmação"), flags);
        MostraE(box, [flags](MessageBoxZorv &b) {
            QPushButton *padrao = b.SimNao() ? b.BotaoSim() : b.BotaoOk();
            EXPECT_EQ(QApplication::focusWidget(), padrao) << flags;
            const QImage marcado = padrao->grab().toImage();
            testsupport::GravaTela(&b, QStringLiteral("MessageBoxZorv"), QStringLiteral("foco_%1").arg(flags));
            padrao->clearFocus();
            EXPECT_NE(marcado, padrao->grab().toImage()) << flags << ": nenhuma marca do foco";
            b.done(0);
        });
    }
}

TEST(MessageBoxZorv, MouseAnswersAndCloseButtonGivesZero)
{
    {
        MessageBoxZorv box(QStringLiteral("Excluir?"), QStringLiteral("Confirmação"), 36);
        EXPECT_EQ(MostraE(box, [](MessageBoxZorv &b) { QTest::mouseClick(b.BotaoNao(), Qt::LeftButton); }), 7);
    }
    {
        MessageBoxZorv box(QStringLiteral("Excluir?"), QStringLiteral("Confirmação"), 36);
        EXPECT_EQ(MostraE(box, [](MessageBoxZorv &b) { QTest::mouseClick(b.BotaoSim(), Qt::LeftButton); }), 6);
    }
    {
        MessageBoxZorv box(QStringLiteral("Gravado."), QStringLiteral("Informação"), 64);
        EXPECT_EQ(MostraE(box, [](MessageBoxZorv &b) { QTest::mouseClick(b.BotaoOk(), Qt::LeftButton); }), 1);
    }
    {
        MessageBoxZorv box(QStringLiteral("Gravado."), QStringLiteral("Informação"), 64);
        EXPECT_EQ(MostraE(box, [](MessageBoxZorv &b) { b.close(); }), 0);
    }
    {
        MessageBoxZorv box(QStringLiteral("Salvar as alterações?"), QStringLiteral("Confirmação"), 35);
        EXPECT_EQ(MostraE(box, [](MessageBoxZorv &b) { QTest::mouseClick(b.BotaoCancelar(), Qt::LeftButton); }), 2);
    }
}

TEST(MessageBoxZorv, HeightFollowsTheLines)
{
    const QString cinco = QStringLiteral("Linha um\nLinha dois\nLinha três\nLinha quatro\nLinha cinco");
    MessageBoxZorv box(cinco, QStringLiteral("Aviso"), 64);
    const auto &g = box.GeometriaAtual();
    EXPECT_EQ(g.linhas, 5);
    EXPECT_EQ(g.alturaLinha, 13);
    EXPECT_EQ(box.height(), 5 * 13 + 41 + 90);
    EXPECT_LT(box.width(), 590);
    testsupport::GravaTela(&box, QStringLiteral("MessageBoxZorv"), QStringLiteral("cinco_linhas"));
}

TEST(MessageBoxZorv, LongLineWrapsInsideABoxOf590)
{
    QString longa;
    for (int i = 0; i < 30; ++i)
        longa += QStringLiteral("palavra%1 ").arg(i);
    MessageBoxZorv box(longa.trimmed(), QStringLiteral("Erro"), 16);
    const auto &g = box.GeometriaAtual();
    EXPECT_EQ(box.width(), 590);
    EXPECT_GT(g.linhas, 1);
    // The wrapped text fits in the text area: nothing is cut off.
    auto *label = box.findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_TRUE(label);
    EXPECT_LE(label->heightForWidth(g.larguraTexto), box.height() - MessageBoxZorv::AlturaBotoes);
    testsupport::GravaTela(&box, QStringLiteral("MessageBoxZorv"), QStringLiteral("linha_longa"));
}

TEST(MessageBoxZorv, ShortQuestionKeepsRoomForBothButtons)
{
    MessageBoxZorv box(QStringLiteral("Sair?"), QStringLiteral("Confirmação"), 36);
    box.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&box)) << "a window that never became ready";
    EXPECT_GE(box.BotaoSim()->mapTo(&box, QPoint(0, 0)).x(), 0);
    EXPECT_LE(box.BotaoNao()->mapTo(&box, QPoint(box.BotaoNao()->width(), 0)).x(), box.width());
    EXPECT_LT(box.BotaoSim()->mapTo(&box, QPoint(box.BotaoSim()->width(), 0)).x(),
              box.BotaoNao()->mapTo(&box, QPoint(0, 0)).x());
}

TEST(MessageBoxZorv, PicturesOfEveryIconAndButtonSet)
{
    struct Caso { unsigned flags; const char *nome; const char *titulo; const char *texto; } casos[] = {
        {16, "erro", "Erro", "Valor inválido: 12.345.678.901.234,00."},
        {36, "confirmacao", "Confirmação", "Confirma a exclusão do beneficiário?"},
        {48, "aviso", "Aviso", "O nome do beneficiário deve ser informado."},
        {64, "informacao", "Informação", "Declaração gravada com sucesso.\nGuarde o arquivo em local seguro."},
        {0, "sem_icone", "Aviso", "Mensagem sem ícone."},
        {35, "sim_nao_cancelar", "Confirmação", "Salvar as alterações?"},
    };
    for (const Caso &c : casos) {
        MessageBoxZorv box(QString::fromUtf8(c.texto), QString::fromUtf8(c.titulo), c.flags);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box)) << "a window that never became ready";
        testsupport::GravaTela(&box, QStringLiteral("MessageBoxZorv"), QLatin1String(c.nome));
    }
}

// A box opened while the window below still gets its activation back (the
// focus handed back to a field after a click in a tree, a queued restore)
// keeps the keyboard: Enter typed on the focused control answers it.
TEST(MessageBoxZorv, TakesTheKeyboardBackFromTheWindowItBlocks)
{
    QWidget janela;
    janela.resize(400, 300);
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    MessageBoxZorv box(QStringLiteral("Registro ANS inválido"), QStringLiteral("Erro"), 16, &janela);
    bool ativa = false;
    const int r = MostraE(box, [&](MessageBoxZorv &b) {
        EXPECT_TRUE(b.isActiveWindow());
        janela.activateWindow();
        QApplication::setActiveWindow(&janela);
        QTest::qWait(50);
        ativa = b.isActiveWindow();
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : &b, Qt::Key_Return);
        if (b.isVisible())
            b.done(0);
    });
    EXPECT_TRUE(ativa);
    EXPECT_EQ(r, 1);
}

// Keys typed while a box is up are the box's, as on every desktop: the keys
// that do not answer it do nothing (an O too: its button answers Alt+O),
// Enter, Space or Esc closes it, and none of them reaches the field behind
// it once it is closed (a code typed during "CNPJ inválido" would raise the
// box again). The keys typed after the one that closed it are the field's.
TEST(MessageBoxZorv, KeysTypedWhileABoxIsUpAreTheBoxs)
{
    struct Caso {
        const char *teclas;
        const char *campo;
        int avisos;
    } casos[] = {
        {"12{Enter}34{Enter}", "12", 1},
        {"12{Enter}3O4 56", "1256", 1},
        {"12{Enter}{Esc}7", "127", 1},
        {"12{Enter}0561{Enter}{Enter}{Esc}", "12", 2},
    };
    for (const Caso &caso : casos) {
        QWidget janela;
        auto *campo = new QLineEdit(&janela);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        campo->setFocus();
        int avisos = 0;
        QObject::connect(campo, &QLineEdit::returnPressed, campo, [&janela, &avisos] {
            ++avisos;
            MessageBoxZorv box(QStringLiteral("CNPJ inválido: 12"), QStringLiteral("Erro"), MessageService::IconError,
                               &janela);
            QTimer::singleShot(3000, &box, [&box] { box.reject(); }); // never left up
            box.Mostra();
        });
        testsupport::DigitacaoAntecipada teclado;
        ASSERT_TRUE(teclado.Digita(QString::fromLatin1(caso.teclas))) << caso.teclas;
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 2000)) << caso.teclas;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(campo->text(), QString::fromLatin1(caso.campo)) << caso.teclas;
        EXPECT_EQ(avisos, caso.avisos) << caso.teclas;
    }
}
