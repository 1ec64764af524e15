/*
 * Reads the kinds of income from two sources: Lista and Existe query the database of the DAO,
 * while ExisteNoModelo answers from a set of codes filled from the template.
 */
#include "database/qmtTipoRendimentoDAO.h"

#include <set>

TqmtTipoRendimentoDAO::TLista TqmtTipoRendimentoDAO::Lista()
{
    TLista lista;
    auto consulta = NovaConsulta(QStringLiteral("SELECT * FROM CONSULT_TODOS_TTIR"));
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        auto tipo = std::make_unique<TqmtTipoRendimento>();
        tipo->Codigo = consulta->field(QStringLiteral("TTIR_CD_TIPO_RENDIMENTO")).asInt();
        tipo->Descricao = consulta->field(QStringLiteral("TTIR_DESCRICAO")).asString();
        tipo->CodigosNaoPermitidos = consulta->field(QStringLiteral("TTIR_TCRR_NAO_PERMITIDO")).asString();
        lista.push_back(std::move(tipo));
    }
    consulta->close();
    return lista;
}

bool TqmtTipoRendimentoDAO::Existe(const QString &codigo)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_TTIR_POR_CD"));
    // Text that is not a number becomes 0 in toInt, so it is looked up as code 0.
    proc->setParam(QStringLiteral("TTIR_CD_TIPO_RENDIMENTO_I"), codigo.toInt());
    if (!Executa(*proc))
        return false;
    return proc->param(QStringLiteral("COUNT_O")).asInt() > 0;
}

bool TqmtTipoRendimentoDAO::ExisteNoModelo(const QString &codigo)
{
    static std::set<int> *cache = nullptr;
    // Filled on the first call and then kept, so later changes to the template go unseen. Being
    // static, cache is usable in the lambda without a capture.
    if (!cache) {
        cache = new std::set<int>;
        LeModelo(QStringLiteral("SELECT * FROM TB_TIPO_RENDIMENTO"), [](const fb::Statement &linha) {
            cache->insert(linha.field(QStringLiteral("TTIR_CD_TIPO_RENDIMENTO")).asInt());
        });
    }
    return cache->count(codigo.toInt()) > 0;
}
