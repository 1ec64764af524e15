/*
 * Searches funds by CNPJ and company name and hands the source key of the chosen row to a
 * callback. A search reads both boxes, runs TColecaoAnexo::PesquisaFundo and copies each hit into
 * cdsFundos_, an in-memory table that the grid shows through fonte_. The row count and the current
 * key are read from that table, so its cursor is the selection. The constructor has to build the
 * table before it wires the grid, and it ends with a clear that already works on the table.
 */
#include "entry/FPesquisarFundo.h"

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecaoAnexo.h"
#include "entry/GradeLista.h"
#include "model/Erros.h"
#include "platform/dataset/Field.h"
#include "ui/Aparencia.h"
#include "ui_FPesquisarFundo.h"

namespace {

// The root and branch of a typed CNPJ: its separators dropped before the
// check digits are cut off, so that a formatted CNPJ is found as well.
QString RaizEFilial(QString cnpj)
{
    // "12.345.678/0001-95" becomes "12345678000195" and then "123456780001". Text of 12 digits or
    // fewer passes whole, so the initial part of a CNPJ can be typed too.
    cnpj = cnpj.trimmed();
    cnpj.remove(u'.');
    cnpj.remove(u'/');
    cnpj.remove(u'-');
    return cnpj.left(12);
}

} // namespace

TfrmPesquisarFundo::TfrmPesquisarFundo(TZorv *zorv, TPosiciona posiciona, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPesquisarFundo>()), zorv_(zorv), posiciona_(std::move(posiciona))
{
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    // The order of the items matters here and in the name criteria: the index is the option number
    // given to PesquisaFundo.
    ui->cbbCbCriteriosCPFCNPJ->addItems({QStringLiteral("Completo"), QStringLiteral("Parte inicial do CNPJ")});
    ui->cbbCbCriteriosNome->addItems({QStringLiteral("Exatamente igual ao nome empresarial"),
                                      QStringLiteral("Igual a parte inicial do nome empresarial"),
                                      QStringLiteral("Todas as palavras em qualquer parte do nome empresarial")});
    ui->cbbCbCriteriosCPFCNPJ->setCurrentIndex(0);
    ui->cbbCbCriteriosNome->setCurrentIndex(1);
    PreparaHistorico(ui->cbbCNPJ, QStringLiteral("PesquisasNI"));
    PreparaHistorico(ui->cbbNome, QStringLiteral("PesquisasNome"));
    ui->cbbNome->lineEdit()->setMaxLength(150);

    cdsFundos_ = std::make_unique<TuxClientDataSet>();
    cdsFundos_->AddFieldDef(QStringLiteral("LINHA"), ftInteger);
    cdsFundos_->AddFieldDef(QStringLiteral("FONTE_DK"), ftInteger);
    cdsFundos_->AddFieldDef(QStringLiteral("CNPJ"), ftString, 20);
    cdsFundos_->AddFieldDef(QStringLiteral("NOME"), ftString, 150);
    cdsFundos_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(cdsFundos_.get());
    TuxDBGrid *grade = ui->grdDbgZorvItem;
    PreparaGradeLista(grade, cdsFundos_.get(),
                      {QStringLiteral("CNPJ\t20\tCNPJ"), QStringLiteral("NOME\t103\tNome empresarial")});
    grade->SetDataSource(fonte_.get());
    LigaBotoesPesquisa(this, grade, ui->btnTbExecutar, ui->btnTbLimpar, ui->btnTbLocalizar,
                       [this] { btnTbExecutarClick(); }, [this] { btnTbLimparClick(); }, [this] { btnTbLocalizarClick(); });
    btnTbLimparClick();
}

TfrmPesquisarFundo::~TfrmPesquisarFundo()
{
    // The grid is a child widget, destroyed by the base class after fonte_ and cdsFundos_ are
    // gone, so it has to let go of them here.
    ui->grdDbgZorvItem->SetDataSource(nullptr);
}

int TfrmPesquisarFundo::Linhas() const
{
    return cdsFundos_->RecordCount();
}

qint32 TfrmPesquisarFundo::ChaveAtual() const
{
    return cdsFundos_->RecordCount() == 0 ? 0 : cdsFundos_->FieldByName(QStringLiteral("FONTE_DK"))->AsInteger();
}

void TfrmPesquisarFundo::btnTbExecutarClick()
{
    const QString cnpj = ui->cbbCNPJ->currentText();
    const QString nome = ui->cbbNome->currentText();
    // An empty box leaves its criterion out.
    const int opcaoCnpj = cnpj.trimmed().isEmpty() ? -1 : ui->cbbCbCriteriosCPFCNPJ->currentIndex();
    // A box with only spaces counts as empty and gives -1 as well.
    const int opcaoNome = nome.trimmed().isEmpty() ? -1 : ui->cbbCbCriteriosNome->currentIndex();
    GuardaHistoricos({ui->cbbCNPJ, ui->cbbNome});
    // The grid stays still while the rows are replaced, until EnableControls below.
    cdsFundos_->DisableControls();
    cdsFundos_->EmptyDataSet();
    int linha = 0;
    {
        TColecaoAnexo colecao(zorv_, 0);
        colecao.PesquisaFundo(
            opcaoCnpj, opcaoNome,
            [&](void *, int chave, const QString &numero, const QString &nomeFundo) {
                // The values follow the order of the AddFieldDef calls. linha numbers the rows
                // from 1 and ends as the number of hits.
                cdsFundos_->AppendRecord({++linha, chave, NiFormatado(numero, 2), nomeFundo.trimmed()});
            },
            nullptr, nome.trimmed().toUpper(), RaizEFilial(cnpj));
    }
    // Appending moves the cursor, so it goes back to the first hit.
    cdsFundos_->First();
    cdsFundos_->EnableControls();
    AtivaPosicionar(ui->btnTbLocalizar, ui->TbLocalizarInativo, linha > 0);
    if (linha == 0)
        TErro::ExibeMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
}

void TfrmPesquisarFundo::btnTbLimparClick()
{
    cdsFundos_->EmptyDataSet();
    ui->cbbCNPJ->setCurrentText(QString());
    ui->cbbNome->setCurrentText(QString());
    AtivaPosicionar(ui->btnTbLocalizar, ui->TbLocalizarInativo, false);
    ui->cbbCNPJ->setFocus();
}

void TfrmPesquisarFundo::btnTbLocalizarClick()
{
    // Calling an empty std::function would throw, hence the second test.
    if (cdsFundos_->RecordCount() > 0 && posiciona_)
        posiciona_(ChaveAtual());
}
