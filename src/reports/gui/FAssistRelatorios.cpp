/*
 * Runs the wizard that chooses what a report is made from (a declaration, a beneficiary or
 * delivered files) and returns a number telling which report to run and whether to preview or
 * print it. ExecutaAssistRelatorios is the way in: it builds the form for one kind of report,
 * reads the saved options, shows the pages if the kind needs them and hands the choices back to
 * the caller. The constructor registers pages and steps, and PodeAvancar checks a step before it
 * is left. The rows behind the catalogue grid are in linhas_, in the same order as the grid, so a
 * grid row number is also an index into it.
 */
#include "reports/gui/FAssistRelatorios.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Clock.h"
#include "platform/ui/FileDialogs.h"
#include "reports/gui/QuadrosRelatorios.h"
#include "ui/Excecoes.h"
#include "ui/FormMessageZorv.h"
#include "ui/geral.h"
#include "ui_FAssistRelatorios.h"

namespace {

// Holds the one wizard that may be open. ExecutaAssistRelatorios sets it, refuses a second run
// while it is set and clears it at the end.
QPointer<TFoAssistRelatorios> &Aberto()
{
    static QPointer<TFoAssistRelatorios> a;
    return a;
}

using TEstadoRelatorios = TEstadoPorFuncao<TFoAssistRelatorios>;

// Colour values laid out as 0x00BBGGRR (red in the low byte), as the grid's
// row colours are given.
QColor CorBGR(quint32 valor)
{
    // Example: 14867665 is 0xE2DCD1, which gives red 209, green 220 and blue 226.
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

// The help context of a kind of report. Kinds 3, 4 and 9 give 0, and the constructor then sets no
// help property on the form or its buttons.
int ContextoAjuda(int tipo)
{
    switch (tipo) {
    case 1: return 12600;
    case 2: return 105;
    case 5: return 12650;
    case 6: return 12655;
    case 7: return 12660;
    case 8: return 12665;
    case 10: return 12670;
    default: return 0;
    }
}

// The kinds that need nothing but an open declaration. Kind 4 needs one too, but is treated apart
// because it goes on to ask for a beneficiary.
bool RelatorioDeDeclaracao(int tipo)
{
    return tipo == 1 || tipo == 5 || tipo == 6 || tipo == 7 || tipo == 8 || tipo == 10;
}

QString CaminhoOpcoes()
{
    return AppPaths::findNoCase(AppPaths::dataDir(), QStringLiteral("Zorv.ini"));
}

} // namespace

// Turns the kind and the preview choice into the number the caller acts on, with 0 for nothing to
// run. Where a kind has both, printing is the preview number plus one: kind 7 gives 1 to preview
// and 2 to print. Kind 2 ignores the preview choice and gives 12 when files were selected.
int ResultadoRelatorio(int tipo, bool visualizar, bool arquivosSelecionados)
{
    switch (tipo) {
    case 1: return visualizar ? 10 : 11;
    case 2: return arquivosSelecionados ? 12 : 0;
    case 3: return visualizar ? 14 : 15;
    case 4: return visualizar ? 18 : 19;
    case 5: return visualizar ? 5 : 6;
    case 6: return visualizar ? 3 : 4;
    case 7: return visualizar ? 1 : 2;
    case 8: return visualizar ? 20 : 21;
    case 9: return visualizar ? 7 : 8;
    case 10: return visualizar ? 22 : 23;
    default: return 0;
    }
}

// Null while no wizard is open.
TFoAssistRelatorios *FoAssistRelatorios()
{
    return Aberto().data();
}

TFoAssistRelatorios::TFoAssistRelatorios(QWidget *dono, int tipo, const QString &titulo, bool declaracaoAberta)
    : TFormAssistNovo(dono), ui(std::make_unique<Ui::TFoAssistRelatorios>()), tipo_(tipo), declaracaoAberta_(declaracaoAberta)
{
    setObjectName(QStringLiteral("FoAssistRelatorios"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Impressão") : QStringLiteral("Impressão - ") + titulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The designed pages are built on a helper widget and then handed over one by one. The order
    // of the list matters, because it gives the page numbers used by the steps and by
    // MostraPagina: Panel8 is third and holds the search of step 3, Panel10 is fourth and holds
    // the search of step 4. The helper itself is left hidden.
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    for (QWidget *pagina : {ui->Panel5, ui->Panel7, ui->Panel8, ui->Panel10, ui->Panel11, ui->Panel13}) {
        pagina->setMinimumSize(640, 400);
        AdicionaPagina(pagina);
    }
    paginas->hide();
    if (const int contexto = ContextoAjuda(tipo)) {
        setProperty("ContextoAjuda", contexto);
        for (QPushButton *b : {BotaoCancelar(), BotaoVoltar(), BotaoAvancar(), BotaoConcluir()})
            b->setProperty("ContextoAjuda", contexto);
    }

    // The catalogue grid.
    QTableWidget *grade = ui->DBGrDeclaracao;
    grade->setColumnCount(4);
    grade->setHorizontalHeaderLabels(
        {QStringLiteral("CPF/CNPJ"), QStringLiteral("Nome/Nome Empresarial"), QStringLiteral("Ano"), QStringLiteral("Situação")});
    const QFontMetrics fm(grade->font());
    // Widths are measured in the grid's own font, so that they follow a change of font. The first
    // column is meant for a formatted CNPJ, which has 14 digits and four punctuation marks.
    grade->setColumnWidth(0, fm.horizontalAdvance(u'0') * 17 + 8);
    grade->setColumnWidth(2, fm.horizontalAdvance(u'0') * 5 + 12);
    grade->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("Situação")) + 24);
    // The name takes what the window gives.
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    // The filter sees the typed characters before the grid does; otherwise the table's own
    // keyboard search would take them and TeclaDigitada would not get them.
    grade->installEventFilter(this);
    // Moving to another row changes which one is bold, so the rows are painted again.
    connect(grade, &QTableWidget::currentCellChanged, this, [this] { MostraLinhas(); });
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this] { Protegido([this] { BtnAvancarClick(); }); });
    // Digits only: the number column is compared as plain digits, and the typed text cannot bring
    // in a LIKE wildcard.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    ui->edtCPFCNPJ->setValidator(digitos);
    ui->edtAnoCalendario->setValidator(digitos);
    for (QLineEdit *e : {ui->edtCPFCNPJ, ui->edtNome, ui->edtAnoCalendario})
        connect(e, &QLineEdit::textChanged, this, [this] { Protegido([this] { FiltraDeclaracoes(); }); });
    timer1_ = new QTimer(this);
    // The short interval only polls for the pause after the last key; the pause itself is measured
    // in Timer1Timer. The timer is started by TeclaDigitada, not here.
    timer1_->setInterval(10);
    connect(timer1_, &QTimer::timeout, this, [this] { Protegido([this] { Timer1Timer(); }); });

    ui->EdArquivo->setText(PastaPadrao());
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { Protegido([this] { SpeedButton1Click(); }); });

    // The search frames of the other subsystems, when the program installed them.
    if (tipo == 4 && FabricaPesquisaBeneficiario()) {
        pesquisaBeneficiario_ = FabricaPesquisaBeneficiario()(ui->Panel10);
        ui->layoutPanel10->addWidget(pesquisaBeneficiario_->Quadro());
        // The search is as wide as its criteria read whole: the page's width
        // is its layout's, so that the wizard grows to it.
        ui->Panel10->setMinimumWidth(0);
        pesquisaBeneficiario_->AoDuploClique = [this] {
            Protegido([this] {
                // PodeAvancar may have switched Avançar off to wait for this double click, so it
                // is switched on again before the step is run.
                HabilitaAvancar(true);
                BtnAvancarClick();
            });
        };
    }
    // The notice takes the place of the search when this kind needs it and no factory was
    // installed.
    ui->LbSemPesquisaBeneficiario->setVisible(tipo == 4 && !pesquisaBeneficiario_);
    if (tipo == 2 && FabricaPesquisaDeclaracoes()) {
        pesquisaDeclaracoes_ = FabricaPesquisaDeclaracoes()(ui->Panel8);
        ui->layoutPanel8->addWidget(pesquisaDeclaracoes_->Quadro());
        pesquisaDeclaracoes_->SomenteTransmitidas();
        // Follows the selection as it changes. Concluir is only taken away here, when nothing is
        // selected; a new selection gives back Avançar alone.
        pesquisaDeclaracoes_->AoMudarSelecao = [this] {
            const bool algum = pesquisaDeclaracoes_->QtdSelecionadas() > 0;
            HabilitaAvancar(algum);
            if (!algum)
                HabilitaConcluir(false);
        };
    }
    ui->LbSemPesquisaDeclaracoes->setVisible(tipo == 2 && !pesquisaDeclaracoes_);

    using E = TEstadoBase;
    // Concluir counts as Avançar, so that both buttons go through the same checks. The step
    // functions capture this by value because they run after the constructor has returned.
    const auto avanca = [](int evento) { return evento == E::EventoAvancar || evento == E::EventoConcluir; };
    // 1: the presentation; the start of the runs that show no page.
    AdicionaEstado(new TEstadoRelatorios(this, 1, nullptr, [avanca](TFoAssistRelatorios *, int evento, int &p) {
        // The step's answer goes out through p: 0 when nothing is left to ask, -1 for an event the
        // step does not act on, otherwise the number of the step to show.
        p = avanca(evento) ? 0 : -1;
        return false;
    }));
    // 2: the declaration.
    AdicionaEstado(new TEstadoRelatorios(this, 2, [](TFoAssistRelatorios *a) { a->EntraDeclaracoes(); },
                                         [avanca](TFoAssistRelatorios *a, int evento, int &p) {
                                             if (!avanca(evento)) {
                                                 p = -1;
                                                 return false;
                                             }
                                             // This check also opens the chosen declaration. When
                                             // it fails, p is 2 and the wizard stays on the same
                                             // page.
                                             if (!a->PodeAvancar(1)) {
                                                 p = 2;
                                                 return false;
                                             }
                                             // One beneficiary's statement: the beneficiary of the declaration chosen.
                                             p = a->Tipo() == 4 ? 4 : 0;
                                             return false;
                                         }));
    // 3: the delivered declarations found.
    AdicionaEstado(new TEstadoRelatorios(this, 3, [](TFoAssistRelatorios *a) { a->EntraArquivos(); },
                                         [avanca](TFoAssistRelatorios *a, int evento, int &p) {
                                             const bool algum = a->FrPesquisaDeclaracoes1() &&
                                                                a->FrPesquisaDeclaracoes1()->QtdSelecionadas() > 0;
                                             // With no file selected the answer is 3, the step
                                             // itself, so the user stays on the list.
                                             p = !avanca(evento) ? -1 : algum ? 0 : 3;
                                             return false;
                                         }));
    // 4: the beneficiary (checked in PodeAvancar).
    AdicionaEstado(new TEstadoRelatorios(this, 4, [](TFoAssistRelatorios *a) { a->EntraBeneficiario(); },
                                         [avanca](TFoAssistRelatorios *, int evento, int &p) {
                                             p = avanca(evento) ? 0 : -1;
                                             return false;
                                         }));
    AdicionaEstado(new TEstadoRelatorios(this, 5, nullptr, [](TFoAssistRelatorios *, int, int &p) {
        p = -1;
        return false;
    }));
    // 6: the folder, then the search.
    AdicionaEstado(new TEstadoRelatorios(this, 6, nullptr, [avanca](TFoAssistRelatorios *, int evento, int &p) {
        p = avanca(evento) ? 3 : -1;
        return false;
    }));
    AdicionaEstado(new TEstadoRelatorios(this, 6, nullptr, [](TFoAssistRelatorios *, int, int &p) {
        p = -1;
        return false;
    }));

    // Kinds 3 and 9, and the declaration reports with a declaration already open, start at step 1.
    // These are the cases in which MostraAssistente is false and the form is not shown.
    if (tipo == 2)
        passoInicial_ = 6;
    else if (tipo == 4)
        // Without a declaration open, the declaration is chosen first: the
        // search runs on a declaration's file.
        passoInicial_ = declaracaoAberta ? 4 : 2;
    else if (RelatorioDeDeclaracao(tipo) && !declaracaoAberta)
        passoInicial_ = 2;
    else
        passoInicial_ = 1;
    // The step is set here but entered later, by EntraEstado in ExecutaAssistRelatorios. By then
    // Declaracao and Catalogo have been assigned, and the step functions work with them.
    SetIndiceAtual(passoInicial_);
    ini_ = std::make_unique<IniFile>(CaminhoOpcoes());
    ini_->load();
}

