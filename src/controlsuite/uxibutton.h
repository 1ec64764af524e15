#pragma once
// The button over the grid's top-left corner (above the indicator column):
// the grid's indicator column takes the button's width, and the title row
// grows to the button's height.
#include <QToolButton>

class TuxCustomDBGrid;

class TuxIButton : public QToolButton {
    Q_OBJECT
public:
    explicit TuxIButton(TuxCustomDBGrid *grid);
    TuxCustomDBGrid *Grid() const { return grid_; }
    // Makes this button the grid's indicator button.
    void Loaded();
    // Left and top never pass the grid's corner (at most 0); a new size
    // resizes the indicator column and lays the grid out again.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }

private:
    TuxCustomDBGrid *grid_;
    int left_ = 0;
    int top_ = 0;
    bool loading_ = true;
};
