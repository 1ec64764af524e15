#include "platform/ui/TrabalhoProprio.h"

#include <QCoreApplication>
#include <utility>

namespace {
int nivel = 0;
TrabalhoProprio::Vigia *vigia = nullptr;
} // namespace

void TrabalhoProprio::Processa()
{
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

void TrabalhoProprio::Resguarda(QWidget *pagina)
{
    if (vigia && pagina)
        vigia->Resguarda(pagina);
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
    QWidget *janela = std::exchange(janela_, nullptr);
    if (vigia && janela)
        vigia->Sai(janela);
}

bool TrabalhoProprio::EmCurso() { return nivel > 0; }

TrabalhoProprio::Vigia *TrabalhoProprio::Instala(Vigia *novo) { return std::exchange(vigia, novo); }
