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
// with Esc, but for the close box (MacacoXSaidas.cpp). When the focus leaves the page
// (the tree, another page) the page's node is clicked again. Between
// bursts the program must live (else its exit status, the signal that ended
// it and the end of its log are printed) and answer its test socket within
// ZORV_MACACO_ESPERA seconds (30).
#include "MacacoX.h"

namespace macacox {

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
// Of each hundred looks with the page shown and the keyboard in it, those
// at which the clerk leaves it another way than its keys (SaiDaPagina).
constexpr int kSaidas = 4;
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

// The monkey on one page: `teclas` keys, or `segundos` when given.
// False after a failure it reported.
bool Macaco::NaPagina(int codigo, const QString &caminho, int teclas, int segundos)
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

// No window of the program has had the keyboard for a while (what had it
// closed and the keyboard went nowhere): the clerk clicks the main
// window's menu bar, past its menus. Said on the output, with the
// windows met before.
bool Macaco::Desperta()
{
    fprintf(stderr, "macaco: página %d, %d teclas: nenhuma janela do programa com o teclado (antes: %s); clique na janela principal\n",
            codigo_, enviadas_, qPrintable(vistas_.join(QStringLiteral(" | "))));
    Anota(QStringLiteral("nenhuma janela com o teclado: clique na barra de menus"));
    const QRect barra = janela::Condutor::Retangulo(c_.Pergunta(QStringLiteral("onde ActionMainMenuBar1")));
    if (barra.isEmpty() || !c_.Clica(QStringLiteral("onde ActionMainMenuBar1"), barra.width() - 5))
        return Falha(QStringLiteral("nenhuma janela do programa tem o teclado, e a janela principal não está na tela"));
    return Vivo();
}

// One key, or the keys of a whole valid value.
QStringList Macaco::SorteiaTecla()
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
QStringList Macaco::ValorInteiro()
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

} // namespace macacox
