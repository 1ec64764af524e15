/*
 * Prints the summary of one declaration in two stages: LeDadosResumo runs the queries in a single
 * transaction and gathers plain totals, then the form sets them out on report bands. The form's
 * constructor lays out the bands and names their labels, Preenche fills the blocks that print
 * once, and the needData callbacks fill the repeating blocks while the report runs. Names tie the
 * stages together: the alias in a select, the key in Valores and the label name after its prefix
 * must agree. The form keeps only the address of the totals, so they must outlive the run.
 * ImprimeResumo opens a copy of the declaration and passes its database on to ImprimeResumoBanco.
 */
#include "reports/FRelatoResumo.h"

#include <QFont>
#include <QSet>
#include <cmath>
#include <memory>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"

// ImprimeResumo takes a non-null pointer here to mean that a summary is already open, and returns
// at once.
TFoRelatoResumo *FoRelatoResumo = nullptr;

namespace {

// Suffixes of the monthly columns, in calendar order. The thirteenth entry stands after December,
// so a loop up to 13 takes in the thirteenth salary and a loop up to 12 leaves it out.
const char *const kMeses13[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ", "13"};

// The sum over the months of a column family, each null month as zero.
QString Soma(const QString &alias, const QString &familia, int meses = 13)
{
    // Soma("DI", "VL_RETIDO_") gives "sum(coalesce(DI.VL_RETIDO_JAN,
    // 0)+...+coalesce(DI.VL_RETIDO_13, 0))". The coalesce must sit on each month: in SQL a null
    // added to a number is null, so one empty month would otherwise drop the whole row from the
    // sum.
    QStringList partes;
    for (int m = 0; m < meses; ++m)
        partes << QStringLiteral("coalesce(%1.%2%3, 0)").arg(alias, familia, QString::fromLatin1(kMeses13[m]));
    return QStringLiteral("sum(") + partes.join(u'+') + u')';
}

// Several sums, "family as NAME" each, joined for a select list.
QString Somas(const QString &alias, const std::vector<std::pair<const char *, const char *>> &colunas, int meses = 13)
{
    // The second name of each pair becomes the column alias, which Consulta::copia later uses both
    // to find the field and as the key in Valores. Changing it here means changing the lists of
    // names and the label names as well.
    QStringList partes;
    for (const auto &[familia, nome] : colunas)
        partes << Soma(alias, QString::fromLatin1(familia), meses) + QStringLiteral(" as ") + QString::fromLatin1(nome);
    return partes.join(QStringLiteral(", "));
}

// One query, read row by row as named values: amounts in ten-thousandths
// (a null reads as zero).
class Consulta {
public:
    // The query runs as soon as the object exists, and the callers test fim() and read the first
    // row without calling proximo() first.
    Consulta(fb::Database *banco, fb::Transaction *t, const QString &sql) : q_(banco, t)
    {
        q_.setRawSql(sql);
        q_.open();
    }
    bool fim() const { return q_.eof(); }
    void proximo() { q_.next(); }
    // A sum over no rows is null in SQL; reading it as zero lets the callers skip the test for an
    // empty table.
    qint64 valor(const QString &nome) const
    {
        const fb::Value &v = q_.field(q_.fieldIndex(nome));
        return v.isNull() ? 0 : v.asMoney();
    }
    // For counts and kinds, which are plain whole numbers. Amounts go through valor() instead,
    // whose result is scaled by ten thousand; the two must not be swapped, since the printing
    // helpers expect one scale or the other.
    qint64 inteiro(const QString &nome) const
    {
        const fb::Value &v = q_.field(q_.fieldIndex(nome));
        return v.isNull() ? 0 : v.asInt64();
    }
    // Trimming matters for the callers that compare the result with "1" or "2": a column padded
    // with blanks would not match otherwise. Null comes back as an empty string, the same as a
    // blank field.
    QString texto(const QString &nome) const
    {
        const fb::Value &v = q_.field(q_.fieldIndex(nome));
        return v.isNull() ? QString() : v.asString().trimmed();
    }
    // Copies the current row without moving on. With no row left it still stores a zero under each
    // name, so an earlier value of that name is overwritten and not kept.
    void copia(TDadosResumo::Valores &destino, const QStringList &nomes) const
    {
        for (const QString &n : nomes)
            destino.set(n, fim() ? 0 : valor(n));
    }

private:
    fb::Statement q_;
};

// The query has to name its count QTDE, because that is the one field read here.
qint64 Conta(fb::Database *banco, fb::Transaction *t, const QString &sql)
{
    Consulta c(banco, t, sql);
    if (c.fim())
        return 0;
    return c.inteiro(QStringLiteral("QTDE"));
}

// Takes ten-thousandths and prints two decimals: 12500 comes out as 1,25. Counts go to Inteiro,
// which does no scaling.
QString Valor(qint64 v)
{
    return MoneyParaTexto(v, 2, true);
}

QString Inteiro(qint64 v)
{
    return QString::number(v);
}

ReportLabel *texto(ReportBand *band, const QString &name, const QString &text, qreal left, qreal top, qreal width,
                   qreal size = 8, bool bold = false)
{
    return AddReportLabel(band, name, text, left, top, width, size, bold);
}

// Right alignment puts the last digit at left + width, so amounts of different lengths line up in
// a column. The text given here is what shows until a fill replaces it.
ReportLabel *numero(ReportBand *band, const QString &name, qreal left, qreal top, qreal width = 95)
{
    ReportLabel *l = AddReportLabel(band, name, QStringLiteral("0,00"), left, top, width, 8);
    l->setAlignment(Qt::AlignRight);
    return l;
}

// The default width of 718 is the full width the bands use; the declarant's name, for instance,
// runs from 125 for 593 and ends at the same edge.
void linha(ReportBand *band, const QString &name, qreal top, qreal width = 718)
{
    auto *s = band->add<ReportShape>(name, ReportShape::HorizontalLine);
    s->setGeometry(0, top, width, 1);
}

using Linhas = std::vector<std::pair<QString, QString>>; // name of the figure, caption

// The columns the declarant, fund and process blocks share.
Linhas LinhasRendimentos()
{
    // The first string of each pair is both the key in Valores and the end of the label's name, so
    // "PO" under prefix "V" becomes the label VPO. The order here is the order of the printed
    // rows.
    return {{QStringLiteral("RENDIMENTO"), QStringLiteral("Tributáveis")},
            {QStringLiteral("PO"), QStringLiteral("Previdência oficial")},
            {QStringLiteral("PP"), QStringLiteral("Prev. privada/Fapi")},
            {QStringLiteral("DP"), QStringLiteral("Dependentes")},
            {QStringLiteral("PA"), QStringLiteral("Pensão alimentícia")},
            {QStringLiteral("RETIDO"), QStringLiteral("Imposto retido")}};
}

// The _ES ending keeps these figures apart from the ordinary ones. Both sets are stored in the
// same Valores, where a second RENDIMENTO would overwrite the first.
Linhas LinhasSuspensa()
{
    return {{QStringLiteral("RENDIMENTO_ES"), QStringLiteral("Rendimentos")},
            {QStringLiteral("PO_ES"), QStringLiteral("Previdência oficial")},
            {QStringLiteral("PP_ES"), QStringLiteral("Prev. privada/Fapi")},
            {QStringLiteral("DP_ES"), QStringLiteral("Dependentes")},
            {QStringLiteral("PA_ES"), QStringLiteral("Pensão alimentícia")},
            {QStringLiteral("RETIDO_ES"), QStringLiteral("IRRF")},
            {QStringLiteral("DEPOSITO_ES"), QStringLiteral("Depósito judicial")}};
}

// These two keys come from the judicial totals as well, but the declarant and fund blocks print
// them under a prefix of their own ending in "Comp", while the process block uses its plain prefix
// "P".
Linhas LinhasCompensacao()
{
    return {{QStringLiteral("ANOATUAL"), QStringLiteral("Ano-calendário")},
            {QStringLiteral("ANOANTERIOR"), QStringLiteral("Anos anteriores")}};
}

// The widest total the summary prints (sums over many items of the largest
// amount a field takes), as the printed font draws it: an amount's column
// holds it whole, so that it never runs left into its caption.
qreal LarguraValor()
{
    // The size has to stay equal to the one numero() gives its labels, otherwise the measured
    // width no longer fits the printed digits. Rounding up keeps a fraction of a unit from cutting
    // the last one.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8);
    return std::ceil(RecordContext::textWidth(fonte, QStringLiteral("99.999.999.999.999,99")));
}

// A column of captioned amounts; answers the next top.
qreal Coluna(ReportBand *band, const QString &prefixo, qreal left, qreal top, const QString &titulo, const Linhas &linhas)
{
    // Callers place columns at 0, 240 and 480. With 230 each, that leaves a gap of 10 between
    // neighbours and ends the third at 710, inside the 718 of the band.
    const qreal largura = 230;
    if (!titulo.isEmpty()) {
        texto(band, prefixo + QStringLiteral("Titulo"), titulo, left, top, largura, 8, true);
        top += 15;
    }
    // The amount takes the column's right end; the caption the rest, less a
    // blank's room, and a caption longer than that goes on in the lines
    // below it (the rows under it move down as much).
    const qreal valor = LarguraValor();
    // If the widest amount measures 100, the caption gets 230 - 100 - 6 = 124 and the amount
    // starts at left + 130. A wider font for amounts therefore narrows the captions, not the
    // column.
    const qreal legenda = largura - valor - 6;
    for (const auto &[nome, caption] : linhas) {
        texto(band, prefixo + nome + QStringLiteral("Caption"), caption, left, top, legenda, 7)->setGrows(true);
        // The amount's label is named prefix + key and its caption the same with "Caption" added.
        // The fills and the handling of the copa row in Preenche look labels up by exactly these
        // names.
        numero(band, prefixo + nome, left + largura - valor, top, valor);
        top += 13;
    }
    // Worked out from the nominal row height of 13, without any growth of captions, which happens
    // only when printing. A titled column of six rows started at 22 answers 22 + 15 + 78 = 115.
    return top;
}

} // namespace

// A name that was not stored reads as zero and raises nothing, so a misspelt key shows up as 0,00
// on the paper and not as an error.
qint64 TDadosResumo::Valores::operator[](const QString &nome) const
{
    for (const auto &[n, x] : v)
        if (n == nome)
            return x;
    return 0;
}

// Replacing an existing entry keeps each name once in the list. The lookup stops at the first
// match, so a second entry of the same name would never be seen.
void TDadosResumo::Valores::set(const QString &nome, qint64 valor)
{
    for (auto &[n, x] : v)
        if (n == nome) {
            x = valor;
            return;
        }
    v.emplace_back(nome, valor);
}

// Gathers all the figures before anything is printed. The flag `cnpj` governs only the fund
// totals; processes and accumulated income are read for either kind of declarant, and Preenche
// decides which quantity rows show them.
TDadosResumo LeDadosResumo(fb::Database *banco, bool cnpj)
{
    TDadosResumo d;
    // A read-only Firebird transaction that reads the last committed version of a row without
    // waiting for a writer. Under read_committed each query sees what was committed when it
    // started, so the totals are not one frozen snapshot if another connection commits meanwhile.
    fb::Transaction t(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                              QStringLiteral("read")});
    // The query is held by pointer so that a loop can keep it in its own header. Where the result
    // is used at once, as in C(...)->copia(...), the temporary lives to the end of the full
    // statement, so the row is still open while copia reads it.
    const auto C = [&](const QString &sql) { return std::make_unique<Consulta>(banco, &t, sql); };

