/*
 * Sends a list of delivery files one after another and keeps, for each, a status, a message and
 * possibly a receipt. The list widget is the store: each item holds its raw string under Bruto,
 * while its text and icon are derived from that by MostraItem. Transmite prepares the run and
 * turns an exception into per-file messages, and EnviaDeclaracoes does the sending. Messages are
 * appended in list order, so a message's index is its row, which both the memo and the error
 * handling rely on.
 */
#include "delivery/gui/FResultTrans.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "delivery/RelatoRecibo.h"
#include "delivery/Transmissao.h"
#include "delivery/ZorvGravacao.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/os/WaitCursor.h"
#include "platform/ui/TrabalhoProprio.h"
#include "ui_FResultTrans.h"
#include "platform/os/ErroSistema.h"

namespace {

constexpr int Bruto = Qt::UserRole; // the item as the list keeps it: status and path

// An unknown code gives a null icon, which MostraItem takes as the sign that the string has no
// status in front.
QIcon IconeStatus(const QString &status)
{
    if (status == QLatin1String(TBibliotecaTransmissao::Recusada))
        return QIcon(QStringLiteral(":/icones/cancelar.png"));
    if (status == QLatin1String(TBibliotecaTransmissao::Aceita))
        return QIcon(QStringLiteral(":/icones/ok.png"));
    if (status == QLatin1String(TBibliotecaTransmissao::AceitaComAviso))
        return QIcon(QStringLiteral(":/icones/pendencias.png"));
    if (status == QLatin1String(TBibliotecaTransmissao::Enviando))
        return QIcon(QStringLiteral(":/icones/transmitir.png"));
    return {};
}

// Puts the current folder back when the sending ends, whichever way.
class PastaAtual {
public:
    PastaAtual() : pasta_(QDir::currentPath()) {}
    ~PastaAtual() { QDir::setCurrent(pasta_); }
    PastaAtual(const PastaAtual &) = delete;
    PastaAtual &operator=(const PastaAtual &) = delete;

private:
    QString pasta_;
};

} // namespace

TFrResultTrans::TFrResultTrans(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TFrResultTrans>())
{
    ui->setupUi(this);
    ui->LbTitulo->setStyleSheet(QStringLiteral("color: #57879F; font-weight: bold;"));
    ui->LbxResultado->setStyleSheet(QStringLiteral("QListWidget { background: #DFE8ED; }"));
    ui->MeErro->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #E1E1E1; color: #525252; }"));
    // The href "site" is not an address: the handler ignores it and calls AbrePaginaInternet. The
    // visible address is escaped because the label reads it as HTML.
    ui->LbSite->setText(QStringLiteral("<a href=\"site\">%1</a>").arg(EnderecoPaginaInternet().toHtmlEscaped()));
    connect(ui->LbSite, &QLabel::linkActivated, this, [] { AbrePaginaInternet(true); });
    connect(ui->LbxResultado, &QListWidget::currentRowChanged, this, [this] { LbxResultadoClick(); });
    connect(ui->BtParar, &QPushButton::clicked, this, [this] { Parar(); });
    ui->PbTransmissao->hide();
    ui->BtParar->hide();
    ui->PnDownLoad->hide();
}

TFrResultTrans::~TFrResultTrans() = default;

QStringList TFrResultTrans::Arquivos() const
{
    QStringList r;
    for (int i = 0; i < ui->LbxResultado->count(); ++i)
        r << ui->LbxResultado->item(i)->data(Bruto).toString();
    return r;
}

void TFrResultTrans::SetArquivos(const QStringList &arquivos)
{
    ui->LbxResultado->clear();
    for (const QString &a : arquivos) {
        auto *item = new QListWidgetItem(a, ui->LbxResultado);
        item->setData(Bruto, a);
    }
}

