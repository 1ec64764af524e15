// Every key lands: whole records typed through the X server at 20 ms a key,
// as a clerk types them without waiting on the screen, are stored as typed,
// field by field: also typed ahead of windows that open and close, after a
// message box or a question is answered, and after a click out of a field
// that refuses its value. The stored rows are held against what was typed.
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

// The first person's number, name and code, each followed by its Tab: the
// cursor ends in the month grid.
void DigitaPessoa(Condutor &c)
{
    c.Digita(QStringLiteral("11144477735"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("JOAO DA SILVA PEREIRA"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("0561"));
    c.Tecla(QStringLiteral("Tab"));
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
    DigitaPessoa(c);
    for (int mes = 0; mes < 13; ++mes)
        for (int coluna = 0; coluna < kColunas0561.size(); ++coluna)
            c.Valor(Quantia(mes, coluna));
    c.Foto(QStringLiteral("beneficiario-digitado"));

    // The beneficiary search closed with Esc from its number box, the caret
    // put in the code box: Alt+Insert
    // begins a new beneficiary in its CPF/CNPJ, and the CNPJ typed at once
    // is its number, not a code. Undo drops it again.
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.Clica(QStringLiteral("onde btnPesqBen")));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Pesquisar beneficiários de declarante")));
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Escape")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.Clica(QStringLiteral("onde DblcCodRet"), 10));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DblcCodRet")));
    c.Tecla(QStringLiteral("alt+Insert"));
    c.Digita(QStringLiteral("33000167000101"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContador"), QStringLiteral("2/2")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("33\\.?000\\.?167/?0001-?01")));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DblcCodRet"), QString()));
    c.Foto(QStringLiteral("novo-apos-pesquisa"));
    c.Tecla(QStringLiteral("alt+BackSpace"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContador"), QStringLiteral("1/1")));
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
    DigitaPessoa(c);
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

namespace {

// The beneficiary search (Ctrl+S), the cursor on its number.
void AbrePesquisa(Condutor &c)
{
    c.Tecla(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Pesquisar beneficiários.*")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DblcCodRet")));
    c.Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DbcbCPFCNPJ")));
    c.Foto(QStringLiteral("pesquisa"));
}

} // namespace

// Esc closes the beneficiary search and Alt+Insert, typed at once, is the
// page's: the keys after it land in the new record.
TEST(Digitacao, ARecordTypedRightAfterTheSearchIsClosedAndAltInsertLandsInTheNewRecord)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(PrimeiroBeneficiario(c));
    ASSERT_NO_FATAL_FAILURE(AbrePesquisa(c));
    c.Teclas({QStringLiteral("Escape"), QStringLiteral("alt+Insert")});
    ASSERT_NO_FATAL_FAILURE(DigitaEmpresa(c));
}

// The same while the window manager does not run (on a loaded machine it
// runs late): the closing search hands the keyboard to the window below
// itself, so that no key typed after Esc goes to a window that is gone.
TEST(Digitacao, ARecordTypedAfterTheSearchIsClosedLandsInTheNewRecordWhileTheWindowManagerIsLate)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(PrimeiroBeneficiario(c));
    ASSERT_NO_FATAL_FAILURE(AbrePesquisa(c));
    const Condutor::GerenciadorParado parado(c);
    ASSERT_TRUE(parado.Parado()) << "o gerenciador de janelas não é deste teste";
    c.Teclas({QStringLiteral("Escape"), QStringLiteral("alt+Insert")});
    ASSERT_NO_FATAL_FAILURE(DigitaEmpresa(c));
}

namespace {

// A new declaration's first beneficiary with a CNPJ of wrong check digits
// typed in CPF/CNPJ, the caret still there.
void CnpjErrado(Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    c.Digita(QStringLiteral("11222333000100"));
}

} // namespace

// A code typed while "CNPJ inválido" is up goes to the box, which takes no
// such key: Enter closes it, and the code lands nowhere (typed into the
// field after OK it would raise the box again). The caret is back in
// CPF/CNPJ, waiting for the right number.
TEST(Digitacao, KeysTypedWhileAMessageBoxIsUpAreTheBoxs)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(CnpjErrado(c));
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

// While "CNPJ inválido" is up and the window manager does not run, the X
// server hands the keyboard to the main window under the box (a window
// manager that gives the activation back late, or to the window below). The
// box is answered all the same; as it goes, the main window has the X
// keyboard already and no FocusIn comes: Qt is left with no focus widget,
// and every key and shortcut would go nowhere. The field that had the
// cursor takes it at once, and what is typed next lands there.
TEST(Digitacao, TheKeyboardHandedToTheWindowUnderABoxGoesToTheFieldOnceTheBoxIsAnswered)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(CnpjErrado(c));
    c.Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(c.Ate(QStringLiteral("a caixa do CNPJ não veio"), [&] {
        const QString ativa = c.Pergunta(QStringLiteral("ativa"));
        return ativa.startsWith(QStringLiteral("FormMessageZorv\t")) && c.JanelaDoTeclado() == ativa.section(u'\t', 1);
    }));
    const Condutor::GerenciadorParado parado(c);
    ASSERT_TRUE(parado.Parado()) << "o gerenciador de janelas não é deste teste";
    ASSERT_TRUE(c.DaTeclado(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Erro")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    c.Foto(QStringLiteral("campo-com-o-teclado"));
    c.Tecla(QStringLiteral("ctrl+a"));
    c.Digita(QStringLiteral("11222333000181"));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("11\\.?222\\.?333/?0001-?81")));
}

