#pragma once
// The walk of the report "Totais por código": the declarant's own items, each
// paying source (fund or club, judicial process) with its items, the
// accumulated income (always code 1889, by kind) and the payments abroad (by
// code), in this order, each section after the first on a new page. The walk
// is a plain state machine over small input interfaces (a Firebird
// implementation is in FRelatoBenefPorCodigo2010); it hands out the blocks to
// print, one at a time, with their texts, amounts and the rows each shows.
//
// Items are read in revenue-code order, then by key, so that every code's
// items form one group with one block of totals.
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>

#include "model/Monetario.h"

// The 25 amounts kept for an item and for a code, in this order.
enum TValorTotais : int {
    VlTributaveis, VlPrevOficial, VlPrevPrivada, VlDependentes, VlPensao, VlImpostoRetido, VlMolestia,
    VlCompAnoCalendario, VlCompAnosAnteriores,
    VlSuspRendimentos, VlSuspPrevOficial, VlSuspPrevPrivada, VlSuspDependentes, VlSuspPensao, VlSuspIrrf,
    VlSuspDeposito,
    VlIsento65, VlDiarias, VlIndenizacao, VlAbono, VlLucros, VlTitularSocio, VlOutros, VlBolsa, VlCopa,
    QuantidadeValoresTotais
};
using TValoresTotais = std::array<Money, QuantidadeValoresTotais>;

// One item of a paying source, as the report reads it.
struct TItemTotais {
    QString codigo;
    QString descricao;    // the code's short description
    QString beneficiario; // formatted NI + " - " + name
    TValoresTotais valores{};
    QString descricaoOutros;
};

class IItensTotais {
public:
    virtual ~IItensTotais() = default;
    // The next item in code order, then key; false at the end.
    virtual bool Proximo(TItemTotais &item) = 0;
};

// One fund, club or judicial process, in the printing order of the sources.
struct TFonteTotais {
    int tipo = 0;               // 0 fund or club, 1 judicial process
    QString ni;                 // fund: formatted CNPJ; process: the process number
    QString nome;
    QString tipoAdvogado;       // "1" CPF, "2" CNPJ, else none
    QString niAdvogado;         // formatted
    QString nomeAdvogado;
};

// One row of the accumulated income: one beneficiary of one (kind, process,
// lawyer, nature) in the analytic variant, the whole group in the synthetic.
struct TLinhaRRA {
    QString tipo;               // "1" declarant, "2" court
    QString processo;
    QString nrAdvogado;         // without check digits
    QString nomeAdvogado;
    QString natureza;
    QString nrBeneficiario;     // without check digits
    QString nomeBeneficiario;
    Money rendimento = 0, molestia = 0, previdencia = 0, pensao = 0, retido = 0, custas = 0, meses = 0;
    int quantidade = 1;         // items of the group (synthetic)
};

struct TCodigoExterior {
    QString codigo;
    QString descricao;
    Money rendimento = 0; // sums over the code
    Money retido = 0;
};

struct TBeneficiarioExterior {
    QString nome;
    Money rendimento = 0;
    Money retido = 0;
};

class IDadosTotaisCodigo {
public:
    virtual ~IDadosTotaisCodigo() = default;
    virtual std::unique_ptr<IItensTotais> ItensDeclarante() = 0;
    // The next source; false after the last.
    virtual bool ProximaFonte(TFonteTotais &fonte) = 0;
    // The items of the source ProximaFonte handed out last.
    virtual std::unique_ptr<IItensTotais> ItensFonte() = 0;
    // Rows ordered by kind, process, lawyer, nature (and beneficiary).
    virtual bool ProximaLinhaRRA(TLinhaRRA &linha) = 0;
    // The revenue codes of the payments abroad, in code order.
    virtual bool ProximoCodigoExterior(TCodigoExterior &codigo) = 0;
    // The beneficiaries of the code ProximoCodigoExterior handed out last, by NI.
    virtual bool ProximoBeneficiarioExterior(TBeneficiarioExterior &beneficiario) = 0;
    // The code is one of the payments-abroad codes.
    virtual bool CodigoExterior(const QString &codigo) = 0;
    // The code is for legal persons only in the calendar year.
    virtual bool CodigoSoPessoaJuridica(const QString &codigo) = 0;
};

