#include "entry/FBeneficiariosZorv.h"
#include "platform/ui/TrabalhoProprio.h"

#include "controlsuite/Uxdbcomb.h"
#include "database/IBColecaoAnexo.h"
#include "model/AnexoFC.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>

#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdblook.h"
#include "database/IBColecao.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "entry/FDeclaracao.h"
#include "entry/GlifosBotoes.h"
#include "entry/RoteadorFoco.h"
#include "ui/Digitacao.h"
#include "ui/FormMessageZorv.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "model/AnexoFC.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/dataset/Field.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbError.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui_FBeneficiariosZorv.h"
#include "platform/ui/gui/OrdemTeclas.h"

namespace {

const QString kSemData = QStringLiteral("30/12/1899");
const QString kSemDataPonto = QStringLiteral("30.12.1899");

// The codes whose withheld column reads "Valor Retido" (the amount withheld
// is not income tax).
const QStringList &CodigosValorRetido()
{
    static const QStringList codigos = {
        QStringLiteral("3746"), QStringLiteral("3770"), QStringLiteral("5952"), QStringLiteral("5960"),
        QStringLiteral("5979"), QStringLiteral("5987"), QStringLiteral("4085"), QStringLiteral("4397"),
        QStringLiteral("4407"), QStringLiteral("4409"), QStringLiteral("6147"), QStringLiteral("6175"),
        QStringLiteral("6188"), QStringLiteral("6190"), QStringLiteral("8739"), QStringLiteral("8767"),
        QStringLiteral("8850"), QStringLiteral("8663"), QStringLiteral("9060"), QStringLiteral("6243"),
        QStringLiteral("6228"), QStringLiteral("6256"), QStringLiteral("6230")};
    return codigos;
}

QString DataTexto(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrBeneficiarios::TFrBeneficiarios(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrBeneficiarios>()), IBQryCodigos(std::make_unique<fb::Dataset>()),
      cdsCodigos_(std::make_unique<TuxClientDataSet>())
{
    ui->setupUi(this);
    uxAbreSemEscolha(ui->cmbTipoProcesso);
    ui->PCZorvItem->setFocusPolicy(Qt::NoFocus);
    ui->DeCpfCnpjBenef->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->DeCpfCnpjBenef->setMaxLength(14);
    ui->DeCpfCnpjBenef->SetAutoAvanco(true);
    ui->DeNomeBenef->setMaxLength(60);
    ui->edtCdDescricao->setFocusPolicy(Qt::NoFocus);
    for (TZorvEdit *e : {ui->edtAnualLucrosDiv96, ui->edtAnualTitularSocio, ui->edtAnualOutros})
        e->SetTipoDeDado(TTipoDeDado::Numerico);
    ui->edtAnualEspecificarOutros->setMaxLength(60);
    ui->edtDataMolestia->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->edtDataMolestia->SetEpoch(1950);
    ui->edtDataMolestia->setContextMenuPolicy(Qt::NoContextMenu); // the empty pop-up menu
    ui->pnlIdentificacao->hide();
    AplicaCores();

    // The revenue codes offered: the code, its summary and whether persons
    // and companies may receive under it.
    cdsCodigos_->AddFieldDef(QStringLiteral("COD_RETENCAO"), ftString, 4);
    cdsCodigos_->AddFieldDef(QStringLiteral("RESUMO"), ftString, 100);
    cdsCodigos_->AddFieldDef(QStringLiteral("PF"), ftString, 5);
    cdsCodigos_->AddFieldDef(QStringLiteral("PJ"), ftString, 5);
    cdsCodigos_->CreateDataSet();
    TuxDBLookupCombo *combo = ui->DblcCodRet;
    combo->SetLookupTable(cdsCodigos_.get());
    combo->SetSelected({QStringLiteral("COD_RETENCAO\t5\t  Código"), QStringLiteral("RESUMO\t87\tDescrição"),
                        QStringLiteral("PF\t3\tPF"), QStringLiteral("PJ\t3\tPJ")});
    *combo->ControlType() = {QStringLiteral("PF;CheckBox;True;False"), QStringLiteral("PJ;CheckBox;True;False")};
    combo->SetLookupField(QStringLiteral("COD_RETENCAO"));
    combo->SetOptions(loBit(loColLines) | loBit(loRowLines) | loBit(loTitles));
    combo->SetDropDownCount(12);
    combo->SetDropDownWidth(640);
    combo->setMaxLength(4);

    CriaBotoes();
    LigaEventos();
    CriaBotoesAnexo();
    LigaEventosAnexo();
}

TFrBeneficiarios::~TFrBeneficiarios()
{
    ui->DgrRendimentosDeducoes->AposRedimensionar = nullptr;
    Fechar();
}

bool TFrBeneficiarios::EhAnexo() const
{
    return objectName() == QLatin1String("FrBeneficiariosAnexo");
}

bool TFrBeneficiarios::EhAdv() const
{
    return objectName() == QLatin1String("FrBeneficiariosAdv");
}

QWidget *TFrBeneficiarios::ControleAtivo() const
{
    // Inside an exit check, where the focus goes.
    if (QWidget *destino = FocusGuard::instance().destination())
        return destino;
    QWidget *janela = window();
    return janela ? janela->focusWidget() : nullptr;
}

QString TFrBeneficiarios::TextoCodigo() const
{
    return ui->DblcCodRet->text().trimmed();
}

bool TFrBeneficiarios::PodeFocar(QWidget *w) const
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void TFrBeneficiarios::Foca(QWidget *controle)
{
    if (!controle)
        return;
    QWidget *ativo = ControleAtivo();
    if (ativo && ui->Panel10->isAncestorOf(ativo))
        controle = ui->DeCpfCnpjBenef;
    if (PodeFocar(controle))
        controle->setFocus(Qt::OtherFocusReason);
}

void TFrBeneficiarios::CriaBotoes()
{
    const struct {
        TZorvButton *botao;
        char glifo;
    } botoes[] = {{ui->btnPesqBen, 's'}, {ui->BbFirst, 'f'}, {ui->BbPrior, 'p'}, {ui->BbNext, 'n'},
                  {ui->BbLast, 'l'},     {ui->BbAdd, 'a'},   {ui->BbDelete, 'd'}, {ui->BbDesfazer, 'u'}};
    // Every bar of the screen is a row of tab stops (the form's Tab order):
    // the beneficiaries' bar and then the fund's or process's bar come
    // before the screen's first field, reached from it with Shift+Tab, and
    // the lawyer's buttons before the lawyer's CPF (off while there is no
    // lawyer). So Tab still runs from the fund or process to the lawyer and
    // the beneficiary, and from the beneficiary into its amounts, without a
    // button between; Tab from the amounts goes to the tree as before.
    for (const auto &b : botoes)
        PreparaBotaoBarra(b.botao, b.glifo);
    const auto liga = [this](TZorvButton *b, void (TFrBeneficiarios::*acao)(QObject *)) {
        connect(b, &TZorvButton::clicked, this, [this, b, acao] { TRoteadorFoco::Protege([&] { (this->*acao)(b); }); });
    };
    liga(ui->BbFirst, &TFrBeneficiarios::BbFirstClick);
    liga(ui->BbPrior, &TFrBeneficiarios::BbPriorClick);
    liga(ui->BbNext, &TFrBeneficiarios::BbNextClick);
    liga(ui->BbLast, &TFrBeneficiarios::BbLastClick);
    liga(ui->BbAdd, &TFrBeneficiarios::BbAddClick);
    liga(ui->BbDelete, &TFrBeneficiarios::BbDeleteClick);
    liga(ui->BbDesfazer, &TFrBeneficiarios::BbDesfazerClick);
    connect(ui->btnPesqBen, &TZorvButton::clicked, this, [this] {
        if (OnPesquisar)
            TRoteadorFoco::Protege([this] { OnPesquisar(EhAdv() ? 1 : (TipoFrame == 0 ? 2 : 0)); });
    });
}

void TFrBeneficiarios::LigaEventos()
{
    // Exit steps: the field, then its panel, then the item's panels.
    TRoteadorFoco::AoSair(ui->DeCpfCnpjBenef, [this](QWidget *destino) { return DeCpfCnpjBenefExit(destino); });
    TRoteadorFoco::AoSair(ui->DeNomeBenef, [this](QWidget *destino) { return DeNomeBenefExit(destino); });
    TRoteadorFoco::AoSair(ui->DblcCodRet, [this](QWidget *destino) { return DblcCodRetExit(destino); });
    TRoteadorFoco::AoSair(ui->edtDataMolestia, [this](QWidget *) { return edtDataMolestiaExit(); });
    TRoteadorFoco::AoSair(ui->edtAnualEspecificarOutros, [this](QWidget *) { return edtAnualEspecificarOutrosExit(); });
    TRoteadorFoco::AoSair(ui->edtAnualOutros, [this](QWidget *) { return edtAnualOutrosExit(); });
    for (QWidget *g : {static_cast<QWidget *>(ui->DgrRendimentosDeducoes), static_cast<QWidget *>(ui->DgcCompensacao),
                       static_cast<QWidget *>(ui->DgsSubJudiceDeducoes),
                       static_cast<QWidget *>(ui->DgsRendimentosIsentos)})
        TRoteadorFoco::AoSair(g, {});
    TRoteadorFoco::AoSairDaArea(ui->Panel2, [this](QWidget *destino) { return Panel2Exit(destino); });
    TRoteadorFoco::AoSairDaArea(ui->PnChaveZorvItem, [this](QWidget *) { return SalvaZorvItem() == 0 || true; });
    TRoteadorFoco::AoSairDaArea(ui->pnlDtMolestia, [this](QWidget *) { return pnlDtMolestiaExit(); });
    TRoteadorFoco::AoSairDaArea(ui->PCZorvItem, [this](QWidget *) { return PCZorvItemExit(); });
    TRoteadorFoco::AoSairDaArea(ui->Panel6, [this](QWidget *) { return Panel6Exit(); });

    TRoteadorFoco::AoEntrar(ui->DeNomeBenef, [this] { DeNomeBenefEnter(); });
    // Where the code box is entered from, noted before its enter step runs.
    origemDoCodigo_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        if (agora == ui->DblcCodRet)
            codigoPeloItem_ = antes && (ui->PCZorvItem->isAncestorOf(antes) || ui->pnlMolestia->isAncestorOf(antes));
    });
    TRoteadorFoco::AoEntrar(ui->DblcCodRet, [this] { DblcCodRetEnter(); });
    TRoteadorFoco::AoEntrar(ui->edtDataMolestia, [this] {
        if (ui->edtDataMolestia->Value() == 1)
            ui->edtDataMolestia->ClearDate();
    });
    for (QWidget *g : {static_cast<QWidget *>(ui->DgrRendimentosDeducoes), static_cast<QWidget *>(ui->DgcCompensacao),
                       static_cast<QWidget *>(ui->DgsSubJudiceDeducoes),
                       static_cast<QWidget *>(ui->DgsRendimentosIsentos)})
        TRoteadorFoco::AoEntrar(g, [this, g] {
            // Entered on a cell that takes no typing (a column the fund's
            // exempt grid hides), the cursor goes to the next that does,
            // where it shows.
            if (auto *grade = qobject_cast<TZorvCustomGrid *>(g); grade && !grade->CelulaEditavel(grade->Col(), grade->Row()))
                grade->Navega(1);
            PCZorvItemEnter();
        });
    TRoteadorFoco::AoEntrar(ui->DeCpfCnpjBenef, [this] {
        // The items of a fund or process wait for it to be identified.
        if (SemFonte()) {
            Foca(CampoFonte());
            return;
        }
        // A new item being started redraws the screen once it is ready. A
        // number refused as it was left is no entry: the focus comes back
        // to it from the refusal's box (in a real window once the box is
        // gone, when the window has the keyboard again), and the number
        // stays on screen, selected, for correction, where a redraw showed
        // the stored one (none) over it.
        QString digitos = ui->DeCpfCnpjBenef->text();
        digitos.remove(QRegularExpression(QStringLiteral("\\D")));
        const bool recusado = Item && !digitos.isEmpty() && digitos != Item->Beneficiario().GetNi();
        if (Item && !redesenhando_ && !incluindo_ && !recusado)
            RefazTela();
    });

