#pragma once
// Health-plan operators (TB_PS_OPERADORA) of the open declaration.
#include <QString>
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "model/qmtPlanoSaude.h"

class TqmtPlanoSaudeDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtPlanoSaude>>;
    // The new key.
    int Inclui(TqmtPlanoSaude &operadora);
    void Atualiza(TqmtPlanoSaude &operadora);
    // Removes the operator with its holders and dependants. A database failure
    // reaches the caller as fb::Error.
    void Exclui(TqmtPlanoSaude &operadora);
    // The key of an operator with the same CNPJ (0 when none).
    int JaExiste(TqmtPlanoSaude &operadora);
    TLista Lista();
    TLista ListaPorCnpj();
    // A fund or club source of the declaration shares the CNPJ root.
    bool CnpjEmFundo(const QString &cnpj);
    int Total();
    // The name the declaration already knows for a number of a kind.
    QString BuscaNome(const QString &numero, quint8 tipo);

private:
    TLista ListaSql(const QString &sql, bool apara);
    void DefineEntradas(fb::StoredProc &proc, TqmtPlanoSaude &operadora);
};
