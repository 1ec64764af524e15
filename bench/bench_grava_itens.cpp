// Stores N generated beneficiaries, one item each, through the batch path of
// the item collection (batch mode, staging table IMPITENS without its index,
// moved into ZORV_ITENS at the end) into a fresh declaration file, then
// inserts the same rows with one plain prepared INSERT into a scratch table of
// the same width: the engine's floor. Prints both times, rows per second, the
// ratio and the peak memory of the process.
//
//   bench_grava_itens [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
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

    // --- the batch path -------------------------------------------------------------
    QElapsedTimer relogio;
    qint64 msCarga = 0, msMove = 0;
    double cpu = CpuSegundos();
    relogio.start();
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
        msCarga = relogio.elapsed();
        col.SetCargaImportacao(false);
        msMove = relogio.elapsed() - msCarga;
    }
    const qint64 msLote = relogio.elapsed();
    const double cpuLote = CpuSegundos() - cpu;

    fb::Database *banco = TColecao::BancoDeclaracao();
    fb::Transaction t(banco);
    t.start();
    fb::Statement conta(banco, &t);
    conta.setSql(QStringLiteral("select count(*) from zorv_itens"));
    conta.open();
    const int gravados = conta.field(0).asInt();
    conta.close();
    t.commit();

    // --- the floor: one prepared INSERT into a table of the same width ---------------
    QStringList colunas{QStringLiteral("ZORV_ITEM_DK"), QStringLiteral("E_FONTE_DK"), QStringLiteral("TRIB_TRIBU"),
                        QStringLiteral("E_IN_PF_PJ"), QStringLiteral("E_NR_PF_PJ"), QStringLiteral("NM_NM_EMPR")};
    QStringList definicoes{QStringLiteral("ZORV_ITEM_DK INTEGER"), QStringLiteral("E_FONTE_DK INTEGER"),
                           QStringLiteral("TRIB_TRIBU VARCHAR(4)"), QStringLiteral("E_IN_PF_PJ VARCHAR(1)"),
                           QStringLiteral("E_NR_PF_PJ VARCHAR(12)"), QStringLiteral("NM_NM_EMPR VARCHAR(150)")};
    for (const char *g : kGrupos)
        for (const char *m : kMeses) {
            colunas << QStringLiteral("%1_%2").arg(QLatin1String(g), QLatin1String(m));
            definicoes << colunas.last() + QStringLiteral(" NUMERIC(18,4)");
        }
    t.start();
    fb::Statement ddl(banco, &t);
    ddl.setRawSql(QStringLiteral("CREATE TABLE BENCH_PISO (") + definicoes.join(QStringLiteral(", ")) + u')');
    ddl.execute();
    t.commit();

    relogio.restart();
    cpu = CpuSegundos();
    t.start();
    fb::Statement insere(banco, &t);
    QStringList lugares;
    for (int i = 0; i < colunas.size(); ++i)
        lugares << QStringLiteral("?");
    insere.setSql(QStringLiteral("INSERT INTO BENCH_PISO (") + colunas.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + lugares.join(QStringLiteral(", ")) + u')');
    insere.prepare();
    {
        TZorvItem item(declaracao.get(), declaracao.get());
        for (int i = 0; i < n; ++i) {
            Gera(item, i);
            insere.setParam(0, i + 1);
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
        }
    }
    t.commit();
    const qint64 msPiso = relogio.elapsed();
    const double cpuPiso = CpuSegundos() - cpu;

    const double sLote = msLote / 1000.0, sPiso = msPiso / 1000.0;
    std::printf("items requested        %d\n", n);
    std::printf("items stored           %d\n", gravados);
    std::printf("batch path             %.2f s  %.0f rows/s\n", sLote, n / std::max(sLote, 1e-3));
    std::printf("  staging %.2f s, move into ZORV_ITENS and index %.2f s, close %.2f s\n", msCarga / 1000.0,
                msMove / 1000.0, (msLote - msCarga - msMove) / 1000.0);
    std::printf("plain INSERT (floor)   %.2f s  %.0f rows/s\n", sPiso, n / std::max(sPiso, 1e-3));
    std::printf("ratio batch / floor    %.2f (elapsed)  %.2f (processor time: %.2f s / %.2f s)\n",
                sLote / std::max(sPiso, 1e-3), cpuLote / std::max(cpuPiso, 1e-3), cpuLote, cpuPiso);
    std::printf("peak memory            %.1f MB\n", PicoMemoriaKb() / 1024.0);
    declaracao.reset();
    TColecao::LiberaConexoes();
    return gravados == n ? 0 : 5;
}
