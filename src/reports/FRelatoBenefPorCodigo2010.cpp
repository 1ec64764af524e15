/*
 * Prints the year's income totals by revenue code on landscape A4, in an analytic or a synthetic
 * variant. TDadosTotaisCodigoBanco reads the declaration's items, other sources, accumulated
 * income and payments abroad from Firebird; TPercursoTotaisCodigo turns them into a sequence of
 * blocks. The form keeps the current block in bloco_, and a chain of child bands looks at its kind
 * to decide which band prints and how high it is. Prepara must come before the run, since the
 * event that starts a preparation builds the inputs and the walk from what it stored.
 */
#include "reports/FRelatoBenefPorCodigo2010.h"

#include <QFont>
#include <QSet>
#include <cmath>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "database/LeituraItens.h"
#include "model/AnexoFC.h"
#include "model/Resumo.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"

TFoRelatoBenefPorCodigo2010 *FoRelatoBenefPorCodigo2010 = nullptr;

namespace {

// Item collections read in code order, then key (BUSCA_ZORV_ITENS_CHAVE).
constexpr quint8 kOrdemCodigo = 1;

// The year's figure of a monthly column: its Total() plus the thirteenth-salary cell, which is
// added here separately, rounded to cents. A total of 12.000,00 and a thirteenth of 1.000,00 give
// 13.000,00. The note in the page footer tells the reader about this inclusion.
Money Anual(const TColunaMensal &coluna)
{
    return ArredondaCentavos(coluna.Celula(PeriodoDecimoTerceiro)->GetValor() + coluna.Total()->GetValor());
}

// Copies a loaded item into plain values, so that what the walk holds does not depend on z, which
// TItensBanco loads again for the next item.
void PreencheItem(TZorvItem &z, TItemTotais &item)
{
    item.codigo = z.CodigoRetencao().GetCodigo();
    item.descricao = z.CodigoRetencao().GetResumo();
    item.beneficiario = z.Beneficiario().GetNiFormatado() + QStringLiteral(" - ") + z.Beneficiario().Nome().Nome();
    TRendimentosTributaveis &t = z.Tributaveis();
    TSubJudice &s = z.SubJudice();
    TRendimentosIsentos &i = z.Isentos();
    using RT = TRendimentosTributaveis;
    using RI = TRendimentosIsentos;
    // The Vl... constants are the positions that TColunasValores::Mostra reads back by the same
    // names. A new amount needs a position, an assignment here and a row there.
    TValoresTotais &v = item.valores;
    v[VlTributaveis] = Anual(t.Coluna(RT::ColRendimento));
    v[VlPrevOficial] = Anual(t.Coluna(RT::ColPrevidenciaOficial));
    v[VlPrevPrivada] = Anual(t.Coluna(RT::ColPrevidenciaPrivada));
    v[VlDependentes] = Anual(t.Coluna(RT::ColDependentes));
    v[VlPensao] = Anual(t.Coluna(RT::ColPensaoAlimenticia));
    v[VlImpostoRetido] = Anual(t.Coluna(RT::ColImpostoRetido));
    v[VlMolestia] = Anual(t.Coluna(RT::ColMolestiaGrave));
    v[VlCompAnoCalendario] = Anual(z.Compensacao().ColunaAnoAtual());
    v[VlCompAnosAnteriores] = Anual(z.Compensacao().ColunaAnoAnterior());
    // The suspended amounts are addressed with the column constants of the taxable income, since
    // both groups share them; only the judicial deposit has an accessor of its own.
    v[VlSuspRendimentos] = Anual(s.Coluna(RT::ColRendimento));
    v[VlSuspPrevOficial] = Anual(s.Coluna(RT::ColPrevidenciaOficial));
    v[VlSuspPrevPrivada] = Anual(s.Coluna(RT::ColPrevidenciaPrivada));
    v[VlSuspDependentes] = Anual(s.Coluna(RT::ColDependentes));
    v[VlSuspPensao] = Anual(s.Coluna(RT::ColPensaoAlimenticia));
    v[VlSuspIrrf] = Anual(s.Coluna(RT::ColImpostoRetido));
    v[VlSuspDeposito] = Anual(s.ColunaDeposito());
    v[VlIsento65] = Anual(i.Coluna(RI::ColParcelaIsenta65));
    v[VlDiarias] = Anual(i.Coluna(RI::ColDiarias));
    v[VlIndenizacao] = Anual(i.Coluna(RI::ColIndenizacaoRescisao));
    v[VlAbono] = Anual(i.Coluna(RI::ColAbonoPecuniario));
    // These three are read without Anual because each is a single annual field, with no months or
    // thirteenth to add up.
    v[VlLucros] = i.AnualLucrosDividendos()->GetValor();
    v[VlTitularSocio] = i.AnualTitularSocio()->GetValor();
    v[VlOutros] = i.AnualOutros()->GetValor();
    v[VlBolsa] = Anual(i.Coluna(RI::ColBolsaMedicoResidente));
    v[VlCopa] = Anual(i.Coluna(RI::ColVoluntarioCopa));
    // The free text goes with VlOutros and is printed below the last row of the exempt income.
    item.descricaoOutros = i.EspecificarOutros()->GetTexto();
}

// The items of one source through the item collection.
class TItensBanco : public IItensTotais {
public:
    TItensBanco(TZorv *declaracao, TZorvAnexo *fonte)
        : leitura_(declaracao, fonte, kOrdemCodigo), item_(declaracao, fonte)
    {
    }
    bool Proximo(TItemTotais &item) override
    {
        // The first call positions the reading on the first item and later ones step on from
        // there. At the end it answers false and leaves the caller's item as it was.
        const bool ha = primeiro_ ? leitura_.Primeiro(item_) : leitura_.Proximo(item_);
        primeiro_ = false;
        if (!ha)
            return false;
        // Starts from an empty item, so that nothing of the previous one survives in a field
        // PreencheItem does not set.
        item = TItemTotais();
        PreencheItem(item_, item);
        return true;
    }

private:
    // The reader and the item it loads live as long as this object; item_ is overwritten at each
    // step, which is why Proximo hands out a copy of its values.
    TLeituraItens leitura_;
    TZorvItem item_;
    bool primeiro_ = true;
};

QString Texto(const fb::Statement &q, const char *coluna)
{
    // Firebird pads fixed-length CHAR columns with blanks. Trimming lets the callers compare with
    // values such as "1", test for emptiness and count digits.
    return q.field(QLatin1String(coluna)).asString().trimmed();
}

} // namespace

// --- Firebird inputs ---------------------------------------------------------------

struct TDadosTotaisCodigoBanco::Dados {
    TZorv *declaracao = nullptr;
    bool analitico = true;
    fb::Database *banco = nullptr;
    // Declared before the statements made on it: members are destroyed in reverse order, so the
    // statements go first and the transaction after them.
    std::unique_ptr<fb::Transaction> transacao;
    std::unique_ptr<fb::Statement> fontes;
    std::unique_ptr<fb::Statement> rra;
    std::unique_ptr<fb::Statement> codigosExterior;
    std::unique_ptr<fb::Statement> beneficiariosExterior;
    std::unique_ptr<TAnexoFC> anexo;
    // The two code sets are filled together by LeConjuntos; leuConjuntos tells whether that has
    // happened, since an empty set may also be a valid result.
    QSet<QString> exterior;
    QSet<QString> soPessoaJuridica;
    bool leuConjuntos = false;

    std::unique_ptr<fb::Statement> Consulta(const QString &sql)
    {
        // Binds the query to the shared read transaction, which must therefore exist already. The
        // query is not opened here; that happens when its first row is wanted.
        auto q = std::make_unique<fb::Statement>(banco, transacao.get());
        q->setSql(sql);
        return q;
    }
    // Opens on the first call; then steps. False at the end.
    static bool Passo(fb::Statement &q, bool &aberta)
    {
        // The flag, not the statement, remembers whether the query was opened. The first row is
        // current right after open(), so next() is called from the second step on. Clearing the
        // flag makes the next call open the query again, which is how the beneficiaries abroad
        // restart for each code.
        if (!aberta) {
            q.open();
            aberta = true;
        } else {
            q.next();
        }
        return !q.eof();
    }
    bool fontesAbertas = false, rraAberta = false, codigosAbertos = false, beneficiariosAbertos = false;