// A click out of a field whose value is refused leaves the cursor in the
// field: the press that would have moved it is not handed to what was
// clicked, so the month cell clicked opens no editor and the keys typed after
// the message's OK replace the refused number. (With the focus put back at
// once, the press reached the grid afterwards and its editor took "123".)
TEST(Digitacao, AClickOutOfARefusedFieldLeavesTheKeysToTheField)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(CnpjErrado(c));
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.Clica(QStringLiteral("celula DgrRendimentosDeducoes 1 1"))); // January's income
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
    c.Foto(QStringLiteral("recusa"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    c.Digita(QStringLiteral("52998224725"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("depois"));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("529\\.?982\\.?247-?25")));
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a second box is up: " << c.JanelaAtiva().toStdString();
}

// On the smallest screen the declarant's page is taller than its window:
// each field Tab brings the cursor to is scrolled into view, so that what the
// clerk types lands where the clerk sees it.
TEST(Digitacao, EachFieldTabReachesOnTheSmallestScreenIsInView)
{
    JANELA_INICIA_EM(QStringLiteral("800x600"));
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNome")));
    // What the clerk types in each field before its Tab: the CPF of the
    // person responsible, the amending radios, then the one who fills it in.
    const char *const digitados[] = {"", "52998224725", "", "11144477735", "MARIA DAS DORES", "61", "33334444", "12",
                                     "33335555"};
    QStringList vistos;
    for (size_t i = 0; i < std::size(digitados); ++i) {
        c.Digita(QString::fromLatin1(digitados[i]));
        c.Tecla(QStringLiteral("Tab"));
        ASSERT_TRUE(c.EsperaTeclas());
        const QString foco = c.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0);
        vistos << foco;
        const QRect onde = janela::Condutor::Retangulo(c.Pergunta(QStringLiteral("onde ") + foco));
        // Wholly in view, not a sliver of it at the window's edge.
        EXPECT_GE(onde.height(), 15) << foco.toStdString() << " after " << (i + 1) << " Tab";
    }
    c.Foto(QStringLiteral("ultimo-campo"));
    // The walk went down the whole page, to the e-mail of the one who fills it in.
    EXPECT_EQ(vistos.last().toStdString(), "DeEmail") << vistos.join(u' ').toStdString();
}

// A new company declaration that pays abroad, its beneficiary abroad stored
// and the cursor in its payments grid.
void BeneficiarioNoExterior(janela::Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.exterior = true;
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA"), marcas));
    ASSERT_NO_FATAL_FAILURE(janela::BeneficiarioExterior(c, QStringLiteral("DE123456789")));
}

// A payment abroad whose three lists (revenue code, kind of income, form of
// taxation) are each chosen with Enter, the list opened by F4, by Alt+Down
// or by typing the code: Enter chooses and goes on to the next cell, as Tab
// does, and the row is written whole when it is left. (Enter once left the
// grid, which wrote the row still half typed and refused it.)
TEST(Digitacao, EnterInTheListsOfAPaymentAbroadGoesOnToTheNextCell)
{
    JANELA_INICIA_EM(QStringLiteral("800x600"));
    ASSERT_NO_FATAL_FAILURE(BeneficiarioNoExterior(c));

    const QStringList primeiro{QStringLiteral("Down"), QStringLiteral("Return")};
    const struct {
        const char *data;
        QStringList abre[3]; // the keys that open each list; the codes typed open it themselves
    } casos[] = {
        {"20032013", {{QStringLiteral("F4")}, {QStringLiteral("F4")}, {QStringLiteral("F4")}}},
        {"21032013", {{QStringLiteral("alt+Down")}, {QStringLiteral("alt+Down")}, {QStringLiteral("alt+Down")}}},
        {"22032013", {{}, {}, {}}},
    };
    for (const auto &caso : casos) {
        c.Digita(QString::fromLatin1(caso.data));
        c.Tecla(QStringLiteral("Tab"));
        const QString codigos[] = {QStringLiteral("0422"), QStringLiteral("100"), QStringLiteral("10")};
        for (int lista = 0; lista < 3; ++lista) {
            if (caso.abre[lista].isEmpty()) {
                c.Digita(codigos[lista]);
                c.Tecla(QStringLiteral("Return"));
            } else {
                c.Teclas(caso.abre[lista] + primeiro); // the first line of each list
            }
        }
        c.Valor(QStringLiteral("5000"));
        c.Valor(QStringLiteral("750"));
    }
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("exterior-enter"));
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a box is up: " << c.JanelaAtiva().toStdString();
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));

    const auto pagamentos = Linhas(programa.Declaracao(QStringLiteral("11222333000181"), 2013),
                                   QStringLiteral("SELECT TVRE_DATA, TVRE_CD_RETENCAO, TVRE_CD_TIPO_RENDIMENTO, "
                                                  "TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF "
                                                  "FROM TB_VALOR_REMESSA ORDER BY TVRE_DATA"));
    QStringList vistos;
    for (const QStringList &p : pagamentos)
        vistos << p.join(u'|');
    EXPECT_EQ(vistos.join(u'\n').toStdString(),
              "2013-03-20|0422|100|10|5000.0000|750.0000\n2013-03-21|0422|100|10|5000.0000|750.0000\n"
              "2013-03-22|0422|100|10|5000.0000|750.0000");
}

