#pragma once

#include "data/bo/TBoList.h"
#include "data/company/TDbFirma.h"
#include "data/company/TdbFirmy.h"

#include <QDate>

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

    // Creation, connection and deletion of companies. The creating and connecting operations answer the
    // stored company's id, or -1 with the Czech error text.
    using TProgress = TDbFirma::TProgressEvent;
    std::unique_ptr<TBoFirma> NewFirmaObject(const QString &oznaceni, const QString &nazev, bool sitovaData,
                                             const QDate &datumOtevUcetKnih, const QString &typOrganizace,
                                             const QString &adresar);
    std::unique_ptr<TBoFirma> NewFirmaForFolder(const QString &oznaceni, const QString &adresar, bool sitovaData);
    int CreateFirma(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder, const QString &adresar,
                    const QString &typOrganizace, const QDate &datumOtevUcetKnih, bool sitovaData, bool checkFolder,
                    QString &errorText, const TProgress &progress = {});
    int CreateFirmaFromExample(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder,
                               const QString &adresar, const QString &typOrganizace, bool sitovaData, bool checkFolder,
                               QString &errorText, const TProgress &progress = {});
    int CreateFirmaFromOther(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder,
                             const QString &adresar, const QString &typOrganizace, bool sitovaData,
                             const TBoFirma &source, const QStringList &tableList, bool checkFolder, QString &errorText,
                             const TProgress &progress = {});
    int CreateFirmaFromOtherById(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder,
                                 const QString &adresar, const QString &typOrganizace, bool sitovaData, int sourceId,
                                 const QStringList &tableList, bool checkFolder, QString &errorText,
                                 const TProgress &progress = {});
    int ConnectFirma(TBoFirma &firma, QString &errorText);
    int ConnectFirmaById(int id, QString &errorText);
    void DeleteFirma(TBoFirma &firma);
    void DeleteFirmaById(int id);
    // A company made moments ago whose filling failed: its folders and its row go without a question,
    // since nobody has worked in it yet.
    void RemoveUnfinishedFirma(int id);

private:
    using TPrepare = std::function<bool(TBoFirma &firma, bool overwrite)>;
    int createFirma(std::unique_ptr<TBoFirma> firma, bool makeUniqueFolder, bool checkFolder, QString &errorText,
                    const TProgress &progress, const TPrepare &prepare);
    void grantCreator(int id);
    // The designation of another company (of any station) whose folders include folder; empty when none.
    QString otherFirmaInFolder(const QString &folder, int id);
    // Deletes a folder of the company unless another company keeps its data there too.
    bool deleteOwnFolder(const TBoFirma &firma, const QString &folder, bool tellUser);
    TDbFirma &dbFirma() const { return static_cast<TDbFirma &>(*Db()); }
    TdbFirmy &dbFirmy() const { return static_cast<TdbFirmy &>(*DbList()); }
};
