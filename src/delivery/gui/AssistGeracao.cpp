/*
 * Runs the wizard that records a tax declaration: it asks for a state unit, checks the
 * declaration, picks a folder, writes the file and can then transmit it. Each page is a state
 * whose entry function does the work and whose decision function names the next page, so control
 * passes between the Entra and Decide methods through members such as Resultado, FalhaGravacao and
 * Caminho. The check and the writing process window events while they work, so a cancel can arrive
 * in the middle of either; it then sets flags, and the wizard closes later. ExecutaAssistGeracao
 * opens the wizard modally, one at a time.
 */
#include "delivery/gui/AssistGeracao.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpressionValidator>

#include "ui/Centraliza.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "delivery/RelatoRecibo.h"
#include "delivery/Transmissao.h"
#include "delivery/ZorvGravacao.h"
#include "delivery/gui/FResultTrans.h"
#include "delivery/gui/FrZorvVerifica.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Encerramento.h"
#include "platform/os/Volumes.h"
#include "platform/ui/FileDialogs.h"
#include "ui/Excecoes.h"
#include "ui/FormMessageZorv.h"
#include "ui_AssistGeracao.h"
#include "platform/os/ErroSistema.h"

namespace {

// These fixed codes serve twice: as the list offered when the database gives none, and as the
// table UFValida tests against in every case.
const QStringList &Unidades()
{
    static const QStringList u{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                               "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return u;
}

using TEstadoGeracao = TEstadoPorFuncao<TFoAssistGeracao>;

// A QPointer goes back to null when the wizard is destroyed, so an exception leaving exec() cannot
// leave the wizard marked as open.
QPointer<TFoAssistGeracao> &Aberto()
{
    static QPointer<TFoAssistGeracao> a;
    return a;
}

} // namespace

// The declaration is kept as a bare pointer and is dereferenced without a test from the check page
// on, so it must not be null and must outlive the wizard.
TFoAssistGeracao::TFoAssistGeracao(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo)
    : TFormAssistNovo(dono), ui(std::make_unique<Ui::TFoAssistGeracao>()), declaracao_(declaracao), catalogo_(catalogo)
{
    setObjectName(QStringLiteral("FoAssistGeracao"));
    setWindowTitle(QStringLiteral("Gravação da declaração"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // setupUi needs a single parent to build in. The ten panels are then handed to the framework
    // in page order, which must stay Panel1 to Panel10 because the states and MostraPagina address
    // pages by number.
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    for (QWidget *pagina : {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4, ui->Panel5, ui->Panel6, ui->Panel7,
                            ui->Panel8, ui->Panel9, ui->Panel10}) {
        pagina->setMinimumSize(640, 440);
        AdicionaPagina(pagina);
    }
    paginas->hide();
    for (QPushButton *b : {BotaoCancelar(), BotaoVoltar(), BotaoAvancar(), BotaoConcluir()})
        b->setProperty("ContextoAjuda", 11060);
    ui->Gauge2->hide();
    ui->Gauge3->hide();
    ui->LErro->setStyleSheet(QStringLiteral("font-weight: bold;"));
    ui->CheckCertDigi->setStyleSheet(QStringLiteral("color: #336EB1;"));
    // The standard folder the receipt text names is this system's own.
    ui->LbPrimeiraParteErro->setText(ui->LbPrimeiraParteErro->text().replace(
        QStringLiteral("C:\\Declaracoes Gravadas VRQ"),
        AppPaths::join(TArquivoZorv::DrivePadrao(), QStringLiteral("Declaracoes Gravadas VRQ"))));
    // The notice is saved because DecideGravacao rebuilds the label from it plus the receipt's
    // folder; appending to the label itself would pile up folders.
    textoRecibo_ = ui->LbPrimeiraParteErro->text();

    // The units: those of the common database, else the fixed 27.
    QStringList unidades;
    // Any failure here is absorbed: without a common database, or when the query throws, the fixed
    // list is used instead.
    try {
        if (fb::Database *banco = TColecao::BancoComum()) {
            // A read-only transaction with nowait neither changes the common database nor holds up
            // the opening of the wizard on another transaction's lock.
            fb::Transaction t(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                      QStringLiteral("nowait"), QStringLiteral("read")});
            fb::Statement q(banco, &t);
            q.setSql(QStringLiteral("select SG_UF from TABUF order by SG_UF"));
            q.open();
            while (!q.eof()) {
                unidades << q.field(0).asString().trimmed();
                q.next();
            }
            t.end();
        }
    } catch (...) {
        // Rows read before the failure are dropped, since a partial list would not be empty and
        // would therefore block the fallback.
        unidades.clear();
    }
    if (unidades.isEmpty())
        unidades = Unidades();
    ui->DBLCUF->addItems(unidades);
    // Filling a combo box selects its first item. Without this reset a valid unit would already
    // stand there and Avançar would be on before the user had chosen anything.
    ui->DBLCUF->setCurrentIndex(-1);
    ui->DBLCUF->setEditText(QString());
    ui->DBLCUF->setInsertPolicy(QComboBox::NoInsert);
    ui->DBLCUF->lineEdit()->setMaxLength(2);
    // Only the letters that begin a unit's code.
    ui->DBLCUF->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ABCDEFGIJLMNOPRSTabcdefgijlmnoprst]{0,2}")),
                                        ui->DBLCUF));
    // Lower case is rewritten as capitals, and that rewrite fires this signal again: typing "sp"
    // ends the first call at the return, and the nested call with "SP" sets the button. The cursor
    // position is saved because setting the text moves it to the end.
    connect(ui->DBLCUF, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = ui->DBLCUF->lineEdit()->cursorPosition();
            ui->DBLCUF->setEditText(t.toUpper());
            ui->DBLCUF->lineEdit()->setCursorPosition(pos);
            return;
        }
        // The button belongs to whichever page is showing, so a change of the text elsewhere must
        // not touch it.
        if (PaginaMostrada() == 1)
            HabilitaAvancar(UFValida(t));
    });
    connect(ui->DBLCUF, &QComboBox::activated, this, [this] { HabilitaAvancar(UFValida(ui->DBLCUF->currentText())); });

    // textEdited fires for the user's typing only. Code that fills the box with setText must call
    // EdArquivoChange itself if the buttons are to follow.
    connect(ui->EdArquivo, &QLineEdit::textEdited, this, [this] { Protegido([this] { EdArquivoChange(); }); });
    connect(ui->btnLocalizar, &QPushButton::clicked, this, [this] { Protegido([this] { btnLocalizarClick(); }); });
    ui->LbSite->setText(QStringLiteral("<a href=\"site\">%1</a>").arg(EnderecoPaginaInternet().toHtmlEscaped()));
    connect(ui->LbSite, &QLabel::linkActivated, this, [] { AbrePaginaInternet(true); });
    connect(ui->RBSim, &QRadioButton::clicked, this, [this] { RBSimClick(); });
    connect(ui->RBNao, &QRadioButton::clicked, this, [this] { RBNaoClick(); });
    // The wizard's own cancel takes the place of the framework's.
    BotaoCancelar()->disconnect(this);
    // This must come after the disconnect, which drops every connection from the button to this
    // object and would take this one too.
    connect(BotaoCancelar(), &QPushButton::clicked, this, [this] { Protegido([this] { BotaoCancelarOnClick(); }); });

    unidade_ = TArquivoIni::LeValor(QStringLiteral("AssistG"), QStringLiteral("unidade"), QStringLiteral("x"));
    diretorio_ = TArquivoIni::LeValor(QStringLiteral("AssistG"), QStringLiteral("diretorio"), QStringLiteral("x"));

    arquivo_.Declaracao = declaracao_;
    // The step's work keeps the window drawn; the keys typed meanwhile wait,
    // in order, for the page the step leaves the wizard on.
    arquivo_.ProcessaMensagens = [] { TrabalhoProprio::Processa(); };

    using E = TEstadoBase;
    // Each state below pairs a page with its entry work and with the rule that writes the next
    // page into p. A declaration written and sent without a certificate goes 1, 2, 3, 4, 8, 7, 5;
    // a certificate puts 10 before 7, and a refusal by the check or the writer leads to 6.
    const auto nada = [](TFoAssistGeracao *) {};
    AdicionaEstado(new TEstadoGeracao(this, 1, nada, [](TFoAssistGeracao *a, int evento, int &p) {
        // An unknown unit leads back to page 1 itself, so the check never starts without a valid
        // one.
        if (evento == E::EventoAvancar || evento == E::EventoConcluir)
            p = UFValida(a->Interface()->DBLCUF->currentText()) ? 2 : 1;
        return false;
    }));
    AdicionaEstado(new TEstadoGeracao(this, 2, [](TFoAssistGeracao *a) { a->EntraVerificacao(); },
                                      [](TFoAssistGeracao *a, int, int &p) {
                                          p = a->DecideVerificacao();
                                          return false;
                                      }));
    AdicionaEstado(new TEstadoGeracao(this, 3, [](TFoAssistGeracao *a) { a->EntraLocal(); },
                                      [](TFoAssistGeracao *, int, int &p) {
                                          p = 4;
                                          return true;
                                      }));
    AdicionaEstado(new TEstadoGeracao(this, 4, [](TFoAssistGeracao *a) { a->EntraGravacao(); },
                                      [](TFoAssistGeracao *a, int, int &p) {
                                          p = a->DecideGravacao();
                                          return false;
                                      }));
    // On the two closing pages p changes for Concluir alone; other events leave it as it came.
    for (int pagina : {5, 6})
        AdicionaEstado(new TEstadoGeracao(this, pagina, nada, [](TFoAssistGeracao *, int evento, int &p) {
            if (evento == E::EventoConcluir)
                p = 0;
            return false;
        }));
    AdicionaEstado(new TEstadoGeracao(this, 7, [](TFoAssistGeracao *a) { a->EntraTransmissao(); },
                                      [](TFoAssistGeracao *a, int, int &p) {
        // The receipt the reception left beside the file, in any case, and
        // whole: an empty or cut one is a transmission that did not end.
        const QFileInfo dec(a->Caminho);
        const QString nome = dec.fileName();
        // The last three characters are replaced, so "x.dec" gives "x.rec". The empty name is
        // tested below because it would otherwise yield a bare "rec" in some folder.
        const QString recibo = AppPaths::join(dec.absolutePath(), nome.left(nome.size() - 3) + QStringLiteral("rec"));
        const bool existe = !nome.isEmpty() && TFoRelatoRecibo::EstadoArquivo(recibo) == TFoRelatoRecibo::TArquivoRecibo::Inteiro;
        a->Interface()->CBRecibo->setVisible(existe);
        // This tick is what ExecutaAssistGeracao later reads to answer its caller, so it must
        // follow the receipt's real state.
        a->Interface()->CBRecibo->setChecked(existe);
        p = 5;
        return false;
    }));
    AdicionaEstado(new TEstadoGeracao(this, 8, nada, [](TFoAssistGeracao *a, int evento, int &p) {
        // The file is already written at this point; declining the transmission still leads to the
        // success page, only without a receipt.
        if (evento == E::EventoConcluir || !a->Interface()->RBSim->isChecked()) {
            a->ConcluiNao();
            p = 5;
        } else if (a->Interface()->CheckCertDigi->isChecked()) {
            UsaCertificadoDigital = true;
            p = 10;
        } else {
            UsaCertificadoDigital = false;
            p = 7;
        }
        return false;
    }));
    AdicionaEstado(new TEstadoGeracao(this, 9, nada, [](TFoAssistGeracao *, int, int &p) {
        p = 0;
        return false;
    }));
    AdicionaEstado(new TEstadoGeracao(this, 10, nada, [](TFoAssistGeracao *, int, int &p) {
        p = 7;
        return false;
    }));
    // This comes last because the first state acts on widgets, connections and states that must
    // all be in place.
    EntraEstado();
}

