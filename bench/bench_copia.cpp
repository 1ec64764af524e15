// Backs up and restores a generated declaration of N beneficiaries (stored
// through the import's load, as the item benchmarks do) with the catalogue, the
// way the backup and restore wizards do: the files packed into one archive
// through a work file, then unpacked into the temporary folder, checked, and
// put in place of the current set. The floor is the engine's own tool, gbak,
// backing up and restoring the same two files. Prints the times and ratios.
//
//   bench_copia [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include "BenchComum.h"
#include "BenchItens.h"
#include "database/IBColecaoZorv.h"
#include "shell/CopiaSeguranca.h"
#include "shell/RestauraCopia.h"

using namespace bench;

namespace {

bool Gbak(const QStringList &argumentos)
{
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + argumentos);
    if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0) {
        std::fprintf(stderr, "gbak %s: %s\n", qPrintable(argumentos.join(u' ')), gbak.readAllStandardError().constData());
        return false;
    }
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
    QString arquivo;
    if (const int r = GravaDeclaracaoCatalogada(n, arquivo))
        return r;
    const QStringList arquivos = copiaseguranca::ArquivosBanco();
    if (arquivos.size() != 2) {
        std::fprintf(stderr, "the catalogue does not list the declaration\n");
        return 5;
    }
    TColecao::LiberaConexoes();
    const qint64 bytes = copiaseguranca::TamanhoTotal(arquivos);

    // --- the backup and the restore of the program ----------------------------------
    const QString copia = pasta.filePath(QStringLiteral("CopSeg.cmp"));
    QElapsedTimer relogio;
    relogio.start();
    QString erro;
    if (copiaseguranca::Grava(arquivos, copia, false, {}, erro) != copiaseguranca::Gravada) {
        std::fprintf(stderr, "backup: %s\n", qPrintable(erro));
        return 6;
    }
    const qint64 msGrava = relogio.restart();
    if (restauracopia::Descomprime(copia, {}) != 1 || !restauracopia::TrocaBanco(erro)) {
        std::fprintf(stderr, "restore: %s\n", qPrintable(erro));
        return 7;
    }
    const qint64 msRestaura = relogio.elapsed();
    TColecao::LiberaConexoes();

    // --- the floor: gbak backing up and restoring the same files --------------------
    relogio.restart();
    QStringList copiasGbak;
    for (const QString &origem : arquivos) {
        copiasGbak << pasta.filePath(QFileInfo(origem).completeBaseName() + QStringLiteral(".fbk"));
        if (!Gbak({QStringLiteral("-b"), origem, copiasGbak.last()}))
            return 8;
    }
    const qint64 msGbakB = relogio.restart();
    for (const QString &fbk : copiasGbak)
        if (!Gbak({QStringLiteral("-c"), fbk, pasta.filePath(QFileInfo(fbk).completeBaseName() + QStringLiteral(".novo.fdb"))}))
            return 9;
    const qint64 msGbakC = relogio.elapsed();

    std::printf("beneficiaries %d, database files %.1f MB, backup file %.1f MB\n", n, bytes / 1048576.0,
                QFileInfo(copia).size() / 1048576.0);
    std::printf("backup : program %6lld ms, gbak %6lld ms, ratio %.2f\n", static_cast<long long>(msGrava),
                static_cast<long long>(msGbakB), msGbakB > 0 ? double(msGrava) / msGbakB : 0.0);
    std::printf("restore: program %6lld ms, gbak %6lld ms, ratio %.2f\n", static_cast<long long>(msRestaura),
                static_cast<long long>(msGbakC), msGbakC > 0 ? double(msRestaura) / msGbakC : 0.0);
    std::printf("peak memory %ld kB\n", PicoMemoriaKb());
    return 0;
}
