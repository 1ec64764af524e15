/*
 * Lists the countries and tells whether a code is one of them. Lista and Existe go to the database
 * at each call, whereas ExisteNoModelo fills a set from the template on its first call and answers
 * from memory afterwards.
 */
#include "database/qmtPaisDAO.h"

#include <set>

TqmtPaisDAO::TLista TqmtPaisDAO::Lista()
{
    TLista lista;
    auto consulta = NovaConsulta(QStringLiteral("SELECT * FROM CONSULT_TODOS_PAISES"));
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        auto pais = std::make_unique<TqmtPais>();
        pais->Codigo = consulta->field(QStringLiteral("TPAI_CD")).asInt();
        pais->Nome = consulta->field(QStringLiteral("TPAI_NOME")).asString();
        lista.push_back(std::move(pais));
    }
    consulta->close();
    return lista;
}

bool TqmtPaisDAO::Existe(int codigo)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_TPAI_POR_CD"));
    proc->setParam(QStringLiteral("TPAI_CD_I"), codigo);
    // A procedure that fails reads as an unknown country, so the caller cannot tell the two apart.
    if (!Executa(*proc))
        return false;
    return proc->param(QStringLiteral("COUNT_O")).asInt() > 0;
}

bool TqmtPaisDAO::ExisteNoModelo(int codigo)
{
    static std::set<int> *cache = nullptr;
    if (!cache) {
        cache = new std::set<int>;
        // Only the codes are kept, as the check needs no names.
        LeModelo(QStringLiteral("SELECT * FROM CONSULT_TODOS_PAISES"),
                 [](const fb::Statement &linha) { cache->insert(linha.field(QStringLiteral("TPAI_CD")).asInt()); });
    }
    return cache->count(codigo) > 0;
}
