/*
 * Reads a declaration's monthly figures by revenue code and prints them as an A4 landscape report.
 * MontaTotalMensal fills the figures within one transaction, and the form then works from memory
 * alone. NeedData steps through the group rows, while the band handlers built in CriaBandas look
 * up each row's related figures by upper-cased keys and hand text rows to TBlocoMeses for layout.
 * The current row index, the sub-detail counters and the borrowed data pointers are shared among
 * these handlers. Prepara must therefore run before the report starts, and the figures must stay
 * alive until it has finished.
 */
#include "reports/FRelatoTotalMensalCodigo2010.h"

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Responsavel.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"

// ImprimeTotalMensalCodigoCom hands this pointer to its ReportRunFrame, which supplies the form
// for the run and releases it on the way out. Code elsewhere should not keep a copy of it beyond a
// run.
TFoRelatoTotalMensalCodigo2010 *FoRelatoTotalMensalCodigo2010 = nullptr;

// --- Reading the figures -----------------------------------------------------------------

namespace {

// Trimming matters beyond looks: Firebird pads CHAR columns with blanks, and several of these
// texts become map keys that later have to match exactly.
QString TextoCampo(const fb::Statement &q, int i)
{
    return q.field(i).asString().trimmed();
}

// Reads `quantos` consecutive columns and leaves `coluna` on the one after them, so calls can be
// chained in the order of the SELECT list. `quantos` must not exceed N, as the index is not
// checked.
template <size_t N> void LeMeses(const fb::Statement &q, int &coluna, std::array<Money, N> &meses, int quantos)
{
    for (int m = 0; m < quantos; ++m)
        meses[size_t(m)] = q.field(coluna++).asMoney();
}

} // namespace

// Appends to the group and accumulated-income lists and fills the maps, so `dados` should arrive
// empty; a second call on the same object would repeat the group rows. The column positions used
// below are tied to the SELECT lists of the query texts and must change together with them.
void MontaTotalMensal(fb::Database *banco, const QString &ano, TDadosTotalMensal &dados)
{
    // One read-only transaction serves all the queries below. With read_committed each statement
    // sees what is committed when it runs, and nowait makes a lock conflict fail at once instead
    // of blocking the report.
    fb::Transaction t(banco, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                              QStringLiteral("nowait")});
    // Runs a query that has no parameters and calls `linha` once per row; an empty result makes no
    // call, which leaves the target map or list as it was.
    const auto consulta = [&](const QString &sql, const std::function<void(const fb::Statement &)> &linha) {
        fb::Statement q(banco, &t);
        q.setSql(sql);
        for (q.open(); !q.eof(); q.next())
            linha(q);
    };

    // Five identifying columns come first, then thirteen per family: the first family takes
    // columns 5 to 17, the second starts at 18. The row order of this query is the printing order,
    // so rows of one source have to be adjacent to stay in one group.
    consulta(TextoConsultaGrupos(ano), [&](const fb::Statement &q) {
        TLinhaGrupo g;
        g.tipo = q.field(0).asInt();
        g.codigo = TextoCampo(q, 1);
        g.pfPjAmbos = TextoCampo(q, 2);
        g.cpfCnpj = TextoCampo(q, 3);
        g.nome = TextoCampo(q, 4);
        int c = 5;
        for (auto &familia : g.valores)
            LeMeses(q, c, familia, 13);
        dados.grupos.push_back(std::move(g));
    });
    // Keyed by revenue code alone, without the source. After the thirteen-column families come
    // three single annual amounts, read through the same running index `c`; their order here must
    // follow the SELECT list.
    consulta(TextoConsultaIsentos(), [&](const fb::Statement &q) {
        TIsentosCodigo &i = dados.isentos[TextoCampo(q, 0).toUpper()];
        int c = 1;
        for (auto &familia : i.valores)
            LeMeses(q, c, familia, 13);
        i.outro = q.field(c++).asMoney();
        i.lucrosDividendos = q.field(c++).asMoney();
        i.titularSocio = q.field(c++).asMoney();
    });
    // The two families differ in length: `copa` has twelve months in columns 1 to 12, `bolsa` has
    // thirteen values in columns 13 to 25.
    consulta(TextoConsultaCopaBolsa(), [&](const fb::Statement &q) {
        TCopaBolsaCodigo &cb = dados.copaBolsa[TextoCampo(q, 0).toUpper()];
        int c = 1;
        LeMeses(q, c, cb.copa, 12);
        LeMeses(q, c, cb.bolsa, 13);
    });
    // The key is source kind, code and source number, the last two in upper case. The detail band
    // and the first sub-detail build the same key in the same order; a change to one of them must
    // be made in the others.
    consulta(TextoConsultaJudiciais(), [&](const fb::Statement &q) {
        auto &j = dados.judiciais[{q.field(0).asInt(), TextoCampo(q, 1).toUpper(), TextoCampo(q, 2).toUpper()}];
        int c = 3;
        for (auto &familia : j)
            LeMeses(q, c, familia, 13);
    });
    // The payments are gathered as plain rows first, because the summary per code is worked out in
    // memory by ResumoMensalRemessa once the whole list is there. A null in the second column is
    // passed on as 0.
    std::vector<TMesRemessa> meses;
    consulta(TextoConsultaRemessa(), [&](const fb::Statement &q) {
        meses.push_back({TextoCampo(q, 0), q.field(1).isNull() ? 0 : q.field(1).asInt(), q.field(2).asMoney(),
                         q.field(3).asMoney()});
    });
    dados.remessas = ResumoMensalRemessa(meses);
    consulta(TextoConsultaCodigosRemessa(),
             [&](const fb::Statement &q) { dados.descricoesRemessa[TextoCampo(q, 0).toUpper()] = TextoCampo(q, 1); });
    // One row per kind of accumulated income, kept in query order; QRSubDetail3 prints them in
    // that same order and NeedData looks at the first one to decide on a page break.
    consulta(TextoConsultaRRA(), [&](const fb::Statement &q) {
        TLinhaRRAMensal r;
        r.tipo = TextoCampo(q, 0);
        int c = 1;
        for (auto &familia : r.valores)
            LeMeses(q, c, familia, 13);
        dados.rra.push_back(std::move(r));
    });
    {
        // This query needs the year as a parameter, which `consulta` cannot pass, so it has a
        // statement of its own. The block closes that statement before the next query starts.
        fb::Statement q(banco, &t);
        q.setSql(QStringLiteral("SELECT COD_RETENCAO, RESUMO FROM CODRET\nWHERE ANO = :ANO\nORDER BY CODRET.cod_retencao"));
        q.setParam(QStringLiteral("ANO"), ano);
        for (q.open(); !q.eof(); q.next())
            dados.resumosCodigo[TextoCampo(q, 0).toUpper()] = TextoCampo(q, 1);
    }
    // Indexed by the source's number in upper case, so the page heading can find the lawyer of a
    // process from the group row. The first value after the key is compared there with "1" and "2"
    // to choose the captions.
    consulta(QStringLiteral("SELECT NR_PF_PJ, IN_PF_PJ_ADVOGADO, NR_ADVOGADO, NM_ADVOGADO\nFROM FONTES\n"
                            "WHERE FONTES.tipo_processo > 0"),
             [&](const fb::Statement &q) {
                 dados.advogados[TextoCampo(q, 0).toUpper()] = {TextoCampo(q, 1), TextoCampo(q, 2), TextoCampo(q, 3)};
             });
    // Ends the transaction once the last row has been copied; from here on the report needs no
    // database access for its figures.
    t.end();
}

