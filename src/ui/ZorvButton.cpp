/*
 * Draws a push button from its current mouse and keyboard state and a table of 25 colours, and
 * turns mouse, Space, Enter, Esc and accelerator input into a click. The input handlers record a
 * state and ask for a repaint; painting then picks the colour group and the glyph picture from
 * that state. The different ways to trigger the button end in Click, which hands the modal result
 * to the window before it emits the signal. A change in the colour table reaches the button
 * through a callback that the button sets in its constructor and clears in its destructor. Keys
 * that arrive at the window are seen through an event filter, which has to follow the button when
 * its window changes.
 */
#include "ui/ZorvButton.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Colour scheme
// ---------------------------------------------------------------------------

namespace {

using Paleta = std::array<QRgb, TSchemeColors::QuantidadeCores>;

// In index order: normal, over, down and disabled groups of face, gradient,
// dark, light, border and text, then the focus colour.
const Paleta PaletaAzul = {
    0xC1E0FF, 0x6CB6FF, 0x53A9FF, 0xD9ECFF, 0x0059B3, 0x0059B3,
    0x9BCDFF, 0x46A3FF, 0x64B1FF, 0xCAE4FF, 0x0059B3, 0x0059B3,
    0x82C0FF, 0x9DCEFF, 0xA8D3FF, 0x2291FF, 0x0059B3, 0x0059B3,
    0xE1F0FF, 0xC1E0FF, 0xB8D5E4, 0xCAE4FF, 0xC4C4C4, 0xC4C4C4,
    0x149BDC};
const Paleta PaletaVerde = {
    0xB7EB98, 0x8EDF5E, 0x5CB924, 0xDBF5CB, 0x376F15, 0x376F15,
    0x96E168, 0x77D83D, 0x59B423, 0xCBF0B5, 0x3D7917, 0x3D7917,
    0x83DC4E, 0xA6E680, 0xACE789, 0x3E7D17, 0x397416, 0x397416,
    0xDAF4CA, 0xB7EB98, 0xB7EB98, 0xD6E6CA, 0xC4C4C4, 0xC4C4C4,
    0x21A400};
const Paleta PaletaVermelha = {
    0xFFC6C6, 0xFF9595, 0xFF8282, 0xFFDDDD, 0x9D0000, 0x9D0000,
    0xFFB0B0, 0xFF7777, 0xFF6A6A, 0xFFD7D7, 0x9D0000, 0x9D0000,
    0xFF9F9F, 0xFFB9B9, 0xFF8888, 0xFF5E5E, 0x9D0000, 0x9D0000,
    0xF2DAD9, 0xFFC6C6, 0xEBC6C5, 0xF9DEDE, 0xC4C4C4, 0xC4C4C4,
    0xFF5E5E};
const Paleta PaletaPrata = {
    0xE0E0E0, 0xBCBCBC, 0xAEAEAE, 0xF7F7F7, 0x626262, 0x000000,
    0xCFCFCF, 0xA6A6A6, 0x797979, 0xEEEEEE, 0x757575, 0x000000,
    0xD3D3D3, 0xDADADA, 0xE9E9E9, 0x7C7C7C, 0x4E4E4E, 0x000000,
    0xE2E2E2, 0xE0E0E0, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0xC4C4C4,
    0x8A8A8A};
const Paleta PaletaAmarela = {
    0xF2E38B, 0xF9D820, 0xE89C00, 0xFFE7B9, 0x805600, 0x805600,
    0xFFD06F, 0xDCBC05, 0xD28E00, 0xFFDA95, 0x805600, 0x805600,
    0xFFD06F, 0xFBF066, 0xFFD98A, 0xB77700, 0xA67000, 0xA67000,
    0xE4DEB1, 0xEFE8BE, 0xE3C488, 0xF0E9C1, 0xC4C4C4, 0xC4C4C4,
    0xFF8040};
// The over and down groups hold the same pair of dark and light colours in opposite order, so the
// bevel turns from raised to sunken when the button is pressed. The last entry, the focus colour,
// is not drawn while SetSchemeColor's npsClear stays in force.
const Paleta PaletaZorv = {
    0xDDE6ED, 0xB7CDDD, 0xA0BBD7, 0x91B0D2, 0x91B0D2, 0x000000,
    0xDDE6ED, 0xB7CDDD, 0xACA899, 0xFFFFFF, 0x91B0D2, 0x000000,
    0xDDE6ED, 0xB7CDDD, 0xFFFFFF, 0xACA899, 0x91B0D2, 0x000000,
    0xEBEBEB, 0xDADADA, 0xCECFCF, 0xBCBCBC, 0xC4C4C4, 0x000000,
    0x000000};

// The desktop's own button colours.
Paleta PaletaSistema()
{
    // The colours are read at the moment of the call and copied into the scheme, so a later change
    // of the application palette shows only after scSystem is applied again.
    const QPalette pal = QApplication::palette();
    const QRgb face = pal.color(QPalette::Active, QPalette::Button).rgb();
    const QRgb escuro = pal.color(QPalette::Active, QPalette::Shadow).rgb();
    const QRgb claro = pal.color(QPalette::Active, QPalette::Midlight).rgb();
    const QRgb texto = pal.color(QPalette::Active, QPalette::ButtonText).rgb();
    const QRgb cinza = pal.color(QPalette::Disabled, QPalette::ButtonText).rgb();
    // Face and gradient are equal in each group, which makes paintEvent skip the gradient. The
    // third row swaps light and dark: the bevel code is the same for every state, so the swap
    // alone makes a pressed button look sunken.
    return Paleta{face, face, escuro, claro, texto, texto,
                  face, face, escuro, claro, texto, texto,
                  face, face, claro, escuro, texto, texto,
                  face, face, escuro, claro, cinza, cinza,
                  0x000000};
}

} // namespace

