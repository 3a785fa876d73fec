#pragma once

#include "LedgerFixture.h"

#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"

#include <QStringList>

// The ledger fixture with the program-wide module beside it (banks 0100, 0800, 2400 and a few
// municipalities) and a discrepancy window that records what it shows and answers from Answer.
class ListsFixture : public LedgerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<FolderImagePart> startingImage() override;

    // Runs Insert on the table in insert state and posts it; the events of the table run.
    template <class Fill>
    void insert(TFTable &table, Fill fill)
    {
        table.Append();
        fill(table);
        table.Post();
    }
    void setText(TFTable &table, const char *field, const QString &value);
    QString text(TFTable &table, const char *field);
    int count(TFTable &table);

    QTemporaryDir gdir;
    TDataModuleContext gContext;
    std::unique_ptr<TdmG> g;
    TNesrovnalostiAnswer answer;
    QStringList shownErrors; // the texts of the last window
    QStringList shownWarnings;
    int windows = 0;
};
