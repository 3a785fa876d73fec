#pragma once

#include "data/backup/ZalohaItems.h"
#include "platform/sys/Exception.h"

#include <QList>
#include <QString>

#include <functional>

// Storno while the data are checked or an archive is prepared.
class EUserCancelled : public Exception
{
public:
    EUserCancelled();
};

struct TBackupOptions
{
    bool SeparateFiles = false;
    // The captions the too-many-files message names, as the dialog shows them.
    QString SeparateFilesCaption;
    QString IndexesCaption;
    QString SettingsTabCaption;
    int PackLevel = 1; // 0 (store) to 9
    bool Blocks = false;
    qint64 FirstBlock = 0; // bytes
    qint64 NextBlock = 0;  // bytes
    bool VcetneIndexu = false;
    QString Note;    // the user's note for the archive comment
    QString Caption; // of the questions
};

// An archive would hold more files than a zip archive may; the message says which options help.
class ETooManyFiles : public Exception
{
public:
    ETooManyFiles(const QString &archiveName, int count, const TBackupOptions &options);
};

// Progress of the run: a status text, a position of a maximum (maximum 0 leaves the bar as it is).
// False asks to stop.
using TBackupProgress = std::function<bool(const QString &status, int position, int maximum)>;

struct TBackupResult
{
    bool Success = false;
    int Planned = 0;
    int Written = 0;
};

// The backup behind the dialog's OK: checks that the data may be backed up, writes one archive of the
// checked items or one per company and one for the program data, and stamps what was written. Every
// archive is made under a temporary name and takes its place only when whole.
class TBackupRun
{
public:
    TBackupRun(TBackupOptions options, TBackupProgress progress);

    // Messages are shown here; the result counts the archives.
    TBackupResult Run(const QList<TArchivaceItem *> &checked, int lineCount, bool separateFiles, const QString &name);

    // Throws with the message when a folder is in use or a company's data are missing.
    void CheckDataForBackup(const QList<TArchivaceItem *> &checked, int lineCount);
    // Writes one archive; false when it was not written (the user's No, Storno, too many files).
    bool MakeArchive(const QString &name, const QList<TArchivaceItem *> &items);

    static constexpr int MaxFiles = 32767;

private:
    void step(const QString &status, int position, int maximum);
    void writeObsah(const QString &file, const QList<TArchivaceItem *> &items, QStringList &descriptors,
                    const QString &stagingDir);
    void writeArchive(const QString &name, const QList<TArchivaceItem *> &items, const QString &stagingDir);

    TBackupOptions m_options;
    TBackupProgress m_progress;
};

// The archive comment of the items as this run writes it.
QString MakeBackupComment(const QString &note, const QStringList &captions);
