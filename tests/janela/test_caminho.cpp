// The clerk's road, end to end, in the real window: the first start, a
// company declaration with its responsible persons and every section a
// clerk fills, then the checks, the writing, the transmission, the reports
// and the income statements, the backup, an import of the delivery file
// into a new declaration, and a new start, at the largest screen the clerks
// use and at the smallest the program takes. Keyboard first, typed ahead as
// a clerk types; the mouse where a clerk clicks (a tree's page, a row, a
// button the page offers no key for), on the widget the program says it
// shows there. The figures are checked on the way against what was typed,
// in the stored rows.
//
// The road (Caminho.TheClerksRoadInTheRealWindow at 1366x768,
// Caminho.TheClerksRoadOnTheSmallestScreen at 800x600, the program's
// minimum size): a company declaration with its responsible persons,
// persons and a company under three codes, an accumulated-income item, a
// health plan with a holder and two dependants, a payment abroad, a fund
// and a judicial process, the summary, the pending-error check, the writing
// wizard, the transmission through the reception stand-in, the receipt, the
// reports and statements to PDF, a backup, the declaration deleted and
// restored, deleted again and its delivery file imported into a new one,
// the close box; the stored rows, the totals, the receipt and the
// statements are checked against what was typed. Each road takes about
// three minutes on a loaded machine and sets the pace of the label.
#include <map>

#include "Passos.h"

namespace {

using janela::Banco;
using janela::Condutor;
using janela::Linhas;
using janela::Programa;

const QString kCnpj = QStringLiteral("11222333000181");
// The tax number abroad of the road's beneficiary in Germany.
const QString kNif = QStringLiteral("DE123456789");

// One beneficiary of the declarant's beneficiaries page: number, name, code
// and the month grid row by row (13 rows, December's last amount going on
// to the 13th salary's row; empty rows are left at zero with Down).
struct Beneficiario {
    QString numero;
    QString nome;
    QString codigo;
    std::vector<QStringList> linhas; // per month, the amounts of its columns
};

// Types one beneficiary from its CPF/CNPJ field on; ends with Enter on the
// grid's last cell, which stores it and opens the next one.
void DigitaBeneficiario(Condutor &c, const Beneficiario &b)
{
    const int colunas = static_cast<int>(b.linhas.front().size());
    // Typed ahead: the number's exit looks the name up through a deferred
    // step, and the name's keys wait for it.
    c.Digita(b.numero);
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(b.nome);
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(b.codigo);
    c.Tecla(QStringLiteral("Tab"));
    for (const QStringList &linha : b.linhas)
        for (int col = 0; col < colunas; ++col)
            c.Valor(col < linha.size() ? linha[col] : QStringLiteral("0,00"));
}

// The sum of a column as the database returns it ("12345.6700").
QString Soma(const std::vector<QStringList> &linhas, int coluna, int meses = 13)
{
    qint64 total = 0; // ten-thousandths
    for (int m = 0; m < meses && m < static_cast<int>(linhas.size()); ++m)
        if (coluna < linhas[m].size())
            total += Banco(linhas[m][coluna]).remove(u'.').toLongLong();
    return QStringLiteral("%1.%2").arg(total / 10000).arg(total % 10000, 4, 10, QLatin1Char('0'));
}

// Twelve months and the 13th salary of a wage earner under 0561: income,
// official pension, private pension, dependants, alimony, tax withheld.
std::vector<QStringList> Salario(int base)
{
    std::vector<QStringList> l;
    for (int m = 0; m < 13; ++m) {
        const int renda = base + 10 * m;
        l.push_back({QStringLiteral("%1,00").arg(renda), QStringLiteral("%1,50").arg(renda / 11),
                     m % 4 == 0 ? QStringLiteral("100,00") : QStringLiteral("0,00"), QStringLiteral("171,97"),
                     QStringLiteral("0,00"), QStringLiteral("%1,25").arg(renda / 20)});
    }
    return l;
}

// A company's twelve months under 1708: income and tax withheld.
std::vector<QStringList> Servicos(int base)
{
    std::vector<QStringList> l;
    for (int m = 0; m < 12; ++m)
        l.push_back({QStringLiteral("%1,00").arg(base + 100 * m), QStringLiteral("%1,50").arg((base + 100 * m) * 15 / 1000)});
    return l;
}

// The delivery files' folder of the declaration, under the home.
QString PastaEntrega(const janela::Programa &programa)
{
    return programa.Home() + QStringLiteral("/Declaracoes Gravadas VRQ/Zorv2014/") + kCnpj + QStringLiteral("/2013/");
}

const QString kArquivoEntrega = kCnpj + QStringLiteral("-ZORV-2014-2013-ORIGI-NORMAL");

// Waits until the pending-error window has finished its check ("Parar"
// off) and answers its own counts of errors and warnings, both zero for the
// road's declaration.
::testing::AssertionResult EsperaVerificacao(Condutor &c)
{
    auto r = c.Ate(QStringLiteral("a verificação de pendências não terminou"),
                   [&] { return c.Pergunta(QStringLiteral("habilitado BbStop")) == QStringLiteral("0"); });
    if (!r)
        return r;
    for (const char *contador : {"PanelNumErros", "PanelNumAvisos"}) {
        const QString n = c.Pergunta(QStringLiteral("texto ") + QLatin1String(contador));
        if (n != QStringLiteral("0"))
            return c.Falha(QStringLiteral("a verificação achou ") + n + QStringLiteral(" em ") + QLatin1String(contador));
    }
    return ::testing::AssertionSuccess();
}

// The list of the check, written whole (DADOS/Verifica.xml) once the window
// that holds it is gone (the writing wizard's): the rows of an error or a warning. The declaration's own
// heading row is always there, so an empty list or one whose form has
// drifted from what the road reads fails.
::testing::AssertionResult ListaVerificacao(Condutor &c, const janela::Programa &programa, QStringList &pendencias)
{
    const QString arquivo = programa.Arquivo(QStringLiteral("DADOS/Verifica.xml"));
    QString xml;
    auto r = c.Ate(QStringLiteral("a lista de pendências ") + arquivo + QStringLiteral(" não foi gravada"), [&] {
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly))
            xml = QString::fromUtf8(f.readAll());
        return xml.contains(QStringLiteral("</DATAPACKET>")) && xml.contains(QStringLiteral("<ROW "));
    });
    if (!r)
        return r << "\n  lida: " << xml.toStdString();
    static const QRegularExpression linha(QStringLiteral("<ROW DESCRICAO=\"([^\"]*)\"[^>]*GRAVIDADE=\"(\\d+)\""));
    qsizetype lidas = 0;
    for (auto m = linha.globalMatch(xml); m.hasNext(); ++lidas) {
        const auto l = m.next();
        if (l.captured(2) != QStringLiteral("255"))
            pendencias << l.captured(1);
    }
    if (lidas == 0 || lidas != xml.count(QStringLiteral("<ROW ")) || !xml.contains(QStringLiteral("<ROWDATA")))
        return c.Falha(QStringLiteral("a lista de pendências não tem a forma esperada:\n") + xml);
    return ::testing::AssertionSuccess();
}

