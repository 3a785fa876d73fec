#pragma once

#include <QObject>
#include <QString>

enum TBrowseFlag
{
    bfFileSysDirsOnly = 1,
    bfDontGoBelowDomain = 2,
    bfStatusText = 4,
    bfFileSysAncestors = 8,
    bfBrowseForComputer = 4096,
    bfBrowseForPrinter = 8192
};

enum TRootFolder
{
    foDesktop,
    foDesktopExpanded,
    foPrograms,
    foControlPanel,
    foPrinters,
    foPersonal,
    foFavorites,
    foStartup,
    foRecent,
    foSendto,
    foRecycleBin,
    foStartMenu,
    foDesktopDirectory,
    foMyComputer,
    foNetwork,
    foNetworkNeighborhood,
    foFonts,
    foTemplates
};

enum TCustomButtonType
{
    btPushButton,
    btCheckBox
};

// The folder-selection dialog, asked through the dialog service: it opens on Directory when that is an
// existing folder, else on the root folder, and a chosen folder becomes the new Directory.
class TBrowseFolder : public QObject
{
    Q_OBJECT
public:
    explicit TBrowseFolder(QObject *owner = nullptr);

    QString Directory;
    QString Title;
    int Flags = bfFileSysDirsOnly | bfStatusText; // the sum of TBrowseFlag values
    bool ShowPathInStatusArea = false;
    TRootFolder RootFolder = foDesktopExpanded;
    bool CustomButtonVisible = false;
    bool CustomButtonEnabled = true;
    QString CustomButtonCaption;
    TCustomButtonType CustomButtonType = btPushButton;
    bool CustomButtonChecked = false;
    bool SyncCustomButton = false;
    int CustomButtonWidth() const { return m_customButtonWidth; }
    void SetCustomButtonWidth(int width) { m_customButtonWidth = width > 0 ? width : 75; }

    bool Execute();

private:
    int m_customButtonWidth = 75;
};

// The folder a dialog starts in for a root: the desktop for the desktop roots, else the system's
// nearest place; empty when the system has none.
QString RootFolderPath(TRootFolder root);
