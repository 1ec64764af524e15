/*
 * Prints the delivery receipt of each listed declaration, followed where due by a notice of
 * assessment or a summons, and then calls an external library for the payment form. The
 * constructor lays out the bands once, and IniciaEntrada refills them for each entry. Labels are
 * found by name, so the names used in the layout and in the setters must match. Event handlers
 * decide during layout which bands appear, sharing row counters, band switches and the page total.
 * An entry is laid out twice before printing, because the first pass switches on bands that the
 * footers must know about from page one.
 */
#include "delivery/FRelatoRecibo.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <utility>

#include "delivery/NumeroIntimacao.h"
#include "delivery/NumeroNotificacao.h"
#include "delivery/TextosNotificacao.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/NumeroRecibo.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/ReportRun.h"
#include "platform/text/Win1252.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageService.h"
#include "platform/os/ErroSistema.h"

namespace tn = textosnotificacao;

namespace {

constexpr qreal Largura = 718; // between the margins of A4 portrait
constexpr qreal Linha = 14;

// The observer is created on first use, so it can be set from other static initialisation without
// depending on its order. ImprimeEntrada tests it before calling it.
TObservadorRecibo &Observador()
{
    static TObservadorRecibo o;
    return o;
}

// Returns a reference to the pointer so that GuardaRelato can set and clear it. Null means that no
// printing is in progress; the pointer does not own the report.
TRelatoRecibo *&Relato()
{
    static TRelatoRecibo *r = nullptr;
    return r;
}

ReportLabel *Rotulo(ReportBand *band, const QString &nome, const QString &texto, qreal left, qreal top,
                    qreal width = 0, qreal size = 9, bool bold = false)
{
    return AddReportLabel(band, nome, texto, left, top, width, size, bold);
}

ReportShape *Forma(ReportBand *band, const QString &nome, ReportShape::Shape shape, qreal left, qreal top, qreal width,
                   qreal height)
{
    auto *s = band->add<ReportShape>(nome, shape);
    s->setGeometry(left, top, width, height);
    return s;
}

// The row of headed cells of the notice and of the summons; the last one
// holds the number of the document (`numero` is its heading).
void Celulas(ReportBand *band, const QString &sufixo, const QString &numero, qreal top)
{
    const QString cabecalhos[] = {QStringLiteral("EXERC."), QStringLiteral("ANO-CAL."), QStringLiteral("LOCAL/MUNICÍPIO"),
                                  QStringLiteral("DATA/HORA/ENTREGA"), QStringLiteral("Nº DO RECIBO"), numero};
    // The widths add up to 718, the full Largura, so the cells start at 0, 60, 130, 240, 400 and
    // 550 and close flush with the right margin. Changing one means taking the difference from
    // another.
    const qreal larguras[] = {60, 70, 110, 160, 150, 168};
    qreal x = 0;
    for (int i = 0; i < 6; ++i) {
        Forma(band, QStringLiteral("QRSCelula%1%2").arg(sufixo).arg(i), ReportShape::Rectangle, x, top, larguras[i], 34);
        Rotulo(band, QStringLiteral("QRLCabCelula%1%2").arg(sufixo).arg(i), cabecalhos[i], x + 3, top + 2, 0, 7);
        // The value label starts empty; CBAssinaturaAfterPrint fills it by index, so its arrays
        // must keep the order of the headings above. The names become, for example, QRLCelulaNot0
        // and QRLCelulaInt5.
        Rotulo(band, QStringLiteral("QRLCelula%1%2").arg(sufixo).arg(i), QString(), x + 3, top + 16, larguras[i] - 6, 8);
        x += larguras[i];
    }
}

// Turns "20100228" into "28/02/2010". The test is on length alone: text that is not eight
// characters long gives an empty string, and the characters themselves are not checked as a date.
QString Ymd(const QString &ymd)
{
    return ymd.size() == 8 ? ymd.mid(6, 2) + u'/' + ymd.mid(4, 2) + u'/' + ymd.left(4) : QString();
}

// A sign is dropped together with separators and blanks, so amounts read through this function are
// never negative.
QString Digitos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

// Whole centavos as "#,##0.00" with the program's separators.
QString Moeda(qint64 centavos)
{
    // The sign is set aside first, because / and % on a negative number would both yield negative
    // parts and put a second minus among the centavos.
    const bool negativo = centavos < 0;
    const qint64 v = negativo ? -centavos : centavos;
    QString s = QString::number(v / 100);
    // Points go in from the right, so the positions still to come are not shifted: "1234567"
    // becomes "1234.567" and then "1.234.567". With three digits or fewer the index starts at zero
    // or below and the loop does not run.
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, u'.');
    // The centavos are padded to two places, so 5 gives "0,05" and 123456789 gives "1.234.567,89".
    return (negativo ? QStringLiteral("-") : QString()) + s + u',' + QString::number(v % 100).rightJustified(2, u'0');
}

// Groups like Moeda but without decimals, for counts: 12345 gives "12.345".
QString Contagem(qint64 n)
{
    QString s = QString::number(n < 0 ? -n : n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, u'.');
    return n < 0 ? u'-' + s : s;
}

// Tells IniciaEntrada which lines of the extract are plain counts, taken from Contagens; the
// others are amounts, taken from TotalFormatado. A line added to the extract must be classed here
// if it holds a count.
bool LinhaDeContagem(int linha)
{
    return linha == 1 || linha == 2 || linha == 20 || linha == 21 || linha == 26 || linha == 27;
}

// The single-instance guard of the receipt printing: set while a run lasts,
// cleared on every way out of it.
class GuardaRelato {
public:
    // Takes the slot without looking whether it is already used, so the caller has to test
    // ImpressaoReciboEmCurso first.
    explicit GuardaRelato(TRelatoRecibo *r) { Relato() = r; }
    ~GuardaRelato() { Relato() = nullptr; }
    GuardaRelato(const GuardaRelato &) = delete;
    GuardaRelato &operator=(const GuardaRelato &) = delete;
};

} // namespace

// --- payment form ----------------------------------------------------------------------------------

QString kufa::NomeBiblioteca()
{
    return QStringLiteral("KUFA32CB.so");
}

