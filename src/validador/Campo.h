#pragma once
// A field of a record type: its attributes from the layout's field table, the
// five checks every field runs and the extra checks the table names. Fields of
// kind 2 are soft: every failure is a warning and the field is blanked on
// import instead of rejecting the record.
#include <QString>
#include <QStringList>

#include "validador/Regras.h"

class TCampo : public TPrimitivo {
public:
    // formato: 0 text without "|", 1 digits only, 2 date.
    TCampo(const QString &nome, quint8 formato, bool variavel, quint8 tamanho, const QString &conteudo, bool opcional,
           quint8 tipo, const QStringList &regras);
    void Valida() override;
    bool EhAviso() const { return Tipo == 2; }

    QString NumeroCampo;
    QString NomeCampo;
    QString Conteudo;
    quint8 Tamanho = 0;
    bool Variavel = false;
    quint8 Formato = 0;
    bool Opcional = false;
    quint8 Tipo = 0;
    qsizetype Comprimento = 0;

private:
    QString numeroNoContexto_;

public:

    bool ER_TamanhoMaximo();
    bool ER_Obrigatorio();
    bool ER_ConteudoObrigatorio();
    bool ER_Formato();
    bool ER_Preenchimento();
    bool ER_OrdemBenefDec();
    bool RN_CPF_AdvogadoValido();
    bool RN_CNPJ_AdvogadoValido();
    bool ER_CPF_CNPJ_Advogado_TamanhoValido();
    bool RN_Nome_AdvogadoValido();
    bool RN_Tamanho_Nome_advogado();
    bool ER_NI_Nome_Obrigatorio();
    bool ER_Data_do_Laudo_indevido();
    bool ER_Tipo_BRPDE();
    bool RN_CPF_CNPJ_remessa_valido();
    bool RN_Fonte_pagadora_PJ_Beneficiario_PJ_Valida();
    bool RN_Fonte_Pagadora_valida();
    bool RN_Declarante_PJ_Beneficiario_PJ_Valida();
    bool RN_Tipo_de_Rendimento_valido();
    bool RN_Tipo_de_Rendimento_Valido_Para_Codigo();
    bool RN_Dependente_Igual_Titular_Plano();

protected:
    TMetodoRegra BuscaMetodo(const QString &nome) const override;
    const char *NomeClasse() const override { return "TCampo"; }
    // The checks of the layout-version field classes.
    bool AnoCalendarioEm(const char *a, const char *b) const;
    bool Tipo2PF() const;
    bool Tipo2SemJustica() const;
    bool RraBeneficiarioDeclarante() const;
};

// The field classes of the four layout versions: the same checks, each with
// the calendar years of its layout.
class TCampoVersao : public TCampo {
public:
    TCampoVersao(quint8 versao, const QString &nome, quint8 formato, bool variavel, quint8 tamanho,
                 const QString &conteudo, bool opcional, quint8 tipo, const QStringList &regras)
        : TCampo(nome, formato, variavel, tamanho, conteudo, opcional, tipo, regras), Versao(versao)
    {
    }
    bool RN_ANO_CALENDARIOVALIDO();
    bool RN_TIPO2_PF() { return Tipo2PF(); }
    bool RN_TIPO2_SEMJUSTICA() { return Tipo2SemJustica(); }
    bool RN_Valida_RRA_Beneficiario_Declarante() { return RraBeneficiarioDeclarante(); }
    const quint8 Versao;

protected:
    TMetodoRegra BuscaMetodo(const QString &nome) const override;
    const char *NomeClasse() const override;
};

using TCampoAnterior = TCampoVersao;
using TCampoAtual = TCampoVersao;
using TCampo7C2DE7J = TCampoVersao;
using TCampoF8UCL6S = TCampoVersao;
