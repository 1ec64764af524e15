// The colour schemes and the own button: exact palettes, glyph strips, the
// picture drawn per state, keys and mouse, Default, Cancel and modal result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "GravaTela.h"
#include "TestSupport.h"
#include "ui/ZorvButton.h"

namespace {

// Runs the event loop a few times, since handling one event, such as a focus change, can post
// others that a single pass would leave waiting.
void Processa()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A strip of n pictures of h x h, each filled with its own colour on a
// magenta background corner (the transparent colour).
QImage Tira(int n, int h, int largura = -1)
{
    QImage img(largura < 0 ? n * h : largura, h, QImage::Format_ARGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    const QColor cores[] = {QColor(0, 128, 0), QColor(200, 0, 0), QColor(0, 0, 200), QColor(200, 200, 0)};
    // Picture i fills a square inset by two pixels in its own h x h cell. With n = 2 and h = 16
    // the green one covers x 2 to 13 and the red one x 18 to 29, so pixel (0, 0) stays magenta and
    // pixel (8, 8) is green.
    for (int i = 0; i < n; ++i)
        p.fillRect(i * h + 2, 2, h - 4, h - 4, cores[i % 4]);
    return img;
}

} // namespace

TEST(TSchemeColors, PalettesAreExact)
{
    struct Caso {
        TSchemeColor esquema;
        int indice;
        QRgb cor;
    } casos[] = {
        {TSchemeColor::scBlue, TSchemeColors::ColorFace, 0xC1E0FF},
        {TSchemeColor::scBlue, TSchemeColors::DownColorLight, 0x2291FF},
        {TSchemeColor::scBlue, TSchemeColors::ColorFocus, 0x149BDC},
        {TSchemeColor::scGreen, TSchemeColors::OverColorGrad, 0x77D83D},
        {TSchemeColor::scGreen, TSchemeColors::ColorFocus, 0x21A400},
        {TSchemeColor::scRed, TSchemeColors::DisabledColorDark, 0xEBC6C5},
        {TSchemeColor::scSilver, TSchemeColors::ColorText, 0x000000},
        {TSchemeColor::scSilver, TSchemeColors::DownColorBorder, 0x4E4E4E},
        {TSchemeColor::scYellow, TSchemeColors::DownColorGrad, 0xFBF066},
        {TSchemeColor::scYellow, TSchemeColors::ColorFocus, 0xFF8040},
        {TSchemeColor::scZorv, TSchemeColors::ColorFace, 0xDDE6ED},
        {TSchemeColor::scZorv, TSchemeColors::OverColorDark, 0xACA899},
        {TSchemeColor::scZorv, TSchemeColors::DisabledColorText, 0x000000},
    };
    for (const Caso &c : casos) {
        // A fresh object for each row, so no colour can be left over from the scheme before.
        TSchemeColors s;
        s.SetSchemeColor(c.esquema);
        // rgb() carries the alpha in its top byte; the mask drops it to match the plain values of
        // the table.
        EXPECT_EQ(s.Color(c.indice).rgb() & 0xFFFFFF, c.cor) << int(c.esquema) << " index " << c.indice;
    }
}

TEST(TSchemeColors, NewSchemeCustomZorvFocusAndIndices)
{
    TSchemeColors s;
    EXPECT_EQ(s.SchemeColor(), TSchemeColor::scBlue);
    EXPECT_EQ(s.StyleFocus(), TNewPenStyle::npsDefault);
    EXPECT_EQ(s.Color(TSchemeColors::ColorGrad).rgb() & 0xFFFFFF, 0x6CB6FFu);

    s.SetColor(TSchemeColors::ColorFace, QColor(1, 2, 3));
    s.SetSchemeColor(TSchemeColor::scCustom); // changes no colour
    EXPECT_EQ(s.Color(TSchemeColors::ColorFace), QColor(1, 2, 3));
    // Indices outside the palette, above or below, are ignored when set and give an invalid colour
    // when read.
    s.SetColor(25, Qt::red);
    s.SetColor(-1, Qt::red);
    EXPECT_FALSE(s.Color(25).isValid());

    s.SetSchemeColor(TSchemeColor::scZorv);
    // This scheme also changes the focus style, which the schemes chosen after it do not put back.
    // The style therefore depends on the order in which schemes were selected.
    EXPECT_EQ(s.StyleFocus(), TNewPenStyle::npsClear);
    s.SetSchemeColor(TSchemeColor::scRed); // the others leave the focus style
    EXPECT_EQ(s.StyleFocus(), TNewPenStyle::npsClear);

    TSchemeColors copia;
    // The copy takes the scheme, the focus style and every colour, so it matches the source
    // without selecting a scheme again.
    copia.Assign(s);
    EXPECT_EQ(copia.SchemeColor(), TSchemeColor::scRed);
    EXPECT_EQ(copia.StyleFocus(), TNewPenStyle::npsClear);
    for (int i = 0; i < TSchemeColors::QuantidadeCores; ++i)
        EXPECT_EQ(copia.Color(i), s.Color(i));
}

TEST(TZorvButton, GlyphStripSplitting)
{
    // The count is deduced from the strip when its width is a whole number of heights, up to four:
    // 64 / 16 gives 4, 32 / 16 gives 2, and 16 / 16 gives 1 even after 4 was set. 80 / 16 would be
    // five and 50 is no multiple of 16, so those two end with the count set before.
    struct Caso { int largura, altura, antes, depois; } casos[] = {
        {64, 16, 1, 4}, {80, 16, 1, 1}, {50, 16, 3, 3}, {32, 16, 1, 2}, {16, 16, 4, 1},
    };
    for (const Caso &c : casos) {
        TZorvButton b;
        b.SetNumGlyphs(c.antes);
        QImage img(c.largura, c.altura, QImage::Format_ARGB32);
        img.fill(Qt::white);
        b.SetGlyph(img);
        EXPECT_EQ(b.NumGlyphs(), c.depois) << c.largura << "x" << c.altura;
    }
    TZorvButton b;
    b.SetNumGlyphs(9);
    // A count above four reads back as four.
    EXPECT_EQ(b.NumGlyphs(), 4);
}

TEST(TZorvButton, PictureOfEachState)
{
    TZorvButton b;
    b.SetGlyph(Tira(2, 16));
    EXPECT_EQ(b.IndiceGlyph(), 0);
    b.setEnabled(false);
    // With two pictures in the strip, the second one is the disabled state's.
    EXPECT_EQ(b.IndiceGlyph(), 1);

    // A single picture on a disabled button is drawn grey; its corner colour
    // is transparent.
    TZorvButton um;
    um.SetGlyph(Tira(1, 16));
    um.setEnabled(false);
    const QImage cinza = um.GlyphDesenhado();
    // The middle of the green square, whose only channel is 128; equal channels show that it was
    // turned grey.
    const QRgb meio = cinza.pixel(8, 8);
    EXPECT_EQ(qRed(meio), qGreen(meio));
    EXPECT_EQ(qGreen(meio), qBlue(meio));
    EXPECT_EQ(qRed(meio), 77); // 0.6 x 128 = 76.8
    EXPECT_EQ(qAlpha(cinza.pixel(0, 0)), 0);
    um.SetTransparentGlyph(false);
    // With transparency off the same corner pixel is opaque.
    EXPECT_EQ(qAlpha(um.GlyphDesenhado().pixel(0, 0)), 255);
}

TEST(TZorvButton, GradientEqualToTheFaceIsAPlainFace)
{
    TZorvButton b;
    // Both ends of the gradient are now the same colour, so a row near the top and one near the
    // bottom of the 25-pixel button must match, and must be the scheme's exact face colour.
    b.Scheme().SetColor(TSchemeColors::ColorGrad, b.Scheme().Color(TSchemeColors::ColorFace));
    b.SetCtl3D(false);
    b.resize(75, 25);
    const QImage img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(10, 3), img.pixelColor(10, 21));
    EXPECT_EQ(img.pixelColor(10, 3).rgb() & 0xFFFFFF, 0xC1E0FFu);

