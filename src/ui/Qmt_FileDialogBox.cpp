/*
 * Asks the user for a file name to save or open, with a folder tree that drives a file list, a
 * name field and a type combo. The base class builds the window and keeps tree, list and type
 * filter in step; the save and open dialogs differ in how they prepare themselves when shown and
 * how they turn the name field into a path. Callers set DiretorioInicial, NomeArquivo, Filtro and
 * IndiceFiltro before Executar, because showEvent reads them, and take the answer from NomeArquivo
 * after it returns true.
 */
#include "ui/Qmt_FileDialogBox.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTreeView>

#include "platform/os/AppPaths.h"
#include "ui/Aparencia.h"
#include "ui/FormMessageZorv.h"
#include "ui_Qmt_FileDialogBox.h"

#include "platform/text/FormatSettings.h"

namespace {

// This item must stay at index 0 of the combo: the filter code takes index 0 or below to mean that
// no extension applies.
const QString kTodos = QStringLiteral("Todos os arquivos (*.*)");

// The house colours of both file dialogs: text #525252, frames #B9D0DE,
// the framed areas #DFE8ED, panels, tree and list #F2F2F2.
const char *kFolha =
    "QFrame#Shape1, QFrame#Shape2 { background: #DFE8ED; border: 1px solid #B9D0DE; }"
    "QFrame#Shape3, QFrame#Shape4 { border: 1px solid #B9D0DE; }"
    "QFrame#Shape5 { background: #B9D0DE; border: none; max-height: 1px; }"
    "QFrame#Panel1, QFrame#Panel3 { background: #F2F2F2; }"
    "QTreeView { background: #F2F2F2; color: #525252; border: none; }"
    "QFrame#Shape3 QLineEdit, QFrame#Shape4 QComboBox { border: none; }";

// The list's column titles, sizes, kinds and dates in the program's language
// and regional formats, whatever the system locale is.
class TModeloLista : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        static const char *titulos[] = {"Nome", "Tamanho", "Tipo", "Data de modificação"};
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 4)
            return QString::fromUtf8(titulos[secao]);
        return QFileSystemModel::headerData(secao, orientacao, papel);
    }
    // Replaces only the display text of columns 1 to 3. The name column and the other roles, such
    // as icons, still come from the base model.
    QVariant data(const QModelIndex &indice, int papel) const override
    {
        if (papel != Qt::DisplayRole || !indice.isValid() || indice.column() < 1 || indice.column() > 3)
            return QFileSystemModel::data(indice, papel);
        const QFileInfo info = fileInfo(indice);
        switch (indice.column()) {
        case 1:
            return info.isDir() ? QString() : TamanhoTexto(info.size());
        // A folder shows no size and reads "Pasta de arquivos"; a file "nota.txt" reads "Arquivo
        // TXT", and one without a suffix plain "Arquivo".
        case 2:
            return info.isDir() ? QStringLiteral("Pasta de arquivos")
                   : info.suffix().isEmpty() ? QStringLiteral("Arquivo")
                                             : QStringLiteral("Arquivo ") + info.suffix().toUpper();
        default:
            return DataHoraTexto(lastModified(indice));
        }
    }

    // Date and time in the program's short formats ("13/12/2026 14:05").
    static QString DataHoraTexto(const QDateTime &quando)
    {
        if (!quando.isValid())
            return QString();
        const FormatSettings &f = FormatSettings::global();
        const auto doisDigitos = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
        // Lower case lets "MM" and "mm" in the format match alike. Each mark is replaced by
        // digits, so a later replacement cannot hit text already filled in, and the separator goes
        // last. "dd/mm/yyyy" becomes "dd/mm/2026", "13/mm/2026", then "13/12/2026".
        QString data = f.ShortDateFormat.toLower();
        data.replace(QStringLiteral("yyyy"), QString::number(quando.date().year()))
            .replace(QStringLiteral("dd"), doisDigitos(quando.date().day()))
            .replace(QStringLiteral("mm"), doisDigitos(quando.date().month()))
            .replace(u'/', f.DateSeparator);
        // In the time format the minutes are "nn", since "mm" stands for the month in the date
        // format.
        QString hora = f.ShortTimeFormat.toLower();
        hora.replace(QStringLiteral("hh"), doisDigitos(quando.time().hour()))
            .replace(QStringLiteral("nn"), doisDigitos(quando.time().minute()))
            .replace(u':', f.TimeSeparator);
        return data + u' ' + hora;
    }

    // Whole kilobytes, rounded up, with the program's thousands separator.
    static QString TamanhoTexto(qint64 bytes)
    {
        // Adding 1023 before the division rounds up: 0 bytes give 0, 1 byte gives 1, 1024 give 1
        // and 1025 give 2.
        const qint64 kb = (bytes + 1023) / 1024;
        QString numero = QString::number(kb);
        // Works from the right, so an insertion never shifts the positions still to come:
        // "1234567" gets a separator at 4, then at 1, giving "1.234.567" when the separator is a
        // dot. Numbers of up to three digits skip the loop.
        for (qsizetype i = numero.size() - 3; i > 0; i -= 3)
            numero.insert(i, FormatSettings::global().ThousandSeparator);
        return numero + QStringLiteral(" KB");
    }
};

} // namespace

