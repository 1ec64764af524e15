/*
 * Prints the yearly income statements of a declaration's beneficiaries, to a preview or to the
 * printer. The form's constructor builds the bands once; ImprimeComprovantes then resets the
 * shared form, gives it a source and runs the report. The report calls back for each statement:
 * ProximoComprovante loads the next one worth printing and PreencheComprovante writes its labels,
 * while the sub-details pull blocks and lines through their own counters. Long runs are cut into
 * blocks, and RegistraZerados and PrimeiraChamada tell the walk whether a block is new and whether
 * to stay on the current beneficiary.
 */
#include "reports/FImprComprovante.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QPainterPath>

#include "database/IBColecaoBeneficiario.h"
#include "database/IBColecaoComprovante.h"
#include "database/IBColecaoZorvItem.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "database/qmtRraDAO.h"
#include "model/BeneficiarioZorv.h"
#include "model/Comprovante.h"
#include "model/Erros.h"
#include "model/NaturezaDeclarante.h"
#include "model/Responsavel.h"
#include "model/Resumo.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/ReportRun.h"
#include "reports/FRelCompRendNaoImp.h"

TFoImprComprovante *FoImprComprovante = nullptr;

namespace {

// The report kind whose apostrophe rule the statements follow (names keep it).
constexpr int kTipoComprovante = 3;

const char *const kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

ReportLabel *texto(ReportBand *band, const QString &name, const QString &text, qreal left, qreal top, qreal width,
                   qreal size = 8, bool bold = false)
{
    return AddReportLabel(band, name, text, left, top, width, size, bold);
}

// The amount's right edge falls at 710 (590 + 120), inside the 718-wide frame and clear of the
// separator that the person's sections draw at 585. It starts as "0,00", so a line that nobody
// fills still reads as zero.
ReportLabel *valor(ReportBand *band, const QString &name, qreal top)
{
    ReportLabel *l = AddReportLabel(band, name, QStringLiteral("0,00"), 590, top, 120, 8);
    l->setAlignment(Qt::AlignRight);
    return l;
}

ReportShape *quadro(ReportBand *band, const QString &name, qreal top, qreal width, qreal height)
{
    ReportShape *s = band->add<ReportShape>(name, ReportShape::Rectangle);
    s->setGeometry(0, top, width, height);
    return s;
}

ReportShape *vertical(ReportBand *band, const QString &name, qreal left, qreal top, qreal height)
{
    ReportShape *s = band->add<ReportShape>(name, ReportShape::VerticalLine);
    s->setGeometry(left, top, 1, height);
    return s;
}

QString Exibe(const TMonetario &m)
{
    return m.GetTextoExibicao();
}

// Negative amounts count as zero: -5 gives 0, 5 stays 5. ComprovanteComValores relies on this to
// treat a statement with nothing but negative amounts as one without values.
Money Positivo(Money v)
{
    return v > 0 ? v : 0;
}

// --- the source over the declaration's collections -----------------------------------

// The declarant's own items of the statement's beneficiary, each loaded with
// its code's attributes and added to the statement (what the statement
// collection asks of the items when no other loader is installed).
void AdicionaItensDeclarante(TZorv &declaracao, TComprovante &comprovante)
{
    // Works in two steps: the distinct codes of this beneficiary are read into a list, then one
    // item per code is loaded and added. Without a beneficiary, an item collection or a database
    // connection the statement is left as it was.
    TBeneficiarioZorv *b = comprovante.GetBeneficiario();
    TColecaoZorvItem *itens = declaracao.GetColecaoItens();
    fb::Database *banco = TColecao::BancoDeclaracao();
    if (!b || !itens || !banco)
        return;
    QStringList codigos;
    {
        // The query joins the declaration's transaction while that one is active and otherwise
        // gets one of its own. The inner block ends the statement, and the private transaction if
        // there is one, before the first item is loaded. propria is declared before the statement
        // so that it outlives it.
        fb::Transaction *compartilhada = declaracao.TransacaoDeclaracao().get();
        std::unique_ptr<fb::Transaction> propria;
        if (!compartilhada || !compartilhada->active()) {
            propria = std::make_unique<fb::Transaction>(banco);
            compartilhada = propria.get();
        }
        fb::Statement q(banco, compartilhada);
        // Several rows with the same code must give one item: rows with codes A, A and B put two
        // entries in the list. Without distinct, the item for A would be loaded and added twice.
        q.setSql(QStringLiteral("select distinct TRIB_TRIBU from ZORV_ITENS where E_FONTE_DK = 1 and E_IN_PF_PJ = :TIPO "
                                "and E_NR_PF_PJ = :NI order by TRIB_TRIBU"));
        q.setParam(QStringLiteral("TIPO"), fb::Value(QString::number(b->Tipo())));
        q.setParam(QStringLiteral("NI"), fb::Value(b->GetNiSemDV()));
        q.open();
        while (!q.eof()) {
            codigos << q.field(0).asString().trimmed();
            q.next();
        }
        q.close();
    }
    for (const QString &codigo : codigos) {
        // The kind, the number and the code are set before Carrega, which has nothing else to find
        // the item by. A code whose item does not load is left out and the loop goes on with the
        // next.
        TZorvItem item(&declaracao, &declaracao);
        item.Beneficiario().SetTipo(b->Tipo());
        item.Beneficiario().AtribuiNi(b->GetNi());
        item.CodigoRetencao().SetCodigo(codigo);
        if (itens->Carrega(item))
            comprovante.AdicionaItem(item);
    }
}

// Adapts the declaration's collections to the interface the form walks, so that a caller may hand
// ImprimeComprovantes another source instead. It holds a reference to the declaration and a bare
// pointer to its beneficiary collection and owns neither: the declaration must outlive it. Fim()
// answers for the position that the last Primeiro, Proximo or Posiciona left in that collection.
class TFonteDeclaracao : public TFonteComprovantes {
public:
    explicit TFonteDeclaracao(TZorv &declaracao) : declaracao_(declaracao)
    {
        beneficiarios_ = declaracao.GetColecaoBeneficiario();
        // The order and the reading mode are set on the declaration's collection itself, before
        // the first Primeiro, so that the whole walk runs under the same settings.
        beneficiarios_->SetOrdemNome(0);
        beneficiarios_->SetLeituraSequencial(false);
    }
    void Primeiro(TBeneficiarioZorv &b) override { beneficiarios_->PrimeiroComprovante(b); }
    void Proximo(TBeneficiarioZorv &b) override { beneficiarios_->ProximoComprovante(b); }
    bool Fim() override { return beneficiarios_->EhFim(); }
    void Carrega(TBeneficiarioZorv &b) override { beneficiarios_->Carrega(b); }
    void Posiciona(TBeneficiarioZorv &b) override { beneficiarios_->PosicionaComprovante(b); }
    QString NomeRra(const QString &niSemDv) override { return TqmtRraDAO().NomeBeneficiario(niSemDv, 1); }
    void CarregaComprovante(TComprovante &c) override
    {
        // Items come first and the statement's own data second. When AdicionaItens() reports a
        // loader already installed, the items are left to it; adding them here as well would bring
        // them in twice.
        if (!TColecaoComprovante::AdicionaItens())
            AdicionaItensDeclarante(declaracao_, c);
        declaracao_.GetColecaoComprovante()->Carrega(c);
    }
    int TotalBeneficiarios() override
    {
        // The total is kept as a money value, scaled by MoneyUnidade, and the division turns it
        // back into a plain count: 12 * MoneyUnidade gives 12.
        return int(declaracao_.GetResumoDeclaracao()->TotalBeneficiarios.GetValor() / MoneyUnidade);
    }

private:
    TZorv &declaracao_;
    TColecaoBeneficiario *beneficiarios_;
};

// Hands out a reference to the pointer itself, so that SetInstancia can write through it and
// Instancia can read it. The installed object is not owned: whoever installs it must keep it alive
// until it is replaced.
TAndamentoImpressao *&AndamentoInstalado()
{
    static TAndamentoImpressao *andamento = nullptr;
    return andamento;
}

} // namespace

std::unique_ptr<TFonteComprovantes> FonteComprovantesDeclaracao(TZorv &declaracao)
{
    return std::make_unique<TFonteDeclaracao>(declaracao);
}

TAndamentoImpressao &TAndamentoImpressao::Instancia()
{
    // With nothing installed the caller gets a plain base object, so the result can be used
    // without a null test. SetInstancia(nullptr) goes back to that object.
    static TAndamentoImpressao nenhum;
    return AndamentoInstalado() ? *AndamentoInstalado() : nenhum;
}

void TAndamentoImpressao::SetInstancia(TAndamentoImpressao *andamento)
{
    AndamentoInstalado() = andamento;
}

// --- images -------------------------------------------------------------------------------

QImage ImagemBrasao()
{
    QImage img(79, 67, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; the transparent fill clears them, so that nothing but the
    // drawing shows on the page.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 20), 2));
    p.setBrush(QColor(40, 120, 60));
    // The shield is symmetrical about x = 39.5, midway between its sides at 20 and 59. The disc of
    // radius 11 has the same centre line, and the bar across it runs from 28.5 to 50.5, exactly
    // its width.
    QPainterPath escudo;
    escudo.moveTo(20, 6);
    escudo.lineTo(59, 6);
    escudo.lineTo(59, 36);
    escudo.quadTo(59, 56, 39.5, 63);
    escudo.quadTo(20, 56, 20, 36);
    escudo.closeSubpath();
    p.drawPath(escudo);
    p.setBrush(QColor(230, 190, 40));
    p.drawEllipse(QPointF(39.5, 30), 11, 11);
    p.setPen(QPen(QColor(20, 40, 120), 2));
    p.drawLine(QPointF(28.5, 30), QPointF(50.5, 30));
    return img;
}

QImage ImagemEmblemaVrq()
{
    // Same size as ImagemBrasao, since both images take the same place in the header and
    // AjustaCabecalho chooses which one shows.
    QImage img(79, 67, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 70, 140));
    // Leaves a margin of 8 on every side: 79 - 16 = 63 wide and 67 - 16 = 51 high. The text is
    // centred in the same rectangle, and its size is in pixels so that it fits whatever the
    // resolution.
    p.drawRoundedRect(QRectF(8, 8, 63, 51), 8, 8);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 8, 63, 51), Qt::AlignCenter, QStringLiteral("VRQ"));
    return img;
}

// --- the form -----------------------------------------------------------------------------