// --- The form ----------------------------------------------------------------------------

namespace {

// Fourteen entries in column order: indexes 0 to 11 are the months, 12 is "Total" and 13 is the
// 13th salary. Cabecalho and the value builders depend on these positions.
const QStringList &CabecalhoMeses()
{
    static const QStringList c{QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"),
                               QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                               QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"),
                               QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez"),
                               QStringLiteral("Total"), QStringLiteral("13º")};
    return c;
}

// A row of a block: a bold caption over a line of fourteen columns (twelve
// months, "Total", "13º"); a heading row carries the month headings.
struct TLinhaMes {
    QString legenda;
    QStringList valores;
    // A heading row gets a larger caption, bold values and 15 units of space under the caption
    // instead of 12.
    bool titulo = false;
};

// Works on a copy of the shared list and blanks entries rather than removing them, so the columns
// keep their places. For example, Cabecalho(false, false) gives fourteen strings of which just
// number 12, "Total", has text.
QStringList Cabecalho(bool meses, bool com13)
{
    QStringList c = CabecalhoMeses();
    if (!meses)
        for (int i = 0; i < 12; ++i)
            c[i].clear();
    if (!com13)
        c[13].clear();
    return c;
}

// Twelve months, their total and (when shown) the 13th salary.
QStringList Valores(const TMeses13 &m, bool com13, int quantos = 13)
{
    QStringList v;
    // The total covers the twelve months and leaves the 13th salary out. With 100.00 in each month
    // and 100.00 as the 13th, the "Total" column shows 1,200.00 and the last column 100.00 beside
    // it.
    Money total = 0;
    for (int i = 0; i < 12; ++i) {
        v << FormataValor(m[size_t(i)]);
        total = SomaCentavos(total, m[size_t(i)]);
    }
    v << FormataValor(total);
    // The last string is added even when it is empty, so the row still has fourteen values.
    v << (com13 && quantos == 13 ? FormataValor(m[12]) : QString());
    return v;
}

// For figures without a 13th salary. The total comes from the caller and is not checked against
// the months; the fourteenth value is left blank.
QStringList ValoresDoze(const TMeses12 &m, Money total)
{
    QStringList v;
    for (Money x : m)
        v << FormataValor(x);
    v << FormataValor(total) << QString();
    return v;
}

// An annual amount in the "Total" column.
QStringList SoTotal(Money valor)
{
    // Twelve empty strings push the amount to index 12, under "Total"; the last one fills the
    // 13th-salary column.
    QStringList v;
    for (int i = 0; i < 12; ++i)
        v << QString();
    v << FormataValor(valor) << QString();
    return v;
}

} // namespace

// The form's bands (its Bandas, a class with a name other units may see)
// hold these: they are of a namespace with a name too, not of this unit's
// anonymous one.
namespace relatototalmensal {

// A fixed pool of caption and value labels on one band, created once and refilled for each record.
// Mostra places the rows from the top down and fits the band's height to them. Rows beyond the
// size of the pool are not shown, so the number given to the constructor must cover the longest
// list a handler can build.
class TBlocoMeses {
public:
    // Splits the width into fourteen equal columns, leaving 3 units of gap in each. `prefixo` goes
    // into the label names, so blocks with different prefixes get different names within the
    // report.
    TBlocoMeses(ReportBand *banda, const QString &prefixo, int linhas, qreal largura) : banda_(banda)
    {
        const qreal coluna = largura / 14;
        for (int i = 0; i < linhas; ++i) {
            Linha l;
            l.legenda = AddReportLabel(banda, prefixo + QStringLiteral("Legenda%1").arg(i), QString(), 0, 0, largura, 8,
                                       true);
            for (int c = 0; c < 14; ++c) {
                ReportLabel *v = AddReportLabel(banda, prefixo + QStringLiteral("V%1_%2").arg(i).arg(c), QString(),
                                                c * coluna, 0, coluna - 3, 7);
                v->setAlignment(Qt::AlignRight);
                // The largest amounts are wider than a month's column.
                v->setShrinkToFit(true);
                l.valores.push_back(v);
            }
            linhas_.push_back(std::move(l));
        }
    }

    // Starts at 2 and adds 27 units for a heading with values (15 + 12) and 24 for an ordinary row
    // (12 + 12). A heading with two rows thus ends at 2 + 27 + 24 + 24 = 77, and the band becomes
    // 83 high with the 6 units of bottom space.
    void Mostra(const QList<TLinhaMes> &linhas)
    {
        qreal y = 2;
        for (size_t i = 0; i < linhas_.size(); ++i) {
            Linha &l = linhas_[i];
            const bool ha = int(i) < linhas.size();
            // Visibility is set anew on each call because the labels are reused: a row hidden for
            // a short record must come back for a longer one.
            l.legenda->setVisible(ha && !linhas.at(int(i)).legenda.isEmpty());
            for (ReportLabel *v : l.valores)
                v->setVisible(ha);
            // An unused row adds nothing to `y`; its old text stays in the hidden labels until the
            // row is needed again.
            if (!ha)
                continue;
            const TLinhaMes &m = linhas.at(int(i));
            if (!m.legenda.isEmpty()) {
                l.legenda->setText(m.legenda);
                l.legenda->setFontSize(m.titulo ? 9 : 8);
                l.legenda->setTop(y);
                y += m.titulo ? 15 : 12;
            }
            for (int c = 0; c < 14; ++c) {
                ReportLabel *v = l.valores[size_t(c)];
                // A row with fewer than fourteen values is padded with empty text, which also
                // wipes what the previous record left in those columns.
                v->setText(c < m.valores.size() ? m.valores.at(c) : QString());
                v->setBold(m.titulo);
                v->setTop(y);
            }
            // A row without values, such as the title of the accumulated income, takes just the
            // height of its caption.
            y += m.valores.isEmpty() ? 0 : 12;
        }
        banda_->setHeight(y + 6);
    }

private:
    // Pointers to labels placed on the band. This class does not delete them, so a block must not
    // be used after its band is gone.
    struct Linha {
        ReportLabel *legenda = nullptr;
        std::vector<ReportLabel *> valores;
    };
    ReportBand *banda_;
    std::vector<Linha> linhas_;
};

} // namespace relatototalmensal

