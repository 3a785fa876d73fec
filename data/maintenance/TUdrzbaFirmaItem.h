#pragma once

#include "data/maintenance/TUdrzbaItem.h"

// The tables of one company, folder by folder of the module data modules that own them.
class TUdrzbaFirmaItem : public TUdrzbaItem
{
public:
    TUdrzbaFirmaItem(qint32 firmaId, const QString &name, const QString &localRoot, const QString &sharedRoot);

protected:
    void FillTableFolders(const QString &localRoot, const QString &sharedRoot) override;
    void RunChecks() override;
    void Run() override;
};