TFoAssistGeracao::~TFoAssistGeracao() = default;

TFrZorvVerificaTela *TFoAssistGeracao::FrZorvVerifica() const
{
    return ui->FrZorvVerifica;
}

// Validity is judged by the fixed codes, not by the list on screen: a code that only the database
// table holds can be picked but does not let the wizard go on. Blanks and case are ignored, so "
// sp" passes.
bool TFoAssistGeracao::UFValida(const QString &uf)
{
    return Unidades().contains(uf.trimmed().toUpper());
}

void TFoAssistGeracao::showEvent(QShowEvent *evento)
{
    if (QWidget *dono = parentWidget())
        TCentralizaJanelas::Centraliza(this, dono->window());
    TFormAssistNovo::showEvent(evento);
}

// The buttons are first set to a common base, with only Cancelar on, and each page then switches
// on what it needs. A new page without a case here can be left only by Cancelar.
void TFoAssistGeracao::MostraPagina(int pagina)
{
    TrocaPagina(pagina);
    HabilitaVoltar(false);
    HabilitaAvancar(false);
    HabilitaConcluir(false);
    HabilitaCancelar(true);
    switch (pagina) {
    case 1:
        HabilitaAvancar(UFValida(ui->DBLCUF->currentText()));
        ui->DBLCUF->setFocus();
        break;
    case 2:
    case 10:
        HabilitaAvancar(true);
        HabilitaVoltar(true);
        break;
    case 3:
        HabilitaVoltar(true);
        HabilitaAvancar(true);
        ui->EdArquivo->setFocus();
        break;
    case 4:
        ui->Gauge1->setValue(0);
        break;
    case 5:
        HabilitaConcluir(true);
        HabilitaCancelar(false);
        ui->Label16->setText(TextoSucesso());
        break;
    case 6:
        HabilitaConcluir(true);
        HabilitaCancelar(false);
        break;
    case 7:
        HabilitaAvancar(true);
        HabilitaCancelar(false);
        // The catalogue entry is marked only for a declaration whose writing ended with 0.
        if (Resultado == 0 && catalogo_ && declaracao_)
            catalogo_->AtualizaStatus(*declaracao_, 1);
        break;
    case 8:
        // Exactly one of the two buttons is on, following the answer; RBSimClick and RBNaoClick
        // keep it so when the answer changes.
        HabilitaConcluir(!ui->RBSim->isChecked());
        HabilitaAvancar(ui->RBSim->isChecked());
        break;
    default:
        break;
    }
}

