// The keyboard monkey: seeded random keys of a clerk (Tab, Shift+Tab, Enter,
// Esc, Alt+Down, F4, arrows, Home, End, Delete, Backspace, digits, letters,
// space, the record bar's Alt keys, the page letters and the menu commands)
// sent one at a time to what would read them in the program's main window,
// on every entry page of a declaration with every section on, in every
// wizard and window of the menus; each box answered at random. No crash, no
// hang, and nothing stored but through a key that stores:
// - typed inside a page with no key that stores (SemGravar), the file's rows
//   are those it had before, or those it had after the last key that took the
//   focus out of an area whose leaving stores its record (AreaQueGravaAoSair)
//   or that posted a row of a grid whose rows are written as they are posted
//   (GradeGravaAoPostar); on a page where leaving a field is the store
//   (GuardaAoSair), only the page's table changes, and its row holds what
//   the page's fields show;
// - with every key (Gravando), the file's rows are those the program's
//   collections read in their own transaction: nothing half written.
// A failure prints the seed, the case and the last keys; ZORV_MACACO_TECLAS
// and ZORV_MACACO_SEMENTE replay it or make a long run (docs/testing.md).
//
// The declaration: a company's with every section on, two beneficiaries, a
// fund and a court process (so that the funds' and processes' pages open on
// a stored row whose save is checked). The keys: Tab, Shift+Tab, Enter, Esc,
// Alt+Down, F4, arrows, Home, End, Delete, Backspace, Alt+Backspace, digits,
// letters and space; in the second mode also the record bar's Alt keys
// (Alt+Left, Alt+Right, Alt+Home, Alt+End, Alt+PageUp, Alt+PageDown,
// Alt+Insert, Alt+Delete), the page letters (Alt+I, B, C, U, J) and the menu
// commands that keep the declaration open (Ctrl+I, M, E, G, T, S, L). Each
// key goes to what would read it: the open popup, else the modal window,
// else the focused widget; a window a key opens gets a few random keys and
// is then closed with Esc (or closed outright when Esc does not close it);
// every message box is answered at random among its buttons.
//
// The cases:
// - MacacoPaginas/...SemGravarN: every entry page of the tree (dealt out
//   among four cases), typing keys only, the focus clicked back into the
//   page when it leaves it, every question answered No or Cancel. The areas
//   whose leaving stores the record typed in them: the beneficiaries' key
//   panel, item pages, annual and report-date panels; the identification
//   and payments panels abroad; the court income's identification and grid;
//   the health plan's operator, holder and dependant panels. The grids whose
//   rows are written as they are posted: the payments abroad's and the
//   health plan's dependants'. The rows are read again after each such key,
//   and the rows at the end are those. On the pages where leaving a field is
//   itself the store (the declarant's; the funds' and court processes',
//   whose identification is written when it is left; the income
//   statements', whose memo is written when it is left) only that page's
//   table changes (ZORVS; FONTES, its rows of funds or of processes alone;
//   INFOCOMPS), every other table holds what it held, and the row the page
//   shows holds in its columns what the page's fields show once left (the
//   field with the focus is not left yet).
// - MacacoPaginas/...GravandoN: every key, answers Yes too: the file's rows
//   (read on a connection of its own) are those the program's collections
//   read in their own transactions, so nothing is left written but not
//   committed.
// - MacacoJanelas/...<command>: every wizard and window of the menus, opened
//   by its command and given every key of the case.
// No case may crash or hang: a watchdog thread ends the process when the
// monkey has taken no step for ZORV_MACACO_ESPERA seconds (30), and a window
// the keys opened that will not close fails the case. A failure, a crash
// and a hang print the case, the seed, the command that replays it and the
// last 40 keys with the widget that read each and the boxes answered. The
// watchdog counts the monkey's own reading of the file too. A page case
// runs about ten pages one after the other; ZORV_MACACO_PAGINAS (codes
// joined by commas) keeps a replay to the page that failed; a "rows
// changed" failure names only the rows, and ZORV_MACACO_VIGIA=1 has the
// replay read the file after every key and stop at the key that changed
// them (about two keys a second on a loaded machine: for replays only).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <execinfo.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <unistd.h>

#include "ShellTeste.h"
#include "controlsuite/Uxdbgrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "database/IBColecao.h"
#include "database/IBColecaoAnexo.h"
#include "entry/FBeneficiariosZorv.h"
#include "model/AnexoFC.h"
#include "database/IBColecaoZorvItem.h"
#include "entry/FDeclaracao.h"
#include "model/Responsavel.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

// What the keys may do. SemGravar: only what a clerk types inside a page (no
// record bar, no page letter, no command; the focus clicked back into the
// page when it leaves it; every question answered No or Cancel): nothing may
// reach the file. Gravando: every key, answers Yes too.
enum class Modo { SemGravar, Gravando };

int Ambiente(const char *nome, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nome, &ok);
    return ok && n > 0 ? n : padrao;
}

// ZORV_MACACO_TECLAS: keys a case (else the suite's few); ZORV_MACACO_SEMENTE:
// the base seed; ZORV_MACACO_ESPERA: seconds without an answer that make a hang.
int TeclasPorCaso(int padrao) { return Ambiente("ZORV_MACACO_TECLAS", padrao); }
quint64 SementeBase()
{
    bool ok = false;
    const quint64 s = qEnvironmentVariable("ZORV_MACACO_SEMENTE").toULongLong(&ok);
    return ok ? s : 2014;
}
int SegundosDeEspera() { return Ambiente("ZORV_MACACO_ESPERA", 30); }

// --- the report a crash or a hang prints -------------------------------------
// Written after every key into one of two buffers, so that a signal handler
// or the watchdog's thread reads a whole one.
char gRelato[2][16384];
std::atomic<int> gRelatoAtual{-1};
std::atomic<qint64> gUltimoPasso{0};
std::atomic<bool> gVigiando{false};
struct sigaction gAnteriores[32];
char gPilhaAlternativa[1 << 16];

qint64 AgoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void EscreveRelato(const char *titulo)
{
    const int i = gRelatoAtual.load();
    (void)!write(2, titulo, strlen(titulo));
    if (i >= 0)
        (void)!write(2, gRelato[i], strnlen(gRelato[i], sizeof gRelato[i]));
    static const char pilha[] = "\nstack of the main thread:\n";
    (void)!write(2, pilha, sizeof pilha - 1);
}

