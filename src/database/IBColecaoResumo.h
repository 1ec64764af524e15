#pragma once
// The summaries of the paying sources (RESUMOS of the declaration file, one
// row per source): loaded into and stored from TResumo objects; the count of
// the collection is the number of summary rows (BUSCA_RESUMO_TOTAL), and the
// database recomputes every summary on request.
#include <span>

#include "database/IBColecao.h"

class TZorv;
class TResumo;
class TMonetario;

// A money column of RESUMOS and the summary total it holds, in load order
// (the beneficiaries' count, TOT_BENEF, is not among them: it is kept whole).
struct TColunaResumo {
    const char *nome;
    TMonetario TResumo::*valor;
};
std::span<const TColunaResumo> ColunasResumo();

class TColecaoResumo : public TColecao {
public:
    explicit TColecaoResumo(TZorv *declaracao);
    ~TColecaoResumo() override;

    // `objeto` is a TResumo; an empty collection zeroes it.
    void CarregaObjeto(void *objeto, fb::Dataset *consulta) override;
    bool Localiza(TResumo &resumo);
    // A summary without a row is left as it is.
    void Carrega(TResumo &resumo);
    void AbrirTotal();
    // A save of its own, or part of the save open on the declaration's
    // transaction (an item's), which commits it.
    void Grava(TResumo &resumo);
    // The row written in `transacao`, another collection's on the same file,
    // whose piece of work it belongs to: that collection commits it (and then
    // calls Esquece). False when it did not run.
    bool GravaEm(TResumo &resumo, fb::Transaction &transacao);
    // The rows fetched before are stale: the next load reads what is stored.
    void Esquece();
    void AtualizaResumos();

    TZorv *Declaracao = nullptr;
};
