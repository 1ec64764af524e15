/*
 * Checks text files read and written by line, the free space and removable state of volumes, and
 * the list of printers. The text cases work on real files in a temporary folder, with QFile on the
 * other side to write or read the raw bytes, so that line ends and encoding are checked apart from
 * TextFile itself. The volume case asks the real system first, then puts a fake in the instance
 * shared by the process and takes it out again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/os/Printers.h"
#include "platform/os/Volumes.h"
#include "platform/os/gui/QtPrinters.h"
#include "platform/text/TextFile.h"

TEST(TextFile, LinesEndAtLfWithOrWithoutCr)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("in.txt"));
    // A CR is dropped only just before an LF, so the one in "a\rb" stays in the text. A last line
    // without LF still counts, and an empty file has no lines. The byte E7 is ç in Windows-1252.
    struct Case { QByteArray bytes; QStringList lines; } cases[] = {
        {"A\r\nB\r\n", {QStringLiteral("A"), QStringLiteral("B")}},
        {"A\nB", {QStringLiteral("A"), QStringLiteral("B")}},
        {"\r\n\r\nC\xe7\r\n", {QString(), QString(), QStringLiteral("Cç")}},
        {"a\rb\r\n", {QStringLiteral("a\rb")}},
        {"", {}},
    };
    for (const Case &c : cases) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        TextFile file(name);
        ASSERT_TRUE(file.reset());
        QStringList lines;
        QString line;
        while (!file.atEnd()) {
            ASSERT_TRUE(file.readLine(line));
            lines << line;
        }
        EXPECT_EQ(lines, c.lines) << c.bytes.toStdString();
        EXPECT_TRUE(file.readLine(line)); // reading past the end gives an empty line
        EXPECT_TRUE(line.isEmpty());
    }
}

TEST(TextFile, WritesWin1252CrLfAndReportsErrors)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    TextFile file(name);
    ASSERT_TRUE(file.rewrite());
    EXPECT_TRUE(file.writeLine(QStringLiteral("Declaração")));
    file.close();
    ASSERT_TRUE(file.append());
    // Unlike writeLine, write adds no line end, so the bytes read below stop at "fim".
    EXPECT_TRUE(file.write(QStringLiteral("fim")));
    QString line;
    EXPECT_FALSE(file.readLine(line)); // open for writing
    file.close();
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Declara\xe7\xe3o\r\nfim"));

    TextFile missing(dir.filePath(QStringLiteral("no/such.txt")));
    EXPECT_FALSE(missing.reset());
    EXPECT_FALSE(missing.errorString().isEmpty());
    EXPECT_FALSE(missing.rewrite());
    bool ok = true;
    // A file that cannot be read counts as ended, so a loop on atEnd stops; only the flag tells
    // this from a real end.
    EXPECT_TRUE(missing.atEnd(&ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(missing.writeLine(QStringLiteral("x")));
}

TEST(Volumes, SystemAnswersForAPathStillToBeMadeAndFakeByPrefix)
{
    QTemporaryDir dir;
    SystemVolumes system;
    EXPECT_GT(system.freeBytes(dir.filePath(QStringLiteral("Declaracoes Gravadas VRQ/2014"))), 0);
    EXPECT_FALSE(system.isRemovable(QStringLiteral("/proc")));

    FakeVolumes fake;
    // The path under /media/pen begins with both keys and must get the longer one, 1000 bytes and
    // removable; /home/u matches "/" alone.
    fake.volumes[QStringLiteral("/media/pen")] = {1000, true};
    fake.volumes[QStringLiteral("/")] = {5000000, false};
    Volumes::setInstance(&fake);
    EXPECT_TRUE(Volumes::instance().isRemovable(QStringLiteral("/media/pen/backup")));
    EXPECT_EQ(Volumes::instance().freeBytes(QStringLiteral("/media/pen/backup")), 1000);
    EXPECT_FALSE(Volumes::instance().isRemovable(QStringLiteral("/home/u")));
    // The instance points at a local object, so it is reset before the fake is destroyed.
    Volumes::setInstance(nullptr);
}

TEST(Printers, ThePdfPrinterIsAlwaysInstalled)
{
    QtPrinters system;
    const QStringList names = system.installedPrinters();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), Printers::pdfPrinterName());
    EXPECT_EQ(names.count(Printers::pdfPrinterName()), 1);
    EXPECT_TRUE(names.contains(system.defaultPrinter()));
    EXPECT_TRUE(system.isAvailable(Printers::pdfPrinterName()));
    EXPECT_FALSE(system.isAvailable(QStringLiteral("no such printer")));
    EXPECT_EQ(system.currentPrinter(), system.defaultPrinter());
    system.setCurrentPrinter(Printers::pdfPrinterName());
    // The PDF printer is last in the list, so its index is the count less one.
    EXPECT_EQ(system.currentIndex(), names.size() - 1);
}