    ui->DeNomeBenef->OnPressEnter = [this](QObject *) { TRoteadorFoco::Protege([this] { DeNomeBenefPressEnter(); }); };
    ui->DgrRendimentosDeducoes->OnPressEnter = [this](QObject *) {
        TRoteadorFoco::Protege([this] {
            if (!PodeFocar(ui->DeCpfCnpjBenef))
                return;
            if (SalvaZorvItem() != 0)
                return;
            BbAddClick(nullptr);
            Foca(ui->DeCpfCnpjBenef);
        });
    };
    connect(ui->DeCpfCnpjBenef, &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (texto.trimmed().isEmpty() && !texto.isEmpty())
            ui->DeCpfCnpjBenef->clear();
    });
    connect(ui->DblcCodRet, &QLineEdit::textChanged, this, [this] { TRoteadorFoco::Protege([this] { DblcCodRetChange(); }); });
    // The grid's every layout (a record brought up, the window resized) sets
    // its titles back; the code's name for the withheld column stays.
    ui->DgrRendimentosDeducoes->AposRedimensionar = [this] { NomeiaColunaRetido(); };
    ui->DblcCodRet->OnCloseUp = [this](QObject *, TDataSet *, TDataSet *, bool) {
        TRoteadorFoco::Protege([this] { DblcCodRetCloseUp(); });
    };
    ui->DblcCodRet->OnBeforeDropDown = [this](QObject *) {
        // The list waits for the beneficiary: the key or click that asked
        // for it sends the cursor to what is missing, and nothing opens
        // (the silent abort stops the opening; the combo's handlers end it).
        QWidget *falta = nullptr;
        if (ui->DeCpfCnpjBenef->text().trimmed().isEmpty())
            falta = ui->DeCpfCnpjBenef;
        else if (ui->DeNomeBenef->text().trimmed().isEmpty() && PodeFocar(ui->DeNomeBenef))
            falta = ui->DeNomeBenef;
        if (!falta)
            return;
        Foca(falta);
        throw EAbort();
    };
    ui->DblcCodRet->installEventFilter(this);
    ui->chkMolestia->installEventFilter(this);
    ui->edtDataMolestia->installEventFilter(this);
    ui->edtAnualEspecificarOutros->installEventFilter(this);
    ui->DgsRendimentosIsentos->installEventFilter(this);
    ui->DgsRendimentosIsentos->OnDrawCell = [this](QPainter &p, int c, int r, const QRect &area, TGridDrawState e) {
        DgsRendimentosIsentosDrawCell(p, c, r, area, e);
    };
    connect(ui->chkMolestia, &QCheckBox::clicked, this, [this] { TRoteadorFoco::Protege([this] { chkMolestiaClick(); }); });
    ui->edtDataMolestia->OnDropDown = [this](QObject *) {
        if (!Zorv)
            return;
        // An empty date opens the calendar at the start of the calendar year.
        if (ui->edtDataMolestia->Value() <= 1) {
            const QDate inicio(Zorv->GetAnoCalendario().toInt(), 1, 1);
            if (inicio.isValid())
                ui->edtDataMolestia->StoreDateTime(datetimevalue::fromDate(inicio));
        }
    };
    ui->edtDataMolestia->OnCloseUp = [this](QObject *) {
        if (ui->edtDataMolestia->Value() == 1)
            ui->edtDataMolestia->ClearDate();
    };
    ui->edtAnualEspecificarOutros->AposModificar = [this](QObject *) {
        if (Item)
            Item->Isentos().SetAlterado(true);
    };
}

// --- opening and closing --------------------------------------------------------

void TFrBeneficiarios::AplicaCores()
{
    // The house colours come from the declaration frame's style sheet; the
    // button bar and the illness panel are field panels of this screen. Set
    // once, as the screen is built and before its widgets are first polished:
    // a sheet set later (at the first opening) polishes every widget of the
    // screen a second time.
    const QString folha = QStringLiteral(
        "QFrame#Panel10, QFrame#Panel8 { background: #DFE8ED; border: 1px solid #B9D0DE; }"
        "QFrame#Panel10 QLabel, QFrame#Panel8 QLabel { background: #DFE8ED; color: #002D52; font-weight: bold; border: none; }"
        "QFrame#pnlMolestia { background: #DFE8ED; border: 1px solid #B9D0DE; }"
        "QFrame#pnlMolestia QFrame, QFrame#pnlMolestia QLabel, QFrame#pnlMolestia QCheckBox"
        " { background: #DFE8ED; border: none; color: #525252; }"
        "QFrame#Panel6 QLabel { font-weight: normal; }"
        "QLineEdit#edtCdDescricao { background: #E1E1E1; }"
        "QComboBox#cmbTipoProcesso:disabled { background: #E1E1E1; }");
    setStyleSheet(folha);
}

void TFrBeneficiarios::Abrir(quint8 tipo, TPosicionar aoPosicionar, QWidget *principal)
{
    AvisoJusticaExibido = false;
    ui->Label12->setText(EhAdv() ? QStringLiteral("  Identificação do processo")
                                 : QStringLiteral("  Identificação do fundo ou clube de investimentos"));
    if (EhAdv()) {
        ui->DblcCodRet->SetReadOnly(true);
        ui->DblcCodRet->setText(QString());
        EhProcesso = true;
    }
    // The report date goes up to the last day of the calendar year.
    if (Zorv) {
        const QDate fim(Zorv->GetAnoCalendario().toInt(), 12, 31);
        ui->edtDataMolestia->SetMinDate(0);
        ui->edtDataMolestia->SetMaxDate(fim.isValid() ? datetimevalue::fromDate(fim) : 0);
    }
    Navegando = false;
    TipoFrame = tipo;
    AoPosicionar = std::move(aoPosicionar);
    FormPrincipal = principal;
    // The code table is read through the collection of codes, which gives
    // the query its connection.
    IBQryCodigos->close();
    if (tipo != 0) {
        // The fund or process comes first; its items follow it.
        ui->pnlMolestia->hide();
        ui->pnlIdentificacao->setEnabled(true);
        ui->pnlIdentificacao->show();
        habdesabbotoesbenef(false);
        AbrirAnexo();
    } else {
        ui->pnlIdentificacao->setEnabled(false);
        ui->pnlIdentificacao->hide();
        habdesabbotoesbenef(true);
        AnexoItens = Zorv;
        aberto_ = true;
        AbrirItens();
    }
    MostraPaginaItem(ui->TSRendimentosTrib);
    if (!EhAdv())
        ui->edtCdDescricao->clear();
}

// The item's edits and grids let go of it, the item goes, and the screen
// forgets the source's collection (its source frees it).
void TFrBeneficiarios::SoltaItem()
{
    for (TZorvEdit *e : {ui->DeNomeBenef, ui->edtAnualLucrosDiv96, ui->edtAnualTitularSocio, ui->edtAnualOutros,
                         ui->edtAnualEspecificarOutros})
        e->AssociaDado(nullptr);
    ui->DeCpfCnpjBenef->SetNi(nullptr);
    ui->DgrRendimentosDeducoes->SetZorvItem(nullptr);
    ui->DgsSubJudiceDeducoes->SetZorvItem(nullptr);
    ui->DgcCompensacao->AssociaItem(nullptr);
    ui->DgsRendimentosIsentos->AssociaItem(nullptr);
    Item.reset();
    ColecaoItens = nullptr;
}

void TFrBeneficiarios::Fechar()
{
    if (!aberto_ && !Item)
        return;
    SoltaItem();
    IBQryCodigos->close();
    cdsCodigos_->EmptyDataSet();
    AnexoItens = nullptr;
    FecharAnexo();
    AoPosicionar = nullptr;
    FormPrincipal = nullptr;
    aberto_ = false;
}

void TFrBeneficiarios::AbrirItens()
{
    if (!AnexoItens || !Zorv)
        return;
    // Painted now; the keys typed meanwhile wait, in order, for what follows.
    TrabalhoProprio::Processa();
    // What was handled meanwhile may have closed the source (the
    // declaration closed, another fund chosen): its collections are gone.
    if (!AnexoItens || !Zorv)
        return;
    ColecaoItens = AnexoItens->GetColecaoItens();
    if (ColecaoItens)
        ColecaoItens->SetLeituraSequencial(false);
    ChaveIncluida.clear();
    Item = std::make_unique<TZorvItem>(Zorv, AnexoItens);
    Item->SetErros(Zorv->Erros());
    Item->SetTipoAnexoItem(EhAdv() ? 1 : 0);
    CarregaListaCodigos();
    Item->Limpa();
    Item->SetAlterado(false);
    if (!EhAdv())
        ui->edtCdDescricao->clear();
    PosicaoItem = 0;
    TotalItens = 0;
    ui->DeCpfCnpjBenef->SetNi(&Item->Beneficiario());
    ui->DeNomeBenef->AssociaDado(&Item->Beneficiario().Nome());
    RefazTela();
    AtualizaBotoes();
    ui->BbLast->setEnabled(false);
    ui->BbNext->setEnabled(false);
}

