/*
 * Asks the user for a folder through the dialog service and turns a root constant into a starting
 * path. Execute writes Directory only after a choice, so cancelling leaves it as it was.
 */
#include "lib/controls/QGBrowseFolder.h"

#include "platform/ui/DialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString RootFolderPath(TRootFolder root)
{
    auto location = [](QStandardPaths::StandardLocation where) { return QStandardPaths::writableLocation(where); };
    switch (root) {
    case foDesktop:
    case foDesktopExpanded:
    case foDesktopDirectory:
        return location(QStandardPaths::DesktopLocation);
    case foPrograms:
    case foStartMenu:
    case foStartup:
        return location(QStandardPaths::ApplicationsLocation);
    case foPersonal:
        return location(QStandardPaths::DocumentsLocation);
    case foFonts:
        return location(QStandardPaths::FontsLocation);
    case foMyComputer:
        return QDir::rootPath();
    // Roots without a case, such as foPrinters, give an empty path, which Execute hands to the
    // dialog as it is.
    default:
        return QString();
    }
}

TBrowseFolder::TBrowseFolder(QObject *owner)
    : QObject(owner)
{}

bool TBrowseFolder::Execute()
{
    const QFileInfo current(Directory);
    // isDir is false for a missing path and for a plain file, so both fall back to the root
    // folder.
    const QString start = !Directory.isEmpty() && current.isDir() ? Directory : RootFolderPath(RootFolder);
    const QString chosen = Dialogs().FolderName(Title, start);
    if (chosen.isEmpty())
        return false;
    Directory = chosen;
    return true;
}
