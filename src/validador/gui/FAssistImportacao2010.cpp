#include "validador/gui/FAssistImportacao2010.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QPushButton>

#include "ui/Centraliza.h"
#include "database/IBColecaoZorv.h"
#include "ui/FormMessageZorv.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDataset.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Printers.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/gui/Resguardo.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui_FAssistImportacao2010.h"
#include "validador/Analisador.h"
#include "validador/ArquivoDados.h"
#include "validador/ConsultaImportacaoBanco.h"
#include "validador/Importacao.h"
#include "validador/ItemConflito.h"
#include "validador/RelatoErrosImp.h"
#include "ui_FrDecideAcaoBeneficiario.h"
#include "validador/gui/FrDecideAcaoBeneficiario.h"

namespace {

QPointer<TFoAssistImportacao2010> &Referencia()
{
    static QPointer<TFoAssistImportacao2010> assistente;
    return assistente;
}

const QString kSecao = QStringLiteral("Importacao");
// The open dialog puts "Todos os arquivos (*.*)" before the types it is given.
const QString kFiltro = QStringLiteral("Zorv original (*.dec)");

// The steps: each knows its page; the work is the form's.
class TEstadoImportacao1 : public TEstadoNovo {
public:
    using TEstadoNovo::TEstadoNovo;
    void AoEntrar() override { Form()->EntraArquivo(); }
    bool Transicao(int) override
    {
        Form()->TransicaoArquivo();
        SetProximo(TFoAssistImportacao2010::PassoDeclarante);
        return false;
    }
    TFoAssistImportacao2010 *Form() const { return static_cast<TFoAssistImportacao2010 *>(Dono()); }
};

class TEstadoImportacao4 : public TEstadoImportacao1 {
public:
    using TEstadoImportacao1::TEstadoImportacao1;
    void AoEntrar() override { Form()->EntraDeclarante(); }
    bool Transicao(int) override
    {
        SetProximo(TFoAssistImportacao2010::PassoAnalise);
        return true;
    }
};

class TEstadoImportacao6 : public TEstadoImportacao1 {
public:
    using TEstadoImportacao1::TEstadoImportacao1;
    void AoEntrar() override { Form()->ExecutaAnaliseImportacao(); }
    bool Transicao(int) override
    {
        SetProximo(TFoAssistImportacao2010::PassoResultado);
        return false;
    }
};

class TEstadoImportacao7 : public TEstadoImportacao1 {
public:
    using TEstadoImportacao1::TEstadoImportacao1;
    void AoEntrar() override {}
    bool Transicao(int) override
    {
        SetProximo(0);
        return false;
    }
};

// The progress of a pass on a bar of 0..1000 (files beyond 2 GB fit).
std::function<void(qint64, qint64)> Progresso(QProgressBar *barra)
{
    return [barra](qint64 posicao, qint64 maximo) {
        barra->setValue(maximo > 0 ? int(posicao * 1000 / maximo) : 0);
    };
}

} // namespace

