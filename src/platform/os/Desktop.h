#pragma once
// Handing files and web addresses to the desktop (xdg-open and friends): opening
// a file with its default program and finding out whether a web browser exists.
// Tests install a RecordingDesktop.
#include <QString>
#include <QStringList>

class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens a file, folder or program with the desktop's default action.
    virtual bool openPath(const QString &path) = 0;
    virtual bool openUrl(const QString &url) = 0;
    // Whether the desktop has a program for web pages.
    virtual bool hasWebBrowser() const = 0;

    static Desktop &instance();
    static void setInstance(Desktop *desktop); // not owned; nullptr restores the system one
};

class SystemDesktop : public Desktop {
public:
    bool openPath(const QString &path) override;
    bool openUrl(const QString &url) override;
    bool hasWebBrowser() const override;
};

class RecordingDesktop : public Desktop {
public:
    QStringList opened; // paths and addresses, in order
    bool browser = true;
    bool succeed = true;
    bool openPath(const QString &path) override;
    bool openUrl(const QString &url) override;
    bool hasWebBrowser() const override { return browser; }
};
