// The drawn frame of the edits and the combo button.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "GravaTela.h"
#include "controlsuite/uxcombobutton.h"
#include "controlsuite/uxdbedit.h"
#include "controlsuite/uxframe.h"

// Exercises the drawn frame of edit controls and the button used beside them, first through their
// settings and then through painted pixels and mouse events. A frame object holds separate looks
// for the focused and unfocused edit and can exist without an edit, which lets several tests use
// it as a plain holder of settings. The effects object passes its flat and transparent settings on
// to a button. Buttons with the same parent and group index act on each other, so the order of
// calls in the group checks matters.
TEST(EditFrame, EnablingTakesTheBorderAndAssignCopiesByState)
{
    QLineEdit edit;
    TuxEditFrame frame(&edit);
    EXPECT_FALSE(frame.IsFrameEffective());
    frame.SetEnabled(true);
    EXPECT_FALSE(edit.hasFrame());
    EXPECT_TRUE(frame.IsFrameEffective());
    frame.SetEnabled(false);
    EXPECT_FALSE(edit.hasFrame()) << "turning the frame off does not give the border back";

    // With no edit to draw on, the frame accepts its settings but never becomes effective, even
    // when enabled.
    TuxEditFrame orphan(nullptr);
    orphan.SetEnabled(true);
    EXPECT_FALSE(orphan.IsFrameEffective());

    TuxEditFrame source(nullptr);
    source.SetEnabled(true);
    source.SetFocusBorders(efLeftBorder | efTopBorder);
    source.SetNonFocusStyle(efsFrameEtched);
    source.SetNonFocusColor(Qt::yellow);
    QLineEdit other;
    TuxEditFrame copy(&other);
    copy.Assign(source);
    EXPECT_EQ(copy.FocusBorders(), unsigned(efLeftBorder | efTopBorder));
    EXPECT_EQ(copy.NonFocusStyle(), efsFrameEtched);
    EXPECT_EQ(copy.NonFocusColor(), QColor(Qt::yellow));

    // The source still holds yellow from above. Switching it off must keep that colour from being
    // copied, so the fresh target below stays at the invalid default colour.
    source.SetEnabled(false);
    source.SetTransparent(true);
    TuxEditFrame partial(nullptr);
    partial.Assign(source);
    EXPECT_TRUE(partial.Transparent());
    EXPECT_EQ(partial.NonFocusColor(), QColor()) << "a disabled frame gives only Enabled and Transparent";
}

TEST(EditFrame, TextMarginsAndOffsets)
{
    struct Case {
        TuxEditFocusStyle style;
        TuxEditFrameEnabledSet sides;
        QMargins margins;
        int x, y;
    } cases[] = {
        {efsFrameBox, efAllBorders, QMargins(2, 2, 1, 0), 2, 2},
        {efsFrameSingle, efAllBorders, QMargins(2, 2, 0, 0), 2, 2},
        {efsFrameSunken, efAllBorders, QMargins(3, 3, 2, 0), 3, 3},
        {efsFrameRaised, efAllBorders, QMargins(2, 3, 2, 0), 3, 3},
        {efsFrameRaised, efBottomBorder, QMargins(1, 3, 2, 0), 1, 2},
    };
    // Margins are left, top, right, bottom. The last case shows what the chosen sides change: with
    // only the bottom side, the raised style's left margin drops from 2 to 1 and its offsets from
    // 3, 3 to 1, 2, while the top margin stays 3.
    for (const Case &c : cases) {
        TuxEditFrame f(nullptr);
        f.SetFocusStyle(c.style);
        f.SetFocusBorders(c.sides);
        EXPECT_EQ(f.GetTextMargins(), c.margins) << int(c.style);
        int x = 0, y = 0;
        f.GetTextOffsets(x, y, true);
        EXPECT_EQ(x, c.x) << int(c.style);
        EXPECT_EQ(y, c.y) << int(c.style);
    }
}

TEST(ButtonEffects, FlatAndTransparentReachTheButton)
{
    QWidget edit;
    TuxComboButton button(&edit);
    TuxButtonEffects effects(&edit, &button);
    // Set explicitly, so that a later change can come only from the effects object.
    button.SetTransparent(false);
    effects.SetFlat(true);
    EXPECT_TRUE(button.Flat());
    EXPECT_FALSE(button.Transparent()) << "Flat leaves the button's transparency alone";
    effects.SetFlat(false);
    effects.SetTransparent(true);
    // Flat was switched off just before, so it is the transparent setting that keeps the button
    // flat.
    EXPECT_TRUE(button.Flat());
    EXPECT_TRUE(button.Transparent());
}

