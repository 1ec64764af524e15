#pragma once
// The base of every collection and data-access object of the database files:
// the two process-wide connections (the common database "Zorv.FDB" and the one
// declaration file in use), the collection's transactions and statements, the
// wrappers that turn a database failure into a message, a failure flag and,
// mostly, the end of the program, navigation and loading of a browse dataset
// (or, for the collections too large to browse at once, of runs of rows and of
// one forward-only read), the cached record count, and the version check and
// upgrade of every file it opens.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/Erros.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbScript.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbStoredProc.h"
#include "platform/fb/FbTransaction.h"

// Process-wide failure flags. They stand with the main window (which clears
// them); the collections set them. While FalhaBancoComum is set every
// statement wrapper answers false without touching the database; while
// FalhaBancoDeclaracao is set the collections prepare nothing.
extern bool FalhaBancoComum;
extern bool FalhaBancoDeclaracao;

class TColecao {
public:
    // Version of the database files this program writes, and the oldest it reads.
    static constexpr int AnoBanco = 2014;
    static constexpr int VersaoAtual = 120;
    static constexpr int VersaoMinima = 100;

    TColecao();
    // Commits nothing: reading, re-reading and destroying a collection never
    // store anything; only a save's end does (TGravacao, database/Gravacao.h).
    virtual ~TColecao();
    TColecao(const TColecao &) = delete;
    TColecao &operator=(const TColecao &) = delete;

    // --- the process-wide connections ---------------------------------------
    static fb::Database *BancoComum();
    static fb::Database *BancoDeclaracao();
    // A new connection to the template becomes the declaration connection; the
    // one it replaces stays as it is for the collections still on it.
    static void AbrirBancoModelo();
    // A new connection to the template, connected, owned by the caller
    // (nullptr after a failed connection, which ends the program).
    static std::unique_ptr<fb::Database> ConexaoBancoModelo();
    // Closing a declaration: disconnects the declaration connection and clears
    // its file name, so that the next opening connects again.
    static void FechaBancoDeclaracao();
    // A connection of its own to `arquivo`, connected, for a look into a file
    // before it becomes the declaration's: none of the checks, repairs and
    // upgrades of AbrirBancoDeclaracao. Raises fb::Error.
    static std::unique_ptr<fb::Database> ConexaoAvulsa(const QString &arquivo);
    // Shutdown (and tests): disconnects and frees every connection this unit made.
    static void LiberaConexoes();
    // The declaration's shared transaction kept in `slot` (one of the two slots
    // of the open declaration): made at first use with "read_committed",
    // "rec_version" and "nowait"; the slot's holder owns it.
    static fb::Transaction *TransacaoCompartilhada(std::unique_ptr<fb::Transaction> &slot);
    // What a declaration file must always be, checked at each connection: it
    // writes synchronously (forced writes on: a file found without them, as
    // an import killed by an older version left it, gets them back), and the
    // index of the staging table is active (a bulk load of an earlier
    // version, killed while it was switched off, left it inactive; this
    // version never switches it). Failures are shown, never fatal.
    static void GaranteArquivoSeguro(fb::Database &banco);
    // The one-beneficiary selection list of a file made by an older version
    // brought to the current definition (once; a failure leaves it as it was).
    static void AtualizaSelecaoBeneficiarios(fb::Database &banco);
    // The indexes by which the screens walk a source's items, made in a file
    // made by an older version that lacks them (once; a failure leaves it as it was).
    static void AtualizaIndicesNavegacao(fb::Database &banco);
    // The block procedures of that walk, given the current template's bodies
    // in a file made by an older version (whose blocks sort every item of the
    // source); a failure leaves them as they were, tried again at the next opening.
    static void AtualizaProcedimentosBloco(fb::Database &banco);

    void AbrirBancoComum();
    // Raises EColecaoError 121 for an empty file name.
    virtual void AbrirBancoDeclaracao(const QString &nomeArquivo, bool forca);

    // --- counting -------------------------------------------------------------
    int Total();
    int Recontar();
    // Whether the collection has no row; a collection that keeps its own
    // answer says so without counting its rows.
    virtual bool Vazia();
    bool EhInicio();
    bool EhFim();
    void Atualizar();
    void NaoFazNada() {}

