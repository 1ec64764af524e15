#pragma once
// Dependants of health-plan holders (TB_PS_DEPENDENTE) of the open declaration.
#include <QString>
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "model/qmtDependentePlanoSaude.h"

class TqmtDependentePlanoSaudeDAO : public TqmtDAO {
public:
    // Alone, or in the transaction of the page's other DAOs.
    TqmtDependentePlanoSaudeDAO() = default;
    explicit TqmtDependentePlanoSaudeDAO(TqmtDAO &parceiro) : TqmtDAO(parceiro) {}
    using TLista = std::vector<std::unique_ptr<TqmtDependentePlanoSaude>>;
    int Inclui(TqmtDependentePlanoSaude &dependente);
    void Atualiza(TqmtDependentePlanoSaude &dependente);
    // A database failure reaches the caller as fb::Error.
    void Exclui(TqmtDependentePlanoSaude &dependente);
    // The key of the holder's dependant with that CPF (without check digits; 0 when none).
    int JaExiste(const QString &cpf, int idTitular);
    // The executed procedure (outputs TPT_TPO_ID_R, TPT_ID_R), for the caller to read.
    std::unique_ptr<fb::StoredProc> TitularDoDependente(int idDependente);
    // The holder's dependants; they point to it.
    TLista Lista(TqmtTitularPlanoSaude &titular);
};