    TZorvButton g;
    g.resize(75, 25);
    const QImage comGradiente = g.grab().toImage();
    // The control case: with the default scheme's two different colours the same two rows differ,
    // so the equality above is not just a gradient that is never drawn.
    EXPECT_NE(comGradiente.pixelColor(10, 3), comGradiente.pixelColor(10, 21));
}

TEST(TZorvButton, KeysMouseAndModalResult)
{
    QDialog dlg;
    auto *edit = new QLineEdit(&dlg);
    auto *ok = new TZorvButton(&dlg);
    auto *cancelar = new TZorvButton(&dlg);
    ok->SetCaption(QStringLiteral("&OK"));
    ok->SetModalResult(1);
    ok->SetDefault(true);
    cancelar->SetCaption(QStringLiteral("&Cancelar"));
    cancelar->SetModalResult(2);
    cancelar->SetCancel(true);
    auto *l = new QVBoxLayout(&dlg);
    l->addWidget(edit);
    l->addWidget(ok);
    l->addWidget(cancelar);
    // The counters run through the whole test and are never reset, so each expected value includes
    // the clicks of the blocks before it.
    int cliquesOk = 0, cliquesCancelar = 0;
    QObject::connect(ok, &TZorvButton::clicked, [&] { ++cliquesOk; });
    QObject::connect(cancelar, &TZorvButton::clicked, [&] { ++cliquesCancelar; });

    // Esc clicks the Cancel button even while the edit has the focus.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg)) << "a window that never became ready";
        edit->setFocus();
        Processa();
        QTest::keyClick(edit, Qt::Key_Tab); // Tab never clicks
        Processa();
        // Sent to whichever control Tab moved the focus to, so the key starts from there and still
        // reaches the Cancel button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // The dialog's return value is the modal result of the button that was clicked.
    EXPECT_EQ(dlg.exec(), 2);
    EXPECT_EQ(cliquesCancelar, 1);
    EXPECT_EQ(cliquesOk, 0);

    // Enter in the edit clicks the Default button.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg)) << "a window that never became ready";
        edit->setFocus();
        Processa();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(cliquesOk, 1);

    // Space on the focused button: pressed on key down, clicked on key up.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg)) << "a window that never became ready";
        cancelar->setFocus();
        Processa();
        QTest::keyPress(cancelar, Qt::Key_Space);
        EXPECT_EQ(cancelar->EstadoDesenho(), TZorvButton::Pressionado);
        // Still the one click from Esc: holding the key down only draws the button pressed.
        EXPECT_EQ(cliquesCancelar, 1);
        QTest::keyRelease(cancelar, Qt::Key_Space);
    });
    EXPECT_EQ(dlg.exec(), 2);
    EXPECT_EQ(cliquesCancelar, 2);

    // The mouse released outside the button does not click; inside it does.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg)) << "a window that never became ready";
        QTest::mousePress(ok, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(ok->EstadoDesenho(), TZorvButton::Pressionado);
        // Thirty pixels past the right edge. The dialog has to stay open after this, since the
        // click that closes it comes two lines below.
        QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(ok->width() + 30, 10));
        EXPECT_EQ(cliquesOk, 1);
        QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(cliquesOk, 2);
    // The result is also left on the dialog as a property, where it can be read after exec() has
    // returned.
    EXPECT_EQ(dlg.property("ModalResult").toInt(), 1);

    // The accelerator clicks it too.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg)) << "a window that never became ready";
        edit->setFocus();
        Processa();
        QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    });
    EXPECT_EQ(dlg.exec(), 2);
    EXPECT_EQ(cliquesCancelar, 3);

    // In a dialog the letter alone clicks when the focused control does not
    // take it (a button); in the edit it is typed.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg)) << "a window that never became ready";
        edit->setFocus();
        Processa();
        QTest::keyClick(edit, Qt::Key_C);
        // The edit holds just this letter, which also shows that the Alt+C of the block before
        // typed nothing into it.
        EXPECT_EQ(edit->text(), QStringLiteral("c"));
        EXPECT_EQ(cliquesCancelar, 3);
        ok->setFocus();
        Processa();
        // The focus is on one button and the letter belongs to the other: the accelerator decides
        // which is clicked, and the focused button's count stays at 2.
        QTest::keyClick(ok, Qt::Key_C);
    });
    EXPECT_EQ(dlg.exec(), 2);
    EXPECT_EQ(cliquesCancelar, 4);
    EXPECT_EQ(cliquesOk, 2);

    // Outside a dialog the letter alone does nothing.
    QWidget janela;
    auto *outro = new TZorvButton(&janela);
    outro->SetCaption(QStringLiteral("&Pesquisar"));
    int cliquesOutro = 0;
    QObject::connect(outro, &TZorvButton::clicked, [&] { ++cliquesOutro; });
    janela.show();
    janela.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&janela)) << "a window that never became ready";
    outro->setFocus();
    Processa();
    QTest::keyClick(outro, Qt::Key_P);
    EXPECT_EQ(cliquesOutro, 0);
    QTest::keyClick(outro, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(cliquesOutro, 1);
}

