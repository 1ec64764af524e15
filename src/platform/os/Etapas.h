#pragma once
// A path that writes in steps (a deletion, an alteration, a save, an import's
// confirmation, a delivery file) tells each step to the observer of its kind
// of step: the kill tests stop the program there, between two commits.
#include <functional>

template <typename Etapa>
struct Etapas {
    static std::function<void(Etapa)> &Observador()
    {
        static std::function<void(Etapa)> observador;
        return observador;
    }
    static void Avisa(Etapa etapa)
    {
        if (const auto &observador = Observador())
            observador(etapa);
    }
};
