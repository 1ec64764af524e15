// Every window a clerk opens from the menus opens whole on the screen, its
// title bar included, and no larger than the screen, at every scale a clerk
// may set (the program at 125 % and 150 % on a large screen) and on the
// smallest screen the program takes: the frame the window manager draws is
// in the screen's pixels, whatever the program's scale, and a window placed
// with a guessed frame puts its title bar beyond the screen's edge. The main
// window behind them stays whole too, whatever they did to it.
//
// The windows: the start and new-declaration dialogs, message boxes, the
// pending-error window (also shown again after it led to a field), the
// writing, import, backup and restore wizards, the preview and "Sobre"; at
// 1366x768, 1024x700 and 800x600, and at 125 % and 150 % on 1920x1080; and
// a main window left maximised, maximised and restored again. A frame is
// read once the window is mapped and the window manager's frame holds it
// whole (while a minimised window is restored, the manager draws its title
// bar alone rising from below the screen).
#include "Passos.h"

#include "platform/os/Registro.h"

#include <optional>

namespace {

using janela::Condutor;
using janela::Programa;
using janela::Saida;
using janela::TelaX;

// What xwininfo tells of an X window: its place on the screen, its size,
// whether it is mapped, and the window it sits in.
struct InfoX {
    QRect retangulo;
    bool visivel = false;
    QString pai;
};

InfoX Info(const TelaX &tela, const QString &janela)
{
    const Saida info = tela.X(QStringLiteral("xwininfo"),
                              {QStringLiteral("-tree"), QStringLiteral("-stats"), QStringLiteral("-id"), janela});
    const auto valor = [&](const QString &rotulo) {
        const QRegularExpression re(rotulo + QStringLiteral(":\\s+(-?\\d+)"));
        return re.match(info.texto).captured(1).toInt();
    };
    InfoX i;
    i.retangulo = QRect(valor(QStringLiteral("Absolute upper-left X")), valor(QStringLiteral("Absolute upper-left Y")),
                        valor(QStringLiteral("Width")), valor(QStringLiteral("Height")));
    i.visivel = info.texto.contains(QStringLiteral("IsViewable"));
    i.pai = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)")).match(info.texto).captured(1);
    return i;
}

// The first window id among a tool's lines, empty when there is none: xdotool
// also prints there the X error of a window destroyed while it searched (a
// dialog that closes, slower to search on a loaded machine), and xwininfo
// given something else than a window waits for a click on the screen.
QString Id(const Saida &saida)
{
    static const QRegularExpression numero(QStringLiteral("^(0x[0-9a-fA-F]+|[0-9]+)$"));
    for (const QString &linha : saida.texto.split(u'\n', Qt::SkipEmptyParts))
        if (numero.match(linha.trimmed()).hasMatch())
            return linha.trimmed();
    return {};
}

// The frame of an X window in the screen's pixels: its client area grown by
// what the window manager drew around it (_NET_FRAME_EXTENTS); empty until
// the window manager is done with it: the window mapped, and the frame the
// window manager put it in as large as that. While the window manager still
// moves its frame (it lets a window restored from minimised grow out of the
// taskbar's corner, a title bar alone), the client area stands where it
// goes and the frame does not hold it yet.
QRect QuadroDe(const TelaX &tela, const QString &janela)
{
    if (janela.isEmpty())
        return {};
    const InfoX cliente = Info(tela, janela);
    const Saida extensao =
        tela.X(QStringLiteral("xprop"), {QStringLiteral("-id"), janela, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QStringList m = extensao.texto.section(u'=', 1).split(u',');
    if (m.size() != 4 || !cliente.visivel || cliente.pai.isEmpty())
        return {};
    const QRect quadro = cliente.retangulo.adjusted(-m[0].trimmed().toInt(), -m[2].trimmed().toInt(),
                                                    m[1].trimmed().toInt(), m[3].trimmed().toInt());
    if (Info(tela, cliente.pai).retangulo != quadro)
        return {};
    return quadro;
}

// The frame of the first window whose title matches `titulo`.
QRect Quadro(const TelaX &tela, const QString &titulo)
{
    return QuadroDe(tela, Id(tela.X(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), titulo})));
}

// The frame of the window that takes the keys.
QRect QuadroAtivo(const TelaX &tela)
{
    return QuadroDe(tela, Id(tela.X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})));
}

