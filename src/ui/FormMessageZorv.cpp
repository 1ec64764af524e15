/*
 * Passes a message to the message service; answers other than 1, 6 and 7 become 0.
 */
#include "ui/FormMessageZorv.h"

#include "platform/ui/MessageService.h"

int TFormMessageZorv::MostraMensagem(const QString &texto, const QString &titulo, unsigned flags)
{
    const int r = MessageService::instance().show(texto, titulo, flags);
    return (r == 1 || r == 6 || r == 7) ? r : 0;
}