TFoImprComprovante::TFoImprComprovante()
{
    QRImprComprovante.setTitle(QStringLiteral("Comprovante de rendimentos"));
    QRImprComprovante.setPaperSize(QPageSize::A4);
    QRImprComprovante.setOrientation(QPageLayout::Portrait);
    // No statement, no page.
    QRImprComprovante.setPrintIfEmpty(false);
    // The order of these calls matters. MontaPessoa hangs its first section from Quadro01, which
    // MontaQuadro1 creates, and MontaEmpresa hangs its own from PFQuadro05, which MontaPessoa
    // creates. The sub-details are also added in the order they follow on paper: accumulated
    // income, company lines, closing sections.
    MontaCabecalho();
    MontaQuadro1();
    MontaPessoa();
    MontaRra();
    MontaEmpresa();
    MontaFinal();

    PageFooterBand1 = QRImprComprovante.band(BandType::PageFooter);
    PageFooterBand1->setHeight(22);
    ReportLabel *pagina = texto(PageFooterBand1, QStringLiteral("lbPagina"), QString(), 640, 4, 78, 7);
    pagina->setAlignment(Qt::AlignRight);
    // The beneficiary's NI and longest name are wider than the room left of
    // the page number: the name goes on in the lines below, and the footer
    // grows with them instead of running over the number.
    texto(PageFooterBand1, QStringLiteral("lbBeneficiarioRodape"), QString(), 0, 4, 600, 7)->setGrows(true);
    PageFooterBand1->beforePrint = [this](ReportBand &band, bool &print) {
        // Pages are numbered within the statement, not within the run: for a statement that began
        // on page 5, page 7 gives 7 - 5 + 1 = 3. A result below 1 suppresses the footer. The
        // beneficiary is named from the second page on, as the first one already shows it in
        // section 2.
        const int paginaComprovante = QRImprComprovante.pageNumber() - PaginaInicial + 1;
        print = paginaComprovante > 0;
        band.label(QStringLiteral("lbPagina"))->setText(FormataPagina(paginaComprovante));
        band.label(QStringLiteral("lbBeneficiarioRodape"))
            ->setText(paginaComprovante > 1 ? QStringLiteral("Beneficiário: ") + RodapeAtual : QString());
    };

    // The report drives the walk through these two hooks: the first puts the walk at its starting
    // beneficiary when a run begins, the second asks for one statement at a time until it answers
    // that there are no more.
    QRImprComprovante.beforePrint = [this](Report &) { QRImprComprovanteBeforePrint(); };
    QRImprComprovante.needData = [this](bool &more) { QRImprComprovanteNeedData(more); };
}

TFoImprComprovante::~TFoImprComprovante() = default;

QString TFoImprComprovante::FormataPagina(int pagina) const
{
    return QStringLiteral("Pág. ") + QString::number(pagina);
}

QString TFoImprComprovante::ArquivoNaoImpressos()
{
    // The same file the list of statements not printed reads.
    return TFrRelCompRendNaoImp::ArquivoNaoImpressos();
}

void TFoImprComprovante::MontaCabecalho()
{
    // Builds the header of all three documents at once: person, company and retention statement.
    // Their titles share the column from 360 to 718 and the two images share the left corner, so
    // they overlap by design. PreencheComprovante and AjustaCabecalho show the right ones by these
    // label names, and a renamed label must change there too.
    PageHeader = QRImprComprovante.band(BandType::PageHeader);
    PageHeader->setHeight(114);
    auto *brasao = PageHeader->add<ReportImage>(QStringLiteral("imgBrasao"));
    brasao->setGeometry(0, 0, 79, 67);
    brasao->setImage(ImagemBrasao());
    auto *wqt = PageHeader->add<ReportImage>(QStringLiteral("imgWQT"));
    wqt->setGeometry(0, 0, 79, 67);
    wqt->setImage(ImagemEmblemaVrq());
    wqt->setVisible(false);
    texto(PageHeader, QStringLiteral("labelHeader2"), QString(), 90, 0, 260, 8, true)->setVisible(false);
    texto(PageHeader, QStringLiteral("labelHeader1"), QStringLiteral("Secretaria da Norvalia"), 90, 14, 260, 8, true);
    texto(PageHeader, QStringLiteral("labelHeader1b"), QStringLiteral("do Brasil"), 90, 27, 260, 8)->setVisible(false);
    texto(PageHeader, QStringLiteral("QRLabel24"), QStringLiteral("Secretaria da Norvalia do Brasil"), 90, 8, 250, 8, true);
    texto(PageHeader, QStringLiteral("QRLabel23"), QString(), 90, 22, 250, 8);
    texto(PageHeader, QStringLiteral("QRLabel49"), QString(), 90, 36, 250, 8, true);
    texto(PageHeader, QStringLiteral("TituloComprovantePF1"), QStringLiteral("Comprovante de Rendimentos Pagos e de"), 360,
          8, 358, 10, true);
    texto(PageHeader, QStringLiteral("TituloComprovantePF2"), QStringLiteral("Imposto sobre a Renda Retido na Fonte"), 360,
          24, 358, 10, true);
    texto(PageHeader, QStringLiteral("tituloComprovantePJ1"), QStringLiteral("COMPROVANTE ANUAL DE RENDIMENTOS PAGOS OU"), 360,
          4, 358, 9, true);
    texto(PageHeader, QStringLiteral("tituloComprovantePJ2"), QStringLiteral(" CREDITADOS E DE RETENÇÃO DE"), 360, 18, 358, 9,
          true);
    texto(PageHeader, QStringLiteral("tituloComprovantePJ3"), QStringLiteral("IMPOSTO DE RENDA NA FONTE - PESSOA JURÍDICA"),
          360, 32, 358, 9, true);
    texto(PageHeader, QStringLiteral("TituloComprovanteIN4a"), QString(), 360, 8, 358, 9, true);
    texto(PageHeader, QStringLiteral("TituloComprovanteIN4b"), QString(), 360, 22, 358, 9, true);
    texto(PageHeader, QStringLiteral("TituloAnoCalendario"), QString(), 360, 52, 358, 9, true);
    texto(PageHeader, QStringLiteral("lbAviso1"),
          QStringLiteral("Verifique as condições e o prazo para a apresentação da Declaração do Imposto sobre a Renda da "
                         "Pessoa Física"),
          0, 76, 718, 7);
    texto(PageHeader, QStringLiteral("lbAviso2"),
          QStringLiteral("deste ano-calendário no sítio da Secretaria da Norvalia na internet."), 0, 88, 718, 7);
    auto *regua = PageHeader->add<ReportShape>(QStringLiteral("QRShape77"), ReportShape::HorizontalLine);
    regua->setGeometry(0, 70, 718, 1);
    regua->setVisible(false);
    PageHeader->beforePrint = [this](ReportBand &band, bool &) {
        // Decided page by page, since the current statement changes during the run. The two
        // notices, at 76 and 88, belong to persons; the other documents end the header at 75, just
        // under the rule at 70, which gives their lines more room.
        const bool pessoa = Comprovante && Comprovante == ComprovantePF.get();
        band.setHeight(pessoa ? 114 : 75);
        band.label(QStringLiteral("lbAviso1"))->setVisible(pessoa);
        band.label(QStringLiteral("lbAviso2"))->setVisible(pessoa);
    };

    // The column titles again on the continuation pages of a company's lines.
    const auto continuacao = [this](ReportBand *band, bool in4) {
        band->setHeight(48);
        band->setEnabled(true);
        band->beforePrint = [this, in4](ReportBand &, bool &print) {
            // The titles are repeated when at least one line has been placed and one of this pass
            // is still to come. With 40 lines and a page break at index 25, some line from 25 to
            // 39 must belong to the pass. On the first page the index is 0 and PJQuadro03 gives
            // the titles instead. The comparison with ComprovantePJ comes before its use, so a
            // null statement is not dereferenced.
            print = Comprovante && Comprovante == ComprovantePJ.get() && PassagemIN4 == in4 && IndiceLinha > 0 &&
                    IndiceLinha < ComprovantePJ->QuantidadeRendimentosMensais() && TemLinhaDaPassagem(in4);
        };
    };
    // Both continuation bands stay enabled and hang one from the other; the test on PassagemIN4
    // lets at most one of them print on a page.
    headerPJ = PageHeader->childBand(QStringLiteral("headerPJ"));
    continuacao(headerPJ, false);
    texto(headerPJ, QStringLiteral("lbContinuacaoPJ"), QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE (Continuação)"),
          0, 2, 718, 8, true);
    // These columns have to match the first-page titles that AjustaCabecalho places in PJQuadro03
    // (4, 36, 103, 503 and 610), or the titles would shift between pages of one statement.
    texto(headerPJ, QStringLiteral("lbMesPJc"), QStringLiteral("Mês"), 4, 22, 28, 7, true);
    ReportLabel *codigoContinuacao =
        texto(headerPJ, QStringLiteral("lbCodigoPJc"), QStringLiteral("Código de retenção"), 36, 20, 58, 7, true);
    codigoContinuacao->setWordWrap(true);
    codigoContinuacao->setHeight(26);
    texto(headerPJ, QStringLiteral("lbDescricaoPJc"), QStringLiteral("Descrição do rendimento"), 103, 22, 386, 7, true);
    texto(headerPJ, QStringLiteral("lbRendimentoPJc"), QStringLiteral("Rendimento (R$)"), 503, 22, 100, 7, true);
    texto(headerPJ, QStringLiteral("lbImpostoPJc"), QStringLiteral("Imposto retido (R$)"), 610, 22, 108, 7, true);
    headerIN4 = headerPJ->childBand(QStringLiteral("headerIN4"));
    continuacao(headerIN4, true);
    texto(headerIN4, QStringLiteral("lbContinuacaoIN4"), QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES (Continuação)"),
          0, 2, 718, 8, true);
    // Columns of the retention statement, the same 70, 220, 392 and 579 that AjustaCabecalho gives
    // to the titles of its first page.
    texto(headerIN4, QStringLiteral("lbMesIN4c"), QStringLiteral("MÊS DO PAGAMENTO "), 70, 22, 110, 7, true);
    texto(headerIN4, QStringLiteral("lbCodigoIN4c"), QStringLiteral("CÓDIGO DA RETENÇÃO"), 220, 22, 130, 7, true);
    texto(headerIN4, QStringLiteral("lbPagoIN4c"), QStringLiteral("VALOR PAGO"), 392, 22, 130, 7, true);
    texto(headerIN4, QStringLiteral("lbRetidoIN4c"), QStringLiteral("VALOR RETIDO"), 579, 22, 130, 7, true);
}

