#pragma once
// What the pending-error check of funds, clubs, processes and items needs
// from its neighbours: the verification frame that shows the findings, and
// the readers of the declaration file (items of a source, the process rows,
// the revenue-code table, a few existence questions). The frame belongs to
// the verification screens and the readers to the database layer; each
// installs its part, so the model names neither.
#include <QString>
#include <functional>
#include <memory>

#include "model/Erros.h"

class TAnexoFC;
class TCodigoRetencao;
class TZorv;
class TZorvAnexo;
class TZorvItem;

// The verification frame as the check sees it.
class IVerificaFrame {
public:
    virtual ~IVerificaFrame() = default;
    // The stop button (or the error limit) ended the run.
    virtual bool Interrompida() const = 0;
    // "&Mostrar avisos" is ticked: warnings become rows.
    virtual bool MostraAvisos() const = 0;
    // Turns the list's entries into rows, without emptying the list.
    virtual bool TransfereErros(TErros &erros) = 0;
    // A section row ("10..." with findings, "20..." passed); empty writes nothing.
    virtual void IncluiLinha(const QString &texto) = 0;
    virtual void SetVerificados(int quantidade) = 0;
    virtual void IncluiTituloFundo(const QString &numero, const QString &nome) = 0;
    virtual void IncluiTituloProcesso(const QString &numero, const QString &vara, bool flag) = 0;
    // Lets pending window messages run (so the stop button works).
    virtual void ProcessaMensagens() {}
    // The hourglass cursor during a long walk.
    virtual void CursorAmpulheta() {}
};

// Items of one source read in revenue-code order.
class ICursorItens {
public:
    virtual ~ICursorItens() = default;
    // Loads the next item into `item`; false at the end.
    virtual bool Proximo(TZorvItem &item) = 0;
};

// The rows of the process walk: every item of every process source with its
// source data, in source order (a process without items gives one row with
// an empty item key).
class ILinhasProcesso {
public:
    virtual ~ILinhasProcesso() = default;
    // Moves to the next row; false at the end.
    virtual bool Proxima() = 0;
    virtual QString FonteDk() const = 0;
    virtual QString ItemDk() const = 0;
    // ADVOGADO_EH_FUNDO is 1: the law office's CNPJ root is a fund's.
    virtual bool AdvogadoEhFundo() const = 0;
    // TIPO_PROCESSO of the row: "1" federal, "2" labour, "3" state.
    virtual QString TipoProcesso() const = 0;
    // Loads the row's source into the working attachment.
    virtual void CarregaFonte(TAnexoFC &anexo) = 0;
    // Loads the row's item.
    virtual void CarregaItem(TZorvItem &item) = 0;
};

struct TAcessoVerificacao {
    // The items of an attachment in revenue-code order.
    std::function<std::unique_ptr<ICursorItens>(TAnexoFC &anexo)> ItensAnexo;
    // The process rows of the declaration.
    std::function<std::unique_ptr<ILinhasProcesso>(TZorv &declaracao)> LinhasProcesso;
    // A health-plan operator with this CNPJ (without check digits) exists.
    std::function<bool(TZorv &declaracao, const QString &cnpjSemDV)> OperadoraExiste;
    // "SemErro" when no fund or club of the number's CNPJ root exists, else
    // the name under which one is registered.
    std::function<QString(TZorv &declaracao, const QString &numero)> NomesFundoRaiz;
    // Looks the code (Codigo, Ano and Anexo set) up in the revenue-code table
    // of the source; on success the code holds the whole row.
    std::function<bool(TZorvAnexo *fonte, TCodigoRetencao &codigo)> BuscaCodigoRetencao;
};
TAcessoVerificacao &AcessoVerificacao();
