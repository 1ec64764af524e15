/*
 * Prepares the complete printout of one declaration, for paper or preview: the declarant's own
 * items, those of its funds and judicial processes, accumulated income, payments abroad and health
 * plans, in that order. The constructor hangs the bands one under another, so that a single chain
 * serves all kinds of record. The need-data handler picks one record per call, writes its texts
 * into the labels and sets the print flags, which the bands then test. Loading must come before
 * the check for data and the first preparation. Long reports are prepared in blocks of pages; the
 * cursors and flags stay in the form between blocks, so a block goes on where the last one
 * stopped.
 */
#include "reports/RelatoDeclaracaoDed.h"

#include "database/IBColecao.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoZorv.h"
#include "database/LeituraItens.h"
#include "database/VerificaPendenciasBanco.h"
#include "database/qmtDependentePlanoSaudeDAO.h"
#include "database/qmtPaisDAO.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtRemessa.h"
#include "database/qmtRemessaDAO.h"
#include "database/qmtRraDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "model/AnexoFC.h"
#include "model/CodigoRetencao.h"
#include "model/Erros.h"
#include "model/RegistroAns.h"
#include "model/Responsavel.h"
#include "model/Resumo.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/qmtDependentePlanoSaude.h"
#include "model/qmtPlanoSaude.h"
#include "model/qmtRra.h"
#include "model/qmtTitularPlanoSaude.h"
#include "platform/fb/FbStatement.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/ReportRun.h"

// The form of the run in progress. ImprimeDeclaracaoDed hands this pointer to ReportRunFrame and
// leaves at once when the frame reports that the run is skipped.
TFoRelatoDeclaracaoDed *FoRelatoDeclaracaoDed = nullptr;

namespace {

// A stored date with exactly this text counts as no date: DataArmazenadaImpressa turns it into an
// empty string.
const QString kDataVazia = QStringLiteral("30/12/1899");
// Besides the row captions, these give the month bands their names, such as QRSubDetailJaneiro.
// They are read with fromUtf8 because of the accent in "Março".
const char *const kMesesRra[12] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                   "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
// Joined to the prefixes in kColunasRra to name the monthly columns of rra_item, such as
// vl_rendime_jan. The order here fixes the position of each month in the query, which PreencheRra
// reads by index.
const char *const kSufixos[12] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
// The order is that of the seven columns of the accumulated income grid, left to right, and must
// match the two title lists in CriaRra. The last one holds a count of months, so PreencheRra
// formats index 6 with one decimal instead of two.
const char *const kColunasRra[7] = {"vl_rendime_", "vl_molestia_", "vl_deducao_po_", "vl_deducao_pa_",
                                    "vl_retido_", "vl_custas_", "qtde_meses_"};
// Where the month titles of an item's own section stand below a name of
// one line.
constexpr qreal kTopoTitulosItem = 36;

const char *const kTitulosMeses[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                       "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// The rows of each family of the value grid.
const QStringList &LinhasDaFamilia(int familia)
{
    // The place in the list, counted from 1, is the row number given to PreencheLinhaMeses: call
    // (1, 6) prints under "Imposto retido". Moving an entry would put amounts under another
    // caption, so a new row goes at the end, within LinhasFamilia.
    static const QStringList f1{QStringLiteral("Rendimentos tributáveis"), QStringLiteral("Previdência oficial"),
                                QStringLiteral("Previdência privada/Fapi"), QStringLiteral("Dependentes"),
                                QStringLiteral("Pensão alimentícia"), QStringLiteral("Imposto retido"),
                                QStringLiteral("Pensão/aposentadoria por moléstia grave")};
    static const QStringList f2{QStringLiteral("Rendimentos"), QStringLiteral("Previdência oficial"),
                                QStringLiteral("Prev. privada/Fapi"), QStringLiteral("Dependentes"),
                                QStringLiteral("Pensão alimentícia"), QStringLiteral("IRRF"),
                                QStringLiteral("Depósito judicial")};
    // The numbers tie captions to amounts but don't set the order on paper. PreencheMesesItem
    // fills row 2 after the others, so "Bolsa médico-residente" prints last in its section.
    static const QStringList f3{QStringLiteral("Parcela de isenção aposent. 65 anos"),
                                QStringLiteral("Bolsa médico-residente"), QStringLiteral("Diárias e ajuda de custo"),
                                QStringLiteral("Indenização e rescisão de contrato (PDV)"),
                                QStringLiteral("Abono pecuniário"), QStringLiteral("Voluntário copa")};
    static const QStringList f4{QStringLiteral("Ano-calendário"), QStringLiteral("Anos anteriores")};
    // Static because the function returns a reference; a local list would be gone by the time the
    // caller read it.
    static const QStringList nenhuma;
    switch (familia) {
    case 1: return f1;
    case 2: return f2;
    case 3: return f3;
    case 4: return f4;
    default: return nenhuma;
    }
}

// Reads the twelve months and the thirteenth salary of one row through its getter, which is asked
// for periods 1 to 13 and must return an object for each. Period p lands at index p - 1, so the
// thirteenth salary is at index 12, where PreencheLinhaMeses looks for it.
std::array<Money, 13> Celulas(const std::function<TMonetario *(quint8)> &celula)
{
    std::array<Money, 13> c{};
    for (quint8 p = 1; p <= 13; ++p)
        c[p - 1] = celula(p)->GetValor();
    return c;
}

} // namespace

// --- texts ----------------------------------------------------------------------------------

QString TextoRelacaoFonteBeneficiario(const QString &codigo)
{
    // Text that isn't a number, the empty one included, counts as 900, which prints that there is
    // no relation. A number outside the list gives an empty text instead: " 510 " finds its
    // sentence, "" becomes 900, and "123" prints nothing.
    bool ok = false;
    int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        n = 900;
    switch (n) {
    case 500: return QStringLiteral("Fonte pagadora é matriz da beneficiária no exterior.");
    case 510: return QStringLiteral("Fonte pagadora é filial, sucursal ou agência de beneficiária no exterior.");
    case 520:
        return QStringLiteral("A fonte pagadora é controlada ou coligada da beneficiária no exterior, na forma dos §§ 1º "
                              "e 2º do art. 243 da Lei nº 6.404, de 15 de dezembro de 1976.");
    case 530:
        return QStringLiteral("A fonte pagadora é controladora ou coligada da beneficiária no exterior, na forma dos §§ "
                              "1º e 2º do art. 243 da Lei nº 6.404, de 15 de dezembro de 1976.");
    case 540:
        return QStringLiteral("A fonte pagadora e a beneficiária no exterior estão sob o controle societário ou "
                              "administrativo comum ou quando pelo menos 10% do capital de cada uma, pertencer a uma "
                              "mesma pessoa física ou jurídica.");
    case 550:
        return QStringLiteral("A fonte pagadora e a beneficiária no exterior têm participação societária no capital de "
                              "uma terceira pessoa jurídica, cuja soma as caracterize como controladoras ou coligadas na "
                              "forma dos §§ 1º e 2º do art. 243 da Lei nº 6.404, de 15 de dezembro de 1976.");
    case 560:
        return QStringLiteral("A fonte pagadora ou a beneficiária no exterior mantenha contrato de exclusividade como "
                              "agente, distribuidor ou concessionário nas operações com bens, serviços e direitos.");
    case 570: return QStringLiteral("A fonte pagadora e a beneficiária mantém acordo de atuação conjunta.");
    case 900: return QStringLiteral("Não há relação entre a fonte pagadora e a beneficiária no exterior.");
    default: return QString();
    }
}

QString MotivoSemNif(const QString &beneficiarioDispensa, const QString &paisDispensa)
{
    // The country comes first: when both flags are "S", the reason printed is the country's. An
    // empty result makes PreencheRemessa hide the line and move the relation up.
    if (paisDispensa == QStringLiteral("S"))
        return QStringLiteral("País não exige NIF");
    if (beneficiarioDispensa == QStringLiteral("S"))
        return QStringLiteral("Beneficiário dispensado do NIF");
    return QString();
}

QString DataAnoMesDiaImpressa(const QString &aaaammdd)
{
    if (aaaammdd.trimmed().isEmpty())
        return QString();
    // Cuts the text by position: "20101231" gives "31", "12" and "2010", printed as 31/12/2010.
    const QString texto = aaaammdd.mid(6, 2) + u'/' + aaaammdd.mid(4, 2) + u'/' + aaaammdd.left(4);
    // A date shorter than eight characters can't fill the ten of the result: "2010" would give
    // "//2010", so nothing is printed in its place.
    if (texto.size() != 10 || texto == QStringLiteral("  /  /    "))
        return QString();
    return texto;
}

QString DataArmazenadaImpressa(const QString &data)
{
    return data == kDataVazia ? QString() : data;
}

QString LinhaEventoDeclaracaoCompleta(bool situacaoEspecial, bool declaranteCnpj, const QString &dataEvento,
                                      int tipoEvento)
{
    // The line stays empty for an ordinary declaration, whatever date or event type it carries.
    if (!situacaoEspecial)
        return QString();
    QString linha = QStringLiteral("Data do evento: ") + DataArmazenadaImpressa(dataEvento);
    // For a declarant with a CNPJ the event is printed as an extinction and tipoEvento isn't
    // looked at.
    if (declaranteCnpj)
        return linha + QStringLiteral("  -   Extinção");
    // For the other declarants, type 1 or 2 adds its name after the date; with another value the
    // line ends at the date. Type 2 on 15/03/2010 gives "Data do evento: 15/03/2010 - Saída
    // definitiva do país".
    if (tipoEvento == 1)
        linha += QStringLiteral(" - Encerramento de espólio");
    else if (tipoEvento == 2)
        linha += QStringLiteral(" - Saída definitiva do país");
    return linha;
}

QString FormataMoney(Money valor)
{
    // Two decimals, as for all amounts of money here. The accumulated income grid calls
    // MoneyParaTexto itself because its last column needs one decimal.
    return MoneyParaTexto(valor, 2, true);
}

// --- the form -------------------------------------------------------------------------------

ReportLabel *TFoRelatoDeclaracaoDed::Label(const QString &nome) const
{
    // Finds a label by the name under which Rotulo registered it, or gives null. Callers use the
    // result without a test, so a name used here must have been created by one of the Cria
    // methods. The captions and amounts of the value grid aren't in this map; they are reached
    // through legenda_ and valor_.
    const auto it = l_.find(nome);
    return it == l_.end() ? nullptr : it->second;
}

namespace {
// Creates a label on the band and registers it under its name, so that the filling methods can
// reach it without a field of its own. Names must be unique across the whole report: a second
// label with the same name would take the first one's place in the map, and the first could no
// longer be filled.
ReportLabel *Rotulo(std::map<QString, ReportLabel *> &mapa, ReportBand *banda, const QString &nome, const QString &texto,
                    qreal left, qreal top, qreal width, qreal size = 8, bool bold = false)
{
    ReportLabel *l = AddReportLabel(banda, nome, texto, left, top, width, size, bold);
    mapa[nome] = l;
    return l;
}
} // namespace

// Hangs a new band under pai, which fixes its place in the print order, and makes the given test
// decide at print time whether it prints. With an empty function no handler is set, and the caller
// assigns its own. A later assignment to beforePrint replaces the test given here, so such a
// handler has to repeat it.
ReportBand *TFoRelatoDeclaracaoDed::NovaBanda(ReportBand *pai, const QString &nome, qreal altura,
                                              const std::function<bool()> &imprime)
{
    ReportBand *b = pai->childBand(nome);
    b->setHeight(altura);
    if (imprime)
        b->beforePrint = [imprime](ReportBand &, bool &print) { print = imprime(); };
    return b;
}

// The order of the Cria calls matters: each takes up the chain where an earlier one left it.
// CriaDeclarante needs the page header, CriaSecao the declarant block, CriaGrade the four item
// bands, CriaRra the band of profits, CriaRemessa the total band of the accumulated income, and
// CriaPlanoSaude the payment band. Called earlier, any of them would hang its bands under a
// pointer not yet set.
TFoRelatoDeclaracaoDed::TFoRelatoDeclaracaoDed()
{
    Report &r = QRRelatoDeclaracaoDed;
    r.setTitle(QStringLiteral("Declaração completa"));
    // Paper and orientation are set before any band is created, because the Cria methods work out
    // widths and right-hand columns from usableWidth().
    r.setPaperSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    CriaCabecalho();
    CriaDeclarante();
    CriaSecao();
    CriaRodape();
    CriaItem();
    CriaGrade();
    CriaRra();
    CriaRemessa();
    CriaPlanoSaude();
    r.setLabelFontName(QStringLiteral("Arial"));
    r.beforePrint = [this](Report &) { QRRelatoDeclaracaoDedBeforePrint(); };
    r.needData = [this](bool &more) { QRRelatoDeclaracaoDedNeedData(more); };
    r.setPrintIfEmpty(false);
}

TFoRelatoDeclaracaoDed::~TFoRelatoDeclaracaoDed()
{
    // The readers and queries go first, then the items, because itensAnexo_ and itemAnexo_ were
    // built on the object held by anexoAtual_. Doing it in the body also ends the queries while
    // dados_, which created them, is still there.
    consultaPagamentos_.reset();
    consultaRra_.reset();
    itensAnexo_.reset();
    itensDeclarante_.reset();
    itemAnexo_.reset();
    anexoAtual_.reset();
    itemAtual_.reset();
}

// Lays out the page header. The texts left empty here, and the emblem, are set by
// QRBCabecPaginaBeforePrint when the header is about to print, since the declaration isn't loaded
// yet when the form is built.
void TFoRelatoDeclaracaoDed::CriaCabecalho()
{
    Report &r = QRRelatoDeclaracaoDed;
    const qreal w = r.usableWidth();
    QRBCabecPagina = r.band(BandType::PageHeader);
    QRBCabecPagina->setHeight(64);
    auto *logo = QRBCabecPagina->add<ReportImage>(QStringLiteral("QRImage1"));
    logo->setGeometry(0, 0, 120, 48);
    Rotulo(l_, QRBCabecPagina, QStringLiteral("QRLTitulo"), QStringLiteral("Declaração completa"), 140, 0, 400, 14, true);
    Rotulo(l_, QRBCabecPagina, QStringLiteral("QRLAnoCalendario"), QString(), 140, 26, 200, 9);
    Rotulo(l_, QRBCabecPagina, QStringLiteral("QRLTipo"), QString(), 360, 26, 200, 9);
    Rotulo(l_, QRBCabecPagina, QStringLiteral("QRLEvento"), QString(), 140, 42, 600, 9);
    auto *regua = QRBCabecPagina->add<ReportShape>(QStringLiteral("QRShapeCabec"), ReportShape::HorizontalLine);
    regua->setGeometry(0, 62, w, 1);
    QRBCabecPagina->beforePrint = [this](ReportBand &, bool &) { QRBCabecPaginaBeforePrint(); };
}

void TFoRelatoDeclaracaoDed::CriaDeclarante()
{
    const qreal w = QRRelatoDeclaracaoDed.usableWidth();
    // The handler assigned at the end of this method takes the place of this test and begins with
    // the same condition, so a change to one belongs in both.
    bandaDadosDeclarante = NovaBanda(QRBCabecPagina, QStringLiteral("bandaDadosDeclarante"), 132, [this] {
        return primeiroBloco_ && QRRelatoDeclaracaoDed.pageNumber() == 1;
    });
    ReportBand *b = bandaDadosDeclarante;
    Rotulo(l_, b, QStringLiteral("QRLDeclarante"), QStringLiteral("Declarante"), 0, 4, 200, 9, true);
    Rotulo(l_, b, QStringLiteral("QRLTitNiDeclarante"), QString(), 0, 20, 160, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLTitNomeDeclarante"), QString(), 180, 20, 400, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLNiDeclarante"), QString(), 0, 34, 160);
    // The block gives the name one line and a half; a longer one grows it.
    ReportLabel *nomeDeclarante = Rotulo(l_, b, QStringLiteral("QRLNomeDeclarante"), QString(), 180, 34, w - 180);
    nomeDeclarante->setHeight(18);
    nomeDeclarante->setGrows(true);
    Rotulo(l_, b, QStringLiteral("QRLTitRespCnpj"), QStringLiteral("Responsável perante o CNPJ"), 0, 52, 250, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLTitCpfRespCnpj"), QStringLiteral("CPF"), 0, 66, 160, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLCpfRespCnpj"), QString(), 40, 66, 160);
    Rotulo(l_, b, QStringLiteral("QRLResponsavel"), QStringLiteral("Responsável pelo preenchimento"), 0, 84, 300, 9,
           true);
    const QStringList titulos{QStringLiteral("CPF"), QStringLiteral("Nome "), QStringLiteral("DDD"),
                              QStringLiteral("Telefone"), QStringLiteral("Ramal"), QStringLiteral("Fax"),
                              QStringLiteral("Correio eletrônico")};
    // The suffixes name both labels of a column: QRLTitCpfResp for the title and QRLCpfResp for
    // the value. This list, the titles, the left edges and the widths run in parallel and must
    // keep the same order and length.
    const QStringList nomes{QStringLiteral("CpfResp"), QStringLiteral("NomeResp"), QStringLiteral("DddResp"),
                            QStringLiteral("FoneResp"), QStringLiteral("RamalResp"), QStringLiteral("FaxResp"),
                            QStringLiteral("EmailResp")};
    const qreal lefts[7] = {0, 110, 440, 490, 580, 640, 730};
    const qreal larguras[7] = {105, 325, 45, 85, 55, 85, w - 730};
    for (int i = 0; i < 7; ++i) {
        Rotulo(l_, b, QStringLiteral("QRLTit") + nomes[i], titulos[i], lefts[i], 100, larguras[i], 8, true);
        ReportLabel *valor = Rotulo(l_, b, QStringLiteral("QRL") + nomes[i], QString(), lefts[i], 114, larguras[i]);
        // The longest name and e-mail are wider than their columns: they
        // take the lines they need, broken at blanks, and the block grows.
        valor->setGrows(nomes[i] == QLatin1String("NomeResp") || nomes[i] == QLatin1String("EmailResp"));
    }
    // Prints on the first page of the first block. The page number alone isn't enough, because it
    // starts again with each block and the footer adds the offset.
    bandaDadosDeclarante->beforePrint = [this](ReportBand &, bool &print) {
        print = primeiroBloco_ && QRRelatoDeclaracaoDed.pageNumber() == 1;
        if (!print)
            return;
        // True for any type other than CNPJ. The person responsible before the CNPJ is shown for a
        // CNPJ declarant and hidden otherwise.
        const bool cpf = declaracao_->GetContribuinte()->Tipo() != TipoNiCnpj;
        for (const char *n : {"QRLTitRespCnpj", "QRLTitCpfRespCnpj", "QRLCpfRespCnpj"})
            Label(QString::fromLatin1(n))->setVisible(!cpf);
        Label(QStringLiteral("QRLCpfRespCnpj"))->setText(declaracao_->GetRespCnpj()->GetNiFormatado());
        // Cleared first because the method returns below when the person responsible has no
        // number, and the labels must then be blank rather than hold earlier texts.
        for (const char *n : {"QRLCpfResp", "QRLNomeResp", "QRLDddResp", "QRLFoneResp", "QRLRamalResp", "QRLFaxResp",
                              "QRLEmailResp"})
            Label(QString::fromLatin1(n))->setText(QString());
        TResponsavel &resp = *declaracao_->GetResponsavel();
        if (resp.GetNiFormatado().isEmpty())
            return;
        Label(QStringLiteral("QRLCpfResp"))->setText(resp.GetNiFormatado());
        QString nome;
        {
            // The name is normalised as the report kind asks, then rebuilt word by word with each
            // word capitalised. Words are counted from 1, and a blank follows each one, the last
            // included.
            const QString normalizado = NormalizaNome(resp.Nome().Nome(), true, tipoImpressao_);
            for (int i = 1; i <= ContaPalavras(normalizado); ++i)
                nome += PalavraCapitalizada(normalizado, i) + u' ';
        }
        Label(QStringLiteral("QRLNomeResp"))->setText(nome);
        Label(QStringLiteral("QRLDddResp"))->setText(resp.Fone().DDD().GetTexto());
        Label(QStringLiteral("QRLFoneResp"))->setText(resp.Fone().Numero().GetTexto());
        Label(QStringLiteral("QRLRamalResp"))->setText(resp.Fone().Ramal().GetTexto());
        Label(QStringLiteral("QRLFaxResp"))->setText(resp.Fax().Numero().GetTexto());
        QString email;
        // The e-mail goes through the same word-by-word rebuilding as the name, but without
        // NormalizaNome, so the only change to its words is what PalavraCapitalizada makes.
        const QString e = resp.Email().GetTexto();
        for (int i = 1; i <= ContaPalavras(e); ++i)
            email += PalavraCapitalizada(e, i) + u' ';
        Label(QStringLiteral("QRLEmailResp"))->setText(email);
    };
}

