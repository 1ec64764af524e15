#pragma once
// What the declaration's pending-error check writes into while it runs: the
// verification frame of the pending-errors window. The check hands its
// findings over section by section and reads the stop flag after every
// record; the frame lives in the delivery layer, the check in the model, and
// this contract joins them. It widens the part that the fund, process and
// item checks use with what the declaration's own sections need.
#include <QString>

#include "model/VerificaPendencias.h"

class TErros;

class IZorvVerifica : public IVerificaFrame {
public:
    using IVerificaFrame::TransfereErros;

    // The list the check fills; TransfereErros() moves its entries into rows.
    virtual TErros *Erros() const = 0;
    // Errors counted in the current run.
    virtual int NumErros() const = 0;
    // TransfereErros over Erros(); true when this call added the warning-limit row.
    virtual bool TransfereErros() = 0;
    virtual void SetConcluida(bool concluida) = 0;
    virtual void IncluiTituloRemessa() = 0;
    virtual void IncluiTituloBeneficiario(const QString &texto) = 0;
    virtual void IncluiTituloPlanoSaude(const QString &texto) = 0;
    virtual void IncluiTituloRra(const QString &dono) = 0;
    virtual void IncluiTituloBeneficiarioRra(const QString &texto) = 0;
};
