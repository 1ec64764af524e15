#pragma once
// Month counts of accumulated income (one decimal shown, at most 999,9 each)
// and their live column total. A count keeps its own quantity apart from the
// amount it inherits from TMonetario, which month counts do not use.
#include <QString>
#include <QtGlobal>

#include "model/Monetario.h"

// 999,9 months, the largest count accepted.
constexpr Money MesesLimite = Q_INT64_C(9999) * 1000;

class TMeses : public TMonetario {
public:
    TMeses() = default;

    // The count with thousands separators, one decimal (two without
    // UmaDecimalMeses).
    QString GetTextoExibicao() const override;
    // Reads a typed count as TMonetario::SetTexto reads an amount: an empty
    // result clears the count, a third decimal is cut; a count above 999,9
    // raises EMonetarioInvalido(286) and a text that does not convert
    // EMonetarioInvalido(108, the cleaned text). A refused text changes
    // nothing.
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override;

    // Stores and notifies, only when the count differs.
    virtual void SetQuantidade(Money quantidade);
    // The count; a negative one reads as 0.
    virtual Money GetQuantidade() const;
    virtual Money GetQuantidadeBruta() const;
    // Raises EMonetarioInvalido(286) above 999,9.
    virtual void VerificaLimiteMeses(Money quantidade) const;
    // Sets the count to 0 and notifies (always).
    virtual void LimpaMeses();

    // Add / subtract the other count's GetQuantidade, without notifying.
    void SomaMeses(const TMeses &outro);
    void SubtraiMeses(const TMeses &outro);

    bool UmaDecimalMeses() const { return umaDecimalMeses_; }
    void SetUmaDecimalMeses(bool umaDecimal) { umaDecimalMeses_ = umaDecimal; }

protected:
    Money quantidade_ = 0;

private:
    bool umaDecimalMeses_ = true;
};

// The live sum of month counts (added parts only), computed again when read
// after a part changed.
class TMesesTotal : public TMeses, public IObservavel {
public:
    TMesesTotal() = default;
    ~TMesesTotal() override;

    // A total is not set or typed: it follows its parts. (An empty text
    // must not reach LimpaMeses, which would cut the total off its parts.)
    void SetQuantidade(Money) override {}
    void SetTexto(const QString &) override {}
    Money GetQuantidadeBruta() const override;
    // Stops observing every part, forgets them, then the count 0 and notifies.
    void LimpaMeses() override;

    void AdicionaParcela(TMeses *parcela);
    void Recalcula();

    void Atualiza(IDadoBasico *sujeito) override;
    void Desliga(IDadoBasico *sujeito) override;

    int QuantidadeParcelas() const { return static_cast<int>(parcelas_.Itens().size()); }
    int QuantidadeSomadas() const { return parcelas_.QuantidadeSomadas(); }
    bool SomaValida() const { return somaValida_; }

private:
    TParcelas parcelas_;
    bool somaValida_ = false;
};
