#pragma once
// What the local reception and the signature stand-in share: the reception
// control code that the reception writes into a receipt and the signature
// check recomputes from the receipt's reception data.
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <cstdint>

namespace recepcao {

// Ten upper-case hexadecimal characters of a keyed digest of the NI, the
// delivery file's control value and the reception date and time.
inline QByteArray CodigoControle(const QByteArray &ni, const QByteArray &controle, std::int32_t dia, std::int32_t mes,
                                 std::int32_t ano, std::int32_t hora, std::int32_t minuto, std::int32_t segundo)
{
    const QByteArray dados = QByteArrayLiteral("ZORV2014-RECEPCAO-LOCAL|") + ni.trimmed() + '|' + controle + '|' +
                             QByteArray::number(dia) + '/' + QByteArray::number(mes) + '/' + QByteArray::number(ano) +
                             ' ' + QByteArray::number(hora) + ':' + QByteArray::number(minuto) + ':' +
                             QByteArray::number(segundo);
    return QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex().left(10).toUpper();
}

} // namespace recepcao
