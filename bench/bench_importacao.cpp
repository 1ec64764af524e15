// Benchmark of the import: writes a current-layout declaration file of N
// beneficiaries of the declarant (a beneficiary line and fourteen value lines
// each), analyses it and imports it into a fresh declaration file, then inserts
// the same item rows with one plain prepared INSERT into a scratch table of the
// same width (the engine's floor). Prints the times, the ratio (elapsed and
// processor time) and the peak memory of the process.
//
//   bench_importacao [beneficiaries] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include "database/IBColecao.h"
#include "model/Contribuinte.h"
#include "platform/os/AppPaths.h"
#include "validador/Analisador.h"
#include "validador/ArquivoDados.h"
#include "validador/ConsultaImportacaoTabelas.h"
#include "validador/Importacao.h"

namespace {

long PicoMemoriaKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

double Cpu()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

const char *const kValores[] = {"RTRT", "RTPO", "RTPP", "RTDP", "RTPA", "RTIRF", "CJAA",
                                "CJAC", "ESRT", "ESPO", "ESPP", "ESDP", "ESPA", "RIP65"};

QString Cpf(int i)
{
    const QString base = QString::number(100000000 + qint64(i) * 7);
    return base + TCpf::CalculaDV(base);
}

// Names are letters only.
QByteArray Nome(int i)
{
    QByteArray nome = "BENEFICIARIO ";
    for (int n = i % 17576; nome.size() < 16; n /= 26)
        nome += char('A' + n % 26);
    return nome;
}

bool GeraArquivo(const QString &nome, int beneficiarios)
{
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    auto escreve = [&](const QByteArray &l) {
        f.write(l);
        f.write("\r\n");
    };
    escreve("ZORV|2014|2013|N||F8UCL6S|");
    escreve("RESPO|12345678909|JOAO DA SILVA|61|33334444||||");
    escreve("DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||");
    escreve("IDREC|0561|");
    for (int i = 0; i < beneficiarios; ++i) {
        escreve("BPFDEC|" + Cpf(i).toLatin1() + "|" + Nome(i) + "||");
        for (const char *v : kValores)
            escreve(QByteArray(v) + "|150000|150000|150000|150000|150000|150000|150000|150000|150000|150000|150000|"
                                   "150000|150000|");
    }
    escreve("FIMZORV|");
    return true;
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
    QDir().mkpath(AppPaths::tempDir());
    for (const char *nome : {"Zorv.FDB", "ZORV2014PD.FDB"}) {
        const QString destino = AppPaths::join(AppPaths::dataDir(), QString::fromLatin1(nome));
        if (!QFile::copy(origem + u'/' + QString::fromLatin1(nome), destino)) {
            std::fprintf(stderr, "cannot copy %s from %s\n", nome, qPrintable(origem));
            return 2;
        }
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    auto tabelas = std::make_shared<TConsultaImportacaoTabelas>();
    if (!tabelas->CarregaArquivos(QStringLiteral(ZORV_SOURCE_DIR "/src/database/sql/dados"))) {
        std::fprintf(stderr, "reference data files not found\n");
        return 1;
    }
    const QString arquivo = pasta.filePath(QStringLiteral("declaracao.txt"));
    if (!GeraArquivo(arquivo, n))
        return 1;

    TArquivoDados &d = TArquivoDados::Instancia();
    d.DefineConsulta(tabelas);
    QElapsedTimer relogio;
    relogio.start();
    double cpu = Cpu();
    if (!AnalisaArquivoCompleto(arquivo) || d.QtdErros != 0) {
        std::fprintf(stderr, "analysis failed: %u errors\n", d.QtdErros);
        return 3;
    }
    const qint64 msAnalise = relogio.elapsed();
    const double cpuAnalise = Cpu() - cpu;
    d.ArquivoBanco = QStringLiteral("ZORV2014BENCH.FDB");
    relogio.restart();
    cpu = Cpu();
    const TFimImportacao fim = ImportaArquivoCompleto(arquivo);
    const qint64 msImporta = relogio.elapsed();
    const double cpuImporta = Cpu() - cpu;
    if (fim != TFimImportacao::Concluida) {
        std::fprintf(stderr, "import did not finish\n");
        return 4;
    }
    std::printf("analysis: %.2f s elapsed, %.2f s processor\n", msAnalise / 1000.0, cpuAnalise);
    std::printf("import:   %.2f s elapsed, %.2f s processor, %d items added\n", msImporta / 1000.0, cpuImporta,
                d.BeneficiariosAdicionados);

    // --- the floor: the same item rows through one prepared INSERT --------------------
    fb::Database *banco = TColecao::BancoDeclaracao();
    fb::Transaction t(banco);
    static const char *kMeses[13] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                     "AGO", "SET", "OUT", "NOV", "DEZ", "13"};
    static const char *kGrupos[8] = {"VL_RENDIME",    "VL_DEDUCAO",    "VL_DEDUCAO_PO", "VL_DEDUCAO_PP",
                                     "VL_DEDUCAO_DP", "VL_DEDUCAO_PA", "VL_RETIDO",     "VL_MOLESTIA"};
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
    cpu = Cpu();
    t.start();
    fb::Statement insere(banco, &t);
    QStringList lugares;
    for (int i = 0; i < colunas.size(); ++i)
        lugares << QStringLiteral("?");
    insere.setSql(QStringLiteral("INSERT INTO BENCH_PISO (") + colunas.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + lugares.join(QStringLiteral(", ")) + u')');
    for (int i = 0; i < n; ++i) {
        insere.setParam(0, i + 1);
        insere.setParam(1, 1);
        insere.setParam(2, QStringLiteral("0561"));
        insere.setParam(3, QStringLiteral("1"));
        insere.setParam(4, Cpf(i).left(9));
        insere.setParam(5, QString::fromLatin1(Nome(i)));
        for (int c = 6; c < colunas.size(); ++c)
            insere.setParam(c, fb::Value::scaled(150000, 2));
        insere.execute();
    }
    t.commit();
    const qint64 msPiso = relogio.elapsed();
    const double cpuPiso = Cpu() - cpu;
    std::printf("floor:    %.2f s elapsed, %.2f s processor (%d rows, one prepared INSERT)\n", msPiso / 1000.0,
                cpuPiso, n);
    std::printf("ratio import/floor: %.2f elapsed, %.2f processor\n", double(msImporta) / double(qMax<qint64>(1, msPiso)),
                cpuImporta / qMax(0.001, cpuPiso));
    std::printf("peak memory: %ld kB\n", PicoMemoriaKb());
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();
    return 0;
}
