// Benchmark of the import: writes a current-layout declaration file of N
// beneficiaries of the declarant (a beneficiary line and fourteen value lines
// each), analyses it and imports it into a fresh declaration file, then inserts
// the same item rows with one plain prepared INSERT into a scratch table of the
// same width (the engine's floor). Prints the times, the ratio (elapsed and
// processor time) and the peak memory of the process.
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
    fb::Transaction t(banco);
    const QStringList colunas = CriaTabelaPiso(banco, t);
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
    t.commit();
    const qint64 msPiso = relogio.elapsed();
    const double cpuPiso = CpuSegundos() - cpu;
    std::printf("floor:    %.2f s elapsed, %.2f s processor (%d rows, one prepared INSERT)\n", msPiso / 1000.0,
                cpuPiso, n);
    std::printf("ratio import/floor: %.2f elapsed, %.2f processor\n", double(msImporta) / double(qMax<qint64>(1, msPiso)),
                cpuImporta / qMax(0.001, cpuPiso));
    std::printf("peak memory: %ld kB\n", PicoMemoriaKb());
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();
    return 0;
}
