// The keyboard monkey through the real X server. The offscreen monkey
// (tests/macaco) sends its keys to a widget one at a time and answers the
// boxes without a window: it never meets what happens when keys arrive
// through the X server while a box is coming up. This is the same clerk on
// the program's own executable (zorv2014-sonda), on Xvfb with openbox
// (JanelaReal.h). How to run it, its variables, seeds and cost:
// docs/testing.md, "Through the real X server".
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
// The keys. Seeded random keys typed by the X server (`xdotool key`) in
// bursts of 1 to 12 keys, 0 to 15 ms apart: digits, letters, accented
// letters, Tab, Shift+Tab, Enter, Esc, Alt+Down, F4, arrows, Home, End,
// Delete, Backspace, space, comma, period, minus, slash, Alt+Left,
// Alt+Right, Alt+Insert, Alt+Delete, Alt+Backspace, the commands Ctrl+I, M,
// E, G, T, S, L (those that keep the declaration open), and whole valid
// values among them (ValorInteiro): a CPF or a CNPJ with its check digits,
// a date of the year, an amount with its cents, so that records pass the
// checks and get stored. A box or window the keys bring up is shown for
// real and answered by keys (Enter, Esc, Alt+S or Alt+N, the next burst
// typed at once behind the answer; a window that keeps them gets Esc, Enter
// and Alt+F4 until it closes). The question "Sair do programa" is answered
// with Esc, but for the close box below. When the focus leaves the page
// (the tree, another page) the page's node is clicked again. Between
// bursts the program must live (else its exit status, the signal that ended
// it and the end of its log are printed) and answer its test socket within
// ZORV_MACACO_ESPERA seconds (30).
//
// The ways off a page (SaiDaPagina). At a few looks in a hundred with the
// page shown and the keyboard in it, the clerk leaves the page another way
// than its keys, wherever the cursor is: "Fechar" by Ctrl+F, by the menu
// (Alt+D, F), or the main window's close box (Alt+F4, the window manager's
// close) with the exit question answered Yes (Alt+S). What the page showed
// just before, the field with the cursor too, must then be in the
// declaration's file once the program let it go (ConfereArquivo, below): a
// way off stores what the page shows, or refuses to leave and says why: one
// that leaves the page shown and shows no window fails (Alt+F4's close
// request, which the window manager sends in its own time, is waited for
// a bounded time). No way off is taken while a box the last burst brought
// up is not yet active (Alt+F4 would go to it): the box is answered first.
// A refusal's box is answered as any box; the
// declaration closed is opened again (Ctrl+A, Enter), the program that
// ended is started again (its first windows closed with Esc) and the
// page's keys go on. A value the page refuses keeps the program open before
// its exit question, so once "Sim" is answered the file is checked whatever
// box came on the way.
//
// The file check (ConfereArquivo, kColunas). The fields whose value the
// declaration's file holds are listed with their table and column: the
// declarant page's (ZORVS, one row: each field is its column, empty or
// not; the responsible person's CPF is RESP_PF); the beneficiaries' number
// and name (BENEFICIARIOS), the fund's CNPJ and name and the court lawyer's
// number and name (FONTES), the health plan operator's CNPJ and registry
// number and the holder's CPF (TB_PS_OPERADORA, TB_PS_TITULAR): a record
// shown there is one of the table's rows. A CPF
// or CNPJ compares by its digits without the check digits, a telephone by
// its digits, a text trimmed and in capitals. Whole records too
// (kRegistros): the health plan's holder (CPF, name, amount) and the
// dependant shown with it (CPF, name, birth date, relation, amount), a
// beneficiary abroad (its numbers, name and address: TB_REMESSA), an
// accumulated income (the beneficiary's CPF, nature, process, lawyer,
// report date, none kept as 30/12/1899: RRA_ITEM) and an income
// statement's texts (its complementary information in INFOCOMPS, the first
// 60 characters of the other exempt income's description in COMPROVPF,
// each under the beneficiary's number) are each
// one row with all those columns; and the month grids (kGrades): a grid
// shown with an amount (the taxable one in ZORV_ITENS, the suspended and
// the compensation ones in JUDICIAIS, the exempt one in ISENTOS, the
// accumulated income's in RRA_ITEM) is one of its table's rows, each column
// by its title, each month row (and the 13th salary) its period's column,
// amounts in cents. The file is read with the test's own Firebird access
// (janela::Linhas) while no program holds it.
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
#include <deque>
#include <random>

#include "Passos.h"

namespace {

using janela::Condutor;
using janela::Linhas;

int Ambiente(const char *nome, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nome, &ok);
    return ok && n > 0 ? n : padrao;
}

// The suite's seed. On the key keeper that handed the keys it held for a
// box back to itself (each key given to the box asked its shortcut stage
// again and was taken as a new key behind those waiting), its keys on the
// beneficiaries' page brought the program down (SIGSEGV, the stack used up)
// in four runs of five, after 172 to 188 keys or at the save, an error box
// ("CPF inválido") up; when the keys land follows the machine's pace.
constexpr quint64 kSementeDaSuite = 1;

quint64 SementeBase()
{
    bool ok = false;
    const quint64 s = qEnvironmentVariable("ZORV_MACACO_SEMENTE").toULongLong(&ok);
    return ok ? s : kSementeDaSuite;
}

const QString kDeclaracao = QStringLiteral("Zorv 2014 - .* - Versão 1\\.2");
// The declarant's name the fixture gives.
const QString kNomeDeclarante = QStringLiteral("EMPRESA MACACO LTDA");

// The fields of the declarant's page that refuse to be left empty, and
// what the clerk types there when their stored value is refused too.
const std::pair<const char *, QString> kObrigatorios[] = {
    {"DeNome", kNomeDeclarante},
    {"DeNomeResp", QStringLiteral("RESPONSAVEL MACACO")},
};

// The question that ends the program: the monkey's clerk stays (Esc).
const QString kSair = QStringLiteral("Sair do programa");
// The automatic backup's window, which the program's end may bring up.
const QString kCopiaAutomatica = QStringLiteral("Cópia de segurança automática");

// A clerk's keys by their X names.
const QStringList kDigitacao{
    QStringLiteral("Tab"),   QStringLiteral("shift+Tab"), QStringLiteral("Return"),    QStringLiteral("Escape"),
    QStringLiteral("alt+Down"), QStringLiteral("F4"),     QStringLiteral("Up"),        QStringLiteral("Down"),
    QStringLiteral("Left"),  QStringLiteral("Right"),     QStringLiteral("Home"),      QStringLiteral("End"),
    QStringLiteral("Delete"), QStringLiteral("BackSpace"), QStringLiteral("space"),    QStringLiteral("comma"),
    QStringLiteral("period"), QStringLiteral("minus"),    QStringLiteral("slash"),     QStringLiteral("Tab"),
};
const QStringList kAcentos{QStringLiteral("aacute"), QStringLiteral("eacute"), QStringLiteral("iacute"),
                           QStringLiteral("oacute"), QStringLiteral("uacute"), QStringLiteral("atilde"),
                           QStringLiteral("otilde"), QStringLiteral("ccedilla"), QStringLiteral("acircumflex"),
                           QStringLiteral("ecircumflex"), QStringLiteral("Aacute"), QStringLiteral("Ccedilla")};
// The record bar's keys, and Alt+Backspace, the undo button's where a
// page has one (and nothing anywhere else).
const QStringList kRegistro{QStringLiteral("alt+Left"), QStringLiteral("alt+Right"), QStringLiteral("alt+Insert"),
                            QStringLiteral("alt+Delete"), QStringLiteral("alt+BackSpace")};
// The menu commands that keep the declaration open.
const QStringList kComandos{QStringLiteral("ctrl+i"), QStringLiteral("ctrl+m"), QStringLiteral("ctrl+e"),
                            QStringLiteral("ctrl+g"), QStringLiteral("ctrl+t"), QStringLiteral("ctrl+s"),
                            QStringLiteral("ctrl+l")};
// The undo buttons no Alt+Backspace reaches, the inner record's first: a
// clerk clicks them. Those of the pages that keep their Alt keys to
// themselves, and the court page's lawyer's (there Alt+Backspace undoes the
// process or the beneficiary, whichever holds the focus, and a lawyer's
// name without its number refuses every way off the page); and the
// beneficiary's and the fund's or process's on the beneficiaries pages,
// whose Alt+Backspace goes only where the cursor is (a new process counts
// no beneficiary, and the cursor may be in the tree).
const QStringList kDesfazer{QStringLiteral("btnDesfazDependente"), QStringLiteral("btnDesfazTitular"),
                            QStringLiteral("btnDesfazOperadora"),  QStringLiteral("btnDesfazValor"),
                            QStringLiteral("btnBbDesfazer"),       QStringLiteral("btnDesfazAdvogado"),
                            QStringLiteral("btnDesfazBeneficiario"), QStringLiteral("BbDesfazerAdv"),
                            QStringLiteral("BbDesfazer"),          QStringLiteral("BbDesfazerFundo")};
// The record bars of those pages, by their counter: the buttons a clerk
// clicks there for Alt+Home and Alt+Right.
struct Barra {
    const char *contador, *primeiro, *proximo;
};
const Barra kBarras[] = {
    {"lblContador", "btnBbFirst", "btnBbNext"},
    {"lblContadorOperadora", "btnPrimeiroOperadoraAtivo", "btnProximoOperadoraAtivo"},
    {"lblContadorTitular", "btnPrimeiroTitularAtivo", "btnProximoTitularAtivo"},
    {"lblContadorBeneficiario", "btnPrimeiroBeneficiarioAtivo", "btnProximoBeneficiarioAtivo"},
};
// Of each hundred looks with the page shown and the keyboard in it, those
// at which the clerk leaves it another way than its keys (SaiDaPagina).
constexpr int kSaidas = 4;
// A box's answers.
const QStringList kRespostas{QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("alt+s"),
                             QStringLiteral("alt+n")};

// What a field shows as the declaration's file holds it: a CPF or CNPJ by
// its digits without the two check digits, a telephone by its digits, a
// text trimmed (the engine's collation ignores case).
enum class Forma { Texto, Digitos, Ni };

QString NoArquivo(Forma forma, const QString &valor)
{
    if (forma == Forma::Texto)
        return valor.trimmed().toUpper();
    QString d = valor;
    d.remove(QRegularExpression(QStringLiteral("\\D")));
    // A whole CPF (11 digits) or CNPJ (14) is kept without its check digits.
    if (forma == Forma::Ni && (d.size() == 11 || d.size() == 14))
        d.chop(2);
    return d;
}

