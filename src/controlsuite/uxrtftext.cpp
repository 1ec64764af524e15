/*
 * Turns RTF into plain text through the codec and decodes other bytes as Windows-1252.
 */
#include "controlsuite/uxrtftext.h"

#include "platform/text/RtfCodec.h"
#include "platform/text/Win1252.h"

bool uxIsRtfText(const QByteArray &data)
{
    return rtf::isRtf(data);
}

QString uxRtfToText(const QByteArray &data)
{
    if (!uxIsRtfText(data))
        return win1252::decode(data);
    return rtf::toPlainText(data);
}
