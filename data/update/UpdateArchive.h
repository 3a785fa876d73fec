#pragma once

#include <QString>

#include <QTemporaryDir>

#include "data/update/FolderUpdateSource.h"

#include <memory>

// True when path names an existing file with the extension "zip" in any letter case.
bool IsZipFile(const QString &path);

// Extracts every entry of the archive into folder. Entries whose path is not a plain relative path
// and entries that are links refuse the whole archive before anything is written; throws with a
// message for the user.
void ExtractUpdateArchive(const QString &zipPath, const QString &folder);

// A zip archive as an update source: extracted into a private temporary folder when opened, which
// goes when the source goes.
class TZipUpdateSource : public TUpdateSource
{
public:
    explicit TZipUpdateSource(QString zipPath)
        : m_zipPath(std::move(zipPath))
    {}

    bool IsFolder() const override { return true; }
    bool Open() override;
    bool Fetch(UpdateArea area, const QString &name, const QString &localFile) override;

private:
    QString m_zipPath;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TFolderUpdateSource> m_folder;
};
