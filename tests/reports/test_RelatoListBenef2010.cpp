// The beneficiary list on declaration files seeded per scenario: the NI
// routines, the case table of the rows shown, page breaks by source with the
// source header, the RRA and payments-abroad sections with their titles from
// the next page on, the 13th-salary note, the count, and a PDF.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "RelatorioTeste.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "reports/RelatoListBenef2010.h"

using relatorioteste::Meses;
using L = TFoRelatoListBenef2010;

namespace {

// Tests the beneficiary list at two levels. Tables of cases first exercise the number, event-line
// and row-selection functions without a database. The fixture tests then seed a declaration, print
// it through Executa and check which text lands on which page. Seeding must be finished before
// Executa, and SalvaPagina can be called only after it, since it draws from the blocks that run
// leaves behind. The footer note below is shared by the tests that check which sections carry it.
const QString kNota = QStringLiteral("** Os valores incluem o Décimo Terceiro Salário");

// Wraps the shared report fixture with a preview run of this list and keeps the pages of the
// latest run for saving pictures.
class ListaBeneficiarios : public relatorioteste::RelatorioTeste {
protected:
    // Adds a fund and then sets its process type to 0. The row must already exist for the UPDATE
    // to find it, hence the order.
    void FundoComTipo(int chave, const QString &raiz, const QString &nome)
    {
        Fundo(chave, raiz, nome);
        Sql({QStringLiteral("UPDATE FONTES SET TIPO_PROCESSO = 0 WHERE FONTE_DK = %1").arg(chave)});
    }

    // Runs the list in preview and returns the text page by page, index 0 being the first page.
    // The scope is declared after the host, so it is undone before the host is destroyed.
    std::vector<QString> Executa()
    {
        RecordingPreviewHost host;
        ScopedPreviewHost escopo(&host);
        ImprimeListBenef(*declaracao, *catalogo, true);
        EXPECT_TRUE(host.attached);
        // The host is local to this call; copying the shared pointers keeps the pages alive for
        // SalvaPagina after it is gone.
        blocos = host.blocks;
        return host.pageTexts();
    }

    // Ends each page with a line break, so that the last word of one page and the first of the
    // next cannot join into a false match.
    static QString Tudo(const std::vector<QString> &p)
    {
        QString t;
        for (const QString &x : p)
            t += x + u'\n';
        return t;
    }

    // Hides the base version and supplies the first block and the report's folder name. A failed
    // ASSERT leaves just this helper, not the test that called it.
    void SalvaPagina(int indice, const QString &nome)
    {
        ASSERT_FALSE(blocos.empty());
        RelatorioTeste::SalvaPagina(*blocos[0], indice, QStringLiteral("ListaBeneficiarios"), nome);
    }