void TFoImprComprovante::MontaQuadro1()
{
    Quadro01 = QRImprComprovante.band(BandType::Detail);
    // Every statement starts on a page of its own. A company's retention statement passes through
    // this band again and so gets a new page too.
    Quadro01->setForceNewPage(true);
    Quadro01->setHeight(55);
    texto(Quadro01, QStringLiteral("Q1Titulo"), QString(), 0, 0, 718, 8, true);
    quadro(Quadro01, QStringLiteral("Q1Moldura"), 14, 718, 32);
    // The titles stay empty here because PreencheComprovante chooses the wording by payer and
    // document. It also moves these labels: persons have the number first and the name after it,
    // companies the other way round.
    texto(Quadro01, QStringLiteral("Q1NiTitulo"), QString(), 8, 16, 170, 7);
    texto(Quadro01, QStringLiteral("Q1NomeTitulo"), QString(), 191, 16, 500, 7);
    texto(Quadro01, QStringLiteral("Q1DeclaranteNi"), QString(), 4, 30, 175, 8);
    vertical(Quadro01, QStringLiteral("Q1Separador"), 182, 14, 32);
    // A name wider than its box goes on in the lines below it: the section
    // and its frame grow as much.
    texto(Quadro01, QStringLiteral("Q1DeclaranteNome"), QString(), 187, 30, 528, 8)->setGrows(true);
    // PreencheComprovante has already put the next beneficiary in RodapePendente when this band is
    // placed. Moving it to RodapeAtual at this point, together with the first page number, keeps
    // the former name and count for a footer printed before the new statement has begun.
    Quadro01->afterPrint = [this](ReportBand &, bool printed) {
        if (!printed)
            return;
        // The statement's first band is placed: its pages start here.
        RodapeAtual = RodapePendente;
        PaginaInicial = QRImprComprovante.pageNumber();
    };
}

void TFoImprComprovante::MontaPessoa()
{
    // The four sections for persons form a chain, each the child of the one before, and
    // MontaEmpresa continues the chain from the last of them. For a company AjustaCabecalho
    // disables these four while the sections hanging below them stay enabled, so a disabled band
    // must still lead on to its child.
    PFQuadro02 = Quadro01->childBand(QStringLiteral("PFQuadro02"));
    PFQuadro02->setHeight(78);
    texto(PFQuadro02, QStringLiteral("Q2Titulo"), QStringLiteral("2. Pessoa Física Beneficiária dos Rendimentos"), 0, 4, 718,
          8, true);
    quadro(PFQuadro02, QStringLiteral("Q2Moldura"), 18, 718, 58);
    texto(PFQuadro02, QStringLiteral("Q2CpfTitulo"), QStringLiteral("CPF"), 8, 20, 170, 7);
    texto(PFQuadro02, QStringLiteral("Q2Cpf"), QString(), 4, 32, 175, 8);
    vertical(PFQuadro02, QStringLiteral("Q2Separador"), 182, 18, 30);
    texto(PFQuadro02, QStringLiteral("Q2NomeTitulo"), QStringLiteral("Nome completo"), 191, 20, 500, 7);
    // A long name or nature takes more lines and makes the section grow instead of being cut off.
    texto(PFQuadro02, QStringLiteral("Q2Nome"), QString(), 187, 32, 528, 8)->setGrows(true);
    texto(PFQuadro02, QStringLiteral("Q2NaturezaTitulo"), QStringLiteral("Natureza do rendimento"), 8, 50, 300, 7);
    texto(PFQuadro02, QStringLiteral("Q2Natureza"), QString(), 4, 62, 710, 8)->setGrows(true);

    PFQuadro03 = PFQuadro02->childBand(QStringLiteral("PFQuadro03"));
    PFQuadro03->setHeight(110);
    texto(PFQuadro03, QStringLiteral("Q3Titulo"),
          QStringLiteral("3. Rendimentos Tributáveis, Deduções e Imposto sobre a Renda Retido na Fonte"), 0, 4, 600, 8, true);
    texto(PFQuadro03, QStringLiteral("Q3Reais"), QStringLiteral("Valores em reais"), 610, 4, 108, 7)->setAlignment(Qt::AlignRight);
    quadro(PFQuadro03, QStringLiteral("Q3Moldura"), 18, 718, 90);
    const char *const linhas3[] = {
        "1. Total dos rendimentos (inclusive férias)", "2. Contribuição previdenciária oficial",
        "3. Contribuições a entidades de previdência complementar e a fundos de aposentadoria prog. individual (Fapi)",
        "4. Pensão alimentícia", "5. Imposto sobre a renda retido na fonte"};
    // Rows stand 17 apart from 22 on, so the fifth is at 22 + 4 * 17 = 90, inside the frame that
    // ends at 108. The amounts are named Q3L1 to Q3L5, and PreencheComprovante finds them by those
    // names: adding or reordering a row means changing it there as well.
    for (int i = 0; i < 5; ++i) {
        texto(PFQuadro03, QStringLiteral("Q3L%1Texto").arg(i + 1), QString::fromUtf8(linhas3[i]), 4, 22 + i * 17, 570, 8);
        valor(PFQuadro03, QStringLiteral("Q3L%1").arg(i + 1), 22 + i * 17);
    }
    vertical(PFQuadro03, QStringLiteral("Q3Separador"), 585, 18, 90);

    PFQuadro04 = PFQuadro03->childBand(QStringLiteral("PFQuadro04"));
    PFQuadro04->setHeight(159);
    texto(PFQuadro04, QStringLiteral("Q4Titulo"), QStringLiteral("4. Rendimentos Isentos e Não Tributáveis"), 0, 4, 600, 8, true);
    quadro(PFQuadro04, QStringLiteral("Q4Moldura"), 18, 718, 139);
    const char *const linhas4[] = {
        "1. Parcela isenta dos proventos de aposentadoria, reserva remunerada, reforma e pensão (65 anos ou mais)",
        "2. Diárias e ajudas de custo",
        "3. Pensão e proventos de aposentadoria ou reforma por moléstia grave; proventos de aposentadoria ou reforma por "
        "acidente em serviço",
        "4. Lucros e dividendos, apurados a partir de 1996, pagos por pessoa jurídica (lucro real, presumido ou arbitrado)",
        "5. Valores pagos ao titular ou sócio da microempresa ou empresa de pequeno porte, exceto pró-labore, aluguéis ou "
        "serviços prestados",
        "6. Indenizações por rescisão de contrato de trabalho, inclusive a título de PDV, e por acidente de trabalho"};
    for (int i = 0; i < 6; ++i) {
        ReportLabel *l = texto(PFQuadro04, QStringLiteral("Q4L%1Texto").arg(i + 1), QString::fromUtf8(linhas4[i]), 4,
                               22 + i * 17, 570, 7);
        // Without wrapping, a long caption stays on its own row and cannot run into the next one
        // 17 below.
        l->setWordWrap(false);
        valor(PFQuadro04, QStringLiteral("Q4L%1").arg(i + 1), 22 + i * 17);
    }
    // The seventh row goes on with the same spacing, 22 + 6 * 17 = 124, and its amount with the
    // same naming, Q4L7. That lets PreencheComprovante fill all seven amounts in one loop,
    // although this row is built apart because it carries a free description.
    texto(PFQuadro04, QStringLiteral("Q4L7Caption"), QStringLiteral("7. Outros"), 4, 124, 50, 8);
    texto(PFQuadro04, QStringLiteral("Q4L7Especificar"), QStringLiteral("(especificar)"), 52, 124, 62, 7);
    // The description takes the lines it needs; the section and its frame grow with it.
    ReportLabel *outros = texto(PFQuadro04, QStringLiteral("Q4L7Texto"), QString(), 116, 124, 460, 8);
    outros->setHeight(19);
    outros->setGrows(true);
    valor(PFQuadro04, QStringLiteral("Q4L7"), 124);
    vertical(PFQuadro04, QStringLiteral("Q4Separador"), 585, 18, 139);

    PFQuadro05 = PFQuadro04->childBand(QStringLiteral("PFQuadro05"));
    PFQuadro05->setHeight(58);
    texto(PFQuadro05, QStringLiteral("Q5Titulo"), QStringLiteral("5. Rendimentos sujeitos à Tributação Exclusiva (rendimento líquido)"),
          0, 4, 600, 8, true);
    quadro(PFQuadro05, QStringLiteral("Q5Moldura"), 18, 718, 38);
    texto(PFQuadro05, QStringLiteral("Q5L1Texto"), QStringLiteral("1. Décimo terceiro salário"), 4, 22, 570, 8);
    valor(PFQuadro05, QStringLiteral("Q5L1"), 22);
    texto(PFQuadro05, QStringLiteral("Q5L2Texto"), QStringLiteral("2. Outros"), 4, 39, 570, 8);
    valor(PFQuadro05, QStringLiteral("Q5L2"), 39);
    vertical(PFQuadro05, QStringLiteral("Q5Separador"), 585, 18, 38);
}

void TFoImprComprovante::MontaRra()
{
    // Section 6 is a sub-detail because a person may have several blocks of accumulated income.
    // The title sits in its header, so it is not repeated with each block.
    QRSubDetail1 = QRImprComprovante.addSubDetail(QStringLiteral("QRSubDetail1"));
    ChildBandRRA = QRSubDetail1->header();
    ChildBandRRA->setHeight(20);
    texto(ChildBandRRA, QStringLiteral("Q6Titulo"),
          QStringLiteral("6. Rendimentos Recebidos Acumuladamente - Art. 12-A da Lei nº 7.713, de 1988 (sujeito à tributação "
                         "exclusiva)"),
          0, 4, 718, 8, true);
    QRSubDetail1->setHeight(164);
    quadro(QRSubDetail1, QStringLiteral("Q6Moldura"), 0, 718, 162);
    texto(QRSubDetail1, QStringLiteral("Q6Numero"), QString(), 4, 4, 40, 8, true);
    texto(QRSubDetail1, QStringLiteral("Q6Processo"), QString(), 50, 4, 660, 8)->setGrows(true);
    texto(QRSubDetail1, QStringLiteral("Q6Natureza"), QString(), 50, 18, 660, 8)->setGrows(true);
    const char *const linhas6[] = {
        "1. Total dos rendimentos tributáveis (inclusive férias e décimo terceiro salário)",
        "2. Exclusão: Despesas com a ação judicial", "3. Dedução: Contribuição previdenciária oficial",
        "4. Dedução: Pensão alimentícia", "5. Imposto sobre a renda retido na fonte",
        "6. Rendimentos isentos de pensão, proventos de aposentadoria ou reforma por moléstia grave ou aposentadoria ou "
        "reforma por acidente em serviço"};
    for (int i = 0; i < 6; ++i) {
        // Six rows from 34 on, the last at 34 + 5 * 17 = 119, above the number of months at 138.
        // PreencheRra writes the amounts by the names Q6L1 to Q6L6.
        texto(QRSubDetail1, QStringLiteral("Q6L%1Texto").arg(i + 1), QString::fromUtf8(linhas6[i]), 4, 34 + i * 17, 570, 7);
        valor(QRSubDetail1, QStringLiteral("Q6L%1").arg(i + 1), 34 + i * 17);
    }
    texto(QRSubDetail1, QStringLiteral("Q6MesesTexto"), QStringLiteral("Quantidade de meses"), 4, 138, 570, 8);
    valor(QRSubDetail1, QStringLiteral("Q6Meses"), 138);
    QRSubDetail1->needData = [this](bool &more) {
        more = false;
        if (!Comprovante || Comprovante != ComprovantePF.get())
            return;
        // For three blocks this answers yes at 0, 1 and 2 and no at 3; for none, max(0, 1) lets
        // index 0 through once. PreencheComprovante puts the counter back to 0, without which the
        // next person would get no block at all.
        const int blocos = ComprovantePF->ListaRRA.Quantidade();
        // A person without blocks still gets one block of zeros.
        if (ContadorRra < std::max(blocos, 1)) {
            PreencheRra(ContadorRra);
            ++ContadorRra;
            more = true;
        }
    };
}

