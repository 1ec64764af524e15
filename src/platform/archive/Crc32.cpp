#include "platform/archive/Crc32.h"

#include <zlib.h>

namespace crc {

std::uint32_t update(std::uint32_t running, const char *data, std::int64_t size)
{
    // zlib's crc32() takes and gives the finished value (the register
    // complemented before and after), so the register is complemented around it.
    uLong crc = ~running & 0xFFFFFFFFu;
    const auto *bytes = reinterpret_cast<const Bytef *>(data);
    while (size > 0) {
        const uInt chunk = size > 0x40000000 ? 0x40000000u : static_cast<uInt>(size);
        crc = ::crc32(crc, bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
    return ~static_cast<std::uint32_t>(crc);
}

std::uint32_t of(const QByteArray &bytes)
{
    return ~update(0xFFFFFFFFu, bytes.constData(), bytes.size());
}

} // namespace crc
