#include "controlsuite/uxrichedit.h"
bool TuxCustomRichEdit::OpenEditorWindow() { return false; }
bool TuxCustomRichEdit::ShowParagraphDialog() { return false; }
bool TuxCustomRichEdit::ShowTabDialog() { return false; }
int TuxCustomRichEdit::ScreenDpi() const { return logicalDpiX(); }
