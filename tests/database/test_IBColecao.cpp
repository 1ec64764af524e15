// The collection base on database files made in a temporary program folder:
// opening and switching files, version check and upgrade, navigation and
// loading, counting, and what each database failure does.
#include <gtest/gtest.h>

#include "BancosInstalados.h"

#include <QDir>
#include <QFile>
#include <functional>

#include "TestSupport.h"
#include "database/Gravacao.h"
#include "database/IBColecao.h"
#include "model/FalhaMotor.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"

using bancos::Le;

namespace {

// Compared whole, as the single entry of the list from Mensagens(), so a change of one letter in
// the program's text, or a second message, fails these tests.
const QString kVersao = QStringLiteral("A versão do banco de dados é incompatível com esta versão do programa.");

// Target of CarregaObjeto, which receives it as a void pointer. The id of -1 marks an object no
// row was loaded into.
struct Conta {
    int id = -1;
    QString nome;
};

// Builds the full path of a file in the data folder. The collections take the bare name for
// declaration files, while the checks on disk and the message texts need this full path.
QString Dados(const QString &nome)
{
    // The folder is asked for at each call, so the path follows the program folder in force for
    // the running test.
    return AppPaths::join(AppPaths::dataDir(), nome);
}

// A database file with VERSAO (when `versao` is not empty), a CONTA table with
// its writer procedure and, optionally, the revenue-code table the upgrade
// patches: a copy of the variant the build made (tests/database/bancos), with
// the version row written.
void CriaBanco(const QString &arquivo, const QString &versao, bool comCodret = true)
{
    // The empty version is tested first, so comCodret has no effect without a VERSAO table. With
    // "2014, 119" the choice falls to comCodret: true takes Conta, false takes ContaSemCodret.
    const QString variante = versao.isEmpty() ? QStringLiteral("ContaSemVersao")
                             : comCodret      ? QStringLiteral("Conta")
                                              : QStringLiteral("ContaSemCodret");
    const QString origem = testsupport::buildDir() + QStringLiteral("/tests/database/bancos/") + variante + QStringLiteral(".FDB");
    // QFile::copy refuses to overwrite, and the fixture or an earlier case may have left a file of
    // this name. Any connection to it has to be released before this call.
    QFile::remove(arquivo);
    // A failed ASSERT leaves only this function, not the test that called it: the test goes on
    // without the file and reports further failures after this one.
    ASSERT_TRUE(QFile::copy(origem, arquivo)) << qPrintable(origem) << " was not built";
    // The copy takes over the permissions of its source, which may be read-only. Write access is
    // needed for the version row below and for the upgrade.
    QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The text is pasted into the statement as the list of values, so the caller supplies year,
    // version and GERACAO with their SQL quotes: "2014, 119, ''" becomes VALUES (2014, 119, '').
    if (!versao.isEmpty())
        bancos::Executa(arquivo, QStringLiteral("INSERT INTO VERSAO VALUES (%1)").arg(versao));
}

// A collection of the common database (as the revenue-code reader is).
class TColecaoComum : public TColecao {
public:
    // Opening in the constructor means that the version check, its message and the failure flag
    // have all happened by the time the object can be examined.
    TColecaoComum() { AbrirBancoComum(); }
};

// A collection of a declaration file over table CONTA.
class TColecaoConta : public TColecao {
public:
    // The slot belongs to the caller and outlives the collection, so several collections built one
    // after another share its transaction. The order matters: the transaction is taken from the
    // slot first, the file is opened next, and then the queries and the procedure are bound to
    // that transaction.
    TColecaoConta(std::unique_ptr<fb::Transaction> &slot, const QString &arquivo, bool forca = false)
    {
        TransacaoDeclaracao = TransacaoCompartilhada(slot);
        AbrirBancoDeclaracao(arquivo, forca);
        ConsultaPrincipal->setTransaction(TransacaoDeclaracao);
        ConsultaPrincipal->setSql(QStringLiteral("select * from CONTA order by CONTA_DK"));
        ConsultaContagem->setTransaction(TransacaoDeclaracao);
        ConsultaContagem->setSql(QStringLiteral("select count(*) as Total from CONTA"));
        ConsultaExecucao->setTransaction(TransacaoDeclaracao);
        ConsultaExecucao->setSql(QStringLiteral("delete from CONTA where CONTA_DK = :K"));
        Procedimento = std::make_unique<fb::StoredProc>(nullptr, TransacaoDeclaracao);
        Procedimento->setStoredProcName(QStringLiteral("INCLUI_CONTA"));
    }
    ~TColecaoConta() override = default;

