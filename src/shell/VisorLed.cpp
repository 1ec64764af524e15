/*
 * Paints a short text as seven-segment digits. The setters store state and request a repaint; the
 * painting walks the text from its last character to its first, turns each one into a bit mask of
 * segments and fills the seven bars of its cell, lit or faint.
 */
#include "shell/VisorLed.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Segments a..g of each character: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
quint8 Segmentos(QChar c)
{
    // Bit 0 is segment a and bit 6 is g, so '1', 0b0000110, lights b and c. Lower-casing lets the
    // "E" of "Erro" match 'e'. A blank or unlisted character gives 0: its cell is still taken,
    // with every bar unlit.
    switch (c.toLower().unicode()) {
    case '0': return 0b0111111;
    case '1': return 0b0000110;
    case '2': return 0b1011011;
    case '3': return 0b1001111;
    case '4': return 0b1100110;
    case '5': return 0b1101101;
    case '6': return 0b1111101;
    case '7': return 0b0000111;
    case '8': return 0b1111111;
    case '9': return 0b1101111;
    case '-': return 0b1000000;
    case 'e': return 0b1111001;
    case 'r': return 0b1010000;
    case 'o': return 0b1011100;
    default: return 0;
    }
}

void Digito(QPainter &p, const QRectF &caixa, quint8 segmentos, const QColor &acesa, const QColor &apagada)
{
    const qreal w = caixa.width() * 0.78;
    const qreal h = caixa.height();
    const qreal t = qMax<qreal>(1.5, w * 0.16);
    const qreal x = caixa.left() + (caixa.width() - w) / 2;
    const qreal y = caixa.top();
    // The order must follow the mask's bits, since bar i is coloured by bit i.
    const QRectF barras[7] = {
        {x + t * 0.6, y, w - t * 1.2, t},                         // a
        {x + w - t, y + t * 0.6, t, h / 2 - t * 0.9},             // b
        {x + w - t, y + h / 2 + t * 0.3, t, h / 2 - t * 0.9},     // c
        {x + t * 0.6, y + h - t, w - t * 1.2, t},                 // d
        {x, y + h / 2 + t * 0.3, t, h / 2 - t * 0.9},             // e
        {x, y + t * 0.6, t, h / 2 - t * 0.9},                     // f
        {x + t * 0.6, y + h / 2 - t / 2, w - t * 1.2, t},         // g
    };
    for (int i = 0; i < 7; ++i) {
        QPainterPath caminho;
        caminho.addRoundedRect(barras[i], t / 2, t / 2);
        p.fillPath(caminho, (segmentos >> i) & 1 ? acesa : apagada);
    }
}

} // namespace

TVisorLed::TVisorLed(QWidget *parent) : QWidget(parent)
{
    // The bars cover only part of the widget and the unlit ones are translucent, so Qt has to
    // clear the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TVisorLed::SetText(const QString &texto)
{
    texto_ = texto;
    update();
}

void TVisorLed::SetOnColor(const QColor &cor)
{
    cor_ = cor;
    update();
}

void TVisorLed::SetError(bool erro)
{
    if (erro_ == erro)
        return;
    erro_ = erro;
    update();
}

void TVisorLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stored text is left alone during an error and shows again once the flag is cleared.
    const QString texto = erro_ ? QStringLiteral("Erro") : texto_.trimmed();
    // Every character but the points takes one cell; the cells are as wide as
    // 17 fit in the display, right-aligned.
    const qreal altura = height() - 8;
    // At 220 by 36 the height allows 28 * 0.62 = 17.36 and the width 212 / 17 = 12.47, so the
    // width decides.
    const qreal celula = qMin(altura * 0.62, (width() - 8) / 17.0);
    QColor apagada = cor_;
    apagada.setAlpha(22);
    qreal direita = width() - 4;
    for (int i = texto.size() - 1; i >= 0; --i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            const qreal r = qMax<qreal>(1.5, celula * 0.11);
            p.setBrush(cor_);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(direita - r, 4 + altura - r), r, r);
            if (c == QLatin1Char(','))
                p.fillRect(QRectF(direita - r * 1.6, 4 + altura, r, r * 1.6), cor_);
            // A point moves the edge by 2.5 radii, not a whole cell.
            direita -= r * 2.5;
            continue;
        }
        Digito(p, QRectF(direita - celula, 4, celula, altura), Segmentos(c), cor_, apagada);
        direita -= celula;
    }
}
