/*
 * Routes file-name questions to the service in g_dialogs, or to a static headless one while that
 * is null. The pointer is not owned, so an installed service must stay alive until it is replaced.
 */
#include "platform/ui/FileDialogs.h"

namespace {
FileDialogs *g_dialogs = nullptr;
} // namespace

FileDialogs &FileDialogs::instance()
{
    static HeadlessFileDialogs headless;
    return g_dialogs ? *g_dialogs : headless;
}

void FileDialogs::setInstance(FileDialogs *dialogs)
{
    g_dialogs = dialogs;
}

QString ScriptedFileDialogs::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // Recorded before the queue is checked, so a question without an answer is listed too.
    asked.push_back({caption, dir, filter});
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedFileDialogs::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return saveFileName(caption, dir, filter);
}

QString ScriptedFileDialogs::folderName(const QString &caption, const QString &dir)
{
    return saveFileName(caption, dir, QString());
}

// previous_ is read before the body replaces g_dialogs; nested guards must end in reverse order to
// restore correctly.
ScopedFileDialogs::ScopedFileDialogs(FileDialogs *dialogs) : previous_(g_dialogs)
{
    FileDialogs::setInstance(dialogs);
}

ScopedFileDialogs::~ScopedFileDialogs()
{
    FileDialogs::setInstance(previous_);
}
