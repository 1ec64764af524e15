// The check's readers on a real declaration file: revenue codes of the
// table, funds stored through the paying-source collection as attachments,
// health-plan operators of a fund's CNPJ, and the readers of the
// declaration's other sections (counts, accumulated income, health-plan
// rows, beneficiaries abroad with their payments).
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoZorv.h"
#include "database/VerificaPendenciasBanco.h"
#include "database/qmtDependentePlanoSaudeDAO.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtRemessa.h"
#include "database/qmtRemessaDAO.h"
#include "database/qmtRraDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "database/qmtValorRemessa.h"
#include "database/qmtValorRemessaDAO.h"
#include "model/AnexoFC.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/qmtRra.h"
#include "model/qmtRraFactory.h"
#include "platform/fb/FbStatement.h"

namespace {

// Keeps the whole report of a check in one list: titles, text lines and error codes, in the order
// the check hands them over. A test can then compare content and order with a single QStringList.
class FrameTeste : public IVerificaFrame {
public:
    bool Interrompida() const override { return false; }
    bool MostraAvisos() const override { return false; }
    // Each code is appended as decimal text, so error 268 becomes the entry "268" among the
    // titles. The list of errors is only read here, not emptied.
    bool TransfereErros(TErros &erros) override
    {
        for (int i = 0; i < erros.Quantidade(); ++i)
            linhas << QString::number(erros.Item(i)->Codigo());
        return false;
    }
    void IncluiLinha(const QString &texto) override { linhas << texto; }
    void SetVerificados(int) override {}
    void IncluiTituloFundo(const QString &, const QString &nome) override { linhas << nome; }
    // Number and court are joined by one space, which is the form the expected titles must have,
    // as in "00012345620134010000 Justiça do trabalho". The last argument is not recorded.
    void IncluiTituloProcesso(const QString &numero, const QString &vara, bool) override
    {
        linhas << numero + u' ' + vara;
    }
    QStringList linhas;
};

// Gives each test its own copy of the installation databases and a new declaration for 2013, so
// rows stored by one test are not seen by another. Tests may therefore expect exact counts, such
// as one fund or one operator.
class VerificaBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These two flags live outside the fixture and would keep a failure from an earlier test.
        // Clearing them first makes the assertion at the end of SetUp speak only of this set-up.
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        // The databases must be in place before the catalogue and the declaration are made. If the
        // copy fails, the assertion leaves SetUp, gtest skips the test body and still runs
        // TearDown, where resetting the empty pointers does nothing.
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        // Done before a test asks VerificacaoColecoes() for a reader; EverySectionReaderInstalled
        // checks that the entries are set.
        InstalaAcessoVerificacao();
        catalogo = std::make_unique<TColecaoZorv>();
        declaracao = std::make_unique<TZorv>();
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2013"));
        // Twelve digits, without the two check digits of a CNPJ. Numbers passed to AtribuiNi or
        // SetNi elsewhere in these tests are complete, with CalculaDV supplying the ending.
        declaracao->GetContribuinte()->SetNiSemDV(QStringLiteral("112223330001"));
        declaracao->GetContribuinte()->Nome().SetTexto(QStringLiteral("ADMINISTRADORA UM SA"));
        declaracao->SelecionaNaturezas();
        declaracao->SetCodigoNatureza(0);
        // Comes after the year, the declarant and the nature are set, since the declaration is
        // handed over as it stands at this call.
        catalogo->NovaDeclaracao(*declaracao);
        ASSERT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the declaration, then the catalogue, and only then
        // the shared connections, so neither object outlives the connections it may have used.
        declaracao.reset();
        catalogo.reset();
        TColecao::LiberaConexoes();
    }

    // Stores `processo` of kind `tipo` with its number and lawyer.
    void GravaProcesso(TAnexoFC &processo, quint8 tipo)
    {
        processo.Titular()->SetTipo(TipoNiProcesso);
        processo.Titular()->AtribuiNi(QStringLiteral("00012345620134010000"));
        processo.SetTipoProcesso(tipo);
        processo.Advogado()->Nome().SetTexto(QStringLiteral("ADVOGADO UM"));
        // CalculaDV works on the nine base digits and its result is appended, which gives the full
        // eleven-digit CPF.
        processo.Advogado()->SetNi(QStringLiteral("123456789") + TCpf::CalculaDV(QStringLiteral("123456789")));
        // The kind of attachment is chosen on the declaration before its collection is asked for.
        // The fund tests keep the same order with AnexoFundoClube.
        declaracao->SetTipoAnexo(AnexoProcesso);
        declaracao->GetColecaoAnexo()->GravaProcesso(processo);
        // Storing must leave the new key in `processo`, because callers build SQL with it. A fatal
        // assertion in a helper returns only from the helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_FALSE(processo.GetChaveFonte().isEmpty());
    }

    // Declared first, so it is built before SetUp runs and destroyed after the other members.
    testsupport::TempProgramDir dir;
    std::unique_ptr<TColecaoZorv> catalogo;
    std::unique_ptr<TZorv> declaracao;
};

