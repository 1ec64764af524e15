#pragma once
// Payments to beneficiaries abroad (TB_VALOR_REMESSA) of the open declaration.
#include <QDate>
#include <memory>
#include <optional>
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
    // The key a new payment takes, from the engine's sequence
    // (TqmtDAO::ChaveDaSequencia).
    int ProximoId();
    // One payment of the screen's grid under its key, new (inserted) or
    // stored (updated); a null date, kind or form is written as null.
    struct TLinha {
        bool nova = false;
        int id = 0;
        int idRemessa = 0;
        QDate data;
        QString cdRetencao;
        std::optional<int> tipoRendimento;
        std::optional<int> formaTributacao;
        qint64 valorPago = 0;
        qint64 valorIrrf = 0;
    };
    // Writes the row alone (commit retaining).
    void Grava(const TLinha &linha);
    // The row's statement, prepared on the caller's transaction: the
    // beneficiary's save writes its rows in its own piece of work.
    static void PreparaLinha(fb::Statement &comando, const TLinha &linha);
    // Appends the payments of the beneficiary to the caller's list.
    void ListaObjetos(int idRemessa, TLista &lista);

private:
    void DefineEntradas(fb::StoredProc &proc, TqmtValorRemessa &valor);
};

// An amount (ten-thousandths) in its shortest decimal form, with decimal
// comma and no thousands separators ("1234,5", "0").
QString TextoValorRemessa(qint64 valor);
