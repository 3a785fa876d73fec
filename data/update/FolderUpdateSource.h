#pragma once

#include "data/update/UpdateSource.h"

// An update source that is a folder holding the server's files (2006\Defs, 2006\Lists, 2006\tovrel).
class TFolderUpdateSource : public TUpdateSource
{
public:
    explicit TFolderUpdateSource(QString folder)
        : m_folder(std::move(folder))
    {}

    bool IsFolder() const override { return true; }
    bool Fetch(UpdateArea area, const QString &name, const QString &localFile) override;
    const QString &Folder() const { return m_folder; }

private:
    QString m_folder;
};

// Copies one file over an existing one and leaves the copy writable (files from read-only media).
bool CopyUpdateFile(const QString &source, const QString &target);
