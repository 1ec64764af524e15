/*
 * Runs the backup wizard for either the whole database or one chosen declaration. The states added
 * in the constructor decide the order of the pages; on entering one, MostraPagina sets its buttons
 * and texts and ExecutaPasso does its work. The path goes from the option, through the declaration
 * list if one is wanted, to the file name, an optional floppy notice, the compression and the
 * result. MontaListaArquivos collects the source files, ValidaArquivo fixes the target, and
 * Comprime uses both and leaves the result and error text for the last page.
 */
#include "shell/FAssistCopSeg.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShowEvent>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Registro.h"
#include "platform/os/Volumes.h"
#include "platform/ui/MessageService.h"
#include "shell/CopiaSeguranca.h"
#include "shell/EstadoCopia.h"
#include "shell/ModeloCatalogo.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/Qmt_FileDialogBox.h"
#include "ui_FAssistCopSeg.h"

namespace {

const QString kSecao = QStringLiteral("Copia de Seguranca");
// ARQUIVO is selected beyond what the list shows, because the backup of a single declaration needs
// the name of its database file.
const QString kSelect = QStringLiteral("select ZORV_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, ARQUIVO from ZORVS");
const QString kOrdem = QStringLiteral("order by IN_PF_PJ, NR_PF_PJ");


QString PastaCopSeg()
{
    return AppPaths::join(AppPaths::programDir(), QStringLiteral("CopSeg"));
}

// The name with the backup's extension (".cmp" or ".dbk") appended when it
// has another one, as typed.
QString ComExtensao(const QString &nome, const QString &extensao)
{
    // For .cmp, copia.zip becomes copia.zip.cmp, while COPIA.CMP is kept, since case is ignored.
    return nome.endsWith(extensao, Qt::CaseInsensitive) ? nome : nome + extensao;
}

} // namespace

