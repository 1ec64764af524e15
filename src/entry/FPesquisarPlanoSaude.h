#pragma once
// The two searches of the health-plan screen: operators and the holders of
// one operator, found in copies of the screen's lists (no database query).
// "Posicionar" puts the screen on the row picked and closes the window.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmPesquisarPlanoSaude;
class TfrmPesquisarPlanoSaudeTitular;
}
class QLineEdit;
class QPushButton;
class TDataSet;
class TDataSource;
class TuxClientDataSet;
class TuxDBGrid;

// What both windows share: the list, its grid and the three buttons.
class TPesquisaListaPlanoSaude : public QDialog {
    Q_OBJECT
public:
    // The screen's positioning with the key of the row picked.
    using TPosiciona = std::function<void(qint32 chave)>;

    ~TPesquisaListaPlanoSaude() override;

    int Linhas() const;
    void btnTbExecutarClick();
    void btnTbLimparClick();
    void btnTbLocalizarClick();

protected:
    TPesquisaListaPlanoSaude(TPosiciona posiciona, QWidget *parent);
    // The list's fields are "id" and then `campos` (name, size); the grid
    // shows `colunas` ("field\twidth\ttitle").
    void Prepara(TuxDBGrid *grade, QPushButton *executar, QPushButton *limpar, QPushButton *localizar,
                 QWidget *inativo, const QList<QPair<QString, int>> &campos, const QStringList &colunas,
                 const QList<QLineEdit *> &caixas);
    virtual QString MontaFiltro() const = 0;
    void AtivaPosicionar(bool ativo);

    std::unique_ptr<TuxClientDataSet> dados_;

private:
    std::unique_ptr<TDataSource> fonte_;
    TuxDBGrid *grade_ = nullptr;
    QPushButton *localizar_ = nullptr;
    QWidget *inativo_ = nullptr;
    QList<QLineEdit *> caixas_;
    TPosiciona posiciona_;
};

class TfrmPesquisarPlanoSaude : public TPesquisaListaPlanoSaude {
    Q_OBJECT
public:
    // A copy of the screen's operators (Id, CNPJ without check digits,
    // RegistroAns, Nome).
    TfrmPesquisarPlanoSaude(TDataSet *operadoras, TPosiciona posiciona, QWidget *parent = nullptr);
    ~TfrmPesquisarPlanoSaude() override;
    static void Abre(TDataSet *operadoras, TPosiciona posiciona, QWidget *parent);
    Ui::TfrmPesquisarPlanoSaude *Interface() const { return ui.get(); }

protected:
    QString MontaFiltro() const override;

private:
    std::unique_ptr<Ui::TfrmPesquisarPlanoSaude> ui;
};

class TfrmPesquisarPlanoSaudeTitular : public TPesquisaListaPlanoSaude {
    Q_OBJECT
public:
    // A copy of the screen's holders of one operator (Id, CPF, Nome).
    TfrmPesquisarPlanoSaudeTitular(TDataSet *titulares, TPosiciona posiciona, QWidget *parent = nullptr);
    ~TfrmPesquisarPlanoSaudeTitular() override;
    // With operator key 0 nothing shows.
    static void Abre(TDataSet *titulares, qint32 operadora, TPosiciona posiciona, QWidget *parent);
    Ui::TfrmPesquisarPlanoSaudeTitular *Interface() const { return ui.get(); }

protected:
    QString MontaFiltro() const override;

private:
    std::unique_ptr<Ui::TfrmPesquisarPlanoSaudeTitular> ui;
};
