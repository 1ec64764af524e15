#pragma once
// The partial-income amounts a user typed on a natural person's income
// statement, one row per revenue code.
#include "database/IBColecao.h"

class TZorv;
class TComprovantePF;

class TColecaoCompensavel : public TColecao {
public:
    explicit TColecaoCompensavel(TZorv *declaracao);
    ~TColecaoCompensavel() override;

    virtual void CarregaCompensaveis(TComprovantePF &comprovante, fb::Dataset *consulta);
    virtual void NaoFazNada1() {}
    virtual void NaoFazNada2() {}
    virtual bool Localiza(TComprovantePF &comprovante);
    virtual bool Carrega(TComprovantePF &comprovante);
    // The changed partial lines, written within the statement's save
    // (TColecaoComprovante::Grava), which commits.
    virtual void GravaCompensaveis(TComprovantePF &comprovante);
    bool LocalizaLinha(TComprovantePF &comprovante, int indice);

    TZorv *Declaracao = nullptr;
};
