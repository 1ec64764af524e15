/*
 * Measures and paints a line edit's text as wrapped lines, which QLineEdit does not do itself.
 * Fitting and painting share the same text box and the same layout routine, so what uxTextFitsEdit
 * reports for a wrapped text agrees with what uxPaintWrappedText draws.
 */
#include "controlsuite/uxwrapedit.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// Where the text goes: the contents less the frame, the text margins and the
// edit's own two pixels on each side.
QRect caixaTexto(const QLineEdit *edit)
{
    // A frame 1 pixel wide and no text margins take 3 pixels off each side and 2 off top and
    // bottom.
    const int moldura = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins m = edit->textMargins();
    return edit->contentsRect()
        .adjusted(moldura + m.left() + 2, moldura + m.top() + 1, -(moldura + m.right() + 2), -(moldura + m.bottom() + 1));
}

// Lays the text out wrapped at words in the width; answers the height used.
qreal dispoe(QTextLayout &layout, int largura)
{
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine linha = layout.createLine();
        // An invalid line means that the text is used up.
        if (!linha.isValid())
            break;
        linha.setLineWidth(largura);
        linha.setPosition(QPointF(0, y));
        y += linha.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

bool uxEditHasSeveralLines(const QLineEdit *edit)
{
    // A font height of 16 needs a text box at least 32 high.
    return caixaTexto(edit).height() >= 2 * edit->fontMetrics().height();
}

bool uxTextFitsEdit(const QLineEdit *edit, const QString &text, bool wrap)
{
    const QRect caixa = caixaTexto(edit);
    // Text on a single line is judged by its width alone.
    if (!wrap || !uxEditHasSeveralLines(edit))
        return edit->fontMetrics().horizontalAdvance(text) <= caixa.width();
    QTextLayout layout(text, edit->font());
    return dispoe(layout, caixa.width()) <= caixa.height();
}

void uxPaintWrappedText(const QLineEdit *edit, QPainter &painter)
{
    const QRect caixa = caixaTexto(edit);
    // displayText follows the echo mode, so a password edit shows its mask characters.
    QTextLayout layout(edit->displayText(), edit->font());
    dispoe(layout, caixa.width());
    const QPalette::ColorGroup grupo = !edit->isEnabled() ? QPalette::Disabled
                                       : edit->hasFocus() ? QPalette::Active
                                                          : QPalette::Inactive;
    const QPalette &pal = edit->palette();
    QList<QTextLayout::FormatRange> selecao;
    // The selection is highlighted only while the edit has the focus.
    if (edit->hasSelectedText() && edit->hasFocus()) {
        QTextLayout::FormatRange r;
        r.start = edit->selectionStart();
        r.length = int(edit->selectedText().size());
        r.format.setBackground(pal.brush(grupo, QPalette::Highlight));
        r.format.setForeground(pal.brush(grupo, QPalette::HighlightedText));
        selecao << r;
    }
    painter.save();
    // Lines beyond the text box are cut off instead of running over the frame.
    painter.setClipRect(caixa);
    painter.setPen(pal.color(grupo, QPalette::Text));
    layout.draw(&painter, caixa.topLeft(), selecao);
    if (edit->hasFocus() && !edit->isReadOnly())
        layout.drawCursor(&painter, caixa.topLeft(), edit->cursorPosition(), 1);
    painter.restore();
}
