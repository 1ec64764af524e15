/*
 * Runs the search of accumulated-income items and hands the item picked to the caller. The
 * constructor wires the boxes, the in-memory table and the grid. A search reads the boxes through
 * Criterios, has MontaFiltroRra turn them into a condition with parameters, appends it to the
 * fixed select and copies the rows into the table the grid shows. The mode given at construction
 * changes the texts shown and the location code passed to the callback. Posicionar is offered
 * according to whether the last search found rows.
 */
#include "entry/FPesquisarRra.h"

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxhistorylist.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecao.h"
#include "entry/GradeLista.h"
#include "entry/LeituraConsulta.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "platform/dataset/Field.h"
#include "platform/fb/FbStatement.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui_FPesquisarRra.h"

namespace {

// Left joins keep an item in the list even when its beneficiary or lawyer has no record, with the
// name missing. The filter's condition is concatenated right after this text, so the final line
// break has to stay to keep the two apart.
const QString kConsulta = QStringLiteral(
    "select rra.RRA_ITEM_ID, rra.IN_PF_PJ, rra.NR_PF_PJ, ben.nm_nm_empr, rra.IN_PF_PJ_ADVOGADO,\n"
    "rra.NR_ADVOGADO, ben1.nm_nm_empr as NM_NM_EMPR1, rra.RRA_PROCESSO from rra_item rra\n"
    "left join beneficiarios ben on rra.nr_pf_pj = ben.nr_pf_pj\n"
    "left join beneficiarios ben1 on rra.NR_ADVOGADO = ben1.nr_pf_pj\n");
const QString kLinha = QStringLiteral("LINHA");

// The number stored without check digits, formatted with them by its kind.
QString Formatado(const QString &numero, int tipo)
{
    if (numero.trimmed().isEmpty())
        return QString();
    // Kind 2 is formatted as a CNPJ and any other value as a CPF, including the 0 that toInt gives
    // for a kind that is not a number.
    TContribuinte c(static_cast<quint8>(tipo == 2 ? TipoNiCnpj : TipoNiCpf));
    c.SetNiSemDV(numero.trimmed());
    return c.GetNiFormatado();
}

} // namespace

