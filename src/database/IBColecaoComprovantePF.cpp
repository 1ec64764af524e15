/*
 * Loads and saves the stored fields of a natural person's income statement, and reads the
 * health-plan payments and accumulated-income blocks that go with it. The constructor prepares the
 * statements on the declaration's shared transaction, and each method binds the beneficiary's
 * number to them. Loading fills the typed fields from the stored row, or empties them when there
 * is none, then appends the blocks from their own tables. Saving passes the fields to one stored
 * procedure and leaves the commit to the caller.
 */
#include "database/IBColecaoComprovantePF.h"

#include "database/IBColecaoComprovante.h"
#include "model/Comprovante.h"
#include "model/Zorv.h"

namespace {

QString Ni(const TComprovante &c)
{
    // A statement without a beneficiary yields an empty number, so the lookups run with an empty
    // key instead of following a null pointer.
    return c.GetBeneficiario() ? c.GetBeneficiario()->GetNiSemDV() : QString();
}

// The twelve monthly columns of one kind of RRA_ITEM added up.
QString Soma12(const QString &prefixo, const QString &coluna)
{
    static const char *const meses[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    QStringList partes;
    // In SQL one null month would turn the whole sum null, hence a coalesce on each. For
    // "vl_custas" and "DAJ" the result is "(coalesce(ri.vl_custas_jan, 0) + ... +
    // coalesce(ri.vl_custas_dez, 0)) DAJ".
    for (const char *m : meses)
        partes << QStringLiteral("coalesce(ri.%1_%2, 0)").arg(prefixo, QLatin1String(m));
    return QStringLiteral("(") + partes.join(QStringLiteral(" + ")) + QStringLiteral(") ") + coluna;
}

} // namespace

TColecaoComprovantePF::TColecaoComprovantePF(TZorv *declaracao) : Declaracao(declaracao)
{
    TransacaoDeclaracao = TransacaoCompartilhada(declaracao->TransacaoDeclaracao());
    AbrirBancoDeclaracao(declaracao->Arquivo(), false);
    // Returning here leaves Procedimento and the three extra queries null; the methods that use
    // them test for that first.
    if (FalhaBancoComum || FalhaBancoDeclaracao)
        return;
    Procedimento = std::make_unique<fb::StoredProc>(ConexaoDeclaracao, TransacaoDeclaracao);
    Procedimento->setStoredProcName(QStringLiteral("INCLUI_ATU_COMPROV_PF"));
    ConsultaPrincipal->setDatabase(ConexaoDeclaracao);
    ConsultaPrincipal->setTransaction(TransacaoDeclaracao);
    ConsultaPrincipal->setSql(QStringLiteral("Select * from BUSCA_COMPROV_PF(:NR_PF)"));
    ConsultaExecucao->setDatabase(ConexaoDeclaracao);
    ConsultaExecucao->setTransaction(TransacaoDeclaracao);
    ConsultaExecucao->setSql(QStringLiteral("EXECUTE PROCEDURE EXCLUI_COMPROV_PF(:NR_PF)"));

    // The health plans of the beneficiary as holder: operator, its name and
    // the amount paid; the dependants of each holder follow.
    ConsultaTitulares = std::make_unique<fb::Dataset>(ConexaoDeclaracao, TransacaoDeclaracao);
    // CarregaPlanosSaude reads these four columns by position, 0 to 3, so their order must not
    // change. The inner join on beneficiarios drops an operator that has no row there.
    ConsultaTitulares->setSql(QStringLiteral(
        "select op.tpo_nr_pf_pj, be.NM_NM_EMPR, ti.tpt_vl_pago, ti.tpt_id from tb_ps_operadora op "
        "inner join tb_ps_titular ti on ti.tpt_tpo_id = op.tpo_id "
        "inner join beneficiarios be on be.IN_PF_PJ = op.tpo_in_pf_pj and be.NR_PF_PJ = op.tpo_nr_pf_pj "
        "where ti.tpt_nr_pf_pj = :CPF_TITULAR"));
    ConsultaDependentes = std::make_unique<fb::Dataset>(ConexaoDeclaracao, TransacaoDeclaracao);
    // The left join keeps a dependant who is not among the beneficiaries; NM_NM_EMPR is then null
    // and TPD_NOME carries the name. Rows come with the highest TPD_ID first.
    ConsultaDependentes->setSql(QStringLiteral(
        "SELECT TPD.TPD_NR_PF_PJ, TPD.TPD_NOME, TPD.TPD_VL_PAGO, BEN.NM_NM_EMPR FROM TB_PS_DEPENDENTE TPD "
        "LEFT JOIN BENEFICIARIOS BEN ON TPD.TPD_IN_PF_PJ = BEN.IN_PF_PJ AND TPD.TPD_NR_PF_PJ = BEN.NR_PF_PJ "
        "WHERE TPD_TPT_ID = :ID_TITULAR ORDER BY TPD.TPD_ID DESC"));
    ConsultaRra = std::make_unique<fb::Dataset>(ConexaoDeclaracao, TransacaoDeclaracao);
    // The sums run across the columns of one row, without grouping: each rra_item row of the
    // beneficiary becomes one block. The aliases are the field names CarregaRra reads.
    ConsultaRra->setSql(QStringLiteral("select ri.rra_processo PROCESSO, ri.natureza NATUREZA,\n") +
                        Soma12(QStringLiteral("vl_rendime"), QStringLiteral("TOTAL_RENDIMENTO")) + QStringLiteral(",\n") +
                        Soma12(QStringLiteral("vl_custas"), QStringLiteral("DAJ")) + QStringLiteral(",\n") +
                        Soma12(QStringLiteral("vl_deducao_po"), QStringLiteral("CPO")) + QStringLiteral(",\n") +
                        Soma12(QStringLiteral("vl_deducao_pa"), QStringLiteral("PA")) + QStringLiteral(",\n") +
                        Soma12(QStringLiteral("vl_retido"), QStringLiteral("IRR")) + QStringLiteral(",\n") +
                        Soma12(QStringLiteral("vl_molestia"), QStringLiteral("MOLESTIA")) + QStringLiteral(",\n") +
                        Soma12(QStringLiteral("qtde_meses"), QStringLiteral("MESES")) + u'\n' +
                        QStringLiteral("from rra_item ri where ri.nr_pf_pj = :ni\n"
                                       "order by ri.rra_processo nulls first, ri.natureza nulls first"));
    try {
        Procedimento->prepare();
        ConsultaPrincipal->prepare();
    } catch (const fb::Error &) {
        // Reported with its message when the statement runs.
    }
}

TColecaoComprovantePF::~TColecaoComprovantePF()
{
    Declaracao = nullptr;
}

bool TColecaoComprovantePF::Localiza(TComprovantePF &comprovante)
{
    if (!ConexaoDeclaracao || FalhaBancoDeclaracao)
        return false;
    // Closed before the parameter changes, so the rows of the previous beneficiary are not taken
    // for this one's. On success the query stays open for CarregaObjeto to read.
    ConsultaPrincipal->close();
    ConsultaPrincipal->setParam(QStringLiteral("NR_PF"), Ni(comprovante));
    return AbrirConsulta(ConsultaPrincipal.get()) && !ConsultaPrincipal->isEmpty();
}

bool TColecaoComprovantePF::Carrega(TComprovantePF &comprovante)
{
    const bool achou = Localiza(comprovante);
    if (achou)
        CarregaObjeto(&comprovante, ConsultaPrincipal.get());
    else
        CarregaComplemento(comprovante);
    // The health plans and accumulated income live in their own tables:
    // they belong to the statement whether or not its fields were stored.
    CarregaPlanosSaude(comprovante);
    CarregaRra(comprovante);
    return achou;
}

void TColecaoComprovantePF::CarregaObjeto(void *objeto, fb::Dataset *consulta)
{
    // The pointer is cast back without a check, so it must have been converted from a
    // TComprovantePF pointer; one converted from a base-class pointer is not guaranteed to give
    // the same address.
    auto &c = *static_cast<TComprovantePF *>(objeto);
    if (!consulta || consulta->isEmpty()) {
        CarregaComplemento(c);
        return;
    }
    consulta->first();
    const QString natureza = consulta->field(QStringLiteral("Q2NT")).asString();
    // Grava stores an empty Q2NT when the nature is the default one, so an empty value here means
    // the statement keeps the nature it already has.
    if (!natureza.isEmpty())
        c.NaturezaRendimento.SetTexto(natureza);
    // In a detailed section the three deductions are not taken from the stored row; what the
    // statement already holds stays.
    if (!c.Quadro3.Detalhado()) {
        c.Quadro3.GetPrevidenciaOficial()->SetValor(consulta->field(QStringLiteral("Q3L2")).asMoney());
        c.Quadro3.GetPrevidenciaPrivada()->SetValor(consulta->field(QStringLiteral("Q3L3")).asMoney());
        c.Quadro3.GetPensaoAlimenticia()->SetValor(consulta->field(QStringLiteral("Q3L4")).asMoney());
    }
    c.InformacoesComplementares.SetTexto(consulta->field(QStringLiteral("INFO_COMPL")).asString());
}

void TColecaoComprovantePF::CarregaComplemento(TComprovantePF &comprovante)
{
    // Only what the user types is emptied: the deductions and exempt income
    // come from the items and stay as they were assembled.
    if (!comprovante.Quadro3.Detalhado()) {
        comprovante.Quadro3.GetPrevidenciaOficial()->SetValor(0);
        comprovante.Quadro3.GetPrevidenciaPrivada()->SetValor(0);
        comprovante.Quadro3.GetPensaoAlimenticia()->SetValor(0);
    }
    comprovante.InformacoesComplementares.Limpa();
}

void TColecaoComprovantePF::CarregaPlanosSaude(TComprovantePF &c)
{
    if (!ConsultaTitulares || FalhaBancoDeclaracao)
        return;
    ConsultaTitulares->close();
    ConsultaTitulares->setParam(QStringLiteral("CPF_TITULAR"), Ni(c));
    if (!AbrirConsulta(ConsultaTitulares.get()))
        return;
    for (ConsultaTitulares->first(); !ConsultaTitulares->eof(); ConsultaTitulares->next()) {
        // The list is flat, four strings per entry: marker, number, name, amount with two
        // decimals. An operator's entry is followed by those of its dependants, so one operator
        // with two dependants adds twelve strings. Any change to an entry's length shifts
        // everything read after it. Entries are appended; the list is not emptied here.
        c.PlanosSaude << QStringLiteral("|O|") << ConsultaTitulares->field(0).asString().trimmed()
                      << ConsultaTitulares->field(1).asString()
                      << MoneyParaTexto(ConsultaTitulares->field(2).asMoney(), 2, true);
        // The dependants' query is bound to one holder row at a time through TPT_ID, so it is
        // closed and opened again for each.
        ConsultaDependentes->close();
        ConsultaDependentes->setParam(QStringLiteral("ID_TITULAR"), ConsultaTitulares->field(3).asInt());
        // If the dependants cannot be read, the operator's entry stays in the list and the loop
        // goes on to the next one.
        if (!AbrirConsulta(ConsultaDependentes.get()))
            continue;
        for (ConsultaDependentes->first(); !ConsultaDependentes->eof(); ConsultaDependentes->next()) {
            // Only a null name falls back to the beneficiary's; a stored empty name is kept as it
            // is.
            const fb::Value &nome = ConsultaDependentes->field(QStringLiteral("TPD_NOME"));
            c.PlanosSaude << QStringLiteral("|D|")
                          << ConsultaDependentes->field(QStringLiteral("TPD_NR_PF_PJ")).asString().trimmed()
                          << (nome.isNull() ? ConsultaDependentes->field(QStringLiteral("NM_NM_EMPR")).asString()
                                            : nome.asString())
                          << MoneyParaTexto(ConsultaDependentes->field(QStringLiteral("TPD_VL_PAGO")).asMoney(), 2,
                                            true);
        }
        ConsultaDependentes->close();
    }
    ConsultaTitulares->close();
}

void TColecaoComprovantePF::CarregaRra(TComprovantePF &c)
{
    // The query is null when the constructor stopped at a failed opening; the statement then
    // simply gets no blocks.
    if (!ConsultaRra || FalhaBancoDeclaracao)
        return;
    ConsultaRra->close();
    ConsultaRra->setParam(QStringLiteral("ni"), Ni(c));
    if (!AbrirConsulta(ConsultaRra.get()))
        return;
    for (ConsultaRra->first(); !ConsultaRra->eof(); ConsultaRra->next()) {
        auto q = std::make_unique<TQuadroRRA>();
        const QString processo = ConsultaRra->field(QStringLiteral("PROCESSO")).asString().trimmed();
        const QString natureza = ConsultaRra->field(QStringLiteral("NATUREZA")).asString().trimmed();
        q->Processo.SetTexto(processo);
        q->Natureza.SetTexto(natureza);
        // The title has four forms. With nature "A" and process "1" it is the nature, " - " and "
        // Processo Nº: 1"; with the nature alone, "A"; with the process alone, " Processo Nº: 1";
        // with neither, it is empty.
        QString titulo;
        if (!natureza.isEmpty())
            titulo = processo.isEmpty() ? natureza : natureza + QStringLiteral(" - ");
        if (!processo.isEmpty())
            titulo += QStringLiteral(" Processo Nº: ") + processo;
        q->Titulo.SetTexto(titulo);
        q->TotalRendimentos.SetValor(ConsultaRra->field(QStringLiteral("TOTAL_RENDIMENTO")).asMoney());
        q->DespesasAcaoJudicial.SetValor(ConsultaRra->field(QStringLiteral("DAJ")).asMoney());
        q->PrevidenciaOficial.SetValor(ConsultaRra->field(QStringLiteral("CPO")).asMoney());
        q->PensaoAlimenticia.SetValor(ConsultaRra->field(QStringLiteral("PA")).asMoney());
        q->ImpostoRetido.SetValor(ConsultaRra->field(QStringLiteral("IRR")).asMoney());
        q->MolestiaGrave.SetValor(ConsultaRra->field(QStringLiteral("MOLESTIA")).asMoney());
        // The month count travels in the same money type as the amounts, so it needs the same
        // conversion when read.
        q->Meses.SetValor(ConsultaRra->field(QStringLiteral("MESES")).asMoney());
        // Ownership passes to the list here; q is null afterwards and must not be used.
        c.ListaRRA.Adiciona(std::move(q));
    }
    ConsultaRra->close();
}

quint8 TColecaoComprovantePF::Grava(TComprovantePF &c)
{
    TBeneficiarioZorv *b = c.GetBeneficiario();
    // Without a beneficiary, a declaration key or a number there is nothing to attach the row to,
    // so nothing is sent and the answer is 0, not written.
    if (!b || !b->Declaracao() || b->Declaracao()->GetChaveDeclaracao().isEmpty() || b->GetNiFormatado().isEmpty())
        return 0;
    if (!Procedimento || FalhaBancoDeclaracao)
        return 0;
    fb::StoredProc &p = *Procedimento;
    // A statement is saved alone, from its screen: no run of statements to
    // look for a beneficiary repeated in.
    p.setParam(QStringLiteral("CONTROLA_DUPLICATAS"), 0);
    // The default nature goes as an empty text, which CarregaObjeto skips on loading; any other is
    // stored as written.
    p.setParam(QStringLiteral("Q2NT"), c.NaturezaRendimentoPadrao() ? QString() : c.NaturezaRendimento.GetTexto());
    p.setParam(QStringLiteral("NR_PF"), Ni(c));
    TQuadroRendTributaveis &q3 = c.Quadro3;
    // Chooses the source of the three deductions: a detailed section gives its own members,
    // otherwise the values come from the getters, the same ones CarregaObjeto fills and
    // CarregaComplemento zeroes.
    const bool detalhado = q3.Detalhado();
    p.setParam(QStringLiteral("Q3L2"),
               fb::Value::money((detalhado ? q3.PrevidenciaOficial.get() : q3.GetPrevidenciaOficial())->GetValor()));
    p.setParam(QStringLiteral("Q3L3"),
               fb::Value::money((detalhado ? q3.PrevidenciaPrivada.get() : q3.GetPrevidenciaPrivada())->GetValor()));
    p.setParam(QStringLiteral("Q3L4"),
               fb::Value::money((detalhado ? q3.PensaoAlimenticia.get() : q3.GetPensaoAlimenticia())->GetValor()));
    TQuadroRendIsentos &q4 = c.Quadro4;
    // The exempt amounts are written on each save but not read back by CarregaObjeto, since the
    // items supply them on loading. Changing one here alters the stored row, not what a later load
    // shows.
    p.setParam(QStringLiteral("Q4L1"), fb::Value::money(q4.ParcelaIsenta65.GetValor()));
    p.setParam(QStringLiteral("Q4L2"), fb::Value::money(q4.Diarias.GetValor()));
    p.setParam(QStringLiteral("Q4L3"), fb::Value::money(q4.MolestiaGrave.GetValor()));
    p.setParam(QStringLiteral("Q4L4"), fb::Value::money(q4.LucrosDividendos.GetValor()));
    p.setParam(QStringLiteral("Q4L5"), fb::Value::money(q4.TitularSocio.GetValor()));
    p.setParam(QStringLiteral("Q4L7"), fb::Value::money(q4.Indenizacoes.GetValor()));
    p.setParam(QStringLiteral("Q4L8"), fb::Value::money(q4.OutrosAnuais.GetValor()));
    // Cut to 60 characters first and trimmed after, so a cut that falls just behind a space leaves
    // no trailing blank.
    p.setParam(QStringLiteral("Q4L8DESCR"), q4.DescricaoOutros.GetTexto().left(60).trimmed());
    const QString info = c.InformacoesComplementares.GetTexto();
    // An empty text is sent as a default-constructed value instead of an empty string.
    p.setParam(QStringLiteral("INFO_COMPL"), info.isEmpty() ? fb::Value() : fb::Value(info));
    if (!ExecutaProcedure(Procedimento.get()))
        return 0;
    // RESULTADO is an output parameter, so it is read only after the procedure ran. The cast keeps
    // the low eight bits: 256 would become 0, which callers take as not written.
    const auto resultado = static_cast<quint8>(p.param(QStringLiteral("RESULTADO")).asInt());
    // Reported with the row written but not yet committed; Confirmada follows from the caller once
    // the save concludes.
    TColecaoComprovante::Etapa(TColecaoComprovante::TEtapaGravacao::Linha);
    return resultado;
}
