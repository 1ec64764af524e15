#pragma once
// Countries of residence of beneficiaries abroad.
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "database/qmtPais.h"

class TqmtPaisDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtPais>>;
    TLista Lista();
    bool Existe(int codigo);
    // The template's table, read once per run.
    static bool ExisteNoModelo(int codigo);
};