// A negative amount (only a paste brings one: here copied from the state's
// field) pasted over a stored payment's amount or tax is refused as its cell
// is left (the tax, the grid's last cell, by Tab, which goes on to a new
// row); the clerk answers the box and types the right amount at once: it
// replaces the refused one in the same row, and the other stays as stored.
void CorrigeNegativo(int coluna, const QString &certo, const char *gravado)
{
    JANELA_INICIA_EM(QStringLiteral("800x600"));
    ASSERT_NO_FATAL_FAILURE(BeneficiarioNoExterior(c));
    for (const char *celula : {"20032013", "0422", "100", "10"}) {
        c.Digita(QString::fromLatin1(celula));
        c.Tecla(QStringLiteral("Tab"));
    }
    c.Valor(QStringLiteral("1000"));
    c.Valor(QStringLiteral("150"));
    ASSERT_TRUE(c.EsperaTeclas());

    // The state's field: "-5,00" typed after its text, copied and taken
    // away again. With the cursor in the payments the page shows two rows of
    // the longest descriptions: on this screen the fields above them are
    // scrolled away, and the clerk brings the field back with the wheel over
    // the payments' buttons.
    for (int volta = 0; volta < 20 && janela::Condutor::Retangulo(c.Pergunta(QStringLiteral("onde edtEstado"))).isEmpty();
         ++volta) {
        const QPoint botoes =
            janela::Condutor::Retangulo(c.Pergunta(QStringLiteral("onde pnlBotoesValores"))).center();
        ASSERT_EQ(tela.X(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                     QString::number(botoes.x()), QString::number(botoes.y()),
                                                     QStringLiteral("click"), QStringLiteral("4")})
                      .codigo,
                  0);
        ASSERT_TRUE(c.EsperaTeclas());
    }
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("edtEstado")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtEstado")));
    c.Tecla(QStringLiteral("End"));
    c.Digita(QStringLiteral("-5,00"));
    c.Teclas({QStringLiteral("shift+Left"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left"),
              QStringLiteral("shift+Left"), QStringLiteral("shift+Left"), QStringLiteral("ctrl+c"),
              QStringLiteral("BackSpace")});
    ASSERT_TRUE(c.Clica(QStringLiteral("celula grdValores 1 %1").arg(coluna)));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("grdValores")));
    c.Digita(QStringLiteral("9")); // the cell's editor, opened
    c.Teclas({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v"), QStringLiteral("Tab"), QStringLiteral("Return")});
    c.Valor(certo);
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("exterior-negativo-%1").arg(coluna));
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a box is up: " << c.JanelaAtiva().toStdString();
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));

    const auto pagamentos = Linhas(programa.Declaracao(QStringLiteral("11222333000181"), 2013),
                                   QStringLiteral("SELECT TVRE_DATA, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF FROM TB_VALOR_REMESSA"));
    ASSERT_EQ(pagamentos.size(), 1u);
    EXPECT_EQ(pagamentos[0].join(u'|').toStdString(), gravado);
}

TEST(Digitacao, TheAmountTypedRightAfterARefusedNegativeOneLandsInItsCell)
{
    const struct {
        int coluna; // of the grid, its row marker first
        const char *certo;
        const char *gravado;
    } casos[] = {
        {5, "2000", "2013-03-20|2000.0000|150.0000"}, // the amount paid
        {6, "250", "2013-03-20|1000.0000|250.0000"},  // the tax, the last cell
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.coluna);
        CorrigeNegativo(caso.coluna, QString::fromLatin1(caso.certo), caso.gravado);
    }
}

