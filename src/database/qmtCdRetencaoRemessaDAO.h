#pragma once
// Revenue codes allowed for payments abroad, in TCodigoRetencao records: code,
// description (summary), beneficiary kind ("F", "J", "A"), valid natures of
// the declarant and the fund/club flag (in the annex field).
#include <QString>
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "model/CodigoRetencao.h"

class TqmtCdRetencaoRemessaDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TCodigoRetencao>>;
    TLista Lista();
    // The codes whose valid natures hold the nature digit.
    TLista ListaPorNatureza(const QString &natureza);
    // Looks the record's code up in the template's table (read once per run):
    // found, the record gets description, fund/club flag, beneficiary kind
    // and valid natures; not found, the record is cleared (its code empty).
    static void ExisteNoModelo(TCodigoRetencao &registro);

private:
    TLista ListaSql(const QString &sql);
};