    // Source key 1 is the declarant itself throughout these queries. Funds and processes exclude
    // it with "> 1" or "<> 1", so that the same item is not counted in both places.
    d.ItensDeclarante = Conta(banco, &t, QStringLiteral("select count(*) as QTDE from ZORV_ITENS where E_FONTE_DK = 1"));
    for (auto c = C(QStringLiteral("select IN_TIPO_RRA, count(RRA_ITEM_ID) as QTDE from RRA_ITEM group by IN_TIPO_RRA "
                                   "order by IN_TIPO_RRA"));
         !c->fim(); c->proximo()) {
        // Kind 1 belongs to the declarant and kind 2 to the courts. Other kinds, null included,
        // are passed over, and a kind with no rows leaves its count as it was initialised.
        if (c->texto(QStringLiteral("IN_TIPO_RRA")) == QLatin1String("1"))
            d.RraDeclarante = c->inteiro(QStringLiteral("QTDE"));
        else if (c->texto(QStringLiteral("IN_TIPO_RRA")) == QLatin1String("2"))
            d.RraJustica = c->inteiro(QStringLiteral("QTDE"));
    }
    // Type 0 marks a fund, but the key test is needed too, to leave out the declarant's own
    // source.
    d.Fundos = Conta(banco, &t, QStringLiteral("select count(*) as QTDE from FONTES where IN_TIPO = 0 and FONTE_DK > 1"));
    d.ItensFundos = Conta(banco, &t,
                          QStringLiteral("select count(*) as QTDE from ZORV_ITENS DI inner join FONTES FO on FO.FONTE_DK = "
                                         "DI.E_FONTE_DK where FO.IN_TIPO = 0 and FO.FONTE_DK > 1"));
    for (auto c = C(QStringLiteral("select FONTES.TIPO_PROCESSO as TIPO, count(FONTES.FONTE_DK) as QTDE from FONTES "
                                   "where FONTES.TIPO_PROCESSO > 0 group by FONTES.TIPO_PROCESSO"));
         !c->fim(); c->proximo()) {
        const qint64 tipo = c->inteiro(QStringLiteral("TIPO"));
        // Kinds 1 to 3 map to positions 0 to 2, so kind 3 goes to Processos[2]. The test keeps any
        // other kind from writing outside those three places.
        if (tipo >= 1 && tipo <= 3)
            d.Processos[tipo - 1] = c->inteiro(QStringLiteral("QTDE"));
    }
    for (auto c = C(QStringLiteral("select FONTES.TIPO_PROCESSO as TIPO, count(ZORV_ITENS.ZORV_ITEM_DK) as QTDE from "
                                   "FONTES, ZORV_ITENS where FONTES.TIPO_PROCESSO > 0 and   ZORV_ITENS.E_FONTE_DK = "
                                   "FONTES.FONTE_DK group by FONTES.TIPO_PROCESSO"));
         !c->fim(); c->proximo()) {
        // This counts items, that is beneficiaries, where the loop before counted sources. The
        // join leaves out a process without items; its kind then gets no row here if no other
        // source of that kind has one.
        const qint64 tipo = c->inteiro(QStringLiteral("TIPO"));
        if (tipo >= 1 && tipo <= 3)
            d.ItensProcessos[tipo - 1] = c->inteiro(QStringLiteral("QTDE"));
    }
    // Payments abroad: the rows, and the beneficiaries as distinct keys
    // (whatever order the rows come in).
    d.PagamentosExterior = Conta(banco, &t,
                                 QStringLiteral("select count(*) as QTDE from TB_REMESSA RE, TB_VALOR_REMESSA VA where "
                                                "RE.TREM_ID = VA.TREM_ID"));
    // A remittance with three value rows adds 3 to PagamentosExterior but 1 here, because its key
    // is counted once.
    d.BeneficiariosExterior = Conta(banco, &t,
                                    QStringLiteral("select count(distinct RE.TREM_ID) as QTDE from TB_REMESSA RE, "
                                                   "TB_VALOR_REMESSA VA where RE.TREM_ID = VA.TREM_ID"));
    d.Operadoras = Conta(banco, &t, QStringLiteral("select count(TPO_ID) as QTDE from TB_PS_OPERADORA"));
    d.Titulares = Conta(banco, &t, QStringLiteral("select count(TPT_ID) as QTDE from TB_PS_TITULAR"));
    d.Dependentes = Conta(banco, &t, QStringLiteral("select count(TPD_ID) as QTDE from TB_PS_DEPENDENTE"));

