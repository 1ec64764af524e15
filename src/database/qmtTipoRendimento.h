#pragma once
// A kind of income of payments abroad.
#include <QString>

class TqmtTipoRendimento {
public:
    int Codigo = 0;              // TTIR_CD_TIPO_RENDIMENTO
    QString Descricao;           // TTIR_DESCRICAO
    QString CodigosNaoPermitidos; // TTIR_TCRR_NAO_PERMITIDO
};