// A payment is checked against its own beneficiary: a code only companies of
// one country may receive is accepted for such a company, and refused for a
// company of another country.
TEST_F(VerificaBanco, PaymentsAreCheckedAgainstTheirOwnBeneficiary)
{
    // Both countries run against the same database, so in the second pass the first pass's
    // beneficiary and payment are still stored. That is what shows a payment being judged by its
    // own beneficiary: 586 must give no error and 105 must give 312, with all other data equal.
    for (const auto &[pais, esperado] : {std::pair{QStringLiteral("586"), 0}, std::pair{QStringLiteral("105"), 312}}) {
        TqmtRemessa remessa;
        remessa.SetTipoBeneficiario(QStringLiteral("2"));
        remessa.SetCodigoPais(pais);
        remessa.SetBeneficiarioDispensaNif(QStringLiteral("N"));
        remessa.SetPaisDispensaNif(QStringLiteral("N"));
        remessa.SetNif(QStringLiteral("AB-123"));
        remessa.Nome().AtribuiNome(QStringLiteral("Transportes Assuncion SA"));
        remessa.SetRelacaoFonteBeneficiario(QStringLiteral("900"));
        {
            // Atualiza does not put the key into `remessa`, so it is taken from the last row of
            // the list. In the second pass the list has two rows, and this relies on the newest
            // being last.
            TqmtRemessaDAO dao;
            dao.Atualiza(remessa);
            remessa.SetId(dao.Lista().back()->Id());
        }
        TqmtValorRemessa pagamento;
        pagamento.SetRemessa(&remessa);
        // The payment is tied to its beneficiary twice, by pointer and by key. The key is valid
        // only after the block above has read it back.
        pagamento.SetIdRemessa(remessa.Id());
        pagamento.SetData(QStringLiteral("10/05/2013"));
        pagamento.SetCodigoRetencao(QStringLiteral("0610"));
        pagamento.SetTipoRendimento(QStringLiteral("110"));
        pagamento.SetFormaTributacao(QStringLiteral("10"));
        pagamento.SetValorPago(QStringLiteral("1500,5"));
        pagamento.SetValorIrrf(QStringLiteral("225"));
        {
            TqmtValorRemessaDAO dao;
            pagamento.SetId(dao.Inclui(pagamento));
        }
        auto leitor = VerificacaoColecoes().AbreRemessas(declaracao.get());
        // The loop has no body: the condition itself advances the reader, and stops at the wanted
        // row or at the end. In the second pass it may have to step over the first pass's row. The
        // assertion after it catches the case where the row was not found.
        while (leitor->Proximo() && leitor->Id() != remessa.Id()) {
        }
        ASSERT_EQ(leitor->Id(), remessa.Id());
        // Loads the payments of the row the reader stands on, and must come before
        // VerificaPagamento, whose index counts from 0. In the second pass two payments are
        // stored, yet the count must still be 1.
        ASSERT_EQ(leitor->CarregaPagamentos(), 1);
        std::vector<int> codigos;
        for (const TqmtErro &e : leitor->VerificaPagamento(0))
            codigos.push_back(e.Codigo());
        if (esperado == 0)
            EXPECT_TRUE(codigos.empty()) << "country " << pais.toStdString() << ": " << ::testing::PrintToString(codigos);
        else
            EXPECT_EQ(codigos, std::vector<int>{esperado}) << "country " << pais.toStdString();
    }
}