// The steps do their work in the entry functions of the states, so nothing is left to do here and
// no step is held back.
bool TFoAssistGeracao::ExecutaPasso(int)
{
    return true;
}

QString TFoAssistGeracao::PastaPadrao() const
{
    return TArquivoZorv::PastaDeclaracao(TArquivoZorv::DrivePadrao(), declaracao_->GetContribuinte()->GetNi(),
                                         declaracao_->GetAnoCalendario());
}

QString TFoAssistGeracao::NomePadrao() const
{
    return arquivo_.NomeArquivo(QStringLiteral(".dec"));
}

// The result ends in a slash so that a file name can be appended directly: "/tmp/x" gives
// "/tmp/x/". An empty box would give "/", which is why VerificaLocal refuses it before the
// writing.
QString TFoAssistGeracao::Pasta() const
{
    QString pasta = ui->EdArquivo->text().trimmed();
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    return pasta;
}

// Runs the check on this one declaration. The entry is the year followed by the number without
// check digits, so 2013 and 12345678 give "201312345678". The list's own stop button is withheld
// because the wizard's Cancelar does that job, and jumping to a field is off while the wizard is
// open.
void TFoAssistGeracao::EntraVerificacao()
{
    HabilitaAvancar(true);
    entradas_ = {declaracao_->GetAnoCalendario() + declaracao_->GetContribuinte()->GetNiSemDV()};
    TFrZorvVerifica &v = FrZorvVerifica()->Verifica();
    v.PodePosicionar = false;
    v.PodeParar = false;
    v.SemPosicionamento = true;
    v.Declaracoes = entradas_;
    FrZorvVerifica()->VerificaDeclaracoes(verificados_);
    HabilitaAvancar(true);
    HabilitaVoltar(true);
}

