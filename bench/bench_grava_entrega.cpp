// Writes the delivery file of a declaration of N generated beneficiaries (one
// item each, stored through the batch path of the item collection), and in the
// same run reads the same rows with one plain forward-only SELECT: the
// engine's floor. Prints both times, the ratio (elapsed and processor time),
// the file's size and the peak memory of the process.
//
//   bench_grava_entrega [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "delivery/ZorvGravacao.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/os/AppPaths.h"

namespace {

const char *kMeses[13] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ", "13"};
const char *kGrupos[8] = {"VL_RENDIME",    "VL_DEDUCAO",    "VL_DEDUCAO_PO", "VL_DEDUCAO_PP",
                          "VL_DEDUCAO_DP", "VL_DEDUCAO_PA", "VL_RETIDO",     "VL_MOLESTIA"};

double CpuSegundos()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

long PicoMemoriaKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

QString Cpf(int i) { return QString::number(100000000 + i); }

// One beneficiary's item: income every month, official pension, withheld tax.
void Gera(TZorvItem &item, int i)
{
    item.Limpa();
    item.Beneficiario().AtribuiNiSemDV(Cpf(i));
    item.Beneficiario().Nome().AtribuiNome(QStringLiteral("BENEFICIARIO %1").arg(i));
    item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    for (quint8 p = 1; p <= 13; ++p) {
        item.Tributaveis().Rendimento(p)->SetValor(Money(350000000) + i * 100 + p);
        item.Tributaveis().PrevidenciaOficial(p)->SetValor(Money(38500000) + p);
        item.Tributaveis().ImpostoRetido(p)->SetValor(Money(12345600) + i);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const QString origem = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/DADOS");

    QTemporaryDir pasta;
    qputenv("ZORV_HOME", pasta.path().toLocal8Bit());
    QDir().mkpath(AppPaths::dataDir());
    for (const char *nome : {"Zorv.FDB", "ZORV2014PD.FDB"}) {
        const QString destino = AppPaths::join(AppPaths::dataDir(), QString::fromLatin1(nome));
        if (!QFile::copy(origem + u'/' + QString::fromLatin1(nome), destino)) {
            std::fprintf(stderr, "cannot copy %s from %s\n", nome, qPrintable(origem));
            return 2;
        }
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
        return CriaColecao<TColecaoCodigoRetencao>(fonte, QStringLiteral("2014"), false, QStringLiteral("J"), quint8(8));
    };

    auto declaracao = std::make_unique<TZorv>();
    declaracao->GetContribuinte()->AtribuiNiSemDV(QStringLiteral("123456780001"));
    declaracao->ValidaESetAnoCalendario(QStringLiteral("2014"));
    declaracao->SetChaveDeclaracao(QStringLiteral("1"));
    declaracao->GetResumo()->Zera();
    declaracao->GetResumoDeclaracao()->Zera();

    // --- the declaration: N beneficiaries through the batch path --------------------
    {
        TColecaoZorvItem col(declaracao.get(), declaracao.get());
        if (FalhaBancoDeclaracao)
            return 3;
        col.SetLeituraSequencial(true);
        col.SetInterativo(false);
        col.SetCargaImportacao(true);
        TZorvItem item(declaracao.get(), declaracao.get());
        for (int i = 0; i < n; ++i) {
            Gera(item, i);
            if (col.Grava(item) != 1) {
                std::fprintf(stderr, "item %d not added\n", i);
                return 4;
            }
        }
        col.SetCargaImportacao(false);
    }
    fb::Database *banco = TColecao::BancoDeclaracao();
    const QString arquivoBanco = banco->databaseName();
    {
        fb::Transaction t(banco);
        fb::Statement q(banco, &t);
        q.setRawSql(QStringLiteral("UPDATE OR INSERT INTO ZORVS (ZORV_DK, IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, "
                                   "RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, ED_EMAIL, IN_REMESSA, IN_NATUREZADECLAR, "
                                   "RESP_NO_CNPJ, IN_OSTENSIVO) VALUES (1, '2', '123456780001', '2014', "
                                   "'EMPRESA DO BANCO DE PROVA', '987654321', 'RESPONSAVEL', '61', '33334444', "
                                   "'A@B.COM', 'N', 0, '987654321', 'N') MATCHING (ZORV_DK)"));
        q.execute();
        t.commit();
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
        t.end(fb::Transaction::Action::Rollback);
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
