/*
 * Wraps the Firebird client interfaces: the master, utility and provider objects are fetched once,
 * on first use, and kept for the process. Status and Xpb own their interface objects and dispose
 * of them when destroyed.
 */
#include "platform/fb/FbApi.h"

#include <cstdlib>

namespace fb::detail {

namespace {

// The embedded engine keeps threads of its own; ending them before the
// process's static objects go away avoids a hang or crash at exit.
void shutdownEngine()
{
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

} // namespace

Firebird::IMaster *master()
{
    static Firebird::IMaster *m = [] {
        Firebird::IMaster *mm = Firebird::fb_get_master_interface();
        // Exit handlers run in reverse order, so static objects built after this registration are
        // destroyed before the engine stops.
        std::atexit(shutdownEngine);
        return mm;
    }();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

Error makeError(Firebird::IStatus *status)
{
    // Text beyond the buffer is cut, but the error codes come from the status vector itself.
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status);
    return Error::fromStatusVector(status->getErrors(), QString::fromUtf8(buffer).trimmed());
}

Status::Status() : BaseStatusWrapper(master()->getStatus()) {}

Status::~Status()
{
    status->dispose();
}

Xpb::Xpb(Kind kind) : builder_(util()->getXpbBuilder(&status_, kind, nullptr, 0)) {}

Xpb::~Xpb()
{
    builder_->dispose();
}

void Xpb::tag(unsigned char t) { builder_->insertTag(&status_, t); }
void Xpb::integer(unsigned char t, int value) { builder_->insertInt(&status_, t, value); }
// Passed as a terminated string, so an embedded NUL ends it; bytes() passes an explicit length.
void Xpb::string(unsigned char t, const QString &value) { builder_->insertString(&status_, t, value.toUtf8().constData()); }

void Xpb::bytes(unsigned char t, const QByteArray &value)
{
    builder_->insertBytes(&status_, t, value.constData(), static_cast<unsigned>(value.size()));
}

// The buffer belongs to the builder and must not be used after this Xpb is destroyed.
const unsigned char *Xpb::buffer() { return builder_->getBuffer(&status_); }
unsigned Xpb::length() { return builder_->getBufferLength(&status_); }

} // namespace fb::detail