void TFrBeneficiarios::CarregaListaCodigos()
{
    if (!Zorv || !AnexoItens)
        return;
    TColecaoCodigoRetencao *codigos = AnexoItens->GetColecaoCodigoRetencao();
    if (!codigos)
        return;
    const QString anexo = EhAdv() ? QStringLiteral("2") : (EhAnexo() ? QStringLiteral("1") : QStringLiteral("0"));
    const quint8 tipoBenef = Item ? Item->Beneficiario().Tipo() : quint8(TipoNiIndefinido);
    // The list depends on these alone (the code table does not change while
    // the program runs): a redraw of the same kind of beneficiary keeps it.
    const QString chave = QStringList{Zorv->GetAnoCalendario(), QString::number(Zorv->GetCodigoNatureza()), anexo,
                                      QString::number(EhAdv() ? 1 : 0),
                                      tipoBenef == TipoNiCpf    ? QStringLiteral("F")
                                      : tipoBenef == TipoNiCnpj ? QStringLiteral("J")
                                                                : QString()}
                              .join(u'|');
    if (chave == chaveListaCodigos_ && IBQryCodigos->active())
        return;
    chaveListaCodigos_.clear();
    try {
        if (tipoBenef == TipoNiCpf || tipoBenef == TipoNiCnpj)
            codigos->ListaCodigosPorTipo(*Zorv, IBQryCodigos.get(),
                                         tipoBenef == TipoNiCpf ? QStringLiteral("F") : QStringLiteral("J"),
                                         EhAdv() ? 1 : 0, anexo);
        else
            codigos->ListaCodigos(*Zorv, IBQryCodigos.get(), EhAdv() ? 1 : 0, anexo);
    } catch (const fb::Error &e) {
        TErro::ExibeMensagem(e.userMessage(QStringLiteral("Não foi possível abrir a consulta")),
                             TErro::Erro);
        return;
    }
    CopiaListaCodigos();
    chaveListaCodigos_ = chave;
}

void TFrBeneficiarios::CopiaListaCodigos()
{
    // The query's rows feed the box's list (a dataset the combo can read).
    const QString atual = TextoCodigo();
    cdsCodigos_->DisableControls();
    cdsCodigos_->EmptyDataSet();
    if (IBQryCodigos->active()) {
        const int cCodigo = IBQryCodigos->fieldIndex(QStringLiteral("COD_RETENCAO"));
        const int cResumo = IBQryCodigos->fieldIndex(QStringLiteral("RESUMO"));
        const int cPfPj = IBQryCodigos->fieldIndex(QStringLiteral("PF_PJ_AMBOS"));
        IBQryCodigos->first();
        QString anterior;
        while (!IBQryCodigos->eof()) {
            const QString codigo = IBQryCodigos->field(cCodigo).asString().trimmed();
            const QString pfPj = IBQryCodigos->field(cPfPj).asString().trimmed();
            if (codigo != anterior) {
                const bool pf = pfPj == QLatin1String("F") || pfPj == QLatin1String("A");
                const bool pj = pfPj == QLatin1String("J") || pfPj == QLatin1String("A");
                cdsCodigos_->AppendRecord({codigo, IBQryCodigos->field(cResumo).asString().trimmed(),
                                           pf ? QStringLiteral("True") : QStringLiteral("False"),
                                           pj ? QStringLiteral("True") : QStringLiteral("False")});
            }
            anterior = codigo;
            IBQryCodigos->next();
        }
    }
    cdsCodigos_->First();
    cdsCodigos_->EnableControls();
    if (!atual.isEmpty()) {
        const QSignalBlocker bloqueio(ui->DblcCodRet);
        ui->DblcCodRet->setText(atual);
    }
}

QString TFrBeneficiarios::ResumoDoCodigo(const QString &codigo) const
{
    if (codigo.isEmpty() || !cdsCodigos_->Active())
        return QString();
    TField *campoCodigo = cdsCodigos_->FieldByName(QStringLiteral("COD_RETENCAO"));
    TField *campoResumo = cdsCodigos_->FieldByName(QStringLiteral("RESUMO"));
    QString resumo;
    const int marca = cdsCodigos_->RecNo();
    for (cdsCodigos_->First(); !cdsCodigos_->Eof(); cdsCodigos_->Next())
        if (campoCodigo->AsString() == codigo) {
            resumo = campoResumo->AsString();
            break;
        }
    if (marca > 0)
        cdsCodigos_->SetRecNo(marca);
    if (resumo.isEmpty() && Item && Item->CodigoRetencao().GetCodigo() == codigo)
        resumo = Item->CodigoRetencao().GetResumo();
    return resumo;
}

void TFrBeneficiarios::MostraCodigo(const QString &codigo)
{
    {
        const QSignalBlocker bloqueio(ui->DblcCodRet);
        ui->DblcCodRet->setText(codigo);
    }
    ui->edtCdDescricao->setText(ResumoDoCodigo(codigo));
    ui->edtCdDescricao->setCursorPosition(0);
}

void TFrBeneficiarios::FrameEnter()
{
    if (!Zorv || !Item)
        return;
    try {
        if (ColecaoItens && !Item->Beneficiario().Nome().Nome().isEmpty() && ColecaoItens->Localiza(*Item))
            ColecaoItens->Carrega(*Item);
        CarregaListaCodigos();
        MostraCodigo(Item->CodigoRetencao().GetCodigo());
    } catch (const TErro &e) {
        e.Exibe();
    }
    ui->DblcCodRet->setEnabled(true);
    RefazTela();
}

// --- the counter and the buttons ----------------------------------------------------

void TFrBeneficiarios::AtualizaContador()
{
    if (!AnexoItens || AnexoItens->GetChaveFonte().isEmpty() || !ColecaoItens || !Item) {
        ui->lblContador->clear();
        return;
    }
    const int fonte = AnexoItens->GetChaveFonte().toInt();
    TotalItens = ColecaoItens->TotalBeneficiariosFonte(fonte);
    PosicaoItem = Item->GetChave().isEmpty() ? 0 : ColecaoItens->PosicaoItem(fonte, Item->GetChave().toInt());
    if (!ui->DeCpfCnpjBenef->text().isEmpty() && PosicaoItem != 0) {
        ui->lblContador->setText(QStringLiteral("%1/%2").arg(qMin(PosicaoItem, TotalItens)).arg(TotalItens));
    } else {
        ui->lblContador->setText(QStringLiteral("%1/%1").arg(TotalItens + 1));
        TotalItens = TotalItens + 1;
        PosicaoItem = TotalItens;
    }
}

void TFrBeneficiarios::AtualizaBotoes()
{
    for (TZorvButton *b : {ui->BbFirst, ui->BbPrior, ui->BbNext, ui->BbLast})
        b->setEnabled(false);
    ui->BbFirst->setEnabled(PosicaoItem > 1);
    ui->BbPrior->setEnabled(PosicaoItem > 1);
    ui->BbLast->setEnabled(PosicaoItem < TotalItens);
    ui->BbNext->setEnabled(PosicaoItem < TotalItens);
    if (!ui->DeCpfCnpjBenef->text().isEmpty()) {
        ui->BbDelete->setEnabled(true);
        if (TipoFrame == 0)
            ui->BbAdd->setEnabled(true);
    } else {
        ui->BbDelete->setEnabled(false);
    }
    // The search window is not part of the program yet: the button works
    // only when someone answers it.
    const bool pesquisa = TotalItens != 0 && !(PosicaoItem == 1 && ui->DeCpfCnpjBenef->text().isEmpty());
    ui->btnPesqBen->setEnabled(pesquisa && static_cast<bool>(OnPesquisar));
}

void TFrBeneficiarios::habdesabbotoesbenef(bool on)
{
    ui->BbAdd->setEnabled(on);
    ui->BbDesfazer->setEnabled(on);
}

// --- tree -------------------------------------------------------------------------

void TFrBeneficiarios::DescreveTitulo(const QString &descricao)
{
    if (!descricao.isEmpty())
        ui->pnlDesc->setText(descricao);
}

// The node the tree marks is the page held as shown: the tree's next move
// (Down, Return) and a click on the node marked start from the page the clerk
// sees.
void TFrBeneficiarios::SelecionaNo(qint32 codigo)
{
    FichaAtual = codigo;
    if (SelecionaNoArvore)
        DescreveTitulo(SelecionaNoArvore(codigo));
}

void TFrBeneficiarios::SincronizaArvore()
{
    const int base = EhAdv() ? 400 : (EhAnexo() ? 300 : 200);
    QWidget *pagina = ui->PCZorvItem->currentWidget();
    int codigo = base + 1;
    if (pagina == ui->TSCompensacao)
        codigo = base + 2;
    else if (pagina == ui->TSSubJudice)
        codigo = base + 3;
    else if (pagina == ui->TsRendimentosIsentos && !EhAdv())
        codigo = base + 4;
    else if (ui->pnlDtMolestia->isVisible() && ui->pnlMolestia->isVisible() && (TipoFrame == 0 || ultimaFichaMolestia_))
        codigo = base + 6;
    FichaAtual = codigo;
    SelecionaNo(codigo);
}

// --- the item pages ------------------------------------------------------------

void TFrBeneficiarios::MostraPaginaItem(QWidget *pagina)
{
    if (ui->PCZorvItem->currentWidget() != pagina)
        ui->PCZorvItem->setCurrentWidget(pagina);
    ExibeIsentosAnuais(pagina == ui->TsRendimentosIsentos && Item && Item->CodigoRetencao().PossuiIsentos);
    if (pagina == ui->TsRendimentosIsentos)
        RefazTelaDependeCodigo();
    else
        ui->PCZorvItem->setMaximumHeight(QWIDGETSIZE_MAX);
}

QWidget *TFrBeneficiarios::PrimeiraGrade() const
{
    for (QWidget *g : {static_cast<QWidget *>(ui->DgrRendimentosDeducoes), static_cast<QWidget *>(ui->DgcCompensacao),
                       static_cast<QWidget *>(ui->DgsSubJudiceDeducoes)})
        if (PodeFocar(g))
            return g;
    return nullptr;
}

