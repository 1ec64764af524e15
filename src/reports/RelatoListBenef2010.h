#pragma once
// The beneficiary list ("Lista de beneficiários"): one block per item with its
// annual sums (twelve months and the 13th salary) of every value family,
// grouped by paying source (the declarant's own items, then each fund or club,
// then the judicial processes), one block per accumulated-income (RRA) row,
// one line per beneficiary abroad, and the number of entries printed.
// A4 landscape.
//
// The sums come from SQL over the declaration file, read forward through
// cursors; the report itself walks the three queries one record at a time.
#include <QString>
#include <map>
#include <memory>

#include "platform/report/Report.h"
#include "reports/DeclaracaoRelatorio.h"
#include "reports/RelatoDeclaracaoDed.h"

class TZorv;
class TErros;
class TColecaoZorv;
class TColecaoCodigoRetencao;
namespace fb {
class Transaction;
class Statement;
}

// Which rows an item block shows.
struct TLinhasBeneficiario {
    bool tributaveis = true;
    bool deducoes = true;          // official and private pension, dependants, alimony
    bool imposto = true;
    bool molestia = true;
    bool compensacao = true;       // title and both lines
    bool judicial = true;          // title, income, tax, judicial deposit
    bool deducoesJudiciais = true; // the four deductions of the court-suspended part
    bool isentos = true;           // title, retirement, allowances, PDV, bonus, other with its description
    bool lucrosTitular = true;     // profits and amounts paid to holder or partner
    bool bolsa = true;
    bool copa = true;
    bool operator==(const TLinhasBeneficiario &) const = default;
};

// The event line of the list's page header.
QString LinhaEventoListaBeneficiarios(bool situacaoEspecial, bool declaranteCnpj, const QString &dataEvento,
                                      int tipoEvento);

class TFoRelatoListBenef2010 {
public:
    TFoRelatoListBenef2010();
    ~TFoRelatoListBenef2010();
    TFoRelatoListBenef2010(const TFoRelatoListBenef2010 &) = delete;
    TFoRelatoListBenef2010 &operator=(const TFoRelatoListBenef2010 &) = delete;

    QString Name() const { return QStringLiteral("FoRelatoListBenef2010"); }
    Report &report() { return Relatorio; }

    // --- NI routines (the database keeps numbers without their check digits) ----
    static QString DigitoCpf(const QString &raiz);
    static QString DigitoCnpj(const QString &raiz);
    static QString FormataNi(const QString &texto);
    static QString NiCompleto(const QString &raiz, const QString &tipo);

    // --- rows of an item block --------------------------------------------------------
    static TLinhasBeneficiario HabilitaValores(bool indicadorCopa);
    // The case table: by source kind and beneficiary kind, then by source group;
    // the last case that applies decides alone.
    static TLinhasBeneficiario AjustaLayoutBeneficiario(int grupo, const QString &tipoFundo,
                                                        const QString &tipoBeneficiario, bool permiteIsento,
                                                        const QString &indicadorMolestia, bool indicadorCopa);

    bool Carrega(const TZorv &escolhida, TColecaoZorv &catalogo);

    // --- report events --------------------------------------------------------------------
    void RelatorioBeforePrint();
    void RelatorioNeedData(bool &more);
    void PageHeaderBeforePrint();
    void BandaFundoBeforePrint();
    void SomaValoresBeneficiario();
    void AjustaLayout(const TLinhasBeneficiario &linhas);

    int QuantidadeBeneficiarios = 0; // entries printed
    bool Visualizar = false;
    TAcompanhaRelatorio Acompanha;

    Report Relatorio;

    ReportLabel *Label(const QString &nome) const;

private:
    enum class TFase { Itens, Rra, Remessa, Fim };
    enum class TRegistro { Nenhum, Marca, Item, Rra, Remessa };
    void CriaCabecalho();
    void CriaRodape();
    void CriaDetalhe();
    void CriaRra();
    void CriaRemessa();
    void AbreItens();
    bool AbreRra();
    void AbreRemessa();
    void PreencheRra();
    void PreencheRemessa();
    bool PermiteIsento(const QString &codigo);
    void Progresso();

    TDeclaracaoRelatorio dados_;
    TZorv *declaracao_ = nullptr;
    std::unique_ptr<fb::Statement> DBQuery;
    std::unique_ptr<fb::Statement> IBQueryJudiciais;
    std::unique_ptr<fb::Statement> IBQueryIsentos;
    std::unique_ptr<fb::Statement> IBQueryRRA_Processo;
    std::unique_ptr<fb::Statement> DBQueryRemessa;
    std::map<QString, bool> isentoPorCodigo_;

    TFase fase_ = TFase::Itens;
    TRegistro registro_ = TRegistro::Nenhum;
    int grupoAnterior_ = -1;
    QString fonteAnterior_;
    bool fundoHabilitado_ = false;
    bool rraTituloHabilitado_ = false;
    bool remessaTituloHabilitado_ = false;
    bool notaDecimoTerceiro_ = false;
    QString rraUltimoTipo_;
    QStringList rraChaveGrupo_;
    bool rraPrimeiraLinha_ = false;
    bool rraFimPendente_ = false;
    bool primeiraRemessa_ = false;
    bool rraCabecalhoProcesso_ = false;
    int total_ = 0;
    int contagem_ = 0;
    // The row of the current item, as the source header shows it.
    QString tipoFundo_, numeroFundo_, nomeFundo_, tipoAdvogado_, niAdvogado_, nomeAdvogado_;
    int grupoAtual_ = -1;

    ReportBand *PageHeader = nullptr;
    ReportBand *BandaCnpj = nullptr;
    ReportBand *BandaFundo = nullptr;
    ReportBand *ChildBand1 = nullptr;
    ReportBand *ChildBand2 = nullptr;
    ReportBand *BandaRemessa = nullptr;
    ReportBand *PageFooter = nullptr;
    ReportBand *bandaPageFooterAsterisco = nullptr;
    ReportBand *BandaDetalhe = nullptr;
    ReportBand *QRSubDetail2 = nullptr;
    ReportBand *QRSubDetailBenef = nullptr;
    ReportBand *BandaRemessaDetalhe = nullptr;
    ReportBand *QRBand1 = nullptr;
    std::map<QString, ReportLabel *> l_;
    // The rows of the item block in their order: (name of the value label,
    // group it belongs to; titles have no value label).
    struct TLinha {
        QString nome;
        int grupo;
        bool titulo;
    };
    std::vector<TLinha> linhas_;
};

extern TFoRelatoListBenef2010 *FoRelatoListBenef2010;

// Shows the beneficiary list of `declaracao` (a fresh copy loaded through
// `catalogo`) in the preview, or prints it. The caller has made sure that the
// declaration holds data. Does nothing while a run of this report is open.
void ImprimeListBenef(const TZorv &declaracao, TColecaoZorv &catalogo, bool visualizar,
                      const TAcompanhaRelatorio &acompanha = {});
