// Typed fast equals typed slowly: one scripted record per page, with list
// choices, message boxes and Tab, Enter and Esc in it, typed through the X
// server twice, each time in a program of its own: once waiting for the
// program to have handled each key before the next, once all at once on a
// machine loaded on every core. What the pages show on the way, the field
// that has the cursor and every row stored must be the same: a key that
// overtakes the program's work and lands elsewhere, or is lost, shows as a
// difference, wherever it happens. Each run is also held to the script
// itself: every field's text and every amount it typed is stored, so that a
// key lost the same way in both runs is found too.
//
// The slow run waits after every key until the program has handed a mark
// typed after it to a widget; the fast one types all at once beside
// `stress-ng --cpu <cores>`. A script is one record per page: the declarant
// and one person under three codes (the first with the 13th) and a
// company, the search closed with Esc; the fund and the court's process
// with its lawyer (the court chosen in its list, its notice closed with
// Enter) and beneficiary; the accumulated income and the health plan's
// holder and two dependants (their relation chosen in its list); a
// beneficiary abroad and two payments whose lists are opened by F4 and by
// Alt+Down; "Nova declaração" from the start dialog (its number typed with
// the two Enters in one breath, its nature chosen in its list, two options
// ticked, OK and the confirmation); the alteration wizard's order and check
// digits (the declaration opens again under the new number) and the writing
// wizard's folder, each page gone through with Alt+A or Enter. Beside them,
// Ctrl+S and a mark typed together twenty times on the loaded machine: the
// mark must reach the search window each time.
//
// What is compared: at each look, the active window, the focused widget
// and every named field of the window (the test socket's `campos`), and at
// the end every row of every table of the declaration file (times of day
// left out). The way to the page (the first start, the new declaration, a
// click in the tree) is walked the same in both runs, and so is a list's
// search text (the country typed on a closed list): a pause starts a
// list's search again, so what it picks depends on the pace by design. A
// difference is printed as the lines seen only in one run. Held to the
// script: every field's text it typed (`Campo`, `Espera`) is in some column
// (a CPF or CNPJ without its check digits, a date as the engine's), and
// each amount it typed (`Valor`) is in as many amount columns as the times
// it was typed. Each run is a case of its own (janela.Ritmo.*); run 20
// rounds in a row on a loaded machine as docs/testing.md shows.
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <optional>

#include "Passos.h"