TFoAssistRelatorios::~TFoAssistRelatorios() = default;

QTableWidget *TFoAssistRelatorios::Grade() const
{
    return ui->DBGrDeclaracao;
}

// Tells whether there is something to ask. Kinds 2 and 4 have a choice of their own to make; the
// declaration reports show the form only to choose a declaration when none is open.
bool TFoAssistRelatorios::MostraAssistente() const
{
    return tipo_ == 2 || tipo_ == 4 || (RelatorioDeDeclaracao(tipo_) && !declaracaoAberta_);
}

// Gives 0 for a cancelled run. When the form was shown, only an OK counts, so closing it in
// another way also gives 0; when it was not shown there is no OK to wait for. For kind 2,
// ArquivosEncontrados must already hold the final selection.
int TFoAssistRelatorios::Resultado() const
{
    if (Cancelado() || ModalResult() == ResultadoCancela)
        return 0;
    if (MostraAssistente() && ModalResult() != ResultadoOk)
        return 0;
    const bool selecionados = tipo_ != 2 || (pesquisaDeclaracoes_ && !ArquivosEncontrados.isEmpty());
    return ResultadoRelatorio(tipo_, ui->RBVisualizar->isChecked(), selecionados);
}

QString TFoAssistRelatorios::PastaPadrao()
{
    return AppPaths::join(AppPaths::join(QDir::homePath(), QStringLiteral("Declaracoes Gravadas VRQ")), QStringLiteral("Zorv2014")) +
           u'/';
}

