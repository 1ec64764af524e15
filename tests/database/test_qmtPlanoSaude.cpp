// Health plans on a copy of the template: operators, holders and dependants
// stored, listed, looked up and deleted.
#include "qmtBancoTeste.h"

#include "database/qmtDependentePlanoSaudeDAO.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtRelacaoDependenciaDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "platform/dataset/ClientDataSet.h"

#include <signal.h>
#include <unistd.h>

namespace {

using namespace qmtteste;

using PlanoSaude = OperadoraTeste;

// The records are stored from the top down: each Inclui result goes back into its object with
// SetId before the level below is stored, because the later lookups, lists and deletes compare
// against those keys.
TEST_F(PlanoSaude, OperatorsHoldersAndDependants)
{
    TqmtPlanoSaudeDAO operadoras;
    EXPECT_EQ(operadora->Operadora()->CodigoTipo(), 3);
    operadora->SetId(operadoras.Inclui(*operadora));
    ASSERT_GT(operadora->Id(), 0);
    // JaExiste answers with the key of the stored record and not with a plain yes or no, so the
    // check is against the operator's own key.
    EXPECT_EQ(operadoras.JaExiste(*operadora), operadora->Id());
    EXPECT_EQ(operadoras.Total(), 1);
    EXPECT_EQ(Le(QStringLiteral("SELECT TPO_REGISTRO_ANS FROM TB_PS_OPERADORA")).asString().trimmed(),
              QStringLiteral("123455"));
    // The second argument picks whose name is looked up: 2 finds the operator here, and 1 finds
    // the holder further down.
    EXPECT_EQ(operadoras.BuscaNome(operadora->Operadora()->GetNi(), 2), QStringLiteral("Saude Total SA"));

    auto lidas = operadoras.Lista();
    ASSERT_EQ(lidas.size(), 1u);
    EXPECT_EQ(lidas[0]->Operadora()->GetNi(), operadora->Operadora()->GetNi());
    EXPECT_EQ(lidas[0]->Registro()->GetTexto(), QStringLiteral("123455"));
    EXPECT_EQ(lidas[0]->Operadora()->Nome().Nome(), QStringLiteral("Saude Total SA"));

    TqmtTitularPlanoSaudeDAO titulares;
    TqmtTitularPlanoSaude titular(operadora.get());
    titular.Titular()->AtribuiNi(Cpf(QStringLiteral("123456789")));
    titular.Titular()->Nome().AtribuiNome(QStringLiteral("Paulo Souza"));
    // Amounts are scaled integers, MoneyUnidade to one whole, so the comparisons below are exact.
    // The 5600 on top of the 1234 wholes would show up a remainder lost on the way to the database
    // or to the grid.
    titular.ValorPago()->SetValor(1234 * MoneyUnidade + 5600);
    titular.SetId(titulares.Inclui(titular));
    ASSERT_GT(titular.Id(), 0);
    EXPECT_EQ(titulares.JaExiste(titular), titular.Id());
    EXPECT_EQ(titulares.OperadoraDoTitular(QString::number(titular.Id())), operadora->Id());
    EXPECT_EQ(operadoras.BuscaNome(titular.Titular()->GetNi(), 1), QStringLiteral("Paulo Souza"));
    auto listaTitulares = titulares.Lista(*operadora);
    ASSERT_EQ(listaTitulares.size(), 1u);
    EXPECT_EQ(listaTitulares[0]->ValorPago()->GetValor(), 1234 * MoneyUnidade + 5600);
    EXPECT_EQ(listaTitulares[0]->Titular()->GetNi(), titular.Titular()->GetNi());
    // A pointer comparison: the listed holders refer to the very operator passed to Lista, not to
    // one read again. That operator must therefore stay alive for as long as the listed holders
    // use it.
    EXPECT_EQ(listaTitulares[0]->Operadora(), operadora.get());
    TClientDataSet grade;
    // The fields are defined before CreateDataSet, which builds the set from them. PreencheDataSet
    // then has the columns ready under the names read back below.
    grade.AddFieldDef(QStringLiteral("Operadora_Id"), ftInteger);
    grade.AddFieldDef(QStringLiteral("Id"), ftInteger);
    grade.AddFieldDef(QStringLiteral("CPF"), ftString, 11);
    grade.AddFieldDef(QStringLiteral("Nome"), ftString, 150);
    grade.AddFieldDef(QStringLiteral("Valor"), ftCurrency);
    grade.CreateDataSet();
    titulares.PreencheDataSet(operadora->Id(), &grade);
    grade.First();
    EXPECT_EQ(grade.FieldByName(QStringLiteral("CPF"))->AsString(), titular.Titular()->GetNi());
    EXPECT_EQ(grade.FieldByName(QStringLiteral("Operadora_Id"))->AsInteger(), operadora->Id());
    EXPECT_EQ(grade.FieldByName(QStringLiteral("Valor"))->AsScaled(), 1234 * MoneyUnidade + 5600);

    TqmtDependentePlanoSaudeDAO dependentes;
    // Two dependants under one holder cover both forms of storage: this one has no CPF and leans
    // on birth date and relation, the second has a CPF and neither of those.
    TqmtDependentePlanoSaude semCpf(&titular);
    semCpf.Dependente()->Nome().AtribuiNome(QStringLiteral("Lucas Souza"));
    semCpf.SetDataNascimento(QStringLiteral("20100315"));
    semCpf.SetRelacao(QStringLiteral("04"));
    semCpf.ValorPago()->SetValor(300 * MoneyUnidade);
    semCpf.SetId(dependentes.Inclui(semCpf));
    TqmtDependentePlanoSaude comCpf(&titular);
    comCpf.Dependente()->AtribuiNi(Cpf(QStringLiteral("987654321")));
    comCpf.Dependente()->Nome().AtribuiNome(QStringLiteral("Ana Souza"));
    comCpf.SetId(dependentes.Inclui(comCpf));
    // Without a CPF the person-type column must be NULL, not a default value.
    EXPECT_TRUE(Le(QStringLiteral("SELECT TPD_IN_PF_PJ FROM TB_PS_DEPENDENTE WHERE TPD_ID = %1").arg(semCpf.Id())).isNull());
    EXPECT_EQ(dependentes.JaExiste(QStringLiteral("987654321"), titular.Id()), comCpf.Id());
    auto proc = dependentes.TitularDoDependente(comCpf.Id());
    EXPECT_EQ(proc->param(QStringLiteral("TPT_ID_R")).asInt(), titular.Id());
    EXPECT_EQ(proc->param(QStringLiteral("TPT_TPO_ID_R")).asInt(), operadora->Id());
    // Destroys the procedure object here and not at the end of the test, so whatever it holds is
    // let go before the list and the writes that follow.
    proc.reset();

    auto listaDependentes = dependentes.Lista(titular);
    ASSERT_EQ(listaDependentes.size(), 2u);
    // The test does not rely on the order of the list: it picks the dependant without CPF by its
    // key, whichever of the two places it came in.
    const TqmtDependentePlanoSaude *lido = listaDependentes[0]->Id() == semCpf.Id() ? listaDependentes[0].get()
                                                                                 : listaDependentes[1].get();
    EXPECT_EQ(const_cast<TqmtDependentePlanoSaude *>(lido)->Dependente()->Nome().Nome(), QStringLiteral("Lucas Souza"));
    EXPECT_TRUE(const_cast<TqmtDependentePlanoSaude *>(lido)->Dependente()->GetNi().isEmpty());
    EXPECT_EQ(lido->DataNascimento(), QStringLiteral("20100315"));
    EXPECT_EQ(lido->Relacao(), QStringLiteral("04"));

    // An empty relation has to reach the column as NULL; an empty text would not pass the isNull
    // check below.
    semCpf.SetRelacao(QString());
    dependentes.Atualiza(semCpf);
    EXPECT_TRUE(Le(QStringLiteral("SELECT TPD_TPRD_CD FROM TB_PS_DEPENDENTE WHERE TPD_ID = %1").arg(semCpf.Id())).isNull());
    dependentes.Exclui(semCpf);
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_PS_DEPENDENTE")).asInt(), 1);

    titular.ValorPago()->SetValor(10 * MoneyUnidade);
    titulares.Atualiza(titular);
    EXPECT_EQ(Le(QStringLiteral("SELECT TPT_VL_PAGO FROM TB_PS_TITULAR")).asMoney(), 10 * MoneyUnidade);

    // The operator goes with its holders and their dependants.
    operadoras.Exclui(*operadora);
    // One holder and the dependant with a CPF were still stored, so both zeros come from the
    // operator's delete alone.
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_PS_TITULAR")).asInt(), 0);
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_PS_DEPENDENTE")).asInt(), 0);
    EXPECT_EQ(operadoras.Total(), 0);
}

TEST_F(PlanoSaude, FundRootAndRelations)
{
    // The lookup goes by the root of the number. The row added below ends in branch 0002 and the
    // number asked for is of branch 0001, yet both start with 11222333, so the answer turns from
    // false to true.
    TqmtPlanoSaudeDAO operadoras;
    EXPECT_FALSE(operadoras.CnpjEmFundo(QStringLiteral("11222333000181")));
    {
        // The row is written over a connection of its own, and the inner block closes that
        // connection before the lookup is repeated.
        fb::Database d(Caminho());
        d.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
        d.connect();
        fb::WholeOperation operacao(&d);
        fb::Transaction &t = operacao.transaction();
        fb::Statement s(&d, &t);
        s.setSql(QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                                "VALUES (2, '2', '112223330002', 'Fundo Alfa', 0)"));
        s.execute();
        // Without the commit the inserted row would stay invisible to the DAO's connection and the
        // second lookup would still be false.
        operacao.commit();
    }
    EXPECT_TRUE(operadoras.CnpjEmFundo(QStringLiteral("11222333000181")));
    TqmtRelacaoDependenciaDAO relacoes;
    const auto lista = relacoes.Lista();
    ASSERT_FALSE(lista.empty());
    EXPECT_EQ(lista.front()->Codigo, QStringLiteral("03"));
}

