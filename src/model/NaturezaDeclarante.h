#pragma once
// Legal natures of the declarant: ten fixed natures, codes 0 to 9, each with
// the special parts of the declaration (indicators with their own entry page)
// that apply to declarants of that nature. A new declaration starts with
// nature 8.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

constexpr quint8 NaturezaInicial = 8;

class TNatureza {
public:
    quint8 Codigo() const { return codigo_; }
    void SetCodigo(quint8 codigo) { codigo_ = codigo; }
    // Empty for the unused codes 5, 6 and 7.
    QString Descricao() const { return descricao_; }
    void SetDescricao(const QString &descricao) { descricao_ = descricao; }

    bool PermiteServicoNotarial = false; // notary and registry services
    bool PermitePlanoSaude = false;      // collective business health plan
    bool PermiteFundoClube = false;      // administrator of investment funds or clubs
    bool PermiteDepositario = false;     // depositary of credit from a court decision
    bool PermiteRemessa = false;         // payments to residents abroad
    bool PermiteSocioOstensivo = false;  // ostensible partner of a partnership
    bool PermiteCopa = false;            // payments related to the football cups

private:
    quint8 codigo_ = 0;
    QString descricao_;
};

class TNaturezas {
public:
    // Builds the ten natures in code order; none offered yet.
    TNaturezas();
    TNaturezas(const TNaturezas &) = delete;
    TNaturezas &operator=(const TNaturezas &) = delete;

    // The nature with the code, or nullptr.
    TNatureza *Busca(int codigo) const;
    // All ten, owned, in code order.
    const std::vector<std::unique_ptr<TNatureza>> &Lista() const { return lista_; }
    // The natures offered for choice (filled by the declaration).
    const std::vector<TNatureza *> &Disponiveis() const { return disponiveis_; }
    void AdicionaDisponivel(TNatureza *natureza) { disponiveis_.push_back(natureza); }
    void LimpaDisponiveis() { disponiveis_.clear(); }

private:
    std::vector<std::unique_ptr<TNatureza>> lista_;
    std::vector<TNatureza *> disponiveis_;
};