void TFoImprComprovante::PreencheRra(int bloco)
{
    // Fills the one band that is printed again for each block, so every label is written on each
    // call; a label left out would show the former block's text. Blocks are numbered from 1: index
    // 0 prints as "6.1".
    ReportSubDetail *b = QRSubDetail1;
    b->label(QStringLiteral("Q6Numero"))->setText(QStringLiteral("6.") + QString::number(bloco + 1));
    const bool tem = bloco < ComprovantePF->ListaRRA.Quantidade();
    // q stays null for the placeholder block of a person without accumulated income, and every use
    // below tests it and falls back to an empty text or a zero.
    TQuadroRRA *q = tem ? ComprovantePF->ListaRRA.GetQuadro(bloco) : nullptr;
    b->label(QStringLiteral("Q6Processo"))->setText(QStringLiteral("Número do processo: ") + (q ? q->Processo.GetTexto() : QString()));
    b->label(QStringLiteral("Q6Natureza"))
        ->setText(QStringLiteral("Natureza do rendimento: ") + (q ? q->Natureza.GetTexto() : QString()));
    const TMonetario *valores[] = {q ? &q->TotalRendimentos : nullptr, q ? &q->DespesasAcaoJudicial : nullptr,
                                   q ? &q->PrevidenciaOficial : nullptr, q ? &q->PensaoAlimenticia : nullptr,
                                   q ? &q->ImpostoRetido : nullptr,      q ? &q->MolestiaGrave : nullptr};
    for (int i = 0; i < 6; ++i)
        b->label(QStringLiteral("Q6L%1").arg(i + 1))->setText(valores[i] ? Exibe(*valores[i]) : QStringLiteral("0,00"));
    if (q) {
        // posse gives GetMesesLimitado a place to leave an object that it has to create. It is
        // declared outside the call so that such an object is still alive when its text is read.
        std::unique_ptr<TMonetario> posse;
        b->label(QStringLiteral("Q6Meses"))->setText(q->GetMesesLimitado(posse)->GetTextoExibicao());
    } else {
        b->label(QStringLiteral("Q6Meses"))->setText(QStringLiteral("0,0"));
    }
}

void TFoImprComprovante::MontaEmpresa()
{
    // Section 2 exists in two forms, one for the ordinary company statement and one for the
    // retention statement. Both are in the chain and AjustaCabecalho enables one of them according
    // to the pass.
    PJQuadro02 = PFQuadro05->childBand(QStringLiteral("PJQuadro02"));
    PJQuadro02->setHeight(55);
    texto(PJQuadro02, QStringLiteral("PJQ2Titulo"), QStringLiteral("2. PESSOA JURÍDICA BENEFICIÁRIA DOS RENDIMENTOS"), 0, 4, 718, 8,
          true);
    quadro(PJQuadro02, QStringLiteral("PJQ2Moldura"), 18, 718, 35);
    texto(PJQuadro02, QStringLiteral("PJQ2NomeTitulo"), QStringLiteral("Nome empresarial"), 7, 20, 540, 7);
    texto(PJQuadro02, QStringLiteral("BeneficiarioPJNome"), QString(), 16, 32, 536, 8)->setGrows(true);
    vertical(PJQuadro02, QStringLiteral("PJQ2Separador"), 555, 18, 35);
    texto(PJQuadro02, QStringLiteral("PJQ2CnpjTitulo"), QStringLiteral("CNPJ"), 560, 20, 150, 7);
    texto(PJQuadro02, QStringLiteral("BeneficiarioPJNi"), QString(), 560, 32, 155, 8);

    IN4Quadro02 = PJQuadro02->childBand(QStringLiteral("IN4Quadro02"));
    IN4Quadro02->setHeight(55);
    texto(IN4Quadro02, QStringLiteral("IN4Q2Titulo"), QString(), 0, 4, 718, 8, true);
    quadro(IN4Quadro02, QStringLiteral("IN4Q2Moldura"), 18, 718, 35);
    texto(IN4Quadro02, QStringLiteral("IN4Q2NomeTitulo"), QStringLiteral("Nome completo"), 17, 20, 530, 7);
    texto(IN4Quadro02, QStringLiteral("beneficiarioIN4Nome"), QString(), 18, 32, 534, 8)->setGrows(true);
    vertical(IN4Quadro02, QStringLiteral("IN4Q2Separador"), 555, 18, 35);
    texto(IN4Quadro02, QStringLiteral("IN4Q2CnpjTitulo"), QStringLiteral("CNPJ"), 560, 20, 150, 7);
    texto(IN4Quadro02, QStringLiteral("BeneficiarioIN4Ni"), QString(), 560, 32, 155, 8);

    // The company's monthly lines, with the column titles in the header band. The same row serves
    // both passes: PreencheLinhaPJ moves its cells and lines to suit the document being printed.
    PJRendimentos = QRImprComprovante.addSubDetail(QStringLiteral("PJRendimentos"));
    PJQuadro03 = PJRendimentos->header();
    PJQuadro03->setHeight(48);
    texto(PJQuadro03, QStringLiteral("PJQ3Titulo"), QString(), 0, 4, 718, 8, true);
    quadro(PJQuadro03, QStringLiteral("PJQ3Moldura"), 18, 718, 30);
    texto(PJQuadro03, QStringLiteral("lbMes"), QString(), 4, 24, 28, 7, true);
    texto(PJQuadro03, QStringLiteral("lbCodigo"), QString(), 45, 21, 55, 7, true)->setHeight(26);
    texto(PJQuadro03, QStringLiteral("lbDescricao"), QString(), 103, 24, 386, 7, true);
    texto(PJQuadro03, QStringLiteral("lbRendimento"), QString(), 503, 24, 100, 7, true);
    texto(PJQuadro03, QStringLiteral("lbImposto"), QString(), 610, 24, 106, 7, true);

    PJRendimentos->setHeight(19);
    texto(PJRendimentos, QStringLiteral("PJMes"), QString(), 4, 3, 28, 8);
    texto(PJRendimentos, QStringLiteral("PJCodigo"), QString(), 45, 3, 48, 8);
    // A description wider than its column goes on in the lines below; the
    // row's lines stretch and its base moves down as much.
    texto(PJRendimentos, QStringLiteral("PJDescricao"), QString(), 103, 3, 386, 8)->setGrows(true);
    ReportLabel *rend = texto(PJRendimentos, QStringLiteral("PJRendimento"), QString(), 503, 3, 98, 8);
    rend->setAlignment(Qt::AlignRight);
    ReportLabel *imp = texto(PJRendimentos, QStringLiteral("PJImposto"), QString(), 610, 3, 104, 8);
    imp->setAlignment(Qt::AlignRight);
    // Six lines bound the five columns of the ordinary statement. The last is at 717 because it is
    // one unit wide and has to end at 718, the width of the frame. PreencheLinhaPJ refers to them
    // by these names.
    for (const auto &[nome, x] : {std::pair{"PJS0", 0.0}, {"PJS1", 32.0}, {"PJS2", 95.0}, {"PJS3", 500.0}, {"PJS4", 605.0},
                                  {"PJS5", 717.0}})
        vertical(PJRendimentos, QString::fromLatin1(nome), x, 0, 18);
    auto *base = PJRendimentos->add<ReportShape>(QStringLiteral("PJBase"), ReportShape::HorizontalLine);
    base->setGeometry(0, 18, 718, 1);
    PJRendimentos->needData = [this](bool &more) {
        more = false;
        if (!Comprovante || Comprovante != ComprovantePJ.get())
            return;
        // Lines of both documents are mixed in one list, so those of the other pass are jumped
        // over. With the flags ordinary, IN4, ordinary, the ordinary pass prints indexes 0 and 2
        // and the retention pass prints index 1.
        while (IndiceLinha < ComprovantePJ->QuantidadeRendimentosMensais() && !LinhaDaPassagem(IndiceLinha))
            ++IndiceLinha;
        if (IndiceLinha < ComprovantePJ->QuantidadeRendimentosMensais()) {
            // The index is not advanced here. While the row waits to be placed it still points to
            // that row, and the continuation header reads it if a page break comes first: advanced
            // too early, the last line on a new page would lose its column titles.
            PreencheLinhaPJ();
            more = true;
        }
    };
    // The second argument, whether the band was printed, is ignored: the walk must move on in
    // either case, or needData would offer the same line again without end.
    PJRendimentos->afterPrint = [this](ReportBand &, bool) { ++IndiceLinha; };
    ReportBand *rodape = PJRendimentos->footer();
    rodape->setHeight(6);
}

// Tells whether a line belongs to the document being printed. The index must be below
// QuantidadeRendimentosMensais(), which the loop in needData tests first.
bool TFoImprComprovante::LinhaDaPassagem(int indice) const
{
    return ComprovantePJ->GetRendimentoMensal(indice)->GetIndicadorIN4() == PassagemIN4;
}

// Looks from the current line onwards, the current one included. Having lines left is not enough
// for a continuation title, since all of those left may belong to the other pass.
bool TFoImprComprovante::TemLinhaDaPassagem(bool in4) const
{
    for (int i = IndiceLinha; i < ComprovantePJ->QuantidadeRendimentosMensais(); ++i)
        if (ComprovantePJ->GetRendimentoMensal(i)->GetIndicadorIN4() == in4)
            return true;
    return false;
}