TFoAssistImportacao2010::TFoAssistImportacao2010(QWidget *dono, TColecaoZorv *colecao)
    : TFormAssistNovo(dono), ui(std::make_unique<Ui::TFoAssistImportacao2010>()), colecao_(colecao)
{
    setObjectName(QStringLiteral("FoAssistImportacao2010"));
    setWindowTitle(QStringLiteral("Importação de declaração"));
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    for (QWidget *pagina : {ui->PnArquivo, ui->PnDeclarante, ui->PnAnalise, ui->PnResultado})
        AdicionaPagina(pagina);
    duplicado_ = new TFrDecideAcaoBeneficiario(this);
    duplicado_->setObjectName(QStringLiteral("Panel13"));
    AdicionaPagina(duplicado_);
    duplicado_->hide();
    paginas->hide();
    // The duplicate-item page's tables of seven amounts are wider than a
    // small screen: each tab scrolls sideways rather than push the wizard,
    // and its buttons, beyond the screen.
    if (auto *abas = duplicado_->findChild<QTabWidget *>(QStringLiteral("PageControl1"))) {
        for (int i = 0; i < abas->count(); ++i) {
            QWidget *aba = abas->widget(i);
            const QString titulo = abas->tabText(i);
            abas->removeTab(i);
            auto *rolagem = new QScrollArea;
            rolagem->setObjectName(aba->objectName() + QStringLiteral("Rolagem"));
            rolagem->setFrameShape(QFrame::NoFrame);
            // Taken by Tab, so that the arrows scroll it: framed while it has the cursor.
            rolagem->setProperty("rolagem", true);
            rolagem->setWidgetResizable(true);
            rolagem->setWidget(aba);
            abas->insertTab(i, rolagem, titulo);
        }
        abas->setCurrentIndex(0);
    }
    // Every page is as wide as the duplicate-item page, the widest: the
    // window keeps its size and place when that page comes up in the middle
    // of the import.
    const QSize tamanho = QSize(640, 400).expandedTo(duplicado_->minimumSizeHint());
    for (QWidget *pagina : {ui->PnArquivo, ui->PnDeclarante, ui->PnAnalise, ui->PnResultado})
        pagina->setMinimumSize(tamanho);
    ui->LbDepositario->installEventFilter(this);

    // The option rows keep their places whatever is hidden.
    for (QCheckBox *c : {ui->chkNotoriais, ui->chkPSE, ui->chkFC, ui->chkDepositario, ui->chkRemessa,
                         ui->chkSocioOstensivo, ui->chkCopa, ui->chkEspecial}) {
        QSizePolicy politica = c->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        c->setSizePolicy(politica);
        if (c == ui->chkDepositario) {
            QSizePolicy rotulo = ui->LbDepositario->sizePolicy();
            rotulo.setRetainSizeWhenHidden(true);
            ui->LbDepositario->setSizePolicy(rotulo);
        }
        connect(c, &QCheckBox::clicked, this, [this] { Protege(&TFoAssistImportacao2010::CheckOpcoes); });
    }
    for (QProgressBar *barra : {ui->GaugeAnalise, ui->GaugeImportacao})
        barra->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid rgb(185,208,222); background: white; }"
                                            "QProgressBar::chunk { background: rgb(209,220,226); }"));
    ui->LbLeiaute->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    textoLeiaute_ = ui->LbLeiaute->text();
    ui->LbLeiaute->hide();
    ui->LbProgresso->hide();
    ui->lblMnsErro->hide();
    ui->LbDestino->hide();
    ui->CheckMostrRel->hide();
    ui->EdAnoCalendario->hide();
    for (QWidget *w : {static_cast<QWidget *>(ui->DENome), static_cast<QWidget *>(ui->EdAnoCalendario),
                       static_cast<QWidget *>(ui->EdDataEvento)})
        w->setStyleSheet(QStringLiteral("background: rgb(225,225,225);"));

    connect(ui->EdArquivo, &QLineEdit::textChanged, this, [this] { Protege(&TFoAssistImportacao2010::EdArquivoChange); });
    connect(ui->btLocalizar, &QPushButton::clicked, this, [this] { Protege(&TFoAssistImportacao2010::btLocalizarClick); });
    connect(ui->CbAnoCalendario, &QComboBox::activated, this,
            [this] { Protege(&TFoAssistImportacao2010::CbAnoCalendarioChange); });
    connect(duplicado_, &TFrDecideAcaoBeneficiario::escolhido, this, [this] { HabilitaAvancar(true); });

    // The hooks go in front of the framework's own handlers of Cancelar and
    // Avançar, which they call on.
    disconnect(BotaoCancelar(), &QPushButton::clicked, nullptr, nullptr);
    disconnect(BotaoAvancar(), &QPushButton::clicked, nullptr, nullptr);
    connect(BotaoCancelar(), &QPushButton::clicked, this, [this] { Protege(&TFoAssistImportacao2010::BotaoCancelarOnClick); });
    connect(BotaoAvancar(), &QPushButton::clicked, this, [this] { Protege(&TFoAssistImportacao2010::BotaoAvancarOnClick); });

    // F1 on any of the wizard's buttons opens the import's help topic.
    for (QPushButton *b : {BotaoCancelar(), BotaoConcluir(), BotaoVoltar(), BotaoAvancar()})
        b->setProperty("ContextoAjuda", 11030);
    AdicionaEstado(new TEstadoImportacao1(this, PassoArquivo));
    AdicionaEstado(new TEstadoImportacao4(this, PassoDeclarante));
    AdicionaEstado(new TEstadoImportacao6(this, PassoAnalise));
    AdicionaEstado(new TEstadoImportacao7(this, PassoResultado));
    EntraEstado();
}

TFoAssistImportacao2010::~TFoAssistImportacao2010()
{
    duplicado_->Desassocia();
    FechaAnalise();
}

void TFoAssistImportacao2010::Protege(void (TFoAssistImportacao2010::*acao)())
{
    Protegido([this, acao] { (this->*acao)(); });
}

bool TFoAssistImportacao2010::eventFilter(QObject *objeto, QEvent *evento)
{
    // The long caption of the depositary option is a label beside its box;
    // a click on it works the box.
    if (objeto == ui->LbDepositario && evento->type() == QEvent::MouseButtonRelease && ui->chkDepositario->isEnabled()) {
        ui->chkDepositario->click();
        return true;
    }
    return TFormAssistNovo::eventFilter(objeto, evento);
}

void TFoAssistImportacao2010::showEvent(QShowEvent *evento)
{
    TFormAssistNovo::showEvent(evento);
    if (QWidget *dono = parentWidget())
        TCentralizaJanelas::Centraliza(this, dono->window());
}

void TFoAssistImportacao2010::TeclaEnter()
{
    // While the import waits on the duplicate-item page the wizard is busy
    // with the step: Enter is that page's Avançar, as the button is.
    if (esperaDecisao_.Aguardando()) {
        BotaoAvancarOnClick();
        return;
    }
    TFormAssistNovo::TeclaEnter();
}

void TFoAssistImportacao2010::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Enter in an empty file-name edit browses; otherwise it is Avançar.
        if (ui->EdArquivo->hasFocus() && ui->EdArquivo->text().isEmpty())
            Protege(&TFoAssistImportacao2010::btLocalizarClick);
        else if (AvancarPermitido())
            Protege(&TFoAssistImportacao2010::BotaoAvancarOnClick);
        else if (IndiceAtual() == PassoResultado && PaginaMostrada() == PassoResultado
                 && BotaoConcluir()->isEnabled())
            // The result page's one way on, which the step's own transition
            // takes too: Enter there is Concluir.
            Protegido([this] { BtnOKClick(); });
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        Protege(&TFoAssistImportacao2010::BotaoCancelarOnClick);
        return;
    }
    TFormAssistNovo::keyPressEvent(evento);
}

void TFoAssistImportacao2010::reject()
{
    Protege(&TFoAssistImportacao2010::BotaoCancelarOnClick);
}

