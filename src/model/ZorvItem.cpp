/*
 * Builds one item, ties its tax totals to the grid cells and passes whole-item operations on to
 * its parts. The constructor registers the withheld-tax and compensation cells with the totals, so
 * writing a cell is enough to move them. Clearing, copying and zeroing therefore work inside the
 * existing grids and never replace them. The changed state is spread over the item's own flag and
 * those of its parts, which FoiAlterado gathers and SetAlterado sets together.
 */
#include "model/ZorvItem.h"

#include "model/Zorv.h"

TZorvItem::TZorvItem(TZorv *declaracao, TZorvAnexo *fonte)
    : declaracao_(declaracao), fonte_(fonte), beneficiario_(std::make_unique<TBeneficiarioZorv>(declaracao)),
      tributaveis_(std::make_unique<TRendimentosTributaveis>()),
      isentos_(std::make_unique<TRendimentosIsentos>()), compensacao_(std::make_unique<TCompensacao>()),
      subJudice_(std::make_unique<TSubJudice>()), codigoRetencao_(std::make_unique<TCodigoRetencao>())
{
    // Any source that is not the declaration itself is an attachment; one
    // without a court is a fund or club, whose beneficiaries cannot be the
    // fund itself.
    const bool anexo = fonte_ && !dynamic_cast<TZorv *>(fonte_);
    // A court source (ProcessoFederal is 0, not "none") skips this block, yet its items are still
    // of kind "1".
    if (anexo && fonte_->TipoProcesso() == ProcessoNenhum && fonte_->GetContribuinte()) {
        beneficiario_->SetEhBeneficiarioFundo(true);
        beneficiario_->SetCnpjFundo(fonte_->GetContribuinte()->GetNi());
        beneficiario_->SetTipoFundo(static_cast<qint16>(fonte_->GetContribuinte()->CodigoTipo()));
    }
    tipoItem_ = anexo ? TipoItemAnexo : TipoItemDeclarante;
    // If the declaration has no list yet, erros_ stays null until SetErros is called.
    if (declaracao_ && declaracao_->Erros())
        SetErros(declaracao_->Erros());

    impostoTotal_.AdicionaParcela(tributaveis_->TotalImpostoRetido());
    impostoTotal_.AdicionaParcela(compensacao_->TotalAnoAtual());
    impostoTotal_.AdicionaParcela(compensacao_->TotalAnoAnterior());
    // Periods count from 1 and the array from 0: period 13 is impostoMes_[12]. Withheld tax of
    // 100.00 with compensations of 20.00 and 5.00 gives that period 125.00.
    for (quint8 p = 1; p <= PeriodoDecimoTerceiro; ++p) {
        TMonetarioTotal &mes = impostoMes_[p - 1];
        mes.AdicionaParcela(tributaveis_->ImpostoRetido(p));
        mes.AdicionaParcela(compensacao_->GetAnoAtual(p));
        mes.AdicionaParcela(compensacao_->GetAnoAnterior(p));
    }
    deducaoEspecializada_ = declaracao_ ? declaracao_->DeducoesDiscriminadas() : true;
}

TZorvItem::~TZorvItem()
{
    acaoImportacao_ = AcaoImportacaoSubstituir;
    // The totals stop observing the cells before the grids go.
    for (auto &mes : impostoMes_)
        mes.Limpa();
    impostoTotal_.Limpa();
}

void TZorvItem::Limpa()
{
    // The item kind, import action, DeducaoEspecializada and alterado_ itself are not reset here.
    chave_.clear();
    tributaveis_->LimpaTudo();
    subJudice_->LimpaTudo();
    isentos_->Limpa();
    compensacao_->Limpa();
    // The beneficiary's number and name go; which fund it belongs to stays
    // with the source the item is made for.
    beneficiario_->Limpa();
    codigoRetencao_->Limpa();
    processo_.Limpa();
    vara_.Limpa();
    municipio_.Limpa();
    dataLaudo_.Limpa();
    inMolestia_.Limpa();
}

void TZorvItem::CopiaPara(TZorvItem &outro) const
{
    // Values go into the parts outro already has, so its totals keep observing its own cells. For
    // the report date and illness indicator only the text is copied, not Informado.
    outro.deducaoEspecializada_ = deducaoEspecializada_;
    outro.chave_ = chave_;
    beneficiario_->CopiaPara(*outro.beneficiario_);
    codigoRetencao_->CopiaPara(*outro.codigoRetencao_);
    tributaveis_->CopiaPara(*outro.tributaveis_);
    subJudice_->CopiaPara(*outro.subJudice_);
    isentos_->CopiaPara(*outro.isentos_);
    compensacao_->CopiaPara(*outro.compensacao_);
    processo_.CopiaPara(outro.processo_);
    vara_.CopiaPara(outro.vara_);
    municipio_.CopiaPara(outro.municipio_);
    dataLaudo_.CopiaPara(outro.dataLaudo_);
    inMolestia_.CopiaPara(outro.inMolestia_);
}

