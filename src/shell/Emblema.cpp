/*
 * Paints the program's emblem and the main window's background with QPainter, with no image file
 * involved. Sizes and positions are fractions of the requested size, so the pictures keep their
 * proportions. FundoPrincipal paints a gradient and three waves, then places an emblem made by
 * EmblemaZorv on them after clearing its white surround.
 */
#include "shell/Emblema.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QPixmap EmblemaZorv(const QSize &tamanho, qreal escala)
{
    // The pixmap holds real pixels while the painter works in logical units: a size of 100 by 100
    // at scale 2 has 200 by 200 pixels, drawn with coordinates from 0 to 100.
    QPixmap imagem(tamanho * escala);
    imagem.setDevicePixelRatio(escala);
    // FundoPrincipal looks for exactly this white to cut the disc out, so another colour here
    // would leave a visible square around it.
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, tamanho.width(), tamanho.height());
    const qreal lado = qMin(area.width(), area.height()) * 0.9;
    const QRectF disco(area.center().x() - lado / 2, area.center().y() - lado / 2, lado, lado);
    // The centre of the gradient sits up and left of the disc's own centre, which makes the disc
    // look lit from that side.
    QRadialGradient gradiente(disco.center() - QPointF(lado / 6, lado / 6), lado * 0.75);
    gradiente.setColorAt(0, QColor(0x63, 0x8F, 0xC0));
    gradiente.setColorAt(1, QColor(0x00, 0x00, 0x80));
    p.setPen(QPen(QColor(0x09, 0x41, 0x81), lado / 40));
    p.setBrush(gradiente);
    p.drawEllipse(disco);
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setBold(true);
    // The lower limit keeps the size valid for tiny pictures, since a pixel size must be above
    // zero.
    fonte.setPixelSize(qMax(6, int(lado * 0.55)));
    p.setFont(fonte);
    p.setPen(Qt::white);
    // The letter is raised by 8% of the disc to leave room for the year beneath it.
    p.drawText(disco.adjusted(0, -lado * 0.08, 0, -lado * 0.08), Qt::AlignCenter, QStringLiteral("Z"));
    fonte.setPixelSize(qMax(5, int(lado * 0.13)));
    p.setFont(fonte);
    p.drawText(QRectF(disco.left(), disco.top() + lado * 0.66, lado, lado * 0.2), Qt::AlignCenter, QStringLiteral("2014"));
    return imagem;
}

QPixmap FundoPrincipal(const QSize &tamanho, qreal escala)
{
    QPixmap imagem(tamanho * escala);
    imagem.setDevicePixelRatio(escala);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, tamanho.height());
    fundo.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
    fundo.setColorAt(1, QColor(0xDF, 0xE8, 0xED));
    p.fillRect(QRect(QPoint(0, 0), tamanho), fundo);
    // Soft waves along the foot of the area.
    for (int onda = 0; onda < 3; ++onda) {
        QPainterPath caminho;
        // For a height of 1000 the three waves start at 720, 790 and 860, with alpha 40, 65 and
        // 90, so the lower ones are denser.
        const qreal base = tamanho.height() * (0.72 + 0.07 * onda);
        caminho.moveTo(0, base);
        caminho.cubicTo(tamanho.width() * 0.3, base - 60 + 20 * onda, tamanho.width() * 0.6, base + 50 - 15 * onda,
                        tamanho.width(), base - 10);
        caminho.lineTo(tamanho.width(), tamanho.height());
        caminho.lineTo(0, tamanho.height());
        caminho.closeSubpath();
        QColor cor(0x91, 0xAF, 0xD3);
        cor.setAlpha(40 + 25 * onda);
        p.fillPath(caminho, cor);
    }
    // An area of 800 by 600 gives an emblem of 200 at (300, 128) with the caption from 336 down;
    // at 40 or less emblem and caption are left out.
    const int lado = qMin(tamanho.width(), tamanho.height()) / 3;
    if (lado > 40) {
        QPixmap emblema = EmblemaZorv(QSize(lado, lado), escala);
        // The format needs an alpha channel for the cleared pixels. Pure white inside the letter
        // and the year is cleared too, so the background shows through them, while blended edge
        // pixels keep their colour.
        QImage transparente = emblema.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < transparente.height(); ++y)
            for (int x = 0; x < transparente.width(); ++x)
                if (transparente.pixel(x, y) == qRgb(255, 255, 255))
                    transparente.setPixel(x, y, qRgba(0, 0, 0, 0));
        p.setOpacity(0.85);
        const QPoint canto((tamanho.width() - lado) / 2, int(tamanho.height() * 0.38) - lado / 2);
        p.drawImage(QRect(canto, QSize(lado, lado)), transparente);
        p.setOpacity(1);
        QFont fonte(QStringLiteral("Liberation Sans"));
        fonte.setBold(true);
        fonte.setPixelSize(qMax(12, lado / 5));
        p.setFont(fonte);
        p.setPen(QColor(0x09, 0x41, 0x81));
        p.drawText(QRect(0, canto.y() + lado + 8, tamanho.width(), lado / 3), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Zorv 2014"));
    }
    return imagem;
}
