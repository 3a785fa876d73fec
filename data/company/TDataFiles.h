#pragma once

#include <QString>
#include <QStringList>

#include <map>

// The data of one part of a company folder, collected from a template or another company: the tables
// of the module folders ("L" subfolders for the local part, "S" subfolders and the "Vzory" texts for
// the shared part), each with the folder it comes from. Merging lets a later source win.
class TDataFiles
{
public:
    // tableFilter: the table names (without extension) to keep, case ignored; empty keeps all.
    TDataFiles(const QString &folder, const QStringList &tableFilter, bool shared);

    QString GetPartFolder() const { return m_shared ? QStringLiteral("S") : QStringLiteral("L"); }
    // Relative names in capitals ("LDATA/S/LDOKLADY", "VZORY/FAKTURA.TXT"), sorted.
    QStringList Names() const;
    QString GetSourceFolder(const QString &name) const;
    // The names of the tables, as stored.
    QStringList Tables() const;
    // The same collection without its tables: the texts only.
    TDataFiles WithoutTables() const;
    void Merge(const TDataFiles &other);
    void CreateFolders(const QString &dest) const;
    // Copies in name order; stops at the first entry that is neither copied nor already there.
    bool CopyTo(const QString &dest, bool overwrite) const;

private:
    struct Entry
    {
        QString folder; // relative folder of the entry
        QString name;   // table or file name as stored
        bool table = true;
        QString source; // the collected folder
    };

    QStringList m_modules;
    bool m_shared;
    std::map<QString, Entry> m_entries;
};
