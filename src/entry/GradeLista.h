#pragma once
// The read-only lists of the entry screens and their search windows: a grid
// in the house colours over a list whose field "LINHA" numbers the rows (odd
// and even rows take their colours, the current one black and bold), and the
// search windows' shortcuts.
#include <QStringList>
#include <functional>

class QPushButton;
class QWidget;
class TDataSet;
class TuxDBGrid;

// `colunas` as "field\twidth\ttitle".
void PreparaGradeLista(TuxDBGrid *grade, TDataSet *dados, const QStringList &colunas);

// Ctrl+J, Ctrl+H and Ctrl+K press the search's buttons while they can be pressed.
void LigaAtalhosPesquisa(QWidget *janela, QPushButton *executar, QPushButton *limpar, QPushButton *localizar);

// The search's buttons run their actions (an error shown, never thrown), a
// double click on the result list positions while "Posicionar" can be
// pressed, and the shortcuts above press them.
void LigaBotoesPesquisa(QWidget *janela, TuxDBGrid *grade, QPushButton *executar, QPushButton *limpar,
                        QPushButton *localizar, const std::function<void()> &executa,
                        const std::function<void()> &limpa, const std::function<void()> &localiza);