TEST(ComboButton, GlyphStripsGroupsAndClicks)
{
    TuxComboButton b;
    // A strip is divided into square images: 48 / 16 gives 3 and 32 / 16 gives 2, but 80 / 16
    // would be 5 and falls back to 1. The 32-pixel strip must stay last, because the next check
    // expects its count of 2 to survive.
    const struct {
        int width;
        int count;
    } strips[] = {{48, 3}, {80, 1}, {32, 2}};
    for (const auto &s : strips) {
        QPixmap strip(s.width, 16);
        strip.fill(Qt::red);
        b.SetGlyph(strip);
        EXPECT_EQ(b.NumGlyphs(), s.count) << s.width;
    }
    QPixmap odd(40, 16);
    odd.fill(Qt::red);
    b.SetGlyph(odd);
    EXPECT_EQ(b.NumGlyphs(), 2) << "a strip that is no multiple keeps the count";
    EXPECT_FALSE(b.StateImage(1).isNull());

    b.SetDown(true);
    EXPECT_FALSE(b.Down()) << "a button without a group is never down";

    QWidget parent;
    auto *x = new TuxComboButton(&parent);
    auto *y = new TuxComboButton(&parent);
    x->SetGroupIndex(1);
    y->SetGroupIndex(1);
    x->SetDown(true);
    x->SetDown(false);
    EXPECT_TRUE(x->Down()) << "without AllowAllUp a down button stays down";
    // The permission is set on y alone, and pressing y both releases x and hands the permission
    // over to it.
    y->SetAllowAllUp(true);
    y->SetDown(true);
    EXPECT_TRUE(y->Down());
    EXPECT_FALSE(x->Down());
    EXPECT_TRUE(x->AllowAllUp()) << "the group takes the pressed button's AllowAllUp";

    // A release outside does not click; the bottom edge counts as inside.
    QWidget top;
    auto *c = new TuxComboButton(&top);
    // The button covers rows 0 to 16, so the release at y = 17 is one pixel below it and still
    // clicks, while x = 40 is well outside.
    c->setGeometry(0, 0, 17, 17);
    top.show();
    int clicks = 0;
    QObject::connect(c, &QToolButton::clicked, [&] { ++clicks; });
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 17));
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(TuxComboButton::DefaultWidth(c), 15);
}

TEST(EditFrame, UnfocusedFrameDrawsItsBottomSide)
{
    QWidget top;
    auto *edit = new TuxDBEdit(&top);
    edit->setGeometry(10, 10, 120, 24);
    edit->Frame()->SetEnabled(true);
    edit->Frame()->SetNonFocusStyle(efsFrameSingle);
    auto *other = new QLineEdit(&top);
    other->setGeometry(10, 40, 120, 24);
    top.resize(140, 74);
    top.show();
    // Focus goes to the second edit so that the first one paints its unfocused look; the pending
    // events must run before the picture is taken.
    other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(edit->hasFocus());
    const QImage image = edit->grab().toImage();
    // The edit is empty, so this inner pixel shows plain background to compare the sides with.
    const QColor base = image.pixelColor(60, 10);
    const QColor bottom = image.pixelColor(60, image.height() - 1);
    EXPECT_NE(bottom, base) << "the bottom side is drawn";
    EXPECT_EQ(image.pixelColor(0, 10), base) << "the left side is not";
}

// Puts eight buttons in a row, one for each mix of face and state, and saves a picture of them.
// The only checks are that the hot state is set and that the saved picture loads.
TEST(ComboButton, LooksInEveryState)
{
    QWidget top;
    auto *row = new QHBoxLayout(&top);
    QPixmap glyph(12, 12);
    glyph.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the buttons.
        QPainter p(&glyph);
        p.setPen(QPen(Qt::darkGreen, 2));
        p.drawLine(2, 6, 5, 9);
        p.drawLine(5, 9, 10, 2);
    }
    auto add = [&](TuxComboButton::Face face) {
        auto *b = new TuxComboButton(&top);
        b->SetFaceKind(face);
        b->setFixedSize(22, 21);
        row->addWidget(b);
        return b;
    };
    add(TuxComboButton::FaceArrow);
    add(TuxComboButton::FaceEllipsis);
    add(TuxComboButton::FaceArrow)->SetFlat(true);
    auto *hot = add(TuxComboButton::FaceArrow);
    hot->SetFlat(true);
    add(TuxComboButton::FaceNone)->SetGlyph(glyph);
    auto *off = add(TuxComboButton::FaceNone);
    off->SetGlyph(glyph);
    off->setEnabled(false);
    add(TuxComboButton::FaceArrow)->setEnabled(false);
    auto *down = add(TuxComboButton::FaceArrow);
    // The group has to be set first, since a button without one ignores SetDown.
    down->SetGroupIndex(1);
    down->SetDown(true);
    top.show();
    QCoreApplication::processEvents();
    // Sending the event directly makes the button hot wherever the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(hot, &enter);
    EXPECT_TRUE(hot->IsHot());
    const QString file = testsupport::GravaTela(&top, QStringLiteral("combobutton"), QStringLiteral("buttons"));
    EXPECT_FALSE(QImage(file).isNull());
}
