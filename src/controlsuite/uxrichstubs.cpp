/*
 * Answers false for opening an editor window and reports the widget's horizontal logical DPI.
 */
#include "controlsuite/uxrichedit.h"
bool TuxCustomRichEdit::OpenEditorWindow() { return false; }
int TuxCustomRichEdit::ScreenDpi() const { return logicalDpiX(); }
