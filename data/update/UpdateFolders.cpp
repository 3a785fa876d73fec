/*
 * Derives the update's paths from the program folder by joining text, without touching the disk;
 * only clearing and creating the staging tree do that.
 */
#include "data/update/UpdateFolders.h"

#include "lib/util/FileTree.h"

#include <QDir>

QString TUpdateFolders::GetUpdateDir() const
{
    return QDir(m_programDir).filePath(QStringLiteral("Update"));
}
QString TUpdateFolders::GetUpdateDefsDir() const
{
    return GetUpdateDir() + QStringLiteral("/Defs");
}
QString TUpdateFolders::GetUpdateListsDir() const
{
    return GetUpdateDir() + QStringLiteral("/Lists");
}
QString TUpdateFolders::GetUpdateProgramDir() const
{
    return GetUpdateDir() + QStringLiteral("/tovrel");
}

QString TUpdateFolders::GetLocalDefsDir() const
{
    return QDir(m_programDir).filePath(QStringLiteral("Forms/DataPrg/Defs"));
}

QString TUpdateFolders::GetLocalListsDir() const
{
    return QDir(m_programDir).filePath(QStringLiteral("Forms/DataPrg/Lists"));
}

void TUpdateFolders::ClearUpdateDir() const
{
    DeleteDirTree(GetUpdateDir());
}

void TUpdateFolders::EnsureUpdateDirs() const
{
    // mkpath creates missing parents and accepts a folder that already exists, so this can be
    // called repeatedly and also right after ClearUpdateDir.
    for (const QString &dir : {GetUpdateDir(), GetUpdateDefsDir(), GetUpdateListsDir(), GetUpdateProgramDir()})
        QDir().mkpath(dir);
}
