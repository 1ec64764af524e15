#pragma once
// The client dataset's XML data packet:
//   <?xml version="1.0" standalone="yes"?>
//   <DATAPACKET Version="2.0"><METADATA><FIELDS>
//     <FIELD attrname="NOME" fieldtype="string" WIDTH="60"/> ...
//   </FIELDS><PARAMS/></METADATA><ROWDATA>
//     <ROW NOME="Jo&#227;o" VALOR="12.5"/> ...
//   </ROWDATA></DATAPACKET>
// A null value is an absent attribute; an empty text is an attribute with no
// characters. Packets are written in plain ASCII (every other character as a
// character reference), so they read back the same whatever the reader assumes;
// packets in UTF-8 or in Windows-1252 without a declaration are read as well.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

#include "platform/dataset/Field.h"

namespace datapacket {

QByteArray Write(const std::vector<TFieldDef> &defs, const std::vector<QVector<QVariant>> &rows);
// False with the reason in *error when the packet is malformed.
bool Read(const QByteArray &packet, std::vector<TFieldDef> &defs, std::vector<QVector<QVariant>> &rows, QString *error);

} // namespace datapacket
