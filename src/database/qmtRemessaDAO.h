#pragma once
// Beneficiaries abroad (TB_REMESSA) of the open declaration.
#include <functional>
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "database/qmtRemessa.h"
#include "database/qmtValorRemessaDAO.h"

class TqmtRemessaDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtRemessa>>;
    // Removes the beneficiary with its payments; commits.
    void Exclui(TqmtRemessa &remessa);
    // Stores the beneficiary (a key 0 or not stored adds one); commits. The
    // object keeps the key it had.
    void Atualiza(TqmtRemessa &remessa);
    // Stores the beneficiary and then the payment rows given, each under the
    // beneficiary's key, as one piece of work: a save stopped anywhere before
    // its commit leaves the file as it was. A key 0 or not stored adds the
    // beneficiary under a new key from the engine (ChaveDaSequencia). The
    // beneficiary's key; 0 when the engine refused (told, and the program
    // ended, by the wrapper), nothing stored.
    int Grava(const TqmtRemessa &remessa, std::vector<TqmtValorRemessaDAO::TLinha> linhas = {});
    // The key a new beneficiary takes.
    int ProximoId();
    // The steps of Grava, told to the kill tests.
    enum class TEtapaGravacao { Remessa, Valores, Confirmada };
    static std::function<void(TEtapaGravacao)> &AposEtapaGravacao();
    // Every beneficiary; Declaracao is left for the caller to set.
    TLista Lista();
    // Another beneficiary of the same NIF, country and kind.
    bool JaExiste(TqmtRemessa &remessa);
    int Total();
};
