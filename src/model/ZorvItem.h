#pragma once
// One line of the declaration: one beneficiary under one revenue code in one
// paying source, with its month-by-month amounts in four grids (taxable,
// suspended by court order, exempt, compensations by court decision), the
// process data of judicial items and the serious-illness data. The item keeps
// live totals of the tax of every period (withheld tax plus both
// compensations).
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

#include "model/BeneficiarioZorv.h"
#include "model/CodigoRetencao.h"
#include "model/Compensacao.h"
#include "model/DadoBasico.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "model/Processo.h"
#include "model/RendimentosIsentos.h"
#include "model/RendimentosTributaveis.h"
#include "model/SubJudice.h"

class TZorv;
class TZorvAnexo;

// What storing does with an item that already exists under the same revenue
// code and beneficiary (the import's conflict dialog chooses it).
enum : quint8 {
    AcaoImportacaoManter = 1,   // "Manter o atual"
    AcaoImportacaoSubstituir = 2, // "Substituir pelo importado" (every item starts so)
    AcaoImportacaoSomar = 3     // "Substituir pela soma dos dois"
};

// Item kinds.
inline const QString TipoItemDeclarante = QStringLiteral("0");
inline const QString TipoItemAnexo = QStringLiteral("1");

// A text that records whether it was given, without checks or notification.
class TTextoInformado : public TDadoBasico {
public:
    // Stores the text and sets Informado.
    void SetTexto(const QString &texto) override
    {
        texto_ = texto;
        informado_ = true;
    }
    QString GetTexto() const override { return texto_; }
    // Clears the text only.
    void Limpa() { texto_.clear(); }
    bool GetInformado() const { return informado_; }
    void SetInformado(bool informado) { informado_ = informado; }
    void CopiaPara(TTextoInformado &outro) const { outro.texto_ = texto_; }

private:
    QString texto_;
    bool informado_ = false;
};

// Date of the medical report of a serious illness, "dd/mm/yyyy".
class TDataLaudo : public TTextoInformado {};
// Serious-illness indicator, "S" or "N".
class TInMolestia : public TTextoInformado {};

class TZorvItem {
public:
    // An item of `fonte` (the declaration itself or an attachment of it).
    TZorvItem(TZorv *declaracao, TZorvAnexo *fonte);
    virtual ~TZorvItem();
    TZorvItem(const TZorvItem &) = delete;
    TZorvItem &operator=(const TZorvItem &) = delete;

    // Clears the key, the four grids, the beneficiary's number and name, the
    // revenue code, process, court, municipality, report date and indicator.
    void Limpa();
    // Everything Limpa clears, and DeducaoEspecializada (not the item kind,
    // attachment kind or import action).
    void CopiaPara(TZorvItem &outro) const;
    void SetErros(TErros *erros);
    TErros *Erros() const { return erros_; }

    QString GetChave() const { return chave_; }
    void SetChave(const QString &chave) { chave_ = chave; }
    QString TipoItem() const { return tipoItem_; }
    // A row read for every source at once (a statement's items) says its own kind.
    void SetTipoItem(const QString &tipo) { tipoItem_ = tipo; }
    TZorv *Declaracao() const { return declaracao_; }
    TZorvAnexo *Fonte() const { return fonte_; }

    TBeneficiarioZorv &Beneficiario() { return *beneficiario_; }
    const TBeneficiarioZorv &Beneficiario() const { return *beneficiario_; }
    TRendimentosTributaveis &Tributaveis() { return *tributaveis_; }
    TRendimentosIsentos &Isentos() { return *isentos_; }
    TCompensacao &Compensacao() { return *compensacao_; }
    TSubJudice &SubJudice() { return *subJudice_; }
    TCodigoRetencao &CodigoRetencao() { return *codigoRetencao_; }
    const TCodigoRetencao &CodigoRetencao() const { return *codigoRetencao_; }
    // The item takes the record (and owns it from then on); marks the item changed.
    void SetCodigoRetencao(std::unique_ptr<TCodigoRetencao> codigo);
    TProcesso &Processo() { return processo_; }
    TVara &Vara() { return vara_; }
    TMunicipio &Municipio() { return municipio_; }
    TDataLaudo &DataLaudo() { return dataLaudo_; }
    TInMolestia &InMolestia() { return inMolestia_; }
    const TInMolestia &InMolestia() const { return inMolestia_; }