    // Revenue codes: each once, in text order.
    QSet<QString> codigos;
    // The set drops codes that occur both among the items and among the payments abroad;
    // "distinct" only removes repeats within one table.
    for (auto c = C(QStringLiteral("select distinct DI.TRIB_TRIBU as CODIGOS from ZORV_ITENS DI")); !c->fim(); c->proximo())
        codigos.insert(c->texto(QStringLiteral("CODIGOS")));
    // Accumulated income is held in a table of its own, which is not searched for codes, so its
    // code is added by hand. If an item already carries it, the set keeps one copy.
    if (d.RraDeclarante + d.RraJustica > 0)
        codigos.insert(QStringLiteral("1889"));
    for (auto c = C(QStringLiteral("select distinct TVRE_CD_RETENCAO as CODIGOS from TB_VALOR_REMESSA")); !c->fim();
         c->proximo())
        codigos.insert(c->texto(QStringLiteral("CODIGOS")));
    // Null and blank codes both arrive from texto() as an empty string, so this one removal takes
    // out either.
    codigos.remove(QString());
    d.Codigos = QStringList(codigos.begin(), codigos.end());
    // A QSet gives its members in no fixed order; without the sort the printed list could change
    // from run to run.
    d.Codigos.sort();

    // The declarant's own totals.
    const QStringList itens = {QStringLiteral("RENDIMENTO"), QStringLiteral("PO"), QStringLiteral("PP"),
                               QStringLiteral("DP"),         QStringLiteral("PA"), QStringLiteral("RETIDO"),
                               QStringLiteral("MOLESTIA")};
    // Built once and used again for each kind of process further down, which is why those queries
    // must also call the items table DI.
    const QString somaItens = Somas(QStringLiteral("DI"), {{"VL_RENDIME_", "RENDIMENTO"}, {"VL_DEDUCAO_PO_", "PO"},
                                                           {"VL_DEDUCAO_PP_", "PP"}, {"VL_DEDUCAO_DP_", "DP"},
                                                           {"VL_DEDUCAO_PA_", "PA"}, {"VL_RETIDO_", "RETIDO"},
                                                           {"VL_MOLESTIA_", "MOLESTIA"}});
    // An aggregate without "group by" gives one row even when nothing matches. A declarant without
    // items therefore yields null sums, which copia stores as zeros.
    C(QStringLiteral("select ") + somaItens + QStringLiteral(" from ZORV_ITENS DI where DI.E_FONTE_DK = 1"))->copia(d.Declarante, itens);
    const QStringList judiciais = {QStringLiteral("RENDIMENTO_ES"), QStringLiteral("PO_ES"),      QStringLiteral("PP_ES"),
                                   QStringLiteral("DP_ES"),         QStringLiteral("PA_ES"),      QStringLiteral("RETIDO_ES"),
                                   QStringLiteral("DEPOSITO_ES"),   QStringLiteral("ANOATUAL"),   QStringLiteral("ANOANTERIOR")};
    const QString somaJudiciais =
        Somas(QStringLiteral("JUD"), {{"VL_RENDIME_", "RENDIMENTO_ES"}, {"VL_DEDUCAO_PO_", "PO_ES"}, {"VL_DEDUCAO_PP_", "PP_ES"},
                                      {"VL_DEDUCAO_DP_", "DP_ES"}, {"VL_DEDUCAO_PA_", "PA_ES"}, {"VL_RETIDO_", "RETIDO_ES"},
                                      {"VL_DEPOSITO_", "DEPOSITO_ES"}, {"VL_ANOATUAL_", "ANOATUAL"},
                                      {"VL_ANOANTERIOR_", "ANOANTERIOR"}});
    // These totals go into the same Valores as the item totals above; the names do not overlap, so
    // neither copy disturbs the other.
    C(QStringLiteral("select ") + somaJudiciais +
      QStringLiteral(" from JUDICIAIS JUD, ZORV_ITENS DI where JUD.E_ZORV_ITEM_DK = DI.ZORV_ITEM_DK and DI.E_FONTE_DK = 1"))
        ->copia(d.Declarante, judiciais);
    const QStringList isentos = {QStringLiteral("RIP65"), QStringLiteral("DAC"),   QStringLiteral("BOLSA"),
                                 QStringLiteral("PDV"),   QStringLiteral("AP"),    QStringLiteral("COPA"),
                                 QStringLiteral("LUCRO"), QStringLiteral("TITULAR"), QStringLiteral("OUTROS")};
    // Three shapes of column meet here: five families with thirteen months, the copa family with
    // twelve, and three yearly amounts in a single column each. Asking for thirteen months of the
    // copa family would name a VL_COPA_13 that this query takes care not to use.
    C(QStringLiteral("select ") +
      Somas(QStringLiteral("ISE"), {{"VL_RIP65_", "RIP65"}, {"VL_DAC_", "DAC"}, {"VL_BOLSA_", "BOLSA"}, {"VL_PDV_", "PDV"},
                                    {"VL_AP_", "AP"}}) +
      QStringLiteral(", ") + Somas(QStringLiteral("ISE"), {{"VL_COPA_", "COPA"}}, 12) + QStringLiteral(", ") +
      QStringLiteral("sum(ISE.VL_ANUAL_LUCDIV) as LUCRO, sum(ISE.VL_ANUAL_TITSOC) as TITULAR, sum(ISE.VL_ANUAL_OUTRO) as "
                     "OUTROS from ISENTOS ISE, ZORV_ITENS DI where ISE.E_ZORV_ITEM_DK = DI.ZORV_ITEM_DK and DI.E_FONTE_DK "
                     "= 1"))
        ->copia(d.Declarante, isentos);

    // Funds or clubs, all together (company declarants only).
    if (cnpj) {
        // Set for any company, even one without funds, so the fund block then prints once with
        // zeros. For a person it is left alone and the block stays out.
        d.TemFundo = true;
        d.Fundo.set(QStringLiteral("QTDA"), d.Fundos);
        // The left joins keep a fund's item that has no judicial or exempt row; its missing months
        // become zeros through the coalesce in Soma. The judicial sums need aliases such as ESTRIB
        // because both tables have a VL_RENDIME_ family and the result may not hold two fields
        // called RENDIMENTO.
        auto c = C(QStringLiteral("select count(DI.E_FONTE_DK) as QTDE, ") +
                   Somas(QStringLiteral("DI"), {{"VL_RENDIME_", "RENDIMENTO"}, {"VL_MOLESTIA_", "MOLESTIA"}, {"VL_RETIDO_", "RETIDO"}}) +
                   QStringLiteral(", ") +
                   Somas(QStringLiteral("JUD"), {{"VL_ANOANTERIOR_", "ANOANTERIOR"}, {"VL_ANOATUAL_", "ANOATUAL"},
                                                 {"VL_RENDIME_", "ESTRIB"}, {"VL_RETIDO_", "ESRETIDO"},
                                                 {"VL_DEPOSITO_", "ESDEPOSITO"}}) +
                   QStringLiteral(", ") +
                   QStringLiteral("sum(ISE.VL_ANUAL_OUTRO) as ISOUTROS from ZORV_ITENS DI left join JUDICIAIS JUD on "
                                  "DI.ZORV_ITEM_DK = JUD.E_ZORV_ITEM_DK left join ISENTOS ISE on DI.ZORV_ITEM_DK = "
                                  "ISE.E_ZORV_ITEM_DK inner join FONTES FO on FO.FONTE_DK = DI.E_FONTE_DK where "
                                  "FO.FONTE_DK > 1 and FO.IN_TIPO = 0"));
        // Read through inteiro and set by hand, since copia would treat the count as an amount.
        // QTDA, set above, is the number of funds; QTDE is the number of their beneficiaries.
        d.Fundo.set(QStringLiteral("QTDE"), c->fim() ? 0 : c->inteiro(QStringLiteral("QTDE")));
        c->copia(d.Fundo, {QStringLiteral("RENDIMENTO"), QStringLiteral("MOLESTIA"), QStringLiteral("RETIDO"),
                           QStringLiteral("ANOANTERIOR"), QStringLiteral("ANOATUAL"), QStringLiteral("ESTRIB"),
                           QStringLiteral("ESRETIDO"), QStringLiteral("ESDEPOSITO"), QStringLiteral("ISOUTROS")});
    }

