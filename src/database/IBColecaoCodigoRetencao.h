#pragma once
// The revenue-code table (CODRET of the common database) of one declaration
// or attachment: looks codes up by year, annex and code, with the fallback to
// the same code of the year in any annex and then of any year, and builds the
// code lists the screens offer on a query the caller owns.
//
// The list of a year is fetched whole once per (year, annex) and searched in
// memory: the item loader and the item checks look a code up for every item.
#include <QHash>
#include <QString>
#include <memory>

#include "database/IBColecao.h"
#include "model/CodigoRetencao.h"

class TZorv;
class TZorvAnexo;

class TColecaoCodigoRetencao : public TColecao {
public:
    // `origem` is the declaration or attachment the codes are for (not owned;
    // may be null). `anoDeclaracao` and `codigoNatureza` are those of the
    // declaration (of the attachment's declaration); `anexo` is true for an
    // attachment; `pfPj` is "F" for a CPF declarant, "J" for a CNPJ, else "A".
    TColecaoCodigoRetencao(TZorvAnexo *origem, const QString &anoDeclaracao, bool anexo, const QString &pfPj,
                           quint8 codigoNatureza);
    ~TColecaoCodigoRetencao() override;

    // The caller sets the code's Codigo, Ano and Anexo; on success the object
    // holds the whole row. A repeat of the last code found runs no query.
    bool BuscaCodigo(TCodigoRetencao &codigo);
    bool Localiza(const TCodigoRetencao &codigo);
    void CarregaCodigo(TCodigoRetencao &codigo, fb::Dataset *consulta);

    // The code lists of the screens, on a query the caller owns (closed,
    // given the statement, parameterised and opened here). A kind of 1
    // forces annex "2".
    void ListaCodigos(const QString &ano, int codigoNatureza, fb::Dataset *consulta, int tipo, const QString &anexo);
    void ListaCodigosPorTipo(const QString &ano, int codigoNatureza, fb::Dataset *consulta, const QString &pfPj, int tipo,
                             const QString &anexo);
    void ListaCodigosDistintos(const QString &ano, int codigoNatureza, fb::Dataset *consulta);
    void ListaCodigosFaixa(const QString &ano, int codigoNatureza, fb::Dataset *consulta, const QString &maiorCodigo,
                           const QString &menorCodigo, int tipo, const QString &anexo);

    // The same, for the declaration's calendar year and selected nature.
    void ListaCodigos(const TZorv &declaracao, fb::Dataset *consulta, int tipo, const QString &anexo);
    void ListaCodigosPorTipo(const TZorv &declaracao, fb::Dataset *consulta, const QString &pfPj, int tipo,
                             const QString &anexo);
    void ListaCodigosDistintos(const TZorv &declaracao, fb::Dataset *consulta);
    void ListaCodigosFaixa(const TZorv &declaracao, fb::Dataset *consulta, const QString &maiorCodigo,
                           const QString &menorCodigo, int tipo, const QString &anexo);

    // Fields.
    TZorvAnexo *AnexoOrigem = nullptr;
    QString AnoDeclaracao;
    QString TipoOrigem; // "0" declaration, "1" attachment
    std::unique_ptr<fb::Dataset> ConsultaAnoCodigo;
    std::unique_ptr<fb::Dataset> ConsultaCodigo;
    int Encontrado = 0; // 1 the main list, 2 ConsultaAnoCodigo, 3 ConsultaCodigo
    std::unique_ptr<TCodigoRetencao> UltimoCodigo;
    QString PfPj;
    quint8 CodigoNatureza = 0;

private:
    // Fetches the main list of (year, annex) unless it is the one in memory.
    bool CarregaLista(const QString &ano, const QString &anexo);
    void PreparaLista(fb::Dataset *consulta, const QString &sql);
    static QString Chave(const QString &codigo, const QString &anexo);

    bool listaCarregada_ = false;
    QString anoLista_;
    QString anexoLista_;
    QHash<QString, int> linhas_; // code + annex -> row of ConsultaPrincipal
};
