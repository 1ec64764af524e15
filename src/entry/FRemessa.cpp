#include "entry/FRemessa.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdbedit.h"
#include "controlsuite/uxdblookcombo.h"
#include "database/IBColecao.h"
#include "database/qmtRemessa.h"
#include "database/qmtRemessaControlador.h"
#include "database/qmtRemessaDAO.h"
#include "entry/FPesquisarRemessa.h"
#include "entry/FiltroPesquisaRemessa.h"
#include "entry/FRelFonteBeneficiario.h"
#include "entry/GlifosBotoes.h"
#include "entry/LeituraConsulta.h"
#include "entry/RoteadorFoco.h"
#include "model/Contribuinte.h"
#include "model/Zorv.h"
#include "platform/fb/FbStatement.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui/Digitacao.h"
#include "ui/FormMessageZorv.h"
#include "ui/ZorvButton.h"
#include "ui_FRemessa.h"

QString RemessaAtual;

namespace {

const QString kPessoaFisica = QStringLiteral("Pessoa Física");
const QString kPessoaJuridica = QStringLiteral("Pessoa Jurídica");
const QString kErro = QStringLiteral("Erro");
constexpr unsigned kIconeErro = 16;
constexpr unsigned kIconeAviso = 48;
constexpr unsigned kPergunta = 36;
constexpr int kSim = 6;

QString SimNao(const QCheckBox *caixa)
{
    return caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

TfrmRemessa::TfrmRemessa(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmRemessa>()), formRelacao_(nullptr)
{
    ui->setupUi(this);
    uxAbreSemEscolha(ui->cbbInTipoBeneficiario);
    uxAbreSemEscolha(ui->cbbCdPais);
    setObjectName(QStringLiteral("frmRemessa"));
    formRelacao_ = new TfrmRelFonteBeneficiario(this);
    formRelacao_->setObjectName(QStringLiteral("frmRelFonteBeneficiario"));
    ui->cbbInTipoBeneficiario->addItem(kPessoaFisica, QStringLiteral("1"));
    ui->cbbInTipoBeneficiario->addItem(kPessoaJuridica, QStringLiteral("2"));
    ui->cbbInTipoBeneficiario->setCurrentIndex(-1);
    ui->cbbCdPais->setCurrentIndex(-1);
    ui->cbbCdPais->view()->setMinimumWidth(206);
    // "Pessoa Jurídica", "Estados Unidos": found by typing their names.
    digitacao::EspacoNaBusca(ui->cbbInTipoBeneficiario);
    digitacao::EspacoNaBusca(ui->cbbCdPais);
    const auto filtro = [this](const char *padrao) {
        return new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(padrao)), this);
    };
    ui->edtNIF->setValidator(filtro("[0-9A-Za-z]*"));
    ui->edtNumero->setValidator(filtro("[0-9A-Za-z]*"));
    ui->edtNI->setValidator(filtro("[0-9]*"));
    ui->edtCxdPostal->setValidator(filtro("[0-9]*"));
    ui->edtTelefone->setValidator(filtro("[0-9]*"));
    // The house looks: the identification panel and the button bars on the
    // panel colour, the headings, the relation text on grey.
    ui->Panel3->setProperty("papel", QStringLiteral("indicador"));
    ui->Panel2->setProperty("papel", QStringLiteral("indicador"));
    ui->pnlBotoesValores->setProperty("papel", QStringLiteral("indicador"));
    ui->lblTituloIdentificacao->setProperty("papel", QStringLiteral("grupo"));
    ui->lblTituloValores->setProperty("papel", QStringLiteral("titulo"));
    ui->uxdbedit3->setProperty("papel", QStringLiteral("relacao"));
    ui->Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { background: #E1E1E1; border: 1px solid #B9D0DE; }"
                                             "QLabel { background: #E1E1E1; color: #525252; border: none; }"));
    for (QCheckBox *caixa : {ui->CheckBox1, ui->CheckBox2}) {
        QFont fonte = caixa->font();
        fonte.setFamily(QStringLiteral("Arial"));
        caixa->setFont(fonte);
    }
    ui->Shape2->hide();
    CriaGradeValores();
    CriaBotoes();
    LigaEventos();
    AplicaTipo();
    AtualizaContador();
}

TfrmRemessa::~TfrmRemessa()
{
    // The payments' data source goes first, while every member still lives:
    // its going hides the grid's cell editor, the focus leaves a code list
    // still being typed in and the list's exit check writes its text to the
    // row; the row's checks read and write members of this form that would
    // otherwise be gone already (the heap was corrupted when the declaration
    // closed with a refused code in the grid). The row's refusal, as while
    // stored payments are read, is not said.
    carregando_ = true;
    dsValores_.reset();
}

void TfrmRemessa::Protege(const std::function<void()> &acao)
{
    TRoteadorFoco::Protege(acao);
}