    void LeConjuntos()
    {
        // Both sets are read at the first question about a code and answered from memory
        // afterwards, as the question may come up many times in one report.
        if (leuConjuntos)
            return;
        leuConjuntos = true;
        auto q = Consulta(QStringLiteral("select TCRR_CD_RETENCAO from TB_CD_RETENCAO_REMESSA order by TCRR_CD_RETENCAO"));
        for (q->open(); !q->eof(); q->next())
            exterior.insert(q->field(0).asString().trimmed());
        auto c = Consulta(QStringLiteral("select cod_retencao from CODRET where ano = :ano and pf_pj_ambos = 'J'"));
        // The list of company-only codes depends on the year, so it is read for the declaration's
        // calendar year.
        c->setParam(QStringLiteral("ano"), declaracao->GetAnoCalendario());
        for (c->open(); !c->eof(); c->next())
            soPessoaJuridica.insert(c->field(0).asString().trimmed());
    }
};

TDadosTotaisCodigoBanco::TDadosTotaisCodigoBanco(TZorv *declaracao, bool analitico) : d_(std::make_unique<Dados>())
{
    d_->declaracao = declaracao;
    d_->analitico = analitico;
    // Borrowed from the collections, not owned: the database has to stay open for as long as this
    // object lives.
    d_->banco = TColecao::BancoDeclaracao();
    // Stops before a transaction or statement is made on a null database; callers get an
    // exception, not an empty report.
    if (!d_->banco)
        throw std::runtime_error("Não há declaração aberta.");
    // A read-only transaction that sees the latest committed version of each row and does not wait
    // for locks, so the report neither blocks nor is held up by someone writing.
    d_->transacao = std::make_unique<fb::Transaction>(
        d_->banco, QStringList{QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                               QStringLiteral("nowait")});
    d_->fontes = d_->Consulta(QStringLiteral("select FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, "
                                             "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, NM_ADVOGADO from FONTES_IMPRESSAO"));
    // The text of this query depends on the variant, and ProximaLinhaRRA reads its columns by the
    // same flag; the two must agree.
    d_->rra = d_->Consulta(ConsultaRRA(analitico));
    // Every code of the payments abroad, also one without a description row.
    d_->codigosExterior = d_->Consulta(QStringLiteral(
        "select v.tvre_cd_retencao, max(c.TCRR_DESCRICAO) as TCRR_DESCRICAO, count(*) as qtde,\n"
        "       sum(v.tvre_vl_rendimento_pago) as rendimento, sum(v.tvre_vl_irrf) as retido\n"
        "from tb_valor_remessa v\n"
        "left join tb_cd_retencao_remessa c on c.TCRR_CD_RETENCAO = v.TVRE_CD_RETENCAO\n"
        "group by v.tvre_cd_retencao\n"
        "order by v.tvre_cd_retencao"));
    // "is not distinct from" also matches null with null. Payments stored without a code form a
    // group of their own in the query above, and with "=" their beneficiaries would never be
    // found.
    d_->beneficiariosExterior = d_->Consulta(QStringLiteral(
        "select r.trem_ni, r.trem_nome, v.tvre_cd_retencao, v.tvre_vl_rendimento_pago, v.tvre_vl_irrf\n"
        "from TB_REMESSA r\n"
        "inner join TB_VALOR_REMESSA v on v.trem_id = r.trem_id\n"
        "where v.tvre_cd_retencao is not distinct from :RETENCAO\n"
        "order by r.trem_ni, v.tvre_id"));
}

TDadosTotaisCodigoBanco::~TDadosTotaisCodigoBanco()
{
    // d_ is null only when its content was moved away; then there is nothing to close.
    if (!d_)
        return;
    d_->anexo.reset();
    // The cursors are closed before their transaction ends below.
    for (auto *q : {d_->fontes.get(), d_->rra.get(), d_->codigosExterior.get(), d_->beneficiariosExterior.get()})
        if (q)
            q->close();
    // Guarded because an exception that leaves a destructor ends the program.
    try {
        // It only read: ending it stores nothing, so it is rolled back.
        if (d_->transacao && d_->transacao->active())
            d_->transacao->rollback();
    } catch (...) {
        // A read-only transaction loses nothing when it cannot end cleanly.
    }
}

QString TDadosTotaisCodigoBanco::ConsultaRRA(bool analitico)
{
    // The second argument of each call is the name under which ProximaLinhaRRA reads the column.
    // Firebird turns unquoted names into upper case, so "rendime" here is RENDIME there.
    const QString somas = QStringList{SomaMesesRRA(QStringLiteral("vl_rendime"), QStringLiteral("rendime")),
                                      SomaMesesRRA(QStringLiteral("vl_retido"), QStringLiteral("retido")),
                                      SomaMesesRRA(QStringLiteral("vl_deducao_po"), QStringLiteral("deducao_po")),
                                      SomaMesesRRA(QStringLiteral("vl_deducao_pa"), QStringLiteral("deducao_pa")),
                                      SomaMesesRRA(QStringLiteral("vl_molestia"), QStringLiteral("molestia")),
                                      SomaMesesRRA(QStringLiteral("vl_custas"), QStringLiteral("custas")),
                                      SomaMesesRRA(QStringLiteral("qtde_meses"), QStringLiteral("meses"))}
                              .join(QStringLiteral(",\n       "));
    // The beneficiaries table is joined twice, once for the lawyer's name and once for the
    // beneficiary's. Left joins keep the rows that have no lawyer, or whose number is not in the
    // table; an inner join would drop their amounts from the totals.
    const QString juncoes = QStringLiteral(
        "from  rra_item\n"
        "left  join beneficiarios adv on adv.in_pf_pj = rra_item.in_pf_pj_advogado and adv.nr_pf_pj = rra_item.nr_advogado\n"
        "left  join beneficiarios benef on benef.in_pf_pj = rra_item.in_pf_pj and benef.nr_pf_pj = rra_item.nr_pf_pj\n");
    // The analytic query also groups by beneficiary, so several items of one person under the same
    // kind, process, lawyer and nature add up to one line. Every plain column selected has to
    // appear in the "group by" as well. The kind comes first in the order, which keeps the lines
    // of a kind together.
    if (analitico)
        return QStringLiteral("select rra_item.in_tipo_rra, rra_item.rra_processo, rra_item.in_pf_pj_advogado,\n"
                              "       rra_item.nr_advogado, adv.nm_nm_empr as nm_advogado, rra_item.natureza,\n"
                              "       rra_item.in_pf_pj, rra_item.nr_pf_pj, benef.nm_nm_empr,\n       ") +
               somas + QStringLiteral("\n") + juncoes +
               QStringLiteral("group by rra_item.in_tipo_rra, rra_item.rra_processo, rra_item.in_pf_pj_advogado,\n"
                              "         rra_item.nr_advogado, adv.nm_nm_empr, rra_item.in_pf_pj, rra_item.nr_pf_pj,\n"
                              "         rra_item.natureza, benef.nm_nm_empr\n"
                              "order by rra_item.in_tipo_rra, rra_item.rra_processo nulls first,\n"
                              "         rra_item.in_pf_pj_advogado nulls first, rra_item.nr_advogado nulls first,\n"
                              "         rra_item.natureza nulls first, rra_item.nr_pf_pj nulls first");
    // The synthetic query leaves the beneficiary out and counts the items instead. Three items of
    // three persons under the same kind, process, lawyer and nature make three lines in the
    // analytic variant and one line with qtde 3 here.
    return QStringLiteral("select rra_item.in_tipo_rra, rra_item.rra_processo, rra_item.in_pf_pj_advogado,\n"
                          "       rra_item.nr_advogado, adv.nm_nm_empr as nm_advogado, rra_item.natureza,\n"
                          "       count(rra_item.rra_item_id) as qtde,\n       ") +
           somas + QStringLiteral("\n") + juncoes +
           QStringLiteral("group by rra_item.in_tipo_rra, rra_item.rra_processo, rra_item.in_pf_pj_advogado,\n"
                          "         rra_item.nr_advogado, adv.nm_nm_empr, rra_item.natureza\n"
                          "order by rra_item.in_tipo_rra, rra_item.rra_processo nulls first,\n"
                          "         rra_item.in_pf_pj_advogado nulls first, rra_item.nr_advogado nulls first,\n"
                          "         rra_item.natureza nulls first");
}

