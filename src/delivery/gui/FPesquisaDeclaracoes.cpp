/*
 * Finds delivery files in a folder and lets the user choose among them. Pesquisar drops the old
 * selection, rebuilds the in-memory table and walks the folder, adding a row for each file that
 * passes the checks; the grid shows that table through a data source. The grid's callbacks keep
 * QtdSelecionadas up to date and tell the owner through OnChangeSelection. The owner sets Pasta,
 * the mode and Transmitidas before the search, and afterwards takes the full paths from
 * ArquivosSelecionados. The selection is a list of bookmarks into the table, so it is cleared
 * before the table is rebuilt.
 */
#include "delivery/gui/FPesquisaDeclaracoes.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>

#include "controlsuite/Uxdbgrid.h"
#include "delivery/ArquivoZorv.h"
#include "delivery/RelatoRecibo.h"
#include "model/Contribuinte.h"
#include "model/Util.h"
#include "platform/dataset/DataSource.h"
#include "platform/os/AppPaths.h"
#include "platform/os/WaitCursor.h"
#include "ui/Excecoes.h"
#include "ui/TeclasDaLista.h"
#include "ui_FPesquisaDeclaracoes.h"

namespace {

// At least eleven characters of NI, the product word and exercise, four of
// year, then kind and situation.
const QRegularExpression &Padrao()
{
    // "00000000000-ZORV-2014-2013-A-B.DEC" matches; with only nine characters before "-ZORV" it
    // would not. The four characters of the year need not be digits, and the extension is left
    // open here: ProcuraArquivos tests it.
    static const QRegularExpression r(QStringLiteral("^.{11,}-ZORV-2014-.{4}-.*-.*\\..*$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return r;
}

// Type 2 is formatted as a CNPJ, any other type as a CPF. A number that comes without its check
// digits, 12 or 9 characters long, gets them calculated first; another length goes to the
// formatting as it is.
QString NiFormatado(const QString &ni, int tipo)
{
    QString texto = ni;
    if (tipo == 2) {
        if (texto.size() == 12)
            texto += TCnpj::CalculaDV(texto);
        TCnpj::FormataCnpj(texto);
    } else {
        if (texto.size() == 9)
            texto += TCpf::CalculaDV(texto);
        TCpf::FormataCpf(texto);
    }
    return texto;
}

} // namespace

TFrPesquisaDeclaracoes::TFrPesquisaDeclaracoes(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrPesquisaDeclaracoes>())
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("QLabel { color: #525252; font-family: Arial; }"
                                 "#ShpGeradas { border: 1px solid #B9D0DE; background: #DFE8ED; }"));
    struct Campo {
        const char *nome;
        TFieldType tipo;
        int tamanho;
    };
    // The 18 characters of CPF_CNPJ fit a formatted CNPJ, 14 digits and 4 separators. IN_PF_PJ and
    // NR_PF_PJ are filled for each file but are not among the grid's columns.
    for (const Campo &c : {Campo{"CPF_CNPJ", ftString, 18}, Campo{"ANO", ftString, 4}, Campo{"DATA_GERA", ftDateTime, 0},
                           Campo{"HASH", ftString, 12}, Campo{"TIPO", ftString, 12}, Campo{"NOME_ARQUIVO", ftString, 255},
                           Campo{"CAMINHO", ftString, 150}, Campo{"NOME", ftString, 60}, Campo{"IN_PF_PJ", ftString, 1},
                           Campo{"NR_PF_PJ", ftString, 14}})
        cdsGeradas_.AddFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    fonte_ = std::make_unique<TDataSource>(&cdsGeradas_);

    TuxDBGrid *grade = ui->DbgGeradas;
    grade->SetUseTFields(false);
    grade->SetOptions(dgBit(dgTitles) | dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgRowSelect) |
                      dgBit(dgAlwaysShowSelection) | dgBit(dgColumnResize) | dgBit(dgMultiSelect));
    grade->SetMultiSelectOptions(msoBit(msoAutoUnselect) | msoBit(msoShiftSelect));
    grade->SetReadOnly(true);
    grade->setStyleSheet(QStringLiteral("background: #DFE8ED; color: #525252; font-family: Arial;"));
    // The grid's count is taken as the one before the change, so the row in question is added or
    // removed here: with 2 chosen, ticking one more gives 3 and unticking one gives 1. The count
    // does not go below zero, and an empty table gives 0.
    grade->OnMultiSelectRecord = [this](TuxDBGrid &g, bool selecionando, bool &) {
        if (!cdsGeradas_.Active() || cdsGeradas_.RecordCount() == 0)
            QtdSelecionadas = 0;
        else
            QtdSelecionadas = qMax(0, g.SelectedCount() + (selecionando ? 1 : -1));
        if (OnChangeSelection)
            OnChangeSelection(this->parent());
    };
    // Choosing all takes the number of records instead of the grid's count; dropping all gives 0.
    grade->OnMultiSelectAllRecords = [this](TuxDBGrid &, bool selecionando, bool &) {
        QtdSelecionadas = selecionando && cdsGeradas_.Active() ? cdsGeradas_.RecordCount() : 0;
        if (OnChangeSelection)
            OnChangeSelection(this->parent());
    };
    AjustaColunas();
    grade->SetDataSource(fonte_.get());
    // The filter gets the grid's keys before the grid handles them, which lets it replace the
    // plain move.
    grade->installEventFilter(this);
    // The list edits nothing: Enter on it is the window's, which goes on to
    // the next page as its Avançar does, and so is Esc.
    teclasdalista::Liga(grade);
}

