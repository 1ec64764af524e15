#pragma once
// Beneficiaries abroad (TB_REMESSA) of the open declaration.
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "database/qmtRemessa.h"

class TqmtRemessaDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtRemessa>>;
    // Removes the beneficiary with its payments; commits.
    void Exclui(TqmtRemessa &remessa);
    // Stores the beneficiary (a key 0 or not stored adds one); commits.
    void Atualiza(TqmtRemessa &remessa);
    // Every beneficiary; Declaracao is left for the caller to set.
    TLista Lista();
    // Another beneficiary of the same NIF, country and kind.
    bool JaExiste(TqmtRemessa &remessa);
    int Total();
};