namespace {

using janela::Carga;
using janela::Condutor;
using janela::Linhas;

// One step of a script: keys (X names: "Tab", "alt+Down"), text typed key
// by key, an action the clerk takes only once the screen has caught up (a
// click in the tree), or a look at the screen, recorded under a name.
struct Passo {
    enum Tipo { Tecla, Texto, Busca, Acao, Olha } tipo;
    QString s;
    std::function<::testing::AssertionResult(Condutor &)> acao;
};

class Roteiro {
public:
    Roteiro &Teclas(std::initializer_list<const char *> teclas)
    {
        for (const char *t : teclas)
            passos.push_back({Passo::Tecla, QString::fromLatin1(t), {}});
        return *this;
    }
    Roteiro &Texto(const QString &texto)
    {
        passos.push_back({Passo::Texto, texto, {}});
        return *this;
    }
    // A list's search text: what a list picks depends on the pace (a pause
    // starts the search again, as in every list), so it is typed at once in
    // both runs.
    Roteiro &Busca(const QString &texto)
    {
        passos.push_back({Passo::Busca, texto, {}});
        return *this;
    }
    // A field's text and the Tab that leaves it; the text is to be stored.
    Roteiro &Campo(const QString &texto)
    {
        Espera(texto);
        return Texto(texto).Teclas({"Tab"});
    }
    // An amount of a month grid or an amount edit: the cents move the cursor
    // on by themselves, else Tab does. The amount is to be stored.
    Roteiro &Valor(const QString &valor)
    {
        valores.push_back(valor);
        Texto(valor);
        return valor.contains(u',') ? *this : Teclas({"Tab"});
    }
    // A text typed by other steps that is to be stored as it was typed.
    Roteiro &Espera(const QString &texto)
    {
        if (!texto.isEmpty())
            textos.push_back(texto);
        return *this;
    }
    Roteiro &Acao(std::function<::testing::AssertionResult(Condutor &)> acao)
    {
        passos.push_back({Passo::Acao, QString(), std::move(acao)});
        return *this;
    }
    Roteiro &Olha(const QString &nome)
    {
        passos.push_back({Passo::Olha, nome, {}});
        return *this;
    }
    std::vector<Passo> passos;
    // What the script typed that the declaration must hold: fields' texts,
    // and amounts (pt-BR: "3001,07", "37").
    std::vector<QString> textos, valores;
};

enum class Ritmo { Devagar, Depressa };

// What one run saw: at each look, the cursor's field and the window's
// fields; at the end, every row of the declaration.
struct Visto {
    std::vector<std::pair<QString, QString>> olhares; // name, what was seen
    std::vector<std::pair<QString, QStringList>> tabelas;
};

::testing::AssertionResult Olha(Condutor &c, const QString &nome, Visto &visto)
{
    auto pronto = c.EsperaTeclas();
    if (!pronto)
        return pronto;
    c.Foto(nome);
    visto.olhares.emplace_back(nome, QStringLiteral("janela: ") + c.JanelaAtiva() + QStringLiteral("\nfoco: ")
                                         + c.Pergunta(QStringLiteral("foco")) + u'\n'
                                         + c.Pergunta(QStringLiteral("campos")).replace(u'\t', u'\n'));
    return ::testing::AssertionSuccess();
}

// A key's X name for a character typed.
QString NomeX(QChar ch)
{
    static const QMap<QChar, QString> nomes{{u' ', QStringLiteral("space")}, {u'/', QStringLiteral("slash")},
                                            {u',', QStringLiteral("comma")}, {u'.', QStringLiteral("period")},
                                            {u'-', QStringLiteral("minus")}, {u'@', QStringLiteral("at")}};
    return nomes.value(ch, QString(ch));
}

// One key, then a mark; back once the program has handed the mark to a
// widget: every key before it has landed, and the work it started is done.
::testing::AssertionResult Devagar(Condutor &c, const QString &tecla)
{
    const int antes = c.Pergunta(QStringLiteral("marcas")).toInt();
    c.Teclas({tecla, QStringLiteral("XF86Launch5")}, 0);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < janela::Espera()) {
        if (c.Pergunta(QStringLiteral("marcas")).toInt() > antes)
            return ::testing::AssertionSuccess();
        QThread::msleep(5);
    }
    return c.Falha(QStringLiteral("a tecla ") + tecla + QStringLiteral(" não chegou ao programa"));
}

void Toca(Condutor &c, const Roteiro &roteiro, Ritmo ritmo, Visto &visto)
{
    QStringList teclas; // typed at once, held for one xdotool call
    auto solta = [&] {
        if (!teclas.isEmpty())
            c.Teclas(teclas);
        teclas.clear();
    };
    for (const Passo &p : roteiro.passos) {
        switch (p.tipo) {
        case Passo::Tecla:
            if (ritmo == Ritmo::Depressa) {
                teclas << p.s;
            } else {
                ASSERT_TRUE(Devagar(c, p.s));
            }
            break;
        case Passo::Texto:
            if (ritmo == Ritmo::Depressa) {
                solta();
                c.Digita(p.s);
            } else {
                for (const QChar ch : p.s)
                    ASSERT_TRUE(Devagar(c, NomeX(ch))) << "em \"" << p.s.toStdString() << '"';
            }
            break;
        case Passo::Busca:
            solta();
            c.Digita(p.s);
            if (ritmo == Ritmo::Devagar) {
                ASSERT_TRUE(c.EsperaTeclas()) << "em \"" << p.s.toStdString() << '"';
            }
            break;
        case Passo::Acao:
            solta();
            ASSERT_TRUE(c.EsperaTeclas());
            ASSERT_TRUE(p.acao(c));
            break;
        case Passo::Olha:
            solta();
            ASSERT_TRUE(Olha(c, p.s, visto));
            break;
        }
    }
    solta();
}

