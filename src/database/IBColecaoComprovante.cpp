#include "database/IBColecaoComprovante.h"

#include "database/IBColecaoCompensavel.h"
#include "database/IBColecaoComprovantePF.h"
#include "database/IBColecaoComprovantePJ.h"
#include "model/Comprovante.h"
#include "model/Zorv.h"

void InstalaFabricaComprovante()
{
    FabricasColecoes().ColecaoComprovante = [](TZorv *declaracao) {
        return CriaColecao<TColecaoComprovante>(declaracao);
    };
}

namespace {

// Also installed whenever this unit is part of the program.
const bool fabricaInstalada = [] {
    InstalaFabricaComprovante();
    return true;
}();

} // namespace

std::function<void(TZorv &, TComprovante &)> &TColecaoComprovante::AdicionaItens()
{
    static std::function<void(TZorv &, TComprovante &)> adiciona;
    return adiciona;
}

TColecaoComprovante::TColecaoComprovante(TZorv *declaracao)
    : ColecaoPF(std::make_unique<TColecaoComprovantePF>(declaracao)),
      ColecaoPJ(std::make_unique<TColecaoComprovantePJ>(declaracao)),
      ColecaoCompensavel(std::make_unique<TColecaoCompensavel>(declaracao))
{
    (void)fabricaInstalada;
}

TColecaoComprovante::~TColecaoComprovante() = default;

bool TColecaoComprovante::Carrega(TComprovante &comprovante)
{
    TBeneficiarioZorv *b = comprovante.GetBeneficiario();
    if (b && b->Declaracao() && AdicionaItens())
        AdicionaItens()(*b->Declaracao(), comprovante);
    if (auto *pf = dynamic_cast<TComprovantePF *>(&comprovante)) {
        const bool achou = ColecaoPF->Carrega(*pf);
        const bool parciais = ColecaoCompensavel->Localiza(*pf);
        ColecaoCompensavel->CarregaCompensaveis(*pf, ColecaoCompensavel->ConsultaPrincipal.get());
        return achou || parciais;
    }
    if (auto *pj = dynamic_cast<TComprovantePJ *>(&comprovante))
        return ColecaoPJ->Carrega(*pj);
    return true;
}

quint8 TColecaoComprovante::Grava(TComprovante &comprovante)
{
    if (auto *pf = dynamic_cast<TComprovantePF *>(&comprovante)) {
        quint8 resultado = 2;
        if (pf->FoiAlterado() || pf->InformacoesComplementares.Alterado())
            resultado = ColecaoPF->Grava(*pf);
        ColecaoCompensavel->GravaCompensaveis(*pf);
        return resultado;
    }
    if (auto *pj = dynamic_cast<TComprovantePJ *>(&comprovante)) {
        ColecaoPJ->Grava(*pj);
        return 2;
    }
    return 2;
}
