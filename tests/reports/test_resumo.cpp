// The declaration summary on a copy of the template database: its figures
// (null sums as zero, distinct beneficiaries abroad, sums wider than the
// columns' months, codes once in text order), its sub-details printing
// nothing when empty, the person declarant's table, and a PDF.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include "SqlTeste.h"
#include "BancosInstalados.h"
#include "TestSupport.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "model/Zorv.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "reports/FRelatoResumo.h"

namespace {

using testsupport::Meses;

// Checks the summary at two levels over the same database file: the figures LeDadosResumo returns,
// through Dados, and the text of the printed pages, through Texto and a recording preview host.
// Each test starts from a new copy of the template with one row in FONTES and adds its own rows by
// SQL through Executa. Dados and Texto drop the connection Executa holds before they open their
// own. The declarant is set in zorv, not by SQL, so Empresa or Pessoa has to run before either of
// them. One test prints to a PDF instead and reads that back.
class ResumoTest : public ::testing::Test {
protected:
    // Connects on first use and keeps the connection for the calls that follow. After Dados or
    // Texto has dropped it, the next call connects again, so rows can be added between readings.
    void Executa(const QStringList &sqls)
    {
        if (!banco) {
            banco = std::make_unique<fb::Database>(arquivoBanco);
            banco->connect();
        }
        testsupport::ExecutaSql(*banco, sqls);
    }
    // Inserts the keys first and sets the amounts in a second statement, so valores is a ready SET
    // list such as "VL_RENDIME_JAN=10, VL_RETIDO_JAN=1". Left empty, it skips the update and the
    // item has no amounts of its own.
    void Item(int chave, int fonte, const QString &codigo, const QString &tipo, const QString &nr,
              const QString &valores = QString())
    {
        Executa({QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                                "VALUES (%1, %2, '%3', '%4', '%5')")
                     .arg(QString::number(chave), QString::number(fonte), codigo, tipo, nr)});
        if (!valores.isEmpty())
            Executa({QStringLiteral("UPDATE ZORV_ITENS SET ") + valores + QStringLiteral(" WHERE ZORV_ITEM_DK = ") +
                     QString::number(chave)});
    }
    void SetUp() override
    {
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        arquivoBanco = bancos::Dados(QStringLiteral("DECLARACAO.FDB"));
        // QFile::copy does not overwrite, so the file an earlier test left must go first. The
        // result is not checked, because the first test finds nothing to remove.
        QFile::remove(arquivoBanco);
        ASSERT_TRUE(QFile::copy(bancos::Dados(QStringLiteral("ZORV2014PD.FDB")), arquivoBanco));
        // The copy takes over the template's permissions, and a read-only template would give a
        // file the tests could not write to.
        QFile(arquivoBanco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        PreviewHost::setInstance(&host);
        zorv.SetErros(&erros);
        zorv.SetAnoCalendario(QStringLiteral("2013"));
        Empresa();
        // The items of FONTE_DK 1 count as the declarant's own. The row carries no number, unlike
        // the fund in the figures test, which has the same IN_TIPO 0.
        Executa({QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_TIPO) VALUES (1, 0)")});
    }
    // Clears all three instances whichever test set them: the PDF test points two of them at its
    // local objects, which no longer exist by now. The host is a member and outlives this call.
    void TearDown() override
    {
        PreviewHost::setInstance(nullptr);
        Printers::setInstance(nullptr);
        FileDialogs::setInstance(nullptr);
        // Null when Dados or Texto was the last to use the file, or when SetUp stopped before its
        // first SQL.
        if (banco)
            banco->disconnect();
        banco.reset();
    }
    // SetUp calls this with the default name; a test that needs another calls it again, which
    // replaces the declarant before anything is read.
    void Empresa(const QString &nome = QStringLiteral("FONTE PAGADORA DO RESUMO LTDA"))
    {
        zorv.GetContribuinte()->SetTipo(2);
        zorv.GetContribuinte()->AtribuiNi(QStringLiteral("11222333000181"));
        zorv.GetContribuinte()->Nome().AtribuiNome(nome);
    }
    // Replaces the company SetUp put in place. The shorter number is also what makes Dados ask for
    // a person's figures.
    void Pessoa()
    {
        zorv.GetContribuinte()->SetTipo(1);
        zorv.GetContribuinte()->AtribuiNi(QStringLiteral("11144477735"));
        zorv.GetContribuinte()->Nome().AtribuiNome(QStringLiteral("PESSOA DECLARANTE"));
    }
    TDadosResumo Dados()
    {
        // Closing the writing connection first means the figures are read over a new one, from
        // what the file holds.
        if (banco)
            banco->disconnect();
        banco.reset();
        fb::Database d(arquivoBanco);
        d.connect();
        // The length of the formatted number tells a company from a person: 111.444.777-35 has 14
        // characters and 11.222.333/0001-81 has 18, so more than 14 means a company.
        TDadosResumo r = LeDadosResumo(&d, zorv.GetContribuinte()->GetNiFormatado().size() > 14);
        d.disconnect();
        return r;
    }
    QString Texto()
    {
        if (banco)
            banco->disconnect();
        banco.reset();
        fb::Database d(arquivoBanco);
        d.connect();
        // The last argument sends the pages to the preview host, which keeps them for pageTexts;
        // the PDF test passes false to reach the printer instead.
        ImprimeResumoBanco(zorv, &d, true);
        d.disconnect();
        QString todo;
        // Pages are joined with a line break, so a text that runs over two lines or pages is found
        // only once the breaks are taken out.
        for (const QString &p : host.pageTexts())
            todo += p + u'\n';
        return todo;
    }

    testsupport::TempProgramDir programa;
    // Null means no connection is open: before the first Executa, and again after Dados or Texto.
    std::unique_ptr<fb::Database> banco;
    QString arquivoBanco;
    RecordingPreviewHost host;
    TErros erros{false};
    TZorv zorv;
};

// Paints one page at 96 dots per inch and saves it as a PNG to be looked at. No check depends on
// the picture, and a failed save does not fail the test.
void SalvaPagina(const ReportPages &pages, int indice, const QString &nome)
{
    QImage img(pages.page(indice).layout.fullRectPixels(96).size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so the background has to be filled before the page
    // is painted.
    img.fill(Qt::white);
    QPainter p(&img);
    pages.paintPage(p, indice, 1.0);
    // Painting must be finished before the image is saved below.
    p.end();
    QString base = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (base.isEmpty())
        base = QDir::currentPath();
    // QImage::save does not create folders, so the whole path is made first.
    QDir().mkpath(base + QStringLiteral("/screens/reports"));
    img.save(base + QStringLiteral("/screens/reports/") + nome + QStringLiteral(".png"));
}

// The file is as SetUp leaves it, one source and no items. The fixed headings, the declarant's
// number and the fund rows have to appear all the same, while the parts that depend on stored rows
// vanish whole.
TEST_F(ResumoTest, AnEmptyCompanyDeclarationPrintsZerosAndTheFundBlock)
{
    const QString t = Texto();
    EXPECT_TRUE(t.contains(QStringLiteral("Resumo da declaração")));
    EXPECT_TRUE(t.contains(QStringLiteral("Ano-calendário: 2013")));
    EXPECT_TRUE(t.contains(QStringLiteral("Tipo: Original")));
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Nome empresarial:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Fundos ou clubes de investimento")));
    EXPECT_TRUE(t.contains(QStringLiteral("Fundo ou clube de investimento:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Plano privado de assistência à saúde - coletivo empresarial")));
    EXPECT_TRUE(t.contains(QStringLiteral("Declarante: 11.222.333/0001-81")));
    EXPECT_TRUE(t.contains(QStringLiteral("Versão 1.2")));
    EXPECT_TRUE(t.contains(QStringLiteral("** Os valores incluem o Décimo Terceiro Salário")));
    // Empty parts print nothing, not even their headers.
    EXPECT_FALSE(t.contains(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior")));
    EXPECT_FALSE(t.contains(QStringLiteral("RRA - Declarante")));
    EXPECT_FALSE(t.contains(QStringLiteral("Quantidade de processos:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Voluntários da copa")));
    // This code stands for accumulated income and comes from no item, so it may be listed only
    // when the file has such income.
    EXPECT_FALSE(t.contains(QStringLiteral("1889")));
}

TEST_F(ResumoTest, APersonDeclarantHasNoFundOrCourtRows)
{
    Pessoa();
    const QString t = Texto();
    EXPECT_TRUE(t.contains(QStringLiteral("CPF:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Fundos ou clubes de investimento")));
    EXPECT_FALSE(t.contains(QStringLiteral("Fundo ou clube de investimento:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Estadual/Distrito Federal")));
    // Not the heading the company test expects to be missing, which begins with "Rendimentos
    // pagos": this row is printed even when the file holds no payments.
    EXPECT_TRUE(t.contains(QStringLiteral("Pagamento a residentes ou domiciliados no exterior")));
}

TEST_F(ResumoTest, TheFiguresComeFromTheDeclarationFile)
{
    // Sources 2 and 3 are processes of kind 2, source 4 is one of kind 1, and source 5 is a fund.
    // Each month of accumulated income, 60,000,000, fits a numeric(10,2), whose limit is
    // 99,999,999.99, but the sum of 120,000,000 does not. Payments 1 and 3 belong to remittance 1
    // with payment 2 between them, so counting changes of beneficiary row by row would give three
    // instead of two.
    Executa({
        QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ, TIPO_PROCESSO) VALUES (2, 1, '1', 'P1', 2)"),
        QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ, TIPO_PROCESSO) VALUES (3, 1, '1', 'P2', 2)"),
        QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ, TIPO_PROCESSO) VALUES (4, 1, '1', 'P3', 1)"),
        QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) VALUES (5, 0, '2', '998877660001')"),
        QStringLiteral("INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, NR_PF_PJ, VL_RENDIME_JAN, VL_RENDIME_FEV, QTDE_MESES_JAN) "
                       "VALUES (1, '1', '111444777', 60000000, 60000000, 12.5)"),
        QStringLiteral("INSERT INTO TB_REMESSA (TREM_ID, TREM_IN_TIPO_BENEFICIARIO) VALUES (1, '1')"),
        QStringLiteral("INSERT INTO TB_REMESSA (TREM_ID, TREM_IN_TIPO_BENEFICIARIO) VALUES (2, '2')"),
        QStringLiteral("INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_CD_RETENCAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                       "VALUES (1, 1, '0473', 100, 15)"),
        QStringLiteral("INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_CD_RETENCAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                       "VALUES (2, 2, '0473', 200, NULL)"),
        QStringLiteral("INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_CD_RETENCAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                       "VALUES (3, 1, '9412', 300, 45)"),
    });
    // Thirteen places: 1000 in January, eleven left empty, and 500 in the 13th period. The total
    // is 1500 only if the sum covers the 13th and an empty month does not turn it into null.
    Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("111444777"),
         Meses(QStringLiteral("VL_RENDIME"), {QStringLiteral("1000"), QString(), QString(), QString(), QString(), QString(),
                                              QString(), QString(), QString(), QString(), QString(), QString(),
                                              QStringLiteral("500")}));
    // An item without amounts still counts, and it repeats code 0561, which the list of codes must
    // show once.
    Item(2, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("529982247"));
    Item(3, 1, QStringLiteral("3208"), QStringLiteral("1"), QStringLiteral("529982247"));
    // Items 4 and 5 belong to different processes of the same kind, so their amounts must meet in
    // one block.
    Item(4, 2, QStringLiteral("5928"), QStringLiteral("1"), QStringLiteral("111444777"),
         QStringLiteral("VL_RENDIME_JAN=10, VL_RETIDO_JAN=1"));
    Item(5, 3, QStringLiteral("5928"), QStringLiteral("1"), QStringLiteral("529982247"));
    // Each group of columns gets its own value, in varying months, so a sum taken from the wrong
    // column shows up as a wrong figure.
    Executa({QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_ANOATUAL_JAN, VL_ANOANTERIOR_FEV, VL_DEPOSITO_13) "
                            "VALUES (1, 7, 8, 9)"),
             QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_RENDIME_JAN) VALUES (4, 40)"),
             QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_RENDIME_JAN, VL_ANOATUAL_MAR) VALUES (5, 60, 3)"),
             QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_RIP65_13, VL_ANUAL_OUTRO) VALUES (1, 11, 12)")});

