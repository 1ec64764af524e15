/*
 * Lets the user pick a declaration from the catalogue and opens it into an object owned by the
 * caller. ExecutaAbreDeclaracao builds the dialog, fills the list and runs it; the base class
 * handles filters and search and calls Confirma for the choice. Confirma hands the row to
 * CarregaDeclaracaoDaLista, which copies type, number and year into the declaration and asks the
 * catalogue to open it.
 */
#include "shell/FAbreDeclaracao.h"

#include <QPointer>

#include "database/IBColecaoZorv.h"
#include "model/Zorv.h"
#include "ui/Aparencia.h"
#include "ui/FAguarde.h"
#include "ui/geral.h"
#include "ui_FAbreDeclaracao.h"

namespace {

// Holds the running dialog, if there is one. QPointer empties itself when the dialog is destroyed,
// so an exception out of exec does not block the next call.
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
        // The old key goes first, so that it is not left standing beside the number and year of
        // another declaration.
        declaracao.SetChaveDeclaracao(QString());
        TContribuinte &declarante = *declaracao.GetContribuinte();
        // A 1 in IN_PF_PJ means a CPF; any other value is taken as a CNPJ.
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
    Prepara(ui->DBGrDeclaracao, ui->edtCPFCNPJ, ui->edtNome, ui->edtAnoCalendario, ui->btnOk,
            {{QStringLiteral("CPF_CNPJ"), 17, QStringLiteral("CPF/CNPJ")},
             {QStringLiteral("NM_NM_EMPR"), 36, QStringLiteral("Nome/Nome Empresarial")},
             {QStringLiteral("AN_RETENCA"), 5, QStringLiteral("Ano")}});
    connect(ui->bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The caller's declaration is cleared as soon as the dialog is built, not at OK, so its former
    // content cannot be counted on after a cancel.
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
    return TDialogoCatalogo::AbreLista(kSelect + QLatin1Char('\n') + SqlOrdemCatalogo);
}

void TFoAbreDeclaracao::Confirma()
{
    // When the load answers false the dialog stays open for another choice.
    if (CarregaDeclaracaoDaLista(*Modelo(), LinhaAtual(), *declaracao_, *catalogo_))
        accept();
}

bool ExecutaAbreDeclaracao(TZorv &declaracao, TColecaoZorv &catalogo, const QString &titulo, QWidget *dono)
{
    if (Referencia())
        return false;
    TFoAbreDeclaracao dialogo(dono, &declaracao, &catalogo, titulo);
    Referencia() = &dialogo;
    // The list is filled before exec, so the dialog has its rows when it first appears.
    dialogo.AbreLista();
    const bool ok = dialogo.exec() == QDialog::Accepted;
    Referencia() = nullptr;
    return ok;
}

TFoAbreDeclaracao *FoAbreDeclaracao()
{
    return Referencia();
}
