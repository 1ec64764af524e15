/*
 * Drives the restore of a backup page by page: the user picks the kind of backup and its file, the
 * file is unpacked, and the unpacked data then replaces the current data. The states added in the
 * constructor choose the next page, PodeAvancar can hold the wizard on the current one,
 * ExecutaPasso does a page's work and MostraPagina sets its texts and buttons. ValidaArquivo must
 * run before the unpacking, because it fills origem_, which the later steps read. The steps report
 * through resultado_, erro_ and the two totals, from which the question and failure pages build
 * their texts.
 */
#include "shell/FAssistRestCopSeg.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/Resguardo.h"
#include "shell/EstadoCopia.h"
#include "shell/RestauraCopia.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/FormMessageZorv.h"
#include "ui/Qmt_FileDialogBox.h"
#include "ui_FAssistRestCopSeg.h"

namespace {

// The constructor reads its four remembered values from this section; under another spelling they
// would all come back as the empty default.
const QString kSecao = QStringLiteral("Copia de Seguranca");


// Stops the unpacking from inside its progress routine.
struct TAbortaRestauracao {};

} // namespace

TFormAssistRestCopSeg::TFormAssistRestCopSeg(QWidget *dono)
    : TFormAssistNovo(dono), ui(std::make_unique<Ui::TFormAssistRestCopSeg>()), abrir_(std::make_unique<TQmtOpenDialogBox>())
{
    setObjectName(QStringLiteral("FormAssistRestCopSeg"));
    setWindowTitle(QStringLiteral("Restauração de cópia de segurança"));
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    AdicionaPaginasCopia(this, paginas, {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4, ui->Panel5, ui->Panel6, ui->Panel7});
    for (QProgressBar *barra : {ui->GaugeTotal, ui->Gauge2}) {
        barra->setRange(0, 100);
        aparencia::AplicaBarra(barra);
    }
    const auto le = [](const char *chave) { return TArquivoIni::LeValor(kSecao, QString::fromLatin1(chave), QString()); };
    dirDefault_ = AppPaths::withoutTrailingSeparators(le("DirCsDefault"));
    dirUltimo_ = AppPaths::withoutTrailingSeparators(le("DirCsUltimo"));
    arqDefault_ = le("ArqCsDefault");
    arqUltimo_ = le("ArqCsUltimo");
    abrir_->NomeArquivo = QFileInfo(arqDefault_).fileName();

    // Wraps a method of this class in a slot that runs it through Protegido, so both buttons share
    // the same handling.
    const auto protege = [this](void (TFormAssistRestCopSeg::*metodo)()) {
        return [this, metodo] { Protegido([&] { (this->*metodo)(); }); };
    };
    connect(ui->btnLocalizar, &QPushButton::clicked, this, protege(&TFormAssistRestCopSeg::btnLocalizarClick));
    // textChanged also fires for setText and clear, so the button follows text put in by the code
    // as well as typing. It does not fire when the text stays the same, which is why MostraPagina
    // sets the button again on entering the page.
    connect(ui->EdArquivo, &QLineEdit::textChanged, this, [this](const QString &texto) {
        HabilitaAvancar(!texto.trimmed().isEmpty());
    });
    connect(ui->EdArquivo, &QLineEdit::editingFinished, this,
            [this] { ui->Label3->setText(QStringLiteral("Nome do arquivo: ") + ui->EdArquivo->text()); });
    for (QRadioButton *opcao : {ui->RBCopBanco, ui->RBCopDec})
        connect(opcao, &QRadioButton::clicked, this, [this] { HabilitaAvancar(true); });
    // Drops every connection already made to the button before adding the new one. CancelarClick
    // calls CancelBtnClick itself, so a handler left connected would act on the same click a
    // second time.
    disconnect(BotaoCancelar(), &QPushButton::clicked, nullptr, nullptr);
    connect(BotaoCancelar(), &QPushButton::clicked, this, protege(&TFormAssistRestCopSeg::CancelarClick));

    using E = TEstadoCopia;
    AdicionaEstado(new E(this, PaginaOpcao, [](E &, int evento) { return E::Proximo{PaginaArquivo, evento == E::EventoConcluir}; }));
    AdicionaEstado(new E(this, PaginaArquivo, [](E &, int) { return E::Vai(PaginaDescompressao); }));
    // The question is asked only when there is something to lose: totalAtual_ is above zero only
    // for a whole-database restore over a catalogue that has declarations. A declaration's backup
    // leaves it at 0 and goes straight to the update.
    AdicionaEstado(new E(this, PaginaDescompressao, [this](E &e, int) {
        if (!e.SemMarca())
            return E::Para(PaginaFalha);
        return totalAtual_ > 0 ? E::Para(PaginaQuestao) : E::Vai(PaginaAtualizacao);
    }));
    AdicionaEstado(new E(this, PaginaSucesso, [](E &, int) { return E::Para(0); }, false));
    AdicionaEstado(new E(this, PaginaFalha, [](E &, int) { return E::Para(0); }, false));
    AdicionaEstado(new E(this, PaginaQuestao, [](E &, int) { return E::Vai(PaginaAtualizacao); }, false));
    AdicionaEstado(new E(this, PaginaAtualizacao, [](E &e, int) { return E::Para(e.SemMarca() ? PaginaSucesso : PaginaFalha); }));
    EntraEstado();
}

