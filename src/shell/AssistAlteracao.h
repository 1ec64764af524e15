#pragma once
// The head-office alteration of a company declaration: the CNPJ takes the
// order number and check digits of another establishment of the same root,
// and the declaration is saved under the new number. Four pages: an
// introduction, the company declarations, the new order number and check
// digits, the result. The alteration (the catalogue row, the file's name and
// its own row) is done whole on entering the last page.
#include <memory>

#include "shell/ModeloCatalogo.h"
#include "ui/AssistenteNovo.h"

class TZorv;
class TColecaoZorv;
class TuxClientDataSet;
class TDataSource;
class QLineEdit;
namespace Ui { class TFoAssistAlteracao; }

class TFoAssistAlteracao : public TFormAssistNovo {
    Q_OBJECT
public:
    TFoAssistAlteracao(QWidget *dono, TColecaoZorv *catalogo, TZorv *declaracao);
    ~TFoAssistAlteracao() override;

    Ui::TFoAssistAlteracao *Interface() const { return ui.get(); }

    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int pagina) override;
    bool PodeAvancar(int) override { return true; }

    void CarregaListaEmpresas();
    void CarregaDeclaracaoEscolhida();
    bool ValidaNovoCnpj(const QString &novo);
    // Chooses a row of the company list (tests and the grid).
    void SetLinhaAtual(int linha);
    int Linhas() const { return modelo_.rowCount(); }

    void DeCpfCnpj4Change();
    void DeCpfCnpj5Change();
    void DeCpfCnpj4Exit();
    void DeCpfCnpj5Exit();

    QString NovoNumero() const { return novo_; }
    QString NumeroAnterior() const { return anterior_; }
    // The declaration was altered: it opens again under NovoNumero.
    bool Alterada() const { return alterada_; }

    // "99.999.999/9999-99" for a text of 14 characters; others unchanged.
    static QString DevolveFormatadoNi(const QString &texto);

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void ExecutaAlteracao();
    QString NumeroDasPartes() const;
    QList<QLineEdit *> Partes() const;

    std::unique_ptr<Ui::TFoAssistAlteracao> ui;
    TColecaoZorv *catalogo_;
    TZorv *declaracao_;
    TModeloCatalogo modelo_;
    std::unique_ptr<TuxClientDataSet> dados_;
    std::unique_ptr<TDataSource> fonte_;
    QString novo_;
    QString anterior_;
    bool ordemAlterada_ = false;
    bool dvAlterado_ = false;
    bool alterada_ = false;
};

// The authority's page on head-office alterations (named on the first page).
QString EnderecoAlteracaoMatriz();