// The row must exist, as the item is used unchecked. With "20/x/a.dec" the accepted icon appears
// beside "/x/a.dec"; a bare "/x/a.dec" matches no status and is shown whole, without an icon.
void TFrResultTrans::MostraItem(int linha)
{
    QListWidgetItem *item = ui->LbxResultado->item(linha);
    const QString bruto = item->data(Bruto).toString();
    const QString status = bruto.left(2);
    const QIcon icone = IconeStatus(status);
    item->setIcon(icone);
    item->setText(icone.isNull() ? bruto : bruto.mid(2));
    item->setToolTip(item->text());
}

// isHidden tells the panel's own state, so the answer holds even while the window around it is not
// shown.
bool TFrResultTrans::ResultadoVisivel() const
{
    return !ui->PnTrans->isHidden();
}

QString TFrResultTrans::TextoDownLoad() const
{
    return ui->LbMensagem->text();
}

void TFrResultTrans::Limpa()
{
    ui->MeErro->clear();
    mensagens_.clear();
}

void TFrResultTrans::LbxResultadoClick()
{
    const int linha = ui->LbxResultado->currentRow();
    // A row with no message yet, as during the sending, gives an empty text through value() rather
    // than an index error.
    ui->MeErro->setPlainText(linha >= 0 ? mensagens_.value(linha) : QString());
}

void TFrResultTrans::Falha(const QString &texto)
{
    ui->LbMensagem->setText(texto);
    ui->PnTrans->hide();
    ui->PnDownLoad->show();
}

void TFrResultTrans::Transmite()
{
    const WaitCursor espera;
    ui->MeErro->clear();
    mensagens_.clear();
    comRecibo_.clear();
    haRecibos_ = false;
    if (ui->LbxResultado->count() == 0) {
        ui->LbMensagem->setText(QStringLiteral("Nenhuma declaração foi selecionada."));
        ui->LbSite->hide();
        ui->LbSite->setEnabled(false);
        ui->PnTrans->hide();
        ui->PnDownLoad->show();
        return;
    }
    ui->LbSite->show();
    ui->LbSite->setEnabled(true);
    // The file just written, found whatever the case of its extension.
    QString ultimo = NomeArquivoDeclaracao;
    // The last four characters are swapped for ".DEC" whatever they were, so "a.dec" is looked up
    // as "a.DEC". A shorter name goes on unchanged.
    if (ultimo.size() >= 4) {
        ultimo = ultimo.left(ultimo.size() - 4) + QStringLiteral(".DEC");
        const QFileInfo fi(ultimo);
        ultimo = AppPaths::findNoCase(fi.absolutePath(), fi.fileName());
    }
    // A single item with an empty path stands for the file just written, and gets its path here.
    if (ui->LbxResultado->count() == 1 && ui->LbxResultado->item(0)->data(Bruto).toString().isEmpty()) {
        ui->LbxResultado->item(0)->setData(Bruto, ultimo);
        MostraItem(0);
    }
    // The list waits while the files go; whatever happens it is given back.
    ui->LbxResultado->setEnabled(false);
    enviando_ = true;
    try {
        EnviaDeclaracoes();
    } catch (const std::exception &e) {
        // The file being sent, if any, failed; every file not answered keeps
        // the failure's text, and the first of them is shown.
        const QString texto = errosistema::TextoExcecao(e);
        // One message exists per file dealt with, so their number is the row of the first one
        // without an answer. If the third of five files throws, two messages exist and rows 2, 3
        // and 4 receive the text; only row 2 carries the sending status and becomes refused.
        const int primeiro = int(mensagens_.size());
        for (int i = primeiro; i < ui->LbxResultado->count(); ++i) {
            QListWidgetItem *item = ui->LbxResultado->item(i);
            const QString bruto = item->data(Bruto).toString();
            if (bruto.startsWith(QLatin1String(TBibliotecaTransmissao::Enviando))) {
                item->setData(Bruto, QLatin1String(TBibliotecaTransmissao::Recusada) + bruto.mid(2));
                MostraItem(i);
            }
            mensagens_ << texto;
        }
        if (primeiro < ui->LbxResultado->count())
            ui->LbxResultado->setCurrentRow(primeiro);
        // Set directly, because selecting a row that is already current emits no signal to refresh
        // the memo.
        ui->MeErro->setPlainText(texto);
    }
    enviando_ = false;
    ui->PbTransmissao->hide();
    ui->BtParar->hide();
    ui->LbxResultado->setEnabled(true);
}