void TFrBeneficiarios::MostraFicha(qint32 codigo)
{
    const int centena = (codigo / 100) * 100;
    const int resto = codigo - centena;
    const bool minhaCentena = centena == (EhAdv() ? 400 : (EhAnexo() ? 300 : 200));
    if (!minhaCentena || resto < 1 || resto > 6 || resto == 5) {
        ultimaFichaMolestia_ = false;
        return;
    }
    ultimaFichaMolestia_ = resto == 6;
    TZorvGridRendimentosDeducoes *grade = ui->DgrRendimentosDeducoes;
    switch (resto) {
    case 1:
    case 6:
        MostraPaginaItem(ui->TSRendimentosTrib);
        if (!ui->DeCpfCnpjBenef->text().isEmpty()) {
            if (resto == 6 && ui->pnlMolestia->isVisible()) {
                ui->pnlChkMolestia->hide();
                ui->pnlDtMolestia->show();
                grade->SetModoMolestia(true);
            } else if (ui->chkMolestia->isChecked()) {
                grade->SetModoMolestia(false);
                ui->pnlChkMolestia->show();
                ui->pnlDtMolestia->hide();
            }
            Foca(grade);
            if (grade->hasFocus()) {
                QKeyEvent inicio(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
                QCoreApplication::sendEvent(grade, &inicio);
            }
        } else if (EhAdv() && (ui->DeNrProcesso->text().trimmed().isEmpty() || ui->cmbTipoProcesso->currentIndex() < 0)) {
            // A process's beneficiaries come after its number and its court.
            Foca(ui->DeNrProcesso->text().trimmed().isEmpty() ? static_cast<QWidget *>(ui->DeNrProcesso)
                                                               : ui->cmbTipoProcesso);
        } else {
            Foca(ui->DeCpfCnpjBenef);
        }
        break;
    case 2:
    case 3:
        if (Item && Item->CodigoRetencao().SubJudice) {
            QWidget *pagina = resto == 2 ? static_cast<QWidget *>(ui->TSCompensacao) : ui->TSSubJudice;
            pagina->setEnabled(true);
            MostraPaginaItem(pagina);
            if (ui->chkMolestia->isChecked()) {
                ui->pnlChkMolestia->show();
                ui->pnlDtMolestia->hide();
            }
            Foca(resto == 2 ? static_cast<QWidget *>(ui->DgcCompensacao) : ui->DgsSubJudiceDeducoes);
        } else {
            // A code without these pages leaves the page shown; the node
            // marked and the page held as shown go back to it, or a title
            // or the next move in the tree would start from a page not shown.
            SincronizaArvore();
        }
        break;
    case 4:
        MostraPaginaItem(ui->TsRendimentosIsentos);
        if (PodeFocar(ui->DgsRendimentosIsentos) && ui->PCZorvItem->maximumHeight() > 0)
            Foca(ui->DgsRendimentosIsentos);
        else {
            QWidget *anual = nullptr;
            for (QWidget *w : {static_cast<QWidget *>(ui->edtAnualLucrosDiv96), static_cast<QWidget *>(ui->edtAnualTitularSocio),
                               static_cast<QWidget *>(ui->edtAnualEspecificarOutros)})
                if (!anual && PodeFocar(w))
                    anual = w;
            Foca(anual ? anual : ui->DeCpfCnpjBenef);
        }
        break;
    default: break;
    }
}

// --- redrawing ----------------------------------------------------------------------

void TFrBeneficiarios::RefazTela()
{
    if (!Item || redesenhando_)
        return;
    redesenhando_ = true;
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{redesenhando_};
    TCodigoRetencao &cod = Item->CodigoRetencao();
    const bool pessoa = Item->Beneficiario().Tipo() == TipoNiCpf;
    const bool empresa = Item->Beneficiario().Tipo() == TipoNiCnpj;
    if (!EhAdv())
        MostraCodigo(cod.GetCodigo());
    // The key fields show the item (the number edit does not observe it).
    ui->DeCpfCnpjBenef->SetNi(&Item->Beneficiario());
    ui->DeNomeBenef->AssociaDado(&Item->Beneficiario().Nome());
    ui->DgrRendimentosDeducoes->SetZorvItem(Item.get());
    ui->DgsSubJudiceDeducoes->SetZorvItem(Item.get());
    ui->DgcCompensacao->AssociaItem(Item.get());
    ui->DgsRendimentosIsentos->AssociaItem(Item.get());

    // Serious illness: a company paying a person under a code that admits it.
    if (!TextoCodigo().isEmpty())
        ui->DeNomeBenef->setMaxLength(pessoa ? 60 : 150);
    const bool declaranteEmpresa = Zorv && Zorv->GetContribuinte()->Tipo() == TipoNiCnpj;
    if (TipoFrame == 0 && declaranteEmpresa && pessoa && cod.GetIsentoRIMOG()) {
        ui->pnlMolestia->show();
        // The illness page shown keeps its report date through a redraw (the
        // cursor going round the page through the number).
        if ((ui->chkMolestia->isChecked() && (FichaAtual == 206 || FichaAtual == 306 || FichaAtual == 406))
            || ultimaFichaMolestia_) {
            ui->pnlChkMolestia->hide();
            ui->pnlDtMolestia->show();
        } else {
            ui->pnlChkMolestia->show();
            ui->pnlDtMolestia->hide();
        }
    } else {
        ui->chkMolestia->setChecked(false);
        ui->pnlMolestia->hide();
    }

    // Deduction columns.
    const QString pfPj = cod.GetPfPjAmbos();
    for (TZorvGridMesesDeducoes *g :
         {static_cast<TZorvGridMesesDeducoes *>(ui->DgrRendimentosDeducoes),
          static_cast<TZorvGridMesesDeducoes *>(ui->DgsSubJudiceDeducoes)}) {
        if (pfPj == QLatin1String("J") || (pfPj == QLatin1String("A") && empresa)) {
            g->SetDeducao(false);
            g->SetDeducaoPO(false);
            g->SetDeducaoPP(false);
            g->SetDeducaoDP(false);
            g->SetDeducaoPA(false);
            g->SetMultiLinha(false);
        } else {
            g->SetDeducao(cod.GetDeducaoTotal());
            g->SetDeducaoPO(cod.GetDeducaoRTPO());
            g->SetDeducaoPP(cod.GetDeducaoRTPP());
            g->SetDeducaoDP(cod.GetDeducaoRTDP());
            g->SetDeducaoPA(cod.GetDeducaoRTPA());
            g->SetMultiLinha(cod.GetDeducaoRTPO() || cod.GetDeducaoRTPP() || cod.GetDeducaoRTDP() || cod.GetDeducaoRTPA());
        }
    }
    ui->DgrRendimentosDeducoes->SetMolestia(ui->pnlMolestia->isVisible() && ui->chkMolestia->isChecked());

    if (OnMudouCdRetencao) {
        if (pessoa)
            OnMudouCdRetencao(cod.SubJudice, cod.PossuiIsentos);
        else
            OnMudouCdRetencao(false, false);
    }

    // The report date.
    const QString data = Item->DataLaudo().GetTexto();
    const QDate laudo = QDate::fromString(QString(data).replace(QLatin1Char('.'), QLatin1Char('/')), QStringLiteral("dd/MM/yyyy"));
    if (!data.isEmpty() && data != kSemData && data != kSemDataPonto && laudo.isValid())
        TRoteadorFoco::Protege([&] { ui->edtDataMolestia->StoreDateTime(datetimevalue::fromDate(laudo)); });
    else
        ui->edtDataMolestia->ClearDate();
    {
        const QSignalBlocker bloqueio(ui->chkMolestia);
        if (ui->pnlMolestia->isVisible())
            ui->chkMolestia->setChecked(Item->InMolestia().GetTexto() == QLatin1String("S"));
    }
    ui->DgrRendimentosDeducoes->SetMolestia(ui->pnlMolestia->isVisible() && ui->chkMolestia->isChecked());

    RefazTelaDependeCodigo();

    // The codes offered follow the beneficiary's kind.
    if (!EhAdv()) {
        if (pessoa || empresa)
            CarregaListaCodigos();
        MostraCodigo(cod.GetCodigo());
    }
    AtualizaContador();
    if (TipoFrame == 0 && !EhAnexo())
        ui->pnlDesc->setText(ui->pnlDesc->text().isEmpty() ? QStringLiteral("Beneficiário do declarante")
                                                            : ui->pnlDesc->text());
    else if (EhAdv())
        ui->pnlDesc->setText(QStringLiteral("Justiça do trabalho/federal/estadual/Distrito Federal"));
    else
        ui->pnlDesc->setText(QStringLiteral("Fundo ou clube de investimentos"));
    ExibeIsentosAnuais(ui->PCZorvItem->currentWidget() == ui->TsRendimentosIsentos && cod.PossuiIsentos);
}

void TFrBeneficiarios::RefazTelaDependeCodigo()
{
    if (!Item)
        return;
    TCodigoRetencao &cod = Item->CodigoRetencao();
    TZorvGridIsentos *isentos = ui->DgsRendimentosIsentos;
    const bool flags[] = {cod.GetIsentoRIP65(), cod.GetIsentoRIBMR(), cod.GetIsentoRIDAC(),
                          cod.GetIsentoRIIRP(), cod.GetIsentoRIAP(),   cod.GetIsentoRIVC()};
    for (int c = 1; c <= 6; ++c)
        isentos->SetColunaVisivel(c, flags[c - 1]);
    const QString codigo = cod.GetCodigo();
    // Cup volunteers: only for a declaration that says so, under 0588.
    isentos->SetColunaVisivel(6, Zorv && Zorv->GetIndicadorCopa() && codigo == QLatin1String("0588"));
    // Medical-residency grants: only some natures of declarant, only 0561 and 0588.
    const int natureza = Zorv ? Zorv->GetCodigoNatureza() : -1;
    if ((natureza >= 0 && natureza < 3) || natureza == 8)
        isentos->SetColunaVisivel(2, codigo == QLatin1String("0561") || codigo == QLatin1String("0588"));
    else
        isentos->SetColunaVisivel(2, false);

    bool algum = false;
    for (bool f : flags)
        algum = algum || f;
    if (!algum && ui->PCZorvItem->currentWidget() == ui->TsRendimentosIsentos) {
        ui->PCZorvItem->setMaximumHeight(0);
        QWidget *destino = nullptr;
        for (QWidget *w : {static_cast<QWidget *>(ui->edtAnualLucrosDiv96), static_cast<QWidget *>(ui->edtAnualTitularSocio),
                           static_cast<QWidget *>(ui->edtAnualEspecificarOutros), static_cast<QWidget *>(ui->DeCpfCnpjBenef)})
            if (!destino && PodeFocar(w))
                destino = w;
        // Only a caret inside the pages folded away, or on its way there
        // (the code's exit runs before the Tab that leaves it moves), goes
        // elsewhere: the number of a new item, which the code's redraw
        // reaches after the caret, keeps it.
        QWidget *foco = FocusGuard::instance().destination();
        if (!foco)
            foco = QApplication::focusWidget();
        if (destino && isVisible() && foco && ui->PCZorvItem->isAncestorOf(foco))
            Foca(destino);
    } else {
        ui->PCZorvItem->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    isentos->AtualizaColunas();

    const bool decimo = cod.GetDecimoTerceiro() && Item->Beneficiario().Tipo() == TipoNiCpf;
    for (TZorvGridMesesBase *g : {static_cast<TZorvGridMesesBase *>(ui->DgrRendimentosDeducoes),
                                  static_cast<TZorvGridMesesBase *>(ui->DgcCompensacao),
                                  static_cast<TZorvGridMesesBase *>(ui->DgsSubJudiceDeducoes),
                                  static_cast<TZorvGridMesesBase *>(ui->DgsRendimentosIsentos)})
        g->SetDecimoTerceiro(decimo);
    if (!decimo)
        Item->ZeraDecimoTerceiro();
    DblcCodRetChange();
}

void TFrBeneficiarios::ExibeIsentosAnuais(bool mostra)
{
    if (!mostra || !Item) {
        ui->Panel6->hide();
        return;
    }
    TCodigoRetencao &cod = Item->CodigoRetencao();
    const bool lucros = cod.GetIsentoRIL96();
    const bool outros = cod.GetIsentoRIO();
    ui->Panel6->setVisible(lucros || outros);
    ui->pnlLucros->setVisible(lucros);
    ui->pnlTitular->setVisible(lucros);
    ui->pnlOutros->setVisible(outros);
    TRendimentosIsentos &i = Item->Isentos();
    ui->edtAnualLucrosDiv96->AssociaDado(i.AnualLucrosDividendos());
    ui->edtAnualTitularSocio->AssociaDado(i.AnualTitularSocio());
    ui->edtAnualOutros->AssociaDado(i.AnualOutros());
    ui->edtAnualEspecificarOutros->AssociaDado(i.EspecificarOutros());
}

bool TFrBeneficiarios::ValidaEspecificacao(const QString &entrada)
{
    const QString texto = entrada.trimmed().toLower();
    if (texto.isEmpty())
        return false;
    int repeticoes = 1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('|'))
            return false;
        if (i > 0 && c == texto.at(i - 1)) {
            ++repeticoes;
            if (repeticoes >= 4)
                return false;
            if (QStringLiteral(",.:;").contains(c))
                return false;
        } else {
            repeticoes = 1;
        }
    }
    bool soDigitos = true;
    bool letra = false;
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            soDigitos = false;
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            letra = true;
    }
    return !soDigitos && letra;
}