using relatototalmensal::TBlocoMeses;

namespace {

// The source block's second column: the lawyer's number (a fund's name
// takes the rest of the line instead).
constexpr qreal kColunaNumeroAdvogado = 170;

ReportLabel *Rotulo(ReportBand *banda, const QString &nome, const QString &texto, qreal x, qreal y, qreal largura = 0,
                    qreal tamanho = 8, bool negrito = false)
{
    return AddReportLabel(banda, nome, texto, x, y, largura, tamanho, negrito);
}

// A vertical line ignores `largura` and takes its length from `altura`; a horizontal one does the
// reverse. The thickness is 1 in both cases.
ReportShape *Linha(ReportBand *banda, const QString &nome, qreal x, qreal y, qreal largura, bool vertical = false,
                   qreal altura = 1)
{
    ReportShape *s = banda->add<ReportShape>(nome, vertical ? ReportShape::VerticalLine : ReportShape::HorizontalLine);
    s->setGeometry(x, y, vertical ? 1 : largura, vertical ? altura : 1);
    return s;
}

} // namespace

// Handles to the parts of the report that handlers change later, filled in by CriaBandas. The band
// and label pointers are plain references into the report, whereas the TBlocoMeses objects belong
// to this struct.
struct TFoRelatoTotalMensalCodigo2010::Bandas {
    ReportBand *QRBCabecPagina = nullptr;
    ReportImage *Image1 = nullptr;
    ReportLabel *lbAno = nullptr, *lbTipo = nullptr, *lbEvento = nullptr;
    ReportBand *bandaDadosDeclarante = nullptr;
    ReportLabel *lbTituloNi = nullptr, *lbNi = nullptr, *lbTituloNome = nullptr, *lbNome = nullptr;
    ReportLabel *lbRespCnpjTitulo = nullptr, *lbRespCnpjCpfTitulo = nullptr, *lbRespCnpj = nullptr;
    ReportLabel *lbRespCpf = nullptr, *lbRespNome = nullptr, *lbRespDdd = nullptr, *lbRespFone = nullptr,
                *lbRespFax = nullptr, *lbRespRamal = nullptr, *lbRespEmail = nullptr;
    ReportBand *qrchldbndChildBand8 = nullptr;
    ReportLabel *lbFonte = nullptr;
    ReportLabel *titulos[3] = {};
    ReportLabel *valores[3] = {};
    ReportGroup *QRGroup1 = nullptr;
    ReportBand *QRBand1 = nullptr;
    std::unique_ptr<TBlocoMeses> codigo;
    ReportSubDetail *QRSubDetail1 = nullptr, *QRSubDetail2 = nullptr, *QRSubDetail3 = nullptr;
    std::unique_ptr<TBlocoMeses> judicial, isento, rra;
    ReportBand *QRBand4 = nullptr;
    ReportLabel *lbDeclarante = nullptr, *qrlVersao = nullptr;
};

TFoRelatoTotalMensalCodigo2010::TFoRelatoTotalMensalCodigo2010() : b_(std::make_unique<Bandas>())
{
    QRRelatoTotMensalCodigo.setTitle(QStringLiteral("Total mensal por código"));
    QRRelatoTotMensalCodigo.setPaperSize(QPageSize::A4);
    // QMarginsF takes left, top, right and bottom. At 96 units to the inch, 8 mm gives 8 / 25.4 *
    // 96 = 30.2 and 15 mm gives 56.7.
    QRRelatoTotMensalCodigo.setOrientation(QPageLayout::Landscape);
    // 15 mm above and below, 8 mm at the sides.
    QRRelatoTotMensalCodigo.setMargins(QMarginsF(30.2, 56.7, 30.2, 56.7));
    // Has to follow the paper size, orientation and margins: the bands take their geometry from
    // the usable width once, and a later change of page would not move them.
    CriaBandas();
    // The handlers capture `this`, so the form must stay at the same address for as long as its
    // report can run.
    QRRelatoTotMensalCodigo.beforePrint = [this](Report &) { BeforePrint(); };
    QRRelatoTotMensalCodigo.needData = [this](bool &more) { NeedData(more); };
}

// Defined here rather than in the class because destroying the owned Bandas needs its complete
// type, known only after the struct above.
TFoRelatoTotalMensalCodigo2010::~TFoRelatoTotalMensalCodigo2010() = default;

// Returns null without data, before the first NeedData (index -1) and after the last row. Handlers
// that can run in those states test the result before using it.
const TLinhaGrupo *TFoRelatoTotalMensalCodigo2010::Atual() const
{
    if (!dados_ || indice_ < 0 || indice_ >= int(dados_->grupos.size()))
        return nullptr;
    return &dados_->grupos[size_t(indice_)];
}

