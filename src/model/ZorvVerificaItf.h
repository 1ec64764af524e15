#pragma once
// What the declaration's pending-error check writes into while it runs: the
// verification frame of the pending-errors window. The check hands its
// findings over section by section and reads the stop flag after every
// record; the frame lives in the delivery layer, the check in the model, and
// this contract joins them.
#include <QString>

class TErros;

class IZorvVerifica {
public:
    virtual ~IZorvVerifica() = default;

    // The list the check fills; TransfereErros moves its entries into rows.
    virtual TErros *Erros() const = 0;
    // The run was stopped, by the user or by the error limit.
    virtual bool Interrompida() const = 0;
    // "&Mostrar avisos" is ticked.
    virtual bool MostraAvisos() const = 0;
    // Errors counted in the current run.
    virtual int NumErros() const = 0;

    // Moves every entry of Erros() into rows, without emptying the list; true
    // when this call added the warning-limit row.
    virtual bool TransfereErros() = 0;
    // A row with the text (the row code in front); an empty text adds nothing.
    virtual void IncluiLinha(const QString &texto) = 0;
    virtual void SetVerificados(int verificados) = 0;
    virtual void SetConcluida(bool concluida) = 0;
    virtual void IncluiTituloRemessa() = 0;
    virtual void IncluiTituloBeneficiario(const QString &texto) = 0;
    virtual void IncluiTituloPlanoSaude(const QString &texto) = 0;
    virtual void IncluiTituloRra(const QString &dono) = 0;
    virtual void IncluiTituloBeneficiarioRra(const QString &texto) = 0;
    virtual void IncluiTituloFundo(const QString &ni, const QString &nome) = 0;
    virtual void IncluiTituloProcesso(const QString &chave, const QString &numero, bool justica) = 0;

    // Lets pending window messages run (so that the stop button works).
    virtual void ProcessaMensagens() = 0;
    // The hourglass cursor while a long section runs.
    virtual void MostraAmpulheta() = 0;
};
