#pragma once
// One payment to a beneficiary abroad (TB_VALOR_REMESSA): date, revenue code,
// kind of income, form of taxation, amount paid and tax withheld, all as the
// screen's texts. It checks itself field by field into TqmtErro records;
// the beneficiary it belongs to gives the kind, the country and, through its
// declaration, the declarant.
#include <QString>
#include <optional>
#include <vector>

#include "database/qmtRemessa.h"
#include "model/qmtErro.h"

class TqmtValorRemessa {
public:
    TqmtValorRemessa() = default;
    TqmtValorRemessa(const TqmtValorRemessa &) = delete;
    TqmtValorRemessa &operator=(const TqmtValorRemessa &) = delete;

    qint32 IdRemessa() const { return idRemessa_; }
    void SetIdRemessa(qint32 v) { idRemessa_ = v; }
    qint32 Id() const { return id_; }
    void SetId(qint32 v) { id_ = v; }
    // "dd/mm/yyyy"; empty when none.
    QString Data() const { return data_; }
    void SetData(const QString &v) { data_ = v; }
    // A number with decimal comma, no thousands separators.
    QString ValorPago() const { return valorPago_; }
    void SetValorPago(const QString &v) { valorPago_ = v; }
    QString CodigoRetencao() const { return codigoRetencao_; }
    void SetCodigoRetencao(const QString &v) { codigoRetencao_ = v; }
    QString FormaTributacao() const { return formaTributacao_; }
    void SetFormaTributacao(const QString &v) { formaTributacao_ = v; }
    QString ValorIrrf() const { return valorIrrf_; }
    void SetValorIrrf(const QString &v) { valorIrrf_ = v; }
    QString TipoRendimento() const { return tipoRendimento_; }
    void SetTipoRendimento(const QString &v) { tipoRendimento_ = v; }
    // Not owned.
    TqmtRemessa *Remessa() const { return remessa_; }
    void SetRemessa(TqmtRemessa *remessa) { remessa_ = remessa; }

    // Numbers above 8 check nothing.
    void ValidaCampo(quint8 campo);
    bool Valida() const { return !ultimoErro_ && erros_.empty(); }
    TqmtErro PrimeiroErro(const TqmtErro &padrao = TqmtErro()) const;
    // Date, revenue code, kind of income (template), amount paid, tax
    // withheld, form of taxation.
    void ValidaTudo();
    const std::vector<TqmtErro> &Erros() const { return erros_; }

    // "F" for a beneficiary kind "1" or "F", "J" for "2" or "J".
    static QString LetraTipo(const QString &tipoBeneficiario);

private:
    std::optional<TqmtErro> Checa(quint8 campo) const;
    std::optional<TqmtErro> ChecaCodigoRetencao() const;
    std::optional<TqmtErro> ChecaFormaTributacao() const;
    std::optional<TqmtErro> ChecaTipoRendimento(bool modelo) const;
    IqmtDeclaracao *Declaracao() const { return remessa_ ? remessa_->Declaracao() : nullptr; }

    qint32 idRemessa_ = 0;
    qint32 id_ = 0;
    QString data_;
    QString valorPago_;
    QString codigoRetencao_;
    QString formaTributacao_;
    QString valorIrrf_;
    QString tipoRendimento_;
    std::optional<TqmtErro> ultimoErro_;
    std::vector<TqmtErro> erros_;
    TqmtRemessa *remessa_ = nullptr;
};
