/*
 * Keeps what a paying source owns and makes it on demand: the revenue-code table through its
 * installed factory, the summary directly. Limpa and the Libera methods drop these parts, and the
 * getters make the table or summary again on the next use.
 */
#include "model/ZorvAnexo.h"

TFabricasColecoes &FabricasColecoes()
{
    // Made on the first call, so a unit can install its factory even during static initialisation.
    static TFabricasColecoes fabricas;
    return fabricas;
}

TZorvAnexo::TZorvAnexo(std::unique_ptr<TContribuinte> contribuinte)
    : contribuinte_(std::move(contribuinte)), resumo_(std::make_unique<TResumo>(this))
{
}

TZorvAnexo::~TZorvAnexo() = default;

void TZorvAnexo::Limpa()
{
    colecaoItens_.reset();
    resumo_.reset();
    contribuinte_->Limpa();
    chaveFonte_.clear();
}

void TZorvAnexo::LiberaColecoes()
{
    colecaoItens_.reset();
}

void TZorvAnexo::CopiaPara(TZorvAnexo &outro) const
{
    outro.chaveFonte_ = chaveFonte_;
    contribuinte_->CopiaPara(*outro.contribuinte_);
    // A summary freed by Limpa is copied as zeros.
    if (resumo_)
        resumo_->CopiaPara(*outro.GetResumo());
    else
        outro.GetResumo()->Zera();
}

TColecaoCodigoRetencao *TZorvAnexo::GetColecaoCodigoRetencao()
{
    // Without a factory nothing is stored, so a later call tries again.
    if (!colecaoCodigoRetencao_ && FabricasColecoes().ColecaoCodigoRetencao)
        colecaoCodigoRetencao_ = FabricasColecoes().ColecaoCodigoRetencao(this);
    return colecaoCodigoRetencao_.get();
}

void TZorvAnexo::LiberaColecaoCodigoRetencao()
{
    colecaoCodigoRetencao_.reset();
}

TResumo *TZorvAnexo::GetResumo()
{
    if (!resumo_)
        resumo_ = std::make_unique<TResumo>(this);
    return resumo_.get();
}
