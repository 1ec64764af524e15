/*
 * Prints one management summary per catalogued declaration, as an A4 portrait report.
 * ImprimeGerencial reads the catalogue rows into memory first and hands them to the form. The
 * report engine then calls NeedData for each record, and that opens the declaration's own file,
 * gathers counts and totals into a fresh TDadosGerencial, and has PreencheDeclaracao write them
 * into the bands. The bands and labels are built once in the constructor and reused for every
 * declaration, so each fill has to set or clear everything the previous one left. Prepara must
 * come before the run, because BeforePrint only rewinds the list it stored.
 */
#include "reports/FRelatoGerencial.h"

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Responsavel.h"
#include "model/Resumo.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"
#include "platform/text/DateTimeValue.h"

// Null until a run begins. ImprimeGerencial hands this pointer to ReportRunFrame, which goes by it
// to tell whether a run is already open.
TFoRelatoGerencial *FoRelatoGerencial = nullptr;

// Joins the codes, each followed by a blank, and works 1889 into its sorted place when there is
// accumulated income. The codes must arrive in ascending order, as the query in
// LeDeclaracaoGerencial delivers them. An empty list gives "1889 " with temRRA and an empty string
// without it.
QString ListaCodigosGerencial(const QStringList &codigos, bool temRRA)
{
    static const QString rra = QStringLiteral("1889");
    QString lista;
    // Starting as already placed when there is no accumulated income switches off both the
    // insertion in the loop and the one after it.
    bool posto = !temRRA;
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        lista += codigos.at(i) + u' ';
        if (posto)
            continue;
        // Looks one code ahead, so that 1889 goes in just before the first larger one: 0561 and
        // 3208 give "0561 1889 3208 ". The comparison is of text, which agrees with numeric order
        // because the codes have equal length.
        const QString seguinte = i + 1 < codigos.size() ? codigos.at(i + 1) : codigos.at(i);
        if (seguinte > rra) {
            lista += rra + u' ';
            posto = true;
        }
    }
    // No code was larger than 1889, so it closes the list: 0561 and 0588 give "0561 0588 1889 ".
    if (!posto)
        lista += rra + u' ';
    return lista;
}

// --- Reading the catalogue ----------------------------------------------------------------------

namespace {

// Reads a flag column where null, blank and "0" mean off and any other text means on. Trimming
// keeps blank padding from turning a flag on.
bool Ligado(const fb::Statement &q, const char *coluna)
{
    const fb::Value &v = q.field(QLatin1String(coluna));
    const QString t = v.asString().trimmed();
    return !v.isNull() && t != QLatin1String("0") && !t.isEmpty();
}

// Reads a flag column of the other convention, where only null and "N" mean off. Here "0" would
// count as on, so the two readers are not interchangeable.
bool LigadoSN(const fb::Statement &q, const char *coluna)
{
    const fb::Value &v = q.field(QLatin1String(coluna));
    return !v.isNull() && v.asString() != QLatin1String("N");
}

} // namespace

// Reads all the catalogue rows into plain structures, so that nothing on the common database stays
// open while the declaration files are read later. A null database gives an empty list, and the
// report then has no records.
std::vector<TDeclaracaoCatalogo> LeCatalogoGerencial(fb::Database *comum)
{
    std::vector<TDeclaracaoCatalogo> lista;
    if (!comum)
        return lista;
    // Read-only and read-committed, with nowait so that a lock conflict is reported at once
    // instead of holding up the report.
    fb::Transaction t(comum, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                              QStringLiteral("nowait")});
    fb::Statement q(comum, &t);
    // The left join keeps a declaration whose RESP_PF matches no row of RESPONSAVEIS; its NM_RESP
    // comes back null. The order by also sets the print order: kind of declarant, number, then
    // year.
    q.setSql(QStringLiteral("Select D.*, R.NM_RESP from ZORVS D\nLEFT JOIN RESPONSAVEIS R\nON D.RESP_PF = R.NR_PF\n"
                            "order by IN_PF_PJ, NR_PF_PJ, AN_RETENCA"));
    const auto texto = [&](const char *coluna) { return q.field(QLatin1String(coluna)).asString().trimmed(); };
    for (q.open(); !q.eof(); q.next()) {
        TDeclaracaoCatalogo d;
        d.cpf = texto("IN_PF_PJ") == QLatin1String("1");
        const QString numero = texto("NR_PF_PJ");
        // The catalogue number is cut to its base digits, 9 for a CPF and 12 for a CNPJ, before
        // the formatting function gets it. IN_PF_PJ therefore has to be read first, since it
        // decides both the length and the format.
        d.ni = d.cpf ? CpfFormatadoDeSemDV(numero.left(9)) : CnpjFormatadoDeSemDV(numero.left(12));
        d.nome = q.field(QStringLiteral("NM_NM_EMPR")).asString();
        d.ano = texto("AN_RETENCA");
        d.dataGeracao = q.field(QStringLiteral("DATA_GERA")).asDateTimeValue();
        d.situacaoEspecial = Ligado(q, "IN_ENCERRA");
        d.tipoEvento = q.field(QStringLiteral("TIPO_EVENTO")).asInt();
        // A blank indicator is stored as "O", so later code need not deal with an empty type.
        d.tipoDeclaracao = texto("IN_RETIFIC").isEmpty() ? QStringLiteral("O") : texto("IN_RETIFIC");
        d.respCnpj = CpfFormatadoDeSemDV(texto("RESP_NO_CNPJ"));
        d.responsavelNi = CpfFormatadoDeSemDV(texto("RESP_PF"));
        d.responsavelNome = q.field(QStringLiteral("NM_RESP")).asString();
        d.administradorFC = Ligado(q, "IN_ADM_FC");
        d.advogado = Ligado(q, "IN_ADVOGADO");
        d.remessa = LigadoSN(q, "IN_REMESSA");
        d.planoSaude = Ligado(q, "IN_PLANOSAUDE");
        d.arquivo = texto("ARQUIVO");
        lista.push_back(d);
    }
    t.end();
    return lista;
}

