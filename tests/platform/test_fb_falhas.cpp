// The engine's common failures are known by the engine's codes and the
// system's error number (never by the engine's English), and reach the user in
// the words the program's message layer gives them, naming the file; the
// engine's text stays for the log. Odd files and a read-only folder tried on
// the real engine, and the vectors the client library returns for the others.
#include <gtest/gtest.h>

#include "DiscoDeTeste.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <firebird/Interface.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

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
        fb::WholeOperation operacao(&db);
        fb::Transaction &t = operacao.transaction();
        fb::Statement q(&db, &t);
        q.setSql(QStringLiteral("select count(*) from RDB$RELATIONS"));
        q.execute();
        operacao.commit();
        db.disconnect();
    } catch (const fb::Error &e) {
        return e;
    }
    return fb::Error(QStringLiteral("nenhuma falha"));
}

// Words of the test's own for the known kinds, showing what reached them.
QString Palavras(fb::Error::Kind tipo, const QString &arquivo, int erro)
{
    return QStringLiteral("[%1] %2 (%3)").arg(int(tipo)).arg(arquivo).arg(erro);
}

// Sets the words for the test's time.
struct ComPalavras {
    ComPalavras() { fb::Error::setWording(&Palavras); }
    ~ComPalavras() { fb::Error::setWording({}); }
};

} // namespace

