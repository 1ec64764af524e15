#include "platform/ui/TrabalhoProprio.h"

#include <QCoreApplication>

namespace {
int nivel = 0;
}

void TrabalhoProprio::Processa()
{
    ++nivel;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --nivel;
}

void TrabalhoProprio::Processa(QWidget *janela)
{
    (void)janela; // for now the window's own keys wait too
    Processa();
}

bool TrabalhoProprio::EmCurso() { return nivel > 0; }
