// The clerk's road, end to end, in the real window: the first start, a
// company declaration with its responsible persons and every section a
// clerk fills, then the checks, the writing, the transmission, the reports,
// the backup, and a new start. Keyboard first; the mouse where a clerk
// clicks (a field the page opens without the cursor in it). The figures
// are checked on the way against what was typed, in the stored rows.
#include <map>

#include "Passos.h"

namespace {

using janela::Banco;
using janela::Condutor;
using janela::Linhas;

const QString kCnpj = QStringLiteral("11222333000181");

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
    c.Digita(b.numero);
    c.Tecla(QStringLiteral("Tab"));
    // The number's exit looks the name up through a deferred step that, on a
    // loaded machine, can come after the first keys of the name (the
    // type-ahead mend is not merged yet): the screen settles first.
    ASSERT_TRUE(c.EsperaTelaQuieta());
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
                     m % 4 == 0 ? QStringLiteral("100,00") : QStringLiteral("0,00"), QStringLiteral("179,71"),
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

// Waits for the pending-error list of a check (DADOS/Verifica.xml, written
// whole at its end) and answers the rows of an error or a warning.
::testing::AssertionResult EsperaVerificacao(Condutor &c, const janela::Programa &programa, QStringList &pendencias)
{
    const QString arquivo = programa.Arquivo(QStringLiteral("DADOS/Verifica.xml"));
    auto r = c.EsperaArquivo(arquivo);
    if (!r)
        return r;
    QString xml;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < janela::Espera()) {
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly))
            xml = QString::fromUtf8(f.readAll());
        if (xml.contains(QStringLiteral("</DATAPACKET>")))
            break;
        QThread::msleep(50);
    }
    static const QRegularExpression linha(QStringLiteral("<ROW DESCRICAO=\"([^\"]*)\"[^>]*GRAVIDADE=\"(\\d+)\""));
    for (auto m = linha.globalMatch(xml); m.hasNext();) {
        const auto l = m.next();
        if (l.captured(2) != QStringLiteral("255"))
            pendencias << l.captured(1);
    }
    return ::testing::AssertionSuccess();
}