// Returns 0 when the library is missing, does not load or lacks its print function, and -1 when
// the user gives up choosing the PDF file. Otherwise the result is the library's own.
// ImprimeEntrada treats 1 and -1 as needing no message.
int kufa::ImprimeKufa(const QStringList &argumentos)
{
    const QString arquivo = AppPaths::findNoCase(AppPaths::libraryDir(NomeBiblioteca()), NomeBiblioteca());
    if (!QFile::exists(arquivo))
        return 0;
    QLibrary biblioteca(arquivo);
    if (!biblioteca.load())
        return 0;
    using Preto = std::int32_t (*)(const char *, const char *, const char *, const char *, const char *, const char *,
                                   const char *, const char *, const char *, const char *, const char *, const char *,
                                   const char *, const char *, const char *, const char *, const char *);
    using Saida = void (*)(const char *, const char *);
    const auto preto = reinterpret_cast<Preto>(biblioteca.resolve("KufaPreto"));
    // This entry point is optional: without it the choice of output is skipped and the form is
    // printed all the same. KufaPreto is required.
    const auto saida = reinterpret_cast<Saida>(biblioteca.resolve("KufaSaida"));
    if (!preto) {
        // QLibrary does not unload when the object is destroyed, so every way out after a
        // successful load has to do it.
        biblioteca.unload();
        return 0;
    }
    if (saida) {
        const QString impressora = Printers::instance().currentPrinter();
        if (impressora == Printers::pdfPrinterName()) {
            // The PDF printer needs a file, which is asked for before anything is printed; an
            // empty name means that the user cancelled.
            QString pdf = FileDialogs::instance().saveFileName(PdfFileCaption(), QDir::homePath(), PdfFileFilter());
            if (pdf.isEmpty()) {
                biblioteca.unload();
                return -1;
            }
            if (!pdf.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                pdf += QStringLiteral(".pdf");
            // One of the two arguments is null: a file goes in the second, a printer in the first.
            // The encoded bytes are a temporary that lasts until the call returns, so the pointer
            // is good for the library only during the call.
            saida(nullptr, QFile::encodeName(pdf).constData());
        } else {
            // The printer name goes out in Windows-1252, like the form's texts, whereas the file
            // name above uses the encoding of the file system.
            saida(win1252::encode(impressora).constData(), nullptr);
        }
    }
    std::vector<QByteArray> a;
    // The vector keeps the encoded bytes alive while the library reads them, and the pointers are
    // taken only after the last insertion. A list shorter than 17 is filled up with empty strings,
    // since value() returns one past the end.
    for (int i = 0; i < 17; ++i)
        a.push_back(win1252::encode(argumentos.value(i)));
    const int r = preto(a[0].constData(), a[1].constData(), a[2].constData(), a[3].constData(), a[4].constData(),
                        a[5].constData(), a[6].constData(), a[7].constData(), a[8].constData(), a[9].constData(),
                        a[10].constData(), a[11].constData(), a[12].constData(), a[13].constData(), a[14].constData(),
                        a[15].constData(), a[16].constData());
    // The function pointers are dead after this, so the result has been copied out first.
    biblioteca.unload();
    return r;
}

// --- the report ----------------------------------------------------------------------------------------

void TRelatoRecibo::Texto(const QString &nome, const QString &texto) const
{
    // An unknown name is passed over without a message, so a label renamed in the layout but not
    // in its setter just stays as it was.
    if (ReportLabel *l = L(nome))
        l->setText(texto);
}

// The header lines and the declarant's identification: on the page header
// and again on the observation section (names end in `sufixo`).
void TRelatoRecibo::MontaCabecalho(ReportBand *band, const QString &s, qreal top, qreal alturaNome)
{
    Rotulo(band, QStringLiteral("QRLMinisterio") + s, tn::NomeMinisterio(), 0, top, 0, 9, true);
    Rotulo(band, QStringLiteral("QRLSecretaria") + s, QStringLiteral("SECRETARIA DA NORVALIA DO BRASIL"), 0, top + Linha);
    Rotulo(band, QStringLiteral("QRLTitulo") + s, QString(), 0, top + 2 * Linha, 480, 9, true);
    Rotulo(band, QStringLiteral("QRLRecibo") + s, QStringLiteral("RECIBO DE ENTREGA"), 0, top + 3 * Linha, 0, 10, true);
    // The right-hand block starts at 520 and is 198 wide, ending at 718; the title on the left is
    // limited to 480 so as not to run into it.
    Rotulo(band, QStringLiteral("QRLExercicio") + s, QString(), 520, top, 198);
    Rotulo(band, QStringLiteral("QRLAnoCalendario") + s, QString(), 520, top + Linha, 198);
    Rotulo(band, QStringLiteral("QRLTipo") + s, QString(), 520, top + 2 * Linha, 198);
    Rotulo(band, QStringLiteral("QRLSituacao") + s, QString(), 520, top + 3 * Linha, 198);
    Rotulo(band, QStringLiteral("QRLDataEvento") + s, QString(), 520, top + 4 * Linha, 198);
    Forma(band, QStringLiteral("QRSCabecalho") + s, ReportShape::HorizontalLine, 0, top + 5 * Linha + 2, Largura, 4);
    Rotulo(band, QStringLiteral("QRLIdentificacao") + s, QStringLiteral("Identificação do Declarante"), 0,
           top + 6 * Linha, 0, 10, true);
    Rotulo(band, QStringLiteral("QRLRotuloNi") + s, QString(), 0, top + 7 * Linha + 4, 120);
    Rotulo(band, QStringLiteral("QRLNi") + s, QString(), 120, top + 7 * Linha + 4, 300);
    Rotulo(band, QStringLiteral("QRLRotuloNome") + s, QString(), 0, top + 8 * Linha + 4, 120);
    // The name is the last and lowest element of this header and the one that may grow, so
    // whatever the caller puts below it has to leave room for alturaNome.
    ReportLabel *nome = Rotulo(band, QStringLiteral("QRLNome1") + s, QString(), 120, top + 8 * Linha + 4, 598);
    nome->setHeight(alturaNome);
    nome->setGrows(true);
}

// A section of the extract: its title and the lines `de` to `ate`.
void TRelatoRecibo::MontaSecao(ReportBand *band, const QString &titulo, int de, int ate)
{
    // The title takes the number of the section's first line, which keeps the names distinct
    // between sections.
    Rotulo(band, QStringLiteral("QRLSecao%1").arg(de), titulo, 0, 4, 0, 10, true);
    for (int l = de; l <= ate; ++l) {
        const qreal top = 22 + (l - de) * Linha;
        Rotulo(band, QStringLiteral("QRLLegenda%1").arg(l), TFoRelatoRecibo::Legenda(l), 20, top, 380);
        ReportLabel *v = Rotulo(band, QStringLiteral("QRLValor%1").arg(l), QString(), 400, top, 160);
        v->setAlignment(Qt::AlignRight);
    }
    band->setHeight(22 + (ate - de + 1) * Linha + 6);
}

// Creates every band and label once, with texts that change left empty. One instance serves a
// whole list of entries, so whatever depends on the declaration has to be set again later and not
// here.
TRelatoRecibo::TRelatoRecibo()
{
    Report &r = QRRelatoRecibo;
    r.setTitle(QStringLiteral("Recibo de Entrega Zorv"));
    r.setPaperSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setFirstPageHeader(true);
    r.setLastPageFooter(true);
    r.setPrintIfEmpty(true);

    // Page header.
    QRBand1 = r.band(BandType::PageHeader);
    // One line of the name; a longer one pushes the rule and the caption down.
    MontaCabecalho(QRBand1, QString(), 0, Linha);
    // With the header at top 0 the name begins at 8 * 14 + 4 = 116 and one line of it ends at 130,
    // so this rule at 132 lies just beneath.
    Forma(QRBand1, QStringLiteral("QRSIdentificacao"), ReportShape::HorizontalLine, 0, 9 * Linha + 6, Largura, 4);
    Rotulo(QRBand1, QStringLiteral("QRLContinuacao"),
           QStringLiteral("Relação dos CNPJ dos Fundos ou Clubes de Investimentos (continuação)"), 0, 9 * Linha + 14, 0,
           9, true);
    Forma(QRBand1, QStringLiteral("QRSContinuacao"), ReportShape::HorizontalLine, 0, 10 * Linha + 16, Largura, 4);
    QRBand1->beforePrint = [this](ReportBand &, bool &imprime) { QRBand1BeforePrint(imprime); };

    // The extract.
    QRBExtrato = r.band(BandType::Detail);
    MontaSecao(QRBExtrato, QStringLiteral("Extrato da declaração"), 1, 10);
    QRBCompensacao = QRBExtrato->childBand(QStringLiteral("QRBCompensacao"));
    MontaSecao(QRBCompensacao, QStringLiteral("Compensação por Decisão Judicial"), 11, 12);
    {
        // The suspended taxation follows in the same section.
        const qreal base = QRBCompensacao->height();
        Rotulo(QRBCompensacao, QStringLiteral("QRLSecao13"), QStringLiteral("Tributação com Exigibilidade Suspensa"), 0,
               base + 4, 0, 10, true);
        for (int l = 13; l <= 19; ++l) {
            const qreal top = base + 22 + (l - 13) * Linha;
            Rotulo(QRBCompensacao, QStringLiteral("QRLLegenda%1").arg(l), TFoRelatoRecibo::Legenda(l), 20, top, 380);
            Rotulo(QRBCompensacao, QStringLiteral("QRLValor%1").arg(l), QString(), 400, top, 160)
                ->setAlignment(Qt::AlignRight);
        }
        // Seven lines from 13 to 19 give 56 + 22 + 98 + 6 = 182.
        QRBCompensacao->setHeight(base + 22 + 7 * Linha + 6);
    }
    ChildBand1 = QRBCompensacao->childBand(QStringLiteral("ChildBand1"));
    MontaSecao(ChildBand1, QStringLiteral("Plano Privado de Assistência à Saúde - Coletivo Empresarial"), 20, 23);

    QRSubDetail1 = r.addSubDetail(QStringLiteral("QRSubDetail1"));
    MontaSecao(QRSubDetail1, QStringLiteral("Rendimentos de Residentes ou Domiciliados no Exterior"), 24, 25);
    // True on the first request and false afterwards, so the section prints one row per pass.
    // QRRelatoReciboBeforePrint puts the counter back to zero.
    QRSubDetail1->needData = [this](bool &mais) { mais = registro1_++ == 0; };
    ChildBand2 = QRSubDetail1->childBand(QStringLiteral("ChildBand2"));
    MontaSecao(ChildBand2, QStringLiteral("Fundos ou Clubes de Investimentos"), 26, 34);
    ChildBand2->beforePrint = [this](ReportBand &, bool &imprime) { ChildBand2BeforePrint(imprime); };

    QRSubDetail2 = r.addSubDetail(QStringLiteral("QRSubDetail2"));
    QRSubDetail2->setHeight(24);
    Rotulo(QRSubDetail2, QStringLiteral("QRLRelacaoFundos"),
           QStringLiteral("Relação dos CNPJ dos Fundos ou Clubes de Investimentos"), 0, 6, 0, 10, true);
    QRSubDetail2->needData = [this](bool &mais) {
        // The counter is compared last, so it advances only when the heading may print, and then
        // prints once. ChildBand2BeforePrint may have disabled this band earlier in the same pass.
        mais = QRSubDetail2->isEnabled() && !Dados.Fundos.isEmpty() && registro2_++ == 0;
    };
    QRSubDetail3 = r.addSubDetail(QStringLiteral("QRSubDetail3"));
    QRSubDetail3->setHeight(Linha + 2);
    for (int i = 0; i < 5; ++i)
        Rotulo(QRSubDetail3, QStringLiteral("Fundo%1").arg(i + 1), QString(), 20 + i * 140, 0, 138);
    QRSubDetail3->needData = [this](bool &mais) {
        // Five funds go in a row. Twelve funds give rows starting at 0, 5 and 10, and the request
        // at 15 ends the list.
        mais = QRSubDetail3->isEnabled() && registro3_ * 5 < Dados.Fundos.size();
        if (!mais)
            return;
        for (int i = 0; i < 5; ++i)
            Texto(QStringLiteral("Fundo%1").arg(i + 1), Dados.Fundos.value(registro3_ * 5 + i));
        // Advanced only after the row is filled, so the counter tells QRBand1BeforePrint how many
        // rows have been handed out.
        ++registro3_;
    };

    // Responsible person and reception box.
    QRBand4 = r.band(BandType::Summary);
    QRBand4->setHeight(140);
    Rotulo(QRBand4, QStringLiteral("QRLResponsavel"),
           QStringLiteral("Dados da pessoa responsável pelo preenchimento da declaração"), 0, 10, 0, 9, true);
    // The order is shared with the values in DispoeResponsavel, which pairs them by index and
    // gives index 6, the e-mail, a treatment of its own.
    const char *const rotulos[] = {"Nome:", "CPF:", "DDD:", "Telefone:", "Ramal:", "Fax:", "Correio eletrônico:"};
    for (int i = 0; i < 7; ++i) {
        Rotulo(QRBand4, QStringLiteral("QRLRotuloResp%1").arg(i), QString::fromUtf8(rotulos[i]), 0, 28 + i * Linha, 110);
        Rotulo(QRBand4, QStringLiteral("QRLResp%1").arg(i), QString(), 110, 28 + i * Linha, 290);
    }
    // The box runs from 420 to 718, and the centred texts below start at 424 with a width of 290,
    // leaving 4 on either side.
    auto *caixa = Forma(QRBand4, QStringLiteral("QRSRecepcao"), ReportShape::Rectangle, 420, 10, 298, 110);
    caixa->setPen(Qt::black);
    const auto centro = [&](const QString &nome, const QString &texto, qreal top, bool negrito = false) {
        Rotulo(QRBand4, nome, texto, 424, top, 290, 9, negrito)->setAlignment(Qt::AlignHCenter);
    };
    centro(QStringLiteral("QRLRecebida"), QStringLiteral("Declaração recebida via internet pelo agente receptor"), 20);
    centro(QStringLiteral("QRLAgente"), tn::NomeAgenteReceptor(), 36, true);
    centro(QStringLiteral("QRLDadosAssinatura"), QString(), 58);
    centro(QStringLiteral("QRLCodigoControle"), QString(), 80, true);

    // The receipt number and the instructions, after the header and the
    // identification again.
    CBObservacao = QRBand4->childBand(QStringLiteral("CBObservacao"));
    // Two lines of the name; a longer one pushes the rest of the page down.
    MontaCabecalho(CBObservacao, QStringLiteral("Obs"), 10, 2 * Linha);
    {
        // This gives 164. The name above starts at 10 + 8 * 14 + 4 = 126 and its two lines end at
        // 154, so the rule at y - 8 = 156 clears them.
        qreal y = 10 + 10 * Linha + 14;
        Forma(CBObservacao, QStringLiteral("QRSObservacao"), ReportShape::HorizontalLine, 0, y - 8, Largura, 4);
        Rotulo(CBObservacao, QStringLiteral("QRLObservacao"), QString(), 0, y, Largura, 10, true);
        y += 22;
        auto *moldura = Forma(CBObservacao, QStringLiteral("QRSNumRecibo"), ReportShape::Rectangle, 220, y, 278, 32);
        moldura->setPen(Qt::black);
        QRLNumAssinatura = Rotulo(CBObservacao, QStringLiteral("QRLNumAssinatura"), QString(), 224, y + 5, 270, 14, true);
        QRLNumAssinatura->setAlignment(Qt::AlignHCenter);
        y += 44;
        const char *const instrucoes[] = {
            "Este número é de uso pessoal e NÃO deve ser fornecido a terceiros. Ele é necessário para:",
            "- retificar esta declaração;",
            "- realizar serviços disponíveis na página da Secretaria da Norvalia do Brasil na internet, tais como:",
            "- Declaração Zorv - Extrado do processamento:",
            "- informação da situação do processamento;",
            "- consultar críticas informativas;",
            "- incidência no batimento Zorv x Kufa;",
            "- incidência no batimento TELVO x Zorv."};
        int i = 0;
        for (const char *t : instrucoes) {
            // The first line stands at the margin, the next two at 20, and the rest at 40 as
            // points under the third. The indent is worked out before i is advanced in the next
            // statement.
            const qreal recuo = i == 0 ? 0 : (i <= 2 ? 20 : 40);
            Rotulo(CBObservacao, QStringLiteral("QRLInstrucao%1").arg(i++), QString::fromUtf8(t), recuo, y);
            y += Linha;
        }
        y += 8;
        Rotulo(CBObservacao, QStringLiteral("QRLAtencao"), QStringLiteral("Atenção:"), 0, y, 0, 9, true);
        auto *atencao = CBObservacao->add<ReportMemo>(QStringLiteral("QRMAtencao"));
        atencao->setFontSize(9);
        atencao->setGeometry(70, y, Largura - 70, Linha);
        // The height follows from the running y, so a new instruction line makes the band taller
        // by itself: eight lines from 230 end at 342, the warning stands at 350 and the band
        // closes at 374.
        CBObservacao->setHeight(y + Linha + 10);
    }
    CBObservacao->beforePrint = [this](ReportBand &, bool &) { CBObservacaoBeforePrint(); };

    // Pendencies.
    CBAssinatura = CBObservacao->childBand(QStringLiteral("CBAssinatura"));
    CBAssinatura->setHeight(60);
    Rotulo(CBAssinatura, QStringLiteral("QRLPendencias"), QStringLiteral("PENDÊNCIAS:"), 0, 10, 0, 10, true);
    Rotulo(CBAssinatura, QStringLiteral("QRLPendenciasNi"), QString(), 0, 28, Largura);
    auto *memo = CBAssinatura->add<ReportMemo>(QStringLiteral("QRMPendencias"));
    memo->setFontSize(9);
    memo->setGeometry(0, 46, Largura, Linha);
    CBAssinatura->beforePrint = [this](ReportBand &, bool &imprime) { CBAssinaturaBeforePrint(imprime); };
    // The notice and the summons come next in the chain of child bands and are switched on in this
    // handler, so it has to run before the report reaches them.
    CBAssinatura->afterPrint = [this](ReportBand &, bool) { CBAssinaturaAfterPrint(); };

    // Notice of assessment.
    CBAutoInfracao = CBAssinatura->childBand(QStringLiteral("CBAutoInfracao"));
    CBAutoInfracao->setHeight(744);
    {
        ReportBand *b = CBAutoInfracao;
        auto *emblema = b->add<ReportImage>(QStringLiteral("QRIEmblemaNot"));
        emblema->setGeometry(0, 0, 48, 48);
        Rotulo(b, QStringLiteral("QRLMinisterioNot"), tn::NomeMinisterio(), 60, 4, 0, 12, true);
        Rotulo(b, QStringLiteral("QRLSecretariaNot"), QStringLiteral("Secretaria da Norvalia do Brasil"), 60, 24, 0, 11);
        Rotulo(b, QStringLiteral("QRLTituloNot"), QString(), 0, 56, Largura, 12, true)->setAlignment(Qt::AlignHCenter);
        Forma(b, QStringLiteral("QRSIdentNot"), ReportShape::Rectangle, 0, 80, 520, 34);
        Rotulo(b, QStringLiteral("QRLIdentNot"), QStringLiteral("IDENTIFICAÇÃO DO CONTRIBUINTE"), 4, 82, 0, 7);
        // A name longer than the box's line makes the box (and the one
        // beside it) taller, and pushes the rest of the notice down.
        Rotulo(b, QStringLiteral("QRLNome1Not"), QString(), 4, 96, 512, 9)->setGrows(true);
        Forma(b, QStringLiteral("QRSNiNot"), ReportShape::Rectangle, 520, 80, 198, 34);
        Rotulo(b, QStringLiteral("QRLRotuloNiNot"), QStringLiteral("INSCRIÇÃO NO CPF/CNPJ"), 524, 82, 0, 7);
        Rotulo(b, QStringLiteral("QRLNiNot"), QString(), 524, 96, 190, 9);
        Celulas(b, QStringLiteral("Not"), QStringLiteral("Nº NOTIFICAÇÃO"), 140);
        auto *tabela = b->add<ReportMemo>(QStringLiteral("QRLTabelaNot"));
        tabela->setFontSize(8);
        tabela->setBold(true);
        tabela->setGeometry(0, 184, Largura, Linha);
        // The captions and values are filled by index in MontaNotificacao. The last of the seven
        // rows has its text at 322 and its frame from 320 to 338, just above the next heading at
        // 346.
        for (int i = 0; i < 7; ++i) {
            const qreal y = 214 + i * 18;
            Forma(b, QStringLiteral("QRSLinhaNot%1").arg(i), ReportShape::Rectangle, 0, y - 2, Largura, 18);
            Rotulo(b, QStringLiteral("QRLCapNot%1").arg(i), QString(), 4, y, 490, 8);
            Rotulo(b, QStringLiteral("QRLValNot%1").arg(i), QString(), 500, y, 214, 8)->setAlignment(Qt::AlignRight);
        }
        Rotulo(b, QStringLiteral("QRLCreditoNot"), QStringLiteral("CRÉDITO TRIBUTÁRIO APURADO"), 0, 346, 0, 8, true);
        Rotulo(b, QStringLiteral("QRLReaisNot"), QStringLiteral("VALOR EM REAIS"), 600, 346, 114, 8, true)
            ->setAlignment(Qt::AlignRight);
        Rotulo(b, QStringLiteral("QRLCapCreditoNot"), QString(), 4, 362, 490, 8);
        Rotulo(b, QStringLiteral("QRLValCreditoNot"), QString(), 500, 362, 214, 8)->setAlignment(Qt::AlignRight);
        Rotulo(b, QStringLiteral("QRLCodigoReceitaNot"), QString(), 4, 378, 490, 8);
        QRMFatos = b->add<ReportMemo>(QStringLiteral("QRMFatos"));
        QRMFatos->setFontSize(8);
        // The memo keeps its fixed height and ends at 690, so long text cannot push away the
        // auditor's name, which is placed at 700.
        QRMFatos->setAutoStretch(false);
        QRMFatos->setGeometry(0, 400, Largura, 290);
        QRLNomeAuditor = Rotulo(b, QStringLiteral("QRLNomeAuditor"), QString(), 80, 700, 558, 9, true);
        QRLNomeAuditor->setAlignment(Qt::AlignHCenter);
        QRLCargoDelegado = Rotulo(b, QStringLiteral("QRLCargoDelegado"), QString(), 80, 720, 558, 8);
        QRLCargoDelegado->setAlignment(Qt::AlignHCenter);
    }

    // Summons.
    CBIntimacao = CBAutoInfracao->childBand(QStringLiteral("CBIntimacao"));
    {
        ReportBand *b = CBIntimacao;
        auto *emblema = b->add<ReportImage>(QStringLiteral("QRIEmblemaInt"));
        emblema->setGeometry(0, 10, 48, 48);
        Rotulo(b, QStringLiteral("QRLMinisterioInt"), tn::NomeMinisterio(), 60, 14, 0, 12, true);
        Rotulo(b, QStringLiteral("QRLSecretariaInt"), QStringLiteral("Secretaria da Norvalia do Brasil"), 60, 34, 0, 11);
        Rotulo(b, QStringLiteral("QRLTituloInt"), QStringLiteral("INTIMAÇÃO - Zorv 2014"), 0, 66, Largura, 12, true)
            ->setAlignment(Qt::AlignHCenter);
        Rotulo(b, QStringLiteral("QRLItem1Int"), QStringLiteral("1 - IDENTIFICAÇÃO DO CONTRIBUINTE"), 0, 94, 0, 8, true);
        Rotulo(b, QStringLiteral("QRLNomeInt"), QString(), 4, 110, 512, 9)->setGrows(true);
        Rotulo(b, QStringLiteral("QRLRotuloNiInt"), QStringLiteral("INSCRIÇÃO NO CPF/CNPJ"), 524, 94, 0, 7);
        Rotulo(b, QStringLiteral("QRLNiInt"), QString(), 524, 110, 190, 9);
        Rotulo(b, QStringLiteral("QRLItem2Int"), QStringLiteral("2 - LAVRATURA"), 0, 134, 0, 8, true);
        Celulas(b, QStringLiteral("Int"), QStringLiteral("Nº INTIMAÇÃO"), 150);
        Rotulo(b, QStringLiteral("QRLItem3Int"), QStringLiteral("3 - Dados da Zorv"), 0, 196, 0, 8, true);
        Rotulo(b, QStringLiteral("QRLQtd1Int"),
               QStringLiteral("Quant. de beneficiários informados no ano-calendário 2009"), 4, 212, 350, 8);
        Rotulo(b, QStringLiteral("QRLQtd2Int"),
               QStringLiteral("Quant. de beneficiários informados no ano-calendário 2010"), 364, 212, 350, 8);
        Rotulo(b, QStringLiteral("QRLValQtd1Int"), QString(), 4, 226, 350, 9, true);
        Rotulo(b, QStringLiteral("QRLValQtd2Int"), QString(), 364, 226, 350, 9, true);
        Rotulo(b, QStringLiteral("QRLItem4Int"), QStringLiteral("4 - DESCRIÇÃO DOS FATOS E ENQUADRAMENTO LEGAL"), 0, 250,
               0, 8, true);
        auto *fatos = b->add<ReportMemo>(QStringLiteral("QRMFatosInt"));
        fatos->setFontSize(8);
        // Fixed height again: the facts end at 516 and the next heading stands at 524.
        fatos->setAutoStretch(false);
        fatos->setGeometry(4, 266, Largura - 8, 250);
        // The text of the summons does not depend on the declaration and is set once here; the
        // labels that do are filled in CBAssinaturaAfterPrint.
        fatos->setLines(tn::FatosIntimacao());
        Rotulo(b, QStringLiteral("QRLItem5Int"), QStringLiteral("5 - INTIMAÇÃO"), 0, 524, 0, 8, true);
        auto *intimacao = b->add<ReportMemo>(QStringLiteral("QRMIntimacao"));
        intimacao->setFontSize(8);
        intimacao->setAutoStretch(false);
        intimacao->setGeometry(4, 540, Largura - 8, 30);
        intimacao->setText(tn::TextoIntimacao());
        Rotulo(b, QStringLiteral("QRLItem6Int"), QStringLiteral("6 - AUDITOR-FISCAL DA NORVALIA DO BRASIL"), 0, 580, 0,
               8, true);
        Rotulo(b, QStringLiteral("QRLRotuloAuditorInt"), QStringLiteral("Nome:"), 4, 596, 0, 8);
        Rotulo(b, QStringLiteral("QRLAuditorInt"), QString(), 70, 596, 400, 8);
        Rotulo(b, QStringLiteral("QRLRotuloMatriculaInt"), QStringLiteral("Matrícula:"), 4, 612, 0, 8);
        Rotulo(b, QStringLiteral("QRLMatriculaInt"), QString(), 70, 612, 200, 8);
        b->setHeight(632);
    }

    // Page footer.
    QrBand2 = r.band(BandType::PageFooter);
    QrBand2->setHeight(20);
    Rotulo(QrBand2, QStringLiteral("QRLCodigoRodape"), QString(), 0, 4, 200, 8);
    Rotulo(QrBand2, QStringLiteral("QRLPagina"), QStringLiteral("Página:"), 560, 4, 0, 8);
    auto *pagina = QrBand2->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::PageNumber);
    pagina->setFontSize(8);
    pagina->setGeometry(598, 4, 0, RecordContext::lineHeight(pagina->font()));
    // Follows the page number on the same line to read as "Página: 2 de 5"; QRBand2BeforePrint
    // writes it.
    Rotulo(QrBand2, QStringLiteral("QRLTotalPaginas"), QString(), 614, 4, 104, 8);
    QrBand2->beforePrint = [this](ReportBand &, bool &imprime) { QRBand2BeforePrint(imprime); };

    r.beforePrint = [this](Report &) { QRRelatoReciboBeforePrint(); };
}

