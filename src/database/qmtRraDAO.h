#pragma once
// Stores, loads, deletes, counts and looks up accumulated-income items in
// RRA_ITEM of the open declaration's file, on a transaction of its own. It
// keeps no current row: each operation runs a procedure or a one-off query
// and fills or reads the item it is given.
#include <QString>

#include "database/qmtDAO.h"
#include "model/qmtRra.h"

class TqmtRraDAO : public TqmtDAO {
public:
    TqmtRraDAO() = default;

    // Inserts (key below 1) or updates the item, fills in its key, commits.
    TqmtRra &Grava(TqmtRra &item);
    // Deletes the item and commits the deletion.
    void Exclui(TqmtRra &item);
    // Another stored item of the same kind, beneficiary, nature, process and lawyer.
    bool Existe(TqmtRra &item);

    // Each load leaves the item as it was when no item comes back (a key that
    // is gone, a kind without items).
    TqmtRra &Carrega(TqmtRra &item);
    // The collection's own loads by an untyped item stay reachable beside these.
    using TqmtDAO::CarregaPrimeiro;
    using TqmtDAO::CarregaAnterior;
    using TqmtDAO::CarregaProximo;
    using TqmtDAO::CarregaUltimo;
    TqmtRra &CarregaPrimeiro(TqmtRra &item);
    TqmtRra &CarregaAnterior(TqmtRra &item);
    TqmtRra &CarregaProximo(TqmtRra &item);
    TqmtRra &CarregaUltimo(TqmtRra &item);

    // Number of stored items of the item's kind.
    int Totais(TqmtRra &item);
    // Ordinal of the item among the items of its kind.
    int Posicao(TqmtRra &item);
    // The name stored for a number (without check digits) of a kind; empty when none.
    QString NomeBeneficiario(const QString &numero, quint8 tipo);
    // At least one item of either kind exists.
    bool TotaisImportacao();

private:
    TqmtRra &CarregaPor(const QString &procedimento, TqmtRra &item, bool comChave, bool comTipo);
    void CarregaSaidas(const fb::StoredProc &procedimento, TqmtRra &item);
    bool LeTotais(int &declarante, int &justica);
};
