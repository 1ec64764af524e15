#pragma once
// The contract of the beneficiary-abroad entry screen: what its controller
// reads from it, tells it and registers on it. The screen owns itself; the
// controller only uses it.
#include <QString>
#include <functional>

#include "database/qmtPais.h"
#include "model/qmtDeclaracao.h"
#include "model/qmtErro.h"

class IqmtValoresRemessaVisao;

class IqmtRemessaVisao {
public:
    using TEvento = std::function<void()>;
    using TEventoCampo = std::function<void(quint8 campo)>;
    using TEventoJaExiste = std::function<bool()>;

    virtual ~IqmtRemessaVisao() = default;

    // Cancels pending edits, moves to the beneficiary of the key and puts the
    // cursor on the field of that number ("0": the street).
    virtual void Posicionar(const QString &chave, const QString &objeto, const QString &campo) = 0;
    virtual void Reservada1() = 0;
    virtual void AdicionaPais(const TqmtPais &pais) = 0;
    // Moves to the last beneficiary, then starts a new one.
    virtual void Inicia() = 0;
    virtual QString GetBairro() = 0;
    virtual QString GetCodigoPais() = 0;
    virtual QString GetCidade() = 0;
    virtual QString GetComplemento() = 0;
    virtual QString GetCaixaPostal() = 0;
    virtual int GetId() = 0;
    virtual QString GetRelacaoFonteBeneficiario() = 0;
    virtual QString GetTipoBeneficiario() = 0;
    virtual QString GetLogradouro() = 0;
    virtual QString GetNif() = 0;
    virtual QString GetBeneficiarioDispensaNif() = 0;
    virtual QString GetPaisDispensaNif() = 0;
    virtual QString GetNumero() = 0;
    virtual QString GetNi() = 0;
    virtual QString GetNome() = 0;
    virtual QString GetTelefone() = 0;
    virtual QString GetEstado() = 0;
    virtual void SetId(int id) = 0;
    virtual void SetOnSalvar(TEvento evento) = 0;
    virtual void SetOnExcluir(TEvento evento) = 0;
    virtual void SetOnNovoValor(TEvento evento) = 0;
    virtual void SetOnHabilitaValores(TEvento evento) = 0;
    virtual void SetOnCarregaValores(TEvento evento) = 0;
    virtual void SetOnCancelaValores(TEvento evento) = 0;
    virtual void SetOnValidaCampo(TEventoCampo evento) = 0;
    virtual void SetOnJaExiste(TEventoJaExiste evento) = 0;
    virtual void FocaTipoBeneficiario() = 0;
    virtual void FocaPrimeiroCampo() = 0;
    virtual IqmtDeclaracao *GetDeclaracao() = 0;
    virtual void SetDeclaracao(IqmtDeclaracao *declaracao) = 0;
    virtual void SetFormValores(IqmtValoresRemessaVisao *formValores) = 0;
    // Caption "Aviso" for a Valor other than 0, else "Erro".
    virtual void MostraErro(const TqmtErro &erro) = 0;
    virtual void SetNoArvore(int codigo) = 0;
    virtual void Reservada2(int a, int b) = 0;
};
