#pragma once
// Internal to the Firebird layer: the client library's master interfaces, a
// status wrapper that turns failures into fb::Error, owning references that
// release interfaces, and parameter-block builders. Other code includes the
// public headers of this folder only.
#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <utility>

#include "platform/fb/FbError.h"

namespace fb::detail {

Firebird::IMaster *master();
Firebird::IUtil *util();
// The dispatcher (process lifetime): routes local file names to the embedded engine.
Firebird::IProvider *provider();

// Builds the exception from a failed status (message text from the client library's formatter).
Error makeError(Firebird::IStatus *status);

// A status for one call sequence; any failure throws fb::Error.
class Status : public Firebird::BaseStatusWrapper<Status> {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    static void checkException(Status *s)
    {
        if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS))
            throw makeError(s->status);
    }
};

// Owns one reference to an interface and releases it. Operations that release
// the interface themselves on success (commit, rollback, detach, free, close)
// are followed by forget().
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T *p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    Ref(Ref &&o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref &operator=(Ref &&o) noexcept
    {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }

    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset(T *p = nullptr)
    {
        if (p_)
            p_->release();
        p_ = p;
    }
    void forget() { p_ = nullptr; }

private:
    T *p_ = nullptr;
};

// A parameter block (DPB, TPB, SPB, BPB) made by the library's builder.
class Xpb {
public:
    enum Kind : unsigned {
        Dpb = Firebird::IXpbBuilder::DPB,
        SpbAttach = Firebird::IXpbBuilder::SPB_ATTACH,
        SpbStart = Firebird::IXpbBuilder::SPB_START,
        Tpb = Firebird::IXpbBuilder::TPB,
    };
    explicit Xpb(Kind kind);
    ~Xpb();
    Xpb(const Xpb &) = delete;
    Xpb &operator=(const Xpb &) = delete;

    void tag(unsigned char t);
    void integer(unsigned char t, int value);
    void string(unsigned char t, const QString &value);
    void bytes(unsigned char t, const QByteArray &value);
    const unsigned char *buffer();
    unsigned length();

private:
    Status status_;
    Firebird::IXpbBuilder *builder_;
};

inline QByteArray utf8(const QString &s) { return s.toUtf8(); }

} // namespace fb::detail