// No callback is set yet at this point, so the palette is filled in without notifying anyone.
TSchemeColors::TSchemeColors()
{
    SetSchemeColor(TSchemeColor::scBlue);
}

// A scheme that belongs to no button has an empty AoMudar, and calling an empty std::function
// throws, hence the test.
void TSchemeColors::Mudou()
{
    if (AoMudar)
        AoMudar();
}

void TSchemeColors::SetSchemeColor(TSchemeColor esquema)
{
    schemeColor_ = esquema;
    const Paleta *p = nullptr;
    // Declared outside the switch because p may point to it until the copy loop below has
    // finished.
    Paleta sistema;
    switch (esquema) {
    // Only the name changes here; the colours stay as they were, ready to be edited one by one
    // with SetColor.
    case TSchemeColor::scCustom: Mudou(); return;
    case TSchemeColor::scSystem: sistema = PaletaSistema(); p = &sistema; break;
    case TSchemeColor::scBlue: p = &PaletaAzul; break;
    case TSchemeColor::scGreen: p = &PaletaVerde; break;
    case TSchemeColor::scRed: p = &PaletaVermelha; break;
    case TSchemeColor::scSilver: p = &PaletaPrata; break;
    case TSchemeColor::scYellow: p = &PaletaAmarela; break;
    case TSchemeColor::scZorv: p = &PaletaZorv; styleFocus_ = TNewPenStyle::npsClear; break;
    }
    // fromRgb ignores the alpha byte and gives an opaque colour, so the tables can be written as
    // plain 0xRRGGBB values.
    for (int i = 0; i < QuantidadeCores; ++i)
        cores_[i] = QColor::fromRgb((*p)[i]);
    Mudou();
}

void TSchemeColors::SetStyleFocus(TNewPenStyle estilo)
{
    styleFocus_ = estilo;
    Mudou();
}

// Valid indices are 0 to 24; any other gives an invalid QColor instead of reading past the array.
QColor TSchemeColors::Color(int indice) const
{
    if (indice < 0 || indice >= QuantidadeCores)
        return QColor();
    return cores_[indice];
}

void TSchemeColors::SetColor(int indice, const QColor &cor)
{
    if (indice < 0 || indice >= QuantidadeCores)
        return;
    cores_[indice] = cor;
    Mudou();
}

// Copies field by field and leaves AoMudar out on purpose: a plain assignment would also take over
// the source's callback, and this scheme's button would no longer be the one repainted. The single
// call to Mudou comes after all three fields are in place.
void TSchemeColors::Assign(const TSchemeColors &outro)
{
    schemeColor_ = outro.schemeColor_;
    styleFocus_ = outro.styleFocus_;
    cores_ = outro.cores_;
    Mudou();
}

// ---------------------------------------------------------------------------
// Button
// ---------------------------------------------------------------------------

TZorvButton::TZorvButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    resize(75, 25);
    setMinimumSize(75, 25);
    // Set only now, after scheme_ has been built with its default palette; from here on each
    // scheme change repaints the button.
    scheme_.AoMudar = [this] { update(); };
}

