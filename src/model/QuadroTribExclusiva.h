#pragma once
// Section 5 of a natural person's income statement: income with exclusive
// taxation (the net 13th salary and the other such income).
#include "model/Monetario.h"

class TQuadroTribExclusiva {
public:
    TQuadroTribExclusiva();
    ~TQuadroTribExclusiva();
    TQuadroTribExclusiva(const TQuadroTribExclusiva &) = delete;
    TQuadroTribExclusiva &operator=(const TQuadroTribExclusiva &) = delete;

    void Limpa();
    void SetAlterado(bool alterado);

    TMonetario DecimoTerceiro; // 01
    TMonetario Outros;
    TMonetarioTotal TotalOutros; // 02: Outros plus the remainders of the partial incomes
    bool Alterado = false;
};