bool TDadosTotaisCodigoBanco::Vazio()
{
    // Four counts in one row: rdb$database is Firebird's table of exactly one row, so the result
    // needs no test for the end. A source other than the declarant counts by its mere presence,
    // even without items.
    auto q = d_->Consulta(QStringLiteral("select\n"
                                         "  (select count(*) from zorv_itens where e_fonte_dk = 1),\n"
                                         "  (select count(*) from fontes where fonte_dk > 1),\n"
                                         "  (select count(*) from tb_valor_remessa),\n"
                                         "  (select count(*) from rra_item)\n"
                                         "from rdb$database"));
    q->open();
    // The limit is the number of counts in the query; a fifth count would need it raised. One
    // count above zero is enough to have something to print.
    for (int i = 0; i < 4; ++i)
        if (q->field(i).asInt64() > 0)
            return false;
    return true;
}

std::unique_ptr<IItensTotais> TDadosTotaisCodigoBanco::ItensDeclarante()
{
    // The declaration is passed twice because it is also the source of the declarant's own items.
    return std::make_unique<TItensBanco>(d_->declaracao, d_->declaracao);
}

// Steps to the next source and makes the annex that ItensFonte reads from, so ItensFonte refers to
// the source returned last. The annex is replaced at each step: finish an item reader of the
// previous source before calling this again.
bool TDadosTotaisCodigoBanco::ProximaFonte(TFonteTotais &fonte)
{
    fb::Statement &q = *d_->fontes;
    if (!Dados::Passo(q, d_->fontesAbertas))
        return false;
    fonte = TFonteTotais();
    fonte.tipo = q.field(QStringLiteral("IN_TIPO")).asInt();
    const QString numero = Texto(q, "NR_PF_PJ");
    // For type 1 the stored number is used as it is; for the other types it is stored without
    // check digits and formatted as a CNPJ.
    fonte.ni = fonte.tipo == 1 ? numero : CnpjFormatadoDeSemDV(numero);
    fonte.nome = Texto(q, "NM_NM_EMPR");
    fonte.tipoAdvogado = Texto(q, "IN_PF_PJ_ADVOGADO");
    const QString advogado = Texto(q, "NR_ADVOGADO");
    // The lawyer's kind "1" is formatted as a CPF; any other value, an empty one included, takes
    // the CNPJ branch.
    fonte.niAdvogado = fonte.tipoAdvogado == QLatin1String("1") ? CpfFormatadoDeSemDV(advogado)
                                                                 : CnpjFormatadoDeSemDV(advogado);
    fonte.nomeAdvogado = Texto(q, "NM_ADVOGADO");
    d_->anexo = std::make_unique<TAnexoFC>(d_->declaracao, qint16(fonte.tipo));
    // The key is handed over as decimal text, and the type is set on the taxpayer too, so that the
    // annex stands for this source before any item is read.
    d_->anexo->SetChaveFonte(QString::number(q.field(QStringLiteral("FONTE_DK")).asInt()));
    d_->anexo->GetContribuinte()->SetCodigoTipo(quint16(fonte.tipo));
    return true;
}

std::unique_ptr<IItensTotais> TDadosTotaisCodigoBanco::ItensFonte()
{
    // Null until ProximaFonte has delivered a source.
    if (!d_->anexo)
        return nullptr;
    return std::make_unique<TItensBanco>(d_->declaracao, d_->anexo.get());
}

bool TDadosTotaisCodigoBanco::ProximaLinhaRRA(TLinhaRRA &linha)
{
    fb::Statement &q = *d_->rra;
    if (!Dados::Passo(q, d_->rraAberta))
        return false;
    linha = TLinhaRRA();
    linha.tipo = Texto(q, "IN_TIPO_RRA");
    linha.processo = Texto(q, "RRA_PROCESSO");
    linha.nrAdvogado = Texto(q, "NR_ADVOGADO");
    linha.nomeAdvogado = Texto(q, "NM_ADVOGADO");
    linha.natureza = Texto(q, "NATUREZA");
    // The two variants of the query return different columns: the beneficiary exists only in the
    // analytic one and the count only in the synthetic one. Reading a column of the other variant
    // would ask for a field the result does not have.
    if (d_->analitico) {
        linha.nrBeneficiario = Texto(q, "NR_PF_PJ");
        linha.nomeBeneficiario = Texto(q, "NM_NM_EMPR");
    } else {
        linha.quantidade = q.field(QStringLiteral("QTDE")).asInt();
    }
    linha.rendimento = q.field(QStringLiteral("RENDIME")).asMoney();
    linha.retido = q.field(QStringLiteral("RETIDO")).asMoney();
    linha.previdencia = q.field(QStringLiteral("DEDUCAO_PO")).asMoney();
    linha.pensao = q.field(QStringLiteral("DEDUCAO_PA")).asMoney();
    linha.molestia = q.field(QStringLiteral("MOLESTIA")).asMoney();
    linha.custas = q.field(QStringLiteral("CUSTAS")).asMoney();
    // The months are read as a money value like the amounts, and LinhasRRA prints them with one
    // decimal.
    linha.meses = q.field(QStringLiteral("MESES")).asMoney();
    return true;
}

// Delivers the next code with its totals and prepares the beneficiaries' query for it. The rows of
// a code must therefore be read through ProximoBeneficiarioExterior before this is called again.
bool TDadosTotaisCodigoBanco::ProximoCodigoExterior(TCodigoExterior &codigo)
{
    fb::Statement &q = *d_->codigosExterior;
    if (!Dados::Passo(q, d_->codigosAbertos))
        return false;
    codigo = TCodigoExterior();
    // Kept as a database value beside its trimmed text: a null code has to reach the parameter
    // below as null, not as an empty string.
    const fb::Value valor = q.field(QStringLiteral("TVRE_CD_RETENCAO"));
    codigo.codigo = valor.asString().trimmed();
    codigo.descricao = Texto(q, "TCRR_DESCRICAO");
    codigo.rendimento = q.field(QStringLiteral("RENDIMENTO")).asMoney();
    codigo.retido = q.field(QStringLiteral("RETIDO")).asMoney();
    fb::Statement &b = *d_->beneficiariosExterior;
    // The query may still be open on the previous code. It is closed, given the new code and
    // marked as not opened, so that the next beneficiary asked for opens it afresh.
    b.close();
    b.setParam(QStringLiteral("RETENCAO"), valor);
    d_->beneficiariosAbertos = false;
    return true;
}

