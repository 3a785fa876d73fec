// The preparation of a company's data folders from the templates, an example company or another company.

#include "data/company/TDbFirma.h"

#include "data/ProgramFolders.h"
#include "data/company/TDataFiles.h"
#include "data/schema/FolderBuilders.h"
#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/TDatabase.h"

#include <QFileInfo>

#include <algorithm>

namespace {
std::function<void()> &disconnectModules()
{
    static std::function<void()> handler;
    return handler;
}

TDataFiles templateLayers(const QString &type, int year, bool shared)
{
    TDataFiles files(GetNovaSpolecneDir(), {}, shared);
    files.Merge(TDataFiles(GetNovaTypeDir(type), {}, shared));
    files.Merge(TDataFiles(GetNovaTypeYearDir(type, year), {}, shared));
    return files;
}

bool copyFiles(const TDataFiles &files, const QString &dest, bool overwrite)
{
    files.CreateFolders(dest);
    return files.CopyTo(dest, overwrite);
}

using TBuilder = void (*)(TDatabase &, const TableBuildProgress &);

struct TSharedBuilder
{
    const char *folder;
    TBuilder builder;
};

const TSharedBuilder SharedBuilders[] = {
    {"LDATA/S", CreateLDataSTables}, {"CDATA/S", CreateCDataSTables}, {"KDATA/S", CreateKDataSTables},
    {"JDATA/S", CreateJDataSTables}, {"SDATA/S", CreateSDataSTables}, {"MDATA/S", CreateMDataSTables},
};

// Whether none of the shared folders keeps data of its own.
bool sharedFoldersEmpty(const QString &sharedDir)
{
    return std::none_of(std::begin(SharedBuilders), std::end(SharedBuilders), [&](const TSharedBuilder &shared) {
        return QFileInfo::exists(
            JoinPath(JoinPath(sharedDir, QString::fromLatin1(shared.folder)), TDatabase::fileName()));
    });
}

// A new company keeps the tables of all its shared folders in one file, so that a save across them is
// one commit. Folders that have data of their own keep them.
bool copySharedFiles(const TDataFiles &files, const QString &sharedDir, bool overwrite)
{
    if (sharedFoldersEmpty(sharedDir))
        TDatabase::CreateCompanyFile(sharedDir);
    return copyFiles(files, sharedDir, overwrite);
}

// All of another company into a new one. A company kept in one local file is copied as that file, pages
// as they are and in one state, with the tables the copy table by table would take; the texts beside it
// follow. A company on a server or in folder files goes table by table.
bool copyWholeCompany(const TDataFiles &other, const QString &sourceSharedDir, const QString &sharedDir,
                      bool overwrite)
{
    if (sharedFoldersEmpty(sharedDir) && CopyCompanyFile(sourceSharedDir, sharedDir, other.Tables()))
        return copyFiles(other.WithoutTables(), sharedDir, overwrite);
    return copySharedFiles(other, sharedDir, overwrite);
}

} // namespace

void TDbFirma::SetDisconnectModules(std::function<void()> handler)
{
    disconnectModules() = std::move(handler);
}

bool TDbFirma::ConnectLocal(const QString &localDir, bool overwrite)
{
    return copyFiles(TDataFiles(GetNovaSpolecneDir(), {}, false), localDir, overwrite) &&
           RebuildCompanyIndexes(localDir, QString());
}

bool TDbFirma::CreateNewData(const QString &type, int year, const QString &localDir, const QString &sharedDir,
                             bool overwrite)
{
    return copyFiles(templateLayers(type, year, false), localDir, overwrite) &&
           copySharedFiles(templateLayers(type, year, true), sharedDir, overwrite) &&
           RebuildCompanyIndexes(localDir, sharedDir);
}

bool TDbFirma::CreateFromExample(const QString &type, const QString &localDir, const QString &sharedDir, bool overwrite)
{
    const QString example = GetPrikladyTypeDir(type);
    return copyFiles(TDataFiles(example, {}, false), localDir, overwrite) &&
           copySharedFiles(TDataFiles(example, {}, true), sharedDir, overwrite) &&
           RebuildCompanyIndexes(localDir, sharedDir);
}

bool TDbFirma::CreateFromOther(const QString &type, int year, const QString &sourceSharedDir, const QString &localDir,
                               const QString &sharedDir, const QStringList &tableList, bool overwrite)
{
    if (!ConnectLocal(localDir, overwrite))
        return false;
    const TDataFiles other(sourceSharedDir, tableList, true);
    if (tableList.isEmpty())
        return copyWholeCompany(other, sourceSharedDir, sharedDir, overwrite) &&
               RebuildCompanyIndexes(localDir, sharedDir);
    TDataFiles files = templateLayers(type, year, true);
    files.Merge(other);
    return copySharedFiles(files, sharedDir, overwrite) && RebuildCompanyIndexes(localDir, sharedDir);
}

bool TDbFirma::RebuildCompanyIndexes(const QString &localDir, const QString &sharedDir)
{
    bool stopped = false;
    if (disconnectModules())
        disconnectModules()();
    const int total = (localDir.isEmpty() ? 0 : 1) + (sharedDir.isEmpty() ? 0 : 6);
    int step = 0;
    const auto reportStep = [&] {
        if (OnProgress && !OnProgress(step, 0, QString(), total))
            stopped = true;
        ++step;
    };
    // The builders go on to the end; a stop only changes the answer.
    const TableBuildProgress tableProgress = [&](int position, int count, const QString &tableName) {
        if (OnProgress && !OnProgress(-1, position, tableName, count))
            stopped = true;
        return true;
    };
    reportStep();
    if (!localDir.isEmpty()) {
        TDatabase database(JoinPath(localDir, QStringLiteral("LDATA/L")));
        CreateLDataLTables(database, tableProgress);
        reportStep();
    }
    if (!sharedDir.isEmpty()) {
        for (const TSharedBuilder &shared : SharedBuilders) {
            TDatabase database(JoinPath(sharedDir, QString::fromLatin1(shared.folder)));
            shared.builder(database, tableProgress);
            reportStep();
        }
    }
    return !stopped;
}
