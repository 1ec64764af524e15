#pragma once
// Relations between the paying source and a beneficiary abroad.
#include <QString>

#include "database/qmtDAO.h"

class TqmtRelFonteBeneficiarioDAO : public TqmtDAO {
public:
    // The code is in the declaration's table.
    bool Existe(const QString &codigo);
    // The code is in the template's table (read once per run); false for an empty code.
    static bool ExisteNoModelo(const QString &codigo);
};
