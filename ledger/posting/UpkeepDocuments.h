#pragma once

#include "ledger/posting/PostingSettings.h"

#include <QString>

#include <functional>

class TDatabase;
class TUpkeepPayments;

// The maintenance passes over the accounting documents: what is derived from each document rebuilt
// from its rows (the sums of summary documents from their items, statement and order totals, series
// totals, the payments of the records they pay) and, when the posting is judged again, the posted flag
// of each document that is not posted automatically read from what the journal holds.
class TUpkeepDocuments
{
public:
    // Step is called with each document's designation before its work (it throws to stop the pass).
    using TStep = std::function<void(const QString &)>;
    // Posts one document (Klic 0 for a header) or item of Table again, lines only; true when posted.
    using TRepost = std::function<bool(const QString &table, const QString &rada, const QString &cislo, int klic)>;

    // JudgePosting: the posting of each document is judged again; automatically posted ones are posted
    // again through Repost (none: they keep their lines and flags).
    TUpkeepDocuments(TDatabase &db, const TPostingSettings &settings, TUpkeepPayments &payments, bool judgePosting,
                     TRepost repost);

    int Count(const char *table) const;
    void Pokladna(const TStep &step);
    void BankaP(const TStep &step);
    void Banka(const TStep &step);
    void IntDokl(const TStep &step);
    void PrevPrik(const TStep &step);

private:
    void summaryItems(const char *header, const char *items, const QString &rada, const QString &cislo,
                      const QString &mena, bool cash);
    void postingState(const char *table, const QString &rada, const QString &cislo, int klic,
                      const QString &zpusob, const QString &uctovano);
    void addToSeries(const QString &rada, double ps, double prijem, double vydej);

    TDatabase &m_db;
    TPostingSettings m_settings;
    TUpkeepPayments &m_payments;
    bool m_judgePosting;
    TRepost m_repost;
};