// ValidaCodigoRetencao returns 0 for an accepted code and otherwise an error number. The same item
// is reused, changing code or beneficiary between the calls: 0561 for a person gives 0, 9998 gives
// 72, and 0561 for a company gives 68.
TEST_F(VerificaBanco, RevenueCodesOfTheTable)
{
    TZorvItem item(declaracao.get(), declaracao.get());
    item.Beneficiario().SetNi(QStringLiteral("123456789") + TCpf::CalculaDV(QStringLiteral("123456789")));
    item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    EXPECT_EQ(item.ValidaCodigoRetencao(), 0);
    item.CodigoRetencao().SetCodigo(QStringLiteral("9998"));
    EXPECT_EQ(item.ValidaCodigoRetencao(), 72);
    // A person's-only code paid to a company.
    item.Beneficiario().SetNi(QStringLiteral("445556660001") + TCnpj::CalculaDV(QStringLiteral("445556660001")));
    // The code has to be set again, because the item still holds 9998 from the previous step,
    // which was refused with 72.
    item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    EXPECT_EQ(item.ValidaCodigoRetencao(), 68);
}

TEST_F(VerificaBanco, FundStoredAndCheckedAgainstOperators)
{
    TAnexoFC fundo(declaracao.get());
    fundo.Titular()->SetNiSemDV(QStringLiteral("778889990001"));
    fundo.Titular()->Nome().SetTexto(QStringLiteral("FUNDO ALFA"));
    declaracao->SetTipoAnexo(AnexoFundoClube);
    TColecaoAnexo *colecao = declaracao->GetColecaoAnexo();
    ASSERT_NE(colecao, nullptr);
    colecao->Grava(fundo);
    // Grava writes the new key back into the object, and the reading below depends on it.
    ASSERT_FALSE(fundo.GetChaveFonte().isEmpty());

    // A second object that is given only the key, so the number and kind compared below must come
    // from the database and not from what `fundo` still holds in memory.
    TAnexoFC lido(declaracao.get());
    lido.SetChaveFonte(fundo.GetChaveFonte());
    ASSERT_TRUE(colecao->Carrega(lido));
    EXPECT_EQ(lido.Titular()->GetNi(), fundo.Titular()->GetNi());
    EXPECT_EQ(lido.TipoAnexo(), AnexoFundoClube);

    // An operator of health plans with the fund's CNPJ.
    fb::WholeOperation operacao(TColecao::BancoDeclaracao());
    fb::Transaction &t = operacao.transaction();
    fb::Statement s(TColecao::BancoDeclaracao(), &t);
    // Written straight to the table, whose number column takes twelve digits without check digits,
    // the same text given to SetNiSemDV for the fund. The match between fund and operator rests on
    // these two being equal.
    s.setSql(QStringLiteral("insert into TB_PS_OPERADORA (TPO_ID, TPO_IN_PF_PJ, TPO_NR_PF_PJ) values (1, '2', '778889990001')"));
    s.execute();
    // Committed before the check runs, since rows of an open transaction are not visible to other
    // transactions.
    operacao.commit();

    FrameTeste frame;
    TErros erros;
    int contador = 0;
    lido.Verifica(erros, frame, contador);
    // The order is part of the expectation: the fund's title, then 268 for the operator with the
    // same CNPJ, and only after the beneficiaries line the code 88. No beneficiary item was stored
    // for this fund.
    EXPECT_EQ(frame.linhas, QStringList({QStringLiteral("FUNDO ALFA"), QStringLiteral("268"),
                                         QStringLiteral("10Beneficiários"), QStringLiteral("88")}));
}