void TFoRelatoDeclaracaoDed::CriaSecao()
{
    const qreal w = QRRelatoDeclaracaoDed.usableWidth();
    // This band belongs to the page header's chain, so it comes back on each page while
    // secaoVisivel_ is true. One set of labels serves funds, processes, accumulated income,
    // payments abroad and health plan operators. The Secao methods rewrite it, and they are called
    // before newPage() so that the new page's header already carries the right title.
    bandaFundoClube = NovaBanda(bandaDadosDeclarante, QStringLiteral("bandaFundoClube"), 54, [this] { return secaoVisivel_; });
    ReportBand *b = bandaFundoClube;
    b->setColor(QColor(0xe9, 0xe9, 0xe9));
    Rotulo(l_, b, QStringLiteral("QRLTituloSecao"), QString(), 0, 2, w, 9, true);
    Rotulo(l_, b, QStringLiteral("QRLTitNiSecao"), QString(), 0, 18, 190, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLNiSecao"), QString(), 0, 32, 190);
    Rotulo(l_, b, QStringLiteral("QRLTitAnsSecao"), QString(), 200, 18, 100, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLAnsSecao"), QString(), 200, 32, 100);
    Rotulo(l_, b, QStringLiteral("QRLTitNomeSecao"), QString(), 310, 18, 400, 8, true);
    // Two lines of the name above the rule; a longer one grows the section.
    ReportLabel *nome = Rotulo(l_, b, QStringLiteral("QRLNomeSecao1"), QString(), 310, 32, w - 310);
    nome->setHeight(20);
    nome->setGrows(true);
    auto *regua = b->add<ReportShape>(QStringLiteral("QRShapeSecao"), ReportShape::HorizontalLine);
    regua->setGeometry(0, 53, w, 1);
}

void TFoRelatoDeclaracaoDed::CriaRodape()
{
    const qreal w = QRRelatoDeclaracaoDed.usableWidth();
    QRBand4 = QRRelatoDeclaracaoDed.band(BandType::PageFooter);
    QRBand4->setHeight(24);
    auto *regua = QRBand4->add<ReportShape>(QStringLiteral("QRShapeRodape"), ReportShape::HorizontalLine);
    regua->setGeometry(0, 1, w, 1);
    Rotulo(l_, QRBand4, QStringLiteral("QRLCnpjDeclaranteFooter"), QString(), 0, 6, 300);
    // The name has to stay "qrlVersao", because Carrega passes it to PrepareReportForm.
    Rotulo(l_, QRBand4, QStringLiteral("qrlVersao"), ReportVersionText(), 420, 6, 100);
    auto *data = QRBand4->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::Date, QStringLiteral("Data: "));
    data->setFontSize(8);
    data->setGeometry(620, 6, 160, RecordContext::lineHeight(data->font()));
    Rotulo(l_, QRBand4, QStringLiteral("QRLPagina"), QStringLiteral("Página"), w - 110, 6, 45);
    auto *pagina = QRBand4->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::PageNumber);
    pagina->setFontSize(8);
    pagina->setGeometry(w - 60, 6, 60, RecordContext::lineHeight(pagina->font()));
    pagina->setAlignment(Qt::AlignRight);
    // Numbering runs on across blocks.
    pagina->onPrint = [this](ReportLabel &, QString &texto) {
        // Only a text made of digits is shifted, so anything else passes unchanged. With an offset
        // of 500, page 3 of the second block prints as 503.
        if (SomenteDigitos(texto))
            texto = QString::number(texto.toInt() + DeslocamentoPagina);
    };
}