// The responsible person's rows. A name wider than its column goes on in
// the lines below, and the rows after it move down (the band flows). An
// e-mail is one word that reads whole only on one line: one wider than its
// column takes the section's whole width, below the reception box.
void TRelatoRecibo::DispoeResponsavel()
{
    const TFoRelatoRecibo &d = Dados;
    const QString valores[7] = {d.NomeResponsavel, d.CpfResponsavel, d.DddResponsavel, d.TelefoneResponsavel,
                                d.RamalResponsavel, d.FaxResponsavel, d.EmailResponsavel};
    // The reception box runs from 10 to 120. The e-mail row normally starts at 28 + 6 * 14 = 112,
    // still beside the box, so a full-width one has to move below it.
    const qreal coluna = 290, abaixoDaCaixa = QRRelatoRecibo.findElement(QStringLiteral("QRSRecepcao"))->geometry().bottom() + 6;
    qreal y = 28;
    for (int i = 0; i < 7; ++i) {
        ReportLabel *rotulo = L(QStringLiteral("QRLRotuloResp%1").arg(i)), *valor = L(QStringLiteral("QRLResp%1").arg(i));
        // The width is measured in the label's own font; an e-mail that fits the column is laid
        // out like the other rows.
        const bool email = i == 6 && RecordContext::textWidth(valor->font(), valores[i]) > coluna;
        if (email)
            y = std::max(y, abaixoDaCaixa);
        rotulo->setTop(y);
        // Position, width and both fitting modes are set each time, in both directions, because
        // the same labels may still hold the layout of an earlier entry with a long e-mail.
        valor->setGeometry(110, y, email ? Largura - 110 : coluna, Linha);
        valor->setShrinkToFit(email);
        valor->setGrows(!email);
        valor->setText(valores[i]);
        y += Linha;
    }
    // Seven ordinary rows end at 126, and 126 + 12 = 138 stays under the minimum of 140, which
    // keeps room for the box. An e-mail moved below the box makes the band taller.
    QRBand4->setHeight(std::max<qreal>(140, y + 12));
}