void TFoAssistGeracao::MostraErro(const QString &texto)
{
    ui->LbPrimeiraParteErro->hide();
    ui->LErro->setText(texto);
    ui->LErro->show();
}

// Zero errors is not enough to go on, since a stopped run may not have reached the faulty fields:
// 0 errors and not stopped gives page 3, 0 errors but stopped gives page 6 with the cancellation
// text, and 2 errors give page 6 with the error text.
int TFoAssistGeracao::DecideVerificacao()
{
    TFrZorvVerifica &v = FrZorvVerifica()->Verifica();
    if (v.NumErros() == 0 && v.SemErros())
        return 3;
    if (v.NumErros() == 0) {
        MostraErro(QStringLiteral("Verificação de pendências cancelada. A declaração não pode ser gravada."));
        return 6;
    }
    MostraErro(QStringLiteral("A declaração apresentou erros e não pode ser gravada."));
    return 6;
}

// The standard folder is put back each time the page is entered, so a folder typed on an earlier
// visit is replaced.
void TFoAssistGeracao::EntraLocal()
{
    ui->EdArquivo->setText(PastaPadrao());
}

void TFoAssistGeracao::EdArquivoChange()
{
    HabilitaAvancar(!ui->EdArquivo->text().trimmed().isEmpty());
    HabilitaConcluir(false);
}