// Creates the bands and attaches their handlers; the constructor calls it once. The handlers run
// much later, when Prepara has set the data, so nothing here may read `dados_` or `declaracao_`
// outside a lambda.
void TFoRelatoTotalMensalCodigo2010::CriaBandas()
{
    Bandas &b = *b_;
    Report &r = QRRelatoTotMensalCodigo;
    const qreal w = r.usableWidth();

    b.QRBCabecPagina = r.band(BandType::PageHeader);
    b.QRBCabecPagina->setHeight(62);
    Rotulo(b.QRBCabecPagina, QStringLiteral("QRLabel1"), QStringLiteral("Total mensal por código"), 0, 0, 0, 14, true);
    b.Image1 = b.QRBCabecPagina->add<ReportImage>(QStringLiteral("QRImage1"));
    b.Image1->setGeometry(w - 64, 0, 64, 56);
    b.Image1->setCenter(true);
    b.lbAno = Rotulo(b.QRBCabecPagina, QStringLiteral("lbAnoCalendario"), QString(), 0, 26, 0, 9);
    b.lbTipo = Rotulo(b.QRBCabecPagina, QStringLiteral("lbTipo"), QString(), 200, 26, 0, 9);
    b.lbEvento = Rotulo(b.QRBCabecPagina, QStringLiteral("lbDataEvento"), QString(), 0, 42, 0, 9);
    // The child bands below the page header are switched on or off from this handler too, which is
    // why it belongs to the parent band: the choice is made before the children's turn comes.
    b.QRBCabecPagina->beforePrint = [this](ReportBand &, bool &) { CabecalhoBeforePrint(); };

    // The declarant block, framed above and below, on the first page.
    ReportBand *d = b.bandaDadosDeclarante = b.QRBCabecPagina->childBand(QStringLiteral("bandaDadosDeclarante"));
    d->setHeight(112);
    Linha(d, QStringLiteral("QRShape1"), 0, 2, w);
    Linha(d, QStringLiteral("QRShape2"), 0, 108, w);
    // The left 45 % holds the declarant, the rest the person who filled in the declaration; the
    // vertical rule stands 8 units to the left of the split.
    const qreal meio = w * 0.45;
    Linha(d, QStringLiteral("QRShape3"), meio - 8, 6, 0, true, 98);
    Rotulo(d, QStringLiteral("QRLabel2"), QStringLiteral("Declarante"), 0, 6, 0, 9, true);
    b.lbTituloNi = Rotulo(d, QStringLiteral("lbTituloNi"), QString(), 0, 22, 0, 8, true);
    b.lbNi = Rotulo(d, QStringLiteral("lbNi"), QString(), 110, 22, meio - 130, 8);
    b.lbTituloNome = Rotulo(d, QStringLiteral("lbTituloNome"), QString(), 0, 36, 0, 8, true);
    // The block holds two lines of the name; a longer one grows the block.
    b.lbNome = Rotulo(d, QStringLiteral("lbNome"), QString(), 110, 36, meio - 130, 8);
    b.lbNome->setHeight(30);
    b.lbNome->setGrows(true);
    b.lbRespCnpjTitulo = Rotulo(d, QStringLiteral("QRLabel3"), QStringLiteral("Responsável perante o CNPJ"), 0, 66, 0, 8,
                                true);
    b.lbRespCnpjCpfTitulo = Rotulo(d, QStringLiteral("QRLabel4"), QStringLiteral("CPF"), 0, 80, 0, 8, true);
    b.lbRespCnpj = Rotulo(d, QStringLiteral("lbRespCnpj"), QString(), 110, 80, 0, 8);
    Rotulo(d, QStringLiteral("QRLabel5"), QStringLiteral("Responsável pelo preenchimento"), meio, 6, 0, 9, true);
    const QString titulos[7] = {QStringLiteral("CPF"), QStringLiteral("Nome "), QStringLiteral("DDD"),
                                QStringLiteral("Telefone"), QStringLiteral("Fax"), QStringLiteral("Ramal"),
                                QStringLiteral("Correio eletrônico")};
    // Addresses of the members, so the loop below can store each new label in its own field of
    // Bandas. The four arrays run in parallel and must keep the same order.
    ReportLabel **valores[7] = {&b.lbRespCpf, &b.lbRespNome, &b.lbRespDdd, &b.lbRespFone,
                                &b.lbRespFax, &b.lbRespRamal, &b.lbRespEmail};
    // CPF and name on their own lines, the telephone on one, the e-mail last.
    const qreal xs[7] = {meio, meio, meio, meio + 110, meio + 250, meio + 390, meio};
    const qreal ys[7] = {22, 36, 50, 50, 50, 50, 78};
    for (int i = 0; i < 7; ++i) {
        // Entries 2 to 5 share one line, so their values go under the captions: the DDD caption is
        // at y 50 and its value at 64. The others have the value 110 units to the right on the
        // caption's own line.
        const bool mesmaLinha = i >= 2 && i <= 5;
        Rotulo(d, QStringLiteral("QRLabelResp%1").arg(i), titulos[i], xs[i], ys[i], 0, 8, true);
        *valores[i] = Rotulo(d, QStringLiteral("lbResp%1").arg(i), QString(), mesmaLinha ? xs[i] : xs[i] + 110,
                             mesmaLinha ? ys[i] + 14 : ys[i], mesmaLinha ? 130 : w - xs[i] - 120, 8);
    }

    // The block that names the source of the page.
    ReportBand *f = b.qrchldbndChildBand8 = b.bandaDadosDeclarante->childBand(QStringLiteral("qrchldbndChildBand8"));
    f->setHeight(52);
    b.lbFonte = Rotulo(f, QStringLiteral("lbFonte"), QString(), 0, 4, 0, 9, true);
    // The middle value starts at 260 and is 170 wide, so it ends at 430, ten units short of the
    // third column. A fund's name is widened past that point in CabecalhoBeforePrint.
    const qreal colunas[3] = {0, 260, 440};
    for (int i = 0; i < 3; ++i) {
        b.titulos[i] = Rotulo(f, QStringLiteral("lbTituloFonte%1").arg(i), QString(), colunas[i], 20, 0, 8, true);
        b.valores[i] = Rotulo(f, QStringLiteral("lbValorFonte%1").arg(i), QString(), colunas[i], 34,
                              i == 0 ? 250 : (i == 1 ? kColunaNumeroAdvogado : w - colunas[i]), 8);
        b.valores[i]->setGrows(true);
    }

    // The group header on the source: a new page for funds, processes,
    // accumulated income and payments abroad.
    b.QRGroup1 = r.addGroup(QStringLiteral("QRGroup1"));
    // The header shows nothing; it is there to carry the page break that NeedData sets for each
    // row.
    b.QRGroup1->header()->setHeight(1);
    // Source kind and number make the key, while the revenue code is left out, so several codes of
    // one source stay in one group. The separator keeps pairs apart: kind 1 with number 12 gives
    // "1|12", kind 11 with number 2 gives "11|2".
    b.QRGroup1->key = [this]() -> QVariant {
        const TLinhaGrupo *g = Atual();
        return g ? QVariant(QString::number(g->tipo) + u'|' + g->cpfCnpj) : QVariant();
    };

    b.QRBand1 = r.band(BandType::Detail);
    // Eleven rows cover the longest case: the heading, seven lines of amounts, and the judicial
    // compensation with its own heading and two lines. A new line in the handler below needs a
    // larger number here.
    b.codigo = std::make_unique<TBlocoMeses>(b.QRBand1, QStringLiteral("Codigo"), 11, w);
    b.QRBand1->beforePrint = [this](ReportBand &, bool &imprime) {
        const TLinhaGrupo *g = Atual();
        if (!g) {
            // An empty report prints the heading alone.
            imprime = false;
            return;
        }
        // Accumulated income has no figures in this band; its group row serves to start
        // QRSubDetail3, which prints one block per kind.
        if (g->tipo == FonteRRA) {
            imprime = false;
            return;
        }
        // The map keys were upper-cased on reading, so lookups use this form, while the printed
        // text keeps the code as stored.
        const QString c = g->codigo.toUpper();
        // The rules for the code decide which deduction lines appear and whether the 13th salary
        // is shown. An excluded line is left out altogether, so the rows after it move up.
        const TLinhasMensais regras = RegrasLinhasMensais(g->codigo, g->pfPjAmbos);
        QString descricao;
        // Payments abroad take their description from a table of their own; the other sources use
        // the summaries read for the declaration's year. A code found in neither case prints with
        // an empty description.
        if (g->tipo == FonteExterior) {
            const auto it = dados_->descricoesRemessa.find(c);
            descricao = it != dados_->descricoesRemessa.end() ? it->second : QString();
        } else {
            const auto it = dados_->resumosCodigo.find(c);
            descricao = it != dados_->resumosCodigo.end() ? it->second : QString();
        }
        QList<TLinhaMes> linhas;
        linhas << TLinhaMes{QStringLiteral("Código receita ") + g->codigo + QStringLiteral(" - ") + descricao,
                            Cabecalho(true, regras.decimoTerceiro), true};
        if (g->tipo == FonteExterior) {
            // The monthly summary of the payments abroad supplies the figures.
            TResumoRemessa r;
            // A code missing from the summary prints the two lines from a default-built
            // TResumoRemessa instead of dropping them.
            if (const auto it = dados_->remessas.find(c); it != dados_->remessas.end())
                r = it->second;
            linhas << TLinhaMes{QStringLiteral("Rendimentos tributáveis"), ValoresDoze(r.rendimento, r.total)};
            linhas << TLinhaMes{QStringLiteral("Imposto retido"), ValoresDoze(r.irrf, r.irTotal)};
        } else {
            const auto &v = g->valores;
            const bool t = regras.decimoTerceiro;
            linhas << TLinhaMes{QStringLiteral("Rendimentos tributáveis"), Valores(v[FgRendime], t)};
            linhas << TLinhaMes{QStringLiteral("Imposto retido"), Valores(v[FgRetido], t)};
            if (regras.previdenciaOficial)
                linhas << TLinhaMes{QStringLiteral("Previdência oficial"), Valores(v[FgDeducaoPO], t)};
            if (regras.previdenciaPrivada)
                linhas << TLinhaMes{QStringLiteral("Previdência privada/Fapi"), Valores(v[FgDeducaoPP], t)};
            if (regras.dependentes)
                linhas << TLinhaMes{QStringLiteral("Dependentes"), Valores(v[FgDeducaoDP], t)};
            if (regras.pensao)
                linhas << TLinhaMes{QStringLiteral("Pensão alimentícia"), Valores(v[FgDeducaoPA], t)};
            if (regras.molestia)
                linhas << TLinhaMes{QStringLiteral("Pensão/aposentadoria por moléstia grave"), Valores(v[FgMolestia], t)};
            // The compensation lines appear when the source has a judicial record for this code.
            // The same record supplies the suspended amounts that QRSubDetail1 prints next.
            const auto j = dados_->judiciais.find({g->tipo, c, g->cpfCnpj.toUpper()});
            if (j != dados_->judiciais.end()) {
                linhas << TLinhaMes{QStringLiteral("Compensação judicial"), Cabecalho(true, t), true};
                linhas << TLinhaMes{QStringLiteral("Ano-calendário"), Valores(j->second[FjAnoAtual], t)};
                linhas << TLinhaMes{QStringLiteral("Anos anteriores"), Valores(j->second[FjAnoAnterior], t)};
            }
        }
        // Mostra also sets the band's height, so it has to be called here, before the band is
        // printed.
        b_->codigo->Mostra(linhas);
    };

    // Court-suspended taxation of the same source kind, code and source number.
    b.QRSubDetail1 = r.addSubDetail(QStringLiteral("QRSubDetail1"));
    // Seven rows: the heading, income, tax and up to four deductions.
    b.judicial = std::make_unique<TBlocoMeses>(b.QRSubDetail1, QStringLiteral("Judicial"), 7, w);
    // Gives one record at most per group row: the counter passes the test on the first call and
    // fails it on the second, until NeedData resets it. The `<=` depends on the numeric order of
    // the Fonte constants, so renumbering them would change which sources get this block.
    b.QRSubDetail1->needData = [this](bool &more) {
        const TLinhaGrupo *g = Atual();
        more = passoJudicial_++ == 0 && g && g->tipo <= FonteProcesso &&
               dados_->judiciais.count({g->tipo, g->codigo.toUpper(), g->cpfCnpj.toUpper()}) > 0;
    };
    b.QRSubDetail1->beforePrint = [this](ReportBand &, bool &) {
        const TLinhaGrupo *g = Atual();
        // at() throws on a missing key. That cannot happen after the sub-detail's needData has
        // found the same key for the same row, so the two expressions must remain identical.
        const auto &v = dados_->judiciais.at({g->tipo, g->codigo.toUpper(), g->cpfCnpj.toUpper()});
        const TLinhasMensais regras = RegrasLinhasMensais(g->codigo, g->pfPjAmbos);
        const bool t = regras.decimoTerceiro;
        QList<TLinhaMes> linhas;
        linhas << TLinhaMes{QStringLiteral("Tributação com exigibilidade suspensa"), Cabecalho(true, t), true};
        linhas << TLinhaMes{QStringLiteral("Rendimentos tributáveis"), Valores(v[FjRendime], t)};
        linhas << TLinhaMes{QStringLiteral("IRRF"), Valores(v[FjRetido], t)};
        if (regras.suspPrevidenciaOficial)
            linhas << TLinhaMes{QStringLiteral("Previdência oficial"), Valores(v[FjDeducaoPO], t)};
        if (regras.suspPrevidenciaPrivada)
            linhas << TLinhaMes{QStringLiteral("Previdência privada/Fapi"), Valores(v[FjDeducaoPP], t)};
        if (regras.suspDependentes)
            linhas << TLinhaMes{QStringLiteral("Dependentes"), Valores(v[FjDeducaoDP], t)};
        if (regras.suspPensao)
            linhas << TLinhaMes{QStringLiteral("Pensão alimentícia"), Valores(v[FjDeducaoPA], t)};
        b_->judicial->Mostra(linhas);
    };

    // Exempt income of the code over every source.
    b.QRSubDetail2 = r.addSubDetail(QStringLiteral("QRSubDetail2"));
    b.isento = std::make_unique<TBlocoMeses>(b.QRSubDetail2, QStringLiteral("Isento"), 11, w);
    // Works like the judicial sub-detail, but looks up the code alone. Two sources with the same
    // code therefore each show the same amounts, which are those of the code as a whole.
    b.QRSubDetail2->needData = [this](bool &more) {
        const TLinhaGrupo *g = Atual();
        more = passoIsento_++ == 0 && g && g->tipo <= FonteProcesso && dados_->isentos.count(g->codigo.toUpper()) > 0;
    };
    b.QRSubDetail2->beforePrint = [this](ReportBand &, bool &) {
        const TLinhaGrupo *g = Atual();
        const QString c = g->codigo.toUpper();
        const TIsentosCodigo &i = dados_->isentos.at(c);
        // Stays as built by default when the code has no row in this map, so the handler needs no
        // separate case for it.
        TCopaBolsaCodigo cb;
        if (const auto it = dados_->copaBolsa.find(c); it != dados_->copaBolsa.end())
            cb = it->second;
        // Besides the code, these rules depend on the source kind and on the declaration's Copa
        // indicator; without a declaration the indicator counts as false.
        const TLinhasIsentas regras =
            RegrasLinhasIsentas(g->codigo, g->tipo, declaracao_ && declaracao_->GetIndicadorCopa());
        const bool t = regras.decimoTerceiro;
        QList<TLinhaMes> linhas;
        linhas << TLinhaMes{QStringLiteral("Rendimentos isentos"), Cabecalho(regras.meses, t), true};
        if (regras.rip65)
            linhas << TLinhaMes{QStringLiteral("Parcela isenta de aposentadoria - 65 anos"), Valores(i.valores[FiRip65], t)};
        if (regras.bolsa)
            linhas << TLinhaMes{QStringLiteral("Bolsa médico-residente"), Valores(cb.bolsa, t)};
        // These three lines pass false for the 13th salary whatever the rules say, so their last
        // column is blank.
        if (regras.diariasPdvAbono) {
            linhas << TLinhaMes{QStringLiteral("Diárias e ajuda de custo"), Valores(i.valores[FiDac], false)};
            linhas << TLinhaMes{QStringLiteral("Indenização e recisão de contrato (PDV)"), Valores(i.valores[FiPdv], false)};
            linhas << TLinhaMes{QStringLiteral("Abono pecuniário"), Valores(i.valores[FiAp], false)};
        }
        if (regras.copa) {
            // ValoresDoze prints the total it is given, so the twelve months are added up here
            // first.
            Money total = 0;
            for (Money m : cb.copa)
                total = SomaCentavos(total, m);
            linhas << TLinhaMes{QStringLiteral("Voluntário copa"), ValoresDoze(cb.copa, total)};
        }
        if (regras.lucrosTitular) {
            // Annual amounts without a monthly split, so they fill just the "Total" column.
            linhas << TLinhaMes{QStringLiteral("Lucros e dividendos pagos a partir de 1996"), SoTotal(i.lucrosDividendos)};
            linhas << TLinhaMes{QStringLiteral("Valores pagos a titular ou sócio"), SoTotal(i.titularSocio)};
        }
        if (regras.outros)
            linhas << TLinhaMes{QStringLiteral("Outros"), SoTotal(i.outro)};
        b_->isento->Mostra(linhas);
    };

    // The accumulated income, one block per kind.
    b.QRSubDetail3 = r.addSubDetail(QStringLiteral("QRSubDetail3"));
    // Nine rows: the title of the kind, the heading with the months and seven lines of figures,
    // the same for each kind.
    b.rra = std::make_unique<TBlocoMeses>(b.QRSubDetail3, QStringLiteral("RRA"), 9, w);
    // The counter moves on before the band prints, so it is one ahead of the record shown. With
    // two kinds, the calls leave it at 1 and 2 and the third call ends the sub-detail; beforePrint
    // reads entries 0 and 1.
    b.QRSubDetail3->needData = [this](bool &more) {
        const TLinhaGrupo *g = Atual();
        more = g && g->tipo == FonteRRA && passoRRA_ < int(dados_->rra.size());
        if (more)
            ++passoRRA_;
    };
    b.QRSubDetail3->beforePrint = [this](ReportBand &, bool &) {
        const TLinhaRRAMensal &r = dados_->rra[size_t(passoRRA_ - 1)];
        // BeforePrint sets a general title at the start of a preparation; kinds 1 and 2 replace it
        // with their own.
        if (r.tipo == QLatin1String("1"))
            tituloRRA_ = QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante");
        else if (r.tipo == QLatin1String("2"))
            tituloRRA_ = QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça");
        QString resumo;
        if (const auto it = dados_->resumosCodigo.find(QStringLiteral("1889")); it != dados_->resumosCodigo.end())
            resumo = it->second;
        // Unlike Valores, this adds nothing up: the thirteenth value read from the query goes
        // straight under "Total", and the fourteenth column stays blank. With `umaDecimal` the
        // amounts are formatted to one decimal, as used for the number of months.
        const auto valores = [&](int familia, bool umaDecimal) {
            QStringList v;
            for (int m = 0; m < 13; ++m) {
                const Money x = r.valores[size_t(familia)][size_t(m)];
                v << (umaDecimal ? FormataValorUmaDecimal(x) : FormataValor(x));
            }
            v << QString();
            return v;
        };
        QList<TLinhaMes> linhas;
        // A row with a caption and no values, so the month headings come one line lower, beside
        // the code.
        linhas << TLinhaMes{tituloRRA_, {}, true};
        linhas << TLinhaMes{QStringLiteral("Código receita 1889 - ") + resumo, Cabecalho(true, false), true};
        linhas << TLinhaMes{QStringLiteral("Rendimentos tributáveis"), valores(FrRendime, false)};
        linhas << TLinhaMes{QStringLiteral("Rendimentos isentos (moléstia grave)"), valores(FrMolestia, false)};
        linhas << TLinhaMes{QStringLiteral("Previdência oficial"), valores(FrDeducaoPO, false)};
        linhas << TLinhaMes{QStringLiteral("Pensão alimentícia"), valores(FrDeducaoPA, false)};
        linhas << TLinhaMes{QStringLiteral("Imposto retido"), valores(FrRetido, false)};
        linhas << TLinhaMes{QStringLiteral("Despesa com ação judicial"), valores(FrCustas, false)};
        linhas << TLinhaMes{QStringLiteral("Quantidade de meses"), valores(FrMeses, true)};
        b_->rra->Mostra(linhas);
    };

    b.QRBand4 = r.band(BandType::PageFooter);
    b.QRBand4->setHeight(24);
    Linha(b.QRBand4, QStringLiteral("QRShape4"), 0, 1, w);
    b.lbDeclarante = Rotulo(b.QRBand4, QStringLiteral("lbDeclarante"), QString(), 0, 5, 0, 8);
    b.qrlVersao = Rotulo(b.QRBand4, QStringLiteral("qrlVersao"), QString(), w * 0.35, 5, 0, 8);
    ReportLabel *data = b.QRBand4->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::Date,
                                                      QStringLiteral("Data: "));
    data->setFontSize(8);
    // The height follows the font, so the size has to be set before this line; the page number
    // below keeps the same order.
    data->setGeometry(w * 0.6, 5, 0, RecordContext::lineHeight(data->font()));
    data->setAutoSize(true);
    ReportLabel *pagina = b.QRBand4->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::PageNumber,
                                                        QStringLiteral("Página "));
    pagina->setFontSize(8);
    pagina->setGeometry(w - 80, 5, 80, RecordContext::lineHeight(pagina->font()));
    pagina->setAlignment(Qt::AlignRight);
    pagina->onPrint = [this](ReportLabel &, QString &texto) {
        // Page numbers go on across blocks (the offset stays 0 in this report).
        if (DeslocamentoPagina > 0) {
            // "Página " is seven characters long, so mid(7) leaves the number. With an offset of
            // 500, "Página 3" becomes "Página 503"; text that does not parse as a number is left
            // as it is.
            const QString numero = texto.mid(7);
            bool ok = false;
            const int n = numero.toInt(&ok);
            if (ok)
                texto = QStringLiteral("Página ") + QString::number(n + DeslocamentoPagina);
        }
    };
}