void TFrResultTrans::EnviaDeclaracoes()
{
    // Declared before biblioteca and so destroyed after it: the folder is put back once the
    // library object is gone, also when an exception leaves the function.
    const PastaAtual pasta;
    TBibliotecaTransmissao biblioteca;
    const QString falha = biblioteca.Carrega();
    // Leaving here adds no messages and keeps the items as they were; only the download panel
    // tells the reason.
    if (!falha.isEmpty()) {
        Falha(falha);
        return;
    }
    ui->PnTrans->show();
    ui->PnDownLoad->hide();
    const int total = ui->LbxResultado->count();
    ui->PbTransmissao->setRange(0, total);
    ui->PbTransmissao->setValue(0);
    ui->PbTransmissao->show();
    ui->BtParar->show();
    ui->BtParar->setEnabled(true);
    parar_ = false;
    // "Parar" stops the sending between two files (and before the first,
    // once the window is painted). A key typed before the sending began is
    // not Parar's: it waits for the window after the sending.
    for (int i = 0; i < total; ++i) {
        // Pending events run here, so a click on "Parar" sets parar_ before it is tested below.
        TrabalhoProprio::Processa(window());
        QListWidgetItem *item = ui->LbxResultado->item(i);
        const QString caminho = item->data(Bruto).toString();
        if (parar_) {
            mensagens_ << QStringLiteral("Transmissão interrompida: o arquivo não foi enviado.");
            // The loop goes on instead of ending, so that each remaining file gets its message and
            // the indexes still match the rows.
            continue;
        }
        // The status is stored before the call so that, if Envia throws, Transmite can tell which
        // item was being sent.
        item->setData(Bruto, QLatin1String(TBibliotecaTransmissao::Enviando) + caminho);
        MostraItem(i);
        ui->LbxResultado->repaint();
        QString mensagem;
        const std::int32_t resultado = biblioteca.Envia(caminho, UsaCertificadoDigital, mensagem);
        // Built from caminho, not from the item's data, so the new status replaces the sending one
        // instead of piling up before it.
        item->setData(Bruto, TBibliotecaTransmissao::Status(resultado) + caminho);
        MostraItem(i);
        if (TBibliotecaTransmissao::GeraRecibo(resultado)) {
            // An empty or cut receipt is no receipt: the clerk is told which
            // file it is and to transmit again.
            const QString recibo = TFoRelatoRecibo::CaminhoRecibo(caminho);
            const TFoRelatoRecibo::TArquivoRecibo estado = TFoRelatoRecibo::EstadoArquivo(recibo);
            if (estado == TFoRelatoRecibo::TArquivoRecibo::Vazio || estado == TFoRelatoRecibo::TArquivoRecibo::Incompleto)
                mensagem += (mensagem.isEmpty() ? QString() : QStringLiteral("  ")) +
                            TFoRelatoRecibo::MensagemArquivo(estado, recibo);
            else
                comRecibo_ << caminho;
        }
        mensagens_ << mensagem;
        ui->MeErro->setPlainText(mensagem);
        ui->PbTransmissao->setValue(i + 1);
        ui->LbxResultado->repaint();
        // Runs once the file's status and message are stored; a Parar called from it takes effect
        // at the next file.
        if (AoEnviarArquivo)
            AoEnviarArquivo(i);
    }
    haRecibos_ = !comRecibo_.isEmpty();
    ui->LbxResultado->setCurrentRow(0);
    // Needed when row 0 was already current: no signal comes then, and the memo would keep the
    // last file's message.
    LbxResultadoClick();
}
