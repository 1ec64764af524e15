#pragma once
// What the open, start and delete dialogs share: the catalogue list in the
// suite's data-aware grid with its three filter edits (number, name and
// calendar year, each "begins with"), the filter that keeps the previous list
// and tells the user when nothing matches (message 181 by the edit in use),
// the quick search typed into the list, the rows' colours, and the OK
// button's active and inactive faces.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "shell/ModeloCatalogo.h"

class QLineEdit;
class QPushButton;
class TuxDBGrid;
class TuxClientDataSet;
class TDataSource;

class TDialogoCatalogo : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoCatalogo(QWidget *dono);
    ~TDialogoCatalogo() override;

    TModeloCatalogo *Modelo() { return &modelo_; }
    TuxDBGrid *Grade() const { return grade_; }
    // The catalogue row the list stands on (-1 when none).
    int LinhaAtual() const;
    void SetLinhaAtual(int linha);

    // The active OK face (true) or the inactive one.
    void HabilitaOk(bool valor);
    bool OkHabilitado() const;

    // Re-runs the list with the filters; see the dialogs for their differences.
    void AplicaFiltro();
    // The quick search: the typed digits are looked for after a pause.
    void BuscaRapida(const QString &texto);

    // One column of the list: field, width in characters, title.
    struct Coluna {
        QString campo;
        int largura;
        QString titulo;
    };

protected:
    // Set by the derived dialog after its setupUi. With `marcas` the list
    // ticks records (a check-box column "SELECTED" and multi-selection).
    void Prepara(TuxDBGrid *grade, QLineEdit *numero, QLineEdit *nome, QLineEdit *ano, QPushButton *ok,
                 const QList<Coluna> &colunas, bool marcas = false);
    // Runs a statement and shows its rows.
    bool AbreLista(const QString &sql);
    // The select line (without its "where" and "order by").
    virtual QString LinhaSelect() const = 0;
    // The exercise year the open dialogs keep the list to (empty: no condition).
    virtual QString Exercicio() const { return QString(); }
    virtual void AntesDoFiltro() { HabilitaOk(true); }
    virtual void ListaVazia() { HabilitaOk(false); }
    // Each time the grid paints a cell (the delete dialog follows its ticks).
    virtual void AoPintar() {}
    virtual void Confirma() = 0;

    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // The control that has the focus in this dialog.
    QWidget *ControleAtivo() const;
    // Shows the model's rows in the grid.
    void MostraLista();

    QLineEdit *edtNumero_ = nullptr;
    QLineEdit *edtNome_ = nullptr;
    QLineEdit *edtAno_ = nullptr;
    QPushButton *btnOk_ = nullptr;

private:
    void TimerBusca();
    // Enter, wherever it is typed in the dialog: OK while it is active.
    void Enter();
    // The name column takes the width the others leave, so that the list
    // has no gap at its right, at any size of the dialog.
    void AjustaColunaNome();

    TModeloCatalogo modelo_;
    TuxDBGrid *grade_ = nullptr;
    std::unique_ptr<TuxClientDataSet> dados_;
    std::unique_ptr<TDataSource> fonte_;
    QList<Coluna> colunas_;
    int colunaNome_ = -1; // data column of the name
    QString buscaRapida_;
    QElapsedTimer ultimaTecla_;
    QTimer timer_;
};

extern const QString SqlOrdemCatalogo; // "order by IN_PF_PJ, NR_PF_PJ"
