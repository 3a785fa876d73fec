#pragma once

#include <QString>

// The update's folders under the program folder: the staging folder Update with one folder per kind
// of content, and the installed definitions and lists. Returned without a trailing "/".
class TUpdateFolders
{
public:
    explicit TUpdateFolders(QString programDir)
        : m_programDir(std::move(programDir))
    {}

    const QString &ProgramDir() const { return m_programDir; }
    QString GetUpdateDir() const;
    QString GetUpdateDefsDir() const;
    QString GetUpdateListsDir() const;
    QString GetUpdateProgramDir() const;
    QString GetLocalDefsDir() const;
    QString GetLocalListsDir() const;

    // Deletes the whole staging tree.
    void ClearUpdateDir() const;
    // Creates the staging folders that are missing; the installation folders are made by the run.
    void EnsureUpdateDirs() const;

private:
    QString m_programDir;
};
