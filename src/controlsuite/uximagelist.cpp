/*
 * Brings pictures to one size and pixel format on Add, so that Draw can paint them as they are;
 * indexes stay valid because nothing is removed.
 */
#include "controlsuite/uximagelist.h"

#include <QPainter>

int TuxImageList::Add(const QImage &image)
{
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.size() != QSize(width_, height_))
        img = img.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.push_back(img);
    return int(images_.size()) - 1;
}

const QImage &TuxImageList::Image(int index) const
{
    // Static, because a reference to it is returned.
    static const QImage none;
    return index >= 0 && index < Count() ? images_[size_t(index)] : none;
}

void TuxImageList::Draw(QPainter &painter, int x, int y, int index) const
{
    if (index < 0 || index >= Count())
        return;
    painter.drawImage(x, y, images_[size_t(index)]);
}
