#pragma once
// One block of accumulated income (RRA) of a natural person's income
// statement, and the list of the statement's blocks, which owns them.
#include <memory>
#include <vector>

#include "model/DadoBasico.h"
#include "model/Monetario.h"

class TQuadroRRA {
public:
    TQuadroRRA();
    TQuadroRRA(const TQuadroRRA &) = delete;
    TQuadroRRA &operator=(const TQuadroRRA &) = delete;

    // Meses, or, above 999,9 months, a value of 999,9 kept in `posse`.
    TMonetario *GetMesesLimitado(std::unique_ptr<TMonetario> &posse);

    TTexto Titulo;
    TTexto Processo;
    TTexto Natureza;
    TMonetario TotalRendimentos;
    TMonetario DespesasAcaoJudicial;
    TMonetario PrevidenciaOficial;
    TMonetario PensaoAlimenticia;
    TMonetario ImpostoRetido;
    TMonetario MolestiaGrave;
    TMonetario Meses; // one decimal
};

class TQuadroListaRRA {
public:
    TQuadroListaRRA() = default;
    TQuadroListaRRA(const TQuadroListaRRA &) = delete;
    TQuadroListaRRA &operator=(const TQuadroListaRRA &) = delete;

    // Appends the block; the list owns it from then on.
    void Adiciona(std::unique_ptr<TQuadroRRA> quadro);
    TQuadroRRA *GetQuadro(int indice) const { return quadros_.at(static_cast<std::size_t>(indice)).get(); }
    int Quantidade() const { return static_cast<int>(quadros_.size()); }
    // Frees every block.
    void Limpa() { quadros_.clear(); }

private:
    std::vector<std::unique_ptr<TQuadroRRA>> quadros_;
};
