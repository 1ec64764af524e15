// The complete declaration report on declaration files seeded per scenario:
// where each section starts and its titles, the event line, blocks cut inside
// a list of payments abroad or of dependants, page numbers across blocks, the
// no-data warning, printing to PDF, and the small texts.
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "RelatorioTeste.h"
#include "model/Util.h"
#include "platform/fb/FbError.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"
#include "platform/report/gui/FPreview.h"
#include <QTimer>
#include <QToolButton>
#include "platform/ui/FileDialogs.h"
#include "reports/RelatoDeclaracaoDed.h"

using relatorioteste::Doze;
using relatorioteste::Meses;

namespace {

// A name without digits for each number ("DEPENDENTE BA", ...).
QString Letras(int i, const QString &prefixo = QStringLiteral("DEPENDENTE "))
{
    // Two letters hold the number in base 26: 1 gives "AB", 27 gives "BB" and 60 gives "CI". The
    // length is fixed, so with one prefix no name is part of another and a count of 1 can be
    // trusted. Numbers must stay below 676 to remain within A to Z.
    return prefixo + QChar(u'A' + i / 26) + QChar(u'A' + i % 26);
}

// Each test seeds the declaration file with the rows it needs and runs the report, mostly through
// Executa. The fields below keep what the last run left behind, for checks that the page texts
// cannot answer.
class DeclaracaoCompleta : public relatorioteste::RelatorioTeste {
protected:
    // Every section, each with a little of everything.
    void Completa()
    {
        // Twelve months of 1000 and a thirteenth value of 1000, each with 50 withheld. The twelve
        // add up to 12.000,00 and the thirteenth is kept out of that total, as the first page is
        // expected to show.
        Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("111444777"),
             QStringLiteral("JOAO DA SILVA"),
             Meses(QStringLiteral("VL_RENDIME"), Doze(QStringLiteral("1000")).split(u'|') << QStringLiteral("1000")) +
                 QStringLiteral(", ") +
                 Meses(QStringLiteral("VL_RETIDO"), Doze(QStringLiteral("50")).split(u'|') << QStringLiteral("50")));
        // Gives the declarant's item its two further blocks, suspended taxation and compensation
        // by court decision, which the first page is expected to name.
        Sql({QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_RENDIME_MAR, VL_DEPOSITO_MAR, VL_ANOATUAL_ABR) "
                            "VALUES (1, 300, 30, 12)")});
        Fundo(2, QStringLiteral("445556660001"), QStringLiteral("FUNDO DE INVESTIMENTO ALFA"));
        Item(2, 2, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("998887770001"),
             QStringLiteral("COTISTA EMPRESA SA"), QStringLiteral("VL_RENDIME_JAN=2000, VL_RETIDO_JAN=300"));
        Processo(3, QStringLiteral("00012345620135010001"), 1, QStringLiteral("1"), QStringLiteral("529982247"),
                 QStringLiteral("ADVOGADO PRIMEIRO"));
        Item(3, 3, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("390533447"),
             QStringLiteral("RECLAMANTE TRABALHISTA"), QStringLiteral("VL_RENDIME_JUN=5000, VL_RETIDO_JUN=500"));
        // This row and the next share type, person, process and lawyer and differ in their nature,
        // so the process header should come once with two natures under it. Values lie in January
        // and February here and in May there, which leaves March without a line.
        Rra(1, QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"),
            QStringLiteral("APOSENTADORIA"), QStringLiteral("PROC-1"), QStringLiteral("529982247"),
            QStringLiteral("ADVOGADO PRIMEIRO"), QStringLiteral("VL_RENDIME_JAN=100, VL_RETIDO_FEV=10, QTDE_MESES_JAN=2.5"));
        Rra(2, QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"),
            QStringLiteral("PENSAO"), QStringLiteral("PROC-1"), QStringLiteral("529982247"),
            QStringLiteral("ADVOGADO PRIMEIRO"), QStringLiteral("VL_RENDIME_MAI=200"));
        // Type '2' puts this row in the court's section, on a page of its own. It has no lawyer,
        // which changes the heading of the lawyer's column.
        Rra(3, QStringLiteral("2"), QStringLiteral("390533447"), QStringLiteral("RECLAMANTE TRABALHISTA"),
            QStringLiteral("SALARIO"), QStringLiteral("PROC-2"), QString(), QString(),
            QStringLiteral("VL_RENDIME_JUL=700"));
        Remessa(1, QStringLiteral("2"), QStringLiteral("OVERSEAS TRADING LTD"), QStringLiteral("NIF-77"), 23,
                QStringLiteral("520"));
        // The March payment is stored before the January one, so the order by date on the page
        // cannot come from the order of the rows.
        Pagamento(1, 1, QStringLiteral("2013-03-15"), QStringLiteral("1500"), QStringLiteral("225"));
        Pagamento(2, 1, QStringLiteral("2013-01-10"), QStringLiteral("800"), QStringLiteral("120"));
        // No NIF and both flags at "S": MotivoSemNif gives "País não exige NIF" for that pair.
        // This person has no payments and must be listed all the same.
        Remessa(2, QStringLiteral("1"), QStringLiteral("JOHN SMITH"), QString(), 13, QStringLiteral("ABC"),
                QStringLiteral("S"), QStringLiteral("S"));
        Operadora(1, QStringLiteral("776665550001"), QStringLiteral("OPERADORA SAUDE SA"), QStringLiteral("123456"));
        Titular(1, 1, QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"), QStringLiteral("1200"));
        Dependente(1, 1, QStringLiteral("ANA DA SILVA"), QStringLiteral("20050315"), QStringLiteral("04"),
                   QStringLiteral("600"));
        // No date of birth, and 99 as the relation. On the page the name is followed directly by
        // the value, so both columns stay blank.
        Dependente(2, 1, QStringLiteral("PEDRO DA SILVA"), QString(), QStringLiteral("99"), QStringLiteral("100"));
    }

    // Runs the report into a recording preview and returns the text of its pages. The number is
    // the pages per block; with the default 0 the whole report comes as one block. The setting is
    // global, so it is written on each run, also when it is the default.
    std::vector<QString> Executa(int blocos = 0)
    {
        SetReportBlockPages(blocos);
        RecordingPreviewHost host;
        ScopedPreviewHost escopo(&host);
        ImprimeDeclaracaoDed(*declaracao, *catalogo, true, 1);
        previews = host.previews;
        blocosFeitos = int(host.blocks.size());
        // Blocks without an available page are left out. The shared pointers keep the pages alive
        // after the host is gone, for the pictures taken later. They are added to the list, so a
        // test should run this once.
        for (const auto &b : host.blocks)
            if (b && b->availablePages() > 0)
                primeiraPagina.push_back(b);
        return host.pageTexts();
    }

    int previews = 0;
    int blocosFeitos = 0;
    // Holds each block that has pages, in the order they were made. Index 0 is the first block,
    // not the first page.
    std::vector<std::shared_ptr<ReportPages>> primeiraPagina;
};

