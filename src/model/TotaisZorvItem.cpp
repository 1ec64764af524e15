/*
 * Copies an item's column totals and 13th-period cells into plain amounts, then lets a
 * partial-income line split two of them. The copies do not follow later edits of the item, whereas
 * the remainders in TRendimentoParcial are linked to their terms. The totals object must therefore
 * outlive the line built on it.
 */
#include "model/TotaisZorvItem.h"

#include "model/ZorvItem.h"

namespace {

Money Total(TColunaMensal &coluna)
{
    return coluna.Total()->GetValor();
}

Money Treze(TColunaMensal &coluna)
{
    return coluna.Celula(PeriodoDecimoTerceiro)->GetValor();
}

} // namespace

TTotaisZorvItem::TTotaisZorvItem(TZorvItem &item)
{
    using TT = TRendimentosTributaveis;
    using TI = TRendimentosIsentos;
    TRendimentosTributaveis &t = item.Tributaveis();
    TSubJudice &s = item.SubJudice();
    TRendimentosIsentos &e = item.Isentos();
    TCompensacao &c = item.Compensacao();
    constexpr quint8 p13 = PeriodoDecimoTerceiro;

    item.CodigoRetencao().CopiaPara(CodigoRetencao);
    Rendimento.SetValor(Total(t.Coluna(TT::ColRendimento)));
    Imposto.SetValor(item.ImpostoTotal()->GetValor());
    CompensacaoAnosAnteriores.SetValor(Treze(c.ColunaAnoAnterior()) + Total(c.ColunaAnoAnterior()));
    // The item works out its own net 13th salary and writes it straight into the field.
    item.CalculaLiquidoMes(p13, LiquidoDecimoTerceiro);
    // Net is income less the four detailed deductions and the deposit: 5000 - 500 - 0 - 200 - 0 -
    // 300 = 4000. Withheld tax is not subtracted, and the summed deduction column is not used.
    LiquidoDecimoTerceiroSubJudice.SetValor(s.Rendimento(p13)->GetValor() - s.PrevidenciaOficial(p13)->GetValor() -
                                            s.PrevidenciaPrivada(p13)->GetValor() - s.Dependentes(p13)->GetValor() -
                                            s.PensaoAlimenticia(p13)->GetValor() -
                                            s.DepositoJudicial(p13)->GetValor());
    DepositoDecimoTerceiro.SetValor(s.DepositoJudicial(p13)->GetValor());
    RendimentoSubJudice.SetValor(Total(s.Coluna(TT::ColRendimento)));
    RetidoSubJudice.SetValor(Total(s.Coluna(TT::ColImpostoRetido)));
    DepositoSubJudice.SetValor(Total(s.ColunaDeposito()));
    Deducoes.SetValor(Total(t.Coluna(TT::ColDeducoes)));
    IsentoCopa.SetValor(Total(e.Coluna(TI::ColVoluntarioCopa)));
    IsentoBolsa.SetValor(Total(e.Coluna(TI::ColBolsaMedicoResidente)));
    DeducoesSubJudice.SetValor(Total(s.Coluna(TT::ColDeducoes)));
    PrevidenciaOficial.SetValor(Total(t.Coluna(TT::ColPrevidenciaOficial)));
    PrevidenciaPrivada.SetValor(Total(t.Coluna(TT::ColPrevidenciaPrivada)));
    PensaoAlimenticia.SetValor(Total(t.Coluna(TT::ColPensaoAlimenticia)));
    PrevidenciaOficialSubJudice.SetValor(Total(s.Coluna(TT::ColPrevidenciaOficial)));
    PrevidenciaPrivadaSubJudice.SetValor(Total(s.Coluna(TT::ColPrevidenciaPrivada)));
    PensaoAlimenticiaSubJudice.SetValor(Total(s.Coluna(TT::ColPensaoAlimenticia)));
    IsentoAbono.SetValor(Total(e.Coluna(TI::ColAbonoPecuniario)));
    IsentoDiarias.SetValor(Total(e.Coluna(TI::ColDiarias)));
    IsentoIndenizacao.SetValor(Total(e.Coluna(TI::ColIndenizacaoRescisao)));
    // This amount and the next cover the whole year, so the 13th cell is added to the 12-month
    // total.
    IsentoMais65.SetValor(Treze(e.Coluna(TI::ColParcelaIsenta65)) + Total(e.Coluna(TI::ColParcelaIsenta65)));
    MolestiaGrave.SetValor(Treze(t.Coluna(TT::ColMolestiaGrave)) + Total(t.Coluna(TT::ColMolestiaGrave)));
}

TRendimentoParcial::TRendimentoParcial(TTotaisZorvItem *totais) : totais_(totais)
{
    // Registers the terms by address. With 12000 on the item and 5000 entered as partial, 7000
    // remains.
    RendimentoRestante.AdicionaParcela(&totais_->Rendimento);
    RendimentoRestante.SubtraiParcela(&Rendimento);
    ImpostoRestante.AdicionaParcela(&totais_->Imposto);
    ImpostoRestante.SubtraiParcela(&Imposto);
}

bool TRendimentoParcial::FoiAlterado()
{
    // Once true, the flag is returned without looking at the fields again.
    if (!alterado_)
        alterado_ = Rendimento.Alterado() || Imposto.Alterado();
    return alterado_;
}

void TRendimentoParcial::SetAlterado(bool alterado)
{
    // The fields must be reset with the flag. If they still reported a change, the next
    // FoiAlterado would turn true again.
    alterado_ = alterado;
    Rendimento.SetAlterado(alterado);
    Imposto.SetAlterado(alterado);
}