// Stores bare pointers without copying or owning anything: the declaration and the figures must
// outlive the run. Call it before the report starts, since the handlers read these members.
void TFoRelatoTotalMensalCodigo2010::Prepara(TZorv *declaracao, TDadosTotalMensal *dados,
                                             const TProgressoRelatorio &progresso, int tipoImpressao)
{
    declaracao_ = declaracao;
    dados_ = dados;
    progresso_ = progresso;
    tipoImpressao_ = tipoImpressao;
}

void TFoRelatoTotalMensalCodigo2010::ProximoBloco()
{
    // BeforePrint lowers this flag once it has attached the preview, so it is raised again before
    // each further preparation.
    Visualizar = true;
    DeslocamentoPagina += 500;
    QRRelatoTotMensalCodigo.prepare();
}

// Resets the form for one preparation of the report. The two flags set from outside are consumed
// here, so each of them affects a single preparation unless it is raised again.
void TFoRelatoTotalMensalCodigo2010::BeforePrint()
{
    Report &r = QRRelatoTotMensalCodigo;
    r.setPaperSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    b_->lbDeclarante->setText(QStringLiteral("Declarante: ") +
                              (declaracao_ ? declaracao_->GetContribuinte()->GetNiFormatado() : QString()));
    // Moves the flag into a member that lasts for this preparation: the page heading can still
    // read it on page 1, while a later preparation finds it false and omits the declarant block.
    declaranteNestaPreparacao_ = PrimeiraPreparacao;
    PrimeiraPreparacao = false;
    // Attaches the preview's printer and registers ProximoBloco as the handler for further pages;
    // a run that goes straight to print skips both.
    if (Visualizar) {
        Visualizar = false;
        AttachPreviewPrinter(r);
        SetNextPagesHandler([this] { ProximoBloco(); });
    }
    // NeedData increments before it reads, so -1 makes the first row index 0.
    indice_ = -1;
    passoJudicial_ = passoIsento_ = passoRRA_ = 0;
    tituloRRA_ = QStringLiteral("Rendimentos recebidos acumuladamente - RRA");
}

