#include "shell/FAbreDeclaracao.h"

#include <QPointer>
#include <QHeaderView>
#include <QTableView>

#include "database/IBColecaoZorv.h"
#include "model/Zorv.h"
#include "shell/Aparencia.h"
#include "shell/FAguarde.h"
#include "shell/geral.h"
#include "ui_FAbreDeclaracao.h"

namespace {

QPointer<TFoAbreDeclaracao> &Referencia()
{
    static QPointer<TFoAbreDeclaracao> dialogo;
    return dialogo;
}

const QString kSelect = QStringLiteral(
    "select ZORV_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_STATUS from ZORVS");

} // namespace

bool CarregaDeclaracaoDaLista(const TModeloCatalogo &lista, int linha, TZorv &declaracao, TColecaoZorv &catalogo)
{
    if (linha < 0 || linha >= lista.rowCount())
        return false;
    MostraAguarde();
    try {
        declaracao.SetChaveDeclaracao(QString());
        TContribuinte &declarante = *declaracao.GetContribuinte();
        declarante.SetTipo(lista.Campo(linha, QStringLiteral("IN_PF_PJ")).toString() == QLatin1String("1") ? TipoNiCpf
                                                                                                            : TipoNiCnpj);
        declarante.SetNiSemDV(lista.Campo(linha, QStringLiteral("NR_PF_PJ")).toString().trimmed());
        declaracao.SetAnoCalendario(lista.Campo(linha, QStringLiteral("AN_RETENCA")).toString());
        if (!catalogo.AbrirDeclaracao(declaracao)) {
            FechaAguarde();
            return false;
        }
    } catch (...) {
        // A refused number or year: nothing is opened, the wait window goes.
        FechaAguarde();
        throw;
    }
    return true;
}

TFoAbreDeclaracao::TFoAbreDeclaracao(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo, const QString &titulo)
    : TDialogoCatalogo(dono), ui(std::make_unique<Ui::TFoAbreDeclaracao>()), declaracao_(declaracao), catalogo_(catalogo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoAbreDeclaracao"));
    setWindowTitle(titulo);
    aparencia::AplicaDialogo(this);
    setMinimumSize(600, 312);
    ui->btnOk->setIcon(TDmGeral::Instancia().Icone(ImgOk));
    ui->bbCancel->setIcon(TDmGeral::Instancia().Icone(ImgCancelar));
    Modelo()->SetColunas({{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 17},
                          {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 45},
                          {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 8, Qt::AlignCenter},
                          {QStringLiteral("IN_STATUS"), QStringLiteral("IN_STATUS"), 10}});
    Prepara(ui->DBGrDeclaracao, ui->edtCPFCNPJ, ui->edtNome, ui->edtAnoCalendario, ui->btnOk);
    ui->DBGrDeclaracao->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(ui->bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    declaracao_->Limpa();
    declaracao_->SetChaveDeclaracao(QString());
}

TFoAbreDeclaracao::~TFoAbreDeclaracao() = default;

QString TFoAbreDeclaracao::LinhaSelect() const
{
    return kSelect;
}

QString TFoAbreDeclaracao::Exercicio() const
{
    return declaracao_->Exercicio();
}

bool TFoAbreDeclaracao::AbreLista()
{
    const bool ok = Modelo()->Abre(kSelect + QLatin1Char('\n') + SqlOrdemCatalogo);
    SetLinhaAtual(0);
    return ok;
}

void TFoAbreDeclaracao::Confirma()
{
    if (CarregaDeclaracaoDaLista(*Modelo(), LinhaAtual(), *declaracao_, *catalogo_))
        accept();
}

bool ExecutaAbreDeclaracao(TZorv &declaracao, TColecaoZorv &catalogo, const QString &titulo, QWidget *dono)
{
    if (Referencia())
        return false;
    TFoAbreDeclaracao dialogo(dono, &declaracao, &catalogo, titulo);
    Referencia() = &dialogo;
    dialogo.AbreLista();
    const bool ok = dialogo.exec() == QDialog::Accepted;
    Referencia() = nullptr;
    return ok;
}

TFoAbreDeclaracao *FoAbreDeclaracao()
{
    return Referencia();
}