TEST_F(VerificaBanco, ProcessWalkReadsTheProcessRows)
{
    TAnexoFC processo(declaracao.get(), AnexoProcesso);
    ASSERT_NO_FATAL_FAILURE(GravaProcesso(processo, ProcessoTrabalhista));

    FrameTeste frame;
    TErros erros;
    int contador = 0;
    // Starts empty, without key or number. The walk finds the stored processes itself and reads
    // them into this object, which is why the lawyer's name can be checked on it afterwards.
    TAnexoFC trabalho(declaracao.get(), AnexoProcesso);
    trabalho.VerificaProcessos(erros, frame, contador);
    EXPECT_EQ(frame.linhas, QStringList({QStringLiteral("00012345620134010000 Justiça do trabalho"),
                                         QStringLiteral("10Beneficiários"), QStringLiteral("167")}));
    EXPECT_EQ(trabalho.Advogado()->Nome().Nome(), QStringLiteral("ADVOGADO UM"));
    // The walk also leaves its outcome on the declaration: after a process reported with 167, its
    // process attachments no longer count as valid.
    EXPECT_FALSE(declaracao->AnexosProcessoValidos());
}

// A process's beneficiary item is checked with its court-suspended values,
// as an item of the declarant's own is: a company beneficiary admits none
// (64: suspended income or a judicial deposit); an item without them is
// not refused for them.
TEST_F(VerificaBanco, ProcessItemsAreCheckedWithTheirCourtSuspendedValues)
{
    // `judiciais` is the text of an UPDATE's SET clause, pasted in as it stands; null means that
    // the item gets no JUDICIAIS row at all.
    struct Caso {
        const char *tipo, *numero, *judiciais;
        int esperado;
    };
    // The first case has suspended income and a deposit in March, the second only a deposit of 25
    // in April, a month in which the item itself has no values. Either must be enough for 64. The
    // third is the same company item without such values.
    const Caso casos[] = {
        {"2", "445556660001", "VL_RENDIME_MAR = 300, VL_DEPOSITO_MAR = 10", 64},
        {"2", "445556660001", "VL_DEPOSITO_ABR = 25", 64},
        {"2", "445556660001", nullptr, 0},
    };
    TAnexoFC processo(declaracao.get(), AnexoProcesso);
    // Stored once, outside the loop. The statements of each case leave the process alone, so its
    // key stays good for all three.
    ASSERT_NO_FATAL_FAILURE(GravaProcesso(processo, ProcessoFederal));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.judiciais ? caso.judiciais : "sem valores"));
        {
            fb::WholeOperation operacao(TColecao::BancoDeclaracao());
            fb::Transaction &t = operacao.transaction();
            // Rows that carry another row's key are deleted first and inserted last: JUDICIAIS
            // points to the item, and the item to its beneficiary. Emptying the tables each time
            // lets every case reuse the item key 91 and keeps the previous case's values out.
            QStringList sqls{
                QStringLiteral("DELETE FROM JUDICIAIS"), QStringLiteral("DELETE FROM ZORV_ITENS"),
                QStringLiteral("DELETE FROM BENEFICIARIOS"),
                QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('%1', '%2', "
                               "'CONSTRUTORA BETA LTDA')")
                    .arg(QLatin1String(caso.tipo), QLatin1String(caso.numero)),
                QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, "
                               "VL_RENDIME_MAR, VL_RETIDO_MAR) VALUES (91, %1, '5928', '%2', '%3', 1000, 30)")
                    .arg(processo.GetChaveFonte(), QLatin1String(caso.tipo), QLatin1String(caso.numero))};
            // The row is first created with its key alone and then updated, so a case needs to
            // name only the columns it cares about.
            if (caso.judiciais)
                sqls << QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (91)")
                     << QStringLiteral("UPDATE JUDICIAIS SET %1 WHERE E_ZORV_ITEM_DK = 91").arg(QLatin1String(caso.judiciais));
            // The statements run in list order inside one transaction and become visible to the
            // check together, at the commit.
            for (const QString &sql : sqls) {
                fb::Statement s(TColecao::BancoDeclaracao(), &t);
                s.setSql(sql);
                s.execute();
            }
            operacao.commit();
        }

        FrameTeste frame;
        TErros erros;
        int contador = 0;
        TAnexoFC trabalho(declaracao.get(), AnexoProcesso);
        trabalho.VerificaProcessos(erros, frame, contador);
        const QString tudo = frame.linhas.join(u',');
        // Looks only for the presence of 64; other codes may appear in the report without failing
        // the test. `contains` compares whole entries, so "164" would not be taken for "64". The
        // joined text serves only the failure message.
        EXPECT_EQ(frame.linhas.contains(QStringLiteral("64")), caso.esperado == 64) << tudo.toStdString();
    }
}

