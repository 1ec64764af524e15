#pragma once
#include <exception>
// Every message box and confirmation of the program goes through this seam.
// The program installs the window-based service at start-up; tests install a
// ScriptedMessageService that records the texts and answers from a script.
#include <QString>
#include <deque>
#include <vector>

// The silent end of an action whose refusal was shown already (a record a
// screen would not write): the handlers that catch errors let it go quietly.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

class MessageService {
public:
    // The program's message-box flags: 0x10 error icon, 0x20 question icon,
    // 0x30 warning icon, 0x40 information icon; bit value 4 gives Yes and No,
    // otherwise OK alone.
    enum Flags : unsigned {
        IconError = 0x10,
        IconQuestion = 0x20,
        IconWarning = 0x30,
        IconInformation = 0x40,
        YesNo = 0x04,
        YesNoCancel = 0x03, // Yes, No and Cancel
        // Its Yes replaces or deletes stored data: a key typed before the
        // box was on the screen (a Return typed on behind the command that
        // brought it up) does not answer it.
        Substitui = 0x1000,
    };
    // Answers, as the message box returns them.
    enum Answer : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~MessageService() = default;

    // Shows the text modally; returns 6 for Yes, 7 for No, 1 for OK, 2 for
    // Cancel, 0 otherwise.
    virtual int show(const QString &text, const QString &caption, unsigned flags) = 0;

    // The program-wide service. Without one installed, a HeadlessMessageService
    // answers (engines and tools running without a screen).
    static MessageService &instance();
    // Installs a service (not owned); nullptr goes back to the headless one.
    static void setInstance(MessageService *service);
};

// Writes every message to standard error and answers OK, or No to a question.
class HeadlessMessageService : public MessageService {
public:
    int show(const QString &text, const QString &caption, unsigned flags) override;
};

// Records every message and answers from a queue; an empty queue answers
// OK to a plain box and `defaultYesNo` to a question (with or without Cancel).
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        QString text;
        QString caption;
        unsigned flags = 0;
    };
    std::vector<Shown> shown;
    std::deque<int> answers;
    int defaultYesNo = No;

    int show(const QString &text, const QString &caption, unsigned flags) override;
    void clear() { shown.clear(); answers.clear(); }
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
};

// Installs a service for the lifetime of the guard, then restores the previous one.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService *service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService &) = delete;
    ScopedMessageService &operator=(const ScopedMessageService &) = delete;

private:
    MessageService *previous_;
};