    // Inserts one row through the procedure inside a TGravacao. The result is taken from the
    // procedure before Conclui runs, and Conclui runs even when the procedure failed, so false
    // speaks of the insert and a failing commit would show only in the messages and flags.
    bool Inclui(int id, const QString &nome)
    {
        TGravacao gravacao(*this, true);
        Procedimento->setParam(QStringLiteral("CONTA_DK"), id);
        Procedimento->setParam(QStringLiteral("NOME"), nome);
        const bool ok = ExecutaProcedure(Procedimento.get());
        gravacao.Conclui();
        return ok;
    }

    // Closing first makes the query run again, so that rows written since the last opening are
    // seen. The result of AbrirConsulta is dropped here; a failure is known from the flag and the
    // message.
    void ReabrirConsulta(fb::Dataset *consulta) override
    {
        consulta->close();
        AbrirConsulta(consulta);
    }
    // Copies the current row into the object. The cast is unchecked, so the load methods of this
    // collection must be given a Conta. ChaveAtual is set here, from the row's key, and follows
    // each load.
    void CarregaObjeto(void *objeto, fb::Dataset *consulta) override
    {
        auto *c = static_cast<Conta *>(objeto);
        c->id = consulta->field(QStringLiteral("CONTA_DK")).asInt();
        c->nome = consulta->field(QStringLiteral("NOME")).asString();
        ChaveAtual = c->id;
    }
};

// Gives each test a fresh data folder with a common database at the current version and a
// declaration template. The connections and the two failure flags outlive a collection, so both
// SetUp and TearDown have to deal with what is shared.
class IBColecaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        fb::Diagnostics::clearFaults();
        // Version 120 is accepted without message or upgrade, so tests that don't replace this
        // file hear nothing from it.
        CriaBanco(Dados(QStringLiteral("Zorv.FDB")), QStringLiteral("2014, 120, NULL"));
        // The template deliberately carries 99, a version that is refused when checked. A new
        // declaration file inherits it, so a check made on a fresh copy would show up as a
        // message.
        CriaBanco(Dados(QStringLiteral("ZORV2014PD.FDB")), QStringLiteral("2014, 99, ''"));
    }
    void TearDown() override
    {
        // The transaction works on the shared connection, so it is let go before the connections
        // are released.
        transacaoDeclaracao.reset();
        TColecao::LiberaConexoes();
        fb::Diagnostics::clearFaults();
        // Several cases raise them on purpose; the cases of other suites run
        // after these in the same process.
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
    }

    // Texts of the boxes shown so far, in order. Captions are left out; a test that needs one
    // reads dir.messages directly.
    QStringList Mensagens() const
    {
        QStringList r;
        for (const auto &m : dir.messages.shown)
            r << m.text;
        return r;
    }

    // Built before SetUp runs, so the databases made there already land in the temporary folder.
    // It also records messages and fatal calls, which lets a test go on after the program would
    // have closed.
    testsupport::TempProgramDir dir;
    std::unique_ptr<fb::Transaction> transacaoDeclaracao; // the declaration's shared slot
};

// Each case makes a common database with one version row and opens a collection on it. Versions
// 100 and 119 of 2014 are raised to 120 when CODRET exists, 121 is accepted as it is, and 99 or
// another year is reported and left unchanged.
TEST_F(IBColecaoTest, CommonDatabaseVersionRules)
{
    const struct {
        const char *versao; // ANO, VERSAO
        bool codret;
        bool mensagem;
        int versaoDepois;
        // An empty string means the column must still be empty, while a null pointer means that
        // there is no CODRET table to read.
        const char *deducao; // CODRET 3540 afterwards
    } casos[] = {
        {"2014, 120", true, false, 120, ""},
        {"2014, 119", true, false, 120, "1;2;3;4"}, // patched and raised
        {"2014, 100", true, false, 120, "1;2;3;4"},
        {"2014, 119", false, false, 119, nullptr}, // no CODRET: stays, silently
        {"2014, 121", true, false, 121, ""},      // newer: untouched
        {"2014, 99", true, true, 99, ""},
        {"2013, 119", true, true, 119, ""},       // another year: reported, left alone
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.versao);
        // The common connection is shared, so without this the next collection would go on using
        // the connection of the case before and the new file would not be opened.
        TColecao::LiberaConexoes();
        // The flag stays set after a refused version. Left over from one case, it would spoil the
        // comparison with c.mensagem in the next.
        FalhaBancoComum = false;
        dir.messages.clear();
        const QString comum = Dados(QStringLiteral("Zorv.FDB"));
        CriaBanco(comum, QString::fromLatin1(c.versao) + QStringLiteral(", NULL"), c.codret);
        {
            TColecaoComum colecao;
            EXPECT_EQ(colecao.ConexaoComum, TColecao::BancoComum());
            EXPECT_EQ(FalhaBancoComum, c.mensagem);
            EXPECT_EQ(Mensagens(), c.mensagem ? QStringList{kVersao} : QStringList{});
        }
        EXPECT_FALSE(dir.fatal.called());
        // Read by file path after the collection is gone, so the value is the one stored in the
        // file and not one held in memory.
        EXPECT_EQ(Le(comum, QStringLiteral("select VERSAO from VERSAO")).asInt(), c.versaoDepois);
        // This tests the pointer, not the text: the cases with "" are read and compared too, which
        // proves that a file not upgraded was not patched.
        if (c.deducao) {
            EXPECT_EQ(Le(comum, QStringLiteral("select DEDUCAO from CODRET where COD_RETENCAO = '3540'")).asString(),
                      QString::fromLatin1(c.deducao));
        }
    }
    // A second collection reuses the connection and checks again (the flag is
    // set from the last case, so no second message).
    TColecaoComum segunda;
    EXPECT_EQ(segunda.ConexaoComum, TColecao::BancoComum());
    // The list was last cleared at the start of the last case, so its one entry is that case's
    // message and the second collection added none.
    EXPECT_EQ(Mensagens(), QStringList{kVersao});
}

