// Income statements stored and reloaded on a copy of the databases the build
// makes: a person's typed fields, partial incomes, health plans and
// accumulated income; a company's line descriptions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <unistd.h>

#include "TestSupport.h"
#include "database/IBColecaoCompensavel.h"
#include "database/IBColecaoComprovante.h"
#include "database/IBColecaoComprovantePF.h"
#include "database/IBColecaoComprovantePJ.h"
#include "model/Comprovante.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbStatement.h"
#include "platform/os/AppPaths.h"

namespace {

// Builds statements in memory from a few declaration items, saves them through TColecaoComprovante
// and loads them into fresh objects, so that what a reload adds to the items can only have come
// from the database. The fixture gives each case its own folder with fresh database copies and one
// declaration, and SQL sent over a separate connection plants rows or counts what was committed.
// The last part runs the same save in a child process that kills itself at a chosen step, after
// which the parent counts the rows left. Connections are shared through TColecao, so they are
// released before a folder is left or another process opens the file.
Money R(qint64 reais, qint64 centavos = 0) { return reais * MoneyUnidade + centavos * 100; }
// The rows planted by SQL hold the nine digits alone, while SetNi is given the number with its
// check digits; both must start from the same nine for the planted rows to be found.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }
QString Cnpj(const QString &doze) { return doze + TCnpj::CalculaDV(doze); }

// Without the variable the folder is reckoned from the test program's own: run from
// /b/tests/database it gives /b/tests/database/../../bin/DADOS, which cleanPath folds into
// /b/bin/DADOS.
QString DadosConstruidos()
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    return QDir::cleanPath(build + QStringLiteral("/bin/DADOS"));
}

QString Dados(const QString &nome) { return AppPaths::join(AppPaths::dataDir(), nome); }

// The same name is given to the copied file, to the declaration and to the SQL helpers; if they
// differed, the checks would read another database than the one saved to.
const QString kArquivo = QStringLiteral("ZORV2014TESTE2013.FDB");

