#pragma once

#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

// The ledger and accounting tables of one company in one file, with a small chart of accounts, VAT
// types, posting kinds, cash-book columns and receivables.
void CreatePostingTables(TDatabase &db);
void SeedPostingData(TDatabase &db);
TPostingSettings DoubleEntrySettings(TDatabase &db);
TPostingSettings SingleEntrySettings(TDatabase &db);

// The running totals as stored, and as a rebuild from the journal gives them.
struct TTotals
{
    std::map<QString, std::array<double, 4>> Rozvrh; // Ucet → PSMD, PSD, ObratMD, ObratD
    std::map<QString, double> Sloupce, Druhy;
    std::map<QString, std::array<double, 2>> Platby; // receivable → Uhrazeno, UhrazVlastni
};
TTotals StoredTotals(TDatabase &db);
// The totals a rebuild from the journal gives, line by line or grouped; nothing of it is kept.
TTotals RebuiltTotals(TDatabase &db, const TPostingSettings &settings, bool grouped);
// The differences between two sets of totals, one line each; empty when they agree to the haléř.
QStringList CompareTotals(const TTotals &expected, const TTotals &actual);
// The payments of the receivables summed from the journal's payment lines.
std::map<QString, std::array<double, 2>> PaymentsFromJournal(TDatabase &db, const TPostingSettings &settings);

class PostingFixture : public testing::Test
{
protected:
    void SetUp() override;
    void useSingleEntry();

    TPostToDenikArgs document(const QString &cislo, double castka, const QString &md, const QString &d) const;
    double value(const QString &sql, const QVariantList &params = {});
    std::vector<TDenikLine> lines(const QString &rada, const QString &cislo, int klic = 0);

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TPostingEngine> engine;
    std::optional<ScriptedMessages> messages;
};