    // Processes by kind of court: every kind that has process sources.
    for (auto c = C(QStringLiteral("select count(NR_PF_PJ) as QTDA, TIPO_PROCESSO from FONTES FO where FONTE_DK <> 1 and "
                                   "TIPO_PROCESSO > 0 group by TIPO_PROCESSO order by TIPO_PROCESSO"));
         !c->fim(); c->proximo()) {
        // The first pass only lists the kinds and their sources, and the second fills in the
        // totals. A kind whose processes have no items thus still gets its block, with zeros.
        TDadosResumo::Processo p;
        p.Tipo = int(c->inteiro(QStringLiteral("TIPO_PROCESSO")));
        p.Quantidade = c->inteiro(QStringLiteral("QTDA"));
        d.ProcessosPorTipo.push_back(p);
    }
    // Taken by reference, since the totals have to land in the stored element and not in a copy.
    for (TDadosResumo::Processo &p : d.ProcessosPorTipo) {
        // The kind is joined to the SQL as text. It has been through an integer first, so nothing
        // but a number can reach the query.
        const QString tipo = QString::number(p.Tipo);
        auto c = C(QStringLiteral("select count(DI.ZORV_ITEM_DK) as QTDEBENEF, ") +
                   somaItens + QStringLiteral(" from ZORV_ITENS DI inner join FONTES FO on FO.FONTE_DK = DI.E_FONTE_DK "
                                              "where DI.E_FONTE_DK <> 1 and FO.TIPO_PROCESSO = ") +
                   tipo);
        p.Beneficiarios = c->fim() ? 0 : c->inteiro(QStringLiteral("QTDEBENEF"));
        c->copia(p.V, itens);
        // Adds the judicial figures to the p.V that already holds the item totals, so that the
        // process band can read the whole block from one place.
        C(QStringLiteral("select ") + somaJudiciais +
          QStringLiteral(" from JUDICIAIS JUD inner join ZORV_ITENS DI on DI.ZORV_ITEM_DK = JUD.E_ZORV_ITEM_DK inner join "
                         "FONTES FO on FO.FONTE_DK = DI.E_FONTE_DK where DI.E_FONTE_DK <> 1 and FO.IN_TIPO > 0 and "
                         "FO.TIPO_PROCESSO = ") +
          tipo)
            ->copia(p.V, judiciais);
    }

    // Accumulated income by kind: sums wide enough for any amount the model allows.
    const auto somaRra = [](const QString &familia) {
        // Runs over twelve months, unlike Soma's usual thirteen. The cast is applied to each row's
        // total before summing, and since QTDE_MESES_ takes the same path, the months also come
        // back with four decimals, as an amount does.
        QStringList partes;
        for (int m = 0; m < 12; ++m)
            partes << QStringLiteral("coalesce(R.%1%2, 0)").arg(familia, QString::fromLatin1(kMeses13[m]));
        return QStringLiteral("sum(cast(") + partes.join(u'+') + QStringLiteral(" as numeric(18,4)))");
    };
    for (auto c = C(QStringLiteral("select R.IN_TIPO_RRA, count(R.RRA_ITEM_ID) as QTDE, ") + somaRra(QStringLiteral("VL_RENDIME_")) +
                    QStringLiteral(" as RENDIME, ") + somaRra(QStringLiteral("VL_RETIDO_")) + QStringLiteral(" as RETIDO, ") +
                    somaRra(QStringLiteral("VL_DEDUCAO_PO_")) + QStringLiteral(" as DEDUCAO_PO, ") +
                    somaRra(QStringLiteral("VL_DEDUCAO_PA_")) + QStringLiteral(" as DEDUCAO_PA, ") +
                    somaRra(QStringLiteral("VL_MOLESTIA_")) + QStringLiteral(" as MOLESTIA, ") +
                    somaRra(QStringLiteral("VL_CUSTAS_")) + QStringLiteral(" as CUSTAS, ") +
                    somaRra(QStringLiteral("QTDE_MESES_")) +
                    QStringLiteral(" as MESES from RRA_ITEM R group by R.IN_TIPO_RRA order by R.IN_TIPO_RRA"));
         !c->fim(); c->proximo()) {
        const QString tipo = c->texto(QStringLiteral("IN_TIPO_RRA"));
        // Rows without a kind form a group of their own in the result; they are skipped because
        // the block could not be titled.
        if (tipo.isEmpty())
            continue;
        TDadosResumo::Rra r;
        r.Tipo = tipo.toInt();
        // The count is stored unscaled among scaled amounts, so it has to be printed with Inteiro.
        // MESES, in the same Valores, is scaled and goes through MoneyParaTexto.
        r.V.set(QStringLiteral("QTDE"), c->inteiro(QStringLiteral("QTDE")));
        c->copia(r.V, {QStringLiteral("RENDIME"), QStringLiteral("RETIDO"), QStringLiteral("DEDUCAO_PO"),
                       QStringLiteral("DEDUCAO_PA"), QStringLiteral("MOLESTIA"), QStringLiteral("CUSTAS"),
                       QStringLiteral("MESES")});
        d.RraPorTipo.push_back(r);
    }

    // The left join keeps a beneficiary kind whose remittances have no value rows; its sums are
    // then null and read as zero.
    for (auto c = C(QStringLiteral("select TR.TREM_IN_TIPO_BENEFICIARIO as TIPO, count(TR.TREM_IN_TIPO_BENEFICIARIO) as "
                                   "QTDETIPOBENEF, sum(TV.TVRE_VL_RENDIMENTO_PAGO) as VALOR, sum(TV.TVRE_VL_IRRF) as IRRF "
                                   "from TB_REMESSA TR left join TB_VALOR_REMESSA TV on TR.TREM_ID = TV.TREM_ID group by "
                                   "TR.TREM_IN_TIPO_BENEFICIARIO"));
         !c->fim(); c->proximo()) {
        TDadosResumo::Remessa r;
        r.Tipo = c->texto(QStringLiteral("TIPO"));
        r.Quantidade = c->inteiro(QStringLiteral("QTDETIPOBENEF"));
        r.Valor = c->valor(QStringLiteral("VALOR"));
        r.Irrf = c->valor(QStringLiteral("IRRF"));
        d.Remessas.push_back(r);
    }

    {
        // Counts holders through their operator, where Titulares above counts the table by itself.
        // This figure feeds the plan block, and Titulares feeds the quantities table.
        auto c = C(QStringLiteral("select count(T.TPT_ID) as QTDETITULAR, sum(T.TPT_VL_PAGO) as VALORPAGOTITULAR from "
                                  "TB_PS_OPERADORA O inner join TB_PS_TITULAR T on O.TPO_ID = T.TPT_TPO_ID"));
        if (!c->fim()) {
            d.PlanoTitulares = c->inteiro(QStringLiteral("QTDETITULAR"));
            d.PlanoValorTitulares = c->valor(QStringLiteral("VALORPAGOTITULAR"));
        }
    }
    {
        auto c = C(QStringLiteral("select count(TPD_ID) as QTDEDEPENDENTE, sum(TPD_VL_PAGO) as VALORPAGODEPENDENTE from "
                                  "TB_PS_DEPENDENTE"));
        if (!c->fim()) {
            d.PlanoDependentes = c->inteiro(QStringLiteral("QTDEDEPENDENTE"));
            d.PlanoValorDependentes = c->valor(QStringLiteral("VALORPAGODEPENDENTE"));
        }
    }
    // The queries above all live in loops or inner blocks, so their statements are closed by the
    // time the transaction ends. A query kept in a variable at function level would break that
    // order.
    t.end();
    return d;
}

// --- the form ---------------------------------------------------------------------------

