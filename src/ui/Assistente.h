#pragma once
// The older form of the wizard framework, kept for the import of previous
// years' declaration files: the same steps and protocol with push buttons
// ("&Cancelar" is the cancel button, "&Avançar" the default one), no
// next-allowed flag and no enabling operations; the wizard enables and
// disables its buttons itself.
#include <memory>

#include "ui/AssistenteNovo.h"

namespace Ui { class TFormAssist; }

class TFormAssist;

class TEstado : public TEstadoBase {
public:
    TEstado(TFormAssist *dono, int pagina);
    TFormAssist *Dono() const;
};

class TFormAssist : public TAssistenteBase {
    Q_OBJECT
public:
    explicit TFormAssist(QWidget *dono);
    ~TFormAssist() override;

    QPushButton *CancelBtn() const;
    QPushButton *BtnRetornar() const;
    QPushButton *BtnAvancar() const;
    QPushButton *BtnOK() const;

protected:
    bool CancelaRepeteResultado() const override { return false; }
    void TeclaEnter() override;

private:
    std::unique_ptr<Ui::TFormAssist> ui;
};
