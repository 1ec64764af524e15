#pragma once
// The read-only lists of the entry screens and their search windows: a grid
// in the house colours over a list whose field "LINHA" numbers the rows (odd
// and even rows take their colours, the current one black and bold), and the
// search windows' shortcuts.
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QPushButton;
class QWidget;
class TDataSet;
class TuxDBGrid;
class TuxDBComboBox;

// `colunas` as "field\twidth\ttitle".
void PreparaGradeLista(TuxDBGrid *grade, TDataSet *dados, const QStringList &colunas);

// A data column's index and the least width, in characters, it gives way to.
struct ColunaElastica {
    int coluna;
    int minimo;
};
// The columns fill the grid's width at every size: the first of `elasticas`
// takes what the others leave; on a narrow grid each gives way in turn down
// to its least width; below that the grid scrolls sideways.
void AjustaColunasAoEspaco(TuxDBGrid *grade, std::vector<ColunaElastica> elasticas);

// Ctrl+J, Ctrl+H and Ctrl+K press the search's buttons while they can be pressed.
void LigaAtalhosPesquisa(QWidget *janela, QPushButton *executar, QPushButton *limpar, QPushButton *localizar);

// A search box remembers the last ten texts searched in its section of the
// program's settings file, the most recent first.
void PreparaHistorico(TuxDBComboBox *caixa, const QString &secao);
// Each text typed goes into the history of every box of the same section
// (whichever saves last writes them all), keeping what each box shows.
void GuardaHistoricos(std::initializer_list<TuxDBComboBox *> caixas);

// A number stored without check digits, with them and formatted by its kind
// (1 CPF, 2 CNPJ); empty for an empty number.
QString NiFormatado(const QString &numero, int tipo);
// "Posicionar" of a search window: the active button, or its inactive twin
// in its place.
void AtivaPosicionar(QPushButton *ativo, QPushButton *inativo, bool on);

// The three buttons of a search window (and their shortcuts) run their
// steps with errors shown; a double-click on a row positions while
// "Posicionar" can be pressed.
void LigaBotoesPesquisa(QWidget *janela, TuxDBGrid *grade, QPushButton *executar, QPushButton *limpar,
                        QPushButton *localizar, std::function<void()> aoExecutar, std::function<void()> aoLimpar,
                        std::function<void()> aoLocalizar);
