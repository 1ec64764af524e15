#pragma once
// The progress window of a direct print: the run's progress, the pages made
// so far and a cancel button that stops the run before its next record
// (nothing goes to the printer then). Shown without a modal loop while the
// blocks are made; the run lets window messages through at every step.
#include <QDialog>
#include <memory>

#include "reports/FImprComprovante.h"

namespace Ui {
class TFoAndamentoImpressao;
}

class TFoAndamentoImpressao : public QDialog, public TAndamentoImpressao {
    Q_OBJECT
public:
    explicit TFoAndamentoImpressao(QWidget *parent = nullptr);
    ~TFoAndamentoImpressao() override;

    Ui::TFoAndamentoImpressao *Interface() const { return ui.get(); }
    bool Cancelado() const { return cancelado_; }
    void Cancela() { cancelado_ = true; }

    void Inicia(const QString &titulo) override;
    bool Atualiza(int percentual, int paginas) override;
    bool FimBloco(int bloco, int paginas) override;
    void Termina() override;

    // Called after every update (tests press Cancelar from here).
    std::function<void(TFoAndamentoImpressao &)> AoAtualizar;

protected:
    void reject() override { cancelado_ = true; }

private:
    std::unique_ptr<Ui::TFoAndamentoImpressao> ui;
    bool cancelado_ = false;
};

// Makes the window the progress of the program's direct prints.
void InstalaAndamentoImpressao();
