/*
 * Searches remittances in the declaration database by kind of beneficiary, country, tax numbers
 * and name. Criterios gathers the boxes, MontaFiltroRemessa turns them into a condition with its
 * parameters, and the rows read are copied into cdsremessa_, the table the grid shows. Positioning
 * passes the key of the current row to the callback as text and then closes the dialog. The
 * countries are not loaded here: the caller adds them one by one with AdicionaPais after
 * construction.
 */
#include "entry/FPesquisarRemessa.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecao.h"
#include "entry/GradeLista.h"
#include "entry/LeituraConsulta.h"
#include "model/Erros.h"
#include "platform/dataset/Field.h"
#include "platform/fb/FbStatement.h"
#include "ui/Aparencia.h"
#include "ui/Digitacao.h"
#include "ui/Excecoes.h"
#include "ui_FPesquisarRemessa.h"

namespace {

// Ends in "and", so the condition appended to it can never be empty. The join drops a remittance
// whose country code is not in tb_pais.
const QString kConsulta = QStringLiteral(
    "select trem_id, trem_in_tipo_beneficiario, trem_ni, trem_nif, trem_nome, tpai_nome, trem_cd_pais\n"
    "from tb_remessa,  tb_pais\n"
    "where tb_remessa.trem_cd_pais = tb_pais.tpai_cd\n"
    "and  ");

} // namespace

