#pragma once
// Unit md5dll: the program's MD5 digest (one digest context, as the callers use
// it one digest at a time) and the file-digest routines built on it. The
// functions live in namespace md5dll: libcrypto exports C functions of the
// same names.
#include <QString>
#include <array>
#include <cstdint>

namespace md5dll {

using TDigesto = std::array<std::uint8_t, 16>;

void MD5_Init();
void MD5_Update(const void *buffer, std::uint32_t tamanho);
void MD5_Finalize(TDigesto &digesto);

// The file's size; -1 when it is not found.
std::int64_t TamanhoArquivo(const QString &caminho);
// The digest of the file without its last `bytesIgnorados` bytes; a file that
// cannot be opened leaves the digest as it was.
void MD5ArquivoParcial(const QString &caminho, std::int64_t bytesIgnorados, TDigesto &digesto);
void MD5Arquivo(const QString &caminho, TDigesto &digesto);
// One character per byte, in order (its Windows-1252 encoding gives the bytes back).
QString DigestoParaTexto(const TDigesto &digesto);

} // namespace md5dll
