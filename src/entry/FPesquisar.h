#pragma once
// The beneficiary search window: the search frame over the open declaration
// for one kind of search, on top of the main window and at its foot, so that
// the record each choice brings into view shows above it. It stays open
// after each positioning.
#include <QDialog>
#include <memory>

#include "entry/FPesquisarZorv.h"

class TZorv;
namespace Ui { class TFoPesquisar; }

class TFoPesquisar : public QDialog {
    Q_OBJECT
public:
    explicit TFoPesquisar(QWidget *dono);
    ~TFoPesquisar() override;
    Ui::TFoPesquisar *Interface() const { return ui.get(); }
    TFrPesquisarZorv *FrPesquisarZorv() const;
    // The close query: finalises the frame and forgets the window.
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    std::unique_ptr<Ui::TFoPesquisar> ui;
};

// Opens the search (modal; returns once it is closed). An existing window is
// reused unchanged and brought back to the normal state.
void ExibePesquisar(TZorv *declaracao, int tipo, TFrPesquisarZorv::TPosicionar posicionar, QWidget *principal);
// The search window while it exists.
TFoPesquisar *FoPesquisar();
// Closes the search window from outside (a declaration closed, another form opening).
void FechaPesquisar();
