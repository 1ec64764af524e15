#include "app/SondaTeste.h"

#include "entry/FDeclaracao.h"
#include "platform/grid/gui/Grids.h"
#include "shell/TQMTTreeView.h"
#include "ui/Centraliza.h"
#include "ui/ZorvCustomGrid.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the marks handed to a widget and keeps them from it. A mark read
// for a window is left alone: the program may hold it there behind other
// keys, and only its arrival at a widget tells that those have landed.
class Marcas : public QObject {
public:
    using QObject::QObject;
    int quantas = 0;
    QStringList vistas; // the titles of the windows shown

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (tipo == QEvent::Show && objeto->isWidgetType() && static_cast<QWidget *>(objeto)->isWindow()) {
            vistas << static_cast<QWidget *>(objeto)->windowTitle();
            const int ms = qEnvironmentVariableIntValue("ZORV_SONDA_VISUALIZACAO");
            if (auto *inicio = objeto->objectName() == QLatin1String("FoPreview") && ms > 0
                                   ? objeto->findChild<QTimer *>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly)
                                   : nullptr)
                inicio->setInterval(ms); // before the window starts it
        }
        if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || objeto->isWindowType()
            || static_cast<QKeyEvent *>(evento)->key() != Qt::Key_Launch5)
            return false;
        if (tipo == QEvent::KeyPress)
            ++quantas;
        return true;
    }
};

Marcas *marcas = nullptr;

// Each step of the work with a window of its own, slowed down.
class PassoLento final : public TrabalhoProprio::Vigia {
public:
    PassoLento(TrabalhoProprio::Vigia *vigia, int ms) : vigia_(vigia), ms_(ms) {}
    void Entra(QWidget *janela) override
    {
        QThread::msleep(static_cast<unsigned long>(ms_));
        vigia_->Entra(janela);
    }
    void Sai(QWidget *janela) override { vigia_->Sai(janela); }

private:
    TrabalhoProprio::Vigia *vigia_;
    int ms_;
};

// Once the program has put in its window system's side (the test connects
// after the program is up).
void DesaceleraPassos()
{
    static bool feito = false;
    const int ms = qEnvironmentVariableIntValue("ZORV_SONDA_PASSO");
    if (feito || ms <= 0)
        return;
    feito = true;
    if (TrabalhoProprio::Vigia *vigia = TrabalhoProprio::Instala(nullptr))
        TrabalhoProprio::Instala(new PassoLento(vigia, ms));
}

