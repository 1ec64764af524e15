#pragma once
// The search of accumulated-income items of one kind by beneficiary, process
// and lawyer; "Posicionar" puts the screen of that kind on the item picked
// and the window stays open.
#include <QDialog>
#include <functional>
#include <memory>

#include "entry/FiltroPesquisaRra.h"

namespace Ui {
class TfrmPesquisarRra;
}
class TuxClientDataSet;
class TDataSource;

class TfrmPesquisarRra : public QDialog {
    Q_OBJECT
public:
    // Positions the screen: item key, field key ("-1") and location code
    // (57 for mode 0, 58 for mode 1).
    using TPosiciona = std::function<void(qint32 chave, const QString &campo, qint32 local)>;

    // Mode 0: the declarant's own items; 1: items paid by court order.
    TfrmPesquisarRra(int modo, TPosiciona posiciona, QWidget *parent = nullptr);
    ~TfrmPesquisarRra() override;

    // Made, shown modally and freed.
    static void Abre(int modo, TPosiciona posiciona, QWidget *parent);

    Ui::TfrmPesquisarRra *Interface() const { return ui.get(); }
    int Modo() const { return modo_; }
    // What the boxes hold.
    TCriteriosPesquisaRra Criterios() const;
    int Linhas() const;

    void btnTbExecutarClick();
    void btnTbLimparClick();
    void btnTbLocalizarClick();

private:
    void Pesquisa();
    void AtivaPosicionar(bool ativo);

    std::unique_ptr<Ui::TfrmPesquisarRra> ui;
    std::unique_ptr<TuxClientDataSet> cdsRRA_;
    std::unique_ptr<TDataSource> fonte_;
    int modo_;
    TPosiciona posiciona_;
};
