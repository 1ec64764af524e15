#pragma once
// What the open, start and delete dialogs share: the catalogue list with its
// three filter edits (number, name and calendar year, each "begins with"), the
// filter that keeps the previous list and tells the user when nothing matches
// (message 181 by the edit in use), the quick search typed into the list, and
// the OK button's active and inactive faces.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include "shell/ModeloCatalogo.h"

class QLineEdit;
class QPushButton;
class QTableView;

class TDialogoCatalogo : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoCatalogo(QWidget *dono);

    TModeloCatalogo *Modelo() const { return modelo_; }
    QTableView *Grade() const { return grade_; }
    // The row the list stands on (-1 when none).
    int LinhaAtual() const;
    void SetLinhaAtual(int linha);

    // The active OK face (true) or the inactive one.
    void HabilitaOk(bool valor);
    bool OkHabilitado() const;

    // Re-runs the list with the filters; see the dialogs for their differences.
    void AplicaFiltro();
    // The quick search: the typed digits are looked for after a pause.
    void BuscaRapida(const QString &texto);

protected:
    // Set by the derived dialog after its setupUi.
    void Prepara(QTableView *grade, QLineEdit *numero, QLineEdit *nome, QLineEdit *ano, QPushButton *ok);
    // The select line (without its "where" and "order by").
    virtual QString LinhaSelect() const = 0;
    // The exercise year the open dialogs keep the list to (empty: no condition).
    virtual QString Exercicio() const { return QString(); }
    // The delete dialog clears its ticks on each filter change and keeps OK as
    // the ticks say.
    virtual void AntesDoFiltro() { HabilitaOk(true); }
    virtual void ListaVazia() { HabilitaOk(false); }
    virtual void Confirma() = 0;

    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // Which of the filter edits has the focus (the active control).
    QWidget *ControleAtivo() const;

    QLineEdit *edtNumero_ = nullptr;
    QLineEdit *edtNome_ = nullptr;
    QLineEdit *edtAno_ = nullptr;
    QPushButton *btnOk_ = nullptr;

private:
    void TimerBusca();

    TModeloCatalogo *modelo_;
    QTableView *grade_ = nullptr;
    QString buscaRapida_;
    QElapsedTimer ultimaTecla_;
    QTimer timer_;
};

extern const QString SqlOrdemCatalogo; // "order by IN_PF_PJ, NR_PF_PJ"