// Every row of every table of the declaration's own (reference tables
// included: nothing typed may change them), sorted; a time of day differs
// from run to run and is left out.
void LeTabelas(const QString &arquivo, Visto &visto)
{
    const auto tabelas = Linhas(arquivo, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                                        "ORDER BY 1"));
    for (const QStringList &t : tabelas) {
        const auto colunas = Linhas(arquivo, QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                            "WHERE RF.RDB$RELATION_NAME = '")
                                                 + t[0]
                                                 + QStringLiteral("' AND F.RDB$FIELD_TYPE NOT IN (13, 35, 261) "
                                                                  "ORDER BY RF.RDB$FIELD_POSITION"));
        QStringList nomes;
        for (const QStringList &col : colunas)
            nomes << u'"' + col[0] + u'"';
        if (nomes.isEmpty())
            continue;
        QStringList linhas;
        for (const QStringList &l : Linhas(arquivo, QStringLiteral("SELECT ") + nomes.join(u',') + QStringLiteral(" FROM \"")
                                                        + t[0] + u'"'))
            linhas << l.join(u'|');
        linhas.sort();
        visto.tabelas.emplace_back(t[0], linhas);
    }
}

// One run: the program started on a screen of its own, `preparo` walked
// (slowly: it is the way to the page, not what is compared), the script
// played at `ritmo`, the declaration closed and read.
struct Caso {
    QString numero; // the declaration's CNPJ
    std::function<void(Condutor &)> preparo;
    Roteiro roteiro;
};

void Roda(const Caso &caso, Ritmo ritmo, Visto &visto)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(caso.preparo(c));
    {
        std::optional<Carga> carga;
        if (ritmo == Ritmo::Depressa) {
            carga.emplace();
            ASSERT_TRUE(carga->Iniciou()) << "stress-ng não iniciou (pacote stress-ng)";
        }
        ASSERT_NO_FATAL_FAILURE(Toca(c, caso.roteiro, ritmo, visto));
        ASSERT_TRUE(Olha(c, QStringLiteral("fim"), visto));
    }
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    LeTabelas(programa.Declaracao(caso.numero, 2013), visto);
}

// The lines of `a` not in `b`, for a failure's message.
QString Sobra(const QStringList &a, const QStringList &b)
{
    QStringList s;
    for (const QString &l : a)
        if (!b.contains(l))
            s << QStringLiteral("    ") + l;
    return s.join(u'\n');
}

// An amount in cents, from the script's "3001,07" or "37" or a column's
// "3001.0700"; none when the text is no amount.
std::optional<qint64> Centavos(QString texto, QChar decimal)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    if (!numero.match(texto).hasMatch() || (texto.contains(u'.') && decimal != u'.')
        || (texto.contains(u',') && decimal != u','))
        return std::nullopt;
    return qRound64(texto.replace(u',', u'.').toDouble() * 100);
}

// The values the script typed that the run's rows do not hold: a field's
// text held by a column as typed (case aside), or its digits (a CPF or CNPJ
// stored without its two check digits, a date typed as ddmmyyyy held as the
// engine's date or as yyyymmdd); each
// amount held by as many amount columns as the times it was typed.
QStringList Faltam(const Roteiro &roteiro, const Visto &visto)
{
    QSet<QString> textos;
    QHash<qint64, int> valores;
    for (const auto &[tabela, linhas] : visto.tabelas)
        for (const QString &l : linhas)
            for (const QString &campo : l.split(u'|')) {
                textos.insert(campo.trimmed().toUpper());
                if (const auto c = Centavos(campo.trimmed(), u'.'))
                    ++valores[*c];
            }
    QStringList faltam;
    for (const QString &t : roteiro.textos) {
        QString digitos = t;
        digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const bool soDigitos = digitos == t;
        const bool achado = textos.contains(t.trimmed().toUpper())
                            || (soDigitos && (t.size() == 11 || t.size() == 14) && textos.contains(t.left(t.size() - 2)))
                            || (soDigitos && t.size() == 8
                                && (textos.contains(t.mid(4, 4) + u'-' + t.mid(2, 2) + u'-' + t.left(2))
                                    || textos.contains(t.mid(4, 4) + t.mid(2, 2) + t.left(2))));
        if (!achado)
            faltam << QStringLiteral("\"%1\"").arg(t);
    }
    for (const QString &v : roteiro.valores) {
        const auto c = Centavos(v, u',');
        if (!c || valores[*c]-- <= 0)
            faltam << QStringLiteral("%1 (valor)").arg(v);
    }
    return faltam;
}

