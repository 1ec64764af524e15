/*
 * Reads and writes the partial-income amounts of one person's statement, a row per revenue code,
 * over the declaration's shared transaction. Loading opens the select for the person and copies
 * each row onto the partial line with the same code. Saving walks the changed lines, looks each
 * one up in that same select and lets the stored procedure write or delete it. Nothing here
 * commits: the writes count only once the caller's save concludes.
 */
#include "database/IBColecaoCompensavel.h"

#include "database/IBColecaoComprovante.h"
#include "model/Comprovante.h"
#include "model/Zorv.h"

namespace {

QString Ni(const TComprovante &c)
{
    return c.GetBeneficiario() ? c.GetBeneficiario()->GetNiSemDV() : QString();
}

} // namespace

TColecaoCompensavel::TColecaoCompensavel(TZorv *declaracao) : Declaracao(declaracao)
{
    TransacaoDeclaracao = TransacaoCompartilhada(declaracao->TransacaoDeclaracao());
    AbrirBancoDeclaracao(declaracao->Arquivo(), false);
    // Returning here leaves Procedimento null, which the search and the save test before touching
    // the database.
    if (FalhaBancoComum || FalhaBancoDeclaracao)
        return;
    Procedimento = std::make_unique<fb::StoredProc>(ConexaoDeclaracao, TransacaoDeclaracao);
    Procedimento->setStoredProcName(QStringLiteral("INCLUI_ATU_COMPENSAVEL"));
    ConsultaPrincipal->setDatabase(ConexaoDeclaracao);
    ConsultaPrincipal->setTransaction(TransacaoDeclaracao);
    ConsultaPrincipal->setSql(QStringLiteral("Select * from BUSCA_COMPENSAVEL(:NR_PF)"));
    try {
        Procedimento->prepare();
        ConsultaPrincipal->prepare();
    } catch (const fb::Error &) {
        // Reported with its message when the statement runs.
    }
}

TColecaoCompensavel::~TColecaoCompensavel()
{
    Declaracao = nullptr;
}

bool TColecaoCompensavel::Localiza(TComprovantePF &c)
{
    if (!Procedimento || FalhaBancoDeclaracao)
        return false;
    ConsultaPrincipal->close();
    ConsultaPrincipal->setParam(QStringLiteral("NR_PF"), Ni(c));
    return AbrirConsulta(ConsultaPrincipal.get()) && !ConsultaPrincipal->isEmpty();
}

bool TColecaoCompensavel::Carrega(TComprovantePF &c)
{
    Localiza(c);
    CarregaCompensaveis(c, ConsultaPrincipal.get());
    return true;
}

void TColecaoCompensavel::CarregaCompensaveis(TComprovantePF &c, fb::Dataset *consulta)
{
    // A search that could not open the select leaves it closed, and the lines keep the amounts
    // they had.
    if (!consulta || !consulta->active())
        return;
    for (consulta->first(); !consulta->eof(); consulta->next()) {
        const int i = c.IndiceRendimentoParcial(consulta->field(QStringLiteral("COD_RETENCAO")).asString().trimmed());
        // A stored code with no partial line in the statement is passed over; no line is created
        // for it.
        if (i < 0)
            continue;
        TRendimentoParcial *l = c.GetRendimentoParcial(i);
        l->Rendimento.SetValor(consulta->field(QStringLiteral("REND_COMPENSAVEL")).asMoney());
        l->Imposto.SetValor(consulta->field(QStringLiteral("IRRF_COMPENSAVEL")).asMoney());
        c.AjustaRendimentoParcial(i);
    }
}

bool TColecaoCompensavel::LocalizaLinha(TComprovantePF &c, int indice)
{
    // A select still open from loading is reused, so a save after a load does not query again, and
    // the lines of one save share one opening.
    if (!ConsultaPrincipal->active() && !Localiza(c))
        return false;
    return ConsultaPrincipal->locate(QStringLiteral("NR_PF;COD_RETENCAO"),
                                     {fb::Value(Ni(c)), fb::Value(c.GetRendimentoParcial(indice)->GetCodigoRetencao())});
}

void TColecaoCompensavel::GravaCompensaveis(TComprovantePF &c)
{
    TBeneficiarioZorv *b = c.GetBeneficiario();
    if (!b || !b->Declaracao() || b->Declaracao()->GetChaveDeclaracao().isEmpty() || b->GetNiFormatado().isEmpty())
        return;
    if (!Procedimento || FalhaBancoDeclaracao)
        return;
    for (int i = 0; i < c.QuantidadeRendimentosParciais(); ++i) {
        TRendimentoParcial *l = c.GetRendimentoParcial(i);
        if (!l->FoiAlterado())
            continue;
        // The four cases: row found and line emptied, EXCLUIR is 1; row found and line with
        // amounts, 0; no row and amounts typed, 0; no row and an empty line, nothing is sent.
        int excluir = 0;
        if (LocalizaLinha(c, i))
            excluir = l->EstaVazio() ? 1 : 0;
        else if (l->EstaVazio())
            continue;
        Procedimento->setParam(QStringLiteral("EXCLUIR"), excluir);
        Procedimento->setParam(QStringLiteral("NR_PF"), Ni(c));
        Procedimento->setParam(QStringLiteral("COD_RETENCAO"), l->GetCodigoRetencao());
        Procedimento->setParam(QStringLiteral("REND_COMPENSAVEL"), fb::Value::money(l->Rendimento.GetValor()));
        Procedimento->setParam(QStringLiteral("IRRF_COMPENSAVEL"), fb::Value::money(l->Imposto.GetValor()));
        if (!ExecutaProcedure(Procedimento.get()))
            break;
        TColecaoComprovante::Etapa(TColecaoComprovante::TEtapaGravacao::Linha);
    }
    // The open rows predate the writes above; closing makes the next lookup query again.
    ConsultaPrincipal->close();
}
