#pragma once
// A relation of dependency of a health-plan dependant to its holder.
#include <QString>

class TqmtRelacaoDependencia {
public:
    QString Codigo;    // TPRD_CD
    QString Descricao; // TPRD_DESCRICAO
};
