// The keyboard monkey through the real X server. The offscreen monkey
// (tests/macaco) sends its keys to a widget one at a time and answers the
// boxes without a window: it never meets what happens when keys arrive
// through the X server while a box is coming up. This is the same clerk on
// the program's own executable (zorv2014-sonda), on Xvfb with openbox
// (JanelaReal.h). How to run it, its variables, seeds and cost:
// docs/testing.md, "Through the real X server".
//
// The parts, each saying at its top what it does: the clerk and his
// steps between pages (MacacoX.h, MacacoX.cpp), the keys
// (MacacoXTeclas.cpp), the ways off a page (MacacoXSaidas.cpp) and the
// file's comparison with the page (MacacoXArquivo.cpp); here the
// declaration and the cases.
//
// The declaration. A company declaration with every section on and two
// persons typed on its beneficiaries' page (the second left open there),
// and for the page sweep a beneficiary abroad (janela::BeneficiarioExterior),
// the second person's other exempt income with its description and his
// income statement's complementary information (ComprovanteGuardado), and
// an accumulated income of the declarant (janela::Acumulado), so that each
// record check below meets a stored row; then, page by page of the tree (the program lists them through its test
// socket, `paginas`), the page's keys, its save and its checks.
//
// The save and the page's check (Grava, Confere). After a page's keys a
// click on the page's node takes the focus out of the record, which stores
// it (a record the program refuses has its changes undone as a clerk undoes
// them, and is saved again: Esc, then Alt+Backspace on a page of records,
// then a click on each enabled undo button no Alt+Backspace reaches
// (kDesfazer), those of the pages that keep their Alt keys to themselves,
// the court page's lawyer's and the beneficiaries pages' own, the
// beneficiary's and the fund's or process's). The page's records are read
// as it shows them: every named field of the main window, its record
// counters left out, from the first record (Alt+Home) through the last
// (Alt+Right), by the page's first counter, or by a click on its record
// bar's first and next buttons on a page that keeps its Alt keys (kBarras);
// the income statements' page, which counts no beneficiary, at each of them
// from the first (Alt+Home) on with Alt+Right while its next button is on;
// of a record's inner records, a holder's dependants say, only the one
// shown with it. Then the declaration is closed ("Fechar", Ctrl+F: the file
// let go), the file checked against the records read (ConfereArquivo),
// the declaration opened again (Ctrl+A, Enter) and the page's records read
// back: they must also be the records the page showed, fields, amounts in
// fields and every cell of the page's grids alike (the test socket reports
// a grid row by row, each cell as the grid draws it), a CPF or CNPJ by its
// digits (a number field with the cursor shows it formatted when its record
// was loaded under the cursor, its digits when the cursor entered it).
//
// Reaching the page. Each page read is the page whose node was clicked (the
// test socket's `pagina`): a click the program did not take is clicked
// again, and a refusal met on the way (the first step that leaves the
// record typed on) is answered and the record undone before the step is
// done again; so is a window that came up meanwhile (a wizard a key typed
// ahead opened once the declaration closed; a menu the keys left open is
// closed with Esc before each click). A node under a closed one is reached
// by clicking each node above it (Right on the tree where the click does
// not open it). A node just above or below a page that shows the same page
// (a beneficiary and its taxable income) leaves the program's current page
// code at that node's: the page counts as shown. A page under a page of
// records (a beneficiary's income) is read once under each of those records
// that has it. A record "Fechar" refuses (the node's click left it where it
// was) has its changes undone and the page is read again.
//
// A page's node taken away. When the keys take the page's node out of the
// tree (the record shown no longer has that page), when a declaration just
// opened shows a record without it (its last beneficiary shows its pages
// only once the clerk moves to another record), and when the pages before
// it took it from the record shown (a beneficiary's code typed over on the
// beneficiaries' page), the keys go on under the first record of the page
// above that has it (its records gone through from the first, Alt+Home,
// Alt+Right); when none has it any more the declaration is closed, its file
// put back as the case left it before the first page (a copy kept in the
// program's folder, made with the declaration closed: GuardaDeclaracao),
// opened again (Ctrl+A, Enter), and the page's keys go on there for the
// page's whole time, each renewal said on the output and counted on the
// page's line; no key meant for the page is typed on another, and every
// page asked for is typed on. A page asked for (ZORV_MACACO_PAGINAS) that
// the tree does not list fails every part. When the keys close the
// declaration (Ctrl+I, or a letter read by the open menu) it is opened
// again with Ctrl+A and Enter. A record that refuses the click that brings
// the page back has its changes undone (Esc, Alt+Backspace) before the next
// try.
//
// Failures. A page that does not open (its node clicked three times, a box
// answered each time; a page under a page of records is looked for under
// each of them) fails, and so does a window that will not close (Enter,
// Esc, Alt+S, Alt+N, Alt+F4), the failure naming the window, what its
// fields hold and every window that came up while the keys tried to close
// it. A failed page is reported and the sweep goes on: the page's record
// undone, the declaration closed and opened again (Recupera); only a
// program that ended stops it. The recovery answers the boxes first and
// sends Alt+Backspace only to a page of records (on the others it reaches
// the field, which erases the text selected). When no window of the
// program has the keyboard for five looks in a row (what had it closed and
// the keyboard went nowhere), the clerk clicks the main window's menu bar
// past its menus, said on the output with the windows met before. Each
// page prints its keys, the answers typed to the program's boxes and
// windows, the ways off taken, the renewals and its time. A failure prints
// the case, the page, the seed, the command that replays it and the last
// 40 bursts with the window and the focus that were there before each.
//
// The cases.
// - MacacoXGravado.BeneficiariesPageShowsWhatIsStoredAfterTheKeys (the
//   suite's run): 300 keys on the beneficiaries' page, then the save and
//   the checks above, and, read from the file while the declaration is
//   closed, the record the page showed (number, name, code) is a stored
//   row, and the page's count of records that of the stored items. Its
//   seed (1), with the keys of the time (before the whole values, Alt+
//   Backspace and the ways off joined them), brought down the key keeper
//   that handed the keys it held for a box back to itself in four runs of
//   five (SIGSEGV after 172 to 188 keys, or at the save; "CPF inválido"
//   up).
// - Paginas/MacacoX.KeysThroughTheXServerNeitherCrashNorHang/ParteN: every
//   entry page, dealt out among three cases (kPartes), 40 keys a page, each
//   page saved and checked as above. Skipped unless asked for
//   (ZORV_MACACO_TODAS=1, ZORV_MACACO_PAGINAS or ZORV_MACACO_SEGUNDOS):
//   going from page to page, the declaration closed and opened again at
//   each, takes minutes. A page runs in a program of its own when it is the
//   only one asked for (ZORV_MACACO_PAGINAS=<code> with its case's filter).
//
// ZORV_MACACO_SEMENTE: the base seed (1); a page's seed is it times 1000003
// plus twice the page's code. ZORV_MACACO_TECLAS: keys a page;
// ZORV_MACACO_SEGUNDOS: seconds a page instead (the long run);
// ZORV_MACACO_PAGINAS: only those page codes (joined by commas);
// ZORV_MACACO_TODAS=1: every page at the keys a page; ZORV_MACACO_ESPERA:
// seconds without an answer that make a hang (30); ZORV_MACACO_RASTRO=1:
// every burst and step said on the output as it goes, with the time. A
// replay types the same keys; when they land (and so what a box catches)
// follows the machine's pace, as for a clerk, so a seed that crashes brings
// the program down at about the same key, not always at the same one.
#include "MacacoX.h"

