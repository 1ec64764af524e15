#pragma once
// Walked by the delivery-file writer: the funds and clubs still to write.
#include <QStringList>

class TListaDeFundoClubes {
public:
    QStringList Lista;
    int Cursor = -1;
};
