#pragma once

#include <QString>

#include <functional>

// The four folders of an update source: the top folder and the folders of definitions, lists and
// program modules below the year folder "2006".
enum class UpdateArea
{
    Root,
    Defs,
    Lists,
    Program
};

// The path of an area below the source's top folder, "/" between folders: the server spells the
// content folders in lower case, a source folder capitalises "Defs" and "Lists".
QString UpdateAreaPath(UpdateArea area, bool folderSpelling);
// The path a file of an area has in the signed list of sums.
QString UpdateManifestPath(UpdateArea area, const QString &name);

// Where an update comes from: a folder (or an archive extracted into one) or the update server.
class TUpdateSource
{
public:
    virtual ~TUpdateSource() = default;

    virtual bool IsFolder() const = 0;
    // Connects to the source; false (with ErrorText) when it cannot be reached.
    virtual bool Open() { return true; }
    virtual void Close() {}
    // Fetches name of area into localFile, created or overwritten; false when the file is missing,
    // the transfer breaks or the user stops it (ErrorText then says why).
    virtual bool Fetch(UpdateArea area, const QString &name, const QString &localFile) = 0;

    QString ErrorText;
    // Bytes received of the file being fetched, and its full size when known (else -1).
    std::function<void(qint64 received, qint64 total)> OnProgress;
    // Asked while a transfer runs; true stops it.
    std::function<bool()> IsAborted;
};
