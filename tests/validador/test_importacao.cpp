// The import pass end to end: a text file analysed, then imported into a fresh
// declaration file and read back cell by cell; a second import with each
// answer to the duplicate question; a cancel and a database failure in the
// middle, with what is stored afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "AnaliseTeste.h"
#include "ImportacaoTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtRemessaDAO.h"
#include "database/qmtRraDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "database/qmtValorRemessaDAO.h"
#include "model/Contribuinte.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/os/AppPaths.h"
#include "platform/fb/FbServices.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"
#include "validador/Importacao.h"
#include "validador/RelatoErrosImp.h"

namespace {

// Every non-empty, non-zero column of every row of a query, one row a line:
// "NAME=value NAME=value".
QStringList Linhas(fb::Database *banco, const QString &sql)
{
    // Nulls, scaled numbers equal to zero and empty texts are dropped, so an expected string also
    // states that the selected columns it does not name hold nothing. An integer without scale is
    // kept even when zero, which is why a count can read COUNT=0.
    QStringList linhas;
    // The transaction comes from operacao, and the query runs inside it. The statement is closed
    // before operacao commits.
    fb::WholeOperation operacao(banco);
    fb::Transaction &t = operacao.transaction();
    t.start();
    fb::Statement q(banco, &t);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next()) {
        QStringList celulas;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const fb::Value &v = q.field(i);
            if (v.isNull())
                continue;
            // Dates are written without separators, so 1 January 1990 reads 19900101 and compares
            // as plain text.
            QString texto = v.kind() == fb::Value::Kind::Date ? v.asDate().toString(QStringLiteral("yyyyMMdd"))
                                                              : v.asString();
            // Zero is tested at four decimals, before the value is cut to two: an amount of 0.0040
            // is not zero and still shows up, as 0.00, instead of vanishing from the row.
            if (v.kind() == fb::Value::Kind::Integer && v.scale() > 0) {
                if (v.asScaled(4) == 0)
                    continue;
                // The two decimals are padded on the left: 1000.05 gives c = 100005, which splits
                // into 1000 and 5 and is written 1000.05. Without the padding it would read
                // 1000.5.
                const qint64 c = v.asScaled(2);
                texto = QString::number(c / 100) + u'.' + QString::number(c % 100).rightJustified(2, u'0');
            }
            if (texto.isEmpty())
                continue;
            celulas << q.fieldName(i) + u'=' + texto;
        }
        // A row whose cells were all dropped still adds an empty string. The size of the list is
        // thus the number of rows, while a joined result of "" can mean either no row or a single
        // row with nothing in it.
        linhas << celulas.join(u' ');
    }
    q.close();
    operacao.commit();
    return linhas;
}

// Opens (a fresh copy of the template) a declaration file as the current one.
class TAbreArquivo : public TColecao {
public:
    // Opening in the constructor is enough for the tests: they reach the open file afterwards
    // through the static TColecao::BancoDeclaracao().
    explicit TAbreArquivo(const QString &arquivo) { AbrirBancoDeclaracao(arquivo, true); }
};

// Both passes work on one shared run state, and each import of a test goes into the same
// declaration file. A second call of Importa therefore meets the items stored by the first, which
// is how the duplicate tests get a filled declaration.
class Importacao : public importacaoteste::ProgramaComBancos<> {
protected:
    // Analyses and imports one fixture into the declaration file of the test.
    TFimImportacao Importa(const QString &fixture, TOpcoesImportacao opcoes = {}, quint8 versao = 0)
    {
        // A new run comes first, since the analysis and the import take only the file name and
        // their options and keep the rest in this state. Counters of an earlier import do not
        // carry over into the new one.
        TArquivoDados &d = analiseteste::NovaExecucao();
        const QString nome = testsupport::fixture(fixture);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a result.
        EXPECT_TRUE(AnalisaArquivoCompleto(nome, versao));
        EXPECT_TRUE(d.Concluido && !d.Parado && !d.Abortado);
        // The target is set between the two passes: ImportaArquivoCompleto has no parameter for
        // it.
        d.ArquivoBanco = QStringLiteral("ZORV2014IMPORTACAO.FDB");
        return ImportaArquivoCompleto(nome, opcoes);
    }

    static QStringList Itens()
    {
        // The inner join needs both the type and the number of the beneficiary to match. An item
        // stored without its beneficiary would drop out of the list, and the size checks would
        // notice it.
        return Linhas(TColecao::BancoDeclaracao(),
                      QStringLiteral("select i.*, b.NM_NM_EMPR as NOME from ZORV_ITENS i join BENEFICIARIOS b "
                                     "on b.IN_PF_PJ = i.E_IN_PF_PJ and b.NR_PF_PJ = i.E_NR_PF_PJ "
                                     "order by i.ZORV_ITEM_DK"));
    }

    testsupport::TempProgramDir dir;
};

TEST_F(Importacao, ItensLidosCelulaPorCelula)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/v4_valores.txt")), TFimImportacao::Concluida);
    // The event falls in June: months after it stay empty, the 13th is read;
    // rejected lines (a second RTPO, a 13th not allowed) leave no trace.
    const QStringList itens = Itens();
    ASSERT_EQ(itens.size(), 3);
    // The row is compared whole, so the absence of July to December is part of what is checked.
    // The deduction total of 10.00 equals its one detail, the 10.00 in VL_DEDUCAO_PO_JAN.
    EXPECT_EQ(itens[0].toStdString(),
              "ZORV_ITEM_DK=1 E_FONTE_DK=1 TRIB_TRIBU=0561 E_IN_PF_PJ=1 E_NR_PF_PJ=111444777 IN_MOLESTIA=N "
              "DATA_LAUDO=18991230 DEDUCAO_ESPECIALIZADA=T VL_RENDIME_JAN=1000.00 VL_RENDIME_FEV=1000.00 VL_RENDIME_MAR=1000.00 VL_RENDIME_ABR=1000.00 "
              "VL_RENDIME_MAI=1000.00 VL_RENDIME_JUN=1000.00 VL_RENDIME_13=500.00 VL_DEDUCAO_JAN=10.00 "
              "VL_DEDUCAO_PO_JAN=10.00 NOME=MARIA SOUZA");
}

// Only the named columns, one item a line: "code cpf name Jan 13th deductions".
QStringList Resumo(const QString &extra = QString())
{
    // The extra columns land right after the last fixed one, so a non-empty extra must begin with
    // a comma. Items are ordered by beneficiary number and not by key, which keeps their positions
    // the same when a replacement writes an item anew.
    return Linhas(TColecao::BancoDeclaracao(),
                  QStringLiteral("select i.TRIB_TRIBU, i.E_NR_PF_PJ, i.VL_RENDIME_JAN, i.VL_RENDIME_FEV, "
                                 "i.VL_DEDUCAO_PO_JAN%1 from ZORV_ITENS i order by i.E_NR_PF_PJ")
                      .arg(extra));
}

using importacaoteste::EscritaForcada;