// Shows a page and puts the buttons in that page's starting state; the Entra methods then adjust
// them to the data found. Focus is set after the page is changed, because a field on a hidden page
// cannot take it.
void TFoAssistRelatorios::MostraPagina(int pagina)
{
    TrocaPagina(pagina);
    HabilitaCancelar(true);
    switch (pagina) {
    case 2:
        HabilitaVoltar(false);
        HabilitaAvancar(true);
        HabilitaConcluir(false);
        ui->edtCPFCNPJ->setFocus();
        break;
    case 3:
        HabilitaVoltar(true);
        HabilitaAvancar(true);
        HabilitaConcluir(false);
        break;
    case 4:
    case 6:
        HabilitaVoltar(false);
        // Without the beneficiary search there is nobody to choose, so page 4 offers no way
        // forward.
        HabilitaAvancar(pagina == 6 || pesquisaBeneficiario_ != nullptr);
        HabilitaConcluir(false);
        if (pagina == 6)
            ui->EdArquivo->setFocus();
        break;
    default:
        HabilitaVoltar(false);
        HabilitaAvancar(false);
        HabilitaConcluir(true);
        break;
    }
}

// Tells whether the step may be left, and shows the message itself when a choice is missing. It
// does more than check: case 1 opens the declaration into the caller's object and case 4 keeps the
// beneficiary's number for the caller.
bool TFoAssistRelatorios::PodeAvancar(int indice)
{
    switch (indice) {
    case 1: {
        // The declaration chosen in the grid is opened into the caller's object
        // (the check of the declaration page, run by its Avançar).
        if (IndiceAtual() != 2)
            return true;
        const int linha = ui->DBGrDeclaracao->currentRow();
        // The current row is -1 when no row is chosen, and the upper bound keeps the index inside
        // linhas_.
        if (linhas_.empty() || linha < 0 || linha >= int(linhas_.size())) {
            TErro::ExibeMensagem(TErro::FormataMensagem(92, QString()), TErro::Informacao);
            return false;
        }
        // With no object to open into there is nothing more to do, and the choice stands.
        if (!Declaracao || !Catalogo)
            return true;
        const Linha &l = linhas_[size_t(linha)];
        // The object is emptied before the new identification goes in, so that nothing of a
        // declaration opened earlier is mixed with it. Type, number and year must all be set
        // before AbrirDeclaracao, which gets nothing else to tell which declaration is wanted.
        Declaracao->Limpa();
        Declaracao->SetChaveDeclaracao(QString());
        // The catalogue as the grid showed it (declarations made since it was read).
        Catalogo->Atualizar();
        Declaracao->GetContribuinte()->SetTipo(l.inPfPj == QLatin1String("1") ? 1 : 2);
        // The catalogue row holds the number without its check digits, hence this form of
        // assignment.
        Declaracao->GetContribuinte()->AtribuiNiSemDV(l.nrPfPj);
        Declaracao->ValidaESetAnoCalendario(l.ano);
        return Catalogo->AbrirDeclaracao(*Declaracao);
    }
    case 4: {
        if (!pesquisaBeneficiario_)
            return false;
        NiBeneficiario = pesquisaBeneficiario_->CpfCnpjSelecionado();
        if (!NiBeneficiario.trimmed().isEmpty())
            return true;
        // Told also before a search found anyone, so that Avançar never
        // does nothing without a word.
        TErro::ExibeMensagem(TErro::FormataMensagem(93, QString()), TErro::Informacao);
        // With rows listed, Avançar and Enter wait for a double click on one.
        if (pesquisaBeneficiario_->TemResultado())
            HabilitaAvancar(false);
        return false;
    }
    case 6: {
        const QString pasta = ui->EdArquivo->text().trimmed();
        if (!pasta.isEmpty()) {
            if (QFileInfo(pasta).isDir())
                return true;
            TErro::ExibeMensagem(TErro::FormataMensagem(276, QString()), TErro::Informacao);
            return false;
        }
        // An empty box leads to a question instead of an error. The answer 6 puts the default
        // folder in the box and goes on; another answer keeps the user on the page.
        if (TFormMessageZorv::MostraMensagem(TErro::FormataMensagem(299, QString()), QStringLiteral("Procurar Declaração"),
                                             36) == 6) {
            ui->EdArquivo->setText(PastaPadrao());
            return true;
        }
        return false;
    }
    default:
        return true;
    }
}