// Uses ASSERT in SetUp, so a failed copy ends the case before its body runs.
class ComprovanteBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These flags are global and outlive a case; clearing them keeps a failure in one case
        // from affecting the next.
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        QDir().mkpath(AppPaths::dataDir());
        for (const QString &nome : {QStringLiteral("Zorv.FDB"), QStringLiteral("ZORV2014PD.FDB")}) {
            // QFile::copy refuses to replace an existing file, so any earlier copy has to go
            // first.
            QFile::remove(Dados(nome));
            ASSERT_TRUE(QFile::copy(DadosConstruidos() + u'/' + nome, Dados(nome))) << nome.toStdString();
            // QFile::copy carries the source's permissions over, and a read-only build output
            // would otherwise give a database that cannot be written.
            QFile(Dados(nome)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        // The declaration's file is a plain copy of the template, made after the template itself
        // has been copied and given write permission.
        ASSERT_TRUE(QFile::copy(Dados(QStringLiteral("ZORV2014PD.FDB")), Dados(kArquivo)));
        QFile(Dados(kArquivo)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        zorv = std::make_unique<TZorv>();
        zorv->SetChaveDeclaracao(QStringLiteral("1"));
        zorv->SetArquivo(kArquivo);
        // As in the program, the declaration's items are open before any
        // statement is loaded.
        zorv->GetColecaoItens();
    }
    void TearDown() override
    {
        // The declaration goes before the connections are released, the reverse of the order in
        // which SetUp brought them into use.
        zorv.reset();
        TColecao::LiberaConexoes();
    }

    // Runs the commands in order inside one transaction, over a connection of its own, and commits
    // only after the last. Rows that refer to others must therefore come after them in the list,
    // as the plan holder does after its operator.
    void Executa(const QStringList &comandos)
    {
        fb::Database d(Dados(kArquivo));
        d.connect();
        fb::WholeOperation operacao(&d);
        fb::Transaction &t = operacao.transaction();
        for (const QString &sql : comandos) {
            fb::Statement s(&d, &t);
            s.setSql(sql);
            s.execute();
        }
        operacao.commit();
    }

    // The regime decides where the amounts show up in these cases: an item with "P" yields a
    // partial income line, while one with "C" feeds the totals or a company's monthly lines.
    std::unique_ptr<TZorvItem> Item(const QString &codigo, const QString &regime, const QString &resumo)
    {
        auto item = std::make_unique<TZorvItem>(zorv.get(), zorv.get());
        item->CodigoRetencao().SetCodigo(codigo);
        item->CodigoRetencao().SetRegime(regime);
        item->CodigoRetencao().SetResumo(resumo);
        return item;
    }

    // Declared before zorv because members are destroyed in reverse order: the folder must outlast
    // the declaration that uses files in it.
    testsupport::TempProgramDir dir;
    std::unique_ptr<TZorv> zorv;
};

TEST_F(ComprovanteBanco, PersonsStatementStoredAndReloaded)
{
    const QString cpf = Cpf(QStringLiteral("123456789"));
    // Health plan of the beneficiary as holder with one dependant, and two
    // accumulated-income rows.
    Executa({QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) values ('2', '112223330001', 'OPERADORA A')"),
             QStringLiteral("insert into TB_PS_OPERADORA (TPO_ID, TPO_IN_PF_PJ, TPO_NR_PF_PJ) values (1, '2', '112223330001')"),
             QStringLiteral("insert into TB_PS_TITULAR (TPT_ID, TPT_TPO_ID, TPT_NR_PF_PJ, TPT_VL_PAGO) values (1, 1, '123456789', 1200)"),
             QStringLiteral("insert into TB_PS_DEPENDENTE (TPD_ID, TPD_TPT_ID, TPD_IN_PF_PJ, TPD_NR_PF_PJ, TPD_NOME, TPD_VL_PAGO) "
                            "values (1, 1, '1', '987654321', 'MARIA', 300.5)"),
             QStringLiteral("insert into RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, NR_PF_PJ, NATUREZA, RRA_PROCESSO, VL_RENDIME_JAN, VL_RENDIME_FEV, QTDE_MESES_JAN) "
                            "values (1, '1', '123456789', 'Aposentadoria', 'P123', 100, 50, 12.5)"),
             QStringLiteral("insert into RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, NR_PF_PJ, NATUREZA, VL_RETIDO_MAR) "
                            "values (2, '1', '123456789', NULL, 7)")});

    TBeneficiarioZorv beneficiario(zorv.get());
    beneficiario.SetNi(cpf);
    auto salario = Item(QStringLiteral("0561"), QStringLiteral("C"), QStringLiteral("Salario"));
    salario->Tributaveis().Rendimento(1)->SetValor(R(3000));
    salario->Tributaveis().PrevidenciaOficial(1)->SetValor(R(330));
    salario->Tributaveis().Deducoes(1)->SetValor(R(330));
    salario->Isentos().GetDiarias(2)->SetValor(R(80));
    auto parcial = Item(QStringLiteral("1889"), QStringLiteral("P"), QStringLiteral("Acumulados"));
    parcial->Tributaveis().Rendimento(4)->SetValor(R(2000));
    parcial->Tributaveis().ImpostoRetido(4)->SetValor(R(200));

    // Gives every object the same starting point, the items alone. The changed mark is cleared
    // last, since it should stand for edits made after this point and not for the filling itself.
    auto monta = [&](TComprovantePF &c) {
        c.Limpa();
        c.AdicionaItem(*salario);
        c.AdicionaItem(*parcial);
        c.SetAlterado(false);
    };

    TColecaoComprovante colecao(zorv.get());
    {
        TComprovantePF c(&beneficiario);
        monta(c);
        // Nothing stored yet: what the items brought stays (with its health
        // plans and accumulated income).
        EXPECT_FALSE(colecao.Carrega(c));
        EXPECT_EQ(c.Quadro3.TotalPrevidenciaOficial->GetValor(), R(330));
        EXPECT_EQ(c.Quadro4.Diarias.GetValor(), R(80));
        // Eight strings are two groups of four, one for the holder and one for the dependant:
        // marker, number, name and amount paid.
        EXPECT_EQ(c.PlanosSaude.size(), 8);
        EXPECT_EQ(c.ListaRRA.Quantidade(), 2);

        c.NaturezaRendimento.SetTexto(QStringLiteral("Rendimentos do trabalho"));
        c.InformacoesComplementares.SetTexto(QStringLiteral("Texto livre"));
        // The partial line takes what is typed here, not the 2000 and 200 of the item; the later
        // blocks show the difference.
        c.GetRendimentoParcial(0)->Rendimento.SetValor(R(800));
        c.GetRendimentoParcial(0)->Imposto.SetValor(R(90));
        EXPECT_EQ(colecao.Grava(c), 1);
        EXPECT_EQ(colecao.Grava(c), 2); // the row exists now
    }
    {
        TComprovantePF c(&beneficiario);
        monta(c);
        EXPECT_TRUE(colecao.Carrega(c));
        EXPECT_EQ(c.NaturezaRendimento.GetTexto(), QStringLiteral("Rendimentos do trabalho"));
        EXPECT_EQ(c.InformacoesComplementares.GetTexto(), QStringLiteral("Texto livre"));
        EXPECT_EQ(c.GetRendimentoParcial(0)->Rendimento.GetValor(), R(800));
        EXPECT_EQ(c.GetRendimentoParcial(0)->Imposto.GetValor(), R(90));
        // The 3000 of the salary plus the 800 typed in the partial line; the item's own 2000 is
        // not counted.
        EXPECT_EQ(c.Quadro3.TotalRendimentos.GetValor(), R(3800));
        EXPECT_EQ(c.Quadro3.TotalPrevidenciaOficial->GetValor(), R(330));

        // Amounts come back as Brazilian formatted text: the stored 1200 reads "1.200,00" and
        // 300.5 reads "300,50".
        const QStringList planos = {QStringLiteral("|O|"), QStringLiteral("112223330001"), QStringLiteral("OPERADORA A"),
                                    QStringLiteral("1.200,00"), QStringLiteral("|D|"), QStringLiteral("987654321"),
                                    QStringLiteral("MARIA"), QStringLiteral("300,50")};
        EXPECT_EQ(c.PlanosSaude, planos);
        ASSERT_EQ(c.ListaRRA.Quantidade(), 2);
        // The row without NATUREZA was inserted second yet comes first, so the list does not
        // follow the order of insertion.
        TQuadroRRA *semProcesso = c.ListaRRA.GetQuadro(0);
        EXPECT_EQ(semProcesso->Titulo.GetTexto(), QString());
        EXPECT_EQ(semProcesso->ImpostoRetido.GetValor(), R(7));
        TQuadroRRA *q = c.ListaRRA.GetQuadro(1);
        EXPECT_EQ(q->Titulo.GetTexto(), QStringLiteral("Aposentadoria -  Processo Nº: P123"));
        // January's 100 plus February's 50; months left null in the row add nothing.
        EXPECT_EQ(q->TotalRendimentos.GetValor(), R(150));
        EXPECT_EQ(q->Meses.GetTexto(), QStringLiteral("12,5"));

        // A partial line set back to zero deletes its row.
        c.GetRendimentoParcial(0)->Rendimento.SetValor(0);
        // Both amounts have to be zero for the line to count as empty; the next block reloads to
        // see that the row has gone.
        c.GetRendimentoParcial(0)->Imposto.SetValor(0);
        colecao.Grava(c);
    }
    {
        TComprovantePF c(&beneficiario);
        monta(c);
        colecao.Carrega(c);
        // The item still carries 2000 and 200 for April, but without a stored row the line stays
        // empty.
        EXPECT_TRUE(c.GetRendimentoParcial(0)->EstaVazio());
    }
    EXPECT_FALSE(dir.fatal.called());
    EXPECT_TRUE(dir.messages.shown.empty());
}

