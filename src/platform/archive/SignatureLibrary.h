#pragma once
// The optional signature-check library. It is not shipped with the program:
// when a shared library of that name lies in the program folder it is loaded
// and its check entry used; otherwise the receipt check goes without it.
#include <QString>
#include <cstdint>

namespace signaturelibrary {

// The check entry, as the receipt check calls it: the reception control code,
// the receipt's NI and the delivery file's control value (zero-terminated
// texts), then the reception day, month, year, hour, minute and second; true
// (a nonzero low byte) when the reception data are confirmed.
using CheckEntry = unsigned char (*)(const char *, const char *, const char *, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t);

// The file looked for in `folder`: "Pellit32.so" (a Linux build of the library).
QString fileName(const QString &folder);

// Loads the library from `folder` and returns its handle, storing the entry
// "VA5" in `entry`; nullptr (entry untouched) when the file is missing, does not
// load or lacks the entry.
void *load(const QString &folder, CheckEntry &entry);
void unload(void *handle);

} // namespace signaturelibrary
