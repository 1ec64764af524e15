// A process built as the program is (its libraries, without the test main):
// it starts the embedded engine on a new database file, then opens a library
// by a bare ICU name. The program leaves every load to the loader's own
// search, so the name is found wherever the loader looks (LD_LIBRARY_PATH,
// run paths, its cache), whatever folder Qt's ICU lies in.
//
//   zorv_carga_pelo_carregador <bare library name> <new database file>
//
// Prints "motor" once the engine runs, then "carregada" or the loader's
// message; exits 0 when both worked.
#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>

#include "platform/fb/FbDatabase.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    try {
        fb::Database banco(QString::fromLocal8Bit(argv[2]));
        banco.createDatabase();
        banco.disconnect();
    } catch (const std::exception &e) {
        std::printf("engine: %s\n", e.what());
        return 1;
    }
    std::printf("motor\n");
    if (void *biblioteca = dlopen(argv[1], RTLD_LAZY)) {
        std::printf("carregada\n");
        dlclose(biblioteca);
        return 0;
    }
    std::printf("%s\n", dlerror());
    return 1;
}
