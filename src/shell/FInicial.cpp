/*
 * Runs the start dialog and turns the answer into a loaded declaration. ExecutaInicial shows
 * TFoInicial over the catalogue, reads which radio button and row were chosen, and then loads that
 * row, starts the new-declaration dialog or runs the import. All three paths fill the same TZorv
 * passed in by the caller, and false means there is nothing to open. One static pointer marks the
 * dialog as open, so a second call answers false.
 */
#include "shell/FInicial.h"

#include <QPointer>
#include "controlsuite/Uxdbgrid.h"

#include "database/IBColecaoZorv.h"
#include "model/Zorv.h"
#include "ui/Aparencia.h"
#include "shell/FAbreDeclaracao.h"
#include "ui/FAguarde.h"
#include "validador/gui/FAssistImportacao2010.h"
#include "shell/FNovaDeclaracao.h"
#include "ui/geral.h"
#include "ui_FInicial.h"

namespace {

QPointer<TFoInicial> &Referencia()
{
    // A QPointer turns null by itself when the dialog is destroyed, so FoInicial() never hands out
    // a dead dialog.
    static QPointer<TFoInicial> dialogo;
    return dialogo;
}

// Kept without an order clause: LinhaSelect gives it to the base class as it stands, while
// AbreLista appends SqlOrdemCatalogo on a new line.
const QString kSelect = QStringLiteral(
    "select IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_RETIFIC, IN_ENCERRA, IN_STATUS from ZORVS");

} // namespace

TFoInicial::TFoInicial(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo)
    : TDialogoCatalogo(dono), ui(std::make_unique<Ui::TFoInicial>()), declaracao_(declaracao), catalogo_(catalogo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoInicial"));
    setWindowTitle(QStringLiteral("Zorv 2014"));
    aparencia::AplicaDialogo(this);
    setMinimumSize(520, 409);
    ui->btnOk->setIcon(TDmGeral::Instancia().Icone(ImgOk));
    ui->CancelBtn->setIcon(TDmGeral::Instancia().Icone(ImgCancelar));
    ui->RbNova->setIcon(TDmGeral::Instancia().Icone(ImgNova));
    ui->RbImporta->setIcon(TDmGeral::Instancia().Icone(ImgImportar));
    ui->RbAbrir->setIcon(TDmGeral::Instancia().Icone(ImgAbrir));
    Prepara(ui->DBGrContribu, ui->edtCPFCNPJ, ui->edtNome, ui->edtAnoCalendario, ui->btnOk,
            {{QStringLiteral("CPF_CNPJ"), 17, QStringLiteral("CPF/CNPJ")},
             {QStringLiteral("NM_NM_EMPR"), 28, QStringLiteral("Nome/Nome Empresarial")},
             {QStringLiteral("AN_RETENCA"), 5, QStringLiteral("Ano")}});
    // clicked comes from the user and not from setChecked, so showEvent has to set the enabled
    // state of the list itself.
    for (QRadioButton *opcao : {ui->RbNova, ui->RbImporta, ui->RbAbrir})
        connect(opcao, &QRadioButton::clicked, this, [this] { EscolheOpcao(); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The declaration is emptied as soon as the dialog is built, so cancelling leaves it empty
    // too.
    declaracao_->Limpa();
}

TFoInicial::~TFoInicial() = default;

QString TFoInicial::LinhaSelect() const
{
    return kSelect;
}

QString TFoInicial::Exercicio() const
{
    return declaracao_->Exercicio();
}

bool TFoInicial::AbreLista()
{
    return TDialogoCatalogo::AbreLista(kSelect + QLatin1Char('\n') + SqlOrdemCatalogo);
}

void TFoInicial::showEvent(QShowEvent *evento)
{
    TDialogoCatalogo::showEvent(evento);
    // With an empty catalogue "open" is disabled and "new" is preselected; otherwise "open" is
    // preselected with the first row current. Either way there is something to confirm, hence OK
    // enabled at the end.
    const bool vazia = Modelo()->rowCount() == 0;
    if (vazia) {
        ui->RbNova->setChecked(true);
        ui->RbNova->setFocus();
        ui->RbAbrir->setChecked(false);
        ui->RbAbrir->setEnabled(false);
        ui->DBGrContribu->setEnabled(false);
        for (QWidget *w : {static_cast<QWidget *>(ui->edtCPFCNPJ), static_cast<QWidget *>(ui->edtNome),
                           static_cast<QWidget *>(ui->edtAnoCalendario)})
            w->setEnabled(false);
    } else {
        ui->RbAbrir->setEnabled(true);
        ui->RbAbrir->setChecked(true);
        ui->RbAbrir->setFocus();
        ui->DBGrContribu->setEnabled(true);
        SetLinhaAtual(0);
    }
    HabilitaOk(true);
}

void TFoInicial::resizeEvent(QResizeEvent *evento)
{
    TDialogoCatalogo::resizeEvent(evento);
}

void TFoInicial::EscolheOpcao()
{
    const bool abrir = ui->RbAbrir->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ui->edtCPFCNPJ), static_cast<QWidget *>(ui->edtNome),
                       static_cast<QWidget *>(ui->edtAnoCalendario), static_cast<QWidget *>(ui->DBGrContribu)})
        w->setEnabled(abrir);
    // Opening depends on the filtered rows, so the filter is applied again; the other two choices
    // need no row and enable OK directly.
    if (abrir)
        AplicaFiltro();
    else
        HabilitaOk(true);
}

