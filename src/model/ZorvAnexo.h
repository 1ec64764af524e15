#pragma once
// A paying source of the declaration: the declarant's own source (the
// declaration itself, key "1") or an attachment (a fund or club, or a judicial
// process). Each has a key, an owner taxpayer, its items and its summary.
//
// The collections that load and store what a source holds belong to the
// database layer. The model knows them by name only and makes them through
// the factories the database layer installs (TFabricasColecoes), so that
// neither layer's headers need the other's classes.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Resumo.h"

class TZorv;
class TZorvAnexo;
// The collections of a declaration file, made by the database layer.
class TColecaoZorvItem;       // items of one paying source
class TColecaoCodigoRetencao; // revenue codes of the calendar year
class TColecaoBeneficiario;   // beneficiaries
class TColecaoAnexo;          // paying sources of one attachment kind
class TColecaoComprovante;    // income statements
class TColecaoResumo;         // summaries

// An owned collection: the factory that made it also says how it is freed, so
// that its holder needs no more than the class's name.
template <class T>
using TColecaoPosse = std::unique_ptr<T, void (*)(T *)>;

template <class T>
TColecaoPosse<T> SemColecao()
{
    return TColecaoPosse<T>(nullptr, +[](T *) {});
}

// Makes a collection owned through TColecaoPosse (for the factories).
template <class T, class... Args>
TColecaoPosse<T> CriaColecao(Args &&...args)
{
    return TColecaoPosse<T>(new T(std::forward<Args>(args)...), +[](T *c) { delete c; });
}

// Where the declaration gets its collections. The unit of each collection
// installs its factory; an empty factory makes nothing (the getter answers
// nullptr).
struct TFabricasColecoes {
    // The items of `fonte` (the declaration itself or one of its attachments).
    std::function<TColecaoPosse<TColecaoZorvItem>(TZorv *declaracao, TZorvAnexo *fonte)> ColecaoItens;
    // The revenue-code table of the source's calendar year.
    std::function<TColecaoPosse<TColecaoCodigoRetencao>(TZorvAnexo *fonte)> ColecaoCodigoRetencao;
    std::function<TColecaoPosse<TColecaoBeneficiario>(TZorv *declaracao)> ColecaoBeneficiario;
    // The paying sources of one attachment kind (0 funds and clubs, 1 processes).
    std::function<TColecaoPosse<TColecaoAnexo>(TZorv *declaracao, qint16 tipoAnexo)> ColecaoAnexo;
    std::function<TColecaoPosse<TColecaoComprovante>(TZorv *declaracao)> ColecaoComprovante;
    std::function<TColecaoPosse<TColecaoResumo>(TZorv *declaracao)> ColecaoResumo;
};
TFabricasColecoes &FabricasColecoes();

// Court of a judicial-process source.
enum : quint8 { ProcessoNenhum = 255, ProcessoFederal = 0, ProcessoTrabalhista = 1, ProcessoEstadual = 2 };

class TZorvAnexo {
public:
    // Takes the owner taxpayer (the declarant, or the attachment's owner).
    explicit TZorvAnexo(std::unique_ptr<TContribuinte> contribuinte);
    virtual ~TZorvAnexo();
    TZorvAnexo(const TZorvAnexo &) = delete;
    TZorvAnexo &operator=(const TZorvAnexo &) = delete;

    // The items of this source, made on first use.
    virtual TColecaoZorvItem *GetColecaoItens() = 0;
    virtual void SetErros(TErros *erros) = 0;
    // Frees the item collection and the summary, clears the owner and ChaveFonte.
    virtual void Limpa();
    // Frees the item collection.
    virtual void LiberaColecoes();
    // ChaveFonte, the owner taxpayer and the summary.
    virtual void CopiaPara(TZorvAnexo &outro) const;

    // The revenue-code table, made on first use.
    TColecaoCodigoRetencao *GetColecaoCodigoRetencao();
    // Frees the revenue-code table (the next use loads it again).
    void LiberaColecaoCodigoRetencao();
    bool PossuiColecaoCodigoRetencao() const { return colecaoCodigoRetencao_ != nullptr; }
    // The summary of this source; made again on first use after Limpa.
    TResumo *GetResumo();
    QString GetChaveFonte() const { return chaveFonte_; }
    void SetChaveFonte(const QString &chave) { chaveFonte_ = chave; }
    TContribuinte *GetContribuinte() const { return contribuinte_.get(); }
    TErros *Erros() const { return erros_; }
    // The deductions of every item are kept in four detailed columns whose
    // sum is the deduction total.
    bool DeducoesDiscriminadas() const { return true; }
    // Stored, not consulted.
    bool DeducoesDetalhadas() const { return deducoesDetalhadas_; }
    void SetDeducoesDetalhadas(bool detalhadas) { deducoesDetalhadas_ = detalhadas; }
    quint8 TipoProcesso() const { return tipoProcesso_; }
    void SetTipoProcesso(quint8 tipo) { tipoProcesso_ = tipo; }

protected:
    TColecaoPosse<TColecaoZorvItem> colecaoItens_ = SemColecao<TColecaoZorvItem>();
    TColecaoPosse<TColecaoCodigoRetencao> colecaoCodigoRetencao_ = SemColecao<TColecaoCodigoRetencao>();
    QString chaveFonte_;
    std::unique_ptr<TContribuinte> contribuinte_;
    TErros *erros_ = nullptr;
    std::unique_ptr<TResumo> resumo_;
    bool deducoesDetalhadas_ = false;
    quint8 tipoProcesso_ = ProcessoNenhum;
};