// The tests run from cheap to costly, and the folder is created only after the path's form and
// volume have passed. A true result therefore means the folder exists, not merely that its name is
// acceptable.
bool TFoAssistGeracao::VerificaLocal()
{
    // Returns false so that a test can report and leave in one statement. Avançar stays off until
    // the user edits the box or picks a folder, which goes through EdArquivoChange.
    const auto erro = [this](const QString &texto) {
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        CaixaMensagem(texto, TErro::Erro);
        return false;
    };
    const QString texto = ui->EdArquivo->text().trimmed();
    if (texto.isEmpty())
        return erro(QStringLiteral("O nome completo do arquivo deverá ser especificado."));
    const QString pasta = AppPaths::withoutTrailingSeparators(texto);
    // A drive is a folder of the file system: the path starts at its root.
    if (!QDir::isAbsolutePath(pasta))
        return erro(QStringLiteral("A unidade selecionada não existe."));
    if (pasta.contains(QStringLiteral("//")))
        return erro(QStringLiteral("O caminho selecionado não é válido"));
    // A volume that does not answer: media missing or not ready.
    if (Volumes::instance().freeBytes(pasta) < 0) {
        if (Volumes::instance().isRemovable(pasta))
            return erro(QStringLiteral("Mídia não está pronta para gravação."));
        return erro(QStringLiteral("Mídia não está pronta para gravação. Verifique a unidade ") + pasta.toUpper());
    }
    // The second attempt is made only when the first one fails; two failures in a row refuse the
    // path.
    if (!QDir().mkpath(pasta) && !QDir().mkpath(pasta))
        return erro(QStringLiteral("O caminho selecionado não é válido"));
    if (!QFileInfo(pasta).isDir())
        return erro(TErro::FormataMensagem(302, QString()));
    HabilitaAvancar(true);
    HabilitaConcluir(false);
    return true;
}

