/*
 * Starts small shell scripts through StartCommunicationProgram and checks what they were given.
 * The started program runs on its own, so the test learns its result from a file the script leaves
 * in its folder.
 */
#include "exchange/bank/CommunicationProgram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Polls for up to ten seconds and returns an empty array when the time is up. The file can exist
// before its content is complete, so it counts only once it ends with a line feed.
QByteArray waitForFile(const QString &path)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.endsWith('\n'))
                return content;
        }
        QThread::msleep(20);
    }
    return {};
}

} // namespace

// The path comes from the company's data: whatever it holds, it names one program, which gets no
// arguments; nothing of it reaches a shell.
TEST(CommunicationProgram, StartedByItsPathWithoutShellOrArguments)
{
    struct Row
    {
        const char *name;
        const char *fileName;
    } rows[] = {
        {"Plain", "komunikace"},
        {"BlanksInThePath", "banka komunikace 2"},
        {"ShellCharacters", "k; touch injected $(touch injected2) `touch injected3` & x"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString program = dir.filePath(QString::fromUtf8(row.fileName));
        {
            // The inner block closes the script before it is started; a program file still open
            // for writing may be refused by the system.
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // The script writes the number of its arguments next to itself, so "0" proves that it
            // ran and got none.
            script.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/arguments\"\n");
        }
        // Without the execute permission the system would not start the script.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(StartCommunicationProgram(program));
        EXPECT_EQ(waitForFile(dir.filePath(QStringLiteral("arguments"))), QByteArray("0\n"));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("injected"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("injected2"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("injected3"))));
    }
}

TEST(CommunicationProgram, AProgramThatCannotStartIsReported)
{
    QTemporaryDir dir;
    // No file of this name was created in the new folder, so the start has to fail and be reported
    // by the return value.
    EXPECT_FALSE(StartCommunicationProgram(dir.filePath(QStringLiteral("neni"))));
}
