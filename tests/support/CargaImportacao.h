#pragma once
// Items stored in bulk the way the program stores a bulk of items: through
// the import's load (TDataAccess, one transaction of its own, committed by
// its end). Into a declaration without items it is the staged load, each
// item inserted whole; into one that has items, the item procedure runs for
// each, looking for duplicates. The file then computes the summaries, as the
// import's end does, and they are read back into the declaration object as
// an opening reads them, so that the saves that follow keep them in step.
// The declarant's own source row is written first when the file lacks it,
// as the import's declarant line writes it. Each item carries its
// beneficiary, revenue code and taxable monthly values (the deductions'
// total is the sum of its details, as the entry screen keeps it).
//
// It holds no test framework: the benchmarks build their declarations with it.
#include <QString>
#include <functional>
#include <memory>

#include "database/IBColecaoResumo.h"
#include "database/IBColecaoZorv.h"
#include "database/LinhaItem.h"
#include "model/Contribuinte.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbStatement.h"
#include "validador/DataAccess.h"

namespace cargaimportacao {

// Every input of `p` at its empty value, as the import resets a procedure.
inline void Esvazia(TDataAccess &dados, fb::StoredProc &p)
{
    const std::vector<fb::Value> &vazios = dados.ValoresIniciais(&p);
    for (size_t i = 0; i < vazios.size(); ++i)
        p.setParam(int(i), vazios[i]);
}

inline QString Tipo(const QString &niSemDv)
{
    return niSemDv.size() > 9 ? QStringLiteral("2") : QStringLiteral("1");
}

// The declarant's source row (and the declaration's own row), when missing.
inline bool GaranteFonteDeclarante(TDataAccess &dados, TZorv &declaracao)
{
    bool existe = false;
    {
        fb::Statement q(dados.ConexaoDeclaracao, &dados.Transacao());
        q.setSql(QStringLiteral("select count(*) from FONTES where FONTE_DK = 1"));
        q.open();
        existe = q.field(0).asInt() > 0;
        q.close();
    }
    if (existe)
        return true;
    auto p = dados.PreparaProcedure(QStringLiteral("INCLUI_ATU_ZORV"));
    if (!p)
        return false;
    Esvazia(dados, *p);
    const QString ni = declaracao.GetContribuinte()->GetNiSemDV();
    p->setParam(QStringLiteral("AN_RETENCA"), declaracao.GetAnoCalendario());
    p->setParam(QStringLiteral("IN_RETIFIC"), QStringLiteral("O"));
    p->setParam(QStringLiteral("IN_TIPO"), 0);
    p->setParam(QStringLiteral("IN_PF_PJ"), Tipo(ni));
    p->setParam(QStringLiteral("NR_PF_PJ"), ni);
    p->setParam(QStringLiteral("NM_NM_EMPR"), declaracao.GetContribuinte()->Nome().GetTexto());
    return dados.Executa(p.get());
}

// The inputs of the item procedure for `item` of source `fonte`.
inline void Entradas(fb::StoredProc &p, TZorvItem &item, int fonte, bool procuraDuplicatas)
{
    using namespace EntradaItem;
    p.setParam(ACAO, 0);
    p.setParam(CONTROLA_DUPLICATAS, procuraDuplicatas ? 1 : 0);
    p.setParam(ZORV_ITEM_DK, fb::Value());
    p.setParam(E_FONTE_DK, fonte);
    p.setParam(TRIB_TRIBU, item.CodigoRetencao().GetCodigo());
    p.setParam(E_IN_PF_PJ, Tipo(item.Beneficiario().GetNiSemDV()));
    p.setParam(E_NR_PF_PJ, item.Beneficiario().GetNiSemDV());
    p.setParam(NM_NM_EMPR, item.Beneficiario().Nome().GetTexto().trimmed());
    p.setParam(IN_MOLESTIA, QStringLiteral("N"));
    p.setParam(DEDUCAO_ESPECIALIZADA, QStringLiteral("T"));
    TRendimentosTributaveis &t = item.Tributaveis();
    for (quint8 m = 1; m <= 13; ++m) {
        auto valor = [&](int primeira, TMonetario *celula) {
            p.setParam(primeira + m - 1, fb::Value::money(celula->GetValor()));
        };
        valor(VL_RENDIME_JAN, t.Rendimento(m));
        valor(VL_DEDUCAO_PO_JAN, t.PrevidenciaOficial(m));
        valor(VL_DEDUCAO_PP_JAN, t.PrevidenciaPrivada(m));
        valor(VL_DEDUCAO_DP_JAN, t.Dependentes(m));
        valor(VL_DEDUCAO_PA_JAN, t.PensaoAlimenticia(m));
        valor(VL_RETIDO_JAN, t.ImpostoRetido(m));
        valor(VL_MOLESTIA_JAN, t.MolestiaGrave(m));
        const Money deducao = t.PrevidenciaOficial(m)->GetValor() + t.PrevidenciaPrivada(m)->GetValor()
                              + t.Dependentes(m)->GetValor() + t.PensaoAlimenticia(m)->GetValor();
        p.setParam(VL_DEDUCAO_JAN + m - 1, fb::Value::money(deducao));
    }
}

// Stores `n` items of the declarant's source, the i-th made by `gera(item,
// i)`, each a new one. Answers an empty text, or what failed.
inline QString Carrega(TZorv &declaracao, int n, const std::function<void(TZorvItem &, int)> &gera)
{
    std::unique_ptr<TDataAccess> dados = TDataAccess::CreateBanco(TColecaoZorv::NomeArquivo(declaracao));
    if (!dados)
        return QStringLiteral("the declaration file did not open");
    auto falha = [&](const QString &oque) {
        return oque + (dados->MensagemFalha.isEmpty() ? QString() : QStringLiteral(": ") + dados->MensagemFalha);
    };
    if (!dados->Confirma() || !GaranteFonteDeclarante(*dados, declaracao))
        return falha(QStringLiteral("the declarant's source was not written"));
    const int fonte = declaracao.GetChaveFonte().toInt();
    const bool carga = dados->IniciaCarga();
    auto item = dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_ZORV_ITEM"));
    if (!item)
        return falha(QStringLiteral("the item procedure was not prepared"));
    TZorvItem novo(&declaracao, &declaracao);
    for (int i = 0; i < n; ++i) {
        gera(novo, i);
        Esvazia(*dados, *item);
        Entradas(*item, novo, fonte, !carga);
        const bool gravado = carga ? dados->InsereItem(*item) != 0
                                   : dados->Executa(item.get())
                                         && item->param(QStringLiteral("RESULTADO")).asInt() == 1;
        if (!gravado)
            return falha(QStringLiteral("item %1 was not added").arg(i));
    }
    if (!dados->TerminaCarga())
        return falha(QStringLiteral("the staged load did not end"));
    auto resumo = dados->PreparaProcedure(QStringLiteral("ATUALIZAR_RESUMO"));
    if (!resumo || !dados->Executa(resumo.get()) || !dados->ConfirmaImportacao())
        return falha(QStringLiteral("the load was not committed"));
    resumo.reset();
    item.reset();
    dados.reset();

    TResumo *fonteResumo = declaracao.GetResumo();
    fonteResumo->Zera();
    TColecaoResumo resumos(&declaracao);
    resumos.Carrega(*fonteResumo);
    fonteResumo->CopiaPara(*declaracao.GetResumoDeclaracao());
    return QString();
}

} // namespace cargaimportacao