// --- the revenue code --------------------------------------------------------------

quint16 TFrBeneficiarios::AtualizaCodigo()
{
    if (!Item)
        return 0;
    TCodigoRetencao anterior;
    Item->CodigoRetencao().CopiaPara(anterior);
    CodigoAnterior = Item->CodigoRetencao().GetCodigo();
    const QString texto = TextoCodigo();
    if (texto == CodigoAnterior && !(!CodigoAnterior.isEmpty() && Item->FoiAlterado()))
        return 0;
    // The court's box always shows the court's code, also over a new item
    // with nothing typed in it (just undone, or just started): the code
    // alone does not make that item worth writing, else every way off the
    // page would ask for a beneficiary's number that nobody typed.
    const bool soCodigo = EhAdv() && Item->GetChave().isEmpty() && Item->Beneficiario().GetNi().isEmpty()
                          && Item->Beneficiario().Nome().Nome().isEmpty() && !Item->FoiAlterado();
    const QString anoCalendario = Zorv ? Zorv->GetAnoCalendario() : QString();
    if (texto != CodigoAnterior) {
        auto novo = std::make_unique<TCodigoRetencao>();
        novo->SetCodigo(texto);
        novo->Ano = anterior.Ano.isEmpty() ? anoCalendario : anterior.Ano;
        novo->SetAnexo(anterior.GetAnexo().isEmpty() ? (EhAdv() ? QStringLiteral("2") : (EhAnexo() ? QStringLiteral("1") : QStringLiteral("0")))
                                                     : anterior.GetAnexo());
        if (AnexoItens && AnexoItens->GetColecaoCodigoRetencao())
            AnexoItens->GetColecaoCodigoRetencao()->BuscaCodigo(*novo);
        if (CodigoAnterior.isEmpty()) {
            novo->Ano = anoCalendario;
            Item->SetCodigoRetencao(std::move(novo));
        } else {
            const bool compativel = novo->CompativelCom(anterior) || Item->Beneficiario().Tipo() == TipoNiCnpj;
            Item->SetCodigoRetencao(std::move(novo));
            if (Item->ValidaCodigoRetencao() == 0) {
                const quint16 mensagem = compativel ? 242 : 243;
                const int resposta = TFormMessageZorv::MostraMensagem(TErro::FormataMensagem(mensagem, QString()),
                                                                      QStringLiteral("Alterar código de receita"), 0x20 | 4);
                if (resposta == 7) {
                    auto velho = std::make_unique<TCodigoRetencao>();
                    anterior.CopiaPara(*velho);
                    Item->SetCodigoRetencao(std::move(velho));
                    MostraCodigo(CodigoAnterior);
                    if (compativel)
                        RefazTela();
                    return 243;
                }
            }
        }
    }
    if (!Item->CodigoRetencao().GetCodigo().isEmpty() && Item->CodigoRetencao().Ano.isEmpty())
        Item->CodigoRetencao().Ano = anoCalendario;
    // A code outside the list the declarant's nature offers (the court's own
    // code, put in the box by the court chosen) describes itself.
    if (ui->edtCdDescricao->text().isEmpty() && Item->CodigoRetencao().GetCodigo() == texto
        && !Item->CodigoRetencao().GetResumo().isEmpty()) {
        ui->edtCdDescricao->setText(Item->CodigoRetencao().GetResumo());
        ui->edtCdDescricao->setCursorPosition(0);
    }
    Item->SetTipoAnexoItem(EhAdv() ? 1 : 0);
    Item->CodigoRetencao().SetAnexo(EhAdv() ? QStringLiteral("2") : (EhAnexo() ? QStringLiteral("1") : QStringLiteral("0")));
    const quint16 r = Item->ValidaCodigoRetencao();
    Item->SetAlterado(!soCodigo);
    if (r == 0) {
        if (!Item->CodigoRetencao().GetCodigo().isEmpty() && Item->GetChave().isEmpty() && ColecaoItens
            && !Item->Beneficiario().GetNi().isEmpty()) {
            if (ColecaoItens->Carrega(*Item))
                Item->SetAlterado(false);
        }
        RefazTela();
    } else {
        auto velho = std::make_unique<TCodigoRetencao>();
        anterior.CopiaPara(*velho);
        Item->SetCodigoRetencao(std::move(velho));
    }
    return r;
}

void TFrBeneficiarios::DblcCodRetChange()
{
    const QString codigo = TextoCodigo();
    if (codigo.isEmpty())
        return;
    if (Item)
        Item->Beneficiario().SetCodigoRetencaoItem(codigo);
    NomeiaColunaRetido();
}

void TFrBeneficiarios::NomeiaColunaRetido()
{
    const QString codigo = TextoCodigo();
    if (codigo.isEmpty())
        return;
    TZorvGridRendimentosDeducoes *g = ui->DgrRendimentosDeducoes;
    const bool largo = g->ColCount() > 4;
    const QString sep = largo ? QStringLiteral("\r") : QStringLiteral(" ");
    g->SetTituloColuna(TZorvGridMesesDeducoes::ColImposto,
                       CodigosValorRetido().contains(codigo) ? QStringLiteral("Valor") + sep + QStringLiteral("Retido")
                                                             : QStringLiteral("Imposto") + sep + QStringLiteral("Retido"));
}

void TFrBeneficiarios::DblcCodRetEnter()
{
    if (ui->DeCpfCnpjBenef->text().trimmed().isEmpty() || ui->DeNomeBenef->text().trimmed().isEmpty()) {
        Foca(ui->DeCpfCnpjBenef);
        return;
    }
    DblcCodRetChange();
    if (ui->DblcCodRet->ReadOnly()) {
        // The court's box takes no typing: the cursor passes on, back to
        // the name when it came back from the item, else into the item.
        if (codigoPeloItem_) {
            Foca(ui->DeNomeBenef);
            return;
        }
        for (QWidget *g : {static_cast<QWidget *>(ui->DgrRendimentosDeducoes), static_cast<QWidget *>(ui->DgcCompensacao),
                           static_cast<QWidget *>(ui->DgsSubJudiceDeducoes), static_cast<QWidget *>(ui->DgsRendimentosIsentos)})
            if (PodeFocar(g)) {
                Foca(g);
                break;
            }
    }
}

void TFrBeneficiarios::DblcCodRetCloseUp()
{
    if (AtualizaCodigo() == 0 && !EhAdv()) {
        MostraPaginaItem(ui->TSRendimentosTrib);
    }
}

void TFrBeneficiarios::DgsRendimentosIsentosDrawCell(QPainter &p, int ACol, int ARow, const QRect &area,
                                                     unsigned estado)
{
    // The exempt grid wears the screen's own colours: a navy title row over
    // light blue-grey cells, each text at its cell's top-left corner, framed.
    TZorvGridIsentos *g = ui->DgsRendimentosIsentos;
    const bool titulo = ARow == 0;
    p.fillRect(area, titulo ? QColor(0, 0, 128) : QColor(220, 229, 236));
    p.setPen(titulo ? QColor(255, 255, 255) : QColor(0, 0, 0));
    p.setFont(g->font());
    p.drawText(area.adjusted(2, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, g->GetCelula(ACol, ARow));
    p.setPen(titulo ? QColor(0, 0, 128) : QColor(185, 208, 222));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(0, 0, -1, -1));
    // The cell with the cursor while the grid has the keyboard: a dotted
    // frame, as the other grids draw it (the colours above cover theirs).
    // With no amount column to type in (a code without exempt income), the
    // month of the cursor's row wears it.
    const bool semColuna = ACol == 0 && ARow == g->Row() && g->hasFocus() && !g->CelulaEditavel(g->Col(), g->Row());
    if ((estado & gdFocused) || semColuna) {
        p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        p.drawRect(area.adjusted(1, 1, -2, -2));
    }
}