// --- Reading one declaration file ----------------------------------------------------------

bool LeDeclaracaoGerencial(const QString &arquivo, TDadosGerencial &g, QString &erro)
{
    // A connection of this function's own, closed before it returns. The caller must pass a new
    // TDadosGerencial, because the codes are appended and the accumulated-income amounts are added
    // to whatever g already holds.
    fb::Database banco(arquivo);
    try {
        // Only the connection attempt is caught and turned into erro with a false result; an
        // exception from a later query passes on to the caller.
        banco.connect();
    } catch (const fb::Error &e) {
        erro = e.userMessage(QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados ") + arquivo);
        return false;
    }
    {
        // One read-only transaction serves all the queries below. The enclosing block destroys it
        // before the summary is calculated and the connection is closed.
        fb::Transaction t(&banco, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                   QStringLiteral("rec_version"), QStringLiteral("nowait")});
        // Runs one query and calls linha once per row. Each call has its own statement, which is
        // gone before the next query starts; an empty result never calls linha, leaving the fields
        // of g as they were.
        const auto consulta = [&](const QString &sql, const std::function<void(const fb::Statement &)> &linha) {
            fb::Statement q(&banco, &t);
            q.setSql(sql);
            for (q.open(); !q.eof(); q.next())
                linha(q);
        };
        // Gives the first column of a count query, or 0 should no row come back.
        const auto conta = [&](const QString &sql) {
            int n = 0;
            consulta(sql, [&](const fb::Statement &q) { n = q.field(0).asInt(); });
            return n;
        };
        // The union removes codes that occur in both tables, and the cast makes the remittance
        // codes text so that they can be merged with the others. The ordering is what
        // ListaCodigosGerencial relies on to place 1889.
        consulta(QStringLiteral("select distinct (trib_tribu) from zorv_itens\nunion\n"
                                "select distinct(cast(TVRE_CD_RETENCAO as varchar(4))) from TB_VALOR_REMESSA\n"
                                "order by 1"),
                 [&](const fb::Statement &q) {
                     if (!q.field(0).isNull())
                         g.codigos << q.field(0).asString().trimmed();
                 });
        // One row per type of accumulated income. The six sums take columns 2 to 7 in the order of
        // this list, so a change here must be matched by the field indexes in the row handler.
        consulta(QStringLiteral("select rra_item.in_tipo_rra, count(rra_item.rra_item_id) as qtde,\n       ") +
                     QStringList{SomaMesesRRA(QStringLiteral("vl_rendime"), QStringLiteral("rendime")),
                                 SomaMesesRRA(QStringLiteral("vl_retido"), QStringLiteral("retido")),
                                 SomaMesesRRA(QStringLiteral("vl_deducao_po"), QStringLiteral("deducao_po")),
                                 SomaMesesRRA(QStringLiteral("vl_deducao_pa"), QStringLiteral("deducao_pa")),
                                 SomaMesesRRA(QStringLiteral("vl_molestia"), QStringLiteral("molestia")),
                                 SomaMesesRRA(QStringLiteral("vl_custas"), QStringLiteral("custas"))}
                         .join(QStringLiteral(",\n       ")) +
                     QStringLiteral("\nfrom rra_item\ngroup by rra_item.in_tipo_rra\norder by rra_item.in_tipo_rra"),
                 [&](const fb::Statement &q) {
                     const QString tipo = q.field(0).asString().trimmed();
                     const int n = q.field(1).asInt();
                     // The counts are kept apart by type, while the amounts below are added up
                     // over all the rows, whatever their type. With type 1 at 100,00 and type 2 at
                     // 50,00, rraRendimento ends at 150,00.
                     if (tipo == QLatin1String("1"))
                         g.rraDeclarante = n;
                     else if (tipo == QLatin1String("2"))
                         g.rraJustica = n;
                     g.rraRendimento = SomaCentavos(g.rraRendimento, q.field(2).asMoney());
                     g.rraRetido = SomaCentavos(g.rraRetido, q.field(3).asMoney());
                     g.rraDeducoes = SomaCentavos(g.rraDeducoes, SomaCentavos(q.field(4).asMoney(), q.field(5).asMoney()));
                     g.rraMolestia = SomaCentavos(g.rraMolestia, q.field(6).asMoney());
                     g.rraCustas = SomaCentavos(g.rraCustas, q.field(7).asMoney());
                 });
        // Source 1 stands for the declarant itself; the queries on other sources therefore ask for
        // fonte_dk > 1.
        g.itensDeclarante = conta(QStringLiteral("select count(zorv_itens.zorv_item_dk) as qtde\nfrom zorv_itens\n"
                                                 "where zorv_itens.e_fonte_dk = 1"));
        // Counts the sources of each process type. Types 1 to 3 go to entries 0 to 2, so type 2
        // lands in processos[1], which PreencheDeclaracao prints beside "Trabalho". A type without
        // sources returns no row and its entry keeps its initial value.
        consulta(QStringLiteral("select fontes.tipo_processo, count(fontes.fonte_dk) as qtde\nfrom fontes\n"
                                "where fontes.fonte_dk > 1\nand   fontes.tipo_processo > 0\n"
                                "group by fontes.tipo_processo"),
                 [&](const fb::Statement &q) {
                     const int k = q.field(0).asInt();
                     // The range check keeps an unexpected type from writing outside the three
                     // entries.
                     if (k >= 1 && k <= 3)
                         g.processos[k - 1] = q.field(1).asInt();
                 });
        // The same grouping through the items of each source, so it counts beneficiary items where
        // the query before it counts sources.
        consulta(QStringLiteral("select fontes.tipo_processo, count(zorv_itens.zorv_item_dk) as qtde\n"
                                "from zorv_itens inner join fontes on fontes.fonte_dk = zorv_itens.e_fonte_dk\n"
                                "where fontes.fonte_dk > 1\nand   fontes.tipo_processo > 0\n"
                                "group by fontes.tipo_processo"),
                 [&](const fb::Statement &q) {
                     const int k = q.field(0).asInt();
                     if (k >= 1 && k <= 3)
                         g.beneficiariosProcessos[k - 1] = q.field(1).asInt();
                 });
        // Type 0 is left out of the two process queries above; its items are counted here as those
        // of the funds.
        g.beneficiariosFundos = conta(QStringLiteral(
            "select count(zorv_itens.zorv_item_dk)\nfrom zorv_itens inner join fontes on fontes.fonte_dk = "
            "zorv_itens.e_fonte_dk\nwhere fontes.fonte_dk > 1\nand   fontes.tipo_processo = 0"));
        g.pagamentosExterior = conta(QStringLiteral("select COUNT(TB_VALOR_REMESSA.trem_iD) AS QTDE\nfrom TB_VALOR_REMESSA"));
        // Counted on this file's own connection, never on the open declaration's.
        g.fundos = conta(QStringLiteral("Select count(*) As Total from FONTES\nwhere FONTE_DK > 1\nand IN_TIPO = 0"));
        g.beneficiariosExterior = conta(QStringLiteral("Select count(*) As Total from TB_REMESSA"));
        t.end();
    }
    // The summary runs its own queries on this connection, so it must be calculated before the
    // disconnect below. Its totals do not include the accumulated income gathered above;
    // PreencheDeclaracao adds the two when it prints.
    TResumo resumo;
    resumo.CalculaPorSql(&banco);
    g.rendimento = resumo.TotalRendimento.GetValor();
    g.deducoes = resumo.TotalDeducoes.GetValor();
    g.irrf = resumo.TotalIrrf.GetValor();
    g.isentos = resumo.TotalIsentos.GetValor();
    g.rendimentoSuspenso = resumo.TotalRendimentoSubJudice.GetValor();
    g.deducoesSuspensas = resumo.TotalDeducoesSubJudice.GetValor();
    g.irrfSuspenso = resumo.TotalIrrfSubJudice.GetValor();
    g.depositoJudicial = resumo.TotalDepositoSubJudice.GetValor();
    g.compensacaoAno = resumo.TotalAnoAtual.GetValor();
    g.compensacaoAnteriores = resumo.TotalAnoAnterior.GetValor();
    g.remessa = resumo.TotalRemessa.GetValor();
    g.retidoRemessa = resumo.TotalRetidoRemessa.GetValor();
    // The summary holds quantities as money amounts, one unit being MoneyUnidade, so the division
    // gives back the plain count. Conta does the reverse when printing.
    g.operadoras = int(resumo.QuantidadeOperadoras.GetValor() / MoneyUnidade);
    g.titulares = int(resumo.QuantidadeTitulares.GetValor() / MoneyUnidade);
    g.dependentes = int(resumo.QuantidadeDependentes.GetValor() / MoneyUnidade);
    g.planoSaude = SomaCentavos(resumo.TotalTitulares.GetValor(), resumo.TotalDependentes.GetValor());
    banco.disconnect();
    return true;
}