TZorvButton::~TZorvButton()
{
    // The callback captures this, so it is dropped before the button is taken apart.
    scheme_.AoMudar = nullptr;
    if (janelaFiltrada_)
        janelaFiltrada_->removeEventFilter(this);
}

void TZorvButton::SetScheme(const TSchemeColors *scheme)
{
    if (scheme)
        scheme_.Assign(*scheme);
}

void TZorvButton::SetCaption(const QString &caption)
{
    caption_ = caption;
    // The accelerator and the size hint both depend on the caption, so both are renewed along with
    // the repaint.
    AtualizaAtalho();
    updateGeometry();
    update();
}

// Keeps at most one shortcut grabbed. The old one is released first, because its number is lost
// once atalho_ is overwritten. A caption "&Gravar" grabs Alt+G; a caption without a marked letter
// leaves atalho_ at 0.
void TZorvButton::AtualizaAtalho()
{
    if (atalho_)
        releaseShortcut(atalho_);
    atalho_ = 0;
    const QKeySequence mnemonico = QKeySequence::mnemonic(caption_);
    if (!mnemonico.isEmpty())
        atalho_ = grabShortcut(mnemonico);
}

void TZorvButton::SetCtl3D(bool v) { ctl3D_ = v; update(); }
void TZorvButton::SetLayout(TButtonLayout v) { layout_ = v; update(); }
void TZorvButton::SetTransparentGlyph(bool v) { transparentGlyph_ = v; update(); }
void TZorvButton::SetGradient(bool v) { gradient_ = v; update(); }
void TZorvButton::SetSpacing(int v) { spacing_ = v; update(); }
void TZorvButton::SetFlat(bool v) { flat_ = v; update(); }

void TZorvButton::SetGlyph(const QImage &glyph)
{
    glyph_ = glyph;
    // A 64x16 strip gives 4 pictures; an 80x16 strip would give 5, more than the four states, and
    // counts as a single picture. When the width is not a multiple of the height, as in 40x16, the
    // count set earlier stays.
    if (!glyph_.isNull() && glyph_.height() > 0 && glyph_.width() % glyph_.height() == 0) {
        const int n = glyph_.width() / glyph_.height();
        numGlyphs_ = n < 5 ? n : 1;
    }
    updateGeometry();
    update();
}

void TZorvButton::SetNumGlyphs(int v)
{
    v = std::clamp(v, 1, 4);
    if (v != numGlyphs_) {
        numGlyphs_ = v;
        update();
    }
}

void TZorvButton::SetCancel(bool v)
{
    cancel_ = v;
    InstalaTeclasDialogo();
}

void TZorvButton::SetDefault(bool v)
{
    default_ = v;
    InstalaTeclasDialogo();
    update();
}

// Enter and Esc that no control of the window took reach the window: the
// button watches its window for them.
void TZorvButton::InstalaTeclasDialogo()
{
    // window() changes when the button, or a container around it, is moved to another parent. The
    // filter is therefore taken off the old window before it goes on the new one, and nothing is
    // done when the window is still the same.
    QWidget *janela = window();
    if (janelaFiltrada_ == janela)
        return;
    if (janelaFiltrada_)
        janelaFiltrada_->removeEventFilter(this);
    janelaFiltrada_ = nullptr;
    // A button without a parent is its own window and gets no filter.
    if (janela && janela != this && (cancel_ || default_)) {
        janela->installEventFilter(this);
        janelaFiltrada_ = janela;
    }
}

// The window's keys count only while the button could be used: shown, enabled and in the active
// window. Otherwise a hidden or disabled Default button would still answer Enter.
bool TZorvButton::PodeReceberFoco() const
{
    return isVisible() && isEnabled() && window()->isActiveWindow();
}

