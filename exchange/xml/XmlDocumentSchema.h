#pragma once

#include <QByteArray>
#include <QString>

// The schema of the document pack, installed with the program and sent beside every pack: element
// names, nesting, order and occurrence; every value is text, read leniently by the pack's readers.
inline const QString kXmlSchemaFileName = QStringLiteral("XMLDocumentSchema.xsd");
QByteArray XmlDocumentSchema();
