#pragma once
// MD5 (RFC 1321) through libcrypto's EVP interface.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <memory>

class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    Md5();
    ~Md5();
    Md5(const Md5 &) = delete;
    Md5 &operator=(const Md5 &) = delete;

    // Starts a new digest (also done by the constructor and by finalize()).
    void init();
    void update(const void *data, std::size_t size);
    // The digest of everything fed since init(); starts a new one.
    Digest finalize();

    static Digest of(const QByteArray &bytes);
    static QByteArray toHex(const Digest &digest);

private:
    struct Context;
    std::unique_ptr<Context> ctx_;
};