// --- amounts and numbers ------------------------------------------------------------------------------------

QString TRelatoRecibo::FormataMoeda(const QString &centavos)
{
    return Moeda(Digitos(centavos).toLongLong());
}

// For example "12345" gives 12346 / 2 = 6173, that is "61,73", and "12344" gives "61,72".
QString TRelatoRecibo::MetadeFormatada(const QString &centavos)
{
    // Half a centavo rounds up, as the currency amount does.
    return Moeda((Digitos(centavos).toLongLong() + 1) / 2);
}

// Builds "1", ten characters of the receipt number in a fixed shuffled order, the last but one
// character of the taxpayer number, and then the check digits. It works on copies because the mask
// removers change their argument. Too short an input gives an empty result.
QString TRelatoRecibo::NumeroNotificacao(const QString &numeroRecibo, const QString &ni)
{
    QString recibo = numeroRecibo;
    TNumeroRecibo::RetiraMascara(recibo);
    QString n = ni;
    TNi::RemoveMascara(n);
    // The order table reaches the tenth character and the taxpayer number is read at size - 2;
    // these limits keep both reads inside the strings.
    if (recibo.size() < 10 || n.size() < 2)
        return {};
    // Positions count from 1, hence the p - 1 below. The receipt "1234567890" comes out as
    // "5201736948", so the base begins "15201736948".
    static const int ordem[] = {5, 2, 10, 1, 7, 3, 6, 9, 4, 8};
    QString base = QStringLiteral("1");
    for (int p : ordem)
        base += recibo.at(p - 1);
    base += n.at(n.size() - 2);
    return base + TNumeroNotificacao::CalculaDV(base);
}