TFoRelatoResumo::TFoRelatoResumo()
{
    // Everything laid out here has a fixed place and a name; the values come later through those
    // names. A label renamed here must be renamed in Preenche or in its band's needData too,
    // because most lookups use the result without testing it.
    Relatorio.setTitle(QStringLiteral("Resumo da declaração"));
    Relatorio.setPaperSize(QPageSize::A4);
    Relatorio.setOrientation(QPageLayout::Portrait);

    Cabecalho = Relatorio.band(BandType::PageHeader);
    Cabecalho->setHeight(74);
    auto *logo = Cabecalho->add<ReportImage>(QStringLiteral("imgLogo"));
    logo->setGeometry(0, 0, 64, 64);
    logo->setCenter(true);
    texto(Cabecalho, QStringLiteral("lbTituloRelatorio"), QStringLiteral("Resumo da declaração"), 80, 4, 400, 14, true);
    texto(Cabecalho, QStringLiteral("lbAnoCalendario"), QString(), 80, 32, 250, 9);
    texto(Cabecalho, QStringLiteral("lbTipo"), QString(), 340, 32, 250, 9);
    linha(Cabecalho, QStringLiteral("shCabecalho"), 68);
    // The emblem is fetched when the header prints, not when the form is built.
    Cabecalho->beforePrint = [logo](ReportBand &, bool &) { logo->setImage(ReportEmblem()); };

    Titulo = Relatorio.band(BandType::Detail);
    Titulo->setHeight(40);
    texto(Titulo, QStringLiteral("lbTituloNi"), QString(), 0, 4, 120, 9, true);
    texto(Titulo, QStringLiteral("lbCnpjDecla"), QString(), 125, 4, 200, 9);
    texto(Titulo, QStringLiteral("lbTituloNome"), QString(), 0, 20, 120, 9, true);
    // A name wider than its line goes on in the lines below, and the band grows.
    texto(Titulo, QStringLiteral("QRLNomeDeclar"), QString(), 125, 20, 593, 9)->setGrows(true);

    // Title, quantities, codes and amounts form a chain of child bands, each hanging from the one
    // before, so the space a long name takes in the title moves the later ones down.
    BandaTotal = Titulo->childBand(QStringLiteral("BandaTotal"));
    // A starting height only; Preenche sets the real one from the number of rows it writes.
    BandaTotal->setHeight(180);
    linha(BandaTotal, QStringLiteral("shTotal"), 2);
    // The two captions stand over the columns that Preenche fills at the same left edges, 420 and
    // 560. Moving one means moving the other.
    texto(BandaTotal, QStringLiteral("lbQuantidades"), QStringLiteral("Quantidades"), 420, 6, 120, 8, true);
    texto(BandaTotal, QStringLiteral("lbBenefCodigo"), QStringLiteral("Beneficiários/código"), 560, 6, 150, 8, true);

    BandaCodigos = BandaTotal->childBand(QStringLiteral("BandaCodigos"));
    BandaCodigos->setHeight(36);
    texto(BandaCodigos, QStringLiteral("lbTituloCodigos"), QStringLiteral("Códigos de receita"), 0, 4, 300, 9, true);
    ReportMemo *codigos = BandaCodigos->add<ReportMemo>(QStringLiteral("lbCodigos"));
    codigos->setFontSize(8);
    codigos->setGeometry(0, 20, 718, RecordContext::lineHeight(codigos->font()));

    BandaValores = BandaCodigos->childBand(QStringLiteral("BandaValores"));
    // The longest column decides the height: ten exempt rows end at 22 + 15 + 130 = 167. The first
    // column, with the compensation rows below it, ends at 160.
    BandaValores->setHeight(190);
    texto(BandaValores, QStringLiteral("lbValoresPagos"), QStringLiteral("Valores pagos"), 0, 4, 300, 9, true);
    qreal y = Coluna(BandaValores, QStringLiteral("V"), 0, 22, QStringLiteral("Rendimentos"),
                     LinhasRendimentos());
    // Starts 4 below the last row of the income column, at 119, so adding a row to
    // LinhasRendimentos pushes it down by 13.
    Coluna(BandaValores, QStringLiteral("VComp"), 0, y + 4, QStringLiteral("Compensação judicial"),
           LinhasCompensacao());
    Coluna(BandaValores, QStringLiteral("V"), 240, 22, QStringLiteral("Tribut. com exig. suspensa"),
           LinhasSuspensa());
    // The order matters at the end of this list: Preenche counts on COPA being the ninth row and
    // OUTROS the tenth when it hides one and moves the other.
    Coluna(BandaValores, QStringLiteral("V"), 480, 22, QStringLiteral("Rendimentos isentos"),
           {{QStringLiteral("RIP65"), QStringLiteral("Parc. isenção aposent. 65 anos")},
            {QStringLiteral("BOLSA"), QStringLiteral("Bolsa médico-residente")},
            {QStringLiteral("DAC"), QStringLiteral("Diárias e ajuda custo")},
            {QStringLiteral("PDV"), QStringLiteral("Indenização contr. trab. PDV")},
            {QStringLiteral("AP"), QStringLiteral("Abono pecuniário")},
            {QStringLiteral("LUCRO"), QStringLiteral("Lucros/divid. pg partir 1996")},
            {QStringLiteral("TITULAR"), QStringLiteral("Valores pagos a titular ou sócio")},
            {QStringLiteral("MOLESTIA"), QStringLiteral("Pensão aposent. moléstia grave")},
            {QStringLiteral("COPA"), QStringLiteral("Voluntários da copa")},
            {QStringLiteral("OUTROS"), QStringLiteral("Outros")}});

    // Funds or clubs.
    BandaFundo = Relatorio.addSubDetail(QStringLiteral("BandaFundo"));
    // The compensation rows decide this height: they start at 69 and end at 69 + 15 + 26 = 110.
    BandaFundo->setHeight(120);
    linha(BandaFundo, QStringLiteral("shFundo"), 2);
    texto(BandaFundo, QStringLiteral("lbFundoCaption"), QStringLiteral("Fundo ou clube de investimento:"), 0, 6, 200, 9, true);
    texto(BandaFundo, QStringLiteral("lbFundoQtde"), QString(), 205, 6, 80, 9);
    texto(BandaFundo, QStringLiteral("lbFundoBenefCaption"), QStringLiteral("Quantidade de beneficiários:"), 300, 6, 180, 9, true);
    texto(BandaFundo, QStringLiteral("lbFundoBenef"), QString(), 485, 6, 80, 9);
    y = Coluna(BandaFundo, QStringLiteral("F"), 0, 24, QStringLiteral("Rendimentos"),
               {{QStringLiteral("RENDIMENTO"), QStringLiteral("Tributáveis")}, {QStringLiteral("RETIDO"), QStringLiteral("Imposto retido")}});
    Coluna(BandaFundo, QStringLiteral("FComp"), 0, y + 4, QStringLiteral("Compensação judicial"),
           LinhasCompensacao());
    Coluna(BandaFundo, QStringLiteral("F"), 240, 24, QStringLiteral("Tribut. com exig. suspensa"),
           {{QStringLiteral("ESTRIB"), QStringLiteral("Rendimentos")},
            {QStringLiteral("ESRETIDO"), QStringLiteral("IRRF")},
            {QStringLiteral("ESDEPOSITO"), QStringLiteral("Depósito judicial")}});
    Coluna(BandaFundo, QStringLiteral("F"), 480, 24, QStringLiteral("Rendimentos isentos"),
           {{QStringLiteral("MOLESTIA"), QStringLiteral("Pensão aposent. moléstia grave")}, {QStringLiteral("ISOUTROS"), QStringLiteral("Outros")}});
    // Answers yes once per run and no afterwards. The flag is set before the early return, and
    // only the report's beforePrint clears it again. Without totals, or for a person, the band
    // does not print at all.
    BandaFundo->needData = [this](bool &more) {
        more = dados_ && dados_->TemFundo && !fundoDado_;
        fundoDado_ = true;
        if (!more)
            return;
        const TDadosResumo::Valores &f = dados_->Fundo;
        BandaFundo->label(QStringLiteral("lbFundoQtde"))->setText(Inteiro(f[QStringLiteral("QTDA")]));
        BandaFundo->label(QStringLiteral("lbFundoBenef"))->setText(Inteiro(f[QStringLiteral("QTDE")]));
        for (const char *n : {"RENDIMENTO", "RETIDO", "ESTRIB", "ESRETIDO", "ESDEPOSITO", "MOLESTIA", "ISOUTROS"})
            BandaFundo->label(QStringLiteral("F") + QLatin1String(n))->setText(Valor(f[QLatin1String(n)]));
        for (const char *n : {"ANOATUAL", "ANOANTERIOR"})
            BandaFundo->label(QStringLiteral("FComp") + QLatin1String(n))->setText(Valor(f[QLatin1String(n)]));
    };

    // Judicial processes, one block per kind of court.
    BandaProcesso = Relatorio.addSubDetail(QStringLiteral("BandaProcesso"));
    // The two columns of seven rows started at 40 end at 40 + 15 + 91 = 146, just inside this
    // height.
    BandaProcesso->setHeight(150);
    linha(BandaProcesso, QStringLiteral("shProcesso"), 2);
    texto(BandaProcesso, QStringLiteral("lbTipoProcesso"), QString(), 0, 6, 300, 9, true);
    texto(BandaProcesso, QStringLiteral("lbProcQtdeCaption"), QStringLiteral("Quantidade de processos:"), 0, 22, 160, 8, true);
    texto(BandaProcesso, QStringLiteral("lbProcQtde"), QString(), 165, 22, 80, 8);
    texto(BandaProcesso, QStringLiteral("lbProcBenefCaption"), QStringLiteral("Quantidade de beneficiários:"), 300, 22, 180, 8, true);
    texto(BandaProcesso, QStringLiteral("lbProcBenef"), QString(), 485, 22, 80, 8);
    // The process block has no column of exempt income, so the serious illness pension is added to
    // the ordinary income rows. The list is copied first, which leaves the other blocks' rows
    // unchanged.
    y = Coluna(BandaProcesso, QStringLiteral("P"), 0, 40, QStringLiteral("Rendimentos"),
               [] {
                   Linhas l = LinhasRendimentos();
                   l.emplace_back(QStringLiteral("MOLESTIA"), QStringLiteral("Pensão ap. mol. grave"));
                   return l;
               }());
    Coluna(BandaProcesso, QStringLiteral("P"), 240, 40, QStringLiteral("Tribut. com exig. suspensa"),
           LinhasSuspensa());
    Coluna(BandaProcesso, QStringLiteral("P"), 480, 40, QStringLiteral("Compensação judicial"),
           LinhasCompensacao());
    (void)y;
    // processo_ points at the next kind to print and moves on with each block. With two kinds the
    // band prints twice, and the third call answers no.
    BandaProcesso->needData = [this](bool &more) {
        more = dados_ && processo_ < dados_->ProcessosPorTipo.size();
        if (!more)
            return;
        const TDadosResumo::Processo &p = dados_->ProcessosPorTipo[processo_++];
        static const char *const tipos[] = {"Justiça Federal", "Justiça do Trabalho", "Justiça Estadual e do Distrito Federal"};
        // A kind outside 1 to 3 still prints its figures, but with an empty heading; the test also
        // guards the table index. The captions hold accented letters in narrow strings, hence
        // fromUtf8.
        BandaProcesso->label(QStringLiteral("lbTipoProcesso"))
            ->setText(p.Tipo >= 1 && p.Tipo <= 3 ? QString::fromUtf8(tipos[p.Tipo - 1]) : QString());
        BandaProcesso->label(QStringLiteral("lbProcQtde"))->setText(Inteiro(p.Quantidade));
        BandaProcesso->label(QStringLiteral("lbProcBenef"))->setText(Inteiro(p.Beneficiarios));
        for (const char *n : {"RENDIMENTO", "PO", "PP", "DP", "PA", "RETIDO", "MOLESTIA", "RENDIMENTO_ES", "PO_ES", "PP_ES",
                              "DP_ES", "PA_ES", "RETIDO_ES", "DEPOSITO_ES", "ANOATUAL", "ANOANTERIOR"})
            BandaProcesso->label(QStringLiteral("P") + QLatin1String(n))->setText(Valor(p.V[QLatin1String(n)]));
    };

    // Accumulated income, one block per kind.
    QRSubDetail2 = Relatorio.addSubDetail(QStringLiteral("QRSubDetail2"));
    QRSubDetail2->setHeight(24);
    linha(QRSubDetail2, QStringLiteral("shRra"), 2);
    texto(QRSubDetail2, QStringLiteral("lbTituloRra"), QString(), 0, 6, 500, 9, true);
    ReportBand *childBand3 = QRSubDetail2->childBand(QStringLiteral("ChildBand3"));
    // Eight rows of 13 need 104. The empty title passed to Coluna adds no line, so the rows begin
    // at the very top of this band.
    childBand3->setHeight(112);
    // The title stays on the page of its figures.
    QRSubDetail2->setLinkBand(childBand3);
    Coluna(childBand3, QStringLiteral("R"), 0, 0, QString(),
           {{QStringLiteral("QTDE"), QStringLiteral("Beneficiários")},
            {QStringLiteral("RENDIME"), QStringLiteral("Rentimento tributável")},
            {QStringLiteral("MOLESTIA"), QStringLiteral("Rentimento isento")},
            {QStringLiteral("DEDUCAO_PO"), QStringLiteral("Previdência oficial")},
            {QStringLiteral("DEDUCAO_PA"), QStringLiteral("Pensão alimentícia")},
            {QStringLiteral("RETIDO"), QStringLiteral("Imposto retido")},
            {QStringLiteral("CUSTAS"), QStringLiteral("Despesa com ação judicial")},
            {QStringLiteral("MESES"), QStringLiteral("Quantidade de meses")}});
    // One call fills both the title band and its child, because the child has no callback of its
    // own and has to hold the new figures before it prints.
    QRSubDetail2->needData = [this, childBand3](bool &more) {
        more = dados_ && rra_ < dados_->RraPorTipo.size();
        if (!more)
            return;
        const TDadosResumo::Rra &r = dados_->RraPorTipo[rra_++];
        // Only kind 1 is titled as the declarant's; the other kinds share the courts' title.
        QRSubDetail2->label(QStringLiteral("lbTituloRra"))
            ->setText(r.Tipo == 1 ? QStringLiteral("Rendimentos Recebidos Acumuladamente - RRA - Declarante")
                                  : QStringLiteral("Rendimentos Recebidos Acumuladamente - RRA - Justiça"));
        childBand3->label(QStringLiteral("RQTDE"))->setText(Inteiro(r.V[QStringLiteral("QTDE")]));
        for (const char *n : {"RENDIME", "MOLESTIA", "DEDUCAO_PO", "DEDUCAO_PA", "RETIDO", "CUSTAS"})
            childBand3->label(QStringLiteral("R") + QLatin1String(n))->setText(Valor(r.V[QLatin1String(n)]));
        // The months are in ten-thousandths like an amount, and one decimal is shown: 75000 prints
        // as 7,5.
        childBand3->label(QStringLiteral("RMESES"))->setText(MoneyParaTexto(r.V[QStringLiteral("MESES")], 1, true));
    };

    // Payments abroad by kind of beneficiary.
    BandaRemessa = Relatorio.addSubDetail(QStringLiteral("BandaRemessa"));
    // The captions go in the band's header, apart from the rows. The amount columns end where
    // their captions end: 340 + 140 = 380 + 100 = 480, and 520 + 140 = 560 + 100 = 660.
    ReportBand *remessaCabecalho = BandaRemessa->header();
    remessaCabecalho->setHeight(40);
    linha(remessaCabecalho, QStringLiteral("shRemessa"), 2);
    texto(remessaCabecalho, QStringLiteral("lbTituloRemessa"),
          QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior"), 0, 6, 500, 9, true);
    texto(remessaCabecalho, QStringLiteral("lbRemBenef"), QStringLiteral("Beneficiário"), 0, 24, 150, 8, true);
    texto(remessaCabecalho, QStringLiteral("lbRemQtde"), QStringLiteral("Quantidade"), 200, 24, 100, 8, true);
    texto(remessaCabecalho, QStringLiteral("lbRemValor"), QStringLiteral("Valor pago"), 380, 24, 100, 8, true);
    texto(remessaCabecalho, QStringLiteral("lbRemIrrf"), QStringLiteral("IRRF"), 560, 24, 100, 8, true);
    BandaRemessa->setHeight(16);
    texto(BandaRemessa, QStringLiteral("RemTipo"), QString(), 0, 2, 150, 8);
    numero(BandaRemessa, QStringLiteral("RemQtde"), 200, 2, 60);
    numero(BandaRemessa, QStringLiteral("RemValor"), 340, 2, 140);
    numero(BandaRemessa, QStringLiteral("RemIrrf"), 520, 2, 140);
    // Works through Remessas with its own index, as the process band does. With no payments abroad
    // the first call already answers no.
    BandaRemessa->needData = [this](bool &more) {
        more = dados_ && remessa_ < dados_->Remessas.size();
        if (!more)
            return;
        const TDadosResumo::Remessa &r = dados_->Remessas[remessa_++];
        // The kind is compared as text. A kind other than 1 or 2 leaves the first column blank,
        // while its count and amounts still print.
        BandaRemessa->label(QStringLiteral("RemTipo"))
            ->setText(r.Tipo == QLatin1String("1")   ? QStringLiteral("Pessoa Física")
                      : r.Tipo == QLatin1String("2") ? QStringLiteral("Pessoa Jurídica")
                                                     : QString());
        BandaRemessa->label(QStringLiteral("RemQtde"))->setText(Inteiro(r.Quantidade));
        BandaRemessa->label(QStringLiteral("RemValor"))->setText(Valor(r.Valor));
        BandaRemessa->label(QStringLiteral("RemIrrf"))->setText(Valor(r.Irrf));
    };

    // The collective health plan: always one row.
    QRSubDetail1 = Relatorio.addSubDetail(QStringLiteral("QRSubDetail1"));
    ReportBand *planoCabecalho = QRSubDetail1->header();
    planoCabecalho->setHeight(24);
    linha(planoCabecalho, QStringLiteral("shPlano"), 2);
    texto(planoCabecalho, QStringLiteral("lbTituloPlano"),
          QStringLiteral("Plano privado de assistência à saúde - coletivo empresarial"), 0, 6, 500, 9, true);
    QRSubDetail1->setHeight(60);
    texto(QRSubDetail1, QStringLiteral("lbOperadorasCaption"), QStringLiteral("Quantidade de operadoras:"), 0, 2, 250, 8);
    texto(QRSubDetail1, QStringLiteral("PlanoOperadoras"), QString(), 260, 2, 80, 8);
    texto(QRSubDetail1, QStringLiteral("lbTitularesCaption"), QStringLiteral("Quantidade de titulares:"), 0, 18, 250, 8);
    texto(QRSubDetail1, QStringLiteral("PlanoTitulares"), QString(), 260, 18, 80, 8);
    texto(QRSubDetail1, QStringLiteral("lbValorTitularesCaption"), QStringLiteral("Valor pago no ano referente aos titulares:"),
          340, 18, 240, 8);
    numero(QRSubDetail1, QStringLiteral("PlanoValorTitulares"), 580, 18, 130);
    texto(QRSubDetail1, QStringLiteral("lbDependentesCaption"), QStringLiteral("Quantidade de dependentes:"), 0, 34, 250, 8);
    texto(QRSubDetail1, QStringLiteral("PlanoDependentes"), QString(), 260, 34, 80, 8);
    texto(QRSubDetail1, QStringLiteral("lbValorDependentesCaption"),
          QStringLiteral("Valor pago no ano referente aos dependentes:"), 340, 34, 240, 8);
    numero(QRSubDetail1, QStringLiteral("PlanoValorDependentes"), 580, 34, 130);
    // Unlike the fund block, this one depends on no condition but the presence of totals, so a
    // declaration without a plan prints a row of zeros.
    QRSubDetail1->needData = [this](bool &more) {
        more = dados_ && !planoDado_;
        planoDado_ = true;
        if (!more)
            return;
        QRSubDetail1->label(QStringLiteral("PlanoOperadoras"))->setText(Inteiro(dados_->Operadoras));
        // MoneyUnidade lifts the plain count to the scale MoneyParaTexto works in, and the 0 asks
        // for no decimals. Passing the count unscaled would print a small fraction of it, rounded.
        QRSubDetail1->label(QStringLiteral("PlanoTitulares"))->setText(MoneyParaTexto(dados_->PlanoTitulares * MoneyUnidade, 0, true));
        QRSubDetail1->label(QStringLiteral("PlanoValorTitulares"))->setText(Valor(dados_->PlanoValorTitulares));
        QRSubDetail1->label(QStringLiteral("PlanoDependentes"))
            ->setText(MoneyParaTexto(dados_->PlanoDependentes * MoneyUnidade, 0, true));
        QRSubDetail1->label(QStringLiteral("PlanoValorDependentes"))->setText(Valor(dados_->PlanoValorDependentes));
    };

    PageFooterBand1 = Relatorio.band(BandType::PageFooter);
    PageFooterBand1->setHeight(34);
    linha(PageFooterBand1, QStringLiteral("shRodape"), 2);
    ReportLabel *data = PageFooterBand1->add<ReportSysData>(QStringLiteral("sdData"), ReportLabel::Date, QStringLiteral("Data: "));
    data->setFontSize(7);
    data->setGeometry(0, 6, 150, RecordContext::lineHeight(data->font()));
    ReportLabel *pagina =
        PageFooterBand1->add<ReportSysData>(QStringLiteral("sdPagina"), ReportLabel::PageNumber, QStringLiteral("Página "));
    pagina->setFontSize(7);
    pagina->setGeometry(320, 6, 100, RecordContext::lineHeight(pagina->font()));
    texto(PageFooterBand1, QStringLiteral("lbDeclaranteRodape"), QString(), 440, 6, 200, 7);
    texto(PageFooterBand1, QStringLiteral("qrlVersao"), QString(), 650, 6, 68, 7);
    texto(PageFooterBand1, QStringLiteral("lbAsterisco"), QStringLiteral("** Os valores incluem o Décimo Terceiro Salário"), 0,
          20, 400, 7);

    // Runs at the start of each pass over the report. The indexes and flags must go back to the
    // start here, or a second pass over the same totals would leave out the blocks that the first
    // one had used up.
    Relatorio.beforePrint = [this](Report &r) {
        r.setPaperSize(QPageSize::A4);
        r.setOrientation(QPageLayout::Portrait);
        processo_ = rra_ = remessa_ = 0;
        fundoDado_ = planoDado_ = false;
        if (ReportLabel *v = r.findLabel(QStringLiteral("qrlVersao")))
            v->setText(ReportVersionText());
        // Cleared before the preview is attached, so that a later pass, such as printing from the
        // preview, does not attach it a second time.
        if (Visualizar) {
            Visualizar = false;
            AttachPreviewPrinter(r);
        }
    };
}

// Fills the blocks that print once and leaves the totals in place for the needData callbacks. It
// has to run before the report does, and may run again on the same form: the quantity rows are
// hidden and rebuilt, and the copa rows are placed afresh.
void TFoRelatoResumo::Preenche(TZorv &declaracao, const TDadosResumo &dados)
{
    // Only the address is kept. The callbacks read through it during the run, so the caller must
    // not release the totals before the run is over.
    dados_ = &dados;
    TContribuinte *declarante = declaracao.GetContribuinte();
    const QString ni = declarante->GetNiFormatado();
    // Tells a company from a person by the length of the formatted number: a CPF such as
    // 000.000.000-00 has 14 characters, a CNPJ such as 00.000.000/0000-00 has 18.
    const bool cnpj = ni.size() > 14;
    PageFooterBand1->label(QStringLiteral("lbDeclaranteRodape"))->setText(QStringLiteral("Declarante: ") + ni);
    Cabecalho->label(QStringLiteral("lbAnoCalendario"))->setText(QStringLiteral("Ano-calendário: ") + declaracao.GetAnoCalendario());
    const QString tipo = declaracao.GetTipoDeclaracao();
    Cabecalho->label(QStringLiteral("lbTipo"))
        ->setText(tipo == QLatin1String("O")   ? QStringLiteral("Tipo: Original")
                  : tipo == QLatin1String("R") ? QStringLiteral("Tipo: Retificadora")
                                               : QString());
    Titulo->label(QStringLiteral("lbTituloNi"))->setText(cnpj ? QStringLiteral("CNPJ:") : QStringLiteral("CPF:"));
    Titulo->label(QStringLiteral("lbTituloNome"))->setText(cnpj ? QStringLiteral("Nome empresarial:") : QStringLiteral("Nome:"));
    Titulo->label(QStringLiteral("lbCnpjDecla"))->setText(ni);
    const QString nome = declarante->Nome().GetTexto();
    Titulo->label(QStringLiteral("QRLNomeDeclar"))->setText(nome);

    // The quantities table: a person declarant has no fund or court rows.
    for (const auto &e : BandaTotal->elements())
        if (e->name().startsWith(QLatin1String("qt")))
            e->setVisible(false);
    // One printed row. An empty title or subtitle is simply not drawn, which is how rows share the
    // heading of the row above; the beneficiary count is always drawn.
    struct Linha {
        QString titulo, subtitulo;
        QString quantidade; // empty: not shown
        qint64 beneficiarios;
    };
    std::vector<Linha> linhas = {{QStringLiteral("Declarante"), QStringLiteral("Beneficiários"), QString(), dados.ItensDeclarante},
                                 {QString(), QStringLiteral("Rendimentos recebidos acumuladamente"), QString(), dados.RraDeclarante}};
    // The courts' accumulated income appears here only for a company, even though LeDadosResumo
    // reads it for a person as well.
    if (cnpj) {
        linhas.push_back({QStringLiteral("Fundos ou clubes de investimento"), QString(), Inteiro(dados.Fundos), dados.ItensFundos});
        linhas.push_back({QStringLiteral("Justiça"), QStringLiteral("Federal"), Inteiro(dados.Processos[0]), dados.ItensProcessos[0]});
        linhas.push_back({QString(), QStringLiteral("Trabalho"), Inteiro(dados.Processos[1]), dados.ItensProcessos[1]});
        linhas.push_back({QString(), QStringLiteral("Estadual/Distrito Federal"), Inteiro(dados.Processos[2]), dados.ItensProcessos[2]});
        linhas.push_back({QString(), QStringLiteral("Rendimentos recebidos acumuladamente"), QString(), dados.RraJustica});
    }
    linhas.push_back({QStringLiteral("Pagamento a residentes ou domiciliados no exterior"), QString(),
                      Inteiro(dados.PagamentosExterior), dados.BeneficiariosExterior});
    // The quantity is the number of operators, and the last column adds holders and dependents: 10
    // holders with 25 dependents show 35.
    linhas.push_back({QStringLiteral("Plano privado de assistência a saúde"), QStringLiteral("(titulares/dependentes)"),
                      Inteiro(dados.Operadoras), dados.Titulares + dados.Dependentes});
    qreal y = 22;
    int i = 0;
    // Labels are made on first need and found by name after that, so a refill does not pile up
    // duplicates. Setting them visible undoes the hiding done above for the rows in use, while
    // rows left over from a longer fill stay hidden. The height is kept from the label itself.
    const auto rotulo = [this](const QString &nome, const QString &texto, qreal left, qreal top, qreal width, bool bold,
                               Qt::Alignment alinhamento = Qt::AlignLeft) {
        ReportLabel *l = BandaTotal->label(nome);
        if (!l)
            l = AddReportLabel(BandaTotal, nome, QString(), left, top, width, 8, bold);
        l->setGeometry(left, top, width, l->geometry().height());
        l->setText(texto);
        l->setAlignment(alinhamento);
        l->setVisible(true);
    };
    for (const Linha &l : linhas) {
        if (!l.titulo.isEmpty())
            rotulo(QStringLiteral("qtTitulo%1").arg(i), l.titulo, 0, y, l.subtitulo.isEmpty() ? 400 : 200, true);
        // A short or missing title leaves room for the subtitle at 120, as with "Declarante". The
        // health plan's title has more than 30 characters, so its subtitle starts at 200, past the
        // title's width.
        if (!l.subtitulo.isEmpty())
            rotulo(QStringLiteral("qtSub%1").arg(i), l.subtitulo, l.titulo.isEmpty() || l.titulo.size() < 30 ? 120 : 200,
                   y, 280, false);
        if (!l.quantidade.isEmpty())
            rotulo(QStringLiteral("qtQtde%1").arg(i), l.quantidade, 420, y, 100, false, Qt::AlignRight);
        rotulo(QStringLiteral("qtBenef%1").arg(i), Inteiro(l.beneficiarios), 560, y, 120, false, Qt::AlignRight);
        y += 15;
        ++i;
    }
    // A person has 4 rows, so y ends at 22 + 60 = 82 and the band is 88 high; a company has 9
    // rows, which gives 157 and 163.
    BandaTotal->setHeight(y + 6);

    // The blank follows each code, the last one too: two codes give "0561 1889 ". With no codes
    // the text is empty, without a stray blank.
    BandaCodigos->label(QStringLiteral("lbCodigos"))->setText(dados.Codigos.isEmpty() ? QString() : dados.Codigos.join(u' ') + u' ');

    const TDadosResumo::Valores &v = dados.Declarante;
    // Each name serves twice, as the key of the total and, after "V", as the label. A name added
    // here needs its row in the constructor, because the label is used without a test.
    for (const char *n : {"RENDIMENTO", "PO", "PP", "DP", "PA", "RETIDO", "RENDIMENTO_ES", "PO_ES", "PP_ES", "DP_ES", "PA_ES",
                          "RETIDO_ES", "DEPOSITO_ES", "RIP65", "BOLSA", "DAC", "PDV", "AP", "LUCRO", "TITULAR", "MOLESTIA",
                          "COPA", "OUTROS"})
        BandaValores->label(QStringLiteral("V") + QLatin1String(n))->setText(Valor(v[QLatin1String(n)]));
    for (const char *n : {"ANOATUAL", "ANOANTERIOR"})
        BandaValores->label(QStringLiteral("VComp") + QLatin1String(n))->setText(Valor(v[QLatin1String(n)]));
    // Without the sports event the copa row is left out and "Outros" takes its line.
    const bool copa = declaracao.GetIndicadorCopa();
    ReportLabel *copaCaption = BandaValores->label(QStringLiteral("VCOPACaption"));
    ReportLabel *copaValor = BandaValores->label(QStringLiteral("VCOPA"));
    ReportLabel *outrosCaption = BandaValores->label(QStringLiteral("VOUTROSCaption"));
    ReportLabel *outrosValor = BandaValores->label(QStringLiteral("VOUTROS"));
    // The top of the ninth exempt row: start 22, title 15, then eight rows of 13, which makes 141.
    // It must follow any change to the constructor's layout or to the steps in Coluna.
    const qreal yCopa = 22 + 15 + 8 * 13;
    copaCaption->setVisible(copa);
    copaValor->setVisible(copa);
    // Set in both cases, not just when the copa row is hidden, so that a refill with the event
    // puts "Outros" back at 154 after one without it had moved it to 141.
    outrosCaption->setTop(copa ? yCopa + 13 : yCopa);
    outrosValor->setTop(copa ? yCopa + 13 : yCopa);
}

void ImprimeResumoBanco(TZorv &declaracao, fb::Database *banco, bool visualizar)
{
    // With a summary already open the frame reports itself as skipped, and the function leaves
    // before touching form(), which is used without a test below.
    ReportRunFrame<TFoRelatoResumo> frame(FoRelatoResumo, ReportInstance::ReturnWhenOpen);
    if (frame.skipped())
        return;
    TFoRelatoResumo &form = *frame.form();
    PrepareReportForm(form.report(), false, QString());
    // The same length test as in Preenche. The two must agree, since this one decides whether fund
    // totals are read and the other whether the company rows are shown.
    const bool cnpj = declaracao.GetContribuinte()->GetNiFormatado().size() > 14;
    // Lives until the function returns, and so through RunReport, as the form holds its address
    // while printing.
    const TDadosResumo dados = LeDadosResumo(banco, cnpj);
    form.Preenche(declaracao, dados);
    // Has to be set before RunReport, because the report's beforePrint reads it and clears it.
    form.Visualizar = visualizar;
    RunReport(form.report(), visualizar);
}

void ImprimeResumo(TZorv &declaracao, TColecaoZorv &catalogo, bool visualizar)
{
    // Tested before the copy is made and opened, so a second call costs nothing and leaves the
    // database alone.
    if (FoRelatoResumo)
        return;
    // The report reads a copy of its own, never the open declaration's object.
    TErros erros(false);
    // Declared after `erros` on purpose of order: locals are destroyed in reverse, so the error
    // list is still there for as long as the copy that points to it.
    TZorv copia;
    copia.SetErros(&erros);
    declaracao.CopiaPara(copia);
    // The key is carried over separately, after the copy, so that the object given to
    // AbrirDeclaracao bears the key of the declaration being summarised.
    copia.SetChaveDeclaracao(declaracao.GetChaveDeclaracao());
    // If the declaration cannot be opened the function simply returns: nothing is printed and the
    // caller gets no result to test.
    if (!catalogo.AbrirDeclaracao(copia))
        return;
    // Fetched only after AbrirDeclaracao has succeeded, as it is the database of the declaration
    // just opened that the queries need. A null pointer ends the call without printing.
    fb::Database *banco = TColecao::BancoDeclaracao();
    if (!banco)
        return;
    ImprimeResumoBanco(copia, banco, visualizar);
}
