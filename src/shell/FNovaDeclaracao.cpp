/*
 * Creates a new declaration: the user first picks person or company, then fills in one dialog
 * whose fields, panels and messages adapt to that kind. Values are written into the shared TZorv
 * as fields change or lose the focus, and BbOkClick checks and stores them again before the
 * catalogue creates and opens the declaration. The year and the special situation are tied
 * together, 2014 with Sim and 2013 with Não, so changing one sets the other. FocusGuard asks the
 * exit checks before the focus leaves the number, the name or the event date.
 * ExecutaNovaDeclaracao must choose the kind before the dialog runs, since pessoaFisica_ steers
 * nearly every rule.
 */
#include "shell/FNovaDeclaracao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Resumo.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/WaitCursor.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui/Aparencia.h"
#include "ui/Centraliza.h"
#include "platform/text/DateTimeValue.h"
#include "ui/Excecoes.h"
#include "ui/ZorvEdit.h"
#include "ui/FAguarde.h"
#include "ui/geral.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

namespace {

// Null while no dialog is open. The dialog lives on the stack of ExecutaNovaDeclaracao, and the
// QPointer also clears itself if an exception destroys it early.
QPointer<TFoNovaDeclaracao> &Referencia()
{
    static QPointer<TFoNovaDeclaracao> dialogo;
    return dialogo;
}

QPointer<TfrmTipoDeclarante> &ReferenciaTipo()
{
    static QPointer<TfrmTipoDeclarante> dialogo;
    return dialogo;
}

const QString kAno2013 = QStringLiteral("2013");
const QString kAno2014 = QStringLiteral("2014");

struct NaturezaLista {
    const char *texto;
    int valor;
};
// The code is not the position in the list: the sixth entry, at index 5, stands for 8. Code 9,
// which ConfiguraPessoaFisica sets, is absent because a person never chooses from this list.
const NaturezaLista kNaturezas[] = {
    {"Pessoa jurídica de direito privado", 0},
    {"Órgãos, autarquias e fundações da administração pública federal", 1},
    {"Órgãos, autarquias e fundações da administração pública estadual, municipal ou do distrito federal", 2},
    {"Empresa pública ou sociedade de economia mista federal", 3},
    {"Empresa pública ou sociedade de economia mista estadual, municipal ou do distrito federal", 4},
    {"Entidade com alteração de natureza jurídica (uso restrito)", 8},
};

void Erro(const QString &texto)
{
    TErro::ExibeMensagem(texto, TErro::Erro);
}

} // namespace

// --- declarant-type picker ---------------------------------------------------------------

TfrmTipoDeclarante::TfrmTipoDeclarante(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TfrmTipoDeclarante>())
{
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    ui->bbOK->setIcon(TDmGeral::Instancia().Icone(ImgOk));
    ui->bbCancel->setIcon(TDmGeral::Instancia().Icone(ImgCancelar));
}

TfrmTipoDeclarante::~TfrmTipoDeclarante() = default;

// Still readable after exec() returns, because the radio buttons live as long as the picker
// object.
bool TfrmTipoDeclarante::PessoaJuridica() const { return ui->rbPJ->isChecked(); }
bool TfrmTipoDeclarante::PessoaFisica() const { return ui->rbPF->isChecked(); }

// --- the dialog --------------------------------------------------------------------------------

