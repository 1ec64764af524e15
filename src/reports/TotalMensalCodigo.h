#pragma once
// The data of the report "Total mensal por código": the texts of its queries
// (the group query built for the calendar year), the data they give kept in
// plain maps, the monthly summary of the payments abroad and the rules that
// decide each row of a code block by revenue code and source kind.
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "model/Monetario.h"

// Thirteen periods: January to December, then the 13th salary.
using TMeses13 = std::array<Money, 13>;
// Twelve months.
using TMeses12 = std::array<Money, 12>;

// Source kinds of the group rows.
enum : int { FonteDeclarante = 0, FonteFundo = 1, FonteProcesso = 2, FonteRRA = 3, FonteExterior = 4 };

// The families of a group row, in column order.
enum TFamiliaGrupo : int {
    FgRendime, FgDeducao, FgRetido, FgDeducaoPO, FgDeducaoPP, FgDeducaoDP, FgDeducaoPA, FgMolestia,
    QuantidadeFamiliasGrupo
};
// The families of a court-suspended row, in column order.
enum TFamiliaJudicial : int {
    FjRendime, FjDeducao, FjDeducaoPO, FjDeducaoPP, FjDeducaoDP, FjDeducaoPA, FjRetido, FjDeposito, FjAnoAtual,
    FjAnoAnterior, QuantidadeFamiliasJudiciais
};
// The monthly families of an exempt row.
enum TFamiliaIsenta : int { FiRip65, FiDac, FiPdv, FiAp, QuantidadeFamiliasIsentas };
// The families of an accumulated-income row.
enum TFamiliaRRA : int {
    FrRendime, FrRetido, FrDeducaoPO, FrDeducaoPA, FrMolestia, FrCustas, FrMeses, QuantidadeFamiliasRRA
};

// One revenue code of one source (the group query).
struct TLinhaGrupo {
    int tipo = FonteDeclarante;
    QString codigo;
    QString pfPjAmbos;
    QString cpfCnpj; // the source's stored number, "RRA" or "REMESSA"
    QString nome;
    std::array<TMeses13, QuantidadeFamiliasGrupo> valores{};
};

struct TIsentosCodigo {
    std::array<TMeses13, QuantidadeFamiliasIsentas> valores{};
    Money outro = 0, lucrosDividendos = 0, titularSocio = 0;
};

struct TCopaBolsaCodigo {
    TMeses12 copa{};
    TMeses13 bolsa{};
};

// The payments abroad of one code, month by month.
struct TResumoRemessa {
    TMeses12 rendimento{};
    TMeses12 irrf{};
    Money irTotal = 0;
    Money total = 0; // the twelve months of income
};

// One code and month of the payments abroad, as the query groups them
// (month 0 when the payment has no date).
struct TMesRemessa {
    QString codigo;
    int mes = 0;
    Money rendimento = 0;
    Money irrf = 0;
};

struct TLinhaRRAMensal {
    QString tipo;
    // Twelve months and their total, per family.
    std::array<TMeses13, QuantidadeFamiliasRRA> valores{};
};

struct TLinhaAdvogado {
    QString tipo; // "1" CPF, "2" CNPJ
    QString numero;
    QString nome;
};

// Everything the report prints, read in one pass before it runs.
struct TDadosTotalMensal {
    std::vector<TLinhaGrupo> grupos;
    std::map<std::tuple<int, QString, QString>, std::array<TMeses13, QuantidadeFamiliasJudiciais>> judiciais;
    std::map<QString, TIsentosCodigo> isentos;
    std::map<QString, TCopaBolsaCodigo> copaBolsa;
    std::map<QString, TResumoRemessa> remessas;       // by upper-case code
    std::map<QString, QString> descricoesRemessa;    // by upper-case code
    std::vector<TLinhaRRAMensal> rra;
    std::map<QString, QString> resumosCodigo;        // CODRET summaries of the year, by upper-case code
    std::map<QString, TLinhaAdvogado> advogados;     // by upper-case process number
};

// The texts of the queries.
// The group rows: declarant (0), funds (1), processes (2), accumulated income
// (3) and payments abroad (4), ordered by kind, source number and code. The
// year is written into the text; anything but four digits is refused
// (std::invalid_argument) before it gets there.
QString TextoConsultaGrupos(const QString &ano);
QString TextoConsultaIsentos();
QString TextoConsultaCopaBolsa();
QString TextoConsultaJudiciais();
QString TextoConsultaRemessa();
QString TextoConsultaCodigosRemessa();
QString TextoConsultaRRA();

// The monthly summary of the payments abroad: every code gets its own row,
// with or without a description row; a month of 1 to 12 adds to that month
// and to the total, any other month only to the tax total.
std::map<QString, TResumoRemessa> ResumoMensalRemessa(const std::vector<TMesRemessa> &linhas);

// Which rows of a code block print.
struct TLinhasMensais {
    bool previdenciaOficial = false, previdenciaPrivada = false, dependentes = false, pensao = false;
    bool molestia = false;
    bool decimoTerceiro = false;
    // The court-suspended block's deduction rows (private pension also for 6904).
    bool suspPrevidenciaOficial = false, suspPrevidenciaPrivada = false, suspDependentes = false, suspPensao = false;
    bool operator==(const TLinhasMensais &) const = default;
};
TLinhasMensais RegrasLinhasMensais(const QString &codigo, const QString &pfPjAmbos);

// Which rows of the exempt block print for a code and source kind.
struct TLinhasIsentas {
    bool meses = true;            // the month headings
    bool decimoTerceiro = true;   // the 13th column
    bool rip65 = false, bolsa = false, diariasPdvAbono = false, copa = false, lucrosTitular = false, outros = false;
    bool operator==(const TLinhasIsentas &) const = default;
};
TLinhasIsentas RegrasLinhasIsentas(const QString &codigo, int tipoFonte, bool copa);