    // Withheld tax plus both compensation cells of a period 1 to 13.
    TMonetarioTotal *GetImpostoMes(quint8 periodo) { return &impostoMes_.at(static_cast<std::size_t>(periodo) - 1); }
    // The same over the 12-month totals.
    TMonetarioTotal *ImpostoTotal() { return &impostoTotal_; }

    quint8 AcaoImportacao() const { return acaoImportacao_; }
    void SetAcaoImportacao(quint8 acao) { acaoImportacao_ = acao; }
    // 0 declarant or fund or club, 1 judicial process.
    qint16 TipoAnexoItem() const { return tipoAnexoItem_; }
    void SetTipoAnexoItem(qint16 tipo) { tipoAnexoItem_ = tipo; }
    bool DeducaoEspecializada() const { return deducaoEspecializada_; }
    void SetDeducaoEspecializada(bool v) { deducaoEspecializada_ = v; }

    // Any part changed since SetAlterado(false) (the report date and the
    // illness indicator do not count); a true answer is kept.
    bool FoiAlterado();
    virtual void SetAlterado(bool alterado);

    // Period 13 of every column to zero.
    void ZeraDecimoTerceiro();
    // The serious-illness cells of periods 1 to 13 to zero.
    void ZeraMolestiaGrave();
    // alvo := taxable income of the period minus its four detailed
    // deductions minus the period's tax total.
    void CalculaLiquidoMes(quint8 periodo, TMonetario &alvo);

    // --- checks (0 or the message code) ---------------------------------------
    // The pre-store check of the beneficiaries screen: 8 without source or
    // declaration key, then the beneficiary, the revenue code, the declarant
    // as its own beneficiary.
    quint16 Valida();
    quint16 ValidaCodigoRetencao();
    quint16 ValidaBeneficiarioDeclarante();
    // 73 for a code of the table whose year is not the calendar year.
    quint16 ValidaAnoCodigo();
    // Old revenue codes that admit amounts in some months only.
    quint16 ValidaValoresPorCodigo();
    // The full check of a stored item: every finding goes into the list.
    void Verifica(TErros &erros);
    void VerificaValores(TErros &erros);
    // The description of other exempt income is readable text.
    static bool DescricaoValida(const QString &texto);

private:
    QString tipoItem_;
    QString chave_;
    TZorv *declaracao_ = nullptr;
    TZorvAnexo *fonte_ = nullptr;
    TErros *erros_ = nullptr;
    std::unique_ptr<TBeneficiarioZorv> beneficiario_;
    std::unique_ptr<TRendimentosTributaveis> tributaveis_;
    std::unique_ptr<TRendimentosIsentos> isentos_;
    std::unique_ptr<TCompensacao> compensacao_;
    std::unique_ptr<TSubJudice> subJudice_;
    std::unique_ptr<TCodigoRetencao> codigoRetencao_;
    // After the grids, so that they stop observing first.
    std::array<TMonetarioTotal, 13> impostoMes_;
    TMonetarioTotal impostoTotal_;
    bool alterado_ = false;
    quint8 acaoImportacao_ = AcaoImportacaoSubstituir;
    qint16 tipoAnexoItem_ = 0;
    TProcesso processo_;
    TVara vara_;
    TMunicipio municipio_;
    bool deducaoEspecializada_ = true;
    TDataLaudo dataLaudo_;
    TInMolestia inMolestia_;
};