TfrmPesquisarRemessa::TfrmPesquisarRemessa(TPosiciona posiciona, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPesquisarRemessa>()), posiciona_(std::move(posiciona))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPesquisarRemessa"));
    // The filters sit on the framed panel colour.
    ui->pnlFiltros->setProperty("area", true);
    aparencia::AplicaDialogo(this);
    // The index is used as the kind in Criterios: the blank item is 0 for no choice, 1 is a person
    // and 2 a company.
    ui->cbbInTipoBeneficiario->addItems({QStringLiteral(" "), QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica")});
    // Lets the open list be wider than its box, for long country names.
    ui->cbbCdPais->view()->setMinimumWidth(206);
    // "Pessoa Jurídica", "Estados Unidos": found by typing their names.
    digitacao::EspacoNaBusca(ui->cbbInTipoBeneficiario);
    digitacao::EspacoNaBusca(ui->cbbCdPais);

    cdsremessa_ = std::make_unique<TuxClientDataSet>();
    cdsremessa_->AddFieldDef(QStringLiteral("LINHA"), ftInteger);
    // The key has no column in the grid and is read back when positioning.
    cdsremessa_->AddFieldDef(QStringLiteral("TREM_ID"), ftInteger);
    cdsremessa_->AddFieldDef(QStringLiteral("TipoBeneficiario"), ftString, 18);
    cdsremessa_->AddFieldDef(QStringLiteral("TPAI_NOME"), ftString, 100);
    cdsremessa_->AddFieldDef(QStringLiteral("TREM_NIF"), ftString, 30);
    cdsremessa_->AddFieldDef(QStringLiteral("TREM_NI"), ftString, 18);
    cdsremessa_->AddFieldDef(QStringLiteral("TREM_NOME"), ftString, 150);
    cdsremessa_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(cdsremessa_.get());
    TuxDBGrid *grade = ui->grd1;
    PreparaGradeLista(grade, cdsremessa_.get(),
                      {QStringLiteral("TipoBeneficiario\t18\tBeneficiário"), QStringLiteral("TPAI_NOME\t30\tPaís"),
                       QStringLiteral("TREM_NIF\t20\tNº Ident. Fiscal"), QStringLiteral("TREM_NI\t18\tCPF/CNPJ"),
                       QStringLiteral("TREM_NOME\t150\tNome/Nome empresarial")});
    // Below and right of the rows the list shows its own colour; its lines
    // are the rows' light shade, with the title colour for the shadow.
    grade->SetPadColumnStyle(pcsPadHeader);
    grade->LineColors()->DataColor = aparencia::LinhaPar;
    grade->LineColors()->FixedColor = aparencia::LinhaPar;
    grade->LineColors()->HighlightColor = aparencia::LinhaPar;
    grade->LineColors()->ShadowColor = aparencia::TituloGrade;
    grade->SetDataSource(fonte_.get());
    LigaBotoesPesquisa(
        this, grade, ui->btnTbExecutar, ui->btnTbLimpar, ui->btnTbLocalizar, [this] { btnTbExecutarClick(); },
        [this] { btnTbLimparClick(); }, [this] { btnTbLocalizarClick(); });
    // The table has no rows yet, so this clear also switches positioning off.
    btnTbLimparClick();
}

TfrmPesquisarRemessa::~TfrmPesquisarRemessa()
{
    // The grid outlives the members fonte_ and cdsremessa_, as child widgets go with the base
    // class.
    ui->grd1->SetDataSource(nullptr);
}

void TfrmPesquisarRemessa::AdicionaPais(const QString &nome, const QString &codigo)
{
    // The code travels as item data and comes back through currentData in Criterios; the user sees
    // only the name.
    ui->cbbCdPais->addItem(nome, codigo);
    // The first item added to an empty combo box becomes the current one, which would filter by
    // that country unasked. The reset runs after each addition, so it also drops a country already
    // chosen.
    ui->cbbCdPais->setCurrentIndex(-1);
}

TCriteriosPesquisaRemessa TfrmPesquisarRemessa::Criterios() const
{
    TCriteriosPesquisaRemessa c;
    // An index of -1, with nothing selected, counts as 0 like the blank item.
    c.tipo = qMax(ui->cbbInTipoBeneficiario->currentIndex(), 0);
    // Without a selected country the criterion is an empty text.
    c.pais = ui->cbbCdPais->currentIndex() >= 0 ? ui->cbbCdPais->currentData().toString() : QString();
    c.nif = ui->edtNIF->text();
    c.ni = ui->edtNI->text();
    c.nome = ui->edtNome->text();
    return c;
}

int TfrmPesquisarRemessa::Linhas() const
{
    return cdsremessa_->RecordCount();
}

void TfrmPesquisarRemessa::SelecionaLinha(int linha)
{
    // Rows count from 0 for the caller and from 1 in the table: row 0 is record 1.
    cdsremessa_->SetRecNo(linha + 1);
}

void TfrmPesquisarRemessa::AtivaPosicionar(bool ativo)
{
    ui->btnTbLocalizar->setEnabled(ativo);
    ui->btnTbLocalizar->setVisible(ativo);
    ui->TbLocalizarInativo->setVisible(!ativo);
}

void TfrmPesquisarRemessa::btnTbExecutarClick()
{
    // The criteria are read before the old results are emptied.
    const TFiltroRemessa filtro = MontaFiltroRemessa(Criterios());
    cdsremessa_->DisableControls();
    cdsremessa_->EmptyDataSet();
    int linha = 0;
    // The leading space before "order by" keeps it apart from the condition. Sorting by key gives
    // the same order at each search.
    LeLinhasConsulta(TColecao::BancoDeclaracao(), kConsulta + filtro.condicao + QStringLiteral(" order by trem_id"),
                     filtro.parametros, [&](const fb::Statement &q) {
                         // Only "1" is shown as a person; every other value appears as a company.
                         const bool pessoa = q.field(QStringLiteral("TREM_IN_TIPO_BENEFICIARIO")).asString() == QLatin1String("1");
                         cdsremessa_->AppendRecord(
                             {++linha, q.field(QStringLiteral("TREM_ID")).asInt(),
                              pessoa ? QStringLiteral("Pessoa Física") : QStringLiteral("Pessoa Jurídica"),
                              q.field(QStringLiteral("TPAI_NOME")).asString().trimmed(),
                              q.field(QStringLiteral("TREM_NIF")).asString().trimmed(),
                              q.field(QStringLiteral("TREM_NI")).asString().trimmed(),
                              q.field(QStringLiteral("TREM_NOME")).asString().trimmed()});
                     });
    // Back to the first row, so that positioning without a pick takes the first result and not the
    // last one read.
    cdsremessa_->First();
    cdsremessa_->EnableControls();
    AtivaPosicionar(linha > 0);
    if (linha == 0)
        TErro::ExibeMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
}

void TfrmPesquisarRemessa::btnTbLimparClick()
{
    // The result list stays.
    ui->cbbInTipoBeneficiario->setCurrentIndex(0);
    ui->cbbCdPais->setCurrentIndex(-1);
    ui->edtNIF->clear();
    ui->edtNI->clear();
    ui->edtNome->clear();
    // With rows still listed the button stays on, and a result can be positioned even after the
    // boxes were cleared.
    if (cdsremessa_->RecordCount() == 0)
        AtivaPosicionar(false);
    ui->cbbInTipoBeneficiario->setFocus();
}

void TfrmPesquisarRemessa::btnTbLocalizarClick()
{
    if (cdsremessa_->RecordCount() == 0 || !posiciona_)
        return;
    const QString chave = QString::number(cdsremessa_->FieldByName(QStringLiteral("TREM_ID"))->AsInteger());
    // The screen is positioned while the dialog is still open, and closing comes last; if the
    // callback throws, the dialog stays open with its results.
    posiciona_(chave);
    close();
}