// --- the options file -------------------------------------------------------------------

void TFoAssistRelatorios::BuscaInformacaoIni()
{
    // A saved text that matches none of the known ones leaves the buttons as the form set them.
    // The same holds for the other options below.
    const QString ordem = ini_->readString(QStringLiteral("Beneficiarios"), QStringLiteral("Ordenacao"));
    if (ordem == QLatin1String("Alfabetica"))
        ui->RBAlfabetica->setChecked(true);
    else if (ordem == QLatin1String("CPF"))
        ui->RBCPF->setChecked(true);
    const QString impressao = ini_->readString(QStringLiteral("Relatorio"), QStringLiteral("Impressao"));
    if (impressao == QLatin1String("Visualizar"))
        ui->RBVisualizar->setChecked(true);
    else if (impressao == QLatin1String("Imprimir"))
        ui->RBImprimir->setChecked(true);
    const QString tipo = ini_->readString(QStringLiteral("Relatorio"), QStringLiteral("Tipo"));
    if (tipo == QLatin1String("ListaBeneficiario"))
        ui->RBListaBeneficiario->setChecked(true);
    else if (tipo == QLatin1String("TotalMensalCodigo"))
        ui->RBTotalMensalCodigo->setChecked(true);
    else if (tipo == QLatin1String("Gerencial"))
        ui->RBGerencial->setChecked(true);
    const QString detalhe = ini_->readString(QStringLiteral("Relatorio"), QStringLiteral("Detalhamento"));
    if (detalhe == QLatin1String("Analitico"))
        ui->RBAnalitico->setChecked(true);
    else if (detalhe == QLatin1String("Sintetico"))
        ui->RBSintetico->setChecked(true);
    const QString comprovante = ini_->readString(QStringLiteral("Comprovante"), QStringLiteral("Beneficiarios"));
    if (comprovante == QLatin1String("Todos"))
        ui->RBTodos->setChecked(true);
    else if (comprovante == QLatin1String("Um"))
        ui->RBUm->setChecked(true);
}

