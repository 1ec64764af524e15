// Benchmark of the import: writes a current-layout declaration file of N
// beneficiaries of the declarant (a beneficiary line and fourteen value lines
// each), analyses it and imports it into a fresh declaration file, then inserts
// the same item rows with one plain prepared INSERT into a scratch table of the
// same width (the engine's floor). The import stores four rows for each
// beneficiary (the item, its court-suspended and its exempt values, the
// beneficiary registry): a second floor inserts those four rows into scratch
// tables of the same widths, one prepared INSERT each. Prints the times, both
// ratios (elapsed and processor time) and the peak memory of the process.
//
//   bench_importacao [beneficiaries] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchComum.h"
#include "database/IBColecao.h"
#include "model/Contribuinte.h"
#include "validador/Analisador.h"
#include "validador/ArquivoDados.h"
#include "validador/ConsultaImportacaoTabelas.h"
#include "validador/Importacao.h"

using namespace bench;

namespace {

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
    const int n = Quantidade(argc, argv);
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, PastaOrigem(argc, argv)))
        return 2;
    QDir().mkpath(AppPaths::tempDir());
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
    double cpu = CpuSegundos();
    if (!AnalisaArquivoCompleto(arquivo) || d.QtdErros != 0) {
        std::fprintf(stderr, "analysis failed: %u errors\n", d.QtdErros);
        return 3;
    }
    const qint64 msAnalise = relogio.elapsed();
    const double cpuAnalise = CpuSegundos() - cpu;
    d.ArquivoBanco = QStringLiteral("ZORV2014BENCH.FDB");
    relogio.restart();
    cpu = CpuSegundos();
    const TFimImportacao fim = ImportaArquivoCompleto(arquivo);
    const qint64 msImporta = relogio.elapsed();
    const double cpuImporta = CpuSegundos() - cpu;
    if (fim != TFimImportacao::Concluida) {
        std::fprintf(stderr, "import did not finish\n");
        return 4;
    }
    std::printf("analysis: %.2f s elapsed, %.2f s processor\n", msAnalise / 1000.0, cpuAnalise);
    std::printf("import:   %.2f s elapsed, %.2f s processor, %d items added\n", msImporta / 1000.0, cpuImporta,
                d.BeneficiariosAdicionados);

    // --- the floor: the same item rows through one prepared INSERT --------------------
    fb::Database *banco = TColecao::BancoDeclaracao();
    fb::WholeOperation operacao(banco);
    fb::Transaction &t = operacao.transaction();
    const QStringList colunas = CriaTabelaPiso(banco, operacao);
    relogio.restart();
    cpu = CpuSegundos();
    t.start();
    fb::Statement insere(banco, &t);
    insere.setSql(SqlInserePiso(colunas));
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
    operacao.commit();
    const qint64 msPiso = relogio.elapsed();
    const double cpuPiso = CpuSegundos() - cpu;
    std::printf("floor:    %.2f s elapsed, %.2f s processor (%d rows, one prepared INSERT)\n", msPiso / 1000.0,
                cpuPiso, n);
    std::printf("ratio import/floor: %.2f elapsed, %.2f processor\n", double(msImporta) / double(qMax<qint64>(1, msPiso)),
                cpuImporta / qMax(0.001, cpuPiso));

    // --- the floor of every row the import stores -----------------------------------
    // Scratch tables as wide as JUDICIAIS (key and 130 values), ISENTOS (key and
    // 82 values) and BENEFICIARIOS, without keys or indexes, as BENCH_PISO is.
    auto criaLarga = [&](const QString &nome, int valores) {
        QStringList def{QStringLiteral("E_ZORV_ITEM_DK INTEGER")};
        QStringList lugares{QStringLiteral("?")};
        for (int c = 1; c <= valores; ++c) {
            def << QStringLiteral("V%1 NUMERIC(18,4)").arg(c);
            lugares << QStringLiteral("?");
        }
        t.start();
        fb::Statement ddl(banco, &t);
        ddl.setRawSql(QStringLiteral("CREATE TABLE %1 (%2)").arg(nome, def.join(QStringLiteral(", "))));
        ddl.execute();
        operacao.commit();
        return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(nome, lugares.join(QStringLiteral(", ")));
    };
    const QString sqlJud = criaLarga(QStringLiteral("BENCH_PISO_JUD"), 130);
    const QString sqlIse = criaLarga(QStringLiteral("BENCH_PISO_ISE"), 82);
    CriaTabelaPisoBeneficiarios(banco, operacao);
    relogio.restart();
    cpu = CpuSegundos();
    t.start();
    {
        fb::Statement item(banco, &t), jud(banco, &t), ise(banco, &t), ben(banco, &t);
        item.setSql(SqlInserePiso(colunas));
        jud.setSql(sqlJud);
        ise.setSql(sqlIse);
        ben.setSql(QStringLiteral("INSERT INTO BENCH_PISO_BEN VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < n; ++i) {
            const QString nome = QString::fromLatin1(Nome(i));
            item.setParam(0, n + i + 1);
            item.setParam(1, 1);
            item.setParam(2, QStringLiteral("0561"));
            item.setParam(3, QStringLiteral("1"));
            item.setParam(4, Cpf(i).left(9));
            item.setParam(5, nome);
            for (int c = 6; c < colunas.size(); ++c)
                item.setParam(c, fb::Value::scaled(150000, 2));
            item.execute();
            jud.setParam(0, i + 1);
            for (int c = 1; c <= 130; ++c)
                jud.setParam(c, fb::Value::scaled(150000, 2));
            jud.execute();
            ise.setParam(0, i + 1);
            for (int c = 1; c <= 82; ++c)
                ise.setParam(c, fb::Value::scaled(150000, 2));
            ise.execute();
            ben.setParam(0, QStringLiteral("1"));
            ben.setParam(1, Cpf(i).left(9));
            ben.setParam(2, nome);
            ben.setParam(3, nome);
            ben.execute();
        }
    }
    operacao.commit();
    const qint64 msPisoTodas = relogio.elapsed();
    const double cpuPisoTodas = CpuSegundos() - cpu;
    std::printf("floor of every stored row: %.2f s elapsed, %.2f s processor (%d rows, four prepared INSERTs)\n",
                msPisoTodas / 1000.0, cpuPisoTodas, 4 * n);
    std::printf("ratio import/floor of every row: %.2f elapsed, %.2f processor\n",
                double(msImporta) / double(qMax<qint64>(1, msPisoTodas)), cpuImporta / qMax(0.001, cpuPisoTodas));
    std::printf("peak memory: %ld kB\n", PicoMemoriaKb());
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();
    return 0;
}
