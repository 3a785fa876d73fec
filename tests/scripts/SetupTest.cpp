#include <QDir>
#include "tests/support/SourceTree.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// scripts/setup run against stand-ins for the package tools: dpkg-query reports every package
// missing, apt-get and sudo write down how they were called.
class SetupScript : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QDir().mkpath(dir.filePath(QStringLiteral("build")));
        QFile(dir.filePath(QStringLiteral("build/build.ninja"))).open(QIODevice::WriteOnly);
        for (const char *tool : {"dirname", "grep"}) {
            const QString real = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            ASSERT_FALSE(real.isEmpty()) << tool;
            // The real dirname and grep are linked in because the script finds commands by name in
            // this folder alone.
            ASSERT_TRUE(QFile::link(real, QDir(bin).filePath(QString::fromLatin1(tool))));
        }
        tool("dpkg-query", "exit 1");
        tool("apt-get", "echo \"apt-get $*\" >> \"$SETUP_LOG\"");
    }

    // Opening for writing empties an existing file, so a case can redefine a tool such as id.
    // Without the execute permission bash could not run it by name.
    void tool(const char *name, const char *body)
    {
        QFile file(QDir(bin).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/bash\n");
        file.write(body);
        file.write("\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    struct Result
    {
        int exitCode = -1;
        QString errors;
        QStringList calls;
    };

    Result run()
    {
        QProcess setup;
        // Starts empty instead of copying the test's own environment, so a sudo or apt-get
        // installed on the machine is not found through PATH. Bash itself is therefore started by
        // its full path.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin);
        env.insert(QStringLiteral("SETUP_LOG"), dir.filePath(QStringLiteral("calls.log")));
        env.insert(QStringLiteral("TOVREL_BUILD"), dir.filePath(QStringLiteral("build")));
        setup.setProcessEnvironment(env);
        setup.start(QStringLiteral("/bin/bash"), {SourceTreePath(QStringLiteral("scripts/setup"))});
        setup.waitForFinished(60000);
        Result result;
        result.exitCode = setup.exitCode();
        result.errors = QString::fromUtf8(setup.readAllStandardError());
        QFile log(dir.filePath(QStringLiteral("calls.log")));
        if (log.open(QIODevice::ReadOnly))
            result.calls = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }

    QTemporaryDir dir;
    QString bin;
};

TEST_F(SetupScript, PackageToolsWaitForTheLockOrTheUserIsToldWhatToRunAsRoot)
{
    const struct
    {
        const char *name;
        const char *uid;
        bool sudo;
        int exitCode;
        const char *firstCall; // empty when nothing may be installed
    } cases[] = {
        {"Root", "0", false, 0, "apt-get -o DPkg::Lock::Timeout=600 update -q"},
        {"UserWithSudo", "1000", true, 0, "sudo apt-get -o DPkg::Lock::Timeout=600 update -q"},
        {"UserWithoutSudo", "1000", false, 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath(QStringLiteral("calls.log")));
        QFile::remove(QDir(bin).filePath(QStringLiteral("sudo")));
        tool("id", QStringLiteral("echo %1").arg(QLatin1String(c.uid)).toLatin1().constData());
        // Writes "sudo " without a line end and then runs its arguments, so apt-get completes the
        // same line and the log reads "sudo apt-get ..." as one call.
        if (c.sudo)
            tool("sudo", "echo -n \"sudo \" >> \"$SETUP_LOG\"; \"$@\"");
        const Result result = run();
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors.toStdString();
        if (*c.firstCall) {
            // The size is asserted first because at() needs a valid index.
            ASSERT_EQ(result.calls.size(), 2) << result.calls.join(u'|').toStdString();
            EXPECT_EQ(result.calls.at(0), QString::fromLatin1(c.firstCall));
            // Only a part is compared, since "sudo " may come before it and further packages after
            // it.
            EXPECT_TRUE(result.calls.at(1).contains(QStringLiteral(
                "apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends build-essential")))
                << result.calls.at(1).toStdString();
        } else {
            EXPECT_TRUE(result.calls.isEmpty()) << result.calls.join(u'|').toStdString();
            EXPECT_TRUE(
                result.errors.contains(QStringLiteral("run as root:\n  apt-get -o DPkg::Lock::Timeout=600 update && "
                                                      "apt-get -o DPkg::Lock::Timeout=600 install -y "
                                                      "--no-install-recommends build-essential cmake")))
                << result.errors.toStdString();
        }
    }
}

} // namespace