bool TDadosTotaisCodigoBanco::ProximoBeneficiarioExterior(TBeneficiarioExterior &beneficiario)
{
    fb::Statement &q = *d_->beneficiariosExterior;
    // Before the first code the query has no parameter value, so the answer is false without
    // opening it.
    if (!d_->codigosAbertos || !Dados::Passo(q, d_->beneficiariosAbertos))
        return false;
    beneficiario.nome = Texto(q, "TREM_NOME");
    beneficiario.rendimento = q.field(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO")).asMoney();
    beneficiario.retido = q.field(QStringLiteral("TVRE_VL_IRRF")).asMoney();
    return true;
}

bool TDadosTotaisCodigoBanco::CodigoExterior(const QString &codigo)
{
    d_->LeConjuntos();
    // The set holds trimmed codes and the comparison is exact, so the code asked about must come
    // without blanks.
    return d_->exterior.contains(codigo);
}

bool TDadosTotaisCodigoBanco::CodigoSoPessoaJuridica(const QString &codigo)
{
    d_->LeConjuntos();
    // Same exact comparison as in CodigoExterior, against the codes marked 'J' for the
    // declaration's year.
    return d_->soPessoaJuridica.contains(codigo);
}

// --- The form ------------------------------------------------------------------------

namespace {

// The distance between the tops of two rows, not the height of a label; the band heights computed
// below rest on it.
constexpr qreal kLinha = 13;   // a row of amounts
constexpr qreal kTitulo = 14;  // the title of a column of rows

ReportLabel *Rotulo(ReportBand *banda, const QString &nome, const QString &texto, qreal x, qreal y, qreal largura,
                    qreal tamanho = 8, bool negrito = false)
{
    return AddReportLabel(banda, nome, texto, x, y, largura, tamanho, negrito);
}

// The widest amount a block prints (a code's totals sum many items of the
// largest amount a field takes), as the printed font draws it: an amount's
// column holds it whole, so that it never runs left into its caption.
qreal LarguraValor()
{
    // Has to stay the font and size in which the amounts are drawn: Rotulo gives them 8 points by
    // default. A larger amount label would no longer fit the measured width.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8);
    // Rounded up, since a column a fraction too narrow would not hold the widest amount.
    return std::ceil(RecordContext::textWidth(fonte, QStringLiteral("99.999.999.999.999,99")));
}

ReportShape *Traco(ReportBand *banda, const QString &nome, qreal y, qreal largura)
{
    ReportShape *s = banda->add<ReportShape>(nome, ReportShape::HorizontalLine);
    s->setGeometry(0, y, largura, 1);
    return s;
}

} // namespace

// The form's bands (its Bandas, a class with a name other units may see)
// hold these: they are of a namespace with a name too, not of this unit's
// anonymous one.
namespace relatobenefporcodigo {

// A column of rows (caption and amount) inside a band, under its title; rows
// that do not print take no room.
struct TColunaLinhas {
    ReportLabel *titulo = nullptr;
    // The labels are made once, in the constructor. Mostra only fills, moves, shows or hides them,
    // so the band gains no labels from one record to the next.
    std::vector<std::pair<ReportLabel *, ReportLabel *>> linhas;
    ReportLabel *memo = nullptr; // a text under the last row (the other exempt income's description)

    // `legenda` and `valor` are the widths of the two parts of the column, and `quantidade` is the
    // largest number of rows it can show. Mostra drops rows beyond it without notice, so raise the
    // number when a block gets another row.
    TColunaLinhas(ReportBand *banda, const QString &nome, qreal x, qreal legenda, qreal valor, int quantidade,
                  bool comMemo = false)
    {
        titulo = Rotulo(banda, nome, QString(), x, 0, legenda + valor, 8, true);
        for (int i = 0; i < quantidade; ++i) {
            // Indented by 6 under the title and narrowed by the same 6, so the caption still ends
            // where the amount begins.
            ReportLabel *l = Rotulo(banda, nome + QStringLiteral("Legenda%1").arg(i), QString(), x + 6, 0, legenda - 6);
            // A caption longer than its room goes on in the lines below it;
            // the rows under it move down as much.
            l->setGrows(true);
            ReportLabel *v = Rotulo(banda, nome + QStringLiteral("Valor%1").arg(i), QString(), x + legenda, 0, valor);
            v->setAlignment(Qt::AlignRight);
            linhas.emplace_back(l, v);
        }
        if (comMemo) {
            // Spans captions and amounts, with the captions' indent, and ends at the right edge of
            // the amounts.
            memo = Rotulo(banda, nome + QStringLiteral("Descricao"), QString(), x + 6, 0, legenda + valor - 6, 7);
            // A description wider than the column goes on in the lines below.
            memo->setGrows(true);
        }
    }

    // Shows the title and rows from `topo`; the height used (0 when no row).
    qreal Mostra(const QString &textoTitulo, const QList<QPair<QString, QString>> &rotulos, qreal topo, bool negrito,
                 const QString &descricao = QString())
    {
        // Without rows the title is hidden too, so an empty column leaves no trace.
        const bool visivel = !rotulos.isEmpty();
        titulo->setVisible(visivel && !textoTitulo.isEmpty());
        titulo->setText(textoTitulo);
        titulo->setTop(topo);
        // An untitled column starts its rows right at `topo`. With a title at 22, two rows stand
        // at 36 and 49 and the height returned is 14 + 2 * 13 = 40.
        qreal y = topo + (textoTitulo.isEmpty() ? 0 : kTitulo);
        for (size_t i = 0; i < linhas.size(); ++i) {
            // Rows without an entry are hidden, because the labels still hold the text of an
            // earlier record.
            const bool ha = int(i) < rotulos.size();
            linhas[i].first->setVisible(ha);
            linhas[i].second->setVisible(ha);
            if (!ha)
                continue;
            linhas[i].first->setText(rotulos.at(int(i)).first);
            linhas[i].first->setBold(negrito);
            linhas[i].first->setTop(y);
            linhas[i].second->setText(rotulos.at(int(i)).second);
            linhas[i].second->setTop(y);
            y += kLinha;
        }
        if (memo) {
            // The description needs both rows and a text. It stands where the next row would be
            // and adds one row to the height; its further lines are left to the label's growing.
            memo->setVisible(visivel && !descricao.isEmpty());
            memo->setText(descricao);
            memo->setTop(y);
            if (memo->isVisible())
                y += kLinha;
        }
        // y may already include the title's room when there are no rows, so that case answers 0
        // explicitly.
        return visivel ? y - topo : 0;
    }
};

// The four columns of an item block or of a code's totals.
struct TColunasValores {
    // The order matters: members are initialised as declared, and each column's position is taken
    // from the title label of the one before it. Keep the declaration in step with the order from
    // left to right.
    TColunaLinhas rendimentos, compensacao, exigibilidade, isentos;

    // Each column is its captions' room and then its amounts', the widest
    // amount whole; the next column starts a gap after it, and the exempt
    // income's captions take what is left up to the columns' right end.
    static constexpr qreal kEntre = 15;
    // The fixed right end of the four columns; the width left for the last column's captions
    // follows from it.
    static constexpr qreal kFim = 1030;
    // The title spans the whole column, so its right edge is the column's. With amounts 100 wide,
    // the first column ends at 235 and the next starts at 250.
    static qreal Apos(const TColunaLinhas &c) { return c.titulo->left() + c.titulo->geometry().width() + kEntre; }

    // With amounts 100 wide the columns start at 0, 250, 460 and 695; the last one's captions get
    // 1030 - 695 - 100 = 235, and its amounts run from 930 to 1030. Each unit more in the amount
    // width takes four from those captions, since all four columns widen. The row counts 7, 2, 7
    // and 9 are the most that Mostra can build for each column.
    TColunasValores(ReportBand *banda, const QString &prefixo)
        : rendimentos(banda, prefixo + QStringLiteral("Rendimentos"), 0, 135, LarguraValor(), 7),
          compensacao(banda, prefixo + QStringLiteral("Compensacao"), Apos(rendimentos), 95, LarguraValor(), 2),
          exigibilidade(banda, prefixo + QStringLiteral("Exigibilidade"), Apos(compensacao), 120, LarguraValor(), 7),
          isentos(banda, prefixo + QStringLiteral("Isentos"), Apos(exigibilidade),
                  kFim - Apos(exigibilidade) - LarguraValor(), LarguraValor(), 9, true)
    {
    }

    // Lays the rows of the block out from `topo`; the height used.
    qreal Mostra(const TValoresTotais &v, const TLinhasTotais &l, bool negrito, const QString &tituloRendimentos,
                 const QString &descricaoOutros, qreal topo)
    {
        // The flags in `l` decide which rows appear, not the amounts: a zero amount still prints
        // when its group is switched on.
        const auto valor = [&](int i) { return FormataValor(v[size_t(i)]); };
        QList<QPair<QString, QString>> r;
        if (l.tributaveis)
            r << qMakePair(QStringLiteral("Tributáveis"), valor(VlTributaveis));
        if (l.deducoes)
            r << qMakePair(QStringLiteral("Previdência oficial"), valor(VlPrevOficial))
              << qMakePair(QStringLiteral("Prev. privada/Fapi"), valor(VlPrevPrivada))
              << qMakePair(QStringLiteral("Dependentes"), valor(VlDependentes))
              << qMakePair(QStringLiteral("Pensão alimentícia"), valor(VlPensao));
        // The same flag as the first row, tested again so that the tax withheld comes after the
        // deductions in the printed order.
        if (l.tributaveis)
            r << qMakePair(QStringLiteral("Imposto retido"), valor(VlImpostoRetido));
        if (l.molestia)
            r << qMakePair(QStringLiteral("Pensão ap. mol. grave"), valor(VlMolestia));
        QList<QPair<QString, QString>> c;
        if (l.compensacao)
            c << qMakePair(QStringLiteral("Ano-calendário"), valor(VlCompAnoCalendario))
              << qMakePair(QStringLiteral("Anos anteriores"), valor(VlCompAnosAnteriores));
        QList<QPair<QString, QString>> e;
        if (l.exigibilidade)
            e << qMakePair(QStringLiteral("Rendimentos"), valor(VlSuspRendimentos))
              << qMakePair(QStringLiteral("Previdência oficial"), valor(VlSuspPrevOficial))
              << qMakePair(QStringLiteral("Prev. privada/Fapi"), valor(VlSuspPrevPrivada))
              << qMakePair(QStringLiteral("Dependentes"), valor(VlSuspDependentes))
              << qMakePair(QStringLiteral("Pensão alimentícia"), valor(VlSuspPensao))
              << qMakePair(QStringLiteral("IRRF"), valor(VlSuspIrrf))
              << qMakePair(QStringLiteral("Depósito judicial"), valor(VlSuspDeposito));
        QList<QPair<QString, QString>> i;
        if (l.isentos) {
            // The group has seven rows; the medical residence grant and the volunteer row add one
            // each, in their place in the order. Both together fill the nine rows the column was
            // made with.
            i << qMakePair(QStringLiteral("Parcela de isenção aposent. 65 anos"), valor(VlIsento65));
            if (l.bolsa)
                i << qMakePair(QStringLiteral("Bolsa médico-residente"), valor(VlBolsa));
            i << qMakePair(QStringLiteral("Diárias aj. custo"), valor(VlDiarias))
              << qMakePair(QStringLiteral("Indenização e rescisão de contrato (PDV)"), valor(VlIndenizacao))
              << qMakePair(QStringLiteral("Abono pecuniário"), valor(VlAbono))
              << qMakePair(QStringLiteral("Lucros e dividendos pagos a partir de 1996"), valor(VlLucros))
              << qMakePair(QStringLiteral("Valores pagos a titular ou sócio "), valor(VlTitularSocio));
            if (l.copa)
                i << qMakePair(QStringLiteral("Voluntário copa"), valor(VlCopa));
            i << qMakePair(QStringLiteral("Outros"), valor(VlOutros));
        }
        // The columns stand side by side, so the block is as high as the tallest of them. Columns
        // of 7, 2, 7 and 9 rows are 105, 40, 105 and 131 high, and a description below the last
        // makes it 144, which is the result.
        qreal altura = rendimentos.Mostra(tituloRendimentos, r, topo, negrito);
        altura = qMax(altura, compensacao.Mostra(QStringLiteral("Compensação judicial"), c, topo, negrito));
        altura = qMax(altura,
                      exigibilidade.Mostra(QStringLiteral("Tributação com exigibilidade suspensa"), e, topo, negrito));
        altura = qMax(altura, isentos.Mostra(QStringLiteral("Rendimentos isentos"), i, topo, negrito,
                                             l.isentos ? descricaoOutros : QString()));
        return altura;
    }
};

// The heading of a revenue code drawn at the top of the band that follows it,
// so that a heading never stays alone at the foot of a page.
struct TCabecalhoCodigo {
    ReportShape *traco = nullptr;
    ReportLabel *legenda = nullptr;
    ReportLabel *codigo = nullptr;

    TCabecalhoCodigo(ReportBand *banda, const QString &prefixo, qreal largura)
    {
        traco = Traco(banda, prefixo + QStringLiteral("Traco"), 3, largura);
        legenda = Rotulo(banda, prefixo + QStringLiteral("Legenda"), QStringLiteral("Código de receita:"), 0, 8, 0, 10,
                         true);
        // Takes the rest of the width after the caption, to the right edge of the page.
        codigo = Rotulo(banda, prefixo + QStringLiteral("Codigo"), QString(), 130, 8, largura - 130, 10, true);
    }
    // Shows the heading when there is one; the room it takes.
    qreal Mostra(const QString &texto)
    {
        // An empty text hides all three parts and takes no room. Otherwise the result is 28, which
        // the calling band adds to the top of everything it places below; so this has to be called
        // before the rest is laid out.
        const bool ha = !texto.isEmpty();
        traco->setVisible(ha);
        legenda->setVisible(ha);
        codigo->setVisible(ha);
        codigo->setText(texto);
        return ha ? 28 : 0;
    }
};

} // namespace relatobenefporcodigo

using relatobenefporcodigo::TColunaLinhas;
using relatobenefporcodigo::TColunasValores;
using relatobenefporcodigo::TCabecalhoCodigo;

namespace {

// The rows of the accumulated income.
QList<QPair<QString, QString>> LinhasRRA(const TLinhaRRA &r)
{
    // The beneficiary lines and the totals share these seven rows, zeros included. Both columns
    // are created for seven rows, so an eighth needs the number changed in the two places in
    // CriaBandas.
    return {qMakePair(QStringLiteral("Rendimento tributável"), FormataValor(r.rendimento)),
            qMakePair(QStringLiteral("Rendimento isento (moléstia grave)"), FormataValor(r.molestia)),
            qMakePair(QStringLiteral("Previdência oficial"), FormataValor(r.previdencia)),
            qMakePair(QStringLiteral("Pensão alimentícia"), FormataValor(r.pensao)),
            qMakePair(QStringLiteral("Imposto retido"), FormataValor(r.retido)),
            qMakePair(QStringLiteral("Despesa com ação judicial"), FormataValor(r.custas)),
            qMakePair(QStringLiteral("Quantidade de meses"), FormataValorUmaDecimal(r.meses))};
}

} // namespace

struct TFoRelatoBenefPorCodigo2010::Bandas {
    ReportBand *PageHeader = nullptr;
    ReportImage *QRImage1 = nullptr;
    ReportLabel *lbNomeRelatorio = nullptr, *lbAnoCalendario = nullptr, *lbTipo = nullptr, *lbDataEvento = nullptr;
    ReportBand *BandaCnpj = nullptr;
    ReportLabel *lbTituloNi = nullptr, *lbTituloNome = nullptr, *lbCnpjDecla = nullptr, *lbNomeDecla = nullptr;
    ReportBand *BandaFundo = nullptr;
    ReportLabel *lbFundo = nullptr;
    ReportLabel *titulos[3] = {};
    ReportLabel *valores[3] = {};
    ReportBand *GroupHeader = nullptr;
    ReportLabel *QRLCodigo = nullptr;
    ReportBand *BandaDetalhe = nullptr;
    ReportLabel *lbBeneficiarioNome = nullptr;
    std::unique_ptr<TColunasValores> detalhe;
    // One heading for each band that can follow a code. They all take tituloCodigo_, but only the
    // band that prints for the current block shows it.
    std::unique_ptr<TCabecalhoCodigo> codigoDetalhe, codigoRRA, codigoTotalRRA, codigoTotal;
    ReportBand *ChildBand2 = nullptr;
    ReportLabel *rraTitulos[3] = {};
    ReportLabel *rraValores[3] = {};
    ReportLabel *lbNatureza = nullptr, *lbBeneficiarioRRA = nullptr;
    std::unique_ptr<TColunaLinhas> linhasRRA;
    ReportBand *ChildBand3 = nullptr;
    ReportLabel *lbTituloTotalRRA = nullptr, *lbTotalBeneficiariosRRA = nullptr;
    std::unique_ptr<TColunaLinhas> totaisRRA;
    ReportBand *BandaTotalRendimentos = nullptr;
    ReportLabel *lbTotalRendimentos = nullptr, *lbTotalBeneficiarios = nullptr;
    std::unique_ptr<TColunasValores> totais;
    ReportBand *PageFooter = nullptr;
    ReportLabel *lbDeclarante = nullptr, *qrlVersao = nullptr, *lbAsterisco = nullptr, *lbNotaAsterisco = nullptr;
};

TFoRelatoBenefPorCodigo2010::TFoRelatoBenefPorCodigo2010() : b_(std::make_unique<Bandas>())
{
    Relatorio.setTitle(QStringLiteral("Totais por código"));
    Relatorio.setPaperSize(QPageSize::A4);
    Relatorio.setOrientation(QPageLayout::Landscape);
    // Comes after the paper and orientation, because the bands are laid out from the usable width.
    CriaBandas();
    Relatorio.beforePrint = [this](Report &) { RelatorioBeforePrint(); };
    Relatorio.needData = [this](bool &more) { RelatorioNeedData(more); };
}

TFoRelatoBenefPorCodigo2010::~TFoRelatoBenefPorCodigo2010()
{
    // The walk was built over *dados_, so it has to go before the data it refers to.
    percurso_.reset();
    dados_.reset();
}

// Makes the bands and their labels once. What depends on the record (texts, tops, visibility, band
// heights) is set again by the beforePrint handlers for each block; a label left out there keeps
// the state of the record before.
void TFoRelatoBenefPorCodigo2010::CriaBandas()
{
    Bandas &b = *b_;
    const qreal w = Relatorio.usableWidth();

    b.PageHeader = Relatorio.band(BandType::PageHeader);
    b.PageHeader->setHeight(66);
    b.QRImage1 = b.PageHeader->add<ReportImage>(QStringLiteral("QRImage1"));
    // Placed from the right edge: 64 wide and starting at w - 64.
    b.QRImage1->setGeometry(w - 64, 0, 64, 60);
    b.QRImage1->setCenter(true);
    b.lbNomeRelatorio = Rotulo(b.PageHeader, QStringLiteral("lbNomeRelatorio"), QString(), 0, 0, 0, 14, true);
    b.lbAnoCalendario = Rotulo(b.PageHeader, QStringLiteral("lbAnoCalendario"), QString(), 0, 28, 0, 9);
    b.lbTipo = Rotulo(b.PageHeader, QStringLiteral("lbTipo"), QString(), 200, 28, 0, 9);
    b.lbDataEvento = Rotulo(b.PageHeader, QStringLiteral("lbDataEvento"), QString(), 0, 44, 0, 9);
    b.PageHeader->beforePrint = [this](ReportBand &, bool &) { PageHeaderBeforePrint(); };

    b.BandaCnpj = b.PageHeader->childBand(QStringLiteral("BandaCnpj"));
    b.BandaCnpj->setHeight(40);
    Traco(b.BandaCnpj, QStringLiteral("QRShape1"), 0, w);
    b.lbTituloNi = Rotulo(b.BandaCnpj, QStringLiteral("lbTituloCnpj"), QString(), 0, 4, 170, 8, true);
    b.lbTituloNome = Rotulo(b.BandaCnpj, QStringLiteral("lbTituloNome"), QString(), 180, 4, 0, 8, true);
    b.lbCnpjDecla = Rotulo(b.BandaCnpj, QStringLiteral("lbCnpjDecla"), QString(), 0, 19, 170, 9);
    // Runs from 180 to w - 70; a longer name grows downwards.
    b.lbNomeDecla = Rotulo(b.BandaCnpj, QStringLiteral("lbNomeDecla"), QString(), 180, 19, w - 250, 9);
    b.lbNomeDecla->setGrows(true);

    b.BandaFundo = b.BandaCnpj->childBand(QStringLiteral("BandaFundo"));
    b.BandaFundo->setHeight(58);
    Traco(b.BandaFundo, QStringLiteral("QRShape2"), 2, w);
    b.lbFundo = Rotulo(b.BandaFundo, QStringLiteral("lbFundo"), QString(), 0, 6, 0, 10, true);
    // Column starts shared by the source header and the accumulated-income band. MostraFonte moves
    // the second column of the source header when that has two columns.
    const qreal xs[3] = {0, 240, 420};
    for (int i = 0; i < 3; ++i) {
        b.titulos[i] = Rotulo(b.BandaFundo, QStringLiteral("lbTituloFundo%1").arg(i), QString(), xs[i], 24, 0, 8, true);
        b.valores[i] = Rotulo(b.BandaFundo, QStringLiteral("lbValorFundo%1").arg(i), QString(), xs[i], 39,
                              i == 2 || i == 1 ? w - xs[i] - 4 : 230, 9);
        b.valores[i]->setGrows(true);
    }

    // One record of the walk: the detail band heads the chain of its blocks,
    // and each band prints only for its kind of block.
    b.GroupHeader = Relatorio.band(BandType::Detail);
    b.GroupHeader->setHeight(26);
    Traco(b.GroupHeader, QStringLiteral("QRShape3"), 3, w);
    Rotulo(b.GroupHeader, QStringLiteral("QRLabel1"), QStringLiteral("Código de receita:"), 0, 8, 0, 10, true);
    b.QRLCodigo = Rotulo(b.GroupHeader, QStringLiteral("QRLCodigo"), QString(), 130, 8, w - 130, 10, true);
    b.GroupHeader->beforePrint = [this](ReportBand &, bool &imprime) {
        // RelatorioNeedData joins a code to the block after it, so this band prints only for a
        // code that nothing follows.
        imprime = bloco_.tipo == TBlocoTotais::Codigo;
        if (imprime)
            b_->QRLCodigo->setText(bloco_.codigo + QStringLiteral("  ") + bloco_.descricao);
    };

    b.BandaDetalhe = b.GroupHeader->childBand(QStringLiteral("BandaDetalhe"));
    b.codigoDetalhe = std::make_unique<TCabecalhoCodigo>(b.BandaDetalhe, QStringLiteral("CodigoDetalhe"), w);
    b.lbBeneficiarioNome = Rotulo(b.BandaDetalhe, QStringLiteral("lbBeneficiarioNome"), QString(), 0, 4, w, 9, true);
    b.lbBeneficiarioNome->setGrows(true);
    b.detalhe = std::make_unique<TColunasValores>(b.BandaDetalhe, QStringLiteral("Detalhe"));
    b.BandaDetalhe->beforePrint = [this](ReportBand &banda, bool &imprime) {
        imprime = bloco_.tipo == TBlocoTotais::Item;
        if (!imprime)
            return;
        // The heading's room h pushes everything below it down. With a heading, h is 28: the
        // beneficiary stands at 32 and the columns start at 50.
        const qreal h = b_->codigoDetalhe->Mostra(tituloCodigo_);
        b_->lbBeneficiarioNome->setTop(4 + h);
        b_->lbBeneficiarioNome->setText(QStringLiteral("Beneficiário: ") + bloco_.beneficiario);
        const qreal altura = b_->detalhe->Mostra(bloco_.valores, bloco_.linhas, false,
                                                 QStringLiteral("Rendimentos"), bloco_.descricaoOutros, 22 + h);
        // The height follows the rows actually shown, with 6 left below. One titled row under a
        // heading gives 22 + 28 + 27 + 6 = 83.
        banda.setHeight(22 + h + altura + 6);
    };

    b.ChildBand2 = b.BandaDetalhe->childBand(QStringLiteral("ChildBand2"));
    b.codigoRRA = std::make_unique<TCabecalhoCodigo>(b.ChildBand2, QStringLiteral("CodigoRRA"), w);
    for (int i = 0; i < 3; ++i) {
        b.rraTitulos[i] = Rotulo(b.ChildBand2, QStringLiteral("lbTituloRRA%1").arg(i), QString(), xs[i], 4, 0, 8, true);
        b.rraValores[i] = Rotulo(b.ChildBand2, QStringLiteral("lbValorRRA%1").arg(i), QString(), xs[i], 18,
                                 i == 2 ? w - xs[i] - 4 : 230, 9);
        b.rraValores[i]->setGrows(true);
    }
    b.lbNatureza = Rotulo(b.ChildBand2, QStringLiteral("lbNatureza"), QString(), 0, 34, w, 9);
    b.lbBeneficiarioRRA = Rotulo(b.ChildBand2, QStringLiteral("lbBeneficiarioRRA"), QString(), 0, 49, w, 9);
    b.lbNatureza->setGrows(true);
    b.lbBeneficiarioRRA->setGrows(true);
    b.linhasRRA = std::make_unique<TColunaLinhas>(b.ChildBand2, QStringLiteral("LinhaRRA"), 0, 230, 110, 7);
    b.ChildBand2->beforePrint = [this](ReportBand &banda, bool &imprime) {
        // In the synthetic variant a line block prints no band at all; only the totals of its kind
        // appear.
        imprime = bloco_.tipo == TBlocoTotais::LinhaRRA && analitico_;
        if (!imprime)
            return;
        const TLinhaRRA &r = bloco_.rra;
        const qreal h = b_->codigoRRA->Mostra(tituloCodigo_);
        // The tops are set from fixed bases plus h, never from the current position, so that
        // repeated records do not drift down the page.
        for (int i = 0; i < 3; ++i) {
            b_->rraTitulos[i]->setTop(4 + h);
            b_->rraValores[i]->setTop(18 + h);
        }
        b_->lbNatureza->setTop(34 + h);
        b_->lbBeneficiarioRRA->setTop(49 + h);
        b_->rraTitulos[0]->setText(QStringLiteral("Número do processo/requerimento"));
        b_->rraValores[0]->setText(r.processo);
        // The number is stored without check digits, so nine digits mean a CPF (11 less 2) and
        // other lengths are taken as a CNPJ. Without a lawyer the captions name both kinds and the
        // values are emptied, or those of the previous record would print.
        if (r.nrAdvogado.isEmpty()) {
            b_->rraTitulos[1]->setText(QStringLiteral("CPF/CNPJ advogado"));
            b_->rraTitulos[2]->setText(QStringLiteral("Advogado/Escritório de advocacia"));
            b_->rraValores[1]->setText(QString());
            b_->rraValores[2]->setText(QString());
        } else if (r.nrAdvogado.size() == 9) {
            b_->rraTitulos[1]->setText(QStringLiteral("CPF advogado"));
            b_->rraTitulos[2]->setText(QStringLiteral("Advogado"));
            b_->rraValores[1]->setText(CpfFormatadoDeSemDV(r.nrAdvogado));
            b_->rraValores[2]->setText(r.nomeAdvogado);
        } else {
            b_->rraTitulos[1]->setText(QStringLiteral("CNPJ advogado"));
            b_->rraTitulos[2]->setText(QStringLiteral("Escritório de advocacia"));
            b_->rraValores[1]->setText(CnpjFormatadoDeSemDV(r.nrAdvogado));
            b_->rraValores[2]->setText(r.nomeAdvogado);
        }
        b_->lbNatureza->setText(QStringLiteral("Natureza : ") + r.natureza);
        b_->lbBeneficiarioRRA->setText(QStringLiteral("Beneficiário: ") + CpfFormatadoDeSemDV(r.nrBeneficiario) +
                                       QStringLiteral("  ") + r.nomeBeneficiario);
        // The call places the rows and gives their height at once. Untitled, the seven rows take
        // 91, so the band is 66 + 91 + 6 = 163 high, or 191 with a code heading.
        banda.setHeight(66 + h + b_->linhasRRA->Mostra(QString(), LinhasRRA(r), 66 + h, false) + 6);
    };

    b.ChildBand3 = b.ChildBand2->childBand(QStringLiteral("ChildBand3"));
    b.codigoTotalRRA = std::make_unique<TCabecalhoCodigo>(b.ChildBand3, QStringLiteral("CodigoTotalRRA"), w);
    b.lbTituloTotalRRA = Rotulo(b.ChildBand3, QStringLiteral("lbTituloTotalRRA"),
                                QStringLiteral("Totais do código 1889 (Rendimentos recebidos acumuladamente)"), 0, 6, 0,
                                9, true);
    b.lbTotalBeneficiariosRRA = Rotulo(b.ChildBand3, QStringLiteral("lbTotalBeneficiariosRRA"), QString(), 0, 22, 0, 9);
    b.totaisRRA = std::make_unique<TColunaLinhas>(b.ChildBand3, QStringLiteral("TotalRRA"), 0, 230, 110, 7);
    b.ChildBand3->beforePrint = [this](ReportBand &banda, bool &imprime) {
        imprime = bloco_.tipo == TBlocoTotais::TotaisRRA;
        if (!imprime)
            return;
        // The title only in the analytic variant; the synthetic shows the kind's totals alone.
        const qreal h = b_->codigoTotalRRA->Mostra(tituloCodigo_);
        b_->lbTituloTotalRRA->setVisible(analitico_);
        b_->lbTituloTotalRRA->setTop(6 + h);
        // Without the title the count moves up into its place. A synthetic total under a heading
        // has topo = 6 + 28 = 34 and a height of 34 + 16 + 91 + 8 = 149.
        const qreal topo = (analitico_ ? 22 : 6) + h;
        b_->lbTotalBeneficiariosRRA->setTop(topo);
        b_->lbTotalBeneficiariosRRA->setText(QStringLiteral("Quantidade de Beneficiários  ") +
                                             QString::number(bloco_.quantidade));
        // Bold captions in the analytic variant set the totals apart from the lines above them;
        // the synthetic one has no such lines.
        banda.setHeight(topo + 16 + b_->totaisRRA->Mostra(QString(), LinhasRRA(bloco_.rra), topo + 16, analitico_) + 8);
    };

    b.BandaTotalRendimentos = b.ChildBand3->childBand(QStringLiteral("BandaTotalRendimentos"));
    b.codigoTotal = std::make_unique<TCabecalhoCodigo>(b.BandaTotalRendimentos, QStringLiteral("CodigoTotal"), w);
    b.lbTotalRendimentos = Rotulo(b.BandaTotalRendimentos, QStringLiteral("lbTotalRendimentos"), QString(), 0, 6, w, 9,
                                  true);
    b.lbTotalBeneficiarios = Rotulo(b.BandaTotalRendimentos, QStringLiteral("lbTotalBeneficiarios"), QString(), 0, 22,
                                    0, 9);
    b.totais = std::make_unique<TColunasValores>(b.BandaTotalRendimentos, QStringLiteral("Total"));
    b.BandaTotalRendimentos->beforePrint = [this](ReportBand &banda, bool &imprime) {
        // A code without beneficiaries prints no total, and a heading that was joined to this
        // block does not print either.
        imprime = bloco_.tipo == TBlocoTotais::TotaisCodigo && bloco_.quantidade != 0;
        if (!imprime)
            return;
        const qreal h = b_->codigoTotal->Mostra(tituloCodigo_);
        qreal topo = 6 + h;
        b_->lbTotalRendimentos->setVisible(analitico_);
        b_->lbTotalRendimentos->setTop(topo);
        // Only the analytic variant prints the title line, and only then do the count and the
        // columns move down by its 16. The description goes in brackets and is left out, brackets
        // included, when empty.
        if (analitico_) {
            b_->lbTotalRendimentos->setText(
                QStringLiteral("Totais do código ") + bloco_.codigo +
                (bloco_.descricao.isEmpty() ? QString() : QStringLiteral(" (") + bloco_.descricao + u')'));
            topo += 16;
        }
        b_->lbTotalBeneficiarios->setTop(topo);
        b_->lbTotalBeneficiarios->setText(QStringLiteral("Quantidade de beneficiários  ") +
                                          QString::number(bloco_.quantidade));
        b_->lbTotalBeneficiarios->setBold(analitico_);
        const qreal altura = b_->totais->Mostra(bloco_.valores, bloco_.linhas, analitico_,
                                                QStringLiteral("Rendimentos"), QString(), topo + 18);
        // With one titled row, no heading and the analytic title, topo is 22 and the height 22 +
        // 18 + 27 + 8 = 75.
        banda.setHeight(topo + 18 + altura + 8);
    };

    b.PageFooter = Relatorio.band(BandType::PageFooter);
    b.PageFooter->setHeight(34);
    Traco(b.PageFooter, QStringLiteral("QRShape6"), 1, w);
    ReportLabel *data = b.PageFooter->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::Date,
                                                         QStringLiteral("Data: "));
    data->setFontSize(8);
    data->setGeometry(0, 4, 0, RecordContext::lineHeight(data->font()));
    data->setAutoSize(true);
    ReportLabel *pagina = b.PageFooter->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::PageNumber,
                                                           QStringLiteral("Página "));
    pagina->setFontSize(8);
    pagina->setGeometry(w / 2 - 40, 4, 0, RecordContext::lineHeight(pagina->font()));
    pagina->setAutoSize(true);
    b.lbDeclarante = Rotulo(b.PageFooter, QStringLiteral("lbDeclarante"), QString(), w - 420, 4, 0, 8);
    // The last 70 units of the line, aligned to the right, so the text ends at the page edge
    // whatever its length.
    b.qrlVersao = Rotulo(b.PageFooter, QStringLiteral("qrlVersao"), QString(), w - 70, 4, 70, 8);
    b.qrlVersao->setAlignment(Qt::AlignRight);
    // The mark and its note are two labels that PageFooterBeforePrint shows or hides together.
    b.lbAsterisco = Rotulo(b.PageFooter, QStringLiteral("QRLabel90"), QStringLiteral("**"), 0, 19, 0, 8, true);
    b.lbNotaAsterisco = Rotulo(b.PageFooter, QStringLiteral("QRLabel91"),
                               QStringLiteral(" Os valores incluem o Décimo Terceiro Salário"), 14, 19, 0, 8);
    b.PageFooter->beforePrint = [this](ReportBand &, bool &) { PageFooterBeforePrint(); };
}

