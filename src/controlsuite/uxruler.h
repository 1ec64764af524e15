#pragma once
// The editor window's ruler: a scale in inches or centimetres over the text
// and three marks that set the current paragraph's indents (first line,
// following lines, right). Dragging a mark snaps it to the unit's grid and
// keeps the right mark 48 pixels from the others; moving the caret moves
// the marks.
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <functional>

class TuxCustomRichEdit;

class TuxTrackIcon : public QWidget {
    Q_OBJECT
public:
    explicit TuxTrackIcon(QWidget *parent = nullptr);
    // "uxRulerUp" or "uxRulerDown": an 11 x 11 pentagon pointing up or down.
    QString BitmapName() const { return bitmapName_; }
    void SetBitmapName(const QString &name);
    // Limits of the left edge while dragging; 0 is no limit on that side.
    int MinValue() const { return minValue_; }
    void SetMinValue(int v) { minValue_ = v; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int v) { maxValue_ = v; }
    std::function<void(TuxTrackIcon *)> OnEndDrag;

    static QPixmap RulerBitmap(const QString &name);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString bitmapName_;
    QPixmap bitmap_;
    int minValue_ = 0, maxValue_ = 0;
    bool dragging_ = false, moved_ = false;
    QPoint pressAt_;
    int pressLeft_ = 0;
};

class TuxRulerPanel : public QFrame {
    Q_OBJECT
public:
    TuxRulerPanel(QWidget *parent, TuxCustomRichEdit *richEdit);
    // The scale area: (6, 4, width - 6, height - 4).
    QRect RulerRect() const { return QRect(QPoint(6, 4), QPoint(width() - 6, height() - 4)); }
    TuxTrackIcon *LeftMark() const { return left_; }
    TuxTrackIcon *RightMark() const { return right_; }
    TuxTrackIcon *FirstLineMark() const { return first_; }
    TuxCustomRichEdit *RichEdit() const { return edit_; }

    // The scale as wide as the printed line (margins off the paper's width).
    void FitToPrinterWidth(TuxCustomRichEdit *control);
    // The marks from the current paragraph's indents.
    void PositionMarks();
    void MarkDragEnded(TuxTrackIcon *mark);
    // The marks' limits after the scale changed.
    void UpdateMarkLimits();
    // The scale's length in the unit.
    double ScaleLength() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    TuxTrackIcon *NewMark(const QString &bitmap);
    QPointer<TuxCustomRichEdit> edit_;
    TuxTrackIcon *left_, *right_, *first_;
    bool fitted_ = false;
};
