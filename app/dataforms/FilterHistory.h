#pragma once

#include "data/PohledStore.h"

#include <QStringList>

#include <functional>

// The recent and named filters of one data source name, kept in the shared filter folder: an index
// file "fh<key>.txt" of "U<n>=description" and "N<n>=name" lines and one filter file per entry.
class TFilterHistory
{
public:
    static constexpr int MaxRecent = 5;

    TFilterHistory(QString folder, QString key);

    // Entries as "number=value", oldest recent first.
    QStringList Recent;
    QStringList Named;

    void Load();
    bool Save() const;
    QString IndexFileName() const;
    QString EntryFileName(bool named, const QString &number) const;

    // The values for the history combo: recent ones newest first, then the named ones sorted.
    QStringList RecentValues() const;
    QStringList NamedValues() const;

    // Stores a filter: a recent one under its description (an equal one is replaced, the oldest of
    // more than four dropped), a named one under a name the user confirms (askName may change it;
    // false cancels). Failures to write or delete files are shown and the work goes on.
    void SaveFilter(const QString &name, const QString &text, bool caseSensitive, bool named,
                    const std::function<bool(QString &name, const QStringList &names)> &askName);
    void RemoveFilter(const QString &name);
    // The filter file of the first entry of the value; empty when there is none.
    QString FindEntryFile(const QString &value) const;

private:
    void removeAt(bool named, int index);
    void add(bool named, const QString &value, const QString &text, bool caseSensitive);

    QString m_folder;
    QString m_key;
};
