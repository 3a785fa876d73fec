#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TDatabase;

// A master-detail link a data module declares for the tables of one of its folders: every detail row
// must find a master row whose MasterFields equal its DetailFields.
struct TMasterDetailRelation
{
    QString Detail;
    QString Master;
    QStringList MasterFields;
    QStringList DetailFields;
};

// Orphan rows found and not deleted, kept across the runs on one folder so that the rows below them
// count as orphans too.
class TPendingOrphans
{
public:
    struct Entry
    {
        QString Table;   // upper case
        QVariantMap Row; // every field of the row
        QVariantList Key;
        int Pass = 0;
    };

    const Entry *Find(const QString &table, const QVariantList &key) const;
    void Add(const QString &table, const QVariantList &key, const QVariantMap &row, int pass);
    QList<const Entry *> OfTable(const QString &table) const;
    void Clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
};

struct TOrphanSearch
{
    int Found = 0;
    int Deleted = 0;
    QStringList DeletedKeys; // "FIELD=value, …" of each deleted row
};

// Searches the detail table of Relations (all of one detail) in the main file of Db for rows without a
// master row; with Remove they are deleted in one transaction, after BeforeRemoval has run. Progress
// answers false to stop, which leaves the table as it was.
TOrphanSearch FindOrphans(TDatabase &db, const QList<TMasterDetailRelation> &relations, bool remove,
                          TPendingOrphans &pending, int pass, const std::function<void()> &beforeRemoval,
                          const std::function<bool(int percent)> &progress);
