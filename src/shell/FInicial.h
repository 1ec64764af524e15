#pragma once
// The start dialog: create a new declaration, import data from a file, or open
// a declaration of the catalogue (listed with the same filters as the open
// dialog). It leaves the chosen declaration loaded in the declaration object
// and answers whether there is one to open.
#include <memory>

#include "shell/DialogoCatalogo.h"

class TZorv;
class TColecaoZorv;
namespace Ui { class TFoInicial; }

class TFoInicial : public TDialogoCatalogo {
    Q_OBJECT
public:
    TFoInicial(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo);
    ~TFoInicial() override;

    bool AbreLista();
    void Confirma() override;
    // "new" or "import" greys the list; "open" brings it back with the filters.
    void EscolheOpcao();
    Ui::TFoInicial *Interface() const { return ui.get(); }

protected:
    QString LinhaSelect() const override;
    QString Exercicio() const override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    std::unique_ptr<Ui::TFoInicial> ui;
    TZorv *declaracao_;
    TColecaoZorv *catalogo_;
};

// True when a declaration is loaded in `declaracao` and ready to be opened
// (the one chosen, created or imported).
bool ExecutaInicial(TZorv &declaracao, TColecaoZorv &catalogo, QWidget *dono = nullptr);
TFoInicial *FoInicial();
// The import wizard; after an import that ended well, the imported
// declaration loaded from the catalogue into `declaracao` (true).
bool AbreDeclaracaoImportada(TZorv &declaracao, TColecaoZorv &catalogo, QWidget *dono = nullptr);
