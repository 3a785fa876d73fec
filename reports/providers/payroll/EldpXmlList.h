#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The list of pension-record sheets for electronic filing: the stored sheets of the tax-form register turned
// into one XML text, laid out a line per element and attribute.

// A stored sheet: its caption in the register and its value text.
struct TEldpSheet
{
    QString Caption;
    QString Body;
};

// The value of a name in the "[Values]" part of a value text (names compared without regard to case);
// empty when missing.
QString EldpValue(const QString &body, const QString &name);

// The XML text of the sheets, in their order; the root's employer attributes are those of the first sheet.
// Throws Exception naming the sheet when one has no year or no birth number.
QString EldpXmlList(const QList<TEldpSheet> &sheets);
// The text in code page 1250, as the file is written.
QByteArray EldpXmlBytes(const QString &xml);
