/*
 * Moves summary totals between TResumo objects and the RESUMOS table, one row per source key. A
 * single ordered query holds the rows of all sources, and Localiza moves within it, so loading
 * several summaries does not query again. Writers go through the same parameter filling, and
 * kColunas drives both directions, so a money column added there is loaded and saved alike. After
 * the stored rows change, that query must be closed, or later loads would show the old totals.
 */
#include "database/IBColecaoResumo.h"

#include "database/Gravacao.h"
#include "database/IBColecaoZorv.h"
#include "model/Resumo.h"
#include "model/Zorv.h"

namespace {

// Serves both as the column searched and as the procedure's parameter name, so the two must stay
// equal.
const QString kFonte = QStringLiteral("E_FONTE_DK");

// RESUMOS columns in load order (the count is kept as money too).
const TColunaResumo kColunas[] = {
    {"TOT_REND", &TResumo::TotalRendimento},
    {"TOT_DED", &TResumo::TotalDeducoes},
    {"TOT_IRRF", &TResumo::TotalIrrf},
    {"TOT_ANO_ATU", &TResumo::TotalAnoAtual},
    {"TOT_ANO_ANT", &TResumo::TotalAnoAnterior},
    {"TOT_REND_SUBJUD", &TResumo::TotalRendimentoSubJudice},
    {"TOT_DED_SUBJUD", &TResumo::TotalDeducoesSubJudice},
    {"TOT_IRRF_SUBJUD", &TResumo::TotalIrrfSubJudice},
    {"TOT_DEP_SUBJUD", &TResumo::TotalDepositoSubJudice},
};

// Empty when the summary has no source; Localiza then finds nothing and both writers refuse it.
QString ChaveFonte(const TResumo &resumo)
{
    return resumo.Fonte() ? resumo.Fonte()->GetChaveFonte() : QString();
}

} // namespace

// The span points at a static table, so it stays valid for the whole run.
std::span<const TColunaResumo> ColunasResumo()
{
    return kColunas;
}

TColecaoResumo::TColecaoResumo(TZorv *declaracao)
{
    TransacaoDeclaracao = TransacaoCompartilhada(declaracao->TransacaoDeclaracao());
    ConsultaPrincipal->setTransaction(TransacaoDeclaracao);
    ConsultaContagem->setTransaction(TransacaoDeclaracao);
    ConsultaExecucao->setTransaction(TransacaoDeclaracao);
    AbrirBancoDeclaracao(TColecaoZorv::NomeArquivo(*declaracao), false);
    if (FalhaBancoComum || FalhaBancoDeclaracao)
        return;
    // Set only once the databases are open: a null Declaracao is how the other methods recognise a
    // collection that cannot be used.
    Declaracao = declaracao;
    Procedimento = std::make_unique<fb::StoredProc>(nullptr, TransacaoDeclaracao);
    Procedimento->setStoredProcName(QStringLiteral("INCLUI_ATU_RESUMO"));
    ConsultaPrincipal->setSql(QStringLiteral("Select * from RESUMOS\norder by E_FONTE_DK"));
    ConsultaContagem->setSql(QStringLiteral("Select * from BUSCA_RESUMO_TOTAL"));
    try {
        Procedimento->prepare();
        ConsultaPrincipal->prepare();
        ConsultaContagem->prepare();
    } catch (const fb::Error &) {
        // Reported, with the program's end, when the statement is first run.
    }
}

TColecaoResumo::~TColecaoResumo()
{
    Declaracao = nullptr;
}

void TColecaoResumo::CarregaObjeto(void *objeto, fb::Dataset *consulta)
{
    auto &resumo = *static_cast<TResumo *>(objeto);
    // At the beginning and at the end at once means there are no rows, so no field may be read.
    if (EhInicio() && EhFim()) {
        resumo.Zera();
        return;
    }
    resumo.TotalBeneficiarios.SetValor(consulta->field(QStringLiteral("TOT_BENEF")).asMoney());
    for (const TColunaResumo &c : kColunas)
        (resumo.*c.valor).SetValor(consulta->field(QString::fromLatin1(c.nome)).asMoney());
    resumo.SetOk(static_cast<quint8>(consulta->field(QStringLiteral("OK")).asInt()));
}

