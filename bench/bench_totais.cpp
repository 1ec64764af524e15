// The totals reports of a declaration of N generated beneficiaries (one item
// each, stored through the import's load, catalogued):
// "Totais por código" synthetic and analytic and "Total mensal por código",
// each run into recorded pages as the preview runs it. In the same run one
// plain forward-only SELECT of the same item rows (with their court-suspended
// and exempt rows, which the reports read too) gives the engine's floor.
// Prints the times, the pages, the ratios to the floor (elapsed and processor
// time) and the peak memory of the process after each report.
//
//   bench_totais [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QElapsedTimer>
#include <QGuiApplication>

#include "BenchComum.h"
#include "BenchItens.h"
#include "database/IBColecaoZorv.h"
#include "platform/report/ReportPreview.h"
#include "reports/FRelatoBenefPorCodigo2010.h"
#include "reports/FRelatoTotalMensalCodigo2010.h"

using namespace bench;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = Quantidade(argc, argv);
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, PastaOrigem(argc, argv)))
        return 2;

    // --- the declaration: catalogued, N beneficiaries through the import's load -------------
    auto declaracao = DeclaracaoDeProva2013();
    TColecaoZorv catalogo;
    try {
        catalogo.NovaDeclaracao(*declaracao);
        if (const int r = GravaItens(declaracao.get(), n))
            return r;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the declaration cannot be made: %s\n", e.what());
        return 3;
    }
    const QString arquivoBanco = TColecao::BancoDeclaracao()->databaseName();
    TColecao::FechaBancoDeclaracao();

    // --- the floor: plain forward-only SELECTs of the rows the reports read -----------------
    QElapsedTimer relogio;
    double cpu = CpuSegundos();
    relogio.start();
    qint64 linhasPiso = 0;
    {
        fb::Database b(arquivoBanco);
        b.connect();
        fb::Transaction t(&b, {QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
        qint64 soma = 0;
        for (const char *sql : {"SELECT * FROM ZORV_ITENS", "SELECT * FROM JUDICIAIS", "SELECT * FROM ISENTOS"}) {
            fb::Statement q(&b, &t);
            q.setSql(QLatin1String(sql));
            for (q.open(); !q.eof(); q.next()) {
                for (int c = 0; c < q.fieldCount(); ++c)
                    soma += q.field(c).asString().size() & 1;
                ++linhasPiso;
            }
        }
        t.end();
        if (soma < 0)
            std::printf("%lld\n", static_cast<long long>(soma));
    }
    const double sPiso = relogio.elapsed() / 1000.0;
    const double cpuPiso = CpuSegundos() - cpu;
    std::printf("beneficiaries            %d\n", n);
    std::printf("plain SELECT (floor)     %.2f s  (%lld rows)  processor %.2f s\n", sPiso,
                static_cast<long long>(linhasPiso), cpuPiso);

    // What the item procedure alone costs: the reports read the items through it.
    relogio.restart();
    cpu = CpuSegundos();
    {
        fb::Database b(arquivoBanco);
        b.connect();
        fb::Transaction t(&b, {QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
        fb::Statement q(&b, &t);
        q.setSql(QStringLiteral("SELECT * FROM BUSCA_ZORV_ITENS_CHAVE(1)"));
        qint64 linhas = 0;
        for (q.open(); !q.eof(); q.next())
            ++linhas;
        t.end();
        std::printf("item procedure alone     %.2f s  (%lld rows)  processor %.2f s\n", relogio.elapsed() / 1000.0,
                    static_cast<long long>(linhas), CpuSegundos() - cpu);
    }

    RecordingPreviewHost host;
    ScopedPreviewHost escopo(&host);
    const auto mede = [&](const char *nome, const std::function<void()> &roda) {
        host.blocks.clear();
        relogio.restart();
        cpu = CpuSegundos();
        roda();
        const double s = relogio.elapsed() / 1000.0;
        const double c = CpuSegundos() - cpu;
        int paginas = 0;
        for (const auto &b : host.blocks)
            paginas += b->availablePages();
        std::printf("%-24s %.2f s  %d pages  ratio %.2f (elapsed)  %.2f (processor %.2f s)  peak %.1f MB\n", nome, s,
                    paginas, s / std::max(sPiso, 1e-3), c / std::max(cpuPiso, 1e-3), c, PicoMemoriaKb() / 1024.0);
        host.blocks.clear();
    };
    mede("totals, synthetic", [&] { ImprimeBenefPorCodigo(*declaracao, catalogo, true, false); });
    mede("monthly totals", [&] { ImprimeTotalMensalCodigo(*declaracao, catalogo, true); });
    mede("totals, analytic", [&] { ImprimeBenefPorCodigo(*declaracao, catalogo, true, true); });
    TColecao::LiberaConexoes();
    return 0;
}