TEST(FbFalhas, OddFilesAreToldInPortugueseWithTheirNames)
{
    ComPalavras palavras;
    QTemporaryDir dir;
    // A good database to cut and to hold.
    const QString bom = dir.filePath(QStringLiteral("BOM.FDB"));
    {
        fb::Database db;
        db.setDatabaseName(bom);
        db.createDatabase(4096, QStringLiteral("WIN1252"), false);
        fb::WholeOperation::executeImmediate(db, QStringLiteral("create table T (ID integer)"));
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
        EXPECT_EQ(e.file(), arquivo);
        EXPECT_EQ(e.text(), Palavras(c.tipo, arquivo, e.osError())) << e.text().toStdString();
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
    EXPECT_EQ(e.file(), bom);
    EXPECT_EQ(e.text(), Palavras(fb::Error::Kind::InUse, bom, e.osError()));
    // Let go, it attaches again.
    EXPECT_EQ(FalhaAoAbrir(bom).text(), QStringLiteral("nenhuma falha"));
}

// The kind comes from the vector's codes and the system's error number the
// engine passes on: a vector with the codes and no English text is known, the
// engine's English without its codes is not.
TEST(FbFalhas, TheKindComesFromTheCodesNotFromTheEnglish)
{
    using K = fb::Error::Kind;
    const QByteArray caminho = "/dados/ZORV2014123456789092013.FDB";
    const intptr_t arquivo = intptr_t(caminho.constData());
    const auto texto = [](const char *t) { return intptr_t(t); };
    const struct {
        const char *nome;
        std::vector<intptr_t> vetor;
        const char *ingles;
        K tipo;
        int erro;
    } casos[] = {
        {"disco cheio", {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, arquivo, isc_arg_gds,
                         isc_io_write_err, isc_arg_unix, ENOSPC}, "", K::NoSpace, ENOSPC},
        {"cota", {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, arquivo, isc_arg_gds,
                  isc_io_write_err, isc_arg_unix, EDQUOT}, "", K::NoSpace, EDQUOT},
        {"unidade só de leitura", {isc_arg_gds, isc_io_error, isc_arg_string, texto("open"), isc_arg_string, arquivo,
                                   isc_arg_gds, isc_io_open_err, isc_arg_unix, EROFS}, "", K::ReadOnly, EROFS},
        {"sem permissão", {isc_arg_gds, isc_io_error, isc_arg_string, texto("open"), isc_arg_string, arquivo,
                           isc_arg_gds, isc_io_create_err, isc_arg_unix, EACCES}, "", K::ReadOnly, EACCES},
        {"aberto só para leitura", {isc_arg_gds, isc_no_priv, isc_arg_string, texto("read-write"), isc_arg_string,
                                    texto("database"), isc_arg_string, arquivo}, "", K::ReadOnly, 0},
        {"preso por outro", {isc_arg_gds, isc_io_error, isc_arg_string, texto("lock"), isc_arg_string, arquivo,
                             isc_arg_gds, isc_io_access_err, isc_arg_unix, EWOULDBLOCK}, "", K::InUse, EWOULDBLOCK},
        {"já aberto", {isc_arg_gds, isc_io_error, isc_arg_string, texto("lock"), isc_arg_string, arquivo, isc_arg_gds,
                       isc_already_opened}, "", K::InUse, 0},
        {"não é banco", {isc_arg_gds, isc_bad_db_format, isc_arg_string, arquivo}, "", K::NotADatabase, 0},
        {"leitura curta", {isc_arg_gds, isc_io_error, isc_arg_string, texto("read"), isc_arg_string, arquivo}, "",
         K::Damaged, 0},
        {"criar sem poder", {isc_arg_gds, isc_io_error, isc_arg_string, texto("open O_CREAT"), isc_arg_string, arquivo,
                             isc_arg_gds, isc_io_create_err, isc_arg_unix, EROFS}, "", K::ReadOnly, EROFS},
        {"leitura que o sistema recusou", {isc_arg_gds, isc_io_error, isc_arg_string, texto("read"), isc_arg_string,
                                           arquivo, isc_arg_gds, isc_io_read_err, isc_arg_unix, EIO}, "", K::Other, 0},
        {"corrompido", {isc_arg_gds, isc_db_corrupt, isc_arg_string, arquivo}, "", K::Damaged, 0},
        // The engine's English alone says nothing.
        {"inglês de disco cheio", {isc_arg_gds, isc_random, isc_arg_string, texto("No space left on device")},
         "I/O error during \"write\" operation\n-No space left on device", K::Other, 0},
        {"inglês de arquivo aberto", {isc_arg_gds, isc_random, isc_arg_string, texto("already opened")},
         "Database already opened by another process", K::Other, 0},
        {"inglês de leitura curta", {isc_arg_gds, isc_random, isc_arg_string, texto("File size is less than expected")},
         "I/O error during \"read\" operation\n-File size is less than expected", K::Other, 0},
        // A privilege on a table is no read-only folder.
        {"sem privilégio na tabela", {isc_arg_gds, isc_no_priv, isc_arg_string, texto("SELECT"), isc_arg_string,
                                      texto("TABLE"), isc_arg_string, texto("T")}, "", K::Other, 0},
        {"conflito de trava", {isc_arg_gds, isc_lock_conflict}, "lock conflict on no wait transaction", K::Other, 0},
    };
    ComPalavras palavras;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<intptr_t> vetor = c.vetor;
        vetor.push_back(isc_arg_end);
        const QString ingles = QString::fromUtf8(c.ingles);
        const fb::Error e = fb::Error::fromStatusVector(vetor.data(), ingles);
        EXPECT_EQ(int(e.kind()), int(c.tipo));
        EXPECT_EQ(e.engineText(), ingles);
        EXPECT_EQ(e.gdsCode(), c.vetor[1]);
        if (c.tipo == K::Other) {
            EXPECT_EQ(e.text(), ingles);
            continue;
        }
        EXPECT_EQ(e.osError(), c.erro);
        EXPECT_EQ(e.file(), QString::fromLatin1(caminho));
        EXPECT_EQ(e.text(), Palavras(c.tipo, QString::fromLatin1(caminho), c.erro));
    }

    // Without words for its kind a known failure shows the engine's text.
    fb::Error::setWording({});
    const intptr_t cheio[] = {isc_arg_gds, isc_io_error, isc_arg_string, arquivo, isc_arg_unix, ENOSPC, isc_arg_end};
    const fb::Error semPalavras = fb::Error::fromStatusVector(cheio, QStringLiteral("I/O error"));
    EXPECT_EQ(int(semPalavras.kind()), int(K::NoSpace));
    EXPECT_EQ(semPalavras.text(), QStringLiteral("I/O error"));
    EXPECT_EQ(semPalavras.userMessage(QStringLiteral("Não foi possível abrir a consulta")),
              QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: I/O error"));
}

// The child's part of the next test: a folder that the namespace shows
// read-only. Skipped when the test program runs normally.
TEST(FbFalhasFilho, PastaSomenteLeitura)
{
    const QString pasta = qEnvironmentVariable("ZORV_PASTA_RO");
    if (pasta.isEmpty())
        GTEST_SKIP() << "run by FbFalhas.AReadOnlyFolderIsKnownOnTheRealEngine only";
    QStringList linhas;
    const auto anota = [&linhas](const char *caso, const fb::Error &e) {
        linhas << QStringLiteral("%1|%2|%3").arg(QLatin1String(caso)).arg(int(e.kind())).arg(e.file());
    };
    anota("abrir", FalhaAoAbrir(pasta + QStringLiteral("/A.FDB")));
    try {
        fb::Database db;
        db.setDatabaseName(pasta + QStringLiteral("/B.FDB"));
        db.createDatabase(4096, QStringLiteral("WIN1252"), false);
        anota("criar", fb::Error(QStringLiteral("nenhuma falha")));
    } catch (const fb::Error &e) {
        anota("criar", e);
    }
    testsupport::writeBytes(qEnvironmentVariable("ZORV_SAIDA"), linhas.join(u'\n').toUtf8());
}

// A folder that cannot be written (read-only media, a share): the database
// in it and a new one there are known as read-only, with the file named.
TEST(FbFalhas, AReadOnlyFolderIsKnownOnTheRealEngine)
{
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a read-only folder of the test's own cannot be mounted";
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("somente"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    {
        fb::Database db;
        db.setDatabaseName(pasta + QStringLiteral("/A.FDB"));
        db.createDatabase(4096, QStringLiteral("WIN1252"), false);
        db.disconnect();
    }
    const QString saida = dir.filePath(QStringLiteral("saida.txt"));
    ASSERT_EQ(discoteste::FilhoComMontagem(QStringLiteral("FbFalhasFilho.PastaSomenteLeitura"),
                                           discoteste::SomenteLeitura(QStringLiteral("ZORV_PASTA_RO")),
                                           {QStringLiteral("ZORV_PASTA_RO=") + pasta, QStringLiteral("ZORV_SAIDA=") + saida}),
              0);
    const QStringList linhas = QString::fromUtf8(testsupport::readBytes(saida)).split(u'\n');
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
    for (const QString &l : linhas) {
        SCOPED_TRACE(l.toStdString());
        const QStringList campos = l.split(u'|');
        ASSERT_EQ(campos.size(), 3);
        EXPECT_EQ(campos[1].toInt(), int(fb::Error::Kind::ReadOnly));
        EXPECT_EQ(campos[2], pasta + (campos[0] == QLatin1String("abrir") ? QStringLiteral("/A.FDB") : QStringLiteral("/B.FDB")));
    }
    // The file is as it was, and attaches where it can be written.
    EXPECT_EQ(FalhaAoAbrir(pasta + QStringLiteral("/A.FDB")).text(), QStringLiteral("nenhuma falha"));
}

// The program's own message (a lead-in, the engine's text, a closing) stands
// for any other failure; a known kind is told alone and the program's message
// with the engine's text goes to the log.
TEST(FbFalhas, TheLeadInStaysOnlyForFailuresOfNoKnownKind)
{
    const QString motor = QStringLiteral("I/O error during \"write\" operation for file \"/d/A.FDB\"");
    ComPalavras palavras;
    const QString semEspaco = Palavras(fb::Error::Kind::NoSpace, QStringLiteral("/d/A.FDB"), ENOSPC);
    const auto catalogo = [](const QString &t) { return QStringLiteral("Não foi possível iniciar a transação. Mensagem retornada: ") + t; };
    const struct {
        fb::Error erro;
        QString abertura, fecho;
        QString esperado, esperadoCatalogo;
    } casos[] = {
        {fb::Error(fb::Error::Kind::NoSpace, QStringLiteral("/d/A.FDB"), ENOSPC, motor, -902, isc_io_error),
         QStringLiteral("Não foi possível executar a procedure INCLUI_ATU_ZORV_ITEM"), QString(), semEspaco, semEspaco},
        {fb::Error(fb::Error::Kind::NoSpace, QStringLiteral("/d/A.FDB"), ENOSPC, motor, -902, isc_io_error),
         QStringLiteral("Não foi possível abrir a consulta"), QStringLiteral(".\rO programa será fechado."), semEspaco,
         semEspaco},
        {fb::Error(QStringLiteral("violation of PRIMARY or UNIQUE KEY")),
         QStringLiteral("Não foi possível executar a procedure P"), QString(),
         QStringLiteral("Não foi possível executar a procedure P. Mensagem retornada: violation of PRIMARY or UNIQUE KEY"),
         QStringLiteral("Não foi possível iniciar a transação. Mensagem retornada: violation of PRIMARY or UNIQUE KEY")},
        {fb::Error(QString()), QStringLiteral("Não foi possível abrir a consulta"), QStringLiteral("."),
         QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: ."),
         QStringLiteral("Não foi possível iniciar a transação. Mensagem retornada: ")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.abertura.toStdString());
        EXPECT_EQ(c.erro.userMessage(c.abertura, c.fecho), c.esperado);
        EXPECT_EQ(c.erro.userMessage(catalogo), c.esperadoCatalogo);
        EXPECT_FALSE(c.erro.userMessage(c.abertura, c.fecho).contains(QStringLiteral("I/O error")));
    }
}
