/*
 * Draws a text as seven-segment digits. Celulas turns the text, or the error flag, into a map from
 * cell index to lit segments and marks, and paintEvent draws each cell of that map with the
 * polygons from Segmento. Bit s of a mask colours polygon s, so the masks and the case order in
 * Segmento must change together. The map is rebuilt on each paint and no cell state is kept
 * between paints.
 */
#include "ui/CLEDLabel.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The polygons of the seven segments, of the point and of the comma, for a
// cell whose left plus the border gap is `a`.
QPolygon Segmento(int indice, int a)
{
    switch (indice) {
    case 0: return QPolygon({QPoint(a + 3, 1), QPoint(a + 9, 1), QPoint(a + 10, 2), QPoint(a + 2, 2)});
    case 1: return QPolygon({QPoint(a + 11, 3), QPoint(a + 11, 11), QPoint(a + 10, 11), QPoint(a + 10, 3)});
    case 2: return QPolygon({QPoint(a + 11, 14), QPoint(a + 11, 23), QPoint(a + 10, 23), QPoint(a + 10, 14)});
    case 3: return QPolygon({QPoint(a + 3, 25), QPoint(a + 9, 25), QPoint(a + 10, 24), QPoint(a + 2, 24)});
    case 4: return QPolygon({QPoint(a + 1, 14), QPoint(a + 1, 23), QPoint(a + 2, 23), QPoint(a + 2, 14)});
    case 5: return QPolygon({QPoint(a + 1, 3), QPoint(a + 1, 11), QPoint(a + 2, 11), QPoint(a + 2, 3)});
    default: return QPolygon({QPoint(a + 4, 12), QPoint(a + 8, 12), QPoint(a + 9, 13), QPoint(a + 3, 13)});
    }
}

} // namespace

TCLEDLabel::TCLEDLabel(QWidget *parent) : QWidget(parent)
{
    // Both colours start as the palette's button colour, so unlit segments blend into the
    // background until one of them is changed.
    offColor_ = palette().color(QPalette::Button);
    fundo_ = palette().color(QPalette::Button);
    resize(15, 34);
}

QSize TCLEDLabel::sizeHint() const
{
    // Cells run from 0 to 12, so the default gap gives 13 * 16 + 1 = 209 pixels.
    return QSize((UltimaCelula + 1) * LarguraCelula + borderGap_, 34);
}

void TCLEDLabel::SetText(const QString &texto) { text_ = texto; update(); }
void TCLEDLabel::SetOnColor(const QColor &cor) { onColor_ = cor; update(); }
void TCLEDLabel::SetOffColor(const QColor &cor) { offColor_ = cor; update(); }
void TCLEDLabel::SetBackGroundColor(const QColor &cor) { fundo_ = cor; update(); }
void TCLEDLabel::SetBorderGap(int v) { borderGap_ = v; update(); }

void TCLEDLabel::SetError(bool erro)
{
    erro_ = erro;
    if (erro)
        update();
}

quint8 TCLEDLabel::MascaraDigito(QChar c)
{
    // Bit n lights segment n: 0x06 sets bits 1 and 2, the two right-hand segments, which form a 1.
    static const quint8 mascaras[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x27, 0x7F, 0x6F};
    if (c < u'0' || c > u'9')
        return 0;
    return mascaras[c.unicode() - u'0'];
}

std::map<int, TCLEDLabel::Celula> TCLEDLabel::Celulas(const QString &texto, bool erro)
{
    std::map<int, Celula> r;
    if (erro) {
        // 0x79 lights all but the two right-hand segments (E), 0x50 the lower left and middle (r),
        // 0x5C the lower box (o).
        r[9].segmentos = 0x79;
        r[10].segmentos = 0x50;
        r[11].segmentos = 0x50;
        r[12].segmentos = 0x5C;
        return r;
    }
    // Only a digit moves atual on, so a mark shares the cell of the digit to its left: "-1,5" puts
    // 5 in cell 12, the comma and 1 in cell 11, the minus in cell 10.
    int atual = UltimaCelula;
    for (int i = static_cast<int>(texto.size()) - 1; i >= 0; --i) {
        const QChar c = texto.at(i);
        if (c >= u'0' && c <= u'9') {
            r[atual].segmentos |= MascaraDigito(c);
            --atual;
        } else if (c == u',') {
            r[atual].virgula = true;
        } else if (c == u'.') {
            r[atual].ponto = true;
        } else if (c == u'-') {
            r[atual].segmentos |= 0x40;
        }
    }
    return r;
}

void TCLEDLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), fundo_);
    for (const auto &[indice, celula] : Celulas(text_, erro_)) {
        const int a = indice * LarguraCelula + borderGap_;
        // Unlit segments are drawn too, in the off colour; a cell absent from the map shows only
        // background.
        for (int s = 0; s < 7; ++s) {
            const QColor cor = (celula.segmentos & (1 << s)) ? onColor_ : offColor_;
            p.setPen(QPen(cor, 1));
            p.setBrush(cor);
            p.drawPolygon(Segmento(s, a));
        }
        p.setPen(QPen(onColor_, 1));
        p.setBrush(onColor_);
        if (celula.ponto)
            p.drawRect(a + 14, 23, 1, 2);
        if (celula.virgula)
            p.drawPolygon(QPolygon({QPoint(a + 14, 24), QPoint(a + 14, 26), QPoint(a + 13, 28), QPoint(a + 15, 26),
                                    QPoint(a + 15, 24)}));
    }
}