// The page's save of an operator, its holder and a dependant killed after each
// of its writes: a child process (this program run again with one case
// selected) opens the declaration in the parent's folder, saves the three in
// one save and kills itself with SIGKILL once the chosen step is done. The
// parent then counts the rows: killed before the save's end, the file is as it
// was; after it, it holds the three.
const char *const kVarEtapaPlano = "ZORV_TESTE_ETAPA_PLANO";
// The child's fixture has its own folder, so the parent's path has to be handed over for both
// processes to work on one file.
const char *const kVarPastaPlano = "ZORV_TESTE_PASTA_PLANO";

// Passing false opens the file as it stands. A fresh copy of the template over it would wipe out
// what the parent is going to count.
class TAbreExistente : public TColecao {
public:
    explicit TAbreExistente(const QString &arquivo) { AbrirBancoDeclaracao(arquivo, false); }
};

struct MorteNoPlano {
    const char *nome;
    int etapa; // the writes done before the kill; 4: the save ended
};

// Filho is a plain TEST_F on this same class and so has no parameter: it must not call GetParam,
// and takes its step from the environment.
class GravacaoPlanoInterrompida : public PlanoSaude, public ::testing::WithParamInterface<MorteNoPlano> {
protected:
    // The counts come in the order operator, holder, dependant, which the expected vectors rely
    // on.
    std::vector<int> Linhas()
    {
        std::vector<int> r;
        for (const char *tabela : {"TB_PS_OPERADORA", "TB_PS_TITULAR", "TB_PS_DEPENDENTE"})
            r.push_back(Le(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).asInt());
        return r;
    }
};

