/*
 * Holds one program-wide pointer to the message service in use, and answers through a static
 * headless one while that pointer is null.
 */
#include "platform/ui/MessageService.h"

#include <cstdio>

namespace {
MessageService *g_service = nullptr;
} // namespace

MessageService &MessageService::instance()
{
    static HeadlessMessageService headless;
    return g_service ? *g_service : headless;
}

void MessageService::setInstance(MessageService *service)
{
    g_service = service;
}

int HeadlessMessageService::show(const QString &text, const QString &caption, unsigned flags)
{
    std::fprintf(stderr, "[%s] %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    return (flags & YesNo) ? No : Ok;
}

int ScriptedMessageService::show(const QString &text, const QString &caption, unsigned flags)
{
    shown.push_back({text, caption, flags});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Reached once the script has run out: flags 0x24 or 0x23 give defaultYesNo, and 0x40 gives
    // Ok.
    return ((flags & YesNo) || (flags & 0x0F) == YesNoCancel) ? defaultYesNo : Ok;
}

ScopedMessageService::ScopedMessageService(MessageService *service)
    : previous_(&MessageService::instance())
{
    MessageService::setInstance(service);
}

ScopedMessageService::~ScopedMessageService()
{
    // With nothing installed beforehand, previous_ is the headless service itself, not null;
    // nested guards must end in reverse order.
    MessageService::setInstance(previous_);
}
