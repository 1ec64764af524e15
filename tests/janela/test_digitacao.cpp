// Every key lands: whole records typed through the X server at 20 ms a key,
// as a clerk types them without waiting on the screen, are stored as typed,
// field by field.
#include "Passos.h"

namespace {

using janela::Banco;
using janela::Condutor;
using janela::Linhas;

const QStringList kMeses{QStringLiteral("JAN"), QStringLiteral("FEV"), QStringLiteral("MAR"), QStringLiteral("ABR"),
                         QStringLiteral("MAI"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
                         QStringLiteral("SET"), QStringLiteral("OUT"), QStringLiteral("NOV"), QStringLiteral("DEZ"),
                         QStringLiteral("13")};

// The columns of the month grid of a person under 0561, left to right.
const QStringList kColunas0561{QStringLiteral("VL_RENDIME"), QStringLiteral("VL_DEDUCAO_PO"), QStringLiteral("VL_DEDUCAO_PP"),
                               QStringLiteral("VL_DEDUCAO_DP"), QStringLiteral("VL_DEDUCAO_PA"), QStringLiteral("VL_RETIDO")};

// A different amount in every cell, some whole, some with cents, some with
// thousands, so that a key landing in the wrong cell shows.
QString Quantia(int mes, int coluna)
{
    if (coluna == 0)
        return QStringLiteral("%1,%2").arg(3000 + 17 * mes).arg(mes * 7 % 100, 2, 10, QLatin1Char('0'));
    if ((mes + coluna) % 3 == 0)
        return QString::number(10 * coluna + mes); // whole: Tab moves on
    return QStringLiteral("%1,%2").arg(coluna * 100 + mes).arg((mes * 13 + coluna) % 100, 2, 10, QLatin1Char('0'));
}

TEST(Digitacao, BeneficiaryRecordTypedThroughTheXServerIsStoredAsTyped)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));

    // The beneficiaries' page, the cursor on the CPF/CNPJ: the whole record
    // at once, the month grid row by row (December's last amount goes on to
    // the 13th salary's row).
    // The page puts the cursor in the CPF/CNPJ through a deferred step; the
    // record's keys, typed at once, wait for it.
    c.Tecla(QStringLiteral("alt+b"));
    c.Digita(QStringLiteral("11144477735"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("JOAO DA SILVA PEREIRA"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("0561"));
    c.Tecla(QStringLiteral("Tab"));
    for (int mes = 0; mes < 13; ++mes)
        for (int coluna = 0; coluna < kColunas0561.size(); ++coluna)
            c.Valor(Quantia(mes, coluna));
    c.Foto(QStringLiteral("beneficiario-digitado"));
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    c.Foto(QStringLiteral("fechada"));

    const QString arquivo = programa.Declaracao(QStringLiteral("11222333000181"), 2013);
    const auto beneficiarios = Linhas(arquivo, QStringLiteral("SELECT IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR FROM BENEFICIARIOS"));
    ASSERT_EQ(beneficiarios.size(), 1u);
    // A person is kind 1; the number is stored without its check digits.
    EXPECT_EQ(beneficiarios[0].join(u'|').toStdString(), "1|111444777|JOAO DA SILVA PEREIRA");

    QStringList colunas;
    for (const QString &col : kColunas0561)
        for (const QString &mes : kMeses)
            colunas << col + u'_' + mes;
    const auto itens = Linhas(arquivo, QStringLiteral("SELECT TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, ") + colunas.join(u',')
                                           + QStringLiteral(" FROM ZORV_ITENS"));
    ASSERT_EQ(itens.size(), 1u);
    const QStringList &item = itens[0];
    EXPECT_EQ(item.mid(0, 3).join(u'|').toStdString(), "0561|1|111444777");
    for (int coluna = 0; coluna < kColunas0561.size(); ++coluna)
        for (int mes = 0; mes < 13; ++mes)
            EXPECT_EQ(item.at(3 + coluna * 13 + mes).toStdString(), Banco(Quantia(mes, coluna)).toStdString())
                << qPrintable(colunas.at(coluna * 13 + mes)) << " digitado " << qPrintable(Quantia(mes, coluna));
}

// The keys typed while the program creates a declaration, right after the
// Enter that confirms it, are addressed by the X server to the dialogs that
// close meanwhile: they land in the declaration's fields all the same.
TEST(Digitacao, KeysTypedWhileADeclarationIsCreatedLandInItsFields)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    // The declaration opens with the caret in the declarant's name; Tab
    // goes to the CPF of the person responsible before the CNPJ.
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"),
                                                     QStringLiteral("EMPRESA TESTE LTDA"), {}, [&c] {
                                                         c.Tecla(QStringLiteral("Tab"));
                                                         c.Digita(QStringLiteral("52998224725"));
                                                     }));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("digitado-adiante"));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeRespNoCnpj"), QStringLiteral("529\\.?982\\.?247-?25")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeNome"), QStringLiteral("EMPRESA TESTE LTDA")));
}