// --- The form ------------------------------------------------------------------------------------

// The form's bands (its Bandas, a class with a name other units may see)
// hold these: they are of a namespace with a name too, not of this unit's
// anonymous one.
namespace relatogerencial {

// A band of rows with four columns: a caption, a second caption or value, and
// two right-aligned figures. Rows that do not print take no room.
class TGrade {
public:
    // Creates all the labels once, for the largest number of rows the band will need; Mostra later
    // only fills, moves and hides them. Names join prefix, row and column, so row 3, column 2 of
    // "Totais" is "Totais3_2". The grid keeps plain pointers to the band and its labels and must
    // not be used after they are gone.
    TGrade(ReportBand *banda, const QString &prefixo, int linhas, const qreal (&x)[4], const qreal (&larguras)[4])
        : banda_(banda), direita_(x[3] + larguras[3]), largura1_(larguras[1])
    {
        for (int i = 0; i < linhas; ++i) {
            std::array<ReportLabel *, 4> l{};
            for (int c = 0; c < 4; ++c) {
                l[size_t(c)] = AddReportLabel(banda, prefixo + QStringLiteral("%1_%2").arg(i).arg(c), QString(), x[c], 0,
                                              larguras[c], 8);
                // The last two columns hold the figures, or "R$" and the amount, which line up at
                // their right edges.
                if (c >= 2)
                    l[size_t(c)]->setAlignment(Qt::AlignRight);
            }
            linhas_.push_back(l);
        }
    }

