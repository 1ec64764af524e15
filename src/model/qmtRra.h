#pragma once
// One item of income received accumulatedly (RRA) in memory: beneficiary,
// nature of the income, process number, lawyer, serious-illness data and
// twelve months of values. Kind 1 is the declarant's own RRA payment, kind 2
// RRA paid by court order. The item checks itself into a pending-error list.
#include <QString>
#include <QtGlobal>

#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/ZorvItem.h"
#include "model/qmtDeclaracao.h"
#include "model/qmtNaturezaRra.h"
#include "model/qmtNrProcesso.h"
#include "model/qmtRraValores.h"

// Set while a verification run of pending errors is writing its findings
// (from the first declaration title it writes until its frame goes away).
extern bool VerificacaoPendenciasAtiva;

class TqmtRra : public TDadoBasico {
public:
    // Object codes of the pending findings of each kind.
    static constexpr quint8 ObjetoRraDeclarante = 57;
    static constexpr quint8 ObjetoRraJustica = 58;

    TqmtRra(IqmtDeclaracao *declaracao, quint8 tipo);
    // The same without declaration.
    explicit TqmtRra(quint8 tipo);
    static TqmtRra *Create(IqmtDeclaracao *declaracao, quint8 tipo) { return new TqmtRra(declaracao, tipo); }
    static TqmtRra *CreateTipo(quint8 tipo) { return new TqmtRra(tipo); }

    // Back to a new, unsaved item of the same kind.
    void Limpa();

    qint32 Id() const { return id_; }
    void SetId(qint32 id) { id_ = id; }
    quint8 Tipo() const { return tipo_; }
    void SetTipo(quint8 tipo) { tipo_ = tipo; }
    IqmtDeclaracao *Declaracao() const { return declaracao_; }
    void SetDeclaracao(IqmtDeclaracao *declaracao) { declaracao_ = declaracao; }

    TContribuinte *Beneficiario() { return &beneficiario_; }
    TNaturezaRra *Natureza() { return &natureza_; }
    TNrProcesso *Processo() { return &processo_; }
    TContribuinte *Advogado() { return &advogado_; }
    TInMolestia *Molestia() { return &molestia_; }
    TDataLaudo *DataLaudo() { return &dataLaudo_; }
    TValoresRra *Valores() { return &valores_; }

    // Identification checks, then ValidaValores for months 1 to 12.
    TErros *Valida(TErros *erros);
    // The checks of one month's values (1 to 12).
    TErros *ValidaValores(quint8 mes, TErros *erros);
    // Report date, tax ceiling, months before the report, empty values and
    // the month-count total.
    TErros *ValidaDatas(TErros *erros);

    // Object code of the pending findings: 57 kind 1, 58 kind 2, else 0.
    quint8 Objeto() const;
    // "1889 " + formatted beneficiary number + " " + the month's abbreviation.
    QString ArgumentoMes(quint8 mes) const;

private:
    void Adiciona(TErros *erros, quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                  const QString &quemEh) const;

    qint32 id_ = 0;
    TContribuinte beneficiario_{TCriacaoNi::CreateCpf};
    TNaturezaRra natureza_;
    TNrProcesso processo_;
    IqmtDeclaracao *declaracao_ = nullptr;
    TContribuinte advogado_;
    TInMolestia molestia_;
    TDataLaudo dataLaudo_;
    TValoresRra valores_;
    quint8 tipo_ = 1;
};
