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
// `conteudo`, when given, tells the characters the column's widest text asks
// for now: the column gives way down to that before any column is cut.
struct ColunaElastica {
    int coluna;
    int minimo;
    std::function<int()> conteudo = {};
};
// The columns fill the grid's width at every size: the first of `elasticas`
// takes what the others leave; on a narrow grid each first gives way down to
// what its own texts ask for, so that no text is cut while another column has
// room to spare, then each in turn down to its least width; below that the
// grid scrolls sideways.
void AjustaColunasAoEspaco(TuxDBGrid *grade, std::vector<ColunaElastica> elasticas);
// The same fit again, once the rows (and so their widest texts) changed.
void ReajustaColunas(TuxDBGrid *grade);
// The characters of `grade`'s columns that the widest of `textos` asks for,
// bold as the current row and the titles are drawn.
int CaracteresPara(const TuxDBGrid *grade, const QStringList &textos);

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