void TZorvItem::SetErros(TErros *erros)
{
    // The list is shared, not owned: the item never deletes it.
    erros_ = erros;
    beneficiario_->SetErros(erros);
    tributaveis_->SetErros(erros);
    subJudice_->SetErros(erros);
    isentos_->SetErros(erros);
    compensacao_->SetErros(erros);
}

void TZorvItem::SetCodigoRetencao(std::unique_ptr<TCodigoRetencao> codigo)
{
    // Ignoring null keeps codigoRetencao_ always set, which CodigoRetencao() relies on to
    // dereference it. The old record is destroyed by the assignment, so references taken from it
    // earlier become invalid.
    if (!codigo)
        return;
    codigoRetencao_ = std::move(codigo);
    alterado_ = true;
}

bool TZorvItem::FoiAlterado()
{
    // Once true, the parts are not asked again; only SetAlterado(false) takes the answer back.
    if (!alterado_)
        alterado_ = beneficiario_->Alterado() || tributaveis_->Alterado() || subJudice_->Alterado() ||
                    isentos_->FoiAlterado() || compensacao_->FoiAlterado() || processo_.Alterado() ||
                    vara_.Alterado() || municipio_.Alterado();
    return alterado_;
}

void TZorvItem::SetAlterado(bool alterado)
{
    alterado_ = alterado;
    // The parts must follow the item's flag: one left changed would make the next FoiAlterado
    // answer true again.
    beneficiario_->SetAlterado(alterado);
    tributaveis_->SetAlterado(alterado);
    subJudice_->SetAlterado(alterado);
    isentos_->SetAlterado(alterado);
    compensacao_->SetAlterado(alterado);
    processo_.SetAlterado(alterado);
    vara_.SetAlterado(alterado);
    municipio_.SetAlterado(alterado);
    dataLaudo_.SetAlterado(alterado);
    inMolestia_.SetAlterado(alterado);
}

void TZorvItem::ZeraDecimoTerceiro()
{
    constexpr quint8 p = PeriodoDecimoTerceiro;
    for (int c = 0; c < TRendimentosTributaveis::QuantidadeColunas; ++c)
        tributaveis_->Coluna(static_cast<TRendimentosTributaveis::TipoColuna>(c)).Celula(p)->SetValor(0);
    // With the withheld tax and both compensations at zero, the observed total of period 13 falls
    // to zero as well.
    compensacao_->GetAnoAtual(p)->SetValor(0);
    compensacao_->GetAnoAnterior(p)->SetValor(0);
    // The suspended grid is walked with the taxable grid's column numbers, leaving out serious
    // illness; its judicial deposit is zeroed by a separate call.
    for (int c = 0; c < TRendimentosTributaveis::QuantidadeColunas; ++c)
        if (c != TRendimentosTributaveis::ColMolestiaGrave)
            subJudice_->Coluna(static_cast<TRendimentosTributaveis::TipoColuna>(c)).Celula(p)->SetValor(0);
    subJudice_->DepositoJudicial(p)->SetValor(0);
    for (int c = 0; c < TRendimentosIsentos::QuantidadeColunas; ++c)
        isentos_->Coluna(static_cast<TRendimentosIsentos::TipoColuna>(c)).Celula(p)->SetValor(0);
}

void TZorvItem::ZeraMolestiaGrave()
{
    for (quint8 p = 1; p <= PeriodoDecimoTerceiro; ++p)
        tributaveis_->MolestiaGrave(p)->SetValor(0);
}

void TZorvItem::CalculaLiquidoMes(quint8 periodo, TMonetario &alvo)
{
    TRendimentosTributaveis &t = *tributaveis_;
    // Income of 5000.00 with 550.00 of official pension, 179.71 for dependants and 400.00 of tax
    // leaves 3870.29. Nothing stops the result at zero, so larger deductions give a negative
    // amount.
    alvo.SetValor(t.Rendimento(periodo)->GetValor() - t.PrevidenciaOficial(periodo)->GetValor() -
                  t.PrevidenciaPrivada(periodo)->GetValor() - t.Dependentes(periodo)->GetValor() -
                  t.PensaoAlimenticia(periodo)->GetValor() - GetImpostoMes(periodo)->GetValor());
}
