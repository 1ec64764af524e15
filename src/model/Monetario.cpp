/*
 * Converts amounts between text and 64-bit integers, and keeps live totals over observable
 * amounts. Typed text is cleaned, converted, checked against the limit and then stored, so a
 * refusal comes before the stored amount is touched. Storing notifies observers; a total that
 * hears of it drops its cached sum and passes the news on, and the next read rebuilds the sum
 * through the parts' own getters. Parsing and formatting take their separators from the one global
 * FormatSettings.
 */
#include "model/Monetario.h"

#include <algorithm>
#include <limits>

#include "platform/text/FormatSettings.h"

namespace {

// Gives 1 for zero or a negative n.
constexpr quint64 potencia10(int n)
{
    quint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString LimpaTextoMonetario(const QString &texto)
{
    const QChar decimal = FormatSettings::global().DecimalSeparator;
    QString limpo;
    limpo.reserve(texto.size());
    bool temSeparador = false;
    int decimais = 0;
    for (QChar c : texto) {
        if (ehDigito(c)) {
            if (temSeparador) {
                // Later decimals are dropped, so "1,23456" becomes "1,234". The third one stays so
                // that SetTexto can see it and cut it.
                if (decimais >= 3)
                    continue;
                ++decimais;
            }
            // A second separator fails this test and vanishes: "1,2,3" becomes "1,23".
            limpo.append(c);
        } else if (c == decimal && !temSeparador) {
            temSeparador = true;
            limpo.append(c);
        }
    }
    return limpo;
}

// On failure valor keeps what the caller had in it.
bool TextoParaMoney(const QString &texto, Money &valor)
{
    const QChar decimal = FormatSettings::global().DecimalSeparator;
    const QString t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negativo = t.at(i) == u'-';
        ++i;
    }
    const quint64 maximo = static_cast<quint64>(std::numeric_limits<qint64>::max());
    quint64 inteiro = 0;
    int digitos = 0;
    for (; i < t.size() && ehDigito(t.at(i)); ++i, ++digitos) {
        inteiro = inteiro * 10 + static_cast<quint64>(t.at(i).unicode() - u'0');
        // Checked at each digit, so the next multiplication by 10 cannot wrap and the scaled total
        // below still fits in 64 unsigned bits.
        if (inteiro > maximo / MoneyUnidade)
            return false;
    }
    quint64 fracao = 0;
    int casas = 0;
    bool arredonda = false;
    if (i < t.size() && t.at(i) == decimal) {
        ++i;
        for (; i < t.size() && ehDigito(t.at(i)); ++i, ++digitos) {
            const int d = t.at(i).unicode() - u'0';
            // Four decimals are kept and the fifth alone decides the rounding; further digits are
            // read but change nothing.
            if (casas < 4) {
                fracao = fracao * 10 + static_cast<quint64>(d);
                ++casas;
            } else if (casas == 4) {
                arredonda = d >= 5;
                ++casas;
            }
        }
    }
    // Leftover characters or no digit at all fail, so "12a" and "," are refused while ",5" and
    // "5," convert.
    if (i != t.size() || digitos == 0)
        return false;
    // Scales short fractions to four places: "1,5" has fracao 5 and one place, giving 5000 and a
    // total of 15000.
    fracao *= potencia10(4 - std::min(casas, 4));
    // A rounding carry reaches the whole part by plain addition: "0,99999" is 9999 + 1, exactly
    // one unit.
    const quint64 total = inteiro * MoneyUnidade + fracao + (arredonda ? 1 : 0);
    if (total > maximo)
        return false;
    valor = negativo ? -static_cast<Money>(total) : static_cast<Money>(total);
    return true;
}

QString MoneyParaTexto(Money valor, int decimais, bool milhares)
{
    const FormatSettings &fs = FormatSettings::global();
    // Keeps both powers of ten below within 0 to 4 places.
    decimais = std::clamp(decimais, 0, 4);
    const bool negativo = valor < 0;
    // Unsigned, so that the smallest value has an absolute value too.
    const quint64 absoluto = negativo ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    const quint64 passo = potencia10(4 - decimais);
    // For 12345678 at two decimals passo is 100: 123456 with rest 78 rounds up to 123457, which
    // escala 100 splits into 1234 and 57.
    const quint64 arredondado = absoluto / passo + (absoluto % passo >= (passo + 1) / 2 && passo > 1 ? 1 : 0);
    const quint64 escala = potencia10(decimais);
    const QString digitos = QString::number(arredondado / escala);
    QString texto;
    if (milhares) {
        const qsizetype n = digitos.size();
        for (qsizetype k = 0; k < n; ++k) {
            // A separator goes in where the digits still to come are a multiple of three:
            // "1234567" gets one before k = 1 and k = 4.
            if (k > 0 && (n - k) % 3 == 0)
                texto.append(fs.ThousandSeparator);
            texto.append(digitos.at(k));
        }
    } else {
        texto = digitos;
    }
    if (decimais > 0)
        texto += fs.DecimalSeparator + QString::number(arredondado % escala).rightJustified(decimais, u'0');
    // Tested after rounding, so -40 at two decimals gives "0,00" and not "-0,00".
    if (negativo && arredondado != 0)
        texto.prepend(u'-');
    return texto;
}

Money ArredondaCentavos(Money valor)
{
    // The remainder takes the sign of valor, hence the two branches: 150 becomes 200 and -150
    // becomes -200.
    const Money resto = valor % 100;
    if (resto >= 50)
        return valor - resto + 100;
    if (resto <= -50)
        return valor - resto - 100;
    return valor - resto;
}

// ---------------------------------------------------------------- TMonetario

QString TMonetario::GetTextoExibicao() const
{
    return MoneyParaTexto(GetValor(), Decimais(), true);
}

void TMonetario::SetTexto(const QString &texto)
{
    QString limpo = LimpaTextoMonetario(texto);
    if (limpo.isEmpty()) {
        Limpa();
        return;
    }
    // Cut before converting: "12,345" kept whole would be stored as 123450 and shown rounded as
    // 12,35 instead of 12,34.
    const qsizetype separador = limpo.indexOf(FormatSettings::global().DecimalSeparator);
    if (separador >= 0 && limpo.size() - separador - 1 == 3)
        limpo.chop(1);
    Money valor = 0;
    if (!TextoParaMoney(limpo, valor))
        throw EMonetarioInvalido::Create(108, limpo, 0);
    VerificaLimite(valor);
    SetValor(valor);
}

QString TMonetario::GetTexto() const
{
    return MoneyParaTexto(GetValor(), Decimais(), false);
}

void TMonetario::SetValor(Money valor)
{
    if (valor == valor_)
        return;
    // Stored before notifying, so an observer that reads back at once gets the new amount.
    valor_ = valor;
    Notifica();
}

Money TMonetario::GetValor() const
{
    // Goes through the virtual getter, so in a total this read also brings a stale sum up to date.
    const Money v = GetValorBruto();
    return v < 0 ? 0 : v;
}

Money TMonetario::GetValorBruto() const
{
    return valor_;
}

void TMonetario::VerificaLimite(Money valor) const
{
    if (valor > MoneyLimite)
        throw EMonetarioInvalido::Create(108, QString(), 0);
}

void TMonetario::Limpa()
{
    valor_ = 0;
    Notifica();
}

// Writes valor_ directly because SetValor does nothing in a total, and Recalcula builds its sum
// through here.
void TMonetario::Soma(const TMonetario &outro)
{
    valor_ += outro.GetValor();
}

void TMonetario::Subtrai(const TMonetario &outro)
{
    valor_ -= outro.GetValor();
}

quint16 TMonetario::SetTextoCentavos(const QString &texto)
{
    for (QChar c : texto)
        if (!ehDigito(c))
            return 71;
    // "5" is five cents: padded to at least one whole digit before the cents.
    QString comSeparador = texto.rightJustified(3, u'0');
    comSeparador.insert(comSeparador.size() - 2, FormatSettings::global().DecimalSeparator);
    Money valor = 0;
    // Empty text needs its own test: padded to "000" it would convert to zero.
    if (texto.isEmpty() || !TextoParaMoney(comSeparador, valor))
        return 71;
    try {
        VerificaLimite(valor);
    } catch (const TErro &e) {
        // The limit error becomes a return code and the amount stays as it was.
        return e.Codigo();
    }
    SetValor(valor);
    return 0;
}

// ------------------------------------------------------------------- TNumero

QString TNumero::GetTextoExibicao() const
{
    return MoneyParaTexto(GetValor(), 0, true);
}

QString TNumero::GetTexto() const
{
    return MoneyParaTexto(GetValor(), 0, false);
}

// ------------------------------------------------------------------ TParcelas

void TParcelas::InsereSomada(TMonetario *parcela, IObservavel *observador)
{
    // With added A, B and subtracted C, a new D gives A, B, D, C.
    itens_.insert(itens_.begin() + somadas_, parcela);
    ++somadas_;
    parcela->AdicionaObservador(observador);
}

void TParcelas::InsereSubtraida(TMonetario *parcela, IObservavel *observador)
{
    itens_.push_back(parcela);
    parcela->AdicionaObservador(observador);
}

bool TParcelas::Remove(IDadoBasico *sujeito)
{
    bool achou = false;
    // Walks backwards so that erasing an entry does not shift those still to be visited.
    for (int i = static_cast<int>(itens_.size()) - 1; i >= 0; --i) {
        if (static_cast<IDadoBasico *>(itens_[static_cast<std::size_t>(i)]) != sujeito)
            continue;
        itens_.erase(itens_.begin() + i);
        // An added part leaving must take its place in the added range with
        // it; otherwise the first subtracted part would start being added.
        if (i < somadas_)
            --somadas_;
        achou = true;
    }
    return achou;
}

// Removes the observer once per entry, matching the registration made at each insertion. The parts
// must still be alive.
void TParcelas::Solta(IObservavel *observador)
{
    for (TMonetario *parcela : itens_)
        parcela->RemoveObservador(observador);
    itens_.clear();
    somadas_ = 0;
}

// ------------------------------------------------------------ TMonetarioTotal

TMonetarioTotal::~TMonetarioTotal()
{
    DesligaObservadores();
    // Parts are not owned and may outlive the total; they must not go on notifying it.
    parcelas_.Solta(this);
}

Money TMonetarioTotal::GetValorBruto() const
{
    // The sum is a cache filled on reading, hence the cast. A total must never be a part of
    // itself, even through other totals, or this would recurse without end.
    if (!somaValida_)
        const_cast<TMonetarioTotal *>(this)->Recalcula();
    return valor_;
}

void TMonetarioTotal::Limpa()
{
    parcelas_.Solta(this);
    somaValida_ = false;
    valor_ = 0;
    Notifica();
}

void TMonetarioTotal::AdicionaParcela(TMonetario *parcela)
{
    parcelas_.InsereSomada(parcela, this);
    // Marked stale before notifying; an observer reading at once would otherwise get the old sum.
    somaValida_ = false;
    Notifica();
}

void TMonetarioTotal::SubtraiParcela(TMonetario *parcela)
{
    parcelas_.InsereSubtraida(parcela, this);
    somaValida_ = false;
    Notifica();
}

// Added parts 500 and 300 with a subtracted 1000 leave valor_ at -200, which GetValor reads as 0.
// No notification is sent, so reading a total does not set off its observers.
void TMonetarioTotal::Recalcula()
{
    valor_ = 0;
    const auto &itens = parcelas_.Itens();
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (static_cast<int>(i) < parcelas_.QuantidadeSomadas())
            Soma(*itens[i]);
        else
            Subtrai(*itens[i]);
    }
    somaValida_ = true;
}

void TMonetarioTotal::Atualiza(IDadoBasico *)
{
    somaValida_ = false;
    SetAlterado(true);
    // The new sum is not compared with the old, so observers hear of a change even if the total
    // comes out equal.
    Notifica();
}

void TMonetarioTotal::Desliga(IDadoBasico *sujeito)
{
    // The part is going away: the sum without it is due, and whoever shows
    // the total must hear of it.
    if (parcelas_.Remove(sujeito)) {
        somaValida_ = false;
        Notifica();
    }
}

// ------------------------------------------------------------- TDragMonetario

TDragMonetario::TDragMonetario(const QString &texto) : monetario_(std::make_unique<TMonetario>())
{
    // If this throws, the unique_ptr already built frees the amount.
    monetario_->SetTexto(texto);
}
