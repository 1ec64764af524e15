/*
 * Builds income blocks whose month count has one decimal, and hands them to an owning list that
 * skips null blocks.
 */
#include "model/QuadroRRA.h"

namespace {
// Multiplied before dividing, since 9999 / 10 alone would drop the last decimal.
constexpr Money kMesesLimite = 9999 * MoneyUnidade / 10; // 999,9
}

TQuadroRRA::TQuadroRRA()
{
    Meses.SetUmaDecimal(true);
}

TMonetario *TQuadroRRA::GetMesesLimitado(std::unique_ptr<TMonetario> &posse)
{
    if (Meses.GetValor() <= kMesesLimite)
        return &Meses;
    // The result points into posse, so the caller must keep posse alive while using it.
    posse = std::make_unique<TMonetario>();
    posse->SetUmaDecimal(true);
    posse->SetValor(kMesesLimite);
    return posse.get();
}

void TQuadroListaRRA::Adiciona(std::unique_ptr<TQuadroRRA> quadro)
{
    if (quadro)
        quadros_.push_back(std::move(quadro));
}