QString TRelatoRecibo::NumeroIntimacao(const QString &numeroRecibo, const QString &ni)
{
    const QString notificacao = NumeroNotificacao(numeroRecibo, ni);
    QString n = ni;
    TNi::RemoveMascara(n);
    if (notificacao.size() < 11 || n.isEmpty())
        return {};
    // Keeps the "1" and the ten shuffled characters of the notice number, drops its taxpayer digit
    // and check digits, and appends the last taxpayer digit. For a number ending in 45 the notice
    // carries the 4 and the summons the 5, each with its own check digits.
    const QString base = notificacao.left(11) + n.back();
    return base + TNumeroIntimacao::CalculaDV(base);
}

// Goes to the payment form. The notice prints the same code as text in MontaNotificacao, so the
// two have to change together.
QString TRelatoRecibo::CodigoReceita() const
{
    return Dados.TipoNotificacao == u'8' ? QStringLiteral("0381") : QStringLiteral("2170");
}

void TRelatoRecibo::LeNotificacao()
{
    // Starts from an empty record, so nothing of an earlier entry's notice survives.
    Nc = TNotificacao{};
    const QString &nc = Dados.LinhaNC;
    // Positions count from 1, as in the record: campo(77, 15) covers positions 77 to 91. A line
    // that is too short gives shortened or empty fields, not an error.
    const auto campo = [&nc](int posicao, int tamanho) { return nc.mid(posicao - 1, tamanho); };
    Nc.Unidade = campo(3, 7).trimmed();
    Nc.MesesAtraso = campo(10, 2).trimmed();
    Nc.ImpostoDeclarado = campo(12, 15);
    Nc.TextoMulta = campo(27, 50);
    Nc.Multa = campo(77, 15);
    Nc.Matricula = campo(93, 8).trimmed();
    Nc.NomeAuditor = campo(101, 60).trimmed();
    const QString versao = campo(177, 5);
    // The marker at position 177 tells where the two dates stand. Without it, the dates are fixed
    // when the calendar year differs from the printed exercise, and otherwise come from other
    // positions of the line.
    if (versao == QStringLiteral("<V01>") || versao == QStringLiteral("<V02>")) {
        Nc.Prazo = Ymd(campo(261, 8));
        Nc.SegundaData = Ymd(campo(269, 8));
    } else if (Dados.AnoCalendario != Dados.ExercicioImpresso) {
        Nc.Prazo = QStringLiteral("28/02/2011");
        Nc.SegundaData = QStringLiteral("01/03/2011");
    } else {
        Nc.Prazo = Ymd(campo(245, 8));
        Nc.SegundaData = Ymd(campo(221, 8));
    }
    Nc.Vencimento = Ymd(campo(213, 8));
    Nc.Quantidade1 = campo(221, 9);
    Nc.Quantidade2 = campo(230, 9);
    Nc.Grupos = campo(239, 6);
    // The payment form carries half of the fine, while the notice prints it in full. Nc.Multa must
    // have been read before this.
    Nc.ValorKufa = MetadeFormatada(Nc.Multa);
    Nc.NumeroNotificacao = NumeroNotificacao(Dados.NumeroRecibo, Dados.NiDeclarante);
    Nc.NumeroIntimacao = NumeroIntimacao(Dados.NumeroRecibo, Dados.NiDeclarante);
}

