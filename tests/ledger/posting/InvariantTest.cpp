/*
 * Runs random changes over a small set of documents and checks after each step that the running
 * totals equal totals rebuilt from the journal. Each step reads the journal lines, looks for a
 * free document number and picks one operation: a new posting, a re-posting, an unposting, or a
 * line changed, added or deleted through the journal rules. All choices come from one seeded
 * generator, so a failing step can be repeated. The runs cover double and single entry, with and
 * without a tracked period.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/JournalRules.h"
#include "ledger/posting/TrackedPeriod.h"

#include <random>

namespace {
// One run: the seed fixes the sequence of operations, and the two flags choose the kind of
// bookkeeping and whether a tracked period is set.
struct TRun
{
    const char *name;
    unsigned seed;
    bool doubleEntry;
    bool trackedPeriod;
};

class RunningTotals : public PostingFixture, public testing::WithParamInterface<TRun>
{
protected:
    // The framework sets the parameter before it builds the fixture, so the seed can be read here.
    // Adding or moving a single draw changes everything that follows it in the run.
    std::mt19937 random{GetParam().seed};

    // Gives 0 to n - 1. The upper limit of the distribution is included, hence the subtraction,
    // and n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    template <class T>
    T pickOf(std::initializer_list<T> list)
    {
        return *(list.begin() + pick(int(list.size())));
    }
    // Drawn as whole hundredths, so the amounts run from 0.01 to 1000.00.
    double amount() { return std::uniform_int_distribution<int>(1, 100000)(random) / 100.0; }

    TPostingLineData lineData(const QString &cislo)
    {
        TPostingLineData a;
        // The key number is 0 or 1, the same two values that allLines reads; a wider range here
        // would hide lines from it. OldKey equals Key until postRandom puts in the key of a
        // posting being replaced.
        a.OldKey = a.Key = {QStringLiteral("PP"), cislo, pick(2)};
        a.KdyUcPripad = QDate(2005, 1, 1).addDays(pick(365));
        a.Agenda = QStringLiteral("P");
        a.Doklad = QStringLiteral("PP") + cislo;
        a.Text = QStringLiteral("Doklad %1").arg(cislo);
        a.Druh = pickOf({QStringLiteral("PS"), QStringLiteral("PRI"), QStringLiteral("VYD"), QStringLiteral("UHR"),
                         QString(), QStringLiteral("NEZN")});
        a.SmerPlatby = pickOf({QStringLiteral("P"), QStringLiteral("V")});
        a.TypDokladuS = pick(4) == 0 ? QStringLiteral("D") : QString();
        if (pick(3) == 0) {
            a.Uhrada = true;
            // Few references for many postings, so several payments meet on the same document and
            // their sums are tested too.
            const auto [rada, cislo2] = pickOf({std::pair{"FV", "001"}, std::pair{"FV", "002"}, std::pair{"FP", "001"},
                                                std::pair{"FV", "003"}, std::pair{"FX", "404"}});
            a.DoklSRada = QString::fromLatin1(rada);
            a.DoklSCislo = QString::fromLatin1(cislo2);
        }
        return a;
    }

    // Without an old key this makes a new posting; with one it replaces the posting stored under
    // that key, possibly under another number.
    TPostResult postRandom(const QString &cislo, const std::optional<TPostingKey> &oldKey)
    {
        TPostingLineData data = lineData(cislo);
        // A re-posting under the same number also keeps its key number; otherwise the random 0 or
        // 1 could move it to another key.
        if (oldKey && oldKey->Cislo == cislo)
            data.Key.Klic = oldKey->Klic;
        if (engine->Settings().IsPU) {
            TPostToDenikArgs a;
            // Copies only the part shared by both kinds of posting; the accounts, the amount and
            // the tax are filled in below.
            static_cast<TPostingLineData &>(a) = data;
            const QStringList accounts{QStringLiteral("211001"), QStringLiteral("211002"), QStringLiteral("221"),
                                       QStringLiteral("311"),    QStringLiteral("321"),    QStringLiteral("501"),
                                       QStringLiteral("518"),    QStringLiteral("602"),    QStringLiteral("343110")};
            a.UcetMD = accounts[pick(int(accounts.size()))];
            // Drawn independently of the debit account, so both sides may be the same account.
            a.UcetD = accounts[pick(int(accounts.size()))];
            a.Castka = amount();
            a.ZpracovatDPH = pick(2) == 0;
            a.TypDPH = pickOf({QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("P"), QStringLiteral("EU")});
            a.DPHz = pick(2) ? a.Castka * 0.19 : 0;
            a.DPHs = pick(2) ? a.Castka * 0.05 : 0;
            if (oldKey)
                a.OldKey = *oldKey;
            return engine->PostToDenik(a);
        }
        TPostToPenezniDenikArgs a;
        static_cast<TPostingLineData &>(a) = data;
        a.Sloupec = pickOf({QStringLiteral("01"), QStringLiteral("02")});
        a.Celkem = amount();
        a.DPH = pick(2) ? a.Celkem * 0.16 : 0;
        if (oldKey)
            a.OldKey = *oldKey;
        return engine->PostToPenezniDenik(a);
    }

    // Collects the journal by asking for each possible key: 2 key numbers times the document
    // numbers 0001 to 0012. The limit 12 must match the one used when a free number is sought.
    std::vector<TDenikLine> allLines()
    {
        std::vector<TDenikLine> result;
        for (int klic : {0, 1})
            for (int n = 1; n <= 12; ++n)
                for (const TDenikLine &line :
                     lines(QStringLiteral("PP"), QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')), klic))
                    result.push_back(line);
        return result;
    }

    void check(int step)
    {
        const TTotals stored = StoredTotals(*db);
        // The rebuild is done in two ways, grouped and line by line, and both must agree with the
        // stored totals, so an error in one way shows up by itself.
        for (bool grouped : {true, false}) {
            const QStringList diff = CompareTotals(RebuiltTotals(*db, engine->Settings(), grouped), stored);
            ASSERT_TRUE(diff.isEmpty()) << "step " << step << (grouped ? " grouped" : " line by line") << ":\n"
                                        << diff.join(QLatin1Char('\n')).toStdString();
        }
    }
};

TEST_P(RunningTotals, EqualARebuildFromTheJournalAfterEveryChange)
{
    // Must come before the settings are read, because they are taken from the engine in use.
    if (!GetParam().doubleEntry)
        useSingleEntry();
    TPostingSettings settings = engine->Settings();
    if (GetParam().trackedPeriod) {
        // The postings fall anywhere in 2005, so some lie inside April to September and some
        // outside. The engine is then built again from the settings passed to this call.
        ASSERT_TRUE(SetSledovaneObdobi(*db, settings, QDate(2005, 4, 1), QDate(2005, 9, 30)));
        engine = std::make_unique<TPostingEngine>(*db, settings);
    }
    // Created after the engine may have been replaced, since the replacement destroys the earlier
    // engine.
    TJournalRules rules(*engine);
    for (int step = 0; step < 150; ++step) {
        const std::vector<TDenikLine> existing = allLines();
        // a number no posting uses (documents keep their numbers unique)
        QString cislo;
        // Starts at a random number and goes round at most once: from 11 to 12, then to 1. If all
        // 12 are in use, cislo stays empty.
        for (int n = 1 + pick(12), tries = 0; tries < 12 && cislo.isEmpty(); ++tries, n = n % 12 + 1) {
            const QString candidate = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            if (std::none_of(existing.begin(), existing.end(),
                             [&](const TDenikLine &l) { return l.DoklCislo == candidate; }))
                cislo = candidate;
        }
        // Of ten values, 0 to 3 post a new document, 4 and 5 re-post, 6 unposts, 7 changes a line,
        // 8 adds one and 9 deletes one. An empty journal leads to a new posting whatever the
        // value, and with no free number 0 to 3 re-post instead.
        const int op = pick(10);
        if ((op < 4 || existing.empty()) && !cislo.isEmpty()) {
            ASSERT_EQ(postRandom(cislo, std::nullopt), TPostResult::Posted);
        } else if (op < 6 && !existing.empty()) {
            const TDenikLine &line = existing[pick(int(existing.size()))];
            // Keeps the number in half of the cases, and whenever no other is free; otherwise the
            // posting moves to the free one.
            const QString target = pick(2) || cislo.isEmpty() ? line.DoklCislo : cislo;
            ASSERT_EQ(postRandom(target, TPostingKey{line.DoklRada, line.DoklCislo, line.Klic}), TPostResult::Posted)
                << "re-post under " << target.toStdString();
        } else if (existing.empty()) {
            continue;
        } else if (op < 7) {
            const TDenikLine &line = existing[pick(int(existing.size()))];
            ASSERT_EQ(engine->UnpostFromDenik({line.DoklRada, line.DoklCislo, line.Klic}, true, 0),
                      TPostResult::Posted);
        } else if (op < 8) {
            // a line posted otherwise by hand
            const TDenikLine &before = existing[pick(int(existing.size()))];
            // A copy keeps the key and the order number, so SaveLine receives the old and the new
            // state of the same line.
            TDenikLine after = before;
            after.Celkem = amount();
            if (engine->Settings().IsPU)
                after.UcetMD = pickOf({QStringLiteral("501"), QStringLiteral("211002"), QStringLiteral("321")});
            else
                after.Sloupec = pickOf({QStringLiteral("01"), QStringLiteral("02")});
            after.Druh = pickOf({QStringLiteral("PRI"), QStringLiteral("VYD"), QStringLiteral("PS")});
            rules.SaveLine(before, after);
        } else if (op < 9) {
            TDenikLine allocation = existing[pick(int(existing.size()))];
            // Takes the next order number of the copied line's document, so the new line stands
            // beside the existing ones. The missing first argument of SaveLine marks it as new.
            allocation.Poradi = rules.NextPoradi(allocation);
            allocation.Celkem = amount() / 10;
            allocation.SmerPlatby = pickOf({QStringLiteral("P"), QStringLiteral("V")});
            rules.SaveLine(std::nullopt, allocation);
        } else {
            std::vector<TDenikLine> allocations;
            // Lines with order number 0 are left alone. When there is nothing to delete, the step
            // changes nothing but the totals are still checked.
            for (const TDenikLine &line : existing)
                if (line.Poradi > 0)
                    allocations.push_back(line);
            if (!allocations.empty())
                rules.DeleteLine(allocations[pick(int(allocations.size()))]);
        }
        // No operation may put a question to the user; if one does, its text is shown.
        ASSERT_TRUE(messages->Asked().empty()) << messages->Last().Text.toStdString();
        check(step);
        // A failed assertion leaves only check itself, so the loop has to stop here, or every
        // later step would report the same difference again.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunningTotals,
                         testing::Values(TRun{"DoubleEntry", 1, true, false}, TRun{"DoubleEntrySeed2", 2, true, false},
                                         TRun{"DoubleEntryTrackedPeriod", 3, true, true},
                                         TRun{"SingleEntry", 4, false, false},
                                         TRun{"SingleEntryTrackedPeriod", 5, false, true}),
                         [](const testing::TestParamInfo<TRun> &info) { return std::string(info.param.name); });
} // namespace
