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
#include <QProcess>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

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

namespace {

// The window system's input focus, as it is once the requests made so far
// are done.
xcb_window_t FocoDoX(xcb_connection_t *x)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> foco(
        xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr), &std::free);
    return foco ? foco->focus : XCB_NONE;
}

} // namespace

// A window taken off the screen while it has the keyboard (a box answered,
// a dialog closed) hands it to the window below before it goes: X would give
// it to no window of the program, and the window manager that gives it back
// runs late on a loaded machine. It does so even before the program has read
// that the window system gave the window the keyboard (the window manager
// did, a moment ago, and the program, busy, is behind), and once more when
// the window is off the screen, should the window manager, late, have given
// it the keyboard back meanwhile. Run in a child on an X server of the
// test's own, the server held (no other client runs) while the dialog goes.
TEST(OrdemTeclas, AWindowHiddenWithTheKeyboardHandsItToTheWindowBelowBeforeItGoes_Filho)
{
    if (!qEnvironmentVariableIsSet("ZORV_TECLADO_FILHO"))
        GTEST_SKIP() << "run as a child of OrdemTeclas.AWindowHiddenWithTheKeyboardHandsItToTheWindowBelowBeforeItGoes";
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *x = x11 ? x11->connection() : nullptr;
    ASSERT_TRUE(x) << "not on X";
    OrdemTeclas::Inicia();
    QWidget abaixo;
    abaixo.resize(400, 300);
    abaixo.show();
    abaixo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&abaixo));
    QDialog caixa(&abaixo);
    caixa.setAttribute(Qt::WA_ShowWithoutActivating);
    caixa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa));
    const auto idCaixa = static_cast<xcb_window_t>(caixa.winId());
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, idCaixa, XCB_CURRENT_TIME);
    ASSERT_EQ(FocoDoX(x), idCaixa);
    ASSERT_NE(QGuiApplication::focusWindow(), caixa.windowHandle()) << "the program read the focus already";
    xcb_grab_server(x);
    caixa.hide();
    xcb_window_t depois = FocoDoX(x);
    xcb_ungrab_server(x);
    xcb_flush(x);
    EXPECT_EQ(depois, static_cast<xcb_window_t>(abaixo.winId()));

    // Again, the window manager giving the dialog the keyboard back (as it
    // was asked to when the dialog came up) after the program handed it on,
    // before the dialog is off the screen.
    caixa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa));
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, idCaixa, XCB_CURRENT_TIME);
    ASSERT_EQ(FocoDoX(x), idCaixa);
    QObject::connect(caixa.windowHandle(), &QWindow::visibleChanged, &caixa, [x, idCaixa](bool visivel) {
        if (!visivel)
            xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, idCaixa, XCB_CURRENT_TIME);
    });
    xcb_grab_server(x);
    caixa.hide();
    depois = FocoDoX(x);
    xcb_ungrab_server(x);
    xcb_flush(x);
    EXPECT_EQ(depois, static_cast<xcb_window_t>(abaixo.winId()));
}

namespace {

// Runs the case `filho` of this program in a child on an X server of its own
// (no window manager but the one a case plays itself): true when it passed.
::testing::AssertionResult NoX(const QString &filho)
{
    // -displayfd: the first free display, said on the output.
    QProcess servidor;
    servidor.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!servidor.waitForStarted())
        return ::testing::AssertionFailure() << "Xvfb did not start (pacote xvfb)";
    QByteArray tela;
    while (!tela.contains('\n') && servidor.waitForReadyRead(30000))
        tela += servidor.readAllStandardOutput();
    if (!tela.contains('\n'))
        return ::testing::AssertionFailure() << "Xvfb did not say its display";
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(tela.trimmed()));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("ZORV_TECLADO_FILHO"), QStringLiteral("1"));
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OrdemTeclas.") + filho});
    const bool terminou = processo.waitForFinished(120000);
    const QString saida = QString::fromLocal8Bit(processo.readAll());
    servidor.terminate();
    servidor.waitForFinished();
    if (!terminou || processo.exitCode() != 0 || !saida.contains(QStringLiteral("[  PASSED  ] 1 test")))
        return ::testing::AssertionFailure() << saida.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(OrdemTeclas, AWindowHiddenWithTheKeyboardHandsItToTheWindowBelowBeforeItGoes)
{
    EXPECT_TRUE(NoX(QStringLiteral("AWindowHiddenWithTheKeyboardHandsItToTheWindowBelowBeforeItGoes_Filho")));
}

// A box answered by a key typed ahead (read for the window it blocks) is
// answered once it is on the screen: the window manager maps it, on a loaded
// machine a while after the program showed it, and a box answered before
// then was mapped all the same and given the keyboard, a moment before the
// window manager took it off the screen again, and the keyboard with it (the
// lawyer's name, typed on, short of a letter). The case plays the window
// manager: it maps the box when it chooses.
TEST(OrdemTeclas, ABoxAnsweredByAKeyTypedAheadIsAnsweredOnceItIsOnTheScreen_Filho)
{
    if (!qEnvironmentVariableIsSet("ZORV_TECLADO_FILHO"))
        GTEST_SKIP() << "run as a child of OrdemTeclas.ABoxAnsweredByAKeyTypedAheadIsAnsweredOnceItIsOnTheScreen";
    Janela j;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> gerenciador(xcb_connect(nullptr, nullptr),
                                                                             &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(gerenciador.get()), 0);
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(gerenciador.get())).data->root;
    const uint32_t redireciona = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    ASSERT_EQ(xcb_request_check(gerenciador.get(), xcb_change_window_attributes_checked(gerenciador.get(), raiz,
                                                                                      XCB_CW_EVENT_MASK, &redireciona)),
              nullptr)
        << "another window manager runs";
    QDialog caixa(&j.topo);
    caixa.setWindowModality(Qt::ApplicationModal);
    auto *ok = new QPushButton(QStringLiteral("OK"), &caixa);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &caixa, &QDialog::accept);
    // Enter typed with the key that raises the box, read while the box is
    // being built.
    const OrdemTeclas::Aviso aviso(&caixa);
    DoSistema(j.topo.windowHandle(), Qt::Key_Return);
    caixa.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(caixa.windowHandle()->isExposed()) << "mapped without the window manager";
    EXPECT_TRUE(caixa.isVisible()) << "answered before it was on the screen";
    xcb_map_window(gerenciador.get(), static_cast<xcb_window_t>(caixa.winId()));
    xcb_flush(gerenciador.get());
    EXPECT_TRUE(QTest::qWaitFor([&caixa] { return !caixa.isVisible(); }, 10000)) << "not answered once on the screen";
}

TEST(OrdemTeclas, ABoxAnsweredByAKeyTypedAheadIsAnsweredOnceItIsOnTheScreen)
{
    EXPECT_TRUE(NoX(QStringLiteral("ABoxAnsweredByAKeyTypedAheadIsAnsweredOnceItIsOnTheScreen_Filho")));
}
