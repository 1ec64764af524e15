#pragma once
// The look-ups of the import analysis over the databases: the reference tables
// are read once from the template database (every declaration file is a copy
// of it) into memory, so that a line costs no query; the rows of an existing
// declaration are asked of its file through the declaration's procedures.
#include "validador/ConsultaImportacaoTabelas.h"

class TConsultaImportacaoBanco : public TConsultaImportacaoTabelas {
public:
    // Reads the revenue codes, the codes of payments abroad, the countries, the
    // relations, the kinds of income and the forms of taxation; false when the
    // template could not be read.
    bool CarregaModelo();

    // Rows of the declaration file that is open (none when no file is open).
    bool ExistemRra() override;
    bool RraExiste(quint8 tipo, const QString &processo, quint8 tipoAdvogado, const QString &niAdvogado,
                   const QString &cpfSemDv) override;
    qint64 ConsultaOperadora(const QString &cnpjSemDv) override;
    bool TitularExiste(qint64 operadora, const QString &cpfSemDv) override;
    qint64 ConsultaRemessa(const QString &tipo, const QString &nif, int pais) override;
};
