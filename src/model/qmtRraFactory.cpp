/*
 * Checks the kind before allocating, so callers must be ready for a null pointer; an item returned
 * belongs to the caller.
 */
#include "model/qmtRraFactory.h"

std::unique_ptr<TqmtRra> TRraTipoFactory::CriaRra(IqmtDeclaracao *declaracao, quint8 tipo)
{
    if (tipo != 1 && tipo != 2)
        return nullptr;
    return std::unique_ptr<TqmtRra>(TqmtRra::Create(declaracao, tipo));
}

std::unique_ptr<TqmtRra> TRraTipoFactory::CriaRraTipo(quint8 tipo)
{
    if (tipo != 1 && tipo != 2)
        return nullptr;
    return std::unique_ptr<TqmtRra>(TqmtRra::CreateTipo(tipo));
}
