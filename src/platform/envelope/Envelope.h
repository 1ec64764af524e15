#pragma once
// The envelope library: seals a delivery file by appending a block of named
// attributes after its records, and tells the size of the block a file
// carries, so that the records alone can be digested again.
//
// The calls keep the library's contract: each answers a signed 32-bit code,
// 0 for success and the negative codes below for failures; Abrir answers a
// handle (> 0) that the others take.
//
// The block, in Windows-1252 with CR LF line ends:
//     <envelope versao="1">
//     <hash_arquivo id valor="BASE64"/>          (only this line holds "id valor=")
//     <controle_vrq valor="0000000000"/>
//     <atributo nome="KEY" valor="TEXT"/>        (text attributes, in the order set)
//     <atributo nome="KEY" b64 valor="BASE64"/>  (byte attributes)
//     </envelope tamanho="0000000123">
// The digest and the control number come first so that readers looking for
// the first line with "id valor=" or "controle_vrq" find them whatever the
// other attributes hold; attribute values are escaped (& < > " =), so no value
// can imitate either line. The last line has a fixed width and carries the
// block's size in bytes.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace envelope {

enum Codigo : std::int32_t {
    Ok = 0,
    EnvelopeInexistente = -1,
    HandleInvalido = -2,
    ArquivoInexistente = -3,
    ErroGravacao = -4,
    BufferInsuficiente = -5,
    XmlMalFormatado = -6,
    EnvelopeDanificado = -7,
    AtributoNaoEncontrado = -8,
};

// Width of the closing line "</envelope tamanho="NNNNNNNNNN">" with its CR LF.
constexpr int TamanhoLinhaFinal = 34;

class Library {
public:
    virtual ~Library() = default;

    // Mode 1 (the only one the program uses): the file to seal or to inspect.
    virtual std::int32_t Abrir(std::int32_t modo, const QString &arquivo);
    virtual std::int32_t Limpar(std::int32_t handle);
    virtual std::int32_t SetValor(std::int32_t handle, const QByteArray &chave, const QByteArray &valor);
    virtual std::int32_t SetValorB64(std::int32_t handle, const QByteArray &chave, const QByteArray &bytes);
    // Appends the block after the file's bytes, which stay as they are.
    virtual std::int32_t SalvarEnvelope(std::int32_t handle);
    // Size in bytes of the block the file carries; a negative code when it has
    // none (EnvelopeInexistente) or a damaged one (EnvelopeDanificado).
    virtual std::int32_t GetTamanhoEnvelope(std::int32_t handle);
    // Forgets the handle.
    virtual std::int32_t Fechar(std::int32_t handle);

    // Reads a text attribute of the file's block (after Abrir), for the
    // reception's checks; empty when absent.
    QString LeValor(std::int32_t handle, const QString &chave);

    // The text of a code ("Envelope inexistente"...), empty for 0 and unknown codes.
    static QString TextoErro(std::int32_t codigo);

    // The program-wide library (tests install a failing one).
    static Library &instance();
    static void setInstance(Library *library); // not owned; nullptr restores the built-in one

private:
    struct Estado {
        QString arquivo;
        std::vector<std::pair<QByteArray, QByteArray>> texto;  // key, value
        std::vector<std::pair<QByteArray, QByteArray>> bytes;  // key, raw bytes
    };
    Estado *estado(std::int32_t handle);
    QByteArray bloco(std::int32_t handle, std::int32_t &codigo);
    std::map<std::int32_t, Estado> estados_;
    std::int32_t proximo_ = 1;
};

// Installs a library for the guard's lifetime.
class ScopedLibrary {
public:
    explicit ScopedLibrary(Library *library);
    ~ScopedLibrary();
    ScopedLibrary(const ScopedLibrary &) = delete;
    ScopedLibrary &operator=(const ScopedLibrary &) = delete;

private:
    Library *previous_;
};

} // namespace envelope
