#pragma once
// The shell's look: the colours its dialogs, wizards and lists share, and the
// style sheet that applies them to one window. The program's palette and fonts
// are set once for the application; these are the shell's own surfaces.
#include <QColor>
#include <QString>
#include <functional>

class QWidget;
class TuxDBGrid;
class TDataSet;
class QProgressBar;

namespace aparencia {

inline const QColor Fundo{0xF2, 0xF2, 0xF2};        // windows and button bars
inline const QColor Moldura{0xB9, 0xD0, 0xDE};      // frame lines
inline const QColor Area{0xDF, 0xE8, 0xED};         // list areas and framed groups
inline const QColor Texto{0x52, 0x52, 0x52};        // texts
inline const QColor Titulo{0x57, 0x87, 0x9F};       // heading labels
inline const QColor TituloGrade{0x63, 0x8F, 0xC0};  // grid titles (white text)
inline const QColor LinhaImpar{0xD1, 0xDC, 0xE2};   // grid rows, odd record numbers
inline const QColor LinhaPar{0xDC, 0xE5, 0xEC};     // grid rows, even record numbers
inline const QColor BotaoAtivo{0x33, 0x6E, 0xB1};   // active button captions
inline const QColor BotaoInativo{0xC6, 0xC6, 0xC6}; // inactive button captions
inline const QColor BarraFerramentas{0xBE, 0xD0, 0xDC};
inline const QColor Divisor{0x5C, 0xA0, 0xC7};
inline const QColor TextoAno{0x09, 0x41, 0x81};

// The shell's style sheet for one dialog: window and bars, framed areas
// (objects whose name starts with "frm" or "pnl" as QFrame take the area
// colour), labels, edits, command buttons with active and inactive captions.
QString FolhaDialogo();
// Applies it to the window.
void AplicaDialogo(QWidget *janela);
// The wizards' progress bar: framed #B9D0DE on white, the bar #D1DCE2.
void AplicaBarra(QProgressBar *barra);

// The look of the read-only lists: area colour, white bold titles on the
// title colour, rows by record number (the integer field `campoLinha` of
// `dados`: odd #D1DCE2, even #DCE5EC), the current one black and bold, a
// disabled list greyed. `aoPintar` runs after each cell's colours.
void AplicaGradeLista(TuxDBGrid *grade, TDataSet *dados, const QString &campoLinha,
                      std::function<void()> aoPintar = nullptr);

} // namespace aparencia
