#pragma once
// The check and repair of one declaration's database file: the engine's
// mending and full validation, then a backup of the file (".GBK") and a
// restore of it (".FBK"), which replaces the file only once it exists and
// attaches. Progress lines go to the memo; Parar stops the check in use, the
// backup or the restore (between their output lines, or while the engine's
// service is silent) and leaves the declaration's file as it was (the
// partial copies are removed).
#include <QDialog>
#include <memory>

#include "shell/ModeloCatalogo.h"

class TColecaoZorv;
namespace Ui { class TFoRepararBanco; }

class TFoRepararBanco : public QDialog {
    Q_OBJECT
public:
    explicit TFoRepararBanco(QWidget *dono);
    ~TFoRepararBanco() override;

    // Opens the catalogue list; false when it cannot be read.
    bool AbreLista();

    void OKBtnClick();
    void SpeedButton1Click();
    void BitBtn2Click() { reject(); }
    // The run for the selected row; false when it did not complete.
    bool Iniciar();

    bool Concluido() const { return concluido_; }
    Ui::TFoRepararBanco *Interface() const { return ui.get(); }
    // Runs the test's script each time the run asks whether to stop (after
    // each output line, about once a second while the service is silent);
    // tests press Parar there.
    std::function<void()> AoLerLinha;

    // Esc and the close box: the stop question during a run, else close.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void Adiciona(const QString &linha);
    // Tells the user that damaged records were lost, naming what the tables
    // in `tabelas` hold.
    void InformaPerdas(const QStringList &tabelas);
    bool Continua();

    std::unique_ptr<Ui::TFoRepararBanco> ui;
    TModeloCatalogo catalogo_;
    bool parar_ = false;
    bool concluido_ = false;
    bool rodando_ = false;
};

// The main window's command: the dialog over the catalogue; false (and
// nothing shown) when the list cannot be opened.
bool ExecutaRepararBanco(TColecaoZorv &colecao, QWidget *dono);
