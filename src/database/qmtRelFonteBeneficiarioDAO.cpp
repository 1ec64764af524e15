/*
 * Tells whether a relation code exists, either by a stored procedure at each call or from a set of
 * the template's codes filled on first use.
 */
#include "database/qmtRelFonteBeneficiarioDAO.h"

#include <set>

bool TqmtRelFonteBeneficiarioDAO::Existe(const QString &codigo)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_TRFB_POR_CD"));
    proc->setParam(QStringLiteral("TRFB_CD_I"), codigo);
    if (!Executa(*proc))
        return false;
    return proc->param(QStringLiteral("COUNT_O")).asInt() > 0;
}

bool TqmtRelFonteBeneficiarioDAO::ExisteNoModelo(const QString &codigo)
{
    if (codigo.isEmpty())
        return false;
    static std::set<int> *cache = nullptr;
    if (!cache) {
        cache = new std::set<int>;
        LeModelo(QStringLiteral("SELECT * FROM TB_REL_FONTE_BENEFICIARIO"),
                 [](const fb::Statement &linha) { cache->insert(linha.field(QStringLiteral("TRFB_CD")).asInt()); });
    }
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    // Codes are compared as numbers, so "01" and "1" are the same; a text that is not a number is
    // refused.
    return ok && cache->count(numero) > 0;
}
