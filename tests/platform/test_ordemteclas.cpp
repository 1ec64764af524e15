// Keys typed ahead reach the field that has the focus once the program has
// handled the keys before them: after a refused exit the keys go back to the
// refused field, after a focus moved on by an enter step they go where it put
// the focus. On X, the keys the window system reads for a window that a modal
// window blocks, or for a window gone off the screen, are sent again, in
// order, to the window that has the keyboard once one has it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QProcess>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

#include "DigitacaoAntecipada.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/TrabalhoProprio.h"
#include "platform/ui/gui/OrdemTeclas.h"
#include "platform/ui/gui/TrabalhoComJanela.h"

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

namespace {

xcb_connection_t *ConexaoX()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The key code that types `simbolo` (a keysym) with no modifier.
xcb_keycode_t Codigo(xcb_connection_t *x, xcb_keysym_t simbolo)
{
    const xcb_setup_t *setup = xcb_get_setup(x);
    const int n = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapa(
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, setup->min_keycode, n), nullptr), &std::free);
    const xcb_keysym_t *simbolos = mapa ? xcb_get_keyboard_mapping_keysyms(mapa.get()) : nullptr;
    for (int i = 0; simbolos && i < n; ++i)
        if (simbolos[i * mapa->keysyms_per_keycode] == simbolo)
            return static_cast<xcb_keycode_t>(setup->min_keycode + i);
    return 0;
}

constexpr xcb_keysym_t kEnter = 0xff0d;
constexpr uint16_t kAlt = XCB_MOD_MASK_1;

// A key typed as the X server reads it for `janela`, the window that had the
// keyboard when it was typed: its press and its release, each with a time of
// its own.
void Tecla(QWidget *janela, xcb_keysym_t simbolo, uint16_t estado = 0)
{
    static xcb_timestamp_t quando = 1000;
    xcb_connection_t *x = ConexaoX();
    xcb_key_press_event_t e{};
    e.detail = Codigo(x, simbolo);
    EXPECT_NE(e.detail, 0) << "no key types " << std::hex << simbolo;
    e.root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    e.event = static_cast<xcb_window_t>(janela->winId());
    e.state = estado;
    e.same_screen = 1;
    for (const uint8_t tipo : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        e.response_type = tipo;
        e.time = ++quando;
        xcb_send_event(x, 0, e.event, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE, reinterpret_cast<const char *>(&e));
    }
    xcb_flush(x);
}

void Texto(QWidget *janela, const QString &texto)
{
    for (const QChar c : texto)
        Tecla(janela, c.unicode());
}

// A modal dialog with a field, shown over `abaixo` without the keyboard (the
// window manager, late, has not given it yet).
struct Dialogo : QDialog {
    QLineEdit *campo = new QLineEdit(this);
    QPushButton *avancar = new QPushButton(QStringLiteral("&Avançar"), this);
    int cliques = 0;
    explicit Dialogo(QWidget *abaixo) : QDialog(abaixo)
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(avancar);
        QObject::connect(avancar, &QPushButton::clicked, this, [this] { ++cliques; });
        setWindowModality(Qt::ApplicationModal);
        setAttribute(Qt::WA_ShowWithoutActivating);
        campo->setFocus();
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
};

} // namespace

// Keys typed right after what opens a dialog (a path, then the dialog's
// Alt+A) are read for the window below until the dialog has the keyboard,
// and Qt drops them there: they reach the dialog once it has it, its
// mnemonic included (Qt tries one in the active window only).
TEST(OrdemTeclas, KeysTypedBeforeADialogHasTheKeyboardReachItOnceItHasIt_Filho)
{
    if (!qEnvironmentVariableIsSet("ZORV_TECLADO_FILHO"))
        GTEST_SKIP() << "run as a child of OrdemTeclas.KeysTypedBeforeADialogHasTheKeyboardReachItOnceItHasIt";
    Janela j;
    Dialogo dialogo(&j.topo);
    Texto(&j.topo, QStringLiteral("abc"));
    Tecla(&j.topo, 'a', kAlt);
    ASSERT_TRUE(QTest::qWaitFor([] { return OrdemTeclas::Retendo(); }, 5000)) << "no key taken";
    dialogo.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&dialogo] { return dialogo.campo->text() == QLatin1String("abc") && dialogo.cliques == 1; },
                                5000))
        << dialogo.campo->text().toStdString() << ' ' << dialogo.cliques;
    EXPECT_TRUE(j.a->text().isEmpty());
}

TEST(OrdemTeclas, KeysTypedBeforeADialogHasTheKeyboardReachItOnceItHasIt)
{
    EXPECT_TRUE(NoX(QStringLiteral("KeysTypedBeforeADialogHasTheKeyboardReachItOnceItHasIt_Filho")));
}