    // One row to show. The number of texts matters as well as their content: with two or fewer,
    // Mostra treats the row as having no figures.
    struct Linha {
        QStringList textos; // up to four
        bool negrito = false;
        qreal espaco = 0;   // extra room above
    };

    // Lays the given rows out from topo downwards and sets the band's height to fit. Rows beyond
    // the labels created in the constructor are not shown, so the count given there must cover the
    // longest list. Three rows with 2 extra above the first stand at 6, 19 and 32, and the band
    // becomes 49 high.
    void Mostra(const QList<Linha> &linhas, qreal topo = 4)
    {
        qreal y = topo;
        for (size_t i = 0; i < linhas_.size(); ++i) {
            const bool ha = int(i) < linhas.size();
            // Visibility is set both ways, since a row hidden for one declaration may be needed
            // for the next.
            for (ReportLabel *l : linhas_[i])
                l->setVisible(ha);
            if (!ha)
                continue;
            const Linha &m = linhas.at(int(i));
            y += m.espaco;
            // A value of a row without figures (a declarant's name) takes the
            // row's width; wider than that, it goes on in the lines below,
            // broken at blanks, and the rows after it move down.
            const bool semValores = m.textos.size() <= 2;
            for (int c = 0; c < 4; ++c) {
                ReportLabel *l = linhas_[i][size_t(c)];
                // Columns without a text are emptied, or they would still show the previous
                // declaration's value.
                l->setText(c < m.textos.size() ? m.textos.at(c) : QString());
                // A caption is bold when something accompanies it, as in "CPF:" with its number,
                // whose value stays normal. A row with a single text is bold only if negrito asks
                // for it.
                l->setBold(m.negrito || (c == 0 && !m.textos.value(0).isEmpty() && m.textos.size() > 1));
                // The width and growth are set again on every fill because a row can change its
                // kind. Row 8 of the first band is the person responsible for a CNPJ but the
                // heading of the quantities for a CPF, so its second column goes from 408 wide
                // back to 160.
                if (c == 1) {
                    l->setWidth(semValores ? direita_ - l->left() : largura1_);
                    l->setGrows(semValores);
                }
                l->setTop(y);
            }
            // Every row advances by one line height only; room for a value that wraps comes from
            // the label's growth, not from this sum.
            y += 13;
        }
        banda_->setHeight(y + 4);
    }

private:
    ReportBand *banda_;
    qreal direita_, largura1_; // the row's right edge; the value column's width
    std::vector<std::array<ReportLabel *, 4>> linhas_;
};

} // namespace relatogerencial