// The other tests call these entries without testing them first, so a missing one is named here
// instead of showing up as a failed call.
TEST_F(VerificaBanco, EverySectionReaderInstalled)
{
    const TVerificacaoColecoes &c = VerificacaoColecoes();
    EXPECT_TRUE(c.AbreItens);
    EXPECT_TRUE(c.AbreFundos);
    EXPECT_TRUE(c.ContaFontes);
    EXPECT_TRUE(c.ContaRra);
    EXPECT_TRUE(c.AbreRra);
    EXPECT_TRUE(c.ContaOperadoras);
    EXPECT_TRUE(c.Operadoras);
    EXPECT_TRUE(c.Titulares);
    EXPECT_TRUE(c.Dependentes);
    EXPECT_TRUE(c.ContaRemessas);
    EXPECT_TRUE(c.AbreRemessas);
}

// With nothing stored, counts are 0 and lists are empty, but the two Abre calls must still return
// a usable reader: both results are dereferenced at once. For a cursor, emptiness means that the
// first Proximo returns false.
TEST_F(VerificaBanco, SectionReadersOfANewDeclarationFindNothing)
{
    TVerificacaoColecoes &c = VerificacaoColecoes();
    TZorv *z = declaracao.get();
    EXPECT_EQ(c.ContaFontes(z, AnexoFundoClube), 0);
    EXPECT_EQ(c.ContaFontes(z, AnexoProcesso), 0);
    EXPECT_EQ(c.ContaRra(z, 1), 0);
    EXPECT_EQ(c.ContaRra(z, 2), 0);
    EXPECT_TRUE(c.AbreRra(z, 1)->Chaves().empty());
    EXPECT_EQ(c.ContaOperadoras(z), 0);
    EXPECT_TRUE(c.Operadoras(z).empty());
    EXPECT_EQ(c.ContaRemessas(z), 0);
    EXPECT_FALSE(c.AbreRemessas(z)->Proximo());
}

TEST_F(VerificaBanco, FundsCountedApartFromTheDeclarantsOwnSource)
{
    TAnexoFC fundo(declaracao.get());
    fundo.Titular()->SetNiSemDV(QStringLiteral("778889990001"));
    fundo.Titular()->Nome().SetTexto(QStringLiteral("FUNDO ALFA"));
    declaracao->SetTipoAnexo(AnexoFundoClube);
    declaracao->GetColecaoAnexo()->Grava(fundo);
    ASSERT_FALSE(fundo.GetChaveFonte().isEmpty());
    // One, not two: the declarant set up by the fixture is not counted as a fund. The stored fund
    // must not appear under processes either, so the count goes by kind.
    EXPECT_EQ(VerificacaoColecoes().ContaFontes(declaracao.get(), AnexoFundoClube), 1);
    EXPECT_EQ(VerificacaoColecoes().ContaFontes(declaracao.get(), AnexoProcesso), 0);
}

