#pragma once
// Drives the beneficiary-abroad screen: fills its country list, copies its
// fields into the beneficiary buffer, checks and stores through the DAOs and
// tells the screen what to show; owns the payments screen and its controller.
#include <functional>
#include <memory>

#include "database/qmtPaisDAO.h"
#include "database/qmtRemessa.h"
#include "database/qmtRemessaDAO.h"
#include "database/qmtRemessaVisaoItf.h"
#include "database/qmtValoresRemessaControlador.h"

// True when the last field check of the beneficiary screen left the
// beneficiary without errors, false when it showed one. The screen sets it
// before asking for a check and reads it afterwards.
extern bool UltimoCampoValido;

class TqmtRemessaControlador {
public:
    // Makes the payments screen (without owner, light grey, given the
    // declaration); the screen layer supplies it.
    using TFabricaValores = std::function<std::unique_ptr<IqmtValoresRemessaVisao>(IqmtDeclaracao *declaracao)>;

    TqmtRemessaControlador(IqmtRemessaVisao *visao, TFabricaValores fabricaValores);
    TqmtRemessaControlador(const TqmtRemessaControlador &) = delete;
    TqmtRemessaControlador &operator=(const TqmtRemessaControlador &) = delete;
    ~TqmtRemessaControlador();

    // Opens the beneficiary a pending error names (key "0": nothing).
    void Posicionar(const QString &chave, const QString &objeto, const QString &campo);
    // The navigation-tree page code (601 or 602) to the view.
    void RepassaVisao(int codigo);

    // Handlers registered on the view.
    void Salvar();
    void Excluir();
    void NovoValor();
    void HabilitaValores();
    void CarregaValores();
    void CancelaValores();
    void ValidaCampo(quint8 campo);
    bool JaExiste();

    TqmtRemessa *Remessa() { return remessa_.get(); }
    TqmtValoresRemessaControlador *ControladorValores() { return controladorValores_.get(); }
    IqmtValoresRemessaVisao *VisaoValores() { return visaoValores_; }

private:
    void LeVisao();
    QString LetraTipo() const;

    IqmtRemessaVisao *visao_;
    std::unique_ptr<TqmtRemessaDAO> dao_;
    std::unique_ptr<TqmtPaisDAO> paisDao_;
    std::unique_ptr<TqmtRemessa> remessa_;
    std::unique_ptr<IqmtValoresRemessaVisao> formValores_;
    IqmtValoresRemessaVisao *visaoValores_ = nullptr;
    std::unique_ptr<TqmtValoresRemessaControlador> controladorValores_;
};
