// The ways off a page (SaiDaPagina). At a few looks in a hundred with the
// page shown and the keyboard in it, the clerk leaves the page another way
// than its keys, wherever the cursor is: "Fechar" by Ctrl+F, by the menu
// (Alt+D, F), or the main window's close box (Alt+F4, the window manager's
// close) with the exit question answered Yes (Alt+S). What the page showed
// just before, the field with the cursor too, must then be in the
// declaration's file once the program let it go (ConfereArquivo in
// MacacoXArquivo.cpp): a way off stores what the page shows, or refuses to
// leave and says why: one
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
#include "MacacoX.h"

namespace macacox {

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
bool Macaco::SaiDaPagina()
{
    static const QString nomes[] = {QStringLiteral("Ctrl+F"), QStringLiteral("o menu Declaração > Fechar (Alt+D, F)"),
                                    QStringLiteral("a caixa de fechar da janela principal (Alt+F4) e \"Sim\"")};
    static const QStringList teclas[] = {{QStringLiteral("ctrl+f")},
                                         {QStringLiteral("alt+d"), QStringLiteral("f")},
                                         {QStringLiteral("alt+F4")}};
    // What the page shows is read once the last burst's keys have landed:
    // read before, it misses what they typed, which the way off stores.
    if (const ::testing::AssertionResult chegaram = c_.EsperaTeclas(); !chegaram)
        return Falha(QString::fromStdString(chegaram.message()));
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
QStringList Macaco::Vistas() const
{
    const QString v = c_.Pergunta(QStringLiteral("vistas"));
    return v == QStringLiteral("-") ? QStringList() : v.split(u'\t', Qt::SkipEmptyParts);
}

// The program started again after it ended, as a clerk starts it: its
// first windows (what's new, the start dialog) closed with Esc, the
// declaration opened (Ctrl+A, Enter) and the page shown again. False
// after a failure it reported.
bool Macaco::Reinicia()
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

} // namespace macacox
