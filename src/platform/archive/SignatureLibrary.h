#pragma once
// The optional signature-check library. It is not shipped with the program:
// when a shared library of that name lies in the program folder it is loaded
// and its check entry used; otherwise the receipt check goes without it.
#include <QString>

namespace signaturelibrary {

// The check entry: nine zero-terminated texts in, true when the signature matches.
using CheckEntry = unsigned char (*)(const char *, const char *, const char *, const char *, const char *,
                                     const char *, const char *, const char *, const char *);

// The file looked for in `folder`: "Pellit32.so" (a Linux build of the library).
QString fileName(const QString &folder);

// Loads the library from `folder` and returns its handle, storing the entry
// "VA5" in `entry`; nullptr (entry untouched) when the file is missing, does not
// load or lacks the entry.
void *load(const QString &folder, CheckEntry &entry);
void unload(void *handle);

} // namespace signaturelibrary
