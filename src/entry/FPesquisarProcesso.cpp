/*
 * Searches judicial processes by number, court and lawyer and passes the source key of the chosen
 * row to a callback. The boxes become option numbers and texts for
 * TColecaoAnexo::PesquisaProcesso, whose callback turns each hit into a row of cdsProcessos_, the
 * in-memory table behind the grid. The cursor of that table is the selection that ChaveAtual
 * reads. Court kinds run from 1 in the data and from 0 in the combo box, and the code converts
 * between them when it searches.
 */
#include "entry/FPesquisarProcesso.h"

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecaoAnexo.h"
#include "entry/GradeLista.h"
#include "model/Erros.h"
#include "platform/dataset/Field.h"
#include "ui/Aparencia.h"
#include "ui_FPesquisarProcesso.h"

TfrmPesquisarProcesso::TfrmPesquisarProcesso(TZorv *zorv, TPosiciona posiciona, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPesquisarProcesso>()), zorv_(zorv), posiciona_(std::move(posiciona))
{
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    // The indexes of the criteria boxes go to PesquisaProcesso as option numbers, so items can't
    // be reordered or inserted without changing the search as well.
    ui->cbbOpcaoFiltroNProcesso->addItems(
        {QStringLiteral("Completo"), QStringLiteral("Parte inicial do Número do Processo")});
    // The same order as in NomeJustica: index 0 is kind 1, index 1 is kind 2 and index 2 is kind
    // 3.
    ui->cmbTipoProcesso->addItems(
        {QStringLiteral("Federal"), QStringLiteral("Trabalho"), QStringLiteral("Estadual/Distrito Federal")});
    ui->cbbOpcaoFiltroCPFCNPJAdv->addItems({QStringLiteral("Completo"), QStringLiteral("Parte inicial do CPF"),
                                            QStringLiteral("Parte inicial do CNPJ"), QStringLiteral("Somente PF"),
                                            QStringLiteral("Somente PJ")});
    ui->cbbOpcaoFiltroNomeAdv->addItems({QStringLiteral("Exatamente igual ao Nome/Nome empresarial"),
                                         QStringLiteral("Igual a parte inicial do Nome/Nome empresarial"),
                                         QStringLiteral("Todas as palavras em qualquer parte do Nome/Nome empresarial")});
    ui->cbbOpcaoFiltroNProcesso->setCurrentIndex(0);
    ui->cbbOpcaoFiltroCPFCNPJAdv->setCurrentIndex(0);
    // Names start on the search by initial part, while both numbers start on "Completo".
    ui->cbbOpcaoFiltroNomeAdv->setCurrentIndex(1);
    PreparaHistorico(ui->cbbNrProcesso, QStringLiteral("PesquisasNI"));
    PreparaHistorico(ui->cbbCPFCNPJAdv, QStringLiteral("PesquisasNI"));
    PreparaHistorico(ui->cbbNomeAdv, QStringLiteral("PesquisasNome"));
    ui->cbbNrProcesso->lineEdit()->setMaxLength(20);
    ui->cbbCPFCNPJAdv->lineEdit()->setMaxLength(20);
    ui->cbbNomeAdv->lineEdit()->setMaxLength(150);

    cdsProcessos_ = std::make_unique<TuxClientDataSet>();
    // This order is the one AppendRecord uses in the search. LINHA, FonteDK and TipoProcesso get
    // no grid column; FonteDK is there for positioning.
    cdsProcessos_->AddFieldDef(QStringLiteral("LINHA"), ftInteger);
    cdsProcessos_->AddFieldDef(QStringLiteral("FonteDK"), ftInteger);
    cdsProcessos_->AddFieldDef(QStringLiteral("TipoProcesso"), ftInteger);
    cdsProcessos_->AddFieldDef(QStringLiteral("NProcesso"), ftString, 20);
    // Holds the text from NomeJustica. "Estadual/Distrito Federal" has exactly 25 characters, so a
    // longer court name needs a larger field.
    cdsProcessos_->AddFieldDef(QStringLiteral("Justica"), ftString, 25);
    cdsProcessos_->AddFieldDef(QStringLiteral("CPFCNPJAdvogado"), ftString, 20);
    cdsProcessos_->AddFieldDef(QStringLiteral("NomeAdvogado"), ftString, 150);
    cdsProcessos_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(cdsProcessos_.get());
    TuxDBGrid *grade = ui->grdDbgZorvItem;
    PreparaGradeLista(grade, cdsProcessos_.get(),
                      {QStringLiteral("NProcesso\t21\tN. processo"), QStringLiteral("Justica\t25\tJustiça"),
                       QStringLiteral("CPFCNPJAdvogado\t21\tCPF/CNPJ"), QStringLiteral("NomeAdvogado\t65\tNome")});
    grade->SetDataSource(fonte_.get());
    LigaBotoesPesquisa(this, grade, ui->btnTbExecutar, ui->btnTbLimpar, ui->btnTbLocalizar,
                       [this] { btnTbExecutarClick(); }, [this] { btnTbLimparClick(); }, [this] { btnTbLocalizarClick(); });
    // Needed for the court box as well: filling an empty combo box selects its first item, and the
    // clear puts it back to no selection.
    btnTbLimparClick();
}

