/*
 * Sets up and empties a health-plan operator; Limpa leaves the declaration pointer alone.
 */
#include "model/qmtPlanoSaude.h"

TqmtPlanoSaude::TqmtPlanoSaude(IqmtDeclaracao *declaracao)
    : declaracao_(declaracao)
{
    operadora_.SetTipo(TipoNiCnpj);
    operadora_.SetCodigoTipo(3);
}

void TqmtPlanoSaude::Limpa()
{
    id_ = 0;
    registro_.SetValor(QString());
    operadora_.Limpa();
}
