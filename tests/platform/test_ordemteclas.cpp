// Keys typed ahead (posted all at once, each handed to the window that has
// the focus when its turn comes) reach the field that has the focus once the
// program has handled the keys before them: after a refused exit the keys go
// back to the refused field, after a focus moved on by an enter step they go
// where it put the focus, and the keys the program sends itself meanwhile go
// first. A key the window system reads while a held key is handed on (in a
// loop its handling runs) waits for its turn, its shortcut too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "DigitacaoAntecipada.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/gui/OrdemTeclas.h"

namespace {

struct Janela {
    QWidget topo;
    QLineEdit *a = new QLineEdit(&topo);
    QLineEdit *b = new QLineEdit(&topo);
    QLineEdit *c = new QLineEdit(&topo);
    Janela()
    {
        // As the program does before its first window: a key read for a
        // window from then on is watched, the first case of a process too.
        OrdemTeclas::Inicia();
        auto *l = new QVBoxLayout(&topo);
        l->addWidget(a);
        l->addWidget(b);
        l->addWidget(c);
        topo.show();
        topo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&topo)) << "a window that never became ready";
        a->setFocus();
        QCoreApplication::processEvents();
    }
};

// A key the window system reads for `janela` (the window that had the
// keyboard when it was typed), through the platform's own delivery: its
// shortcut stage first, then the press, which Qt refuses to a window a
// modal dialog blocks.
void DoSistema(QWindow *janela, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier,
               const QString &texto = QString())
{
    qt_handleKeyEvent(janela, QEvent::KeyPress, tecla, modificadores, texto);
    qt_handleKeyEvent(janela, QEvent::KeyRelease, tecla, modificadores, texto);
}

void DoSistema(QWindow *janela, const QString &texto)
{
    for (const QChar c : texto)
        DoSistema(janela, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// Until no key is held nor waits and no dialog is up.
bool Assentou()
{
    return QTest::qWaitFor([] { return !OrdemTeclas::Retendo() && !QApplication::activeModalWidget(); }, 5000);
}

} // namespace

TEST(OrdemTeclas, KeysTypedAfterARefusedExitGoBackToTheRefusedField)
{
    Janela j;
    int recusas = 1;
    FocusGuard::instance().watch(j.a, [&](QWidget *) { return recusas-- <= 0; });
    testsupport::DigitacaoAntecipada teclado;
    ASSERT_TRUE(teclado.Digita(QStringLiteral("12{Tab}34{Tab}56")));
    FocusGuard::instance().unwatch(j.a);
    // The refused "12" is selected on the way back, and typed over.
    EXPECT_EQ(j.a->text(), QStringLiteral("34"));
    EXPECT_EQ(j.b->text(), QStringLiteral("56"));
    EXPECT_TRUE(j.c->text().isEmpty());
}

TEST(OrdemTeclas, KeysTypedAfterAFocusMovedOnByAnEnterStepGoWhereItWasPut)
{
    Janela j;
    // Entering b sends the focus on to c at once (as the screens' enter
    // steps do, right after the move), and the program types a mark there
    // itself before any key typed ahead.
    const QMetaObject::Connection entra =
        QObject::connect(qApp, &QApplication::focusChanged, &j.topo, [&j](QWidget *, QWidget *agora) {
            if (agora != j.b)
                return;
            j.c->setFocus();
            QKeyEvent marca(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
            QCoreApplication::sendEvent(j.c, &marca);
        });
    testsupport::DigitacaoAntecipada teclado;
    ASSERT_TRUE(teclado.Digita(QStringLiteral("12{Tab}34")));
    QObject::disconnect(entra);
    EXPECT_EQ(j.a->text(), QStringLiteral("12"));
    EXPECT_TRUE(j.b->text().isEmpty());
    EXPECT_EQ(j.c->text(), QStringLiteral("*34"));
    EXPECT_FALSE(OrdemTeclas::Retendo());
}

TEST(OrdemTeclas, KeysThatArriveWhileTheProgramLetsEventsThroughWaitForIt)
{
    Janela j;
    // Enter in a lets the window system's events through, then empties the
    // field: the keys typed after Enter are kept for what follows.
    QObject::connect(j.a, &QLineEdit::returnPressed, j.a, [&j] {
        {
            const OrdemTeclas::Segura segura;
            QCoreApplication::processEvents();
        }
        j.a->clear();
    });
    testsupport::DigitacaoAntecipada teclado;
    ASSERT_TRUE(teclado.Digita(QStringLiteral("12{Enter}34")));
    EXPECT_EQ(j.a->text(), QStringLiteral("34"));
}

TEST(OrdemTeclas, KeysHeldWhileNoWindowHasTheFocusGoToTheNextWindowThatTakesIt)
{
    Janela j;
    // A wait window takes the focus while the program works (keys typed
    // meanwhile are held) and is destroyed before the window below gets the
    // activation back: for a moment no window has the focus.
    auto espera = std::make_unique<QWidget>();
    espera->show();
    espera->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(espera.get()));
    testsupport::DigitacaoAntecipada teclado;
    {
        const OrdemTeclas::Segura segura;
        ASSERT_TRUE(teclado.Digita(QStringLiteral("12{Tab}34")));
        EXPECT_TRUE(OrdemTeclas::Retendo());
        espera.reset();
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(j.a->text().isEmpty());
    j.topo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j.topo));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(j.a->text(), QStringLiteral("12"));
    EXPECT_EQ(j.b->text(), QStringLiteral("34"));
    EXPECT_FALSE(OrdemTeclas::Retendo());
}