bool TFrBeneficiarios::DblcCodRetExit(QWidget *destino)
{
    if (!Item || incluindo_ || ui->DeNomeBenef->text().trimmed().isEmpty())
        return true;
    const bool paraChave = destino == ui->DeCpfCnpjBenef || destino == ui->DeNomeBenef;
    const bool paraGrade = destino == ui->DgrRendimentosDeducoes || destino == ui->DgcCompensacao
                           || destino == ui->DgsSubJudiceDeducoes || destino == ui->TSRendimentosTrib;
    if (TextoCodigo().isEmpty()) {
        if (paraChave || paraGrade)
            return false;
        return true;
    }
    const bool guardadoIgual = !Item->GetChave().isEmpty() && !Item->FoiAlterado()
                               && TextoCodigo() == Item->CodigoRetencao().GetCodigo();
    const quint16 a = AtualizaCodigo();
    if (a == 243) {
        // The user kept the old code: nothing to tell.
        return true;
    }
    if (a != 0) {
        TErro::ExibeMensagem(a == 69 ? TErro::FormataMensagem(69, QString()) : TErro::FormataMensagem(a, TextoCodigo()),
                             TErro::Erro);
        ErroExibido = true;
        return false;
    }
    DblcCodRetChange();
    const quint16 v = Item->Valida();
    // The jump into the item below is for a code just typed, on the way
    // forward: back to the number or the name, or past a stored item's code
    // left as it was, Tab goes to its own next stop.
    if (v == 0 && (paraChave || (guardadoIgual && destino != ui->DblcCodRet)))
        return true;
    if (v == 0) {
        if (TextoCodigo() == QLatin1String("5936") && !AvisoJusticaExibido) {
            AvisoJusticaExibido = true;
            // Told once; the clerk types on past it, into the next field.
            const OrdemTeclas::Passagem passagem;
            TErro::ExibeMensagem(TErro::FormataMensagem(289, QString()), TErro::Informacao);
        }
        // An accepted code leads on into the item: the illness option, else
        // the report date, else the taxable grid, else the taxable page with
        // the tree following it. The focus moves as soon as the exit steps
        // are over, within the move, and only when it stays on this screen
        // (a click on the tree or the menu leaves it for good; a command
        // that checks the code leaves the focus where it puts it).
        if (!destino || destino == ui->DblcCodRet || !isAncestorOf(destino))
            return true;
        TRoteadorFoco::AoFimDaSaida([this] {
            if (!Item || !isVisible())
                return;
            QWidget *agora = QApplication::focusWidget();
            if (!agora || !isAncestorOf(agora))
                return;
            if (PodeFocar(ui->chkMolestia)) {
                MostraFicha(201);
            } else if (PodeFocar(ui->edtDataMolestia)) {
                Foca(ui->edtDataMolestia);
            } else if (PodeFocar(ui->DgrRendimentosDeducoes)) {
                Foca(ui->DgrRendimentosDeducoes);
            } else {
                MostraFicha(201);
                SincronizaArvore();
            }
        });
        return true;
    }
    if (v == 80) {
        TErro::ExibeMensagem(TErro::FormataMensagem(80, Item->Beneficiario().Nome().Nome()), TErro::Erro);
        TRoteadorFoco::AoFimDaSaida([this] { Foca(ui->DeNomeBenef); });
        return true;
    }
    TErro::ExibeMensagem(TErro::FormataMensagem(v, TextoCodigo()), TErro::Erro);
    ErroExibido = true;
    return false;
}

// --- the beneficiary key ------------------------------------------------------------

bool TFrBeneficiarios::DeCpfCnpjBenefExit(QWidget *destino)
{
    if (!ColecaoItens || !Item)
        return true;
    // The bar's buttons take the cursor only by Tab (a click leaves it in
    // the field): going to them is a way off like any other, the number
    // checked on the way.
    // On into the name or the code with no number: both wait for it (the
    // name would send the cursor back here without a word). A record
    // changed or stored is told the number is required and the cursor
    // stays; a blank record with nothing typed holds nothing to keep, so
    // the cursor passes over the fields that wait to what follows them.
    // Back, to the bar or off the page, nothing asks.
    if (ui->DeCpfCnpjBenef->text().trimmed().isEmpty() && destino
        && (destino == ui->DeNomeBenef || destino == ui->DblcCodRet)) {
        if (Item->FoiAlterado() || !Item->GetChave().isEmpty()) {
            TErro::ExibeMensagem(TErro::FormataMensagem(41, QString()), TErro::Erro);
            return false;
        }
        QPointer<QWidget> depois = FocusGuard::nextInTabOrder(ui->DblcCodRet, true);
        TRoteadorFoco::AoFimDaSaida([depois] {
            if (depois)
                depois->setFocus(Qt::TabFocusReason);
        });
        return true;
    }
    TBeneficiarioZorv &benef = Item->Beneficiario();
    ui->DeNomeBenef->setMaxLength(benef.Tipo() == TipoNiCpf ? 60 : 150);
    // A person declarant is not its own beneficiary. A new record is
    // cleared and its field emptied for another number; a stored record
    // keeps its stored number, shown again and selected, so that what is
    // typed next replaces it and Esc or the undo lose nothing (cleared, the
    // record would become a new one, its stored number gone from the screen).
    if (Zorv && Zorv->GetContribuinte()->Tipo() == TipoNiCpf && !benef.GetNi().isEmpty()
        && benef.GetNi() == Zorv->GetContribuinte()->GetNi()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(1, benef.GetNi()), TErro::Erro);
        const TZorvItem *carregado = ColecaoItens->ItemCarregado.get();
        const bool guardado = !Item->GetChave().isEmpty() && carregado && carregado->GetChave() == Item->GetChave();
        if (guardado)
            benef.AtribuiNiSemDV(carregado->Beneficiario().GetNiSemDV());
        else
            Item->Limpa();
        ui->DeCpfCnpjBenef->SetNi(&benef);
        if (guardado)
            ui->DeCpfCnpjBenef->selectAll();
        else
            ui->DeCpfCnpjBenef->clear();
        ErroExibido = true;
        return false;
    }
    if (Item->GetChave().isEmpty() && !benef.GetNi().isEmpty() && !Item->CodigoRetencao().GetCodigo().isEmpty()) {
        if (ColecaoItens->Carrega(*Item))
            Item->SetAlterado(false);
        RefazTela();
    } else if (Item->GetChave().isEmpty()) {
        // The codes offered follow the beneficiary's kind.
        if (!EhAdv())
            CarregaListaCodigos();
    }
    if (!benef.GetNi().isEmpty() && !benef.Nome().Nome().isEmpty() && !TextoCodigo().isEmpty()) {
        const quint16 v = Item->Valida();
        if (v == 80) {
            TErro::ExibeMensagem(TErro::FormataMensagem(80, benef.Nome().Nome()), TErro::Erro);
            TRoteadorFoco::AoFimDaSaida([this] { Foca(ui->DeNomeBenef); });
        } else if (v != 0) {
            TErro::ExibeMensagem(TErro::FormataMensagem(v, QString()), TErro::Erro);
            ErroExibido = true;
            return false;
        }
    }
    AtualizaBotoes();
    return true;
}

bool TFrBeneficiarios::DeNomeBenefExit(QWidget *destino)
{
    if (!ColecaoItens || !Item)
        return true;
    TBeneficiarioZorv &benef = Item->Beneficiario();
    // On into the item with a number and no name: the clerk is told what is
    // missing and stays in the name (the code box would send the cursor back
    // to the number, selected, and the code typed next would replace it).
    // Back to the number, to the bar's buttons or off the beneficiary, the
    // name is no step in the way.
    const bool adiante = destino
                         && (destino == ui->DblcCodRet || ui->pnlMolestia->isAncestorOf(destino)
                             || ui->PCZorvItem->isAncestorOf(destino));
    if (adiante && !ui->DeCpfCnpjBenef->text().trimmed().isEmpty() && ui->DeNomeBenef->text().trimmed().isEmpty()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(191, QString()), TErro::Aviso);
        return false;
    }
    if (!benef.GetNi().isEmpty() && !benef.Nome().Nome().isEmpty() && !TextoCodigo().isEmpty()) {
        const quint16 v = Item->Valida();
        if (v == 80) {
            TErro::ExibeMensagem(TErro::FormataMensagem(80, benef.Nome().Nome()), TErro::Erro);
            return false;
        }
        if (v != 0 && v != 231) {
            TErro::ExibeMensagem(TErro::FormataMensagem(v, QString()), TErro::Erro);
            ErroExibido = true;
            return false;
        }
    }
    return true;
}

bool TFrBeneficiarios::Panel2Exit(QWidget *destino)
{
    const bool paraDentro = destino == ui->DgrRendimentosDeducoes || destino == ui->DgcCompensacao
                            || destino == ui->DgsSubJudiceDeducoes;
    if (!paraDentro)
        return true;
    // The item's grids wait for the key: the focus goes to the first of the
    // number, the name and the code that is missing, once the exit steps are
    // over; a click or key in that very field keeps it there.
    QWidget *falta = nullptr;
    if (ui->DeCpfCnpjBenef->text().trimmed().isEmpty())
        falta = ui->DeCpfCnpjBenef;
    else if (ui->DeNomeBenef->text().trimmed().isEmpty())
        falta = ui->DeNomeBenef;
    else if (TextoCodigo().isEmpty())
        falta = ui->DblcCodRet;
    if (!falta)
        return true;
    if (falta->hasFocus())
        return false;
    TRoteadorFoco::AoFimDaSaida([this, falta] { Foca(falta); });
    return true;
}

void TFrBeneficiarios::DeNomeBenefEnter()
{
    if (ui->DeCpfCnpjBenef->text().trimmed().isEmpty())
        Foca(ui->DeCpfCnpjBenef);
}

void TFrBeneficiarios::DeNomeBenefPressEnter()
{
    if (ui->DeNomeBenef->text().trimmed().isEmpty()) {
        Foca(ui->DeNomeBenef);
        return;
    }
    if (PodeFocar(ui->DblcCodRet))
        Foca(ui->DblcCodRet);
}

void TFrBeneficiarios::PCZorvItemEnter()
{
    if (!Item) {
        Foca(ui->DeCpfCnpjBenef);
        return;
    }
    SincronizaArvore();
}

bool TFrBeneficiarios::PCZorvItemExit()
{
    SalvaZorvItem();
    return true;
}

bool TFrBeneficiarios::Panel6Exit()
{
    SalvaZorvItem();
    return true;
}

bool TFrBeneficiarios::pnlDtMolestiaExit()
{
    if (Item && Item->FoiAlterado())
        SalvaZorvItem();
    return true;
}

bool TFrBeneficiarios::edtDataMolestiaExit()
{
    if (!Item)
        return true;
    const double valor = ui->edtDataMolestia->Value();
    if (valor == 1)
        ui->edtDataMolestia->ClearDate();
    const QDate data = valor <= 1 ? QDate() : datetimevalue::toDate(valor);
    Item->DataLaudo().SetTexto(data.isValid() ? DataTexto(data) : QString());
    Item->SetAlterado(true);
    return true;
}

