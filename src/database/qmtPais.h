#pragma once
// A country of the pick list of payments abroad.
#include <QString>

class TqmtPais {
public:
    int Codigo = 0; // TPAI_CD
    QString Nome;   // TPAI_NOME
};