void TFoImprComprovante::PreencheLinhaPJ()
{
    TRendimentoMensalPJ *linha = ComprovantePJ->GetRendimentoMensal(IndiceLinha);
    ReportSubDetail *b = PJRendimentos;
    const int mes = linha->Mes;
    // Month 3 gives kMeses[2], "Mar". A month outside 1 to 12 leaves the cell empty, and the test
    // also keeps the index inside the table.
    b->label(QStringLiteral("PJMes"))->setText(mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString());
    b->label(QStringLiteral("PJCodigo"))->setText(linha->GetCodigoRetencao());
    b->label(QStringLiteral("PJRendimento"))->setText(Exibe(linha->Rendimento));
    b->label(QStringLiteral("PJImposto"))->setText(Exibe(linha->Imposto));
    ReportLabel *descricao = b->label(QStringLiteral("PJDescricao"));
    static const char *const separadores[] = {"PJS0", "PJS1", "PJS2", "PJS3", "PJS4", "PJS5"};
    // One band serves both layouts, so each branch sets again all that the other one changes:
    // visibility, positions, widths and heights. A property changed in one branch has to be set in
    // the other too.
    if (PassagemIN4) {
        descricao->setVisible(false);
        // Edges of the four columns of the retention statement; column n lies between x[n] and x[n
        // + 1].
        const qreal x[] = {0, 181, 359, 535, 717};
        b->label(QStringLiteral("PJMes"))->setLeft(70);
        b->label(QStringLiteral("PJCodigo"))->setLeft(250);
        // Each amount inside its column, clear of the lines at its sides.
        for (const auto &[nome, coluna] : {std::pair{"PJRendimento", 2}, {"PJImposto", 3}}) {
            ReportLabel *l = b->label(QString::fromLatin1(nome));
            // With a margin of 4 at each side, column 2 puts the amount paid at 359 + 4 = 363 with
            // a width of 535 - 359 - 8 = 168, and column 3 puts the amount withheld at 539 with a
            // width of 174.
            l->setLeft(x[coluna] + 4);
            l->setWidth(x[coluna + 1] - x[coluna] - 8);
        }
        b->setHeight(19);
        for (int i = 0; i < 6; ++i) {
            ReportElement *s = b->element(QString::fromLatin1(separadores[i]));
            // Four columns need five lines, so the sixth is hidden. The test on i below also keeps
            // the index within the five entries of x.
            s->setVisible(i != 5);
            if (i < 5) {
                s->setLeft(x[i]);
                s->setHeight(18);
            }
        }
        b->element(QStringLiteral("PJBase"))->setTop(18);
        return;
    }
    // The description has no column in the retention statement, whose rows hide it, so it is shown
    // again here.
    descricao->setVisible(true);
    descricao->setText(linha->GetDescricao());
    b->label(QStringLiteral("PJMes"))->setLeft(4);
    b->label(QStringLiteral("PJCodigo"))->setLeft(45);
    b->label(QStringLiteral("PJRendimento"))->setLeft(503);
    b->label(QStringLiteral("PJRendimento"))->setWidth(98);
    b->label(QStringLiteral("PJImposto"))->setLeft(610);
    b->label(QStringLiteral("PJImposto"))->setWidth(104);
    const qreal x[] = {0, 32, 95, 500, 605, 717};
    for (int i = 0; i < 6; ++i) {
        ReportElement *s = b->element(QString::fromLatin1(separadores[i]));
        s->setVisible(true);
        s->setLeft(x[i]);
        s->setHeight(18);
    }
    // A long description on an earlier row stretches the row and pushes its base down. The heights
    // and the base go back to 18 and the band to 19 before each row, so that a short row does not
    // inherit the size of a long one.
    b->element(QStringLiteral("PJBase"))->setTop(18);
    b->setHeight(19);
}

void TFoImprComprovante::MontaFinal()
{
    // A one-pixel anchor after the lines: the complementary information and
    // the person responsible follow the statement's last section.
    QRSubDetail2 = QRImprComprovante.addSubDetail(QStringLiteral("QRSubDetail2"));
    QRSubDetail2->setHeight(1);
    QRSubDetail2->needData = [this](bool &more) {
        // Answers yes once per statement and then no, so the closing sections are printed a single
        // time. The answer is taken before the flag is set, and PreencheComprovante clears the
        // flag for the next statement.
        more = !sub2Dado_ && Comprovante;
        sub2Dado_ = true;
    };
    Quadro06 = QRSubDetail2->childBand(QStringLiteral("Quadro06"));
    Quadro06->setHeight(78);
    texto(Quadro06, QStringLiteral("Q6Titulo2"), QString(), 0, 4, 718, 8, true);
    quadro(Quadro06, QStringLiteral("Q6Moldura2"), 18, 718, 56);
    // The box holds four lines; longer information grows the box and the section.
    ReportLabel *q6l1 = texto(Quadro06, QStringLiteral("Q6L1"), QString(), 4, 22, 710, 7);
    // The font has to be chosen before the tab stops below, as they are measured with this label's
    // own font.
    q6l1->setFontName(QStringLiteral("COURIER NEW"));
    q6l1->setHeight(48);
    q6l1->setGrows(true);
    // The health plan's dependants are a table: number (indented, 14
    // characters), name (60) and amount, each column after a tab. Its stops
    // follow the widest number and name, two characters apart, so that the
    // amount stands inside the box for the longest name.
    const qreal espaco = RecordContext::textWidth(q6l1->font(), QStringLiteral("  "));
    const qreal aposNumero = RecordContext::textWidth(q6l1->font(), QStringLiteral("    999.999.999-99")) + espaco;
    // In a fixed-width font the first stop comes after 18 + 2 = 20 characters (four blanks, the 14
    // of the number and the gap) and the second after 20 + 60 + 2 = 82. W stands for the widest
    // letter, so a real name does not reach past the second stop.
    q6l1->setTabStops({aposNumero, aposNumero + RecordContext::textWidth(q6l1->font(), QString(60, u'W')) + espaco});
    Quadro07 = Quadro06->childBand(QStringLiteral("Quadro07"));
    Quadro07->setHeight(74);
    texto(Quadro07, QStringLiteral("Q7Titulo"), QString(), 0, 4, 718, 8, true);
    quadro(Quadro07, QStringLiteral("Q7Moldura"), 18, 718, 38);
    texto(Quadro07, QStringLiteral("Q7NomeTitulo"), QStringLiteral("Nome"), 4, 20, 300, 7);
    texto(Quadro07, QStringLiteral("Q7ResponsavelNome"), QString(), 4, 34, 380, 8)->setGrows(true);
    vertical(Quadro07, QStringLiteral("Q7Separador1"), 390, 18, 38);
    texto(Quadro07, QStringLiteral("Q7DataTitulo"), QStringLiteral("Data"), 396, 20, 100, 7);
    vertical(Quadro07, QStringLiteral("Q7Separador2"), 500, 18, 38);
    texto(Quadro07, QStringLiteral("Q7AssinaturaTitulo"), QStringLiteral("Assinatura"), 506, 20, 200, 7);
    texto(Quadro07, QStringLiteral("numeroIN"), QString(), 0, 60, 718, 7);
}

// --- filling ------------------------------------------------------------------------------

