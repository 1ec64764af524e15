/*
 * Bounds the exempt income of people over 65 by calendar year, and clears and tracks changes over
 * a whole block of exempt amounts. The block's change state is gathered from its values on request
 * and then held in alterado_, which SetAlterado resets together with the values.
 */
#include "model/QuadroRendIsentos.h"

#include "model/Erros.h"

namespace {

// One centavo is 100 Money units, so Reais(16231, 44) is 16231 * MoneyUnidade + 4400.
constexpr Money Reais(qint64 reais, qint64 centavos = 0)
{
    return reais * MoneyUnidade + centavos * 100;
}

} // namespace

void TMonetarioMais65::VerificaLimite(Money valor) const
{
    struct Limite {
        Money acima;
        const char *de;
        const char *ate;
        quint16 codigo;
    };
    // The year is compared as text: an empty year is below "2001".
    static const Limite limites[] = {
        {Reais(11700), "", "2001", 111},     {Reais(16231, 44), "2002", "2005", 112},
        {Reais(16249, 44), "2006", "2006", 113}, {Reais(17077, 97), "2007", "2007", 114},
        {Reais(17846, 53), "2008", "2008", 115}, {Reais(18649, 67), "2009", "2009", 116},
    };
    // The year ranges do not overlap, so at most one row can raise its code. With year "2004",
    // 16231,44 passes and 16231,45 raises 112. A year after "2009" matches no row and meets just
    // the base check below.
    for (const Limite &l : limites)
        if (valor > l.acima && AnoCalendario >= QLatin1String(l.de) && AnoCalendario <= QLatin1String(l.ate))
            throw EMonetarioInvalido::Create(l.codigo);
    TMonetario::VerificaLimite(valor);
}

void TQuadroRendIsentos::Limpa()
{
    // The cast gives the braced list a single element type; ParcelaIsenta65 is of a derived class
    // and would otherwise break the deduction.
    for (TMonetario *m : {static_cast<TMonetario *>(&ParcelaIsenta65), &Diarias, &MolestiaGrave, &LucrosDividendos,
                          &TitularSocio, &Indenizacoes, &AbonoPecuniario, &BolsaMedicoResidente, &VoluntarioCopa,
                          &OutrosAnuais, &Outros})
        m->Limpa();
    DescricaoOutros.Limpa();
    TextoCopaIncluido = false;
    TextoBolsaIncluido = false;
    TextoAbonoIncluido = false;
}

bool TQuadroRendIsentos::FoiAlterado()
{
    // Once true, the answer no longer depends on the values: clearing a single value's mark does
    // not undo it.
    if (!alterado_) {
        for (TMonetario *m : {static_cast<TMonetario *>(&ParcelaIsenta65), &Diarias, &MolestiaGrave,
                              &LucrosDividendos, &TitularSocio, &Indenizacoes, &AbonoPecuniario,
                              &BolsaMedicoResidente, &VoluntarioCopa, &OutrosAnuais, &Outros})
            alterado_ = alterado_ || m->Alterado();
        alterado_ = alterado_ || DescricaoOutros.Alterado();
    }
    return alterado_;
}

void TQuadroRendIsentos::SetAlterado(bool alterado)
{
    for (TMonetario *m : {static_cast<TMonetario *>(&ParcelaIsenta65), &Diarias, &MolestiaGrave, &LucrosDividendos,
                          &TitularSocio, &Indenizacoes, &AbonoPecuniario, &BolsaMedicoResidente, &VoluntarioCopa,
                          &OutrosAnuais, &Outros})
        m->SetAlterado(alterado);
    DescricaoOutros.SetAlterado(alterado);
    alterado_ = alterado;
}
