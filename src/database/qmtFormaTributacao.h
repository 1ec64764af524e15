#pragma once
// A form of taxation of payments abroad.
#include <QString>

class TqmtFormaTributacao {
public:
    int Codigo = 0;       // TFOT_CD_FORMA_TRIBUTACAO
    QString InZero;       // TFOT_IN_ZERO: "V" when allowed with a zero tax
    QString Descricao;    // TFOT_DESCRICAO
    QString InNaoZero;    // TFOT_IN_NAO_ZERO: "V" when allowed with a non-zero tax
};
