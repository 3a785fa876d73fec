#include "data/update/UpdateVersions.h"

#include "platform/sys/Exception.h"

#include <QStringList>

VersionNumbers ParseVersionText(const QString &text)
{
    VersionNumbers numbers{0, 0, 0, 0};
    if (text.isEmpty())
        return numbers;
    const QStringList parts = text.split(u'.');
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' není platná celočíselná hodnota").arg(parts.at(i)));
    }
    return numbers;
}

QString MakeNewVersionText(const QString &versionText)
{
    const VersionNumbers v = ParseVersionText(versionText);
    return QStringLiteral("%1,%2,%3,%4").arg(v[0]).arg(v[1]).arg(v[2] + 1).arg(v[3]);
}

bool IsModuleOffered(const QString &localVersion, const QString &serverVersion, bool testMinor)
{
    const VersionNumbers l = ParseVersionText(localVersion);
    const VersionNumbers s = ParseVersionText(serverVersion);
    if (l[0] != s[0])
        return false;
    if (testMinor)
        return l[1] < s[1] || (l[1] == s[1] && l[2] < s[2]);
    return l[1] == s[1] && l[2] < s[2];
}
