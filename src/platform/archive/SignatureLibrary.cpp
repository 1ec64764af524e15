/*
 * Loads an optional shared library at run time; the entry that load() hands out is usable only
 * until its handle goes to unload().
 */
#include "platform/archive/SignatureLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace signaturelibrary {

QString fileName(const QString &folder)
{
    return folder + QStringLiteral("/Pellit32.so");
}

void *load(const QString &folder, CheckEntry &entry)
{
    const QString path = fileName(folder);
    if (!QFileInfo(path).isFile())
        return nullptr;
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    void *symbol = dlsym(handle, "VA5");
    if (!symbol) {
        // The caller gets nullptr and could not close the library itself.
        dlclose(handle);
        return nullptr;
    }
    entry = reinterpret_cast<CheckEntry>(symbol);
    return handle;
}

void unload(void *handle)
{
    if (handle)
        dlclose(handle);
}

} // namespace signaturelibrary