// Gate before a page is left. Page 1 wants two characters here, and its state then tests the code
// itself; page 3 completes the path with a slash and must pass VerificaLocal, with the focus going
// back to the box on refusal.
bool TFoAssistGeracao::PodeAvancar(int indice)
{
    if (indice == 1 && ui->DBLCUF->currentText().trimmed().size() != 2)
        return false;
    if (indice != 3)
        return true;
    if (!ui->EdArquivo->text().trimmed().isEmpty() && !ui->EdArquivo->text().endsWith(u'/'))
        ui->EdArquivo->setText(ui->EdArquivo->text().trimmed() + u'/');
    if (!VerificaLocal()) {
        ui->EdArquivo->setFocus();
        return false;
    }
    return true;
}

void TFoAssistGeracao::btnLocalizarClick()
{
    // The default folders, each made when missing (a failure reaches the user).
    const QString padrao = PastaPadrao();
    if (!QDir().mkpath(padrao))
        throw std::runtime_error(
            (QStringLiteral("Não é possível criar o diretório ") + padrao).toStdString());
    // The dialog opens at the folder in the box if it exists, else at the standard folder just
    // created.
    const QString inicio = QFileInfo(ui->EdArquivo->text().trimmed()).isDir() ? ui->EdArquivo->text().trimmed() : padrao;
    const QString escolhida =
        FileDialogs::instance().folderName(QStringLiteral("Local de gravação da declaração"), inicio);
    if (!escolhida.isEmpty()) {
        QString pasta = escolhida;
        if (!pasta.endsWith(u'/'))
            pasta += u'/';
        ui->EdArquivo->setText(pasta);
        EdArquivoChange();
    }
}

// Writes the file and leaves the outcome in Resultado, FalhaGravacao and the error label, from
// which DecideGravacao chooses the page. Events are processed during the writing, so
// BotaoCancelarOnClick can run inside this call.
void TFoAssistGeracao::EntraGravacao()
{
    GravacaoCancelada = false;
    FalhaGravacao = false;
    // entradas_ is filled by the check and emptied below, so this call is made once per check.
    if (!entradas_.isEmpty())
        declaracao_->TempoDecorrido();
    Caminho = Pasta() + NomePadrao();
    TProgressoGravacao gauge;
    // The maximum is kept at 1 or more and the position is capped by it: with Maximo 0 and
    // position 3 the gauge shows 1 of 1. The local gauge is captured by reference, so the callback
    // must not be used after this function returns.
    gauge.AoAvancar = [this, &gauge](int posicao) {
        ui->Gauge1->setMaximum(qMax(1, gauge.Maximo));
        ui->Gauge1->setValue(qMin(posicao, ui->Gauge1->maximum()));
    };
    bool cancelado = false;
    const QString banco = AppPaths::findNoCase(AppPaths::dataDir(), TColecaoZorv::NomeArquivo(*declaracao_));
    // While this is set, Cancelar only raises flags and does not close the window under the
    // writer. The guard lowers it however the function ends.
    gravando_ = true;
    const auto escrito = qScopeGuard([this] { gravando_ = false; });
    try {
        Resultado = arquivo_.Grava(Caminho, cancelado, declaracao_, catalogo_, gauge, TArquivoZorv::DrivePadrao(),
                                   verificados_, false, ui->DBLCUF->currentText().trimmed().toUpper(), banco);
    } catch (const std::exception &e) {
        // FalhaGravacao makes DecideGravacao show this text as it stands, ahead of any lookup by
        // result code.
        FalhaGravacao = true;
        ui->LErro->setText(errosistema::TextoExcecao(e));
        Resultado = 234;
    }
    // The codes excluded here are left to DecideGravacao, which words them itself; any other
    // refusal that brought a message shows that message.
    if (!arquivo_.MensagemErro.isEmpty() && Resultado != 0 && Resultado != 100 && Resultado != 99 &&
        Resultado != 102 && Resultado != 233) {
        FalhaGravacao = true;
        ui->LErro->setText(arquivo_.MensagemErro);
    }
    entradas_.clear();
    // Cancelled while it wrote (the end of the program closing the wizard):
    // the writer has let its files go and removed the half file; the wizard
    // goes now, as its Cancelar would have closed it.
    if (GravacaoCancelada)
        CancelBtnClick();
    TrabalhoProprio::Processa();
}