void TFoImprComprovante::AjustaCabecalho(bool pessoa)
{
    // Chooses among three documents: pessoa, ordinario and retencao, of which exactly one is true.
    // PassagemIN4 must already have its value for the statement. The bands are reused from one
    // statement to the next, so both the hiding and the showing are done here, not just the
    // changes the new document needs.
    const bool retencao = !pessoa && PassagemIN4;
    const bool ordinario = !pessoa && !PassagemIN4;
    for (ReportBand *b : {PFQuadro02, PFQuadro03, PFQuadro04, PFQuadro05})
        b->setEnabled(pessoa);
    PJQuadro02->setEnabled(ordinario);
    IN4Quadro02->setEnabled(retencao);
    PJRendimentos->setEnabled(!pessoa);
    QRSubDetail1->setEnabled(pessoa);
    ChildBandRRA->setEnabled(pessoa);

    ReportBand *h = PageHeader;
    h->label(QStringLiteral("TituloComprovantePF1"))->setVisible(pessoa);
    h->label(QStringLiteral("TituloComprovantePF2"))->setVisible(pessoa);
    for (const char *n : {"tituloComprovantePJ1", "tituloComprovantePJ2", "tituloComprovantePJ3"})
        h->label(QString::fromLatin1(n))->setVisible(ordinario);
    h->label(QStringLiteral("TituloComprovanteIN4a"))->setVisible(retencao);
    h->label(QStringLiteral("TituloComprovanteIN4b"))->setVisible(retencao);
    h->element(QStringLiteral("imgWQT"))->setVisible(retencao);
    h->element(QStringLiteral("imgBrasao"))->setVisible(!retencao);
    // Back to the plain header first: the branches on the legal nature below change the text,
    // weight, position and visibility of these labels, and a statement printed later must not
    // inherit them.
    h->label(QStringLiteral("labelHeader1"))->setText(QStringLiteral("Secretaria da Norvalia"));
    h->label(QStringLiteral("labelHeader1"))->setBold(true);
    h->label(QStringLiteral("labelHeader1b"))->setVisible(false);
    h->label(QStringLiteral("labelHeader2"))->setVisible(false);
    h->element(QStringLiteral("QRShape77"))->setVisible(false);
    for (const char *n : {"labelHeader1", "labelHeader1b", "labelHeader2"})
        h->label(QString::fromLatin1(n))->setLeft(90);

    ReportLabel *numeroIN = Quadro07->label(QStringLiteral("numeroIN"));
    if (pessoa) {
        Quadro06->label(QStringLiteral("Q6Titulo2"))->setText(QStringLiteral("7. Informações Complementares"));
        Quadro07->label(QStringLiteral("Q7Titulo"))->setText(QStringLiteral("8. Responsável pelas Informações"));
        numeroIN->setText(QStringLiteral("Aprovado pela IN VRQ nº 1.215, de 15 de dezembro de 2011."));
        return;
    }
    Quadro06->label(QStringLiteral("Q6Titulo2"))->setText(QStringLiteral("4. INFORMAÇÕES COMPLEMENTARES"));
    Quadro07->label(QStringLiteral("Q7Titulo"))->setText(QStringLiteral("5. RESPONSÁVEL PELAS INFORMAÇÕES"));
    ReportBand *q3 = PJQuadro03;
    if (ordinario) {
        numeroIN->setText(QStringLiteral("Aprovado pela IN/WQT nº 119/2000"));
        q3->label(QStringLiteral("PJQ3Titulo"))->setText(QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE"));
        q3->label(QStringLiteral("lbMes"))->setText(QStringLiteral("Mês"));
        q3->label(QStringLiteral("lbMes"))->setLeft(4);
        q3->label(QStringLiteral("lbCodigo"))->setText(QStringLiteral("Código de retenção"));
        // The continuation title in headerPJ has the same left edge and width; move both together.
        q3->label(QStringLiteral("lbCodigo"))->setLeft(36);
        q3->label(QStringLiteral("lbCodigo"))->setTop(21);
        // Two lines in the narrow column.
        q3->label(QStringLiteral("lbCodigo"))->setWidth(58);
        q3->label(QStringLiteral("lbCodigo"))->setWordWrap(true);
        q3->label(QStringLiteral("lbDescricao"))->setText(QStringLiteral("Descrição do rendimento"));
        q3->label(QStringLiteral("lbDescricao"))->setVisible(true);
        q3->label(QStringLiteral("lbRendimento"))->setText(QStringLiteral("Rendimento (R$)"));
        q3->label(QStringLiteral("lbRendimento"))->setLeft(503);
        q3->label(QStringLiteral("lbImposto"))->setText(QStringLiteral("Imposto retido (R$)"));
        q3->label(QStringLiteral("lbImposto"))->setLeft(610);
        return;
    }
    // The retention statement: header and approval by the declarant's legal nature.
    q3->label(QStringLiteral("PJQ3Titulo"))->setText(QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES"));
    q3->label(QStringLiteral("lbMes"))->setText(QStringLiteral("MÊS DO PAGAMENTO "));
    q3->label(QStringLiteral("lbMes"))->setLeft(70);
    q3->label(QStringLiteral("lbCodigo"))->setText(QStringLiteral("CÓDIGO DA RETENÇÃO"));
    // The code column is wide here, so its title goes back to one line, with the left edge, width,
    // wrapping and top that the ordinary branch sets for two lines.
    q3->label(QStringLiteral("lbCodigo"))->setLeft(220);
    q3->label(QStringLiteral("lbCodigo"))->setWidth(130);
    q3->label(QStringLiteral("lbCodigo"))->setWordWrap(false);
    q3->label(QStringLiteral("lbCodigo"))->setTop(24);
    q3->label(QStringLiteral("lbDescricao"))->setText(QStringLiteral("."));
    q3->label(QStringLiteral("lbDescricao"))->setVisible(false);
    q3->label(QStringLiteral("lbRendimento"))->setText(QStringLiteral("VALOR PAGO"));
    q3->label(QStringLiteral("lbRendimento"))->setLeft(392);
    q3->label(QStringLiteral("lbImposto"))->setText(QStringLiteral("VALOR RETIDO"));
    q3->label(QStringLiteral("lbImposto"))->setLeft(579);
    // A declaration without a legal nature is handled as nature 0.
    const int natureza = Declaracao && Declaracao->GetNatureza() ? Declaracao->GetNatureza()->Codigo() : 0;
    ReportLabel *in4a = h->label(QStringLiteral("TituloComprovanteIN4a"));
    ReportLabel *in4b = h->label(QStringLiteral("TituloComprovanteIN4b"));
    // Three headers. Natures 0 and 4 keep the emblem switched on above. Nature 2 shows neither
    // image, and the name moves to the left edge to use the space. The others bring back the coat
    // of arms with the ministry's name on a line above and a second line below.
    if (natureza == 0 || natureza == 4) {
        numeroIN->setText(QStringLiteral("Aprovado pela IN/WQT nº 459/2004"));
        h->label(QStringLiteral("labelHeader1"))->setText(QStringLiteral("SECRETARIA DA NORVALIA"));
        h->element(QStringLiteral("QRShape77"))->setVisible(true);
    } else if (natureza == 2) {
        numeroIN->setText(QStringLiteral("Aprovado pela IN/WQT nº 475/2004"));
        h->element(QStringLiteral("imgWQT"))->setVisible(false);
        h->label(QStringLiteral("labelHeader1"))->setText(QStringLiteral("SECRETARIA DA NORVALIA"));
        h->label(QStringLiteral("labelHeader1"))->setLeft(0);
        h->element(QStringLiteral("QRShape77"))->setVisible(true);
    } else {
        numeroIN->setText(QStringLiteral("Aprovado pela IN/VRQ nº 1.234, de 11 de janeiro de 2012"));
        h->element(QStringLiteral("imgWQT"))->setVisible(false);
        h->element(QStringLiteral("imgBrasao"))->setVisible(true);
        ReportLabel *ministerio = h->label(QStringLiteral("labelHeader2"));
        ministerio->setText(QStringLiteral("MINISTÉRIO DA FAZENDA DA NORVALIA"));
        ministerio->setVisible(true);
        h->label(QStringLiteral("labelHeader1"))->setText(QStringLiteral("Secretaria da Norvalia"));
        h->label(QStringLiteral("labelHeader1"))->setBold(false);
        h->label(QStringLiteral("labelHeader1b"))->setVisible(true);
    }
    // The title follows rules of its own and does not go along with the header. Nature 4 shares
    // the header of nature 0 but takes the last title. Nature 3 with AdministradorFC() takes the
    // title of nature 0 under the header of the last group. Both weights are set in every branch
    // because the labels keep the former statement's.
    if (natureza == 0 || (natureza == 3 && Declaracao && Declaracao->AdministradorFC())) {
        in4a->setText(QStringLiteral("COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,"));
        in4b->setText(QStringLiteral("Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 30)"));
        in4a->setBold(false);
        in4b->setBold(false);
    } else if (natureza == 2) {
        in4a->setText(QStringLiteral("COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,"));
        in4b->setText(QStringLiteral("Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 33)"));
        in4a->setBold(true);
        in4b->setBold(true);
    } else {
        in4a->setText(QStringLiteral("COMPROVANTE ANUAL DE RETENÇÃO DE IR"));
        in4b->setText(QStringLiteral("CSLL, Cofins e PIS/Pasep (Lei nº 9.430, de 1996, art. 64)"));
        in4a->setBold(true);
        in4b->setBold(true);
    }
    IN4Quadro02->label(QStringLiteral("IN4Q2Titulo"))
        ->setText(natureza == 0 || natureza == 4 ? QStringLiteral("2. PESSOA JURÍDICA FORNECEDORA DO SERVIÇO")
                                                 : QStringLiteral("2. PESSOA JURÍDICA FORNECEDORA DO BEM OU PRESTADORA DO SERVIÇO"));
    // Natures other than 0, 2 and 4 have their field titles in capitals. PreencheComprovante
    // repeats this test for the payer's name title and the year line, so a change here has to be
    // made there too.
    const bool maiusculas = natureza != 0 && natureza != 2 && natureza != 4;
    IN4Quadro02->label(QStringLiteral("IN4Q2NomeTitulo"))
        ->setText(maiusculas ? QStringLiteral("NOME COMPLETO") : QStringLiteral("Nome completo"));
    Quadro07->label(QStringLiteral("Q7NomeTitulo"))->setText(maiusculas ? QStringLiteral("NOME") : QStringLiteral("Nome"));
    Quadro07->label(QStringLiteral("Q7DataTitulo"))->setText(maiusculas ? QStringLiteral("DATA") : QStringLiteral("Data"));
    Quadro07->label(QStringLiteral("Q7AssinaturaTitulo"))
        ->setText(maiusculas ? QStringLiteral("ASSINATURA") : QStringLiteral("Assinatura"));
}

// Writes the labels of the current statement; ProximoComprovante must have chosen it and set
// PassagemIN4. The part common to all comes first, then persons take their own branch and return,
// and the rest is for companies, where some of the common texts are written over. The order
// counts: text set earlier is a default for the later branches.
void TFoImprComprovante::PreencheComprovante()
{
    // Restarts the closing sections and the blocks of accumulated income, whose needData handlers
    // run after this. Without it they would take the former statement's counts as their own and
    // print nothing.
    sub2Dado_ = false;
    ContadorRra = 0;
    ReportBand *q1 = Quadro01;
    TContribuinte *declarante = Declaracao->GetContribuinte();
    const QString nomeDeclarante = declarante->Nome().GetTexto();
    ReportLabel *nome1 = q1->label(QStringLiteral("Q1DeclaranteNome"));
    nome1->setText(nomeDeclarante);
    const QString niDeclarante = declarante->GetNiFormatado();
    q1->label(QStringLiteral("Q1DeclaranteNi"))->setText(niDeclarante);
    // Tells the payer's kind from the length of the formatted number: 999.999.999-99 has 14
    // characters, while a company's 99.999.999/9999-99 has 18.
    const bool fontePessoa = niDeclarante.size() == 14;
    q1->label(QStringLiteral("Q1Titulo"))
        ->setText(fontePessoa ? QStringLiteral("1. Fonte Pagadora Pessoa Física") : QStringLiteral("1. Fonte Pagadora Pessoa Jurídica"));
    q1->label(QStringLiteral("Q1NomeTitulo"))->setText(fontePessoa ? QStringLiteral("Nome completo") : QStringLiteral("Nome empresarial"));
    q1->label(QStringLiteral("Q1NiTitulo"))->setText(fontePessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));

    // The person responsible, each word with a capital initial.
    const QString responsavel = NormalizaNome(Declaracao->GetResponsavel()->Nome().GetTexto(), true, kTipoComprovante);
    QString nomeResponsavel;
    // Words are counted from 1, so the loop includes the last count. A name without words gives an
    // empty text.
    for (int i = 1; i <= ContaPalavras(responsavel); ++i)
        nomeResponsavel += PalavraCapitalizada(responsavel, i) + u' ';
    Quadro07->label(QStringLiteral("Q7ResponsavelNome"))->setText(nomeResponsavel);
    PageHeader->label(QStringLiteral("TituloAnoCalendario"))
        ->setText(QStringLiteral("Ano-calendário de ") + Declaracao->GetAnoCalendario());

    const QString niBeneficiario = Beneficiario->GetNiFormatado();
    const QString nomeBeneficiario = Beneficiario->Nome().GetTexto();
    // Kept apart from RodapeAtual until Quadro01 has been placed, because the page still open
    // belongs to the former beneficiary.
    RodapePendente = niBeneficiario + u' ' + nomeBeneficiario;
    ReportBand *h = PageHeader;

    if (Comprovante == ComprovantePF.get()) {
        TComprovantePF &pf = *ComprovantePF;
        h->label(QStringLiteral("QRLabel24"))->setVisible(true);
        h->label(QStringLiteral("QRLabel23"))->setText(QStringLiteral("Imposto sobre a Renda da Pessoa Física"));
        h->label(QStringLiteral("QRLabel23"))->setVisible(true);
        h->label(QStringLiteral("QRLabel49"))->setText(QStringLiteral("Exercício de 2014"));
        h->label(QStringLiteral("QRLabel49"))->setVisible(true);
        h->label(QStringLiteral("labelHeader1"))->setVisible(false);
        AjustaCabecalho(true);
        // Section 1: number first, then the name.
        q1->label(QStringLiteral("Q1NiTitulo"))->setLeft(8);
        q1->label(QStringLiteral("Q1DeclaranteNi"))->setLeft(4);
        q1->element(QStringLiteral("Q1Separador"))->setLeft(182);
        nome1->setLeft(187);
        q1->label(QStringLiteral("Q1NomeTitulo"))->setLeft(191);
        // The default goes into the statement itself and not just into the label, so whatever
        // reads the field after this finds it too.
        if (pf.NaturezaRendimento.GetTexto().isEmpty())
            pf.NaturezaRendimento.SetTexto(QStringLiteral("Rendimentos recebidos acumuladamente"));
        PFQuadro02->label(QStringLiteral("Q2Cpf"))->setText(niBeneficiario);
        PFQuadro02->label(QStringLiteral("Q2Nome"))->setText(nomeBeneficiario);
        PFQuadro02->label(QStringLiteral("Q2Natureza"))->setText(pf.NaturezaRendimento.GetTexto());
        TQuadroRendTributaveis &q3 = pf.Quadro3;
        // The three deductions exist twice, as totals of a detailed table and as amounts typed in
        // directly. Detalhado() says which apply, and the conditional dereferences that one alone.
        // ComprovanteComValores makes the same choice; if the two differed, a statement could be
        // printed or left out on amounts it does not show.
        const bool detalhado = q3.Detalhado();
        PFQuadro03->label(QStringLiteral("Q3L1"))->setText(Exibe(q3.TotalRendimentos));
        PFQuadro03->label(QStringLiteral("Q3L2"))
            ->setText(Exibe(detalhado ? *q3.TotalPrevidenciaOficial : *q3.PrevidenciaOficialInformada));
        PFQuadro03->label(QStringLiteral("Q3L3"))
            ->setText(Exibe(detalhado ? *q3.TotalPrevidenciaPrivada : *q3.PrevidenciaPrivadaInformada));
        PFQuadro03->label(QStringLiteral("Q3L4"))
            ->setText(Exibe(detalhado ? *q3.TotalPensaoAlimenticia : *q3.PensaoAlimenticiaInformada));
        PFQuadro03->label(QStringLiteral("Q3L5"))->setText(Exibe(q3.TotalImpostoRetido));
        TQuadroRendIsentos &q4 = pf.Quadro4;
        // The order is that of rows 1 to 7 of section 4, since the position in this table makes
        // the label name: index 0 goes to Q4L1, index 6 to Q4L7.
        const TMonetario *isentos[] = {&q4.ParcelaIsenta65, &q4.Diarias, &q4.MolestiaGrave, &q4.LucrosDividendos,
                                       &q4.TitularSocio, &q4.Indenizacoes, &q4.Outros};
        for (int i = 0; i < 7; ++i)
            PFQuadro04->label(QStringLiteral("Q4L%1").arg(i + 1))->setText(Exibe(*isentos[i]));
        PFQuadro04->label(QStringLiteral("Q4L7Texto"))->setText(q4.DescricaoOutros.GetTexto());
        PFQuadro05->label(QStringLiteral("Q5L1"))->setText(Exibe(pf.Quadro5.DecimoTerceiro));
        PFQuadro05->label(QStringLiteral("Q5L2"))->setText(Exibe(pf.Quadro5.TotalOutros));
        QStringList notas;
        // The free text comes ahead of the generated notes. When it is empty it is not added,
        // because an empty entry would leave a blank line at the top of the box after the join.
        if (!pf.InformacoesComplementares.GetTexto().isEmpty())
            notas << pf.InformacoesComplementares.GetTexto();
        pf.ComplementaIsentosOutros(notas);
        pf.ComplementaRendimentosPorCodigo(notas);
        pf.ComplementaExigibilidadeSuspensa(notas);
        pf.ComplementaPlanosSaude(notas);
        pf.ComplementaPrevidencia8995(notas);
        pf.ComplementaPLR(notas);
        Quadro06->label(QStringLiteral("Q6L1"))->setText(notas.join(u'\n'));
        return;
    }

    // The company documents.
    TComprovantePJ &pj = *ComprovantePJ;
    h->label(QStringLiteral("QRLabel24"))->setVisible(false);
    h->label(QStringLiteral("QRLabel23"))->setVisible(false);
    h->label(QStringLiteral("QRLabel49"))->setVisible(false);
    h->label(QStringLiteral("labelHeader1"))->setVisible(true);
    h->setHeight(75);
    // Comes after the header labels and before the section 1 labels, whose company wording below
    // replaces the payer wording set at the top of this method.
    AjustaCabecalho(false);
    q1->label(QStringLiteral("Q1NomeTitulo"))->setText(PassagemIN4 ? QStringLiteral("Nome") : QStringLiteral("Nome empresarial"));
    q1->label(QStringLiteral("Q1NiTitulo"))->setText(QStringLiteral("CNPJ"));
    // Section 1: name first, number last.
    q1->label(QStringLiteral("Q1NomeTitulo"))->setLeft(PassagemIN4 ? 17 : 7);
    nome1->setLeft(PassagemIN4 ? 18 : 16);
    q1->element(QStringLiteral("Q1Separador"))->setLeft(555);
    q1->label(QStringLiteral("Q1NiTitulo"))->setLeft(560);
    q1->label(QStringLiteral("Q1DeclaranteNi"))->setLeft(560);
    const int natureza = Declaracao->GetNatureza() ? Declaracao->GetNatureza()->Codigo() : 0;
    if (PassagemIN4 && natureza != 0 && natureza != 2 && natureza != 4) {
        q1->label(QStringLiteral("Q1NomeTitulo"))->setText(QStringLiteral("NOME"));
        // Writes over the year line set earlier: these natures have "Ano Calendário" without the
        // hyphen.
        h->label(QStringLiteral("TituloAnoCalendario"))->setText(QStringLiteral("Ano Calendário de ") + Declaracao->GetAnoCalendario());
    }
    if (PassagemIN4) {
        IN4Quadro02->label(QStringLiteral("BeneficiarioIN4Ni"))->setText(niBeneficiario);
        IN4Quadro02->label(QStringLiteral("beneficiarioIN4Nome"))->setText(nomeBeneficiario);
        q1->label(QStringLiteral("Q1Titulo"))->setText(QStringLiteral("1. FONTE PAGADORA"));
    } else {
        PJQuadro02->label(QStringLiteral("BeneficiarioPJNi"))->setText(niBeneficiario);
        PJQuadro02->label(QStringLiteral("BeneficiarioPJNome"))->setText(nomeBeneficiario);
        q1->label(QStringLiteral("Q1Titulo"))->setText(QStringLiteral("1. FONTE PAGADORA"));
    }
    Quadro06->label(QStringLiteral("Q6L1"))->setText(pj.InformacoesComplementares.GetTexto());
}

// --- the walk -----------------------------------------------------------------------------

void TFoImprComprovante::CriaComprovante()
{
    // Loads the statement of the current beneficiary: kind 1 is a person, kind 2 a company. With
    // another kind Comprovante stays null and the walk goes on to the next one. Both objects are
    // kept and reused, and they are built on Beneficiario's address, which is why
    // ImprimeComprovantes discards them when it creates a new beneficiary.
    Comprovante = nullptr;
    const quint8 tipo = Beneficiario->Tipo();
    if (tipo == 1) {
        if (!ComprovantePF)
            ComprovantePF = std::make_unique<TComprovantePF>(Beneficiario.get());
        Comprovante = ComprovantePF.get();
    } else if (tipo == 2) {
        if (!ComprovantePJ)
            ComprovantePJ = std::make_unique<TComprovantePJ>(Beneficiario.get());
        Comprovante = ComprovantePJ.get();
        // The monthly lines are walked from the first one; a value left by the former company
        // would skip the beginning of this one.
        IndiceLinha = 0;
    }
    if (Comprovante) {
        // The object still holds the former beneficiary's data, so it is cleared before loading.
        Comprovante->Limpa();
        Fonte->CarregaComprovante(*Comprovante);
        // A company whose lines are all IN4 goes straight to the retention statement, since an
        // ordinary one would have no lines. With PassagemIN4 already true, ProximoComprovante does
        // not offer the company a second time.
        if (Comprovante == ComprovantePJ.get() && ComprovantePJ->PossuiIN4 && !ComprovantePJ->PossuiOutros)
            PassagemIN4 = true;
        Comprovante->SetAlterado(false);
        // Feeds the progress figure in QRImprComprovanteNeedData, which is not worked out either
        // when there is no total.
        if (TotalBeneficiarios > 0)
            ItensFeitos += Comprovante->QuantidadeItens();
    }
}

// Tells whether a person's statement has at least one amount above zero; negative ones do not
// count, so -10 and 0 together give false. It reads ComprovantePF without a null test, so it may
// be called for a person's statement alone, as ProximoComprovante does. Accumulated income is not
// looked at here; the caller asks PossuiRRA() for it.
bool TFoImprComprovante::ComprovanteComValores()
{
    TComprovantePF &pf = *ComprovantePF;
    TQuadroRendTributaveis &q3 = pf.Quadro3;
    const bool detalhado = q3.Detalhado();
    const Money valores[] = {
        q3.TotalRendimentos.GetValor(),
        (detalhado ? *q3.TotalPrevidenciaOficial : *q3.PrevidenciaOficialInformada).GetValor(),
        (detalhado ? *q3.TotalPrevidenciaPrivada : *q3.PrevidenciaPrivadaInformada).GetValor(),
        (detalhado ? *q3.TotalPensaoAlimenticia : *q3.PensaoAlimenticiaInformada).GetValor(),
        q3.TotalImpostoRetido.GetValor(),
        pf.Quadro4.ParcelaIsenta65.GetValor(),
        pf.Quadro4.Diarias.GetValor(),
        pf.Quadro4.MolestiaGrave.GetValor(),
        pf.Quadro4.LucrosDividendos.GetValor(),
        pf.Quadro4.TitularSocio.GetValor(),
        pf.Quadro4.Indenizacoes.GetValor(),
        pf.Quadro4.AbonoPecuniario.GetValor(),
        pf.Quadro4.BolsaMedicoResidente.GetValor(),
        pf.Quadro4.VoluntarioCopa.GetValor(),
        pf.Quadro4.OutrosAnuais.GetValor(),
        pf.Quadro5.DecimoTerceiro.GetValor(),
        pf.Quadro5.TotalOutros.GetValor(),
    };
    for (Money v : valores)
        if (Positivo(v) > 0)
            return true;
    return false;
}

// Moves on to the next statement worth printing and returns false at the end of the walk, on
// cancelling or when the block is full. It may pass several beneficiaries in one call, since those
// without values are skipped inside the loop.
bool TFoImprComprovante::ProximoComprovante()
{
    // The same company a second time, as its retention statement.
    if (!PrimeiraChamada && Comprovante && Comprovante == ComprovantePJ.get() && !PassagemIN4 && ComprovantePJ->PossuiIN4) {
        // A company with ordinary and IN4 lines gets two documents from the same loaded object:
        // the ordinary one has just been printed, so the pass changes and the lines are walked
        // again from the first. The block limit is not tested on this path, so the second document
        // follows in the same block.
        PassagemIN4 = true;
        IndiceLinha = 0;
        return true;
    }
    // CriaComprovante can turn the flag on but not off, so it has to be cleared before another
    // beneficiary is loaded.
    PassagemIN4 = false;
    // A single beneficiary does not depend on the source's end mark. Its loop ends inside: the
    // first turn clears PrimeiraChamada, and the next one returns false.
    while (Unico || !Fonte->Fim()) {
        ContadorRra = 0;
        // On the first call the beneficiary is already in place, from ImprimeComprovantes or from
        // the start of the run. Advancing here would skip it.
        if (PrimeiraChamada) {
            PrimeiraChamada = false;
        } else if (Unico) {
            return false;
        } else {
            Fonte->Proximo(*Beneficiario);
            if (Fonte->Fim())
                return false;
        }
        if (CancelaAoAtualizar)
            return false;
        CriaComprovante();
        if (!Comprovante)
            continue;
        // Beneficiaries with neither values nor accumulated income are passed over in silence. The
        // log below is for persons who do have items but no amount above zero.
        const bool pessoa = Comprovante == ComprovantePF.get();
        if (!Comprovante->PossuiValores() && !(pessoa && ComprovantePF->PossuiRRA()))
            continue;
        if (!pessoa || ComprovanteComValores() || ComprovantePF->PossuiRRA()) {
            // The limit is tested between statements, so none is split: with a limit of 100 pages,
            // a statement starting when 99 are ready is printed whole, even past 100, and the one
            // after it waits for the next block.
            if (QRImprComprovante.pageCount() >= ReportBlockPages()) {
                BlocoPendente = true;
                // The statement stays current: the next block begins with it.
                PrimeiraChamada = true;
                if (VisualizacaoLigada) {
                    // In a preview this marks the block as finished, so that running it again
                    // repeats the same statements. EnableNextPages then offers the next block,
                    // which ProximoBloco prepares on request.
                    RegistraZerados = false;
                    EnableNextPages();
                }
                return false;
            }
            ImprimiuAlgum = true;
            return true;
        }
        // A person with items none of whose amounts is above zero.
        if (RegistraZerados && Log) {
            // One "number;name" line per person. RegistraZerados is false when a finished block
            // runs again, which keeps the same person from being written and counted twice.
            GravaLinha(*Log, Beneficiario->GetNiFormatado() + u';' + Beneficiario->Nome().GetTexto());
            ++NaoImpressos;
        }
    }
    return false;
}

// Runs at the start of every preparation. RegistraZerados tells two cases apart: true means a new
// block, whose first beneficiary and item count are remembered; false means that a finished block
// runs again, and the walk goes back to what was remembered.
void TFoImprComprovante::QRImprComprovanteBeforePrint()
{
    if (RegistraZerados) {
        NiLembrado = Beneficiario->GetNi();
        ItensLembrados = ItensFeitos;
    } else {
        // The report runs again after it ended: the same statements, nothing logged twice.
        Beneficiario->AtribuiNi(NiLembrado);
        Fonte->Posiciona(*Beneficiario);
        ItensFeitos = ItensLembrados;
    }
    PrimeiraChamada = true;
    PassagemIN4 = false;
    PaginaInicial = 1;
    // Visualizar works once per block: it is used up here, so a repeat of the same block does not
    // attach the preview again and clears VisualizacaoLigada. ProximoComprovante then does not
    // offer further pages in that repeat.
    if (Visualizar) {
        Visualizar = false;
        VisualizacaoLigada = true;
        AttachPreviewPrinter(QRImprComprovante);
        SetNextPagesHandler([this] { ProximoBloco(); });
    } else {
        VisualizacaoLigada = false;
    }
    BlocoPendente = false;
}

void TFoImprComprovante::QRImprComprovanteNeedData(bool &more)
{
    // One call per statement. The progress is a percentage, so 30 items against a total of 120
    // give 25; the product is made in 64 bits so that a large count does not overflow, and without
    // a total the division is skipped. When there are no more, RegistraZerados goes off to mark
    // the block as finished.
    more = ProximoComprovante();
    if (TotalBeneficiarios > 0)
        QRImprComprovante.setProgress(int(qint64(ItensFeitos) * 100 / TotalBeneficiarios));
    if (more)
        PreencheComprovante();
    else
        RegistraZerados = false;
}

// Prepares the following block of a preview. Both flags must be on before prepare():
// RegistraZerados makes the current beneficiary the start of a new block instead of going back to
// the last one, and Visualizar attaches the preview again.
void TFoImprComprovante::ProximoBloco()
{
    Visualizar = true;
    RegistraZerados = true;
    QRImprComprovante.prepare();
}

// --- the run ------------------------------------------------------------------------------

bool ImprimeComprovantes(TZorv &declaracao, const QString &ni, bool visualizar, TFonteComprovantes *fonte)
{
    // One run at a time: the run's form is shared, and a second run asked
    // while the first waits in its preview or its progress window would
    // take the first one's beneficiary away from under it.
    static bool emCurso = false;
    // A second request is turned away with false, the same answer as a cancelled run. The rollback
    // below clears the mark on every way out, exceptions included.
    if (emCurso)
        return false;
    const QScopedValueRollback<bool> marca(emCurso, true);
    ReportRunFrame<TFoImprComprovante> frame(FoImprComprovante, ReportInstance::Reuse);
    TFoImprComprovante &form = *frame.form();
    std::unique_ptr<TFonteComprovantes> propria;
    // Without a source from the caller one is made over the declaration. propria owns it until
    // this function returns, longer than the form needs it.
    if (!fonte) {
        propria = FonteComprovantesDeclaracao(declaracao);
        fonte = propria.get();
    }
    form.Declaracao = &declaracao;
    form.Fonte = fonte;
    form.Beneficiario = std::make_unique<TBeneficiarioZorv>(&declaracao);
    // The old statements point to the beneficiary just replaced. Discarding them makes
    // CriaComprovante build new ones on the new object.
    form.ComprovantePF.reset();
    form.ComprovantePJ.reset();
    form.Comprovante = nullptr;
    form.ImprimiuAlgum = false;
    form.CancelaAoAtualizar = false;

    // A person's number has 11 digits, whatever punctuation the caller passed.
    QString digitos = ni;
    TNi::RemoveMascara(digitos);
    if (!digitos.isEmpty()) {
        // 999.999.999-99 without its mask has 11 digits and gives kind 1, a person; any other
        // length gives kind 2, a company.
        form.Beneficiario->SetTipo(digitos.size() == 11 ? 1 : 2);
        form.Beneficiario->AtribuiNi(digitos);
        fonte->Carrega(*form.Beneficiario);
        // A beneficiary without a name after loading is looked up among the recipients of
        // accumulated income before being printed.
        if (form.Beneficiario->Nome().GetTexto().isEmpty())
            form.Beneficiario->Nome().AtribuiNome(fonte->NomeRra(form.Beneficiario->GetNiSemDV()));
        form.Unico = true;
    } else {
        form.Unico = false;
        // With no number given, the walk starts at the source's first beneficiary;
        // ProximoComprovante uses this one before it advances.
        fonte->Primeiro(*form.Beneficiario);
    }

    TextFile log;
    const bool logAberto = CriaArquivoTexto(log, TFoImprComprovante::ArquivoNaoImpressos());
    // If the file could not be created the run goes on without a log, and NaoImpressos stays at 0
    // because lines are written and counted together.
    form.Log = logAberto ? &log : nullptr;
    form.ItensFeitos = 0;
    form.PrimeiraChamada = true;
    form.BlocoPendente = false;
    form.RegistraZerados = true;
    // QRImprComprovanteBeforePrint turns this flag off when the first block starts, so it must be
    // set before the report is prepared.
    form.Visualizar = visualizar;
    form.NaoImpressos = 0;
    form.TotalBeneficiarios = fonte->TotalBeneficiarios();
    PrepareReportForm(form.report(), true, QString());

    bool cancelado = false;
    if (visualizar) {
        ShowPreview(form.report());
    } else {
        // Every block goes to the printer as one job, after a progress window
        // that can stop the run between statements.
        Report &r = form.report();
        TAndamentoImpressao &andamento = TAndamentoImpressao::Instancia();
        andamento.Inicia(r.title());
        ReportPrintSession sessao(r.title());
        // The report is shared and outlives this call, while the handler below captures local
        // variables by reference. The former handler is therefore kept, called from the new one,
        // and put back on both the normal and the exceptional way out.
        const auto idleAnterior = r.idle;
        int paginasAntes = 0;
        r.idle = [&] {
            if (idleAnterior)
                idleAnterior();
            // The page count covers the whole run: 120 pages from finished blocks and 30 in the
            // current one show as 150.
            if (!andamento.Atualiza(r.progress(), paginasAntes + r.pageCount())) {
                // Two stops are needed: the flag ends the walk over the beneficiaries, and
                // cancel() stops the report being prepared.
                form.CancelaAoAtualizar = true;
                r.cancel();
            }
        };
        int bloco = 0;
        try {
            do {
                r.setShowProgress(false);
                r.prepare();
                // The session has to take the pages before the report releases them; the count is
                // read afterwards so that it includes this block.
                sessao.add(r.pages());
                paginasAntes = sessao.pageCount();
                r.releasePages();
                // The end of the walk has turned this off. If it stayed off, the next prepare()
                // would go back to the remembered beneficiary and repeat the same block.
                form.RegistraZerados = true;
                // Blocks are numbered from 1. When the run was already cancelled during the block,
                // FimBloco is not called. A refusal there cancels the run as well, even after the
                // last block.
                if (form.CancelaAoAtualizar || !andamento.FimBloco(++bloco, paginasAntes)) {
                    cancelado = true;
                    break;
                }
            } while (form.BlocoPendente);
        } catch (...) {
            r.idle = idleAnterior;
            andamento.Termina();
            throw;
        }
        r.idle = idleAnterior;
        andamento.Termina();
        // Nothing reaches the printer until every block is ready, so a cancelled run prints
        // nothing, not even its finished blocks.
        if (!cancelado)
            sessao.print(Printers::instance().currentPrinter());
    }
    // Closed before ImprimeComprNaoImpress below, whose list reads this same file.
    log.close();
    const int naoImpressos = form.NaoImpressos;
    const bool imprimiu = form.ImprimiuAlgum;
    // The form stays alive for the next run, so it must not keep pointers to this function's
    // locals: the log and, when none was given, the source. The two results were copied above.
    form.Log = nullptr;
    form.Beneficiario.reset();
    form.ComprovantePF.reset();
    form.ComprovantePJ.reset();
    form.Comprovante = nullptr;
    form.Fonte = nullptr;
    if (cancelado)
        return false;

    // The list of statements not printed takes precedence. The message appears when nothing was
    // printed and nobody was listed, so that the run does not end without a sign.
    if (naoImpressos > 0)
        ImprimeComprNaoImpress(declaracao.GetContribuinte()->GetNiFormatado(), visualizar, naoImpressos);
    else if (!imprimiu)
        CaixaMensagem(QStringLiteral("Não há emissão de comprovante para os rendimentos informados ou somente existem "
                                     "rendimentos financeiros."),
                      TErro::Aviso);
    return true;
}
