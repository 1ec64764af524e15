#pragma once
// Stand-ins for the engine's services (fb::Services::setOpenerForTests): one
// that never ends, silent while writing its output or after it, and one that
// ends at once. The one that never ends gives up at the test's own limit,
// far beyond what a case should wait, and records that it did: the case
// then fails instead of hanging.
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/fb/FbServices.h"

namespace servicoteste {

using Relogio = std::chrono::steady_clock;

constexpr std::chrono::seconds kLimiteDoTeste{20};

struct Registro {
    int leituras = 0;
    bool esgotado = false; // the caller still waited at the test's limit
    fb::Services::Action acao = fb::Services::Action::Properties;
    QString banco;
};

class Parado : public fb::Services::Session {
public:
    Parado(Registro &r, bool saida) : r_(r), saida_(saida) {}
    bool read(QStringList &) override { return saida_ && Espera(); }
    bool running() override { return Espera(); }

private:
    bool Espera()
    {
        ++r_.leituras;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Relogio::now() - inicio_ > kLimiteDoTeste)
            r_.esgotado = true;
        return !r_.esgotado;
    }
    Registro &r_;
    bool saida_;
    Relogio::time_point inicio_ = Relogio::now();
};

class Pronto : public fb::Services::Session {
public:
    bool read(QStringList &) override { return false; }
    bool running() override { return false; }
};

// The services start as stand-ins for the guard's life: `parada` never ends
// (silent while writing when `saida`), every other action ends at once.
class ServicosDeTeste {
public:
    ServicosDeTeste(Registro &r, fb::Services::Action parada, bool saida = true)
    {
        fb::Services::setOpenerForTests(
            [&r, parada, saida](fb::Services::Action acao, const QString &banco) -> std::unique_ptr<fb::Services::Session> {
                if (acao != parada)
                    return std::make_unique<Pronto>();
                r.acao = acao;
                r.banco = banco;
                return std::make_unique<Parado>(r, saida);
            });
    }
    ~ServicosDeTeste() { fb::Services::setOpenerForTests({}); }
    ServicosDeTeste(const ServicosDeTeste &) = delete;
    ServicosDeTeste &operator=(const ServicosDeTeste &) = delete;
};

} // namespace servicoteste
