/*
 * Prints the list of beneficiaries of one declaration: first its items, grouped by paying source,
 * then the accumulated income (RRA), then the payments abroad, and last the number of records.
 * ImprimeListBenef loads the form, where Carrega prepares one query per section, and starts the
 * run. The report then asks RelatorioNeedData for one record at a time; it fills the labels, names
 * the kind of record in registro_ and moves the cursor on. The detail bands form one chain and
 * print according to registro_, while flags set by the walk choose the titles in the page header.
 */
#include "reports/RelatoListBenef2010.h"

#include "database/IBColecao.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorv.h"
#include "model/CodigoRetencao.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"

TFoRelatoListBenef2010 *FoRelatoListBenef2010 = nullptr;

namespace {

const QColor kCinza(0xe9, 0xe9, 0xe9); // 15329769

// The suffixes of the monthly columns in calendar order, with the thirteenth salary last. The
// order matters because Soma takes the first n of them: 13 covers the year and the thirteenth, 12
// leaves the thirteenth out.
const char *const kPeriodos[13] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                   "AGO", "SET", "OUT", "NOV", "DEZ", "13"};

// The sum of a value's periods, each null period counting as zero (a single
// null must not blank the whole sum); kept at the column's own precision, so
// that no amount the program accepts overflows.
QString Soma(const QString &alias, const QString &coluna, int periodos)
{
    // For alias "di", column "VL_RETIDO" and two periods the result is
    // "(coalesce(di.VL_RETIDO_JAN, 0) + coalesce(di.VL_RETIDO_FEV, 0))". The number of periods
    // must stay between 1 and 13: more would read past kPeriodos, and zero would give "()", which
    // is not valid SQL. The names go into the statement text unquoted and unchecked, so pass fixed
    // names only.
    QStringList partes;
    for (int p = 0; p < periodos; ++p)
        partes << QStringLiteral("coalesce(%1.%2_%3, 0)").arg(alias, coluna, QString::fromLatin1(kPeriodos[p]));
    return u'(' + partes.join(QStringLiteral(" + ")) + u')';
}

// A null prints as zero. It occurs where the SQL does not coalesce: the yearly columns of the
// exempt income, and the sums of a beneficiary abroad who has no payment rows.
QString Valor(const fb::Statement &q, const QString &coluna)
{
    const fb::Value &v = q.field(coluna);
    return v.isNull() ? QStringLiteral("0,00") : FormataMoney(v.asMoney());
}

// Computes the two modulo 11 check digits of a CPF or CNPJ root. Weights run from 2 upwards
// starting at the rightmost digit, and the second pass includes the digit found by the first. For
// the root 111444777 with highest weight 11 the first sum is 162, remainder 8, digit 3; the second
// is 204, remainder 6, digit 5; the result is "35".
QString DigitosVerificacao(const QString &raiz, int tamanho, int pesoMaximo)
{
    // A root of another length, or with anything but digits, gives an empty text. Callers append
    // the result to the root, so such a root is printed without check digits instead of with wrong
    // ones.
    if (raiz.size() != tamanho)
        return QString();
    // isDigit also accepts the digits of other scripts, whose codes lie above '9'. They must be
    // refused here because the sum below subtracts '0' and expects 0 to 9.
    for (QChar c : raiz)
        if (!c.isDigit() || c.unicode() > '9')
            return QString();
    QString base = raiz;
    QString digitos;
    for (int passo = 0; passo < 2; ++passo) {
        int soma = 0;
        int peso = 2;
        // The weight goes back to 2 after the highest one. This happens for a CNPJ, whose 12 or 13
        // digits outnumber the weights 2 to 9: for 112223330001 the ninth digit from the right has
        // weight 2 again, the sum is 102, the remainder 3 and the digit 8.
        for (int i = base.size() - 1; i >= 0; --i) {
            soma += (base[i].unicode() - '0') * peso;
            if (++peso > pesoMaximo)
                peso = 2;
        }
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which do not fit in one character, so both
        // become 0.
        const QChar d = QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
        digitos += d;
        base += d;
    }
    return digitos;
}

} // namespace

// Builds the event line of the page header. For a declarant with a CPF the event type alone
// decides and situacaoEspecial is not looked at; for one with a CNPJ only situacaoEspecial counts.
// In the other cases the line is empty, without the date.
QString LinhaEventoListaBeneficiarios(bool situacaoEspecial, bool declaranteCnpj, const QString &dataEvento,
                                      int tipoEvento)
{
    const QString inicio = QStringLiteral("Data do evento: ") + DataArmazenadaImpressa(dataEvento);
    if (!declaranteCnpj && tipoEvento == 1)
        return inicio + QStringLiteral("  -   Encerramento de espólio");
    if (!declaranteCnpj && tipoEvento == 2)
        return inicio + QStringLiteral("  -   Saída definitiva do país");
    if (declaranteCnpj && situacaoEspecial)
        return inicio + QStringLiteral("  -   Extinção");
    return QString();
}

// --- NI routines ------------------------------------------------------------------------------

QString TFoRelatoListBenef2010::DigitoCpf(const QString &raiz)
{
    // The nine digits of the root use weights 2 to 10 and the second pass 2 to 11, so the weights
    // do not start over for a CPF.
    return DigitosVerificacao(raiz, 9, 11);
}

QString TFoRelatoListBenef2010::DigitoCnpj(const QString &raiz)
{
    // With 9 as the highest weight, the root 112223330001 gives "81".
    return DigitosVerificacao(raiz, 12, 9);
}

// Chooses the mask by length alone: 11 characters become "111.444.777-35" and 14 become
// "11.222.333/0001-81". Text of any other length comes back unchanged, so an incomplete number
// still shows as stored.
QString TFoRelatoListBenef2010::FormataNi(const QString &t)
{
    if (t.size() == 11)
        return t.left(3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3) + u'-' + t.mid(9);
    if (t.size() == 14)
        return t.left(2) + u'.' + t.mid(2, 3) + u'.' + t.mid(5, 3) + u'/' + t.mid(8, 4) + u'-' + t.mid(12);
    return t;
}

// Turns a stored root, which lacks its check digits, into the printed number. Type "1" is a CPF
// and type "2" a CNPJ, so "111444777" of type "1" gives "111.444.777-35". With any other type the
// root is returned as it is, without digits or mask. The type is compared exactly, which is why
// callers trim the column first.
QString TFoRelatoListBenef2010::NiCompleto(const QString &raiz, const QString &tipo)
{
    if (tipo == QStringLiteral("1"))
        return FormataNi(ZerosAEsquerda(raiz + DigitoCpf(raiz), 11));
    if (tipo == QStringLiteral("2")) {
        const QString ni = raiz + DigitoCnpj(raiz);
        return FormataNi(ni.size() < 11 ? ZerosAEsquerda(ni, 11) : ni);
    }
    return raiz;
}

// --- the case table -----------------------------------------------------------------------------

TLinhasBeneficiario TFoRelatoListBenef2010::HabilitaValores(bool indicadorCopa)
{
    // The starting point of every case: the flags keep the defaults of the struct, except copa,
    // which follows the declaration's own indicator.
    TLinhasBeneficiario l;
    l.copa = indicadorCopa;
    return l;
}

// Decides which groups of rows a beneficiary's block shows. Two decisions run one after the other:
// the type of the source gives a first answer, and then a group from 0 to 3 replaces it
// completely. The type of the source therefore takes effect only for the other groups, such as -1,
// the declarant's own items.
TLinhasBeneficiario TFoRelatoListBenef2010::AjustaLayoutBeneficiario(int grupo, const QString &tipoFundo,
                                                                     const QString &tipoBeneficiario,
                                                                     bool permiteIsento,
                                                                     const QString &indicadorMolestia,
                                                                     bool indicadorCopa)
{
    const bool cnpj = tipoBeneficiario == QStringLiteral("2");
    // Only taxable income, withheld tax, and (when asked) compensation and the
    // court-suspended part.
    const auto basico = [&](bool judicial) {
        TLinhasBeneficiario l = HabilitaValores(indicadorCopa);
        // basico leaves alone only tributaveis and imposto; every optional group is switched off
        // here, copa included, whatever the indicator says. A new group of rows must be added to
        // this line too, or it will show up in the reduced layouts.
        l.deducoes = l.molestia = l.deducoesJudiciais = l.isentos = l.lucrosTitular = l.bolsa = l.copa = false;
        l.compensacao = l.judicial = judicial;
        return l;
    };
    TLinhasBeneficiario l = HabilitaValores(indicadorCopa);
    if (tipoFundo == QStringLiteral("1")) {
        if (cnpj) {
            l = basico(true);
        } else {
            l = HabilitaValores(indicadorCopa);
            l.lucrosTitular = false;
        }
    } else if (tipoFundo == QStringLiteral("2")) {
        l = cnpj ? basico(false) : HabilitaValores(indicadorCopa);
    }
    // Groups come from the ORDENACAO column of DBQuery: 0 is a fund or club, 1 to 3 are judicial
    // processes. For example, in group 2 a CPF beneficiary gets taxable income, tax, compensation,
    // the suspended part and both sets of deductions, while a CNPJ beneficiary in the same group
    // gets no deductions.
    switch (grupo) {
    case 0:
        // A fund shows the full set of rows when the retention code allows some kind of exempt
        // income; otherwise only income and tax remain, without compensation or the suspended
        // part.
        l = permiteIsento ? HabilitaValores(indicadorCopa) : basico(false);
        break;
    case 1:
        l = basico(true);
        // The illness row needs both a beneficiary who is not a CNPJ and the mark "S" on the item,
        // in either case of the letter.
        if (!cnpj && indicadorMolestia.toUpper() == QStringLiteral("S"))
            l.molestia = true;
        break;
    case 2:
    case 3:
        l = basico(true);
        if (!cnpj)
            l.deducoes = l.deducoesJudiciais = true;
        break;
    default:
        break;
    }
    return l;
}