void AoFalhar(int sinal)
{
    EscreveRelato(sinal == SIGUSR2 ? "\nMONKEY HANG: the program stopped answering\n" : "\nMONKEY CRASH\n");
    void *quadros[64];
    backtrace_symbols_fd(quadros, backtrace(quadros, 64), 2);
    if (sinal == SIGUSR2)
        _exit(3);
    sigaction(sinal, &gAnteriores[sinal], nullptr);
    raise(sinal);
}

void InstalaRelatoDeQueda()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    stack_t pilha{};
    pilha.ss_sp = gPilhaAlternativa;
    pilha.ss_size = sizeof gPilhaAlternativa;
    sigaltstack(&pilha, nullptr);
    struct sigaction acao{};
    acao.sa_handler = AoFalhar;
    acao.sa_flags = SA_ONSTACK;
    sigemptyset(&acao.sa_mask);
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGUSR2})
        sigaction(s, &acao, &gAnteriores[s]);
    // The watchdog: no step of the monkey for so long is a hang; the main
    // thread is made to print its own stack.
    static pthread_t principal = pthread_self();
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (gVigiando.load() && AgoraMs() - gUltimoPasso.load() > SegundosDeEspera() * 1000LL) {
                pthread_kill(principal, SIGUSR2);
                std::this_thread::sleep_for(std::chrono::seconds(5));
                _exit(3);
            }
        }
    }).detach();
}

// --- the rows of a file ----------------------------------------------------------
using Linhas = QMap<QString, QStringList>;

// Each table's column names, in the order of its rows' fields.
QHash<QString, QStringList> gColunas;

