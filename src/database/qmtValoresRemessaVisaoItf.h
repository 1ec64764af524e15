#pragma once
// The contract of the payments screen of a beneficiary abroad. A view copies
// what it is handed and keeps no reference to it.
#include <QString>
#include <functional>

#include "database/qmtFormaTributacao.h"
#include "database/qmtTipoRendimento.h"
#include "model/CodigoRetencao.h"
#include "model/qmtDeclaracao.h"
#include "model/qmtErro.h"

class TqmtValorRemessa;

class IqmtValoresRemessaVisao {
public:
    using TEvento = std::function<void()>;
    using TEventoCampo = std::function<void(quint8 campo)>;

    virtual ~IqmtValoresRemessaVisao() = default;

    virtual void Posicionar(const QString &chave, const QString &campo) = 0;
    virtual void LimpaValores() = 0;
    // After a load: first payment, date limits of the calendar year, totals.
    virtual void FimCarga() = 0;
    virtual void AdicionaValor(const TqmtValorRemessa &valor) = 0;
    virtual void AdicionaCodigoRetencao(const TCodigoRetencao &codigo) = 0;
    virtual void AdicionaTipoRendimento(const TqmtTipoRendimento &tipo) = 0;
    virtual void AdicionaFormaTributacao(const TqmtFormaTributacao &forma) = 0;
    virtual void MostraErro(const TqmtErro &erro) = 0;
    // "F" or "J": the revenue-code list offers codes of kind "A" or of that letter.
    virtual void SetTipoBeneficiario(const QString &letra) = 0;
    virtual void SetOnIncluir(TEvento evento) = 0;
    virtual void SetOnAtualizar(TEvento evento) = 0;
    virtual void SetOnExcluir(TEvento evento) = 0;
    virtual void SetOnValidaCampo(TEventoCampo evento) = 0;
    virtual void SetEdicao(bool edicao) = 0;
    virtual int GetFormaTributacao() = 0;
    virtual QString GetCodigoRetencao() = 0;
    virtual int GetTipoRendimento() = 0;
    virtual QString GetData() = 0;
    virtual int GetId() = 0;
    virtual double GetIrrf() = 0;
    virtual double GetValorPago() = 0;
    virtual void SetId(int id) = 0;
    virtual IqmtDeclaracao *GetDeclaracao() = 0;
    virtual void SetDeclaracao(IqmtDeclaracao *declaracao) = 0;
};
