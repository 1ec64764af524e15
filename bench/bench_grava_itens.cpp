// The import's load of items alone, as the program stores a bulk of items:
// N generated beneficiaries, one item each, stored through the import's data
// access (a staged load into a declaration without items: each item one
// prepared INSERT into ZORV_ITENS, the beneficiaries registered in groups;
// then the summary computed by the file and the one commit) into a fresh
// declaration file, without the reading of a file that bench_importacao also
// times. Then the same item rows go through one plain prepared INSERT into a
// scratch table of the same width: the engine's floor. The load also
// registers each beneficiary: a second floor inserts the item rows and the
// beneficiaries' rows, one prepared INSERT each, into scratch tables without
// keys or indexes. Prints the times, rows per second, both ratios and the
// peak memory of the process.
//
//   bench_grava_itens [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchComum.h"
#include "BenchItens.h"
#include "database/IBColecaoZorvItem.h"

using namespace bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = Quantidade(argc, argv);
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, PastaOrigem(argc, argv)))
        return 2;
    auto declaracao = NovaDeclaracao();
    // The declaration file made from the template and the connection opened
    // before the clock starts, as the floor finds them: what is timed is the
    // load (its statements prepared anew) and the storing of the items.
    { TColecaoZorvItem abre(declaracao.get(), declaracao.get()); }

    // --- the import's load ----------------------------------------------------------
    QElapsedTimer relogio;
    double cpu = CpuSegundos();
    relogio.start();
    if (const int r = GravaItens(declaracao.get(), n))
        return r;
    const qint64 msCarga = relogio.elapsed();
    const double cpuCarga = CpuSegundos() - cpu;

    fb::Database *banco = TColecao::BancoDeclaracao();
    fb::WholeOperation operacao(banco);
    fb::Transaction &t = operacao.transaction();
    t.start();
    fb::Statement conta(banco, &t);
    conta.setSql(QStringLiteral("select count(*) from zorv_itens"));
    conta.open();
    const int gravados = conta.field(0).asInt();
    conta.close();
    operacao.commit();

    // --- the floor: one prepared INSERT into a table of the same width ---------------
    const QStringList colunas = CriaTabelaPiso(banco, operacao);

    CriaTabelaPisoBeneficiarios(banco, operacao);

    // One floor run: every generated item's row through one prepared INSERT
    // and, with `registro`, its beneficiary's row through a second one.
    auto piso = [&](int primeiraChave, bool registro, qint64 &ms, double &cpuGasto) {
        relogio.restart();
        cpu = CpuSegundos();
        t.start();
        fb::Statement insere(banco, &t), beneficiario(banco, &t);
        insere.setSql(SqlInserePiso(colunas));
        insere.prepare();
        beneficiario.setSql(QStringLiteral("INSERT INTO BENCH_PISO_BEN VALUES (?, ?, ?, ?)"));
        beneficiario.prepare();
        TZorvItem item(declaracao.get(), declaracao.get());
        for (int i = 0; i < n; ++i) {
            Gera(item, i);
            insere.setParam(0, primeiraChave + i);
            insere.setParam(1, 1);
            insere.setParam(2, item.CodigoRetencao().GetCodigo());
            insere.setParam(3, QStringLiteral("1"));
            insere.setParam(4, item.Beneficiario().GetNiSemDV());
            insere.setParam(5, item.Beneficiario().Nome().GetTexto());
            auto &tr = item.Tributaveis();
            TMonetario *(TRendimentosTributaveis::*celulas[8])(quint8)
                = {&TRendimentosTributaveis::Rendimento,        &TRendimentosTributaveis::Deducoes,
                   &TRendimentosTributaveis::PrevidenciaOficial, &TRendimentosTributaveis::PrevidenciaPrivada,
                   &TRendimentosTributaveis::Dependentes,        &TRendimentosTributaveis::PensaoAlimenticia,
                   &TRendimentosTributaveis::ImpostoRetido,      &TRendimentosTributaveis::MolestiaGrave};
            for (int g = 0; g < 8; ++g)
                for (quint8 p = 1; p <= 13; ++p)
                    insere.setParam(6 + g * 13 + p - 1, fb::Value::money((tr.*celulas[g])(p)->GetValor()));
            insere.execute();
            if (registro) {
                const QString nome = item.Beneficiario().Nome().GetTexto();
                beneficiario.setParam(0, QStringLiteral("1"));
                beneficiario.setParam(1, item.Beneficiario().GetNiSemDV());
                beneficiario.setParam(2, nome);
                beneficiario.setParam(3, nome);
                beneficiario.execute();
            }
        }
        operacao.commit();
        ms = relogio.elapsed();
        cpuGasto = CpuSegundos() - cpu;
    };
    qint64 msPiso = 0, msPisoTodas = 0;
    double cpuPiso = 0, cpuPisoTodas = 0;
    piso(1, false, msPiso, cpuPiso);
    piso(n + 1, true, msPisoTodas, cpuPisoTodas);

    const double sCarga = msCarga / 1000.0, sPiso = msPiso / 1000.0;
    std::printf("items requested        %d\n", n);
    std::printf("items stored           %d\n", gravados);
    std::printf("import's load          %.2f s  %.0f rows/s\n", sCarga, n / std::max(sCarga, 1e-3));
    std::printf("plain INSERT (floor)   %.2f s  %.0f rows/s\n", sPiso, n / std::max(sPiso, 1e-3));
    std::printf("ratio load / floor     %.2f (elapsed)  %.2f (processor time: %.2f s / %.2f s)\n",
                sCarga / std::max(sPiso, 1e-3), cpuCarga / std::max(cpuPiso, 1e-3), cpuCarga, cpuPiso);
    const double sTodas = msPisoTodas / 1000.0;
    std::printf("floor of every row     %.2f s  (%d items and %d beneficiaries, two prepared INSERTs)\n", sTodas, n, n);
    std::printf("ratio load / floor of every row   %.2f (elapsed)  %.2f (processor time: %.2f s / %.2f s)\n",
                sCarga / std::max(sTodas, 1e-3), cpuCarga / std::max(cpuPisoTodas, 1e-3), cpuCarga, cpuPisoTodas);
    std::printf("peak memory            %.1f MB\n", PicoMemoriaKb() / 1024.0);
    declaracao.reset();
    TColecao::LiberaConexoes();
    return gravados == n ? 0 : 5;
}
