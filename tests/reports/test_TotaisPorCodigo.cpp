// The report "Totais por código": the row rules and the walk over fakes
// (codes with and without deduction rows, the exempt rows by code and flag,
// analytic against synthetic, the sections in their order with their page
// breaks), and runs over a real declaration file read from the recorded
// pages, a PDF and a picture of a page.
#include <QFile>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "GravaTela.h"
#include "platform/report/gui/FPreview.h"
#include "platform/report/gui/ReportPreviewWidget.h"

#include "RelatoriosTotaisTeste.h"
#include "model/Util.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"
#include "reports/FRelatoBenefPorCodigo2010.h"
#include "reports/TotaisPorCodigo.h"

using namespace totaisteste;

namespace {

// Amounts are fixed-point integers. The sums further down treat 1000 as 0,10, so one real is 10000
// units and R(10) gives 100000. Whole reais are enough here, because the rounding of fractions has
// its own test.
Money R(qint64 reais) { return reais * MoneyUnidade; }

// --- The row rules ------------------------------------------------------------------

struct CasoLinhas {
    // The name is what a failing case prints, since every case runs through the same loop and
    // would otherwise be hard to tell apart.
    const char *nome;
    QString codigo;
    // Only the amounts that matter to the case are listed, as pairs of amount index and whole
    // reais. The loop leaves every other amount at zero.
    std::vector<std::pair<TValorTotais, qint64>> valores;
    // This flag and the two after it go to RegrasLinhasTotais in the order in which they are
    // declared here. The cases are positional lists, so changing the order of the fields would
    // silently swap the flags.
    bool semDeducoes;
    bool copa;
    bool especial;
    TLinhasTotais esperado;
};

// Builds an expected set of rows from eight positional flags: taxable, deductions, serious
// illness, compensation, suspended, exempt, grant, cup. The cases pass 0 and 1, so Linhas(1, 1, 0,
// 0, 0, 0, 0, 0) reads as the taxable row with its deductions and nothing else.
TLinhasTotais Linhas(bool trib, bool ded, bool mol, bool comp, bool exig, bool isen, bool bolsa, bool copa)
{
    TLinhasTotais l;
    l.tributaveis = trib;
    l.deducoes = ded;
    l.molestia = mol;
    l.compensacao = comp;
    l.exigibilidade = exig;
    l.isentos = isen;
    l.bolsa = bolsa;
    l.copa = copa;
    return l;
}

TEST(TotaisPorCodigoRegras, RowsFollowTheAmountsTheCodeAndTheBeneficiary)
{
    // The cases come in pairs that differ in little, so that a failure points at one rule. The
    // same 10 reais of taxable income show deductions under 3208, but not under 5928 or with
    // semDeducoes set. VlCopa under 0588 opens the exempt block and the grant row with or without
    // the flag, and the flag decides just the cup row. The case with especial set has
    // compensation, suspended and exempt amounts and still expects the taxable row alone.
    const CasoLinhas casos[] = {
        {"nothing above zero", QStringLiteral("3208"), {}, false, false, false, Linhas(0, 0, 0, 0, 0, 0, 0, 0)},
        {"taxable income shows the whole group", QStringLiteral("3208"), {{VlTributaveis, 10}}, false, false, false,
         Linhas(1, 1, 0, 0, 0, 0, 0, 0)},
        {"a deduction alone opens the group", QStringLiteral("3208"), {{VlPensao, 1}}, false, false, false,
         Linhas(1, 1, 0, 0, 0, 0, 0, 0)},
        {"5928 never shows deductions", QStringLiteral("5928"), {{VlTributaveis, 10}, {VlMolestia, 2}}, false, false,
         false, Linhas(1, 0, 1, 0, 0, 0, 0, 0)},
        {"a legal person or abroad code shows none", QStringLiteral("1708"), {{VlTributaveis, 10}}, true, false, false,
         Linhas(1, 0, 0, 0, 0, 0, 0, 0)},
        {"serious illness alone", QStringLiteral("3208"), {{VlMolestia, 5}}, true, false, false,
         Linhas(1, 0, 1, 0, 0, 0, 0, 0)},
        {"compensation, suspended and exempt blocks", QStringLiteral("3208"),
         {{VlCompAnosAnteriores, 1}, {VlSuspDeposito, 1}, {VlOutros, 1}}, false, false, false,
         Linhas(0, 0, 0, 1, 1, 1, 0, 0)},
        {"no blocks in the special sections", QStringLiteral("0473"),
         {{VlTributaveis, 1}, {VlCompAnoCalendario, 1}, {VlSuspRendimentos, 1}, {VlIsento65, 1}}, true, false, true,
         Linhas(1, 0, 0, 0, 0, 0, 0, 0)},
        {"0561 shows the medical-residency grant, never the cup", QStringLiteral("0561"), {{VlBolsa, 1}}, false, true,
         false, Linhas(0, 0, 0, 0, 0, 1, 1, 0)},
        {"0588 shows the cup with the flag", QStringLiteral("0588"), {{VlCopa, 1}}, false, true, false,
         Linhas(0, 0, 0, 0, 0, 1, 1, 1)},
        {"0588 without the flag", QStringLiteral("0588"), {{VlCopa, 1}}, false, false, false,
         Linhas(0, 0, 0, 0, 0, 1, 1, 0)},
    };
    for (const CasoLinhas &c : casos) {
        // The braces zero the whole array for each case. Without them the amounts a case does not
        // list would be indeterminate, and rows could appear at random.
        TValoresTotais v{};
        for (const auto &[i, reais] : c.valores)
            v[size_t(i)] = reais * MoneyUnidade;
        // One comparison covers all the rows, so a case also fails when a row shows that should be
        // hidden.
        EXPECT_EQ(RegrasLinhasTotais(v, c.codigo, c.semDeducoes, c.copa, c.especial), c.esperado) << c.nome;
    }
}

TEST(TotaisPorCodigoRegras, SumsStayExactAndRefuseToWrapRound)
{
    // 0,1 + 0,2 in cents, never through a float.
    EXPECT_EQ(SomaCentavos(1000, 2000), 3000);
    // The sum is brought to whole cents, which are steps of 100 units: 10049 is 1,0049 and falls
    // to 10000.
    EXPECT_EQ(SomaCentavos(10049, 0), 10000);
    // Exactly half a cent goes up: 10050 is 1,0050 and becomes 10100. Together with the line
    // before, this fixes the rounding border to a single unit.
    EXPECT_EQ(SomaCentavos(10050, 0), 10100);
    // The sum would pass the largest Money by 990 units. Signed overflow is undefined in C++, so
    // the function has to notice it before adding and throw, not look at a wrapped result.
    EXPECT_THROW(SomaCentavos(std::numeric_limits<Money>::max() - 10, 1000), std::runtime_error);
}

// --- The walk over fakes ---------------------------------------------------------------

class ItensFalsos : public IItensTotais {
public:
    // The list is taken by value and moved in, so each reader owns its items and stays valid
    // whatever happens to the fake that made it.
    explicit ItensFalsos(std::vector<TItemTotais> itens) : itens_(std::move(itens)) {}
    // Follows the contract of the other Proximo functions here: false at the end leaves the
    // caller's item untouched, and further calls keep giving false.
    bool Proximo(TItemTotais &item) override
    {
        if (i_ >= itens_.size())
            return false;
        item = itens_[i_++];
        return true;
    }

private:
    std::vector<TItemTotais> itens_;
    size_t i_ = 0;
};

// Keeps a source next to its own items, so that one cursor in DadosFalsos serves both ProximaFonte
// and ItensFonte.
struct FonteFalsa {
    TFonteTotais fonte;
    std::vector<TItemTotais> itens;
};

// Stands in for the database. Each section is a plain list that the test fills before the walk,
// and the Proximo functions hand the entries out in list order without sorting or grouping.
// Whatever grouping the tests see is therefore the walk's own work.
class DadosFalsos : public IDadosTotaisCodigo {
public:
    std::vector<TItemTotais> declarante;
    std::vector<FonteFalsa> fontes;
    std::vector<TLinhaRRA> rra;
    std::vector<std::pair<TCodigoExterior, std::vector<TBeneficiarioExterior>>> exterior;
    // These two lists answer the code lookups below. By default 0473 counts as a code for payments
    // abroad and 1708 as one for legal persons only; any code outside them gets false from both.
    QStringList codigosExterior{QStringLiteral("0473")};
    QStringList soPJ{QStringLiteral("1708")};

