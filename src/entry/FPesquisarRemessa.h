#pragma once
// The search of beneficiaries abroad by kind, country, NIF, NI and name; a
// modeless window, a new one per press of the screen's search button.
// "Posicionar" puts the payments-abroad screen on the beneficiary picked and
// closes the window.
#include <QDialog>
#include <functional>
#include <memory>

#include "entry/FiltroPesquisaRemessa.h"

namespace Ui {
class TfrmPesquisarRemessa;
}
class TuxClientDataSet;
class TDataSource;

class TfrmPesquisarRemessa : public QDialog {
    Q_OBJECT
public:
    // Positions the screen on the key (kind "8", field "-1").
    using TPosiciona = std::function<void(const QString &chave)>;

    TfrmPesquisarRemessa(TPosiciona posiciona, QWidget *parent = nullptr);
    ~TfrmPesquisarRemessa() override;

    Ui::TfrmPesquisarRemessa *Interface() const { return ui.get(); }
    // A country of the list (name shown, code kept).
    void AdicionaPais(const QString &nome, const QString &codigo);
    TCriteriosPesquisaRemessa Criterios() const;
    int Linhas() const;
    // Makes the result row current (0-based).
    void SelecionaLinha(int linha);

    void btnTbExecutarClick();
    void btnTbLimparClick();
    void btnTbLocalizarClick();

private:
    void AtivaPosicionar(bool ativo);

    std::unique_ptr<Ui::TfrmPesquisarRemessa> ui;
    std::unique_ptr<TuxClientDataSet> cdsremessa_;
    std::unique_ptr<TDataSource> fonte_;
    TPosiciona posiciona_;
};
