#pragma once

#include "data/bo/TBoList.h"
#include "data/company/TdbFirmy.h"

#include <QStringList>

#include <memory>

class TBoFirma;
class TDbFirma;

// The list of companies one workstation may choose from; each company is loaded when first asked for.
class TBoFirmy : public TBoList
{
public:
    TBoFirmy(TdbFirmy *dbList, TDbFirma *db);

    bool IncludeLocal = false;
    bool IncludeAttached = false;
    bool IncludeOther = false;
    QString StationId;

    void SetFilterAndLoad(bool includeLocal, bool includeAttached, bool includeOther, const QString &stationId,
                          bool loadAll);
    // The companies this station sees.
    void LoadForStation();
    void Reload(bool loadAll);
    // The designations and ids of the companies, grouped as the company list groups them; the items of
    // this list are left alone.
    QList<TFirmaListEntry> FillOznaceniList(bool includeLocal, bool includeAttached, bool includeOther,
                                            const QString &stationId);

    TBoFirma *GetFirma(int index);
    std::unique_ptr<TBoFirma> LoadFirma(int id);
    TBoFirma *FindByOznaceni(const QString &text);
    TBoFirma *FindByOznaceniText(const QString &text);
    // Base, or Base with " v2", " v3" … when a company already has that designation (case ignored).
    QString MakeUniqueOznaceni(const QString &base);
    QStringList GetOznaceniList();
    void SortByOznaceni();
    // Whether the backup of a company kept on or attached to this station is due.
    bool IsBackupDue();

private:
    TdbFirmy &dbFirmy() const { return static_cast<TdbFirmy &>(*DbList()); }
};
