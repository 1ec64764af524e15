/*
 * Runs a four-page wizard that gives a company declaration a new order number and check digits in
 * its CNPJ. Each page has a state whose entry calls ExecutaPasso, which fills the company list,
 * loads the chosen declaration or makes the alteration. The pages share the catalogue rows in
 * modelo_, their copy in dados_ for the grid, and the pair anterior_ and novo_, the number before
 * and after. On the third page, leaving an edit field drives the check, and Avançar opens only
 * once ValidaNovoCnpj accepts the number. That check already puts the new number into the
 * declaration in memory; the last page then saves it.
 */
#include "shell/AssistAlteracao.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "ui/Centraliza.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecaoZorv.h"
#include "entry/GradeLista.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/dataset/DataSource.h"
#include "shell/Emblema.h"
#include "shell/FAbreDeclaracao.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/FAguarde.h"
#include "ui/TeclasDaLista.h"
#include "ui_AssistAlteracao.h"

namespace {

// Starts at 1, so that the 0 set as next by the last state is no page.
enum { Pagina1 = 1, Pagina2, Pagina3, Pagina4 };

// The first year let in is 2005. The order of this query is the order of the list, and the LINHA
// column counts its rows from 0.
const QString kSqlEmpresas = QStringLiteral("select ZORV_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA from ZORVS\n"
                                            "where IN_PF_PJ = '2' and AN_RETENCA >2004\n"
                                            "order by IN_PF_PJ, NR_PF_PJ");

// The cast is unchecked: these states may only be created with a TFoAssistAlteracao as owner, as
// the constructor does.
TFoAssistAlteracao *Assistente(TEstadoNovo *estado)
{
    return static_cast<TFoAssistAlteracao *>(estado->Dono());
}

// The four steps: each enters its page; the work is done on entering the last.
class TEstadoTrans1 : public TEstadoNovo {
public:
    using TEstadoNovo::TEstadoNovo;
    void AoEntrar() override { Assistente(this)->ExecutaPasso(Pagina1); }
    bool Transicao(int evento) override
    {
        if (evento == EventoAvancar || evento == EventoConcluir)
            SetProximo(2);
        // EventoConcluir also names page 2 as next, but it is the one event answered with true
        // here.
        return evento == EventoConcluir;
    }
};

class TEstadoTrans2 : public TEstadoNovo {
public:
    using TEstadoNovo::TEstadoNovo;
    void AoEntrar() override { Assistente(this)->ExecutaPasso(Pagina2); }
    bool Transicao(int evento) override
    {
        // Unlike the neighbouring states, which name the events that advance, this one sets page 3
        // as next for everything but a cancel.
        if (evento != EventoCancela)
            SetProximo(3);
        return false;
    }
};

class TEstadoTrans3 : public TEstadoNovo {
public:
    using TEstadoNovo::TEstadoNovo;
    void AoEntrar() override { Assistente(this)->ExecutaPasso(Pagina3); }
    bool Transicao(int evento) override
    {
        if (evento == EventoAvancar || evento == EventoConcluir)
            SetProximo(4);
        return false;
    }
};

class TEstadoTrans4 : public TEstadoNovo {
public:
    using TEstadoNovo::TEstadoNovo;
    void AoEntrar() override
    {
        Assistente(this)->ExecutaPasso(Pagina4);
        // Page 4 is the end: next is 0 from the moment it is entered, and Transicao sets it again
        // whatever the event.
        SetProximo(0);
    }
    bool Transicao(int) override
    {
        SetProximo(0);
        return false;
    }
};

} // namespace

QString EnderecoAlteracaoMatriz()
{
    return QStringLiteral("https://www.vrq.example/cnpj/alteracao-matriz");
}