using relatogerencial::TGrade;

namespace {

// Scales a count up to a money amount so that the money formatter can print it.
QString Conta(int n)
{
    return MoneyParaTexto(Money(n) * MoneyUnidade, 0, true);
}

// A caption with an amount: "R$" and the amount in their columns.
QStringList Reais(const QString &legenda, Money valor)
{
    // Fills all four columns, with the second left empty. That makes it a row with figures, so
    // Mostra keeps the second column at its normal width and off the "R$".
    return {legenda, QString(), QStringLiteral("R$"), FormataValor(valor)};
}

} // namespace

// Holds what is touched after construction: the grids, which this structure owns, and plain
// pointers to the bands and labels that are filled or switched later.
struct TFoRelatoGerencial::Bandas {
    ReportBand *QRBCabecPagina = nullptr;
    ReportImage *QRImage1 = nullptr;
    ReportBand *QRBand1 = nullptr;
    std::unique_ptr<TGrade> declarante;
    ReportBand *totais = nullptr, *compensacao = nullptr, *exterior = nullptr, *planoSaude = nullptr,
               *codigos = nullptr;
    std::unique_ptr<TGrade> gradeTotais, gradeCompensacao, gradeExterior, gradePlano;
    ReportLabel *lbCodigos = nullptr;
    ReportLabel *qrlVersao = nullptr;
};

// The paper size and orientation come before CriaBandas, which reads the usable width to place its
// elements. The callbacks capture this, so the form must stay at the same address while the report
// can run.
TFoRelatoGerencial::TFoRelatoGerencial() : b_(std::make_unique<Bandas>())
{
    QRRelatoGerencial.setTitle(QStringLiteral("Relatório gerencial"));
    QRRelatoGerencial.setPaperSize(QPageSize::A4);
    QRRelatoGerencial.setOrientation(QPageLayout::Portrait);
    CriaBandas();
    QRRelatoGerencial.beforePrint = [this](Report &) { BeforePrint(); };
    QRRelatoGerencial.needData = [this](bool &more) { NeedData(more); };
}

// Defined here, where Bandas is complete, because the unique_ptr cannot destroy a type that is
// only declared.
TFoRelatoGerencial::~TFoRelatoGerencial() = default;

