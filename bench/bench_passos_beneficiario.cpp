// A clerk's steps on one record of a big declaration, through the
// beneficiaries screen itself: the source holds N generated beneficiaries
// (stored through the import's load), the screen opens on them and its own
// buttons and save are driven as a click drives them: building the screen
// (with the event loop's first pass, as at the program's start), opening the page,
// the first "last", previous and next (many, across the blocks the screen
// reads), first, an amount changed and saved, a new beneficiary saved, a
// deletion (answered yes) and an undo. Each step is timed alone in
// processor time and elapsed; a step repeated gives its median and its
// slowest. A step that grows with the declaration shows as a ratio far
// above 1 between the two sizes.
//
// With no size given, runs 10,000 and 100,000 beneficiaries side by side (each
// size in a process of its own, this program started again):
//
//   bench_passos_beneficiario [N ...] [--vezes K] [--dados FOLDER]
//
// K repetitions of the repeated steps (120 unless given: more than one block
// of rows each way); FOLDER holds Zorv.FDB and ZORV2014PD.FDB (the build's
// bin/DADOS unless given).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <map>
#include <memory>
#include <vector>

// Under callgrind each step is counted alone: its counters are zeroed before
// it and dumped after it under the step's name (no-ops outside valgrind).
// Counting starts at the first step: run with --instr-atstart=no and the
// load of the declaration runs uninstrumented, so that 100,000 beneficiaries
// can be counted too.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZERA_CONTAGEM() \
    do { \
        CALLGRIND_START_INSTRUMENTATION; \
        CALLGRIND_ZERO_STATS; \
    } while (0)
#define GUARDA_CONTAGEM(passo) CALLGRIND_DUMP_STATS_AT(passo)
#else
#define ZERA_CONTAGEM()
#define GUARDA_CONTAGEM(passo)
#endif

#include "BenchComum.h"
#include "BenchItens.h"
#include "entry/FBeneficiariosZorv.h"
#include "platform/ui/MessageService.h"

using namespace bench;

namespace {

// The steps in the order they are printed.
const char *const kPassos[] = {"build", "open",     "last",  "previous", "first",  "next",
                               "edit+save", "new+save", "delete", "undo"};

struct Amostras {
    std::vector<double> cpu, ms, fio;
};

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Maximo(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// One size, in this process: prints one line a step, "step cpuMedian
// cpuSlowest msMedian msSlowest counter".
int UmTamanho(int n, int vezes, const QString &dados)
{
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, dados))
        return 2;
    ScriptedMessageService mensagens;
    mensagens.defaultYesNo = MessageService::Yes;
    ScopedMessageService servico(&mensagens);
    auto declaracao = NovaDeclaracao();
    // Names without digits: the screen's save checks a person's name.
    if (const int r = GravaItens(declaracao.get(), n, true))
        return r;