Linhas LeLinhas(fb::Database *banco, fb::Transaction *transacao)
{
    Linhas linhas;
    QStringList tabelas;
    {
        fb::Statement q(banco, transacao);
        q.setSql(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null order by 1"));
        for (q.open(); !q.eof(); q.next())
            tabelas << q.field(0).asString();
    }
    for (const QString &tabela : tabelas) {
        fb::Statement q(banco, transacao);
        q.setSql(QStringLiteral("select * from ") + tabela);
        QStringList &rows = linhas[tabela];
        q.open();
        if (!gColunas.contains(tabela)) {
            QStringList nomes;
            for (int c = 0; c < q.fieldCount(); ++c)
                nomes << q.fieldName(c);
            gColunas.insert(tabela, nomes);
        }
        for (; !q.eof(); q.next()) {
            QStringList campos;
            for (int c = 0; c < q.fieldCount(); ++c) {
                const fb::Value v = q.field(c);
                campos << (v.isNull() ? QStringLiteral("<null>") : v.asString());
            }
            rows << campos.join(u'|');
        }
        rows.sort();
    }
    return linhas;
}

// What is stored: a connection of its own, logged in as the program logs in.
Linhas LinhasDoArquivo(const QString &arquivo)
{
    fb::Database banco(arquivo, {QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
    banco.connect();
    fb::Transaction t(&banco, {QStringLiteral("read"), QStringLiteral("concurrency")});
    t.start();
    Linhas l = LeLinhas(&banco, &t);
    t.rollback();
    return l;
}

// What the program's collections read: its connection, in the declaration's
// shared transactions when they are open (a write not committed shows there).
Linhas LinhasDoPrograma(TZorv *zorv, bool fontes)
{
    fb::Database *banco = TColecao::BancoDeclaracao();
    std::unique_ptr<fb::Transaction> &slot = fontes ? zorv->TransacaoFontes() : zorv->TransacaoDeclaracao();
    if (slot && slot->active())
        return LeLinhas(banco, slot.get());
    fb::Transaction t(banco, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    t.start();
    Linhas l = LeLinhas(banco, &t);
    t.rollback();
    return l;
}

QString Diferencas(const Linhas &esperado, const Linhas &visto)
{
    QStringList d;
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        const QStringList outro = visto.value(it.key());
        if (outro == it.value())
            continue;
        QStringList faltam, sobram;
        for (const QString &r : it.value())
            if (!outro.contains(r))
                faltam << r;
        for (const QString &r : outro)
            if (!it.value().contains(r))
                sobram << r;
        d << QStringLiteral("%1: %2 rows, now %3; gone: [%4]; new: [%5]")
                 .arg(it.key())
                 .arg(it.value().size())
                 .arg(outro.size())
                 .arg(faltam.mid(0, 3).join(QStringLiteral("; ")), sobram.mid(0, 3).join(QStringLiteral("; ")));
    }
    return d.join(u'\n');
}

// --- the boxes ------------------------------------------------------------------
class RespostasAoAcaso : public MessageService {
public:
    std::function<int(int)> sorteia; // 0..n-1
    std::function<void(const QString &)> anota;
    bool semSim = false;
    int show(const QString &text, const QString &, unsigned flags) override
    {
        int r = Ok;
        switch (flags & 0x0F) {
        case YesNo: r = semSim ? No : (sorteia(2) ? Yes : No); break;
        case YesNoCancel: r = semSim ? (sorteia(2) ? No : Cancel) : (sorteia(3) == 0 ? Yes : sorteia(2) ? No : Cancel); break;
        case 1: r = sorteia(2) ? Ok : Cancel; break;
        default: break;
        }
        static const QHash<int, QString> nomes{{Ok, QStringLiteral("OK")}, {Cancel, QStringLiteral("Cancel")},
                                               {Yes, QStringLiteral("Yes")}, {No, QStringLiteral("No")}};
        anota(QStringLiteral("  box \"%1\" -> %2").arg(text.left(90).replace(u'\n', u' '), nomes.value(r)));
        return r;
    }
};

// --- the monkey -----------------------------------------------------------------
struct Tecla {
    Qt::Key tecla;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// A clerk's typing keys: they change what a page shows, never the file.
const std::vector<Tecla> &Digitacao()
{
    static const std::vector<Tecla> t{
        {Qt::Key_Tab},      {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Return},   {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Escape},   {Qt::Key_Down, Qt::AltModifier},
        {Qt::Key_F4},       {Qt::Key_Up},
        {Qt::Key_Down},     {Qt::Key_Left},
        {Qt::Key_Right},    {Qt::Key_Home},
        {Qt::Key_End},      {Qt::Key_Delete},
        {Qt::Key_Backspace}, {Qt::Key_Space},
        {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_Tab},
    };
    return t;
}

// The record bar's keys and the page letters: they move, add, delete and
// leave records, which stores them.
const std::vector<Tecla> &Registro()
{
    static const std::vector<Tecla> t{
        {Qt::Key_Left, Qt::AltModifier},   {Qt::Key_Right, Qt::AltModifier}, {Qt::Key_Home, Qt::AltModifier},
        {Qt::Key_End, Qt::AltModifier},    {Qt::Key_PageUp, Qt::AltModifier}, {Qt::Key_PageDown, Qt::AltModifier},
        {Qt::Key_Insert, Qt::AltModifier}, {Qt::Key_Delete, Qt::AltModifier}, {Qt::Key_I, Qt::AltModifier},
        {Qt::Key_B, Qt::AltModifier},      {Qt::Key_C, Qt::AltModifier},     {Qt::Key_U, Qt::AltModifier},
        {Qt::Key_J, Qt::AltModifier},
    };
    return t;
}

// The menu commands that leave the declaration open (new, open and close
// would end the page under test).
const std::vector<Tecla> &Comandos()
{
    static const std::vector<Tecla> t{
        {Qt::Key_I, Qt::ControlModifier}, {Qt::Key_M, Qt::ControlModifier}, {Qt::Key_E, Qt::ControlModifier},
        {Qt::Key_G, Qt::ControlModifier}, {Qt::Key_T, Qt::ControlModifier}, {Qt::Key_S, Qt::ControlModifier},
        {Qt::Key_L, Qt::ControlModifier},
    };
    return t;
}

QString Nome(Tecla t)
{
    if (t.tecla == Qt::Key_Backtab)
        return QStringLiteral("Shift+Tab");
    if (t.tecla == Qt::Key_Enter)
        return QStringLiteral("Enter(keypad)");
    return QKeySequence(t.mods | t.tecla).toString();
}

QString Descreve(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString nome = w->objectName();
    const QWidget *p = w;
    while (nome.isEmpty() && (p = p->parentWidget()))
        nome = p->objectName() + QStringLiteral("/*");
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + nome;
}

// The areas of a page whose leaving stores the record typed in them, as a
// clerk expects: the beneficiary's key panel, its item pages and its annual
// panel, and the report date's panel (the beneficiaries' frame); the
// identification panel and the payments' grid panel abroad; the court
// income's identification and its grid; the health plan's operator, holder
// and dependant panels, and the dependant's fields under their list. A Tab, Enter or Shift+Tab that takes the focus out
// of one of them within the window is a key that stores.
bool AreaQueGravaAoSair(const QWidget *w)
{
    static const QHash<QString, QStringList> areas{
        {QStringLiteral("TFrBeneficiarios"),
         {QStringLiteral("PnChaveZorvItem"), QStringLiteral("PCZorvItem"), QStringLiteral("Panel6"),
          QStringLiteral("pnlDtMolestia")}},
        {QStringLiteral("TfrmRemessa"), {QStringLiteral("Panel3"), QStringLiteral("pnlValores")}},
        {QStringLiteral("TfrmRra"), {QStringLiteral("pnlIdentificacao"), QStringLiteral("ZorvGridRra1")}},
        {QStringLiteral("TfrmPlanoSaude"),
         {QStringLiteral("pnlOperadora"), QStringLiteral("pnlTitular"), QStringLiteral("pnlDependente"),
          QStringLiteral("pnlEdicaoDependente")}},
    };
    if (w->objectName().isEmpty())
        return false;
    for (const QWidget *dono = w->parentWidget(); dono; dono = dono->parentWidget()) {
        const auto it = areas.constFind(QString::fromLatin1(dono->metaObject()->className()));
        if (it != areas.cend())
            return it->contains(w->objectName());
    }
    return false;
}

// The grids whose row is written to the file when it is posted, that is
// when the clerk leaves the row within the grid (an arrow, Enter or Tab past
// its last cell): the payments abroad and the health plan's dependants. A
// key that posts a row there is a key that stores.
bool GradeGravaAoPostar(const QWidget *w)
{
    static const QHash<QString, QString> grades{{QStringLiteral("TfrmRemessa"), QStringLiteral("grdValores")},
                                               {QStringLiteral("TfrmPlanoSaude"), QStringLiteral("grdDependente")}};
    for (const QWidget *dono = w->parentWidget(); dono; dono = dono->parentWidget()) {
        const auto it = grades.constFind(QString::fromLatin1(dono->metaObject()->className()));
        if (it != grades.cend())
            return *it == w->objectName();
    }
    return false;
}

class Macaco : public QObject {
public:
    Macaco(quint64 semente, int total, Modo modo, QWidget *janela, QWidget *pagina, QString caso)
        : sorte_(semente), semente_(semente), total_(total), modo_(modo), janela_(janela), pagina_(pagina),
          caso_(std::move(caso))
    {
        InstalaRelatoDeQueda();
        respostas_.sorteia = [this](int n) { return Sorteia(n); };
        respostas_.anota = [this](const QString &l) { Anota(l); };
        respostas_.semSim = modo == Modo::SemGravar;
        PublicaRelato();
        if (modo == Modo::SemGravar && pagina)
            for (TuxDBGrid *grade : pagina->findChildren<TuxDBGrid *>())
                if (GradeGravaAoPostar(grade) && grade->DataSource() && grade->DataSource()->DataSet()) {
                    TDataSet *ds = grade->DataSource()->DataSet();
                    postados_.push_back({ds, ds->AfterPost});
                    ds->AfterPost = [this, anterior = ds->AfterPost, nome = grade->objectName()](TDataSet &d) {
                        if (anterior)
                            anterior(d);
                        Anota(QStringLiteral("  row posted in %1: a key that stores").arg(nome));
                        gravou_ = true;
                        releFicheiro_ = true;
                    };
                }
        if (modo == Modo::SemGravar && pagina)
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
                if (!antes || !agora || !pagina_ || agora->window() != antes->window())
                    return;
                for (QWidget *a = antes; a && a != pagina_; a = a->parentWidget())
                    if (AreaQueGravaAoSair(a) && a != agora && !a->isAncestorOf(agora)) {
                        Anota(QStringLiteral("  left %1: a key that stores").arg(a->objectName()));
                        gravou_ = true;
                        releFicheiro_ = true;
                        return;
                    }
            });
    }
    ~Macaco() override
    {
        gVigiando = false;
        for (auto &[ds, anterior] : postados_)
            ds->AfterPost = anterior;
    }

    MessageService *Respostas() { return &respostas_; }
    // Run at the step after a key that stored (the focus left an area whose
    // leaving stores): the file's rows from then on are the ones to keep.
    void AoGravar(std::function<void()> f) { aoGravar_ = std::move(f); }
    bool Gravou() const { return gravou_; }
    // Run before every step: what it returns, when not empty, fails the case
    // at the key that caused it.
    void Vigia(std::function<QString()> f) { vigia_ = std::move(f); }
    // The first window that opens is the wizard under test: it gets every
    // key left rather than a few before it is closed.
    void SetAssistente() { assistente_ = true; }

    // Sends the keys and closes what they opened; false after a fault it
    // reported (a window or a nested loop that would not end).
    bool Corre()
    {
        QEventLoop laco;
        laco_ = &laco;
        gUltimoPasso = AgoraMs();
        gVigiando = true;
        QTimer::singleShot(0, this, [this] { Passo(); });
        laco.exec();
        laco_ = nullptr;
        gVigiando = false;
        Processa();
        return !falhou_;
    }

    QString Relato() const
    {
        QStringList l;
        l << QStringLiteral("case %1, %2, seed %3, %4 of %5 keys sent; replay with")
                 .arg(caso_, contexto_)
                 .arg(semente_)
                 .arg(enviadas_)
                 .arg(total_)
          << QStringLiteral("  ZORV_MACACO_SEMENTE=%1 ZORV_MACACO_TECLAS=%2 build/tests/macaco/test_macaco --gtest_filter='%3'")
                 .arg(SementeBase())
                 .arg(total_)
                 .arg(caso_)
          << QStringLiteral("the last keys (key -> the widget that read it):");
        for (const QString &u : ultimas_)
            l << u;
        return l.join(u'\n') + u'\n';
    }

    // Where the keys go (the page and the field at the start), kept at the report's head.
    void Contexto(const QString &texto)
    {
        contexto_ = texto;
        PublicaRelato();
    }

    void Anota(const QString &linha)
    {
        ultimas_.push_back(linha);
        while (ultimas_.size() > 40)
            ultimas_.pop_front();
        PublicaRelato();
    }

    int Sorteia(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(sorte_)); }
    int Enviadas() const { return enviadas_; }

private:
    struct Orcamento {
        int teclas = 0;
        int fechos = 0;
    };

    void PublicaRelato()
    {
        const int i = gRelatoAtual.load() == 0 ? 1 : 0;
        const QByteArray texto = Relato().toUtf8().right(int(sizeof gRelato[i]) - 1);
        memcpy(gRelato[i], texto.constData(), size_t(texto.size()));
        gRelato[i][texto.size()] = 0;
        gRelatoAtual = i;
    }

    void Passo()
    {
        if (!laco_ || fim_)
            return;
        gUltimoPasso = AgoraMs();
        if (releFicheiro_ && aoGravar_) {
            releFicheiro_ = false;
            aoGravar_();
        }
        if (vigia_)
            if (const QString d = vigia_(); !d.isEmpty())
                return Falha(QStringLiteral("rows changed with no key that stores, by the last key:\n") + d);
        // The next step first: it must run inside the event loop of any
        // window this step's key opens.
        QTimer::singleShot(0, this, [this] { Passo(); });
        struct Profundidade {
            int &p;
            explicit Profundidade(int &v) : p(v) { ++p; }
            ~Profundidade() { --p; }
        } guarda(profundidade_);

        if (!janela_ || !janela_->isVisible())
            return Falha(QStringLiteral("the main window closed"));
        if (++passosSemTecla_ > 2000)
            return Falha(QStringLiteral("2000 steps and no key sent: nothing takes the keys (focus on %1, active window %2)")
                             .arg(Descreve(QApplication::focusWidget()), Descreve(QApplication::activeWindow())));
        if (profundidade_ > 40)
            return Falha(QStringLiteral("windows and loops nested %1 deep").arg(profundidade_));
        if (Terminou()) {
            if (!desdeOFim_.isValid())
                desdeOFim_.start();
            else if (desdeOFim_.elapsed() > SegundosDeEspera() * 1000LL)
                return Falha(QStringLiteral("what the keys opened did not close in %1 s (depth %2, modal: %3, popup: %4)")
                                 .arg(SegundosDeEspera())
                                 .arg(profundidade_)
                                 .arg(Descreve(QApplication::activeModalWidget()), Descreve(QApplication::activePopupWidget())));
        }
        if (QWidget *popup = QApplication::activePopupWidget())
            return DirigePopup(popup);
        if (QWidget *modal = QApplication::activeModalWidget())
            return DirigeJanela(modal);
        QWidget *alvo = QApplication::focusWidget();
        if (alvo && alvo->window() != janela_ && alvo->window()->isVisible())
            return DirigeJanela(alvo->window());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != janela_ && w->isVisible() && !w->isHidden() && w->isWindow() && !qobject_cast<QMenu *>(w) &&
                w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup && !w->inherits("QSplashScreen"))
                return DirigeJanela(w);
        if (Terminou()) {
            // Everything closed: once the keys' own handlers have returned, the run is over.
            if (profundidade_ == 1) {
                fim_ = true;
                laco_->quit();
            }
            return;
        }
        if (!alvo || QApplication::activeWindow() != janela_) {
            // No window of the program has the keyboard (one closed and gave
            // it to none): the clerk clicks the main window's title.
            Anota(QStringLiteral("  main window activated"));
            janela_->activateWindow();
            QApplication::setActiveWindow(janela_);
            if (!janela_->focusWidget())
                janela_->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        if (modo_ == Modo::SemGravar && pagina_) {
            if (!pagina_->isAncestorOf(alvo))
                return VoltaAPagina();
            ultimoNaPagina_ = alvo;
        }
        Envia(alvo, SorteiaTecla(alvo, true));
    }

    void Falha(const QString &motivo)
    {
        ADD_FAILURE() << qPrintable(motivo) << "\n" << qPrintable(Relato());
        falhou_ = true;
        fim_ = true;
        // Whatever is still open is closed without keys, so that the loops end.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        }
        if (laco_)
            laco_->quit();
    }

    void Envia(QWidget *alvo, Tecla t)
    {
        ++enviadas_;
        passosSemTecla_ = 0;
        Anota(QStringLiteral("%1 %2 -> %3").arg(enviadas_).arg(Nome(t), Descreve(alvo)));
        QPointer<QWidget> guarda(alvo);
        QTest::keyPress(alvo, t.tecla, t.mods);
        if (guarda)
            QTest::keyRelease(guarda, t.tecla, t.mods);
    }

    Tecla SorteiaTecla(QWidget *alvo, bool naJanelaPrincipal)
    {
        for (;;) {
            const int faixa = Sorteia(100);
            Tecla t;
            if (faixa < 30)
                t = {Qt::Key(Qt::Key_0 + Sorteia(10))};
            else if (faixa < 42)
                t = {Qt::Key(Qt::Key_A + Sorteia(26))};
            else if (faixa < 88 || modo_ == Modo::SemGravar || !naJanelaPrincipal)
                t = Digitacao()[size_t(Sorteia(int(Digitacao().size())))];
            else if (faixa < 98)
                t = Registro()[size_t(Sorteia(int(Registro().size())))];
            else
                t = Comandos()[size_t(Sorteia(int(Comandos().size())))];
            // Typed inside a page, a key on a record-bar button is that button's command.
            if (modo_ == Modo::SemGravar && qobject_cast<QAbstractButton *>(alvo) &&
                alvo->objectName().startsWith(QLatin1String("Bb")) &&
                (t.tecla == Qt::Key_Space || t.tecla == Qt::Key_Return || t.tecla == Qt::Key_Enter))
                continue;
            // The serious-illness box saves the item when it is ticked or
            // cleared: a save asked for, as a bar button's.
            if (modo_ == Modo::SemGravar && alvo->objectName() == QLatin1String("chkMolestia") &&
                t.tecla == Qt::Key_Space)
                continue;
            return t;
        }
    }

    void DirigePopup(QWidget *popup)
    {
        Orcamento &o = orcamentos_[popup];
        if (o.teclas == 0 && o.fechos == 0)
            o.teclas = qobject_cast<QMenu *>(popup) ? -1 : 1 + Sorteia(8);
        QWidget *alvo = popup->focusWidget() ? popup->focusWidget() : popup;
        if (o.teclas > 0 && !Terminou()) {
            --o.teclas;
            static const Tecla lista[] = {{Qt::Key_Down}, {Qt::Key_Up}, {Qt::Key_PageDown}, {Qt::Key_Home},
                                          {Qt::Key_End},  {Qt::Key_Return}, {Qt::Key_Escape}, {Qt::Key_Up, Qt::AltModifier},
                                          {Qt::Key_F4},   {Qt::Key_Tab}, {Qt::Key_Left}, {Qt::Key_Right}};
            const int i = Sorteia(int(std::size(lista)) + 10);
            return Envia(alvo, i < int(std::size(lista)) ? lista[i] : Tecla{Qt::Key(Qt::Key_0 + Sorteia(10))});
        }
        if (++o.fechos <= 3)
            return Envia(alvo, {Qt::Key_Escape});
        Anota(QStringLiteral("  closed without a key: ") + Descreve(popup));
        popup->close();
    }

    void DirigeJanela(QWidget *janela)
    {
        Orcamento &o = orcamentos_[janela];
        if (o.teclas == 0 && o.fechos == 0) {
            o.teclas = assistente_ && !assistenteAberto_ ? total_ : 3 + Sorteia(40);
            if (assistente_ && !assistenteAberto_)
                assistenteAberto_ = janela;
            Anota(QStringLiteral("  window up: ") + Descreve(janela));
        }
        QWidget *alvo = janela->focusWidget() ? janela->focusWidget() : janela;
        if (o.teclas > 0 && !Terminou()) {
            --o.teclas;
            return Envia(alvo, SorteiaTecla(alvo, false));
        }
        if (++o.fechos <= 3)
            return Envia(alvo, {Qt::Key_Escape});
        Anota(QStringLiteral("  closed without a key: ") + Descreve(janela));
        if (auto *d = qobject_cast<QDialog *>(janela))
            d->reject();
        else
            janela->close();
    }

    // The clerk clicks back into the page the focus left (the tree, the
    // toolbar): on the field last typed in, else the page's first field.
    void VoltaAPagina()
    {
        QWidget *w = ultimoNaPagina_;
        if (!w || !w->isVisible() || !w->isEnabled()) {
            w = nullptr;
            for (QWidget *c : pagina_->findChildren<QWidget *>())
                if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::ClickFocus) && !qobject_cast<QAbstractButton *>(c)) {
                    w = c;
                    break;
                }
        }
        if (!w) {
            // A page with nothing to type in (a statement with no beneficiary): no key to send.
            Anota(QStringLiteral("  the page has no field: the run ends"));
            fim_ = true;
            laco_->quit();
            return;
        }
        Anota(QStringLiteral("  click -> ") + Descreve(w));
        // The way back presses nothing: a button is given the focus, not
        // clicked (it would act, as a print button does), and nothing is
        // clicked behind a window that blocks the page.
        if (qobject_cast<QAbstractButton *>(w) || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            w->setFocus(Qt::MouseFocusReason);
        else if (++voltas_ % 4 == 0) // a click a field does not take (a label's area): the focus set as a click sets it
            w->setFocus(Qt::MouseFocusReason);
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(8, w->width() / 2), w->height() / 2));
    }

    bool Terminou() const { return enviadas_ >= total_; }

    std::mt19937_64 sorte_;
    quint64 semente_;
    int total_;
    Modo modo_;
    QPointer<QWidget> janela_;
    QPointer<QWidget> pagina_;
    QPointer<QWidget> ultimoNaPagina_;
    QString caso_;
    QString contexto_;
    int enviadas_ = 0;
    int profundidade_ = 0;
    int voltas_ = 0;
    int passosSemTecla_ = 0;
    bool fim_ = false;
    bool falhou_ = false;
    bool assistente_ = false;
    bool gravou_ = false;
    bool releFicheiro_ = false;
    std::function<void()> aoGravar_;
    std::vector<std::pair<TDataSet *, TDataSetNotifyEvent>> postados_;
    std::function<QString()> vigia_;
    QPointer<QWidget> assistenteAberto_;
    QElapsedTimer desdeOFim_;
    QHash<QWidget *, Orcamento> orcamentos_;
    std::deque<QString> ultimas_;
    QEventLoop *laco_ = nullptr;
    RespostasAoAcaso respostas_;
};

