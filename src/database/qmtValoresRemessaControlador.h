#pragma once
// Drives the payments screen of a beneficiary abroad: fills its pick lists,
// copies its fields into the payment buffer, checks and stores through the
// payments DAO and tells the screen what to show.
#include <memory>

#include "database/qmtValorRemessa.h"
#include "database/qmtValorRemessaDAO.h"
#include "database/qmtValoresRemessaVisaoItf.h"

class TqmtValoresRemessaControlador {
public:
    // The payment buffer always points to the beneficiary buffer given here.
    TqmtValoresRemessaControlador(IqmtValoresRemessaVisao *visao, TqmtRemessa *remessa);
    TqmtValoresRemessaControlador(const TqmtValoresRemessaControlador &) = delete;
    TqmtValoresRemessaControlador &operator=(const TqmtValoresRemessaControlador &) = delete;

    void CarregaValores(int idRemessa);
    void LimpaValores();
    void SetEdicao(bool edicao);

    // Handlers registered on the view.
    void Incluir();
    void Atualizar();
    void Excluir();
    void ValidaCampo(quint8 campo);

    TqmtValorRemessa *Valor() { return valor_.get(); }
    int IdRemessaCarregada() const { return idRemessa_; }

private:
    void LeVisao();

    IqmtValoresRemessaVisao *visao_;
    std::unique_ptr<TqmtValorRemessaDAO> dao_;
    std::unique_ptr<TqmtValorRemessa> valor_;
    int idRemessa_ = 0;
    TqmtRemessa *remessa_;
};
