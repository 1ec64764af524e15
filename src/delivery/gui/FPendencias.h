#pragma once
// The modeless pending-error window "Verificação de pendências": the
// verification frame over the open declaration, on top of the main window
// while the user goes on working there (a window of its own, so that it is
// usable, its stop button first, while the main window waits for the check); a double click on a finding jumps to
// its field through the main window's navigation. One window at a time; while
// its check runs the program's message display stays silent, and after it a
// message minimises the window first.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/TrabalhoProprio.h"

class TZorv;
class TFrZorvVerificaTela;
namespace Ui {
class TFoPendencias;
}

class TFoPendencias : public QWidget {
    Q_OBJECT
public:
    // The main window's navigation: fund or process key, beneficiary key, location code.
    using TPosicionar = std::function<void(const QString &, const QString &, int, int)>;

    explicit TFoPendencias(QWidget *principal);
    ~TFoPendencias() override;

    TFrZorvVerificaTela *FrZorvVerifica() const;
    TZorv *Declaracao = nullptr;
    // Starts the check (Timer1) and closes the window once a stopped check ends (Timer2).
    QTimer Timer1, Timer2;

    void Timer1Timer();
    void Timer2Timer();
    // A close request: the check is told to stop; true when none runs (the
    // window then goes), else the window closes by itself when it ends.
    bool FormCloseQuery();
    // From the call that shows the window to the end of the check it starts.
    bool Verificando() const;
    // Puts the window, frame included, at the foot of the main window and
    // centred on it, as far as the screen's free area allows.
    void PoeAoPe();
    // Asked from the main window: until the check it starts has ended, the
    // keys typed there wait, in order, in the key keeper, for the field with
    // the cursor.
    void PedidaDaPrincipal();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The check asked from the main window has ended, or its window closed before it began.
    void Terminou();

    std::unique_ptr<Ui::TFoPendencias> ui;
    QPointer<QWidget> principal_;
    bool liberando_ = false;
    // A check asked from the main window is on its way; from the window's
    // show to its start.
    bool pedida_ = false;
    TrabalhoProprio::Vespera vespera_;
    // The keyboard was given to this window at the check's end, and no key
    // has reached it since.
    bool vigia_ = false;
    // The field with the cursor when the check was asked, its caret and
    // selection: the keys typed meanwhile go on from there.
    QPointer<QWidget> campo_;
    int cursor_ = -1, selecao_ = -1, selecionados_ = 0;
};

// The window, when it exists.
TFoPendencias *FoPendencias();

// Creates the window when none exists, then restores and shows it and starts
// a check of the declaration 100 ms later (a second call checks again). The
// window takes the keyboard once the check has ended, unless the clerk went
// on typing in the main window meanwhile: what was typed there lands in the
// field with the cursor, which keeps the keyboard.
void ExibePendencias(TZorv *declaracao, TFoPendencias::TPosicionar posicionar, QWidget *principal);
// Frees the window.
void LiberaPendencias();
// The main window's print commands for the list: nothing without the window.
void ImprimeListaPendencias(bool visualizar);
