#pragma once
// A receipt file as the reception writes it (HC, RC, VC, TC, CR LF, the
// CRC-32 chain unbroken) for the NI given, for the tests that need a
// transmitted declaration without running the reception; and the cut and
// empty receipts that a reception stopped while writing leaves.
#include <QByteArray>
#include <QString>

#include "platform/archive/Crc32.h"

namespace reciboteste {

inline QByteArray ReciboInteiro(const QByteArray &ni)
{
    QByteArray cadeia, recibo;
    auto linha = [&](const QByteArray &texto) {
        cadeia += texto;
        recibo += texto + QByteArray::number(crc::of(cadeia)).rightJustified(10, '0') + "\r\n";
    };
    const QByteArray ni14 = ni.leftJustified(14, ' ', true);
    linha("HC" + ni14);
    QByteArray rc = ("RC" + ni14 + "31122013235958").leftJustified(121, ' ');
    rc.replace(59, 10, "ABCDE12345");
    linha(rc);
    linha("VC 0;0;0;");
    linha("TC" + QByteArray(46, ' '));
    return recibo;
}

// The receipt cut where a killed writer may leave it: in its RC line.
inline QByteArray ReciboCortado(const QByteArray &ni)
{
    return ReciboInteiro(ni).left(60);
}

} // namespace reciboteste