// Builds the page header, the detail band with its chain of child bands, and the page footer. Only
// fixed texts are set here; what varies by declaration is left empty for PreencheDeclaracao.
void TFoRelatoGerencial::CriaBandas()
{
    Bandas &b = *b_;
    Report &r = QRRelatoGerencial;
    const qreal w = r.usableWidth();

    b.QRBCabecPagina = r.band(BandType::PageHeader);
    b.QRBCabecPagina->setHeight(60);
    b.QRImage1 = b.QRBCabecPagina->add<ReportImage>(QStringLiteral("QRImage1"));
    b.QRImage1->setGeometry(w - 64, 0, 64, 54);
    b.QRImage1->setCenter(true);
    AddReportLabel(b.QRBCabecPagina, QStringLiteral("QRLabel1"), QStringLiteral("Relatório gerencial"), 0, 12, 0, 14, true);
    ReportShape *traco = b.QRBCabecPagina->add<ReportShape>(QStringLiteral("QRShape1"), ReportShape::HorizontalLine);
    traco->setGeometry(0, 56, w, 1);
    // The emblem is fetched each time the header prints, not when the form is built.
    b.QRBCabecPagina->beforePrint = [this](ReportBand &, bool &) { b_->QRImage1->setImage(ReportEmblem()); };

    // The columns adjoin: 0 to 310, 310 to 470, 470 to 570 and 570 to 718. The last edge is also
    // where a value without figures ends.
    const qreal x[4] = {0, 310, 470, 570};
    const qreal larguras[4] = {310, 160, 100, 148};
    b.QRBand1 = r.band(BandType::Detail);
    // The longest list, that of a CNPJ, has 19 rows, so 24 leaves room for a few more; beyond that
    // this number must grow.
    b.declarante = std::make_unique<TGrade>(b.QRBand1, QStringLiteral("Declarante"), 24, x, larguras);

    // The amounts right-aligned, each "R$" at one left position before them.
    const qreal xv[4] = {20, 320, 490, 505};
    // The "R$" column is 15 wide and ends at 505, where the amount column starts; the amounts end
    // at 615.
    const qreal lv[4] = {300, 80, 15, 110};
    // Each following band is made a child of the one before, which ties all the sections to the
    // same detail record and fixes their order.
    b.totais = b.QRBand1->childBand(QStringLiteral("QRChildBand1"));
    b.gradeTotais = std::make_unique<TGrade>(b.totais, QStringLiteral("Totais"), 12, xv, lv);
    b.compensacao = b.totais->childBand(QStringLiteral("QRChildBand2"));
    b.gradeCompensacao = std::make_unique<TGrade>(b.compensacao, QStringLiteral("Compensacao"), 3, xv, lv);
    b.exterior = b.compensacao->childBand(QStringLiteral("QRChildBand3"));
    b.gradeExterior = std::make_unique<TGrade>(b.exterior, QStringLiteral("Exterior"), 3, xv, lv);
    b.planoSaude = b.exterior->childBand(QStringLiteral("QRChildBand4"));
    b.gradePlano = std::make_unique<TGrade>(b.planoSaude, QStringLiteral("Plano"), 2, xv, lv);
    b.codigos = b.planoSaude->childBand(QStringLiteral("QRChildBand5"));
    AddReportLabel(b.codigos, QStringLiteral("QRLabelCodigos"), QStringLiteral("Códigos de receita"), 0, 4, 0, 9, true);
    b.lbCodigos = AddReportLabel(b.codigos, QStringLiteral("lbCodigos"), QString(), 20, 20, w - 20, 8);
    // The number of codes differs by declaration, so the label wraps and stretches when the list
    // is wider than one line.
    b.lbCodigos->setWordWrap(true);
    b.lbCodigos->setAutoStretch(true);
    ReportShape *fim = b.codigos->add<ReportShape>(QStringLiteral("QRShape2"), ReportShape::HorizontalLine);
    fim->setGeometry(0, 38, w, 1);
    b.codigos->setHeight(44);

    ReportBand *rodape = r.band(BandType::PageFooter);
    rodape->setHeight(22);
    ReportShape *t2 = rodape->add<ReportShape>(QStringLiteral("QRShape3"), ReportShape::HorizontalLine);
    t2->setGeometry(0, 1, w, 1);
    ReportLabel *data = rodape->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::Date, QStringLiteral("Data: "));
    data->setFontSize(8);
    data->setGeometry(0, 5, 0, RecordContext::lineHeight(data->font()));
    data->setAutoSize(true);
    ReportLabel *pagina = rodape->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::PageNumber,
                                                    QStringLiteral("Página "));
    pagina->setFontSize(8);
    pagina->setGeometry(w / 2 - 30, 5, 0, RecordContext::lineHeight(pagina->font()));
    pagina->setAutoSize(true);
    // Left empty here; ImprimeGerencial passes this label's name to PrepareReportForm, so the two
    // must be changed together.
    b.qrlVersao = AddReportLabel(rodape, QStringLiteral("qrlVersao"), QString(), w - 80, 5, 80, 8);
    b.qrlVersao->setAlignment(Qt::AlignRight);
}

// Stores the input of the next run without starting it. The position in the list is not reset here
// but in BeforePrint, so that every preparation of the report starts from the first declaration.
void TFoRelatoGerencial::Prepara(std::vector<TDeclaracaoCatalogo> declaracoes, const TProgressoRelatorio &progresso,
                                 int tipoImpressao)
{
    declaracoes_ = std::move(declaracoes);
    progresso_ = progresso;
    tipoImpressao_ = tipoImpressao;
}

void TFoRelatoGerencial::BeforePrint()
{
    QRRelatoGerencial.setPaperSize(QPageSize::A4);
    QRRelatoGerencial.setOrientation(QPageLayout::Portrait);
    proxima_ = 0;
    entregues_ = 0;
    if (Visualizar) {
        // Cleared before the preview is attached, so the request holds for a single preparation
        // and a later one does not attach it again.
        Visualizar = false;
        AttachPreviewPrinter(QRRelatoGerencial);
    }
}

// Delivers at most one declaration per call. Files that cannot be opened are reported and passed
// over within the same call, so they do not end the report or print an empty record. more stays
// false when the list runs out or the progress callback asks to stop.
void TFoRelatoGerencial::NeedData(bool &more)
{
    more = false;
    const int total = int(declaracoes_.size());
    while (proxima_ < declaracoes_.size()) {
        const TDeclaracaoCatalogo &d = declaracoes_[proxima_++];
        // Counts failed files as well, so that the percentage still reaches 100 when some are left
        // out.
        ++entregues_;
        // Made anew for each file, as LeDeclaracaoGerencial adds to what it is given.
        TDadosGerencial g;
        QString erro;
        const QString arquivo = AppPaths::findNoCase(AppPaths::withoutTrailingSeparators(AppPaths::dataDir()),
                                                     d.arquivo);
        const bool lido = LeDeclaracaoGerencial(arquivo, g, erro);
        if (!lido)
            // The file is reported and left out; the program goes on.
            CaixaMensagem(erro, TErro::Erro);
        // The product is taken in 64 bits so that a long list cannot overflow it. With three
        // declarations the steps are 33, 66 and 100.
        const bool segue =
            InformaProgresso(QRRelatoGerencial, progresso_, int(qint64(entregues_) * 100 / qMax(1, total)));
        if (lido) {
            PreencheDeclaracao(d, g);
            // A false answer from the progress call withholds this declaration too and ends the
            // report, although its bands are already filled.
            more = segue;
            return;
        }
        if (!segue)
            return;
    }
    InformaProgresso(QRRelatoGerencial, progresso_, 100);
}

