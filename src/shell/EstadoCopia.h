#pragma once
// The steps of the backup and restore wizards: each runs its page's work on
// entering (a false answer marks the step) and takes the next step from a
// rule; Cancelar always ends the wizard as cancelled.
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

#include "ui/AssistenteNovo.h"

class TEstadoCopia : public TEstadoNovo {
public:
    // The rule's answer: the next step (0 ends with OK, -1 cancelled) and
    // whether the wizard goes on to it at once.
    struct Proximo {
        int passo;
        bool continua;
    };
    static Proximo Vai(int passo) { return {passo, true}; }
    static Proximo Para(int passo) { return {passo, false}; }
    using Regra = std::function<Proximo(TEstadoCopia &estado, int evento)>;

    TEstadoCopia(TFormAssistNovo *dono, int pagina, Regra regra, bool trabalha = true)
        : TEstadoNovo(dono, pagina), regra_(std::move(regra)), trabalha_(trabalha)
    {
    }
    void AoEntrar() override
    {
        if (trabalha_ && !Dono()->ExecutaPasso(Pagina()))
            SetMarca(true);
    }
    bool Transicao(int evento) override
    {
        if (evento == EventoCancela) {
            SetProximo(-1);
            return false;
        }
        const Proximo p = regra_(*this, evento);
        SetProximo(p.passo);
        return p.continua && p.passo > 0;
    }

private:
    Regra regra_;
    bool trabalha_;
};

// The pages of a backup or restore wizard, laid out by its generated form on
// `recipiente`, become pages 1..n at the wizard's usual size; the
// recipient stays hidden.
inline void AdicionaPaginasCopia(TFormAssistNovo *assistente, QWidget *recipiente, std::initializer_list<QWidget *> paginas)
{
    for (QWidget *pagina : paginas) {
        pagina->setMinimumSize(520, 300);
        assistente->AdicionaPagina(pagina);
    }
    recipiente->hide();
}