TFormAssistRestCopSeg::~TFormAssistRestCopSeg()
{
    // Empties the temporary folder however the wizard ends, including a cancel on the question
    // page, where the unpacked files are still waiting.
    restauracopia::EsvaziaTemporaria();
}

bool TFormAssistRestCopSeg::CopiaDoBanco() const
{
    return ui->RBCopBanco->isChecked();
}

void TFormAssistRestCopSeg::CancelarClick()
{
    // The unpacking runs inside a call of this object and cannot be ended from here. The flag is
    // read by the progress routine in Descomprime, which then throws; on other pages there is
    // nothing to stop.
    if (IndiceAtual() == PaginaDescompressao)
        aborta_ = true;
    CancelBtnClick();
}

void TFormAssistRestCopSeg::MostraPagina(int pagina)
{
    // Each page starts with only Cancelar enabled, and its case turns on what it needs. The two
    // working pages have no case, so the user cannot move on or back while they run.
    TrocaPagina(pagina);
    HabilitaCancelar(true);
    HabilitaVoltar(false);
    HabilitaAvancar(false);
    HabilitaConcluir(false);
    switch (pagina) {
    case PaginaOpcao:
        HabilitaAvancar(true);
        setWindowTitle(QStringLiteral("Restauração de cópia de segurança"));
        break;
    case PaginaArquivo:
        HabilitaVoltar(true);
        HabilitaAvancar(!ui->EdArquivo->text().trimmed().isEmpty());
        ui->EdArquivo->setFocus();
        break;
    case PaginaQuestao: {
        // Picks the noun after a number: 2 gives the plural and 1 the singular. For 0 the flag
        // decides: true gives no noun, false gives the singular.
        const auto palavra = [](int n, bool zeroVazio) {
            return n > 1 ? QStringLiteral(" declarações") : (n == 1 || !zeroVazio) ? QStringLiteral(" declaração") : QString();
        };
        ui->Label9->setText(QStringLiteral("A base de dados atual contém ") + restauracopia::NumeroPorExtenso(totalAtual_)
                            + palavra(totalAtual_, true) + QStringLiteral(".\nAo restaurar a cópia de segurança haverá a substituição")
                            + QStringLiteral(" por outra base contendo ") + restauracopia::NumeroPorExtenso(totalRestaurado_)
                            + palavra(totalRestaurado_, false)
                            + QStringLiteral(".\n\nCaso não deseje efetuar o procedimento clique em cancelar."));
        HabilitaAvancar(true);
        // A Return typed during the decompression, or on reflex as it
        // comes, does not pass it. Cancelar, which replaces nothing, stays
        // as it is: a wizard whose Cancelar is off defers its closing.
        Resguardo::Aplica(Pagina(PaginaQuestao), {BotaoAvancar()});
        break;
    }
    case PaginaSucesso:
        HabilitaCancelar(false);
        HabilitaConcluir(true);
        ui->Label7->setText(QStringLiteral("Restauração de cópia de segurança efetuada com sucesso."));
        break;
    case PaginaFalha:
        HabilitaCancelar(false);
        HabilitaConcluir(true);
        // The order of the tests matters: a missing file is reported first, whatever resultado_
        // holds. Then 0 means the unpacking failed, and 1 that it succeeded but a later step did
        // not. The remaining values, such as 2 when the user stopped or refused, and -1 from
        // RestauraDeclaracao, show the cancelled text.
        if (!QFileInfo::exists(origem_))
            ui->Label4->setText(QStringLiteral("Cópia de segurança não localizada, verifique o diretório e o nome informados"));
        else if (resultado_ == 0)
            ui->Label4->setText(QStringLiteral("Houve um erro na descompressão do arquivo de cópia de segurança."));
        else if (resultado_ == 1)
            ui->Label4->setText(QStringLiteral("Houve um erro na restauração de cópia de segurança."));
        else
            ui->Label4->setText(QStringLiteral("Restauração da cópia de segurança cancelada."));
        if (!erro_.isEmpty())
            ui->Label3->setText(erro_);
        break;
    default:
        break;
    }
}