TEST_F(GravacaoPlanoInterrompida, Filho)
{
    // An unset variable reads as 0, so in an ordinary run of the program this case skips itself
    // and kills nothing.
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaPlano);
    if (etapa <= 0)
        GTEST_SKIP() << "run by GravacaoPlanoInterrompida only";
    // Connections left from the set-up are dropped before the program folder is switched to the
    // parent's.
    TColecao::LiberaConexoes();
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaPlano));
    TAbreExistente abre(Arquivo());
    // SIGKILL cannot be caught, so no destructor, rollback or flush of this process runs: the file
    // is left just as the chosen step left it.
    const auto morre = [etapa](int feita) {
        if (feita == etapa)
            ::kill(::getpid(), SIGKILL);
    };
    TqmtPlanoSaudeDAO operadoras;
    // Both DAOs are built on operadoras, the one the save below is opened on, so that the three
    // inserts belong to a single save.
    TqmtTitularPlanoSaudeDAO titulares(operadoras);
    TqmtDependentePlanoSaudeDAO dependentes(operadoras);
    TqmtTitularPlanoSaude titular(operadora.get());
    titular.Titular()->AtribuiNi(Cpf(QStringLiteral("123456789")));
    titular.Titular()->Nome().AtribuiNome(QStringLiteral("Paulo Souza"));
    titular.ValorPago()->SetValor(100 * MoneyUnidade);
    TqmtDependentePlanoSaude dependente(&titular);
    dependente.Dependente()->Nome().AtribuiNome(QStringLiteral("Lucas Souza"));
    dependente.ValorPago()->SetValor(50 * MoneyUnidade);
    {
        TGravacao gravacao(operadoras);
        operadora->SetId(operadoras.Inclui(*operadora));
        morre(1);
        titular.SetId(titulares.Inclui(titular));
        morre(2);
        dependente.SetId(dependentes.Inclui(dependente));
        morre(3);
        // Step 3 comes just before this call: all three inserts are done, yet the parent still
        // expects none of them to remain.
        TqmtDAO::ConcluiGravacao(gravacao);
    }
    morre(4);
    ADD_FAILURE() << "the save ended before step " << etapa;
}

TEST_P(GravacaoPlanoInterrompida, DeixaOArquivoComoEraOuComOsTres)
{
    const MorteNoPlano caso = GetParam();
    TColecao::LiberaConexoes();
    ASSERT_EQ(Linhas(), (std::vector<int>{0, 0, 0}));
    // The settings travel as NAME=value texts, for example ZORV_TESTE_ETAPA_PLANO=2. A child that
    // ended in some other way would make the counts below meaningless, hence the ASSERT.
    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("GravacaoPlanoInterrompida.Filho"),
                                        {QLatin1String(kVarEtapaPlano) + u'=' + QString::number(caso.etapa),
                                         QLatin1String(kVarPastaPlano) + u'=' + dir.path()}))
        << "the child was not killed";
    // For step 2 the operator and the holder had been inserted when the child died, and the
    // expected counts are still 0, 0, 0; step 4 alone gives 1, 1, 1.
    EXPECT_EQ(Linhas(), caso.etapa == 4 ? (std::vector<int>{1, 1, 1}) : (std::vector<int>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Etapas, GravacaoPlanoInterrompida,
                         ::testing::Values(MorteNoPlano{"AposOperadora", 1}, MorteNoPlano{"AposTitular", 2},
                                           MorteNoPlano{"AposDependente", 3}, MorteNoPlano{"AposGravacao", 4}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
