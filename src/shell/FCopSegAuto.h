#pragma once
// The automatic backup at exit: the whole database into "copsegauto.cmp" of
// the program's "CopSeg" folder, without questions, in a small window with
// the target folder and a progress bar. Like every backup it goes through a
// work file, so a failure or a cancel leaves the previous one as it was; a
// failure is told (the user leaves believing there is a backup otherwise).
#include <QDialog>
#include <memory>

namespace Ui { class TFormCopSegAuto; }

class TFormCopSegAuto : public QDialog {
    Q_OBJECT
public:
    explicit TFormCopSegAuto(QWidget *dono);
    ~TFormCopSegAuto() override;

    // Runs the backup (the window shows itself while it works).
    void Executa();
    void BotaoCancelarClick();

    static QString PastaDestino();
    static QString ArquivoDestino();
    int Resultado() const { return resultado_; }
    Ui::TFormCopSegAuto *Interface() const { return ui.get(); }

    // Runs the test's script at each progress report (tests press Cancelar there).
    std::function<void(int)> AoProgredir;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    std::unique_ptr<Ui::TFormCopSegAuto> ui;
    int resultado_ = 0;
};

// The main window's exit: creates the window, runs it and frees it.
void ExecutaCopiaAutomatica(QWidget *dono);
