#pragma once

#include <QMap>
#include <QString>

#include <functional>

// What the kills of a child that repeats a piece of work came to.
struct TKilledChildRuns
{
    int Started = 0;    // children that reported "running"
    int InsidePass = 0; // kills that came while a pass was writing
    int Kills = 0;
};

// Runs this test program's hidden child test (ChildTest, a gtest filter) with the Environment, kills it a
// random moment (seeded by Seed) after it reported "running" and runs AfterKill; at least six times, and
// on up to MaxKills times until a kill came inside one of its passes. Needs the path of this program in
// TOVREL_TEST_EXE.
TKilledChildRuns KillChildRepeatedly(const QString &childTest, const QMap<QString, QString> &environment, unsigned seed,
                                     const std::function<void()> &afterKill, int maxKills = 12);