// Seven pages are expected: the declarant's page and one for each of the six sections, in a fixed
// order. The rest checks that each page holds its own section's details and nothing of its
// neighbours'.
TEST_F(DeclaracaoCompleta, EverySectionStartsOnAPageOfItsOwnUnderItsTitle)
{
    Completa();
    const std::vector<QString> p = Executa();
    // Stops the test before the pages are indexed. The seventh page is looked at after the exact
    // count has been checked further down.
    ASSERT_GE(p.size(), 6u);
    // The report's global pointer must be null again once the call has returned.
    EXPECT_EQ(FoRelatoDeclaracaoDed, nullptr);
    // First page: header, declarant block, the declarant's item.
    EXPECT_TRUE(p[0].contains(QStringLiteral("Declaração completa"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("Ano-calendário: 2013")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Tipo: Original")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Responsável pelo preenchimento")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("11.222.333/0001-81 EMPRESA DECLARANTE LTDA")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Maria Davila Souza"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("0561 111.444.777-35 JOAO DA SILVA")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Tributação com exigibilidade suspensa")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Compensação por decisão judicial")));
    // Twelve months of 1.000,00, the 13th after the total.
    EXPECT_TRUE(p[0].contains(QStringLiteral("1.000,00 12.000,00 1.000,00"))) << p[0].toStdString();
    // The fund's section has to wait for the next page, even if there is room left under the
    // declarant's item.
    EXPECT_FALSE(p[0].contains(QStringLiteral("Fundo ou clube")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Declarante: 11.222.333/0001-81")));

    // Pagina gives the index of the first page that contains the text, counted from 0, so index 1
    // is the sheet numbered 2.
    const int fundo = Pagina(p, QStringLiteral("Fundo ou clube de investimentos"));
    const int processo = Pagina(p, QStringLiteral("Justiça do trabalho/federal/estadual/Distrito Federal"));
    const int rra1 = Pagina(p, QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante"));
    const int rra2 = Pagina(p, QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça"));
    const int exterior = Pagina(p, QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior"));
    const int saude = Pagina(p, QStringLiteral("Plano privado de assistência à saúde - coletivo empresarial"));
    EXPECT_EQ(fundo, 1);
    EXPECT_EQ(processo, 2);
    EXPECT_EQ(rra1, 3);
    EXPECT_EQ(rra2, 4);
    EXPECT_EQ(exterior, 5);
    EXPECT_EQ(saude, 6);
    ASSERT_EQ(p.size(), 7u);
    // Only the first page carries the declarant block.
    EXPECT_FALSE(p[1].contains(QStringLiteral("Responsável pelo preenchimento")));
    // The text stops before the check digits, so this line does not depend on them.
    EXPECT_TRUE(p[1].contains(QStringLiteral("44.555.666/0001-")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("FUNDO DE INVESTIMENTO ALFA")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("COTISTA EMPRESA SA")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("00012345620135010001")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("529.982.247-25  ADVOGADO PRIMEIRO"))) << p[2].toStdString();
    // Two rows of one process and lawyer: the process header once.
    EXPECT_EQ(p[3].count(QStringLiteral("Número do processo/requerimento")), 1) << p[3].toStdString();
    // Both rows keep their own nature under the single process header.
    EXPECT_EQ(p[3].count(QStringLiteral("Natureza do rendimento recebido acumuladamente:")), 2);
    EXPECT_TRUE(p[3].contains(QStringLiteral("CPF advogado")));
    EXPECT_FALSE(p[3].contains(QStringLiteral("Março")));   // no value in March
    // Income of 100, five columns at zero and 2.5 months. The 10 withheld is stored in February,
    // so it does not appear on this line.
    EXPECT_TRUE(p[3].contains(QStringLiteral("Janeiro 100,00 0,00 0,00 0,00 0,00 0,00 2,5")));
    EXPECT_TRUE(p[4].contains(QStringLiteral("Número do processo/requerimento")));
    // The heading follows the lawyer's number: "CPF advogado" for the 9 digits on the page before,
    // "CNPJ advogado" for 12 digits, and this double form when the row has no lawyer.
    EXPECT_TRUE(p[4].contains(QStringLiteral("CPF/CNPJ advogado")));
    // Abroad: both beneficiaries on one page, the payments by date.
    EXPECT_TRUE(p[5].contains(QStringLiteral("OVERSEAS TRADING LTD")));
    EXPECT_TRUE(p[5].contains(QStringLiteral("Alemanha")));
    EXPECT_TRUE(p[5].contains(QStringLiteral("A fonte pagadora é controlada ou coligada")));
    // Compares positions in the text: the payment of January must come before the one of March,
    // although it was stored after it.
    EXPECT_LT(p[5].indexOf(QStringLiteral("10/01/2013")), p[5].indexOf(QStringLiteral("15/03/2013")));
    EXPECT_TRUE(p[5].contains(QStringLiteral("R$ 1.500,00 R$ 225,00")));
    EXPECT_TRUE(p[5].contains(QStringLiteral("JOHN SMITH")));
    EXPECT_TRUE(p[5].contains(QStringLiteral("País não exige NIF")));
    // Health plan: operator, holder, dependants with relation and date.
    EXPECT_TRUE(p[6].contains(QStringLiteral("12345-6")));
    EXPECT_TRUE(p[6].contains(QStringLiteral("OPERADORA SAUDE SA")));
    EXPECT_TRUE(p[6].contains(QStringLiteral("ANA DA SILVA 15/03/2005 Filho(a) R$ 600,00"))) << p[6].toStdString();
    EXPECT_TRUE(p[6].contains(QStringLiteral("PEDRO DA SILVA R$ 100,00")));
    EXPECT_TRUE(p[6].contains(QStringLiteral("Página 7")));

    // Pictures of the first page and of a section page, to look at.
    ASSERT_FALSE(primeiraPagina.empty());
    const QString pasta = QStringLiteral("DeclaracaoCompleta");
    // Page indexes count within the block. Here the whole report is one block, so 3 and 5 are the
    // same pages as p[3] and p[5] above.
    SalvaPagina(*primeiraPagina[0], 0, pasta, QStringLiteral("primeira"));
    SalvaPagina(*primeiraPagina[0], 3, pasta, QStringLiteral("rra"));
    SalvaPagina(*primeiraPagina[0], 5, pasta, QStringLiteral("exterior"));
}

// The declarant has no item, yet the funds are enough for a report. Its block still takes the
// first page, and the first fund begins on the second.
TEST_F(DeclaracaoCompleta, ADeclarationWithoutItemsOfItsOwnStartsItsFundOnPageTwo)
{
    Fundo(2, QStringLiteral("445556660001"), QStringLiteral("FUNDO SEM ITENS PROPRIOS"));
    Item(2, 2, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("998887770001"),
         QStringLiteral("COTISTA EMPRESA SA"), QStringLiteral("VL_RENDIME_JAN=2000"));
    // A second fund, stored without any item.
    Fundo(3, QStringLiteral("445556660002"), QStringLiteral("FUNDO VAZIO"));
    const std::vector<QString> p = Executa();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Responsável pelo preenchimento")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Fundo ou clube")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("FUNDO SEM ITENS PROPRIOS")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("COTISTA EMPRESA SA")));
    // A fund without items prints its header page only.
    EXPECT_TRUE(p[2].contains(QStringLiteral("FUNDO VAZIO")));
}

TEST_F(DeclaracaoCompleta, OnlyAnAccumulatedIncomeRowOfTheCourtIsPrinted)
{
    // Two months at 99,999,999,999.99 each. Their sum of 199,999,999,999.98 needs one more digit
    // than either value, which tests both the arithmetic and the width of the total. The lawyer's
    // number has 12 digits, so the headings are those of a law firm.
    Rra(1, QStringLiteral("2"), QStringLiteral("390533447"), QStringLiteral("RECLAMANTE"), QStringLiteral("SALARIO"),
        QStringLiteral("PROC-9"), QStringLiteral("112223330002"), QStringLiteral("ESCRITORIO ADV"),
        QStringLiteral("VL_RENDIME_JUL=99999999999.99, VL_RENDIME_AGO=99999999999.99"));
    const std::vector<QString> p = Executa();
    // The declarant's page and the court's section: the RRA section of the declarant must not
    // leave a page when it has no rows.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[1].contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("CNPJ advogado")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Escritório de advocacia")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Total 199.999.999.999,98"))) << p[1].toStdString();
}

// Nothing is seeded, so the declaration has its declarant and no items, funds or other rows. The
// user gets one message and the preview is not opened.
TEST_F(DeclaracaoCompleta, NothingToPrintIsSaidAndNoPreviewOpens)
{
    const std::vector<QString> p = Executa();
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
    EXPECT_EQ(programa.dir.messages.shown[0].text, QStringLiteral("Não existem dados a serem impressos."));
}

// Whether there is anything to print is asked of the first item of the
// declarant's source, before the report shows anything: in a source of 2,000
// items as in one of 200, no statement of the question collects the source's
// items through an index range (the engine would walk every entry of the
// range before its first row).
TEST_F(DeclaracaoCompleta, TheNoDataQuestionAsksTheEngineAsMuchInABigSourceAsInASmallOne)
{
    // Number of items already stored. The first pass adds keys 1 to 200; the second starts from
    // 200 and adds 201 to 2000, so no key is inserted twice. The rows are numbered by joining a
    // list of 0 to 99 with itself, because a single recursion of 2,000 steps would pass Firebird's
    // limit of 1,024 levels.
    int guardados = 0;
    for (const int n : {200, 2000}) {
        // Both sizes run the same checks, so a failure has to say which one it belongs to.
        SCOPED_TRACE(testing::Message() << n << " items");
        // Items guardados + 1 .. n of the declarant's source.
        Sql({QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                            "WITH RECURSIVE D (K) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT K + 1 FROM D "
                            "WHERE K < 99) SELECT 1 + A.K * 100 + B.K, 1, '0561', '1', 100000000 + A.K * 100 + B.K "
                            "FROM D A CROSS JOIN D B WHERE A.K * 100 + B.K BETWEEN %1 AND %2")
                 .arg(guardados)
                 .arg(n - 1)});
        guardados = n;
        // A new report for each size, so that no answer is carried over from the smaller source.
        TFoRelatoDeclaracaoDed relato;
        ASSERT_TRUE(relato.Carrega(*declaracao, *catalogo, 1));
        // Recording is on around SemDados alone. The statements that Carrega runs are not part of
        // the question and would blur the result.
        fb::Diagnostics::recordPlans(true);
        const bool semDados = relato.SemDados();
        fb::Diagnostics::recordPlans(false);
        EXPECT_FALSE(semDados);
        const QStringList planos = fb::Diagnostics::recordedPlans();
        // With no plan recorded the loop below would check nothing and still pass.
        ASSERT_FALSE(planos.isEmpty());
        for (const QString &plano : planos)
            EXPECT_FALSE(testsupport::ColheFaixaDeItens(plano)) << qPrintable(plano);
    }
}

TEST_F(DeclaracaoCompleta, ABlockCutInsideThePaymentsOfABeneficiaryAbroadGoesOnWithTheRest)
{
    // One beneficiary with more payments than a page holds. With blocks of one page the cut is
    // bound to fall inside the list.
    Remessa(1, QStringLiteral("2"), QStringLiteral("MANY PAYMENTS LTD"), QStringLiteral("NIF-1"), 23,
            QStringLiteral("500"));
    // Payment i falls i days after 1 January, so the dates run from 2 January to 12 March without
    // repeating. The date can therefore stand for the payment when the text is searched.
    for (int i = 1; i <= 70; ++i)
        Pagamento(i, 1, QDate(2013, 1, 1).addDays(i).toString(Qt::ISODate), QString::number(i), QStringLiteral("1"));
    Remessa(2, QStringLiteral("1"), QStringLiteral("SECOND PERSON"), QStringLiteral("NIF-2"), 13, QString());
    // The second person's payment is dated in May, outside the range above, so it cannot disturb
    // the count of the dates.
    Pagamento(71, 2, QStringLiteral("2013-05-05"), QStringLiteral("9999"), QStringLiteral("1"));
    const std::vector<QString> p = Executa(1);
    ASSERT_GE(p.size(), 3u);
    // The first page belongs to the declarant, so the payments must take at least two blocks more.
    EXPECT_GE(blocosFeitos, 3);
    QString tudo;
    for (const QString &t : p)
        tudo += t + u'\n';
    // Every payment once, in order, and the beneficiary after them.
    int anterior = -1;
    // A count of 1 catches both a payment lost at a cut and one printed again after it. The
    // growing position catches payments out of order.
    for (int i = 1; i <= 70; ++i) {
        const QString data = QDate(2013, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(tudo.count(data), 1) << qPrintable(data);
        const int pos = tudo.indexOf(data);
        EXPECT_GT(pos, anterior) << qPrintable(data);
        anterior = pos;
    }
    // The second person must follow the last of the 70 payments, which shows that the cut did not
    // make the report move on to the next beneficiary too soon.
    EXPECT_GT(tudo.indexOf(QStringLiteral("SECOND PERSON")), anterior);
    EXPECT_TRUE(tudo.contains(QStringLiteral("R$ 9.999,00")));
    // A continued list says again whose payments it shows; page numbers run on.
    const int segundo = Pagina(p, QStringLiteral("MANY PAYMENTS LTD"));
    // Index 1, because the page before it holds just the declarant's block.
    EXPECT_EQ(segundo, 1);
    EXPECT_TRUE(p[2].contains(QStringLiteral("MANY PAYMENTS LTD"))) << p[2].toStdString();
    EXPECT_TRUE(p[2].contains(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("Página 3")));
    EXPECT_FALSE(p[2].contains(QStringLiteral("Responsável pelo preenchimento")));
}

TEST_F(DeclaracaoCompleta, ABlockCutInsideTheDependantsOfAHolderGoesOnWithTheRest)
{
    // Two levels lie above the list that gets cut here, the operator and the holder. Both have to
    // be found again by the block that goes on.
    Operadora(1, QStringLiteral("776665550001"), QStringLiteral("OPERADORA UM"), QStringLiteral("123456"));
    Titular(1, 1, QStringLiteral("111444777"), QStringLiteral("TITULAR COM MUITOS"), QStringLiteral("10"));
    // The date of birth is the same for all, so the dependants are told apart by the names that
    // Letras makes.
    for (int i = 1; i <= 60; ++i)
        Dependente(i, 1, Letras(i), QStringLiteral("20000101"),
                   QStringLiteral("04"), QString::number(i));
    // A second holder and a second operator come after the long list, to show that each level
    // moves on to its next row once the dependants are done.
    Titular(2, 1, QStringLiteral("390533447"), QStringLiteral("TITULAR SEGUINTE"), QStringLiteral("20"));
    Operadora(2, QStringLiteral("776665550002"), QStringLiteral("OPERADORA DOIS"), QStringLiteral("654321"));
    const std::vector<QString> p = Executa(1);
    QString tudo;
    for (const QString &t : p)
        tudo += t + u'\n';
    int anterior = -1;
    for (int i = 1; i <= 60; ++i) {
        const QString nome = Letras(i);
        // The same test as for the payments: once each, and each after the one before.
        EXPECT_EQ(tudo.count(nome), 1) << qPrintable(nome);
        EXPECT_GT(tudo.indexOf(nome), anterior);
        anterior = tudo.indexOf(nome);
    }
    EXPECT_GT(tudo.indexOf(QStringLiteral("TITULAR SEGUINTE")), anterior);
    const int dois = Pagina(p, QStringLiteral("OPERADORA DOIS"));
    // Stops here if the second operator was not found past page 2, as the lines below read p[2].
    ASSERT_GT(dois, 1);
    // The block that goes on with the dependants shows their operator and holder.
    EXPECT_TRUE(p[2].contains(QStringLiteral("OPERADORA UM"))) << p[2].toStdString();
    EXPECT_TRUE(p[2].contains(QStringLiteral("TITULAR COM MUITOS")));
}

TEST_F(DeclaracaoCompleta, PageNumbersRunOnAcrossBlocksAndTheDeclarantBlockIsNotRepeated)
{
    // Twelve people with a value in each of the twelve months, enough to spread over at least four
    // pages and so over more than one block of two.
    for (int i = 1; i <= 12; ++i)
        Item(i, 1, QStringLiteral("0561"), QStringLiteral("1"), QString::number(100000000 + i),
             Letras(i, QStringLiteral("PESSOA ")),
             Meses(QStringLiteral("VL_RENDIME"), Doze(QStringLiteral("10")).split(u'|')));
    const std::vector<QString> p = Executa(2);
    ASSERT_GE(p.size(), 4u);
    EXPECT_GE(blocosFeitos, 2);
    for (size_t i = 0; i < p.size(); ++i) {
        // The number is anchored to the end of the page text, so "Página 1" is not satisfied by
        // "Página 10", and the page number must be the last thing printed.
        EXPECT_TRUE(p[i].contains(QRegularExpression(QStringLiteral("Página %1$").arg(i + 1)))) << p[i].toStdString();
        // Compares two truth values: the block must be on the first page and missing from the
        // others, including the first page of each later block.
        EXPECT_EQ(p[i].contains(QStringLiteral("Responsável pelo preenchimento")), i == 0);
    }
    QString tudo;
    for (const QString &t : p)
        tudo += t + u'\n';
    // No person may be lost or repeated where one block ends and the next begins.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(tudo.count(Letras(i, QStringLiteral("PESSOA "))), 1);
}

TEST_F(DeclaracaoCompleta, PrintedStraightTheBlocksMakeOnePdf)
{
    Completa();
    // Blocks of two pages, so the report has to be put together from several blocks in one print
    // job.
    SetReportBlockPages(2);
    ScriptedFileDialogs dialogos;
    ScopedFileDialogs escopo(&dialogos);
    const QString pdf = programa.dir.file(QStringLiteral("completa.pdf"));
    // One path is queued for the whole run, to be used by all the blocks.
    dialogos.answers.push_back(pdf);
    RecordingPreviewHost host;
    ScopedPreviewHost escopoHost(&host);
    // The third argument is false here, which sends the report to the printer and leaves the
    // preview host unused.
    ImprimeDeclaracaoDed(*declaracao, *catalogo, false, 1);
    EXPECT_EQ(host.previews, 0);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = TextoPdf(pdf);
    // Every block in the one file, numbered on from block to block.
    const int paginas = int(texto.count(u'\f'));
    // pdftotext ends each page with a form feed, so their number is the number of pages. The same
    // data takes seven pages as a single block, and more once it is cut into blocks.
    EXPECT_GT(paginas, 7);
    // The footer names the declarant, so it must be found as many times as there are pages.
    EXPECT_EQ(texto.count(QStringLiteral("Declarante: 11.222.333/0001-81")), paginas);
    // The last page must carry the total as its number: numbering that began again in a later
    // block would end lower.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Página\\s+%1\\s*\\f$").arg(paginas)))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Declaração completa")));
    EXPECT_TRUE(texto.contains(QStringLiteral("OVERSEAS TRADING LTD")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Plano privado de assistência à saúde")));
}

// A payment abroad's kind of income ("100-Rendimentos de empresa de
// transporte terrestre, marítimo ou aéreo") is wider than its column: it
// reads whole on the page, on as many lines as it takes, and none of its
// words runs into the form of taxation beside it.
TEST_F(DeclaracaoCompleta, APaymentsDescriptionsWiderThanTheirColumnsPrintWholeClearOfTheNext)
{
    Remessa(1, QStringLiteral("2"), QStringLiteral("OVERSEAS TRADING LTD"), QStringLiteral("NIF-77"), 23,
            QStringLiteral("520"));
    // Amounts of eleven digits before the decimals fill the value columns too, so any text that
    // spills over would meet them.
    Pagamento(1, 1, QStringLiteral("2013-03-15"), QStringLiteral("99999999999.99"), QStringLiteral("99999999999.98"));
    ScriptedFileDialogs dialogos;
    ScopedFileDialogs escopo(&dialogos);
    const QString pdf = programa.dir.file(QStringLiteral("remessa.pdf"));
    dialogos.answers.push_back(pdf);
    RecordingPreviewHost host;
    ScopedPreviewHost escopoHost(&host);
    ImprimeDeclaracaoDed(*declaracao, *catalogo, false, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    // A description may be broken over several lines. The text is searched after its spacing has
    // been reduced, so the phrases below can be found whole.
    const QString texto = testsupport::EspacosSimples(testsupport::TextoPdfBruto(pdf), true);
    // The descriptions are UTF-8 literals with accents, hence fromUtf8 for the search.
    for (const char *descricao : {"0473-Rendas e proventos de qualquer natureza",
                                  "100-Rendimentos de empresa de transporte terrestre, marítimo ou aéreo",
                                  "10-Retenção do IRRF - alíquota padrão"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(descricao))) << descricao << "\n" << texto.toStdString();
    const auto palavras = testsupport::PalavrasPdf(pdf);
    // The offending words are joined and compared with an empty text, so a failure prints the
    // words themselves and not just a number.
    EXPECT_EQ(testsupport::Sobrepostas(palavras).join(u'\n').toStdString(), "");
    EXPECT_EQ(testsupport::ForaDaMargem(palavras, 0).join(u'\n').toStdString(), "");
}

// Two runs on the same five items: the first hook lets the report finish and must see 100 last,
// the second stops it halfway.
TEST_F(DeclaracaoCompleta, ProgressReachesTheEndAndTheHookCancels)
{
    for (int i = 1; i <= 5; ++i)
        Item(i, 1, QStringLiteral("0561"), QStringLiteral("1"), QString::number(100000000 + i),
             Letras(i, QStringLiteral("PESSOA ")), QStringLiteral("VL_RENDIME_JAN=10"));
    RecordingPreviewHost host;
    ScopedPreviewHost escopo(&host);
    std::vector<int> vistos;
    ImprimeDeclaracaoDed(*declaracao, *catalogo, true, 1, [&](int p) {
        vistos.push_back(p);
        return true;
    });
    ASSERT_FALSE(vistos.empty());
    EXPECT_EQ(vistos.back(), 100);
    int chamadas = 0;
    // The first call counts 1 and goes on; the second counts 2, returns false and cancels the run.
    ImprimeDeclaracaoDed(*declaracao, *catalogo, true, 1, [&](int) { return ++chamadas < 2; });
    const std::vector<QString> p = host.pageTexts();
    // The page begun before the cancelling is still shown, but it lacks the third person, so the
    // run stopped before reaching that item.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_FALSE(p[0].contains(Letras(3, QStringLiteral("PESSOA "))));
}

// Drives the real window from a timer, because the printing call does not return until the window
// closes. The handler uses the test's variables by reference, which holds since they outlive that
// call.
TEST_F(DeclaracaoCompleta, ThePreviewWindowPagesThroughTheBlocksWithTheNextPagesButton)
{
    Completa();
    SetReportBlockPages(3);
    InstallPreviewWindow();
    QStringList indicadores;
    int passo = 0;
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&] {
        TFoPreview *form = QtPreviewHost::current();
        // A block is ready once Print is back on.
        if (!form || form->isPreparing() || !form->isVisible() || !form->button(QStringLiteral("Print"))->isEnabled())
            return;
        // The button that asks for the next block. It must be enabled while more pages are to come
        // and disabled on the last block.
        QToolButton *proximas = form->button(QStringLiteral("ProximasPaginas"));
        const QString dir = testsupport::buildDir() + QStringLiteral("/screens/DeclaracaoCompleta");
        QDir().mkpath(dir);
        // Noted once for each block, since the handler gets this far only when a block is ready.
        indicadores << form->pageIndicator();
        if (passo == 0) {
            EXPECT_TRUE(proximas->isEnabled());
            EXPECT_TRUE(form->button(QStringLiteral("Print"))->isEnabled());
            form->grab().save(dir + QStringLiteral("/visualizar.png"));
        }
        // Steps through the report: the first two visits see 3 pages and click, the third sees 2
        // pages with the button off and goes on to close. The limit of 5 keeps the test from
        // clicking without end if the button stayed enabled.
        if (proximas->isEnabled() && passo < 5) {
            ++passo;
            proximas->click();
            return;
        }
        timer->stop();
        timer->deleteLater();
        // On the last block there is nothing more to fetch.
        EXPECT_FALSE(proximas->isEnabled());
        form->reject();
    });
    timer->start();
    ImprimeDeclaracaoDed(*declaracao, *catalogo, true, 1);
    // The window was installed as the global preview host, so it is taken out again for the tests
    // that follow.
    PreviewHost::setInstance(nullptr);
    // Blocks of three pages, the last one shorter.
    EXPECT_EQ(indicadores, (QStringList{QStringLiteral("Página 1/3"), QStringLiteral("Página 1/3"),
                                        QStringLiteral("Página 1/2")}))
        << indicadores.join(u',').toStdString();
    // Two clicks for three blocks. The pages come to 3 + 3 + 2 = 8.
    EXPECT_EQ(passo, 2);
}

TEST(DeclaracaoCompletaTextos, EventLine)
{
    // Without the special flag the line is empty, whatever the date. A company gets "Extinção",
    // and a person gets the closing of an estate for type 1 or the final departure for type 2. The
    // date 30/12/1899 stands for no date: it leaves its place blank and the rest of the line
    // stays. The spaces around the dash differ between company and person and are compared
    // exactly.
    struct Caso {
        bool especial;
        bool cnpj;
        const char *data;
        int tipo;
        const char *linha;
    } casos[] = {
        {false, true, "31/03/2013", 0, ""},
        {true, true, "31/03/2013", 0, "Data do evento: 31/03/2013  -   Extinção"},
        {true, true, "30/12/1899", 0, "Data do evento:   -   Extinção"},
        {true, false, "15/06/2013", 1, "Data do evento: 15/06/2013 - Encerramento de espólio"},
        {true, false, "15/06/2013", 2, "Data do evento: 15/06/2013 - Saída definitiva do país"},
        {true, false, "30/12/1899", 2, "Data do evento:  - Saída definitiva do país"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LinhaEventoDeclaracaoCompleta(c.especial, c.cnpj, QString::fromLatin1(c.data), c.tipo),
                  QString::fromUtf8(c.linha));
}

TEST(DeclaracaoCompletaTextos, RelationWaiverAndDates)
{
    // Three outcomes: a known code gives its sentence, the codes in the loop give the sentence for
    // no relation, and 580 gives an empty text.
    EXPECT_EQ(TextoRelacaoFonteBeneficiario(QStringLiteral("500")),
              QStringLiteral("Fonte pagadora é matriz da beneficiária no exterior."));
    for (const char *c : {"ABC", "", "900"})
        EXPECT_EQ(TextoRelacaoFonteBeneficiario(QString::fromLatin1(c)),
                  QStringLiteral("Não há relação entre a fonte pagadora e a beneficiária no exterior."));
    EXPECT_EQ(TextoRelacaoFonteBeneficiario(QStringLiteral("580")), QString());
    // The second flag counts once the first is "S": with "S" the country does not require the NIF,
    // with "N" the beneficiary is exempt. If the first is "N" there is no reason to print.
    EXPECT_EQ(MotivoSemNif(QStringLiteral("S"), QStringLiteral("S")), QStringLiteral("País não exige NIF"));
    EXPECT_EQ(MotivoSemNif(QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("Beneficiário dispensado do NIF"));
    EXPECT_EQ(MotivoSemNif(QStringLiteral("N"), QString()), QString());
    // Eight digits as year, month and day: 20050315 becomes 15/03/2005. An empty field and one
    // filled with eight blanks both print as nothing.
    EXPECT_EQ(DataAnoMesDiaImpressa(QStringLiteral("20050315")), QStringLiteral("15/03/2005"));
    EXPECT_EQ(DataAnoMesDiaImpressa(QString()), QString());
    EXPECT_EQ(DataAnoMesDiaImpressa(QStringLiteral("        ")), QString());
    // The same date that means no date in the event line prints as an empty text here.
    EXPECT_EQ(DataArmazenadaImpressa(QStringLiteral("30/12/1899")), QString());
}

TEST(DeclaracaoCompletaTextos, ValuesAboveOneBillionTakeTheSmallerFont)
{
    ReportLabel l(QStringLiteral("v"));
    // The value counts ten-thousandths: 10,000,000,000,000 is exactly 1,000,000,000.00. At that
    // limit the label keeps its 8-point font.
    TFoRelatoDeclaracaoDed::FormataValor(&l, Q_INT64_C(10000000000000));
    EXPECT_EQ(l.text(), QStringLiteral("1.000.000.000,00"));
    EXPECT_EQ(l.font().pointSizeF(), 8);
    // 100 ten-thousandths more is one cent above the limit, and the font drops to 7 points. The
    // same label is used again, so the size has to be set anew on each call.
    TFoRelatoDeclaracaoDed::FormataValor(&l, Q_INT64_C(10000000000100));
    EXPECT_EQ(l.font().pointSizeF(), 7);
}

} // namespace
