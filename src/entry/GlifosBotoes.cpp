#include "entry/GlifosBotoes.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/ZorvButton.h"

// The glyphs of the button bar, drawn here so that they look the same on
// every desktop: first, previous, next, last, add, delete, undo, search.
QImage Glifo(char tipo)
{
    QImage img(QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor cor(0, 45, 82);
    p.setPen(QPen(cor, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(cor);
    const auto triangulo = [&](qreal x, bool direita) {
        QPainterPath t;
        if (direita) {
            t.moveTo(x, 3.5);
            t.lineTo(x + 6, 8);
            t.lineTo(x, 12.5);
        } else {
            t.moveTo(x + 6, 3.5);
            t.lineTo(x, 8);
            t.lineTo(x + 6, 12.5);
        }
        t.closeSubpath();
        p.drawPath(t);
    };
    switch (tipo) {
    case 'f': p.drawLine(QPointF(4, 3.5), QPointF(4, 12.5)); triangulo(5.5, false); break;
    case 'p': triangulo(5, false); break;
    case 'n': triangulo(5, true); break;
    case 'l': triangulo(4.5, true); p.drawLine(QPointF(12, 3.5), QPointF(12, 12.5)); break;
    case 'a':
        p.setPen(QPen(QColor(0, 110, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case 'd':
        p.setPen(QPen(QColor(170, 20, 20), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case 'u': {
        p.setBrush(Qt::NoBrush);
        QPainterPath arco;
        arco.moveTo(4.5, 7);
        arco.cubicTo(6, 3.5, 13, 3.5, 13, 9);
        arco.cubicTo(13, 12, 10, 13, 8, 13);
        p.drawPath(arco);
        p.setBrush(cor);
        QPainterPath ponta;
        ponta.moveTo(2.5, 3.5);
        ponta.lineTo(7, 7.5);
        ponta.lineTo(2.5, 9);
        ponta.closeSubpath();
        p.drawPath(ponta);
        break;
    }
    case 's':
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 7), 3.8, 3.8);
        p.setPen(QPen(cor, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(13.5, 13.5));
        break;
    default: break;
    }
    return img;
}

void PreparaBotaoBarra(TZorvButton *botao, char glifo)
{
    botao->Scheme().SetSchemeColor(TSchemeColor::scZorv);
    botao->SetGlyph(Glifo(glifo));
    botao->SetCaption(QString());
    // Tab reaches it, a click does not take the cursor from the field being
    // typed in (so an undo clicked over a wrong value still works).
    botao->setFocusPolicy(Qt::TabFocus);
    // The house scheme's focus is drawn clear, that is not at all.
    botao->Scheme().SetStyleFocus(TNewPenStyle::npsDot);
}