TFoNovaDeclaracao::TFoNovaDeclaracao(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo)
    : QDialog(dono), ui(std::make_unique<Ui::TFoNovaDeclaracao>()), declaracao_(declaracao), catalogo_(catalogo)
{
    // The widgets get their starting values first and the signals are connected afterwards, so
    // this setup does not run the change handlers or write to the declaration.
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    setStyleSheet(styleSheet()
                  + QStringLiteral("QFrame[painelMarca=\"true\"] { border: none; border-bottom: 1px solid #B9D0DE;"
                                   " background: #DFE8ED; }"
                                   "QFrame#Shape5 QFrame { border: none; }"));
    ui->bbOK->setIcon(TDmGeral::Instancia().Icone(ImgOk));
    ui->bbCancel->setIcon(TDmGeral::Instancia().Icone(ImgCancelar));
    // The depositary's text stands on two lines.
    ui->chkDepositario->setText(ui->chkDepositario->text().replace(QStringLiteral(" de decisão da justiça"),
                                                                   QStringLiteral("\nde decisão da justiça")));

    // The suite's lists: choose a line, never type one.
    ui->CbAnoRet->SetStyle(csDropDownList);
    ui->CbAnoRet->SetItems({kAno2013, kAno2014});
    ui->CbAnoRet->SetItemIndex(0);
    ui->cbbCbTipoEvento->SetStyle(csDropDownList);
    // The position is what gets stored as the event type: 0 for the blank line, 1 and 2 for the
    // two events. BbOkClick turns "nothing selected" (-1) into 0.
    ui->cbbCbTipoEvento->SetItems({QStringLiteral(" "), QStringLiteral("Encerramento de Espólio"),
                                   QStringLiteral("Saída definitiva do país")});
    ui->cbbCbTipoEvento->SetItemIndex(-1);
    // The legal nature shows its text and stands for its code.
    QStringList naturezas;
    // Each item is the text, a tab and the code, for example "...economia mista federal", tab,
    // "3". With the map list on, the text is shown and GetValue answers the code, which Natureza()
    // reads.
    for (const NaturezaLista &n : kNaturezas)
        naturezas << QString::fromUtf8(n.texto) + QLatin1Char('\t') + QString::number(n.valor);
    ui->cbbCbTipoDeclarante->SetStyle(csDropDownList);
    ui->cbbCbTipoDeclarante->SetMapList(true);
    ui->cbbCbTipoDeclarante->SetAutoDropDown(true);
    ui->cbbCbTipoDeclarante->SetItems(naturezas);
    ui->cbbCbTipoDeclarante->SetItemIndex(-1);
    // The event date: a date only, typed day, month and year, field by field.
    // The picker is given no limits of its own (it refuses digits that pass a
    // limit on the way to a whole date): a date of another year takes 2014
    // while it is typed, and the check on leaving the field does the rest.
    ui->edtDataEvento->SetUnboundDataType(uxDTEdtDate);
    ui->edtDataEvento->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->edtDataEvento->SetEpoch(1950);
    ui->edtDataEvento->ClearDate();
    ui->edtDataEvento->UpdateDisplayText();
    // The declaration holds either a complete valid date or an empty text, never a half-typed one,
    // because each change passes through DataEventoValida. It is assigned after the field was
    // cleared above, so that clearing stores nothing.
    ui->edtDataEvento->OnChange = [this](QObject *) {
        declaracao_->SetDataEvento(DataEventoValida());
        AtualizaBotaoOk();
    };
    ui->DeNome->SetAutoAvanco(true);
    ui->pnlPnTipoEvento->hide();
    ui->pnlNatureza->hide();
    for (QFrame *painel : {ui->pnlServicoNotarial, ui->pnlPlanoSaude, ui->pnlFC, ui->pnlDepositario, ui->pnlRemessa,
                           ui->pnlSocioOstensivo, ui->pnlCopa})
        painel->hide();

    // Both situation buttons stand in one group, so that Sim and Não exclude
    // each other even when one is disabled.
    ui->edtNI->installEventFilter(this);
    ui->edtDataEvento->installEventFilter(this);
    ui->DeNome->installEventFilter(this);
    ui->rbRbSimEncerramento->installEventFilter(this);
    ui->rbRbNaoEncerramento->installEventFilter(this);
    // The year decides the special situation: its buttons are no Tab stop
    // (a click that gives one the focus goes on at once, below).
    for (QRadioButton *opcao : {ui->rbRbSimEncerramento, ui->rbRbNaoEncerramento})
        opcao->setFocusPolicy(Qt::ClickFocus);

    // Handlers that can reach the model or the catalogue run inside Protegido, since Qt does not
    // support exceptions that leave a slot.
    connect(ui->bbOK, &QPushButton::clicked, this, [this] { Protegido([this] { BbOkClick(); }); });
    connect(ui->bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // currentIndexChanged also fires when code changes the index, unlike clicked on the buttons
    // below. Code that sets these lists without wanting the handler must block their signals, as
    // SituacaoEspecialClick and RegraMesmaRaiz do.
    connect(ui->CbAnoRet, &QComboBox::currentIndexChanged, this, [this] { Protegido([this] { CbAnoRetChange(); }); });
    connect(ui->cbbCbTipoDeclarante, &QComboBox::currentIndexChanged, this,
            [this] { Protegido([this] { cbbCbTipoDeclaranteChange(); }); });
    connect(ui->rbRbSimEncerramento, &QRadioButton::clicked, this, [this] { Protegido([this] { SituacaoEspecialClick(true); }); });
    connect(ui->rbRbNaoEncerramento, &QRadioButton::clicked, this, [this] { Protegido([this] { SituacaoEspecialClick(false); }); });
    connect(ui->chkServicoNotarial, &QCheckBox::clicked, this, [this] { RegraNotarialPlanoSaude(); });
    for (QLineEdit *edicao : {ui->edtNI, static_cast<QLineEdit *>(ui->DeNome)})
        connect(edicao, &QLineEdit::textChanged, this, &TFoNovaDeclaracao::AtualizaBotaoOk);

    // The answer starts as true, so a check that is cut short inside Protegido lets the focus go
    // instead of trapping the user in the field.
    FocusGuard::instance().watch(ui->edtNI, [this](QWidget *destino) {
        bool sai = true;
        Protegido([&] { sai = edtNIExit(destino); });
        return sai;
    });
    // The controls' own exit checks first (the name stored into its object,
    // the date's typing finished), then the dialog's.
    const auto encadeia = [this](QWidget *campo, FocusGuard::ExitCheck passo) {
        // The control's own check is fetched before watch registers the combined one in its place.
        // Both functions are captured by copy, because the combined check outlives this
        // constructor.
        FocusGuard::ExitCheck doControle = FocusGuard::instance().checkOf(campo);
        FocusGuard::instance().watch(campo, [doControle, passo](QWidget *destino) {
            // The control may have no check of its own, hence the null test. If it refuses, the
            // dialog's step is not run.
            if (doControle && !doControle(destino))
                return false;
            bool sai = true;
            Protegido([&] { sai = passo(destino); });
            return sai;
        });
    };
    encadeia(ui->DeNome, [this](QWidget *destino) { return DeNomeExit(destino); });
    encadeia(ui->edtDataEvento, [this](QWidget *) { return edtDataEventoExit(); });
    AtualizaBotaoOk();
}

TFoNovaDeclaracao::~TFoNovaDeclaracao()
{
    // The registered checks hold a pointer to this dialog, and FocusGuard outlives it. They are
    // removed here while the fields still exist.
    FocusGuard::instance().unwatch(ui->edtNI);
    FocusGuard::instance().unwatch(ui->DeNome);
    FocusGuard::instance().unwatch(ui->edtDataEvento);
}

QString TFoNovaDeclaracao::TextoNi() const
{
    // Works on a copy, so the field keeps its punctuation. This lets the other methods read the
    // number alike whether it shows bare digits or the formatted text set by edtNIExit.
    QString texto = ui->edtNI->text();
    TNi::RemoveMascara(texto);
    return texto.trimmed();
}

bool TFoNovaDeclaracao::CancelarAtivo() const
{
    return QApplication::focusWidget() == ui->bbCancel;
}

void TFoNovaDeclaracao::AjustaAltura()
{
    // The layout is recalculated at once so that adjustSize measures the panels just shown or
    // hidden. During the initial configuration the dialog is not yet visible, so the centring
    // below is skipped.
    if (layout())
        layout()->activate();
    adjustSize();
    // A dialog that grows with its indicators stays centred where it opened.
    if (isVisible())
        TCentralizaJanelas::Centraliza(this, TCentralizaJanelas::Referencia(this));
}

void TFoNovaDeclaracao::ConfiguraPessoaJuridica()
{
    // Set before anything else because message numbers, digit counts and the OK rule depend on it.
    // For a company the flag panels stay hidden until a nature is chosen and ConfiguraNatureza
    // shows those that apply.
    pessoaFisica_ = false;
    declaracao_->GetContribuinte()->SetTipo(TipoNiCnpj);
    declaracao_->SelecionaNaturezas();
    ui->lblNI->setText(QStringLiteral("CNPJ"));
    ui->lblNome->setText(QStringLiteral("Nome empresarial"));
    ui->edtNI->setToolTip(QStringLiteral("CNPJ do declarante pessoa jurídica"));
    ui->DeNome->setToolTip(QStringLiteral("Nome empresarial do declarante pessoa jurídica"));
    ui->CbAnoRet->setToolTip(QStringLiteral("Ano em que foram efetuadas as retenções. É possível preencher declarações dos "
                                            "anos-calendário 2013 e 2014 (extinção)."));
    ui->rbRbSimEncerramento->setToolTip(QStringLiteral("Selecione \"Sim\" caso a declaração seja de encerramento de atividades."));
    ui->rbRbNaoEncerramento->setToolTip(QStringLiteral("Selecione \"Não\" caso a declaração não seja de encerramento de atividades."));
    // Room for the bare digits only; edtNIExit widens the limit when it puts in the punctuation,
    // and edtNIEnter narrows it again.
    ui->edtNI->setMaxLength(14);
    ui->DeNome->setMaxLength(150);
    ui->Label1->setText(QStringLiteral("Declaração de extinção"));
    ui->pnlNatureza->show();
    AjustaAltura();
}

void TFoNovaDeclaracao::ConfiguraPessoaFisica()
{
    pessoaFisica_ = true;
    declaracao_->GetContribuinte()->SetTipo(TipoNiCpf);
    declaracao_->GetContribuinte()->Nome().SetAceitaVazio(false);
    declaracao_->SelecionaNaturezas();
    // A person has the fixed nature 9 and sees no nature list, so the panels that apply are shown
    // directly below instead of through ConfiguraNatureza.
    declaracao_->SetCodigoNatureza(9);
    ui->lblNI->setText(QStringLiteral("CPF"));
    ui->lblNome->setText(QStringLiteral("Nome"));
    ui->Label1->setText(QStringLiteral("Situação especial"));
    ui->edtNI->setToolTip(QStringLiteral("CPF do declarante pessoa física"));
    ui->DeNome->setToolTip(QStringLiteral("Nome do declarante pessoa física"));
    ui->CbAnoRet->setToolTip(QStringLiteral("Ano em que foram efetuadas as retenções. É possível preencher declarações dos "
                                            "anos-calendário 2013 e 2014 (espólio ou saída definitiva do país)."));
    ui->rbRbSimEncerramento->setToolTip(QStringLiteral("Assinale \"Sim\" quando estiver enquadrado nos casos decorrentes de "
                                                       "saída definitiva do país ou encerramento de espólio."));
    ui->rbRbNaoEncerramento->setToolTip(QStringLiteral("Assinale \"Não\" quando não estiver enquadrado nos casos decorrentes de "
                                                       "saída definitiva do país ou encerramento de espólio."));
    ui->edtNI->setMaxLength(11);
    ui->DeNome->setMaxLength(60);
    ui->pnlPnTipoEvento->show();
    ui->pnlServicoNotarial->show();
    ui->pnlPlanoSaude->show();
    ui->pnlRemessa->show();
    // Applied once before the dialog opens, so the health-plan box starts out matching the notary
    // box.
    RegraNotarialPlanoSaude();
    AjustaAltura();
}

void TFoNovaDeclaracao::RegraNotarialPlanoSaude()
{
    // A person declares health-plan payments only as a notary office holder.
    const bool notarial = ui->chkServicoNotarial->isChecked();
    // Unticking matters as much as disabling: ArmazenaMarcas reads the tick even from a disabled
    // box. Ticking the notary box again does not bring the old health-plan tick back.
    ui->chkPlanoSaude->setEnabled(notarial);
    if (!notarial)
        ui->chkPlanoSaude->setChecked(false);
}

void TFoNovaDeclaracao::ConfiguraNatureza(int codigo)
{
    // The code is stored before it is checked, so a code outside the cases below is still kept in
    // the declaration while the panels stay as they were.
    declaracao_->SetCodigoNatureza(codigo);
    QList<QFrame *> mostrados;
    QList<QFrame *> escondidos;
    switch (codigo) {
    case 0:
    case 8:
        // Natures 0 and 8 may use all six panels, so nothing has to be hidden. Natures 1 and 2
        // keep two of them, and 3 and 4 keep four.
        mostrados = {ui->pnlPlanoSaude, ui->pnlFC, ui->pnlDepositario, ui->pnlRemessa, ui->pnlSocioOstensivo, ui->pnlCopa};
        break;
    case 1:
    case 2:
        mostrados = {ui->pnlPlanoSaude, ui->pnlRemessa};
        escondidos = {ui->pnlFC, ui->pnlDepositario, ui->pnlSocioOstensivo, ui->pnlCopa};
        break;
    case 3:
    case 4:
        mostrados = {ui->pnlPlanoSaude, ui->pnlFC, ui->pnlDepositario, ui->pnlRemessa};
        escondidos = {ui->pnlSocioOstensivo, ui->pnlCopa};
        break;
    default:
        return;
    }
    for (QFrame *painel : mostrados)
        painel->show();
    for (QFrame *painel : escondidos) {
        painel->hide();
        // A hidden box would still be read by ArmazenaMarcas. Without this, a flag ticked under
        // nature 0 would be stored after a change to nature 1 that no longer shows it.
        for (QCheckBox *caixa : painel->findChildren<QCheckBox *>())
            caixa->setChecked(false);
    }
    AjustaAltura();
}

int TFoNovaDeclaracao::Natureza() const
{
    // -1 means that no nature is chosen or that its value is no number. Since 0 is a valid nature,
    // callers must compare with zero and not test for truth.
    if (ui->cbbCbTipoDeclarante->ItemIndex() < 0)
        return -1;
    bool ok = false;
    const int codigo = ui->cbbCbTipoDeclarante->GetValue().toInt(&ok);
    return ok ? codigo : -1;
}

void TFoNovaDeclaracao::SelecionaNatureza(int codigo)
{
    // Signals are not blocked here, so a change of index reported by the list goes through
    // cbbCbTipoDeclaranteChange, as a choice by the user does.
    ui->cbbCbTipoDeclarante->ShowValue(QString::number(codigo));
}

void TFoNovaDeclaracao::cbbCbTipoDeclaranteChange()
{
    const int codigo = Natureza();
    // Without a choice the panels stay as they are, but OK is still refreshed and goes grey for a
    // company.
    if (codigo >= 0) {
        if (codigo == 8)
            TErro::ExibeMensagem(TErro::FormataMensagem(141, QString()), TErro::Informacao);
        ConfiguraNatureza(codigo);
    }
    AtualizaBotaoOk();
}

void TFoNovaDeclaracao::CbAnoRetChange()
{
    // A change that arrives while Cancel has the focus is ignored, so the user who is leaving gets
    // no message.
    if (CancelarAtivo())
        return;
    const QString ano = ui->CbAnoRet->currentText();
    declaracao_->SetAnoCalendario(ano);
    const bool extincao = ano == kAno2014;
    if (extincao) {
        // The message follows the declarant's kind, whatever was typed so far.
        const int codigo = pessoaFisica_ ? 142 : 29;
        // The answer is not read: the message informs, and the year has already been set above.
        MessageService::instance().show(TErro::FormataMensagem(codigo, kAno2014), QStringLiteral("Nova declaração"),
                                        MessageService::IconQuestion);
    }
    {
        // The year leaves just one of the two buttons enabled, ticked and bold: Sim for 2014, Não
        // for 2013. Because setChecked does not emit clicked, SituacaoEspecialClick is called by
        // hand after this block.
        const QSignalBlocker b1(ui->rbRbSimEncerramento);
        const QSignalBlocker b2(ui->rbRbNaoEncerramento);
        ui->rbRbSimEncerramento->setEnabled(extincao);
        ui->rbRbNaoEncerramento->setEnabled(!extincao);
        QFont sim = ui->rbRbSimEncerramento->font();
        sim.setBold(extincao);
        ui->rbRbSimEncerramento->setFont(sim);
        QFont nao = ui->rbRbNaoEncerramento->font();
        nao.setBold(!extincao);
        ui->rbRbNaoEncerramento->setFont(nao);
        (extincao ? ui->rbRbSimEncerramento : ui->rbRbNaoEncerramento)->setChecked(true);
    }
    SituacaoEspecialClick(extincao);
    // The catalogue is asked again because the year is part of what is looked up. This waits for a
    // number that is typed and valid; for one not yet listed, the same-root rule runs without
    // copying the flags, so ticks already made are kept.
    if (!TextoNi().isEmpty() && declaracao_->GetContribuinte()->Valida() == 0) {
        declaracao_->SetChaveDeclaracao(QString());
        if (!catalogo_->LocalizaDeclaracao(*declaracao_))
            RegraMesmaRaiz(false, false);
    }
    AtualizaBotaoOk();
}

void TFoNovaDeclaracao::SituacaoEspecialClick(bool sim)
{
    {
        // CbAnoRetChange calls this method, so an unblocked index change here would run it again,
        // and for 2014 show its message too.
        const QSignalBlocker bloqueio(ui->CbAnoRet);
        ui->CbAnoRet->SetItemIndex(sim ? 1 : 0);
    }
    declaracao_->SetAnoCalendario(sim ? kAno2014 : kAno2013);
    declaracao_->SetSituacaoEspecial(sim);
    ui->edtDataEvento->setEnabled(sim);
    // Without a focus policy Tab skips the disabled date. For a person the event type follows the
    // same rule and gets the focus first when Sim is chosen.
    ui->edtDataEvento->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
    if (pessoaFisica_) {
        ui->cbbCbTipoEvento->setEnabled(sim);
        ui->cbbCbTipoEvento->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (sim) {
        (pessoaFisica_ ? static_cast<QWidget *>(ui->cbbCbTipoEvento) : ui->edtDataEvento)->setFocus();
    } else {
        ui->edtDataEvento->ClearDate();
        ui->edtDataEvento->UpdateDisplayText();
        // A typed day left behind would make DataEventoValida refuse a later date: with 31
        // remembered, a new 28/03/2014 would not match. The previous date is dropped too, so that
        // edtDataEventoExit cannot bring it back.
        ui->edtDataEvento->Model().ForgetTypedDay();
        dataEventoAnterior_ = QDate();
        declaracao_->SetDataEvento(QString());
        if (pessoaFisica_)
            ui->cbbCbTipoEvento->SetItemIndex(-1);
    }
    AtualizaBotaoOk();
}

QDate TFoNovaDeclaracao::DataEvento() const
{
    const double valor = ui->edtDataEvento->Value();
    // The picker's value 0 stands for no date and becomes a null QDate, which callers test with
    // isValid().
    return valor == 0 ? QDate() : datetimevalue::toDate(valor);
}

QString TFoNovaDeclaracao::DataEventoValida() const
{
    // A day the month does not have (31/02), which the picker moved to the
    // month's last day, is no date at all.
    const QDate data = DataEvento();
    const int diaDigitado = ui->edtDataEvento->Model().TypedDay();
    // Typing 31/02/2014 leaves the picker on 28/02/2014 with a typed day of 31; the two differ, so
    // the answer is empty. A typed day of 0 means none is remembered, and that comparison is
    // skipped. Both ends of 2014 are accepted.
    if (!data.isValid() || (diaDigitado > 0 && diaDigitado != data.day()) || data < QDate(2014, 1, 1)
        || data > QDate(2014, 12, 31))
        return QString();
    // Nor is a date whose year is still being typed ("04/05/20"): the field
    // shows what was typed, whichever window has the keyboard meanwhile.
    const QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
    return ui->edtDataEvento->text() != texto ? QString() : texto;
}

bool TFoNovaDeclaracao::edtDataEventoExit()
{
    TuxDBDateTimePicker *campo = ui->edtDataEvento;
    const QDate data = DataEvento();
    // An empty field may be left as well as a valid one. Either becomes the value that a later
    // refusal restores, and a null date then means "restore to empty".
    if (!data.isValid() || !DataEventoValida().isEmpty()) {
        dataEventoAnterior_ = data;
        campo->Model().ForgetTypedDay();
        declaracao_->SetDataEvento(DataEventoValida());
        return true;
    }
    // An impossible date (31/02) or one outside 2014 is refused, never
    // changed into another one: the date held before comes back.
    const int diaDigitado = campo->Model().TypedDay();
    // Rebuilt from the typed day, because the picker no longer holds it: for 31/02/2014 the
    // message shows "31/02/2014" and not the 28th.
    const QString digitada = QStringLiteral("%1/%2/%3")
                                 .arg(diaDigitado > 0 ? diaDigitado : data.day(), 2, 10, QLatin1Char('0'))
                                 .arg(data.month(), 2, 10, QLatin1Char('0'))
                                 .arg(data.year());
    // Must come before the old date is stored back. Otherwise DataEventoValida would compare that
    // date with the refused day and answer empty.
    campo->Model().ForgetTypedDay();
    Erro(TErro::FormataMensagem(251, digitada));
    campo->ClearDate();
    if (dataEventoAnterior_.isValid())
        campo->StoreDateTime(datetimevalue::fromDate(dataEventoAnterior_));
    campo->UpdateDisplayText();
    declaracao_->SetDataEvento(DataEventoValida());
    AtualizaBotaoOk();
    // False keeps the focus in the field; BbOkClick also uses it to stop the creation.
    return false;
}

void TFoNovaDeclaracao::edtDataEventoKeyUp()
{
    // Only dates of 2014 are events of this declaration: a complete date of
    // another year takes 2014.
    TuxDBDateTimePicker *campo = ui->edtDataEvento;
    const QString texto = campo->text();
    // Acts once all ten characters stand in place: "15/03/2013" becomes "15/03/2014". "29/02/2012"
    // has no counterpart in 2014, so it is left as typed and edtDataEventoExit refuses it.
    if (texto.size() == 10 && texto.at(2) == QLatin1Char('/') && texto.at(5) == QLatin1Char('/')
        && texto.mid(6, 4) != kAno2014) {
        const QDate data = QDate::fromString(texto.left(6) + kAno2014, QStringLiteral("dd/MM/yyyy"));
        if (data.isValid()) {
            // selectionStart is -1 without a selection, and then the cursor position serves. The
            // place is put back after the text is rewritten, at most at the text's end, so typing
            // goes on where it was.
            const int inicio = campo->selectionStart() >= 0 ? campo->selectionStart() : campo->cursorPosition();
            campo->StoreDateTime(datetimevalue::fromDate(data));
            campo->UpdateDisplayText();
            campo->setCursorPosition(qMin(inicio, int(campo->text().size())));
        }
    }
    declaracao_->SetDataEvento(DataEventoValida());
    AtualizaBotaoOk();
}

void TFoNovaDeclaracao::LiberaNaturezaEMarcas(bool liberadas)
{
    // The health-plan and remittance boxes are not locked here; they stay editable even when the
    // nature comes from another declaration.
    ui->cbbCbTipoDeclarante->setEnabled(liberadas);
    ui->chkFC->setEnabled(liberadas);
    ui->chkDepositario->setEnabled(liberadas);
    ui->chkOstensivo->setEnabled(liberadas);
}

bool TFoNovaDeclaracao::RegraMesmaRaiz(bool aposNumero, bool naConfirmacao)
{
    // No declaration of the same root means no restriction. Controls locked for an earlier number
    // are released, except during confirmation, where the screen is left untouched.
    if (!catalogo_->CarregaMesmaRaiz(*declaracao_)) {
        if (!naConfirmacao)
            LiberaNaturezaEMarcas(true);
        return true;
    }
    const int natureza = declaracao_->GetCodigoNatureza();
    // For these natures a second declaration of the same root is refused, and the message names
    // the number already listed. BbOkClick stops on the false answer; the other callers let the
    // message stand and carry on.
    if (natureza == 0 || natureza == 3 || natureza == 4 || natureza == 8) {
        QString outro;
        catalogo_->NiMesmaRaiz(*declaracao_, outro);
        // The number found comes without its check digits, so they are calculated and appended
        // before it is formatted in place for the message.
        QString cnpj = outro + TCnpj::CalculaDV(outro);
        TNiContribuinte::FormataNi(cnpj);
        Erro(TErro::FormataMensagem(238, cnpj + QLatin1Char(';') + declaracao_->GetAnoCalendario()));
        return false;
    }
    // A public body's establishments share the nature and flags of the first.
    if (aposNumero) {
        // The flags come from the object, which CarregaMesmaRaiz has just filled. They are copied
        // to the screen right after the number is entered; a later call keeps what the user has
        // ticked since.
        ui->chkPlanoSaude->setChecked(declaracao_->GetIndicadorPlanoSaude());
        ui->chkFC->setChecked(declaracao_->AdministradorFC());
        ui->chkDepositario->setChecked(declaracao_->Advogado());
        ui->chkRemessa->setChecked(declaracao_->IndicadorRemessa());
        ui->chkOstensivo->setChecked(declaracao_->IndicadorOstensivo());
    }
    if (Natureza() != natureza) {
        {
            // Blocked so that cbbCbTipoDeclaranteChange does not run as well; ConfiguraNatureza is
            // called directly below and adjusts the panels once.
            const QSignalBlocker bloqueio(ui->cbbCbTipoDeclarante);
            ui->cbbCbTipoDeclarante->ShowValue(QString::number(natureza));
        }
        ConfiguraNatureza(natureza);
    }
    LiberaNaturezaEMarcas(false);
    return true;
}

void TFoNovaDeclaracao::edtNIEnter()
{
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    // A valid number goes back to bare digits for editing, all selected so that typing replaces
    // it. An invalid or empty one stays as the user left it.
    if (!TextoNi().isEmpty() && declarante.Valida() == 0) {
        ui->edtNI->setMaxLength(pessoaFisica_ ? 11 : 14);
        ui->edtNI->setText(declarante.GetNi());
        ui->edtNI->selectAll();
    }
    AtualizaBotaoOk();
}

bool TFoNovaDeclaracao::edtNIExit(const QWidget *destino)
{
    // Going to Cancel must work with a wrong or empty number, and during creation focus changes
    // are not checked.
    if (destino == ui->bbCancel || criando_)
        return true;
    declaracao_->SetChaveDeclaracao(QString());
    const QString digitos = TextoNi();
    if (digitos.isEmpty()) {
        Erro(TErro::FormataMensagem(pessoaFisica_ ? 269 : 270, QString()));
        return false;
    }
    const int tamanho = pessoaFisica_ ? 11 : 14;
    // A number typed short is completed with zeros on the left: for a person "1234567" becomes
    // "00001234567". It is shown before SetNi judges it, so a refused number appears in full.
    const QString completo = ZerosAEsquerda(digitos, tamanho);
    ui->edtNI->setText(completo);
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    // SetNi throws when it refuses the number. The error is shown and false keeps the focus here,
    // before any catalogue lookup.
    try {
        declarante.SetNi(completo);
    } catch (const EContribuinteInvalido &e) {
        e.Exibe();
        return false;
    }
    // A declaration already listed is not refused at this point: the controls are released and
    // BbOkClick reports the duplicate. For a new one the same-root rule may fill in nature and
    // flags.
    if (catalogo_->LocalizaDeclaracao(*declaracao_)) {
        LiberaNaturezaEMarcas(true);
    } else {
        RegraMesmaRaiz(true, false);
    }
    // The same-root rule may have ticked the health-plan box from stored flags, so the person's
    // rule is applied once more.
    if (pessoaFisica_)
        RegraNotarialPlanoSaude();
    // The limit is widened before the text is set, or the formatted number would be cut: a CNPJ's
    // 14 digits plus 4 separators make 18 characters.
    ui->edtNI->setMaxLength(18);
    ui->edtNI->setText(declarante.GetNiFormatado());
    AtualizaBotaoOk();
    return true;
}

bool TFoNovaDeclaracao::DeNomeExit(const QWidget *destino)
{
    if (destino == ui->bbCancel || criando_)
        return true;
    // Spaces alone count as empty. What the name may contain is judged later, when BbOkClick
    // stores it.
    if (ui->DeNome->text().trimmed().isEmpty()) {
        Erro(TErro::FormataMensagem(pessoaFisica_ ? 247 : 244, QString()));
        return false;
    }
    return true;
}

void TFoNovaDeclaracao::AtualizaBotaoOk()
{
    const bool dados = !TextoNi().isEmpty() && !ui->DeNome->text().trimmed().isEmpty();
    // A company also needs a nature, whereas a person's is fixed. The event date plays no part
    // here and is checked by BbOkClick.
    const bool ativo = pessoaFisica_ ? dados : dados && Natureza() >= 0;
    ui->bbOK->setEnabled(ativo);
}

void TFoNovaDeclaracao::ArmazenaMarcas()
{
    // Reads the tick of each box even when it is hidden or disabled, so the rules that hide or
    // disable one must also clear it.
    declaracao_->SetIndicadorPlanoSaude(ui->chkPlanoSaude->isChecked());
    declaracao_->SetIndicadorServicoNotarial(ui->chkServicoNotarial->isChecked());
    declaracao_->SetAdministradorFC(ui->chkFC->isChecked());
    declaracao_->SetAdvogado(ui->chkDepositario->isChecked());
    declaracao_->SetIndicadorRemessa(ui->chkRemessa->isChecked());
    declaracao_->SetIndicadorOstensivo(ui->chkOstensivo->isChecked());
    declaracao_->SetIndicadorCopa(ui->chkCopa->isChecked());
}

void TFoNovaDeclaracao::BbOkClick()
{
    // What the name field shows now is what is stored (entering the bound
    // field below would show the name object's text again).
    const QString nome = ui->DeNome->text();
    // With Enter the focus can still be in the number, whose exit check has then not run. It is
    // run by hand, with the field itself as destination so that it is not taken for a move to
    // Cancel.
    if (QApplication::focusWidget() == ui->edtNI) {
        if (!edtNIExit(ui->edtNI))
            return;
        ui->DeNome->setFocus();
    }
    // Totals left in the object are zeroed so that the new declaration starts without them.
    declaracao_->GetResumo()->Zera();
    declaracao_->GetResumoDeclaracao()->Zera();
    const QString digitos = TextoNi();
    if (digitos.isEmpty())
        return;
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    // A refusal here leaves the method as an exception, unlike the name's below; both callers run
    // this method inside Protegido.
    declarante.SetNi(ZerosAEsquerda(digitos, pessoaFisica_ ? 11 : 14));
    ArmazenaMarcas();
    declaracao_->SetAnoCalendario(ui->CbAnoRet->currentText());
    declaracao_->SetSituacaoEspecial(ui->rbRbSimEncerramento->isChecked());

    try {
        // Uses the text saved on entry, because moving the focus into the name field may have
        // changed what it shows.
        declarante.Nome().SetTexto(nome);
    } catch (const EContribuinteInvalido &e) {
        e.Exibe();
        ui->DeNome->setFocus();
        return;
    }
    if (nome.trimmed().isEmpty()) {
        MessageService::instance().show(pessoaFisica_ ? QStringLiteral("Nome inválido ou ausente.")
                                                      : QStringLiteral("Nome empresarial inválido ou ausente."),
                                        QStringLiteral("Erro"), MessageService::IconError);
        ui->DeNome->setFocus();
        return;
    }
    if (!pessoaFisica_ && Natureza() < 0) {
        MessageService::instance().show(QStringLiteral("Informe natureza do declarante."), QStringLiteral("Erro"),
                                        MessageService::IconError);
        ui->cbbCbTipoDeclarante->setFocus();
        return;
    }
    // The date matters for Sim alone. The exit check shows its own message and restores the
    // earlier date, so here the focus just returns to the field.
    if (ui->rbRbSimEncerramento->isChecked() && !edtDataEventoExit()) {
        ui->edtDataEvento->setFocus();
        return;
    }
    declaracao_->SetChaveDeclaracao(QString());
    // The same declarant and year may exist once. The dialog stays open with everything typed, so
    // the number or the year can be changed.
    if (catalogo_->LocalizaDeclaracao(*declaracao_)) {
        Erro(TErro::FormataMensagem(pessoaFisica_ ? 47 : 46,
                                    declarante.GetNiFormatado() + QLatin1Char(';') + declaracao_->GetAnoCalendario()));
        return;
    }
    if (!RegraMesmaRaiz(false, true))
        return;
    const QString pergunta = QStringLiteral("Confirma a criação da declaração ") + ui->lblNI->text() + QStringLiteral(": ")
        + declarante.GetNiFormatado() + QLatin1Char('?');
    // Any answer but Yes returns to the dialog with its contents; nothing has been created yet.
    if (MessageService::instance().show(pergunta, QStringLiteral("Criar nova Zorv"),
                                        MessageService::YesNo | MessageService::IconQuestion)
        != MessageService::Yes)
        return;

    // The lookups above worked on this same object, and CarregaMesmaRaiz can leave another
    // declaration's nature and flags in it. Key, nature, date and flags are therefore set again
    // from the screen just before the creation.
    declaracao_->SetChaveDeclaracao(QString());
    if (pessoaFisica_) {
        declaracao_->SetCodigoNatureza(9);
        declaracao_->SetTipoEvento(static_cast<qint16>(qMax(0, ui->cbbCbTipoEvento->ItemIndex())));
    } else if (Natureza() >= 0) {
        declaracao_->SetCodigoNatureza(Natureza());
    }
    // With Não the date is stored as empty, whatever the field holds.
    declaracao_->SetDataEvento(ui->rbRbSimEncerramento->isChecked() ? DataEventoValida() : QString());
    ArmazenaMarcas();
    // While this is set, edtNIExit and DeNomeExit answer true at once, so a window that takes the
    // focus during the creation does not set off their messages.
    criando_ = true;
    bool criada = false;
    {
        // The inner block ends the wait cursor as soon as the creation returns, before the wait
        // window appears.
        WaitCursor espera;
        criada = catalogo_->NovaDeclaracao(*declaracao_);
    }
    criando_ = false;
    // The database layer has told the user why nothing was created (a file
    // of this declaration that the list lacked is listed again instead).
    if (!criada || FalhaBancoDeclaracao || FalhaBancoComum)
        return;
    // Opened as the open dialog opens one: the catalogue row gives the object
    // its key and its file name before any screen or collection asks for them.
    MostraAguarde();
    bool aberta = false;
    try {
        aberta = catalogo_->AbrirDeclaracao(*declaracao_);
    } catch (...) {
        FechaAguarde();
        throw;
    }
    // A failed opening closes the wait window and keeps the dialog. On success the window stays up
    // and the caller has to close it.
    if (!aberta) {
        FechaAguarde();
        return;
    }
    // Reached only when the declaration was both created and opened, which is what a true answer
    // from ExecutaNovaDeclaracao stands for.
    accept();
}

void TFoNovaDeclaracao::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter is handled here in full and does not reach QDialog, which would press its default
    // button. Depending on the focus and on how complete the data is, it cancels, creates or moves
    // on.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        QWidget *foco = QApplication::focusWidget();
        if (foco == ui->bbCancel) {
            reject();
            return;
        }
        // Enter in the legal nature goes on to the flags below it, which may
        // still be ticked; with no nature chosen it says so and stays.
        if (foco == ui->cbbCbTipoDeclarante) {
            if (ui->cbbCbTipoDeclarante->ItemIndex() < 0)
                MessageService::instance().show(QStringLiteral("Informe natureza do declarante."),
                                                QStringLiteral("Erro"), MessageService::IconError);
            else
                FocusGuard::moveOn(foco, !(evento->modifiers() & Qt::ShiftModifier));
            return;
        }
        // When number, name and, for a company, the nature are in place, Enter creates from any
        // field not handled above. Until then it works like Tab.
        const bool pronto = ui->bbOK->isEnabled() && declaracao_->GetContribuinte()->ValidaNi() == 0
            && !TextoNi().isEmpty() && !ui->DeNome->text().trimmed().isEmpty();
        if (pronto || foco == ui->bbOK) {
            Protegido([this] { BbOkClick(); });
            return;
        }
        // From the name the clerk goes on to what the declarant still has
        // to tell: the notary box of a person, the legal nature of a company
        // (not the special-situation radios that follow in tab order).
        if (foco == ui->DeNome && !(evento->modifiers() & Qt::ShiftModifier)) {
            // One of the two is visible for each kind of declarant. A nature locked by the
            // same-root rule is disabled and passed over, and the plain move below applies.
            for (QWidget *proximo : {static_cast<QWidget *>(ui->chkServicoNotarial), static_cast<QWidget *>(ui->cbbCbTipoDeclarante)}) {
                if (proximo->isVisibleTo(this) && proximo->isEnabled() && proximo->focusPolicy() != Qt::NoFocus) {
                    FocusGuard::instance().moveTo(proximo);
                    return;
                }
            }
        }
        // As Tab does, the field's exit decided before the focus moves.
        FocusGuard::moveOn(foco, !(evento->modifiers() & Qt::ShiftModifier));
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFoNovaDeclaracao::eventFilter(QObject *objeto, QEvent *evento)
{
    // The dialog sees Esc before its fields: the name would only undo what
    // was typed in it, the date what was typed of it. Esc closes the dialog
    // as Cancelar does (a calendar dropped down takes it first).
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape
        && (objeto == ui->DeNome || (objeto == ui->edtDataEvento && !ui->edtDataEvento->IsDroppedDown()))) {
        reject();
        // True ends the event here, so the field does not react to the same Esc after the dialog
        // has been rejected.
        return true;
    }
    // On release the field has already taken in the key, so its text is up to date. The event is
    // not consumed and still reaches the field.
    if (objeto == ui->edtDataEvento && evento->type() == QEvent::KeyRelease)
        Protegido([this] { edtDataEventoKeyUp(); });
    // The year decides the special situation, so its buttons hold no
    // keyboard: entering one goes on at once, within the key that reached
    // it, to the next control (the previous one for Shift+Tab), so that the
    // keys typed after it land in the event type and date, not in a radio
    // button. The focus coming back to the window is no entry.
    if ((objeto == ui->rbRbSimEncerramento || objeto == ui->rbRbNaoEncerramento) && evento->type() == QEvent::FocusIn) {
        const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
        // Shift+Tab arrives with the backtab reason and moves on backwards; the other reasons move
        // forwards. Without the two exceptions, returning from another window or a popup would
        // push the focus off the button.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            FocusGuard::moveOn(static_cast<QWidget *>(objeto), razao != Qt::BacktabFocusReason);
    }
    // The dialog sees Enter in the name before the field's own move to the
    // next control in tab order.
    if (objeto == ui->DeNome && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Passed straight to the dialog's handler and then consumed, so one key press is not
            // handled by both the dialog and the field.
            keyPressEvent(static_cast<QKeyEvent *>(evento));
            return true;
        }
    }
    if (objeto == ui->edtNI) {
        if (evento->type() == QEvent::FocusIn)
            Protegido([this] { edtNIEnter(); });
        if (evento->type() == QEvent::KeyPress) {
            // Digits and the control keys only.
            const QString texto = static_cast<QKeyEvent *>(evento)->text();
            // Letters and punctuation are swallowed. Keys with no text or a control character,
            // such as the arrows, Backspace or Ctrl+V, pass; punctuation that comes in by pasting
            // is removed when TextoNi reads the field.
            if (!texto.isEmpty() && texto.at(0).isPrint() && !texto.at(0).isDigit())
                return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFoNovaDeclaracao::closeEvent(QCloseEvent *evento)
{
    // Closing the window sets the declarant's type again to the kind chosen at the start, before
    // QDialog handles the close.
    declaracao_->GetContribuinte()->SetTipo(pessoaFisica_ ? TipoNiCpf : TipoNiCnpj);
    QDialog::closeEvent(evento);
}

// --- entry ---------------------------------------------------------------------------------

bool ExecutaNovaDeclaracao(TZorv &declaracao, TColecaoZorv &catalogo, QWidget *dono)
{
    // Tested before the declaration is emptied, so a second call leaves the one being filled in
    // untouched.
    if (Referencia())
        return false;
    declaracao.Limpa();
    declaracao.SetChaveDeclaracao(QString());
    TFoNovaDeclaracao dialogo(dono, &declaracao, &catalogo);
    Referencia() = &dialogo;
    // Ties the field to the declarant's name object, so the dialog must not outlive the
    // declaration; both end in order here because the caller owns the declaration.
    dialogo.Interface()->DeNome->AssociaDado(&declaracao.GetContribuinte()->Nome());
    // The declarant's kind comes first; cancelling it ends the dialog at once.
    bool escolhido = false;
    bool juridica = true;
    {
        // The picker lives in its own block and is gone before the main dialog runs. Its choice is
        // therefore copied into juridica first.
        TfrmTipoDeclarante tipo(&dialogo);
        ReferenciaTipo() = &tipo;
        escolhido = tipo.exec() == QDialog::Accepted;
        juridica = tipo.PessoaJuridica();
        ReferenciaTipo() = nullptr;
    }
    bool ok = false;
    if (escolhido) {
        if (juridica)
            dialogo.ConfiguraPessoaJuridica();
        else
            dialogo.ConfiguraPessoaFisica();
        // Set for both kinds, so an empty name is refused for a company as well as for a person.
        declaracao.GetContribuinte()->Nome().SetAceitaVazio(false);
        ok = dialogo.exec() == QDialog::Accepted;
    }
    // Cleared before the dialog on the stack is destroyed, so the next call is not turned away.
    Referencia() = nullptr;
    return ok;
}

TFoNovaDeclaracao *FoNovaDeclaracao()
{
    // Null unless the dialog is open, so callers have to test it; the same holds for the picker
    // below.
    return Referencia();
}

TfrmTipoDeclarante *FrmTipoDeclarante()
{
    return ReferenciaTipo();
}