namespace {

using janela::Condutor;
using janela::Linhas;

QString NomeDoCaso()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
}

// A company declaration with every section on, two persons typed on its
// beneficiaries' page (the second left open there).
void DeclaracaoComDoisBeneficiarios(Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), macacox::kNomeDeclarante,
                                                     {true, true, true, true}));
    c.Tecla(QStringLiteral("alt+b"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DeCpfCnpjBenef")));
    const char *pessoas[][2] = {{"11144477735", "ANA PAULA SOUZA"}, {"52998224725", "BRUNO COSTA LIMA"}};
    for (const auto &p : pessoas) {
        if (&p != &pessoas[0])
            c.Tecla(QStringLiteral("alt+Insert"));
        c.Digita(QString::fromLatin1(p[0]));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QString::fromLatin1(p[1]));
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("0561"));
        c.Tecla(QStringLiteral("Tab"));
        c.Valor(QStringLiteral("3500,00"));
        c.Valor(QStringLiteral("0,00"));
        ASSERT_TRUE(c.EsperaTeclas());
    }
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContador"), QStringLiteral("2/2")));
}

// The texts of the statements stored: the other exempt income of the
// person shown (the second), with its description, then, on the statements'
// page, that person's complementary information, which the statement
// writes with the description as the cursor leaves it.
const QString kDescricaoIsento = QStringLiteral("BOLSA DE ESTUDO");
const QString kInformacao = QStringLiteral("BOLSA PAGA PELA EMPRESA MACACO");

