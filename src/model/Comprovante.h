#pragma once
// The annual income statement a paying source hands to one beneficiary. It is
// assembled from the beneficiary's declaration items (AdicionaItem), which it
// sorts into the statement's sections by the regime of each item's revenue
// code; a few fields are then typed by the user and stored apart.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "model/BeneficiarioZorv.h"
#include "model/CodigoRetencao.h"
#include "model/DadoBasico.h"
#include "model/QuadroRRA.h"
#include "model/QuadroRendIsentos.h"
#include "model/QuadroRendTributaveis.h"
#include "model/QuadroTribExclusiva.h"
#include "model/RendimentoMensalPJ.h"
#include "model/TotaisZorvItem.h"

class TZorvItem;

class TComprovante {
public:
    explicit TComprovante(TBeneficiarioZorv *beneficiario);
    virtual ~TComprovante();
    TComprovante(const TComprovante &) = delete;
    TComprovante &operator=(const TComprovante &) = delete;

    virtual bool FoiAlterado();
    virtual void SetAlterado(bool alterado);
    virtual bool PossuiValores() { return true; }
    virtual bool PodeImprimir() { return true; }
    // Counts the item; the descendants sort its amounts.
    virtual void AdicionaItem(TZorvItem &item);
    // Both texts and the health plans emptied, no items.
    virtual void Limpa();

    TBeneficiarioZorv *GetBeneficiario() const { return beneficiario_; }
    bool PossuiItemDeclarante() const { return possuiItemDeclarante_; }
    int QuantidadeItens() const { return quantidadeItens_; }

    TTexto InformacoesComplementares;
    TTexto InformacoesComplementaresIN4;
    // Groups of four strings: marker ("|O|" operator, "|D|" dependant),
    // number without check digits, name, amount.
    QStringList PlanosSaude;

protected:
    // The common start of AdicionaItem; answers the code's regime.
    QString IniciaItem(TZorvItem &item);
    bool alterado_ = false;

private:
    TBeneficiarioZorv *beneficiario_;
    int quantidadeItens_ = 0;
    bool possuiItemDeclarante_ = false;
};

// The statement of a natural person.
class TComprovantePF : public TComprovante {
public:
    explicit TComprovantePF(TBeneficiarioZorv *beneficiario);
    ~TComprovantePF() override;

    bool FoiAlterado() override;
    void SetAlterado(bool alterado) override;
    bool PossuiValores() override { return !TotaisItens.empty(); }
    // Not when the typed deductions exceed the declared ones (110).
    bool PodeImprimir() override { return ValidaDeducoes() != 110; }
    void AdicionaItem(TZorvItem &item) override;
    void Limpa() override;

    int QuantidadeRendimentosParciais() const { return static_cast<int>(RendimentosParciais.size()); }
    TRendimentoParcial *GetRendimentoParcial(int indice) const
    {
        return RendimentosParciais.at(static_cast<std::size_t>(indice)).get();
    }
    // The first partial line of the code; -1 when none.
    int IndiceRendimentoParcial(const QString &codigo) const;
    // Keeps the typed partial income and tax within the item's.
    void AjustaRendimentoParcial(int indice);
    // 0, 110 (typed deductions above the declared ones) or 175.
    quint16 ValidaDeducoes();
    bool PossuiRRA() const { return ListaRRA.Quantidade() > 0; }
    bool NaturezaRendimentoPadrao() const;
    QString DescricaoMaiorRendimento() const;

    // The complementary texts of the printout, in the order it calls them.
    void ComplementaIsentosOutros(QStringList &linhas);
    void ComplementaRendimentosPorCodigo(QStringList &linhas);
    void ComplementaExigibilidadeSuspensa(QStringList &linhas);
    void ComplementaPlanosSaude(QStringList &linhas);
    void ComplementaPrevidencia8995(QStringList &linhas);
    void ComplementaPLR(QStringList &linhas);

    bool PossuiPrevidencia8995 = false;
    Money ValorPrevidencia8995 = 0;
    bool PossuiPLR = false;
    Money ValorPLR = 0;
    // The sections first: the lists below are freed before them, and the
    // partial lines (parts of section totals) before the item totals.
    TQuadroRendTributaveis Quadro3;
    TQuadroRendIsentos Quadro4;
    TQuadroListaRRA ListaRRA;
    TQuadroTribExclusiva Quadro5;
    TTexto NaturezaRendimento;
    // The added item with the largest taxable income (in TotaisItens).
    TTotaisZorvItem *MaiorItem = nullptr;
    std::vector<std::unique_ptr<TTotaisZorvItem>> TotaisItens;
    std::vector<std::unique_ptr<TRendimentoParcial>> RendimentosParciais;

private:
    bool DeducoesDiscriminadas() const;
    void AcrescentaDescricao(const QString &texto);
};

// The statement of a legal entity: one line per code and month with income.
class TComprovantePJ : public TComprovante {
public:
    explicit TComprovantePJ(TBeneficiarioZorv *beneficiario);
    ~TComprovantePJ() override;

    bool FoiAlterado() override;
    void SetAlterado(bool alterado) override;
    bool PossuiValores() override { return PossuiIN4 || PossuiOutros; }
    void AdicionaItem(TZorvItem &item) override;
    void Limpa() override;

    int QuantidadeRendimentosMensais() const { return static_cast<int>(RendimentosMensais.size()); }
    TRendimentoMensalPJ *GetRendimentoMensal(int indice) const
    {
        return RendimentosMensais.at(static_cast<std::size_t>(indice)).get();
    }
    // The line of the code and month; -1 when none.
    int IndiceRendimentoMensal(const QString &codigo, int mes) const;

    std::vector<std::unique_ptr<TCodigoRetencao>> CodigosRetencao;
    std::vector<std::unique_ptr<TRendimentoMensalPJ>> RendimentosMensais;
    bool PossuiIN4 = false;
    bool PossuiOutros = false;
};