// Writes the options back for the next run. What is stored about the report follows tipo_, the
// kind that was run, and not the radio buttons: kind 8, for example, writes TotalMensalCodigo
// under Tipo. Nothing reaches the disk before the save at the end.
void TFoAssistRelatorios::GravaDadosIni()
{
    ini_->writeString(QStringLiteral("Beneficiarios"), QStringLiteral("Ordenacao"),
                      ui->RBCPF->isChecked() ? QStringLiteral("CPF") : QStringLiteral("Alfabetica"));
    if (ui->RBVisualizar->isChecked())
        ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Impressao"), QStringLiteral("Visualizar"));
    else if (ui->RBImprimir->isChecked())
        ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Impressao"), QStringLiteral("Imprimir"));
    switch (tipo_) {
    case 5: ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Tipo"), QStringLiteral("ListaBeneficiario")); break;
    case 8: ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Tipo"), QStringLiteral("TotalMensalCodigo")); break;
    case 9: ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Tipo"), QStringLiteral("Gerencial")); break;
    case 6: ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Detalhamento"), QStringLiteral("Analitico")); break;
    case 7: ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Detalhamento"), QStringLiteral("Sintetico")); break;
    case 1: ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Base"), QStringLiteral("Declaracao")); break;
    case 2: ini_->writeString(QStringLiteral("Relatorio"), QStringLiteral("Base"), QStringLiteral("Recibo")); break;
    case 3: ini_->writeString(QStringLiteral("Comprovante"), QStringLiteral("Beneficiarios"), QStringLiteral("Todos")); break;
    case 4: ini_->writeString(QStringLiteral("Comprovante"), QStringLiteral("Beneficiarios"), QStringLiteral("Um")); break;
    default: break;
    }
    ini_->save();
}

// --- page 2: the catalogue ----------------------------------------------------------------

bool TFoAssistRelatorios::LeDeclaracoes(const QString &ni, const QString &nome, const QString &ano, std::vector<Linha> &linhas)
{
    // Reads the catalogue rows that match the filters into linhas. An empty filter adds no
    // condition, so three empty texts read the whole catalogue. On false, linhas is untouched,
    // because it is cleared only after the query has opened; callers rely on this to keep their
    // present list.
    fb::Database *banco = TColecao::BancoComum();
    if (!banco)
        return false;
    // The typed texts are parameters, never part of the statement (wider than
    // the columns: the pattern adds its "%").
    QStringList condicoes;
    if (!ni.isEmpty())
        condicoes << QStringLiteral("NR_PF_PJ LIKE cast(:NI as varchar(160))");
    if (!nome.isEmpty())
        condicoes << QStringLiteral("Upper(NM_NM_EMPR) LIKE cast(:NOME as varchar(160))");
    if (!ano.isEmpty())
        condicoes << QStringLiteral("AN_RETENCA LIKE cast(:ANO as varchar(160))");
    QString sql = QStringLiteral("select ZORV_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, IN_STATUS from ZORVS ");
    if (!condicoes.isEmpty())
        sql += QStringLiteral("where ") + condicoes.join(QStringLiteral(" AND ")) + u' ';
    sql += QStringLiteral("order by IN_PF_PJ, NR_PF_PJ");
    // A read-only transaction that sees the latest committed rows and does not wait for a lock, so
    // the wizard neither blocks other work on the database nor hangs on it.
    fb::Transaction t(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                              QStringLiteral("read")});
    fb::Statement q(banco, &t);
    q.setSql(sql);
    // The tests repeat those that built the conditions, because a parameter exists in the text
    // only if its condition was added. Each value is a prefix: typing 123 looks for numbers that
    // match 123%.
    if (!ni.isEmpty())
        q.setParam(QStringLiteral("NI"), fb::Value(ni + u'%'));
    // Upper case here answers the Upper() on the column, so that the name is found however it was
    // typed.
    if (!nome.isEmpty())
        q.setParam(QStringLiteral("NOME"), fb::Value(nome.toUpper() + u'%'));
    if (!ano.isEmpty())
        q.setParam(QStringLiteral("ANO"), fb::Value(ano + u'%'));
    if (!TColecao::TentaAbrirConsulta(&q))
        return false;
    linhas.clear();
    while (!q.eof()) {
        Linha l;
        l.inPfPj = q.field(1).asString().trimmed();
        l.nrPfPj = q.field(2).asString().trimmed();
        l.nome = q.field(3).isNull() ? QString() : q.field(3).asString();
        l.ano = q.field(4).asString().trimmed();
        // A null status becomes 0, which MostraSituacao shows as an empty cell.
        l.status = q.field(5).isNull() ? 0 : q.field(5).asInt();
        // Kept beside the bare number: the grid shows this form, and the keyboard search tries
        // both.
        l.cpfCnpj = TNiContribuinte::ComDVFormatado(l.nrPfPj);
        linhas.push_back(l);
        q.next();
    }
    q.close();
    t.end();
    return true;
}

