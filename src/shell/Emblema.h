#pragma once
// The program's own pictures, drawn rather than stored: the emblem (a blue
// disc with the letter Z and the year) that the about box animates and report
// headers copy, and the background of the main window's empty area.
#include <QPixmap>
#include <QSize>

QPixmap EmblemaZorv(const QSize &tamanho, qreal escala = 1.0);
// The main window's background picture for the given size.
QPixmap FundoPrincipal(const QSize &tamanho, qreal escala = 1.0);
