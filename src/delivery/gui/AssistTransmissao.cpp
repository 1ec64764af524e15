/*
 * Walks the user through sending delivery files: a note page, a certificate notice when its box is
 * ticked, a search page and a sending page. Four step objects choose the order, 1, 2, 3 or 1, 4,
 * 2, 3, and each runs ExecutaPasso when it is entered. The search frame of page 2 holds the
 * selection: its count opens Avançar, and its file list goes to the results frame of page 3. The
 * results are read after the dialog has ended, while the wizard object is still alive.
 */
#include "delivery/gui/AssistTransmissao.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "ui/Centraliza.h"
#include "controlsuite/Uxdbgrid.h"
#include "delivery/ArquivoZorv.h"
#include "delivery/Transmissao.h"
#include "delivery/gui/FPesquisaDeclaracoes.h"
#include "delivery/gui/FResultTrans.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/ui/FileDialogs.h"
#include "ui/Excecoes.h"
#include "ui/FormMessageZorv.h"
#include "ui_AssistTransmissao.h"

namespace {

// One step a page; `proximo` answers the next index for the event.
class TEstadoTrans : public TEstadoNovo {
public:
    TEstadoTrans(TFoAssistTransmissao *dono, int pagina, std::function<int(int evento)> proximo)
        : TEstadoNovo(dono, pagina), proximo_(std::move(proximo))
    {
    }
    // The cast holds because the constructor accepts no other kind of owner.
    void AoEntrar() override { static_cast<TFoAssistTransmissao *>(Dono())->ExecutaPasso(Pagina()); }
    bool Transicao(int evento) override
    {
        // The target goes out through SetProximo, not through the return value. The event is
        // handed on, though none of the four functions given below reads it.
        SetProximo(proximo_(evento));
        return false;
    }

private:
    std::function<int(int)> proximo_;
};

// A guarded pointer turns null by itself when the wizard is destroyed, so a wizard that is gone
// cannot keep the next one from opening.
QPointer<TFoAssistTransmissao> &Aberto()
{
    static QPointer<TFoAssistTransmissao> a;
    return a;
}

// Gives a folder one spelling, so that two can be compared as text: "/a//b" and "/a/b/" both come
// out as "/a/b/".
QString ComBarra(QString pasta)
{
    pasta = pasta.trimmed();
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    return QDir::cleanPath(pasta) + u'/';
}

} // namespace

