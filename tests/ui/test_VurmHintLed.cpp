// The balloon hint (how long it stays, where it goes, its settings, the hint
// per cell) and the seven-segment LED label.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include "GravaTela.h"
#include "TestSupport.h"
#include "ui/CLEDLabel.h"
#include "ui/VurmHint.h"

namespace {

// A widget that gives a hint per 50-pixel column.
class Colunas : public QWidget, public IDicaCelula {
public:
    int perguntas = 0;
    // Integer division names the column under the point, so x = 120 gives column 2 and x = 160
    // gives column 3. The answer is true for every point, so no part of this widget is without a
    // hint.
    bool InformaDica(const QPoint &posicao, QString &texto, QRect &area) override
    {
        ++perguntas;
        const int coluna = posicao.x() / 50;
        // The area handed back is the column grown by one pixel on each side: column 2 spans x 100
        // to 149 and is reported as 99 to 150. A later move to x = 160 falls outside it.
        area = QRect(coluna * 50, 0, 50, height()).adjusted(-1, -1, 1, 1);
        texto = QStringLiteral("Coluna %1").arg(coluna);
        return true;
    }
};

} // namespace

TEST(TVurmHint, HowLongAHintStays)
{
    EXPECT_EQ(TVurmHint::TempoDica(QString(10, u'x')), 1300);
    // From 10 to 30 characters the time grows by 1000, which is 50 a character. The empty text
    // gets the same 1300 as ten characters, so very short texts share a minimum instead of
    // shrinking further.
    EXPECT_EQ(TVurmHint::TempoDica(QString(30, u'x')), 2300);
    EXPECT_EQ(TVurmHint::TempoDica(QString()), 1300);
}

TEST(TVurmHint, PlacementTriesTheOtherDirections)
{
    const QRect tela(0, 0, 800, 600);
    const QSize texto(100, 30); // up box 116 x 50, down box 116 x 59
    // Expected corners follow from the box sizes above. At (300, 300) going up the top is 300 - 50
    // - 10 = 240, and going down it is 300 + 30 = 330. Going right the left edge is the cursor's
    // x; going left it is 110 less, so 750 gives 640. A direction changes only on the axis that
    // does not fit: 750 + 116 passes 800, 20 - 60 is above the screen, and 590 + 59 passes 600.
    struct Caso {
        QPoint cursor;
        THintDirection pedida;
        THintDirection usada;
        QPoint canto;
    } casos[] = {
        {{300, 300}, THintDirection::hdUpRight, THintDirection::hdUpRight, {300, 240}},
        {{750, 300}, THintDirection::hdUpRight, THintDirection::hdUpLeft, {640, 240}},
        {{300, 20}, THintDirection::hdUpRight, THintDirection::hdDownRight, {300, 50}},
        {{750, 20}, THintDirection::hdUpRight, THintDirection::hdDownLeft, {640, 50}},
        {{50, 300}, THintDirection::hdUpLeft, THintDirection::hdUpRight, {50, 240}},
        {{300, 560}, THintDirection::hdDownRight, THintDirection::hdUpRight, {300, 500}},
        {{300, 300}, THintDirection::hdDownLeft, THintDirection::hdDownLeft, {190, 330}},
    };
    for (const Caso &c : casos) {
        THintDirection usada = c.pedida;
        const QPoint canto = TVurmHint::Posiciona(c.cursor, texto, tela, c.pedida, usada);
        // The direction is compared as well as the corner, because the balloon is drawn
        // differently for each one. The casts to int let a failure print a readable number.
        EXPECT_EQ(int(usada), int(c.usada)) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_EQ(canto, c.canto) << c.cursor.x() << "," << c.cursor.y();
    }
    // Larger than the screen: placed once all the same, inside the screen.
    THintDirection usada = THintDirection::hdUpRight;
    // No direction can fit a 900 x 700 text on an 800 x 600 screen. The search must still end,
    // keep the requested direction and pin the corner to the screen's origin.
    const QPoint canto = TVurmHint::Posiciona({10, 10}, QSize(900, 700), tela, THintDirection::hdUpRight, usada);
    EXPECT_EQ(int(usada), int(THintDirection::hdUpRight));
    EXPECT_EQ(canto, QPoint(0, 0));
}

