#include "shell/FNovaDeclaracao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>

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
#include "ui/Excecoes.h"
#include "ui/FAguarde.h"
#include "ui/geral.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

namespace {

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

struct Natureza {
    const char *texto;
    int valor;
};
const Natureza kNaturezas[] = {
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

bool TfrmTipoDeclarante::PessoaJuridica() const { return ui->rbPJ->isChecked(); }
bool TfrmTipoDeclarante::PessoaFisica() const { return ui->rbPF->isChecked(); }

// --- the dialog --------------------------------------------------------------------------------

TFoNovaDeclaracao::TFoNovaDeclaracao(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo)
    : QDialog(dono), ui(std::make_unique<Ui::TFoNovaDeclaracao>()), declaracao_(declaracao), catalogo_(catalogo)
{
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

    ui->CbAnoRet->addItems({kAno2013, kAno2014});
    ui->cbbCbTipoEvento->addItems({QStringLiteral(" "), QStringLiteral("Encerramento de Espólio"),
                                   QStringLiteral("Saída definitiva do país")});
    for (const Natureza &n : kNaturezas)
        ui->cbbCbTipoDeclarante->addItem(QString::fromUtf8(n.texto), n.valor);
    ui->cbbCbTipoDeclarante->setCurrentIndex(-1);
    ui->pnlPnTipoEvento->hide();
    ui->pnlNatureza->hide();
    for (QFrame *painel : {ui->pnlServicoNotarial, ui->pnlPlanoSaude, ui->pnlFC, ui->pnlDepositario, ui->pnlRemessa,
                           ui->pnlSocioOstensivo, ui->pnlCopa})
        painel->hide();

    // Both situation buttons stand in one group, so that Sim and Não exclude
    // each other even when one is disabled.
    ui->edtNI->installEventFilter(this);
    ui->edtDataEvento->installEventFilter(this);

    connect(ui->bbOK, &QPushButton::clicked, this, [this] { Protegido([this] { BbOkClick(); }); });
    connect(ui->bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CbAnoRet, &QComboBox::currentIndexChanged, this, [this] { Protegido([this] { CbAnoRetChange(); }); });
    connect(ui->cbbCbTipoDeclarante, &QComboBox::currentIndexChanged, this,
            [this] { Protegido([this] { cbbCbTipoDeclaranteChange(); }); });
    connect(ui->rbRbSimEncerramento, &QRadioButton::clicked, this, [this] { Protegido([this] { SituacaoEspecialClick(true); }); });
    connect(ui->rbRbNaoEncerramento, &QRadioButton::clicked, this, [this] { Protegido([this] { SituacaoEspecialClick(false); }); });
    connect(ui->chkServicoNotarial, &QCheckBox::clicked, this, [this] { RegraNotarialPlanoSaude(); });
    connect(ui->edtDataEvento, &QLineEdit::textEdited, this, [this] { Protegido([this] { edtDataEventoKeyUp(); }); });
    for (QLineEdit *edicao : {ui->edtNI, ui->DeNome})
        connect(edicao, &QLineEdit::textChanged, this, &TFoNovaDeclaracao::AtualizaBotaoOk);

    FocusGuard::instance().watch(ui->edtNI, [this] {
        bool sai = true;
        Protegido([&] { sai = edtNIExit(); });
        return sai;
    });
    FocusGuard::instance().watch(ui->DeNome, [this] {
        bool sai = true;
        Protegido([&] { sai = DeNomeExit(); });
        return sai;
    });
    FocusGuard::instance().watch(ui->edtDataEvento, [this] {
        bool sai = true;
        Protegido([&] { sai = edtDataEventoExit(); });
        return sai;
    });
    AtualizaBotaoOk();
}

TFoNovaDeclaracao::~TFoNovaDeclaracao()
{
    FocusGuard::instance().unwatch(ui->edtNI);
    FocusGuard::instance().unwatch(ui->DeNome);
    FocusGuard::instance().unwatch(ui->edtDataEvento);
}

QString TFoNovaDeclaracao::TextoNi() const
{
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
    if (layout())
        layout()->activate();
    adjustSize();
}

void TFoNovaDeclaracao::ConfiguraPessoaJuridica()
{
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
    RegraNotarialPlanoSaude();
    AjustaAltura();
}

void TFoNovaDeclaracao::RegraNotarialPlanoSaude()
{
    // A person declares health-plan payments only as a notary office holder.
    const bool notarial = ui->chkServicoNotarial->isChecked();
    ui->chkPlanoSaude->setEnabled(notarial);
    if (!notarial)
        ui->chkPlanoSaude->setChecked(false);
}

void TFoNovaDeclaracao::ConfiguraNatureza(int codigo)
{
    declaracao_->SetCodigoNatureza(codigo);
    QList<QFrame *> mostrados;
    QList<QFrame *> escondidos;
    switch (codigo) {
    case 0:
    case 8:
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
        for (QCheckBox *caixa : painel->findChildren<QCheckBox *>())
            caixa->setChecked(false);
    }
    AjustaAltura();
}

void TFoNovaDeclaracao::cbbCbTipoDeclaranteChange()
{
    const QVariant valor = ui->cbbCbTipoDeclarante->currentData();
    if (valor.isValid()) {
        if (valor.toInt() == 8)
            TErro::ExibeMensagem(TErro::FormataMensagem(141, QString()), TErro::Informacao);
        ConfiguraNatureza(valor.toInt());
    }
    AtualizaBotaoOk();
}

void TFoNovaDeclaracao::CbAnoRetChange()
{
    if (CancelarAtivo())
        return;
    const QString ano = ui->CbAnoRet->currentText();
    declaracao_->SetAnoCalendario(ano);
    const bool extincao = ano == kAno2014;
    if (extincao) {
        // The message follows the declarant's kind, whatever was typed so far.
        const int codigo = pessoaFisica_ ? 142 : 29;
        MessageService::instance().show(TErro::FormataMensagem(codigo, kAno2014), QStringLiteral("Nova declaração"),
                                        MessageService::IconQuestion);
    }
    {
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
        const QSignalBlocker bloqueio(ui->CbAnoRet);
        ui->CbAnoRet->setCurrentText(sim ? kAno2014 : kAno2013);
    }
    declaracao_->SetAnoCalendario(sim ? kAno2014 : kAno2013);
    declaracao_->SetSituacaoEspecial(sim);
    ui->edtDataEvento->setEnabled(sim);
    ui->edtDataEvento->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
    if (pessoaFisica_) {
        ui->cbbCbTipoEvento->setEnabled(sim);
        ui->cbbCbTipoEvento->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (sim) {
        (pessoaFisica_ ? static_cast<QWidget *>(ui->cbbCbTipoEvento) : ui->edtDataEvento)->setFocus();
    } else {
        ui->edtDataEvento->clear();
        declaracao_->SetDataEvento(QString());
        if (pessoaFisica_)
            ui->cbbCbTipoEvento->setCurrentIndex(-1);
    }
    AtualizaBotaoOk();
}

QString TFoNovaDeclaracao::DataEventoValida() const
{
    const QDate data = QDate::fromString(ui->edtDataEvento->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid() || data < QDate(2014, 1, 1) || data > QDate(2014, 12, 31))
        return QString();
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

bool TFoNovaDeclaracao::edtDataEventoExit()
{
    const QString texto = ui->edtDataEvento->text();
    const bool completa = texto.size() == 10 && !texto.contains(QLatin1Char(' '));
    if (!completa || !DataEventoValida().isEmpty()) {
        if (!DataEventoValida().isEmpty())
            dataEventoAnterior_ = texto;
        return true;
    }
    Erro(TErro::FormataMensagem(251, texto));
    ui->edtDataEvento->setText(dataEventoAnterior_);
    declaracao_->SetDataEvento(DataEventoValida());
    AtualizaBotaoOk();
    return false;
}

void TFoNovaDeclaracao::edtDataEventoKeyUp()
{
    // Only dates of 2014 are events of this declaration: a complete date of
    // another year takes 2014. A date that is still not valid (31/02, 45/13...)
    // counts as no date.
    const QString texto = ui->edtDataEvento->text();
    if (texto.size() == 10 && texto.mid(6, 4) != kAno2014) {
        const int cursor = ui->edtDataEvento->cursorPosition();
        ui->edtDataEvento->setText(texto.left(6) + kAno2014);
        ui->edtDataEvento->setCursorPosition(cursor);
    }
    declaracao_->SetDataEvento(DataEventoValida());
    AtualizaBotaoOk();
}

void TFoNovaDeclaracao::LiberaNaturezaEMarcas(bool liberadas)
{
    ui->cbbCbTipoDeclarante->setEnabled(liberadas);
    ui->chkFC->setEnabled(liberadas);
    ui->chkDepositario->setEnabled(liberadas);
    ui->chkOstensivo->setEnabled(liberadas);
}

bool TFoNovaDeclaracao::RegraMesmaRaiz(bool aposNumero, bool naConfirmacao)
{
    if (!catalogo_->CarregaMesmaRaiz(*declaracao_)) {
        if (!naConfirmacao)
            LiberaNaturezaEMarcas(true);
        return true;
    }
    const int natureza = declaracao_->GetCodigoNatureza();
    if (natureza == 0 || natureza == 3 || natureza == 4 || natureza == 8) {
        QString outro;
        catalogo_->NiMesmaRaiz(*declaracao_, outro);
        QString cnpj = outro + TCnpj::CalculaDV(outro);
        TNiContribuinte::FormataNi(cnpj);
        Erro(TErro::FormataMensagem(238, cnpj + QLatin1Char(';') + declaracao_->GetAnoCalendario()));
        return false;
    }
    // A public body's establishments share the nature and flags of the first.
    if (aposNumero) {
        ui->chkPlanoSaude->setChecked(declaracao_->GetIndicadorPlanoSaude());
        ui->chkFC->setChecked(declaracao_->AdministradorFC());
        ui->chkDepositario->setChecked(declaracao_->Advogado());
        ui->chkRemessa->setChecked(declaracao_->IndicadorRemessa());
        ui->chkOstensivo->setChecked(declaracao_->IndicadorOstensivo());
    }
    const int indice = ui->cbbCbTipoDeclarante->findData(natureza);
    if (indice >= 0 && indice != ui->cbbCbTipoDeclarante->currentIndex()) {
        const QSignalBlocker bloqueio(ui->cbbCbTipoDeclarante);
        ui->cbbCbTipoDeclarante->setCurrentIndex(indice);
        ConfiguraNatureza(natureza);
    }
    LiberaNaturezaEMarcas(false);
    return true;
}

void TFoNovaDeclaracao::edtNIEnter()
{
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    if (!TextoNi().isEmpty() && declarante.Valida() == 0) {
        ui->edtNI->setMaxLength(pessoaFisica_ ? 11 : 14);
        ui->edtNI->setText(declarante.GetNi());
        ui->edtNI->selectAll();
    }
    AtualizaBotaoOk();
}

bool TFoNovaDeclaracao::edtNIExit()
{
    if (CancelarAtivo() || criando_)
        return true;
    declaracao_->SetChaveDeclaracao(QString());
    const QString digitos = TextoNi();
    if (digitos.isEmpty()) {
        Erro(TErro::FormataMensagem(pessoaFisica_ ? 269 : 270, QString()));
        return false;
    }
    const int tamanho = pessoaFisica_ ? 11 : 14;
    const QString completo = ZerosAEsquerda(digitos, tamanho);
    ui->edtNI->setText(completo);
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    try {
        declarante.SetNi(completo);
    } catch (const EContribuinteInvalido &e) {
        e.Exibe();
        return false;
    }
    if (catalogo_->LocalizaDeclaracao(*declaracao_)) {
        LiberaNaturezaEMarcas(true);
    } else {
        RegraMesmaRaiz(true, false);
    }
    if (pessoaFisica_)
        RegraNotarialPlanoSaude();
    ui->edtNI->setMaxLength(18);
    ui->edtNI->setText(declarante.GetNiFormatado());
    AtualizaBotaoOk();
    return true;
}

bool TFoNovaDeclaracao::DeNomeExit()
{
    if (CancelarAtivo() || criando_)
        return true;
    if (ui->DeNome->text().trimmed().isEmpty()) {
        Erro(TErro::FormataMensagem(pessoaFisica_ ? 247 : 244, QString()));
        return false;
    }
    return true;
}

void TFoNovaDeclaracao::AtualizaBotaoOk()
{
    const bool dados = !TextoNi().isEmpty() && !ui->DeNome->text().trimmed().isEmpty();
    const bool ativo = pessoaFisica_ ? dados : dados && ui->cbbCbTipoDeclarante->currentIndex() >= 0;
    ui->bbOK->setEnabled(ativo);
}

void TFoNovaDeclaracao::ArmazenaMarcas()
{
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
    if (QApplication::focusWidget() == ui->edtNI) {
        if (!edtNIExit())
            return;
        ui->DeNome->setFocus();
    }
    declaracao_->GetResumo()->Zera();
    declaracao_->GetResumoDeclaracao()->Zera();
    const QString digitos = TextoNi();
    if (digitos.isEmpty())
        return;
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    declarante.SetNi(ZerosAEsquerda(digitos, pessoaFisica_ ? 11 : 14));
    ArmazenaMarcas();
    declaracao_->SetAnoCalendario(ui->CbAnoRet->currentText());
    declaracao_->SetSituacaoEspecial(ui->rbRbSimEncerramento->isChecked());

    try {
        declarante.Nome().SetTexto(ui->DeNome->text());
    } catch (const EContribuinteInvalido &e) {
        e.Exibe();
        ui->DeNome->setFocus();
        return;
    }
    if (ui->DeNome->text().trimmed().isEmpty()) {
        MessageService::instance().show(pessoaFisica_ ? QStringLiteral("Nome inválido ou ausente.")
                                                      : QStringLiteral("Nome empresarial inválido ou ausente."),
                                        QStringLiteral("Erro"), MessageService::IconError);
        ui->DeNome->setFocus();
        return;
    }
    if (!pessoaFisica_ && ui->cbbCbTipoDeclarante->currentIndex() < 0) {
        MessageService::instance().show(QStringLiteral("Informe natureza do declarante."), QStringLiteral("Erro"),
                                        MessageService::IconError);
        ui->cbbCbTipoDeclarante->setFocus();
        return;
    }
    if (ui->rbRbSimEncerramento->isChecked() && !edtDataEventoExit()) {
        ui->edtDataEvento->setFocus();
        return;
    }
    declaracao_->SetChaveDeclaracao(QString());
    if (catalogo_->LocalizaDeclaracao(*declaracao_)) {
        Erro(TErro::FormataMensagem(pessoaFisica_ ? 47 : 46,
                                    declarante.GetNiFormatado() + QLatin1Char(';') + declaracao_->GetAnoCalendario()));
        return;
    }
    if (!RegraMesmaRaiz(false, true))
        return;
    const QString pergunta = QStringLiteral("Confirma a criação da declaração ") + ui->lblNI->text() + QStringLiteral(": ")
        + declarante.GetNiFormatado() + QLatin1Char('?');
    if (MessageService::instance().show(pergunta, QStringLiteral("Criar nova Zorv"),
                                        MessageService::YesNo | MessageService::IconQuestion)
        != MessageService::Yes)
        return;

    declaracao_->SetChaveDeclaracao(QString());
    if (pessoaFisica_) {
        declaracao_->SetCodigoNatureza(9);
        declaracao_->SetTipoEvento(static_cast<qint16>(qMax(0, ui->cbbCbTipoEvento->currentIndex())));
    } else if (ui->cbbCbTipoDeclarante->currentIndex() >= 0) {
        declaracao_->SetCodigoNatureza(ui->cbbCbTipoDeclarante->currentData().toInt());
    }
    declaracao_->SetDataEvento(ui->rbRbSimEncerramento->isChecked() ? DataEventoValida() : QString());
    ArmazenaMarcas();
    criando_ = true;
    {
        WaitCursor espera;
        catalogo_->NovaDeclaracao(*declaracao_);
    }
    criando_ = false;
    if (FalhaBancoDeclaracao || FalhaBancoComum)
        return; // the database layer has told the user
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
    if (!aberta) {
        FechaAguarde();
        return;
    }
    accept();
}

void TFoNovaDeclaracao::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        QWidget *foco = QApplication::focusWidget();
        if (foco == ui->bbCancel) {
            reject();
            return;
        }
        const bool pronto = ui->bbOK->isEnabled() && declaracao_->GetContribuinte()->ValidaNi() == 0
            && !TextoNi().isEmpty() && !ui->DeNome->text().trimmed().isEmpty();
        if (pronto || foco == ui->bbOK) {
            Protegido([this] { BbOkClick(); });
            return;
        }
        focusNextPrevChild(!(evento->modifiers() & Qt::ShiftModifier));
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFoNovaDeclaracao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->edtNI) {
        if (evento->type() == QEvent::FocusIn)
            Protegido([this] { edtNIEnter(); });
        if (evento->type() == QEvent::KeyPress) {
            // Digits and the control keys only.
            const QString texto = static_cast<QKeyEvent *>(evento)->text();
            if (!texto.isEmpty() && texto.at(0).isPrint() && !texto.at(0).isDigit())
                return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFoNovaDeclaracao::closeEvent(QCloseEvent *evento)
{
    declaracao_->GetContribuinte()->SetTipo(pessoaFisica_ ? TipoNiCpf : TipoNiCnpj);
    QDialog::closeEvent(evento);
}

// --- entry ---------------------------------------------------------------------------------

bool ExecutaNovaDeclaracao(TZorv &declaracao, TColecaoZorv &catalogo, QWidget *dono)
{
    if (Referencia())
        return false;
    declaracao.Limpa();
    declaracao.SetChaveDeclaracao(QString());
    TFoNovaDeclaracao dialogo(dono, &declaracao, &catalogo);
    Referencia() = &dialogo;
    // The declarant's kind comes first; cancelling it ends the dialog at once.
    bool escolhido = false;
    bool juridica = true;
    {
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
        declaracao.GetContribuinte()->Nome().SetAceitaVazio(false);
        ok = dialogo.exec() == QDialog::Accepted;
    }
    Referencia() = nullptr;
    return ok;
}

TFoNovaDeclaracao *FoNovaDeclaracao()
{
    return Referencia();
}

TfrmTipoDeclarante *FrmTipoDeclarante()
{
    return ReferenciaTipo();
}