// --- pages ---------------------------------------------------------------------------------

void TFoAssistImportacao2010::MostraPagina(int pagina)
{
    TrocaPagina(pagina);
    HabilitaVoltar(false);
    HabilitaAvancar(false);
    HabilitaConcluir(false);
    HabilitaCancelar(true);
    switch (pagina) {
    case PassoArquivo:
        if (analise_)
            analise_->Arquivo().Fecha();
        HabilitaAvancar(VerificaNome(ui->EdArquivo->text()) && versao_ != 0);
        ui->EdArquivo->setFocus();
        break;
    case PassoDeclarante:
        TArquivoDados::Instancia().ReiniciaLog();
        HabilitaVoltar(true);
        HabilitaAvancar(true);
        // The file-name edit is gone with its page: the keyboard goes to the
        // year, the page's one choice, rather than falling on Cancelar.
        ui->CbAnoCalendario->setFocus();
        break;
    case PassoResultado:
        HabilitaCancelar(false);
        HabilitaConcluir(true);
        BotaoConcluir()->setFocus();
        break;
    default:
        break;
    }
}

void TFoAssistImportacao2010::EntraEstado()
{
    if (Cancelado())
        TArquivoDados::Instancia().CancelaProcessamento();
    TFormAssistNovo::EntraEstado();
}

// --- the file step -------------------------------------------------------------------------

bool TFoAssistImportacao2010::VerificaNome(const QString &nome)
{
    if (nome.contains(QLatin1Char('*')) || nome.isEmpty())
        return false;
    const QString sufixo = QFileInfo(nome).suffix().toLower();
    if (sufixo == QLatin1String("cmp")) {
        TErro::ExibeMensagem(TErro::FormataMensagem(139, nome), TErro::Erro);
        return false;
    }
    if (sufixo == QLatin1String("dbk")) {
        TErro::ExibeMensagem(TErro::FormataMensagem(140, QString()), TErro::Erro);
        return false;
    }
    return true;
}

void TFoAssistImportacao2010::DetectaLeiaute()
{
    // The file's state is told in the page, while the name is typed too:
    // never a message box, and nothing but a regular file is read.
    const QString recusa = TLeitorLinhas::Recusa(arquivo_);
    if (!recusa.isEmpty()) {
        MostraEstadoArquivo(recusa);
        HabilitaAvancar(false);
        return;
    }
    MostraEstadoArquivo(QString());
    const QString linha = TArquivoA::LePrimeiraLinha(arquivo_).toUpper();
    if (linha.isEmpty()) {
        // A first line without text is no header of any layout.
        MostraEstadoArquivo(textoLeiaute_);
        HabilitaAvancar(false);
        return;
    }
    primeiraLinha_ = linha;
    versao_ = VersaoDoLeiaute(linha);
    TArquivoDados::Instancia().Versao = quint8(versao_);
    ui->LbLeiaute->setVisible(versao_ == 0);
    HabilitaAvancar(versao_ != 0);
}

void TFoAssistImportacao2010::MostraEstadoArquivo(const QString &texto)
{
    ui->LbLeiaute->setText(texto.isEmpty() ? textoLeiaute_ : texto);
    ui->LbLeiaute->setVisible(!texto.isEmpty());
}

void TFoAssistImportacao2010::EdArquivoChange()
{
    if (IndiceAtual() != PassoArquivo)
        return;
    const QString nome = ui->EdArquivo->text();
    if (!VerificaNome(nome)) {
        MostraEstadoArquivo(QString());
        HabilitaAvancar(false);
        return;
    }
    arquivo_ = nome;
    DetectaLeiaute();
}

void TFoAssistImportacao2010::btLocalizarClick()
{
    ui->LbLeiaute->hide();
    HabilitaAvancar(false);
    {
        const QSignalBlocker bloqueio(ui->EdArquivo);
        ui->EdArquivo->clear();
    }
    const QString pasta = TArquivoIni::LeValor(kSecao, QStringLiteral("Diretorio"), DiretorioPrograma());
    const QString escolhido = FileDialogs::instance().openFileName(QStringLiteral("Abrir"), pasta, kFiltro);
    if (escolhido.isEmpty())
        return;
    if (const QString pastaEscolhida = QFileInfo(escolhido).absolutePath(); !pastaEscolhida.isEmpty())
        TArquivoIni::GravaValor(kSecao, QStringLiteral("Diretorio"), pastaEscolhida);
    // The edit takes the name, which runs the name check and the detection.
    ui->EdArquivo->setText(escolhido);
}

bool TFoAssistImportacao2010::PodeAvancar(int indice)
{
    if (indice != PassoArquivo)
        return true;
    const QString nome = ui->EdArquivo->text().trimmed();
    if (nome.isEmpty())
        return false;
    // What is there but is no regular file is never opened (a FIFO would hang
    // the reader); a file gone since it was chosen (a disk taken out) gets the
    // retry question of the opening.
    if (QFileInfo::exists(nome) && !TLeitorLinhas::Recusa(nome).isEmpty())
        return false;
    TextFile arquivo;
    if (!AbreArquivoTextoLeitura(arquivo, nome))
        return false;
    QString linha;
    const bool lida = LeLinha(arquivo, linha);
    arquivo.close();
    return lida;
}

bool TFoAssistImportacao2010::TransicaoArquivo()
{
    if (declaracao_)
        declaracao_->Limpa();
    arquivo_ = ui->EdArquivo->text().trimmed();
    return true;
}

