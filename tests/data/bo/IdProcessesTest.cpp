#include "PersonObjects.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int idsPerProcess = 50;
const char folderVariable[] = "TOVREL_BO_IDS_FOLDER";

// Run by IdProcesses as a child: waits for "go" on its input, then stores new records and prints
// their ids.
TEST(BoIdsChild, DISABLED_TakeNewIds)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    ASSERT_FALSE(folder.isEmpty());
    TDbOsoba db(folder);
    db.Database(); // connect before the start signal
    std::printf("ready\n");
    std::fflush(stdout);
    QFile input;
    ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered));
    ASSERT_EQ(input.readLine().trimmed(), QByteArray("go"));
    for (int i = 0; i < idsPerProcess; ++i) {
        TBoOsoba o(&db);
        o.Jmeno = QStringLiteral("Proces %1").arg(QCoreApplication::applicationPid());
        std::printf("id %d\n", o.Save());
    }
    std::fflush(stdout);
}

TEST(BoIds, TwoProcessesNeverTakeTheSameId)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("GDATA"));
    TDbOsoba db(folder);
    db.CreateTable();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(folderVariable), folder);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=BoIdsChild.DISABLED_TakeNewIds")});
        children.push_back(std::move(p));
    }
    std::vector<QByteArray> output(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        while (!output[i].contains("ready\n")) {
            ASSERT_TRUE(children[i]->waitForReadyRead(20000)) << "child did not start";
            output[i] += children[i]->readAllStandardOutput();
        }
    }
    for (auto &p : children) {
        p->write("go\n");
        ASSERT_TRUE(p->waitForBytesWritten(20000)); // QProcess writes only when waited on
    }
    QSet<int> ids;
    int count = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        ASSERT_TRUE(children[i]->waitForFinished(30000));
        EXPECT_EQ(children[i]->exitCode(), 0) << children[i]->readAllStandardError().constData();
        output[i] += children[i]->readAllStandardOutput();
        for (const QByteArray &line : output[i].split('\n'))
            if (line.startsWith("id ")) {
                ids.insert(line.mid(3).toInt());
                ++count;
            }
    }
    ASSERT_EQ(count, 2 * idsPerProcess);
    EXPECT_EQ(ids.size(), 2 * idsPerProcess); // no id taken twice, none failed
    EXPECT_FALSE(ids.contains(-1));
    EXPECT_EQ(*std::max_element(ids.cbegin(), ids.cend()), 2 * idsPerProcess);
}
}