// Moves to the next group row, restarts the sub-details and decides on the page break. It also
// reports progress, and a false answer from InformaProgresso ends the data early.
void TFoRelatoTotalMensalCodigo2010::NeedData(bool &more)
{
    const int total = dados_ ? int(dados_->grupos.size()) : 0;
    ++indice_;
    // Without this reset the sub-details would print for the first row and find their counters
    // used up from the second on.
    passoJudicial_ = passoIsento_ = passoRRA_ = 0;
    more = indice_ < total;
    // Reached after the last row and also at once when there are no rows or no data; either way
    // progress is closed at 100.
    if (!more) {
        InformaProgresso(QRRelatoTotMensalCodigo, progresso_, 100);
        return;
    }
    const TLinhaGrupo &g = dados_->grupos[size_t(indice_)];
    // Funds, processes and payments abroad start on a page of their own; the
    // accumulated income when its summary has a kind.
    bool novaPagina = g.tipo == FonteFundo || g.tipo == FonteProcesso || g.tipo == FonteExterior;
    if (g.tipo == FonteRRA)
        novaPagina = !dados_->rra.empty() && !dados_->rra.front().tipo.isEmpty();
    // Set for each row, so the break requested for one source does not carry over to the next. It
    // has to happen here, before the group header of the new row is printed.
    b_->QRGroup1->header()->setForceNewPage(novaPagina);
    // Progress counts the rows already finished: on the third of eight rows it is 2 * 100 / 8 =
    // 25. The product is taken in 64 bits so that a large index cannot overflow it.
    if (!InformaProgresso(QRRelatoTotMensalCodigo, progresso_, int(qint64(indice_) * 100 / qMax(1, total))))
        more = false;
}

