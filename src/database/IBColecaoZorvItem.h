#pragma once
// The items of one paying source of the declaration (the declarant's own
// source or one attachment) in the declaration's database file: reading them
// into TZorvItem objects with their court-suspended and exempt values,
// walking them block by block for the entry screens or sequentially for
// checks, reports and the delivery file, finding one, and saving and
// deleting one with the summaries kept in step. A bulk load of items is the
// import's (validador/DataAccess.h), never this collection's.
//
// Every procedure that returns items returns the same 330-column row: the
// monthly values are read by position, the rest by name. The positions come
// from database/LinhaItem.h, which the build makes from the one list of the
// row's columns (src/database/sql/linha_item.txt) together with the procedures.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "database/IBColecao.h"

class TZorv;
class TZorvAnexo;
class TZorvItem;
class TComprovante;
class TColecaoCodigoRetencao;

class TColecaoZorvItem : public TColecao {
public:
    // The entry collection of `anexo` (the declaration itself for its own items).
    TColecaoZorvItem(TZorv *declaracao, TZorvAnexo *anexo);
    // The reading collection: no writing statements.
    static std::unique_ptr<TColecaoZorvItem> CreateLeitura(TZorv *declaracao, TZorvAnexo *anexo);
    ~TColecaoZorvItem() override;

    void SetLeituraSequencial(bool sequencial);
    // In sequential mode a new reading also starts its passes over the
    // court-suspended and exempt rows again.
    void Primeiro() override;
    bool GetLeituraSequencial() const { return LeituraSequencial; }
    void SetOrdem(quint8 ordem) { Ordem = ordem; }

    // --- overrides ----------------------------------------------------------------
    // What the transaction held goes: whether the source has items, and the
    // place kept, are known again from what is stored.
    void Rollback() override;
    void RollbackRetaining() override;
    void CarregaObjeto(void *item, fb::Dataset *consulta) override;
    // Within a save the block is read in the save's transaction, without a commit.
    void ReabrirConsulta(fb::Dataset *consulta) override;

    // Typed forms of the loading steps, beside the untyped ones; each but
    // CarregaAtual answers Vazia.
    using TColecao::CarregaPrimeiro, TColecao::CarregaAnterior, TColecao::CarregaProximo, TColecao::CarregaUltimo,
        TColecao::CarregaAtual;
    // Each keeps the place of the item it loads (see PosicaoItem).
    bool CarregaPrimeiro(TZorvItem &item);
    bool CarregaAnterior(TZorvItem &item);
    bool CarregaProximo(TZorvItem &item);
    bool CarregaUltimo(TZorvItem &item);
    void CarregaAtual(TZorvItem &item);

    // --- finding --------------------------------------------------------------------
    bool Localiza(TZorvItem &item);
    bool Carrega(TZorvItem &item);
    bool ExisteItem(TZorvItem &item);

    // --- loaders --------------------------------------------------------------------
    void CarregaDoDataSet(TZorvItem &item, fb::Dataset *consulta);
    void CarregaParaVerificacao(TZorvItem &item, fb::Dataset *consulta);
    // The same from a row of the process walk (ZORV_ITENS_PROC_VP).
    void CarregaParaVerificacao(TZorvItem &item, const fb::Statement &linha);
    void CarregaJudiciais(TZorvItem &item);
    void LimpaJudiciais(TZorvItem &item);
    void CarregaIsentos(TZorvItem &item);
    void LimpaIsentos(TZorvItem &item);
    void CarregaValoresMensais(TZorvItem &item, fb::Dataset *consulta);
    void CarregaValoresIsentos(TZorvItem &item, fb::Dataset *consulta);
    // Every item of the statement's beneficiary, in all sources, handed to
    // `adiciona` (TComprovante::AdicionaItem).
    void CarregaItensBeneficiario(const QString &tipo, const QString &niSemDV,
                                  const std::function<void(TZorvItem &)> &adiciona);

    // --- counting ---------------------------------------------------------------------
    // Every item of the declaration, counted (it reads every item).
    int TotalItens();
    // Whether the declaration has any item, in any source (one row read).
    bool ExistemItens();
    // The source's kept count of items (its summary row).
    int TotalBeneficiariosFonte(int chaveFonte);
    // The place of an item among its source's items, from 1. The place of the
    // item the collection stands on is kept as the steps above move it (the
    // last one's is the kept count), so that a step never counts the items
    // before it; any other item's is counted.
    int PosicaoItem(int chaveFonte, int chaveItem);
    // Whether the source has no item: once known, kept as saves and
    // deletions change it (an empty source is asked for its first row, never counted).
    bool Vazia() override;
    void NaoFazNada(TZorvItem &) {}

