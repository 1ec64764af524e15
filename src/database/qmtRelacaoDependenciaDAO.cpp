/*
 * Reads the relations of dependency into a list of objects, in the order the query gives them; a
 * query that cannot be opened gives an empty list.
 */
#include "database/qmtRelacaoDependenciaDAO.h"

TqmtRelacaoDependenciaDAO::TLista TqmtRelacaoDependenciaDAO::Lista()
{
    TLista lista;
    auto consulta = NovaConsulta(QStringLiteral("SELECT * FROM CONSULT_TODAS_REL_DEPENDENCIA"));
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        auto r = std::make_unique<TqmtRelacaoDependencia>();
        // Trimmed so that padding does not get into comparisons of the code.
        r->Codigo = consulta->field(QStringLiteral("TPRD_CD")).asString().trimmed();
        r->Descricao = consulta->field(QStringLiteral("TPRD_DESCRICAO")).asString();
        lista.push_back(std::move(r));
    }
    consulta->close();
    return lista;
}
