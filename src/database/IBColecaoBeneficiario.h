#pragma once
// The beneficiaries of the open declaration (BENEFICIARIOS of its database
// file): the look-up of a typed number, the browse in number order (all CPFs
// before all CNPJs), the sequential read by number or by name, and the walk
// over the beneficiaries that have an income statement (items or
// accumulated-income items). It writes nothing: the item procedures keep the
// registry.
#include <QString>
#include <memory>

#include "database/IBColecao.h"

class TZorv;
class TBeneficiarioZorv;

class TColecaoBeneficiario : public TColecao {
public:
    explicit TColecaoBeneficiario(TZorv *declaracao);
    ~TColecaoBeneficiario() override;

    void SetOrdemNome(quint8 ordem) { OrdemNome = ordem; }
    void SetLeituraSequencial(bool sequencial);

    // --- overrides ----------------------------------------------------------------
    void CarregaObjeto(void *beneficiario, fb::Dataset *consulta) override;

    // Typed forms of the loading steps, beside the untyped ones; each but
    // CarregaAtual answers Vazia.
    using TColecao::CarregaPrimeiro, TColecao::CarregaAnterior, TColecao::CarregaProximo, TColecao::CarregaUltimo,
        TColecao::CarregaAtual;
    bool CarregaPrimeiro(TBeneficiarioZorv &b) { return CarregaPrimeiroEmBlocos(&b); }
    bool CarregaAnterior(TBeneficiarioZorv &b) { return CarregaAnteriorEmBlocos(&b); }
    bool CarregaProximo(TBeneficiarioZorv &b) { return CarregaProximoEmBlocos(&b); }
    bool CarregaUltimo(TBeneficiarioZorv &b) { return CarregaUltimoEmBlocos(&b); }
    void CarregaAtual(TBeneficiarioZorv &b) { CarregaAtualEmBlocos(&b); }

    void LimpaNome(TBeneficiarioZorv &b);
    bool Localiza(TBeneficiarioZorv &b);
    bool Carrega(TBeneficiarioZorv &b);
    bool Posiciona(TBeneficiarioZorv &b);
    int TotalEmCache() const { return Contagem; }

    // The walk over the beneficiaries with an income statement.
    void PrimeiroComprovante(TBeneficiarioZorv &b);
    void AnteriorComprovante(TBeneficiarioZorv &b);
    void ProximoComprovante(TBeneficiarioZorv &b);
    void UltimoComprovante(TBeneficiarioZorv &b);
    void PosicionaComprovante(TBeneficiarioZorv &b);
    QString NiExtremo(bool ascendente);
    bool TemItensOuRra();

    // --- fields -----------------------------------------------------------------------
    TZorv *Declaracao = nullptr;
    std::unique_ptr<TBeneficiarioZorv> Beneficiario;
    quint8 OrdemNome = 0;
    std::unique_ptr<fb::Dataset> ConsultaPrimeiroComprovante;
    std::unique_ptr<fb::Dataset> ConsultaUltimoComprovante;
    std::unique_ptr<fb::Dataset> ConsultaAnteriorComprovante;
    std::unique_ptr<fb::Dataset> ConsultaProximoComprovante;

protected:
    // The browse in number order runs in blocks keyed by kind and number.
    bool NavegaEmBlocos() const override { return true; }
    void ParametrosBloco(fb::Dataset &bloco, TPartidaBloco partida) override;
    bool SemLinhaAtual() const override;
    void CarregaLinhaSequencial(void *beneficiario, const fb::Statement &linha) override;

private:
    void Reabre(fb::Dataset *d, const QString &tipo, const QString &ni);
    QString TipoAtual() const;
    QString NiAtual() const;
    void Carrega(TBeneficiarioZorv &b, fb::Dataset *d);
};