// Both failures call the fatal handler, unlike a wrong version, which only reports. The fatal
// count is not cleared between the steps, so it climbs 1, 2, 3.
TEST_F(IBColecaoTest, CommonDatabaseWithoutVersionTableOrFileEndsTheProgram)
{
    // An empty version selects the variant without the VERSAO table.
    CriaBanco(Dados(QStringLiteral("Zorv.FDB")), QString());
    {
        TColecaoComum colecao;
    }
    EXPECT_TRUE(FalhaBancoComum);
    EXPECT_EQ(Mensagens(), QStringList{kVersao});
    ASSERT_EQ(dir.fatal.calls.size(), 1u);

    // The connection, the flag and the messages all have to go before the second half: an open
    // connection would be reused and the missing file not noticed, and a set flag would silence
    // the message.
    TColecao::LiberaConexoes();
    FalhaBancoComum = false;
    dir.messages.clear();
    QFile::remove(Dados(QStringLiteral("Zorv.FDB")));
    {
        TColecaoComum colecao;
    }
    EXPECT_TRUE(FalhaBancoComum);
    // An ASSERT, because the first message is read by index below.
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    // Only the start is compared; what follows is the database engine's own text.
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados ")
                                                   + Dados(QStringLiteral("Zorv.FDB")) + QStringLiteral(". Mensagem retornada: ")))
        << dir.messages.lastText().toStdString();
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(dir.fatal.calls.size(), 2u);
    {
        TColecaoComum outra; // the flag is set: no second message, still the end
    }
    EXPECT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.fatal.calls.size(), 3u);
}