// The import wizard (Ctrl+I from the main window) opens with the caret in
// the file's name: the path typed at once lands there whole.
TEST(Digitacao, APathTypedRightAfterCtrlILandsInTheImportWizard)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape")); // the start dialog, to the main window
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    const QString caminho = programa.Home() + QStringLiteral("/Declaracoes/ZORV-2013-11222333000181.DEC");
    c.Tecla(QStringLiteral("ctrl+i"));
    c.Digita(caminho);
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Importação de declaração")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("caminho-digitado"));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("EdArquivo"), QRegularExpression::escape(caminho)));
}

namespace {

// A company declaration open on its beneficiaries' page, a first person
// typed (number, name, code and the first amount), the cursor in the month
// grid.
void PrimeiroBeneficiario(Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    c.Digita(QStringLiteral("11144477735"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("JOAO DA SILVA PEREIRA"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("0561"));
    c.Tecla(QStringLiteral("Tab"));
    c.Valor(QStringLiteral("3000,00"));
    ASSERT_TRUE(c.EsperaTeclas());
}

// The next company typed at once after what opens its record: its CNPJ and
// name land in the new record's fields, and the stored person keeps hers.
void DigitaEmpresa(Condutor &c)
{
    c.Digita(QStringLiteral("33000167000101"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("DELTA SERVICOS TECNICOS SA"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("novo-digitado"));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("33\\.?000\\.?167/?0001-?01")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeNomeBenef"), QStringLiteral("DELTA SERVICOS TECNICOS SA")));
}

} // namespace

// Alt+Insert stores the person and opens a new record.
TEST(Digitacao, ARecordTypedRightAfterAltInsertLandsInTheNewRecord)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(PrimeiroBeneficiario(c));
    c.Tecla(QStringLiteral("alt+Insert"));
    ASSERT_NO_FATAL_FAILURE(DigitaEmpresa(c));
}

// Esc closes the beneficiary search (Ctrl+S; from its number, as the code
// box takes its Esc) and Alt+Insert, typed at once, is the page's: the keys
// after it land in the new record.
TEST(Digitacao, ARecordTypedRightAfterTheSearchIsClosedAndAltInsertLandsInTheNewRecord)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(PrimeiroBeneficiario(c));
    c.Tecla(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Pesquisar beneficiários.*")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DblcCodRet")));
    c.Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DbcbCPFCNPJ")));
    c.Foto(QStringLiteral("pesquisa"));
    c.Teclas({QStringLiteral("Escape"), QStringLiteral("alt+Insert")});
    ASSERT_NO_FATAL_FAILURE(DigitaEmpresa(c));
}

// A code typed while "CNPJ inválido" is up goes to the box, which takes no
// such key: Enter closes it, and the code lands nowhere (typed into the
// field after OK it would raise the box again). The caret is back in
// CPF/CNPJ, waiting for the right number.
TEST(Digitacao, KeysTypedWhileAMessageBoxIsUpAreTheBoxs)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    c.Digita(QStringLiteral("11222333000100")); // wrong check digits
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("0561"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("depois-do-aviso"));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("(?!.*0561).*")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DblcCodRet"), QStringLiteral("(?!.*0561).*")));
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a second box is up: " << c.JanelaAtiva().toStdString();
}

} // namespace
