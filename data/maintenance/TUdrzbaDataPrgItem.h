#pragma once

#include "data/maintenance/TUdrzbaItem.h"

// The program-wide tables ("Data programu"), owned by the program-wide data module.
class TUdrzbaDataPrgItem : public TUdrzbaItem
{
public:
    TUdrzbaDataPrgItem();
    // The same over other roots (a station or shared data folder that is not this run's).
    TUdrzbaDataPrgItem(const QString &localRoot, const QString &sharedRoot);

protected:
    void FillTableFolders(const QString &localRoot, const QString &sharedRoot) override;
    void Rebuild() override;
    void RunChecks() override;
};