// Stores what a run needs and opens nothing. The factory is kept and called at the start of each
// preparation, so whatever it refers to must live as long as the form can still run.
void TFoRelatoBenefPorCodigo2010::Prepara(TZorv *declaracao,
                                          std::function<std::unique_ptr<IDadosTotaisCodigo>()> fabrica,
                                          bool analitico, const TProgressoRelatorio &progresso)
{
    declaracao_ = declaracao;
    fabrica_ = std::move(fabrica);
    analitico_ = analitico;
    progresso_ = progresso;
    totalBeneficiarios_ = 0;
    // The count is held as a money value; dividing by MoneyUnidade turns it into a whole number.
    // Without a declaration it stays 0.
    if (declaracao)
        totalBeneficiarios_ = int(declaracao->GetResumoDeclaracao()->TotalBeneficiarios.GetValor() / MoneyUnidade);
}

void TFoRelatoBenefPorCodigo2010::RelatorioBeforePrint()
{
    Relatorio.setPaperSize(QPageSize::A4);
    Relatorio.setOrientation(QPageLayout::Landscape);
    // Cleared before the preview is attached, so that a later preparation, such as printing from
    // the preview, does not attach it once more.
    if (Visualizar) {
        Visualizar = false;
        AttachPreviewPrinter(Relatorio);
    }
    b_->lbNomeRelatorio->setText(analitico_ ? QStringLiteral("Totais por código - analítico")
                                            : QStringLiteral("Totais por código - sintético"));
    b_->lbDeclarante->setText(QStringLiteral("Declarante: ") +
                              (declaracao_ ? declaracao_->GetContribuinte()->GetNiFormatado() : QString()));
    // Every preparation walks from the start: new inputs, a new walk.
    percurso_.reset();
    // The old inputs end their transaction here, before the factory opens new ones, so two sets
    // are never open together.
    dados_.reset();
    if (fabrica_)
        dados_ = fabrica_();
    // Without inputs there is no walk, and RelatorioNeedData then ends the report with no records.
    if (dados_)
        percurso_ = std::make_unique<TPercursoTotaisCodigo>(*dados_, analitico_,
                                                            declaracao_ && declaracao_->GetIndicadorCopa(),
                                                            totalBeneficiarios_);
    // Forgets the last block of an earlier run, whose source would otherwise stand in the first
    // page header.
    bloco_ = TBlocoTotais();
    asteriscoPagina_ = true;
}

