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

bool TrabalhoProprio::EmCurso() { return nivel > 0; }