// A beneficiary of the declarant stored (1/1, the cursor in its CPF/CNPJ):
// Alt+Delete asks "Confirmação" and "s" answers it, typed at once with the
// next company: the keys after the "s" land in the record shown next.
TEST(Digitacao, ARecordTypedRightAfterTheDeleteQuestionLandsInTheNextRecord)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(PrimeiroBeneficiario(c));
    c.Tecla(QStringLiteral("alt+Insert"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContador"), QStringLiteral("2/2")));
    c.Tecla(QStringLiteral("alt+BackSpace"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContador"), QStringLiteral("1/1")));
    c.Teclas({QStringLiteral("alt+Delete"), QStringLiteral("s")});
    ASSERT_NO_FATAL_FAILURE(DigitaEmpresa(c));
    // A fresh record, not the deleted person's typed over: no code.
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DblcCodRet"), QString()));
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a box is up: " << c.JanelaAtiva().toStdString();
}

// A new declaration whose payer keeps judicial deposits, its court page
// (Alt+J) and a new process's number typed in it.
void NumeroDoProcesso(janela::Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.depositaria = true;
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA"), marcas));
    c.Tecla(QStringLiteral("alt+j"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNrProcesso")));
    c.Digita(QStringLiteral("00012345620135100001"));
}

// A new process of a declaration whose payer keeps judicial deposits
// (Alt+J): its number, and "Federal" chosen in the court with Down. The
// next Down ("Trabalho") asks "Alterar código de receita" and "s" answers
// it; Tab leaves the court, whose notice ("Informação", once per visit)
// Enter closes; the lawyer's CPF and name follow: each box takes its own
// key, and the keys after it land in the lawyer's fields, whether the clerk
// looks up for each box or types them all at once. (Without the Enter, the
// notice takes the CPF and the name up to its space, which closes it, and
// the numbers-only CPF refuses the rest: both fields stay empty.)
void DigitaAdvogado(janela::Condutor &c, bool esperaCaixas)
{
    ASSERT_NO_FATAL_FAILURE(NumeroDoProcesso(c));
    if (esperaCaixas) {
        c.Teclas({QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Down")});
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Alterar código de receita")));
        c.Teclas({QStringLiteral("s"), QStringLiteral("Tab")});
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Informação")));
        c.Tecla(QStringLiteral("Return"));
    } else {
        c.Teclas({QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("s"),
                  QStringLiteral("Tab"), QStringLiteral("Return")});
    }
    c.Digita(QStringLiteral("52998224725"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("PEDRO ADVOGADO"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("advogado"));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("cmbTipoProcesso"), QStringLiteral("Trabalho")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DblcCodRet"), QStringLiteral("5936")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjAdvogado"), QStringLiteral("529\\.?982\\.?247-?25")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeNomeAdvogado"), QStringLiteral("PEDRO ADVOGADO")));
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a box is up: " << c.JanelaAtiva().toStdString();
}

// A process number of 14 characters, the length of a CNPJ: "Fechar" and the
// declaration opened again, twice (each close writes the process the court
// page shows), and the page still shows it whole. It was read back as a
// CNPJ's and lost its last two characters at the second close.
TEST(Digitacao, AProcessNumberIsShownWholeEachTimeTheDeclarationIsOpenedAgain)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.depositaria = true;
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA"), marcas));
    const QString numero = QStringLiteral("8v82h802kj3686");
    c.Tecla(QStringLiteral("alt+j"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNrProcesso")));
    c.Digita(numero);
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Tab")}); // "Federal"
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Informação")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjAdvogado")));
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
        c.Tecla(QStringLiteral("ctrl+a"));
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Abrir declaração")));
        c.Tecla(QStringLiteral("Return"));
        ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNome")));
        c.Tecla(QStringLiteral("alt+j"));
        EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeNrProcesso"), numero));
        EXPECT_TRUE(c.EsperaTexto(QStringLiteral("cmbTipoProcesso"), QStringLiteral("Federal")));
        c.Foto(QStringLiteral("reaberta-%1").arg(volta));
    }
}

TEST(Digitacao, TheLawyerTypedRightAfterTheCourtsQuestionAndNoticeLandsInItsFields)
{
    JANELA_INICIA();
    DigitaAdvogado(c, true);
}

TEST(Digitacao, TheLawyerTypedAtOnceWithTheCourtsQuestionAndNoticeLandsInItsFields)
{
    JANELA_INICIA();
    DigitaAdvogado(c, false);
}

} // namespace

namespace {

// A new process of a declaration whose payer keeps judicial deposits, its
// number typed and "Trabalho" chosen in the court ("Alterar código de
// receita" answered "s"); the main window has the keyboard back, the cursor
// still in the court.
void ProcessoNaJustica(janela::Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(NumeroDoProcesso(c));
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Down")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Alterar código de receita")));
    c.Tecla(QStringLiteral("s"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("cmbTipoProcesso")));
}

} // namespace

// The court's notice ("Informação", once per visit) comes up on the Tab that
// leaves the court, where a clerk who has not met it yet types on: the
// lawyer's CPF and name typed before the box was on the screen (the window
// manager held it back) are the page's, not the box's, and land in the
// lawyer's fields once the box is answered; Enter, typed once the box is up,
// is the box's.
TEST(Digitacao, KeysTypedBeforeTheCourtsNoticeIsUpLandInTheLawyersFields)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(ProcessoNaJustica(c));
    {
        const Condutor::GerenciadorParado parado(c);
        ASSERT_TRUE(parado.Parado()) << "o gerenciador de janelas não é deste teste";
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("52998224725"));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("PEDRO ADVOGADO"));
    }
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Informação")));
    c.Foto(QStringLiteral("aviso"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("advogado"));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjAdvogado"), QStringLiteral("529\\.?982\\.?247-?25")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeNomeAdvogado"), QStringLiteral("PEDRO ADVOGADO")));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeNomeAdvogado")));
}

namespace {

using janela::NoOperadorDoPlano;

} // namespace

// The health plan's operator and holder as a clerk types them on a loaded
// machine, every value right after the one before it, no Tab after a number
// that fills its field: the key the full field refuses goes on to the next
// field within that key and is typed there, and the keys behind it follow.
// (The ANS registration and the name typed after a full CNPJ were lost to
// it.)
TEST(Digitacao, ValuesTypedRightAfterAFullNumberLandInTheNextFieldsOnALoadedMachine)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(NoOperadorDoPlano(c));
    {
        janela::Carga carga;
        ASSERT_TRUE(carga.Iniciou()) << "stress-ng não iniciou (pacote stress-ng)";
        c.Digita(QStringLiteral("11444777000161123455OPERADORA SAUDE NORVALIA"));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("45317828791HELENA TITULAR"));
        ASSERT_TRUE(c.EsperaTeclas());
    }
    c.Foto(QStringLiteral("operadora-e-titular"));
    // Every key has landed (EsperaTeclas): what the page shows now stays.
    EXPECT_EQ(c.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0).toStdString(), "edtNomeTitular");
    const struct {
        const char *campo, *texto;
    } campos[] = {{"edtCNPJOperadora", "11.444.777/0001-61"},
                  {"edtRegistroANS", "12345-5"},
                  {"edtNomeOperadora", "OPERADORA SAUDE NORVALIA"},
                  {"edtCPFTitular", "453.178.287-91"},
                  {"edtNomeTitular", "HELENA TITULAR"}};
    for (const auto &campo : campos)
        EXPECT_EQ(c.Pergunta(QStringLiteral("texto ") + QLatin1String(campo.campo)).toStdString(), campo.texto) << campo.campo;
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    const auto plano = Linhas(programa.Declaracao(QStringLiteral("11222333000181"), 2013),
                              QStringLiteral("SELECT O.TPO_NR_PF_PJ, O.TPO_REGISTRO_ANS, T.TPT_NR_PF_PJ FROM TB_PS_OPERADORA O "
                                             "JOIN TB_PS_TITULAR T ON T.TPT_TPO_ID = O.TPO_ID"));
    ASSERT_EQ(plano.size(), 1u);
    EXPECT_EQ(plano[0].join(u'|').toStdString(), "114447770001|123455|453178287");
}

