#pragma once
// The program's file-name questions go through this seam. The program installs
// the window-based service (gui/QtFileDialogs) at start-up; without it nobody
// answers (an empty name: the user gave up); tests install ScriptedFileDialogs.
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The name of a file to write, or an empty text when the user gave up.
    // `filter` as Qt writes it: "Arquivos PDF (*.pdf)".
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    // The name of an existing file to read, or an empty text.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    // An existing folder, starting from `dir`, or an empty text.
    virtual QString folderName(const QString &caption, const QString &dir) = 0;

    static FileDialogs &instance();
    static void setInstance(FileDialogs *dialogs); // not owned; nullptr goes back to the headless one
};

class HeadlessFileDialogs : public FileDialogs {
public:
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
};

// Answers from a queue (empty queue: the user gave up) and records each question.
class ScriptedFileDialogs : public FileDialogs {
public:
    struct Asked {
        QString caption;
        QString dir;
        QString filter;
    };
    std::vector<Asked> asked;
    std::deque<QString> answers;

    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    // Recorded with an empty filter.
    QString folderName(const QString &caption, const QString &dir) override;
};

// Installs a service for the guard's lifetime, then restores the previous one.
class ScopedFileDialogs {
public:
    explicit ScopedFileDialogs(FileDialogs *dialogs);
    ~ScopedFileDialogs();
    ScopedFileDialogs(const ScopedFileDialogs &) = delete;
    ScopedFileDialogs &operator=(const ScopedFileDialogs &) = delete;

private:
    FileDialogs *previous_;
};
