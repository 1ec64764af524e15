#include "validador/ItemConflito.h"

#include <QStringList>

#include "model/Contribuinte.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "validador/DataAccess.h"

namespace {

const char *const kMeses[13] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                "AGO", "SET", "OUT", "NOV", "DEZ", "13"};

QString Coluna(const char *prefixo, quint8 periodo)
{
    return QLatin1String(prefixo) + QLatin1String(kMeses[periodo - 1]);
}

// The thirteen cells of a column from the row's columns prefix_JAN .. prefix_13.
template <class Celula> void LeColuna(const fb::Statement &q, const char *prefixo, Celula celula)
{
    for (quint8 p = 1; p <= 13; ++p)
        celula(p)->SetValor(q.field(Coluna(prefixo, p)).asMoney());
}

// The columns a taxable grid shares with the suspended-liability one, same
// names in ZORV_ITENS and JUDICIAIS.
void LeColunasTributaveis(const fb::Statement &q, TRendimentosTributaveis &t)
{
    LeColuna(q, "VL_RENDIME_", [&t](quint8 p) { return t.Rendimento(p); });
    LeColuna(q, "VL_DEDUCAO_", [&t](quint8 p) { return t.Deducoes(p); });
    LeColuna(q, "VL_DEDUCAO_PO_", [&t](quint8 p) { return t.PrevidenciaOficial(p); });
    LeColuna(q, "VL_DEDUCAO_PP_", [&t](quint8 p) { return t.PrevidenciaPrivada(p); });
    LeColuna(q, "VL_DEDUCAO_DP_", [&t](quint8 p) { return t.Dependentes(p); });
    LeColuna(q, "VL_DEDUCAO_PA_", [&t](quint8 p) { return t.PensaoAlimenticia(p); });
    LeColuna(q, "VL_RETIDO_", [&t](quint8 p) { return t.ImpostoRetido(p); });
}

// A period's deductions are the sum of its four kinds.
void SomaDeducoes(TRendimentosTributaveis &t, quint8 p)
{
    t.Deducoes(p)->SetValor(t.PrevidenciaOficial(p)->GetValor() + t.PrevidenciaPrivada(p)->GetValor()
                            + t.Dependentes(p)->GetValor() + t.PensaoAlimenticia(p)->GetValor());
}

void Soma(TMonetario *destino, const TMonetario *a, const TMonetario *b)
{
    destino->SetValor(a->GetValor() + b->GetValor());
}

} // namespace

bool CarregaItemGuardado(TDataAccess &dados, int chave, TZorvItem &item)
{
    item.Limpa();
    if (!dados.ConexaoDeclaracao || chave <= 0)
        return false;
    try {
        fb::Statement q(dados.ConexaoDeclaracao, &dados.Transacao());
        q.setSql(QStringLiteral("select i.*, b.NM_NM_EMPR as NOME_BENEFICIARIO from ZORV_ITENS i "
                                "left join BENEFICIARIOS b on b.IN_PF_PJ = i.E_IN_PF_PJ and b.NR_PF_PJ = i.E_NR_PF_PJ "
                                "where i.ZORV_ITEM_DK = :CHAVE"));
        q.setParam(QStringLiteral("CHAVE"), chave);
        q.open();
        if (q.eof()) {
            q.close();
            return false;
        }
        item.SetChave(QString::number(chave));
        TBeneficiarioZorv &b = item.Beneficiario();
        const bool pf = q.field(QStringLiteral("E_IN_PF_PJ")).asString().trimmed() == QLatin1String("1");
        b.SetTipo(pf ? TipoNiCpf : TipoNiCnpj);
        b.AtribuiNiSemDV(q.field(QStringLiteral("E_NR_PF_PJ")).asString().trimmed());
        b.Nome().AtribuiNome(q.field(QStringLiteral("NOME_BENEFICIARIO")).asString());
        item.CodigoRetencao().SetCodigo(q.field(QStringLiteral("TRIB_TRIBU")).asString().trimmed());
        item.InMolestia().SetTexto(q.field(QStringLiteral("IN_MOLESTIA")).asString().trimmed());
        TRendimentosTributaveis &t = item.Tributaveis();
        LeColunasTributaveis(q, t);
        LeColuna(q, "VL_MOLESTIA_", [&t](quint8 p) { return t.MolestiaGrave(p); });
        q.close();

        fb::Statement j(dados.ConexaoDeclaracao, &dados.Transacao());
        j.setSql(QStringLiteral("select * from JUDICIAIS where E_ZORV_ITEM_DK = :CHAVE"));
        j.setParam(QStringLiteral("CHAVE"), chave);
        j.open();
        if (!j.eof()) {
            TSubJudice &s = item.SubJudice();
            TCompensacao &c = item.Compensacao();
            LeColunasTributaveis(j, s);
            LeColuna(j, "VL_DEPOSITO_", [&s](quint8 p) { return s.DepositoJudicial(p); });
            LeColuna(j, "VL_ANOATUAL_", [&c](quint8 p) { return c.GetAnoAtual(p); });
            LeColuna(j, "VL_ANOANTERIOR_", [&c](quint8 p) { return c.GetAnoAnterior(p); });
        }
        j.close();

        fb::Statement i(dados.ConexaoDeclaracao, &dados.Transacao());
        i.setSql(QStringLiteral("select * from ISENTOS where E_ZORV_ITEM_DK = :CHAVE"));
        i.setParam(QStringLiteral("CHAVE"), chave);
        i.open();
        if (!i.eof()) {
            TRendimentosIsentos &r = item.Isentos();
            LeColuna(i, "VL_RIP65_", [&r](quint8 p) { return r.GetParcelaIsenta65(p); });
            LeColuna(i, "VL_BOLSA_", [&r](quint8 p) { return r.GetBolsaMedicoResidente(p); });
            LeColuna(i, "VL_DAC_", [&r](quint8 p) { return r.GetDiarias(p); });
            LeColuna(i, "VL_PDV_", [&r](quint8 p) { return r.GetIndenizacaoRescisao(p); });
            LeColuna(i, "VL_AP_", [&r](quint8 p) { return r.GetAbonoPecuniario(p); });
            LeColuna(i, "VL_COPA_", [&r](quint8 p) { return r.GetVoluntarioCopa(p); });
            r.AnualOutros()->SetValor(i.field(QStringLiteral("VL_ANUAL_OUTRO")).asMoney());
            r.AnualLucrosDividendos()->SetValor(i.field(QStringLiteral("VL_ANUAL_LUCDIV")).asMoney());
            r.AnualTitularSocio()->SetValor(i.field(QStringLiteral("VL_ANUAL_TITSOC")).asMoney());
        }
        i.close();
        return true;
    } catch (const fb::Error &) {
        // Only the question's display depends on this read: the stored item
        // stays as it is, and the run goes on with the user's answer.
        item.Limpa();
        return false;
    }
}