TfrmPesquisarProcesso::~TfrmPesquisarProcesso()
{
    // Child widgets are destroyed after the members of this class, so without this the grid would
    // still point to a deleted source.
    ui->grdDbgZorvItem->SetDataSource(nullptr);
}

QString TfrmPesquisarProcesso::NomeJustica(int tipoProcesso)
{
    switch (tipoProcesso) {
    case 1:
        return QStringLiteral("Federal");
    case 2:
        return QStringLiteral("Trabalho");
    // Takes kind 3 and also any value outside the list.
    default:
        return QStringLiteral("Estadual/Distrito Federal");
    }
}

int TfrmPesquisarProcesso::Linhas() const
{
    return cdsProcessos_->RecordCount();
}

qint32 TfrmPesquisarProcesso::ChaveAtual() const
{
    // 0 stands for "no row", since there is no current record to read from an empty table.
    return cdsProcessos_->RecordCount() == 0 ? 0
                                             : cdsProcessos_->FieldByName(QStringLiteral("FonteDK"))->AsInteger();
}

void TfrmPesquisarProcesso::btnTbExecutarClick()
{
    const QString numero = ui->cbbNrProcesso->currentText().trimmed();
    const QString niAdvogado = ui->cbbCPFCNPJAdv->currentText().trimmed();
    const QString nomeAdvogado = ui->cbbNomeAdv->currentText().trimmed();
    // An empty box leaves its criterion out.
    const int opcaoNumero = numero.isEmpty() ? -1 : ui->cbbOpcaoFiltroNProcesso->currentIndex();
    // The -1 replaces the index whenever the text is blank, whatever criterion is selected beside
    // it.
    const int opcaoNi = niAdvogado.isEmpty() ? -1 : ui->cbbOpcaoFiltroCPFCNPJAdv->currentIndex();
    const int opcaoNome = nomeAdvogado.isEmpty() ? -1 : ui->cbbOpcaoFiltroNomeAdv->currentIndex();
    GuardaHistoricos({ui->cbbNrProcesso, ui->cbbCPFCNPJAdv, ui->cbbNomeAdv});
    // Redrawing is held back until the table is filled and the cursor is back on the first row.
    cdsProcessos_->DisableControls();
    cdsProcessos_->EmptyDataSet();
    int linha = 0;
    {
        // The inner block ends the life of the collection before the results are shown.
        TColecaoAnexo colecao(zorv_, 1);
        colecao.PesquisaProcesso(
            opcaoNumero, opcaoNi,
            [&](void *, int chave, const QString &processo, const QString &nome, const QString &ni,
                const QString &tipoNi, int tipoProcesso) {
                // The lawyer's number is formatted by its own kind, "2" as a company and "1" as a
                // person. With another or a blank kind the number is shown as it came.
                const QString niAdv = tipoNi.trimmed() == u"2"   ? NiFormatado(ni, 2)
                                      : tipoNi.trimmed() == u"1" ? NiFormatado(ni, 1)
                                                                 : ni;
                // linha is raised before it is stored, so rows count from 1 and its last value is
                // the number of hits tested below.
                cdsProcessos_->AppendRecord({++linha, chave, tipoProcesso, processo.trimmed(),
                                             NomeJustica(tipoProcesso), niAdv, nome.trimmed()});
            },
            nullptr, nomeAdvogado.toUpper(), niAdvogado, ui->cmbTipoProcesso->currentIndex() + 1, numero,
            opcaoNome);
    }
    cdsProcessos_->First();
    cdsProcessos_->EnableControls();
    // Positioning is offered only if there is a row to position on.
    AtivaPosicionar(ui->btnTbLocalizar, ui->TbLocalizarInativo, linha > 0);
    if (linha == 0)
        TErro::ExibeMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
}

void TfrmPesquisarProcesso::btnTbLimparClick()
{
    // The results go together with the criteria, so the position button is switched off below.
    cdsProcessos_->EmptyDataSet();
    ui->cbbNrProcesso->setCurrentText(QString());
    ui->cbbCPFCNPJAdv->setCurrentText(QString());
    ui->cbbNomeAdv->setCurrentText(QString());
    // No court selected. The search adds 1 to the index, so it then passes 0 as the court kind,
    // against 1 to 3 for a selected one.
    ui->cmbTipoProcesso->setCurrentIndex(-1);
    AtivaPosicionar(ui->btnTbLocalizar, ui->TbLocalizarInativo, false);
    ui->cbbNrProcesso->setFocus();
}

void TfrmPesquisarProcesso::btnTbLocalizarClick()
{
    // Does nothing without rows or without a callback; an empty std::function would throw when
    // called.
    if (cdsProcessos_->RecordCount() > 0 && posiciona_)
        posiciona_(ChaveAtual());
}
