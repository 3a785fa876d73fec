#pragma once

#include "data/SubjectKind.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The names and texts of backup archives: the label and file name, the folder an entry is stored
// under, the archive comment, and the counts in messages.

// What is checked in a backup dialog: the designations of the checked companies and the number of
// companies in the list, and the codes of the checked program kinds.
struct TBackupSelection
{
    QStringList Firmy;  // designations of the checked companies
    int FirmaCount = 0; // companies in the list
    QList<int> Kinds;   // checked program kinds
};

QString BackupLabel(const TBackupSelection &selection, SubjectKind subjectKind);
// "MMDD" + the label with the characters a file name cannot hold escaped + ".zip".
QString BackupFileName(const QDate &date, const QString &label);
// The name field's pattern for separate archives, never a file name: "MMDD<firma>.zip".
QString SeparateFilesPattern(const QDate &date);

// The folder of a file as stored in the archive: lower-cased, relative to the root when it lies below
// it, with "/" after every folder; empty for a file in the root. A file elsewhere keeps its whole
// folder without the leading "/".
QString StoredFolder(const QString &fileFolder, const QString &rootFolder);

// The parts of the archive comment.
inline QString BackupNotePlaceholder()
{
    return QStringLiteral("<zde můžete napsat vlastní poznámku>");
}
QString BackupCommentHeader(const QString &titleWithVersion, const QString &userName, bool logonRequired,
                            const QDateTime &created, const QString &computer, const QString &systemUser);
QString BackupComment(const QString &note, const QString &header, const QStringList &captions);

// "1 soubor", "3 soubory", "5 souborů".
QString FileCountText(int count);