TFormAssistCopSeg::TFormAssistCopSeg(QWidget *dono)
    : TFormAssistNovo(dono), ui(std::make_unique<Ui::TFormAssistCopSeg>()), salvar_(std::make_unique<TQmtSaveDialogBox>()),
      catalogo_(std::make_unique<TModeloCatalogo>())
{
    setObjectName(QStringLiteral("FormAssistCopSeg"));
    setWindowTitle(QStringLiteral("Gravação de cópia de segurança"));
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    // The pages are numbered from 1 in this order, so it must agree with the page constants used
    // by the states and switches.
    AdicionaPaginasCopia(this, paginas, {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4, ui->Panel5, ui->Panel6, ui->Panel7});
    ui->GaugeTotal->setRange(0, 100);
    aparencia::AplicaBarra(ui->GaugeTotal);
    auto *grade = ui->DBGrDeclaracao;
    grade->setColumnCount(3);
    grade->setHorizontalHeaderLabels({QStringLiteral("CPF/CNPJ"), QStringLiteral("Nome/Nome Empresarial"), QStringLiteral("Ano")});
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    SomenteDigitosFiltro(ui->edtCPFCNPJ);
    SomenteDigitosFiltro(ui->edtAnoCalendario);

    // The settings of the last whole-database backup; the default folder is
    // the program's "CopSeg" folder.
    const auto le = [](const char *chave, const QString &padrao) {
        return TArquivoIni::LeValor(kSecao, QString::fromLatin1(chave), padrao);
    };
    // Two places are remembered: the default and the last one used. They part when a backup goes
    // to a removable drive, because GravaConfiguracao then stores only the last one.
    dirDefault_ = AppPaths::withoutTrailingSeparators(le("DirCsDefault", PastaCopSeg()));
    dirUltimo_ = AppPaths::withoutTrailingSeparators(le("DirCsUltimo", PastaCopSeg()));
    arqDefault_ = le("ArqCsDefault", QStringLiteral("CopSeg.cmp"));
    arqUltimo_ = le("ArqCsUltimo", QStringLiteral("CopSeg.cmp"));
    salvar_->NomeArquivo = QFileInfo(arqDefault_).fileName();
    // A first value only; MontaListaArquivos and then ValidaArquivo replace it before anything is
    // written.
    destino_ = AppPaths::join(dirDefault_, arqDefault_);

    // Wraps a method for use as a slot, so that it runs inside Protegido: Qt does not support
    // exceptions leaving a slot.
    const auto protege = [this](void (TFormAssistCopSeg::*metodo)()) {
        return [this, metodo] { Protegido([&] { (this->*metodo)(); }); };
    };
    connect(ui->EdArquivo, &QLineEdit::textChanged, this, protege(&TFormAssistCopSeg::EdArquivoChange));
    connect(ui->btnLocalizar, &QPushButton::clicked, this, protege(&TFormAssistCopSeg::btnLocalizarClick));
    for (QRadioButton *opcao : {ui->RBCopBanco, ui->RBCopDec})
        connect(opcao, &QRadioButton::clicked, this, [this] {
            HabilitaAvancar(true);
            HabilitaConcluir(false);
        });
    for (QLineEdit *filtro : {ui->edtCPFCNPJ, ui->edtNome, ui->edtAnoCalendario})
        connect(filtro, &QLineEdit::textEdited, this, protege(&TFormAssistCopSeg::AplicaFiltro));
    // A double click acts as the Avançar button and respects its state, so it cannot pass a page
    // that the button would hold back.
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BotaoAvancar()->isEnabled())
            BtnAvancarClick();
    });
    // The existing connections of the button are dropped first, because CancelarClick calls
    // CancelBtnClick itself and it would otherwise run twice for one click.
    disconnect(BotaoCancelar(), &QPushButton::clicked, nullptr, nullptr);
    connect(BotaoCancelar(), &QPushButton::clicked, this, protege(&TFormAssistCopSeg::CancelarClick));

    using E = TEstadoCopia;
    // Makes the rule of a page with a fixed successor: Concluir goes on to it at once, while other
    // events only name it as the next step.
    const auto comConcluir = [](int passo) { return [passo](E &, int evento) { return E::Proximo{passo, evento == E::EventoConcluir}; }; };
    AdicionaEstado(new E(this, PaginaOpcao, [this](E &, int evento) {
        return E::Proximo{CopiaDoBanco() ? PaginaArquivo : PaginaDeclaracoes, evento == E::EventoConcluir};
    }));
    // The floppy notice appears only on Avançar; Concluir skips it and goes to the compression.
    // The rule relies on disquete_, which ValidaArquivo sets.
    AdicionaEstado(new E(this, PaginaArquivo, [this](E &, int evento) {
        return evento == E::EventoAvancar && disquete_ ? E::Para(PaginaDisquete) : E::Vai(PaginaCompressao);
    }));
    // The notice has no work of its own, so false keeps AoEntrar from calling ExecutaPasso.
    AdicionaEstado(new E(this, PaginaDisquete, [](E &, int) { return E::Vai(PaginaCompressao); }, false));
    // AoEntrar marks this step when Comprime answers false, which covers a cancel as well as a
    // failure; both lead to the failure page.
    AdicionaEstado(new E(this, PaginaCompressao, [](E &e, int) { return E::Para(e.SemMarca() ? PaginaSucesso : PaginaFalha); }));
    AdicionaEstado(new E(this, PaginaSucesso, [](E &, int) { return E::Para(0); }));
    AdicionaEstado(new E(this, PaginaFalha, [](E &, int) { return E::Para(-1); }));
    AdicionaEstado(new E(this, PaginaDeclaracoes, comConcluir(PaginaArquivo)));
    HabilitaCancelar(true);
    // Enters the first state, so it has to come after the states, the settings and the connections
    // are in place.
    EntraEstado();
}

TFormAssistCopSeg::~TFormAssistCopSeg() = default;

bool TFormAssistCopSeg::CopiaDoBanco() const
{
    return ui->RBCopBanco->isChecked();
}

void TFormAssistCopSeg::CancelarClick()
{
    // The wizard handles the cancel first, then a running compression is asked to stop. The click
    // can arrive during Grava because the progress callback in Comprime processes window events.
    CancelBtnClick();
    copiaseguranca::Cancela();
}

void TFormAssistCopSeg::showEvent(QShowEvent *evento)
{
    TFormAssistNovo::showEvent(evento);
    // Only the first show sets the focus here; after that mostrado_ lets MostraPagina place it on
    // the option page.
    if (!mostrado_)
        ui->RBCopBanco->setFocus();
    mostrado_ = true;
}