// --- the form ----------------------------------------------------------------------------------

ReportLabel *TFoRelatoListBenef2010::Label(const QString &nome) const
{
    // Answers null for an unknown name. Most callers use the result without a test, so a label
    // must keep the name under which it was created; AjustaLayout is the one that relies on the
    // null.
    const auto it = l_.find(nome);
    return it == l_.end() ? nullptr : it->second;
}

namespace {
// Creates a label and files it under its name, so that later code can reach it through Label.
// Names must be unique in the whole form: a second label with the same name would take over the
// map entry, and the first could no longer be filled.
ReportLabel *Rot(std::map<QString, ReportLabel *> &mapa, ReportBand *banda, const QString &nome, const QString &texto,
                 qreal left, qreal top, qreal width, qreal size = 8, bool bold = false)
{
    ReportLabel *l = AddReportLabel(banda, nome, texto, left, top, width, size, bold);
    mapa[nome] = l;
    return l;
}
} // namespace

TFoRelatoListBenef2010::TFoRelatoListBenef2010()
{
    Relatorio.setTitle(QStringLiteral("Relatório com Lista de Beneficiários"));
    Relatorio.setPaperSize(QPageSize::A4);
    Relatorio.setOrientation(QPageLayout::Landscape);
    // The order of these calls matters. CriaRra hangs its bands below BandaDetalhe, made by
    // CriaDetalhe, and CriaRemessa hangs its own below QRSubDetailBenef, made by CriaRra; called
    // earlier they would use a band that does not exist yet.
    CriaCabecalho();
    CriaRodape();
    CriaDetalhe();
    CriaRra();
    CriaRemessa();
    QRBand1 = Relatorio.band(BandType::Summary);
    QRBand1->setHeight(24);
    Rot(l_, QRBand1, QStringLiteral("QRLabelQtd"), QStringLiteral("Quantidade de beneficiários:"), 0, 6, 180, 9, true);
    Rot(l_, QRBand1, QStringLiteral("QRLQtd"), QString(), 185, 6, 100, 9, true);
    // The count is read when the summary prints, after the walk has passed its last record, and
    // not when the form is built.
    QRBand1->beforePrint = [this](ReportBand &, bool &) {
        Label(QStringLiteral("QRLQtd"))->setText(QString::number(QuantidadeBeneficiarios));
    };
    Relatorio.setLabelFontName(QStringLiteral("Arial"));
    Relatorio.setPrintIfEmpty(true);
    Relatorio.beforePrint = [this](Report &) { RelatorioBeforePrint(); };
    Relatorio.needData = [this](bool &more) { RelatorioNeedData(more); };
}

TFoRelatoListBenef2010::~TFoRelatoListBenef2010()
{
    // The body of a destructor runs before any member is destroyed, so the statements are released
    // here while dados_, which created them, still exists, whatever the order in which the members
    // are declared.
    DBQueryRemessa.reset();
    IBQueryRRA_Processo.reset();
    IBQueryIsentos.reset();
    IBQueryJudiciais.reset();
    DBQuery.reset();
}

// Builds the page header as a chain of child bands: declarant, fund or process, RRA title, a thin
// spacer, title of the payments abroad. Each page runs through the whole chain, and each section
// band prints only if its flag is set. The walk sets those flags, so a section title is repeated
// on the pages that follow without further work.
void TFoRelatoListBenef2010::CriaCabecalho()
{
    const qreal w = Relatorio.usableWidth();
    PageHeader = Relatorio.band(BandType::PageHeader);
    PageHeader->setHeight(64);
    PageHeader->add<ReportImage>(QStringLiteral("QRImage1"))->setGeometry(0, 0, 120, 48);
    Rot(l_, PageHeader, QStringLiteral("QRLTitulo"), QStringLiteral("Lista de beneficiários"), 140, 0, 400, 14, true);
    Rot(l_, PageHeader, QStringLiteral("QRLAnoCalendario"), QString(), 140, 26, 200, 9);
    Rot(l_, PageHeader, QStringLiteral("QRLTipo"), QString(), 360, 26, 200, 9);
    Rot(l_, PageHeader, QStringLiteral("QRLEvento"), QString(), 140, 42, 600, 9);
    PageHeader->add<ReportShape>(QStringLiteral("QRShape1"), ReportShape::HorizontalLine)->setGeometry(0, 62, w, 1);
    PageHeader->beforePrint = [this](ReportBand &, bool &) { PageHeaderBeforePrint(); };

    BandaCnpj = PageHeader->childBand(QStringLiteral("BandaCnpj"));
    BandaCnpj->setHeight(36);
    Rot(l_, BandaCnpj, QStringLiteral("QRLTitNi"), QString(), 0, 4, 150, 8, true);
    Rot(l_, BandaCnpj, QStringLiteral("QRLTitNome"), QString(), 160, 4, 300, 8, true);
    Rot(l_, BandaCnpj, QStringLiteral("QRLNi"), QString(), 0, 18, 150);
    Rot(l_, BandaCnpj, QStringLiteral("QRMNome"), QString(), 160, 18, w - 160)->setGrows(true);
    // The declarant band has no condition of its own, so each page starts with the thirteenth
    // salary note switched on. The RRA and remittance titles come later in the chain and switch it
    // off again; this works only as long as they stay below this band.
    BandaCnpj->afterPrint = [this](ReportBand &, bool printed) {
        if (printed)
            notaDecimoTerceiro_ = true;
    };

    BandaFundo = BandaCnpj->childBand(QStringLiteral("BandaFundo"));
    BandaFundo->setHeight(48);
    BandaFundo->setColor(kCinza);
    Rot(l_, BandaFundo, QStringLiteral("QRLTituloFundo"), QString(), 0, 2, 420, 9, true);
    Rot(l_, BandaFundo, QStringLiteral("QRLTitNiFundo"), QString(), 0, 18, 200, 8, true);
    Rot(l_, BandaFundo, QStringLiteral("QRLNiFundo"), QString(), 0, 32, 200);
    Rot(l_, BandaFundo, QStringLiteral("QRLTitAdvFundo"), QString(), 210, 18, 150, 8, true);
    Rot(l_, BandaFundo, QStringLiteral("QRLAdvFundo"), QString(), 210, 32, 150);
    Rot(l_, BandaFundo, QStringLiteral("QRLTitNomeFundo"), QString(), 370, 18, 400, 8, true);
    Rot(l_, BandaFundo, QStringLiteral("QRLNomeFundo"), QString(), 370, 32, w - 370)->setGrows(true);
    // The texts are taken from grupoAtual_ and the fund and lawyer fields at the moment of
    // printing. RelatorioNeedData must therefore have stored the new source before it asks for the
    // page that shows it.
    BandaFundo->beforePrint = [this](ReportBand &, bool &print) {
        print = fundoHabilitado_;
        if (print)
            BandaFundoBeforePrint();
    };
    BandaFundo->afterPrint = [this](ReportBand &, bool printed) {
        if (printed)
            notaDecimoTerceiro_ = true;
    };

    ChildBand1 = BandaFundo->childBand(QStringLiteral("ChildBand1"));
    ChildBand1->setHeight(20);
    ChildBand1->setColor(kCinza);
    Rot(l_, ChildBand1, QStringLiteral("QRLabel14"), QString(), 0, 3, w, 9, true);
    ChildBand1->beforePrint = [this](ReportBand &, bool &print) { print = rraTituloHabilitado_; };
    // The RRA amounts add up twelve months only, so a page under this title must not carry the
    // footnote saying that the thirteenth salary is included.
    ChildBand1->afterPrint = [this](ReportBand &, bool printed) {
        if (printed)
            notaDecimoTerceiro_ = false;
    };
    ChildBand2 = ChildBand1->childBand(QStringLiteral("ChildBand2"));
    ChildBand2->setHeight(1);
    ChildBand2->beforePrint = [this](ReportBand &, bool &print) { print = rraTituloHabilitado_; };

    BandaRemessa = ChildBand2->childBand(QStringLiteral("BandaRemessa"));
    BandaRemessa->setHeight(36);
    BandaRemessa->setColor(kCinza);
    Rot(l_, BandaRemessa, QStringLiteral("QRLTituloRemessa"),
        QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior"), 0, 2, w, 9, true);
    const QStringList titulos{QStringLiteral("NIF"),   QStringLiteral("Nome"),  QStringLiteral("Valor"),
                              QStringLiteral("IRRF"),  QStringLiteral("País"),  QStringLiteral("PF/PJ"),
                              QStringLiteral("CPF/CNPJ")};
    // The same lefts and widths stand in CriaRemessa for the rows. Titles and values line up only
    // while both tables are equal.
    const qreal lefts[7] = {0, 130, 450, 570, 690, 840, 890};
    const qreal larguras[7] = {125, 315, 110, 110, 145, 45, w - 890};
    for (int c = 0; c < 7; ++c) {
        ReportLabel *t =
            Rot(l_, BandaRemessa, QStringLiteral("QRLTitRem%1").arg(c), titulos[c], lefts[c], 20, larguras[c], 8, true);
        if (c == 2 || c == 3)
            t->setAlignment(Qt::AlignRight);
    }
    BandaRemessa->beforePrint = [this](ReportBand &, bool &print) { print = remessaTituloHabilitado_; };
    BandaRemessa->afterPrint = [this](ReportBand &, bool printed) {
        if (printed)
            notaDecimoTerceiro_ = false;
    };
}

void TFoRelatoListBenef2010::CriaRodape()
{
    const qreal w = Relatorio.usableWidth();
    PageFooter = Relatorio.band(BandType::PageFooter);
    PageFooter->setHeight(22);
    PageFooter->add<ReportShape>(QStringLiteral("QRShapeRodape"), ReportShape::HorizontalLine)->setGeometry(0, 1, w, 1);
    Rot(l_, PageFooter, QStringLiteral("QRLCnpjDeclaranteFooter"), QString(), 0, 5, 300);
    Rot(l_, PageFooter, QStringLiteral("qrlVersao"), ReportVersionText(), 420, 5, 100);
    auto *data = PageFooter->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::Date, QStringLiteral("Data: "));
    data->setFontSize(8);
    data->setGeometry(620, 5, 160, RecordContext::lineHeight(data->font()));
    auto *pagina = PageFooter->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::PageNumber,
                                                  QStringLiteral("Página "));
    pagina->setFontSize(8);
    pagina->setGeometry(w - 100, 5, 100, RecordContext::lineHeight(pagina->font()));
    pagina->setAlignment(Qt::AlignRight);
    bandaPageFooterAsterisco = PageFooter->childBand(QStringLiteral("bandaPageFooterAsterisco"));
    bandaPageFooterAsterisco->setHeight(16);
    Rot(l_, bandaPageFooterAsterisco, QStringLiteral("QRLAsterisco"), QStringLiteral("**"), 0, 2, 14, 8, true);
    Rot(l_, bandaPageFooterAsterisco, QStringLiteral("QRLNota13"),
        QStringLiteral(" Os valores incluem o Décimo Terceiro Salário"), 14, 2, 400);
    // Read when the footer prints, after the header chain of the same page has left its final
    // answer in the flag.
    bandaPageFooterAsterisco->beforePrint = [this](ReportBand &, bool &print) { print = notaDecimoTerceiro_; };
}

