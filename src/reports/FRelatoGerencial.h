#pragma once
// The management report ("Relatório gerencial"): one section per declaration
// of the catalogue with the declarant, the declaration's kind and state, the
// persons responsible, counts of beneficiaries by group and the declaration's
// totals. Each declaration file is read through a connection of the report's
// own, opened only while its section is filled; a file that cannot be
// attached is reported and left out, and the run goes on. A4 portrait.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/Monetario.h"
#include "platform/report/Report.h"
#include "reports/RelatorioComum.h"

class TColecaoZorv;

// What the catalogue row says of one declaration.
struct TDeclaracaoCatalogo {
    QString ni;            // formatted
    bool cpf = false;      // a person declarant
    QString nome;
    QString ano;
    double dataGeracao = 0;
    bool situacaoEspecial = false;
    int tipoEvento = 0;
    QString tipoDeclaracao; // "O" or "R"
    QString respCnpj;       // formatted CPF of the person responsible before the CNPJ
    QString responsavelNi;  // formatted
    QString responsavelNome;
    bool administradorFC = false, advogado = false, remessa = false, planoSaude = false;
    QString arquivo;        // the file name in the data folder
};

// What one declaration file holds for the report.
struct TDadosGerencial {
    QStringList codigos;    // the revenue codes of items and payments abroad, in code order
    int itensDeclarante = 0;
    int rraDeclarante = 0, rraJustica = 0;
    Money rraRendimento = 0, rraRetido = 0, rraDeducoes = 0, rraMolestia = 0, rraCustas = 0;
    int fundos = 0, beneficiariosFundos = 0;
    int processos[3] = {0, 0, 0};       // federal, labour, state
    int beneficiariosProcessos[3] = {0, 0, 0};
    int pagamentosExterior = 0, beneficiariosExterior = 0;
    int operadoras = 0, titulares = 0, dependentes = 0;
    Money rendimento = 0, deducoes = 0, irrf = 0, isentos = 0;
    Money rendimentoSuspenso = 0, deducoesSuspensas = 0, irrfSuspenso = 0, depositoJudicial = 0;
    Money compensacaoAno = 0, compensacaoAnteriores = 0;
    Money remessa = 0, retidoRemessa = 0;
    Money planoSaude = 0;
};

namespace fb {
class Database;
}

// Every row of the catalogue (common database), in catalogue order.
std::vector<TDeclaracaoCatalogo> LeCatalogoGerencial(fb::Database *comum);

// The code list of a section: each code followed by a blank; with
// accumulated income, "1889" goes in once, after the first code whose next
// code (the last code itself at the end) is above it, or last.
QString ListaCodigosGerencial(const QStringList &codigos, bool temRRA);

// Reads a declaration file on a connection of its own; false with the
// program's connection message in `erro` when the file cannot be attached.
// Failures of the queries themselves raise fb::Error.
bool LeDeclaracaoGerencial(const QString &arquivo, TDadosGerencial &dados, QString &erro);

class TFoRelatoGerencial {
public:
    TFoRelatoGerencial();
    ~TFoRelatoGerencial();

    QString Name() const { return QStringLiteral("FoRelatoGerencial"); }
    Report &report() { return QRRelatoGerencial; }

    void Prepara(std::vector<TDeclaracaoCatalogo> declaracoes, const TProgressoRelatorio &progresso,
                 int tipoImpressao);

    bool Visualizar = false;
    Report QRRelatoGerencial;

private:
    void BeforePrint();
    void NeedData(bool &more);
    void PreencheDeclaracao(const TDeclaracaoCatalogo &d, const TDadosGerencial &g);
    void CriaBandas();

    struct Bandas;
    std::unique_ptr<Bandas> b_;
    std::vector<TDeclaracaoCatalogo> declaracoes_;
    size_t proxima_ = 0;
    int entregues_ = 0;
    TProgressoRelatorio progresso_;
    int tipoImpressao_ = 9;
};

extern TFoRelatoGerencial *FoRelatoGerencial;

// Prints or previews the management report over every declaration of the
// catalogue. `tipoImpressao` is the report kind that decides how names are
// normalised (9 for this report). A second call while a run is open does
// nothing.
void ImprimeGerencial(TColecaoZorv &colecao, bool visualizar, const TProgressoRelatorio &progresso = {},
                      int tipoImpressao = 9);
