#pragma once
// What the lookup list and the lookup combo share inside the suite; not part
// of its interface.
#include <QString>

namespace uxdblook {

inline const QString kDuplicateSource = QStringLiteral("Unable to use duplicate DataSource and LookupSource");

// Sets a flag for a scope and clears it on the way out, also on exceptions.
struct FlagScope {
    bool &flag;
    explicit FlagScope(bool &f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace uxdblook
