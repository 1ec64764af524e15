#pragma once
// The printer set-up: the printer the program prints on, chosen among the
// installed ones (the PDF printer among them); its state is shown.
#include <QDialog>
#include <memory>

namespace Ui { class TFoConfiguraImpressora; }

class TFoConfiguraImpressora : public QDialog {
    Q_OBJECT
public:
    explicit TFoConfiguraImpressora(QWidget *dono = nullptr);
    ~TFoConfiguraImpressora() override;
    Ui::TFoConfiguraImpressora *Interface() const { return ui.get(); }
    void accept() override;

private:
    void MostraSituacao();
    std::unique_ptr<Ui::TFoConfiguraImpressora> ui;
};
