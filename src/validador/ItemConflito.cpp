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

// Reads the row of `sql` (one :CHAVE parameter, the item's key) in the run's
// own transaction, when there is one; false when there is none.
template <class Le> bool LeLinhaDoItem(TDataAccess &dados, int chave, const QString &sql, Le le)
{
    fb::Statement q(dados.ConexaoDeclaracao, &dados.Transacao());
    q.setSql(sql);
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.open();
    const bool achou = !q.eof();
    if (achou)
        le(q);
    q.close();
    return achou;
}

void Soma(TMonetario *destino, const TMonetario *a, const TMonetario *b)
{
    destino->SetValor(a->GetValor() + b->GetValor());
}

// The detailed taxable columns of one period, which the taxable and the
// suspended groups both sum; their deduction totals are worked out after.
void SomaTributaveis(TRendimentosTributaveis &c, TRendimentosTributaveis &a, TRendimentosTributaveis &b, quint8 p)
{
    Soma(c.Rendimento(p), a.Rendimento(p), b.Rendimento(p));
    Soma(c.PrevidenciaOficial(p), a.PrevidenciaOficial(p), b.PrevidenciaOficial(p));
    Soma(c.PrevidenciaPrivada(p), a.PrevidenciaPrivada(p), b.PrevidenciaPrivada(p));
    Soma(c.Dependentes(p), a.Dependentes(p), b.Dependentes(p));
    Soma(c.PensaoAlimenticia(p), a.PensaoAlimenticia(p), b.PensaoAlimenticia(p));
    Soma(c.ImpostoRetido(p), a.ImpostoRetido(p), b.ImpostoRetido(p));
}

} // namespace

bool CarregaItemGuardado(TDataAccess &dados, int chave, TZorvItem &item)
{
    item.Limpa();
    if (!dados.ConexaoDeclaracao || chave <= 0)
        return false;
    try {
        const bool guardado = LeLinhaDoItem(
            dados, chave,
            QStringLiteral("select i.*, b.NM_NM_EMPR as NOME_BENEFICIARIO from ZORV_ITENS i "
                           "left join BENEFICIARIOS b on b.IN_PF_PJ = i.E_IN_PF_PJ and b.NR_PF_PJ = i.E_NR_PF_PJ "
                           "where i.ZORV_ITEM_DK = :CHAVE"),
            [&](const fb::Statement &q) {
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
            });
        if (!guardado)
            return false;
        LeLinhaDoItem(dados, chave, QStringLiteral("select * from JUDICIAIS where E_ZORV_ITEM_DK = :CHAVE"),
                      [&](const fb::Statement &j) {
                          TSubJudice &s = item.SubJudice();
                          TCompensacao &c = item.Compensacao();
                          LeColunasTributaveis(j, s);
                          LeColuna(j, "VL_DEPOSITO_", [&s](quint8 p) { return s.DepositoJudicial(p); });
                          LeColuna(j, "VL_ANOATUAL_", [&c](quint8 p) { return c.GetAnoAtual(p); });
                          LeColuna(j, "VL_ANOANTERIOR_", [&c](quint8 p) { return c.GetAnoAnterior(p); });
                      });
        LeLinhaDoItem(dados, chave, QStringLiteral("select * from ISENTOS where E_ZORV_ITEM_DK = :CHAVE"),
                      [&](const fb::Statement &i) {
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
                      });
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
        SomaTributaveis(tc, ta, ti, p);
        Soma(tc.MolestiaGrave(p), ta.MolestiaGrave(p), ti.MolestiaGrave(p));
        SomaTributaveis(sc, sa, si, p);
        Soma(sc.DepositoJudicial(p), sa.DepositoJudicial(p), si.DepositoJudicial(p));
        Soma(cc.GetAnoAnterior(p), ca.GetAnoAnterior(p), ci.GetAnoAnterior(p));
        Soma(cc.GetAnoAtual(p), ca.GetAnoAtual(p), ci.GetAnoAtual(p));
        for (int k = 0; k < TRendimentosIsentos::QuantidadeColunas; ++k) {
            const auto coluna = TRendimentosIsentos::TipoColuna(k);
            Soma(ic.Coluna(coluna).Celula(p), ia.Coluna(coluna).Celula(p), ii.Coluna(coluna).Celula(p));
        }
    }
    tc.SomaDeducoes();
    sc.SomaDeducoes();
    Soma(ic.AnualLucrosDividendos(), ia.AnualLucrosDividendos(), ii.AnualLucrosDividendos());
    Soma(ic.AnualTitularSocio(), ia.AnualTitularSocio(), ii.AnualTitularSocio());
    Soma(ic.AnualOutros(), ia.AnualOutros(), ii.AnualOutros());
}