// The fields of the main window whose value the declaration's file holds,
// and where: the file read after the close must hold what the page showed
// before it, the field with the cursor too (a way off a page stores what
// it shows or refuses to leave). `unica`: the table has one row, which
// holds the field's value, empty or not; else a record shown is one of the
// table's rows.
struct Coluna {
    const char *campo, *tabela, *coluna;
    Forma forma;
    bool unica;
};
const Coluna kColunas[] = {
    {"DeCpfCnpj", "ZORVS", "NR_PF_PJ", Forma::Ni, true},
    {"DeNome", "ZORVS", "NM_NM_EMPR", Forma::Texto, true},
    {"DeRespNoCnpj", "ZORVS", "RESP_NO_CNPJ", Forma::Ni, true},
    {"DblcResponsavel", "ZORVS", "RESP_PF", Forma::Ni, true},
    {"DeNomeResp", "ZORVS", "NM_RESP", Forma::Texto, true},
    {"DeDDD", "ZORVS", "ED_DDD", Forma::Digitos, true},
    {"DeTelefone", "ZORVS", "ED_TELEFONE", Forma::Digitos, true},
    {"DeRamal", "ZORVS", "ED_RAMAL", Forma::Digitos, true},
    {"DeFax", "ZORVS", "ED_FAX", Forma::Digitos, true},
    {"DeEmail", "ZORVS", "ED_EMAIL", Forma::Texto, true},
    {"DeNrRecibo", "ZORVS", "NR_RECIBO", Forma::Digitos, true},
    {"DeCpfCnpjBenef", "BENEFICIARIOS", "NR_PF_PJ", Forma::Ni, false},
    {"DeNomeBenef", "BENEFICIARIOS", "NM_NM_EMPR", Forma::Texto, false},
    {"DeCnpjFundo", "FONTES", "NR_PF_PJ", Forma::Ni, false},
    {"DeNomeFundo", "FONTES", "NM_NM_EMPR", Forma::Texto, false},
    {"DeCpfCnpjAdvogado", "FONTES", "NR_ADVOGADO", Forma::Ni, false},
    {"DeNomeAdvogado", "FONTES", "NM_ADVOGADO", Forma::Texto, false},
    {"edtCNPJOperadora", "TB_PS_OPERADORA", "TPO_NR_PF_PJ", Forma::Ni, false},
    {"edtRegistroANS", "TB_PS_OPERADORA", "TPO_REGISTRO_ANS", Forma::Digitos, false},
    {"edtCPFTitular", "TB_PS_TITULAR", "TPT_NR_PF_PJ", Forma::Ni, false},
};

// An amount as a cell or a field shows it ("1.234,56", empty for none) or
// as the file holds it ("1234.5600", null), in cents.
qint64 Centavos(const QString &valor)
{
    QString v = valor.trimmed();
    if (v.contains(u',')) {
        v.remove(u'.');
        v.replace(u',', u'.');
    }
    const bool negativo = v.startsWith(u'-');
    if (negativo)
        v.remove(0, 1);
    const qsizetype ponto = v.indexOf(u'.');
    const QString reais = ponto < 0 ? v : v.left(ponto);
    const QString centavos = ponto < 0 ? QString() : (v.mid(ponto + 1) + QStringLiteral("00")).left(2);
    const qint64 c = reais.toLongLong() * 100 + centavos.toLongLong();
    return negativo ? -c : c;
}

// The records whose fields the file holds together in one row: a record
// shown (one of its fields not empty) must be one of the rows `sql` reads,
// its columns in the order of the fields. A health plan's holder and the
// dependant shown with it (a name with a CPF is the beneficiaries' one).
enum class Tipo { Texto, Ni, Data, Relacao, Valor };
struct Campo {
    const char *nome;
    Tipo tipo;
    // A number or a text shown here makes the record one that is shown;
    // not the statement's beneficiary, shown whether or not its statement
    // holds anything.
    bool marca = true;
    // A text its column keeps only the first characters of (0: whole).
    int largura = 0;
};
struct Registro {
    const char *tabela, *sql;
    std::vector<Campo> campos;
};
const Registro kRegistros[] = {
    {"TB_PS_TITULAR",
     "SELECT t.TPT_NR_PF_PJ, b.NM_NM_EMPR, t.TPT_VL_PAGO FROM TB_PS_TITULAR t "
     "LEFT JOIN BENEFICIARIOS b ON b.IN_PF_PJ = t.TPT_IN_PF_PJ AND b.NR_PF_PJ = t.TPT_NR_PF_PJ",
     {{"edtCPFTitular", Tipo::Ni}, {"edtNomeTitular", Tipo::Texto}, {"edtTitularValor", Tipo::Valor}}},
    {"TB_PS_DEPENDENTE",
     "SELECT d.TPD_NR_PF_PJ, COALESCE(b.NM_NM_EMPR, d.TPD_NOME), d.TPD_DT_NASC, d.TPD_TPRD_CD, d.TPD_VL_PAGO "
     "FROM TB_PS_DEPENDENTE d LEFT JOIN BENEFICIARIOS b ON b.IN_PF_PJ = d.TPD_IN_PF_PJ AND b.NR_PF_PJ = d.TPD_NR_PF_PJ",
     {{"edtCPFDependente", Tipo::Ni},
      {"edtNomeDependente", Tipo::Texto},
      {"edtDtNascimento", Tipo::Data},
      {"cmbRelacaoDependencia", Tipo::Relacao},
      {"edtValorDependente", Tipo::Valor}}},
    // A beneficiary abroad: its numbers, name and address.
    {"TB_REMESSA",
     "SELECT TREM_NIF, TREM_NI, TREM_NOME, TREM_LOGRADOURO, TREM_NUMERO, TREM_COMPLEMENTO, TREM_BAIRRO, TREM_CX_POSTAL, "
     "TREM_CIDADE, TREM_ESTADO, TREM_TELEFONE FROM TB_REMESSA",
     {{"edtNIF", Tipo::Texto},
      {"edtNI", Tipo::Ni},
      {"edtNome", Tipo::Texto},
      {"edtLogradouro", Tipo::Texto},
      {"edtNumero", Tipo::Texto},
      {"edtComplemento", Tipo::Texto},
      {"edtBairro", Tipo::Texto},
      {"edtCxdPostal", Tipo::Texto},
      {"edtCidade", Tipo::Texto},
      {"edtEstado", Tipo::Texto},
      {"edtTelefone", Tipo::Texto}}},
    // An accumulated income, the declarant's or a court's (its months are
    // a grid of kGrades).
    {"RRA_ITEM", "SELECT NR_PF_PJ, NATUREZA, RRA_PROCESSO, NR_ADVOGADO, DATA_LAUDO FROM RRA_ITEM",
     {{"edtCpfBeneficiario", Tipo::Ni},
      {"edtNaturezaRra", Tipo::Texto},
      {"edtNrProcesso", Tipo::Texto},
      {"edtNIAdvogado", Tipo::Ni},
      {"cmbDataMolestia", Tipo::Data}}},
    // An income statement's complementary information, a person's or a
    // company's: a row while it holds a text.
    {"INFOCOMPS", "SELECT NR_PF_PJ, INFO_COMPL FROM INFOCOMPS WHERE IN_PF_PJ = '1'",
     {{"edtNiBenef", Tipo::Ni, false}, {"edtInfComplPF", Tipo::Texto}}},
    {"INFOCOMPS", "SELECT NR_PF_PJ, INFO_COMPL FROM INFOCOMPS WHERE IN_PF_PJ = '2'",
     {{"edtNiBenef", Tipo::Ni, false}, {"edtInfComplPJ", Tipo::Texto}}},
    // The other exempt income's description of a person's statement, its
    // first 60 characters.
    {"COMPROVPF", "SELECT NR_PF, Q4L8DESCR FROM COMPROVPF",
     {{"edtNiBenef", Tipo::Ni, false}, {"edtIsentoTextoOutros", Tipo::Texto, true, 60}}},
};

// A field's value as its column holds it: a CPF by its digits without the
// check digits, a date (dd/mm/yyyy on the page) as yyyymmdd (none, as the
// file keeps an empty one: 30/12/1899), a relation by
// its code (the two digits before " - "), an amount in cents.
QString NaColuna(Tipo tipo, const QString &valor, bool mostrado)
{
    switch (tipo) {
    case Tipo::Texto:
        // A text of many lines is shown on one.
        return valor.simplified().toUpper();
    case Tipo::Valor:
        return QString::number(Centavos(valor));
    case Tipo::Relacao:
        return valor.trimmed().left(2);
    case Tipo::Data: {
        QString d = valor;
        d.remove(QRegularExpression(QStringLiteral("\\D")));
        if (mostrado)
            return d.size() == 8 ? d.mid(4) + d.mid(2, 2) + d.left(2) : d;
        // A report date left empty is kept as the day the dates count from.
        return d == QLatin1String("18991230") ? QString() : d;
    }
    case Tipo::Ni: {
        QString d = valor;
        d.remove(QRegularExpression(QStringLiteral("\\D")));
        if (mostrado && (d.size() == 11 || d.size() == 14))
            d.chop(2);
        return d;
    }
    }
    return valor;
}

// The month grids whose amounts the file holds: each column, by its title,
// is a group of thirteen columns of the grid's table (the title's column
// name with _JAN .. _DEZ, _13), each month row one of them ("Totais" and
// the read-only columns the file keeps elsewhere are left out). A grid
// shown with an amount must be one of the table's rows, cell by cell.
struct Grade {
    const char *nome, *tabela;
    std::vector<std::pair<const char *, const char *>> colunas; // title (start), column
};
const Grade kGrades[] = {
    {"DgrRendimentosDeducoes", "ZORV_ITENS",
     {{"Rendimento Tributável", "VL_RENDIME"}, {"Rend Isento Moléstia Grave", "VL_MOLESTIA"},
      {"Rendimento Isento Moléstia Grave", "VL_MOLESTIA"}, {"Deduções", "VL_DEDUCAO"},
      {"Previdência Oficial", "VL_DEDUCAO_PO"}, {"Previdência Priv e FAPI", "VL_DEDUCAO_PP"},
      {"Dependentes", "VL_DEDUCAO_DP"}, {"Pensão Alimentícia", "VL_DEDUCAO_PA"}, {"Imposto Retido", "VL_RETIDO"}}},
    {"DgsSubJudiceDeducoes", "JUDICIAIS",
     {{"Rendimento Tributável", "VL_RENDIME"}, {"Deduções", "VL_DEDUCAO"}, {"Previdência Oficial", "VL_DEDUCAO_PO"},
      {"Previdência Priv e FAPI", "VL_DEDUCAO_PP"}, {"Dependentes", "VL_DEDUCAO_DP"},
      {"Pensão Alimentícia", "VL_DEDUCAO_PA"}, {"IRRF", "VL_RETIDO"}, {"Depósito Judicial", "VL_DEPOSITO"}}},
    {"DgcCompensacao", "JUDICIAIS", {{"Ano-calendário", "VL_ANOATUAL"}, {"Anos Anteriores", "VL_ANOANTERIOR"}}},
    {"ZorvGridRra1", "RRA_ITEM",
     {{"Rendimento Tributável", "VL_RENDIME"}, {"Previdência Oficial", "VL_DEDUCAO_PO"},
      {"Pensão Alimentícia", "VL_DEDUCAO_PA"}, {"Imposto Retido", "VL_RETIDO"}, {"Despesas", "VL_CUSTAS"},
      {"Quantidade", "QTDE_MESES"}}},
    {"DgsRendimentosIsentos", "ISENTOS",
     {{"Parcela", "VL_RIP65"}, {"Bolsa", "VL_BOLSA"}, {"Diária", "VL_DAC"}, {"Indenização", "VL_PDV"},
      {"Abono", "VL_AP"}, {"Voluntário", "VL_COPA"}}},
};
// The grids' month rows by the title of their first cell, and the period
// each stands for in the file's column names.
const char *const kMeses[][2] = {{"Janeiro", "JAN"}, {"Fevereiro", "FEV"}, {"Março", "MAR"},   {"Abril", "ABR"},
                                 {"Maio", "MAI"},    {"Junho", "JUN"},     {"Julho", "JUL"},   {"Agosto", "AGO"},
                                 {"Setembro", "SET"}, {"Outubro", "OUT"},  {"Novembro", "NOV"}, {"Dezembro", "DEZ"},
                                 {"13º Salário", "13"}};