// --- the cases ------------------------------------------------------------------

// Pages where leaving a field is itself the store: the declarant's (each
// field written as it is left), the funds' and court processes' (their
// identification written when it is left, so that beneficiaries hang on it)
// and the income statements' (the complementary information written when its
// memo is left). There the typing keys store, and what they store is
// checked page by page: the table a save there writes, its rows that belong
// to the page (the rows of the others stay as they were), the row the page
// shows (found by the page's field that names it) and the columns that hold
// the page's fields, which must hold what the fields show once left. Every
// other table holds what it held, as on the other pages.
struct GravaAoSair {
    int de, ate; // the pages' codes
    const char *tabela;
    const char *tipo, *valorTipo; // the rows of the page: tipo = valorTipo (null: every row)
    std::pair<const char *, const char *> linha; // the field that names the row shown, and its column (null: one row)
    std::vector<std::pair<const char *, const char *>> campos; // field, column
    // Other rows the same save writes: table, and tipo = valorTipo (null: every row).
    std::vector<std::tuple<const char *, const char *, const char *>> tambem{};
    // The page's fields are stored when the page is left (the declarant's
    // identification), not each as it is left: the check leaves the page first.
    bool saiDaPagina = false;
    // The area whose leaving stores the fields inside it (a fund's or
    // process's identification, its record bar included): a field there is
    // left once the focus is out of the area, not out of the field.
    const char *area = nullptr;
};

