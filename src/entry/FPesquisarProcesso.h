#pragma once
// The search of the judicial processes of a declaration by number, court and
// lawyer; "Posicionar" (or a double-click) hands the source key of the row
// picked to the process screen, and the dialog stays open.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmPesquisarProcesso;
}
class TDataSource;
class TuxClientDataSet;
class TZorv;

class TfrmPesquisarProcesso : public QDialog {
    Q_OBJECT
public:
    // Positions the process screen on a source key.
    using TPosiciona = std::function<void(qint32 chave)>;

    TfrmPesquisarProcesso(TZorv *zorv, TPosiciona posiciona, QWidget *parent = nullptr);
    ~TfrmPesquisarProcesso() override;

    Ui::TfrmPesquisarProcesso *Interface() const { return ui.get(); }
    int Linhas() const;
    // The source key of the current row (0 without rows).
    qint32 ChaveAtual() const;
    // "Federal" for court kind 1, "Trabalho" for 2, "Estadual/Distrito
    // Federal" otherwise.
    static QString NomeJustica(int tipoProcesso);

    void btnTbExecutarClick();
    void btnTbLimparClick();
    void btnTbLocalizarClick();

private:
    std::unique_ptr<Ui::TfrmPesquisarProcesso> ui;
    std::unique_ptr<TuxClientDataSet> cdsProcessos_;
    std::unique_ptr<TDataSource> fonte_;
    TZorv *zorv_;
    TPosiciona posiciona_;
};