bool TFrBeneficiarios::edtAnualEspecificarOutrosExit()
{
    if (!Item)
        return true;
    if (Item->Isentos().AnualOutros()->GetValor() != 0
        && !ValidaEspecificacao(Item->Isentos().EspecificarOutros()->GetTexto()))
        TErro::ExibeMensagem(TErro::FormataMensagem(235, QString()), TErro::Erro);
    return true;
}

bool TFrBeneficiarios::edtAnualOutrosExit()
{
    if (!Item)
        return true;
    const bool semValor = Item->Isentos().AnualOutros()->GetValor() == 0;
    const QString especificacao = Item->Isentos().EspecificarOutros()->GetTexto();
    if (!semValor && !ValidaEspecificacao(especificacao))
        TErro::ExibeMensagem(TErro::FormataMensagem(235, QString()), TErro::Erro);
    else if (semValor && !especificacao.trimmed().isEmpty())
        TErro::ExibeMensagem(TErro::FormataMensagem(236, QString()), TErro::Erro);
    return true;
}

// --- serious illness -------------------------------------------------------------------

void TFrBeneficiarios::chkMolestiaClick()
{
    if (!Item)
        return;
    const bool marcado = ui->chkMolestia->isChecked();
    ui->DgrRendimentosDeducoes->SetMolestia(marcado);
    if (OnMudouOpcaoMolestia)
        OnMudouOpcaoMolestia(marcado);
    Item->InMolestia().SetTexto(marcado ? QStringLiteral("S") : QStringLiteral("N"));
    Item->SetAlterado(true);
    SalvaZorvItem();
    if (!marcado) {
        ui->edtDataMolestia->ClearDate();
        Item->DataLaudo().SetTexto(QString());
        for (quint8 p = 1; p <= 13; ++p)
            Item->Tributaveis().Deducoes(p)->SetValor(0);
    }
    Item->SetAlterado(true);
    const int base = EhAdv() ? 400 : (EhAnexo() ? 300 : 200);
    int codigo = FichaAtual;
    if (codigo == base + 6 && !marcado)
        codigo = base + 1;
    else if (codigo < base + 1 || codigo > base + 6)
        codigo = base + 1;
    FichaAtual = codigo;
    SelecionaNo(codigo);
}

// --- keys --------------------------------------------------------------------------------

