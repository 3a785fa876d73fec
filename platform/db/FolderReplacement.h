#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Folders built beside their places put in place of the folders there, all or nothing. Every old folder
// goes aside and every new one takes its place, each by renaming; where the folders keep their tables on
// a server, the tables follow in one transaction per server (a renamed folder alone would leave its
// tables in the place named from its old path, and the old tables in the new one). A failure at any
// step puts everything back as it was; the old folders are removed only once every new one is in place.
class TFolderReplacement
{
public:
    TFolderReplacement() = default;
    ~TFolderReplacement();
    TFolderReplacement(const TFolderReplacement &) = delete;
    TFolderReplacement &operator=(const TFolderReplacement &) = delete;

    // staged, with the tables it holds, takes the place of target, which may be missing; whatever target
    // held goes, tables the staged folder lacks too.
    void Replace(const QString &staged, const QString &target);
    // The folder goes with the tables it holds.
    void Remove(const QString &folder);
    // How long the tables wait for another program that holds them before the replacement fails.
    void SetBusyLimit(int milliseconds) { m_busyLimitMs = milliseconds; }
    // Does it all. Throws EDatabaseError with everything as it was before.
    void Commit();

private:
    struct Move
    {
        QString from;
        QString to;    // empty: the folder goes
        QString aside; // where the folder that was at the place went
        bool placed = false;
    };
    void moveFolders();
    void putBack();

    std::vector<Move> m_moves;
    int m_busyLimitMs = -1;
    bool m_committed = false;
};

// A free name beside folder for a copy of it: ".name-what-N".
QString FreeNameBeside(const QString &folder, const QString &what);

// Removes a folder with everything in it, on a server the tables of its data files too. False when
// something of it is left.
bool RemoveDataFolder(const QString &folder);