void Compara(const Caso &caso)
{
    Visto devagar, depressa;
    ASSERT_NO_FATAL_FAILURE(Roda(caso, Ritmo::Devagar, devagar)) << "digitado devagar";
    EXPECT_EQ(Faltam(caso.roteiro, devagar).join(u'\n').toStdString(), "")
        << "digitado devagar: o roteiro digitou estes valores, que as tabelas não guardam";
    ASSERT_NO_FATAL_FAILURE(Roda(caso, Ritmo::Depressa, depressa)) << "digitado de uma vez";
    EXPECT_EQ(Faltam(caso.roteiro, depressa).join(u'\n').toStdString(), "")
        << "digitado de uma vez: o roteiro digitou estes valores, que as tabelas não guardam";
    ASSERT_EQ(devagar.olhares.size(), depressa.olhares.size());
    for (size_t i = 0; i < devagar.olhares.size(); ++i) {
        const QStringList a = devagar.olhares[i].second.split(u'\n');
        const QStringList b = depressa.olhares[i].second.split(u'\n');
        EXPECT_EQ(a, b) << "em \"" << devagar.olhares[i].first.toStdString() << "\"\n  só devagar:\n"
                        << Sobra(a, b).toStdString() << "\n  só de uma vez:\n"
                        << Sobra(b, a).toStdString();
    }
    ASSERT_EQ(devagar.tabelas.size(), depressa.tabelas.size());
    for (size_t i = 0; i < devagar.tabelas.size(); ++i) {
        const auto &[tabela, a] = devagar.tabelas[i];
        const QStringList &b = depressa.tabelas[i].second;
        EXPECT_EQ(a, b) << "tabela " << tabela.toStdString() << "\n  só devagar:\n"
                        << Sobra(a, b).toStdString() << "\n  só de uma vez:\n"
                        << Sobra(b, a).toStdString();
    }
}

const QString kCnpj = QStringLiteral("11222333000181");

// A month grid's amounts, short (the keys are what is compared, not the
// figures): some whole, which Tab leaves, some with cents, which move the
// cursor on by themselves.
void Meses(Roteiro &r, int base, int meses, int colunas)
{
    for (int m = 0; m < meses; ++m)
        for (int col = 0; col < colunas; ++col) {
            const int v = (base + 7 * m + 3 * col) % 90 + 1;
            r.Valor((m + col) % 3 == 0 ? QStringLiteral("%1,%2").arg(v).arg(m * 7 + col, 2, 10, QLatin1Char('0'))
                                       : QString::number(v));
        }
}

// A declaration with every section (the new-declaration dialogs walked as
// the other tests walk them).
void Secoes(Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    janela::Marcas marcas;
    marcas.planoSaude = marcas.fundo = marcas.depositaria = marcas.exterior = true;
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("COMERCIAL NORVALIA LTDA"), marcas));
}