// Fills the table of the notice. The texts start with the wording for late delivery; the switch
// then changes what differs for the type. LeNotificacao must have filled Nc first.
void TRelatoRecibo::MontaNotificacao()
{
    QRMFatos->setText(QString());
    QString prazo = QStringLiteral("PRAZO FINAL DA ENTREGA");
    QString entrega = QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO");
    QString atraso = QStringLiteral("QUANTIDADE DE MESES/FRAÇÃO DE ATRASO");
    QString imposto = QStringLiteral("IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICd)");
    QString multa = QStringLiteral("MULTA (ICd x NM x 2% )");
    QString devida = QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARAÇÃO A PAGAR");
    QString credito = QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARAÇÃO");
    QString tabela = QStringLiteral("DEMONSTRATIVO DE APURAÇÃO DA MULTA POR ATRASO NA ENTREGA (ressalvados os valores "
                                    "mín. e máx. fixados em lei)");
    QString receita = QStringLiteral("Código da receita: 2170");
    const QString valorMulta = QStringLiteral("R$ ") + FormataMoeda(Nc.Multa);
    QString valorPrazo = Nc.Prazo;
    QString valorAtraso = Nc.MesesAtraso;
    QString valorImposto = QStringLiteral("R$ ") + FormataMoeda(Nc.ImpostoDeclarado);

    const QChar tipo = Dados.TipoNotificacao;
    switch (tipo.unicode()) {
    // Types come in pairs with the same formula: 1 and 5 show the 50% factor, 2 and 6 the 75%
    // factor, and 3 and 7 no factor. These are captions only; the amount is the one read from the
    // record.
    case u'1': case u'5':
        multa = QStringLiteral("MULTA (ICD x NM x 2% x 50%)");
        break;
    case u'2': case u'6':
        multa = QStringLiteral("MULTA (ICD x NM x 2% x 75%)");
        break;
    case u'3': case u'7':
        multa = QStringLiteral("MULTA (ICD x NM x 2%)");
        break;
    case u'8':
        // An incorrect declaration has no deadline, so row 1 loses both its caption and its value.
        // CBAssinaturaAfterPrint leaves that value alone for type 8 for the same reason.
        prazo.clear();
        valorPrazo.clear();
        entrega = QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO RETIFICADORA");
        atraso = QStringLiteral("QTDE. DE INFORMAÇÕES OMITIDAS NA ZORV ORIGINAL");
        imposto = QStringLiteral("QTDE. DE GRUPOS DE 10 INFORMAÇÕES INCORRETAS (QG)");
        multa = QStringLiteral("MULTA (QG * R$ 20,00)");
        devida = QStringLiteral("MULTA POR APRESENTAR DECLARAÇÃO INCORRETA");
        // Copies the caption just assigned, so it has to stay after it.
        credito = devida;
        tabela = QStringLiteral("DEMONSTRATIVO DE APURAÇÃO DA MULTA POR APRESENTAR DECLARAÇÃO INCORRETA");
        receita = QStringLiteral("Código da receita: 0381");
        // The size of the difference counts, in whichever direction: 120 and 150 give 30. A
        // quantity that does not read as a number counts as 0.
        valorAtraso = QString::number(qAbs(Nc.Quantidade1.trimmed().toLongLong() - Nc.Quantidade2.trimmed().toLongLong()));
        valorImposto = Nc.Grupos;
        break;
    default:
        break;
    }
    // Writes ICD in capitals to agree with the formula captions set for these types; an unlisted
    // type keeps the default "ICd" in both places.
    if (tipo == u'1' || tipo == u'2' || tipo == u'3' || tipo == u'5' || tipo == u'6' || tipo == u'7')
        imposto = QStringLiteral("IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICD)");

    Texto(QStringLiteral("QRLTabelaNot"), tabela);
    // The captions and values are matched by index with the rows built in the constructor. Row 5
    // pairs the formula with the text from the record, and row 6 carries the formatted amount.
    const QString capitulos[7] = {QStringLiteral("DATA DO EVENTO"), prazo, entrega, atraso, imposto, multa, devida};
    const QString valores[7] = {Dados.DataEvento, valorPrazo, Dados.DataRecepcao, valorAtraso, valorImposto,
                                Nc.TextoMulta, valorMulta};
    for (int i = 0; i < 7; ++i) {
        Texto(QStringLiteral("QRLCapNot%1").arg(i), capitulos[i]);
        Texto(QStringLiteral("QRLValNot%1").arg(i), valores[i]);
    }
    Texto(QStringLiteral("QRLCapCreditoNot"), credito);
    Texto(QStringLiteral("QRLValCreditoNot"), valorMulta);
    Texto(QStringLiteral("QRLCodigoReceitaNot"), receita);
    QRMFatos->setLines(tn::Paragrafos(tipo, valorMulta, Dados.AnoCalendario));
}

// The order is the contract with kufa::ImprimeKufa, which passes the 17 items by position. The
// halved amount appears twice, as item 8 and item 11, with the two "0,00" between them.
QStringList TRelatoRecibo::ArgumentosKufa() const
{
    QString texto = QStringLiteral("Os valores constantes nos campos 07, 08, 09 e 10  estão expressos em Real.");
    if (Dados.TipoNotificacao == u'8')
        texto += u' ';
    return {Dados.NomeDeclarante, QStringLiteral(" "), Nc.SegundaData, Dados.NiFormatado, CodigoReceita(),
            QStringLiteral(" "), Nc.Vencimento, Nc.ValorKufa, QStringLiteral("0,00"), QStringLiteral("0,00"),
            Nc.ValorKufa, QStringLiteral("Zorv 2014"), texto, Nc.Vencimento, QStringLiteral(" "), QStringLiteral(" "),
            QStringLiteral("1")};
}

// --- the entry's sections ------------------------------------------------------------------------------------