QString Texto(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One window of the walk: the keys that open it from where the walk stands,
// its title, and the keys that close it; the pending-error list is also
// left for the field of its first finding ("Posicionar", which minimises
// it) and opened again, as a clerk goes back and forth between the two.
struct Janela {
    QStringList abre;
    QString titulo;
    QStringList fecha;
    bool vaiAoCampoEVolta = false;
};

// Waits until the window titled `titulo` takes the keys and every window
// shown stays put, then checks that its frame and the main window's are
// whole on the screen; a picture of each.
void Inteira(Condutor &c, const TelaX &tela, const QRect &area, const QString &titulo, const QString &foto)
{
    SCOPED_TRACE(titulo.toStdString());
    ASSERT_TRUE(c.EsperaJanela(titulo));
    QRect janela;
    QRect principal;
    ASSERT_TRUE(c.Ate(QStringLiteral("as janelas não assentaram"), [&] {
        if (c.Pergunta(QStringLiteral("assentadas")) != QLatin1String("1"))
            return false;
        janela = QuadroAtivo(tela);
        principal = Quadro(tela, QStringLiteral("^Zorv 2014 - .*Vers"));
        return !janela.isEmpty() && !principal.isEmpty();
    }));
    c.Foto(foto);
    EXPECT_TRUE(area.contains(janela)) << "\"" << titulo.toStdString() << "\" at " << Texto(janela).toStdString()
                                       << " on a screen of " << Texto(area).toStdString();
    EXPECT_TRUE(area.contains(principal)) << "the main window at " << Texto(principal).toStdString()
                                          << " under \"" << titulo.toStdString() << "\"";
}

// The windows a clerk opens, in the order the walk opens them: first with
// the declaration just made open, then from the main window with none open.
const std::vector<Janela> &JanelasComDeclaracao()
{
    static const std::vector<Janela> j{
        {{QStringLiteral("ctrl+e")}, QStringLiteral("Verificação de pendências"), {QStringLiteral("alt+F4")}, true},
        {{QStringLiteral("ctrl+g")}, QStringLiteral("Gravação da declaração"), {QStringLiteral("Escape")}},
    };
    return j;
}

const std::vector<Janela> &JanelasSemDeclaracao()
{
    static const std::vector<Janela> j{
        {{QStringLiteral("ctrl+n")}, QStringLiteral("Nova declaração"), {QStringLiteral("Escape")}},
        {{QStringLiteral("ctrl+a")}, QStringLiteral("Abrir declaração"), {QStringLiteral("Escape")}},
        {{QStringLiteral("ctrl+i")}, QStringLiteral("Importação de declaração"), {QStringLiteral("Escape")}},
        {{QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("g")}, QStringLiteral("Gravação de cópia de segurança"),
         {QStringLiteral("Escape")}},
        {{QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("r")},
         QStringLiteral("Restauração de cópia de segurança"), {QStringLiteral("Escape")}},
        {{QStringLiteral("ctrl+m"), QStringLiteral("g")}, QStringLiteral("Visualizar Impressão"), {QStringLiteral("Escape")}},
        {{QStringLiteral("alt+a"), QStringLiteral("s")}, QStringLiteral("Sobre a Zorv"), {QStringLiteral("Escape")}},
        {{QStringLiteral("alt+F4")}, QStringLiteral("Sair do programa"), {QStringLiteral("Escape")}},
    };
    return j;
}

// The first start, a new declaration, and every window of the walk, on a
// screen of `tamanho` with the program at the scale `escala`.
void TodasInteiras(const QString &tamanho, const QString &escala)
{
    TelaX tela(tamanho);
    ASSERT_EQ(tela.Erro().toStdString(), "");
    Programa programa(tela);
    programa.Define(QStringLiteral("QT_SCALE_FACTOR"), escala);
    ASSERT_TRUE(programa.Inicia());
    Condutor c(tela, programa);
    const QStringList lados = tamanho.split(u'x');
    const QRect area(0, 0, lados[0].toInt(), lados[1].toInt());
    const auto foto = [](const QString &titulo) { return titulo.section(u' ', 0, 0).toLower(); };

    Inteira(c, tela, area, QStringLiteral("Novidades"), foto(QStringLiteral("novidades")));
    c.Tecla(QStringLiteral("Escape"));
    Inteira(c, tela, area, QStringLiteral("Zorv 2014"), foto(QStringLiteral("inicio")));
    janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA DA ESCALA"));
    if (::testing::Test::HasFatalFailure())
        return;
    const QString declaracao = QStringLiteral("Zorv 2014 - .* - Versão 1\\.2");
    Inteira(c, tela, area, declaracao, foto(QStringLiteral("declaracao")));

    // A click in the middle of what the program locates, which it tells in
    // its own units: the screen's pixels are those times the scale.
    const auto clica = [&](const QString &pergunta) {
        QRect r;
        ASSERT_TRUE(c.Ate(pergunta + QStringLiteral(": não está na tela"), [&] {
            if (c.Pergunta(QStringLiteral("assentadas")) != QLatin1String("1"))
                return false;
            r = Condutor::Retangulo(c.Pergunta(pergunta));
            return !r.isEmpty();
        }));
        const QPointF p = QPointF(r.center()) * escala.toDouble();
        const Saida s = tela.X(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                          QString::number(qRound(p.x())), QString::number(qRound(p.y())),
                                                          QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    };
    const auto percorre = [&](const std::vector<Janela> &janelas, const QString &volta) {
        for (const Janela &j : janelas) {
            c.Teclas(j.abre);
            Inteira(c, tela, area, j.titulo, foto(j.titulo));
            if (::testing::Test::HasFatalFailure())
                return;
            if (j.vaiAoCampoEVolta) {
                // The first finding under the declarant's heading.
                ASSERT_NO_FATAL_FAILURE(clica(QStringLiteral("celula DbgErrosEncontrados 3 0")));
                ASSERT_TRUE(c.Ate(QStringLiteral("\"Posicionar\" não ficou disponível"), [&] {
                    return c.Pergunta(QStringLiteral("habilitado BbPosicionar")) == QLatin1String("1");
                }));
                ASSERT_NO_FATAL_FAILURE(clica(QStringLiteral("onde BbPosicionar")));
                ASSERT_TRUE(c.EsperaJanela(volta));
                c.Teclas(j.abre);
                Inteira(c, tela, area, j.titulo, foto(j.titulo) + QStringLiteral("-de-novo"));
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            c.Teclas(j.fecha);
            ASSERT_TRUE(c.EsperaJanela(volta));
        }
    };
    percorre(JanelasComDeclaracao(), declaracao);
    if (::testing::Test::HasFatalFailure())
        return;
    janela::FechaDeclaracao(c);
    if (::testing::Test::HasFatalFailure())
        return;
    percorre(JanelasSemDeclaracao(), janela::kPrincipal);
}

TEST(Escala, EveryWindowOpensWholeOnTheCommonScreen)
{
    TodasInteiras(QStringLiteral("1366x768"), QStringLiteral("1"));
}

TEST(Escala, EveryWindowOpensWholeOnTheSmallestScreen)
{
    TodasInteiras(QStringLiteral("800x600"), QStringLiteral("1"));
}

TEST(Escala, EveryWindowOpensWholeOnAMidSizedScreen)
{
    TodasInteiras(QStringLiteral("1024x700"), QStringLiteral("1"));
}

TEST(Escala, EveryWindowOpensWholeAt125Percent)
{
    TodasInteiras(QStringLiteral("1920x1080"), QStringLiteral("1.25"));
}

TEST(Escala, EveryWindowOpensWholeAt150Percent)
{
    TodasInteiras(QStringLiteral("1920x1080"), QStringLiteral("1.5"));
}

// A clerk who left the main window maximized finds it maximized at the next
// start, on the smallest screen too: it fills the screen, title bar included,
// with a declaration open;
// restored from the window manager's title bar (a double click) it is whole
// on the screen, and maximized again it fills the screen again, as often as
// the clerk does it.
TEST(Escala, AMainWindowLeftMaximizedStaysWholeMaximizedAndRestored)
{
    TelaX tela(QStringLiteral("800x600"));
    ASSERT_EQ(tela.Erro().toStdString(), "");
    Programa programa(tela);
    TRegistro::SetArquivo(programa.Home() + QStringLiteral("/.config/Zorv2014/registro.ini"));
    ASSERT_TRUE(TRegistro::GravaValor(TRegistro::ChavePrograma(), QStringLiteral("JanelaMaximizada"), QStringLiteral("1")));
    TRegistro::SetArquivo(QString());
    ASSERT_TRUE(programa.Inicia());
    Condutor c(tela, programa);
    const QRect area(0, 0, 800, 600);
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Novidades")));
    c.Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014")));
    // With a declaration's pages the window takes its new size later.
    janela::NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA MAXIMIZADA"));
    if (HasFatalFailure())
        return;

    const QString titulo = QStringLiteral("^Zorv 2014 - .*Vers");
    // Unknown while the window is not found.
    const auto maximizada = [&]() -> std::optional<bool> {
        const QString id = Id(tela.X(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), titulo}));
        if (id.isEmpty())
            return std::nullopt;
        const Saida estado = tela.X(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
        if (estado.codigo != 0)
            return std::nullopt;
        return estado.texto.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"));
    };
    // A double click on the middle of the title bar: the window manager's
    // maximize and restore.
    const auto duploClique = [&] {
        const QRect q = Quadro(tela, titulo);
        const Saida s = tela.X(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(q.center().x()),
                                QString::number(q.top() + 8), QStringLiteral("click"), QStringLiteral("--repeat"),
                                QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    };
    QRect quadro;
    const auto inteira = [&](bool maximizar) {
        return c.Ate(maximizar ? QStringLiteral("a janela maximizada não ficou inteira na tela")
                               : QStringLiteral("a janela restaurada não ficou inteira na tela"),
                     [&] {
                         quadro = Quadro(tela, titulo);
                         return maximizada() == maximizar && c.Pergunta(QStringLiteral("assentadas")) == QLatin1String("1")
                                && area.contains(quadro);
                     },
                     15000);
    };
    // Restored more than once: the window manager tells the restored frame
    // and the restored size at different moments, in either order.
    for (const bool maximizar : {true, false, true, false, true, false, true, false}) {
        SCOPED_TRACE(maximizar ? "maximized" : "restored");
        if (!maximizar || quadro.isValid())
            duploClique();
        const ::testing::AssertionResult ok = inteira(maximizar);
        c.Foto(maximizar ? QStringLiteral("maximizada") : QStringLiteral("restaurada"));
        ASSERT_TRUE(ok) << "the main window at " << Texto(quadro).toStdString();
    }
}

} // namespace
