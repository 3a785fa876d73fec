#pragma once

#include "data/maintenance/Orphans.h"
#include "platform/sys/Exception.h"

#include <QString>

#include <functional>

// The repair engine of the data maintenance over the tables of one data folder: verify, rebuild the
// indexes, pack. It reports through two callbacks; an answer of RepairStop ends the run with
// ERepairStopped.

enum TRepairPhase
{
    rpVerify = 0,
    rpRebuild = 1,
    rpPack = 2,
    rpOrphans = 3
};
enum TRepairState
{
    rsStart = 0,
    rsMessage = 1,
    rsEnd = 2
};
enum TProgressKind
{
    pkPartBegin = 0,
    pkPartEnd = 1,
    pkIdle = 2,
    pkMessage = 3
};
enum TProgressPart
{
    ppData = 0,
    ppIndex = 1,
    ppOther = 2
};

constexpr int RepairContinue = 0;
constexpr int RepairStop = 2;
// The code of a verify finding that a rebuild cannot repair.
constexpr int VerifyUnrepairable = 200;
constexpr int VerifyRepairable = 100;
// A step of the engine failed with an exception; its text is the message.
constexpr int RepairException = 39;
// Rows without a master row found or removed.
constexpr int OrphansFound = 203;

// Repair modes: verify only, rebuild damaged tables, rebuild all, rebuild all without verifying.
enum TRepairMode
{
    rmVerify = 0,
    rmRebuildDamaged = 1,
    rmRebuildAll = 2,
    rmRebuildAllNoVerify = 3
};

struct TCallbackRecord
{
    int Phase = rpVerify;
    int State = rsStart;
    qint64 RecordCount = -1; // -1 when unknown
    QString TableName;
    QString Extension;
    int Code = 0;
    QString Text;
};

struct TProgressRecord
{
    int Percent = 0;
    QString Message;
    qint64 RecordCount = -1;
    int Part = ppData;
    int IndexNumber = 0; // from 0
};

struct TRepairCallbacks
{
    std::function<int(const TCallbackRecord &)> Status;
    std::function<int(int kind, const TProgressRecord &)> Progress;
};

class ERepairStopped : public Exception
{
public:
    ERepairStopped();
};

// One run of the engine over a data folder.
struct TRepairRequest
{
    int Mode = rmVerify;
    bool Pack = false;                      // compact the folder's file at the end
    bool RemoveOrphans = true;              // in a repair mode: delete rows without a master row
    QList<TMasterDetailRelation> Relations; // declared by the folder's data module
    QString CopyFolder;                     // where the data are copied before a change; empty: RepairCopyFolder
};

// Runs the engine over the tables of Folder. Before the first change the folder's data are copied
// aside whole; the copy's file is named in a report.
void RepairTables(const QString &folder, const TRepairRequest &request, const TRepairCallbacks &callbacks);
void RepairTables(const QString &folder, int mode, bool pack, const TRepairCallbacks &callbacks);

// The folder that keeps the copies made before the repairs of a data folder: beside it, so that the
// copies stay with the company they belong to.
QString RepairCopyFolder(const QString &folder);
