/*
 * Gives the derived DAOs a transaction, statements and procedures bound to it, key generation and
 * the end of a save. The transaction is held by shared ownership, so DAOs built from one another
 * work in the same one and it lives until the last of them goes. A write opens a TGravacao, runs
 * its procedure and finishes through Conclui, while a page that groups several writes finishes
 * through ConcluiGravacao. Template reads stay apart, on a connection and transaction of their
 * own.
 */
#include "database/qmtDAO.h"

#include "model/Util.h"
#include "platform/os/Etapas.h"
#include "platform/os/FatalExit.h"


TqmtDAO::TqmtDAO()
    : compartilhada_(std::make_shared<Compartilhada>())
{
    // Created without a database, since the declaration file is attached only below. With "nowait"
    // a lock conflict fails at once instead of blocking the program.
    compartilhada_->transacao = std::make_unique<fb::Transaction>(
        nullptr, QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    TransacaoDeclaracao = compartilhada_->transacao.get();
    fb::Database *banco = BancoDeclaracao();
    if (banco && !banco->databaseName().isEmpty())
        AbrirBancoDeclaracao(NomeArquivoDados(banco->databaseName()), false);
}

// Takes the partner's connection as it stands now; a connection the partner switches to later is
// not followed.
TqmtDAO::TqmtDAO(TqmtDAO &parceiro)
    : compartilhada_(parceiro.compartilhada_)
{
    TransacaoDeclaracao = compartilhada_->transacao.get();
    ConexaoDeclaracao = parceiro.ConexaoDeclaracao;
}

TqmtDAO::~TqmtDAO()
{
    // Nothing is committed here: what a step wrote and never committed is
    // rolled back, and logged, as the transaction goes.
    // The base destructor must not reach a released transaction.
    TransacaoDeclaracao = nullptr;
    // Drops only this DAO's share: the transaction itself goes when no partner holds it any more.
    compartilhada_.reset();
}

std::function<void(TqmtDAO::TEtapaGravacao)> &TqmtDAO::AposEtapaGravacao()
{
    return Etapas<TEtapaGravacao>::Observador();
}

void TqmtDAO::Conclui(TGravacao &gravacao)
{
    gravacao.Conclui();
    Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Escrita);
}

bool TqmtDAO::ConcluiGravacao(TGravacao &gravacao)
{
    // The observer hears Confirmada only if Conclui returned true and the save is Externa; the
    // caller gets Conclui's result in either case.
    const bool confirmada = gravacao.Conclui();
    if (confirmada && gravacao.Externa())
        Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Confirmada);
    return confirmada;
}

std::unique_ptr<fb::StoredProc> TqmtDAO::NovaProcedure(const QString &nome)
{
    auto procedimento = std::make_unique<fb::StoredProc>(ConexaoDeclaracao, TransacaoDeclaracao);
    procedimento->setStoredProcName(nome);
    // A procedure that cannot even be prepared fails as one that cannot run.
    if (!FalhaBancoComum) {
        // With FalhaBancoComum set this step is skipped, and the procedure is returned with its
        // name set but not prepared.
        try {
            procedimento->prepare();
        } catch (const fb::Error &e) {
            const QString texto = e.userMessage(QStringLiteral("Não foi possível executar a procedure ") + nome);
            TErro::ExibeMensagem(texto, TErro::Erro, TErro::BotaoOk);
            FatalExit::instance().exit(1, texto);
        }
    }
    return procedimento;
}

int TqmtDAO::ChaveDaSequencia(const QString &sequencia, const QString &tabela, const QString &coluna)
{
    {
        auto proxima = NovaConsulta(QString());
        // In the block, :ID is the block's own variable, not a parameter to bind. With the
        // sequence at 4 and keys 5 and 6 stored, it draws 5, 6 and then 7, and returns 7.
        proxima->setRawSql(QStringLiteral("EXECUTE BLOCK RETURNS (ID INTEGER) AS BEGIN ID = NEXT VALUE FOR %1; "
                                          "WHILE (EXISTS(SELECT 1 FROM %2 T WHERE T.%3 = :ID)) DO "
                                          "ID = NEXT VALUE FOR %1; SUSPEND; END")
                               .arg(sequencia, tabela, coluna));
        try {
            proxima->open();
            const int id = proxima->eof() ? 0 : proxima->field(0).asInt();
            proxima->close();
            if (id > 0)
                return id;
        } catch (const fb::Error &) {
            // Answered below.
        }
    }
    // Reached when the block failed or gave no positive key. max() over an empty table still
    // yields one row, holding null, which counts as 0 and gives key 1; a highest key of 6 gives 7.
    auto consulta = NovaConsulta(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    if (!AbrirConsulta(consulta.get()))
        return 1;
    const int maior = !consulta->eof() && !consulta->field(0).isNull() ? consulta->field(0).asInt() : 0;
    consulta->close();
    return maior + 1;
}

std::unique_ptr<fb::Statement> TqmtDAO::NovaConsulta(const QString &sql)
{
    auto consulta = std::make_unique<fb::Statement>(ConexaoDeclaracao, TransacaoDeclaracao);
    consulta->setSql(sql);
    return consulta;
}

void TqmtDAO::LeModelo(const QString &sql, const std::function<void(const fb::Statement &)> &linha)
{
    std::unique_ptr<fb::Database> modelo = ConexaoBancoModelo();
    if (!modelo)
        return;
    // The inner scope destroys the statement before the transaction it uses is ended. The callback
    // gets the live cursor, so it must copy what it needs from the row before returning.
    fb::Transaction transacao(modelo.get());
    {
        fb::Statement consulta(modelo.get(), &transacao);
        consulta.setSql(sql);
        TColecao leitor;
        if (!leitor.AbrirConsulta(&consulta))
            return;
        while (!consulta.eof()) {
            linha(consulta);
            consulta.next();
        }
        consulta.close();
    }
    transacao.end();
}
