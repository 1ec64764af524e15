/*
 * Shows and removes a single frameless wait window, with the wait cursor set alongside it.
 * MostraAguarde and FechaAguarde share two statics, a guarded pointer to the window and a cursor
 * flag. The flag is separate so that the cursor is still restored, once, when the window was
 * destroyed elsewhere and the pointer went null.
 */
#include "ui/FAguarde.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

#include "ui/Centraliza.h"
#include "ui/Aparencia.h"
#include "ui_FAguarde.h"

namespace {

QPointer<TfrmAguarde> &Referencia()
{
    static QPointer<TfrmAguarde> aguarde;
    return aguarde;
}

// The hourglass goes with the wait window.
bool &CursorPosto()
{
    static bool posto = false;
    return posto;
}

QWidget *JanelaPrincipal()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Zorv2014"))
            return w;
    return QApplication::activeWindow();
}

} // namespace

TfrmAguarde::TfrmAguarde(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmAguarde>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    aparencia::AplicaDialogo(this);
    setStyleSheet(styleSheet() + QStringLiteral("QDialog#frmAguarde { background: #F2F2F2; border: 1px solid #B9D0DE; }"));
    // Sized before centring, which works from the current size: a 1000 x 500 parent gives 792 x
    // 500, a 300 x 200 one 420 x 240.
    if (parent) {
        // Over the main window, centred on it.
        resize(parent->size().boundedTo(QSize(792, 536)).expandedTo(QSize(420, 240)));
        TCentralizaJanelas::Centraliza(this, parent->window());
    }
}

TfrmAguarde::~TfrmAguarde() = default;

void MostraAguarde()
{
    if (Referencia())
        return;
    if (!CursorPosto()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        CursorPosto() = true;
    }
    auto *aguarde = new TfrmAguarde(JanelaPrincipal());
    Referencia() = aguarde;
    aguarde->show();
    // Painted at once, since no modal loop runs here to do it before the caller's work goes on.
    aguarde->repaint();
    TrabalhoProprio::Processa();
}

void FechaAguarde()
{
    if (TfrmAguarde *aguarde = Referencia()) {
        // Cleared first, so FrmAguarde already answers null while the window closes.
        Referencia() = nullptr;
        aguarde->close();
        delete aguarde;
    }
    if (CursorPosto()) {
        CursorPosto() = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

TfrmAguarde *FrmAguarde()
{
    return Referencia();
}
