/*
 * Checks that system errors, and exceptions that would end in a message box, come out as
 * Portuguese sentences. The first two tests walk tables of errno values through CausaGravacao and
 * CausaLeitura and compare how the sentence begins and ends; the first also holds SemEspaco to the
 * same numbers. The last test throws engine, standard library and program exceptions and compares
 * what TextoExcecao makes of each. It depends on a wording function installed in fb::Error, which
 * is shared by the whole process, so it is set before the throws and cleared at the end.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fb/FbError.h"
#include "platform/os/ErroSistema.h"

// Every system answer to a failed write reads as one Portuguese sentence that
// names the folder and says what to do; the system's English never shows.
TEST(ErroSistema, EveryCauseNamesTheFolderInPortuguese)
{
    // Only the beginning of the sentence is fixed here; the advice in the middle may vary, and the
    // loop checks the common ending apart.
    struct Caso {
        int erro;
        const char *inicio;
    };
    // ENOSPC and EDQUOT must share one sentence, since a full disk and a full quota call for the
    // same action. 9999 stands for a number without a sentence of its own: it falls to the general
    // text, which then has to carry the number.
    const Caso casos[] = {
        {ENOSPC, "Não há espaço suficiente em disco na pasta /mnt/pen."},
        {EDQUOT, "Não há espaço suficiente em disco na pasta /mnt/pen."},
        {EACCES, "Não há permissão para gravar na pasta /mnt/pen."},
        {EROFS, "A pasta /mnt/pen está numa unidade que só permite leitura."},
        {EFBIG, "O arquivo ficou maior do que a unidade da pasta /mnt/pen permite."},
        {EIO, "Houve uma falha do disco ao gravar na pasta /mnt/pen."},
        {ENOENT, "A pasta /mnt/pen não existe mais."},
        {EISDIR, "Há uma pasta com o nome do arquivo em /mnt/pen."},
        {9999, "O sistema recusou a gravação na pasta /mnt/pen (erro 9999)."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.erro);
        const QString texto = errosistema::CausaGravacao(c.erro, QStringLiteral("/mnt/pen"));
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.inicio))) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("tente novamente."))) << texto.toStdString();
        // strerror gives the system's own words for the same number, so finding them inside the
        // sentence means that they leaked through.
        EXPECT_FALSE(texto.contains(QString::fromLocal8Bit(std::strerror(c.erro)))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Unknown error")));
        // Exactly the two no-space numbers may answer true; every other row of the table doubles
        // as a negative case.
        EXPECT_EQ(errosistema::SemEspaco(c.erro), c.erro == ENOSPC || c.erro == EDQUOT);
    }
}

// A file that cannot be opened or read is told by its cause, naming the file.
TEST(ErroSistema, EveryReadCauseNamesTheFileInPortuguese)
{
    struct Caso {
        int erro;
        const char *inicio;
    };
    // ENOENT and ENOTDIR read alike, because either way the path leads to no file. Zero, a failure
    // for which no number was recorded, gets a sentence without a number, while the unlisted 9999
    // shows its own.
    const Caso casos[] = {
        {ENOENT, "O arquivo /mnt/pen/dados.txt não foi encontrado."},
        {ENOTDIR, "O arquivo /mnt/pen/dados.txt não foi encontrado."},
        {EACCES, "Não há permissão para ler o arquivo /mnt/pen/dados.txt."},
        {EISDIR, "/mnt/pen/dados.txt é uma pasta, não um arquivo."},
        {EIO, "Houve uma falha do disco ao ler o arquivo /mnt/pen/dados.txt."},
        {EBUSY, "O arquivo /mnt/pen/dados.txt está em uso por outro programa."},
        {ENAMETOOLONG, "O nome do arquivo /mnt/pen/dados.txt é longo demais."},
        {EMFILE, "O sistema está sem recursos para ler o arquivo /mnt/pen/dados.txt."},
        {0, "Não foi possível ler o arquivo /mnt/pen/dados.txt."},
        {9999, "O sistema recusou a leitura do arquivo /mnt/pen/dados.txt (erro 9999)."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.erro);
        const QString texto = errosistema::CausaLeitura(c.erro, QStringLiteral("/mnt/pen/dados.txt"));
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.inicio))) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("tente novamente."))) << texto.toStdString();
        // Error 0 is no failure, so strerror has no failure text for it that could leak.
        if (c.erro != 0) {
            EXPECT_FALSE(texto.contains(QString::fromLocal8Bit(std::strerror(c.erro)))) << texto.toStdString();
        }
    }
    // The cause the callers read: the system's number right after a refused opening.
    QFile faltando(QStringLiteral("/nao/existe/dados.txt"));
    // Cleared first because a successful call need not reset errno: a value left by earlier code
    // could otherwise pass for the cause of this opening.
    errno = 0;
    EXPECT_FALSE(faltando.open(QIODevice::ReadOnly));
    EXPECT_EQ(errno, ENOENT);
}

// What an exception that reached a box says: the program's own texts stand,
// the system's and the standard library's English never shows.
TEST(ErroSistema, ExceptionsReachTheBoxInPortuguese)
{
    // The words the message layer gives a known kind of the engine's failures.
    fb::Error::setWording([](fb::Error::Kind, const QString &arquivo, int) { return QStringLiteral("cheio: ") + arquivo; });
    const QString cheio = QStringLiteral("cheio: /d/A.FDB");
    const QString inesperado = QStringLiteral("Erro inesperado do programa. Feche o programa, abra-o novamente e "
                                              "repita a operação; se o erro persistir, entre em contato com o suporte.");
    // Runs a callable that must throw and returns the text made from what it threw. Catching by
    // reference keeps the exception's real type, which a copy into std::exception would lose.
    const auto texto = [](auto &&lanca) -> QString {
        try {
            lanca();
        } catch (const std::exception &e) {
            return errosistema::TextoExcecao(e);
        }
        // Reached only when nothing was thrown. The empty text matches no expected value in the
        // table, so a case that fails to throw is reported.
        return QString();
    };
    // Each `obtido` is computed while the array is being built, so all the throws happen before
    // the loop starts, and after the wording was set. The stream failure counts as a system error,
    // since std::ios_base::failure derives from std::system_error, and therefore shows the number
    // of io_errc::stream.
    const struct {
        const char *nome;
        QString obtido, esperado;
    } casos[] = {
        {"banco sem espaço",
         texto([&] { throw fb::Error(fb::Error::Kind::NoSpace, QStringLiteral("/d/A.FDB"), ENOSPC, QStringLiteral("I/O error")); }),
         cheio},
        {"banco, outra falha", texto([] { throw fb::Error(QStringLiteral("lock conflict")); }),
         QStringLiteral("lock conflict")},
        {"memória", texto([] { throw std::bad_alloc(); }),
         QStringLiteral("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está instável. "
                        "Deve-se obrigatóriamente reiniciar o programa.")},
        {"arquivo sem espaço",
         texto([] {
             // The exception names a file, /mnt/pen/a.FDB, but the sentence expected is the one
             // for its folder, /mnt/pen, just as CausaGravacao words it.
             throw std::filesystem::filesystem_error("cannot copy", "/mnt/pen/a.FDB",
                                                     std::error_code(ENOSPC, std::generic_category()));
         }),
         errosistema::CausaGravacao(ENOSPC, QStringLiteral("/mnt/pen"))},
        {"arquivo sem caminho",
         texto([] {
             // With no path in the exception there is no folder to name, so a general sentence
             // with the error number is expected.
             throw std::filesystem::filesystem_error("x", std::error_code(EIO, std::generic_category()));
         }),
         QStringLiteral("O sistema recusou a operação com o arquivo (erro %1). Verifique a unidade e tente novamente.")
             .arg(EIO)},
        {"sistema", texto([] { throw std::system_error(std::error_code(EIO, std::system_category()), "read"); }),
         QStringLiteral("O sistema recusou a operação (erro %1). Verifique a unidade e tente novamente.").arg(EIO)},
        {"fluxo", texto([] { throw std::ios_base::failure("basic_ios::clear"); }),
         QStringLiteral("O sistema recusou a operação (erro %1). Verifique a unidade e tente novamente.")
             .arg(int(std::io_errc::stream))},
        {"posição", texto([] { (void)std::vector<int>().at(3); }), inesperado},
        {"texto", texto([] { (void)std::string("ab").substr(5); }), inesperado},
        {"função vazia", texto([] { std::function<void()>()(); }), inesperado},
        {"opcional vazio", texto([] { (void)std::optional<int>().value(); }), inesperado},
        {"exceção nua", texto([] { throw std::exception(); }), inesperado},
        {"do programa", texto([] { throw std::runtime_error("Não há declaração aberta."); }),
         QStringLiteral("Não há declaração aberta.")},
        {"argumento do programa", texto([] { throw std::invalid_argument("'x' não é um valor inteiro válido"); }),
         QStringLiteral("'x' não é um valor inteiro válido")},
    };
    // Equality alone is not enough: the expected text for the full disk comes from CausaGravacao
    // itself, so English in it would stand on both sides. The word list catches that.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.obtido, c.esperado);
        for (const char *ingles : {"Unknown error", "No space", "vector", "basic_", "bad_", "std::", "error:"})
            EXPECT_FALSE(c.obtido.contains(QLatin1String(ingles))) << c.obtido.toStdString();
    }
    // The wording function outlives this test unless it is removed, and would then change the
    // texts of engine errors in tests run later in the same process.
    fb::Error::setWording({});
}
