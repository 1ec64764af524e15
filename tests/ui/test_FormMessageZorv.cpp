// Every message of the program goes through the program's own box: the
// screens' direct calls and the catalogue's message box alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"
#include "ui/FormMessageZorv.h"
#include "model/Util.h"
#include "ui/MessageBoxZorv.h"
#include "ui/QtMessageService.h"

// Checks both ends of a message's path: what the caller gets back and what the user sees. The
// first case feeds scripted answers and inspects the recorded calls, so no window opens. The
// second puts the window service in place and presses keys in the real modal box from a timer.
TEST(TFormMessageZorv, AnswersThroughTheMessageService)
{
    testsupport::TempProgramDir dir;
    // Handed out in order, one per call; the 3 of the last call comes back as 0.
    dir.messages.answers = {6, 0, 3};
    EXPECT_EQ(TFormMessageZorv::MostraMensagem(QStringLiteral("Confirma?"), QStringLiteral("Confirmação"), 36), 6);
    EXPECT_EQ(TFormMessageZorv::MostraMensagem(QStringLiteral("Fechado"), QStringLiteral("Aviso"), 64), 0);
    // An answer no button gives counts as closed another way.
    EXPECT_EQ(TFormMessageZorv::MostraMensagem(QStringLiteral("Outro"), QStringLiteral("Aviso"), 64), 0);
    // Stops the case here on a wrong count, before the indexing below.
    ASSERT_EQ(dir.messages.shown.size(), 3u);
    EXPECT_EQ(dir.messages.shown[0].flags, 36u);
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Confirmação"));
}

TEST(TFormMessageZorv, TheWindowServiceShowsTheOwnBox)
{
    QtMessageService janelas;
    // Declared after janelas, so it is destroyed first and never outlives the service it points
    // to.
    ScopedMessageService instalado(&janelas);
    struct Caso {
        quint8 tipo;
        const char *titulo;
        MessageBoxZorv::Icone icone;
        bool simNao;
        Qt::Key tecla;
        int resposta;
    } casos[] = {
        {0, "Aviso", MessageBoxZorv::IconeInformacao, false, Qt::Key_Return, 1},
        {1, "Erro", MessageBoxZorv::IconeErro, false, Qt::Key_Escape, 1},
        {2, "Informação", MessageBoxZorv::IconeInformacao, false, Qt::Key_Space, 1},
        {3, "Confirmação", MessageBoxZorv::IconeDuvida, true, Qt::Key_Escape, 7},
        {3, "Confirmação", MessageBoxZorv::IconeDuvida, true, Qt::Key_Return, 6},
    };
    for (const Caso &c : casos) {
        QString titulo;
        MessageBoxZorv::Icone icone = MessageBoxZorv::SemIcone;
        bool simNao = false;
        // Queued before the call below, which blocks until the box closes; the box's own event
        // loop runs it.
        QTimer::singleShot(0, [&, tecla = c.tecla] {
            auto *box = qobject_cast<MessageBoxZorv *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box)) << "a window that never became ready";
            // Read before the key press, which closes the box.
            titulo = box->windowTitle();
            icone = box->IconeMostrado();
            simNao = box->SimNao();
            QTest::keyClick(box, tecla);
        });
        EXPECT_EQ(CaixaMensagem(QStringLiteral("Texto da mensagem"), c.tipo), c.resposta);
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(icone, c.icone);
        EXPECT_EQ(simNao, c.simNao);
    }
}