// A grid as the test socket reports it ("[cell|cell][cell|cell]..."): its
// rows, each its cells.
QList<QStringList> Celulas(const QString &valor)
{
    QList<QStringList> linhas;
    static const QRegularExpression linha(QStringLiteral("\\[([^\\]]*)\\]"));
    for (auto it = linha.globalMatch(valor); it.hasNext();)
        linhas << it.next().captured(1).split(u'|');
    return linhas;
}

// A record as read from the test socket ("name=value; name=value").
QMap<QString, QString> PorNome(const QString &registro)
{
    QMap<QString, QString> campos;
    for (const QString &campo : registro.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        campos.insert(campo.section(u'=', 0, 0), campo.section(u'=', 1));
    return campos;
}

// A record as read from the test socket with each CPF or CNPJ shown
// formatted ("390.533.447-05", "11.222.333/0001-81") by its digits.
QString SemFormatoNi(QString registro)
{
    static const QRegularExpression ni(QStringLiteral("=(\\d{3})\\.(\\d{3})\\.(\\d{3})-(\\d{2})(?=;|$)|"
                                                      "=(\\d{2})\\.(\\d{3})\\.(\\d{3})/(\\d{4})-(\\d{2})(?=;|$)"));
    return registro.replace(ni, QStringLiteral("=\\1\\2\\3\\4\\5\\6\\7\\8\\9"));
}

// Whole valid values a clerk types: a CPF's or a CNPJ's check digits.
QString ComDigitos(QString base, const std::vector<int> &pesos1, const std::vector<int> &pesos2)
{
    for (const auto *pesos : {&pesos1, &pesos2}) {
        int soma = 0;
        for (size_t i = 0; i < pesos->size(); ++i)
            soma += base.at(qsizetype(i)).digitValue() * (*pesos)[i];
        const int resto = soma % 11;
        base += QString::number(resto < 2 ? 0 : 11 - resto);
    }
    return base;
}

class Macaco {
public:
    Macaco(Condutor &c, janela::Programa &programa, QString caso) : c_(c), programa_(programa), caso_(std::move(caso)) {}

    // The tree's pages: code and path, as the program lists them.
    QList<std::pair<int, QString>> Paginas()
    {
        QList<std::pair<int, QString>> paginas;
        for (const QString &p : c_.Pergunta(QStringLiteral("paginas")).split(u'\t', Qt::SkipEmptyParts))
            if (p != QStringLiteral("-"))
                paginas.append({p.section(u' ', 0, 0).toInt(), p.section(u' ', 1)});
        paginas_ = paginas;
        return paginas;
    }

    // The monkey on one page: `teclas` keys, or `segundos` when given.
    // False after a failure it reported.
    bool NaPagina(int codigo, const QString &caminho, int teclas, int segundos)
    {
        codigo_ = codigo;
        caminho_ = caminho;
        semente_ = SementeBase() * 1000003u + quint64(codigo) * 2u;
        sorteTeclas_.seed(semente_);
        sorteRespostas_.seed(semente_ ^ 0x5bd1e995u);
        enviadas_ = 0;
        respostas_ = 0;
        renovacoes_ = 0;
        saidas_ = 0;
        vistasNaRajada_ = -1;
        total_ = teclas;
        ultimas_.clear();
        vistas_.clear();
        mostrado_ = codigo;
        // A page the keys on the pages before took from the record shown is
        // looked for under the others, and, when none has it any more (a
        // beneficiary's income after its code was typed over), on the
        // declaration as the case began (AchaPagina): every page asked for
        // is typed on.
        if (!AchaPagina())
            return false;
        QElapsedTimer relogio;
        relogio.start();
        int fora = 0; // bursts typed while another window had the keyboard
        int semPagina = 0;
        int semJanela = 0; // looks in a row with no window of the program active
        while (segundos > 0 ? relogio.elapsed() < segundos * 1000LL : enviadas_ < teclas) {
            if (!Vivo())
                return false;
            QStringList rajada;
            const QString ativa = ativa_.section(u'\t', 1);
            if (SemDeclaracao(ativa)) {
                if (!Reabre())
                    return false;
                continue;
            }
            if (ativa_ != QStringLiteral("-"))
                semJanela = 0;
            if (Principal(ativa)) {
                fora = 0;
                vistas_.clear();
                // The focus left the page (the tree, the toolbar, another
                // page): the clerk clicks back into it.
                const int mostrada = pagina_.section(u' ', 0, 0).toInt();
                if ((mostrada != codigo_ && mostrada != mostrado_) || pagina_.section(u' ', 1, 1) != QStringLiteral("1")) {
                    if (++semPagina >= 2) {
                        semPagina = 0;
                        if (!AchaPagina())
                            return false;
                        continue;
                    }
                } else {
                    semPagina = 0;
                    // Now and then the clerk leaves the page by a way
                    // other than its keys (SaiDaPagina).
                    if (Sorteia(sorteTeclas_, 100) < kSaidas) {
                        if (!SaiDaPagina())
                            return false;
                        continue;
                    }
                }
            } else if (ativa_ == QStringLiteral("-")) {
                if (++semJanela >= 5) {
                    semJanela = 0;
                    if (!Desperta())
                        return false;
                    continue;
                }
            } else {
                // A box or a window of the program: answered, with keys
                // typed after the answer at once; then closed.
                ++fora;
                if (!vistas_.contains(ativa))
                    vistas_ << ativa;
                if (fora > 40)
                    return Falha(QStringLiteral("a janela \"%1\" não fechou com Enter, Esc nem Alt+F4 (%2 respostas)").arg(ativa).arg(fora)
                                 + Presa());
                if (ativa == kSair)
                    rajada << QStringLiteral("Escape"); // the clerk stays
                else if (fora > 12)
                    rajada << (fora % 3 == 0 ? QStringLiteral("alt+F4") : fora % 3 == 1 ? QStringLiteral("Escape") : QStringLiteral("Return"));
                else if (fora > 4)
                    rajada << kRespostas.at(Sorteia(sorteRespostas_, int(kRespostas.size())));
                else if (Sorteia(sorteRespostas_, 2) == 0)
                    rajada << kRespostas.at(Sorteia(sorteRespostas_, int(kRespostas.size())));
                if (!rajada.isEmpty())
                    ++respostas_;
            }
            // No window with the keyboard after a box: the clerk types on.
            if (fora <= 4 || rajada.isEmpty()) {
                const int n = 1 + Sorteia(sorteTeclas_, 12);
                const qsizetype antes = rajada.size();
                for (int i = 0; i < n; ++i)
                    rajada << SorteiaTecla();
                enviadas_ += int(rajada.size() - antes);
            }
            const int atraso = Sorteia(sorteTeclas_, 16);
            Anota(QStringLiteral("%1 [%2 ms] %3   <- janela \"%4\", foco \"%5\"")
                      .arg(enviadas_)
                      .arg(atraso)
                      .arg(rajada.join(u' '), ativa, foco_.section(u'\t', 0, 0)));
            vistasNaRajada_ = Vistas().size();
            c_.Teclas(rajada, atraso);
        }
        fprintf(stderr, "macaco: página %d, %d teclas, %d respostas a janelas, %d saídas, %d renovações em %.1f s\n", codigo_,
                enviadas_, respostas_, saidas_, renovacoes_, double(relogio.elapsed()) / 1000);
        return Fecha();
    }

    // A way off the page other than its keys, with the page shown and the
    // cursor in it: "Fechar" by Ctrl+F, by the menu (Alt+D, F), or the main
    // window's close box (Alt+F4: the window manager's close) with the exit
    // question answered Yes. Once the declaration is closed (or the program
    // ended) the file must hold what the page showed just before, the field
    // with the cursor too (ConfereArquivo): a way off stores what the page
    // shows, or refuses to leave and says why. A window that came up instead
    // (a refusal) is answered by the keys' loop; the declaration closed is
    // opened again, the program that ended started again, and the page's
    // keys go on. False after a failure it reported.
    bool SaiDaPagina()
    {
        static const QString nomes[] = {QStringLiteral("Ctrl+F"), QStringLiteral("o menu Declaração > Fechar (Alt+D, F)"),
                                        QStringLiteral("a caixa de fechar da janela principal (Alt+F4) e \"Sim\"")};
        static const QStringList teclas[] = {{QStringLiteral("ctrl+f")},
                                             {QStringLiteral("alt+d"), QStringLiteral("f")},
                                             {QStringLiteral("alt+F4")}};
        // A box the last burst brought up may not have the keyboard yet at
        // the look that chose the way off: Alt+F4 would go to it (the
        // window manager closes the window it has just made active) and
        // answer it. The clerk answers it first (the keys' loop) and leaves
        // the page at a later look.
        if (vistasNaRajada_ >= 0 && Vistas().size() > vistasNaRajada_)
            return true;
        const int modo = Sorteia(sorteTeclas_, 3);
        QString posicao;
        const QString mostrado = Campos(&posicao);
        const QString como = nomes[modo] + QStringLiteral(" com o foco em ") + foco_.section(u'\t', 0, 0);
        Anota(QStringLiteral("sai da página: %1").arg(como));
        ++saidas_;
        // The windows shown so far: one that came and went with the keys
        // (a notice) still said something.
        const qsizetype vistasAntes = Vistas().size();
        c_.Teclas(teclas[modo], 20);
        c_.EsperaTeclas();
        // The window manager turns Alt+F4 into a close request in its own
        // time, which a mark typed after it may overtake: the program's
        // answer (a window, the declaration or the program closed) is
        // waited for, a bounded time.
        QElapsedTimer espera;
        espera.start();
        while (programa_.Rodando() && espera.elapsed() < 15000LL * janela::Fator()
               && Principal(c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1)) && Vistas().size() == vistasAntes)
            QThread::msleep(100);
        QStringList avisos; // the windows the program showed on its way out
        if (modo == 2 && programa_.Rodando() && c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1) == kSair) {
            Anota(QStringLiteral("sai da página: \"%1\": Alt+S").arg(kSair));
            c_.Tecla(QStringLiteral("alt+s"));
            // Once Yes is answered the window always closes: a value a
            // page refuses is told in its box and not stored, and the
            // program ends. Each box on the way is answered with Esc. The
            // test runs no event loop: the program's end is seen once its
            // process is waited for.
            QElapsedTimer t;
            t.start();
            while (!programa_.EsperaFim(100)) {
                const QString a = c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1);
                if (!a.isEmpty() && a != kSair && !Principal(a)) {
                    // The automatic backup's question at every exit tells
                    // nothing of the page.
                    if (a != kCopiaAutomatica && !avisos.contains(a))
                        avisos << a;
                    Anota(QStringLiteral("sai da página: Esc   <- janela \"%1\"").arg(a));
                    c_.Tecla(QStringLiteral("Escape"));
                    QThread::msleep(200);
                }
                if (t.elapsed() > 60000LL * janela::Fator())
                    return Falha(QStringLiteral("\"Sim\" a \"%1\" e o programa não terminou").arg(kSair) + Presa());
            }
        }
        if (programa_.EsperaFim(modo == 2 ? 100 : 0)) {
            programa_.EsperaFim(20000);
            if (programa_.Codigo() != 0)
                return Falha(QStringLiteral("o programa terminou por %1: ").arg(como) + programa_.Termino());
            fprintf(stderr, "macaco: página %d, %d teclas: %s terminou o programa%s\n", codigo_, enviadas_, qPrintable(como),
                    qPrintable(avisos.isEmpty() ? QString() : QStringLiteral(" (com os avisos ") + avisos.join(QStringLiteral(", ")) + u')'));
            // A value the page refuses keeps the program open before its
            // question: once "Sim" is answered, what the page showed is
            // stored, whatever box came on the way.
            return ConfereArquivo({mostrado}, como) && Reinicia();
        }
        if (!Vivo())
            return false;
        if (!SemDeclaracao(ativa_.section(u'\t', 1))) {
            // Refused: the box says why, and the loop answers it. A way off
            // that leaves the page shown and says nothing is a fault.
            if (Principal(ativa_.section(u'\t', 1)) && Vistas().size() == vistasAntes)
                return Falha(QStringLiteral("%1 não saiu da página nem disse por quê (nenhuma janela apareceu)").arg(como));
            return true;
        }
        fprintf(stderr, "macaco: página %d, %d teclas: %s fechou a declaração\n", codigo_, enviadas_, qPrintable(como));
        return ConfereArquivo({mostrado}, como) && Reabre();
    }

    // The titles of the windows the program has shown so far; not the
    // menus and lists that drop down (Alt+D's menu), which have none.
    QStringList Vistas() const
    {
        const QString v = c_.Pergunta(QStringLiteral("vistas"));
        return v == QStringLiteral("-") ? QStringList() : v.split(u'\t', Qt::SkipEmptyParts);
    }

    // The program started again after it ended, as a clerk starts it: its
    // first windows (what's new, the start dialog) closed with Esc, the
    // declaration opened (Ctrl+A, Enter) and the page shown again. False
    // after a failure it reported.
    bool Reinicia()
    {
        Anota(QStringLiteral("o programa começa de novo"));
        vistasNaRajada_ = -1;
        if (!programa_.Inicia())
            return Falha(QStringLiteral("o programa não começou de novo"));
        for (int volta = 0; volta < 10; ++volta) {
            QString ativa;
            if (!c_.Ate(QStringLiteral("nenhuma janela do programa apareceu"), [&] {
                    ativa = c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1);
                    return !ativa.isEmpty();
                }))
                return Vivo() && Falha(QStringLiteral("o programa começou de novo sem janela"));
            if (SemDeclaracao(ativa))
                return Reabre();
            Anota(QStringLiteral("começo: Esc   <- janela \"%1\"").arg(ativa));
            c_.Tecla(QStringLiteral("Escape"));
            c_.Ate(QStringLiteral("a janela não fechou"),
                   [&] { return c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1) != ativa; }, 10000);
        }
        return Falha(QStringLiteral("o programa começou de novo e não chegou à janela principal com Esc"));
    }

    // The declaration's file, once the program let it go, holds what the
    // page showed in `registros` (kColunas): the fields of a table of one
    // row (the declarant's) are its columns, empty or not; a record shown
    // of a table of many is one of its rows. `como`: the way the page was
    // left. False after a failure it reported.
    bool ConfereArquivo(const QStringList &registros, const QString &como)
    {
        if (arquivo_.isEmpty())
            return true;
        QMap<QString, std::vector<QStringList>> tabelas;
        QStringList faltas;
        for (const QString &registro : registros) {
            const QMap<QString, QString> campos = PorNome(registro);
            for (const Coluna &k : kColunas) {
                const QString campo = QString::fromLatin1(k.campo);
                if (!campos.contains(campo))
                    continue;
                const QString tabela = QString::fromLatin1(k.tabela);
                const QString coluna = QString::fromLatin1(k.coluna);
                const QString chave = tabela + u'.' + coluna;
                if (!tabelas.contains(chave)) {
                    try {
                        tabelas.insert(chave, janela::Linhas(arquivo_, QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabela)));
                    } catch (const std::exception &e) {
                        return Falha(QStringLiteral("o arquivo %1 não foi lido depois de %2: %3").arg(arquivo_, como, QString::fromLocal8Bit(e.what())));
                    }
                }
                QStringList guardados;
                for (const QStringList &l : tabelas.value(chave))
                    guardados << NoArquivo(k.forma, l.value(0));
                const QString mostrado = NoArquivo(k.forma, campos.value(campo));
                if (k.unica ? mostrado != guardados.value(0) : !mostrado.isEmpty() && !guardados.contains(mostrado))
                    faltas << QStringLiteral("    %1 mostrava \"%2\"; no arquivo, %3: %4")
                                  .arg(campo, campos.value(campo), chave,
                                       k.unica ? u'"' + guardados.value(0) + u'"'
                                               : QStringLiteral("nenhuma linha com \"%1\" (guarda: \"%2\")")
                                                     .arg(mostrado, guardados.join(QStringLiteral("\", \""))));
            }
            if (!ConfereRegistros(campos, tabelas, &faltas, como) || !ConfereGrades(campos, tabelas, &faltas, como))
                return false;
        }
        if (faltas.isEmpty())
            return true;
        return Falha(QStringLiteral("o arquivo da declaração, depois de %1, não guarda o que a página mostrava:\n%2\n  a página: %3")
                         .arg(como, faltas.join(u'\n'), registros.join(QStringLiteral("\n            "))));
    }

    // The rows `sql` reads from the declaration's file, read once a check
    // (`lidas`). False after a failure it reported.
    bool LeLinhas(const QString &sql, QMap<QString, std::vector<QStringList>> &lidas, const QString &como)
    {
        if (lidas.contains(sql))
            return true;
        try {
            lidas.insert(sql, janela::Linhas(arquivo_, sql));
        } catch (const std::exception &e) {
            return Falha(QStringLiteral("o arquivo %1 não foi lido depois de %2: %3").arg(arquivo_, como, QString::fromLocal8Bit(e.what())));
        }
        return true;
    }

    // The records of kRegistros the page showed are rows of the file, each
    // field in its row's column. False after a failure it reported.
    bool ConfereRegistros(const QMap<QString, QString> &campos, QMap<QString, std::vector<QStringList>> &lidas, QStringList *faltas,
                          const QString &como)
    {
        for (const Registro &r : kRegistros) {
            QStringList mostrado, nomes;
            bool algum = false;
            for (const Campo &k : r.campos) {
                const QString nome = QString::fromLatin1(k.nome);
                if (!campos.contains(nome))
                    break;
                nomes << nome + u'=' + campos.value(nome);
                mostrado << NaColuna(k.tipo, k.largura > 0 ? campos.value(nome).left(k.largura) : campos.value(nome), true);
                algum = algum || (k.marca && (k.tipo == Tipo::Ni || k.tipo == Tipo::Texto) && !mostrado.constLast().isEmpty());
            }
            if (!algum || mostrado.size() != qsizetype(r.campos.size()))
                continue;
            const QString sql = QString::fromLatin1(r.sql);
            if (!LeLinhas(sql, lidas, como))
                return false;
            QStringList guardados;
            bool achou = false;
            for (const QStringList &l : lidas.value(sql)) {
                QStringList linha;
                for (size_t i = 0; i < r.campos.size(); ++i)
                    linha << NaColuna(r.campos[i].tipo, l.value(qsizetype(i)), false);
                achou = achou || linha == mostrado;
                guardados << u'(' + linha.join(u'|') + u')';
            }
            if (!achou)
                *faltas << QStringLiteral("    %1 mostrava %2 (%3); no arquivo, %4: %5")
                               .arg(QString::fromLatin1(r.tabela), nomes.join(QStringLiteral(", ")), mostrado.join(u'|'),
                                    QString::fromLatin1(r.tabela), guardados.isEmpty() ? QStringLiteral("nenhuma linha") : guardados.join(u' '));
        }
        return true;
    }

    // The month grids of kGrades the page showed with an amount are rows of
    // their tables, cell by cell. False after a failure it reported.
    bool ConfereGrades(const QMap<QString, QString> &campos, QMap<QString, std::vector<QStringList>> &lidas, QStringList *faltas,
                       const QString &como)
    {
        for (const Grade &g : kGrades) {
            const QString nome = QString::fromLatin1(g.nome);
            if (!campos.contains(nome))
                continue;
            const QList<QStringList> linhas = Celulas(campos.value(nome));
            if (linhas.isEmpty())
                continue;
            // Each shown column of the file's: its index in the rows and
            // its column's name.
            QList<std::pair<int, QString>> colunas;
            const QStringList titulos = linhas.first();
            for (int c = 1; c < titulos.size(); ++c) {
                // A title on two lines comes without its break: compared
                // without blanks.
                const QString titulo = QString(titulos[c]).remove(QRegularExpression(QStringLiteral("\\s")));
                for (const auto &[inicio, coluna] : g.colunas)
                    if (titulo.startsWith(QString::fromUtf8(inicio).remove(u' '))) {
                        colunas.append({c, QString::fromLatin1(coluna)});
                        break;
                    }
            }
            // The cells of the month rows in those columns, and their names.
            QStringList nomes;
            QList<qint64> mostrados;
            bool algum = false;
            for (const QStringList &linha : linhas) {
                const auto mes = std::find_if(std::begin(kMeses), std::end(kMeses),
                                              [&](const auto &m) { return linha.value(0) == QString::fromUtf8(m[0]); });
                if (mes == std::end(kMeses))
                    continue;
                for (const auto &[c, coluna] : colunas) {
                    nomes << coluna + u'_' + QString::fromLatin1((*mes)[1]);
                    mostrados << Centavos(linha.value(c));
                    algum = algum || mostrados.constLast() != 0;
                }
            }
            if (!algum)
                continue; // nothing typed: maybe no row
            const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(nomes.join(QStringLiteral(", ")), QString::fromLatin1(g.tabela));
            if (!LeLinhas(sql, lidas, como))
                return false;
            bool achou = false;
            QStringList perto; // the row closest to it, for the message
            int menor = int(nomes.size()) + 1;
            for (const QStringList &l : lidas.value(sql)) {
                QStringList diferentes;
                for (qsizetype i = 0; i < nomes.size(); ++i)
                    if (Centavos(l.value(i)) != mostrados[i])
                        diferentes << QStringLiteral("%1 mostrava %2, guarda %3").arg(nomes[i]).arg(mostrados[i]).arg(Centavos(l.value(i)));
                if (diferentes.isEmpty()) {
                    achou = true;
                    break;
                }
                if (diferentes.size() < menor) {
                    menor = int(diferentes.size());
                    perto = diferentes;
                }
            }
            if (!achou)
                *faltas << QStringLiteral("    a grade %1 (%2): nenhuma linha de %3 guarda seus valores (em centavos; a mais próxima: %4)")
                               .arg(nome, campos.value(nome), QString::fromLatin1(g.tabela),
                                    perto.isEmpty() ? QStringLiteral("nenhuma linha") : perto.join(QStringLiteral("; ")));
        }
        return true;
    }

    // The declaration's file the program let go at each close (without
    // GuardaDeclaracao's copy).
    void UsaArquivo(const QString &arquivo) { arquivo_ = arquivo; }

    // Everything the keys opened closed with keys, the main window active
    // and answering. False after a failure it reported.
    bool Fecha()
    {
        for (int volta = 0; volta < 40; ++volta) {
            if (!Vivo())
                return false;
            const QString ativa = ativa_.section(u'\t', 1);
            if (Principal(ativa))
                return true;
            if (SemDeclaracao(ativa)) {
                if (!Reabre())
                    return false;
                continue;
            }
            if (ativa_ == QStringLiteral("-") && volta % 5 == 4 && !Desperta())
                return false;
            const QString tecla = ativa == kSair ? QStringLiteral("Escape")
                                  : volta < 10   ? kRespostas.at(Sorteia(sorteRespostas_, int(kRespostas.size())))
                                  : volta % 2    ? QStringLiteral("alt+F4")
                                                 : QStringLiteral("Escape");
            if (!vistas_.contains(ativa))
                vistas_ << ativa;
            Anota(QStringLiteral("fecha: %1   <- janela \"%2\"").arg(tecla, ativa));
            ++respostas_;
            c_.Teclas({tecla}, 0);
            QThread::msleep(100);
        }
        return Falha(QStringLiteral("o que as teclas abriram não fechou com Enter, Esc, Alt+S, Alt+N nem Alt+F4") + Presa());
    }

    // The declaration's file as the case's fixture left it, kept beside it
    // (the declaration closed, "Fechar": the file let go; then opened
    // again), for Renova. False after a failure it reported.
    bool GuardaDeclaracao(const QString &arquivo)
    {
        arquivo_ = arquivo;
        copia_ = programa_.Home() + QStringLiteral("/declaracao-inicial.fdb");
        c_.Tecla(QStringLiteral("ctrl+f"));
        if (!c_.Ate(QStringLiteral("a declaração não fechou"),
                    [&] { return SemDeclaracao(c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1)); }))
            return Falha(QStringLiteral("\"Fechar\" não fechou a declaração da montagem"));
        QFile::remove(copia_);
        if (!QFile::copy(arquivo_, copia_))
            return Falha(QStringLiteral("a cópia de %1 não foi feita").arg(arquivo_));
        if (!Abre())
            return false;
        // On the beneficiaries' first record: the tree shows the pages of
        // the record shown there (a declaration just opened shows a clean
        // new item, which has none, until the clerk moves to a stored one).
        if (!ClicaNaArvore(QStringLiteral("Declarante > Beneficiário")) || !c_.EsperaTeclas() || !Vivo() || !Navega(true)
            || !c_.EsperaTeclas())
            return Falha(QStringLiteral("os beneficiários não vieram com o clique e Alt+Home"));
        return Vivo();
    }

    // The page's node gone from every record of the declaration (the keys
    // took it away): the declaration closed, its file put back as the case
    // began (GuardaDeclaracao), opened again, and the page shown, so that
    // its keys go on for the page's whole time. False after a failure it
    // reported.
    bool Renova()
    {
        if (copia_.isEmpty())
            return Falha(QStringLiteral("a página %1 saiu da árvore, e não há declaração guardada para abrir de novo").arg(codigo_));
        ++renovacoes_;
        fprintf(stderr, "macaco: página %d, %d teclas: nenhum registro tem mais a página; a declaração posta de volta como o caso a "
                        "montou (%dª vez)\n", codigo_, enviadas_, renovacoes_);
        Anota(QStringLiteral("renova: Ctrl+F, o arquivo inicial de volta, Ctrl+A"));
        if (!Recupera([&] {
                QFile::remove(arquivo_);
                return QFile::copy(copia_, arquivo_) || Falha(QStringLiteral("o arquivo %1 não foi posto de volta").arg(arquivo_));
            }))
            return false;
        sumiu_ = false;
        mostrado_ = codigo_;
        return VoltaAPagina();
    }

    // After a page that failed, with the program running: what the page
    // holds undone (Desfaz) and the declaration closed and opened again, so
    // that the next page starts as every page starts; `fechada` is run while
    // it is closed.
    bool Recupera(const std::function<bool()> &fechada = {})
    {
        for (int volta = 0; volta < 3; ++volta) {
            if (!Vivo())
                return false;
            const QString ativa = ativa_.section(u'\t', 1);
            if (SemDeclaracao(ativa))
                return (!fechada || fechada()) && Abre();
            if (ativa_ == QStringLiteral("-") && !Desperta())
                return false;
            if (!Fecha() || !Desfaz(volta > 0))
                return false;
            Anota(QStringLiteral("recupera: Ctrl+F   <- janela \"%1\"").arg(ativa_.section(u'\t', 1)));
            c_.Tecla(QStringLiteral("ctrl+f"));
            c_.Ate(QStringLiteral("a declaração não fechou"),
                   [&] { return SemDeclaracao(c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1)); }, 10000);
        }
        if (!Vivo())
            return false;
        if (!SemDeclaracao(ativa_.section(u'\t', 1)))
            return Falha(QStringLiteral("depois da falha na página %1, o registro desfeito e \"Fechar\" não fecharam a declaração").arg(codigo_)
                         + Presa());
        return (!fechada || fechada()) && Abre();
    }

    // No window of the program has had the keyboard for a while (what had it
    // closed and the keyboard went nowhere): the clerk clicks the main
    // window's menu bar, past its menus. Said on the output, with the
    // windows met before.
    bool Desperta()
    {
        fprintf(stderr, "macaco: página %d, %d teclas: nenhuma janela do programa com o teclado (antes: %s); clique na janela principal\n",
                codigo_, enviadas_, qPrintable(vistas_.join(QStringLiteral(" | "))));
        Anota(QStringLiteral("nenhuma janela com o teclado: clique na barra de menus"));
        const QRect barra = janela::Condutor::Retangulo(c_.Pergunta(QStringLiteral("onde ActionMainMenuBar1")));
        if (barra.isEmpty() || !c_.Clica(QStringLiteral("onde ActionMainMenuBar1"), barra.width() - 5))
            return Falha(QStringLiteral("nenhuma janela do programa tem o teclado, e a janela principal não está na tela"));
        return Vivo();
    }

    // What holds a window up: the window with the keyboard, what its fields
    // show (the value a close query refuses is there), and every window that
    // came up while the keys tried to close it (a box at each close asked).
    QString Presa()
    {
        return QStringLiteral("\n  a janela presa: \"%1\"; seus campos: %2\n  as janelas que vieram enquanto se tentava fechá-la: %3")
            .arg(ativa_.section(u'\t', 1), c_.Pergunta(QStringLiteral("campos")).replace(u'\t', QStringLiteral("; ")),
                 vistas_.join(QStringLiteral(" | ")));
    }

    // With the main window active, the changes of the record shown undone
    // as a clerk undoes them: Esc (the field shows its stored value again),
    // Alt+Backspace where the page shown has records (on a page without them
    // it reaches the field, which erases the text selected), and a click on
    // each enabled undo button of the page shown that no Alt+Backspace
    // reaches (kDesfazer). `apaga`: the refusal came again after that, on a
    // page without records (what the field keeps is refused too): the
    // clerk erases the field's text, or types a name where the field is one
    // that cannot be empty (kObrigatorios). False after a failure it
    // reported.
    bool Desfaz(bool apaga = false)
    {
        if (!Vivo())
            return false;
        if (!Principal(ativa_.section(u'\t', 1)))
            return true;
        QString posicao;
        Campos(&posicao);
        QStringList teclas{QStringLiteral("Escape")};
        // A field that cannot be left empty (a name), whose stored value
        // is refused too (a responsible person kept without a name): the
        // clerk types a name in it.
        const QString campo = foco_.section(u'\t', 0, 0);
        QString nome;
        if (apaga && posicao.isEmpty())
            for (const auto &[obrigatorio, texto] : kObrigatorios)
                if (campo == QLatin1String(obrigatorio))
                    nome = texto;
        if (!posicao.isEmpty())
            teclas << QStringLiteral("alt+BackSpace");
        else if (apaga)
            teclas << QStringLiteral("Home") << QStringLiteral("shift+End") << QStringLiteral("Delete");
        Anota(QStringLiteral("desfaz: %1%2   <- foco \"%3\"").arg(teclas.join(u' '), nome.isEmpty() ? QString() : u' ' + nome, campo));
        c_.Teclas(teclas);
        if (!nome.isEmpty())
            c_.Digita(nome);
        if (!c_.EsperaTeclas())
            return Falha(QStringLiteral("as teclas que desfazem o registro não chegaram ao programa"));
        if (!Fecha())
            return false;
        for (const QString &botao : kDesfazer) {
            if (!Principal(ativa_.section(u'\t', 1)))
                return true; // a box the undo brought up: answered by the caller
            if (c_.Pergunta(QStringLiteral("habilitado ") + botao) != QStringLiteral("1"))
                continue; // not on the page shown, or nothing to undo
            if (!ClicaBotao(botao))
                return false;
            if (!c_.EsperaTeclas()) {
                // A window that a key typed ahead opened came up with the
                // click (the calculator) and kept the mark: the caller
                // answers it.
                if (Vivo() && !Principal(ativa_.section(u'\t', 1)))
                    return true;
                return Falha(QStringLiteral("o clique em %1 não chegou ao programa").arg(botao));
            }
            if (!Fecha())
                return false;
        }
        return true;
    }

    // A button of the page shown clicked as a clerk clicks it: a record's
    // bar scrolled out of the page's sight (a long page on a small screen)
    // is brought back first with the wheel on the page's scroll bar, where
    // the wheel changes no field. False after a failure it reported.
    bool ClicaBotao(const QString &botao)
    {
        const QRect pagina = janela::Condutor::Retangulo(c_.Pergunta(QStringLiteral("onde RolagemPaginas")));
        if (!pagina.isEmpty() && !c_.RolaAte(QStringLiteral("onde ") + botao, QPoint(pagina.right() - 4, pagina.center().y())))
            return false;
        Anota(QStringLiteral("clique em ") + botao);
        if (!c_.Clica(QStringLiteral("onde ") + botao))
            return Vivo() && Falha(QStringLiteral("o botão %1 não está na tela").arg(botao));
        return true;
    }

    // Alt+Home (`primeiro`) or Alt+Right given to the page shown as a clerk
    // gives it: on a page that keeps its Alt keys to itself, a click on the
    // button of the record bar of its first counter (none while the button
    // is off: the record asked for is the one shown). False after a failure
    // it reported.
    bool Navega(bool primeiro)
    {
        QString posicao, contador;
        Campos(&posicao, &contador);
        for (const Barra &b : kBarras) {
            if (contador != QLatin1String(b.contador))
                continue;
            const QString botao = QString::fromLatin1(primeiro ? b.primeiro : b.proximo);
            const QString ligado = c_.Pergunta(QStringLiteral("habilitado ") + botao);
            if (ligado == QStringLiteral("-"))
                break; // a bar of the same name that takes the keys
            return ligado != QStringLiteral("1") || ClicaBotao(botao);
        }
        c_.Tecla(primeiro ? QStringLiteral("alt+Home") : QStringLiteral("alt+Right"));
        return true;
    }

    // The page's node back under a record of the page above it that has it
    // (that page's records from the first on), shown; false when none has it
    // any more or a failure was reported (`falhas_`).
    bool Reencontra()
    {
        const QString pai = Pai(caminho_);
        if (pai.isEmpty())
            return false;
        for (int volta = 0; volta < 3; ++volta) {
            if (!Fecha() || (volta > 0 && !Desfaz()) || !ClicaNaArvore(pai) || !c_.EsperaTeclas() || !Vivo())
                return false;
            if (!Principal(ativa_.section(u'\t', 1)))
                continue; // a box the click brought up: answered next time
            QString posicao;
            Campos(&posicao);
            if (!Navega(true))
                return false;
            for (int n = 0; n < 100 && c_.EsperaTeclas() && Vivo() && Principal(ativa_.section(u'\t', 1)); ++n) {
                if (c_.Pergunta(QStringLiteral("aberto tArvore ") + caminho_) != QStringLiteral("-")) {
                    if (!VoltaAPagina(true))
                        return false;
                    if (sumiu_)
                        break;
                    fprintf(stderr, "macaco: página %d: de volta num registro que a tem\n", codigo_);
                    return true;
                }
                Campos(&posicao);
                if (posicao.isEmpty() || posicao.section(u'/', 0, 0).toInt() >= posicao.section(u'/', 1, 1).toInt()) {
                    sumiu_ = true;
                    return false;
                }
                if (!Navega(false))
                    return false;
            }
        }
        sumiu_ = true;
        return false;
    }

    // The declaration the keys closed (a letter read by the open menu:
    // "Fechar") opened again from the main window, as a clerk opens it.
    bool Reabre()
    {
        // Ctrl+I closes the declaration before its wizard shows: a window
        // that comes up is answered first.
        c_.EsperaTeclas();
        if (!Vivo())
            return false;
        if (!SemDeclaracao(ativa_.section(u'\t', 1)))
            return true;
        if (++reaberturas_ > 5)
            return Falha(QStringLiteral("a declaração não abriu de novo"));
        Anota(QStringLiteral("a declaração fechou: Ctrl+A, Enter"));
        fprintf(stderr, "macaco: as teclas fecharam a declaração na página %d; aberta de novo\n", codigo_);
        if (!Abre())
            return false;
        reaberturas_ = 0;
        return AchaPagina();
    }

    // The page shown again for its keys: its node clicked; when the record
    // shown lost it (the keys took it away, or a declaration just opened
    // shows its last record without it), under another record that has it
    // (Reencontra), and when none has it, on the declaration put back as
    // the case began (Renova), so that no key meant for the page is typed
    // on another. False after a failure it reported.
    bool AchaPagina()
    {
        if (!VoltaAPagina(true))
            return false;
        if (!sumiu_)
            return true;
        const int falhas = falhas_;
        return Reencontra() || (falhas_ == falhas && Renova());
    }

    // The declaration opened from the main window with none open: Ctrl+A,
    // Enter on the one listed.
    bool Abre()
    {
        if (!FechaMenus())
            return false;
        c_.Tecla(QStringLiteral("ctrl+a"));
        if (!c_.EsperaJanela(QStringLiteral("Abrir declaração")))
            return Falha(QStringLiteral("\"Abrir declaração\" não apareceu"));
        c_.Tecla(QStringLiteral("Return"));
        if (!c_.EsperaJanela(kDeclaracao))
            return Falha(QStringLiteral("a declaração não abriu de novo"));
        return Vivo();
    }

    // A menu the keys left open (Ctrl+M's print menu, a menu of the bar)
    // takes every key, Ctrl+A too: the clerk, who sees it, closes it with Esc
    // first, one level at a time. A menu has no title, so the windows listed
    // do not show it: the program is asked for each by name.
    bool FechaMenus()
    {
        static const QStringList menus = {QStringLiteral("pmImpressao"), QStringLiteral("MiImprimir"), QStringLiteral("MenuDeclaracao"),
                                          QStringLiteral("MenuFerramentas"), QStringLiteral("MenuInternet"), QStringLiteral("MenuAjuda")};
        for (int volta = 0; volta < 6; ++volta) {
            const auto aberto = std::find_if(menus.cbegin(), menus.cend(),
                                             [&](const QString &m) { return c_.Pergunta(QStringLiteral("onde ") + m) != QStringLiteral("-"); });
            if (aberto == menus.cend())
                return true;
            Anota(QStringLiteral("menu aberto (%1): Esc").arg(*aberto));
            c_.Tecla(QStringLiteral("Escape"));
            if (!c_.EsperaTeclas() || !Vivo())
                return false;
        }
        return Falha(QStringLiteral("um menu aberto não fechou com Esc"));
    }

    // The page's save once its keys are typed: a click on its node takes the
    // focus out of the record, which stores it. A record the program refuses
    // (its box answered) has its changes undone (Desfaz) and is saved
    // again: then what the page shows is stored. False after a failure it
    // reported; `sumiu_` when the keys took the page's node away (then
    // "Fechar" stores the record shown, and nothing of the page is left to
    // compare). `fora`: the node of another page, clicked first, for a check
    // that the page shows a stored record: the page's own node leaves a
    // beneficiary's number, name and code being typed (the cursor in the
    // tree, nothing stored or refused yet), which only leaving the page
    // stores or refuses.
    bool Grava(const QString &fora = QString())
    {
        if (sumiu_)
            return true;
        for (int volta = 0;; ++volta) {
            if (!fora.isEmpty()) {
                if (!ClicaNaArvore(fora))
                    return false;
                if (!c_.EsperaTeclas())
                    return Falha(QStringLiteral("o clique em %1 não chegou ao programa").arg(fora));
                if (!Vivo())
                    return false;
            }
            // Refused on the way off: the box is answered below.
            const bool recusado = !fora.isEmpty() && !Principal(ativa_.section(u'\t', 1));
            if (!recusado && !VoltaAPagina(true))
                return false;
            if (sumiu_)
                return true;
            if (!c_.EsperaTeclas())
                return Falha(QStringLiteral("as teclas da gravação não chegaram ao programa"));
            if (!Vivo())
                return false;
            if (Principal(ativa_.section(u'\t', 1)))
                return true;
            if (volta >= 3)
                return Falha(QStringLiteral("o registro não foi gravado: \"%1\" a cada vez").arg(ativa_.section(u'\t', 1)));
            c_.Foto(QStringLiteral("recusado"));
            Anota(QStringLiteral("grava: recusado (\"%1\"): desfaz").arg(ativa_.section(u'\t', 1)));
            c_.Tecla(QStringLiteral("Escape"));
            if (!Fecha() || !Desfaz(volta > 0))
                return false;
        }
    }

    // The page's records as it shows them, sorted, so that records read back
    // in another order compare: the named fields of each (its counters left
    // out), from the first (Alt+Home) on with Alt+Right while the page's
    // first counter ("k/n": its outer records) has more; of a record's inner
    // records (a holder's dependants) only the one shown with it. A page
    // under a page of records (a beneficiary's income) is read once under
    // each of those records that has it. False after a failure it reported.
    bool Registros(QStringList *registros)
    {
        registros->clear();
        // Under a page of records (one that counts them), the record shown
        // with each of them; else every record of the page: the
        // beneficiaries under the declarant's page, which counts none, are
        // all read, not just the one shown (opened again, the page shows a
        // clean new item).
        const QString pai = Pai(caminho_);
        bool sob = false;
        if (!pai.isEmpty()) {
            if (!Mostra(pai))
                return false;
            QString posicao;
            Campos(&posicao);
            sob = !posicao.isEmpty();
        }
        if (!Percorre(caminho_, [&] {
                if (!sob)
                    return DaPagina(registros);
                return Le(registros);
            }))
            return false;
        registros->sort();
        return true;
    }

    // Whether the node `caminho`'s page is shown while the program's page
    // code is `codigo`: that node's code, or the code of a node above or
    // below it on the same page, which the program's code stays at (a
    // beneficiary and its income; a process, its beneficiary and the
    // beneficiary's income). The nodes of one page have codes of the same
    // hundred, on the same side of its fifty (the accumulated income's page
    // is a page of its own).
    bool MesmaPagina(const QString &caminho, int codigo) const
    {
        int proprio = -1;
        for (const auto &p : paginas_)
            if (p.second == caminho)
                proprio = p.first;
        for (const auto &p : paginas_)
            if (p.first == codigo)
                return p.second == caminho
                       || ((p.second.startsWith(caminho + QStringLiteral(" > ")) || caminho.startsWith(p.second + QStringLiteral(" > ")))
                           && proprio / 50 == codigo / 50);
        return false;
    }

    // The node of the page whose path is `pai`, when it is a page: the record
    // the pages below it belong to. Empty otherwise.
    QString Pai(const QString &caminho) const
    {
        const qsizetype k = caminho.lastIndexOf(QStringLiteral(" > "));
        const QString pai = k < 0 ? QString() : caminho.left(k);
        for (const auto &p : paginas_)
            if (p.second == pai)
                return pai;
        return QString();
    }

    // `visita` with the node `caminho` shown, once for each record of the
    // pages above it that has it (each page above gone through from its
    // first record, Alt+Home, on with Alt+Right).
    bool Percorre(const QString &caminho, const std::function<bool()> &visita)
    {
        const QString pai = Pai(caminho);
        if (pai.isEmpty())
            return Mostra(caminho) && visita();
        return Percorre(pai, [&] {
            return PorRegistro([&] {
                if (c_.Pergunta(QStringLiteral("aberto tArvore ") + caminho) == QStringLiteral("-"))
                    return true; // this record has no such page
                return Mostra(caminho) && visita() && Mostra(pai);
            });
        });
    }

    // The node clicked and its page shown, the main window with the keyboard:
    // what Registros reads is that page's, not the one shown before (the
    // first page of a declaration just opened). A click the program did not
    // take (the tree laid out again under it) is clicked again, as a clerk
    // clicks again; a page that does not come fails the case.
    bool Mostra(const QString &caminho)
    {
        for (int volta = 0;; ++volta) {
            if (!SaiDoRegistro(QStringLiteral("o clique em ") + caminho, [&] {
                    if (!ClicaNaArvore(caminho))
                        return false;
                    return !sumiu_ || Falha(QStringLiteral("o nó %1 não está na árvore").arg(caminho));
                }))
                return false;
            if (Mostrada(caminho))
                return true;
            if (volta >= 2)
                return Falha(QStringLiteral("três cliques em %1 não mostraram sua página (a página \"%2\" ficou)").arg(caminho, pagina_));
            Anota(QStringLiteral("a página \"%1\" ficou: outro clique").arg(pagina_));
        }
    }

    // `passo` (a click or a key that may take the focus out of the record
    // shown) done until the main window keeps the keyboard after it. The
    // page's own node click leaves some records where they are (the
    // accumulated income's), so the first step that leaves one may be met
    // by its refusal: the box answered and the record undone (Desfaz), as
    // a clerk gets past it, and the step done again, three times at most.
    // False after a failure it reported.
    bool SaiDoRegistro(const QString &oque, const std::function<bool()> &passo)
    {
        for (int volta = 0;; ++volta) {
            if (!passo())
                return false;
            if (!c_.EsperaTeclas())
                return Falha(oque + QStringLiteral(" não chegou ao programa"));
            if (!Vivo())
                return false;
            const QString ativa = ativa_.section(u'\t', 1);
            if (Principal(ativa))
                return true;
            if (volta >= 2)
                return Falha(QStringLiteral("\"%1\" veio a cada vez (%2), o registro desfeito antes").arg(ativa, oque) + Presa());
            c_.Foto(QStringLiteral("recusado"));
            Anota(QStringLiteral("%1: recusado (\"%2\"): desfaz").arg(oque, ativa));
            if (!Fecha() || !Desfaz(volta > 0))
                return false;
        }
    }

    // Whether the page shown (the probe's `pagina`, read by Vivo) is the
    // node `caminho`'s (MesmaPagina).
    bool Mostrada(const QString &caminho) const
    {
        const int mostrada = pagina_.section(u' ', 0, 0).toInt();
        return (caminho == caminho_ && mostrada == mostrado_) || MesmaPagina(caminho, mostrada);
    }

    // The page shown's first counter ("k/n"), empty without one, and its
    // named fields but the counters; `nome`, that counter's name.
    QString Campos(QString *posicao, QString *nome = nullptr)
    {
        static const QRegularExpression contador(QStringLiteral("^(lblContador\\w*)=(\\d+)/(\\d+)$"));
        QStringList campos;
        posicao->clear();
        for (const QString &campo : c_.Pergunta(QStringLiteral("campos")).split(u'\t', Qt::SkipEmptyParts)) {
            if (const auto m = contador.match(campo); m.hasMatch()) {
                if (posicao->isEmpty()) {
                    *posicao = m.captured(2) + u'/' + m.captured(3);
                    if (nome)
                        *nome = m.captured(1);
                }
                continue;
            }
            campos << campo;
        }
        return campos.join(QStringLiteral("; "));
    }

    // The program alive, its main window with the keyboard while the
    // records of `oque` are gone through: a window that came up fails.
    bool NaPrincipal(const QString &oque)
    {
        if (!Vivo())
            return false;
        const QString ativa = ativa_.section(u'\t', 1);
        return Principal(ativa) || Falha(QStringLiteral("\"%1\" veio ao percorrer %2").arg(ativa, oque));
    }

    // `visita` at each record of the page shown, from the first on.
    bool PorRegistro(const std::function<bool()> &visita)
    {
        QString posicao;
        Campos(&posicao);
        if (posicao.isEmpty())
            return c_.Pergunta(QStringLiteral("habilitado BbNext")) == QStringLiteral("-") ? visita() : PorBeneficiario(visita);
        if (!SaiDoRegistro(QStringLiteral("Alt+Home"), [&] { return Navega(true); }))
            return false;
        for (int n = 0; n < 100; ++n) {
            if (!NaPrincipal(QStringLiteral("os registros gravados")))
                return false;
            Campos(&posicao);
            if (!visita())
                return false;
            if (posicao.isEmpty() || posicao.section(u'/', 0, 0).toInt() >= posicao.section(u'/', 1, 1).toInt())
                return true;
            if (!Navega(false))
                return false;
            if (!c_.EsperaTeclas())
                return Falha(QStringLiteral("Alt+Right não chegou ao programa"));
            QString depois;
            Campos(&depois);
            if (depois == posicao)
                return Falha(QStringLiteral("Alt+Right não passou do registro %1").arg(posicao));
        }
        return true;
    }

    // `visita` at each beneficiary of the income statements' page, which
    // counts none: from the first (Alt+Home, its "first" button on) on with
    // Alt+Right while its "next" button is on. Read at the one shown only,
    // a page left at another beneficiary than the first would not compare
    // with the page opened again, which shows the first.
    bool PorBeneficiario(const std::function<bool()> &visita)
    {
        if (c_.Pergunta(QStringLiteral("habilitado BbFirst")) == QStringLiteral("1")
            && !SaiDoRegistro(QStringLiteral("Alt+Home"), [&] {
                   c_.Tecla(QStringLiteral("alt+Home"));
                   return true;
               }))
            return false;
        QString posicao;
        for (int n = 0; n < 100; ++n) {
            if (!NaPrincipal(QStringLiteral("os comprovantes")))
                return false;
            if (!visita())
                return false;
            if (c_.Pergunta(QStringLiteral("habilitado BbNext")) != QStringLiteral("1"))
                return true;
            const QString antes = Campos(&posicao);
            c_.Tecla(QStringLiteral("alt+Right"));
            if (!c_.EsperaTeclas())
                return Falha(QStringLiteral("Alt+Right não chegou ao programa"));
            if (Campos(&posicao) == antes)
                return Falha(QStringLiteral("Alt+Right não passou do comprovante mostrado"));
        }
        return true;
    }

    // The records of the page shown (see Registros), added to `registros`.
    bool DaPagina(QStringList *registros)
    {
        return PorRegistro([&] { return Le(registros); });
    }

    // The record shown, added to `registros`. Read from the main window: a
    // window that came up between the check before it and the reading (the
    // calculator) would give its own fields as the record's, and fails as on
    // the way.
    bool Le(QStringList *registros)
    {
        QString posicao;
        registros->append(Campos(&posicao));
        return NaPrincipal(QStringLiteral("a leitura de um registro"));
    }

    // What the page shows once saved is what is stored: the page's records
    // read (Registros), the declaration closed ("Fechar", Ctrl+F: the file let
    // go, `fechada` run then to read it), opened again and the page's records
    // read back from the file; the two must be the same records. The page
    // then shows the declaration as stored, for the next page's keys.
    bool Confere(const std::function<bool()> &fechada = {})
    {
        if (sumiu_) {
            fprintf(stderr, "macaco: a página %d saiu da árvore; seus registros não foram comparados\n", codigo_);
            return true;
        }
        // "Fechar" stores the record the page holds; a record it refuses
        // (its box answered: the page's node click left it where it was) has
        // its changes undone, and the page is read again.
        QStringList antes;
        for (int volta = 0;; ++volta) {
            if (!Registros(&antes))
                return false;
            const QString foto = c_.Foto(QStringLiteral("gravada"));
            Anota(QStringLiteral("confere: %1 registros lidos (%2); Ctrl+F, o arquivo lido, Ctrl+A\n    %3")
                      .arg(antes.size())
                      .arg(foto, antes.join(QStringLiteral("\n    "))));
            c_.Tecla(QStringLiteral("ctrl+f"));
            QString veio;
            c_.Ate(QStringLiteral("a declaração não fechou"), [&] {
                veio = c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1);
                return SemDeclaracao(veio) || (!veio.isEmpty() && !Principal(veio));
            });
            if (SemDeclaracao(veio))
                break;
            if (volta >= 3 || !Vivo())
                return Falha(QStringLiteral("\"Fechar\" não fechou a declaração") + Presa());
            Anota(QStringLiteral("confere: \"Fechar\" recusado (\"%1\"): desfaz").arg(veio));
            c_.Foto(QStringLiteral("recusado"));
            c_.Tecla(QStringLiteral("Escape"));
            if (!Fecha() || !Desfaz(volta > 0))
                return false;
        }
        if (fechada && !fechada())
            return false;
        if (!ConfereArquivo(antes, QStringLiteral("\"Fechar\" (Ctrl+F) depois da gravação")))
            return false;
        if (!Abre())
            return false;
        QStringList depois;
        if (!Registros(&depois))
            return false;
        // A number field with the cursor shows the digits once the cursor
        // enters it, and the number formatted when its record is loaded
        // under the cursor (selected, for typing over): the same number.
        for (QStringList *registros : {&antes, &depois}) {
            for (QString &r : *registros)
                r = SemFormatoNi(r);
            registros->sort();
        }
        if (antes == depois)
            return true;
        QStringList so;
        for (const QString &r : antes)
            if (!depois.contains(r))
                so << QStringLiteral("    mostrado antes de fechar, não lido de volta: ") + r;
        for (const QString &r : depois)
            if (!antes.contains(r))
                so << QStringLiteral("    lido de volta, não mostrado antes de fechar: ") + r;
        return Falha(QStringLiteral("a página não mostra, aberta de novo, o que mostrava gravada (%1 registros antes, %2 depois):\n")
                         .arg(antes.size())
                         .arg(depois.size())
                     + so.join(u'\n'));
    }

    // The page's tree node clicked: the page shown, the focus in it. A box
    // the click brings up (the page left holds a refused value) is answered
    // and the click tried again; a page that does not open the third time
    // fails the case: every page is typed on. `aoSumir`: the keys on the
    // page took its node away (the record shown no longer has it), which
    // ends the page's keys (`sumiu_`).
    bool VoltaAPagina(bool aoSumir = false)
    {
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            if (!Fecha())
                return false;
            // The record left refused the click (its box answered): its
            // changes undone, as a clerk gets past it.
            if (tentativa > 0 && !Desfaz(tentativa > 1))
                return false;
            if (!ClicaNaArvore())
                return false;
            const int mostrada = pagina_.section(u' ', 0, 0).toInt();
            if (mostrada == codigo_ || mostrada == mostrado_)
                return true;
            // A node above or below it on the same page leaves the
            // program's current page code at that node's: the page is shown.
            if (Principal(ativa_.section(u'\t', 1)) && MesmaPagina(caminho_, mostrada)) {
                mostrado_ = mostrada;
                return true;
            }
            if (sumiu_)
                break;
        }
        if (sumiu_ && aoSumir) {
            fprintf(stderr, "macaco: as teclas tiraram a página %d da árvore (o registro mostrado não a tem)\n", codigo_);
            return true;
        }
        // A page under a page of records (a beneficiary's income) follows
        // the record shown there: the first record that has it shows it.
        if (sumiu_ && !Pai(caminho_).isEmpty()) {
            bool achou = false;
            const int falhas = falhas_;
            Percorre(caminho_, [&] { return !(achou = true); });
            if (falhas_ > falhas)
                return false;
            if (achou) {
                sumiu_ = false;
                return true;
            }
            return Falha(QStringLiteral("a página %1 não abriu: nenhum registro de %2 a tem").arg(codigo_).arg(Pai(caminho_)));
        }
        return Falha(QStringLiteral("a página %1 não abriu: %2")
                         .arg(codigo_)
                         .arg(sumiu_ ? QStringLiteral("seu nó não está na árvore (o registro mostrado não a tem)")
                                     : QStringLiteral("o clique no seu nó não a mostrou (a página \"%1\" ficou)").arg(pagina_)));
    }

    bool ClicaNaArvore() { return ClicaNaArvore(caminho_); }
    bool ClicaNaArvore(const QString &caminho)
    {
        // A menu the keys left open (Ctrl+M's) takes the click and the
        // wheel that would bring the node into sight: closed first.
        if (!FechaMenus())
            return false;
        Anota(QStringLiteral("clique na árvore: ") + caminho);
        // Some nodes follow the record shown (the compensation of a code
        // that has it): one the keys took away ends the page's run.
        sumiu_ = c_.Pergunta(QStringLiteral("aberto tArvore ") + caminho) == QStringLiteral("-");
        if (sumiu_)
            return Vivo();
        // A node under a closed one is reached as a clerk reaches it: each
        // closed node above it clicked in turn opens it.
        const QStringList nos = caminho.split(QStringLiteral(" > "));
        // The path of the node `n` levels down from the top.
        const auto ate = [&](qsizetype n) { return QStringList(nos.mid(0, n)).join(QStringLiteral(" > ")); };
        for (qsizetype n = 1; n < nos.size(); ++n) {
            const QString acima = ate(n);
            if (c_.Pergunta(QStringLiteral("aberto tArvore ") + acima) != QStringLiteral("0"))
                continue;
            if (!c_.ClicaItem(QStringLiteral("tArvore"), acima))
                return Vivo() && Falha(QStringLiteral("o nó ") + acima + QStringLiteral(" não está na árvore"));
            if (!c_.EsperaTeclas())
                return Falha(QStringLiteral("o clique na árvore não chegou ao programa"));
            if (!Vivo())
                return false;
            if (!Principal(ativa_.section(u'\t', 1)))
                return true; // a box: answered by the caller
            // A click on the node already current does not open it: the
            // clerk opens it with Right, the tree having the keyboard (F6
            // gives it back when the click put the cursor in the page).
            if (c_.Pergunta(QStringLiteral("aberto tArvore ") + acima) == QStringLiteral("0")) {
                if (c_.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0) != QStringLiteral("tArvore"))
                    c_.Tecla(QStringLiteral("F6"));
                c_.Tecla(QStringLiteral("Right"));
                if (!c_.EsperaTeclas() || !Vivo())
                    return Falha(QStringLiteral("o nó ") + acima + QStringLiteral(" não abriu com a seta"));
            }
        }
        if (!c_.ClicaItem(QStringLiteral("tArvore"), caminho)) {
            if (!Vivo())
                return false;
            // A window that came up meanwhile (a box, or a wizard a key typed
            // ahead opened once the declaration closed) holds the tree out of
            // reach: answered by the caller, who clicks again.
            if (!Principal(ativa_.section(u'\t', 1)))
                return true;
            // The clicks on the nodes above it showed another record, which
            // does not have it: the keys took it away. Asked once the program
            // has handled those clicks, the tree's nodes following the record.
            if (!c_.EsperaTeclas())
                return Falha(QStringLiteral("o clique na árvore não chegou ao programa"));
            if (!Vivo())
                return false;
            sumiu_ = c_.Pergunta(QStringLiteral("aberto tArvore ") + caminho) == QStringLiteral("-");
            if (sumiu_)
                return true;
            // A node above it that neither its click nor Right opens (a
            // blank fund's beneficiary, drawn with nothing to open) keeps
            // the page out of the clerk's reach, as a node taken away does.
            for (qsizetype n = 1; n < nos.size(); ++n) {
                const QString acima = ate(n);
                if (c_.Pergunta(QStringLiteral("aberto tArvore ") + acima) == QStringLiteral("0")) {
                    fprintf(stderr, "macaco: página %d, %d teclas: o nó %s não abre; a página fica fora de alcance\n", codigo_,
                            enviadas_, qPrintable(acima));
                    sumiu_ = true;
                    return true;
                }
            }
            // What the tree answers of the node and of each node above it.
            QStringList nosAcima;
            for (qsizetype n = 1; n <= nos.size(); ++n) {
                nosAcima << QStringLiteral("%1: aberto %2, na tela %3")
                                .arg(nos.at(n - 1), c_.Pergunta(QStringLiteral("aberto tArvore ") + ate(n)),
                                     c_.Pergunta(QStringLiteral("item tArvore ") + ate(n)));
            }
            return Falha(QStringLiteral("a página %1 não está na árvore (%2)").arg(caminho, nosAcima.join(QStringLiteral("; "))));
        }
        // The page shown once the click is handled (a mark typed behind it
        // arrives); a page with no field to type in keeps the focus in the
        // tree, and a box the click brought up is answered by the caller.
        if (!c_.EsperaTeclas() && Principal(c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1)))
            return Falha(QStringLiteral("o clique na árvore não chegou ao programa"));
        return Vivo();
    }

    // The process lives and answers within the bound; reads the active
    // window, the page and the focus.
    bool Vivo()
    {
        QElapsedTimer t;
        t.start();
        const qint64 limite = Ambiente("ZORV_MACACO_ESPERA", 30) * 1000LL * janela::Fator();
        for (;;) {
            if (!programa_.Rodando()) {
                programa_.EsperaFim(5000);
                return Falha(QStringLiteral("o programa terminou: ") + programa_.Termino());
            }
            ativa_ = c_.Pergunta(QStringLiteral("ativa"));
            pagina_ = c_.Pergunta(QStringLiteral("pagina"));
            foco_ = c_.Pergunta(QStringLiteral("foco"));
            if (!ativa_.isEmpty() && !pagina_.isEmpty() && !foco_.isEmpty())
                return true;
            // No answer: the test runs no event loop, so the program's end is
            // only seen once its process is waited for.
            if (programa_.EsperaFim(100)) {
                programa_.EsperaFim(5000);
                return Falha(QStringLiteral("o programa terminou: ") + programa_.Termino());
            }
            if (t.elapsed() > limite)
                return Falha(QStringLiteral("o programa não respondeu em %1 s").arg(limite / 1000));
        }
    }

    bool Falha(const QString &motivo)
    {
        falhou_ = true;
        ++falhas_;
        ADD_FAILURE() << c_.Falha(motivo).message() << "\n" << Relato().toStdString();
        return false;
    }

    QString Relato() const
    {
        QStringList l;
        l << QStringLiteral("macaco: caso %1, página %2 (%3), semente %4 (base %5), %6 teclas enviadas")
                 .arg(caso_)
                 .arg(codigo_)
                 .arg(caminho_)
                 .arg(semente_)
                 .arg(SementeBase())
                 .arg(enviadas_)
          << QStringLiteral("  repete: ZORV_MACACO_SEMENTE=%1 ZORV_MACACO_TECLAS=%2 ZORV_MACACO_PAGINAS=%3 "
                            "build/tests/janela/test_janela --gtest_filter='%4'")
                 .arg(SementeBase())
                 .arg(std::max(enviadas_, total_))
                 .arg(codigo_)
                 .arg(caso_)
          << QStringLiteral("  as últimas rajadas (teclas enviadas até ela [pausa entre teclas] teclas <- quem as lia antes):");
        for (const QString &u : ultimas_)
            l << QStringLiteral("    ") + u;
        return l.join(u'\n');
    }

    bool Falhou() const { return falhou_; }
    int Enviadas() const { return enviadas_; }