TEST_F(Importacao, CabecalhoNaDeclaracaoENoCatalogo)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_b.txt")), TFimImportacao::Concluida);
    // Identification numbers are stored without their two check digits, so the company has 12
    // digits and the person responsible 9.
    EXPECT_EQ(Linhas(TColecao::BancoDeclaracao(),
                     QStringLiteral("select AN_RETENCA, IN_RETIFIC, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, RESP_PF, NM_RESP, "
                                    "ED_DDD, ED_TELEFONE, IN_NATUREZADECLAR, RESP_NO_CNPJ, IN_REMESSA from ZORVS"))
                  .join(u'\n')
                  .toStdString(),
              "AN_RETENCA=2013 IN_RETIFIC=O IN_PF_PJ=2 NR_PF_PJ=123456780001 NM_NM_EMPR=EMPRESA MODELO LTDA "
              "RESP_PF=123456789 NM_RESP=JOAO DA SILVA ED_DDD=61 ED_TELEFONE=33334444 IN_NATUREZADECLAR=0 "
              "RESP_NO_CNPJ=123456789 IN_REMESSA=N");
    // The catalogue lives in the common database, which has to be opened before BancoComum is
    // queried. Its row ties the declarant and the year to the declaration file by name.
    TColecao catalogo;
    catalogo.AbrirBancoComum();
    EXPECT_EQ(Linhas(TColecao::BancoComum(), QStringLiteral("select NR_PF_PJ, AN_RETENCA, ARQUIVO from ZORVS"))
                  .join(u'\n')
                  .toStdString(),
              "NR_PF_PJ=123456780001 AN_RETENCA=2013 ARQUIVO=ZORV2014IMPORTACAO.FDB");
    const TArquivoDados &d = TArquivoDados::Instancia();
    EXPECT_EQ(d.BeneficiariosAdicionados, 2);
    EXPECT_FALSE(dir.fatal.called());
}

// The second import of the same beneficiaries with each answer to the question.
struct CasoDuplicado {
    // The number the conflict handler answers: 1 keeps the stored item, 2 puts the imported one in
    // its place, 3 adds the two. For 222333444, with 1000.00 stored and 3000.00 imported, January
    // ends as 1000.00, 3000.00 or 4000.00.
    quint8 decisao;
    const char *maria;   // item of 111444777 after the second import
    const char *beatriz; // item of 222333444
    // Expected counters of the second run. An item that is kept counts in neither, so answer 1
    // leaves both at zero; the other answers count both duplicates.
    int substituidos, consolidados;
};

class ImportacaoDuplicada : public Importacao, public ::testing::WithParamInterface<CasoDuplicado> {};

// The first file stores two beneficiaries; the second brings the same two again plus two new ones.
// The answer must change the two repeated items and leave the new ones alone.
TEST_P(ImportacaoDuplicada, RespostaAplicadaAoItemGuardado)
{
    const CasoDuplicado c = GetParam();
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_b.txt")), TFimImportacao::Concluida);
    std::vector<QString> perguntas;
    TOpcoesImportacao opcoes;
    opcoes.TratadorConflito = [&](const TConflitoItem &conflito, bool &paraTodos) {
        perguntas.push_back(conflito.NiBeneficiario + u' ' + conflito.CodigoReceita + u' '
                            + QString::number(conflito.ChaveFonte));
        // With false the answer holds for this item alone, so the second duplicate raises a
        // question of its own. The two questions asserted below depend on it.
        paraTodos = false;
        return c.decisao;
    };
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_a.txt"), opcoes), TFimImportacao::Concluida);
    // Asserted before the list is indexed. The question carries the number with its check digits,
    // 11144477735, while the column of the stored item holds 111444777.
    ASSERT_EQ(perguntas.size(), 2u);
    EXPECT_EQ(perguntas[0].toStdString(), "11144477735 0561 1");
    EXPECT_EQ(perguntas[1].toStdString(), "22233344405 0561 1");
    const QStringList itens = Resumo(QStringLiteral(", i.VL_DEDUCAO_JAN, i.VL_RENDIME_13"));
    ASSERT_EQ(itens.size(), 4);
    EXPECT_EQ(itens[0].toStdString(), c.maria);
    EXPECT_EQ(itens[1].toStdString(), c.beatriz);
    // These two beneficiaries are not in the first file, so they are added whatever the answer is,
    // and their values are fixed here instead of being part of the case.
    EXPECT_EQ(itens[2].toStdString(), "TRIB_TRIBU=0561 E_NR_PF_PJ=333444555 VL_RENDIME_JAN=1500.00");
    EXPECT_EQ(itens[3].toStdString(), "TRIB_TRIBU=0561 E_NR_PF_PJ=444555666 VL_RENDIME_JAN=1200.00");
    const TArquivoDados &d = TArquivoDados::Instancia();
    // Counts the second run alone: with the two added by the first import it would be 4.
    EXPECT_EQ(d.BeneficiariosAdicionados, 2);
    EXPECT_EQ(d.BeneficiariosSubstituidos, c.substituidos);
    EXPECT_EQ(d.BeneficiariosConsolidados, c.consolidados);
    // The exempt values of the stored item: kept, dropped by a replacement, summed.
    const QStringList isentos = Linhas(TColecao::BancoDeclaracao(),
                                       QStringLiteral("select s.VL_RIP65_JAN from ISENTOS s join ZORV_ITENS i on "
                                                      "i.ZORV_ITEM_DK = s.E_ZORV_ITEM_DK where i.E_NR_PF_PJ = '222333444'"));
    // After a replacement the result is empty because the imported item brings no value for this
    // column; with the other two answers the stored 70.00 is still there.
    EXPECT_EQ(isentos.join(u'|').toStdString(), c.decisao == 2 ? "" : "VL_RIP65_JAN=70.00");
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, ImportacaoDuplicada,
    ::testing::Values(
        CasoDuplicado{1, "TRIB_TRIBU=0561 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=2000.00",
                      "TRIB_TRIBU=0561 E_NR_PF_PJ=222333444 VL_RENDIME_JAN=1000.00", 0, 0},
        CasoDuplicado{2,
                      "TRIB_TRIBU=0561 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=1000.00 VL_RENDIME_FEV=1000.00 "
                      "VL_DEDUCAO_PO_JAN=10.00 VL_DEDUCAO_JAN=15.00 VL_RENDIME_13=500.00",
                      "TRIB_TRIBU=0561 E_NR_PF_PJ=222333444 VL_RENDIME_JAN=3000.00", 2, 0},
        CasoDuplicado{3,
                      "TRIB_TRIBU=0561 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=3000.00 VL_RENDIME_FEV=1000.00 "
                      "VL_DEDUCAO_PO_JAN=10.00 VL_DEDUCAO_JAN=15.00 VL_RENDIME_13=500.00",
                      "TRIB_TRIBU=0561 E_NR_PF_PJ=222333444 VL_RENDIME_JAN=4000.00", 0, 2}));

// The question gets the stored item read back and the imported one with
// every value the file gave it.
TEST_F(Importacao, ConflitoTrazOsDoisItensComTodosOsValores)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_b.txt")), TFimImportacao::Concluida);
    std::vector<std::string> vistos;
    TOpcoesImportacao opcoes;
    opcoes.TratadorConflito = [&](const TConflitoItem &c, bool &) {
        EXPECT_TRUE(c.Atual && c.Importado);
        // A missing item is already reported by the line above. The handler must still return an
        // answer, so it leaves before dereferencing the pointers.
        if (!c.Atual || !c.Importado)
            return quint8(1);
        TZorvItem &a = *c.Atual, &i = *c.Importado;
        // GetValor counts ten-thousandths, so dividing by 100 leaves hundredths: 2000.00 is held
        // as 20000000 and appears as 200000.
        const auto reais = [](TMonetario *m) { return QString::number(m->GetValor() / 100); }; // centavos
        QStringList v;
        // The first five values come from the stored item, the others from the imported one. They
        // become text inside the handler, so neither item is used after it returns.
        v << a.Beneficiario().GetNiFormatado() << a.Beneficiario().Nome().Nome() << a.CodigoRetencao().GetCodigo()
          << reais(a.Tributaveis().Rendimento(1)) << reais(a.Isentos().GetParcelaIsenta65(1))
          << i.Beneficiario().GetNiFormatado() << i.Beneficiario().Nome().Nome()
          << reais(i.Tributaveis().Rendimento(1)) << reais(i.Tributaveis().Rendimento(2))
          << reais(i.Tributaveis().Rendimento(13)) << reais(i.Tributaveis().PrevidenciaOficial(1))
          << reais(i.Tributaveis().Dependentes(1)) << reais(i.Tributaveis().Deducoes(1))
          << reais(i.Tributaveis().ImpostoRetido(1)) << reais(i.Isentos().AnualLucrosDividendos());
        vistos.push_back(v.join(u' ').toStdString());
        // paraTodos is left as it came in, and the handler is still called for both duplicates: an
        // answer applies to one item unless the handler says otherwise.
        return quint8(1);
    };
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_a.txt"), opcoes), TFimImportacao::Concluida);
    ASSERT_EQ(vistos.size(), 2u);
    // The imported part reads: 1000.00 for January and for February, 500.00 for the 13th, which is
    // index 13 of Rendimento, then 10.00 of official pension, 5.00 for dependants, their total of
    // 15.00, 20.00 withheld and 50.00 of yearly profits.
    EXPECT_EQ(vistos[0], "111.444.777-35 MARIA SOUZA 0561 200000 0 111.444.777-35 MARIA SOUZA 100000 100000 50000 "
                         "1000 500 1500 2000 5000");
    EXPECT_EQ(vistos[1], "222.333.444-05 BEATRIZ REIS 0561 100000 7000 222.333.444-05 BEATRIZ REIS 300000 0 0 0 0 0 "
                         "0 0");
    EXPECT_EQ(TArquivoDados::Instancia().ItemCorrente().AcaoImportacao(), 1);
}

