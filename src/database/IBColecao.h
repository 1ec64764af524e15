#pragma once
// The base of every collection and data-access object of the database files:
// the two process-wide connections (the common database "Zorv.FDB" and the one
// declaration file in use), the collection's transactions and statements, the
// wrappers that turn a database failure into a message, a failure flag and,
// mostly, the end of the program, navigation and loading of a browse dataset,
// the cached record count, and the version check and upgrade of every file
// it opens.
#include <QString>
#include <array>
#include <memory>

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
    // Commits-retaining the declaration transaction first (the base operation:
    // a descendant with its own CommitRetaining calls it in its destructor).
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
    // Shutdown (and tests): disconnects and frees every connection this unit made.
    static void LiberaConexoes();
    // The declaration's shared transaction kept in `slot` (one of the two slots
    // of the open declaration): made at first use with "read_committed",
    // "rec_version" and "nowait"; the slot's holder owns it.
    static fb::Transaction *TransacaoCompartilhada(std::unique_ptr<fb::Transaction> &slot);

    void AbrirBancoComum();
    // Raises EColecaoError 121 for an empty file name.
    virtual void AbrirBancoDeclaracao(const QString &nomeArquivo, bool forca);

    // --- counting -------------------------------------------------------------
    int Total();
    int Recontar();
    bool Vazia();
    bool EhInicio();
    bool EhFim();
    void Atualizar();
    void NaoFazNada() {}

    // --- virtual operations, in the original slot order ------------------------
    // `objeto` is the descendant's domain object (item, source, summary...).
    virtual void ReabrirConsulta(fb::Dataset *consulta);
    virtual void SetInterativo(bool valor) { Interativo = valor; }
    virtual void SetCargaImportacao(bool valor) { CargaImportacao = valor; }
    virtual void Commit();
    virtual void CommitRetaining();
    virtual void Rollback();
    virtual void RollbackRetaining();
    virtual void IniciaTransacao();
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
    bool Interativo = false;
    bool Inicio = false;
    bool Fim = false;
    bool CargaImportacao = false;
    int VersaoBanco = -1;
    QString Geracao;
    std::unique_ptr<fb::Dataset> ConsultaPrincipal;

protected:
    // A dataset on the declaration file, in the collection's transaction,
    // prepared unless the declaration file has already failed.
    std::unique_ptr<fb::Dataset> ConsultaDeclaracaoPreparada(const QString &sql);

    // The catalogue collection answers true: its statement failures set
    // FalhaBancoComum instead of FalhaBancoDeclaracao.
    virtual bool EhColecaoCatalogo() const { return false; }
    bool &FlagFalhaConsulta() const;

private:
    bool CarregaAposMovimento(void *objeto, bool alternativo);
    void VerificaVersao(fb::Database *banco, fb::Transaction *transacao, bool &falha, bool declaracao);
    bool ExecutaScriptVersao(const QStringList &linhas);
    fb::Transaction *TransacaoVersao(bool declaracao);
    bool FalhaTransacao(const fb::Error &e, const QString &mensagem);
    template <class Abrir>
    bool AbreComFalhaFatal(Abrir abrir);
    template <class Abrir>
    static bool TentaAbrir(Abrir abrir);

    std::unique_ptr<fb::Transaction> transacaoVersaoLocal_;
};
