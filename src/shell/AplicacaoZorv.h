#pragma once
// The program's application object: every exception that reaches the event
// loop is shown with its text in the program's message box ("Erro") and the
// program goes on.
#include <QApplication>
#include <functional>

class SingleInstance;

class TAplicacaoZorv : public QApplication {
    Q_OBJECT
public:
    TAplicacaoZorv(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

// Installs Qt's own Portuguese texts (standard buttons, context menus); false
// when the installed Qt has none.
bool CarregaTraducoesQt(QCoreApplication &aplicacao);

// Ends the program after a termination signal without a question: closes
// the open dialogs innermost first, runs `encerra` (the window's closing)
// once, outside the program's own work (a work whose window was closed ends
// first), also closing every box that closing opens, then ends the loop.
void EncerraAposSinal(QWidget *janela, std::function<void()> encerra);

// One program per program folder `pasta`: true when this process is it (it
// now answers later starts through `instancia`). False when another runs on
// that folder: the clerk is told so in a box and, once it is answered, the
// running program is asked to bring its window to the front.
bool AssumePastaDoPrograma(SingleInstance &instancia, const QString &pasta);

// What a running program does when a later start asks for it: its window
// comes to the front, restored, and the box or dialog open over it (which
// takes the keys) above it.
void TrazParaFrente(QWidget &janela);

// The entry sequence of the program: single instance, regional formats, data
// module, main window, start-up, start dialog and the message loop. Answers
// the process's exit code.
int ExecutaPrograma(TAplicacaoZorv &aplicacao);