TEST_F(ComprovanteBanco, CompanyLineDescriptions)
{
    TBeneficiarioZorv beneficiario(zorv.get());
    beneficiario.SetNi(Cnpj(QStringLiteral("445556660001")));
    auto item = Item(QStringLiteral("1708"), QStringLiteral("C"), QStringLiteral("Servicos"));
    item->Tributaveis().Rendimento(1)->SetValor(R(100));
    item->Tributaveis().Rendimento(2)->SetValor(R(200));
    auto monta = [&](TComprovantePJ &c) {
        c.Limpa();
        c.AdicionaItem(*item);
        c.SetAlterado(false);
    };
    // Counts over a new connection, so it sees only what a save has committed.
    auto linhas = [&] {
        fb::Database d(Dados(kArquivo));
        d.connect();
        fb::Transaction t(&d);
        fb::Statement s(&d, &t);
        s.setSql(QStringLiteral("select count(*) from COMPROVPJ"));
        s.open();
        return s.field(0).asInt();
    };

    // The declaration makes its statement collection on first use.
    InstalaFabricaComprovante();
    // An assertion and not an expectation, because the pointer is dereferenced on the next line.
    // The factory has to be installed before this first call.
    ASSERT_NE(zorv->GetColecaoComprovante(), nullptr);
    TColecaoComprovante &colecao = *zorv->GetColecaoComprovante();
    {
        TComprovantePJ c(&beneficiario);
        monta(c);
        // Unlike the person's statement, a company's answers true even with nothing stored.
        EXPECT_TRUE(colecao.Carrega(c));
        // The code's own description with no stored row writes nothing.
        c.GetRendimentoMensal(0)->SetDescricao(QStringLiteral("X"));
        // Differs from the item's "Servicos" only in case, so it counts as the code's own
        // description although the line was changed to "X" in between.
        c.GetRendimentoMensal(0)->SetDescricao(QStringLiteral("servicos"));
        c.GetRendimentoMensal(1)->SetDescricao(QStringLiteral("Consultoria"));
        c.InformacoesComplementaresIN4.SetTexto(QStringLiteral("IN4"));
        // This first save answers 2 where the person's first save answered 1, so the number cannot
        // be read the same way for both kinds.
        EXPECT_EQ(colecao.Grava(c), 2);
    }
    // Only February's "Consultoria" made a row; January went back to the standard description.
    EXPECT_EQ(linhas(), 1);
    {
        TComprovantePJ c(&beneficiario);
        monta(c);
        colecao.Carrega(c);
        EXPECT_TRUE(c.GetRendimentoMensal(0)->DescricaoPadrao());
        EXPECT_EQ(c.GetRendimentoMensal(1)->GetDescricao(), QStringLiteral("Consultoria"));
        EXPECT_EQ(c.InformacoesComplementaresIN4.GetTexto(), QStringLiteral("IN4"));
        // Back to the code's own description: the stored row goes.
        c.GetRendimentoMensal(1)->SetDescricao(QStringLiteral("SERVICOS "));
        colecao.Grava(c);
    }
    EXPECT_EQ(linhas(), 0);
}

