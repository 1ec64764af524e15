// The keyboard monkey through the real X server: seeded random keys of a
// clerk typed by the X server (xdotool) in bursts of 1 to 12 keys, 0 to 15 ms
// apart, into the program on Xvfb with openbox, on every entry page of a
// company declaration with every section on and two beneficiaries. A box or
// window the keys bring up is shown for real and answered by real keys
// (Enter, Esc, Alt+S, Alt+N; Alt+F4 for a window that keeps them), typed
// ahead with the next burst as a clerk types ahead. Between bursts: the
// program lives (else its exit status and the end of its log), it answers
// its test socket within the hang bound, and the focus is put back in the
// page it left. On the beneficiaries' page, after the keys and a save, the
// record the page shows is the one stored.
//
// ZORV_MACACO_SEMENTE: the base seed; ZORV_MACACO_TECLAS: keys a page;
// ZORV_MACACO_SEGUNDOS: seconds a page instead (the long run);
// ZORV_MACACO_PAGINAS: only those page codes (joined by commas);
// ZORV_MACACO_TODAS=1: every page at the keys a page (the page sweep runs
// only when one of these three is given);
// ZORV_MACACO_ESPERA: seconds without an answer that make a hang (30).
// A failure prints the seed, the command that replays it and the last
// bursts with the window and the focus that read them. A replay types the
// same keys; the pace and what the boxes catch follow the machine.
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

// The question that ends the program: the monkey's clerk stays (Esc).
const QString kSair = QStringLiteral("Sair do programa");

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
// The record bar's keys.
const QStringList kRegistro{QStringLiteral("alt+Left"), QStringLiteral("alt+Right"), QStringLiteral("alt+Insert"),
                            QStringLiteral("alt+Delete")};
// The menu commands that keep the declaration open.
const QStringList kComandos{QStringLiteral("ctrl+i"), QStringLiteral("ctrl+m"), QStringLiteral("ctrl+e"),
                            QStringLiteral("ctrl+g"), QStringLiteral("ctrl+t"), QStringLiteral("ctrl+s"),
                            QStringLiteral("ctrl+l")};