bool TZorvButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == janelaFiltrada_ && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // The keypad modifier is not in the list, so Enter on the numeric keypad still passes.
        const bool semModificador =
            !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (semModificador && PodeReceberFoco()) {
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (default_ || hasFocus())) {
                Click();
                // Returning true ends the key here; otherwise a QDialog would go on to handle
                // Enter or Esc by itself.
                return true;
            }
            if (k->key() == Qt::Key_Escape && cancel_) {
                Click();
                return true;
            }
            // In a dialog the accelerator's letter alone clicks too, when the
            // control that has the focus did not take it (a button, a check
            // box; never an edit, which types it).
            const QKeySequence mnemonico = QKeySequence::mnemonic(caption_);
            // The mnemonic of "&Ok" is Alt+O, whose key() is Key_O without the modifier. Typing
            // "o" gives the text "o", turned into "O", whose Unicode value equals Key_O, so the
            // two compare equal.
            if (!mnemonico.isEmpty() && qobject_cast<QDialog *>(window()) && !k->text().isEmpty()
                && mnemonico[0].key() == Qt::Key(k->text().at(0).toUpper().unicode())) {
                Click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TZorvButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Shortcut: {
        auto *s = static_cast<QShortcutEvent *>(event);
        // The number tells this button's own accelerator from any other shortcut event.
        if (s->shortcutId() == atalho_ && isEnabled()) {
            Click();
            return true;
        }
        break;
    }
    case QEvent::ParentChange:
        InstalaTeclasDialogo();
        break;
    // ParentChange comes only when the button itself gets a new parent. If a container holding it
    // was moved to another window, showing the button brings the filter up to date.
    case QEvent::Show:
        InstalaTeclasDialogo();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The order matters to the listeners: the window's property is set first, then the dialog is
// closed, and clicked() comes last, so a slot already finds the result in place. A modal result of
// 0 is stored in the property too but leaves the dialog open. Without a parent there is no window
// to tell, and only the signal is sent.
void TZorvButton::Click()
{
    if (parentWidget()) {
        QWidget *janela = window();
        janela->setProperty("ModalResult", modalResult_);
        if (auto *dialogo = qobject_cast<QDialog *>(janela); dialogo && modalResult_ != 0)
            dialogo->done(modalResult_);
    }
    estado_ = Normal;
    update();
    emit clicked();
}

void TZorvButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!hotTrack_)
        return;
    // Coming back with the left button still held shows the button pressed again, not merely
    // hovered.
    estado_ = mouseSegurado_ ? Pressionado : Sobre;
    update();
}

void TZorvButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    estado_ = Normal;
    update();
}

void TZorvButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        mouseSegurado_ = true;
        estado_ = Pressionado;
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        update();
    }
    QWidget::mousePressEvent(event);
}

void TZorvButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release that follows a press on this button counts.
    if (event->button() == Qt::LeftButton && mouseSegurado_) {
        mouseSegurado_ = false;
        const QPoint p = event->position().toPoint();
        // The comparisons are strict, so column 0 and row 0 count as outside: on a 75x25 button a
        // click needs x from 1 to 74 and y from 1 to 24. Dragging off the button before the
        // release cancels the click.
        const bool dentro = p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height();
        estado_ = (dentro && hotTrack_) ? Sobre : Normal;
        update();
        if (dentro)
            Click();
    }
    QWidget::mouseReleaseEvent(event);
}

void TZorvButton::keyPressEvent(QKeyEvent *event)
{
    // Space only draws the button pressed; the click waits for the key's release. Repeats are
    // passed over here and in keyReleaseEvent, so holding the key down gives one click and not a
    // series.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        estado_ = Pressionado;
        update();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Reaches the button only when the window's dialog keys did not take
        // it (Shift held, or no Default button watching).
        Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TZorvButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        estado_ = Normal;
        update();
        Click();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TZorvButton::focusInEvent(QFocusEvent *event)
{
    focado_ = true;
    update();
    QWidget::focusInEvent(event);
}

void TZorvButton::focusOutEvent(QFocusEvent *event)
{
    focado_ = false;
    // If the focus moves away while Space is held, the release goes to another control; without
    // this reset the button would stay drawn as pressed.
    estado_ = Normal;
    update();
    QWidget::focusOutEvent(event);
}

void TZorvButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

// Room for the caption without its "&" marks, one picture of the strip and the spacing, never
// below the 75x25 minimum. A caption 40 pixels wide with a 32x16 strip of 2 pictures and spacing 4
// gives 40 + 16 + 16 + 4 = 76.
QSize TZorvButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(QString(caption_).remove(QLatin1Char('&'))) + 16;
    if (!glyph_.isNull())
        w += glyph_.width() / std::max(1, numGlyphs_) + spacing_;
    return QSize(std::max(75, w), std::max(25, fm.height() + 10));
}