void TFoAssistImportacao2010::EntraArquivo()
{
    FechaAnalise();
}

void TFoAssistImportacao2010::FechaAnalise()
{
    if (analise_) {
        analise_->Arquivo().Fecha();
        analise_.reset();
    }
    if (estadoPasso_ == 1)
        estadoPasso_ = 0;
}

// --- the declarant step ---------------------------------------------------------------------

void TFoAssistImportacao2010::EntraDeclarante()
{
    TArquivoDados &d = TArquivoDados::Instancia();
    suprimeOpcoes_ = true;
    FechaAnalise();
    erros_ = std::make_unique<TErros>(false);
    declaracao_ = std::make_unique<TZorv>();
    declaracao_->SetErros(erros_.get());
    estadoPasso_ = 1;

    // The reference tables of the rules come from the template, every
    // declaration file being a copy of it.
    auto consulta = std::make_shared<TConsultaImportacaoBanco>();
    consulta->CarregaModelo();
    d.DefineConsulta(consulta);
    d.Versao = quint8(versao_);
    d.Abortado = d.Parado = d.Concluido = 0;
    d.MotivoParada = 0;
    gravou_ = false;
    TRegrasAnalisador::Instancia().Reinicia();
    TRegrasAnalisador::Instancia().ZeraContadoresTipo();
    analise_ = std::make_unique<TFachadaAnalise>();
    d.AoProgredir = Progresso(ui->GaugeAnalise);
    d.AoProcessarMensagens = [this] { TrabalhoProprio::Processa(Pagina(PaginaMostrada())); };

    if (analise_->Arquivo().Abre(arquivo_)) {
        d.Flags.Reinicia();
        AnalisaCabecalhoArquivo(*analise_);
    } else {
        d.AbortaProcessamento();
    }
    if (d.Abortado) {
        // A structural fault: straight to the result page, nothing to analyse.
        MostraResumo();
        FechaAnalise();
        estadoPasso_ = 0;
        MostraErroResumo(true);
        d.CancelaProcessamento();
        SetIndiceAtual(PassoResultado);
        if (TEstadoBase *resultado = Estado(PassoResultado))
            resultado->SetAnterior(PassoArquivo);
        suprimeOpcoes_ = false;
        TFormAssistNovo::EntraEstado();
        return;
    }
    // The catalogue as it is now (an earlier import may have added to it).
    if (colecao_)
        colecao_->Atualizar();
    d.DeclaracaoExistente = AtribuiDeclarante(d.AnoCalendario, d.IndSituacaoEspecial);
    if (!d.DeclaracaoExistente)
        mesmaRaiz_ = colecao_ && colecao_->VerificaMesmaRaiz(*declaracao_);
    MostraDadosDeclarante();
    if (d.DeclaracaoExistente && declaracao_->GetTipoDeclaracao() == QLatin1String("O") && d.Retificadora)
        TErro::ExibeMensagem(TErro::FormataMensagem(d.TipoDeclarante == 1 ? 23 : 22, QString()), TErro::Aviso);
    HabilitaAvancar(true);
    passoExecutando_ = false;
}

bool TFoAssistImportacao2010::AtribuiDeclarante(const QString &ano, bool especial)
{
    TArquivoDados &d = TArquivoDados::Instancia();
    erros_->Limpa();
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    declarante.SetTipo(d.TipoDeclarante == 1 ? TipoNiCpf : TipoNiCnpj);
    declarante.AtribuiNi(d.NiDeclarante);
    try {
        declaracao_->ValidaESetAnoCalendario(ano);
    } catch (const TErro &) {
        // A year the program does not serve: the catalogue has no such declaration.
    }
    declaracao_->SetSituacaoEspecial(especial);
    declaracao_->SetChaveDeclaracao(QString());
    if (!colecao_)
        return false;
    return colecao_->ReabrirDeclaracao(*declaracao_);
}

void TFoAssistImportacao2010::CarregaAnosCalendario()
{
    const TArquivoDados &d = TArquivoDados::Instancia();
    const QSignalBlocker bloqueio(ui->CbAnoCalendario);
    ui->CbAnoCalendario->clear();
    ui->CbAnoCalendario->addItems({QStringLiteral("2013"), QStringLiteral("2014")});
    const int indice = ui->CbAnoCalendario->findText(d.AnoCalendario);
    ui->CbAnoCalendario->setCurrentIndex(indice >= 0 ? indice : (d.IndSituacaoEspecial ? 1 : 0));
    ui->CbAnoCalendario->show();
    ui->CbAnoCalendario->setEnabled(true);
    ui->EdAnoCalendario->hide();
}