const GravaAoSair *GuardaAoSair(int codigo)
{
    static const std::vector<GravaAoSair> paginas{
        {100, 101, "ZORVS", nullptr, nullptr, {nullptr, nullptr},
         {{"DeNome", "NM_NM_EMPR"}, {"DeRespNoCnpj", "RESP_NO_CNPJ"}, {"DeNomeResp", "NM_RESP"}, {"DeDDD", "ED_DDD"},
          {"DeTelefone", "ED_TELEFONE"}, {"DeRamal", "ED_RAMAL"}, {"DeFax", "ED_FAX"}, {"DeEmail", "ED_EMAIL"}},
         // the declarant's own row among the sources (the first) carries its name
         {{"FONTES", "FONTE_DK", "1"}},
         true},
        {300, 306, "FONTES", "IN_TIPO", "0", {"DeCnpjFundo", "NR_PF_PJ"}, {{"DeNomeFundo", "NM_NM_EMPR"}}, {}, false,
         "grpFCProcesso"},
        {400, 406, "FONTES", "IN_TIPO", "1", {"DeNrProcesso", "NR_PF_PJ"},
         {{"DeCpfCnpjAdvogado", "NR_ADVOGADO"}, {"DeNomeAdvogado", "NM_ADVOGADO"}}, {}, false, "grpFCProcesso"},
        {700, 707, "INFOCOMPS", nullptr, nullptr, {"edtNiBenef", "NR_PF_PJ"},
         {{"edtInfComplPF", "INFO_COMPL"}, {"edtInfComplPJ", "INFO_COMPL"}},
         // the statement the information belongs to is written with it
         {{"COMPROVPF", nullptr, nullptr}, {"COMPROVPJ", nullptr, nullptr}}},
    };
    for (const GravaAoSair &g : paginas)
        if (codigo >= g.de && codigo <= g.ate)
            return &g;
    return nullptr;
}

