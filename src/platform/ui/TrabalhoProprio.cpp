/*
 * Runs pending events in the middle of the program's work, with a shared counter raised meanwhile.
 * When the work has its own window, Entra and Sai on the installed Vigia bracket that run, and
 * Vespera makes the same pair of calls ahead of it. Espera instead blocks in a nested event loop.
 */
#include "platform/ui/TrabalhoProprio.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <utility>

namespace {
int nivel = 0;
TrabalhoProprio::Vigia *vigia = nullptr;
} // namespace

void TrabalhoProprio::Processa()
{
    // A counter, not a flag: a handler run here may call Processa again, and the inner return must
    // leave EmCurso true.
    ++nivel;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --nivel;
}

void TrabalhoProprio::Processa(QWidget *janela)
{
    if (!vigia || !janela) {
        Processa();
        return;
    }
    ++nivel;
    vigia->Entra(janela);
    QCoreApplication::processEvents();
    vigia->Sai(janela);
    --nivel;
}

void TrabalhoProprio::Vespera::Abre(QWidget *janela)
{
    if (janela_ || !vigia || !janela)
        return;
    janela_ = janela;
    vigia->Entra(janela);
}

void TrabalhoProprio::Vespera::Fecha()
{
    // Cleared before Sai, so that the destructor after an explicit Fecha makes no second call.
    QWidget *janela = std::exchange(janela_, nullptr);
    if (vigia && janela)
        vigia->Sai(janela);
}

// The wait and what ends it: the page's hiding (its own, or its window's,
// which hides it too) and its destruction.
struct TrabalhoProprio::Espera::Estado final : QObject {
    QEventLoop laco;
    QPointer<QObject> pagina;
    bool terminada = false;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == pagina && evento->type() == QEvent::Hide)
            laco.quit();
        return false;
    }
};

TrabalhoProprio::Espera::~Espera() { Termina(); }

bool TrabalhoProprio::Espera::Aguarda(QObject *pagina)
{
    // A page already hidden would send no Hide to end the loop.
    if (estado_ || !pagina || !pagina->property("visible").toBool())
        return false;
    Estado estado;
    estado.pagina = pagina;
    pagina->installEventFilter(&estado);
    QObject::connect(pagina, &QObject::destroyed, &estado.laco, &QEventLoop::quit);
    // Points into this call's stack, so it is set only while the loop runs.
    estado_ = &estado;
    estado.laco.exec();
    estado_ = nullptr;
    if (estado.pagina)
        estado.pagina->removeEventFilter(&estado);
    return estado.terminada;
}

void TrabalhoProprio::Espera::Termina()
{
    if (!estado_)
        return;
    estado_->terminada = true;
    estado_->laco.quit();
}

bool TrabalhoProprio::EmCurso() { return nivel > 0; }

TrabalhoProprio::Vigia *TrabalhoProprio::Instala(Vigia *novo) { return std::exchange(vigia, novo); }