void ConsolidaItens(TZorvItem &atual, TZorvItem &importado, TZorvItem &consolidado)
{
    consolidado.Limpa();
    atual.Beneficiario().CopiaPara(consolidado.Beneficiario());
    consolidado.CodigoRetencao().SetCodigo(atual.CodigoRetencao().GetCodigo());
    TRendimentosTributaveis &ta = atual.Tributaveis(), &ti = importado.Tributaveis(), &tc = consolidado.Tributaveis();
    TSubJudice &sa = atual.SubJudice(), &si = importado.SubJudice(), &sc = consolidado.SubJudice();
    TCompensacao &ca = atual.Compensacao(), &ci = importado.Compensacao(), &cc = consolidado.Compensacao();
    TRendimentosIsentos &ia = atual.Isentos(), &ii = importado.Isentos(), &ic = consolidado.Isentos();
    for (quint8 p = 1; p <= 13; ++p) {
        Soma(tc.Rendimento(p), ta.Rendimento(p), ti.Rendimento(p));
        Soma(tc.PrevidenciaOficial(p), ta.PrevidenciaOficial(p), ti.PrevidenciaOficial(p));
        Soma(tc.PrevidenciaPrivada(p), ta.PrevidenciaPrivada(p), ti.PrevidenciaPrivada(p));
        Soma(tc.PensaoAlimenticia(p), ta.PensaoAlimenticia(p), ti.PensaoAlimenticia(p));
        Soma(tc.Dependentes(p), ta.Dependentes(p), ti.Dependentes(p));
        Soma(tc.ImpostoRetido(p), ta.ImpostoRetido(p), ti.ImpostoRetido(p));
        Soma(tc.MolestiaGrave(p), ta.MolestiaGrave(p), ti.MolestiaGrave(p));
        SomaDeducoes(tc, p);

        Soma(sc.Rendimento(p), sa.Rendimento(p), si.Rendimento(p));
        Soma(sc.PrevidenciaOficial(p), sa.PrevidenciaOficial(p), si.PrevidenciaOficial(p));
        Soma(sc.PrevidenciaPrivada(p), sa.PrevidenciaPrivada(p), si.PrevidenciaPrivada(p));
        Soma(sc.Dependentes(p), sa.Dependentes(p), si.Dependentes(p));
        Soma(sc.PensaoAlimenticia(p), sa.PensaoAlimenticia(p), si.PensaoAlimenticia(p));
        Soma(sc.ImpostoRetido(p), sa.ImpostoRetido(p), si.ImpostoRetido(p));
        Soma(sc.DepositoJudicial(p), sa.DepositoJudicial(p), si.DepositoJudicial(p));
        SomaDeducoes(sc, p);

        Soma(cc.GetAnoAnterior(p), ca.GetAnoAnterior(p), ci.GetAnoAnterior(p));
        Soma(cc.GetAnoAtual(p), ca.GetAnoAtual(p), ci.GetAnoAtual(p));

        Soma(ic.GetParcelaIsenta65(p), ia.GetParcelaIsenta65(p), ii.GetParcelaIsenta65(p));
        Soma(ic.GetBolsaMedicoResidente(p), ia.GetBolsaMedicoResidente(p), ii.GetBolsaMedicoResidente(p));
        Soma(ic.GetDiarias(p), ia.GetDiarias(p), ii.GetDiarias(p));
        Soma(ic.GetIndenizacaoRescisao(p), ia.GetIndenizacaoRescisao(p), ii.GetIndenizacaoRescisao(p));
        Soma(ic.GetAbonoPecuniario(p), ia.GetAbonoPecuniario(p), ii.GetAbonoPecuniario(p));
        Soma(ic.GetVoluntarioCopa(p), ia.GetVoluntarioCopa(p), ii.GetVoluntarioCopa(p));
    }
    Soma(ic.AnualLucrosDividendos(), ia.AnualLucrosDividendos(), ii.AnualLucrosDividendos());
    Soma(ic.AnualTitularSocio(), ia.AnualTitularSocio(), ii.AnualTitularSocio());
    Soma(ic.AnualOutros(), ia.AnualOutros(), ii.AnualOutros());
}