// Reads the catalogue without filters. The rows go to a local list first, so that a failed read
// leaves linhas_ and the grid as they were.
bool TFoAssistRelatorios::CarregaDeclaracoes()
{
    std::vector<Linha> linhas;
    if (!LeDeclaracoes(QString(), QString(), QString(), linhas))
        return false;
    linhas_ = std::move(linhas);
    MostraLinhas();
    return true;
}

// Brings the grid into line with linhas_. The cells are made again on the first call, when the
// number of rows differs or after a filter; on a mere change of row only colours and fonts are
// set, which keeps moving through the list cheap.
void TFoAssistRelatorios::MostraLinhas()
{
    QTableWidget *g = ui->DBGrDeclaracao;
    const int atual = std::max(0, g->currentRow());
    // Filling the grid and setting its current cell would emit currentCellChanged, which is
    // connected to this very method; blocking the signals stops it from calling itself.
    const QSignalBlocker bloqueio(g);
    if (g->rowCount() != int(linhas_.size()) || g->property("carregadas").toBool() == false || aoFiltrar_) {
        g->setRowCount(int(linhas_.size()));
        for (int i = 0; i < int(linhas_.size()); ++i) {
            const Linha &l = linhas_[size_t(i)];
            const QString textos[] = {l.cpfCnpj, l.nome, l.ano, QString()};
            for (int c = 0; c < 4; ++c) {
                auto *item = new QTableWidgetItem(textos[c]);
                g->setItem(i, c, item);
            }
            MostraSituacao(g->item(i, 3), l.status);
        }
        g->setProperty("carregadas", true);
        aoFiltrar_ = false;
        // The row chosen before is kept as far as the new list reaches: with row 7 current and
        // three rows left, the last one, row 2, becomes current.
        if (!linhas_.empty())
            g->setCurrentCell(std::min(atual, int(linhas_.size()) - 1), 0);
    }
    // Alternate colours; the selected row in black bold, the others in grey.
    const int selecionada = g->currentRow();
    for (int i = 0; i < g->rowCount(); ++i) {
        const QColor fundo = CorBGR((i + 1) % 2 == 1 ? 14867665 : 15525340);
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem *item = g->item(i, c);
            if (!item)
                continue;
            item->setBackground(fundo);
            item->setForeground(i == selecionada ? QColor(Qt::black) : CorBGR(5395026));
            // The font starts from the grid's each time, so the row that was selected before loses
            // its bold.
            QFont f = g->font();
            f.setBold(i == selecionada);
            item->setFont(f);
        }
    }
}

void TFoAssistRelatorios::MostraSituacao(QTableWidgetItem *item, int status)
{
    // The catalogue's status is a picture with its meaning as the tip, not a
    // bare code: 1 once the delivery file was written, 2 once transmitted.
    item->setTextAlignment(Qt::AlignCenter);
    // Another status leaves the cell without picture or tip.
    if (status == 1) {
        item->setIcon(TDmGeral::Instancia().Icone(ImgGravar));
        item->setToolTip(QStringLiteral("Declaração gravada para entrega"));
    } else if (status == 2) {
        item->setIcon(TDmGeral::Instancia().Icone(ImgTransmitir));
        item->setToolTip(QStringLiteral("Declaração transmitida"));
    }
}