// --- pages ---------------------------------------------------------------------------------

void TFormAssistCopSeg::MostraPagina(int pagina)
{
    // The page is switched before its controls are touched, since a control on a hidden page
    // cannot take the focus.
    TrocaPagina(pagina);
    switch (pagina) {
    case PaginaOpcao:
        HabilitaVoltar(false);
        HabilitaAvancar(true);
        HabilitaConcluir(false);
        HabilitaCancelar(true);
        setWindowTitle(QStringLiteral("Gravação de cópia de segurança"));
        if (mostrado_)
            (CopiaDoBanco() ? ui->RBCopBanco : ui->RBCopDec)->setFocus();
        break;
    case PaginaDeclaracoes:
        HabilitaVoltar(true);
        HabilitaAvancar(true);
        HabilitaConcluir(false);
        HabilitaCancelar(true);
        if (!ui->edtCPFCNPJ->text().isEmpty())
            AplicaFiltro();
        break;
    case PaginaArquivo:
        HabilitaVoltar(true);
        HabilitaCancelar(true);
        HabilitaConcluir(false);
        // The same rule as in EdArquivoChange, applied on arrival because the text may not change
        // on this visit.
        HabilitaAvancar(!ui->EdArquivo->text().trimmed().isEmpty());
        ui->EdArquivo->setFocus();
        break;
    case PaginaDisquete: {
        HabilitaVoltar(true);
        HabilitaCancelar(true);
        // The total in units of 1048576 bytes is divided by 1.4, reduced to a quarter, cut to a
        // whole number and raised by one. A total of 30 such units gives 5.36, then 5, then 6
        // disks; anything below 5.6 units gives 1 and the singular text.
        const int n = int(double(tamanhoTotal_) / 1048576.0 / 1.4 * 0.25) + 1;
        ui->Label5->setText(n == 1 ? QStringLiteral("Você precisará aproximadamente de um disquete vazio para efetuar a cópia de "
                                                    "segurança. Certifique-se de que o mesmo esteja inserido na unidade selecionada")
                                   : QStringLiteral("Você precisará aproximadamente de até ") + QString::number(n)
                                         + QStringLiteral(" disquetes vazios para efetuar a cópia de segurança. Insira o "
                                                          "primeiro na unidade selecionada"));
        break;
    }
    case PaginaCompressao:
        HabilitaVoltar(false);
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        HabilitaCancelar(true);
        break;
    case PaginaSucesso:
        HabilitaVoltar(false);
        HabilitaAvancar(false);
        HabilitaCancelar(false);
        HabilitaConcluir(true);
        ui->Label7->setText(disquete_ ? QStringLiteral("Cópia de segurança efetuada com sucesso. Etiquete o(s) disquete(s) e "
                                                       "guarde-o(s) em lugar seguro.")
                                      : QStringLiteral("Cópia de segurança efetuada com sucesso.\n\n\nA cópia de segurança "
                                                       "foi gravada em:\n")
                                            + QDir::toNativeSeparators(destino_));
        break;
    case PaginaFalha:
        HabilitaVoltar(false);
        HabilitaAvancar(false);
        HabilitaCancelar(false);
        HabilitaConcluir(true);
        // A cancel is told apart from a failure first, since both arrive at this page. A failure
        // without a known cause leaves the label with the text it already had.
        if (resultado_ == copiaseguranca::Cancelada)
            ui->Label1->setText(QStringLiteral("A geração da cópia de segurança foi cancelada."));
        else if (!erro_.isEmpty())
            ui->Label1->setText(QStringLiteral("Houve um erro na geração de sua cópia de segurança.\n\n") + erro_);
        break;
    default:
        break;
    }
}