// What a clerk typed into a field stays there when another program takes the
// keyboard for a moment (a calculator, a message) and gives it back: the rest
// of the number typed afterwards completes it.
TEST(Digitacao, ANumberResumedAfterAnotherProgramHadTheKeyboardIsStoredWhole)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(NoOperadorDoPlano(c));
    c.Digita(QStringLiteral("1144477"));
    ASSERT_TRUE(c.EsperaTeclas());
    QProcess outro;
    outro.setProcessEnvironment(tela.Ambiente());
    outro.start(QStringLiteral("xmessage"), {QStringLiteral("outro programa")});
    ASSERT_TRUE(outro.waitForStarted()) << "xmessage não iniciou (pacote x11-utils)";
    ASSERT_TRUE(c.Ate(QStringLiteral("another program has the keyboard"),
                      [&] { return c.Pergunta(QStringLiteral("ativa")) == QStringLiteral("-"); }));
    outro.kill();
    outro.waitForFinished();
    ASSERT_TRUE(c.Ate(QStringLiteral("the program has the keyboard again"), [&] {
        const QString ativa = c.Pergunta(QStringLiteral("ativa"));
        return !ativa.isEmpty() && ativa != QStringLiteral("-");
    }));
    c.Digita(QStringLiteral("7000161123455"));
    ASSERT_TRUE(c.EsperaTeclas());
    EXPECT_EQ(c.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0).toStdString(), "edtRegistroANS");
    EXPECT_EQ(c.Pergunta(QStringLiteral("texto edtCNPJOperadora")).toStdString(), "11.444.777/0001-61");
    EXPECT_EQ(c.Pergunta(QStringLiteral("texto edtRegistroANS")).toStdString(), "123455");
}

// A revenue code the list does not hold, typed in a payment abroad and left
// with Tab, is told as such ("Código de receita inválido", a box of its
// own); the box's Enter gives the keyboard back to the code's cell, its list
// closed and back to the row's code, and the row typed at once after it is
// the payment's: the right code replaces the wrong one, and the
// beneficiary's fields above the grid keep what they had.
TEST(Digitacao, TheRowTypedRightAfterAnUnknownRevenueCodeAbroadIsThePayments)
{
    JANELA_INICIA_EM(QStringLiteral("800x600"));
    ASSERT_NO_FATAL_FAILURE(BeneficiarioNoExterior(c));
    c.Digita(QStringLiteral("20032013"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("9999"));
    c.Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
    c.Foto(QStringLiteral("codigo-desconhecido"));
    c.Tecla(QStringLiteral("Return"));
    for (const char *codigo : {"0422", "100", "10"}) {
        c.Digita(QString::fromLatin1(codigo));
        c.Tecla(QStringLiteral("Return"));
    }
    c.Valor(QStringLiteral("5000"));
    c.Valor(QStringLiteral("750"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("linha-digitada"));
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a box is up: " << c.JanelaAtiva().toStdString();
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("edtNIF"), QStringLiteral("DE123456789")));
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));

    const QString arquivo = programa.Declaracao(QStringLiteral("11222333000181"), 2013);
    QStringList vistos;
    for (const QStringList &p : Linhas(arquivo, QStringLiteral("SELECT TVRE_DATA, TVRE_CD_RETENCAO, TVRE_CD_TIPO_RENDIMENTO, "
                                                               "TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, "
                                                               "TVRE_VL_IRRF FROM TB_VALOR_REMESSA")))
        vistos << p.join(u'|');
    EXPECT_EQ(vistos.join(u'\n').toStdString(), "2013-03-20|0422|100|10|5000.0000|750.0000");
    QStringList nifs;
    for (const QStringList &p : Linhas(arquivo, QStringLiteral("SELECT TREM_NIF FROM TB_REMESSA")))
        nifs << p.join(u'|');
    EXPECT_EQ(nifs.join(u'\n').toStdString(), "DE123456789");
}

// A number refused as CPF/CNPJ is left is kept on screen once its box is
// answered, selected, so that the right number typed at once replaces it.
TEST(Digitacao, ARefusedNumberStaysSelectedForTheCorrectionTypedAfterItsBox)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    c.Digita(QStringLiteral("77788899900"));
    c.Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
    c.Foto(QStringLiteral("cpf-recusado"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("depois-da-caixa"));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("777\\.?888\\.?999-?00")));
    // The correction replaces the whole refused text.
    c.Digita(QStringLiteral("11144477735"));
    c.Tecla(QStringLiteral("Tab"));
    EXPECT_TRUE(c.EsperaFoco(QStringLiteral("DeNomeBenef")));
    EXPECT_TRUE(c.EsperaTexto(QStringLiteral("DeCpfCnpjBenef"), QStringLiteral("111\\.444\\.777-35")));
}