// Builds the block of one item. Labels are created at 0, 0 and the band gets no height here,
// because AjustaLayout places the visible ones and sets the height for each record. The order of
// the calls below is the order on paper.
void TFoRelatoListBenef2010::CriaDetalhe()
{
    const qreal w = Relatorio.usableWidth();
    BandaDetalhe = Relatorio.band(BandType::Detail);
    BandaDetalhe->beforePrint = [this](ReportBand &, bool &print) { print = registro_ == TRegistro::Item; };
    BandaDetalhe->add<ReportShape>(QStringLiteral("QRShapeItem"), ReportShape::HorizontalLine)->setGeometry(0, 1, w, 1);
    Rot(l_, BandaDetalhe, QStringLiteral("QRLTitBenef"), QStringLiteral("Beneficiário: "), 0, 4, 80, 8, true);
    Rot(l_, BandaDetalhe, QStringLiteral("QRLBenef"), QString(), 82, 4, w - 82);
    Rot(l_, BandaDetalhe, QStringLiteral("QRLTitValores"), QStringLiteral("Rendimentos/Deduções/Imposto"), 0, 20, 300, 8,
        true);
    // Groups: 0 taxable, 1 deductions, 2 withheld tax, 3 serious illness,
    // 4 compensation, 5 court-suspended, 6 court-suspended deductions,
    // 7 exempt, 8 profits and holder or partner, 9 grant, 10 sports event.
    const auto linha = [this](const QString &nome, const QString &texto, int grupo) {
        // Each value row consists of two labels: the amount under the plain name and its caption
        // under "Tit" plus that name. AjustaLayout finds the caption by this rule. The group
        // number is an index into its array of flags.
        linhas_.push_back({nome, grupo, false});
        Rot(l_, BandaDetalhe, QStringLiteral("Tit") + nome, texto, 0, 0, 230);
        Rot(l_, BandaDetalhe, nome, QString(), 0, 0, 100)->setAlignment(Qt::AlignRight);
    };
    // A title has one label only and no "Tit" partner; the flag true tells AjustaLayout to give it
    // a line of its own and SomaValoresBeneficiario not to write an amount into it.
    const auto titulo = [this](const QString &nome, const QString &texto, int grupo) {
        linhas_.push_back({nome, grupo, true});
        Rot(l_, BandaDetalhe, nome, texto, 0, 0, 400, 8, true);
    };
    linha(QStringLiteral("QRLRendimento"), QStringLiteral("Tributáveis"), 0);
    linha(QStringLiteral("QRLPO"), QStringLiteral("Previdência oficial"), 1);
    linha(QStringLiteral("QRLPP"), QStringLiteral("Prev. privada/Fapi"), 1);
    linha(QStringLiteral("QRLDP"), QStringLiteral("Dependentes"), 1);
    linha(QStringLiteral("QRLPA"), QStringLiteral("Pensão alimentícia"), 1);
    linha(QStringLiteral("QRLRetido"), QStringLiteral("Imposto retido"), 2);
    linha(QStringLiteral("QRLMolestia"), QStringLiteral("Pensão aposent. moléstia grave"), 3);
    titulo(QStringLiteral("QRLTitCompensacao"), QStringLiteral("Compensação judicial"), 4);
    linha(QStringLiteral("QRLAnoAtual"), QStringLiteral("Ano-calendário"), 4);
    linha(QStringLiteral("QRLAnoAnterior"), QStringLiteral("Anos anteriores"), 4);
    titulo(QStringLiteral("QRLTitJudicial"), QStringLiteral("Tributação com exigibilidade suspensa"), 5);
    linha(QStringLiteral("QRLRendimentoES"), QStringLiteral("Rendimentos"), 5);
    linha(QStringLiteral("QRLPOES"), QStringLiteral("Previdência oficial"), 6);
    linha(QStringLiteral("QRLPPES"), QStringLiteral("Prev. privada/Fapi"), 6);
    linha(QStringLiteral("QRLDPES"), QStringLiteral("Dependentes"), 6);
    linha(QStringLiteral("QRLPAES"), QStringLiteral("Pensão alimentícia"), 6);
    linha(QStringLiteral("QRLRetidoES"), QStringLiteral("IRRF"), 5);
    linha(QStringLiteral("QRLDepositoES"), QStringLiteral("Depósito judicial"), 5);
    titulo(QStringLiteral("QRLTitIsentos"), QStringLiteral("Rendimentos isentos"), 7);
    linha(QStringLiteral("QRLRIP65"), QStringLiteral("Parcela de isenção aposent. 65 anos"), 7);
    linha(QStringLiteral("QRLCopa"), QStringLiteral("Voluntário copa"), 10);
    linha(QStringLiteral("QRLBolsa"), QStringLiteral("Bolsa médico-residente"), 9);
    linha(QStringLiteral("QRLDAC"), QStringLiteral("Diárias aj. custo"), 7);
    linha(QStringLiteral("QRLPDV"), QStringLiteral("Indenização e rescisão de contrato (PDV)"), 7);
    linha(QStringLiteral("QRLAP"), QStringLiteral("Abono pecuniário"), 7);
    linha(QStringLiteral("QRLLucro"), QStringLiteral("Lucros e dividendos pagos a partir de 1996"), 8);
    linha(QStringLiteral("QRLTitularSocio"), QStringLiteral("Valores pagos a titular ou sócio "), 8);
    linha(QStringLiteral("QRLOutros"), QStringLiteral("Outros"), 7);
    // The description of the other exempt income is free text, entered as a title so that it takes
    // a whole line. It starts empty and is shown only when the item has such a text.
    titulo(QStringLiteral("QRLDescricao"), QString(), 7);
    Label(QStringLiteral("QRLDescricao"))->setBold(false);
}

