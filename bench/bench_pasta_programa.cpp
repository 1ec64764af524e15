// Makes a program folder (what ZORV_HOME names) holding the installation
// databases and one catalogued declaration of N generated beneficiaries, for
// timing the program itself on a big declaration: its start, and its close
// with the automatic backup (see fecha_com_copia.sh beside this file).
//
//   bench_pasta_programa FOLDER [N] [data folder holding Zorv.FDB and ZORV2014PD.FDB]
//
// FOLDER must not exist; N is 100,000 unless given.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "BenchComum.h"
#include "BenchItens.h"
#include "database/IBColecaoZorv.h"

using namespace bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_pasta_programa FOLDER [N] [data folder]\n");
        return 1;
    }
    const QString destino = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (QFileInfo::exists(destino)) {
        std::fprintf(stderr, "%s exists\n", qPrintable(destino));
        return 1;
    }
    const int n = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    const QString origem = argc > 3 ? QString::fromLocal8Bit(argv[3])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/DADOS");
    // A temporary folder that is kept, under the name asked for.
    QTemporaryDir pasta(destino + QStringLiteral(".XXXXXX"));
    pasta.setAutoRemove(false);
    if (!pasta.isValid() || !PreparaPastaPrograma(pasta, origem))
        return 2;
    QString arquivo;
    if (const int r = GravaDeclaracaoCatalogada(n, arquivo))
        return r;
    TColecao::LiberaConexoes();
    if (!QDir().rename(pasta.path(), destino)) {
        std::fprintf(stderr, "cannot name %s %s\n", qPrintable(pasta.path()), qPrintable(destino));
        return 3;
    }
    std::printf("%s: %d beneficiaries in %s\n", qPrintable(destino), n, qPrintable(QFileInfo(arquivo).fileName()));
    return 0;
}
