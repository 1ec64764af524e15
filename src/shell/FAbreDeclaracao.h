#pragma once
// The open-declaration dialog: the catalogue listed with its filters (years up
// to the exercise year once a filter is typed); OK (button, Enter or a double
// click) loads the chosen row into the declaration object and opens its file.
// The wait window and the hourglass stay until the caller has opened the
// declaration (the main window's AbrirDeclaracao removes them).
#include <memory>

#include "shell/DialogoCatalogo.h"

class TZorv;
class TColecaoZorv;
namespace Ui { class TFoAbreDeclaracao; }

class TFoAbreDeclaracao : public TDialogoCatalogo {
    Q_OBJECT
public:
    TFoAbreDeclaracao(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo, const QString &titulo);
    ~TFoAbreDeclaracao() override;

    // Opens the list; false when the catalogue cannot be read (the failure was shown).
    bool AbreLista();
    void Confirma() override;

    Ui::TFoAbreDeclaracao *Interface() const { return ui.get(); }

protected:
    QString LinhaSelect() const override;
    QString Exercicio() const override;

private:
    std::unique_ptr<Ui::TFoAbreDeclaracao> ui;
    TZorv *declaracao_;
    TColecaoZorv *catalogo_;
};

// Loads the catalogue row `linha` of the list into the declaration and opens
// its file (shared with the start dialog). The wait window and hourglass are
// shown first; a refused number shows its error, removes them and answers
// false; so does a row the catalogue no longer holds.
bool CarregaDeclaracaoDaLista(const TModeloCatalogo &lista, int linha, TZorv &declaracao, TColecaoZorv &catalogo);

// True when a declaration was opened into `declaracao`; false when cancelled,
// and at once when the dialog is already open.
bool ExecutaAbreDeclaracao(TZorv &declaracao, TColecaoZorv &catalogo, const QString &titulo, QWidget *dono = nullptr);
// The dialog while it runs (tests drive it through this).
TFoAbreDeclaracao *FoAbreDeclaracao();
