#include "lib/util/InstanceManager.h"
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char kNameVar[] = "TOVREL_GUARD_TEST_NAME";
const char kChildTest[] = "InstanceManagerChild.DISABLED_Start";

QString UniqueName(const char *tag)
{
    return QStringLiteral("TOVRELvtest-%1-%2").arg(QLatin1String(tag), QUuid::createUuid().toString(QUuid::Id128));
}

struct ChildResult
{
    int exitCode = -1;
    QString output;
};

// Starts this test executable again as a second program start on the given guard name and serves the
// event loop until it has ended.
ChildResult RunSecondStart(const QString &name, const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment env = ChildProcess::Environment();
    env.insert(QString::fromLatin1(kNameVar), name);
    child.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--gtest_filter=") + QLatin1String(kChildTest),
                     QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--")};
    args += arguments;
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (child.waitForStarted())
        loop.exec();
    ChildResult result;
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return result;
    }
    result.exitCode = child.exitCode();
    result.output = QString::fromUtf8(child.readAllStandardOutput());
    return result;
}

TEST(InstanceManagerTest, SecondStartHandsItsCommandLineOverAndEnds)
{
    const QString name = UniqueName("same");
    TInstanceManager first(name);
    first.DataRoot = QStringLiteral("/data/Účetnictví firmy");
    ASSERT_TRUE(first.Start(QStringLiteral("tovrel")));
    EXPECT_TRUE(first.IsSoleInstance());
    int notified = 0;
    first.OnHandOver = [&notified] { ++notified; };

    const ChildResult child = RunSecondStart(name, {QStringLiteral("/data/Účetnictví firmy")});
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    // The second start learns which data root the running instance works on.
    EXPECT_TRUE(child.output.contains(QStringLiteral("GUARD go-on=0 sole=1 root=/data/Účetnictví firmy")))
        << child.output.toStdString();

    EXPECT_TRUE(first.ReceivedCommandLine().startsWith(u'"' + QCoreApplication::applicationFilePath()) ||
                first.ReceivedCommandLine().startsWith(QCoreApplication::applicationFilePath()))
        << first.ReceivedCommandLine().toStdString();
    EXPECT_TRUE(first.ReceivedCommandLine().endsWith(QStringLiteral(" \"/data/Účetnictví firmy\"")))
        << first.ReceivedCommandLine().toStdString();
    EXPECT_EQ(first.ReceivedData(), 0u);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(first.IsSoleInstance()) << "the running instance changes nothing else";
}

TEST(InstanceManagerTest, AnotherVersionRunsBesideTheFirst)
{
    TInstanceManager first(UniqueName("v1"));
    ASSERT_TRUE(first.Start(QStringLiteral("tovrel")));

    const ChildResult child = RunSecondStart(UniqueName("v2"), {});
    EXPECT_TRUE(child.output.contains(QLatin1String("GUARD go-on=1 sole=1"))) << child.output.toStdString();
    EXPECT_TRUE(first.ReceivedCommandLine().isEmpty());
}

TEST(InstanceManagerTest, NameCarriesTheProgramVersion)
{
    EXPECT_TRUE(TInstanceManager::DefaultInstanceName().startsWith(QLatin1String("TOVRELv")));
    EXPECT_EQ(TInstanceManager::CommandLineText({"a", "b c", "", "d\"e"}), "a \"b c\" \"\" \"d\\\"e\"");
}

// The second program start of the tests above; it runs only when they start it.
TEST(InstanceManagerChild, DISABLED_Start)
{
    const QString name = qEnvironmentVariable(kNameVar);
    ASSERT_FALSE(name.isEmpty());
    QStringList arguments = QCoreApplication::arguments();
    // Only the program and the arguments after "--" form the command line handed over.
    const qsizetype dashes = arguments.indexOf(QStringLiteral("--"));
    if (dashes > 0)
        arguments = QStringList{arguments.first()} + arguments.mid(dashes + 1);
    TInstanceManager guard(name);
    const bool goOn = guard.Start(TInstanceManager::CommandLineText(arguments));
    std::printf("GUARD go-on=%d sole=%d root=%s\n", goOn ? 1 : 0, guard.IsSoleInstance() ? 1 : 0,
                guard.RunningDataRoot().toUtf8().constData());
    std::fflush(stdout);
}

} // namespace