TFoAssistTransmissao::TFoAssistTransmissao(QWidget *dono)
    : TFormAssistNovo(dono), ui(std::make_unique<Ui::TFoAssistTransmissao>())
{
    setObjectName(QStringLiteral("FoAssistTransmissao"));
    setWindowTitle(QStringLiteral("Transmissão de declaração"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    for (QWidget *pagina : {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4}) {
        pagina->setMinimumSize(640, 440);
        AdicionaPagina(pagina);
    }
    paginas->hide();
    for (QPushButton *b : {BotaoCancelar(), BotaoVoltar(), BotaoAvancar(), BotaoConcluir()})
        b->setProperty("ContextoAjuda", 16000);
    ui->CheckCertDigi->setStyleSheet(QStringLiteral("color: #336EB1; font-size: 9pt;"));
    for (QLabel *site : {ui->LbSite, ui->LbSite2}) {
        // The link's target is a dummy word, since the handler below answers the click. The
        // address is escaped so that a character such as & in it is shown as text.
        site->setText(QStringLiteral("<a href=\"site\">%1</a>").arg(EnderecoPaginaInternet().toHtmlEscaped()));
        connect(site, &QLabel::linkActivated, this, [] { AbrePaginaInternet(true); });
    }
    ui->EdArquivo->setText(PastaPadrao());
    // Qt sends textEdited for the user's typing but not for setText, so code that replaces the
    // folder must set LocalAlterado itself.
    connect(ui->EdArquivo, &QLineEdit::textEdited, this, [this] { LocalAlterado = true; });
    // Qt sends this on Enter and also when the field loses the focus, which can happen on the way
    // to another page: hence the test of the page.
    connect(ui->EdArquivo, &QLineEdit::editingFinished, this, [this] {
        if (PaginaMostrada() == 2 && !Ocupado())
            Protegido([this] { AtualizaPesquisa(); });
    });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { Protegido([this] { SpeedButton1Click(); }); });
    TFrPesquisaDeclaracoes *pesquisa = ui->FrPesquisaDeclaracoes;
    pesquisa->SetModo(0);
    // Goes with mode 0: the mode picks the texts, this flag the files, here those without a whole
    // receipt.
    pesquisa->Transmitidas = false;
    pesquisa->OnChangeSelection = [this](QObject *) { FrPesquisaDeclaracoesChangeSelection(); };

    AdicionaEstado(new TEstadoTrans(this, 1, [this](int) {
        UsaCertificadoDigital = ui->CheckCertDigi->isChecked();
        return UsaCertificadoDigital ? 4 : 2;
    }));
    AdicionaEstado(new TEstadoTrans(this, 2, [](int) { return 3; }));
    AdicionaEstado(new TEstadoTrans(this, 3, [](int) { return 0; }));
    AdicionaEstado(new TEstadoTrans(this, 4, [](int) { return 2; }));
    // Enters the first step, so it comes after the steps are added and the search frame has its
    // callback.
    EntraEstado();
}

TFoAssistTransmissao::~TFoAssistTransmissao()
{
    // The folder's edit loses the focus while the wizard's base is being
    // destroyed: its "editing finished" must not reach a wizard that is gone.
    disconnect(ui->EdArquivo, nullptr, this, nullptr);
}

TFrPesquisaDeclaracoes *TFoAssistTransmissao::FrPesquisaDeclaracoes() const
{
    return ui->FrPesquisaDeclaracoes;
}

TFrResultTrans *TFoAssistTransmissao::FrResultTrans() const
{
    return ui->FrResultTrans;
}

QString TFoAssistTransmissao::PastaPadrao()
{
    return TFrPesquisaDeclaracoes::PastaPadrao() + u'/';
}

void TFoAssistTransmissao::showEvent(QShowEvent *evento)
{
    if (QWidget *dono = parentWidget())
        TCentralizaJanelas::Centraliza(this, dono->window());
    TFormAssistNovo::showEvent(evento);
}

// Everything but Cancelar is turned off first and each page then opens what it allows, so a page
// without a case of its own can only be cancelled.
void TFoAssistTransmissao::MostraPagina(int pagina)
{
    TrocaPagina(pagina);
    HabilitaVoltar(false);
    HabilitaAvancar(false);
    HabilitaConcluir(false);
    HabilitaCancelar(true);
    switch (pagina) {
    case 1:
        HabilitaAvancar(true);
        setWindowTitle(QStringLiteral("Transmissão de declaração"));
        ui->CheckCertDigi->setFocus();
        break;
    case 2:
    case 4:
        HabilitaVoltar(true);
        // Page 4 is only a notice and can always be passed; page 2 needs at least one chosen file.
        HabilitaAvancar(pagina == 4 || FrPesquisaDeclaracoes()->QtdSelecionadas > 0);
        break;
    case 3:
        FrResultTrans()->SetArquivos(FrPesquisaDeclaracoes()->ArquivosSelecionados());
        HabilitaVoltar(FrResultTrans()->Arquivos().isEmpty());
        HabilitaConcluir(true);
        HabilitaCancelar(false);
        break;
    default:
        break;
    }
}

bool TFoAssistTransmissao::ExecutaPasso(int pagina)
{
    TFrPesquisaDeclaracoes *pesquisa = FrPesquisaDeclaracoes();
    if (pagina == 2) {
        HabilitaVoltar(false);
        pesquisa->Pasta = ui->EdArquivo->text().trimmed();
        // The frame keeps this address and refills the list at each ArquivosSelecionados, so the
        // list must be a member and not a local.
        pesquisa->Pesquisar(&selecionados_);
        LocalAlterado = false;
        pesquisa->MostraNumeroRecibo(false);
        // The search chose its first file: the keyboard goes on with it.
        HabilitaAvancar(pesquisa->QtdSelecionadas > 0);
        HabilitaConcluir(false);
        if (pesquisa->DbgGeradas()->isVisible() && pesquisa->DbgGeradas()->isEnabled())
            pesquisa->DbgGeradas()->setFocus();
        HabilitaVoltar(true);
    } else if (pagina == 3) {
        FrResultTrans()->SetArquivos(pesquisa->ArquivosSelecionados());
        FrResultTrans()->Transmite();
        // The list may change while the files go: Voltar follows it.
        HabilitaVoltar(FrResultTrans()->Arquivos().isEmpty());
    }
    return true;
}

bool TFoAssistTransmissao::PodeAvancar(int indice)
{
    // Leaving the first page checks the folder the second one searches.
    if (indice != 1)
        return true;
    const QString texto = ui->EdArquivo->text().trimmed();
    if (texto.isEmpty()) {
        // Answer 6 goes on with the standard folder; with another answer the wizard stays on the
        // page.
        if (TFormMessageZorv::MostraMensagem(TErro::TextoMensagem(299), QStringLiteral("Procurar Declaração"),
                                             0x20 | 4) != 6)
            return false;
        ui->EdArquivo->setText(PastaPadrao());
        LocalAlterado = true;
    }
    const QString pasta = ui->EdArquivo->text().trimmed();
    // Compared through ComBarra because PastaPadrao ends in a slash and a typed folder may not.
    // mkpath also succeeds when the folder already exists.
    if (ComBarra(pasta) == ComBarra(PastaPadrao())) {
        // The standard folder is made when missing.
        if (!QDir().mkpath(pasta)) {
            TErro::ExibeMensagem(TErro::FormataMensagem(276, QString()), TErro::Informacao);
            return false;
        }
        return true;
    }
    // Another folder is not created: it must exist, and the path of a file is refused too.
    if (!QFileInfo(pasta).isDir()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(276, QString()), TErro::Informacao);
        return false;
    }
    return true;
}

