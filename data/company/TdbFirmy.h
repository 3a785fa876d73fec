#pragma once

#include "data/bo/TDbList.h"

#include <QList>
#include <QString>

#include <memory>

class TIdList;

struct TFirmaListEntry
{
    QString Oznaceni;
    int Id = 0;
    bool operator==(const TFirmaListEntry &) const = default;
};

// The company lists of the company table, seen from one workstation.
class TdbFirmy : public TDbList
{
public:
    QString GetTableName() const override { return QStringLiteral("GFIRMY.DB"); }

    // The companies by designation, grouped: the network companies the station does not see (other),
    // those it sees (attached), then the companies kept on a station that this station sees (local);
    // each group in id order. A local company of another station is never listed.
    QList<TFirmaListEntry> GetFirmaList(bool includeLocal, bool includeAttached, bool includeOther,
                                        const QString &stationId);
    // The ids of every company in the table, of every station, ascending.
    QList<int> GetAllIds();
    // The ids of the same companies, ascending.
    std::unique_ptr<TIdList> GetFirmaIds(bool includeLocal, bool includeAttached, bool includeOther,
                                         const QString &stationId);
    // Whether the backup of any of the companies is due; ids without a row are skipped.
    bool IsAnyBackupDue(const TIdList &ids, int intervalDays);
};
