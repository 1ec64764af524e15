#pragma once
// Makes an accumulated-income item of a given kind (1 or 2); any other kind
// gives none.
#include <memory>

#include "model/qmtRra.h"

class TRraTipoFactory {
public:
    static std::unique_ptr<TqmtRra> CriaRra(IqmtDeclaracao *declaracao, quint8 tipo);
    static std::unique_ptr<TqmtRra> CriaRraTipo(quint8 tipo);
};
