#pragma once
// The look-ups of the import analysis over the databases: the reference tables
// are read once from the template database (every declaration file is a copy
// of it) into memory, so that a line costs no query.
#include "validador/ConsultaImportacaoTabelas.h"

class TConsultaImportacaoBanco : public TConsultaImportacaoTabelas {
public:
    // Reads the revenue codes, the codes of payments abroad, the countries, the
    // relations, the kinds of income and the forms of taxation; false when the
    // template could not be read.
    bool CarregaModelo();
};
