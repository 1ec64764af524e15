/*
 * Computes MD5 digests through libcrypto's EVP calls; each object owns one context, which init()
 * restarts, so the object can be fed again right after finalize().
 */
#include "platform/archive/Md5.h"

#include <openssl/evp.h>

struct Md5::Context {
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

Md5::Md5()
    : ctx_(std::make_unique<Context>())
{
    init();
}

Md5::~Md5() = default;

void Md5::init()
{
    EVP_DigestInit_ex(ctx_->ctx, EVP_md5(), nullptr);
}

void Md5::update(const void *data, std::size_t size)
{
    // A size of 0 adds nothing, so a null data pointer is not passed on with it.
    if (size > 0)
        EVP_DigestUpdate(ctx_->ctx, data, size);
}

Md5::Digest Md5::finalize()
{
    Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_->ctx, digest.data(), &length);
    init();
    return digest;
}

Md5::Digest Md5::of(const QByteArray &bytes)
{
    Md5 md5;
    md5.update(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return md5.finalize();
}

QByteArray Md5::toHex(const Digest &digest)
{
    return QByteArray(reinterpret_cast<const char *>(digest.data()), int(digest.size())).toHex();
}
