#include "data/maintenance/ProtocolRtf.h"

QByteArray RtfDocument(const QStringList &lines)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\f0\\fs20\n");
    for (const QString &line : lines)
        rtf += RtfEscape(line) + QStringLiteral("\\par\n");
    rtf += u'}';
    return rtf.toLatin1();
}
