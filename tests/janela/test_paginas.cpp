// A page shown for the first time in a maximised window on the common
// screen: the pensioner's exempt page, whose wrapped texts take one line more
// at the width the scroll bar leaves, shows, and the program goes on.
#include "Passos.h"

#include "platform/os/Registro.h"

namespace {

using janela::Condutor;

// A company's declaration of 2013: a wage earner under 0561 and two
// pensioners under 3533 with the over-65 exempt part in every month and the
// 13th salary.
QByteArray Aposentados()
{
    QByteArray parte65 = "RIP65|";
    for (int periodo = 0; periodo < 13; ++periodo)
        parte65 += "171078|";
    return QByteArray("ZORV|2014|2013|N||F8UCL6S|\n"
                      "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\n"
                      "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                      "IDREC|0561|\n"
                      "BPFDEC|33344455508|CARLOS LIMA||\n"
                      "RTRT|300000|||||||||||||\n"
                      "IDREC|3533|\n"
                      "BPFDEC|11144477735|MARIA SOUZA||\n"
                      "RTRT|250000|||||||||||||\n")
           + parte65
           + "\nBPFDEC|22233344405|BEATRIZ REIS||\n"
             "RTRT|250000|||||||||||||\n"
           + parte65 + "\nFIMZORV|\n";
}

TEST(Paginas, ThePensionersExemptPageShowsAtItsFirstShowingInAMaximisedWindow)
{
    janela::TelaX tela(QStringLiteral("1366x768"));
    ASSERT_EQ(tela.Erro().toStdString(), "");
    janela::Programa programa(tela);
    // The clerk left the window maximised: the program starts so.
    TRegistro::SetArquivo(programa.Home() + QStringLiteral("/.config/Zorv2014/registro.ini"));
    ASSERT_TRUE(TRegistro::GravaValor(TRegistro::ChavePrograma(), QStringLiteral("JanelaMaximizada"), QStringLiteral("1")));
    TRegistro::SetArquivo(QString());
    ASSERT_TRUE(programa.Inicia());
    Condutor c(tela, programa);
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape")); // the start dialog, to the main window
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    const QString arquivo = janela::Escreve(programa.Home(), QStringLiteral("APOSENTADOS.DEC"), Aposentados());
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_NO_FATAL_FAILURE(janela::ImportaAte(c, arquivo));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnResultado")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("VlAdicionados"), QStringLiteral("3")));
    c.Tecla(QStringLiteral("alt+o")); // "Concluir"
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Importação de declaração")));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));

    c.Tecla(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Abrir declaração")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNome")));

    // The beneficiaries (the page opens on a new record), the first
    // pensioner after the wage earner, then the tree's exempt page.
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContador"), QStringLiteral("4/4")));
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("BbFirst")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("DblcCodRet"), QStringLiteral("0561.*")));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("BbNext")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("DblcCodRet"), QStringLiteral("3533.*")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("aposentado"));
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Rendimentos isentos")));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("DgsRendimentosIsentos")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("isentos"));
    EXPECT_TRUE(programa.Rodando()) << programa.Termino().toStdString() << "\n" << programa.FimDoLog().toStdString();
}

} // namespace
