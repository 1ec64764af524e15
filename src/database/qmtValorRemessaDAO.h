#pragma once
// Payments to beneficiaries abroad (TB_VALOR_REMESSA) of the open declaration.
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "database/qmtValorRemessa.h"

class TqmtValorRemessaDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtValorRemessa>>;
    // Removes the payment; commits.
    void Exclui(int id);
    // Adds the payment (commit retaining); the new key.
    int Inclui(TqmtValorRemessa &valor);
    // Stores the payment of its key (commit retaining).
    void Atualiza(TqmtValorRemessa &valor);
    TLista Lista(int idRemessa);
    // Appends the payments of the beneficiary to the caller's list.
    void ListaObjetos(int idRemessa, TLista &lista);

private:
    void DefineEntradas(fb::StoredProc &proc, TqmtValorRemessa &valor);
};

// An amount (ten-thousandths) in its shortest decimal form, with decimal
// comma and no thousands separators ("1234,5", "0").
QString TextoValorRemessa(qint64 valor);
