#include "tests/support/RacingChildren.h"
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

void RunRacingChildren(const QString &childTest, const QString &variable, const QString &value, int children,
                       QList<int> &ids, int finishMs)
{
    QProcessEnvironment env = ChildProcess::Environment();
    env.insert(variable, value);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < children; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + childTest});
        processes.push_back(std::move(p));
    }
    std::vector<QByteArray> output(processes.size());
    for (size_t i = 0; i < processes.size(); ++i) {
        while (!output[i].contains("ready\n")) {
            ASSERT_TRUE(processes[i]->waitForReadyRead(20000))
                << "child did not start:\n"
                << output[i].constData() << processes[i]->readAllStandardError().constData();
            output[i] += processes[i]->readAllStandardOutput();
        }
    }
    for (auto &p : processes) {
        p->write("go\n");
        ASSERT_TRUE(p->waitForBytesWritten(20000)); // QProcess writes only when waited on
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        ASSERT_TRUE(processes[i]->waitForFinished(finishMs));
        output[i] += processes[i]->readAllStandardOutput();
        // the child's own failures are in what it printed
        EXPECT_EQ(processes[i]->exitCode(), 0) << processes[i]->readAllStandardError().constData() << "\n"
                                               << output[i].constData();
        for (const QByteArray &line : output[i].split('\n')) {
            if (line.startsWith("id "))
                ids.append(line.mid(3).toInt());
        }
    }
}

void AnnounceReadyAndWaitForGo()
{
    std::printf("ready\n");
    std::fflush(stdout);
    QFile input;
    ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered));
    ASSERT_EQ(input.readLine().trimmed(), QByteArray("go"));
}
