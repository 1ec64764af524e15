#pragma once
// Health-plan holders (TB_PS_TITULAR) of the open declaration.
#include <QString>
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "model/qmtTitularPlanoSaude.h"

class TDataSet;

class TqmtTitularPlanoSaudeDAO : public TqmtDAO {
public:
    // Alone, or in the transaction of the page's other DAOs.
    TqmtTitularPlanoSaudeDAO() = default;
    explicit TqmtTitularPlanoSaudeDAO(TqmtDAO &parceiro) : TqmtDAO(parceiro) {}
    using TLista = std::vector<std::unique_ptr<TqmtTitularPlanoSaude>>;
    int Inclui(TqmtTitularPlanoSaude &titular);
    void Atualiza(TqmtTitularPlanoSaude &titular);
    // Removes the holder with its dependants; a database failure reaches the
    // caller as fb::Error.
    void Exclui(TqmtTitularPlanoSaude &titular);
    // The key of the operator's holder with the same CPF (0 when none).
    int JaExiste(TqmtTitularPlanoSaude &titular);
    // The holders of the operator, by CPF; they point to it.
    TLista Lista(TqmtPlanoSaude &operadora);
    // The operator key of a holder.
    int OperadoraDoTitular(const QString &idTitular);
    // Appends one record per holder of the operator to the caller's open
    // in-memory dataset (fields Operadora_Id, Id, CPF, Nome, Valor).
    TDataSet *PreencheDataSet(int idOperadora, TDataSet *dataSet);
};
