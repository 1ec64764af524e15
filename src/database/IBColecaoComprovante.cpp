/*
 * Loads and saves a whole income statement by handing it to the collections of its kind: a natural
 * person's goes to ColecaoPF and ColecaoCompensavel, a company's to ColecaoPJ. Loading runs the
 * item hook first and then lays the stored fields over the result. Saving opens one TGravacao,
 * lets the collections write and concludes it, so the parts commit together. The factory that
 * creates this collection is installed during static initialisation.
 */
#include "database/IBColecaoComprovante.h"

#include "database/Gravacao.h"
#include "database/IBColecaoCompensavel.h"
#include "database/IBColecaoComprovantePF.h"
#include "database/IBColecaoComprovantePJ.h"
#include "model/Comprovante.h"
#include "model/Zorv.h"
#include "platform/os/Etapas.h"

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
    // Built on the first call, so an installer running during another unit's static initialisation
    // already finds a constructed function object.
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
        // Searched in a statement of its own: folded into the return's "or", it would be skipped
        // whenever the person's row was found, and the partial lines would not load.
        const bool parciais = ColecaoCompensavel->Localiza(*pf);
        ColecaoCompensavel->CarregaCompensaveis(*pf, ColecaoCompensavel->ConsultaPrincipal.get());
        return achou || parciais;
    }
    if (auto *pj = dynamic_cast<TComprovantePJ *>(&comprovante))
        return ColecaoPJ->Carrega(*pj);
    return true;
}

std::function<void(TColecaoComprovante::TEtapaGravacao)> &TColecaoComprovante::AposEtapaGravacao()
{
    return Etapas<TEtapaGravacao>::Observador();
}

void TColecaoComprovante::Etapa(TEtapaGravacao etapa)
{
    Etapas<TEtapaGravacao>::Avisa(etapa);
}

quint8 TColecaoComprovante::Grava(TComprovante &comprovante)
{
    // The three collections share the declaration's transaction: one save
    // on any of them holds the writes of all.
    if (auto *pf = dynamic_cast<TComprovantePF *>(&comprovante)) {
        // Must exist before the first write, since the collections below do not commit by
        // themselves.
        TGravacao gravacao(*ColecaoPF, true);
        // Stays 2 when neither the person's fields nor the complementary text changed; the partial
        // lines are still offered for writing.
        quint8 resultado = 2;
        if (pf->FoiAlterado() || pf->InformacoesComplementares.Alterado())
            resultado = ColecaoPF->Grava(*pf);
        ColecaoCompensavel->GravaCompensaveis(*pf);
        // The failure flag is tested first, so after a database failure Conclui is not even
        // called.
        if (FalhaBancoDeclaracao || !gravacao.Conclui())
            return 0;
        Etapa(TEtapaGravacao::Confirmada);
        return resultado;
    }
    if (auto *pj = dynamic_cast<TComprovantePJ *>(&comprovante)) {
        TGravacao gravacao(*ColecaoPJ, true);
        ColecaoPJ->Grava(*pj);
        if (FalhaBancoDeclaracao || !gravacao.Conclui())
            return 0;
        Etapa(TEtapaGravacao::Confirmada);
        return 2;
    }
    return 2;
}