// Follows one declaration file through creation, reuse, reopening and forced replacement, with two
// other files in between that show the upgrade. The steps build on each other: the row inserted in
// the first block is what later proves reuse and replacement.
TEST_F(IBColecaoTest, DeclarationFilesOpenSwitchAndCheck)
{
    const QString a = Dados(QStringLiteral("ZORV201412345678000199.FDB"));
    {
        // A new file is a copy of the template and is not checked (the template says 99).
        TColecaoConta colecao(transacaoDeclaracao, QStringLiteral("ZORV201412345678000199.FDB"));
        EXPECT_TRUE(QFile::exists(a));
        EXPECT_TRUE(Mensagens().isEmpty());
        EXPECT_FALSE(FalhaBancoDeclaracao);
        // The list is compared in order. With nowait a lock conflict fails at once instead of
        // blocking, and rec_version lets a reader see the last committed version of a row that
        // another transaction is changing.
        EXPECT_EQ(transacaoDeclaracao->params(),
                  (QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")}));
        EXPECT_EQ(transacaoDeclaracao->defaultDatabase(), TColecao::BancoDeclaracao());
        EXPECT_TRUE(colecao.Inclui(1, QStringLiteral("Primeira")));
    }
    // Kept to tell a reused connection from a new one. The same object is expected later even when
    // it points to another file.
    fb::Database *conexao = TColecao::BancoDeclaracao();
    {
        // The same file under another case: nothing reconnected, nothing checked.
        TColecaoConta mesma(transacaoDeclaracao, QStringLiteral("zorv201412345678000199.fdb"));
        EXPECT_EQ(TColecao::BancoDeclaracao(), conexao);
        EXPECT_TRUE(Mensagens().isEmpty());
        // The row inserted through the first collection is counted, so this is the same file and
        // not a new copy.
        EXPECT_EQ(mesma.Total(), 1);
    }
    // Closed and opened again: now the version (99) is checked and refused.
    TColecao::FechaBancoDeclaracao();
    {
        TColecaoConta de_novo(transacaoDeclaracao, QStringLiteral("ZORV201412345678000199.FDB"));
        EXPECT_EQ(Mensagens(), QStringList{kVersao});
        EXPECT_TRUE(FalhaBancoDeclaracao);
        EXPECT_FALSE(dir.fatal.called());
        // A refused file leaves VersaoBanco at -1, the same value as for a new file that was not
        // checked.
        EXPECT_EQ(de_novo.VersaoBanco, -1);
    }
    FalhaBancoDeclaracao = false;
    dir.messages.clear();

    // A file with VERSAO 119 and an empty GERACAO: patched, raised, stamped.
    const QString b = Dados(QStringLiteral("B.FDB"));
    CriaBanco(b, QStringLiteral("2014, 119, ''"));
    {
        TColecaoConta outra(transacaoDeclaracao, QStringLiteral("B.FDB"));
        EXPECT_EQ(TColecao::BancoDeclaracao(), conexao); // the connection moved
        EXPECT_EQ(conexao->databaseName(), b);
        // Holds the version as it was read, before the upgrade: 119 here, although the file says
        // 120 afterwards.
        EXPECT_EQ(outra.VersaoBanco, 119);
        EXPECT_TRUE(Mensagens().isEmpty());
    }
    // Joins both columns into one value. In SQL a NULL on either side would make the whole result
    // NULL, so this also proves that GERACAO was filled.
    EXPECT_EQ(Le(b, QStringLiteral("select VERSAO || ' ' || GERACAO from VERSAO")).asString(), QStringLiteral("120 Versão 1.2"));
    EXPECT_EQ(Le(b, QStringLiteral("select RENDIMENTOS_ISENTOS from CODRET where COD_RETENCAO = '3540'")).asString(),
              QStringLiteral("1;5;6"));

    // VERSAO 100 without CODRET: accepted, GERACAO kept, version unchanged, no message.
    const QString c = Dados(QStringLiteral("C.FDB"));
    CriaBanco(c, QStringLiteral("2014, 100, 'Versão 1.0'"), false);
    {
        TColecaoConta terceira(transacaoDeclaracao, QStringLiteral("C.FDB"));
        EXPECT_EQ(terceira.Geracao, QStringLiteral("Versão 1.0"));
    }
    EXPECT_EQ(Le(c, QStringLiteral("select VERSAO || ' ' || GERACAO from VERSAO")).asString(), QStringLiteral("100 Versão 1.0"));
    EXPECT_TRUE(Mensagens().isEmpty());

    // A forced opening replaces the file by a fresh copy of the template.
    {
        TColecaoConta forcada(transacaoDeclaracao, QStringLiteral("ZORV201412345678000199.FDB"), true);
        // The file held one row from the first block, so a count of 0 shows that it was replaced.
        // The fresh copy carries version 99 again, yet brings no message because it is not
        // checked.
        EXPECT_EQ(forcada.Recontar(), 0);
        EXPECT_TRUE(forcada.Vazia());
    }
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_FALSE(dir.fatal.called());
}

// AbrirBancoModelo puts a new shared connection in place of the old one, while ConexaoBancoModelo
// hands the caller a connection of its own. Neither may disturb a collection already at work on
// another file.
TEST_F(IBColecaoTest, TemplateConnections)
{
    TColecaoConta colecao(transacaoDeclaracao, QStringLiteral("D.FDB"));
    fb::Database *antes = TColecao::BancoDeclaracao();
    TColecao::AbrirBancoModelo();
    fb::Database *modelo = TColecao::BancoDeclaracao();
    EXPECT_NE(modelo, antes);
    EXPECT_TRUE(antes->connected()); // the collection still works on it
    EXPECT_EQ(modelo->databaseName(), Dados(QStringLiteral("ZORV2014PD.FDB")));
    // The collection's transaction is still tied to the connection of D.FDB, so the insert works
    // although BancoDeclaracao() now gives the template.
    EXPECT_TRUE(colecao.Inclui(5, QStringLiteral("ainda em D")));
    std::unique_ptr<fb::Database> propria = TColecao::ConexaoBancoModelo();
    ASSERT_TRUE(propria);
    EXPECT_TRUE(propria->connected());
    EXPECT_NE(propria.get(), modelo);
    EXPECT_TRUE(Mensagens().isEmpty());

    QFile::remove(Dados(QStringLiteral("ZORV2014PD.FDB")));
    // A template that can't be opened gives a null pointer, so callers have to test the result;
    // the flag is set and the program's end is requested as well.
    EXPECT_FALSE(TColecao::ConexaoBancoModelo());
    EXPECT_TRUE(FalhaBancoDeclaracao);
    EXPECT_EQ(dir.fatal.calls.size(), 1u);
}

// Walks over no rows and then over three, checking the loaded object and the two position flags
// after each step. The flags tell of an attempt to pass an end or a direct jump to it, not merely
// of standing on the outermost row.
TEST_F(IBColecaoTest, NavigationAndLoading)
{
    TColecaoConta colecao(transacaoDeclaracao, QStringLiteral("N.FDB"));
    // Values that no row has, so that an object left untouched can be told from a loaded one.
    Conta conta{42, QStringLiteral("intocada")};
    colecao.CarregaPrimeiro(&conta);
    EXPECT_EQ(conta.id, 42); // empty: the object is not touched
    // With no rows the position is at the beginning and at the end at once.
    EXPECT_TRUE(colecao.EhInicio());
    EXPECT_TRUE(colecao.EhFim());

    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(colecao.Inclui(i, QStringLiteral("Conta %1").arg(i)));
    colecao.Recontar();
    // Compares the key loaded last and the flags as the last step left them.
    const auto estado = [&](int id, bool inicio, bool fim) {
        EXPECT_EQ(conta.id, id);
        EXPECT_EQ(colecao.Inicio, inicio);
        EXPECT_EQ(colecao.Fim, fim);
    };
    colecao.CarregaPrimeiro(&conta);
    estado(1, true, false);
    EXPECT_EQ(conta.nome, QStringLiteral("Conta 1"));
    colecao.CarregaProximo(&conta);
    estado(2, false, false);
    // Row 3 is the last, but Fim stays false: it becomes true only with the next step, which finds
    // nothing further.
    colecao.CarregaProximo(&conta);
    estado(3, false, false);
    colecao.CarregaProximo(&conta); // past the end: the last row again, now at the end
    estado(3, false, true);
    colecao.CarregaAnterior(&conta);
    estado(2, false, false);
    // From row 2 the first call reaches row 1; the second finds nothing before it, loads row 1
    // again and sets Inicio.
    colecao.CarregaAnterior(&conta);
    colecao.CarregaAnterior(&conta);
    estado(1, true, false);
    colecao.CarregaUltimo(&conta);
    estado(3, false, true);
    // Reloads the row without moving and clears both flags, so Fim is false here although row 3 is
    // still the last.
    colecao.CarregaAtual(&conta);
    estado(3, false, false);
    EXPECT_EQ(colecao.ChaveAtual, 3);

    // The count is cached until Atualizar or Recontar.
    ASSERT_TRUE(colecao.Inclui(4, QStringLiteral("Conta 4")));
    // The table holds 4 rows by now, but Total answers with the count from before the insert.
    EXPECT_EQ(colecao.Total(), 3);
    colecao.Atualizar();
    EXPECT_EQ(colecao.Total(), 4);
    colecao.CarregaUltimo(&conta);
    estado(4, false, true);

    {
        TGravacao exclusao(colecao, true);
        colecao.ConsultaExecucao->setParam(QStringLiteral("K"), 4);
        EXPECT_TRUE(colecao.ExecutaConsulta(colecao.ConsultaExecucao.get()));
        exclusao.Conclui();
    }
    EXPECT_EQ(colecao.Recontar(), 3);
}

// Once the common database has failed, each wrapper called here gives its failure value without
// reaching the server or showing a further message.
TEST_F(IBColecaoTest, CommonFailureFlagStopsEveryWrapper)
{
    TColecaoConta colecao(transacaoDeclaracao, QStringLiteral("F.FDB"));
    ASSERT_TRUE(colecao.Inclui(1, QStringLiteral("x")));
    FalhaBancoComum = true;
    // The insert above ran statements of its own; the counter has to start from zero for the check
    // below.
    fb::Diagnostics::resetCounters();
    // A count of -1 means not counted, as opposed to 0 for an empty table. Vazia answers true in
    // this state, so it doesn't prove that the table has no rows.
    EXPECT_EQ(colecao.Recontar(), -1);
    EXPECT_TRUE(colecao.Vazia());
    EXPECT_FALSE(colecao.ExecutaConsulta(colecao.ConsultaExecucao.get()));
    EXPECT_FALSE(colecao.AbrirConsulta(colecao.ConsultaPrincipal.get()));
    EXPECT_FALSE(TColecao::TentaAbrirConsulta(colecao.ConsultaPrincipal.get()));
    EXPECT_FALSE(colecao.Inclui(2, QStringLiteral("y")));
    EXPECT_EQ(fb::Diagnostics::statementCount(), 0u);
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_FALSE(dir.fatal.called());
}

// Goes through the kinds of failure one by one. They differ in three ways: the text shown, whether
// the declaration flag is set and whether the program's end is requested. The flag is cleared
// between steps so that each one proves its own effect.
TEST_F(IBColecaoTest, DatabaseFailuresShowFlagAndEnd)
{
    TColecaoConta colecao(transacaoDeclaracao, QStringLiteral("E.FDB"));
    ASSERT_TRUE(colecao.Inclui(1, QStringLiteral("x")));
    const QString retornada = QStringLiteral(". Mensagem retornada: ");

    // A procedure failure ends the program without a flag.
    EXPECT_FALSE(colecao.Inclui(1, QStringLiteral("duplicada")));
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Não foi possível executar a procedure INCLUI_CONTA") + retornada));
    EXPECT_TRUE(dir.messages.lastText().contains(QStringLiteral("PRIMARY or UNIQUE KEY")));
    EXPECT_FALSE(FalhaBancoDeclaracao);
    EXPECT_EQ(dir.fatal.calls.size(), 1u);

    // Arms a single failure: the next execution fails with this text.
    fb::Diagnostics::failNextExecute(QStringLiteral("falhou"));
    EXPECT_FALSE(colecao.ExecutaConsulta(colecao.ConsultaExecucao.get()));
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Não foi possível executar a consulta") + retornada + QStringLiteral("falhou"));
    EXPECT_TRUE(FalhaBancoDeclaracao);
    EXPECT_FALSE(FalhaBancoComum);
    EXPECT_EQ(dir.fatal.calls.size(), 2u);

    FalhaBancoDeclaracao = false;
    fb::Dataset ruim(nullptr, colecao.TransacaoDeclaracao);
    ruim.setSql(QStringLiteral("select * from NAO_EXISTE"));
    EXPECT_FALSE(colecao.AbrirConsulta(&ruim));
    const QString texto = dir.messages.lastText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NAO_EXISTE")));
    // AbrirConsulta adds this closing notice because it then ends the program. TentaAbrirConsulta
    // shows the same lead-in without it.
    EXPECT_TRUE(texto.endsWith(QStringLiteral(".\rO programa será fechado automaticamente. Por favor entrar em contato com o suporte Zorv.")));
    EXPECT_TRUE(FalhaBancoDeclaracao);
    EXPECT_EQ(dir.fatal.calls.size(), 3u);

    FalhaBancoDeclaracao = false;
    EXPECT_FALSE(TColecao::TentaAbrirConsulta(&ruim));
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: ")));
    EXPECT_FALSE(dir.messages.lastText().contains(QStringLiteral("fechado")));
    EXPECT_TRUE(FalhaBancoDeclaracao);
    EXPECT_EQ(dir.fatal.calls.size(), 3u); // the program goes on

    // A value longer than what it is read against refuses that statement
    // only: the declaration's file is not taken as failed.
    FalhaBancoDeclaracao = false;
    fb::Dataset longo(nullptr, colecao.TransacaoDeclaracao);
    longo.setSql(QStringLiteral("select 1 from RDB$DATABASE where cast('A' as varchar(3)) = :V"));
    // Ten characters are compared with a varchar(3), so the parameter doesn't fit and this
    // statement alone is refused.
    longo.setParam(QStringLiteral("V"), fb::Value(QString(10, u'A')));
    EXPECT_FALSE(TColecao::TentaAbrirConsulta(&longo));
    EXPECT_FALSE(FalhaBancoDeclaracao) << dir.messages.lastText().toStdString();
    EXPECT_EQ(dir.fatal.calls.size(), 3u);

    // Each entry pairs an operation with the fault to arm for it and the full text expected. Both
    // forms of TGravacao run into the commit fault, and both rollbacks into the rollback fault.
    const struct {
        std::function<void(TColecao &)> operacao;
        void (*falha)(const QString &);
        QString esperado;
    } transacoes[] = {
        {[](TColecao &c) { TGravacao(c).Conclui(); }, fb::Diagnostics::failNextCommit,
         QStringLiteral("Não foi possível salvar as alterações. Mensagem retornada: erro do servidor")},
        {[](TColecao &c) { TGravacao(c, true).Conclui(); }, fb::Diagnostics::failNextCommit,
         QStringLiteral("Não foi possível salvar as alterações. Mensagem retornada: erro do servidor")},
        {&TColecao::Rollback, fb::Diagnostics::failNextRollback, TErro::FormataMensagem(304, QStringLiteral("erro do servidor"))},
        {&TColecao::RollbackRetaining, fb::Diagnostics::failNextRollback,
         TErro::FormataMensagem(304, QStringLiteral("erro do servidor"))},
    };
    for (const auto &t : transacoes) {
        FalhaBancoDeclaracao = false;
        // Fatal calls add up over the whole test, so each case is measured against the count
        // before it.
        const size_t fins = dir.fatal.calls.size();
        // An active transaction is needed for the commit or rollback to have something to do and
        // so meet the armed fault.
        colecao.IniciaTransacao();
        ASSERT_TRUE(colecao.TransacaoDeclaracao->active());
        t.falha(QStringLiteral("erro do servidor"));
        t.operacao(colecao);
        EXPECT_EQ(dir.messages.lastText(), t.esperado);
        EXPECT_TRUE(FalhaBancoDeclaracao);
        EXPECT_EQ(dir.fatal.calls.size(), fins + 1);
        // A fault that was not used up would otherwise strike in the next case.
        fb::Diagnostics::clearFaults();
    }
    EXPECT_TRUE(TErro::FormataMensagem(304, QStringLiteral("x")).startsWith(QStringLiteral("Não foi possível desfazer")));

    // Starting the transaction on a closed connection: message 305.
    FalhaBancoDeclaracao = false;
    // Ends the open transaction before its connection is closed, so that the next IniciaTransacao
    // really has to start one.
    colecao.Rollback();
    TColecao::FechaBancoDeclaracao();
    colecao.IniciaTransacao();
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Não foi possível iniciar a transação. Mensagem retornada: ")))
        << dir.messages.lastText().toStdString();
    EXPECT_TRUE(FalhaBancoDeclaracao);
}

// A failure of a kind the user is told about in his own words (a full disk, a
// file held by another program, ...) reaches the box alone: the procedure's or
// the query's name and the engine's text are for the log. Any other failure
// keeps the program's own message.
TEST_F(IBColecaoTest, KnownEngineFailuresAreToldAloneWithoutTheLeadIn)
{
    TColecaoConta colecao(transacaoDeclaracao, QStringLiteral("K.FDB"));
    ASSERT_TRUE(colecao.Inclui(1, QStringLiteral("x")));
    fb::Dataset consulta(nullptr, colecao.TransacaoDeclaracao);
    consulta.setSql(QStringLiteral("select * from CONTA"));
    const QString arquivo = Dados(QStringLiteral("K.FDB"));
    // The same engine text goes with all four kinds, so the words in the box can come only from
    // the kind and the file.
    const QString motor = QStringLiteral("I/O error during \"write\" operation for file \"%1\"\n-No space left on device")
                              .arg(arquivo);
    // The termina field tells whether the operation ends the program, which decides both the
    // closing sentence and the fatal count.
    const struct {
        const char *nome;
        std::function<void()> operacao;
        bool termina;
    } operacoes[] = {
        {"procedure", [&] { colecao.Inclui(2, QStringLiteral("y")); }, true},
        {"consulta", [&] { colecao.ExecutaConsulta(colecao.ConsultaExecucao.get()); }, true},
        {"abrir", [&] { consulta.close(); colecao.AbrirConsulta(&consulta); }, true},
        {"tenta abrir", [&] { consulta.close(); TColecao::TentaAbrirConsulta(&consulta); }, false},
    };
    // Four kinds by four operations give sixteen runs.
    for (fb::Error::Kind tipo : {fb::Error::Kind::NoSpace, fb::Error::Kind::InUse, fb::Error::Kind::Damaged,
                                 fb::Error::Kind::ReadOnly}) {
        const QString paraUsuario = falhamotor::Texto(tipo, arquivo, 0);
        for (const auto &o : operacoes) {
            SCOPED_TRACE(o.nome);
            FalhaBancoDeclaracao = false;
            const size_t fins = dir.fatal.calls.size();
            fb::Diagnostics::failNextExecute(fb::Error(tipo, arquivo, 0, motor, -902, 335544344));
            o.operacao();
            // Where the program then closes, the box says so after the cause.
            EXPECT_EQ(dir.messages.lastText(),
                      o.termina ? paraUsuario + QStringLiteral("\n\nO programa será fechado.") : paraUsuario);
            EXPECT_EQ(dir.fatal.calls.size(), fins + (o.termina ? 1 : 0));
            // Undoes what the failed operation left in the transaction, so the next run doesn't
            // build on it.
            colecao.RollbackRetaining();
        }
    }
    // The engine's other failures keep the lead-in.
    FalhaBancoDeclaracao = false;
    // Built from a text alone, with no kind given, so it is reported as an ordinary failure with
    // the procedure's name and the engine's words.
    fb::Diagnostics::failNextExecute(fb::Error(QStringLiteral("lock conflict on no wait transaction")));
    colecao.Inclui(3, QStringLiteral("z"));
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Não foi possível executar a procedure INCLUI_CONTA. Mensagem "
                                                      "retornada: lock conflict on no wait transaction"));
}