TEST(TZorvButton, PicturesOfEverySchemeAndState)
{
    const struct { TSchemeColor esquema; const char *nome; } esquemas[] = {
        {TSchemeColor::scSystem, "Sistema"}, {TSchemeColor::scBlue, "Azul"}, {TSchemeColor::scGreen, "Verde"},
        {TSchemeColor::scRed, "Vermelho"}, {TSchemeColor::scSilver, "Prata"}, {TSchemeColor::scYellow, "Amarelo"},
        {TSchemeColor::scZorv, "Zorv"},
    };
    const char *estados[] = {"Normal", "Sobre", "Pressionado", "Desabilitado", "Focado"};
    QWidget janela;
    janela.setObjectName(QStringLiteral("Botoes"));
    janela.setAutoFillBackground(true);
    QPalette pal = janela.palette();
    pal.setColor(QPalette::Window, QColor(242, 242, 242));
    janela.setPalette(pal);
    auto *grade = new QGridLayout(&janela);
    for (int e = 0; e < 5; ++e)
        grade->addWidget(new QLabel(QLatin1String(estados[e]), &janela), 0, e + 1);
    std::vector<TZorvButton *> focados;
    // The bounds 7 and 5 must match the two tables above. Rows are schemes and columns are states,
    // each moved by one to leave room for the labels.
    for (int i = 0; i < 7; ++i) {
        grade->addWidget(new QLabel(QLatin1String(esquemas[i].nome), &janela), i + 1, 0);
        for (int e = 0; e < 5; ++e) {
            auto *b = new TZorvButton(&janela);
            b->Scheme().SetSchemeColor(esquemas[i].esquema);
            b->SetCaption(e == 0 ? QStringLiteral("&Pesquisar") : QStringLiteral("&Novo"));
            // Two pictures, so the disabled column shows the second one.
            b->SetGlyph(Tira(2, 16));
            if (e == 2)
                b->setFocusPolicy(Qt::NoFocus); // pressed, but not focused
            if (e == 3)
                b->setEnabled(false);
            grade->addWidget(b, i + 1, e + 1);
            if (e == 4)
                focados.push_back(b);
            if (e == 1 || e == 2) {
                // Show the state by driving the events the button reacts to.
                b->setProperty("estadoTeste", e);
            }
        }
    }
    janela.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela)) << "a window that never became ready";
    for (TZorvButton *b : janela.findChildren<TZorvButton *>()) {
        // A button without the mark gives 0 and is left as it is.
        const int e = b->property("estadoTeste").toInt();
        if (e == 1) {
            // An enter event made by hand lets a button of every row look hovered at once, which
            // one real cursor could not do.
            QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(b, &entra);
        } else if (e == 2) {
            // No release follows, so the button is still drawn pressed when the picture is taken.
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        }
    }
    // Each focused button in turn, grabbed alone with its focus rectangle.
    for (TZorvButton *b : focados) {
        // Only one widget can really hold the focus, so each of these buttons is merely told that
        // it got it. The reason given is Tab, as when the focus arrives by keyboard.
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(b, &entra);
    }
    Processa();
    testsupport::GravaTela(&janela, QStringLiteral("TZorvButton"), QStringLiteral("esquemas_e_estados"));
}

TEST(TZorvButton, DesignerPropertiesReachTheButton)
{
    TZorvButton b;
    // setProperty returns true only for a property the class declares; a misspelt or undeclared
    // name would be stored as a dynamic one and return false. The getters below then confirm that
    // each value reached the button itself.
    EXPECT_TRUE(b.setProperty("Caption", QStringLiteral("&Excluir")));
    EXPECT_TRUE(b.setProperty("ModalResult", 2));
    EXPECT_TRUE(b.setProperty("Cancel", true));
    // Passed as a plain int, which must convert to the scheme's enum.
    EXPECT_TRUE(b.setProperty("SchemeColor", int(TSchemeColor::scZorv)));
    EXPECT_TRUE(b.setProperty("Glyph", QPixmap::fromImage(Tira(4, 16))));
    EXPECT_EQ(b.Caption(), QStringLiteral("&Excluir"));
    EXPECT_EQ(b.ModalResult(), 2);
    EXPECT_TRUE(b.Cancel());
    EXPECT_EQ(b.Scheme().SchemeColor(), TSchemeColor::scZorv);
    // The glyph given as a pixmap goes through the same deduction as SetGlyph: 64 x 16 makes four
    // pictures.
    EXPECT_EQ(b.NumGlyphs(), 4);
}
