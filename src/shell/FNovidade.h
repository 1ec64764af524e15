#pragma once
// The what's-new dialog: the year's five news headings; a click on a heading
// unfolds its note under it, a second click (on any heading or on the note)
// folds it. "Não exibir tela novamente" writes "Geral"/"JahMostrou" at once.
// Any key closes the dialog.
#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QPlainTextEdit;
namespace Ui { class TFoNovidade; }

class TFoNovidade : public QDialog {
    Q_OBJECT
public:
    explicit TFoNovidade(QWidget *parent = nullptr);
    ~TFoNovidade() override;

    // The note area (hidden until a heading is clicked).
    QPlainTextEdit *Nota() const { return mmo2_; }
    // The lines of each heading's note, in heading order.
    static const QList<QStringList> &Notas();
    // What a click on the heading does (0 to 4).
    void CliqueCabecalho(int indice);
    Ui::TFoNovidade *Interface() const { return ui.get(); }

protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void chkNaoMostrarClick(bool marcado);

    std::unique_ptr<Ui::TFoNovidade> ui;
    QPlainTextEdit *mmo2_ = nullptr;
    QList<QLabel *> cabecalhos_;
};

// Shows the dialog modally (nothing when one is open already).
void ExibeNovidades(QWidget *dono);