// A declaration file that cannot be made names the system's cause in
// Portuguese (here a folder in the way of the work copy), never its English.
TEST_F(IBColecaoTest, ANewDeclarationFileThatCannotBeMadeSaysWhyInPortuguese)
{
    // Makes a folder where the work copy should go. The folder inside it keeps it from being
    // empty, so a plain removal of the directory can't clear the way.
    ASSERT_TRUE(QDir().mkpath(Dados(QStringLiteral("N.FDB.copia/dentro"))));
    TColecaoConta colecao(transacaoDeclaracao, QStringLiteral("N.FDB"));
    EXPECT_TRUE(FalhaBancoDeclaracao);
    // The failed creation must not leave a declaration file behind, since a later opening would
    // take it for an existing one.
    EXPECT_FALSE(QFile::exists(Dados(QStringLiteral("N.FDB"))));
    const QString texto = dir.messages.lastText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível criar o arquivo da declaração ") + Dados(QStringLiteral("N.FDB"))
                                 + QStringLiteral(". ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("tente novamente."))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Mensagem retornada"))) << texto.toStdString();
    // Words typical of English system messages, searched without regard to case.
    for (const char *ingles : {"directory", "exists", "error", "Unknown"})
        EXPECT_FALSE(texto.contains(QLatin1String(ingles), Qt::CaseInsensitive)) << texto.toStdString();
}