void TFoRelatoBenefPorCodigo2010::RelatorioNeedData(bool &more)
{
    // Overwrites bloco_, which the page header, the source header and the beforePrint handlers all
    // read: it is the record being printed.
    more = percurso_ && percurso_->Proximo(bloco_);
    if (!more) {
        InformaProgresso(Relatorio, progresso_, 100);
        return;
    }
    // A code's heading prints with the block that follows it.
    tituloCodigo_.clear();
    // A code block is not printed by itself: its text goes to tituloCodigo_ and the next block
    // takes its place as the record. If nothing follows, the code stays in bloco_ and the
    // GroupHeader band prints it.
    if (bloco_.tipo == TBlocoTotais::Codigo) {
        TBlocoTotais seguinte;
        if (percurso_->Proximo(seguinte)) {
            tituloCodigo_ = bloco_.codigo + QStringLiteral("  ") + bloco_.descricao;
            // The page break may have been asked for by the code block that is about to be
            // replaced; without this it would be lost.
            seguinte.novaPagina = seguinte.novaPagina || bloco_.novaPagina;
            bloco_ = std::move(seguinte);
        }
    }
    MostraFonte();
    // After MostraFonte, so that the header of the new page is already filled for the new source.
    if (bloco_.novaPagina)
        Relatorio.newPage();
    // False means the run was cancelled: the report ends here and the block just loaded is not
    // printed.
    if (!InformaProgresso(Relatorio, progresso_, percurso_->Progresso()))
        more = false;
}

