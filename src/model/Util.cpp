#include "model/Util.h"

#include "platform/ui/MessageService.h"

int CaixaMensagem(const QString &texto, quint8 tipo, quint16 botoes, qint32 contextoAjuda)
{
    Q_UNUSED(botoes);
    Q_UNUSED(contextoAjuda);
    QString titulo;
    unsigned flags = 0;
    switch (tipo) {
    case 1:
        titulo = QStringLiteral("Erro");
        flags = MessageService::IconError;
        break;
    case 2:
        titulo = QStringLiteral("Informação");
        flags = MessageService::IconInformation;
        break;
    case 3:
        titulo = QStringLiteral("Confirmação");
        flags = MessageService::IconQuestion | MessageService::YesNo;
        break;
    default:
        titulo = QStringLiteral("Aviso");
        flags = MessageService::IconInformation;
        break;
    }
    return MessageService::instance().show(texto, titulo, flags);
}