// A column of a row read by LeLinhas ("<null>" read as empty).
QString Coluna(const QString &tabela, const QString &linha, const char *coluna)
{
    const qsizetype i = gColunas.value(tabela).indexOf(QLatin1String(coluna));
    const QString v = i < 0 ? QString() : linha.section(u'|', int(i), int(i));
    return v == QLatin1String("<null>") ? QString() : v.trimmed();
}

// Whether a column holds what a field shows: the same text (spaces and case
// aside), or the same digits with the mask's signs left out, the two check
// digits of a CPF or CNPJ stored without them.
bool MesmoValor(const QString &campo, const QString &coluna)
{
    const QString a = campo.simplified(), b = coluna.simplified();
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    QString da = a, db = b;
    da.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    db.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const bool soMascara = !a.contains(QRegularExpression(QStringLiteral("[^0-9./ -]")));
    return soMascara && !db.isEmpty() && (da == db || (da.size() == db.size() + 2 && da.startsWith(db)));
}

QString TextoDe(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    return w->property("text").toString();
}

// The rows of `tabela` whose `tipo` is `valor` (every row when `tipo` is
// null), or those whose is not.
QStringList DoTipo(const char *tabela, const char *tipo, const char *valor, const QStringList &linhas, bool dele)
{
    QStringList r;
    for (const QString &l : linhas)
        if ((!tipo || Coluna(QLatin1String(tabela), l, tipo) == QLatin1String(valor)) == dele)
            r << l;
    return r;
}

// The rows of the page's table that belong to the page, or those that do not.
QStringList DaPagina(const GravaAoSair &g, const QStringList &linhas, bool dela)
{
    return DoTipo(g.tabela, g.tipo, g.valorTipo, linhas, dela);
}

