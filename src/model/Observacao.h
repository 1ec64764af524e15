#pragma once
// Observers of value objects: the bound entry controls and the totals that
// keep a running sum of other values.
#include <vector>

class IDadoBasico;

// What a value object calls on whoever observes it. Nothing is reference
// counted: the lifetime of every value object is that of its owner.
class IObservavel {
public:
    virtual ~IObservavel() = default;
    // The subject changed: re-read it.
    virtual void Atualiza(IDadoBasico *sujeito) = 0;
    // The subject is going away (or drops all observers): forget it. Neither
    // call may add or remove the observer on the subject that calls it.
    virtual void Desliga(IDadoBasico *sujeito) = 0;
};

// Ordered list of observers (plain pointers; duplicates allowed).
class TObservadores {
public:
    // Calls Atualiza on every observer in list order; an observer added
    // during the walk is not called in that walk.
    void Atualiza(IDadoBasico *sujeito);
    // Calls Desliga on every observer in list order, then empties the list.
    void Desliga(IDadoBasico *sujeito);
    // Appends, without looking for duplicates.
    void Adiciona(IObservavel *observador);
    // Removes the first occurrence; an absent observer is ignored.
    void Remove(IObservavel *observador);

    int Quantidade() const { return static_cast<int>(lista_.size()); }

private:
    std::vector<IObservavel *> lista_;
};