    std::vector<std::shared_ptr<ReportPages>> blocos;
};

// A root of full length made of digits gets its check digits and then the mask. Anything shorter
// or with a letter is only zero-filled to eleven places and masked: 12345678 becomes 00012345678
// and prints as 000.123.456-78. An empty root comes out under the CPF mask even with kind 2.
TEST(ListaBeneficiariosNi, CheckDigitsAndFormats)
{
    struct Caso {
        const char *raiz;
        const char *tipo;
        const char *completo;
    } casos[] = {
        {"123456789", "1", "123.456.789-09"},
        {"112223330001", "2", "11.222.333/0001-81"},
        {"12345678", "1", "000.123.456-78"},  // no check digits for a short root
        {"12345678A", "1", "001.234.567-8A"}, // a letter: no check digits
        {"112223330001", "3", "112223330001"}, // other kinds: as stored
        {"", "2", "000.000.000-00"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(L::NiCompleto(QString::fromLatin1(c.raiz), QString::fromLatin1(c.tipo)), QString::fromLatin1(c.completo))
            << c.raiz << " " << c.tipo;
    EXPECT_EQ(L::DigitoCpf(QStringLiteral("123456789")), QStringLiteral("09"));
    EXPECT_EQ(L::DigitoCnpj(QStringLiteral("112223330001")), QStringLiteral("81"));
    // Ten digits are not a CPF root and a letter spoils a CNPJ root; both give an empty string
    // instead of wrong digits.
    EXPECT_EQ(L::DigitoCpf(QStringLiteral("1234567890")), QString());
    EXPECT_EQ(L::DigitoCnpj(QStringLiteral("11222333000A")), QString());
    // Five characters fit neither mask, so the text comes back unchanged.
    EXPECT_EQ(L::FormataNi(QStringLiteral("12345")), QStringLiteral("12345"));
    // The same digits as the model's own routine, over many roots.
    for (int i = 0; i < 2000; ++i) {
        // The largest value is 100000000 + 1999 * 4567 = 109129433, so the root keeps its nine
        // digits throughout.
        const QString cpf = QString::number(100000000 + i * 4567);
        EXPECT_EQ(L::DigitoCpf(cpf), TCpf::CalculaDV(cpf)) << qPrintable(cpf);
        // The root stays at twelve digits, up to 115300987679. That is beyond 32 bits, which is
        // why the constants are LL.
        const QString cnpj = QString::number(100000000000LL + i * 7654321LL);
        EXPECT_EQ(L::DigitoCnpj(cnpj), TCnpj::CalculaDV(cnpj)) << qPrintable(cnpj);
    }
}

// For a CNPJ the special-situation flag decides whether there is a line, and the event type is not
// needed. For a CPF it is the event type that decides: type 0 gives no line even with the flag
// set. The date 30/12/1899 stands for no date and is left blank, while the rest of the line is
// still printed.
TEST(ListaBeneficiariosTextos, EventLine)
{
    struct Caso {
        bool especial;
        bool cnpj;
        const char *data;
        int tipo;
        const char *linha;
    } casos[] = {
        {true, true, "31/03/2013", 0, "Data do evento: 31/03/2013  -   Extinção"},
        {false, true, "31/03/2013", 0, ""},
        {false, false, "15/06/2013", 1, "Data do evento: 15/06/2013  -   Encerramento de espólio"},
        {false, false, "30/12/1899", 2, "Data do evento:   -   Saída definitiva do país"},
        {true, false, "15/06/2013", 0, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LinhaEventoListaBeneficiarios(c.especial, c.cnpj, QString::fromLatin1(c.data), c.tipo),
                  QString::fromUtf8(c.linha));
}

// Checks which groups of rows are shown for a combination of process group, source, beneficiary
// kind, exemption and illness flag. The expected sets are built up from one another, so each
// differs from its base just by the fields named.
TEST(ListaBeneficiariosLinhas, CaseTable)
{
    const TLinhasBeneficiario todas = L::HabilitaValores(false);
    TLinhasBeneficiario semLucros = todas;
    semLucros.lucrosTitular = false;
    // Fields not switched off here keep the defaults of the type, so this is the smallest set the
    // table expects.
    TLinhasBeneficiario basico;
    basico.deducoes = basico.molestia = basico.compensacao = basico.judicial = basico.deducoesJudiciais =
        basico.isentos = basico.lucrosTitular = basico.bolsa = basico.copa = false;
    TLinhasBeneficiario judicial = basico;
    judicial.compensacao = judicial.judicial = true;
    TLinhasBeneficiario judicialMolestia = judicial;
    judicialMolestia.molestia = true;
    TLinhasBeneficiario trabalho = judicial;
    trabalho.deducoes = trabalho.deducoesJudiciais = true;
    // Group -1 means no court process: source 1 with a person shows all but lucrosTitular, source
    // 2 shows everything. An exempt item on source 2 also gets everything, whatever its kind. In
    // group 1 the illness row needs a person and the flag, in either case of the letter; for kind
    // 2 the flag has no effect. Groups 2 and 3 add the deductions for a person.
    struct Caso {
        int grupo;
        const char *fonte;
        const char *benef;
        bool isento;
        const char *molestia;
        TLinhasBeneficiario esperado;
    } casos[] = {
        {-1, "1", "1", false, "N", semLucros}, {-1, "1", "2", false, "N", judicial},
        {-1, "2", "1", false, "N", todas},     {-1, "2", "2", false, "N", basico},
        {0, "2", "1", false, "N", basico},     {0, "2", "2", true, "N", todas},
        {1, "3", "2", false, "S", judicial},   {1, "3", "1", false, "s", judicialMolestia},
        {1, "3", "1", false, "N", judicial},   {2, "3", "1", false, "S", trabalho},
        {3, "3", "1", false, "N", trabalho},   {3, "3", "2", false, "N", judicial},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(L::AjustaLayoutBeneficiario(c.grupo, QString::fromLatin1(c.fonte), QString::fromLatin1(c.benef),
                                              c.isento, QString::fromLatin1(c.molestia), false),
                  c.esperado)
            << c.grupo << " " << c.fonte << " " << c.benef;
    // The last argument alone turns on the copa row; without it the full set leaves that row out.
    EXPECT_TRUE(L::AjustaLayoutBeneficiario(-1, QStringLiteral("2"), QStringLiteral("1"), false, QString(), true).copa);
    EXPECT_FALSE(L::HabilitaValores(false).copa);
}

// One declaration feeds all sections, and the page order is the point: the declarant's items, the
// fund, the court process, RRA of the declarant, RRA of the courts, then payments abroad. Nine
// beneficiaries come from four items, three RRA rows and two recipients abroad; a person who
// appears several times is counted each time.
TEST_F(ListaBeneficiarios, SourcesStartPagesAndTheNoteAndCountFollowTheSections)
{
    // Income is 100 in January and 50 in the thirteenth position, the 13th salary, which gives the
    // 150,00 expected on the first page and the reason for the note.
    Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"),
         Meses(QStringLiteral("VL_RENDIME"), {QStringLiteral("100"), QString(), QString(), QString(), QString(),
                                                  QString(), QString(), QString(), QString(), QString(), QString(),
                                                  QString(), QStringLiteral("50")}));
    Item(2, 1, QStringLiteral("0588"), QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"),
         QStringLiteral("VL_RETIDO_JAN=7"));
    Sql({QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_DEPOSITO_FEV) VALUES (1, 33)"),
         QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_RIP65_MAR, VL_ANUAL_OUTRO, VL_ANUAL_DESCOUTRO) VALUES "
                        "(1, 44, 55, 'AUXILIO')")});
    FundoComTipo(2, QStringLiteral("445556660001"), QStringLiteral("FUNDO ALFA"));
    Item(3, 2, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("998887770001"),
         QStringLiteral("COTISTA EMPRESA SA"), QStringLiteral("VL_RENDIME_JAN=2000, VL_RETIDO_JAN=300"));
    Processo(3, QStringLiteral("00012345620135010001"), 2, QStringLiteral("2"), QStringLiteral("112223330002"),
             QStringLiteral("ESCRITORIO ADVOCACIA"));
    Item(4, 3, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("390533447"),
         QStringLiteral("RECLAMANTE TRABALHISTA"), QStringLiteral("VL_RENDIME_JUN=5000"));
    // The two amounts add up to 100000000000.99, which checks that a twelve-digit sum keeps its
    // cents and is not cut by the column.
    Rra(1, QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"), QStringLiteral("PENSAO"),
        QStringLiteral("PROC-1"), QStringLiteral("52998224"), QStringLiteral("ADVOGADO"),
        QStringLiteral("VL_RENDIME_JAN=99999999999.99, VL_RENDIME_FEV=1, QTDE_MESES_JAN=2.5"));
    // Same process number as the row before, so the two must share one process header.
    Rra(2, QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"), QStringLiteral("SALARIO"),
        QStringLiteral("PROC-1"), QStringLiteral("52998224"), QStringLiteral("ADVOGADO"), QStringLiteral("VL_RETIDO_MAR=9"));
    Rra(3, QStringLiteral("2"), QStringLiteral("390533447"), QStringLiteral("RECLAMANTE TRABALHISTA"), QStringLiteral("SALARIO"),
        QStringLiteral("PROC-2"), QString(), QString(), QStringLiteral("VL_RENDIME_JUL=700"));
    // In SQL a sum with a NULL term is itself NULL. April is set to NULL and May to 12 to make
    // sure that the total still prints 12,00.
    Sql({QStringLiteral("UPDATE RRA_ITEM SET VL_CUSTAS_ABR = NULL, VL_CUSTAS_MAI = 12 WHERE RRA_ITEM_ID = 3")});
    Remessa(1, QStringLiteral("2"), QStringLiteral("OVERSEAS TRADING LTD"), QStringLiteral("NIF-77"), 23,
            QStringLiteral("520"));
    // The two payments belong to the same recipient and must be added: 1500 + 800 = 2.300,00 paid
    // and 225 + 120 = 345,00 withheld.
    Pagamento(1, 1, QStringLiteral("2013-03-15"), QStringLiteral("1500"), QStringLiteral("225"));
    Pagamento(2, 1, QStringLiteral("2013-01-10"), QStringLiteral("800"), QStringLiteral("120"));
    // This recipient has no payments at all and must still be listed, with 0,00 in both columns.
    Remessa(2, QStringLiteral("1"), QStringLiteral("JOHN SMITH"), QStringLiteral("NIF-88"), 13, QString());
    const std::vector<QString> p = Executa();
    // Pages 0 to 4 are indexed directly below, so a shorter report has to stop the test here.
    ASSERT_GE(p.size(), 5u);
    // The declarant's own items: no source header, the note in the footer.
    EXPECT_TRUE(p[0].contains(QStringLiteral("Lista de beneficiários")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("CNPJ Nome empresarial")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Beneficiário: 111.444.777-35 - JOAO DA SILVA")));
    // The same person has two items with different codes, and these are listed separately, not
    // merged.
    EXPECT_EQ(p[0].count(QStringLiteral("JOAO DA SILVA")), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Tributáveis 150,00"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("Depósito judicial 33,00")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Parcela de isenção aposent. 65 anos 44,00")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Outros 55,00")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("AUXILIO")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Voluntário copa")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Fundo ou Clube")));
    EXPECT_TRUE(p[0].contains(kNota));
    // Each source on a page of its own under its header.
    EXPECT_TRUE(p[1].contains(QStringLiteral("Fundo ou Clube de Investimento:")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("44.555.666/0001-81")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("COTISTA EMPRESA SA")));
    // A company holding a fund gets the smallest set of rows, without the deductions.
    EXPECT_FALSE(p[1].contains(QStringLiteral("Previdência oficial")));
    EXPECT_TRUE(p[1].contains(kNota));
    EXPECT_TRUE(p[2].contains(QStringLiteral("Justiça do trabalho/federal/estadual e do Distrito Federal:")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("00012345620135010001")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("11.222.333/0002-62")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("Escritório de Advocacia")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("RECLAMANTE TRABALHISTA")));
    // RRA: its own page and title, one process header for two rows, sums whole.
    EXPECT_TRUE(p[3].contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante")));
    EXPECT_FALSE(p[3].contains(QStringLiteral("Fundo ou Clube")));
    EXPECT_FALSE(p[3].contains(QStringLiteral("Justiça do trabalho")));
    // The note belongs to the item sections; the RRA pages must not carry it over from the pages
    // before.
    EXPECT_FALSE(p[3].contains(kNota));
    EXPECT_EQ(p[3].count(QStringLiteral("Número do processo/requerimento")), 1);
    EXPECT_TRUE(p[3].contains(QStringLiteral("052.998.224-")));  // an 8-digit root zero-filled
    EXPECT_TRUE(p[3].contains(QStringLiteral("100.000.000.000,99"))) << p[3].toStdString();
    EXPECT_TRUE(p[3].contains(QStringLiteral("2,5")));
    EXPECT_TRUE(p[4].contains(QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça")));
    EXPECT_TRUE(p[4].contains(QStringLiteral("CPF/CNPJ advogado")));
    EXPECT_FALSE(p[4].contains(QStringLiteral("Rendimentos pagos a residentes")));
    // A null month does not blank the rest of the sum.
    EXPECT_TRUE(p[4].contains(QStringLiteral("12,00")));
    // Payments abroad follow on the same page without their title...
    const QString ultimo = p.back();
    const int abroad = Pagina(p, QStringLiteral("OVERSEAS TRADING LTD"));
    // Stops the test if the name was not found or stands before the court RRA page; the index is
    // cast to size_t right after.
    ASSERT_GE(abroad, 4);
    EXPECT_TRUE(p[size_t(abroad)].contains(QStringLiteral("2.300,00 345,00 Alemanha PJ 00.000.000/0000-00")))
        << p[size_t(abroad)].toStdString();
    EXPECT_TRUE(Tudo(p).contains(QStringLiteral("NIF-88 JOHN SMITH 0,00 0,00 Afeganistão PF")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("Quantidade de beneficiários: 9"))) << ultimo.toStdString();
    SalvaPagina(0, QStringLiteral("primeira"));
    SalvaPagina(2, QStringLiteral("processo"));
    SalvaPagina(3, QStringLiteral("rra"));
}

// The first page is printed even though the declarant has no items; it holds the heading alone.
// The fund still opens a page of its own, and the count of one goes at the end of that page.
TEST_F(ListaBeneficiarios, WithoutItemsOfItsOwnTheFirstFundStartsOnPageTwo)
{
    FundoComTipo(2, QStringLiteral("445556660001"), QStringLiteral("FUNDO ALFA"));
    Item(1, 2, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("998887770001"),
         QStringLiteral("COTISTA EMPRESA SA"), QStringLiteral("VL_RENDIME_JAN=2000"));
    const std::vector<QString> p = Executa();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FALSE(p[0].contains(QStringLiteral("COTISTA")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("EMPRESA DECLARANTE LTDA")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Fundo ou Clube de Investimento:")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("COTISTA EMPRESA SA")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Quantidade de beneficiários: 1")));
}

TEST_F(ListaBeneficiarios, PaymentsAbroadAfterItemsGetTheirTitleFromTheNextPageOn)
{
    // The two-letter suffixes, from AA to BN here and to CH for the recipients below, keep the
    // names distinct and in alphabetical order. Forty items leave the last page of that section
    // partly filled, so the payments begin on it.
    for (int i = 0; i < 40; ++i)
        Item(i + 1, 1, QStringLiteral("0561"), QStringLiteral("1"), QString::number(100000000 + i),
             QStringLiteral("PESSOA ") + QChar(u'A' + i / 26) + QChar(u'A' + i % 26),
             QStringLiteral("VL_RENDIME_JAN=10"));
    for (int i = 0; i < 60; ++i)
        Remessa(i + 1, QStringLiteral("2"), QStringLiteral("EMPRESA EXTERIOR ") + QChar(u'A' + i / 26) + QChar(u'A' + i % 26),
                QStringLiteral("NIF-%1").arg(100 + i), 23, QStringLiteral("500"));
    const std::vector<QString> p = Executa();
    const int primeira = Pagina(p, QStringLiteral("EMPRESA EXTERIOR AA"));
    ASSERT_GE(primeira, 0);
    // The shared page still belongs to the items: it keeps their note, and the title of the
    // payments is missing there. On the following page the two change places.
    EXPECT_TRUE(p[size_t(primeira)].contains(QStringLiteral("PESSOA")));
    EXPECT_FALSE(p[size_t(primeira)].contains(QStringLiteral("Rendimentos pagos a residentes")));
    EXPECT_TRUE(p[size_t(primeira)].contains(kNota));
    ASSERT_GT(p.size(), size_t(primeira + 1));
    const QString seguinte = p[size_t(primeira) + 1];
    EXPECT_TRUE(seguinte.contains(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior")));
    EXPECT_TRUE(seguinte.contains(QStringLiteral("NIF Nome Valor IRRF País PF/PJ CPF/CNPJ")));
    EXPECT_FALSE(seguinte.contains(kNota));
    // Forty items and sixty recipients make 100.
    EXPECT_TRUE(p.back().contains(QStringLiteral("Quantidade de beneficiários: 100")));
}

// The flag is in the common database, not in the declaration's own file, and has to be set before
// the run. The earlier scenario, which leaves it alone, expects the same row to be absent.
TEST_F(ListaBeneficiarios, TheSportsEventRowFollowsTheDeclarationsFlag)
{
    bancos::Executa(bancos::Dados(QStringLiteral("Zorv.FDB")), QStringLiteral("UPDATE ZORVS SET IN_COPA = 1"));
    Item(1, 1, QStringLiteral("0588"), QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"),
         QStringLiteral("VL_RENDIME_JAN=10"));
    const std::vector<QString> p = Executa();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Voluntário copa"))) << p[0].toStdString();
}

// Takes the printer path, where the scripted dialog supplies the file name and no preview may
// open. The item and the recipient abroad together give the count of 2.
TEST_F(ListaBeneficiarios, PrintedToPdf)
{
    Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("JOAO DA SILVA"),
         QStringLiteral("VL_RENDIME_JAN=1234.5"));
    Remessa(1, QStringLiteral("1"), QStringLiteral("JOHN SMITH"), QStringLiteral("NIF-88"), 13, QString());
    ScriptedFileDialogs dialogos;
    ScopedFileDialogs escopo(&dialogos);
    const QString pdf = programa.dir.file(QStringLiteral("lista.pdf"));
    dialogos.answers.push_back(pdf);
    RecordingPreviewHost host;
    ScopedPreviewHost escopoHost(&host);
    ImprimeListBenef(*declaracao, *catalogo, false);
    EXPECT_EQ(host.previews, 0);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Lista de beneficiários")));
    // Text taken from a PDF may have varying space between caption and value, so the patterns
    // accept any run of it.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Tributáveis\\s+1.234,50")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("JOHN SMITH")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Quantidade de beneficiários:\\s+2"))));
    // The form's global pointer must be cleared after printing too, not just after a preview.
    EXPECT_EQ(FoRelatoListBenef2010, nullptr);
}

} // namespace