    // --- virtual operations, in the original slot order ------------------------
    // `objeto` is the descendant's domain object (item, source, summary...).
    virtual void ReabrirConsulta(fb::Dataset *consulta);
    // The end of a piece of work: called by a save's end (TGravacao) only,
    // which alone holds the right to commit (fb::CommitKey).
    virtual void Commit(const fb::CommitKey &chave);
    virtual void CommitRetaining(const fb::CommitKey &chave);
    virtual void Rollback();
    virtual void RollbackRetaining();
    // Starts the transaction. An active one goes on as it is: nothing is
    // committed here. What it holds written and not committed (work left
    // open by a step that never reached its commit) is rolled back, named in
    // the log and told to the observer below (empty in the program). Inside
    // an open save it does nothing: the save's writes are the same piece of work.
    virtual void IniciaTransacao();
    static std::function<void(const QStringList &)> &AoDesfazerPendente();
    virtual void Primeiro();
    virtual void Anterior();
    virtual void Proximo();
    virtual void Ultimo();
    virtual void CarregaPrimeiro(void *objeto);
    virtual void CarregaAnterior(void *objeto);
    virtual void CarregaProximo(void *objeto);
    virtual void CarregaProximoAlternativo(void *objeto);
    virtual void CarregaUltimo(void *objeto);
    virtual void CarregaAtual(void *objeto);
    virtual void CarregaObjeto(void *objeto, fb::Dataset *consulta);
    virtual void CarregaObjetoAlternativo(void *objeto, fb::Dataset *consulta);

    // --- statement wrappers ------------------------------------------------------
    static bool ExecutaProcedure(fb::StoredProc *procedimento);
    // Prepares a procedure made unprepared (its inputs are then known); a
    // failure is told and ends the program as ExecutaProcedure's does.
    static bool PreparaProcedimento(fb::StoredProc *procedimento);
    bool ExecutaConsulta(fb::Statement *consulta);
    bool AbrirConsulta(fb::Dataset *consulta);
    bool AbrirConsulta(fb::Statement *consulta); // forward-only
    static bool TentaAbrirConsulta(fb::Dataset *consulta);
    static bool TentaAbrirConsulta(fb::Statement *consulta);

    // --- version check and upgrade -----------------------------------------------
    void VerificaVersaoBancoComum();
    void VerificaVersaoBancoDeclaracao();
    void AtualizaVersaoBancoComum();
    void AtualizaVersaoBancoDeclaracao();
    bool CorrigeCodigosRetencao();

    // --- fields ----------------------------------------------------------------------
    int Contagem = -1;
    fb::Database *ConexaoDeclaracao = nullptr; // not owned
    fb::Database *ConexaoComum = nullptr;      // not owned
    fb::Transaction *TransacaoDeclaracao = nullptr; // not owned: the declaration's or the descendant's
    std::unique_ptr<fb::Transaction> TransacaoComum;
    std::array<std::unique_ptr<fb::Dataset>, 4> ConsultasExtras;
    std::unique_ptr<fb::Dataset> ConsultaContagem;   // one row, column "Total"
    std::unique_ptr<fb::Statement> ConsultaExecucao; // run through ExecutaConsulta
    std::unique_ptr<fb::Dataset> ConsultaVersao;     // only during a version check
    std::unique_ptr<fb::Script> ScriptVersao;        // only during an upgrade
    fb::Dataset *ConsultaNavegacao = nullptr;        // ConsultaPrincipal unless a descendant says otherwise
    std::unique_ptr<fb::StoredProc> Procedimento;
    int ChaveAtual = -1;
    bool Inicio = false;
    bool Fim = false;
    int VersaoBanco = -1;
    QString Geracao;
    std::unique_ptr<fb::Dataset> ConsultaPrincipal;
    // Collections browsed in blocks: the sequential mode reads every row once
    // through ConsultaSequencial, forward-only (a cached dataset of a large
    // declaration would not fit in memory); the editable mode browses the
    // block queries, kept in ConsultasExtras.
    bool LeituraSequencial = false;
    std::unique_ptr<fb::Statement> ConsultaSequencial;
    fb::Dataset *ConsultaProximoBloco() const { return ConsultasExtras[0].get(); }
    fb::Dataset *ConsultaAnteriorBloco() const { return ConsultasExtras[1].get(); }
    fb::Dataset *ConsultaPrimeiroBloco() const { return ConsultasExtras[2].get(); }
    fb::Dataset *ConsultaUltimoBloco() const { return ConsultasExtras[3].get(); }

protected:
    // Whether `transacao` holds uncommitted writes at the start of a piece of
    // work: they are logged and told to AoDesfazerPendente; the caller rolls back.
    static bool PendenteDesfeito(const fb::Transaction &transacao);
    // A dataset on the declaration file, in the collection's transaction,
    // prepared unless the declaration file has already failed.
    std::unique_ptr<fb::Dataset> ConsultaDeclaracaoPreparada(const QString &sql);
    // The same, prepared when first opened.
    std::unique_ptr<fb::Dataset> ConsultaDeclaracao(const QString &sql);
    // Prepares a dataset not opened yet; a failure is told and ends the
    // program as AbrirConsulta's does.
    bool PreparaConsulta(fb::Dataset *consulta);