TEST_F(VerificaBanco, AccumulatedIncomeKeysThenItems)
{
    // The second argument is the kind of accumulated income. Only kind 1 is stored, so kind 2 must
    // stay at 0 with no keys.
    auto item = TRraTipoFactory::CriaRra(declaracao.get(), 1);
    item->Beneficiario()->AtribuiNi(QStringLiteral("123456789") + TCpf::CalculaDV(QStringLiteral("123456789")));
    item->Beneficiario()->Nome().AtribuiNome(QStringLiteral("Maria da Silva"));
    {
        TqmtRraDAO dao;
        dao.Grava(*item);
    }
    // Unlike the beneficiaries abroad, this object receives its key when it is stored, and the
    // comparisons below use it.
    ASSERT_GT(item->Id(), 0);
    TVerificacaoColecoes &c = VerificacaoColecoes();
    EXPECT_EQ(c.ContaRra(declaracao.get(), 1), 1);
    EXPECT_EQ(c.ContaRra(declaracao.get(), 2), 0);
    EXPECT_TRUE(c.AbreRra(declaracao.get(), 2)->Chaves().empty());
    // This reader works in two steps: Chaves lists the keys, then Carrega fills an object whose
    // key has been set beforehand. `lido` is made with the same kind and only the key, so name and
    // number must come from the database.
    auto leitor = c.AbreRra(declaracao.get(), 1);
    ASSERT_EQ(leitor->Chaves(), std::vector<qint32>{item->Id()});
    TqmtRra lido(declaracao.get(), 1);
    lido.SetId(item->Id());
    leitor->Carrega(lido);
    EXPECT_EQ(lido.Beneficiario()->Nome().Nome(), QStringLiteral("Maria da Silva"));
    EXPECT_EQ(lido.Beneficiario()->GetNi(), item->Beneficiario()->GetNi());
}

TEST_F(VerificaBanco, HealthPlanRowsOfOperatorHolderAndDependant)
{
    TqmtPlanoSaude operadora(declaracao.get());
    operadora.Operadora()->AtribuiNi(QStringLiteral("445556660001") + TCnpj::CalculaDV(QStringLiteral("445556660001")));
    operadora.Operadora()->Nome().AtribuiNome(QStringLiteral("Saude Total SA"));
    operadora.Registro()->SetTexto(QStringLiteral("12345-5"));
    // Each level holds a pointer to the one above, operator to holder to dependant, so the three
    // objects must stay alive and in place until the last has been stored.
    TqmtTitularPlanoSaude titular(&operadora);
    titular.Titular()->AtribuiNi(QStringLiteral("987654321") + TCpf::CalculaDV(QStringLiteral("987654321")));
    titular.Titular()->Nome().AtribuiNome(QStringLiteral("Ana Souza"));
    // The amount is kept in units of MoneyUnidade, so this is 100 whole units; the row read back
    // is compared on the same scale.
    titular.ValorPago()->SetValor(100 * MoneyUnidade);
    TqmtDependentePlanoSaude dependente(&titular);
    dependente.Dependente()->Nome().AtribuiNome(QStringLiteral("Lucas Souza"));
    dependente.SetRelacao(QStringLiteral("04"));
    {
        TqmtPlanoSaudeDAO operadoras;
        // Stored from the top down, setting each returned key at once, because the next level
        // reaches its parent through the pointer and needs the parent's key by then.
        operadora.SetId(operadoras.Inclui(operadora));
        TqmtTitularPlanoSaudeDAO titulares;
        titular.SetId(titulares.Inclui(titular));
        TqmtDependentePlanoSaudeDAO dependentes;
        dependente.SetId(dependentes.Inclui(dependente));
    }
    TVerificacaoColecoes &c = VerificacaoColecoes();
    TZorv *z = declaracao.get();
    EXPECT_EQ(c.ContaOperadoras(z), 1);

    const auto operadoras = c.Operadoras(z);
    ASSERT_EQ(operadoras.size(), 1u);
    EXPECT_EQ(operadoras[0].Id, operadora.Id());
    EXPECT_EQ(operadoras[0].Tipo, QStringLiteral("2"));
    // The operator was given with check digits, yet the row returns the twelve base digits, with
    // the kind apart in Tipo. The holder's CPF comes back in the same way as nine digits.
    EXPECT_EQ(operadoras[0].Numero, QStringLiteral("445556660001"));
    EXPECT_EQ(operadoras[0].Nome, QStringLiteral("Saude Total SA"));
    EXPECT_FALSE(operadoras[0].RegistroAns.trimmed().isEmpty());

    const auto titulares = c.Titulares(z, operadora.Id());
    ASSERT_EQ(titulares.size(), 1u);
    EXPECT_EQ(titulares[0].Id, titular.Id());
    EXPECT_EQ(titulares[0].Tipo, QStringLiteral("1"));
    EXPECT_EQ(titulares[0].Numero, QStringLiteral("987654321"));
    EXPECT_EQ(titulares[0].Nome, QStringLiteral("Ana Souza"));
    EXPECT_EQ(titulares[0].ValorPago, 100 * MoneyUnidade);
    // Only one operator is stored, so the next key belongs to none. An empty result shows that
    // holders are selected by operator and not all returned.
    EXPECT_TRUE(c.Titulares(z, operadora.Id() + 1).empty());

    // A dependant without a number: kind, number and birth date are NULL,
    // the typed name is the one to show.
    const auto dependentes = c.Dependentes(z, titular.Id());
    ASSERT_EQ(dependentes.size(), 1u);
    EXPECT_EQ(dependentes[0].Id, dependente.Id());
    EXPECT_TRUE(dependentes[0].TipoNulo);
    EXPECT_TRUE(dependentes[0].NumeroNulo);
    EXPECT_TRUE(dependentes[0].NascimentoNulo);
    EXPECT_EQ(dependentes[0].Nome, QStringLiteral("Lucas Souza"));
    // No amount was set on the dependant, and it must read as 0.
    EXPECT_EQ(dependentes[0].ValorPago, 0);
}

