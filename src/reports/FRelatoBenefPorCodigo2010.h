#pragma once
// The report "Totais por código" of one declaration, analytic (one block per
// beneficiary under each revenue code, then the code's totals) or synthetic
// (the code headers and totals only), A4 landscape. The walk is
// TPercursoTotaisCodigo (TotaisPorCodigo.h); this unit holds its Firebird
// inputs, the form with its bands, and the run function.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/report/Report.h"
#include "reports/RelatorioComum.h"
#include "reports/TotaisPorCodigo.h"

class TColecaoZorv;
class TZorv;

namespace fb {
class Statement;
class Transaction;
} // namespace fb

// The walk's inputs read from the open declaration file (the declaration
// connection of the collections): the items through the item collection in
// code order, the sources of the printing list, the accumulated income and
// the payments abroad with plain queries.
class TDadosTotaisCodigoBanco : public IDadosTotaisCodigo {
public:
    TDadosTotaisCodigoBanco(TZorv *declaracao, bool analitico);
    ~TDadosTotaisCodigoBanco() override;

    // Nothing to print: no item of the declarant, no source, no accumulated
    // income and no payment abroad.
    bool Vazio();

    std::unique_ptr<IItensTotais> ItensDeclarante() override;
    bool ProximaFonte(TFonteTotais &fonte) override;
    std::unique_ptr<IItensTotais> ItensFonte() override;
    bool ProximaLinhaRRA(TLinhaRRA &linha) override;
    bool ProximoCodigoExterior(TCodigoExterior &codigo) override;
    bool ProximoBeneficiarioExterior(TBeneficiarioExterior &beneficiario) override;
    bool CodigoExterior(const QString &codigo) override;
    bool CodigoSoPessoaJuridica(const QString &codigo) override;

    // The statement of the accumulated-income rows of either variant.
    static QString ConsultaRRA(bool analitico);

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

class TFoRelatoBenefPorCodigo2010 {
public:
    TFoRelatoBenefPorCodigo2010();
    ~TFoRelatoBenefPorCodigo2010();

    QString Name() const { return QStringLiteral("FoRelatoBenefPorCodigo2010"); }
    Report &report() { return Relatorio; }

    // What one run needs; `fabrica` makes the walk's inputs at the start of
    // every preparation, so that each starts from the beginning.
    void Prepara(TZorv *declaracao, std::function<std::unique_ptr<IDadosTotaisCodigo>()> fabrica, bool analitico,
                 const TProgressoRelatorio &progresso);

    bool Visualizar = false; // the next preparation binds the preview

    Report Relatorio;

private:
    void RelatorioBeforePrint();
    void RelatorioNeedData(bool &more);
    void PageHeaderBeforePrint();
    void PageFooterBeforePrint();
    void MostraFonte();
    void CriaBandas();

    struct Bandas;
    std::unique_ptr<Bandas> b_;
    TZorv *declaracao_ = nullptr;
    std::function<std::unique_ptr<IDadosTotaisCodigo>()> fabrica_;
    std::unique_ptr<IDadosTotaisCodigo> dados_;
    std::unique_ptr<TPercursoTotaisCodigo> percurso_;
    TProgressoRelatorio progresso_;
    bool analitico_ = true;
    int totalBeneficiarios_ = 0;
    TBlocoTotais bloco_;
    QString tituloCodigo_; // the heading of the code the current block opens
    bool asteriscoPagina_ = true;
};

// The one form of this report while a run lasts.
extern TFoRelatoBenefPorCodigo2010 *FoRelatoBenefPorCodigo2010;

// Prints or previews the totals by revenue code of the declaration (a copy is
// loaded through the catalogue; the caller's object is not touched).
// `analitico` chooses the analytic variant, else the synthetic. A second call
// while a run is open does nothing. A declaration with nothing to print gets
// "Não existem dados a serem impressos." and no report.
void ImprimeBenefPorCodigo(TZorv &declaracao, TColecaoZorv &colecao, bool visualizar, bool analitico,
                           const TProgressoRelatorio &progresso = {});