void TFoRelatoBenefPorCodigo2010::PageHeaderBeforePrint()
{
    Bandas &b = *b_;
    b.QRImage1->setImage(ReportEmblem());
    // The form can run without a declaration; the declarant's labels then stay empty.
    if (declaracao_) {
        TZorv &d = *declaracao_;
        const bool cnpj = d.GetContribuinte()->Tipo() == TipoNiCnpj;
        b.lbTituloNi->setText(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
        b.lbTituloNome->setText(cnpj ? QStringLiteral("Nome empresarial") : QStringLiteral("Nome"));
        b.lbCnpjDecla->setText(d.GetContribuinte()->GetNiFormatado());
        const QString nome = d.GetContribuinte()->Nome().Nome();
        b.lbNomeDecla->setText(nome);
        const QString tipo = d.GetTipoDeclaracao();
        // Types other than "O" and "R" leave the label blank.
        b.lbTipo->setText(tipo == QLatin1String("O")   ? QStringLiteral("Tipo: Original")
                          : tipo == QLatin1String("R") ? QStringLiteral("Tipo: Retificadora")
                                                       : QString());
        b.lbAnoCalendario->setText(QStringLiteral("Ano-calendário: ") + d.GetAnoCalendario());
        QString evento;
        // A person has an event line for event types 1 and 2 only; a company has one when the
        // declaration is marked as a special situation, whatever the event type.
        const bool cpfComEvento = !cnpj && (d.TipoEvento() == 1 || d.TipoEvento() == 2);
        if (cpfComEvento || (cnpj && d.GetSituacaoEspecial())) {
            const QString data = d.GetDataEvento();
            // 30/12/1899 is day zero of the Delphi date type, in other words no date; the caption
            // then prints without one.
            evento = QStringLiteral("Data do evento: ") + (data == QLatin1String("30/12/1899") ? QString() : data);
            if (cnpj)
                evento += QStringLiteral("  -   Extinção");
            else if (d.TipoEvento() == 1)
                evento += QStringLiteral("  -   Encerramento de espólio");
            else
                evento += QStringLiteral("  -   Saída definitiva do país");
        }
        b.lbDataEvento->setText(evento);
    }
    // Kept at the top of the page for its footer: by the time the footer prints, bloco_ may
    // already be a record of another source that goes on the next page.
    asteriscoPagina_ = bloco_.cabecalho.asterisco;
}

void TFoRelatoBenefPorCodigo2010::MostraFonte()
{
    // Set with each record, before the engine measures the page header.
    Bandas &b = *b_;
    const TCabecalhoFonte &c = bloco_.cabecalho;
    // A source that needs no header of its own switches the band off, and the page header ends
    // with the declarant.
    b.BandaFundo->setEnabled(c.visivel);
    b.lbFundo->setText(c.legenda);
    for (int i = 0; i < 3; ++i) {
        // The lists may hold fewer than three entries; the missing ones are emptied so that no
        // text of the previous source remains.
        b.titulos[i]->setText(i < c.titulos.size() ? c.titulos.at(i) : QString());
        b.valores[i]->setText(i < c.valores.size() ? c.valores.at(i) : QString());
        // Hidden labels take no room: a caption alone makes a short band.
        b.titulos[i]->setVisible(i < c.titulos.size());
        // Follows the captions, not the values: a caption whose value is missing keeps its empty
        // place.
        b.valores[i]->setVisible(i < c.titulos.size());
    }
    // Fund and process headers place their columns: two for a fund, three for a process.
    const bool processo = c.titulos.size() == 3;
    // With three captions the second column stands at 240, before the third at 420; with fewer it
    // moves left to 180.
    b.titulos[1]->setLeft(processo ? 240 : 180);
    b.valores[1]->setLeft(processo ? 240 : 180);
    // 26 holds the caption line alone; 58 also holds the captions at 24 and the values at 39.
    b.BandaFundo->setHeight(c.titulos.isEmpty() ? 26 : 58);
}

void TFoRelatoBenefPorCodigo2010::PageFooterBeforePrint()
{
    // Uses the flag PageHeaderBeforePrint stored for this page, not the current block.
    b_->lbAsterisco->setVisible(asteriscoPagina_);
    b_->lbNotaAsterisco->setVisible(asteriscoPagina_);
}

void ImprimeBenefPorCodigo(TZorv &declaracao, TColecaoZorv &colecao, bool visualizar, bool analitico,
                           const TProgressoRelatorio &progresso)
{
    // The copy outlives the form, whose inputs refer to it.
    TErros erros(false);
    // Locals are destroyed in reverse order, so its place above the frame keeps the copy alive
    // until the form and its inputs are gone.
    TZorv copia;
    ReportRunFrame<TFoRelatoBenefPorCodigo2010> frame(FoRelatoBenefPorCodigo2010, ReportInstance::ReturnWhenOpen);
    // The form is already open from an earlier call: that run goes on and this one does nothing.
    if (frame.skipped())
        return;
    TFoRelatoBenefPorCodigo2010 &form = *frame.form();

    // The report reads the copy, not the declaration passed in; if the copy cannot be opened,
    // nothing is printed.
    if (!AbreCopiaDeclaracao(declaracao, colecao, copia, erros))
        return;
    {
        // These inputs serve only the test for emptiness. The inner block ends their transaction
        // before the run makes its own.
        TDadosTotaisCodigoBanco consulta(&copia, analitico);
        if (consulta.Vazio()) {
            CaixaMensagem(QStringLiteral("Não existem dados a serem impressos."), TErro::Aviso);
            return;
        }
    }
    // A factory is passed, not finished inputs, because the queries can be walked only once and
    // each preparation needs them from the start. The lambda holds the copy by reference.
    form.Prepara(
        &copia, [&copia, analitico] { return std::make_unique<TDadosTotaisCodigoBanco>(&copia, analitico); },
        analitico, progresso);
    PrepareReportForm(form.report(), true, QStringLiteral("qrlVersao"));
    // Read and cleared by RelatorioBeforePrint, so it must be set before RunReport.
    form.Visualizar = visualizar;
    RunReport(form.report(), visualizar);
}
