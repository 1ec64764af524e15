#pragma once
// The summary screen: the totals of the open declaration, read-only, in edits
// bound to the whole-declaration summary; the date and the number of volumes
// of the last writing; the revenue codes present in the declaration; and,
// when the declaration has funds or clubs or judicial processes, one summary
// row per paying source ("Discriminado"), whose amounts can be dragged onto
// the program's amount fields.
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <memory>

class TZorv;
namespace Ui { class TFrResumo; }

class TFrResumo : public QWidget {
    Q_OBJECT
public:
    explicit TFrResumo(QWidget *parent = nullptr);
    ~TFrResumo() override;

    Ui::TFrResumo *Interface() const { return ui.get(); }

    TZorv *Zorv = nullptr;
    bool Fundos = false;
    bool Processos = false;

    void Abrir();
    void Fechar();
    // The screen is shown: the writing date, the layout by the court values,
    // the per-source rows and the codes list, read again from the
    // declaration's database.
    void FrameEnter();

    // The columns of the per-source grid, by field name, in order.
    static const QStringList &CamposDiscriminado();
    static int ColunaDiscriminado(const QString &campo) { return CamposDiscriminado().indexOf(campo); }
    // The statement that reads the per-source rows for the flags in force.
    QString ConsultaDiscriminado() const;
    // The amount a drag from a cell of the per-source grid carries ("1234,56");
    // empty where nothing is dragged (the count, the texts).
    QString TextoArrasto(int linha, int coluna) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void DtpDataGeraChange();
    void CarregaCodigos();
    void CarregaDiscriminado(bool judiciais);

    std::unique_ptr<Ui::TFrResumo> ui;
    QPoint inicioArraste_;
    bool podeArrastar_ = false;
};
