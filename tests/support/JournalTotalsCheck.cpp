#include "tests/support/JournalTotalsCheck.h"

#include "ledger/posting/JournalRebuild.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <gtest/gtest.h>

#include <cmath>

TTotals RebuiltTotals(TDatabase &db, const TPostingSettings &settings, bool grouped)
{
    TUdrzbaTotals udrzba(db, settings);
    EXPECT_TRUE(udrzba.BeginUdrzba());
    if (grouped) {
        udrzba.PrepocetObratu();
    } else {
        udrzba.ResetObratySeznamu();
        if (settings.IsPU)
            udrzba.ResetRozvrhObraty();
        udrzba.UdrzbaDenik();
        if (settings.IsPU)
            udrzba.UpdateAnalytickeUcty();
        else
            udrzba.UpdateSloupceRozpocet();
    }
    TTotals totals = StoredTotals(db);
    udrzba.EndUdrzba(false);
    totals.Platby = PaymentsFromJournal(db, settings);
    return totals;
}

TTotals StoredTotals(TDatabase &db)
{
    TTotals t;
    TSqlStatement r(db, QStringLiteral("SELECT Ucet, COALESCE(PSMD,0), COALESCE(PSD,0), COALESCE(ObratMD,0), "
                                       "COALESCE(ObratD,0) FROM LROZVRH"));
    while (r.step())
        t.Rozvrh[r.column(0).toString()] = {r.column(1).toDouble(), r.column(2).toDouble(), r.column(3).toDouble(),
                                            r.column(4).toDouble()};
    TSqlStatement s(db, QStringLiteral("SELECT Sloupec, COALESCE(Obrat,0) FROM LSLOUPCE"));
    while (s.step())
        t.Sloupce[s.column(0).toString()] = s.column(1).toDouble();
    TSqlStatement d(db, QStringLiteral("SELECT Druh, COALESCE(Obrat,0) FROM LDRUHY"));
    while (d.step())
        t.Druhy[d.column(0).toString()] = d.column(1).toDouble();
    TSqlStatement p(db, QStringLiteral("SELECT DoklSRada || '/' || DoklSCislo, COALESCE(Uhrazeno,0), "
                                       "COALESCE(UhrazVlastni,0) FROM CPZ"));
    while (p.step())
        t.Platby[p.column(0).toString()] = {p.column(1).toDouble(), p.column(2).toDouble()};
    return t;
}

namespace {
bool sameToTheHaler(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}
} // namespace

QStringList CompareTotals(const TTotals &e, const TTotals &a)
{
    QStringList diff;
    for (const auto &[ucet, v] : e.Rozvrh) {
        const auto it = a.Rozvrh.find(ucet);
        for (int i = 0; i < 4; ++i)
            if (it == a.Rozvrh.end() || !sameToTheHaler(v[i], it->second[i]))
                diff << QStringLiteral("účet %1 [%2]: %3 ≠ %4")
                            .arg(ucet)
                            .arg(i)
                            .arg(v[i])
                            .arg(it == a.Rozvrh.end() ? 0 : it->second[i]);
    }
    for (const auto &[key, v] : e.Sloupce)
        if (!sameToTheHaler(v, a.Sloupce.count(key) ? a.Sloupce.at(key) : 0))
            diff << QStringLiteral("sloupec %1: %2 ≠ %3")
                        .arg(key)
                        .arg(v)
                        .arg(a.Sloupce.count(key) ? a.Sloupce.at(key) : 0);
    for (const auto &[key, v] : e.Druhy)
        if (!sameToTheHaler(v, a.Druhy.count(key) ? a.Druhy.at(key) : 0))
            diff << QStringLiteral("druh %1: %2 ≠ %3").arg(key).arg(v).arg(a.Druhy.count(key) ? a.Druhy.at(key) : 0);
    for (const auto &[key, v] : e.Platby) {
        const auto it = a.Platby.find(key);
        for (int i = 0; i < 2; ++i)
            if (it == a.Platby.end() || !sameToTheHaler(v[i], it->second[i]))
                diff << QStringLiteral("úhrada %1 [%2]: %3 ≠ %4")
                            .arg(key)
                            .arg(i)
                            .arg(v[i])
                            .arg(it == a.Platby.end() ? 0 : it->second[i]);
    }
    return diff;
}

std::map<QString, std::array<double, 2>> PaymentsFromJournal(TDatabase &db, const TPostingSettings &settings)
{
    std::map<QString, std::array<double, 2>> sums;
    TSqlStatement pz(db, QStringLiteral("SELECT DoklSRada || '/' || DoklSCislo FROM CPZ"));
    while (pz.step())
        sums[pz.column(0).toString()] = {0, 0};
    // the sign and the currency of each payment line from the receivables list, in SQL of its own
    TSqlStatement st(
        db, QStringLiteral(
                "SELECT d.DoklSRada || '/' || d.DoklSCislo, "
                "SUM(CASE WHEN z.SmerPlatby = d.SmerPlatby THEN d.Celkem ELSE -d.Celkem END), "
                "SUM(CASE WHEN z.Mena = ? THEN CASE WHEN z.SmerPlatby = d.SmerPlatby THEN d.Celkem ELSE -d.Celkem END "
                "ELSE 0 END) "
                "FROM CDENIK d JOIN CPZZ z ON z.DoklSRada = d.DoklSRada AND z.DoklSCislo = d.DoklSCislo "
                "WHERE d.Uhrada = 1 GROUP BY d.DoklSRada, d.DoklSCislo"));
    st.bind(1, settings.Mena);
    while (st.step())
        sums[st.column(0).toString()] = {st.column(2).toDouble(), st.column(1).toDouble()};
    return sums;
}
