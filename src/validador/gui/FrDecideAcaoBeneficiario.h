#pragma once
// The duplicate beneficiary-item page of the import: the declaration already
// holds an item of the beneficiary under the revenue code, and the user
// chooses to keep it, replace it by the imported one or by the sum of the
// two, for this item or for every later one. Four tabs compare the stored,
// the imported and the summed item column by column (the month totals of each
// column, the three annual exempt amounts); the fields are bound to the
// items' money objects.
#include <QWidget>
#include <memory>

class TZorvItem;
class TZorvEdit;
namespace Ui { class TFrDecideAcaoBeneficiario; }

class TFrDecideAcaoBeneficiario : public QWidget {
    Q_OBJECT
public:
    explicit TFrDecideAcaoBeneficiario(QWidget *parent = nullptr);
    ~TFrDecideAcaoBeneficiario() override;

    // Binds the three rows and writes the beneficiary text; no choice checked.
    // The items must outlive the binding (Desassocia or the next Prepara).
    void Prepara(TZorvItem &atual, TZorvItem &importado, TZorvItem &consolidado);
    void Desassocia();
    // 1 keep, 2 replace, 3 sum; 0 while none is checked.
    quint8 Decisao() const;
    bool AplicaATodos() const;
    QString Texto() const;

    // The text of the page: "O beneficiário CPF ... já consta na base para o
    // código de receita ...".
    static QString TextoBeneficiario(const TZorvItem &atual);

    Ui::TFrDecideAcaoBeneficiario *Interface() const { return ui.get(); }

signals:
    // A choice was made (the wizard enables Avançar).
    void escolhido();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Associa(int linha, TZorvItem *item);
    std::unique_ptr<Ui::TFrDecideAcaoBeneficiario> ui;
};
