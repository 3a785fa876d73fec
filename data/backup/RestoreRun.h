#pragma once

#include "data/backup/BackupArchive.h"
#include "platform/sys/Exception.h"

#include <QString>

#include <functional>

class TBoFirma;
class TBoFirmy;

// Storno between the items of a restore.
class EObnovaUserAbort : public Exception
{
public:
    EObnovaUserAbort();
};

// A part of a restore that could not be done.
class EObnovaError : public Exception
{
public:
    using Exception::Exception;
};

// Progress of a restore: a status text and a position of a maximum (maximum 0 leaves the bar).
using TRestoreProgress = std::function<void(const QString &status, int position, int maximum)>;

// The questions the company decisions ask beyond yes and no: the way and place of a restore over an
// existing company (0 overwrite as local, 1 overwrite as shared, 2 new local, 3 new shared, 4 cancel),
// and a new designation (false when cancelled).
struct TRestoreQuestions
{
    std::function<int(const QString &oznaceni, bool existingShared)> AskObnova;
    std::function<bool(TBoFirmy &firmy, QString &oznaceni)> AskNewOznaceni;
};

// The restore of what an archive holds. Nothing is written over the existing data until the archive's
// part has been extracted beside it and checked whole: the tables of program data are replaced in one
// transaction per folder; a company's folders are staged beside their places and put there all at once,
// their tables with them, the old copies removed last.
class TRestoreRun
{
public:
    TRestoreRun(const TBackupArchive &archive, QString workDir, TRestoreProgress progress = {});

    // Program data of one kind. Throws with the reason; the data are then as they were.
    void RestoreKind(int kind);
    // The company decisions of the checked company items: each is overwritten, made new or unchecked
    // (removed from the list). Questions through the message service and questions. Answers how many
    // were refused because another program uses their data (the user's own Storno is no refusal).
    int DecideFirmaActions(QList<TObnovaItem *> &items, TBoFirmy &firmy, bool sharedRequested, bool listRestored,
                           bool noAsk, const TRestoreQuestions &questions, const QString &caption);
    // One decided company: its data placed and its record stored. Throws with the reason.
    void RestoreFirma(TObnovaItem &item, TBoFirmy &firmy);

private:
    // The company's data staged beside its folders, then put in their place (and the old folders
    // removed) all at once.
    void placeCompanyData(const TObnovaItem &item, const QString &localDir, const QString &dataDir,
                          const QStringList &oldFolders);
    // The archive's part of the company checked and laid out in the staged folders.
    void stageCompany(const TObnovaItem &item, const QString &localStage, const QString &dataStage);
    void extractCompany(const TObnovaItem &item, const QString &localStage, const QString &dataStage);

    const TBackupArchive &m_archive;
    QString m_workDir;
    TRestoreProgress m_progress;
};
