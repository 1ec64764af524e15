#pragma once
// Money values of the declaration. An amount is a 64-bit count of
// ten-thousandths (four decimals inside, two shown); every sum is done on that
// integer and text is read and written digit by digit with the program's
// decimal "," and thousands "." separators, never through a floating-point
// number.
//
// TMonetario is one observable amount, TMonetarioTotal the live sum of other
// amounts (added and subtracted parts), TNumero an amount shown without
// decimals, TDragMonetario the amount carried while the user drags it from one
// grid to another.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "model/DadoBasico.h"
#include "model/Erros.h"

// An amount in ten-thousandths.
using Money = qint64;

constexpr Money MoneyUnidade = 10000;
// 99.999.999.999,99, the largest amount the program accepts.
constexpr Money MoneyLimite = Q_INT64_C(9999999999999) * 100;

// Keeps the digits and the first decimal separator of a typed text, and at
// most three digits after the separator; everything else (thousands
// separators, blanks, letters, the minus sign) goes.
QString LimpaTextoMonetario(const QString &texto);
// Reads "[-]digits[<decimal>digits]" exactly (at least one digit; the part
// past the fourth decimal rounds half away from zero). False for any other
// text or an amount beyond the 64-bit range.
bool TextoParaMoney(const QString &texto, Money &valor);
// The amount rounded half away from zero to `decimais` (0 to 4) places, with
// or without thousands separators: "1.234,56" / "1234,56".
QString MoneyParaTexto(Money valor, int decimais, bool milhares);

// Rounds half away from zero to whole cents.
Money ArredondaCentavos(Money valor);

class TMonetario : public TDadoBasico {
public:
    TMonetario() = default;

    // GetValor with thousands separators, two decimals (one with UmaDecimal).
    QString GetTextoExibicao() const override;
    // Reads a typed amount (see LimpaTextoMonetario): an empty result clears
    // the value; a third decimal is cut, not rounded; an amount that does not
    // convert raises EMonetarioInvalido(108, the cleaned text) and one above
    // the limit EMonetarioInvalido(108). A refused text changes nothing.
    void SetTexto(const QString &texto) override;
    // GetValor without thousands separators, two decimals (one with UmaDecimal).
    QString GetTexto() const override;
    // Stores and notifies, only when the amount differs.
    virtual void SetValor(Money valor);
    // The amount; a negative one reads as 0.
    virtual Money GetValor() const;
    // The amount as stored, negative included.
    virtual Money GetValorBruto() const;
    // Raises EMonetarioInvalido(108) above 99.999.999.999,99.
    virtual void VerificaLimite(Money valor) const;
    // Sets the amount to 0 and notifies (always).
    virtual void Limpa();

    // Add / subtract the other value's GetValor, without notifying.
    void Soma(const TMonetario &outro);
    void Subtrai(const TMonetario &outro);
    bool EhZero() const { return GetValor() == 0; }
    // Reads an amount given as a string of cents ("12345" is 123,45, "5" is
    // 0,05): 71 for
    // a text that is not only digits (empty included), the code of a failed
    // limit check, 0 after SetValor.
    quint16 SetTextoCentavos(const QString &texto);

    bool UmaDecimal() const { return umaDecimal_; }
    void SetUmaDecimal(bool umaDecimal) { umaDecimal_ = umaDecimal; }

protected:
    int Decimais() const { return umaDecimal_ ? 1 : 2; }
    // The stored amount, for the totals that compute it.
    Money valor_ = 0;

private:
    bool umaDecimal_ = false;
};

// An amount shown without decimals (rounded): counts kept as money.
class TNumero : public TMonetario {
public:
    QString GetTextoExibicao() const override;
    QString GetTexto() const override;
};

// The parts of a total: the first QuantidadeSomadas of the list are added,
// the rest subtracted. Not owned; the total observes every part, once per
// time it appears in the list.
class TParcelas {
public:
    const std::vector<TMonetario *> &Itens() const { return itens_; }
    int QuantidadeSomadas() const { return somadas_; }
    // After the added parts, before the subtracted ones.
    void InsereSomada(TMonetario *parcela, IObservavel *observador);
    void InsereSubtraida(TMonetario *parcela, IObservavel *observador);
    // Takes every occurrence of a part going away out of the list, keeping
    // the count of added parts right. True when one was found.
    bool Remove(IDadoBasico *sujeito);
    // Stops observing every part and empties the list.
    void Solta(IObservavel *observador);

private:
    std::vector<TMonetario *> itens_;
    int somadas_ = 0;
};

// A live sum of other amounts. A part's notification only marks the sum
// stale and passes the notification on (so totals of totals follow); the sum
// is computed again when next read. Parts are read through GetValor, so a
// negative part counts as 0; the total itself reads 0 through GetValor when
// its subtracted parts exceed its added ones, GetValorBruto giving the
// negative sum.
class TMonetarioTotal : public TMonetario, public IObservavel {
public:
    TMonetarioTotal() = default;
    ~TMonetarioTotal() override;

    // A total is not set or typed: it follows its parts. (An empty text
    // must not reach Limpa, which would cut the total off its parts.)
    void SetValor(Money) override {}
    void SetTexto(const QString &) override {}
    Money GetValorBruto() const override;
    // Stops observing every part, forgets them, then the amount 0 and notifies.
    void Limpa() override;

    void AdicionaParcela(TMonetario *parcela);
    void SubtraiParcela(TMonetario *parcela);
    void Recalcula();

    void Atualiza(IDadoBasico *sujeito) override;
    void Desliga(IDadoBasico *sujeito) override;

    const std::vector<TMonetario *> &Parcelas() const { return parcelas_.Itens(); }
    int QuantidadeSomadas() const { return parcelas_.QuantidadeSomadas(); }
    bool SomaValida() const { return somaValida_; }

private:
    TParcelas parcelas_;
    bool somaValida_ = false;
};

// The amount carried while the user drags it between grids.
class TDragMonetario {
public:
    // Reads the text with SetTexto: a refused text raises as there.
    explicit TDragMonetario(const QString &texto);
    TDragMonetario(const TDragMonetario &) = delete;
    TDragMonetario &operator=(const TDragMonetario &) = delete;

    TMonetario *Monetario() const { return monetario_.get(); }

    // The drag's data kind: the amount's text travels under it, and a money
    // field that accepts the drop makes a TDragMonetario from that text.
    static constexpr const char *TipoMime = "application/x-zorv-monetario";

private:
    std::unique_ptr<TMonetario> monetario_;
};