void TFoRelatoListBenef2010::CriaRra()
{
    const qreal w = Relatorio.usableWidth();
    // Child of the detail band, not a band of its own. All kinds of record share one chain, and
    // each band tests registro_, so an RRA record passes over BandaDetalhe and prints here.
    QRSubDetail2 = BandaDetalhe->childBand(QStringLiteral("QRSubDetail2"));
    QRSubDetail2->setHeight(34);
    Rot(l_, QRSubDetail2, QStringLiteral("QRLTitProcesso"), QStringLiteral("Número do processo/requerimento"), 0, 4, 250, 8,
        true);
    Rot(l_, QRSubDetail2, QStringLiteral("QRLTitNiAdv"), QString(), 260, 4, 160, 8, true);
    Rot(l_, QRSubDetail2, QStringLiteral("QRLTitNomeAdv"), QString(), 430, 4, 400, 8, true);
    Rot(l_, QRSubDetail2, QStringLiteral("QRLProcesso"), QString(), 0, 18, 250);
    Rot(l_, QRSubDetail2, QStringLiteral("QRLNiAdv"), QString(), 260, 18, 160);
    // The longest name is wider than what is left of the page: it takes the
    // lines it needs, broken at blanks, and the band grows with them.
    Rot(l_, QRSubDetail2, QStringLiteral("QRLNomeAdv"), QString(), 430, 18, w - 430)->setGrows(true);
    QRSubDetail2->beforePrint = [this](ReportBand &, bool &print) {
        // The process line prints only for the first row of a process and lawyer; PreencheRra
        // works out the flag. The beneficiary block below prints for every RRA row.
        print = registro_ == TRegistro::Rra && rraCabecalhoProcesso_;
    };
    QRSubDetailBenef = QRSubDetail2->childBand(QStringLiteral("QRSubDetailBenef"));
    QRSubDetailBenef->setHeight(76);
    ReportBand *b = QRSubDetailBenef;
    Rot(l_, b, QStringLiteral("QRLTitCodigoRra"), QStringLiteral("Código receita"), 0, 2, 90, 8, true);
    Rot(l_, b, QStringLiteral("QRLCodigoRra"), QStringLiteral("1889"), 92, 2, 40);
    Rot(l_, b, QStringLiteral("QRLTitCpfRra"), QStringLiteral("CPF"), 140, 2, 30, 8, true);
    Rot(l_, b, QStringLiteral("QRLCpfRra"), QString(), 172, 2, 110);
    Rot(l_, b, QStringLiteral("QRLTitNomeRra"), QStringLiteral("Nome"), 290, 2, 40, 8, true);
    // A long name or nature takes the lines it needs: what stands below moves down.
    Rot(l_, b, QStringLiteral("QRLNomeRra"), QString(), 332, 2, w - 332)->setGrows(true);
    Rot(l_, b, QStringLiteral("QRLTitNatureza"), QStringLiteral("Natureza:"), 0, 16, 60, 8, true);
    Rot(l_, b, QStringLiteral("QRLNatureza"), QString(), 62, 16, w - 62)->setGrows(true);
    const QStringList titulos{QStringLiteral("Rendimento tributável"), QStringLiteral("Rendimento isento (moléstia grave)"),
                              QStringLiteral("Previdência oficial"),   QStringLiteral("Pensão alimentícia"),
                              QStringLiteral("Imposto retido"),        QStringLiteral("Despesa com ação judicial"),
                              QStringLiteral("Quantidade de meses")};
    // Seven equal columns, rounded down so that together they never exceed the page width.
    const qreal largura = std::floor(w / 7);
    for (int c = 0; c < 7; ++c) {
        ReportLabel *t = Rot(l_, b, QStringLiteral("QRLTitRra%1").arg(c), titulos[c], c * largura + 20, 30, largura - 24, 8,
                             true);
        t->setAlignment(Qt::AlignRight);
        t->setWordWrap(true);
        // The captions may wrap, so each gets the height of two lines; the values stand at 58,
        // below them.
        t->setHeight(2 * t->geometry().height());
        Rot(l_, b, QStringLiteral("QRLRra%1").arg(c), QString(), c * largura, 58, largura - 4)->setAlignment(Qt::AlignRight);
    }
    QRSubDetailBenef->beforePrint = [this](ReportBand &, bool &print) { print = registro_ == TRegistro::Rra; };
    // After the last row's block: the title of the payments abroad.
    QRSubDetailBenef->afterPrint = [this](ReportBand &, bool) {
        if (!rraFimPendente_)
            return;
        rraFimPendente_ = false;
        rraTituloHabilitado_ = false;
        remessaTituloHabilitado_ = true;
    };
}

void TFoRelatoListBenef2010::CriaRemessa()
{
    const qreal w = Relatorio.usableWidth();
    BandaRemessaDetalhe = QRSubDetailBenef->childBand(QStringLiteral("BandaRemessaDetalhe"));
    BandaRemessaDetalhe->setHeight(15);
    const qreal lefts[7] = {0, 130, 450, 570, 690, 840, 890};
    const qreal larguras[7] = {125, 315, 110, 110, 145, 45, w - 890};
    for (int c = 0; c < 7; ++c) {
        ReportLabel *v = Rot(l_, BandaRemessaDetalhe, QStringLiteral("QRLRem%1").arg(c), QString(), lefts[c], 1, larguras[c]);
        // The longest NIF and name are wider than their columns: they take
        // the lines they need, broken at blanks, and the row grows with them.
        v->setGrows(c == 0 || c == 1);
        if (c == 2 || c == 3)
            v->setAlignment(Qt::AlignRight);
    }
    BandaRemessaDetalhe->beforePrint = [this](ReportBand &, bool &print) { print = registro_ == TRegistro::Remessa; };
    // A record that prints nothing of its own still puts its page on paper.
    ReportBand *marca = BandaRemessaDetalhe->childBand(QStringLiteral("bandaMarca"));
    // One unit high and without content: it exists so that a Marca record, which has no text,
    // still counts as printed and brings out the page with its header.
    marca->setHeight(1);
    marca->beforePrint = [this](ReportBand &, bool &print) { print = registro_ == TRegistro::Marca; };
}

// --- loading ------------------------------------------------------------------------------------

