/*
 * Hands out the two frame makers by reference, so assigning through the call installs one.
 */
#include "reports/gui/QuadrosRelatorios.h"

TFabricaPesquisaBeneficiario &FabricaPesquisaBeneficiario()
{
    // Built on the first call, so start-up order cannot matter; empty until assigned.
    static TFabricaPesquisaBeneficiario fabrica;
    return fabrica;
}

TFabricaPesquisaDeclaracoes &FabricaPesquisaDeclaracoes()
{
    static TFabricaPesquisaDeclaracoes fabrica;
    return fabrica;
}
