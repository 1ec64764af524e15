#pragma once
// The wait window that covers the main window while a declaration is being
// opened ("Aguarde, abrindo a declaração", with a looping progress animation).
// MostraAguarde shows the one program-wide instance without a modal loop;
// FechaAguarde closes and frees it (nothing when none is shown).
#include <QDialog>
#include <memory>

namespace Ui { class TfrmAguarde; }

class TfrmAguarde : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAguarde(QWidget *parent = nullptr);
    ~TfrmAguarde() override;

private:
    std::unique_ptr<Ui::TfrmAguarde> ui;
};

void MostraAguarde();
void FechaAguarde();
// The window shown now (nullptr when none).
TfrmAguarde *FrmAguarde();
