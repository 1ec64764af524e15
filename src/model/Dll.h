#pragma once
// Unit Dll: the program's compression library (backups, compressed
// declarations, CRC-32 of a text) and the loader of the optional
// signature-check library. Thin fronts over platform/archive.
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/archive/SignatureLibrary.h"

// Receives the percentage done, 0 to 100.
using TProgressoCompressao = std::function<void(int percentual)>;

// Non-zero when the file was added to the list of the next compression.
int AdicionaArquivo(const QString &caminho);
// 1 done, 2 cancelled, 0 failed. The list is empty afterwards.
int Comprimir(const QString &destino, const TProgressoCompressao &progresso);
// 1 when every file of the archive was written into the folder (own names, no folders).
int Descomprimir(const QString &arquivo, const QString &pasta, const TProgressoCompressao &progresso);
// Writes the declaration as "declar.txt" into the folder: 1 done, 2 cancelled, 0 failed.
std::uint8_t DescomprimirZorv(const QString &arquivo, const QString &pasta, const TProgressoCompressao &progresso);
// Asks a running compression or decompression to stop.
void CancelarCompressao();

// Continues the running CRC-32 register over the buffer's bytes.
std::uint32_t CalculaCRC32(const char *buffer, std::int32_t &tamanho, std::uint32_t &valor);
// CalculaCRC32 over the text's Windows-1252 bytes (the first `tamanho`
// characters). Chained from 0xFFFFFFFF, the complement of the last result is
// the CRC of the series.
std::uint32_t CalculaCRC32Texto(const QString &texto, std::int32_t tamanho, std::uint32_t valor);

using TVA5 = signaturelibrary::CheckEntry;
// The signature library's module handle, with its check entry in `entrada`;
// nullptr (entrada untouched) when the library is not present.
void *CarregaBibliotecaPellit(TVA5 &entrada);
void LiberaBibliotecaPellit(void *modulo);
