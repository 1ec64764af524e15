#pragma once
// The plain text of a rich-text (RTF) document, as a grid cell or a hint
// shows it: paragraphs become CR LF, tabs stay tabs, "\'hh" escapes are
// Windows-1252 characters, "\uN" escapes Unicode ones (skipping their
// fallback characters); font, colour and style tables, pictures and other
// "\*" destinations give no text. A text that is not RTF comes back as it is.
#include <QByteArray>
#include <QString>

bool uxIsRtfText(const QByteArray &data);
QString uxRtfToText(const QByteArray &data);