    const TDadosResumo d = Dados();
    // Items 1 to 3, under source 1; the two under the processes are counted apart.
    EXPECT_EQ(d.ItensDeclarante, 3);
    EXPECT_EQ(d.RraDeclarante, 1);
    EXPECT_EQ(d.RraJustica, 0);
    EXPECT_EQ(d.Fundos, 1);
    // The index is TIPO_PROCESSO less one: sources 2 and 3, of kind 2, are at index 1, and source
    // 4, of kind 1, at index 0.
    EXPECT_EQ(d.Processos[1], 2);
    EXPECT_EQ(d.ItensProcessos[1], 2);
    EXPECT_EQ(d.Processos[0], 1);
    // Three payments, two beneficiaries, whatever the order of the rows.
    EXPECT_EQ(d.PagamentosExterior, 3);
    EXPECT_EQ(d.BeneficiariosExterior, 2);
    // The 13th period enters the declarant's sums; null months read as zero.
    EXPECT_EQ(d.Declarante[QStringLiteral("RENDIMENTO")], 1500 * MoneyUnidade);
    EXPECT_EQ(d.Declarante[QStringLiteral("ANOATUAL")], 7 * MoneyUnidade);
    EXPECT_EQ(d.Declarante[QStringLiteral("ANOANTERIOR")], 8 * MoneyUnidade);
    EXPECT_EQ(d.Declarante[QStringLiteral("DEPOSITO_ES")], 9 * MoneyUnidade);
    EXPECT_EQ(d.Declarante[QStringLiteral("RIP65")], 11 * MoneyUnidade);
    EXPECT_EQ(d.Declarante[QStringLiteral("OUTROS")], 12 * MoneyUnidade);
    // Codes once each, in text order, with 1889 for the accumulated income.
    EXPECT_EQ(d.Codigos, (QStringList{QStringLiteral("0473"), QStringLiteral("0561"), QStringLiteral("1889"),
                                      QStringLiteral("3208"), QStringLiteral("5928"), QStringLiteral("9412")}));
    // Two labour-court processes in one block with the sums of both.
    ASSERT_EQ(d.ProcessosPorTipo.size(), 2u);
    // The blocks come in order of kind, so kind 2 is the second one here.
    EXPECT_EQ(d.ProcessosPorTipo[1].Tipo, 2);
    EXPECT_EQ(d.ProcessosPorTipo[1].Quantidade, 2);
    // 40 from item 4 and 60 from item 5.
    EXPECT_EQ(d.ProcessosPorTipo[1].V[QStringLiteral("RENDIMENTO_ES")], 100 * MoneyUnidade);
    EXPECT_EQ(d.ProcessosPorTipo[1].V[QStringLiteral("ANOATUAL")], 3 * MoneyUnidade);
    // Only item 4 has this amount; the nulls of item 5 must leave the 10 as it is.
    EXPECT_EQ(d.ProcessosPorTipo[1].V[QStringLiteral("RENDIMENTO")], 10 * MoneyUnidade);
    // A court kind with a process but no items: zeros.
    EXPECT_EQ(d.ProcessosPorTipo[0].Tipo, 1);
    EXPECT_EQ(d.ProcessosPorTipo[0].Beneficiarios, 0);
    EXPECT_EQ(d.ProcessosPorTipo[0].V[QStringLiteral("RENDIMENTO")], 0);
    // Accumulated income above what a numeric(10,2) holds is summed whole.
    ASSERT_EQ(d.RraPorTipo.size(), 1u);
    EXPECT_EQ(d.RraPorTipo[0].V[QStringLiteral("RENDIME")], Q_INT64_C(120000000) * MoneyUnidade);
    // The months keep four implied decimals: 12.5 is held as 125000.
    EXPECT_EQ(d.RraPorTipo[0].V[QStringLiteral("MESES")], 125000);
    ASSERT_EQ(d.Remessas.size(), 2u);
    // The groups follow the beneficiary, not the code: the second is remittance 2, whose only
    // payment has a null tax. Grouped by code, they would hold 15 and 45.
    EXPECT_EQ(d.Remessas[1].Irrf, 0);

