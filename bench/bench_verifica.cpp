// Checks a declaration of N generated beneficiaries (one item each, stored
// through the import's load) for pending errors, as the
// pending-error window runs it: opened through the catalogue, the whole walk
// of the rules into the list. In the same run one plain forward-only SELECT of
// the same beneficiary and item rows gives the engine's floor. Prints both
// times, the ratio (elapsed and processor time), the findings and the peak
// memory of the process.
//
//   bench_verifica [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchComum.h"
#include "BenchItens.h"
#include "database/IBColecaoZorv.h"
#include "delivery/ZorvVerifica.h"
#include "model/Erros.h"

using namespace bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = Quantidade(argc, argv);
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, PastaOrigem(argc, argv)))
        return 2;

    // --- the declaration: catalogued, complete, N beneficiaries through the import's load -
    auto declaracao = DeclaracaoDeProva2013();
    declaracao->GetResponsavel()->SetNiSemDV(QStringLiteral("987654321"));
    declaracao->GetResponsavel()->Nome().SetTexto(QStringLiteral("RESPONSAVEL DA EMPRESA"));
    declaracao->GetResponsavel()->Fone().DDD().SetTexto(QStringLiteral("61"));
    declaracao->GetResponsavel()->Fone().Numero().SetTexto(QStringLiteral("33334444"));
    declaracao->GetResponsavel()->Email().SetTexto(QStringLiteral("a@b.com"));
    declaracao->GetRespCnpj()->SetNiSemDV(QStringLiteral("987654321"));
    try {
        TColecaoZorv catalogo;
        catalogo.NovaDeclaracao(*declaracao);
        catalogo.GravaDeclaracao(*declaracao);
        if (const int r = GravaItens(declaracao.get(), n, true))
            return r;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the declaration cannot be made: %s\n", e.what());
        return 3;
    }
    const QString arquivoBanco = TColecao::BancoDeclaracao()->databaseName();
    TColecao::FechaBancoDeclaracao();

    // --- the floors: plain forward-only SELECTs of the rows the check reads ----------------
    // The first reads the beneficiary and item rows; the second also the items'
    // court-suspended and exempt rows, which the check reads with every item.
    struct Piso {
        qint64 ms = 0;
        double cpu = 0;
        qint64 linhas = 0;
    };
    auto lePiso = [&arquivoBanco](std::initializer_list<const char *> consultas) {
        Piso piso;
        QElapsedTimer relogio;
        const double cpu = CpuSegundos();
        relogio.start();
        fb::Database b(arquivoBanco);
        b.connect();
        fb::Transaction t(&b, {QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
        qint64 soma = 0;
        for (const char *sql : consultas) {
            fb::Statement q(&b, &t);
            q.setSql(QLatin1String(sql));
            for (q.open(); !q.eof(); q.next()) {
                for (int c = 0; c < q.fieldCount(); ++c)
                    soma += q.field(c).asString().size() & 1;
                ++piso.linhas;
            }
        }
        t.end();
        if (soma < 0)
            std::printf("%lld\n", static_cast<long long>(soma));
        piso.ms = relogio.elapsed();
        piso.cpu = CpuSegundos() - cpu;
        return piso;
    };
    const Piso pisoItens = lePiso({"SELECT * FROM BENEFICIARIOS", "SELECT * FROM ZORV_ITENS"});
    const Piso pisoTudo = lePiso({"SELECT * FROM BENEFICIARIOS", "SELECT * FROM ZORV_ITENS", "SELECT * FROM JUDICIAIS",
                                  "SELECT * FROM ISENTOS"});
    const qint64 msPiso = pisoItens.ms;
    const double cpuPiso = pisoItens.cpu;
    const qint64 linhasPiso = pisoItens.linhas;
    QElapsedTimer relogio;
    double cpu = 0;

    // --- the check ---------------------------------------------------------------------------
    relogio.start();
    cpu = CpuSegundos();
    TFrZorvVerifica frame;
    frame.Declaracoes = {declaracao->GetAnoCalendario() + declaracao->GetContribuinte()->GetNiSemDV()};
    int verificados = 0;
    frame.VerificaDeclaracoes(verificados);
    const qint64 msVerifica = relogio.elapsed();
    const double cpuVerifica = CpuSegundos() - cpu;

    const double sPiso = msPiso / 1000.0, sVerifica = msVerifica / 1000.0;
    std::printf("beneficiaries          %d (items checked %d)\n", n, verificados);
    std::printf("findings               %d errors, %d warnings, %d rows listed\n", frame.NumErros(),
                frame.NumAvisos(), frame.CdsVerifica().RecordCount());
    std::printf("check                  %.2f s  %.0f items/s\n", sVerifica, n / std::max(sVerifica, 1e-3));
    std::printf("plain SELECT (floor)   %.2f s  (%lld rows)\n", sPiso, static_cast<long long>(linhasPiso));
    std::printf("ratio check / floor    %.2f (elapsed)  %.2f (processor time: %.2f s / %.2f s)\n",
                sVerifica / std::max(sPiso, 1e-3), cpuVerifica / std::max(cpuPiso, 1e-3), cpuVerifica, cpuPiso);
    std::printf("floor of every row     %.2f s  (%lld rows: with the court-suspended and exempt rows)\n",
                pisoTudo.ms / 1000.0, static_cast<long long>(pisoTudo.linhas));
    std::printf("ratio check / every row  %.2f (elapsed)  %.2f (processor time)\n",
                sVerifica / std::max(pisoTudo.ms / 1000.0, 1e-3), cpuVerifica / std::max(pisoTudo.cpu, 1e-3));
    std::printf("peak memory            %.1f MB\n", PicoMemoriaKb() / 1024.0);
    if (frame.NumErros() > 0) {
        TClientDataSet &cds = frame.CdsVerifica();
        int k = 0;
        for (cds.First(); !cds.Eof() && k < 8; cds.Next(), ++k)
            std::printf("  %s\n", qPrintable(cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString()));
    }
    TColecao::LiberaConexoes();
    return frame.NumErros() == 0 ? 0 : 6;
}
