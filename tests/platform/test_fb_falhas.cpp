// The engine's common failures reach the user in his own words, naming the
// file and what to do; the engine's text stays for the log. Odd files tried on
// the real engine, and a full disk through an engine status vector as the
// client library returns it.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <firebird/Interface.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

namespace {

// The kind and texts of the failure to attach `arquivo`.
fb::Error FalhaAoAbrir(const QString &arquivo)
{
    try {
        fb::Database db(arquivo);
        db.connect();
        fb::Transaction t(&db);
        fb::Statement q(&db, &t);
        q.setSql(QStringLiteral("select count(*) from RDB$RELATIONS"));
        q.execute();
        t.commit();
        db.disconnect();
    } catch (const fb::Error &e) {
        return e;
    }
    return fb::Error(QStringLiteral("nenhuma falha"));
}

} // namespace

TEST(FbFalhas, OddFilesAreToldInPortugueseWithTheirNames)
{
    QTemporaryDir dir;
    // A good database to cut and to hold.
    const QString bom = dir.filePath(QStringLiteral("BOM.FDB"));
    {
        fb::Database db;
        db.setDatabaseName(bom);
        db.createDatabase(4096, QStringLiteral("WIN1252"), false);
        db.executeImmediate(QStringLiteral("create table T (ID integer)"));
        db.disconnect();
    }
    const QByteArray inteiro = testsupport::readBytes(bom);
    ASSERT_GT(inteiro.size(), 16 * 4096);

    struct Caso {
        const char *nome;
        QByteArray bytes;
        fb::Error::Kind tipo;
    };
    const Caso casos[] = {
        {"texto.FDB", "isto não é um banco de dados\r\n", fb::Error::Kind::NotADatabase},
        {"zeros.FDB", QByteArray(8192, '\0'), fb::Error::Kind::NotADatabase},
        {"cortado.FDB", inteiro.left(4096 * 3), fb::Error::Kind::Damaged},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = dir.filePath(QString::fromLatin1(c.nome));
        testsupport::writeBytes(arquivo, c.bytes);
        const fb::Error e = FalhaAoAbrir(arquivo);
        EXPECT_EQ(int(e.kind()), int(c.tipo)) << e.engineText().toStdString();
        EXPECT_EQ(e.text(), fb::Error::textOf(c.tipo, arquivo)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(arquivo));
        EXPECT_NE(e.engineText(), e.text());
        EXPECT_EQ(QString::fromUtf8(e.what()), e.text());
    }

    // Held by another program (a lock of its own on the whole file).
    const int fd = ::open(QFile::encodeName(bom).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const fb::Error e = FalhaAoAbrir(bom);
    ::close(fd);
    EXPECT_EQ(int(e.kind()), int(fb::Error::Kind::InUse)) << e.engineText().toStdString();
    EXPECT_EQ(e.text(), QStringLiteral("O arquivo ") + bom
                            + QStringLiteral(" está em uso por outro programa. Feche o outro programa que o usa e "
                                             "tente novamente."));
    // Let go, it attaches again.
    EXPECT_EQ(FalhaAoAbrir(bom).text(), QStringLiteral("nenhuma falha"));
}

// The disk fills under the engine: the vector the client library returns for
// a failed page write names the file and the system's error number.
TEST(FbFalhas, AFullDiskUnderTheEngineIsToldAsSuch)
{
    const char *operacao = "write";
    const char *arquivo = "/dados/ZORV2014123456789092013.FDB";
    const intptr_t vetor[] = {isc_arg_gds, isc_io_error, isc_arg_string, intptr_t(operacao), isc_arg_string,
                              intptr_t(arquivo), isc_arg_gds, isc_io_write_err, isc_arg_unix, ENOSPC, isc_arg_end};
    const QString motor = QStringLiteral("I/O error during \"write\" operation for file \"%1\"\n-Error while writing data to "
                                         "file\n-No space left on device").arg(QLatin1String(arquivo));
    const fb::Error e = fb::Error::fromStatusVector(vetor, motor);
    EXPECT_EQ(int(e.kind()), int(fb::Error::Kind::NoSpace));
    EXPECT_EQ(e.text(), QStringLiteral("Não há espaço suficiente em disco para gravar no arquivo "
                                       "/dados/ZORV2014123456789092013.FDB. Libere espaço nessa unidade e tente a "
                                       "operação novamente."));
    EXPECT_EQ(e.engineText(), motor);
    EXPECT_EQ(e.gdsCode(), isc_io_error);

    // Any other failure keeps the engine's text.
    const intptr_t outro[] = {isc_arg_gds, isc_lock_conflict, isc_arg_end};
    const fb::Error c = fb::Error::fromStatusVector(outro, QStringLiteral("lock conflict on no wait transaction"));
    EXPECT_EQ(int(c.kind()), int(fb::Error::Kind::Other));
    EXPECT_EQ(c.text(), QStringLiteral("lock conflict on no wait transaction"));
}
