#pragma once
// The stored part of a natural person's income statement: the fields the
// user edits (nature of the income, typed deductions, exempt amounts,
// complementary information), and the health-plan payments and accumulated
// income blocks read from their own tables.
#include <memory>

#include "database/IBColecao.h"

class TZorv;
class TComprovantePF;

class TColecaoComprovantePF : public TColecao {
public:
    explicit TColecaoComprovantePF(TZorv *declaracao);
    ~TColecaoComprovantePF() override;

    // `objeto` is a TComprovantePF.
    void CarregaObjeto(void *objeto, fb::Dataset *consulta) override;
    // No stored row: the typed fields are empty; what the items brought stays.
    void CarregaComplemento(TComprovantePF &comprovante);
    // 0 not written, else the procedure's RESULTADO. Writes within the
    // statement's save (TColecaoComprovante::Grava), which commits.
    quint8 Grava(TComprovantePF &comprovante);
    bool Localiza(TComprovantePF &comprovante);
    // True when stored fields were found.
    bool Carrega(TComprovantePF &comprovante);

    TZorv *Declaracao = nullptr;
    std::unique_ptr<fb::Dataset> ConsultaTitulares;
    std::unique_ptr<fb::Dataset> ConsultaDependentes;
    std::unique_ptr<fb::Dataset> ConsultaRra;

private:
    void CarregaPlanosSaude(TComprovantePF &comprovante);
    void CarregaRra(TComprovantePF &comprovante);
};
