#pragma once
// The summary screen: the totals of the open declaration, read-only, in edits
// bound to the whole-declaration summary; the date and the number of volumes
// of the last writing; and the revenue codes present in the declaration.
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
    // The screen is shown: the writing date, the layout by the court values
    // and the codes list, read again from the declaration's database.
    void FrameEnter();

private:
    void DtpDataGeraChange();
    void CarregaCodigos();

    std::unique_ptr<Ui::TFrResumo> ui;
};