void TFoAssistImportacao2010::MostraDadosDeclarante()
{
    TArquivoDados &d = TArquivoDados::Instancia();
    suprimeOpcoes_ = true;
    CarregaAnosCalendario();
    ui->PnOpcoes->setEnabled(!d.DeclaracaoExistente);
    if (d.DeclaracaoExistente) {
        ui->LAlteracaoDados->setText(QStringLiteral(
            "Já existe Zorv para o declarante no ano-calendário. As informações constantes do registro "
            "(informações do declarante) serão desconsideradas."));
        d.IndAdministradorFundo = declaracao_->AdministradorFC();
        d.IndDepositario = declaracao_->Advogado();
        d.IndNaoResidentes = declaracao_->IndicadorRemessa();
        d.IndSocioOstensivo = declaracao_->IndicadorOstensivo();
        d.IndTitularCartorio = declaracao_->GetIndicadorServicoNotarial();
        d.IndPlanoSaude = declaracao_->GetIndicadorPlanoSaude();
        d.IndCopa = declaracao_->GetIndicadorCopa();
    } else {
        ui->LAlteracaoDados->setText(QStringLiteral("Dados da declaração para importação:"));
    }
    ui->DENome->setText(d.NomeDeclarante);
    declaracao_->SelecionaNaturezas();
    declaracao_->SetCodigoNatureza(d.Natureza);
    {
        const QSignalBlocker bloqueio(ui->CbTipoDeclar);
        ui->CbTipoDeclar->clear();
        for (TNatureza *n : declaracao_->Naturezas()->Disponiveis())
            ui->CbTipoDeclar->addItem(n->Descricao(), int(n->Codigo()));
        ui->CbTipoDeclar->setCurrentIndex(ui->CbTipoDeclar->findData(declaracao_->GetCodigoNatureza()));
        ui->CbTipoDeclar->setEnabled(false);
    }
    ui->DENome->setEnabled(false);

    const bool pf = d.TipoDeclarante == 1;
    const bool evento = d.IndSituacaoEspecial && d.DataEvento.isValid();
    ui->LbNome->setText(pf ? QStringLiteral("Nome") : QStringLiteral("Nome Empresarial"));
    ui->LbTipoEvento->setVisible(pf && evento);
    ui->CbTipoEvento->setVisible(pf && evento);
    ui->CbTipoEvento->setEnabled(false);
    ui->CbTipoEvento->setCurrentIndex(d.TipoEvento >= 0 && d.TipoEvento < ui->CbTipoEvento->count() ? d.TipoEvento : -1);
    ui->LbDataEvento->setVisible(evento);
    ui->EdDataEvento->setVisible(evento);
    ui->EdDataEvento->setText(evento ? d.DataEvento.toString(QStringLiteral("dd/MM/yyyy")) : QString());

    ui->chkEspecial->setChecked(d.IndSituacaoEspecial);
    ui->chkNotoriais->setChecked(d.IndTitularCartorio);
    if (pf) {
        if (!d.IndTitularCartorio)
            d.IndPlanoSaude = false;
        ui->chkPSE->setEnabled(d.IndTitularCartorio && ui->chkNotoriais->isEnabled());
    } else {
        ui->chkPSE->setEnabled(true);
    }
    ui->chkPSE->setChecked(d.IndPlanoSaude);
    ui->chkFC->setChecked(d.IndAdministradorFundo);
    ui->chkDepositario->setChecked(d.IndDepositario);
    ui->chkRemessa->setChecked(d.IndNaoResidentes);
    ui->chkSocioOstensivo->setChecked(d.IndSocioOstensivo);
    ui->chkCopa->setChecked(d.IndCopa);
    // The special-situation flag comes from the file; it is shown, not changed here.
    ui->chkEspecial->setEnabled(false);

    const TNatureza *n = declaracao_->GetNatureza();
    ui->chkNotoriais->setVisible(n && n->PermiteServicoNotarial);
    ui->chkPSE->setVisible(n && n->PermitePlanoSaude);
    ui->chkFC->setVisible(n && n->PermiteFundoClube);
    ui->chkDepositario->setVisible(n && n->PermiteDepositario);
    ui->LbDepositario->setVisible(n && n->PermiteDepositario);
    ui->chkRemessa->setVisible(n && n->PermiteRemessa);
    ui->chkSocioOstensivo->setVisible(n && n->PermiteSocioOstensivo);
    ui->chkCopa->setVisible(n && n->PermiteCopa);
    ui->chkEspecial->setVisible(true);
    suprimeOpcoes_ = false;
}

void TFoAssistImportacao2010::CheckOpcoes()
{
    if (suprimeOpcoes_)
        return;
    TArquivoDados &d = TArquivoDados::Instancia();
    if (d.TipoDeclarante == 1) {
        if (!ui->chkNotoriais->isChecked())
            ui->chkPSE->setChecked(false);
        ui->chkPSE->setEnabled(ui->chkNotoriais->isChecked());
    }
    d.IndTitularCartorio = ui->chkNotoriais->isChecked();
    d.IndPlanoSaude = ui->chkPSE->isChecked();
    d.IndAdministradorFundo = ui->chkFC->isChecked();
    d.IndDepositario = ui->chkDepositario->isChecked();
    d.IndNaoResidentes = ui->chkRemessa->isChecked();
    d.IndSocioOstensivo = ui->chkSocioOstensivo->isChecked();
    d.IndCopa = ui->chkCopa->isChecked();
    d.CopaDeclaracao = d.IndCopa;
}

void TFoAssistImportacao2010::CbAnoCalendarioChange()
{
    TArquivoDados &d = TArquivoDados::Instancia();
    const QString ano = ui->CbAnoCalendario->currentText();
    if (ano == d.AnoCalendario)
        return;
    const bool segundo = ui->CbAnoCalendario->currentIndex() == 1;
    mesmaRaiz_ = colecao_ && colecao_->VerificaMesmaRaiz(*declaracao_);
    if (AtribuiDeclarante(ano, segundo)) {
        const int resposta = TFormMessageZorv::MostraMensagem(TErro::FormataMensagem(296, QString()),
                                                              QStringLiteral("Alterar ano-calendário"), 36);
        if (resposta == 6) {
            d.DeclaracaoExistente = true;
            d.IndSituacaoEspecial = segundo;
            d.AnoCalendario = ano;
            d.ChaveDeclaracao = d.NiDeclarante + ano;
        }
    } else {
        d.DeclaracaoExistente = false;
        d.IndSituacaoEspecial = segundo;
        d.AnoCalendario = ano;
        d.ChaveDeclaracao = d.NiDeclarante + ano;
    }
    MostraDadosDeclarante();
}