void TfrmRemessa::CriaBotoes()
{
    const struct {
        TZorvButton *botao;
        char glifo;
        void (TfrmRemessa::*acao)();
    } botoes[] = {{ui->btnPesquisar, 's', nullptr},
                  {ui->btnBbFirst, 'f', &TfrmRemessa::btnBbFirstClick},
                  {ui->btnBbPrior, 'p', &TfrmRemessa::btnBbPriorClick},
                  {ui->btnBbNext, 'n', &TfrmRemessa::btnBbNextClick},
                  {ui->btnBbLast, 'l', &TfrmRemessa::btnBbLastClick},
                  {ui->btnBbAdd, 'a', &TfrmRemessa::btnBbAddClick},
                  {ui->btnBbDelete, 'd', &TfrmRemessa::btnBbDeleteClick},
                  {ui->btnBbDesfazer, 'u', &TfrmRemessa::btnBbDesfazerClick},
                  {ui->btnIncluiValor, 'a', &TfrmRemessa::btnIncluiValorClick},
                  {ui->btnExcluiValor, 'd', &TfrmRemessa::btnExcluiValorClick},
                  {ui->btnDesfazValor, 'u', &TfrmRemessa::btnDesfazValorClick}};
    for (const auto &b : botoes) {
        // Each button a tab stop, before the fields it serves.
        PreparaBotaoBarra(b.botao, b.glifo);
        const auto acao = b.acao;
        if (!acao)
            continue;
        connect(b.botao, &TZorvButton::clicked, this, [this, acao] {
            if (zorv_)
                Protege([&] { (this->*acao)(); });
        });
    }
    connect(ui->btnPesquisar, &TZorvButton::clicked, this, [this] {
        if (zorv_)
            Protege([&] { btnPesquisarClick(); });
    });
    connect(ui->btnRelacao, &QToolButton::clicked, this, [this] { Protege([&] { btnRelacaoClick(); }); });
    // "..." is the relation's picker, part of its field as a list's arrow
    // is: the field is the tab stop, and F4 or Space there opens it.
    ui->btnRelacao->setFocusProxy(ui->cbbRelFonteBeneficiario);
}

void TfrmRemessa::LigaEventos()
{
    for (QLineEdit *e : {ui->edtNIF, ui->edtNI, ui->edtNome, ui->edtLogradouro, ui->edtNumero, ui->edtComplemento,
                         ui->edtBairro, ui->edtCxdPostal, ui->edtCidade, ui->edtEstado, ui->edtTelefone})
        connect(e, &QLineEdit::textEdited, this, [this] { Alterou(); });
    connect(ui->edtNIF, &QLineEdit::textChanged, this, [this] { AtualizaNifMotivos(); });
    connect(ui->cbbInTipoBeneficiario, &QComboBox::currentIndexChanged, this, [this] {
        if (mostrando_)
            return;
        Alterou();
        AplicaTipo();
    });
    connect(ui->cbbCdPais, &QComboBox::currentIndexChanged, this, [this] {
        if (mostrando_)
            return;
        Alterou();
        AtualizaNifMotivos();
    });
    for (QCheckBox *caixa : {ui->CheckBox1, ui->CheckBox2}) {
        connect(caixa, &QCheckBox::clicked, this, [this, caixa] {
            Alterou();
            if (ui->CheckBox1->isChecked() && ui->CheckBox2->isChecked()) {
                TFormMessageZorv::MostraMensagem(QStringLiteral("Selecione apenas um dos motivos do não preenchimento do NIF"),
                                                 QStringLiteral("Motivo do não preenchimento do NIF"), kIconeErro);
                caixa->setChecked(false);
            }
            AtualizaEstadoNif();
        });
    }

    TRoteadorFoco::AoSair(ui->cbbInTipoBeneficiario, [this](QWidget *destino) {
        if (VerificaDuplicidade() == Duplicidade::Recusada)
            return true;
        UltimoCampoValido = true;
        VerificaCampo(0, destino);
        if (!UltimoCampoValido)
            return false;
        AplicaTipo();
        return true;
    });
    TRoteadorFoco::AoSair(ui->cbbCdPais, [this](QWidget *destino) {
        if (VerificaDuplicidade() == Duplicidade::Recusada)
            return true;
        UltimoCampoValido = true;
        VerificaCampo(1, destino);
        return UltimoCampoValido;
    });
    TRoteadorFoco::AoSair(ui->edtNIF, [this](QWidget *) {
        if (!ui->edtNIF->text().isEmpty() && onValidaCampo_)
            onValidaCampo_(3);
        VerificaDuplicidade();
        return true;
    });
    TRoteadorFoco::AoSair(ui->edtNI, [this](QWidget *destino) {
        if (ui->edtNI->text().isEmpty())
            return true;
        UltimoCampoValido = true;
        VerificaCampo(8, destino);
        if (!UltimoCampoValido)
            return false;
        NomePeloNi();
        return true;
    });
    TRoteadorFoco::AoSair(ui->edtNome, [this](QWidget *destino) {
        if (incluindo_)
            return true;
        UltimoCampoValido = true;
        if (!ui->edtNome->text().isEmpty())
            VerificaCampo(9, destino);
        return true;
    });
    const struct {
        QLineEdit *campo;
        quint8 numero;
    } enderecos[] = {{ui->edtLogradouro, 14}, {ui->edtNumero, 12}, {ui->edtComplemento, 10}, {ui->edtBairro, 16},
                     {ui->edtCxdPostal, 11},  {ui->edtCidade, 13}, {ui->edtEstado, 17},      {ui->edtTelefone, 15}};
    for (const auto &e : enderecos) {
        const quint8 numero = e.numero;
        TRoteadorFoco::AoSair(e.campo, [this, numero](QWidget *destino) {
            // On into the payments from a blank record: they wait for their
            // beneficiary, and nothing was typed to keep; the cursor passes
            // over them without a word.
            if (destino && (destino == ui->grdValores || ui->grdValores->isAncestorOf(destino)) && !AlgoDigitado()) {
                QPointer<QWidget> depois = FocusGuard::nextInTabOrder(ui->grdValores, true);
                TRoteadorFoco::AoFimDaSaida([depois] {
                    if (depois)
                        depois->setFocus(Qt::TabFocusReason);
                });
                return true;
            }
            VerificaCampo(numero, destino);
            return true;
        });
    }
    // Enter moves through the panel as Tab does; Down opens the country list.
    for (QWidget *campo : {static_cast<QWidget *>(ui->cbbInTipoBeneficiario), static_cast<QWidget *>(ui->cbbCdPais),
                           static_cast<QWidget *>(ui->edtNIF), static_cast<QWidget *>(ui->CheckBox1),
                           static_cast<QWidget *>(ui->CheckBox2), static_cast<QWidget *>(ui->cbbRelFonteBeneficiario),
                           static_cast<QWidget *>(ui->edtNI), static_cast<QWidget *>(ui->edtNome),
                           static_cast<QWidget *>(ui->edtLogradouro), static_cast<QWidget *>(ui->edtNumero),
                           static_cast<QWidget *>(ui->edtComplemento), static_cast<QWidget *>(ui->edtBairro),
                           static_cast<QWidget *>(ui->edtCxdPostal), static_cast<QWidget *>(ui->edtCidade),
                           static_cast<QWidget *>(ui->edtEstado), static_cast<QWidget *>(ui->edtTelefone)})
        campo->installEventFilter(this);
    ui->grdValores->installEventFilter(this);
    // Leaving the identification panel writes the record; a refusal has put
    // its message up and the focus on the field to mend.
    TRoteadorFoco::AoSairDaArea(ui->Panel3, [this](QWidget *destino) {
        return TRoteadorFoco::SaiDoRegistro(this, destino, [this] { return SalvaRemessa(); });
    });
}

