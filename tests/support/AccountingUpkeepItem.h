#pragma once

#include "data/maintenance/TUdrzbaItem.h"

#include <QStringList>

// The company's maintenance item running the accounting module's part alone on the open company, its
// protocol kept.
class TAccountingUpkeepItem : public TUdrzbaItem
{
public:
    TAccountingUpkeepItem();
    QStringList Protocol;

protected:
    void Run() override;
    void PumpMessages() override {}
};