TEST_F(VerificaBanco, BeneficiaryAbroadAndItsPaymentsCheckedByTheirOwnRules)
{
    TqmtRemessa remessa;
    remessa.SetTipoBeneficiario(QStringLiteral("2"));
    remessa.SetCodigoPais(QStringLiteral("586"));
    remessa.SetBeneficiarioDispensaNif(QStringLiteral("N"));
    remessa.SetPaisDispensaNif(QStringLiteral("N"));
    remessa.SetNif(QStringLiteral("AB-123"));
    remessa.Nome().AtribuiNome(QStringLiteral("Transportes Assuncion SA"));
    remessa.SetRelacaoFonteBeneficiario(QStringLiteral("900"));
    {
        // Storing gives the key to the row only.
        TqmtRemessaDAO dao;
        dao.Atualiza(remessa);
        const auto lista = dao.Lista();
        // The database is new for this test, so the list has exactly this row and its first entry
        // is the right one.
        ASSERT_EQ(lista.size(), 1u);
        remessa.SetId(lista.front()->Id());
    }
    // One payment without a date.
    TqmtValorRemessa pagamento;
    pagamento.SetRemessa(&remessa);
    pagamento.SetIdRemessa(remessa.Id());
    pagamento.SetTipoRendimento(QStringLiteral("110"));
    pagamento.SetFormaTributacao(QStringLiteral("10"));
    pagamento.SetValorPago(QStringLiteral("1500,5"));
    pagamento.SetValorIrrf(QStringLiteral("225"));
    {
        TqmtValorRemessaDAO dao;
        pagamento.SetId(dao.Inclui(pagamento));
    }
    ASSERT_GT(pagamento.Id(), 0);

    TVerificacaoColecoes &c = VerificacaoColecoes();
    EXPECT_EQ(c.ContaRemessas(declaracao.get()), 1);
    auto leitor = c.AbreRemessas(declaracao.get());
    ASSERT_TRUE(leitor->Proximo());
    EXPECT_EQ(leitor->Id(), remessa.Id());
    EXPECT_EQ(leitor->Nome(), QStringLiteral("Transportes Assuncion SA"));
    // The beneficiary alone must pass its own rules, so what is found below can be put down to the
    // payment.
    EXPECT_TRUE(leitor->Verifica(declaracao.get()).empty());
    ASSERT_EQ(leitor->CarregaPagamentos(), 1);
    // The unset date reads back as empty text. A null and an empty QString compare equal, so
    // either form passes.
    EXPECT_EQ(leitor->DataPagamento(0), QString());
    const std::vector<TqmtErro> achados = leitor->VerificaPagamento(0);
    ASSERT_FALSE(achados.empty());
    // Only the first finding is fixed, 206 on field 0; more may follow it, as the payment also has
    // no revenue code.
    EXPECT_EQ(achados.front().Codigo(), 206);
    EXPECT_EQ(achados.front().Campo(), 0);
    // Loading and checking payments must not disturb the reader's own position: after the single
    // beneficiary it reports the end.
    EXPECT_FALSE(leitor->Proximo());
}

} // namespace