TFoAssistAlteracao::TFoAssistAlteracao(QWidget *dono, TColecaoZorv *catalogo, TZorv *declaracao)
    : TFormAssistNovo(dono), ui(std::make_unique<Ui::TFoAssistAlteracao>()), catalogo_(catalogo), declaracao_(declaracao),
      dados_(std::make_unique<TuxClientDataSet>())
{
    setObjectName(QStringLiteral("FoAssistAlteracao"));
    setWindowTitle(QStringLiteral("Alteração de indicação de matriz do CNPJ"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The designed form is built on a host widget that only serves to create the panels; each
    // panel is handed to the wizard as a page and the host stays hidden.
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    for (QWidget *pagina : {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4}) {
        pagina->setMinimumSize(720, 220); // the list's three columns in view
        AdicionaPagina(pagina);
    }
    paginas->hide();
    ui->Label1->setText(QStringLiteral("A alteração de indicação de matriz é permitida pela legislação. Verifique  no  sítio da  "
                                       "VRQ no endereço ")
                        + EnderecoAlteracaoMatriz() + QLatin1Char('.'));
    ui->Image1->setPixmap(EmblemaZorv(QSize(96, 96), devicePixelRatioF()));
    // Without a validator the two fields take what is typed, and the number is judged as a whole
    // in ValidaNovoCnpj. The event filter is what tells the dialog that a field was entered or
    // left.
    for (QLineEdit *e : {ui->DeCpfCnpj4, ui->DeCpfCnpj5}) {
        e->setValidator(nullptr);
        e->installEventFilter(this);
    }
    ui->lblMensagem->setStyleSheet(QStringLiteral("QLabel { background: #094181; color: white; font-weight: bold; padding: 6px; }"));

    // The company list: row number, then what the grid shows.
    dados_->AddFieldDef(QStringLiteral("LINHA"), ftInteger);
    // 18 characters hold a CNPJ with its signs: 14 digits, two points, a slash and a hyphen.
    dados_->AddFieldDef(QStringLiteral("CPF_CNPJ"), ftString, 18);
    dados_->AddFieldDef(QStringLiteral("NM_NM_EMPR"), ftString, 150);
    dados_->AddFieldDef(QStringLiteral("AN_RETENCA"), ftString, 4);
    dados_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(dados_.get());
    TuxDBGrid *grade = ui->DBGrDeclaracao;
    grade->SetUseTFields(false);
    // The year's column as wide as its title; the name takes what the
    // others leave, giving way on a narrow screen down to 20 characters.
    grade->SetSelected({QStringLiteral("CPF_CNPJ\t20\tCNPJ"), QStringLiteral("NM_NM_EMPR\t40\tNome empresarial"),
                        QStringLiteral("AN_RETENCA\t16\tAno-calendário")});
    grade->SetOptions(dgBit(dgTitles) | dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgTabs) | dgBit(dgRowSelect)
                      | dgBit(dgAlwaysShowSelection) | dgBit(dgTrailingEllipsis));
    grade->SetReadOnly(true);
    aparencia::AplicaGradeLista(grade, dados_.get(), QStringLiteral("LINHA"));
    grade->SetDataSource(fonte_.get());
    teclasdalista::Liga(grade);
    AjustaColunasAoEspaco(grade, {{1, 20}});

    // Wraps a member function so that the slot runs inside Protegido, like the exit handlers
    // called from eventFilter.
    const auto protegido = [this](void (TFoAssistAlteracao::*acao)()) {
        return [this, acao] { Protegido([&] { (this->*acao)(); }); };
    };
    // textEdited fires only for the user's typing. With textChanged, the setText calls of
    // CarregaDeclaracaoEscolhida would run these handlers too and move the focus while the parts
    // are being filled.
    connect(ui->DeCpfCnpj4, &QLineEdit::textEdited, this, protegido(&TFoAssistAlteracao::DeCpfCnpj4Change));
    connect(ui->DeCpfCnpj5, &QLineEdit::textEdited, this, protegido(&TFoAssistAlteracao::DeCpfCnpj5Change));
    for (QPushButton *b : {BotaoCancelar(), BotaoVoltar(), BotaoAvancar(), BotaoConcluir()})
        b->setProperty("ContextoAjuda", 50080);

    // Each state carries the number of its page. The first one is entered last, when the pages,
    // the grid and the connections are ready.
    AdicionaEstado(new TEstadoTrans1(this, Pagina1));
    AdicionaEstado(new TEstadoTrans2(this, Pagina2));
    AdicionaEstado(new TEstadoTrans3(this, Pagina3));
    AdicionaEstado(new TEstadoTrans4(this, Pagina4));
    EntraEstado();
}

TFoAssistAlteracao::~TFoAssistAlteracao()
{
    // The grid is a child widget and is destroyed after the members, so it would be left pointing
    // at a destroyed data source. This must stay in the destructor's body, while ui still exists.
    ui->DBGrDeclaracao->SetDataSource(nullptr);
}

void TFoAssistAlteracao::showEvent(QShowEvent *evento)
{
    if (QWidget *dono = parentWidget())
        TCentralizaJanelas::Centraliza(this, dono->window());
    TFormAssistNovo::showEvent(evento);
}

void TFoAssistAlteracao::MostraPagina(int pagina)
{
    // The page changes even for a number outside 1 to 4; only the button table, indexed by page -
    // 1, needs the range.
    TrocaPagina(pagina);
    // Cancelar, Voltar, Avançar, Concluir by page.
    static const bool botoes[4][4] = {
        {true, false, true, false}, {true, true, true, false}, {true, true, false, false}, {false, true, true, true}};
    if (pagina < 1 || pagina > 4)
        return;
    const bool *b = botoes[pagina - 1];
    HabilitaCancelar(b[0]);
    HabilitaVoltar(b[1]);
    HabilitaAvancar(b[2]);
    HabilitaConcluir(b[3]);
}

bool TFoAssistAlteracao::ExecutaPasso(int pagina)
{
    switch (pagina) {
    case Pagina2: CarregaListaEmpresas(); break;
    case Pagina3: CarregaDeclaracaoEscolhida(); break;
    case Pagina4: ExecutaAlteracao(); break;
    default: break;
    }
    return true;
}

void TFoAssistAlteracao::CarregaListaEmpresas()
{
    // Coming back to the list drops whatever declaration was loaded before, including a new number
    // that was accepted but not saved.
    declaracao_->Limpa();
    declaracao_->SetChaveDeclaracao(QString());
    modelo_.Abre(kSqlEmpresas);
    // The grid is held still while the rows are replaced; each DisableControls needs its
    // EnableControls below.
    dados_->DisableControls();
    dados_->EmptyDataSet();
    for (int linha = 0; linha < modelo_.rowCount(); ++linha)
        dados_->AppendRecord({linha, modelo_.Campo(linha, QStringLiteral("CPF_CNPJ")).toString(),
                              modelo_.Campo(linha, QStringLiteral("NM_NM_EMPR")).toString(),
                              modelo_.Campo(linha, QStringLiteral("AN_RETENCA")).toString()});
    dados_->First();
    dados_->EnableControls();
    // The list starts at its first column (the number).
    ui->DBGrDeclaracao->SetSelectedIndex(0);
    ui->DBGrDeclaracao->SetLeftCol(ui->DBGrDeclaracao->FixedCols());
    // With no company to choose, cancelling is the only way out, so Cancelar takes the focus.
    if (modelo_.rowCount() == 0) {
        HabilitaVoltar(false);
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        BotaoCancelar()->setFocus();
        return;
    }
    HabilitaCancelar(true);
    HabilitaVoltar(true);
    HabilitaAvancar(true);
    ui->DBGrDeclaracao->setFocus();
}

void TFoAssistAlteracao::SetLinhaAtual(int linha)
{
    dados_->Locate(QStringLiteral("LINHA"), linha, {});
}

void TFoAssistAlteracao::CarregaDeclaracaoEscolhida()
{
    // Shared by success and failure: both end with Avançar off, so the page is left forwards only
    // after a new number is accepted.
    const auto depois = [this] {
        HabilitaCancelar(true);
        HabilitaVoltar(true);
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        ui->DeCpfCnpj4->setFocus();
        ui->DeCpfCnpj4->selectAll();
    };
    // The parts are about to show the current number, so neither counts as altered yet.
    ordemAlterada_ = false;
    dvAlterado_ = false;
    // LINHA leads from the grid's current record back to the row of modelo_; -1 stands for an
    // empty list.
    const int linha = dados_->IsEmpty() ? -1 : dados_->FieldByName(QStringLiteral("LINHA"))->AsInteger();
    try {
        CarregaDeclaracaoDaLista(modelo_, linha, *declaracao_, *catalogo_);
    } catch (const TErro &e) {
        // The waiting box closes before the message opens, so the two are never up together.
        FechaAguarde();
        MostraExcecao(e);
        depois();
        return;
    }
    FechaAguarde();
    const TContribuinte &declarante = *declaracao_->GetContribuinte();
    ui->DeAnoRet->setText(declaracao_->GetAnoCalendario());
    ui->DeNome->setText(declarante.Nome().Nome());
    anterior_ = novo_ = declarante.GetNi();
    const QList<QLineEdit *> partes = Partes();
    // Start and length of the five parts. "12345678000195" becomes 12, 345, 678, 0001 and 95; the
    // exit handlers compare with the same positions, 8 and 12.
    const int inicio[] = {0, 2, 5, 8, 12};
    const int tamanho[] = {2, 3, 3, 4, 2};
    for (int i = 0; i < 5; ++i)
        partes[i]->setText(anterior_.mid(inicio[i], tamanho[i]));
    ui->DeCpfCnpjOriginal->setText(DevolveFormatadoNi(anterior_));
    depois();
}

QList<QLineEdit *> TFoAssistAlteracao::Partes() const
{
    return {ui->DeCpfCnpj1, ui->DeCpfCnpj2, ui->DeCpfCnpj3, ui->DeCpfCnpj4, ui->DeCpfCnpj5};
}

QString TFoAssistAlteracao::NumeroDasPartes() const
{
    // Relies on Partes listing the fields in the order of the digits.
    QString numero;
    for (QLineEdit *e : Partes())
        numero += e->text();
    return numero;
}

void TFoAssistAlteracao::DeCpfCnpj4Change()
{
    // Any typing withdraws an earlier approval. The fourth character moves the focus on, and the
    // FocusOut this causes runs DeCpfCnpj4Exit.
    HabilitaAvancar(false);
    if (ui->DeCpfCnpj4->text().size() == 4)
        ui->DeCpfCnpj5->setFocus();
}

void TFoAssistAlteracao::DeCpfCnpj5Change()
{
    HabilitaAvancar(false);
    // The second digit moves the focus away so that DeCpfCnpj5Exit runs and checks the number at
    // once, without a key from the user.
    if (ui->DeCpfCnpj5->text().size() == 2)
        ui->DeCpfCnpj4->setFocus();
}

void TFoAssistAlteracao::DeCpfCnpj4Exit()
{
    novo_ = NumeroDasPartes();
    // Compared with the loaded number, not with the last one typed: typing the original order
    // again clears the flag.
    ordemAlterada_ = ui->DeCpfCnpj4->text() != anterior_.mid(8, 4);
}

void TFoAssistAlteracao::DeCpfCnpj5Exit()
{
    novo_ = NumeroDasPartes();
    dvAlterado_ = ui->DeCpfCnpj5->text() != anterior_.mid(12, 2);
    if (!dvAlterado_)
        return;
    // novo_ was rebuilt just above, so the check sees both parts as they stand now. When accepted,
    // the focus goes to the dialog itself, away from the two fields; when refused, it returns to
    // the order number.
    if (ValidaNovoCnpj(novo_)) {
        HabilitaAvancar(true);
        setFocus();
    } else {
        ui->DeCpfCnpj4->setFocus();
    }
}

bool TFoAssistAlteracao::eventFilter(QObject *objeto, QEvent *evento)
{
    // The order number and its check digits come filled in: entered from the
    // keyboard or by the wizard itself, the part is selected so that what is
    // typed replaces it (a full part takes no more digits).
    if (evento->type() == QEvent::FocusIn && (objeto == ui->DeCpfCnpj4 || objeto == ui->DeCpfCnpj5)
        && static_cast<QFocusEvent *>(evento)->reason() != Qt::MouseFocusReason)
        static_cast<QLineEdit *>(objeto)->selectAll();
    // The reason is not looked at: switching to another window also counts as leaving the field.
    // The handlers rebuild their results from the fields' text, so running again on the same text
    // gives the same flags.
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == ui->DeCpfCnpj4)
            Protegido([this] { DeCpfCnpj4Exit(); });
        else if (objeto == ui->DeCpfCnpj5)
            Protegido([this] { DeCpfCnpj5Exit(); });
    }
    return TFormAssistNovo::eventFilter(objeto, evento);
}

