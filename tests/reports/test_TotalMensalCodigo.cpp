// The report "Total mensal por código": the group query's text, the other
// queries, the monthly fold of the payments abroad, the row rules by code and
// source kind, and runs over a real declaration file read from the recorded
// pages, a PDF, a picture of a page and a failure while the figures are read.
#include <QFile>
#include <gtest/gtest.h>

#include "RelatoriosTotaisTeste.h"
#include "platform/report/ReportPreview.h"
#include "reports/FRelatoTotalMensalCodigo2010.h"
#include "reports/TotalMensalCodigo.h"

using namespace totaisteste;

namespace {
// Whole reais in the Money scale. The anonymous namespace keeps it apart from functions of the
// same name in other test files.
Money R(qint64 reais) { return reais * MoneyUnidade; }

// --- The queries ------------------------------------------------------------------------

TEST(TotalMensalConsultas, TheGroupQueryHasItsFiveKindsInOrderAndTheYearWrittenIn)
{
    // The query is checked as a list of lines, so the positions below pin the order of the
    // columns. In a union the parts must match column by column, and a shifted line would put
    // amounts under the wrong name.
    const QStringList linhas = TextoConsultaGrupos(QStringLiteral("2013")).split(u'\n');
    EXPECT_EQ(linhas.first(), QStringLiteral("Select CAST(0 AS INTEGER) as  tipo, CAST(TRIB_TRIBU AS VARCHAR(4)) AS "
                                             "TRIB_TRIBU, CAST(CODRET.pf_pj_ambos AS VARCHAR(1)) AS PF_PJ_AMBOS,"));
    EXPECT_EQ(linhas.at(1), QStringLiteral("       CAST(FONTES.nr_pf_pj AS VARCHAR(20)) AS CPFCNPJ,"));
    // The amounts start at index 3, after the three lines with kind, code, beneficiary kind and
    // source.
    EXPECT_EQ(linhas.at(3), QStringLiteral(" sum(cast(VL_RENDIME_JAN as numeric(18,2))) as  VL_RENDIME_JAN,"));
    // There are 104 amounts, at the indexes 3 to 106. The last one has no comma, because the from
    // clause follows it at 107.
    EXPECT_EQ(linhas.at(3 + 103), QStringLiteral(" sum(cast(VL_MOLESTIA_13 as numeric(18,2))) as  VL_MOLESTIA_13"));
    EXPECT_EQ(linhas.at(107), QStringLiteral(" from zorv_itens inner join fontes on zorv_itens.e_fonte_dk = fontes.fonte_dk"));
    EXPECT_EQ(linhas.mid(109, 3), (QStringList{QStringLiteral(" where fontes.fonte_dk = 1"),
                                               QStringLiteral(" and codret.anexo = '0'"),
                                               QStringLiteral(" and codret.ano = '2013'")}));
    // The first part takes 109 + 3 + 3 = 115 lines, at the indexes 0 to 114, so the first union
    // stands at 115.
    EXPECT_EQ(linhas.at(115), QStringLiteral(" union"));
    // The count matches whole lines. The first union is written with a leading space and is not
    // among these three, which makes four unions for the five parts.
    EXPECT_EQ(linhas.count(QStringLiteral("union")), 3);
    EXPECT_TRUE(linhas.contains(QStringLiteral("  and codret.anexo = '2'")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("       CAST('RRA' AS VARCHAR(20)) AS CPFCNPJ,")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("FROM RRA_ITEM")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("FROM tb_valor_remessa")));
    // The size checked below is 115 + 2 * 116 + 2 * 108 + 4 + 1 = 568 lines, so this closing line
    // has the index 567. The order is by column number, since the parts of a union share no table
    // to name.
    EXPECT_EQ(linhas.last(), QStringLiteral("order by 1,4,2"));
    // Parts of 3 + 104 + 2 lines, their conditions and 3 lines of grouping
    // (the fillers: 3 + 104 + 1), four unions, the order.
    EXPECT_EQ(linhas.size(), (109 + 3 + 3) + (109 + 4 + 3) * 2 + 108 * 2 + 4 + 1);
    // Every amount in a type wide enough for the sums of every amount the program accepts.
    const QString todas = TextoConsultaGrupos(QStringLiteral("2013")) + TextoConsultaIsentos() + TextoConsultaCopaBolsa() +
                          TextoConsultaJudiciais() + TextoConsultaRemessa() + TextoConsultaRRA();
    EXPECT_FALSE(todas.contains(QStringLiteral("numeric(10,2)")));
    // The year is written into the text, so nothing but a year gets there.
    for (const QString &ruim : {QStringLiteral("2013' or '1'='1"), QStringLiteral("13"), QString(), QStringLiteral("20a3")})
        EXPECT_THROW(TextoConsultaGrupos(ruim), std::invalid_argument) << qPrintable(ruim);
}

TEST(TotalMensalConsultas, TheOtherQueriesGroupByCodeAndSource)
{
    EXPECT_TRUE(TextoConsultaIsentos().startsWith(QStringLiteral("SELECT ZORV_ITENS.TRIB_TRIBU,\n sum(cast(VL_RIP65_JAN")));
    EXPECT_TRUE(TextoConsultaIsentos().endsWith(QStringLiteral("group by zorv_itens.trib_tribu\norder by zorv_itens.trib_tribu")));
    // Two separators mean three parts. The line breaks in the pattern make it count separator
    // lines only, not the word inside another line.
    EXPECT_EQ(TextoConsultaJudiciais().count(QStringLiteral("\nunion\n")), 2);
    EXPECT_TRUE(TextoConsultaJudiciais().endsWith(QStringLiteral("order by 1,3,2")));
    EXPECT_TRUE(TextoConsultaRemessa().contains(QStringLiteral("EXTRACT( MONTH FROM tb_valor_remessa.tvre_data) as mes,")));
    EXPECT_TRUE(TextoConsultaRRA().contains(QStringLiteral(" as MesesTotal")));
}

// --- The monthly fold of the payments abroad ---------------------------------------------

TEST(TotalMensalRemessa, EveryCodeGetsItsOwnMonthsAndAPaymentWithoutDateOnlyTheTaxTotal)
{
    // Each entry gives the code, the month from 1 to 12, the income and the tax. Month 0 marks a
    // payment without a date. The entries of 0473 are not next to each other, so the fold has to
    // collect by code and can't rely on neighbours.
    const auto r = ResumoMensalRemessa({{QStringLiteral("0473"), 1, R(500), R(75)},
                                        {QStringLiteral("0473"), 3, R(300), R(45)},
                                        {QStringLiteral("9999"), 1, R(100), R(15)}, // no description row
                                        {QStringLiteral("0473"), 0, R(40), R(6)}});
    // Two codes give two entries. The test stops here otherwise, as at() would throw for a missing
    // code.
    ASSERT_EQ(r.size(), 2u);
    const TResumoRemessa &a = r.at(QStringLiteral("0473"));
    // Month m is kept at index m - 1, so January is at 0 and the payment of March at 2.
    EXPECT_EQ(a.rendimento[0], R(500));
    EXPECT_EQ(a.rendimento[1], 0);
    EXPECT_EQ(a.rendimento[2], R(300));
    for (int m = 3; m < 12; ++m)
        EXPECT_EQ(a.rendimento[size_t(m)], 0);
    // 500 + 300 = 800: the 40 reais without a date belong to no month and stay out of the total
    // too.
    EXPECT_EQ(a.total, R(800));
    // The tax total does take in the payment without a date: 75 + 45 + 6 = 126. This is why it can
    // be larger than the sum of the twelve months, here 120.
    EXPECT_EQ(a.irTotal, R(126));
    const TResumoRemessa &b = r.at(QStringLiteral("9999"));
    // January is also used by 0473, so this value shows that the codes don't share their months.
    EXPECT_EQ(b.rendimento[0], R(100));
    EXPECT_EQ(b.irrf[0], R(15));
    EXPECT_EQ(b.irTotal, R(15));
}

// --- The row rules ------------------------------------------------------------------------

TEST(TotalMensalRegras, CodeRowsByCodeAndBeneficiaryKind)
{
    // One entry per code and beneficiary kind. The flags are positional and follow the order of
    // the checks in the loop, from the official social security row to the private pension row of
    // the suspended block.
    struct Caso {
        const char *codigo;
        const char *pfPj;
        bool po, pp, dp, pa, mol, d13, suspPP;
    };
    // 0561 stands here twice: as "J" it loses the four deduction rows but keeps serious illness
    // and the 13th salary. 6904 has no private pension row among its deductions and yet has one in
    // the suspended block, so those two flags can't be derived from each other.
    const Caso casos[] = {
        {"0561", "F", true, true, true, true, true, true, true},
        {"5565", "F", false, false, false, false, true, true, false},
        {"6904", "F", true, false, true, true, false, false, true},
        {"0561", "J", false, false, false, false, true, true, false},
        {"3208", "F", false, false, false, false, false, false, false},
        {"5928", "A", false, false, false, false, true, false, false},
        {"3556", "F", true, true, true, true, true, false, true},
    };
    // Every flag is compared on its own, so a failure names the row as well as the code and the
    // kind.
    for (const Caso &c : casos) {
        const TLinhasMensais l = RegrasLinhasMensais(QLatin1String(c.codigo), QLatin1String(c.pfPj));
        EXPECT_EQ(l.previdenciaOficial, c.po) << c.codigo << c.pfPj;
        EXPECT_EQ(l.previdenciaPrivada, c.pp) << c.codigo << c.pfPj;
        EXPECT_EQ(l.dependentes, c.dp) << c.codigo << c.pfPj;
        EXPECT_EQ(l.pensao, c.pa) << c.codigo << c.pfPj;
        EXPECT_EQ(l.molestia, c.mol) << c.codigo << c.pfPj;
        EXPECT_EQ(l.decimoTerceiro, c.d13) << c.codigo << c.pfPj;
        EXPECT_EQ(l.suspPrevidenciaPrivada, c.suspPP) << c.codigo << c.pfPj;
        // There is no separate flag for this row in the cases: it is expected wherever the
        // ordinary official social security row is shown.
        EXPECT_EQ(l.suspPrevidenciaOficial, c.po) << c.codigo << c.pfPj;
    }
}

TEST(TotalMensalRegras, ExemptRowsByCodeSourceKindAndCupFlag)
{
    // The expected rows depend on three things together: the code, the kind of source and the cup
    // flag.
    struct Caso {
        const char *codigo;
        int tipo;
        bool copa;
        TLinhasIsentas esperado;
    };
    // Builds the expected rows from eight positional flags, in the order of the fields set below,
    // so that each case fits on one line.
    const auto L = [](bool meses, bool d13, bool rip, bool bolsa, bool dpa, bool copa, bool luc, bool outros) {
        TLinhasIsentas l;
        l.meses = meses;
        l.decimoTerceiro = d13;
        l.rip65 = rip;
        l.bolsa = bolsa;
        l.diariasPdvAbono = dpa;
        l.copa = copa;
        l.lucrosTitular = luc;
        l.outros = outros;
        return l;
    };
    // 0588 shows how the conditions combine. For the declarant the flag switches the cup row on
    // and off, and for a fund the row stays hidden although the flag is set. 0561 with the flag
    // has the grant row and no cup row. The abroad case keeps just the months and the 13th salary.
    const Caso casos[] = {
        {"0561", FonteDeclarante, true, L(1, 1, 1, 1, 1, 0, 1, 1)},
        {"0588", FonteDeclarante, true, L(1, 1, 1, 0, 1, 1, 1, 1)},
        {"0588", FonteDeclarante, false, L(1, 1, 1, 0, 1, 0, 1, 1)},
        {"0588", FonteFundo, true, L(1, 1, 0, 0, 0, 0, 0, 1)},
        {"5928", FonteProcesso, false, L(1, 1, 0, 0, 0, 0, 0, 1)},
        {"3223", FonteDeclarante, false, L(0, 0, 0, 0, 0, 0, 0, 1)},
        {"3556", FonteDeclarante, false, L(1, 0, 1, 0, 0, 0, 0, 1)},
        {"1895", FonteDeclarante, false, L(1, 1, 0, 0, 1, 0, 1, 1)},
        {"0473", FonteExterior, false, L(1, 1, 0, 0, 0, 0, 0, 0)},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RegrasLinhasIsentas(QLatin1String(c.codigo), c.tipo, c.copa), c.esperado) << c.codigo << " " << c.tipo;
}

// The counterpart of the fixture for the other report: a real database file behind it and a
// recording host in place of the preview.
class TotalMensalBanco : public RelatorioTeste {
protected:
    // The host is installed for this call only and stays with the caller, who can then read its
    // blocks and counters.
    std::vector<QString> Roda(TZorv &d, RecordingPreviewHost &host)
    {
        ScopedPreviewHost escopo(&host);
        ImprimeTotalMensalCodigo(d, *catalogo, true);
        // The form must be gone after every run, or the next one would start with an old pointer.
        EXPECT_EQ(FoRelatoTotalMensalCodigo2010, nullptr);
        return host.pageTexts();
    }
};


TEST_F(TotalMensalBanco, PrintsEveryCodeOfEverySourceMonthByMonth)
{
    auto d = DeclaracaoCompleta();
    RecordingPreviewHost host;
    const std::vector<QString> paginas = Roda(*d, host);
    EXPECT_TRUE(host.attached);
    // The test stops here when pages are missing, because the texts below are taken by index.
    ASSERT_GE(paginas.size(), 6u);
    const QString tudo = Tudo(paginas);
    // Page 1: heading, the declarant block, the declarant's first code.
    EXPECT_TRUE(paginas[0].startsWith(QStringLiteral("Total mensal por código\nAno-calendário: 2013 Tipo: Original\n"
                                                     "Declarante Responsável pelo preenchimento\n"
                                                     "CNPJ 11.222.333/0001-81 CPF\n")))
        << qPrintable(paginas[0]);
    // The declarant block belongs to the first page and must not be repeated as part of the header
    // of later pages.
    EXPECT_EQ(tudo.count(QStringLiteral("Declarante Responsável pelo preenchimento")), 1);
    // Twelve months, their total and the 13th salary make fourteen columns. January and April add
    // up: 2.000,00 + 700,10 = 2.700,10.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Código receita 0561 - Rendimento do trabalho assalariado\n"
                                             "Jan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez Total 13º\n"
                                             "Rendimentos tributáveis\n"
                                             "2.000,00 0,00 0,00 700,10 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 2.700,10 0,00\n")));
    // 0588: the 13th salary in its column, not in the total; the compensation of the source's court-suspended row.
    EXPECT_TRUE(tudo.contains(QStringLiteral("1.000,00 0,00 1.500,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 2.500,00 500,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Compensação judicial\nJan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez Total 13º\n"
                                             "Ano-calendário\n5,00 0,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Tributação com exigibilidade suspensa\n")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Voluntário copa\n10,00 0,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Outros\n33,00")));
    // 1708 is for legal persons: no deduction rows, no 13th column.
    const QString pj = tudo.mid(tudo.indexOf(QStringLiteral("Código receita 1708")), 400);
    // The extract must be long enough to hold the month header of this code. The next check finds
    // that header, which shows that the missing text was looked for in the right place.
    EXPECT_FALSE(pj.contains(QStringLiteral("Previdência oficial"))) << qPrintable(pj);
    // The line break straight after "Total" proves that the 13th column is left out.
    EXPECT_TRUE(pj.contains(QStringLiteral("Jan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez Total\n")));

    int fundo = -1, processo = -1, rra = -1, exterior = -1;
    // A heading found on several pages leaves the index of its last page, and one not found leaves
    // -1.
    for (int i = 0; i < int(paginas.size()); ++i) {
        const QString &p = paginas[size_t(i)];
        if (p.contains(QStringLiteral("Fundo ou clube de investimento\nCNPJ Nome empresarial\n55.666.777/0001-81 FUNDO DE INVESTIMENTO XYZ")))
            fundo = i;
        if (p.contains(QStringLiteral("Justiça federal/trabalho/estadual ou do Distrito Federal\nNúmero do processo CPF Advogado\n"
                                      "00012345620134010000 111.444.777-35 ADVOGADO FULANO")))
            processo = i;
        if (p.contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante")))
            rra = i;
        if (p.contains(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior")))
            exterior = i;
        EXPECT_TRUE(p.contains(QStringLiteral("Declarante: 11.222.333/0001-81 Versão 1.2 Data: ")));
    }
    // The fund can't be on page 0, where the declarant's codes begin. A section that was not found
    // has the index -1 and fails one of these comparisons.
    EXPECT_GT(fundo, 0);
    EXPECT_GT(processo, fundo);
    EXPECT_GT(rra, processo);
    // Equality is allowed here, so the payments abroad may share a page with the RRA section,
    // unlike the sections before them.
    EXPECT_GE(exterior, rra);
    const QString r = paginas[size_t(rra)];
    EXPECT_TRUE(r.contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante\nCódigo receita 1889 - ")));
    EXPECT_TRUE(r.contains(QStringLiteral("Quantidade de meses\n2,5 0,0")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça")));
    // Payments abroad by month; the code without a description row keeps its own months.
    const QString ex = tudo.mid(tudo.indexOf(QStringLiteral("Código receita 0473")));
    // Two payments of one code land in their own months: 500 + 300 = 800 of income and 75 + 45 =
    // 120 of tax.
    EXPECT_TRUE(ex.startsWith(QStringLiteral("Código receita 0473 - Rendas e proventos de qualquer natureza\n"
                                             "Jan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez Total\n"
                                             "Rendimentos tributáveis\n"
                                             "500,00 0,00 300,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 800,00\n"
                                             "Imposto retido\n"
                                             "75,00 0,00 45,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 120,00\n")))
        << qPrintable(ex.left(600));
    // Without a description nothing follows the dash. The 100 reais stand in the second column,
    // February, and are not added to the figures of 0473.
    EXPECT_TRUE(ex.contains(QStringLiteral("Código receita 9999 -\nJan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez Total\n"
                                           "Rendimentos tributáveis\n"
                                           "0,00 100,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 100,00\n")))
        << qPrintable(ex);

    ASSERT_EQ(host.blocks.size(), 1u);
    GravaPagina(*host.blocks[0], 0, QStringLiteral("total_mensal_por_codigo"));
    // Takes the page found in the loop above, so the picture shows the lawsuit's heading wherever
    // it falls.
    GravaPagina(*host.blocks[0], processo, QStringLiteral("total_mensal_por_codigo_processo"));
    const QString pdf = programa.dir.file(QStringLiteral("mensal.pdf"));
    QString erro;
    // The PDF pages are numbered from 1, while the pictures above take an index from 0.
    ASSERT_TRUE(host.blocks[0]->writePdf(pdf, 1, host.blocks[0]->availablePages(), QStringLiteral("Mensal"), &erro));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total mensal por código")));
    EXPECT_TRUE(texto.contains(QStringLiteral("2.700,10")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior")));

    RecordingPreviewHost outra;
    // A second run over the same open declaration must give the same pages, which shows that no
    // figures stay behind in the form or the data.
    EXPECT_EQ(Roda(*d, outra), paginas);
}

TEST_F(TotalMensalBanco, ADeclarationWithoutItemsStillPrintsItsHeadingOnOnePage)
{
    // No items are added after the declaration is created, so the report has nothing but its
    // heading to print.
    auto d = Cria(NovaDeclaracao(QStringLiteral("112223330001"), QStringLiteral("EMPRESA VAZIA SA"), 0));
    RecordingPreviewHost host;
    const std::vector<QString> paginas = Roda(*d, host);
    // Unlike the report of totals by code, which shows a message and no pages, this one still
    // gives a page for an empty declaration.
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0].startsWith(QStringLiteral("Total mensal por código\n")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("EMPRESA VAZIA SA")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Declarante: 11.222.333/0001-81 Versão 1.2")));
}

TEST_F(TotalMensalBanco, AFailureWhileTheFiguresAreReadReleasesEverythingAndTheNextRunWorks)
{
    auto d = DeclaracaoCompleta();
    RecordingPreviewHost host;
    {
        ScopedPreviewHost escopo(&host);
        // This entry point takes the function that reads the figures as its last argument, so the
        // test can put its own in place.
        EXPECT_THROW(ImprimeTotalMensalCodigoCom(*d, *catalogo, true, {}, 8,
                                                 [](fb::Database *banco, const QString &ano, TDadosTotalMensal &dados) {
                                                     // The real reading runs to its end before the error
                                                     // is thrown. The data is then filled and the
                                                     // database has been used, which is the state with
                                                     // the most to release.
                                                     MontaTotalMensal(banco, ano, dados);
                                                     throw fb::Error(QStringLiteral("lost connection"));
                                                 }),
                     fb::Error);
    }
    // The exception passes through the report to the caller, and the form must be freed on the
    // way.
    EXPECT_EQ(FoRelatoTotalMensalCodigo2010, nullptr);
    // The failure comes before the preview, so the host must not have been asked to show anything.
    EXPECT_EQ(host.previews, 0);
    RecordingPreviewHost depois;
    // A full run on the same declaration proves that the failed one left the database usable.
    EXPECT_GE(Roda(*d, depois).size(), 6u);
}

TEST_F(TotalMensalBanco, TheLargestAmountsAreSummedWithoutOverflow)
{
    auto d = Cria(NovaDeclaracao(QStringLiteral("112223330001"), QStringLiteral("EMPRESA GRANDE SA"), 0));
    QStringList s;
    // Three beneficiaries share code 0561 and January, so the query has to add three amounts of
    // eleven digits before the comma in one group.
    for (int i = 1; i <= 3; ++i)
        s << Item(i, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("12345678%1").arg(i),
                  QStringLiteral("VL_RENDIME_JAN=99999999999.99"));
    // One RRA row with the same amount in January and February, so that here the sum runs across
    // the months and not over rows.
    s << QStringLiteral("INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, VL_RENDIME_JAN, "
                        "VL_RENDIME_FEV) VALUES (1, '1', '1', '123456781', 99999999999.99, 99999999999.99)");
    Sql(*d, s);
    RecordingPreviewHost host;
    const QString tudo = Tudo(Roda(*d, host));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Rendimentos tributáveis\n299.999.999.999,97 0,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("99.999.999.999,99 99.999.999.999,99 0,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("199.999.999.999,98")));
    // An overflow reported as a message, with the report still printed, would be caught here.
    EXPECT_TRUE(programa.dir.messages.shown.empty());
}

} // namespace
