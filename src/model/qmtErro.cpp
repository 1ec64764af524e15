/*
 * Builds the error records; the message is formatted here once, so a later SetMensagem changes
 * only the text, not the code or argument.
 */
#include "model/qmtErro.h"

#include "model/Erros.h"

TqmtErro::TqmtErro(quint16 codigo, quint8 valor, qint32 campo)
    : campo_(campo)
    , mensagem_(TErro::FormataMensagem(codigo, QString()))
    , valor_(valor)
    , codigo_(codigo)
{
}

TqmtErro::TqmtErro(quint16 codigo, const QString &argumento, quint8 valor, qint32 campo)
    : campo_(campo)
    , mensagem_(TErro::FormataMensagem(codigo, argumento))
    , valor_(valor)
    , codigo_(codigo)
    , argumento_(argumento)
{
}
