#pragma once
// Every database look-up of the import analysis goes through this interface:
// the reference tables (revenue codes of the year, codes of payments abroad,
// countries, relations between paying source and beneficiary abroad, kinds of
// income, forms of taxation) and the rows a declaration that already exists
// holds (accumulated-income items, health-plan operators and holders,
// beneficiaries abroad). TConsultaImportacaoBanco answers from the databases,
// TConsultaImportacaoTabelas from the readable data files (tests, benchmark).
#include <QString>
#include <QtGlobal>

#include "model/CodigoRetencao.h"

class IConsultaImportacao {
public:
    virtual ~IConsultaImportacao() = default;

    // The revenue code of the calendar year under the attachment ("0"
    // declarant, "1" fund or club, "2" process, "3" accumulated income); else
    // the code of that year under any attachment; else the code of any year.
    // False when the code is unknown.
    // The exempt kinds limited to some legal natures follow the declarant's.
    virtual bool BuscaCodigo(const QString &ano, const QString &codigo, const QString &anexo, quint8 natureza,
                             TCodigoRetencao &c) = 0;
    // A revenue code of payments abroad: anexo "S" when only fund administrators
    // may use it, PfPjAmbos and NatDeclarante as in the table. False when unknown.
    virtual bool BuscaCodigoRemessa(const QString &codigo, TCodigoRetencao &c) = 0;
    virtual bool PaisExiste(int codigo) = 0;
    virtual bool RelacaoFonteBeneficiarioExiste(const QString &codigo) = 0;
    virtual bool TipoRendimentoExiste(const QString &codigo) = 0;
    // The form of taxation exists and admits a zero / a non-zero withheld tax.
    virtual bool FormaTributacaoValida(const QString &forma, qint64 impostoCentavos) = 0;

    // Rows of an existing declaration.
    virtual bool ExistemRra() { return false; }
    // An accumulated-income item of that kind, process, lawyer and beneficiary
    // (CPF without check digits) is stored already.
    virtual bool RraExiste(quint8 /*tipo*/, const QString & /*processo*/, quint8 /*tipoAdvogado*/,
                           const QString & /*niAdvogado*/, const QString & /*cpfSemDv*/)
    {
        return false;
    }
    // Key of the operator with that CNPJ (12 digits), 0 when absent.
    virtual qint64 ConsultaOperadora(const QString & /*cnpjSemDv*/) { return 0; }
    virtual bool TitularExiste(qint64 /*operadora*/, const QString & /*cpfSemDv*/) { return false; }
    // Key of the beneficiary abroad of that kind, NIF and country, 0 when absent.
    virtual qint64 ConsultaRemessa(const QString & /*tipo*/, const QString & /*nif*/, int /*pais*/) { return 0; }
};