// Writes one declaration into all the bands, combining the catalogue row d with the figures g from
// its file. Several counts are printed as 0 when the matching catalogue flag is off, whatever the
// file holds.
void TFoRelatoGerencial::PreencheDeclaracao(const TDeclaracaoCatalogo &d, const TDadosGerencial &g)
{
    using L = TGrade::Linha;
    QList<L> linhas;
    linhas << L{{QStringLiteral("Declarante:")}, true, 2};
    linhas << L{{d.cpf ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"), d.ni}};
    linhas << L{{d.cpf ? QStringLiteral("Nome:") : QStringLiteral("Nome empresarial:"), d.nome}};
    linhas << L{{QStringLiteral("Ano-calendário:"), d.ano}};
    QString gravacao;
    // A date of zero or below counts as absent and prints as blank.
    if (d.dataGeracao > 0)
        gravacao = datetimevalue::toDateTime(d.dataGeracao).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    linhas << L{{QStringLiteral("Data de gravação:"), gravacao}};
    // The general caption is used unless a CPF declaration has the special situation marked and a
    // known event type, 1 or 2, which names the event itself. The answer beside it depends on the
    // flag alone.
    QString situacao = d.cpf ? QStringLiteral("Encerramento de espólio/saída definitiva do país:")
                             : QStringLiteral("Extinção:");
    if (d.cpf && d.situacaoEspecial && d.tipoEvento == 1)
        situacao = QStringLiteral("Encerramento de espólio:");
    else if (d.cpf && d.situacaoEspecial && d.tipoEvento == 2)
        situacao = QStringLiteral("Saída definitiva do país:");
    linhas << L{{situacao, d.situacaoEspecial ? QStringLiteral("Sim") : QStringLiteral("Não")}};
    linhas << L{{QStringLiteral("Tipo:"),
                 d.tipoDeclaracao == QLatin1String("R") ? QStringLiteral("Retificadora") : QStringLiteral("Original")}};
    if (!d.cpf)
        linhas << L{{QStringLiteral("CPF do responsável perante CNPJ:"), d.respCnpj}};
    // The dash is added only if there is a number or a name, so an absent person leaves the value
    // blank and not " - ".
    linhas << L{{QStringLiteral("Responsável pelo preenchimento:"),
                 d.responsavelNi.isEmpty() && d.responsavelNome.isEmpty()
                     ? QString()
                     : d.responsavelNi + QStringLiteral(" - ") + NomeCapitalizado(d.responsavelNome, tipoImpressao_)}};
    linhas << L{{QString(), QString(), QStringLiteral("Quantidades"), QStringLiteral("Beneficiários/código")}, true, 6};
    linhas << L{{QStringLiteral("Declarante"), QStringLiteral("Beneficiários"), QString(), Conta(g.itensDeclarante)}};
    linhas << L{{QString(), QStringLiteral("Rendimentos recebidos acumuladamente"), QString(), Conta(g.rraDeclarante)}};
    // Funds and court processes are listed for a CNPJ only, so a CPF declaration has fewer rows
    // and the grid hides the rest.
    if (!d.cpf) {
        linhas << L{{QStringLiteral("Fundos ou clubes de investimento"), QString(),
                     Conta(d.administradorFC ? g.fundos : 0), Conta(g.beneficiariosFundos)}};
        const QString justica[3] = {QStringLiteral("Federal"), QStringLiteral("Trabalho"),
                                    QStringLiteral("Estadual/Distrito Federal")};
        // Only the first of the three rows carries the caption; the order of justica must follow
        // process types 1 to 3, which fill entries 0 to 2.
        for (int k = 0; k < 3; ++k)
            linhas << L{{k == 0 ? QStringLiteral("Justiça") : QString(), justica[k], Conta(g.processos[k]),
                         Conta(g.beneficiariosProcessos[k])}};
        linhas << L{{QString(), QStringLiteral("Rendimentos recebidos acumuladamente"), QString(),
                     Conta(d.advogado ? g.rraJustica : 0)}};
    }
    linhas << L{{QStringLiteral("Pagamento a residentes ou domiciliados no exterior"), QString(),
                 Conta(g.pagamentosExterior), Conta(d.remessa ? g.beneficiariosExterior : 0)}};
    // The last column adds holders and dependants: 10 and 4 print as 14.
    linhas << L{{QStringLiteral("Plano privado de assistência a saúde"), QStringLiteral("(titulares/dependentes)"),
                 Conta(d.planoSaude ? g.operadoras : 0), Conta(d.planoSaude ? g.titulares + g.dependentes : 0)}};
    b_->declarante->Mostra(linhas);

    QList<L> totais;
    totais << L{{QStringLiteral("Totais")}, true, 2};
    // The ordinary totals and the accumulated income are added only here: 1.000,00 and 250,00
    // print as 1.250,00. The suspended amounts further down have no such part.
    totais << L{Reais(QStringLiteral("Rendimentos tributáveis:"), SomaCentavos(g.rendimento, g.rraRendimento))};
    totais << L{Reais(QStringLiteral("Deduções:"), SomaCentavos(g.deducoes, g.rraDeducoes))};
    totais << L{Reais(QStringLiteral("Imposto retido na fonte:"), SomaCentavos(g.irrf, g.rraRetido))};
    totais << L{Reais(QStringLiteral("Rendimentos isentos:"), SomaCentavos(g.isentos, g.rraMolestia))};
    totais << L{Reais(QStringLiteral("Despesa com ação judicial"), g.rraCustas)};
    totais << L{{QStringLiteral("Tributação com exigibilidade suspensa")}, true, 4};
    totais << L{Reais(QStringLiteral("Rendimentos tributáveis:"), g.rendimentoSuspenso)};
    totais << L{Reais(QStringLiteral("Deduções:"), g.deducoesSuspensas)};
    totais << L{Reais(QStringLiteral("Imposto retido na fonte:"), g.irrfSuspenso)};
    totais << L{Reais(QStringLiteral("Depósito judicial:"), g.depositoJudicial)};
    b_->gradeTotais->Mostra(totais);

    b_->gradeCompensacao->Mostra({L{{QStringLiteral("Compensação de imposto por decisão judicial")}, true, 2},
                                  L{Reais(QStringLiteral("Ano-calendário:"), g.compensacaoAno)},
                                  L{Reais(QStringLiteral("Anos anteriores:"), g.compensacaoAnteriores)}});
    // Set for every declaration, on or off, because the band keeps its state from the previous
    // one.
    b_->exterior->setEnabled(d.remessa);
    b_->gradeExterior->Mostra(
        {L{{QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior")}, true, 2},
         L{Reais(QStringLiteral("Rendimentos tributáveis:"), g.remessa)},
         L{Reais(QStringLiteral("Imposto retido na fonte:"), g.retidoRemessa)}});
    b_->planoSaude->setEnabled(d.planoSaude);
    b_->gradePlano->Mostra({L{{QStringLiteral("Operadoras - Plano de saúde")}, true, 2},
                            L{Reais(QStringLiteral("Valor pago:"), g.planoSaude)}});
    // Either type of accumulated income is enough to bring 1889 into the list, even if no item
    // uses that code.
    b_->lbCodigos->setText(ListaCodigosGerencial(g.codigos, g.rraDeclarante + g.rraJustica > 0));
}

// Runs the whole report: takes the form, reads the catalogue, stores the input and then prints or
// previews. The catalogue is read completely before the first declaration file is opened.
void ImprimeGerencial(TColecaoZorv &colecao, bool visualizar, const TProgressoRelatorio &progresso, int tipoImpressao)
{
    // With ReturnWhenOpen, a call made while a run is still open is skipped and returns without
    // touching the form in use.
    ReportRunFrame<TFoRelatoGerencial> frame(FoRelatoGerencial, ReportInstance::ReturnWhenOpen);
    if (frame.skipped())
        return;
    TFoRelatoGerencial &form = *frame.form();

    // What the catalogue says of every declaration, read once from its rows.
    // Loading the rows into declaration objects would open each declaration's
    // file on the program's declaration connection (and make a missing one
    // again from the template); the report reads the rows alone and opens
    // each file on a connection of its own.
    Q_UNUSED(colecao);
    const std::vector<TDeclaracaoCatalogo> declaracoes = LeCatalogoGerencial(TColecao::BancoComum());
    form.Prepara(declaracoes, progresso, tipoImpressao);
    PrepareReportForm(form.report(), true, QStringLiteral("qrlVersao"));
    // Must be set before RunReport, since BeforePrint reads it when the preparation starts.
    form.Visualizar = visualizar;
    RunReport(form.report(), visualizar);
}
