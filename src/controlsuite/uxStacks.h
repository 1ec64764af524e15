#pragma once
// The two stacks of the filter parser: texts (an empty text when popped
// empty) and node pointers (nullptr when popped empty). Neither owns what it
// holds.
#include <QList>
#include <QString>
#include <QStringList>

class TStackStr {
public:
    int Count() const { return int(items_.size()); }
    void Push(const QString &s) { items_.append(s); }
    QString Pop() { return items_.isEmpty() ? QString() : items_.takeLast(); }

private:
    QStringList items_;
};

class TStackPtr {
public:
    int Count() const { return int(items_.size()); }
    void Push(void *p) { items_.append(p); }
    void *Pop() { return items_.isEmpty() ? nullptr : items_.takeLast(); }

private:
    QList<void *> items_;
};
