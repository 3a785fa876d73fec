#pragma once

#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDatabase.h"
#include "tests/support/JournalTotalsCheck.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

// The ledger and accounting tables of one company in one file, with a small chart of accounts, VAT
// types, posting kinds, cash-book columns and receivables.
void CreatePostingTables(TDatabase &db);
void SeedPostingData(TDatabase &db);
// The database of Root's "CDATA/S" with the posting tables created and seeded: made once per run and
// copied where the engine allows (FolderImage.h), created and seeded in place on the server.
std::unique_ptr<TDatabase> OpenSeededPostingData(const QString &root);
TPostingSettings DoubleEntrySettings(TDatabase &db);
TPostingSettings SingleEntrySettings(TDatabase &db);

class PostingFixture : public testing::Test
{
protected:
    void SetUp() override;
    void useSingleEntry();

    TPostToDenikArgs document(const QString &cislo, double castka, const QString &md, const QString &d) const;
    double value(const QString &sql, const QVariantList &params = {});
    std::vector<TDenikLine> lines(const QString &rada, const QString &cislo, int klic = 0);

    std::unique_ptr<TestServerDatabase> serverDatabase; // first made, last gone
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TPostingEngine> engine;
    std::optional<ScriptedMessages> messages;
};
