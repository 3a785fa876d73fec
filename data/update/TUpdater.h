#pragma once

#include "data/update/DefGroupSelection.h"
#include "data/update/UpdateFolders.h"
#include "data/update/UpdateListText.h"
#include "data/update/UpdateManifest.h"
#include "data/update/UpdateReport.h"
#include "data/update/UpdateSource.h"

#include <functional>
#include <memory>
#include <optional>

// A definition the search offers (a row of the table of offered definitions).
struct TDefCandidate
{
    ListRow Server; // the server's row, for the columns carried as they are
    QString DefID;
    bool Aktualizovat = true;
    int Verze = 0;
    int VerzeRepLocal = 0;
    int VerzeRepUpdate = 0;
    QDate PlatnostOd;
    QDate PlatnostDo;
    QString Skupina;
    QString Nazev;
    QString PopisZmen;
    QString VariantySestav;
    int Velikost = 0;
    bool BezTisku = false;
    bool UploadOK = false;
    bool OnlyPeriod = false;
    int VelikostReport = 0;
    int VelikostReportVariants = 0;
    QStringList Files; // staged files fetched and confirmed in this run

    int VelikostAll() const { return Velikost + VelikostReport + VelikostReportVariants; }
};

// A list the search offers.
struct TListCandidate
{
    ListRow Server;
    bool Aktualizovat = true;
    bool UploadOK = false;
    QStringList Files;

    int ID() const { return ListInt(Server.value(0)); }
    QString Seznam() const { return ListText(Server.value(1)); }
    int Version() const { return ListInt(Server.value(4)); }
    int Size() const { return ListInt(Server.value(7)); }
};

// The search for updates and the update run: what the update wizard does, without its window.
// Every file it fetches is checked against the source's signed list of sums before it is read or
// installed; installed files replace the old ones only once complete.
class TUpdater
{
public:
    TUpdater(TUpdateFolders folders, TUpdateReport &report);
    ~TUpdater();

    TUpdateFolders Folders;
    QString PublicKey;         // base64 of the update operator's Ed25519 public key
    int Year = 0;              // "Aktualizovat od roku"
    bool AllForms = false;     // "Obnovit všechny formuláře"
    bool LangVersions = false; // the company's language versions of reports
    // The version text a.b.c.d of an installed program file, empty when it has none.
    std::function<QString(const QString &file)> FileVersion;

    TListTable UpdDefs;
    TListTable LocalDefs;
    TListTable UpdPrgs;
    TListTable UpdLists;
    TListTable LocalLists;
    std::vector<TDefCandidate> SelectDefs;
    std::vector<ListRow> SelectPrgs;
    std::vector<TListCandidate> SelectLists;
    TDefGroupSelection Groups;

    bool Aborted() const { return m_aborted; }
    void SetAborted(bool aborted) { m_aborted = aborted; }
    bool IsFolder() const { return m_source && m_source->IsFolder(); }

    // The group selection of the station configuration, extended by the groups of the installed
    // definitions.
    void LoadDefGroups(const QString &cfgFile);

    // Searches source for updates; true when anything is offered. The updater keeps the source for
    // the run.
    bool FindUpdates(std::unique_ptr<TUpdateSource> source);
    void CompareDefinitions();
    void CompareProgramModules();
    void CompareLists();
    void LoadLocalDefs();
    void LoadLocalLists();
    bool HasSelections() const;
    void ResetSelections();

    // Fetches and installs the marked definitions and lists; true when program modules were prepared
    // (never: program files are replaced by the system's packages). A stop by the user runs the
    // report's abort procedure and ends in EAbort, with nothing of the stopped kind installed.
    bool ApplyUpdates();
    bool ApplyDefinitions();
    bool ApplyLists();

    QString UpdateInfoFile() const;

private:
    bool OpenSource();
    bool LoadManifest();
    bool FetchFile(UpdateArea area, const QString &name, const QString &stagingDir);
    void FindDefinitions();
    void FindProgramModules();
    void FindLists();
    void GetUpdateInfo();
    bool FetchDefinitionFiles(TDefCandidate &d);
    void StoreLocalDefinition(const TDefCandidate &d, const QString &variant);
    void StoreLocalList(const TListCandidate &t);
    void InstallFiles(const QStringList &files, const QString &targetDir, const QString &line);
    void CheckAbort();
    void StopIfAborted();
    void RefuseName(const QString &name);

    TUpdateReport &m_report;
    std::unique_ptr<TUpdateSource> m_source;
    std::optional<TUpdateManifest> m_manifest;
    bool m_aborted = false;
};

// Replaces target by source so that target is either the old file or the complete new one.
void InstallUpdateFile(const QString &source, const QString &target);
