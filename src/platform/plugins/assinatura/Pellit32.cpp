// The signature library's stand-in: confirms a receipt's reception data when
// the reception control code is the one the reception computed for them.
#include <cstdint>
#include <cstring>

#include "platform/plugins/Recepcao.h"

extern "C" __attribute__((visibility("default"))) unsigned char
VA5(const char *codigo, const char *ni, const char *controle, std::int32_t dia, std::int32_t mes, std::int32_t ano,
    std::int32_t hora, std::int32_t minuto, std::int32_t segundo)
{
    if (!codigo || !ni || !controle)
        return 0;
    const QByteArray esperado = recepcao::CodigoControle(QByteArray(ni), QByteArray(controle), dia, mes, ano, hora,
                                                         minuto, segundo);
    return esperado == QByteArray(codigo) ? 1 : 0;
}