// A statement's save killed after each of its steps: a child process (this
// program run again with one case selected) saves in the parent's folder a
// person's statement (its row, then two partial lines) or a company's (three
// month lines, then its complement) and kills itself with SIGKILL once the
// chosen step is done. Killed before the save's commit, the file is as it
// was; after it, it holds every row and line.
const char *const kVarEtapaComprovante = "ZORV_TESTE_ETAPA_COMPROVANTE";
const char *const kVarPastaComprovante = "ZORV_TESTE_PASTA_COMPROVANTE";
// Only its presence is tested, not its value; the parent sets it for company cases alone.
const char *const kVarEmpresa = "ZORV_TESTE_COMPROVANTE_PJ";

// One kill point. For a person the steps run to 4 (row, two partial lines, commit), for a company
// to 5 (three months, complement, commit).
struct MorteNoComprovante {
    const char *nome;
    bool empresa;
    int etapa; // the steps done before the kill (the last one is the commit)
};

// Serves both as a plain fixture for the child's case, which never asks for a parameter, and as a
// parameterised one for the parent's.
class ComprovanteInterrompido : public ComprovanteBanco, public ::testing::WithParamInterface<MorteNoComprovante> {
protected:
    // The rows of the person's statement, then the company's, as stored.
    std::vector<int> Linhas()
    {
        std::vector<int> r;
        fb::Database d(Dados(kArquivo));
        d.connect();
        fb::Transaction t(&d);
        // The order of the tables fixes the order of the counts, and the expected vectors in the
        // parent's case rely on it.
        for (const char *tabela : {"COMPROVPF", "COMPENSAVEIS", "COMPROVPJ", "INFOCOMPS"}) {
            fb::Statement s(&d, &t);
            s.setSql(QStringLiteral("select count(*) from ") + QLatin1String(tabela));
            s.open();
            r.push_back(s.field(0).asInt());
        }
        return r;
    }
};