// Fills the page heading and its two child bands from the declaration and the row NeedData made
// current. The labels keep their text, widths and visibility from page to page, so each branch
// must restore what another may have changed. Without a declaration just the emblem is set.
void TFoRelatoTotalMensalCodigo2010::CabecalhoBeforePrint()
{
    Bandas &b = *b_;
    b.Image1->setImage(ReportEmblem());
    if (!declaracao_)
        return;
    TZorv &d = *declaracao_;
    b.lbAno->setText(QStringLiteral("Ano-calendário: ") + d.GetAnoCalendario());
    const QString tipo = d.GetTipoDeclaracao();
    b.lbTipo->setText(tipo == QLatin1String("O")   ? QStringLiteral("Tipo: Original")
                      : tipo == QLatin1String("R") ? QStringLiteral("Tipo: Retificadora")
                                                   : QString());
    const bool cnpj = d.GetContribuinte()->Tipo() == TipoNiCnpj;
    QString evento;
    if (d.GetSituacaoEspecial()) {
        const QString data = d.GetDataEvento();
        // 30/12/1899 is treated as no date: the caption then stands with nothing after it.
        evento = QStringLiteral("Data do evento: ") + (data == QLatin1String("30/12/1899") ? QString() : data);
        // A company gets the extinction text without a look at the event type. For the others,
        // types 1 and 2 have a text and a different value adds none.
        if (cnpj)
            evento += QStringLiteral("  -   Extinção");
        else if (d.TipoEvento() == 1)
            evento += QStringLiteral(" - Encerramento de espólio");
        else if (d.TipoEvento() == 2)
            evento += QStringLiteral(" - Saída definitiva do país");
    }
    b.lbEvento->setText(evento);

    // The declarant block, on the first page of the first preparation.
    b.bandaDadosDeclarante->setEnabled(declaranteNestaPreparacao_ && QRRelatoTotMensalCodigo.pageNumber() == 1);
    b.lbTituloNi->setText(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    b.lbTituloNome->setText(cnpj ? QStringLiteral("Nome empresarial") : QStringLiteral("Nome"));
    b.lbNi->setText(d.GetContribuinte()->GetNiFormatado());
    b.lbNome->setText(d.GetContribuinte()->Nome().Nome());
    const bool cpf = d.GetContribuinte()->Tipo() == TipoNiCpf;
    // The person responsible before the CNPJ exists for companies, so the caption, its CPF title
    // and the value are hidden together when the declarant is an individual.
    b.lbRespCnpjTitulo->setVisible(!cpf);
    b.lbRespCnpjCpfTitulo->setVisible(!cpf);
    b.lbRespCnpj->setVisible(!cpf);
    b.lbRespCnpj->setText(d.GetRespCnpj() ? d.GetRespCnpj()->GetNiFormatado() : QString());
    // Cleared first, so a declaration without a responsible person, or with an empty number, shows
    // blanks instead of leftover text.
    for (ReportLabel *l : {b.lbRespCpf, b.lbRespNome, b.lbRespDdd, b.lbRespFone, b.lbRespFax, b.lbRespRamal,
                           b.lbRespEmail})
        l->setText(QString());
    if (const TResponsavel *resp = d.GetResponsavel(); resp && !resp->GetNiFormatado().isEmpty()) {
        b.lbRespCpf->setText(resp->GetNiFormatado());
        b.lbRespNome->setText(NomeCapitalizado(resp->Nome().Nome(), tipoImpressao_));
        b.lbRespDdd->setText(resp->Fone().DDD().GetTextoExibicao());
        b.lbRespFone->setText(resp->Fone().Numero().GetTextoExibicao());
        b.lbRespFax->setText(resp->Fax().Numero().GetTextoExibicao());
        b.lbRespRamal->setText(resp->Fone().Ramal().Ramal());
        b.lbRespEmail->setText(PalavrasCapitalizadas(resp->Email().Email()));
    }

    // The source of the current group row.
    const TLinhaGrupo *g = Atual();
    // Without a current row the kind falls back to the declarant, which switches the source block
    // off. The branches below can then use `g` without a test, since they are entered just for
    // kinds taken from a real row.
    const int tipoFonte = g ? g->tipo : FonteDeclarante;
    ReportBand *f = b.qrchldbndChildBand8;
    f->setEnabled(tipoFonte == FonteFundo || tipoFonte == FonteProcesso || tipoFonte == FonteExterior);
    for (int i = 0; i < 3; ++i) {
        b.titulos[i]->setText(QString());
        b.valores[i]->setText(QString());
    }
    // Back to full height on each page, because the branch for payments abroad reduces it to 21.
    f->setHeight(52);
    if (tipoFonte == FonteFundo) {
        b.lbFonte->setText(QStringLiteral("Fundo ou clube de investimento"));
        b.titulos[0]->setText(QStringLiteral("CNPJ"));
        b.titulos[1]->setText(QStringLiteral("Nome empresarial"));
        b.valores[0]->setText(CnpjFormatadoDeSemDV(g->cpfCnpj));
        b.valores[1]->setText(g->nome);
        // A fund has no third column: its name takes the rest of the line.
        b.valores[1]->setWidth(QRRelatoTotMensalCodigo.usableWidth() - b.valores[1]->left());
    } else if (tipoFonte == FonteProcesso) {
        // Undoes the widening done for a fund, which would otherwise run the lawyer's number into
        // the name in the third column.
        b.valores[1]->setWidth(kColunaNumeroAdvogado);
        b.lbFonte->setText(QStringLiteral("Justiça federal/trabalho/estadual ou do Distrito Federal"));
        b.titulos[0]->setText(QStringLiteral("Número do processo"));
        b.valores[0]->setText(g->cpfCnpj);
        // A process without an entry in the map leaves `a` empty, so it falls through to the last
        // branch: the combined captions for person or firm, with no values under them.
        TLinhaAdvogado a;
        if (const auto it = dados_->advogados.find(g->cpfCnpj.toUpper()); it != dados_->advogados.end())
            a = it->second;
        if (a.tipo == QLatin1String("1")) {
            b.titulos[1]->setText(QStringLiteral("CPF"));
            b.titulos[2]->setText(QStringLiteral("Advogado"));
            // An empty number is not passed to the formatter, and the field stays blank; the
            // firm's CNPJ below is handled alike.
            b.valores[1]->setText(a.numero.isEmpty() ? QString() : CpfFormatadoDeSemDV(a.numero));
            b.valores[2]->setText(a.nome);
        } else if (a.tipo == QLatin1String("2")) {
            b.titulos[1]->setText(QStringLiteral("CNPJ"));
            b.titulos[2]->setText(QStringLiteral("Escritório de advocacia"));
            b.valores[1]->setText(a.numero.isEmpty() ? QString() : CnpjFormatadoDeSemDV(a.numero));
            b.valores[2]->setText(a.nome);
        } else {
            b.titulos[1]->setText(QStringLiteral("CPF/CNPJ"));
            b.titulos[2]->setText(QStringLiteral("Advogado/Escritório de advocacia"));
        }
    } else if (tipoFonte == FonteExterior) {
        b.lbFonte->setText(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior"));
        // Room for the caption alone, whose label starts at 4; the titles at 20 and the values at
        // 34 are hidden for this kind.
        f->setHeight(21);
    }
    // The payments abroad show the caption alone; hidden labels take no room.
    for (int i = 0; i < 3; ++i) {
        b.titulos[i]->setVisible(tipoFonte != FonteExterior);
        b.valores[i]->setVisible(tipoFonte != FonteExterior);
    }
}

// Runs the report with figures supplied by `montagem`, which lets a caller replace the database
// reading and keep the rest. The order is fixed: obtain the form, open the copy, read the figures,
// hand them over, set the flags, run.
void ImprimeTotalMensalCodigoCom(TZorv &declaracao, TColecaoZorv &colecao, bool visualizar,
                                 const TProgressoRelatorio &progresso, int tipoImpressao,
                                 const TMontagemTotalMensal &montagem)
{
    // The copy outlives the form, whose inputs refer to it.
    TErros erros(false);
    TZorv copia;
    // Declared after the copy and before the figures, so on return the figures go first, then the
    // form, then the copy. The form still holds a pointer to the figures at that moment, so its
    // destructor must not read them.
    ReportRunFrame<TFoRelatoTotalMensalCodigo2010> frame(FoRelatoTotalMensalCodigo2010, ReportInstance::ReturnWhenOpen);
    // Leaves without printing when the frame has declined to start a run, before the form is
    // touched or a copy opened.
    if (frame.skipped())
        return;
    TFoRelatoTotalMensalCodigo2010 &form = *frame.form();

    // Must succeed before the figures are read, since the calendar year below comes from the
    // opened copy. On failure the function returns and nothing is printed.
    if (!AbreCopiaDeclaracao(declaracao, colecao, copia, erros))
        return;
    // Everything read before the report runs; a failure leaves through the
    // frame, which releases the form, and the figures go with this scope.
    TDadosTotalMensal dados;
    montagem(TColecao::BancoDeclaracao(), copia.GetAnoCalendario(), dados);
    form.Prepara(&copia, &dados, progresso, tipoImpressao);
    // The text must match the name given to the version label in CriaBandas; rename both together.
    PrepareReportForm(form.report(), true, QStringLiteral("qrlVersao"));
    // Both flags have to be set before RunReport, because BeforePrint reads and lowers them when
    // the preparation starts.
    form.PrimeiraPreparacao = true;
    form.Visualizar = visualizar;
    RunReport(form.report(), visualizar);
}

// The usual entry: the same run with MontaTotalMensal reading the figures from the declaration's
// database.
void ImprimeTotalMensalCodigo(TZorv &declaracao, TColecaoZorv &colecao, bool visualizar,
                              const TProgressoRelatorio &progresso, int tipoImpressao)
{
    ImprimeTotalMensalCodigoCom(declaracao, colecao, visualizar, progresso, tipoImpressao, MontaTotalMensal);
}
