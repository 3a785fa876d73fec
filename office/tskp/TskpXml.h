#pragma once

#include "office/tskp/TskpBody.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Stored tax forms as an XML message: a frame of a header (the message, the number and date separators
// and the program that wrote it) around one "Tskp" element per form with its items. Written in code page
// 1250 with the layout the form-filling program reads; read back without any document type declaration.

struct TXmlHeader
{
    QString MessageID;
    QDateTime Sent;
    QString Subject;
    QString ToEmail;
    QString FromEmail;
    QChar DecimalSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString SoftwareManufacturer;
    QString SoftwareProduct;
    QString SoftwareVersion;
};

// "&", the double quote, "<" and ">" as entities.
QString EscapeXmlText(const QString &text);
// "2005-03-31T14:05:09+00:00".
QString TskpXmlDateTime(const QDateTime &value);
// Read by the positions of that form, the zone added or taken off; invalid for an impossible date.
QDateTime ParseTskpXmlDateTime(const QString &text);

// The items of a form as "Field" elements, each line ended by CR LF.
QString FieldsToXml(const TTskpBody &body);
// The whole file's text. Throws Exception when a separator of the header is not set.
QString TskpXmlText(const TXmlHeader &header, const QList<TTskpBody> &bodies);

// The header of a file the program writes now: a new message id, the time, the system's separators and
// the program's maker, name and version.
TXmlHeader NewTskpXmlHeader();
// Writes the forms under the header into the file, replacing an existing one only by a whole new one;
// false with the reasons in `error` when it cannot.
bool WriteTskpXmlFile(const QString &fileName, const TXmlHeader &header, const QList<TTskpBody> &bodies,
                      QString &error);
// The same under a new header.
bool WriteTskpXmlList(const QString &fileName, const QList<TTskpBody> &bodies, QString &error);
bool WriteTskpXml(const QString &fileName, const TTskpBody &body, QString &error);
// The largest tax-form XML file read: a form of many pages is far below it.
constexpr qint64 kMaxTskpXmlFileSize = 16 * 1024 * 1024;

// Appends one body per "Tskp" element of the file; false with the reasons in `error` when the file cannot
// be read as such (also when it is larger than kMaxTskpXmlFileSize), the bodies read so far kept.
bool ReadTskpXml(const QString &fileName, QList<TTskpBody> &bodies, QString &error, TXmlHeader *header = nullptr);
bool ReadTskpXmlText(const QString &text, QList<TTskpBody> &bodies, QString &error, TXmlHeader *header = nullptr);