bool TfrmRemessa::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->grdValores && evento->type() == QEvent::FocusIn)
        entradaGrade_ = static_cast<QFocusEvent *>(evento)->reason();
    if (objeto == vistaPagina_) {
        if (evento->type() == QEvent::Resize)
            AjustaAlturaGrade();
        return false;
    }
    const bool valor = objeto == edttvre_vl_rendimento_pago || objeto == edttvre_vl_irrf;
    auto *lista = objeto == static_cast<QObject *>(uxDBLookupCombo1) || objeto == static_cast<QObject *>(uxDBLookupCombo2)
                          || objeto == static_cast<QObject *>(uxDBLookupCombo3)
                      ? static_cast<TuxDBLookupCombo *>(objeto)
                      : nullptr;
    // Enter in the open list chooses its row: the cursor leaves with the
    // list still open and its text still the digits typed, and the row
    // chosen is the code, not those digits.
    if (lista && evento->type() == QEvent::KeyPress && lista->IsDroppedDown()
        && (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Return
            || static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Enter))
        escolhidoNaLista_ = true;
    // A code refused within a key belongs to that key: the Tab or Enter the
    // code's list hands on to the grid after its refusal moves nothing, and
    // the next key, click or entry starts without it.
    if (codigoRecusado_) {
        const auto tipo = evento->type();
        if (tipo == QEvent::KeyPress && objeto == ui->grdValores) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            codigoRecusado_ = false;
            if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
                return true;
        } else if (tipo == QEvent::KeyPress || tipo == QEvent::MouseButtonPress || tipo == QEvent::FocusIn) {
            codigoRecusado_ = false;
        }
    }
    // The row's code as its cell is entered: a code refused there brings it back.
    if (objeto == static_cast<QObject *>(uxDBLookupCombo1) && evento->type() == QEvent::FocusIn)
        codigoNaCelula_ = IBTable1_->FieldByName(QStringLiteral("TVRE_CD_RETENCAO"))->AsString();
    if (lista && evento->type() == QEvent::FocusOut) {
        textoDigitado_ = escolhidoNaLista_ && lista->IsDroppedDown() ? lista->GetLookupValue() : lista->text();
        escolhidoNaLista_ = false;
    }
    if (valor && evento->type() == QEvent::FocusOut) {
        // Left for the grid itself: the grid is moving to another cell (the
        // next one, or the first of the next row), a move OnColEnter ends.
        // Told now: a box the amount's check raises takes the focus.
        if (QApplication::focusWidget() == ui->grdValores)
            trocandoColuna_ = true;
        // The amount is cut to what is stored before the edit writes it.
        Protege([&] { SaiValor(static_cast<TuxDBEdit *>(objeto)); });
        // A negative amount refused: when the cursor left the grid, the row
        // goes back now; when it goes on to another cell, once the grid's
        // move is over.
        if (negativoRecusado_ >= 0 && !trocandoColuna_) {
            DesfazNegativo();
        } else if (negativoRecusado_ >= 0) {
            // Tab from the last cell writes the row before adding the next,
            // and that write takes the editor's text again: the editor shows
            // the stored amount, so that the move goes on to its end, where
            // the row goes back, instead of being stopped by the same
            // refusal, said no more (the box again after the next key).
            static_cast<TuxDBEdit *>(objeto)->Reset();
        }
        return QWidget::eventFilter(objeto, evento);
    }
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->key() == Qt::Key_Escape
        && (valor || objeto == ui->grdValores || objeto == static_cast<QObject *>(uxDBDateTimePicker1))) {
        Protege([&] { EscGrade(); });
        return true;
    }
    // Enter in an amount's cell moves on as Tab does, as in the grid's other
    // cells: the amount's edit, outside a grid's own editor, would keep it,
    // and the next cell's keys would be typed into the amount.
    if (valor && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
        && !(tecla->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        const bool voltar = tecla->modifiers() & Qt::ShiftModifier;
        QKeyEvent tab(QEvent::KeyPress, voltar ? Qt::Key_Backtab : Qt::Key_Tab, voltar ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(objeto, &tab);
        return true;
    }
    // The grid's own keys, Enter in a list cell included: it moves to the
    // next cell as Tab does, never out of the grid (which writes the row).
    if (valor || lista || objeto == ui->grdValores)
        return QWidget::eventFilter(objeto, evento);
    if (objeto == ui->edtTelefone) {
        // Digits and the editing keys stay; Enter and anything refused go
        // on to the payments.
        const QString texto = tecla->text();
        const bool editar = tecla->modifiers() & Qt::ControlModifier
                            || texto.isEmpty() || texto.at(0).isDigit()
                            || tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Tab
                            || tecla->key() == Qt::Key_Escape || tecla->key() == Qt::Key_Backtab;
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter || !editar) {
            if (PodeFocar(ui->grdValores))
                FocusGuard::instance().moveTo(ui->grdValores);
            return true;
        }
    }
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (enter && !(tecla->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        // As Tab does, the field's exit decided before the focus moves.
        FocusGuard::moveOn(static_cast<QWidget *>(objeto), !(tecla->modifiers() & Qt::ShiftModifier));
        return true;
    }
    // The relation is chosen only in its picker: from the keyboard, F4 or
    // the space bar on its edit open it as the button does.
    if (objeto == ui->cbbRelFonteBeneficiario && ui->btnRelacao->isEnabled() && tecla->modifiers() == Qt::NoModifier
        && (tecla->key() == Qt::Key_F4 || tecla->key() == Qt::Key_Space)) {
        Protege([&] { btnRelacaoClick(); });
        return true;
    }
    if (objeto == ui->cbbCdPais && tecla->key() == Qt::Key_Down && tecla->modifiers() == Qt::NoModifier) {
        ui->cbbCdPais->showPopup();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmRemessa::AssociaZorv(TZorv *zorv)
{
    zorv_ = zorv;
    CarregaListasValores();
    Carrega();
}

void TfrmRemessa::Desassocia()
{
    zorv_ = nullptr;
    lista_.clear();
}

IqmtDeclaracao *TfrmRemessa::GetDeclaracao()
{
    return zorv_;
}

void TfrmRemessa::Carrega()
{
    lista_ = TqmtRemessaDAO().Lista();
    std::sort(lista_.begin(), lista_.end(), [](const auto &a, const auto &b) { return a->Id() < b->Id(); });
}

void TfrmRemessa::AdicionaPais(const TqmtPais &pais)
{
    const QSignalBlocker bloqueio(ui->cbbCdPais);
    ui->cbbCdPais->addItem(pais.Nome, QString::number(pais.Codigo));
    ui->cbbCdPais->setCurrentIndex(-1);
}

void TfrmRemessa::Inicia()
{
    // The stored beneficiaries come first: the last one is shown, and a new
    // one is started only on an empty list, so that a declaration opened
    // again never looks empty.
    if (lista_.empty())
        Novo();
    else
        VaiPara(int(lista_.size()) - 1);
}

// ---- what the controller reads ------------------------------------------

QString TfrmRemessa::GetTipoBeneficiario()
{
    return ui->cbbInTipoBeneficiario->currentData().toString();
}

QString TfrmRemessa::GetCodigoPais()
{
    return ui->cbbCdPais->currentData().toString();
}

QString TfrmRemessa::GetNif() { return ui->edtNIF->text(); }
QString TfrmRemessa::GetBeneficiarioDispensaNif() { return SimNao(ui->CheckBox1); }
QString TfrmRemessa::GetPaisDispensaNif() { return SimNao(ui->CheckBox2); }
QString TfrmRemessa::GetRelacaoFonteBeneficiario() { return relacao_; }
QString TfrmRemessa::GetNi() { return ui->edtNI->text(); }
QString TfrmRemessa::GetNome() { return ui->edtNome->text(); }
QString TfrmRemessa::GetLogradouro() { return ui->edtLogradouro->text(); }
QString TfrmRemessa::GetNumero() { return ui->edtNumero->text(); }
QString TfrmRemessa::GetComplemento() { return ui->edtComplemento->text(); }
QString TfrmRemessa::GetBairro() { return ui->edtBairro->text(); }
QString TfrmRemessa::GetCaixaPostal() { return ui->edtCxdPostal->text(); }
QString TfrmRemessa::GetCidade() { return ui->edtCidade->text(); }
QString TfrmRemessa::GetEstado() { return ui->edtEstado->text(); }
QString TfrmRemessa::GetTelefone() { return ui->edtTelefone->text(); }

void TfrmRemessa::MostraErro(const TqmtErro &erro)
{
    const bool aviso = erro.Valor() != 0;
    TFormMessageZorv::MostraMensagem(erro.Mensagem(), aviso ? QStringLiteral("Aviso") : kErro,
                                     aviso ? kIconeAviso : kIconeErro);
    if (erro.Campo() == 0 || erro.Campo() == 1)
        FocaCampo(erro.Campo());
}

// ---- fields ---------------------------------------------------------------

QWidget *TfrmRemessa::ControleDoCampo(int campo) const
{
    switch (campo) {
    case 0: return ui->cbbInTipoBeneficiario;
    case 1: return ui->cbbCdPais;
    case 3: return ui->edtNIF;
    case 4: return ui->CheckBox1;
    case 5: return ui->CheckBox2;
    case 6: return ui->cbbRelFonteBeneficiario;
    case 8: return ui->edtNI;
    case 9: return ui->edtNome;
    case 10: return ui->edtComplemento;
    case 11: return ui->edtCxdPostal;
    case 12: return ui->edtNumero;
    case 13: return ui->edtCidade;
    case 14: return ui->edtLogradouro;
    case 15: return ui->edtTelefone;
    case 16: return ui->edtBairro;
    case 17: return ui->edtEstado;
    case 18: return ui->grdValores;
    default: return nullptr;
    }
}

bool TfrmRemessa::PodeFocar(QWidget *w) const
{
    return w && w->isEnabled() && w->isVisibleTo(window()) && w->focusPolicy() != Qt::NoFocus;
}

void TfrmRemessa::FocaCampo(int campo)
{
    if (QWidget *w = ControleDoCampo(campo); PodeFocar(w))
        w->setFocus(Qt::OtherFocusReason);
}

void TfrmRemessa::VerificaCampo(quint8 campo, const QWidget *destino)
{
    // Only towards the panel's own fields and the payments: the NIF box, the
    // button bar and other windows are left unchecked.
    if (!destino || !destino->parentWidget() || !destino->parentWidget()->parentWidget())
        return;
    const QString avo = destino->parentWidget()->parentWidget()->objectName();
    if (!avo.contains(QLatin1String("Remessa")) && avo != QLatin1String("pgcBeneficiarioValores"))
        return;
    static const QStringList semCheca = {QStringLiteral("btnPesquisar"), QStringLiteral("btnBbDesfazer"),
                                         QStringLiteral("btnBbPrior"), QStringLiteral("btnBbFirst")};
    if (!onValidaCampo_ || semCheca.contains(destino->objectName()))
        return;
    // A blank record, nothing typed in it: nothing to keep, nothing to tell
    // (the kind is asked for once something is typed, and by the save).
    if (!AlgoDigitado())
        return;
    onValidaCampo_(campo);
}

bool TfrmRemessa::ChecaCampo(quint8 campo)
{
    // A save never rests on an earlier check: it runs this one now.
    UltimoCampoValido = true;
    if (onValidaCampo_)
        onValidaCampo_(campo);
    return UltimoCampoValido;
}

bool TfrmRemessa::DeclaranteEmpresa() const
{
    return zorv_ && zorv_->GetContribuinte() && zorv_->GetContribuinte()->Tipo() == TipoNiCnpj;
}

void TfrmRemessa::AplicaTipo()
{
    const int tipo = ui->cbbInTipoBeneficiario->currentIndex();
    const bool relacao = tipo == 1 && DeclaranteEmpresa();
    if (tipo == 0) {
        ui->lbl2->setText(QStringLiteral("CPF"));
        ui->lbl3->setText(QStringLiteral("Nome"));
        ui->edtNI->setMaxLength(11);
        ui->edtNome->setMaxLength(60);
        if (Editando())
            relacao_.clear();
    } else if (tipo == 1) {
        ui->lbl2->setText(QStringLiteral("CNPJ"));
        ui->lbl3->setText(QStringLiteral("Nome empresarial"));
        ui->edtNI->setMaxLength(14);
        ui->edtNome->setMaxLength(150);
    } else {
        ui->lbl2->setText(QStringLiteral("CPF/CNPJ"));
        ui->lbl3->setText(QStringLiteral("Nome/Nome empresarial"));
        ui->edtNI->setMaxLength(14);
        ui->edtNome->setMaxLength(150);
    }
    ui->cbbRelFonteBeneficiario->setEnabled(relacao);
    ui->btnRelacao->setEnabled(relacao);
    MostraRelacao();
    // The revenue codes of the payments follow the kind of beneficiary.
    if (cdsCdRetencao_) {
        cdsCdRetencao_->SetFiltered(false);
        if (tipo >= 0) {
            cdsCdRetencao_->SetFilter(tipo == 0 ? QStringLiteral("TipoBeneficiario <> 'J'")
                                                : QStringLiteral("TipoBeneficiario <> 'F'"));
            cdsCdRetencao_->SetFiltered(true);
        }
    }
}

void TfrmRemessa::MostraRelacao()
{
    // The edit's own state, not its page's: a declaration being opened shows
    // its first record while the page is still disabled.
    const bool relacao = ui->cbbRelFonteBeneficiario->isEnabledTo(this);
    ui->cbbRelFonteBeneficiario->setText(relacao ? relacao_ : QString());
    const QString texto = relacao ? TextoRelacao(relacao_) : QString();
    ui->uxdbedit3->setText(texto);
    ui->Shape2->setVisible(relacao && !relacao_.isEmpty());
}

void TfrmRemessa::AtualizaNifMotivos()
{
    const bool vazio = ui->edtNIF->text().isEmpty();
    for (QCheckBox *caixa : {ui->CheckBox1, ui->CheckBox2}) {
        if (!vazio)
            caixa->setChecked(false);
        caixa->setEnabled(vazio);
    }
}

void TfrmRemessa::AtualizaEstadoNif()
{
    const bool motivo = ui->CheckBox1->isChecked() || ui->CheckBox2->isChecked();
    if (motivo) {
        const QSignalBlocker bloqueio(ui->edtNIF);
        ui->edtNIF->clear();
    }
    ui->edtNIF->setEnabled(!motivo);
}

bool TfrmRemessa::Recusa(QWidget *campo, const QString &texto)
{
    if (PodeFocar(campo))
        campo->setFocus(Qt::OtherFocusReason);
    if (!texto.isEmpty())
        TFormMessageZorv::MostraMensagem(texto, kErro, kIconeErro);
    if (IgnoraComando)
        IgnoraComando();
    return false;
}

bool TfrmRemessa::ValidaNifOuMotivo()
{
    const bool motivo = ui->CheckBox1->isChecked() || ui->CheckBox2->isChecked();
    const bool nif = !ui->edtNIF->text().isEmpty();
    if (motivo && nif)
        return Recusa(ui->edtNIF, QStringLiteral("Informe somente o NIF ou o motivo do não preenchimento."));
    if (!motivo && !nif)
        return Recusa(ui->edtNIF, QStringLiteral("Informe o NIF ou selecione o motivo do não preenchimento."));
    return true;
}

TfrmRemessa::Duplicidade TfrmRemessa::VerificaDuplicidade()
{
    if (!zorv_ || !Editando() || ui->edtNIF->text().isEmpty() || ui->cbbInTipoBeneficiario->currentIndex() < 0
        || ui->cbbCdPais->currentIndex() < 0)
        return Duplicidade::Nenhuma;
    int achado = 0;
    LeLinhasConsulta(TColecao::BancoDeclaracao(),
                     QStringLiteral("select trem_id from tb_remessa where trem_nif = :nif and trem_cd_pais = :pais "
                                    "and trem_in_tipo_beneficiario = :beneficiario"),
                     {{QStringLiteral("nif"), GetNif()},
                      {QStringLiteral("pais"), GetCodigoPais()},
                      {QStringLiteral("beneficiario"), GetTipoBeneficiario()}},
                     [&](const fb::Statement &linha) {
                         if (!achado)
                             achado = linha.field(QStringLiteral("TREM_ID")).asInt();
                     });
    if (achado == 0 || achado == id_)
        return Duplicidade::Nenhuma;
    if (Inserindo()) {
        // A new record that repeats a stored one shows the stored one.
        Posicionar(QString::number(achado), QStringLiteral("8"), QStringLiteral("-1"));
        return Duplicidade::Saltou;
    }
    ui->edtNIF->setText(nifSalvo_);
    Recusa(ui->edtNIF, QStringLiteral("Já existe remessa para esse tipo de pessoa, país e NIF"));
    return Duplicidade::Recusada;
}

void TfrmRemessa::NomePeloNi()
{
    QString nome;
    LeLinhasConsulta(TColecao::BancoDeclaracao(),
                     QStringLiteral("select tb_remessa.trem_nome from tb_remessa where tb_remessa.trem_ni = :ni"),
                     {{QStringLiteral("ni"), NiGuardado(ui->edtNI->text())}}, [&](const fb::Statement &linha) {
                         if (nome.isEmpty())
                             nome = linha.field(QStringLiteral("TREM_NOME")).asString().trimmed();
                     });
    if (!nome.isEmpty() && nome != ui->edtNome->text()) {
        ui->edtNome->setText(nome);
        Alterou();
    }
}

// ---- the record -----------------------------------------------------------

void TfrmRemessa::Alterou()
{
    if (mostrando_ || !zorv_)
        return;
    if (estado_ == Estado::Navegando) {
        // Typing into the empty screen starts a new record.
        estado_ = posicao_ < 0 ? Estado::Inserindo : Estado::Editando;
        AtualizaContador();
    }
    AtualizaBotoes();
}

bool TfrmRemessa::Completo() const
{
    return ui->cbbInTipoBeneficiario->currentIndex() >= 0 && ui->cbbCdPais->currentIndex() >= 0
           && !ui->edtNome->text().trimmed().isEmpty();
}

void TfrmRemessa::EscGrade()
{
    // Esc never goes further than the grid.
    if (!EditandoValor())
        return;
    if (TFormMessageZorv::MostraMensagem(QStringLiteral("Deseja cancelar as alterações?"), QStringLiteral("Cancelar"),
                                         kPergunta)
        == kSim)
        IBTable1_->Cancel();
}

bool TfrmRemessa::SalvaRemessa()
{
    if (!zorv_)
        return true;
    // A payment row being typed with nothing else to write is written alone
    // (or dropped when empty).
    if (!Editando())
        return SaiGrade();
    // Without kind or country nothing can be written: a record that holds
    // nothing yet is let go, one the clerk typed into is refused with what
    // it lacks (the save's own checks name the kind or the country), never
    // dropped without a word.
    const bool semTipoOuPais = ui->cbbInTipoBeneficiario->currentIndex() < 0 || ui->cbbCdPais->currentIndex() < 0;
    if (semTipoOuPais && !AlgoDigitado())
        return SaiGrade();
    // The row being typed is checked first (a refusal keeps the cursor on
    // its cell); it is written after the beneficiary, in the same piece of
    // work, so that a save stopped half way stores neither.
    std::optional<TqmtValorRemessaDAO::TLinha> linha;
    if (!LinhaPendente(linha))
        return false;
    if (!semTipoOuPais && !ValidaNifOuMotivo())
        return false;
    return Grava(linha);
}

bool TfrmRemessa::AlgoDigitado() const
{
    if (ui->cbbInTipoBeneficiario->currentIndex() >= 0 || ui->cbbCdPais->currentIndex() >= 0
        || ui->CheckBox1->isChecked() || ui->CheckBox2->isChecked())
        return true;
    const auto campos = ui->Panel3->findChildren<QLineEdit *>();
    return std::any_of(campos.cbegin(), campos.cend(), [this](const QLineEdit *campo) {
        // The lists' own edits show their choice, already looked at above.
        return !campo->text().trimmed().isEmpty() && campo != ui->cbbInTipoBeneficiario->lineEdit()
               && campo != ui->cbbCdPais->lineEdit();
    });
}

bool TfrmRemessa::Grava(const std::optional<TqmtValorRemessaDAO::TLinha> &linha)
{
    switch (VerificaDuplicidade()) {
    case Duplicidade::Recusada: return false;
    case Duplicidade::Saltou: return true;
    case Duplicidade::Nenhuma: break;
    }
    if (!ChecaCampo(0))
        return Recusa(ui->cbbInTipoBeneficiario, QString());
    if (ui->cbbCdPais->currentIndex() < 0)
        return Recusa(ui->cbbCdPais, QStringLiteral("Informe o país de residência"));
    const QString ni = ui->edtNI->text();
    const QString rotulo = ui->lbl2->text();
    if (rotulo == QLatin1String("CNPJ")) {
        if (TCnpj::ValidaCnpj(ni, false, true) != 0)
            return Recusa(ui->edtNI, rotulo + QStringLiteral(" inválido"));
        if (relacao_.isEmpty() && DeclaranteEmpresa())
            return Recusa(ui->cbbRelFonteBeneficiario, QStringLiteral("Informe a relação fonte pagadora/beneficiário"));
    } else if (rotulo == QLatin1String("CPF")) {
        if (TCpf::ValidaCpf(ni, true) != 0)
            return Recusa(ui->edtNI, rotulo + QStringLiteral(" inválido"));
    }
    if (ui->edtNome->text().trimmed().isEmpty())
        return Recusa(ui->edtNome, rotulo == QLatin1String("CNPJ") ? QStringLiteral("Informe o nome empresarial")
                                                                   : QStringLiteral("Informe o nome"));
    if (!ChecaCampo(9))
        return Recusa(ui->edtNome, QString());

    TqmtRemessa r;
    r.SetId(Inserindo() ? 0 : id_);
    r.SetTipoBeneficiario(GetTipoBeneficiario());
    r.SetCodigoPais(GetCodigoPais());
    r.SetNif(GetNif());
    r.SetBeneficiarioDispensaNif(GetBeneficiarioDispensaNif());
    r.SetPaisDispensaNif(GetPaisDispensaNif());
    r.SetRelacaoFonteBeneficiario(ui->cbbInTipoBeneficiario->currentIndex() == 1 ? relacao_ : QString());
    r.AtribuiNi(ni);
    r.Nome().AtribuiNome(ui->edtNome->text().trimmed());
    r.SetLogradouro(GetLogradouro());
    r.SetNumero(GetNumero());
    r.SetComplemento(GetComplemento());
    r.SetBairro(GetBairro());
    r.SetCaixaPostal(GetCaixaPostal());
    r.SetCidade(GetCidade());
    r.SetEstado(GetEstado());
    r.SetTelefone(GetTelefone());
    // A new record's key is the engine's, given to this save alone.
    std::vector<TqmtValorRemessaDAO::TLinha> linhas;
    if (linha)
        linhas.push_back(*linha);
    const int id = TqmtRemessaDAO().Grava(r, std::move(linhas));
    if (id <= 0)
        return false;
    if (linha)
        naGrade_ = false;
    RemessaAtual = QString::number(id);
    estado_ = Estado::Navegando;
    Carrega();
    int posicao = int(lista_.size()) - 1;
    for (int i = 0; i < int(lista_.size()); ++i)
        if (lista_[size_t(i)]->Id() == id)
            posicao = i;
    VaiPara(posicao);
    return true;
}

void TfrmRemessa::MostraRegistro(const TqmtRemessa *r)
{
    mostrando_ = true;
    const auto indice = [](QComboBox *combo, const QString &valor) {
        combo->setCurrentIndex(valor.isEmpty() ? -1 : combo->findData(valor.trimmed()));
    };
    indice(ui->cbbInTipoBeneficiario, r ? r->TipoBeneficiario() : QString());
    indice(ui->cbbCdPais, r ? r->CodigoPais() : QString());
    id_ = r ? r->Id() : 0;
    relacao_ = r ? r->RelacaoFonteBeneficiario().trimmed() : QString();
    ui->edtNIF->setText(r ? r->Nif() : QString());
    ui->CheckBox1->setChecked(r && r->BeneficiarioDispensaNif() == QLatin1String("S"));
    ui->CheckBox2->setChecked(r && r->PaisDispensaNif() == QLatin1String("S"));
    ui->edtNI->setText(r ? r->GetNi() : QString());
    ui->edtNome->setText(r ? r->Nome().Nome() : QString());
    ui->edtLogradouro->setText(r ? r->Logradouro() : QString());
    ui->edtNumero->setText(r ? r->Numero() : QString());
    ui->edtComplemento->setText(r ? r->Complemento() : QString());
    ui->edtBairro->setText(r ? r->Bairro() : QString());
    ui->edtCxdPostal->setText(r ? r->CaixaPostal() : QString());
    ui->edtCidade->setText(r ? r->Cidade() : QString());
    ui->edtEstado->setText(r ? r->Estado() : QString());
    ui->edtTelefone->setText(r ? r->Telefone() : QString());
    AplicaTipo();
    AtualizaNifMotivos();
    if (r) {
        ui->CheckBox1->setChecked(r->BeneficiarioDispensaNif() == QLatin1String("S"));
        ui->CheckBox2->setChecked(r->PaisDispensaNif() == QLatin1String("S"));
    }
    mostrando_ = false;
}

QString TfrmRemessa::Totais() const
{
    return QStringLiteral("Total:   Valor pago em R$ %1   IRRF %2")
        .arg(MoneyParaTexto(somaPago_, 2, true), MoneyParaTexto(somaIrrf_, 2, true));
}

void TfrmRemessa::MostraRemessa()
{
    AbreValores();
    AtualizaContador();
    AtualizaBotoes();
    nifSalvo_ = ui->edtNIF->text();
    AtualizaEstadoNif();
}

void TfrmRemessa::VaiPara(int posicao)
{
    if (posicao < 0 || posicao >= int(lista_.size()))
        return;
    posicao_ = posicao;
    estado_ = Estado::Navegando;
    MostraRegistro(lista_[size_t(posicao)].get());
    RemessaAtual = QString::number(id_);
    MostraRemessa();
}

void TfrmRemessa::Novo()
{
    posicao_ = -1;
    MostraRegistro(nullptr);
    estado_ = lista_.empty() ? Estado::Navegando : Estado::Inserindo;
    MostraRemessa();
}

void TfrmRemessa::AtualizaContador()
{
    ui->lblContador->setText(Contador());
}

QString TfrmRemessa::Contador() const
{
    const int n = Total();
    if (posicao_ < 0)
        return QStringLiteral("%1/%1").arg(qMax(n + (Inserindo() ? 1 : 0), 1));
    return QStringLiteral("%1/%2").arg(posicao_ + 1).arg(n);
}

void TfrmRemessa::AtualizaBotoes()
{
    const int n = Total();
    const bool novo = posicao_ < 0;
    const bool primeiro = novo ? n > 0 : posicao_ > 0;
    const bool ultimo = novo ? false : posicao_ < n - 1;
    ui->btnBbFirst->setEnabled(primeiro);
    ui->btnBbPrior->setEnabled(primeiro);
    ui->btnBbNext->setEnabled(ultimo);
    ui->btnBbLast->setEnabled(ultimo);
    ui->btnBbDelete->setEnabled(!ui->edtNome->text().trimmed().isEmpty());
    ui->btnPesquisar->setEnabled(n > 0);
    ui->btnBbAdd->setEnabled(true);
    ui->btnBbDesfazer->setEnabled(true);
    // The payments' own buttons: a named beneficiary takes payments.
    const bool nome = !ui->edtNome->text().trimmed().isEmpty();
    ui->btnIncluiValor->setEnabled(nome);
    ui->btnDesfazValor->setEnabled(nome);
    ui->btnExcluiValor->setEnabled(IBTable1_ && IBTable1_->RecordCount() > 0);
}

// ---- buttons --------------------------------------------------------------

void TfrmRemessa::btnBbFirstClick()
{
    FocaCampo(0);
    if (Inserindo() && !Completo())
        Novo();
    else if (!SalvaRemessa())
        return;
    VaiPara(0);
}

void TfrmRemessa::btnBbPriorClick()
{
    FocaCampo(0);
    if (Inserindo() && !Completo()) {
        MostraRemessa();
        if (lista_.empty())
            return;
    } else if (!SalvaRemessa()) {
        return;
    }
    VaiPara(posicao_ < 0 ? int(lista_.size()) - 1 : posicao_ - 1);
}

void TfrmRemessa::btnBbNextClick()
{
    FocaCampo(0);
    if (!SalvaRemessa())
        return;
    VaiPara(posicao_ + 1);
}

void TfrmRemessa::btnBbLastClick()
{
    FocaCampo(0);
    if (!SalvaRemessa())
        return;
    VaiPara(int(lista_.size()) - 1);
}

void TfrmRemessa::btnBbAddClick()
{
    FocaCampo(0);
    if (!SalvaRemessa())
        return;
    incluindo_ = true;
    // A new record is only started from a complete one.
    if (Completo() && !Inserindo()) {
        Novo();
        FocaCampo(0);
    }
    incluindo_ = false;
}

void TfrmRemessa::btnBbDesfazerClick()
{
    // Undo drops the payment being typed before the focus leaves its cell,
    // so that it is neither checked nor written.
    btnDesfazValorClick();
    FocaCampo(0);
    if (posicao_ >= 0)
        VaiPara(posicao_);
    else
        Novo();
}

void TfrmRemessa::btnBbDeleteClick()
{
    FocaCampo(0);
    if (lista_.empty() && !Inserindo())
        return;
    if (TFormMessageZorv::MostraMensagem(
            QStringLiteral("Confirma a exclusão do beneficiário residente ou domiciliado no exterior?"),
            QStringLiteral("Excluir beneficiário"), kPergunta)
        != kSim)
        return;
    if (posicao_ >= 0) {
        // The payments of the beneficiary go with it.
        TqmtRemessaDAO().Exclui(*lista_[size_t(posicao_)]);
        Carrega();
    }
    estado_ = Estado::Navegando;
    if (lista_.empty()) {
        Novo();
    } else {
        VaiPara(int(lista_.size()) - 1);
    }
    FocaCampo(0);
}

TfrmPesquisarRemessa *TfrmRemessa::btnPesquisarClick()
{
    if (!SalvaRemessa())
        return nullptr;
    // A new window per press, owned by the screen and freed with it.
    auto *pesquisa = new TfrmPesquisarRemessa(
        [this](const QString &chave) { Posicionar(chave, QStringLiteral("8"), QStringLiteral("-1")); }, this);
    for (int i = 0; i < ui->cbbCdPais->count(); ++i)
        pesquisa->AdicionaPais(ui->cbbCdPais->itemText(i), ui->cbbCdPais->itemData(i).toString());
    pesquisa->setModal(false);
    pesquisa->show();
    return pesquisa;
}

void TfrmRemessa::btnRelacaoClick()
{
    // The picker opens on the row where the user left it.
    if (formRelacao_->exec() != QDialog::Accepted)
        return;
    relacao_ = formRelacao_->CodigoSelecionado();
    Alterou();
    MostraRelacao();
}

// ---- positioning ----------------------------------------------------------

void TfrmRemessa::MostraFicha()
{
    FocaCampo(0);
}

void TfrmRemessa::MostraBeneficiario()
{
    if (ui->cbbInTipoBeneficiario->currentIndex() >= 0 && PodeFocar(ui->edtNI))
        ui->edtNI->setFocus(Qt::OtherFocusReason);
    else
        FocaCampo(0);
}

void TfrmRemessa::Posicionar(const QString &chave, const QString &, const QString &campo)
{
    estado_ = Estado::Navegando;
    for (int i = 0; i < int(lista_.size()); ++i)
        if (QString::number(lista_[size_t(i)]->Id()) == chave.trimmed())
            VaiPara(i);
    RemessaAtual = chave;
    bool ok = false;
    int numero = campo.trimmed().toInt(&ok);
    if (!ok)
        return;
    if (numero == 0)
        numero = 14;
    FocaCampo(numero);
    update();
}
