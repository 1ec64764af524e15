#pragma once
// A text file of lines in Windows-1252 with CR LF line ends, read and written
// one line at a time (the program's delivery, import, receipt and report
// files). Lines are QString inside; the code page is applied here, at the edge.
// A line read ends at LF (a CR before it is dropped). No operation throws: each
// answers false on an I/O error and keeps the error's text.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <stdexcept>

class TextFile {
public:
    TextFile() = default;
    explicit TextFile(const QString &fileName) : fileName_(fileName) {}
    ~TextFile();
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    void assign(const QString &fileName);
    QString fileName() const { return fileName_; }

    bool rewrite();  // creates or empties the file for writing
    bool append();   // opens for writing at the end (creating it when missing)
    bool reset();    // opens for reading from the start
    void close();

    bool isOpen() const;
    bool isReading() const { return isOpen() && !writing_; }
    bool isWriting() const { return isOpen() && writing_; }

    bool write(const QString &text);
    bool writeLine(const QString &text);
    // Reads the next line (empty at the end of the file).
    bool readLine(QString &line);
    // True at the end of the file; an I/O error (file not open for reading)
    // answers true and clears *ok.
    bool atEnd(bool *ok = nullptr);

    QString errorString() const { return error_; }

private:
    bool fail(const QString &text);
    QString fileName_;
    std::unique_ptr<QFile> file_;
    bool writing_ = false;
    QString error_;
};

// An I/O error raised by the routines that let it pass to their callers.
class TextFileError : public std::runtime_error {
public:
    explicit TextFileError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};
