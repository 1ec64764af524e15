// What a clerk types at once into a date cell or a list is what is stored:
// dates typed over a new payment row of the payments abroad, a dependant's
// relation chosen in its list with the keys typed ahead.
#include "Passos.h"

namespace {

using janela::Condutor;
using janela::Linhas;

const QString kCnpj = QStringLiteral("11222333000181");

// New payment rows whose date was begun with one digit and left (Tab puts
// the caret in the revenue code, the date filled in with a January day):
// Shift+Tab goes back to the date, typed over at once, whole or with its
// slashes, and the row is finished with the same keys.
TEST(Escolhas, DatesTypedOverANewPaymentRowAreStoredAsTyped)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.exterior = true;
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("EMPRESA TESTE LTDA"), marcas));
    ASSERT_NO_FATAL_FAILURE(janela::BeneficiarioExterior(c, QStringLiteral("DE123456789")));
    for (const char *celula : {"20032013", "0422", "100", "10", "5000"}) {
        c.Digita(QString::fromLatin1(celula));
        c.Tecla(QStringLiteral("Tab"));
    }
    c.Digita(QStringLiteral("750"));
    c.Tecla(QStringLiteral("Tab"));
    const char *datas[] = {"05/11/2013", "15042013", "20082013"};
    for (const char *data : datas) {
        c.Teclas({QStringLiteral("1"), QStringLiteral("Tab"), QStringLiteral("shift+Tab")});
        c.Digita(QString::fromLatin1(data));
        c.Tecla(QStringLiteral("Tab"));
        for (const char *celula : {"0422", "100", "10", "5000"}) {
            c.Digita(QString::fromLatin1(celula));
            c.Tecla(QStringLiteral("Tab"));
        }
        c.Digita(QStringLiteral("750"));
        c.Tecla(QStringLiteral("Tab"));
        ASSERT_TRUE(c.EsperaTeclas());
        c.Foto(QStringLiteral("linha"));
    }
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    const auto linhas = Linhas(programa.Declaracao(kCnpj, 2013),
                               QStringLiteral("SELECT TVRE_DATA, TVRE_CD_RETENCAO, TVRE_CD_TIPO_RENDIMENTO, "
                                              "TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF "
                                              "FROM TB_VALOR_REMESSA ORDER BY TVRE_ID"));
    QStringList gravadas;
    for (const QStringList &l : linhas)
        gravadas << l.join(u'|');
    EXPECT_EQ(gravadas.join(u'\n').toStdString(), "2013-03-20|0422|100|10|5000.0000|750.0000\n"
                                                  "2013-11-05|0422|100|10|5000.0000|750.0000\n"
                                                  "2013-04-15|0422|100|10|5000.0000|750.0000\n"
                                                  "2013-08-20|0422|100|10|5000.0000|750.0000");
}

// Each dependant's relation chosen in its list with Alt+Down, Down, Down and
// Enter typed at once: the second line of the list ("04 - Filho(a)") for
// both, the second dependant's list counting from its empty box, not from
// the line the first dependant chose.
TEST(Escolhas, ARelationChosenInItsListWithTheKeysTypedAtOnceIsTheOneChosen)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.planoSaude = true;
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("EMPRESA TESTE LTDA"), marcas));
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Titular/Dependente")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCNPJOperadora")));
    for (const char *campo : {"11444777000161", "123455", "OPERADORA SAUDE NORVALIA", "45317828791", "HELENA TITULAR"}) {
        c.Digita(QString::fromLatin1(campo));
        c.Tecla(QStringLiteral("Tab"));
    }
    c.Valor(QStringLiteral("1000,00"));
    const struct {
        const char *cpf, *nome, *nascimento;
    } dependentes[] = {{"24681357928", "CAIO DEPENDENTE", "01022010"}, {"86288366757", "DORA DEPENDENTE", "15062005"}};
    for (const auto &d : dependentes) {
        ASSERT_TRUE(c.EsperaTeclas());
        ASSERT_TRUE(c.ClicaEm(QStringLiteral("btnIncluiDependente")));
        ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCPFDependente")));
        c.Digita(QString::fromLatin1(d.cpf));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QString::fromLatin1(d.nome));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QString::fromLatin1(d.nascimento));
        c.Teclas({QStringLiteral("Tab"), QStringLiteral("alt+Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                  QStringLiteral("Return"), QStringLiteral("Tab")});
        c.Valor(QStringLiteral("250,00"));
        ASSERT_TRUE(c.EsperaTeclas());
        c.Foto(QStringLiteral("dependente"));
    }
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    const auto linhas = Linhas(programa.Declaracao(kCnpj, 2013),
                               QStringLiteral("SELECT TPD_NR_PF_PJ, TPD_TPRD_CD FROM TB_PS_DEPENDENTE ORDER BY TPD_NR_PF_PJ"));
    QStringList gravadas;
    for (const QStringList &l : linhas)
        gravadas << l.join(u'|');
    EXPECT_EQ(gravadas.join(u'\n').toStdString(), "246813579|04\n862883667|04");
}

} // namespace
