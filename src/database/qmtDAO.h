#pragma once
// Base of the data-access objects of accumulated income, payments abroad and
// health plans: a collection that works on a transaction of its own
// ("read_committed", "rec_version", "nowait") on the file of the open
// declaration, and has no browse or count query of its own.
#include <QString>
#include <functional>
#include <memory>

#include "database/Gravacao.h"
#include "database/IBColecao.h"

class TqmtDAO : public TColecao {
public:
    // Attaches to the declaration file that is open (not forced).
    TqmtDAO();
    // The same, working in `parceiro`'s transaction: what one writes the
    // other sees, and a save open on either holds the commits of both.
    explicit TqmtDAO(TqmtDAO &parceiro);
    // Releases the transaction (what it holds uncommitted is rolled back and
    // logged); nothing touches it afterwards.
    ~TqmtDAO() override;

    // Each write is a save (TGravacao) of its own, or part of the save a
    // page opened on one of the DAOs that share the transaction: that one
    // commits the page's writes together at its end (ConcluiGravacao).
    // Each write's end and each page save's commit are told to the kill
    // tests' observer.
    enum class TEtapaGravacao { Escrita, Confirmada };
    static std::function<void(TEtapaGravacao)> &AposEtapaGravacao();
    // A page's save ended: `gravacao.Conclui()`, and its commit told.
    static bool ConcluiGravacao(TGravacao &gravacao);

    // Reads every row of a query on a new connection to the template, with a
    // transaction of its own (the process-wide reference caches are filled so).
    static void LeModelo(const QString &sql, const std::function<void(const fb::Statement &)> &linha);

protected:
    // A stored procedure of the DAO's transaction, prepared.
    std::unique_ptr<fb::StoredProc> NovaProcedure(const QString &nome);
    // A forward-only query of the DAO's transaction.
    std::unique_ptr<fb::Statement> NovaConsulta(const QString &sql);
    // Runs the procedure; false when it could not run (the wrapper has already
    // reported and ended the program).
    bool Executa(fb::StoredProc &procedimento) { return ExecutaProcedure(&procedimento); }
    // A new key for a row of the table: the engine's sequence, stepped past
    // every key stored (rows of older versions took theirs by hand), so that
    // two rows added before either is stored never share one and a key once
    // given is not given again. A file without the sequence: the key after
    // the highest stored (1 on an empty table).
    int ChaveDaSequencia(const QString &sequencia, const QString &tabela, const QString &coluna);
    // The end of one write: its save's end (which commits unless it is part
    // of a page's save), told to the observer.
    static void Conclui(TGravacao &gravacao);

private:
    struct Compartilhada {
        std::unique_ptr<fb::Transaction> transacao;
    };
    std::shared_ptr<Compartilhada> compartilhada_;
};
