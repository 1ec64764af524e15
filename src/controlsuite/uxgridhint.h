/*
 * Paints one text in a frameless tooltip window in the tooltip colours. The grid creates it, sets
 * text, alignment and wrapping, then sizes and shows it.
 */
#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class TField;

// The small window that shows a cell's whole text when it does not fit.
class TuxGridHintWindow : public QWidget {
    Q_OBJECT
public:
    TuxGridHintWindow(QWidget *owner, TField *field);
    TField *Field() const { return field_; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) { wordWrap_ = on; }
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a) { alignment_ = a; }
    const QString &Text() const { return text_; }
    // Only this setter asks for a repaint; wrapping and alignment changed on a visible window show
    // at its next paint.
    void SetText(const QString &t) { text_ = t; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TField *field_;
    bool wordWrap_ = true;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QString text_;
};

using TuxCreateHintWindowEvent = std::function<void(TuxGridHintWindow *, TField *, const QRect &cell, bool &wordWrap,
                                                     int &maxWidth, int &maxHeight, bool &doDefault)>;