TEST_F(Importacao, RespostaParaTodosNaoPerguntaDeNovo)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_b.txt")), TFimImportacao::Concluida);
    int perguntas = 0;
    TOpcoesImportacao opcoes;
    opcoes.TratadorConflito = [&](const TConflitoItem &, bool &paraTodos) {
        ++perguntas;
        // With true the answer stands for the rest of the run: the second duplicate is
        // consolidated without a question, and its January becomes 1000.00 + 3000.00 = 4000.00.
        paraTodos = true;
        return quint8(3);
    };
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_a.txt"), opcoes), TFimImportacao::Concluida);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(TArquivoDados::Instancia().BeneficiariosConsolidados, 2);
    EXPECT_EQ(Resumo()[1].toStdString(), "TRIB_TRIBU=0561 E_NR_PF_PJ=222333444 VL_RENDIME_JAN=4000.00");
}

TEST_F(Importacao, CanceladaNaoGravaObjetoPelaMetade)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_b.txt")), TFimImportacao::Concluida);
    const QStringList antes = Resumo();
    // Turned on beforehand, so the check at the end means that the cancelled import left the file
    // with forced writes on.
    fb::Services::setForcedWrites(TColecao::BancoDeclaracao()->databaseName(), true);
    // The two passes are written out here because Cancelado has to be set after the analysis and
    // before the import, and Importa offers no place for that.
    TArquivoDados &d = analiseteste::NovaExecucao();
    const QString nome = testsupport::fixture(QStringLiteral("validador/importa_a.txt"));
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    d.ArquivoBanco = QStringLiteral("ZORV2014IMPORTACAO.FDB");
    // The user cancels while the first beneficiary's values are being read.
    d.Cancelado = [&d] { return d.LinhaAtual() >= 7; };
    TOpcoesImportacao opcoes;
    // Answer 2 would replace the stored items. That they are unchanged afterwards shows that no
    // replacement was stored.
    opcoes.TratadorConflito = [](const TConflitoItem &, bool &) { return quint8(2); };
    EXPECT_EQ(ImportaArquivoCompleto(nome, opcoes), TFimImportacao::Cancelada);
    // 1 is the result that TextoResultadoImportacao turns into the sentence about an import
    // cancelled by the user.
    EXPECT_EQ(d.ResultadoImportacao(), 1);
    EXPECT_EQ(Resumo(), antes);
    EXPECT_TRUE(EscritaForcada());
}

TEST_F(Importacao, FalhaNoMeioDesfazOLoteEAvisa)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_b.txt")), TFimImportacao::Concluida);
    // The state to return to is read before the trigger is put in place, from a declaration that
    // already holds items.
    const QStringList antes = Resumo();
    fb::Database *banco = TColecao::BancoDeclaracao();
    fb::Services::setForcedWrites(banco->databaseName(), true);
    {
        // The exception is created and committed on its own first, because the trigger created
        // next refers to it by name. The same transaction object is started again for the second
        // step.
        fb::WholeOperation operacao(banco);
        fb::Transaction &t = operacao.transaction();
        t.start();
        fb::Statement ddl(banco, &t);
        ddl.setRawSql(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
        ddl.execute();
        operacao.commit();
        t.start();
        // The trigger refuses one beneficiary and lets the others through, so the failure comes
        // after the import has already written something that must be undone.
        ddl.setRawSql(QStringLiteral("CREATE TRIGGER TESTE_FALHA_ITEM FOR ZORV_ITENS BEFORE INSERT AS BEGIN "
                                     "IF (NEW.E_NR_PF_PJ = '444555666') THEN EXCEPTION TESTE_FALHA; END"));
        ddl.execute();
        operacao.commit();
    }
    TOpcoesImportacao opcoes;
    opcoes.TratadorConflito = [](const TConflitoItem &, bool &) { return quint8(2); };
    // The database error does not reach the test as an exception: it comes back as the result
    // Falhou, and the forced exit is recorded in dir.fatal with a reason naming the operation that
    // failed.
    EXPECT_EQ(Importa(QStringLiteral("validador/importa_a.txt"), opcoes), TFimImportacao::Falhou);
    ASSERT_TRUE(dir.fatal.called());
    EXPECT_TRUE(dir.fatal.calls.front().reason.contains(QStringLiteral("INCLUI_ATU_ZORV_ITEM")));
    dir.fatal.calls.clear();
    // The import is all or nothing: the items it had replaced before the
    // failure are back as they were, and the item added after them is gone.
    EXPECT_EQ(Resumo(), antes);
    // Two empty lists would also be equal, so this makes sure that the comparison above was
    // between real items.
    ASSERT_EQ(antes.size(), 2);
    EXPECT_TRUE(EscritaForcada());
}