// On the screen, cut to it: a window larger than the screen shows only a
// part of itself.
QString Retangulo(const QWidget *w, const QRect &r)
{
    QRect tela(w->mapToGlobal(r.topLeft()), r.size());
    if (const QScreen *s = w->screen())
        tela &= s->geometry();
    if (tela.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("%1 %2 %3 %4").arg(tela.x()).arg(tela.y()).arg(tela.width()).arg(tela.height());
}

// The visible widget of that name, the active window's first.
QWidget *Visivel(const QString &nome)
{
    QWidgetList janelas = QApplication::topLevelWidgets();
    if (QWidget *ativa = QApplication::activeWindow())
        janelas.prepend(ativa);
    for (QWidget *janela : janelas) {
        if (!janela->isVisible())
            continue;
        if (janela->objectName() == nome)
            return janela;
        for (QWidget *w : janela->findChildren<QWidget *>(nome))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

QString Texto(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    for (const char *propriedade : {"text", "plainText", "title"}) {
        const QVariant v = w->property(propriedade);
        if (v.isValid())
            return v.toString();
    }
    return QString();
}

// What the active window shows in its named fields, in the order of its
// widget tree: "name=value" for each visible edit, list, box, check, label
// and grid; a check's value is "1" or "0", a grid's its rows, each as
// "[cell|cell|...]". Two runs of the same keys compare
// these.
QString Campos()
{
    QWidget *ativa = QApplication::activeWindow();
    if (!ativa)
        return QStringLiteral("-");
    QStringList campos;
    for (QWidget *w : ativa->findChildren<QWidget *>()) {
        const QString nome = w->objectName();
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_")) || !w->isVisible())
            continue;
        QString valor;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (!b->isCheckable())
                continue;
            valor = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        } else if (auto *grade = qobject_cast<TZorvCustomGrid *>(w)) {
            // Every cell as the grid draws it, row by row: the amounts of a
            // page compare as its fields do. The cell under an open editor
            // shows what is typed in it, which the clerk sees there and a
            // way off stores.
            const TInplaceEdit *editor = grade->InplaceEditor();
            const bool editando = editor && editor->isVisible();
            for (int linha = 0; linha < grade->RowCount(); ++linha) {
                QStringList celulas;
                for (int coluna = 0; coluna < grade->ColCount(); ++coluna)
                    celulas << (editando && coluna == grade->Col() && linha == grade->Row() ? editor->text()
                                                                                              : grade->GetCelula(coluna, linha));
                valor += u'[' + celulas.join(u'|') + u']';
            }
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                   || qobject_cast<QLabel *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            valor = Texto(w);
        } else {
            continue;
        }
        campos << nome + u'=' + valor.replace(u'\n', u' ').replace(u'\t', u' ');
    }
    return campos.join(u'\t');
}

// The cell's rectangle in the view, empty while it is scrolled out of it.
QString Celula(QWidget *w, int linha, int coluna)
{
    QRect r;
    QWidget *area = nullptr;
    if (auto *grade = qobject_cast<TCustomGrid *>(w)) {
        if (linha < grade->RowCount() && coluna < grade->ColCount())
            r = grade->CellRect(coluna, linha);
        area = grade->viewport();
    } else if (auto *vista = qobject_cast<QAbstractItemView *>(w)) {
        if (vista->model())
            r = vista->visualRect(vista->model()->index(linha, coluna));
        area = vista->viewport();
    }
    if (!area || r.isEmpty() || !area->rect().contains(r.center()))
        return QStringLiteral("-");
    return Retangulo(area, r.intersected(area->rect()));
}

// The first item, in the order shown, whose text is the last of `caminho`
// and whose ancestors hold the others, in order. A tree's hidden item is
// not there: the tree hides the nodes of pages the record shown lacks, and
// a clerk can neither see nor click them.
QModelIndex Indice(const QAbstractItemView *vista, const QStringList &caminho)
{
    if (!vista || !vista->model() || caminho.isEmpty())
        return {};
    const QAbstractItemModel *modelo = vista->model();
    const auto *arvore = qobject_cast<const QTreeView *>(vista);
    std::function<QModelIndex(const QModelIndex &, qsizetype)> busca = [&](const QModelIndex &pai, qsizetype achados) {
        for (int i = 0; i < modelo->rowCount(pai); ++i) {
            if (arvore && arvore->isRowHidden(i, pai))
                continue;
            const QModelIndex indice = modelo->index(i, 0, pai);
            const bool igual = indice.data().toString() == caminho.at(achados);
            if (igual && achados + 1 == caminho.size())
                return indice;
            const QModelIndex abaixo = busca(indice, igual ? achados + 1 : achados);
            if (abaixo.isValid())
                return abaixo;
        }
        return QModelIndex();
    };
    return busca(QModelIndex(), 0);
}

QString Item(QWidget *w, const QStringList &caminho)
{
    auto *vista = qobject_cast<QAbstractItemView *>(w);
    const QModelIndex indice = Indice(vista, caminho);
    const QRect r = indice.isValid() ? vista->visualRect(indice) : QRect();
    if (r.isEmpty() || !vista->viewport()->rect().contains(r.center()))
        return QStringLiteral("-");
    return Retangulo(vista->viewport(), r.intersected(vista->viewport()->rect()));
}

// Whether a tree's item shows its children: "1" or "0".
QString Aberto(QWidget *w, const QStringList &caminho)
{
    auto *arvore = qobject_cast<QTreeView *>(w);
    const QModelIndex indice = Indice(arvore, caminho);
    if (!indice.isValid())
        return QStringLiteral("-");
    return arvore->isExpanded(indice) ? QStringLiteral("1") : QStringLiteral("0");
}

// The tree's nodes that lead to a page, in the tree's order, each code
// once: "code path" (path: the texts from the top node down, joined by
// " > ", as the question "item" takes it), joined by tabs.
QString Paginas()
{
    TTqmtTree *arvore = TTqmtTree::GetArvore();
    if (!arvore)
        return QStringLiteral("-");
    QStringList paginas;
    QList<int> vistos;
    for (QTreeWidgetItemIterator it(arvore->tArvore()); *it; ++it) {
        const int codigo = TTqmtTree::CodigoDe(*it);
        if ((*it)->isHidden() || !TFrDeclaracao::TemPagina(codigo) || vistos.contains(codigo))
            continue;
        vistos << codigo;
        QStringList caminho;
        for (const QTreeWidgetItem *i = *it; i; i = i->parent())
            caminho.prepend(i->text(0));
        paginas << QString::number(codigo) + u' ' + caminho.join(QStringLiteral(" > "));
    }
    return paginas.isEmpty() ? QStringLiteral("-") : paginas.join(u'\t');
}

// The page shown and whether the focus is inside it: "code 1" or "code 0".
QString Pagina()
{
    for (QWidget *janela : QApplication::topLevelWidgets())
        for (TFrDeclaracao *quadro : janela->findChildren<TFrDeclaracao *>()) {
            QWidget *pagina = quadro->PgDeclaracao() ? quadro->PgDeclaracao()->currentWidget() : nullptr;
            if (!pagina || !pagina->isVisible())
                continue;
            const QWidget *foco = QApplication::focusWidget();
            return QString::number(FichaAtual) + (foco && pagina->isAncestorOf(foco) ? QStringLiteral(" 1") : QStringLiteral(" 0"));
        }
    return QStringLiteral("-");
}

QString Responde(const QString &pergunta)
{
    const QString comando = pergunta.section(u' ', 0, 0);
    const QString resto = pergunta.section(u' ', 1);
    if (comando == QLatin1String("ativa")) {
        QWidget *ativa = QApplication::activeWindow();
        return ativa ? ativa->objectName() + u'\t' + ativa->windowTitle() : QStringLiteral("-");
    }
    if (comando == QLatin1String("assentadas")) {
        // Whether every window shown stays put: a click computed before a
        // window is placed again would land beside what it aimed at.
        for (QWidget *janela : QApplication::topLevelWidgets())
            if (janela->isVisible() && !TCentralizaJanelas::Assentada(janela))
                return QStringLiteral("0");
        return QStringLiteral("1");
    }
    if (comando == QLatin1String("marcas"))
        return QString::number(marcas->quantas);
    if (comando == QLatin1String("vistas"))
        return marcas->vistas.isEmpty() ? QStringLiteral("-") : marcas->vistas.join(u'\t');
    if (comando == QLatin1String("campos"))
        return Campos();
    if (comando == QLatin1String("paginas"))
        return Paginas();
    if (comando == QLatin1String("pagina"))
        return Pagina();
    if (comando == QLatin1String("foco")) {
        QWidget *foco = QApplication::focusWidget();
        return foco ? foco->objectName() + u'\t' + foco->window()->objectName() : QStringLiteral("-");
    }
    QWidget *w = Visivel(resto.section(u' ', 0, 0));
    if (!w)
        return QStringLiteral("-");
    if (comando == QLatin1String("onde")) {
        // The part a click reaches: a page scrolled inside its window shows
        // only some of its widgets.
        const QRect visivel = w->visibleRegion().boundingRect();
        return visivel.isEmpty() ? QStringLiteral("-") : Retangulo(w, visivel);
    }
    if (comando == QLatin1String("habilitado"))
        return w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    if (comando == QLatin1String("texto"))
        return Texto(w).replace(u'\n', u' ');
    if (comando == QLatin1String("celula"))
        return Celula(w, resto.section(u' ', 1, 1).toInt(), resto.section(u' ', 2, 2).toInt());
    if (comando == QLatin1String("item"))
        return Item(w, resto.section(u' ', 1).split(QStringLiteral(" > ")));
    if (comando == QLatin1String("aberto"))
        return Aberto(w, resto.section(u' ', 1).split(QStringLiteral(" > ")));
    return QStringLiteral("?");
}

} // namespace

namespace {

// The place the test names, refused unless it is free or holds a socket of
// this user's (left by an earlier run); a socket found there is removed. The
// folder must be this user's and closed to everyone else, so that nobody
// else can put a socket in its place between the check and the listening.
// Answers why it is refused, empty when it is not.
QString RecusaLugar(const QString &nome)
{
    const QByteArray caminho = QFile::encodeName(nome);
    if (!nome.startsWith(u'/'))
        return QStringLiteral("not an absolute path");
    const QByteArray pasta = QFile::encodeName(QFileInfo(nome).absolutePath());
    struct stat p {};
    if (::stat(pasta.constData(), &p) != 0)
        return QStringLiteral("its folder does not exist");
    if (p.st_uid != ::geteuid() || (p.st_mode & (S_IWGRP | S_IWOTH)))
        return QStringLiteral("its folder is not this user's alone");
    struct stat s {};
    if (::lstat(caminho.constData(), &s) != 0)
        return QString();
    if (!S_ISSOCK(s.st_mode))
        return QStringLiteral("something that is not a socket is there");
    if (s.st_uid != ::geteuid())
        return QStringLiteral("another user's socket is there");
    if (::unlink(caminho.constData()) != 0)
        return QStringLiteral("the old socket there cannot be removed");
    return QString();
}

// Whether the process at the other end runs as this user.
bool MesmoUsuario(const QLocalSocket *conexao)
{
    ucred credenciais {};
    socklen_t tamanho = sizeof credenciais;
    return ::getsockopt(static_cast<int>(conexao->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credenciais,
                        &tamanho)
               == 0
           && credenciais.uid == ::geteuid();
}

} // namespace

void SondaTeste::Inicia()
{
    const QString nome = qEnvironmentVariable("ZORV_SONDA");
    if (nome.isEmpty())
        return;
    if (const QString recusa = RecusaLugar(nome); !recusa.isEmpty()) {
        qWarning("ZORV_SONDA: %s refused: %s", qPrintable(nome), qPrintable(recusa));
        return;
    }
    marcas = new Marcas(qApp);
    qApp->installEventFilter(marcas);
    auto *servidor = new QLocalServer(qApp);
    // Readable and writable by this user alone.
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor->listen(nome)) {
        qWarning("ZORV_SONDA: %s", qPrintable(servidor->errorString()));
        return;
    }
    QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor] {
        DesaceleraPassos();
        while (QLocalSocket *conexao = servidor->nextPendingConnection()) {
            if (!MesmoUsuario(conexao)) {
                conexao->abort();
                conexao->deleteLater();
                continue;
            }
            QObject::connect(conexao, &QLocalSocket::disconnected, conexao, &QObject::deleteLater);
            QObject::connect(conexao, &QLocalSocket::readyRead, conexao, [conexao] {
                while (conexao->canReadLine()) {
                    const QString pergunta = QString::fromUtf8(conexao->readLine()).trimmed();
                    conexao->write(Responde(pergunta).toUtf8() + '\n');
                }
            });
        }
    });
}
