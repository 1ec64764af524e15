#pragma once
// Dialogs open centred on the program's main window. The window manager and
// Qt's own placement put a dialog shown before its owner settled (or one
// made without a parent) at the screen's corner; the program centres every
// dialog the first time it is shown, unless its code placed it on purpose.
#include <QObject>

class QWidget;

class TCentralizaJanelas : public QObject {
public:
    explicit TCentralizaJanelas(QObject *parent = nullptr);
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // The window a dialog is centred on: its parent's window when it has
    // one, else the visible main window; null when there is none.
    static QWidget *Referencia(QWidget *dialogo);
    // Centres `dialogo` on `referencia` (or on its screen when null), kept
    // inside the screen's available area.
    static void Centraliza(QWidget *dialogo, QWidget *referencia);
};

// Installs the centring for the whole application (once).
void InstalaCentralizacaoJanelas();