TfrmPesquisarRra::TfrmPesquisarRra(int modo, TPosiciona posiciona, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPesquisarRra>()), modo_(modo), posiciona_(std::move(posiciona))
{
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    setWindowTitle(modo == 1 ? QStringLiteral("Pesquisar beneficiário/processo/advogado/escritório de advocacias de "
                                              "rendimentos recebidos acumuladamente")
                             : QStringLiteral("Pesquisar beneficiário de rendimentos recebidos acumuladamente"));
    ui->Label1->setText(modo == 1 ? QStringLiteral("Processo") : QStringLiteral("Processo/Requerimento"));
    // The position of an entry is its meaning: Criterios passes the current index on unchanged, so
    // inserting or reordering entries here changes what is searched.
    ui->cbbCriterioCPF->addItems({QStringLiteral("Completo"), QStringLiteral("Parte inicial do CPF")});
    ui->cbbCriterioNome->addItems({QStringLiteral("Exatamente igual ao Nome"), QStringLiteral("Igual a parte inicial do Nome"),
                                   QStringLiteral("Todas as palavras em qualquer parte do Nome")});
    ui->cbbCriterioNIAdv->addItems({QStringLiteral("Completo"), QStringLiteral("Parte inicial do CPF"),
                                    QStringLiteral("Parte inicial do CNPJ"), QStringLiteral("Somente PF"),
                                    QStringLiteral("Somente PJ")});
    ui->cbbCriterioNomeAdv->addItems({QStringLiteral("Exatamente igual ao Nome/Nome empresarial"),
                                      QStringLiteral("Igual a parte inicial do Nome/Nome empresarial"),
                                      QStringLiteral("Todas as palavras em qualquer parte do Nome/Nome empresarial")});
    // What was searched before is offered again: ten entries per kind of box.
    const struct {
        TuxDBComboBox *caixa;
        const char *secao;
    } historicos[] = {{ui->cbbCPF, "PesquisasNI"},           {ui->cbbNIAdv, "PesquisasNI"},
                      {ui->cbbNome, "PesquisasNome"},        {ui->cbbNomeAdv, "PesquisasNome"},
                      {ui->cbbProcesso, "PesquisasProcesso"}};
    for (const auto &h : historicos) {
        TuxHistoryList *lista = h.caixa->HistoryList();
        lista->SetFileName(TArquivoIni::NomeArquivo());
        lista->SetSection(QString::fromLatin1(h.secao));
        lista->SetMaxSize(10);
        lista->SetMRUEnabled(true);
        lista->SetEnabled(true);
        h.caixa->FillDropDownList();
    }
    // Lengths count the mask: 999.999.999-99 has 14 characters and 99.999.999/9999-99 has 18. The
    // process takes 20, the size of its field in the table below.
    ui->cbbCPF->lineEdit()->setMaxLength(14);
    ui->cbbNIAdv->lineEdit()->setMaxLength(18);
    ui->cbbProcesso->lineEdit()->setMaxLength(20);

    // Pesquisa appends its values by position, so these definitions and the list given to
    // AppendRecord must keep the same order.
    cdsRRA_ = std::make_unique<TuxClientDataSet>();
    cdsRRA_->AddFieldDef(kLinha, ftInteger);
    cdsRRA_->AddFieldDef(QStringLiteral("RRA_ITEM_ID"), ftInteger);
    cdsRRA_->AddFieldDef(QStringLiteral("NR_PF_PJ"), ftString, 18);
    cdsRRA_->AddFieldDef(QStringLiteral("NM_NM_EMPR"), ftString, 150);
    cdsRRA_->AddFieldDef(QStringLiteral("RRA_PROCESSO"), ftString, 20);
    cdsRRA_->AddFieldDef(QStringLiteral("NR_ADVOGADO"), ftString, 18);
    cdsRRA_->AddFieldDef(QStringLiteral("NM_NM_EMPR1"), ftString, 150);
    cdsRRA_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(cdsRRA_.get());

    TuxDBGrid *grade = ui->gridResultado;
    // The process column takes its title from Label1, so the label must already have its text for
    // the mode.
    PreparaGradeLista(grade, cdsRRA_.get(),
                      {QStringLiteral("NR_PF_PJ\t13\tCPF"), QStringLiteral("NM_NM_EMPR\t35\tNome"),
                       QStringLiteral("RRA_PROCESSO\t22\t") + ui->Label1->text(),
                       QStringLiteral("NR_ADVOGADO\t16\tCPF/CNPJ"),
                       QStringLiteral("NM_NM_EMPR1\t35\tNome/Nome empresarial")});
    grade->SetDataSource(fonte_.get());
    LigaBotoesPesquisa(
        this, grade, ui->btnTbExecutar, ui->btnTbLimpar, ui->btnTbLocalizar, [this] { btnTbExecutarClick(); },
        [this] { btnTbLimparClick(); }, [this] { btnTbLocalizarClick(); });
    // Sets the starting criteria and turns Posicionar off. It comes last because it needs the
    // criteria boxes filled and the table created.
    btnTbLimparClick();
}

TfrmPesquisarRra::~TfrmPesquisarRra()
{
    // The grid is a child widget, destroyed by the base class after this class's members.
    // Detaching it first keeps it from pointing at a data source already freed.
    ui->gridResultado->SetDataSource(nullptr);
}

void TfrmPesquisarRra::Abre(int modo, TPosiciona posiciona, QWidget *parent)
{
    // The window lives on the stack and exec blocks until it is closed, so the callback runs,
    // perhaps several times, while this call is still in progress.
    TfrmPesquisarRra janela(modo, std::move(posiciona), parent);
    janela.exec();
}

TCriteriosPesquisaRra TfrmPesquisarRra::Criterios() const
{
    TCriteriosPesquisaRra c;
    c.modo = modo_;
    c.cpf = ui->cbbCPF->currentText();
    c.criterioCpf = ui->cbbCriterioCPF->currentIndex();
    c.nome = ui->cbbNome->currentText();
    c.criterioNome = ui->cbbCriterioNome->currentIndex();
    c.processo = ui->cbbProcesso->currentText();
    c.niAdvogado = ui->cbbNIAdv->currentText();
    c.criterioNiAdvogado = ui->cbbCriterioNIAdv->currentIndex();
    c.nomeAdvogado = ui->cbbNomeAdv->currentText();
    c.criterioNomeAdvogado = ui->cbbCriterioNomeAdv->currentIndex();
    return c;
}

int TfrmPesquisarRra::Linhas() const
{
    return cdsRRA_->RecordCount();
}