bool TFrPesquisaDeclaracoes::eventFilter(QObject *objeto, QEvent *evento)
{
    // While movendo_ is set, the copy sent below passes through to the grid; without it the filter
    // would catch its own key again and again.
    if (objeto == ui->DbgGeradas && evento->type() == QEvent::KeyPress && !movendo_) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Arrows on the numeric keypad carry a modifier of their own, which is removed so that
        // they count as plain moves.
        const Qt::KeyboardModifiers mods = static_cast<QKeyEvent *>(evento)->modifiers() & ~Qt::KeypadModifier;
        // A plain move with the keys chooses the row it lands on, as a plain
        // click does; with Shift the row is added to those chosen, with Ctrl
        // the move chooses nothing; Space ticks or unticks the current row.
        const bool movimento = tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_PageUp ||
                               tecla == Qt::Key_PageDown || tecla == Qt::Key_Home || tecla == Qt::Key_End;
        if (movimento && (mods == Qt::NoModifier || mods == Qt::ShiftModifier || mods == Qt::ControlModifier) &&
            cdsGeradas_.Active() && cdsGeradas_.RecordCount() > 0) {
            // The copy has no modifiers, so the grid sees a simple move; what Shift or Ctrl means
            // is applied afterwards, on the row reached.
            QKeyEvent copia(QEvent::KeyPress, tecla, Qt::NoModifier);
            movendo_ = true;
            QCoreApplication::sendEvent(ui->DbgGeradas, &copia);
            movendo_ = false;
            if (mods == Qt::NoModifier)
                EscolheAtual();
            else if (mods == Qt::ShiftModifier)
                ui->DbgGeradas->SelectRecord();
            // The original key stops here, otherwise the grid would move a second time.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

TFrPesquisaDeclaracoes::~TFrPesquisaDeclaracoes()
{
    // The members, table and data source among them, are destroyed before the child widgets, so
    // the grid must let go of the source first.
    ui->DbgGeradas->SetDataSource(nullptr);
}

TuxDBGrid *TFrPesquisaDeclaracoes::DbgGeradas() const
{
    return ui->DbgGeradas;
}

QString TFrPesquisaDeclaracoes::TextoResultado() const
{
    return ui->LbResultado->text();
}

QStringList TFrPesquisaDeclaracoes::RecibosIncompletos() const
{
    return recibosIncompletos_;
}

QString TFrPesquisaDeclaracoes::PastaPadrao()
{
    return AppPaths::join(AppPaths::join(TArquivoZorv::DrivePadrao(), QStringLiteral("Declaracoes Gravadas VRQ")),
                          QStringLiteral("Zorv2014"));
}

// Each entry is field, width and title, separated by tabs. The width is only that of the display:
// NOME_ARQUIVO holds 255 characters and shows 52. HASH is stored in the table even when its column
// is left out.
void TFrPesquisaDeclaracoes::AjustaColunas()
{
    QStringList colunas{QStringLiteral("CPF_CNPJ\t18\tCPF/CNPJ"), QStringLiteral("ANO\t4\tAno"),
                        QStringLiteral("DATA_GERA\t18\tData de Gravação")};
    if (mostraRecibo_)
        colunas << QStringLiteral("HASH\t14\tNúmero do Recibo");
    colunas << QStringLiteral("TIPO\t12\tTipo") << QStringLiteral("NOME_ARQUIVO\t52\tNome do arquivo")
            << QStringLiteral("CAMINHO\t50\tCaminho Completo") << QStringLiteral("NOME\t45\tNome/Nome Empresarial");
    ui->DbgGeradas->SetSelected(colunas);
}

void TFrPesquisaDeclaracoes::MostraNumeroRecibo(bool mostra)
{
    mostraRecibo_ = mostra;
    AjustaColunas();
}

void TFrPesquisaDeclaracoes::Pesquisar(QStringList *resultado)
{
    WaitCursor ampulheta;
    QtdSelecionadas = 0;
    ui->LbResultado->setText(QStringLiteral("Procurando declarações..."));
    // The caller's list is kept by address for later calls of ArquivosSelecionados, so it must
    // outlive them; null means that no list is wanted.
    listaResultado_ = resultado;
    if (listaResultado_)
        listaResultado_->clear();
    TrabalhoProprio::Processa();
    // The old selection goes while the records it points to still exist.
    if (cdsGeradas_.Active())
        LimpaSelecao();
    // A list that cannot be kept in the data folder still serves the search.
    try {
        if (cdsGeradas_.Active())
            cdsGeradas_.Close();
        // Created before it is saved, so a failed save leaves an open, empty table for the search.
        // If the creation itself fails, ProcuraArquivos tries again.
        cdsGeradas_.CreateDataSet();
        const QString arquivo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("Geradas.xml"));
        cdsGeradas_.SaveToFile(arquivo);
        cdsGeradas_.SetFileName(arquivo);
    } catch (...) {
    }
    // The standard folder is written back to Pasta, so the owner can read which folder was
    // searched.
    if (Pasta.trimmed().isEmpty())
        Pasta = PastaPadrao();
    MostraResultado();
}

void TFrPesquisaDeclaracoes::MostraResultado()
{
    const QString pasta = AppPaths::withoutTrailingSeparators(QDir::cleanPath(Pasta));
    // Only the standard folder is searched with its subfolders; another is read alone. Both paths
    // are cleaned first, so a final slash makes no difference.
    const bool padrao = pasta == AppPaths::withoutTrailingSeparators(QDir::cleanPath(PastaPadrao()));
    recibosIncompletos_.clear();
    ProcuraArquivos(pasta, padrao);
    ui->LbRecibos->setText(recibosIncompletos_.join(u'\n'));
    ui->LbRecibos->setVisible(!recibosIncompletos_.isEmpty());
    const bool achou = cdsGeradas_.Active() && cdsGeradas_.RecordCount() > 0;
    QString texto;
    if (Modo == 1)
        texto = achou ? QStringLiteral("O sistema encontrou no local informado as seguintes declarações já transmitidas. "
                                       "Selecione as declarações para as quais deseja imprimir o recibo.")
                      : QStringLiteral("O sistema não encontrou no local informado nenhuma declaração transmitida.");
    else if (Modo == 0)
        texto = achou ? QStringLiteral("O sistema encontrou no local informado as seguintes declarações já gravadas para "
                                       "entrega à VRQ e ainda não transmitidas. Selecione as declarações que deseja "
                                       "transmitir.")
                      : QStringLiteral("O sistema não encontrou no local informado declaração gravada para entrega à VRQ "
                                       "e ainda não transmitida.");
    else
        texto = achou ? QStringLiteral("O sistema encontrou as seguintes declarações gravadas para entrega à VRQ.")
                      : QStringLiteral("O sistema não encontrou nenhuma declaração gravada para entrega à VRQ.");
    ui->LbResultado->setText(texto);
    // In modes 0 and 1 the panel is hidden when nothing was found; in higher modes it stays, even
    // empty.
    ui->ShpGeradas->setVisible(achou || Modo > 1);
    if (achou) {
        // The first file is the current and chosen one: Avançar goes on
        // with it unless the clerk picks others.
        cdsGeradas_.First();
        EscolheAtual();
    }
}

// Makes the current row the only chosen one, dropping earlier choices first. Both the search and a
// plain key move end here.
void TFrPesquisaDeclaracoes::EscolheAtual()
{
    TuxDBGrid *grade = ui->DbgGeradas;
    if (!cdsGeradas_.Active() || cdsGeradas_.RecordCount() == 0)
        return;
    if (grade->SelectedCount() > 0)
        grade->UnselectAll();
    grade->SelectRecord();
}

// A file gets a row only if its name fits, its receipt is of the kind asked for and its header
// reads well. A file that fails is passed over and the search goes on. A folder that does not
// exist adds nothing.
void TFrPesquisaDeclaracoes::ProcuraArquivos(const QString &pasta, bool recursivo)
{
    const QDir dir(pasta);
    if (!dir.exists())
        return;
    if (!cdsGeradas_.Active())
        cdsGeradas_.CreateDataSet();
    const QFileInfoList arquivos = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : arquivos) {
        const QString nome = info.fileName();
        // The extension is compared in capitals, so ".dec" passes too.
        if (!Padrao().match(nome).hasMatch() || info.suffix().toUpper() != QLatin1String("DEC"))
            continue;
        // The receipt is looked for first: files of the other kind are never
        // opened. Only a whole receipt makes the file a transmitted one; an
        // empty or cut receipt (a transmission that did not end) is named
        // under the list.
        const QString recibo = AppPaths::join(pasta, info.completeBaseName() + QStringLiteral(".REC"));
        const TFoRelatoRecibo::TArquivoRecibo estado = TFoRelatoRecibo::EstadoArquivo(recibo);
        // Noted before the test of the kind, so a damaged receipt is named in a search for
        // transmitted files as well.
        if (estado == TFoRelatoRecibo::TArquivoRecibo::Vazio || estado == TFoRelatoRecibo::TArquivoRecibo::Incompleto)
            recibosIncompletos_ << TFoRelatoRecibo::MensagemArquivo(estado, TFoRelatoRecibo::CaminhoRecibo(recibo));
        // With Transmitidas false, a file whose receipt is cut gives false on both sides and stays
        // in the list, to be sent again; one with a whole receipt is left out.
        if ((estado == TFoRelatoRecibo::TArquivoRecibo::Inteiro) != Transmitidas)
            continue;
        TCabecalhoDeclaracao cabecalho;
        QString resultado;
        // A bad file shows itself in two ways, by an exception or by a result other than "OK".
        // Both are dealt with before Append, so no half-filled record is left behind.
        try {
            LeDadosRecibo(cabecalho, info.absoluteFilePath(), resultado);
        } catch (...) {
            continue;
        }
        if (resultado != QLatin1String("OK"))
            continue;
        cdsGeradas_.Append();
        const QString tipo = QString::number(cabecalho.TipoDeclarante);
        // Folder and name are stored apart; ArquivosSelecionados joins them again, so both fields
        // must stay as they are on disk.
        cdsGeradas_.FieldByName(QStringLiteral("CAMINHO"))->SetAsString(AppPaths::withoutTrailingSeparators(pasta));
        cdsGeradas_.FieldByName(QStringLiteral("NOME_ARQUIVO"))->SetAsString(nome);
        cdsGeradas_.FieldByName(QStringLiteral("DATA_GERA"))->SetValue(info.lastModified());
        cdsGeradas_.FieldByName(QStringLiteral("IN_PF_PJ"))->SetAsString(tipo);
        cdsGeradas_.FieldByName(QStringLiteral("NR_PF_PJ"))->SetAsString(cabecalho.Ni);
        cdsGeradas_.FieldByName(QStringLiteral("CPF_CNPJ"))->SetAsString(NiFormatado(cabecalho.Ni, cabecalho.TipoDeclarante));
        cdsGeradas_.FieldByName(QStringLiteral("ANO"))->SetAsString(QString::number(cabecalho.Ano));
        // Cut to the 60 characters of the field.
        cdsGeradas_.FieldByName(QStringLiteral("NOME"))->SetAsString(cabecalho.Nome.left(60));
        cdsGeradas_.FieldByName(QStringLiteral("HASH"))->SetAsString(cabecalho.NumeroControle);
        // "O" is shown as Original; whatever else the header holds counts as Retificadora.
        cdsGeradas_.FieldByName(QStringLiteral("TIPO"))
            ->SetAsString(cabecalho.Tipo == QLatin1String("O") ? QStringLiteral("Original") : QStringLiteral("Retificadora"));
        cdsGeradas_.Post();
    }
    // The subfolders come after the folder's own files, so the first row, the one chosen at the
    // end, comes from the top folder if it has a suitable file.
    if (recursivo)
        for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            ProcuraArquivos(sub.absoluteFilePath(), true);
}

