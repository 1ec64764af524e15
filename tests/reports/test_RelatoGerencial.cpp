// The management report: the code list with the accumulated-income code, a
// catalogue of three declarations (one of them a person's, one whose file is
// missing) read through connections of the report's own, the progress, and
// the pages, a PDF and a picture of a page.
#include <QFile>
#include <gtest/gtest.h>

#include "RelatoriosTotaisTeste.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "reports/FRelatoGerencial.h"

using namespace totaisteste;

// Checks the management report from its list of codes up to the printed pages. One table test
// calls ListaCodigosGerencial directly; the others seed declarations, run ImprimeGerencial to the
// preview or to the printer, and search the resulting text. Preview runs go through Roda, which
// installs a recording host around the call and hands back the page texts. Seeding therefore comes
// before the run, and what a test expects is traced from the seeded rows to the formatted lines.
TEST(GerencialCodigos, TheAccumulatedIncomeCodeGoesInOnce)
{
    // The flag adds 1889, and the place it lands is not that of a plain sort. Between 0561 and
    // 3208 it goes in the middle, but with 3208 alone it comes after the larger code. With no
    // codes it stands alone, and without the flag an empty list gives an empty string. A space
    // follows each code, the last one included, so the expected strings end in one.
    const struct {
        QStringList codigos;
        bool rra;
        const char *esperado;
    } casos[] = {
        {{QStringLiteral("0561"), QStringLiteral("3208")}, true, "0561 1889 3208 "},
        {{QStringLiteral("3208")}, true, "3208 1889 "},
        {{QStringLiteral("0561")}, true, "0561 1889 "},
        {{QStringLiteral("0561"), QStringLiteral("0588")}, true, "0561 0588 1889 "},
        {{}, true, "1889 "},
        {{QStringLiteral("0561"), QStringLiteral("3208")}, false, "0561 3208 "},
        {{}, false, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ListaCodigosGerencial(c.codigos, c.rra), QLatin1String(c.esperado)) << qPrintable(c.codigos.join(u','));
}

namespace {

// Adds the preview run to the shared report fixture; the catalogue and the database helpers come
// from the base class.
class GerencialBanco : public RelatorioTeste {
protected:
    // Returns the text of the pages the host recorded. The host belongs to the caller, who can
    // still look at its blocks after the run. Progress is collected only when a vector is passed.
    std::vector<QString> Roda(RecordingPreviewHost &host, std::vector<int> *progresso = nullptr)
    {
        // The scope has to be in place before the report runs, because the preview goes to
        // whichever host is installed at that moment.
        ScopedPreviewHost escopo(&host);
        ImprimeGerencial(*catalogo, true, [progresso](int p) {
            if (progresso)
                progresso->push_back(p);
            return true;
        });
        // The report form is held in a global pointer, which must be null again once the call
        // returns, or a later run would start with a leftover form.
        EXPECT_EQ(FoRelatoGerencial, nullptr);
        return host.pageTexts();
    }
};

TEST_F(GerencialBanco, OneSectionPerDeclarationAMissingFileReportedAndLeftOut)
{
    // Sets up three declarations: a complete company, a person with one item, and a company whose
    // database file is deleted before the run.
    auto empresa = DeclaracaoCompleta();
    auto pessoa = Cria(NovaDeclaracao(QStringLiteral("123456789"), QStringLiteral("JOSE PESSOA FISICA"), 9));
    // The only tax withheld is in the 13th-salary column, so the 7,50 expected further down shows
    // that this column is part of the total.
    Sql(*pessoa, Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("987654321"),
                      QStringLiteral("VL_RENDIME_JAN=100, VL_RETIDO_13=7.5")));
    auto sumida = Cria(NovaDeclaracao(QStringLiteral("445556660001"), QStringLiteral("EMPRESA SUMIDA LTDA"), 0));
    // The path is kept because the error message must name it, and because the file must still be
    // absent after the run.
    const QString arquivoSumido = bancos::Dados(TColecaoZorv::NomeArquivo(*sumida));
    ASSERT_TRUE(QFile::remove(arquivoSumido));
    // Another declaration is open in the program: the counts come from each
    // file's own connection, never from the open one.
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*pessoa));

    RecordingPreviewHost host;
    std::vector<int> progresso;
    const QString tudo = Tudo(Roda(host, &progresso));
    // Three declarations give steps of 100/3 and 200/3 cut to whole numbers, 33 and 66, then 100.
    // The one with the missing file still counts as a step.
    EXPECT_EQ(progresso.front(), 33);
    EXPECT_EQ(progresso.at(1), 66);
    EXPECT_EQ(progresso.back(), 100);

    // The missing file: its message, no section, no file made in its place,
    // and the program's stop flag left alone.
    ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
    // Only the start of the message is compared; what follows is the text returned by the database
    // layer, which the test leaves open.
    EXPECT_TRUE(programa.dir.messages.lastText().startsWith(
        QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados ") + arquivoSumido +
        QStringLiteral(". Mensagem retornada: ")))
        << qPrintable(programa.dir.messages.lastText());
    EXPECT_FALSE(tudo.contains(QStringLiteral("EMPRESA SUMIDA")));
    EXPECT_FALSE(QFile::exists(arquivoSumido));
    EXPECT_FALSE(FalhaBancoDeclaracao);
    // The declaration opened before the run must still be the open one afterwards, so the report
    // may not move the shared connection.
    EXPECT_EQ(TColecao::BancoDeclaracao()->databaseName(), bancos::Dados(TColecaoZorv::NomeArquivo(*pessoa)));

    // The person's section: no fund, court or court RRA rows, no responsible before a CNPJ.
    const QString pf = tudo.mid(tudo.indexOf(QStringLiteral("CPF: 123.456.789-09")));
    // The section is cut at the heading of the code list, so that rows printed after it cannot
    // affect the absence checks below.
    const QString pfSecao = pf.left(pf.indexOf(QStringLiteral("Códigos de receita")));
    EXPECT_TRUE(pfSecao.contains(QStringLiteral("Encerramento de espólio/saída definitiva do país: Não")));
    EXPECT_FALSE(pfSecao.contains(QStringLiteral("Fundos ou clubes")));
    EXPECT_FALSE(pfSecao.contains(QStringLiteral("Justiça")));
    EXPECT_FALSE(pfSecao.contains(QStringLiteral("CPF do responsável perante CNPJ:")));
    EXPECT_TRUE(pfSecao.contains(QStringLiteral("Declarante Beneficiários 1")));
    EXPECT_TRUE(pfSecao.contains(QStringLiteral("Imposto retido na fonte: R$ 7,50")));

    // The company's section.
    const QString pj = tudo.mid(tudo.indexOf(QStringLiteral("CNPJ: 11.222.333/0001-81")));
    // One unbroken string pins the order of the lines as well as their values. Lines without a
    // value, such as the recording date, are printed with the caption alone, and the court
    // branches without rows still show 0 0.
    EXPECT_TRUE(pj.startsWith(QStringLiteral("CNPJ: 11.222.333/0001-81\nNome empresarial: EMPRESA DECLARANTE SA\n"
                                             "Ano-calendário: 2013\nData de gravação:\nExtinção: Não\nTipo: Original\n"
                                             "CPF do responsável perante CNPJ:\nResponsável pelo preenchimento:\n"
                                             "Quantidades Beneficiários/código\n"
                                             "Declarante Beneficiários 5\n"
                                             "Rendimentos recebidos acumuladamente 1\n"
                                             "Fundos ou clubes de investimento 1 0\n"
                                             "Justiça Federal 1 1\n"
                                             "Trabalho 0 0\n"
                                             "Estadual/Distrito Federal 0 0\n"
                                             "Rendimentos recebidos acumuladamente 1\n"
                                             "Pagamento a residentes ou domiciliados no exterior 3 2\n")))
        << qPrintable(pj.left(900));
    // Items, exempt (serious illness included) and accumulated income together.
    EXPECT_TRUE(pj.contains(QStringLiteral("Rendimentos tributáveis: R$ 19.600,10")));
    EXPECT_TRUE(pj.contains(QStringLiteral("Despesa com ação judicial R$ 100,00")));
    EXPECT_TRUE(pj.contains(QStringLiteral("Depósito judicial: R$ 70,00")));
    EXPECT_TRUE(pj.contains(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior\n"
                                           "Rendimentos tributáveis: R$ 900,00\nImposto retido na fonte: R$ 135,00")));
    // 1889 is present because the company has accumulated income, and here it falls in ascending
    // order between 1708 and 3426.
    EXPECT_TRUE(pj.contains(QStringLiteral("Códigos de receita\n0473 0561 0588 1708 1889 3426 5928 9999")));

    ASSERT_EQ(host.blocks.size(), 1u);
    GravaPagina(*host.blocks[0], 0, QStringLiteral("gerencial"));
    const QString pdf = programa.dir.file(QStringLiteral("gerencial.pdf"));
    QString erro;
    // Writes from page 1 to the last available page, so the text searched afterwards is that of
    // the whole report.
    ASSERT_TRUE(host.blocks[0]->writePdf(pdf, 1, host.blocks[0]->availablePages(), QStringLiteral("Gerencial"), &erro));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório gerencial")));
    EXPECT_TRUE(texto.contains(QStringLiteral("19.600,10")));

    // A second run gives the same pages and the same message.
    RecordingPreviewHost outra;
    // Cleared so that the single message counted below can only come from the second run.
    programa.dir.messages.clear();
    EXPECT_EQ(Tudo(Roda(outra)), tudo);
    EXPECT_EQ(programa.dir.messages.shown.size(), 1u);
}

