/*
 * Lets the user mark declarations in the catalogue grid and deletes them after one confirmation.
 * The base dialog handles the list and its filters, and calls back here to supply the query, drop
 * old marks and keep the OK button in step with the selection. Confirma turns the marks into row
 * numbers, and Exclui rebuilds each row's declaration for the catalogue to delete.
 */
#include "shell/FExcluiDeclaracao.h"

#include <QGuiApplication>
#include <QPointer>
#include "controlsuite/Uxdbgrid.h"

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/WaitCursor.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/geral.h"
#include "ui_FExcluiDeclaracao.h"

namespace {

// Null while no dialog is open; it serves both as the guard against a second one and as the access
// for FoExcluiDeclaracao().
QPointer<TFoExcluiDeclaracao> &Referencia()
{
    static QPointer<TFoExcluiDeclaracao> dialogo;
    return dialogo;
}

const QString kSelect = QStringLiteral("select ZORV_DK,IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, ARQUIVO, IN_STATUS from ZORVS");

} // namespace

TFoExcluiDeclaracao::TFoExcluiDeclaracao(QWidget *dono, TColecaoZorv *catalogo)
    : TDialogoCatalogo(dono), ui(std::make_unique<Ui::TFoExcluiDeclaracao>()), catalogo_(catalogo),
      erros_(std::make_unique<TErros>()), declaracao_(std::make_unique<TZorv>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoExcluiDeclaracao"));
    aparencia::AplicaDialogo(this);
    setMinimumSize(600, 338);
    declaracao_->SetErros(erros_.get());
    ui->btnOk->setIcon(TDmGeral::Instancia().Icone(ImgOk));
    ui->CancelBtn->setIcon(TDmGeral::Instancia().Icone(ImgCancelar));
    Prepara(ui->DBGrContribu, ui->edtCPFCNPJ, ui->edtNome, ui->edtAnoCalendario, ui->btnOk,
            {{QStringLiteral("SELECTED"), 2, QString()},
             {QStringLiteral("CPF_CNPJ"), 17, QStringLiteral("CPF/CNPJ")},
             {QStringLiteral("NM_NM_EMPR"), 31, QStringLiteral("Nome/Nome Empresarial")},
             {QStringLiteral("AN_RETENCA"), 5, QStringLiteral("Ano")}},
            true);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    HabilitaOk(false);
}

TFoExcluiDeclaracao::~TFoExcluiDeclaracao() = default;

QString TFoExcluiDeclaracao::LinhaSelect() const
{
    return kSelect;
}

// Marks made before a filter could point to rows the user no longer sees, so they are dropped and
// OK waits for a new selection.
void TFoExcluiDeclaracao::AntesDoFiltro()
{
    ui->DBGrContribu->UnselectAll();
    HabilitaOk(false);
}

void TFoExcluiDeclaracao::AoPintar()
{
    HabilitaOk(ui->DBGrContribu->SelectedCount() > 0);
}

// The marks are bookmarks, so the dataset has to visit each one to read its LINHA. The starting
// position is restored at the end, and marks that are no longer valid are skipped.
QList<int> TFoExcluiDeclaracao::LinhasMarcadas() const
{
    QList<int> linhas;
    TDataSet *dados = ui->DBGrContribu->DataLink()->DataSet();
    if (!dados)
        return linhas;
    const TBookmark aqui = dados->GetBookmark();
    for (TBookmark marca : ui->DBGrContribu->SelectedList()) {
        if (!dados->BookmarkValid(marca))
            continue;
        dados->GotoBookmark(marca);
        linhas << dados->FieldByName(QStringLiteral("LINHA"))->AsInteger();
    }
    if (dados->BookmarkValid(aqui))
        dados->GotoBookmark(aqui);
    return linhas;
}

void TFoExcluiDeclaracao::Marca(int linha)
{
    SetLinhaAtual(linha);
    // Selects only when needed, so marking the same row twice has the same effect as once.
    if (!ui->DBGrContribu->IsCurrentRecordSelected())
        ui->DBGrContribu->SelectRecord();
    HabilitaOk(ui->DBGrContribu->SelectedCount() > 0);
}

void TFoExcluiDeclaracao::showEvent(QShowEvent *evento)
{
    TDialogoCatalogo::showEvent(evento);
    HabilitaOk(ui->DBGrContribu->SelectedCount() > 0);
    ui->edtCPFCNPJ->setFocus();
}

bool TFoExcluiDeclaracao::AbreLista()
{
    // The query itself has no order; the catalogue's order is added on a new line.
    return TDialogoCatalogo::AbreLista(kSelect + QLatin1Char('\n') + SqlOrdemCatalogo);
}

// One declaration object serves all rows: its key, file, type and number are overwritten each time
// before the catalogue receives it.
void TFoExcluiDeclaracao::Exclui(int linha)
{
    const TModeloCatalogo &lista = *Modelo();
    declaracao_->SetChaveDeclaracao(lista.Campo(linha, QStringLiteral("ZORV_DK")).toString());
    declaracao_->SetArquivo(lista.Campo(linha, QStringLiteral("ARQUIVO")).toString());
    const QString numero = lista.Campo(linha, QStringLiteral("NR_PF_PJ")).toString().trimmed();
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    declarante.SetTipo(lista.Campo(linha, QStringLiteral("IN_PF_PJ")).toString() == QLatin1String("1") ? TipoNiCpf : TipoNiCnpj);
    // The list holds the number without its check digits; they are calculated and appended to form
    // the full one.
    declarante.SetNi(numero + TNiContribuinte::CalculaDV(numero));
    catalogo_->ExcluiDeclaracao(*declaracao_);
}

void TFoExcluiDeclaracao::Confirma()
{
    const QList<int> marcadas = LinhasMarcadas();
    if (marcadas.isEmpty())
        return;
    const QString pergunta = marcadas.size() == 1
        ? QStringLiteral("Deseja excluir a declaração selecionada?")
        : QStringLiteral("Deseja excluir as ") + QString::number(marcadas.size()) + QStringLiteral(" declarações?");
    // Any answer other than 6 closes the dialog as rejected, with nothing deleted.
    if (CaixaMensagem(pergunta, TErro::Confirmacao) != 6) {
        reject();
        return;
    }
    {
        WaitCursor espera;
        for (int linha : marcadas) {
            // One row's failure (its file in use, its stored number refused)
            // is shown and the others are still deleted.
            try {
                Exclui(linha);
            } catch (const TErro &e) {
                e.Exibe();
            }
            // With this flag set the remaining rows are not tried, unlike after a failure of a
            // single row.
            if (FalhaBancoComum)
                break;
        }
    }
    ui->DBGrContribu->UnselectAll();
    // Accepted also when some rows failed: it tells the caller that deletion was confirmed and
    // attempted, not that each row is gone.
    accept();
}

bool ExecutaExcluiDeclaracao(TColecaoZorv &catalogo, QWidget *dono)
{
    // A call made while the dialog is open returns false, the same as a cancel.
    if (Referencia())
        return false;
    TFoExcluiDeclaracao dialogo(dono, &catalogo);
    // The dialog lives on the stack, so the reference is valid only until exec() returns; should
    // opening the list throw, the QPointer clears itself as the dialog is destroyed.
    Referencia() = &dialogo;
    dialogo.AbreLista();
    const bool ok = dialogo.exec() == QDialog::Accepted;
    Referencia() = nullptr;
    return ok;
}

TFoExcluiDeclaracao *FoExcluiDeclaracao()
{
    return Referencia();
}
