#pragma once
// The search of the funds and clubs of investment of a declaration by CNPJ
// and company name; "Posicionar" (or a double-click) hands the source key of
// the row picked to the fund screen, and the dialog stays open.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmPesquisarFundo;
}
class TDataSource;
class TuxClientDataSet;
class TZorv;

class TfrmPesquisarFundo : public QDialog {
    Q_OBJECT
public:
    // Positions the fund screen on a source key.
    using TPosiciona = std::function<void(qint32 chave)>;

    TfrmPesquisarFundo(TZorv *zorv, TPosiciona posiciona, QWidget *parent = nullptr);
    ~TfrmPesquisarFundo() override;

    Ui::TfrmPesquisarFundo *Interface() const { return ui.get(); }
    int Linhas() const;
    // The source key of the current row (0 without rows).
    qint32 ChaveAtual() const;

    void btnTbExecutarClick();
    void btnTbLimparClick();
    void btnTbLocalizarClick();

private:
    std::unique_ptr<Ui::TfrmPesquisarFundo> ui;
    std::unique_ptr<TuxClientDataSet> cdsFundos_;
    std::unique_ptr<TDataSource> fonte_;
    TZorv *zorv_;
    TPosiciona posiciona_;
};