void ComprovanteGuardado(Condutor &c)
{
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Rendimentos isentos")));
    // The annual amounts stand below the month grid, out of sight: the
    // clerk scrolls the page down to them with the wheel (over the name,
    // which does not take it) and clicks the description.
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DgsRendimentosIsentos")));
    const QRect nome = Condutor::Retangulo(c.Pergunta(QStringLiteral("onde DeNomeBenef")));
    ASSERT_FALSE(nome.isEmpty());
    ASSERT_TRUE(c.RolaAte(QStringLiteral("onde edtAnualEspecificarOutros"), nome.center()));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("edtAnualEspecificarOutros")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtAnualEspecificarOutros")));
    c.Digita(kDescricaoIsento);
    c.Tecla(QStringLiteral("Tab"));
    c.Valor(QStringLiteral("100,00"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("isento-outros"));
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Comprovante de rendimentos")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeBenef"), QStringLiteral("ANA PAULA SOUZA")));
    c.Tecla(QStringLiteral("alt+Right"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtNomeBenef"), QStringLiteral("BRUNO COSTA LIMA")));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("edtIsentoTextoOutros"), kDescricaoIsento));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("edtInfComplPF")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtInfComplPF")));
    c.Digita(kInformacao);
    c.Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("comprovante"));
}

// The pages dealt out among a few cases, so that they run side by side.
constexpr int kPartes = 3;

class MacacoX : public ::testing::TestWithParam<int> {};

// Every entry page: no crash, no hang. A run asked for (the pages, the
// time a page, or ZORV_MACACO_TODAS=1): going from page to page takes
// minutes (a value refused on the page left holds the next one back until
// its box is answered), more than the suite's run allows.
TEST_P(MacacoX, KeysThroughTheXServerNeitherCrashNorHang)
{
    if (qEnvironmentVariableIsEmpty("ZORV_MACACO_PAGINAS") && qEnvironmentVariableIsEmpty("ZORV_MACACO_SEGUNDOS")
        && qEnvironmentVariableIsEmpty("ZORV_MACACO_TODAS"))
        GTEST_SKIP() << "todas as páginas: ZORV_MACACO_TODAS=1, ZORV_MACACO_PAGINAS ou ZORV_MACACO_SEGUNDOS";
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(DeclaracaoComDoisBeneficiarios(c));
    // A beneficiary abroad stored, so that the payments abroad's page
    // shows a record whose fields the file check compares.
    ASSERT_NO_FATAL_FAILURE(janela::BeneficiarioExterior(c, QStringLiteral("DE123456789")));
    // An income statement's texts and an accumulated income stored, so that
    // the statements' and the accumulated income's pages show records whose
    // fields the file check compares.
    ASSERT_NO_FATAL_FAILURE(ComprovanteGuardado(c));
    ASSERT_NO_FATAL_FAILURE(janela::Acumulado(c));
    macacox::Macaco m(c, programa, NomeDoCaso());
    ASSERT_TRUE(m.GuardaDeclaracao(programa.Declaracao(QStringLiteral("11222333000181"), 2013)));
    const auto paginas = m.Paginas();
    ASSERT_GE(paginas.size(), 20) << c.Pergunta(QStringLiteral("paginas")).toStdString();
    const QStringList so = qEnvironmentVariable("ZORV_MACACO_PAGINAS").split(u',', Qt::SkipEmptyParts);
    const int teclas = macacox::Ambiente("ZORV_MACACO_TECLAS", 40);
    const int segundos = macacox::Ambiente("ZORV_MACACO_SEGUNDOS", 0);
    // The part's pages said first: which part to ask for a page alone.
    QStringList minhas;
    for (int i = GetParam(); i < paginas.size(); i += kPartes)
        if (so.isEmpty() || so.contains(QString::number(paginas[i].first)))
            minhas << QString::number(paginas[i].first);
    fprintf(stderr, "macaco: %s: páginas %s\n", qPrintable(NomeDoCaso()), qPrintable(minhas.join(u',')));
    // A page asked for that the tree does not list is a page never typed on.
    for (const QString &codigo : so)
        EXPECT_TRUE(std::any_of(paginas.cbegin(), paginas.cend(), [&](const auto &p) { return QString::number(p.first) == codigo; }))
            << "a página " << codigo.toStdString() << " pedida não está na árvore: " << c.Pergunta(QStringLiteral("paginas")).toStdString();
    for (int i = GetParam(); i < paginas.size(); i += kPartes) {
        if (!so.isEmpty() && !so.contains(QString::number(paginas[i].first)))
            continue;
        // A failure on a page is reported and the next page typed on; a
        // program that ended leaves nothing to type on.
        if (!(m.NaPagina(paginas[i].first, paginas[i].second, teclas, segundos) && m.Grava() && m.Confere())
            && (!programa.Rodando() || !m.Recupera()))
            return;
    }
    c.Foto(QStringLiteral("fim"));
}

