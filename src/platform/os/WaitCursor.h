#pragma once
// The hourglass cursor for the length of a scope, for long database and file
// jobs. Without a GUI application (engines, tests) it does nothing.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class WaitCursor {
public:
    WaitCursor() : gui_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (gui_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (gui_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool gui_;
};