// With the preview argument false the pages go to the printer, which here ends in a PDF at the
// path the scripted file dialog answers with. That answer must be queued before the call. The
// recording host is installed just to show that no preview was opened.
TEST_F(GerencialBanco, PrintingGoesStraightToTheCurrentPrinter)
{
    auto empresa = DeclaracaoCompleta();
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs escopoDialogos(&dialogs);
    const QString pdf = programa.dir.file(QStringLiteral("gerencial-impresso.pdf"));
    dialogs.answers.push_back(pdf);
    RecordingPreviewHost host;
    ScopedPreviewHost escopo(&host);
    ImprimeGerencial(*catalogo, false);
    EXPECT_EQ(host.previews, 0);
    EXPECT_EQ(FoRelatoGerencial, nullptr);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório gerencial")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EMPRESA DECLARANTE SA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("19.600,10")));
}

TEST_F(GerencialBanco, CaptionsFollowTheDeclarantKindAndItsSpecialSituation)
{
    // The person responsible is filled in before Cria, which takes the declaration over; after the
    // move nova no longer holds it.
    auto nova = NovaDeclaracao(QStringLiteral("123456789"), QStringLiteral("JOSE PESSOA FISICA"), 9);
    nova->GetResponsavel()->SetNiSemDV(QStringLiteral("987654321"));
    nova->GetResponsavel()->Nome().SetTexto(QStringLiteral("MARIA DA CONCEIÇÃO SOUZA"));
    auto pessoa = Cria(std::move(nova));
    Sql(*pessoa, Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("987654321"),
                      QStringLiteral("VL_RENDIME_JAN=100")));
    const QString comum = bancos::Dados(QStringLiteral("Zorv.FDB"));
    // Without a special situation the caption names both events and says Não. With one, event 1
    // selects the estate caption and event 2 the departure caption. The last two columns pair the
    // O and R flags with their printed type.
    const struct {
        const char *encerra;
        int evento;
        const char *retific;
        const char *linha;
        const char *tipo;
    } casos[] = {
        {"0", 0, "O", "Encerramento de espólio/saída definitiva do país: Não", "Tipo: Original"},
        {"1", 1, "R", "Encerramento de espólio: Sim", "Tipo: Retificadora"},
        {"1", 2, "O", "Saída definitiva do país: Sim", "Tipo: Original"},
    };
    for (const auto &c : casos) {
        // The update has no WHERE and so reaches all rows of ZORVS. It sets all three columns in
        // each round, so nothing is carried over from the case before, and the report must pick
        // the values up from the database.
        bancos::Executa(comum, QStringLiteral("UPDATE ZORVS SET IN_ENCERRA = '%1', TIPO_EVENTO = %2, IN_RETIFIC = '%3'")
                                   .arg(QLatin1String(c.encerra))
                                   .arg(c.evento)
                                   .arg(QLatin1String(c.retific)));
        RecordingPreviewHost host;
        const QString tudo = Tudo(Roda(host));
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(c.linha))) << c.linha << "\n" << qPrintable(tudo.left(500));
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(c.tipo))) << c.tipo;
        // The name word by word, normalised and capitalised, two-letter words in lower case.
        EXPECT_TRUE(tudo.contains(QStringLiteral("Responsável pelo preenchimento: 987.654.321-00 - Maria da Conceicao Souza")))
            << qPrintable(tudo.left(600));
    }
}

} // namespace