bool TFormAssistRestCopSeg::ExecutaPasso(int pagina)
{
    switch (pagina) {
    case PaginaOpcao:
        ui->EdArquivo->clear();
        if (FalhaBancoComum) {
            // Without a catalogue only the whole database can come back.
            ui->RBCopDec->setEnabled(false);
            ui->RBCopBanco->setChecked(true);
        }
        return true;
    case PaginaArquivo: {
        const QString ultimo = dirUltimo_.isEmpty() || arqUltimo_.isEmpty() ? QString() : AppPaths::join(dirUltimo_, arqUltimo_);
        // The remembered file is a whole-database backup, so for a declaration only its folder is
        // offered: "/c/a.cmp" becomes "/c". ValidaArquivo refuses a folder, so the user still has
        // to choose a file.
        if (!CopiaDoBanco()) {
            abrir_->NomeArquivo.clear();
            // A text containing "dbk" is taken as left over from the declaration option and
            // replaced; another path already entered is kept.
            ui->EdArquivo->setText(ultimo.isEmpty() ? QString() : QFileInfo(ultimo).path());
        } else if (ui->EdArquivo->text().trimmed().isEmpty() || ui->EdArquivo->text().contains(QLatin1String("dbk"))) {
            ui->EdArquivo->setText(ultimo);
        }
        // Runs after the suggestion above and overrides it: without an existing default folder the
        // field starts empty.
        if (dirDefault_.isEmpty() || !QFileInfo(dirDefault_).isDir()) {
            ui->EdArquivo->clear();
            dirDefault_.clear();
        }
        return true;
    }
    case PaginaDescompressao:
        return Descomprime();
    case PaginaAtualizacao:
        return Atualiza();
    default:
        return true;
    }
}

bool TFormAssistRestCopSeg::PodeAvancar(int indice)
{
    if (indice != PaginaArquivo)
        return true;
    // Must come first: it sets origem_, from which the name of the declaration's file is worked
    // out below.
    if (!ValidaArquivo())
        return false;
    if (CopiaDoBanco())
        return true;
    // The question matches the declaration's file without regard to case; it
    // is asked again from the restored file's real name before anything is
    // replaced (page 7).
    const QString nome = restauracopia::NomeBancoDeclaracao(origem_);
    if (restauracopia::ExisteBancoDeclaracao(nome)
        && TFormMessageZorv::MostraMensagem(QStringLiteral("Esta declaração já consta no banco, deseja sobrescrevê-la?"),
                                            QStringLiteral("Restaurar"), 36 | MessageService::Substitui)
               != MessageService::Yes)
        return false;
    return true;
}

bool TFormAssistRestCopSeg::ValidaArquivo()
{
    const QString texto = ui->EdArquivo->text().trimmed();
    if (texto.isEmpty()) {
        HabilitaAvancar(false);
        return false;
    }
    const QFileInfo info(texto);
    if (!info.exists() || info.isDir()) {
        CaixaMensagem(QStringLiteral("Informe o arquivo para restauração de cópia de segurança."), 1);
        return false;
    }
    const QString pasta = AppPaths::withoutTrailingSeparators(info.absolutePath());
    if (!QFileInfo(pasta).isDir()) {
        CaixaMensagem(TErro::TextoMensagem(303), 1);
        ui->EdArquivo->clear();
        return false;
    }
    // Both values are stored only after the checks pass, so a refused text leaves the previous
    // ones in place. The path is made absolute, so a bare "a.cmp" is tied to the current folder at
    // this moment.
    dirDefault_ = pasta;
    origem_ = AppPaths::join(pasta, info.fileName());
    return true;
}

