/*
 * Empties a plan holder but keeps its link to the operator.
 */
#include "model/qmtTitularPlanoSaude.h"

void TqmtTitularPlanoSaude::Limpa()
{
    id_ = 0;
    valorPago_.Limpa();
    titular_.Limpa();
}
