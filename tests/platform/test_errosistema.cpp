#include <gtest/gtest.h>

#include <QString>
#include <cerrno>
#include <cstring>

#include "platform/os/ErroSistema.h"

// Every system answer to a failed write reads as one Portuguese sentence that
// names the folder and says what to do; the system's English never shows.
TEST(ErroSistema, EveryCauseNamesTheFolderInPortuguese)
{
    struct Caso {
        int erro;
        const char *inicio;
    };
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
        EXPECT_FALSE(texto.contains(QString::fromLocal8Bit(std::strerror(c.erro)))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Unknown error")));
        EXPECT_EQ(errosistema::SemEspaco(c.erro), c.erro == ENOSPC || c.erro == EDQUOT);
    }
}