TEST(TVurmHint, SettingsAndDefaults)
{
    TVurmHint hint;
    EXPECT_TRUE(hint.HintActive());
    EXPECT_EQ(hint.HintColor(), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(hint.HintShadowColor(), QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(hint.HintRadius(), 18);
    EXPECT_EQ(hint.HintPauseTime(), 1000);
    EXPECT_TRUE(hint.HintFont().italic());
    EXPECT_EQ(hint.HintFont().pointSize(), 8);
    hint.SetHintWidth(500);
    // A width of 500 reads back as 300, while 200 is taken as given.
    EXPECT_EQ(hint.HintWidth(), 300);
    hint.SetHintWidth(200);
    EXPECT_EQ(hint.HintWidth(), 200);
    EXPECT_TRUE(hint.About().isEmpty());
    hint.SetAbout(QStringLiteral("qualquer"));
    // Whatever text is assigned, the property reads back as its fixed word; before any assignment
    // it is empty.
    EXPECT_EQ(hint.About(), QStringLiteral("Hint"));
}

TEST(TVurmHint, ReplacesTooltipsAndAsksCellsForTheirHint)
{
    TVurmHint hint;
    hint.SetHintPauseTime(0); // no waiting beyond Qt's own delay
    QWidget janela;
    auto *l = new QVBoxLayout(&janela);
    auto *rotulo = new QLabel(QStringLiteral("Nome"), &janela);
    rotulo->setToolTip(QStringLiteral("Nome do beneficiário"));
    // Created without a parent; the layout gives it to the window below, which then deletes it.
    auto *colunas = new Colunas;
    colunas->setMinimumSize(200, 40);
    l->addWidget(rotulo);
    l->addWidget(colunas);
    janela.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela)) << "a window that never became ready";

    // The tooltip event is built by hand and sent to the label, so the test does not depend on the
    // real cursor or on Qt's delay. Nothing ties the hint object to this label: having the object
    // alive is enough for it to take over.
    QHelpEvent sobreRotulo(QEvent::ToolTip, QPoint(5, 5), rotulo->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(rotulo, &sobreRotulo);
    ASSERT_TRUE(hint.Janela());
    EXPECT_EQ(hint.Janela()->Texto(), QStringLiteral("Nome do beneficiário"));
    EXPECT_TRUE(hint.Janela()->isVisible());

    QHelpEvent sobreCelula(QEvent::ToolTip, QPoint(120, 10), colunas->mapToGlobal(QPoint(120, 10)));
    QApplication::sendEvent(colunas, &sobreCelula);
    ASSERT_TRUE(hint.Janela());
    EXPECT_EQ(hint.Janela()->Texto(), QStringLiteral("Coluna 2"));
    // One tooltip event asks the cell for its hint exactly once.
    EXPECT_EQ(colunas->perguntas, 1);
    // Moving into another cell takes the balloon away.
    QTest::mouseMove(colunas, QPoint(160, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 10), colunas->mapToGlobal(QPointF(160, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(colunas, &move);
    EXPECT_FALSE(hint.Janela());

    hint.SetHintActive(false);
    QApplication::sendEvent(rotulo, &sobreRotulo);
    EXPECT_FALSE(hint.Janela());
}

TEST(TVurmHint, PicturesOfTheBalloon)
{
    TVurmHint hint;
    const struct { THintDirection d; const char *nome; } direcoes[] = {
        {THintDirection::hdUpRight, "acima_direita"}, {THintDirection::hdUpLeft, "acima_esquerda"},
        {THintDirection::hdDownRight, "abaixo_direita"}, {THintDirection::hdDownLeft, "abaixo_esquerda"},
    };
    const QString texto = QStringLiteral("Informe o valor do rendimento tributável do mês, sem o 13º salário.");
    for (const auto &d : direcoes) {
        const QSize t = TNewHint::TamanhoTexto(texto, hint.HintFont());
        TNewHint balao(&hint, texto, d.d);
        balao.setFont(hint.HintFont());
        // The window is larger than its text by an amount that depends on the direction, so the
        // size is computed for each one from the text measured with the same font the balloon is
        // given.
        balao.resize(TVurmHint::TamanhoJanela(t, d.d));
        // On the window colour, as over a screen.
        QImage fundo(balao.size(), QImage::Format_ARGB32);
        fundo.fill(QColor(242, 242, 242));
        QPainter p(&fundo);
        // Only the balloon's own drawing is rendered, without the window background, so the grey
        // fill stays visible around its shape.
        balao.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        // The painter must let go of the image before it is turned into a pixmap.
        p.end();
        QLabel quadro;
        quadro.setPixmap(QPixmap::fromImage(fundo));
        quadro.resize(fundo.size());
        testsupport::GravaTela(&quadro, QStringLiteral("TVurmHint"), QLatin1String(d.nome));
    }
}

TEST(TCLEDLabel, CellsOfATextAndOfAnError)
{
    using C = TCLEDLabel::Celula;
    {
        // Cells are keyed by position and aligned to the right, the last one at 12. The five
        // characters need four cells, 9 to 12, because the comma takes none of its own: it lights
        // the point of the cell holding the 2.
        const auto c = TCLEDLabel::Celulas(QStringLiteral("-12,5"), false);
        ASSERT_EQ(c.size(), 4u);
        EXPECT_EQ(c.at(9), (C{0x40, false, false}));
        EXPECT_EQ(c.at(10), (C{0x06, false, false}));
        EXPECT_EQ(c.at(11), (C{0x5B, false, true}));
        EXPECT_EQ(c.at(12), (C{0x6D, false, false}));
    }
    {
        const auto c = TCLEDLabel::Celulas(QStringLiteral("8"), false);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c.at(12).segmentos, 0x7F);
    }
    {
        // The letter takes no cell, so the 5 still lands at 12, and the dot marks the point of the
        // 1 just as a comma would.
        const auto c = TCLEDLabel::Celulas(QStringLiteral("1.5x"), false);
        EXPECT_EQ(c.at(12).segmentos, 0x6D);
        EXPECT_TRUE(c.at(11).ponto);
        EXPECT_EQ(c.at(11).segmentos, 0x06);
    }
    {
        // With the error flag the text is ignored: three digits go in, yet four fixed cells come
        // out, none of them a mask from the digit table below.
        const auto c = TCLEDLabel::Celulas(QStringLiteral("123"), true);
        ASSERT_EQ(c.size(), 4u);
        EXPECT_EQ(c.at(9).segmentos, 0x79);
        EXPECT_EQ(c.at(10).segmentos, 0x50);
        EXPECT_EQ(c.at(11).segmentos, 0x50);
        EXPECT_EQ(c.at(12).segmentos, 0x5C);
    }
    // Indexed by the digit itself; 8 lights all seven low bits.
    const quint8 esperadas[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x27, 0x7F, 0x6F};
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(TCLEDLabel::MascaraDigito(QChar(u'0' + d)), esperadas[d]);
}

TEST(TCLEDLabel, ErrorFlagAndPictures)
{
    TCLEDLabel led;
    led.resize(led.sizeHint());
    EXPECT_EQ(led.Text(), QStringLiteral("8"));
    led.SetBackGroundColor(QColor(0xC8, 0xD8, 0xC0));
    led.SetOffColor(QColor(0xB8, 0xC8, 0xB0));
    led.SetOnColor(QColor(0x10, 0x20, 0x10));
    led.SetText(QStringLiteral("-1.234,56"));
    testsupport::GravaTela(&led, QStringLiteral("TCLEDLabel"), QStringLiteral("numero"));
    led.SetError(true);
    EXPECT_TRUE(led.Error());
    testsupport::GravaTela(&led, QStringLiteral("TCLEDLabel"), QStringLiteral("erro"));
    led.SetError(false);
    led.SetText(QStringLiteral("0"));
    EXPECT_FALSE(led.Error());
    testsupport::GravaTela(&led, QStringLiteral("TCLEDLabel"), QStringLiteral("zero"));
}

TEST(TVurmHint, WaitsForTheRestOfThePause)
{
    TVurmHint hint;
    // The platform already waits before it sends a tooltip event, so the hint adds only the
    // difference: a pause of that delay plus 300 leaves 300 to wait.
    hint.SetHintPauseTime(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) + 300);
    EXPECT_EQ(hint.EsperaAdicional(), 300);
    QLabel rotulo(QStringLiteral("Nome"));
    rotulo.setToolTip(QStringLiteral("Nome do beneficiário"));
    rotulo.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&rotulo)) << "a window that never became ready";
    QHelpEvent ajuda(QEvent::ToolTip, QPoint(5, 5), rotulo.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&rotulo, &ajuda);
    // The event has just been delivered, so the balloon must still be pending here. The line below
    // polls for it and leaves the test if it never comes, before the pointer is used.
    EXPECT_FALSE(hint.Janela());
    QTRY_VERIFY_WITH_TIMEOUT(hint.Janela() != nullptr, 2000);
    EXPECT_EQ(hint.Janela()->Texto(), QStringLiteral("Nome do beneficiário"));

    // A key pressed while it waits cancels it.
    hint.EscondeDica();
    QApplication::sendEvent(&rotulo, &ajuda);
    QTest::keyClick(&rotulo, Qt::Key_A);
    // Longer than the 300 still to wait, so a timer that survived the key would have shown the
    // balloon by now.
    QTest::qWait(500);
    EXPECT_FALSE(hint.Janela());
}

