#include "model/Observacao.h"

#include <algorithm>

void TObservadores::Atualiza(IDadoBasico *sujeito)
{
    const std::size_t n = lista_.size();
    // Bounded by the live size too, so that an observer breaking the contract
    // by removing itself cannot make the walk read past the end.
    for (std::size_t i = 0; i < n && i < lista_.size(); ++i)
        lista_[i]->Atualiza(sujeito);
}

void TObservadores::Desliga(IDadoBasico *sujeito)
{
    const std::size_t n = lista_.size();
    for (std::size_t i = 0; i < n && i < lista_.size(); ++i)
        lista_[i]->Desliga(sujeito);
    lista_.clear();
}

void TObservadores::Adiciona(IObservavel *observador)
{
    lista_.push_back(observador);
}

void TObservadores::Remove(IObservavel *observador)
{
    auto it = std::find(lista_.begin(), lista_.end(), observador);
    if (it != lista_.end())
        lista_.erase(it);
}