// Sections of the walk.
enum class TSecaoTotais { Declarante, Fonte, RRA, Exterior };

// The header that names the source of the pages of a section.
struct TCabecalhoFonte {
    bool visivel = false;       // false in the declarant's section
    QString legenda;
    QStringList titulos;        // over the values, left to right
    QStringList valores;
    bool asterisco = true;      // the footnote on the 13th salary
};

// Which rows of a block print (hidden rows take no room).
struct TLinhasTotais {
    bool tributaveis = false;   // "Tributáveis" and "Imposto retido"
    bool deducoes = false;      // the four deduction rows
    bool molestia = false;
    bool compensacao = false;
    bool exigibilidade = false;
    bool isentos = false;
    bool bolsa = false;         // "Bolsa médico-residente"
    bool copa = false;          // "Voluntário copa"
    bool operator==(const TLinhasTotais &) const = default;
};

// The row rules of an item block or a code's totals. `semDeducoes`: a code of
// the payments abroad, a legal-person beneficiary (item) or a code for legal
// persons only (totals); `especial`: the accumulated-income and abroad
// sections, where the compensation, suspended and exempt blocks never print.
TLinhasTotais RegrasLinhasTotais(const TValoresTotais &valores, const QString &codigo, bool semDeducoes, bool copa,
                                 bool especial);

struct TBlocoTotais {
    enum Tipo { Codigo, Item, TotaisCodigo, LinhaRRA, TotaisRRA };
    Tipo tipo = Codigo;
    TSecaoTotais secao = TSecaoTotais::Declarante;
    bool novaPagina = false;    // starts a page (a new source, section or RRA kind)
    TCabecalhoFonte cabecalho;  // of the pages this block prints on
    QString codigo;
    QString descricao;
    QString beneficiario;
    QString descricaoOutros;
    TValoresTotais valores{};
    int quantidade = 0;         // beneficiaries of the code or RRA kind
    TLinhasTotais linhas;
    TLinhaRRA rra;              // the row, or the kind's sums
};

// Captions of the accumulated income by kind.
QString LegendaRRA(const QString &tipo);

class TPercursoTotaisCodigo {
public:
    // `totalBeneficiarios`: the declaration's count, the scale of the progress.
    TPercursoTotaisCodigo(IDadosTotaisCodigo &dados, bool analitico, bool copa, int totalBeneficiarios);

    // The next block; false at the end.
    bool Proximo(TBlocoTotais &bloco);
    // 0 to 100: steps walked over the declaration's beneficiaries (100 at the end).
    int Progresso() const;
    bool Fim() const { return fase_ == Fase::Fim && pendentes_.empty(); }

private:
    enum class Fase { Declarante, Fontes, ItensFonte, RRA, Exterior, Fim };
    void Passo();
    void Item(const TItemTotais &item);
    void FechaCodigo();
    void Empilha(TBlocoTotais bloco);
    void FechaRRA();

    IDadosTotaisCodigo &dados_;
    bool analitico_;
    bool copa_;
    int totalBeneficiarios_;
    int passos_ = 0;
    Fase fase_ = Fase::Declarante;
    std::unique_ptr<IItensTotais> itens_;
    std::deque<TBlocoTotais> pendentes_;
    TSecaoTotais secao_ = TSecaoTotais::Declarante;
    TCabecalhoFonte cabecalho_;
    bool quebra_ = false;

    // The code being walked.
    bool codigoAberto_ = false;
    QString codigo_;
    QString descricao_;
    TValoresTotais totais_{};
    int quantidade_ = 0;

    // Accumulated income.
    bool rraAberto_ = false;
    QString tipoRRA_;
    TLinhaRRA somaRRA_;
    int quantidadeRRA_ = 0;

    // Payments abroad.
    bool exteriorAberto_ = false;
    TCodigoExterior codigoExterior_;
};