// --- the passes ----------------------------------------------------------------------------------

void TFoAssistImportacao2010::MostraErroResumo(bool mostra)
{
    // The report is offered for warnings too, but the sentence that errors
    // were found is said only when there were: a file with warnings alone
    // was imported whole.
    const TArquivoDados &d = TArquivoDados::Instancia();
    const bool erros = mostra && (d.QtdErros > 0 || d.Abortado || falhou_);
    ui->lblMnsErro->setVisible(erros);
    ui->lblMnsErro->setEnabled(erros);
    ui->CheckMostrRel->setVisible(mostra);
    ui->CheckMostrRel->setEnabled(mostra);
    ui->CheckMostrRel->setChecked(mostra);
}

void TFoAssistImportacao2010::MostraResumo()
{
    TArquivoDados &d = TArquivoDados::Instancia();
    if (d.Abortado) {
        d.Operadoras = d.Titulares = d.Dependentes = d.TitularesRejeitados = d.DependentesRejeitados = 0;
        d.Fundos = d.ProcessosTrabalho = d.ProcessosFederal = d.ProcessosEstadual = 0;
        d.RraDeclarante = d.RraProcesso = d.Remessas = 0;
        d.BeneficiariosAdicionados = d.BeneficiariosSubstituidos = d.BeneficiariosConsolidados = 0;
        d.BeneficiariosRejeitados = d.RegistrosRejeitados = 0;
    } else if (!gravou_) {
        // A run stopped or failed before its end keeps nothing of what it
        // wrote: the page and the report say so, not what it had counted.
        d.ZeraContadoresImportados();
    }
    const auto mostra = [](QLabel *rotulo, qint64 valor) { rotulo->setText(QString::number(valor)); };
    mostra(ui->VlOperadoras, d.Operadoras);
    mostra(ui->VlTitularesAdicionados, qint64(d.Titulares) + d.Dependentes);
    mostra(ui->VlTitularesRejeitados, qint64(d.TitularesRejeitados) + d.DependentesRejeitados);
    mostra(ui->VlFundos, d.Fundos);
    mostra(ui->VlProcessosTrabalho, d.ProcessosTrabalho);
    mostra(ui->VlProcessosFederal, d.ProcessosFederal);
    mostra(ui->VlProcessosEstadual, d.ProcessosEstadual);
    mostra(ui->VlRraDeclarante, d.RraDeclarante);
    mostra(ui->VlRraProcesso, d.RraProcesso);
    mostra(ui->VlRemessas, d.Remessas);
    mostra(ui->VlAdicionados, d.BeneficiariosAdicionados);
    mostra(ui->VlSubstituidos, d.BeneficiariosSubstituidos);
    mostra(ui->VlConsolidados, d.BeneficiariosConsolidados);
    mostra(ui->VlBenefRejeitados, d.BeneficiariosRejeitados);
    mostra(ui->VlRegRejeitados, d.RegistrosRejeitados);
    mostra(ui->VlErros, d.QtdErros);
    mostra(ui->VlAvisos, d.QtdAvisos);
}

void TFoAssistImportacao2010::ExecutaAnaliseImportacao()
{
    TArquivoDados &d = TArquivoDados::Instancia();
    passoExecutando_ = true;
    struct Fim {
        TFoAssistImportacao2010 *f;
        ~Fim()
        {
            f->analise_.reset();
            f->estadoPasso_ = 0;
            f->passoExecutando_ = false;
        }
    } fim{this};
    if (d.Abortado && d.Parado)
        return;
    if (!analise_)
        return;
    d.AoProgredir = Progresso(ui->GaugeAnalise);
    AnalisaArquivo(*analise_);
    if (d.Abortado) {
        MostraResumo();
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        analise_->Arquivo().Fecha();
        MostraErroResumo(true);
        return;
    }
    if (d.Parado) {
        if (estadoPasso_ == 1)
            d.DescartaContadores();
        analise_->Arquivo().Fecha();
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        MostraErroResumo(true);
        MostraResumo();
        return;
    }
    analise_->Arquivo().Fecha();
    analise_.reset();
    estadoPasso_ = 2;
    if (!d.Concluido)
        return;
    d.AoProgredir = Progresso(ui->GaugeImportacao);
    TFachadaImportacao importacao;
    if (!importacao.Arquivo().Abre(arquivo_)) {
        // The file went away between the passes (a disk taken out, a file
        // moved) and the user gave up the retry: nothing was written, which
        // is no finished import.
        falhou_ = true;
        d.CausaFalha = QStringLiteral("O arquivo %1 não pôde ser aberto para a importação.")
                           .arg(QDir::toNativeSeparators(arquivo_));
        MostraResumo();
        MostraErroResumo(true);
        ui->LbDestino->setText(
            QStringLiteral("Nenhum dado foi gravado: o arquivo %1 não pôde ser aberto para a importação.")
                .arg(QDir::toNativeSeparators(arquivo_)));
        ui->LbDestino->show();
        return;
    }
    bool continua = true;
    if (d.RraJaExiste && d.BlocoLido[1]) {
        const int resposta = TFormMessageZorv::MostraMensagem(
            QStringLiteral("Já constam informações de Rendimentos Recebidos Acumuladamente - RRA na base de dados. "
                           "O brelnac não verifica a duplicidade desses registros.\r\rDeseja continuar?"),
            QStringLiteral("Aviso de Importação de RRA"), 36);
        TrabalhoProprio::Processa();
        continua = resposta == 6;
    }
    if (!continua) {
        // Nothing is written; the findings of the analysis stay offered in
        // the report, which then says that the user cancelled.
        BotaoCancelarOnClick();
        MostraResumo();
        MostraErroResumo(d.QtdErros > 0 || d.QtdAvisos > 0 || d.Abortado);
        importacao.Arquivo().Fecha();
        return;
    }
    TOpcoesImportacao opcoes;
    opcoes.TratadorConflito = [this](const TConflitoItem &conflito, bool &paraTodos) -> quint8 {
        TZorvItem vazio(nullptr, nullptr);
        TZorvItem &atual = conflito.Atual ? *conflito.Atual : vazio;
        TZorvItem &importado = conflito.Importado ? *conflito.Importado : TArquivoDados::Instancia().ItemCorrente();
        TZorvItem consolidado(nullptr, nullptr);
        quint8 todos = 0;
        const quint8 decisao = DecideAcaoBeneficiario(atual, importado, consolidado, todos);
        paraTodos = todos != 0;
        return decisao;
    };
    // A database failure (shown by the data access) is not a finished
    // import: the wizard does not answer success, and the report is offered.
    const TFimImportacao desfecho = ImportaArquivo(importacao, opcoes);
    falhou_ = desfecho == TFimImportacao::Falhou;
    gravou_ = desfecho == TFimImportacao::Concluida;
    if (falhou_ && d.CausaFalha.isEmpty())
        d.CausaFalha = QStringLiteral("Não foi possível gravar os dados na declaração.");
    MostraResumo();
    MostraDestino();
    MostraErroResumo(d.QtdErros > 0 || d.QtdAvisos > 0 || d.Abortado || falhou_);
    importacao.Arquivo().Fecha();
}