TEST_F(ComprovanteInterrompido, Filho)
{
    // An unset variable reads as 0, so an ordinary run of the whole program skips this case.
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaComprovante);
    if (etapa <= 0)
        GTEST_SKIP() << "run by ComprovanteInterrompido only";
    // SetUp has already opened the child's own folder; that declaration and its connections must
    // go before the program folder is switched to the parent's.
    zorv.reset();
    TColecao::LiberaConexoes();
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaComprovante));
    zorv = std::make_unique<TZorv>();
    zorv->SetChaveDeclaracao(QStringLiteral("1"));
    zorv->SetArquivo(kArquivo);
    zorv->GetColecaoItens();
    int feitas = 0;
    // The hook is called after each step and counts them: with etapa 3 it lets two calls pass and
    // kills on the third. SIGKILL cannot be caught, so no destructor or rollback runs and the file
    // is left just as the engine had it.
    TColecaoComprovante::AposEtapaGravacao() = [etapa, &feitas](TColecaoComprovante::TEtapaGravacao) {
        if (++feitas == etapa)
            ::kill(::getpid(), SIGKILL);
    };
    TColecaoComprovante colecao(zorv.get());
    TBeneficiarioZorv beneficiario(zorv.get());
    if (qEnvironmentVariableIsSet(kVarEmpresa)) {
        beneficiario.SetNi(Cnpj(QStringLiteral("445556660001")));
        auto item = Item(QStringLiteral("1708"), QStringLiteral("C"), QStringLiteral("Servicos"));
        for (int mes = 1; mes <= 3; ++mes)
            item->Tributaveis().Rendimento(mes)->SetValor(R(100 * mes));
        TComprovantePJ c(&beneficiario);
        c.AdicionaItem(*item);
        c.SetAlterado(false);
        colecao.Carrega(c);
        // Each text differs from "Servicos", so all three months need a stored row.
        for (int i = 0; i < 3; ++i)
            c.GetRendimentoMensal(i)->SetDescricao(QStringLiteral("Consultoria ") + QString::number(i));
        c.InformacoesComplementares.SetTexto(QStringLiteral("Texto livre"));
        colecao.Grava(c);
    } else {
        beneficiario.SetNi(Cpf(QStringLiteral("123456789")));
        // Two items with different codes give two partial lines, and so two separate steps after
        // the statement's row.
        auto um = Item(QStringLiteral("1889"), QStringLiteral("P"), QStringLiteral("Acumulados"));
        um->Tributaveis().Rendimento(4)->SetValor(R(2000));
        auto outro = Item(QStringLiteral("5936"), QStringLiteral("P"), QStringLiteral("Acumulados"));
        outro->Tributaveis().Rendimento(5)->SetValor(R(3000));
        TComprovantePF c(&beneficiario);
        c.AdicionaItem(*um);
        c.AdicionaItem(*outro);
        c.SetAlterado(false);
        colecao.Carrega(c);
        c.NaturezaRendimento.SetTexto(QStringLiteral("Rendimentos do trabalho"));
        for (int i = 0; i < 2; ++i)
            c.GetRendimentoParcial(i)->Rendimento.SetValor(R(800 + i));
        colecao.Grava(c);
    }
    // Reached only when the save had fewer steps than asked for; the child then ends normally and
    // the parent reports that it was not killed.
    ADD_FAILURE() << "the save ended before step " << etapa;
}

TEST_P(ComprovanteInterrompido, DeixaOArquivoComoEraOuComTudo)
{
    const MorteNoComprovante caso = GetParam();
    // The parent lets go of the file before the child opens it.
    zorv.reset();
    TColecao::LiberaConexoes();
    // Checks that the template holds no such rows, without which the zeros expected after an early
    // kill would prove nothing.
    ASSERT_EQ(Linhas(), (std::vector<int>{0, 0, 0, 0}));
    QStringList variaveis{QLatin1String(kVarEtapaComprovante) + u'=' + QString::number(caso.etapa),
                          QLatin1String(kVarPastaComprovante) + u'=' + dir.path()};
    if (caso.empresa)
        variaveis << QLatin1String(kVarEmpresa) + QStringLiteral("=1");
    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("ComprovanteInterrompido.Filho"), variaveis))
        << "the child was not killed";
    // The commit is the last step, so only a kill at 4 for a person or 5 for a company leaves the
    // rows; a company killed at 4 has all its lines written and still must show none.
    const bool confirmado = caso.etapa == (caso.empresa ? 5 : 4);
    const std::vector<int> tudo = caso.empresa ? std::vector<int>{0, 0, 3, 1} : std::vector<int>{1, 2, 0, 0};
    EXPECT_EQ(Linhas(), confirmado ? tudo : (std::vector<int>{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Etapas, ComprovanteInterrompido,
                         ::testing::Values(MorteNoComprovante{"PessoaAposLinha", false, 1},
                                           MorteNoComprovante{"PessoaAposParcial", false, 2},
                                           MorteNoComprovante{"PessoaAposParciais", false, 3},
                                           MorteNoComprovante{"PessoaAposGravacao", false, 4},
                                           MorteNoComprovante{"EmpresaAposMes", true, 1},
                                           MorteNoComprovante{"EmpresaAposDoisMeses", true, 2},
                                           MorteNoComprovante{"EmpresaAposMeses", true, 3},
                                           MorteNoComprovante{"EmpresaAposComplemento", true, 4},
                                           MorteNoComprovante{"EmpresaAposGravacao", true, 5}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
