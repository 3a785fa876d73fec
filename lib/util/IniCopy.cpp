#include "lib/util/IniCopy.h"

#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"

namespace {

QString CutField(QString &rest)
{
    const qsizetype sep = rest.indexOf(u';');
    if (sep < 0)
        throw Exception(QStringLiteral("chybi oddelovac: ") + rest);
    const QString field = rest.left(sep);
    rest = rest.mid(sep + 1);
    return field;
}

void CopyKey(const TExIniFile &source, TExIniFile &target, const QString &srcSection, const QString &srcKey,
             const QString &dstSection, const QString &dstKey)
{
    if (source.ValueExists(srcSection, srcKey))
        target.WriteString(dstSection, dstKey, source.ReadString(srcSection, srcKey, QString()));
}

void CopyByRule(const TExIniFile &source, TExIniFile &target, const QString &rule)
{
    QString rest = rule;
    const QString srcSection = CutField(rest);
    const QString srcKey = CutField(rest);
    QString dstSection = CutField(rest);
    QString dstKey = rest;
    if (dstSection.isEmpty())
        dstSection = srcSection;
    if (dstKey.isEmpty())
        dstKey = srcKey;

    if (!srcSection.isEmpty() && !srcKey.isEmpty()) {
        CopyKey(source, target, srcSection, srcKey, dstSection, dstKey);
    } else if (!srcSection.isEmpty()) {
        for (const QString &key : source.ReadSection(srcSection))
            CopyKey(source, target, srcSection, key, dstSection, key);
    } else if (!srcKey.isEmpty()) {
        for (const QString &section : source.ReadSections())
            CopyKey(source, target, section, srcKey, section, srcKey);
    } else {
        throw Exception(QStringLiteral("musi byt zadana sekce nebo klic"));
    }
}

} // namespace

void CopyIniByRules(const TExIniFile &source, TExIniFile &target, const QStringList &rules)
{
    for (const QString &rule : rules)
        CopyByRule(source, target, rule);
}

void CopyIniAll(const TExIniFile &source, TExIniFile &target)
{
    for (const QString &section : source.ReadSections())
        for (const QString &key : source.ReadSection(section))
            CopyKey(source, target, section, key, section, key);
}

void CopyIniFileTo(const QString &fileName, TExIniFile &target)
{
    const TExIniFile source(fileName);
    CopyIniAll(source, target);
}