// A person under 6904 typed up to the month grid's "Dependentes" and deleted
// there (Alt+Delete, "s"): the next record (Alt+Insert) typed at once, its
// code 6904 and Tab, puts its first amount in the income of January, where
// the grid of a new record starts, not in the column the deleted one's caret
// stood on once the columns are laid out again.
TEST(Digitacao, ANewRecordsFirstAmountAfterADeletionInItsGridIsItsIncome)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA")));
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    const auto pessoa = [&c](const char *cpf, const char *nome) {
        c.Digita(QString::fromLatin1(cpf));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QString::fromLatin1(nome));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("6904"));
        c.Tecla(QStringLiteral("Tab"));
    };
    pessoa("11144477735", "JOAO DA SILVA PEREIRA");
    // Income and official pension: the caret ends on "Dependentes".
    for (const char *valor : {"3000,00", "100,00"})
        c.Valor(QString::fromLatin1(valor));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("dependentes"));
    c.Teclas({QStringLiteral("alt+Delete"), QStringLiteral("s")});
    c.Tecla(QStringLiteral("alt+Insert"));
    pessoa("52998224725", "PEDRO DE SOUZA");
    c.Valor(QStringLiteral("20000,00"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("novo-digitado"));
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));

    const QString arquivo = programa.Declaracao(QStringLiteral("11222333000181"), 2013);
    QStringList vistos;
    for (const QStringList &p : Linhas(arquivo, QStringLiteral("SELECT E_NR_PF_PJ, VL_RENDIME_JAN, VL_DEDUCAO_PO_JAN, "
                                                               "VL_DEDUCAO_DP_JAN FROM ZORV_ITENS")))
        vistos << p.join(u'|');
    EXPECT_EQ(vistos.join(u'\n').toStdString(),
              ("529982247|" + Banco(QStringLiteral("20000,00")) + u'|' + Banco(QStringLiteral("0")) + u'|'
               + Banco(QStringLiteral("0")))
                  .toStdString());
}

namespace {

// A page of records with its first beneficiary typed and stored on the
// first Alt+Insert: the beneficiaries' page, a fund's or a process's.
struct PaginaDeRegistros {
    const char *nome;
    const char *codigo; // the revenue code of its beneficiaries
    int vezes;          // records typed after Alt+Insert
    janela::Marcas marcas;
    std::function<void(Condutor &)> abre; // up to the first beneficiary's CPF
};

// Alt+Insert, then the next person typed at once, as a clerk types on
// without looking up: CPF, name, code and the first amount. The keys land
// in the new record, and the menu bar never takes the keyboard (a lone
// Alt's release there would leave it in the bar: the name typed after
// fires the menus' items).
void DigitaNovo(Condutor &c, const QString &janelaPrincipal, const QStringList &antes, const QString &cpf,
                const QString &nome, const char *codigo)
{
    c.Teclas(QStringList(antes) << QStringLiteral("alt+Insert"));
    c.Digita(cpf);
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(nome);
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QString::fromLatin1(codigo));
    c.Tecla(QStringLiteral("Tab"));
    c.Valor(QStringLiteral("1500,00"));
    ASSERT_TRUE(c.EsperaTeclas());
    const QString foco = c.Pergunta(QStringLiteral("foco"));
    EXPECT_EQ(foco.section(u'\t', 1, 1).toStdString(), janelaPrincipal.toStdString()) << "focus: " << foco.toStdString();
    EXPECT_NE(foco.section(u'\t', 0, 0).toStdString(), "ActionMainMenuBar1");
    EXPECT_TRUE(c.JanelaAtiva().contains(QStringLiteral("Versão"))) << "a window is up: " << c.JanelaAtiva().toStdString();
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("DeNomeBenef"), nome));
}

} // namespace

// Alt+Insert with a record typed at once, many times in a row on every page
// of records, and right after a deletion's question and after the writing
// wizard closed: every record typed is stored, none lost to the menu bar.
TEST(Digitacao, EveryRecordTypedRightAfterAltInsertIsStoredAndNoMenuOpens)
{
    const auto processo = [](Condutor &c) {
        c.Tecla(QStringLiteral("alt+j"));
        ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNrProcesso")));
        c.Digita(QStringLiteral("00012345620135100001"));
        c.Teclas({QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Tab")});
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Informação")));
        c.Tecla(QStringLiteral("Return"));
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
        for (const char *campo : {"52998224725", "PEDRO ADVOGADO"}) {
            c.Digita(QString::fromLatin1(campo));
            c.Tecla(QStringLiteral("Tab"));
        }
    };
    janela::Marcas fundo, depositaria;
    fundo.fundo = true;
    depositaria.depositaria = true;
    const PaginaDeRegistros paginas[] = {
        {"beneficiarios", "0561", 15, {}, [](Condutor &c) {
             c.Tecla(QStringLiteral("alt+b"));
             ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
         }},
        {"fundo", "3426", 6, fundo, [](Condutor &c) {
             c.Tecla(QStringLiteral("alt+u"));
             ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCnpjFundo")));
             for (const char *campo : {"44455566000183", "FUNDO NORVALIA RENDA FIXA"}) {
                 c.Digita(QString::fromLatin1(campo));
                 c.Tecla(QStringLiteral("Tab"));
             }
         }},
        {"processo", "5928", 6, depositaria, processo},
    };
    for (const PaginaDeRegistros &pagina : paginas) {
        SCOPED_TRACE(pagina.nome);
        JANELA_INICIA();
        ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
        ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"),
                                                         QStringLiteral("EMPRESA TESTE LTDA"), pagina.marcas));
        ASSERT_NO_FATAL_FAILURE(pagina.abre(c));
        c.Digita(QStringLiteral("11144477735"));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("JOAO DA SILVA PEREIRA"));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QString::fromLatin1(pagina.codigo));
        c.Tecla(QStringLiteral("Tab"));
        c.Valor(QStringLiteral("3000,00"));
        ASSERT_TRUE(c.EsperaTeclas());
        const QString janelaPrincipal = c.Pergunta(QStringLiteral("foco")).section(u'\t', 1, 1);
        QStringList nomes{QStringLiteral("JOAO DA SILVA PEREIRA")};
        for (int i = 1; i <= pagina.vezes; ++i) {
            SCOPED_TRACE(i);
            nomes << QStringLiteral("PESSOA ") + QString(3, QChar(u'A' + i));
            ASSERT_NO_FATAL_FAILURE(DigitaNovo(c, janelaPrincipal, {}, janela::Cpf(100200300 + 7919 * i), nomes.last(), pagina.codigo));
        }
        if (QLatin1String(pagina.nome) == QLatin1String("beneficiarios")) {
            // The last one deleted ("s" answers the question), the next typed at once.
            nomes.removeLast();
            nomes << QStringLiteral("DEPOIS DA EXCLUSAO");
            ASSERT_NO_FATAL_FAILURE(DigitaNovo(c, janelaPrincipal, {QStringLiteral("alt+Delete"), QStringLiteral("s")},
                                               janela::Cpf(300200100), nomes.last(), pagina.codigo));
            // The writing wizard (Ctrl+G) stores the record; Esc closes it.
            c.Tecla(QStringLiteral("ctrl+g"));
            ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Gravação da declaração")));
            nomes << QStringLiteral("DEPOIS DA GRAVACAO");
            ASSERT_NO_FATAL_FAILURE(DigitaNovo(c, janelaPrincipal, {QStringLiteral("Escape")}, janela::Cpf(400500600),
                                               nomes.last(), pagina.codigo));
        }
        c.Foto(QStringLiteral("registros-") + QLatin1String(pagina.nome));
        ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
        QStringList guardados;
        for (const QStringList &b : Linhas(programa.Declaracao(QStringLiteral("11222333000181"), 2013),
                                           QStringLiteral("SELECT NM_NM_EMPR FROM BENEFICIARIOS WHERE IN_PF_PJ = 1")))
            guardados << b.join(u'|');
        guardados.removeAll(QStringLiteral("PEDRO ADVOGADO"));
        guardados.sort();
        nomes.sort();
        EXPECT_EQ(guardados.join(u'\n').toStdString(), nomes.join(u'\n').toStdString());
    }
}

