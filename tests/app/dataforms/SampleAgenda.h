#pragma once

#include "app/dataforms/QFAbsDb.h"
#include "platform/db/TDataSource.h"

class TFDBEdit;
class TFTable;

// A small agenda written on the database window: a code list of banks.
class TfmBanky : public TfmAbsDb
{
    Q_OBJECT
public:
    explicit TfmBanky(TFTable &table);

    TFDBEdit *edKod;
    TFDBEdit *edNazev;
    TFDBEdit *edSwift;

private:
    std::unique_ptr<TDataSource> m_source;
};