// The order matters: a failure with its own text comes first, then a receipt found, then the
// remaining codes. Only a result of 0 reaches page 8.
int TFoAssistGeracao::DecideGravacao()
{
    if (FalhaGravacao) {
        ui->LbPrimeiraParteErro->hide();
        ui->LErro->show();
        return 6;
    }
    // The file as the writer named it.
    Caminho = AppPaths::findNoCase(AppPaths::withoutTrailingSeparators(Pasta()), NomePadrao());
    // This replaces whatever the writer answered, so even a 0 turns into the receipt notice.
    if (arquivo_.ExisteRecibo(TArquivoZorv::DrivePadrao()))
        Resultado = 100;
    if (Resultado == 100) {
        // One text: the notice, a blank line and the folder of the receipt.
        ui->LbPrimeiraParteErro->setText(textoRecibo_ + QStringLiteral("\n\n") +
                                         Caminho.left(Caminho.lastIndexOf(u'/') + 1));
        ui->LbPrimeiraParteErro->show();
        ui->LErro->clear();
        ui->LErro->hide();
        return 6;
    }
    if (Resultado != 0) {
        // A full disk names the file, its folder and what to do; the other
        // refusals are the catalogue's.
        const bool semEspaco = Resultado == TfoGravacao::SemEspaco && !arquivo_.MensagemErro.isEmpty();
        MostraErro(semEspaco ? arquivo_.MensagemErro : TErro::FormataMensagem(static_cast<quint16>(Resultado), QString()));
        return 6;
    }
    return 8;
}

// Sends the one file just written and relies on Caminho as DecideGravacao resolved it.
void TFoAssistGeracao::EntraTransmissao()
{
    TFrResultTrans *frame = ui->FrResultTrans;
    frame->SetArquivos({Caminho});
    frame->Transmite();
    HabilitaAvancar(true);
}

// Clearing the tick makes ExecutaAssistGeracao answer false even though the declaration was
// written.
void TFoAssistGeracao::ConcluiNao()
{
    ui->CBRecibo->hide();
    ui->CBRecibo->setChecked(false);
    UsaCertificadoDigital = false;
}

void TFoAssistGeracao::RBSimClick()
{
    ui->CheckCertDigi->setEnabled(true);
    HabilitaAvancar(true);
    HabilitaConcluir(false);
}

void TFoAssistGeracao::RBNaoClick()
{
    ui->CheckCertDigi->setEnabled(false);
    ui->CheckCertDigi->setChecked(false);
    HabilitaAvancar(false);
    HabilitaConcluir(true);
}

QString TFoAssistGeracao::TextoSucesso() const
{
    QString ni = declaracao_->GetContribuinte()->GetNiFormatado();
    QStringList linhas{QStringLiteral("Declaração gravada com sucesso."),
                       QStringLiteral("      Zorv 2014   Ano-calendário: ") + declaracao_->GetAnoCalendario(),
                       QStringLiteral("      ") + ni,
                       QStringLiteral("      ") + declaracao_->GetContribuinte()->Nome().Nome(),
                       QStringLiteral("    "),
                       QStringLiteral("A declaração foi gravada em: ") + Pasta()};
    return linhas.join(QStringLiteral("\r\n"));
}

