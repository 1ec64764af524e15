#pragma once
// The picker of the relation between the paying source and a beneficiary
// abroad: the nine codes with their texts. One picker per screen: it opens on
// the row where the user left it; a double click chooses as OK does.
#include <QDialog>
#include <QList>
#include <QPair>
#include <memory>

namespace Ui {
class TfrmRelFonteBeneficiario;
}

// The relations (code, text) the picker and the screen show.
const QList<QPair<QString, QString>> &RelacaoFonteBeneficiario();
// The text of a relation code; empty when the code is not one of them.
QString TextoRelacao(const QString &codigo);

class TfrmRelFonteBeneficiario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelFonteBeneficiario(QWidget *parent = nullptr);
    ~TfrmRelFonteBeneficiario() override;

    Ui::TfrmRelFonteBeneficiario *Interface() const { return ui.get(); }
    // The code of the current row.
    QString CodigoSelecionado() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::unique_ptr<Ui::TfrmRelFonteBeneficiario> ui;
};