bool TFoAssistAlteracao::ValidaNovoCnpj(const QString &novo)
{
    // These cases are refused without a message. The length test also guarantees the 12 digits and
    // the 2 check digits that are cut out below.
    if (!ordemAlterada_ || !dvAlterado_ || novo == anterior_ || novo.isEmpty() || novo.size() != 14)
        return false;
    if (TCnpj::CalculaDV(novo.left(12)) != novo.mid(12, 2)) {
        CaixaMensagem(TErro::FormataMensagem(220, DevolveFormatadoNi(novo)), TErro::Erro);
        return false;
    }
    // CnpjUsadoEmFundoClube receives the declaration, not a number, so the new number has to be in
    // it before the question is asked. When accepted it stays there, for ExecutaAlteracao to save.
    declaracao_->GetContribuinte()->SetNi(novo);
    if (declaracao_->AdministradorFC() && catalogo_->CnpjUsadoEmFundoClube(*declaracao_)) {
        CaixaMensagem(TErro::FormataMensagem(234, QString()), TErro::Erro);
        // The declarant keeps its number until a valid one is given.
        declaracao_->GetContribuinte()->SetNi(anterior_);
        return false;
    }
    return true;
}

void TFoAssistAlteracao::ExecutaAlteracao()
{
    const QList<QLineEdit *> partes = {ui->edtCnpj1, ui->edtCnpj2, ui->edtCnpj3, ui->edtCnpj4, ui->edtCnpj5};
    const int inicio[] = {0, 2, 5, 8, 12};
    const int tamanho[] = {2, 3, 3, 4, 2};
    for (int i = 0; i < 5; ++i)
        partes[i]->setText(novo_.mid(inicio[i], tamanho[i]));
    ui->edtNome->setText(declaracao_->GetContribuinte()->Nome().Nome());
    ui->edtAno->setText(declaracao_->GetAnoCalendario());
    // Turns off the Voltar that the button table gives this page, because the alteration is made
    // right here and is not to be gone back on.
    HabilitaCancelar(false);
    HabilitaVoltar(false);
    HabilitaAvancar(false);
    // The success text is set first; each failure below replaces it.
    ui->lblMensagem->setText(QStringLiteral("Base de dados alterada com sucesso."));
    // Another declaration of the new number in the same calendar year: nothing is saved.
    TZorv busca;
    // The search carries just the new number and the year of the open declaration.
    busca.GetContribuinte()->SetNi(novo_);
    busca.SetAnoCalendario(declaracao_->GetAnoCalendario());
    if (catalogo_->LocalizaDeclaracao(busca)) {
        ui->lblMensagem->setText(QStringLiteral("CNPJ ") + DevolveFormatadoNi(novo_) + QStringLiteral(" já cadastrado na base."));
        return;
    }
    // The declaration already holds the new number, so the old one is passed beside it. If TErro
    // is thrown, the assignment does not happen and alterada_ stays false.
    try {
        // Done whole here, before the page says so: a program ended on this
        // page leaves the declaration under its new number.
        alterada_ = catalogo_->AlteraNumero(*declaracao_, anterior_);
        if (!alterada_)
            ui->lblMensagem->setText(QStringLiteral("Erro: Base de dados não foi alterada."));
    } catch (const TErro &e) {
        TErro::ExibeMensagem(e.Mensagem(), TErro::Erro);
        ui->lblMensagem->setText(QStringLiteral("Erro: Base de dados não foi alterada."));
    }
}

QString TFoAssistAlteracao::DevolveFormatadoNi(const QString &texto)
{
    // Also protects the insertions below, whose positions need 14 characters.
    if (texto.size() != 14)
        return texto;
    QString r = texto;
    // Inserted from right to left, so that each sign leaves the earlier positions unmoved:
    // 12345678000195 becomes 12.345.678/0001-95.
    r.insert(12, QLatin1Char('-'));
    r.insert(8, QLatin1Char('/'));
    r.insert(5, QLatin1Char('.'));
    r.insert(2, QLatin1Char('.'));
    return r;
}
