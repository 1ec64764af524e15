#pragma once
// The summaries of a declaration rebuilt from scratch: every item of the
// declaration database is read again, the declarant's own and, when the
// declaration administers funds or clubs or has judicial processes, those of
// every such source; each source's summary is stored and the whole
// declaration's summary replaced by their sum. A modal dialog with a gauge
// and a cancel button; the work starts once it is on screen, and a key typed
// before it was is not its own.
#include <QDialog>
#include <memory>

class TZorv;
namespace Ui { class TFoCalculaResumo; }

class TFoCalculaResumo : public QDialog {
    Q_OBJECT
public:
    TFoCalculaResumo(TZorv *declaracao, QWidget *dono);
    ~TFoCalculaResumo() override;

    Ui::TFoCalculaResumo *Interface() const { return ui.get(); }
    // Shows the dialog and runs the work; it closes with Accepted (every
    // summary rebuilt) or Rejected (cancelled or failed).
    void Executa();
    // The work itself, the dialog on the screen.
    void Recalcula();
    void BbCancelarClick();
    bool Cancelado() const { return cancelado_; }

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::TFoCalculaResumo> ui;
    TZorv *declaracao_;
    bool cancelado_ = false;
    bool trabalhando_ = false;
};

// 0 when a recompute runs already (nothing done); 1 when every summary was
// rebuilt; 2 when the user cancelled.
int ExecutaCalculaResumo(TZorv *declaracao, QWidget *dono = nullptr);
// The whole declaration's summary of a declarant with funds or clubs or
// judicial processes: the sum of every paying source's stored row. Loading
// such a declaration leaves that summary at zero (only the declarant's own
// row is read); a source row not kept current marks the sum as not current,
// so that the rebuild runs.
void SomaResumosDasFontes(TZorv *declaracao);
// The dialog running now (nullptr when none).
TFoCalculaResumo *FoCalculaResumo();
