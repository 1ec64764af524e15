#pragma once
// The relations of dependency of health-plan dependants.
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "model/qmtRelacaoDependencia.h"

class TqmtRelacaoDependenciaDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtRelacaoDependencia>>;
    TLista Lista();
};
