// A clerk adding beneficiaries to a big declaration: the declaring source
// holds N generated beneficiaries (stored through the import's load), and new
// ones are saved one after another through the item collection as the
// beneficiaries screen saves them (the browse in blocks, each new item shown
// as the browse's last row), each followed by the screen's counter (the
// source's total and the item's position). Each save is timed alone,
// processor time and elapsed; the first is apart, the later ones give the
// median and the slowest. A save that grows with the declaration shows here
// as a ratio far above 1 between the two sizes.
//
// With no size given, runs 10,000 and 100,000 beneficiaries side by side (each
// size in a process of its own, this program started again) and prints one
// line for each:
//
//   bench_inclui_beneficiario [N ...] [--novos K] [--dados FOLDER]
//
// K new beneficiaries a size (30 unless given); FOLDER holds Zorv.FDB and
// ZORV2014PD.FDB (the build's bin/DADOS unless given).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <vector>

#include "BenchComum.h"
#include "BenchItens.h"
#include "database/IBColecaoZorvItem.h"

using namespace bench;

namespace {

struct Tempo {
    double cpuMs = 0;
    double ms = 0;
};

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Maximo(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// One size, in this process: prints one line of figures (see main).
int UmTamanho(int n, int novos, const QString &dados)
{
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, dados))
        return 2;
    auto declaracao = NovaDeclaracao();
    QElapsedTimer relogio;
    relogio.start();
    if (const int r = GravaItens(declaracao.get(), n))
        return r;
    const qint64 msCarga = relogio.elapsed();

    // The screen's collection: the browse in blocks, nothing shown yet.
    TColecaoZorvItem col(declaracao.get(), declaracao.get());
    col.SetLeituraSequencial(false);
    const int fonte = declaracao->GetChaveFonte().toInt();
    std::vector<double> cpuSalva, msSalva, cpuContador;

    Tempo primeira;
    double primeiroContador = 0;
    TZorvItem item(declaracao.get(), declaracao.get());
    for (int k = 0; k < novos; ++k) {
        Gera(item, n + k);
        item.SetChave(QString());
        double cpu = CpuSegundos();
        relogio.restart();
        if (col.Grava(item) != 1) {
            std::fprintf(stderr, "new beneficiary %d not added\n", k);
            return 4;
        }
        const Tempo salva{(CpuSegundos() - cpu) * 1000, double(relogio.nsecsElapsed()) / 1e6};
        cpu = CpuSegundos();
        const int total = col.TotalBeneficiariosFonte(fonte);
        const int posicao = col.PosicaoItem(fonte, item.GetChave().toInt());
        const double contador = (CpuSegundos() - cpu) * 1000;
        if (total != n + k + 1 || posicao != total) {
            std::fprintf(stderr, "counter %d/%d after new beneficiary %d of %d\n", posicao, total, k, n);
            return 5;
        }
        if (col.ConsultaNavegacao != col.ConsultaUltimoBloco() || col.ConsultaNavegacao->field(0).asInt()
                                                                        != item.GetChave().toInt()) {
            std::fprintf(stderr, "the browse does not stand on new beneficiary %d\n", k);
            return 6;
        }
        if (k == 0) {
            primeira = salva;
            primeiroContador = contador;
        } else {
            cpuSalva.push_back(salva.cpuMs);
            msSalva.push_back(salva.ms);
            cpuContador.push_back(contador);
        }
    }
    std::printf("%d %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", n, primeira.cpuMs, primeira.ms, primeiroContador,
                Mediana(cpuSalva), Maximo(cpuSalva), Mediana(msSalva), Maximo(msSalva), Maximo(cpuContador),
                msCarga / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::PorTamanho a = bench::LePorTamanho(app.arguments(), QStringLiteral("--novos"), 30, 2);
    const std::vector<int> &tamanhos = a.tamanhos;
    const int novos = a.n;
    const QString &dados = a.dados;
    const bool filho = a.filho;
    if (filho)
        return UmTamanho(tamanhos.front(), novos, dados);

    std::printf("new beneficiaries saved one by one, %d a size; ms of processor time (proc.) and elapsed\n", novos);
    std::printf("%13s | %-26s | %-43s | %s\n", "", "first new one", "each later one", "");
    std::printf("%13s | %6s %8s %10s | %6s %7s %8s %8s %10s | %s\n", "beneficiaries", "proc.", "elapsed", "counter",
                "proc.", "slowest", "elapsed", "slowest", "counter", "declaration made in");
    std::printf("%13s | %6s %8s %10s | %6s %7s %8s %8s %10s |\n", "", "", "", "proc.", "median", "", "median", "",
                "slowest");
    std::vector<double> medianas;
    for (int n : tamanhos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QString::number(n), QStringLiteral("--filho"),
                                                          QStringLiteral("--novos"), QString::number(novos),
                                                          QStringLiteral("--dados"), dados});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "the run of %d beneficiaries failed (%d)\n", n, p.exitCode());
            return 3;
        }
        const QStringList v = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(u' ');
        if (v.size() != 10)
            return 3;
        std::printf("%13d | %6s %8s %10s | %6s %7s %8s %8s %10s | %s s\n", n, qPrintable(v[1]), qPrintable(v[2]),
                    qPrintable(v[3]), qPrintable(v[4]), qPrintable(v[5]), qPrintable(v[6]), qPrintable(v[7]),
                    qPrintable(v[8]), qPrintable(v[9]));
        medianas.push_back(v[4].toDouble());
    }
    if (medianas.size() >= 2)
        std::printf("ratio of the median processor time, largest / smallest size: %.2f\n",
                    medianas.back() / std::max(medianas.front(), 0.01));
    std::printf("peak memory of this process %.1f MB\n", PicoMemoriaKb() / 1024.0);
    return 0;
}
