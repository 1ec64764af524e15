#pragma once
// Walked by the delivery-file writer: the judicial processes still to write,
// in two parallel lists.
#include <QStringList>

class TListaDeProcessos {
public:
    QStringList Lista;
    QStringList ListaAuxiliar;
    int Cursor = -1;
};
