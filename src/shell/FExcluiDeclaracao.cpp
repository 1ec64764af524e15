#include "shell/FExcluiDeclaracao.h"

#include <QGuiApplication>
#include <QPointer>
#include <QHeaderView>
#include <QTableView>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/WaitCursor.h"
#include "shell/Aparencia.h"
#include "shell/Excecoes.h"
#include "shell/geral.h"
#include "ui_FExcluiDeclaracao.h"

namespace {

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
    Modelo()->SetColunas({{QStringLiteral("SELECTED"), QString(), 2, Qt::AlignCenter},
                          {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 20},
                          {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 46},
                          {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 8, Qt::AlignCenter},
                          {QStringLiteral("IN_STATUS"), QStringLiteral("IN_STATUS"), 10}});
    Prepara(ui->DBGrContribu, ui->edtCPFCNPJ, ui->edtNome, ui->edtAnoCalendario, ui->btnOk);
    ui->DBGrContribu->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // A click anywhere on a row ticks or unticks it.
    connect(ui->DBGrContribu, &QTableView::clicked, this, [this](const QModelIndex &indice) {
        if (indice.column() != 0)
            Modelo()->Marca(indice.row(), !Modelo()->Marcadas().contains(indice.row()));
    });
    connect(Modelo(), &TModeloCatalogo::marcasMudaram, this, [this] { HabilitaOk(!Modelo()->Marcadas().isEmpty()); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    HabilitaOk(false);
}

TFoExcluiDeclaracao::~TFoExcluiDeclaracao() = default;

QString TFoExcluiDeclaracao::LinhaSelect() const
{
    return kSelect;
}

void TFoExcluiDeclaracao::AntesDoFiltro()
{
    Modelo()->LimpaMarcas();
}

void TFoExcluiDeclaracao::showEvent(QShowEvent *evento)
{
    TDialogoCatalogo::showEvent(evento);
    HabilitaOk(!Modelo()->Marcadas().isEmpty());
    ui->edtCPFCNPJ->setFocus();
}

bool TFoExcluiDeclaracao::AbreLista()
{
    const bool ok = Modelo()->Abre(kSelect + QLatin1Char('\n') + SqlOrdemCatalogo);
    SetLinhaAtual(0);
    return ok;
}

void TFoExcluiDeclaracao::Exclui(int linha)
{
    const TModeloCatalogo &lista = *Modelo();
    declaracao_->SetChaveDeclaracao(lista.Campo(linha, QStringLiteral("ZORV_DK")).toString());
    declaracao_->SetArquivo(lista.Campo(linha, QStringLiteral("ARQUIVO")).toString());
    const QString numero = lista.Campo(linha, QStringLiteral("NR_PF_PJ")).toString().trimmed();
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    declarante.SetTipo(lista.Campo(linha, QStringLiteral("IN_PF_PJ")).toString() == QLatin1String("1") ? TipoNiCpf : TipoNiCnpj);
    declarante.SetNi(numero + TNiContribuinte::CalculaDV(numero));
    catalogo_->ExcluiDeclaracao(*declaracao_);
}

void TFoExcluiDeclaracao::Confirma()
{
    const QList<int> marcadas = Modelo()->Marcadas();
    if (marcadas.isEmpty())
        return;
    const QString pergunta = marcadas.size() == 1
        ? QStringLiteral("Deseja excluir a declaração selecionada?")
        : QStringLiteral("Deseja excluir as ") + QString::number(marcadas.size()) + QStringLiteral(" declarações?");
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
            if (FalhaBancoComum)
                break;
        }
    }
    Modelo()->LimpaMarcas();
    accept();
}

bool ExecutaExcluiDeclaracao(TColecaoZorv &catalogo, QWidget *dono)
{
    if (Referencia())
        return false;
    TFoExcluiDeclaracao dialogo(dono, &catalogo);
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
