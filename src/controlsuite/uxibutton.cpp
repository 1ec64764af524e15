/*
 * Keeps the corner button's offsets and size in step with the grid: Loaded registers it there, and
 * from then on SetBounds passes size changes on.
 */
#include "controlsuite/uxibutton.h"

#include "controlsuite/Uxdbigrd.h"

TuxIButton::TuxIButton(TuxCustomDBGrid *grid) : QToolButton(grid), grid_(grid)
{
    setObjectName(QStringLiteral("uxIButton"));
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    resize(16, 18);
}

void TuxIButton::Loaded()
{
    loading_ = false;
    if (grid_)
        grid_->SetIndicatorButton(this);
}

void TuxIButton::SetBounds(int left, int top, int width, int height)
{
    left_ = std::min(left, 0);
    top_ = std::min(top, 0);
    // Compared before resize(), after which the old size is gone.
    const bool resized = width != this->width() || height != this->height();
    resize(width, height);
    if (grid_)
        move(grid_->viewport()->pos() + QPoint(left_, top_));
    if (resized && grid_ && !loading_ && grid_->IndicatorButton() == this) {
        grid_->SetIndicatorWidth(width - 1);
        grid_->LayoutChanged();
    }
}
