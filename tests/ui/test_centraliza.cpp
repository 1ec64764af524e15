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

namespace {

// A window that places itself when shown: at the foot of the main window.
class JanelaAoPe : public QWidget {
public:
    JanelaAoPe(QWidget *principal) : QWidget(principal, Qt::Window), principal_(principal) { resize(610, 500); }

protected:
    void showEvent(QShowEvent *evento) override
    {
        QWidget::showEvent(evento);
        const QRect p = principal_->frameGeometry();
        move(p.left() + (p.width() - width()) / 2, p.top() + p.height() - height() - 12);
    }

private:
    QWidget *principal_;
};

QString Fora(const QWidget &janela, const QRect &area)
{
    const QRect quadro = janela.frameGeometry();
    if (area.contains(quadro))
        return {};
    return QStringLiteral("%1x%2 at %3,%4 outside %5x%6")
        .arg(quadro.width())
        .arg(quadro.height())
        .arg(quadro.x())
        .arg(quadro.y())
        .arg(area.width())
        .arg(area.height());
}

// Every window opens inside the screen's free area: the main window of its
// designed size and its minimum, a wide dialog, a dialog whose minimum is
// beyond the screen, and a window that places itself at the foot of the
// main window; where the main window fits, it is centred.
TEST(Centraliza, EveryWindowOpensInsideTheScreensFreeArea)
{
    InstalaCentralizacaoJanelas();
    for (const QRect area : {QRect(0, 0, 800, 600), QRect(0, 0, 1024, 700), QRect(0, 24, 1366, 744)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
        TCentralizaJanelas::DefineArea(area);
        QMainWindow principal;
        principal.setMinimumSize(800, 600);
        principal.resize(1016, 700);
        principal.show();
        Processa();
        EXPECT_EQ(Fora(principal, area).toStdString(), "") << "main window";
        if (area.width() >= 1016 && area.height() >= 700) {
            EXPECT_LE((principal.frameGeometry().center() - area.center()).manhattanLength(), 4);
        }

        QDialog larga(&principal);
        larga.resize(960, 467);
        QDialog alta(&principal);
        alta.setMinimumSize(640, 900);
        JanelaAoPe aoPe(&principal);
        for (QWidget *janela : {static_cast<QWidget *>(&larga), static_cast<QWidget *>(&alta),
                                static_cast<QWidget *>(&aoPe)}) {
            janela->show();
            Processa();
            EXPECT_EQ(Fora(*janela, area).toStdString(), "") << janela->metaObject()->className();
            janela->hide();
        }
        // Shown again after it moved away, the window comes back whole.
        aoPe.show();
        aoPe.hide();
        principal.move(area.right() - 50, area.bottom() - 50);
        aoPe.show();
        Processa();
        EXPECT_EQ(Fora(aoPe, area).toStdString(), "") << "shown again";
    }
    TCentralizaJanelas::DefineArea(QRect());
}

} // namespace