INSTANTIATE_TEST_SUITE_P(Paginas, MacacoX, ::testing::Range(0, kPartes),
                         [](const auto &info) { return "Parte" + std::to_string(info.param); });

// The named fields the active window shows ("campos"), by name.
QMap<QString, QString> Campos(Condutor &c)
{
    QMap<QString, QString> campos;
    for (const QString &campo : c.Pergunta(QStringLiteral("campos")).split(u'\t', Qt::SkipEmptyParts))
        campos.insert(campo.section(u'=', 0, 0), campo.section(u'=', 1));
    return campos;
}

// The beneficiaries' page, where a clerk meets the error boxes most (a CPF
// refused as it is left) and types on while they come up: the program
// lives and answers through the keys, and after a save the record the page
// shows is the one stored, the count of its records that of the rows.
TEST(MacacoXGravado, BeneficiariesPageShowsWhatIsStoredAfterTheKeys)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(DeclaracaoComDoisBeneficiarios(c));
    macacox::Macaco m(c, programa, NomeDoCaso());
    m.UsaArquivo(programa.Declaracao(QStringLiteral("11222333000181"), 2013));
    const auto paginas = m.Paginas();
    const auto pagina = std::find_if(paginas.cbegin(), paginas.cend(), [](const auto &p) { return p.first == 201; });
    ASSERT_NE(pagina, paginas.cend()) << c.Pergunta(QStringLiteral("paginas")).toStdString();
    if (!m.NaPagina(pagina->first, pagina->second, macacox::Ambiente("ZORV_MACACO_TECLAS", 300), macacox::Ambiente("ZORV_MACACO_SEGUNDOS", 0)))
        return;
    c.Foto(QStringLiteral("teclas"));
    ASSERT_TRUE(m.Grava(QStringLiteral("Declarante")));
    c.Foto(QStringLiteral("gravado"));
    const QMap<QString, QString> campos = Campos(c);
    const QString todos = c.Pergunta(QStringLiteral("campos"));
    // The declaration closed to read its file, then opened again: the page
    // shows the records it showed (Confere).
    std::vector<QStringList> itens;
    QStringList guardados;
    ASSERT_TRUE(m.Confere([&] {
        itens = Linhas(programa.Declaracao(QStringLiteral("11222333000181"), 2013),
                       QStringLiteral("SELECT i.E_NR_PF_PJ, b.NM_NM_EMPR, i.TRIB_TRIBU FROM ZORV_ITENS i "
                                      "JOIN BENEFICIARIOS b ON b.IN_PF_PJ = i.E_IN_PF_PJ AND b.NR_PF_PJ = i.E_NR_PF_PJ"));
        return true;
    }));
    for (const QStringList &l : itens)
        guardados << l.join(u'|');
    const QString contexto = QStringLiteral("a página mostrava: ") + todos + QStringLiteral("\nguardados: ")
                             + guardados.join(QStringLiteral("; ")) + u'\n' + m.Relato();
    // The number without its check digits, as it is stored.
    QString numero = campos.value(QStringLiteral("DeCpfCnpjBenef"));
    numero.remove(QRegularExpression(QStringLiteral("\\D")));
    const QString contador = campos.value(QStringLiteral("lblContador"));
    if (numero.isEmpty()) {
        // A new record with nothing typed in it is no record.
        EXPECT_EQ(contador.section(u'/', 1).toInt(), static_cast<int>(itens.size()) + 1) << contexto.toStdString();
        return;
    }
    EXPECT_EQ(contador.section(u'/', 1).toInt(), static_cast<int>(itens.size())) << contexto.toStdString();
    const QString mostrado = numero.chopped(2) + u'|' + campos.value(QStringLiteral("DeNomeBenef")).trimmed() + u'|'
                             + campos.value(QStringLiteral("DblcCodRet")).left(4);
    EXPECT_TRUE(guardados.contains(mostrado)) << "mostrado: " << mostrado.toStdString() << "\n" << contexto.toStdString();
}

} // namespace