    // Every call starts again at the first item, because a new reader with its own position is
    // made from a copy of the list.
    std::unique_ptr<IItensTotais> ItensDeclarante() override { return std::make_unique<ItensFalsos>(declarante); }
    // Moves the cursor past the source it returns, so fonte_ is then one more than the index of
    // the current source.
    bool ProximaFonte(TFonteTotais &f) override
    {
        if (fonte_ >= fontes.size())
            return false;
        f = fontes[fonte_++].fonte;
        return true;
    }
    // Gives the items of the source that ProximaFonte returned last, hence the minus one. It must
    // follow a successful ProximaFonte: with fonte_ still 0 the unsigned index would wrap round to
    // a huge number.
    std::unique_ptr<IItensTotais> ItensFonte() override { return std::make_unique<ItensFalsos>(fontes[fonte_ - 1].itens); }
    bool ProximaLinhaRRA(TLinhaRRA &l) override
    {
        if (rra_ >= rra.size())
            return false;
        l = rra[rra_++];
        return true;
    }
    // Opens the next code and sets the beneficiary cursor back to 0. Without that reset a second
    // code would start at the position where the first one ended and lose its first beneficiaries.
    bool ProximoCodigoExterior(TCodigoExterior &c) override
    {
        if (codigo_ >= exterior.size())
            return false;
        c = exterior[codigo_++].first;
        beneficiario_ = 0;
        return true;
    }
    // Reads from the code that ProximoCodigoExterior opened last, so that call has to succeed
    // first. The end of this list ends the code, not the section.
    bool ProximoBeneficiarioExterior(TBeneficiarioExterior &b) override
    {
        const auto &lista = exterior[codigo_ - 1].second;
        if (beneficiario_ >= lista.size())
            return false;
        b = lista[beneficiario_++];
        return true;
    }
    bool CodigoExterior(const QString &c) override { return codigosExterior.contains(c); }
    bool CodigoSoPessoaJuridica(const QString &c) override { return soPJ.contains(c); }

private:
    // These cursors only move forward, apart from the beneficiary's reset at each code. One object
    // therefore serves one walk, and each test builds a new one.
    size_t fonte_ = 0, rra_ = 0, codigo_ = 0, beneficiario_ = 0;
};

// The amounts are whole reais, and the tax withheld is 0 unless given. The description is derived
// from the code, so two items of one code agree in it.
TItemTotais Item(const QString &codigo, const QString &beneficiario, qint64 tributaveis, qint64 retido = 0)
{
    TItemTotais i;
    i.codigo = codigo;
    i.descricao = QStringLiteral("Descrição ") + codigo;
    i.beneficiario = beneficiario;
    i.valores[VlTributaveis] = R(tributaveis);
    i.valores[VlImpostoRetido] = R(retido);
    return i;
}

// The blocks in short: "^" before a block that starts a page, then the kind,
// the code and what the kind prints.
QStringList Percorre(IDadosTotaisCodigo &dados, bool analitico, std::vector<int> *progresso = nullptr)
{
    // The walk keeps a reference or pointer to nothing that outlives this function: it is a local,
    // and the data belongs to the calling test.
    TPercursoTotaisCodigo percurso(dados, analitico, false, 4);
    QStringList saida;
    // One block is reused for every step, so each case of the switch reads just the fields that
    // belong to its kind.
    TBlocoTotais b;
    while (percurso.Proximo(b)) {
        // The page break is taken from any kind of block, not just from code headers, because the
        // second RRA kind breaks the page on a row.
        QString s = b.novaPagina ? QStringLiteral("^") : QString();
        switch (b.tipo) {
        case TBlocoTotais::Codigo:
            s += QStringLiteral("código ") + b.codigo + QStringLiteral(" [") + b.cabecalho.legenda + u']';
            break;
        case TBlocoTotais::Item:
            // The mark " +ded" stands for visible deduction rows. It is read from the block's own
            // rows, so an item and the totals of its code can differ.
            s += QStringLiteral("item ") + b.codigo + u' ' + b.beneficiario + u' ' +
                 FormataValor(b.valores[VlTributaveis]) + (b.linhas.deducoes ? QStringLiteral(" +ded") : QString());
            break;
        case TBlocoTotais::TotaisCodigo:
            // Prints the count, then taxable income and tax withheld around a slash: "2
            // 150,00/10,00" is two items, 150 reais of income and 10 of tax.
            s += QStringLiteral("totais ") + b.codigo + u' ' + QString::number(b.quantidade) + u' ' +
                 FormataValor(b.valores[VlTributaveis]) + u'/' + FormataValor(b.valores[VlImpostoRetido]) +
                 (b.linhas.deducoes ? QStringLiteral(" +ded") : QString());
            break;
        case TBlocoTotais::LinhaRRA:
            s += QStringLiteral("rra ") + b.rra.tipo + u' ' + b.rra.nomeBeneficiario;
            break;
        case TBlocoTotais::TotaisRRA:
            // The months are printed with one decimal, unlike the amounts, and the section's
            // caption is added here because an RRA kind can reach its totals without a code header
            // of its own.
            s += QStringLiteral("totais rra ") + b.rra.tipo + u' ' + QString::number(b.quantidade) + u' ' +
                 FormataValor(b.rra.rendimento) + u' ' + FormataValorUmaDecimal(b.rra.meses) + QStringLiteral(" [") +
                 b.cabecalho.legenda + u']';
            break;
        }
        saida << s;
        // Progress is read after each block, which gives one value per block for the check that it
        // does not go back.
        if (progresso)
            progresso->push_back(percurso.Progresso());
    }
    // One more reading after Proximo has returned false records the value at the end of the walk.
    // It also keeps the list from being empty when there are no blocks.
    if (progresso)
        progresso->push_back(percurso.Progresso());
    return saida;
}

// The months come in tenths, so that halves can be written as integers: 25 times 1000 is 25000
// units, which prints as 2,5. The quantity is the number of items the row stands for, used by the
// synthetic report.
TLinhaRRA LinhaRRA(const QString &tipo, const QString &nome, qint64 rendimento, qint64 mesesDecimos, int quantidade)
{
    TLinhaRRA l;
    l.tipo = tipo;
    l.nomeBeneficiario = nome;
    l.rendimento = R(rendimento);
    l.meses = mesesDecimos * 1000;
    l.quantidade = quantidade;
    return l;
}

DadosFalsos TodasAsSecoes()
{
    DadosFalsos d;
    // Beneficiary B appears under two codes, so a walk that grouped by person would give different
    // blocks. Code 0561 adds up to 150 reais with 10 withheld, and 1708 to 70 with 7.
    d.declarante = {Item(QStringLiteral("0561"), QStringLiteral("A"), 100, 10),
                    Item(QStringLiteral("0561"), QStringLiteral("B"), 50),
                    Item(QStringLiteral("1708"), QStringLiteral("B"), 70, 7)};
    FonteFalsa fundo;
    fundo.fonte.tipo = 0;
    fundo.fonte.ni = QStringLiteral("55.666.777/0001-81");
    fundo.fonte.nome = QStringLiteral("FUNDO");
    fundo.itens = {Item(QStringLiteral("3426"), QStringLiteral("C"), 30)};
    FonteFalsa vazio; // a process without items prints nothing
    vazio.fonte.tipo = 1;
    d.fontes = {fundo, vazio};
    // Kind 1 sums to 30 reais and 2,5 + 1,0 = 3,5 months. It has two rows but 3 + 2 = 5 items,
    // which lets the tests tell the analytic count from the synthetic one.
    d.rra = {LinhaRRA(QStringLiteral("1"), QStringLiteral("D"), 10, 25, 3), LinhaRRA(QStringLiteral("1"), QStringLiteral("E"), 20, 10, 2),
             LinhaRRA(QStringLiteral("2"), QStringLiteral("F"), 5, 30, 1)};
    TCodigoExterior c;
    c.codigo = QStringLiteral("0473");
    // The code's own amounts equal the sums of its beneficiaries, 500 + 300 and 75 + 45, so the
    // expected totals are the same whether they are taken from the code or added up.
    c.rendimento = R(800);
    c.retido = R(120);
    TBeneficiarioExterior b1{QStringLiteral("JOHN"), R(500), R(75)};
    TBeneficiarioExterior b2{QStringLiteral("ANNA"), R(300), R(45)};
    d.exterior = {{c, {b1, b2}}};
    return d;
}

TEST(TotaisPorCodigoPercurso, AnalyticWalksEverySectionInOrderWithItsPageBreaks)
{
    DadosFalsos d = TodasAsSecoes();
    std::vector<int> progresso;
    const QStringList blocos = Percorre(d, true, &progresso);
    const QString rra1 = QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante");
    const QString rra2 = QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça");
    const QString fundo = QStringLiteral("Fundo ou clube de investimentos:");
    const QString exterior = QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior");
    // The whole list is compared, so a missing, extra or misplaced block fails. The first
    // declarant code has no "^", as the report begins on a fresh page anyway. The item of 1708
    // shows deductions while its totals do not: the item's beneficiary sets no limit, but the code
    // does. RRA kind 2 has no code header, so its first row carries the break. The kind 1 totals
    // count the two rows here.
    EXPECT_EQ(blocos, (QStringList{
                          QStringLiteral("código 0561 []"),
                          QStringLiteral("item 0561 A 100,00 +ded"),
                          QStringLiteral("item 0561 B 50,00 +ded"),
                          QStringLiteral("totais 0561 2 150,00/10,00 +ded"),
                          QStringLiteral("código 1708 []"),
                          QStringLiteral("item 1708 B 70,00 +ded"),
                          QStringLiteral("totais 1708 1 70,00/7,00"), // a code for legal persons only
                          QStringLiteral("^código 3426 [") + fundo + u']',
                          QStringLiteral("item 3426 C 30,00 +ded"),
                          QStringLiteral("totais 3426 1 30,00/0,00 +ded"),
                          QStringLiteral("^código 1889 [") + rra1 + u']',
                          QStringLiteral("rra 1 D"),
                          QStringLiteral("rra 1 E"),
                          QStringLiteral("totais rra 1 2 30,00 3,5 [") + rra1 + u']',
                          QStringLiteral("^rra 2 F"),
                          QStringLiteral("totais rra 2 1 5,00 3,0 [") + rra2 + u']',
                          QStringLiteral("^código 0473 [") + exterior + u']',
                          QStringLiteral("item 0473 JOHN 500,00"),
                          QStringLiteral("item 0473 ANNA 300,00"),
                          QStringLiteral("totais 0473 2 800,00/120,00"),
                      }));
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(progresso.empty());
    EXPECT_EQ(progresso.back(), 100);
    // Equal neighbours are allowed: progress may stand still between two blocks but must not fall.
    EXPECT_TRUE(std::is_sorted(progresso.begin(), progresso.end()));
}

TEST(TotaisPorCodigoPercurso, SyntheticPrintsHeadersAndTotalsOnlyAndCountsRraItems)
{
    DadosFalsos d = TodasAsSecoes();
    const QStringList blocos = Percorre(d, false);
    for (const QString &b : blocos) {
        // The trailing space belongs to the text Percorre writes for an item block, so no header
        // or totals text matches by accident.
        EXPECT_FALSE(b.contains(QStringLiteral("item "))) << qPrintable(b);
        EXPECT_FALSE(b.contains(QStringLiteral("rra 1 D"))) << qPrintable(b);
    }
    // Both items are still counted and summed although neither is printed. The figures have to
    // match those of the analytic walk.
    EXPECT_TRUE(blocos.contains(QStringLiteral("totais 0561 2 150,00/10,00 +ded")));
    // The synthetic RRA counts the items of each group and sums their months.
    EXPECT_TRUE(blocos.contains(QStringLiteral("totais rra 1 5 30,00 3,5 [Rendimentos recebidos acumuladamente - RRA - "
                                               "Declarante]")));
    // The abroad section is also reduced to its totals, with the count of both beneficiaries.
    EXPECT_TRUE(blocos.contains(QStringLiteral("totais 0473 2 800,00/120,00")));
}

TEST(TotaisPorCodigoPercurso, EveryRunOfACodeIsOneGroupAndTheFirstSourceBreaksWithoutDeclarantItems)
{
    // The declarant list stays empty, so the fund is the first thing in the report.
    DadosFalsos d;
    // One beneficiary under two codes: two groups.
    FonteFalsa fundo;
    fundo.fonte.tipo = 0;
    // The beneficiary stays the same while the code changes. A break on the person alone would
    // join the two rows into one group of 3 reais.
    fundo.itens = {Item(QStringLiteral("3426"), QStringLiteral("A"), 1), Item(QStringLiteral("5557"), QStringLiteral("A"), 2)};
    d.fontes = {fundo};
    d.exterior.clear();
    const QStringList blocos = Percorre(d, true);
    // The first code carries the page break even though nothing was printed before it. The second
    // code belongs to the same source, so it repeats the caption without starting a new page.
    EXPECT_EQ(blocos, (QStringList{QStringLiteral("^código 3426 [Fundo ou clube de investimentos:]"),
                                   QStringLiteral("item 3426 A 1,00 +ded"), QStringLiteral("totais 3426 1 1,00/0,00 +ded"),
                                   QStringLiteral("código 5557 [Fundo ou clube de investimentos:]"),
                                   QStringLiteral("item 5557 A 2,00 +ded"),
                                   QStringLiteral("totais 5557 1 2,00/0,00 +ded")}));
}

TEST(TotaisPorCodigoPercurso, AbroadCodesNeverShowDeductions)
{
    DadosFalsos d;
    TCodigoExterior c;
    // Neither lookup list of the fake holds 9999, so both answer false for it. The missing
    // deductions must then come from the section the code is printed in.
    c.codigo = QStringLiteral("9999"); // no description row: still its own group
    c.rendimento = R(100);
    d.exterior = {{c, {TBeneficiarioExterior{QStringLiteral("X"), R(100), 0}}}};
    const QStringList blocos = Percorre(d, true);
    // The last block is the code's totals. Any " +ded" at its end would break the comparison.
    EXPECT_EQ(blocos.last(), QStringLiteral("totais 9999 1 100,00/0,00"));
}

// Runs the report over a declaration that the base fixture creates in a real database file, with
// the preview replaced by a host that records the pages.
class TotaisBanco : public RelatorioTeste {
protected:
    // The host is the caller's, so its blocks, counters and texts can still be looked at after the
    // run. It is installed just for the length of this call.
    std::vector<QString> Roda(TZorv &d, bool analitico, RecordingPreviewHost &host)
    {
        ScopedPreviewHost escopo(&host);
        ImprimeBenefPorCodigo(d, *catalogo, true, analitico);
        // The global form pointer has to be null again after each run, also when nothing was
        // printed; otherwise a later run would meet a leftover form.
        EXPECT_EQ(FoRelatoBenefPorCodigo2010, nullptr);
        return host.pageTexts();
    }
};


TEST_F(TotaisBanco, AnalyticPrintsEveryCodeOnceWithItsBlocksAndEverySectionOnItsOwnPages)
{
    auto d = DeclaracaoCompleta();
    RecordingPreviewHost host;
    const std::vector<QString> paginas = Roda(*d, true, host);
    EXPECT_TRUE(host.attached);
    // Declarant, fund, lawsuit, two RRA kinds and payments abroad each start a page, which makes
    // at least six. The test stops here if there are fewer, as it goes on to index the pages.
    ASSERT_GE(paginas.size(), 6u);
    const QString tudo = Tudo(paginas);
    // Items stored out of code order still make one group per code.
    EXPECT_EQ(tudo.count(QStringLiteral("Código de receita: 0561")), 1);
    EXPECT_EQ(tudo.count(QStringLiteral("Código de receita: 0588")), 1);
    // The description follows the code in the totals line of the analytic report, and one
    // occurrence means the group was not closed twice.
    EXPECT_EQ(tudo.count(QStringLiteral("Totais do código 0561 (Rendimento do trabalho assalariado)")), 1);
    // Pins the exact order of title, year, declarant, code and first beneficiary from the top of
    // the first page, with no line in between.
    EXPECT_TRUE(paginas[0].startsWith(QStringLiteral("Totais por código - analítico\nAno-calendário: 2013 Tipo: Original\n"
                                                     "CNPJ Nome empresarial\n11.222.333/0001-81 EMPRESA DECLARANTE SA\n"
                                                     "Código de receita: 0561  Rendimento do trabalho assalariado\n"
                                                     "Beneficiário: 123.456.789-09 - JOAO DA SILVA\n")))
        << qPrintable(paginas[0]);
    // Amounts: the months plus the 13th salary, rounded to cents; the code's sum.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Tributáveis 1.500,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Imposto retido 100,01")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Quantidade de beneficiários  2\nRendimentos\nTributáveis 2.700,10")));
    // 0588 with the cup flag: the grant and the volunteer rows; the other exempt income's description.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Voluntário copa 10,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("AUXILIO CRECHE")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Ano-calendário 5,00 Rendimentos 700,00")));
    // A legal person's block and a code for legal persons only: no deduction rows.
    const QString pj = tudo.mid(tudo.indexOf(QStringLiteral("PRESTADORA LTDA")), 200);
    // The totals line has to follow the tax withheld directly, which proves that no deduction row
    // lies between them. If the name were not found, the extract would come from the start of the
    // report and fail here too.
    EXPECT_TRUE(pj.startsWith(QStringLiteral("PRESTADORA LTDA\nRendimentos\nTributáveis 9.000,00\nImposto retido 135,00\n"
                                             "Totais do código 1708")))
        << qPrintable(pj);
    // Code 5928: no deductions, the serious illness still shows.
    const QString j = tudo.mid(tudo.indexOf(QStringLiteral("Código de receita: 5928")), 200);
    // A missing text proves little by itself. The check after it shows that the 200 characters
    // really cover the block of this code.
    EXPECT_FALSE(j.contains(QStringLiteral("Previdência oficial")));
    EXPECT_TRUE(j.contains(QStringLiteral("Pensão ap. mol. grave 90,00")));

    // Each source, each RRA kind and the payments abroad start a page; the
    // footnote only on the declarant's and the sources' pages.
    int fundo = -1, processo = -1, rra1 = -1, rra2 = -1, exterior = -1;
    // Each index keeps the last page on which its heading was found, and stays at -1 if there was
    // none.
    for (int i = 0; i < int(paginas.size()); ++i) {
        const QString &p = paginas[size_t(i)];
        if (p.contains(QStringLiteral("Fundo ou clube de investimentos:\nCNPJ Nome Empresarial\n55.666.777/0001-81 FUNDO DE INVESTIMENTO XYZ")))
            fundo = i;
        if (p.contains(QStringLiteral("Número do processo CPF Advogado\n00012345620134010000 111.444.777-35 ADVOGADO FULANO")))
            processo = i;
        if (p.contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante")))
            rra1 = i;
        if (p.contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça")))
            rra2 = i;
        if (p.contains(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior")))
            exterior = i;
        // This check must come after the searches above. rra1 is set in the same pass in which its
        // page is met, so that page already counts as one without the footnote, and so do all
        // pages after it.
        const bool nota = p.contains(QStringLiteral("** Os valores incluem o Décimo Terceiro Salário"));
        EXPECT_EQ(nota, rra1 < 0) << "page " << i + 1;
        EXPECT_TRUE(p.contains(QStringLiteral("Declarante: 11.222.333/0001-81 Versão 1.2")));
    }
    // Page 0 belongs to the declarant, so the fund must come later. The strict chain below also
    // catches a missing section, since -1 can't be greater than the index before it.
    EXPECT_GT(fundo, 0);
    EXPECT_GT(processo, fundo);
    EXPECT_GT(rra1, processo);
    EXPECT_GT(rra2, rra1);
    EXPECT_GT(exterior, rra2);
    EXPECT_TRUE(paginas[size_t(rra1)].contains(QStringLiteral("Código de receita: 1889  Rendimentos recebidos acumuladamente\n"
                                                              "Número do processo/requerimento CPF advogado Advogado\n"
                                                              "555 111.444.777-35 ADVOGADO FULANO\n"
                                                              "Natureza : SALARIOS ATRASADOS")));
    EXPECT_TRUE(paginas[size_t(rra2)].contains(QStringLiteral("CPF/CNPJ advogado Advogado/Escritório de advocacia")));
    EXPECT_TRUE(paginas[size_t(rra2)].contains(QStringLiteral("Quantidade de meses 3,0")));
    // Abroad: beneficiaries by code, a code without a description row in its own group.
    const QString ex = paginas[size_t(exterior)];
    EXPECT_TRUE(ex.contains(QStringLiteral("Totais do código 0473 (Rendas e proventos de qualquer natureza)\n"
                                           "Quantidade de beneficiários  2\nRendimentos\nTributáveis 800,00\nImposto retido 120,00")))
        << qPrintable(ex);
    // A code without a description prints its totals line without the brackets, and its one
    // payment is not mixed into the sums of 0473.
    EXPECT_TRUE(ex.contains(QStringLiteral("Totais do código 9999\nQuantidade de beneficiários  1\nRendimentos\n"
                                           "Tributáveis 100,00\nImposto retido 15,00\n")))
        << qPrintable(ex);

    // A picture of the first page and one PDF read back.
    ASSERT_EQ(host.blocks.size(), 1u);
    GravaPagina(*host.blocks[0], 0, QStringLiteral("totais_por_codigo_analitico"));
    // Uses the page index found in the loop above, so the picture follows the section if the
    // number of pages before it changes.
    GravaPagina(*host.blocks[0], exterior, QStringLiteral("totais_por_codigo_exterior"));
    const QString pdf = programa.dir.file(QStringLiteral("totais.pdf"));
    QString erro;
    // Page numbers for the PDF start at 1 and run to availablePages, while GravaPagina and the
    // list of texts count from 0.
    ASSERT_TRUE(host.blocks[0]->writePdf(pdf, 1, host.blocks[0]->availablePages(), QStringLiteral("Totais"), &erro))
        << qPrintable(erro);
    const QString texto = TextoPdf(pdf);
    // The three texts come from the title, a sum in the declarant's part and a later section, so a
    // PDF that holds just its first page would not pass.
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais por código - analítico"))) << qPrintable(texto.left(400));
    EXPECT_TRUE(texto.contains(QStringLiteral("2.700,10")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça")));
}

TEST_F(TotaisBanco, SyntheticShowsCodeHeadersAndTotalsOnlyAndARepeatedRunGivesTheSamePages)
{
    auto d = DeclaracaoCompleta();
    RecordingPreviewHost host;
    const std::vector<QString> paginas = Roda(*d, false, host);
    const QString tudo = Tudo(paginas);
    EXPECT_TRUE(tudo.startsWith(QStringLiteral("Totais por código - sintético")));
    // The title and these two missing captions separate the modes: no beneficiary blocks, and no
    // totals caption, because the figures stand straight under the code header.
    EXPECT_FALSE(tudo.contains(QStringLiteral("Beneficiário:")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("Totais do código")));
    // The count and the sum equal those of the analytic report, now directly below the code line.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Código de receita: 0561  Rendimento do trabalho assalariado\n"
                                             "Quantidade de beneficiários  2\nRendimentos\nTributáveis 2.700,10")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Quantidade de Beneficiários  1\nRendimento tributável 2.500,00")));
    GravaPagina(*host.blocks[0], 0, QStringLiteral("totais_por_codigo_sintetico"));

    RecordingPreviewHost outra;
    // Comparing every page of two runs shows that no sums, page numbers or rows are carried over
    // from one run to the next.
    EXPECT_EQ(Roda(*d, false, outra), paginas);
    RecordingPreviewHost analitico;
    // The returned pages are dropped on purpose; they are read again from the host in the
    // comparison below.
    Roda(*d, true, analitico);
    RecordingPreviewHost deNovo;
    EXPECT_EQ(Roda(*d, true, deNovo), analitico.pageTexts());
    // No message may appear in any of the four runs.
    EXPECT_TRUE(programa.dir.messages.shown.empty());
}

TEST_F(TotaisBanco, NothingToPrintSaysSoAndShowsNoReport)
{
    // The declaration is created without adding any items, so every section is empty.
    auto d = Cria(NovaDeclaracao(QStringLiteral("112223330001"), QStringLiteral("EMPRESA VAZIA SA"), 0));
    RecordingPreviewHost host;
    EXPECT_TRUE(Roda(*d, true, host).empty());
    // The host was never asked for a preview: the user gets the message instead of an empty
    // window.
    EXPECT_EQ(host.previews, 0);
    EXPECT_EQ(programa.dir.messages.lastText(), QStringLiteral("Não existem dados a serem impressos."));
}

TEST_F(TotaisBanco, TheProgressHookCancelsTheRunAndTheNextRunIsWhole)
{
    auto d = DeclaracaoCompleta();
    RecordingPreviewHost inteiro;
    // The complete run comes first, as the measure for both the cancelled run and the one after
    // it.
    const auto todas = Roda(*d, true, inteiro);
    RecordingPreviewHost host;
    {
        ScopedPreviewHost escopo(&host);
        int chamadas = 0;
        // The hook returns true to go on and false to cancel. The first two calls give true and
        // the third gives false, so the run is stopped after it has started. The report is called
        // directly here because Roda takes no hook.
        ImprimeBenefPorCodigo(*d, *catalogo, true, true, [&](int) { return ++chamadas < 3; });
    }
    // A cancelled run must free its form just as a finished one does.
    EXPECT_EQ(FoRelatoBenefPorCodigo2010, nullptr);
    // This also shows that the hook was called at least three times, since otherwise the run would
    // have been complete.
    EXPECT_LT(host.pageTexts().size(), todas.size());
    RecordingPreviewHost depois;
    EXPECT_EQ(Roda(*d, true, depois), todas);
}

TEST_F(TotaisBanco, ThePreviewWindowShowsTheReport)
{
    auto d = DeclaracaoCompleta();
    InstallPreviewWindow();
    bool mostrado = false;
    // The report call below does not return until the window is closed, so the test works from a
    // timer that fires in the window's event loop. It has to be started before that call.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&mostrado, timer] {
        TFoPreview *form = QtPreviewHost::current();
        // Each tick gives up until the window exists, has finished preparing, is visible and holds
        // a page. Acting earlier would read an incomplete page indicator or take a picture of an
        // empty window.
        if (!form || form->isPreparing() || !form->isVisible() || form->preview()->availablePages() == 0)
            return;
        // The timer is stopped first, so that an event loop run by the steps below can't enter
        // this function again. It is freed with deleteLater because it is still emitting the
        // signal being handled.
        timer->stop();
        timer->deleteLater();
        mostrado = true;
        EXPECT_TRUE(form->pageIndicator().startsWith(QStringLiteral("Página 1/"))) << qPrintable(form->pageIndicator());
        form->button(QStringLiteral("ZoomFit"))->click();
        testsupport::GravaTela(form, QStringLiteral("reports"), QStringLiteral("totais_por_codigo_visualizar"));
        // Closing the window lets ImprimeBenefPorCodigo return; without it the test would wait
        // forever.
        form->reject();
    });
    timer->start();
    ImprimeBenefPorCodigo(*d, *catalogo, true, true);
    // The installed host is global. Left in place, it would open a real window in later tests that
    // print without a recording host.
    PreviewHost::setInstance(nullptr);
    // The checks inside the timer function count for nothing if it never got past its waiting, and
    // this flag proves that it did.
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(FoRelatoBenefPorCodigo2010, nullptr);
}

} // namespace