void TFoAssistTransmissao::SpeedButton1Click()
{
    const QString escolhida =
        FileDialogs::instance().folderName(QStringLiteral("Procurar Declaração"), ui->EdArquivo->text().trimmed());
    if (!escolhida.isEmpty()) {
        ui->EdArquivo->setText(ComBarra(escolhida));
        LocalAlterado = true;
    } else {
        // Nothing was picked: with the flag down, the call below searches only if it falls back on
        // the standard folder.
        LocalAlterado = false;
    }
    AtualizaPesquisa();
}

// Searches again only when the folder was changed and differs from the last one searched: after
// "/a/b", typing "/a/b/" starts nothing. If the user declines the standard folder, a named folder
// that does not exist is still searched and gives an empty list.
void TFoAssistTransmissao::AtualizaPesquisa()
{
    TFrPesquisaDeclaracoes *pesquisa = FrPesquisaDeclaracoes();
    if (!QFileInfo(ui->EdArquivo->text().trimmed()).isDir() &&
        TFormMessageZorv::MostraMensagem(
            QStringLiteral("Local inválido ou não informado. Procurar no local padrão do sistema?"),
            QStringLiteral("Procurar Declaração"), 0x20 | 4) == 6) {
        ui->EdArquivo->setText(PastaPadrao());
        LocalAlterado = true;
    }
    if (LocalAlterado && ComBarra(pesquisa->Pasta) != ComBarra(ui->EdArquivo->text())) {
        pesquisa->Pasta = ui->EdArquivo->text().trimmed();
        pesquisa->Pesquisar(&selecionados_);
        LocalAlterado = false;
        // Called by hand because a search that finds nothing chooses no row, and Avançar must
        // still follow the count, then 0.
        FrPesquisaDeclaracoesChangeSelection();
    }
}

void TFoAssistTransmissao::FrPesquisaDeclaracoesChangeSelection()
{
    // The selection can also change while another page is shown, where Avançar follows that page's
    // own rule.
    if (PaginaMostrada() == 2)
        HabilitaAvancar(FrPesquisaDeclaracoes()->QtdSelecionadas > 0);
}

void ExecutaAssistTransmissao(QWidget *principal, const std::function<void(const QStringList &arquivos)> &imprimeRecibos)
{
    if (Aberto())
        return;
    auto assistente = std::make_unique<TFoAssistTransmissao>(principal);
    Aberto() = assistente.get();
    assistente->exec();
    // Cleared before the receipt question. The wizard object lives to the end of the function,
    // since its frames still hold the results and the selection.
    Aberto() = nullptr;
    TFrResultTrans *resultado = assistente->FrResultTrans();
    const QStringList recebidos = resultado->ArquivosComRecibo();
    // The question is asked only when there are receipts, and a missing callback is accepted. The
    // list was copied above, before Limpa.
    if (resultado->HaRecibos() &&
        CaixaMensagem(QStringLiteral("Deseja imprimir o(s) recibo(s) de entrega?"), TErro::Confirmacao) == 6 &&
        imprimeRecibos)
        imprimeRecibos(recebidos);
    assistente->FrPesquisaDeclaracoes()->LimpaSelecao();
    resultado->Limpa();
    // A current folder changed while the wizard ran does not outlast it.
    QDir::setCurrent(AppPaths::programDir());
}
