// Benchmark of the import analysis: writes a current-layout declaration file
// of N beneficiaries of the declarant (15 lines each: the beneficiary and
// fourteen monthly-value records, about 1.5 million lines for 100,000), then
// analyses it against the reference tables of the source tree's data files.
// Prints the lines per second of the analysis, its processor time and the
// peak memory of the process (reading streams the file: memory does not grow
// with the file's size).
//
//   bench_analise [beneficiaries] [folder of the reference data files]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include "model/Contribuinte.h"
#include "platform/os/AppPaths.h"
#include "validador/Analisador.h"
#include "validador/ArquivoDados.h"
#include "validador/ConsultaImportacaoTabelas.h"

namespace {

// The peak resident size in kilobytes on Linux. It is a high-water mark for the whole process and
// does not fall when memory is freed.
long PicoMemoriaKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// Processor time of the whole process, all threads together, so only the difference between two
// calls is meaningful.
double TempoProcessador()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Returns the number of lines written, header and trailer included, or -1 when the file cannot be
// opened. For 2 beneficiaries that is 4 + 2 * 15 + 1 = 35.
qint64 GeraArquivo(const QString &nome, int beneficiarios)
{
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    qint64 linhas = 0;
    // Every line goes through here, so the count matches the file. The file is opened without text
    // mode, which leaves the CR LF as written.
    auto escreve = [&](const QByteArray &l) {
        f.write(l);
        f.write("\r\n");
        ++linhas;
    };
    escreve("ZORV|2014|2013|N||F8UCL6S|");
    escreve("RESPO|12345678909|JOAO DA SILVA|61|33334444||||");
    escreve("DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||");
    escreve("IDREC|0561|");
    static const char *const kValores[] = {"RTRT", "RTPO", "RTPP", "RTDP", "RTPA", "RTIRF", "CJAA",
                                           "CJAC", "ESRT", "ESPO", "ESPP", "ESDP", "ESPA", "RIP65"};
    for (int i = 0; i < beneficiarios; ++i) {
        // The step of 7 gives each beneficiary a different, ascending nine-digit base. Widening i
        // first keeps the product from overflowing an int.
        const QString base = QString::number(100000000 + qint64(i) * 7);
        const QString cpf = base + TCpf::CalculaDV(base);
        // The prefix has 13 characters and the loop adds three letters, lowest base-26 digit
        // first: i = 27 gives BBA. Names repeat after 26 * 26 * 26 = 17576 beneficiaries, while
        // the CPF still differs.
        QByteArray nome = "BENEFICIARIO ";
        for (int n = i % 17576; nome.size() < 16; n /= 26)
            nome += char('A' + n % 26);
        escreve("BPFDEC|" + cpf.toLatin1() + "|" + nome + "||");
        // Thirteen equal values follow each record name.
        for (const char *v : kValores)
            escreve(QByteArray(v) + "|150000|150000|150000|150000|150000|150000|150000|150000|150000|150000|150000|"
                                   "150000|150000|");
    }
    escreve("FIMZORV|");
    return linhas;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int beneficiarios = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString dados = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                   : QStringLiteral(ZORV_SOURCE_DIR "/src/database/sql/dados");
    QTemporaryDir pasta;
    // The program folder must be set before its subfolders are made; the temporary folder is
    // deleted with them at exit.
    AppPaths::setProgramDir(pasta.path());
    AppPaths::ensureFolders();

    auto tabelas = std::make_shared<TConsultaImportacaoTabelas>();
    if (!tabelas->CarregaArquivos(dados)) {
        std::fprintf(stderr, "reference data files not found in %s\n", qPrintable(dados));
        return 1;
    }
    const QString nome = pasta.filePath(QStringLiteral("declaracao.txt"));
    const qint64 linhas = GeraArquivo(nome, beneficiarios);
    // Taken after the tables are loaded and the file is generated, so the later figure rises only
    // if the analysis exceeds that peak.
    const long memoriaAntes = PicoMemoriaKb();
    std::printf("file: %d beneficiaries, %lld lines, %.1f MB\n", beneficiarios, static_cast<long long>(linhas),
                double(QFileInfo(nome).size()) / 1e6);

    TArquivoDados &d = TArquivoDados::Instancia();
    d.DefineConsulta(tabelas);
    QElapsedTimer relogio;
    relogio.start();
    const double cpu0 = TempoProcessador();
    const bool ok = AnalisaArquivoCompleto(nome);
    const double cpu = TempoProcessador() - cpu0;
    const double segundos = double(relogio.nsecsElapsed()) / 1e9;
    std::printf("analysis: %s, %lld lines read, %u errors, %d warnings, concluded %d\n", ok ? "ran" : "FAILED",
                static_cast<long long>(d.LinhaAtual()), d.QtdErros, d.QtdAvisos, int(d.Concluido));
    // Rates use the analyser's own line count, not the number generated, so an early stop does not
    // inflate them.
    std::printf("time: %.2f s elapsed, %.2f s processor; %.0f lines/s (elapsed), %.0f lines/s (processor)\n",
                segundos, cpu, double(d.LinhaAtual()) / segundos, double(d.LinhaAtual()) / cpu);
    std::printf("peak memory: %ld kB before the analysis, %ld kB after\n", memoriaAntes, PicoMemoriaKb());
    // Warnings do not affect the exit code; errors do.
    const bool limpo = ok && d.QtdErros == 0;
    if (!limpo) {
        d.FechaLog();
        QFile log(d.CaminhoLog);
        if (log.open(QIODevice::ReadOnly))
            std::printf("first log lines:\n%s\n", log.read(600).constData());
    }
    // Releases the instance d refers to, so d must not be used after this.
    TArquivoDados::Libera();
    return limpo ? 0 : 1;
}