    // The catalogue collection answers true: its statement failures set
    // FalhaBancoComum instead of FalhaBancoDeclaracao.
    virtual bool EhColecaoCatalogo() const { return false; }
    bool &FlagFalhaConsulta() const;

    // --- block navigation ------------------------------------------------------------
    // A collection that answers NavegaEmBlocos browses in runs of rows: the
    // navigation and loading operations above then move in its block queries
    // (editable mode) or its forward-only read (sequential mode). In the
    // editable mode the cursor moves inside the navigation query; only at its
    // edge is the neighbouring block fetched, from the current row. The
    // descendant says where its blocks start, which parameters all its queries
    // share, which row is current and how a row of the read becomes its object.
    virtual bool NavegaEmBlocos() const { return false; }
    // Where a block query starts: the first or the last block of the
    // collection, or the row the collection stands on.
    enum class TPartidaBloco { Primeiro, Ultimo, Atual };
    // Sets the parameters that place `bloco`; it is closed before and reopened after.
    virtual void ParametrosBloco(fb::Dataset &, TPartidaBloco) {}
    // Parameters every query of the collection takes (each reopening sets them again).
    using Parametros = std::vector<std::pair<QString, fb::Value>>;
    virtual Parametros ParametrosFixos() const { return {}; }
    // Without a current row Anterior goes to the last one.
    virtual bool SemLinhaAtual() const { return ChaveAtual == -1; }
    virtual void CarregaLinhaSequencial(void *objeto, const fb::Statement &linha);
    // Before each step of the forward-only read.
    virtual void AvancaLeituraSequencial() {}

    // Switches the mode. Sequential: the block queries go and the read is
    // prepared on `sqlSequencial` (none for an empty text). Editable: the
    // read goes, the block queries (`sqlBlocos`: next, previous, first and
    // last block) are made, each prepared when first opened, and
    // ConsultaPrincipal, on `sqlPrincipal`, becomes the navigation query.
    void MudaLeituraSequencial(bool sequencial, const QString &sqlSequencial, const std::array<QString, 4> &sqlBlocos,
                               const QString &sqlPrincipal);
    static bool BlocoVazio(const fb::Dataset *d) { return !d || !d->active() || (d->bof() && d->eof()); }
    // A block query read again in the transaction as it stands: what it has
    // written and not committed is in the rows (a re-read commits nothing).
    void AbreConsultaEmBlocos(fb::Dataset *consulta);
    // The loading steps of a collection browsed in blocks; each answers Vazia.
    bool CarregaPrimeiroEmBlocos(void *objeto);
    bool CarregaAnteriorEmBlocos(void *objeto);
    bool CarregaProximoEmBlocos(void *objeto);
    bool CarregaUltimoEmBlocos(void *objeto);
    void CarregaAtualEmBlocos(void *objeto);

private:
    bool CarregaAposMovimento(void *objeto, bool alternativo);
    void ReabrirConsultaEmBlocos(fb::Dataset *consulta);
    void PrimeiroEmBlocos();
    void AnteriorEmBlocos();
    void ProximoEmBlocos();
    void UltimoEmBlocos();
    void ReabreBloco(fb::Dataset *bloco, TPartidaBloco partida);
    // Primeiro / Ultimo: the first or the last row of the first or last block
    // (opened when closed); an empty block leaves the cursor.
    void VaiAoExtremo(bool ultimo);
    // Proximo / Anterior: one row on; past the edge of the navigation query
    // (unless it is the last or first block itself) the next or previous
    // block, when it has rows. Without an open navigation query, that block at once.
    void VaiAoVizinho(bool proximo);
    // An emptied navigation query gives way to the look-up from the current row.
    void Reposiciona();
    bool CarregaLinhaEmBlocos(void *objeto);
    template <class Consulta>
    void FixaParametros(Consulta &consulta) const;
    void VerificaVersao(fb::Database *banco, fb::Transaction *transacao, bool &falha, bool declaracao);
    bool ExecutaScriptVersao(const QStringList &linhas);
    // The check and the upgrade of a file's version: one whole operation.
    fb::WholeOperation &OperacaoVersao(bool declaracao);
    bool FalhaTransacao(const fb::Error &e, const QString &mensagem);
    template <class Abrir>
    bool AbreComFalhaFatal(Abrir abrir);
    template <class Abrir>
    static bool TentaAbrir(Abrir abrir);

    std::unique_ptr<fb::WholeOperation> operacaoVersao_;
};
