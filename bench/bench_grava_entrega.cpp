// Writes the delivery file of a declaration of N generated beneficiaries (one
// item each, stored through the import's load), and in the
// same run reads the same rows with one plain forward-only SELECT: the
// engine's floor. Prints both times, the ratio (elapsed and processor time),
// the file's size and the peak memory of the process.
//
//   bench_grava_entrega [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "BenchComum.h"
#include "BenchItens.h"
#include "delivery/ZorvGravacao.h"

using namespace bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = Quantidade(argc, argv);
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, PastaOrigem(argc, argv)))
        return 2;
    auto declaracao = NovaDeclaracao();

    // --- the declaration: N beneficiaries through the import's load ---------------
    if (const int r = GravaItens(declaracao.get(), n))
        return r;
    fb::Database *banco = TColecao::BancoDeclaracao();
    const QString arquivoBanco = banco->databaseName();
    {
        fb::WholeOperation operacao(banco);
        fb::Transaction &t = operacao.transaction();
        fb::Statement q(banco, &t);
        q.setRawSql(QStringLiteral("UPDATE OR INSERT INTO ZORVS (ZORV_DK, IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, "
                                   "RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, ED_EMAIL, IN_REMESSA, IN_NATUREZADECLAR, "
                                   "RESP_NO_CNPJ, IN_OSTENSIVO) VALUES (1, '2', '123456780001', '2014', "
                                   "'EMPRESA DO BANCO DE PROVA', '987654321', 'RESPONSAVEL', '61', '33334444', "
                                   "'A@B.COM', 'N', 0, '987654321', 'N') MATCHING (ZORV_DK)"));
        q.execute();
        operacao.commit();
    }
    TColecao::LiberaConexoes();

    // --- the floor: one plain forward-only SELECT of the same rows ----------------------
    QElapsedTimer relogio;
    double cpu = CpuSegundos();
    relogio.start();
    qint64 linhasPiso = 0;
    {
        fb::Database b(arquivoBanco);
        b.connect();
        fb::Transaction t(&b, {QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
        fb::Statement q(&b, &t);
        q.setSql(QStringLiteral("SELECT * FROM ZORV_ITENS ORDER BY TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ"));
        qint64 soma = 0;
        for (q.open(); !q.eof(); q.next()) {
            for (int c = 0; c < q.fieldCount(); ++c)
                soma += q.field(c).asMoney() & 1;
            ++linhasPiso;
        }
        t.end();
        if (soma < 0)
            std::printf("%lld\n", static_cast<long long>(soma));
    }
    const qint64 msPiso = relogio.elapsed();
    const double cpuPiso = CpuSegundos() - cpu;

    // --- the delivery file ------------------------------------------------------------------
    relogio.restart();
    cpu = CpuSegundos();
    TfoGravacao escritor;
    escritor.ArquivoBanco = arquivoBanco;
    escritor.AnoCodigos = escritor.AnoCalendario = 2014;
    escritor.Retificadora = QStringLiteral("O");
    escritor.UF = QStringLiteral("DF");
    TProgressoGravacao gauge;
    gauge.Maximo = n;
    bool cancelado = true;
    QString caminho = pasta.filePath(QStringLiteral("12345678000195-ZORV-2014-2014-ORIGI-NORMAL.dec"));
    const qint16 r = escritor.GravaDeclaracao(caminho, cancelado, gauge, false);
    const qint64 msGrava = relogio.elapsed();
    const double cpuGrava = CpuSegundos() - cpu;
    if (r != TfoGravacao::Gravado) {
        std::fprintf(stderr, "writing failed (%d): %s\n", r, qPrintable(escritor.MensagemErro));
        return 5;
    }

    const double sPiso = msPiso / 1000.0, sGrava = msGrava / 1000.0;
    std::printf("beneficiaries          %d (written %d)\n", n, escritor.QtdBeneficiariosPF + escritor.QtdBeneficiariosPJ);
    std::printf("delivery file          %.1f MB\n", QFileInfo(caminho).size() / 1048576.0);
    std::printf("writing                %.2f s  %.0f rows/s\n", sGrava, n / std::max(sGrava, 1e-3));
    std::printf("plain SELECT (floor)   %.2f s  %.0f rows/s (%lld rows)\n", sPiso, n / std::max(sPiso, 1e-3),
                static_cast<long long>(linhasPiso));
    std::printf("ratio writing / floor  %.2f (elapsed)  %.2f (processor time: %.2f s / %.2f s)\n",
                sGrava / std::max(sPiso, 1e-3), cpuGrava / std::max(cpuPiso, 1e-3), cpuGrava, cpuPiso);
    std::printf("peak memory            %.1f MB\n", PicoMemoriaKb() / 1024.0);
    declaracao.reset();
    return 0;
}