private:
    static bool Principal(const QString &titulo)
    {
        static const QRegularExpression re(QRegularExpression::anchoredPattern(kDeclaracao));
        return re.match(titulo).hasMatch();
    }

    static bool SemDeclaracao(const QString &titulo)
    {
        static const QRegularExpression re(QRegularExpression::anchoredPattern(janela::kPrincipal));
        return re.match(titulo).hasMatch();
    }

    static int Sorteia(std::mt19937_64 &sorte, int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(sorte)); }

    // One key, or the keys of a whole valid value.
    QStringList SorteiaTecla()
    {
        const int faixa = Sorteia(sorteTeclas_, 100);
        if (faixa < 28)
            return {QString::number(Sorteia(sorteTeclas_, 10))};
        if (faixa < 36)
            return {QString(QChar(char16_t(u'a' + Sorteia(sorteTeclas_, 26))))};
        if (faixa < 39)
            return {kAcentos.at(Sorteia(sorteTeclas_, int(kAcentos.size())))};
        if (faixa < 47)
            return ValorInteiro();
        if (faixa < 90)
            return {kDigitacao.at(Sorteia(sorteTeclas_, int(kDigitacao.size())))};
        if (faixa < 98)
            return {kRegistro.at(Sorteia(sorteTeclas_, int(kRegistro.size())))};
        return {kComandos.at(Sorteia(sorteTeclas_, int(kComandos.size())))};
    }

    // A whole value a field takes, as a clerk types it: a CPF or a CNPJ
    // with its check digits, a date of the year (day, month and year
    // digits: the date fields' mask puts the slashes), an amount with its
    // cents; the digits of a CPF and of a CNPJ without their mask.
    QStringList ValorInteiro()
    {
        const auto digitos = [&](int n) {
            QString d;
            for (int i = 0; i < n; ++i)
                d += QString::number(Sorteia(sorteTeclas_, 10));
            return d;
        };
        QString valor;
        switch (Sorteia(sorteTeclas_, 4)) {
        case 0:
            valor = ComDigitos(digitos(9), {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
            break;
        case 1:
            valor = ComDigitos(digitos(8) + QStringLiteral("0001"), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                               {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
            break;
        case 2:
            valor = QStringLiteral("%1%2%3")
                        .arg(1 + Sorteia(sorteTeclas_, 28), 2, 10, QLatin1Char('0'))
                        .arg(1 + Sorteia(sorteTeclas_, 12), 2, 10, QLatin1Char('0'))
                        .arg(2013);
            break;
        default:
            valor = QString::number(1 + Sorteia(sorteTeclas_, 99999)) + u',' + digitos(2);
            break;
        }
        QStringList teclas;
        for (const QChar ch : valor)
            teclas << (ch == u',' ? QStringLiteral("comma") : QString(ch));
        return teclas;
    }

    void Anota(const QString &linha)
    {
        if (qEnvironmentVariableIntValue("ZORV_MACACO_RASTRO") > 0)
            fprintf(stderr, "macaco %s: %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                    qPrintable(linha));
        ultimas_.push_back(linha);
        while (ultimas_.size() > 40)
            ultimas_.pop_front();
    }

    Condutor &c_;
    janela::Programa &programa_;
    QString caso_;
    int codigo_ = 0;
    QString caminho_;
    QList<std::pair<int, QString>> paginas_;
    int mostrado_ = 0; // the program's page code while the page is shown
    quint64 semente_ = 0;
    std::mt19937_64 sorteTeclas_;
    std::mt19937_64 sorteRespostas_;
    int enviadas_ = 0;
    int respostas_ = 0; // answers typed to a box or window of the program
    int total_ = 0;
    int reaberturas_ = 0;
    int renovacoes_ = 0; // times the declaration was put back as the case began (Renova)
    int saidas_ = 0;     // ways off the page taken (SaiDaPagina)
    // The program's windows shown before the last burst was typed (none
    // typed yet in this program or on this page: -1).
    qsizetype vistasNaRajada_ = -1;
    QString arquivo_, copia_; // the declaration's file, and its copy as the case began
    bool sumiu_ = false; // the page's node is not in the tree
    QStringList vistas_; // the windows met since the page last had the keyboard
    bool falhou_ = false;
    int falhas_ = 0;
    QString ativa_, pagina_, foco_;
    std::deque<QString> ultimas_;
};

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
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), kNomeDeclarante,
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
    Macaco m(c, programa, NomeDoCaso());
    ASSERT_TRUE(m.GuardaDeclaracao(programa.Declaracao(QStringLiteral("11222333000181"), 2013)));
    const auto paginas = m.Paginas();
    ASSERT_GE(paginas.size(), 20) << c.Pergunta(QStringLiteral("paginas")).toStdString();
    const QStringList so = qEnvironmentVariable("ZORV_MACACO_PAGINAS").split(u',', Qt::SkipEmptyParts);
    const int teclas = Ambiente("ZORV_MACACO_TECLAS", 40);
    const int segundos = Ambiente("ZORV_MACACO_SEGUNDOS", 0);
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
    Macaco m(c, programa, NomeDoCaso());
    m.UsaArquivo(programa.Declaracao(QStringLiteral("11222333000181"), 2013));
    const auto paginas = m.Paginas();
    const auto pagina = std::find_if(paginas.cbegin(), paginas.cend(), [](const auto &p) { return p.first == 201; });
    ASSERT_NE(pagina, paginas.cend()) << c.Pergunta(QStringLiteral("paginas")).toStdString();
    if (!m.NaPagina(pagina->first, pagina->second, Ambiente("ZORV_MACACO_TECLAS", 300), Ambiente("ZORV_MACACO_SEGUNDOS", 0)))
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