TEST(OrdemTeclas, AShortcutTypedWhileAHeldKeyIsHandedOnRunsInItsTurn)
{
    Janela j;
    QWindow *janela = j.topo.windowHandle();
    // Alt+S reads the field: it must find there the keys typed before it.
    QString lido = QStringLiteral("(nada)");
    QShortcut atalho(QKeySequence(Qt::ALT | Qt::Key_S), &j.topo);
    QObject::connect(&atalho, &QShortcut::activated, &j.topo, [&lido, &j] { lido = j.a->text(); });
    // Enter in a lets the window system's events through while it works (as
    // a command does); the clerk has typed "5" and Alt+S meanwhile.
    QObject::connect(j.a, &QLineEdit::returnPressed, j.a, [janela] {
        const OrdemTeclas::Segura segura;
        DoSistema(janela, QStringLiteral("5"));
        DoSistema(janela, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
        QCoreApplication::processEvents();
    });
    // Enter arrives while the program lets events through for another key:
    // it is held, and handed on once that key is over.
    {
        const OrdemTeclas::Segura segura;
        DoSistema(janela, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
    ASSERT_TRUE(Assentou());
    EXPECT_EQ(j.a->text(), QStringLiteral("5"));
    EXPECT_EQ(lido, QStringLiteral("5"));
}

// A key whose shortcut stage lets events through (a grid finishing its cell
// there) while the window system reads the next key: that key was typed after
// it, and comes after its press, which here moves the focus on.
TEST(OrdemTeclas, AKeyReadWhileAnotherIsAtItsShortcutStageComesAfterIt)
{
    Janela j;
    QWindow *janela = j.topo.windowHandle();
    struct Campo : QObject {
        Janela *j;
        QWindow *janela;
        bool digitado = false;
        bool eventFilter(QObject *, QEvent *evento) override
        {
            if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
                return false;
            const auto *k = static_cast<QKeyEvent *>(evento);
            if (evento->type() == QEvent::ShortcutOverride && k->key() == Qt::Key_Insert && !digitado) {
                digitado = true;
                const OrdemTeclas::Segura segura;
                DoSistema(janela, QStringLiteral("3"));
            } else if (evento->type() == QEvent::KeyPress && k->key() == Qt::Key_Insert) {
                j->b->setFocus();
                return true;
            }
            return false;
        }
    } campo;
    campo.j = &j;
    campo.janela = janela;
    j.a->installEventFilter(&campo);
    DoSistema(janela, Qt::Key_Insert, Qt::AltModifier);
    ASSERT_TRUE(Assentou());
    j.a->removeEventFilter(&campo);
    EXPECT_TRUE(j.a->text().isEmpty());
    EXPECT_EQ(j.b->text(), QStringLiteral("3"));
}

// Keys read while a command builds the dialog it opens (a path, then the
// dialog's Alt+A) are the dialog's; the window manager gives it the keyboard
// a moment after it is shown, and a mnemonic answers only in the active
// window: the keys are handed on once the dialog has it, Alt+A included.
TEST(OrdemTeclas, AMnemonicTypedBeforeADialogHasTheKeyboardRunsOnceItHasIt)
{
    Janela j;
    QWindow *janela = j.topo.windowHandle();
    QDialog dialogo(&j.topo);
    auto *campo = new QLineEdit(&dialogo);
    auto *avancar = new QPushButton(QStringLiteral("&Avançar"), &dialogo);
    auto *l = new QVBoxLayout(&dialogo);
    l->addWidget(campo);
    l->addWidget(avancar);
    int cliques = 0;
    QObject::connect(avancar, &QPushButton::clicked, &dialogo, [&cliques] { ++cliques; });
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.setAttribute(Qt::WA_ShowWithoutActivating);
    {
        const OrdemTeclas::AteDialogo ateDialogo;
        DoSistema(janela, QStringLiteral("abc"));
        DoSistema(janela, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
        QCoreApplication::processEvents();
        campo->setFocus();
        dialogo.show();
        // The window manager, late, still has the keyboard on the window
        // below.
        j.topo.activateWindow();
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(dialogo.isActiveWindow()) << "the dialog took the keyboard on its own";
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(campo->text().toStdString(), "abc");
    // A mnemonic clicks its button as the mouse would, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&cliques] { return cliques == 1; }, 5000)) << cliques;
    dialogo.hide();
}