void TFoRelatoDeclaracaoDed::CriaItem()
{
    Report &r = QRRelatoDeclaracaoDed;
    const qreal w = r.usableWidth();
    // The item's bands hang in print order: heading with taxable rows, compensation, suspended
    // taxation, exempt income, annual amounts. Their heights here are starting values; NeedData
    // sets those with a value grid again for each item, after its rows are placed.
    QRBDetalhe = r.band(BandType::Detail);
    // Records of the other kinds leave this band out and print in bands further down the same
    // chain.
    QRBDetalhe->beforePrint = [this](ReportBand &, bool &print) { print = imprimeCabecalhoItem_; };
    ReportBand *b = QRBDetalhe;
    auto *regua = b->add<ReportShape>(QStringLiteral("QRShapeItem"), ReportShape::HorizontalLine);
    regua->setGeometry(0, 1, w, 1);
    Rotulo(l_, b, QStringLiteral("QRLTitCodigo"), QStringLiteral("Código receita"), 0, 4, 90, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLTitNiBenef"), QString(), 100, 4, 130, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLTitNomeBenef"), QString(), 240, 4, 500, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLTitLaudo"), QStringLiteral("Data atribuída pelo laudo"), w - 160, 4, 160, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLCodigo"), QString(), 0, 18, 90);
    Rotulo(l_, b, QStringLiteral("QRLNiBenef"), QString(), 100, 18, 130);
    Rotulo(l_, b, QStringLiteral("QRLNomeBenef"), QString(), 240, 18, w - 410)->setGrows(true);
    Rotulo(l_, b, QStringLiteral("QRLDataLaudo"), QString(), w - 160, 18, 160);

    // compensacao_ keeps the answer of the last item filled, so it can't stand alone: without the
    // second test, the last item's compensation would print again with the records that follow the
    // items. NeedData clears imprimeCabecalhoItem_ at the start of each record.
    QRBCompensacaoJudicial = NovaBanda(QRBDetalhe, QStringLiteral("QRBCompensacaoJudicial"), 40,
                                       [this] { return compensacao_ && imprimeCabecalhoItem_; });
    Rotulo(l_, QRBCompensacaoJudicial, QStringLiteral("QRLTitCompensacao"),
           QStringLiteral("Compensação por decisão judicial"), 0, 2, 400, 8, true);
    QRCBSubJudice = NovaBanda(QRBCompensacaoJudicial, QStringLiteral("QRCBSubJudice"), 40,
                              [this] { return imprimeJudicial_; });
    Rotulo(l_, QRCBSubJudice, QStringLiteral("QRLTitSubJudice"), QStringLiteral("Tributação com exigibilidade suspensa"),
           0, 2, 400, 8, true);
    bandaRendIsentos = NovaBanda(QRCBSubJudice, QStringLiteral("bandaRendIsentos"), 40, [this] { return imprimeIsentos_; });
    Rotulo(l_, bandaRendIsentos, QStringLiteral("QRLTitIsentos"), QStringLiteral("Rendimentos isentos"), 0, 2, 400, 8,
           true);
    // No test is passed because the handler assigned below does both jobs: it decides whether the
    // band prints and lays out its lines.
    bandaLucrosDividendosValores = NovaBanda(bandaRendIsentos, QStringLiteral("bandaLucrosDividendosValores"), 48, {});
    ReportBand *a = bandaLucrosDividendosValores;
    Rotulo(l_, a, QStringLiteral("QRLTitLucros"), QStringLiteral("Lucros e dividendos pagos a partir de 1996"), 5, 2, 400);
    Rotulo(l_, a, QStringLiteral("QRLLucros"), QString(), 420, 2, 124)->setAlignment(Qt::AlignRight);
    Rotulo(l_, a, QStringLiteral("QRLTitTitular"), QStringLiteral("Valores pagos a titular ou sócio "), 5, 16, 400);
    Rotulo(l_, a, QStringLiteral("QRLTitular"), QString(), 420, 16, 124)->setAlignment(Qt::AlignRight);
    Rotulo(l_, a, QStringLiteral("QRLTitOutros"), QStringLiteral("Outros"), 5, 30, 60);
    // The description takes as many lines as it needs beside its amount.
    ReportLabel *descricao = Rotulo(l_, a, QStringLiteral("QRLDescOutros"), QString(), 70, 30, 345);
    descricao->setWordWrap(true);
    descricao->setAutoStretch(true);
    Rotulo(l_, a, QStringLiteral("QRLOutros"), QString(), 420, 30, 124)->setAlignment(Qt::AlignRight);
    a->beforePrint = [this](ReportBand &band, bool &print) {
        print = imprimeIsentos_;
        if (!print)
            return;
        // The two lines on profits and on amounts paid to partners appear when the declarant isn't
        // a CPF, the revenue code is 0561 and the nature code is neither 1 nor 2. The revenue code
        // is read from the printed label, so PreencheMesesItem must have filled it for this
        // record.
        const bool mostra = declaracao_->GetContribuinte()->Tipo() != TipoNiCpf &&
                            Label(QStringLiteral("QRLCodigo"))->text() == QStringLiteral("0561") &&
                            declaracao_->GetCodigoNatureza() != 1 && declaracao_->GetCodigoNatureza() != 2;
        for (const char *n : {"QRLTitLucros", "QRLLucros", "QRLTitTitular", "QRLTitular"})
            Label(QString::fromLatin1(n))->setVisible(mostra);
        // When those two lines are hidden, "Outros" moves up into their place and the band shrinks
        // with it: top 30 and height 46 with them, top 2 and height 18 without.
        const qreal topo = mostra ? 30 : 2;
        for (const char *n : {"QRLTitOutros", "QRLDescOutros", "QRLOutros"})
            Label(QString::fromLatin1(n))->setTop(topo);
        band.setHeight(topo + 16);
    };
    // Replaces the test given when the band was created, and repeats it. It also adapts the month
    // titles, which CriaGrade puts on this band later; looking them up by name at print time makes
    // that order harmless.
    bandaRendIsentos->beforePrint = [this](ReportBand &, bool &print) {
        print = imprimeIsentos_;
        if (!print)
            return;
        const QString codigo = Label(QStringLiteral("QRLCodigo"))->text();
        // Codes 3223 and 3579 show no month titles in the exempt section and no thirteenth either.
        // For 3556 the months stay and only the title of the thirteenth goes.
        const bool semMeses = codigo == QStringLiteral("3223") || codigo == QStringLiteral("3579");
        for (int m = 0; m < 12; ++m)
            Label(QStringLiteral("jani") + QString::number(m + 1))->setVisible(!semMeses);
        Label(QStringLiteral("d13i"))->setVisible(!semMeses && codigo != QStringLiteral("3556"));
    };
}

// Builds the value grid of the four families once, with every caption and amount hidden. Filling
// an item then means choosing rows, moving them to the next free height and showing them, so no
// label is created while the report runs.
void TFoRelatoDeclaracaoDed::CriaGrade()
{
    const qreal largura = QRRelatoDeclaracaoDed.usableWidth();
    // Thirteen equal columns, twelve months and the thirteenth salary, share what is left after
    // the 124 kept for the total. Rounding down keeps the last one inside the page: with a usable
    // width of 1000, (1000 - 124) / 13 gives 67, the total stands at 804 and the thirteenth runs
    // from 928 to 995.
    const qreal w = std::floor((largura - 124) / 13);
    // Families are numbered from 1 and place 0 is empty, so the number indexes directly: 1
    // taxable, 2 suspended, 3 exempt, 4 compensation. The numbers don't follow the print order, as
    // the compensation band comes right after the item heading.
    bandaFamilia_ = {nullptr, QRBDetalhe, QRCBSubJudice, bandaRendIsentos, QRBCompensacaoJudicial};
    // Where each family's column titles stand, and their name prefixes.
    const qreal topoTitulos[Familias + 1] = {0, kTopoTitulosItem, 18, 18, 18};
    const QString prefixos[Familias + 1] = {QString(), QStringLiteral("QRLTit"), QStringLiteral("janes"),
                                            QStringLiteral("jani"), QStringLiteral("jancj")};
    const QString titulo13[Familias + 1] = {QString(), QStringLiteral("QRLTit13"), QStringLiteral("d13es"),
                                            QStringLiteral("d13i"), QStringLiteral("d13cj")};
    QFont negrito(QStringLiteral("Arial"));
    negrito.setPointSizeF(8);
    negrito.setBold(true);
    QFont normal(QStringLiteral("Arial"));
    normal.setPointSizeF(8);
    const qreal alturaLinha = RecordContext::lineHeight(normal);
    for (int f = 1; f <= Familias; ++f) {
        ReportBand *b = bandaFamilia_[size_t(f)];
        const qreal tt = topoTitulos[f];
        // Column titles: their right edges meet the value labels' right edges.
        for (int m = 1; m <= 12; ++m) {
            // Family 1 has its own names, QRLTitJan and then QRLTitMes2 to QRLTitMes12. The others
            // join prefix and month, such as jani1, and the handler of the exempt band finds its
            // titles by that pattern.
            const QString nome = f == 1 ? (m == 1 ? QStringLiteral("QRLTitJan") : QStringLiteral("QRLTitMes") + QString::number(m))
                                        : prefixos[f] + QString::number(m);
            ReportLabel *t = Rotulo(l_, b, nome, QString::fromUtf8(kTitulosMeses[m - 1]), (m - 1) * w, tt, w, 8, true);
            t->setAlignment(Qt::AlignRight);
        }
        Rotulo(l_, b, prefixos[f] + QStringLiteral("Total"), QStringLiteral("Total"), 12 * w, tt, 124, 8, true)
            ->setAlignment(Qt::AlignRight);
        Rotulo(l_, b, titulo13[f], QStringLiteral("13º"), 12 * w + 124, tt, w, 8, true)->setAlignment(Qt::AlignRight);
        // Where the first row of the family starts: below the column titles, with a gap of 4.
        // LimpaLinhas goes back to this height before each item.
        inicioFamilia_[size_t(f)] = tt + alturaLinha + 4;
        const QStringList &linhas = LinhasDaFamilia(f);
        for (int r = 1; r <= linhas.size(); ++r) {
            const QString base = QStringLiteral("F%1L%2").arg(f).arg(r);
            ReportLabel *cap = b->add<ReportLabel>(base + QStringLiteral("Legenda"), linhas[r - 1]);
            cap->setFont(negrito);
            cap->setGeometry(5, 0, largura - 5, RecordContext::lineHeight(negrito));
            // Hidden and at height 0 until PreencheLinhaMeses places it. A row the item doesn't
            // use stays hidden and takes no room.
            cap->setVisible(false);
            legenda_[f][r] = cap;
            for (int c = 1; c <= 14; ++c) {
                ReportLabel *v = b->add<ReportLabel>(base + QStringLiteral("C") + QString::number(c));
                v->setFont(normal);
                v->setAlignment(Qt::AlignRight);
                // The largest amounts are wider than a month's column.
                v->setShrinkToFit(true);
                // Cells 1 to 12 are the months, 13 the thirteenth salary and 14 the year's total.
                // On paper the total stands before the thirteenth, so cell 14 is to the left of
                // cell 13.
                if (c <= 12)
                    v->setGeometry((c - 1) * w, 0, w, alturaLinha);
                else if (c == 13)
                    v->setGeometry(12 * w + 124, 0, w, alturaLinha);
                else
                    v->setGeometry(12 * w, 0, 124, alturaLinha);
                v->setVisible(false);
                valor_[f][r][c] = v;
            }
        }
    }
}

void TFoRelatoDeclaracaoDed::CriaRra()
{
    const qreal w = QRRelatoDeclaracaoDed.usableWidth();
    // The accumulated income prints in levels: process and lawyer, then beneficiary, then the
    // nature with its month rows and total. The first two have a flag each, set by PreencheRra
    // when the group changes, while the nature and total bands print for each row of the query.
    QRSubDetail2 = NovaBanda(bandaLucrosDividendosValores, QStringLiteral("QRSubDetail2"), 36,
                             [this] { return registro_ == TRegistro::Rra && rraCabecalhoProcesso_; });
    Rotulo(l_, QRSubDetail2, QStringLiteral("QRLTitProcessoRra"), QStringLiteral("Número do processo/requerimento"), 0, 4,
           250, 8, true);
    Rotulo(l_, QRSubDetail2, QStringLiteral("QRLTitNiAdvRra"), QString(), 260, 4, 160, 8, true);
    Rotulo(l_, QRSubDetail2, QStringLiteral("QRLTitNomeAdvRra"), QString(), 430, 4, 400, 8, true);
    Rotulo(l_, QRSubDetail2, QStringLiteral("QRLProcessoRra"), QString(), 0, 18, 250);
    Rotulo(l_, QRSubDetail2, QStringLiteral("QRLNiAdvRra"), QString(), 260, 18, 160);
    Rotulo(l_, QRSubDetail2, QStringLiteral("QRLNomeAdvRra"), QString(), 430, 18, w - 430)->setGrows(true);

    QRSubDetailBenef = NovaBanda(QRSubDetail2, QStringLiteral("QRSubDetailBenef"), 34,
                                 [this] { return registro_ == TRegistro::Rra && rraCabecalhoBeneficiario_; });
    Rotulo(l_, QRSubDetailBenef, QStringLiteral("QRLTitCodigoRra"), QStringLiteral("Código receita"), 0, 2, 90, 8, true);
    Rotulo(l_, QRSubDetailBenef, QStringLiteral("QRLTitCpfRra"), QStringLiteral("CPF/Beneficiário"), 100, 2, 150, 8, true);
    Rotulo(l_, QRSubDetailBenef, QStringLiteral("QRLTitNomeRra"), QStringLiteral("Nome"), 260, 2, 300, 8, true);
    // The revenue code is a fixed text here; it isn't read from the query and no filling method
    // changes it.
    Rotulo(l_, QRSubDetailBenef, QStringLiteral("QRLCodigoRra"), QStringLiteral("1889"), 0, 16, 90);
    Rotulo(l_, QRSubDetailBenef, QStringLiteral("QRLCpfRra"), QString(), 100, 16, 150);
    Rotulo(l_, QRSubDetailBenef, QStringLiteral("QRLNomeRra"), QString(), 260, 16, w - 260)->setGrows(true);

    QRSubDetail4 = NovaBanda(QRSubDetailBenef, QStringLiteral("QRSubDetail4"), 48,
                             [this] { return registro_ == TRegistro::Rra; });
    Rotulo(l_, QRSubDetail4, QStringLiteral("QRLNaturezaRra"), QString(), 0, 2, w);
    const QStringList l1{QStringLiteral("Rendimento"), QStringLiteral("Rendimento isento"), QStringLiteral("Previdência"),
                         QStringLiteral("Pensão"), QStringLiteral("Imposto"), QStringLiteral("Despesa com"),
                         QStringLiteral("Qtde de")};
    const QStringList l2{QStringLiteral("tributável"), QStringLiteral("(moléstia grave)"), QStringLiteral("oficial"),
                         QStringLiteral("alimentícia"), QStringLiteral("retido"), QStringLiteral("ação judicial"),
                         QStringLiteral("meses")};
    // Each column is 130 wide with 124 for the text, starting at 120. The last one, the count of
    // months, begins at 120 + 6 * 130 = 900 and ends at 1024. The month rows and the total use the
    // same sum, so the three must change together.
    for (int c = 0; c < 7; ++c) {
        const qreal left = 120 + c * 130;
        Rotulo(l_, QRSubDetail4, QStringLiteral("QRLTitRraA%1").arg(c), l1[c], left, 18, 124, 8, true)
            ->setAlignment(Qt::AlignRight);
        Rotulo(l_, QRSubDetail4, QStringLiteral("QRLTitRraB%1").arg(c), l2[c], left, 31, 124, 8, true)
            ->setAlignment(Qt::AlignRight);
    }
    ReportBand *anterior = QRSubDetail4;
    for (int m = 0; m < 12; ++m) {
        const QString nome = QStringLiteral("QRSubDetail") + QString::fromUtf8(kMesesRra[m]);
        // A month is a band of its own, hung under the month before, so a month without values
        // takes no height. The test captures m by value because it runs at print time, long after
        // this loop has ended.
        QRSubDetailMes[size_t(m)] = NovaBanda(anterior, nome, 15,
                                              [this, m] { return registro_ == TRegistro::Rra && rraMes_[size_t(m)]; });
        Rotulo(l_, QRSubDetailMes[size_t(m)], QStringLiteral("QRLMesRra%1").arg(m), QString::fromUtf8(kMesesRra[m]), 5, 1,
               110);
        for (int c = 0; c < 7; ++c)
            Rotulo(l_, QRSubDetailMes[size_t(m)], QStringLiteral("QRLRra%1_%2").arg(m).arg(c), QString(), 120 + c * 130, 1,
                   124)
                ->setAlignment(Qt::AlignRight);
        anterior = QRSubDetailMes[size_t(m)];
    }
    QRSubDetailTotal = NovaBanda(anterior, QStringLiteral("QRSubDetailTotal"), 18,
                                 [this] { return registro_ == TRegistro::Rra; });
    Rotulo(l_, QRSubDetailTotal, QStringLiteral("QRLTotalRra"), QStringLiteral("Total"), 5, 2, 110, 8, true);
    for (int c = 0; c < 7; ++c)
        Rotulo(l_, QRSubDetailTotal, QStringLiteral("QRLRraTotal%1").arg(c), QString(), 120 + c * 130, 2, 124, 8, true)
            ->setAlignment(Qt::AlignRight);
}