    std::map<std::string, Amostras> tempos;
    auto mede = [&](const char *passo, auto &&acao) {
        QElapsedTimer relogio;
        const double cpu = CpuSegundos();
        const double fio = CpuSegundosFio();
        relogio.start();
        ZERA_CONTAGEM();
        acao();
        GUARDA_CONTAGEM(passo);
        tempos[passo].fio.push_back((CpuSegundosFio() - fio) * 1000);
        tempos[passo].cpu.push_back((CpuSegundos() - cpu) * 1000);
        tempos[passo].ms.push_back(double(relogio.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    };
    // The screen built as the program builds it, with its declaration frame
    // at start, and the event loop's first pass over it (where its widgets
    // are first polished): long before the clerk first opens the page.
    std::unique_ptr<TFrBeneficiarios> construida;
    mede("build", [&] {
        construida = std::make_unique<TFrBeneficiarios>();
        construida->resize(1000, 700);
        QCoreApplication::processEvents();
    });
    TFrBeneficiarios &tela = *construida;
    QLabel *contador = tela.findChild<QLabel *>(QStringLiteral("lblContador"));
    auto quer = [&](bool ok, const char *oque) {
        if (!ok)
            std::fprintf(stderr, "%d beneficiaries: %s (counter \"%s\", last message \"%s\")\n", n, oque,
                         contador ? qPrintable(contador->text()) : "", qPrintable(mensagens.lastText()));
        return ok;
    };
    auto contadorE = [&](int posicao, int total) {
        return contador && contador->text() == QStringLiteral("%1/%2").arg(posicao).arg(total);
    };

    tela.Zorv = declaracao.get();
    mede("open", [&] {
        tela.Abrir(0, {}, nullptr);
        tela.show();
        tela.FrameEnter();
    });
    mede("last", [&] { tela.BbLastClick(); });
    if (!quer(contadorE(n, n), "last"))
        return 5;
    for (int k = 0; k < vezes; ++k)
        mede("previous", [&] { tela.BbPriorClick(); });
    if (!quer(contadorE(n - vezes, n), "previous"))
        return 5;
    mede("first", [&] { tela.BbFirstClick(); });
    if (!quer(contadorE(1, n), "first"))
        return 5;
    for (int k = 0; k < vezes; ++k)
        mede("next", [&] { tela.BbNextClick(); });
    if (!quer(contadorE(1 + vezes, n), "next"))
        return 5;

    // An amount changed on the record shown and saved, then one more
    // beneficiary after the last, then the record shown deleted.
    for (int k = 0; k < 5; ++k) {
        tela.Item->Tributaveis().Rendimento(1)->SetValor(Money(400000000) + k);
        tela.Item->SetAlterado(true);
        quint16 recusa = 0;
        mede("edit+save", [&] { recusa = tela.SalvaZorvItem(); });
        if (!quer(recusa == 0 && contadorE(1 + vezes, n), "edit refused or counter"))
            return 5;
    }
    tela.BbLastClick();
    int total = n;
    for (int k = 0; k < 5; ++k) {
        tela.BbAddClick();
        Gera(*tela.Item, n + k);
        tela.Item->Beneficiario().Nome().AtribuiNome(NomeSemDigitos(n + k));
        tela.Item->SetChave(QString());
        tela.Item->SetAlterado(true);
        tela.RefazTela();
        quint16 recusa = 0;
        mede("new+save", [&] { recusa = tela.SalvaZorvItem(); });
        ++total;
        if (!quer(recusa == 0 && contadorE(total, total), "new refused or counter"))
            return 5;
    }
    // Deleted in the middle (the next one takes its place) and at the end
    // (the one before it does).
    tela.BbFirstClick();
    for (int k = 0; k < vezes; ++k)
        tela.BbNextClick();
    for (int k = 0; k < 5; ++k) {
        mede("delete", [&] { tela.BbDeleteClick(); });
        --total;
        if (!quer(contadorE(1 + vezes, total), "delete in the middle"))
            return 5;
    }
    tela.BbLastClick();
    for (int k = 0; k < 3; ++k) {
        mede("delete", [&] { tela.BbDeleteClick(); });
        --total;
        if (!quer(contadorE(total, total), "delete at the end"))
            return 5;
    }
    // Undo of an amount typed and not saved, in the middle.
    tela.BbFirstClick();
    for (int k = 0; k < vezes; ++k)
        tela.BbNextClick();
    for (int k = 0; k < 5; ++k) {
        tela.Item->Tributaveis().Rendimento(2)->SetValor(Money(500000000) + k);
        tela.Item->SetAlterado(true);
        mede("undo", [&] { tela.BbDesfazerClick(); });
        if (!quer(contadorE(total, total), "undo"))
            return 5;
    }
    for (const char *passo : kPassos) {
        const Amostras &a = tempos[passo];
        std::printf("%s %.1f %.1f %.1f %.1f %.1f %.1f\n", passo, Mediana(a.cpu), Maximo(a.cpu), Mediana(a.ms),
                    Maximo(a.ms), Mediana(a.fio), Maximo(a.fio));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::PorTamanho a = bench::LePorTamanho(app.arguments(), QStringLiteral("--vezes"), 120, 1);
    const std::vector<int> &tamanhos = a.tamanhos;
    const int vezes = a.n;
    const QString &dados = a.dados;
    const bool filho = a.filho;
    if (filho)
        return UmTamanho(tamanhos.front(), vezes, dados);

    std::printf("the beneficiaries screen's steps, each timed alone; ms of processor time of the process (proc.:\n"
                "the engine's own threads, such as its garbage collector after the load, included), elapsed, and\n"
                "processor time of the thread that runs the step (thread);\n"
                "previous and next %d times each, edit and new 5 times, delete 8, undo 5\n",
                vezes);
    std::printf("%13s | %-10s | %8s %8s | %8s %8s | %8s %8s\n", "beneficiaries", "step", "proc.", "proc.", "elapsed",
                "elapsed", "thread", "thread");
    std::printf("%13s | %-10s | %8s %8s | %8s %8s | %8s %8s\n", "", "", "median", "slowest", "median", "slowest",
                "median", "slowest");
    std::map<std::string, std::vector<double>> piores;
    for (int n : tamanhos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QString::number(n), QStringLiteral("--filho"), QStringLiteral("--vezes"), QString::number(vezes),
                 QStringLiteral("--dados"), dados});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "the run of %d beneficiaries failed (%d)\n", n, p.exitCode());
            return 3;
        }
        const QStringList linhas = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(u'\n');
        for (const QString &linha : linhas) {
            const QStringList v = linha.split(u' ');
            if (v.size() != 7)
                return 3;
            std::printf("%13d | %-10s | %8s %8s | %8s %8s | %8s %8s\n", n, qPrintable(v[0]), qPrintable(v[1]),
                        qPrintable(v[2]), qPrintable(v[3]), qPrintable(v[4]), qPrintable(v[5]), qPrintable(v[6]));
            piores[v[0].toStdString()].push_back(v[2].toDouble());
        }
    }
    if (tamanhos.size() >= 2) {
        std::printf("slowest processor time of each step, largest size / smallest:");
        for (const char *passo : kPassos) {
            const auto &v = piores[passo];
            if (v.size() >= 2)
                std::printf(" %s %.2f", passo, v.back() / std::max(v.front(), 0.5));
        }
        std::printf("\n");
    }
    return 0;
}