bool TColecaoResumo::Localiza(TResumo &resumo)
{
    if (FalhaBancoDeclaracao || !Declaracao)
        return false;
    // Opened on first use and then kept, which is why Esquece has to close it.
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    bool numero = false;
    const int chave = ChaveFonte(resumo).toInt(&numero);
    // A key that is not a number, the empty one included, answers false without searching.
    return numero && ConsultaPrincipal->locate(kFonte, {fb::Value(chave)});
}

// The caller is not told whether a row was found; one that needs zeros in that case calls Zera
// first, as CarregaResumosDe does.
void TColecaoResumo::Carrega(TResumo &resumo)
{
    if (FalhaBancoDeclaracao || !Declaracao)
        return;
    if (Localiza(resumo))
        CarregaObjeto(&resumo, ConsultaPrincipal.get());
}

void TColecaoResumo::AbrirTotal()
{
    if (FalhaBancoDeclaracao || !Declaracao)
        return;
    // Closed first so that the total is computed again; no TResumo is filled here.
    ConsultaContagem->close();
    AbrirConsulta(ConsultaContagem.get());
}

namespace {

void DefineParametros(fb::StoredProc &p, const TResumo &resumo)
{
    p.setParam(kFonte, ChaveFonte(resumo).toInt());
    // The count is kept as money: whole beneficiaries go to the column.
    const Money beneficiarios = resumo.TotalBeneficiarios.GetValor();
    // Money counts ten-thousandths, so adding 5000 before dividing rounds to the nearest whole:
    // 30000 gives 3, 24999 gives 2 and 25000 gives 3.
    p.setParam(QStringLiteral("TOT_BENEF"), static_cast<qint64>((beneficiarios + 5000) / 10000));
    for (const TColunaResumo &c : kColunas)
        p.setParam(QString::fromLatin1(c.nome), fb::Value::money((resumo.*c.valor).GetValor()));
    p.setParam(QStringLiteral("OK"), int(resumo.Ok()));
}

} // namespace

void TColecaoResumo::Grava(TResumo &resumo)
{
    // Nothing is written until the declaration has its own source key, which GravaDeclaracao sets
    // to "1" after the catalogue commit.
    if (!Declaracao || !Procedimento || Declaracao->GetChaveFonte().isEmpty() || ChaveFonte(resumo).isEmpty())
        return;
    DefineParametros(*Procedimento, resumo);
    TGravacao gravacao(*this, true);
    // Conclui is reached only when the procedure ran; otherwise the save is left unfinished and
    // the fetched rows stay in use.
    if (ExecutaProcedure(Procedimento.get())) {
        gravacao.Conclui();
        // The next load reads what was stored, not the rows fetched before.
        Esquece();
    }
}

bool TColecaoResumo::GravaEm(TResumo &resumo, fb::Transaction &transacao)
{
    if (!Declaracao || Declaracao->GetChaveFonte().isEmpty() || ChaveFonte(resumo).isEmpty())
        return false;
    // A procedure of its own is needed because Procedimento is tied to this collection's
    // transaction, while this row must belong to the caller's.
    fb::StoredProc p(nullptr, &transacao);
    p.setStoredProcName(QStringLiteral("INCLUI_ATU_RESUMO"));
    if (!PreparaProcedimento(&p))
        return false;
    DefineParametros(p, resumo);
    return ExecutaProcedure(&p);
}

// Closing the query makes Localiza open it again, and -1 marks the kept count as no longer known.
void TColecaoResumo::Esquece()
{
    ConsultaPrincipal->close();
    Contagem = -1;
}

// The totals are recomputed inside the database, so TResumo objects already loaded keep their old
// values until Carrega is called for them again.
void TColecaoResumo::AtualizaResumos()
{
    if (!Declaracao || FalhaBancoComum || FalhaBancoDeclaracao)
        return;
    fb::StoredProc p(nullptr, TransacaoDeclaracao);
    p.setStoredProcName(QStringLiteral("ATUALIZAR_RESUMO"));
    p.prepare();
    TGravacao gravacao(*this, true);
    if (ExecutaProcedure(&p)) {
        gravacao.Conclui();
        ConsultaPrincipal->close();
        Contagem = -1;
    }
}
