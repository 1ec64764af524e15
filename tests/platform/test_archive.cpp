/*
 * Checks archiving, checksums and the loading of a shared library against real files in temporary
 * folders that vanish with each test. The archive tests queue files, pack them into a target and
 * unpack them elsewhere to compare bytes; a run empties the queue, so files are added again before
 * the next one. Failures, cancels and exceptions are provoked midway, and the folder is then
 * listed to see that the old target stands and no partial file remains. One Compression object
 * often serves several runs in a row, which shows that a failed run does not spoil the next.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cerrno>
#include <zip.h>

#include "platform/archive/Compression.h"
#include "platform/archive/Crc32.h"
#include "platform/archive/Md5.h"
#include "platform/archive/SignatureLibrary.h"

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {
// The fixed seed gives the same bytes on each run, so a failure can be repeated. Random data
// hardly shrinks, which keeps the archive about as large as its input and gives the progress and
// cancel tests enough work.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(gen.bounded(256));
    return bytes;
}
} // namespace

TEST(Compression, RoundTripWithRisingProgressAndNamesWithoutFolders)
{
    QTemporaryDir dir;
    const QString common = dir.filePath(QStringLiteral("dados/ZORV.FDB"));
    const QString declaration = dir.filePath(QStringLiteral("outra/ZORV2014123456789092013.FDB"));
    // One file that hardly compresses and one that compresses extremely well, so progress has to
    // rise correctly over very different ratios.
    writeBytes(common, randomBytes(3 * 1024 * 1024));
    writeBytes(declaration, QByteArray(500000, 'z'));

    Compression c;
    ASSERT_TRUE(c.addFile(common));
    ASSERT_TRUE(c.addFile(declaration));
    // A missing file and a folder are refused when added, not later during the run, and leave the
    // two queued files in place.
    EXPECT_FALSE(c.addFile(dir.filePath(QStringLiteral("missing.FDB"))));
    EXPECT_FALSE(c.addFile(dir.path()));

    std::vector<int> seen;
    const QString target = dir.filePath(QStringLiteral("CopSeg.cmp"));
    ASSERT_EQ(c.compress(target, [&](int p) { seen.push_back(p); }), Compression::Done) << c.lastError().toStdString();
    EXPECT_TRUE(c.files().isEmpty());
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    // Sorted and without equal neighbours together mean strictly rising: 0, 5, 5 would pass the
    // first check and fail the second.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());

    // Emptied so that the values checked below come from the unpacking alone.
    seen.clear();
    const QString out = dir.filePath(QStringLiteral("restaura"));
    ASSERT_EQ(c.decompress(target, out, [&](int p) { seen.push_back(p); }), Compression::Done);
    // The sources lay in "dados" and "outra"; both come out side by side, because an entry keeps
    // the file name without its folder.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{QStringLiteral("ZORV.FDB"),
                                                              QStringLiteral("ZORV2014123456789092013.FDB")}));
    EXPECT_EQ(readBytes(out + QStringLiteral("/ZORV.FDB")), readBytes(common));
    EXPECT_EQ(readBytes(out + QStringLiteral("/ZORV2014123456789092013.FDB")), readBytes(declaration));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
}

TEST(Compression, SameNameTwiceIsRefusedAndEmptyListFails)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("a/ZORV.FDB")), "1");
    writeBytes(dir.filePath(QStringLiteral("b/ZORV.FDB")), "2");
    Compression c;
    EXPECT_TRUE(c.addFile(dir.filePath(QStringLiteral("a/ZORV.FDB"))));
    // Entries carry no folder, so the second ZORV.FDB would collide with the first inside the
    // archive.
    EXPECT_FALSE(c.addFile(dir.filePath(QStringLiteral("b/ZORV.FDB"))));
    c.clearFiles();
    // With nothing queued the run fails before a target appears, so no empty archive can pass for
    // a backup.
    EXPECT_EQ(c.compress(dir.filePath(QStringLiteral("x.cmp"))), Compression::Failed);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.cmp"))));
}

TEST(Compression, CancelDuringCompressionKeepsTheOldTargetAndClearsTheList)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("ZORV.FDB"));
    writeBytes(big, randomBytes(4 * 1024 * 1024));
    const QString target = dir.filePath(QStringLiteral("CopSeg.cmp"));
    writeBytes(target, "old backup");

    Compression c;
    ASSERT_TRUE(c.addFile(big));
    int calls = 0;
    // The cancel is asked from inside the run, by the progress routine once it reaches 10 percent,
    // when part of the archive has been produced.
    const auto result = c.compress(target, [&](int p) {
        ++calls;
        if (p >= 10)
            c.cancel();
    });
    EXPECT_EQ(result, Compression::Cancelled);
    EXPECT_TRUE(c.files().isEmpty());
    // The old backup is replaced only by a finished archive, so a cancelled run must leave its
    // bytes as they were.
    EXPECT_EQ(readBytes(target), QByteArray("old backup"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no work file left behind

    // A cancel asked before a run does not stop the next one.
    c.cancel();
    ASSERT_TRUE(c.addFile(big));
    EXPECT_EQ(c.compress(target), Compression::Done);
}

// The archive is written into the target + ".tmp" and renamed at the end; a
// full disk (a full device stands for the work file) fails the run with the
// system's error number kept for the message, the old target as it was, and
// no work file of any name left beside it.
TEST(Compression, AFullDiskFailsWithItsCauseAndLeavesOnlyTheOldTarget)
{
    // On Linux each write to this device fails with ENOSPC, which gives a full disk without
    // filling one; where it is absent the test is skipped.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full";
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("ZORV.FDB"));
    writeBytes(big, randomBytes(1024 * 1024));
    const QString target = dir.filePath(QStringLiteral("CopSeg.cmp"));
    writeBytes(target, "old backup");
    EXPECT_EQ(Compression::workFile(target), target + QStringLiteral(".tmp"));

    Compression c;
    ASSERT_TRUE(c.addFile(big));
    c.setOutputDevice(QStringLiteral("/dev/full"));
    EXPECT_EQ(c.compress(target), Compression::Failed);
    EXPECT_EQ(c.lastSystemError(), ENOSPC);
    // The failure came while writing, not while putting the new archive in the old one's place,
    // and the two are told apart.
    EXPECT_FALSE(c.lastFailureReplacing());
    EXPECT_EQ(readBytes(target), QByteArray("old backup"));
    // Hidden files are listed too, so a leftover with a leading dot would also be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("CopSeg.cmp"), QStringLiteral("ZORV.FDB")}));

    // The device was for that run only; the next one succeeds through the work file.
    ASSERT_TRUE(c.addFile(big));
    EXPECT_EQ(c.compress(target), Compression::Done);
    // The number kept from the failed run is cleared by a good one, so it cannot be reported as
    // the cause of a later message.
    EXPECT_EQ(c.lastSystemError(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("CopSeg.cmp"), QStringLiteral("ZORV.FDB")}));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_EQ(c.decompress(target, out), Compression::Done);
    EXPECT_EQ(readBytes(out + QStringLiteral("/ZORV.FDB")), readBytes(big));

    // A folder in the work file's place: the cause is the system's, kept.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral(".tmp")));
    ASSERT_TRUE(c.addFile(big));
    EXPECT_EQ(c.compress(target), Compression::Failed);
    EXPECT_EQ(c.lastSystemError(), EISDIR);
}

TEST(Compression, AnExceptionFromTheProgressRoutineReachesTheCallerAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("ZORV.FDB"));
    writeBytes(big, randomBytes(2 * 1024 * 1024));
    Compression c;
    ASSERT_TRUE(c.addFile(big));
    const QString target = dir.filePath(QStringLiteral("x.cmp"));
    // Throws past 5 percent and not at the first report of 0, so the run is already under way and
    // has something to clean up.
    EXPECT_THROW(c.compress(target, [](int p) { if (p > 5) throw std::runtime_error("abort"); }), std::runtime_error);
    EXPECT_FALSE(QFile::exists(target));
    // The exception must also reset the running state, or the object could not be used for the
    // next run.
    EXPECT_FALSE(c.running());

    ASSERT_TRUE(c.addFile(big));
    ASSERT_EQ(c.compress(target), Compression::Done);
    const QString out = dir.filePath(QStringLiteral("out"));
    EXPECT_THROW(c.decompress(target, out, [](int p) { if (p > 5) throw std::runtime_error("abort"); }),
                 std::runtime_error);
    // The output folder itself may remain; what must not remain is a half-written file in it.
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());

    // Cancelling an unpacking leaves the same state as an exception, but is told by the result
    // instead of a throw.
    EXPECT_EQ(c.decompress(target, out, [&](int p) { if (p > 5) c.cancel(); }), Compression::Cancelled);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

TEST(Compression, CorruptOrForeignArchivesFailCleanly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ZORV.FDB"));
    writeBytes(file, randomBytes(300000));
    Compression c;
    ASSERT_TRUE(c.addFile(file));
    const QString target = dir.filePath(QStringLiteral("CopSeg.cmp"));
    ASSERT_EQ(c.compress(target), Compression::Done);
    // Kept whole in memory, so each case below is made from the good archive and not from the one
    // damaged before it.
    QByteArray bytes = readBytes(target);

    const QString out = dir.filePath(QStringLiteral("out"));
    // Each case breaks at a different stage. Half a zip has lost the directory that lies at its
    // end. Flipping bytes 2000 to 2099 leaves the directory readable and harms the packed data, so
    // the fault shows only while the entry is being unpacked.
    struct Case { const char *name; QByteArray content; } cases[] = {
        {"not an archive", QByteArray("just text\r\n")},
        {"empty file", QByteArray()},
        {"truncated", bytes.left(bytes.size() / 2)},
        {"damaged data", [&] { QByteArray b = bytes; for (int i = 2000; i < 2100; ++i) b[i] = char(b[i] ^ 0x5a); return b; }()},
    };
    for (const Case &k : cases) {
        const QString bad = dir.filePath(QStringLiteral("bad.cmp"));
        writeBytes(bad, k.content);
        EXPECT_EQ(c.decompress(bad, out), Compression::Failed) << k.name;
        // All cases share one output folder, so a file left by any of them would show here.
        EXPECT_FALSE(QFile::exists(out + QStringLiteral("/ZORV.FDB"))) << k.name;
    }
    EXPECT_EQ(c.decompress(dir.filePath(QStringLiteral("missing.cmp")), out), Compression::Failed);
}

TEST(Compression, EntriesWithFoldersAreWrittenUnderTheirOwnName)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("evil.zip"));
    int err = 0;
    // Built with libzip directly, because addFile drops folders and could not produce such entry
    // names.
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    // zip_source_buffer does not copy the data; libzip reads it at zip_close, so the buffer has to
    // live until then. The length passed leaves out the closing zero.
    static const char data[] = "conteudo";
    zip_dir_add(za, "sub/", 0);
    zip_file_add(za, "../../fora.txt", zip_source_buffer(za, data, sizeof data - 1, 0), 0);
    zip_file_add(za, "sub/dentro.txt", zip_source_buffer(za, data, sizeof data - 1, 0), 0);
    ASSERT_EQ(zip_close(za), 0);

    // Two levels deep on purpose: "../../fora.txt" taken literally from a/b would land in the
    // temporary folder itself, the very place checked at the end.
    const QString out = dir.filePath(QStringLiteral("a/b"));
    Compression c;
    ASSERT_EQ(c.decompress(archive, out), Compression::Done);
    // Folders are listed too, so the "sub/" entry must not have created one.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("dentro.txt"), QStringLiteral("fora.txt")}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fora.txt"))));
}

TEST(Compression, DeclarationFromArchiveNeverFromPlainText)
{
    QTemporaryDir dir;
    const QByteArray text("ZORV|2014|2013|N||F8UCL6S|\r\nFIMZORV|\r\n");
    const QString plain = dir.filePath(QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC"));
    writeBytes(plain, text);
    Compression c;
    const QString data = dir.filePath(QStringLiteral("DADOS"));
    // Plain text under a compressed declaration's name is not unpacked: it fails.
    EXPECT_EQ(c.decompressDeclaration(plain, data), Compression::Failed);
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/declar.txt")));
    EXPECT_FALSE(c.lastError().isEmpty());

    // Packed under a name other than declar.txt, to show that the unpacked declaration gets that
    // fixed name whatever the entry is called.
    const QString source = dir.filePath(QStringLiteral("orig/DECLARACAO.TXT"));
    // Another declaration (calendar year 2014), so that the packed one is told apart.
    const QByteArray outra("ZORV|2014|2014|N||F8UCL6S|\r\nFIMZORV|\r\n");
    writeBytes(source, outra);
    ASSERT_TRUE(c.addFile(source));
    const QString packed = dir.filePath(QStringLiteral("antiga.d10"));
    ASSERT_EQ(c.compress(packed), Compression::Done);
    ASSERT_EQ(c.decompressDeclaration(packed, data), Compression::Done);
    EXPECT_EQ(readBytes(data + QStringLiteral("/declar.txt")), outra);

    QByteArray broken = readBytes(packed);
    // A zip ends with a 22-byte record that locates its directory; cutting 30 bytes removes it, so
    // the archive can no longer be opened.
    broken.truncate(broken.size() - 30);
    writeBytes(packed, broken);
    EXPECT_EQ(c.decompressDeclaration(packed, data), Compression::Failed);
    EXPECT_EQ(c.decompressDeclaration(dir.filePath(QStringLiteral("none.dec")), data), Compression::Failed);
}

// The running value starts with all bits set and is inverted once at the end, not between pieces:
// "12345", nothing, then "6789" must equal the checksum of the nine digits in one go. A null
// pointer is accepted with length 0.
TEST(Crc32, KnownValuesAndChaining)
{
    EXPECT_EQ(crc::of(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc::of(QByteArray()), 0u);
    std::uint32_t running = 0xFFFFFFFFu;
    running = crc::update(running, "12345", 5);
    running = crc::update(running, "", 0);
    running = crc::update(running, "6789", 4);
    EXPECT_EQ(~running, 0xCBF43926u);
    EXPECT_EQ(~crc::update(0xFFFFFFFFu, nullptr, 0), 0u);
}

TEST(Md5, Rfc1321Vectors)
{
    // The last text has 80 characters, more than one 64-byte MD5 block, so it also covers carrying
    // state from block to block.
    struct Case { const char *text; const char *hex; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(Md5::toHex(Md5::of(QByteArray(k.text))), QByteArray(k.hex)) << k.text;

    Md5 md5;
    md5.update("message ", 8);
    md5.update("digest", 6);
    EXPECT_EQ(Md5::toHex(md5.finalize()), QByteArray("f96b697d7cb7938d525a2f31aaf161d0"));
    // finalize() starts the object afresh: a second call with no new data returns the digest of
    // the empty text, not the previous one.
    EXPECT_EQ(Md5::toHex(md5.finalize()), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
}

// Covers both ways a load can fail, first with no file in the folder and then with a file the
// loader rejects. The null result tells the caller, and the entry stays null, so no call can go
// through it.
TEST(SignatureLibrary, AbsentOrUnloadableLibraryLeavesTheEntryUntouched)
{
    QTemporaryDir dir;
    signaturelibrary::CheckEntry entry = nullptr;
    EXPECT_EQ(signaturelibrary::load(dir.path(), entry), nullptr);
    writeBytes(signaturelibrary::fileName(dir.path()), "not a shared library");
    EXPECT_EQ(signaturelibrary::load(dir.path(), entry), nullptr);
    EXPECT_EQ(entry, nullptr);
}