// What a save on the page stored (see GravaAoSair); empty when right.
QString ConfereGuardado(const GravaAoSair &g, QWidget *pagina, Linhas antes, Linhas depois, const QString &nomeAntes)
{
    QStringList falhas;
    const QString tabela = QLatin1String(g.tabela);
    const QStringList linhas = DaPagina(g, depois.value(tabela), true);
    antes[tabela] = DaPagina(g, antes.value(tabela), false);
    depois[tabela] = DaPagina(g, depois.value(tabela), false);
    for (const auto &[outra, tipo, valor] : g.tambem) {
        const QString nome = QLatin1String(outra);
        antes[nome] = DoTipo(outra, tipo, valor, antes.value(nome), false);
        depois[nome] = DoTipo(outra, tipo, valor, depois.value(nome), false);
    }
    if (const QString d = Diferencas(antes, depois); !d.isEmpty())
        falhas << QStringLiteral("rows changed that a save on this page does not write:\n") + d;
    const auto campo = [pagina](const char *nome) -> QWidget * {
        QWidget *w = nome ? pagina->findChild<QWidget *>(QLatin1String(nome)) : nullptr;
        return w && w->isVisible() ? w : nullptr;
    };
    // A field the focus is in has not been left: it is stored when it is
    // (or when the focus leaves the area that stores it).
    QWidget *area = g.area ? pagina->findChild<QWidget *>(QLatin1String(g.area)) : nullptr;
    const auto deixado = [area](QWidget *w) {
        // Its window's focus: a window not active (a box just closed) keeps it.
        QWidget *foco = w->window()->focusWidget() ? w->window()->focusWidget() : QApplication::focusWidget();
        QWidget *dentro = area && area->isAncestorOf(w) ? area : w;
        return foco != dentro && !(foco && dentro->isAncestorOf(foco));
    };
    // A page stored as it is left and not left (a field refused the exit)
    // has stored none of what it shows since its last store.
    if (g.saiDaPagina && pagina->isVisible())
        return falhas.join(u'\n');
    QString linha;
    if (!g.linha.first) {
        if (linhas.size() != 1)
            return (falhas << QStringLiteral("%1: %2 rows, one expected").arg(tabela).arg(linhas.size())).join(u'\n');
        linha = linhas.first();
    } else {
        // The row shown is named by the field, once left; while the field
        // is being typed (or refuses its exit), by what it showed before.
        QWidget *nome = campo(g.linha.first);
        if (!nome)
            return falhas.join(u'\n');
        const QString chave = deixado(nome) ? TextoDe(nome) : nomeAntes;
        if (chave.trimmed().isEmpty())
            return falhas.join(u'\n'); // no row shown
        for (const QString &l : linhas)
            if (MesmoValor(chave, Coluna(tabela, l, g.linha.second)))
                linha = l;
        // A row with nothing in it is not written (a statement without complementary information).
        if (linha.isEmpty()) {
            bool vazia = true;
            for (const auto &[f, c] : g.campos)
                if (QWidget *w = campo(f); w && deixado(w) && !TextoDe(w).trimmed().isEmpty())
                    vazia = false;
            if (!vazia)
                falhas << QStringLiteral("%1: no row for %2 \"%3\"").arg(tabela, QLatin1String(g.linha.first), chave);
            return falhas.join(u'\n');
        }
    }
    for (const auto &[f, c] : g.campos) {
        QWidget *w = campo(f);
        if (w && deixado(w) && !MesmoValor(TextoDe(w), Coluna(tabela, linha, c)))
            falhas << QStringLiteral("%1 shows \"%2\", %3.%4 holds \"%5\"")
                          .arg(QLatin1String(f), TextoDe(w), tabela, QLatin1String(c), Coluna(tabela, linha, c));
    }
    return falhas.join(u'\n');
}

// A company declaration with every section on and every node of the tree
// shown, two beneficiaries stored, so that the record keys have records to
// move among.
class MacacoTest : public JanelaPrincipalTeste {
protected:
    void AbreTudo() { AbreDeclaracaoCompleta(); }



    // The page of `codigo` shown, the focus in it.
    QWidget *AbrePagina(int codigo)
    {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        MostraTodosOsNos();
        AbreNo(codigo);
        janela->Declaracao()->MostraFicha(codigo);
        Processa();
        QWidget *pagina = janela->Declaracao()->PgDeclaracao()->currentWidget();
        if (pagina && !pagina->isAncestorOf(Foco()))
            for (QWidget *c : pagina->findChildren<QWidget *>())
                if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
                    c->setFocus(Qt::TabFocusReason);
                    break;
                }
        Processa();
        return pagina;
    }

    static QString NomeDoCaso()
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    }

    // The monkey on one page; false when it could not go on (reported).
    bool MacacoNaPagina(int codigo, Modo modo, int teclas, quint64 semente)
    {
        const QString arquivo = ArquivoDeclaracao();
        // Leaving the page before stores what it held: the rows are read once the page is shown.
        QWidget *pagina = AbrePagina(codigo);
        if (!pagina) {
            ADD_FAILURE() << "page " << codigo << " did not open";
            return false;
        }
        Linhas antes = LinhasDoArquivo(arquivo);
        Macaco m(semente, teclas, modo, janela.get(), pagina, NomeDoCaso());
        m.AoGravar([&] { antes = LinhasDoArquivo(arquivo); });
        m.Contexto(QStringLiteral("page %1, focus on %2").arg(codigo).arg(Descreve(Foco())));
        // ZORV_MACACO_VIGIA: the file's rows read after every key, so that a
        // replay stops at the key that changed them (slow: for replays only).
        const GravaAoSair *guarda = GuardaAoSair(codigo);
        QString nomeAntes;
        if (guarda && guarda->linha.first)
            if (QWidget *nome = pagina->findChild<QWidget *>(QLatin1String(guarda->linha.first)))
                nomeAntes = TextoDe(nome);
        if (qEnvironmentVariableIsSet("ZORV_MACACO_VIGIA") && modo == Modo::SemGravar)
            m.Vigia([&] {
                const Linhas agora = LinhasDoArquivo(arquivo);
                return guarda ? ConfereGuardado(*guarda, pagina, antes, agora, nomeAntes) : Diferencas(antes, agora);
            });
        {
            ScopedMessageService respostas(m.Respostas());
            if (!m.Corre())
                return false;
            // The clerk goes to another page: a page stored as a whole is
            // stored then (a field refused keeps the focus, and is not checked).
            if (guarda && guarda->saiDaPagina && janela->DeclaracaoAberta())
                for (int outra : CodigosDasPaginas())
                    if (outra < guarda->de || outra > guarda->ate) {
                        AbreNo(outra);
                        Processa();
                        break;
                    }
        }
        if (qEnvironmentVariableIsSet("ZORV_MACACO_MOSTRA"))
            fprintf(stderr, "%s", qPrintable(m.Relato()));
        if (modo == Modo::SemGravar && guarda && janela->DeclaracaoAberta()) {
            const QString d = ConfereGuardado(*guarda, pagina, antes, LinhasDoArquivo(arquivo), nomeAntes);
            EXPECT_EQ(d.toStdString(), "") << "page " << codigo << ": what a save stores\n" << qPrintable(m.Relato());
        }
        ConfereArquivo(m, arquivo, modo == Modo::SemGravar && !guarda ? &antes : nullptr);
        return true;
    }

    // SemGravar (`antes` given): the file holds what it held. Both: the file
    // holds what the program's collections read.
    bool ConfereArquivo(Macaco &m, const QString &arquivo, const Linhas *antes)
    {
        if (!janela->DeclaracaoAberta())
            return true;
        const Linhas depois = LinhasDoArquivo(arquivo);
        bool ok = true;
        if (antes) {
            const QString d = Diferencas(*antes, depois);
            EXPECT_EQ(d.toStdString(), "") << "rows changed with no key that stores\n" << qPrintable(m.Relato());
            ok = d.isEmpty();
        }
        for (bool fontes : {false, true}) {
            const QString d = Diferencas(depois, LinhasDoPrograma(janela->DeclaracaoAtual(), fontes));
            EXPECT_EQ(d.toStdString(), "") << "the program reads rows the file does not hold ("
                                          << (fontes ? "sources'" : "declaration's") << " transaction)\n"
                                          << qPrintable(m.Relato());
            ok = ok && d.isEmpty();
        }
        return ok;
    }

    // The pages taken by part `parte` of `partes`, each in its turn.
    void MacacoNasPaginas(Modo modo, int parte, int partes)
    {
        AbreTudo();
        ASSERT_FALSE(HasFatalFailure());
        const QList<int> codigos = CodigosDasPaginas();
        ASSERT_GE(codigos.size(), 30);
        const int teclas = TeclasPorCaso(150);
        // ZORV_MACACO_PAGINAS (codes joined by commas): only those pages of the case, for a replay.
        const QStringList so = qEnvironmentVariable("ZORV_MACACO_PAGINAS").split(u',', Qt::SkipEmptyParts);
        for (int i = parte; i < codigos.size(); i += partes) {
            if (!so.isEmpty() && !so.contains(QString::number(codigos[i])))
                continue;
            const quint64 semente = SementeBase() * 1000003u + quint64(codigos[i]) * 2u + (modo == Modo::Gravando);
            if (!MacacoNaPagina(codigos[i], modo, teclas, semente))
                return;
        }
    }
};