// "Excluir declaração": the declaration's row ticked (a click on its box,
// the list's first column) for the deletion.
void MarcaParaExcluir(Condutor &c)
{
    ASSERT_TRUE(c.Clica(QStringLiteral("celula DBGrContribu 1 0")));
}

// A fund with its beneficiary (Alt+U): the fund's CNPJ and name, then its
// beneficiary under 3426 with twelve months of income and tax withheld.
const std::vector<QStringList> kFundoMeses = [] {
    std::vector<QStringList> l;
    for (int m = 0; m < 12; ++m)
        l.push_back({QStringLiteral("%1,00").arg(1000 + 50 * m), QStringLiteral("%1,00").arg(150 + 7 * m)});
    return l;
}();

void Fundo(Condutor &c)
{
    // Typed ahead: Alt+U right after the cents of the last amount.
    c.Tecla(QStringLiteral("alt+u"));
    c.Digita(QStringLiteral("44455566000183"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("FUNDO NORVALIA RENDA FIXA"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("12345678909"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("CARLOS COTISTA"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("3426"));
    c.Tecla(QStringLiteral("Tab"));
    for (const QStringList &mes : kFundoMeses)
        for (const QString &valor : mes)
            c.Valor(valor);
    c.Foto(QStringLiteral("fundo"));
}

// A judicial process with its lawyer and a beneficiary (Alt+J): the
// process number, the court (Federal, which sets the code 5928), the
// lawyer's CPF and name, then the beneficiary and its twelve months.
void Processo(Condutor &c)
{
    c.Tecla(QStringLiteral("alt+j"));
    c.Digita(QStringLiteral("00012345620135100001"));
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Tab")});
    // Leaving the court tells, once, which codes it takes: the notice takes
    // the keys typed while it is up, so the clerk closes it before typing on.
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Informação")));
    c.Foto(QStringLiteral("processo-aviso"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    c.Digita(QStringLiteral("52998224725"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("PEDRO ADVOGADO"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("13579246828"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("DORA RECLAMANTE"));
    c.Tecla(QStringLiteral("Tab"));
    for (int m = 0; m < 12; ++m) {
        c.Valor(QStringLiteral("%1,00").arg(2000 + m));
        c.Valor(QStringLiteral("%1,00").arg(30 + m));
    }
    c.Foto(QStringLiteral("processo"));
}

// The health plan (the tree's "Titular/Dependente"): the operator's CNPJ,
// ANS registration and name, the holder with the amount paid, and two
// dependants with birth dates, each opened with the dependants' "+" (a click).
void PlanoSaude(Condutor &c)
{
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Titular/Dependente")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCNPJOperadora")));
    c.Digita(QStringLiteral("11444777000161"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("123455"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("OPERADORA SAUDE NORVALIA"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("45317828791"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("HELENA TITULAR"));
    c.Tecla(QStringLiteral("Tab"));
    c.Valor(QStringLiteral("1000,00"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("plano-titular"));
    const struct {
        const char *cpf, *nome, *nascimento, *relacao, *valor;
    } dependentes[] = {{"24681357928", "CAIO DEPENDENTE", "01022010", "03", "250,00"},
                       {"86288366757", "DORA DEPENDENTE", "15062005", nullptr, "300,00"}};
    for (const auto &d : dependentes) {
        ASSERT_TRUE(c.ClicaEm(QStringLiteral("btnIncluiDependente")));
        ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCPFDependente")));
        c.Digita(QString::fromLatin1(d.cpf));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QString::fromLatin1(d.nome));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QString::fromLatin1(d.nascimento));
        c.Tecla(QStringLiteral("Tab"));
        // The second's relation chosen in its list, the keys typed at once:
        // its second line, "04 - Filho(a)".
        if (d.relacao)
            c.Digita(QString::fromLatin1(d.relacao));
        else
            c.Teclas({QStringLiteral("alt+Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
        c.Tecla(QStringLiteral("Tab"));
        c.Valor(QString::fromLatin1(d.valor));
        ASSERT_TRUE(c.EsperaTeclas());
        c.Foto(QStringLiteral("plano-dependente"));
    }
}

// A payment abroad (the tree's "Beneficiário" of the payments abroad): a
// company in Germany with its NIF, the relation chosen in its picker (the
// space bar on its field, Enter on the first row), the name and address,
// then one payment typed in the payments grid, which Enter from the
// telephone reaches.
void Exterior(Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::BeneficiarioExterior(c, kNif));
    // The date begun with one digit and left, then typed over at once.
    c.Teclas({QStringLiteral("1"), QStringLiteral("Tab"), QStringLiteral("shift+Tab")});
    for (const char *celula : {"20032013", "0422", "100", "10"}) {
        c.Digita(QString::fromLatin1(celula));
        c.Tecla(QStringLiteral("Tab"));
    }
    // The amounts left with Enter, which moves on as Tab does in this grid.
    c.Digita(QStringLiteral("5000"));
    c.Tecla(QStringLiteral("Return"));
    c.Digita(QStringLiteral("750"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("exterior"));
}

// The whole road on a screen of `tamanho` pixels ("1366x768").
void Caminho(const QString &tamanho)
{
    JANELA_INICIA_EM(tamanho);

    // --- The first start and a company declaration of 2013 with the four
    // sections a clerk fills below.
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.planoSaude = marcas.fundo = marcas.depositaria = marcas.exterior = true;
    // --- The declarant page: the person responsible before the CNPJ and
    // the one who fills the declaration in.
    // The declaration opens with the caret in the declarant's name; Tab goes
    // to the CPF of the person responsible before the CNPJ (typed ahead,
    // right after the Enter on "Criar nova Zorv", while the declaration is
    // created), then past the amending radios to the CPF of the one who
    // fills it in.
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("COMERCIAL NORVALIA LTDA"), marcas, [&c] {
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("52998224725"));
    }));
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Tab")});
    c.Digita(QStringLiteral("11144477735"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("MARIA DAS DORES"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("61"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("33334444"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("12"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("33335555"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("maria@norvalia.com.br"));
    c.Tecla(QStringLiteral("Tab"));
    c.Foto(QStringLiteral("declarante"));

    // --- The declarant's beneficiaries: three persons and a company, under
    // 0561 and 0588 for the persons and 1708 for the company.
    const std::vector<Beneficiario> pessoas{
        {QStringLiteral("11144477735"), QStringLiteral("ANA PAULA SOUZA"), QStringLiteral("0561"), Salario(4000)},
        {QStringLiteral("52998224725"), QStringLiteral("BRUNO COSTA LIMA"), QStringLiteral("0561"), Salario(2500)},
        {QStringLiteral("98765432100"), QStringLiteral("CARLA MENDES ROCHA"), QStringLiteral("0588"), Salario(1800)},
        {QStringLiteral("33000167000101"), QStringLiteral("DELTA SERVICOS TECNICOS SA"), QStringLiteral("1708"), Servicos(7000)},
    };
    // The page opens on a new beneficiary; Alt+Insert adds the next one
    // (the cents of the grid's last amount took the cursor out of the grid).
    // Typed ahead: the cursor reaches the CPF/CNPJ through a deferred step
    // after the page switch and after Alt+Insert, and the keys wait for it.
    c.Tecla(QStringLiteral("alt+b"));
    for (size_t i = 0; i < pessoas.size(); ++i) {
        if (i > 0)
            c.Tecla(QStringLiteral("alt+Insert"));
        ASSERT_NO_FATAL_FAILURE(DigitaBeneficiario(c, pessoas[i]));
    }
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("beneficiarios"));
    // Undo while January's amount is still being typed (no comma yet) on a
    // beneficiary begun by mistake with "+": the amount goes nowhere, the
    // last beneficiary comes back as stored and the counter says it is the
    // last. The stored rows are checked below, with the figures typed.
    c.Tecla(QStringLiteral("alt+Insert"));
    c.Digita(QStringLiteral("27182818205"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("ENGANO DA SILVA"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("3208"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("4321"));
    c.Tecla(QStringLiteral("alt+BackSpace"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContador"), QStringLiteral("%1/%1").arg(pessoas.size())));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("DeNomeBenef"), pessoas.back().nome));
    c.Foto(QStringLiteral("beneficiarios-desfeito"));

    // --- The special sections.
    ASSERT_NO_FATAL_FAILURE(Fundo(c));
    ASSERT_NO_FATAL_FAILURE(Processo(c));
    ASSERT_NO_FATAL_FAILURE(janela::Acumulado(c));
    ASSERT_NO_FATAL_FAILURE(PlanoSaude(c));
    ASSERT_NO_FATAL_FAILURE(Exterior(c));

    // --- The summary of the declaration, rebuilt as its page opens.
    c.Tecla(QStringLiteral("alt+r"));
    // The declarant's beneficiaries, the fund's and the court's.
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("DeTotBen"), QString::number(pessoas.size() + 2)));
    c.Foto(QStringLiteral("resumo"));

    // --- The pending-error check (Ctrl+E), clean; its window stays beside
    // the main window until Alt+F4 closes it.
    const QString verifica = programa.Arquivo(QStringLiteral("DADOS/Verifica.xml"));
    QFile::remove(verifica);
    c.Tecla(QStringLiteral("ctrl+e"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Verificação de pendências")));
    ASSERT_TRUE(EsperaVerificacao(c));
    c.Foto(QStringLiteral("pendencias"));
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));

    // --- The writing wizard (Ctrl+G): the place of transmission, the check
    // (its list written again), the proposed folder, "Não" to transmitting
    // at once, and the closing page.
    QFile::remove(verifica);
    c.Tecla(QStringLiteral("ctrl+g"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Gravação da declaração")));
    c.Teclas({QStringLiteral("Down"), QStringLiteral("Return")});
    // Each page once it is up: Enter on a page still being set up does not
    // go on (a slow machine showed the folder page waiting there).
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("FrZorvVerifica")));
    c.Foto(QStringLiteral("gravacao-verificacao"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("EdArquivo")));
    c.Foto(QStringLiteral("gravacao-pasta"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaArquivo(PastaEntrega(programa) + kArquivoEntrega + QStringLiteral(".DEC")));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("RBNao")));
    c.Foto(QStringLiteral("gravacao-transmitir"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Label16")));
    c.Foto(QStringLiteral("gravacao-fim"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Gravação da declaração")));
    QStringList pendencias;
    ASSERT_TRUE(ListaVerificacao(c, programa, pendencias));
    EXPECT_TRUE(pendencias.isEmpty()) << pendencias.join(QStringLiteral("\n")).toStdString();

    // --- The transmission (Ctrl+T) through the reception stand-in: it
    // closes the declaration, finds the file written, sends the one chosen
    // and leaves the receipt beside it.
    {
        QFile ini(programa.Arquivo(QStringLiteral("quorvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Quorvex]\r\nVersao=201401\r\nPath=" + janela::Plugins().toLocal8Bit()
                  + "\r\n[Recepcao]\r\nDataHora=31/12/2013 23:59:58\r\n");
    }
    c.Tecla(QStringLiteral("ctrl+t"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Transmissão de declaração")));
    c.Tecla(QStringLiteral("Return")); // the note on the transmission program
    // The standard folder's page once its files are listed (the list takes
    // the cursor): Enter sends the one chosen.
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DbgGeradas")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaArquivo(PastaEntrega(programa) + kArquivoEntrega + QStringLiteral(".REC")));
    c.Foto(QStringLiteral("transmissao-resultado"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Confirmação")));

    // --- The receipt, printed as the transmission's closing offers: the
    // report wizard finds the file transmitted (a click on its row), and
    // the PDF printer asks for the file's name.
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Impressão - Recibo de entrega")));
    c.Tecla(QStringLiteral("Return"));
    c.Foto(QStringLiteral("recibo-arquivos"));
    ASSERT_TRUE(c.Clica(QStringLiteral("celula DbgGeradas 1 0")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Salvar arquivo")));
    const QString recibo = programa.Home() + QStringLiteral("/recibo.pdf");
    c.Digita(recibo);
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Informação")));
    c.Foto(QStringLiteral("recibo-fim"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));

    // --- A backup of the whole database (Ferramentas > Cópia de segurança >
    // Gravar), the declaration deleted (Declaração > Excluir, its row
    // ticked with a click) and the backup restored: what follows reads the
    // restored file.
    const QString arquivo = programa.Declaracao(kCnpj, 2013);
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    c.Teclas({QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("g")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Gravação de cópia de segurança")));
    c.Tecla(QStringLiteral("Return")); // the whole database
    c.Tecla(QStringLiteral("Return")); // CopSeg/CopSeg.cmp in the program folder
    ASSERT_TRUE(c.EsperaArquivo(copia));
    c.Foto(QStringLiteral("copia-gravada"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Gravação de cópia de segurança")));

    c.Teclas({QStringLiteral("alt+d"), QStringLiteral("e")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Excluir declaração")));
    ASSERT_NO_FATAL_FAILURE(MarcaParaExcluir(c));
    c.Foto(QStringLiteral("excluir"));
    c.Tecla(QStringLiteral("alt+o"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Confirmação")));
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Excluir declaração")));
    EXPECT_FALSE(QFile::exists(arquivo));

    c.Teclas({QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("r")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Restauração de cópia de segurança")));
    c.Tecla(QStringLiteral("Return")); // the whole database
    c.Tecla(QStringLiteral("Return")); // the backup just written
    ASSERT_TRUE(c.EsperaArquivo(arquivo));
    c.Foto(QStringLiteral("copia-restaurada"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Restauração de cópia de segurança")));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));

    const auto responsavel = Linhas(arquivo, QStringLiteral("SELECT RESP_NO_CNPJ, RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, "
                                                            "ED_RAMAL, ED_FAX, ED_EMAIL FROM ZORVS"));
    ASSERT_EQ(responsavel.size(), 1u);
    EXPECT_EQ(responsavel[0].join(u'|').toStdString(), "529982247|111444777|MARIA DAS DORES|61|33334444|12|33335555|maria@norvalia.com.br");

    // Each beneficiary's income and tax withheld, the first and the last
    // column typed: a key lost in either shows here, on its row.
    const auto itens = Linhas(arquivo, QStringLiteral("SELECT I.E_NR_PF_PJ, I.TRIB_TRIBU, B.NM_NM_EMPR, "
                                                      "I.VL_RENDIME_JAN + I.VL_RENDIME_FEV + I.VL_RENDIME_MAR + I.VL_RENDIME_ABR + "
                                                      "I.VL_RENDIME_MAI + I.VL_RENDIME_JUN + I.VL_RENDIME_JUL + I.VL_RENDIME_AGO + "
                                                      "I.VL_RENDIME_SET + I.VL_RENDIME_OUT + I.VL_RENDIME_NOV + I.VL_RENDIME_DEZ + "
                                                      "I.VL_RENDIME_13, I.VL_RETIDO_JAN + I.VL_RETIDO_FEV + I.VL_RETIDO_MAR + I.VL_RETIDO_ABR + "
                                                      "I.VL_RETIDO_MAI + I.VL_RETIDO_JUN + I.VL_RETIDO_JUL + I.VL_RETIDO_AGO + "
                                                      "I.VL_RETIDO_SET + I.VL_RETIDO_OUT + I.VL_RETIDO_NOV + I.VL_RETIDO_DEZ + "
                                                      "I.VL_RETIDO_13 FROM ZORV_ITENS I JOIN BENEFICIARIOS B ON "
                                                      "B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ WHERE I.E_FONTE_DK = 1 "
                                                      "ORDER BY B.NM_NM_EMPR"));
    ASSERT_EQ(itens.size(), pessoas.size());
    for (size_t i = 0; i < pessoas.size(); ++i)
        EXPECT_EQ(itens[i].join(u'|').toStdString(),
                  (QStringList{pessoas[i].numero.chopped(2), pessoas[i].codigo, pessoas[i].nome, Soma(pessoas[i].linhas, 0),
                               Soma(pessoas[i].linhas, static_cast<int>(pessoas[i].linhas.front().size()) - 1)})
                      .join(u'|')
                      .toStdString());

    const auto fundos = Linhas(arquivo, QStringLiteral("SELECT F.NR_PF_PJ, F.NM_NM_EMPR, I.TRIB_TRIBU, I.E_NR_PF_PJ, "
                                                       "I.VL_RENDIME_JAN, I.VL_RETIDO_DEZ FROM FONTES F JOIN ZORV_ITENS I "
                                                       "ON I.E_FONTE_DK = F.FONTE_DK WHERE F.IN_TIPO = 0 AND F.FONTE_DK <> 1"));
    ASSERT_EQ(fundos.size(), 1u);
    EXPECT_EQ(fundos[0].join(u'|').toStdString(),
              "444555660001|FUNDO NORVALIA RENDA FIXA|3426|123456789|" + Banco(kFundoMeses[0][0]).toStdString() + "|"
                  + Banco(kFundoMeses[11][1]).toStdString());


    const auto rra = Linhas(arquivo, QStringLiteral("SELECT IN_TIPO_RRA, NR_PF_PJ, NATUREZA, RRA_PROCESSO, NR_ADVOGADO, "
                                                    "VL_RENDIME_JAN, VL_DEDUCAO_PO_JAN, VL_DEDUCAO_PA_JAN, VL_RETIDO_JAN, "
                                                    "VL_CUSTAS_JAN, QTDE_MESES_JAN FROM RRA_ITEM"));
    ASSERT_EQ(rra.size(), 1u);
    {
        QStringList esperado{QStringLiteral("1"), QStringLiteral("390533447"), QStringLiteral("DIFERENCAS SALARIAIS"),
                             QStringLiteral("00012342013"), QStringLiteral("714287938")};
        for (const QString &v : janela::kRraJaneiro)
            esperado << Banco(v);
        esperado << Banco(QStringLiteral("12"));
        EXPECT_EQ(rra[0].join(u'|').toStdString(), esperado.join(u'|').toStdString());
    }

    const auto plano = Linhas(arquivo, QStringLiteral("SELECT O.TPO_NR_PF_PJ, O.TPO_REGISTRO_ANS, T.TPT_NR_PF_PJ, T.TPT_VL_PAGO, "
                                                      "D.TPD_NR_PF_PJ, D.TPD_DT_NASC, D.TPD_TPRD_CD FROM TB_PS_OPERADORA O "
                                                      "JOIN TB_PS_TITULAR T ON T.TPT_TPO_ID = O.TPO_ID "
                                                      "JOIN TB_PS_DEPENDENTE D ON D.TPD_TPT_ID = T.TPT_ID ORDER BY D.TPD_NR_PF_PJ"));
    ASSERT_EQ(plano.size(), 2u);
    EXPECT_EQ(plano[0].join(u'|').toStdString(), "114447770001|123455|453178287|1000.0000|246813579|20100201|03");
    EXPECT_EQ(plano[1].join(u'|').toStdString(), "114447770001|123455|453178287|1000.0000|862883667|20050615|04");

    const auto exterior = Linhas(arquivo, QStringLiteral("SELECT R.TREM_NIF, R.TREM_CD_PAIS, R.TREM_IN_TIPO_BENEFICIARIO, "
                                                        "R.TREM_CD_REL_FONTE_BENEFICIARIO, R.TREM_NOME, R.TREM_CIDADE, R.TREM_TELEFONE, "
                                                        "V.TVRE_DATA, V.TVRE_CD_RETENCAO, V.TVRE_CD_TIPO_RENDIMENTO, "
                                                        "V.TVRE_CD_FORMA_TRIBUTACAO, V.TVRE_VL_RENDIMENTO_PAGO, V.TVRE_VL_IRRF "
                                                        "FROM TB_REMESSA R JOIN TB_VALOR_REMESSA V ON V.TREM_ID = R.TREM_ID"));
    ASSERT_EQ(exterior.size(), 1u);
    EXPECT_EQ(exterior[0].join(u'|').toStdString(),
              (kNif + QStringLiteral("|23|2|500|NORDWERK GMBH|BERLIM|4930123456|2013-03-20|0422|100|10|5000.0000|750.0000"))
                  .toStdString());

    // The summary's totals of the declarant's own source: the beneficiaries,
    // the income and the tax withheld of the twelve months and the 13th.
    QString rendimentos, retido;
    {
        qint64 r = 0, i = 0;
        for (const Beneficiario &b : pessoas) {
            r += Soma(b.linhas, 0).remove(u'.').toLongLong();
            i += Soma(b.linhas, static_cast<int>(b.linhas.front().size()) - 1).remove(u'.').toLongLong();
        }
        rendimentos = QStringLiteral("%1.%2").arg(r / 10000).arg(r % 10000, 4, 10, QLatin1Char('0'));
        retido = QStringLiteral("%1.%2").arg(i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0'));
    }
    const auto resumo = Linhas(arquivo, QStringLiteral("SELECT TOT_BENEF, TOT_REND, TOT_IRRF FROM RESUMOS WHERE E_FONTE_DK = 1"));
    ASSERT_EQ(resumo.size(), 1u);
    EXPECT_EQ(resumo[0].join(u'|').toStdString(),
              (QStringList{QString::number(pessoas.size()), rendimentos, retido}).join(u'|').toStdString());

    // The receipt's extract says the same, with the accumulated-income item
    // counted among the persons and its amounts added, and the health plan's
    // holders, dependants and amounts paid.
    auto Mais = [](const QString &banco, const QString &tela) {
        const qint64 v = banco.toDouble() * 100 + Banco(tela).toDouble() * 100 + 0.5;
        return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
    };
    // The court's beneficiary counts among the persons
    // with its twelve months (2000 to 2011 of income, 30 to 41 of tax).
    const QString textoRecibo = janela::TextoPdf(recibo);
    const QString rendimentosRecibo = Mais(Mais(rendimentos, janela::kRraJaneiro[0]), QStringLiteral("24066"));
    const QString retidoRecibo = Mais(Mais(retido, janela::kRraJaneiro[3]), QStringLiteral("426"));
    for (const QString &linha :
         {QStringLiteral("01. Beneficiários PF +5"), QStringLiteral("02. Beneficiários PJ +2"),
          QStringLiteral("03. Rendimentos tributáveis +") + janela::Tela(rendimentosRecibo),
          QStringLiteral("08. Imposto retido +") + janela::Tela(retidoRecibo),
          QStringLiteral("10. Despesas com ação judicial +") + janela::Tela(Banco(janela::kRraJaneiro[4])),
          QStringLiteral("20. Titulares +1"), QStringLiteral("21. Dependentes +2"),
          QStringLiteral("22. Valores pagos por titulares +1\\.000,00"),
          QStringLiteral("23. Valores pagos por dependentes +550,00"),
          QStringLiteral("24. Rendimentos pagos +5\\.000,00"), QStringLiteral("25. Imposto retido +750,00")})
        EXPECT_TRUE(QRegularExpression(linha).match(textoRecibo).hasMatch()) << linha.toStdString() << "\n"
                                                                             << textoRecibo.toStdString();

    // --- The reports of the print menu (Ctrl+M), each to a PDF file: its
    // wizard takes the declaration of the list, the preview prints (Ctrl+M)
    // through the print dialog to the PDF printer, which asks for the name.
    struct Relatorio {
        QStringList teclas;
        QString assistente; // empty: straight to the preview
        QString arquivo;
        QString busca = {}; // the beneficiary's number the wizard searches, then "Avançar"
        bool aberta = false; // printed from the open declaration (the statements)
    };
    const std::vector<Relatorio> relatorios{
        {{QStringLiteral("d")}, QStringLiteral("Impressão - Declaração completa"), QStringLiteral("completa")},
        {{QStringLiteral("l")}, QStringLiteral("Impressão - Lista de beneficiários"), QStringLiteral("lista")},
        {{QStringLiteral("t"), QStringLiteral("a")}, QStringLiteral("Impressão - Totais por código - Analítico"), QStringLiteral("analitico")},
        {{QStringLiteral("t"), QStringLiteral("s")}, QStringLiteral("Impressão - Totais por código - Sintético"), QStringLiteral("sintetico")},
        {{QStringLiteral("t"), QStringLiteral("m")}, QStringLiteral("Impressão - Total mensal por código"), QStringLiteral("mensal")},
        {{QStringLiteral("e")}, QStringLiteral("Impressão - Resumo da declaração"), QStringLiteral("resumo")},
        {{QStringLiteral("g")}, QString(), QStringLiteral("gerencial")},
        {{QStringLiteral("c"), QStringLiteral("t")}, QString(), QStringLiteral("comprovantes"), QString(), true},
        {{QStringLiteral("c"), QStringLiteral("c")}, QStringLiteral("Impressão"), QStringLiteral("comprovante"), pessoas[0].numero, true},
    };
    // The statements print the open declaration's: it is opened (Ctrl+A,
    // the list's only row) before them and closed (Ctrl+F) after them.
    const QString declaracaoAberta = QStringLiteral("Zorv 2014 - .* - Versão 1\\.2");
    bool aberta = false;
    std::map<QString, QString> textos;
    for (const Relatorio &r : relatorios) {
        SCOPED_TRACE(r.arquivo.toStdString());
        if (r.aberta && !aberta) {
            c.Tecla(QStringLiteral("ctrl+a"));
            ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Abrir declaração")));
            c.Tecla(QStringLiteral("Return"));
            ASSERT_TRUE(c.EsperaJanela(declaracaoAberta));
            ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeNome")));
            aberta = true;
        }
        c.Teclas(QStringList{QStringLiteral("ctrl+m")} + r.teclas);
        if (!r.busca.isEmpty()) {
            ASSERT_TRUE(c.EsperaJanela(r.assistente));
            c.Digita(r.busca);
            c.Tecla(QStringLiteral("alt+e")); // "Executar"
            ASSERT_TRUE(c.EsperaTeclas());
            c.Foto(r.arquivo + QStringLiteral("-busca"));
            c.Tecla(QStringLiteral("alt+a")); // "Avançar"
        } else if (!r.assistente.isEmpty()) {
            ASSERT_TRUE(c.EsperaJanela(r.assistente));
            c.Tecla(QStringLiteral("Return"));
        }
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Visualizar Impressão")));
        c.Foto(r.arquivo);
        c.Tecla(QStringLiteral("ctrl+m"));
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Imprimir")));
        c.Tecla(QStringLiteral("Return"));
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Salvar arquivo")));
        const QString pdf = programa.Home() + u'/' + r.arquivo + QStringLiteral(".pdf");
        c.Digita(pdf);
        c.Tecla(QStringLiteral("Return"));
        ASSERT_TRUE(c.EsperaArquivo(pdf));
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Visualizar Impressão")));
        c.Tecla(QStringLiteral("Escape"));
        ASSERT_TRUE(c.EsperaJanela(aberta ? declaracaoAberta : janela::kPrincipal));
        textos[r.arquivo] = janela::TextoPdf(pdf);
        EXPECT_TRUE(textos[r.arquivo].contains(QStringLiteral("11.222.333/0001-81"))) << textos[r.arquivo].toStdString();
    }
    if (aberta) {
        ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    }
    for (const Beneficiario &b : pessoas) {
        EXPECT_TRUE(textos[QStringLiteral("completa")].contains(b.nome)) << b.nome.toStdString();
        EXPECT_TRUE(textos[QStringLiteral("lista")].contains(b.nome)) << b.nome.toStdString();
        EXPECT_TRUE(textos[QStringLiteral("comprovantes")].contains(b.nome)) << b.nome.toStdString();
    }
    // The statements: every beneficiary's, the accumulated-income item's
    // among them; one beneficiary's alone, with its year's income (the
    // 13th salary apart).
    EXPECT_TRUE(textos[QStringLiteral("comprovantes")].contains(QStringLiteral("EDUARDO ACUMULADO")));
    const QString &umComprovante = textos[QStringLiteral("comprovante")];
    EXPECT_TRUE(umComprovante.contains(pessoas[0].nome)) << umComprovante.toStdString();
    EXPECT_TRUE(umComprovante.contains(QStringLiteral("111.444.777-35"))) << umComprovante.toStdString();
    EXPECT_TRUE(umComprovante.contains(janela::Tela(Soma(pessoas[0].linhas, 0, 12)))) << umComprovante.toStdString();
    EXPECT_FALSE(umComprovante.contains(pessoas[1].nome)) << umComprovante.toStdString();

    // --- An import of a text file into a new declaration: the declaration
    // deleted again (its rows read first), then "Importar dados" (Ctrl+I)
    // of the delivery file the road wrote: the imported declaration holds
    // the same rows.
    const std::vector<QString> consultas{
        QStringLiteral("SELECT NM_NM_EMPR, RESP_NO_CNPJ, RESP_PF, NM_RESP FROM ZORVS"),
        QStringLiteral("SELECT IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR FROM BENEFICIARIOS ORDER BY IN_PF_PJ, NR_PF_PJ"),
        QStringLiteral("SELECT E_NR_PF_PJ, TRIB_TRIBU, VL_RENDIME_JAN, VL_RENDIME_13, VL_RETIDO_DEZ, VL_RETIDO_13 "
                       "FROM ZORV_ITENS ORDER BY E_NR_PF_PJ, TRIB_TRIBU"),
        QStringLiteral("SELECT NR_PF_PJ, NATUREZA, RRA_PROCESSO, NR_ADVOGADO, VL_RENDIME_JAN, VL_RETIDO_JAN, "
                       "VL_CUSTAS_JAN, QTDE_MESES_JAN FROM RRA_ITEM"),
        QStringLiteral("SELECT O.TPO_NR_PF_PJ, O.TPO_REGISTRO_ANS, T.TPT_NR_PF_PJ, T.TPT_VL_PAGO, D.TPD_NR_PF_PJ, "
                       "D.TPD_DT_NASC, D.TPD_TPRD_CD FROM TB_PS_OPERADORA O JOIN TB_PS_TITULAR T ON T.TPT_TPO_ID = "
                       "O.TPO_ID JOIN TB_PS_DEPENDENTE D ON D.TPD_TPT_ID = T.TPT_ID ORDER BY D.TPD_NR_PF_PJ"),
        QStringLiteral("SELECT R.TREM_NIF, R.TREM_CD_PAIS, R.TREM_CD_REL_FONTE_BENEFICIARIO, R.TREM_NOME, "
                       "V.TVRE_DATA, V.TVRE_CD_RETENCAO, V.TVRE_VL_RENDIMENTO_PAGO, V.TVRE_VL_IRRF FROM TB_REMESSA R "
                       "JOIN TB_VALOR_REMESSA V ON V.TREM_ID = R.TREM_ID"),
    };
    std::vector<std::vector<QStringList>> gravadas;
    for (const QString &sql : consultas)
        gravadas.push_back(Linhas(arquivo, sql));
    c.Teclas({QStringLiteral("alt+d"), QStringLiteral("e")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Excluir declaração")));
    ASSERT_NO_FATAL_FAILURE(MarcaParaExcluir(c));
    c.Tecla(QStringLiteral("alt+o"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Confirmação")));
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Excluir declaração")));
    ASSERT_FALSE(QFile::exists(arquivo));

    // Typed ahead: the path follows Ctrl+I at once, while the wizard opens.
    c.Tecla(QStringLiteral("ctrl+i"));
    c.Digita(PastaEntrega(programa) + kArquivoEntrega + QStringLiteral(".DEC"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Importação de declaração")));
    c.Tecla(QStringLiteral("alt+a")); // "Avançar": the file analysed, its declaration's data shown
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnDeclarante")));
    c.Foto(QStringLiteral("importacao-dados"));
    c.Tecla(QStringLiteral("alt+a")); // "Avançar": imported
    ASSERT_TRUE(c.EsperaArquivo(arquivo));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnResultado")));
    c.Foto(QStringLiteral("importacao"));
    // The file is the road's own: no error and no warning, so no report
    // comes before the wizard closes.
    c.Tecla(QStringLiteral("alt+o")); // "Concluir"
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Importação de declaração")));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    // The wizard's place on the screen keeps its last picture until the
    // window below, busy with the imported declaration, paints it again.
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("importada"));
    for (size_t i = 0; i < consultas.size(); ++i) {
        SCOPED_TRACE(consultas[i].toStdString());
        const auto importadas = Linhas(arquivo, consultas[i]);
        EXPECT_FALSE(gravadas[i].empty());
        ASSERT_EQ(importadas.size(), gravadas[i].size());
        for (size_t l = 0; l < importadas.size(); ++l)
            EXPECT_EQ(importadas[l].join(u'|').toStdString(), gravadas[i][l].join(u'|').toStdString());
    }

    // --- The close box (the window manager's Alt+F4 asks the window to
    // close): the program ends with code 0; started again on the same
    // folder it opens on its start dialog.
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Sair do programa")));
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaFim());
    EXPECT_EQ(programa.Codigo(), 0);
    ASSERT_TRUE(programa.Inicia());
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Novidades")));
    c.Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014")));
    c.Foto(QStringLiteral("de-novo"));
}

// The largest screen the clerks use and the smallest the program takes:
// the same steps, the program's windows placed and laid out for each.
TEST(Caminho, TheClerksRoadInTheRealWindow)
{
    Caminho(QStringLiteral("1366x768"));
}

TEST(Caminho, TheClerksRoadOnTheSmallestScreen)
{
    Caminho(QStringLiteral("800x600"));
}

} // namespace