// A box's answers.
const QStringList kRespostas{QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("alt+s"),
                             QStringLiteral("alt+n")};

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
        total_ = teclas;
        ultimas_.clear();
        bool pulada = false;
        if (!VoltaAPagina(&pulada))
            return false;
        if (pulada)
            return true;
        QElapsedTimer relogio;
        relogio.start();
        int fora = 0; // bursts typed while another window had the keyboard
        int semPagina = 0;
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
            if (Principal(ativa)) {
                fora = 0;
                // The focus left the page (the tree, the toolbar, another
                // page): the clerk clicks back into it.
                if (pagina_.section(u' ', 0, 0).toInt() != codigo_ || pagina_.section(u' ', 1, 1) != QStringLiteral("1")) {
                    if (++semPagina >= 2) {
                        semPagina = 0;
                        if (!VoltaAPagina(&sumiu_))
                            return false;
                        if (sumiu_)
                            break;
                        continue;
                    }
                } else {
                    semPagina = 0;
                }
            } else if (ativa_ != QStringLiteral("-")) {
                // A box or a window of the program: answered, with keys
                // typed after the answer at once; then closed.
                ++fora;
                if (fora > 40)
                    return Falha(QStringLiteral("a janela \"%1\" não fechou com Enter, Esc nem Alt+F4").arg(ativa));
                if (ativa == kSair)
                    rajada << QStringLiteral("Escape"); // the clerk stays
                else if (fora > 12)
                    rajada << (fora % 3 == 0 ? QStringLiteral("alt+F4") : fora % 3 == 1 ? QStringLiteral("Escape") : QStringLiteral("Return"));
                else if (fora > 4)
                    rajada << kRespostas.at(Sorteia(sorteRespostas_, int(kRespostas.size())));
                else if (Sorteia(sorteRespostas_, 2) == 0)
                    rajada << kRespostas.at(Sorteia(sorteRespostas_, int(kRespostas.size())));
            }
            // No window with the keyboard after a box: the clerk types on.
            if (fora <= 4 || rajada.isEmpty()) {
                const int n = 1 + Sorteia(sorteTeclas_, 12);
                for (int i = 0; i < n; ++i)
                    rajada << SorteiaTecla();
                enviadas_ += n;
            }
            const int atraso = Sorteia(sorteTeclas_, 16);
            Anota(QStringLiteral("%1 [%2 ms] %3   <- janela \"%4\", foco \"%5\"")
                      .arg(enviadas_)
                      .arg(atraso)
                      .arg(rajada.join(u' '), ativa, foco_.section(u'\t', 0, 0)));
            c_.Teclas(rajada, atraso);
        }
        fprintf(stderr, "macaco: página %d, %d teclas em %.1f s\n", codigo_, enviadas_, double(relogio.elapsed()) / 1000);
        return Fecha();
    }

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
            const QString tecla = ativa == kSair ? QStringLiteral("Escape")
                                  : volta < 10   ? kRespostas.at(Sorteia(sorteRespostas_, int(kRespostas.size())))
                                  : volta % 2    ? QStringLiteral("alt+F4")
                                                 : QStringLiteral("Escape");
            Anota(QStringLiteral("fecha: %1   <- janela \"%2\"").arg(tecla, ativa));
            c_.Teclas({tecla}, 0);
            QThread::msleep(100);
        }
        return Falha(QStringLiteral("o que as teclas abriram não fechou"));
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
        c_.Tecla(QStringLiteral("ctrl+a"));
        if (!c_.EsperaJanela(QStringLiteral("Abrir declaração")))
            return Falha(QStringLiteral("\"Abrir declaração\" não apareceu"));
        c_.Tecla(QStringLiteral("Return"));
        if (!c_.EsperaJanela(kDeclaracao))
            return Falha(QStringLiteral("a declaração não abriu de novo"));
        reaberturas_ = 0;
        return VoltaAPagina();
    }

    // The page's tree node clicked: the page shown, the focus in it. A box
    // the click brings up (the page left holds a refused value) is answered
    // and the click tried again; a page that keeps its refused value the
    // third time is left to itself (`pulada`).
    bool VoltaAPagina(bool *pulada = nullptr)
    {
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            if (!Fecha())
                return false;
            if (!ClicaNaArvore())
                return false;
            if (pagina_.section(u' ', 0, 0).toInt() == codigo_)
                return true;
            if (sumiu_)
                break;
        }
        if (pulada) {
            *pulada = true;
            fprintf(stderr, "macaco: a página %d %s; pulada\n", codigo_,
                    sumiu_ ? "saiu da árvore (o registro mostrado não a tem)" : "não abriu (valor recusado na anterior)");
            return true;
        }
        return Falha(QStringLiteral("a página %1 não apareceu").arg(codigo_));
    }

    bool ClicaNaArvore()
    {
        Anota(QStringLiteral("clique na árvore: ") + caminho_);
        // Some nodes follow the record shown (the compensation of a code
        // that has it): one the keys took away ends the page's run.
        sumiu_ = c_.Pergunta(QStringLiteral("aberto tArvore ") + caminho_) == QStringLiteral("-");
        if (sumiu_)
            return Vivo();
        // A node under a closed one is reached as a clerk reaches it: each
        // closed node above it clicked in turn opens it.
        const QStringList nos = caminho_.split(QStringLiteral(" > "));
        for (qsizetype n = 1; n < nos.size(); ++n) {
            const QString acima = QStringList(nos.mid(0, n)).join(QStringLiteral(" > "));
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
            // clerk opens it with Right, the tree having the keyboard.
            if (c_.Pergunta(QStringLiteral("aberto tArvore ") + acima) == QStringLiteral("0")) {
                c_.Tecla(QStringLiteral("Right"));
                if (!c_.EsperaTeclas() || !Vivo())
                    return Falha(QStringLiteral("o nó ") + acima + QStringLiteral(" não abriu com a seta"));
            }
        }
        if (!c_.ClicaItem(QStringLiteral("tArvore"), caminho_))
            return Vivo() && Falha(QStringLiteral("a página ") + caminho_ + QStringLiteral(" não está na árvore"));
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

    QString SorteiaTecla()
    {
        const int faixa = Sorteia(sorteTeclas_, 100);
        if (faixa < 30)
            return QString::number(Sorteia(sorteTeclas_, 10));
        if (faixa < 40)
            return QString(QChar(char16_t(u'a' + Sorteia(sorteTeclas_, 26))));
        if (faixa < 43)
            return kAcentos.at(Sorteia(sorteTeclas_, int(kAcentos.size())));
        if (faixa < 90)
            return kDigitacao.at(Sorteia(sorteTeclas_, int(kDigitacao.size())));
        if (faixa < 98)
            return kRegistro.at(Sorteia(sorteTeclas_, int(kRegistro.size())));
        return kComandos.at(Sorteia(sorteTeclas_, int(kComandos.size())));
    }

    void Anota(const QString &linha)
    {
        ultimas_.push_back(linha);
        while (ultimas_.size() > 40)
            ultimas_.pop_front();
    }

    Condutor &c_;
    janela::Programa &programa_;
    QString caso_;
    int codigo_ = 0;
    QString caminho_;
    quint64 semente_ = 0;
    std::mt19937_64 sorteTeclas_;
    std::mt19937_64 sorteRespostas_;
    int enviadas_ = 0;
    int total_ = 0;
    int reaberturas_ = 0;
    bool sumiu_ = false; // the page's node is not in the tree
    bool falhou_ = false;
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
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA MACACO LTDA"),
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
    Macaco m(c, programa, NomeDoCaso());
    const auto paginas = m.Paginas();
    ASSERT_GE(paginas.size(), 20) << c.Pergunta(QStringLiteral("paginas")).toStdString();
    const QStringList so = qEnvironmentVariable("ZORV_MACACO_PAGINAS").split(u',', Qt::SkipEmptyParts);
    const int teclas = Ambiente("ZORV_MACACO_TECLAS", 40);
    const int segundos = Ambiente("ZORV_MACACO_SEGUNDOS", 0);
    for (int i = GetParam(); i < paginas.size(); i += kPartes) {
        if (!so.isEmpty() && !so.contains(QString::number(paginas[i].first)))
            continue;
        if (!m.NaPagina(paginas[i].first, paginas[i].second, teclas, segundos))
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
    const auto paginas = m.Paginas();
    const auto pagina = std::find_if(paginas.cbegin(), paginas.cend(), [](const auto &p) { return p.first == 201; });
    ASSERT_NE(pagina, paginas.cend()) << c.Pergunta(QStringLiteral("paginas")).toStdString();
    if (!m.NaPagina(pagina->first, pagina->second, Ambiente("ZORV_MACACO_TECLAS", 300), Ambiente("ZORV_MACACO_SEGUNDOS", 0)))
        return;
    c.Foto(QStringLiteral("teclas"));

    // The save: a click on the page's node takes the focus out of the
    // record, which stores it. A record the program refuses (its box
    // answered) has its changes undone (Alt+Backspace) and is saved again:
    // then what the page shows is stored.
    for (int volta = 0;; ++volta) {
        ASSERT_TRUE(m.VoltaAPagina()) << m.Relato().toStdString();
        ASSERT_TRUE(c.EsperaTeclas()) << m.Relato().toStdString();
        if (QRegularExpression(QRegularExpression::anchoredPattern(kDeclaracao))
                .match(c.Pergunta(QStringLiteral("ativa")).section(u'\t', 1))
                .hasMatch())
            break;
        ASSERT_LT(volta, 3) << "o registro não foi gravado\n" << m.Relato().toStdString();
        c.Foto(QStringLiteral("recusado"));
        c.Tecla(QStringLiteral("Escape"));
        ASSERT_TRUE(m.Fecha()) << m.Relato().toStdString();
        c.Tecla(QStringLiteral("alt+BackSpace"));
    }
    c.Foto(QStringLiteral("gravado"));
    const QMap<QString, QString> campos = Campos(c);
    const QString todos = c.Pergunta(QStringLiteral("campos"));
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));

    const QString arquivo = programa.Declaracao(QStringLiteral("11222333000181"), 2013);
    const auto itens = Linhas(arquivo, QStringLiteral("SELECT i.E_NR_PF_PJ, b.NM_NM_EMPR, i.TRIB_TRIBU FROM ZORV_ITENS i "
                                                      "JOIN BENEFICIARIOS b ON b.IN_PF_PJ = i.E_IN_PF_PJ AND b.NR_PF_PJ = i.E_NR_PF_PJ"));
    QStringList guardados;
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