    // The same rows again, now as they appear on the page.
    const QString t = Texto();
    EXPECT_TRUE(t.contains(QStringLiteral("0473 0561 1889 3208 5928 9412"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Justiça do Trabalho")));
    EXPECT_TRUE(t.contains(QStringLiteral("Justiça Federal")));
    EXPECT_TRUE(t.contains(QStringLiteral("Rendimentos Recebidos Acumuladamente - RRA - Declarante")));
    EXPECT_TRUE(t.contains(QStringLiteral("120.000.000,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pessoa Física")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pessoa Jurídica")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.500,00")));
    // The next line uses the first block, so the test has to stop here if nothing was recorded.
    ASSERT_FALSE(host.blocks.empty());
    SalvaPagina(*host.blocks[0], 0, QStringLiteral("resumo_declaracao"));
}

TEST_F(ResumoTest, LongNamesAndTheSportsEventRow)
{
    // One word wider than the name's line: it goes on in the next line
    // where the first ends, and reads whole across them.
    const QString nome = QString(80, u'A') + QStringLiteral("BCDEF");
    Empresa(nome);
    zorv.SetIndicadorCopa(true);
    const QString t = Texto();
    // The name is 85 letters long. It must not be found in one piece, which proves that it was
    // broken, and must be found once the line breaks are removed, which proves that no letter was
    // lost there.
    EXPECT_FALSE(t.contains(nome));
    EXPECT_TRUE(QString(t).remove(u'\n').contains(nome)) << qPrintable(t);
    // The row depends on the indicator set above; the first test, which leaves it alone, expects
    // no such row.
    EXPECT_TRUE(t.contains(QStringLiteral("Voluntários da copa")));
}

// Takes the path without preview: the report asks for a file name, gets the one scripted answer
// and writes its PDF there. Both fakes have to be installed before the printing call.
TEST_F(ResumoTest, ThePdfReadsBack)
{
    const QString pdf = programa.file(QStringLiteral("resumo.pdf"));
    ScriptedFileDialogs dialogos;
    dialogos.answers.push_back(pdf);
    FileDialogs::setInstance(&dialogos);
    FakePrinters impressoras;
    Printers::setInstance(&impressoras);
    // A second connection: the one SetUp opened through Executa stays open beside it until
    // TearDown.
    fb::Database d(arquivoBanco);
    d.connect();
    ImprimeResumoBanco(zorv, &d, false);
    d.disconnect();
    // Stops before pdftotext would run on a file that is not there.
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    // The accented letters also show that the PDF's fonts map back to the right characters, not
    // only that the page was drawn.
    EXPECT_TRUE(saida.contains(QStringLiteral("Resumo da declaração")));
    EXPECT_TRUE(saida.contains(QStringLiteral("FONTE PAGADORA DO RESUMO LTDA")));
    EXPECT_TRUE(saida.contains(QStringLiteral("Valores pagos")));
}

} // namespace
