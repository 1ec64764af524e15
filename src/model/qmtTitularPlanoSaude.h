#pragma once
// A holder of a health plan (an employee) under an operator (TB_PS_TITULAR),
// with the amount paid for him in the year.
#include <QtGlobal>

#include "model/Contribuinte.h"
#include "model/Monetario.h"
#include "model/qmtPlanoSaude.h"

class TqmtTitularPlanoSaude : public TDadoBasico {
public:
    explicit TqmtTitularPlanoSaude(TqmtPlanoSaude *operadora) : operadora_(operadora) {}

    qint32 Id() const { return id_; }
    void SetId(qint32 id) { id_ = id; }
    TMonetario *ValorPago() { return &valorPago_; }
    TContribuinte *Titular() { return &titular_; }
    // Not owned.
    TqmtPlanoSaude *Operadora() const { return operadora_; }
    void SetOperadora(TqmtPlanoSaude *operadora) { operadora_ = operadora; }
    // Key 0, amount cleared, taxpayer cleared.
    void Limpa();

private:
    qint32 id_ = 0;
    TMonetario valorPago_;
    TContribuinte titular_{TCriacaoNi::CreateCpf};
    TqmtPlanoSaude *operadora_ = nullptr;
};