// Tells whether the typed digits reach into the check digits and agree with them. The base is the
// number without them, 9 digits for a CPF and 12 for a CNPJ. With 10 or 13 digits only the first
// check digit is compared, with 11 or 14 both; other lengths give false. FiltraDeclaracoes uses it
// so that the list already narrowed by the base stays while the check digits are being typed.
bool TFoAssistRelatorios::NiCompletoValido(const QString &texto)
{
    const auto confere = [&](int base) {
        const QString dv = base == 9 ? TCpf::CalculaDV(texto.left(9)) : TCnpj::CalculaDV(texto.left(12));
        // Both characters are read below, so a result of another length cannot be compared.
        if (dv.size() != 2)
            return false;
        if (texto.size() >= base + 1 && texto.at(base) != dv.at(0))
            return false;
        if (texto.size() >= base + 2 && texto.at(base + 1) != dv.at(1))
            return false;
        return true;
    };
    if (texto.size() == 10 || texto.size() == 11)
        return confere(9);
    if (texto.size() == 13 || texto.size() == 14)
        return confere(12);
    return false;
}

void TFoAssistRelatorios::FiltraDeclaracoes()
{
    // An earlier filter that found nothing may have switched it off.
    HabilitaAvancar(true);
    // The field being typed in decides two things below: whether the check digits are looked at,
    // and which field the message names when nothing is found.
    QWidget *foco = focusWidget();
    const QString ni = ui->edtCPFCNPJ->text();
    // A whole number with its check digits: the table holds it without them.
    if (foco == ui->edtCPFCNPJ && NiCompletoValido(ni))
        return;
    std::vector<Linha> linhas;
    if (!LeDeclaracoes(ni, ui->edtNome->text().trimmed(), ui->edtAnoCalendario->text(), linhas))
        return;
    if (linhas.empty()) {
        // The list stays as it was, with a message naming the filter.
        HabilitaAvancar(false);
        QString campo = QStringLiteral("CPF/CNPJ.");
        if (foco == ui->edtNome)
            campo = QStringLiteral("nome/nome empresarial.");
        else if (foco == ui->edtAnoCalendario)
            campo = QStringLiteral("ano-calendário.");
        TErro::ExibeMensagem(TErro::FormataMensagem(181, campo), TErro::Informacao);
        return;
    }
    linhas_ = std::move(linhas);
    // A new filter can give the same number of rows with other contents. Without this flag
    // MostraLinhas would see an equal count and leave the old cells in place.
    aoFiltrar_ = true;
    MostraLinhas();
}

// Gathers the keys typed over the grid into one search text. The search itself waits for
// Timer1Timer, so that several digits typed quickly are looked up together.
void TFoAssistRelatorios::TeclaDigitada(const QString &texto)
{
    Busca += texto;
    UltimaTecla = Clock::instance().now();
    timer1_->start();
}

void TFoAssistRelatorios::Timer1Timer()
{
    if (!ui->DBGrDeclaracao->isEnabled())
        return;
    // The search runs once more than 864 ms have passed since the last key. With keys at 0, 300
    // and 600 ms, it starts at the first tick after 1464 ms and looks for all three characters.
    if (UltimaTecla.msecsTo(Clock::instance().now()) <= 864)
        return;
    timer1_->stop();
    // The text is taken and cleared before the search, so that the next key begins a new one.
    const QString busca = Busca;
    Busca.clear();
    if (busca.isEmpty())
        return;
    int achada = -1;
    // The bare number is tried first, among the rows of type 1 and then those of type 2; the first
    // match in list order wins.
    for (const char *tipo : {"1", "2"}) {
        for (int i = 0; i < int(linhas_.size()) && achada < 0; ++i)
            if (linhas_[size_t(i)].inPfPj == QLatin1String(tipo) && linhas_[size_t(i)].nrPfPj.startsWith(busca))
                achada = i;
        if (achada >= 0)
            break;
    }
    // Last, the number as displayed, which finds a search typed with its punctuation or reaching
    // into the check digits.
    for (int i = 0; i < int(linhas_.size()) && achada < 0; ++i)
        if (linhas_[size_t(i)].cpfCnpj.startsWith(busca))
            achada = i;
    if (achada >= 0) {
        ui->DBGrDeclaracao->setCurrentCell(achada, 0);
        MostraLinhas();
    }
}

// Takes printable keys from the grid while page 2 is shown and reports them as handled. Keys with
// Ctrl or Alt, and those without printable text such as the arrows, go on to the base class, so
// shortcuts and movement still work.
bool TFoAssistRelatorios::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->DBGrDeclaracao && evento->type() == QEvent::KeyPress && PaginaMostrada() == 2) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (!texto.isEmpty() && texto.at(0).isPrint() && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            TeclaDigitada(texto);
            return true;
        }
    }
    return TFormAssistNovo::eventFilter(objeto, evento);
}

void TFoAssistRelatorios::keyPressEvent(QKeyEvent *evento)
{
    const QString texto = evento->text();
    // The same rule as in eventFilter, for keys that reach the form itself and not the grid.
    if (PaginaMostrada() == 2 && !texto.isEmpty() && texto.at(0).isPrint() &&
        !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        TeclaDigitada(texto);
        return;
    }
    TFormAssistNovo::keyPressEvent(evento);
}