void TFoInicial::Confirma()
{
    // "Open" without a current row keeps the dialog up, so ExecutaInicial gets a row index of 0 or
    // more for that choice.
    if (ui->RbAbrir->isChecked() && LinhaAtual() < 0)
        return;
    accept();
}

bool AbreDeclaracaoImportada(TZorv &declaracao, TColecaoZorv &catalogo, QWidget *dono)
{
    QString ni, ano;
    quint8 tipo = 0;
    if (!ImportaDeclaracao(catalogo, dono, &ni, &ano, &tipo) || ni.isEmpty())
        return false;
    // The declaration just imported, as the catalogue now lists it.
    declaracao.Limpa();
    declaracao.SetChaveDeclaracao(QString());
    TContribuinte &declarante = *declaracao.GetContribuinte();
    const bool pf = tipo == 1;
    declarante.SetTipo(pf ? TipoNiCpf : TipoNiCnpj);
    // Drops the two check digits: the first 9 of a CPF's 11 digits are kept, or the first 12 of a
    // CNPJ's 14.
    declarante.SetNiSemDV(ni.left(pf ? 9 : 12));
    declaracao.SetAnoCalendario(ano);
    MostraAguarde();
    // On success the wait window is left up for the caller; it is closed here just when the
    // opening fails.
    if (!catalogo.AbrirDeclaracao(declaracao)) {
        FechaAguarde();
        return false;
    }
    return true;
}

bool ExecutaInicial(TZorv &declaracao, TColecaoZorv &catalogo, QWidget *dono)
{
    if (Referencia())
        return false;
    auto dialogo = std::make_unique<TFoInicial>(dono, &declaracao, &catalogo);
    Referencia() = dialogo.get();
    // A false answer alone still shows the dialog; it takes the database failure flag as well to
    // give up here.
    if (!dialogo->AbreLista() && FalhaBancoDeclaracao) {
        Referencia() = nullptr;
        return false;
    }
    const bool ok = dialogo->exec() == QDialog::Accepted;
    // The choices are read while the dialog still exists, because the branches below destroy it.
    const bool abrir = dialogo->Interface()->RbAbrir->isChecked();
    const bool nova = dialogo->Interface()->RbNova->isChecked();
    const bool importa = dialogo->Interface()->RbImporta->isChecked();
    const int linha = dialogo->LinhaAtual();
    if (!ok) {
        dialogo.reset();
        Referencia() = nullptr;
        FechaAguarde();
        return false;
    }
    bool resultado = false;
    try {
        // Opening needs the dialog's model, so the dialog is released after the load; the other
        // two choices release it before their own windows appear.
        if (abrir) {
            // A refused number answers false: nothing was loaded, the wait
            // window and hourglass are gone and the dialog is released.
            resultado = CarregaDeclaracaoDaLista(*dialogo->Modelo(), linha, declaracao, catalogo);
            dialogo.reset();
            Referencia() = nullptr;
        } else {
            dialogo.reset();
            Referencia() = nullptr;
            if (nova)
                resultado = ExecutaNovaDeclaracao(declaracao, catalogo, dono);
            else if (importa)
                resultado = AbreDeclaracaoImportada(declaracao, catalogo, dono);
        }
    } catch (const TErro &e) {
        // The chosen row's number or year refused: shown, nothing to open.
        dialogo.reset();
        // Resetting again is harmless if a branch had already done it. A TErro is shown and
        // becomes false, while anything else is passed on after the same cleanup.
        Referencia() = nullptr;
        FechaAguarde();
        e.Exibe();
        return false;
    } catch (...) {
        dialogo.reset();
        Referencia() = nullptr;
        FechaAguarde();
        throw;
    }
    return resultado;
}

TFoInicial *FoInicial()
{
    return Referencia();
}