void TRelatoRecibo::IniciaEntrada()
{
    const TFoRelatoRecibo &d = Dados;
    const bool empresa = d.TipoDeclarante == QStringLiteral("J");
    const QString titulo = tn::TituloDeclaracao().toUpper() + QStringLiteral(" - Zorv ") + d.Exercicio;
    // The header exists twice, without a suffix on the page header and with "Obs" on the
    // observation section, and both copies get the same texts.
    for (const QString &s : {QString(), QStringLiteral("Obs")}) {
        Texto(QStringLiteral("QRLTitulo") + s, titulo);
        Texto(QStringLiteral("QRLExercicio") + s, d.ExercicioImpresso.isEmpty()
                                                      ? QString()
                                                      : QStringLiteral("Exercício: ") + d.ExercicioImpresso);
        Texto(QStringLiteral("QRLAnoCalendario") + s, QStringLiteral("Ano-Calendário: ") + d.AnoCalendario);
        Texto(QStringLiteral("QRLTipo") + s, d.TipoTexto);
        Texto(QStringLiteral("QRLSituacao") + s, d.SituacaoTexto);
        Texto(QStringLiteral("QRLDataEvento") + s,
              d.SituacaoTexto.isEmpty()
                  ? QString()
                  : (empresa ? QStringLiteral("Data do evento: ") : QStringLiteral("Data do Evento: ")) + d.DataEvento);
        Texto(QStringLiteral("QRLRotuloNi") + s, empresa ? QStringLiteral("CNPJ:") : QStringLiteral("CPF:"));
        Texto(QStringLiteral("QRLNi") + s, d.NiFormatado);
        Texto(QStringLiteral("QRLRotuloNome") + s, empresa ? QStringLiteral("Nome empresarial:") : QStringLiteral("Nome:"));
        Texto(QStringLiteral("QRLNome1") + s, d.NomeDeclarante);
    }
    for (int l = 1; l <= TFoRelatoRecibo::LinhasExtrato; ++l) {
        // Contagens is indexed by the line number itself, so it must reach the highest count line,
        // 27.
        QString v = LinhaDeContagem(l) ? Contagem(d.Contagens[size_t(l)]) : d.TotalFormatado(l);
        if (l == 25)
            v.prepend(u' ');
        Texto(QStringLiteral("QRLValor%1").arg(l), v);
    }
    DispoeResponsavel();
    Texto(QStringLiteral("QRLDadosAssinatura"), d.TextoRecepcao);
    Texto(QStringLiteral("QRLCodigoControle"), d.CodigoControleRecepcao);
    Texto(QStringLiteral("QRLCodigoRodape"), d.CodigoControleRecepcao);
    Texto(QStringLiteral("QRLObservacao"), d.TextoObservacao);
    QRLNumAssinatura->setText(d.NumeroRecibo);
    QRLNumAssinatura->setVisible(d.SituacaoRecibo == TFoRelatoRecibo::ReciboValido);
    QStringList atencao = d.Atencao;
    // Blank lines at the end are taken off so that they add nothing below the text; blank lines
    // between paragraphs stay.
    while (!atencao.isEmpty() && atencao.back().isEmpty())
        atencao.removeLast();
    L(QStringLiteral("QRMAtencao"))->setLines(atencao);

    // Notice and summons: their sections wait for the pendency section.
    CBAutoInfracao->setEnabled(false);
    CBIntimacao->setEnabled(false);
    // ChildBand2BeforePrint may have turned these off for an earlier declarant, and nothing else
    // turns them on again.
    QRSubDetail2->setEnabled(true);
    QRSubDetail3->setEnabled(true);
    // An empty total means "not known yet" to the footer handler. Keeping the previous entry's
    // count would make it drop or misnumber footers during the new layout.
    TotalPaginas.clear();
    if (d.Notificacao || d.Intimacao)
        LeNotificacao();
}

// --- handlers ----------------------------------------------------------------------------------------------------

void TRelatoRecibo::QRRelatoReciboBeforePrint()
{
    QRBand1->setEnabled(true);
    registro1_ = registro2_ = registro3_ = 0;
    const QImage emblema = ReportEmblem();
    for (const char *nome : {"QRIEmblemaNot", "QRIEmblemaInt"})
        if (auto *imagem = dynamic_cast<ReportImage *>(QRRelatoRecibo.findElement(QString::fromLatin1(nome))))
            imagem->setImage(emblema);
}

// The caption shows only when some rows are out and some remain. With twelve funds and two rows
// printed, 10 < 12 holds and it appears; after the third row 15 < 12 fails and it does not.
void TRelatoRecibo::QRBand1BeforePrint(bool &)
{
    // The fund list goes on past the first page: its caption heads the next.
    const bool continua = QRRelatoRecibo.pageNumber() >= 2 && registro3_ > 0 &&
                          registro3_ * 5 < Dados.Fundos.size() && QRSubDetail3->isEnabled();
    QRRelatoRecibo.findElement(QStringLiteral("QRLContinuacao"))->setVisible(continua);
    QRRelatoRecibo.findElement(QStringLiteral("QRSContinuacao"))->setVisible(continua);
    // The taller header, 164 instead of 140, makes room for the caption and its rule, which starts
    // at 156. The height is set both ways since the band is reused on each page.
    QRBand1->setHeight(continua ? 10 * Linha + 24 : 9 * Linha + 14);
}

void TRelatoRecibo::CBObservacaoBeforePrint()
{
    // The pages that follow (pendencies, notice, summons) have no page header.
    QRBand1->setEnabled(false);
    // Worked out here because this section comes before the pendency section, whose handler reads
    // the flag. The three sizes are added first and the sum is compared with 0.
    PendenciasHabilitadas = Dados.AnosRejeitados.size() + Dados.AnosBatimentoPagamentos.size() +
                                Dados.AnosBatimentoPessoaFisica.size() > 0;
}

void TRelatoRecibo::CBAssinaturaBeforePrint(bool &imprime)
{
    if (!PendenciasHabilitadas) {
        imprime = false;
        return;
    }
    const QString ni = Dados.NiFormatado;
    Texto(QStringLiteral("QRLPendenciasNi"), QStringLiteral("As seguintes pendências constam para o ") +
                                                 (ni.size() == 18 ? QStringLiteral("CNPJ ") : QStringLiteral("CPF ")) +
                                                 ni + u':');
    QStringList memo;
    // Adds one item and a blank line for a kind of pendency and nothing for an empty list. The
    // wording follows the number of years: a single one ends in "2009;", two in "2009, 2010;".
    const auto lista = [&memo](const QStringList &anos, const QString &um, const QString &varios) {
        if (anos.isEmpty())
            return;
        memo << (anos.size() == 1 ? um : varios) + anos.join(QStringLiteral(", ")) + u';' << QString();
    };
    lista(Dados.AnosRejeitados, QStringLiteral("      - declaração rejeitada para o ano-calendário: "),
          QStringLiteral("      - declaração rejeitada para os anos-calendário: "));
    lista(Dados.AnosBatimentoPagamentos, QStringLiteral("      - incidência no batimento Zorv x Kufa no ano-calendário: "),
          QStringLiteral("      - incidência no batimento Zorv x Kufa nos anos-calendário: "));
    lista(Dados.AnosBatimentoPessoaFisica,
          QStringLiteral("      - incidência no batimento TELVO x Zorv no ano-calendário: "),
          QStringLiteral("      - incidência no batimento TELVO x Zorv nos anos-calendário: "));
    memo << QString()
         << QStringLiteral("      Para regularizar as pendências acima indicadas consulte o extrato do processamento na "
                           "página da VRQ na")
         << QStringLiteral("internet.");
    L(QStringLiteral("QRMPendencias"))->setLines(memo);
}

