#pragma once
// A list of pictures of one size, drawn by index: the grid's title images and
// the pictures of its image cells.
#include <QImage>
#include <vector>

class QPainter;

class TuxImageList {
public:
    explicit TuxImageList(int width = 16, int height = 16) : width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }
    // Draws over what is below (true) or on the list's background colour.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    // Adds a picture, scaled to the list's size; answers its index.
    int Add(const QImage &image);
    const QImage &Image(int index) const;
    // Nothing for an index outside the list.
    void Draw(QPainter &painter, int x, int y, int index) const;

private:
    int width_;
    int height_;
    bool transparent_ = true;
    std::vector<QImage> images_;
};