bool TFoRelatoListBenef2010::Carrega(const TZorv &escolhida, TColecaoZorv &catalogo)
{
    // Must succeed before the report is run: it sets declaracao_ and creates the statements that
    // the events use without testing them. On false nothing has been prepared. The queries are
    // only created here; each is opened when the walk reaches its section, or for each item in the
    // case of the judicial and exempt values.
    if (!dados_.Abre(escolhida, catalogo))
        return false;
    declaracao_ = dados_.Declaracao();
    grupoAnterior_ = -1;
    QuantidadeBeneficiarios = 0;
    PrepareReportForm(Relatorio, true, QStringLiteral("qrlVersao"));
    Relatorio.setOrientation(QPageLayout::Landscape);

    // Counts the stored rows of the three sections as the basis of the progress. RRA rows are
    // counted singly although the query below groups them, so the percentage may still be below
    // 100 when the walk ends.
    auto conta = dados_.NovaConsulta(QStringLiteral("select (select count(*) from zorv_itens) + (select count(*) from "
                                                    "rra_item) + (select count(*) from tb_remessa) from rdb$database"));
    conta->open();
    total_ = conta->eof() ? 0 : conta->field(0).asInt();
    conta->close();

    const auto nova = [this](const QString &sql) { return dados_.NovaConsulta(sql); };
    // The walk reads most columns of DBQuery by position, counted from 0, and the order by clause
    // uses positions counted from 1. Inserting a column before the last one used shifts both.
    // ORDENACAO puts the declarant's items first with -1, then the funds with 0, then the
    // processes by their type. Within a group the retention code sorts before the number of the
    // source, so the same source can return under another code and then starts a new page.
    const QString i = QStringLiteral("di");
    // The kind joins too: a CPF and a CNPJ root never share a row.
    DBQuery = nova(
        QStringLiteral("select iif(fo.fonte_dk = 1, -1, iif(fo.in_tipo = 0, 0, coalesce(fo.tipo_processo, -1))) as "
                       "ORDENACAO, di.trib_tribu, di.zorv_item_dk, di.e_fonte_dk, be.in_pf_pj as tipo_beneficiario, "
                       "be.nr_pf_pj as numero_beneficiario, be.nm_nm_empr as nome_beneficiario, fo.in_pf_pj as "
                       "tipo_fundo, fo.nr_pf_pj as numero_fundo, fo.nm_nm_empr as nome_fundo, fo.in_pf_pj_advogado as "
                       "tipo_advogado, fo.nr_advogado as ni_advogado, fo.nm_advogado as nome_advogado, ") +
        Soma(i, QStringLiteral("VL_RENDIME"), 13) + QStringLiteral(" as RENDIMENTO, ") +
        Soma(i, QStringLiteral("VL_DEDUCAO_PO"), 13) + QStringLiteral(" as PO, ") +
        Soma(i, QStringLiteral("VL_DEDUCAO_PP"), 13) + QStringLiteral(" as PP, ") +
        Soma(i, QStringLiteral("VL_DEDUCAO_DP"), 13) + QStringLiteral(" as DP, ") +
        Soma(i, QStringLiteral("VL_DEDUCAO_PA"), 13) + QStringLiteral(" as PA, ") +
        Soma(i, QStringLiteral("VL_RETIDO"), 13) + QStringLiteral(" as RETIDO, ") +
        Soma(i, QStringLiteral("VL_MOLESTIA"), 13) +
        QStringLiteral(" as MOLESTIA, di.in_molestia as tipo_molestia from zorv_itens di inner join fontes fo on "
                       "fo.fonte_dk = di.e_fonte_dk inner join beneficiarios be on di.e_nr_pf_pj = be.nr_pf_pj and "
                       "be.in_pf_pj = di.e_in_pf_pj order by 1, 2, 9, 7, 8, 4, 5 asc"));
    const QString j = QStringLiteral("j");
    // Opened again for each item through the parameter "item". An item may have no row here, and
    // then its labels keep the zeros that SomaValoresBeneficiario wrote before.
    IBQueryJudiciais = nova(QStringLiteral("select ") + Soma(j, QStringLiteral("VL_RENDIME"), 13) +
                            QStringLiteral(" as RENDIMENTO_ES, ") + Soma(j, QStringLiteral("VL_DEDUCAO_PO"), 13) +
                            QStringLiteral(" as PO_ES, ") + Soma(j, QStringLiteral("VL_DEDUCAO_PP"), 13) +
                            QStringLiteral(" as PP_ES, ") + Soma(j, QStringLiteral("VL_DEDUCAO_DP"), 13) +
                            QStringLiteral(" as DP_ES, ") + Soma(j, QStringLiteral("VL_DEDUCAO_PA"), 13) +
                            QStringLiteral(" as PA_ES, ") + Soma(j, QStringLiteral("VL_RETIDO"), 13) +
                            QStringLiteral(" as RETIDO_ES, ") + Soma(j, QStringLiteral("VL_DEPOSITO"), 13) +
                            QStringLiteral(" as DEPOSITO_ES, ") + Soma(j, QStringLiteral("VL_ANOATUAL"), 13) +
                            QStringLiteral(" as ANOATUAL, ") + Soma(j, QStringLiteral("VL_ANOANTERIOR"), 13) +
                            QStringLiteral(" as ANOANTERIOR from judiciais j where j.e_zorv_item_dk = :item"));
    const QString s = QStringLiteral("s");
    // Mixes two kinds of columns: the monthly ones are summed with nulls as zero, while the yearly
    // ones are taken as stored and may be null, which Valor prints as "0,00".
    IBQueryIsentos = nova(QStringLiteral("select ") + Soma(s, QStringLiteral("VL_RIP65"), 13) +
                          QStringLiteral(" as RIP65, ") + Soma(s, QStringLiteral("VL_DAC"), 13) + QStringLiteral(" as DAC, ") +
                          Soma(s, QStringLiteral("VL_PDV"), 13) + QStringLiteral(" as PDV, ") +
                          Soma(s, QStringLiteral("VL_BOLSA"), 13) + QStringLiteral(" as BOLSA, ") +
                          Soma(s, QStringLiteral("VL_AP"), 13) + QStringLiteral(" as AP, ") +
                          Soma(s, QStringLiteral("VL_COPA"), 13) +
                          QStringLiteral(" as COPA, s.vl_anual_lucdiv as LUCRO, s.vl_anual_titsoc as TITULAR, "
                                         "s.vl_anual_outro as OUTROS, s.vl_anual_descoutro as DESCRICAO from isentos s "
                                         "where s.e_zorv_item_dk = :item"));
    QStringList somasRra;
    const char *const colunas[7] = {"VL_RENDIME", "VL_RETIDO", "VL_DEDUCAO_PO", "VL_DEDUCAO_PA",
                                    "VL_MOLESTIA", "VL_CUSTAS", "QTDE_MESES"};
    const char *const nomes[7] = {"rendime", "retido", "deducao_po", "deducao_pa", "molestia", "custas", "meses"};
    // Two sums are nested: Soma adds the twelve months of one row, and sum() adds the rows of a
    // group. Two rows of the same group with 100 in January, one of them also with 50 in February,
    // give 250.
    for (int c = 0; c < 7; ++c)
        somasRra << QStringLiteral("sum(") + Soma(QStringLiteral("r"), QString::fromLatin1(colunas[c]), 12) +
                        QStringLiteral(") as ") + QString::fromLatin1(nomes[c]);
    // One record for each combination of type, process, lawyer, beneficiary and nature. The lawyer
    // is joined with a left join because a row may have none; without it such rows would vanish
    // from the report. Type, process and lawyer lead the sort, which keeps equal ones together, as
    // the process header in PreencheRra requires.
    IBQueryRRA_Processo = nova(
        QStringLiteral("select r.in_tipo_rra, r.rra_processo, r.in_pf_pj_advogado, r.nr_advogado, adv.nm_nm_empr as "
                       "nm_advogado, r.natureza, benef.in_pf_pj, benef.nr_pf_pj, benef.nm_nm_empr, ") +
        somasRra.join(QStringLiteral(", ")) +
        QStringLiteral(" from rra_item r left join beneficiarios adv on adv.in_pf_pj = r.in_pf_pj_advogado and "
                       "adv.nr_pf_pj = r.nr_advogado inner join beneficiarios benef on benef.in_pf_pj = r.in_pf_pj and "
                       "benef.nr_pf_pj = r.nr_pf_pj group by r.in_tipo_rra, r.rra_processo, r.in_pf_pj_advogado, "
                       "r.nr_advogado, adv.nm_nm_empr, benef.in_pf_pj, benef.nr_pf_pj, r.natureza, benef.nm_nm_empr "
                       "order by r.in_tipo_rra, r.rra_processo nulls first, r.in_pf_pj_advogado nulls first, "
                       "r.nr_advogado nulls first, benef.nr_pf_pj nulls first, r.natureza nulls first"));
    // Left joins keep a beneficiary who has no payments or whose country code is not in the table:
    // the sums are then null and print as "0,00", and the country stays blank. Grouping by trem_id
    // keeps two beneficiaries apart even if their name and number are equal.
    DBQueryRemessa = nova(QStringLiteral(
        "select tr.trem_id, tr.trem_nif as nif, tr.trem_nome as nome, sum(tv.tvre_vl_rendimento_pago) as valor, "
        "sum(tv.tvre_vl_irrf) as irrf, tp.tpai_nome as pais, tr.trem_in_tipo_beneficiario as pf_pj, tr.trem_ni as ni "
        "from tb_remessa tr left join tb_valor_remessa tv on tv.trem_id = tr.trem_id left join tb_pais tp on "
        "tp.tpai_cd = tr.trem_cd_pais group by tr.trem_id, tr.trem_nif, tr.trem_nome, tp.tpai_nome, "
        "tr.trem_in_tipo_beneficiario, tr.trem_ni order by tr.trem_in_tipo_beneficiario, tr.trem_nif, tr.trem_ni"));
    return true;
}

