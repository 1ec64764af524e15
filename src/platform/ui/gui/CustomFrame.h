#pragma once
// A frame: a reusable part of a form with controls of its own. A control of
// the form names one of them as "Frame.Control"; a plain name on the form
// does not reach inside a frame.
#include <QWidget>

class TCustomFrame : public QWidget {
    Q_OBJECT
public:
    explicit TCustomFrame(QWidget *parent = nullptr) : QWidget(parent) {}
};

// The component named `name` among those the scope holds, not looking inside
// the frames it holds (a frame itself is found); nullptr when none.
QObject *uxFindOwnedComponent(QObject *scope, const QString &name);