// A fresh declaration, small batches, a failure at the last beneficiary: the
// batches written before it go with it, the header too (one transaction).
TEST_F(Importacao, FalhaNaCargaDesfazOsLotesEscritos)
{
    {
        // The file is opened before the import so that the trigger is already there when the load
        // begins. The block ends the statement and the operation before Importa works on the
        // declaration.
        TAbreArquivo abre(QStringLiteral("ZORV2014IMPORTACAO.FDB"));
        fb::Database *banco = TColecao::BancoDeclaracao();
        fb::WholeOperation operacao(banco);
        fb::Transaction &t = operacao.transaction();
        t.start();
        fb::Statement ddl(banco, &t);
        ddl.setRawSql(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
        ddl.execute();
        operacao.commit();
        t.start();
        ddl.setRawSql(QStringLiteral("CREATE TRIGGER TESTE_FALHA_CARGA FOR ZORV_ITENS BEFORE INSERT AS BEGIN "
                                     "IF (NEW.E_NR_PF_PJ = '444555666') THEN EXCEPTION TESTE_FALHA; END"));
        ddl.execute();
        operacao.commit();
    }
    TOpcoesImportacao opcoes;
    // A batch of one beneficiary means that earlier batches are already written when the last
    // beneficiary fails. If one batch held them all, the test would not show that written batches
    // are undone too.
    opcoes.Lote = 1;
    EXPECT_EQ(Importa(QStringLiteral("validador/importa_a.txt"), opcoes), TFimImportacao::Falhou);
    ASSERT_TRUE(dir.fatal.called());
    dir.fatal.calls.clear();
    EXPECT_EQ(Resumo().join(u'|').toStdString(), "");
    EXPECT_TRUE(Linhas(TColecao::BancoDeclaracao(), QStringLiteral("select * from IMPITENS")).isEmpty());
    EXPECT_EQ(Linhas(TColecao::BancoDeclaracao(), QStringLiteral("select NR_PF_PJ from ZORVS")).join(u'|').toStdString(),
              "");
    // A count returns one row even for an empty table, so the expected text is COUNT=0 and not an
    // empty string.
    EXPECT_EQ(Linhas(TColecao::BancoDeclaracao(), QStringLiteral("select count(*) from BENEFICIARIOS"))
                  .join(u'|').toStdString(),
              "COUNT=0");
}

// A fresh declaration (the staged load) left half way after three batches,
// by an exception that leaves the pass or by a stop: nothing of the run is
// stored, the shared connection writes items as usual again, and the same
// file imported whole afterwards is stored whole.
struct ImportacaoInterrompida {
    // The last argument of the suite's INSTANTIATE macro uses this as part of the test name, so it
    // may hold only letters and digits and must differ from case to case.
    const char *nome;
    bool excecao; // else the clerk's stop
};
// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// namespace of the struct. Without it, a failing case would be shown as raw bytes.
void PrintTo(const ImportacaoInterrompida &caso, std::ostream *os)
{
    *os << caso.nome;
}

class ImportacaoDeixadaNoMeio : public Importacao, public ::testing::WithParamInterface<ImportacaoInterrompida> {};

TEST_P(ImportacaoDeixadaNoMeio, NaoGuardaNadaEAImportacaoInteiraGuardaTudo)
{
    // The file is opened here and stays the current one, so the checks after the interruption look
    // at the connection the import worked on.
    TAbreArquivo abre(QStringLiteral("ZORV2014IMPORTACAO.FDB"));
    TArquivoDados &d = analiseteste::NovaExecucao();
    const QString nome = testsupport::fixture(QStringLiteral("validador/importa_a.txt"));
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    d.ArquivoBanco = QStringLiteral("ZORV2014IMPORTACAO.FDB");
    TOpcoesImportacao opcoes;
    opcoes.Lote = 1;
    // Carlos, the third beneficiary, is being read: Maria and Beatriz are written.
    constexpr qint64 kLinha = 14;
    if (GetParam().excecao) {
        // The exception is thrown from the reading callback and is not a database error. It must
        // pass through the import to the caller, and the cleaning up has to happen on the way.
        // kLinha needs no capture, being a compile-time constant.
        opcoes.AoLer = [](qint64 linha) {
            if (linha >= kLinha)
                throw std::runtime_error("interrompida");
        };
        EXPECT_THROW(ImportaArquivoCompleto(nome, opcoes), std::runtime_error);
    } else {
        // The same point in the file, reached by an orderly stop: the import returns Cancelada
        // instead of throwing, and the checks that follow are the same for both ways.
        d.Cancelado = [&d] { return d.LinhaAtual() >= kLinha; };
        EXPECT_EQ(ImportaArquivoCompleto(nome, opcoes), TFimImportacao::Cancelada);
    }
    fb::Database *banco = TColecao::BancoDeclaracao();
    EXPECT_EQ(Resumo().join(u'|').toStdString(), "");
    EXPECT_EQ(Linhas(banco, QStringLiteral("select NR_PF_PJ from ZORVS")).join(u'|').toStdString(), "");
    EXPECT_EQ(Linhas(banco, QStringLiteral("select count(*) from BENEFICIARIOS")).join(u'|').toStdString(), "COUNT=0");
    // A USER_SESSION variable belongs to the connection and not to a transaction, so undoing the
    // tables does not clear it. An unset variable is null, which gives one row without cells and
    // therefore the empty text.
    EXPECT_EQ(Linhas(banco, QStringLiteral("select RDB$GET_CONTEXT('USER_SESSION', 'ZORV_CARGA_IMPORTACAO') as CARGA "
                                           "from RDB$DATABASE"))
                  .join(u'|')
                  .toStdString(),
              "");

    // The second import uses the default options and the same declaration file. Four items and one
    // header row show that nothing left over from the broken run gets in its way.
    ASSERT_EQ(Importa(QStringLiteral("validador/importa_a.txt")), TFimImportacao::Concluida);
    EXPECT_EQ(Resumo().size(), 4);
    EXPECT_EQ(Linhas(TColecao::BancoDeclaracao(), QStringLiteral("select NR_PF_PJ from ZORVS")).join(u'|').toStdString(),
              "NR_PF_PJ=123456780001");
}

INSTANTIATE_TEST_SUITE_P(Formas, ImportacaoDeixadaNoMeio,
                         ::testing::Values(ImportacaoInterrompida{"Excecao", true},
                                           ImportacaoInterrompida{"Parada", false}),
                         [](const auto &info) { return std::string(info.param.nome); });

// The catalogue row could not be written: the run stops and says so; the
// declaration file gets nothing.
TEST_F(Importacao, FalhaNoCatalogoParaAImportacao)
{
    {
        TColecao catalogo;
        catalogo.AbrirBancoComum();
        fb::Database *banco = TColecao::BancoComum();
        fb::WholeOperation operacao(banco);
        fb::Transaction &t = operacao.transaction();
        t.start();
        fb::Statement ddl(banco, &t);
        ddl.setRawSql(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
        ddl.execute();
        operacao.commit();
        t.start();
        // This trigger has no condition, so any new row in the catalogue's ZORVS fails. The
        // declaration file has a ZORVS table of its own without this trigger, so a failure can be
        // put down to the catalogue.
        ddl.setRawSql(QStringLiteral(
            "CREATE TRIGGER TESTE_FALHA_CATALOGO FOR ZORVS BEFORE INSERT AS BEGIN EXCEPTION TESTE_FALHA; END"));
        ddl.execute();
        operacao.commit();
    }
    EXPECT_EQ(Importa(QStringLiteral("validador/importa_b.txt")), TFimImportacao::Falhou);
    ASSERT_TRUE(dir.fatal.called());
    EXPECT_TRUE(dir.fatal.calls.front().reason.contains(QStringLiteral("INCLUI_ATU_ZORV")));
    dir.fatal.calls.clear();
    // An empty list is a stronger check than an empty joined text: there is no row at all, not
    // even one whose cells are all empty.
    EXPECT_TRUE(Resumo().isEmpty());
    EXPECT_TRUE(Linhas(TColecao::BancoDeclaracao(), QStringLiteral("select NR_PF_PJ from ZORVS")).isEmpty());
}

TEST_F(Importacao, DajudForaDeRraIgnoradoComAviso)
{
    const QString texto = QStringLiteral(
        "ZORV|2014|2013|N||F8UCL6S|\r\nRESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
        "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\r\nIDREC|0561|\r\n"
        "BPFDEC|11144477735|MARIA SOUZA||\r\nRTRT|100000|||||||||||||\r\nQTMESES|0120||||||||||||\r\n"
        "RTIRF|2000|||||||||||||\r\nFIMZORV|\r\n");
    const QString nome = AppPaths::join(dir.path(), QStringLiteral("dajud.txt"));
    testsupport::writeBytes(nome, texto.toLatin1());
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    d.ArquivoBanco = QStringLiteral("ZORV2014IMPORTACAO.FDB");
    // Taken after the analysis and before the import, so the one warning more at the end comes
    // from the import itself.
    const qint32 avisos = d.QtdAvisos;
    // The analysis lets the stray line through (it may follow any
    // beneficiary there): what is tested is the import's own refusal of it.
    ASSERT_TRUE(d.LinhaImportavel(7)) << "the analysis rejects the line already: the import's step is not reached";
    ASSERT_EQ(ImportaArquivoCompleto(nome), TFimImportacao::Concluida);
    // One item, with its withheld tax: the stray line did not close it.
    EXPECT_EQ(Resumo(QStringLiteral(", i.VL_RETIDO_JAN")).join(u'|').toStdString(),
              "TRIB_TRIBU=0561 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=1000.00 VL_RETIDO_JAN=20.00");
    EXPECT_EQ(d.QtdAvisos, avisos + 1);
}

// A small file of each layout version: the importable lines reach the file.
struct CasoLeiaute {
    quint8 versao; // 0: from the first line
    const char *fixture;
    const char *itens; // "|" between items
    int fundos;
};

class ImportacaoLeiaute : public Importacao, public ::testing::WithParamInterface<CasoLeiaute> {};

TEST_P(ImportacaoLeiaute, LinhasImportaveisGravadas)
{
    // A version of 0 leaves the choice of layout to the first line of the file; the case with
    // version 1 passes it explicitly.
    const CasoLeiaute c = GetParam();
    ASSERT_EQ(Importa(QString::fromLatin1(c.fixture), {}, c.versao), TFimImportacao::Concluida);
    // The test on source 1 stands in the join and not in a where clause: items of source 1 stay in
    // the result with a null FONTE, which Linhas drops. An item of a fund shows the name of its
    // source.
    const QStringList itens =
        Linhas(TColecao::BancoDeclaracao(),
               QStringLiteral("select f.NM_NM_EMPR as FONTE, i.TRIB_TRIBU, i.E_IN_PF_PJ, i.E_NR_PF_PJ, "
                              "i.VL_RENDIME_JAN, i.VL_RENDIME_FEV from ZORV_ITENS i left join FONTES f on "
                              "f.FONTE_DK = i.E_FONTE_DK and i.E_FONTE_DK <> 1 order by i.ZORV_ITEM_DK"));
    EXPECT_EQ(itens.join(u'|').toStdString(), c.itens);
    EXPECT_EQ(TArquivoDados::Instancia().Fundos, c.fundos);
    EXPECT_FALSE(dir.fatal.called());
}

// The first case carries an amount of fifteen digits, 1234567890123.45, which must come back to
// the last hundredth. In the last case the 1708 item has no income in January or February, so its
// row ends after the keys.
INSTANTIATE_TEST_SUITE_P(
    Versoes, ImportacaoLeiaute,
    ::testing::Values(
        CasoLeiaute{1, "validador/v1_leiaute.txt",
                    "TRIB_TRIBU=0561 E_IN_PF_PJ=1 E_NR_PF_PJ=222333444 VL_RENDIME_JAN=1234567890123.45", 0},
        CasoLeiaute{0, "validador/v2_leiaute.txt", "TRIB_TRIBU=0561 E_IN_PF_PJ=1 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=1.00",
                    0},
        CasoLeiaute{0, "validador/v3_leiaute.txt",
                    "FONTE=FUNDO ALFA DE INVESTIMENTO TRIB_TRIBU=3426 E_IN_PF_PJ=1 E_NR_PF_PJ=222333444 "
                    "VL_RENDIME_JAN=1.00",
                    1},
        CasoLeiaute{0, "validador/v4_valores.txt",
                    "TRIB_TRIBU=0561 E_IN_PF_PJ=1 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=1000.00 "
                    "VL_RENDIME_FEV=1000.00|TRIB_TRIBU=1708 E_IN_PF_PJ=2 E_NR_PF_PJ=112223330001|"
                    "TRIB_TRIBU=3533 E_IN_PF_PJ=1 E_NR_PF_PJ=222333444 VL_RENDIME_JAN=1000.00",
                    0}));

// The same small files read back through the item collection, as the entry
// screens, checks and the delivery writer read them: every cell that is not
// zero, for each item of the source in key order, with its code, beneficiary,
// name, report date (30/12/1899 stands for none, as the collection itself
// stores it) and serious-illness mark; money in ten-thousandths.
QString CelulasDoItem(TZorvItem &i)
{
    // These four texts are written even when empty, so an item without amounts still has a
    // recognisable entry.
    QStringList c{i.CodigoRetencao().GetCodigo(), QString::number(i.Beneficiario().Tipo()),
                  i.Beneficiario().GetNiSemDV(), i.Beneficiario().Nome().GetTexto()};
    // A date field without a value may give its mask instead of an empty text; trimmed, the mask
    // reads "/  /". In both cases the date is left out, and the illness mark with it.
    const QString laudo = i.DataLaudo().GetTexto().trimmed();
    if (!laudo.isEmpty() && laudo != QStringLiteral("/  /"))
        c << QStringLiteral("laudo=") + laudo + u' ' + i.InMolestia().GetTexto();
    // A null pointer is passed over like a zero amount, so the result does not tell a cell that
    // does not exist from an empty one.
    auto celula = [&c](const char *nome, TMonetario *m) {
        if (m && m->GetValor() != 0)
            c << QLatin1String(nome) + u'=' + QString::number(m->GetValor());
    };
    // Period 13 stands for the 13th salary. The cells come out month by month, so all values of
    // January precede the first of February: is-bolsa1 stands before rend2 in the expected texts.
    for (quint8 p = 1; p <= 13; ++p) {
        const QString mes = QString::number(p);
        // Adds the period to the name, so "rend" becomes rend1 to rend13. The temporary byte array
        // lives until the call of celula has returned, which is as long as its pointer is used.
        auto mensal = [&](const char *nome, TMonetario *m) {
            celula((QLatin1String(nome) + mes).toLatin1().constData(), m);
        };
        TRendimentosTributaveis &t = i.Tributaveis();
        mensal("rend", t.Rendimento(p));
        mensal("ded", t.Deducoes(p));
        mensal("po", t.PrevidenciaOficial(p));
        mensal("pp", t.PrevidenciaPrivada(p));
        mensal("dp", t.Dependentes(p));
        mensal("pa", t.PensaoAlimenticia(p));
        mensal("irrf", t.ImpostoRetido(p));
        mensal("molestia", t.MolestiaGrave(p));
        // The sj- prefix keeps these amounts apart from the taxable ones, which have the same
        // kinds of value for the same months.
        TSubJudice &j = i.SubJudice();
        mensal("sj-rend", j.Rendimento(p));
        mensal("sj-po", j.PrevidenciaOficial(p));
        mensal("sj-pp", j.PrevidenciaPrivada(p));
        mensal("sj-dp", j.Dependentes(p));
        mensal("sj-pa", j.PensaoAlimenticia(p));
        mensal("sj-irrf", j.ImpostoRetido(p));
        mensal("sj-dep", j.DepositoJudicial(p));
        mensal("comp-atual", i.Compensacao().GetAnoAtual(p));
        mensal("comp-anterior", i.Compensacao().GetAnoAnterior(p));
        TRendimentosIsentos &r = i.Isentos();
        mensal("is-65", r.GetParcelaIsenta65(p));
        mensal("is-bolsa", r.GetBolsaMedicoResidente(p));
        mensal("is-diarias", r.GetDiarias(p));
        mensal("is-indeniz", r.GetIndenizacaoRescisao(p));
        mensal("is-abono", r.GetAbonoPecuniario(p));
        mensal("is-copa", r.GetVoluntarioCopa(p));
    }
    // These values exist once a year, so they are read outside the loop and their names carry no
    // period.
    celula("is-lucros", i.Isentos().AnualLucrosDividendos());
    celula("is-titular", i.Isentos().AnualTitularSocio());
    celula("is-outros", i.Isentos().AnualOutros());
    if (!i.Isentos().EspecificarOutros()->GetTexto().isEmpty())
        c << QStringLiteral("is-descricao=") + i.Isentos().EspecificarOutros()->GetTexto();
    return c.join(u' ');
}

struct CasoColecao {
    quint8 versao; // 0: from the first line
    const char *fixture;
    const char *ano;   // calendar year of the file
    const char *fonte; // key of the source read: 1 the declarant's own payments
    const char *itens; // "|" between items, in key order
};

class ImportacaoLidaPelaColecao : public Importacao, public ::testing::WithParamInterface<CasoColecao> {
protected:
    // The declaration goes before the base class clears up, since it was used with the test's
    // databases. The factory is a global setting and is reset so that it does not reach into the
    // next test.
    void TearDown() override
    {
        declaracao.reset();
        FabricasColecoes().ColecaoCodigoRetencao = nullptr;
        Importacao::TearDown();
    }
    std::unique_ptr<TZorv> declaracao;
};

TEST_P(ImportacaoLidaPelaColecao, CelulaPorCelula)
{
    const CasoColecao c = GetParam();
    ASSERT_EQ(Importa(QString::fromLatin1(c.fixture), {}, c.versao), TFimImportacao::Concluida);
    // Ends the run and closes the connections before the file is renamed further down. The
    // collection then opens it anew, so the values come from what was stored and not from the
    // import's memory.
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();

    // The imported file under the name the collections give the declarant's file.
    const QString ano = QLatin1String(c.ano);
    // The factory is kept in a global and called later, so it holds its own copy of the year
    // instead of a reference to a local variable.
    FabricasColecoes().ColecaoCodigoRetencao = [ano](TZorvAnexo *fonte) {
        return CriaColecao<TColecaoCodigoRetencao>(fonte, ano, false, QStringLiteral("J"), quint8(8));
    };
    // The declaration must name the declarant, the year, the declaration key and the source before
    // the reader is created from it. The source key decides whose items are read: the fund of the
    // v3 case is under key 2.
    declaracao = std::make_unique<TZorv>();
    declaracao->GetContribuinte()->AtribuiNiSemDV(QStringLiteral("123456780001"));
    declaracao->ValidaESetAnoCalendario(ano);
    declaracao->SetChaveDeclaracao(QStringLiteral("1"));
    declaracao->SetChaveFonte(QLatin1String(c.fonte));
    const QString nome = QStringLiteral("ZORV%1%2%3.FDB")
                             .arg(TColecao::AnoBanco)
                             .arg(declaracao->GetContribuinte()->GetNi(), declaracao->GetAnoCalendario());
    // The rename is asserted because the reader is given no file name: it can reach the imported
    // data only if the file bears the expected one.
    ASSERT_TRUE(QFile::rename(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014IMPORTACAO.FDB")),
                              AppPaths::join(AppPaths::dataDir(), nome)));

    QStringList lidos;
    {
        auto leitor = TColecaoZorvItem::CreateLeitura(declaracao.get(), declaracao.get());
        // A failure to open the declaration is signalled by this global flag, so it is checked
        // before the reader is used.
        ASSERT_FALSE(FalhaBancoDeclaracao);
        leitor->SetOrdem(1);
        leitor->SetLeituraSequencial(true);
        // One item object is filled again at each step, so its cells are turned into text before
        // the next one is loaded.
        TZorvItem item(declaracao.get(), declaracao.get());
        leitor->CarregaPrimeiro(item);
        // The emptiness test protects the loop, whose body reads the item before any end check.
        // EhFim is asked after CarregaProximo, so the last item is still taken and the loop ends
        // without adding an entry for a load beyond it.
        if (!leitor->Vazia())
            do {
                lidos << CelulasDoItem(item);
                leitor->CarregaProximo(item);
            } while (!leitor->EhFim());
    }
    EXPECT_EQ(lidos.join(u'|').toStdString(), c.itens);
    EXPECT_FALSE(dir.fatal.called());
}

// Amounts are in ten-thousandths here: 1000.00 is written 10000000, and the long amount of the
// first case, 1234567890123.45, is written 12345678901234500.
INSTANTIATE_TEST_SUITE_P(
    Versoes, ImportacaoLidaPelaColecao,
    ::testing::Values(
        CasoColecao{1, "validador/v1_leiaute.txt", "2011", "1",
                    "0561 1 222333444 BEATRIZ REIS laudo=30/12/1899 N rend1=12345678901234500"},
        // The exempt line before the income line is not importable in this layout.
        CasoColecao{0, "validador/v2_leiaute.txt", "2012", "1", "0561 1 111444777 MARIA SOUZA laudo=30/12/1899 N rend1=10000"},
        CasoColecao{0, "validador/v3_leiaute.txt", "2012", "2", "3426 1 222333444 BEATRIZ REIS laudo=30/12/1899 N rend1=10000"},
        // Months after the event (June) and the lines the log refuses are
        // missing; the deduction total is the sum of its details; a serious
        // illness marks the item without a report date.
        CasoColecao{0, "validador/v4_valores.txt", "2013", "1",
                    "0561 1 111444777 MARIA SOUZA laudo=30/12/1899 N rend1=10000000 ded1=100000 po1=100000 "
                    "is-bolsa1=100000 rend2=10000000 rend3=10000000 rend4=10000000 rend5=10000000 rend6=10000000 "
                    "rend13=5000000 is-lucros=500000|"
                    "1708 2 112223330001 FORNECEDOR LTDA laudo=30/12/1899 N|"
                    "3533 1 222333444 BEATRIZ REIS laudo=30/12/1899 S rend1=10000000 molestia1=100000 "
                    "comp-anterior1=50000"}));

TEST_F(Importacao, SecoesEspeciais)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/v4_especiais.txt")), TFimImportacao::Concluida);
    fb::Database *b = TColecao::BancoDeclaracao();
    // All rows of a query become one text with "|" between them, so one row too many or too few
    // fails the comparison as well as a wrong value.
    const auto tabela = [b](const char *sql) { return Linhas(b, QString::fromLatin1(sql)).join(u'|').toStdString(); };
    EXPECT_EQ(tabela("select TRIB_TRIBU, E_NR_PF_PJ, VL_RENDIME_JAN from ZORV_ITENS"),
              "TRIB_TRIBU=0561 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=1000.00");
    // Accumulated income: months in tenths, no lawyer.
    EXPECT_EQ(tabela("select IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA, RRA_PROCESSO, IN_PF_PJ_ADVOGADO, "
                     "NR_ADVOGADO, IN_MOLESTIA, VL_RENDIME_JAN, QTDE_MESES_JAN from RRA_ITEM"),
              "IN_TIPO_RRA=1 IN_PF_PJ=1 NR_PF_PJ=222333444 NATUREZA=PENSAO IN_MOLESTIA=N VL_RENDIME_JAN=3000.00 "
              "QTDE_MESES_JAN=1.20");
    // The operator's registry number failed as a warning: stored empty.
    EXPECT_EQ(tabela("select TPO_IN_PF_PJ, TPO_NR_PF_PJ, TPO_REGISTRO_ANS from TB_PS_OPERADORA"),
              "TPO_IN_PF_PJ=2 TPO_NR_PF_PJ=334445550001");
    // The join checks the link as well as the values: the holder shows up only if its TPT_TPO_ID
    // points to a stored operator. The next query does the same for the dependant and its holder.
    EXPECT_EQ(tabela("select t.TPT_NR_PF_PJ, t.TPT_VL_PAGO from TB_PS_TITULAR t join TB_PS_OPERADORA o on "
                     "o.TPO_ID = t.TPT_TPO_ID"),
              "TPT_NR_PF_PJ=444555666 TPT_VL_PAGO=1200.00");
    EXPECT_EQ(tabela("select d.TPD_IN_PF_PJ, d.TPD_NR_PF_PJ, d.TPD_DT_NASC, d.TPD_TPRD_CD, "
                     "d.TPD_VL_PAGO from TB_PS_DEPENDENTE d join TB_PS_TITULAR t on t.TPT_ID = d.TPD_TPT_ID"),
              "TPD_IN_PF_PJ=1 TPD_NR_PF_PJ=555666777 TPD_DT_NASC=19900101 TPD_TPRD_CD=03 TPD_VL_PAGO=600.00");
    EXPECT_EQ(tabela("select TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, TREM_IN_PF_PJ, TREM_NOME, "
                     "TREM_LOGRADOURO, TREM_CIDADE, TREM_IN_BENEF_DISPENSA_NIF, TREM_IN_PAIS_DISPENSA_NIF "
                     "from TB_REMESSA order by TREM_ID"),
              "TREM_NIF=NIF123 TREM_CD_PAIS=586 TREM_IN_TIPO_BENEFICIARIO=1 TREM_IN_PF_PJ=1 TREM_NOME=JUAN PEREZ "
              "TREM_LOGRADOURO=CALLE 1 TREM_CIDADE=ASUNCION TREM_IN_BENEF_DISPENSA_NIF=N "
              "TREM_IN_PAIS_DISPENSA_NIF=N|"
              "TREM_NIF=NIF456 TREM_CD_PAIS=586 TREM_IN_TIPO_BENEFICIARIO=1 TREM_IN_PF_PJ=1 TREM_NOME=JOSE RAMIREZ "
              "TREM_IN_BENEF_DISPENSA_NIF=N TREM_IN_PAIS_DISPENSA_NIF=N");
    // Two remittance beneficiaries are stored, but only the first has a payment, so the join gives
    // one row.
    EXPECT_EQ(tabela("select r.TREM_NOME, v.TVRE_DATA, v.TVRE_CD_RETENCAO, v.TVRE_CD_TIPO_RENDIMENTO, "
                     "v.TVRE_CD_FORMA_TRIBUTACAO, v.TVRE_VL_RENDIMENTO_PAGO, v.TVRE_VL_IRRF from TB_VALOR_REMESSA v "
                     "join TB_REMESSA r on r.TREM_ID = v.TREM_ID"),
              "TREM_NOME=JUAN PEREZ TVRE_DATA=20130510 TVRE_CD_RETENCAO=0473 TVRE_CD_TIPO_RENDIMENTO=100 "
              "TVRE_CD_FORMA_TRIBUTACAO=10 TVRE_VL_RENDIMENTO_PAGO=5000.00 TVRE_VL_IRRF=750.00");
    EXPECT_EQ(tabela("select * from INFOCOMPS"), "IN_PF_PJ=1 NR_PF_PJ=111444777 INFO_COMPL=INFORMACAO COMPLEMENTAR");

    // The same rows as the screens read them, through their data-access objects.
    {
        TqmtRemessaDAO remessas;
        auto lidas = remessas.Lista();
        ASSERT_EQ(lidas.size(), 2u);
        EXPECT_EQ(lidas[0]->Nif(), QStringLiteral("NIF123"));
        EXPECT_EQ(lidas[0]->Nome().Nome(), QStringLiteral("JUAN PEREZ"));
        EXPECT_EQ(lidas[0]->CodigoPais(), QStringLiteral("586"));
        TqmtValorRemessaDAO valores;
        // The payments are asked for with the id read back from the first remittance, so this also
        // checks the key between the two tables.
        auto pagamentos = valores.Lista(lidas[0]->Id());
        ASSERT_EQ(pagamentos.size(), 1u);
        EXPECT_EQ(pagamentos[0]->Data(), QStringLiteral("10/05/2013"));
        // The object gives the amounts as text without the empty decimals: 5000 here, where the
        // table shows 5000.00. The date changes form too, from 20130510 to 10/05/2013.
        EXPECT_EQ(pagamentos[0]->ValorPago(), QStringLiteral("5000"));
        EXPECT_EQ(pagamentos[0]->ValorIrrf(), QStringLiteral("750"));

        TqmtPlanoSaudeDAO operadoras;
        auto planos = operadoras.Lista();
        ASSERT_EQ(planos.size(), 1u);
        EXPECT_EQ(planos[0]->Operadora()->GetNiSemDV(), QStringLiteral("334445550001"));
        TqmtTitularPlanoSaudeDAO titulares;
        auto lidos = titulares.Lista(*planos[0]);
        ASSERT_EQ(lidos.size(), 1u);
        EXPECT_EQ(lidos[0]->Titular()->GetNiSemDV(), QStringLiteral("444555666"));
        // GetValor returns the internal unit of the money type, so the expected 1200.00 is
        // multiplied by MoneyUnidade.
        EXPECT_EQ(lidos[0]->ValorPago()->GetValor(), 1200 * MoneyUnidade);

        TqmtRraDAO rra;
        EXPECT_TRUE(rra.TotaisImportacao());
        EXPECT_FALSE(rra.NomeBeneficiario(QStringLiteral("222333444"), 1).isEmpty());
    }
    const TArquivoDados &d = TArquivoDados::Instancia();
    // The counters shown to the user must agree with the rows found above: one operator, one
    // dependant and two remittances.
    EXPECT_EQ(d.Operadoras, 1);
    EXPECT_EQ(d.Dependentes, 1);
    EXPECT_EQ(d.Remessas, 2);
    EXPECT_EQ(d.RraDeclarante, 1);
    EXPECT_FALSE(dir.fatal.called());
}

// A fresh declaration is loaded in the staged mode, without looking for
// duplicates: a beneficiary repeated under one code never reaches it.
TEST_F(Importacao, BeneficiarioRepetidoNoArquivoNaoDuplicaItem)
{
    // The same number comes twice under code 0561, with 1000.00 and then 2000.00. The expected
    // item keeps the first amount, so the second is neither taken in its place nor added to make
    // 3000.00.
    const QString texto = QStringLiteral(
        "ZORV|2014|2013|N||F8UCL6S|\r\nRESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
        "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\r\nIDREC|0561|\r\n"
        "BPFDEC|11144477735|MARIA SOUZA||\r\nRTRT|100000|||||||||||||\r\n"
        "BPFDEC|11144477735|MARIA SOUZA||\r\nRTRT|200000|||||||||||||\r\nFIMZORV|\r\n");
    const QString nome = AppPaths::join(dir.path(), QStringLiteral("repetido.txt"));
    testsupport::writeBytes(nome, texto.toLatin1());
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    d.ArquivoBanco = QStringLiteral("ZORV2014IMPORTACAO.FDB");
    ASSERT_EQ(ImportaArquivoCompleto(nome), TFimImportacao::Concluida);
    EXPECT_EQ(Resumo().join(u'|').toStdString(), "TRIB_TRIBU=0561 E_NR_PF_PJ=111444777 VL_RENDIME_JAN=1000.00");
    // The staging table is empty and the session writes items as usual again.
    EXPECT_TRUE(Linhas(TColecao::BancoDeclaracao(), QStringLiteral("select * from IMPITENS")).isEmpty());
    EXPECT_EQ(Linhas(TColecao::BancoDeclaracao(),
                     QStringLiteral("select RDB$GET_CONTEXT('USER_SESSION', 'ZORV_CARGA_IMPORTACAO') as CARGA "
                                    "from RDB$DATABASE"))
                  .join(u'|')
                  .toStdString(),
              "");
}

TEST(RelatoErrosImp, LinhaDoLogLida)
{
    struct Caso {
        const char *linha;
        qint64 n;
        const char *registro, *ordem, *valor, *situacao, *mensagem;
    };
    // The cases cover what the reader has to convert: "06" becomes 6, XXXXX as field or value
    // means none and becomes empty, a blank record name stays empty, and the record ZORV comes
    // back written as Zorv.
    const Caso casos[] = {
        {"Linha: 06  Registro: RTRT    Campo: 10 Valor: 100000     Aviso: Não é permitido.", 6, "RTRT", "10",
         "100000", "Aviso", "Não é permitido."},
        {"Linha: 09  Registro: RTIRF   Campo: XXXXX Valor: XXXXX      Erro: Pelo menos um campo.", 9, "RTIRF", "",
         "", "Erro", "Pelo menos um campo."},
        {"Linha: 01  Registro: ZORV    Campo: 2 Valor: 2015      Erro: Ano inválido.", 1, "Zorv", "2", "2015",
         "Erro", "Ano inválido."},
        {"Linha: 12  Registro:         Campo: XXXXX Valor: XXXXX      Erro: Linha sem separador.", 12, "", "", "",
         "Erro", "Linha sem separador."},
    };
    for (const Caso &c : casos) {
        const auto l = TFoRelatoErrosImp2010::LeLinhaLog(QString::fromUtf8(c.linha));
        // The cases share one loop, so each check prints its log line to tell which one failed.
        EXPECT_EQ(l.Linha, c.n) << c.linha;
        EXPECT_EQ(l.Registro.toStdString(), c.registro) << c.linha;
        EXPECT_EQ(l.Ordem.toStdString(), c.ordem) << c.linha;
        EXPECT_EQ(l.Valor.toStdString(), c.valor) << c.linha;
        EXPECT_EQ(l.Situacao.toStdString(), c.situacao) << c.linha;
        EXPECT_EQ(l.Mensagem.toStdString(), c.mensagem) << c.linha;
    }
}

TEST(RelatoErrosImp, TextoDoResultado)
{
    // Result 0 gives no text at all. Two other results are checked by their number of lines, and
    // only the cancelled import is compared word for word.
    EXPECT_TRUE(TextoResultadoImportacao(0, false).isEmpty());
    EXPECT_EQ(TextoResultadoImportacao(2, true).size(), 2);
    EXPECT_EQ(TextoResultadoImportacao(4, true).size(), 1);
    EXPECT_EQ(TextoResultadoImportacao(1, false).join(QString()).toStdString(),
              "A importação foi cancelada pelo usuário.");
}

TEST_F(Importacao, RelatorioMostraContagensResultadoELog)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/v4_valores.txt")), TFimImportacao::Concluida);
    TArquivoDados &d = TArquivoDados::Instancia();
    // The report receives the log as a path and reads it from the disk, so the log is closed first
    // to have all its lines in the file.
    d.FechaLog();
    RecordingPreviewHost host;
    // The host is a local object behind a global pointer. It is put in place just for the printing
    // and taken out right after, so the pointer does not outlive it.
    PreviewHost::setInstance(&host);
    ImprimeErrosImp2010(true, d.CaminhoLog, QStringLiteral("12345678000195"), QStringLiteral("EMPRESA MODELO LTDA"),
                        TContagensImportacao::De(d), d.ResultadoImportacao(), false);
    PreviewHost::setInstance(nullptr);
    const std::vector<QString> paginas = host.pageTexts();
    ASSERT_EQ(paginas.size(), 1u);
    const QString &p = paginas[0];
    EXPECT_TRUE(p.contains(QStringLiteral("Relatório de importação - Zorv 2014"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Beneficiário(s) adicionado(s): 3"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Quantidade de erro(s): 6"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("8 RTPO 1 Linha 7 Erro Este registro deve ser único."))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("CNPJ: 12.345.678/0001-95   Nome empresarial:EMPRESA MODELO LTDA")))
        << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Página: 1"))) << p.toStdString();

    // The first page as a picture, for anyone to look at after a build.
    const auto &paginasGravadas = host.blocks.front();
    // The picture takes the page size recorded by the report, one pixel per unit. It is filled
    // with white because a new QImage starts with undefined contents.
    const QSizeF tamanho = paginasGravadas->page(0).size;
    QImage imagem(tamanho.toSize(), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        // The painter has a block of its own so that it has finished with the image before the
        // image is saved.
        QPainter pintor(&imagem);
        paginasGravadas->paintPage(pintor, 0);
    }
    const QString pasta = qEnvironmentVariable("ZORV_BUILD_DIR") + QStringLiteral("/screens/test_importacao");
    // QImage::save does not create folders, so the path is made first.
    QDir().mkpath(pasta);
    EXPECT_TRUE(imagem.save(pasta + QStringLiteral("/relatorio_importacao.png")));
}

