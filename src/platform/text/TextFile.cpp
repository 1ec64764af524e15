/*
 * Moves text between QString lines and the bytes of one QFile at a time. A successful rewrite,
 * append or reset must come first: each closes what was open and sets the mode that write,
 * readLine and atEnd check. Failures go through fail, whose text stays in error_ until the next
 * failure, even across calls that succeed.
 */
#include "platform/text/TextFile.h"

#include "platform/text/Win1252.h"

TextFile::~TextFile()
{
    close();
}

void TextFile::assign(const QString &fileName)
{
    close();
    fileName_ = fileName;
}

bool TextFile::fail(const QString &text)
{
    error_ = text;
    return false;
}

bool TextFile::isOpen() const
{
    return file_ && file_->isOpen();
}

void TextFile::close()
{
    if (file_) {
        file_->close();
        file_.reset();
    }
}

bool TextFile::rewrite()
{
    close();
    file_ = std::make_unique<QFile>(fileName_);
    writing_ = true;
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The text is taken before reset() destroys the QFile that holds it. With file_ null
        // again, isWriting answers false although writing_ is already set.
        const QString text = file_->errorString();
        file_.reset();
        return fail(text);
    }
    return true;
}

bool TextFile::append()
{
    close();
    file_ = std::make_unique<QFile>(fileName_);
    writing_ = true;
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString text = file_->errorString();
        file_.reset();
        return fail(text);
    }
    return true;
}

bool TextFile::reset()
{
    close();
    file_ = std::make_unique<QFile>(fileName_);
    writing_ = false;
    if (!file_->open(QIODevice::ReadOnly)) {
        const QString text = file_->errorString();
        file_.reset();
        return fail(text);
    }
    return true;
}

bool TextFile::write(const QString &text)
{
    if (!isWriting())
        return fail(QStringLiteral("Arquivo não aberto para gravação"));
    // A character outside the code page goes out as '?' and does not make the call fail.
    const QByteArray bytes = win1252::encode(text);
    if (file_->write(bytes) != bytes.size())
        return fail(file_->errorString());
    return true;
}

bool TextFile::writeLine(const QString &text)
{
    return write(text + QStringLiteral("\r\n"));
}

bool TextFile::readLine(QString &line)
{
    line.clear();
    if (!isReading())
        return fail(QStringLiteral("Arquivo não aberto para leitura"));
    // The end of the file gives true and an empty line, just as a blank line does, so a reading
    // loop must ask atEnd first.
    if (file_->atEnd())
        return true;
    QByteArray bytes = file_->readLine();
    if (bytes.isEmpty() && !file_->atEnd())
        return fail(file_->errorString());
    // LF goes first, which leaves the CR as the last byte: "ab\r\n" becomes "ab\r", then "ab".
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = win1252::decode(bytes);
    return true;
}

bool TextFile::atEnd(bool *ok)
{
    if (!isReading()) {
        fail(QStringLiteral("Arquivo não aberto para leitura"));
        if (ok)
            *ok = false;
        return true;
    }
    if (ok)
        *ok = true;
    return file_->atEnd();
}