// The pages dealt out among a few cases, so that they run beside each other.
constexpr int kPartes = 4;

class MacacoPaginas : public MacacoTest, public ::testing::WithParamInterface<std::tuple<Modo, int>> {};

TEST_P(MacacoPaginas, KeysAtRandomNeitherCrashNorHangNorStoreUnasked)
{
    MacacoNasPaginas(std::get<0>(GetParam()), std::get<1>(GetParam()), kPartes);
}

INSTANTIATE_TEST_SUITE_P(Paginas, MacacoPaginas,
                         ::testing::Combine(::testing::Values(Modo::SemGravar, Modo::Gravando), ::testing::Range(0, kPartes)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == Modo::SemGravar ? "SemGravar" : "Gravando") +
                                    std::to_string(std::get<1>(info.param));
                         });

// Seeds that found a fault, replayed on their page with the keys that found it.
// Seed 99, payments abroad: a code refused in the payments grid's list was
// still being typed when the window went; the list's exit check then wrote
// into the page's members already gone and the heap broke.
TEST_F(MacacoTest, PaymentsAbroadLeftWithARefusedCodeInTheGridsList)
{
    AbreTudo();
    ASSERT_FALSE(HasFatalFailure());
    MacacoNaPagina(600, Modo::SemGravar, 143, 99u * 1000003u + 600u * 2u);
}

// Seed 2014 at 605 keys, the payments abroad's amounts: the last key, Down
// in the withheld tax's cell, leaves a row the keys before it had made
// valid, and the grid writes it. That is a key that stores, as leaving the
// panel is; the rows read after it are the ones to keep.
TEST_F(MacacoTest, PaymentsAbroadRowLeftWithinTheGridIsStored)
{
    AbreTudo();
    ASSERT_FALSE(HasFatalFailure());
    MacacoNaPagina(601, Modo::SemGravar, 605, 2014u * 1000003u + 601u * 2u);
}

// Every wizard and window of the menus, opened by its command with the
// declaration open and driven by the monkey until its keys are spent.
class MacacoJanelas : public MacacoTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(MacacoJanelas, KeysAtRandomNeitherCrashNorHangNorStoreUnasked)
{
    AbreTudo();
    ASSERT_FALSE(HasFatalFailure());
    AbrePagina(101);
    auto *acao = janela->findChild<QAction *>(QString::fromLatin1(GetParam()));
    ASSERT_NE(acao, nullptr) << GetParam();
    if (!acao->isEnabled())
        GTEST_SKIP() << GetParam() << " is not enabled here";
    const QString arquivo = ArquivoDeclaracao();
    const quint64 semente = SementeBase() * 1000003u + qHash(QByteArray(GetParam()));
    Macaco m(semente, TeclasPorCaso(150), Modo::Gravando, janela.get(), nullptr, NomeDoCaso());
    m.SetAssistente();
    m.Contexto(QStringLiteral("command ") + QString::fromLatin1(GetParam()));
    {
        ScopedMessageService respostas(m.Respostas());
        QTimer::singleShot(0, acao, &QAction::trigger);
        if (!m.Corre())
            return;
    }
    if (qEnvironmentVariableIsSet("ZORV_MACACO_MOSTRA"))
        fprintf(stderr, "%s", qPrintable(m.Relato()));
    ConfereArquivo(m, arquivo, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Comandos, MacacoJanelas,
                         ::testing::Values("MiImportar", "MiImprimir", "MiConfigurarImpressora", "MiVerificarPendencias",
                                           "MiGravarVuz", "MiTransmitirviaInternet", "MiPesquisar", "MiCalculadora",
                                           "MiReparaBancodeDados", "MiGravarCopia", "MiRestaurarCopia", "MiCopiaAuto",
                                           "ActAltera", "MiSobre", "Ouehdenovo1", "MiImportarAnosAnteriores"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
