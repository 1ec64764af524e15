#pragma once
// The program's own file dialogs, drawn in the house colours over a folder
// tree and a details list of the file system: TQmtSaveDialogBox chooses the
// full path of a file to write, TQmtOpenDialogBox an existing file. They are
// twins: one form, one set of fields, differing only in their show, click
// and OK rules. A caller sets the public fields, calls Executar and reads the
// result from the same fields. Paths use "/"; the program's "CopSeg" folder
// is the fallback where a starting folder is missing.
#include <QDialog>
#include <QString>
#include <memory>

class QFileSystemModel;
class QModelIndex;
namespace Ui { class TQmtFileDialogBox; }

class TQmtFileDialogBase : public QDialog {
    Q_OBJECT
public:
    ~TQmtFileDialogBase() override;

    // In: the starting file (full path or bare name); out on OK: the chosen path.
    QString NomeArquivo;
    // Folder shown first; empty: none.
    QString DiretorioInicial;
    // Extra type items separated by "|"; empty keeps the form's list.
    QString Filtro;
    // Type item selected at the start; on OK the one selected at the end.
    int IndiceFiltro = 0;

    bool Executar();

    // The folder the tree stands on ("" when none).
    QString CaminhoArvore() const;
    // Selects the folder in the tree (the list follows); false and a message
    // when it is not a folder of the file system.
    bool SelecionaPasta(const QString &pasta);
    // The extension named by a type item ("(*.txt)" and "(*txt)" give ".txt";
    // "(*.*)" gives "").
    static QString ExtensaoDoTipo(const QString &item);
    // The list's file or folder under the selection ("" when none).
    QString ItemSelecionado() const;
    // Whether the list shows the item (the type rule).
    bool MostraItem(const QString &caminho) const;

    Ui::TQmtFileDialogBox *Interface() const { return ui.get(); }
    QFileSystemModel *ModeloLista() const { return lista_; }

    // The handlers (public for the tests).
    void ComboBox2Change();
    virtual void ShellListView1Click() = 0;
    virtual void ShellTreeView1Click() {}
    void ShellListView1DblClick();
    virtual void SpeedButton2Click() = 0;
    void SpeedButton3Click() { done(QDialog::Rejected); }

protected:
    explicit TQmtFileDialogBase(QWidget *dono, bool salvar);
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // Rebuilds the type list from Filtro (nothing when it is empty).
    void RefazTipos();
    void SelecionaTipo(int indice);
    void MostraErroSemArquivo();
    QString Junta(const QString &pasta, const QString &nome) const;
    QString PastaPadrao() const;

    std::unique_ptr<Ui::TQmtFileDialogBox> ui;

private:
    void PastaMudou(const QModelIndex &atual);

    QFileSystemModel *arvore_ = nullptr;
    QFileSystemModel *lista_ = nullptr;
};

class TQmtSaveDialogBox : public TQmtFileDialogBase {
    Q_OBJECT
public:
    explicit TQmtSaveDialogBox(QWidget *dono = nullptr);
    void ShellListView1Click() override;
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent *evento) override;
};

class TQmtOpenDialogBox : public TQmtFileDialogBase {
    Q_OBJECT
public:
    explicit TQmtOpenDialogBox(QWidget *dono = nullptr);
    void ShellListView1Click() override;
    void ShellTreeView1Click() override;
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent *evento) override;
};
