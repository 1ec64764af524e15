#pragma once
// The report "Resumo da declaração": the figures of one declaration at a
// glance on A4 portrait pages, every one an SQL count or sum over the
// declaration file (a null sum reads as zero): the declarant, the quantities
// of each part, the revenue codes, the declarant's own totals, the funds or
// clubs, the judicial processes by court, the accumulated income by kind, the
// payments abroad by kind of beneficiary and the collective health plan.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/report/Report.h"

class TZorv;
class TColecaoZorv;
namespace fb {
class Database;
}

// What the report shows, read once before it runs.
struct TDadosResumo {
    // Quantities ("Quantidades", "Beneficiários/código").
    qint64 ItensDeclarante = 0;
    qint64 RraDeclarante = 0, RraJustica = 0;
    qint64 Fundos = 0, ItensFundos = 0;
    qint64 Processos[3] = {0, 0, 0}, ItensProcessos[3] = {0, 0, 0};
    qint64 PagamentosExterior = 0, BeneficiariosExterior = 0;
    qint64 Operadoras = 0, Titulares = 0, Dependentes = 0;
    QStringList Codigos;
    // Named sums, in ten-thousandths (counts as whole numbers).
    struct Valores {
        std::vector<std::pair<QString, qint64>> v;
        qint64 operator[](const QString &nome) const;
        void set(const QString &nome, qint64 valor);
    };
    Valores Declarante; // RENDIMENTO, PO, ..., RENDIMENTO_ES, ..., RIP65, ..., OUTROS
    bool TemFundo = false;
    Valores Fundo;
    struct Processo {
        int Tipo = 0;
        qint64 Quantidade = 0, Beneficiarios = 0;
        Valores V;
    };
    std::vector<Processo> ProcessosPorTipo;
    struct Rra {
        int Tipo = 0;
        Valores V;
    };
    std::vector<Rra> RraPorTipo;
    struct Remessa {
        QString Tipo;
        qint64 Quantidade = 0, Valor = 0, Irrf = 0;
    };
    std::vector<Remessa> Remessas;
    qint64 PlanoTitulares = 0, PlanoValorTitulares = 0, PlanoDependentes = 0, PlanoValorDependentes = 0;
};

// Reads the figures of the declaration file. `cnpj`: a company declarant
// (the fund block is read only for it).
TDadosResumo LeDadosResumo(fb::Database *banco, bool cnpj);

class TFoRelatoResumo {
public:
    TFoRelatoResumo();
    QString Name() const { return QStringLiteral("FoRelatoResumo"); }
    Report &report() { return Relatorio; }

    // Fills the fixed bands from the declaration and its figures.
    void Preenche(TZorv &declaracao, const TDadosResumo &dados);

    bool Visualizar = false;
    Report Relatorio;
    ReportBand *Cabecalho = nullptr;
    ReportBand *Titulo = nullptr;
    ReportBand *BandaTotal = nullptr;
    ReportBand *BandaCodigos = nullptr;
    ReportBand *BandaValores = nullptr;
    ReportSubDetail *BandaFundo = nullptr;
    ReportSubDetail *BandaProcesso = nullptr;
    ReportSubDetail *QRSubDetail2 = nullptr;
    ReportSubDetail *BandaRemessa = nullptr;
    ReportSubDetail *QRSubDetail1 = nullptr;
    ReportBand *PageFooterBand1 = nullptr;

private:
    const TDadosResumo *dados_ = nullptr;
    size_t processo_ = 0, rra_ = 0, remessa_ = 0;
    bool fundoDado_ = false, planoDado_ = false;
};

extern TFoRelatoResumo *FoRelatoResumo;

// The run: a fresh copy of the chosen declaration, opened through the
// catalogue, its figures read from its file, in the preview or printed.
void ImprimeResumo(TZorv &declaracao, TColecaoZorv &catalogo, bool visualizar);
// The same on a declaration file already connected (the declaration object
// gives the declarant's data).
void ImprimeResumoBanco(TZorv &declaracao, fb::Database *banco, bool visualizar);
