#include "data/maintenance/TUdrzbaFirmaItem.h"

#include "data/maintenance/UdrzbaModules.h"

TUdrzbaFirmaItem::TUdrzbaFirmaItem(qint32 firmaId, const QString &name, const QString &localRoot,
                                   const QString &sharedRoot)
    : TUdrzbaItem(name, localRoot, sharedRoot)
{
    m_firmaId = firmaId;
    TUdrzbaFirmaItem::FillTableFolders(localRoot, sharedRoot);
}

void TUdrzbaFirmaItem::FillTableFolders(const QString &localRoot, const QString &sharedRoot)
{
    TUdrzbaItem::FillTableFolders(localRoot, sharedRoot);
    AddTableFolder(QStringLiteral("dmL"), localRoot, QStringLiteral("LDATA/L"));
    AddTableFolder(QStringLiteral("dmL"), sharedRoot, QStringLiteral("LDATA/S"));
    AddTableFolder(QStringLiteral("dmC"), sharedRoot, QStringLiteral("CDATA/S"));
    AddTableFolder(QStringLiteral("dmK"), sharedRoot, QStringLiteral("KDATA/S"));
    AddTableFolder(QStringLiteral("dmJ"), sharedRoot, QStringLiteral("JDATA/S"));
    AddTableFolder(QStringLiteral("dmS"), sharedRoot, QStringLiteral("SDATA/S"));
    AddTableFolder(QStringLiteral("dmM"), sharedRoot, QStringLiteral("MDATA/S"));
}

void TUdrzbaFirmaItem::Run()
{
    RebuildPhase();
    if (!RebuildAllowsChecks())
        return;
    QString message;
    if (!TUdrzbaModules::OpenFirma(FirmaId(), message)) {
        Message(message);
        SetCheckResult(crNoFirma);
        return;
    }
    CheckPhase();
}

void TUdrzbaFirmaItem::RunChecks()
{
    SetCheckState(usRunning);
    RunModuleCheck(QStringLiteral("dmLsys"));
    for (const char *module : {"dmL", "dmC", "dmK", "dmJ", "dmS", "dmM"})
        if (CheckState() == usNotStarted || CheckState() == usRunning)
            RunModuleCheck(QString::fromLatin1(module));
}
