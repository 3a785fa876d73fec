#pragma once

#include <QString>
#include <QStringList>

class TExIniFile;

// Copies settings between files by rules "SrcSection;SrcKey;DstSection;DstKey": an empty target part
// means the source part, a rule without key copies the whole section, one without section copies the
// key of every section.
void CopyIniByRules(const TExIniFile &source, TExIniFile &target, const QStringList &rules);
void CopyIniAll(const TExIniFile &source, TExIniFile &target);
void CopyIniFileTo(const QString &fileName, TExIniFile &target);
