#pragma once
// The transfer objects of the import pass. Consecutive lines that describe one
// thing (the header with the declarant, one beneficiary item with its monthly
// values, one payment abroad, one health-plan holder...) are gathered into one
// object, which fills the inputs of its stored procedures and writes them when
// the next thing begins. TobjectPersistencia holds one object per persistence
// slot and tells the pass whether a line begins a new object.
#include <array>
#include <bitset>
#include <initializer_list>
#include <memory>

#include "validador/DataAccess.h"
#include "validador/Linha.h"
#include "validador/TipoRegistro.h"

class TRegistroTransferObject {
public:
    using TTipos = std::bitset<56>;
    TRegistroTransferObject(TDataAccess *dados, TTipos tipos);
    virtual ~TRegistroTransferObject();

    // Writes what was gathered; false when a write failed.
    virtual bool Grava() = 0;
    virtual void CarregaLinha(const TLinhaI &linha) = 0;

    void DefineTipos(TTipos tipos) { tipos_ = tipos; }
    bool AceitaTipo(int tipo) const { return tipo >= 0 && tipo < 56 && tipos_.test(size_t(tipo)); }
    // Marks the type as loaded and answers false; when the type (or its
    // partner person kind) was loaded already, clears every mark and answers
    // true: the object is complete.
    bool TipoJaCarregado(int tipo);
    void ReiniciaTipos() { marcas_.reset(); }
    // Every input of every procedure to its empty value.
    void ReiniciaParametros();

    static TTipos Tipos(std::initializer_list<int> tipos);

protected:
    // Runs the main procedure and keeps the key it hands back in `destino`
    // (left as it was when the procedure fails).
    bool ExecutaGuardando(const QString &saida, int &destino);
    TDataAccess *Dados;
    std::unique_ptr<fb::StoredProc> Principal, Segundo, Terceiro;
    bool SegundoPendente = false, TerceiroPendente = false;

private:
    TTipos tipos_;
    std::bitset<QtdTiposRegistro> marcas_;
    std::array<std::pair<fb::StoredProc *, const std::vector<fb::Value> *>, 3> iniciais_{};
};

class TobjectPersistencia {
public:
    static constexpr int QtdSlots = 21;
    explicit TobjectPersistencia(TDataAccess *dados);
    ~TobjectPersistencia();

    void DefineSlot(quint8 slot) { slot_ = slot < QtdSlots ? slot : 0; }
    quint8 Slot() const { return slot_; }
    bool NovoObjeto(const TLinhaI &linha);
    bool AceitaTipo(int tipo) const;
    // Writes the current object, then clears the marks of the objects that
    // hang below it. False when the write failed.
    bool Grava();
    void CarregaLinha(const TLinhaI &linha);
    TRegistroTransferObject *Objeto(quint8 slot) const { return slots_[slot].get(); }

private:
    quint8 slot_ = 0;
    std::array<std::unique_ptr<TRegistroTransferObject>, QtdSlots> slots_;
};

// --- the file's common conversions --------------------------------------------------
namespace transferencia {
// Whole cents of a field ("" is 0) as an exact amount with two decimals.
fb::Value Valor(const QString &campo);
qint64 Centavos(const QString &campo);
// A count of months in tenths ("0120" is 12.0).
fb::Value Decimos(const QString &campo);
// "YYYYMMDD" as a date; an empty or invalid field gives a null.
fb::Value Data(const QString &campo);
} // namespace transferencia