// The health plan's operator half typed (its CNPJ only): Ctrl+G asks the
// operator first and "Número de registro na ANS ausente." comes up; its
// Enter, Esc and Ctrl+G typed at once ask again. Once the operator is whole,
// Ctrl+G, the menu's "Gravar declaração…" and Ctrl+E ("Verificação de
// pendências", closed while its check runs and once it has ended) each open
// their window, and the keys typed after each window closes land in the field
// the command found the cursor in, without a click.
class PlanoNaTela : public ::testing::TestWithParam<const char *> {};

TEST_P(PlanoNaTela, TheHealthPlansCommandsWorkAfterTheMissingRegistrationsBoxAndKeysStayInItsField)
{
    JANELA_INICIA_EM(QString::fromLatin1(GetParam()));
    ASSERT_NO_FATAL_FAILURE(NoOperadorDoPlano(c));
    c.Digita(QStringLiteral("11444777000161"));
    c.Tecla(QStringLiteral("ctrl+g"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
    c.Foto(QStringLiteral("ans-ausente"));
    c.Teclas({QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("ctrl+g")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Erro")));
    c.Foto(QStringLiteral("ans-ausente-de-novo"));
    c.Tecla(QStringLiteral("Return"));
    c.Digita(QStringLiteral("123455"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("OPERADORA"));
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtRegistroANS"), QStringLiteral("12345-?5")));
    const struct {
        QStringList teclas;
        const char *janela;
        QStringList fecha;
        const char *digitado;
        bool lido; // the window closed once its check has ended, or at once
    } comandos[] = {
        {{QStringLiteral("ctrl+g")}, "Gravação da declaração", {QStringLiteral("Escape")}, "SAUDE", false},
        {{QStringLiteral("alt+d"), QStringLiteral("g")}, "Gravação da declaração", {QStringLiteral("Escape")}, "NORVALIA", false},
        {{QStringLiteral("ctrl+e")}, "Verificação de pendências", {QStringLiteral("alt+F4")}, "PENDENCIAS", false},
        {{QStringLiteral("ctrl+e")}, "Verificação de pendências", {QStringLiteral("alt+F4")}, "LIDAS", true},
    };
    for (const auto &comando : comandos) {
        SCOPED_TRACE(comando.digitado);
        c.Teclas(comando.teclas);
        ASSERT_TRUE(c.EsperaJanela(QString::fromUtf8(comando.janela)));
        if (comando.lido) {
            ASSERT_TRUE(c.EsperaTexto(QStringLiteral("PnVerificados"), QStringLiteral("1")));
        }
        // Closed, and the field typed on at once: the name comes back to the
        // field selected, as a window active again gives it, or with its
        // caret where the clerk left it (after the word typed before); either
        // way the word typed ends it.
        c.Teclas(comando.fecha);
        c.Digita(QString::fromLatin1(comando.digitado));
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
        ASSERT_TRUE(c.EsperaTeclas());
        EXPECT_TRUE(c.EsperaFoco(QStringLiteral("edtNomeOperadora")));
        ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeOperadora"), QStringLiteral("(OPERADORA|SAUDE|NORVALIA|PENDENCIAS)*") + QLatin1String(comando.digitado)));
    }
    c.Foto(QStringLiteral("operadora"));
}

INSTANTIATE_TEST_SUITE_P(Digitacao, PlanoNaTela, ::testing::Values("1366x768", "800x600"),
                         [](const auto &info) { return info.index == 0 ? "Common" : "Smallest"; });

// A whole health plan by the keys alone, as a clerk without a mouse types it:
// an operator with its holder, whose amount goes on by Tab to the dependants'
// "+"; three dependants typed one after the other, each amount beginning the
// next row; the new row left by Esc, and Shift+Tab back to the list, where
// the arrows choose the second dependant typed, Enter takes it to the fields
// and every field of it is typed over, stored as Shift+Tab goes back to the
// list; the third dependant chosen there and deleted from the "×" two stops
// back, its question answered; then back by Shift+Tab to the operator's name,
// a second operator with Alt+Insert and its holder. The file is read back.
class PlanoPorTeclas : public ::testing::TestWithParam<const char *> {};

TEST_P(PlanoPorTeclas, AWholeHealthPlanIsTypedChangedAndDeletedByKeysAlone)
{
    JANELA_INICIA_EM(QString::fromLatin1(GetParam()));
    ASSERT_NO_FATAL_FAILURE(NoOperadorDoPlano(c));
    const auto campos = [&c](std::initializer_list<const char *> textos) {
        for (const char *t : textos) {
            c.Digita(QString::fromUtf8(t));
            c.Tecla(QStringLiteral("Tab"));
        }
    };
    campos({"11444777000161", "123455", "OPERADORA SAUDE NORVALIA", "45317828791", "HELENA TITULAR"});
    c.Valor(QStringLiteral("1000,00"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("btnIncluiDependente")));
    c.Tecla(QStringLiteral("space"));
    const struct {
        const char *cpf, *nome, *nascimento, *relacao, *valor;
    } dependentes[] = {{"24681357928", "CAIO DEPENDENTE", "01022010", "03", "250,00"},
                       {"86288366757", "DORA DEPENDENTE", "15062005", "04", "300,00"},
                       {"13579246828", "EVA DEPENDENTE", "20112008", "08", "125,00"}};
    for (const auto &d : dependentes) {
        campos({d.cpf, d.nome, d.nascimento, d.relacao});
        c.Valor(QString::fromLatin1(d.valor));
    }
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContadorDependente"), QStringLiteral("4/4")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCPFDependente")));
    c.Foto(QStringLiteral("tres-dependentes"));

    // The new row goes unasked; the list, in the numbers' order: Eva, Caio,
    // Dora. Dora in the fields, each typed over.
    c.Teclas({QStringLiteral("Escape"), QStringLiteral("shift+Tab")});
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("grdDependente")));
    c.Teclas({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Down")});
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContadorDependente"), QStringLiteral("3/3")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeDependente"), QStringLiteral("DORA DEPENDENTE")));
    c.Teclas({QStringLiteral("Return"), QStringLiteral("ctrl+a")});
    campos({"97531864282", "DORA SOUZA", "03041999", "06"});
    c.Digita(QStringLiteral("444"));
    c.Teclas({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"),
              QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("grdDependente")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeDependente"), QStringLiteral("DORA SOUZA")));
    c.Foto(QStringLiteral("dependente-mudado"));

    // Eva, the first row, deleted from the "×".
    c.Teclas({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up")});
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeDependente"), QStringLiteral("EVA DEPENDENTE")));
    c.Teclas({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("btnExcluiDependenteAtivo")));
    c.Tecla(QStringLiteral("space"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Confirmação")));
    c.Foto(QStringLiteral("exclusao"));
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContadorDependente"), QStringLiteral("1/2")));

    // Back to the operator's name past the holder and its bar (search, "+",
    // "×" and undo: one holder has no other to go to), and a second operator.
    for (int i = 0; i < 9; ++i)
        c.Tecla(QStringLiteral("shift+Tab"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtNomeOperadora")));
    c.Tecla(QStringLiteral("alt+Insert"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContadorOperadora"), QStringLiteral("2/2")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCNPJOperadora")));
    campos({"33445566000186", "543217", "OPERADORA VIDA PLENA", "32165498791", "JOAO TITULAR"});
    c.Valor(QStringLiteral("800,00"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("btnIncluiDependente")));
    c.Foto(QStringLiteral("segunda-operadora"));
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));

    const QString arquivo = programa.Declaracao(QStringLiteral("11222333000181"), 2013);
    using Esperado = std::vector<std::string>;
    EXPECT_EQ(janela::LinhasUnidas(arquivo, QStringLiteral("SELECT O.TPO_NR_PF_PJ, O.TPO_REGISTRO_ANS, T.TPT_NR_PF_PJ, "
                                                           "T.TPT_VL_PAGO FROM TB_PS_OPERADORA O JOIN TB_PS_TITULAR T ON "
                                                           "T.TPT_TPO_ID = O.TPO_ID ORDER BY O.TPO_NR_PF_PJ")),
              (Esperado{"114447770001|123455|453178287|1000.0000", "334455660001|543217|321654987|800.0000"}));
    EXPECT_EQ(janela::LinhasUnidas(arquivo, QStringLiteral("SELECT T.TPT_NR_PF_PJ, D.TPD_NR_PF_PJ, (SELECT FIRST 1 "
                                                           "B.NM_NM_EMPR FROM BENEFICIARIOS B WHERE B.NR_PF_PJ = "
                                                           "D.TPD_NR_PF_PJ), D.TPD_DT_NASC, D.TPD_TPRD_CD, D.TPD_VL_PAGO "
                                                           "FROM TB_PS_DEPENDENTE D JOIN TB_PS_TITULAR T ON T.TPT_ID = "
                                                           "D.TPD_TPT_ID ORDER BY D.TPD_NR_PF_PJ")),
              (Esperado{"453178287|246813579|CAIO DEPENDENTE|20100201|03|250.0000",
                        "453178287|975318642|DORA SOUZA|19990403|06|444.0000"}));
}

INSTANTIATE_TEST_SUITE_P(Digitacao, PlanoPorTeclas, ::testing::Values("1366x768", "800x600"),
                         [](const auto &info) { return info.index == 0 ? "Common" : "Smallest"; });