// The declarant's page and one person under three codes (the first with
// the 13th), a company, and the search opened and closed with Esc.
Caso Declarante()
{
    Caso caso{kCnpj, Secoes, {}};
    Roteiro &r = caso.roteiro;
    // The declarant's page: the person responsible, then the one who fills it in.
    r.Teclas({"Tab"}).Campo(QStringLiteral("52998224725")).Teclas({"Tab"});
    for (const char *campo : {"11144477735", "MARIA DAS DORES", "61", "33334444", "12", "33335555", "maria@norvalia.com.br"})
        r.Campo(QString::fromLatin1(campo));
    r.Olha(QStringLiteral("declarante"));
    // The person under 0561 with the 13th, then 0588 and 3208 (Alt+Insert
    // stores each and opens the next), then the search opened and closed
    // with Esc.
    r.Teclas({"alt+b"});
    const struct {
        const char *codigo;
        int meses;
    } codigos[] = {{"0561", 13}, {"0588", 3}, {"3208", 1}};
    for (const auto &cod : codigos) {
        if (cod.codigo != codigos[0].codigo)
            r.Teclas({"alt+Insert"});
        r.Campo(QStringLiteral("11144477735")).Campo(QStringLiteral("ANA PAULA SOUZA")).Campo(QString::fromLatin1(cod.codigo));
        Meses(r, 3000 + 1000 * (cod.codigo == codigos[0].codigo ? 0 : 1), cod.meses, cod.codigo == codigos[2].codigo ? 2 : 6);
        r.Olha(QString::fromLatin1(cod.codigo));
    }
    r.Teclas({"alt+Insert"}).Campo(QStringLiteral("33000167000101")).Campo(QStringLiteral("DELTA SERVICOS TECNICOS SA"));
    r.Campo(QStringLiteral("1708"));
    Meses(r, 7000, 2, 2);
    r.Teclas({"ctrl+s", "Tab", "Escape"});
    r.Olha(QStringLiteral("beneficiarios"));
    return caso;
}

// A click on the tree's item, once the keys before it landed, and the
// cursor awaited where the page puts it.
std::function<::testing::AssertionResult(Condutor &)> Arvore(const QString &item, const QString &foco)
{
    return [item, foco](Condutor &c) {
        auto r = c.ClicaItem(QStringLiteral("tArvore"), item);
        return r ? c.EsperaFoco(foco) : r;
    };
}

Caso FundoEProcesso()
{
    Caso caso{kCnpj, Secoes, {}};
    Roteiro &r = caso.roteiro;
    r.Teclas({"alt+u"});
    for (const char *campo : {"44455566000183", "FUNDO NORVALIA RENDA FIXA", "12345678909", "CARLOS COTISTA", "3426"})
        r.Campo(QString::fromLatin1(campo));
    Meses(r, 1000, 12, 2);
    r.Olha(QStringLiteral("fundo"));
    // The court chosen in its list; leaving it tells which codes it takes,
    // and Enter closes that notice.
    r.Teclas({"alt+j"}).Texto(QStringLiteral("00012345620135100001"));
    r.Teclas({"Tab", "alt+Down", "Down", "Return", "Tab", "Return"});
    for (const char *campo : {"52998224725", "PEDRO ADVOGADO", "13579246828", "DORA RECLAMANTE"})
        r.Campo(QString::fromLatin1(campo));
    Meses(r, 2000, 12, 2);
    r.Olha(QStringLiteral("processo"));
    return caso;
}

Caso AcumuladoEPlano()
{
    Caso caso{kCnpj, Secoes, {}};
    Roteiro &r = caso.roteiro;
    r.Acao(Arvore(QStringLiteral("Rendimentos recebidos acumuladamente"), QStringLiteral("edtCpfBeneficiario")));
    for (const char *campo : {"39053344705", "EDUARDO ACUMULADO", "DIFERENCAS SALARIAIS", "00012342013", "71428793860"})
        r.Campo(QString::fromLatin1(campo));
    r.Texto(QStringLiteral("FABIO ADVOGADO")).Teclas({"Tab", "Tab"});
    for (const char *valor : {"15000,00", "500,00", "0,00", "1200,00", "300,00", "12"})
        r.Valor(QString::fromLatin1(valor));
    r.Olha(QStringLiteral("acumulado"));
    // The health plan: the operator, the holder, and two dependants, each
    // begun with the dependants' "+" and its relation chosen in its list.
    r.Acao(Arvore(QStringLiteral("Titular/Dependente"), QStringLiteral("edtCNPJOperadora")));
    for (const char *campo : {"11444777000161", "123455", "OPERADORA SAUDE NORVALIA", "45317828791", "HELENA TITULAR"})
        r.Campo(QString::fromLatin1(campo));
    r.Valor(QStringLiteral("1000,00"));
    const struct {
        const char *cpf, *nome, *nascimento, *valor;
    } dependentes[] = {{"24681357928", "CAIO DEPENDENTE", "01022010", "250,00"},
                       {"86288366757", "DORA DEPENDENTE", "15062005", "300,00"}};
    for (const auto &d : dependentes) {
        r.Acao([](Condutor &c) {
            auto a = c.ClicaEm(QStringLiteral("btnIncluiDependente"));
            return a ? c.EsperaFoco(QStringLiteral("edtCPFDependente")) : a;
        });
        r.Campo(QString::fromLatin1(d.cpf)).Campo(QString::fromLatin1(d.nome)).Campo(QString::fromLatin1(d.nascimento));
        r.Teclas({"alt+Down", "Down", "Down", "Return", "Tab"}).Valor(QString::fromLatin1(d.valor));
        r.Olha(QString::fromLatin1(d.nome));
    }
    return caso;
}