    // --- writing ----------------------------------------------------------------------
    // The outcome of INCLUI_ATU_ZORV_ITEM: 1 added, 2 replaced, 3 summed, 0
    // already there (or nothing written), 4 the key is no longer stored.
    quint8 Grava(TZorvItem &item);
    void GravaJudiciais(TZorvItem &item, bool excluir);
    void GravaIsentos(TZorvItem &item, bool excluir);
    void Exclui(TZorvItem &item);
    // The item just stored under `chave` as the browse's last row.
    void Acrescenta(int chave);

    // The steps of one save, in their order; each is reported, once done, to
    // the observer below (empty in the program: a test stops the process
    // there and reads what was stored). A deletion reports Item (the row
    // deleted), Resumo and Confirmada.
    enum class TEtapaGravacao { Item, Tela, Judiciais, Isentos, Resumo, Confirmada };
    static std::function<void(TEtapaGravacao)> &AposEtapaGravacao();

    // --- fields -----------------------------------------------------------------------
    TZorv *Declaracao = nullptr;
    TZorvAnexo *Anexo = nullptr;
    QString AnexoCodigo;
    TColecaoCodigoRetencao *ColecaoCodigoRetencao = nullptr;
    quint8 Ordem = 0;
    std::unique_ptr<TZorvItem> ItemCarregado;
    std::unique_ptr<TZorvItem> ItemAuxiliar;
    std::unique_ptr<TZorvItem> ItemGravado;
    std::unique_ptr<fb::Statement> ConsultaJudiciais;
    std::unique_ptr<fb::Statement> ConsultaIsentos;
    std::unique_ptr<fb::Statement> ConsultaItensBeneficiario;
    std::unique_ptr<fb::StoredProc> ProcJudicial;
    std::unique_ptr<fb::StoredProc> ProcIsento;
    // Sequential mode: the look-up, forward-only like the read (a cached
    // dataset of every row of a large source would not fit in memory).
    std::unique_ptr<fb::Statement> ConsultaLocalizacao;
    // Sequential mode: a pass over the JUDICIAIS or ISENTOS rows of the items
    // that have one, in the order of the items; made and opened at the first
    // item that has such a row, so that a reading without them never runs it.
    struct TPassoItens {
        QString tabela;
        std::unique_ptr<fb::Statement> consulta;
        bool aberto = false;
    };
    TPassoItens PassoJudiciais{QStringLiteral("JUDICIAIS"), nullptr, false};
    TPassoItens PassoIsentos{QStringLiteral("ISENTOS"), nullptr, false};

protected:
    // The items of the source run in blocks keyed by the item's key.
    bool NavegaEmBlocos() const override { return true; }
    void ParametrosBloco(fb::Dataset &bloco, TPartidaBloco partida) override;
    Parametros ParametrosFixos() const override;
    void CarregaLinhaSequencial(void *item, const fb::Statement &linha) override;

private:
    TColecaoZorvItem(TZorv *declaracao, TZorvAnexo *anexo, bool leitura);
    void Inicializa(bool leitura);
    QString ChaveFonte() const;
    fb::Value ValorChaveFonte() const;
    void FechaBlocosExtremos();
    void CompletaCodigo(TZorvItem &item, const QString &codigo, const QString &anexo);
    template <class Q> void CarregaLinha(TZorvItem &item, const Q &q, int variante);
    template <class Q> void LeJudiciais(TZorvItem &item, const Q &q, int desloca, bool rendimentoLivre);
    template <class Q> void LeIsentos(TZorvItem &item, const Q &q, int desloca);
    void AbrePasso(TPassoItens &passo);
    template <class F> void LeDoPasso(TPassoItens &passo, fb::Statement *avulsa, int chave, bool usa, F le);
    // The statements of sequential mode were made for every source (a null
    // source key); the order of their passes (empty: no sequential reading).
    bool TodasFontes_ = false;
    QString OrdemPassos_;
    fb::Value ChavePassos_;
    // Writes the source's summary row; the caller commits (a save at its end).
    void GravaResumoFonte();
    // Whether a save edits an item of an open browse with rows, whose
    // TEM_SUBJUDICE and TEM_ISENTO flags it reads and keeps.
    bool NaNavegacao() const;
    void Etapa(TEtapaGravacao etapa);
    // One save or deletion is one transaction (TGravacaoUnica): its steps
    // write and none commits; its end commits once; an exception that leaves
    // it rolls back all it wrote.
    class TGravacaoUnica;
    bool Leitura_ = false;
    std::unique_ptr<fb::StoredProc> procResumo_;
    // The item whose place is kept, and its place: from 1, kUltimo for the
    // source's last item (its place is the kept count once asked), 0 unknown.
    static constexpr int kUltimo = -1;
    int ChaveSituada_ = 0;
    int PosicaoSituada_ = 0;
    void Situa(int posicao) { ChaveSituada_ = ChaveAtual; PosicaoSituada_ = posicao; }
    // The kept place of the item of `chave`, the last one's read now (0 unknown).
    int PosicaoConhecida(int chave);
    // Whether the source has items: 1 none, 0 some, -1 not known.
    int SemItens_ = -1;
};
