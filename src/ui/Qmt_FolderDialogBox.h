#pragma once
// The program's own folder dialog: a folder tree of the file system and the
// chosen folder above it. Created and freed by Executar.
#include <QDialog>
#include <QString>
#include <memory>

class QFileSystemModel;
class QSortFilterProxyModel;
namespace Ui { class TQmtFolderDialogBox; }

class TQmtFolderDialogBox : public QDialog {
    Q_OBJECT
public:
    explicit TQmtFolderDialogBox(QWidget *dono = nullptr);
    ~TQmtFolderDialogBox() override;

    // Shows the dialog from `inicio`; on Selecionar `pasta` gets the chosen
    // folder (empty when the tree stands on nothing that is a folder) and the
    // answer is true. Cancelled: false, `pasta` untouched.
    static bool Executar(const QString &inicio, QString &pasta);

    QString PastaInicial;
    QString PastaEscolhida;

    // The folder the tree stands on ("" when none).
    QString CaminhoArvore() const;
    bool SelecionaPasta(const QString &pasta);
    void stvClick();
    // Names the tree never shows (the system's virtual places).
    static bool NomeOculto(const QString &nome);

    Ui::TQmtFolderDialogBox *Interface() const { return ui.get(); }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    std::unique_ptr<Ui::TQmtFolderDialogBox> ui;
    QFileSystemModel *modelo_ = nullptr;
    QSortFilterProxyModel *filtro_ = nullptr;
};
