#pragma once
// Section 4 of a natural person's income statement: exempt income, line by
// line, with the specification of the other exempt income (line 07).
#include <QString>

#include "model/DadoBasico.h"
#include "model/Monetario.h"

// The exempt part of retirement income from 65 years of age: typed amounts
// are bounded by the limit of the calendar year.
class TMonetarioMais65 : public TMonetario {
public:
    void VerificaLimite(Money valor) const override;
    QString AnoCalendario;
};

class TQuadroRendIsentos {
public:
    TQuadroRendIsentos() = default;
    TQuadroRendIsentos(const TQuadroRendIsentos &) = delete;
    TQuadroRendIsentos &operator=(const TQuadroRendIsentos &) = delete;

    // Every amount, the specification and the three text flags.
    void Limpa();
    bool FoiAlterado();
    void SetAlterado(bool alterado);

    TMonetarioMais65 ParcelaIsenta65; // 01
    TMonetario Diarias;               // 02
    TMonetario MolestiaGrave;         // 03
    TMonetario LucrosDividendos;      // 04
    TMonetario TitularSocio;          // 05
    TMonetario Indenizacoes;          // 06
    // The parts of line 07.
    TMonetario AbonoPecuniario;
    TMonetario BolsaMedicoResidente;
    TMonetario VoluntarioCopa;
    TMonetario OutrosAnuais;
    TMonetario Outros; // 07
    TTexto DescricaoOutros;
    bool TextoCopaIncluido = false;
    bool TextoBolsaIncluido = false;
    bool TextoAbonoIncluido = false;

private:
    bool alterado_ = false;
};