// Steps of the road stopped by a fault being mended elsewhere stay written
// and are skipped, naming the fault (the road goes on without them);
// ZORV_JANELA_TODOS=1 runs them anyway, to try the mend.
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
    c.Digita(QStringLiteral("52998224725"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("PEDRO ADVOGADO"));
    c.Tecla(QStringLiteral("Tab"));
    // Leaving the court tells, once, which codes it takes; the keys typed
    // while the notice is up wait behind it and land once Enter closes it.
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Informação")));
    c.Foto(QStringLiteral("processo-aviso"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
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

TEST(Caminho, TheClerksRoadInTheRealWindow)
{
    JANELA_INICIA();

    // --- The first start and a company declaration of 2013 with the four
    // sections a clerk fills below.
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.planoSaude = marcas.fundo = marcas.depositaria = marcas.exterior = true;
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("COMERCIAL NORVALIA LTDA"), marcas));

    // --- The declarant page: the person responsible before the CNPJ and
    // the one who fills the declaration in.
    // The declaration opens with the caret in the declarant's name; Tab goes
    // to the CPF of the person responsible before the CNPJ, then past the
    // amending radios to the CPF of the one who fills it in.
    ASSERT_TRUE(c.EsperaTelaQuieta());
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("52998224725"));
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
    // Until the type-ahead mend is merged, the keys typed right after a
    // page switch or Alt+Insert are lost on a loaded machine (the cursor
    // reaches the CPF/CNPJ through a deferred step): the road lets the
    // screen settle there, as a clerk glancing at the new record would.
    c.Tecla(QStringLiteral("alt+b"));
    for (size_t i = 0; i < pessoas.size(); ++i) {
        if (i > 0)
            c.Tecla(QStringLiteral("alt+Insert"));
        ASSERT_TRUE(c.EsperaTelaQuieta());
        ASSERT_NO_FATAL_FAILURE(DigitaBeneficiario(c, pessoas[i]));
    }
    c.Foto(QStringLiteral("beneficiarios"));

    // --- The special sections.
    ASSERT_NO_FATAL_FAILURE(Fundo(c));
    ASSERT_NO_FATAL_FAILURE(Processo(c));
    const bool fundo = true;

    // --- The summary of the declaration, rebuilt as its page opens.
    c.Tecla(QStringLiteral("alt+r"));
    c.Foto(QStringLiteral("resumo"));

    // --- The pending-error check (Ctrl+E), clean; its window stays beside
    // the main window until Alt+F4 closes it.
    const QString verifica = programa.Arquivo(QStringLiteral("DADOS/Verifica.xml"));
    QFile::remove(verifica);
    c.Tecla(QStringLiteral("ctrl+e"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Verificação de pendências")));
    QStringList pendencias;
    ASSERT_TRUE(EsperaVerificacao(c, programa, pendencias));
    c.Foto(QStringLiteral("pendencias"));
    EXPECT_TRUE(pendencias.isEmpty()) << pendencias.join(QStringLiteral("\n")).toStdString();
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));

    // --- The writing wizard (Ctrl+G): the place of transmission, the check
    // (its list written again), the proposed folder, "Não" to transmitting
    // at once, and the closing page.
    QFile::remove(verifica);
    c.Tecla(QStringLiteral("ctrl+g"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Gravação da declaração")));
    c.Teclas({QStringLiteral("Down"), QStringLiteral("Return")});
    pendencias.clear();
    ASSERT_TRUE(EsperaVerificacao(c, programa, pendencias));
    EXPECT_TRUE(pendencias.isEmpty()) << pendencias.join(QStringLiteral("\n")).toStdString();
    c.Foto(QStringLiteral("gravacao-verificacao"));
    c.Tecla(QStringLiteral("Return"));
    c.Foto(QStringLiteral("gravacao-pasta"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaArquivo(PastaEntrega(programa) + kArquivoEntrega + QStringLiteral(".DEC")));
    c.Foto(QStringLiteral("gravacao-transmitir"));
    c.Tecla(QStringLiteral("Return"));
    c.Foto(QStringLiteral("gravacao-fim"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Gravação da declaração")));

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
    c.Tecla(QStringLiteral("Return")); // the standard folder: its file is found, chosen and sent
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
    c.Clica(80, 78);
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
    c.Clica(33, 105);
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

    const auto itens = Linhas(arquivo, QStringLiteral("SELECT I.E_NR_PF_PJ, I.TRIB_TRIBU, B.NM_NM_EMPR, "
                                                      "I.VL_RENDIME_JAN + I.VL_RENDIME_FEV + I.VL_RENDIME_MAR + I.VL_RENDIME_ABR + "
                                                      "I.VL_RENDIME_MAI + I.VL_RENDIME_JUN + I.VL_RENDIME_JUL + I.VL_RENDIME_AGO + "
                                                      "I.VL_RENDIME_SET + I.VL_RENDIME_OUT + I.VL_RENDIME_NOV + I.VL_RENDIME_DEZ + "
                                                      "I.VL_RENDIME_13 FROM ZORV_ITENS I JOIN BENEFICIARIOS B ON "
                                                      "B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ WHERE I.E_FONTE_DK = 1 "
                                                      "ORDER BY B.NM_NM_EMPR"));
    ASSERT_EQ(itens.size(), pessoas.size());
    for (size_t i = 0; i < pessoas.size(); ++i)
        EXPECT_EQ(itens[i].join(u'|').toStdString(),
                  (QStringList{pessoas[i].numero.chopped(2), pessoas[i].codigo, pessoas[i].nome, Soma(pessoas[i].linhas, 0)})
                      .join(u'|')
                      .toStdString());

    if (fundo) {
        const auto fundos = Linhas(arquivo, QStringLiteral("SELECT F.NR_PF_PJ, F.NM_NM_EMPR, I.TRIB_TRIBU, I.E_NR_PF_PJ, "
                                                           "I.VL_RENDIME_JAN, I.VL_RETIDO_DEZ FROM FONTES F JOIN ZORV_ITENS I "
                                                           "ON I.E_FONTE_DK = F.FONTE_DK WHERE F.IN_TIPO = 0 AND F.FONTE_DK <> 1"));
        ASSERT_EQ(fundos.size(), 1u);
        EXPECT_EQ(fundos[0].join(u'|').toStdString(),
                  "444555660001|FUNDO NORVALIA RENDA FIXA|3426|123456789|" + Banco(kFundoMeses[0][0]).toStdString() + "|"
                      + Banco(kFundoMeses[11][1]).toStdString());
    }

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

    // The receipt's extract says the same, with the court's beneficiary (a
    // person) and its twelve months (2.000,00 to 2.011,00, tax 30,00 to 41,00).
    const auto comProcesso = [](const QString &total, qint64 reais) {
        const qint64 t = QString(total).remove(u'.').toLongLong() + reais * 10000;
        return QStringLiteral("%1.%2").arg(t / 10000).arg(t % 10000, 4, 10, QLatin1Char('0'));
    };
    const QString textoRecibo = janela::TextoPdf(recibo);
    for (const QString &linha : {QStringLiteral("01. Beneficiários PF +4"), QStringLiteral("02. Beneficiários PJ +1"),
                                 QStringLiteral("03. Rendimentos tributáveis +") + janela::Tela(comProcesso(rendimentos, 24066)),
                                 QStringLiteral("08. Imposto retido +") + janela::Tela(comProcesso(retido, 426))})
        EXPECT_TRUE(QRegularExpression(linha).match(textoRecibo).hasMatch()) << linha.toStdString() << "\n"
                                                                             << textoRecibo.toStdString();

    // --- The reports of the print menu (Ctrl+M), each to a PDF file: its
    // wizard takes the declaration of the list, the preview prints (Ctrl+M)
    // through the print dialog to the PDF printer, which asks for the name.
    struct Relatorio {
        QStringList teclas;
        QString assistente; // empty: straight to the preview
        QString arquivo;
    };
    const std::vector<Relatorio> relatorios{
        {{QStringLiteral("d")}, QStringLiteral("Impressão - Declaração completa"), QStringLiteral("completa")},
        {{QStringLiteral("l")}, QStringLiteral("Impressão - Lista de beneficiários"), QStringLiteral("lista")},
        {{QStringLiteral("t"), QStringLiteral("a")}, QStringLiteral("Impressão - Totais por código - Analítico"), QStringLiteral("analitico")},
        {{QStringLiteral("t"), QStringLiteral("s")}, QStringLiteral("Impressão - Totais por código - Sintético"), QStringLiteral("sintetico")},
        {{QStringLiteral("t"), QStringLiteral("m")}, QStringLiteral("Impressão - Total mensal por código"), QStringLiteral("mensal")},
        {{QStringLiteral("e")}, QStringLiteral("Impressão - Resumo da declaração"), QStringLiteral("resumo")},
        {{QStringLiteral("g")}, QString(), QStringLiteral("gerencial")},
    };
    std::map<QString, QString> textos;
    for (const Relatorio &r : relatorios) {
        SCOPED_TRACE(r.arquivo.toStdString());
        c.Teclas(QStringList{QStringLiteral("ctrl+m")} + r.teclas);
        if (!r.assistente.isEmpty()) {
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
        ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
        textos[r.arquivo] = janela::TextoPdf(pdf);
        EXPECT_TRUE(textos[r.arquivo].contains(QStringLiteral("11.222.333/0001-81"))) << textos[r.arquivo].toStdString();
    }
    for (const Beneficiario &b : pessoas) {
        EXPECT_TRUE(textos[QStringLiteral("completa")].contains(b.nome)) << b.nome.toStdString();
        EXPECT_TRUE(textos[QStringLiteral("lista")].contains(b.nome)) << b.nome.toStdString();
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

} // namespace