// Builds the window shared by both dialogs; `salvar` changes only the captions and the built-in
// type list. What the clicks and the main button do is left to the derived dialogs, through the
// handlers connected here.
TQmtFileDialogBase::TQmtFileDialogBase(QWidget *dono, bool salvar)
    : QDialog(dono), ui(std::make_unique<Ui::TQmtFileDialogBox>())
{
    ui->setupUi(this);
    setWindowTitle(salvar ? QStringLiteral("Salvar arquivo") : QStringLiteral("Abrir arquivo"));
    ui->SpeedButton2->SetCaption(salvar ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
    // The house rules come after the general sheet, so they win where both style the same thing
    // with equal weight.
    setStyleSheet(aparencia::FolhaDialogo() + QString::fromLatin1(kFolha));
    // The combo is filled before its signal is connected further down. Connected earlier, the
    // first item would call ComboBox2Change while lista_ does not exist yet.
    ui->ComboBox2->addItem(kTodos);
    if (salvar) {
        ui->ComboBox2->addItem(QStringLiteral("Cópia de Segurança de Banco de Dados (*.cmp)"));
        ui->ComboBox2->addItem(QStringLiteral("Cópia de Segurança de Declaração (*dbk)"));
    } else {
        ui->ComboBox2->addItem(QStringLiteral("Texto (*.txt)"));
        ui->ComboBox2->addItem(QStringLiteral("Declaração (*.dec)"));
    }

    // Folders only in the tree; folders and files in the list, whose names
    // the type item filters (folders always pass, case ignored).
    arvore_ = new QFileSystemModel(this);
    arvore_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    arvore_->setRootPath(QString());
    ui->ShellTreeView1->setModel(arvore_);
    for (int c = 1; c < arvore_->columnCount(); ++c)
        ui->ShellTreeView1->hideColumn(c);

    lista_ = new TModeloLista(this);
    lista_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // Files that fail the type filter are hidden; with the model's default they would stay visible
    // but greyed.
    lista_->setNameFilterDisables(false);
    ui->ShellListView1->setModel(lista_);
    ui->ShellListView1->sortByColumn(0, Qt::AscendingOrder);
    ui->ShellListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->ShellListView1->header()->setStretchLastSection(false);

    // Must come after setModel, which gives the view a new selection model; a connection to an
    // earlier one would not report the folder changes.
    connect(ui->ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) { PastaMudou(atual); });
    connect(ui->ShellTreeView1, &QTreeView::clicked, this, [this] {
        seguirSelecao_ = false;
        ShellTreeView1Click();
    });
    // The tree reads folders as they are needed: the folder selected from a
    // path is brought into view once its parents are read, until the user
    // clicks in the tree.
    connect(arvore_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (seguirSelecao_)
            ui->ShellTreeView1->scrollTo(ui->ShellTreeView1->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connect(ui->ShellListView1, &QTreeView::clicked, this, [this] { ShellListView1Click(); });
    connect(ui->ShellListView1, &QTreeView::doubleClicked, this, [this] { ShellListView1DblClick(); });
    connect(ui->ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    connect(ui->SpeedButton2, &TZorvButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(ui->SpeedButton3, &TZorvButton::clicked, this, [this] { SpeedButton3Click(); });
    ui->ShellListView1->installEventFilter(this);
    ui->ShellTreeView1->installEventFilter(this);
    ui->Edit1->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and this is where the
// generated header is included.
TQmtFileDialogBase::~TQmtFileDialogBase() = default;

// Runs the dialog modally. IndiceFiltro goes in as the type to preselect and comes back as the
// type the user left selected, but only on acceptance; a cancelled dialog leaves it unchanged. The
// selection made here is repeated by showEvent once the caller's own types are in the combo.
bool TQmtFileDialogBase::Executar()
{
    SelecionaTipo(IndiceFiltro);
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        IndiceFiltro = ui->ComboBox2->currentIndex();
    return ok;
}

QString TQmtFileDialogBase::CaminhoArvore() const
{
    const QModelIndex atual = ui->ShellTreeView1->currentIndex();
    return atual.isValid() ? arvore_->filePath(atual) : QString();
}

// Moves tree and list to a folder. An empty path or one that is no folder is refused with a
// message and false, and the folder shown stays. False without a message means that the tree model
// has no index for the path.
bool TQmtFileDialogBase::SelecionaPasta(const QString &pasta)
{
    const QFileInfo info(pasta);
    if (pasta.isEmpty() || !info.isDir()) {
        TFormMessageZorv::MostraMensagem(QStringLiteral("O caminho selecionado não é válido."),
                                         QStringLiteral("Erro"), 16);
        return false;
    }
    const QModelIndex indice = arvore_->index(info.absoluteFilePath());
    if (!indice.isValid())
        return false;
    ui->ShellTreeView1->setCurrentIndex(indice);
    // From now on each directoryLoaded centres the tree on this folder again, because rows read
    // later push it out of view. A click in the tree ends this.
    seguirSelecao_ = true;
    ui->ShellTreeView1->scrollTo(indice, QAbstractItemView::PositionAtCenter);
    ui->ShellTreeView1->expand(indice);
    // setCurrentIndex reports nothing when the folder was already current, so the list is
    // refreshed explicitly. When the folder did change this is a repeat that ends in the same
    // state.
    PastaMudou(indice);
    return true;
}

// Shows the tree's folder in the list. An invalid index, as when the tree has no current item,
// leaves the list as it was.
void TQmtFileDialogBase::PastaMudou(const QModelIndex &atual)
{
    if (!atual.isValid())
        return;
    const QString pasta = arvore_->filePath(atual);
    // The list's model must be pointed at the folder first: setRootPath returns the index that the
    // view then takes as its root.
    ui->ShellListView1->setRootIndex(lista_->setRootPath(pasta));
    // Without this an item of the folder just left could still be what ItemSelecionado returns.
    ui->ShellListView1->clearSelection();
    ui->ShellListView1->setCurrentIndex(QModelIndex());
}

// Takes the extension from the last pair of parentheses of a type item, always with its dot:
// "Texto (*.txt)" gives ".txt" and "Cópia de Segurança de Declaração (*dbk)" gives ".dbk". An
// empty result means no filtering; it comes from an item without parentheses and from "(*.*)".
QString TQmtFileDialogBase::ExtensaoDoTipo(const QString &item)
{
    const int fecha = item.lastIndexOf(QLatin1Char(')'));
    const int abre = item.lastIndexOf(QLatin1Char('('), fecha);
    if (fecha < 0 || abre < 0)
        return {};
    const QString dentro = item.mid(abre + 1, fecha - abre - 1);
    const int estrela = dentro.indexOf(QLatin1Char('*'));
    QString extensao = estrela >= 0 ? dentro.mid(estrela + 1) : dentro;
    // Of several patterns only the first counts: "(*.a;*.b)" leaves ".a;*.b" after the first star,
    // and the cut at the semicolon leaves ".a".
    extensao = extensao.section(QLatin1Char(';'), 0, 0).trimmed();
    if (extensao == QLatin1String(".*") || extensao == QLatin1String("*"))
        return {};
    if (!extensao.isEmpty() && !extensao.startsWith(QLatin1Char('.')))
        extensao.prepend(QLatin1Char('.'));
    return extensao;
}

// Applies the rule of the list's filter to a single path: folders pass under any type, files by
// the end of their name with case ignored.
bool TQmtFileDialogBase::MostraItem(const QString &caminho) const
{
    const QString extensao = ui->ComboBox2->currentIndex() <= 0 ? QString() : ExtensaoDoTipo(ui->ComboBox2->currentText());
    const QFileInfo info(caminho);
    return extensao.isEmpty() || info.isDir() || caminho.endsWith(extensao, Qt::CaseInsensitive);
}

// An empty filter list makes the model show every file again; otherwise ".txt" becomes the pattern
// "*.txt".
void TQmtFileDialogBase::ComboBox2Change()
{
    const QString extensao = ui->ComboBox2->currentIndex() <= 0 ? QString() : ExtensaoDoTipo(ui->ComboBox2->currentText());
    lista_->setNameFilters(extensao.isEmpty() ? QStringList() : QStringList{QLatin1Char('*') + extensao});
}

void TQmtFileDialogBase::RefazTipos()
{
    if (Filtro.isEmpty())
        return;
    // Clearing and refilling would otherwise refilter the list at each change of index.
    // SelecionaTipo has to follow, to apply the final choice.
    const QSignalBlocker bloqueio(ui->ComboBox2);
    ui->ComboBox2->clear();
    ui->ComboBox2->addItem(kTodos);
    for (const QString &item : Filtro.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        ui->ComboBox2->addItem(item);
}

// An index outside the combo keeps the present item.
void TQmtFileDialogBase::SelecionaTipo(int indice)
{
    if (indice >= 0 && indice < ui->ComboBox2->count())
        ui->ComboBox2->setCurrentIndex(indice);
    // Called directly because setCurrentIndex sends no signal when the index stays the same, for
    // example after a refill under the signal blocker.
    ComboBox2Change();
}

QString TQmtFileDialogBase::ItemSelecionado() const
{
    const QModelIndexList linhas = ui->ShellListView1->selectionModel()->selectedRows();
    return linhas.isEmpty() ? QString() : lista_->filePath(linhas.first());
}

void TQmtFileDialogBase::MostraErroSemArquivo()
{
    ui->ShellListView1->setFocus();
    TFormMessageZorv::MostraMensagem(QStringLiteral("Selecione um arquivo."), QStringLiteral("Erro"), 16);
}

QString TQmtFileDialogBase::Junta(const QString &pasta, const QString &nome) const
{
    // A drive root already ends in a slash: "C:/" and "a.txt" give "C:/a.txt", while "C:/x" needs
    // one added.
    return pasta.endsWith(QLatin1Char('/')) ? pasta + nome : pasta + QLatin1Char('/') + nome;
}

QString TQmtFileDialogBase::PastaPadrao() const
{
    return AppPaths::join(AppPaths::programDir(), QStringLiteral("CopSeg"));
}

// Serves the double click and Enter in the list. A folder is entered through the tree, so both
// views move together; a file is handed to the main button's handler, which reads the name from
// Edit1.
void TQmtFileDialogBase::ShellListView1DblClick()
{
    const QString item = ItemSelecionado();
    if (item.isEmpty()) {
        TFormMessageZorv::MostraMensagem(QStringLiteral("Selecione um arquivo."), QStringLiteral("Erro"), 16);
        return;
    }
    if (QFileInfo(item).isDir())
        SelecionaPasta(item);
    else
        SpeedButton2Click();
}

// Returning true consumes the key, so neither the widget nor the dialog handles it a second time.
bool TQmtFileDialogBase::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Enter in the name does what the dialog's button does: the
        // button takes no focus, and the keyboard alone must end the dialog.
        if (objeto == ui->Edit1 && enter) {
            SpeedButton2Click();
            return true;
        }
        if (objeto == ui->ShellListView1 && enter) {
            ShellListView1DblClick();
            return true;
        }
        if (objeto == ui->ShellListView1 && tecla == Qt::Key_F5) {
            // The list is pointed at the tree's folder again, which also drops its selection.
            PastaMudou(ui->ShellTreeView1->currentIndex());
            return true;
        }
        if (objeto == ui->ShellTreeView1 && enter) {
            ui->ShellTreeView1->expand(ui->ShellTreeView1->currentIndex());
            return true;
        }
        if (objeto == ui->ShellTreeView1 && tecla == Qt::Key_F5) {
            // Asking for the folder's rows again re-reads it.
            const QString pasta = CaminhoArvore();
            arvore_->setRootPath(QString());
            SelecionaPasta(pasta);
            return true;
        }
    } else if (evento->type() == QEvent::FocusIn && objeto == ui->ShellListView1) {
        // Entering the list selects its first item when none is.
        const QModelIndex raiz = ui->ShellListView1->rootIndex();
        // The event is not consumed here, so the view still takes the focus normally. A folder
        // that is empty or whose rows are not read yet selects nothing.
        if (!ui->ShellListView1->selectionModel()->hasSelection() && lista_->rowCount(raiz) > 0)
            ui->ShellListView1->setCurrentIndex(ui->ShellListView1->model()->index(0, 0, raiz));
    }
    return QDialog::eventFilter(objeto, evento);
}

// --------------------------------------------------------------------------
// Save

TQmtSaveDialogBox::TQmtSaveDialogBox(QWidget *dono) : TQmtFileDialogBase(dono, true) {}

// Prepares the dialog in a fixed order: folder from DiretorioInicial, then folder and name from
// NomeArquivo, whose folder wins when both are set, and last the types. For "C:/x/a.cmp" without a
// Filtro it shows C:/x, puts "a.cmp" in the field and selects type 1.
void TQmtSaveDialogBox::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!DiretorioInicial.isEmpty()) {
        if (QFileInfo(DiretorioInicial).isDir())
            SelecionaPasta(DiretorioInicial);
        else if (QFileInfo(PastaPadrao()).isDir())
            SelecionaPasta(PastaPadrao());
    }
    int tipo = IndiceFiltro;
    if (!NomeArquivo.isEmpty()) {
        const QFileInfo info(NomeArquivo);
        // A bare name keeps the folder shown; a missing folder falls back to
        // the program's backup folder, with a word to the user.
        if (NomeArquivo.contains(QLatin1Char('/'))) {
            if (QFileInfo(info.path()).isDir()) {
                SelecionaPasta(info.path());
            } else {
                TFormMessageZorv::MostraMensagem(
                    QStringLiteral("Diretório não localizado, será selecionado o diretório padrão."),
                    QStringLiteral("Erro"), 16);
                // The backup folder may not exist yet, and SelecionaPasta refuses a folder that is
                // missing.
                QDir().mkpath(PastaPadrao());
                SelecionaPasta(PastaPadrao());
            }
        }
        ui->Edit1->setText(info.fileName());
        const QString sufixo = info.suffix().toUpper();
        // The values 1 and 2 are the positions of the built-in types added by the constructor, so
        // the suffix decides only when the caller gave no Filtro; with one, IndiceFiltro holds.
        if (Filtro.isEmpty() && sufixo == QLatin1String("CMP"))
            tipo = 1;
        else if (Filtro.isEmpty() && sufixo == QLatin1String("DBK"))
            tipo = 2;
    }
    // The refill has to precede the selection, because it clears the combo and would lose the
    // chosen type.
    RefazTipos();
    SelecionaTipo(tipo);
    ui->Edit1->setFocus();
}

// A read-only name field keeps its name whatever is clicked in the list.
void TQmtSaveDialogBox::ShellListView1Click()
{
    if (ui->Edit1->isReadOnly())
        return;
    const QString item = ItemSelecionado();
    ui->Edit1->setText(item.isEmpty() ? QString() : QFileInfo(item).fileName());
}

void TQmtSaveDialogBox::SpeedButton2Click()
{
    const QString texto = ui->Edit1->text();
    if (!texto.isEmpty()) {
        // A name with a slash is taken as a path of its own; a bare one belongs to the tree's
        // folder, so "a.cmp" with D:/bkp current becomes "D:/bkp/a.cmp".
        NomeArquivo = texto.contains(QLatin1Char('/')) ? texto : Junta(CaminhoArvore(), texto);
        done(QDialog::Accepted);
        return;
    }
    if (ItemSelecionado().isEmpty()) {
        MostraErroSemArquivo();
        return;
    }
    done(QDialog::Accepted);
}

// --------------------------------------------------------------------------
// Open

TQmtOpenDialogBox::TQmtOpenDialogBox(QWidget *dono) : TQmtFileDialogBase(dono, false) {}

void TQmtOpenDialogBox::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!DiretorioInicial.isEmpty())
        SelecionaPasta(DiretorioInicial);
    RefazTipos();
    SelecionaTipo(IndiceFiltro);
    // Only an empty field is filled, so a name already there is kept.
    if (!NomeArquivo.isEmpty() && ui->Edit1->text().isEmpty())
        ui->Edit1->setText(QFileInfo(NomeArquivo).fileName());
    ui->Edit1->setFocus();
}

// Only a file fills the name field. Selecting a folder empties it, so the main button cannot act
// on the name of a file clicked before.
void TQmtOpenDialogBox::ShellListView1Click()
{
    const QString item = ItemSelecionado();
    const QFileInfo info(item);
    ui->Edit1->setText(!item.isEmpty() && info.isFile() ? info.fileName() : QString());
}

// The name belonged to the folder just left. Only clicks come here; a move made by SelecionaPasta
// keeps the field, which lets showEvent set folder and name together.
void TQmtOpenDialogBox::ShellTreeView1Click()
{
    ui->Edit1->clear();
}

void TQmtOpenDialogBox::SpeedButton2Click()
{
    const QString texto = ui->Edit1->text();
    if (texto.isEmpty()) {
        MostraErroSemArquivo();
        return;
    }
    // Joining also serves a relative path: "sub/a.txt" with D:/x current is looked up as
    // "D:/x/sub/a.txt".
    const QString naPasta = Junta(CaminhoArvore(), texto);
    if (QFileInfo(texto).isFile())
        NomeArquivo = texto.contains(QLatin1Char('/')) ? texto : naPasta;
    else if (QFileInfo(naPasta).isFile())
        NomeArquivo = naPasta;
    done(QDialog::Accepted);
}