bool TFormAssistCopSeg::ExecutaPasso(int pagina)
{
    // Called through AoEntrar when a step is entered; a false answer marks the step. Only the
    // compression can answer false.
    switch (pagina) {
    case PaginaArquivo:
        MontaListaArquivos();
        return true;
    case PaginaCompressao:
        return Comprime();
    case PaginaSucesso:
        // The settings are stored from the success page, so a failed or cancelled backup does not
        // change what the next start of the wizard proposes.
        GravaConfiguracao();
        return true;
    case PaginaDeclaracoes: {
        ui->edtCPFCNPJ->setFocus();
        TColecaoZorv colecao;
        // The catalogue is read afresh on each entry, without the filters, and an empty one keeps
        // Avançar off.
        catalogo_->Abre(kSelect + QLatin1Char('\n') + kOrdem);
        MostraDeclaracoes(*catalogo_);
        const bool ha = catalogo_->rowCount() > 0;
        HabilitaAvancar(ha);
        HabilitaConcluir(false);
        return true;
    }
    default:
        return true;
    }
}

bool TFormAssistCopSeg::PodeAvancar(int indice)
{
    // The declaration page cannot be left without a row, because MontaListaArquivos takes the file
    // to copy from it. The file page is left only through ValidaArquivo, which also sets the
    // target and the floppy flag that the next rule reads.
    if (indice == PaginaDeclaracoes && LinhaSelecionada() < 0)
        return false;
    return indice != PaginaArquivo || ValidaArquivo();
}

// --- the declaration list ----------------------------------------------------------------

void TFormAssistCopSeg::MostraDeclaracoes(const TModeloCatalogo &catalogo)
{
    MostraCatalogo(ui->DBGrDeclaracao, catalogo, {QStringLiteral("CPF_CNPJ"), QStringLiteral("NM_NM_EMPR"), QStringLiteral("AN_RETENCA")});
}

int TFormAssistCopSeg::LinhaSelecionada() const
{
    const int linha = ui->DBGrDeclaracao->currentRow();
    // The table row is used directly as a row of catalogo_, so the table must keep the order of
    // the model; sorting it on its own would back up another declaration.
    return linha >= 0 && linha < catalogo_->rowCount() ? linha : -1;
}

bool TFormAssistCopSeg::NumeroComDVCorreto(const QString &texto) const
{
    // The global function of the same name does the check; without the two colons this method
    // would call itself or fail to compile.
    return ::NumeroComDVCorreto(texto, QApplication::focusWidget() == ui->edtCPFCNPJ);
}

QString TFormAssistCopSeg::MontaFiltro() const
{
    // No exercise year is passed, so the list is not limited to one as it is in the open dialog.
    return MontaFiltroCatalogo(ui->edtCPFCNPJ->text(), ui->edtNome->text(), ui->edtAnoCalendario->text(), QString());
}

void TFormAssistCopSeg::AplicaFiltro()
{
    HabilitaAvancar(true);
    if (NumeroComDVCorreto(ui->edtCPFCNPJ->text()))
        return;
    // Kept before the new statement replaces it, so that a filter without a match can bring the
    // former list back.
    sqlSalvo_ = catalogo_->Sql();
    const QString filtro = MontaFiltro();
    QString sql = kSelect;
    if (!filtro.isEmpty())
        sql += QStringLiteral("\nwhere ") + filtro;
    sql += QLatin1Char('\n') + kOrdem;
    catalogo_->Abre(sql);
    if (catalogo_->rowCount() == 0) {
        catalogo_->Abre(sqlSalvo_);
        MostraDeclaracoes(*catalogo_);
        // The former rows are visible again, yet Avançar stays off until a filter is typed that
        // gets past this point or the page is entered anew.
        HabilitaAvancar(false);
        QWidget *ativo = QApplication::focusWidget();
        // The message follows the edit in use; a focus anywhere but on the number or the name
        // counts as the year.
        AvisoDeclaracaoNaoEncontrada(ativo == ui->edtCPFCNPJ ? 0 : ativo == ui->edtNome ? 1 : 2);
        return;
    }
    MostraDeclaracoes(*catalogo_);
}

// --- the file name ---------------------------------------------------------------------

