// Dialogs open centred on the main window (or the screen without one); a
// dialog whose code placed it keeps its place.
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

#include "ui/Centraliza.h"

namespace {

void Processa()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(Centraliza, DialogsOpenCentredOnTheMainWindowUnlessPlacedByTheirCode)
{
    InstalaCentralizacaoJanelas();
    QMainWindow principal;
    principal.setGeometry(100, 80, 500, 400);
    principal.show();
    Processa();
    const QPoint centro = principal.frameGeometry().center();

    struct Caso {
        const char *nome;
        bool comPai;
        bool movidaPeloCodigo;
    } casos[] = {{"with the main window as parent", true, false},
                 {"without a parent", false, false},
                 {"placed by its code", true, true}};
    for (const Caso &c : casos) {
        QDialog dialogo(c.comPai ? &principal : nullptr);
        dialogo.resize(200, 100);
        if (c.movidaPeloCodigo)
            dialogo.move(10, 20);
        dialogo.show();
        Processa();
        if (c.movidaPeloCodigo) {
            EXPECT_EQ(dialogo.pos(), QPoint(10, 20)) << c.nome;
        } else {
            EXPECT_LE((dialogo.frameGeometry().center() - centro).manhattanLength(), 4) << c.nome << " " << dialogo.frameGeometry().x() << "," << dialogo.frameGeometry().y() << " " << centro.x() << "," << centro.y();
        }
        dialogo.hide();
    }
}

TEST(Centraliza, WithoutAMainWindowADialogIsCentredOnItsScreen)
{
    InstalaCentralizacaoJanelas();
    QDialog dialogo;
    dialogo.resize(300, 120);
    dialogo.show();
    Processa();
    const QRect area = dialogo.screen()->availableGeometry();
    EXPECT_LE((dialogo.frameGeometry().center() - area.center()).manhattanLength(), 4);
}

} // namespace

namespace {

// The window manager places the main window after it is shown: a dialog
// opened at start-up follows it until the user moves the dialog.
TEST(Centraliza, ADialogFollowsItsMainWindowUntilTheUserMovesIt)
{
    InstalaCentralizacaoJanelas();
    QMainWindow principal;
    principal.setGeometry(0, 0, 400, 300);
    principal.show();
    Processa();
    QDialog dialogo(&principal);
    dialogo.resize(200, 100);
    dialogo.show();
    Processa();
    principal.move(150, 120);
    Processa();
    EXPECT_LE((dialogo.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength(), 4);
    dialogo.move(5, 5);
    principal.move(100, 100);
    Processa();
    EXPECT_EQ(dialogo.pos(), QPoint(5, 5));
}

} // namespace