void TfrmPesquisarRra::AtivaPosicionar(bool ativo)
{
    ui->btnTbLocalizar->setEnabled(ativo);
    ui->btnTbLocalizar->setVisible(ativo);
    ui->TbLocalizarInativo->setVisible(!ativo);
}

void TfrmPesquisarRra::btnTbExecutarClick()
{
    AtivaPosicionar(true);
    Pesquisa();
}

// The filter is built before anything else is touched, so a number refused there leaves both the
// history and the rows already listed as they were.
void TfrmPesquisarRra::Pesquisa()
{
    // A whole number that is not valid raises its message before any search.
    const TFiltroRra filtro = MontaFiltroRra(Criterios());
    // Boxes of one section hold the same entries, so that whichever saves
    // last writes them all.
    const auto caixas = {ui->cbbCPF, ui->cbbNome, ui->cbbProcesso, ui->cbbNIAdv, ui->cbbNomeAdv};
    for (TuxDBComboBox *caixa : caixas) {
        const QString texto = caixa->currentText().trimmed();
        if (texto.isEmpty())
            continue;
        for (TuxDBComboBox *outra : caixas) {
            if (outra->HistoryList()->Section() != caixa->HistoryList()->Section())
                continue;
            // The typed text is read before the history changes and put back afterwards, so a box
            // sharing the section goes on showing its own text and not its neighbour's.
            const QString atual = outra->currentText();
            outra->AddHistoryItem(texto, true);
            outra->HistoryList()->Save();
            outra->setCurrentText(atual);
        }
    }
    cdsRRA_->DisableControls();
    cdsRRA_->EmptyDataSet();
    // Numbers the rows from 1 and, being captured by reference, still holds the count after the
    // read: 0 means that nothing matched.
    int linha = 0;
    LeLinhasConsulta(TColecao::BancoDeclaracao(), kConsulta + filtro.condicao, filtro.parametros,
                     [&](const fb::Statement &q) {
                         // The lawyer may be a person or a company, so the kind is read from the
                         // row. The beneficiary is formatted as a CPF in all cases, hence the
                         // fixed 1 below.
                         const int tipoAdvogado = q.field(QStringLiteral("IN_PF_PJ_ADVOGADO")).asString().toInt();
                         cdsRRA_->AppendRecord(
                             {++linha, q.field(QStringLiteral("RRA_ITEM_ID")).asInt(),
                              Formatado(q.field(QStringLiteral("NR_PF_PJ")).asString(), 1),
                              q.field(QStringLiteral("NM_NM_EMPR")).asString().trimmed(),
                              q.field(QStringLiteral("RRA_PROCESSO")).asString().trimmed(),
                              Formatado(q.field(QStringLiteral("NR_ADVOGADO")).asString(), tipoAdvogado),
                              q.field(QStringLiteral("NM_NM_EMPR1")).asString().trimmed()});
                     });
    cdsRRA_->First();
    cdsRRA_->EnableControls();
    if (linha == 0) {
        AtivaPosicionar(false);
        TErro::ExibeMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
    } else {
        AtivaPosicionar(true);
    }
}

void TfrmPesquisarRra::btnTbLimparClick()
{
    // Only the texts are blanked here; the histories stay. Names go back to matching by their
    // beginning and numbers to matching whole.
    for (QComboBox *caixa : {ui->cbbCPF, ui->cbbNome, ui->cbbProcesso, ui->cbbNIAdv, ui->cbbNomeAdv})
        caixa->setCurrentText(QString());
    ui->cbbCriterioNome->setCurrentIndex(TCriteriosPesquisaRra::Inicio);
    ui->cbbCriterioCPF->setCurrentIndex(TCriteriosPesquisaRra::Completo);
    ui->cbbCriterioNomeAdv->setCurrentIndex(TCriteriosPesquisaRra::Inicio);
    ui->cbbCriterioNIAdv->setCurrentIndex(TCriteriosPesquisaRra::Completo);
    cdsRRA_->EmptyDataSet();
    AtivaPosicionar(false);
    ui->cbbCPF->setFocus();
}

void TfrmPesquisarRra::btnTbLocalizarClick()
{
    // The rows are counted here as well because btnTbExecutarClick enables the button before the
    // search has run. A window made without a callback does nothing.
    if (cdsRRA_->RecordCount() == 0 || !posiciona_)
        return;
    posiciona_(cdsRRA_->FieldByName(QStringLiteral("RRA_ITEM_ID"))->AsInteger(), QStringLiteral("-1"),
               modo_ == 1 ? 58 : 57);
}