bool TFrBeneficiarios::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (objeto == ui->DblcCodRet) {
        if (tecla->key() == Qt::Key_Escape && !ui->DblcCodRet->IsDroppedDown()) {
            MostraCodigo(CodigoAnterior.isEmpty() && Item ? Item->CodigoRetencao().GetCodigo() : CodigoAnterior);
            return true;
        }
        if (enter && !ui->DblcCodRet->IsDroppedDown() && !EhAdv()) {
            ErroExibido = false;
            if (ui->pnlMolestia->isVisible())
                Foca(ui->pnlChkMolestia->isVisible() ? static_cast<QWidget *>(ui->chkMolestia) : ui->edtDataMolestia);
            else {
                QWidget *pagina = ui->PCZorvItem->currentWidget();
                QWidget *grade = pagina == ui->TSCompensacao       ? static_cast<QWidget *>(ui->DgcCompensacao)
                                 : pagina == ui->TSSubJudice        ? static_cast<QWidget *>(ui->DgsSubJudiceDeducoes)
                                 : pagina == ui->TsRendimentosIsentos ? static_cast<QWidget *>(ui->DgsRendimentosIsentos)
                                                                      : static_cast<QWidget *>(ui->DgrRendimentosDeducoes);
                Foca(grade);
            }
            return true;
        }
        // Only digits and the editing keys go into the code.
        const QString t = tecla->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && !(tecla->modifiers() & Qt::ControlModifier))
            return true;
        return false;
    }
    if (objeto == ui->chkMolestia && enter) {
        if (tecla->modifiers() & Qt::ShiftModifier)
            FocusGuard::moveOn(ui->chkMolestia, false);
        else if (PodeFocar(ui->edtDataMolestia))
            Foca(ui->edtDataMolestia);
        else if (FichaAtual == 204 || FichaAtual == 304)
            Foca(ui->DgsRendimentosIsentos);
        else
            FocusGuard::moveOn(ui->chkMolestia, true);
        return true;
    }
    if (objeto == ui->edtDataMolestia && enter) {
        if (tecla->modifiers() & Qt::ShiftModifier)
            FocusGuard::moveOn(ui->edtDataMolestia, false);
        else if (QWidget *g = PrimeiraGrade())
            Foca(g);
        return true;
    }
    if (objeto == ui->edtAnualEspecificarOutros) {
        if (tecla->text() == QLatin1String("|"))
            return true;
        if (tecla->matches(QKeySequence::Paste)) {
            QApplication::clipboard()->clear();
            return true;
        }
    }
    if (objeto == ui->DgsRendimentosIsentos && tecla->key() == Qt::Key_Tab) {
        TZorvGridIsentos *g = ui->DgsRendimentosIsentos;
        if (g->Row() == g->RowCount() - 1 && g->Col() == 1 && PodeFocar(ui->edtAnualLucrosDiv96)) {
            Foca(ui->edtAnualLucrosDiv96);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- saving -------------------------------------------------------------------------------

quint16 TFrBeneficiarios::SalvaZorvItem()
{
    if (!ColecaoItens || !Item || !(Item->FoiAlterado() || Item->Beneficiario().Alterado()) || SemFonte())
        return 0;
    quint16 r = Item->Valida();
    if (Item->Beneficiario().TipoFundo() == 1 && r == 34 && ui->DeCpfCnpjBenef->text().isEmpty()
        && ui->DeNomeBenef->text().isEmpty())
        return 34;
    if (r != 0) {
        AtualizaBotoes();
        AtualizaContador();
        return r;
    }
    const quint16 b = Item->Beneficiario().Valida();
    if (b != 0) {
        TErro::ExibeMensagem(TErro::FormataMensagem(b, QString()), TErro::Aviso);
        Foca(ui->DeNomeBenef);
        return b;
    }
    const quint16 v = Item->ValidaValoresPorCodigo();
    if (v == 117 || v == 118) {
        TErro::ExibeMensagem(TErro::FormataMensagem(v, Item->CodigoRetencao().GetCodigo()), TErro::Erro,
                             TErro::BotaoOk | TErro::BotaoAjuda, 50600);
        Foca(ui->DblcCodRet);
        return v;
    }
    if (v == 119 || v == 120) {
        TErro::ExibeMensagem(TErro::FormataMensagem(v, Item->CodigoRetencao().GetCodigo()), TErro::Erro);
        Foca(ui->DblcCodRet);
        return v;
    }
    try {
        const bool novo = Item->GetChave().isEmpty();
        ColecaoItens->Grava(*Item);
        if (novo)
            ChaveIncluida = Item->GetChave();
        Item->SetAlterado(false);
        AtualizaBotoes();
        AtualizaContador();
        AtualizaBotoes();
        return 0;
    } catch (const EColecaoError &e) {
        if (e.Gravidade() == TErro::Confirmacao) {
            const int resposta = TErro::ExibeMensagem(e.Message(), TErro::Confirmacao, e.Botoes());
            if (resposta == 6) {
                quint16 resultado = 0;
                try {
                    TZorvItem copia(Zorv, AnexoItens);
                    Item->CopiaPara(copia);
                    copia.SetChave(QString());
                    ColecaoItens->Localiza(copia);
                    ColecaoItens->Localiza(*Item);
                    ColecaoItens->Grava(*Item);
                    Item->SetAlterado(false);
                } catch (const TErro &outro) {
                    outro.Exibe();
                    resultado = outro.Codigo();
                }
                AtualizaBotoes();
                AtualizaContador();
                return resultado;
            }
            if (ColecaoItens->ItemCarregado) {
                ColecaoItens->ItemCarregado->Beneficiario().CopiaPara(Item->Beneficiario());
                ColecaoItens->ItemCarregado->CodigoRetencao().CopiaPara(Item->CodigoRetencao());
            }
            RefazTela();
            return 0;
        }
        if (e.Codigo() == 48)
            Foca(ui->DblcCodRet);
        e.Exibe();
        return e.Codigo();
    }
}

// --- leaving ----------------------------------------------------------------------------

bool TFrBeneficiarios::TemAlteracao() const
{
    if (aberto_ && NumeroSemJustica())
        return true;
    return aberto_ && Item && (Item->FoiAlterado() || Item->Beneficiario().Alterado());
}

bool TFrBeneficiarios::PodeSair(bool deixaProcesso)
{
    if (!aberto_ || !Item)
        return true;
    // The field the cursor was in has been left already, by the one check
    // every way off the page runs (its grid's editor stored, its exit steps
    // run). A process number emptied before its court was chosen leaves
    // nothing to check or to keep.
    if (EhAdv() && ui->DeNrProcesso->text().trimmed().isEmpty() && ui->cmbTipoProcesso->currentIndex() < 0)
        return true;
    if (deixaProcesso && RecusaProcessoSemJustica())
        return false;
    const quint16 a = AtualizaCodigo();
    if (a != 0 && a != 243) {
        if (Item->GetChave().isEmpty())
            return true; // the unfinished new item is dropped
        TErro::ExibeMensagem(TErro::FormataMensagem(a, TextoCodigo()), TErro::Erro);
        Foca(ui->DblcCodRet);
        return false;
    }
    const quint16 s = SalvaZorvItem();
    if (s == 0 || (Item->GetChave().isEmpty() && (s == 34 || s == 35 || s == 36)))
        return true;
    MostraRecusaItem(s);
    return false;
}

// Tells why the item was not written (the messages that the write step
// showed itself are not repeated) and puts the focus where it is mended.
void TFrBeneficiarios::MostraRecusaItem(quint16 s)
{
    if (s == 34 || s == 35 || s == 36) {
        QString ni = ui->DeCpfCnpjBenef->text();
        TNiContribuinte::FormataNi(ni);
        TErro::ExibeMensagem(TErro::FormataMensagem(s, ni), TErro::Erro);
    } else if (s >= 117 && s <= 120) {
        Foca(ui->DblcCodRet);
        return;
    } else if (s != 1 && s != 2 && s != 8 && s != 48 && s != 67 && s != 68 && s != 179) {
        TErro::ExibeMensagem(TErro::FormataMensagem(s, QString()), TErro::Erro);
    }
    if (s == 231) {
        // The code is what is missing: the caret waits in its box, not in
        // CPF/CNPJ, whose selected text the next keys would replace.
        Foca(ui->DblcCodRet);
    } else if (ui->DeNomeBenef->text().isEmpty() && !ui->DeCpfCnpjBenef->text().trimmed().isEmpty())
        Foca(ui->DeNomeBenef);
    else {
        // With no number the name would send the cursor back here, and the
        // number's own check would tell the clerk a second time.
        Foca(ui->DeCpfCnpjBenef);
        ui->DeCpfCnpjBenef->selectAll();
    }
}

void TFrBeneficiarios::PosicionaZorvItem(const QString &chave)
{
    if (!ColecaoItens || !Item || !Zorv)
        return;
    TZorvItem busca(Zorv, AnexoItens);
    busca.SetChave(chave);
    if (!ColecaoItens->Carrega(busca))
        return;
    busca.CopiaPara(*Item);
    Item->SetAlterado(false);
    RefazTela();
    // Another item's amounts start at January. A grid left by its own exit
    // goes back there by itself, but an item led to from the pending-errors
    // window is shown while that window has the keyboard: the focus moves
    // in a window that is not active, no exit runs, and the cell a pending
    // item set (May, say) would take the next item's amount typed after its
    // code and Tab. A grid's month asked for is set after this.
    GradesEmJaneiro();
    AtualizaBotoes();
}

void TFrBeneficiarios::GradesEmJaneiro()
{
    for (TZorvCustomGrid *g : {static_cast<TZorvCustomGrid *>(ui->DgrRendimentosDeducoes),
                               static_cast<TZorvCustomGrid *>(ui->DgcCompensacao),
                               static_cast<TZorvCustomGrid *>(ui->DgsSubJudiceDeducoes),
                               static_cast<TZorvCustomGrid *>(ui->DgsRendimentosIsentos)})
        g->SelecionaCelula(1, 1);
}

// --- navigation ----------------------------------------------------------------------

void TFrBeneficiarios::Navega(int direcao)
{
    if (Navegando || !ColecaoItens || !Item)
        return;
    Navegando = true;
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{Navegando};
    ChaveIncluida.clear();
    const bool novo = Item->GetChave().isEmpty();
    if (!novo || TemAlteracao()) {
        // What is being typed belongs to the item on screen and is stored
        // with it, before another item takes its place; a new item the
        // clerk typed into is stored, or refused, as leaving the page by
        // the tree stores it. The field is left as every way off leaves it.
        if ((DeixaCampo && !DeixaCampo()) || !digitacao::Confirma(this))
            return;
        Foca(ui->DeCpfCnpjBenef);
        if (novo ? !PodeSair(true) : SalvaZorvItem() != 0)
            return;
    } else {
        // A new item with nothing typed into it is simply left.
        digitacao::Descarta(this);
    }
    const int fonte = AnexoItens->GetChaveFonte().toInt();
    bool doBuffer = false;
    if (direcao == -1 && Item->GetChave().isEmpty() && ColecaoItens->ItemCarregado
        && !ColecaoItens->ItemCarregado->GetChave().isEmpty()) {
        ColecaoItens->ItemCarregado->CopiaPara(*Item);
        doBuffer = true;
    }
    if (!doBuffer) {
        switch (direcao) {
        case -2: ColecaoItens->CarregaPrimeiro(*Item); break;
        case -1: ColecaoItens->CarregaAnterior(*Item); break;
        case 1: ColecaoItens->CarregaProximo(*Item); break;
        case 2: ColecaoItens->CarregaUltimo(*Item); break;
        default: break;
        }
    }
    Item->SetAlterado(false);
    Foca(ui->DeCpfCnpjBenef);
    if (Item->Beneficiario().Tipo() == TipoNiCpf && Item->CodigoRetencao().GetIsentoRIMOG())
        ui->DgrRendimentosDeducoes->SetModoMolestia(false);
    switch (direcao) {
    case -2: PosicaoItem = 1; break;
    case -1: if (PosicaoItem > 1) --PosicaoItem; break;
    case 1: if (PosicaoItem < TotalItens) ++PosicaoItem; break;
    case 2: PosicaoItem = ColecaoItens->TotalBeneficiariosFonte(fonte); break;
    default: break;
    }
    RefazTela();
    AtualizaBotoes();
    const int base = EhAdv() ? 400 : (EhAnexo() ? 300 : 200);
    const int resto = FichaAtual - base;
    if (resto >= 1 && resto <= 6 && resto != 5) {
        FichaAtual = base + 1;
        MostraFicha(base + 1);
    }
    MostraPaginaItem(ui->TSRendimentosTrib);
    SelecionaNo(base + 1);
    Foca(ui->DeCpfCnpjBenef);
}

void TFrBeneficiarios::BbFirstClick(QObject *)
{
    Navega(-2);
}

void TFrBeneficiarios::BbPriorClick(QObject *)
{
    Navega(-1);
}

void TFrBeneficiarios::BbNextClick(QObject *)
{
    Navega(1);
}

void TFrBeneficiarios::BbLastClick(QObject *)
{
    Navega(2);
}

void TFrBeneficiarios::BbAddClick(QObject *)
{
    if (!Item || !ColecaoItens)
        return;
    // What is being typed (a name, an amount in a cell) is stored into this
    // item first, as Enter would, never into the new one.
    if (!digitacao::Confirma(this))
        return;
    const QScopedValueRollback<bool> incluindo(incluindo_, true);
    // An item that cannot be written says why: "+" is never silent.
    if (Item->FoiAlterado()) {
        if (const quint16 s = SalvaZorvItem(); s != 0) {
            // A new item without its key fields has nothing to tell yet.
            if (!(Item->GetChave().isEmpty() && (s == 34 || s == 35 || s == 36)))
                MostraRecusaItem(s);
            return;
        }
    }
    if (!ui->DeCpfCnpjBenef->text().isEmpty()) {
        if (ui->DeNomeBenef->text().trimmed().isEmpty()) {
            TErro::ExibeMensagem(TErro::FormataMensagem(191, QString()), TErro::Aviso);
            Foca(ui->DeNomeBenef);
            return;
        }
        if (TextoCodigo().isEmpty() && Item->CodigoRetencao().GetCodigo().isEmpty()) {
            TErro::ExibeMensagem(TErro::FormataMensagem(231, QString()), TErro::Aviso);
            Foca(ui->DblcCodRet);
            return;
        }
        if (!EhAdv()) {
            MostraCodigo(QString());
        }
        Foca(ui->DeCpfCnpjBenef);
        SelecionaNo(EhAdv() ? 401 : (EhAnexo() ? 301 : 201));
    }
    if (Zorv && !Zorv->GetChaveDeclaracao().isEmpty() && ColecaoItens->ItemCarregado)
        Item->CopiaPara(*ColecaoItens->ItemCarregado);
    Item->Limpa();
    Item->SetAlterado(false);
    if (AtualizaCodigo() != 0) {
        MostraCodigo(Item->CodigoRetencao().GetCodigo());
        AtualizaCodigo();
    }
    Item->SetAlterado(false);
    Foca(ui->DeCpfCnpjBenef);
    // Painted now; the keys typed meanwhile wait, in order, for what follows.
    TrabalhoProprio::Processa();
    MostraPaginaItem(ui->TSRendimentosTrib);
    RefazTela();
    // A new record's amounts start at the first amount column, January: the
    // cell the record left behind had its caret in stands, once another code
    // lays the columns out, for another amount.
    GradesEmJaneiro();
    AtualizaBotoes();
    SincronizaArvore();
}

void TFrBeneficiarios::BbDeleteClick(QObject *)
{
    if (!Item || !ColecaoItens)
        return;
    bool excluiu = false;
    if (!Item->GetChave().isEmpty()) {
        const QString args = Item->Beneficiario().GetNiFormatado() + QLatin1Char(';') + TextoCodigo();
        const QPointer<QWidget> digitado(digitacao::Digitado(this));
        if (TErro::ExibeMensagem(TErro::FormataMensagem(13, args), TErro::Confirmacao, TErro::BotaoSim | TErro::BotaoNao) == 6) {
            // What was being typed goes with the item, not into the next.
            digitacao::DescartaEm(digitado);
            ColecaoItens->Exclui(*Item);
            excluiu = true;
            if (AoFicarSemItens && !ColecaoItens->ExistemItens())
                AoFicarSemItens();
        }
    } else {
        digitacao::Descarta(this);
        ColecaoItens->CarregaAtual(*Item);
    }
    Item->SetAlterado(false);
    if (PodeFocar(ui->DeCpfCnpjBenef)) {
        Foca(ui->DeCpfCnpjBenef);
        // A process's beneficiaries are of its court's code, the next one
        // typed too: the box shows it as the item keeps it.
        if (EhAdv())
            AplicaJusticaDoProcesso();
        else
            MostraCodigo(Item->GetChave().isEmpty() ? QString() : Item->CodigoRetencao().GetCodigo());
    }
    RefazTela();
    MostraPaginaItem(ui->TSRendimentosTrib);
    AtualizaBotoes();
    if (excluiu)
        SelecionaNo(EhAdv() ? 401 : (EhAnexo() ? 301 : 201));
}

namespace {
bool ItemSemValores(TZorvItem &item)
{
    return item.Tributaveis().TodosZerados() && item.SubJudice().TodosZerados() && item.SubJudice().SemDepositoJudicial()
        && item.Compensacao().EstaVazio() && item.Isentos().EstaVazio();
}
} // namespace

void TFrBeneficiarios::BbDesfazerClick(QObject *)
{
    if (!Item || !ColecaoItens)
        return;
    // Undo drops what is being typed: the cell or field shows its stored
    // value again, and nothing typed reaches this item or the one shown next.
    digitacao::Descarta(this);
    // A beneficiary just included and stored before any amount was typed is
    // cancelled as a whole: the record leaves the declaration again.
    if (!ChaveIncluida.isEmpty() && Item->GetChave() == ChaveIncluida && ItemSemValores(*Item)) {
        ColecaoItens->Exclui(*Item);
        Item->SetChave(QString());
    }
    ChaveIncluida.clear();
    if (Item->GetChave().isEmpty()) {
        ui->DeCpfCnpjBenef->clear();
        ui->DeNomeBenef->clear();
        if (!EhAdv())
            MostraCodigo(QString());
        Item->Limpa();
    }
    if (ColecaoItens->ExistemItens()) {
        if (ColecaoItens->ItemGravado && !ColecaoItens->ItemGravado->GetChave().isEmpty())
            ColecaoItens->ItemGravado->CopiaPara(*Item);
        ColecaoItens->CarregaUltimo(*Item);
    }
    Item->SetAlterado(false);
    // A process's new beneficiary is of its court's code, as its box shows.
    AplicaJusticaDoProcesso();
    RefazTela(); // the counter follows the item shown
    Foca(ui->DeCpfCnpjBenef);
    AtualizaBotoes();
}
