/*
 * Gathers tables and text files from a source folder into a map keyed by relative names in
 * capitals, then copies them to another folder. Merge combines collections from several sources:
 * an equal key takes the later entry together with its source folder, so one collection can draw
 * on many places. CopyTo walks the map in key order, handing tables over in groups and copying
 * texts one by one. CreateFolders has to run before it on a new destination, because QFile::copy
 * makes no folders.
 */
#include "data/company/TDataFiles.h"

#include "data/ProgramFolders.h"
#include "data/TableCopy.h"
#include "lib/util/FileContent.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

TDataFiles::TDataFiles(const QString &folder, const QStringList &tableFilter, bool shared)
    : m_shared(shared)
{
    m_modules << QStringLiteral("LDATA");
    if (shared)
        m_modules << QStringLiteral("CDATA") << QStringLiteral("KDATA") << QStringLiteral("JDATA")
                  << QStringLiteral("SDATA") << QStringLiteral("MDATA");
    const auto kept = [&](const QString &baseName) {
        // The filter applies to tables only; the Vzory texts of a shared part are collected
        // whatever it holds.
        return tableFilter.isEmpty() || tableFilter.contains(baseName, Qt::CaseInsensitive);
    };
    if (shared) {
        const QString vzory = JoinPath(folder, QStringLiteral("Vzory"));
        for (const QString &file : QDir(vzory).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            // The key is in capitals while the entry keeps the stored spelling, so Faktura.txt of
            // one source and FAKTURA.TXT of the next meet under one key in Merge.
            const QString key = QStringLiteral("VZORY/") + file.toUpper();
            m_entries[key] = Entry{QStringLiteral("Vzory"), file, false, folder};
        }
    }
    for (const QString &module : m_modules) {
        const QString relative = JoinPath(module, GetPartFolder());
        for (const QString &table : TablesOfFolder(JoinPath(folder, relative))) {
            // Tables starting with tovrel_ stay out even when the filter names them.
            if (table.startsWith(QLatin1String("tovrel_"), Qt::CaseInsensitive) || !kept(table))
                continue;
            m_entries[JoinPath(relative, table.toUpper())] = Entry{relative, table, true, folder};
        }
    }
}

QStringList TDataFiles::Names() const
{
    QStringList names;
    for (const auto &[key, entry] : m_entries)
        names << key;
    return names;
}

QStringList TDataFiles::Tables() const
{
    QStringList names;
    for (const auto &[key, entry] : m_entries)
        if (entry.table)
            names << entry.name;
    return names;
}

TDataFiles TDataFiles::WithoutTables() const
{
    TDataFiles texts(*this);
    // The module list is kept, so CreateFolders still makes the module folders for the remaining
    // texts.
    std::erase_if(texts.m_entries, [](const auto &item) { return item.second.table; });
    return texts;
}

QString TDataFiles::GetSourceFolder(const QString &name) const
{
    // Expects a full key in capitals and gives the root folder that was collected, not the module
    // folder below it; an unknown name gives an empty string.
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? QString() : found->second.source;
}

void TDataFiles::Merge(const TDataFiles &other)
{
    for (const auto &[key, entry] : other.m_entries)
        m_entries[key] = entry;
}

void TDataFiles::CreateFolders(const QString &dest) const
{
    if (m_shared)
        QDir().mkpath(JoinPath(dest, QStringLiteral("Vzory")));
    for (const QString &module : m_modules)
        QDir().mkpath(JoinPath(JoinPath(dest, module), GetPartFolder()));
}

bool TDataFiles::CopyTo(const QString &dest, bool overwrite) const
{
    // Target databases stay open until the copy ends. When tables A and C come from one source and
    // B from another, three groups are copied through one target database.
    std::map<QString, std::unique_ptr<TDatabase>> targets;
    // The tables of one folder that follow each other are copied together.
    QString groupSource;
    QString groupTarget;
    QStringList group;
    const auto copyGroup = [&] {
        if (group.isEmpty())
            return true;
        auto &target = targets[groupTarget];
        if (!target)
            target = std::make_unique<TDatabase>(groupTarget);
        // Without overwrite a table already there stays and counts as copied.
        const bool all = CopyTablesFrom(*target, groupSource, group, overwrite) == group.size();
        group.clear();
        return all;
    };
    for (const auto &[key, entry] : m_entries) {
        const QString sourceFolder = JoinPath(entry.source, entry.folder);
        const QString targetFolder = JoinPath(dest, entry.folder);
        if (entry.table) {
            // After a merge, neighbouring tables of one target folder can have different sources,
            // so a change of either folder closes the group.
            if (sourceFolder != groupSource || targetFolder != groupTarget) {
                if (!copyGroup())
                    return false;
                groupSource = sourceFolder;
                groupTarget = targetFolder;
            }
            group << entry.name;
            continue;
        }
        if (!copyGroup())
            return false;
        const QString source = JoinPath(sourceFolder, entry.name);
        const QString target = JoinPath(targetFolder, entry.name);
        if (QFile::exists(target)) {
            if (!overwrite || SameFileContent(source, target))
                continue;
            // QFile::copy refuses an existing target, so a file with other content has to go
            // first.
            QFile::remove(target);
        }
        if (!QFile::copy(source, target))
            return false;
    }
    // The last group has no later entry to set off its copy.
    return copyGroup();
}
