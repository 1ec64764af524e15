/*
 * Serves the revenue codes for payments abroad from CONSULT_TODOS_TCRR by two routes. The list
 * methods query the open declaration through the DAO's own transaction and build new records for
 * the caller to own. The single-code lookup reads the template instead and keeps the rows in a
 * process-wide map. Both routes share one row reader and one fill step, so a column added there
 * reaches both.
 */
#include "database/qmtCdRetencaoRemessaDAO.h"

#include <map>

namespace {

struct TLinhaTcrr {
    QString descricao;
    QString fundoClube;
    QString tipoBeneficiario;
    QString naturezas;
};

// Leaves the record's code alone: ListaSql sets it beforehand, and ExisteNoModelo has already used
// it as the search key.
void Preenche(TCodigoRetencao &registro, const TLinhaTcrr &linha)
{
    registro.SetResumo(linha.descricao);
    registro.SetAnexo(linha.fundoClube);
    registro.SetPfPjAmbos(linha.tipoBeneficiario);
    registro.NatDeclarante = linha.naturezas;
}

TLinhaTcrr LeLinha(const fb::Statement &c)
{
    // The order must match the fields of TLinhaTcrr: all four are QString, so a swapped pair would
    // still compile.
    return {c.field(QStringLiteral("TCRR_DESCRICAO")).asString(), c.field(QStringLiteral("TCRR_IN_FUNDO_CLUBE")).asString(),
            c.field(QStringLiteral("TCRR_TP_BENEFICIARIO")).asString(),
            c.field(QStringLiteral("TCRR_NATUREZAS_VALIDAS")).asString()};
}

} // namespace

TqmtCdRetencaoRemessaDAO::TLista TqmtCdRetencaoRemessaDAO::ListaSql(const QString &sql)
{
    TLista lista;
    auto consulta = NovaConsulta(sql);
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        auto registro = std::make_unique<TCodigoRetencao>();
        registro->SetCodigo(consulta->field(QStringLiteral("TCRR_CD_RETENCAO")).asString());
        Preenche(*registro, LeLinha(*consulta));
        lista.push_back(std::move(registro));
    }
    consulta->close();
    return lista;
}

TqmtCdRetencaoRemessaDAO::TLista TqmtCdRetencaoRemessaDAO::Lista()
{
    return ListaSql(QStringLiteral("SELECT * FROM CONSULT_TODOS_TCRR ORDER BY TCRR_CD_RETENCAO"));
}

TqmtCdRetencaoRemessaDAO::TLista TqmtCdRetencaoRemessaDAO::ListaPorNatureza(const QString &natureza)
{
    // The nature is one digit chosen by the program, never typed text.
    QString digito = natureza;
    // A value passed already quoted, such as '3', becomes 3, so the pattern below reads '%3%' and
    // matches the digit at any position of the column.
    digito.remove(QChar(u'\''));
    return ListaSql(QStringLiteral("SELECT * FROM CONSULT_TODOS_TCRR\nWHERE tcrr_naturezas_validas LIKE '%") + digito
                    + QStringLiteral("%'\nORDER BY TCRR_CD_RETENCAO"));
}

void TqmtCdRetencaoRemessaDAO::ExisteNoModelo(TCodigoRetencao &registro)
{
    static std::map<QString, TLinhaTcrr> *cache = nullptr;
    if (!cache) {
        // Filled on the first call and kept until the process ends, so later changes to the
        // template's table are not seen.
        cache = new std::map<QString, TLinhaTcrr>;
        LeModelo(QStringLiteral("SELECT * FROM CONSULT_TODOS_TCRR ORDER BY TCRR_CD_RETENCAO"),
                 [](const fb::Statement &linha) {
                     (*cache)[linha.field(QStringLiteral("TCRR_CD_RETENCAO")).asString()] = LeLinha(linha);
                 });
    }
    const auto achado = cache->find(registro.GetCodigo());
    if (achado == cache->end()) {
        registro.Limpa();
        // NatDeclarante is emptied explicitly so that no natures from an earlier lookup stay
        // behind.
        registro.NatDeclarante.clear();
        return;
    }
    Preenche(registro, achado->second);
}