void TFormAssistCopSeg::MontaListaArquivos()
{
    if (CopiaDoBanco()) {
        arquivos_ = copiaseguranca::ArquivosBanco();
        ui->EdArquivo->setText(AppPaths::join(dirUltimo_, arqUltimo_));
    } else if (const int linha = LinhaSelecionada(); linha >= 0) {
        const QString arquivo = catalogo_->Campo(linha, QStringLiteral("ARQUIVO")).toString();
        // The stored name may differ in case from the file on disk. When no file is found the
        // plain path is kept, so that the backup fails naming it instead of leaving it out.
        const QString achado = AppPaths::findNoCase(AppPaths::dataDir(), arquivo);
        arquivos_ = {achado.isEmpty() ? AppPaths::join(AppPaths::dataDir(), arquivo) : achado};
        // The punctuation is removed for the file name: 111.222.333-44 with the year 2013 gives
        // ZORV2014111222333442013.dbk.
        QString numero = catalogo_->Campo(linha, QStringLiteral("CPF_CNPJ")).toString();
        numero.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        nomeCopiaDeclaracao_ = QStringLiteral("ZORV2014") + numero
            + catalogo_->Campo(linha, QStringLiteral("AN_RETENCA")).toString() + QStringLiteral(".dbk");
        ui->EdArquivo->setText(AppPaths::join(dirUltimo_, nomeCopiaDeclaracao_));
    }
    tamanhoTotal_ = copiaseguranca::TamanhoTotal(arquivos_);
    // Provisional: the final target comes from the edit, through ValidaArquivo, when the user
    // leaves this page.
    destino_ = AppPaths::join(dirUltimo_, arqUltimo_);
    // Comes after the catalogue has been read, since ArquivosBanco needs its connection, and
    // before the copy, so that the files are not in use.
    copiaseguranca::DesconectaBancos();
    salvar_->NomeArquivo = QFileInfo(ui->EdArquivo->text()).fileName();
}

void TFormAssistCopSeg::EdArquivoChange()
{
    // Runs for texts set by the program too, because textChanged reports both; filling in the
    // proposed name therefore enables Avançar.
    HabilitaAvancar(!ui->EdArquivo->text().trimmed().isEmpty());
    HabilitaConcluir(false);
}

void TFormAssistCopSeg::btnLocalizarClick()
{
    const QString pasta = PastaCopSeg();
    // The folder is created first so that the file dialog can open in it. Without it there is
    // nowhere to start, and the edit keeps its text.
    if (!QDir().mkpath(pasta)) {
        CaixaMensagem(QStringLiteral("O caminho selecionado não é válido."), 1);
        return;
    }
    // The name proposed for a declaration was built by MontaListaArquivos on entering this page.
    salvar_->NomeArquivo = AppPaths::join(pasta, CopiaDoBanco() ? arqDefault_ : nomeCopiaDeclaracao_);
    // A cancelled dialog leaves the edit alone. A chosen name gets the extension of the kind of
    // backup here, and ValidaArquivo checks it again because the text can still be edited.
    if (salvar_->Executar())
        ui->EdArquivo->setText(ComExtensao(salvar_->NomeArquivo, CopiaDoBanco() ? QStringLiteral(".cmp") : QStringLiteral(".dbk")));
}

