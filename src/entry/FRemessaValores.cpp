// The payments grid of the payments-abroad screen: the payments of the
// beneficiary shown, typed in place (a date picker, three code lists and two
// amount edits laid over the current cell), each row checked and written as
// soon as it is left, with the totals in the grid's footer.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdbedit.h"
#include "controlsuite/uxdblookcombo.h"
#include "database/IBColecao.h"
#include "database/qmtCdRetencaoRemessaDAO.h"
#include "database/qmtFormaTributacaoDAO.h"
#include "database/qmtRemessaControlador.h"
#include "database/qmtTipoRendimentoDAO.h"
#include "database/qmtValorRemessaDAO.h"
#include "entry/FRemessa.h"
#include "entry/LeituraConsulta.h"
#include "entry/RoteadorFoco.h"
#include "model/Erros.h"
#include "model/NaturezaDeclarante.h"
#include "model/Zorv.h"
#include "platform/dataset/DataSource.h"
#include "platform/fb/FbStatement.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/MessageService.h"
#include "ui/Aparencia.h"
#include "ui/FormMessageZorv.h"
#include "ui_FRemessa.h"
#include "platform/ui/gui/FocusGuard.h"

namespace {

const QString kData = QStringLiteral("TVRE_DATA");
const QString kCodigo = QStringLiteral("TVRE_CD_RETENCAO");
const QString kTipo = QStringLiteral("TVRE_CD_TIPO_RENDIMENTO");
const QString kForma = QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO");
const QString kPago = QStringLiteral("TVRE_VL_RENDIMENTO_PAGO");
const QString kIrrf = QStringLiteral("TVRE_VL_IRRF");
const QString kIdRemessa = QStringLiteral("TREM_ID");
const QString kId = QStringLiteral("TVRE_ID");
const QString kFormatoValor = QStringLiteral("#,###,###,##0.00");
constexpr unsigned kIconeErro = 16;
constexpr unsigned kPergunta = 36;
constexpr int kSim = 6;
// Columns of the grid, counted from 0 without the indicator.
enum Coluna { ColData, ColCodigo, ColTipo, ColForma, ColPago, ColIrrf };
// The columns of the code lists, whose descriptions wrap.
constexpr Coluna kDescricoes[] = {ColCodigo, ColTipo, ColForma};
// The forms of taxation from this code on take no tax withheld.
constexpr int kFormaSemImposto = 40;

// The height of `texto` wrapped within `largura` pixels of the grid, in bold
// as the current row shows it.
int AlturaEmbrulhada(const QWidget *grade, const QString &texto, int largura)
{
    QFont negrito = grade->font();
    negrito.setBold(true);
    return QFontMetrics(negrito)
        .boundingRect(QRect(0, 0, largura, 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, texto)
        .height();
}

bool Digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// A code list of the grid: it stores the code and, in the rows it does not
// edit, the grid shows the code with its description.
class TComboCodigoRemessa : public TuxDBLookupCombo {
public:
    using TuxDBLookupCombo::TuxDBLookupCombo;
    bool GetMappedDisplayText(const QString &value, QString &display) const override
    {
        TDataSet *tabela = LookupTable();
        if (!tabela || !tabela->Active() || value.trimmed().isEmpty())
            return false;
        const QVariant achado = tabela->Lookup(LookupField(), value.trimmed(), QStringLiteral("codigodescricao"));
        if (!achado.isValid())
            return false;
        display = achado.toString();
        return true;
    }
};

// ---- building -------------------------------------------------------------

void TfrmRemessa::CriaGradeValores()
{
    const auto lista = [](std::unique_ptr<TuxClientDataSet> &cds, const QString &codigo, TFieldType tipo, int tamanho) {
        cds = std::make_unique<TuxClientDataSet>();
        cds->AddFieldDef(codigo, tipo, tamanho);
        cds->AddFieldDef(QStringLiteral("Descricao"), ftString, 150);
        cds->AddFieldDef(QStringLiteral("codigodescricao"), ftString, 160);
    };
    lista(cdsCdRetencao_, QStringLiteral("CdRetencao"), ftString, 4);
    cdsCdRetencao_->AddFieldDef(QStringLiteral("TipoBeneficiario"), ftString, 1);
    cdsCdRetencao_->CreateDataSet();
    // Codes are texts of digits: the grid shows them from the left like any code.
    lista(cdsTipoRendimento_, QStringLiteral("CdTipoRendimento"), ftString, 3);
    cdsTipoRendimento_->CreateDataSet();
    lista(cdsFormaTributacao_, QStringLiteral("CdFormaTributacao"), ftString, 3);
    cdsFormaTributacao_->AddFieldDef(QStringLiteral("InZero"), ftBoolean);
    cdsFormaTributacao_->AddFieldDef(QStringLiteral("InNaoZero"), ftBoolean);
    cdsFormaTributacao_->CreateDataSet();

    IBTable1_ = std::make_unique<TuxClientDataSet>();
    IBTable1_->SetName(QStringLiteral("IBTable1"));
    IBTable1_->SetOwner(this);
    IBTable1_->AddFieldDef(kData, ftDate);
    IBTable1_->AddFieldDef(kCodigo, ftString, 4);
    IBTable1_->AddFieldDef(kTipo, ftString, 3);
    IBTable1_->AddFieldDef(kForma, ftString, 3);
    IBTable1_->AddFieldDef(kPago, ftCurrency);
    IBTable1_->AddFieldDef(kIrrf, ftCurrency);
    IBTable1_->AddFieldDef(kIdRemessa, ftInteger);
    IBTable1_->AddFieldDef(kId, ftInteger);
    IBTable1_->CreateDataSet();
    for (const QString &campo : {kPago, kIrrf})
        IBTable1_->FieldByName(campo)->SetDisplayFormat(kFormatoValor);
    IBTable1_->SetControlType({kData + QStringLiteral(";CustomEdit;frmRemessa.uxDBDateTimePicker1"),
                               kCodigo + QStringLiteral(";CustomEdit;frmRemessa.uxDBLookupCombo1"),
                               kTipo + QStringLiteral(";CustomEdit;frmRemessa.uxDBLookupCombo2"),
                               kForma + QStringLiteral(";CustomEdit;frmRemessa.uxDBLookupCombo3"),
                               kPago + QStringLiteral(";CustomEdit;frmRemessa.edttvre_vl_rendimento_pago"),
                               kIrrf + QStringLiteral(";CustomEdit;frmRemessa.edttvre_vl_irrf")});
    dsValores_ = std::make_unique<TDataSource>(IBTable1_.get());

    IBTable1_->OnNewRecord = [this](TDataSet &ds) {
        recusaRecente_.clear();
        // A row the grid's own move adds (Tab from the last cell) goes with
        // the refused one's going back.
        if (!trocandoColuna_)
            negativoRecusado_ = -1;
        digitoIniciado_ = -1;
        NovoValor(ds);
    };
    IBTable1_->BeforePost = [this](TDataSet &ds) { AntesGravarValor(ds); };
    IBTable1_->AfterPost = [this](TDataSet &) {
        recusaRecente_.clear();
        if (!trocandoColuna_)
            negativoRecusado_ = -1;
        AtualizaTotais();
        AtualizaBotoes();
    };
    IBTable1_->AfterCancel = [this](TDataSet &) {
        recusaRecente_.clear();
        // The refused row's edit, its editor showing the stored amount again,
        // is dropped by the grid's own move to the next row (Tab from the
        // last cell): the row still goes back once that move is over.
        if (!trocandoColuna_)
            negativoRecusado_ = -1;
        // What the form's editor said was of the row dropped.
        FormaTributacaoInvalida = false;
        AtualizaTotais();
        AtualizaBotoes();
    };
    IBTable1_->FieldByName(kData)->OnValidate = [this](TField &f) { ValidaData(f); };
    IBTable1_->FieldByName(kCodigo)->OnValidate = [this](TField &f) {
        if (f.IsNull() || cdsCdRetencao_->Locate(QStringLiteral("cdretencao"), f.AsString().trimmed(), loCaseInsensitive))
            return;
        // Typed in the code's cell (its list shows it): the list's own
        // refusal, whichever of the grid's move or the focus's hands the
        // code to the row first.
        if (uxDBLookupCombo1 && !carregando_ && uxDBLookupCombo1->text().trimmed() == f.AsString().trimmed())
            RecusaCodigoDigitado();
        RecusaValor(TErro::TextoMensagem(214), QStringLiteral("Código de receita"));
    };
    IBTable1_->FieldByName(kForma)->OnValidate = [this](TField &f) {
        if (f.IsNull() || cdsFormaTributacao_->Locate(QStringLiteral("cdFormaTributacao"), QString::number(f.AsInteger()), loCaseInsensitive))
            return;
        RecusaValor(QStringLiteral("Código de forma de tributação inválido"), QStringLiteral("Forma de tributação"));
    };
    IBTable1_->FieldByName(kPago)->OnValidate = [this](TField &f) {
        if (!f.IsNull() && f.AsScaled() < 0)
            RecusaNegativo(QStringLiteral("O valor do rendimento pago deve ser maior que zero"),
                           QStringLiteral("Rendimento pago"), ColPago);
    };
    IBTable1_->FieldByName(kIrrf)->OnValidate = [this](TField &f) {
        if (!f.IsNull() && f.AsScaled() < 0)
            RecusaNegativo(QStringLiteral("O valor do imposto retido deve ser maior ou igual a zero"),
                           QStringLiteral("Imposto retido"), ColIrrf);
    };

    // The editors the grid lays over its cells; it takes them in as its own.
    uxDBDateTimePicker1 = new TuxDBDateTimePicker(ui->pnlValores);
    uxDBDateTimePicker1->setObjectName(QStringLiteral("uxDBDateTimePicker1"));
    uxDBDateTimePicker1->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    uxDBDateTimePicker1->SetEpoch(1950);
    uxDBDateTimePicker1->OnKeyPress = [this](QObject *, QChar &tecla) { TeclaData(tecla); };
    const struct {
        TuxDBLookupCombo **combo;
        const char *nome;
        TuxClientDataSet *tabela;
        QString campo;
        int largura;
    } combos[] = {{&uxDBLookupCombo1, "uxDBLookupCombo1", cdsCdRetencao_.get(), QStringLiteral("CdRetencao"), 4},
                  {&uxDBLookupCombo2, "uxDBLookupCombo2", cdsTipoRendimento_.get(), QStringLiteral("CdTipoRendimento"), 3},
                  {&uxDBLookupCombo3, "uxDBLookupCombo3", cdsFormaTributacao_.get(), QStringLiteral("CdFormaTributacao"), 3}};
    for (const auto &c : combos) {
        auto *combo = new TComboCodigoRemessa(ui->pnlValores);
        combo->setObjectName(QString::fromLatin1(c.nome));
        combo->SetLookupTable(c.tabela);
        combo->SetLookupField(c.campo);
        combo->SetSelected({c.campo + QStringLiteral("\t%1\tCódigo").arg(c.largura),
                            QStringLiteral("Descricao\t60\tDescrição")});
        combo->SetOptions(combo->Options() | loBit(loTitles) | loBit(loColLines) | loBit(loRowLines));
        combo->hide();
        // What was typed is kept before the list resolves it on leaving.
        combo->installEventFilter(this);
        // Only digits, Backspace and Enter (Esc still closes the list).
        combo->OnKeyPress = [this](QObject *, QChar &tecla) {
            recusaRecente_.clear();
            if (!Digito(tecla) && tecla != QChar(8) && tecla != QChar(13) && tecla != QChar(27))
                tecla = QChar();
        };
        *c.combo = combo;
    }
    uxDBLookupCombo1->SetAutoDropDown(true);
    uxDBLookupCombo1->OnExit = [this](QObject *) { SaiCodigoRetencao(); };
    uxDBLookupCombo2->OnExit = [this](QObject *) { SaiTipoRendimento(); };
    uxDBLookupCombo3->OnExit = [this](QObject *) { SaiFormaTributacao(); };
    edttvre_vl_rendimento_pago = new TuxDBEdit(ui->pnlValores);
    edttvre_vl_rendimento_pago->setObjectName(QStringLiteral("edttvre_vl_rendimento_pago"));
    edttvre_vl_irrf = new TuxDBEdit(ui->pnlValores);
    edttvre_vl_irrf->setObjectName(QStringLiteral("edttvre_vl_irrf"));
    for (TuxDBEdit *e : {edttvre_vl_rendimento_pago, edttvre_vl_irrf}) {
        e->setMaxLength(14);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->hide();
        e->OnKeyPress = [this, e](QObject *, QChar &tecla) {
            recusaRecente_.clear();
            negativoRecusado_ = -1;
            TeclaValor(e, tecla);
        };
        e->installEventFilter(this);
        // The amount is cut to what is stored before the edit writes it,
        // also where the edit is asked while it keeps the focus (a command
        // of the window) or before it loses it (a click elsewhere): its
        // focus-out does it only for the grid's own moves.
        FocusGuard::ExitCheck proprio = FocusGuard::instance().checkOf(e);
        FocusGuard::instance().watch(e, [this, e, proprio](QWidget *destino) {
            if (EditandoValor())
                Protege([&] { SaiValor(e); });
            return !proprio || proprio(destino);
        });
    }
    // Entering the tax withheld drops the thousands separators.
    edttvre_vl_irrf->OnEnter = [this](QObject *) { RemovePontos(edttvre_vl_irrf); };
    uxDBDateTimePicker1->hide();

    TuxDBGrid *g = ui->grdValores;
    g->SetUseTFields(false);
    // A code's description longer than its column (a payment's code of
    // revenue runs to ninety letters) wraps, and the rows grow to show it
    // whole: on one line it ended in "…", which the clerk could only read in
    // the cell's tip or the code's list.
    // Titles on two lines: a column never cuts its title, and on one line
    // they alone were wider than the grid below the largest screen.
    g->SetTitleLines(2);
    g->SetSelected({kData + QStringLiteral("\t12\tData"), kCodigo + QStringLiteral("\t26\tCódigo de~receita"),
                    kTipo + QStringLiteral("\t28\tTipo de~rendimento"),
                    kForma + QStringLiteral("\t25\tForma de~tributação"),
                    kPago + QStringLiteral("\t14\tValor pago~em R$"), kIrrf + QStringLiteral("\t14\tIRRF")});
    g->SetOptions(dgBit(dgEditing) | dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColLines) | dgBit(dgRowLines)
                  | dgBit(dgTabs) | dgBit(dgAlwaysShowSelection) | dgBit(dgConfirmDelete) | dgBit(dgWordWrap)
                  | dgBit(dgShowFooter) | dgBit(dgTrailingEllipsis) | dgBit(dgShowCellHint));
    g->SetKeyOptions(dgKeyBit(dgEnterToTab) | dgKeyBit(dgAllowInsert));
    g->SetRowsFitText(true);
    // Room for a row of the longest description wrapped in its narrowest
    // column (nine lines, at the least window) besides the titles, the
    // totals and the bar: the designed height held a row of one line, and a
    // grown row was cut at its foot. Set once (only the window's size may
    // raise it, see AjustaAlturaGrade): a grid that changed its height while
    // a row is typed would lay its columns out again under the clerk's keys.
    g->setMinimumHeight(g->minimumHeight() + 9 * QFontMetrics(g->font()).lineSpacing());
    alturaGradeProjeto_ = g->minimumHeight();
    g->SetColor(aparencia::Area);
    // Below and right of the rows the grid shows its own colour.
    g->SetPadColumnStyle(pcsPadHeader);
    g->SetTitleColor(aparencia::TituloGrade);
    g->SetTitleTextColor(Qt::white);
    g->SetTitleAlignment(Qt::AlignCenter);
    QFont titulo = g->font();
    titulo.setBold(true);
    g->SetTitleFont(titulo);
    g->LineColors()->DataColor = aparencia::Moldura;
    g->LineColors()->FixedColor = aparencia::Moldura;
    g->SetFooterColor(QColor(151, 159, 162));
    g->SetFooterCellColor(QColor(151, 159, 162));
    g->OnCalcCellColors = [this](TField *, TGridDrawState, bool destaque, QFont &fonte, QColor &fundo, QColor &texto) {
        // Rows by record number: odd and even take the two house shades.
        const int registro = IBTable1_->RecNo();
        fundo = registro % 2 != 0 ? aparencia::LinhaImpar : aparencia::LinhaPar;
        fonte.setBold(destaque);
        texto = destaque ? QColor(Qt::black) : aparencia::Texto;
    };
    g->OnDrawFooterCell = [](QPainter &p, const QRect &r, TField *campo, const QString &texto, bool &padrao) {
        padrao = false;
        p.fillRect(r, QColor(151, 159, 162));
        QFont fonte = p.font();
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(Qt::white);
        const bool valor = campo && (campo->FieldName() == kPago || campo->FieldName() == kIrrf);
        p.drawText(r.adjusted(3, 0, -3, 0), (valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, texto);
    };
    g->SetDataSource(dsValores_.get());
    // The date begun by a digit goes on with the very next key only: typed
    // over again after the cell was left, it is a date of its own.
    g->OnColExit = [this] {
        digitoIniciado_ = -1;
        trocandoColuna_ = true;
    };
    // A list's exit runs within the grid's move to another cell; the column
    // it asks for is taken as soon as that move is over, within the same key
    // or click, before the next key is read.
    g->OnColEnter = [this] {
        trocandoColuna_ = false;
        if (negativoRecusado_ >= 0) {
            colunaPedida_ = -1;
            DesfazNegativo();
            return;
        }
        if (colunaPedida_ >= 0)
            ui->grdValores->SelectColumnByIndex(std::exchange(colunaPedida_, -1));
    };

    // Entering and leaving the grid, with its editors inside.
    TRoteadorFoco::AoEntrar(g, [this] { EntraGrade(); });
    TRoteadorFoco::AoSairDaArea(ui->pnlValores, [this](QWidget *) { return SaiGrade(); });
    for (QWidget *w : std::initializer_list<QWidget *>{g, uxDBDateTimePicker1, uxDBLookupCombo1, uxDBLookupCombo2,
                                                        uxDBLookupCombo3, edttvre_vl_rendimento_pago, edttvre_vl_irrf})
        if (w != g)
            TRoteadorFoco::AoSair(w, {});
    g->installEventFilter(this);
    AtualizaTotais();
}

void TfrmRemessa::CarregaListasValores()
{
    if (!zorv_)
        return;
    const auto texto = [](const QString &codigo, const QString &descricao) {
        return codigo + QStringLiteral("-") + descricao;
    };
    cdsFormaTributacao_->EmptyDataSet();
    for (const auto &f : TqmtFormaTributacaoDAO().Lista())
        cdsFormaTributacao_->AppendRecord({QString::number(f->Codigo), f->Descricao, texto(QString::number(f->Codigo), f->Descricao),
                                           f->InZero == QLatin1String("V"), f->InNaoZero == QLatin1String("V")});
    cdsTipoRendimento_->EmptyDataSet();
    // The kinds of the sports event only when the declaration says it has them.
    for (const auto &t : TqmtTipoRendimentoDAO().Lista())
        if (zorv_->GetIndicadorCopa() || (t->Codigo != 240 && t->Codigo != 250))
            cdsTipoRendimento_->AppendRecord(
                {QString::number(t->Codigo).rightJustified(3, u'0'), t->Descricao,
                 texto(QString::number(t->Codigo).rightJustified(3, u'0'), t->Descricao)});
    cdsCdRetencao_->EmptyDataSet();
    const QString natureza = zorv_->GetNatureza() ? QString::number(zorv_->GetNatureza()->Codigo()) : QString();
    for (const auto &c : TqmtCdRetencaoRemessaDAO().ListaPorNatureza(natureza))
        cdsCdRetencao_->AppendRecord(
            {c->GetCodigo(), c->GetResumo(), texto(c->GetCodigo(), c->GetResumo()), c->GetPfPjAmbos()});
    // Each list's description column is as wide as its longest description,
    // and the list opens as wide as its columns (the screen's edge permitting):
    // a code is chosen by what its whole description says.
    const struct {
        TuxDBLookupCombo *combo;
        TuxClientDataSet *tabela;
    } listas[] = {{uxDBLookupCombo1, cdsCdRetencao_.get()},
                  {uxDBLookupCombo2, cdsTipoRendimento_.get()},
                  {uxDBLookupCombo3, cdsFormaTributacao_.get()}};
    // The longest code and description of each list, as the payments grid
    // shows it in bold: its rows grow to hold it (AjustaColunas, AjustaAlturaGrade).
    QFont negritoGrade = ui->grdValores->font();
    negritoGrade.setBold(true);
    const QFontMetrics medidaGrade(negritoGrade);
    maisLongas_.clear();
    for (const auto &l : listas) {
        // Measured in bold, as a chosen row may be drawn.
        QFont fonte = l.combo->PopupGrid()->font();
        fonte.setBold(true);
        const QFontMetrics medida(fonte);
        int maior = 0;
        QString maisLonga;
        int larguraMaisLonga = -1;
        for (l.tabela->First(); !l.tabela->Eof(); l.tabela->Next()) {
            maior = qMax(maior, medida.horizontalAdvance(l.tabela->FieldByName(QStringLiteral("Descricao"))->AsString()));
            const QString t = l.tabela->FieldByName(QStringLiteral("codigodescricao"))->AsString();
            if (const int w = medidaGrade.horizontalAdvance(t); w > larguraMaisLonga) {
                larguraMaisLonga = w;
                maisLonga = t;
            }
        }
        maisLongas_ << maisLonga;
        const int zero = medida.horizontalAdvance(QLatin1Char('0'));
        QStringList colunas = *l.combo->Selected();
        colunas[1] = QStringLiteral("Descricao\t%1\tDescrição").arg(qMax(20, (maior + 6 + zero - 1) / zero));
        l.combo->SetSelected(colunas);
        l.combo->SetDropDownWidth(0);
    }
    for (TuxClientDataSet *cds : {cdsCdRetencao_.get(), cdsTipoRendimento_.get(), cdsFormaTributacao_.get()})
        cds->First();
    DefineLimitesData(false);
}

void TfrmRemessa::DefineLimitesData(bool entrada)
{
    const int ano = zorv_ ? zorv_->GetAnoCalendario().toInt() : 0;
    if (ano <= 0)
        return;
    dataMinima_ = QDate(ano, 1, 1);
    dataMaxima_ = QDate(ano, 12, 31);
    const int mes = zorv_->MesEvento();
    if (!entrada) {
        if (mes >= 1 && mes < 12)
            dataMaxima_ = QDate(ano, mes + 1, 1).addDays(-1);
    } else if (zorv_->GetSituacaoEspecial()) {
        // With a special situation nothing is paid after the event.
        const QDate evento = QDate::fromString(zorv_->GetDataEvento(), QStringLiteral("dd/MM/yyyy"));
        if (evento.isValid() && evento != QDate(1899, 12, 30))
            dataMaxima_ = evento;
    }
    uxDBDateTimePicker1->SetMinDate(0);
    uxDBDateTimePicker1->SetMaxDate(0);
    uxDBDateTimePicker1->SetMinDate(datetimevalue::fromDate(dataMinima_));
    uxDBDateTimePicker1->SetMaxDate(datetimevalue::fromDate(dataMaxima_));
}

// ---- the table --------------------------------------------------------------

void TfrmRemessa::AbreValores()
{
    TuxClientDataSet &t = *IBTable1_;
    if (t.State() == dsEdit || t.State() == dsInsert)
        t.Cancel();
    t.DisableControls();
    t.EmptyDataSet();
    if (zorv_ && id_ > 0 && posicao_ >= 0) {
        LeLinhasConsulta(
            TColecao::BancoDeclaracao(),
            QStringLiteral("select TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, TVRE_CD_TIPO_RENDIMENTO, "
                           "TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF from TB_VALOR_REMESSA "
                           "where TREM_ID = :trem order by TREM_ID, TVRE_ID"),
            {{QStringLiteral("trem"), QString::number(id_)}}, [&](const fb::Statement &q) {
                const auto inteiro = [&](const QString &nome) {
                    const fb::Value &v = q.field(nome);
                    return v.isNull() ? QVariant() : QVariant(v.asInt());
                };
                const auto codigo = [&](const QString &nome, int casas) {
                    const fb::Value &v = q.field(nome);
                    return v.isNull() || v.asInt() == 0 ? QVariant()
                                                        : QVariant(QString::number(v.asInt()).rightJustified(casas, u'0'));
                };
                const fb::Value &data = q.field(kData);
                const QDate dia = data.isNull() ? QDate() : data.asDate();
                carregando_ = true;
                t.AppendRecord({dia.isValid() && dia != QDate(1899, 12, 30) ? QVariant(dia) : QVariant(),
                                q.field(kCodigo).isNull() ? QVariant() : QVariant(q.field(kCodigo).asString().trimmed()),
                                codigo(kTipo, 3), codigo(kForma, 2), QVariant(q.field(kPago).asMoney()),
                                QVariant(q.field(kIrrf).asMoney()), inteiro(kIdRemessa), inteiro(kId)});
                carregando_ = false;
            });
    }
    t.First();
    t.EnableControls();
    AtualizaTotais();
}

void TfrmRemessa::NovoValor(TDataSet &ds)
{
    if (carregando_)
        return;
    ds.FieldByName(kIdRemessa)->SetAsInteger(id_);
    ds.FieldByName(kId)->SetAsInteger(TqmtValorRemessaDAO().ProximoId());
}

bool TfrmRemessa::EditandoValor() const
{
    return IBTable1_->State() == dsEdit || IBTable1_->State() == dsInsert;
}

void TfrmRemessa::RecusaLinha(const QString &texto, const QString &titulo, int coluna)
{
    TFormMessageZorv::MostraMensagem(texto, titulo, kIconeErro);
    ui->grdValores->setFocus(Qt::OtherFocusReason);
    ui->grdValores->SelectColumnByIndex(coluna);
    if (IgnoraComando)
        IgnoraComando();
    throw EAbort();
}

void TfrmRemessa::RecusaValor(const QString &texto, const QString &titulo)
{
    if (carregando_)
        return;
    // Leaving a cell offers its value twice (the grid's move, then the focus
    // change): the same refusal is said once, until the user types again.
    if (recusaRecente_ != texto) {
        recusaRecente_ = texto;
        TFormMessageZorv::MostraMensagem(texto, titulo, kIconeErro);
    }
    throw EAbort();
}

void TfrmRemessa::RecusaNegativo(const QString &texto, const QString &titulo, int coluna)
{
    if (carregando_)
        return;
    // Offered twice as its cell is left (the editor's focus-out, then the
    // editor's exit): said once.
    if (recusaRecente_ != texto) {
        recusaRecente_ = texto;
        TFormMessageZorv::MostraMensagem(texto, titulo, kIconeErro);
    }
    // The row goes back to what is stored as soon as the refused assignment
    // is over: within the same key, by whoever left the amount's cell (see
    // DesfazNegativo).
    negativoRecusado_ = coluna;
    throw EAbort();
}

void TfrmRemessa::DesfazNegativo()
{
    const int coluna = std::exchange(negativoRecusado_, -1);
    if (coluna < 0)
        return;
    if (EditandoValor())
        IBTable1_->Cancel();
    ui->grdValores->SelectColumnByIndex(coluna);
    // The stored amount is selected in its editor, so that the amount typed
    // next replaces it (the editor may get the focus back only when the
    // window does, the box gone).
    (coluna == ColIrrf ? edttvre_vl_irrf : edttvre_vl_rendimento_pago)->selectAll();
}

void TfrmRemessa::ValidaData(TField &f)
{
    if (f.IsNull() || carregando_ || !zorv_)
        return;
    if (f.Value().toDate().toString(QStringLiteral("yyyy")) != zorv_->GetAnoCalendario())
        RecusaValor(QStringLiteral("Data da remessa deve ser do ano-calendário."), QStringLiteral("Ano"));
}

void TfrmRemessa::AntesGravarValor(TDataSet &ds)
{
    if (carregando_)
        return;
    TqmtValorRemessaDAO().Grava(LinhaChecada(ds));
}

TqmtValorRemessaDAO::TLinha TfrmRemessa::LinhaChecada(TDataSet &ds)
{
    if (IgnoraComandoLimpa)
        IgnoraComandoLimpa();
    const auto selecionaNo = [this] {
        if (SelecionaNoArvore)
            SelecionaNoArvore(601);
    };
    if (FormaTributacaoInvalida) {
        // The form's editor said why already.
        FormaTributacaoInvalida = false;
        ui->grdValores->setFocus(Qt::OtherFocusReason);
        selecionaNo();
        if (IgnoraComando)
            IgnoraComando();
        throw EAbort();
    }
    if (ds.FieldByName(kData)->IsNull()) {
        selecionaNo();
        RecusaLinha(QStringLiteral("A data de remessa deve ser informada"), QStringLiteral("Data de remessa"), ColData);
    }
    if (ds.FieldByName(kCodigo)->AsString().trimmed().isEmpty())
        RecusaLinha(QStringLiteral("O código de receita deve ser informado"), QStringLiteral("Código de receita"),
                    ColCodigo);
    if (ds.FieldByName(kTipo)->IsNull())
        RecusaLinha(QStringLiteral("O tipo de rendimento deve ser informado"), QStringLiteral("Tipo de rendimento"),
                    ColTipo);
    if (ds.FieldByName(kForma)->IsNull())
        RecusaLinha(QStringLiteral("A forma de tributação deve ser informada"), QStringLiteral("Forma de tributação"),
                    ColForma);
    ds.FieldByName(kIdRemessa)->SetAsInteger(id_);
    if (ds.FieldByName(kPago)->IsNull())
        RecusaLinha(QStringLiteral("Valor rendimento pago inválido"), QStringLiteral("Valor pago em R$"), ColPago);
    const int forma = ds.FieldByName(kForma)->AsInteger();
    TField *irrf = ds.FieldByName(kIrrf);
    if (forma >= kFormaSemImposto && !irrf->IsNull() && irrf->AsScaled() > 0)
        RecusaLinha(QStringLiteral("O IRRF não pode ser maior que zero para essa forma de tributação"),
                    QStringLiteral("Erro"), ColIrrf);
    if (irrf->IsNull() || irrf->AsScaled() == 0) {
        if (forma < kFormaSemImposto)
            RecusaLinha(QStringLiteral("Valor de IRRF inválido"), QStringLiteral("IRRF"), ColIrrf);
        irrf->SetAsScaled(0);
    }
    if (irrf->AsScaled() > ds.FieldByName(kPago)->AsScaled())
        RecusaLinha(QStringLiteral("O IRRF não pode ser maior que o valor pago"), QStringLiteral("Erro"), ColPago);
    const int tipo = ds.FieldByName(kTipo)->AsInteger();
    if ((tipo == 240 || tipo == 250) && GetTipoBeneficiario() == QLatin1String("2"))
        RecusaLinha(QStringLiteral("Esse tipo de rendimento só pode ser utilizado para Beneficiário Pessoa Física"),
                    QStringLiteral("Erro"), ColTipo);

    TqmtValorRemessaDAO::TLinha linha;
    linha.nova = ds.State() == dsInsert;
    linha.id = ds.FieldByName(kId)->AsInteger();
    linha.idRemessa = id_;
    linha.data = ds.FieldByName(kData)->Value().toDate();
    linha.cdRetencao = ds.FieldByName(kCodigo)->AsString().trimmed();
    linha.tipoRendimento = tipo;
    linha.formaTributacao = forma;
    linha.valorPago = ds.FieldByName(kPago)->AsScaled();
    linha.valorIrrf = irrf->AsScaled();
    return linha;
}

void TfrmRemessa::AtualizaTotais()
{
    // The sums come from what is stored, never from floating point.
    Money pago = 0, irrf = 0;
    if (zorv_ && id_ > 0 && posicao_ >= 0) {
        LeLinhasConsulta(TColecao::BancoDeclaracao(),
                         QStringLiteral("select sum(tvre_vl_rendimento_pago) as rendimento, sum(tvre_vl_irrf) as irrf "
                                        "from TB_VALOR_REMESSA where TREM_ID = :trem"),
                         {{QStringLiteral("trem"), QString::number(id_)}}, [&](const fb::Statement &q) {
                             pago = q.field(QStringLiteral("RENDIMENTO")).isNull() ? 0 : q.field(QStringLiteral("RENDIMENTO")).asMoney();
                             irrf = q.field(QStringLiteral("IRRF")).isNull() ? 0 : q.field(QStringLiteral("IRRF")).asMoney();
                         });
    }
    somaPago_ = pago;
    somaIrrf_ = irrf;
    TuxDBGrid *g = ui->grdValores;
    const auto texto = [](Money v) { return MoneyParaTexto(v > 0 ? v : 0, 2, true); };
    if (TuxColumn *c = g->FindColumnByFieldName(kPago))
        c->SetFooterValue(texto(pago));
    if (TuxColumn *c = g->FindColumnByFieldName(kIrrf))
        c->SetFooterValue(texto(irrf));
    if (TuxColumn *c = g->FindColumnByFieldName(kTipo))
        c->SetFooterValue(QStringLiteral("Total:"));
}

QString TfrmRemessa::Rodape(const QString &campo) const
{
    TuxColumn *c = ui->grdValores->FindColumnByFieldName(campo);
    return c ? c->FooterValue() : QString();
}

// ---- entering and leaving the grid -------------------------------------------

void TfrmRemessa::EntraGrade()
{
    // Moving between the grid and its cell editors is no entry.
    if (!zorv_ || naGrade_)
        return;
    // A blank record: the payments wait for their beneficiary, and nothing
    // was typed to keep. Come back into by Shift+Tab, the cursor passes back
    // over them without a word; sent there otherwise, it goes to the kind,
    // the record's first field. A click is told what is missing.
    if (!AlgoDigitado() && entradaGrade_ != Qt::MouseFocusReason) {
        if (entradaGrade_ == Qt::BacktabFocusReason) {
            if (QWidget *antes = FocusGuard::nextInTabOrder(ui->grdValores, false))
                antes->setFocus(Qt::BacktabFocusReason);
        } else {
            FocaCampo(0);
        }
        return;
    }
    AtualizaBotoes();
    AjustaColunas();
    if (SelecionaNoArvore)
        SelecionaNoArvore(601);
    UltimoCampoValido = true;
    VerificaCampo(0, QApplication::focusWidget()); // entered: where the focus is
    if (!UltimoCampoValido) {
        FocaCampo(0);
        return;
    }
    const auto recusa = [this](QWidget *campo, const QString &texto) {
        TFormMessageZorv::MostraMensagem(texto, QStringLiteral("Erro"), kIconeErro);
        if (PodeFocar(campo))
            campo->setFocus(Qt::OtherFocusReason);
    };
    const bool empresa = DeclaranteEmpresa();
    if (ui->cbbCdPais->currentIndex() < 0)
        return recusa(ui->cbbCdPais, QStringLiteral("Informe o país de residência"));
    if (ui->lbl2->text() == QLatin1String("CNPJ") && empresa && relacao_.isEmpty())
        return recusa(ui->cbbRelFonteBeneficiario, QStringLiteral("Informe a relação fonte pagadora/beneficiário"));
    if (ui->edtNome->text().trimmed().isEmpty())
        return recusa(ui->edtNome, ui->lbl2->text() == QLatin1String("CNPJ") ? QStringLiteral("Informe o nome empresarial")
                                                                             : QStringLiteral("Informe o nome"));
    if (ui->cbbInTipoBeneficiario->currentIndex() < 0)
        return recusa(ui->cbbInTipoBeneficiario, QStringLiteral("Tipo de beneficiário inválido."));
    if (ui->cbbInTipoBeneficiario->currentIndex() == 1 && empresa && relacao_.isEmpty())
        return recusa(ui->cbbRelFonteBeneficiario, QStringLiteral("Relação fonte pagadora inválida"));
    DefineLimitesData(true);
    // A beneficiary still being typed is written first: its payments need its key.
    if (Editando() && !SalvaRemessa())
        return;
    if (!ui->grdValores->hasFocus() && !ui->grdValores->isAncestorOf(QApplication::focusWidget()))
        ui->grdValores->setFocus(Qt::OtherFocusReason);
    naGrade_ = true;
}

bool TfrmRemessa::LinhaVazia()
{
    TuxClientDataSet &t = *IBTable1_;
    for (const QString &campo : {kData, kCodigo, kTipo, kPago, kIrrf, kForma})
        if (!t.FieldByName(campo)->IsNull())
            return false;
    // A row where nothing was typed is dropped without a word.
    t.Cancel();
    naGrade_ = false;
    return true;
}

bool TfrmRemessa::LinhaPendente(std::optional<TqmtValorRemessaDAO::TLinha> &linha)
{
    linha.reset();
    if (!EditandoValor()) {
        naGrade_ = false;
        return true;
    }
    try {
        // The text still in a cell's editor goes to its field, checked as
        // the row's post would check it.
        IBTable1_->UpdateRecord();
        if (!EditandoValor() || LinhaVazia())
            return true;
        linha = LinhaChecada(*IBTable1_);
    } catch (const EAbort &) {
        return false;
    }
    return true;
}

bool TfrmRemessa::SaiGrade()
{
    TuxClientDataSet &t = *IBTable1_;
    if (!EditandoValor()) {
        naGrade_ = false;
        return true;
    }
    if (LinhaVazia())
        return true;
    try {
        t.Post();
    } catch (const EAbort &) {
        return false;
    }
    naGrade_ = false;
    return true;
}

// ---- the cell editors ---------------------------------------------------------

void TfrmRemessa::SaiCodigoRetencao()
{
    TuxDBLookupCombo *combo = uxDBLookupCombo1;
    const QString texto = textoDigitado_.trimmed();
    if (texto.size() > 5 || texto.isEmpty())
        return;
    TuxClientDataSet &t = *IBTable1_;
    if (t.State() == dsBrowse && t.FieldByName(kCodigo)->AsString().trimmed() == texto)
        return;
    if (cdsCdRetencao_->Locate(QStringLiteral("CdRetencao"), texto, loCaseInsensitive)) {
        if (t.FieldByName(kCodigo)->AsString().trimmed() != texto) {
            if (!EditandoValor())
                t.Edit();
            t.FieldByName(kCodigo)->SetAsString(texto);
        }
        return;
    }
    ui->grdValores->SelectColumnByIndex(ColCodigo);
    combo->SetLookupValue(t.FieldByName(kCodigo)->AsString());
    TFormMessageZorv::MostraMensagem(QStringLiteral("Código de receita inválido"), QStringLiteral("Erro"), kIconeErro);
    throw EAbort();
}

void TfrmRemessa::RecusaCodigoDigitado()
{
    TuxDBLookupCombo *combo = uxDBLookupCombo1;
    escolhidoNaLista_ = false;
    // Closed before the box: left open, the list held the keyboard behind it.
    if (combo->IsDroppedDown())
        combo->CloseDropDown(false);
    combo->SetLookupValue(codigoNaCelula_);
    combo->setText(codigoNaCelula_);
    // The cursor stays on the code: at once when no move of the grid is
    // under way, else as soon as the move the Tab began is over. Tab in the
    // open list takes its row (refused here) before it is handed on to the
    // grid: that Tab goes no further.
    codigoRecusado_ = true;
    colunaPedida_ = ColCodigo;
    if (!trocandoColuna_) {
        colunaPedida_ = -1;
        ui->grdValores->SelectColumnByIndex(ColCodigo);
    }
    TFormMessageZorv::MostraMensagem(QStringLiteral("Código de receita inválido"), QStringLiteral("Erro"), kIconeErro);
    throw EAbort();
}

void TfrmRemessa::SaiTipoRendimento()
{
    TuxDBLookupCombo *combo = uxDBLookupCombo2;
    const QString texto = textoDigitado_.trimmed();
    if (texto.size() > 5 || texto.isEmpty())
        return;
    bool numero = false;
    const int v = texto.toInt(&numero);
    if (!numero)
        return;
    TuxClientDataSet &t = *IBTable1_;
    if (t.State() == dsBrowse && !t.FieldByName(kTipo)->IsNull() && t.FieldByName(kTipo)->AsInteger() == v)
        return;
    const QString codigo = QString::number(v).rightJustified(3, u'0');
    if (cdsTipoRendimento_->Locate(QStringLiteral("CdTipoRendimento"), codigo, 0)) {
        if (t.FieldByName(kTipo)->AsString() != codigo) {
            if (!EditandoValor())
                t.Edit();
            t.FieldByName(kTipo)->SetAsString(codigo);
        }
        // Kinds of the sports event are for persons only.
        if ((v == 240 || v == 250) && GetTipoBeneficiario() == QLatin1String("2")) {
            TFormMessageZorv::MostraMensagem(
                QStringLiteral("Esse tipo de rendimento só pode ser utilizado para Beneficiário Pessoa Física"),
                QStringLiteral("Erro"), kIconeErro);
            if (IgnoraComando)
                IgnoraComando();
            // The cursor goes on to the form of taxation once the grid's move
            // is over; leaving the grid, the row's check says it again.
            if (FocusGuard::instance().destination() == ui->grdValores)
                colunaPedida_ = ColForma;
        }
        return;
    }
    ui->grdValores->SelectColumnByIndex(ColTipo);
    combo->SetLookupValue(t.FieldByName(kTipo)->AsString());
    TFormMessageZorv::MostraMensagem(QStringLiteral("Tipo de rendimento inválido"), QStringLiteral("Erro"), kIconeErro);
    throw EAbort();
}

void TfrmRemessa::SaiFormaTributacao()
{
    if (!EditandoValor())
        return;
    const QString texto = textoDigitado_.trimmed();
    if (texto.size() > 5)
        return;
    bool numero = false;
    const int v = texto.toInt(&numero);
    if (numero && cdsFormaTributacao_->Locate(QStringLiteral("CdFormaTributacao"), QString::number(v), 0)) {
        FormaTributacaoInvalida = false;
        TField *f = IBTable1_->FieldByName(kForma);
        if (f->IsNull() || f->AsInteger() != v)
            f->SetAsString(QString::number(v).rightJustified(2, u'0'));
        return;
    }
    // The next save of the row is refused without a second message.
    FormaTributacaoInvalida = true;
    if (!numero)
        return;
    ui->grdValores->SelectColumnByIndex(ColForma);
    TFormMessageZorv::MostraMensagem(QStringLiteral("Forma de tributação inválida"), QStringLiteral("Erro"), kIconeErro);
    throw EAbort();
}

void TfrmRemessa::TeclaData(QChar &tecla)
{
    recusaRecente_.clear();
    if (!Digito(tecla)) {
        return;
    }
    TuxClientDataSet &t = *IBTable1_;
    const int digito = digitoIniciado_;
    digitoIniciado_ = -1;
    if (digito >= 0 && !t.FieldByName(kData)->IsNull() && t.FieldByName(kData)->Value().toDate() == dataIniciada_
        && uxDBDateTimePicker1->Model().CurrentField() == 1 && !uxDBDateTimePicker1->Model().DigitEntry()) {
        // The key after the one that filled the date in goes on from where
        // that one left the selection: the day's second digit after 0 to 3,
        // the month after 4 to 9. So a date typed whole is the date stored.
        const bool dezena = digito <= 3;
        QKeyEvent antes(QEvent::KeyPress, dezena ? Qt::Key(Qt::Key_0 + digito) : Qt::Key_Right, Qt::NoModifier,
                        dezena ? QString(QChar(u'0' + digito)) : QString());
        QCoreApplication::sendEvent(uxDBDateTimePicker1, &antes);
        return;
    }
    if (!t.FieldByName(kData)->IsNull() || !zorv_)
        return;
    // A digit in an empty date starts a January date of the calendar year:
    // 0 the first, 1 to 3 the tenth, twentieth and thirtieth, 4 to 9 that day.
    const int d = tecla.unicode() - u'0';
    const int dia = d == 0 ? 1 : (d <= 3 ? d * 10 : d);
    const QDate data(zorv_->GetAnoCalendario().toInt(), 1, dia);
    if (!data.isValid())
        return;
    if (t.State() == dsBrowse)
        t.Append();
    t.FieldByName(kData)->SetValue(data);
    // The editor goes on from the day for 0 to 3 (the key after them is the
    // day's second digit) and from the month for 4 to 9, whatever field it
    // stood in before: a date typed whole is the date stored.
    uxDBDateTimePicker1->Model().SetCurrentField(d <= 3 ? 1 : 2);
    uxDBDateTimePicker1->UpdateDisplayText();
    dataIniciada_ = data;
    digitoIniciado_ = d;
    tecla = QChar();
}

void TfrmRemessa::TeclaValor(TuxDBEdit *edit, QChar &tecla)
{
    const QString texto = edit->text();
    const bool enter = tecla == QChar(13);
    if (!Digito(tecla) && tecla != u',' && tecla != QChar(8) && !enter) {
        tecla = QChar();
        return;
    }
    if (tecla == u',' && (texto.contains(u',') && !edit->selectedText().contains(u','))) {
        tecla = QChar();
        return;
    }
    // At most eleven digits before the comma: the comma comes by itself.
    QString digitos = texto;
    digitos.remove(u'.');
    if ((Digito(tecla) || enter) && !texto.contains(u',') && digitos.size() >= 11 && edit->selectedText().isEmpty()) {
        edit->setText(texto + QStringLiteral(","));
        edit->setCursorPosition(int(edit->text().size()));
    }
}

void TfrmRemessa::RemovePontos(TuxDBEdit *edit)
{
    QString texto = edit->text();
    if (!texto.contains(u'.'))
        return;
    texto.remove(u'.');
    edit->setText(texto);
    edit->selectAll();
}

QString TfrmRemessa::AjustaTextoValor(const QString &entrada)
{
    QString texto = entrada.trimmed();
    if (texto.isEmpty())
        return QStringLiteral("0");
    const int p = int(texto.indexOf(u','));
    if (p >= 0) {
        if (texto.size() > p + 3)
            texto.truncate(p + 3);
        texto.remove(u'.');
        return texto;
    }
    texto.remove(u'.');
    if (texto.size() > 11)
        texto.truncate(11);
    return texto;
}

void TfrmRemessa::SaiValor(TuxDBEdit *edit)
{
    const QString texto = AjustaTextoValor(edit->text());
    TField *campo = edit == edttvre_vl_irrf ? IBTable1_->FieldByName(kIrrf) : IBTable1_->FieldByName(kPago);
    if (!EditandoValor()) {
        if (edit->text().trimmed().isEmpty())
            edit->setText(QStringLiteral("0"));
        return;
    }
    Money valor = 0;
    if (!TextoParaMoney(texto, valor))
        return;
    if (campo->IsNull() || campo->AsScaled() != valor)
        campo->SetAsScaled(valor);
    edit->setText(campo->Text());
}

// ---- buttons ------------------------------------------------------------------

void TfrmRemessa::btnIncluiValorClick()
{
    if (!zorv_)
        return;
    if (!SaiGrade())
        return;
    // A beneficiary still being typed is written first: its payments need its key.
    if (Editando() && !SalvaRemessa())
        return;
    if (id_ <= 0 || posicao_ < 0) {
        FocaCampo(0);
        return;
    }
    ui->grdValores->setFocus(Qt::OtherFocusReason);
    IBTable1_->Append();
    ui->grdValores->SelectColumnByIndex(ColData);
}

void TfrmRemessa::btnExcluiValorClick()
{
    TuxClientDataSet &t = *IBTable1_;
    if (t.RecordCount() == 0 || t.State() == dsInsert)
        return;
    if (TFormMessageZorv::MostraMensagem(QStringLiteral("Confirma a exclusão das informações da remessa?"),
                                         QStringLiteral("Excluir informaçoes da remessa"), kPergunta)
        != kSim)
        return;
    if (t.State() == dsEdit)
        t.Cancel();
    TqmtValorRemessaDAO().Exclui(t.FieldByName(kId)->AsInteger());
    AbreValores();
    AtualizaBotoes();
}

void TfrmRemessa::btnDesfazValorClick()
{
    if (EditandoValor())
        IBTable1_->Cancel();
}

void TfrmRemessa::atualizaFormExterno()
{
    if (!zorv_)
        return;
    DefineLimitesData(false);
    AbreValores();
    ui->grdValores->viewport()->update();
}

// ---- column widths ------------------------------------------------------------

void TfrmRemessa::AjustaColunas()
{
    TuxDBGrid *g = ui->grdValores;
    if (!IBTable1_->Active() || g->width() < 550)
        return;
    try {
        const int colunas = g->FieldCount();
        const auto soma = [&] {
            int s = 0;
            for (int c = 0; c < colunas; ++c)
                s += g->ColWidths(c + g->IndicatorColCount());
            return s;
        };
        // A letter more to every column; false when none grew.
        const auto alarga = [&] {
            int mudou = 0;
            for (int c = 0; c < colunas; ++c) {
                TuxColumn *coluna = g->GetColumnByIndex(c);
                if (!coluna)
                    continue;
                const int antes = coluna->GetDisplayWidth();
                coluna->SetDisplayWidth(antes + 1);
                // A new width lays the grid out again: the column is asked for anew.
                coluna = g->GetColumnByIndex(c);
                mudou += coluna && coluna->GetDisplayWidth() != antes;
            }
            g->viewport()->update();
            return mudou > 0;
        };
        // Each fitting starts from the designed widths, so that it comes to
        // the same result whatever size the grid had before.
        static const int projeto[] = {12, 26, 28, 25, 14, 14};
        for (int c = 0; c < colunas && c < 6; ++c)
            if (TuxColumn *coluna = g->GetColumnByIndex(c))
                coluna->SetDisplayWidth(projeto[c]);
        // Widen until the columns fill the grid, then narrow until they leave
        // room for the scroll bar; a column that will not change ends it.
        const int largura = g->viewport()->width();
        for (int volta = 0; volta < 500 && soma() < largura; ++volta)
            if (!alarga())
                break;
        // Narrowing spares the date and the amounts, whose texts have a fixed
        // length: it takes a letter at a time from the description whose
        // longest text (code and description, in bold as the current row
        // shows it) stays on the fewest lines: the rows, as high as that
        // text wrapped in its column, stay as low as the width allows. Taken
        // from all three alike, the longest code of revenue ran to nine
        // lines at 800x600 and the grid showed one payment at a time.
        const int zero = QFontMetrics(g->font()).horizontalAdvance(QLatin1Char('0'));
        const auto linhas = [&](size_t i, int letras) {
            return letras < 1 ? 1 << 20 : AlturaEmbrulhada(g, maisLongas_.value(qsizetype(i)), letras * zero);
        };
        // A column its title holds wider gives no more; none left ends it.
        bool presa[std::size(kDescricoes)] = {};
        for (int volta = 0; volta < 500 && soma() >= largura - 30; ++volta) {
            int escolhida = -1;
            int menor = 1 << 30;
            for (size_t i = 0; i < std::size(kDescricoes); ++i)
                if (TuxColumn *coluna = presa[i] ? nullptr : g->GetColumnByIndex(kDescricoes[i]))
                    if (const int h = linhas(i, coluna->GetDisplayWidth() - 1); h < menor) {
                        menor = h;
                        escolhida = int(i);
                    }
            if (escolhida < 0)
                break;
            TuxColumn *coluna = g->GetColumnByIndex(kDescricoes[escolhida]);
            const int antes = coluna->GetDisplayWidth();
            if (antes > 1)
                coluna->SetDisplayWidth(antes - 1);
            coluna = g->GetColumnByIndex(kDescricoes[escolhida]);
            presa[escolhida] = !coluna || coluna->GetDisplayWidth() == antes;
        }
        g->viewport()->update();
    } catch (...) {
    }
    AjustaAlturaGrade();
}

void TfrmRemessa::AjustaAlturaGrade()
{
    TuxDBGrid *g = ui->grdValores;
    int altura = alturaGradeProjeto_;
    if (vistaPagina_ && IBTable1_->Active()) {
        // Two rows of the longest descriptions wrapped in their columns as
        // they stand, besides the titles, the totals and the frame: at
        // 800x600 the designed height held one such row, the other payments
        // behind the scroll bar. At most as tall as the page's view with the
        // payments' buttons above it (and the margin the page keeps around
        // the control it scrolls to), so that the grid shows whole once the
        // cursor is in it.
        int texto = QFontMetrics(g->font()).height();
        for (qsizetype i = 0; i < maisLongas_.size() && i < qsizetype(std::size(kDescricoes)); ++i)
            if (const int largura = g->ColWidths(kDescricoes[i] + g->IndicatorColCount()) - 4; largura > 0)
                texto = std::max(texto, AlturaEmbrulhada(g, maisLongas_.at(i), largura));
        const int linha = texto + 3 + g->GridLineWidth();
        const int duas = (g->height() - g->viewport()->height()) + g->GetFooterRect().height() + g->RowHeights(0)
                         + g->GridLineWidth() + 2 * linha;
        const int margem = 8;
        const int botoes = ui->pnlBotoesValores->sizeHint().height() + ui->layoutValores->spacing();
        altura = std::max(altura, std::min(vistaPagina_->height() - botoes - 2 * margem, duas));
    }
    if (g->minimumHeight() != altura)
        g->setMinimumHeight(altura);
}

void TfrmRemessa::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    QTimer::singleShot(0, this, [this] { AjustaColunas(); });
}

void TfrmRemessa::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // The view the page scrolls in: its height sets the grid's.
    if (!vistaPagina_)
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w); area && area->viewport()->isAncestorOf(this)) {
                vistaPagina_ = area->viewport();
                vistaPagina_->installEventFilter(this);
                break;
            }
    AjustaAlturaGrade();
    QTimer::singleShot(0, this, [this] { AjustaColunas(); });
}