// Many keys read for the window a box blocks, and more typed into the box
// while those are being handed to it: every one reaches the box, in order,
// and none is handed to it twice (the keys handed to a box were once asked
// their shortcut again and taken anew, without end, and the program died).
TEST(OrdemTeclas, KeysHandedToABoxWhileMoreArriveReachItOnceInOrder_Filho)
{
    if (!qEnvironmentVariableIsSet("ZORV_TECLADO_FILHO"))
        GTEST_SKIP() << "run as a child of OrdemTeclas.KeysHandedToABoxWhileMoreArriveReachItOnceInOrder";
    Janela j;
    Dialogo caixa(&j.topo);
    QString esperado;
    for (int i = 0; i < 150; ++i)
        esperado += QChar('0' + i % 10);
    Texto(&j.topo, esperado.left(100));
    ASSERT_TRUE(QTest::qWaitFor([] { return OrdemTeclas::Retendo(); }, 5000)) << "no key taken";
    caixa.activateWindow();
    Texto(&caixa, esperado.mid(100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.campo->text().size() >= esperado.size(); }, 10000));
    EXPECT_EQ(caixa.campo->text().toStdString(), esperado.toStdString());
    EXPECT_TRUE(j.a->text().isEmpty());
}

TEST(OrdemTeclas, KeysHandedToABoxWhileMoreArriveReachItOnceInOrder)
{
    EXPECT_TRUE(NoX(QStringLiteral("KeysHandedToABoxWhileMoreArriveReachItOnceInOrder_Filho")));
}

// The keys typed after the one that closes a box were read for the box, gone
// by the time they are handed out: they reach the field below.
TEST(OrdemTeclas, KeysTypedAfterTheKeyThatClosesABoxReachTheFieldBelow_Filho)
{
    if (!qEnvironmentVariableIsSet("ZORV_TECLADO_FILHO"))
        GTEST_SKIP() << "run as a child of OrdemTeclas.KeysTypedAfterTheKeyThatClosesABoxReachTheFieldBelow";
    Janela j;
    QDialog caixa(&j.topo);
    auto *ok = new QPushButton(QStringLiteral("OK"), &caixa);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &caixa, &QDialog::accept);
    caixa.setWindowModality(Qt::ApplicationModal);
    caixa.show();
    caixa.activateWindow();
    // Qt has read that the box has the keyboard: the keys go to it.
    ASSERT_TRUE(QTest::qWaitFor([&caixa] { return QGuiApplication::focusWindow() == caixa.windowHandle(); }, 5000));
    Tecla(&caixa, kEnter);
    Texto(&caixa, QStringLiteral("xyz"));
    EXPECT_TRUE(QTest::qWaitFor([&j] { return j.a->text() == QLatin1String("xyz"); }, 5000)) << j.a->text().toStdString();
    EXPECT_FALSE(caixa.isVisible());
}

TEST(OrdemTeclas, KeysTypedAfterTheKeyThatClosesABoxReachTheFieldBelow)
{
    EXPECT_TRUE(NoX(QStringLiteral("KeysTypedAfterTheKeyThatClosesABoxReachTheFieldBelow_Filho")));
}

// A box answered by a key typed ahead (read for the window it blocks) is
// answered once it has the keyboard: the window manager maps it, on a loaded
// machine a while after the program showed it, and a box answered before
// then was mapped all the same and given the keyboard, a moment before the
// window manager took it off the screen again, and the keyboard with it.
// The case plays the window manager: it maps the box when it chooses.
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
    caixa.show();
    // Enter typed with the key that raised the box.
    Tecla(&j.topo, kEnter);
    ASSERT_TRUE(QTest::qWaitFor([] { return OrdemTeclas::Retendo(); }, 5000)) << "Enter not taken";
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

// Work nested in work: a window's work (a check with its "Parar") runs
// another's inside it (a progress window), which ends. A key typed in the
// outer work's window after it was on the screen then reaches it while its
// work goes on; it is not held for after the work as if the window had just
// come up.
TEST(OrdemTeclas, AKeyTypedInTheOuterWorksWindowReachesItOnceTheInnerWorkHasEnded_Filho)
{
    if (!qEnvironmentVariableIsSet("ZORV_TECLADO_FILHO"))
        GTEST_SKIP() << "run as a child of OrdemTeclas.AKeyTypedInTheOuterWorksWindowReachesItOnceTheInnerWorkHasEnded";
    Janela j;
    TrabalhoComJanela::Instala();
    xcb_connection_t *x = ConexaoX();
    ASSERT_TRUE(x) << "not on X";
    QWidget fora, dentro;
    auto *campo = new QLineEdit(&fora);
    for (QWidget *w : {&fora, &dentro}) {
        w->resize(200, 100);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    campo->setFocus();
    const auto trabalha = [](QWidget *janela, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            TrabalhoProprio::Processa(janela);
            QThread::msleep(5);
        }
    };
    bool interna = false;
    QTimer::singleShot(600, &dentro, [&] {
        trabalha(&dentro, 600);
        dentro.hide();
        interna = true;
    });
    bool digitada = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 8000 && campo->text().isEmpty()) {
        TrabalhoProprio::Processa(&fora);
        if (interna && !digitada) {
            xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(fora.winId()), XCB_CURRENT_TIME);
            xcb_flush(x);
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("x")}), 0)
                << "xdotool (pacote xdotool) did not type";
            digitada = true;
        }
        QThread::msleep(5);
    }
    ASSERT_TRUE(digitada) << "the inner work never ended";
    EXPECT_EQ(campo->text().toStdString(), "x") << "the key waited for after the work";
    EXPECT_TRUE(j.a->text().isEmpty());
}

TEST(OrdemTeclas, AKeyTypedInTheOuterWorksWindowReachesItOnceTheInnerWorkHasEnded)
{
    EXPECT_TRUE(NoX(QStringLiteral("AKeyTypedInTheOuterWorksWindowReachesItOnceTheInnerWorkHasEnded_Filho")));
}