void TFoAssistImportacao2010::MostraDestino()
{
    // Where the data went: the declaration and its file, for a user who
    // imported from the menu and looks for them.
    const TArquivoDados &d = TArquivoDados::Instancia();
    const bool gravou = !falhou_ && !d.Abortado && !d.Parado && declaracao_;
    if (gravou)
        ui->LbDestino->setText(QStringLiteral("Dados gravados na declaração de %1, ano-calendário %2, no arquivo %3.")
                                   .arg(declaracao_->GetContribuinte()->GetNiFormatado(), d.AnoCalendario,
                                        QDir::toNativeSeparators(AppPaths::join(
                                            AppPaths::dataDir(), TColecaoZorv::NomeArquivo(*declaracao_)))));
    ui->LbDestino->setVisible(gravou);
}

quint8 TFoAssistImportacao2010::DecideAcaoBeneficiario(TZorvItem &atual, TZorvItem &importado,
                                                       TZorvItem &consolidado, quint8 &todos)
{
    TArquivoDados &d = TArquivoDados::Instancia();
    ConsolidaItens(atual, importado, consolidado);
    duplicado_->Prepara(atual, importado, consolidado);
    HabilitaAvancar(false);
    const int pagina = PaginaMostrada();
    TrocaPagina(PaginaDuplicado);
    // The keyboard starts on the choices, not on Cancelar, which a space
    // would press; the first shows its focus mark at once, as when Tab
    // reaches it (the style draws the mark only once the window's focus
    // has moved by the keyboard).
    setAttribute(Qt::WA_KeyboardFocusChange);
    duplicado_->Interface()->RBManter->setFocus();
    // The answer replaces stored data: a key typed before the clerk saw the
    // question (a Down, a space, an Enter meant for the page before) answers
    // nothing.
    {
        const auto *escolhas = duplicado_->Interface();
        // Cancelar, which replaces nothing, stays as it is: a wizard whose
        // Cancelar is off defers its closing.
        Resguardo::Aplica(duplicado_, {escolhas->RBManter, escolhas->RBSubstitui, escolhas->RBComplementa,
                                       escolhas->CBTodosReg, BotaoAvancar()});
    }
    // The wait ends with the page whichever way the wizard goes (Esc, Alt+F4,
    // the close box, the end of the program): gone without an answer, the
    // run stops as Cancelar stops it.
    if (!d.Parado && !esperaDecisao_.Aguarda(duplicado_))
        d.CancelaProcessamento();
    quint8 decisao = duplicado_->Decisao();
    if (d.Parado || decisao == 0) {
        decisao = 1;
        d.EscolhaConflito = 1;
        todos = 1;
    } else if (duplicado_->AplicaATodos()) {
        todos = decisao;
        d.EscolhaConflito = decisao;
    }
    duplicado_->Desassocia();
    TrocaPagina(pagina);
    HabilitaAvancar(false);
    importado.SetAcaoImportacao(decisao);
    return decisao;
}

// --- the hooks ---------------------------------------------------------------------------------

