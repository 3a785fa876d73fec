#pragma once

#include "ledger/posting/PostingSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>

class TDatabase;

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
