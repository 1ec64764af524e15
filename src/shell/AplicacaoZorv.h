#pragma once
// The program's application object: every exception that reaches the event
// loop is shown with its text in the program's message box ("Erro") and the
// program goes on.
#include <QApplication>
#include <functional>

class TAplicacaoZorv : public QApplication {
    Q_OBJECT
public:
    TAplicacaoZorv(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

// Installs Qt's own Portuguese texts (standard buttons, context menus); false
// when the installed Qt has none.
bool CarregaTraducoesQt(QCoreApplication &aplicacao);

// Whether a termination signal (SIGTERM, SIGINT, SIGHUP) came. The start-up
// asks between its steps and stops at the first step after it: the program
// ends without doing the rest, nothing of which the next start needs.
bool EncerramentoPedido();

// Ends the program after a termination signal without a question: closes
// the open dialogs innermost first, runs `encerra` (the window's closing)
// once, also closing every box that closing opens, then ends the loop.
void EncerraAposSinal(QWidget *janela, std::function<void()> encerra);

// The entry sequence of the program: single instance, regional formats, data
// module, main window, start-up, start dialog and the message loop. Answers
// the process's exit code.
int ExecutaPrograma(TAplicacaoZorv &aplicacao);