Caso Exterior()
{
    Caso caso{kCnpj, Secoes, {}};
    Roteiro &r = caso.roteiro;
    r.Acao(Arvore(QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior > Beneficiário"),
                  QStringLiteral("cbbInTipoBeneficiario")));
    // A company in Germany with its NIF, its relation chosen in its picker,
    // its name and address; Enter from the telephone goes to the payments.
    r.Teclas({"Down", "Down", "Tab"}).Busca(QStringLiteral("Alemanha")).Teclas({"Tab"}).Campo(QStringLiteral("DE123456789"));
    r.Teclas({"space", "Return", "Tab", "Tab"});
    for (const char *campo : {"NORDWERK GMBH", "HAUPTSTRASSE", "10", "", "MITTE", "10115", "BERLIM", "BERLIM"})
        r.Campo(QString::fromLatin1(campo));
    r.Texto(QStringLiteral("4930123456")).Teclas({"Return"});
    // Two payments: the lists of the first opened with F4, of the second
    // with Alt+Down, each choice made with Enter.
    for (const char *abre : {"F4", "alt+Down"}) {
        r.Texto(QString::fromLatin1(abre[0] == 'F' ? "20032013" : "05112013")).Teclas({"Tab"});
        for (int lista = 0; lista < 3; ++lista) {
            r.Teclas({abre}).Teclas({"Down", "Return"});
        }
        r.Valor(QStringLiteral("5000")).Valor(QStringLiteral("750"));
    }
    r.Olha(QStringLiteral("exterior"));
    return caso;
}

// "Nova declaração" from the start dialog: its choice of a company, the
// number, the year left as it is, the name, the nature chosen in its list,
// two options ticked, OK and the confirmation, on to the declaration's page.
Caso NovaDeclaracao()
{
    Caso caso{kCnpj, janela::PrimeiroInicio, {}};
    Roteiro &r = caso.roteiro;
    // The number goes with the two Enters in one breath: its digits reach
    // the program while the kind-of-declarant chooser closes and the
    // dialog opens under it.
    r.Teclas({"Return", "Return"});
    for (const QChar ch : kCnpj)
        r.passos.push_back({Passo::Tecla, QString(ch), {}});
    r.Espera(kCnpj);
    r.Teclas({"Tab", "Tab"}).Texto(QStringLiteral("COMERCIAL NORVALIA LTDA")).Espera(QStringLiteral("COMERCIAL NORVALIA LTDA"));
    r.Teclas({"Tab", "Down", "Tab", "space", "Tab", "Tab", "Tab", "space", "Return", "Return"});
    r.Olha(QStringLiteral("declaracao"));
    return caso;
}

// The wizards' typed fields: the head office's new order and check digits
// in the alteration wizard (the declaration opens again under the new
// number), then the folder typed in the writing wizard, each page gone
// through with its keys.
const QString kCnpjAlterado = QStringLiteral("11222333000343");

// The same folder for both runs of a test (its text is compared), empty.
QString PastaEntrega()
{
    static const QString pasta = QDir::tempPath() + QStringLiteral("/zorv-ritmo-%1/entrega").arg(QCoreApplication::applicationPid());
    return pasta;
}