// The installation databases the build makes (skipped when a build has none).
TEST_F(IBColecaoTest, BuiltDatabasesOpenCheckAndUpgrade)
{
    const QString built = qEnvironmentVariable("ZORV_BUILD_DIR") + QStringLiteral("/bin/DADOS");
    if (!QFile::exists(built + QStringLiteral("/Zorv.FDB")) || !QFile::exists(built + QStringLiteral("/ZORV2014PD.FDB")))
        GTEST_SKIP() << "no built databases in " << built.toStdString();
    for (const QString &nome : {QStringLiteral("Zorv.FDB"), QStringLiteral("ZORV2014PD.FDB")}) {
        // SetUp already placed small variants under these names, and QFile::copy does not
        // overwrite.
        QFile::remove(Dados(nome));
        ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + nome, Dados(nome)));
        QFile::setPermissions(Dados(nome), QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        TColecaoComum comum;
        // Equal to the current version, so the built common database needs no upgrade.
        EXPECT_EQ(comum.VersaoBanco, TColecao::VersaoAtual);
    }
    const QString arquivo = QStringLiteral("ZORV20141234567890123.FDB");
    {
        TColecaoConta nova(transacaoDeclaracao, arquivo); // a fresh copy: not checked
        EXPECT_EQ(nova.VersaoBanco, -1);
    }
    // Closed so that the file can be altered through a connection of its own and is checked when
    // opened again.
    TColecao::FechaBancoDeclaracao();
    // An older file gets the revenue-code patch on the real columns and is raised.
    {
        // This connection ends with its block, before the collection opens the file. GERACAO is
        // set to NULL here, where the earlier test used an empty text; both are stamped in the
        // upgrade.
        fb::Database d(Dados(arquivo));
        d.connect();
        fb::WholeOperation::executeImmediate(d, QStringLiteral("update VERSAO set VERSAO = 119, GERACAO = NULL"));
    }
    {
        TColecaoConta antiga(transacaoDeclaracao, arquivo);
        // Again the version as read; the query below shows the raised one.
        EXPECT_EQ(antiga.VersaoBanco, 119);
    }
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(Le(Dados(arquivo), QStringLiteral("select VERSAO || ' ' || GERACAO from VERSAO")).asString(),
              QStringLiteral("120 Versão 1.2"));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(FalhaBancoComum);
    EXPECT_FALSE(FalhaBancoDeclaracao);
    EXPECT_FALSE(dir.fatal.called());
}

// The declaration's two shared transaction slots: each its own transaction.
TEST(Zorv, TransacoesCompartilhadas)
{
    TZorv z;
    fb::Transaction *t = TColecao::TransacaoCompartilhada(z.TransacaoDeclaracao());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TColecao::TransacaoCompartilhada(z.TransacaoDeclaracao()), t);
    EXPECT_NE(TColecao::TransacaoCompartilhada(z.TransacaoFontes()), t);
}

} // namespace