// Cancelar, Esc and the close box all end here. The stop flags are raised only after the user
// confirms, so a refused question leaves a running check or writing untouched.
void TFoAssistGeracao::BotaoCancelarOnClick()
{
    if (!BotaoCancelar()->isEnabled()) {
        // The writing is over (Cancelar is off from then on): Esc, the close
        // box and the end of the program end the wizard, as Concluir where
        // it is on, else as the framework's cancel. Refused, they would leave
        // a window that nothing but its own buttons could close.
        if (BotaoConcluir()->isEnabled())
            BtnOKClick();
        else
            CancelBtnClick();
        return;
    }
    const int pagina = PaginaMostrada();
    // The end of the program (a termination signal) asks no one: nobody is
    // there to answer, and a question would hold the end for good. The
    // check or the writing stops as the answer "Sim" stops it, and the half
    // file goes with it.
    if (pagina != 1 && pagina != 7 && pagina != 8 && !Encerramento::Pedido()) {
        const QString texto = (pagina == 4 && !NomeArquivoDeclaracao.isEmpty())
                                  ? TErro::TextoMensagem(300)
                                  : QStringLiteral("Tem certeza de que deseja cancelar a gravação?");
        if (TFormMessageZorv::MostraMensagem(texto, QStringLiteral("Cancelar"), 0x20 | 4) != 6)
            return;
    }
    // Both flags are raised before the test below, because a running check or writer must find
    // them when it resumes. Before any check has started Concluida() is already true, so a cancel
    // on page 1 closes the wizard at once.
    FrZorvVerifica()->Verifica().SetInterrompida(true);
    GravacaoCancelada = true;
    // While the check runs the wizard stays: the check stops at its next test.
    // So it does while the writer runs: the wizard goes once the writer has
    // stopped and let its files go (the step that writes closes it then).
    if (FrZorvVerifica()->Verifica().Concluida() && !gravando_)
        CancelBtnClick();
}

void TFoAssistGeracao::keyPressEvent(QKeyEvent *evento)
{
    // Escape is the wizard's own cancel: a writing in progress is told to stop
    // and leaves no file behind.
    if (evento->key() == Qt::Key_Escape) {
        Protegido([this] { BotaoCancelarOnClick(); });
        return;
    }
    TFormAssistNovo::keyPressEvent(evento);
}

// The base version is not called, so a close request cannot skip the question or shut the window
// while the file is being written.
void TFoAssistGeracao::reject()
{
    Protegido([this] { BotaoCancelarOnClick(); });
}

// The folder is taken from the box as it stands at the end, while the unit goes back as it was
// read.
void TFoAssistGeracao::GravaDadosIni()
{
    TArquivoIni::GravaValor(QStringLiteral("AssistG"), QStringLiteral("unidade"), unidade_);
    TArquivoIni::GravaValor(QStringLiteral("AssistG"), QStringLiteral("diretorio"), ui->EdArquivo->text().trimmed());
}

// Answers true only when the wizard was not cancelled, the writing gave 0 and the receipt box is
// ticked. The path is handed back whenever the wizard ran, so the caller must go by the answer; a
// second call while one is open returns false and leaves the path alone.
bool ExecutaAssistGeracao(QString &caminho, TZorv *declaracao, TColecaoZorv *catalogo, QWidget *principal)
{
    if (Aberto())
        return false;
    auto assistente = std::make_unique<TFoAssistGeracao>(principal, declaracao, catalogo);
    Aberto() = assistente.get();
    assistente->exec();
    Aberto() = nullptr;
    assistente->GravaDadosIni();
    caminho = assistente->Caminho;
    // The box is ticked only where the receipt exists; it is not asked
    // whether it is visible, since no child of a closed dialog is.
    const bool resultado = !assistente->Cancelado() && assistente->Resultado == 0 &&
                           assistente->Interface()->CBRecibo->isChecked();
    // Puts the working directory back to the program's folder, whatever the run left it at.
    QDir::setCurrent(AppPaths::programDir());
    return resultado;
}