Caso Assistentes()
{
    Caso caso{kCnpjAlterado,
              [](Condutor &c) {
                  QDir(PastaEntrega()).removeRecursively();
                  ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
                  ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("COMERCIAL NORVALIA LTDA")));
              },
              {}};
    Roteiro &r = caso.roteiro;
    r.Teclas({"Tab"}).Campo(QStringLiteral("52998224725")).Teclas({"Tab"});
    for (const char *campo : {"11144477735", "MARIA DAS DORES", "61", "33334444", "12", "33335555", "maria@norvalia.com.br"})
        r.Campo(QString::fromLatin1(campo));
    // One person under 0561, so that the declaration may be written.
    r.Teclas({"alt+b"}).Campo(QStringLiteral("11144477735")).Campo(QStringLiteral("ANA PAULA SOUZA")).Campo(QStringLiteral("0561"));
    Meses(r, 3000, 1, 6);
    // Ferramentas > Alteração: the first page, the company list (its one
    // row), the order and check digits (each part moves on when full).
    r.Teclas({"alt+f", "l", "alt+a", "alt+a"}).Texto(kCnpjAlterado.mid(8, 4)).Texto(kCnpjAlterado.mid(12, 2));
    r.Espera(kCnpjAlterado);
    r.Olha(QStringLiteral("alteracao"));
    r.Teclas({"alt+a"});
    r.Olha(QStringLiteral("alterada"));
    r.Teclas({"Return"});
    r.Olha(QStringLiteral("reaberta"));
    // Ctrl+G: the place, the check, the folder typed over the one proposed,
    // "Não" to transmitting, the closing page.
    r.Teclas({"ctrl+g", "Down", "Return", "Return", "ctrl+a"}).Texto(PastaEntrega());
    r.Olha(QStringLiteral("pasta"));
    r.Teclas({"Return", "Return"});
    r.Olha(QStringLiteral("gravada"));
    r.Teclas({"Return"});
    return caso;
}

TEST(Ritmo, TheDeclarantAndAPersonUnderThreeCodesTypedAtOnceAreStoredAsTypedSlowly)
{
    Compara(Declarante());
}

TEST(Ritmo, TheFundAndTheCourtsProcessTypedAtOnceAreStoredAsTypedSlowly)
{
    Compara(FundoEProcesso());
}

TEST(Ritmo, TheAccumulatedIncomeAndTheHealthPlanTypedAtOnceAreStoredAsTypedSlowly)
{
    Compara(AcumuladoEPlano());
}

TEST(Ritmo, ANewDeclarationTypedAtOnceFromTheStartDialogIsStoredAsTypedSlowly)
{
    Compara(NovaDeclaracao());
}

TEST(Ritmo, TheAlterationAndWritingWizardsTypedAtOnceEndAsTypedSlowly)
{
    Compara(Assistentes());
}

TEST(Ritmo, APaymentAbroadWithItsListsTypedAtOnceIsStoredAsTypedSlowly)
{
    Compara(Exterior());
}

// The search's Ctrl+S and the key typed right after it, read together by a
// loaded program: that key is typed into the search window, which is up
// by the time the program reads it, however late the window manager gives
// it the keyboard. Many times over in one program: each time the window
// comes up at a moment of its own.
TEST(Ritmo, AKeyTypedWithTheSearchsShortcutReachesTheSearchWindowOnALoadedMachine)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("COMERCIAL NORVALIA LTDA")));
    Carga carga;
    ASSERT_TRUE(carga.Iniciou()) << "stress-ng não iniciou (pacote stress-ng)";
    for (int vez = 1; vez <= 20; ++vez) {
        ASSERT_TRUE(Devagar(c, QStringLiteral("ctrl+s"))) << "vez " << vez;
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Pesquisar beneficiários"))) << "vez " << vez;
        c.Teclas({QStringLiteral("Tab"), QStringLiteral("Escape")}); // Esc in the code's list is the list's
        ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2"))) << "vez " << vez;
    }
}

} // namespace