void TFoRelatoDeclaracaoDed::CriaRemessa()
{
    const qreal w = QRRelatoDeclaracaoDed.usableWidth();
    // No test is given because the handler is assigned further down, once the labels exist.
    QRBRemessa = NovaBanda(QRSubDetailTotal, QStringLiteral("QRBRemessa"), 80, {});
    ReportBand *b = QRBRemessa;
    Rotulo(l_, b, QStringLiteral("QRLTitNiRemessa"), QString(), 0, 6, 40, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLNiRemessa"), QString(), 42, 6, 150);
    Rotulo(l_, b, QStringLiteral("QRLTitNomeRemessa"), QString(), 200, 6, 110, 8, true);
    ReportLabel *nome = Rotulo(l_, b, QStringLiteral("QRLNomeRemessa1"), QString(), 312, 6, w - 312);
    nome->setHeight(26);
    nome->setGrows(true);
    Rotulo(l_, b, QStringLiteral("QRLTitPais"), QStringLiteral("País"), 0, 34, 40, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLPais"), QString(), 42, 34, 300);
    Rotulo(l_, b, QStringLiteral("QRLTitNif"), QStringLiteral("NIF"), 360, 34, 30, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLNif"), QString(), 392, 34, 250)->setGrows(true);
    Rotulo(l_, b, QStringLiteral("QRLTitMotivo"), QStringLiteral("Motivo de não preenchimento do NIF:"), 0, 48, 220, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLMotivo"), QString(), 222, 48, 400);
    Rotulo(l_, b, QStringLiteral("QRLTitRelacao"), QStringLiteral("Relação fonte pagadora/beneficiário:"), 0, 62, 220, 8,
           true);
    ReportLabel *relacao = Rotulo(l_, b, QStringLiteral("QRLRelacao"), QString(), 222, 62, w - 222);
    relacao->setWordWrap(true);
    relacao->setAutoStretch(true);
    // The beneficiary's data prints with the record that starts it, and again with the first
    // payment of a block that begins in the middle of the list. ChildBand2, with the column
    // titles, follows the same rule, so the two tests must stay equal.
    QRBRemessa->beforePrint = [this](ReportBand &, bool &print) {
        print = registro_ == TRegistro::Remessa || (registro_ == TRegistro::Pagamento && repeteCabecalhoRemessa_);
    };
    ChildBand2 = NovaBanda(QRBRemessa, QStringLiteral("ChildBand2"), 18, [this] {
        return registro_ == TRegistro::Remessa || (registro_ == TRegistro::Pagamento && repeteCabecalhoRemessa_);
    });
    const QStringList titulos{QStringLiteral("Data"), QStringLiteral("Código receita"), QStringLiteral("Tipo rendimento"),
                              QStringLiteral("Forma tributação"), QStringLiteral("Valor pago em R$"),
                              QStringLiteral("IRRF")};
    const qreal lefts[6] = {0, 80, 330, 580, w - 270, w - 130};
    const qreal larguras[6] = {75, 245, 245, 200, 130, 130};
    // The payment line has its own flag rather than a test of registro_, because the first payment
    // shares the record of its beneficiary and the later ones have records of their own.
    QRSDRemessa = NovaBanda(ChildBand2, QStringLiteral("QRSDRemessa"), 15, [this] { return linhaPagamento_; });
    for (int c = 0; c < 6; ++c) {
        ReportLabel *t = Rotulo(l_, ChildBand2, QStringLiteral("QRLTitPag%1").arg(c), titulos[c], lefts[c], 2,
                                larguras[c], 8, true);
        ReportLabel *v = Rotulo(l_, QRSDRemessa, QStringLiteral("QRLPag%1").arg(c), QString(), lefts[c], 1, larguras[c]);
        // A code's description longer than its column goes on below, whole.
        v->setGrows(c >= 1 && c <= 3);
        // The last two columns, amount paid and tax withheld, are aligned to the right with their
        // titles.
        if (c >= 4) {
            t->setAlignment(Qt::AlignRight);
            v->setAlignment(Qt::AlignRight);
        }
    }
}

void TFoRelatoDeclaracaoDed::CriaPlanoSaude()
{
    const qreal w = QRRelatoDeclaracaoDed.usableWidth();
    // The plan holder's line prints with his own record, and again with the first dependant of a
    // block that starts in the middle of his list.
    QRBTitularPlanoSaude = NovaBanda(QRSDRemessa, QStringLiteral("QRBTitularPlanoSaude"), 36, [this] {
        return registro_ == TRegistro::Titular || (registro_ == TRegistro::Dependente && repeteTitular_);
    });
    ReportBand *b = QRBTitularPlanoSaude;
    Rotulo(l_, b, QStringLiteral("QRLTitCpfTitular"), QStringLiteral("CPF do titular"), 0, 4, 120, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLTitNomeTitular"), QStringLiteral("Nome do titular"), 130, 4, 400, 8, true);
    Rotulo(l_, b, QStringLiteral("QRLTitValorTitular"), QStringLiteral("Valor pago no ano referente ao titular"), w - 300,
           4, 300, 8, true)
        ->setAlignment(Qt::AlignRight);
    Rotulo(l_, b, QStringLiteral("QRLCpfTitular"), QString(), 0, 18, 120);
    Rotulo(l_, b, QStringLiteral("QRLNomeTitular"), QString(), 130, 18, w - 460)->setGrows(true);
    Rotulo(l_, b, QStringLiteral("QRLRsTitular"), QStringLiteral("R$"), w - 150, 18, 20);
    Rotulo(l_, b, QStringLiteral("QRLValorTitular"), QString(), w - 130, 18, 130)->setAlignment(Qt::AlignRight);
    // The column titles of the dependants come with the holder's line, when that holder has
    // dependants at all.
    ChildBand1 = NovaBanda(QRBTitularPlanoSaude, QStringLiteral("ChildBand1"), 16, [this] {
        return cabecalhoDependentes_ &&
               (registro_ == TRegistro::Titular || (registro_ == TRegistro::Dependente && repeteTitular_));
    });
    const QStringList titulos{QStringLiteral("CPF do dependente"), QStringLiteral("Nome do dependente"),
                              QStringLiteral("Data de nascimento"), QStringLiteral("Relação de dependência"),
                              QStringLiteral("Valor pago no ano")};
    // The longest name of a dependant fits its column; a wider one takes a
    // second line of its own.
    const qreal lefts[5] = {20, 150, 560, 680, w - 130};
    const qreal larguras[5] = {125, 400, 110, 210, 130};
    QRSubDetail1 = NovaBanda(ChildBand1, QStringLiteral("QRSubDetail1"), 15,
                             [this] { return registro_ == TRegistro::Dependente; });
    for (int c = 0; c < 5; ++c) {
        ReportLabel *t = Rotulo(l_, ChildBand1, QStringLiteral("QRLTitDep%1").arg(c), titulos[c], lefts[c], 1,
                                larguras[c], 8, true);
        ReportLabel *v = Rotulo(l_, QRSubDetail1, QStringLiteral("QRLDep%1").arg(c), QString(), lefts[c], 1, larguras[c]);
        if (c == 1)
            v->setGrows(true);
        if (c == 4) {
            t->setAlignment(Qt::AlignRight);
            v->setAlignment(Qt::AlignRight);
        }
    }
    Rotulo(l_, QRSubDetail1, QStringLiteral("QRLRsDep"), QStringLiteral("R$"), w - 150, 1, 20);
    // A record that prints nothing of its own still puts its page on paper
    // (the first page of a declaration without items of its own, the page of
    // a fund or an operator without lines).
    NovaBanda(QRSubDetail1, QStringLiteral("bandaMarca"), 1, [this] { return registro_ == TRegistro::Marca; });
}

// --- loading --------------------------------------------------------------------------------

QString TFoRelatoDeclaracaoDed::NiDeclaranteFormatado() const
{
    return declaracao_->GetContribuinte()->GetNiFormatado();
}

// Opens the chosen declaration and reads what the whole run needs: beneficiaries abroad,
// countries, operators and kinds of dependence. It returns false when the declaration can't be
// opened, and the form must not be prepared then, because declaracao_ and the items would still be
// unset.
bool TFoRelatoDeclaracaoDed::Carrega(const TZorv &escolhida, TColecaoZorv &catalogo, int tipoImpressao)
{
    tipoImpressao_ = tipoImpressao;
    // The attachment loads its kind and lawyer through these.
    InstalaAcessoVerificacao();
    if (!dados_.Abre(escolhida, catalogo))
        return false;
    declaracao_ = dados_.Declaracao();

    // One item object serves all the declarant's items, as itemAnexo_ does for the funds and
    // processes. The readers overwrite it, so its contents must be in the labels before the next
    // one is read.
    itemAtual_ = std::make_unique<TZorvItem>(declaracao_, declaracao_);
    DeslocamentoPagina = 0;
    // A single object is refilled for each fund or process in turn. itemAnexo_ and the readers are
    // built on its address, so it has to stay the same object during the run.
    anexoAtual_ = std::make_unique<TAnexoFC>(declaracao_, AnexoProcesso);
    anexoAtual_->SetChaveFonte(QStringLiteral("0"));
    anexos_ = declaracao_->GetColecaoAnexo();
    anexos_->ListaImpressao();
    itemAnexo_ = std::make_unique<TZorvItem>(declaracao_, anexoAtual_.get());

    remessas_ = TqmtRemessaDAO().Lista();
    // The key is the country's number as text, without leading zeros. PreencheRemessa passes the
    // beneficiary's code through toInt() to reach the same form, so "023" finds the entry "23".
    for (auto &p : TqmtPaisDAO().Lista())
        paises_[QString::number(p->Codigo)] = p->Nome;
    operadoras_ = TqmtPlanoSaudeDAO().ListaPorCnpj();

    auto relacoes = dados_.NovaConsulta(
        QStringLiteral("select tb_ps_rel_dependencia.tprd_cd, tb_ps_rel_dependencia.tprd_descricao from "
                       "tb_ps_rel_dependencia order by tb_ps_rel_dependencia.tprd_cd"));
    // Codes are trimmed and put in upper case, as PreencheDependente does before it searches. If
    // two rows end up with the same code, emplace keeps the first.
    for (relacoes->open(); !relacoes->eof(); relacoes->next())
        relacoesDependencia_.emplace(relacoes->field(0).asString().trimmed().toUpper(), relacoes->field(1).asString());
    relacoes->close();

    // The summary holds the count as a Money value, so it is divided by the Money unit to get the
    // plain number.
    const int beneficiarios =
        int(declaracao_->GetResumoDeclaracao()->TotalBeneficiarios.GetValor() / MoneyUnidade);
    // The number of beneficiaries stands in for the number of records, which isn't known
    // beforehand. Progresso limits the percentage because headings and payments are counted as
    // well.
    TotalProgresso = beneficiarios;
    PrepareReportForm(QRRelatoDeclaracaoDed, true, QStringLiteral("qrlVersao"));
    QRRelatoDeclaracaoDed.setOrientation(QPageLayout::Landscape);
    // Tells the next QRRelatoDeclaracaoDedBeforePrint to open the readers and start from the
    // beginning; later preparations find it false and go on.
    primeiraExecucao_ = true;
    return true;
}

// Answers whether the report would have nothing to show, looking at one source after another and
// stopping at the first that holds something. It needs Carrega first, since it uses the list of
// beneficiaries abroad and the open declaration.
bool TFoRelatoDeclaracaoDed::SemDados()
{
    {
        // One row answers the question; the report's own read of every item,
        // in its print order, would cost as much as its first page. This one
        // is in the navigation index's order: the engine walks that index and
        // stops at the source's first entry. Without an order it gathers every
        // entry of the source from an index before its first row, and the
        // question grows with the source.
        auto itens = dados_.NovaConsulta(QStringLiteral(
            "select first 1 zorv_item_dk from zorv_itens where e_fonte_dk = 1 order by e_fonte_dk, zorv_item_dk"));
        itens->open();
        const bool tem = !itens->eof();
        itens->close();
        if (tem)
            return false;
    }
    if (!remessas_.empty())
        return false;
    TColecaoAnexo *anexos = declaracao_->GetColecaoAnexo();
    // A registered fund or process counts as data even without items, because it gets a page with
    // its heading.
    if (anexos->TotalTipo(0) + anexos->TotalTipo(1) > 0)
        return false;
    if (!TqmtPlanoSaudeDAO().Lista().empty())
        return false;
    TqmtRraDAO rra;
    // Both kinds of accumulated income are asked for, 1 for the declarant and 2 for the courts,
    // the same numbers that choose the title in SecaoRra.
    for (quint8 tipo : {quint8(1), quint8(2)}) {
        TqmtRra item(tipo);
        if (rra.Totais(item) > 0)
            return false;
    }
    return true;
}

// --- the run --------------------------------------------------------------------------------

void TFoRelatoDeclaracaoDed::QRBCabecPaginaBeforePrint()
{
    // Fills the header for each page. It also writes the declarant's number and name, whose labels
    // stand in the band below; that band's own handler fills just the persons responsible.
    if (auto *logo = dynamic_cast<ReportImage *>(QRBCabecPagina->element(QStringLiteral("QRImage1"))))
        logo->setImage(ReportEmblem());
    Label(QStringLiteral("QRLAnoCalendario"))->setText(QStringLiteral("Ano-calendário: ") + declaracao_->GetAnoCalendario());
    Label(QStringLiteral("QRLTipo"))->setText(TextoTipoDeclaracao(declaracao_->GetTipoDeclaracao()));
    const bool cnpj = declaracao_->GetContribuinte()->Tipo() == TipoNiCnpj;
    Label(QStringLiteral("QRLEvento"))
        ->setText(LinhaEventoDeclaracaoCompleta(declaracao_->GetSituacaoEspecial(), cnpj, declaracao_->GetDataEvento(),
                                                declaracao_->TipoEvento()));
    Label(QStringLiteral("QRLTitNiDeclarante"))->setText(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    Label(QStringLiteral("QRLTitNomeDeclarante"))->setText(cnpj ? QStringLiteral("Nome empresarial") : QStringLiteral("Nome"));
    Label(QStringLiteral("QRLNiDeclarante"))->setText(NiDeclaranteFormatado());
    Label(QStringLiteral("QRLNomeDeclarante"))->setText(declaracao_->GetContribuinte()->Nome().Nome());
}

// Runs at the start of each preparation, which means once per block. The first time it opens the
// sources and resets the cursors. Later it leaves them where they are and works out which headings
// the new block has to repeat.
void TFoRelatoDeclaracaoDed::QRRelatoDeclaracaoDedBeforePrint()
{
    Report &r = QRRelatoDeclaracaoDed;
    r.setPaperSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    BlocoPendente = false;
    if (primeiraExecucao_) {
        ContagemProgresso = 0;
        temItemDeclarante_ = false;
        itensDeclarante_ = std::make_unique<TLeituraItens>(declaracao_, declaracao_, 1);
        // Reads one item ahead: from here on, temItemDeclarante_ means that itemAtual_ holds an
        // item not yet printed. The items of funds and processes follow the same rule with
        // temItemAnexo_.
        temItemDeclarante_ = itensDeclarante_->Primeiro(*itemAtual_);
        anexos_->CarregaPrimeiro(anexoAtual_.get());
        anexosFim_ = anexos_->EhFim();
        // The kind comes from the number of the holder just loaded, and SecaoAnexo uses it to tell
        // a fund from a process. NeedData repeats this step after loading the next one.
        anexoAtual_->SetTipoAnexo(qint16(anexoAtual_->Titular()->CodigoTipo()));
        if (!anexosFim_)
            AbreItensAnexo();
        cabecalhoAnexo_ = false;
        // Stays true until the first record. NeedData uses it to give a declaration without items
        // of its own a mark record, so that its first page still prints.
        itensNaoIniciados_ = true;
        primeiraExecucao_ = false;
        primeiroBloco_ = true;
        secaoVisivel_ = false;
    } else {
        primeiroBloco_ = false;
        // A block that starts inside a list of payments or of dependants
        // shows whose they are again before going on.
        repeteCabecalhoRemessa_ = pagamentosAbertos_;
        // True only in the middle of a list: with five dependants and two printed, 0 < 2 < 5
        // repeats the holder. When none or all five were printed, there is nothing to repeat.
        repeteTitular_ = proximoTitular_ > 0 && proximoDependente_ > 0 && proximoDependente_ < dependentes_.size();
    }
    // A block that starts inside a fund or process, or inside the sections
    // after them, keeps showing whose lines it prints.
    if (cabecalhoAnexo_)
        SecaoAnexo();
    else if (!anexosFim_ || temItemDeclarante_ || itensNaoIniciados_)
        secaoVisivel_ = false;
    Label(QStringLiteral("QRLCnpjDeclaranteFooter"))->setText(QStringLiteral("Declarante: ") + NiDeclaranteFormatado());
    // The flag is used up here, so the printer is attached once for each previewed block.
    // ProximoBloco, called when the reader asks for more pages, raises it again before preparing
    // the next block.
    if (AnexarPreview) {
        AnexarPreview = false;
        AttachPreviewPrinter(r);
        SetNextPagesHandler([this] { ProximoBloco(); });
    }
}

bool TFoRelatoDeclaracaoDed::BlocoCompleto()
{
    // Asked before each record, so a block ends between two records. The page count may go past
    // the limit when a record spreads over several pages, hence the comparison with "less than".
    if (QRRelatoDeclaracaoDed.pageCount() < ReportBlockPages())
        return false;
    if (Visualizar)
        EnableNextPages();
    return true;
}

void TFoRelatoDeclaracaoDed::ProximoBloco()
{
    // Serves the preview; when printing, ImprimeDeclaracaoDed moves the offset itself. Flag and
    // offset are set before prepare(), because the preparation reads them for the preview and for
    // the page numbers.
    AnexarPreview = Visualizar;
    DeslocamentoPagina += ReportBlockPages();
    QRRelatoDeclaracaoDed.prepare();
}

void TFoRelatoDeclaracaoDed::AbreItensAnexo()
{
    // Opens the items of the fund or process now in anexoAtual_, which must be loaded already, and
    // reads the first. The reader of the one before is released by the assignment.
    itensAnexo_ = std::make_unique<TLeituraItens>(declaracao_, anexoAtual_.get(), 1);
    temItemAnexo_ = itensAnexo_->Primeiro(*itemAnexo_);
}

// Chooses what the next record prints. The sources run dry in a fixed order: declarant's items,
// funds and processes with theirs, accumulated income, payments abroad, health plans. A call fills
// the labels and sets registro_ and the flags that the band tests read once it returns. It may
// also leave registro_ at Nenhum with more true, a step that prints nothing and just moves to the
// next fund or process.
void TFoRelatoDeclaracaoDed::QRRelatoDeclaracaoDedNeedData(bool &more)
{
    // A full block stops before anything is read or changed, so the record not printed now is the
    // first one of the next block. BlocoPendente tells the printing loop that this wasn't the end
    // of the data.
    if (BlocoCompleto()) {
        BlocoPendente = true;
        more = false;
        return;
    }
    more = true;
    // Cleared before a record is chosen; a flag left from the previous one would print that
    // record's bands again.
    registro_ = TRegistro::Nenhum;
    imprimeCabecalhoItem_ = imprimeJudicial_ = imprimeIsentos_ = false;
    linhaPagamento_ = false;
    // The flags that repeat a heading hold for the first record of a block only. They are put
    // aside and cleared here, and the payment and dependant branches take their value back.
    const bool repeteRemessa = repeteCabecalhoRemessa_;
    const bool repeteTit = repeteTitular_;
    repeteCabecalhoRemessa_ = repeteTitular_ = false;

    // A declaration without items of its own spends one record on the page
    // furniture.
    if (!temItemDeclarante_ && itensNaoIniciados_) {
        itensNaoIniciados_ = false;
        registro_ = TRegistro::Marca;
        return;
    }
    // Puts the rows back to their starting heights before an item is filled; without it the rows
    // of one item would go on below those of the last.
    LimpaLinhas();
    if (temItemDeclarante_) {
        itensNaoIniciados_ = false;
        // The item is printed first and the next one read after it. The reader overwrites the same
        // object, but the texts are already in the labels.
        ImprimeItem(*itemAtual_);
        temItemDeclarante_ = itensDeclarante_->Proximo(*itemAtual_);
    } else if (!anexosFim_) {
        if (!cabecalhoAnexo_) {
            // A fund or process takes several calls: this one gives its heading on a new page, the
            // following ones an item each, and a last one moves on. The flag also tells a new
            // block, in QRRelatoDeclaracaoDedBeforePrint, to show the heading again.
            cabecalhoAnexo_ = true;
            SecaoAnexo();
            QRRelatoDeclaracaoDed.newPage();
            registro_ = TRegistro::Marca;
        } else if (!temItemAnexo_) {
            cabecalhoAnexo_ = false;
            // The object is used again, so the data and key of the last fund or process are
            // cleared before the next is loaded into it.
            anexoAtual_->Limpa();
            anexoAtual_->SetChaveFonte(QString());
            anexos_->CarregaProximo(anexoAtual_.get());
            anexosFim_ = anexos_->EhFim();
            anexoAtual_->SetTipoAnexo(qint16(anexoAtual_->Titular()->CodigoTipo()));
            if (anexosFim_) {
                // Provisional: with anexosFim_ now true, the part below runs in this same call and
                // sets more again according to what the remaining sources hold.
                more = false;
                itensAnexo_.reset();
            } else {
                AbreItensAnexo();
            }
        } else {
            ImprimeItem(*itemAnexo_);
            temItemAnexo_ = itensAnexo_->Proximo(*itemAnexo_);
        }
    }

    // Reached when both sources of items are used up and this call hasn't filled one. The first
    // test matters for the last item: reading ahead has already marked its source as finished, but
    // its record is still to be printed, so the next source waits for the following call.
    if (!imprimeCabecalhoItem_ && anexosFim_ && !temItemDeclarante_) {
        // The query is opened once, on the first call that gets here, and its cursor stays open
        // from call to call and from block to block.
        if (!rraAberta_) {
            rraAberta_ = true;
            // The lawyer is optional and comes through a left join, while the beneficiary must
            // exist. These eleven columns are read by index in PreencheRra, so the monthly values
            // start at field 11; a column added here would shift them.
            QString sql = QStringLiteral(
                "select r.in_tipo_rra, r.rra_processo, r.in_pf_pj_advogado, r.nr_advogado, adv.nm_nm_empr as "
                "nm_advogado, r.in_pf_pj, r.nr_pf_pj, benef.nm_nm_empr, r.natureza, r.data_laudo, r.in_molestia");
            // Columns outside and months inside put value c of month m at field 11 + c * 12 + m.
            // March of vl_molestia_, with c = 1 and m = 2, is field 25.
            for (const char *coluna : kColunasRra)
                for (const char *mes : kSufixos)
                    sql += QStringLiteral(", r.") + QString::fromLatin1(coluna) + QString::fromLatin1(mes);
            // PreencheRra finds a new group by comparing neighbouring rows, so the order has to
            // follow the levels printed: kind, process, lawyer, beneficiary. Another order would
            // repeat headings for the same group.
            sql += QStringLiteral(
                " from rra_item r left join beneficiarios adv on adv.in_pf_pj = r.in_pf_pj_advogado and adv.nr_pf_pj = "
                "r.nr_advogado inner join beneficiarios benef on benef.in_pf_pj = r.in_pf_pj and benef.nr_pf_pj = "
                "r.nr_pf_pj order by r.in_tipo_rra, r.rra_processo nulls first, r.in_pf_pj_advogado nulls first, "
                "r.nr_advogado nulls first, r.nr_pf_pj nulls first, r.natureza nulls first");
            consultaRra_ = dados_.NovaConsulta(sql);
            consultaRra_->open();
            rraFim_ = consultaRra_->eof();
            if (!rraFim_) {
                // Kind and group are taken from the first row, so that PreencheRra doesn't see a
                // change of kind and ask for a second new page. As the group then looks unchanged,
                // rraPrimeiraLinha_ makes the first process heading print.
                rraUltimoTipo_ = consultaRra_->field(0).asString();
                rraChaveGrupo_ = {consultaRra_->field(1).asString(), consultaRra_->field(3).asString(),
                                  consultaRra_->field(4).asString()};
                rraPrimeiraLinha_ = true;
                SecaoRra(rraUltimoTipo_);
                QRRelatoDeclaracaoDed.newPage();
            }
        }
        if (!rraFim_) {
            more = true;
            // The row is copied into labels and flags before next() moves the cursor. When that
            // was the last row, rraFim_ sends the following call to the payments abroad.
            PreencheRra();
            registro_ = TRegistro::Rra;
            consultaRra_->next();
            rraFim_ = consultaRra_->eof();
            if (rraFim_) {
                consultaRra_->close();
                return;
            }
        } else if (pagamentosAbertos_) {
            // The next payment of the beneficiary abroad being printed.
            more = true;
            // Gives back the value put aside at the top, so the beneficiary's data is repeated
            // above the first payment of a new block and not above the others.
            repeteCabecalhoRemessa_ = repeteRemessa;
            registro_ = TRegistro::Pagamento;
            linhaPagamento_ = PreenchePagamento();
        } else if (proximaRemessa_ < remessas_.size()) {
            more = true;
            SecaoRemessa();
            // The beneficiary and the first payment make one record. One without payments still
            // prints his data, with the payment line left out because PreenchePagamento returns
            // false.
            TqmtRemessa &beneficiario = *remessas_[proximaRemessa_];
            PreencheRemessa(beneficiario);
            ++proximaRemessa_;
            // Only the first beneficiary opens a page, for the section title to come into the
            // header; the others follow on the same page while there is room.
            if (proximaRemessa_ == 1)
                QRRelatoDeclaracaoDed.newPage();
            AbreValoresRemessa(beneficiario);
            registro_ = TRegistro::Remessa;
            linhaPagamento_ = PreenchePagamento();
        } else if (operadoras_.empty()) {
            more = false;
        } else if (proximoTitular_ > 0 && proximoDependente_ < dependentes_.size()) {
            more = true;
            repeteTitular_ = repeteTit;
            registro_ = TRegistro::Dependente;
            PreencheDependente(*dependentes_[proximoDependente_]);
            ++proximoDependente_;
        } else if (proximoTitular_ < titulares_.size()) {
            more = true;
            registro_ = TRegistro::Titular;
            PreencheTitular(*titulares_[proximoTitular_]);
            ++proximoTitular_;
        } else if (proximaOperadora_ < operadoras_.size()) {
            more = true;
            TqmtPlanoSaude &operadora = *operadoras_[proximaOperadora_];
            SecaoOperadora(operadora);
            // Loads this operator's holders and sets both cursors to the start. Dependants are
            // loaded later, holder by holder, so the list of the last operator is emptied here.
            titulares_ = TqmtTitularPlanoSaudeDAO().Lista(operadora);
            dependentes_.clear();
            proximoTitular_ = proximoDependente_ = 0;
            QRRelatoDeclaracaoDed.newPage();
            ++proximaOperadora_;
            // The mark keeps the operator's page on paper even when it has no holders; their lines
            // start with the next call.
            registro_ = TRegistro::Marca;
        } else {
            more = false;
        }
    }
    Progresso(more);
    // The rows are placed now, and the next free height of each family is the height its band
    // needs. A family without rows keeps just its title area.
    for (int f = 1; f <= Familias; ++f)
        bandaFamilia_[size_t(f)]->setHeight(topoFamilia_[size_t(f)]);
}

void TFoRelatoDeclaracaoDed::Progresso(bool more)
{
    // Counts records for the percentage: record 40 with 160 beneficiaries shows 25. Headings and
    // payments count too, so the result is held at 100, and the product is made in 64 bits to stay
    // clear of overflow. The last call gives 100 whatever the count.
    ++ContagemProgresso;
    int percentual = 100;
    if (more) {
        percentual = TotalProgresso > 0 ? int(qint64(ContagemProgresso) * 100 / TotalProgresso) : 0;
        if (percentual > 100)
            percentual = 100;
    }
    // Without a total no percentage can be worked out, so the report's own progress stays
    // untouched until the end.
    if (!more || TotalProgresso > 0)
        QRRelatoDeclaracaoDed.setProgress(percentual);
    // The caller's function is told the percentage each time, and an answer of false cancels the
    // report.
    if (Acompanha && !Acompanha(percentual))
        QRRelatoDeclaracaoDed.cancel();
}

// --- section header ---------------------------------------------------------------------------

void TFoRelatoDeclaracaoDed::PreencheNomeFundo(const QString &texto, const QString &antes)
{
    // Writes the name in the section heading and in the data of the beneficiary abroad. The text
    // in antes, used for a lawyer's number, goes only before the one in the heading.
    Label(QStringLiteral("QRLNomeSecao1"))->setText(antes + texto);
    Label(QStringLiteral("QRLNomeRemessa1"))->setText(texto);
}

namespace {
void MostraRotulos(const std::vector<ReportLabel *> &rotulos, bool mostra)
{
    for (ReportLabel *l : rotulos)
        l->setVisible(mostra);
}
} // namespace

// Turns the section heading into that of the current fund or process. It is used when its page
// opens and again when a block starts inside it, so it depends on nothing but anexoAtual_ and the
// declaration.
void TFoRelatoDeclaracaoDed::SecaoAnexo()
{
    secaoVisivel_ = true;
    bandaFundoClube->setHeight(54);
    bandaFundoClube->element(QStringLiteral("QRShapeSecao"))->setTop(53);
    MostraRotulos({Label(QStringLiteral("QRLTitNiSecao")), Label(QStringLiteral("QRLNiSecao")),
                   Label(QStringLiteral("QRLTitNomeSecao")), Label(QStringLiteral("QRLNomeSecao1"))},
                  true);
    MostraRotulos({Label(QStringLiteral("QRLTitAnsSecao")), Label(QStringLiteral("QRLAnsSecao"))}, false);
    TAnexoFC &a = *anexoAtual_;
    if (a.TipoAnexo() != AnexoProcesso) {
        Label(QStringLiteral("QRLTituloSecao"))->setText(QStringLiteral("Fundo ou clube de investimentos"));
        Label(QStringLiteral("QRLTitNiSecao"))->setText(QStringLiteral("CNPJ"));
        Label(QStringLiteral("QRLNiSecao"))->setText(a.Titular()->GetNiFormatado());
        Label(QStringLiteral("QRLTitNomeSecao"))->setText(QStringLiteral("Nome empresarial"));
        PreencheNomeFundo(a.Titular()->Nome().Nome());
        return;
    }
    TAdvogadoAnexo &adv = *a.Advogado();
    // After 2005 the heading shows the process number and the lawyer. Up to that year the title
    // just says lawyer or law office, by the type of the holder's number.
    if (declaracao_->GetAnoCalendario().toInt() > 2005) {
        Label(QStringLiteral("QRLTituloSecao"))
            ->setText(QStringLiteral("Justiça do trabalho/federal/estadual/Distrito Federal : "));
        Label(QStringLiteral("QRLTitNiSecao"))->setText(QStringLiteral("Número do processo"));
        Label(QStringLiteral("QRLNiSecao"))->setText(a.Titular()->GetNi());
        // The lawyer's type is trusted only when there is a number; without one the title names
        // both possibilities.
        const quint8 tipo = adv.GetNi().isEmpty() ? quint8(TipoNiIndefinido) : adv.Tipo();
        Label(QStringLiteral("QRLTitNomeSecao"))
            ->setText(tipo == TipoNiCpf    ? QStringLiteral("CPF                         Advogado")
                      : tipo == TipoNiCnpj ? QStringLiteral("CNPJ                              Escritório de advocacia")
                                           : QStringLiteral("CPF/CNPJ            Advogado/Escritório de advocacia"));
        const QString ni = adv.GetNiFormatado();
        const QString nome = adv.Nome().Nome();
        // The lawyer's number stands before the name, on its first line.
        PreencheNomeFundo(nome, ni.isEmpty() && nome.isEmpty() ? QString() : ni + QStringLiteral("  "));
    } else {
        Label(QStringLiteral("QRLTituloSecao"))
            ->setText(a.Titular()->Tipo() == TipoNiCpf ? QStringLiteral("Advogado")
                                                        : QStringLiteral("Escritório de advocacia"));
    }
}

// Shrinks the section heading to its title, with the other labels hidden. Kind "1" gets the
// declarant's title and any other the courts'. SecaoRemessa relies on this layout as well, passing
// an empty kind and then writing its own title.
void TFoRelatoDeclaracaoDed::SecaoRra(const QString &tipo)
{
    secaoVisivel_ = true;
    Label(QStringLiteral("QRLTituloSecao"))
        ->setText(tipo == QStringLiteral("1") ? QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante")
                                              : QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça"));
    MostraRotulos({Label(QStringLiteral("QRLTitNiSecao")), Label(QStringLiteral("QRLNiSecao")),
                   Label(QStringLiteral("QRLTitNomeSecao")), Label(QStringLiteral("QRLNomeSecao1")),
                   Label(QStringLiteral("QRLTitAnsSecao")),
                   Label(QStringLiteral("QRLAnsSecao"))},
                  false);
    ReportLabel *t = Label(QStringLiteral("QRLTituloSecao"));
    // The band ends 3 below the title and the rule takes its last unit: a title at 2 with a height
    // of 12 gives a band of 17 and a rule at 16.
    bandaFundoClube->setHeight(t->top() + t->geometry().height() + 3);
    bandaFundoClube->element(QStringLiteral("QRShapeSecao"))->setTop(bandaFundoClube->height() - 1);
}

void TFoRelatoDeclaracaoDed::SecaoRemessa()
{
    SecaoRra(QString());
    Label(QStringLiteral("QRLTituloSecao"))
        ->setText(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior"));
}

void TFoRelatoDeclaracaoDed::SecaoOperadora(TqmtPlanoSaude &operadora)
{
    secaoVisivel_ = true;
    // Height and rule go back to their full size, because the sections of accumulated income and
    // payments abroad, printed before, shrink the band to its title.
    bandaFundoClube->setHeight(54);
    bandaFundoClube->element(QStringLiteral("QRShapeSecao"))->setTop(53);
    MostraRotulos({Label(QStringLiteral("QRLTitNiSecao")), Label(QStringLiteral("QRLNiSecao")),
                   Label(QStringLiteral("QRLTitNomeSecao")), Label(QStringLiteral("QRLNomeSecao1")),
                   Label(QStringLiteral("QRLTitAnsSecao")), Label(QStringLiteral("QRLAnsSecao"))},
                  true);
    Label(QStringLiteral("QRLTituloSecao"))
        ->setText(QStringLiteral("Plano privado de assistência à saúde - coletivo empresarial"));
    Label(QStringLiteral("QRLTitNiSecao"))->setText(QStringLiteral("CNPJ: "));
    Label(QStringLiteral("QRLNiSecao"))->setText(operadora.Operadora()->GetNiFormatado());
    Label(QStringLiteral("QRLTitAnsSecao"))->setText(QStringLiteral("ANS: "));
    Label(QStringLiteral("QRLAnsSecao"))->setText(TRegistroAns::AplicaMascara(operadora.Registro()->GetTexto().trimmed()));
    Label(QStringLiteral("QRLTitNomeSecao"))->setText(QStringLiteral("Nome empresarial da operadora: "));
    Label(QStringLiteral("QRLNomeSecao1"))->setText(operadora.Operadora()->Nome().Nome());
}

// --- items ----------------------------------------------------------------------------------

void TFoRelatoDeclaracaoDed::LimpaLinhas()
{
    // Hides the whole grid and returns each family to its starting height. Families have fewer
    // rows than the arrays allow, family 4 just two, so entries without a label are passed over.
    for (int f = 1; f <= Familias; ++f) {
        topoFamilia_[size_t(f)] = inicioFamilia_[size_t(f)];
        for (int r = 1; r <= LinhasFamilia; ++r) {
            if (legenda_[f][r])
                legenda_[f][r]->setVisible(false);
            for (int c = 1; c <= 14; ++c)
                if (valor_[f][r][c])
                    valor_[f][r][c]->setVisible(false);
        }
    }
}

void TFoRelatoDeclaracaoDed::FormataValor(ReportLabel *label, Money valor)
{
    // Amounts above 10000000000000, counted in raw Money units, get a smaller type to fit a
    // month's column. The size is set on each call because the label is used again and may still
    // have the small type.
    label->setFontSize(valor <= Q_INT64_C(10000000000000) ? 8 : 7);
    label->setText(FormataMoney(valor));
}

// Puts one row at the next free height of its family and shows it: the caption on one line, the
// amounts on the line below. The order of the calls is therefore the order on paper. LimpaLinhas
// must have run for this record, as it resets the height and hides the cells this row may leave
// out.
void TFoRelatoDeclaracaoDed::PreencheLinhaMeses(int familia, int linha, bool mostra13, Money total,
                                                const std::array<Money, 13> &celulas)
{
    qreal &topo = topoFamilia_[size_t(familia)];
    ReportLabel *cap = legenda_[familia][linha];
    cap->setTop(topo);
    cap->setVisible(true);
    topo += cap->geometry().height();
    for (int c = 1; c <= 12; ++c) {
        ReportLabel *v = valor_[familia][linha][c];
        v->setTop(topo);
        v->setVisible(true);
        FormataValor(v, celulas[size_t(c - 1)]);
    }
    // Without the thirteenth its cell stays as LimpaLinhas left it, hidden, and its amount isn't
    // printed.
    if (mostra13) {
        ReportLabel *v = valor_[familia][linha][13];
        v->setTop(topo);
        v->setVisible(true);
        FormataValor(v, celulas[12]);
    }
    // The total comes from the caller; it isn't added up from the cells.
    ReportLabel *t = valor_[familia][linha][14];
    t->setTop(topo);
    t->setVisible(true);
    t->setFontSize(8);
    t->setText(FormataMoney(total));
    topo += valor_[familia][linha][1]->geometry().height();
}

void TFoRelatoDeclaracaoDed::MostraTitulo13(bool mostra)
{
    Label(QStringLiteral("QRLTit13"))->setVisible(mostra);
}

void TFoRelatoDeclaracaoDed::ImprimeItem(TZorvItem &item)
{
    // This part comes first because it fills the heading and the texts that other bands read when
    // they print. The suspended taxation is filled only if some value in it isn't zero.
    PreencheMesesItem(item);
    imprimeJudicial_ = false;
    if (!item.SubJudice().TodosZerados())
        PreencheSubJudice(item);
    registro_ = TRegistro::Item;
}

// Fills the heading, exempt, taxable and compensation parts of one item. The revenue code's own
// settings decide which deductions and exempt rows appear; a row the code allows prints even when
// its amounts are zero.
void TFoRelatoDeclaracaoDed::PreencheMesesItem(TZorvItem &item)
{
    imprimeCabecalhoItem_ = true;
    const bool cpf = item.Beneficiario().Tipo() == TipoNiCpf;
    Label(QStringLiteral("QRLTitNiBenef"))->setText(cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    Label(QStringLiteral("QRLTitNomeBenef"))->setText(cpf ? QStringLiteral("Nome") : QStringLiteral("Nome empresarial"));
    TCodigoRetencao &codigo = item.CodigoRetencao();
    Label(QStringLiteral("QRLCodigo"))->setText(codigo.GetCodigo());
    Label(QStringLiteral("QRLNiBenef"))->setText(item.Beneficiario().GetNiFormatado());
    const QString nome = item.Beneficiario().Nome().Nome();
    ReportLabel *lnome = Label(QStringLiteral("QRLNomeBenef"));
    // Names of up to 140 characters print at size 8 and longer ones at 7. The size is set for each
    // item because the label is shared.
    lnome->setFontSize(nome.size() < 141 ? 8 : 7);
    lnome->setText(nome);

    // The thirteenth is shown when the beneficiary is a CPF and the revenue code has one. The
    // titles of the taxable and suspended parts are switched here, that of the compensation
    // further down.
    const bool mostra13 = cpf && codigo.GetDecimoTerceiro();
    MostraTitulo13(mostra13);
    Label(QStringLiteral("d13es"))->setVisible(mostra13);

    // Exempt section.
    TRendimentosIsentos &is = item.Isentos();
    // The section is left out when the exempt values report themselves empty and the three annual
    // amounts, which have no monthly columns, also show "0,00". One annual amount is enough to
    // print it.
    const bool anuaisZero = is.AnualLucrosDividendos()->GetTextoExibicao() == QStringLiteral("0,00") &&
                            is.AnualTitularSocio()->GetTextoExibicao() == QStringLiteral("0,00") &&
                            is.AnualOutros()->GetTextoExibicao() == QStringLiteral("0,00");
    if (is.EstaVazio() && anuaisZero) {
        imprimeIsentos_ = false;
    } else {
        const bool declaranteCnpj = declaracao_->GetContribuinte()->Tipo() == TipoNiCnpj;
        if (codigo.GetIsentoRIP65())
            PreencheLinhaMeses(3, 1, mostra13, is.TotalParcelaIsenta65()->GetValor(),
                               Celulas([&](quint8 p) { return is.GetParcelaIsenta65(p); }));
        // Rows that pass false here have no thirteenth, whatever the beneficiary and the code.
        if (codigo.GetIsentoRIDAC())
            PreencheLinhaMeses(3, 3, false, is.TotalDiarias()->GetValor(),
                               Celulas([&](quint8 p) { return is.GetDiarias(p); }));
        if (codigo.GetIsentoRIIRP())
            PreencheLinhaMeses(3, 4, false, is.TotalIndenizacaoRescisao()->GetValor(),
                               Celulas([&](quint8 p) { return is.GetIndenizacaoRescisao(p); }));
        if (codigo.GetIsentoRIAP())
            PreencheLinhaMeses(3, 5, false, is.TotalAbonoPecuniario()->GetValor(),
                               Celulas([&](quint8 p) { return is.GetAbonoPecuniario(p); }));
        // This row has three more conditions besides the code: the item has a declaration, that
        // declaration carries the indicator, and the declarant is a CNPJ.
        if (codigo.GetIsentoRIVC() && item.Declaracao() && item.Declaracao()->GetIndicadorCopa() && declaranteCnpj)
            PreencheLinhaMeses(3, 6, false, is.TotalVoluntarioCopa()->GetValor(),
                               Celulas([&](quint8 p) { return is.GetVoluntarioCopa(p); }));
        if (codigo.GetIsentoRIBMR() && declaranteCnpj)
            PreencheLinhaMeses(3, 2, mostra13, is.TotalBolsaMedicoResidente()->GetValor(),
                               Celulas([&](quint8 p) { return is.GetBolsaMedicoResidente(p); }));
        Label(QStringLiteral("QRLLucros"))->setText(is.AnualLucrosDividendos()->GetTextoExibicao());
        Label(QStringLiteral("QRLTitular"))->setText(is.AnualTitularSocio()->GetTextoExibicao());
        Label(QStringLiteral("QRLDescOutros"))->setText(is.EspecificarOutros()->GetTexto());
        Label(QStringLiteral("QRLOutros"))->setText(is.AnualOutros()->GetTextoExibicao());
        imprimeIsentos_ = true;
    }

    // Taxable rows.
    TRendimentosTributaveis &t = item.Tributaveis();
    // Income and tax withheld are printed for all items. The deductions between them need a
    // beneficiary who isn't a CNPJ and a revenue code that accepts each one.
    PreencheLinhaMeses(1, 1, mostra13, t.TotalRendimento()->GetValor(),
                       Celulas([&](quint8 p) { return t.Rendimento(p); }));
    if (item.Beneficiario().Tipo() != TipoNiCnpj) {
        if (codigo.GetDeducaoRTPO())
            PreencheLinhaMeses(1, 2, mostra13, t.TotalPrevidenciaOficial()->GetValor(),
                               Celulas([&](quint8 p) { return t.PrevidenciaOficial(p); }));
        if (codigo.GetDeducaoRTPP())
            PreencheLinhaMeses(1, 3, mostra13, t.TotalPrevidenciaPrivada()->GetValor(),
                               Celulas([&](quint8 p) { return t.PrevidenciaPrivada(p); }));
        if (codigo.GetDeducaoRTDP())
            PreencheLinhaMeses(1, 4, mostra13, t.TotalDependentes()->GetValor(),
                               Celulas([&](quint8 p) { return t.Dependentes(p); }));
        if (codigo.GetDeducaoRTPA())
            PreencheLinhaMeses(1, 5, mostra13, t.TotalPensaoAlimenticia()->GetValor(),
                               Celulas([&](quint8 p) { return t.PensaoAlimenticia(p); }));
    }
    PreencheLinhaMeses(1, 6, mostra13, t.TotalImpostoRetido()->GetValor(),
                       Celulas([&](quint8 p) { return t.ImpostoRetido(p); }));
    // The thirteenth is added to the total for this test, so an item whose only amount is there
    // still gets the row. The date of the medical report follows the same answer, as it has no
    // meaning without the row.
    const bool molestia = t.TotalMolestiaGrave()->GetValor() + t.MolestiaGrave(13)->GetValor() > 0;
    if (molestia)
        PreencheLinhaMeses(1, 7, mostra13, t.TotalMolestiaGrave()->GetValor(),
                           Celulas([&](quint8 p) { return t.MolestiaGrave(p); }));
    Label(QStringLiteral("QRLTitLaudo"))->setVisible(molestia);
    ReportLabel *laudo = Label(QStringLiteral("QRLDataLaudo"));
    laudo->setVisible(molestia);
    laudo->setText(DataArmazenadaImpressa(item.DataLaudo().GetTexto()));

    // Compensation.
    TCompensacao &comp = item.Compensacao();
    // Kept for the test of the compensation band. When there is anything to compensate, both rows
    // print, even if one of them is all zeros.
    compensacao_ = !comp.EstaVazio();
    Label(QStringLiteral("d13cj"))->setVisible(mostra13);
    if (compensacao_) {
        PreencheLinhaMeses(4, 1, mostra13, comp.TotalAnoAtual()->GetValor(),
                           Celulas([&](quint8 p) { return comp.GetAnoAtual(p); }));
        PreencheLinhaMeses(4, 2, mostra13, comp.TotalAnoAnterior()->GetValor(),
                           Celulas([&](quint8 p) { return comp.GetAnoAnterior(p); }));
    }
}

void TFoRelatoDeclaracaoDed::PreencheSubJudice(TZorvItem &item)
{
    // NeedData clears this flag for each record and ImprimeItem calls this method just for items
    // with suspended values, so the band prints for those alone.
    imprimeJudicial_ = true;
    const bool mostra13 = item.CodigoRetencao().GetDecimoTerceiro();
    TCodigoRetencao &codigo = item.CodigoRetencao();
    TSubJudice &s = item.SubJudice();
    PreencheLinhaMeses(2, 1, mostra13, s.TotalRendimento()->GetValor(), Celulas([&](quint8 p) { return s.Rendimento(p); }));
    if (item.Beneficiario().Tipo() != TipoNiCnpj) {
        if (codigo.GetDeducaoRTPO())
            PreencheLinhaMeses(2, 2, mostra13, s.TotalPrevidenciaOficial()->GetValor(),
                               Celulas([&](quint8 p) { return s.PrevidenciaOficial(p); }));
        if (codigo.GetDeducaoRTDP())
            PreencheLinhaMeses(2, 4, mostra13, s.TotalDependentes()->GetValor(),
                               Celulas([&](quint8 p) { return s.Dependentes(p); }));
        if (codigo.GetDeducaoRTPA())
            PreencheLinhaMeses(2, 5, mostra13, s.TotalPensaoAlimenticia()->GetValor(),
                               Celulas([&](quint8 p) { return s.PensaoAlimenticia(p); }));
        // Filled after the alimony, so private pension prints below it although its row number is
        // lower: the height comes from the order of the calls.
        if (codigo.GetDeducaoRTPP())
            PreencheLinhaMeses(2, 3, mostra13, s.TotalPrevidenciaPrivada()->GetValor(),
                               Celulas([&](quint8 p) { return s.PrevidenciaPrivada(p); }));
    }
    PreencheLinhaMeses(2, 6, mostra13, s.TotalImpostoRetido()->GetValor(),
                       Celulas([&](quint8 p) { return s.ImpostoRetido(p); }));
    PreencheLinhaMeses(2, 7, mostra13, s.TotalDepositoJudicial()->GetValor(),
                       Celulas([&](quint8 p) { return s.DepositoJudicial(p); }));
}

// --- accumulated income -------------------------------------------------------------------

void TFoRelatoDeclaracaoDed::PreencheRra()
{
    // Works on the row under the cursor and leaves moving it to NeedData. Besides the texts, it
    // decides which headings the row needs by comparing it with the one before.
    fb::Statement &q = *consultaRra_;
    const QString tipo = q.field(0).asString();
    bool primeiraDoTipo = false;
    // A change from declarant to courts starts a new page. The last beneficiary is forgotten, so
    // the same person is introduced again under the new title.
    if (tipo != rraUltimoTipo_) {
        rraUltimoTipo_ = tipo;
        rraUltimoBeneficiario_.clear();
        SecaoRra(tipo);
        QRRelatoDeclaracaoDed.newPage();
        primeiraDoTipo = true;
    }
    SecaoRra(tipo);
    const QStringList chave{q.field(1).asString(), q.field(3).asString(), q.field(4).asString()};
    // The process heading prints for the first row, after a change of kind, and when process,
    // lawyer's number or lawyer's name differ from the row before. Two rows of one process print
    // it once.
    rraCabecalhoProcesso_ = rraPrimeiraLinha_ || primeiraDoTipo || chave != rraChaveGrupo_;
    rraPrimeiraLinha_ = false;
    rraChaveGrupo_ = chave;
    const QString nrAdvogado = q.field(3).asString().trimmed();
    if (rraCabecalhoProcesso_) {
        QString titNi, valorNi, titNome;
        if (nrAdvogado.isEmpty()) {
            titNi = QStringLiteral("CPF/CNPJ advogado");
            titNome = QStringLiteral("Advogado/Escritório de advocacia");
        } else if (nrAdvogado.size() == 9) {
            titNi = QStringLiteral("CPF advogado");
            valorNi = nrAdvogado + TCpf::CalculaDV(nrAdvogado);
            TCpf::FormataCpf(valorNi);
            titNome = QStringLiteral("Advogado");
        } else {
            titNi = QStringLiteral("CNPJ advogado");
            valorNi = nrAdvogado + TCnpj::CalculaDV(nrAdvogado);
            TCnpj::FormataCnpj(valorNi);
            titNome = QStringLiteral("Escritório de advocacia");
        }
        Label(QStringLiteral("QRLTitNiAdvRra"))->setText(titNi);
        Label(QStringLiteral("QRLTitNomeAdvRra"))->setText(titNome);
        Label(QStringLiteral("QRLProcessoRra"))->setText(q.field(1).asString());
        Label(QStringLiteral("QRLNiAdvRra"))->setText(valorNi);
        Label(QStringLiteral("QRLNomeAdvRra"))->setText(q.field(4).asString());
    }
    const QString nr = q.field(6).asString().trimmed();
    QString cpf;
    // The beneficiary is handled as a CPF, again with check digits to be added. An empty number
    // stays empty, as there is nothing to work them out from.
    if (!nr.isEmpty()) {
        cpf = nr + TCpf::CalculaDV(nr);
        TCpf::FormataCpf(cpf);
    }
    // A new process heading brings the beneficiary's with it, even for the same person, so that
    // rows under a new process don't stand without a name.
    rraCabecalhoBeneficiario_ = cpf != rraUltimoBeneficiario_ || rraCabecalhoProcesso_;
    if (cpf != rraUltimoBeneficiario_)
        rraUltimoBeneficiario_ = cpf;
    Label(QStringLiteral("QRLCpfRra"))->setText(cpf);
    Label(QStringLiteral("QRLNomeRra"))->setText(q.field(7).asString());
    Label(QStringLiteral("QRLNaturezaRra"))
        ->setText(QStringLiteral("Natureza do rendimento recebido acumuladamente:") + q.field(8).asString());
    std::array<Money, 7> totais{};
    for (int m = 0; m < 12; ++m) {
        bool algum = false;
        for (int c = 0; c < 7; ++c) {
            // Field 11 is the first monthly value; after it come twelve months for each column, in
            // the order in which NeedData builds the query.
            const Money v = q.field(11 + c * 12 + m).asMoney();
            totais[size_t(c)] += v;
            algum = algum || v > 0;
            Label(QStringLiteral("QRLRra%1_%2").arg(m).arg(c))->setText(MoneyParaTexto(v, c == 6 ? 1 : 2, true));
        }
        // A month is printed when at least one of its seven values is above zero. The totals add
        // up all twelve months, shown or not.
        rraMes_[size_t(m)] = algum;
    }
    for (int c = 0; c < 7; ++c)
        Label(QStringLiteral("QRLRraTotal%1").arg(c))->setText(MoneyParaTexto(totais[size_t(c)], c == 6 ? 1 : 2, true));
}

// --- payments abroad -----------------------------------------------------------------------

void TFoRelatoDeclaracaoDed::PreencheRemessa(TqmtRemessa &b)
{
    // Type "1" is an individual and any other is treated as a company. This decides the captions
    // and whether the relation with the paying source is shown.
    const bool pessoa = b.TipoBeneficiario() == QStringLiteral("1");
    Label(QStringLiteral("QRLTitNiRemessa"))->setText(pessoa ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
    Label(QStringLiteral("QRLTitNomeRemessa"))->setText(pessoa ? QStringLiteral("Nome:") : QStringLiteral("Nome empresarial:"));
    Label(QStringLiteral("QRLNiRemessa"))->setText(b.GetNiFormatado());
    PreencheNomeFundo(b.Nome().Nome());
    const auto pais = paises_.find(QString::number(b.CodigoPais().trimmed().toInt()));
    Label(QStringLiteral("QRLPais"))->setText(pais == paises_.end() ? QString() : pais->second);
    Label(QStringLiteral("QRLNif"))->setText(b.Nif());
    const QString motivo = MotivoSemNif(b.BeneficiarioDispensaNif(), b.PaisDispensaNif());
    Label(QStringLiteral("QRLMotivo"))->setText(motivo);
    Label(QStringLiteral("QRLTitMotivo"))->setVisible(!motivo.isEmpty());
    Label(QStringLiteral("QRLMotivo"))->setVisible(!motivo.isEmpty());
    // Without a reason for the absent NIF, its line is hidden and the relation moves up from 62 to
    // 48.
    const qreal topoRelacao = motivo.isEmpty() ? 48 : 62;
    Label(QStringLiteral("QRLTitRelacao"))->setTop(topoRelacao);
    Label(QStringLiteral("QRLRelacao"))->setTop(topoRelacao);
    Label(QStringLiteral("QRLTitRelacao"))->setVisible(!pessoa);
    Label(QStringLiteral("QRLRelacao"))->setVisible(!pessoa);
    Label(QStringLiteral("QRLRelacao"))->setText(pessoa ? QString() : TextoRelacaoFonteBeneficiario(b.RelacaoFonteBeneficiario()));
    // An individual has no relation line, so the band ends where it would begin: 48 or 62. A
    // company adds 16 for it, giving 64 or 78.
    QRBRemessa->setHeight(pessoa ? topoRelacao : topoRelacao + 16);
}

void TFoRelatoDeclaracaoDed::AbreValoresRemessa(const TqmtRemessa &beneficiario)
{
    // Left joins: a payment whose code is missing from a reference table is
    // still printed.
    consultaPagamentos_ = dados_.NovaConsulta(QStringLiteral(
        "select v.TVRE_DATA, v.TVRE_CD_RETENCAO, r.tcrr_descricao, v.TVRE_CD_TIPO_RENDIMENTO, t.ttir_descricao, "
        "v.TVRE_CD_FORMA_TRIBUTACAO, f.tfot_descricao, v.TVRE_VL_RENDIMENTO_PAGO, v.TVRE_VL_IRRF "
        "from TB_VALOR_REMESSA v "
        "left join tb_cd_retencao_remessa r on r.tcrr_cd_retencao = v.TVRE_CD_RETENCAO "
        "left join tb_tipo_rendimento t on t.ttir_cd_tipo_rendimento = v.TVRE_CD_TIPO_RENDIMENTO "
        "left join tb_forma_tributacao f on f.tfot_cd_forma_tributacao = v.TVRE_CD_FORMA_TRIBUTACAO "
        "where v.TREM_ID = :trem_id "
        "order by v.TVRE_DATA, v.TVRE_VL_RENDIMENTO_PAGO, v.TVRE_VL_IRRF, v.TVRE_CD_FORMA_TRIBUTACAO, v.TREM_ID, "
        "v.TVRE_ID"));
    // The parameter ties the list to one beneficiary and must be set before the query is opened.
    consultaPagamentos_->setParam(QStringLiteral("trem_id"), fb::Value(beneficiario.Id()));
    consultaPagamentos_->open();
    // Raised even if the list turns out empty; PreenchePagamento, called right after by NeedData,
    // lowers it again. While it is up, NeedData prints payments before it goes to another
    // beneficiary.
    pagamentosAbertos_ = true;
}

bool TFoRelatoDeclaracaoDed::PreenchePagamento()
{
    fb::Statement &q = *consultaPagamentos_;
    // Met only just after opening, for a beneficiary without payments, because the end of a list
    // with payments is noticed below, together with its last line. The false result keeps the
    // payment line from printing.
    if (q.eof()) {
        q.close();
        pagamentosAbertos_ = false;
        return false;
    }
    // A payment without a date prints a blank in its place.
    Label(QStringLiteral("QRLPag0"))->setText(q.field(0).isNull() ? QString() : q.field(0).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    Label(QStringLiteral("QRLPag1"))->setText(q.field(1).asString() + u'-' + q.field(2).asString());
    Label(QStringLiteral("QRLPag2"))->setText(q.field(3).asString() + u'-' + q.field(4).asString());
    Label(QStringLiteral("QRLPag3"))->setText(q.field(5).asString() + u'-' + q.field(6).asString());
    Label(QStringLiteral("QRLPag4"))->setText(QStringLiteral("R$ ") + FormataMoney(q.field(7).asMoney()));
    Label(QStringLiteral("QRLPag5"))->setText(QStringLiteral("R$ ") + FormataMoney(q.field(8).asMoney()));
    // Looks ahead once the line is filled. Closing at the last payment lets the next call go
    // straight to the next beneficiary instead of making a record with no payment.
    q.next();
    if (q.eof()) {
        q.close();
        pagamentosAbertos_ = false;
    }
    return true;
}

// --- health plans ---------------------------------------------------------------------------

void TFoRelatoDeclaracaoDed::PreencheTitular(TqmtTitularPlanoSaude &titular)
{
    Label(QStringLiteral("QRLCpfTitular"))->setText(titular.Titular()->GetNiFormatado());
    Label(QStringLiteral("QRLNomeTitular"))->setText(titular.Titular()->Nome().Nome());
    Label(QStringLiteral("QRLValorTitular"))->setText(FormataMoney(titular.ValorPago()->GetValor()));
    // The dependants are loaded together with their holder and the cursor set to the first, so the
    // next calls of NeedData print them before another holder is taken.
    dependentes_ = TqmtDependentePlanoSaudeDAO().Lista(titular);
    proximoDependente_ = 0;
    cabecalhoDependentes_ = !dependentes_.empty();
}

void TFoRelatoDeclaracaoDed::PreencheDependente(TqmtDependentePlanoSaude &d)
{
    Label(QStringLiteral("QRLDep0"))->setText(d.Dependente()->GetNiFormatado());
    Label(QStringLiteral("QRLDep1"))->setText(d.Dependente()->Nome().Nome());
    Label(QStringLiteral("QRLDep2"))->setText(DataAnoMesDiaImpressa(d.DataNascimento()));
    // The code is brought to the form of the keys stored by Carrega, trimmed and in upper case. A
    // code not in the table prints an empty description.
    const auto relacao = relacoesDependencia_.find(d.Relacao().trimmed().toUpper());
    Label(QStringLiteral("QRLDep3"))->setText(relacao == relacoesDependencia_.end() ? QString() : relacao->second);
    Label(QStringLiteral("QRLDep4"))->setText(FormataMoney(d.ValorPago()->GetValor()));
}

// --- run function ---------------------------------------------------------------------------

void ImprimeDeclaracaoDed(const TZorv &declaracao, TColecaoZorv &catalogo, bool visualizar, int tipoImpressao,
                          const TAcompanhaRelatorio &acompanha)
{
    // The frame supplies the form for this run. If another run is open it reports the new one as
    // skipped, and nothing is loaded or printed.
    ReportRunFrame<TFoRelatoDeclaracaoDed> frame(FoRelatoDeclaracaoDed, ReportInstance::ReturnWhenOpen);
    if (frame.skipped())
        return;
    TFoRelatoDeclaracaoDed &form = *frame.form();
    if (!form.Carrega(declaracao, catalogo, tipoImpressao))
        return;
    // Asked before anything is prepared, so an empty declaration ends in a notice instead of a
    // page with headings alone.
    if (form.SemDados()) {
        CaixaMensagem(QStringLiteral("Não existem dados a serem impressos."), TErro::Aviso);
        return;
    }
    form.Acompanha = acompanha;
    form.Visualizar = visualizar;
    Report &r = form.report();
    if (visualizar) {
        // Must be set before ShowPreview, because the first preparation uses it to attach the
        // preview and the handler that asks for more pages.
        form.AnexarPreview = true;
        ShowPreview(r);
        return;
    }
    // Printed straight: block after block into one job.
    r.setShowProgress(false);
    ReportPrintSession sessao(r.title());
    bool pendente = true;
    while (pendente) {
        // Each turn prepares one block, hands its pages to the print session and then frees them,
        // so the report holds no more than one block. pages() has to be taken before
        // releasePages().
        const bool inteiro = r.prepare();
        sessao.add(r.pages());
        r.releasePages();
        // Another turn needs two things: the preparation ended normally, and NeedData stopped
        // because the block was full. With blocks of 500 pages, 1200 pages take three turns with
        // offsets 0, 500 and 1000.
        pendente = inteiro && form.BlocoPendente;
        if (pendente)
            form.DeslocamentoPagina += ReportBlockPages();
    }
    // Nothing is sent to the printer after a cancellation, not even the blocks already gathered,
    // because the whole job goes out in the single call at the end.
    if (r.isCancelled())
        return;
    QString impressora;
    // The chosen index is looked up among the installed printers. A negative index, or one beyond
    // the list, leaves the name empty, and the current printer is used.
    if (r.printerIndex() >= 0)
        impressora = Printers::instance().installedPrinters().value(r.printerIndex());
    if (impressora.isEmpty())
        impressora = Printers::instance().currentPrinter();
    sessao.print(impressora);
}
