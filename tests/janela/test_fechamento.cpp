// Keys typed while a box closes: the X server addresses them to the box's
// window, which the program may have destroyed by the time it reads them;
// they land in the field below, in order, as a clerk who answers the box
// and types on at once expects.
#include "Passos.h"

namespace {

TEST(AvisoFechado, KeysTypedAsAnErrorBoxClosesLandInTheFieldBelow)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    // A number whose check digits are wrong: leaving it shows an error box;
    // Enter closes it and the right number follows at once, a few
    // milliseconds a key, so that some keys reach the program before the
    // box's window is gone and some after.
    const QStringList certo{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"),
                            QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("7"),
                            QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("5")};
    for (int vez = 0; vez < 5; ++vez) {
        SCOPED_TRACE(vez);
        c.Digita(QStringLiteral("11144477736"));
        c.Tecla(QStringLiteral("Tab"));
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
        c.Teclas(QStringList{QStringLiteral("Return")} + certo, 2);
        ASSERT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("11144477735")));
        c.Foto(QStringLiteral("depois-do-erro"));
        c.Tecla(QStringLiteral("ctrl+a"));
    }
}

} // namespace
