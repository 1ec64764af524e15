// The statements' printing as the screens reach it: nothing without the
// program's installation, the installed run otherwise.
#include <gtest/gtest.h>

#include "model/Erros.h"
#include "model/Zorv.h"
#include "ui/ImpressaoComprovante.h"

TEST(ImpressaoComprovante, TheScreensPrintThroughWhatTheProgramInstalled)
{
    TErros erros(false);
    TZorv zorv;
    zorv.SetErros(&erros);
    ImprimeComprovanteInstalado() = nullptr;
    EXPECT_FALSE(ImprimeComprovanteTela(zorv, QStringLiteral("111.444.777-35"), true));
    QString ni;
    bool visualizar = false;
    ImprimeComprovanteInstalado() = [&](TZorv &, const QString &n, bool v) {
        ni = n;
        visualizar = v;
    };
    EXPECT_TRUE(ImprimeComprovanteTela(zorv, QStringLiteral("111.444.777-35"), true));
    EXPECT_EQ(ni, QStringLiteral("111.444.777-35"));
    EXPECT_TRUE(visualizar);
    ImprimeComprovanteInstalado() = nullptr;
}
