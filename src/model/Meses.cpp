#include "model/Meses.h"

#include "platform/text/FormatSettings.h"

namespace {

bool temDigito(const QString &texto)
{
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

} // namespace

QString TMeses::GetTextoExibicao() const
{
    return MoneyParaTexto(GetQuantidade(), UmaDecimalMeses() ? 1 : 2, true);
}

void TMeses::SetTexto(const QString &texto)
{
    QString limpo = LimpaTextoMonetario(texto);
    if (limpo.isEmpty()) {
        LimpaMeses();
        return;
    }
    // Whatever its length, the text is read as typed: a long text is either
    // a count with a third decimal to cut or a count above the limit, which
    // is refused below.
    const qsizetype separador = limpo.indexOf(FormatSettings::global().DecimalSeparator);
    if (separador >= 0 && limpo.size() - separador - 1 == 3)
        limpo.chop(1);
    Money quantidade = 0;
    if (!TextoParaMoney(limpo, quantidade)) {
        // Only digits that do not fit 64 bits fail besides a lone separator:
        // far above the limit.
        if (temDigito(limpo))
            throw EMonetarioInvalido::Create(286, QString(), 0);
        throw EMonetarioInvalido::Create(108, limpo, 0);
    }
    VerificaLimiteMeses(quantidade);
    SetQuantidade(quantidade);
}

QString TMeses::GetTexto() const
{
    return MoneyParaTexto(GetQuantidade(), UmaDecimalMeses() ? 1 : 2, false);
}

void TMeses::SetQuantidade(Money quantidade)
{
    if (quantidade == quantidade_)
        return;
    quantidade_ = quantidade;
    Notifica();
}

Money TMeses::GetQuantidade() const
{
    const Money q = GetQuantidadeBruta();
    return q < 0 ? 0 : q;
}

Money TMeses::GetQuantidadeBruta() const
{
    return quantidade_;
}

void TMeses::VerificaLimiteMeses(Money quantidade) const
{
    // The catalogue's text for the months column names the right limit, and
    // a single count above it makes its column exceed it too.
    if (quantidade > MesesLimite)
        throw EMonetarioInvalido::Create(286, QString(), 0);
}

void TMeses::LimpaMeses()
{
    quantidade_ = 0;
    Notifica();
}

void TMeses::SomaMeses(const TMeses &outro)
{
    quantidade_ += outro.GetQuantidade();
}

void TMeses::SubtraiMeses(const TMeses &outro)
{
    quantidade_ -= outro.GetQuantidade();
}

// ---------------------------------------------------------------- TMesesTotal

TMesesTotal::~TMesesTotal()
{
    DesligaObservadores();
    parcelas_.Solta(this);
}

Money TMesesTotal::GetQuantidadeBruta() const
{
    if (!somaValida_)
        const_cast<TMesesTotal *>(this)->Recalcula();
    return quantidade_;
}

void TMesesTotal::LimpaMeses()
{
    parcelas_.Solta(this);
    somaValida_ = false;
    quantidade_ = 0;
    Notifica();
}

void TMesesTotal::AdicionaParcela(TMeses *parcela)
{
    parcelas_.InsereSomada(parcela, this);
    somaValida_ = false;
    Notifica();
}

void TMesesTotal::Recalcula()
{
    quantidade_ = 0;
    for (TMonetario *parcela : parcelas_.Itens())
        SomaMeses(*static_cast<TMeses *>(parcela));
    somaValida_ = true;
}

void TMesesTotal::Atualiza(IDadoBasico *)
{
    somaValida_ = false;
    SetAlterado(true);
    Notifica();
}

void TMesesTotal::Desliga(IDadoBasico *sujeito)
{
    if (parcelas_.Remove(sujeito)) {
        somaValida_ = false;
        Notifica();
    }
}
