#pragma once
// The staged load of new items into a declaration that held none: every item
// goes straight into ZORV_ITENS with one prepared INSERT of its whole row
// (its key from GEN_ZORV_ITENS, reserved a block at a time), and its
// beneficiary into the registry of names through GRAVA_BENEFICIARIO, as
// INCLUI_ATU_ZORV_ITEM would store a new item, without the procedure call of
// 120 inputs and without looking for a duplicate (the caller knows there is
// none).
//
// The registry calls can wait and go in groups (one statement for many
// beneficiaries, in the order the items came): `Descarrega` writes what
// waits and must run before every commit and before anything else reads or
// writes the registry; `Descarta` forgets it (the transaction rolled back).
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "platform/fb/FbValue.h"

namespace fb {
class Database;
class Transaction;
class Statement;
class StoredProc;
} // namespace fb

class TCargaItens {
public:
    // Prepares the statements on `banco` in `transacao` (throws fb::Error).
    // `agrupa` false: each beneficiary is written with its item.
    TCargaItens(fb::Database *banco, fb::Transaction *transacao, bool agrupa);
    ~TCargaItens();

    // Stores the item whose inputs are set in `item` (a prepared
    // INCLUI_ATU_ZORV_ITEM, read by the places of EntradaItem) and answers
    // its new key. Throws fb::Error.
    int Insere(const fb::StoredProc &item);
    // Stores the new row of an item's court-suspended or exempt values whose
    // inputs are set in `valores` (a prepared INCLUI_ATU_JUDICIAL or
    // INCLUI_ATU_ISENTO of a new item): one INSERT of the whole row into
    // `tabela`, where the procedure inserts the key and then updates every
    // column. Throws fb::Error.
    void InsereValores(const fb::StoredProc &valores, const QString &tabela);
    // Writes the beneficiaries that wait (throws fb::Error; they stay waiting).
    void Descarrega();
    void Descarta() { pendentes_.clear(); }
    bool Pendente() const { return !pendentes_.empty(); }

    // Beneficiaries written by one statement.
    static constexpr int Grupo = 64;
    // Item keys taken from the generator at once.
    static constexpr int BlocoChaves = 256;

private:
    std::unique_ptr<fb::Statement> Bloco(int quantidade);
    fb::Database *banco_;
    fb::Transaction *transacao_;
    bool agrupa_;
    std::unique_ptr<fb::Statement> beneficiario_;
    std::unique_ptr<fb::Statement> grupo_;
    std::unique_ptr<fb::Statement> insere_;
    std::unique_ptr<fb::Statement> chaves_;
    int proximaChave_ = 1, ultimaChave_ = 0;
    std::vector<std::array<fb::Value, 3>> pendentes_;
    // The INSERT of each value table and how many inputs it takes.
    QHash<QString, std::shared_ptr<fb::Statement>> valores_;
};