// The order in the strip is normal, disabled, pressed, over. A state whose picture the strip lacks
// falls back to the first: with 2 pictures, pressed and over both use picture 0.
int TZorvButton::IndiceGlyph() const
{
    if (numGlyphs_ <= 1)
        return 0;
    if (!isEnabled())
        return 1;
    if (estado_ == Pressionado && numGlyphs_ > 2)
        return 2;
    if (estado_ == Sobre && numGlyphs_ > 3)
        return 3;
    return 0;
}

QImage TZorvButton::Desbota(const QImage &imagem)
{
    // Straight (not premultiplied) ARGB lets each row be read as QRgb. Writing through scanLine
    // detaches the copy, so the caller's picture is unchanged.
    QImage r = imagem.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < r.height(); ++y) {
        auto *linha = reinterpret_cast<QRgb *>(r.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            const QRgb c = linha[x];
            // The weights add up to 1, so the result stays within 0 to 255. The colour (100, 150,
            // 200) becomes 30 + 90 + 20 = 140.
            const int g = static_cast<int>(std::lround(0.3 * qRed(c) + 0.6 * qGreen(c) + 0.1 * qBlue(c)));
            linha[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    return r;
}

QImage TZorvButton::GlyphDesenhado() const
{
    if (glyph_.isNull())
        return QImage();
    const int gw = glyph_.width() / std::max(1, numGlyphs_);
    QImage quadro = glyph_.copy(IndiceGlyph() * gw, 0, gw, glyph_.height()).convertToFormat(QImage::Format_ARGB32);
    // Done before the transparent colour is read, so that the key pixel and the rest of the
    // background have been greyed alike and still match.
    if (numGlyphs_ == 1 && !isEnabled())
        quadro = Desbota(quadro);
    if (transparentGlyph_ && !quadro.isNull()) {
        // The picture's top-left pixel names its transparent colour.
        const QRgb transparente = quadro.pixel(0, 0) & 0xFFFFFF;
        for (int y = 0; y < quadro.height(); ++y) {
            auto *linha = reinterpret_cast<QRgb *>(quadro.scanLine(y));
            // Alpha is masked out of the comparison, so only the colour decides; matching pixels
            // become fully transparent.
            for (int x = 0; x < quadro.width(); ++x)
                if ((linha[x] & 0xFFFFFF) == transparente)
                    linha[x] = 0;
        }
    }
    return quadro;
}

void TZorvButton::PintaGradiente(QPainter &p, const QRect &r, const QColor &de, const QColor &ate)
{
    const int h = r.height();
    for (int i = 0; i <= h; ++i) {
        // t runs from 0 at the top row. Over a height of 25, row 10 has t = 0.4, and a channel
        // going from 193 to 108 becomes 193 - 34 = 159. The test avoids dividing by zero for an
        // empty rectangle.
        const double t = h > 0 ? static_cast<double>(i) / h : 0.0;
        auto canal = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        p.setPen(QColor(canal(de.red(), ate.red()), canal(de.green(), ate.green()), canal(de.blue(), ate.blue())));
        p.drawLine(r.left(), r.top() + i, r.right(), r.top() + i);
    }
}

void TZorvButton::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    // The group is the index of the first of its six colours, and the offsets 0 to 5 below follow
    // the order of the Indice enumeration: over plus 2 is 8, OverColorDark. Disabled is tested
    // first and wins over any mouse state left behind.
    int grupo = TSchemeColors::GrupoNormal;
    if (!isEnabled())
        grupo = TSchemeColors::GrupoDisabled;
    else if (estado_ == Sobre)
        grupo = TSchemeColors::GrupoOver;
    else if (estado_ == Pressionado)
        grupo = TSchemeColors::GrupoDown;
    const QColor face = scheme_.Color(grupo + 0);
    const QColor grad = scheme_.Color(grupo + 1);
    const QColor escuro = scheme_.Color(grupo + 2);
    const QColor claro = scheme_.Color(grupo + 3);
    const QColor borda = scheme_.Color(grupo + 4);
    const QColor texto = scheme_.Color(grupo + 5);
    const bool pressionado = estado_ == Pressionado && isEnabled();

    QPainter p(this);
    p.fillRect(rect(), face);
    if (gradient_ && grad != face)
        PintaGradiente(p, QRect(0, 0, w, h), face, grad);

    p.setFont(font());
    const QFontMetrics fm(font());
    // Measures the text as it will be seen: an "&" not followed by another one is dropped, so
    // "&Ok" counts as "Ok" and "A && B" as "A & B".
    const QString visivel = QString(caption_).remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int tw = caption_.isEmpty() ? 0 : fm.horizontalAdvance(visivel);
    const int th = caption_.isEmpty() ? 0 : fm.height();
    int tx = (w - tw) / 2;
    int ty = (h - th) / 2;

    if (!glyph_.isNull()) {
        const int gw = glyph_.width() / std::max(1, numGlyphs_);
        const int gh = glyph_.height();
        const int s = spacing_;
        const bool comTexto = !caption_.isEmpty();
        int gx = 0, gy = 0;
        // The text starts out centred; glyph and text then move apart by half of each other's
        // room, so the pair stays centred. With w = 100, tw = 40, gw = 16 and s = 4, blGlyphLeft
        // takes tx from 30 to 38 and then 40, and gx to 22 and then 20: the glyph covers 20 to 35,
        // a gap of 4 follows, and the text ends at 79.
        switch (layout_) {
        case TButtonLayout::blGlyphLeft:
            gy = (h - gh) / 2;
            gx = tx - gw / 2;
            tx = tx + gw / 2;
            // Splitting the spacing into s / 2 and s - s / 2 keeps an odd value whole: 5 becomes 2
            // and 3.
            if (comTexto) { tx += s / 2; gx -= s - s / 2; }
            break;
        case TButtonLayout::blGlyphRight:
            gy = (h - gh) / 2;
            gx = tx + tw - gw / 2;
            tx = tx - gw / 2;
            if (comTexto) { tx -= s / 2; gx += s - s / 2; }
            break;
        case TButtonLayout::blGlyphTop:
            gx = (w - gw) / 2;
            gy = ty - gh / 2 - gh % 2;
            ty += gh / 2;
            if (comTexto) { gy -= s - s / 2; ty += s / 2; }
            break;
        case TButtonLayout::blGlyphBottom:
            gx = (w - gw) / 2;
            gy = ty + th - gh / 2;
            ty -= gh / 2;
            if (comTexto) { gy += s - s / 2; ty -= s / 2; }
            break;
        }
        // Glyph and text both move one pixel right and down while pressed; the text's shift comes
        // after the glyph block, because the glyph's position is worked out from tx and ty.
        if (pressionado) { ++gx; ++gy; }
        p.drawImage(gx, gy, GlyphDesenhado());
    }

    if (pressionado) { ++tx; ++ty; }
    if (!caption_.isEmpty()) {
        p.setPen(texto);
        p.drawText(QRect(tx, ty, tw, th), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip,
                   caption_);
    }

    p.setPen(borda);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the size given, hence the minus 1: a width of
    // 75 covers columns 0 to 74.
    p.drawRect(0, 0, w - 1, h - 1);
    // Flat wins over Ctl3D. Its light and dark lines replace the border just drawn, while the
    // raised look puts them one pixel further in and keeps the border around them.
    if (flat_) {
        p.setPen(claro);
        p.drawLine(0, h - 1, 0, 0);
        p.drawLine(0, 0, w - 1, 0);
        p.setPen(escuro);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(w - 1, h - 1, 0, h - 1);
    } else if (ctl3D_) {
        p.setPen(claro);
        p.drawLine(1, h - 2, 1, 1);
        p.drawLine(1, 1, w - 1, 1);
        p.setPen(escuro);
        p.drawLine(w - 2, 1, w - 2, h - 2);
        p.drawLine(w - 2, h - 2, 1, h - 2);
    }

    if (focado_ && scheme_.StyleFocus() != TNewPenStyle::npsClear) {
        QPen caneta(scheme_.Color(TSchemeColors::ColorFocus));
        // A cosmetic pen keeps its width whatever the painter's transformation.
        caneta.setCosmetic(true);
        switch (scheme_.StyleFocus()) {
        case TNewPenStyle::npsDash: caneta.setStyle(Qt::DashLine); break;
        case TNewPenStyle::npsDot:
        case TNewPenStyle::npsDefault: caneta.setStyle(Qt::DotLine); break;
        case TNewPenStyle::npsDashDot: caneta.setStyle(Qt::DashDotLine); break;
        case TNewPenStyle::npsDashDotDot: caneta.setStyle(Qt::DashDotDotLine); break;
        // npsSolid and npsInsideFrame end here; npsClear was already excluded above.
        default: caneta.setStyle(Qt::SolidLine); break;
        }
        p.setPen(caneta);
        // Leaves three pixels free on each side: at a width of 75 the outline runs from column 3
        // to column 71.
        p.drawRect(3, 3, w - 7, h - 7);
    }
}
