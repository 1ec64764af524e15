/*
 * Builds the SQL texts of the monthly totals by revenue code and decides which rows the report
 * shows. Each TextoConsulta function returns one query as text, most of them put together from
 * column lists that the helpers derive from family names and the suffixes in kPeriodos; no query
 * is run here. TextoConsultaGrupos brings the groups of each source kind, the others the exempt,
 * judicial, abroad and accumulated-income amounts. ResumoMensalRemessa folds monthly rows of
 * payments abroad into one summary per code, and the two Regras functions set the row flags from
 * the code.
 */
#include "reports/TotalMensalCodigo.h"

#include <stdexcept>

#include "reports/RelatorioComum.h"

namespace {

// Column suffixes in calendar order with the extra period last, so a loop that stops at 12 leaves
// "_13" out.
const char *const kPeriodos[13] = {"_JAN", "_FEV", "_MAR", "_ABR", "_MAI", "_JUN", "_JUL",
                                   "_AGO", "_SET", "_OUT", "_NOV", "_DEZ", "_13"};
const char *const kMesesRRA[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

const QStringList &FamiliasGrupo()
{
    // This is the column order in all parts of the group query; a union pairs columns by position,
    // so changing it here changes the parts alike.
    static const QStringList f{QStringLiteral("VL_RENDIME"),    QStringLiteral("VL_DEDUCAO"),
                               QStringLiteral("VL_RETIDO"),     QStringLiteral("VL_DEDUCAO_PO"),
                               QStringLiteral("VL_DEDUCAO_PP"), QStringLiteral("VL_DEDUCAO_DP"),
                               QStringLiteral("VL_DEDUCAO_PA"), QStringLiteral("VL_MOLESTIA")};
    return f;
}

// Every amount is summed in a type that holds the sum of every amount the
// program accepts over a large declaration.
QString Soma(const QString &coluna)
{
    return QStringLiteral("sum(cast(%1 as numeric(18,2)))").arg(coluna);
}

// One line per family and period; the last without the comma.
QStringList ColunasGrupo(bool preenchimento)
{
    QStringList linhas;
    for (const QString &familia : FamiliasGrupo())
        for (const char *p : kPeriodos) {
            const QString nome = familia + QLatin1String(p);
            // The filled variant puts a constant under the same name and type, so a part without
            // these amounts still matches the others in the union: 8 families by 13 periods, 104
            // columns in each.
            linhas << (preenchimento ? QStringLiteral(" cast(1/2 as numeric(18,2)) as  %1,").arg(nome)
                                     : QStringLiteral(" %1 as  %2,").arg(Soma(nome), nome));
        }
    linhas.last().chop(1);
    return linhas;
}

QStringList ParteFontes(int tipo, const QStringList &condicoes)
{
    QStringList l;
    // The kind goes in as a constant column, so that equal codes of different kinds stay apart in
    // the union and the rows can be sorted by it.
    l << QStringLiteral("Select CAST(%1 AS INTEGER) as  tipo, CAST(TRIB_TRIBU AS VARCHAR(4)) AS TRIB_TRIBU, "
                        "CAST(CODRET.pf_pj_ambos AS VARCHAR(1)) AS PF_PJ_AMBOS,")
             .arg(tipo);
    l << QStringLiteral("       CAST(FONTES.nr_pf_pj AS VARCHAR(20)) AS CPFCNPJ,");
    l << QStringLiteral("       CAST(FONTES.nm_nm_empr AS VARCHAR(150)) AS NOME,");
    l << ColunasGrupo(false);
    // Inner joins: an item without a matching source or code row adds nothing to the sums. The
    // caller's condition on the year matters, or a code listed in CODRET for several years would
    // count its items once for each.
    l << QStringLiteral(" from zorv_itens inner join fontes on zorv_itens.e_fonte_dk = fontes.fonte_dk");
    l << QStringLiteral(" inner join CODRET ON zorv_itens.trib_tribu = codret.cod_retencao");
    l << condicoes;
    l << QStringLiteral(" group by TRIB_TRIBU, CODRET.pf_pj_ambos,") << QStringLiteral(" FONTES.nr_pf_pj,")
      << QStringLiteral(" FONTES.nm_nm_empr");
    return l;
}

QStringList PartePreenchida(int tipo, const QString &codigo, const QString &pfPj, const QString &nome,
                            const QString &tabela)
{
    // No grouping here: the rows carry only constants and the code, and the plain union removes
    // duplicates, so many RRA_ITEM rows shrink to one and tb_valor_remessa gives one row per code.
    QStringList l;
    l << QStringLiteral("Select CAST(%1 AS INTEGER) as  tipo, %2, CAST('%3' AS VARCHAR(1)),").arg(tipo).arg(codigo, pfPj);
    l << QStringLiteral("       CAST('%1' AS VARCHAR(20)) AS CPFCNPJ,").arg(nome);
    l << QStringLiteral("       CAST('%1' AS VARCHAR(150)) AS NOME,").arg(nome);
    l << ColunasGrupo(true);
    l << QStringLiteral("FROM ") + tabela;
    return l;
}

// "sum (cast(TABELA.COL_JAN as numeric(18,2))) as COL_JAN ," for each family and period.
QStringList SomasPeriodos(const QString &prefixo, const QStringList &familias, int periodos)
{
    QStringList l;
    for (const QString &familia : familias)
        for (int p = 0; p < periodos; ++p) {
            const QString nome = familia + QLatin1String(kPeriodos[p]);
            // The prefix goes into the sum but not the alias: with "judiciais." and VL_RETIDO, the
            // first line sums judiciais.VL_RETIDO_JAN as VL_RETIDO_JAN. The trailing " ," is two
            // characters, which a caller with no further column must chop.
            l << QStringLiteral(" %1 as %2 ,").arg(Soma(prefixo + nome), nome);
        }
    return l;
}

} // namespace

QString TextoConsultaGrupos(const QString &ano)
{
    // The year is pasted into the SQL text as it is, so only four ASCII digits pass: "2010" goes
    // on, while an empty text, "10" or "201a" throws.
    bool digitos = ano.size() == 4;
    for (QChar c : ano)
        digitos = digitos && c >= u'0' && c <= u'9';
    if (!digitos)
        throw std::invalid_argument("ano-calendário inválido");
    const QString condicaoAno = QStringLiteral(" and codret.ano = '") + ano + u'\'';
    QStringList l;
    // Kinds 0 to 2 split the sources: key 1 alone, then the higher keys by in_tipo, each kind with
    // its own codret.anexo. The first condition of each list must carry the "where".
    l << ParteFontes(0, {QStringLiteral(" where fontes.fonte_dk = 1"), QStringLiteral(" and codret.anexo = '0'"),
                         condicaoAno});
    l << QStringLiteral(" union");
    l << ParteFontes(1, {QStringLiteral(" where fontes.fonte_dk > 1"), QStringLiteral(" and fontes.in_tipo = 0"),
                         QStringLiteral(" and codret.anexo = '1'"), condicaoAno});
    l << QStringLiteral("union");
    l << ParteFontes(2, {QStringLiteral(" where fontes.fonte_dk > 1"), QStringLiteral(" and fontes.in_tipo = 1"),
                         condicaoAno, QStringLiteral("  and codret.anexo = '2'")});
    l << QStringLiteral("union");
    l << PartePreenchida(3, QStringLiteral("cast('1889' as varchar(4))"), QStringLiteral("F"), QStringLiteral("RRA"),
                         QStringLiteral("RRA_ITEM"));
    l << QStringLiteral("union");
    l << PartePreenchida(4, QStringLiteral("CAST(tb_valor_remessa.tvre_cd_retencao AS VARCHAR(4))"),
                         QStringLiteral("J"), QStringLiteral("REMESSA"), QStringLiteral("tb_valor_remessa"));
    // Sorts by position: kind, then CPFCNPJ, then code.
    l << QStringLiteral("order by 1,4,2");
    return l.join(u'\n');
}

QString TextoConsultaIsentos()
{
    QStringList l{QStringLiteral("SELECT ZORV_ITENS.TRIB_TRIBU,")};
    l << SomasPeriodos(QString(), {QStringLiteral("VL_RIP65"), QStringLiteral("VL_DAC"), QStringLiteral("VL_PDV"),
                                   QStringLiteral("VL_AP")},
                       13);
    l << QStringLiteral(" %1 as VL_ANUAL_OUTRO ,").arg(Soma(QStringLiteral("VL_ANUAL_OUTRO")));
    l << QStringLiteral(" %1 as VL_ANUAL_LUCDIV ,").arg(Soma(QStringLiteral("VL_ANUAL_LUCDIV")));
    // The last amount has no comma, as "from" follows; a new column must go above it.
    l << QStringLiteral(" %1 as VL_ANUAL_TITSOC").arg(Soma(QStringLiteral("VL_ANUAL_TITSOC")));
    l << QStringLiteral("from isentos inner join zorv_itens on zorv_itens.zorv_item_dk = isentos.e_zorv_item_dk");
    l << QStringLiteral("group by zorv_itens.trib_tribu") << QStringLiteral("order by zorv_itens.trib_tribu");
    return l.join(u'\n');
}

QString TextoConsultaCopaBolsa()
{
    QStringList l{QStringLiteral("SELECT ZORV_ITENS.TRIB_TRIBU,")};
    l << SomasPeriodos(QString(), {QStringLiteral("VL_COPA")}, 12);
    l << SomasPeriodos(QString(), {QStringLiteral("VL_BOLSA")}, 13);
    l.last().chop(2);
    l << QStringLiteral("from isentos inner join zorv_itens on zorv_itens.zorv_item_dk = isentos.e_zorv_item_dk");
    l << QStringLiteral("group by zorv_itens.trib_tribu") << QStringLiteral("order by zorv_itens.trib_tribu");
    return l.join(u'\n');
}

QString TextoConsultaJudiciais()
{
    const QStringList familias{QStringLiteral("VL_RENDIME"),    QStringLiteral("VL_DEDUCAO"),
                               QStringLiteral("VL_DEDUCAO_PO"), QStringLiteral("VL_DEDUCAO_PP"),
                               QStringLiteral("VL_DEDUCAO_DP"), QStringLiteral("VL_DEDUCAO_PA"),
                               QStringLiteral("VL_RETIDO"),     QStringLiteral("VL_DEPOSITO"),
                               QStringLiteral("VL_ANOATUAL"),   QStringLiteral("VL_ANOANTERIOR")};
    // Indexed by tipo, with the sources split as in kinds 0 to 2 of the group query, so a kind
    // number means the same in both results.
    const QStringList condicoes[3] = {
        {QStringLiteral("where zorv_itens.e_fonte_dk = 1")},
        {QStringLiteral("where zorv_itens.e_fonte_dk <> 1"), QStringLiteral(" and fontes.in_tipo = 0")},
        {QStringLiteral("where zorv_itens.e_fonte_dk <> 1"), QStringLiteral(" and fontes.in_tipo = 1")}};
    QStringList l;
    for (int tipo = 0; tipo < 3; ++tipo) {
        if (tipo > 0)
            l << QStringLiteral("union");
        l << QStringLiteral("select %1 as tipo, zorv_itens.trib_tribu , FONTES.nr_pf_pj,").arg(tipo);
        QStringList somas = SomasPeriodos(QStringLiteral("judiciais."), familias, 13);
        somas.last().chop(2);
        l << somas;
        l << QStringLiteral("FROM JUDICIAIS inner join zorv_itens on zorv_itens.zorv_item_dk = judiciais.e_zorv_item_dk");
        l << QStringLiteral("INNER JOIN FONTES ON FONTES.fonte_dk = zorv_itens.e_fonte_dk");
        l << condicoes[tipo];
        l << QStringLiteral("group by zorv_itens.trib_tribu, FONTES.nr_pf_pj");
    }
    l << QStringLiteral("order by 1,3,2");
    return l.join(u'\n');
}

QString TextoConsultaRemessa()
{
    return QStringList{QStringLiteral("SELECT tb_valor_remessa.tvre_cd_retencao,"),
                       QStringLiteral("EXTRACT( MONTH FROM tb_valor_remessa.tvre_data) as mes,"),
                       QStringLiteral("%1 as rendimentopago,").arg(Soma(QStringLiteral("tb_valor_remessa.tvre_vl_rendimento_pago"))),
                       QStringLiteral("%1 as irrf").arg(Soma(QStringLiteral("tb_valor_remessa.tvre_vl_irrf"))),
                       QStringLiteral("from tb_valor_remessa"), QStringLiteral("group by 1, 2"),
                       QStringLiteral("order by 1, 2")}
        .join(u'\n');
}

QString TextoConsultaCodigosRemessa()
{
    // The group by works as a distinct, one row per code and description however many payments
    // there are; a code missing from the description table drops out.
    return QStringList{
        QStringLiteral("SELECT tb_valor_remessa.tvre_cd_retencao, tb_cd_retencao_remessa.tcrr_descricao"),
        QStringLiteral("FROM   tb_valor_remessa, tb_cd_retencao_remessa"),
        QStringLiteral("where  tb_valor_remessa.tvre_cd_retencao = tb_cd_retencao_remessa.tcrr_cd_retencao"),
        QStringLiteral("group by tb_valor_remessa.tvre_cd_retencao, tb_cd_retencao_remessa.tcrr_descricao"),
        QStringLiteral("order by tb_valor_remessa.tvre_cd_retencao")}
        .join(u'\n');
}

QString TextoConsultaRRA()
{
    const std::pair<const char *, const char *> familias[QuantidadeFamiliasRRA] = {
        {"vl_rendime", "Rendime"},   {"vl_retido", "Retido"},     {"vl_deducao_po", "DeducaoPO"},
        {"vl_deducao_pa", "DeducaoPA"}, {"vl_molestia", "Molestia"}, {"vl_custas", "Custas"},
        {"qtde_meses", "Meses"}};
    QStringList l{QStringLiteral("select rra_item.in_tipo_rra,")};
    for (const auto &[coluna, nome] : familias) {
        QStringList meses;
        for (int m = 0; m < 12; ++m) {
            const QString c = QLatin1String(coluna) + QLatin1String(kPeriodos[m]);
            l << QStringLiteral(" %1 as %2%3,").arg(Soma(QStringLiteral("rra_item.") + c), QLatin1String(nome),
                                                    QLatin1String(kMesesRRA[m]));
            meses << QStringLiteral("coalesce(cast(rra_item.%1 as numeric(18,2)), 0)").arg(c);
        }
        // Adds the months inside each row before summing, so a null month must count as 0 here;
        // the single-month sums above need no coalesce because sum() skips nulls.
        l << QStringLiteral(" sum(%1) as %2Total,").arg(meses.join(QStringLiteral(" + ")), QLatin1String(nome));
    }
    l.last().chop(1);
    l << QStringLiteral("from  rra_item") << QStringLiteral("group by rra_item.in_tipo_rra")
      << QStringLiteral("order by rra_item.in_tipo_rra");
    return l.join(u'\n');
}

std::map<QString, TResumoRemessa> ResumoMensalRemessa(const std::vector<TMesRemessa> &linhas)
{
    std::map<QString, TResumoRemessa> resumo;
    for (const TMesRemessa &l : linhas) {
        TResumoRemessa &r = resumo[l.codigo.toUpper()];
        // A month outside 1 to 12 has no slot in the arrays, so its income enters neither a month
        // nor total.
        if (l.mes >= 1 && l.mes <= 12) {
            const size_t m = size_t(l.mes - 1);
            r.rendimento[m] = SomaCentavos(r.rendimento[m], l.rendimento);
            r.irrf[m] = SomaCentavos(r.irrf[m], l.irrf);
            r.total = SomaCentavos(r.total, l.rendimento);
        }
        // Outside the month check: a row with month 0 and 15.00 of irrf adds 15.00 to irTotal and
        // nothing to the monthly irrf.
        r.irTotal = SomaCentavos(r.irTotal, l.irrf);
    }
    return resumo;
}

namespace {
bool Em(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}
} // namespace

TLinhasMensais RegrasLinhasMensais(const QString &codigo, const QString &pfPjAmbos)
{
    TLinhasMensais l;
    // 5565 ends without deductions whatever pfPjAmbos says, because the last condition takes it
    // out of the list.
    const bool ded = pfPjAmbos != QLatin1String("J") &&
                     Em(codigo, {"0561", "0588", "1895", "3533", "3540", "3556", "5565", "5936", "6904"}) &&
                     codigo != QLatin1String("5565");
    l.previdenciaOficial = l.dependentes = l.pensao = ded;
    // Code 6904 loses this row but keeps its counterpart among the suspended amounts: with "F",
    // previdenciaPrivada is false and suspPrevidenciaPrivada true.
    l.previdenciaPrivada = ded && codigo != QLatin1String("6904");
    // This flag and decimoTerceiro ignore pfPjAmbos, and their lists differ: 3556 and 5928 are
    // only in the first, 0588 only in the second.
    l.molestia = Em(codigo, {"0561", "1895", "3533", "3540", "3556", "5565", "5928", "5936"});
    l.decimoTerceiro = Em(codigo, {"0561", "0588", "1895", "3533", "3540", "5565", "5936"});
    l.suspPrevidenciaOficial = l.suspPrevidenciaPrivada = l.suspDependentes = l.suspPensao = ded;
    return l;
}

TLinhasIsentas RegrasLinhasIsentas(const QString &codigo, int tipoFonte, bool copa)
{
    TLinhasIsentas l;
    l.meses = !Em(codigo, {"3223", "3579"});
    l.decimoTerceiro = !Em(codigo, {"3223", "3579", "3556"});
    const bool semLinhas = Em(codigo, {"3223", "3533", "3540", "3556", "3579"});
    if (tipoFonte == FonteDeclarante) {
        // Not the same list as semLinhas: 1895 loses rip65 but keeps diariasPdvAbono and
        // lucrosTitular, while 3533 does the reverse.
        l.rip65 = !Em(codigo, {"1895", "3223", "3579"});
        l.bolsa = codigo == QLatin1String("0561");
        l.diariasPdvAbono = !semLinhas;
        l.copa = copa && codigo == QLatin1String("0588");
        l.lucrosTitular = !semLinhas;
    }
    l.outros = tipoFonte == FonteDeclarante || tipoFonte == FonteFundo || tipoFonte == FonteProcesso;
    return l;
}
