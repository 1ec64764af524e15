#pragma once
// CRC-32 (the zlib / zip polynomial) through zlib.
#include <QByteArray>
#include <cstdint>

namespace crc {

// Continues a running CRC register over the bytes. The register starts with all
// bits set (0xFFFFFFFF) and its complement at the end is the CRC of all the
// bytes fed, so a chain over nothing gives 0.
std::uint32_t update(std::uint32_t running, const char *data, std::int64_t size);

// The CRC-32 of the bytes (update from 0xFFFFFFFF, complemented).
std::uint32_t of(const QByteArray &bytes);

} // namespace crc