// Reads the chosen rows by moving the table's cursor to each bookmark, then puts it back where it
// was, so the current row is the same afterwards. Bookmarks no longer valid are skipped, and a
// closed table gives an empty list.
QStringList TFrPesquisaDeclaracoes::ArquivosSelecionados()
{
    QStringList lista;
    if (cdsGeradas_.Active()) {
        const TBookmark atual = cdsGeradas_.GetBookmark();
        for (TBookmark b : ui->DbgGeradas->SelectedList()) {
            if (!cdsGeradas_.BookmarkValid(b))
                continue;
            cdsGeradas_.GotoBookmark(b);
            lista << AppPaths::join(cdsGeradas_.FieldByName(QStringLiteral("CAMINHO"))->AsString(),
                                    cdsGeradas_.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString());
        }
        if (atual != NullBookmark && cdsGeradas_.BookmarkValid(atual))
            cdsGeradas_.GotoBookmark(atual);
    }
    // The list given to Pesquisar gets the same content, replacing what it held.
    if (listaResultado_)
        *listaResultado_ = lista;
    return lista;
}

void TFrPesquisaDeclaracoes::LimpaSelecao()
{
    try {
        ui->DbgGeradas->UnselectAll();
    } catch (...) {
    }
    // Set by hand, so the count is 0 even when the grid threw above.
    QtdSelecionadas = 0;
}
