#pragma once
// The delete-declaration dialog: the catalogue with a check-box column; the
// ticked declarations are deleted (catalogue row and database file) after one
// confirmation. A row that cannot be deleted (its file in use, its stored
// number refused) is reported and the run goes on with the next.
#include <memory>

#include "shell/DialogoCatalogo.h"

class TZorv;
class TErros;
class TColecaoZorv;
namespace Ui { class TFoExcluiDeclaracao; }

class TFoExcluiDeclaracao : public TDialogoCatalogo {
    Q_OBJECT
public:
    TFoExcluiDeclaracao(QWidget *dono, TColecaoZorv *catalogo);
    ~TFoExcluiDeclaracao() override;

    bool AbreLista();
    void Confirma() override;
    // The ticked catalogue rows, in the order they were ticked.
    QList<int> LinhasMarcadas() const;
    // Ticks a row (as a click on its check box does).
    void Marca(int linha);
    Ui::TFoExcluiDeclaracao *Interface() const { return ui.get(); }

protected:
    QString LinhaSelect() const override;
    void AntesDoFiltro() override;
    void ListaVazia() override {}
    void AoPintar() override;
    void showEvent(QShowEvent *evento) override;

private:
    void Exclui(int linha);

    std::unique_ptr<Ui::TFoExcluiDeclaracao> ui;
    TColecaoZorv *catalogo_;
    std::unique_ptr<TErros> erros_;
    std::unique_ptr<TZorv> declaracao_;
};

// True when the user confirmed and the deletion ran; false when cancelled,
// and at once when the dialog is already open.
bool ExecutaExcluiDeclaracao(TColecaoZorv &catalogo, QWidget *dono = nullptr);
TFoExcluiDeclaracao *FoExcluiDeclaracao();
