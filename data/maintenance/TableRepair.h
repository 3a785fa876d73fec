#pragma once

#include "platform/sys/Exception.h"

#include <QString>

#include <functional>

// The repair engine of the data maintenance over the tables of one data folder: verify, rebuild the
// indexes, pack. It reports through two callbacks; an answer of RepairStop ends the run with
// ERepairStopped.

enum TRepairPhase { rpVerify = 0, rpRebuild = 1, rpPack = 2, rpOrphans = 3 };
enum TRepairState { rsStart = 0, rsMessage = 1, rsEnd = 2 };
enum TProgressKind { pkPartBegin = 0, pkPartEnd = 1, pkIdle = 2, pkMessage = 3 };
enum TProgressPart { ppData = 0, ppIndex = 1, ppOther = 2 };

constexpr int RepairContinue = 0;
constexpr int RepairStop = 2;
// The code of a verify finding that a rebuild cannot repair.
constexpr int VerifyUnrepairable = 200;
constexpr int VerifyRepairable = 100;

// Repair modes: verify only, rebuild damaged tables, rebuild all, rebuild all without verifying.
enum TRepairMode { rmVerify = 0, rmRebuildDamaged = 1, rmRebuildAll = 2, rmRebuildAllNoVerify = 3 };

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

// Runs the engine over the tables of Folder (its tables.sqlite); Pack compacts the file at the end.
void RepairTables(const QString &folder, int mode, bool pack, const TRepairCallbacks &callbacks);
