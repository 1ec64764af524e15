#include "IcuDoMotor.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

// The engine finds its ICU library by trying one bare name after another
// ("libicuuc.so.5_2", "libicuuc.so.4_19", "libicuuc.so.419", ... about two
// hundred of them) until one loads, the version installed coming late in its
// order. Each failed try of a bare name is a search of the loader's cache
// (mapped and unmapped again) and of every library folder: about half a
// second of processor time at every start of the engine, most of it in the
// kernel. The engine takes no setting for it (its intl configuration names
// the versions of the collations only), so the test processes, which start
// the engine by the hundred, answer the tries themselves: a bare ICU name is
// looked for in the one folder where the ICU already loaded lies, a single
// failed open when the version is not there. Every other load goes to the
// loader untouched.
//
// Only the test processes do this (it is linked into them through the test
// main): on the machines the tests run on, the engine and Qt use the same
// system ICU. The program itself leaves every load to the loader's own
// search, so that an engine with an ICU of its own, or one found by a run
// path, loads what it always loaded.

namespace testsupport {

namespace {

bool nomeIcu(const char *arquivo)
{
    return arquivo && !std::strchr(arquivo, '/')
           && (std::strncmp(arquivo, "libicuuc.so.", 12) == 0 || std::strncmp(arquivo, "libicui18n.so.", 14) == 0);
}

std::string procuraPastaIcu()
{
    std::string pasta;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *dado) {
            const char *nome = info->dlpi_name;
            const char *barra = nome ? std::strrchr(nome, '/') : nullptr;
            if (!barra || std::strncmp(barra + 1, "libicuuc.so.", 12) != 0)
                return 0;
            static_cast<std::string *>(dado)->assign(nome, barra);
            return 1;
        },
        &pasta);
    return pasta;
}

} // namespace

const std::string &pastaIcu()
{
    // Found once: the library stays loaded for the life of the process.
    static const std::string pasta = procuraPastaIcu();
    return pasta;
}

} // namespace testsupport

extern "C" void *dlopen(const char *arquivo, int modo)
{
    using Carga = void *(*)(const char *, int);
    static const Carga carga = reinterpret_cast<Carga>(dlsym(RTLD_NEXT, "dlopen"));
    if (testsupport::nomeIcu(arquivo)) {
        const std::string &pasta = testsupport::pastaIcu();
        if (!pasta.empty())
            return carga((pasta + '/' + arquivo).c_str(), modo);
    }
    return carga(arquivo, modo);
}
