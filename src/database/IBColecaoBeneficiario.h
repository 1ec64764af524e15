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
    void ReabrirConsulta(fb::Dataset *consulta) override;
    void SetInterativo(bool valor) override;
    void Primeiro() override;
    void Anterior() override;
    void Proximo() override;
    void Ultimo() override;
    void CarregaPrimeiro(void *beneficiario) override;
    void CarregaAnterior(void *beneficiario) override;
    void CarregaProximo(void *beneficiario) override;
    void CarregaUltimo(void *beneficiario) override;
    void CarregaAtual(void *beneficiario) override;
    void CarregaObjeto(void *beneficiario, fb::Dataset *consulta) override;

    bool CarregaPrimeiro(TBeneficiarioZorv &b);
    bool CarregaAnterior(TBeneficiarioZorv &b);
    bool CarregaProximo(TBeneficiarioZorv &b);
    bool CarregaUltimo(TBeneficiarioZorv &b);
    void CarregaAtual(TBeneficiarioZorv &b);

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
    bool LeituraSequencial = true;
    std::unique_ptr<fb::Dataset> ConsultaPrimeiroComprovante;
    std::unique_ptr<fb::Dataset> ConsultaUltimoComprovante;
    std::unique_ptr<fb::Dataset> ConsultaAnteriorComprovante;
    std::unique_ptr<fb::Dataset> ConsultaProximoComprovante;

    fb::Dataset *ConsultaProxima() const { return ConsultasExtras[0].get(); }
    fb::Dataset *ConsultaAnterior() const { return ConsultasExtras[1].get(); }
    fb::Dataset *ConsultaPrimeira() const { return ConsultasExtras[2].get(); }
    fb::Dataset *ConsultaUltima() const { return ConsultasExtras[3].get(); }

private:
    void Reposiciona();
    void Reabre(fb::Dataset *d, const QString &tipo, const QString &ni);
    QString TipoAtual() const;
    QString NiAtual() const;
    void Carrega(TBeneficiarioZorv &b, fb::Dataset *d);
    // Sequential reading is forward-only: the whole registry is not kept in memory.
    std::unique_ptr<fb::Statement> consultaSequencial_;
    int quantidade_ = 100;
};