// The footer of the import report with the longest company name: the name
// reads whole, broken at blanks in the lines below its first, none of the
// footer's texts (declarant, version, date, page) lies over another, and the
// footer, grown to hold the lines, stays inside the page.
TEST_F(Importacao, RelatorioRodapeMostraONomeMaisLongoInteiro)
{
    ASSERT_EQ(Importa(QStringLiteral("validador/v4_valores.txt")), TFimImportacao::Concluida);
    TArquivoDados &d = TArquivoDados::Instancia();
    d.FechaLog();
    const QString nome = QStringLiteral("COMPANHIA DE DESENVOLVIMENTO DOS VALES DO RIO NORTE E DO ALTO PLANALTO "
                                        "CENTRAL PARTICIPACOES INDUSTRIAIS E COMERCIAIS SOCIEDADE ANONIMA DO BRASIL S/RN");
    // The test is about a name of the full length. If the text above is edited and becomes
    // shorter, this fails instead of letting the test check an easier case.
    ASSERT_EQ(nome.size(), 150);
    RecordingPreviewHost host;
    PreviewHost::setInstance(&host);
    ImprimeErrosImp2010(true, d.CaminhoLog, QStringLiteral("12345678000195"), nome, TContagensImportacao::De(d),
                        d.ResultadoImportacao(), false);
    PreviewHost::setInstance(nullptr);
    ASSERT_FALSE(host.blocks.empty());
    const ReportPages &paginas = *host.blocks.front();
    for (int p = 0; p < paginas.availablePages(); ++p) {
        SCOPED_TRACE(p + 1);
        const ReportPage &pagina = paginas.page(p);
        // The footer's texts: from the row of "Versão 1.2" down.
        qreal linhaRodape = -1, versao = 0;
        // The footer is found by its version text and not by a fixed position, since it grows with
        // the lines of the name. A value of -1 means not found and is refused below; the left edge
        // of this text marks where the declarant's column ends.
        for (const ReportOp &op : pagina.ops)
            if (op.kind == ReportOp::Text && op.text == QStringLiteral("Versão 1.2")) {
                linhaRodape = op.rect.top();
                versao = op.rect.left();
            }
        ASSERT_GE(linhaRodape, 0);
        struct Texto {
            QString texto;
            QRectF caixa;
        };
        std::vector<Texto> textos;
        QStringList declarante;
        // The margin of one unit takes in texts that sit slightly higher on the same row.
        for (const ReportOp &op : pagina.ops)
            if (op.kind == ReportOp::Text && op.rect.top() > linhaRodape - 1) {
                // The width is measured from the text in its own font instead of taken from the
                // recorded rectangle, so an overlap is judged by what is printed and not by the
                // space set aside for it.
                const qreal largura = RecordContext::textWidth(paginas.fonts().at(op.font), op.text);
                textos.push_back({op.text, QRectF(op.rect.left(), op.rect.top(), largura, op.rect.height())});
                // What lies left of the version text belongs to the declarant. The heading is left
                // out, so the rest joined must give the number and the whole name.
                if (op.rect.left() < versao && op.text != QStringLiteral("Declarante"))
                    declarante << op.text;
            }
        // The pieces are joined with a blank and runs of blanks are reduced to one. A name broken
        // inside a word would gain a blank and fail, as would one that lost a piece.
        EXPECT_EQ(declarante.join(u' ').simplified().toStdString(),
                  (QStringLiteral("CNPJ: 12.345.678/0001-95 Nome empresarial:") + nome).toStdString());
        // The name must really have been broken into lines: one long text running past its column
        // would pass the comparison above.
        EXPECT_GT(declarante.size(), 1);
        for (size_t i = 0; i < textos.size(); ++i) {
            EXPECT_LE(textos[i].caixa.bottom(), pagina.size.height()) << qPrintable(textos[i].texto);
            // Starting at i + 1 compares each pair once and no text with itself. One box is made
            // half a unit smaller on each side, so boxes that merely touch do not count as lying
            // over each other.
            for (size_t j = i + 1; j < textos.size(); ++j)
                EXPECT_FALSE(textos[i].caixa.adjusted(0.5, 0.5, -0.5, -0.5).intersects(textos[j].caixa))
                    << qPrintable(textos[i].texto) << " | " << qPrintable(textos[j].texto);
        }
    }
}

} // namespace
