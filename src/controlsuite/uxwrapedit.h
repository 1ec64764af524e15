#pragma once
// Word-wrapping line edits: an edit taller than one line may show its text
// wrapped over its lines (the suite's WordWrap, the program's Multiline), and
// a limited edit refuses text that would not fit its visible box. The edit
// keeps its one-line editing (keys, selection, clipboard); only the layout of
// the text on the screen and the fit test change.
#include <QString>

class QLineEdit;
class QPainter;

// Whether the box is taller than one line of its font (only then can it wrap).
bool uxEditHasSeveralLines(const QLineEdit *edit);
// Whether the text fits the visible box: on one line, or wrapped at words over
// its lines when `wrap` is set and the box has several.
bool uxTextFitsEdit(const QLineEdit *edit, const QString &text, bool wrap);
// Draws the edit's text (with its selection and, when focused, the caret)
// wrapped at words over the box; the caller has drawn the edit without text.
void uxPaintWrappedText(const QLineEdit *edit, QPainter &painter);