// Tells whether a retention code allows at least one kind of exempt income. A code that is not
// found, or a declaration without a table of codes, counts as not allowing it.
bool TFoRelatoListBenef2010::PermiteIsento(const QString &codigo)
{
    const auto it = isentoPorCodigo_.find(codigo);
    if (it != isentoPorCodigo_.end())
        return it->second;
    bool permite = false;
    if (TColecaoCodigoRetencao *codigos = declaracao_->GetColecaoCodigoRetencao()) {
        TCodigoRetencao c;
        c.SetCodigo(codigo);
        c.Ano = declaracao_->GetAnoCalendario();
        c.SetAnexo(QStringLiteral("1"));
        if (codigos->BuscaCodigo(c))
            permite = c.GetIsentoRIP65() || c.GetIsentoRIBMR() || c.GetIsentoRIDAC() || c.GetIsentoRIIRP() ||
                      c.GetIsentoRIAP() || c.GetIsentoRIVC() || c.GetIsentoRIO() || c.GetIsentoRIL96();
    }
    // The answer is kept, negative ones too, so that a fund with thousands of items under one code
    // searches the table once. The code alone is enough as key because the year and the annex are
    // the same for each search of a run.
    isentoPorCodigo_[codigo] = permite;
    return permite;
}

// --- the run ------------------------------------------------------------------------------------

void TFoRelatoListBenef2010::RelatorioBeforePrint()
{
    Relatorio.setPaperSize(QPageSize::A4);
    Relatorio.setOrientation(QPageLayout::Landscape);
    Label(QStringLiteral("QRLCnpjDeclaranteFooter"))
        ->setText(QStringLiteral("Declarante: ") + declaracao_->GetContribuinte()->GetNiFormatado());
    Label(QStringLiteral("qrlVersao"))->setText(ReportVersionText());
    // Puts the walk at its first section and opens the items; RelatorioNeedData expects the cursor
    // to be open on its first call.
    fase_ = TFase::Itens;
    DBQuery->open();
    if (Visualizar) {
        // The flag serves for one run: it is cleared before the preview is attached, so a later
        // run of the same form does not attach it again unless asked to.
        Visualizar = false;
        AttachPreviewPrinter(Relatorio);
    }
}

