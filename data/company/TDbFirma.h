#pragma once

#include "data/bo/TDb.h"
#include "data/company/TFirmaData.h"

#include <functional>

// The data access of the company table GFIRMY and of GFIRMAST, which says which workstation sees
// which company. Both lie in the shared program-wide data folder.
class TDbFirma : public TDb
{
public:
    // Progress of a preparation of company data: true to go on.
    using TProgressEvent = std::function<bool(int step, int subPosition, const QString &text, int total)>;
    TProgressEvent OnProgress;

    // The largest id plus 1, or 2 for an empty table: id 1 is the pseudo-company of common rights.
    int NewId() override;
    // Removes the company's row, its stations and the users' links and rights in it, all or nothing.
    void Delete(int id) override;
    std::unique_ptr<TTblInfo> GetTableInfo() const override;
    QString GetTableName() const override { return QStringLiteral("GFIRMY.DB"); }

    // Fills data from the row of id (every field empty when there is none) and the stations from
    // GFIRMAST in key order; answers whether the row was found. A stored folder name that is not one
    // folder name throws.
    bool ReadFirma(int id, TFirmaData &data);
    // Replaces the row of id and its stations in one transaction, taking a new id when id is 0 or
    // less; answers the id stored, or -1 when nothing was stored.
    int WriteFirma(int id, const TFirmaData &data);

    static QString GetStaniceTableName() { return QStringLiteral("GFIRMAST.DB"); }
    std::unique_ptr<TTblInfo> GetStaniceTableInfo() const;
    // Creates those of the company table and its station table that are missing.
    void CreateTables();
    bool TablesExist();
    // Whether a company folder holds the ledger's data (its own bank-account table).
    static bool HasLedgerData(const QString &folder);

    // The module data modules let go of their company databases before the company tables are
    // rebuilt; the shell fills it in. Unset, nothing is disconnected.
    static void SetDisconnectModules(std::function<void()> handler);

    // Preparation of company data. Each answers false at the first stage that fails, keeping what the
    // stages before it wrote.
    void SetProgress(TProgressEvent callback) { OnProgress = std::move(callback); }
    bool ConnectLocal(const QString &localDir, bool overwrite);
    // Layered from the templates: common, then the type's, then the type's for the year; a later one wins.
    bool CreateNewData(const QString &type, int year, const QString &localDir, const QString &sharedDir,
                       bool overwrite);
    bool CreateFromExample(const QString &type, const QString &localDir, const QString &sharedDir, bool overwrite);
    // tableList (names without extension) limits what comes from the other company; the rest of the
    // shared part then comes from the templates.
    bool CreateFromOther(const QString &type, int year, const QString &sourceSharedDir, const QString &localDir,
                         const QString &sharedDir, const QStringList &tableList, bool overwrite);
    // Creates the missing tables of the company folders and brings the others to their structure; an
    // empty folder is skipped. False when the progress asked to stop.
    bool RebuildCompanyIndexes(const QString &localDir, const QString &sharedDir);

private:
    QString sqlStanice() { return SqlTableIn(Database(), GetDatabaseFolder(), GetStaniceTableName()); }
};
