// The real-X monkey's clerk between his keys: the page reached and shown
// again, its save and its records read as it shows them, the declaration
// closed, opened and put back, the recovery after a failure, and the
// failure's report (test_macaco_x.cpp says how each goes).
#include "MacacoX.h"

namespace macacox {

// The fields of the declarant's page that refuse to be left empty, and
// what the clerk types there when their stored value is refused too.
const std::pair<const char *, QString> kObrigatorios[] = {
    {"DeNome", kNomeDeclarante},
    {"DeNomeResp", QStringLiteral("RESPONSAVEL MACACO")},
};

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
// A record as read from the test socket with each CPF or CNPJ shown
// formatted ("390.533.447-05", "11.222.333/0001-81") by its digits.
QString SemFormatoNi(QString registro)
{
    static const QRegularExpression ni(QStringLiteral("=(\\d{3})\\.(\\d{3})\\.(\\d{3})-(\\d{2})(?=;|$)|"
                                                      "=(\\d{2})\\.(\\d{3})\\.(\\d{3})/(\\d{4})-(\\d{2})(?=;|$)"));
    return registro.replace(ni, QStringLiteral("=\\1\\2\\3\\4\\5\\6\\7\\8\\9"));
}

// The tree's pages: code and path, as the program lists them.
QList<std::pair<int, QString>> Macaco::Paginas()
{
    QList<std::pair<int, QString>> paginas;
    for (const QString &p : c_.Pergunta(QStringLiteral("paginas")).split(u'\t', Qt::SkipEmptyParts))
        if (p != QStringLiteral("-"))
            paginas.append({p.section(u' ', 0, 0).toInt(), p.section(u' ', 1)});
    paginas_ = paginas;
    return paginas;
}

// Everything the keys opened closed with keys, the main window active
// and answering. False after a failure it reported.
bool Macaco::Fecha()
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

// The page's node gone from every record of the declaration (the keys
// took it away): the declaration closed, its file put back as the case
// began (GuardaDeclaracao), opened again, and the page shown, so that
// its keys go on for the page's whole time. False after a failure it
// reported.
bool Macaco::Renova()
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
bool Macaco::Recupera(const std::function<bool()> &fechada)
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

// What holds a window up: the window with the keyboard, what its fields
// show (the value a close query refuses is there), and every window that
// came up while the keys tried to close it (a box at each close asked).
QString Macaco::Presa()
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
bool Macaco::Desfaz(bool apaga)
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
bool Macaco::ClicaBotao(const QString &botao)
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
bool Macaco::Navega(bool primeiro)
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
bool Macaco::Reencontra()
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
bool Macaco::Reabre()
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
bool Macaco::AchaPagina()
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
bool Macaco::Abre()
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
bool Macaco::FechaMenus()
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
bool Macaco::Grava(const QString &fora)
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
bool Macaco::Registros(QStringList *registros)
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
bool Macaco::MesmaPagina(const QString &caminho, int codigo) const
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
QString Macaco::Pai(const QString &caminho) const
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
bool Macaco::Percorre(const QString &caminho, const std::function<bool()> &visita)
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
bool Macaco::Mostra(const QString &caminho)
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
bool Macaco::SaiDoRegistro(const QString &oque, const std::function<bool()> &passo)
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
bool Macaco::Mostrada(const QString &caminho) const
{
    const int mostrada = pagina_.section(u' ', 0, 0).toInt();
    return (caminho == caminho_ && mostrada == mostrado_) || MesmaPagina(caminho, mostrada);
}

// The page shown's first counter ("k/n"), empty without one, and its
// named fields but the counters; `nome`, that counter's name.
QString Macaco::Campos(QString *posicao, QString *nome)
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
bool Macaco::NaPrincipal(const QString &oque)
{
    if (!Vivo())
        return false;
    const QString ativa = ativa_.section(u'\t', 1);
    return Principal(ativa) || Falha(QStringLiteral("\"%1\" veio ao percorrer %2").arg(ativa, oque));
}

// `visita` at each record of the page shown, from the first on.
bool Macaco::PorRegistro(const std::function<bool()> &visita)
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
bool Macaco::PorBeneficiario(const std::function<bool()> &visita)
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
bool Macaco::DaPagina(QStringList *registros)
{
    return PorRegistro([&] { return Le(registros); });
}

// The record shown, added to `registros`. Read from the main window: a
// window that came up between the check before it and the reading (the
// calculator) would give its own fields as the record's, and fails as on
// the way.
bool Macaco::Le(QStringList *registros)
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
bool Macaco::Confere(const std::function<bool()> &fechada)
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
bool Macaco::VoltaAPagina(bool aoSumir)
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

bool Macaco::ClicaNaArvore(const QString &caminho)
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
bool Macaco::Vivo()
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

bool Macaco::Falha(const QString &motivo)
{
    falhou_ = true;
    ++falhas_;
    ADD_FAILURE() << c_.Falha(motivo).message() << "\n" << Relato().toStdString();
    return false;
}

QString Macaco::Relato() const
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

bool Macaco::Principal(const QString &titulo)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(kDeclaracao));
    return re.match(titulo).hasMatch();
}

bool Macaco::SemDeclaracao(const QString &titulo)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(janela::kPrincipal));
    return re.match(titulo).hasMatch();
}

void Macaco::Anota(const QString &linha)
{
    if (qEnvironmentVariableIntValue("ZORV_MACACO_RASTRO") > 0)
        fprintf(stderr, "macaco %s: %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                qPrintable(linha));
    ultimas_.push_back(linha);
    while (ultimas_.size() > 40)
        ultimas_.pop_front();
}

} // namespace macacox