void TFoAssistImportacao2010::BotaoAvancarOnClick()
{
    if (duplicado_->isVisible() || esperaDecisao_.Aguardando()) {
        if (duplicado_->Decisao() == 0) {
            TFormMessageZorv::MostraMensagem(QStringLiteral("Uma das opções de importação deve ser selecionada."),
                                             QStringLiteral("Informação"), 0x40);
            return;
        }
        esperaDecisao_.Termina();
        return;
    }
    if (IndiceAtual() == PassoDeclarante && ui->PnDeclarante->isVisible()) {
        TArquivoDados &d = TArquivoDados::Instancia();
        d.AnoCalendario = ui->CbAnoCalendario->currentText();
        d.ChaveDeclaracao = d.NiDeclarante + d.AnoCalendario;
        d.DeclaracaoExistente = AtribuiDeclarante(d.AnoCalendario, d.IndSituacaoEspecial);
        if (!d.DeclaracaoExistente)
            mesmaRaiz_ = colecao_ && colecao_->VerificaMesmaRaiz(*declaracao_);
        if (mesmaRaiz_) {
            TErro::ExibeMensagem(TErro::FormataMensagem(184, declaracao_->GetContribuinte()->GetNiFormatado()),
                                 TErro::Erro);
            return;
        }
    }
    BtnAvancarClick();
}

void TFoAssistImportacao2010::BotaoCancelarOnClick()
{
    TArquivoDados &d = TArquivoDados::Instancia();
    // On the result page the run is over and Cancelar is off: Esc or the
    // close box end the wizard as Concluir does. As a cancel they would mark
    // a finished import as stopped by the user, and the declaration just
    // imported would not be opened.
    if (IndiceAtual() == PassoResultado && !BotaoCancelar()->isEnabled() && !esperaDecisao_.Aguardando()) {
        BtnOKClick();
        return;
    }
    if (estadoPasso_ == 1) {
        // A running analysis stops at its next line and closes its file itself.
        if (analise_ && !passoExecutando_)
            analise_->Arquivo().Fecha();
        d.ReiniciaLog();
    }
    if (!passoExecutando_) {
        d.Versao = 0;
        estadoPasso_ = 0;
    }
    if (estadoPasso_ == 1) {
        MostraResumo();
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        MostraErroResumo(true);
        d.CancelaProcessamento();
        estadoPasso_ = 0;
    } else if (estadoPasso_ == 2) {
        d.CancelaProcessamento();
    }
    esperaDecisao_.Termina();
    CancelBtnClick();
}

// --- the run function ---------------------------------------------------------------------------

bool CatalogoImportacaoLegivel()
{
    TColecao catalogo;
    catalogo.AbrirBancoComum();
    fb::Dataset consulta(TColecao::BancoComum(), catalogo.TransacaoComum.get());
    consulta.setSql(QStringLiteral("select ZORV_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA from ZORVS "
                                   "where AN_RETENCA >= '2004' order by IN_PF_PJ, NR_PF_PJ"));
    if (!TColecao::TentaAbrirConsulta(&consulta))
        return false;
    consulta.close();
    return true;
}

TFoAssistImportacao2010 *FoAssistImportacao2010()
{
    return Referencia();
}

bool ExecutaAssistImportacao2010(QString &arquivo, TColecaoZorv *colecao, bool &mostraRelatorio, int &quantidade,
                                 QWidget *dono)
{
    mostraRelatorio = false;
    quantidade = 0;
    if (Referencia() || !CatalogoImportacaoLegivel())
        return false;
    const QString nomeOriginal = arquivo;
    auto assistente = std::make_unique<TFoAssistImportacao2010>(dono ? dono : QApplication::activeWindow(), colecao);
    Referencia() = assistente.get();
    assistente->exec();
    TArquivoDados &d = TArquivoDados::Instancia();
    quantidade = d.RegistrosRejeitados + d.QtdAvisos;
    const bool resultado = !d.Abortado && !d.Parado && !assistente->ImportacaoFalhou();
    // Shown on the result page, even when the wizard closed before it.
    mostraRelatorio = !assistente->Interface()->CheckMostrRel->isHidden()
        && assistente->Interface()->CheckMostrRel->isChecked();
    d.FechaLog();
    assistente.reset();
    Referencia() = nullptr;
    QDir::setCurrent(DiretorioPrograma());
    arquivo = nomeOriginal;
    return resultado;
}

bool ImportaDeclaracao(TColecaoZorv &colecao, QWidget *dono, QString *ni, QString *ano, quint8 *tipoNi)
{
    QString arquivo;
    bool mostraRelatorio = false;
    int quantidade = 0;
    const bool ok = ExecutaAssistImportacao2010(arquivo, &colecao, mostraRelatorio, quantidade, dono);
    if (TArquivoDados::Existe()) {
        TArquivoDados &d = TArquivoDados::Instancia();
        if (mostraRelatorio) {
            if (Printers::instance().installedPrinters().isEmpty() || ImpressoraPadrao().isEmpty()) {
                // Not an error of the import: the report just has nowhere to go.
                CaixaMensagem(TErro::FormataMensagem(104, QString()), TErro::Informacao);
            } else {
                if (ImpressoraIndisponivel())
                    CaixaMensagem(TErro::FormataMensagem(301, QString()), TErro::Aviso);
                ImprimeErrosImp2010(true, d.CaminhoLog, d.NiDeclarante, d.NomeDeclarante,
                                    TContagensImportacao::De(d), d.ResultadoImportacao(),
                                    d.RraJaExiste && d.ArquivoComRra, d.CausaFalha);
            }
        }
        if (ni)
            *ni = d.NiDeclarante;
        if (ano)
            *ano = d.AnoCalendario;
        if (tipoNi)
            *tipoNi = d.TipoDeclarante;
        TArquivoDados::Libera();
    }
    // The import left the declaration connection on the file it wrote; the
    // declaration is opened anew by whoever opens it.
    TColecao::FechaBancoDeclaracao();
    colecao.Atualizar();
    return ok;
}