void TFormAssistRestCopSeg::btnLocalizarClick()
{
    const QString texto = ui->EdArquivo->text();
    const QString pastaTexto = QFileInfo(texto).path();
    // The slash test is needed because QFileInfo gives "." as the path of a bare file name, and
    // "." is an existing folder. Without it, typing "a.cmp" would open the dialog in the current
    // folder instead of the default one.
    if (!texto.isEmpty() && QFileInfo(pastaTexto).isDir() && texto.contains(QLatin1Char('/')))
        abrir_->DiretorioInicial = pastaTexto;
    else if (!dirDefault_.isEmpty() && QFileInfo(dirDefault_).isDir())
        abrir_->DiretorioInicial = dirDefault_;
    else
        abrir_->DiretorioInicial = AppPaths::programDir();
    abrir_->Filtro = CopiaDoBanco() ? QStringLiteral("Cópias de segurança da base de dados (*.cmp)")
                                    : QStringLiteral("Cópias de segurança de declaração (*.dbk)");
    abrir_->IndiceFiltro = 1;
    abrir_->NomeArquivo = QFileInfo(texto).fileName();
    if (abrir_->Executar())
        ui->EdArquivo->setText(abrir_->NomeArquivo);
    if (!ui->EdArquivo->text().isEmpty()) {
        dirDefault_ = AppPaths::withoutTrailingSeparators(QFileInfo(ui->EdArquivo->text()).path());
        arqDefault_ = QFileInfo(ui->EdArquivo->text()).fileName();
    }
}

bool TFormAssistRestCopSeg::Descomprime()
{
    ui->GaugeTotal->setValue(0);
    ui->Label2->setText(QStringLiteral("Descompactando cópia de segurança..."));
    ui->Label2->repaint();
    erro_.clear();
    aborta_ = false;
    // The progress routine is also where the window stays alive: Processa lets a click on Cancelar
    // arrive, CancelarClick sets aborta_, and the throw leaves the unpacking from within. The flag
    // is therefore cleared before the call and read again after it.
    resultado_ = restauracopia::Descomprime(origem_, [this](int percentual) {
        TrabalhoProprio::Processa(Pagina(PaginaDescompressao));
        if (aborta_)
            throw TAbortaRestauracao{};
        ui->GaugeTotal->setValue(percentual);
    }, &erro_);
    // A cancel counts only if the unpacking did not finish; a result of 1 stands even when the
    // flag was set.
    if (aborta_ && resultado_ != 1)
        resultado_ = 2;
    if (resultado_ != 1)
        return false;
    ui->GaugeTotal->setValue(100);
    // Reset on each run, since the state after this page reads it to decide whether to ask. It
    // stays 0 when the catalogue could not be opened, as there is nothing to count.
    totalAtual_ = 0;
    if (CopiaDoBanco()) {
        if (!FalhaBancoComum) {
            TColecaoZorv colecao;
            totalAtual_ = colecao.Total();
        }
        restauracopia::LeCatalogoRestaurado(totalRestaurado_, ano_);
        // A backup of another year is refused before any current file is touched. resultado_ is
        // still 1 here, so the failure page reports an error in the restore, not in the unpacking.
        if (ano_ != TColecao::AnoBanco) {
            restauracopia::EsvaziaTemporaria();
            return false;
        }
    }
    return true;
}

// Works on the files that Descomprime left in the temporary folder, so it can only follow a
// successful unpacking.
bool TFormAssistRestCopSeg::Atualiza()
{
    ui->Gauge2->setValue(0);
    TrabalhoProprio::Processa(); // the replacement is not stopped halfway
    if (CopiaDoBanco())
        return restauracopia::TrocaBanco(erro_, [this](int p) { ui->Gauge2->setValue(p); });
    // The overwrite question again, now from the name of the file the backup
    // really holds (the backup's own name may have been changed).
    const QStringList bancos = QDir(AppPaths::tempDir()).entryList({QStringLiteral("*.FDB")}, QDir::Files);
    // Asks only when the single unpacked database has a name other than the one derived from the
    // backup's name. When the two agree, PodeAvancar has already asked, and the user would get the
    // same question twice.
    if (bancos.size() == 1 && bancos.first().compare(restauracopia::NomeBancoDeclaracao(origem_), Qt::CaseInsensitive) != 0
        && restauracopia::ExisteBancoDeclaracao(bancos.first())
        && TFormMessageZorv::MostraMensagem(QStringLiteral("Esta declaração já consta no banco, deseja sobrescrevê-la?"),
                                            QStringLiteral("Restaurar"), 36 | MessageService::Substitui)
               != MessageService::Yes) {
        restauracopia::EsvaziaTemporaria();
        // Replaces the 1 left by the unpacking, so that the failure page says cancelled and not
        // failed.
        resultado_ = 2;
        return false;
    }
    const int r = restauracopia::RestauraDeclaracao(erro_);
    // Only 1 is success. A -1 is kept for the failure page; another value leaves resultado_ at 1,
    // which shows the restore error.
    if (r == -1)
        resultado_ = -1;
    ui->Gauge2->setValue(100);
    return r == 1;
}