void TFoRelatoListBenef2010::PageHeaderBeforePrint()
{
    if (auto *logo = dynamic_cast<ReportImage *>(PageHeader->element(QStringLiteral("QRImage1"))))
        logo->setImage(ReportEmblem());
    Label(QStringLiteral("QRLAnoCalendario"))->setText(QStringLiteral("Ano-calendário: ") + declaracao_->GetAnoCalendario());
    Label(QStringLiteral("QRLTipo"))->setText(TextoTipoDeclaracao(declaracao_->GetTipoDeclaracao()));
    // The kind of declarant chooses the captions and also which events the event line can name.
    const bool cnpj = declaracao_->GetContribuinte()->Tipo() == TipoNiCnpj;
    Label(QStringLiteral("QRLEvento"))
        ->setText(LinhaEventoListaBeneficiarios(declaracao_->GetSituacaoEspecial(), cnpj, declaracao_->GetDataEvento(),
                                                declaracao_->TipoEvento()));
    Label(QStringLiteral("QRLTitNi"))->setText(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    Label(QStringLiteral("QRLTitNome"))->setText(cnpj ? QStringLiteral("Nome empresarial") : QStringLiteral("Nome"));
    Label(QStringLiteral("QRLNi"))->setText(declaracao_->GetContribuinte()->GetNiFormatado());
    const QString nome = declaracao_->GetContribuinte()->Nome().Nome();
    Label(QStringLiteral("QRMNome"))->setText(nome);
}

void TFoRelatoListBenef2010::BandaFundoBeforePrint()
{
    // Group 0 is a fund or club, identified by its own number. The number is stored without check
    // digits, so they are computed by the type of the source; a type other than "1" or "2" gets
    // none.
    if (grupoAtual_ == 0) {
        Label(QStringLiteral("QRLTituloFundo"))->setText(QStringLiteral("Fundo ou Clube de Investimento:"));
        Label(QStringLiteral("QRLTitNiFundo"))->setText(QStringLiteral("CNPJ:"));
        const QString dv = tipoFundo_ == QStringLiteral("2")   ? DigitoCnpj(numeroFundo_)
                           : tipoFundo_ == QStringLiteral("1") ? DigitoCpf(numeroFundo_)
                                                               : QString();
        Label(QStringLiteral("QRLNiFundo"))->setText(FormataNi(numeroFundo_ + dv));
        Label(QStringLiteral("QRLTitAdvFundo"))->setText(QString());
        Label(QStringLiteral("QRLAdvFundo"))->setText(QString());
        Label(QStringLiteral("QRLTitNomeFundo"))->setText(QStringLiteral("Nome empresarial"));
        Label(QStringLiteral("QRLNomeFundo"))->setText(nomeFundo_);
        return;
    }
    Label(QStringLiteral("QRLTituloFundo"))
        ->setText(QStringLiteral("Justiça do trabalho/federal/estadual e do Distrito Federal:"));
    Label(QStringLiteral("QRLTitNiFundo"))->setText(QStringLiteral("Número do processo"));
    // For a process the same field holds the process number, which is no CPF or CNPJ: it is
    // printed as stored, without digits or mask.
    Label(QStringLiteral("QRLNiFundo"))->setText(numeroFundo_);
    if (tipoAdvogado_ == QStringLiteral("2")) {
        Label(QStringLiteral("QRLTitAdvFundo"))->setText(QStringLiteral("CNPJ"));
        Label(QStringLiteral("QRLTitNomeFundo"))->setText(QStringLiteral("Escritório de Advocacia"));
        Label(QStringLiteral("QRLAdvFundo"))->setText(NiCompleto(niAdvogado_, QStringLiteral("2")));
        Label(QStringLiteral("QRLNomeFundo"))->setText(nomeAdvogado_);
    } else if (tipoAdvogado_ == QStringLiteral("1")) {
        Label(QStringLiteral("QRLTitAdvFundo"))->setText(QStringLiteral("CPF"));
        Label(QStringLiteral("QRLTitNomeFundo"))->setText(QStringLiteral("Advogado"));
        Label(QStringLiteral("QRLAdvFundo"))->setText(NiCompleto(niAdvogado_, QStringLiteral("1")));
        Label(QStringLiteral("QRLNomeFundo"))->setText(nomeAdvogado_);
    } else {
        // Without a known type of lawyer the captions name both possibilities, and the values are
        // cleared; otherwise the lawyer of the process before would remain in the labels.
        Label(QStringLiteral("QRLTitAdvFundo"))->setText(QStringLiteral("CPF/CNPJ"));
        Label(QStringLiteral("QRLTitNomeFundo"))->setText(QStringLiteral("Advogado/Escritório de Advocacia"));
        Label(QStringLiteral("QRLAdvFundo"))->setText(QString());
        Label(QStringLiteral("QRLNomeFundo"))->setText(QString());
    }
}

void TFoRelatoListBenef2010::Progresso()
{
    ++contagem_;
    // The product is computed in 64 bits because an int would overflow beyond some 21 million
    // records. With 200 rows counted, the 50th record gives 25. The result is held at 100, and an
    // empty count gives 0 instead of a division by zero.
    const int percentual = total_ > 0 ? int(qMin<qint64>(100, qint64(contagem_) * 100 / total_)) : 0;
    Relatorio.setProgress(percentual);
    // The callback is optional. When it answers false the report is cancelled, but the current
    // record has already been filled.
    if (Acompanha && !Acompanha(percentual))
        Relatorio.cancel();
}

// Opens the RRA query and tells whether it has a row. The cursor is left open in either case, so
// the caller has to close it when the answer is false.
bool TFoRelatoListBenef2010::AbreRra()
{
    IBQueryRRA_Processo->open();
    return !IBQueryRRA_Processo->eof();
}

// The walk itself. Each call delivers one record or ends the report, and goes through the sections
// in the order of TFase. A section without rows falls through to the next one in the same call, so
// no empty record is produced between them.
void TFoRelatoListBenef2010::RelatorioNeedData(bool &more)
{
    more = true;
    registro_ = TRegistro::Nenhum;
    // Nothing at all printed yet and a new page due: the first page carries
    // the page header and the declarant alone.
    const bool semPagina = Relatorio.pageCount() == 0;
    if (fase_ == TFase::Itens) {
        fb::Statement &q = *DBQuery;
        if (!q.eof()) {
            const int grupo = q.field(0).asInt();
            const QString fonte = q.field(8).asString();
            const bool novoGrupo = grupo != grupoAnterior_;
            // Only groups 0 to 3 have a source to show in the header. The declarant's own items,
            // group -1, run on without page breaks, whatever their source number.
            const bool fundo = grupo >= 0 && grupo <= 3;
            const bool novaFonte = novoGrupo || (fundo && fonte != fonteAnterior_);
            // Returns before anything is counted, stored or read on. The next call finds the same
            // row with a page already made, so it still counts as a new source and gets its own
            // page.
            if (novaFonte && semPagina && fundo) {
                registro_ = TRegistro::Marca;
                return;
            }
            ++QuantidadeBeneficiarios;
            if (novoGrupo) {
                // Changed only with the group, since fundoHabilitado_ depends on nothing else
                // here. RRA and the payments abroad switch it off later.
                grupoAnterior_ = grupo;
                fundoHabilitado_ = fundo;
            }
            fonteAnterior_ = fonte;
            grupoAtual_ = grupo;
            tipoFundo_ = q.field(7).asString().trimmed();
            numeroFundo_ = q.field(8).asString().trimmed();
            nomeFundo_ = q.field(9).asString();
            tipoAdvogado_ = q.field(10).asString().trimmed();
            niAdvogado_ = q.field(11).asString().trimmed();
            nomeAdvogado_ = q.field(12).asString();
            // The values must be filled before the layout is made: AjustaLayout hides the
            // description line when its text is empty, and would otherwise judge by the text of
            // the previous item.
            SomaValoresBeneficiario();
            AjustaLayout(AjustaLayoutBeneficiario(grupo, tipoFundo_, q.field(4).asString().trimmed(),
                                                  grupo == 0 && PermiteIsento(q.field(1).asString()),
                                                  q.field(QStringLiteral("tipo_molestia")).asString().trimmed(),
                                                  declaracao_->GetIndicadorCopa()));
            // Asked for only after the fields of the source are stored, because
            // BandaFundoBeforePrint reads them for the header of the new page.
            if (novaFonte && fundo)
                Relatorio.newPage();
            registro_ = TRegistro::Item;
            // The cursor can move on before the record is printed, since its values are already in
            // the labels.
            q.next();
            Progresso();
            return;
        }
        q.close();
        fase_ = TFase::Rra;
        if (AbreRra()) {
            if (semPagina) {
                // The RRA section begins on a page of its own.
                registro_ = TRegistro::Marca;
                rraPrimeiraLinha_ = true;
                rraUltimoTipo_.clear();
                return;
            }
            // No return here: the first RRA row is handled in this same call. In the branch above
            // a page must exist first, and the next call arrives directly in the RRA section.
            rraPrimeiraLinha_ = true;
        } else {
            IBQueryRRA_Processo->close();
            fase_ = TFase::Remessa;
            AbreRemessa();
        }
    }
    if (fase_ == TFase::Rra) {
        fb::Statement &q = *IBQueryRRA_Processo;
        if (rraPrimeiraLinha_) {
            fundoHabilitado_ = false;
            rraTituloHabilitado_ = true;
            // The type is remembered before PreencheRra runs, so that it does not see a change of
            // type and ask for a second new page.
            rraUltimoTipo_ = q.field(0).asString();
            rraChaveGrupo_ = {q.field(1).asString(), q.field(3).asString()};
            Label(QStringLiteral("QRLabel14"))
                ->setText(rraUltimoTipo_ == QStringLiteral("1")
                              ? QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante")
                              : QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça"));
            Relatorio.newPage();
        }
        PreencheRra();
        registro_ = TRegistro::Rra;
        ++QuantidadeBeneficiarios;
        q.next();
        Progresso();
        if (q.eof()) {
            q.close();
            fase_ = TFase::Remessa;
            // The payments abroad are opened already with the last RRA row, so that the next call
            // goes straight to them. Their title waits for rraFimPendente_ to be handled after
            // this row has printed.
            AbreRemessa();
            rraFimPendente_ = true;
        }
        return;
    }
    if (fase_ == TFase::Remessa) {
        fb::Statement &q = *DBQueryRemessa;
        if (!q.eof()) {
            if (primeiraRemessa_) {
                // The lines follow on the same page; the title from the next page on.
                primeiraRemessa_ = false;
                fundoHabilitado_ = false;
                remessaTituloHabilitado_ = true;
            }
            PreencheRemessa();
            registro_ = TRegistro::Remessa;
            ++QuantidadeBeneficiarios;
            q.next();
            Progresso();
            return;
        }
        q.close();
        fase_ = TFase::Fim;
    }
    more = false;
    // Ends the progress at 100 even if grouped RRA rows kept the count below the total.
    Relatorio.setProgress(100);
}

void TFoRelatoListBenef2010::AbreRemessa()
{
    DBQueryRemessa->open();
    primeiraRemessa_ = true;
}

// Fills the block of the current item: the beneficiary and the ordinary amounts from DBQuery, the
// suspended and compensation amounts and the exempt income from one query each, found by the key
// of the item. It also fills rows that are not shown; AjustaLayout decides about visibility
// afterwards.
void TFoRelatoListBenef2010::SomaValoresBeneficiario()
{
    fb::Statement &q = *DBQuery;
    const QString benef = NiCompleto(q.field(5).asString().trimmed(), q.field(4).asString().trimmed()) +
                          QStringLiteral(" - ") + q.field(6).asString();
    ReportLabel *l = Label(QStringLiteral("QRLBenef"));
    l->setText(benef);
    // A text of more than 100 characters is set one size smaller, because this label has a fixed
    // line and does not grow.
    l->setFontSize(benef.size() <= 100 ? 8 : 7);
    // All amounts go back to zero first. The two queries below write only when they find a row, so
    // without this an item lacking one would show the amounts of the item before.
    for (const TLinha &linha : linhas_)
        if (!linha.titulo)
            Label(linha.nome)->setText(QStringLiteral("0,00"));
    Label(QStringLiteral("QRLDescricao"))->setText(QString());
    const std::pair<const char *, const char *> itens[] = {{"QRLRendimento", "RENDIMENTO"}, {"QRLPO", "PO"},
                                                           {"QRLPP", "PP"},                 {"QRLDP", "DP"},
                                                           {"QRLPA", "PA"},                 {"QRLRetido", "RETIDO"},
                                                           {"QRLMolestia", "MOLESTIA"}};
    for (const auto &[rotulo, coluna] : itens)
        Label(QString::fromLatin1(rotulo))->setText(Valor(q, QString::fromLatin1(coluna)));
    const fb::Value chave = q.field(2);
    IBQueryJudiciais->close();
    IBQueryJudiciais->setParam(QStringLiteral("item"), chave);
    IBQueryJudiciais->open();
    if (!IBQueryJudiciais->eof()) {
        const std::pair<const char *, const char *> j[] = {
            {"QRLAnoAtual", "ANOATUAL"}, {"QRLAnoAnterior", "ANOANTERIOR"}, {"QRLRendimentoES", "RENDIMENTO_ES"},
            {"QRLPOES", "PO_ES"},       {"QRLPPES", "PP_ES"},              {"QRLDPES", "DP_ES"},
            {"QRLPAES", "PA_ES"},       {"QRLRetidoES", "RETIDO_ES"},      {"QRLDepositoES", "DEPOSITO_ES"}};
        for (const auto &[rotulo, coluna] : j)
            Label(QString::fromLatin1(rotulo))->setText(Valor(*IBQueryJudiciais, QString::fromLatin1(coluna)));
    }
    // The statements are used again for each item, so each is closed after reading; the next item
    // sets a new key and opens it again.
    IBQueryJudiciais->close();
    IBQueryIsentos->setParam(QStringLiteral("item"), chave);
    IBQueryIsentos->open();
    if (!IBQueryIsentos->eof()) {
        const std::pair<const char *, const char *> s[] = {
            {"QRLRIP65", "RIP65"}, {"QRLCopa", "COPA"},   {"QRLBolsa", "BOLSA"},          {"QRLDAC", "DAC"},
            {"QRLPDV", "PDV"},     {"QRLAP", "AP"},       {"QRLLucro", "LUCRO"},          {"QRLTitularSocio", "TITULAR"},
            {"QRLOutros", "OUTROS"}};
        for (const auto &[rotulo, coluna] : s)
            Label(QString::fromLatin1(rotulo))->setText(Valor(*IBQueryIsentos, QString::fromLatin1(coluna)));
        Label(QStringLiteral("QRLDescricao"))->setText(IBQueryIsentos->field(QStringLiteral("DESCRICAO")).asString());
    }
    IBQueryIsentos->close();
}

// Shows the wanted rows and packs them without gaps. With groups 0, 2, 4 and 5 on, income and tax
// stand at 36, the compensation title at 50 with its two rows at 64, and the suspended title at 78
// with its three rows at 92. The third one completes the line, so topo is 106 and the band 110
// high.
void TFoRelatoListBenef2010::AjustaLayout(const TLinhasBeneficiario &mostra)
{
    // The position in this array is the group number given in CriaDetalhe, so the order must not
    // change. A new group needs an entry here and a larger array.
    const bool grupos[11] = {mostra.tributaveis, mostra.deducoes,    mostra.imposto,          mostra.molestia,
                             mostra.compensacao, mostra.judicial,    mostra.deducoesJudiciais, mostra.isentos,
                             mostra.lucrosTitular, mostra.bolsa,     mostra.copa};
    // Rows flow three to a line; a section title starts a line of its own.
    const int porLinha = 3;
    const qreal largura = std::floor(Relatorio.usableWidth() / porLinha);
    const qreal altura = 14;
    qreal topo = 36;
    int coluna = 0;
    for (const TLinha &linha : linhas_) {
        ReportLabel *valor = Label(linha.nome);
        // Null for a section title, which has no caption. The title branch below ends with
        // continue, so the lines after it, which use the pointer untested, are reached only by
        // value rows.
        ReportLabel *titulo = Label(QStringLiteral("Tit") + linha.nome);
        bool visivel = grupos[linha.grupo];
        if (linha.nome == QStringLiteral("QRLDescricao"))
            visivel = visivel && !valor->text().isEmpty();
        valor->setVisible(visivel);
        if (titulo)
            titulo->setVisible(visivel);
        if (!visivel)
            continue;
        if (linha.titulo) {
            // A title closes a line that is only partly filled; after a full line topo has already
            // moved on, and adding again would leave a blank line.
            if (coluna > 0)
                topo += altura;
            valor->setLeft(linha.nome == QStringLiteral("QRLDescricao") ? 10 : 0);
            valor->setTop(topo);
            topo += altura;
            coluna = 0;
            continue;
        }
        titulo->setLeft(coluna * largura + 10);
        titulo->setTop(topo);
        // The value is 100 wide and right aligned, so it ends 10 units before the next column
        // begins.
        valor->setLeft(coluna * largura + largura - 110);
        valor->setTop(topo);
        if (++coluna == porLinha) {
            coluna = 0;
            topo += altura;
        }
    }
    // Counts the last line if it was left incomplete, since topo moves on only when three rows are
    // full.
    if (coluna > 0)
        topo += altura;
    BandaDetalhe->setHeight(topo + 4);
}

// Fills one RRA row and decides whether the process line prints above it. Rows come sorted by
// type, process and lawyer, so comparing with the row before is enough to find where a group
// begins.
void TFoRelatoListBenef2010::PreencheRra()
{
    fb::Statement &q = *IBQueryRRA_Processo;
    const QString tipo = q.field(0).asString();
    bool primeiraDoTipo = false;
    // The declarant's rows and those of the courts each begin on a new page under their own title.
    // The text is set before the page is asked for, because the title stands in the page header.
    if (tipo != rraUltimoTipo_) {
        rraUltimoTipo_ = tipo;
        Label(QStringLiteral("QRLabel14"))
            ->setText(tipo == QStringLiteral("1") ? QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante")
                                                  : QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça"));
        Relatorio.newPage();
        primeiraDoTipo = true;
    }
    const QString nrAdvogado = q.field(3).asString().trimmed();
    QString titNi, ni, papel;
    if (nrAdvogado.isEmpty()) {
        titNi = QStringLiteral("CPF/CNPJ advogado");
        papel = QStringLiteral("Advogado/Escritório de advocacia");
    } else if (nrAdvogado.size() > 9) {
        titNi = QStringLiteral("CNPJ advogado");
        ni = nrAdvogado + TCnpj::CalculaDV(nrAdvogado);
        TCnpj::FormataCnpj(ni);
        papel = QStringLiteral("Escritório de advocacia");
    } else {
        titNi = QStringLiteral("CPF advogado");
        const QString raiz = ZerosAEsquerda(nrAdvogado, 9);
        ni = raiz + TCpf::CalculaDV(raiz);
        TCpf::FormataCpf(ni);
        papel = QStringLiteral("Advogado");
    }
    Label(QStringLiteral("QRLTitNiAdv"))->setText(titNi);
    Label(QStringLiteral("QRLTitNomeAdv"))->setText(papel);
    Label(QStringLiteral("QRLProcesso"))->setText(q.field(1).asString());
    Label(QStringLiteral("QRLNiAdv"))->setText(ni);
    Label(QStringLiteral("QRLNomeAdv"))->setText(q.field(4).asString());
    const QStringList chave{q.field(1).asString(), q.field(3).asString()};
    // The process line must also appear on the first row and after a change of type, even if
    // process and lawyer are the same as before. The first case is needed because
    // RelatorioNeedData has already stored the key of the first row, so the comparison alone would
    // find no change.
    rraCabecalhoProcesso_ = rraPrimeiraLinha_ || primeiraDoTipo || chave != rraChaveGrupo_;
    rraPrimeiraLinha_ = false;
    rraChaveGrupo_ = chave;
    const QString nr = q.field(7).asString().trimmed();
    QString cpf;
    if (!nr.isEmpty()) {
        cpf = nr + TCpf::CalculaDV(nr);
        TCpf::FormataCpf(cpf);
    }
    Label(QStringLiteral("QRLCpfRra"))->setText(cpf);
    Label(QStringLiteral("QRLNomeRra"))->setText(q.field(8).asString());
    Label(QStringLiteral("QRLNatureza"))->setText(q.field(5).asString());
    for (int c = 0; c < 7; ++c) {
        const fb::Value &v = q.field(9 + c);
        // The last column holds a number of months, not an amount, and is printed with one decimal
        // place.
        const int decimais = c == 6 ? 1 : 2;
        Label(QStringLiteral("QRLRra%1").arg(c))->setText(MoneyParaTexto(v.isNull() ? 0 : v.asMoney(), decimais, true));
    }
}

// Fills one line of the payments abroad. The amounts are already summed for each beneficiary by
// the query, so a person with several payments takes a single line.
void TFoRelatoListBenef2010::PreencheRemessa()
{
    fb::Statement &q = *DBQueryRemessa;
    Label(QStringLiteral("QRLRem0"))->setText(q.field(QStringLiteral("NIF")).asString());
    Label(QStringLiteral("QRLRem1"))->setText(q.field(QStringLiteral("NOME")).asString());
    Label(QStringLiteral("QRLRem2"))->setText(Valor(q, QStringLiteral("VALOR")));
    Label(QStringLiteral("QRLRem3"))->setText(Valor(q, QStringLiteral("IRRF")));
    Label(QStringLiteral("QRLRem4"))->setText(q.field(QStringLiteral("PAIS")).asString());
    const bool pf = q.field(QStringLiteral("PF_PJ")).asString().trimmed() == QStringLiteral("1");
    Label(QStringLiteral("QRLRem5"))->setText(pf ? QStringLiteral("PF") : QStringLiteral("PJ"));
    const QString ni = q.field(QStringLiteral("NI")).asString().trimmed();
    QString texto;
    // A person without a number in the declaration gets an empty cell; the test is needed because
    // filling an empty text with zeros would print a CPF made of zeros.
    if (pf)
        texto = ni.isEmpty() ? QString() : FormataNi(ZerosAEsquerda(ni + DigitoCpf(ni), 11));
    else
        texto = FormataNi(ZerosAEsquerda(ni + DigitoCnpj(ni), 14));
    Label(QStringLiteral("QRLRem6"))->setText(texto);
}

// --- run function ---------------------------------------------------------------------------------

void ImprimeListBenef(const TZorv &declaracao, TColecaoZorv &catalogo, bool visualizar,
                      const TAcompanhaRelatorio &acompanha)
{
    // If a run of this report is already open, the frame is marked as skipped and the call ends
    // without touching that run.
    ReportRunFrame<TFoRelatoListBenef2010> frame(FoRelatoListBenef2010, ReportInstance::ReturnWhenOpen);
    if (frame.skipped())
        return;
    TFoRelatoListBenef2010 &form = *frame.form();
    // When the declaration cannot be loaded the function returns silently, before the callback is
    // set and before any page is made.
    if (!form.Carrega(declaracao, catalogo))
        return;
    form.Acompanha = acompanha;
    if (visualizar) {
        // Set before the preview is shown, because RelatorioBeforePrint reads it at the start of
        // the run to attach the preview printer. When printing directly it is left unset.
        form.Visualizar = true;
        ShowPreview(form.report());
    } else {
        form.report().print();
    }
}
