#pragma once
// Kinds of income of payments abroad.
#include <QString>
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "database/qmtTipoRendimento.h"

class TqmtTipoRendimentoDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtTipoRendimento>>;
    TLista Lista();
    bool Existe(const QString &codigo);
    // The template's table, read once per run.
    static bool ExisteNoModelo(const QString &codigo);
};
