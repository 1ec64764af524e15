#pragma once
// The search of the beneficiaries that have an income statement, by number
// and by name. The window does not wait: it stays on top, open after each
// pick, so that the statement screen can be positioned several times; each
// press of the statement screen's search button opens another one.
#include <QWidget>
#include <functional>
#include <memory>

#include "entry/FiltroPesquisaComprovante.h"

namespace Ui {
class TFrmPesquisarComprovante;
}
class TDataSource;
class TuxClientDataSet;

class TFrmPesquisarComprovante : public QWidget {
    Q_OBJECT
public:
    // Positions the statement screen on a beneficiary: kind (1 person,
    // 2 company), number without check digits and name.
    using TPosiciona = std::function<void(int tipo, const QString &niSemDV, const QString &nome)>;

    explicit TFrmPesquisarComprovante(TPosiciona posiciona, QWidget *parent = nullptr);
    ~TFrmPesquisarComprovante() override;

    Ui::TFrmPesquisarComprovante *Interface() const { return ui.get(); }
    // What the boxes hold.
    TCriteriosPesquisaComprovante Criterios() const;
    int Linhas() const;

    void TbExecutarClick();
    void TbLimparClick();
    void TbLocalizarClick();

protected:
    // Esc closes the window, choosing nothing, as it closes the other searches.
    void keyPressEvent(QKeyEvent *evento) override;

private:
    std::unique_ptr<Ui::TFrmPesquisarComprovante> ui;
    std::unique_ptr<TuxClientDataSet> cdsBeneficiarios_;
    std::unique_ptr<TDataSource> fonte_;
    TPosiciona posiciona_;
};
