#pragma once
// The stored part of a legal entity's income statement: the descriptions of
// monthly lines that differ from the revenue code's own, and the two
// complementary texts.
#include <memory>

#include "database/IBColecao.h"

class TZorv;
class TComprovantePJ;

class TColecaoComprovantePJ : public TColecao {
public:
    explicit TColecaoComprovantePJ(TZorv *declaracao);
    ~TColecaoComprovantePJ() override;

    // `objeto` is a TComprovantePJ.
    void CarregaObjeto(void *objeto, fb::Dataset *consulta) override;
    // The changed month lines and the complement, written within the
    // statement's save (TColecaoComprovante::Grava), which commits.
    void Grava(TComprovantePJ &comprovante);
    bool LocalizaLinha(TComprovantePJ &comprovante, int indice);
    bool Localiza(TComprovantePJ &comprovante);
    bool Carrega(TComprovantePJ &comprovante);

    TZorv *Declaracao = nullptr;
    std::unique_ptr<fb::StoredProc> ProcedimentoComplemento;
    std::unique_ptr<fb::Dataset> ConsultaComplemento;
};