bool TFormAssistCopSeg::ValidaArquivo()
{
    const QString texto = ui->EdArquivo->text().trimmed();
    if (texto.isEmpty()) {
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        CaixaMensagem(QStringLiteral("O nome completo do arquivo deverá ser especificado."), 1);
        return false;
    }
    const QFileInfo info(texto);
    // A text that ends with a slash is a folder without a name: /dados/copias/ gives the folder
    // /dados/copias and, for the whole database, the name CopSeg.cmp.
    QString nome = texto.endsWith(QLatin1Char('/')) ? QString() : info.fileName();
    const QString pasta = AppPaths::withoutTrailingSeparators(texto.endsWith(QLatin1Char('/')) ? texto : info.path());
    // A full path is asked for: a relative one would land wherever the
    // program happened to be started.
    if (!QDir::isAbsolutePath(texto)) {
        CaixaMensagem(QStringLiteral("O caminho selecionado não é válido"), 1);
        return false;
    }
    Volumes &volumes = Volumes::instance();
    // Decides three later things: whether the floppy notice is shown, which success text appears
    // and whether Grava writes directly to the target.
    disquete_ = volumes.isFloppy(pasta);
    if (nome.isEmpty())
        nome = CopiaDoBanco() ? QStringLiteral("CopSeg.cmp") : nomeCopiaDeclaracao_;
    nome = ComExtensao(nome, CopiaDoBanco() ? QStringLiteral(".cmp") : QStringLiteral(".dbk"));
    if (volumes.isCdRom(pasta)) {
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        CaixaMensagem(QStringLiteral("A declaração não pode ser gravada diretamente em CD, deverá ser gravada primeiramente "
                                     "no disco rígido."),
                      1);
        return false;
    }
    // The result is judged by the isDir test that follows, which accepts a folder that already
    // existed and refuses a plain file standing at that path.
    QDir().mkpath(pasta);
    if (!QFileInfo(pasta).isDir()) {
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        CaixaMensagem(QStringLiteral("Não é possível criar o diretório especificado. Verifique se o nome é válido"), 1);
        return false;
    }
    if (!QFileInfo(pasta).isWritable()) {
        HabilitaAvancar(false);
        HabilitaConcluir(false);
        CaixaMensagem(volumes.isRemovable(pasta) ? QStringLiteral("Mídia não está pronta para gravação.")
                                                 : QStringLiteral("Mídia não está pronta para gravação. Verifique a unidade ")
                                                       + QDir::toNativeSeparators(pasta),
                      1);
        return false;
    }
    // Nothing is remembered until the folder has passed the checks, so a refused path does not
    // replace the earlier proposal. On a return to this page the edit starts from these values.
    dirDefault_ = pasta;
    dirUltimo_ = pasta;
    arqDefault_ = nome;
    arqUltimo_ = nome;
    destino_ = AppPaths::join(pasta, nome);
    // Asked last, because only now are the folder, the default name and the extension settled and
    // the question is about the real target.
    if (QFileInfo::exists(destino_)
        && CaixaMensagem(QStringLiteral("Esta cópia já foi gravada, deseja sobrescrevê-la?"), TErro::Confirmacao,
                         TErro::Substitui)
               != MessageService::Yes)
        Cancela();
    HabilitaAvancar(true);
    HabilitaConcluir(false);
    return true;
}

// --- the compression ----------------------------------------------------------------

bool TFormAssistCopSeg::Comprime()
{
    ui->GaugeTotal->setValue(0);
    // Grava returns only when the work has ended. Meanwhile the callback moves the gauge and lets
    // the compression page process its events, which keeps it painted and lets Cancelar reach
    // CancelarClick.
    resultado_ = copiaseguranca::Grava(arquivos_, destino_, disquete_,
                                       [this](int percentual) {
                                           ui->GaugeTotal->setValue(percentual);
                                           TrabalhoProprio::Processa(Pagina(PaginaCompressao));
                                       },
                                       erro_);
    // The gauge is filled whatever the outcome; resultado_ alone tells success from failure.
    ui->GaugeTotal->setValue(100);
    // A cancel was the user's own choice and brings no message box. The text of a failure is shown
    // here and again on the failure page.
    if (resultado_ == copiaseguranca::Falhou && !erro_.isEmpty())
        CaixaMensagem(erro_, 1);
    return resultado_ == copiaseguranca::Gravada;
}

void TFormAssistCopSeg::GravaConfiguracao()
{
    // The name and folder of a single declaration's backup are not stored, so the settings go on
    // describing the last backup of the whole database.
    if (!CopiaDoBanco() || Volumes::instance().isCdRom(dirDefault_))
        return;
    // A removable drive may be absent next time, so it is stored only as the last place and the
    // default folder stays as it was.
    if (Volumes::instance().isRemovable(dirDefault_)) {
        TArquivoIni::GravaValor(kSecao, QStringLiteral("dirCsUltimo"), dirUltimo_);
        TArquivoIni::GravaValor(kSecao, QStringLiteral("ArqCsUltimo"), arqUltimo_);
        return;
    }
    TArquivoIni::GravaValor(kSecao, QStringLiteral("DirCsDefault"), dirDefault_);
    TArquivoIni::GravaValor(kSecao, QStringLiteral("dirCsUltimo"), dirUltimo_);
    TArquivoIni::GravaValor(kSecao, QStringLiteral("ArqCsDefault"), arqDefault_);
    TArquivoIni::GravaValor(kSecao, QStringLiteral("ArqCsUltimo"), arqUltimo_);
    // The default folder is also written under the program's key through TRegistro, beside the
    // copy in the settings file.
    TRegistro::GravaValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault"), dirDefault_);
}
