/*
 * Lets the user choose one folder from a tree of the file system. Executar creates the dialog,
 * gives it the starting folder and runs it modally; showing it selects that folder, and later
 * changes of the current item go through stvClick, which sets both the label and the result. The
 * tree sees the file model through a name filter, so its indexes must be mapped to the file model
 * before a path can be read.
 */
#include "ui/Qmt_FolderDialogBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include "ui/Aparencia.h"
#include "ui_Qmt_FolderDialogBox.h"

namespace {

class TFiltroPastas : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Only the displayed name in column 0 is tested, so an ordinary folder with one of these names
    // is hidden too, at whatever depth.
    bool filterAcceptsRow(int linha, const QModelIndex &pai) const override
    {
        const QModelIndex indice = sourceModel()->index(linha, 0, pai);
        return !TQmtFolderDialogBox::NomeOculto(sourceModel()->data(indice).toString());
    }
};

const char *kFolha =
    "QFrame#Shape1 { background: #DFE8ED; border: 1px solid #B9D0DE; }"
    "QFrame#Panel1, QFrame#Panel2, QFrame#Panel3 { background: #F2F2F2; }"
    "QLabel { color: #525252; font-family: Arial, 'Liberation Sans'; background: transparent; }"
    "QTreeView { color: #525252; border: none; }";

} // namespace

TQmtFolderDialogBox::TQmtFolderDialogBox(QWidget *dono)
    : QDialog(dono), ui(std::make_unique<Ui::TQmtFolderDialogBox>())
{
    ui->setupUi(this);
    setStyleSheet(aparencia::FolhaDialogo() + QString::fromLatin1(kFolha));
    modelo_ = new QFileSystemModel(this);
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo_->setRootPath(QString());
    filtro_ = new TFiltroPastas(this);
    filtro_->setSourceModel(modelo_);
    // Without recursive filtering, a hidden name takes its whole subtree with it.
    filtro_->setRecursiveFilteringEnabled(false);
    ui->stv->setModel(filtro_);
    for (int c = 1; c < modelo_->columnCount(); ++c)
        ui->stv->hideColumn(c);
    // This must follow setModel, which creates the selection model; setting another model later
    // would replace it and lose the connection.
    connect(ui->stv->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { stvClick(); });
}

TQmtFolderDialogBox::~TQmtFolderDialogBox() = default;

bool TQmtFolderDialogBox::NomeOculto(const QString &nome)
{
    static const QStringList ocultos = {
        QStringLiteral("RECYCLE BIN"),      QStringLiteral("CONTROL PANEL"),      QStringLiteral("NETWORK NEIGHBORHOOD"),
        QStringLiteral("MY NETWORK PLACES"), QStringLiteral("LIXEIRA"),           QStringLiteral("PAINEL DE CONTROLE"),
        QStringLiteral("AMBIENTE DE REDE"),  QStringLiteral("MEUS LOCAIS DE REDE")};
    return ocultos.contains(nome.toUpper());
}

QString TQmtFolderDialogBox::CaminhoArvore() const
{
    const QModelIndex atual = ui->stv->currentIndex();
    return atual.isValid() ? modelo_->filePath(filtro_->mapToSource(atual)) : QString();
}

bool TQmtFolderDialogBox::SelecionaPasta(const QString &pasta)
{
    const QFileInfo info(pasta);
    if (pasta.isEmpty() || !info.isDir())
        return false;
    const QModelIndex indice = filtro_->mapFromSource(modelo_->index(info.absoluteFilePath()));
    // A folder the filter hides has no index here, so the tree keeps its place.
    if (!indice.isValid())
        return false;
    ui->stv->setCurrentIndex(indice);
    ui->stv->scrollTo(indice);
    ui->stv->expand(indice);
    return true;
}

void TQmtFolderDialogBox::stvClick()
{
    const QString pasta = CaminhoArvore();
    ui->lbFolder->setText(!pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : QString());
    PastaEscolhida = ui->lbFolder->text();
}

void TQmtFolderDialogBox::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    SelecionaPasta(PastaInicial);
    // The selection may fail or leave the current item as it was, and then no currentChanged
    // arrives; this call still brings label and result in line with the tree.
    stvClick();
}

bool TQmtFolderDialogBox::Executar(const QString &inicio, QString &pasta)
{
    TQmtFolderDialogBox dialogo(QApplication::activeWindow());
    dialogo.PastaInicial = inicio;
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    pasta = dialogo.PastaEscolhida;
    return true;
}
