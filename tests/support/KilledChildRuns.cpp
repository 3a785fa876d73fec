#include "tests/support/KilledChildRuns.h"

#include "tests/support/ChildProcess.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

TKilledChildRuns KillChildRepeatedly(const QString &childTest, const QMap<QString, QString> &environment, unsigned seed,
                                     const std::function<void()> &afterKill, int maxKills)
{
    TKilledChildRuns runs;
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    std::mt19937 random(seed);
    for (int kill = 0; kill < maxKills && (kill < 6 || runs.InsidePass == 0); ++kill) {
        ++runs.Kills;
        SCOPED_TRACE(kill);
        QProcess child;
        QProcessEnvironment env = ChildProcess::Environment();
        for (auto it = environment.begin(); it != environment.end(); ++it)
            env.insert(it.key(), it.value());
        child.setProcessEnvironment(env);
        child.start(exe,
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + childTest});
        EXPECT_TRUE(child.waitForStarted());
        const bool running = ChildProcess::awaitLine(child, "running");
        // a child that never runs its passes leaves its kill nothing to test
        EXPECT_TRUE(running) << "the child did not begin its passes";
        if (running) {
            ++runs.Started;
            QThread::msleep(std::uniform_int_distribution<int>(0, 300)(random));
        }
        child.kill();
        child.waitForFinished();
        if (running && ChildProcess::killedInsidePass(child.readAllStandardOutput()))
            ++runs.InsidePass;
        afterKill();
    }
    return runs;
}
