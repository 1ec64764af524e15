/*
 * Keeps one program-wide print function; while it is empty the call answers false, since invoking
 * it would throw.
 */
#include "ui/ImpressaoComprovante.h"

TImprimeComprovante &ImprimeComprovanteInstalado()
{
    static TImprimeComprovante imprime;
    return imprime;
}

bool ImprimeComprovanteTela(TZorv &declaracao, const QString &ni, bool visualizar)
{
    if (!ImprimeComprovanteInstalado())
        return false;
    ImprimeComprovanteInstalado()(declaracao, ni, visualizar);
    return true;
}
