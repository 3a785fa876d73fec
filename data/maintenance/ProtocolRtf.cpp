#include "data/maintenance/ProtocolRtf.h"

QString RtfEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += u'\\';
            out += c;
        } else if (unit == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (unit > 127) {
            out += QStringLiteral("\\u%1?").arg(qint16(unit));
        } else if (unit >= 32) {
            out += c;
        }
    }
    return out;
}

QByteArray RtfDocument(const QStringList &lines)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\f0\\fs20\n");
    for (const QString &line : lines)
        rtf += RtfEscape(line) + QStringLiteral("\\par\n");
    rtf += u'}';
    return rtf.toLatin1();
}