// A pause shorter than the platform's wait for tooltips: the mouse at rest
// over a control shows its balloon after that pause, not the platform's.
TEST(TVurmHint, AShortPauseShowsTheHintSooner)
{
    TVurmHint hint;
    const int qt = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    hint.SetHintPauseTime(50);
    QLabel rotulo(QStringLiteral("Nome"));
    rotulo.setToolTip(QStringLiteral("Nome do beneficiário"));
    // Qt hands a widget moves with no button pressed only when it tracks the mouse.
    rotulo.setMouseTracking(true);
    rotulo.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&rotulo)) << "a window that never became ready";
    QElapsedTimer relogio;
    relogio.start();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), rotulo.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&rotulo, &move);
    QTRY_VERIFY_WITH_TIMEOUT(hint.Janela() != nullptr, 2000);
    // The 2000 limit above proves only that a balloon came. This bound proves it came from the
    // hint's own 50 pause, before Qt would have sent its tooltip event.
    EXPECT_LT(relogio.elapsed(), qt);
    EXPECT_EQ(hint.Janela()->Texto(), QStringLiteral("Nome do beneficiário"));
    // A click before the pause ends shows nothing.
    hint.EscondeDica();
    QApplication::sendEvent(&rotulo, &move);
    QTest::mouseClick(&rotulo, Qt::LeftButton, {}, QPoint(5, 5));
    // Four times the pause, so a balloon not cancelled by the click would be up.
    QTest::qWait(200);
    EXPECT_FALSE(hint.Janela());
}