// --- steps --------------------------------------------------------------------------------

void TFoAssistRelatorios::EntraDeclaracoes()
{
    CarregaDeclaracoes();
    // Judged by the rows and not by the result of the read: if reading fails but rows from before
    // are still there, the user can go on with them.
    const bool vazia = linhas_.empty();
    HabilitaAvancar(!vazia);
    if (vazia)
        HabilitaConcluir(false);
}

void TFoAssistRelatorios::EntraArquivos()
{
    // The buttons are set before the search, so without the search frame the page offers the way
    // back but not forward.
    HabilitaVoltar(true);
    HabilitaAvancar(false);
    HabilitaConcluir(false);
    if (!pesquisaDeclaracoes_)
        return;
    // The search fills ArquivosEncontrados with what it found; after an OK,
    // ExecutaAssistRelatorios replaces that with the files selected.
    pesquisaDeclaracoes_->Pesquisar(ui->EdArquivo->text().trimmed(), &ArquivosEncontrados);
    HabilitaAvancar(pesquisaDeclaracoes_->QtdSelecionadas() > 0);
}

void TFoAssistRelatorios::EntraBeneficiario()
{
    if (pesquisaBeneficiario_)
        pesquisaBeneficiario_->Inicializa(Declaracao);
}

void TFoAssistRelatorios::SpeedButton1Click()
{
    const QString pasta = FileDialogs::instance().folderName(QStringLiteral("Procurar pasta"), ui->EdArquivo->text());
    // An empty answer leaves the folder in the box as it was.
    if (!pasta.isEmpty())
        ui->EdArquivo->setText(pasta);
}

// --- the run ------------------------------------------------------------------------------

int ExecutaAssistRelatorios(QStringList &arquivos, TZorv &declaracao, TColecaoZorv &catalogo, const QString &titulo,
                            QString &beneficiario, int tipo, bool declaracaoAberta, QWidget *dono)
{
    if (Aberto())
        return 0;
    TFoAssistRelatorios assistente(dono, tipo, titulo, declaracaoAberta);
    Aberto() = &assistente;
    // Its destructor does the closing work on each way out from here on, the early returns and
    // exceptions included. It is declared after the form and so is destroyed before it, while the
    // frames and options it uses still exist.
    struct Fim {
        TFoAssistRelatorios &a;
        ~Fim()
        {
            // Always: the frames let go, the options are written, the
            // program folder is the current one again.
            if (a.FrPesquisarZorv())
                a.FrPesquisarZorv()->Finaliza();
            if (a.FrPesquisaDeclaracoes1())
                a.FrPesquisaDeclaracoes1()->LimpaSelecao();
            // An exception leaving a destructor would end the program, so a failure to write the
            // options is dropped.
            try {
                a.GravaDadosIni();
            } catch (...) {
            }
            QDir::setCurrent(AppPaths::programDir());
            Aberto() = nullptr;
        }
    } fim{assistente};

    // Both objects belong to the caller; the form only points to them. The declaration opened in
    // the wizard is therefore still open in the caller's object after the form is gone.
    assistente.Declaracao = &declaracao;
    assistente.Catalogo = &catalogo;
    // The catalogue must be readable before anything shows.
    if (!TColecao::BancoComum())
        return 0;
    {
        // Reading one row is enough as a test. The inner block ends this statement and its
        // transaction before the wizard starts reading for itself.
        fb::Transaction t(TColecao::BancoComum(), {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                                  QStringLiteral("nowait"), QStringLiteral("read")});
        fb::Statement q(TColecao::BancoComum(), &t);
        q.setSql(QStringLiteral("select first 1 ZORV_DK from ZORVS"));
        if (!TColecao::TentaAbrirConsulta(&q))
            return 0;
        q.close();
        t.end();
    }
    // Needed even when no page is shown, because Resultado reads the preview button and the saved
    // option then decides between preview and print.
    assistente.BuscaInformacaoIni();
    if (assistente.MostraAssistente()) {
        // The first step is entered before the form runs, so that its page already has its data
        // when it appears.
        assistente.EntraEstado();
        assistente.exec();
    }
    // Must come before Resultado, which gives 0 for kind 2 while this list is empty.
    if (tipo == 2 && assistente.FrPesquisaDeclaracoes1() && assistente.ModalResult() == TAssistenteBase::ResultadoOk)
        assistente.ArquivosEncontrados = assistente.FrPesquisaDeclaracoes1()->ArquivosSelecionados();
    const int resultado = assistente.Resultado();
    // Only kind 2 gives 12. The files are added to the caller's list, which is not cleared first.
    if (resultado == 12)
        arquivos << assistente.ArquivosEncontrados;
    // The caller's text is left alone when nothing is to be run.
    if (tipo == 4 && resultado != 0)
        beneficiario = assistente.NiBeneficiario;
    return resultado;
}
