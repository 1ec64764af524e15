#pragma once
// What the benchmarks share: the program folder holding a copy of the
// installation databases, processor time, peak memory, and the floor table (a
// scratch table as wide as ZORV_ITENS, filled by one prepared INSERT).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"

namespace bench {

// The command line of a benchmark that measures each size in a child process
// of its own: the sizes, "<opcao> N" (at least `minimo`), "--dados FOLDER"
// (the installed databases) and "--filho" (this process is the child).
struct PorTamanho {
    std::vector<int> tamanhos;
    int n = 0;
    QString dados;
    bool filho = false;
};

inline PorTamanho LePorTamanho(const QStringList &args, const QString &opcao, int n, int minimo)
{
    PorTamanho p;
    p.n = n;
    p.dados = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/DADOS");
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == opcao && i + 1 < args.size())
            p.n = std::max(minimo, args[++i].toInt());
        else if (args[i] == QLatin1String("--dados") && i + 1 < args.size())
            p.dados = args[++i];
        else if (args[i] == QLatin1String("--filho"))
            p.filho = true;
        else
            p.tamanhos.push_back(std::max(1, args[i].toInt()));
    }
    if (p.tamanhos.empty())
        p.tamanhos = {10000, 100000};
    return p;
}

inline double CpuSegundos()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The processor time of the calling thread alone: the engine's own threads
// (its garbage collector cleaning up after a big load) run beside it.
inline double CpuSegundosFio()
{
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

inline long PicoMemoriaKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// The first argument: how many rows (100,000 when not given).
inline int Quantidade(int argc, char **argv)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
}

// The second argument, or the installation's data folder next to the program.
inline QString PastaOrigem(int argc, char **argv)
{
    return argc > 2 ? QString::fromLocal8Bit(argv[2])
                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/DADOS");
}

// Points ZORV_HOME at `pasta` and copies Zorv.FDB and ZORV2014PD.FDB from
// `origem` into its data folder; false, said on stderr, when one cannot be copied.
inline bool PreparaPastaPrograma(const QTemporaryDir &pasta, const QString &origem)
{
    qputenv("ZORV_HOME", pasta.path().toLocal8Bit());
    QDir().mkpath(AppPaths::dataDir());
    for (const char *nome : {"Zorv.FDB", "ZORV2014PD.FDB"}) {
        const QString destino = AppPaths::join(AppPaths::dataDir(), QString::fromLatin1(nome));
        if (!QFile::copy(origem + u'/' + QString::fromLatin1(nome), destino)) {
            std::fprintf(stderr, "cannot copy %s from %s\n", nome, qPrintable(origem));
            return false;
        }
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// Creates BENCH_PISO, as wide as ZORV_ITENS: six key and name columns, then the
// eight value families of thirteen months. Answers its column names in order.
inline QStringList CriaTabelaPiso(fb::Database *banco, fb::WholeOperation &operacao)
{
    fb::Transaction &t = operacao.transaction();
    static const char *const meses[13] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                          "AGO", "SET", "OUT", "NOV", "DEZ", "13"};
    static const char *const grupos[8] = {"VL_RENDIME",    "VL_DEDUCAO",    "VL_DEDUCAO_PO", "VL_DEDUCAO_PP",
                                          "VL_DEDUCAO_DP", "VL_DEDUCAO_PA", "VL_RETIDO",     "VL_MOLESTIA"};
    QStringList colunas{QStringLiteral("ZORV_ITEM_DK"), QStringLiteral("E_FONTE_DK"), QStringLiteral("TRIB_TRIBU"),
                        QStringLiteral("E_IN_PF_PJ"), QStringLiteral("E_NR_PF_PJ"), QStringLiteral("NM_NM_EMPR")};
    QStringList definicoes{QStringLiteral("ZORV_ITEM_DK INTEGER"), QStringLiteral("E_FONTE_DK INTEGER"),
                           QStringLiteral("TRIB_TRIBU VARCHAR(4)"), QStringLiteral("E_IN_PF_PJ VARCHAR(1)"),
                           QStringLiteral("E_NR_PF_PJ VARCHAR(12)"), QStringLiteral("NM_NM_EMPR VARCHAR(150)")};
    for (const char *g : grupos)
        for (const char *m : meses) {
            colunas << QStringLiteral("%1_%2").arg(QLatin1String(g), QLatin1String(m));
            definicoes << colunas.last() + QStringLiteral(" NUMERIC(18,4)");
        }
    t.start();
    fb::Statement ddl(banco, &t);
    ddl.setRawSql(QStringLiteral("CREATE TABLE BENCH_PISO (") + definicoes.join(QStringLiteral(", ")) + u')');
    ddl.execute();
    operacao.commit();
    return colunas;
}

// The scratch table of the beneficiaries' registry rows, BENCH_PISO_BEN, as
// wide as BENEFICIARIOS, without keys or indexes.
inline void CriaTabelaPisoBeneficiarios(fb::Database *banco, fb::WholeOperation &operacao)
{
    fb::Transaction &t = operacao.transaction();
    t.start();
    fb::Statement ddl(banco, &t);
    ddl.setRawSql(QStringLiteral("CREATE TABLE BENCH_PISO_BEN (IN_PF_PJ VARCHAR(1), NR_PF_PJ VARCHAR(12), "
                                 "NM_NM_EMPR VARCHAR(150), NM_NM_EMPR_CV VARCHAR(150))"));
    ddl.execute();
    operacao.commit();
}

// The prepared INSERT of one BENCH_PISO row, every column a parameter.
inline QString SqlInserePiso(const QStringList &colunas)
{
    QStringList lugares;
    for (int i = 0; i < colunas.size(); ++i)
        lugares << QStringLiteral("?");
    return QStringLiteral("INSERT INTO BENCH_PISO (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           lugares.join(QStringLiteral(", ")) + u')';
}

} // namespace bench