// Fills the notice and the summons and switches their bands on. It does not depend on
// PendenciasHabilitadas, since a declaration without pendencies may still have a notice. The bands
// stay on until IniciaEntrada runs for the next entry, which the footer relies on.
void TRelatoRecibo::CBAssinaturaAfterPrint()
{
    const TFoRelatoRecibo &d = Dados;
    if (d.Notificacao) {
        Texto(QStringLiteral("QRLTituloNot"), QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO- Zorv 2014"));
        Texto(QStringLiteral("QRLNome1Not"), d.NomeDeclarante);
        Texto(QStringLiteral("QRLNiNot"), d.NiFormatado);
        bool digitos = false;
        d.AnoCalendario.toInt(&digitos);
        // The order follows the headings in Celulas. The exercise is left blank when the calendar
        // year does not read as a number.
        const QString celulas[6] = {digitos ? d.ExercicioImpresso : QString(), d.AnoCalendario, Nc.Unidade,
                                    d.DataHoraEntrega, d.NumeroRecibo, Nc.NumeroNotificacao};
        for (int i = 0; i < 6; ++i)
            Texto(QStringLiteral("QRLCelulaNot%1").arg(i), celulas[i]);
        // Type 8 has no deadline, and writing one here would bring back the value that
        // MontaNotificacao blanked.
        if (d.TipoNotificacao != u'8')
            Texto(QStringLiteral("QRLValNot1"), Nc.Prazo);
        Texto(QStringLiteral("QRLValNot2"), d.DataRecepcao);
        QRLNomeAuditor->setText(Nc.NomeAuditor + QStringLiteral(" - MATRIC. ") + Nc.Matricula);
        QRLCargoDelegado->setText(d.CargoAuditor);
        QRBand1->setEnabled(false);
        CBAutoInfracao->setEnabled(true);
    }
    if (d.Intimacao) {
        Texto(QStringLiteral("QRLNomeInt"), d.NomeDeclarante);
        Texto(QStringLiteral("QRLNiInt"), d.NiFormatado);
        bool digitos = false;
        const int ano = d.AnoCalendario.toInt(&digitos);
        // The summons works out the exercise as the year after the calendar year, so "2009" gives
        // "2010"; the notice takes the exercise from the data instead.
        const QString celulas[6] = {digitos ? QString::number(ano + 1) : QString(), d.AnoCalendario, Nc.Unidade,
                                    d.DataHoraEntrega, d.NumeroRecibo, Nc.NumeroIntimacao};
        for (int i = 0; i < 6; ++i)
            Texto(QStringLiteral("QRLCelulaInt%1").arg(i), celulas[i]);
        Texto(QStringLiteral("QRLValQtd1Int"), Nc.Quantidade1);
        Texto(QStringLiteral("QRLValQtd2Int"), Nc.Quantidade2);
        Texto(QStringLiteral("QRLAuditorInt"), Nc.NomeAuditor);
        Texto(QStringLiteral("QRLMatriculaInt"), Nc.Matricula);
        QRBand1->setEnabled(false);
        CBIntimacao->setEnabled(true);
        // The notice, or else the summons, begins a page of its own.
        QRRelatoRecibo.newPage();
    }
}

// There are three outcomes. A company of nature 0, 3, 4 or 8 gets this section; another company
// loses it together with the list of funds; a declarant that is not a company loses only this
// section, and the list then depends on Fundos being filled.
void TRelatoRecibo::ChildBand2BeforePrint(bool &imprime)
{
    const bool empresa = Dados.TipoDeclarante == QStringLiteral("J");
    const QString natureza = Dados.NaturezaDeclarante;
    const bool fundos = natureza == QStringLiteral("0") || natureza == QStringLiteral("3") ||
                        natureza == QStringLiteral("4") || natureza == QStringLiteral("8");
    if (empresa && fundos)
        return;
    imprime = false;
    if (empresa) {
        QRSubDetail2->setEnabled(false);
        QRSubDetail3->setEnabled(false);
    }
}

void TRelatoRecibo::QRBand2BeforePrint(bool &imprime)
{
    // The bands are first enabled near the end of the first pass and stay enabled, so in a later
    // pass this is already true on page one and all the footers agree.
    const bool comNotificacao = CBAutoInfracao->isEnabled() || CBIntimacao->isEnabled();
    bool conhecido = false;
    // An empty total does not read as a number, which leaves conhecido false, so no footer is
    // dropped while the count is unknown.
    const int total = TotalPaginas.toInt(&conhecido);
    // The notice or summons page, the last one, has no footer, and the count
    // of the others leaves it out.
    if (comNotificacao && conhecido && QRRelatoRecibo.pageNumber() == total) {
        imprime = false;
        return;
    }
    // With a total of 4 and a notice, pages 1 to 3 read "de 3" and page 4 has no footer.
    Texto(QStringLiteral("QRLTotalPaginas"), QStringLiteral("de ") + (comNotificacao && conhecido
                                                                           ? QString::number(total - 1)
                                                                           : TotalPaginas));
}

// --- the run ---------------------------------------------------------------------------------------------------------

bool ImpressaoReciboEmCurso()
{
    return Relato() != nullptr;
}

// Replaces the observer set before; there is only one at a time.
void DefineObservadorRecibo(TObservadorRecibo observador)
{
    Observador() = std::move(observador);
}

namespace {

void ImprimeEntrada(TRelatoRecibo &relato, const QString &entrada)
{
    TFoRelatoRecibo &d = relato.Dados;
    // The checks and the readings of both files, which are closed again.
    const quint8 situacao = d.Confere(entrada);
    if (situacao != TFoRelatoRecibo::ReciboValido) {
        TErro::ExibeMensagem(TFoRelatoRecibo::MensagemSituacao(situacao), TErro::Erro);
        return;
    }
    relato.IniciaEntrada();
    Report &r = relato.report();
    PrepareReportForm(r, true, QString());
    // This pass is run for its side effects: the handlers switch on the notice and summons bands.
    // The pass further down lays out the pages with these bands known from the start and gives the
    // page count.
    r.prepare();
    if (d.Notificacao)
        relato.MontaNotificacao();
    // Puts both signature lines back where the constructor placed them, keeping their current
    // height, before the pages are laid out again.
    relato.QRLNomeAuditor->setGeometry(80, 700, 558, relato.QRLNomeAuditor->geometry().height());
    relato.QRLCargoDelegado->setGeometry(80, 720, 558, relato.QRLCargoDelegado->geometry().height());
    r.prepare();
    // Must be stored after the last prepare() and before print(), because the footer handler reads
    // it to write the total and to recognise the last page.
    relato.TotalPaginas = QString::number(r.pageCount());
    if (!r.print())
        return; // the user gave up the PDF file: nothing printed, no payment form
    // Told only about a receipt that was printed, and before the payment form is tried.
    if (Observador() && r.pages())
        Observador()(relato, *r.pages());
    if (d.Notificacao) {
        const int resultado = kufa::ImprimeKufa(relato.ArgumentosKufa());
        // A cancelled PDF choice, -1, is the user's decision and passes without a message; a
        // missing library, 0, is reported.
        if (resultado != 1 && resultado != -1)
            MessageService::instance().show(QStringLiteral("Erro ao tentar imprimir o KUFA."),
                                            QStringLiteral("Zorv 2014"), 0);
    }
}

} // namespace

// Prints the entries one after another with a single report object. With umArquivo set the items
// only decide how many rounds are made, and each round reads arquivo. A call made while a run is
// in progress returns without printing or showing a message.
void ImprimeRecibo(const QStringList &lista, bool umArquivo, const QString &arquivo)
{
    if (ImpressaoReciboEmCurso())
        return;
    auto relato = std::make_unique<TRelatoRecibo>();
    // Declared after the report so that it is destroyed first: the shared pointer is cleared
    // before the object it points to goes away, also when an exception leaves the function.
    const GuardaRelato guarda(relato.get());
    for (const QString &item : lista) {
        const QString entrada = umArquivo ? arquivo : item;
        // A failure of one entry (a file that cannot be read, a printer that
        // refuses the job) is shown, and the next entry is printed all the same.
        try {
            ImprimeEntrada(*relato, entrada);
        } catch (const TErro &e) {
            TErro::ExibeMensagem(e.Message(), TErro::Erro);
        } catch (const ReportError &e) {
            TErro::ExibeMensagem(e.text(), TErro::Erro);
        } catch (const std::exception &e) {
            // The general handler stands last because the first one that matches is taken; the two
            // above have their own ways of giving the text.
            TErro::ExibeMensagem(errosistema::TextoExcecao(e), TErro::Erro);
        }
    }
    // Shown once at the end of the list, also when entries failed and were reported along the way.
    CaixaMensagem(QStringLiteral("Fim da Impressão."), TErro::Informacao);
}
